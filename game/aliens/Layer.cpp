/*
 * Flies each started wave along its path and draws it. UpdateLayer tests each live alien against
 * the ship, animates it, and then either passes a detached one to UpdateAlien or places it on the
 * next path point, lets it fire and draws it with its trail. Near the end of the path it detaches
 * the alien, which belongs to the state machine from the next frame on. Shadows are a separate
 * pass that uses the position and drawAngle stored earlier. BeginLayerFrame has to run once a
 * frame before the layers, or the shared egg counter stops advancing.
 */
#include "game/aliens/Layer.h"

#include <cmath>
#include <cstdint>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/aliens/AlienFire.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/level/LevelFile.h"
#include "game/level/Paths.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

LayerRunState LayerState;

namespace {

RunStateRegistration layerReset([] { LayerState = LayerRunState{}; });

// The scroll position falls during a level, so a layer with start 500 starts when the scroll is
// down to 500 and stays started.
bool WaveStarted(const LevelLayer* layer) {
    return !(static_cast<float>(layer->startPosition) < ScrollPosition);
}

void DrawShadow(const Alien* alien) {
    QorGraphic* picture = AlienPicture(alien->frame);
    if (picture == nullptr) return;
    picture->SetTint(0, 0, 0, 0.2f);
    picture->BlitAlphaRotoZoom(0, 0, picture->GetPictureWidth(), picture->GetPictureHeight(),
                               TruncToPixel(alien->x - 25), TruncToPixel(alien->y + 12), alien->drawAngle, 1.0f,
                               1.0f, false, false);
    picture->SetTint(1, 1, 1, 1);
}

void DrawShadowOf(Alien* alien) {
    if (alien->type == 2 && alien->holdsShip == 1)
        PlayerShip->DrawHeldShipShadow(alien->x, alien->y, alien->drawAngle, alien);
    if (alien->type != 19) DrawShadow(alien);
}

void LayEgg(Alien* alien) {
    if (!LayerState.eggCountedThisFrame) {
        EggLayCounter += 1;
        LayerState.eggCountedThisFrame = true;
    }
    // The counter goes back to 0 only when an egg is really laid. If the alien is outside x 10 to
    // 760 it stays above 10, and the next layer of eggs inside that range lays at once.
    if (EggLayCounter > 10) {
        PlaySlotUnlessPlaying(OeufSound);
        if (10 < alien->x && alien->x < 760) {
            Effects->SpawnEnemyShot(alien->x + 20, alien->y + 40, 0, 0, EnemyShotEgg);
            EggLayCounter = 0;
        }
    }
}

}  // namespace

void BeginLayerFrame() { LayerState.eggCountedThisFrame = false; }

void AdvanceAnimation(Alien* alien) {
    alien->frameCounter += 1;
    // A delay of 3 changes the frame on every fourth call. With firstFrame equal to lastFrame the
    // picture stays the same.
    if (alien->frameCounter > alien->frameDelay) {
        alien->frameCounter = 0;
        alien->frame += 1;
        if (alien->frame > alien->lastFrame) alien->frame = alien->firstFrame;
    }
}

void DrawAlien(const Alien* alien, float angle, float alpha) {
    QorGraphic* picture = AlienPicture(alien->frame);
    if (picture == nullptr) return;
    picture->BlitAlphaRotoZoom(0, 0, picture->GetPictureWidth(), picture->GetPictureHeight(), TruncToPixel(alien->x),
                               TruncToPixel(alien->y), angle, 1.0f, alpha, false, false);
}

float DirectionAngle(float dx, float dy) {
    float length = std::sqrt(dy * dy + dx * dx);
    if (length == 0) length = 1;
    // 6.28 stands for a full turn, and 57.3248405 turns radians into degrees.
    float a;
    // acos covers only half a turn, so the sign of dx picks the half. An alien 100 pixels right of
    // its goal (dx 100, dy 0) gets about 90; one straight above it (dx 0, dy -100) gets 6.28 -
    // 3.14 radians, about 180. With both 0 the result is about 270.
    if (dx > 0)
        a = static_cast<float>(std::acos(static_cast<double>(dy / length)));
    else
        a = static_cast<float>(6.28 - std::acos(static_cast<double>(dy / length)));
    return static_cast<float>(a * 57.3248405);
}

float FacingShipAngle(const Alien* alien) {
    return DirectionAngle(alien->x - PlayerShip->x, alien->y - PlayerShip->y);
}

void UpdateLayer(int layerIndex) {
    if (CurrentLevel.CountActiveAliens(layerIndex) == 0) return;
    LevelLayer* layer = CurrentLevel.GetLayer(layerIndex);
    int count = 0;
    PathPoint* points = CurrentLevel.GetLayerPoints(layerIndex, &count);
    if (layer == nullptr || points == nullptr || count <= 0) return;
    if (!WaveStarted(layer)) return;
    // 50 frames after the start; worked out wide so that no start value can
    // overflow.
    if (static_cast<float>(static_cast<int64_t>(layer->startPosition) - 50) == ScrollPosition)
        PlaySlot(WaveStartSound);

    for (Alien& alien : layer->aliens) {
        if (alien.type <= 1 || alien.active == 0) continue;
        // Counted before the path position is looked at, so aliens still waiting to enter keep the
        // level from counting as complete.
        AliensSeen += 1;
        if (alien.state == Dive) DiversNow += 1;
        PlayerShip->CollideShipWithAlien(&alien);
        // The collision can switch the alien off. Praise is for waves cleared on the path, so a
        // detached alien is left out.
        if (alien.active == 0) {
            if (alien.detached == 0) PraiseClearedWave(layerIndex, &alien);
            continue;
        }
        AdvanceAnimation(&alien);
        if (alien.detached == 1) {
            UpdateAlien(&alien);
            continue;
        }

        int i = TruncToInt(alien.pathPosition);
        alien.pathPosition += 4.0f;
        if (i < 0) continue;  // waits off the screen
        if (i == 0 || i == 1) {
            // Guards a path of a single point, where index 1 would be out of range.
            if (i > count - 1) i = count - 1;
            alien.x = points[i].x - alien.width / 2;
            alien.y = points[i].y - alien.height / 2;
            continue;
        }
        // pathPosition is already 4 ahead of i here. With 100 points the end is taken from i = 92
        // on, and the alien jumps to point 99; below that, points[i] is in range. The screen test
        // that follows still sees the x and y of the previous frame.
        if (static_cast<float>(count - 4) <= alien.pathPosition) {
            // The path's end: an alien that ended, or would settle, off the
            // screen is switched off; the others glide to their targets.
            if (alien.x > kScreenWidth || alien.x < 0 || alien.y > kScreenHeight || alien.y < 0) alien.active = 0;
            if (alien.targetX > kScreenWidth || alien.targetX < 0 || alien.targetY > kScreenHeight || alien.targetY < 0)
                alien.active = 0;
            alien.detached = 1;
            alien.timer = 0;
            alien.state = MoveToTarget;
            alien.heading = static_cast<float>(points[count - 1].angle);
            i = count - 1;
        } else {
            alien.heading = static_cast<float>(points[i].angle);
        }
        alien.drawAngle = alien.heading;
        AlienFire(&alien);
        alien.x = points[i].x - alien.width / 2;
        alien.y = points[i].y - alien.height / 2;
        // The anchor follows the alien along the path, so when it detaches the glide starts from
        // the last path point.
        alien.anchorX = alien.x;
        alien.anchorY = alien.y;
        switch (alien.type) {
        case 3:
        case 17:
        case 24: {
            float angle = FacingShipAngle(&alien);
            DrawAlien(&alien, angle, 1.0f);
            // Stored after drawing so that the next shadow pass turns the shadow the same way as
            // the picture; heading keeps the path's angle.
            alien.drawAngle = angle;
            break;
        }
        case 7:
        case 20:
            LayEgg(&alien);
            DrawAlien(&alien, alien.heading, 1.0f);
            break;
        default:
            AlienTrail(&alien, alien.heading);
            DrawAlien(&alien, alien.heading, 1.0f);
            break;
        }
    }
}

void PraiseClearedWave(int layerIndex, Alien* alien) {
    LevelLayer* layer = CurrentLevel.GetLayer(layerIndex);
    if (layer == nullptr) return;
    for (const Alien& other : layer->aliens)
        if (other.active == 1) return;
    // Setting the flag to -1 limits the layer to one praise text, even if aliens are later put
    // into its records and shot.
    if (layer->praiseFlag >= 0) {
        Effects->SpawnPraiseText(alien->x, alien->y);
        layer->praiseFlag = -1;
    }
}

void DrawLayerShadows(int layerIndex) {
    if (CurrentLevel.CountActiveAliens(layerIndex) == 0) return;
    LevelLayer* layer = CurrentLevel.GetLayer(layerIndex);
    if (layer == nullptr || !WaveStarted(layer)) return;
    for (Alien& alien : layer->aliens) {
        // An alien that has not entered the path yet casts no shadow. Spawned aliens pass the test
        // because their pathPosition is set to 99999.
        if (alien.type <= 1 || alien.active == 0 || !(alien.pathPosition > 1.0f)) continue;
        DrawShadowOf(&alien);
    }
}

void DrawAlienShadow(Alien* alien) {
    if (alien == nullptr) return;
    DrawShadowOf(alien);
}

void AlienTrail(Alien* alien, float angle) {
    switch (alien->type) {
    case 4:
    case 14:
    case 15:
        if (alien->state == FollowLayerPath) {
            TrailSparkCounter += 1;
            // Every third call makes a spark, whichever alien calls: three such aliens on their
            // paths give one spark a frame between them.
            if (TrailSparkCounter >= 3) {
                TrailSparkCounter = 0;
                Effects->SpawnSpark(alien->x + alien->width / 2, alien->y + alien->height / 2,
                                    alien->anchorX - alien->x, alien->anchorY - alien->y, 1);
            }
        }
        break;
    case 12:
    case 21:
        if (alien->state != Hover) Effects->SpawnLargeShot(alien->x, alien->y, angle, 12);
        break;
    case 10:
        if (alien->state != Hover) Effects->SpawnLargeShot(alien->x, alien->y, angle, 10);
        break;
    case 16:
        if (alien->state != Hover) Effects->SpawnLargeShot(alien->x, alien->y, angle, 16);
        break;
    case 25:
        if (alien->speedY > 0 || alien->detached == 0) Effects->SpawnLargeShot(alien->x, alien->y, angle, 25);
        break;
    default:
        break;
    }
}
