// The options screen called on its own: it presents 9 zoom-in frames, and
// its controls react from the 10th frame on.
#include <gtest/gtest.h>

#include "tests/support/game/frontend_fixture.h"
#include "engine/window/QorWindow.h"
#include "frontend/OptionsScreen.h"
#include "game/SharedState.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"

namespace {

class OptionsScreenTest : public FrontendTest {
protected:
    // The exit area clicked at the frame (the button stays down for a while,
    // so the end's release wait has something to wait for).
    static void ExitAt(uint64_t frame) {
        AtFrame(frame, [] {
            MoveMouse(700, 550);
            Press(VK_LBUTTON);
            AfterPolls(200, [] { Release(VK_LBUTTON); });
        });
    }
};

TEST_F(OptionsScreenTest, TheControlsReactFromTheTenthFrame) {
    Preferences.SceneSet = 0;  // as a damaged file may hold it
    int16_t difficulty[2] = {}, sceneSet[2] = {};
    AtFrame(2, [] {
        MoveMouse(550, 380);  // Hard, held from the zoom-in on
        Press(VK_LBUTTON);
    });
    AtFrame(9, [&] {
        difficulty[0] = Preferences.Difficulty;
        sceneSet[0] = Preferences.SceneSet;
    });
    AtFrame(10, [&] {
        difficulty[1] = Preferences.Difficulty;
        sceneSet[1] = Preferences.SceneSet;
    });
    ExitAt(12);
    RunOptionsScreen();
    EXPECT_EQ(difficulty[0], Normal);
    EXPECT_EQ(difficulty[1], Hard);
    EXPECT_EQ(sceneSet[0], 0);
    EXPECT_EQ(sceneSet[1], 2);
    // The start, the change of difficulty, the end.
    EXPECT_EQ(MenuSoundPlays(), 3u);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
}

TEST_F(OptionsScreenTest, SlidersStoreTheirVolumeAndSnapTheTrackEnd) {
    struct Case {
        int x, y;
        int16_t music, effects;
    };
    const Case cases[] = {
        {351, 180, 0, 80},   {450, 180, 49, 80},
        {550, 180, 100, 80},  // 98, stored as 100 once its marker is drawn
        {552, 180, 100, 80},  // 99 likewise
        {350, 180, 100, 80},  // left of the track
        {351, 240, 100, 0},   {552, 253, 100, 100}, {552, 254, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Restart();
        AtFrame(1, [c] {
            MoveMouse(c.x, c.y);
            Press(VK_LBUTTON);
        });
        AtFrame(11, [] { Release(VK_LBUTTON); });
        ExitAt(13);
        RunOptionsScreen();
        EXPECT_EQ(Preferences.MusicVolume, c.music);
        EXPECT_EQ(Preferences.EffectsVolume, c.effects);
    }
}

TEST_F(OptionsScreenTest, ACloseEndsTheScreenThroughItsEndSteps) {
    CloseAt(15);
    RunOptionsScreen();
    EXPECT_TRUE(GameWindow->IsQuitRequested());
    EXPECT_EQ(MenuSoundPlays(), 2u);
}

TEST_F(OptionsScreenTest, ItsReleaseWaitsEndOnAClose) {
    Press(VK_SPACE);  // stuck from the title to the end
    AfterPolls(50, [] { virt::RequestClose(); });
    RunOptionsScreen();
    EXPECT_TRUE(GameWindow->IsQuitRequested());
}

}  // namespace
