// The state machine of the detached aliens: once an alien has left its
// layer path (or was made off the path: the special alien, an egg's
// hatchling, a boss's escort, the great boss) UpdateAlien runs it every
// frame: it glides to its target, hovers there, dives along a kamikaze
// path, comes back, and bosses hand over to their own behaviour.
#pragma once

#include <cstdint>

struct Alien;

// The value of an alien's state field. The numbers are stored in level
// files and carried over with the records, so they never change.
enum AlienState : int32_t {
    MoveToTarget = 0,     // glide from the anchor to the target in 100 frames
    Hover = 1,            // circle of radius 6 about the anchor; the dive delay counts down
    Dive = 2,             // the kamikaze path relative to the dive origin, 2 points a frame
    Boss = 3,             // the boss behaviour (Bosses.h)
    FollowLayerPath = 4,  // moved by the layer update; UpdateAlien has no step for it
};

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

// Sends an alien back to the glide from where it stands: timer 0, state
// MoveToTarget, anchor = its position, a new dive delay drawn. Its target
// stays.
void BackToGlide(Alien* alien);

// As BackToGlide with a new target. The caller draws the target values
// first (x, then y); the dive delay is drawn after them.
void BackToGlideWithTarget(Alien* alien, float targetX, float targetY);

// One frame of the flash of a charging laser: a flickering glow from the
// weapons picture at (x + 2, y), its size capped at 1.5.
void DrawLaserFlash(float x, float y, float size);

// Turns the heading toward 180 (down) by one degree, never past 180.
void TurnTowardDown(Alien* alien);
// value moved toward goal by step, never past it.
float StepToward(float value, float goal, float step);

// Whether a capture is in progress: a capturer's beam pulls the ship, or the
// freed ship flies back.
bool CaptureInProgress();
