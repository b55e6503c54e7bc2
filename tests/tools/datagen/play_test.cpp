// The generated data played by the real game on the virtual host: the test
// folder's tiny campaign runs to its ending without input, and the first
// levels of the shipped campaigns play under fire without a message box.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/tools/datagen/lint_support.h"
#include "engine/system/Paths.h"
#include "engine/window/QorWindow.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/game/game_fixture.h"

namespace {

// The check run after every presented frame of the current test.
std::function<void()> perFrame;
void OnPresent() {
    if (perFrame) perFrame();
}

class DataPlayTest : public GameTest {
protected:
    void SetUp() override {
        perFrame = nullptr;
        virt::AddPresentHook(&OnPresent);
        GameTest::SetUp();
        if (lint::TestDataFolder().empty()) return;
        // The test folder: the shipped data, with the tiny second campaign.
        SetProgramFolderForTesting(qortest::WindowsForm(lint::TestDataFolder()).c_str());
        LoadSoundBank();
    }
    void TearDown() override {
        perFrame = nullptr;
        GameTest::TearDown();
    }
    static bool EndingStarted() { return std::strstr(LastMusicName, "congrats.ogg") != nullptr; }
};

TEST_F(DataPlayTest, TheTinyCampaignReachesItsEndingWithoutInput) {
    if (lint::TestDataFolder().empty()) GTEST_SKIP() << "no generated test folder";
    Preferences.SceneSet = 2;
    // The way screen sets the way the level lists follow.
    Preferences.ChosenWay = Tiger;
    std::set<std::string> titles;
    uint64_t endingFrame = 0;
    perFrame = [&] {
        titles.insert(LevelTitle);
        if (!endingFrame && EndingStarted()) {
            endingFrame = virt::FramesPresented();
            // Fire leaves the ending's picture.
            virt::AtFrame(endingFrame + 5, [] { virt::PressKey(VK_SPACE); });
        }
    };
    // A game that never ends would be closed here.
    virt::SetFrameLimit(4000);
    RunGame(Tiger);
    EXPECT_GT(endingFrame, 0u) << "no ending";
    EXPECT_LT(endingFrame, 1500u);
    EXPECT_TRUE(titles.count("Level 1 - Quick One"));
    EXPECT_FALSE(titles.count("Level 2 - Quick Two")) << "the Tiger list has one level";
    EXPECT_EQ(GameFinished, 1);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
    EXPECT_TRUE(virt::MessageBoxes().empty()) << virt::MessageBoxes().front().text;
}

TEST_F(DataPlayTest, EachCampaignsFirstLevelPlaysUnderFireWithoutAMessageBox) {
    if (lint::TestDataFolder().empty()) GTEST_SKIP() << "no generated test folder";
    // Scene set 1 of the test folder is the shipped campaign.
    Preferences.SceneSet = 1;
    Preferences.ChosenWay = Eagle;
    int bestScore = 0;
    std::set<std::string> titles;
    perFrame = [&] {
        if (PlayerShip) bestScore = std::max(bestScore, PlayerShip->score);
        titles.insert(LevelTitle);
    };
    virt::PressKey(VK_SPACE);
    virt::SetFrameLimit(1600);
    RunGame(Eagle);
    EXPECT_TRUE(GameWindow->IsQuitRequested());
    EXPECT_GT(bestScore, 0) << "nothing was shot down";
    EXPECT_TRUE(titles.count("Level 1 - First Contact"));
    EXPECT_TRUE(virt::MessageBoxes().empty()) << virt::MessageBoxes().front().text;
}

}  // namespace
