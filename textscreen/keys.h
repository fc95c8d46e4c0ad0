// The toolkit reads every input as a key code of the program's shared vocabulary.
#pragma once

#include "common/keycodes.h"
