/*
 * Each operation is a separate run of the tmux client, which finds the server through the socket
 * under TMUX_TMPDIR. The constructor starts that server with a detached session named "test", and
 * the later calls address this session by name. Input is sent and the screen is read without
 * waiting for the program to react, so tests poll with WaitFor or WaitForText between the two.
 */
#include "tests/support/tmux_pane.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"

namespace ost_test {

namespace {

// No status line (the pane is the whole window), the pane kept when its program ends so its
// status can be read, and a terminal type with 256 colours and a title.
constexpr char kConfig[] = "set -g status off\n"
                           "set -g remain-on-exit on\n"
                           "set -g default-terminal tmux-256color\n"
                           "set -g escape-time 0\n"
                           "set -g history-limit 0\n";

// The unsigned parameter keeps bytes from 0x80 up at two digits; the third character is the
// terminator.
std::string Hex(unsigned char byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02x", byte);
    return text;
}

} // namespace

TmuxPane::TmuxPane(const std::vector<std::string>& argv, int width, int height,
                   const std::vector<std::string>& env) {
    // Must exist before the command below, as tmux reads it when the server starts.
    dir_.Write("tmux.conf", kConfig);
    std::vector<std::string> arguments = {
        "new-session",         "-d", "-s", "test", "-x", std::to_string(width), "-y",
        std::to_string(height)};
    for (const std::string& entry : env) {
        arguments.push_back("-e");
        arguments.push_back(entry);
    }
    // Ends tmux's own options, so that dashes in the program's arguments are not taken for them.
    arguments.push_back("--");
    arguments.insert(arguments.end(), argv.begin(), argv.end());
    std::vector<std::string> command = {"tmux", "-f", dir_.File("tmux.conf")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildOptions options;
    options.search_path = true;
    // Must match the value in Tmux(), or later calls would look for a different server.
    options.env = {"TMUX_TMPDIR=" + dir_.path().string(), "TMUX"};
    options.timeout_seconds = 20;
    const ChildResult result = RunChild(command, options);
    started_ = result.status == 0;
    if (!started_) {
        std::fprintf(stderr, "tmux did not start: %s\n", result.err.c_str());
    }
}

TmuxPane::~TmuxPane() {
    // Runs before the members are destroyed, so the directory with the socket still exists.
    // Killing the server also closes a pane whose program has not ended.
    if (started_) {
        Tmux({"kill-server"});
    }
}

std::string TmuxPane::Tmux(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"tmux"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildOptions options;
    options.search_path = true;
    options.env = {"TMUX_TMPDIR=" + dir_.path().string(), "TMUX"};
    options.timeout_seconds = 20;
    // Only standard output is passed on; a command that failed or timed out is not reported, and
    // usually shows as empty text.
    return RunChild(command, options).out;
}

std::vector<std::string> TmuxPane::Lines() {
    std::istringstream text(Tmux({"capture-pane", "-p", "-t", "test"}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

std::string TmuxPane::JoinedText() {
    std::string joined;
    for (const std::string& line : Lines()) {
        joined += line + "\n";
    }
    return joined;
}

std::string TmuxPane::ColouredText() {
    return Tmux({"capture-pane", "-p", "-e", "-t", "test"});
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        Tmux({"send-keys", "-t", "test", key});
    }
}

void TmuxPane::SendBytes(const std::string& bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", "test", "-H"};
    for (const char byte : bytes) {
        // The -H option takes each byte as a hexadecimal argument: an escape byte is "1b".
        arguments.push_back(Hex(static_cast<unsigned char>(byte)));
    }
    Tmux(arguments);
}

void TmuxPane::SendText(const std::string& text) {
    // With -l the text is not looked up as key names, so "Enter" types five letters.
    Tmux({"send-keys", "-t", "test", "-l", text});
}

void TmuxPane::SendMouse(int button, int column, int row) {
    auto report = [&](int code) {
        // Each number is sent as one character offset by 32, and cells count from 1 in the report,
        // hence 33 for a cell counted from 0. Button 0 at column 4, row 2 gives the codes 32, 37
        // and 35. One byte holds columns and rows up to 222.
        return std::string("\033[M") + static_cast<char>(32 + code) +
               static_cast<char>(33 + column) + static_cast<char>(33 + row);
    };
    // A button goes up again (3 is the release); the wheel has none.
    SendBytes(button < 64 ? report(button) + report(3) : report(button));
}

void TmuxPane::Resize(int width, int height) {
    Tmux(
        {"resize-window", "-t", "test", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::string TmuxPane::Format(const std::string& format) {
    std::string value = Tmux({"display-message", "-p", "-t", "test", format});
    // tmux ends the printed value with a line feed, which would spoil comparisons such as the one
    // in Dead().
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

void TmuxPane::Cursor(int* column, int* row) {
    std::istringstream text(Format("#{cursor_x} #{cursor_y}"));
    *column = -1;
    *row = -1;
    // An empty answer fails before a number is read and leaves both at -1.
    text >> *column >> *row;
}

std::string TmuxPane::Title() {
    return Format("#{pane_title}");
}

bool TmuxPane::Dead() {
    // The pane can still be asked because remain-on-exit keeps it. No answer from tmux counts as
    // not dead.
    return Format("#{pane_dead}") == "1";
}

bool TmuxPane::WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the clock, so it gets at least one try even with 0 seconds,
    // and another after the last sleep. A slow condition can run past the deadline, since it is
    // not interrupted.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool TmuxPane::WaitForText(const std::string& text, int seconds) {
    // Rows are joined by line feeds without their trailing blanks, so text that wraps onto the
    // next row, or ends in blanks at a row's end, is not found.
    return WaitFor([&] { return JoinedText().find(text) != std::string::npos; }, seconds);
}

} // namespace ost_test
