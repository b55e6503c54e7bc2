// The scene driver: the fire odds, the scroll, the level-complete test and
// the spawners, run through whole frames of UpdateGameScene.
#include <cstdlib>

#include "tests/support/game/aliens_fixture.h"
#include "engine/picture/QorGraphic.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/LevelList.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

class SceneTest : public AliensTest {
protected:
    // One started layer with one alien far down its path.
    void StartOneAlienLevel() {
        auto level = OneLayerLevel({MakeAlien(4, 40, 40, 400, 200)});
        StartTestLevel(*level);
    }
};

TEST_F(SceneTest, FireOddsFollowTheRedAlertAndTheFloor) {
    StartOneAlienLevel();
    struct Case {
        int levelOdds;
        float tint;
        int odds;
    } cases[] = {{240, 0.9f, 100}, {600, 0.9f, 200}, {600, 1.0f, 600}, {50, 1.0f, 100}, {-150, 1.0f, 100}};
    for (const Case& c : cases) {
        LevelFireOdds = c.levelOdds;
        PlayerShip->backgroundTint = c.tint;
        UpdateGameScene(800);
        EXPECT_EQ(FireOdds, c.odds) << c.levelOdds << " at tint " << c.tint;
    }
}

TEST_F(SceneTest, TheLevelScrollsOnceTheBannerIsInPlaceAndStopsAtMinusOne) {
    StartOneAlienLevel();
    float start = ScrollPosition;
    UpdateGameScene(101);
    EXPECT_EQ(ScrollPosition, start);
    UpdateGameScene(100);
    EXPECT_EQ(ScrollPosition, start - 1);
    ScrollPosition = -0.5f;
    UpdateGameScene(0);
    EXPECT_EQ(ScrollPosition, -1.0f);
    UpdateGameScene(0);
    EXPECT_EQ(ScrollPosition, -1.0f);
}

// The scene alone ends no level for an empty layer count: a level file
// without layers is ended by the load-failed flag its start sets.
TEST_F(SceneTest, WithoutLayersAndWithoutTheFailedFlagTheSceneOnlyScrolls) {
    StartOneAlienLevel();
    LevelLayerCount = 0;
    float start = ScrollPosition;
    Frames(3);
    EXPECT_EQ(ScrollPosition, start - 3);
    EXPECT_EQ(LevelNumber, 1);
}

TEST_F(SceneTest, ALevelThatFailedToLoadCountsAsCompleteAtOnce) {
    StartOneAlienLevel();
    LevelLoadFailed = true;
    Frame();
    // The next level is asked for; without a level list the game is over.
    EXPECT_EQ(LevelNumber, 2);
    EXPECT_EQ(GameFinished, 1);
}

TEST_F(SceneTest, AWaveThatLeavesTheScreenEndsTheLevel) {
    // Two aliens whose targets lie off the screen: switched off at the end
    // of a 100-point path, after which no alien is seen.
    auto level = OneLayerLevel({MakeAlien(4, 40, 30, 400, 900), MakeAlien(4, 40, 30, 400, 900)}, 300, 100, 300, 200);
    StartTestLevel(*level);
    int frames = 0;
    while (LevelNumber == 1 && frames < 100) {
        Frame();
        frames++;
    }
    // The second alien, 38 points behind, ends its path in frame 34; the
    // next frame sees no alien.
    EXPECT_EQ(frames, 35);
    EXPECT_EQ(LevelNumber, 2);
}

TEST_F(SceneTest, LevelCompleteTable) {
    auto level = OneLayerLevel({MakeAlien(4, 40, 40, 400, 200)});
    level->layerCount = 2;
    level->layers[1] = level->layers[0];
    level->layers[1].startPosition = 40;
    StartTestLevel(*level);

    ScrollPosition = 30;  // both layers started
    AliensSeen = 0;
    EXPECT_TRUE(IsLevelComplete()) << "no alien seen";
    AliensSeen = 5;
    LevelEndCounter = 9;
    EXPECT_FALSE(IsLevelComplete()) << "five seen";
    EXPECT_EQ(LevelEndCounter, 0);

    ScrollPosition = 60;  // the second layer still to come
    AliensSeen = 0;
    LevelEndCounter = 9;
    EXPECT_FALSE(IsLevelComplete()) << "a layer not started";
    EXPECT_EQ(LevelEndCounter, 0);

    ScrollPosition = 30;
    Alien* boss = CurrentLevel.GetAlien(1, 5);
    *boss = MakeAlien(22, 200, 200, 300, 300);
    for (int type : {9, 22, 8, 25}) {
        boss->type = type;
        EXPECT_FALSE(IsLevelComplete()) << "a boss of type " << type << " in a layer";
    }
    boss->active = 0;
    EXPECT_TRUE(IsLevelComplete());
}

TEST_F(SceneTest, FourStragglersEndTheLevelIn701FramesInARow) {
    StartOneAlienLevel();
    ScrollPosition = 0;
    LevelEndCounter = 0;
    for (int frame = 1; frame <= 700; frame++) {
        AliensSeen = 3;
        ASSERT_FALSE(IsLevelComplete()) << frame;
        if (frame == 350) {
            // Five seen in between: the count starts again.
            AliensSeen = 5;
            ASSERT_FALSE(IsLevelComplete());
        }
    }
    for (int frame = 1; frame <= 350; frame++) {
        AliensSeen = 4;
        ASSERT_FALSE(IsLevelComplete()) << frame;
    }
    AliensSeen = 4;
    EXPECT_TRUE(IsLevelComplete());
}

TEST_F(SceneTest, NAndLTogetherEndAnyLevelOnceNIsReleased) {
    StartOneAlienLevel();
    ScrollPosition = 100;  // its layer has not started: the level is not over
    EXPECT_FALSE(IsLevelComplete());
    virt::PressKey('N');
    EXPECT_FALSE(IsLevelComplete()) << "N alone";
    virt::PressKey('L');
    virt::AtPoll(virt::Polls() + 20, [] { virt::ReleaseKey('N'); });
    EXPECT_TRUE(IsLevelComplete());
    EXPECT_FALSE(virt::IsKeyHeld('N'));
    virt::ReleaseKey('L');
}

TEST_F(SceneTest, TheSearchesGoSlotBySlotAcrossTheLayers) {
    auto level = OneLayerLevel({});
    level->layerCount = 2;
    level->layers[1] = level->layers[0];
    level->layers[0].aliens[3] = MakeAlien(7, 50, 50, 100, 100);
    level->layers[1].aliens[1] = MakeAlien(7, 50, 50, 100, 100);
    StartTestLevel(*level);
    EXPECT_EQ(FindLayerAlien(7), CurrentLevel.GetAlien(1, 1));
    EXPECT_EQ(FindLayerAlien(6), nullptr);
    EXPECT_EQ(FindFreeAlienRecord(), CurrentLevel.GetAlien(0, 0));

    ExtraAliens.aliens[4] = MakeAlien(2, 60, 60, 100, 100);
    EXPECT_EQ(FindExtraAlien(2), &ExtraAliens.aliens[4]);
    ExtraAliens.aliens[4].active = 0;
    EXPECT_EQ(FindExtraAlien(2), nullptr);
}

TEST_F(SceneTest, TheSpecialAlienTakesAFreeRecordAndGlidesInFromAboveTheTop) {
    StartOneAlienLevel();
    Alien* record = CurrentLevel.GetAlien(0, 1);
    record->divesMade = 7;  // kept by the spawner
    SpawnSpecialAlien();
    EXPECT_EQ(record->type, 5);
    EXPECT_EQ(record->active, 1);
    EXPECT_EQ(record->state, MoveToTarget);
    EXPECT_EQ(record->x, 400);
    EXPECT_EQ(record->y, -50);
    EXPECT_EQ(record->width, 40);
    EXPECT_EQ(record->life, 3);
    EXPECT_EQ(record->charge, 1.0f);
    EXPECT_GE(record->targetX, 45);
    EXPECT_LT(record->targetX, 765);
    EXPECT_GE(record->diveDelay, 30);
    EXPECT_LT(record->diveDelay, 50);
    EXPECT_EQ(record->divesMade, 7);

    // Every record alive: nothing changes.
    for (Alien& alien : CurrentLevel.GetLayer(0)->aliens) alien.active = 1;
    Alien before = *CurrentLevel.GetAlien(0, 31);
    SpawnSpecialAlien();
    EXPECT_EQ(CurrentLevel.GetAlien(0, 31)->type, before.type);
}

TEST_F(SceneTest, HatchlingsByLevelBandSparingTheBossesRecords) {
    auto level = OneLayerLevel({});
    StartTestLevel(*level);
    ScrollPosition = 0;
    LevelLayer* layer = CurrentLevel.GetLayer(0);
    // A dead boss's record is never taken.
    layer->aliens[0].type = 22;
    struct Case {
        int levelNumber;
        int background;
        std::vector<int> allowed;
    } cases[] = {{11, 0, {4, 14, 15, 11, 13}}, {12, 0, {4, 14, 15, 11, 13, 17}}, {12, 2, {4, 14, 15, 11, 13, 3}},
                 {23, 0, {4, 14, 15, 11, 13, 17, 3}}};
    for (const Case& c : cases) {
        LevelNumber = c.levelNumber;
        LevelBackground = c.background;
        std::vector<int> seen;
        for (int i = 0; i < 200; i++) {
            layer->aliens[1].active = 0;
            ASSERT_TRUE(SpawnRandomAlien(100, 100));
            EXPECT_EQ(layer->aliens[0].type, 22);
            int type = layer->aliens[1].type;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), type), c.allowed.end())
                << "type " << type << " on level " << c.levelNumber;
            if (std::find(seen.begin(), seen.end(), type) == seen.end()) seen.push_back(type);
        }
        EXPECT_EQ(seen.size(), c.allowed.size()) << "level " << c.levelNumber;
    }
    // Every record of the started layer alive (or a boss's): no hatchling.
    for (int i = 1; i < 32; i++) layer->aliens[i].active = 1;
    EXPECT_FALSE(SpawnRandomAlien(100, 100));
}

TEST_F(SceneTest, FramesWithoutAPictureDrawNothingAndSpawnAtSizeZero) {
    StartOneAlienLevel();
    // An empty entry of the table (the picture itself is kept and put back).
    QorGraphic* kept = AlienPictures[13];
    AlienPictures[13] = nullptr;
    SpawnSpecialAlien();
    Alien* special = CurrentLevel.GetAlien(0, 1);
    EXPECT_EQ(special->type, 5);
    EXPECT_EQ(special->width, 0);
    EXPECT_EQ(special->height, 0);
    Alien* alien = CurrentLevel.GetAlien(0, 0);
    alien->frame = alien->firstFrame = alien->lastFrame = 140;  // no picture there
    Frames(5);
    EXPECT_EQ(alien->active, 1);
    AlienPictures[13] = kept;
}

TEST_F(SceneTest, LayerCountsBeyondTheRecordNeverReachAnAccessor) {
    StartOneAlienLevel();
    LevelLayerCount = 40;
    Frames(2);
    AliensSeen = 0;
    ScrollPosition = -1;
    EXPECT_TRUE(IsLevelComplete());
}

}  // namespace
