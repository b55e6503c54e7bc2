// Pictures of the screens on the generated data set, for a person to look
// at: PNG files under the build folder's "screenshots" folder. Skipped when
// the build has not generated the data folder beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game/frontend_fixture.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Paths.h"
#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "frontend/ChooseWay.h"
#include "frontend/OptionsScreen.h"
#include "frontend/ScreenKit.h"
#include "frontend/TitleScreen.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/sound/SoundBank.h"
#include "platform/host/virtual/dialog_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"

namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
        generated_ = build / "data";
        shots_ = build / "screenshots";
        if (!fs::exists(generated_ / "gfx")) GTEST_SKIP() << "no generated data beside the test program";
        fs::create_directories(shots_);
    }

    // The program folder's data: the generated folders linked in; the level
    // lists generated too, or none (a game that is finished at once).
    void UseGeneratedData(bool levels) {
        FreeSoundBank();
        fs::remove_all(DiskPath("data"));
        fs::create_directories(DiskPath("data"));
        for (const char* folder : {"gfx", "audio", "sprites", "kamikaze", "help", "levels"}) {
            if (!levels && std::string(folder) == "levels") continue;
            if (fs::exists(generated_ / folder)) fs::create_directory_symlink(generated_ / folder, DiskPath("data") + "/" + folder);
        }
        LoadSoundBank();
        CursorPicture = LoadScreenPicture("data\\gfx\\mouse.tga");
        TextFont = new QorFont(MakeFullPath("data\\gfx\\trebuchet.tga"), TextFontGlyphs);
        TextFont->GetFontPicture()->SetLinearFiltering(false);
    }

    // Saves the frame presented at `frame`, then closes the window.
    void ShootAt(uint64_t frame, const std::string& name) {
        const std::string path = (shots_ / (name + ".png")).string();
        AtFrame(frame, [path] {
            const virt::Frame& f = virt::LastFrame();
            std::vector<uint32_t> pixels(static_cast<size_t>(f.width) * f.height);
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) pixels[static_cast<size_t>(y) * f.width + x] = f.Rgb(x, y);
            EXPECT_TRUE(virt::WritePicturePng(pixels, f.width, f.height, path));
            virt::RequestClose();
        });
        paths_.push_back(path);
    }

    void TearDown() override {
        for (const std::string& path : paths_) EXPECT_TRUE(fs::exists(path)) << path;
        FrontendTest::TearDown();
    }

    fs::path generated_, shots_;
    std::vector<std::string> paths_;
};

TEST_F(ScreenshotTest, MenuScreens) {
    UseGeneratedData(true);
    MoveMouse(420, 470);  // over Play
    ShootAt(25 + 20, "title");
    RunTitleScreen();

    Restart();
    UseGeneratedData(true);
    MoveMouse(460, 180);
    ShootAt(15, "options");
    RunOptionsScreen();

    Restart();
    UseGeneratedData(true);
    ShootAt(15, "way");
    ChooseWay();
}

TEST_F(ScreenshotTest, PausedGame) {
    UseGeneratedData(true);
    AtFrame(150, [] {
        Press('P');
        AfterPolls(10, [] { Release('P'); });
    });
    ShootAt(150 + 60, "paused");
    RunGame(Eagle);
}

// Level 1 under fire: the first aliens and the ship's shots over the jungle.
TEST_F(ScreenshotTest, FirstLevelInPlay) {
    UseGeneratedData(true);
    AtFrame(30, [] { Press(VK_SPACE); });
    ShootAt(330, "play");
    RunGame(Eagle);
}

TEST_F(ScreenshotTest, GameOver) {
    UseGeneratedData(true);
    Tap(60, VK_ESCAPE);
    // The death takes 101 frames; the screen then fades in over 20.
    ShootAt(60 + 101 + 40, "gameover");
    RunGame(Tiger);
}

TEST_F(ScreenshotTest, Ending) {
    // A list of one level whose one empty layer has started: the game is
    // finished in its first frame.
    UseGeneratedData(false);
    WriteOneLevelList("dragon");
    Preferences.ChosenWay = Dragon;
    ShootAt(99 + 30, "ending");
    RunGame(Dragon);
}

}  // namespace
