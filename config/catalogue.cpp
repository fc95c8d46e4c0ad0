/*
 * Holds the settings of two configuration files and ties them to program variables on request. The
 * static_asserts check the entry tables while compiling, and MakeCatalogue turns those tables into
 * writable arrays whose settings start unbound. Lookups by name go through a sorted index of
 * pointers into these arrays; binding then stores the variable's address in the entry found, where
 * CFG_GetStringValue picks it up. That function and CFG_SetFromText need a binding first, and
 * CFG_UnbindAll takes the bindings away again.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "common/i_system.h"
#include "config/catalogue.h"
#include "config/config.h"
#include "config/store.h"

namespace {

using cfg_catalogue::CatalogueEntry;
using cfg_catalogue::kExtendedEntries;
using cfg_catalogue::kVanillaEntries;

static_assert(std::size(kVanillaEntries) == 77);
static_assert(std::size(kExtendedEntries) == 195);

// substr stops at the end of the text, so a name shorter than the prefix simply compares unequal.
constexpr bool StartsWith(const char* text, std::string_view prefix) {
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

template <std::size_t N>
constexpr int CountKind(const CatalogueEntry (&entries)[N], ConfigVarKind kind) {
    int count = 0;
    for (const CatalogueEntry& entry : entries) {
        count += entry.kind == kind ? 1 : 0;
    }
    return count;
}

// Every key_ name is a key setting and every key setting a key_ name; values start in column 31,
// which the writer pads to, so every name must leave room for its blank.
template <std::size_t N>
constexpr bool KindsAndLengthsHold(const CatalogueEntry (&entries)[N]) {
    for (const CatalogueEntry& entry : entries) {
        if (StartsWith(entry.name, "key_") != (entry.kind == CVK_KEY)) {
            return false;
        }
        if (std::string_view(entry.name).size() >= 29) {
            return false;
        }
    }
    return true;
}

// Compares every pair across both tables, 272 names in all. A name in both would leave the
// extended setting out of FindExisting's reach, as that stops at the vanilla one.
constexpr bool NamesAreUnique() {
    std::array<std::string_view, std::size(kVanillaEntries) + std::size(kExtendedEntries)> all{};
    std::size_t n = 0;
    for (const CatalogueEntry& entry : kVanillaEntries) {
        all[n++] = entry.name;
    }
    for (const CatalogueEntry& entry : kExtendedEntries) {
        all[n++] = entry.name;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i] == all[j]) {
                return false;
            }
        }
    }
    return true;
}

static_assert(CountKind(kVanillaEntries, CVK_STRING) == 13);
static_assert(CountKind(kVanillaEntries, CVK_FLOAT) == 0);
static_assert(CountKind(kVanillaEntries, CVK_HEX) == 0);
static_assert(CountKind(kExtendedEntries, CVK_STRING) == 13);
static_assert(CountKind(kExtendedEntries, CVK_FLOAT) == 10);
static_assert(CountKind(kExtendedEntries, CVK_HEX) == 1);
static_assert(KindsAndLengthsHold(kVanillaEntries) && KindsAndLengthsHold(kExtendedEntries));
static_assert(NamesAreUnique());

template <std::size_t N>
constexpr std::array<ConfigVariable, N> MakeCatalogue(const CatalogueEntry (&entries)[N]) {
    std::array<ConfigVariable, N> catalogue{};
    for (std::size_t i = 0; i < N; ++i) {
        catalogue[i] = ConfigVariable{entries[i].name, nullptr, entries[i].kind, 0, 0, 0};
    }
    return catalogue;
}

// constinit fills the arrays before any code runs, so static initialisers elsewhere can't find
// them empty.
constinit std::array<ConfigVariable, std::size(kVanillaEntries)> g_vanilla =
    MakeCatalogue(kVanillaEntries);
constinit std::array<ConfigVariable, std::size(kExtendedEntries)> g_extended =
    MakeCatalogue(kExtendedEntries);

// An unknown name ends in I_Error, so callers use the result without a null test.
ConfigVariable* FindExisting(const char* name) {
    for (ConfigFileId file : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
        if (ConfigVariable* variable = CFG_FindInFile(file, name)) {
            return variable;
        }
    }
    I_Error("Unknown configuration variable: '%s'", name);
}

// The kind is checked before anything is stored, because CFG_GetStringValue later trusts it when
// casting the location. Only the address is kept, so the variable must outlive the binding;
// binding a name again replaces it.
template <typename T>
ConfigVariable* Bind(const char* name, T* location, bool kind_fits(ConfigVarKind)) {
    ConfigVariable* variable = FindExisting(name);
    if (!kind_fits(variable->kind)) {
        I_Error("CFG_BindVariable: wrong type of variable for '%s'", name);
    }
    variable->location = location;
    variable->bound = 1;
    return variable;
}

} // namespace

std::span<ConfigVariable> CFG_Catalogue(ConfigFileId file) {
    if (file == ConfigFileId::VANILLA) {
        return g_vanilla;
    }
    return g_extended;
}

ConfigVariable* CFG_FindInFile(ConfigFileId file, std::string_view name) {
    // Every line of a file is looked up; a sorted index keeps that from scanning the catalogue.
    static const auto indexes = [] {
        // The enum value is the position here, so the two ids must be 0 and 1.
        std::array<std::vector<ConfigVariable*>, 2> sorted;
        for (ConfigFileId id : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
            std::vector<ConfigVariable*>& index = sorted[static_cast<std::size_t>(id)];
            for (ConfigVariable& variable : CFG_Catalogue(id)) {
                // Pointers rather than copies, so bindings made after the index was built are seen
                // through it.
                index.push_back(&variable);
            }
            std::sort(index.begin(), index.end(),
                      [](const ConfigVariable* a, const ConfigVariable* b) {
                          return std::string_view(a->name) < std::string_view(b->name);
                      });
        }
        return sorted;
    }();
    const std::vector<ConfigVariable*>& index = indexes[static_cast<std::size_t>(file)];
    auto found = std::lower_bound(index.begin(), index.end(), name,
                                  [](const ConfigVariable* entry, std::string_view wanted) {
                                      return std::string_view(entry->name) < wanted;
                                  });
    // lower_bound gives the first name not less than the wanted one, which need not be equal: "b"
    // among "a" and "c" lands on "c". Past the last name it gives end(), which must be ruled out
    // before the dereference.
    if (found == index.end() || name != (*found)->name) {
        return nullptr;
    }
    return *found;
}

ConfigVariable* CFG_FindVariable(const char* name) {
    return FindExisting(name);
}

ConfigVariable* CFG_BindVariable(const char* name, int* location) {
    return Bind(name, location, [](ConfigVarKind kind) {
        return kind == CVK_INT || kind == CVK_HEX || kind == CVK_KEY;
    });
}

ConfigVariable* CFG_BindVariable(const char* name, float* location) {
    return Bind(name, location, [](ConfigVarKind kind) { return kind == CVK_FLOAT; });
}

ConfigVariable* CFG_BindVariable(const char* name, std::string* location) {
    return Bind(name, location, [](ConfigVarKind kind) { return kind == CVK_STRING; });
}

// Null means unbound or not a string setting; an unknown name is still fatal. The kind test makes
// the cast valid, as only the std::string overload can bind a CVK_STRING setting.
const std::string* CFG_GetStringValue(const char* name) {
    const ConfigVariable* variable = FindExisting(name);
    if (!variable->bound || variable->kind != CVK_STRING) {
        return nullptr;
    }
    return static_cast<const std::string*>(variable->location);
}

bool CFG_SetFromText(const char* name, const char* text) {
    ConfigVariable* variable = FindExisting(name);
    // Without a binding there is no variable to write to, so the text is not parsed.
    if (!variable->bound) {
        return false;
    }
    CFG_ParseValue(*variable, text);
    return true;
}

// Names and kinds stay, so the sorted index remains in order and the settings can be bound again.
void CFG_UnbindAll() {
    for (ConfigFileId file : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
        for (ConfigVariable& variable : CFG_Catalogue(file)) {
            variable.location = nullptr;
            variable.file_number = 0;
            variable.loaded_key = 0;
            variable.bound = 0;
        }
    }
}
