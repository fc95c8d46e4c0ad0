/*
 * Gives tests directories that clean up after themselves, byte-exact file access and environment
 * variables that are put back. The directories are numbered in the order a test makes them and
 * published in environment variables under those numbers, which lets a death test's child find its
 * parent's. A test must therefore create them in the same order on both runs.
 */
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include "common/platform.h"

namespace ost_test {

namespace {

// The variable that hands the next directory of the running test to a death test's child.
std::string HandOverVariable() {
    // The count starts again at 0 when the running test's name changes. The child runs just one
    // test, so its numbers match only if the parent's do not carry on from earlier tests.
    static std::string test;
    static int made = 0;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string current =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "";
    if (current != test) {
        test = current;
        made = 0;
    }
    return "OST_TEST_DIR_" + std::to_string(made++);
}

} // namespace

// Where death tests cannot fork (Windows), the child is a new run of the test program that
// repeats the test up to the statement. It takes over the directories the parent made, in the
// order they were made, so that what the statement writes is where the parent looks.
TempDir::TempDir() {
    // Taken in parent and child alike, even when the child ends up making its own directory, so
    // that later numbers stay in step.
    const std::string hand_over = HandOverVariable();
    // GoogleTest sets this flag only in a child started to run a death test's statement.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
        const std::optional<std::string> made = PL_GetEnv(hand_over.c_str());
        if (made && PL_PathKind(made->c_str()) == PL_PATH_DIRECTORY) {
            path_ = std::filesystem::path(std::u8string(made->begin(), made->end()));
            // The parent still needs the directory after the child has ended, so the parent
            // removes it.
            owned_ = false;
            return;
        }
    }
    Make();
    // Published for a child that is started later and inherits the environment.
    PL_SetEnv(hand_over.c_str(), reinterpret_cast<const char*>(path_.u8string().c_str()));
}

void TempDir::Make() {
#if defined(_WIN32)
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("ost-test-" + std::to_string(random()));
        // Gives false when the directory already exists, so a name in use is never shared: the
        // loop draws another number, up to 100 times.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("no temporary directory");
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "ost-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the directory, so the string must
    // be writable and holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
#endif
}

TempDir::~TempDir() {
    if (!owned_) {
        return;
    }
    // The overloads that take an error code do not throw on file system errors; an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    // A test may have made parts read-only; give them back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
    return (path_ / name).string();
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
    // By the rules of path joining, an absolute name would replace path_ altogether.
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line feeds as they are on Windows; existing content is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::string TextMode(std::string_view text) {
    std::string written;
    for (const char c : text) {
        // On Windows "a\nb" becomes the four characters "a\r\nb"; elsewhere the text comes back
        // unchanged.
        if (c == '\n' && OST_WINDOWS) {
            written += '\r';
        }
        written += c;
    }
    return written;
}

std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> EntryNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so sorting lets tests compare against a written
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const std::optional<std::string> old = PL_GetEnv(name);
    // Kept apart from the text, so that a variable that was set but empty is restored as empty and
    // not unset.
    had_old_ = old.has_value();
    if (had_old_) {
        old_ = *old;
    }
    PL_SetEnv(name, value);
}

#if defined(_WIN32)
ScopedEnv::ScopedEnv(const char* name, const std::filesystem::path& value)
    : ScopedEnv(name, reinterpret_cast<const char*>(value.u8string().c_str())) {}
#endif

ScopedEnv::~ScopedEnv() {
    // Objects in one scope are destroyed in reverse order, so nested changes to the same name
    // unwind to the first value.
    PL_SetEnv(name_.c_str(), had_old_ ? old_.c_str() : nullptr);
}

} // namespace ost_test
