// Set-up of a freshly loaded level's aliens: the type table's frames and
// insets, lives, targets as top-left corners, and the spacing of each
// layer's column along its path.

#include "game/aliens/AlienSetUp.h"

#include <cstdlib>

#include "game/Convert.h"
#include "game/aliens/Bosses.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"

namespace {

// position is where the next alien of the column starts on its path, and spacing is the room the
// last one took; both run on from call to call. With heights of 32 the aliens get 0, -40 and -80,
// each behind the one before.
void SetUpAlien(Alien& alien, int& position, int& spacing) {
    alien.kamikazePath = 0;
    alien.reserved196 = 0;
    // An inactive slot leaves position alone, so it makes no gap in the column.
    if (alien.active == 0) return;
    if (alien.type == 2 && FindExtraAlien(2)) {
        // One capturer at a time: the carried-over one is still flying.
        alien.active = 0;
        return;
    }
    alien.reserved188[0] = 0;
    alien.charge = 1.0f;
    alien.divesMade = 0;
    bool typed = alien.type >= 2 && alien.type < kAlienTypeCount;
    if (typed && AlienTypeTable[alien.type].tableInsets) {
        const float* insets = AlienTypeTable[alien.type].insets;
        alien.insetLeft = insets[0];
        alien.insetRight = insets[1];
        alien.insetTop = insets[2];
        alien.insetBottom = insets[3];
    }
    alien.frameDelay = 2;
    alien.frameCounter = 1;
    if (typed) {
        // A loaded alert alien goes back to type 18, whose row then supplies the frames.
        if (alien.type == 19) alien.type = 18;
        const AlienTypeSetUp& row = AlienTypeTable[alien.type];
        alien.firstFrame = row.firstFrame;
        alien.lastFrame = row.lastFrame;
        alien.frame = row.firstFrame;
        // A spread of 0 must skip the draw, as a remainder by 0 is undefined; a spread of 4 starts
        // at firstFrame plus 0 to 3.
        if (row.startSpread > 0) {
            int draw = rand();
            alien.frame = row.firstFrame + draw % row.startSpread;
        }
        alien.frameDelay = row.frameDelay;
        alien.frameCounter = row.frameCounter;
        if (alien.type == 9) {
            alien.speedX = -8;
            alien.speedY = 0;
            alien.moveMode = -1;
            alien.bossCounter = 0;
            alien.pulse = 1.0f;
        } else if (alien.type == 22) {
            alien.x = 300;
            alien.y = -300;
            alien.targetX = 300;
            alien.targetY = -300;
            alien.speedX = 0;
            alien.speedY = 0.5f;
            alien.moveMode = -1;
            alien.pulse = 1.0f;
            alien.heading = 180;
            alien.bossCounter = GreatBossPatrol;
            alien.pathPosition = 99999;
        }
    }
    // A placeholder is switched off but leaves a gap as wide as the last alien's, or 10 before the
    // level's first one.
    if (alien.type == kAlienPlaceholder) {
        alien.active = 0;
        position = TruncToInt(static_cast<double>(position) - spacing);
        return;
    }
    // Only types 0..25 get here (the image was taken in), so the index holds.
    float life = static_cast<float>(AlienLives[alien.type]);
    alien.life = life;
    alien.maxLife = life;
    // Turns a centre into a top-left corner: 400 with width 40 becomes 380. A second pass over the
    // same records would shift them again, so set-up must run once per load.
    alien.targetX = alien.targetX - alien.width / 2;
    alien.targetY = alien.targetY - alien.height / 2;
    alien.targeted = 0;
    alien.detached = 0;
    alien.pathPosition = static_cast<float>(position);
    spacing = TruncToInt(alien.height + 8);
    position = TruncToInt(static_cast<float>(position) - (alien.height + 8));
    if (alien.type == 22) {
        alien.state = Boss;
        alien.detached = 1;
        // Set again because the column position was stored over it above.
        alien.pathPosition = 99999;
        alien.bossCounter = GreatBossPatrol;
    } else {
        alien.state = FollowLayerPath;
        // Parked outside the 800 by 600 screen.
        alien.x = 850;
        alien.y = 850;
        alien.bossCounter = 0;
    }
    alien.killed = 0;
}

}  // namespace

void SetUpLevelAliens() {
    FreeLayerPaths(false);
    // The spacing carries over from one layer to the next.
    int spacing = 10;
    for (int i = 0; i < LevelLayerCount; ++i) {
        CurrentLevel.BuildLayerPoints(i);
        // The points are built even for a layer without active aliens, but its records stay
        // untouched.
        if (CurrentLevel.CountActiveAliens(i) == 0) continue;
        int position = 0;
        for (int j = 0; j < kAliensPerLayer; ++j) {
            Alien* alien = CurrentLevel.GetAlien(i, j);
            if (alien) SetUpAlien(*alien, position, spacing);
        }
    }
}
