// A program run in a real terminal: a pane of its own tmux server (a private TMUX_TMPDIR, no
// status line, the pane kept when the program ends), typed into and read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace ost_test {

class TmuxPane {
  public:
    // Starts argv in a width x height pane; env entries are "NAME=value" for the program.
    TmuxPane(const std::vector<std::string>& argv, int width, int height,
             const std::vector<std::string>& env = {});
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // False when tmux is missing or would not start.
    bool started() const { return started_; }

    // The pane's rows as text, trailing blanks removed.
    std::vector<std::string> Lines();
    // capture-pane -p -e: the rows with their colours as escape sequences.
    std::string ColouredText();
    // tmux key names ("Enter", "BTab", "F5", "M-a", ...), each sent as one key.
    void SendKeys(const std::vector<std::string>& keys);
    // Bytes written to the program as the terminal would send them.
    void SendBytes(const std::string& bytes);
    // Text typed as it is (UTF-8).
    void SendText(const std::string& text);
    // X10 mouse reports at the pane's cell: button 0-2 pressed and released, or 64 wheel up,
    // 65 wheel down.
    void SendMouse(int button, int column, int row);
    void Resize(int width, int height);
    // The cursor's cell in the pane.
    void Cursor(int* column, int* row);
    std::string Title();
    // Whether the program ended.
    bool Dead();
    // True once the condition holds, polled for at most seconds.
    bool WaitFor(const std::function<bool()>& condition, int seconds = 10);
    bool WaitForText(const std::string& text, int seconds = 10);
    // A tmux format of the pane ("#{cursor_x}", "#{alternate_on}", ...).
    std::string Format(const std::string& format);
    std::string JoinedText();

  private:
    std::string Tmux(const std::vector<std::string>& arguments);

    TempDir dir_;
    bool started_ = false;
};

} // namespace ost_test
