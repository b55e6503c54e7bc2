/*
 * Overfills, resets and counts the fixed-size effect pools, then reads the slots back directly. A
 * spawner takes the lowest slot whose life has run out and does nothing when there is none, so the
 * tests rely on known slot numbers after a reset. Resetting ends the lives but leaves the other
 * fields checked here as they were, which makes the spawner responsible for starting values. The
 * update calls also share one activity count, so their order matters.
 */
#include <cstring>

#include "tests/game/effects/effects_fixture.h"

namespace {

using PoolsTest = EffectsTest;

// The whole pool is compared byte by byte, so a dropped spawn may not touch even one field of a
// live particle.
TEST_F(PoolsTest, AFullPoolDropsTheSpawnAndTheLowestFreeSlotIsReused) {
    EXPECT_TRUE(Effects->AllDebrisDead());
    for (int i = 0; i < kDebrisCount; i++) Effects->SpawnDebris(100, 100, DebrisBombChunk);
    EXPECT_FALSE(Effects->AllDebrisDead());
    Debris before[kDebrisCount];
    std::memcpy(before, Effects->debris, sizeof(before));
    Effects->SpawnDebris(300, 300, DebrisFlash);  // the 401st
    EXPECT_EQ(0, std::memcmp(before, Effects->debris, sizeof(before)));

    // Two slots are free at once, 7 and 250. Only 7 may take the new flash; 250 must keep its old
    // kind and stay dead.
    Effects->debris[7].life = 0;
    Effects->debris[250].life = 0;
    Effects->SpawnDebris(300, 300, DebrisFlash);
    EXPECT_EQ(DebrisFlash, Effects->debris[7].kind);
    EXPECT_EQ(DebrisBombChunk, Effects->debris[250].kind);
    EXPECT_LE(Effects->debris[250].life, 0);

    // The same rule for the other pools: an eleventh praise text and
    // bonus, a 301st shot change nothing.
    for (int i = 0; i < kPraiseTextCount + 1; i++) Effects->SpawnPraiseText(static_cast<float>(i), 0);
    // Each x is its spawn number, so the last slot shows who owns it: a surplus spawn that
    // overwrote it would leave kPraiseTextCount there instead of one less.
    EXPECT_EQ(kPraiseTextCount - 1, Effects->praiseTexts[kPraiseTextCount - 1].x);
    for (int i = 0; i < kEnemyShotCount + 1; i++)
        Effects->SpawnEnemyShot(static_cast<float>(i), 0, 0, 0, EnemyShotPellet);
    EXPECT_EQ(kEnemyShotCount - 1, Effects->enemyShots[kEnemyShotCount - 1].x);
}

TEST_F(PoolsTest, ResetEffectsClearsOnlyTheLives) {
    Effects->SpawnDebris(12, 34, DebrisSmoke);
    Effects->SpawnEnemyShot(56, 78, 1, 2, EnemyShotEgg);
    Effects->SpawnLargeShot(10, 20, 0, 26);
    Effects->SpawnSpark(50, 60, 0, 0, 0);
    Effects->SpawnPraiseText(5, 6);
    // A creature is marked live by its active field, not by a life value, and its age must survive
    // the reset.
    Effects->creatures[3].active = 1;
    Effects->creatures[3].age = 77;
    Effects->ResetEffects();

    EXPECT_TRUE(Effects->AllDebrisDead());
    EXPECT_EQ(0, Effects->debris[0].life);
    EXPECT_EQ(12, Effects->debris[0].x);
    EXPECT_EQ(DebrisSmoke, Effects->debris[0].kind);
    EXPECT_EQ(0, Effects->enemyShots[0].life);
    EXPECT_EQ(56, Effects->enemyShots[0].x);
    EXPECT_EQ(EnemyShotEgg, Effects->enemyShots[0].kind);
    EXPECT_EQ(0, Effects->largeShots[0].life);
    EXPECT_EQ(26, Effects->largeShots[0].kind);
    EXPECT_EQ(0, Effects->sparks[0].life);
    EXPECT_EQ(0, Effects->praiseTexts[0].life);
    EXPECT_EQ(5, Effects->praiseTexts[0].x);
    EXPECT_EQ(0, Effects->creatures[3].active);
    EXPECT_EQ(77, Effects->creatures[3].age);

    // A spawn into the cleared slot starts from the spawner's values.
    Effects->SpawnEnemyShot(1, 2, 0, 0, EnemyShotSpinner);
    // Slot 0 still held the egg's fields after the reset, so these values have to come from the
    // spawn itself.
    EXPECT_EQ(0, Effects->enemyShots[0].timer);
    EXPECT_EQ(0, Effects->enemyShots[0].phase);
    EXPECT_EQ(5.0f, Effects->enemyShots[0].damage);
}

TEST_F(PoolsTest, ASixthCreatureIsDropped) {
    for (int i = 0; i < kCreatureCount; i++) Effects->SpawnSegmentedCreature();
    SegmentedCreature before[kCreatureCount];
    std::memcpy(before, Effects->creatures, sizeof(before));
    Effects->SpawnSegmentedCreature();
    for (const SegmentedCreature& creature : Effects->creatures) EXPECT_EQ(1, creature.active);
    EXPECT_EQ(0, std::memcmp(before, Effects->creatures, sizeof(before)));
}

TEST_F(PoolsTest, TheActivityCountHoldsLiveDebrisAndPraiseTexts) {
    Effects->SpawnDebris(100, 100, DebrisBombChunk);
    Effects->SpawnDebris(100, 100, DebrisBombChunk);
    Effects->UpdateDebris();
    EXPECT_EQ(2, Effects->activityCount);
    Effects->ResetEffects();
    Effects->SpawnPraiseText(100, 100);
    // UpdateDebris has to run before UpdatePraiseTexts: it starts the count again, and the praise
    // texts then add to it.
    Effects->UpdateDebris();  // clears the count
    EXPECT_EQ(0, Effects->activityCount);
    Effects->UpdatePraiseTexts();
    EXPECT_EQ(1, Effects->activityCount);
}

TEST_F(PoolsTest, DeletingTheManagerLeavesTheWeaponsPicture) {
    QorGraphic* weapons = PlayerShip->weaponsPicture;
    ASSERT_EQ(weapons, Effects->weaponsPicture);
    // The pointer is cleared right after the delete so that nothing later can reach the destroyed
    // manager through it.
    delete Effects;
    Effects = nullptr;
    // Still the ship's live picture (a freed one would trip the address checks).
    EXPECT_EQ(512, weapons->GetPictureWidth());
    weapons->BlitAlpha(0, 0, 8, 8, 0, 0, false, false);
}

}  // namespace
