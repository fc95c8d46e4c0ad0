// The second half of start-up, once the game is known.
#pragma once

// Title, settings and main menu of the chosen game; runs exactly once.
void SU_GameChosen();
// The configuration directory, every setting of the game bound with its default, the
// multiplayer defaults, both files read and the music-pack directory.
void SU_LoadGameSettings();
// Opens the screen with the program's palette, icon and title; exits -1 when it cannot. The
// screen is the terminal the program runs in with "-terminal" or TEXTSCREEN_BACKEND=terminal,
// else a window.
void SU_OpenSetupScreen();
// "Ostrelind Doom Setup ver 3.1.0" with the current game's name.
void SU_ApplyDesktopTitle();
