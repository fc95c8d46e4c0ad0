// The UTF-8 routines and clipped text drawing over arbitrary bytes. The first four bytes place
// the cursor and a clip rectangle (partly off the screen too); the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textscreen/draw.h"
#include "textscreen/screen.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

int Coordinate(std::uint8_t byte, int extent) {
    return static_cast<int>(byte) % (extent + 20) - 10;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const int x = Coordinate(data[0], TS_SCREEN_W);
    const int y = Coordinate(data[1], TS_SCREEN_H);
    const int left = Coordinate(data[2], TS_SCREEN_W);
    const int top = Coordinate(data[3], TS_SCREEN_H);
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    const char* begin = text.c_str();
    const char* end = begin + text.size();

    // Decoding never runs past the terminator, and agrees with counting and advancing.
    int count = 0;
    const char* p = begin;
    for (unsigned cp = TS_Utf8Next(&p); cp != 0; cp = TS_Utf8Next(&p)) {
        Check(p > begin && p <= end);
        char buffer[4];
        char* after = TS_Utf8Put(buffer, cp);
        Check(after > buffer && after - buffer <= 4);
        ++count;
    }
    Check(p <= end);
    Check(TS_Utf8Count(begin) == count);
    Check(TS_Utf8Advance(begin, count + 5) == p);
    Check(TS_Utf8Advance(begin, count / 2) <= p);

    TS_ResetClip();
    TS_PushClip(left, left + 30, top, top + 10);
    TS_MoveCursor(x, y);
    TS_DrawText(begin);
    int column = 0;
    int row = 0;
    TS_CursorPosition(&column, &row);
    // A newline in the text moves the cursor to the next row; otherwise it ends after the text.
    if (std::memchr(begin, '\n', static_cast<std::size_t>(p - begin)) == nullptr) {
        Check(column == x + count && row == y);
    }
    TS_MoveCursor(x, y);
    TS_DrawBytes(begin);
    TS_PopAllClips();
    return 0;
}
