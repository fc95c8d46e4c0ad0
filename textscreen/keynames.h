// The key code of each physical key, and the names keys are shown with: pure tables, so that
// the screen back end only asks the platform for a key's own name.
#pragma once

#include <cstddef>

// The key code of one of SDL's scan codes (the USB keyboard usage numbers); 0 for none.
int TS_KeyFromScancode(int scancode);
// The first scan code whose key code is key, or -1.
int TS_ScancodeOfKey(int key);
// The key's name in upper case, at most size - 1 bytes: the platform's name of the key (null for
// none) when it is short and every character has a glyph, else the toolkit's own, else "??"
// and the code.
void TS_FormatKeyName(int key, const char* platform_name, char* buffer, std::size_t size);
