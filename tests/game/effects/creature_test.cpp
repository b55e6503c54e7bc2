// The segmented creatures: the pool of five, their eggs, their shadow, the
// head's fire and their lifetime.
#include <cstdlib>

#include "tests/support/game/aliens_fixture.h"
#include "engine/sound/QorSound.h"
#include "game/level/LevelList.h"

namespace {

class CreatureTest : public AliensTest {
protected:
    void SetUp() override {
        AliensTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below could use a ship that was never made.
        if (HasFatalFailure()) return;
        PlayerShip->waterFlag = 0;
        LevelFireOdds = 600;
    }
    // A creature swimming straight down the middle.
    SegmentedCreature& Straight(float tail) {
        // The new creature is in record 0 only if the pool was empty, so callers that loop reset
        // the effects first. The fields set below replace the spawned course; with all three x
        // values at 400 it has no sideways bend.
        Effects->SpawnSegmentedCreature();
        SegmentedCreature& c = Effects->creatures[0];
        c.startX = 400;
        c.startY = -400;
        c.controlX = 400;
        c.controlY = 150;
        c.endX = 400;
        c.endY = 620;
        c.length = 0.4f;
        // Taken as a quadratic curve through these points, 0.1 puts the tail at y -291 and 0.9 at
        // y 525, one on each side of the 450 limit for laying.
        c.tailPosition = tail;
        c.waveStep = 0.1f;
        return c;
    }
    // Runs the creature until its tail piece (index 0) is laid, returning
    // the eggs spawned.
    int EggsOfOneUpdate() {
        // Counting the difference leaves out eggs that were already alive.
        int before = LiveShots(EnemyShotEgg);
        Effects->UpdateSegmentedCreature(0);
        return LiveShots(EnemyShotEgg) - before;
    }
};

TEST_F(CreatureTest, TheSixthCreatureIsDropped) {
    for (int i = 0; i < 5; i++) Effects->SpawnSegmentedCreature();
    for (const SegmentedCreature& c : Effects->creatures) EXPECT_EQ(c.active, 1);
    // The age serves as a marker: a sixth spawn that reused a record would overwrite its 77.
    for (int i = 0; i < 5; i++) Effects->creatures[i].age = 77;
    Effects->SpawnSegmentedCreature();
    for (const SegmentedCreature& c : Effects->creatures) EXPECT_EQ(c.age, 77);
}

TEST_F(CreatureTest, OverTheSceneItHeadsForTheShipAndStaysOnTheScreen) {
    PlayerShip->x = 250;
    // The course is partly random, so the ranges are checked over fifty spawns.
    for (int i = 0; i < 50; i++) {
        Effects->ResetEffects();
        Effects->SpawnSegmentedCreature();
        const SegmentedCreature& c = Effects->creatures[0];
        EXPECT_EQ(c.endX, 250);
        EXPECT_GE(c.controlX, 20);  // a corrected x is rand() % 150 + 20
        EXPECT_LT(c.controlX, 800);
        EXPECT_GE(c.length, 0.35f);
        EXPECT_LE(c.length, 0.44f + 1e-6f);
    }
}

TEST_F(CreatureTest, TheTailLaysSixEggsOnlyWhileTheEggSoundIsFreeAndAbove450) {
    struct Case {
        float tail;  // the tail's curve parameter: 0.1 high up, 0.9 low down
        bool soundBusy;
        bool water;
        int eggs;
    } cases[] = {{0.1f, false, false, 6}, {0.1f, true, false, 0}, {0.9f, false, false, 0}, {0.1f, false, true, 0}};
    for (const Case& c : cases) {
        Effects->ResetEffects();
        SoundBank[OeufSound]->SetSoundVolume(100);
        PresentFrames(40);  // whatever played has ended
        PlayerShip->waterFlag = c.water ? 1 : 0;
        Straight(c.tail);
        if (c.soundBusy) SoundBank[OeufSound]->PlaySample();
        // Read after the sound was made busy, so that the test's own play is not counted as the
        // creature's.
        uint64_t plays = Plays(OeufSound);
        EXPECT_EQ(EggsOfOneUpdate(), c.eggs) << "tail " << c.tail << (c.soundBusy ? ", sound busy" : "")
                                             << (c.water ? ", under the water" : "");
        // Over the scene a free egg sound is played, even too low to lay.
        bool played = !c.soundBusy && !c.water;
        EXPECT_EQ(Plays(OeufSound) - plays, played ? 1u : 0u);
    }
}

TEST_F(CreatureTest, TheHeadFiresOnlyWhileYoungAndNeverWithADivisorOfZero) {
    struct Case {
        int levelOdds;
        bool fires;
    } cases[] = {{20, true}, {5, false}, {0, false}, {-150, true}};
    for (const Case& c : cases) {
        LevelFireOdds = c.levelOdds;
        int shots = 0;
        // Firing is a matter of chance. Forty rounds of 49 young frames give 1960 updates, enough
        // to expect a shot where firing is possible, while odds of 5 and 0 must give none at all.
        for (int round = 0; round < 40; round++) {
            Effects->ResetEffects();
            SegmentedCreature& creature = Straight(0.1f);
            creature.age = 0;
            for (int frame = 0; frame < 49; frame++) Effects->UpdateSegmentedCreature(0);
            shots += LiveShots(EnemyShotPellet);
            // Grown, it fires no more.
            int before = LiveShots(EnemyShotPellet);
            // Only the creature is updated here, not the enemy shots, so earlier pellets stay
            // alive and a changed count would mean a new shot.
            for (int frame = 0; frame < 20; frame++) Effects->UpdateSegmentedCreature(0);
            EXPECT_EQ(LiveShots(EnemyShotPellet), before);
        }
        if (c.fires)
            EXPECT_GT(shots, 0) << "odds " << c.levelOdds;
        else
            EXPECT_EQ(shots, 0) << "odds " << c.levelOdds;
    }
}

TEST_F(CreatureTest, ACreatureLivesUntilItsTailHasSwumDownAndCountsAsActivity) {
    Effects->SpawnSegmentedCreature();
    int frames = 0;
    // The limit of 400 keeps the loop from running forever if the creature never ends.
    while (Effects->creatures[0].active == 1 && frames < 400) {
        // Cleared before each update, so the check below asks for exactly one count per frame. The
        // frame in which the creature ends is left out of that check.
        Effects->activityCount = 0;
        Effects->UpdateSegmentedCreature(0);
        frames++;
        if (Effects->creatures[0].active == 1) {
            ASSERT_EQ(Effects->activityCount, 1);
        }
    }
    EXPECT_GT(frames, 200);
    EXPECT_LT(frames, 250);
    // A free record does nothing.
    Effects->activityCount = 0;
    // Record 0 has just become free, and index 7 lies beyond the pool's five records (0 to 4).
    // Neither may count as activity.
    Effects->UpdateSegmentedCreature(0);
    Effects->UpdateSegmentedCreature(7);
    EXPECT_EQ(Effects->activityCount, 0);
}

}  // namespace
