// The level lists (data\levels\scene%d\<way>\levels.ini) and the level
// progression of a game.
#pragma once

#include <cstdint>

#include "engine/system/IniFile.h"
#include "game/level/LevelFile.h"

extern QorIniFile LevelList;      // the level list last loaded
extern int LevelNumber;           // the current level
extern uint8_t GameFinished;      // 1 once the list has no entry for the level asked for
// True after LoadLevel found no level 1 in the list: the game ends at once,
// back to the title, without the bonus or the ending.
extern bool LevelListEmpty;
extern int LevelFireOdds;         // "D" after its adjustments
extern int MaxDivers;             // "K" after its clamp
extern int LevelBackground;       // "B" (a BackgroundKind)
extern int LevelScrollMode;       // "S" (a ScrollMode)
extern char LevelTitle[256];      // "Level %d - <name>"
// The aliens carried over from the previous level; only its 32 alien
// records are used.
extern LevelLayer ExtraAliens;

// Loads level n of the current way and scene set; false when the list has
// no level n (the game is then finished) or the game was already finished.
// A list with no level 1 finishes nothing: it shows a message box naming
// the list and sets LevelListEmpty.
bool LoadLevel(int n);
// LevelNumber + 1, then LoadLevel(LevelNumber).
void NextLevel();
// Copies the active aliens (type above 1) of CurrentLevel into free records
// of ExtraAliens: alien 0 of every layer first, then alien 1, and so on.
void CarryOverAliens();
// Empties ExtraAliens.
void ClearExtraAliens();
// Frees the point list of every layer of CurrentLevel; with clear also
// zeroes each layer's first field and its 32 aliens.
void FreeLayerPaths(bool clear);
