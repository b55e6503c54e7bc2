// One game, the pause, the ending and the drawn cursor, on the real game
// modules. A level of one empty layer that has already started is complete
// in its first frame; with no second level the game is then finished.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/game/frontend_fixture.h"
#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"

namespace {

class GameLoopTest : public FrontendTest {
protected:
    static bool EndingMusicStarted() { return std::strstr(LastMusicName, "congrats.ogg") != nullptr; }
    static bool PixelLit(int x, int y) { return (virt::LastFrame().Rgb(x, y) & 0xFF0000u) >= 0xC00000u; }
};

TEST_F(GameLoopTest, TheEndingWaitsForTheLastDebrisThenFadesOverNinetyNineFrames) {
    WriteOneLevelList();
    // Debris that lives 50 frames, there when the level list runs out.
    AfterPolls(1, [] { Effects->SpawnDebris(400, 300, 0); });
    std::vector<bool> finished(1), debrisAlive(1);
    uint64_t endingMusicFrame = 0;
    EveryFrame([&](uint64_t frame) {
        finished.push_back(GameFinished == 1);
        debrisAlive.push_back(Effects && !Effects->AllDebrisDead());
        if (!endingMusicFrame && EndingMusicStarted()) {
            endingMusicFrame = frame;
            AtFrame(5, [] { Press(VK_SPACE); });
        }
    });
    RunGame(Eagle);
    ASSERT_GT(endingMusicFrame, 100u);
    // The last game frame, then 99 frames of the fade before the way's
    // picture with the music.
    const uint64_t lastGameFrame = endingMusicFrame - 100;
    EXPECT_TRUE(finished[1]);
    for (uint64_t frame = 1; frame < lastGameFrame; ++frame) EXPECT_TRUE(debrisAlive[frame]) << frame;
    EXPECT_FALSE(debrisAlive[lastGameFrame]);
    EXPECT_GE(lastGameFrame, 45u);
    // The ending deleted the track; the game's objects are gone.
    EXPECT_EQ(SoundBank[MusicStream], nullptr);
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Effects, nullptr);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
}

TEST_F(GameLoopTest, AStuckButtonCannotKeepTheEndingFromClosing) {
    // The one level ends in its first frame, the game is finished and the
    // next frame opens the ending, whose waits handle no message.
    WriteOneLevelList();
    Press(VK_LBUTTON);
    bool closing = false;
    EveryFrame([&](uint64_t) {
        if (GameFinished != 1 || closing) return;
        closing = true;
        AfterPolls(50, [] { virt::RequestClose(); });
    });
    RunGame(Eagle);
    EXPECT_TRUE(closing);
    EXPECT_TRUE(GameWindow->IsQuitRequested());
    EXPECT_EQ(PlayerShip, nullptr);
}

TEST_F(GameLoopTest, WithoutALevelListTheGameEndsAtOnceWithNoBonusAndNoEnding) {
    const PreferencesBlock before = Preferences;
    // A game that went on instead would be closed here.
    virt::SetFrameLimit(500);
    RunGame(Eagle);
    EXPECT_EQ(virt::FramesPresented(), 0u);
    ASSERT_EQ(virt::MessageBoxes().size(), 1u);
    EXPECT_EQ(virt::MessageBoxes()[0].caption, FullPath("data\\levels\\scene1\\eagle\\levels.ini"));
    EXPECT_EQ(virt::MessageBoxes()[0].text, "no levels in this level list");
    EXPECT_EQ(GameFinished, 0);
    EXPECT_FALSE(EndingMusicStarted());
    EXPECT_EQ(std::memcmp(&before, &Preferences, sizeof before), 0);
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Effects, nullptr);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
}

TEST_F(GameLoopTest, EscapeEmptiesTheEnergyAndLeadsToTheGameOver) {
    WriteOneLevelList("eagle", true);
    float energy = -1;
    Tap(5, VK_ESCAPE);
    AtFrame(7, [&] { energy = PlayerShip->energy; });
    // Escape on the game-over screen ends the game.
    AtFrame(150, [] { Press(VK_ESCAPE); });
    RunGame(Eagle);
    EXPECT_LE(energy, 0.0f);
    EXPECT_FALSE(GameWindow->IsQuitRequested());
    EXPECT_LT(virt::FramesPresented(), 150u + 5);
    EXPECT_EQ(PlayerShip, nullptr);
}

TEST_F(GameLoopTest, TheShakeMovesOnlyTheBackgroundForEightyFrames) {
    WriteOneLevelList("eagle", true);
    // Red vertical stripes 4 pixels wide: the background's x offset is the
    // stripes' phase. The score line, white, is drawn after the background.
    std::vector<uint32_t> stripes(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) stripes[i] = (i % 64) % 8 < 4 ? 0xFFFF0000u : 0xFF000000u;
    ASSERT_TRUE(WritePicture("data\\gfx\\jungle.tga", 64, 64, stripes));
    ASSERT_TRUE(WritePicture("data\\gfx\\trebuchet.tga", 256, 128, 0xFFFFFFFFu));
    TextFont = new QorFont(MakeFullPath("data\\gfx\\trebuchet.tga"), TextFontGlyphs);
    std::vector<int> phase(1);
    std::vector<bool> scoreInPlace(1);
    EveryFrame([&](uint64_t) {
        int p = -1;
        // Away from the left edge, which a shake to the right leaves bare.
        for (int x = 96; x < 104 && p < 0; ++x)
            if (PixelLit(x, 300) && !PixelLit(x - 1, 300)) p = x - 96;
        phase.push_back(p);
        // The "1" of "-100-" covers (390, 5) only where it belongs.
        scoreInPlace.push_back(((virt::LastFrame().Rgb(390, 5) >> 8) & 0xFF) > 0);
    });
    AtFrame(10, [] { PlayerShip->score = 100; });
    // Set once the background has faded in; the level start set it to 0.
    AtFrame(100, [] { ScreenShakeTimer = 80; });
    AtFrame(200, [] { virt::RequestClose(); });
    RunGame(Eagle);
    ASSERT_EQ(phase.size(), 201u);
    int shaken = 0;
    for (int frame = 101; frame <= 180; ++frame) {
        shaken += phase[frame] != 0;
        EXPECT_TRUE(scoreInPlace[frame]) << frame;
    }
    // Each frame's offset is -4..3; 0 comes now and then.
    EXPECT_GT(shaken, 55);
    for (int frame = 80; frame <= 100; ++frame) EXPECT_EQ(phase[frame], 0) << frame;
    for (int frame = 181; frame <= 200; ++frame) EXPECT_EQ(phase[frame], 0) << frame;
    EXPECT_EQ(ScreenShakeTimer, 0.0f);
}

TEST_F(GameLoopTest, TheScoreLineFadesInWithPointsAndOutWithoutThem) {
    WriteOneLevelList("eagle", true);
    ASSERT_TRUE(WritePicture("data\\gfx\\jungle.tga", 64, 64, 0xFF000000u));
    ASSERT_TRUE(WritePicture("data\\gfx\\trebuchet.tga", 256, 128, 0xFFFFFFFFu));
    TextFont = new QorFont(MakeFullPath("data\\gfx\\trebuchet.tga"), TextFontGlyphs);
    // "-100-" starts at x 383, y 2: its "1" covers (390, 5).
    std::vector<int> red(1);
    EveryFrame([&](uint64_t) { red.push_back(static_cast<int>(virt::LastFrame().Rgb(390, 5) >> 16)); });
    AtFrame(50, [] { PlayerShip->score = 100; });
    AtFrame(200, [] { PlayerShip->score = 0; });
    AtFrame(230, [] { virt::RequestClose(); });
    RunGame(Eagle);
    ASSERT_EQ(red.size(), 231u);
    EXPECT_EQ(red[50], 0);
    for (int frame = 52; frame <= 150; ++frame) EXPECT_GE(red[frame], red[frame - 1]) << frame;
    EXPECT_LT(red[60], red[150]);
    EXPECT_GE(red[151], 0xF0);
    // Out over 10 frames.
    EXPECT_GT(red[209], 0);
    EXPECT_EQ(red[210], 0);
}

TEST_F(GameLoopTest, PausedBlinksInACycleOfOneHundredAndOneFrames) {
    ASSERT_TRUE(WritePicture("data\\gfx\\trebuchet.tga", 256, 128, 0xFFFFFFFFu));
    TextFont = new QorFont(MakeFullPath("data\\gfx\\trebuchet.tga"), TextFontGlyphs);
    // P is held when the pause starts; a second press at frame 250 ends it.
    Press('P');
    AfterPolls(10, [] { Release('P'); });
    AtFrame(250, [] {
        Press('P');
        AfterPolls(10, [] { Release('P'); });
    });
    std::vector<bool> shown(1);
    // "Paused" starts at x 381, y 20: its P covers (383, 24).
    EveryFrame([&](uint64_t) { shown.push_back(PixelLit(383, 24)); });
    PauseGame();
    ASSERT_EQ(shown.size(), 251u);
    for (uint64_t frame = 1; frame <= 250; ++frame) {
        const uint64_t inCycle = (frame - 1) % 101 + 1;
        EXPECT_EQ(shown[frame], inCycle > 50) << frame;
    }
}

TEST_F(GameLoopTest, TheDrawnCursorCoversTheScreenAndItsEdgeLines) {
    CursorPicture = CreatePicture();
    ASSERT_TRUE(WritePicture("data\\gfx\\mouse.tga", 16, 16, 0xFFFFFFFFu));
    CursorPicture->LoadPicture(MakeFullPath("data\\gfx\\mouse.tga"), true, true);
    struct Case {
        int x, y;
        bool drawn;
    };
    const Case cases[] = {{0, 0, true}, {800, 600, true}, {801, 600, false}, {800, 601, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ShowMouseCursor();
        MoveMouse(c.x, c.y);
        GameWindow->SetClearColor(0, 0, 0, 1);
        GameWindow->SetView(0, 0, 0, 1, true);
        DrawMouseCursor();
        PresentFrames(1);
        EXPECT_EQ(virt::SystemCursorVisible(), !c.drawn);
        if (c.x == 0) {
            EXPECT_TRUE(PixelLit(3, 3));
        }
    }
}

}  // namespace
