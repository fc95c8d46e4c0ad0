/*
 * Supplies helpers for files, paths, bounded buffers, strings and the environment, leaving what
 * differs between systems to the PL_ functions. The two converters go from UTF-8 to UTF-16 and
 * back and refuse malformed input with an empty optional. Where a string's final size can be
 * worked out or bounded, it is reserved first, so that running out of memory there ends in I_Error
 * with a fitting message. The environment cache is the state kept between calls; the other helpers
 * work on what they are given.
 */
#include "common/m_misc.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <new>

#include "common/platform.h"

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Both kinds count on every system, so a path written with backslashes is split the same way
// everywhere.
bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at text[i]; strict: overlong forms, surrogates and values past
// U+10FFFF are refused, as a file name must never silently turn into another. (The toolkit's
// decoder, which only picks glyphs to show, is lenient.)
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t min;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 could only begin an overlong form of a value below 0x80, so two-byte leads
        // start at C2.
        extra = 1;
        min = 0x80;
        out = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        min = 0x800;
        out = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        min = 0x10000;
        out = lead & 0x07;
    } else {
        return false;
    }
    // The lead byte is among those left, so a three-byte sequence needs more than 2 remaining.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        out = (out << 6) | (next & 0x3F);
    }
    // min catches overlong forms that the lead byte does not give away: E0 80 AF decodes to 0x2F,
    // which is below 0x800.
    if (out < min || out > kMaxCodePoint || IsSurrogate(out)) {
        return false;
    }
    // i moves on success alone; after a refusal it still marks the start of the bad sequence.
    i += extra + 1;
    return true;
}

void ConversionFailed(const char* message) {
    std::fputs(message, stdout);
    // Set after the printing, which may change errno itself.
    errno = EINVAL;
}

// Turns the exception of a failed reservation into a fatal error. Callers pass a size that covers
// the whole result, so the appends that follow need no further memory.
template <typename String>
void ReserveOrFail(String& s, std::size_t size, const char* message) {
    try {
        s.reserve(size);
    } catch (const std::exception&) {
        I_Error("%s", message);
    }
}

bool OpensOrIsDirectory(const std::string& path) {
    return M_PathExists(path.c_str()) != 0;
}

// An empty value records that the variable is not set, so that answer is cached as well.
struct EnvEntry {
    std::string name;
    std::optional<std::string> value;
};

// A deque keeps the cached texts in place while it grows, so returned pointers stay valid.
std::deque<EnvEntry>& EnvCache() {
    static std::deque<EnvEntry> cache;
    return cache;
}

} // namespace

std::optional<std::u16string> ConvertMultiByteToWide(const char* text, unsigned code_page) {
    if (text == nullptr || code_page != OST_CODE_PAGE_UTF8) {
        ConversionFailed("ConvertMultiByteToWide: Failed to convert path to wide encoding.\n");
        return std::nullopt;
    }
    const std::string_view in(text);
    std::u16string out;
    // No sequence gives more UTF-16 units than it has bytes (four bytes give two units), so the
    // input's length is room enough.
    ReserveOrFail(out, in.size(), "ConvertMultiByteToWide: Failed to allocate new string.");
    for (std::size_t i = 0; i < in.size();) {
        char32_t c;
        if (!DecodeUtf8(in, i, c)) {
            ConversionFailed("ConvertMultiByteToWide: Failed to convert path to wide encoding.\n");
            return std::nullopt;
        }
        // Past 0xFFFF a code point is split into a surrogate pair. U+1F600 leaves 0xF600, whose
        // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::optional<std::string> ConvertWideToMultiByte(const char16_t* text, unsigned code_page) {
    const char* failed = "ConvertWideToMultiByte: Failed to convert path to multibyte encoding.\n";
    if (text == nullptr || code_page != OST_CODE_PAGE_UTF8) {
        ConversionFailed(failed);
        return std::nullopt;
    }
    const std::u16string_view in(text);
    std::string out;
    // One unit needs at most three bytes, and a surrogate pair needs four for its two units.
    ReserveOrFail(out, in.size() * 3, "ConvertWideToMultiByte: Failed to allocate new string.");
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high surrogate is joined with the low one after it; a surrogate without its partner
        // falls to the next branch and fails the whole conversion.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(c)) {
            ConversionFailed(failed);
            return std::nullopt;
        }
        char bytes[4];
        // M_EncodeUtf8 gives the end of what it wrote, so this appends exactly the bytes of one
        // character.
        out.append(bytes, M_EncodeUtf8(bytes, c));
    }
    return out;
}

FILE* M_OpenFile(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) {
        return nullptr;
    }
    return PL_OpenFile(name, mode);
}

void M_DeleteFile(const char* name) {
    if (name != nullptr) {
        PL_DeleteFile(name);
    }
}

void M_CreateDir(const char* path) {
    PL_CreateDir(path);
}

// Opening is tried first, so a file that exists but may not be read counts as absent. The second
// test is for directories, which some systems do not let fopen open.
int M_PathExists(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    FILE* file = M_OpenFile(path, "r");
    if (file != nullptr) {
        std::fclose(file);
        return 1;
    }
    return PL_PathKind(path) == PL_PATH_DIRECTORY ? 1 : 0;
}

// Tries the name as given, then other spellings, and gives the first that exists. For "dOOm.Wad"
// these are doom.wad, DOOM.WAD, DOOM.wad and Doom.wad. The directory part keeps its case and must
// already match.
std::optional<std::string> M_FindFileAnyCase(const char* path) {
    std::string copy = path;
    if (OpensOrIsDirectory(copy)) {
        return copy;
    }
    const std::size_t name_start = static_cast<std::size_t>(M_PathFileName(path) - path);
    auto name_chars = [&](char (*change)(char)) {
        for (std::size_t i = name_start; i < copy.size(); ++i) {
            copy[i] = change(copy[i]);
        }
    };
    name_chars(M_LowerAscii<char>);
    if (OpensOrIsDirectory(copy)) {
        return copy;
    }
    name_chars(M_UpperAscii<char>);
    if (OpensOrIsDirectory(copy)) {
        return copy;
    }
    // The name is all upper case here. The comparison with name_start passes over a dot in the
    // directory part and one that begins the name.
    const std::size_t dot = copy.rfind('.');
    if (dot != std::string::npos && dot > name_start) {
        for (std::size_t i = dot + 1; i < copy.size(); ++i) {
            copy[i] = M_LowerAscii(copy[i]);
        }
        if (OpensOrIsDirectory(copy)) {
            return copy;
        }
    }
    // Lowers everything but the first character, which is still upper case from the step before.
    if (copy.size() - name_start > 1) {
        for (std::size_t i = name_start + 1; i < copy.size(); ++i) {
            copy[i] = M_LowerAscii(copy[i]);
        }
        if (OpensOrIsDirectory(copy)) {
            return copy;
        }
    }
    return std::nullopt;
}

// Measures by seeking to the end and then returns to where the caller was. Gives -1 for a stream
// that cannot seek and for a length that does not fit an int.
int M_SizeOfFile(FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long length = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return (length < 0 || length > INT_MAX) ? -1 : static_cast<int>(length);
}

int M_SaveBuffer(const char* name, const void* bytes, int length) {
    FILE* file = M_OpenFile(name, "wb");
    if (file == nullptr) {
        return 0;
    }
    // A negative length is treated as 0, which leaves an empty file and counts as success.
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    const std::size_t written = size > 0 ? std::fwrite(bytes, 1, size, file) : 0;
    // A full disk often shows only when the buffered bytes are flushed by the close.
    const bool closed = std::fclose(file) == 0;
    return (written >= size && closed) ? 1 : 0;
}

int M_ReplaceFile(const char* path, std::string_view bytes, std::string* reason) {
    const PlFileStatus status = PL_ReplaceFile(path, bytes);
    if (!status.ok && reason != nullptr) {
        *reason = status.reason;
    }
    return status.ok ? 1 : 0;
}

// Asks the system once for each name and answers from the cache afterwards, so a later change to
// the variable is not seen until M_ResetEnvCache. The text stays valid until that same call.
const char* M_EnvValue(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    std::deque<EnvEntry>& cache = EnvCache();
    for (const EnvEntry& entry : cache) {
        if (PL_SameEnvName(entry.name.c_str(), name)) {
            return entry.value ? entry.value->c_str() : nullptr;
        }
    }
    EnvEntry& entry = cache.emplace_back();
    entry.name = name;
    entry.value = PL_GetEnv(name);
    return entry.value ? entry.value->c_str() : nullptr;
}

// Frees the cached texts, so no pointer from M_EnvValue may be used after this.
void M_ResetEnvCache() {
    EnvCache().clear();
}

// A null text gives an empty string.
std::string M_DupString(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    std::string copy;
    try {
        copy.assign(text != nullptr ? text : "", length);
    } catch (const std::exception&) {
        I_Error("Failed to duplicate string (length %zu)\n", length);
    }
    return copy;
}

std::string M_StringJoinList(std::initializer_list<std::string_view> parts) {
    std::size_t total = 0;
    for (std::string_view part : parts) {
        total += part.size();
    }
    std::string result;
    ReserveOrFail(result, total, "M_StringJoin: Failed to allocate new string.");
    for (std::string_view part : parts) {
        result.append(part);
    }
    return result;
}

// Joins the arguments so that a Windows program splits them back into the same list. One without
// spaces, tabs, line breaks or quotes goes in as it is, since backslashes are special just in
// front of a quote; an empty one must be written as "" or it would vanish.
std::string M_WindowsCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += argument;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (char c : argument) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes are held back until the next character is known. In front of a quote
            // each is doubled and one more escapes the quote, so one backslash and a quote become
            // three backslashes and a quote; in front of other characters they stay as they are.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        // Trailing backslashes would otherwise escape the closing quote.
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

std::string M_StringReplace(const char* text, const char* pattern, const char* replacement) {
    const std::string_view in(text);
    const std::string_view from(pattern);
    const std::string_view to(replacement);
    // An empty pattern matches everywhere without advancing, so the loops below would not end.
    if (from.empty()) {
        return std::string(in);
    }
    std::size_t count = 0;
    for (std::size_t at = in.find(from); at != std::string_view::npos;
         at = in.find(from, at + from.size())) {
        ++count;
    }
    std::string result;
    // Adding before subtracting keeps the unsigned sum from dipping below zero when the
    // replacement is the shorter one.
    ReserveOrFail(result, in.size() + count * to.size() - count * from.size(),
                  "M_StringReplace: Failed to allocate new string");
    std::size_t start = 0;
    // The search resumes after the match in the input, so inserted text is not searched again:
    // replacing "a" by "aa" in "aba" gives "aabaa".
    for (std::size_t at = in.find(from); at != std::string_view::npos; at = in.find(from, start)) {
        result.append(in.substr(start, at - start));
        result.append(to);
        start = at + from.size();
    }
    result.append(in.substr(start));
    return result;
}

// Copies what fits, fills the rest of the buffer with zeros and gives 1 when the whole text went
// in. With size 4, "doom" is stored as "doo" and the answer is 0. A size of 0 leaves the buffer
// alone.
int M_CopyBounded(char* buffer, const char* text, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t length = std::strlen(text);
    const std::size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, copied);
    std::memset(buffer + copied, 0, size - copied);
    return copied == length ? 1 : 0;
}

// Writes one to four bytes without a terminator and gives the position after them; the caller
// provides the room. U+20AC becomes E2 82 AC. A value above 0x1FFFFF writes nothing, so the
// pointer comes back unchanged.
char* M_EncodeUtf8(char* buffer, char32_t cp) {
    auto* out = reinterpret_cast<unsigned char*>(buffer);
    if (cp < 0x80) {
        *out++ = static_cast<unsigned char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | cp >> 6);
        *out++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<unsigned char>(0xE0 | cp >> 12);
        *out++ = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x1FFFFF) {
        *out++ = static_cast<unsigned char>(0xF0 | cp >> 18);
        *out++ = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    return reinterpret_cast<char*>(out);
}

// strtol stops at its own limits on overflow, so huge numbers still end at INT_MAX or INT_MIN,
// whatever the width of long. Text without a leading number gives 0.
int M_ParseIntClamped(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

int M_AppendBounded(char* buffer, const char* text, std::size_t size) {
    const std::size_t used = strnlen(buffer, size);
    // No terminator within size, which includes a size of 0: there is no end to append to, and the
    // buffer is left as it is.
    if (used == size) {
        return 0;
    }
    return M_CopyBounded(buffer + used, text, size - used);
}

bool M_HasPrefix(const char* text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return std::strlen(text) >= n && std::memcmp(text, prefix, n) == 0;
}

bool M_HasSuffix(const char* text, const char* suffix) {
    const std::size_t length = std::strlen(text);
    const std::size_t n = std::strlen(suffix);
    // The length test comes first, as the subtraction would otherwise point in front of the text.
    return length >= n && std::memcmp(text + length - n, suffix, n) == 0;
}

void M_LowerInPlace(char* text) {
    for (; *text != '\0'; ++text) {
        *text = M_LowerAscii(*text);
    }
}

void M_LowerInPlace(std::string& text) {
    for (char& c : text) {
        c = M_LowerAscii(c);
    }
}

// Works byte by byte, so the length is kept and a character of several UTF-8 bytes turns into as
// many spaces.
std::string M_BlankUnprintable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126) {
            c = ' ';
        }
    }
    return shown;
}

int M_Format(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = M_FormatList(buffer, size, format, args);
    va_end(args);
    return result;
}

int M_FormatList(char* buffer, std::size_t size, const char* format, va_list args) {
    if (size == 0) {
        return 0;
    }
    const int result = std::vsnprintf(buffer, size, format, args);
    // vsnprintf tells the length the full text would have had. Callers get the stored length
    // instead: 20 characters into a buffer of 8 give 7.
    if (result < 0 || static_cast<std::size_t>(result) >= size) {
        buffer[size - 1] = '\0';
        return static_cast<int>(size - 1);
    }
    return result;
}

// Gives a pointer into path, not a copy. A path that ends in a separator has an empty file name.
const char* M_PathFileName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (IsSeparator(*p)) {
            name = p + 1;
        }
    }
    return name;
}

std::string M_PathDirectory(const char* path) {
    const char* name = M_PathFileName(path);
    if (name == path) {
        return ".";
    }
    // Leaves out the separator itself: "a/b" gives "a", and "/b" gives an empty string, from which
    // M_PathJoin makes "/b" again.
    return std::string(path, static_cast<std::size_t>(name - path - 1));
}

std::string M_PathJoin(std::string_view directory, std::string_view name) {
    return M_StringJoin(directory, OST_DIR_SEPARATOR_S, name);
}
