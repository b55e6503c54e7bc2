// The special weapon's arms: targets, growth, drain, reward and drawing.

#include "game/ship/Arms.h"

#include <vector>

#include "engine/input/Input.h"
#include "game/effects/Particles.h"
#include "game/level/LevelFile.h"
#include "platform/host/virtual/input_control.h"
#include "platform/input/keyboard.h"
#include "tests/game/ship/ship_fixture.h"

namespace {

class ArmsTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        if (HasFatalFailure()) return;
        ship->x = 380;
        ship->y = 480;
        ship->energy = 99;
        ship->specialWeaponOn = 1;
        ship->weaponKind = WeaponSpecial;
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) ship->UpdateSpecialWeapon();
    }
};

TEST_F(ArmsTest, WithoutAliensTheArmsFindNothingAndDrawNothing) {
    Frames(1);  // without fire: each arm looks for a target
    Press(VK_SPACE);
    Frames(30);
    for (int i = 0; i < kArmCount; i++) {
        EXPECT_EQ(ship->arms[i].target, nullptr);
        EXPECT_EQ(ship->arms[i].extension, 0);
    }
    PresentFrames(1);
    for (int y = 380; y < 520; y += 4) EXPECT_EQ(PixelAt(380 + 24, y), 0u) << y;
}

TEST_F(ArmsTest, TheFirstPassSpreadsTheArmsOverUntargetedAliensOnTheScreen) {
    Alien* a = PlaceAlien(0, AlienAt(4, 100, 100));
    Alien* b = PlaceAlien(1, AlienAt(4, 200, 100));
    Alien* offScreen = PlaceAlien(2, AlienAt(4, 850, 100));
    Alien* notStarted = PlaceAlien(3, AlienAt(4, 300, 100));
    notStarted->pathPosition = 0;
    Alien* c = PlaceAlien(4, AlienAt(4, 400, 100));
    Frames(1);
    std::vector<Alien*> want = {a, b, c, a, a};
    for (int i = 0; i < 5; i++) EXPECT_EQ(ship->arms[i].target, want[i]) << i;
    EXPECT_EQ(offScreen->targeted, 0);
    EXPECT_EQ(notStarted->targeted, 0);
    // Without fire the choice is made afresh every frame.
    Frames(1);
    for (int i = 0; i < 5; i++) EXPECT_EQ(ship->arms[i].target, want[i]) << i;
    EXPECT_EQ(ship->arms[5].target, nullptr);  // no twin: five arms
}

TEST_F(ArmsTest, AnArmGrowsIn20FramesThenDrainsItsTargetUntilItIsDestroyed) {
    Alien* alien = PlaceAlien(0, AlienAt(4, 100, 100, 0.95f));
    Frames(1);
    Press(VK_SPACE);
    Frames(19);
    EXPECT_LT(ship->arms[0].extension, 1.0);
    EXPECT_FLOAT_EQ(alien->life, 0.95f);
    Frames(1);
    EXPECT_EQ(ship->arms[0].extension, 1.0);
    // Five arms share the one alien: 0.5 a frame.
    EXPECT_NEAR(alien->life, 0.45f, 1e-5);
    EXPECT_EQ(LiveDebrisKinds(), std::vector<int>(5, DebrisDrip));
    Frames(1);
    EXPECT_EQ(alien->active, 0);
    EXPECT_EQ(ship->score, 10);
}

TEST_F(ArmsTest, ATargetDestroyedEarlierInTheFrameIsRewardedOnlyOnce) {
    Alien* alien = PlaceAlien(0, AlienAt(4, 100, 100, 0.05f));
    Frames(1);
    Press(VK_SPACE);
    Frames(19);
    ASSERT_EQ(ship->arms[1].target, alien);
    Frames(1);  // the first arm destroys it; the other four let it go
    EXPECT_EQ(alien->active, 0);
    EXPECT_EQ(ship->score, 10);
    EXPECT_EQ(LiveDebrisKinds().size(), 1u + 12u);  // one drain, one burst

    // Killed by a shot before the arms run: no drain, no second reward.
    Alien* shot = PlaceAlien(1, AlienAt(4, 200, 100, 1.0f));
    ship->ResetWeapons();
    Release(VK_SPACE);
    Frames(1);
    ASSERT_EQ(ship->arms[0].target, shot);
    Press(VK_SPACE);
    Frames(19);
    shot->life = -1;
    shot->active = 0;
    ship->AlienDestroyed(shot);
    EXPECT_EQ(ship->score, 20);
    Frames(1);
    EXPECT_EQ(ship->score, 20);
    EXPECT_FLOAT_EQ(shot->life, -1);
}

TEST_F(ArmsTest, ArmsAreDrawnFromTheNoseAndTheTwinAddsFiveFromItsNose) {
    PlaceAlien(0, AlienAt(4, 300, 100));
    ship->twin = 1;
    ship->fireMultiplier = 2;
    Frames(1);
    EXPECT_NE(ship->arms[9].target, nullptr);
    Press(VK_SPACE);
    Frames(20);
    PresentFrames(1);
    // Each arm starts with a blob of 20 x 22 at its root.
    EXPECT_NE(PixelAt(380 + 14 + 10, 480 + 16 + 10), 0u);
    EXPECT_NE(PixelAt(380 + 55 + 10, 480 + 16 + 10), 0u);
    // The arms reach the alien's centre.
    EXPECT_NE(PixelAt(320, 120), 0u);
}

TEST_F(ArmsTest, TheBuzzFadesInOver50FramesOfFireAndOutAfter) {
    Press(VK_SPACE);
    Frames(49);
    EXPECT_FLOAT_EQ(ArmsState.octopusVolume, 49);
    Frames(10);
    EXPECT_FLOAT_EQ(ArmsState.octopusVolume, 50);
    Release(VK_SPACE);
    Frames(50);
    EXPECT_FLOAT_EQ(ArmsState.octopusVolume, 0);
    Frames(5);
    EXPECT_FLOAT_EQ(ArmsState.octopusVolume, -1);
}

TEST_F(ArmsTest, TheArmsDoNotFireWhileTheSpecialWeaponIsOff) {
    Alien* alien = PlaceAlien(0, AlienAt(4, 100, 100, 1.0f));
    ship->specialWeaponOn = 0;
    Press(VK_SPACE);
    Frames(40);
    EXPECT_FLOAT_EQ(alien->life, 1.0f);
    EXPECT_EQ(ship->arms[0].extension, 0);
}

}  // namespace
