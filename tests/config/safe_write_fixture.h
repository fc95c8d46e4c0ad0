// Saving the settings files: two bound settings, a known old file, and what a save left behind.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace ost_test {

inline constexpr char kOldText[] = "snd_channels                  3\n";

inline bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The names in a directory other than the ones given.
inline std::string StrayFiles(const std::filesystem::path& dir,
                              std::initializer_list<const char*> expected) {
    std::string stray;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        bool known = false;
        for (const char* e : expected) {
            known = known || name == e;
        }
        if (!known) {
            stray += name + " ";
        }
    }
    return stray;
}

class SafeWriteTest : public ConfigTest {
  protected:
    static std::string WrittenMacro() { return "chatmacro0                    \"hello\"\n"; }
    void SetUp() override {
        ConfigTest::SetUp();
        CFG_BindVariable("snd_channels", &channels_);
        CFG_BindVariable("chatmacro0", &macro_);
    }

    int channels_ = 8;
    std::string macro_ = "hello";
};

} // namespace ost_test
