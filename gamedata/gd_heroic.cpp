#include "gamedata/gd_heroic.h"

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "common/m_misc.h"
#include "common/platform.h"

namespace {

using Json = nlohmann::json;

// Walks the list as it is read, keeping only the two fields of each entry of "installed":
// { "installed": [ { "appName": "1435848814", "install_path": "/games/DOOM II", ... }, ... ] }
// No tree of the whole text is built, so a deep or huge file costs no more than its size.
class InstalledReader : public nlohmann::json_sax<Json> {
  public:
    std::vector<GdHeroicInstall> entries;

    bool null() override { return Value(nullptr); }
    bool boolean(bool) override { return Value(nullptr); }
    bool number_integer(number_integer_t) override { return Value(nullptr); }
    bool number_unsigned(number_unsigned_t number) override {
        // A game number written as a JSON number is still the game's; a path never is one.
        const std::string text = std::to_string(number);
        return Value(key_ == "appName" ? &text : nullptr);
    }
    bool number_float(number_float_t, const string_t&) override { return Value(nullptr); }
    bool string(string_t& text) override { return Value(&text); }
    bool binary(binary_t&) override { return Value(nullptr); }

    bool start_object(std::size_t) override {
        Open();
        if (InEntry()) {
            entry_ = GdHeroicInstall{};
        }
        return true;
    }
    bool end_object() override {
        if (InEntry() && !entry_.game_number.empty() && !entry_.install_path.empty()) {
            entries.push_back(std::move(entry_));
        }
        return Close();
    }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && key_ == "installed") {
            list_open_ = true;
        }
        Open();
        return true;
    }
    bool end_array() override {
        if (depth_ == 2) {
            list_open_ = false;
        }
        return Close();
    }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // The root object is depth 1, the "installed" array 2, an entry 3.
    bool InEntry() const { return list_open_ && depth_ == 3; }

    void Open() {
        ++depth_;
        key_.clear();
    }
    bool Close() {
        --depth_;
        key_.clear();
        return true;
    }

    bool Value(const std::string* text) {
        if (InEntry() && text != nullptr) {
            if (key_ == "appName") {
                entry_.game_number = *text;
            } else if (key_ == "install_path") {
                entry_.install_path = *text;
            }
        }
        key_.clear();
        return true;
    }

    std::size_t depth_ = 0;
    bool list_open_ = false;
    std::string key_;
    GdHeroicInstall entry_;
};

} // namespace

std::vector<GdHeroicInstall> GD_ParseHeroicInstalled(std::string_view text) {
    InstalledReader reader;
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
            return {};
        }
    } catch (...) {
        // Whatever the library or memory refuses is a list that gives nothing.
        return {};
    }
    return std::move(reader.entries);
}

std::vector<GdHeroicInstall> GD_HeroicInstalls() {
    std::vector<GdHeroicInstall> installs;
    for (const std::string& list : PL_HeroicInstalledLists()) {
        std::string text;
        if (!PL_ReadRegularFile(list.c_str(), text).ok) {
            continue;
        }
        for (GdHeroicInstall& install : GD_ParseHeroicInstalled(text)) {
            // Only absolute directories: a relative one would be looked for wherever the
            // program runs.
            const std::string& path = install.install_path;
            if (path.find('\0') == std::string::npos && PL_IsAbsolutePath(path.c_str())) {
                installs.push_back(std::move(install));
            }
        }
    }
    return installs;
}
