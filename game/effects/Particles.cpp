/*
 * Ages and draws the debris, sparks and large shots, each in its own fixed pool, all with sprites
 * cut from the weapons picture. For debris, three step functions, one for each family of kinds,
 * change the record and fill a DebrisDraw, which UpdateDebris then passes to the picture.
 * UpdateLargeShots and UpdateSparks are run from UpdateEnemyShots. UpdateDebris also frames other
 * work: it runs the bonuses first, restarts the activity count and finishes with the creatures.
 * The spark spin counter in ParticleState is the one piece of changing state kept outside the
 * manager here.
 */
#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/effects/EffectsManager.h"
#include "game/ship/Ship.h"

ParticleRunState ParticleState;

namespace {

RunStateRegistration particleReset([] { ParticleState = ParticleRunState{}; });

// A sprite's left, top, right and bottom edges in the weapons picture, in the order the draw call
// takes them.
struct Rect {
    float x1, y1, x2, y2;
};

// A large shot's circle about the point passed (radius, offsets), its
// sprite and its life step a frame.
struct LargeShotLook {
    int kind;
    // When set, the spawn point is moved onto the circle and the sprite is drawn turned by the
    // shot's angle; otherwise both the point and the sprite stay as they are.
    bool onCircle;
    float radius, ox, oy;
    Rect rect;
    // Large shots start at life 0.8, so a step of 0.027 lasts 30 frames and 0.015 lasts 54.
    float step;
};

const LargeShotLook kLargeShotLooks[] = {
    {10, true, 27, 20, 19, {59, 425, 76, 453}, 0.027f},
    {12, true, 27, 15, 24, {22, 430, 41, 452}, 0.025f},
    {16, true, 20, 12, 25, {169, 423, 202, 435}, 0.029f},
    {25, true, 65, 65, 65, {121, 452, 149, 482}, 0.015f},
    {26, false, 0, 0, 0, {129, 337, 143, 351}, 0.015f},
};

// Null for a kind that has no row; both callers test for it.
const LargeShotLook* FindLargeShotLook(int kind) {
    for (const LargeShotLook& look : kLargeShotLooks) {
        if (look.kind == kind) return &look;
    }
    return nullptr;
}

const Rect kSparkRect = {92, 213, 99, 220};

void DrawParticle(QorGraphic* picture, const Rect& rect, float x, float y, float angle, float zoom, float alpha) {
    picture->BlitAlphaRotoZoom(rect.x1, rect.y1, rect.x2, rect.y2, TruncToPixel(x), TruncToPixel(y), angle, zoom,
                               alpha, false, false);
}

// One frame of a debris particle: its kind's change of fields, then the
// sprite, angle, zoom and alpha it is drawn with (after the change).
struct DebrisDraw {
    Rect rect;
    float angle, zoom, alpha;
};

void Move(Debris& d) {
    d.x += d.dx;
    d.y += d.dy;
}

// The bits that fly apart: moved by their motion (the drip falls, the rising
// bit rises) and faded.
bool StepFlyingDebris(Debris& d, DebrisDraw& out) {
    // A kind of another family returns false with both d and out untouched, which lets StepDebris
    // try the next function.
    switch (d.kind) {
        case DebrisRisingBit:
            d.life -= 0.02f;
            Move(d);
            // Changed after the move, so the new speed counts from the next frame.
            d.dy -= 0.01f;
            out = {{60, 374, 69, 383}, 0, 1 + d.life, d.life};
            return true;
        case DebrisPellet:
            // The fade is drawn at spawn, between 0.015 and 0.0349 a frame, so a pellet lives from
            // 29 to 67 frames.
            d.life -= d.fade;
            Move(d);
            out = {{72, 376, 78, 383}, 0, 1, d.life};
            return true;
        case DebrisChunk:
            d.life -= d.fade;
            Move(d);
            d.angle += 8;
            out = {{18, 267, 44, 291}, d.angle, d.life + 1, d.life};
            return true;
        case DebrisShieldBit:
            d.life -= 2 * d.fade;
            Move(d);
            out = {{97, 254, 105, 262}, 0, 1, d.life};
            return true;
        case DebrisSpark:
            d.life -= 0.021f;
            Move(d);
            d.angle += 12;
            // The zoom shrinks with life, from about 29 in the first frame to about 2 in the last.
            out = {{92, 213, 99, 220}, d.angle, d.life * 28 + 2, d.life};
            return true;
        case DebrisDrip:
            d.life -= 0.06f;
            Move(d);
            d.dy += 0.1f;
            out = {{99, 256, 102, 259}, 0, 1, d.life};
            return true;
        case DebrisTumbler:
            d.life -= d.fade;
            Move(d);
            // The angle comes from life instead of d.angle, so the sprite makes one backward turn
            // in its whole life.
            out = {{108, 376, 125, 394}, d.life * 360, 1 + d.life, d.life};
            return true;
        case DebrisDust:
            d.life -= 2 * d.fade;
            d.x += d.dx / 3;
            d.y += d.dy / 3;
            out = {{152, 224, 155, 227}, 0, 1, d.life};
            return true;
        case DebrisBombChunk:
            d.life -= 0.008f;
            Move(d);
            d.angle += 8;
            out = {{18, 267, 44, 291}, d.angle, d.life * 4 + 1, d.life};
            return true;
        default:
            return false;
    }
}

// Smoke: fading by the step, at half its motion, turning.
void Drift(Debris& d, float lifeStep) {
    // Each caller's step sets the lifetime: 0.026 gives about 39 frames, 0.01 about 100.
    d.life -= lifeStep;
    d.x += d.dx / 2;
    d.y += d.dy / 2;
    d.angle += 6;
}

// Smoke and shards: slower or faster than their motion, turning; the rising
// ones always go up.
bool StepSmokeDebris(Debris& d, DebrisDraw& out) {
    switch (d.kind) {
        case DebrisSmoke:
            Drift(d, 0.026f);
            out = {{17, 128, 36, 148}, d.angle, d.life + 1, d.life};
            return true;
        case DebrisShard:
            d.life -= 0.046f;
            d.x += d.dx * 1.5f;
            d.y += d.dy / 2;
            d.angle += 6;
            out = {{21, 5, 32, 21}, d.angle, d.life + 1, d.life};
            return true;
        case DebrisRisingChunk:
            d.life -= 0.036f;
            d.x += d.dx / 1.5f;
            // The spawned dy can have either sign; taking its size makes the chunk rise in both
            // cases.
            d.y -= std::fabs(d.dy);
            d.angle += 6;
            out = {{18, 267, 44, 291}, d.angle, d.life + 1, d.life / 2};
            return true;
        case DebrisRisingShard:
            d.life -= 0.046f;
            d.x += d.dx / 1.5f;
            d.y -= std::fabs(d.dy);
            d.angle += 6;
            out = {{21, 5, 32, 21}, d.angle, d.life + 1, d.life};
            return true;
        case DebrisLongSmoke:
            Drift(d, 0.01f);
            out = {{17, 128, 36, 148}, d.angle, d.life + 1, d.life};
            return true;
        case DebrisBombSmoke:
            Drift(d, 0.01f);
            out = {{17, 128, 36, 148}, d.angle, d.life * 4 + 1, d.life};
            return true;
        default:
            return false;
    }
}

// Flashes, glows and the ring: they stay where they were spawned and grow.
bool StepFlashDebris(Debris& d, DebrisDraw& out) {
    switch (d.kind) {
        case DebrisFlash:
            d.zoom += 0.2f;
            // Life starts at 1.0 and step at 0.1, so the first frame raises life to 1.1. That is
            // above 0.5, so step turns to -0.1 and the flash fades out over about a dozen frames.
            d.life += d.step;
            if (d.life > 0.5f) d.step = -0.1f;
            d.angle += 4;
            out = {{16, 359, 50, 392}, d.angle, d.zoom, d.life / 2};
            return true;
        case DebrisBeamFlash:
            d.life -= 0.05f;
            d.zoom += 0.05f;
            out = {{110, 134, 143, 196}, 0, d.zoom, d.life / 1.2f};
            return true;
        case DebrisRing:
            d.life -= 0.046f;
            d.angle += 7;
            // The ring grows as it fades, from about 3.1 times its size to about 6.
            out = {{116, 448, 155, 487}, d.angle, (1 - d.life) * 3 + 3, d.life};
            return true;
        case DebrisGlowLeft:
            d.zoom += 0.2f;
            d.life -= 0.05f;
            d.angle -= 5;
            out = {{174, 204, 213, 245}, d.angle, d.zoom, d.life / 2};
            return true;
        case DebrisGlowRight:
            d.zoom += 0.253f;
            d.life -= 0.05f;
            d.angle += 5;
            out = {{117, 78, 156, 118}, d.angle, d.zoom, d.life / 2};
            return true;
        case DebrisLargeFlash:
            // With 0.05 life lost a frame, the flash lasts about 20 frames and grows to about 11
            // times its size.
            d.zoom += 0.5f;
            d.life -= 0.05f;
            out = {{211, 340, 354, 480}, 0, d.zoom, d.life / 1.5f};
            return true;
        default:
            return false;
    }
}

// One frame of a debris particle of any kind, and how it is drawn; false
// for a kind that is never spawned.
bool StepDebris(Debris& d, DebrisDraw& out) {
    // Stops at the first family that knows the kind, so a particle is stepped once. On false, out
    // has not been filled and must not be drawn.
    return StepFlyingDebris(d, out) || StepSmokeDebris(d, out) || StepFlashDebris(d, out);
}

}  // namespace

void EffectsManager::SpawnDebris(float x, float y, int kind) {
    for (Debris& d : debris) {
        if (d.life > 0) continue;
        d.kind = kind;
        d.x = x;
        d.y = y;
        d.step = 0.1f;
        // Separate variables fix the order of the draws: dx, dy, fade, then the angle below. A
        // draw of 73 gives a speed of (73 - 50) / 20 = 1.15; the range is -2.5 to 2.45.
        const int rdx = rand();
        const int rdy = rand();
        const int rfade = rand();
        d.dx = (rdx % 100 - 50) / 20.0f;
        d.dy = (rdy % 100 - 50) / 20.0f;
        d.fade = (rfade % 200) / 10000.0f + 0.015f;
        d.zoom = 1.0f;
        d.life = 1.0f;
        d.angle = static_cast<float>(rand() % 360);
        return;
    }
}

void EffectsManager::SpawnSpark(float x, float y, float, float, int) {
    for (Spark& spark : sparks) {
        if (spark.life > 0) continue;
        const int rx = rand();
        // Scatters the spark from 3 pixels before to 2 after the given point, and the same for y.
        // With 0.6 life and 0.02 lost a frame it lasts about 30 frames.
        spark.x = rx % 6 + x - 3;
        const int ry = rand();
        spark.y = ry % 6 + y - 3;
        spark.life = 0.6f;
        return;
    }
}

void EffectsManager::SpawnLargeShot(float x, float y, float angle, int kind) {
    for (LargeShot& shot : largeShots) {
        if (shot.life > 0) continue;
        shot.kind = kind;
        shot.life = 0.8f;
        shot.angle = angle;
        shot.x = x;
        shot.y = y;
        const LargeShotLook* look = FindLargeShotLook(kind);
        // Angle 0 points straight down and 90 to the right. Kind 10 spawned at (100, 100) has its
        // centre at (120, 119), so angle 0 puts it at (120, 146) and angle 90 at (147, 119).
        if (look != nullptr && look->onCircle) {
            // Degrees to radians with the game's float divisor 57.29578f.
            const double r = angle / 57.2957763671875;
            shot.x = static_cast<float>(std::sin(r) * look->radius + (x + look->ox));
            shot.y = static_cast<float>(std::cos(r) * look->radius + (y + look->oy));
        }
        return;
    }
}

void EffectsManager::UpdateLargeShots() {
    for (LargeShot& shot : largeShots) {
        if (shot.life <= 0) continue;
        const LargeShotLook* look = FindLargeShotLook(shot.kind);
        if (look == nullptr) continue;  // never spawned
        if (weaponsPicture != nullptr) {
            const float angle = look->onCircle ? shot.angle : 0;
            // Kind 12 uses life directly for both values, 0.8 at first; the others start at zoom
            // 1.0 and alpha 0.67. Drawing comes before the life step, so the first frame shows the
            // full starting values.
            const float zoom = shot.kind == 12 ? shot.life : shot.life + 0.2f;
            const float alpha = shot.kind == 12 ? shot.life : shot.life / 1.2f;
            DrawParticle(weaponsPicture, look->rect, shot.x, shot.y, angle, zoom, alpha);
        }
        shot.life -= look->step;
    }
}

void EffectsManager::UpdateSparks() {
    for (Spark& spark : sparks) {
        // The counter advances for every slot, live or not, so the angle of
        // a spark depends on its slot.
        ParticleState.sparkSpin += 11;
        // Goes back to 0 without keeping the excess: 352 + 11 = 363 becomes 0, so the angles
        // repeat every 33 slots.
        if (ParticleState.sparkSpin > 360) ParticleState.sparkSpin = 0;
        if (spark.life <= 0) continue;
        spark.life -= 0.02f;
        if (weaponsPicture != nullptr) {
            DrawParticle(weaponsPicture, kSparkRect, spark.x - 4, spark.y - 4,
                         static_cast<float>(ParticleState.sparkSpin), 1, spark.life);
        }
    }
}

void EffectsManager::UpdateDebris() {
    // Runs before the reset and the loop, so debris thrown by a collected bonus is counted,
    // stepped and drawn in this same call.
    UpdateBonuses();
    activityCount = 0;
    for (Debris& d : debris) {
        if (d.life <= 0) continue;
        activityCount++;
        DebrisDraw look;
        if (!StepDebris(d, look)) continue;  // never spawned
        if (weaponsPicture != nullptr)
            DrawParticle(weaponsPicture, look.rect, d.x, d.y, look.angle, look.zoom, look.alpha);
    }
    // The creatures need a ship, because its waterFlag decides whether they run. They come after
    // the count has been restarted.
    if (PlayerShip != nullptr && PlayerShip->waterFlag == 0) {
        for (int i = 0; i < kCreatureCount; i++) UpdateSegmentedCreature(i);
    }
}
