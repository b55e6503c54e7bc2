/*
 * Runs long swimmers that cross the screen from top to bottom and shoot from the head while young.
 * Spawning rolls a curve and clears the progress, leaving the piece arrays as they were. The
 * update slides a window of curve parameter along that curve, samples it into the arrays, then
 * draws and fires from what it stored, so the sampling has to come first. Both steps read
 * PlayerShip, which must exist. The update itself frees a record once the tail end reaches the
 * bottom.
 */
#include "game/effects/SegmentedCreature.h"

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Curves.h"
#include "engine/window/QorWindow.h"
#include "game/Convert.h"
#include "game/SharedState.h"
#include "game/aliens/Layer.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

namespace {

// Sprites of the pieces in the weapons picture.
struct PieceSprite {
    float x1, y1, x2, y2;
};
constexpr PieceSprite kTail = {363, 168, 418, 231};
constexpr PieceSprite kBody = {363, 250, 416, 309};
constexpr PieceSprite kYoungHead = {418, 327, 473, 391};
constexpr PieceSprite kGrownHead = {363, 327, 418, 391};

void DrawPiece(QorGraphic* picture, const SegmentedCreature& creature, int index, const PieceSprite& sprite) {
    picture->BlitAlphaRotoZoom(sprite.x1, sprite.y1, sprite.x2, sprite.y2, TruncToPixel(creature.pieceX[index]),
                               TruncToPixel(creature.pieceY[index]), creature.pieceAngle[index], 1.0f, 1.0f, false,
                               false);
}

// A control or end x too near an edge is brought back onto the screen.
float CorrectEdgeX(float x) {
    // A left-hand x is rolled anew to 20..169, a right-hand one moves back by 150. That is enough
    // for a control x, at most 149 beyond an on-screen startX: 900 on an 800 wide screen becomes
    // 750.
    if (x <= 20) {
        int roll = rand();
        return static_cast<float>(roll % 150 + 20);
    }
    if (x >= kScreenWidth) return x - 150;
    return x;
}

}  // namespace

void EffectsManager::SpawnSegmentedCreature() {
    SegmentedCreature* creature = nullptr;
    for (SegmentedCreature& candidate : creatures) {
        if (candidate.active != 1) {
            creature = &candidate;
            break;
        }
    }
    if (creature == nullptr) return;
    creature->age = 0;
    creature->active = 1;
    int length = rand();
    creature->length = static_cast<float>((length % 10) / 100.0 + 0.35);
    creature->tailPosition = creature->headPosition = creature->wavePhase = 0;
    int step = rand();
    creature->waveStep = static_cast<float>((step % 25) / 100.0 + 0.1);
    int startX = rand();
    creature->startX = static_cast<float>(startX % kScreenWidth);
    creature->startY = -400;
    int control = rand();
    creature->controlX = creature->startX + static_cast<float>(control % 300 - 150);
    creature->controlY = 150;
    // Over the scene the creature heads for the ship.
    if (PlayerShip->waterFlag == 1) {
        int endX = rand();
        creature->endX = static_cast<float>(endX % kScreenWidth);
    } else {
        creature->endX = PlayerShip->x;
    }
    // The curve has to end below the screen: the record is freed only when one of the first two
    // samples reaches kScreenHeight, and a curve ending higher would never get there.
    creature->endY = 620;
    creature->controlX = CorrectEdgeX(creature->controlX);
    creature->endX = CorrectEdgeX(creature->endX);
}

void EffectsManager::UpdateSegmentedCreature(int index) {
    if (index < 0 || index >= kCreatureCount) return;
    SegmentedCreature& creature = creatures[index];
    if (creature.active == 0) return;
    activityCount += 1;

    creature.wavePhase += 0.05f;
    // The head is set from the tail before the tail moves on. Once the head is held at 1.0 the
    // tail keeps closing in, so the creature shortens as it leaves.
    creature.headPosition = creature.length + creature.tailPosition;
    creature.tailPosition += 0.004f;
    if (creature.headPosition >= 1.0f) creature.headPosition = 1.0f;

    QorGraphic* picture = weaponsPicture;
    const bool overScene = PlayerShip->waterFlag == 0;
    if (picture != nullptr) picture->SetBlendMode(BlendAlpha);

    // Sample the curve from the tail to the head while its control point
    // waves; the first two samples only lead in.
    float phase = creature.wavePhase;
    float t = creature.tailPosition;
    int samples = 0;
    int pieces = 0;
    // Stands in for the point before the first sample. The heading made from it means nothing, but
    // the second sample replaces it before the first piece reads it.
    float previousX = creature.controlX, previousY = creature.controlY;
    float heading = 0;
    QorPoint start, end, control, point;
    start.x = creature.startX;
    start.y = creature.startY;
    end.x = creature.endX;
    end.y = creature.endY;
    // A length of 0.44 leaves a window of 0.436 after the tail's step, so samples 0.03 apart
    // number 15 and the pieces 13, far below the array size.
    while (t <= creature.headPosition) {
        // Each sample sees the control point swung a little further, so neighbouring pieces lie on
        // slightly different curves and the body bends.
        phase += creature.waveStep;
        control.x = creature.controlX + 100 * std::cos(phase);
        control.y = creature.controlY;
        QuadraticBezier(&point, &end, &control, &start, t);
        float px = static_cast<float>(point.x);
        float py = static_cast<float>(point.y);
        samples += 1;
        if (samples <= 2) {
            if (py >= kScreenHeight) {
                // The creature has swum off the bottom.
                creature.active = 0;
                if (picture != nullptr) picture->SetBlendMode(BlendAdditive);
                return;
            }
        } else if (pieces < SegmentedCreaturePieces) {
            creature.pieceX[pieces] = px;
            creature.pieceY[pieces] = py;
            creature.pieceAngle[pieces] = heading + 180;
            creature.lastIndex = static_cast<float>(pieces);
            pieces += 1;
            // Sample 3 is the tail piece. The sound acts as the timer: no new clutch until it has
            // ended. It also plays from y 450 down, where no eggs are laid.
            if (samples == 3 && overScene && !IsSlotPlaying(OeufSound)) {
                // The tail lays its eggs while the egg sound is free.
                PlaySlot(OeufSound);
                if (py < 450) {
                    for (int i = 0; i < 6; i++) {
                        // Two statements fix the order of the rand calls; as arguments of one call
                        // their order would be up to the compiler.
                        int ry = rand();
                        int rx = rand();
                        SpawnEnemyShot(px + rx % 30, py + ry % 30, 0, 0, EnemyShotEgg);
                    }
                }
            }
        }
        heading = DirectionAngle(previousX - px, previousY - py);
        previousX = px;
        previousY = py;
        if (py > kScreenHeight) break;
        t += 0.03f;
    }

    // A frame with only the two lead-in samples stores no piece; lastIndex and the arrays then
    // still hold an earlier frame's pieces, which are drawn again.
    int last = static_cast<int>(creature.lastIndex);
    if (last < 0) last = 0;
    if (last >= SegmentedCreaturePieces) last = SegmentedCreaturePieces - 1;
    if (picture != nullptr && overScene) {
        GameWindow->SetView(-37.5f, 12, 0, 1, false);
        picture->SetTint(0, 0, 0, 0.2f);
        DrawPiece(picture, creature, 0, kTail);
        for (int i = last - 1; i >= 1; i--) {
            picture->SetTint(0, 0, 0, 0.2f);
            DrawPiece(picture, creature, i, kBody);
        }
        picture->SetTint(0, 0, 0, 0.2f);
        DrawPiece(picture, creature, last, kGrownHead);
    }
    if (picture != nullptr) picture->SetTint(1, 1, 1, 1);
    GameWindow->ResetView();

    if (picture != nullptr) {
        DrawPiece(picture, creature, 0, kTail);
        for (int i = last - 1; i >= 1; i--) DrawPiece(picture, creature, i, kBody);
    }
    creature.age += 4;
    if (creature.age < 200) {
        if (picture != nullptr) DrawPiece(picture, creature, last, kYoungHead);
        // The head takes its chance from the level's odds, not the frame's,
        // so a red alert does not make it fire more often. With odds below
        // 10 the divisor is 0 and the head never fires.
        int roll = rand();
        int divisor = LevelFireOdds / 10;
        // At odds of 200 the divisor is 20 and the chance about one in 20 a frame. Odds of 10 to
        // 19 give divisor 1, whose remainder is never 1, so the head stays silent there too.
        if (divisor != 0 && roll % divisor == 1) {
            int spread = rand();
            float a = static_cast<float>(spread % 100 - 50) / 22;
            PlaySlot(LaserGunTinySound);
            SpawnEnemyShot(creature.pieceX[last] + 20, creature.pieceY[last] + 30, a, 2.2f, EnemyShotPellet);
        }
    } else if (picture != nullptr) {
        DrawPiece(picture, creature, last, kGrownHead);
    }
    if (picture != nullptr) picture->SetBlendMode(BlendAdditive);
}
