// The effects and enemy-fire manager: the one record that holds every
// short-lived thing of a game that is neither an alien nor one of the ship's
// own shots, in fixed pools. RunGame makes the one instance, Effects, before
// the ship and deletes it after the ship.
//
// Pool rule (every pool but the creatures): a record is alive while its life
// is above 0. A spawner fills the first free record from index 0 and drops
// the request silently when none is free; records are never moved; every
// pass visits the whole pool in index order. Clearing sets only the lives
// (the creatures: the active bytes) to 0.
//
// Drawing: everything but the bonuses and the praise texts comes from the
// ship's weapons picture, which stays in BlendAdditive with no tint; a draw
// that needs BlendAlpha or a tint sets it just before and restores
// BlendAdditive or the tint (1, 1, 1, 1) just after.
#pragma once

#include <cstdint>

#include "game/effects/Bonuses.h"
#include "game/effects/EnemyShots.h"
#include "game/effects/Particles.h"
#include "game/effects/SegmentedCreature.h"

class QorGraphic;
class QorFont;
struct Alien;

constexpr int kCreatureCount = 5;

class EffectsManager {
public:
    // Loads the eight bonus pictures and the praise font, then clears the
    // pools. The weapons picture is set later by SetWeaponsPicture.
    EffectsManager();
    // Deletes the bonus pictures and the font; the weapons picture belongs
    // to the ship.
    ~EffectsManager();
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    // Keeps the picture (not owned), then clears the pools.
    void SetWeaponsPicture(QorGraphic* picture);
    // Clears every pool.
    void ResetEffects();
    // True when no debris particle is alive.
    bool AllDebrisDead();

    // Enemy shots (EnemyShots.cpp).
    void SpawnEnemyShot(float x, float y, float dx, float dy, EnemyShotKind kind);
    // The large shots, then the sparks, then the enemy shots with their
    // hits on the ship and the twin.
    void UpdateEnemyShots();
    void DrawEggShadows();
    void DrawGlow(float x, float y, float size);

    // Debris, sparks and large shots (Particles.cpp). The last three values
    // of SpawnSpark are filled by the callers and change nothing.
    void SpawnSpark(float x, float y, float dx, float dy, int kind);
    void SpawnDebris(float x, float y, int kind);
    void SpawnLargeShot(float x, float y, float angle, int kind);
    // The bonuses, then the debris (counting activity), then the creatures
    // when the background has no water.
    void UpdateDebris();
    // Steps 1 and 2 of UpdateEnemyShots.
    void UpdateLargeShots();
    void UpdateSparks();

    // Bonuses and praise texts (Bonuses.cpp).
    void DropBonus(Alien* alien);
    void DrawBonuses();
    void UpdateBonuses();
    void SpawnPraiseText(float x, float y);
    void UpdatePraiseTexts();

    // Segmented creatures (SegmentedCreature.cpp).
    void SpawnSegmentedCreature();
    void UpdateSegmentedCreature(int index);

    // Boss and capture effects drawn from the weapons picture (game/aliens).
    void AlienVolley(Alien* alien, float gunX, float gunY, float last);
    void VerticalLaser(float x, float y);
    void TractorBeam(Alien* alien);
    void DrawBossBeam(Alien* alien);

    QorGraphic* weaponsPicture = nullptr;  // the ship's, not owned
    QorFont* font = nullptr;               // the praise font, owned
    // Debris particles, creatures and praise texts alive in the last frame;
    // a background change waits while it is above 0.
    int32_t activityCount = 0;
    EnemyShot enemyShots[kEnemyShotCount] = {};
    PraiseText praiseTexts[kPraiseTextCount] = {};
    BonusPickup bonuses[kBonusCount] = {};
    QorGraphic* bonusPictures[kBonusPictureCount] = {};  // by BonusKind, owned
    Spark sparks[kSparkCount] = {};
    Debris debris[kDebrisCount] = {};
    LargeShot largeShots[kLargeShotCount] = {};
    SegmentedCreature creatures[kCreatureCount] = {};
};

// The one manager during a game; null outside a game.
extern EffectsManager* Effects;
