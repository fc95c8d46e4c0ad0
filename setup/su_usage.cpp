/*
 * Builds the help text as one string and leaves the printing to the caller. A table of rows gives
 * the options, padded to a common column so that their explanations line up. The names of the
 * games and the list of places are asked for on each call, so they follow the modules that own
 * them.
 */
#include "setup/su_usage.h"

#include <algorithm>

#include "common/build_config.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "setup/su_game.h"
#include "setup/su_launch.h"
#include "textscreen/screen.h"

namespace {

// A row with an empty option continues the explanation of the row above it.
struct UsageLine {
    const char* option;
    const char* text;
};

// The program's own options; everything else on the command line is the game's.
constexpr UsageLine kOptions[] = {
    {"-game GAME", "configure GAME (one of the names below) instead of choosing by the"},
    {"", "program's name or asking"},
    {"-config FILE", "read and save the vanilla configuration file at FILE"},
    {"-extraconfig FILE", "read and save the extended configuration file at FILE"},
    {"-savedir DIR", "Hexen: keep saved games in DIR"},
    {"-cdrom", "Hexen: keep saved games in the configuration directory"},
    {"-port PORT", "the UDP port of network games (2342 by default)"},
    {"-nogui", "report a fatal error on standard error only, without a message box"},
    {SU_TERMINAL_OPTION, "draw the setup screen in this terminal instead of a window"},
    {"-version, --version", "print the version and exit"},
    {"-help, --help", "print this text and exit"},
    {"@FILE, -response FILE", "read more arguments from the response file FILE"},
    {"FILE...", "files dropped on the program (all absolute paths): IWADs, WADs,"},
    {"", "patches and demos are given to the game with the options it expects"},
};
// Counts the two leading spaces: "  -cdrom" is 8 characters long and gets 16 spaces.
constexpr std::size_t kOptionColumn = 24;

} // namespace

std::string SU_UsageText(const char* program_name) {
    std::string text = M_StringJoin("Usage: ", program_name, " [OPTION...] [@FILE...] [FILE...]\n",
                                    OST_VERSION_BANNER,
                                    ": configure a game and its network play, then start it.\n\n");
    for (const UsageLine& line : kOptions) {
        // An option whose screen this build lacks is not offered.
        if (line.option == SU_TERMINAL_OPTION && !TS_HasBackend("terminal")) {
            continue;
        }
        std::string option = M_StringJoin("  ", line.option);
        // The maximum keeps at least one space and stops resize from cutting a long option. The
        // response file row is 23 characters long and so gets exactly one space; a longer one
        // would push its text to the right.
        option.resize(std::max(option.size() + 1, kOptionColumn), ' ');
        text += M_StringJoin(option, line.text, "\n");
    }
    text += M_StringJoin("\nGames: ", SU_GameNames(), ".\n",
                         "Every argument is passed on to the game when it starts.\n\n",
                         PL_UsagePlaces(), "\nSee the manual page ostrelind-setup(6).\n");
    return text;
}
