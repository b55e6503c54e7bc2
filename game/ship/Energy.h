// Energy, game over and best score: the table that turns the energy bar into
// the weapon in force, and the run-long counters of the alarm and the death
// sequence. UpdateEnergy, RunGameOver, IsFirePressed and UpdateBestScore are
// members of Ship (game/ship/Ship.h).
#pragma once

#include <cstdint>

#include "game/ship/Ship.h"

struct WeaponRow {
    float threshold;  // on the bar's scale (energy x 8)
    uint8_t kind;     // WeaponKind
    uint8_t level;
    int32_t maxShots;
};

// Row i applies to a bar from its threshold to the next row's threshold,
// both included; the first matching row wins. Rows 30..49 are zero and never
// match.
constexpr int kWeaponRows = 50;
extern const WeaponRow WeaponByEnergy[kWeaponRows];

// The row that applies to a bar value, or -1 when none does.
int FindWeaponRow(float bar);

// The best-score cell of a scene set (1..2), way (1..3) and difficulty
// (1..3), or null outside those ranges.
int32_t* BestScoreCell(int set, int way, int difficulty);

// Kept for the whole run.
struct EnergyRunState {
    int alarmCounter = 0;
    int deathCounter = 0;
};
extern EnergyRunState EnergyState;
