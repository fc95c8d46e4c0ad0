// Product texts and the addresses this build points its users at; nothing else hard-codes them.
#pragma once

inline constexpr const char OST_VERSION_BANNER[] = "Ostrelind Doom 3.1.0";
inline constexpr const char OST_DESKTOP_TITLE[] = "Ostrelind Doom Setup ver 3.1.0";
// The window's class, whatever the program's file is called: the desktop entry's StartupWMClass,
// by which a dock ties the running window to the entry.
inline constexpr const char OST_WINDOW_CLASS[] = "ostrelind-setup";

// Help pages are this address followed by the page path ("setup", "setup-display", ...).
inline constexpr const char OST_HELP_SITE[] = "https://ostrelind-doom.org/wiki/";

// The page about digital music packs, quoted in the music-pack directory's README.
inline constexpr const char OST_MUSIC_PACK_DOC[] =
    "https://ostrelind-doom.org/wiki/Digital_music_packs";

// The master server that lists Internet games.
inline constexpr const char OST_MASTER_SERVER[] = "master.ostrelind-doom.org";
