/*
 * Drives the ship's background one frame at a time and checks its fades, scroll speeds, tint and
 * layer offsets. The fixture writes plain pictures of known size and colour, so a width or a
 * single pixel tells which picture is in use and how strongly it is drawn. The tests set the
 * phase, kind or speed on PlayerShip by hand, then call UpdateBackgroundChange for the fades or
 * DrawBackground for the scrolling. The scroll offsets are not in the ship but in the shared
 * BackgroundState, and the planet strips take their pace from the global LevelScrollMode. Changes
 * also depend on the activity count of Effects, which has to be 0 before a fade can move.
 */
#include <climits>

#include "tests/game/effects/effects_fixture.h"
#include "game/level/LevelList.h"
#include "game/scenery/Backgrounds.h"

namespace {

class BackgroundsTest : public EffectsTest {
protected:
    void WriteBackgrounds() override {
        WritePicture("data\\gfx\\jungle.tga", 256, 256, 0xFF30A030u);
        // The width of 200 differs from the Jungle's 256, which is how the change test recognises
        // the reload.
        WritePicture("data\\gfx\\marine.tga", 200, 300, 0xFF2040A0u);
        WritePicture("data\\gfx\\water.tga", 128, 128, 0x6080C0FFu);
        WritePicture("data\\gfx\\volcano.tga", 256, 256, VolcanoPixels());
        WritePicture("data\\gfx\\lava.tga", 128, 128, 0xFFFF6000u);
        WritePicture("data\\gfx\\planet1.tga", 800, 512, 0xFF806040u);
        WritePicture("data\\gfx\\planet2.tga", 512, 512, 0x80C0A080u);
    }
    // The volcano's left half is open, so the lava shows through.
    static std::vector<uint32_t> VolcanoPixels() {
        std::vector<uint32_t> pixels(256 * 256, 0xFF503020u);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 128; x++) pixels[y * 256 + x] = 0x00000000u;
        return pixels;
    }
    // Frames of UpdateBackgroundChange until the phase changes (at most 100).
    int FramesUntilPhaseLeaves(int phase, int kind, int mode = 0) {
        // The count includes the call that changes the phase. A phase that is held up returns 100,
        // so a caller expecting 20 fails instead of hanging.
        int frames = 0;
        while (PlayerShip->backgroundPhase == phase && frames < 100) {
            PlayerShip->UpdateBackgroundChange(kind, mode);
            frames++;
        }
        return frames;
    }
    // Sets only the phase and the fade; the kind and the pictures stay as the last change left
    // them.
    void Shown() {
        PlayerShip->backgroundPhase = kBackgroundShown;
        PlayerShip->backgroundFade = 1;
    }
};

TEST_F(BackgroundsTest, AChangeFadesOutReloadsAndFadesIn) {
    Shown();
    QorGraphic* jungle = PlayerShip->backgroundPicture;
    ASSERT_EQ(256, jungle->GetPictureWidth());
    // The same kind shown: nothing changes.
    PlayerShip->UpdateBackgroundChange(Jungle, ScrollSlow);
    EXPECT_EQ(kBackgroundShown, PlayerShip->backgroundPhase);
    EXPECT_EQ(1, PlayerShip->backgroundFade);
    EXPECT_EQ(jungle, PlayerShip->backgroundPicture);

    // Another kind (the level start sets phase 0): 20 frames out, then in.
    PlayerShip->backgroundPhase = kBackgroundFadingOut;
    // Each frame takes 0.05 off the fade, so going from 1 to 0 needs 20 calls; the reload happens
    // within the last of them.
    EXPECT_EQ(20, FramesUntilPhaseLeaves(kBackgroundFadingOut, Marine, ScrollSlow));
    EXPECT_EQ(1.0f, PlayerShip->scrollMode);  // mode 1 while changing
    EXPECT_EQ(Marine, PlayerShip->backgroundKind);
    EXPECT_EQ(200, PlayerShip->backgroundPicture->GetPictureWidth());
    ASSERT_NE(PlayerShip->secondBackgroundPicture, nullptr);
    EXPECT_EQ(1, PlayerShip->waterFlag);
    EXPECT_EQ(20, FramesUntilPhaseLeaves(kBackgroundFadingIn, Marine, ScrollSlow));
    EXPECT_EQ(kBackgroundShown, PlayerShip->backgroundPhase);
    EXPECT_EQ(1, PlayerShip->backgroundFade);
    // A call for the kind already shown still takes over the scroll mode that is asked for.
    PlayerShip->UpdateBackgroundChange(Marine, ScrollFast);
    EXPECT_EQ(2.0f, PlayerShip->scrollMode);

    // Back to the Jungle: the second picture goes.
    PlayerShip->backgroundPhase = kBackgroundFadingOut;
    FramesUntilPhaseLeaves(kBackgroundFadingOut, Jungle);
    EXPECT_EQ(nullptr, PlayerShip->secondBackgroundPicture);
    EXPECT_EQ(0, PlayerShip->waterFlag);
}

TEST_F(BackgroundsTest, AChangeWaitsUntilTheEffectsHaveDiedDown) {
    Shown();
    PlayerShip->backgroundPhase = kBackgroundFadingOut;
    // Mode 0 serves as a marker: a change that had begun would have set it to 1.
    PlayerShip->scrollMode = 0;
    Effects->SpawnPraiseText(100, 100);
    // The update is what brings the new text into the activity count; the assertion makes sure
    // there is something to wait for.
    Effects->UpdatePraiseTexts();
    ASSERT_EQ(1, Effects->activityCount);
    // 50 calls are more than twice what a whole fade needs, so an unchanged fade means that the
    // change is really held back.
    for (int i = 0; i < 50; i++) PlayerShip->UpdateBackgroundChange(Volcano, ScrollFast);
    EXPECT_EQ(1, PlayerShip->backgroundFade);
    EXPECT_EQ(0, PlayerShip->scrollMode);
    EXPECT_EQ(Jungle, PlayerShip->backgroundKind);
    // With the count cleared by hand, the very next call takes the first step, 1 - 0.05 = 0.95.
    Effects->activityCount = 0;
    PlayerShip->UpdateBackgroundChange(Volcano, ScrollFast);
    EXPECT_FLOAT_EQ(0.95f, PlayerShip->backgroundFade);
}

// A level asked for another kind and the next one, loaded before the change
// happened, asks for the kind still shown: the fade comes back in without a
// reload, so the banner and the level can start.
TEST_F(BackgroundsTest, AFadeOutToTheKindAlreadyShownFadesBackIn) {
    Shown();
    QorGraphic* jungle = PlayerShip->backgroundPicture;
    PlayerShip->backgroundPhase = kBackgroundFadingOut;
    EXPECT_EQ(20, FramesUntilPhaseLeaves(kBackgroundFadingOut, Jungle));
    EXPECT_EQ(kBackgroundFadingIn, PlayerShip->backgroundPhase);
    // The pointer is compared because a reloaded picture of the same kind would look the same.
    EXPECT_EQ(jungle, PlayerShip->backgroundPicture);
    FramesUntilPhaseLeaves(kBackgroundFadingIn, Jungle);
    EXPECT_EQ(kBackgroundShown, PlayerShip->backgroundPhase);
}

TEST_F(BackgroundsTest, ScrollModesApproachTheirSpeeds) {
    // The one-frame cases give the steps: mode 0 loses 0.01 a frame, modes 1 and 2 gain 0.025, and
    // mode 1 loses 0.005 when above 4. The long cases run well past arrival; from 0.4 to 8 takes
    // 7.6 / 0.025 = 304 frames of the 2000. A start of 0.1 in mode 0 is lifted to 0.4 at once.
    struct Case {
        float mode, start;
        int frames;
        float expected;
    } cases[] = {
        {0, 2.0f, 1, 1.99f},   {0, 2.0f, 1000, 0.4f},  {0, 0.1f, 1, 0.4f},     // falls to 0.4
        {1, 0.4f, 1, 0.425f},  {1, 6.0f, 1, 5.995f},   {1, 0.4f, 2000, 4.0f},  // toward 4 both ways
        {2, 0.4f, 1, 0.425f},  {2, 0.4f, 2000, 8.0f},  {2, 9.0f, 10, 9.0f},    // up to 8, never down
        {3, 2.5f, 10, 2.5f},                                                   // other modes keep it
    };
    // The speed follows its mode also without a picture (then nothing is drawn).
    QorGraphic* picture = PlayerShip->backgroundPicture;
    PlayerShip->backgroundPicture = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.start << " " << c.frames);
        PlayerShip->scrollMode = c.mode;
        PlayerShip->scrollSpeed = c.start;
        for (int i = 0; i < c.frames; i++) PlayerShip->DrawBackground();
        // The tolerance leaves room for one step of 0.025 around the target and for rounding
        // summed over many frames; single steps are checked more tightly below.
        EXPECT_NEAR(c.expected, PlayerShip->scrollSpeed, 0.03f);
        if (c.frames == 1) {
            EXPECT_FLOAT_EQ(c.expected, PlayerShip->scrollSpeed);
        }
    }
    // The ship's pointer was only set aside, so it has to go back or the picture would be lost.
    PlayerShip->backgroundPicture = picture;
}

TEST_F(BackgroundsTest, TheRedAlertTintReplacesTheFade) {
    const int x = 100, y = 300;
    PlayerShip->scrollMode = 3;  // the speed stays as it is
    PlayerShip->scrollSpeed = 0;
    PlayerShip->backgroundFade = 0.5f;
    FillScreen(0, 0, 0);
    PlayerShip->DrawBackground();
    Screen faded = ReadScreen();
    EXPECT_NEAR(0x30 / 2, faded.R(x, y), 8);
    EXPECT_NEAR(0xA0 / 2, faded.G(x, y), 8);

    // The fade stays at 0.5 here. Green tells the two apart: the tint alone gives 160 * 0.6 = 96,
    // while tint and fade multiplied would give 48. Red keeps its full 48.
    PlayerShip->backgroundTint = 0.6f;
    FillScreen(0, 0, 0);
    PlayerShip->DrawBackground();
    Screen alert = ReadScreen();
    EXPECT_NEAR(0x30, alert.R(x, y), 8);
    EXPECT_NEAR(0xA0 * 0.6, alert.G(x, y), 8);
    EXPECT_NEAR(0x30 * 0.6, alert.B(x, y), 8);
}

TEST_F(BackgroundsTest, WaterAndLavaScrollHalfAsFastAgain) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        Shown();
        PlayerShip->backgroundPhase = kBackgroundFadingOut;
        FramesUntilPhaseLeaves(kBackgroundFadingOut, kind);
        // Zeroed after the fade, so that both kinds count from 0 whatever was scrolled before.
        BackgroundState = BackgroundRunState{};
        PlayerShip->scrollMode = 3;
        PlayerShip->scrollSpeed = 2;
        PlayerShip->DrawBackground();
        PlayerShip->DrawBackground();
        // Two frames at speed 2 move the background by 4 and the second layer by 2 * 2 * 1.5 = 6;
        // the layer of the other kind must not move.
        EXPECT_EQ(4, BackgroundState.backgroundOffset);
        EXPECT_EQ(6, kind == Marine ? BackgroundState.waterOffset : BackgroundState.lavaOffset);
        EXPECT_EQ(0, kind == Marine ? BackgroundState.lavaOffset : BackgroundState.waterOffset);
    }
}

// A missing picture has no size: nothing is tiled and the frame ends.
TEST_F(BackgroundsTest, PicturesWithoutSizeDrawNothing) {
    for (int kind : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(kind);
        // The ship holds plain pointers, so the old picture is deleted before its replacement is
        // stored. The second one may be null, which delete accepts.
        delete PlayerShip->backgroundPicture;
        PlayerShip->backgroundPicture = CreatePicture();
        delete PlayerShip->secondBackgroundPicture;
        PlayerShip->secondBackgroundPicture = CreatePicture();
        PlayerShip->backgroundKind = kind;
        // The flags are set to match the kind, so that the water and lava layers are tried with an
        // empty picture too.
        PlayerShip->waterFlag = kind == Marine;
        PlayerShip->lavaFlag = kind == Volcano;
        FillScreen(0, 0, 0);
        // A tiling loop that advances by the picture's size would never end with a size of 0, so
        // returning from these calls is part of the check.
        for (int i = 0; i < 3; i++) PlayerShip->DrawBackground();
        Screen screen = ReadScreen();
        EXPECT_EQ(0u, screen.At(400, 300));
    }
}

TEST_F(BackgroundsTest, PlanetStripStepsEndEveryFrame) {
    // The steps are the mode plus one, held between 0 and 1024. INT_MAX is included because adding
    // one to it before limiting would overflow.
    struct Case {
        int mode, steps;
    } cases[] = {{INT_MIN, 0}, {-2, 0}, {-1, 0}, {0, 1}, {2, 3}, {3, 4}, {1023, 1024}, {INT_MAX, 1024}};
    for (const Case& c : cases) EXPECT_EQ(c.steps, PlanetStripSteps(c.mode)) << c.mode;

    PlayerShip->backgroundKind = Planet;
    LevelScrollMode = INT_MAX;
    PlayerShip->DrawBackground();
    // 1024 steps: A (1.0) and B (0.5) have just wrapped at 512, C (0.2) has not.
    EXPECT_EQ(0, BackgroundState.stripA);
    // 1024 steps of 0.5 make 512, exactly one strip length, so the strip is back at 0.
    EXPECT_EQ(0, BackgroundState.stripB);
    // 1024 * 0.2 = 204.8, with a tolerance for the rounding of so many small additions.
    EXPECT_NEAR(204.8f, BackgroundState.stripC, 0.5f);
    LevelScrollMode = 2;
    PlayerShip->DrawBackground();
    // Strip A went on from 0 by three steps of 1.0, since mode 2 gives 3 steps.
    EXPECT_EQ(3, BackgroundState.stripA);
}

// One frame of each background with effects in flight, saved under the
// build folder for a person to look at.
TEST_F(BackgroundsTest, ScreenshotsOfEachBackground) {
    const int kinds[] = {Jungle, Marine, Volcano, Planet};
    const char* names[] = {"background_jungle", "background_marine", "background_volcano", "background_planet"};
    for (int i = 0; i < 4; i++) {
        Shown();
        PlayerShip->backgroundPhase = kBackgroundFadingOut;
        Effects->ResetEffects();
        // Activity left from the previous pass would block the fade: the helper would give up
        // after 100 frames and the old kind would be saved under the new name.
        Effects->activityCount = 0;
        FramesUntilPhaseLeaves(kBackgroundFadingOut, kinds[i]);
        FramesUntilPhaseLeaves(kBackgroundFadingIn, kinds[i]);
        for (int k = 0; k < 12; k++) {
            Effects->SpawnDebris(150.0f + 40 * k, 150.0f + 20 * k, (k % 2) ? DebrisBombChunk : DebrisGlowRight);
            Effects->SpawnEnemyShot(100.0f + 50 * k, 100, 0, 1, (k % 2) ? EnemyShotEgg : EnemyShotSpinner);
            Effects->SpawnLargeShot(600, 100.0f + 30 * k, 180, 10);
            Effects->SpawnSpark(300.0f + 10 * k, 400, 0, 0, 0);
        }
        // Written straight into the first slot, so the bonus and its place are the same in every
        // picture.
        Effects->bonuses[0] = {1.0f, SmartBomb, 500, 300};
        FillScreen(0, 0, 0);
        // The background goes first, because whatever is drawn later covers it.
        PlayerShip->DrawBackground();
        Effects->UpdateEnemyShots();
        Effects->DrawEggShadows();
        Effects->DrawBonuses();
        Effects->UpdateDebris();
        PlayerShip->DrawShip();
        // Nothing is compared here, so the test says nothing about whether the pictures look
        // right.
        SaveScreenshot(names[i]);
    }
}

}  // namespace
