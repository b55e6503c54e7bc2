// The title screen driven frame by frame: the fade-in takes 25 frames, so
// menu frame n is presented as frame 25 + n.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/game/frontend_fixture.h"
#include "engine/window/QorWindow.h"
#include "frontend/TitleScreen.h"
#include "game/SharedState.h"
#include "game/sound/SoundBank.h"
#include "engine/sound/QorSound.h"
#include "platform/dsound/mixer.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/sound_files.h"
#include "platform/input/keyboard.h"

namespace {

constexpr uint64_t kMenu = 25;  // frames before the first menu frame

class TitleScreenTest : public FrontendTest {};

struct Tapped {
    uint64_t menuFrame;
    unsigned key;
};

TEST_F(TitleScreenTest, KeysStepTheMenuOnceAPressAndWrap) {
    struct Case {
        const char* name;
        int startChoice;
        int mouseX, mouseY;  // resting there from the start
        std::vector<Tapped> taps;
        uint64_t downHeldFrom, downHeldTo;  // Down held over these frames (0: not)
        int chosen;
        uint64_t sounds;  // the menu sound: one per step, one for the confirm
    };
    const Case cases[] = {
        // The first menu frame counts as a move: the mouse resting on Quit
        // chooses it, and two Ups that follow are not overridden.
        {"resting mouse, then Up Up", 1, 400, 530, {{15, VK_UP}, {20, VK_UP}, {25, VK_RETURN}}, 0, 0, 1, 3},
        {"Up wraps from Play to Quit", 1, 10, 10, {{15, VK_UP}, {25, VK_RETURN}}, 0, 0, 3, 2},
        // A held Down steps once; from Quit it wraps to Play.
        {"Down held wraps once", 3, 10, 10, {{25, VK_RETURN}}, 15, 22, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MenuChoice = c.startChoice;
        MoveMouse(c.mouseX, c.mouseY);
        for (const Tapped& tap : c.taps) Tap(kMenu + tap.menuFrame, tap.key);
        if (c.downHeldFrom) {
            AtFrame(kMenu + c.downHeldFrom, [] { Press(VK_DOWN); });
            AtFrame(kMenu + c.downHeldTo, [] { Release(VK_DOWN); });
        }
        RunTitleScreen();
        EXPECT_EQ(MenuChoice, c.chosen);
        EXPECT_EQ(MenuSoundPlays(), c.sounds);
        EXPECT_FALSE(GameWindow->IsQuitRequested());
    }
}

TEST_F(TitleScreenTest, TheClickAreaIsWiderThanTheHoverAreas) {
    struct Case {
        int x, y;
        bool confirms;
    };
    // Click area x 333..459, y - 20 436..529; hover x 346..459.
    const Case cases[] = {{340, 465, true}, {332, 465, false}, {459, 549, true}, {459, 550, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Restart();
        MoveMouse(c.x, c.y);
        AtFrame(kMenu + 15, [] { Press(VK_LBUTTON); });
        CloseAt(kMenu + 100);  // after a confirmed fade-out has ended
        RunTitleScreen();
        EXPECT_EQ(MenuChoice, PlayGame);  // outside every hover area
        EXPECT_EQ(GameWindow->IsQuitRequested(), !c.confirms);
    }
}

TEST_F(TitleScreenTest, AConfirmDuringTheZoomInFadesOutWithoutTheConfirmSound) {
    MoveMouse(10, 10);
    AtFrame(kMenu + 2, [] { Press(VK_RETURN); });
    RunTitleScreen();
    EXPECT_EQ(MenuChoice, PlayGame);
    EXPECT_EQ(MenuSoundPlays(), 0u);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
    // Two menu frames, the logo fading back out over one frame per 0.1 of
    // its alpha, then 25 frames to black.
    EXPECT_LT(virt::FramesPresented(), kMenu + 2 + 4 + 25 + 1);
}

TEST_F(TitleScreenTest, OptionsChosenDuringTheFadeOutRunsThemAndReturnsOptions) {
    MoveMouse(10, 10);
    Tap(kMenu + 15, VK_RETURN);  // Play: the fade-out starts
    Tap(kMenu + 17, VK_DOWN);    // Options, while the logo fades
    AtFrame(kMenu + 19, [] { Press(VK_RETURN); });
    // Inside the options screen: Return released, then the exit area.
    AtFrame(kMenu + 22, [] { Release(VK_RETURN); });
    AtFrame(kMenu + 40, [] {
        MoveMouse(700, 550);
        Press(VK_LBUTTON);
        AfterPolls(200, [] { Release(VK_LBUTTON); });
    });
    RunTitleScreen();
    EXPECT_EQ(MenuChoice, ShowOptions);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
    // Play's confirm, the step to Options, the options screen's two.
    EXPECT_EQ(MenuSoundPlays(), 4u);
}

TEST_F(TitleScreenTest, ReturnHeldWhileLeavingTheOptionsOpensThemAgain) {
    MenuChoice = ShowOptions;
    MoveMouse(10, 10);
    auto exitOptions = [] {
        MoveMouse(700, 550);
        Press(VK_LBUTTON);
        AfterPolls(200, [] { Release(VK_LBUTTON); });
    };
    AtFrame(kMenu + 15, [] { Press(VK_RETURN); });
    AtFrame(kMenu + 15 + 12, exitOptions);  // Return still held
    AtFrame(kMenu + 15 + 18, [] { Release(VK_RETURN); });
    AtFrame(kMenu + 15 + 30, exitOptions);
    CloseAt(kMenu + 15 + 50);
    RunTitleScreen();
    // Two runs of the options screen, two sounds each.
    EXPECT_EQ(MenuSoundPlays(), 4u);
    EXPECT_EQ(MenuChoice, ShowOptions);
}

TEST_F(TitleScreenTest, AfterAFullScreenStartTheFirstFAsksForTheModeInForce) {
    GameWindow->SetFullScreen(true);
    std::vector<bool> fullScreen;
    auto record = [&fullScreen] { fullScreen.push_back(virt::Windows().back().fullscreen); };
    AtFrame(kMenu + 5, record);
    AtFrame(kMenu + 10, [] {
        Press('F');
        AfterPolls(20, [] { Release('F'); });
    });
    AtFrame(kMenu + 15, record);
    AtFrame(kMenu + 20, [] {
        Press('F');
        AfterPolls(20, [] { Release('F'); });
    });
    AtFrame(kMenu + 25, record);
    CloseAt(kMenu + 30);
    RunTitleScreen();
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(FullScreenToggle, 0);
}

TEST_F(TitleScreenTest, SilencesEveryLoopAGameMayHaveLeftAudible) {
    if (!qortest::CanEncodeOgg()) GTEST_SKIP() << "no Ogg Vorbis encoder";
    const qortest::Bytes wave = qortest::Wave(1, 22050, 16, qortest::Pcm16(qortest::Tone(2000, 1, 40, 8000)));
    const qortest::Bytes ogg = qortest::EncodeOgg(qortest::Tone(22050, 1, 40, 8000), 1, 22050);
    for (const char* name : {"electric.wav", "octopus.wav", "beaming.wav", "tchoo.wav"})
        ASSERT_TRUE(WriteFile(std::string("data\\audio\\") + name, wave.data(), wave.size()));
    for (const char* name : {"pump.ogg", "razorlaser.ogg"})
        ASSERT_TRUE(WriteFile(std::string("data\\audio\\") + name, ogg.data(), ogg.size()));
    FreeSoundBank();
    LoadSoundBank();
    // As a game may leave them: the twin's return and the razor laser too.
    for (SoundSlot loop : {ElectricLoop, OctopusLoop, BeamingLoop, PumpLoop, TchooLoop, RazorLaserLoop})
        SoundBank[loop]->SetSoundVolume(50);
    auto loudLoops = [] {
        int n = 0;
        for (const dsound::BufferView& buffer : dsound::Buffers())
            if ((buffer.status & DSBSTATUS_LOOPING) && buffer.volume > DSBVOLUME_MIN) ++n;
        return n;
    };
    ASSERT_EQ(loudLoops(), 6);
    CloseAt(3);
    RunTitleScreen();
    EXPECT_EQ(loudLoops(), 0);
}

}  // namespace
