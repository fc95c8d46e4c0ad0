// The terminal back end's row of the screen table. Internal to the toolkit.
#pragma once

#include "textscreen/backend.h"

extern const TsScreenBackend ts_terminal_backend;
