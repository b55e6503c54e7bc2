#include "tests/game/effects/effects_fixture.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"

namespace {

class BonusesTest : public EffectsTest {
protected:
    // A falling bonus of the kind with its top-left corner at (x, y).
    BonusPickup& Drop(int kind, float x, float y, int slot = 0) {
        BonusPickup& bonus = Effects->bonuses[slot];
        bonus = {1.0f, kind, x, y};
        return bonus;
    }
};

TEST_F(BonusesTest, ThePickUpBoxIsWhereTheBonusWasBeforeItFellAndEdgesCount) {
    struct Case {
        float x, y;
        bool picked;
    } cases[] = {
        {410 - 32, 450, true},   {410 - 33, 450, false},  // its right edge on the ship's left edge
        {436, 450, true},        {437, 450, false},       // its left edge on the ship's right edge
        {420, 440 - 32, true},   {420, 440 - 34, false},  // its bottom on the ship's top (before the fall)
        {420, 490, true},        {420, 491, false},       // its top on the ship's bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Effects->ResetEffects();
        PlayerShip->score = 0;
        BonusPickup& bonus = Drop(ThousandPoints, c.x, c.y);
        Effects->UpdateBonuses();
        EXPECT_EQ(c.picked ? 1000 : 0, PlayerShip->score);
        EXPECT_EQ(c.picked ? 0.0f : 1.0f, bonus.life);
        EXPECT_EQ(c.y + 2, bonus.y);
    }
}

TEST_F(BonusesTest, ABonusLeavingTheScreenIsStillPickedUpInThatFrame) {
    PlayerShip->y = 545;  // ship box down to y 605
    BonusPickup& bonus = Drop(ThousandPoints, 420, 599);
    Effects->UpdateBonuses();
    EXPECT_EQ(1000, PlayerShip->score);
    EXPECT_EQ(0, bonus.life);

    // Out of reach it just leaves.
    PlayerShip->x = 0;
    Drop(ThousandPoints, 420, 599);
    Effects->UpdateBonuses();
    EXPECT_EQ(1000, PlayerShip->score);
    EXPECT_EQ(0, Effects->bonuses[0].life);
}

TEST_F(BonusesTest, EachKindTakesEffect) {
    Effects->SpawnEnemyShot(100, 100, 0, 0, EnemyShotPellet);
    Drop(Shield, 420, 450, 0);
    Drop(SpeedUp, 420, 450, 1);
    Drop(PowerUp, 420, 450, 2);
    Drop(MaxPower, 420, 450, 3);
    Drop(AutoFire, 420, 450, 4);
    Drop(ThousandPoints, 420, 450, 5);
    Drop(ThousandPoints, 420, 450, 6);
    Drop(Electro, 420, 450, 7);
    Effects->UpdateBonuses();
    EXPECT_EQ(150, PlayerShip->electroShield);
    EXPECT_EQ(3.5f, PlayerShip->topSpeedX);
    EXPECT_EQ(3.5f, PlayerShip->topSpeedY);
    EXPECT_EQ(170, PlayerShip->energy);  // capped later by the energy update
    EXPECT_EQ(1, PlayerShip->autofire);
    EXPECT_EQ(2000, PlayerShip->score);
    EXPECT_EQ(0, Effects->enemyShots[0].life);
    EXPECT_EQ(1, LiveDebris(DebrisLargeFlash));
    EXPECT_EQ(11, LiveDebris(DebrisSpark));
    for (const BonusPickup& bonus : Effects->bonuses) EXPECT_LE(bonus.life, 0);
}

TEST_F(BonusesTest, TheSmartBombHurtsAliensOnTheirWayAndClearsTheShots) {
    CurrentLevel.layerCount = 1;
    LevelLayerCount = 1;
    Alien* onItsWay = CurrentLevel.GetAlien(0, 0);
    *onItsWay = MakeAlien(5, 40, 40, 300, 200);  // the special alien drops a bonus
    onItsWay->life = 20;
    onItsWay->pathPosition = 5;
    Alien* waiting = CurrentLevel.GetAlien(0, 1);
    *waiting = MakeAlien(4, 40, 40, 300, 200);
    waiting->life = 20;
    waiting->pathPosition = 1.0f;
    Alien* tough = CurrentLevel.GetAlien(0, 2);
    *tough = MakeAlien(4, 40, 40, 300, 200);
    tough->life = 50;
    tough->pathPosition = 5;
    Alien& extra = ExtraAliens.aliens[3];
    extra = MakeAlien(4, 40, 40, 300, 200);
    extra.life = 30;
    extra.pathPosition = 0;
    Effects->SpawnEnemyShot(100, 100, 0, 0, EnemyShotEgg);

    Drop(SmartBomb, 420, 450);
    Effects->UpdateBonuses();
    EXPECT_EQ(0, onItsWay->active);
    EXPECT_GT(PlayerShip->score, 0);  // scored through AlienDestroyed
    // Its bonus went into the first free record while the bomb's was still alive.
    EXPECT_EQ(0, Effects->bonuses[0].life);
    EXPECT_EQ(1, Effects->bonuses[1].life);
    EXPECT_EQ(onItsWay->x, Effects->bonuses[1].x);
    EXPECT_EQ(1, waiting->active);
    EXPECT_EQ(20, waiting->life);
    EXPECT_EQ(1, tough->active);
    EXPECT_EQ(30, tough->life);
    EXPECT_EQ(1, extra.active);
    EXPECT_EQ(10, extra.life);
    EXPECT_EQ(51, LiveDebris(DebrisBombChunk));
    EXPECT_EQ(51, LiveDebris(DebrisBombSmoke));
    EXPECT_EQ(0, Effects->enemyShots[0].life);
}

TEST_F(BonusesTest, SmartBombDamageSkipsLayersTheLevelDoesNotHold) {
    // A layer count beyond the record's 32 layers: the accessor refuses
    // them and the damage goes on with the rest.
    LevelLayerCount = 40;
    CurrentLevel.layerCount = 32;
    Alien* alien = CurrentLevel.GetAlien(31, 0);
    ASSERT_NE(alien, nullptr);
    *alien = MakeAlien(4, 40, 40, 300, 200);
    alien->life = 30;
    alien->pathPosition = 5;
    SmartBombDamage();
    EXPECT_EQ(10, alien->life);
}

TEST_F(BonusesTest, APraiseTextLastsSeventyNineFramesAndPaysThreeHundredNinetyFive) {
    PlayerShip->score = 0;
    PlayerShip->energy = 0;
    Effects->SpawnPraiseText(300, 200);
    // Shown once its life is 0.9 or less: the steps of 0.003 reach 0.898 in
    // the 34th frame, so it is invisible for 33 frames and shows for 46.
    auto litAfterOneFrame = [] {
        FillScreen(0, 0, 0);
        Effects->UpdatePraiseTexts();
        Screen screen = ReadScreen();
        int lit = 0;
        for (uint32_t p : screen.rgb) lit += p != 0;
        return lit;
    };
    for (int i = 0; i < 32; i++) Effects->UpdatePraiseTexts();
    EXPECT_EQ(0, litAfterOneFrame());
    EXPECT_GT(litAfterOneFrame(), 0);
    int frames = 34;
    while (Effects->praiseTexts[0].life > 0 && frames < 200) {
        Effects->UpdatePraiseTexts();
        frames++;
    }
    EXPECT_EQ(79, frames);
    EXPECT_EQ(395, PlayerShip->score);
    EXPECT_NEAR(1.975f, PlayerShip->energy, 1e-3);
}

// The shadow is drawn under the tint (0, 0, 0, 0.2) and the tint is back at
// (1, 1, 1, 1) for the bonus itself.
TEST_F(BonusesTest, TheShadowIsTintedAndTheBonusIsNot) {
    PlayerShip->x = 0;
    PlayerShip->y = 0;
    FillScreen(0.5f, 0.5f, 0.5f);
    Drop(ThousandPoints, 300, 200);
    Effects->DrawBonuses();   // shadow at (275, 212)
    Effects->UpdateBonuses();  // bonus at (300, 202)
    Screen screen = ReadScreen();
    EXPECT_LT(screen.R(280, 240), 0x7C);  // darker than the grey
    EXPECT_GT(screen.R(280, 240), 0x40);  // but only by a fifth
    EXPECT_EQ(0xF8FCF8u, screen.At(320, 220));
}

}  // namespace
