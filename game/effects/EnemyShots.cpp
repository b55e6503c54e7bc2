/*
 * Moves, draws and hit-tests the shots of the aliens; a shot's kind selects its damage, box,
 * sprite and special behaviour. SpawnEnemyShot fills a pool record, and UpdateEnemyShots takes
 * each live one through a fixed sequence: move, bounds check, early draw for two kinds, hit test,
 * then the kind's own step and draw. The helpers share the weapons picture and expect it in
 * additive blending with a plain tint, so whichever changes that must restore it before returning.
 * DrawEggShadows is a separate pass that reads the wobble phase StepEgg advances.
 */
#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/SharedState.h"
#include "game/aliens/Scene.h"
#include "game/effects/EffectsManager.h"
#include "game/ship/Collisions.h"
#include "game/sound/SoundBank.h"

namespace {

// A kind's hit box, placed at (x + 1 + ox, y + 1 + oy), and its sprite in
// the weapons picture.
struct ShotLook {
    int kind;
    // The box need not match the sprite. The star's sprite is 27 by 27, but its box is 11 by 10
    // and starts 8 right of and 9 below the shot's position, counting the extra 1.
    float ox, oy, w, h;
    float x1, y1, x2, y2;
};

// Kind 12 draws through DrawGlow and kind 13 is never tested; its box is unused.
const ShotLook kShotLooks[] = {
    {EnemyShotPellet, 0, 0, 6, 7, 72, 376, 78, 383},
    {EnemyShotBall, 0, 0, 15, 14, 162, 283, 177, 297},
    {EnemyShotSpinner, 0, 0, 14, 16, 134, 418, 148, 434},
    {EnemyShotMissile, 0, 0, 9, 20, 158, 382, 167, 410},
    {EnemyShotAimed, 0, 0, 6, 7, 163, 362, 169, 369},
    {EnemyShotEgg, 0, 0, 15, 24, 119, 211, 134, 235},
    {EnemyShotSpore, 0, 0, 13, 13, 59, 313, 72, 326},
    {EnemyShotFaller, 0, 0, 15, 15, 42, 97, 57, 112},
    {EnemyShotGlow, 4, 4, 35, 37, 118, 76, 157, 117},
    {EnemyShotAfterImage, 0, 0, 0, 0, 229, 192, 337, 321},
    {EnemyShotBlob, 2, 2, 15, 18, 63, 259, 80, 276},
    {EnemyShotStar, 7, 8, 11, 10, 394, 440, 421, 467},
    {EnemyShotFlare, 1, 1, 10, 10, 450, 450, 461, 461},
};

// Never returns null; UpdateEnemyShots dereferences the result without a test. The first row of
// the table doubles as the fallback, so it has to stay the pellet.
const ShotLook* FindLook(int kind) {
    for (const ShotLook& look : kShotLooks) {
        if (look.kind == kind) return &look;
    }
    return &kShotLooks[0];  // never spawned: flies and hits as kind 2
}

void Draw(QorGraphic* picture, const ShotLook& look, float x, float y) {
    picture->BlitAlpha(look.x1, look.y1, look.x2, look.y2, TruncToPixel(x), TruncToPixel(y), false, false);
}

void DrawTurned(QorGraphic* picture, const ShotLook& look, double x, double y, float angle, float zoom, float alpha,
                bool flipY = false) {
    picture->BlitAlphaRotoZoom(look.x1, look.y1, look.x2, look.y2, TruncToPixel(x), TruncToPixel(y), angle, zoom,
                               alpha, false, flipY);
}

// Swings between 1.25 at phase 0 ((1 + 1) / 8 + 1) and 1.0 at half a turn. The egg and its shadow
// both use it, which keeps them the same size.
float EggZoom(float phase) { return static_cast<float>((std::cos(static_cast<double>(phase)) + 1) / 8 + 1); }

}  // namespace

float EnemyShotDamage(int kind) {
    // The default covers the pellet, ball, aimed shot and egg. The after-image gets 2.5 too, but
    // it is never tested against the ship.
    switch (kind) {
        case EnemyShotSpinner:
        case EnemyShotStar:
            return 5.0f;
        case EnemyShotMissile:
            return 6.0f;
        case EnemyShotSpore:
        case EnemyShotFaller:
            return 7.5f;
        case EnemyShotGlow:
        case EnemyShotFlare:
            return 15.0f;
        case EnemyShotBlob:
            return 10.0f;
        default:
            return 2.5f;
    }
}

void EffectsManager::SpawnEnemyShot(float x, float y, float dx, float dy, EnemyShotKind kind) {
    for (EnemyShot& shot : enemyShots) {
        if (shot.life > 0) continue;
        shot.x = x;
        shot.y = y;
        shot.dx = dx;
        shot.dy = dy;
        shot.kind = kind;
        shot.life = 1.0f;
        // Records are reused, so phase and timer must start again at 0; a timer left by an earlier
        // egg would make a new one hatch early.
        shot.phase = 0;
        shot.timer = 0;
        shot.damage = EnemyShotDamage(kind);
        return;
    }
}

namespace {

// Kinds 15 and 16 are drawn before their hit test, so also in the frame in
// which they hit.
void DrawBeforeHitTest(EnemyShot& shot, const ShotLook& look, QorGraphic* picture) {
    if (shot.kind == EnemyShotStar) {
        // The angle turns even when there is no picture. It wraps by subtraction, so 360 is kept
        // and the next step, 368, becomes 8.
        shot.phase += 8;
        if (shot.phase > 360) shot.phase -= 360;
        if (picture != nullptr) {
            picture->SetBlendMode(BlendAlpha);
            DrawTurned(picture, look, shot.x, shot.y, shot.phase, 0.5f, 0.8f);
            picture->SetBlendMode(BlendAdditive);
        }
    } else if (shot.kind == EnemyShotFlare && picture != nullptr) {
        picture->SetBlendMode(BlendAlpha);
        Draw(picture, look, shot.x, shot.y);
        picture->SetBlendMode(BlendAdditive);
    }
}

void HitDebris(EffectsManager& effects, const EnemyShot& shot) {
    for (int i = 0; i < 6; i++) {
        effects.SpawnDebris(shot.x + 3, shot.y + 3, DebrisPellet);
        effects.SpawnDebris(shot.x + 3, shot.y + 3, DebrisRisingBit);
    }
}

// The shot's box against the ship and then the twin: a hit on the ship
// takes the shot's damage unless the electro shield is up; a hit on the
// twin loses it.
void HitShipOrTwin(EffectsManager& effects, EnemyShot& shot, const ShotLook& look, Ship* ship) {
    // An egg at (100, 50) gets the box 101 to 116 across and 51 to 75 down.
    const float bx1 = shot.x + 1 + look.ox;
    const float by1 = shot.y + 1 + look.oy;
    const float bx2 = bx1 + look.w;
    const float by2 = by1 + look.h;
    // The ship is tested first and the twin only if it was missed, so one shot cannot hit both.
    if (BoxesOverlap(bx1, by1, bx2, by2, ship->x + 10, ship->y + 10, ship->x + 36, ship->y + 60)) {
        shot.life = 0;
        // Any shield value but 0 absorbs the hit: the shot is used up, energy stays as it is, and
        // this code does not shorten the shield.
        if (ship->electroShield == 0) {
            ship->energy -= shot.damage;
            PlaySlot(ManteSound2);
            if (ship->energy <= 0) ship->energy = 0;
            HitDebris(effects, shot);
        } else {
            PlaySlot(SimpleAlienHitSound);
            for (int i = 0; i < 6; i++) effects.SpawnDebris(shot.x + 3, shot.y + 3, DebrisShieldBit);
        }
    } else if (ship->twin && BoxesOverlap(bx1, by1, bx2, by2, ship->x + 53, ship->y + 10, ship->x + 78, ship->y + 60)) {
        shot.life = 0;
        ship->ShipExplosion(true);
        // Losing the twin also ends any hold, return or capture in progress and sets the fire
        // multiplier back to 1, so these fields have to change together. The shot's damage is not
        // taken from the ship's energy.
        ship->twin = 0;
        ship->shipHeld = 0;
        ship->shipReturning = 0;
        ship->captureInProgress = 0;
        ship->fireMultiplier = 1;
        if (ship->energy <= 0) ship->energy = 0;
        HitDebris(effects, shot);
    }
}

// The egg wobbles and, after its time, hatches into an alien where a
// record is free (else it waits again); the ship can shoot it down.
void StepEgg(EffectsManager& effects, EnemyShot& shot, const ShotLook& look, QorGraphic* picture, Ship* ship) {
    shot.phase += 0.1f;
    // The phase is in radians and wraps just short of a full turn (6.2832), so the jump back to 0
    // is too small to see. One wobble takes about 63 frames.
    if (shot.phase >= 6.28f) shot.phase = 0;
    const float zoom = EggZoom(shot.phase);
    shot.timer += 0.1f;
    // At 0.1 a frame the egg tries to hatch after about 500 frames; if no alien can be placed, the
    // timer restarts and it waits as long again.
    if (shot.timer > 50) {
        if (SpawnRandomAlien(shot.x, shot.y)) {
            shot.life = 0;
            PlaySlot(OeufSound);
            for (int i = 0; i < 6; i++) effects.SpawnDebris(shot.x + 8, shot.y + 10, DebrisDust);
        } else {
            shot.timer = 0;
        }
    }
    if (picture != nullptr) {
        picture->SetBlendMode(BlendAlpha);
        // The sine moves only the drawn egg, by up to 2 pixels; shot.y and so the hit box stay
        // steady.
        DrawTurned(picture, look, shot.x, shot.y + 2 * std::sin(static_cast<double>(shot.phase)), 0, zoom, 1);
        picture->SetBlendMode(BlendAdditive);
    }
    if (ship != nullptr) ship->ShootDownEnemyShot(&shot);
}

// The spore steers toward the ship, pulses, and bursts after its time; the
// ship can shoot it down.
void StepSpore(EffectsManager& effects, EnemyShot& shot, const ShotLook& look, QorGraphic* picture, Ship* ship) {
    shot.phase += 0.12f;
    if (shot.phase >= 6.28f) shot.phase = 0;
    if (ship != nullptr) {
        // Sideways speed changes by 0.01 a frame up to 0.4 either way, so from rest full speed
        // takes about 40 frames. With equal x positions it is left alone.
        if (ship->x > shot.x) {
            shot.dx += 0.01f;
            if (shot.dx >= 0.4f) shot.dx = 0.4f;
        } else if (ship->x < shot.x) {
            shot.dx -= 0.01f;
            if (shot.dx <= -0.4f) shot.dx = -0.4f;
        }
    }
    shot.timer += 0.1f;
    // Reached after about 1500 frames at 0.1 each.
    if (shot.timer > 150) {
        PlaySlot(OeufSound);
        for (int i = 0; i < 6; i++) effects.SpawnDebris(shot.x + 8, shot.y + 10, DebrisDust);
        shot.life = 0;
    }
    // Replaces the spawned dy from the first frame on. The result stays between 0 and 0.2, so the
    // spore sinks in pulses and never climbs.
    shot.dy = static_cast<float>(std::cos(static_cast<double>(shot.phase)) / 10 + 0.1);
    if (picture != nullptr) {
        DrawTurned(picture, look, shot.x, shot.y, 0,
                   static_cast<float>(0.2 * std::cos(static_cast<double>(shot.phase)) + 1.2), 1);
    }
    if (ship != nullptr) ship->ShootDownEnemyShot(&shot);
}

// The rest of the kind's behaviour after the hit test; a shot that hit in
// this frame still runs it and is still drawn once.
void StepShotKind(EffectsManager& effects, EnemyShot& shot, const ShotLook& look, QorGraphic* picture, Ship* ship) {
    switch (shot.kind) {
        case EnemyShotPellet:
        case EnemyShotBall:
        case EnemyShotAimed:
            if (picture != nullptr) Draw(picture, look, shot.x, shot.y);
            break;
        case EnemyShotSpinner:
            // This is the second move of the frame, made after the hit test: with dx 3, a spinner
            // that started at x 100 is tested at 103 and drawn at 106.
            shot.x += shot.dx;
            shot.y += shot.dy;
            if (picture != nullptr) DrawTurned(picture, look, shot.x, shot.y, shot.phase, 1, 1);
            // Turns backwards: the first draw is at 0, then the angle restarts at 360 and counts
            // down by 8.
            shot.phase -= 8;
            if (shot.phase <= 0) shot.phase = 360;
            break;
        case EnemyShotMissile:
            effects.SpawnSpark(shot.x + 6, shot.y + 4, 0, 0, 0);
            if (picture != nullptr) DrawTurned(picture, look, shot.x, shot.y, shot.phase, 1, 1, true);
            break;
        case EnemyShotEgg:
            StepEgg(effects, shot, look, picture, ship);
            break;
        case EnemyShotSpore:
            StepSpore(effects, shot, look, picture, ship);
            break;
        case EnemyShotFaller:
            // From rest the fall reaches its top speed of 4 after about 40 frames.
            shot.dy += 0.1f;
            if (shot.dy > 4) shot.dy = 4;
            shot.phase += 5;
            if (shot.phase > 360) shot.phase = 0;
            if (picture != nullptr) DrawTurned(picture, look, shot.x, shot.y, shot.phase, 1, 1);
            break;
        case EnemyShotGlow:
            effects.DrawGlow(shot.x, shot.y, 1.5f);
            break;
        case EnemyShotAfterImage:
            // The flash lasts about ten frames, and its alpha starts near 0.3 (0.9 / 3).
            shot.life -= 0.1f;
            if (picture != nullptr) {
                picture->SetBlendMode(BlendAlpha);
                DrawTurned(picture, look, shot.x, shot.y, 180, 1, shot.life / 3);
                picture->SetBlendMode(BlendAdditive);
            }
            break;
        case EnemyShotBlob:
            if (picture != nullptr) {
                picture->SetBlendMode(BlendAlpha);
                Draw(picture, look, shot.x, shot.y);
                picture->SetBlendMode(BlendAdditive);
            }
            break;
        default:
            break;  // 15 and 16 were drawn before the hit test
    }
}

}  // namespace

void EffectsManager::UpdateEnemyShots() {
    // Both passes come before the shots, so a spark that a missile leaves below is first stepped
    // and drawn in the next call.
    UpdateLargeShots();
    UpdateSparks();

    QorGraphic* picture = weaponsPicture;
    Ship* ship = PlayerShip;
    for (EnemyShot& shot : enemyShots) {
        if (shot.life <= 0) continue;
        shot.x += shot.dx;
        shot.y += shot.dy;
        // A shot that leaves the screen ends here without debris, sound or a hit test. The left
        // side allows 10 pixels more, while a shot above y 0 is removed at once.
        if (shot.x < -10 || shot.x > kScreenWidth || shot.y < 0 || shot.y > kScreenHeight) {
            shot.life = 0;
            continue;
        }
        const ShotLook& look = *FindLook(shot.kind);
        DrawBeforeHitTest(shot, look, picture);
        if (shot.kind != EnemyShotAfterImage && ship != nullptr) HitShipOrTwin(*this, shot, look, ship);
        StepShotKind(*this, shot, look, picture, ship);
    }
}

void EffectsManager::DrawEggShadows() {
    QorGraphic* picture = weaponsPicture;
    if (picture == nullptr) return;
    for (const EnemyShot& shot : enemyShots) {
        if (shot.life <= 0 || shot.kind != EnemyShotEgg) continue;
        const float zoom = EggZoom(shot.phase);
        picture->SetTint(0, 0, 0, 0.2f);
        picture->SetBlendMode(BlendAlpha);
        // Uses the same sine as StepEgg, so the shadow bobs with its egg, 25 to the left and 12
        // below.
        const double y = shot.y + 12 + 2 * std::sin(static_cast<double>(shot.phase));
        picture->BlitAlphaRotoZoom(144, 211, 159, 235, TruncToPixel(shot.x - 25), TruncToPixel(y), 0, zoom, 1.0f,
                                   false, false);
        picture->SetBlendMode(BlendAdditive);
        picture->SetTint(1, 1, 1, 1);
    }
}

void EffectsManager::DrawGlow(float x, float y, float size) {
    if (size > 1.5f) size = 1.5f;
    int n = TruncToInt(size * 80);
    // Keeps the modulo below from dividing by zero: a size of 0.01 would give 0.
    if (n < 1) n = 1;
    // Both numbers are drawn before the picture is tested, so the rand sequence does not depend on
    // there being one. For size 0.5, n is 40, the zoom lies between 0.2 and 0.59 and the alpha is
    // 0.25.
    const int a = rand() % 40;
    const int b = rand() % n;
    const float angle = (a / 100.0f + 0.6f) * 400;
    const float zoom = b / 100.0f + 0.2f;
    const float alpha = size / 2;
    if (weaponsPicture == nullptr) return;
    weaponsPicture->BlitAlphaRotoZoom(118, 76, 157, 117, TruncToPixel(x), TruncToPixel(y), angle, zoom, alpha, false,
                                      false);
}
