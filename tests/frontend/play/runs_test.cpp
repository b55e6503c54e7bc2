// The program played from its start dialog to its end, as a player would:
// the tiny list to the ending, a death with its continue, the options
// screen, and a close request wherever the player may be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game/play_fixture.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

// The title from its start: 25 fade-in frames, then the menu, whose items
// show once the logo has zoomed in (10 frames). A confirm at frame 40 fades
// the logo out (10 frames) and the screen to black (25): the way screen
// starts at frame 76.
constexpr uint64_t kTitleMenu = 40;
constexpr uint64_t kWayScreen = 100;

// The cell of a best score in the file: scene set, way, difficulty.
int CellOffset(int set, int way, int difficulty) { return 8 + 4 * ((set - 1) * 9 + (way - 1) * 3 + (difficulty - 1)); }

int32_t Int32At(const std::string& bytes, int offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[static_cast<size_t>(offset + i)]);
    return static_cast<int32_t>(v);
}

using Stage = PlayTest::Stage;

class RunsTest : public PlayTest {
protected:
    // The first title: Play, then the way screen: the way as it stands.
    static bool StartAGame(const Moment& m) {
        if (m.stage != Stage::Title || m.titles != 1) return false;
        if (m.frame == kTitleMenu) Tap(VK_RETURN);
        if (m.frame == kWayScreen) Tap(VK_SPACE);
        return true;
    }
    // A later title: Up from Play wraps to Quit, then confirm.
    static void QuitFromTheTitle(const Moment& m) {
        if (m.stage != Stage::Title || m.titles < 2) return;
        if (m.frame == kTitleMenu) Tap(VK_UP);
        if (m.frame == kTitleMenu + 5) Tap(VK_RETURN);
    }
    // What every end of the program leaves: the exit sequence has run.
    void ExpectTheExitSequence() const {
        EXPECT_EQ(GameWindow, nullptr);
        EXPECT_EQ(CursorPicture, nullptr);
        EXPECT_EQ(PlayerShip, nullptr);
        EXPECT_TRUE(virt::Windows().empty());
        EXPECT_TRUE(virt::SystemCursorVisible());
        for (QorSound* sound : SoundBank) EXPECT_EQ(sound, nullptr);
        EXPECT_EQ(Saved(), Image(Preferences));
    }
};

TEST_F(RunsTest, TheTinyListPlayedToTheEndingAndBackToQuit) {
    PreferencesBlock start;
    start.SceneSet = 2;
    WritePreferences(start);
    int32_t scoreBefore = -1, scoreAfter = -1;
    uint64_t endingFrames = 0;
    std::vector<std::string> musicAtStage;
    Script([&](const Moment& m) {
        if (StartAGame(m)) return;
        if (m.stage == Stage::Game) {
            // No input at all: the tiny levels end by themselves.
            if (!GameFinished) scoreBefore = PlayerShip->score;
            else if (scoreAfter < 0) scoreAfter = PlayerShip->score;
        }
        if (m.stage == Stage::Ending) {
            endingFrames = m.frame;
            if (m.frame == 30) Tap(VK_SPACE, 3);
        }
        QuitFromTheTitle(m);
    });
    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(GameFinished, 1);
    EXPECT_EQ(scoreAfter - scoreBefore, 50000);
    // The ending showed its picture until fire (the fade's 99 frames first).
    EXPECT_GE(endingFrames, 30u);
    EXPECT_LT(endingFrames, 40u);
    EXPECT_EQ(MusicPlayed(), (std::vector<std::string>{"intro.ogg", "music1.ogg", "congrats.ogg", "intro.ogg"}));
    // The best score went into scene set 2, Eagle, Normal, and nowhere else.
    PreferencesBlock expected = start;
    expected.BestScores[1][Eagle - 1][Normal - 1] = scoreAfter;
    const std::string saved = Saved();
    ASSERT_EQ(saved.size(), 84u);
    EXPECT_EQ(saved, Image(expected));
    EXPECT_EQ(Int32At(saved, CellOffset(2, Eagle, Normal)), scoreAfter);
    ExpectTheExitSequence();
}

TEST_F(RunsTest, ADeathContinuesOnTheSameLevelAndASecondEndsWithEscape) {
    // Scene set 1: its first level lasts far longer than this run.
    enum { Playing, Dying, Continued, DyingAgain, Over } phase = Playing;
    uint64_t deathFrame = 0;
    int levelAtDeath = 0, continues = 0, titlesAfterGame = 0;
    float energyAfterContinue = 0;
    Script([&](const Moment& m) {
        if (StartAGame(m)) return;
        if (m.stage == Stage::Game && PlayerShip) {
            const uint64_t f = m.frame;
            switch (phase) {
            case Playing:
                if (f == 60) Tap(VK_ESCAPE, 1);
                if (PlayerShip->energy <= 0) {
                    phase = Dying;
                    deathFrame = f;
                    levelAtDeath = LevelNumber;
                }
                break;
            case Dying:
                // The death sequence (101 frames), the game-over screen's
                // fade-in (20), then fire.
                if (f == deathFrame + 160) Tap(VK_SPACE, 2);
                if (PlayerShip->energy > 0) {
                    phase = Continued;
                    ++continues;
                    energyAfterContinue = PlayerShip->energy;
                    EXPECT_EQ(LevelNumber, levelAtDeath);
                    deathFrame = f;
                }
                break;
            case Continued:
                if (f == deathFrame + 60) Tap(VK_ESCAPE, 1);
                if (PlayerShip->energy <= 0) {
                    phase = DyingAgain;
                    deathFrame = f;
                }
                break;
            case DyingAgain:
                if (f == deathFrame + 160) {
                    Tap(VK_ESCAPE, 2);
                    phase = Over;
                }
                break;
            case Over:
                break;
            }
        }
        if (m.stage == Stage::Title && m.titles == 2 && m.frame == 1) {
            ++titlesAfterGame;
            // Without a continue the game-over screen deleted the track;
            // the title has started its own.
            EXPECT_EQ(phase, Over);
        }
        QuitFromTheTitle(m);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(energyAfterContinue, 20.0f);  // Normal
    EXPECT_EQ(titlesAfterGame, 1);
    EXPECT_EQ(MusicPlayed().back(), "intro.ogg");
    ExpectTheExitSequence();
}

TEST_F(RunsTest, OptionsChangedWithTheMouseAreSavedAndTheNextRunStartsWithThem) {
    // Down to Options and confirm; in the options screen (its controls react
    // from its 10th frame) Easy, the two sliders, scene set 2, then the
    // exit area; back in the title, Down to Quit.
    Script([](const Moment& m) {
        if (m.stage != Stage::Title) return;
        const uint64_t f = m.frame;
        if (f == kTitleMenu) Tap(VK_DOWN);
        if (f == kTitleMenu + 5) Tap(VK_RETURN);
        if (f == kTitleMenu + 25) Click(360, 380);                     // Easy
        if (f == kTitleMenu + 30) Click(451, 178);                     // music: (101 x 100) / 203
        if (f == kTitleMenu + 35) Click(401, 240);                     // effects: (51 x 100) / 203
        if (f == kTitleMenu + 40) Click(500, 495);                     // scene set 2
        if (f == kTitleMenu + 45) Click(700, 550);                     // exit
        if (f == kTitleMenu + 70) Tap(VK_DOWN);                        // Options -> Quit
        if (f == kTitleMenu + 75) Tap(VK_RETURN);
    });
    EXPECT_EQ(RunProgram(), 0);
    PreferencesBlock expected;
    expected.Difficulty = Easy;
    expected.MusicVolume = 49;
    expected.EffectsVolume = 25;
    expected.SceneSet = 2;
    EXPECT_EQ(Saved(), Image(expected));

    // A new run: the program-start state again, the same folder.
    NewRun();
    PreferencesBlock seen;
    Script([&](const Moment& m) {
        if (m.stage == Stage::Title && m.frame == 1) {
            seen = Preferences;
            RequestClose();
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Image(seen), Image(expected));
    EXPECT_EQ(Saved(), Image(expected));
}

// A close request wherever the player is: the loop running ends, the game
// is torn down and the exit sequence saves the preferences.
TEST_F(RunsTest, ACloseRequestAnywhereRunsTheExitSequence) {
    struct Case {
        const char* where;
        int sceneSet;
        std::function<void(const Moment&)> player;
        std::function<void()> check;
    };
    float scrollInPause = -1, scrollBeforePause = -1;
    bool scrollMovedInPause = false, deadAtClose = false;
    const auto startAndClose = [](Stage stage, uint64_t frame) {
        return [stage, frame](const Moment& m) {
            if (StartAGame(m)) return;
            if (m.stage == stage && m.frame == frame) RequestClose();
        };
    };
    const std::vector<Case> cases = {
        {"title", 1,
         [](const Moment& m) {
             if (m.stage == Stage::Title && m.frame == 30) RequestClose();
         },
         [] { EXPECT_EQ(Preferences.ChosenWay, Eagle); }},
        {"options", 1,
         [](const Moment& m) {
             if (m.stage != Stage::Title) return;
             if (m.frame == kTitleMenu) Tap(VK_DOWN);
             if (m.frame == kTitleMenu + 5) Tap(VK_RETURN);
             if (m.frame == kTitleMenu + 25) Click(550, 380);  // Hard
             if (m.frame == kTitleMenu + 35) RequestClose();
         },
         [] { EXPECT_EQ(Preferences.Difficulty, Hard); }},
        {"way screen", 1,
         [](const Moment& m) {
             if (m.stage != Stage::Title) return;
             if (m.frame == kTitleMenu) Tap(VK_RETURN);
             if (m.frame == kWayScreen) Tap(VK_RIGHT);
             if (m.frame == kWayScreen + 5) RequestClose();
         },
         [] { EXPECT_EQ(Preferences.ChosenWay, Tiger); }},
        {"level", 1, startAndClose(Stage::Game, 100), [] { EXPECT_EQ(LevelNumber, 1); }},
        {"pause", 1,
         [&](const Moment& m) {
             if (StartAGame(m)) return;
             if (m.stage != Stage::Game) return;
             if (m.frame == 380) scrollBeforePause = ScrollPosition;
             if (m.frame == 400) TapForPolls('P', 20000);
             if (m.frame == 410) scrollInPause = ScrollPosition;
             if (m.frame > 410 && m.frame <= 440 && ScrollPosition != scrollInPause) scrollMovedInPause = true;
             if (m.frame == 440) RequestClose();
         },
         [&] {
             // The level scrolled before the pause and stood still in it.
             EXPECT_NE(scrollBeforePause, scrollInPause);
             EXPECT_FALSE(scrollMovedInPause);
         }},
        {"game-over countdown", 1,
         [&](const Moment& m) {
             if (StartAGame(m)) return;
             if (m.stage != Stage::Game) return;
             if (m.frame == 60) Tap(VK_ESCAPE, 1);
             if (m.frame == 60 + 101 + 100) {
                 deadAtClose = PlayerShip->energy <= 0;
                 RequestClose();
             }
         },
         [&] { EXPECT_TRUE(deadAtClose); }},
        {"ending", 2, startAndClose(Stage::Ending, 20),
         [] {
             EXPECT_EQ(GameFinished, 1);
             EXPECT_GE(Preferences.BestScores[1][Eagle - 1][Normal - 1], 50000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Restart();
        PreferencesBlock start;
        start.SceneSet = static_cast<int16_t>(c.sceneSet);
        WritePreferences(start);
        Script(c.player);
        EXPECT_EQ(RunProgram(), 0);
        // The loop that saw the close ended at its next test; the way
        // screen's fade-out (10 frames and 2 black ones) does not test it.
        EXPECT_LE(FramesAfterClose(), 14u);
        ExpectTheExitSequence();
        c.check();
    }
}

}  // namespace
