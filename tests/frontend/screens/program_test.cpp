// The program from its entry to its end on the virtual host: the start
// dialog from a script, the game window made by the entry itself, the
// title, the way screen and the exit sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/game/frontend_fixture.h"
#include "engine/window/QorWindow.h"
#include "frontend/Preferences.h"
#include "frontend/Program.h"
#include "frontend/StartDialog.h"
#include "frontend/TitleScreen.h"
#include "game/SharedState.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/host/virtual/dialog_control.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"
#include "tests/support/files.h"

namespace {

constexpr uint64_t kSecond = 1000000000ull;

// The title from its start: 25 fade-in frames; a confirm at menu frame 15
// fades the logo out over 10 frames and the screen to black over 25.
constexpr uint64_t kTitleConfirm = 40;
constexpr uint64_t kTitleEnd = kTitleConfirm + 10 + 25;

class ProgramTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // The entry makes its own window and sound bank, and finds the
        // program folder from the executable.
        FreeSoundBank();
        delete GameWindow;
        GameWindow = nullptr;
        // The quit message the deleted window posted is not the program's.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        virt::SetExecutablePath(DiskPath("tarvok"));
    }
    void TearDown() override {
        virt::SetExecutablePath("");
        FrontendTest::TearDown();
    }
    std::string Saved() const {
        qortest::Bytes bytes = qortest::ReadBytes(DiskPath("preferences.raw"));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(ProgramTest, QuitInTheDialogEndsAtOnce) {
    virt::SetDialogScript({virt::ClickOn(QuitButton)});
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(GameWindow, nullptr);
    EXPECT_TRUE(virt::Windows().empty());
    EXPECT_FALSE(qortest::FileExists(DiskPath("preferences.raw")));
    // The settings were written back all the same; there was no pause.
    EXPECT_TRUE(qortest::FileExists(DiskPath("data/fullscreen.stt")));
    EXPECT_TRUE(qortest::FileExists(DiskPath("data/gamepad.stt")));
    EXPECT_LT(virt::Now(), kSecond);
}

TEST_F(ProgramTest, ACloseOnTheTitleRunsTheExitSequence) {
    virt::SetDialogScript({virt::ClickOn(PlayButton)});
    CloseAt(30);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    // The dialog's frame, 29 title frames with the close after the last,
    // one frame of the fade to black.
    EXPECT_EQ(virt::FramesPresented(), 31u);
    EXPECT_EQ(Saved().size(), 84u);
    EXPECT_EQ(CursorPicture, nullptr);
    EXPECT_EQ(GameWindow, nullptr);
    EXPECT_TRUE(virt::Windows().empty());
    EXPECT_TRUE(virt::SystemCursorVisible());
    EXPECT_GE(virt::Now() - LastPresentTime(), kSecond);
}

TEST_F(ProgramTest, EscapeOnTheWayScreenGoesBackToTheTitle) {
    GameFinished = 1;
    LevelNumber = 5;
    virt::SetDialogScript({virt::ClickOn(PlayButton)});
    MoveMouse(10, 10);
    Tap(kTitleConfirm, VK_RETURN);
    Tap(kTitleEnd + 15, VK_RIGHT);  // Tiger
    Tap(kTitleEnd + 20, VK_ESCAPE);
    // The second title: a close once it shows its menu.
    CloseAt(kTitleEnd + 20 + 30);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(GameFinished, 0);
    EXPECT_EQ(LevelNumber, 1);
    EXPECT_EQ(Preferences.ChosenWay, Tiger);
    EXPECT_EQ(Saved()[6], Tiger);
}

TEST_F(ProgramTest, TwoGamesInOneRunShareTheFontAndLoadThePathsAgain) {
    // A list of one level whose one empty layer has started: the game is
    // finished in its first frame: 50000 points, the ending, fire, and the
    // title again. Space, tapped every 30 frames, confirms Play, confirms
    // the way and ends the ending.
    WriteOneLevelList();
    LevelLayer path{};
    ASSERT_TRUE(WriteLayer("data\\kamikaze\\kami0.spl", path));
    virt::SetDialogScript({virt::ClickOn(PlayButton)});
    MoveMouse(10, 10);
    std::vector<int> pathCounts;
    std::vector<const QorFont*> fonts;
    bool inGame = false;
    EveryFrame([&](uint64_t frame) {
        // Released at the next frame, or within a busy wait that presents
        // none.
        if (frame % 30 == 0) {
            Press(VK_SPACE);
            AfterPolls(300, [] { Release(VK_SPACE); });
        }
        if (frame % 30 == 1) Release(VK_SPACE);
        if (PlayerShip && !inGame) {
            pathCounts.push_back(KamikazePathCount);
            fonts.push_back(TextFont);
            // A second path file for the next game.
            WriteLayer("data\\kamikaze\\kami1.spl", LevelLayer{});
            if (pathCounts.size() == 2) virt::RequestClose();
        }
        inGame = PlayerShip != nullptr;
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    ASSERT_EQ(pathCounts, (std::vector<int>{1, 2}));
    EXPECT_NE(fonts[0], nullptr);
    EXPECT_EQ(fonts[0], fonts[1]);
    // The finished game's bonus, saved in scene set 1, Eagle, Normal.
    const std::string saved = Saved();
    ASSERT_EQ(saved.size(), 84u);
    EXPECT_EQ(static_cast<uint8_t>(saved[12]) | static_cast<uint8_t>(saved[13]) << 8, 50000);
}

TEST_F(ProgramTest, WithoutALevelListPlayShowsABoxAndGoesBackToTheTitle) {
    // No data folder at all. Play, the way, the box, and the title again,
    // closed once its menu shows; the best scores saved are the defaults.
    std::filesystem::remove_all(DiskPath("data"));
    virt::SetDialogScript({virt::ClickOn(PlayButton)});
    MoveMouse(10, 10);
    Tap(kTitleConfirm, VK_RETURN);
    Tap(kTitleEnd + 15, VK_RETURN);
    // A game that went on instead would be closed here.
    virt::SetFrameLimit(1000);
    bool inGame = false;
    uint64_t backAt = 0;
    EveryFrame([&](uint64_t frame) {
        if (!backAt && !virt::MessageBoxes().empty()) {
            backAt = frame;
            CloseAt(frame + 30);
        }
        inGame = inGame || PlayerShip != nullptr;
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_GT(backAt, 0u);
    EXPECT_FALSE(inGame);
    std::vector<std::string> texts;
    for (const auto& box : virt::MessageBoxes()) texts.push_back(box.text);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "no levels in this level list"), 1);
    EXPECT_EQ(GameFinished, 0);
    PreferencesBlock saved{};
    const std::string bytes = Saved();
    ASSERT_EQ(bytes.size(), 84u);
    DecodePreferences(reinterpret_cast<const uint8_t*>(bytes.data()), &saved);
    EXPECT_EQ(std::memcmp(saved.BestScores, PreferencesBlock{}.BestScores, sizeof saved.BestScores), 0);
}

TEST_F(ProgramTest, TheJoystickIsUsedOnlyWhenTheGamepadByteIsOne) {
    for (uint8_t gamepad : {0, 1, 2}) {
        SCOPED_TRACE(int(gamepad));
        Restart();
        virt::PlugJoystick(0, true);
        ASSERT_TRUE(WriteFile("data\\gamepad.stt", &gamepad, 1));
        virt::SetDialogScript({virt::ClickOn(PlayButton)});
        CloseAt(30);
        ASSERT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
        EXPECT_EQ(virt::JoystickReads() > 0, gamepad == 1);
    }
}

TEST_F(ProgramTest, AWindowThatCannotOpenEndsTheProgramWithoutSaving) {
    ASSERT_TRUE(WriteFile("preferences.raw", std::string(84, '\x01')));
    virt::SetDialogScript({virt::ClickOn(PlayButton)});
    virt::FailCall("DirectDrawCreateEx", -1);
    EXPECT_NE(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(virt::MessageBoxes().empty());
    EXPECT_EQ(GameWindow, nullptr);
    EXPECT_TRUE(virt::Windows().empty());
    EXPECT_EQ(Saved(), std::string(84, '\x01'));
}

// SIGTERM while a message box is up (level 1's file is missing): the box
// ends as OK, the box after it ends at once, and the exit sequence writes the
// preferences.
TEST_F(ProgramTest, AQuitWhileAMessageBoxIsUpEndsTheProgram) {
    ASSERT_TRUE(WriteIni("data\\levels\\scene1\\eagle\\levels.ini",
                         "[DATA]\nL1=data\\levels\\scene1\\missing.lvl\nD1=1200\nK1=1\nB1=0\n"));
    virt::RunMessageBoxes(true);
    virt::SetDialogScript({virt::ClickOn(PlayButton), virt::QuitProgram()});
    MoveMouse(10, 10);
    Tap(kTitleConfirm, VK_RETURN);
    Tap(kTitleEnd + 20, VK_RETURN);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    ASSERT_GE(virt::MessageBoxes().size(), 1u);
    const std::vector<virt::DialogRun>& runs = virt::DialogRuns();
    ASSERT_GE(runs.size(), 2u);  // the start dialog, then the boxes
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i].ended);
        EXPECT_EQ(runs[i].result, IDOK);
        EXPECT_TRUE(runs[i].commands.empty()) << "a box waited for its OK";
    }
    EXPECT_EQ(Saved().size(), 84u);
    EXPECT_TRUE(virt::Windows().empty());
}

// A lost display writes the run's preferences through the lost-display
// handler, but only once they were read: during the start dialog the file
// stays as it was.
TEST_F(ProgramTest, ALostDisplaySavesThePreferencesOnceTheyWereRead) {
    const std::string before(84, '\x01');
    for (bool onTitle : {false, true}) {
        SCOPED_TRACE(onTitle ? "on the title" : "in the start dialog");
        Restart();
        ASSERT_TRUE(WriteFile("preferences.raw", before));
        virt::SetDialogScript({virt::ClickOn(PlayButton)});
        std::string atLoss;
        AtFrame(onTitle ? 20 : 1, [&] {
            Preferences.Difficulty = Hard;
            virt::LoseDisplay();
            atLoss = Saved();
        });
        CloseAt(30);
        EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
        if (onTitle) {
            ASSERT_EQ(atLoss.size(), 84u);
            EXPECT_EQ(atLoss[0], Hard);
        } else {
            EXPECT_EQ(atLoss, before);
        }
    }
}

}  // namespace
