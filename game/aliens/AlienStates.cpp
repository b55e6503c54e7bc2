/*
 * Moves, fires and draws one alien for one frame. UpdateAlien runs the step of the alien's state,
 * then its fire, then the capture step for type 2, and draws it last. The usual round is a glide
 * to the target place, hovering there, a dive along a path and the glide back; some types turn to
 * the Boss state on arrival or during a dive. Anchor, timer and path position carry the movement
 * from frame to frame, while DiversNow, AliensSeen and DamageSmokeCounter are shared between
 * aliens.
 */
#include "game/aliens/AlienStates.h"

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/aliens/AlienFire.h"
#include "game/aliens/Bosses.h"
#include "game/aliens/Capture.h"
#include "game/aliens/Layer.h"
#include "game/aliens/Motion.h"
#include "game/aliens/Scene.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

AlienStatesRunState AlienStatesState;

namespace {

RunStateRegistration statesReset([] { AlienStatesState = AlienStatesRunState{}; });

// The drawing angle of a frame: set by the state step where it says so,
// otherwise the heading at the time it is stored.
struct DrawingAngle {
    // Kept apart from the value because 0 is a valid angle.
    bool set = false;
    float value = 0;
    void Set(float angle) {
        set = true;
        value = angle;
    }
};

// The second test sees the result of the first, so the heading must be a whole number to come to
// rest at exactly 180, which the glide waits for: 178, 179, 180.
void TurnToward180(Alien* alien) {
    if (alien->heading < 180) alien->heading += 1;
    if (alien->heading > 180) alien->heading -= 1;
}

// Takes the dive path's point at index into the alien's position, relative
// to the dive origin.
void FollowDivePoint(Alien* alien, KamikazePath* path, int index, DrawingAngle* angle) {
    int px = 0, py = 0, pa = 0;
    // Without a path or a point the alien stays where it is and no angle is set.
    if (path == nullptr || !path->GetPathPoint(index, &px, &py, &pa)) return;
    alien->x = px + alien->anchorX;
    alien->y = py + alien->anchorY;
    alien->drawAngle = static_cast<float>(pa);
    angle->Set(alien->drawAngle);
    // Sight compares type 10's heading with the direction of the ship, so the heading must follow
    // the path.
    if (alien->type == 10) alien->heading = static_cast<float>(pa);
}

void ReturnToGlideFromDive(Alien* alien) {
    alien->timer = 0;
    alien->state = MoveToTarget;
    alien->pathPosition = 2.0f;
    alien->captureCounter = 0;
    int delay = rand();
    alien->diveDelay = delay % FireDelaySpread + 30;
    // The glide measures its steps from this anchor, so it must be the place where the alien broke
    // off.
    alien->anchorX = alien->x;
    alien->anchorY = alien->y;
}

void MoveToTargetStep(Alien* alien, DrawingAngle* angle) {
    TurnTowardDown(alien);
    if (alien->type == 9) {
        // The sweeping boss turns twice as fast.
        if (alien->heading < 180) alien->heading += 1;
        if (alien->heading > 180) alien->heading -= 1;
        if (alien->heading < 180) alien->heading += 1;
        if (alien->heading > 180) alien->heading -= 1;
    }
    angle->Set(alien->heading);
    if (alien->type == 10) alien->charge = 0;
    if (alien->timer < 100) {
        TurnToward180(alien);
        // Measured from the fixed anchor, not the moving position, so the 100 steps are equal:
        // from 506 to a target of 100 it is (506 - 106) / 100 = 4 a frame.
        float stepX = (alien->anchorX - (alien->targetX + 6)) / 100;
        float stepY = (alien->anchorY - alien->targetY) / 100;
        alien->timer += 1;
        alien->x -= stepX;
        alien->y -= stepY;
    } else if (alien->heading == 180) {
        alien->state = Hover;
        alien->diveDelay = 60;
        alien->heading = 180;
        angle->Set(180);
        alien->timer = 0;
        alien->anchorX = alien->x;
        alien->anchorY = alien->y;
        if (alien->type == 8 || alien->type == 9 || alien->type == 25) {
            AliensSeen += 50;
            alien->state = Boss;
            alien->bossCounter = 0;
        } else if (alien->type == 22) {
            AliensSeen += 50;
            // The exact comparison works because DiveStep sets the charge to 1.0f once it gets
            // there.
            if (alien->charge == 1.0f) alien->state = Boss;
        }
    }
}

// Starts a dive; false when no usable path was drawn (the alien hovers on,
// its dive delay already re-armed).
bool StartDive(Alien* alien, DrawingAngle* angle) {
    // The delay is drawn before the checks that can fail, so a failed start is tried again only
    // after at least 30 more countdown steps.
    alien->pathPosition = 2.0f;
    int delay = rand();
    alien->diveDelay = delay % FireDelaySpread + 30;
    if (KamikazePathCount <= 0) return false;
    int pick = rand() % KamikazePathCount;
    KamikazePath* path = &KamikazePaths[pick];
    // A dive starts at point 2, so a path needs three points.
    if (path->PathPointCount() < 3) return false;
    alien->kamikazePath = DivePathHandle(pick);
    alien->state = Dive;
    alien->divesMade += 1;
    if (alien->divesMade >= 3) {
        // From its third dive on the alien comes back to a new column. A
        // width that leaves no room still draws, into the one column.
        int room = TruncToInt(780 - alien->width);
        if (room == 0) room = 1;
        int column = rand();
        // With a width of 40 the room is 740 and the new column lies from 10 to 749.
        alien->targetX = static_cast<float>(column % room + 10);
    }
    alien->captureCounter = 0;
    // Counted at once, so that aliens updated later in the same frame see the new number of
    // divers.
    DiversNow += 1;
    alien->anchorX = alien->x;
    alien->anchorY = alien->y;
    alien->heading = 180;
    FollowDivePoint(alien, path, 2, angle);
    return true;
}

void HoverStep(Alien* alien, DrawingAngle* angle) {
    bool capture = CaptureInProgress();
    // The countdown stands still while the limit of divers is reached or a capture runs.
    if (DiversNow < MaxDivers && !capture) alien->diveDelay -= 1;
    if (alien->diveDelay <= 0 && !capture && DiversNow < MaxDivers && StartDive(alien, angle)) return;
    angle->Set(alien->heading);
    // At 0.06 radians a frame, one circle of radius 6 takes about 105 frames.
    alien->timer += 0.06f;
    if (alien->timer > 6.28f) alien->timer = 0;
    alien->x = static_cast<float>(alien->anchorX + 6 * std::cos(alien->timer));
    alien->y = static_cast<float>(alien->anchorY + 6 * std::sin(alien->timer));
}

void DiveStep(Alien* alien, DrawingAngle* angle) {
    // Once FindLayerAlien finds no type 8, the charge grows by 0.05 a frame, so from 0 it takes
    // about 20 frames to fill.
    if (alien->type == 22 && alien->charge < 1.0f && FindLayerAlien(8) == nullptr) {
        alien->charge += 0.05f;
        if (alien->charge >= 1.0f) {
            alien->charge = 1.0f;
            if (alien->bossCounter > GreatBossFountain) alien->bossCounter = GreatBossFountain;
        }
    }
    if (alien->type == 16 && alien->y < 360) {
        int roll = rand();
        if (roll % 95 == 45) {
            alien->state = Boss;
            // BossStep draws with the heading, so it takes over the dive's angle to keep the
            // picture from jumping.
            alien->heading = alien->drawAngle;
        }
    }
    if (CaptureInProgress() && alien->type != 2) ReturnToGlideFromDive(alien);
    if (alien->beaming == 1) {
        // The capturer stands still while its beam is on.
        alien->anchorX = alien->x;
        alien->anchorY = alien->y;
        return;
    }
    alien->pathPosition += 2.0f;
    KamikazePath* path = DivePathOf(alien);
    int count = path != nullptr ? path->PathPointCount() : 0;
    // Ends the dive before an index past the last point is read: a path of 10 points uses 4, 6 and
    // 8 after the starting 2. A missing path counts 0 and ends the dive at once.
    if (static_cast<float>(count) <= alien->pathPosition) {
        alien->timer = 0;
        alien->state = MoveToTarget;
        // Ended low or outside: back in from just above the top edge.
        if (alien->y >= 590 || alien->x > 840 || alien->x < alien->width) alien->y = -alien->height;
        // Taken after the jump to the top, or the glide would be measured from the old height.
        alien->anchorX = alien->x;
        alien->anchorY = alien->y;
        alien->heading = 0;
        int delay = rand();
        alien->diveDelay = delay % FireDelaySpread + 30;
        return;
    }
    FollowDivePoint(alien, path, TruncToInt(alien->pathPosition), angle);
}

void BossStep(Alien* alien, DrawingAngle* angle) {
    UpdateBoss(alien);
    angle->Set(alien->heading);
    if (CaptureInProgress() && alien->type != 2) ReturnToGlideFromDive(alien);
}

// The thicker the smoke, the weaker the boss: puffs come every life / D + 1
// frames while its life is below the threshold.
void DamageSmoke(Alien* alien, float threshold, float divisor, float offsetX, float offsetY) {
    if (!(alien->life < threshold)) return;
    DamageSmokeCounter += 1;
    // With divisor 90, a life of 270 puffs every 4 frames and a life of 90 every 2. The counter is
    // shared, so two smoking bosses advance it together.
    if (!(DamageSmokeCounter >= alien->life / divisor + 1)) return;
    DamageSmokeCounter = 0;
    const int kinds[2] = {20, 19};
    for (int kind : kinds) {
        int rx = rand() % 40;
        int ry = rand() % 40;
        Effects->SpawnDebris(alien->x + offsetX + rx, alien->y + offsetY + ry, kind);
    }
}

void GreatBossSmoke(Alien* alien) {
    if (!(alien->life < 500)) return;
    DamageSmokeCounter += 1;
    if (!(DamageSmokeCounter >= alien->life / 100 + 1)) return;
    DamageSmokeCounter = 0;
    // Its offsets are themselves random and stand where the other bosses'
    // fixed offsets do, so each puff still adds its own spread of 40.
    const int kinds[4] = {20, 20, 19, 19};
    for (int kind : kinds) {
        // Separate statements fix the order of the draws, which the arguments of one call would
        // leave open.
        int offsetX = rand() % 70;
        int rx = rand() % 40;
        int offsetY = rand() % 80;
        int ry = rand() % 40;
        Effects->SpawnDebris(alien->x + (60 + offsetX) + rx, alien->y + (40 + offsetY) + ry, kind);
    }
}

void DrawByType(Alien* alien, float angle) {
    switch (alien->type) {
    case 3:
    case 17:
    case 24: {
        float facing = FacingShipAngle(alien);
        DrawAlien(alien, facing, 1.0f);
        // Replaces the angle UpdateAlien has just stored, since these types are drawn facing the
        // ship however they move.
        alien->drawAngle = facing;
        break;
    }
    case 9:
        AliensSeen += 50;
        DrawAlien(alien, angle, 1.0f);
        if (alien->charge > 0 && alien->heading == 180 && alien->pulse == 1.0f) {
            Effects->AlienVolley(alien, alien->x + 35, alien->y + 95, 0);
            Effects->AlienVolley(alien, alien->x + 72, alien->y + 95, 1);
        }
        DamageSmoke(alien, 300, 90, 40, 40);
        break;
    case 22:
        AliensSeen += 50;
        DrawAlien(alien, angle, alien->charge);
        if (IsSlotPlaying(LaserElphSound) && alien->state == Boss) {
            DrawLaserFlash(alien->x + 33, alien->y + 137, 0.7f);
            DrawLaserFlash(alien->x + 132, alien->y + 139, 0.7f);
        }
        GreatBossSmoke(alien);
        break;
    case 8:
        AliensSeen += 50;
        DrawAlien(alien, angle, 1.0f);
        DamageSmoke(alien, 300, 80, 40, 30);
        break;
    case 19:
        // The alert alien blinks between about 0.05 and 0.25.
        alien->charge += alien->pulse;
        // At 0.002 a frame, one swing from 0.05 to 0.25 takes about 100 frames.
        if (alien->charge > 0.25f || alien->charge < 0.05f) alien->pulse = -alien->pulse;
        DrawAlien(alien, angle, alien->charge);
        break;
    case 16:
        AlienTrail(alien, angle);
        DrawAlien(alien, angle, 1.0f);
        if (alien->charge > 0 && angle == 180) DrawLaserFlash(alien->x + 9, alien->y + 40, alien->charge);
        break;
    default:
        AlienTrail(alien, angle);
        DrawAlien(alien, angle, 1.0f);
        break;
    }
}

}  // namespace

void UpdateAlien(Alien* alien) {
    if (alien == nullptr) return;
    DrawingAngle angle;
    switch (alien->state) {
    case MoveToTarget: MoveToTargetStep(alien, &angle); break;
    case Hover: HoverStep(alien, &angle); break;
    case Dive: DiveStep(alien, &angle); break;
    case Boss: BossStep(alien, &angle); break;
    // An alien in another state, such as FollowLayerPath, is not moved here but still goes through
    // the fire and drawing below.
    default: break;
    }

    AlienFire(alien);
    float drawAngle = angle.set ? angle.value : alien->heading;
    if (alien->type == 2) CaptureStep(alien, &drawAngle);
    alien->drawAngle = drawAngle;
    DrawByType(alien, drawAngle);
}

void DrawLaserFlash(float x, float y, float size) {
    if (size > 1.5f) size = 1.5f;
    int n = TruncToInt(size * 80);
    // The remainder below needs at least 1, also for a size of 0.
    if (n < 1) n = 1;
    int alphaRoll = rand() % 40;
    float alpha = static_cast<float>(0.6 + alphaRoll / 100.0);
    int zoomRoll = rand() % n;
    // A size of 0.5 gives n = 40 and a zoom from 0.2 to 0.59; the cap of 1.5 allows up to 1.39.
    float zoom = static_cast<float>(0.2 + zoomRoll / 100.0);
    float turn = alpha * 400;
    QorGraphic* picture = Effects->weaponsPicture;
    if (picture == nullptr) return;
    picture->BlitAlphaRotoZoom(204, 132, 241, 170, TruncToPixel(x + 2), TruncToPixel(y), turn, zoom, alpha, false,
                               false);
}
