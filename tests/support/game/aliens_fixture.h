// The fixture of the alien tests: the game fixture with every picture the
// aliens, the ship and the effects load written first (the sprite list with
// one picture per animation frame, sized as the data set sizes them), a
// sound bank whose slots hold short test samples, and Effects and
// PlayerShip made as RunGame makes them. Levels and dive paths are built in
// memory through the game's records, written and loaded by the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/effects/EffectsManager.h"
#include "game/level/LevelFile.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "tests/support/game/game_fixture.h"

class AliensTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The size of an animation frame's picture.
    static void FrameSize(int frame, int* width, int* height);

    // Writes the level and starts it as the level list would (StartLevel).
    void StartTestLevel(const LevelImage& level);
    // A level of one layer starting at once: its path a straight line, its
    // aliens in slot order.
    std::unique_ptr<LevelImage> OneLayerLevel(const std::vector<Alien>& aliens, double x0 = 400, double y0 = 0,
                                              double x1 = 400, double y1 = 400);
    // Writes the dive paths kami0.spl ... (one segment each) and loads them.
    void LoadDivePaths(const std::vector<BezierSegment>& paths);

    // One frame of play: the scene with the banner gone, then the present.
    void Frame();
    void Frames(int n);

    // A detached alien placed into a free record of layer 0, in a state.
    Alien* PlaceDetached(int slot, int type, float x, float y, int state);

    // Live enemy shots, of one kind or of every kind.
    int LiveShots(int kind = -1) const;
    int LiveDebris(int kind = -1) const;
    int LiveLargeShots(int kind = -1) const;

    // A seed after which the generator's next draws satisfy the test; the
    // generator is left seeded with it.
    static unsigned SeedWhere(const std::function<bool()>& draws);

    // A PNG of the last presented frame under the build folder.
    static void SaveScreenshot(const std::string& name);

    // Length in frames of the sample every slot gets (frame-paced audio);
    // OeufSound's own length.
    int eggSoundFrames = 30;
};

// The alien fixture with a level of one started layer and no aliens of its
// own: the tests place their aliens into its records.
class EmptyLayerTest : public AliensTest {
protected:
    void SetUp() override {
        AliensTest::SetUp();
        if (HasFatalFailure()) return;
        StartTestLevel(*OneLayerLevel({}));
    }
};
