// The short usage that "-help" and "--help" print.
#pragma once

#include <string>

// The usage text for the program started under the given file name.
std::string SU_UsageText(const char* program_name);
