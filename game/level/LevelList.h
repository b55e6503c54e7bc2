// The level lists (data\levels\scene%d\<way>\levels.ini): the list last
// loaded, the values of the level progression it gives, and the aliens
// carried over from one level to the next. Reading a list's entry into a
// level start is LoadLevel (game/LevelStart.h).
#pragma once

#include <cstdint>

#include "engine/system/IniFile.h"
#include "game/level/LevelFile.h"

// The level list last loaded.
extern QorIniFile LevelList;

// The level progression's values kept for the whole run, at their
// program-start values; the game reads and writes them through the names
// below.
struct LevelListRunState {
    int levelNumber = 1;
    uint8_t gameFinished = 0;
    bool levelListEmpty = false;
    int levelFireOdds = 600;
    int maxDivers = 2;
    int levelBackground = 0;
    int levelScrollMode = 0;
    char levelTitle[256] = {};
    LevelLayer extraAliens = {};
};
extern LevelListRunState LevelListState;

inline int& LevelNumber = LevelListState.levelNumber;         // the current level
// 1 once the list has no entry for the level asked for.
inline uint8_t& GameFinished = LevelListState.gameFinished;
// True after LoadLevel found no level 1 in the list: the game ends at once,
// back to the title, without the bonus or the ending.
inline bool& LevelListEmpty = LevelListState.levelListEmpty;
inline int& LevelFireOdds = LevelListState.levelFireOdds;     // "D" after its adjustments
inline int& MaxDivers = LevelListState.maxDivers;             // "K" after its clamp
inline int& LevelBackground = LevelListState.levelBackground; // "B" (a BackgroundKind)
inline int& LevelScrollMode = LevelListState.levelScrollMode; // "S" (a ScrollMode)
inline char (&LevelTitle)[256] = LevelListState.levelTitle;  // "Level %d - <name>"
// The aliens carried over from the previous level; only its 32 alien
// records are used.
inline LevelLayer& ExtraAliens = LevelListState.extraAliens;

// Copies the active aliens (type above 1) of CurrentLevel into free records
// of ExtraAliens: alien 0 of every layer first, then alien 1, and so on.
void CarryOverAliens();
// Empties ExtraAliens.
void ClearExtraAliens();
// Frees the point list of every layer of CurrentLevel; with clear also
// zeroes each layer's first field and its 32 aliens.
void FreeLayerPaths(bool clear);
