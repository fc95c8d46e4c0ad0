/*
 * Checks the drawing layer by writing to the 80 by 25 text screen and reading the cells back, as
 * code page bytes, as UTF-8 text or as hex attributes. The cursor, the current colours and the
 * clip stack are shared by the drawing calls, so a test sets them before it draws and pops its
 * clips before it goes on to unclipped drawing. Clip areas and rectangles count cells from 0, and
 * the right and bottom edges of a clip lie just outside it. The UTF-8 and code page conversions
 * are checked on plain strings without a screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/screen_harness.h"
#include "textscreen/draw.h"
#include "textscreen/screen.h"

namespace {

using ost_test::AttrRect;
using ost_test::CellAttr;
using ost_test::CellChar;
using ost_test::ScreenRect;
using ost_test::ScreenRow;

class Draw : public ost_test::ScreenTest {
  protected:
    std::pair<int, int> Cursor() {
        int c = 0;
        int r = 0;
        TS_CursorPosition(&c, &r);
        return {c, r};
    }
    // Writing the last column wraps, so the cursor ends at the start of the next row. Filling row
    // 24 this way would scroll the screen.
    void FillRow(int row, char ch) {
        TS_MoveCursor(0, row);
        for (int c = 0; c < TS_SCREEN_W; ++c) {
            TS_EmitGlyph(static_cast<std::uint8_t>(ch));
        }
    }
    // The position may lie off the screen or outside the clip, which the clipping tests rely on.
    void Text(int x, int y, const char* utf8) {
        TS_MoveCursor(x, y);
        TS_DrawText(utf8);
    }
};

using Cell = std::pair<int, int>;

// ---- Characters, new lines and scrolling ------------------------------------------------------

TEST_F(Draw, WritingWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    // Column 79 is the last one, so a single character is enough to wrap to column 0 of row 6.
    TS_MoveCursor(79, 5);
    TS_EmitChar('x');
    EXPECT_EQ(Cursor(), Cell(0, 6));
    EXPECT_EQ(CellChar(79, 5), 'x');

    // Rows 0, 1 and 23 get different letters so that a scroll shows: 'a' must vanish, 'b' move to
    // row 0 and 'y' to row 22.
    FillRow(0, 'a');
    FillRow(1, 'b');
    FillRow(23, 'y');
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_SetForeground(TS_COLOR_YELLOW);
    TS_MoveCursor(79, 24);
    // The bottom right cell has no next row. The screen moves up by one, which takes the 'z' from
    // row 24 to row 23, and the cursor stays on row 24.
    TS_EmitChar('z');
    EXPECT_EQ(Cursor(), Cell(0, 24));
    EXPECT_EQ(ScreenRow(0), std::string(80, 'b'));
    EXPECT_EQ(ScreenRow(22), std::string(80, 'y'));
    EXPECT_EQ(ScreenRow(23), std::string(79, ' ') + "z");
    // The background is the high digit and the foreground the low one: blue 1 and yellow 14 make
    // 0x1E.
    EXPECT_EQ(CellAttr(79, 23), 0x1E);
    EXPECT_EQ(ScreenRow(24), std::string(80, ' '));
    // The row scrolled in is blank but takes the colours current at that moment, not the default
    // ones.
    EXPECT_EQ(ost_test::AttrRow(24), [] {
        std::string s;
        for (int i = 0; i < 80; ++i) {
            s += "1e";
        }
        return s;
    }());
}

TEST_F(Draw, ControlBytes) {
    TS_MoveCursor(0, 3);
    // At column 0 a backspace has nowhere to go; it must not climb to the end of row 2.
    TS_EmitChar('\b');
    EXPECT_EQ(Cursor(), Cell(0, 3));
    TS_MoveCursor(5, 3);
    TS_EmitChar('\b');
    EXPECT_EQ(Cursor(), Cell(4, 3));
    // The backspace only moves the cursor, so the cell it lands on still holds its initial 0.
    EXPECT_EQ(CellChar(4, 3), 0);
    TS_EmitChar('\n');
    EXPECT_EQ(Cursor(), Cell(0, 4));
    // As glyphs they are the ◘ and ◙ characters.
    TS_EmitGlyph('\b');
    TS_EmitGlyph('\n');
    EXPECT_EQ(ScreenRect(0, 4, 2, 1), "◘◙");
    EXPECT_EQ(Cursor(), Cell(2, 4));
}

TEST_F(Draw, PrintLineKeepsControlMeaningsAndEndsTheLine) {
    TS_MoveCursor(10, 2);
    // The backspace returns to column 11, where 'c' overwrites 'b'. The new line then puts 'd' at
    // column 0 of row 3, not under column 10, and the end of the call adds one more line.
    TS_PrintLine("ab\bc\nd");
    EXPECT_EQ(ScreenRect(10, 2, 3, 1), "ac ");
    EXPECT_EQ(ScreenRect(0, 3, 2, 1), "d ");
    EXPECT_EQ(Cursor(), Cell(0, 4));
    TS_MoveCursor(70, 7);
    // Ten of the twelve characters fit in columns 70 to 79. Unlike TS_DrawText, this call wraps,
    // so "AB" lands on row 8 and the closing new line leaves the cursor on row 9.
    TS_PrintLine("0123456789AB");
    EXPECT_EQ(ScreenRect(70, 7, 10, 1), "0123456789");
    EXPECT_EQ(ScreenRect(0, 8, 2, 1), "AB");
    EXPECT_EQ(Cursor(), Cell(0, 9));
}

TEST_F(Draw, ColoursAndBlinkingBackground) {
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_SetBackground(TS_COLOR_CYAN, 1);
    TsColorPair pair;
    TS_GetColors(&pair);
    // Blinking is stored as bit 3 of the background: cyan 3 plus 8 is 11. With the foreground 15
    // the attribute below is 0xBF.
    EXPECT_EQ(pair.background, 11);
    EXPECT_EQ(pair.foreground, 15);
    Text(0, 0, "x");
    EXPECT_EQ(CellAttr(0, 0), 0xBF);
    // The background comes first in the pair: red 4 over green 2 gives 0x42.
    const TsColorPair other = {TS_COLOR_RED, TS_COLOR_GREEN};
    TS_SetColors(&other);
    Text(1, 0, "y");
    EXPECT_EQ(CellAttr(1, 0), 0x42);
}

// ---- Clipped strings -------------------------------------------------------------------------

TEST_F(Draw, TextIsClippedAndTheCursorStillMoves) {
    // Only columns 78 and 79 exist, so 'c' is dropped instead of wrapping to row 6. The cursor
    // still advances by three, to column 81, which is off the screen.
    Text(78, 5, "abc");
    EXPECT_EQ(ScreenRect(78, 5, 2, 1), "ab");
    EXPECT_EQ(ScreenRow(6), std::string(80, ' '));
    EXPECT_EQ(Cursor(), Cell(81, 5));

    // The arguments are left, right, top and bottom: columns 10 to 19 on rows 2 and 3.
    TS_PushClip(10, 20, 2, 4);
    TS_MoveCursor(5, 2);
    // Eighteen bytes from column 5 cover columns 5 to 22. The clip cuts five on the left and three
    // on the right, and the cursor ends at 23 as if nothing had been cut.
    TS_DrawBytes("0123456789ABCDEFGH");
    EXPECT_EQ(ScreenRow(2), std::string(10, ' ') + "56789ABCDE" + std::string(60, ' '));
    EXPECT_EQ(Cursor(), Cell(23, 2));
    Text(12, 9, "hidden");
    EXPECT_EQ(ScreenRow(9), std::string(80, ' '));
    EXPECT_EQ(Cursor(), Cell(18, 9));
    // Eight code points take columns -3 to 4, all left of the clip. Counting bytes instead would
    // take the text further right.
    Text(-3, 3, "éèêëxyzé");
    EXPECT_EQ(ScreenRect(0, 3, 20, 1), std::string(20, ' '));
    TS_PopClip();
    // 'a' and 'b' fall on columns -2 and -1, so the first visible cell is the euro sign, shown as
    // its replacement. Four code points from -2 leave the cursor at column 2.
    Text(-2, 10, "ab€d");
    EXPECT_EQ(ScreenRect(0, 10, 3, 1), "¿d ");
    EXPECT_EQ(Cursor(), Cell(2, 10));
}

TEST_F(Draw, TextMapsToTheCodePageAndShowsTheRestAsInvertedQuestionMark) {
    // Byte 168 is the inverted question mark. It stands for itself in one case and replaces
    // whatever the code page lacks in the others, including the control characters 0x01 and 0x7F,
    // although bytes 1 and 127 do have glyphs.
    const std::tuple<const char*, int> cases[] = {
        {"A", 65},     {"é", 130},          {"•", 7},        {"☺", 1},
        {"⌂", 127},    {"Ω", 234},          {"\u00a0", 255}, {"€", 168},
        {"\x01", 168}, {"\x7f", 168},       {"\u00bf", 168}, {"╬", 206},
        {"█", 219},    {"\U0001F600", 168},
    };
    for (const auto& [text, byte] : cases) {
        Text(0, 0, text);
        EXPECT_EQ(CellChar(0, 0), byte) << text;
        EXPECT_EQ(Cursor(), Cell(1, 0)) << text;
    }
}

TEST_F(Draw, TextStopsAtTheFirstInvalidSequence) {
    // 0xC3 announces a two-byte sequence but 'z' cannot continue it. Drawing ends there, and the
    // valid text after it is not picked up again.
    Text(0, 0, "ab\xC3z and more");
    EXPECT_EQ(ScreenRect(0, 0, 4, 1), "ab  ");
    EXPECT_EQ(Cursor(), Cell(2, 0));
    Text(0, 1, "x\x80y");
    EXPECT_EQ(ScreenRect(0, 1, 3, 1), "x  ");
}

TEST_F(Draw, TextKeepsTheControlMeaningOfBackspaceAndNewLine) {
    // Each code point has its own cell: the backspace moves back but writes nothing, and the
    // next character still goes to its own column.
    Text(3, 4, "ab\bc");
    EXPECT_EQ(ScreenRect(3, 4, 4, 1), "ab c");
    EXPECT_EQ(Cursor(), Cell(7, 4));
    // The new line likewise uses up a column without drawing or changing the row, so 'y' lands on
    // column 5 of row 6.
    Text(3, 6, "x\ny");
    EXPECT_EQ(ScreenRect(3, 6, 3, 1), "x y");
    EXPECT_EQ(Cursor(), Cell(6, 6));
}

// ---- Shapes ------------------------------------------------------------------------------------

TEST_F(Draw, FrameWithTitleBarAndShadow) {
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_SetForeground(TS_COLOR_YELLOW);
    // Something under the shadow, to show that it keeps the characters.
    Text(0, 9, "shadowed text here");
    TS_SetBackground(TS_COLOR_BLUE, 0);
    // The frame covers columns 5 to 14 and rows 3 to 8. Its shadow is shifted by two columns and
    // one row, so it covers columns 15 and 16 on rows 4 to 8 and columns 7 to 16 on row 9.
    TS_DrawFrame("Ab", 5, 3, 10, 6);
    EXPECT_EQ(ScreenRect(5, 3, 12, 7), "┌────────┐  \n"
                                       "│   Ab   │  \n"
                                       "├────────┤  \n"
                                       "│        │  \n"
                                       "│        │  \n"
                                       "└────────┘  \n"
                                       "wed text her");
    // 1b is the frame and its inside, 71 the title bar, and 08 the shadow, which changes only
    // attributes. On the last row the first two cells keep the text's 1e because the shadow starts
    // two columns in.
    EXPECT_EQ(AttrRect(5, 3, 12, 7), "1b1b1b1b1b1b1b1b1b1b0000\n"
                                     "1b71717171717171711b0808\n"
                                     "1b1b1b1b1b1b1b1b1b1b0808\n"
                                     "1b1b1b1b1b1b1b1b1b1b0808\n"
                                     "1b1b1b1b1b1b1b1b1b1b0808\n"
                                     "1b1b1b1b1b1b1b1b1b1b0808\n"
                                     "1e1e08080808080808080808");
    TsColorPair pair;
    // The frame uses several colours of its own, so it has to put the caller's back when it is
    // done.
    TS_GetColors(&pair);
    EXPECT_EQ(pair.background, TS_COLOR_BLUE);
    EXPECT_EQ(pair.foreground, TS_COLOR_YELLOW);
}

TEST_F(Draw, FrameWithoutTitleAndClipped) {
    TS_DrawFrame(nullptr, 0, 0, 6, 4);
    EXPECT_EQ(ScreenRect(0, 0, 6, 4), "┌────┐\n"
                                      "│    │\n"
                                      "│    │\n"
                                      "└────┘");
    // Only columns 22 to 24 stay visible. The title starts at column 21, just inside the frame, so
    // its 'T' is cut and "itl" remains. Clipping must not centre the title afresh.
    TS_PushClip(22, 25, 0, 25);
    TS_DrawFrame("Title", 20, 10, 8, 4);
    TS_PopClip();
    EXPECT_EQ(ScreenRect(19, 10, 10, 4), "   ───    \n"
                                         "   itl    \n"
                                         "   ───    \n"
                                         "   ───    ");
}

TEST_F(Draw, FrameTitleWiderThanTheBarIsCut) {
    // The bar has 8 - 2 = 6 columns, so the first six characters are kept and the right side of
    // the frame is not overwritten.
    TS_DrawFrame("A long title", 0, 0, 8, 4);
    EXPECT_EQ(ScreenRect(0, 0, 8, 2), "┌──────┐\n│A long│");
}

TEST_F(Draw, RuleJoinsFrameSidesWithoutTouchingText) {
    TS_DrawFrame(nullptr, 2, 2, 10, 5);
    Text(4, 4, "ab");
    Text(8, 4, "│");
    // The two end cells turn from frame sides into joints. The same character at column 8 is
    // inside the rule and counts as text, so it stays as it is.
    TS_DrawRule(2, 4, 10);
    EXPECT_EQ(ScreenRect(2, 4, 10, 1), "├─ab──│──┤");
    EXPECT_EQ(CellAttr(3, 4), 0x0B);
    EXPECT_EQ(CellAttr(4, 4), 0x07);
    // Outside the frame the rule only replaces what is a frame side or a space.
    Text(30, 8, "xy");
    // The end cells at columns 29 and 32 hold no frame side, so no joint or line appears there.
    TS_DrawRule(29, 8, 4);
    EXPECT_EQ(ScreenRect(29, 8, 4, 1), " xy ");
    // The bottom edge 8 is exclusive, so the rule on row 9 must leave no trace.
    TS_PushClip(0, 80, 0, 8);
    TS_DrawRule(40, 9, 4);
    TS_PopClip();
    EXPECT_EQ(ScreenRect(40, 9, 4, 1), "    ");
}

TEST_F(Draw, ShadeKeepsCharactersAndIsClipped) {
    Text(0, 0, "abcdef");
    TS_PushClip(0, 3, 0, 25);
    // The shade asks for columns 1 to 4, but the clip ends before column 3, so only two cells
    // change to 08.
    TS_DrawShade(1, 0, 4, 1);
    TS_PopClip();
    EXPECT_EQ(ScreenRect(0, 0, 6, 1), "abcdef");
    EXPECT_EQ(AttrRect(0, 0, 6, 1), "070808070707");
}

TEST_F(Draw, HorizontalScrollBarThumb) {
    // Ten columns leave eight for the track, so the thumb has positions 0 to 7, at offset * 7 /
    // range rounded down: 7 of 14 gives 3. An offset past the range stops at the last position,
    // and a range of 0 must not divide by zero.
    const std::tuple<int, int, const char*> cases[] = {
        {0, 0, "←█▒▒▒▒▒▒▒→"},   {14, 14, "←▒▒▒▒▒▒▒█→"}, {7, 14, "←▒▒▒█▒▒▒▒→"},
        {30, 14, "←▒▒▒▒▒▒▒█→"}, {0, 14, "←█▒▒▒▒▒▒▒→"},
    };
    for (const auto& [offset, range, expected] : cases) {
        TS_DrawHScroll(3, 2, 10, offset, range);
        EXPECT_EQ(ScreenRect(3, 2, 10, 1), expected) << offset << "/" << range;
    }
    EXPECT_EQ(AttrRect(3, 2, 2, 1), "7070");
    TsColorPair pair;
    TS_GetColors(&pair);
    EXPECT_EQ(pair.foreground, TS_COLOR_GREY);
    EXPECT_EQ(pair.background, TS_COLOR_BLACK);
}

TEST_F(Draw, VerticalScrollBarThumbAndClipping) {
    // Height 6 leaves four track cells. Offset 2 of 4 gives 2 * 3 / 4 = 1, the second of them.
    TS_DrawVScroll(5, 1, 6, 2, 4);
    EXPECT_EQ(ScreenRect(5, 1, 1, 6), "↑\n▒\n█\n▒\n▒\n↓");
    TS_PushClip(0, 80, 0, 3);
    TS_DrawVScroll(7, 1, 6, 0, 4);
    TS_PopClip();
    EXPECT_EQ(ScreenRect(7, 0, 1, 7), " \n↑\n█\n \n \n \n ");
    TS_PushClip(0, 6, 0, 25);
    // The whole bar lies in column 9, outside the clip, while the horizontal one below loses only
    // its columns from 6 on.
    TS_DrawVScroll(9, 1, 6, 0, 4);
    TS_DrawHScroll(0, 12, 10, 0, 0);
    TS_PopClip();
    EXPECT_EQ(ScreenRect(9, 1, 1, 6), " \n \n \n \n \n ");
    EXPECT_EQ(ScreenRect(0, 12, 10, 1), "←█▒▒▒▒    ");
}

// ---- Clip stack --------------------------------------------------------------------------------

void ExpectClip(int left, int right, int top, int bottom) {
    const TsClipArea clip = TS_TopClip();
    EXPECT_EQ(std::make_tuple(clip.left, clip.right, clip.top, clip.bottom),
              std::make_tuple(left, right, top, bottom));
}

TEST_F(Draw, ClipPushIntersectsAndPopStopsAtTheBase) {
    ExpectClip(0, 80, 0, 25);
    TS_PushClip(10, 30, 5, 8);
    ExpectClip(10, 30, 5, 8);
    // A push can only narrow the area: the left edge stays at 10 although 0 was asked for, and the
    // right edge moves in to 20.
    TS_PushClip(0, 20, 0, 25);
    ExpectClip(10, 20, 5, 8);
    TS_PushClip(50, 60, 0, 25); // empty, and nothing is drawn inside it
    Text(50, 6, "x");
    EXPECT_EQ(CellChar(50, 6), 0);
    TS_PopClip();
    TS_PopClip();
    ExpectClip(10, 30, 5, 8);
    TS_PopClip();
    ExpectClip(0, 80, 0, 25);
    // This is one pop more than there were pushes. The full screen at the base has to survive it.
    TS_PopClip();
    ExpectClip(0, 80, 0, 25);
    // Even the first push is cut to the screen, so a clip never admits cells that do not exist.
    TS_PushClip(-5, 100, -5, 100);
    ExpectClip(0, 80, 0, 25);
    TS_PopClip();
}

// ---- UTF-8
// ---------------------------------------------------------------------------------------

TEST(Utf8, DecodingCountingAndAdvancing) {
    // Each case holds the bytes and the code points expected before decoding stops.
    struct Case {
        const char* bytes;
        std::vector<unsigned> code_points; // up to the end or the first invalid sequence
    };
    const Case cases[] = {
        {"a\xC3", {'a'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80!", {0x1F600, '!'}},
        {"\x80x", {}},
        {"\xF8\x88\x80\x80\x80", {}},
        {"\xE2\x82"
         "A",
         {}},
        {"ab\xF0\x9F\x98", {'a', 'b'}},
        {"\xC0\xAF", {0x2F}},       // overlong forms decode
        {"\xED\xA0\x80", {0xD800}}, // and so do surrogates
        {"\xF4\x90\x80\x80", {0x110000}},
        {"\xF7\xBF\xBF\xBF", {0x1FFFFF}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned> decoded;
        const char* p = c.bytes;
        // A return of 0 means either the end of the string or an invalid sequence, so the caller
        // has to look at the pointer to tell them apart.
        for (unsigned cp = TS_Utf8Next(&p); cp != 0; cp = TS_Utf8Next(&p)) {
            decoded.push_back(cp);
        }
        EXPECT_EQ(decoded, c.code_points) << c.bytes;
        // Where decoding stopped the pointer stays put.
        const char* stuck = p;
        EXPECT_EQ(TS_Utf8Next(&p), 0u);
        EXPECT_EQ(p, stuck);
        // Counting and advancing must stop at the same place as decoding. The 100 is more than any
        // case holds, so the advance ends where the decoder got stuck.
        EXPECT_EQ(TS_Utf8Count(c.bytes), static_cast<int>(c.code_points.size())) << c.bytes;
        EXPECT_EQ(TS_Utf8Advance(c.bytes, 100), stuck) << c.bytes;
    }
    // The literal is split because a hex escape takes in every hex digit after it: "\xA9b" would
    // be read as one escape.
    const char* text = "a\xC3\xA9"
                       "b\xFF"
                       "c";
    EXPECT_EQ(TS_Utf8Advance(text, 0), text);
    EXPECT_EQ(TS_Utf8Advance(text, 1), text + 1);
    // Two code points are three bytes, since the accented letter takes two.
    EXPECT_EQ(TS_Utf8Advance(text, 2), text + 3);
    EXPECT_EQ(TS_Utf8Advance(text, 3), text + 4);
    // The fourth step meets 0xFF, which starts no sequence, so the pointer stays at offset 4.
    EXPECT_EQ(TS_Utf8Advance(text, 4), text + 4);
}

TEST(Utf8, EncodingOneToFourBytes) {
    // The values sit on both sides of each length change: 0x7F is the last with one byte, 0x7FF
    // with two, 0xFFFF with three and 0x1FFFFF with four. Larger values write nothing, and the
    // returned end equals the start.
    const std::tuple<unsigned, std::string> cases[] = {
        {0x41, "\x41"},
        {0x7F, "\x7F"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& [cp, expected] : cases) {
        char buffer[8] = {};
        char* end = TS_Utf8Put(buffer, cp);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(end - buffer)), expected) << cp;
    }
    // Everything encodable decodes back to itself.
    for (unsigned cp = 1; cp <= 0x1FFFFF; ++cp) {
        // The zeroed buffer also ends the string, as the decoder needs a terminator after the
        // encoded bytes.
        char buffer[8] = {};
        TS_Utf8Put(buffer, cp);
        const char* p = buffer;
        ASSERT_EQ(TS_Utf8Next(&p), cp);
        // Being at the terminator proves that decoding used up all the bytes written. The
        // assertions end the test at the first mismatch, which avoids up to two million messages.
        ASSERT_EQ(*p, '\0');
    }
}

TEST(CodePage437, TheFullTableAsPublished) {
    // Bytes 0-255 as the VGA shows them, typed from the published chart (byte 0 as a space).
    const char* chart = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
                        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
                        "`abcdefghijklmnopqrstuvwxyz{|}~⌂"
                        "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
                        "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                        "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
    const char* p = chart;
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned cp = TS_Utf8Next(&p);
        ASSERT_NE(cp, 0u) << byte;
        EXPECT_EQ(TS_CodePageUnicode(static_cast<std::uint8_t>(byte)), byte == 0 ? 0u : cp) << byte;
        // The chart shows a space for both byte 0 and byte 32, and the reverse lookup of a space
        // has to give 32, so byte 0 is left out here.
        if (byte != 0) {
            EXPECT_EQ(TS_CodePageIndex(cp), byte) << byte;
        }
    }
    // The chart must hold exactly 256 code points; a leftover would mean that it had slipped.
    EXPECT_EQ(*p, '\0');
    EXPECT_EQ(TS_CodePageIndex(0), 0);
    // The glyphs of bytes 1 to 31 are found by their own code points, such as the smiling face for
    // byte 1, not by the control codes with the same numbers.
    for (unsigned control = 1; control < 32; ++control) {
        EXPECT_EQ(TS_CodePageIndex(control), -1) << control;
    }
    EXPECT_EQ(TS_CodePageIndex(0x7F), -1);
    EXPECT_EQ(TS_CodePageIndex(0x20AC), -1);
    EXPECT_EQ(TS_CodePageIndex(0x110000), -1);
}

TEST_F(Draw, ScreenLinesShowTheWholeCodePage) {
    for (int byte = 0; byte < 256; ++byte) {
        // Four rows of 64 bytes hold the whole page and leave 16 blank columns on the right.
        TS_MoveCursor(byte % 64, byte / 64);
        TS_EmitGlyph(static_cast<std::uint8_t>(byte));
    }
    const std::vector<std::string> lines = ost_test::ScreenLines();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#$%&'()*+,-./0123456789:;<=>?" +
                            std::string(16, ' '));
    // The length is counted in UTF-8 bytes, so the last two glyphs take strlen's 5 bytes, not 2.
    // Before them the row holds other multi-byte characters, which is why the position is taken
    // from the end.
    EXPECT_EQ(lines[3].substr(lines[3].size() - std::strlen("■\u00a0") - 16),
              "■\u00a0" + std::string(16, ' '));
    EXPECT_EQ(lines[24], std::string(80, ' '));
}

} // namespace
