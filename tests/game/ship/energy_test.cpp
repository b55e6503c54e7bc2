// The energy bar, the weapon it gives, the alarm, the death sequence, the
// game-over screen with its continue, and the best score.

#include "game/ship/Energy.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/QorSound.h"
#include "engine/window/QorWindow.h"
#include "game/LevelStart.h"
#include "game/SharedState.h"
#include "game/effects/Particles.h"
#include "game/level/LevelList.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"
#include "tests/game/ship/ship_fixture.h"

namespace {

// The bar is the energy times 8, so the full energy of 100 is bar 800. The test names and tables
// speak of the bar, while the code sets ship->energy.
class EnergyTest : public ShipTest {
protected:
    // Level 1 of the Eagle way in scene set 1: one layer of one alien.
    void WriteLevelOne() {
        auto level = NewLevel();
        level->layerCount = 1;
        level->layers[0].aliens[0] = MakeAlien(4, 40, 30, 400, 200);
        level->layers[0].segmentCount = 1;
        level->layers[0].segments[0] = StraightSegment(400, 0, 400, 500);
        ASSERT_TRUE(WriteLevel("data\\levels\\l1.lvl", *level));
        ASSERT_TRUE(WriteIni("data\\levels\\scene1\\eagle\\levels.ini",
                             CrLf({"[DATA]", "L1=data\\levels\\l1.lvl", "D1=500", "K1=2"})));
    }
    // Runs frames of UpdateEnergy (as the game loop does, each presented);
    // returns the frames (1-based) in which the ship exploded.
    std::vector<int> DeathFrames(int frames) {
        std::vector<int> explosions;
        for (int frame = 1; frame <= frames; frame++) {
            // Clearing the effects before the update leaves only debris of this frame in the pool,
            // so a live ring means an explosion now and not one still fading.
            Effects->ResetEffects();
            EXPECT_FALSE(ship->UpdateEnergy()) << frame;
            for (int kind : LiveDebrisKinds())
                if (kind == DebrisRing) {
                    explosions.push_back(frame);
                    break;
                }
        }
        return explosions;
    }
    // An empty sound is enough, as the tests only check whether the slot is null afterwards. The
    // game-over screen deletes the track, so a test must not.
    void PutMusic() { SoundBank[MusicStream] = new QorSound(); }
};

TEST_F(EnergyTest, TheBarPicksTheFirstRowThatHoldsItAThresholdTakesTheRowBelow) {
    struct Case {
        float bar;
        int kind, level, maxShots;
        bool special;
    };
    // A threshold still belongs to the lower row: bar 150 gives 4 shots and 150.5 gives 6, bar 782
    // gives fireballs and 782.5 the special weapon. Half steps divided by 8 stay exact in a float.
    const Case cases[] = {
        {0, 0, 0, 4, false},      {63, 0, 0, 4, false},     {150, 0, 0, 4, false},
        {150.5f, 0, 0, 6, false}, {207, 0, 1, 12, false},   {207.5f, 1, 0, 8, false},
        {301, 1, 2, 16, false},   {301.5f, 3, 0, 3, false}, {401.5f, 4, 0, 2, false},
        {525, 4, 2, 6, false},    {525.5f, 2, 0, 2, false}, {782, 2, 2, 9, false},
        {782.5f, 5, 2, 6, true},  {800, 5, 2, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        // The special weapon keeps its state over a range of bars, so it is switched off here to
        // make each row independent of the one before.
        ship->specialWeaponOn = 0;
        ship->energy = c.bar / 8;
        ship->UpdateEnergy();
        EXPECT_EQ(ship->weaponKind, c.kind);
        EXPECT_EQ(ship->weaponLevel, c.level);
        EXPECT_EQ(ship->maxShots, c.maxShots);
        EXPECT_EQ(ship->specialWeaponOn == 1, c.special);
    }
    // Energy is cut at 100, so the ship cannot reach this bar. The lookup is called directly to
    // check that a bar past the last row gives -1.
    EXPECT_EQ(FindWeaponRow(1000.5f), -1);
}

TEST_F(EnergyTest, TheSpecialWeaponHoldsItsStateBetweenBars664And781AndDrains) {
    ship->energy = 99;
    ship->UpdateEnergy();
    ASSERT_EQ(ship->specialWeaponOn, 1);
    EXPECT_NEAR(ship->energy, 98.99f, 1e-4);  // 0.01 a frame while it is on
    ship->energy = 90;                        // bar 720: fireballs by the table
    ship->UpdateEnergy();
    EXPECT_EQ(ship->specialWeaponOn, 1);
    EXPECT_EQ(ship->weaponKind, WeaponFireball);
    ship->energy = 82.875f;  // bar 663
    ship->UpdateEnergy();
    EXPECT_EQ(ship->specialWeaponOn, 0);
    ship->energy = 90;  // coming up again: stays off
    ship->UpdateEnergy();
    EXPECT_EQ(ship->specialWeaponOn, 0);
    // There is no drain while the weapon is off, so the energy keeps its value.
    EXPECT_FLOAT_EQ(ship->energy, 90);
}

TEST_F(EnergyTest, EnergyAbove100IsCut) {
    ship->energy = 150;
    ship->UpdateEnergy();
    // The cut to 100 comes first; bar 800 then turns the special weapon on, and its drain takes
    // 0.01 in the same update.
    EXPECT_NEAR(ship->energy, 100 - 0.01f, 1e-4);
}

TEST_F(EnergyTest, TheAlarmSoundsBelowBar141EveryTimeTheCounterPasses130) {
    LoadTestSounds();
    struct Case {
        float energy;
        uint64_t alarms;
    };
    // 17.625 is bar 141, just too high for the alarm, and 17.5 is bar 140, which sounds it.
    for (const Case& c : {Case{17.625f, 0}, Case{17.5f, 2}}) {
        SCOPED_TRACE(c.energy);
        EnergyState = EnergyRunState{};
        uint64_t before = Plays(AlertSound);
        std::vector<int> alarmFrames;
        // The counter passes 130 on its 131st step and starts again, which puts the alarms in
        // frames 131 and 262. 265 frames leave room for both but not for a third.
        for (int frame = 1; frame <= 265; frame++) {
            ship->energy = c.energy;
            ship->UpdateEnergy();
            PresentFrames(1);  // the short alarm sample plays out
            // alarmFrames holds one entry per play seen so far, so this is true only in a frame
            // that adds a new play.
            if (Plays(AlertSound) > before + alarmFrames.size()) alarmFrames.push_back(frame);
        }
        EXPECT_EQ(alarmFrames.size(), c.alarms);
        if (c.alarms == 2) {
            EXPECT_EQ(alarmFrames, (std::vector<int>{131, 262}));
        }
    }
}

TEST_F(EnergyTest, TheBarShowsItsFrameAndTheEnergyAsItsFill) {
    ship->energy = 20;  // fill to x 160
    ship->UpdateEnergy();
    PresentFrames(1);
    EXPECT_EQ(PixelAt(2, 545), kScreenRed);
    EXPECT_EQ(PixelAt(100, 550), kScreenRed);
    EXPECT_EQ(PixelAt(100, 570), kScreenGreen);
    // The green fill lies over the red frame and ends at x 160, so x 159 and x 161 straddle its
    // edge.
    EXPECT_EQ(PixelAt(159, 570), kScreenGreen);
    EXPECT_EQ(PixelAt(161, 570), kScreenRed);
    EXPECT_EQ(PixelAt(100, 530), 0u);
}

TEST_F(EnergyTest, DeathExplodesSixTimesThenOpensTheGameOverScreenInIts101stFrame) {
    PutMusic();
    ship->energy = 0;
    // Six explosions come five frames apart, the last in frame 26. The updates up to frame 100 go
    // on without ending the game, and the next one opens the screen.
    EXPECT_EQ(DeathFrames(100), (std::vector<int>{1, 6, 11, 16, 21, 26}));
    // Escape held: the screen ends the game in its first frame.
    Press(VK_ESCAPE);
    uint64_t frames = virt::FramesPresented();
    EXPECT_TRUE(ship->UpdateEnergy());
    // Escape is acted on before the screen presents anything, so the frame count does not move.
    EXPECT_EQ(virt::FramesPresented(), frames);
    EXPECT_EQ(SoundBank[MusicStream], nullptr);
}

TEST_F(EnergyTest, TheScreenSilencesEveryLoopAndWorksWithoutAMusicTrack) {
    LoadTestSounds();
    long silent = Attenuation(TchooLoop);
    const SoundSlot loops[] = {ElectricLoop, OctopusLoop, BeamingLoop, PumpLoop, TchooLoop, RazorLaserLoop};
    for (SoundSlot loop : loops) SoundBank[loop]->SetSoundVolume(50);
    // Proves that the volume was really raised; otherwise the check after the screen could pass
    // without any silencing.
    ASSERT_NE(Attenuation(TchooLoop), silent);
    Press(VK_ESCAPE);
    EXPECT_TRUE(ship->RunGameOver());
    for (SoundSlot loop : loops) EXPECT_EQ(Attenuation(loop), silent) << loop;
}

TEST_F(EnergyTest, WithoutInputTheCountdownEndsTheGameAfterAbout1820Frames) {
    PutMusic();
    uint64_t frames = virt::FramesPresented();
    EXPECT_TRUE(ship->RunGameOver());
    uint64_t shown = virt::FramesPresented() - frames;
    EXPECT_GE(shown, 1815u);
    EXPECT_LE(shown, 1825u);
    EXPECT_EQ(SoundBank[MusicStream], nullptr);
}

TEST_F(EnergyTest, FireHeldAtDeathMustBeReleasedThenFireContinuesOnTheSameLevel) {
    WriteLevelOne();
    ASSERT_TRUE(LoadLevel(1));
    PutMusic();
    ship->score = 4321;
    ship->energy = 0;
    ship->weaponKind = WeaponLaser;
    // Leftovers that the restart has to clear: a shot, an extra alien and smoke. The life of 0.5
    // marks the loaded level, so that a fresh load can be told from the old one.
    ship->SpawnSmallShot(100, 100, 0, -6);
    ExtraAliens.aliens[0] = AlienAt(4, 10, 10);
    CurrentLevel.GetAlien(0, 0)->life = 0.5f;
    Effects->SpawnDebris(10, 10, DebrisSmoke);

    Press(VK_SPACE);  // still held from the game
    // The release is timed in polls and the second press in presented frames. If the key held from
    // the game counted as a press, the screen would return before showing its 5 frames.
    virt::AtPoll(virt::Polls() + 40, [] { virt::ReleaseKey(VK_SPACE); });
    uint64_t frames = virt::FramesPresented();
    virt::AtFrame(frames + 5, [] { virt::PressKey(VK_SPACE); });
    EXPECT_FALSE(ship->RunGameOver());
    EXPECT_EQ(virt::FramesPresented() - frames, 5u);

    EXPECT_EQ(Preferences.BestScores[0][0][1], 4321);  // Eagle on Normal in set 1
    EXPECT_EQ(ship->score, 0);
    EXPECT_FLOAT_EQ(ship->energy, 20);
    EXPECT_EQ(ship->weaponKind, WeaponSmallShot);
    EXPECT_EQ(ActiveShots(ship->mainPool, kMainShots), 0);
    EXPECT_EQ(ExtraAliens.aliens[0].active, 0);
    EXPECT_TRUE(LiveDebrisKinds().empty());
    EXPECT_EQ(LevelNumber, 1);
    ASSERT_NE(CurrentLevel.GetAlien(0, 0), nullptr);
    EXPECT_EQ(CurrentLevel.GetAlien(0, 0)->active, 1);
    EXPECT_NE(CurrentLevel.GetAlien(0, 0)->life, 0.5f);  // the level was loaded again
    EXPECT_NE(SoundBank[MusicStream], nullptr);
}

TEST_F(EnergyTest, AClosingWindowEndsTheWaitForAStuckFireButton) {
    WriteLevelOne();
    ASSERT_TRUE(LoadLevel(1));
    virt::SetWatchdog(100000, 1000);
    Press(VK_SPACE);  // never released
    // The close is requested up front and nothing releases the key, so the wait has to end through
    // the quit request. What matters is that RunGameOver returns; its result is not checked.
    virt::RequestClose();
    ship->RunGameOver();
    EXPECT_TRUE(GameWindow->IsQuitRequested());
}

TEST_F(EnergyTest, TheBestScoreCellFollowsSceneSetWayAndDifficultyAndNeedsABetterScore) {
    struct Case {
        std::string name;
        int16_t sceneSet, way, difficulty;
        int32_t score;
        int set, cellWay, cellDifficulty;  // the cell that changes; set 0 = none
    };
    const Case cases[] = {
        {"set 1 eagle easy", 1, 1, 1, 5000, 1, 1, 1},
        {"set 2 dragon hard", 2, 3, 3, 5000, 2, 3, 3},
        {"any other set counts as 2", 7, 2, 2, 5000, 2, 2, 2},
        {"equal does not replace", 1, 1, 2, 1100, 0, 0, 0},
        {"lower does not replace", 1, 1, 2, 900, 0, 0, 0},
        {"no way", 1, 0, 2, 5000, 0, 0, 0},
        {"difficulty 0", 1, 1, 0, 5000, 0, 0, 0},
        {"difficulty 4", 1, 1, 4, 5000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the defaults, so a score written by one case cannot be the best
        // score of the next.
        Preferences = PreferencesBlock{};
        PreferencesBlock before = Preferences;
        Preferences.SceneSet = c.sceneSet;
        Preferences.ChosenWay = c.way;
        Preferences.Difficulty = c.difficulty;
        ship->score = c.score;
        ship->UpdateBestScore();
        // The settings count from 1 and the table from 0: set 2, way 3, difficulty 3 is
        // BestScores[1][2][2]. Comparing the whole table also catches a write to a wrong cell.
        if (c.set != 0) before.BestScores[c.set - 1][c.cellWay - 1][c.cellDifficulty - 1] = c.score;
        EXPECT_EQ(std::memcmp(Preferences.BestScores, before.BestScores, sizeof before.BestScores), 0);
    }
}

}  // namespace
