#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <system_error>

#include "common/platform.h"
#include "config/config.h"
#include "tests/config/safe_write_fixture.h"
#include "tests/support/child_process.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using ost_test::CaptureOutput;
using ost_test::ReadFile;
using ost_test::SafeWriteTest;
using ost_test::StrayFiles;

// Only regular files are settings: what else stands at the path is read as a file that cannot
// be read (at once, defaults kept, named on standard error) and is never written over.
TEST_F(SafeWriteTest, OnlyRegularFilesAreReadOrWritten) {
    const std::string path = dir_.File("default.cfg");
    const std::string extended = dir_.File("ostrelind-doom.cfg");
    const struct {
        const char* label;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
#if !defined(_WIN32)
        // Windows has no device or FIFO that could stand at a path in a directory.
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); },
         "Not a regular file"},
        {"a FIFO without a writer", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "Not a regular file"},
#endif
        {"a directory", [&] { fs::create_directory(path); }, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(path);
        c.make();
        const fs::file_status before = fs::symlink_status(path);
        ost_test::SetArgs({"setup", "-nogui", "-config", path, "-extraconfig", extended});
        channels_ = 8;
        testing::internal::CaptureStderr();
        CaptureOutput([] { CFG_LoadAll(); });
        EXPECT_EQ(channels_, 8);
        channels_ = 12;
        EXPECT_FALSE(CFG_SaveAll());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Failed to read settings from " + path + ": " + c.reason + "\n" +
                      "Failed to save settings to " + path + ": " + c.reason + "\n");
        EXPECT_EQ(fs::symlink_status(path).type(), before.type());
        EXPECT_EQ(ReadFile(extended), CFG_SaveText(ConfigFileId::EXTENDED))
            << "the other file is still saved";
        EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg", "ostrelind-doom.cfg"}), "");
    }
}

// Every failed save says where and why, whatever the cause, in the system's own words.
TEST_F(SafeWriteTest, FailedSavesSayWhereAndWhy) {
    const std::string folder = dir_.File("folder.cfg");
    fs::create_directory(folder);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder, "Is a directory"},
        // 3 is the system's ERROR_PATH_NOT_FOUND on Windows.
        {dir_.File("absent/default.cfg"),
         OST_WINDOWS ? std::system_category().message(3) : "No such file or directory"},
#if !defined(_WIN32)
        // Symbolic links need rights of their own on Windows.
        {dir_.File("loop.cfg"), "Too many levels of symbolic links"},
#endif
    };
#if !defined(_WIN32)
    fs::create_symlink("loop.cfg", dir_.File("loop.cfg"));
#endif
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CFG_SaveFile(ConfigFileId::VANILLA, c.path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Failed to save settings to " + c.path + ": " + c.reason + "\n");
    }
}

// A save killed half-way leaves its file beside the old one; the next save of that file
// removes such files whose process is gone, and leaves those of a process still at work.
TEST_F(SafeWriteTest, LeftoversOfKilledSavesAreRemoved) {
    // Above any process id Linux hands out (its limit is at most 2^22), and odd where Windows
    // hands out multiples of four: never a live process, as an exited child's could be.
    const long gone = std::numeric_limits<std::int32_t>::max();
    const ost_test::IdleChild at_work;
    ASSERT_GT(at_work.pid(), 0);
    const std::string full(4096, 'x');
    const std::string dead = ".default.cfg." + std::to_string(gone) + ".0.tmp";
    const std::string own = ".default.cfg." + std::to_string(ost_test::CurrentPid()) + ".7.tmp";
    const std::string running = ".default.cfg." + std::to_string(at_work.pid()) + ".0.tmp";
    const std::string other_file = ".ostrelind-doom.cfg." + std::to_string(gone) + ".0.tmp";
    for (const std::string& name : {dead, own, running, other_file}) {
        dir_.Write(name, full);
    }
    const std::string path = dir_.Write("default.cfg", ost_test::kOldText);
    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, path.c_str()));
    // Only this file's leftovers whose process is gone are removed.
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg", running.c_str(), other_file.c_str()}), "");
    EXPECT_TRUE(fs::exists(dir_.File(running)));
    EXPECT_TRUE(fs::exists(dir_.File(other_file)));
}

// The sweep takes only names a replacement of this very file writes, as the system compares
// names; it also runs when the file is written in place for its other hard links.
TEST_F(SafeWriteTest, SweepTakesOnlyThisFilesLeftovers) {
    const std::string gone = std::to_string(std::numeric_limits<std::int32_t>::max());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".default.cfg." + gone + ".3.tmp", true},
        // Windows names match whatever their letter case; Linux names do not.
        {".DEFAULT.CFG." + gone + ".0.TMP", OST_WINDOWS},
        {".default.cfg.+" + gone + ".0.tmp", false},
        {".default.cfg. " + gone + ".0.tmp", false},
        {".default.cfg.0.0.tmp", false},
        {".default.cfg." + gone + "x.0.tmp", false},
        {".default.cfg." + gone + ".0.tmp.old", false},
        {"default.cfg." + gone + ".0.tmp", false},
    };
    const std::string full(64, 'x');
    for (const auto& c : cases) {
        dir_.Write(c.name, full);
    }
    const std::string folder = ".default.cfg." + gone + ".1.tmp";
    fs::create_directory(dir_.File(folder));
    const std::string path = dir_.Write("default.cfg", ost_test::kOldText);
    fs::create_hard_link(path, dir_.File("other-name.cfg"));
    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, path.c_str()));
    EXPECT_EQ(ReadFile(dir_.File("other-name.cfg")), CFG_SaveText(ConfigFileId::VANILLA));
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(dir_.File(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir_.File(folder)));
}

// A replacement would leave other hard links of the file holding the old text: such a file is
// written in place, so every name still shows the same file; without them it is replaced.
TEST_F(SafeWriteTest, FileWithOtherHardLinksIsWrittenInPlace) {
    const std::string path = dir_.Write("default.cfg", ost_test::kOldText);
    const std::string other = dir_.File("other-name.cfg");
    fs::create_hard_link(path, other);
    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, path.c_str()));
    EXPECT_EQ(ReadFile(other), CFG_SaveText(ConfigFileId::VANILLA));
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg", "other-name.cfg"}), "");

    fs::remove(other);
    channels_ = 5;
    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, path.c_str()));
    EXPECT_EQ(ReadFile(path), CFG_SaveText(ConfigFileId::VANILLA));
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg"}), "");
}

TEST_F(SafeWriteTest, NothingIsWrittenBeforeThePathsAreDecided) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_.path());
    CFG_SaveAll();
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

} // namespace
