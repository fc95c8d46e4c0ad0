// The platform layer's policy, the same on every system, over the primitives each system's half
// provides (common/platform_system.h).
#include "common/platform.h"

#include <algorithm>
#include <cstdint>

#include "common/platform_system.h"

namespace {

ShellOpenHook g_shell_open_hook;
const MidiOutputHooks* g_midi_hooks;
// Only directories this process made may be emptied and removed.
std::vector<std::string> g_private_dirs;

// The system's capabilities record of a MIDI device holds no longer name.
constexpr std::size_t kMidiNameLimit = 31;
// Names a replacement tries before it gives up.
constexpr int kSiblingAttempts = 100;
constexpr std::string_view kSiblingSuffix = ".tmp";

// Where the file name of path begins (after its last separator).
std::size_t NameStart(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (plsys::IsDirSeparator(path[i - 1])) {
            return i;
        }
    }
    return 0;
}

// The hidden name a replacement of target is written under is "." + name + ".<pid>.<n>.tmp",
// beside it; this is everything up to the pid.
std::string SiblingPrefix(const std::string& target) {
    const std::size_t name = NameStart(target);
    return target.substr(0, name) + "." + target.substr(name) + ".";
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool SameName(std::string_view a, std::string_view b) {
    if (!plsys::NamesIgnoreCase()) {
        return a == b;
    }
    return EqualIgnoringCase(a, b);
}

// The process id in the name of a replacement's file ("<prefix><pid>.<n>.tmp"), or nothing
// when the name is not one.
std::optional<std::uint32_t> SiblingPid(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() + kSiblingSuffix.size() ||
        !SameName(name.substr(0, prefix.size()), prefix) ||
        !SameName(name.substr(name.size() - kSiblingSuffix.size()), kSiblingSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    std::uint64_t pid = 0;
    std::size_t digits = 0;
    for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits) {
        pid = pid * 10 + static_cast<std::uint64_t>(name[digits] - '0');
        if (pid > UINT32_MAX) {
            return std::nullopt;
        }
    }
    if (digits == 0 || pid == 0 || name[digits] != '.') {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(pid);
}

// Removes what replacements of target killed half-way left behind: files of that name whose
// writing process is gone (or is this one, which has no replacement under way).
void RemoveLeftovers(const std::string& target) {
    const std::string dir = target.substr(0, NameStart(target));
    const std::string prefix = SiblingPrefix(target).substr(dir.size());
    const std::uint32_t self = plsys::ProcessId();
    for (const std::string& name : plsys::DirectoryNames(dir)) {
        const std::optional<std::uint32_t> pid = SiblingPid(name, prefix);
        if (pid && (*pid == self || plsys::ProcessGone(*pid))) {
            plsys::RemovePlainFile(dir + name);
        }
    }
}

enum class Replaced { DONE, FAILED, IN_PLACE };

// The new file beside the old one, put in its place once complete.
Replaced ReplaceBeside(const std::string& target, const plsys::OldFile& old, std::string_view bytes,
                       PlFileStatus& status) {
    static unsigned counter;
    const std::string prefix = SiblingPrefix(target) + std::to_string(plsys::ProcessId()) + ".";
    std::string temp;
    plsys::FileHandle file = 0;
    plsys::Created created = plsys::Created::EXISTS;
    for (int attempt = 0; attempt < kSiblingAttempts && created == plsys::Created::EXISTS;
         ++attempt) {
        temp = prefix + std::to_string(counter++) + std::string(kSiblingSuffix);
        created = plsys::CreateExclusive(temp, old, file, status);
    }
    if (created == plsys::Created::REFUSED) {
        return Replaced::IN_PLACE;
    }
    if (created != plsys::Created::CREATED) {
        return Replaced::FAILED;
    }
    if (!plsys::KeepOwner(file, old)) {
        plsys::CloseFile(file);
        PL_DeleteFile(temp.c_str());
        return Replaced::IN_PLACE;
    }
    status = plsys::FinishFile(file, old, bytes);
    if (status.ok) {
        status = plsys::RenameOver(temp, target);
    }
    if (!status.ok) {
        PL_DeleteFile(temp.c_str());
        return Replaced::FAILED;
    }
    plsys::SyncDirectoryOf(target);
    return Replaced::DONE;
}

} // namespace

std::string PL_OwnExecutableDirectory() {
    const std::string own = PL_OwnExecutablePath();
    return own.substr(0, NameStart(own));
}

int PL_ShellOpen(const char* target) {
    return g_shell_open_hook != nullptr ? g_shell_open_hook(target) : plsys::ShellOpen(target);
}

void PL_SetShellOpenHook(ShellOpenHook hook) {
    g_shell_open_hook = hook;
}

int PL_MidiOutputCount() {
    return g_midi_hooks != nullptr ? g_midi_hooks->count() : plsys::MidiOutputCount();
}

std::optional<std::string> PL_MidiOutputName(int device) {
    std::optional<std::string> name =
        g_midi_hooks != nullptr ? g_midi_hooks->name(device) : plsys::MidiOutputName(device);
    if (name && name->size() > kMidiNameLimit) {
        name->resize(kMidiNameLimit);
    }
    return name;
}

void PL_SetMidiOutputHooks(const MidiOutputHooks* hooks) {
    g_midi_hooks = hooks;
}

std::optional<std::string> PL_MakePrivateTempDir() {
    std::optional<std::string> dir = plsys::MakeTempDir();
    if (dir) {
        g_private_dirs.push_back(*dir);
    }
    return dir;
}

void PL_RemoveDir(const std::string& path) {
    const auto known = std::find(g_private_dirs.begin(), g_private_dirs.end(), path);
    if (known == g_private_dirs.end()) {
        return;
    }
    g_private_dirs.erase(known);
    plsys::RemoveDirAndFiles(path);
}

PlFileStatus PL_ReplaceFile(const char* path, std::string_view bytes) {
    std::string target;
    PlFileStatus status = plsys::ResolveTarget(path, target);
    plsys::OldFile old;
    if (status.ok) {
        status = plsys::InspectFile(target, old);
    }
    if (!status.ok) {
        return status;
    }
    if (old.exists && !old.regular) {
        return {false, false, old.directory ? plsys::kIsDirectory : plsys::kNotRegular};
    }
    if (old.exists) {
        if (status = plsys::CheckWritable(target, old); !status.ok) {
            return status;
        }
    }
    RemoveLeftovers(target);
    // Other hard links stay one file with this one only when it is written in place.
    if (!old.exists || old.links <= 1) {
        switch (ReplaceBeside(target, old, bytes, status)) {
        case Replaced::DONE:
            return {};
        case Replaced::FAILED:
            return status;
        case Replaced::IN_PLACE:
            break;
        }
    }
    return plsys::WriteInPlace(target, bytes);
}

std::vector<std::string> PL_SteamRoots() {
    std::vector<std::string> roots;
    std::vector<std::string> seen;
    for (std::string& place : plsys::SteamRootPlaces()) {
        std::optional<std::string> real = PL_RealDirectory(place.c_str());
        if (real && std::find(seen.begin(), seen.end(), *real) == seen.end()) {
            seen.push_back(std::move(*real));
            roots.push_back(std::move(place));
        }
    }
    return roots;
}

std::vector<std::string> PL_HeroicInstalledLists() {
    std::vector<std::string> lists = plsys::HeroicListPlaces();
    std::erase_if(lists, [](const std::string& list) { return !PL_IsRegularFile(list.c_str()); });
    return lists;
}

namespace {

std::string JoinPart(const std::string& dir, std::string_view part) {
    const bool separated = dir.empty() || plsys::IsDirSeparator(dir.back());
    return dir + (separated ? "" : OST_DIR_SEPARATOR_S) + std::string(part);
}

} // namespace

std::string PL_JoinIgnoringCase(const std::string& base, std::string_view relative) {
    std::string path = base;
    bool matching = !plsys::NamesIgnoreCase();
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        relative =
            slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        std::string exact = JoinPart(path, part);
        if (matching && PL_PathKind(exact.c_str()) == PL_PATH_NONE) {
            // The first match in byte order, so the choice does not follow the order the file
            // system lists names in.
            std::optional<std::string> found;
            for (std::string& name : plsys::DirectoryNames(path)) {
                if (EqualIgnoringCase(name, part) && (!found || name < *found)) {
                    found = std::move(name);
                }
            }
            if (found) {
                exact = JoinPart(path, *found);
            } else {
                // Nothing further down can exist either.
                matching = false;
            }
        }
        path = std::move(exact);
    }
    return path;
}
