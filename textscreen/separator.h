// Horizontal rules across a window, with an optional caption in bright green.
#pragma once

struct TsWidget;

// Caption null for a plain rule.
TsWidget* TS_CreateSeparator(const char* caption);
int TS_IsSeparator(const TsWidget* widget);
