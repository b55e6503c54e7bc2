#include "tests/game/effects/effects_fixture.h"
#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "engine/system/Paths.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelList.h"
#include "game/scenery/Backgrounds.h"
#include "game/scenery/Banner.h"
#include "platform/host/virtual/input_control.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

#include <cstring>

namespace {

class BannerTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WritePicture("data\\gfx\\trebuchet.tga", 256, 128, 0xFFFFFFFFu));
        TextFont = new QorFont(MakeFullPath("data\\gfx\\trebuchet.tga"), TextFontGlyphs);
        std::strcpy(LevelTitle, "Level 1 - Test");
        const int w = TextFont->GetStringWidth(LevelTitle, 0);
        ASSERT_GT(w, 0);
        centre = (800 - w) / 2;
        PlayerShip->backgroundPhase = kBackgroundShown;
        BannerX = 800;
        BannerHold = 0;
        BannerPhase = 0;
    }
    void TearDown() override {
        delete TextFont;
        TextFont = nullptr;
        EffectsTest::TearDown();
    }
    // Runs frames of the banner and returns the BannerX of each.
    std::vector<float> Run(int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; i++) {
            UpdateLevelBanner();
            xs.push_back(BannerX);
        }
        return xs;
    }
    int centre = 0;
};

TEST_F(BannerTest, SlidesInFor55FramesHolds199AndSlidesOutSpeedingUp) {
    std::vector<float> xs = Run(260);
    for (int i = 0; i < 54; i++) EXPECT_GT(xs[i], centre) << i + 1;
    EXPECT_EQ(centre, xs[54]);  // the 55th frame
    // Arrival frame (56th) and 198 more frames in the middle.
    for (int i = 55; i < 55 + 199; i++) EXPECT_EQ(centre, xs[i]) << i + 1;
    EXPECT_FLOAT_EQ(centre - 1.57f, xs[254]);
    EXPECT_FLOAT_EQ(centre - 1.57f - 2.07f, xs[255]);
    EXPECT_FLOAT_EQ(centre - 1.57f - 2.07f - 2.57f, xs[256]);
}

TEST_F(BannerTest, AFireKeyOrTheMouseButtonCutsTheHoldShort) {
    const UINT keys[] = {VK_SPACE, 'Z', VK_LCONTROL, VK_LBUTTON};
    for (UINT key : keys) {
        SCOPED_TRACE(key);
        BannerX = 800;
        BannerHold = 0;
        BannerPhase = 0;
        virt::PressKey(key);  // held from the start
        std::vector<float> xs = Run(58);
        virt::ReleaseAllKeys();
        // The slide-in is not shortened; the arrival frame rests in the middle.
        EXPECT_GT(xs[53], centre);
        EXPECT_EQ(centre, xs[54]);
        EXPECT_EQ(centre, xs[55]);
        EXPECT_FLOAT_EQ(centre - 1.57f, xs[56]);
    }
}

TEST_F(BannerTest, NothingMovesOrShowsUntilTheBackgroundIsShown) {
    PlayerShip->backgroundPhase = kBackgroundFadingIn;
    FillScreen(0, 0, 0);
    Run(100);
    EXPECT_EQ(800, BannerX);
    EXPECT_EQ(0, BannerHold);
    Screen screen = ReadScreen();
    int lit = 0;
    for (uint32_t p : screen.rgb) lit += p != 0;
    EXPECT_EQ(0, lit);

    // Once gone it stays at -800 and draws nothing.
    PlayerShip->backgroundPhase = kBackgroundShown;
    BannerX = -900;
    BannerHold = 300;
    FillScreen(0, 0, 0);
    Run(3);
    EXPECT_EQ(-800, BannerX);
    screen = ReadScreen();
    lit = 0;
    for (uint32_t p : screen.rgb) lit += p != 0;
    EXPECT_EQ(0, lit);
}

TEST_F(BannerTest, TheTextRestsInTheMiddleWithItsShadow) {
    Run(56);
    FillScreen(0.5f, 0.5f, 0.5f);
    Run(1);
    Screen screen = ReadScreen();
    // The first glyph ('L': columns 105..110, rows 14..22 of the font
    // picture) at (centre, 280): light; its shadow one pixel left and down
    // darkens the grey where the text does not cover it.
    EXPECT_GT(screen.R(centre + 1, 285), 0xE0);
    EXPECT_LT(screen.R(centre - 1, 285), 0x70);
}

// The scene scrolls once the banner is at 100 or less.
TEST_F(BannerTest, TheLevelScrollsFromBannerX100) {
    ScrollPosition = 500;
    UpdateGameScene(101);
    EXPECT_EQ(500, ScrollPosition);
    UpdateGameScene(100);
    EXPECT_EQ(499, ScrollPosition);
}

}  // namespace
