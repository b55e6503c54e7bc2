// The start of a level: LoadLevel reads level n's entry of the level list
// of the chosen way and scene set (the level file, the fire odds, the
// divers, the background, the scroll mode, the music and the title), and
// StartLevel loads the level file into CurrentLevel and sets up its aliens.
#pragma once

// Loads level n of the current way and scene set; false when the list has
// no level n (the game is then finished) or the game was already finished.
// A list with no level 1 finishes nothing: it shows a message box naming
// the list and sets LevelListEmpty.
bool LoadLevel(int n);
// LevelNumber + 1, then LoadLevel(LevelNumber).
void NextLevel();

// Loads a level file (an absolute path) into CurrentLevel and sets up its
// aliens; false after the message boxes of a failed read or of a level
// without layers.
bool StartLevel(const char* path);
