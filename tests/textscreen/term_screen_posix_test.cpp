// The terminal screen's input in a real terminal (a tmux pane): every key a player types, text
// in text mode, clicks and the wheel arrive as the key codes the SDL screen gives, with the
// modifiers held. tools/terminal_key_probe writes each key code it reads to a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/support/tmux_pane.h"
#include "textscreen/keys.h"

namespace {

using ost_test::TmuxPane;

// What the probe wrote: "key shift ctrl alt" lines after its "ready".
std::vector<std::string> Read(const std::string& path) {
    std::istringstream text(ost_test::ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (line != "ready") {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Line(int key, int shift = 0, int ctrl = 0, int alt = 0) {
    return std::to_string(key) + " " + std::to_string(shift) + " " + std::to_string(ctrl) + " " +
           std::to_string(alt);
}

struct Sent {
    // A tmux key name, "mouse BUTTON COLUMN ROW", or text typed as it is when literal is set.
    std::string keys;
    std::vector<std::string> lines;
    bool literal = false;
};

class TerminalInput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null") != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    std::unique_ptr<TmuxPane> Probe(const char* mode, const char* locale = "C.UTF-8") {
        auto pane = std::make_unique<TmuxPane>(
            std::vector<std::string>{OST_BUILD_DIR "/tools/terminal_key_probe", record_, mode}, 80,
            25,
            std::vector<std::string>{std::string("LANG=") + locale,
                                     std::string("LC_ALL=") + locale});
        EXPECT_TRUE(pane->started());
        EXPECT_TRUE(pane->WaitFor([&] {
            return ost_test::ReadFile(record_).find("ready") != std::string::npos;
        })) << pane->JoinedText();
        return pane;
    }

    // Sends each case alone and waits for what it gives, so that Escape is not taken as Alt
    // with the next key.
    void Expect(TmuxPane& pane, const std::vector<Sent>& cases) {
        std::vector<std::string> expected;
        for (const Sent& sent : cases) {
            if (sent.literal) {
                pane.SendText(sent.keys);
            } else if (sent.keys.rfind("mouse ", 0) == 0) {
                std::istringstream report(sent.keys.substr(6));
                int button;
                int column;
                int row;
                report >> button >> column >> row;
                pane.SendMouse(button, column, row);
            } else {
                pane.SendKeys({sent.keys});
            }
            expected.insert(expected.end(), sent.lines.begin(), sent.lines.end());
            pane.WaitFor([&] { return Read(record_).size() >= expected.size(); }, 5);
            EXPECT_EQ(Read(record_), expected) << "after " << sent.keys;
            if (Read(record_) != expected) {
                return;
            }
        }
    }

    ost_test::TempDir dir_;
    std::string record_ = dir_.File("keys.txt");
};

TEST_F(TerminalInput, EveryKeyArrivesAsItsKeyCode) {
    std::unique_ptr<TmuxPane> pane = Probe("translated");
    Expect(*pane, {
                      {"a", {Line('a')}},
                      {"Z", {Line('z', 1)}},
                      {"5", {Line('5')}},
                      {"!", {Line('1', 1)}},
                      {"Space", {Line(' ')}},
                      {"Tab", {Line(TSK_TAB)}},
                      {"BTab", {Line(TSK_TAB, 1)}},
                      {"Enter", {Line(TSK_ENTER)}},
                      {"Escape", {Line(TSK_ESCAPE)}},
                      {"BSpace", {Line(TSK_BACKSPACE)}},
                      {"DC", {Line(TSK_DELETE)}},
                      {"IC", {Line(TSK_INSERT)}},
                      {"Home", {Line(TSK_HOME)}},
                      {"End", {Line(TSK_END)}},
                      {"PPage", {Line(TSK_PGUP)}},
                      {"NPage", {Line(TSK_PGDN)}},
                      {"Up", {Line(TSK_UP)}},
                      {"Down", {Line(TSK_DOWN)}},
                      {"Left", {Line(TSK_LEFT)}},
                      {"Right", {Line(TSK_RIGHT)}},
                      {"F1", {Line(TSK_F1)}},
                      {"F2", {Line(TSK_F2)}},
                      {"F3", {Line(TSK_F3)}},
                      {"F4", {Line(TSK_F4)}},
                      {"F5", {Line(TSK_F5)}},
                      {"F6", {Line(TSK_F6)}},
                      {"F7", {Line(TSK_F7)}},
                      {"F8", {Line(TSK_F8)}},
                      {"F9", {Line(TSK_F9)}},
                      {"F10", {Line(TSK_F10)}},
                      {"F11", {Line(TSK_F11)}},
                      {"F12", {Line(TSK_F12)}},
                      {"M-a", {Line('a', 0, 0, 1)}},
                      {"M-x", {Line('x', 0, 0, 1)}},
                      {"M-BSpace", {Line(TSK_BACKSPACE, 0, 0, 1)}},
                      {"M-Enter", {Line(TSK_ENTER, 0, 0, 1)}},
                      {"C-a", {Line('a', 0, 1)}},
                      {"C-Up", {Line(TSK_UP, 0, 1)}},
                      {"S-Left", {Line(TSK_LEFT, 1)}},
                      {"M-Right", {Line(TSK_RIGHT, 0, 0, 1)}},
                      {"S-F1", {Line(TSK_F1, 1)}},
                      {"C-F5", {Line(TSK_F5, 0, 1)}},
                      {"KP5", {Line(TSK_KEYPAD5)}},
                      {"KP0", {Line(TSK_INSERT)}},
                      {"KPEnter", {Line(TSK_ENTER)}},
                  });
}

TEST_F(TerminalInput, TextModeTypesTextAndKeepsTheEditingKeys) {
    std::unique_ptr<TmuxPane> pane = Probe("text");
    Expect(*pane, {
                      {"A", {Line('A')}},
                      {"!", {Line('!')}},
                      {"é", {Line(0xE9 + TSK_TEXT_BASE)}, true},
                      {"☺", {Line(0x263A + TSK_TEXT_BASE)}, true},
                      {"BSpace", {Line(TSK_BACKSPACE)}},
                      {"Enter", {Line(TSK_ENTER)}},
                      // Keys that type nothing are dropped, as the SDL screen drops them.
                      {"Up", {}},
                      {"Escape", {Line(TSK_ESCAPE)}},
                  });
}

TEST_F(TerminalInput, ClicksAndTheWheelArriveWithThePointersCell) {
    std::unique_ptr<TmuxPane> pane = Probe("translated");
    Expect(*pane, {
                      // The pointer moves to another cell first (0), then the button.
                      {"mouse 0 10 5", {Line(0), Line(TSK_MOUSE_LEFT)}},
                      {"mouse 0 10 5", {Line(TSK_MOUSE_LEFT)}},
                      {"mouse 2 10 5", {Line(TSK_MOUSE_RIGHT)}},
                      {"mouse 1 10 5", {Line(TSK_MOUSE_MIDDLE)}},
                      {"mouse 64 11 5", {Line(0), Line(TSK_WHEEL_UP)}},
                      {"mouse 65 11 5", {Line(TSK_WHEEL_DOWN)}},
                  });
}

// A fatal error gives the terminal back first, so its message stays where the program ran. A
// shell that waits after it keeps the pane (tmux clears a pane whose program ended).
TEST_F(TerminalInput, AFatalErrorLeavesItsMessageInTheRestoredTerminal) {
    const std::string probe = OST_BUILD_DIR "/tools/terminal_key_probe";
    TmuxPane pane({"sh", "-c", "\"$0\" \"$1\" fatal; echo \"ended $?\"; sleep 30", probe, record_},
                  80, 25, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(pane.WaitFor([&] {
        return ost_test::ReadFile(record_).find("ready") != std::string::npos;
    })) << pane.JoinedText();
    EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
    pane.SendKeys({"q"});
    EXPECT_TRUE(pane.WaitForText("Stopped by key 113\n\nended 255")) << pane.JoinedText();
    EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.Format("#{mouse_any_flag}"), "0");
}

// Without a UTF-8 locale the screen is drawn in ASCII: the shade as '#', line ends as '+'.
TEST_F(TerminalInput, AnotherLocaleDrawsAsciiStandIns) {
    std::unique_ptr<TmuxPane> pane = Probe("translated", "C");
    const std::vector<std::string> lines = pane->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], " Key probe");
    EXPECT_EQ(lines[1], std::string(80, '#'));
}

// A terminal that speaks the kitty keyboard protocol, played by the test over a pseudo-terminal
// (tmux does not speak it): it answers the program's question, and then reports keys as that
// protocol does.
class KittyTerminal {
  public:
    KittyTerminal(const std::string& record, const char* mode) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            return;
        }
        const std::string slave = ptsname(master_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            const int fd = open(slave.c_str(), O_RDWR);
            winsize size{};
            size.ws_col = 80;
            size.ws_row = 25;
            ioctl(fd, TIOCSWINSZ, &size);
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            const char* probe = OST_BUILD_DIR "/tools/terminal_key_probe";
            execl(probe, probe, record.c_str(), mode, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~KittyTerminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    KittyTerminal(const KittyTerminal&) = delete;
    KittyTerminal& operator=(const KittyTerminal&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads what the program wrote for up to ms, answering its questions as kitty does.
    void Read(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd input{master_, POLLIN, 0};
            if (poll(&input, 1, 20) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                return;
            }
            output_.append(buffer, static_cast<std::size_t>(n));
            if (!answered_ && output_.find("\033[c") != std::string::npos) {
                answered_ = true;
                Send("\033[?0u\033[?62;22c");
            }
        }
    }
    void Send(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
    }
    void Hangup() { kill(pid_, SIGHUP); }
    const std::string& output() const { return output_; }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
    bool answered_ = false;
};

TEST_F(TerminalInput, AKittyTerminalReportsLoneModifiersAndGetsItsModeBack) {
    KittyTerminal terminal(record_, "physical");
    ASSERT_TRUE(terminal.started());
    for (int i = 0; i < 100 && ost_test::ReadFile(record_).find("ready") == std::string::npos;
         ++i) {
        terminal.Read(50);
    }
    ASSERT_NE(ost_test::ReadFile(record_).find("ready"), std::string::npos);
    terminal.Read(100);
    // Disambiguated keys, event types and every key as a report, asked for while keys are
    // captured.
    EXPECT_NE(terminal.output().find("\033[>11u"), std::string::npos);
    // Shift pressed and let go alone, then Shift+A, Ctrl alone and Escape.
    terminal.Send("\033[57441u\033[57441;2:3u");
    terminal.Read(150);
    terminal.Send("\033[97;2u");
    terminal.Read(150);
    terminal.Send("\033[57442;5u\033[27u");
    terminal.Read(300);
    EXPECT_EQ(Read(record_), (std::vector<std::string>{Line(TSK_SHIFT), Line('a', 1),
                                                       Line(TSK_CTRL, 0, 1), Line(TSK_ESCAPE)}));
    terminal.Hangup();
    terminal.Read(300);
    const std::size_t asked = terminal.output().find("\033[>11u");
    EXPECT_NE(terminal.output().find("\033[<u", asked), std::string::npos)
        << "the terminal's keyboard mode was not given back";
}

} // namespace
