// File selectors: "≡ " and a path field, a text input box of 1024 characters editing the
// caller's path, whose "changed" the selector raises as its own. The prompt and the list of
// extensions are kept with the widget; no chooser window is opened.
#pragma once

#include <string>

struct TsWidget;

// Extensions without dots, ended by null; this list alone marks a directory selector.
extern const char* const TS_DIRECTORY_EXTENSIONS[];

// The selector is width cells wide. The prompt and the extension list are not copied: they,
// like the variable, must outlive the widget.
TsWidget* TS_CreateFileSelector(std::string* variable, int width, const char* prompt,
                                const char* const* extensions);
const char* TS_FileSelectorPrompt(const TsWidget* selector);
const char* const* TS_FileSelectorExtensions(const TsWidget* selector);
