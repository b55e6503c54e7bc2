// The choose-your-way screen called on its own: 9 zoom-in frames, then the
// choice frames with the scores and the blacked-out captions.
#include <gtest/gtest.h>

#include "tests/support/game/frontend_fixture.h"
#include "engine/window/QorWindow.h"
#include "frontend/ChooseWay.h"
#include "game/SharedState.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"

namespace {

// Input is scripted before the call: AtFrame and Tap tie it to a presented frame and AfterPolls to
// a number of polls, because ChooseWay() returns only when the screen is over. Frames below 10
// fall into the zoom-in.
class ChooseWayTest : public FrontendTest {};

TEST_F(ChooseWayTest, TheMouseXChoosesTheWayExceptOnTheTwoBorders) {
    struct Case {
        int x;
        int16_t before, after;
    };
    // Columns are x, way before, way after. Both borders, 247 and 543, leave the way as it was,
    // while their neighbours on either side choose a way different from the one before, so a
    // border off by one pixel changes a result.
    const Case cases[] = {{246, 2, 1}, {247, 3, 3}, {248, 1, 2}, {542, 3, 2}, {543, 1, 1}, {544, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Restart();
        Preferences.ChosenWay = c.before;
        AtFrame(12, [c] { MoveMouse(c.x, 300); });
        Tap(14, VK_ESCAPE);
        EXPECT_TRUE(ChooseWay());
        EXPECT_EQ(Preferences.ChosenWay, c.after);
        // The sound belongs to a change of way, not to a mouse move, so the two border cases stay
        // silent.
        EXPECT_EQ(MenuSoundPlays(), c.before == c.after ? 0u : 1u);
    }
}

TEST_F(ChooseWayTest, LeftAndRightStepWithASoundButNotPastTheEnds) {
    struct Case {
        int16_t before;
        unsigned key;
        int16_t after;
        uint64_t sounds;
    };
    const Case cases[] = {{Eagle, VK_LEFT, Eagle, 0}, {Dragon, VK_RIGHT, Dragon, 0},
                          {Tiger, VK_LEFT, Eagle, 1}, {Tiger, VK_RIGHT, Dragon, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " key " << c.key);
        Restart();
        Preferences.ChosenWay = c.before;
        // Held for three frames: one step.
        AtFrame(11, [c] { Press(c.key); });
        AtFrame(14, [c] { Release(c.key); });
        Tap(16, VK_ESCAPE);
        EXPECT_TRUE(ChooseWay());
        EXPECT_EQ(Preferences.ChosenWay, c.after);
        EXPECT_EQ(MenuSoundPlays(), c.sounds);
    }
}

TEST_F(ChooseWayTest, EscapeDuringTheZoomInReturnsAtOnce) {
    Tap(4, VK_ESCAPE);
    EXPECT_TRUE(ChooseWay());
    // The frame of the key press is the last one: the rest of the zoom-in is not presented.
    EXPECT_EQ(virt::FramesPresented(), 4u);
}

TEST_F(ChooseWayTest, TheConfirmThatChosePlayMustBeReleasedFirst) {
    // Space is already down when the screen starts. If it counted as a confirm, ChooseWay() would
    // return false; true shows that the later Escape ended it.
    Press(VK_SPACE);
    AfterPolls(30, [] { Release(VK_SPACE); });
    Tap(12, VK_ESCAPE);
    EXPECT_TRUE(ChooseWay());
}

TEST_F(ChooseWayTest, AConfirmFadesOutOverTenFramesThenTwoBlackOnes) {
    Tap(12, VK_RETURN);
    EXPECT_FALSE(ChooseWay());
    EXPECT_EQ(virt::FramesPresented(), 12u + 10 + 2);
    // A confirm and a close both return false, so callers have to ask the window which of the two
    // happened.
    EXPECT_FALSE(GameWindow->IsQuitRequested());
}

TEST_F(ChooseWayTest, AStuckConfirmCannotKeepTheWindowFromClosing) {
    Press(VK_SPACE);  // never released
    AfterPolls(30, [] { virt::RequestClose(); });
    EXPECT_FALSE(ChooseWay());
    EXPECT_TRUE(GameWindow->IsQuitRequested());
}

TEST_F(ChooseWayTest, ShowsTheScoresOfTheSceneSetAndBlacksOutTheOtherCaptions) {
    struct Case {
        int16_t sceneSet;
        bool sevenDigits;
    };
    // Scene set 0 is expected to show the second table, like 2, because a loaded file may hold 0.
    const Case cases[] = {{1, false}, {2, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneSet);
        Restart();
        // The screen red, the digits white: a one-digit score ends well
        // before x 157, a seven-digit one covers it.
        ASSERT_TRUE(WritePicture("data\\gfx\\ways.bmp", 800, 600, 0xFFFF0000u));
        ASSERT_TRUE(WritePicture("data\\gfx\\waysblack.bmp", 800, 600, 0xFF0000FFu));
        ASSERT_TRUE(WritePicture("data\\gfx\\rotw.tga", 128, 32, 0xFFFFFFFFu));
        Preferences.SceneSet = c.sceneSet;
        Preferences.ChosenWay = Eagle;
        for (int w = 0; w < 3; ++w) {
            Preferences.BestScores[0][w][Normal - 1] = 1;
            Preferences.BestScores[1][w][Normal - 1] = 8888888;
        }
        uint32_t digitCell = 0, eagleCaption = 0, tigerCaption = 0, dragonCaption = 0, firstDigit = 0;
        // The locals are captured by reference, which works because the callback runs inside
        // ChooseWay(), while they still exist.
        AtFrame(12, [&] {
            const virt::Frame& frame = virt::LastFrame();
            firstDigit = frame.Rgb(119, 12);
            digitCell = frame.Rgb(157, 12);
            eagleCaption = frame.Rgb(100, 530);
            tigerCaption = frame.Rgb(400, 530);
            dragonCaption = frame.Rgb(700, 530);
        });
        Tap(13, VK_ESCAPE);
        EXPECT_TRUE(ChooseWay());
        // The background is sampled instead of assumed: 0xFF of red comes back as 0xF8, so
        // comparing with the written colour would fail.
        const uint32_t red = virt::LastFrame().Rgb(5, 300);
        EXPECT_EQ(red & 0xFF0000u, 0xF80000u);
        EXPECT_NE(firstDigit, red);
        EXPECT_EQ(digitCell != red, c.sevenDigits);
        EXPECT_EQ(eagleCaption, red);
        // The picture in waysblack.bmp is blue here, so 0 shows that its own colour does not reach
        // the screen.
        EXPECT_EQ(tigerCaption, 0u);
        EXPECT_EQ(dragonCaption, 0u);
    }
}

}  // namespace
