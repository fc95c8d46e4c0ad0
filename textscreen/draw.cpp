#include "textscreen/draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "textscreen/screen.h"

namespace {

constexpr std::uint8_t kUnknownGlyph = 168; // ¿
constexpr std::uint8_t kTrough = 177;       // ▒
constexpr std::uint8_t kThumb = 219;        // █

enum RowKind { ROW_TOP, ROW_MIDDLE, ROW_SEPARATOR, ROW_BOTTOM };

// Frame characters by row kind, then left end, middle, right end.
constexpr std::uint8_t kFrameChars[4][3] = {
    {218, 196, 191},
    {179, 32, 179},
    {195, 196, 180},
    {192, 196, 217},
};

constexpr TsClipArea kWholeScreen = {0, TS_SCREEN_W, 0, TS_SCREEN_H};

struct DrawState {
    int column = 0;
    int row = 0;
    int foreground = TS_COLOR_GREY;
    int background = TS_COLOR_BLACK;
    // Base entry first; empty until the first TS_ResetClip.
    std::vector<TsClipArea> clips;
};

DrawState state;

TsClipArea TopClip() {
    return state.clips.empty() ? kWholeScreen : state.clips.back();
}

bool InsideColumns(const TsClipArea& clip, int c) {
    return c >= clip.left && c < clip.right;
}
bool InsideRows(const TsClipArea& clip, int r) {
    return r >= clip.top && r < clip.bottom;
}
bool Inside(int c, int r) {
    const TsClipArea clip = TopClip();
    return InsideColumns(clip, c) && InsideRows(clip, r);
}

std::uint8_t CurrentAttribute() {
    return static_cast<std::uint8_t>((state.background << 4 | state.foreground) & 0xFF);
}

// The buffer never moves, and every character drawn goes through here.
std::uint8_t* const cell_buffer = TS_CellBuffer();

std::uint8_t* Cell(int c, int r) {
    return cell_buffer + (r * TS_SCREEN_W + c) * 2;
}

int ColumnKind(int c, int x, int w) {
    return c == x ? 0 : c == x + w - 1 ? 2 : 1;
}

// Writes one character at (c, r) through TS_EmitChar when the cell is inside the clip area.
void PutClipped(int c, int r, std::uint8_t byte) {
    if (Inside(c, r)) {
        TS_MoveCursor(c, r);
        TS_EmitChar(byte);
    }
}

// Shared walk of the clipped string routines: next() gives each cell's code, 0 at the end.
template <typename Next, typename Emit>
void DrawClippedRow(Next next, Emit emit) {
    const int x0 = state.column;
    const int y0 = state.row;
    const TsClipArea clip = TopClip();
    int i = x0;
    for (unsigned code = next(); code != 0; code = next(), ++i) {
        if (InsideRows(clip, y0) && InsideColumns(clip, i)) {
            TS_MoveCursor(i, y0);
            emit(code);
        }
    }
    TS_MoveCursor(i, y0);
}

// Colours saved on entry and given back on exit, as every shape does.
class SavedColors {
  public:
    SavedColors() { TS_GetColors(&pair_); }
    ~SavedColors() { TS_SetColors(&pair_); }
    SavedColors(const SavedColors&) = delete;
    SavedColors& operator=(const SavedColors&) = delete;

  private:
    TsColorPair pair_;
};

} // namespace

void TS_SetForeground(int color) {
    state.foreground = color;
}

void TS_SetBackground(int color, int blinking) {
    state.background = blinking ? (color | 8) : color;
}

void TS_GetColors(TsColorPair* pair) {
    pair->background = state.background;
    pair->foreground = state.foreground;
}

void TS_SetColors(const TsColorPair* pair) {
    state.background = pair->background;
    state.foreground = pair->foreground;
}

void TS_MoveCursor(int column, int row) {
    state.column = column;
    state.row = row;
}

void TS_CursorPosition(int* column, int* row) {
    *column = state.column;
    *row = state.row;
}

void TS_NewLine() {
    state.column = 0;
    ++state.row;
    if (state.row >= TS_SCREEN_H) {
        state.row = TS_SCREEN_H - 1;
        std::uint8_t* cells = TS_CellBuffer();
        std::memmove(cells, cells + TS_SCREEN_W * 2, (TS_SCREEN_H - 1) * TS_SCREEN_W * 2);
        const std::uint8_t attribute = CurrentAttribute();
        for (int c = 0; c < TS_SCREEN_W; ++c) {
            std::uint8_t* cell = Cell(c, TS_SCREEN_H - 1);
            cell[0] = ' ';
            cell[1] = attribute;
        }
    }
}

void TS_EmitGlyph(std::uint8_t byte) {
    // Callers keep the cursor on the screen; one that strays writes nothing rather than past
    // the buffer.
    if (state.column >= 0 && state.column < TS_SCREEN_W && state.row >= 0 &&
        state.row < TS_SCREEN_H) {
        std::uint8_t* cell = Cell(state.column, state.row);
        cell[0] = byte;
        cell[1] = CurrentAttribute();
    }
    if (++state.column >= TS_SCREEN_W) {
        TS_NewLine();
    }
}

void TS_EmitChar(std::uint8_t byte) {
    if (byte == '\b') {
        state.column = std::max(state.column - 1, 0);
    } else if (byte == '\n') {
        TS_NewLine();
    } else {
        TS_EmitGlyph(byte);
    }
}

void TS_PrintLine(const char* bytes) {
    for (const char* p = bytes; *p != '\0'; ++p) {
        TS_EmitChar(static_cast<std::uint8_t>(*p));
    }
    TS_NewLine();
}

void TS_DrawBytes(const char* bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    DrawClippedRow([&p]() -> unsigned { return *p == 0 ? 0 : *p++; },
                   [](unsigned byte) { TS_EmitChar(static_cast<std::uint8_t>(byte)); });
}

void TS_DrawText(const char* utf8) {
    DrawClippedRow([&utf8]() { return TS_Utf8Next(&utf8); },
                   [](unsigned cp) {
                       if (cp == '\b' || cp == '\n') {
                           TS_EmitChar(static_cast<std::uint8_t>(cp));
                           return;
                       }
                       const int index = TS_CodePageIndex(cp);
                       TS_EmitGlyph(index < 0 ? kUnknownGlyph : static_cast<std::uint8_t>(index));
                   });
}

void TS_DrawShade(int x, int y, int w, int h) {
    for (int r = y; r < y + h; ++r) {
        for (int c = x; c < x + w; ++c) {
            if (Inside(c, r)) {
                Cell(c, r)[1] = TS_COLOR_DARK_GREY;
            }
        }
    }
}

void TS_DrawFrame(const char* title, int x, int y, int w, int h) {
    {
        SavedColors saved;
        TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
        for (int r = y; r < y + h; ++r) {
            const RowKind kind = r == y                             ? ROW_TOP
                                 : (r == y + 2 && title != nullptr) ? ROW_SEPARATOR
                                 : r == y + h - 1                   ? ROW_BOTTOM
                                                                    : ROW_MIDDLE;
            for (int c = x; c < x + w; ++c) {
                PutClipped(c, r, kFrameChars[kind][ColumnKind(c, x, w)]);
            }
        }
        if (title != nullptr) {
            TS_SetBackground(TS_COLOR_GREY, 0);
            TS_SetForeground(TS_COLOR_BLUE);
            // The title bar is drawn cell by cell, so a width below 2 simply leaves it out.
            for (int c = x + 1; c < x + w - 1; ++c) {
                PutClipped(c, y + 1, ' ');
            }
            // A title wider than the bar starts at the bar's left end and is cut at its right.
            const int width = TS_Utf8Count(title);
            const int start = std::max(x + (w - width) / 2, x + 1);
            TS_PushClip(x + 1, x + w - 1, y + 1, y + 2);
            TS_MoveCursor(start, y + 1);
            TS_DrawText(title);
            TS_PopClip();
        }
    }
    TS_DrawShade(x + 2, y + h, w, 1);
    TS_DrawShade(x + w, y + 1, 2, h);
}

void TS_DrawRule(int x, int y, int w) {
    SavedColors saved;
    TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
    const TsClipArea clip = TopClip();
    if (!InsideRows(clip, y)) {
        return;
    }
    for (int c = x; c < x + w; ++c) {
        TS_MoveCursor(c, y);
        if (!InsideColumns(clip, c)) {
            continue;
        }
        const int kind = ColumnKind(c, x, w);
        if (Cell(c, y)[0] == kFrameChars[ROW_MIDDLE][kind]) {
            TS_EmitChar(kFrameChars[ROW_SEPARATOR][kind]);
        }
    }
}

namespace {

// Both scroll bars: `along` maps a position on the bar (0 = first arrow) to its cell.
template <typename CellAt>
void DrawScrollBar(CellAt at, int length, int offset, int range, std::uint8_t first_arrow,
                   std::uint8_t last_arrow) {
    SavedColors saved;
    TS_SetForeground(TS_COLOR_BLACK);
    TS_SetBackground(TS_COLOR_GREY, 0);
    auto put = [&at](int i, std::uint8_t byte) {
        const auto [c, r] = at(i);
        PutClipped(c, r, byte);
    };
    put(0, first_arrow);
    // Computed in 64 bits: offset x (length - 3) must not overflow for large ranges.
    int thumb = std::min(1, length - 2);
    if (range > 0) {
        thumb += static_cast<int>(static_cast<long long>(offset) * (length - 3) / range);
    }
    thumb = std::min(thumb, length - 2);
    for (int i = 1; i <= length - 2; ++i) {
        put(i, i == thumb ? kThumb : kTrough);
    }
    put(length - 1, last_arrow);
}

struct CellPos {
    int column;
    int row;
};

} // namespace

void TS_DrawHScroll(int x, int y, int w, int offset, int range) {
    if (!InsideRows(TopClip(), y)) {
        return;
    }
    DrawScrollBar([x, y](int i) { return CellPos{x + i, y}; }, w, offset, range, 27, 26);
}

void TS_DrawVScroll(int x, int y, int h, int offset, int range) {
    if (!InsideColumns(TopClip(), x)) {
        return;
    }
    DrawScrollBar([x, y](int i) { return CellPos{x, y + i}; }, h, offset, range, 24, 25);
}

void TS_ResetClip() {
    if (state.clips.empty()) {
        state.clips.push_back(kWholeScreen);
    }
}

void TS_PushClip(int left, int right, int top, int bottom) {
    // Without its base entry the first push would become a base that can never be popped.
    TS_ResetClip();
    const TsClipArea clip = TopClip();
    state.clips.push_back({std::max(clip.left, left), std::min(clip.right, right),
                           std::max(clip.top, top), std::min(clip.bottom, bottom)});
}

void TS_PopClip() {
    if (state.clips.size() > 1) {
        state.clips.pop_back();
    }
}

TsClipArea TS_TopClip() {
    return TopClip();
}

void TS_PopAllClips() {
    // erase rather than resize(1): GCC's -O3 array-bounds check misreads the growing path of
    // resize, which this call never takes.
    if (state.clips.size() > 1) {
        state.clips.erase(state.clips.begin() + 1, state.clips.end());
    }
}
