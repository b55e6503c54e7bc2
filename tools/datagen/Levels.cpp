// The level data: the two campaigns' level files, the six level lists, the
// kamikaze paths and the sprite list, written through the game's own level
// records; and the tiny levels of the test-only data folder.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelFile.h"
#include "platform/core/windows.h"
#include "tools/datagen/Generator.h"
#include "tools/datagen/Pictures.h"

namespace datagen {

namespace {

// Positions are doubles in screen pixels, x to the right and y downwards. Library() uses points
// outside the 800 x 600 area for parts of a path that run off screen.
struct Point {
    double x, y;
};
// A cubic segment as a designer writes it: start, the two controls, end.
struct Curve {
    // The order here is the one Chain fills by position, with both controls before the end.
    // PutSegments copies by field name into the record, so the two layouts can differ without
    // harm.
    Point start, c1, c2, end;
};
using Path = std::vector<Curve>;

// Reflects a path left to right about the screen's centre column: x becomes 800 - x and y stays,
// so a start at x 100 moves to 700 and -60 to 860. Controls are reflected with the end points,
// which keeps the curve's shape. It works on a copy, so the source path is unchanged.
Path Mirror(const Path& p) {
    Path out = p;
    for (Curve& c : out)
        for (Point* q : {&c.start, &c.c1, &c.c2, &c.end}) q->x = 800 - q->x;
    return out;
}

// Builds a continuous path in which each curve's end is also the next one's start, so n curves
// take 3n + 1 points. Ten points give three curves, from indices 0, 3 and 6. Points left over
// after the last full group are dropped without a message: six points still give one curve.
Path Chain(std::initializer_list<Point> points) {
    // Points in groups: start, c1, c2, end, c1, c2, end, ...
    std::vector<Point> v(points);
    Path p;
    // The step is 3 and not 4 because the end point is used again as the next start. Writing the
    // test as i + 3 < size avoids unsigned underflow when the list has fewer than four points.
    for (size_t i = 0; i + 3 < v.size(); i += 3) p.push_back({v[i], v[i + 1], v[i + 2], v[i + 3]});
    return p;
}

// The path library, in centre coordinates of the 800 x 600 screen.
std::map<std::string, Path> Library() {
    // A base path must be set before its mirror is taken. The map's operator[] creates an empty
    // path for an unknown key, so a mistyped name here would give a path with no segments, which
    // WriteLevel would find and accept.
    std::map<std::string, Path> lib;
    // Every path starts outside the screen, so aliens come into view along it. For a smooth join,
    // the controls on both sides of a shared point should lie on one line through it: around {300,
    // 260} here they are {300, 120} and {300, 400}, 140 above and 140 below.
    lib["SL"] = Chain({{100, -60}, {100, 120}, {300, 120}, {300, 260}, {300, 400}, {600, 400}, {600, 260},
                       {600, 150}, {450, 120}, {400, 180}});
    lib["SR"] = Mirror(lib["SL"]);
    lib["LOOP"] = Chain({{-60, 120}, {150, 120}, {300, 140}, {400, 260}, {480, 360}, {640, 340}, {640, 240},
                         {640, 120}, {480, 100}, {400, 160}});
    lib["LOOPR"] = Mirror(lib["LOOP"]);
    lib["EL"] = Chain({{160, -60}, {160, 60}, {260, 140}, {400, 150}});
    lib["ER"] = Mirror(lib["EL"]);
    // This path also ends outside the screen, at y 650, below the 600 rows. FT2, SWEEP, ZIG, TINY,
    // CROSS and PLUNGE leave the screen too, while the others end inside it.
    lib["FT"] = Chain({{700, -60}, {650, 200}, {200, 300}, {150, 650}});
    lib["FTR"] = Mirror(lib["FT"]);
    lib["FT2"] = Chain({{700, -60}, {700, 150}, {450, 150}, {400, 300}, {350, 450}, {100, 450}, {100, 660}});
    lib["FT2R"] = Mirror(lib["FT2"]);
    lib["SWEEP"] = Chain({{-60, 100}, {200, 60}, {600, 300}, {860, 260}});
    lib["SWEEPR"] = Mirror(lib["SWEEP"]);
    lib["ZIG"] = Chain({{150, -60}, {150, 100}, {650, 60}, {650, 200}, {650, 340}, {150, 300}, {150, 420},
                        {150, 520}, {400, 520}, {400, 660}});
    lib["ZIGR"] = Mirror(lib["ZIG"]);
    // Drops straight down the centre column. Since each x is 400, a mirror would be identical, and
    // none is made.
    lib["DROP"] = Chain({{400, -160}, {400, -80}, {400, 40}, {400, 120}});
    // Only the two levels of WriteTestLevels use this path. It crosses the whole screen in a
    // single curve.
    lib["TINY"] = Chain({{-60, 120}, {200, 80}, {600, 80}, {860, 160}});
    // The second campaign's own paths.
    lib["HOOK"] = Chain({{-60, 300}, {150, 320}, {300, 200}, {300, 120}, {300, 30}, {520, 30}, {520, 140},
                         {520, 240}, {420, 260}, {400, 200}});
    lib["HOOKR"] = Mirror(lib["HOOK"]);
    lib["WAVE"] = Chain({{400, -60}, {400, 60}, {150, 60}, {150, 180}, {150, 300}, {650, 300}, {650, 180},
                         {650, 80}, {450, 100}, {400, 170}});
    lib["WAVER"] = Mirror(lib["WAVE"]);
    lib["SPIRAL"] = Chain({{860, 120}, {600, 60}, {250, 120}, {250, 260}, {250, 400}, {550, 400}, {550, 260},
                           {550, 170}, {450, 150}, {400, 190}});
    lib["SPIRALR"] = Mirror(lib["SPIRAL"]);
    lib["CROSS"] = Chain({{-60, 60}, {300, 60}, {500, 480}, {860, 520}});
    lib["CROSSR"] = Mirror(lib["CROSS"]);
    lib["PLUNGE"] = Chain({{250, -60}, {250, 250}, {550, 250}, {550, 400}, {550, 500}, {300, 520}, {250, 660}});
    lib["PLUNGER"] = Mirror(lib["PLUNGE"]);
    lib["SIDE"] = Chain({{-60, 80}, {120, 80}, {200, 120}, {400, 140}});
    lib["SIDER"] = Mirror(lib["SIDE"]);
    return lib;
}

// What set-up needs of each type: its first frame (whose picture size the
// record carries) and its hit-box insets.
int FirstFrame(int type) {
    // Indexed by alien type, with 26 entries for types 0 to 25. The first two are placeholders
    // that the range check below never returns.
    static const int frames[26] = {0, 0, 10, 11, 12, 13, 7, 3, 15, 16, 14, 1, 17, 20,
                                   18, 19, 22, 27, 25, 26, 29, 32, 33, 37, 38, 39};
    // Types outside 2 to 25 give frame 0 and never index the table. Type 1 falls in that group
    // too, which is why MakeAlien replaces it before calling.
    return type >= 2 && type <= 25 ? frames[type] : 0;
}

void Insets(int type, float out[4]) {
    // The order is left, right, top, bottom, as MakeAlien unpacks it. Types not named below keep 2
    // pixels on each side; types 8, 9 and 25 get 16 on the left, right and bottom but only 2 at
    // the top.
    float v[4] = {2, 2, 2, 2};
    if (type == 8 || type == 9 || type == 25) {
        v[0] = 16, v[1] = 16, v[2] = 2, v[3] = 16;
    } else if (type == 22) {
        v[0] = v[1] = v[2] = v[3] = 47;
    } else if (type == 16 || type == 18 || type == 19) {
        v[0] = v[1] = v[2] = v[3] = 6;  // these types keep the file's insets
    }
    memcpy(out, v, sizeof v);
}

// Builds the complete record of one alien from its type and its target centre. WriteLevel stores
// the result straight into a layer slot, so whatever is not set here reaches the file as zero.
Alien MakeAlien(int type, Point target) {
    Alien a;
    // The record goes to disk as raw bytes, so clearing it first gives the remaining fields a
    // known value. This must come before the assignments below, which it would otherwise erase.
    memset(&a, 0, sizeof a);
    a.type = type;
    // Type 1 borrows the picture of type 11: FirstFrame(11) is 1, whereas FirstFrame(1) would give
    // 0. The size of that frame becomes the record's width and height.
    const SpriteSize size = SpriteFrameSize(type == 1 ? 11 : FirstFrame(type));
    a.width = float(size.width);
    a.height = float(size.height);
    a.targetX = float(target.x);
    a.targetY = float(target.y);
    a.active = 1;
    a.heading = 180;
    a.drawAngle = 180;
    float in[4];
    Insets(type, in);
    a.insetLeft = in[0];
    a.insetRight = in[1];
    a.insetTop = in[2];
    a.insetBottom = in[3];
    return a;
}

// One wave as the level plan writes it.
struct Group {
    // The order of groups in a wave matters: WriteLevel fills alien slots group by group, so {{4,
    // 2}, {17, 2}, {4, 2}} puts the two of type 17 in the middle of the row.
    int type, count;
};
// Waves are written with positional braces, so the order of these fields is part of the format of
// the tables below; a new field in the middle would shift the values after it.
struct Wave {
    int start;
    int praise;  // 0 or -1
    // Must be a key of Library(). WriteLevel looks it up by exact name and gives up on the level
    // when it is not there.
    std::string path;
    std::vector<Group> aliens;
    // Targets: a formation row (y) across the columns 400 +- 80k, or the
    // explicit centres (one per alien in order, the last repeated).
    double row;
    // When this is not empty, row is ignored; the boss waves therefore pass 0 as their row.
    std::vector<Point> targets;
};
struct Level {
    std::string file;  // under data\levels\, e.g. "scene1\\lv01.lvl"
    std::string name;
    int height;
    std::vector<Wave> waves;
};

// Formation rows as y coordinates of the alien centres, 55 pixels apart from the top of the screen
// down.
constexpr double R1 = 70, R2 = 125, R3 = 180, R4 = 235, R5 = 290;

// Writes a memory block as a whole file, replacing an existing one. The bytes go out exactly as
// they lie in memory, so a file's layout is that of the struct handed in, including its padding
// and byte order.
bool WriteBinary(const std::string& path, const void* data, size_t size) {
    FILE* f = PlatformFopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = fwrite(data, 1, size, f) == size;
    // Output is buffered, so a write error such as a full disk may only show when the file is
    // closed. Without this check a cut-off file could be reported as written.
    if (fclose(f) != 0) ok = false;
    return ok;
}

// Converts a path to the segment records of a layer and is shared by the levels and the dive
// files. The caller provides room for kMaxSegments records; curves beyond that number are left
// out, and records past the count are not touched.
void PutSegments(const Path& path, uint32_t* count, BezierSegment* segments) {
    *count = uint32_t(std::min<size_t>(path.size(), kMaxSegments));
    for (uint32_t i = 0; i < *count; ++i) {
        const Curve& c = path[i];
        BezierSegment& s = segments[i];
        memset(&s, 0, sizeof s);
        // File order: start, control 1, end, control 2.
        s.startX = c.start.x;
        s.startY = c.start.y;
        s.control1X = c.c1.x;
        s.control1Y = c.c1.y;
        s.endX = c.end.x;
        s.endY = c.end.y;
        s.control2X = c.c2.x;
        s.control2Y = c.c2.y;
    }
}

// Fills one LevelImage from the plan and writes it as a single block. It returns false when a wave
// names an unknown path or the write fails; in the first case it returns before the file is
// opened, so an earlier file of that name stays as it was.
bool WriteLevel(const std::string& data, const Level& level, const std::map<std::string, Path>& lib) {
    // The image holds every layer with its aliens and segments at full capacity, so it is kept on
    // the heap rather than the stack.
    std::unique_ptr<LevelImage> image(new LevelImage());
    // Layers, alien slots and segments that the plan does not fill must read as zero in the file,
    // since the whole image is written however few of them are used.
    memset(image.get(), 0, sizeof(LevelImage));
    image->levelHeight = level.height;
    // A name too long for the field is cut off, and snprintf still ends it with a zero byte.
    snprintf(image->levelName, sizeof image->levelName, "%s", level.name.c_str());
    image->layerCount = int16_t(level.waves.size());
    for (size_t w = 0; w < level.waves.size() && w < size_t(kMaxLayers); ++w) {
        const Wave& wave = level.waves[w];
        LevelLayer& layer = image->layers[w];
        layer.startPosition = wave.start;
        layer.praiseFlag = wave.praise;
        auto path = lib.find(wave.path);
        if (path == lib.end()) {
            fprintf(stderr, "datagen: %s: no path %s\n", level.file.c_str(), wave.path.c_str());
            return false;
        }
        PutSegments(path->second, &layer.segmentCount, layer.segments);
        int total = 0;
        // The count of the whole wave is needed before the first alien is placed, because the row
        // is centred on it.
        for (const Group& g : wave.aliens) total += g.count;
        int slot = 0;
        for (const Group& g : wave.aliens)
            for (int k = 0; k < g.count && slot < kAliensPerLayer; ++k, ++slot) {
                Point target;
                if (!wave.targets.empty()) {
                    // Targets are matched by slot across all groups of the wave, not within each
                    // group. With two targets and four aliens, slots 1, 2 and 3 would all get the
                    // second one.
                    target = wave.targets[std::min<size_t>(slot, wave.targets.size() - 1)];
                } else {
                    // Centres the row on x 400 with 80 pixels between aliens. Six aliens get 200,
                    // 280, 360, 440, 520 and 600; five get 240 to 560. Dividing by 2.0 matters:
                    // integer division would turn 2.5 into 2 for six aliens and push the row 40
                    // pixels to the right.
                    target = {400 + 80 * (slot - (total - 1) / 2.0), wave.row};
                }
                layer.aliens[slot] = MakeAlien(g.type, target);
            }
    }
    // The level's name holds a backslash after the scene folder, so the path mixes both
    // separators. It is opened through PlatformFopen and not plain fopen, to which a backslash on
    // Linux is an ordinary character of a file name.
    return WriteBinary(data + "/levels/" + level.file, image.get(), sizeof(LevelImage));
}

// ------------------------------------------------------------ the plan
//
// The last levels of each list, after every capturer has had its levels,
// hold many special aliens (type 5): each drops a bonus when shot, and only
// with many drops over a campaign does the rarest kind (Max Power, one drop
// in fifty) come up at all. The levels up to the capturers' keep lean
// formations, so that dive slots come free for the capturer's dive.

// The late boss fights last minutes while the scroll runs out in seconds:
// a boss level keeps sending small waves of bonus aliens, one every
// kResupplyGap scroll steps over kResupplyWaves waves, on the two paths
// given in turn, so that energy and shields keep coming through the whole
// fight. The level grows by that much above its own waves.
constexpr int kResupplyWaves = 8;
// With 8 waves this makes a level 5600 steps higher.
constexpr int kResupplyGap = 700;

// Takes the level by value and returns the extended copy. The paths list must not be empty, as its
// size is used as a divisor, and the level's own waves plus the eight added ones should stay
// within kMaxLayers, because WriteLevel stores no layer beyond that.
Level Resupplied(Level level, const std::vector<std::string>& paths) {
    const int rise = kResupplyWaves * kResupplyGap;
    // Start positions count down through a level, so raising the level's own waves by the full
    // rise keeps them ahead of the added ones and leaves the spacing between them unchanged.
    for (Wave& w : level.waves) w.start += rise;
    level.height += rise;
    // The added waves start at 5000, 4300 and so on down to 100, which continues the falling
    // order. Each has four aliens of type 5, in rows R1 and R2 by turns, so that successive waves
    // do not aim for the same places.
    for (int i = 0; i < kResupplyWaves; ++i)
        level.waves.push_back({rise - (i + 1) * kResupplyGap + 100, 0, paths[i % paths.size()], {{5, 4}}, i % 2 ? R2 : R1, {}});
    return level;
}

// Returns the first campaign's levels. In each table the first wave starts at the level's height
// and later ones at falling positions. The order of this vector has no effect on play order, which
// the lists in WriteLists set by file name.
std::vector<Level> SceneOne() {
    std::vector<Level> v;
    // Target of the single alien that leads some mixed waves. It must come first in the targets,
    // as that alien fills slot 0. The escorts' places are then written out, because an automatic
    // row would count the leader: four escorts stand at 280 to 520, centred on 400 without it.
    const Point t2{400, 70};
    v.push_back({"scene1\\lv01.lvl", "First Contact", 1200,
                 {{1200, 0, "SL", {{4, 6}}, R2, {}},
                  {950, 0, "SR", {{11, 6}}, R1, {}},
                  {650, 0, "FT", {{14, 3}, {1, 1}, {15, 3}}, R1, {}},
                  {350, 0, "LOOP", {{4, 6}}, R3, {}},
                  {100, 0, "LOOPR", {{13, 4}}, R4, {}}}});
    v.push_back({"scene1\\lv02.lvl", "Face to Face", 1300,
                 {{1300, 0, "SL", {{11, 6}}, R2, {}},
                  {1050, 0, "SR", {{13, 4}, {5, 2}}, R1, {}},
                  {750, 0, "LOOP", {{4, 2}, {17, 2}, {4, 2}}, R3, {}},
                  {450, 0, "LOOPR", {{14, 5}}, R4, {}},
                  {150, 0, "ZIG", {{14, 6}}, R1, {}}}});
    v.push_back({"scene1\\lv03.lvl", "Deep Water", 1400,
                 {{1400, 0, "SL", {{4, 2}, {12, 2}, {4, 2}}, R2, {}},
                  {1100, 0, "SR", {{6, 5}}, R1, {}},
                  {800, 0, "FT2", {{4, 8}}, R1, {}},
                  {500, 0, "LOOP", {{24, 3}, {12, 2}}, R3, {}},
                  {200, 0, "SWEEPR", {{11, 6}}, R1, {}}}});
    // Kept under a name because a later level is made from a copy of it. A change to these waves
    // therefore changes that level as well, and the copy addresses waves by index, so inserting or
    // moving one here needs the index there adjusted.
    const Level egg = {"scene1\\lv04.lvl", "Egg Hunt", 1400,
                       {{1400, 0, "SWEEP", {{7, 2}}, R1, {}},
                        {1150, 0, "SR", {{11, 4}, {5, 2}}, R2, {}},
                        {900, 0, "SL", {{2, 1}, {4, 4}}, R3, {t2, {280, R3}, {360, R3}, {440, R3}, {520, R3}}},
                        {650, 0, "ER", {{20, 2}}, R1, {{240, 70}, {560, 70}}},
                        {350, 0, "LOOP", {{23, 5}}, R4, {}}}};
    v.push_back(egg);
    v.push_back({"scene1\\lv05.lvl", "Spinning Gun", 900,
                 {{900, -1, "DROP", {{8, 1}}, 0, {{400, 150}}},
                  {650, 0, "SL", {{21, 4}}, R3, {}},
                  {400, 0, "SR", {{16, 2}}, R1, {{240, 70}, {560, 70}}},
                  {150, 0, "FT", {{14, 6}}, R1, {}}}});
    const Level alert = {"scene1\\lv06.lvl", "Red Alert", 1300,
                         {{1300, 0, "SL", {{4, 6}}, R2, {}},
                          {1050, 0, "SR", {{10, 2}}, R1, {{240, 70}, {560, 70}}},
                          {800, 0, "LOOP", {{18, 1}, {13, 4}}, R3, {t2, {280, R3}, {360, R3}, {440, R3}, {520, R3}}},
                          {500, 0, "LOOPR", {{12, 4}}, R4, {}},
                          {200, 0, "LOOP", {{19, 1}, {11, 4}}, R5, {}}}};
    v.push_back(alert);
    v.push_back({"scene1\\lv07.lvl", "The Sweeper", 900,
                 {{900, 0, "SL", {{5, 6}}, R2, {}},
                  {700, -1, "DROP", {{9, 1}}, 0, {{400, 140}}},
                  {450, 0, "SL", {{3, 5}}, R4, {}},
                  {200, 0, "SR", {{24, 5}}, R5, {}}}});
    const Level cross = {"scene1\\lv08.lvl", "Crossfire", 1500,
                         {{1500, 0, "SL", {{17, 6}}, R2, {}},
                          {1250, 0, "SR", {{2, 1}, {13, 4}}, R1, {t2, {160, 70}, {240, 70}, {560, 70}, {640, 70}}},
                          {1000, 0, "LOOP", {{16, 3}}, R3, {}},
                          {700, 0, "LOOPR", {{21, 4}, {6, 2}}, R4, {}},
                          {400, 0, "ZIG", {{23, 5}}, R1, {}},
                          {150, 0, "EL", {{20, 2}}, R5, {{320, 290}, {480, 290}}}}};
    v.push_back(cross);
    // With the resupply waves the height becomes 6500, this level's own waves start at 6500, 6300,
    // 6050 and 5800, and the added ones follow from 5000 down.
    v.push_back(Resupplied({"scene1\\lv09.lvl", "Falling Star", 900,
                            {{900, 0, "SWEEP", {{5, 6}}, R1, {}},
                             {700, -1, "DROP", {{25, 1}}, 0, {{400, 130}}},
                             {450, 0, "FT2", {{5, 6}}, R1, {}},
                             {200, 0, "FTR", {{5, 6}}, R1, {}}}},
                           {"SL", "SR"}));
    v.push_back(Resupplied({"scene1\\lv10.lvl", "The Great One", 800,
                            {{800, 0, "SL", {{5, 8}}, R4, {}},
                             {600, -1, "DROP", {{22, 1}}, 0, {{400, 100}}},
                             {300, 0, "SR", {{5, 6}}, R5, {}}}},
                           {"LOOP", "LOOPR"}));
    // The remaining levels are variants: a copy gets a new file and name, and chosen waves get new
    // aliens. The file must be changed each time, or the variant would overwrite the level it was
    // copied from.
    Level copy = alert;
    copy.file = "scene1\\lv11.lvl";
    copy.name = "Red Planet";
    // Only waves without explicit targets are changed this way, so their rows centre themselves on
    // the new count. Ten aliens span x 40 to 760; an eleventh would put the outer centres on the
    // screen's edges, at 0 and 800.
    copy.waves[0].aliens = {{4, 3}, {5, 4}, {4, 3}};
    copy.waves[3].aliens = {{12, 2}, {5, 4}, {12, 2}};
    v.push_back(copy);
    copy = cross;
    copy.file = "scene1\\lv12.lvl";
    copy.name = "Deep Crossfire";
    copy.waves[0].aliens = {{17, 3}, {5, 4}, {17, 3}};
    v.push_back(copy);
    copy = egg;
    copy.file = "scene1\\lv13.lvl";
    copy.name = "Egg Storm";
    copy.waves[4].aliens = {{23, 3}, {5, 4}, {23, 2}};
    v.push_back(copy);
    return v;
}

// The second campaign: its own waves and paths, more aliens a wave, the
// same mechanisms.
std::vector<Level> SceneTwo() {
    std::vector<Level> v;
    const Point t2{400, 70};
    v.push_back({"scene2\\lv01.lvl", "Return Flight", 1300,
                 {{1300, 0, "WAVE", {{4, 7}}, R2, {}},
                  {1050, 0, "HOOK", {{11, 6}}, R1, {}},
                  {800, 0, "FT2R", {{14, 4}, {1, 1}, {15, 4}}, R1, {}},
                  {550, 0, "SPIRAL", {{13, 6}}, R3, {}},
                  {300, 0, "HOOKR", {{4, 2}, {3, 2}, {4, 2}}, R4, {}},
                  {80, 0, "CROSS", {{5, 2}}, R1, {}}}});
    v.push_back({"scene2\\lv02.lvl", "Swarm Front", 1400,
                 {{1400, 0, "HOOKR", {{4, 2}, {3, 3}, {4, 2}}, R2, {}},
                  {1150, 0, "WAVER", {{13, 4}, {5, 2}}, R1, {}},
                  {900, 0, "SPIRALR", {{17, 4}}, R3, {}},
                  {650, 0, "SIDE", {{14, 3}, {24, 3}}, R4, {}},
                  {350, 0, "ZIGR", {{14, 8}}, R1, {}},
                  {120, 0, "PLUNGE", {{15, 6}}, R1, {}}}});
    v.push_back({"scene2\\lv03.lvl", "Under the Tide", 1500,
                 {{1500, 0, "WAVE", {{4, 2}, {12, 2}, {4, 2}}, R2, {}},
                  {1250, 0, "SPIRAL", {{6, 6}}, R1, {}},
                  {1000, 0, "FTR", {{4, 8}}, R1, {}},
                  {750, 0, "HOOK", {{24, 4}, {12, 2}}, R3, {}},
                  {450, 0, "CROSSR", {{11, 7}}, R1, {}},
                  {200, 0, "SWEEP", {{7, 2}}, R1, {}}}});
    const Level nest = {"scene2\\lv04.lvl", "Nest of Eggs", 1500,
                        {{1500, 0, "SWEEPR", {{7, 2}}, R1, {}},
                         {1250, 0, "WAVER", {{11, 5}, {5, 2}}, R2, {}},
                         {1000, 0, "HOOKR", {{2, 1}, {4, 5}}, R3,
                          {t2, {240, R3}, {320, R3}, {400, R3}, {480, R3}, {560, R3}}},
                         {750, 0, "SIDER", {{20, 2}}, R1, {{240, 70}, {560, 70}}},
                         {450, 0, "SPIRAL", {{23, 6}}, R4, {}},
                         {150, 0, "SIDE", {{20, 2}}, R5, {{320, 290}, {480, 290}}}}};
    v.push_back(nest);
    v.push_back({"scene2\\lv05.lvl", "Twin Guns", 1000,
                 {{1000, -1, "DROP", {{8, 1}}, 0, {{400, 150}}},
                  {750, 0, "HOOK", {{21, 5}}, R3, {}},
                  {500, 0, "WAVE", {{16, 3}}, R1, {{240, 70}, {400, 70}, {560, 70}}},
                  {250, 0, "PLUNGER", {{14, 7}}, R1, {}}}});
    const Level moon = {"scene2\\lv06.lvl", "Blood Moon", 1400,
                        {{1400, 0, "WAVER", {{4, 7}}, R2, {}},
                         {1150, 0, "HOOK", {{10, 3}}, R1, {{240, 70}, {400, 70}, {560, 70}}},
                         {900, 0, "SPIRAL", {{18, 1}, {13, 5}}, R3,
                          {t2, {240, R3}, {320, R3}, {400, R3}, {480, R3}, {560, R3}}},
                         {600, 0, "SPIRALR", {{12, 5}}, R4, {}},
                         {300, 0, "HOOKR", {{19, 1}, {11, 5}}, R5, {}}}};
    v.push_back(moon);
    v.push_back({"scene2\\lv07.lvl", "Sweeper Returns", 1000,
                 {{1000, 0, "WAVE", {{5, 6}}, R2, {}},
                  {800, -1, "DROP", {{9, 1}}, 0, {{400, 140}}},
                  {550, 0, "WAVE", {{3, 6}}, R4, {}},
                  {300, 0, "WAVER", {{24, 6}}, R5, {}},
                  {100, 0, "CROSS", {{6, 4}}, R1, {}}}});
    const Level current = {"scene2\\lv08.lvl", "Cross Current", 1600,
                           {{1600, 0, "HOOK", {{17, 7}}, R2, {}},
                            {1350, 0, "WAVE", {{2, 1}, {13, 4}}, R1,
                             {t2, {160, 70}, {240, 70}, {560, 70}, {640, 70}}},
                            {1100, 0, "SPIRALR", {{16, 3}}, R3, {}},
                            {800, 0, "HOOKR", {{21, 4}, {6, 3}}, R4, {}},
                            {500, 0, "ZIG", {{23, 6}}, R1, {}},
                            {200, 0, "SIDER", {{20, 2}}, R5, {{320, 290}, {480, 290}}}}};
    v.push_back(current);
    v.push_back(Resupplied({"scene2\\lv09.lvl", "Star Fall", 1000,
                            {{1000, 0, "CROSSR", {{5, 6}}, R1, {}},
                             {800, -1, "DROP", {{25, 1}}, 0, {{400, 130}}},
                             {550, 0, "PLUNGE", {{5, 6}}, R1, {}},
                             {300, 0, "PLUNGER", {{5, 6}}, R1, {}}}},
                           {"HOOK", "HOOKR"}));
    v.push_back(Resupplied({"scene2\\lv10.lvl", "Throne of Fire", 900,
                            {{900, 0, "WAVE", {{5, 6}}, R4, {}},
                             {700, -1, "DROP", {{22, 1}}, 0, {{400, 100}}},
                             {350, 0, "WAVER", {{5, 6}}, R5, {}}}},
                           {"SPIRAL", "SPIRALR"}));
    // The variants again reuse whole levels, here moon and current. They appear only in the dragon
    // list of this scene, placed before lv10 so that the boss level still ends the campaign.
    Level copy = moon;
    copy.file = "scene2\\lv11.lvl";
    copy.name = "Red Horizon";
    copy.waves[0].aliens = {{4, 3}, {5, 4}, {4, 3}};
    copy.waves[3].aliens = {{12, 3}, {5, 4}, {12, 2}};
    v.push_back(copy);
    copy = current;
    copy.file = "scene2\\lv12.lvl";
    copy.name = "Last Stand";
    copy.waves[0].aliens = {{17, 3}, {5, 4}, {17, 3}};
    v.push_back(copy);
    return v;
}

// One line of a level list.
struct Entry {
    std::string level;  // file name in the scene folder
    // The braces in the lists follow this order, while ListText writes the keys as D, K, B, S. The
    // entry {"lv01.lvl", 0, 0, 1200, 1, ...} in first place becomes D1=1200, K1=1, B1=0 and S1=0.
    int b, s, d, k;
    std::string music;  // "" keeps the current track
};

// Builds the text of one levels.ini. Entries are numbered from 1 in the order given, so an entry's
// place in the vector decides its number, not the digits in its file name. An empty vector gives
// just the section line.
std::string ListText(const std::string& scene, const std::vector<Entry>& entries) {
    std::string t = "[DATA]\r\n";
    int n = 1;
    for (const Entry& e : entries) {
        char line[512];
        snprintf(line, sizeof line, "L%d=data\\levels\\%s\\%s\r\nD%d=%d\r\nK%d=%d\r\nB%d=%d\r\nS%d=%d\r\n", n,
                 scene.c_str(), e.level.c_str(), n, e.d, n, e.k, n, e.b, n, e.s);
        t += line;
        // Without a track the M key is left out altogether rather than written with an empty
        // value.
        if (!e.music.empty()) {
            snprintf(line, sizeof line, "M%d=data\\audio\\%s\r\n", n, e.music.c_str());
            t += line;
        }
        ++n;
    }
    return t;
}

// The three lists of a scene share its level files and differ in order, in the numbers and in the
// music. Tiger plays lv04 before lv03, and only the dragon lists contain the variants from lv11
// on.
bool WriteLists(const std::string& data) {
    const std::vector<Entry> eagle1 = {
        {"lv01.lvl", 0, 0, 1200, 1, "music1.ogg"}, {"lv02.lvl", 0, 1, 1100, 1, "music1.ogg"},
        {"lv03.lvl", 1, 1, 1000, 2, "music2.ogg"}, {"lv04.lvl", 1, 2, 950, 2, ""},
        {"lv05.lvl", 2, 1, 900, 2, "music4.ogg"},  {"lv06.lvl", 2, 0, 850, 2, "music3.ogg"},
        {"lv07.lvl", 3, 1, 1100, 1, "music4.ogg"},  {"lv08.lvl", 3, 2, 750, 3, "music3.ogg"},
        {"lv09.lvl", 0, 1, 1000, 1, "music4.ogg"},  {"lv10.lvl", 2, 2, 950, 2, "music4.ogg"},
    };
    const std::vector<Entry> tiger1 = {
        {"lv01.lvl", 0, 0, 1400, 1, "music1.ogg"}, {"lv02.lvl", 0, 1, 1300, 1, "music1.ogg"},
        {"lv04.lvl", 1, 2, 1200, 2, "music2.ogg"}, {"lv03.lvl", 1, 1, 1150, 2, ""},
        {"lv05.lvl", 2, 1, 1100, 2, "music4.ogg"}, {"lv06.lvl", 2, 0, 1050, 2, "music3.ogg"},
        {"lv07.lvl", 3, 1, 1300, 1, "music4.ogg"}, {"lv08.lvl", 3, 2, 950, 3, "music3.ogg"},
        {"lv09.lvl", 0, 1, 1200, 1, "music4.ogg"},  {"lv10.lvl", 2, 2, 1150, 2, "music4.ogg"},
    };
    const std::vector<Entry> dragon1 = {
        {"lv01.lvl", 0, 1, 1000, 2, "music1.ogg"}, {"lv02.lvl", 0, 1, 900, 2, "music1.ogg"},
        {"lv03.lvl", 1, 2, 850, 3, "music2.ogg"},  {"lv04.lvl", 1, 1, 800, 3, ""},
        {"lv05.lvl", 2, 2, 750, 3, "music4.ogg"},  {"lv06.lvl", 2, 1, 700, 3, "music3.ogg"},
        {"lv07.lvl", 3, 2, 950, 1, "music4.ogg"},  {"lv08.lvl", 3, 1, 600, 4, "music3.ogg"},
        {"lv09.lvl", 0, 2, 850, 1, "music4.ogg"},  {"lv11.lvl", 3, 2, 520, 4, "music3.ogg"},
        {"lv12.lvl", 1, 1, 500, 4, "music2.ogg"},  {"lv13.lvl", 2, 1, 480, 4, "music3.ogg"},
        {"lv10.lvl", 3, 2, 750, 2, "music4.ogg"},
    };
    // The second campaign: a step harder (more divers, more fire).
    const std::vector<Entry> eagle2 = {
        {"lv01.lvl", 1, 1, 1000, 2, "music2.ogg"}, {"lv02.lvl", 0, 1, 950, 2, "music1.ogg"},
        {"lv03.lvl", 1, 2, 900, 3, "music2.ogg"},  {"lv04.lvl", 3, 1, 850, 3, "music3.ogg"},
        {"lv05.lvl", 2, 2, 800, 3, "music4.ogg"},  {"lv06.lvl", 2, 1, 750, 3, "music3.ogg"},
        {"lv07.lvl", 0, 1, 1000, 1, "music4.ogg"},  {"lv08.lvl", 1, 2, 650, 4, "music2.ogg"},
        {"lv09.lvl", 3, 2, 900, 1, "music4.ogg"},  {"lv10.lvl", 2, 1, 850, 2, ""},
    };
    const std::vector<Entry> tiger2 = {
        {"lv01.lvl", 1, 1, 1200, 2, "music2.ogg"}, {"lv02.lvl", 0, 1, 1150, 2, "music1.ogg"},
        {"lv04.lvl", 3, 1, 1100, 2, "music3.ogg"}, {"lv03.lvl", 1, 2, 1050, 3, "music2.ogg"},
        {"lv05.lvl", 2, 2, 1000, 3, "music4.ogg"}, {"lv06.lvl", 2, 1, 950, 3, "music3.ogg"},
        {"lv07.lvl", 0, 1, 1200, 1, "music4.ogg"},  {"lv08.lvl", 1, 2, 850, 3, "music2.ogg"},
        {"lv09.lvl", 3, 2, 1100, 1, "music4.ogg"},  {"lv10.lvl", 2, 1, 1050, 2, ""},
    };
    const std::vector<Entry> dragon2 = {
        {"lv01.lvl", 1, 2, 900, 3, "music2.ogg"}, {"lv02.lvl", 0, 1, 850, 3, "music1.ogg"},
        {"lv03.lvl", 1, 2, 800, 4, "music2.ogg"}, {"lv04.lvl", 3, 1, 750, 4, "music3.ogg"},
        {"lv05.lvl", 2, 2, 700, 4, "music4.ogg"}, {"lv06.lvl", 2, 1, 650, 4, "music3.ogg"},
        {"lv07.lvl", 0, 2, 900, 1, "music4.ogg"}, {"lv08.lvl", 1, 2, 560, 5, "music2.ogg"},
        {"lv09.lvl", 3, 2, 820, 1, "music4.ogg"}, {"lv11.lvl", 2, 1, 500, 5, "music3.ogg"},
        {"lv12.lvl", 1, 2, 480, 5, "music2.ogg"}, {"lv10.lvl", 3, 2, 760, 2, "music4.ogg"},
    };
    bool ok = WriteText(data + "/levels/scene1/eagle/levels.ini", ListText("scene1", eagle1));
    // The write stands before && ok so that it is still made after an earlier failure; with the
    // operands swapped, one failed list would keep the later ones from being written.
    ok = WriteText(data + "/levels/scene1/tiger/levels.ini", ListText("scene1", tiger1)) && ok;
    ok = WriteText(data + "/levels/scene1/dragon/levels.ini", ListText("scene1", dragon1)) && ok;
    ok = WriteText(data + "/levels/scene2/eagle/levels.ini", ListText("scene2", eagle2)) && ok;
    ok = WriteText(data + "/levels/scene2/tiger/levels.ini", ListText("scene2", tiger2)) && ok;
    ok = WriteText(data + "/levels/scene2/dragon/levels.ini", ListText("scene2", dragon2)) && ok;
    return ok;
}

// The dive paths, relative to the dive's start (the alien's top-left).
bool WriteKamikaze(const std::string& data) {
    // The position in this vector becomes the number in the file name, kami0.spl to kami5.spl, so
    // reordering the paths changes which dive each file holds.
    std::vector<Path> paths;
    // A straight fall. The controls lie at about one third and two thirds of the 640 pixels, which
    // makes the curve advance at an even rate instead of easing in and out.
    paths.push_back(Chain({{0, 0}, {0, 213}, {0, 427}, {0, 640}}));
    paths.push_back(Chain({{0, 0}, {0, 200}, {-250, 260}, {-250, 130}, {-250, 0}, {-80, -30}, {0, 40}}));
    // The loop to the left is copied and its x negated to give the loop to the right. Mirror
    // cannot be used here: these points are relative to the dive's start, so the axis is x 0 and
    // not the screen's centre.
    Path right = paths.back();
    for (Curve& c : right)
        for (Point* q : {&c.start, &c.c1, &c.c2, &c.end}) q->x = -q->x;
    paths.push_back(right);
    paths.push_back(Chain({{0, 0}, {0, 150}, {200, 150}, {200, 300}, {200, 450}, {-150, 450}, {-150, 660}}));
    paths.push_back(Chain({{0, 0}, {0, 260}, {220, 260}, {220, 130}, {220, 0}, {0, -40}, {0, 30}}));
    paths.push_back(Chain({{0, 0}, {120, 80}, {-120, 160}, {0, 240}, {120, 320}, {-120, 400}, {0, 480}, {60, 520},
                           {60, 600}, {0, 660}}));
    for (size_t i = 0; i < paths.size(); ++i) {
        LevelLayer layer;
        // Each dive file is a whole LevelLayer in which just the segments and their count are
        // filled. Clearing it makes the aliens and other fields zero in the file.
        memset(&layer, 0, sizeof layer);
        PutSegments(paths[i], &layer.segmentCount, layer.segments);
        char name[64];
        snprintf(name, sizeof name, "/kamikaze/kami%zu.spl", i);
        // Stops at the first failure, leaving the later dives unwritten, unlike the level and list
        // writers, which carry on and report at the end.
        if (!WriteBinary(data + name, &layer, sizeof layer)) return false;
    }
    return true;
}

bool WriteSpriteList(const std::string& data) {
    // Lives: each boss just above its first threshold.
    const int lives[26] = {0, 0, 4, 2, 1, 3, 4, 3, 650, 900, 5, 1, 5, 2, 1, 1, 30, 2, 6, 6, 4, 6, 1800, 3, 3, 2600};
    std::string t = "[ALIENSGFX]\r\n";
    char line[64];
    // The key has the plain number and the file name two digits, as in A7=a07.tga. The upper limit
    // of 39 matches the highest frame in FirstFrame's table, so both must grow together when
    // pictures are added.
    for (int n = 1; n <= 39; ++n) {
        snprintf(line, sizeof line, "A%d=a%02d.tga\r\n", n, n);
        t += line;
    }
    t += "[SPRITES]\r\n";
    // Starts at 2, so the two leading zeros in lives are there only to let the alien type be the
    // index. Type 8, for example, gives SP8=1 and LIFE8=650.
    for (int n = 2; n <= 25; ++n) {
        snprintf(line, sizeof line, "SP%d=1\r\nLIFE%d=%d\r\n", n, n, lives[n]);
        t += line;
    }
    return WriteText(data + "/sprites/sprites.ini", t);
}

}  // namespace

// Builds the path library once and writes all level data with it. A failure in one step does not
// stop the others; the result is true only if every step succeeded.
bool WriteLevels(const std::string& data) {
    const std::map<std::string, Path> lib = Library();
    bool ok = true;
    for (const Level& l : SceneOne()) ok = WriteLevel(data, l, lib) && ok;
    for (const Level& l : SceneTwo()) ok = WriteLevel(data, l, lib) && ok;
    ok = WriteLists(data) && ok;
    ok = WriteKamikaze(data) && ok;
    ok = WriteSpriteList(data) && ok;
    return ok;
}

// The test-only program folder: the shipped data (an absolute folder) through links, except the
// second scene set, which holds the tiny lists that finish in about 150
// frames without input (and one list with no level at all).
bool WriteTestLevels(const std::string& testData, const std::string& shipped) {
    const std::string data = testData + "/data";
    // The folders must exist before anything else is done: the scene1 link is placed in
    // data/levels, and the lists go into the three list folders.
    bool ok = MakeFolders(data + "/levels/scene2/eagle") && MakeFolders(data + "/levels/scene2/tiger") &&
              MakeFolders(data + "/levels/scene2/dragon");
    if (!ok) return false;
    for (const char* sub : {"gfx", "sprites", "audio", "kamikaze", "help"}) {
        const std::string link = data + "/" + sub;
        const std::string target = shipped + "/" + sub;
        // symlink fails when the name already exists, so a link from an earlier run is removed
        // first. On a first run there is nothing to remove, and the error from unlink is ignored
        // for that reason.
        unlink(link.c_str());
        // The target is stored in the link as text, and a relative one would be resolved from the
        // link's own folder rather than the working directory, hence the need for an absolute
        // shipped path.
        if (symlink(target.c_str(), link.c_str()) != 0) ok = false;
    }
    const std::string scene1 = data + "/levels/scene1";
    unlink(scene1.c_str());
    if (symlink((shipped + "/levels/scene1").c_str(), scene1.c_str()) != 0) ok = false;
    const std::map<std::string, Path> lib = Library();
    // One wave of three aliens at x 320, 400 and 480 in row R1. Unlike in the campaign levels, its
    // start of 180 lies above the level's height of 100.
    ok = WriteLevel(data, {"scene2\\t1.lvl", "Quick One", 100, {{180, -1, "TINY", {{4, 3}}, R1, {}}}}, lib) && ok;
    ok = WriteLevel(data, {"scene2\\t2.lvl", "Quick Two", 100, {{180, -1, "TINY", {{11, 3}}, R1, {}}}}, lib) && ok;
    ok = WriteText(data + "/levels/scene2/eagle/levels.ini",
                   ListText("scene2", {{"t1.lvl", 0, 0, 2000, 0, "music1.ogg"}, {"t2.lvl", 1, 2, 2000, 0, ""}})) &&
         ok;
    ok = WriteText(data + "/levels/scene2/tiger/levels.ini",
                   ListText("scene2", {{"t1.lvl", 0, 0, 2000, 0, "music1.ogg"}})) &&
         ok;
    // Writes the section line alone, the same text ListText gives for no entries, so this list
    // exists but names no level.
    ok = WriteText(data + "/levels/scene2/dragon/levels.ini", "[DATA]\r\n") && ok;
    return ok;
}

}  // namespace datagen
