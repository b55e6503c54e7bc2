// The level lists: the list last loaded, the progression's values and the
// aliens carried over.

#include "game/level/LevelList.h"

#include <cstdlib>
#include <cstring>

#include "game/RunState.h"

QorIniFile LevelList;
LevelListRunState LevelListState;

namespace {

RunStateRegistration levelListReset([] {
    LevelList.LoadIniFile(nullptr);
    // Assigning over the object in place keeps the header's references, such as LevelNumber and
    // ExtraAliens, bound to the values just reset.
    LevelListState = LevelListRunState{};
});

}  // namespace

// Each source alien takes the first ExtraAliens record whose active is not 1. Once all 32 are
// taken, the remaining aliens are skipped, so the scan order decides who is carried over.
void CarryOverAliens() {
    int layers = CurrentLevel.GetLayerCount();
    // Alien 0 of every layer first, then alien 1 of every layer, and so on.
    for (int i = 0; i < kAliensPerLayer; ++i) {
        for (int l = 0; l < layers; ++l) {
            Alien* alien = CurrentLevel.GetAlien(l, i);
            if (!alien || alien->active == 0 || alien->type <= 1) continue;
            Alien* free = nullptr;
            for (Alien& extra : ExtraAliens.aliens) {
                if (extra.active != 1) {
                    free = &extra;
                    break;
                }
            }
            if (!free) continue;
            // A path follower leaves its layer behind, so it is anchored where it stands and
            // switched to MoveToTarget. This edits the CurrentLevel record before the copy.
            if (alien->state == FollowLayerPath) {
                alien->timer = 0;
                alien->state = MoveToTarget;
                alien->pathPosition = 2.0f;
                alien->captureCounter = 0;
                alien->diveDelay = rand() % FireDelaySpread + 30;
                alien->anchorX = alien->x;
                alien->anchorY = alien->y;
            }
            *free = *alien;
        }
    }
}

void ClearExtraAliens() { std::memset(&ExtraAliens, 0, sizeof ExtraAliens); }

// Segments stay untouched even with clear, and the list is freed through its handle.
void FreeLayerPaths(bool clear) {
    int layers = CurrentLevel.GetLayerCount();
    for (int l = 0; l < layers; ++l) {
        CurrentLevel.FreeLayerPoints(l);
        if (clear) {
            LevelLayer* layer = CurrentLevel.GetLayer(l);
            layer->reserved0 = 0;
            std::memset(layer->aliens, 0, sizeof layer->aliens);
        }
    }
}
