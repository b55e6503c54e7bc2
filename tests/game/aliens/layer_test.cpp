// Aliens on their layer paths: spacing, the wave's start and sound, the end
// of the path, the shared egg counter and the praise for a cleared wave.
#include "tests/support/game/aliens_fixture.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Layer.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/Paths.h"
#include "engine/picture/QorGraphic.h"
#include "engine/sound/QorSound.h"
#include "engine/system/Factories.h"
#include "platform/host/virtual/virtual.h"

namespace {

class LayerTest : public AliensTest {};

TEST_F(LayerTest, SpacedAliensArePlacedAndDrawnAtTheirPointsInTheirFrames) {
    // 4 (height 30), placeholder, 4: positions 0 and -76.
    Alien placeholder = MakeAlien(1, 30, 30, 0, 0);
    auto level = OneLayerLevel({MakeAlien(4, 40, 30, 400, 200), placeholder, MakeAlien(4, 40, 30, 400, 200)},
                               200, 0, 200, 590);
    StartTestLevel(*level);
    Alien* second = CurrentLevel.GetAlien(0, 2);
    ASSERT_EQ(second->pathPosition, -76);
    // Waiting, it already counts as seen.
    Frame();
    EXPECT_EQ(AliensSeen, 2);
    EXPECT_EQ(second->x, 850);
    Frames(18);
    EXPECT_EQ(second->x, 850) << "still waiting after 19 frames";
    Frame();  // the 20th: placed at point 0, not drawn
    EXPECT_EQ(second->x, 200 - 20);
    EXPECT_EQ(second->y, 0 - 15);
    EXPECT_NE(second->anchorX, second->x);
    Frame();  // the 21st: drawn at point 4
    EXPECT_EQ(second->y, 4 - 15);
    EXPECT_EQ(second->anchorY, second->y);

    // From -2 the alien goes to 2 at once: drawn at point 2.
    Alien* first = CurrentLevel.GetAlien(0, 0);
    first->pathPosition = -2;
    Frame();
    EXPECT_EQ(first->pathPosition, 2);
    Frame();
    EXPECT_EQ(first->y, 2 - 15);
    EXPECT_EQ(first->anchorY, first->y);
}

TEST_F(LayerTest, TheWaveStartsAtItsStartPositionAndSoundsFiftyFramesLater) {
    auto level = OneLayerLevel({MakeAlien(4, 40, 30, 400, 200)});
    level->levelHeight = 300;
    level->layers[0].startPosition = 300;
    StartTestLevel(*level);  // the scroll starts at 380
    Alien* alien = CurrentLevel.GetAlien(0, 0);
    Frames(79);
    EXPECT_EQ(alien->pathPosition, 0) << "not started at 301";
    Frame();
    EXPECT_EQ(alien->pathPosition, 4) << "started at 300";
    Frames(49);
    EXPECT_EQ(Plays(WaveStartSound), 0u);
    Frame();
    EXPECT_EQ(ScrollPosition, 250);
    EXPECT_EQ(Plays(WaveStartSound), 1u);
}

TEST_F(LayerTest, ThePathEndSwitchesOffAliensOffTheScreen) {
    struct Case {
        double pathX;  // the centre line; the alien is 40 wide
        float targetX;
        bool kept;
    } cases[] = {{830, 400, false}, {810, 400, true}, {810, 900, false}};
    for (const Case& c : cases) {
        // A path of 100 points.
        auto level = OneLayerLevel({MakeAlien(4, 40, 40, c.targetX, 200)}, c.pathX, 100, c.pathX, 200);
        StartTestLevel(*level);
        int count = 0;
        PathPoint* points = CurrentLevel.GetLayerPoints(0, &count);
        ASSERT_EQ(count, 100);
        Alien* alien = CurrentLevel.GetAlien(0, 0);
        Frames(23);
        EXPECT_EQ(alien->detached, 0) << "position 96 not yet reached";
        Frame();  // the new position reaches 96
        EXPECT_EQ(alien->detached, 1);
        EXPECT_EQ(alien->state, MoveToTarget);
        EXPECT_EQ(alien->active, c.kept ? 1 : 0) << "path at x " << c.pathX << ", target " << c.targetX;
        EXPECT_EQ(alien->y, points[99].y - 20) << "drawn at the last point";
        EXPECT_EQ(alien->heading, points[99].angle);
    }
}

class LongEggSoundTest : public LayerTest {
protected:
    LongEggSoundTest() { eggSoundFrames = 1200; }
};

TEST_F(LongEggSoundTest, TwoEggLayersShareOneEggEveryElevenFrames) {
    auto level = OneLayerLevel({MakeAlien(7, 50, 50, 300, 200), MakeAlien(7, 50, 50, 300, 200)}, 200, 0, 200, 590);
    StartTestLevel(*level);
    // The egg sound plays throughout, so no alien lays an egg as its fire.
    SoundBank[OeufSound]->PlaySample();
    Frame();  // the first alien reaches point 0
    Frames(110);
    EXPECT_EQ(LiveShots(EnemyShotEgg), 10);
    EXPECT_GT(CurrentLevel.GetAlien(0, 1)->pathPosition, 2) << "both lay from their paths";
}

TEST_F(LayerTest, AWaveShotDownOnItsPathEarnsOnePraiseText) {
    auto level = OneLayerLevel({MakeAlien(4, 40, 40, 300, 200), MakeAlien(4, 40, 40, 300, 200)}, 200, 0, 200, 590);
    StartTestLevel(*level);
    Frames(30);
    Alien* first = CurrentLevel.GetAlien(0, 0);
    Alien* second = CurrentLevel.GetAlien(0, 1);
    first->active = 0;
    PraiseClearedWave(0, first);
    EXPECT_EQ(CurrentLevel.GetLayer(0)->praiseFlag, 0) << "one alien still lives";
    second->active = 0;
    PraiseClearedWave(0, second);
    EXPECT_EQ(CurrentLevel.GetLayer(0)->praiseFlag, -1);
    int texts = 0;
    for (const PraiseText& text : Effects->praiseTexts)
        if (text.life > 0) texts++;
    EXPECT_EQ(texts, 1);
    PraiseClearedWave(0, second);
    texts = 0;
    for (const PraiseText& text : Effects->praiseTexts)
        if (text.life > 0) texts++;
    EXPECT_EQ(texts, 1);
}

TEST_F(LayerTest, AOnePointPathKeepsItsAliensOnItsOnePoint) {
    auto level = OneLayerLevel({MakeAlien(4, 40, 40, 300, 200)}, 200, 100, 200, 100.5);
    StartTestLevel(*level);
    int count = 0;
    ASSERT_NE(CurrentLevel.GetLayerPoints(0, &count), nullptr);
    ASSERT_EQ(count, 1);
    Alien* alien = CurrentLevel.GetAlien(0, 0);
    alien->pathPosition = 1;
    Frame();
    EXPECT_EQ(alien->x, 180);
    Frame();
    EXPECT_EQ(alien->detached, 1);
}

TEST_F(LayerTest, TrailsByTypeAndState) {
    StartTestLevel(*OneLayerLevel({}));
    struct Case {
        int type;
        int state;
        float speedY;
        int sparks, largeShots;  // after three calls
    } cases[] = {{4, FollowLayerPath, 0, 1, 0}, {14, Hover, 0, 0, 0},  {12, Dive, 0, 0, 3},  {21, Hover, 0, 0, 0},
                 {10, MoveToTarget, 0, 0, 3}, {16, Dive, 0, 0, 3},   {25, Boss, 0, 0, 0},  {25, Boss, 1, 0, 3},
                 {7, Dive, 0, 0, 0}};
    for (const Case& c : cases) {
        Effects->ResetEffects();
        TrailSparkCounter = 0;
        Alien* alien = PlaceDetached(0, c.type, 300, 200, c.state);
        alien->speedY = c.speedY;
        for (int i = 0; i < 3; i++) AlienTrail(alien, 180);
        int sparks = 0;
        for (const Spark& spark : Effects->sparks) sparks += spark.life > 0;
        EXPECT_EQ(sparks, c.sparks) << "type " << c.type << " in state " << c.state;
        EXPECT_EQ(LiveLargeShots(), c.largeShots) << "type " << c.type << " in state " << c.state;
    }
}

TEST_F(LayerTest, ShadowsLeaveOutTheAlertAlien) {
    auto level = OneLayerLevel({MakeAlien(19, 50, 50, 300, 200), MakeAlien(4, 40, 40, 300, 200)});
    StartTestLevel(*level);
    Frames(2);
    // Shadows are drawn tinted 25 left and 12 below; check the screen under
    // the two aliens' shadow points.
    Alien* alert = CurrentLevel.GetAlien(0, 0);
    ASSERT_EQ(alert->type, 18);  // a 19 in a file starts as a dormant 18
    alert->type = 19;
    for (Alien& a : CurrentLevel.GetLayer(0)->aliens) a.pathPosition = 50;
    alert->x = 100;
    alert->y = 100;
    alert->drawAngle = 0;
    Alien* other = CurrentLevel.GetAlien(0, 1);
    other->x = 500;
    other->y = 100;
    other->drawAngle = 0;
    QorGraphic* filler = CreatePicture();
    filler->FillRectangle(0, 0, 800, 600, 1, 1, 1, 1);
    delete filler;
    DrawLayerShadows(0);
    PresentFrames(1);
    // A shadow darkens the white screen; none under the alert alien.
    EXPECT_EQ(virt::LastFrame().Rgb(100 - 25 + 5, 100 + 12 + 45), 0xF8FCF8u);
    EXPECT_NE(virt::LastFrame().Rgb(500 - 25 + 5, 100 + 12 + 35), 0xF8FCF8u);
}

}  // namespace
