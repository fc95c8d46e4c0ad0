// Arbitrary bytes read as both configuration files with every setting bound, then written again.
// What was written must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "common/m_argv.h"
#include "config/config.h"

namespace {

// Puts one input through load, save, load and save, and aborts when the second save differs from
// the first. The store writes through pointers to the bound variables, so these containers own the
// values for one run. A deque keeps its elements in place while it grows at the end; a vector
// would move them and leave bound pointers dangling.
struct Variables {
    std::deque<int> numbers;
    std::deque<float> reals;
    std::deque<std::string> texts;
};

void BindEverything(Variables& variables) {
    for (ConfigFileId file : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
        for (ConfigVariable& entry : CFG_Catalogue(file)) {
            switch (entry.kind) {
            case CVK_STRING:
                CFG_BindVariable(entry.name, &variables.texts.emplace_back("default"));
                break;
            case CVK_FLOAT:
                CFG_BindVariable(entry.name, &variables.reals.emplace_back(1.5f));
                break;
            default:
                // Integer, hexadecimal and key settings all live in an int. As a key, 45 is '-',
                // which is saved as scan code 12 when no number was read for it.
                CFG_BindVariable(entry.name, &variables.numbers.emplace_back(45));
                break;
            }
        }
    }
}

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "config_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        M_SetArgs({"config_fuzz", "-nogui"});
        return true;
    }();
    (void)started;

    CFG_ResetStore();
    Variables variables;
    BindEverything(variables);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CFG_LoadText(ConfigFileId::VANILLA, bytes);
    CFG_LoadText(ConfigFileId::EXTENDED, bytes);
    // The first byte picks a setting that is also set from the rest as text.
    if (size > 0) {
        const auto extended = CFG_Catalogue(ConfigFileId::EXTENDED);
        // The remainder keeps the index inside the catalogue, whatever the byte.
        const ConfigVariable& picked = extended[data[0] % extended.size()];
        CFG_SetFromText(picked.name, std::string(bytes.substr(1)).c_str());
    }

    // Saving normalises, so the reload is compared with this text and not with the input: in the C
    // locale a float read from 2,5 is written as 2.500000.
    const std::string vanilla = CFG_SaveText(ConfigFileId::VANILLA);
    const std::string extended = CFG_SaveText(ConfigFileId::EXTENDED);
    CFG_LoadText(ConfigFileId::VANILLA, vanilla);
    CFG_LoadText(ConfigFileId::EXTENDED, extended);
    Require(CFG_SaveText(ConfigFileId::VANILLA) == vanilla, "vanilla file changed on reload");
    Require(CFG_SaveText(ConfigFileId::EXTENDED) == extended, "extended file changed on reload");
    return 0;
}
