// The lint of the generated pictures: every file the game reads exists in
// the case it spells, decodes with the imaging kit to the size its cut
// rectangles need, and holds ink only where the game cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/datagen/lint_support.h"
#include "engine/text/FontGlyphs.h"

namespace {

struct PictureRule {
    const char* path;  // under data\ (exact case)
    int width, height;  // the size the cuts need
    bool exact;         // the size is fixed, not a minimum
    bool alpha;         // a 32-bit TGA with an alpha channel
};

const PictureRule kPictures[] = {
    {"gfx\\mouse.tga", 1, 1, false, true},
    {"gfx\\shippy.tga", 46, 210, true, true},
    {"gfx\\weapons.tga", 512, 512, true, true},
    {"gfx\\bar1.tga", 800, 120, false, true},
    {"gfx\\trebuchet.tga", 256, 128, true, true},
    {"gfx\\rotw.tga", 128, 32, true, true},
    {"gfx\\fonte2.tga", 128, 128, true, true},
    {"gfx\\jungle.tga", 1, 1, false, false},
    {"gfx\\marine.tga", 1, 1, false, false},
    {"gfx\\water.tga", 256, 128, true, true},
    {"gfx\\volcano.tga", 1, 1, false, true},
    {"gfx\\lava.tga", 1, 1, false, false},
    {"gfx\\planet1.tga", 800, 512, true, true},
    {"gfx\\planet2.tga", 512, 512, false, true},
    {"gfx\\bonus\\shield.tga", 1, 1, false, true},
    {"gfx\\bonus\\speedup.tga", 1, 1, false, true},
    {"gfx\\bonus\\powerup.tga", 1, 1, false, true},
    {"gfx\\bonus\\bonus1000.tga", 1, 1, false, true},
    {"gfx\\bonus\\maxpower.tga", 1, 1, false, true},
    {"gfx\\bonus\\smartbomb.tga", 1, 1, false, true},
    {"gfx\\bonus\\autofire.tga", 1, 1, false, true},
    {"gfx\\bonus\\electro.tga", 1, 1, false, true},
    {"gfx\\gameover.bmp", 800, 600, true, false},
    {"gfx\\eagle.bmp", 800, 600, true, false},
    {"gfx\\tiger.bmp", 800, 600, true, false},
    {"gfx\\dragon.bmp", 800, 600, true, false},
    {"gfx\\congratext.tga", 1, 1, false, true},
    {"gfx\\plopq.bmp", 112, 96, false, false},
    {"gfx\\logo1.bmp", 3, 3, false, false},
    {"gfx\\brondel.bmp", 1, 1, false, false},
    {"gfx\\qor.bmp", 1, 1, false, false},
    {"gfx\\options.bmp", 800, 600, true, false},
    {"gfx\\ways.bmp", 800, 600, true, false},
    {"gfx\\waysblack.bmp", 800, 600, true, false},
};

// Sprite frames 1..39 and their sizes (the level records carry them).
const int kSpriteSizes[40][2] = {
    {0, 0},     {40, 40},   {40, 40},   {50, 50},   {50, 50},   {50, 50},   {50, 50},   {50, 50},
    {50, 50},   {50, 50},   {60, 60},   {40, 40},   {40, 40},   {40, 40},   {56, 60},   {120, 120},
    {108, 129}, {56, 50},   {40, 40},   {40, 40},   {40, 40},   {40, 40},   {56, 60},   {56, 60},
    {56, 60},   {60, 60},   {60, 60},   {40, 40},   {40, 40},   {50, 50},   {50, 50},   {50, 50},
    {56, 50},   {200, 200}, {200, 200}, {200, 200}, {200, 200}, {40, 40},   {40, 40},   {160, 160},
};

// Checks the file's header: a type-2 TGA (32 bits with 8 alpha bits, or 24
// for an opaque picture) or a 24-bit BI_RGB bottom-up BMP.
void ExpectFileFormat(const std::string& path, bool alpha) {
    const std::vector<uint8_t> b = lint::Read(path);
    ASSERT_GE(b.size(), 54u) << path;
    if (path.compare(path.size() - 4, 4, ".bmp") == 0) {
        EXPECT_EQ(b[0], 'B') << path;
        EXPECT_EQ(b[1], 'M') << path;
        uint32_t header, compression;
        int32_t height;
        uint16_t bits;
        memcpy(&header, &b[14], 4);
        memcpy(&height, &b[22], 4);
        memcpy(&bits, &b[28], 2);
        memcpy(&compression, &b[30], 4);
        EXPECT_EQ(header, 40u) << path;
        EXPECT_EQ(bits, 24) << path;
        EXPECT_EQ(compression, 0u) << path;
        EXPECT_GT(height, 0) << path << ": bottom-up rows";
    } else {
        EXPECT_EQ(b[2], 2) << path << ": uncompressed true colour";
        if (alpha) {
            EXPECT_EQ(b[16], 32) << path;
            EXPECT_EQ(b[17] & 0x0F, 8) << path << ": 8 alpha bits";
        } else {
            EXPECT_TRUE(b[16] == 24 || b[16] == 32) << path;
        }
        EXPECT_EQ(b[17] & 0x20, 0) << path << ": bottom-left origin";
    }
}

int InkIn(const CxImage& image, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += lint::AlphaAt(image, x, y) > 0;
    return n;
}

TEST(DataPictures, EveryPictureDecodesToTheSizeItsCutsNeed) {
    REQUIRE_GENERATED_DATA();
    for (const PictureRule& rule : kPictures) {
        SCOPED_TRACE(rule.path);
        const std::string path = lint::InData(rule.path);
        auto image = lint::Decode(path);
        ASSERT_GT(image->width, 0u);
        ASSERT_GT(image->height, 0u);
        if (rule.exact) {
            EXPECT_EQ(int(image->width), rule.width);
            EXPECT_EQ(int(image->height), rule.height);
        } else {
            EXPECT_GE(int(image->width), rule.width);
            EXPECT_GE(int(image->height), rule.height);
        }
        EXPECT_EQ(ImageColorType(image.get()) == COLORTYPE_ALPHA, rule.alpha);
        ExpectFileFormat(path, rule.alpha);
    }
    // Drawn where their width sets the place: congratext at x 280 ends by
    // the screen's right edge; the bonus icons are their own pick-up boxes.
    EXPECT_LE(lint::Decode(lint::InData("gfx\\congratext.tga"))->width, 520u);
    for (int frame = 1; frame <= 39; ++frame) {
        char name[32];
        snprintf(name, sizeof name, "sprites\\a%02d.tga", frame);
        SCOPED_TRACE(name);
        auto image = lint::Decode(lint::InData(name));
        EXPECT_EQ(int(image->width), kSpriteSizes[frame][0]);
        EXPECT_EQ(int(image->height), kSpriteSizes[frame][1]);
        ExpectFileFormat(lint::InData(name), true);
        // An alien with ink, a clear 1-pixel border (it is drawn turned).
        const int w = int(image->width), h = int(image->height);
        EXPECT_GT(InkIn(*image, 0, 0, w, h), w * h / 8);
        EXPECT_EQ(InkIn(*image, 0, 0, w, 1) + InkIn(*image, 0, h - 1, w, h) + InkIn(*image, 0, 0, 1, h) +
                      InkIn(*image, w - 1, 0, w, h),
                  0);
    }
}

TEST(DataPictures, TransparencyIsWhereTheGameNeedsIt) {
    REQUIRE_GENERATED_DATA();
    // The volcano needs holes for the lava; the planet's near strips gaps,
    // its far strip none; the water is translucent throughout.
    auto volcano = lint::Decode(lint::InData("gfx\\volcano.tga"));
    const int vw = int(volcano->width), vh = int(volcano->height);
    EXPECT_LT(InkIn(*volcano, 0, 0, vw, vh), vw * vh * 95 / 100);
    EXPECT_GT(InkIn(*volcano, 0, 0, vw, vh), vw * vh / 2);
    auto planet = lint::Decode(lint::InData("gfx\\planet1.tga"));
    EXPECT_EQ(InkIn(*planet, 272, 0, 527, 512), 255 * 512);
    EXPECT_LT(InkIn(*planet, 0, 0, 255, 512), 255 * 512);
    EXPECT_LT(InkIn(*planet, 545, 0, 800, 512), 255 * 512);
    auto water = lint::Decode(lint::InData("gfx\\water.tga"));
    for (int y = 0; y < int(water->height); y += 7)
        for (int x = 0; x < int(water->width); x += 7) {
            const int a = lint::AlphaAt(*water, x, y);
            ASSERT_TRUE(a >= 70 && a <= 160) << x << "," << y << " alpha " << a;
        }
    // The mouse pointer's hot spot is its top-left pixel.
    EXPECT_GT(lint::AlphaAt(*lint::Decode(lint::InData("gfx\\mouse.tga")), 0, 0), 0);
}

struct Rect {
    int x1, y1, x2, y2;  // exclusive corners
};

TEST(DataPictures, WayCaptionsLieInsideTheBoxesTheGameBlacksOut) {
    REQUIRE_GENERATED_DATA();
    // The way screen blacks out the captions of the two ways not chosen by
    // filling these rectangles; a caption reaching past one leaves its
    // outline around the black. Just outside each side, the picture must
    // look like the ground a few pixels further out (a star may differ, a
    // stroked edge differs along its whole length).
    auto ways = lint::Decode(lint::InData("gfx\\ways.bmp"));
    ASSERT_EQ(ways->width, 800u);
    auto colour = [&](int x, int y) { return ImagePixel(ways.get(), x, int(ways->height) - 1 - y, false); };
    auto differs = [&](int x, int y, int dx, int dy) {
        const RGBQUAD a = colour(x, y), b = colour(x + dx, y + dy);
        return std::abs(a.rgbRed - b.rgbRed) > 24 || std::abs(a.rgbGreen - b.rgbGreen) > 24 ||
               std::abs(a.rgbBlue - b.rgbBlue) > 24;
    };
    for (const Rect& r : {Rect{27, 494, 212, 588}, Rect{323, 495, 498, 573}, Rect{563, 493, 790, 573}}) {
        SCOPED_TRACE(r.x1);
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int x = r.x1; x < r.x2; ++x) {
            top += differs(x, r.y1 - 1, 0, -3);
            bottom += differs(x, r.y2, 0, 3);
        }
        for (int y = r.y1; y < r.y2; ++y) {
            left += differs(r.x1 - 1, y, -3, 0);
            right += differs(r.x2, y, 3, 0);
        }
        EXPECT_LT(top, (r.x2 - r.x1) / 4);
        EXPECT_LT(bottom, (r.x2 - r.x1) / 4);
        EXPECT_LT(left, (r.y2 - r.y1) / 4);
        EXPECT_LT(right, (r.y2 - r.y1) / 4);
    }
}

bool Inside(const Rect& r, int x, int y) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; }

// The opaque screens' pixels, counted from the top row.
struct Screen {
    explicit Screen(const char* name) : image(lint::Decode(lint::InData(name))) {}
    RGBQUAD At(int x, int y) const { return lint::PixelAt(*image, x, y); }
    double Luminance(int x, int y) const { return lint::Luminance(At(x, y)); }
    std::unique_ptr<CxImage> image;
};

TEST(DataPictures, WayCaptionBoxesSitOnABlackBand) {
    REQUIRE_GENERATED_DATA();
    // Around each box the game fills black, the picture is black too, so a
    // blacked-out caption is one with the band it sits on.
    for (const char* name : {"gfx\\ways.bmp", "gfx\\waysblack.bmp"}) {
        SCOPED_TRACE(name);
        const Screen ways(name);
        ASSERT_EQ(ways.image->width, 800u);
        for (const Rect& r : {Rect{27, 494, 212, 588}, Rect{323, 495, 498, 573}, Rect{563, 493, 790, 573}}) {
            int lit = 0;
            for (int y = std::max(0, r.y1 - 8); y < std::min(600, r.y2 + 8); ++y)
                for (int x = std::max(0, r.x1 - 8); x < std::min(800, r.x2 + 8); ++x) {
                    if (Inside(r, x, y)) continue;
                    const RGBQUAD c = ways.At(x, y);
                    lit += std::max({c.rgbRed, c.rgbGreen, c.rgbBlue}) > 8;
                }
            EXPECT_EQ(lit, 0) << "pixels not black around the box at " << r.x1 << "," << r.y1;
        }
    }
}

TEST(DataPictures, OptionsMarkersSitInEmptyGroovesAndSockets) {
    REQUIRE_GENERATED_DATA();
    const Screen options("gfx\\options.bmp");
    ASSERT_EQ(options.image->width, 800u);
    const double marker = lint::Luminance(RGBQUAD{128, 128, 128, 255});
    // A hollow: every pixel of the rectangle dark enough for the grey
    // marker to stand out (3:1), with a lit rim within 4 pixels outside it.
    auto expectHollow = [&](const Rect& r, const std::string& what) {
        double brightest = 0;
        for (int y = r.y1; y < r.y2; ++y)
            for (int x = r.x1; x < r.x2; ++x) brightest = std::max(brightest, options.Luminance(x, y));
        EXPECT_GE(lint::ContrastRatio(marker, brightest), 3.0) << what;
        double rim = 0;
        for (int d = 1; d <= 4; ++d)
            for (int x = r.x1; x < r.x2; ++x) rim = std::max(rim, options.Luminance(x, r.y2 - 1 + d));
        EXPECT_GE(lint::ContrastRatio(rim, brightest), 3.0) << what << ": no lit rim under it";
    };
    // The volume tracks: empty along the whole way their markers travel
    // (x 350..555), a pixel around.
    expectHollow({349, 171, 556, 183}, "music groove");
    expectHollow({349, 233, 556, 245}, "effects groove");
    // The choices' markers, each in a socket two pixels larger than itself.
    for (const Rect& m : {Rect{390, 515, 400, 525}, Rect{510, 515, 520, 525}, Rect{359, 406, 369, 416},
                          Rect{452, 406, 462, 416}, Rect{548, 406, 558, 416}})
        expectHollow({m.x1 - 2, m.y1 - 2, m.x2 + 2, m.y2 + 2}, "socket at " + std::to_string(m.x1));
}

TEST(DataPictures, GameOverCountdownHasALightUncutAreaItContrastsWith) {
    REQUIRE_GENERATED_DATA();
    const Screen over("gfx\\gameover.bmp");
    ASSERT_EQ(over.image->width, 800u);
    // The countdown's digit: a TextFont glyph at (786, 586), tinted 60 %
    // black over the picture. Its box, a pixel around, is one colour.
    int w = 0, h = 0;
    for (const QorGlyph* g = TextFontGlyphs; g->character; ++g)
        if (g->character >= '0' && g->character <= '9') {
            w = std::max(w, g->x2 - g->x1 + 1);
            h = std::max(h, g->y2 - g->y1 + 1);
        }
    const Rect area{785, 585, 786 + w + 1, 586 + h + 1};
    ASSERT_LE(area.x2, 800);
    ASSERT_LE(area.y2, 600);
    double r = 0, g = 0, b = 0;
    for (int y = area.y1; y < area.y2; ++y)
        for (int x = area.x1; x < area.x2; ++x) {
            const RGBQUAD c = over.At(x, y);
            r += c.rgbRed, g += c.rgbGreen, b += c.rgbBlue;
        }
    const double n = (area.x2 - area.x1) * (area.y2 - area.y1);
    const RGBQUAD mean{uint8_t(b / n), uint8_t(g / n), uint8_t(r / n), 255};
    for (int y = area.y1; y < area.y2; ++y)
        for (int x = area.x1; x < area.x2; ++x)
            EXPECT_LE(lint::DeltaE(lint::ToLab(over.At(x, y)), lint::ToLab(mean)), 6.0) << x << "," << y;
    const RGBQUAD ink{uint8_t(mean.rgbBlue * 0.4), uint8_t(mean.rgbGreen * 0.4), uint8_t(mean.rgbRed * 0.4), 255};
    EXPECT_GE(lint::ContrastRatio(lint::Luminance(mean), lint::Luminance(ink)), 4.5);
    // Uncut: the area ends inside the picture, short of its right and
    // bottom edges.
    for (const auto& edge : {std::make_pair(799, area.y1 + h / 2), std::make_pair(area.x1 + w / 2, 599)})
        EXPECT_GT(lint::DeltaE(lint::ToLab(over.At(edge.first, edge.second)), lint::ToLab(mean)), 20.0)
            << edge.first << "," << edge.second;
}

// Every rectangle the game cuts from weapons.tga.
const Rect kAtlas[] = {
    {313, 89, 381, 161},  {397, 20, 477, 101},  {5, 33, 11, 43},      {23, 31, 31, 50},    {88, 7, 119, 77},
    {60, 156, 76, 187},   {189, 17, 196, 76},   {166, 4, 176, 175},   {21, 235, 41, 257},  {363, 168, 418, 231},
    {363, 250, 416, 309}, {418, 327, 473, 391}, {363, 327, 418, 391}, {204, 132, 241, 170}, {45, 467, 89, 492},
    {222, 20, 252, 71},   {72, 376, 78, 383},   {162, 283, 177, 297}, {134, 418, 148, 434}, {158, 382, 167, 410},
    {163, 362, 169, 369}, {119, 211, 134, 235}, {144, 211, 159, 235}, {59, 313, 72, 326},  {42, 97, 57, 112},
    {118, 76, 157, 117},  {229, 192, 337, 321}, {63, 259, 80, 276},   {394, 440, 421, 467}, {450, 450, 461, 461},
    {59, 425, 76, 453},   {22, 430, 41, 452},   {169, 423, 202, 435}, {121, 452, 149, 482}, {129, 337, 143, 351},
    {92, 213, 99, 220},   {60, 374, 69, 383},   {16, 359, 50, 392},   {18, 267, 44, 291},  {97, 254, 105, 262},
    {17, 128, 36, 148},   {21, 5, 32, 21},      {99, 256, 102, 259},  {110, 134, 143, 196}, {108, 376, 125, 394},
    {116, 448, 155, 487}, {152, 224, 155, 227}, {174, 204, 213, 245}, {117, 78, 156, 118}, {211, 340, 354, 480},
};

TEST(DataPictures, AtlasHoldsInkInEveryCutAndNothingElsewhere) {
    REQUIRE_GENERATED_DATA();
    auto atlas = lint::Decode(lint::InData("gfx\\weapons.tga"));
    ASSERT_EQ(atlas->width, 512u);
    for (const Rect& r : kAtlas)
        EXPECT_GT(InkIn(*atlas, r.x1, r.y1, r.x2, r.y2), 0) << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
    int stray = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            bool cut = false;
            for (const Rect& r : kAtlas) cut = cut || Inside(r, x, y);
            if (!cut && lint::AlphaAt(*atlas, x, y) > 0) ++stray;
        }
    EXPECT_EQ(stray, 0) << "pixels outside every cut rectangle";
    // A rectangle that lies in no other keeps its outer ring clear, so a
    // filtered or turned draw picks up nothing of a neighbour.
    for (const Rect& r : kAtlas) {
        bool nested = false;
        for (const Rect& o : kAtlas)
            if (&o != &r && !(o.x2 <= r.x1 || r.x2 <= o.x1 || o.y2 <= r.y1 || r.y2 <= o.y1)) nested = true;
        if (nested) continue;
        // The smallest enemy shots (kinds 2 and 7, 6 x 7, drawn unturned)
        // fill their whole rectangles; the pixels around them stay clear
        // instead.
        if ((r.x1 == 163 && r.y1 == 362) || (r.x1 == 72 && r.y1 == 376)) {
            const int around = InkIn(*atlas, r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y1) +
                               InkIn(*atlas, r.x1 - 1, r.y2, r.x2 + 1, r.y2 + 1) +
                               InkIn(*atlas, r.x1 - 1, r.y1, r.x1, r.y2) + InkIn(*atlas, r.x2, r.y1, r.x2 + 1, r.y2);
            EXPECT_EQ(around, 0) << "around the shot at " << r.x1 << "," << r.y1;
            continue;
        }
        // The vertical laser tile is tiled downward: its rows run to its
        // top and bottom edges, only its side columns stay clear.
        const bool tile = r.x1 == 222 && r.y1 == 20;
        const int rows = tile ? 0 : InkIn(*atlas, r.x1, r.y1, r.x2, r.y1 + 1) + InkIn(*atlas, r.x1, r.y2 - 1, r.x2, r.y2);
        const int ring = rows + InkIn(*atlas, r.x1, r.y1, r.x1 + 1, r.y2) + InkIn(*atlas, r.x2 - 1, r.y1, r.x2, r.y2);
        EXPECT_EQ(ring, 0) << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
    }
}

// The sprites of everything that can hit: the ship's six shots and the
// enemy shots' kinds (the harmless flash of kind 13 is drawn at a third of
// its alpha and is left out; the large shots are trails and gun flashes
// that hit nothing).
struct ShotSprite {
    const char* name;
    Rect r;
};
const ShotSprite kShotSprites[] = {
    {"small shot", {5, 33, 11, 43}},      {"medium shot", {23, 31, 31, 50}},   {"piercing shot", {88, 7, 119, 77}},
    {"fireball", {60, 156, 76, 187}},     {"laser bolt", {189, 17, 196, 76}},  {"laser beam", {166, 4, 176, 175}},
    {"enemy 2", {72, 376, 78, 383}},      {"enemy 4", {162, 283, 177, 297}},   {"enemy 5", {134, 418, 148, 434}},
    {"enemy 6", {158, 382, 167, 410}},    {"enemy 7", {163, 362, 169, 369}},   {"enemy 8", {119, 211, 134, 235}},
    {"enemy 9", {59, 313, 72, 326}},      {"enemy 10", {42, 97, 57, 112}},     {"enemy 12", {118, 76, 157, 117}},
    {"enemy 14", {63, 259, 80, 276}},     {"enemy 15", {394, 440, 421, 467}},  {"enemy 16", {450, 450, 461, 461}},
};

// A shot reads on every ground when it is no speck (half of its rectangle
// opaque) and has a bright core.
TEST(DataPictures, ShotSpritesAreSolidWithABrightCore) {
    REQUIRE_GENERATED_DATA();
    auto atlas = lint::Decode(lint::InData("gfx\\weapons.tga"));
    ASSERT_EQ(atlas->width, 512u);
    for (const ShotSprite& shot : kShotSprites) {
        SCOPED_TRACE(shot.name);
        const Rect& r = shot.r;
        int opaque = 0;
        double brightest = 0;
        for (int y = r.y1; y < r.y2; ++y)
            for (int x = r.x1; x < r.x2; ++x) {
                const RGBQUAD c = lint::PixelAt(*atlas, x, y);
                if (c.rgbReserved < 128) continue;
                ++opaque;
                brightest = std::max(brightest, lint::Luminance(c));
            }
        const int area = (r.x2 - r.x1) * (r.y2 - r.y1);
        EXPECT_GE(opaque * 2, area) << opaque << " of " << area << " pixels opaque";
        EXPECT_GE(brightest, 0.8);
    }
}

TEST(DataPictures, FontGlyphBoxesHoldInkAndNothingOutsideThem) {
    REQUIRE_GENERATED_DATA();
    struct Font {
        const char* path;
        const QorGlyph* table;
    };
    for (const Font& font : {Font{"gfx\\trebuchet.tga", TextFontGlyphs}, Font{"gfx\\rotw.tga", DigitsFontGlyphs},
                             Font{"gfx\\fonte2.tga", EffectsFontGlyphs}}) {
        SCOPED_TRACE(font.path);
        auto image = lint::Decode(lint::InData(font.path));
        const int w = int(image->width), h = int(image->height);
        std::vector<bool> inBox(size_t(w) * h, false);
        for (const QorGlyph* g = font.table; g->character; ++g) {
            ASSERT_LT(g->x2, w);
            ASSERT_LT(g->y2, h);
            for (int y = g->y1; y <= g->y2; ++y)
                for (int x = g->x1; x <= g->x2; ++x) inBox[size_t(y) * w + x] = true;
            // Only the first record of a character is ever drawn.
            bool first = true;
            for (const QorGlyph* e = font.table; e != g; ++e) first = first && e->character != g->character;
            if (!first) continue;
            const int ink = InkIn(*image, g->x1, g->y1, g->x2 + 1, g->y2 + 1);
            if (g->character == ' ')
                EXPECT_EQ(ink, 0) << "space";
            else
                EXPECT_GT(ink, 0) << "glyph " << g->character;
        }
        int stray = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) stray += !inBox[size_t(y) * w + x] && lint::AlphaAt(*image, x, y) > 0;
        EXPECT_EQ(stray, 0);
    }
    // In fonte2 "0" and "?" overlap the next glyph's pen step by a column:
    // their last column stays empty.
    auto effects = lint::Decode(lint::InData("gfx\\fonte2.tga"));
    for (const QorGlyph* g = EffectsFontGlyphs; g->character; ++g)
        if (g->character == '0' || g->character == '?') {
            EXPECT_EQ(InkIn(*effects, g->x2, g->y1, g->x2 + 1, g->y2 + 1), 0) << g->character;
        }
}

}  // namespace
