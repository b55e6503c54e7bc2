// The reset of the run-long state puts every value of the level, path,
// sprite and sound modules back to its program-start value.

#include <cstring>

#include "game/LevelStart.h"
#include "game/RunState.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "game/scenery/Banner.h"
#include "game/sound/SoundBank.h"
#include "tests/support/game/game_fixture.h"

namespace {

class RunStateTest : public GameTest {};

TEST_F(RunStateTest, TheResetRestoresTheProgramStartValues) {
    // Each value is first moved away from its start value, because a value that was never changed
    // would pass the checks below even if the reset skipped it.
    auto level = NewLevel(900, "Played");
    level->layerCount = 1;
    level->layers[0].segmentCount = 1;
    level->layers[0].segments[0] = StraightSegment(0, 0, 0, 100);
    level->layers[0].aliens[0] = MakeAlien(4, 40, 30, 100, 100);
    ASSERT_TRUE(WriteLevel("a.lvl", *level));
    ASSERT_TRUE(StartLevel(FullPath("a.lvl").c_str()));
    KamikazePath path;
    path.segmentCount = 1;
    path.segments[0] = StraightSegment(0, 0, 0, 50);
    ASSERT_TRUE(WriteLayer("data\\kamikaze\\kami0.spl", path));
    // The count of 1 is asserted so that the 0 expected later can only come from a change made
    // after loading.
    ASSERT_EQ(LoadKamikazePaths(), 1);
    CarryOverAliens();
    LevelNumber = 7;
    GameFinished = 1;
    LevelFireOdds = 5;
    MaxDivers = 9;
    LevelBackground = 3;
    LevelScrollMode = 2;
    std::strcpy(LevelTitle, "Level 7 - Played");
    std::strcpy(LastMusicName, "x.ogg");
    LoadSoundBank();
    AlienLives[4] = 12;
    LevelLoadFailed = true;

    FreeSoundBank();  // as the fixture does, while the device exists
    ResetRunState();
    // The played level was made with 900, so 480 shows that the start value is back and not just
    // an emptied level.
    EXPECT_EQ(CurrentLevel.GetLevelHeight(), 480);
    EXPECT_EQ(CurrentLevel.GetLayerCount(), 0);
    EXPECT_EQ(CurrentLevel.layers[0].aliens[0].active, 0);
    EXPECT_EQ(LevelLayerCount, 0);
    EXPECT_FALSE(LevelLoadFailed);
    EXPECT_EQ(KamikazePathCount, 0);
    EXPECT_EQ(KamikazePaths[0].PathPointCount(), 0);
    EXPECT_EQ(ExtraAliens.aliens[0].active, 0);
    EXPECT_EQ(LevelNumber, 1);
    EXPECT_EQ(GameFinished, 0);
    // Not every start value is zero: the odds go from 5 back to 600, the divers from 9 to 2 and
    // the level number from 7 to 1.
    EXPECT_EQ(LevelFireOdds, 600);
    EXPECT_EQ(MaxDivers, 2);
    EXPECT_EQ(LevelBackground, 0);
    EXPECT_EQ(LevelScrollMode, 0);
    EXPECT_STREQ(LevelTitle, "");
    EXPECT_STREQ(LastMusicName, "");
    EXPECT_EQ(AlienLives[4], 0);
    for (QorSound* sound : SoundBank) EXPECT_EQ(sound, nullptr);
}

TEST_F(RunStateTest, TheSceneAndTheBannerStartFromTheirStructs) {
    ScrollPosition = 12;
    FireOdds = 3;
    DiversNow = 4;
    AliensSeen = 5;
    LevelEndCounter = 6;
    RazorLaserVolume = 7;
    BannerX = -20;
    BannerHold = 8;
    BannerPhase = 9;
    ResetRunState();
    EXPECT_EQ(ScrollPosition, 0);
    EXPECT_EQ(FireOdds, 600);
    EXPECT_EQ(DiversNow, 0);
    EXPECT_EQ(AliensSeen, 0);
    EXPECT_EQ(LevelEndCounter, 0);
    EXPECT_EQ(RazorLaserVolume, 0);
    EXPECT_EQ(BannerX, 800.0f);
    EXPECT_EQ(BannerHold, 0);
    EXPECT_EQ(BannerPhase, 0.0f);
}

// At namespace scope, so the lambda below can count without capturing a local.
int registeredResetRuns = 0;

TEST(RunStateRegistrationTest, RunsItsResetOnceWhenItRegistersAndAgainWithEveryReset) {
    // Set again here so that a repeated run of the test in one process also counts from 0.
    registeredResetRuns = 0;
    RunStateRegistration registration([] { ++registeredResetRuns; });
    // No reset has been called yet, so this 1 comes from the constructor alone.
    EXPECT_EQ(registeredResetRuns, 1);
    ResetRunState();
    EXPECT_EQ(registeredResetRuns, 2);
}

TEST(RunStateRegistrationDeathTest, ARegistrationPastTheRoomStopsTheProgram) {
    // The statement runs in a child process, so its registrations do not use up room in this one.
    // 200 rounds exceed the limit of 128 however many resets the program's own modules have
    // already registered.
    EXPECT_DEATH(
        {
            for (int i = 0; i < 200; ++i) RunStateRegistration registration([] {});
        },
        "more than 128 run-state resets");
}

}  // namespace
