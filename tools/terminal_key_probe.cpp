// The screen's key codes as a terminal gives them: "terminal_key_probe FILE [translated|text|
// physical|fatal]" opens the terminal screen and appends one line per key code read to FILE: the
// code and whether Shift, Ctrl and Alt were held with it. Ends with the terminal (a hang-up);
// with "fatal", the first key ends it with a fatal error instead.

#include <cstdio>
#include <cstring>

#include "common/i_system.h"
#include "textscreen/textscreen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: terminal_key_probe FILE [translated|text|physical]\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "a");
    if (out == nullptr || !TS_ChooseBackend("terminal") || !TS_OpenScreen()) {
        std::fprintf(stderr, "Failed to initialize GUI\n");
        return 1;
    }
    const bool fatal = argc > 2 && std::strcmp(argv[2], "fatal") == 0;
    TsInputMode mode = TS_KEYS_TRANSLATED;
    if (argc > 2 && std::strcmp(argv[2], "text") == 0) {
        mode = TS_KEYS_TEXT;
    } else if (argc > 2 && std::strcmp(argv[2], "physical") == 0) {
        mode = TS_KEYS_PHYSICAL;
    }
    TS_SelectInputMode(mode);
    TS_ChangeDesktopTitle("Key probe");
    TS_PaintDesktop();
    std::fputs("ready\n", out);
    std::fflush(out);
    for (;;) {
        TS_WaitForInput(0);
        for (int key; (key = TS_ReadKey()) >= 0;) {
            std::fprintf(out, "%d %d %d %d\n", key, TS_ModifierHeld(TS_HELD_SHIFT),
                         TS_ModifierHeld(TS_HELD_CTRL), TS_ModifierHeld(TS_HELD_ALT));
            std::fflush(out);
            if (fatal && key > 0) {
                I_Error("Stopped by key %d", key);
            }
        }
        TS_PresentScreen();
    }
}
