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
#include "tests/config/config_fixture.h"

namespace {

namespace fs = std::filesystem;
using ost_test::ReadFile;

const char kOldText[] = "snd_channels                  3\n";

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The names in a directory other than the ones given.
std::string StrayFiles(const fs::path& dir, std::initializer_list<const char*> expected) {
    std::string stray;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        bool known = false;
        for (const char* e : expected) {
            known = known || name == e;
        }
        if (!known) {
            stray += name + " ";
        }
    }
    return stray;
}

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

class SafeWriteTest : public ost_test::ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        CFG_BindVariable("snd_channels", &channels_);
        CFG_BindVariable("chatmacro0", &macro_);
    }

    int channels_ = 8;
    std::string macro_ = "hello";
};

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

TEST_F(SafeWriteTest, ReadOnlyDirectoryKeepsTheOldFile) {
    const std::string dir = dir_.path().string();
    const std::string path = dir_.File("default.cfg");
    ASSERT_TRUE(WriteText(path, kOldText));
    const std::string result = RunUnprivileged({dir, path}, [&]() -> std::string {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        channels_ = 12;
        const bool saved = CFG_SaveFile(ConfigFileId::VANILLA, path.c_str());
        fs::permissions(dir, fs::perms::owner_all);
        return saved ? "saving into a read-only directory reported success" : "";
    });
    if (result.rfind("SKIP: ", 0) == 0) {
        GTEST_SKIP() << result;
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadFile(path), kOldText);
    EXPECT_EQ(StrayFiles(dir_.path(), {"default.cfg"}), "");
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
        if (CFG_SaveFile(ConfigFileId::VANILLA, path.c_str())) {
            return "saving into a read-only directory reported success";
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
        if (CFG_SaveFile(ConfigFileId::VANILLA, path.c_str())) {
            return "a write that ran out of space reported success";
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

TEST_F(SafeWriteTest, NothingIsWrittenBeforeThePathsAreDecided) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_.path());
    CFG_SaveAll();
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

} // namespace
