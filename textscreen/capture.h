// Key and mouse-button fields: each names the key or button held by the caller's int, and
// Enter or a left click opens a prompt that stores the next key or button pressed there.
// After a capture the field raises "set", unless Shift was held when the capture started.
// Backspace and Delete clear the field without a signal.
#pragma once

struct TsWidget;

// The variable holds a key code, 0 for none. The variable must outlive the widget.
TsWidget* TS_CreateKeyCapture(int* variable);
// The variable holds a mouse button number: the button's key code minus TSK_MOUSE_LEFT, so 0 is
// the left button and 3 and 4 the wheel; -1 for none. The variable must outlive the widget.
TsWidget* TS_CreateMouseCapture(int* variable);
// How every capture field looks, the controller fields too: the text in bright white on the
// highlight, padded with spaces to the width.
void TS_PaintCaptureText(TsWidget* field, const char* text, int width);

// The keys and clicks every capture field answers, the controller fields too: Enter or a left
// click begins a capture (Enter is then taken: 1); Backspace and Delete put none into the
// variable, and they and every other key go on to the window (0).
using TsCaptureBegin = void (*)(TsWidget* field);
int TS_CaptureFieldKey(TsWidget* field, int key, int* variable, int none, TsCaptureBegin begin);
void TS_CaptureFieldClick(TsWidget* field, int button, TsCaptureBegin begin);
// Whether a capture beginning now is the control's alone (others that had the key or button
// lose it): not while Shift is held, so that the player can give one to several controls.
bool TS_CaptureIsExclusive();
