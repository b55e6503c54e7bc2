#include <cmath>

#include "tests/game/effects/effects_fixture.h"

namespace {

using ParticlesTest = EffectsTest;

// Frames a debris particle of the kind lives (kinds that fade by a random
// amount are left out: their life depends on the draw).
TEST_F(ParticlesTest, DebrisKindsLiveTheirFrames) {
    struct Case {
        int kind, frames;
    } cases[] = {{0, 51},  {1, 12}, {8, 48},  {9, 39},  {10, 22}, {11, 17}, {12, 20}, {14, 22},
                 {16, 20}, {17, 20}, {18, 20}, {19, 28}, {20, 22}, {21, 101}, {22, 125}, {23, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Effects->ResetEffects();
        Effects->SpawnDebris(400, 300, c.kind);
        EXPECT_EQ(c.frames, FramesUntilDebrisDead());
    }
}

TEST_F(ParticlesTest, FadingKindsStayWithinTheirRange) {
    // fade 0.015 .. 0.0349 a frame; kinds 5 and 15 fade twice as fast.
    struct Case {
        int kind, least, most;
    } cases[] = {{3, 29, 67}, {4, 29, 67}, {13, 29, 67}, {5, 15, 34}, {15, 15, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int n = 0; n < 20; n++) {
            Effects->ResetEffects();
            Effects->SpawnDebris(400, 300, c.kind);
            const int frames = FramesUntilDebrisDead();
            EXPECT_GE(frames, c.least);
            EXPECT_LE(frames, c.most);
        }
    }
}

TEST_F(ParticlesTest, RisingKindsRiseWhateverTheirMotion) {
    for (int kind : {DebrisRisingChunk, DebrisRisingShard}) {
        for (float dy : {-2.0f, 2.0f}) {
            Effects->ResetEffects();
            Effects->SpawnDebris(400, 300, kind);
            Effects->debris[0].dy = dy;
            Effects->UpdateDebris();
            EXPECT_EQ(298, Effects->debris[0].y);
        }
    }
}

TEST_F(ParticlesTest, LargeShotsSitOnTheirCircleAndFadeInTheirFrames) {
    struct Case {
        int kind;
        float dx, dy;  // offset from the point passed at angle 180
        int frames;
    } cases[] = {{10, 20, -8, 30}, {12, 15, -3, 33}, {16, 12, 5, 28}, {25, 65, 0, 54}, {26, 0, 0, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Effects->ResetEffects();
        Effects->SpawnLargeShot(100, 200, 180, c.kind);
        const LargeShot& shot = Effects->largeShots[0];
        EXPECT_NEAR(100 + c.dx, shot.x, 1e-3);
        EXPECT_NEAR(200 + c.dy, shot.y, 1e-3);
        EXPECT_EQ(0.8f, shot.life);
        int frames = 0;
        while (shot.life > 0 && frames < 1000) {
            Effects->UpdateLargeShots();
            frames++;
        }
        EXPECT_EQ(c.frames, frames);
    }
    // The divisor is the float 57.29578 (57.2957763671875): at angle 180 the
    // sine is just below 0, so a kind-10 shot passed at x 0 lies just left of
    // 20 and is drawn from pixel 19.
    Effects->ResetEffects();
    Effects->SpawnLargeShot(0, 200, 180, 10);
    EXPECT_LT(Effects->largeShots[0].x, 20.0f);
    EXPECT_EQ(19, static_cast<int>(Effects->largeShots[0].x));
    // Angle 90 puts it to the right of the point.
    Effects->ResetEffects();
    Effects->SpawnLargeShot(100, 200, 90, 10);
    EXPECT_NEAR(100 + 20 + 27, Effects->largeShots[0].x, 1e-3);
    EXPECT_NEAR(200 + 19, Effects->largeShots[0].y, 1e-3);
}

TEST_F(ParticlesTest, SparksLastThirtyOneFramesAndShareOneSpinCounter) {
    Effects->SpawnSpark(100, 100, 0, 0, 0);
    const Spark& spark = Effects->sparks[0];
    EXPECT_GE(spark.x, 97);
    EXPECT_LE(spark.x, 102);
    int frames = 0;
    while (spark.life > 0 && frames < 100) {
        Effects->UpdateSparks();
        frames++;
    }
    EXPECT_EQ(31, frames);
    // 400 slots a frame, live or not: +11 each, 0 after passing 360
    // (a cycle of 33 steps), so one more frame moves it on by 400 % 33 = 4 steps.
    const int before = ParticleState.sparkSpin;
    Effects->UpdateSparks();
    EXPECT_EQ((before / 11 + 4) % 33 * 11, ParticleState.sparkSpin);
}

}  // namespace
