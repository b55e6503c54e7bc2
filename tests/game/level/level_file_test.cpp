// The level file: its size rule and boxes, the take-in of a damaged image,
// the accessors, and what StartLevel leaves behind.

#include <climits>
#include <cmath>
#include <functional>

#include "game/LevelStart.h"
#include "game/SharedState.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/game/game_fixture.h"

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

// Pairs are caption first, text second, the order in which the expected lists below are written.
Boxes RecordedBoxes() {
    Boxes out;
    for (const auto& b : virt::MessageBoxes()) out.emplace_back(b.caption, b.text);
    return out;
}

// Walks all kMaxLayers layers rather than the level's own layer count, so an alien left over in a
// layer that is no longer in use is counted too.
int LiveAliens() {
    int live = 0;
    for (int l = 0; l < kMaxLayers; ++l)
        for (const Alien& a : CurrentLevel.layers[l].aliens) live += a.active != 0;
    return live;
}

class LevelFileTest : public GameTest {
protected:
    // One layer starting at 500 on a straight path of 100 points, with a
    // type 4 of height 30 in record 0.
    static std::unique_ptr<LevelImage> GoodLevel() {
        // The height of 1000 is what the scroll checks rest on: a started level scrolls from 1000
        // + 80 = 1080.
        auto level = NewLevel(1000, "Jungle");
        level->layerCount = 1;
        LevelLayer& layer = level->layers[0];
        layer.startPosition = 500;
        layer.segmentCount = 1;
        layer.segments[0] = StraightSegment(100, 100, 100, 200);
        layer.aliens[0] = MakeAlien(4, 40, 30, 400, 200);
        return level;
    }

    // StartLevel gets the full path, and the same full path then appears as the caption of the
    // second error box.
    bool Start(const std::string& name) { return StartLevel(FullPath(name).c_str()); }
};

TEST_F(LevelFileTest, BeforeAnyLevelTheRecordIsEmptyWithHeight480) {
    EXPECT_EQ(CurrentLevel.GetLevelHeight(), 480);
    EXPECT_EQ(CurrentLevel.GetLayerCount(), 0);
    EXPECT_EQ(CurrentLevel.GetLayer(0), nullptr);
}

// One way to spoil a level file. Two kinds of failure are told apart: a file that can't be read
// gives two boxes, while a level without layers is read and gives one.
struct FileCase {
    const char* name;
    size_t size;
    // Edits the image in memory before it is written; size then decides how many bytes reach the
    // file.
    std::function<void(LevelImage&)> damage;
    bool loads;           // StartLevel's result
    bool failed;          // LevelLoadFailed: the level counts as complete at once
    int layerCount;       // LevelLayerCount afterwards
    bool noLayersBox;     // the one box of a level without layers
};

// The size is a lower limit, not an exact match: 238119 bytes fail, 238120 load, and 238121 load
// as well. The layer count is cut to 32 from above, so 33 and 40 both give 32, while 0 and -1 fail
// and are reported as 0.
TEST_F(LevelFileTest, SizesAndLayerCountsGiveTheirBoxesAndResults) {
    const std::string file = "data\\levels\\case.lvl";
    const std::string full = FullPath(file);
    const Boxes sizeBoxes = {{"error", "level size is not matching"}, {full, "error opening level"}};
    auto none = [](LevelImage&) {};
    const FileCase cases[] = {
        {"whole", sizeof(LevelImage), none, true, false, 1, false},
        {"one byte short", 238119, none, false, true, 0, false},
        {"empty", 0, none, false, true, 0, false},
        {"one byte longer", 238121, none, true, false, 1, false},
        {"no layers", sizeof(LevelImage), [](LevelImage& l) { l.layerCount = 0; }, false, true, 0, true},
        {"negative count", sizeof(LevelImage), [](LevelImage& l) { l.layerCount = -1; }, false, true, 0, true},
        {"33 layers", sizeof(LevelImage), [](LevelImage& l) { l.layerCount = 33; }, true, false, 32, false},
        {"40 layers", sizeof(LevelImage), [](LevelImage& l) { l.layerCount = 40; }, true, false, 32, false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case compares the complete list of boxes, so the ones recorded by the case before
        // must be gone.
        virt::Reset();
        auto level = GoodLevel();
        c.damage(*level);
        ASSERT_TRUE(WriteLevel(file, *level, c.size));
        // A start value that no case produces, so that a later 1080 can only have been written by
        // StartLevel.
        ScrollPosition = -5;
        EXPECT_EQ(Start(file), c.loads);
        EXPECT_EQ(LevelLoadFailed, c.failed);
        EXPECT_EQ(LevelLayerCount, c.layerCount);
        EXPECT_EQ(CurrentLevel.GetLayerCount(), c.layerCount);
        // Only the unreadable files go this way. A level without layers also counts as failed, but
        // it was read, so its scroll position is set and is checked in the other branch.
        if (c.failed && !c.noLayersBox) {
            EXPECT_EQ(RecordedBoxes(), sizeBoxes);
            EXPECT_EQ(LiveAliens(), 0);
        } else {
            EXPECT_EQ(ScrollPosition, 1080.0f);
            const Boxes expected = c.noLayersBox ? Boxes{{"no layers in this level", ""}} : Boxes{};
            EXPECT_EQ(RecordedBoxes(), expected);
        }
        // Layers are set up only when the level has some.
        EXPECT_EQ(CurrentLevel.layers[0].aliens[0].state == FollowLayerPath, c.loads);
    }
}

TEST_F(LevelFileTest, AMissingFileFailsLikeAShortOne) {
    EXPECT_FALSE(Start("data\\levels\\none.lvl"));
    EXPECT_TRUE(LevelLoadFailed);
    EXPECT_EQ(RecordedBoxes(), (Boxes{{"error", "level size is not matching"},
                                      {FullPath("data\\levels\\none.lvl"), "error opening level"}}));
}

// Aliens live in two places, the level's layers and ExtraAliens. A failed read must empty the
// first and leave the second alone.
TEST_F(LevelFileTest, AFailedReadLeavesNoLiveAlienOfThePreviousLevel) {
    ASSERT_TRUE(WriteLevel("a.lvl", *GoodLevel()));
    ASSERT_TRUE(Start("a.lvl"));
    ASSERT_EQ(LiveAliens(), 1);
    // Has to come before the failing start: it copies the live alien out of the layer that the
    // next StartLevel empties.
    CarryOverAliens();
    ASSERT_EQ(ExtraAliens.aliens[0].active, 1);
    ASSERT_TRUE(WriteLevel("short.lvl", *GoodLevel(), 1000));
    EXPECT_FALSE(Start("short.lvl"));
    EXPECT_TRUE(LevelLoadFailed);
    // The carried-over copy is the only one left; no layer, no point list.
    EXPECT_EQ(LiveAliens(), 0);
    EXPECT_EQ(ExtraAliens.aliens[0].active, 1);
    EXPECT_EQ(LevelLayerCount, 0);
    // Starts at -1 so that the 0 below proves the accessor writes the count even when it returns
    // null.
    int count = -1;
    EXPECT_EQ(CurrentLevel.GetLayerPoints(0, &count), nullptr);
    EXPECT_EQ(count, 0);
    // A good level after it clears the flag.
    EXPECT_TRUE(Start("a.lvl"));
    EXPECT_FALSE(LevelLoadFailed);
}

// One changed alien record: change edits record 0 before the file is written, check looks at the
// same record after StartLevel has set it up.
struct RecordCase {
    const char* name;
    std::function<void(Alien&)> change;
    std::function<void(const Alien&)> check;
};

// Records with an unknown type, an active value other than 0 or 1, or a non-finite or huge number
// are switched off one by one; the level around them still loads.
TEST_F(LevelFileTest, RecordsAreTakenInAndSetUpByType) {
    auto off = [](const Alien& a) { EXPECT_EQ(a.active, 0); };
    const RecordCase cases[] = {
        {"type -1", [](Alien& a) { a.type = -1; }, off},
        {"type 26", [](Alien& a) { a.type = 26; }, off},
        {"type 150", [](Alien& a) { a.type = 150; }, off},
        {"active 2", [](Alien& a) { a.active = 2; }, off},
        {"NaN width", [](Alien& a) { a.width = NAN; }, off},
        {"infinite height", [](Alien& a) { a.height = INFINITY; }, off},
        {"huge target", [](Alien& a) { a.targetY = 1e30f; }, off},
        {"placeholder", [](Alien& a) { a.type = 1; }, off},
        {"type 19",
         [](Alien& a) {
             // Type 19 exists only in the file: after set-up the record is a type 18 whose
             // animation begins at frame 25.
             a.type = 19;
             a.insetLeft = 6;
         },
         [](const Alien& a) {
             EXPECT_EQ(a.type, 18);
             EXPECT_EQ(a.frame, 25);
             EXPECT_EQ(a.firstFrame, 25);
             EXPECT_EQ(a.frameDelay, 500);
             EXPECT_EQ(a.frameCounter, 1);
             EXPECT_EQ(a.insetLeft, 6);  // the file's insets stay
         }},
        {"type 22",
         [](Alien& a) {
             // Replaces the whole record, then gives it a position that set-up must ignore: this
             // type starts at 300, -300 whatever the file says.
             a = GameTest::MakeAlien(22, 200, 180, 10, 20);
             a.x = 5;
             a.y = 6;
         },
         [](const Alien& a) {
             EXPECT_EQ(a.active, 1);
             EXPECT_EQ(a.state, Boss);
             EXPECT_EQ(a.detached, 1);
             EXPECT_EQ(a.x, 300);
             EXPECT_EQ(a.y, -300);
             // Targets are stored as the top left corner, the centre minus half the size. With 200
             // by 180 and the centre at 300, -300 that gives 200 and -390.
             EXPECT_EQ(a.targetX, 300 - 100);
             EXPECT_EQ(a.targetY, -300 - 90);
             EXPECT_EQ(a.pathPosition, 99999);
             EXPECT_EQ(a.bossCounter, 1000);
             EXPECT_EQ(a.speedY, 0.5f);
             EXPECT_EQ(a.insetTop, 47);
         }},
        {"width 780",
         [](Alien& a) { a.width = 780; },
         [](const Alien& a) {
             EXPECT_EQ(a.active, 1);
             EXPECT_EQ(a.width, 780);
             // The half width is taken off after the file is read, so it follows the changed
             // width: 400 - 780 / 2 = 10, not 400 - 20.
             EXPECT_EQ(a.targetX, 400 - 390);
         }},
        {"width 800",
         [](Alien& a) { a.width = 800; },
         [](const Alien& a) {
             EXPECT_EQ(a.active, 1);
             EXPECT_EQ(a.width, 800);
         }},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = GoodLevel();
        // A second live alien keeps the layer set up whatever the first is.
        level->layers[0].aliens[1] = MakeAlien(3, 40, 30, 300, 100);
        c.change(level->layers[0].aliens[0]);
        // A path handle in a file is meaningless, so a junk value is stored to show that loading
        // resets it to 0.
        level->layers[0].aliens[0].kamikazePath = 0xABCDEF;
        ASSERT_TRUE(WriteLevel("r.lvl", *level));
        ASSERT_TRUE(Start("r.lvl"));
        const Alien& a = CurrentLevel.layers[0].aliens[0];
        c.check(a);
        EXPECT_EQ(a.kamikazePath, 0u);
        // The second alien is live in every case, so the count is 1 when the first was switched
        // off and 2 when it was kept.
        EXPECT_EQ(CurrentLevel.CountActiveAliens(0), 1 + a.active);
    }
}

TEST_F(LevelFileTest, StoredPointFieldsAndDivePathsAreNeverTakenFromTheFile) {
    auto level = GoodLevel();
    level->layerCount = 2;
    // Marks every layer of the image, including those past the layer count of 2, since the
    // leftovers there must be dropped as well.
    for (LevelLayer& layer : level->layers) {
        layer.pointList = 0xDEADBEEF;
        layer.pointCount = 999;
    }
    // Layer 1 has no live alien, so set-up skips it; its dive paths are
    // cleared all the same.
    level->layers[1].aliens[5].kamikazePath = 7;
    level->layers[1].aliens[5].type = 4;
    ASSERT_TRUE(WriteLevel("p.lvl", *level));
    ASSERT_TRUE(Start("p.lvl"));
    int count = 0;
    PathPoint* points = CurrentLevel.GetLayerPoints(0, &count);
    ASSERT_NE(points, nullptr);
    // The stored 999 is replaced by the number of points built: one for each row from 100 to 199,
    // the end row 200 not included.
    EXPECT_EQ(count, 100);
    EXPECT_EQ(points[0].y, 100);
    EXPECT_EQ(CurrentLevel.GetLayerPoints(1, &count), nullptr);
    EXPECT_EQ(count, 0);
    for (int l = 2; l < kMaxLayers; ++l) EXPECT_EQ(CurrentLevel.layers[l].pointList, 0u);
    EXPECT_EQ(CurrentLevel.layers[1].aliens[5].kamikazePath, 0u);
}

// Layers are limited by the level's own layer count, here 1, but aliens and segments by the size
// of their arrays, 32 and 10. Segment 9 is therefore readable although the layer uses just one.
TEST_F(LevelFileTest, AccessorsRefuseWhatIsOutsideTheLevel) {
    ASSERT_TRUE(WriteLevel("a.lvl", *GoodLevel()));
    ASSERT_TRUE(Start("a.lvl"));
    EXPECT_NE(CurrentLevel.GetAlien(0, 31), nullptr);
    EXPECT_EQ(CurrentLevel.GetAlien(0, 32), nullptr);
    EXPECT_EQ(CurrentLevel.GetAlien(-1, 0), nullptr);
    EXPECT_EQ(CurrentLevel.GetLayer(1), nullptr);
    EXPECT_EQ(CurrentLevel.CountActiveAliens(1), 0);
    EXPECT_EQ(CurrentLevel.GetSegmentCount(-1), 0);
    float x = 0, y = 0;
    // Outputs the caller doesn't want may be null; here just x is asked for.
    EXPECT_TRUE(CurrentLevel.GetSegment(0, 9, &x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(CurrentLevel.GetSegment(0, 10, &x, &y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(CurrentLevel.GetSegment(0, 0, &x, &y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
}

TEST_F(LevelFileTest, HeightsAtTheEdgesOfTheIntRangeStartTheScrollWithoutOverflow) {
    for (int height : {INT_MAX, INT_MIN, -80}) {
        SCOPED_TRACE(height);
        auto level = GoodLevel();
        level->levelHeight = height;
        ASSERT_TRUE(WriteLevel("h.lvl", *level));
        ASSERT_TRUE(Start("h.lvl"));
        // The 80 is added as a double, because INT_MAX + 80 overflows an int. The float then
        // rounds: INT_MIN + 80 is -2147483568 and becomes -2147483520, and a height of -80 gives
        // exactly 0.
        EXPECT_EQ(ScrollPosition, static_cast<float>(static_cast<double>(height) + 80));
    }
}

TEST_F(LevelFileTest, StartLevelStopsTheScreenShake) {
    // Stands for a shake still running when the next level begins; without the reset it would
    // carry on into that level.
    ScreenShakeTimer = 40;
    ASSERT_TRUE(WriteLevel("a.lvl", *GoodLevel()));
    EXPECT_TRUE(Start("a.lvl"));
    EXPECT_EQ(ScreenShakeTimer, 0);
}

}  // namespace
