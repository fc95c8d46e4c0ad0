// Spin controls: "← value →" editing the caller's number within bounds. The arrow keys or a
// click on an arrow change it by one step (1, or 0.1 for floats); Enter opens typing of a new
// value, stored by Enter or by losing the focus. Values are kept between the bounds whenever
// the control changes them; spin controls raise no signals.
#pragma once

struct TsWidget;

// The variable must outlive the widget.
TsWidget* TS_CreateIntSpin(int* variable, int minimum, int maximum);
TsWidget* TS_CreateFloatSpin(float* variable, float minimum, float maximum);
