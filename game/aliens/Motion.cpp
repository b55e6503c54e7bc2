/*
 * Moves values in clamped steps and sends aliens back to their glide.
 */
#include "game/aliens/Motion.h"

#include <cstdlib>

#include "game/level/Alien.h"

float StepToward(float value, float goal, float step) {
    if (value < goal) {
        // The clamp makes the result equal the goal exactly: 394.5 toward 395 by 1 gives 395,
        // which the docking test in ReturnTwinShip relies on.
        value += step;
        if (value > goal) value = goal;
    } else if (value > goal) {
        value -= step;
        if (value < goal) value = goal;
    }
    return value;
}

void TurnTowardDown(Alien* alien) { alien->heading = StepToward(alien->heading, 180, 1); }

void BackToGlide(Alien* alien) {
    alien->timer = 0;
    alien->state = MoveToTarget;
    alien->anchorX = alien->x;
    alien->anchorY = alien->y;
    int delay = rand();
    alien->diveDelay = delay % FireDelaySpread + 30;
}

void BackToGlideWithTarget(Alien* alien, float targetX, float targetY) {
    BackToGlide(alien);
    alien->targetX = targetX;
    alien->targetY = targetY;
}
