// The ship's weapons: the spawners of the four shot pools with their limits,
// the fire patterns of every weapon kind and level, the per-frame moves and
// drawing of the shots, and the reset of the pools and arms.

#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

// Creates, moves and draws the shots of the ship in four fixed pools, without allocating during
// play. FireWeapon turns weapon kind, level and twin state into calls to the spawners, which fill
// free records through SpawnInto and may refuse when a limit is reached. UpdateShipShots then
// moves every pool before drawing. Two results carry over between frames: MoveMainShots recounts
// liveShotCounter, which most spawners test, and DrawLaserShots decides when a beam lets go of the
// ship, which MoveLaserShots obeys in the next frame.
WeaponsRunState WeaponsState;

namespace {

RunStateRegistration weaponsStateReset([] { WeaponsState = WeaponsRunState{}; });

// What a spawner writes into its record besides the position and motion.
struct ShotKind {
    float sourceX1, sourceY1, sourceX2, sourceY2;
    float width, height;
    float strength;
    float damage;
};

constexpr ShotKind kSmallShot = {5, 33, 11, 43, 6, 10, 1, 1};
constexpr ShotKind kMediumShot = {23, 31, 31, 50, 8, 18, 2, 2};
constexpr ShotKind kPiercingShot = {88, 7, 119, 77, 31, 70, 100, 0.5f};
constexpr ShotKind kFireball = {60, 156, 76, 187, 16, 31, 1, 15};
constexpr ShotKind kLaserBolt = {189, 17, 196, 76, 7, 59, 100, 0.25f};
// Width 10 and height 171 equal the size of the source rectangle. DrawLaserShots needs that match,
// because it takes screen pixels straight off the source's bottom edge.
constexpr ShotKind kLaserBeam = {166, 4, 176, 175, 10, 171, 100, 0.32f};

// Fills the first free record of a pool; null when every record is in use.
ShipShot* SpawnInto(ShipShot* pool, int count, const ShotKind& kind, float x, float y, float dx, float dy) {
    for (int i = 0; i < count; i++) {
        ShipShot& shot = pool[i];
        if (shot.active == 1) continue;
        shot.x = x;
        shot.y = y;
        shot.dx = dx;
        shot.dy = dy;
        shot.sourceX1 = kind.sourceX1;
        shot.sourceY1 = kind.sourceY1;
        shot.sourceX2 = kind.sourceX2;
        shot.sourceY2 = kind.sourceY2;
        shot.width = kind.width;
        shot.height = kind.height;
        shot.strength = kind.strength;
        shot.damage = kind.damage;
        // Records are reused, so the fields that only beams and fireballs need are cleared here.
        // Their spawners must therefore set them after this call, not before.
        shot.attached = 0;
        shot.terminalSpeed = 0;
        shot.active = 1;
        return &shot;
    }
    return nullptr;
}

bool OffScreen(const ShipShot& shot) {
    // At the top a shot lives until its whole height has left the screen, but at the left it goes
    // as soon as its left edge passes 0.
    return shot.x < 0 || shot.x >= kScreenWidth || shot.y < -shot.height || shot.y >= kScreenHeight;
}

void DrawPool(QorGraphic* picture, const ShipShot* pool, int count) {
    for (int i = 0; i < count; i++) {
        const ShipShot& shot = pool[i];
        if (shot.active != 1) continue;
        picture->BlitAlpha(shot.sourceX1, shot.sourceY1, shot.sourceX2, shot.sourceY2, TruncToPixel(shot.x),
                           TruncToPixel(shot.y), false, false);
    }
}

// The main-pool shots with their limit and sound: the sound plays whenever
// the limit lets the shot through, even when the pool is full.
void SpawnMainShot(Ship& ship, const ShotKind& kind, SoundSlot sound, float x, float y, float dx, float dy) {
    // After MoveMainShots the counter is one more than the number of live main shots. With
    // maxShots 4 and none alive it starts at 1, lets four shots through and refuses the next at 5.
    // The multiplier of 2 doubles this while the twin flies.
    if (ship.liveShotCounter > ship.maxShots * ship.fireMultiplier) return;
    PlaySlot(sound);
    if (SpawnInto(ship.mainPool, kMainShots, kind, x, y, dx, dy) != nullptr) ship.liveShotCounter++;
}

}  // namespace

void Ship::SpawnSmallShot(float sx, float sy, float dx, float dy) {
    SpawnMainShot(*this, kSmallShot, ShotSound, sx, sy, dx, dy);
}

void Ship::SpawnMediumShot(float sx, float sy, float dx, float dy) {
    SpawnMainShot(*this, kMediumShot, ShotSound, sx, sy, dx, dy);
}

void Ship::SpawnPiercingShot(float sx, float sy, float dx, float dy) {
    SpawnMainShot(*this, kPiercingShot, Tir2Sound, sx, sy, dx, dy);
}

void Ship::SpawnFireball(float sx, float sy, float dx, float dy) {
    if (liveShotCounter > maxShots * fireMultiplier) return;
    ShipShot* shot = SpawnInto(fireballPool, kFireballShots, kFireball, sx, sy, dx, dy);
    // Fireballs start downward and are pulled up by MoveFireballs, 0.2 a frame. From 1.5 the speed
    // turns negative in the eighth frame and reaches -8.5 after about 50. The exact comparison
    // works because callers pass the literals 1.5 and 2.0, which a float holds exactly.
    if (shot != nullptr) shot->terminalSpeed = dy == 2.0f ? -7.0f : -8.5f;
}

void Ship::SpawnLaserBolt(float sx, float sy, float dx, float dy) {
    if (liveShotCounter > maxShots * fireMultiplier) return;
    SpawnInto(boltPool, kBoltShots, kLaserBolt, sx, sy, dx, dy);
}

void Ship::SpawnLaserBeam(float sx, float sy, float dx, float dy) {
    int attached = 0;
    for (const ShipShot& beam : beamPool) {
        if (beam.active == 1 && beam.attached == 1) attached++;
    }
    // Two beams hanging from the ship block new ones, so the next pair has to wait until
    // DrawLaserShots has released these.
    if (attached >= 2) return;
    ShipShot* shot = SpawnInto(beamPool, kBeamShots, kLaserBeam, sx, sy, dx, dy);
    if (shot != nullptr) {
        shot->attached = 1;
        shot->terminalSpeed = -6.0f;
    }
}

int Ship::CountFreeBeamSlots() {
    int free = 0;
    for (const ShipShot& beam : beamPool) {
        if (beam.active != 1) free++;
    }
    return free;
}

void Ship::FireWeapon() {
    // While the special weapon is on, weaponKind may already name another weapon, since
    // UpdateEnergy keeps the flag over a wider range of energy than the kind. This test must come
    // before the switch.
    if (specialWeaponOn) return;
    const float t = kTwinOffset;
    switch (weaponKind) {
        case WeaponSmallShot:
        case WeaponMediumShot: {
            auto spawn = [this](float ox, float oy, float dx) {
                if (weaponKind == WeaponSmallShot)
                    SpawnSmallShot(x + ox, y + oy, dx, -6);
                else
                    SpawnMediumShot(x + ox, y + oy, dx, -6);
            };
            // The centre pair goes first, so when the shot limit cuts a volley short it is the
            // later, outer shots that are lost. Level 2 asks for six shots, or twelve with the
            // twin.
            spawn(13, 5, 0);
            spawn(27, 5, 0);
            if (twin) {
                spawn(13 + t, 5, 0);
                spawn(27 + t, 5, 0);
            }
            if (weaponLevel == 1 || weaponLevel == 2) {
                spawn(2, 26, -1);
                spawn(38, 26, 1);
                if (weaponLevel == 2) {
                    spawn(2, 26, -2);
                    spawn(38, 26, 2);
                }
                if (twin) {
                    spawn(2 + t, 26, -1);
                    spawn(38 + t, 26, 1);
                    if (weaponLevel == 2) {
                        spawn(2 + t, 26, -2);
                        spawn(38 + t, 26, 2);
                    }
                }
            }
            break;
        }
        case WeaponFireball:
            // The three fireball slots sound in turn; the first fire of the
            // program uses the second.
            if (liveShotCounter <= maxShots) {
                WeaponsState.fireballSoundCounter = (WeaponsState.fireballSoundCounter + 1) % 3;
                PlaySlotUnlessPlaying(
                    static_cast<SoundSlot>(FireballSound1 + WeaponsState.fireballSoundCounter));
            }
            SpawnFireball(x + 15, y - 5, 0, 1.5f);
            if (twin) SpawnFireball(x + 15 + t, y - 5, 0, 1.5f);
            // The side fireballs start lower and with the downward speed 2.0, which SpawnFireball
            // also takes as the sign for the slower final speed of -7.
            if (weaponLevel == 2) {
                SpawnFireball(x + 0, y + 20, 0, 2.0f);
                SpawnFireball(x + 30, y + 20, 0, 2.0f);
                if (twin) {
                    SpawnFireball(x + 0 + t, y + 20, 0, 2.0f);
                    SpawnFireball(x + 30 + t, y + 20, 0, 2.0f);
                }
            }
            break;
        case WeaponPiercingShot:
            SpawnPiercingShot(x + 10, y - 5, 0, -8);
            if (twin) SpawnPiercingShot(x + 10 + t, y - 5, 0, -8);
            break;
        case WeaponLaser:
            PlaySlotUnlessPlaying(LaserSound);
            if (twin) {
                // With the twin no beams: fast bolts from the twin side and
                // slower ones from the ship, in turn.
                if (WeaponsState.twinLaserToggle == 0) {
                    // The offsets 52 and 65 are the ship's own 11 and 24 moved 41 pixels to the
                    // twin. The toggle lives in WeaponsState, so the turn carries over from one
                    // press of fire to the next.
                    WeaponsState.twinLaserToggle = 1;
                    SpawnLaserBolt(x + 52, y - 5, 0, -6);
                    SpawnLaserBolt(x + 65, y - 5, 0, -6);
                } else {
                    WeaponsState.twinLaserToggle = 0;
                    SpawnLaserBolt(x + 11, y - 5, 0, -4);
                    SpawnLaserBolt(x + 24, y - 5, 0, -4);
                }
            } else if (CountFreeBeamSlots() >= 2) {
                SpawnLaserBeam(x + 11, y - 5, 0, -6);
                SpawnLaserBeam(x + 24, y - 5, 0, -6);
            }
            if (weaponLevel == 2) {
                SpawnLaserBolt(x + 5, y + 0, 0, -5);
                SpawnLaserBolt(x + 33, y + 0, 0, -5);
                if (twin) {
                    SpawnLaserBolt(x + 5 + t, y + 0, 0, -5);
                    SpawnLaserBolt(x + 33 + t, y + 0, 0, -5);
                }
            }
            break;
        default:
            // The special weapon fires by itself.
            break;
    }
}

void Ship::UpdateShipShots() {
    // Moving comes before drawing so that attached beams are drawn at the ship's present x.
    MoveMainShots();
    MoveFireballs();
    MoveLaserShots();
    DrawMainShots();
    DrawFireballs();
    DrawLaserShots();
}

void Ship::MoveMainShots() {
    // Counting afresh each frame also takes in shots that were switched off elsewhere, so no other
    // code has to lower the counter. Starting at 1 makes the limit test with its strict comparison
    // allow exactly maxShots.
    liveShotCounter = 1;
    for (ShipShot& shot : mainPool) {
        if (shot.active != 1) continue;
        shot.x += shot.dx;
        shot.y += shot.dy;
        if (OffScreen(shot))
            shot.active = 0;
        else
            liveShotCounter++;
    }
}

void Ship::MoveFireballs() {
    for (ShipShot& shot : fireballPool) {
        if (shot.active != 1) continue;
        shot.x += shot.dx;
        if (shot.dy != shot.terminalSpeed) {
            shot.dy -= 0.2f;
            if (shot.dy <= shot.terminalSpeed) shot.dy = shot.terminalSpeed;
        }
        shot.y += shot.dy;
        if (OffScreen(shot)) shot.active = 0;
    }
}

void Ship::MoveLaserShots() {
    for (ShipShot& shot : boltPool) {
        if (shot.active != 1) continue;
        shot.y += shot.dy;
        shot.x += shot.dx;
        if (OffScreen(shot)) shot.active = 0;
    }
    // Attached beams hang side by side from the ship, 13 pixels apart.
    float offset = 11;
    // Offsets go to attached beams in pool order: the first hangs at x + 11 and the second at x +
    // 24, where FireWeapon also spawned them. This overwrites the sideways step made just before,
    // so dx matters only for released beams.
    for (ShipShot& shot : beamPool) {
        if (shot.active != 1) continue;
        shot.y += shot.dy;
        shot.x += shot.dx;
        if (shot.attached) {
            shot.x = x + offset;
            offset += 13;
        }
        if (OffScreen(shot)) shot.active = 0;
    }
}

void Ship::DrawMainShots() { DrawPool(weaponsPicture, mainPool, kMainShots); }

void Ship::DrawFireballs() { DrawPool(weaponsPicture, fireballPool, kFireballShots); }

void Ship::DrawLaserShots() {
    for (ShipShot& beam : beamPool) {
        if (beam.active != 1) continue;
        float shipLine = y + 10;
        // A beam spawns at y - 5 and is 171 high, so it reaches y + 166 and rises 6 a frame. After
        // one move its end lies 150 below the ship line, and only source rows 4 to 25 are drawn.
        // With the ship at rest it clears the line on the 26th move.
        if (shipLine < beam.y + beam.height) {
            // The beam still reaches down to the ship: cut it there. A ship
            // that jumped above the beam's top leaves nothing to draw.
            float bottom = beam.sourceY2 - ((beam.y + beam.height) - shipLine);
            if (bottom > beam.sourceY1)
                weaponsPicture->BlitAlpha(beam.sourceX1, beam.sourceY1, beam.sourceX2, bottom,
                                          TruncToPixel(beam.x), TruncToPixel(beam.y), false, false);
            // The beam keeps the last speed stored here when it is released, and so drifts on
            // sideways as the ship was moving.
            beam.dx = speedX;
        } else {
            // From here on the beam flies freely, and it no longer counts toward the two that
            // SpawnLaserBeam allows.
            beam.attached = 0;
            weaponsPicture->BlitAlpha(beam.sourceX1, beam.sourceY1, beam.sourceX2, beam.sourceY2,
                                      TruncToPixel(beam.x), TruncToPixel(beam.y), false, false);
        }
    }
    DrawPool(weaponsPicture, boltPool, kBoltShots);
}

void Ship::ResetWeapons() {
    // Clearing the active mark is enough, as SpawnInto rewrites every field that the moves and
    // drawing use.
    for (ShipShot& shot : mainPool) shot.active = 0;
    for (ShipShot& shot : fireballPool) shot.active = 0;
    for (ShipShot& shot : beamPool) shot.active = 0;
    for (ShipShot& shot : boltPool) shot.active = 0;
    for (SpecialWeaponArm& arm : arms) {
        arm.shown = 1;
        // An arm must not keep a target from before the reset, as that object may be gone.
        arm.target = nullptr;
        arm.wanderPhase = 0;
        arm.extension = 0;
        int speedDraw = rand();
        // The draw gives a speed from 0.002 to 0.151; a remainder of 98, for instance, gives 0.1.
        // Dividing by 1000.0 rather than 1000 avoids integer division, which would make every
        // speed 0.
        arm.wanderSpeed = (speedDraw % 150 + 2) / 1000.0;
        int centreX = rand();
        // The wander point falls within 5 to 624 across and, below, 5 to 454 down.
        arm.wanderX = centreX % 620 + 5;
        int centreY = rand();
        arm.wanderY = centreY % 450 + 5;
    }
}
