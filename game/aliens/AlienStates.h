// The state machine of the detached aliens: once an alien has left its
// layer path (or was made off the path: the special alien, an egg's
// hatchling, a boss's escort, the great boss) UpdateAlien runs it every
// frame: it glides to its target, hovers there, dives along a kamikaze
// path, comes back, and bosses hand over to their own behaviour. The states
// themselves (AlienState) are values of the record, in game/level/Alien.h.
#pragma once

#include "game/level/Alien.h"

// Kept for the whole run, at its program-start values.
struct AlienStatesRunState {
    int damageSmokeCounter = 0;
};
extern AlienStatesRunState AlienStatesState;

// Frames counted toward the next smoke puffs of a damaged boss of type 8, 9
// or 22; all of them share it. Never reset during play.
inline int& DamageSmokeCounter = AlienStatesState.damageSmokeCounter;

// One frame of a detached alien: its state step, then its fire, the
// capturer's capture step and its drawing by type. The caller has already
// advanced the animation frame. Nothing for a null alien.
void UpdateAlien(Alien* alien);

// One frame of the flash of a charging laser: a flickering glow from the
// weapons picture at (x + 2, y), its size capped at 1.5.
void DrawLaserFlash(float x, float y, float size);

