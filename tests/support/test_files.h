// Temporary directories and small file helpers for tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ost_test {

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes away. A death test's child that repeats the test shares the parent's.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // path() / name as a string.
    std::string File(std::string_view name) const;
    // Writes bytes to path() / name (creating parent directories) and returns the full path.
    std::string Write(std::string_view name, std::string_view bytes) const;

  private:
    void Make();

    std::filesystem::path path_;
    bool owned_ = true;
};

std::string ReadFile(const std::filesystem::path& path);
// The names in a directory, sorted.
std::vector<std::string> EntryNames(const std::filesystem::path& dir);
// Text as a text-mode stream writes it on this system: each line feed as CR LF on Windows.
std::string TextMode(std::string_view text);

// Sets (or with a null value unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value);
#if defined(_WIN32)
    // Paths are wide there; the variable gets their UTF-8 form.
    ScopedEnv(const char* name, const std::filesystem::path& value);
#endif
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::string old_;
    bool had_old_;
};

} // namespace ost_test
