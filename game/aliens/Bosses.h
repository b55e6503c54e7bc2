// The bosses: the spinning-gun alien 8 (also boss 22's escort), the
// sweeping boss 9, the laser alien 16, the great boss 22 and the falling
// boss 25, run by UpdateBoss while they are in the Boss state.
//
// Their effects drawn from the weapons picture are member functions of
// EffectsManager (EffectsManager.h), defined in Bosses.cpp: AlienVolley,
// VerticalLaser and DrawBossBeam; DrawLaserFlash is defined with the state
// machine (AlienStates.cpp).
#pragma once

#include <cstdint>

struct Alien;

// Boss 22's phases, kept in its bossCounter.
enum GreatBossPhase : int32_t {
    GreatBossPatrol = 1000,       // arrives from above, then patrols along the top with bursts
    GreatBossBeam = 900,          // beams while rising, then falling with them
    GreatBossGunner = 800,        // the turning gun, bouncing off the walls
    GreatBossFaded = 700,         // faded and untouchable while its escort lives
    GreatBossFountain = 600,      // back: toward the top middle, throwing shells
    GreatBossRise = 599,          // up and falling back, throwing shells
    GreatBossSecondGunner = 590,  // the gun again, bouncing off all four sides
    GreatBossRetreat = 500,       // the alert ends
    GreatBossLastBeam = 300,      // the beams again, until it dies
};

// Shared by every boss that uses them, kept for the whole run, at their
// program-start values; the game reads and writes them through the names
// below.
struct BossesRunState {
    int shotTimer = 0;
    int burstCount = 0;
    float bounceCount = 0;
    float gunCounter = 0;
};
extern BossesRunState BossesState;

inline int& BossShotTimer = BossesState.shotTimer;        // frames toward the next shot of bosses 8, 9 and 22
inline int& BossBurstCount = BossesState.burstCount;      // shots of boss 22's current burst
inline float& BossBounceCount = BossesState.bounceCount;  // wall bounces of boss 22 as a gunner
inline float& BossGunCounter = BossesState.gunCounter;    // calls of BossGun since its last shot

// One frame of a boss in the Boss state; other types do nothing here.
void UpdateBoss(Alien* alien);
// Boss 25's phases by its life.
void BossAttack(Alien* alien);
// Boss 22's turning gun, firing once in interval + 1 calls.
void BossGun(Alien* alien, int interval);
// Calls in boss 22's escort (a type 8) in the first free record.
void SpawnBossHelper();
// A random target for a boss: x from rand() % (800 - width), y from
// rand() % yRange (the x value is drawn first).
void RandomBossTarget(const Alien* alien, int yRange, float* targetX, float* targetY);
