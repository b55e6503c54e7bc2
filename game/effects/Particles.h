// The particles of the effects manager: debris (explosions, smoke, flashes),
// sparks and large shots (trails and gun flashes). None of them can hurt.
#pragma once

#include <cstddef>
#include <cstdint>

// The 21 kinds of debris; no other value is spawned. The comment gives the
// motion that sets the kind apart.
enum DebrisKind : int32_t {
    DebrisRisingBit = 0,      // pulled upward, grows as it fades
    DebrisFlash = 1,          // stays, brightens for a frame, grows; 12 frames
    DebrisPellet = 3,         // flies apart, fades by its fade
    DebrisChunk = 4,          // flies apart spinning
    DebrisShieldBit = 5,      // fades twice as fast
    DebrisSpark = 8,          // spinning spark that shrinks
    DebrisSmoke = 9,          // slow smoke puff
    DebrisShard = 10,         // wide shard
    DebrisDrip = 11,          // falls (the arms' drain)
    DebrisBeamFlash = 12,     // stays and grows
    DebrisTumbler = 13,       // turns with its life
    DebrisRing = 14,          // stays, spins and widens
    DebrisDust = 15,          // slow dust, fades twice as fast
    DebrisGlowLeft = 16,      // stays, grows, turns left
    DebrisGlowRight = 17,     // stays, grows faster, turns right
    DebrisLargeFlash = 18,    // stays and grows fast
    DebrisRisingChunk = 19,   // always rises
    DebrisRisingShard = 20,   // always rises
    DebrisLongSmoke = 21,     // smoke that lasts 100 frames
    DebrisBombChunk = 22,     // big slow chunk; 125 frames
    DebrisBombSmoke = 23,     // big slow smoke; 100 frames
};

struct Debris {
    float x, y;     // destination point of the sprite
    float step;     // life change a frame of kind 1; 0.1 at spawn
    float dx, dy;   // motion a frame, -2.5 .. 2.45 at spawn
    float life;     // alive while above 0; 1.0 at spawn
    float angle;    // degrees
    float zoom;     // 1.0 at spawn
    float fade;     // life lost a frame by kinds 3, 4, 5, 13 and 15
    int32_t kind;   // DebrisKind
};
static_assert(sizeof(Debris) == 40 && offsetof(Debris, life) == 20 && offsetof(Debris, kind) == 36,
              "debris fields in order");

// Same layout as Debris; only x, y, life (0.8 at spawn), angle and kind are used.
struct LargeShot {
    float x, y;
    float step;
    float dx, dy;
    float life;
    float angle;
    float zoom;
    float fade;
    int32_t kind;   // 10, 12, 16, 25 or 26
};
static_assert(sizeof(LargeShot) == sizeof(Debris), "large shots share the debris layout");

struct Spark {
    float x, y;     // centre of the spark
    float life;     // 0.6 at spawn
};
static_assert(sizeof(Spark) == 12, "spark fields in order");

constexpr int kSparkCount = 400;
constexpr int kDebrisCount = 400;
constexpr int kLargeShotCount = 400;

// Kept for the whole run of the program: the sparks' shared spin counter,
// which advances by 11 for every slot each frame, live or not.
struct ParticleRunState {
    int sparkSpin = 0;
};
extern ParticleRunState ParticleState;
