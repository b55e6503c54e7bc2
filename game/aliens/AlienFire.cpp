/*
 * Decides whether one alien attacks in this frame and hands the shots to Effects and their sounds
 * to the sound bank. AlienFire switches on the type: simple attacks are spawned in place, longer
 * ones sit in the helpers above it. The chance usually comes from FireOdds divided by a per-type
 * number, so a smaller quotient means more frequent fire. UpdateAlien calls it after the state
 * step, so it sees the position and state of the current frame.
 */
#include "game/aliens/AlienFire.h"

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/aliens/Capture.h"
#include "game/aliens/Layer.h"
#include "game/aliens/Scene.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

namespace {

// One shot from (x + 6, y + 6) toward the ship, only when the ship is more
// than 80 pixels below the alien.
void AimedShot(Alien* alien, EnemyShotKind kind, SoundSlot sound) {
    // Horizontal and vertical speed keep the ratio of the two distances, so the shot heads for the
    // ship's present place: 100 to the right and 200 below gives speeds 1 and 2. The test for more
    // than 80 also keeps d from being zero or negative in the division.
    float d = PlayerShip->y - alien->y;
    if (!(d > 80)) return;
    PlaySlot(sound);
    Effects->SpawnEnemyShot(alien->x + 6, alien->y + 6, 2 * (PlayerShip->x - alien->x) / d, 2, kind);
}

// The draw rand() % divisor == hit, made only when the condition holds.
bool Roll(int divisor, int hit) {
    // The divisor must not be 0, and hit must be below it or the draw can never match.
    int roll = rand();
    return roll % divisor == hit;
}

// A hovering alien fires a missile and a large shot together from one of two guns, picked by a
// second draw; in other states it sends one spinner toward the ship.
void TwoGuns(Alien* alien, int divisor) {
    if (!Roll(divisor, 1)) return;
    if (alien->state == Hover) {
        PlaySlot(MissileSound);
        int gun = rand();
        if (gun % 2 != 0) {
            Effects->SpawnEnemyShot(alien->x + 5, alien->y + 36, 0, 2.9f, EnemyShotMissile);
            Effects->SpawnLargeShot(alien->x - 20, alien->y + 5, 0, 10);
        } else {
            Effects->SpawnEnemyShot(alien->x + 40, alien->y + 36, 0, 2.9f, EnemyShotMissile);
            Effects->SpawnLargeShot(alien->x + 15, alien->y + 5, 0, 10);
        }
    } else {
        PlaySlot(FireWolfSound);
        float dx = (PlayerShip->x - alien->x) / 150;
        float dy = (PlayerShip->y - alien->y) / 150;
        // Keeps the spinner moving down when the ship is close or above: 150 pixels below gives 1,
        // which is raised to 1.8.
        if (dy < 1.8f) dy = 1.8f;
        Effects->SpawnEnemyShot(alien->x + 15, alien->y + 30, dx, dy, EnemyShotSpinner);
    }
}

// Type 10 diving: its sight line along its heading; aimed at the ship it
// starts one sea creature per dive (its charge is cleared by the glide).
void Sight(Alien* alien) {
    float degrees = FacingShipAngle(alien);
    bool aimed = std::fabs(degrees - alien->heading) <= 6;
    if (aimed) {
        // The glide leaves the charge at 0, so the first aimed frame starts the creature; the 0.1
        // added below blocks another in the same dive.
        if (alien->charge <= 0) {
            PlaySlot(FireSnakeSound);
            Effects->SpawnSegmentedCreature();
        }
        alien->charge += 0.1f;
    }
    QorGraphic* picture = AlienPicture(1);
    if (picture == nullptr) return;
    // Half a turn is added so that heading 180 points down the screen: the line then runs from y +
    // 50 to y + 830.
    double h = alien->heading / 57.2957764 + 3.141592;
    float x1 = static_cast<float>(alien->x + 28 + 20 * std::sin(h));
    float y1 = static_cast<float>(alien->y + 30 + 20 * std::cos(h));
    float x2 = static_cast<float>(alien->x + 28 + 800 * std::sin(h));
    float y2 = static_cast<float>(alien->y + 30 + 800 * std::cos(h));
    if (aimed)
        picture->DrawLine(x1, y1, x2, y2, 0.2f, 1.0f, 0.2f, 0.15f);
    else
        picture->DrawLine(x1, y1, x2, y2, 0.7f, 1.0f, 0.7f, 0.15f);
}

// Type 18 wakes up as the blinking alert alien 19 and starts the red alert.
void WakeAlertAlien(Alien* alien) {
    PlayerShip->tintSpeed = kRedAlertTintSpeed;
    PlaySlot(TeleportSound);
    Effects->SpawnDebris(alien->x - 15, alien->y - 15, 18);
    alien->type = 19;
    alien->firstFrame = alien->lastFrame = alien->frame = 26;
    alien->frameDelay = 500;
    alien->charge = 0.15f;
    alien->pulse = 0.002f;
}

}  // namespace

void AlienFire(Alien* alien) {
    if (alien == nullptr) return;
    if (CaptureInProgress()) return;
    int spreadRoll = rand();
    // Runs from -50 / 22 to 49 / 22, about -2.27 to 2.23.
    float spread = static_cast<float>(spreadRoll % 100 - 50) / 22;
    const int odds = FireOdds;
    switch (alien->type) {
    case 3:
    case 17:
        if (alien->y <= 450 && Roll(odds / 4, 1)) AimedShot(alien, EnemyShotAimed, FlyShotSound);
        break;
    case 23:
        if (alien->y <= 400 && Roll(odds / 2, 1)) AimedShot(alien, EnemyShotStar, BirthSound);
        break;
    case 24:
        if (alien->y <= 400 && Roll(odds / 5, 1)) AimedShot(alien, EnemyShotAimed, FlyShotSound);
        break;
    case 4:
    case 14:
    case 15:
    case 11:
    case 13:
        if (Roll(odds, 10)) {
            float dy = (alien->type == 11 || alien->type == 13) ? 2.5f : 2.0f;
            Effects->SpawnEnemyShot(alien->x + 6, alien->y + 6, spread, dy, EnemyShotPellet);
            PlaySlot(LaserGunTinySound);
        }
        break;
    case 6:
        if (Roll(odds / 6, 1)) {
            PlaySlotUnlessPlaying(EyeGloupSound);
            Effects->SpawnEnemyShot(alien->x + 10, alien->y + 30, 0, 0, EnemyShotSpore);
        }
        break;
    case 7:
        // The sound doubles as a limit: while it plays, this type neither draws nor lays another
        // egg. The 1 in 20 does not depend on FireOdds.
        if (!IsSlotPlaying(OeufSound) && Roll(20, 1)) {
            PlaySlot(OeufSound);
            Effects->SpawnEnemyShot(alien->x + 20, alien->y + 40, spread / 2, 0.5f, EnemyShotEgg);
        }
        break;
    case 16: {
        int roll = rand();
        // Remainders 5 to 9 match, so odds of 100 give five chances in a hundred.
        if ((roll % odds) / 5 == 1 && alien->state != Boss) {
            PlaySlot(LaserGunTinySound);
            Effects->SpawnEnemyShot(alien->x + 30, alien->y + 30, 0, 2.2f, EnemyShotAimed);
            Effects->SpawnEnemyShot(alien->x + 30, alien->y + 30, -1, 1.8f, EnemyShotAimed);
            Effects->SpawnEnemyShot(alien->x + 30, alien->y + 30, 1, 1.8f, EnemyShotAimed);
        }
        break;
    }
    case 20:
        if (alien->y <= 410) {
            if (Roll(odds / 9, 1)) {
                PlaySlotUnlessPlaying(LaserGunTinySound);
                Effects->SpawnEnemyShot(alien->x + 20, alien->y + 40, spread / 2, -4.0f, EnemyShotFaller);
            }
            if (Roll(odds / 4, 5) && !IsSlotPlaying(OeufSound)) {
                PlaySlot(OeufSound);
                Effects->SpawnEnemyShot(alien->x + 20, alien->y + 40, spread / 2, 0.5f, EnemyShotEgg);
            }
        }
        break;
    case 12: TwoGuns(alien, odds / 4); break;
    case 21: TwoGuns(alien, odds / 6); break;
    case 10:
        // A dive starts at position 2 and gains 2 a frame, so the sight line appears from position
        // 12 on.
        if (alien->state == Dive && alien->pathPosition > 10) {
            Sight(alien);
        } else if (Roll(odds / 10, 1)) {
            Effects->SpawnEnemyShot(alien->x + alien->width / 2 - 5, alien->y + alien->height / 2 - 5, 0, 3.0f,
                                    EnemyShotBall);
            PlaySlot(LaserGunTinySound);
        }
        break;
    case 18: {
        int roll = rand();
        // Remainders 20 and 21 match, so odds of 20 or less never wake it.
        if ((roll % odds) / 2 == 10 && alien->detached != 0) WakeAlertAlien(alien);
        break;
    }
    default:
        break;  // 9, 5, 8, 19, 22 and the rest do not fire here
    }
}
