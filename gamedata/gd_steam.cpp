#include "gamedata/gd_steam.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "common/m_misc.h"
#include "common/platform.h"

namespace {

enum class Token { END, OPEN, CLOSE, TEXT };

// KeyValues text: quoted or bare words, braces, and "//" comments to the end of the line.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // The next token; a quoted word that never ends ends the text too.
    Token Next(std::string& word) {
        SkipSpaceAndComments();
        if (pos_ >= text_.size()) {
            return Token::END;
        }
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            return c == '{' ? Token::OPEN : Token::CLOSE;
        }
        return c == '"' ? Quoted(word) : Bare(word);
    }

  private:
    void SkipSpaceAndComments() {
        while (pos_ < text_.size()) {
            if (M_IsSpace(text_[pos_])) {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                const std::size_t line_end = text_.find('\n', pos_);
                pos_ = line_end == std::string_view::npos ? text_.size() : line_end + 1;
            } else {
                return;
            }
        }
    }

    // Steam escapes backslashes and quotes (Windows paths are written "C:\\Games"), and may
    // write line feeds and tabs as \n and \t.
    Token Quoted(std::string& word) {
        word.clear();
        for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
            char c = text_[i];
            if (c == '"') {
                pos_ = i + 1;
                return Token::TEXT;
            }
            if (c == '\\' && i + 1 < text_.size()) {
                const char next = text_[i + 1];
                const std::size_t known = std::string_view("\\\"nt").find(next);
                if (known != std::string_view::npos) {
                    c = "\\\"\n\t"[known];
                    ++i;
                }
            }
            word.push_back(c);
        }
        pos_ = text_.size();
        return Token::END;
    }

    Token Bare(std::string& word) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !M_IsSpace(text_[pos_]) && text_[pos_] != '"' &&
               text_[pos_] != '{' && text_[pos_] != '}') {
            ++pos_;
        }
        word.assign(text_.substr(start, pos_ - start));
        return Token::TEXT;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A condition such as [$WIN32] after a key or a value belongs to neither.
bool IsCondition(const std::string& word) {
    return word.size() >= 2 && word.front() == '[' && word.back() == ']';
}

// "libraryfolders" { "0" { "path" "..." } }: a library's path lies two blocks deep.
constexpr std::size_t kLibraryDepth = 2;

void AddOnce(std::vector<std::string>& dirs, std::vector<std::string>& seen, std::string path) {
    std::optional<std::string> real = PL_RealDirectory(path.c_str());
    if (real && std::find(seen.begin(), seen.end(), *real) == seen.end()) {
        seen.push_back(std::move(*real));
        dirs.push_back(std::move(path));
    }
}

// More libraries than anyone keeps; a list past it is not Steam's, and every path costs a look
// at the disk.
constexpr std::size_t kMaxLibrariesPerRoot = 64;

// Only absolute directories: a relative one would be looked for wherever the program runs.
std::vector<std::string> ListedLibraries(const std::string& root) {
    std::string text;
    const std::string list = M_PathJoin(root, M_PathJoin("steamapps", "libraryfolders.vdf"));
    if (!PL_ReadRegularFile(list.c_str(), text).ok) {
        return {};
    }
    std::vector<std::string> libraries = GD_ParseLibraryFolders(text);
    std::erase_if(libraries, [](const std::string& path) {
        return path.find('\0') != std::string::npos || !PL_IsAbsolutePath(path.c_str());
    });
    if (libraries.size() > kMaxLibrariesPerRoot) {
        libraries.resize(kMaxLibrariesPerRoot);
    }
    return libraries;
}

} // namespace

std::vector<std::string> GD_ParseLibraryFolders(std::string_view text) {
    std::vector<std::string> paths;
    Lexer lexer(text);
    std::size_t depth = 0;
    std::optional<std::string> key;
    std::string word;
    for (;;) {
        switch (lexer.Next(word)) {
        case Token::END:
            return paths;
        case Token::OPEN:
            ++depth;
            key.reset();
            break;
        case Token::CLOSE:
            depth -= depth > 0 ? 1 : 0;
            key.reset();
            break;
        case Token::TEXT:
            if (IsCondition(word)) {
                break;
            }
            if (!key) {
                key = word;
                break;
            }
            if (depth == kLibraryDepth && M_EqualIgnoringCase(*key, "path") && !word.empty()) {
                paths.push_back(word);
            }
            key.reset();
            break;
        }
    }
}

std::vector<std::string> GD_SteamDirectories() {
    std::vector<std::string> dirs;
    std::vector<std::string> seen;
    for (std::string& root : PL_SteamRoots()) {
        // A root counts once even when another root listed it as a library first.
        AddOnce(dirs, seen, root);
        if (!PL_SearchesSteamLibraries()) {
            continue;
        }
        for (std::string& library : ListedLibraries(root)) {
            AddOnce(dirs, seen, std::move(library));
        }
    }
    return dirs;
}
