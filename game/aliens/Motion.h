// The small motion steps the alien code shares: the state machine, the
// bosses and the capture call them; they call nothing of the alien code.
#pragma once

struct Alien;

// value moved toward goal by step, never past it.
float StepToward(float value, float goal, float step);

// Turns the heading toward 180 (down) by one degree, never past 180.
void TurnTowardDown(Alien* alien);

// Sends an alien back to the glide from where it stands: timer 0, state
// MoveToTarget, anchor = its position, a new dive delay drawn. Its target
// stays.
void BackToGlide(Alien* alien);

// As BackToGlide with a new target. The caller draws the target values
// first (x, then y); the dive delay is drawn after them.
void BackToGlideWithTarget(Alien* alien, float targetX, float targetY);
