/*
 * Answers a help or version request from the raw command line and stops there; otherwise it
 * readies the arguments and the program directory, then runs the set-up.
 */
#include "setup/su_entry.h"

#include <cstdio>

#include "common/build_config.h"
#include "common/m_argv.h"
#include "common/m_misc.h"
#include "gamedata/gd_mission.h"
#include "setup/su_usage.h"

int SU_Entry(int count, char** arguments) {
    M_SetArgs(count, arguments);
    // Only the literal command line counts: response files are not expanded yet.
    if (M_HasArg("-help") || M_HasArg("--help")) {
        // A program name that comes out empty, as with a count of 0, gives way to the fixed one.
        const char* program = count > 0 ? M_PathFileName(arguments[0]) : "";
        std::fputs(SU_UsageText(program[0] != '\0' ? program : "ostrelind-setup").c_str(), stdout);
        return 0;
    }
    if (M_HasArg("-version") || M_HasArg("--version")) {
        std::printf("%s\n", OST_VERSION_BANNER);
        return 0;
    }
    M_CollectLooseFiles(GD_IsIwadName);
    M_ExpandResponseFiles();
    M_RecordProgramDir();
    SU_RunSetup();
    return 0;
}
