// Saving the settings on Linux: as a user whom permissions bind, on a read-only mount or a full
// disk, keeping a file's owner, group, hard links and symbolic links, and leftovers named by pid.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/config.h"
#include "tests/config/safe_write_fixture.h"

namespace {

namespace fs = std::filesystem;
using ost_test::CaptureOutput;
using ost_test::kOldText;
using ost_test::ReadFile;
using ost_test::SafeWriteTest;
using ost_test::StrayFiles;
using ost_test::WriteText;

bool WriteMapping(const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY);
    if (fd < 0) {
        return false;
    }
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Runs body in a forked child and gives back what it returned; the child's changes to its
// process (mounts, user ids) vanish with it.
std::string RunInChild(const std::function<std::string()>& body) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        return "pipe failed";
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        const std::string result = body();
        (void)!write(pipe_fds[1], result.data(), result.size());
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child did not finish: status " + std::to_string(status) + " " + result;
    }
    return result;
}

// Runs body in a child process with a private mount namespace (as root, or as root of a new
// user namespace otherwise), so mounts made there vanish with it. The body returns "" when all
// held, else what failed; "SKIP: ..." when the namespace could not be made.
std::string RunWithPrivateMounts(const std::function<std::string()>& body) {
    return RunInChild([&]() -> std::string {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (unshare(flags) != 0) {
            return std::string("SKIP: unshare failed: ") + std::strerror(errno);
        }
        if (uid != 0 && !(WriteMapping("/proc/self/setgroups", "deny") &&
                          WriteMapping("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                          WriteMapping("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
            return "SKIP: cannot map the user into a new user namespace";
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("SKIP: cannot make mounts private: ") + std::strerror(errno);
        }
        return body();
    });
}

// Runs body as a user whom file permissions bind: in this process when it is not root, else in
// a child that hands the given paths to "nobody" and drops to that user for good.
std::string RunUnprivileged(std::initializer_list<std::string> paths,
                            const std::function<std::string()>& body) {
    if (geteuid() != 0) {
        return body();
    }
    return RunInChild([&]() -> std::string {
        constexpr uid_t kNobody = 65534;
        for (const std::string& path : paths) {
            if (chown(path.c_str(), kNobody, kNobody) != 0) {
                return "SKIP: cannot hand " + path + " to nobody: " + std::strerror(errno);
            }
        }
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0) {
            return std::string("SKIP: cannot become nobody: ") + std::strerror(errno);
        }
        for (const std::string& path : paths) {
            if (access(path.c_str(), R_OK | W_OK) != 0) {
                return "SKIP: nobody cannot reach " + path;
            }
        }
        return body();
    });
}

TEST_F(SafeWriteTest, ReplacesTheFileAndKeepsALinkToIt) {
    const fs::path real_dir = dir_.path() / "real";
    fs::create_directory(real_dir);
    const std::string target = (real_dir / "default.cfg").string();
    ASSERT_TRUE(WriteText(target, kOldText));
    const std::string link = dir_.File("default.cfg");
    fs::create_symlink(target, link);

    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, link.c_str()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), CFG_SaveText(ConfigFileId::VANILLA));
    EXPECT_EQ(StrayFiles(real_dir, {"default.cfg"}), "");
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg", "real"}), "");
}

// Saving as a user whom permissions bind, on files of that user, after loading them as start-up
// does. What each case must show: whether the save went through, what the file holds after it,
// and the reason named on standard error.
struct PermissionCase {
    const char* label;
    fs::perms file_mode;
    fs::perms dir_mode;
    bool saved;
    // The reason in "Failed to save settings to <path>: <reason>"; empty when saved.
    const char* reason;
};

class SavingAsUser : public SafeWriteTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(SavingAsUser, NeverReplacesWhatTheUserLockedOrWasNotRead) {
    const PermissionCase& c = GetParam();
    const std::string dir = dir_.path().string();
    const std::string path = dir_.File("default.cfg");
    const std::string extended = dir_.File("ostrelind-doom.cfg");
    ASSERT_TRUE(WriteText(path, kOldText));
    ASSERT_TRUE(WriteText(extended, ""));
    const std::string result = RunUnprivileged({dir, path, extended}, [&]() -> std::string {
        fs::permissions(path, c.file_mode);
        fs::permissions(dir, c.dir_mode);
        ost_test::SetArgs({"setup", "-nogui", "-config", path, "-extraconfig", extended});
        std::string out;
        testing::internal::CaptureStderr();
        CaptureOutput([&] { CFG_LoadAll(); });
        const int loaded = channels_;
        channels_ = 12;
        std::string failures;
        const bool saved = CFG_SaveAll(&failures);
        const std::string err = testing::internal::GetCapturedStderr();
        fs::permissions(dir, fs::perms::owner_all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        return "loaded " + std::to_string(loaded) + (saved ? " saved" : " failed") + "\n" +
               failures + "\n" + err;
    });
    if (result.rfind("SKIP: ", 0) == 0) {
        GTEST_SKIP() << result;
    }
    const bool readable = (c.file_mode & fs::perms::owner_read) != fs::perms::none;
    std::string expected =
        std::string("loaded ") + (readable ? "3" : "8") + (c.saved ? " saved" : " failed") + "\n";
    if (c.saved) {
        expected += "\n";
        EXPECT_EQ(ReadFile(path), "snd_channels                  12\n" + WrittenMacro());
    } else {
        const std::string line = "Failed to save settings to " + path + ": " + c.reason;
        expected += line + "\n";
        if (!readable) {
            expected += "Failed to read settings from " + path + ": Permission denied\n";
        }
        expected += line + "\n";
        EXPECT_EQ(ReadFile(path), kOldText) << "the old file is kept byte for byte";
    }
    EXPECT_EQ(result, expected);
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg", "ostrelind-doom.cfg"}), "");
}

constexpr fs::perms kRead = fs::perms::owner_read;
constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec;

INSTANTIATE_TEST_SUITE_P(
    Cases, SavingAsUser,
    ::testing::Values(PermissionCase{"ReadOnlyFile", kRead, fs::perms::owner_all, false,
                                     "Permission denied"},
                      PermissionCase{"UnreadableFile", fs::perms::none, fs::perms::owner_all, false,
                                     "Permission denied"},
                      PermissionCase{"WritableFileInReadOnlyDirectoryIsWrittenInPlace", kReadWrite,
                                     kReadOnlyDir, true, ""},
                      PermissionCase{"ReadOnlyFileInReadOnlyDirectory", kRead, kReadOnlyDir, false,
                                     "Permission denied"}),
    [](const auto& info) { return std::string(info.param.label); });

// Whoever saves, root included (it passes every access check), the file's own permission bits
// say whether it was made read-only: without the owner's write bit it is never replaced.
TEST_F(SafeWriteTest, PermissionBitsKeepALockedFileForEveryUser) {
    struct ModeCase {
        const char* label;
        fs::perms mode;
        bool saved;
    };
    constexpr ModeCase kCases[] = {
        {"0444", kRead | fs::perms::group_read | fs::perms::others_read, false},
        {"0464", kRead | fs::perms::group_read | fs::perms::group_write | fs::perms::others_read,
         false},
        {"0644", kReadWrite | fs::perms::group_read | fs::perms::others_read, true},
    };
    const std::string path = dir_.File("default.cfg");
    for (const ModeCase& c : kCases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteText(path, kOldText));
        fs::permissions(path, c.mode);
        channels_ = 12;
        testing::internal::CaptureStderr();
        const bool saved = CFG_SaveFile(ConfigFileId::VANILLA, path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(saved, c.saved);
        if (c.saved) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(ReadFile(path), CFG_SaveText(ConfigFileId::VANILLA));
        } else {
            EXPECT_EQ(err, "Failed to save settings to " + path + ": Permission denied\n");
            EXPECT_EQ(ReadFile(path), kOldText);
        }
        EXPECT_EQ(fs::status(path).permissions(), c.mode);
        EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg"}), "");
        fs::permissions(path, kReadWrite);
    }
}

TEST_F(SafeWriteTest, ReadOnlyMountKeepsTheOldFile) {
    const std::string dir = dir_.path().string();
    const std::string path = dir_.File("default.cfg");
    ASSERT_TRUE(WriteText(path, kOldText));
    const std::string result = RunWithPrivateMounts([&]() -> std::string {
        if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            return std::string("SKIP: cannot mount read-only: ") + std::strerror(errno);
        }
        channels_ = 12;
        testing::internal::CaptureStderr();
        const bool saved = CFG_SaveFile(ConfigFileId::VANILLA, path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        if (saved) {
            return "saving into a read-only directory reported success";
        }
        if (err != "Failed to save settings to " + path + ": Read-only file system\n") {
            return "the failure was reported as: " + err;
        }
        CFG_SaveAllAs(path.c_str(), (dir + "/ostrelind-doom.cfg").c_str());
        if (ReadFile(path) != kOldText) {
            return "the old file changed: " + ReadFile(path);
        }
        return StrayFiles(dir, {"default.cfg"});
    });
    if (result.rfind("SKIP: ", 0) == 0) {
        GTEST_SKIP() << result;
    }
    EXPECT_EQ(result, "");
}

// A disk that fills up in the middle of the new file: a small tmpfs with one page left free.
TEST_F(SafeWriteTest, FullDiskKeepsTheOldFile) {
    const std::string dir = dir_.path().string();
    const std::string path = dir + "/default.cfg";
    const std::string filler = dir + "/filler";
    const std::string result = RunWithPrivateMounts([&]() -> std::string {
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return std::string("SKIP: cannot mount a tmpfs: ") + std::strerror(errno);
        }
        if (!WriteText(path, kOldText)) {
            return "cannot write the old file";
        }
        // Fill the disk, then give one page back.
        {
            std::ofstream fill(filler, std::ios::binary);
            const std::string block(4096, 'f');
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
                fill.flush();
            }
        }
        const auto size = fs::file_size(filler);
        fs::resize_file(filler, size > 4096 ? size - 4096 : 0);

        macro_ = std::string(20000, 'm');
        testing::internal::CaptureStderr();
        const bool saved = CFG_SaveFile(ConfigFileId::VANILLA, path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        if (saved) {
            return "a write that ran out of space reported success";
        }
        if (err != "Failed to save settings to " + path + ": No space left on device\n") {
            return "the failure was reported as: " + err;
        }
        if (ReadFile(path) != kOldText) {
            return "the old file changed after a failed write: " + ReadFile(path).substr(0, 80);
        }
        if (std::string stray = StrayFiles(dir, {"default.cfg", "filler"}); !stray.empty()) {
            return "left behind: " + stray;
        }
        // With room again the same save goes through.
        fs::remove(filler);
        if (!CFG_SaveFile(ConfigFileId::VANILLA, path.c_str())) {
            return "saving with room again failed";
        }
        if (ReadFile(path) != CFG_SaveText(ConfigFileId::VANILLA)) {
            return "the file saved with room again is not complete";
        }
        return "";
    });
    if (result.rfind("SKIP: ", 0) == 0) {
        GTEST_SKIP() << result;
    }
    EXPECT_EQ(result, "");
}

// A replacement must not change what the file is: run with more rights than its owner, the
// file stays the owner's; with other hard links, every name still shows the same file.
TEST_F(SafeWriteTest, ReplacedFileKeepsItsOwnerGroupAndLinks) {
    const std::string path = dir_.File("default.cfg");
    ASSERT_TRUE(WriteText(path, kOldText));
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    const std::string other = dir_.File("other-name.cfg");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, path.c_str()));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(other), CFG_SaveText(ConfigFileId::VANILLA));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);

    // With the other link gone the file is replaced, still as its owner's.
    fs::remove(other);
    channels_ = 5;
    ASSERT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, path.c_str()));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced through a new file";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadFile(path), CFG_SaveText(ConfigFileId::VANILLA));
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg"}), "");
}

} // namespace
