// Launches that must not end the program: the words of the box they show, and a guard that
// fails the test run when the program ends while it is held.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/screen_harness.h"
#include "textscreen/textscreen.h"

namespace ost_test {

// The words of the top window's frame between its borders, one blank apart, so a text that the
// box broke into lines reads as one.
inline std::string BoxWords() {
    TS_PaintDesktop();
    std::istringstream frame(FrameText(TS_TopWindow()));
    std::string words;
    for (std::string word; frame >> word;) {
        if (word.find("│") == std::string::npos && word.find("─") == std::string::npos) {
            words += (words.empty() ? "" : " ") + word;
        }
    }
    return words;
}

// While one is alive, the program ending (a launch that left where it had to stay) fails the
// run: otherwise it would end this test program with status 0, as if all had passed.
class MustStay {
  public:
    MustStay() {
        static const bool registered = std::atexit(FailIfEnded) == 0;
        (void)registered;
        Held() = true;
    }
    ~MustStay() { Held() = false; }
    MustStay(const MustStay&) = delete;
    MustStay& operator=(const MustStay&) = delete;

  private:
    static bool& Held() {
        static bool held = false;
        return held;
    }
    static void FailIfEnded() {
        if (Held()) {
            std::fputs("the launch ended the program instead of staying\n", stderr);
            std::_Exit(1);
        }
    }
};

} // namespace ost_test
