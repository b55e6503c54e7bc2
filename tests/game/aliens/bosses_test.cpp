// The bosses: the spinning gun's turn and rhythm, the great boss's arrival
// and phases, its gun, the falling boss's blocks by life and its turn, the
// sweeping boss's volley and the lasers.
#include <cstdlib>

#include "tests/support/game/aliens_fixture.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Bosses.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/Paths.h"

namespace {

// PlaceBoss uses slot 0 at each call, so the loops below reuse one slot for all their cases; a
// test that needs a second alien puts it in slot 1 itself.
class BossesTest : public EmptyLayerTest {
protected:
    Alien* PlaceBoss(int type, float x, float y) { return PlaceDetached(0, type, x, y, Boss); }
};

// The gun turns 4 degrees a call. From 180, 91 calls add 364 and give 544, the first heading past
// 540; at life 300 it takes 181 calls to 904, the first past 900. A shot every third call makes 91
// / 3 = 30 and 181 / 3 = 60.
TEST_F(BossesTest, TheSpinningGunTurnsOneAndAHalfTurnsFiringEveryThirdFrame) {
    struct Case {
        int difficulty;
        float life;
        int calls;      // to the end of the turn
        float heading;  // at its end
        int shots;
    } cases[] = {{Normal, 700, 91, 544, 30}, {Easy, 700, 91, 544, 22}, {Normal, 300, 181, 904, 60}};
    for (const Case& c : cases) {
        // Live shots and the shot timer outlast a case, so both are cleared or the next count
        // would start wrong.
        Effects->ResetEffects();
        BossShotTimer = 0;
        Preferences.Difficulty = static_cast<int16_t>(c.difficulty);
        Alien* boss = PlaceBoss(8, 300, 100);
        boss->heading = 180;
        boss->life = c.life;
        for (int i = 0; i < c.calls; i++) UpdateBoss(boss);
        EXPECT_EQ(boss->heading, c.heading) << "life " << c.life;
        EXPECT_EQ(LiveShots(5), c.shots) << "difficulty " << c.difficulty << ", life " << c.life;
        EXPECT_EQ(boss->state, Boss);
        UpdateBoss(boss);
        EXPECT_EQ(boss->state, MoveToTarget) << "glides away in the next frame";
        EXPECT_EQ(boss->heading, 180);
        EXPECT_LT(boss->targetY, 250);
    }
}

// While the boss glides in, each call lifts its life back to 2000. Ten calls at 0.5 move it from y
// -300 to about -295, far from the end of the arrival at y 20.
TEST_F(BossesTest, TheGreatBossCannotBeWornDownWhileItArrives) {
    Alien* boss = PlaceBoss(22, 300, -300);
    boss->bossCounter = 1000;
    boss->speedY = 0.5f;
    for (int i = 0; i < 10; i++) {
        // Life is lowered again before each call, so every single call has to restore it.
        boss->life = 100;
        UpdateBoss(boss);
        EXPECT_EQ(boss->life, 2000);
    }
    EXPECT_EQ(PlayerShip->tintSpeed, -0.01f) << "the red alert";
    EXPECT_EQ(Plays(ElephantSound), 1u);
    // 19.8 + 0.5 would be 20.3; the boss is set on 20 exactly and starts its sideways patrol.
    boss->y = 19.8f;
    UpdateBoss(boss);
    EXPECT_EQ(boss->y, 20);
    EXPECT_EQ(boss->speedX, 4);
    boss->life = 100;
    UpdateBoss(boss);
    EXPECT_EQ(boss->life, 100) << "arrived";
}

TEST_F(BossesTest, TheGreatBossBurstsThreeShotsSevenFramesApart) {
    Alien* boss = PlaceBoss(22, 500, 20);
    // At one pixel a frame to the left the boss gets from x 500 to about 440 in 60 frames, so no
    // wall bounce disturbs the rhythm.
    boss->bossCounter = 1000;
    boss->speedX = -1;
    boss->speedY = 0;
    // The timer and the burst count are shared globals; starting both at 0 puts the first shot of
    // a burst at frame 7.
    BossShotTimer = 0;
    BossBurstCount = 0;
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 60; frame++) {
        int before = LiveShots(14);
        UpdateBoss(boss);
        // A rise in the live shots marks a frame that fired, however many shots left the gun in
        // it.
        if (LiveShots(14) > before) shotFrames.push_back(frame);
    }
    ASSERT_GE(shotFrames.size(), 4u);
    EXPECT_EQ(shotFrames[0], 7);
    EXPECT_EQ(shotFrames[1], 14);
    EXPECT_EQ(shotFrames[2], 21);
    EXPECT_EQ(shotFrames[3], 45) << "24 frames after the third";
}

// The value of bossCounter tells the phase, and here it runs through 1000, 900, 800, 700, 600,
// 599, 590 and 300. One boss goes through the whole test, so each step builds on the speed, life
// and state the step before left behind, and the steps can't be reordered.
TEST_F(BossesTest, TheGreatBossGoesThroughItsPhasesInOrder) {
    Alien* boss = PlaceBoss(22, 300, 20);
    // Patrolling with less than 1700 life: the beams.
    boss->bossCounter = 1000;
    boss->speedX = -4;
    boss->life = 1600;
    UpdateBoss(boss);
    EXPECT_EQ(boss->bossCounter, 900);
    // The beam fall ends below the screen with less than 1400: the gunner.
    boss->speedY = 8;
    // 599 + 8 = 607 is past the bottom edge at 600, so this one call ends the fall and puts the
    // boss above the screen.
    boss->y = 599;
    boss->life = 1300;
    UpdateBoss(boss);
    EXPECT_EQ(boss->bossCounter, 800);
    EXPECT_EQ(boss->state, MoveToTarget);
    EXPECT_EQ(boss->y, -200);
    // Five wall bounces: faded, with an escort called in.
    boss->state = Boss;
    boss->x = 598;  // moving right at 4 a frame
    boss->y = 100;
    // With four bounces already counted, the step from 598 to 602 makes the fifth.
    BossBounceCount = 4;
    UpdateBoss(boss);
    EXPECT_EQ(boss->bossCounter, 700);
    EXPECT_EQ(boss->charge, 0.05f);
    EXPECT_NE(FindLayerAlien(8), nullptr) << "the escort";
    EXPECT_EQ(PlayerShip->tintSpeed, -0.01f);
    // Full charge again (raised by its dives): the fountain.
    boss->bossCounter = 600;
    // The counter is set to 600 by hand, which saves running the dives that fill the charge.
    boss->state = Boss;
    boss->x = 300;
    boss->y = 101;
    boss->heading = 180;
    UpdateBoss(boss);
    EXPECT_EQ(boss->y, 100);
    EXPECT_EQ(boss->bossCounter, 599);
    EXPECT_EQ(boss->speedY, -2);
    // It rises, falls back to y 200: the second gunner.
    boss->y = 199;
    // 199 + 1.5 passes 200 in one call.
    boss->speedY = 1.5f;
    UpdateBoss(boss);
    EXPECT_EQ(boss->bossCounter, 590);
    // Below 500 life it retreats in the same frame and beams from then on.
    boss->life = 400;
    UpdateBoss(boss);
    EXPECT_EQ(boss->bossCounter, 300);
    EXPECT_EQ(PlayerShip->tintSpeed, 0.01f) << "the alert ends";
    EXPECT_EQ(boss->state, MoveToTarget);
}

// Each case runs for two smoke intervals and expects two puffs: type 8 at life 299 runs 10 frames
// and leaves 2 * 2 = 4 debris, type 22 at life 450 runs 12 frames and leaves 2 * 4 = 8. Life 300
// is the edge for type 8 and gives no smoke in 10 frames.
TEST_F(BossesTest, AWeakBossSmokesTheThickerTheWeakerItIs) {
    struct Case {
        int type;
        float life;
        int everyFrames;  // puffs come when the shared counter reaches life / D + 1
        int puffs;        // debris a time
    } cases[] = {{8, 299, 5, 2}, {8, 100, 3, 2}, {9, 100, 3, 2}, {22, 450, 6, 4}, {8, 300, 0, 0}};
    for (const Case& c : cases) {
        Effects->ResetEffects();
        // The smoke counter is shared by the aliens; a rest from the previous case would bring the
        // first puff early.
        DamageSmokeCounter = 0;
        Alien* boss = PlaceDetached(0, c.type, 300, 100, Hover);
        boss->life = c.life;
        // A delay far longer than the 12 frames of the longest case keeps the boss hovering.
        boss->diveDelay = 1000;
        int frames = c.everyFrames > 0 ? 2 * c.everyFrames : 10;
        for (int i = 0; i < frames; i++) UpdateAlien(boss);
        int smoke = LiveDebris(19) + LiveDebris(20);
        EXPECT_EQ(smoke, c.everyFrames > 0 ? 2 * c.puffs : 0) << "type " << c.type << ", life " << c.life;
    }
}

// Six calls with interval 6 just count up to 6; the seventh fires and sets the counter back to 0.
TEST_F(BossesTest, TheGunFiresOnTheCallAfterItsInterval) {
    Alien* boss = PlaceBoss(22, 100, 0);
    boss->heading = 180;
    BossGunCounter = 0;
    for (int i = 0; i < 6; i++) BossGun(boss, 6);
    EXPECT_EQ(LiveShots(), 0);
    EXPECT_EQ(BossGunCounter, 6);
    BossGun(boss, 6);
    EXPECT_GT(LiveShots(), 0);
    EXPECT_EQ(BossGunCounter, 0);

    // The eggs of outcome 1 only above y 400; the counter restarts anyway.
    for (float y : {0.0f, 400.0f}) {
        Effects->ResetEffects();
        boss->y = y;  // the gun point is 180 below the top
        // A counter far beyond the interval makes the next call fire at once.
        BossGunCounter = 1000;
        // SeedWhere leaves the generator at a seed whose first draw meets the condition, so
        // BossGun draws outcome 1. No draw may come between the two calls.
        SeedWhere([] { return rand() % 5 == 1; });
        BossGun(boss, 6);
        EXPECT_EQ(LiveShots(EnemyShotEgg), y == 0 ? 4 : 0);
        EXPECT_EQ(BossGunCounter, 0);
    }
}

// BossAttack picks a block by life alone here, since the speeds, heading and targets are the same
// in all cases. The block name is a label that selects the expectations below.
TEST_F(BossesTest, TheFallingBossActsByItsLife) {
    struct Case {
        float life;
        const char* block;
    } cases[] = {{2600, "falling"}, {2400, "bobbing"}, {1800, "spinning"}, {1600, "side to side"}};
    for (const Case& c : cases) {
        Alien* boss = PlaceBoss(25, 300, 200);
        boss->life = c.life;
        boss->heading = 180;
        boss->speedX = 0;
        boss->speedY = 0;
        // With the target at 0, 0 the spinning block has yet to send the boss to its place, x 320
        // and y 50.
        boss->targetX = 0;
        boss->targetY = 0;
        BossAttack(boss);
        std::string block = c.block;
        if (block == "falling") {
            // The speed grows before the move, so the very first call already shifts y by 0.05.
            EXPECT_FLOAT_EQ(boss->speedY, 0.05f);
            EXPECT_FLOAT_EQ(boss->y, 200.05f);
        } else if (block == "bobbing") {
            EXPECT_EQ(boss->speedX, 4);
            EXPECT_EQ(LiveLargeShots(26), 2);
        } else if (block == "spinning") {
            EXPECT_EQ(boss->state, MoveToTarget) << "first sent to the top centre";
            EXPECT_EQ(boss->targetX, (800 - 160) / 2);
            EXPECT_EQ(boss->targetY, 50);
        } else {
            EXPECT_EQ(boss->x, 300) << "speed 0 kept";
            EXPECT_EQ(boss->bossCounter, 1);
        }
    }
    // A life falling from 2600 to 2400 changes the block in the next frame.
    Alien* boss = PlaceBoss(25, 300, 200);
    boss->life = 2600;
    BossAttack(boss);
    EXPECT_EQ(boss->speedX, 0);
    boss->life = 2400;
    BossAttack(boss);
    EXPECT_EQ(boss->speedX, 4);
}

TEST_F(BossesTest, TurnsTowardDownComeToRestOnAFractionalHeading) {
    // The falling boss after its spin: a heading with a fraction.
    Alien* boss = PlaceBoss(25, 320, 50);
    boss->life = 1800;
    // Standing on its target at 320, 50, the boss is past the glide that starts the spinning block
    // and can finish its turn.
    boss->targetX = 320;
    boss->targetY = 50;
    boss->speedY = 20;
    boss->spinSpeed = 0.02f;
    // Steps of whole degrees from 178.3 would jump over 180 without meeting it, so the turn has to
    // settle on 180 itself or the block would not end.
    boss->heading = 178.3f;
    // The limit of 5 calls turns a boss that keeps swinging into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 5 && boss->life == 1800; i++) BossAttack(boss);
    EXPECT_EQ(boss->heading, 180);
    EXPECT_EQ(boss->life, 1650) << "the side-to-side block takes over";

    // The laser alien turning down before it charges.
    Alien* laser = PlaceDetached(1, 16, 300, 100, Boss);
    laser->heading = 181.5f;
    laser->charge = 0.5f;
    UpdateBoss(laser);
    UpdateBoss(laser);
    EXPECT_EQ(laser->heading, 180);
    EXPECT_EQ(laser->charge, 0);
}

TEST_F(BossesTest, TheSweepingBossFiresItsVolleyAndResetsInOneFrame) {
    Alien* boss = PlaceBoss(9, 300, 50);
    boss->life = 500;
    boss->heading = 180;
    boss->pulse = 1.0f;
    // The charge is just short of the volley, so a single frame shows both the shots and the
    // reset. The new heading 540 is 180 plus one full turn.
    boss->charge = 1.39f;
    Frame();
    EXPECT_EQ(LiveShots(EnemyShotGlow), 6);
    EXPECT_EQ(LiveShots(EnemyShotEgg), 2);
    EXPECT_EQ(boss->charge, 0);
    EXPECT_EQ(boss->heading, 540);
    EXPECT_EQ(boss->moveMode, 1);
    EXPECT_EQ(boss->state, Boss);
}

TEST_F(BossesTest, TheEggSwellEndsOnANewTargetDrawnBeforeItsSweepDirection) {
    for (bool right : {true, false}) {
        Alien* boss = PlaceBoss(9, 300, 50);
        boss->life = 700;
        // Timer and pulse are set at the very end of the swell, so one call finishes it.
        boss->timer = 1;
        boss->pulse = 1.005f;
        boss->moveMode = 0;
        unsigned seed = SeedWhere([right] { return (rand() % 660 > 336) == right; });
        // These draws repeat the ones UpdateBoss makes, in the same order. Declarators in one
        // statement are evaluated from left to right, so x, y and delay keep that order.
        int x = rand() % 660, y = rand() % 150, delay = rand() % FireDelaySpread + 30;
        // Seeding again rewinds the generator, so UpdateBoss gets the same numbers as the lines
        // above.
        srand(seed);
        UpdateBoss(boss);
        EXPECT_EQ(boss->state, MoveToTarget);
        EXPECT_EQ(boss->heading, 540);
        EXPECT_EQ(boss->targetX, x) << "x, then y, then the dive delay";
        EXPECT_EQ(boss->targetY, y);
        EXPECT_EQ(boss->diveDelay, delay);
        EXPECT_EQ(boss->moveMode, right ? -1 : 1) << "a target right of 336 sweeps to the left";
    }
}

// The charge grows by 0.005 a frame. 200 frames bring it to about 1.0, and the test for more than
// 1.0 first holds after frame 201. The frame limits of 300 and 700 keep a stuck laser from hanging
// the test.
TEST_F(BossesTest, TheLaserAlienChargesThenFiresItsLaser) {
    Alien* laser = PlaceDetached(0, 16, 300, 100, Boss);
    laser->heading = 180;
    laser->charge = 0;
    PlayerShip->x = 300;
    PlayerShip->y = 486;
    PlayerShip->energy = 50;
    int frames = 0;
    while (laser->charge <= 1.0f && frames < 300) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 201);
    EXPECT_EQ(RazorLaserVolume, 50);
    EXPECT_LT(PlayerShip->energy, 50) << "the ship under the laser burns";
    while (laser->state == Boss && frames < 700) {
        Frame();
        frames++;
    }
    // 200 frames of charge, then about 400 of laser: the float sum of 0.005
    // passes 3.0 in the 600th frame.
    EXPECT_EQ(frames, 600);
}

TEST_F(BossesTest, ALaserStartingBelowTheScreenHitsNothing) {
    PlayerShip->x = 300;
    PlayerShip->y = 486;
    PlayerShip->energy = 50;
    // From y 650 the beam starts below the screen and costs nothing; from 400 it reaches the ship
    // at 486 and takes one energy. The 12 debris are counted after both calls.
    Effects->VerticalLaser(300, 650);
    EXPECT_EQ(PlayerShip->energy, 50);
    Effects->VerticalLaser(300, 400);
    EXPECT_EQ(PlayerShip->energy, 49);
    EXPECT_EQ(LiveDebris(), 12);
}

// An alien 800 wide on the 800 wide screen leaves 0 columns to draw from, and a remainder by 0 is
// undefined, so x has to become 0 without one.
TEST_F(BossesTest, BossTargetsDrawIntoOneColumnWhenTheWidthLeavesNone) {
    Alien boss = MakeAlien(22, 800, 200, 0, 0);
    // Starting at -1 shows whether both results were really written.
    float x = -1, y = -1;
    RandomBossTarget(&boss, 100, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, 100);
}

}  // namespace
