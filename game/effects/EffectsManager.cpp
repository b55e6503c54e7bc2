/*
 * Builds, clears and destroys the effects manager. The constructor loads the bonus pictures and
 * the font and empties the pools; SetWeaponsPicture must follow before anything from that picture
 * can be drawn, and it empties the pools again, so effects spawned earlier are lost.
 */
#include "game/effects/EffectsManager.h"

#include <new>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "game/RunState.h"

EffectsManager* Effects = nullptr;

namespace {

RunStateRegistration effectsReset([] { Effects = nullptr; });

// Indexed by BonusKind, so the order must follow the enum; kBonusLoadOrder alone decides the order
// of loading.
const char* const kBonusFiles[kBonusKindCount] = {
    "data\\gfx\\bonus\\shield.tga",    "data\\gfx\\bonus\\speedup.tga",   "data\\gfx\\bonus\\powerup.tga",
    "data\\gfx\\bonus\\bonus1000.tga", "data\\gfx\\bonus\\maxpower.tga",  "data\\gfx\\bonus\\smartbomb.tga",
    "data\\gfx\\bonus\\autofire.tga",  "data\\gfx\\bonus\\electro.tga",
};
// The pictures are loaded in this order.
const int kBonusLoadOrder[kBonusKindCount] = {Shield, SmartBomb, SpeedUp, PowerUp, ThousandPoints, MaxPower,
                                              Electro, AutoFire};

}  // namespace

EffectsManager::EffectsManager() {
    // Clears all ten entries, as only the first eight are created below and the destructor deletes
    // all ten.
    for (QorGraphic*& picture : bonusPictures) picture = nullptr;
    for (int i = 0; i < kBonusKindCount; i++) bonusPictures[i] = CreatePicture();
    for (int kind : kBonusLoadOrder) {
        if (bonusPictures[kind] != nullptr)
            bonusPictures[kind]->LoadPicture(MakeFullPath(kBonusFiles[kind]), true, true);
    }
    // A failed allocation leaves font null, which UpdatePraiseTexts allows for.
    font = new (std::nothrow) QorFont(MakeFullPath("data\\gfx\\fonte2.tga"), EffectsFontGlyphs);
    ResetEffects();
    activityCount = 0;
}

EffectsManager::~EffectsManager() {
    for (QorGraphic*& picture : bonusPictures) {
        delete picture;
        picture = nullptr;
    }
    delete font;
    font = nullptr;
}

void EffectsManager::SetWeaponsPicture(QorGraphic* picture) {
    weaponsPicture = picture;
    ResetEffects();
}

// Positions, kinds and timers keep their old values, so a spawner must set every field it relies
// on. activityCount is left alone too.
void EffectsManager::ResetEffects() {
    for (PraiseText& text : praiseTexts) text.life = 0;
    for (BonusPickup& bonus : bonuses) bonus.life = 0;
    for (SegmentedCreature& creature : creatures) creature.active = 0;
    for (Spark& spark : sparks) spark.life = 0;
    for (LargeShot& shot : largeShots) shot.life = 0;
    for (Debris& particle : debris) particle.life = 0;
    for (EnemyShot& shot : enemyShots) shot.life = 0;
    for (SegmentedCreature& creature : creatures) creature.active = 0;
}

bool EffectsManager::AllDebrisDead() {
    for (const Debris& particle : debris) {
        if (particle.life > 0) return false;
    }
    return true;
}
