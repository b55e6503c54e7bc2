// The state machine of the detached aliens: the glide, the hover and its
// dive delay, the dives with their ends, and the returns while a capture is
// in progress.
#include "tests/support/game/aliens_fixture.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"

namespace {

class StatesTest : public EmptyLayerTest {
protected:
    // Straight down by 550 from the dive origin.
    void LoadStraightDives() { LoadDivePaths({StraightSegment(0, 0, 0, 550)}); }
};

// Type 4 turns 2 degrees a frame, so 89 frames give 178 and the 90th gives 180, where the heading
// stops. The glide itself runs 100 frames, and the state changes only in the 101st.
TEST_F(StatesTest, TheGlideTurnsDownAndHoversInTheFrameAfterItEnds) {
    LoadStraightDives();
    Alien* alien = PlaceDetached(0, 4, 100, 100, MoveToTarget);
    alien->heading = 0;
    alien->timer = 0;
    alien->targetX = 300;
    alien->targetY = 200;
    Frames(89);
    EXPECT_EQ(alien->heading, 178);
    Frame();
    EXPECT_EQ(alien->heading, 180) << "down after 90 frames";
    Frames(10);
    EXPECT_EQ(alien->state, MoveToTarget);
    // The glide ends 6 to the right of targetX, not on it. A hovering alien placed at x 100
    // likewise stands near 106 after one frame, so the change of state causes no jump.
    EXPECT_NEAR(alien->x, 306, 0.001);
    EXPECT_NEAR(alien->y, 200, 0.001);
    Frame();
    EXPECT_EQ(alien->state, Hover);
    EXPECT_EQ(alien->diveDelay, 60);

    // The sweeping boss turns 4 degrees a frame.
    Alien* boss = PlaceDetached(1, 9, 100, 100, MoveToTarget);
    boss->heading = 0;
    Frames(45);
    EXPECT_EQ(boss->heading, 180);
}

// Neither the type nor the charge decides alone: type 22 needs a charge of 1 to become a boss and
// hovers at 0.5, while type 4 hovers even with a full charge.
TEST_F(StatesTest, BossesGoOnToTheirBossStateAtTheEndOfTheGlide) {
    struct Case {
        int type;
        float charge;
        int state;
    } cases[] = {{8, 1, Boss}, {9, 1, Boss}, {25, 1, Boss}, {22, 1, Boss}, {22, 0.5f, Hover}, {4, 1, Hover}};
    for (const Case& c : cases) {
        Alien* alien = PlaceDetached(0, c.type, 100, 100, MoveToTarget);
        // With the timer at 100 the glide is over, so a single frame makes the change of state.
        alien->timer = 100;
        alien->charge = c.charge;
        Frame();
        EXPECT_EQ(alien->state, c.state) << "type " << c.type;
    }
}

TEST_F(StatesTest, NoCountdownWhileMaxDiversDive) {
    LoadStraightDives();
    MaxDivers = 2;
    for (int slot = 0; slot < 2; slot++) {
        Alien* diver = PlaceDetached(slot, 4, 100.0f + 100 * slot, 50, Dive);
        diver->kamikazePath = DivePathHandle(0);
        // Early on a long path, so that neither dive ends within the six frames and frees a place
        // among the divers.
        diver->pathPosition = 2;
    }
    Alien* hoverer = PlaceDetached(2, 4, 500, 100, Hover);
    hoverer->diveDelay = 5;
    Frames(3);
    EXPECT_EQ(hoverer->diveDelay, 5);
    // Two divers are now below the limit, so the countdown resumes from the held value: 5 less 3
    // frames is 2.
    MaxDivers = 3;
    Frames(3);
    EXPECT_EQ(hoverer->diveDelay, 2);
}

TEST_F(StatesTest, ACaptureInProgressTurnsDiversAndBossesBackAndStartsNoDive) {
    LoadStraightDives();
    Alien* diver = PlaceDetached(0, 4, 100, 50, Dive);
    diver->kamikazePath = DivePathHandle(0);
    diver->pathPosition = 10;
    Alien* boss = PlaceDetached(1, 8, 300, 50, Boss);
    Alien* hoverer = PlaceDetached(2, 4, 500, 100, Hover);
    // A delay already run out: without the capture this alien would be due to dive, so staying in
    // Hover shows that the capture holds it back.
    hoverer->diveDelay = 0;
    // Set up like the first diver except for its type, slot and column, so type 2 is what lets it
    // dive on.
    Alien* capturer = PlaceDetached(3, 2, 650, 50, Dive);
    capturer->kamikazePath = DivePathHandle(0);
    capturer->pathPosition = 10;
    PlayerShip->captureInProgress = 1;
    Frame();
    EXPECT_EQ(diver->state, MoveToTarget);
    EXPECT_EQ(boss->state, MoveToTarget);
    EXPECT_EQ(hoverer->state, Hover);
    EXPECT_EQ(capturer->state, Dive) << "the capturer dives on";
}

TEST_F(StatesTest, ADiveEndingLowComesBackFromTheTop) {
    LoadDivePaths({StraightSegment(0, 0, 0, 20)});
    struct Case {
        float x, y;
        bool fromTop;
    } cases[] = {{300, 580, true}, {300, 560, false}, {30, 300, true}, {850, 300, true}};
    // The last two cases end at a height of 300, which is not low. They come back from the top
    // because they end near the left or right side.
    for (const Case& c : cases) {
        Alien* alien = PlaceDetached(0, 4, c.x, c.y, Dive);
        alien->kamikazePath = DivePathHandle(0);
        // A dive advances 2 points a frame: 16 becomes 18 in the first frame, and the second
        // reaches the end of this short path.
        alien->pathPosition = 16;
        Frame();  // point 18
        // Read one frame before the end, because the last frame must keep x and, unless the alien
        // returns from the top, y as well.
        float x = alien->x, y = alien->y;
        Frame();  // the end of the path
        EXPECT_EQ(alien->state, MoveToTarget);
        EXPECT_EQ(alien->heading, 0);
        EXPECT_EQ(alien->x, x);
        EXPECT_EQ(alien->y, c.fromTop ? -40 : y) << "dive ending at (" << x << ", " << y << ")";
    }
}

TEST_F(StatesTest, FromTheThirdDiveOnTheAlienTakesANewColumn) {
    LoadStraightDives();
    struct Case {
        float divesMade;
        float width;
        bool newColumn;
        float low, high;
    } cases[] = {{0, 40, false, 0, 0}, {1, 40, false, 0, 0}, {2, 40, true, 10, 749}, {5, 40, true, 10, 749},
                 {2, 780, true, 10, 10}, {2, 790, true, 10, 19}};
    // The bounds fit 10 + rand() % (780 - width). Width 40 leaves 740 values, 10 to 749. Width 780
    // leaves a span of 0, which must not become a divisor and gives exactly 10. Width 790 leaves
    // -10, and a remainder by -10 is 0 to 9 here, so 10 to 19.
    for (const Case& c : cases) {
        // The column is random, so each case runs with twenty fixed seeds, which keeps a failure
        // repeatable.
        for (unsigned seed = 1; seed <= 20; seed++) {
            srand(seed);
            Alien* alien = PlaceDetached(0, 4, 100, 100, Hover);
            alien->diveDelay = 1;
            alien->divesMade = c.divesMade;
            alien->width = c.width;
            alien->targetX = 123;
            Frame();
            ASSERT_EQ(alien->state, Dive);
            EXPECT_EQ(alien->divesMade, c.divesMade + 1);
            if (!c.newColumn) {
                EXPECT_EQ(alien->targetX, 123);
            } else {
                EXPECT_GE(alien->targetX, c.low) << "width " << c.width;
                EXPECT_LE(alien->targetX, c.high) << "width " << c.width;
            }
        }
    }
}

TEST_F(StatesTest, WithoutAUsableDivePathTheAlienHoversOn) {
    struct Case {
        std::vector<BezierSegment> paths;  // none, or too short
    } cases[] = {{{}}, {{StraightSegment(0, 0, 0, 2)}}};
    for (const Case& c : cases) {
        // Paths loaded by an earlier case or test would make the dive possible, so their points
        // are freed and the count cleared first.
        for (KamikazePath& path : KamikazePaths) path.FreePathPoints();
        KamikazePathCount = 0;
        if (!c.paths.empty()) LoadDivePaths(c.paths);
        Alien* alien = PlaceDetached(0, 4, 100, 100, Hover);
        alien->diveDelay = 1;
        Frame();
        EXPECT_EQ(alien->state, Hover);
        EXPECT_GE(alien->diveDelay, 30) << "the dive delay is armed again";
        EXPECT_LT(alien->diveDelay, 50);
        // The dive that could not start must not be counted, or it would use up a place under
        // MaxDivers.
        EXPECT_EQ(DiversNow, 0);
        EXPECT_NEAR(alien->x, 106, 0.1) << "it circles on";
    }
}

TEST_F(StatesTest, TheGreatBossRechargesOnlyWhileNoEscortLives) {
    LoadStraightDives();
    Alien* boss = PlaceDetached(0, 22, 300, 50, Dive);
    boss->kamikazePath = DivePathHandle(0);
    boss->pathPosition = 2;
    boss->charge = 0.05f;
    boss->bossCounter = 700;
    Alien* escort = PlaceDetached(1, 8, 600, 50, Hover);
    Frame();
    EXPECT_FLOAT_EQ(boss->charge, 0.05f);
    escort->active = 0;
    // The charge grows by 0.05 a frame once the escort is inactive: 0.05 + 18 * 0.05 = 0.95. The
    // 19th frame fills it, and only then does bossCounter drop from 700 to 600.
    Frames(18);
    EXPECT_FLOAT_EQ(boss->charge, 0.95f);
    EXPECT_EQ(boss->bossCounter, 700);
    Frame();
    EXPECT_EQ(boss->charge, 1.0f);
    EXPECT_EQ(boss->bossCounter, 600);
}

TEST_F(StatesTest, TheAlertAlienBlinksBetweenItsLimits) {
    Alien* alien = PlaceDetached(0, 19, 100, 100, Hover);
    alien->charge = 0.15f;
    alien->pulse = 0.002f;
    float low = 1, high = 0;
    // The charge starts midway between the limits. At 0.002 a frame it needs 50 frames to the
    // nearer limit and 100 from one to the other, so 300 frames meet both. The tolerance of 0.003
    // leaves room for one step of overshoot.
    for (int i = 0; i < 300; i++) {
        Frame();
        low = std::min(low, alien->charge);
        high = std::max(high, alien->charge);
    }
    EXPECT_NEAR(low, 0.05f, 0.003f);
    EXPECT_NEAR(high, 0.25f, 0.003f);
}

}  // namespace
