// The player's shots: the shot record, the weapon kinds and the sizes of the
// four pools that the ship record carries. The spawners, FireWeapon and the
// per-frame moves are member functions of Ship (game/ship/Ship.h).
#pragma once

#include <cstdint>

// The weapon in force, chosen by the energy bar (game/ship/Energy.h).
enum WeaponKind : uint8_t {
    WeaponSmallShot = 0,     // small shots, main pool
    WeaponMediumShot = 1,    // medium shots, main pool
    WeaponFireball = 2,      // fireballs that start downward and bend upward
    WeaponPiercingShot = 3,  // large shots that pass through aliens, main pool
    WeaponLaser = 4,         // laser beams hanging from the ship, or bolts with the twin
    WeaponSpecial = 5,       // the arms (game/ship/Arms.h); FireWeapon spawns nothing
};

// One shot of the player. A free record has active 0.
struct ShipShot {
    uint8_t active;
    float x, y;                                    // top-left corner on the screen
    float dx, dy;                                  // pixels a frame; negative dy goes up
    float strength;                                // main pool: hits the shot survives
    float damage;                                  // life taken from an alien each frame of overlap
    float height, width;                           // size for dropping and for hit boxes
    float sourceX1, sourceY1, sourceX2, sourceY2;  // sprite in the weapons picture
    float terminalSpeed;                           // fireballs: the vertical speed they bend to
    uint8_t attached;                              // beams: 1 while the beam hangs from the ship
};

constexpr int kMainShots = 60;
constexpr int kFireballShots = 11;
constexpr int kBeamShots = 4;
constexpr int kBoltShots = 8;

// The twin ship flies this many pixels to the right of the ship; every
// weapon pattern is fired a second time from there.
constexpr float kTwinOffset = 41.0f;

// Kept for the whole run: which fireball slot sounds next, and which side of
// the twin the next pair of bolts leaves from.
struct WeaponsRunState {
    int fireballSoundCounter = 0;
    int twinLaserToggle = 0;
};
extern WeaponsRunState WeaponsState;
