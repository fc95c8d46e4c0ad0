#include "textscreen/utf8.h"

#include "common/m_misc.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the valid sequence at p, 0 when it is invalid or cut short (a terminator is not
// a continuation byte, so a short sequence never reads past the end). Lenient on purpose, unlike
// the file-name decoder in common/m_misc.cpp: overlong forms and surrogates only choose a glyph
// (or none) to show, and text from SDL or a font must never end early for them.
int SequenceLength(const unsigned char* p) {
    const unsigned char b0 = p[0];
    int length;
    if (b0 < 0x80) {
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(p[i])) {
            return 0;
        }
    }
    return length;
}

} // namespace

unsigned TS_Utf8Next(const char** pointer) {
    const auto* p = reinterpret_cast<const unsigned char*>(*pointer);
    const int length = SequenceLength(p);
    unsigned value;
    switch (length) {
    case 1:
        value = p[0];
        break;
    case 2:
        value = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        break;
    case 3:
        value = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        break;
    case 4:
        value = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        break;
    default:
        return 0;
    }
    // The pointer never moves past the terminator, so reading on after the end stays there.
    if (length > 1 || value != 0) {
        *pointer += length;
    }
    return value;
}

char* TS_Utf8Put(char* buffer, unsigned cp) {
    return M_EncodeUtf8(buffer, cp);
}

int TS_Utf8Count(const char* text) {
    int count = 0;
    while (TS_Utf8Next(&text) != 0) {
        ++count;
    }
    return count;
}

const char* TS_Utf8Advance(const char* text, int n) {
    for (int i = 0; i < n && TS_Utf8Next(&text) != 0; ++i) {
    }
    return text;
}
