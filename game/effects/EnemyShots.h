// Enemy shots: everything the aliens throw at the ship. One record of the
// effects manager's pool of 300; the kind fixes the damage, the hit box, the
// sprite in the weapons picture, the draw and any motion of its own.
#pragma once

#include <cstddef>
#include <cstdint>

// The kinds that are ever spawned. Other values are never spawned; a shot of
// another kind flies and hits like kind 2 but is not drawn.
enum EnemyShotKind : int32_t {
    EnemyShotPellet = 2,      // small straight shot
    EnemyShotBall = 4,        // larger straight shot
    EnemyShotSpinner = 5,     // spins, moves twice a frame
    EnemyShotMissile = 6,     // drawn flipped, leaves sparks
    EnemyShotAimed = 7,       // small aimed shot
    EnemyShotEgg = 8,         // wobbles, hatches into an alien, can be shot down
    EnemyShotSpore = 9,       // steers toward the ship, bursts, can be shot down
    EnemyShotFaller = 10,     // falls faster and faster, spins
    EnemyShotGlow = 12,       // a flickering glow
    EnemyShotAfterImage = 13, // harmless fading flash
    EnemyShotBlob = 14,       // blended
    EnemyShotStar = 15,       // blended, spins, drawn before its hit test
    EnemyShotFlare = 16,      // blended, drawn before its hit test
};

struct EnemyShot {
    float x, y;     // destination point of the sprite's draw
    float dx, dy;   // motion a frame
    float life;     // alive while above 0; 1.0 at spawn; kind 13's alpha x 3
    float phase;    // spin angle in degrees (5, 10, 15), wobble phase in radians (8, 9)
    int32_t kind;   // EnemyShotKind
    float timer;    // counts up for the egg and the spore
    float damage;   // energy a hit takes, fixed by the kind at spawn
};
static_assert(sizeof(EnemyShot) == 36 && offsetof(EnemyShot, kind) == 24 && offsetof(EnemyShot, damage) == 32,
              "enemy shot fields in order");

constexpr int kEnemyShotCount = 300;

// The damage a shot of the kind takes from the ship.
float EnemyShotDamage(int kind);
