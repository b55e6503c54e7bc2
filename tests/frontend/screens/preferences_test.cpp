// "preferences.raw": loading a file of any length with its clamps, the
// 84-byte image written at its offsets, and saves that cannot complete.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/Preferences.h"
#include "game/SharedState.h"
#include "tests/support/files.h"
#include "engine/system/Paths.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/game/game_fixture.h"

namespace {

// Tests compare whole files on disk with the image of a block, and look in the folder for anything
// a save left behind.
class PreferencesTest : public GameTest {
protected:
    // Uses the program's own EncodePreferences, so a wrong offset there would go unnoticed in a
    // comparison with this image. The tests that read raw bytes through Int16At and Int32At pin
    // the layout independently.
    std::string Image(const PreferencesBlock& block) const {
        uint8_t image[kPreferencesSize];
        EncodePreferences(block, image);
        return std::string(reinterpret_cast<const char*>(image), kPreferencesSize);
    }
    // What the saves left beside "preferences.raw" in the folder.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DiskPath(""))) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 tests for a prefix. The final dot keeps "preferences.raw"
            // itself out of the list, while "preferences.raw.tmp" is in it.
            if (name.rfind("preferences.raw.", 0) == 0) names.push_back(name);
        }
        return names;
    }
    std::string Bytes(const std::string& relative) const {
        qortest::Bytes bytes = qortest::ReadBytes(DiskPath(relative));
        return std::string(bytes.begin(), bytes.end());
    }
    std::string FileBytes() const { return Bytes("preferences.raw"); }
};

// Limits every file the process writes to `bytes` (SIGXFSZ ignored, so a
// write beyond fails as on a full disk) until the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal is ignored before the limit drops, since the default action of SIGXFSZ ends
        // the process and would take the test run with it.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        small.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // The limit is lifted before the old handler returns, so no write can meet the small limit
    // with the signal active. Keep the object in a narrow scope: files the test itself writes
    // while it lives are limited too.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Tests assert this first; without the limit a save would simply succeed and the failure case
    // would not be exercised.
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

// Low byte first: 34 12 gives 0x1234. The casts to uint8_t stop a char of 0x80 or more from being
// sign-extended over the other byte.
int16_t Int16At(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Low byte first, gathered in an unsigned value so that a set top bit is not shifted into a sign.
// 29 11 03 00 gives 0x00031129, which is 201001.
int32_t Int32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

TEST_F(PreferencesTest, DefaultsAreTheDocumentedImage) {
    // 02 00 64 00 50 00 01 00, then 1000 / 1100 / 1200 six times, then 01 00 00 00.
    const std::string image = Image(PreferencesBlock{});
    ASSERT_EQ(image.size(), 84u);
    // The length is passed because the literal contains zero bytes; without it the string would
    // end after the first 02.
    EXPECT_EQ(image.substr(0, 8), std::string("\x02\x00\x64\x00\x50\x00\x01\x00", 8));
    // The remainder by 3 is the difficulty, which varies fastest. Cell 17 starts at 8 + 4 * 17 =
    // 76 and ends at 80, where the scene set follows.
    for (int cell = 0; cell < 18; ++cell) EXPECT_EQ(Int32At(image, 8 + 4 * cell), 1000 + 100 * (cell % 3));
    EXPECT_EQ(image.substr(80), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(PreferencesTest, LoadsFilesOfEveryLength) {
    // This block and the next push each clamped field past both of its ends: difficulty 0 becomes
    // 1 and 7 becomes 3, volumes -5 and -1 become 0, 150 and 101 become 100, way 9 becomes 3 and
    // -3 becomes 1.
    PreferencesBlock clampRow;
    clampRow.Difficulty = 0;
    clampRow.MusicVolume = 150;
    clampRow.EffectsVolume = -5;
    clampRow.ChosenWay = 9;
    PreferencesBlock high;
    high.Difficulty = 7;
    high.MusicVolume = -1;
    high.EffectsVolume = 101;
    high.ChosenWay = -3;
    // The scene set is not clamped on loading: 0 here and 7 below come back unchanged, so code
    // that uses the field must cope with such values.
    PreferencesBlock sceneZero;
    sceneZero.SceneSet = 0;
    sceneZero.Reserved[0] = 0xAB;
    sceneZero.Reserved[1] = 0xCD;
    PreferencesBlock sceneSeven;
    sceneSeven.SceneSet = 7;
    sceneSeven.BestScores[1][2][2] = 4321;

    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        int16_t difficulty, music, effects, way, sceneSet;
        int32_t firstCell, lastCell;
        uint8_t reserved0;
    };
    // After the name and the presence flag come the file's bytes, then the values expected after
    // loading. A missing file and an empty one both give the defaults, and bytes beyond the 84th
    // are ignored.
    const Case cases[] = {
        {"missing", false, "", 2, 100, 80, 1, 1, 1000, 1200, 0},
        {"empty", true, "", 2, 100, 80, 1, 1, 1000, 1200, 0},
        {"clamped low", true, Image(clampRow), 1, 100, 0, 3, 1, 1000, 1200, 0},
        {"clamped high", true, Image(high), 3, 0, 100, 1, 1, 1000, 1200, 0},
        // The first four fields, then the low half of the first best score;
        // its high half keeps the default's 0x0000.
        {"10 bytes", true, std::string("\x03\x00\x32\x00\x28\x00\x02\x00\x34\x12", 10), 3, 50, 40, 2, 1, 0x1234,
         1200, 0},
        {"scene set 0, reserved kept", true, Image(sceneZero), 2, 100, 80, 1, 0, 1000, 1200, 0xAB},
        {"scene set 7", true, Image(sceneSeven), 2, 100, 80, 1, 7, 1000, 4321, 0},
        {"longer than 84", true, Image(sceneSeven) + std::string("\x05\x00\x05\x00", 4), 2, 100, 80, 1, 7, 1000,
         4321, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences = PreferencesBlock{};
        // The file of the previous case has to go, or "missing" and later cases could read it.
        std::filesystem::remove(DiskPath("preferences.raw"));
        if (c.present) {
            ASSERT_TRUE(WriteFile("preferences.raw", c.bytes));
        }
        LoadPreferences();
        EXPECT_EQ(Preferences.Difficulty, c.difficulty);
        EXPECT_EQ(Preferences.MusicVolume, c.music);
        EXPECT_EQ(Preferences.EffectsVolume, c.effects);
        EXPECT_EQ(Preferences.ChosenWay, c.way);
        EXPECT_EQ(Preferences.SceneSet, c.sceneSet);
        EXPECT_EQ(Preferences.BestScores[0][0][0], c.firstCell);
        EXPECT_EQ(Preferences.BestScores[1][2][2], c.lastCell);
        EXPECT_EQ(Preferences.Reserved[0], c.reserved0);
    }
}

TEST_F(PreferencesTest, SavesTheWholeBlockAtItsOffsets) {
    // Each cell gets its own value, built from its three indices, so two swapped dimensions or a
    // shifted cell cannot pass.
    for (int s = 0; s < 2; ++s)
        for (int w = 0; w < 3; ++w)
            for (int d = 0; d < 3; ++d) Preferences.BestScores[s][w][d] = 100000 * (s + 1) + 1000 * (w + 1) + d + 1;
    Preferences.Difficulty = 3;
    Preferences.MusicVolume = 42;
    Preferences.EffectsVolume = 7;
    Preferences.ChosenWay = 2;
    Preferences.SceneSet = 2;
    Preferences.Reserved[0] = 0x5A;
    Preferences.Reserved[1] = 0xA5;
    SavePreferences();

    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(Int16At(bytes, 0), 3);
    EXPECT_EQ(Int16At(bytes, 2), 42);
    EXPECT_EQ(Int16At(bytes, 4), 7);
    EXPECT_EQ(Int16At(bytes, 6), 2);
    // The cell of scene set s, way w and difficulty d, difficulty fastest.
    for (int s = 1; s <= 2; ++s)
        for (int w = 1; w <= 3; ++w)
            for (int d = 1; d <= 3; ++d)
                EXPECT_EQ(Int32At(bytes, 8 + 4 * ((s - 1) * 9 + (w - 1) * 3 + (d - 1))), 100000 * s + 1000 * w + d);
    // A worked offset: scene set 2 skips nine cells, so 8 + 4 * 9 = 44.
    EXPECT_EQ(Int32At(bytes, 44), 201001);  // s2 w1 d1
    EXPECT_EQ(Int16At(bytes, 80), 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[82]), 0x5A);
    EXPECT_EQ(static_cast<uint8_t>(bytes[83]), 0xA5);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});

    // And back: the saved file loads as the block that was saved.
    const PreferencesBlock saved = Preferences;
    // Back to the defaults first, otherwise a load that did nothing would still match.
    Preferences = PreferencesBlock{};
    LoadPreferences();
    EXPECT_EQ(std::memcmp(&saved, &Preferences, sizeof saved), 0);
}

TEST_F(PreferencesTest, ASaveThatFailsHalfwayLeavesTheOldFileWhole) {
    PreferencesBlock old;
    // This is cell 5, at offset 8 + 4 * 5 = 28. It lies within the 40 bytes the disk takes, so a
    // partial write into the old file would show.
    old.BestScores[0][1][2] = 987654;
    const std::string oldImage = Image(old);
    ASSERT_TRUE(WriteFile("preferences.raw", oldImage));

    // A disk that takes 40 bytes and no more: the temporary file opens, its
    // write stops halfway.
    {
        // Set after the old file is written, since its 84 bytes would not fit under the limit
        // either.
        FileSizeLimit limit(40);
        ASSERT_TRUE(limit.ok());
        Preferences.BestScores[0][1][2] = 1;
        SavePreferences();
    }
    EXPECT_EQ(FileBytes(), oldImage);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(PreferencesTest, AFolderAtTheOldTemporaryNameIsLeftAlone) {
    ASSERT_TRUE(WriteFile("preferences.raw", Image(PreferencesBlock{})));
    std::filesystem::create_directory(DiskPath("preferences.raw.tmp"));
    Preferences.SceneSet = 2;
    SavePreferences();
    EXPECT_EQ(FileBytes(), Image(Preferences));
    EXPECT_TRUE(std::filesystem::is_directory(DiskPath("preferences.raw.tmp")));
    // The folder is the only leftover: the save went through without using that name and removed
    // whatever it made itself.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"preferences.raw.tmp"});
}

TEST_F(PreferencesTest, WithoutATemporaryFileTheFileIsWrittenInPlace) {
    // An old file of any length, or none: afterwards exactly the image.
    const std::string defaults = Image(PreferencesBlock{});
    // The lengths are 84, 10 and 100, so the file must stay, grow or shrink to 84 bytes. "none" is
    // a marker for no file at all, not file content.
    for (const std::string& old : {defaults, defaults.substr(0, 10), defaults + std::string(16, 'x'),
                                   std::string("none")}) {
        SCOPED_TRACE(old.size());
        virt::Reset();
        std::filesystem::remove(DiskPath("preferences.raw"));
        if (old != "none") {
            ASSERT_TRUE(WriteFile("preferences.raw", old));
        }
        // Makes exclusive creation fail, which is how a save gets its temporary file, and so
        // forces the write in place.
        virt::FailCall("PlatformFopen.Exclusive", -1);
        Preferences.SceneSet = 2;
        SavePreferences();
        // Without an old file the in-place way stores nothing, and the bytes read back are empty.
        EXPECT_EQ(FileBytes(), old == "none" ? std::string() : Image(Preferences));
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

TEST_F(PreferencesTest, AFullDiskDuringTheInPlaceWriteKeepsTheOldFile) {
    PreferencesBlock old;
    // Cell 15, at offset 8 + 4 * 15 = 68, lies beyond both limits below, so the old score must
    // survive in both rounds.
    old.BestScores[1][2][0] = 424242;
    const std::string oldImage = Image(old);
    // A folder at the old temporary name and no new file to be made: the
    // save writes in place.
    std::filesystem::create_directory(DiskPath("preferences.raw.tmp"));
    for (rlim_t room : {rlim_t{0}, rlim_t{40}}) {
        SCOPED_TRACE(room);
        virt::Reset();
        ASSERT_TRUE(WriteFile("preferences.raw", oldImage));
        virt::FailCall("PlatformFopen.Exclusive", -1);
        Preferences = PreferencesBlock{};
        {
            FileSizeLimit limit(room);
            ASSERT_TRUE(limit.ok());
            SavePreferences();
        }
        // Never emptied: its 84 bytes, the old ones past what was written.
        const std::string bytes = FileBytes();
        ASSERT_EQ(bytes.size(), 84u);
        // With room for 0 bytes the whole old image must remain; with 40, the last 44 bytes. What
        // the first 40 hold is left open.
        EXPECT_EQ(bytes.substr(room), oldImage.substr(room));
    }
}

TEST_F(PreferencesTest, ALinkAtAnyNameTheSaveMayUseIsNeverFollowed) {
    const std::string precious = "not the preferences";
    // With a temporary file, a link at the file's name is replaced by a real file and its target
    // stays untouched. Written in place, the save gives up and the link remains. A dangling link
    // must not lead to its target being created.
    struct Case {
        const char* name;
        const char* link;   // the name planted
        bool target;        // the link points at an existing file
        bool inPlace;       // no temporary file can be made
        bool saved;         // "preferences.raw" holds the image afterwards
    } cases[] = {
        {"at the file", "preferences.raw", true, false, true},
        {"at the old temporary name", "preferences.raw.tmp", true, false, true},
        {"dangling, at the old temporary name", "preferences.raw.tmp", false, false, true},
        {"at the file, written in place", "preferences.raw", true, true, false},
        {"dangling, at the file, written in place", "preferences.raw", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        virt::Reset();
        std::filesystem::remove(DiskPath("preferences.raw"));
        // remove() deletes a link itself, not what it points at. A link left from the case before
        // would make create_symlink throw, because the name is taken.
        std::filesystem::remove(DiskPath("preferences.raw.tmp"));
        std::filesystem::remove(DiskPath("target"));
        if (c.target) {
            ASSERT_TRUE(WriteFile("target", precious));
        }
        std::filesystem::create_symlink(DiskPath("target"), DiskPath(c.link));
        if (c.inPlace) virt::FailCall("PlatformFopen.Exclusive", -1);
        Preferences.SceneSet = 2;
        SavePreferences();
        if (c.target) {
            EXPECT_EQ(Bytes("target"), precious);
        } else {
            EXPECT_FALSE(std::filesystem::exists(DiskPath("target")));
        }
        if (c.saved) {
            EXPECT_FALSE(std::filesystem::is_symlink(DiskPath("preferences.raw")));
            EXPECT_EQ(FileBytes(), Image(Preferences));
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(DiskPath(c.link)));
        }
    }
}

TEST_F(PreferencesTest, InALongFolderTheTemporaryNameIsNeverTheFilesOwn) {
    // A folder of 241 characters (243 with its drive): "preferences.raw"
    // fills 259, so a bound of 259 would cut the old temporary name to the
    // file's own.
    const std::string root = std::filesystem::path(DiskPath("x")).parent_path().string();
    // The extra 1 is the slash: a root of 30 characters gets a name of 210. The root must be
    // shorter than 240, or the unsigned subtraction leaves no usable length.
    const std::string name(241 - root.size() - 1, 'f');
    const std::string folder = root + "/" + name;
    ASSERT_EQ(folder.size(), 241u);
    std::filesystem::create_directories(folder);
    // From here the program saves in the long folder, while the fixture's paths still start at the
    // old root. That is why the file is reached through name below and not through FileBytes().
    SetProgramFolderForTesting(qortest::WindowsForm(folder).c_str());
    PreferencesBlock old;
    // The first cell, at offset 8, would be among the first bytes overwritten if the failed save
    // wrote to the file itself.
    old.BestScores[0][0][0] = 777;
    const std::string oldImage = Image(old);
    ASSERT_TRUE(WriteFile(name + "/preferences.raw", oldImage));
    auto bytes = [&] { return Bytes(name + "/preferences.raw"); };
    // A failed save keeps the old file.
    {
        FileSizeLimit limit(40);
        ASSERT_TRUE(limit.ok());
        SavePreferences();
    }
    EXPECT_EQ(bytes(), oldImage);
    // A good one replaces it, and leaves nothing beside it.
    Preferences.SceneSet = 2;
    SavePreferences();
    EXPECT_EQ(bytes(), Image(Preferences));
    size_t entries = 0;
    // Counts every entry instead of using the prefix test of Leftovers(), so a temporary file with
    // a shortened name would be found too. The one expected is the file itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.exists();
    EXPECT_EQ(entries, 1u);
}

}  // namespace
