#include "setup/su_entry.h"

#include <cstdio>
#include <cstring>

#include "common/build_config.h"

int SU_Entry(int count, char** arguments) {
    for (int i = 1; i < count; ++i) {
        if (std::strcmp(arguments[i], "-version") == 0 ||
            std::strcmp(arguments[i], "--version") == 0) {
            std::printf("%s\n", OST_VERSION_BANNER);
            return 0;
        }
    }
    SU_RunSetup();
    return 0;
}

void SU_RunSetup() {}
