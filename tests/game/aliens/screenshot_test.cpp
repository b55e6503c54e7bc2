// Frames of play saved as PNG files under the build folder
// (screenshots/aliens-*.png), for a person to look at: the great boss with
// its beams, a capturer's tractor beam, and a sea creature with its shadow.
#include <filesystem>

#include "tests/support/game/aliens_fixture.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Bosses.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/Paths.h"

namespace {

class ScreenshotTest : public EmptyLayerTest {};

TEST_F(ScreenshotTest, ABossACaptureBeamAndACreature) {
    LoadDivePaths({StraightSegment(0, 0, 0, 550)});
    Alien* boss = PlaceDetached(0, 22, 300, 60, Boss);
    boss->bossCounter = 900;
    boss->heading = 180;
    boss->speedY = -0.2f;
    BossShotTimer = 200;
    Alien* capturer = PlaceDetached(1, 2, 60, 370, Dive);
    capturer->kamikazePath = DivePathHandle(0);
    capturer->beaming = 1;
    capturer->heading = 0;
    capturer->captureCounter = 0;
    PlayerShip->x = 67;
    PlayerShip->y = 486;
    Effects->SpawnSegmentedCreature();
    SegmentedCreature& creature = Effects->creatures[0];
    creature.startX = 650;
    creature.controlX = 600;
    creature.endX = 620;
    Frames(60);
    UpdateGameScene(0);
    SaveScreenshot("aliens-boss-beam-creature");
    PresentFrames(1);
    std::filesystem::path file =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots" / "aliens-boss-beam-creature.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    EXPECT_EQ(capturer->beaming, 1) << "still pulling";
    EXPECT_EQ(creature.active, 1);
}

}  // namespace
