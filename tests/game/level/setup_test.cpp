// Alien set-up: the spacing of the columns, the sprite list, the capturer
// rule and the type table's start values.

#include <cstdlib>

#include "game/LevelStart.h"
#include "game/aliens/AlienSetUp.h"
#include "game/aliens/AlienStates.h"
#include "game/level/Alien.h"
#include "game/level/LevelList.h"
#include "tests/support/game/game_fixture.h"

namespace {

class SetUpTest : public GameTest {
protected:
    // Layers of the given (type, height) records, each on a path.
    bool Start(const std::vector<std::vector<std::pair<int, float>>>& layers) {
        auto level = NewLevel(600, "Set-up");
        level->layerCount = static_cast<int16_t>(layers.size());
        for (size_t l = 0; l < layers.size(); ++l) {
            level->layers[l].segmentCount = 1;
            level->layers[l].segments[0] = StraightSegment(400, 0, 400, 600);
            for (size_t j = 0; j < layers[l].size(); ++j)
                level->layers[l].aliens[j] = MakeAlien(layers[l][j].first, 40, layers[l][j].second, 400, 100);
        }
        return WriteLevel("s.lvl", *level) && StartLevel(FullPath("s.lvl").c_str());
    }
    static float Position(int layer, int alien) { return CurrentLevel.layers[layer].aliens[alien].pathPosition; }
};

TEST_F(SetUpTest, AliensFollowOneHeightPlus8BehindAndPlaceholdersLeaveTheLastGap) {
    ASSERT_TRUE(Start({{{4, 30}, {1, 30}, {4, 30}}}));
    EXPECT_EQ(Position(0, 0), 0);
    EXPECT_EQ(Position(0, 2), -76);
    EXPECT_EQ(CurrentLevel.layers[0].aliens[1].active, 0);
    EXPECT_EQ(CurrentLevel.CountActiveAliens(0), 2);
}

TEST_F(SetUpTest, TheSpacingCarriesFromLayerToLayer) {
    // The first layer's leading placeholder uses the starting spacing 10;
    // the second layer's the height 40 of the first layer's last alien.
    ASSERT_TRUE(Start({{{1, 30}, {4, 30}, {4, 40}}, {{1, 30}, {4, 30}}}));
    EXPECT_EQ(Position(0, 1), -10);
    EXPECT_EQ(Position(0, 2), -48);
    EXPECT_EQ(Position(1, 1), -48);
    // Fractional heights are truncated, as is the spacing.
    ASSERT_TRUE(Start({{{4, 30.7f}, {1, 0}, {4, 10}}}));
    EXPECT_EQ(Position(0, 2), -76);
}

TEST_F(SetUpTest, PathAliensWaitOffScreenWithTheirLivesAndTargetsAsCorners) {
    ASSERT_TRUE(WriteIni("data\\sprites\\sprites.ini", CrLf({"[SPRITES]", "SP2=1", "LIFE2=4", "SP3=1", "SP4=1",
                                                             "LIFE4=7"})));
    LoadSprites();
    ASSERT_TRUE(Start({{{4, 30}, {3, 20}}}));
    const Alien& a = CurrentLevel.layers[0].aliens[0];
    EXPECT_EQ(a.state, FollowLayerPath);
    EXPECT_EQ(a.x, 850);
    EXPECT_EQ(a.y, 850);
    EXPECT_EQ(a.life, 7);
    EXPECT_EQ(a.maxLife, 7);
    EXPECT_EQ(a.targetX, 400 - 20);
    EXPECT_EQ(a.targetY, 100 - 15);
    EXPECT_EQ(a.frame, 12);
    EXPECT_EQ(a.charge, 1.0f);
    EXPECT_EQ(a.insetLeft, 2);
    EXPECT_EQ(CurrentLevel.layers[0].aliens[1].life, 0);  // LIFE3 missing
    EXPECT_EQ(CurrentLevel.layers[0].aliens[1].frameCounter, 1);
}

TEST_F(SetUpTest, RandomStartFramesAreDrawnRecordByRecord) {
    const int types[] = {6, 7, 4, 20, 6, 7, 20, 7, 20};
    std::vector<std::pair<int, float>> layer;
    for (int type : types) layer.push_back({type, 10});
    // One draw for each record of types 6, 7 and 20, in slot order.
    srand(1234);
    std::vector<int> expected;
    for (int type : types) {
        if (type == 4) {
            expected.push_back(12);
            continue;
        }
        int draw = rand();
        expected.push_back(type == 6 ? 7 + draw % 2 : type == 7 ? 3 + draw % 3 : 29 + draw % 3);
    }
    srand(1234);
    ASSERT_TRUE(Start({layer}));
    std::vector<int> frames;
    for (size_t j = 0; j < layer.size(); ++j) frames.push_back(CurrentLevel.layers[0].aliens[j].frame);
    EXPECT_EQ(frames, expected);
}

TEST_F(SetUpTest, ANewCapturerWaitsWhileACarriedOverOneLives) {
    ExtraAliens.aliens[3] = MakeAlien(2, 60, 60, 100, 100);
    ASSERT_TRUE(Start({{{2, 60}, {4, 30}}}));
    EXPECT_EQ(CurrentLevel.layers[0].aliens[0].active, 0);
    // The gap it leaves is not counted: the next alien leads the column.
    EXPECT_EQ(Position(0, 1), 0);
    ExtraAliens.aliens[3].active = 0;
    ASSERT_TRUE(Start({{{2, 60}, {4, 30}}}));
    EXPECT_EQ(CurrentLevel.layers[0].aliens[0].active, 1);
}

TEST_F(SetUpTest, TheSpriteListStopsAtItsFirstGap) {
    WritePicture("data\\sprites\\a1.tga", 8, 6);
    WritePicture("data\\sprites\\a2.tga", 16, 4);
    WritePicture("data\\sprites\\a3.tga", 2, 2);
    WritePicture("data\\sprites\\a5.tga", 2, 2);
    ASSERT_TRUE(WriteIni("data\\sprites\\sprites.ini",
                         CrLf({"[ALIENSGFX]", "A1=a1.tga", "A2=a2.tga", "A3=a3.tga", "A5=a5.tga", "[SPRITES]",
                               "SP2=1", "LIFE2=4", "LIFE3=9"})));
    LoadSprites();
    EXPECT_EQ(AlienPictures[0], nullptr);
    for (int n = 1; n <= 3; ++n) EXPECT_NE(AlienPictures[n], nullptr) << n;
    for (int n = 4; n < kAlienPictureCount; ++n) EXPECT_EQ(AlienPictures[n], nullptr) << n;
    EXPECT_EQ(AlienLives[2], 4);
    EXPECT_EQ(AlienLives[3], 0);
    EXPECT_EQ(AlienPictureWidth(1), 8);
    EXPECT_EQ(AlienPictureHeight(2), 4);
    // Frames outside the table or without a picture have no picture and
    // no size.
    for (int frame : {-1, 4, 150, 1 << 30}) {
        EXPECT_EQ(AlienPicture(frame), nullptr) << frame;
        EXPECT_EQ(AlienPictureWidth(frame), 0) << frame;
    }
    FreeSprites();
    for (QorGraphic* p : AlienPictures) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(AlienLives[2], 4);
}

}  // namespace
