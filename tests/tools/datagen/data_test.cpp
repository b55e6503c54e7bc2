// The lint of the generated level data, ini files and sounds, read as the
// game reads them: the level lists through the game's own LoadLevel on the
// real engine (virtual host), the level images field by field, the sprite
// list, the kamikaze paths and every sound.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/datagen/lint_support.h"
#include "engine/sound/QorSound.h"
#include "engine/system/Paths.h"
#include "engine/text/FontGlyphs.h"
#include "game/LevelStart.h"
#include "game/SharedState.h"
#include "game/level/Alien.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "game/sound/SoundBank.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/game/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// ------------------------------------------------------------ ini files

struct IniEntry {
    std::string key, value;
    // The header line in force, brackets included, such as "[SPRITES]"; empty for a key that comes
    // before any header.
    std::string section;
};

// Splits an ini text by the reader's rules, recording every breach.
std::vector<IniEntry> ParseIni(const std::string& text, std::vector<std::string>& faults) {
    std::vector<IniEntry> out;
    // The tail is tested apart from the loop, because the loop takes the end of the text as a line
    // end and would let an unfinished last line pass.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) faults.push_back("no final CR LF");
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        // With no CR LF left, end is the size of the text and pos lands beyond it, which stops the
        // loop.
        pos = end + 2;
        // Lines are cut at the CR LF pair alone, so a single CR or LF stays inside the line and
        // shows up here.
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
            faults.push_back("a bare line end in: " + line);
        if (line.empty()) {
            faults.push_back("an empty line");
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') faults.push_back("bad header: " + line);
            section = line;
            continue;
        }
        const size_t eq = line.find('=');
        // A line with no '=' or with nothing before it is dropped after its fault is recorded, so
        // the key comparison further down never meets an empty key, which would count as the end
        // of every other key.
        if (eq == std::string::npos || eq == 0) {
            faults.push_back("no key: " + line);
            continue;
        }
        // The split is at the first '='. A second one stays in the value, where the character
        // check reports it. An entry with faults is still returned, so callers must look at the
        // faults as well.
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        for (char c : key)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) faults.push_back("key not upper case: " + key);
        for (char c : value)
            if (c == '=' || c == ' ' || (c >= 'A' && c <= 'Z')) faults.push_back("value breaks the rules: " + line);
        if (value.empty()) faults.push_back("empty value: " + line);
        out.push_back({key, value, section});
    }
    // No duplicates, and no key found inside another ("L1" in "XL1=").
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = 0; j < out.size(); ++j) {
            // A key is followed by '=', which pins its right end, so only a match at the tail
            // counts: "L1=" occurs in "XL1=" but not in "L10=". Sections are ignored, so the same
            // key under two headers is a duplicate too. Each duplicate pair is reported twice,
            // once from either side.
            if (i == j) continue;
            const std::string& a = out[i].key;
            const std::string& b = out[j].key;
            if (a == b) faults.push_back("duplicate key " + a);
            else if (b.size() > a.size() && b.compare(b.size() - a.size(), a.size(), a) == 0)
                faults.push_back("key " + a + " ends key " + b);
        }
    return out;
}

// The numbers of a series ("L" finds L1, L2, ...; only digits follow).
std::vector<int> Series(const std::vector<IniEntry>& entries, const std::string& prefix) {
    // With prefix "L" the key "L12" gives 12, while "LIFE2" fails the digit test and a bare "L"
    // fails the length test. The numbers keep the order of the file, and repeats are kept as well.
    std::vector<int> numbers;
    for (const IniEntry& e : entries)
        if (e.key.compare(0, prefix.size(), prefix) == 0 && e.key.size() > prefix.size() &&
            e.key.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            numbers.push_back(atoi(e.key.c_str() + prefix.size()));
    return numbers;
}

// Three facts together rule out a gap: the count of distinct numbers, the smallest and the
// largest. For 1 to 3, the set 1, 2, 4 has the right count but the wrong largest number. Repeats
// vanish in the set, so finding them is left to ParseIni.
void ExpectNoGaps(const std::vector<IniEntry>& entries, const std::string& prefix, int first, int last) {
    std::vector<int> n = Series(entries, prefix);
    std::set<int> seen(n.begin(), n.end());
    EXPECT_EQ(int(seen.size()), last - first + 1) << prefix;
    if (!seen.empty()) {
        EXPECT_EQ(*seen.begin(), first) << prefix;
        EXPECT_EQ(*seen.rbegin(), last) << prefix;
    }
}

// The section is lost here and the last of several equal keys wins, which is why the duplicate
// check of ParseIni runs on the entries and not on this map.
std::map<std::string, std::string> AsMap(const std::vector<IniEntry>& entries) {
    std::map<std::string, std::string> m;
    for (const IniEntry& e : entries) m[e.key] = e.value;
    return m;
}

// Only the separators change. The case of the letters stays as written, so on a case-sensitive
// file system a name in the wrong case does not open.
std::string ToLinux(const std::string& relative) {
    std::string p = relative;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

const char* const kWays[3] = {"eagle", "tiger", "dragon"};

// The level files a list names, in order.
std::vector<std::string> ListedLevels(const std::string& programFolder, const std::string& listPath) {
    // These faults are collected and dropped; the LevelListsFollowTheReaderRules test is the one
    // that reports them for the generated lists.
    std::vector<std::string> faults;
    const auto entries = ParseIni(qortest::ReadText(listPath), faults);
    const auto m = AsMap(entries);
    std::vector<std::string> out;
    // Counts up from L1 and stops at the first missing number: a list with L1, L2 and L4 yields
    // two levels. A list with no L1 yields none, and that is no error here.
    for (int n = 1; m.count("L" + std::to_string(n)); ++n)
        out.push_back(programFolder + "/" + ToLinux(m.at("L" + std::to_string(n))));
    return out;
}

TEST(DataIni, LevelListsFollowTheReaderRules) {
    REQUIRE_GENERATED_DATA();
    // The lists name their files relative to the program folder, which is the parent of the data
    // folder.
    const std::string program = lint::DataFolder() + "/..";
    for (int scene = 1; scene <= 2; ++scene)
        for (const char* way : kWays) {
            const std::string path =
                lint::DataFolder() + "/levels/scene" + std::to_string(scene) + "/" + way + "/levels.ini";
            SCOPED_TRACE(path);
            const std::string text = qortest::ReadText(path);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.compare(0, 8, "[DATA]\r\n"), 0);
            EXPECT_EQ(text.find("[DATA]", 1), std::string::npos) << "one [DATA] header";
            std::vector<std::string> faults;
            const auto entries = ParseIni(text, faults);
            EXPECT_TRUE(faults.empty()) << faults.front();
            const auto m = AsMap(entries);
            // The length of the L series sets the length the other series must have, so that each
            // level finds its D, K, B and S. A key missing in spite of that makes at() throw
            // below, which googletest reports as a failure.
            const int levels = int(Series(entries, "L").size());
            EXPECT_GE(levels, 10);
            for (const char* series : {"L", "D", "K", "B", "S"}) ExpectNoGaps(entries, series, 1, levels);
            for (int n = 1; n <= levels; ++n) {
                const std::string i = std::to_string(n);
                const int d = atoi(m.at("D" + i).c_str()), k = atoi(m.at("K" + i).c_str());
                const int b = atoi(m.at("B" + i).c_str()), s = atoi(m.at("S" + i).c_str());
                // D in 160..2000 keeps every divisor of the fire odds above
                // zero, also on Hard (D - 150).
                EXPECT_TRUE(d >= 160 && d <= 2000) << "D" << i << "=" << d;
                EXPECT_TRUE(k >= 1 && k <= 100) << "K" << i;
                EXPECT_TRUE(b >= 0 && b <= 3) << "B" << i;
                EXPECT_TRUE(s >= 0 && s <= 2) << "S" << i;
                EXPECT_EQ(lint::Read(program + "/" + ToLinux(m.at("L" + i))).size(), size_t(kLevelFileSize))
                    << m.at("L" + i);
                // A track is optional for a level; only M1 is demanded, after the loop.
                if (m.count("M" + i)) {
                    const std::string music = m.at("M" + i);
                    EXPECT_NE(music.find(".ogg"), std::string::npos);
                    EXPECT_TRUE(qortest::FileExists(program + "/" + ToLinux(music))) << music;
                }
            }
            EXPECT_TRUE(m.count("M1")) << "the first level starts a track";
        }
}

TEST(DataIni, SpriteListNamesEveryFrameAndLife) {
    REQUIRE_GENERATED_DATA();
    const std::string text = qortest::ReadText(lint::InData("sprites\\sprites.ini"));
    std::vector<std::string> faults;
    const auto entries = ParseIni(text, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(text.compare(0, 13, "[ALIENSGFX]\r\n"), 0);
    EXPECT_NE(text.find("\r\n[SPRITES]\r\n"), std::string::npos);
    ExpectNoGaps(entries, "A", 1, 39);
    // Both series start at type 2. Records of type 1 have no picture to compare either, as
    // CheckLevelImage leaves them before it looks one up.
    ExpectNoGaps(entries, "SP", 2, 25);
    ExpectNoGaps(entries, "LIFE", 2, 25);
    const auto m = AsMap(entries);
    for (int n = 1; n <= 39; ++n) {
        const std::string file = m.at("A" + std::to_string(n));
        EXPECT_TRUE(qortest::FileExists(lint::InData("sprites\\" + file))) << file;
    }
    // The bosses' lives reach every phase: 8 above 600, 9 from 800, 22 from
    // 1700, 25 from 2500; the small aliens die to a few shots.
    auto life = [&](int t) { return atoi(m.at("LIFE" + std::to_string(t)).c_str()); };
    EXPECT_GT(life(8), 600);
    EXPECT_GE(life(9), 800);
    EXPECT_GE(life(22), 1700);
    EXPECT_GE(life(25), 2500);
    for (int t = 2; t <= 25; ++t)
        if (t != 8 && t != 9 && t != 22 && t != 25) {
            // The four types left out here are those IsBoss names; a change to one list needs the
            // same change in the other.
            EXPECT_TRUE(life(t) >= 1 && life(t) <= 50) << t;
        }
}

// ------------------------------------------------------------ level images

bool AllZero(const void* p, size_t n) {
    // A length of 0 gives true without reading a byte. CheckLevelImage counts on that when a layer
    // uses all its segments and the address passed is one past the end of the array.
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

// The first frame of each type, whose picture size a record carries.
const int kFirstFrame[26] = {0, 0, 10, 11, 12, 13, 7, 3, 15, 16, 14, 1, 17, 20, 18, 19, 22, 27, 25, 26, 29, 32, 33, 37, 38, 39};

bool IsBoss(int type) { return type == 8 || type == 9 || type == 22 || type == 25; }

// Checks one level image against the rules of the data set; returns the
// alien types it holds.
std::set<int> CheckLevelImage(const std::string& path) {
    // The failures inside are EXPECTs, so one bad field does not hide the next, and the trace puts
    // the path of the level in front of each message. Only a wrong file size ends the checks
    // early, with an empty set of types.
    SCOPED_TRACE(path);
    std::set<int> types;
    const std::vector<uint8_t> bytes = lint::Read(path);
    EXPECT_EQ(bytes.size(), size_t(kLevelFileSize));
    // The copy below takes sizeof(LevelImage) bytes from the buffer, so a file of another size has
    // to leave before it.
    if (bytes.size() != size_t(kLevelFileSize)) return types;
    std::unique_ptr<LevelImage> level(new LevelImage);
    // The file is the memory image of the struct, so this copy is the whole load. Any change to
    // the layout of LevelImage or of the structs inside it changes the file format.
    memcpy(level.get(), bytes.data(), sizeof(LevelImage));
    // The late boss levels run their bonus waves over minutes of scroll.
    EXPECT_TRUE(level->levelHeight >= 100 && level->levelHeight <= 8000) << level->levelHeight;
    EXPECT_TRUE(level->layerCount >= 1 && level->layerCount <= kMaxLayers) << level->layerCount;
    // strnlen stops at the end of the field, so a name without a closing zero fails the length
    // check instead of being read past its buffer.
    const size_t nameLength = strnlen(level->levelName, sizeof level->levelName);
    EXPECT_LT(nameLength, 61u);
    for (size_t i = 0; i < nameLength; ++i) {
        bool found = false;
        // The glyph table ends at an entry whose character is 0. The cast keeps characters above
        // 127 from turning negative where char is signed.
        for (const QorGlyph* g = TextFontGlyphs; g->character; ++g) found = found || g->character == uint8_t(level->levelName[i]);
        EXPECT_TRUE(found) << "no glyph for '" << level->levelName[i] << "' in " << level->levelName;
    }
    // Stale bytes behind the name would make two otherwise equal files differ, so the rest of the
    // field must be zero.
    EXPECT_TRUE(AllZero(level->levelName + nameLength, sizeof level->levelName - nameLength));
    EXPECT_TRUE(AllZero(level->reservedText, sizeof level->reservedText));
    int capturers = 0, bossLayers = 0;
    // Runs over all kMaxLayers places and not just layerCount, so that the unused ones can be
    // checked for zeros.
    for (int l = 0; l < kMaxLayers; ++l) {
        const LevelLayer& layer = level->layers[l];
        if (l >= level->layerCount) {
            EXPECT_TRUE(AllZero(&layer, sizeof layer)) << "unused layer " << l;
            continue;
        }
        SCOPED_TRACE("layer " + std::to_string(l));
        EXPECT_GE(layer.startPosition, -1);
        EXPECT_TRUE(layer.praiseFlag == 0 || layer.praiseFlag == -1);
        EXPECT_TRUE(layer.segmentCount >= 1 && layer.segmentCount <= uint32_t(kMaxSegments));
        // A stored handle would mean nothing in another run, so the file must hold none. The
        // points are built from the segments, as is done below into local variables.
        EXPECT_EQ(layer.pointList, 0u);
        EXPECT_EQ(layer.pointCount, 0);
        // The clamp matters when segmentCount has just failed its range check, since the test goes
        // on: without it the address would leave the array and the unsigned subtraction would wrap
        // to a huge length.
        EXPECT_TRUE(AllZero(&layer.segments[std::min<uint32_t>(layer.segmentCount, kMaxSegments)],
                            sizeof(BezierSegment) * (kMaxSegments - std::min<uint32_t>(layer.segmentCount, kMaxSegments))));
        uint32_t handle = 0;
        int32_t points = 0;
        BuildPoints(layer.segments, layer.segmentCount, &handle, &points);
        const PathPoint* list = PointsOf(handle);
        EXPECT_GE(points, 4);
        // The last point is copied before FreePoints lets the list go. A path with no points falls
        // back to 0, 0, so the later check of the end does not read through a null pointer.
        const PathPoint end = (list && points > 0) ? list[points - 1] : PathPoint{0, 0, 0};
        FreePoints(&handle, &points);
        bool boss = false, others = false;
        for (int a = 0; a < kAliensPerLayer; ++a) {
            const Alien& al = layer.aliens[a];
            // Type 0 marks an empty place. Places may be empty anywhere in the layer, so the loop
            // goes on instead of stopping at the first one.
            if (al.type == 0) {
                EXPECT_TRUE(AllZero(&al, sizeof al)) << "empty record " << a;
                continue;
            }
            SCOPED_TRACE("alien " + std::to_string(a) + " type " + std::to_string(al.type));
            EXPECT_TRUE(al.type >= 1 && al.type <= 25);
            EXPECT_EQ(al.active, 1);
            EXPECT_GT(al.width, 0);
            EXPECT_GT(al.height, 0);
            EXPECT_LT(al.width, 780);
            EXPECT_EQ(al.beaming, 0);
            EXPECT_EQ(al.captureCounter, 0);
            EXPECT_EQ(al.holdsShip, 0);
            EXPECT_EQ(al.caughtShip, 0);
            EXPECT_EQ(al.kamikazePath, 0u);
            EXPECT_EQ(al.speedX, 0);
            EXPECT_EQ(al.speedY, 0);
            EXPECT_EQ(al.spinSpeed, 0);
            // A record of type 1 has to pass the field checks above but goes no further: it has no
            // entry among the returned types, no picture, and no say in whether a boss flies
            // alone.
            if (al.type < 2) continue;
            types.insert(al.type);
            char frame[32];
            // The number is padded to two digits: type 11 has first frame 1 and reads a01.tga,
            // type 2 has first frame 10 and reads a10.tga.
            snprintf(frame, sizeof frame, "sprites\\a%02d.tga", kFirstFrame[al.type]);
            auto picture = lint::Decode(lint::InData(frame));
            // The record must repeat the size of the picture exactly. Whole numbers of this size
            // are exact as floats, so plain equality works.
            EXPECT_EQ(al.width, float(picture->width));
            EXPECT_EQ(al.height, float(picture->height));
            if (al.type == 16 || al.type == 18 || al.type == 19) {
                EXPECT_GT(al.insetLeft + al.insetRight + al.insetTop + al.insetBottom, 0) << "file insets";
            }
            // The formation settles on the screen, no top-left below y 300.
            if (al.type != 22) {
                // The target is the centre of the picture, so half the size leads to its corner. A
                // 64 x 64 alien with target 400, 332 has its left edge at 368 and its top at 300,
                // the lowest that passes.
                const float left = al.targetX - al.width / 2, top = al.targetY - al.height / 2;
                EXPECT_TRUE(left >= 0 && left + al.width <= 800 && top >= 0 && top <= 300) << left << "," << top;
            }
            if (al.type == 2) {
                ++capturers;
                // It must settle or hover above the beam line (y 370).
                EXPECT_LT(al.targetY - al.height / 2, 370);
                // The end of the path and the target are separate values, so each must keep the
                // top of the picture above the line.
                EXPECT_LT(end.y - al.height / 2, 370);
            }
            if (IsBoss(al.type)) boss = true;
            else others = true;
        }
        if (boss) {
            // Counted once for a layer, whereas capturers are counted for each record. Both totals
            // may be 0, as the limits after the loop are upper ones.
            ++bossLayers;
            EXPECT_FALSE(others) << "a boss flies alone in its layer";
        }
    }
    EXPECT_LE(capturers, 1) << "one capturer a level";
    EXPECT_LE(bossLayers, 1) << "one boss a level";
    return types;
}

TEST(DataLevels, EveryLevelImageKeepsItsFieldsInRange) {
    REQUIRE_GENERATED_DATA();
    int files = 0;
    for (const std::string& name : lint::FilesUnder(lint::DataFolder() + "/levels")) {
        // The folder is searched for level files instead of following the lists, so a level that
        // no list names is checked too.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lvl") != 0) continue;
        CheckLevelImage(lint::DataFolder() + "/levels/" + name);
        ++files;
    }
    // Without a lower limit, a folder with no levels would pass because nothing was checked.
    EXPECT_GE(files, 20);
}

TEST(DataLevels, EveryWayOfEachCampaignCoversEveryMechanism) {
    REQUIRE_GENERATED_DATA();
    const std::string program = lint::DataFolder() + "/..";
    std::set<std::vector<std::string>> campaigns;
    for (int scene = 1; scene <= 2; ++scene)
        for (const char* way : kWays) {
            const std::string list = lint::DataFolder() + "/levels/scene" + std::to_string(scene) + "/" + way +
                                     "/levels.ini";
            SCOPED_TRACE(list);
            std::vector<std::string> faults;
            // The values are read from the map by number, while ListedLevels gives the paths in
            // the same order from 1, so n must advance once for each level to keep the two in
            // step.
            const auto m = AsMap(ParseIni(qortest::ReadText(list), faults));
            std::set<int> types;
            bool creatureUnderWater = false, creatureOverScene = false;
            int n = 1;
            for (const std::string& level : ListedLevels(program, list)) {
                const std::set<int> t = CheckLevelImage(level);
                types.insert(t.begin(), t.end());
                const std::string i = std::to_string(n++);
                const int b = atoi(m.at("B" + i).c_str()), s = atoi(m.at("S" + i).c_str());
                // Sea serpents start as the water wraps (it moves at S 1..2);
                // fire-snakes come from a type 10 over any other ground.
                creatureUnderWater = creatureUnderWater || (b == 1 && s >= 1);
                // Each flag stays set once any level of the list has met its condition. The type
                // is looked up in the set of this level, not in the one gathered over the list,
                // because ground and alien must meet in the same level.
                creatureOverScene = creatureOverScene || (b != 1 && t.count(10));
            }
            EXPECT_TRUE(creatureUnderWater);
            EXPECT_TRUE(creatureOverScene);
            // Every alien type, so every boss, the capturer, the egg layers
            // and the red alert; the alert alien 19 comes from an 18.
            for (int t = 2; t <= 25; ++t) {
                if (t == 19) continue;
                EXPECT_TRUE(types.count(t)) << "type " << t << " missing";
            }
            std::set<int> backgrounds;
            for (int k = 1; m.count("B" + std::to_string(k)); ++k)
                backgrounds.insert(atoi(m.at("B" + std::to_string(k)).c_str()));
            EXPECT_EQ(backgrounds.size(), 4u) << "all four backgrounds";
        }
    // The second campaign has levels of its own.
    const auto one = ListedLevels(program, lint::DataFolder() + "/levels/scene1/eagle/levels.ini");
    const auto two = ListedLevels(program, lint::DataFolder() + "/levels/scene2/eagle/levels.ini");
    ASSERT_FALSE(two.empty());
    // Contents are compared and not names, because a copied level under a new name would still be
    // the same level.
    EXPECT_NE(lint::Read(one[0]), lint::Read(two[0]));
    EXPECT_NE(two[0].find("scene2"), std::string::npos);
}

// ------------------------------------------------------------ aliens on their grounds

// A background kind as the game draws it (the tiles with their second
// layer), sampled on a grid over one screen-sized stretch.
std::vector<lint::Lab> GroundColours(int kind) {
    auto load = [](const char* name) { return lint::Decode(lint::InData(name)); };
    auto rgb = [](const CxImage& p, int x, int y) {
        // The remainder repeats the picture over the screen as tiles: on one 256 wide, x 700 reads
        // column 188.
        return lint::PixelAt(p, x % int(p.width), y % int(p.height));
    };
    auto over = [](RGBQUAD top, RGBQUAD under, double k) {
        // The weight of the top colour is its own alpha times k. The result takes its alpha from
        // the colour underneath, since out starts as a copy of it.
        const double a = top.rgbReserved / 255.0 * k;
        RGBQUAD out = under;
        out.rgbRed = uint8_t(std::lround(top.rgbRed * a + under.rgbRed * (1 - a)));
        out.rgbGreen = uint8_t(std::lround(top.rgbGreen * a + under.rgbGreen * (1 - a)));
        out.rgbBlue = uint8_t(std::lround(top.rgbBlue * a + under.rgbBlue * (1 - a)));
        return out;
    };
    // The position in this table is the background number that the B keys of the level lists give,
    // so the order must not change.
    const char* names[4][2] = {{"gfx\\jungle.tga", nullptr}, {"gfx\\marine.tga", "gfx\\water.tga"},
                               {"gfx\\volcano.tga", "gfx\\lava.tga"}, {"gfx\\planet1.tga", "gfx\\planet2.tga"}};
    auto first = load(names[kind][0]);
    std::unique_ptr<CxImage> second = names[kind][1] ? load(names[kind][1]) : nullptr;
    std::vector<lint::Lab> out;
    // Gives 27 rows of 47 columns, 1269 samples. MeasureFrame compares them with each inner pixel
    // of a frame, so a finer grid costs time in proportion.
    for (int y = 1; y < 512; y += 19)
        for (int x = 2; x < 800; x += 17) {
            // Kind 0 keeps this colour as it is; the others combine it with their second picture.
            // On kind 3 that picture is split in two: screen columns 100 to 355 show its columns 0
            // to 255, and 444 to 699 show 256 to 511.
            RGBQUAD c = rgb(*first, x, y);
            if (kind == 1) c = over(rgb(*second, x, y), c, 1.0);  // the water over the sea floor
            if (kind == 2) {                                        // the rock over the lava, glowing at 0.8
                RGBQUAD lava = rgb(*second, x, y);
                // Made opaque so that 0.8 alone sets the mix with black: a red of 200 becomes 160.
                // The rock then goes on top with its own alpha, so the lava shows only where the
                // rock lets it through.
                lava.rgbReserved = 255;
                RGBQUAD black{0, 0, 0, 255};
                c = over(c, over(lava, black, 0.8), 1.0);
            }
            // The planet's middle strips at x 100 and 444 over the tiles.
            if (kind == 3 && ((x >= 100 && x < 356) || (x >= 444 && x < 700)))
                c = over(rgb(*second, x < 356 ? x - 100 : x - 444 + 256, y), c, 1.0);
            out.push_back(lint::ToLab(c));
        }
    return out;
}

// How an alien frame reads on a ground. Each opaque pixel's distance from
// the ground is the colour difference within which the nearest tenth of the
// ground's pixels lie (a sprite the colour of the ground's leaves is close
// to the leaves, however dark the rest); the body is the median of these
// over the pixels inside the rim. The rim is the median lightness of the
// opaque pixels next to a clear one.
struct Standing {
    // Both come from Lab colours: body is a colour difference, good when large, and rim is a
    // lightness, good when small.
    double body, rim;
};

Standing MeasureFrame(int frame, const std::vector<lint::Lab>& ground) {
    char name[32];
    snprintf(name, sizeof name, "sprites\\a%02d.tga", frame);
    auto p = lint::Decode(lint::InData(name));
    const int w = int(p->width), h = int(p->height);
    // A place outside the picture counts as clear, so opaque pixels at the edge of the picture
    // belong to the rim. Alpha 128 is the lowest that counts as opaque.
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && lint::AlphaAt(*p, x, y) >= 128; };
    std::vector<double> body, rim, distances(ground.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!opaque(x, y)) continue;
            const lint::Lab lab = lint::ToLab(lint::PixelAt(*p, x, y));
            // Only the four direct neighbours decide; a clear pixel across a corner makes no rim.
            // Rim pixels leave here, so that a dark outline cannot lift the body's distance from
            // the ground.
            if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) {
                rim.push_back(lab.l);
                continue;
            }
            // Filled anew for each pixel, because nth_element below leaves the distances in
            // another order and no longer in step with the ground samples.
            for (size_t g = 0; g < ground.size(); ++g) distances[g] = lint::DeltaE(lab, ground[g]);
            // Brings one rank into place without sorting the rest. With 1269 samples that is index
            // 126, so 126 others are at least as near. The ground must not be empty, as the
            // element is read.
            std::nth_element(distances.begin(), distances.begin() + distances.size() / 10, distances.end());
            body.push_back(distances[distances.size() / 10]);
        }
    auto median = [](std::vector<double>& v) {
        // A fully clear picture has no body and no rim, and gets 0 for both. The rim limit would
        // accept that, but the body limit fails it.
        if (v.empty()) return 0.0;
        // For an even count this takes the upper of the two middle values: the third of four.
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {median(body), median(rim)};
}

// Every alien stands out from the ground of every level that flies it: the
// types each level places, by the game's type table (with the alert alien
// an 18 turns into), and the
// hatchlings of the eggs, which may fall in any level.
TEST(DataLevels, EveryAlienStandsOutFromTheGroundsItFliesOver) {
    REQUIRE_GENERATED_DATA();
    // Thresholds from the contact sheet of the sprites on their grounds: a
    // body whose median difference from the ground is 30 or more, inside a
    // near-black rim (lightness 15 or less). The green insects over the
    // jungle that did not read measured 26 and 24.
    const double kBody = 30, kRim = 15;
    std::vector<lint::Lab> grounds[4];
    for (int k = 0; k < 4; ++k) grounds[k] = GroundColours(k);
    const std::string program = lint::DataFolder() + "/..";
    std::map<std::pair<int, int>, Standing> measured;  // (frame, ground)
    auto check = [&](int frame, int ground, const std::string& where) {
        auto it = measured.find({frame, ground});
        // A frame on a ground is measured once and kept, as the same pair comes back in many
        // levels. The limits are still tested on each call, so a failure names each place where
        // the pair occurs.
        if (it == measured.end()) it = measured.emplace(std::make_pair(frame, ground), MeasureFrame(frame, grounds[ground])).first;
        const Standing& s = it->second;
        EXPECT_GE(s.body, kBody) << where << ": frame " << frame << " on ground " << ground;
        EXPECT_LE(s.rim, kRim) << where << ": frame " << frame << " on ground " << ground;
    };
    // Ranges of frames, both ends included: {1, 2} stands for frames 1 and 2, {12, 12} for one
    // frame.
    const int hatchlings[][2] = {{12, 12}, {18, 18}, {19, 19}, {1, 2}, {20, 21}, {11, 11}, {27, 27}};
    for (int scene = 1; scene <= 2; ++scene)
        for (const char* way : kWays) {
            const std::string list = lint::DataFolder() + "/levels/scene" + std::to_string(scene) + "/" + way +
                                     "/levels.ini";
            std::vector<std::string> faults;
            const auto m = AsMap(ParseIni(qortest::ReadText(list), faults));
            int n = 1;
            for (const std::string& path : ListedLevels(program, list)) {
                const std::string where = "scene " + std::to_string(scene) + " " + way + " level " + std::to_string(n);
                const int ground = atoi(m.at("B" + std::to_string(n++)).c_str());
                // The number is used as an index into the four grounds, so a wrong one has to stop
                // the test here.
                ASSERT_TRUE(ground >= 0 && ground <= 3) << where;
                const std::vector<uint8_t> bytes = lint::Read(path);
                ASSERT_EQ(bytes.size(), size_t(kLevelFileSize)) << where;
                std::unique_ptr<LevelImage> level(new LevelImage);
                memcpy(level.get(), bytes.data(), sizeof(LevelImage));
                // This test does not check layerCount itself, so the second condition keeps a
                // wrong count from leading past the array.
                for (int l = 0; l < level->layerCount && l < kMaxLayers; ++l)
                    for (const Alien& al : level->layers[l].aliens) {
                        // Skips empty records and type 1, and keeps the index into the type table
                        // in range.
                        if (al.type < 2 || al.type >= kAlienTypeCount) continue;
                        const AlienTypeSetUp& set = AlienTypeTable[al.type];
                        // The mothership's patrol and damaged frames follow its first.
                        const int last = al.type == 22 ? 36 : set.lastFrame;
                        for (int f = set.firstFrame; f <= last; ++f) check(f, ground, where);
                        // Frame 26 is the first frame of type 19 in kFirstFrame, the alien that an
                        // 18 turns into. A level need not hold a record of that type, so the frame
                        // is checked by way of the 18.
                        if (al.type == 18) check(26, ground, where);
                    }
                // Repeated for each level and not once for all, since the ground changes with the
                // level; the measurements themselves are reused.
                for (const auto& h : hatchlings)
                    for (int f = h[0]; f <= h[1]; ++f) check(f, ground, where);
            }
        }
}

// ------------------------------------------------------------ through the game

class DataGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // With no generated data there is no folder to point at, and each test then meets
        // REQUIRE_GENERATED_DATA as its first statement.
        if (lint::DataFolder().empty()) return;
        // The generated folder's parent is the program folder.
        SetProgramFolderForTesting(qortest::WindowsForm(lint::DataFolder() + "/..").c_str());
    }
};

TEST_F(DataGameTest, EveryListedLevelLoadsThroughTheGameWithoutAMessageBox) {
    REQUIRE_GENERATED_DATA();
    LoadSprites();
    for (int frame = 1; frame <= 39; ++frame) {
        EXPECT_NE(AlienPicture(frame), nullptr) << frame;
        EXPECT_GT(AlienPictureWidth(frame), 0) << frame;
    }
    // An exact value, where the test of the sprite list only asks for 2500 or more: a change of
    // this life in the data needs a change here.
    EXPECT_EQ(AlienLives[25], 2600);
    for (int scene = 1; scene <= 2; ++scene)
        for (int way = 1; way <= 3; ++way) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " way " + std::to_string(way));
            // LoadLevel is given only the number of the level, so scene, way and difficulty are
            // set in the preferences before the first call.
            Preferences.SceneSet = int16_t(scene);
            Preferences.ChosenWay = int16_t(way);
            Preferences.Difficulty = Hard;
            // Cleared for each way, so that the check after the loop sees the value this list
            // produced and not one left by the list before.
            GameFinished = 0;
            int n = 1;
            for (; n < 40; ++n) {
                ClearExtraAliens();
                // A false result ends the list, and n then stands one past the last level loaded:
                // 11 means ten levels. The limit of 40 keeps the loop finite should the list never
                // end.
                if (!LoadLevel(n)) break;
                EXPECT_FALSE(LevelLoadFailed) << n;
                EXPECT_GE(LevelLayerCount, 1) << n;
                // The smallest D the list test allows is 160, and 160 - 150 on Hard leaves 10.
                EXPECT_GE(LevelFireOdds, 10) << n;
                // A level without a track of its own passes as long as the name from an earlier
                // level is still there, which is why M1 is required.
                EXPECT_NE(LastMusicName[0], '\0') << n;
                EXPECT_EQ(strncmp(LevelTitle, "Level ", 6), 0) << LevelTitle;
            }
            EXPECT_GE(n, 11);
            EXPECT_EQ(GameFinished, 1);
        }
    EXPECT_TRUE(virt::MessageBoxes().empty()) << virt::MessageBoxes().front().caption << ": "
                                              << virt::MessageBoxes().front().text;
}

TEST_F(DataGameTest, KamikazePathsAreNumberedWithoutGapsAndLongEnough) {
    REQUIRE_GENERATED_DATA();
    EXPECT_EQ(LoadKamikazePaths(), 6);
    bool straightDown = false, reachesBeamLine = false;
    for (int i = 0; i < KamikazePathCount; ++i) {
        SCOPED_TRACE(i);
        // A path file has the size of one layer, and its name counts from 0: six paths are
        // kami0.spl to kami5.spl.
        EXPECT_EQ(lint::Read(lint::InData("kamikaze\\kami" + std::to_string(i) + ".spl")).size(), size_t(kLayerSize));
        KamikazePath& path = KamikazePaths[i];
        ASSERT_GE(path.PathPointCount(), 3);
        int x0, y0, angle, x, y;
        ASSERT_TRUE(path.GetPathPoint(0, &x0, &y0, &angle));
        // The start at 0, 0 makes the later points offsets from it, so x == 0 throughout means a
        // straight dive and the largest y is the depth of the drop.
        EXPECT_EQ(x0, 0);
        EXPECT_EQ(y0, 0);
        bool vertical = true;
        int lowest = 0;
        // GetPathPoint returns false past the last point, which ends the walk without a count.
        for (int p = 0; path.GetPathPoint(p, &x, &y, &angle); ++p) {
            vertical = vertical && x == 0;
            lowest = std::max(lowest, y);
        }
        straightDown = straightDown || vertical;
        // A drop of 330 brings a dive that starts at y 40 down to y 370, the beam line that
        // CheckLevelImage uses.
        reachesBeamLine = reachesBeamLine || lowest >= 330;
    }
    EXPECT_TRUE(straightDown) << "type 10 aims along a straight dive";
    EXPECT_TRUE(reachesBeamLine) << "a capturer dives from its hover to the beam line";
}

// ------------------------------------------------------------ sounds

struct SoundRule {
    const char* file;
    double seconds;  // the length; the gating ones are exact to 2 %
    // True narrows the tolerance on the length from 10 % to 2 %: 0.8 s may then be off by 0.016 s
    // instead of 0.08 s.
    bool gating;
    bool loop;
};

// The order matters in one place: alert.ogg is read as entry 31 in the test below, so an entry
// added or removed before it must be matched there, along with the count of 38.
const SoundRule kSounds[] = {
    {"insectexplo.wav", 0.35, false, false},  {"simplealienhit.ogg", 0.08, false, false},
    {"explowolf.wav", 0.6, false, false},     {"snakedead.ogg", 0.7, false, false},
    {"wavestart.ogg", 0.5, false, false},     {"shot.wav", 0.08, false, false},
    {"electric.wav", 1.0, false, true},       {"fireball.wav", 0.3, false, false},
    {"tir2.ogg", 0.2, false, false},          {"fireballhit.wav", 0.15, false, false},
    {"octopus.wav", 1.0, false, true},        {"pump.ogg", 0.5, false, true},
    {"weirdxplo.ogg", 0.5, false, false},     {"beaming.wav", 1.0, false, true},
    {"mante.wav", 0.3, false, false},         {"worm.ogg", 0.6, false, false},
    {"tchoo.wav", 0.5, false, true},          {"killship.ogg", 0.5, false, false},
    {"laser.wav", 0.25, false, false},        {"laserguntiny2.ogg", 0.1, false, false},
    {"missile.ogg", 0.25, false, false},      {"flyshot.ogg", 0.12, false, false},
    {"firewolf.ogg", 0.2, false, false},      {"oeuf.wav", 0.8, true, false},
    {"eyegloup.wav", 0.3, false, false},      {"birth.ogg", 0.4, false, false},
    {"razorlaser.ogg", 1.0, false, true},     {"explowe.ogg", 0.8, false, false},
    {"teleport.ogg", 0.6, false, false},      {"teleportback.ogg", 0.6, false, false},
    {"firesnake.wav", 0.5, false, false},     {"alert.ogg", 0.6, true, false},
    {"elephant.ogg", 1.5, true, false},       {"laserelph.ogg", 1.0, true, false},
    {"elephantevil.ogg", 1.5, false, false},  {"razor2.ogg", 0.8, false, false},
    {"gotbonus.wav", 0.2, false, false},      {"gameover.ogg", 2.0, false, false},
};

// The top byte is cast before the shift, because 128 or more shifted by 24 does not fit a signed
// int. The bytes 22 56 00 00 in hex give 22050. The caller makes sure that four bytes are there.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }

// Samples, channels and rate of an Ogg Vorbis file (0 samples when it does
// not decode).
struct OggInfo {
    // Counted for one channel, so dividing by the rate gives seconds for mono and stereo alike.
    long long samples = 0;
    int channels = 0;
    long rate = 0;
};
OggInfo ReadOgg(const std::string& path) {
    OggInfo info;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return info;
    OggVorbis_File vf;
    // After a successful open the file belongs to vf, and ov_clear closes it through the default
    // callbacks. After a failed open it is still ours, so it is closed here and nowhere else.
    if (ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        fclose(f);
        return info;
    }
    info.samples = ov_pcm_total(&vf, -1);
    info.channels = ov_info(&vf, -1)->channels;
    info.rate = ov_info(&vf, -1)->rate;
    ov_clear(&vf);
    return info;
}

TEST_F(DataGameTest, EverySoundLoadsAndLastsWhatTheGameNeeds) {
    REQUIRE_GENERATED_DATA();
    EXPECT_EQ(sizeof kSounds / sizeof kSounds[0], 38u);
    for (const SoundRule& rule : kSounds) {
        SCOPED_TRACE(rule.file);
        const std::string path = lint::InData(std::string("audio\\") + rule.file);
        double seconds = 0;
        if (std::string(rule.file).find(".wav") != std::string::npos) {
            // RIFF, WAVE, then "fmt " (PCM mono 22050 Hz 16 bits), then
            // "data": no other chunk.
            const std::vector<uint8_t> b = lint::Read(path);
            // 44 bytes are the 12 of the RIFF header, 24 of the "fmt " chunk and 8 of the "data"
            // header. An ASSERT, because the fixed offsets below would otherwise read past the end
            // of a short file.
            ASSERT_GE(b.size(), 44u);
            EXPECT_EQ(memcmp(&b[0], "RIFF", 4), 0);
            EXPECT_EQ(Le32(&b[4]), b.size() - 8);
            EXPECT_EQ(memcmp(&b[8], "WAVEfmt ", 8), 0);
            EXPECT_EQ(Le32(&b[16]), 16u);
            EXPECT_EQ(Le16(&b[20]), 1u);
            EXPECT_EQ(Le16(&b[22]), 1u);
            EXPECT_EQ(Le32(&b[24]), 22050u);
            EXPECT_EQ(Le16(&b[34]), 16u);
            EXPECT_EQ(memcmp(&b[36], "data", 4), 0);
            // The data must fill the rest of the file exactly, which together with the fixed
            // offsets leaves no room for another chunk.
            EXPECT_EQ(Le32(&b[40]), b.size() - 44);
            // Two bytes a sample in mono: a file of 44144 bytes holds 22050 samples, one second.
            seconds = (b.size() - 44) / 2 / 22050.0;
        } else {
            const OggInfo info = ReadOgg(path);
            EXPECT_EQ(info.channels, 1);
            EXPECT_EQ(info.rate, 22050);
            seconds = double(info.samples) / 22050;
        }
        EXPECT_GT(seconds, 0.0);
        EXPECT_NEAR(seconds, rule.seconds, rule.gating ? rule.seconds * 0.02 : rule.seconds * 0.1);
        QorSound sound;
        EXPECT_TRUE(sound.LoadSoundFile(qortest::WindowsForm(path).c_str(), 100, rule.loop, 1));
    }
    // The alarm replays on its 131-frame cadence only while shorter than 2.1 s.
    EXPECT_LT(kSounds[31].seconds, 2.1);
    // The full bank loads through the game without a box.
    LoadSoundBank();
    // The slot of the music stream is passed over; the music files have a test of their own.
    for (int slot = 0; slot < 42; ++slot)
        if (slot != MusicStream) {
            EXPECT_NE(SoundBank[slot], nullptr) << slot;
        }
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

TEST_F(DataGameTest, MusicTracksAreLongStereoStreams) {
    REQUIRE_GENERATED_DATA();
    for (const char* name : {"intro.ogg", "congrats.ogg", "music1.ogg", "music2.ogg", "music3.ogg", "music4.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = lint::InData(std::string("audio\\") + name);
        const OggInfo info = ReadOgg(path);
        EXPECT_EQ(info.channels, 2);
        // The tracks differ from the effects, which are mono at 22050 Hz, so this rate is also the
        // divisor for the length below.
        EXPECT_EQ(info.rate, 44100);
        EXPECT_GT(double(info.samples) / 44100, 14.0);
        QorSound track;
        EXPECT_TRUE(track.LoadStream(qortest::WindowsForm(path).c_str()));
    }
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

// ------------------------------------------------------------ the folder

// The files the program writes itself (a run of the program beside the
// generated folder leaves them there); the generator never makes them.
bool WrittenByTheProgram(const std::string& relative) {
    // Paths are relative to the data folder and compared whole, so a file of the same name in a
    // sub-folder is not excused.
    return relative == "fullscreen.stt" || relative == "gamepad.stt";
}

TEST(DataFolder, HoldsOnlyLowerCaseNonEmptyFiles) {
    REQUIRE_GENERATED_DATA();
    const std::vector<std::string> files = lint::FilesUnder(lint::DataFolder());
    for (const std::string& f : files) {
        if (WrittenByTheProgram(f)) continue;
        for (char c : f) EXPECT_FALSE(c >= 'A' && c <= 'Z') << f;
        EXPECT_GT(lint::Read(lint::DataFolder() + "/" + f).size(), 0u) << f;
    }
    EXPECT_TRUE(qortest::FileExists(lint::InData("help\\index.html")));
    // 38 effects and 6 tracks.
    int audio = 0;
    // Each comparison adds 0 or 1. The exact total also catches a stray file in the folder, which
    // the tests that look for names would not notice.
    for (const std::string& f : files) audio += f.compare(0, 6, "audio/") == 0;
    EXPECT_EQ(audio, 44);
}

TEST(DataFolder, TestOnlyListsFinishFastOrAtOnce) {
    REQUIRE_GENERATED_DATA();
    // This folder plays the part of the program folder: its lists lie under data, and their
    // entries are resolved against it.
    const std::string test = lint::TestDataFolder();
    ASSERT_FALSE(test.empty());
    const auto eagle = ListedLevels(test, test + "/data/levels/scene2/eagle/levels.ini");
    const auto tiger = ListedLevels(test, test + "/data/levels/scene2/tiger/levels.ini");
    const auto dragon = ListedLevels(test, test + "/data/levels/scene2/dragon/levels.ini");
    EXPECT_EQ(eagle.size(), 2u);
    EXPECT_EQ(tiger.size(), 1u);
    EXPECT_EQ(dragon.size(), 0u);
    // ListedLevels gives nothing for an unreadable text as well as for an empty list, so the text
    // is compared to tell the two apart.
    EXPECT_EQ(qortest::ReadText(test + "/data/levels/scene2/dragon/levels.ini"), "[DATA]\r\n");
    for (const std::string& level : eagle) {
        CheckLevelImage(level);
        const std::vector<uint8_t> b = lint::Read(level);
        ASSERT_EQ(b.size(), size_t(kLevelFileSize));
        std::unique_ptr<LevelImage> image(new LevelImage);
        memcpy(image.get(), b.data(), sizeof(LevelImage));
        // The wave starts during the banner: start = height + 80.
        EXPECT_EQ(image->layers[0].startPosition, image->levelHeight + 80);
    }
    // The rest of the folder is the shipped data.
    EXPECT_EQ(lint::Read(test + "/data/gfx/weapons.tga"), lint::Read(lint::InData("gfx\\weapons.tga")));
    // The shipped folder never holds the tiny levels.
    EXPECT_FALSE(qortest::FileExists(lint::InData("levels\\scene2\\t1.lvl")));
}

// The generator run twice gives the same bytes, and the same as the build's.
TEST(DataFolder, TwoRunsGiveTheSameBytes) {
    REQUIRE_GENERATED_DATA();
    const std::string program = lint::DatagenProgram();
    ASSERT_FALSE(program.empty());
    qortest::TempFolder temp;
    for (const char* run : {"one", "two"}) {
        // Leak detection is turned off because a leak report would change the exit code and fail
        // the run for a reason that has nothing to do with its output. The quotes keep paths with
        // spaces whole.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + program + "' --data '" + temp.Path(run) +
                                    "/data' --resources '" + temp.Path(run) + "/resources.cpp' > /dev/null";
        ASSERT_EQ(system(command.c_str()), 0) << command;
    }
    const std::vector<std::string> one = lint::FilesUnder(temp.Path("one"));
    const std::vector<std::string> two = lint::FilesUnder(temp.Path("two"));
    // The names must agree before the contents are compared, since the loop at the end takes each
    // name from the first run and opens it in the second.
    ASSERT_EQ(one, two);
    EXPECT_GT(one.size(), 150u);
    // Nothing the program writes is shipped: a missing file means defaults.
    for (const std::string& f : one)
        EXPECT_TRUE(f.compare(0, 5, "data/") != 0 || !WrittenByTheProgram(f.substr(5))) << f;
    EXPECT_FALSE(qortest::FileExists(temp.Path("one/preferences.raw")));
    // The resource source holds the start dialog's bitmap 100 (a 24-bit
    // 131 x 120 BMP image, as saved beside it) and the icon 160.
    auto bitmap = lint::Decode(temp.Path("one/resources.cpp.bitmap100.bmp"));
    EXPECT_EQ(bitmap->width, 131u);
    EXPECT_EQ(bitmap->height, 120u);
    EXPECT_EQ(bitmap->GetBpp(), 24u);
    const std::string source = qortest::ReadText(temp.Path("one/resources.cpp"));
    EXPECT_NE(source.find("{100, RT_BITMAP, bitmap100, sizeof bitmap100}"), std::string::npos);
    EXPECT_NE(source.find("{160, RT_ICON, icon160, sizeof icon160}"), std::string::npos);
    EXPECT_NE(source.find("ProgramResourceCount = 2;"), std::string::npos);
    for (const std::string& f : one) {
        const std::vector<uint8_t> a = lint::Read(temp.Path("one/" + f));
        EXPECT_EQ(a, lint::Read(temp.Path("two/" + f))) << f;
        if (f.compare(0, 5, "data/") == 0) {
            // Files under data are compared a third time, with the build's own folder, where the
            // names lack the "data/" prefix of 5 characters. The resource source and the saved
            // bitmap lie outside it and are compared between the two runs only.
            EXPECT_EQ(a, lint::Read(lint::DataFolder() + "/" + f.substr(5))) << f;
        }
    }
}

}  // namespace
