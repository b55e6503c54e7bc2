/*
 * Runs one frame of each boss type. UpdateBoss picks the routine by type, and that routine moves
 * the alien, fires through Effects and, when its turn is over, sends it back to gliding. Generic
 * record fields are reused: moveMode, charge, pulse and timer hold boss 9's stage, and bossCounter
 * holds boss 22's phase or a shot counter. Shot timers live in BossesState, not in the alien, so
 * bosses alive together advance the same counters. Random numbers are drawn in separate
 * statements, which fixes their order. The EffectsManager members near the end draw the glow,
 * laser and beams and test the last two against the ship.
 */
#include "game/aliens/Bosses.h"

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/aliens/Capture.h"
#include "game/aliens/Layer.h"
#include "game/aliens/Motion.h"
#include "game/aliens/Scene.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/ship/Collisions.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

BossesRunState BossesState;

namespace {

// Registers a reset that replaces the whole struct, so a counter added to BossesRunState with an
// initial value is covered without a change here.
RunStateRegistration bossesReset([] { BossesState = BossesRunState{}; });

// A spinning gun of radius r about (cx, cy): a heading of 180 points down.
struct GunPoint {
    // The muzzle position; the sine and cosine are kept beside it so that GunShot can send the
    // shot outward along the same radius.
    float x, y;
    double sinA, cosA;
};
GunPoint Gun(const Alien* alien, float cx, float cy, float radius) {
    // The half turn makes heading 180 come out as a full circle: sin 0, cos 1, so the muzzle is at
    // (cx, cy + radius), below the centre. Heading 270 gives sin 1, cos 0, to the right; heading 0
    // gives cos -1, straight up.
    double a = alien->heading / 57.2957763671875 + 3.141592;
    GunPoint gun;
    gun.sinA = std::sin(a);
    gun.cosA = std::cos(a);
    gun.x = static_cast<float>(cx + radius * gun.sinA);
    gun.y = static_cast<float>(cy + radius * gun.cosA);
    return gun;
}

// The shot along a gun of the radius: (r sin a / 19, r cos a / 19).
void GunShot(const GunPoint& gun, float radius, EnemyShotKind kind) {
    // Speed grows with the radius: a gun of 55 fires at about 2.9 and one of 90 at about 4.7,
    // whatever the heading.
    Effects->SpawnEnemyShot(gun.x, gun.y, static_cast<float>(radius * gun.sinA / 19),
                            static_cast<float>(radius * gun.cosA / 19), kind);
}

void GlideToRandomTarget(Alien* alien, int yRange) {
    float targetX, targetY;
    RandomBossTarget(alien, yRange, &targetX, &targetY);
    BackToGlideWithTarget(alien, targetX, targetY);
}

// Boss 9's new target: x from rand() % 660, then y from rand() % 150.
void Boss9Target(float* targetX, float* targetY) {
    // Two statements rather than two arguments of one call, because C++ leaves the order of
    // argument evaluation open and the x value has to be drawn first.
    int x = rand();
    *targetX = static_cast<float>(x % 660);
    int y = rand();
    *targetY = static_cast<float>(y % 150);
}

void SpinningGunBoss(Alien* alien) {
    // From 180, a limit of 540 is one full turn and 900 is two, so a boss at life 300 or below
    // keeps firing twice as long before it glides off. At 4 a frame, one turn takes 91 frames,
    // since 540 itself is not yet over the limit.
    float limit = alien->life <= 300 ? 900.0f : 540.0f;
    if (alien->heading > limit) {
        alien->heading = 180;
        GlideToRandomTarget(alien, 250);
        return;
    }
    alien->heading += 4;
    BossShotTimer += 1;
    // The gun fires on every fourth frame on Easy and on every third otherwise.
    int every = Preferences.Difficulty == Easy ? 4 : 3;
    if (BossShotTimer < every) return;
    BossShotTimer = 0;
    GunPoint gun = Gun(alien, alien->x + 60, alien->y + 60, 55);
    PlaySlot(LaserGunTinySound);
    if (400 < alien->life && alien->life < 600) {
        // Shells thrown upward that fall back.
        int up = rand();
        // The sideways speed follows the gun, at most 55 / 30 or about 1.8, but the vertical speed
        // ignores it: -2 to -6, always upward.
        Effects->SpawnEnemyShot(gun.x, gun.y, static_cast<float>(55 * gun.sinA / 30),
                                static_cast<float>(-(up % 5 + 2)), EnemyShotFaller);
    } else {
        GunShot(gun, 55, EnemyShotSpinner);
    }
}

void SweepShot(Alien* alien) {
    Effects->SpawnEnemyShot(alien->x, alien->y, 0, 0, EnemyShotAfterImage);
}

// Life picks the stage. At 800 and up it first sweeps while moveMode is -1 (left) or 1 (right);
// above 600 it swells, lays eggs and shrinks; below 600 it charges a volley; at 400 and below it
// spins whenever charge is 0. Blocks that finish their work return, so the order of the tests
// matters.
void SweepingBoss(Alien* alien) {
    // Sweep.
    if (alien->life >= 800 && alien->moveMode != 0) {
        alien->charge = 0;
        // A boss already at 50 or less has no room for a left sweep and goes on to the swell below
        // in the same frame.
        if (alien->x > 50 && alien->moveMode == -1) {
            SweepShot(alien);
            alien->x -= 7;
            alien->bossCounter += 1;
            // One pellet for every four sweep steps, so the pellets fall 28 pixels apart.
            if (alien->bossCounter > 3) {
                alien->bossCounter = 0;
                PlaySlot(LaserGunTinySound);
                Effects->SpawnEnemyShot(alien->x + 55, alien->y + 100, 0, 5, EnemyShotPellet);
            }
            // Ends the sweep: moveMode 0 closes this block, and timer 0 makes the swell below
            // begin with growing.
            if (alien->x < 100) {
                alien->moveMode = 0;
                alien->timer = 0;
            }
            return;
        }
        if (alien->x < 622 && alien->moveMode == 1) {
            SweepShot(alien);
            alien->x += 7;
            alien->bossCounter += 1;
            if (alien->bossCounter > 3) {
                alien->bossCounter = 0;
                PlaySlot(LaserGunTinySound);
                Effects->SpawnEnemyShot(alien->x + 55, alien->y + 100, 0, 5, EnemyShotPellet);
            }
            if (alien->x > 622) {
                alien->moveMode = 0;
                alien->timer = 0;
            }
            return;
        }
    }
    // Spin.
    if (alien->life <= 400 && alien->charge == 0) {
        // Pointing down is the rest position, so 540 stands for the same direction with one full
        // turn still to unwind. At 2 a frame that takes 180 frames.
        if (alien->heading == 180) alien->heading = 540;
        if (alien->heading > 180) {
            alien->heading -= 2;
            if (alien->heading <= 180) {
                alien->charge = 0;
                alien->heading = 180;
                alien->pulse = 1.0f;
                Boss9Target(&alien->targetX, &alien->targetY);
                alien->timer = 0;
                int pick = rand();
                // An even chance between leaving for the new target and staying to charge. The
                // nonzero charge is what keeps this spin block from running next frame, so control
                // reaches the charge block instead.
                if (pick % 2 == 1)
                    alien->state = MoveToTarget;
                else
                    alien->charge = 0.015f;  // the volley starts charging
                alien->anchorX = alien->x;
                alien->anchorY = alien->y;
                alien->moveMode = 1;
                return;
            }
        }
        BossShotTimer += 1;
        // One shot every eighth frame, about 22 over a full turn of 180 frames.
        if (BossShotTimer > 7) {
            BossShotTimer = 0;
            GunPoint gun = Gun(alien, alien->x + 60, alien->y + 60, 55);
            PlaySlot(LaserGunTinySound);
            GunShot(gun, 55, EnemyShotSpinner);
        }
        return;
    }
    // Charge.
    if (alien->life < 600) {
        // Resting downward, it builds up charge until AlienVolley fires above 1.4. Starting from
        // 0.015, that takes 93 more frames; the volley's last call sets charge back to 0 and
        // heading to 540.
        if (alien->heading == 180) {
            alien->pulse -= 0.01f;
            if (alien->pulse < 1.0f) alien->pulse = 1.0f;
            alien->charge += 0.015f;
            alien->heading = 180;
            return;
        }
        // The turn after a volley: from 540 at 4 a frame, 360 is reached in 45 frames, and then it
        // glides to a new target.
        if (alien->heading > 360) {
            alien->heading -= 4;
            if (alien->heading <= 360) {
                alien->charge = 0;
                alien->heading = 0;
                alien->moveMode = 0;
                float targetX, targetY;
                Boss9Target(&targetX, &targetY);
                BackToGlideWithTarget(alien, targetX, targetY);
                return;
            }
        }
    }
    // Above 600 there is no volley, and a leftover charge would stop the swell at the return just
    // below.
    if (alien->life > 600) alien->charge = 0;
    if (alien->charge > 0) return;
    // Egg swell.
    if (alien->life > 600) {
        // timer is a flag here: 0 while the egg swells, 1 once the eggs are laid and it shrinks.
        if (alien->timer == 0) {
            alien->pulse += 0.01f;
            // The clamp matters beyond the limit itself: steps of 0.01 need not land exactly on
            // 1.5, and the egg test below compares pulse with == 1.5f.
            if (alien->pulse > 1.5f) alien->pulse = 1.5f;
        } else {
            alien->pulse -= 0.01f;
            if (alien->pulse < 1.0f) {
                alien->pulse = 1.0f;
                alien->heading = 540;
                int x = rand();
                float targetX = static_cast<float>(x % 660);
                // 336 is the middle between the sweep limits 50 and 622. The boss glides to one
                // half and then sweeps toward the other, so a target at 500 gives -1, leftward.
                alien->moveMode = targetX > 336 ? -1 : 1;
                int y = rand();
                BackToGlideWithTarget(alien, targetX, static_cast<float>(y % 150));
                return;
            }
        }
    }
    if (alien->timer == 0 && alien->pulse == 1.5f) {
        PlaySlot(OeufSound);
        for (int i = 0; i < 4; i++) {
            int rx = rand();
            int ry = rand();
            Effects->SpawnEnemyShot(alien->x + 30 + rx % 30, alien->y + 60 + ry % 30, 0, 0, EnemyShotEgg);
        }
        // Marks the eggs as laid, so they come once per swell and the next frame starts shrinking.
        alien->timer = 1.0f;
    }
}

void LaserBoss(Alien* alien) {
    if (alien->heading == 180) {
        // At 0.005 a frame the laser comes on after about 200 frames, once charge passes 1, and
        // the turn ends after about 600, above 3.
        alien->charge += 0.005f;
        RazorLaserVolume = 50;
        if (alien->charge > 3.0f) {
            alien->charge = 0;
            BackToGlide(alien);
            return;
        }
        if (alien->charge > 1.0f) {
            int spread = rand();
            // The start is jittered by 0 to 19 pixels. VerticalLaser also tests for hits, so each
            // of these frames can cost the ship energy.
            Effects->VerticalLaser(alien->x + 13, alien->y + 40 + spread % 20);
            // It rises while its laser charges up to 2, then sinks.
            if (alien->charge < 2.0f)
                alien->y -= 2.0f - alien->charge;
            else
                alien->y += alien->charge / 4;
        }
        return;
    }
    // Never past 180, so a heading with a fraction still comes to rest.
    TurnTowardDown(alien);
    // Clears the charge on the frame it comes to rest, so the firing branch above starts from 0.
    if (alien->heading == 180) alien->charge = 0;
}

void GreatBossBurst(Alien* alien) {
    BossShotTimer += 1;
    // Fires on every seventh call. Three shots come at calls 7, 14 and 21; call 28 is silent and
    // sets the timer to -10, so the next burst opens 17 calls later, at call 45.
    if (BossShotTimer <= 6) return;
    BossShotTimer = 0;
    BossBurstCount += 1;
    if (BossBurstCount < 4) {
        PlaySlot(LaserGunTinySound);
        Effects->SpawnEnemyShot(alien->x + 93, alien->y + 183, 0, 4, EnemyShotBlob);
    } else {
        BossBurstCount = 0;
        BossShotTimer = -10;  // the pause between bursts
    }
}

void FountainShot(Alien* alien) {
    PlaySlot(LaserGunTinySound);
    int dx = rand();
    int dy = rand();
    // Sideways speed runs from -3.0 to 2.9 and vertical speed from -2 to -6, so the shells leave
    // upward on both sides.
    Effects->SpawnEnemyShot(alien->x + 98, alien->y + 5, static_cast<float>(dx % 60 - 30) / 10,
                            static_cast<float>(-(dy % 5 + 2)), EnemyShotFaller);
}

// Sets the time left instead of adding to it, so a new shake replaces one still running.
void Shake(float frames) { ScreenShakeTimer = frames; }

// Arrival (patrol phase while y < 20): it cannot be worn down before it
// has come in; the red alert starts with its call.
void GreatBossArrives(Alien* alien) {
    Ship* ship = PlayerShip;
    alien->life = alien->maxLife;
    BossBounceCount = 0;
    BossShotTimer = 0;
    // The tint has to be at exactly 1 as well, so the call is not repeated once the red alert has
    // moved the tint away from it.
    if (!IsSlotPlaying(ElephantSound) && ship->backgroundTint == 1.0f) {
        PlaySlot(ElephantSound);
        ship->tintSpeed = kRedAlertTintSpeed;
    }
    alien->y += alien->speedY;
    if (ship->backgroundTint <= 0.5f) ship->tintSpeed = kAlertFastEndTintSpeed;
    if (alien->y >= 20) {
        // Exactly 20 ends the arrival, because its block asks for y < 20; from the next frame the
        // patrol runs, starting to the right.
        alien->y = 20;
        alien->speedX = 4;
        alien->speedY = 0;
        ship->tintSpeed = kAlertFastEndTintSpeed;
    }
}

// Along the top with its bursts, dropping at the walls and bouncing back up.
void GreatBossPatrols(Alien* alien) {
    if (alien->speedX < 0 && alien->x > 20) {
        // The new phase is read next frame; the rest of this step still runs. The positive speedY
        // matters: it makes the beam phase start by falling at once, while a switch on the way
        // right leaves speedY at 0 and begins with the wait and the slow rise.
        if (alien->life < 1700) {
            alien->bossCounter = GreatBossBeam;
            alien->speedY = 0.1f;
        }
        GreatBossBurst(alien);
        alien->x += alien->speedX;
        // Drawn on every step to the left but used only at the wall, where the boss drops or turns
        // round with equal chance. At the right wall it always drops.
        int pick = rand();
        if (pick % 2 == 1 && alien->x <= 20) {
            alien->speedX = 0;
            alien->x = 20;
            alien->speedY = 10;  // it drops
        } else if (pick % 2 == 0 && alien->x <= 20) {
            alien->speedX = 4;
            alien->x = 20;
        }
    }
    if (alien->speedX > 0 && alien->x < 580) {
        if (alien->life < 1700 && alien->bossCounter > GreatBossRetreat) alien->bossCounter = GreatBossBeam;
        GreatBossBurst(alien);
        alien->x += alien->speedX;
        if (alien->x >= 580) {
            // With speedX at 0 neither leg above runs, so there are no steps and no bursts until
            // the boss is back at the top.
            alien->speedX = 0;
            alien->x = 580;
            alien->speedY = 10;
        }
    }
    alien->y += alien->speedY;
    if (alien->speedY > 0) {
        alien->firstFrame = 33;
        alien->lastFrame = 34;
        alien->frameDelay = 10;
    }
    if (alien->y <= 20 && alien->speedY < 0) {
        alien->firstFrame = alien->lastFrame = alien->frame = 33;
        alien->frameCounter = 0;
        // The clamp keeps y from ending below 20 in value. In the patrol phase y < 20 would select
        // GreatBossArrives again, which refills the life to its maximum.
        alien->y = 20;
        // Heads away from the nearer wall: from x = 20 to the right, from x = 580 to the left.
        alien->speedX = alien->x < 300 ? 4.0f : -4.0f;
        alien->speedY = 0;
    }
    if (alien->y >= 400) {
        // From 20 at 10 a frame the drop reaches 400 in 38 frames, and the climb back takes as
        // many.
        alien->speedY = -10;
        PlaySlot(ElephantSound);
        Shake(80);
    }
}

// Its beams while it rises slowly, then falling with them on; at the
// bottom it leaves and glides in again from above.
void GreatBossFiresBeams(Alien* alien) {
    alien->firstFrame = 33;
    alien->lastFrame = 34;
    alien->frameDelay = 12;
    if (alien->speedY < 0) alien->y += alien->speedY;
    if (alien->speedY > 0) {
        alien->y += alien->speedY;
        alien->speedY += 0.2f;
        if (alien->speedY > 8) alien->speedY = 8;
        // Holds the timer in the window that keeps the beams on: 450 becomes 451 below, over 119
        // so they are drawn, but not over 500, which would put the falling speed back to 0.1.
        BossShotTimer = 450;
        if (alien->y >= kScreenHeight) {
            // Only the first beam phase moves on to the gunner. GreatBossLastBeam fails this test,
            // so it keeps coming back for more beams.
            if (alien->life < 1400 && alien->bossCounter > GreatBossLastBeam) {
                alien->bossCounter = GreatBossGunner;
                alien->speedX = 4;
            }
            alien->heading = 300;
            int column = rand();
            // Re-enters above the screen at a column from 210 to 589.
            alien->x = static_cast<float>(column % 380 + 210);
            alien->y = -200;
            alien->speedY = 0;
            GlideToRandomTarget(alien, 100);
            return;
        }
    }
    BossShotTimer += 1;
    // From timer 0 and speedY 0 there are 119 frames without beams. They start on frame 120 with a
    // rise of 0.2 a frame, about 76 pixels in all, until frame 501 turns the rise into a fall.
    if (BossShotTimer > 119) {
        if (alien->speedY == 0) alien->speedY = -0.2f;
        if (BossShotTimer > 500) {
            alien->speedY = 0.1f;
            BossShotTimer = 0;
        }
        Effects->DrawBossBeam(alien);
    }
}

// The turning gun, bouncing off the walls; after five bounces it fades,
// untouchable, and calls in its escort.
void GreatBossFiresGun(Alien* alien) {
    alien->heading += 4;
    if (alien->heading > 360) alien->heading = 0;
    BossGun(alien, 6);
    alien->x += alien->speedX;
    auto bounce = [alien] {
        // One more count toward the next gun shot, so a bounce brings that shot forward by one.
        BossGun(alien, 6);
        PlaySlot(ElephantSound);
        Shake(80);
        alien->speedX = -alien->speedX;
        BossBounceCount += 1;
    };
    if (alien->x <= 0 || alien->x >= 600) bounce();
    if (alien->y <= 0 || alien->y >= 400) bounce();
    // The count starts from 0 in GreatBossArrives. The table below has no block for
    // GreatBossFaded, so UpdateBoss leaves the boss alone for as long as that phase lasts.
    if (BossBounceCount >= 5) {
        alien->firstFrame = 35;
        alien->lastFrame = 36;
        alien->frameDelay = 10;
        alien->charge = 0.05f;
        alien->bossCounter = GreatBossFaded;
        PlayerShip->tintSpeed = kRedAlertTintSpeed;
        PlaySlot(ElephantEvilSound);
        Effects->SpawnDebris(alien->x + 40, alien->y + 40, 18);
        alien->speedY = 0;
        GlideToRandomTarget(alien, 100);
        SpawnBossHelper();
    }
}

// Back from its fade: toward (300, 100), turning down, throwing shells once
// it points down.
void GreatBossThrowsShells(Alien* alien) {
    // Two nested steps of 1 in place of one step of 2, so an odd distance still comes to rest on
    // the target. The test y == 100 below is exact and depends on that.
    alien->x = StepToward(StepToward(alien->x, 300, 1), 300, 1);
    alien->y = StepToward(StepToward(alien->y, 100, 1), 100, 1);
    // Three guarded steps of 1 stop a whole-numbered heading exactly at 0, where a single step of
    // 3 could pass it and miss the == 0 test.
    for (int i = 0; i < 3; i++)
        if (alien->heading > 0) alien->heading -= 1;
    if (alien->y == 100 || alien->heading == 0) {
        alien->speedY = -2;
        alien->bossCounter = GreatBossRise;
    }
    if (alien->heading == 0) {
        int roll = rand();
        if (roll % 10 == 1) FountainShot(alien);
    }
}

// Up and falling back, still throwing shells.
void GreatBossRises(Alien* alien) {
    alien->y += alien->speedY;
    if (alien->y >= 200) alien->bossCounter = GreatBossSecondGunner;
    // From -2 the climb lasts ten frames and gains about 10 pixels, then the boss falls. If it
    // started at y = 100, it passes 200 at the capped speed of 5 and takes that speed into the
    // second gunner's bouncing.
    alien->speedY += 0.21f;
    if (alien->speedY > 5) alien->speedY = 5;
    int roll = rand();
    if (roll % 6 == 1) FountainShot(alien);
}

// The gun again, bouncing off all four sides, until its life is below 500.
void GreatBossFiresSecondGun(Alien* alien) {
    if (alien->life < 500) {
        alien->bossCounter = GreatBossRetreat;
        alien->firstFrame = alien->lastFrame = 36;
        alien->frameDelay = 10;
    }
    alien->heading += 4;
    if (alien->heading > 360) alien->heading = 0;
    // Fires on every sixteenth call, against every seventh for the first gun.
    BossGun(alien, 15);
    alien->x += alien->speedX;
    alien->y += alien->speedY;
    if (alien->x <= 0 || alien->x >= 600) {
        // An interval of 1000 does not fire here, as the counter stays far below it; the call only
        // counts toward the next shot.
        if (alien->y < 200) BossGun(alien, 1000);
        PlaySlot(ElephantSound);
        Shake(80);
        alien->speedX = -alien->speedX;
    }
    if (alien->y <= 0 || alien->y >= 400) {
        if (alien->y < 200) BossGun(alien, 1000);
        PlaySlot(ElephantSound);
        Shake(80);
        alien->speedY = -alien->speedY;
    }
}

// The alert ends, and from now on the beam block repeats until it dies.
void GreatBossRetreats(Alien* alien) {
    PlayerShip->tintSpeed = kAlertEndTintSpeed;
    PlaySlot(TeleportBackSound);
    Effects->SpawnDebris(alien->x + 40, alien->y + 40, 18);
    // The beam phase reads speedY 0 as not yet rising, so the bouncing speed must not be carried
    // into it.
    alien->speedY = 0;
    GlideToRandomTarget(alien, 100);
    alien->bossCounter = GreatBossLastBeam;
}

// Whether the blocks after a block are still tested in the same frame.
enum class BlocksBelow { Skipped, Tested };

// Boss 22's blocks, tested in this order every frame. A block runs when the
// boss is in its phase at the time the block is reached, so a block whose
// blocks below are tested hands its new phase on within the same frame (the
// second gunner's retreat at 500 runs at once).
struct GreatBossBlock {
    // A test function instead of a plain phase number, because the arrival also depends on y and
    // the beam block serves two phases.
    bool (*reached)(const Alien* alien);
    void (*run)(Alien* alien);
    BlocksBelow then;
};
template <int32_t phase>
bool InPhase(const Alien* alien) {
    return alien->bossCounter == phase;
}
// The arrival has to stand before the patrol, whose test is true for it as well. A phase without
// an entry runs nothing.
const GreatBossBlock kGreatBossBlocks[] = {
    {[](const Alien* a) { return a->bossCounter == GreatBossPatrol && a->y < 20; }, GreatBossArrives,
     BlocksBelow::Skipped},
    {InPhase<GreatBossPatrol>, GreatBossPatrols, BlocksBelow::Skipped},
    {[](const Alien* a) { return a->bossCounter == GreatBossBeam || a->bossCounter == GreatBossLastBeam; },
     GreatBossFiresBeams, BlocksBelow::Skipped},
    {InPhase<GreatBossGunner>, GreatBossFiresGun, BlocksBelow::Tested},
    {InPhase<GreatBossFountain>, GreatBossThrowsShells, BlocksBelow::Skipped},
    {InPhase<GreatBossRise>, GreatBossRises, BlocksBelow::Skipped},
    {InPhase<GreatBossSecondGunner>, GreatBossFiresSecondGun, BlocksBelow::Tested},
    {InPhase<GreatBossRetreat>, GreatBossRetreats, BlocksBelow::Skipped},
};

void GreatBoss(Alien* alien) {
    for (const GreatBossBlock& block : kGreatBossBlocks) {
        if (!block.reached(alien)) continue;
        block.run(alien);
        if (block.then == BlocksBelow::Skipped) return;
    }
}

void Boss25Eggs(Alien* alien) {
    PlaySlot(ElephantSound);
    Shake(40);
    PlaySlot(OeufSound);
    for (int i = 0; i < 11; i++) {
        int rx = rand();
        int ry = rand();
        // Eleven eggs scattered over x + 70 to 119 and y + 50 to 89.
        Effects->SpawnEnemyShot(alien->x + 70 + rx % 50, alien->y + 50 + ry % 40, 0, 0, EnemyShotEgg);
    }
}

void Boss25Spinner(float x, float y) {
    PlaySlot(LaserGunTinySound);
    int dx = rand();
    int dy = rand();
    // Sideways -3 to 3, downward 2 to 4, so a spinner always moves down.
    Effects->SpawnEnemyShot(x, y, static_cast<float>(dx % 7 - 3), static_cast<float>(dy % 3 + 2), EnemyShotSpinner);
}

// Life 2500 and up: falling with its side shots; below the screen it
// glides in again from above.
void BossFalls(Alien* alien) {
    // From rest the fall reaches its top speed of 7 after about 140 frames.
    alien->speedY += 0.05f;
    if (alien->speedY > 7) alien->speedY = 7;
    if (alien->y > kScreenHeight) {
        alien->y = -300;
        alien->heading = 300;
        int column = rand();
        alien->x = static_cast<float>(column % 380 + 210);
        // The anchor is taken after the jump to the new column, so it matches the new position and
        // not the place where the boss left the screen.
        alien->anchorX = alien->x;
        alien->anchorY = -300;
        alien->speedY = 0;
        int drift = rand();
        // A sideways drift of -5 to 4, which also decides the side the flares leave from.
        alien->speedX = static_cast<float>(drift % 10 - 5);
        alien->bossCounter = 0;
        alien->timer = 0;
        alien->state = MoveToTarget;
    }
    alien->y += alien->speedY;
    alien->x += alien->speedX;
    alien->bossCounter += 1;
    if (alien->bossCounter > 12) {
        alien->bossCounter = 0;
        PlaySlot(LaserGunTinySound);
        // The flare goes out against the drift: moving left, it leaves the right side at speed 10.
        if (alien->speedX < 0)
            Effects->SpawnEnemyShot(alien->x + 142, alien->y + 70, 10, 0, EnemyShotFlare);
        else
            Effects->SpawnEnemyShot(alien->x + 5, alien->y + 70, -10, 0, EnemyShotFlare);
    }
}

// Life above 2000: bobbing along the top with large shots below it, eggs at
// the walls.
void BossBobs(Alien* alien) {
    // Between 70 and 100 no force acts, so the boss coasts through that band and is pushed back
    // from either side of it. The paired large shots come on every frame below it.
    if (alien->y > 100) {
        alien->speedY -= 0.1f;
        if (alien->speedY < -4) alien->speedY = -4;
        Effects->SpawnLargeShot(alien->x + 21, alien->y + 150, 0, 26);
        Effects->SpawnLargeShot(alien->x + 126, alien->y + 150, 0, 26);
    }
    if (alien->y < 70) {
        alien->speedY += 0.1f;
        if (alien->speedY > 4) alien->speedY = 4;
    }
    if (alien->speedX == 0) alien->speedX = 4;
    alien->y += alien->speedY;
    alien->x += alien->speedX;
    if (alien->x <= 0) {
        Boss25Eggs(alien);
        // Sets the direction outright instead of flipping the sign, so a boss still past the wall
        // next frame cannot turn back into it.
        alien->speedX = 4;
    }
    if (alien->x >= 640) {
        Boss25Eggs(alien);
        alien->speedX = -4;
    }
}

// Life above 1700: sent to the top centre, then spinning with large shots
// around it and winding down.
void BossSpins(Alien* alien) {
    float centreX = (kScreenWidth - alien->width) / 2;
    // The target doubles as the mark that the boss has been sent to the centre; once it matches,
    // the spin stages below run.
    if (alien->targetX != centreX && alien->targetY != 50) {
        alien->heading = 0;
        alien->speedX = alien->speedY = alien->spinSpeed = 0;
        BackToGlideWithTarget(alien, centreX, 50);
    } else if (alien->speedY < 20) {
        // Spin-up takes about 160 frames at 0.1 each. Then speedY, used as a counter and not as a
        // speed, runs to 20, and the wind-down at 0.05 takes about 320 frames more.
        alien->spinSpeed += 0.1f;
        if (alien->spinSpeed > 16) {
            alien->spinSpeed = 16;
            alien->speedY += 1;  // counts the frames at full spin
        }
        alien->heading += alien->spinSpeed;
        if (alien->heading > 360) alien->heading -= 360;
        const float around[5][2] = {{0, 0}, {40, -40}, {40, 40}, {-40, -40}, {-40, 40}};
        // Five large shots on every frame, one at the boss's position and four at its diagonals,
        // all along the current heading, so the spin fans them out.
        for (const auto& offset : around)
            Effects->SpawnLargeShot(alien->x + offset[0], alien->y + offset[1], alien->heading, 25);
    } else {
        if (alien->heading > 360) alien->heading -= 360;
        alien->spinSpeed -= 0.05f;
        if (alien->spinSpeed < 0) {
            alien->spinSpeed = 0;
            // Never past 180: the heading the spin left has a fraction.
            TurnTowardDown(alien);
            if (alien->heading == 180) {
                // Puts the life below the 1700 limit, which ends this phase even if the boss took
                // no hits. BossAttack tests that limit right afterwards, so BossSidesteps starts
                // in the same frame.
                alien->life = 1650;
                alien->speedX = 4;
            }
        } else {
            alien->heading += alien->spinSpeed;
        }
        if (alien->spinSpeed > 0) {
            int roll = rand();
            if (roll % 4 == 1) {
                PlaySlot(LaserGunTinySound);
                int rx = rand();
                int ry = rand();
                int dx = rand();
                int dy = rand();
                Effects->SpawnEnemyShot(alien->x + 70 + rx % 50, alien->y + 50 + ry % 40,
                                        static_cast<float>(dx % 7 - 3), static_cast<float>(dy % 3 + 2),
                                        EnemyShotSpinner);
            }
        }
    }
}

// Life 1700 and below: side to side with its shots, and from life 1000 on
// spinners too.
void BossSidesteps(Alien* alien) {
    // Damage can bring the life to 1700 in the middle of a spin, so any other heading is first
    // turned down in the else branch, with no movement or shots.
    if (alien->heading == 180) {
        alien->x += alien->speedX;
        if (alien->x <= 0) {
            PlaySlot(ElephantSound);
            Shake(40);
            alien->speedX = 4;
        }
        if (alien->x >= 640) {
            PlaySlot(ElephantSound);
            Shake(40);
            alien->speedX = -4;
        }
        alien->bossCounter += 1;
        // The two muzzles alternate: the left one at count 9, the right one at 18, where the count
        // starts again.
        if (alien->bossCounter == 9) {
            PlaySlot(LaserGunTinySound);
            Effects->SpawnEnemyShot(alien->x + 20, alien->y + 150, 0, 10, EnemyShotFlare);
        }
        if (alien->bossCounter >= 18) {
            PlaySlot(LaserGunTinySound);
            Effects->SpawnEnemyShot(alien->x + 124, alien->y + 150, 0, 10, EnemyShotFlare);
            alien->bossCounter = 0;
        }
        if (alien->life < 1000) {
            int first = rand();
            // Each side rolls on its own with a chance of 1 in 20 a frame, so both can fire
            // together.
            if (first % 20 == 1) Boss25Spinner(alien->x + 8, alien->y + 66);
            int second = rand();
            if (second % 20 == 1) Boss25Spinner(alien->x + 145, alien->y + 66);
        }
    } else {
        TurnTowardDown(alien);
        alien->speedX = 4;
    }
}

}  // namespace

void RandomBossTarget(const Alien* alien, int yRange, float* targetX, float* targetY) {
    // A width that leaves no room still draws, into the one column.
    int room = TruncToInt(kScreenWidth - alien->width);
    // A remainder by 0 is undefined. With a width of 120 the room is 680 and x falls in 0 to 679.
    // yRange has no such guard, so callers must not pass 0.
    if (room == 0) room = 1;
    int x = rand();
    *targetX = static_cast<float>(x % room);
    int y = rand();
    *targetY = static_cast<float>(y % yRange);
}

void UpdateBoss(Alien* alien) {
    switch (alien->type) {
    case 8: SpinningGunBoss(alien); break;
    case 9: SweepingBoss(alien); break;
    case 16: LaserBoss(alien); break;
    case 22: GreatBoss(alien); break;
    case 25: BossAttack(alien); break;
    default: break;
    }
}

void BossAttack(Alien* alien) {
    // The four blocks are tested in this order, each by the life at the
    // time it is reached.
    if (alien->life >= 2500) BossFalls(alien);
    // A phase may lower the life while it runs, so these are separate tests and not an else chain;
    // one frame can run two phases.
    if (2000 < alien->life && alien->life < 2500) BossBobs(alien);
    if (1700 < alien->life && alien->life <= 2000) BossSpins(alien);
    if (alien->life <= 1700) BossSidesteps(alien);
}

void BossGun(Alien* alien, int interval) {
    GunPoint gun = Gun(alien, alien->x + 90, alien->y + 90, 90);
    BossGunCounter += 1;
    // It counts calls, not frames: interval 6 fires on the seventh call. One shot in five is a
    // spore, one in five a clutch of eggs, and the other three are blobs.
    if (!(BossGunCounter > interval)) return;
    int outcome = rand() % 5;
    if (outcome == 0) {
        PlaySlot(EyeGloupSound);
        GunShot(gun, 90, EnemyShotSpore);
    } else if (outcome == 1) {
        // With the muzzle at 400 or lower on the screen no eggs are laid, but the counter is still
        // reset, so that turn passes without a shot.
        if (gun.y < 400) {
            PlaySlot(OeufSound);
            Effects->SpawnEnemyShot(gun.x, gun.y, 0, 0.1f, EnemyShotEgg);
            Effects->SpawnEnemyShot(gun.x, gun.y, 0.1f, 0.1f, EnemyShotEgg);
            Effects->SpawnEnemyShot(gun.x, gun.y, 0.2f, 0.12f, EnemyShotEgg);
            Effects->SpawnEnemyShot(gun.x, gun.y, -0.154f, 0.14f, EnemyShotEgg);
        }
    } else {
        PlaySlot(LaserGunTinySound);
        GunShot(gun, 90, EnemyShotBlob);
    }
    BossGunCounter = 0;
}

void SpawnBossHelper() {
    Alien* alien = FindFreeAlienRecord();
    // With no free record, no escort appears and nothing else changes.
    if (alien == nullptr) return;
    PlaceSpawnedAlien(alien, 8, 15, 15, 300, -200);
}

void EffectsManager::AlienVolley(Alien* alien, float gunX, float gunY, float last) {
    DrawGlow(gunX - 8, gunY - 15, alien->charge);
    // Up to a charge of 1.4 only the glow is drawn; above it, each call fires three shots and an
    // egg.
    if (!(alien->charge > 1.4f)) return;
    PlaySlotUnlessPlaying(LaserSound);
    // Later calls fire slower shots: last = 0 gives a downward speed of 3.5, last = 1 gives 1.5.
    // The three shots fan out at -1.5, 0 and 1.5 sideways.
    float dy = 3.5f - 2 * last;
    SpawnEnemyShot(gunX - 8, gunY - 15, 0, dy, EnemyShotGlow);
    SpawnEnemyShot(gunX - 8, gunY - 15, 1.5f, dy, EnemyShotGlow);
    SpawnEnemyShot(gunX - 8, gunY - 15, -1.5f, dy, EnemyShotGlow);
    PlaySlotUnlessPlaying(OeufSound);
    int rx = rand();
    int ry = rand();
    SpawnEnemyShot(alien->x + 30 + rx % 30, alien->y + 60 + ry % 30, 0, 0, EnemyShotEgg);
    // An exact comparison: the caller has to pass 1.0f on the final call, or the charge stays up
    // and the volley goes on.
    if (last == 1.0f) {
        // The volley is over: the boss turns and sweeps again.
        alien->charge = 0;
        alien->pulse = 1.0f;
        Boss9Target(&alien->targetX, &alien->targetY);
        alien->timer = 0;
        // 540 is down plus one full turn, which SweepingBoss unwinds: by 2 a frame at life 400 or
        // below, by 4 between 400 and 600.
        alien->heading = 540;
        alien->anchorX = alien->x;
        alien->anchorY = alien->y;
        alien->moveMode = 1;
    }
}

namespace {

// The twelve debris of a laser or beam hit at the ship's box.
void ShipBurnDebris(float boxLeft, float boxTop) {
    for (int i = 0; i < 6; i++) {
        Effects->SpawnDebris(boxLeft + 10, boxTop + 10, 3);
        Effects->SpawnDebris(boxLeft + 12, boxTop + 12, 0);
    }
}

// A vertical beam (x1..x2, from y1 down to y2) against the ship and then
// the twin; the ship loses energyLoss (the shield's loss when it is up).
void BeamHitsShip(float x1, float y1, float x2, float y2, float energyLoss, float shieldLoss) {
    Ship* ship = PlayerShip;
    float left = ship->x + 10, top = ship->y + 10, right = ship->x + 36, bottom = ship->y + 60;
    if (BoxesOverlap(x1, y1, x2, y2, left, top, right, bottom)) {
        // Charged on each call that overlaps, so a beam held on the ship drains it frame by frame.
        ship->energy -= ship->electroShield == 0 ? energyLoss : shieldLoss;
        if (ship->energy < 0) ship->energy = 0;
        ShipBurnDebris(left, top);
    }
    // The twin's box is x + 53 to x + 78, beside the ship's own. It is tested whether or not the
    // ship was hit, and one touch loses the twin.
    if (ship->twin && BoxesOverlap(x1, y1, x2, y2, left + 43, top, right + 42, bottom)) LoseTwinShip();
}

}  // namespace

void EffectsManager::VerticalLaser(float x, float y) {
    // A laser that starts below the screen draws no tile; its box then
    // starts and ends from y itself.
    float lastY = y;
    // The step of 51 equals the height of the tile cut from the picture (20 to 71), so the tiles
    // join without a gap.
    for (float tileY = y; tileY < kScreenHeight; tileY += 51) {
        if (weaponsPicture != nullptr)
            weaponsPicture->BlitAlphaRotoZoom(222, 20, 252, 71, TruncToPixel(x), TruncToPixel(tileY), 0, 1.0f, 0.7f,
                                              false, false);
        lastY = tileY;
    }
    // The hit box is tested even when there is no weapons picture. It is 30 wide, as the tile is,
    // and runs 600 past the top of the last tile. A raised shield cuts the loss from 1 to 0.1.
    BeamHitsShip(x, y, x + 30, lastY + 600, 1.0f, 0.1f);
}

void EffectsManager::DrawBossBeam(Alien* alien) {
    PlaySlotUnlessPlaying(LaserElphSound);
    if (weaponsPicture != nullptr) {
        // The edges of two beams, each 8 wide: 48 to 56 and 147 to 155. The hit boxes below use
        // the same offsets, so the two sets must be changed together.
        const float xs[4] = {48, 147, 56, 155};
        for (float dx : xs)
            weaponsPicture->DrawLine(alien->x + dx, alien->y + 187, alien->x + dx, kScreenHeight, 1.0f, 0.9f, 0.5f,
                                     0.9f);
    }
    // Shielded or not, the loss is 0.1 a call. The gap of 91 between the beams is wider than the
    // ship's box of 26, so only one of them can hit the ship in a frame.
    BeamHitsShip(alien->x + 48, alien->y + 187, alien->x + 56, kScreenHeight, 0.1f, 0.1f);
    BeamHitsShip(alien->x + 147, alien->y + 187, alien->x + 155, kScreenHeight, 0.1f, 0.1f);
}
