// The special weapon: while fire is held, five arms (ten with the twin) grow
// along Bezier curves from the ship's nose to aliens on the screen, drain
// their life and destroy them; without fire they withdraw.

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Curves.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/Particles.h"
#include "game/level/LevelFile.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

ArmsRunState ArmsState;

namespace {

RunStateRegistration armsStateReset([] { ArmsState = ArmsRunState{}; });

bool OnScreen(const Alien& alien) {
    return alien.x >= 0 && alien.x <= kScreenWidth && alien.y >= 0 && alien.y <= kScreenHeight;
}

Alien* SearchTargets(bool skipTargeted) {
    for (int layer = 0; layer < LevelLayerCount; layer++) {
        for (int index = 0; index < kAliensPerLayer; index++) {
            Alien* alien = CurrentLevel.GetAlien(layer, index);
            if (alien == nullptr) continue;
            if (alien->type > 1 && alien->active != 0 && alien->pathPosition > 0 &&
                !(skipTargeted && alien->targeted == 1) && OnScreen(*alien))
                return alien;
        }
    }
    return nullptr;
}

// A new target for an arm; only a found alien is marked as chosen.
Alien* ChooseTarget() {
    Alien* target = FindHomingTarget();
    if (target != nullptr) target->targeted = 1;
    return target;
}

// The loop volumes are floats that the sounds take truncated.
void SetLoopVolume(SoundSlot slot, float volume) { SetSlotVolume(slot, static_cast<int>(volume)); }

}  // namespace

Alien* FindHomingTarget() {
    Alien* target = SearchTargets(true);
    if (target == nullptr) target = SearchTargets(false);
    return target;
}

void Ship::UpdateSpecialWeapon() { UpdateSpecialArms(specialWeaponOn && IsFirePressed()); }

void Ship::UpdateSpecialArms(bool firing) {
    int count = kArmsPerShip * fireMultiplier;
    if (count > kArmCount) count = kArmCount;
    if (count < 0) count = 0;

    // The drain fades by 2 a frame while at most one arm is busy.
    int idle = 0;
    for (int i = 0; i < count; i++) {
        if (arms[i].target == nullptr || arms[i].extension == 0) idle++;
    }
    if (idle >= count - 1) {
        for (int step = 0; step < 2; step++) {
            ArmsState.pumpVolume -= 1;
            if (ArmsState.pumpVolume >= 0) SetLoopVolume(PumpLoop, ArmsState.pumpVolume);
            if (ArmsState.pumpVolume < -1) ArmsState.pumpVolume = -1;
        }
    }

    if (!firing) {
        ArmsState.octopusVolume -= 1;
        if (ArmsState.octopusVolume >= 0)
            SetLoopVolume(OctopusLoop, ArmsState.octopusVolume);
        else
            ArmsState.octopusVolume = -1;
        for (int i = 0; i < count; i++) {
            SpecialWeaponArm& arm = arms[i];
            arm.extension -= 0.05;
            if (arm.target != nullptr) arm.target->targeted = 0;
            if (arm.extension <= 0) {
                arm.extension = 0;
                int centreX = rand();
                int centreY = rand();
                arm.wanderX = centreX % 625 + 5;
                arm.wanderY = centreY % 455 + 5;
                arm.restX = x + 10;
                arm.restY = y + 10;
                arm.target = ChooseTarget();
            }
        }
    } else {
        ArmsState.octopusVolume += 1;
        if (ArmsState.octopusVolume < 50)
            SetLoopVolume(OctopusLoop, ArmsState.octopusVolume);
        else
            ArmsState.octopusVolume = 50;
        for (int i = 0; i < count; i++) {
            SpecialWeaponArm& arm = arms[i];
            if (arm.target != nullptr) {
                arm.extension += 0.05;
                if (arm.extension < 1.0) continue;
                arm.extension = 1.0;
                Alien* target = arm.target;
                // An alien that a shot or another arm destroyed earlier in
                // this frame is not drained or rewarded again.
                if (target->active != 1) continue;
                if (ArmsState.pumpVolume < 50) {
                    ArmsState.pumpVolume += 1;
                    SetLoopVolume(PumpLoop, ArmsState.pumpVolume);
                }
                Effects->SpawnDebris(target->x + target->width / 2, target->y + target->height / 2,
                                     DebrisDrip);
                target->life -= 0.1f;
                if (target->life <= 0) {
                    target->active = 0;
                    AlienDestroyed(target);
                }
            } else {
                arm.extension -= 0.05;
                if (arm.extension <= 0) {
                    arm.extension = 0;
                    int centreX = rand();
                    int centreY = rand();
                    arm.wanderX = centreX % 620 + 5;
                    arm.wanderY = centreY % 450 + 5;
                    arm.target = ChooseTarget();
                }
            }
        }
    }

    // Each arm is a chain of blobs along the curve from the nose (the twin's
    // nose for arms 5..9) to its end point, bent toward its wander point.
    double rootX = x + 14;
    double rootY = y + 16;
    for (int i = 0; i < count; i++) {
        SpecialWeaponArm& arm = arms[i];
        if (arm.shown != 1 || arm.extension <= 0) continue;
        arm.wanderPhase += arm.wanderSpeed;
        if (arm.wanderPhase > 6.28) arm.wanderPhase = 0;
        double wanderX = arm.wanderX + 32 * std::sin(arm.wanderPhase);
        double wanderY = arm.wanderY + 32 * std::cos(arm.wanderPhase);
        if (i >= kArmsPerShip) rootX = x + 55;

        double endX = arm.restX;
        double endY = arm.restY;
        if (arm.target != nullptr) {
            Alien* target = arm.target;
            if (OnScreen(*target)) {
                endX = target->x + (target->width - 20) / 2;
                endY = target->y + (target->height - 20) / 2;
                if (target->active != 1) arm.target = nullptr;
            } else {
                endX = arm.restX = target->x;
                endY = arm.restY = target->y;
                target->targeted = 0;
                arm.target = nullptr;
            }
        }

        for (double t = 0; t <= arm.extension; t += 0.015) {
            QorPoint point;
            CubicBezier(&point, rootX, rootY, endX, endY, rootX, rootY, wanderX, wanderY, t);
            weaponsPicture->BlitAlphaRotoZoom(21, 235, 41, 257, TruncToPixel(point.x), TruncToPixel(point.y), 0, 1,
                                              0.3f, false, false);
        }
    }
}
