/*
 * Runs one frame of play and decides when the level ends. UpdateGameScene first resets the values
 * shared within the frame, then draws all shadows, updates the carried-over aliens and the layers,
 * which rebuild those values, and finally reads them for the laser sound and for IsLevelComplete.
 * New aliens take over inactive records of the current level through PlaceSpawnedAlien, so no
 * record is created during play. The order of the steps matters, since the counts are only
 * complete after the last layer has run.
 */
#include "game/aliens/Scene.h"

#include <cstdlib>

#include "engine/input/Input.h"
#include "game/LevelStart.h"
#include "game/RunState.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Layer.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

SceneRunState SceneState;

namespace {

RunStateRegistration sceneReset([] { SceneState = SceneRunState{}; });

// The layers the scene runs: never more than the record holds.
int SceneLayerCount() {
    if (LevelLayerCount > kMaxLayers) return kMaxLayers;
    return LevelLayerCount;
}

// The layers the slot-by-slot searches visit.
int SearchLayerCount() {
    int count = CurrentLevel.GetLayerCount();
    return count > kMaxLayers ? kMaxLayers : count;
}

bool LayerStarted(const LevelLayer* layer) {
    return static_cast<float>(layer->startPosition) >= ScrollPosition;
}

}  // namespace

void UpdateGameScene(int bannerX) {
    int special = rand();
    if (special % 7000 == 1) SpawnSpecialAlien();
    AliensSeen = 0;

    // A red alert (the background tint below 1) makes the aliens fire three
    // times as often, but never more often than the odds of 100.
    if (PlayerShip->backgroundTint >= 1.0f)
        FireOdds = LevelFireOdds;
    else
        FireOdds = LevelFireOdds / 3;
    // Level odds of 600 become 200 on red alert; odds of 240 would become 80 and are raised to
    // 100.
    if (FireOdds < 100) FireOdds = 100;

    Effects->UpdateEnemyShots();
    // Cleared before the aliens run and passed to the loop after them, so the loop falls silent in
    // a frame where nothing raises it.
    RazorLaserVolume = 0;

    if (bannerX <= 100) {
        ScrollPosition -= 1.0f;
        if (ScrollPosition <= -1.0f) ScrollPosition = -1.0f;
    }

    // A level file that could not be read, or one without layers, holds no
    // alien: it counts as complete at once, and the next level is loaded.
    if (LevelLoadFailed) {
        NextLevel();
        return;
    }
    int layers = SceneLayerCount();
    if (layers <= 0) return;

    DiversNow = 0;
    BeginLayerFrame();
    Effects->DrawEggShadows();
    Effects->DrawBonuses();
    // All layer shadows come before the first alien, so no shadow is painted over an alien.
    for (int i = 0; i < layers; i++) DrawLayerShadows(i);
    for (Alien& alien : ExtraAliens.aliens)
        if (alien.active == 1) DrawAlienShadow(&alien);
    for (Alien& alien : ExtraAliens.aliens) {
        if (alien.active == 0) continue;
        AdvanceAnimation(&alien);
        UpdateAlien(&alien);
        PlayerShip->CollideShipWithAlien(&alien);
    }
    for (int i = 0; i < layers; i++) UpdateLayer(i);

    SetSlotVolume(RazorLaserLoop, static_cast<int>(RazorLaserVolume));
    Effects->UpdateDebris();
    Effects->UpdatePraiseTexts();
    if (IsLevelComplete()) NextLevel();
}

// Records of layers that have not started are taken too. UpdateLayer skips such a layer, so an
// alien put there does not move until the wave starts.
Alien* FindFreeAlienRecord() {
    int layers = SearchLayerCount();
    for (int slot = 0; slot < kAliensPerLayer; slot++) {
        for (int layer = 0; layer < layers; layer++) {
            Alien* alien = CurrentLevel.GetAlien(layer, slot);
            if (alien != nullptr && alien->active == 0) return alien;
        }
    }
    return nullptr;
}

void PlaceSpawnedAlien(Alien* alien, int type, int firstFrame, int lastFrame, float x, float y) {
    alien->type = type;
    alien->firstFrame = firstFrame;
    alien->lastFrame = lastFrame;
    alien->frame = firstFrame;
    alien->frameCounter = 0;
    alien->width = AlienPictureWidth(firstFrame);
    alien->height = AlienPictureHeight(firstFrame);
    // Being detached sends the alien straight to UpdateAlien instead of the layer's path, and the
    // large pathPosition lets DrawLayerShadows give it a shadow.
    alien->detached = 1;
    alien->pathPosition = 99999;
    alien->active = 1;
    alien->killed = 0;
    alien->insetLeft = alien->insetRight = alien->insetTop = alien->insetBottom = 2.0f;
    alien->x = alien->anchorX = x;
    alien->y = alien->anchorY = y;
    int targetX = rand();
    // The target lies at x 45 to 764 and y 20 to 199, in the upper part of the screen.
    alien->targetX = static_cast<float>(targetX % 720 + 45);
    int targetY = rand();
    alien->targetY = static_cast<float>(targetY % 180 + 20);
    alien->state = MoveToTarget;
    int heading = rand();
    alien->heading = static_cast<float>(heading % 360);
    int delay = rand();
    alien->diveDelay = delay % FireDelaySpread + 30;
    alien->timer = 0;
    alien->life = static_cast<float>(AlienLives[type]);
}

void SpawnSpecialAlien() {
    Alien* alien = FindFreeAlienRecord();
    if (alien == nullptr) return;
    PlaceSpawnedAlien(alien, 5, 13, 13, 400, -50);
    alien->charge = 1.0f;
}

bool SpawnRandomAlien(float x, float y) {
    // Cases 0 to 4 are open on every level, case 5 from level 12 and the default case from level
    // 23.
    int choices = LevelNumber < 12 ? 5 : (LevelNumber <= 22 ? 6 : 7);
    Alien* found = nullptr;
    int layers = SearchLayerCount();
    for (int layer = 0; layer < layers && found == nullptr; layer++) {
        LevelLayer* record = CurrentLevel.GetLayer(layer);
        // Only started layers are updated, so a hatchling placed in one of them moves right away.
        if (record == nullptr || !LayerStarted(record)) continue;
        for (Alien& alien : record->aliens) {
            // The bosses' records are never taken, dead or alive.
            if (alien.type == 8 || alien.type == 9 || alien.type == 22) continue;
            if (alien.active != 1) {
                found = &alien;
                break;
            }
        }
    }
    if (found == nullptr) return false;

    int choice = rand() % choices;
    int type = 4, first = 12, last = 12;
    switch (choice) {
    case 0: type = 4; first = last = 12; break;
    case 1: type = 14; first = last = 18; break;
    case 2: type = 15; first = last = 19; break;
    // PlaceSpawnedAlien does not touch frameDelay, so types with two frames must set it here. The
    // first three cases keep the old delay, which does not show with a single frame.
    case 3: type = 11; first = 1; last = 2; found->frameDelay = 3; break;
    case 4: type = 13; first = 20; last = 21; found->frameDelay = 3; break;
    case 5:
        // On the volcano background the hatchling is a type 3.
        if (LevelBackground == 2) {
            type = 3; first = last = 11; found->frameDelay = 3;
        } else {
            type = 17; first = last = 27; found->frameDelay = 50;
        }
        break;
    default: type = 3; first = last = 11; found->frameDelay = 3; break;
    }
    PlaceSpawnedAlien(found, type, first, last, x, y);
    found->charge = 1.0f;
    PlaySlotUnlessPlaying(BirthSound);
    return true;
}

bool IsLevelComplete() {
    // This comes before the key test, so the N and L keys have no effect while a layer holds a
    // live alien of one of these types.
    if (FindLayerAlien(9) != nullptr || FindLayerAlien(22) != nullptr || FindLayerAlien(8) != nullptr ||
        FindLayerAlien(25) != nullptr)
        return false;
    if (AliensSeen >= 5) LevelEndCounter = 0;
    while (IsKeyDown(QorKeyCode::N) && IsKeyDown(QorKeyCode::L)) {
        WaitKeyRelease(QorKeyCode::N);
        return true;
    }
    int layers = SceneLayerCount();
    for (int i = 0; i < layers; i++) {
        LevelLayer* layer = CurrentLevel.GetLayer(i);
        // A wave still to come keeps the level open even when no alien is left, and restarts the
        // count of nearly empty frames.
        if (layer != nullptr && !LayerStarted(layer)) {
            LevelEndCounter = 0;
            return false;
        }
    }
    if (AliensSeen >= 5) return false;
    if (AliensSeen <= 0) return true;
    // With 1 to 4 aliens left the level goes on for 700 frames in a row and ends on the 701st; a
    // frame with 5 or more starts the count again.
    LevelEndCounter += 1;
    return LevelEndCounter > 700;
}

// Searches only the carried-over record. The type test in IsLevelComplete uses FindLayerAlien, so
// an alien found here does not hold the level open through that test.
Alien* FindExtraAlien(int type) {
    for (Alien& alien : ExtraAliens.aliens)
        if (alien.active != 0 && alien.type == type) return &alien;
    return nullptr;
}

Alien* FindLayerAlien(int type) {
    int layers = SearchLayerCount();
    for (int slot = 0; slot < kAliensPerLayer; slot++) {
        for (int layer = 0; layer < layers; layer++) {
            Alien* alien = CurrentLevel.GetAlien(layer, slot);
            if (alien != nullptr && alien->active != 0 && alien->type == type) return alien;
        }
    }
    return nullptr;
}
