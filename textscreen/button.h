// Push buttons: Enter or a left click raises "pressed".
#pragma once

#include "textscreen/widget.h"

TsWidget* TS_CreateButton(const char* label);
// The button with the handler already connected to "pressed".
TsWidget* TS_CreateButtonWithAction(const char* label, TsSignalHandler handler, void* user_data);
// The next layout resizes the button.
void TS_RelabelButton(TsWidget* button, const char* label);
// The handle_click of kinds pressed like a button: the left button raises "pressed".
void TS_PressOnLeftClick(TsWidget* widget, int column, int row, int button);
