// The level lists: which list is read, the adjustments of D and K, the end
// of the list, the music, the title and the carry-over of live aliens.

#include <cstring>
#include <filesystem>

#include "engine/system/Paths.h"
#include "game/LevelStart.h"
#include "game/SharedState.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelList.h"
#include "game/scenery/Banner.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/game/game_fixture.h"
#include "tests/support/sound_files.h"

namespace {

// Gives each test one playable level file, l1.lvl, titled First, plus the effects and the ship.
// The tests then write their own lists that point to it.
class LevelListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the set-up would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        CreateEffectsAndShip();
        auto level = NewLevel(600, "First");
        level->layerCount = 1;
        level->layers[0].segmentCount = 1;
        level->layers[0].segments[0] = StraightSegment(400, 0, 400, 600);
        level->layers[0].aliens[0] = MakeAlien(4, 40, 30, 400, 200);
        ASSERT_TRUE(WriteLevel("data\\levels\\l1.lvl", *level));
    }
    // The helper returns void because ASSERT_TRUE can only be used in such a function. A failed
    // write ends the helper, not the test that called it.
    void WriteList(const std::string& folder, const std::vector<std::string>& lines) {
        ASSERT_TRUE(WriteIni("data\\levels\\" + folder + "\\levels.ini", CrLf(lines)));
    }
    void WriteOgg(const std::string& name) {
        // Without an encoder no file is written and no failure is reported here.
        if (!qortest::CanEncodeOgg()) return;
        qortest::Bytes b = qortest::EncodeOgg(qortest::Tone(4410, 1, 100, 8000), 1, 22050);
        ASSERT_TRUE(WriteFile(name, b.data(), b.size()));
    }
};

// D outside 0 to 2000 becomes 500, and a missing D counts as 0. After that Easy adds 400 and Hard
// takes off 150. K outside 0 to 100 becomes 6, and a missing K gives 0.
TEST_F(LevelListTest, FireOddsAndDiversFollowTheListAndTheDifficulty) {
    struct Case {
        const char* d;  // null: no D key
        int difficulty;
        int odds;
        const char* k;
        int divers;
    };
    // The difficulty is applied after the range check, and its result isn't checked again: 100 on
    // Hard gives 100 - 150 = -50, and -1 on Easy gives 500 + 400 = 900.
    const Case cases[] = {
        {"2500", Normal, 500, "101", 6}, {"-1", Easy, 900, "0", 0},     {"100", Hard, -50, "-1", 6},
        {nullptr, Normal, 0, nullptr, 0}, {nullptr, Easy, 400, "100", 100}, {"2000", Normal, 2000, "6", 6},
        {"0", Hard, -150, "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.d ? c.d : "no D") + " / " + (c.k ? c.k : "no K"));
        std::vector<std::string> lines = {"[DATA]", "L1=data\\levels\\l1.lvl"};
        // The key is left out altogether for a null, which is a different case from a key with the
        // value 0.
        if (c.d) lines.push_back(std::string("D1=") + c.d);
        if (c.k) lines.push_back(std::string("K1=") + c.k);
        WriteList("scene1\\eagle", lines);
        Preferences.Difficulty = static_cast<int16_t>(c.difficulty);
        EXPECT_TRUE(LoadLevel(1));
        EXPECT_EQ(LevelFireOdds, c.odds);
        EXPECT_EQ(MaxDivers, c.divers);
    }
    // Values out of range are replaced without telling the player.
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

// A scene set below 1 becomes 1 and one above 2 becomes 2, and the corrected value is stored back
// in the preferences. A way that is neither eagle nor tiger, such as 0 or 4, reads the dragon
// list.
TEST_F(LevelListTest, TheSceneSetIsClampedAndTheWayChoosesTheList) {
    struct Case {
        int sceneSet;
        int way;
        int storedSet;
        const char* folder;
    };
    const Case cases[] = {
        {0, Eagle, 1, "scene1\\eagle"}, {7, Tiger, 2, "scene2\\tiger"}, {1, 0, 1, "scene1\\dragon"},
        {2, 4, 2, "scene2\\dragon"},    {2, Dragon, 2, "scene2\\dragon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Both sets are removed so that only the expected list exists. If LoadLevel looked in
        // another folder, it would find no first level and return false.
        std::filesystem::remove_all(DiskPath("data\\levels\\scene1"));
        std::filesystem::remove_all(DiskPath("data\\levels\\scene2"));
        WriteList(c.folder, {"[DATA]", "L1=data\\levels\\l1.lvl", "B1=2", "S1=1"});
        Preferences.SceneSet = static_cast<int16_t>(c.sceneSet);
        Preferences.ChosenWay = static_cast<int16_t>(c.way);
        // Moved away from its starting place so that the 800 below shows that loading a level
        // restarts the banner.
        BannerX = 10;
        EXPECT_TRUE(LoadLevel(1));
        EXPECT_EQ(Preferences.SceneSet, c.storedSet);
        EXPECT_EQ(GameFinished, 0);
        EXPECT_EQ(LevelBackground, 2);
        EXPECT_EQ(LevelScrollMode, 1);
        EXPECT_EQ(BannerX, 800.0f);
        EXPECT_STREQ(LevelTitle, "Level 1 - First");
    }
}

TEST_F(LevelListTest, TheEndOfTheListFinishesTheGameWithItsBonus) {
    WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\l1.lvl", "L2=data\\levels\\l1.lvl"});
    Preferences.SceneSet = 1;
    Preferences.ChosenWay = Eagle;
    Preferences.Difficulty = Hard;
    PlayerShip->score = 1234;
    // Set to something other than 0, because finishing the game must put it back to 0.
    PlayerShip->scrollMode = 2;
    LevelNumber = 1;
    ASSERT_TRUE(LoadLevel(1));
    NextLevel();
    EXPECT_EQ(LevelNumber, 2);
    EXPECT_EQ(GameFinished, 0);
    // There is no L3, so this step reaches the end of the list: the level number still goes up to
    // 3, and the bonus of 50000 turns 1234 into 51234.
    NextLevel();
    EXPECT_EQ(LevelNumber, 3);
    EXPECT_EQ(GameFinished, 1);
    EXPECT_EQ(PlayerShip->score, 51234);
    EXPECT_EQ(PlayerShip->scrollMode, 0);
    // The score is stored with the bonus included. Ways and difficulties count from 1, so each
    // index is one less.
    EXPECT_EQ(Preferences.BestScores[0][Eagle - 1][Hard - 1], 51234);
    // Once finished, nothing more is loaded or paid.
    EXPECT_FALSE(LoadLevel(1));
    EXPECT_EQ(PlayerShip->score, 51234);
}

// An end of list is a win only if a level came before it. When even L1 is missing, no bonus is
// paid, no best score is written, and the player gets a single box naming the list.
TEST_F(LevelListTest, AListWithoutAFirstLevelIsNoWonGame) {
    const std::string list = "data\\levels\\scene1\\tiger\\levels.ini";
    std::string noise(300, '\0');
    // A fixed sequence, so that a failure can be repeated: 13, 110, 207, 48 and so on. As 97 is
    // odd, the first 256 bytes hold every byte value once, zeros and line ends among them.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 97 + 13) % 256);
    enum Kind { Missing, File, Folder };
    struct Case {
        const char* name;
        Kind kind;
        std::string text;
    } cases[] = {
        {"missing", Missing, ""},
        {"empty", File, ""},
        {"random bytes", File, noise},
        {"no section", File, "L1=data\\levels\\l1.lvl\r\n"},
        {"only a second level", File, CrLf({"[DATA]", "L2=data\\levels\\l1.lvl"})},
        {"a folder", Folder, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        virt::Reset();
        // remove_all also copes with a path that is missing or is a folder, so each case starts
        // with nothing at that path.
        std::filesystem::remove_all(DiskPath(list));
        if (c.kind == File) ASSERT_TRUE(WriteFile(list, c.text));
        if (c.kind == Folder) std::filesystem::create_directories(DiskPath(list));
        // A fresh block gives every case the default difficulty and best scores, against which the
        // table is compared below.
        Preferences = PreferencesBlock{};
        Preferences.ChosenWay = Tiger;
        GameFinished = 0;
        PlayerShip->score = 0;
        PlayerShip->scrollMode = 2;
        EXPECT_FALSE(LoadLevel(1));
        EXPECT_TRUE(LevelListEmpty);
        EXPECT_EQ(GameFinished, 0);
        // Score, scroll mode and best score must all be as they were before the call, since each
        // of them changes when a game is won.
        EXPECT_EQ(PlayerShip->score, 0);
        EXPECT_EQ(PlayerShip->scrollMode, 2);
        EXPECT_EQ(Preferences.BestScores[0][Tiger - 1][Normal - 1], PreferencesBlock{}.BestScores[0][1][1]);
        ASSERT_EQ(virt::MessageBoxes().size(), 1u);
        EXPECT_EQ(virt::MessageBoxes()[0].caption, FullPath(list));
        EXPECT_EQ(virt::MessageBoxes()[0].text, "no levels in this level list");
    }
    // The whole data folder gone: the same.
    virt::Reset();
    std::filesystem::remove_all(DiskPath("data"));
    EXPECT_FALSE(LoadLevel(1));
    EXPECT_TRUE(LevelListEmpty);
    EXPECT_EQ(GameFinished, 0);
    EXPECT_EQ(virt::MessageBoxes().size(), 1u);
}

// The counterpart of the test above: the list is just as unreadable, but level 1 had already
// loaded, so the game counts as won, with 50000 points and no box.
TEST_F(LevelListTest, AListThatVanishesAfterALevelIsStillItsEnd) {
    WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\l1.lvl"});
    ASSERT_TRUE(LoadLevel(1));
    EXPECT_FALSE(LevelListEmpty);
    std::filesystem::remove(DiskPath("data\\levels\\scene1\\eagle\\levels.ini"));
    NextLevel();
    EXPECT_FALSE(LevelListEmpty);
    EXPECT_EQ(GameFinished, 1);
    EXPECT_EQ(PlayerShip->score, 50000);
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

TEST_F(LevelListTest, ALevelWithoutLayersCountsAsCompleteAndTheListGoesOn) {
    auto empty = NewLevel(600, "Empty");
    for (int16_t count : {int16_t{0}, int16_t{-3}}) {
        SCOPED_TRACE(count);
        virt::Reset();
        empty->layerCount = count;
        ASSERT_TRUE(WriteLevel("data\\levels\\empty.lvl", *empty));
        WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\empty.lvl", "L2=data\\levels\\l1.lvl"});
        // Both counts run through the same fixture, so the state left by the first has to be put
        // back before the second.
        GameFinished = 0;
        LevelNumber = 1;
        // LoadLevel reports success although StartLevel refuses the level: its result says that
        // the list had an entry, not that the level can be played.
        ASSERT_TRUE(LoadLevel(1));
        ASSERT_EQ(virt::MessageBoxes().size(), 1u);
        EXPECT_EQ(virt::MessageBoxes()[0].caption, "no layers in this level");
        // The next frame of the scene moves on to level 2.
        UpdateGameScene(800);
        EXPECT_EQ(LevelNumber, 2);
        EXPECT_EQ(std::string(LevelTitle), "Level 2 - First");
        EXPECT_EQ(CurrentLevel.GetLayerCount(), 1);
        EXPECT_EQ(GameFinished, 0);
        // Still the one box from the empty level: the move to level 2 added none.
        EXPECT_EQ(virt::MessageBoxes().size(), 1u);
    }
}

// The track is compared by name, so L2 naming the same file keeps the stream running, as does L3,
// which names none.
TEST_F(LevelListTest, TheSameTrackPlaysOnAndAnotherReplacesIt) {
    WriteOgg("data\\audio\\a.ogg");
    WriteOgg("data\\audio\\b.ogg");
    WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\l1.lvl", "M1=data\\audio\\a.ogg",
                                "L2=data\\levels\\l1.lvl", "M2=data\\audio\\a.ogg", "L3=data\\levels\\l1.lvl",
                                "L4=data\\levels\\l1.lvl", "M4=data\\audio\\b.ogg"});
    ASSERT_TRUE(LoadLevel(1));
    // Kept to compare addresses: the same object after levels 2 and 3 means the music was not
    // stopped and opened again.
    QorSound* first = SoundBank[MusicStream];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(LastMusicName), FullPath("data\\audio\\a.ogg"));
    ASSERT_TRUE(LoadLevel(2));
    EXPECT_EQ(SoundBank[MusicStream], first);
    ASSERT_TRUE(LoadLevel(3));  // no M: the track goes on
    EXPECT_EQ(SoundBank[MusicStream], first);
    ASSERT_TRUE(LoadLevel(4));
    // The address isn't compared with the first one, because a new object may be given the memory
    // of a deleted one. The stored name shows the change instead.
    EXPECT_NE(SoundBank[MusicStream], nullptr);
    EXPECT_EQ(std::string(LastMusicName), FullPath("data\\audio\\b.ogg"));
}

TEST_F(LevelListTest, TheTitleTakesAnUnterminatedNameUpTo255Characters) {
    auto level = NewLevel(600, "");
    // Fills the name field to its last byte, so there is no terminator to stop at and the title
    // code has to limit the copy itself.
    std::memset(level->levelName, 'x', sizeof level->levelName);
    level->layerCount = 1;
    ASSERT_TRUE(WriteLevel("data\\levels\\long.lvl", *level));
    WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\long.lvl"});
    LevelNumber = 1;
    ASSERT_TRUE(LoadLevel(1));
    // The prefix takes 10 characters, which leaves 245 for the name.
    EXPECT_EQ(std::strlen(LevelTitle), 255u);
    EXPECT_EQ(std::string(LevelTitle, 10), "Level 1 - ");
    EXPECT_EQ(std::string(LevelTitle + 10), std::string(245, 'x'));
}

// Fire odds and divers come from the list, so they are set even when the level file is missing.
// The two boxes are those of the failed read.
TEST_F(LevelListTest, AFailedLevelReadStillTakesTheListsSettings) {
    WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\missing.lvl", "D1=700", "K1=3"});
    EXPECT_TRUE(LoadLevel(1));
    EXPECT_TRUE(LevelLoadFailed);
    EXPECT_EQ(LevelFireOdds, 700);
    EXPECT_EQ(MaxDivers, 3);
    EXPECT_EQ(virt::MessageBoxes().size(), 2u);
}

// There are 33 live aliens for 32 places. The walk goes slot by slot across the layers, so the one
// left out is slot 31 of layer 0 and not the alien of layer 1.
TEST_F(LevelListTest, CarryOverTakesTheFirst32LiveAliensSlotBySlot) {
    auto level = NewLevel(600, "Full");
    level->layerCount = 2;
    for (int l = 0; l < 2; ++l) {
        level->layers[l].segmentCount = 1;
        level->layers[l].segments[0] = StraightSegment(400, 0, 400, 600);
    }
    // Targets name the records: layer * 100 + slot.
    for (int j = 0; j < 32; ++j) level->layers[0].aliens[j] = MakeAlien(4, 40, 30, j, 0);
    level->layers[1].aliens[0] = MakeAlien(3, 40, 30, 100, 0);
    level->layers[1].aliens[1] = MakeAlien(1, 40, 30, 101, 0);  // a placeholder is never carried
    ASSERT_TRUE(WriteLevel("data\\levels\\full.lvl", *level));
    ASSERT_TRUE(StartLevel(FullPath("data\\levels\\full.lvl").c_str()));
    // The order: slot 0 of layers 0 and 1, then slot 1 of layer 0, ...
    std::vector<float> expected = {0, 100};
    // Stops at 30: the two entries above and these thirty make 32.
    for (int j = 1; j < 31; ++j) expected.push_back(static_cast<float>(j));
    CarryOverAliens();
    std::vector<float> got;
    for (const Alien& a : ExtraAliens.aliens) {
        ASSERT_EQ(a.active, 1);
        // The stored target is the left edge, so half the width of 40 is added back to get the
        // number given to MakeAlien.
        got.push_back(a.targetX + a.width / 2);
        EXPECT_EQ(a.state, MoveToTarget);
        EXPECT_EQ(a.pathPosition, 2.0f);
        EXPECT_EQ(a.timer, 0);
        EXPECT_EQ(a.anchorX, 850);
        EXPECT_EQ(a.anchorY, 850);
        // The delay is not one fixed value, so only its range of 30 to 49 is checked.
        EXPECT_GE(a.diveDelay, 30);
        EXPECT_LT(a.diveDelay, 30 + 20);
    }
    EXPECT_EQ(got, expected);
    // Records already carried stay while they live; a new level adds to the
    // free ones.
    ExtraAliens.aliens[5].active = 0;
    CarryOverAliens();
    // The second carry-over starts again from the first live alien of the level, so the freed
    // place gets another copy of the alien with target 0, stored as -20.
    EXPECT_EQ(ExtraAliens.aliens[5].targetX + 20, 0.0f);
    ClearExtraAliens();
    // The OR is 0 only if both fields are 0.
    for (const Alien& a : ExtraAliens.aliens) EXPECT_EQ(a.active | a.type, 0);
}

TEST_F(LevelListTest, FreeLayerPathsFreesTheListsAndClearsOnRequest) {
    WriteList("scene1\\eagle", {"[DATA]", "L1=data\\levels\\l1.lvl"});
    ASSERT_TRUE(LoadLevel(1));
    int count = 0;
    ASSERT_NE(CurrentLevel.GetLayerPoints(0, &count), nullptr);
    // With false only the point lists go; the aliens stay live.
    FreeLayerPaths(false);
    EXPECT_EQ(CurrentLevel.GetLayerPoints(0, &count), nullptr);
    EXPECT_EQ(CurrentLevel.layers[0].aliens[0].active, 1);
    // Two marks that show how far clearing reaches: reserved0 is wiped together with the aliens,
    // while startPosition keeps its 5.
    CurrentLevel.layers[0].reserved0 = 9;
    CurrentLevel.layers[0].startPosition = 5;
    FreeLayerPaths(true);
    EXPECT_EQ(CurrentLevel.layers[0].reserved0, 0u);
    EXPECT_EQ(CurrentLevel.layers[0].aliens[0].active, 0);
    EXPECT_EQ(CurrentLevel.layers[0].aliens[0].type, 0);
    EXPECT_EQ(CurrentLevel.layers[0].startPosition, 5);
}

}  // namespace
