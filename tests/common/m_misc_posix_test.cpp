// What replacing a file keeps of it on Linux: permission bits, symbolic links, and the old file
// when the system refuses the write part-way (a file-size limit).
#include "common/m_misc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using ost_test::EntryNames;
using ost_test::ReadFile;
using ost_test::TempDir;

class ReplaceFilePosix : public testing::Test {
  protected:
    // The 07777 mask drops the file type and keeps the permission, set-ID and sticky bits. A
    // failed stat gives 0, which matches none of the modes expected below.
    static mode_t Mode(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    TempDir dir;
};

TEST_F(ReplaceFilePosix, WritesNewFilesAndKeepsPermissionBits) {
    const std::string path = dir.File("default.cfg");
    // With the mask fixed, the expected mode does not depend on who runs the test: 0666 without
    // 022 is 0644. The mask belongs to the whole process, so it is put back afterwards.
    const mode_t old_mask = umask(022);
    EXPECT_EQ(M_ReplaceFile(path.c_str(), "first\n"), 1);
    EXPECT_EQ(ReadFile(path), "first\n");
    EXPECT_EQ(Mode(path), 0644u);
    umask(old_mask);

    // 0640 differs from the 0644 of the first write, so a replacement that fell back to that mode
    // would show.
    chmod(path.c_str(), 0640);
    EXPECT_EQ(M_ReplaceFile(path.c_str(), "second\n"), 1);
    EXPECT_EQ(ReadFile(path), "second\n");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"default.cfg"});
}

TEST_F(ReplaceFilePosix, FollowsSymbolicLinks) {
    dir.Write("real/default.cfg", "old");
    const std::string link = dir.File("default.cfg");
    ASSERT_EQ(symlink("real/default.cfg", link.c_str()), 0);
    EXPECT_EQ(M_ReplaceFile(link.c_str(), "new"), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(dir.File("real/default.cfg")), "new");

    // The target does not exist yet but its directory does, so writing through the link has to
    // create real/made.cfg.
    const std::string dangling = dir.File("dangling.cfg");
    ASSERT_EQ(symlink("real/made.cfg", dangling.c_str()), 0);
    EXPECT_EQ(M_ReplaceFile(dangling.c_str(), "made"), 1);
    EXPECT_EQ(ReadFile(dir.File("real/made.cfg")), "made");

    const std::string loop = dir.File("loop.cfg");
    ASSERT_EQ(symlink("loop.cfg", loop.c_str()), 0);
    EXPECT_EQ(M_ReplaceFile(loop.c_str(), "x"), 0);
}

TEST_F(ReplaceFilePosix, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const std::string path = dir.Write("default.cfg", "old settings\n");
    // A file-size limit makes the write itself fail part-way, as a full disk would.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::_Exit(M_ReplaceFile(path.c_str(), std::string(100000, 'x')) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // EXPECT_EXIT runs its block in a child process, so the size limit and the ignored SIGXFSZ,
    // which would otherwise kill the child before the call returns, end with it. The disk is
    // shared, so the parent sees what the child left.
    EXPECT_EQ(ReadFile(path), "old settings\n");
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"default.cfg"});
}

} // namespace
