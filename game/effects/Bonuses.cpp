/*
 * Keeps the falling bonuses and the praise texts moving, both held in small fixed pools of the
 * effects manager. DropBonus fills a free record where an alien stands; UpdateBonuses then lowers
 * it, draws it and applies its effect to the ship on contact, while DrawBonuses only adds a dark,
 * offset copy. SpawnPraiseText and UpdatePraiseTexts do the same for the words, and a live text
 * also pays score and energy. UpdateDebris zeroes activityCount, so UpdatePraiseTexts has to run
 * after it for the live texts to stay counted.
 */
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "engine/text/QorFont.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

BonusKind BonusDropTable[kBonusDropTableSize] = {};

const char* const PraiseWords[kPraiseWordCount] = {
    "Cool!",   "Yeah!",      "Awesome!",   "WOW!",   "WoooO!",    "Great!",  "Good Job!",
    "Perfect!", "Brilliant!", "Well done!", "Fantastic!", "Super!", "Terrific!", "Holala!",
};

namespace {

// Puts every entry back to Shield, which is also what the zero initialiser gives, because Shield
// is 0.
RunStateRegistration bonusReset([] {
    for (BonusKind& kind : BonusDropTable) kind = Shield;
});

// 20 life off an alien; a killed one is switched off and scored.
void HurtAlien(Alien* alien) {
    // Both callers pass active aliens only; an inactive one would be scored again here. An alien
    // with 20 life is killed (20 - 20 = 0), one with 21 survives with 1.
    alien->life -= 20;
    if (alien->life <= 0) {
        alien->active = 0;
        if (PlayerShip != nullptr) PlayerShip->AlienDestroyed(alien);
    }
}

}  // namespace

void SmartBombDamage() {
    for (int layer = 0; layer < LevelLayerCount; layer++) {
        for (int i = 0; i < kAliensPerLayer; i++) {
            Alien* alien = CurrentLevel.GetAlien(layer, i);
            if (alien == nullptr) continue;
            // Aliens still waiting at the start of their path are spared.
            if (alien->type > 1 && alien->active != 0 && alien->pathPosition > 1.0f) HurtAlien(alien);
        }
    }
    // The extra aliens get no path test, so an active one is hit wherever it is. Types 1 and below
    // are left alone in both passes.
    for (Alien& alien : ExtraAliens.aliens) {
        if (alien.active != 0 && alien.type > 1) HurtAlien(&alien);
    }
}

namespace {

// The picture of a bonus kind, or null; entries 8 and 9 stay null.
QorGraphic* BonusPicture(QorGraphic* const* pictures, int kind) {
    // Kinds 0 to 9 index the array; -1 or 10 gives null instead of a read outside it. Callers must
    // still test the result, because an entry inside the range can be null too.
    if (kind < 0 || kind >= kBonusPictureCount) return nullptr;
    return pictures[kind];
}

}  // namespace

void EffectsManager::DropBonus(Alien* alien) {
    if (alien == nullptr) return;
    for (BonusPickup& bonus : bonuses) {
        if (bonus.life > 0) continue;
        bonus.life = 1.0f;
        bonus.x = alien->x;
        bonus.y = alien->y;
        // The random number is drawn only once a free record is found, so a drop lost to a full
        // pool does not advance the rand sequence. A draw of 123 picks entry 123 % 50 = 23.
        bonus.kind = BonusDropTable[rand() % kBonusDropTableSize];
        return;
    }
}

void EffectsManager::DrawBonuses() {
    for (const BonusPickup& bonus : bonuses) {
        if (bonus.life <= 0) continue;
        QorGraphic* picture = BonusPicture(bonusPictures, bonus.kind);
        if (picture == nullptr) continue;
        const int w = TruncToInt(picture->GetPictureWidth());
        const int h = TruncToInt(picture->GetPictureHeight());
        // Black at 0.2 alpha turns the picture into a shadow, 25 left of and 12 below the bonus:
        // one at (100, 200) gets its shadow at (75, 212). UpdateBonuses draws with the same
        // picture, so the tint has to be put back afterwards.
        picture->SetTint(0, 0, 0, 0.2f);
        picture->BlitAlpha(0, 0, static_cast<float>(w), static_cast<float>(h), TruncToPixel(bonus.x - 25),
                           TruncToPixel(bonus.y + 12), false, false);
        picture->SetTint(1, 1, 1, 1);
    }
}

void EffectsManager::UpdateBonuses() {
    Ship* ship = PlayerShip;
    if (ship == nullptr) return;
    // The ship's hit box is 26 wide and 50 high, set in from its position; HitShipOrTwin tests
    // enemy shots against the same box.
    const float shipLeft = ship->x + 10;
    const float shipTop = ship->y + 10;
    const float shipRight = ship->x + 36;
    const float shipBottom = ship->y + 60;
    for (BonusPickup& bonus : bonuses) {
        if (bonus.life <= 0) continue;
        QorGraphic* picture = BonusPicture(bonusPictures, bonus.kind);
        // Without a picture the box shrinks to a single point, so the bonus still falls and can
        // still be collected, only unseen.
        const int w = picture != nullptr ? TruncToInt(picture->GetPictureWidth()) : 0;
        const int h = picture != nullptr ? TruncToInt(picture->GetPictureHeight()) : 0;
        // The pick-up box is where the bonus was before it falls.
        const float boxLeft = bonus.x;
        const float boxTop = bonus.y;
        const float boxRight = bonus.x + w;
        const float boxBottom = bonus.y + h;
        bonus.y += 2;
        if (bonus.y > kScreenHeight) {
            bonus.life = 0;
        } else if (picture != nullptr) {
            picture->BlitAlpha(0, 0, static_cast<float>(w), static_cast<float>(h), TruncToPixel(bonus.x),
                               TruncToPixel(bonus.y), false, false);
        }
        // Also in the frame in which it left the screen; touching edges count.
        if (shipTop > boxBottom || shipBottom < boxTop || shipLeft > boxRight || shipRight < boxLeft) continue;

        PlaySlot(GotBonusSound);
        switch (bonus.kind) {
            case Shield:
                ship->electroShield = 150;
                break;
            case SpeedUp:
                ship->topSpeedX += 0.5f;
                ship->topSpeedY += 0.5f;
                break;
            case PowerUp:
                ship->energy += 20;
                break;
            case ThousandPoints:
                ship->score += 1000;
                break;
            case MaxPower:
                ship->energy += 100;
                break;
            case SmartBomb:
                PlaySlot(ElephantEvilSound);
                PlaySlot(ExploWolfSound);
                PlaySlot(SnakeDeadSound);
                // Makes 102 debris requests in all; those that find the debris pool full are
                // dropped.
                for (int i = 0; i < 51; i++) {
                    // y is drawn before x for every particle.
                    const int y1 = rand() % kScreenHeight;
                    const int x1 = rand() % kScreenWidth;
                    SpawnDebris(static_cast<float>(x1), static_cast<float>(y1), DebrisBombChunk);
                    const int y2 = rand() % kScreenHeight;
                    const int x2 = rand() % kScreenWidth;
                    SpawnDebris(static_cast<float>(x2), static_cast<float>(y2), DebrisBombSmoke);
                }
                SmartBombDamage();
                for (EnemyShot& shot : enemyShots) shot.life = 0;
                break;
            case AutoFire:
                ship->autofire = 1;
                break;
            case Electro:
                PlaySlot(WeirdXploSound);
                PlaySlot(TeleportSound);
                SpawnDebris(ship->x + 10, ship->y + 10, DebrisLargeFlash);
                for (int i = 0; i < 11; i++) SpawnDebris(ship->x + 20, ship->y + 20, DebrisSpark);
                // Clears the whole enemy shot pool as the smart bomb does, but does no damage to
                // aliens.
                for (EnemyShot& shot : enemyShots) shot.life = 0;
                break;
            default:
                break;
        }
        // A bonus still on the screen keeps its life while its effect runs, so a DropBonus made
        // meanwhile takes another record.
        bonus.life = 0;
    }
}

void EffectsManager::SpawnPraiseText(float x, float y) {
    for (PraiseText& text : praiseTexts) {
        if (text.life > 0) continue;
        text.x = x;
        text.y = y;
        text.word = rand() % kPraiseWordCount;
        text.life = 1.0f;
        return;
    }
}

void EffectsManager::UpdatePraiseTexts() {
    QorGraphic* picture = font != nullptr ? font->GetFontPicture() : nullptr;
    for (PraiseText& text : praiseTexts) {
        if (text.life <= 0) continue;
        activityCount++;
        // Life falls slowly from 1.0 to 0.9, about 34 frames in which nothing is drawn, then
        // faster to 0 in about 45 more. The text therefore appears after a short delay and fades
        // out.
        if (text.life >= 0.9f) {
            text.life -= 0.003f;
        } else {
            text.life -= 0.02f;
        }
        // Paid in every frame of the text's life, the undrawn ones included: about 79 frames, so
        // near 395 points and 2 energy a text.
        if (PlayerShip != nullptr) {
            PlayerShip->score += 5;
            PlayerShip->energy += 0.025f;
        }
        if (text.life <= 0.9f && text.life > 0 && picture != nullptr && text.word >= 0 &&
            text.word < kPraiseWordCount) {
            picture->SetTint(1, 1, 1, text.life);
            font->DrawString(PraiseWords[text.word], TruncToInt(text.x), TruncToInt(text.y), 0);
        }
    }
    // The loop leaves the last text's alpha on the font picture, so one reset here serves all of
    // them.
    if (picture != nullptr) picture->SetTint(1, 1, 1, 1);
}
