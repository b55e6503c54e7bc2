// The bitmap font against a recording picture: widths, centring, skipped
// characters, the first matching glyph, the source rectangles, the tint
// and the font without a picture; and the game's glyph tables.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <vector>

#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "tests/engine/text/recording_picture.h"

namespace {

// Runs QorFont on a RecordingPicture, so the tests read a list of drawing calls instead of pixels.
// The fixture points the global picture factory at MakeRecording, the font's constructor obtains
// its picture there, and that picture appends to this shared list. Building a font already records
// a LoadPicture, so tests that count or index all calls clear the list between construction and
// drawing. The table tests at the end need no picture and check the glyph data directly.
std::vector<PictureCall> calls;
// Lives outside the picture so that it can still be read after the font has deleted it.
bool pictureDestroyed = false;
// Makes the factory return null, which gives a font without a picture.
bool noPicture = false;

// The factory is a plain function pointer without arguments, so the list and the flag reach the
// picture through globals. The font owns the returned object.
QorGraphic* MakeRecording() {
    if (noPicture) return nullptr;
    return new RecordingPicture(&calls, &pictureDestroyed);
}

// A small table: 1, two records for '-', 5 and a high character.
const QorGlyph kSmall[] = {
    {'1', 0, 10, 20, 13, 29, 4, 10}, {'-', 0, 30, 40, 35, 42, 6, 3}, {'-', 0, 90, 90, 99, 99, 50, 10},
    {'5', 0, 50, 20, 57, 29, 8, 10}, {0xE9, 0, 60, 0, 61, 1, 2, 2},  {0, 0, 0, 0, 0, 0, 0, 0},
};

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        pictureDestroyed = false;
        noPicture = false;
        // The factory pointer is global and outlives the test, so TearDown puts the old one back.
        saved = QorFontPictureFactory;
        QorFontPictureFactory = MakeRecording;
    }
    void TearDown() override { QorFontPictureFactory = saved; }

    // Returns copies, so the result stays valid after calls is cleared for the next case.
    static std::vector<PictureCall> Blits() {
        std::vector<PictureCall> out;
        for (const PictureCall& c : calls)
            if (c.name == "BlitAlpha") out.push_back(c);
        return out;
    }
    // For SetTint the fields a to d hold red, green, blue and alpha; the reset is opaque white.
    static void ExpectResetTint(const PictureCall& c) {
        EXPECT_EQ(c.name, "SetTint");
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_EQ(c.b, 1.0f);
        EXPECT_EQ(c.c, 1.0f);
        EXPECT_EQ(c.d, 1.0f);
    }

    QorGraphic* (*saved)();
};

TEST_F(Font, ConstructorLoadsThePictureAndDestructorDeletesIt) {
    {
        QorFont font("data\\gfx\\rotw.tga", DigitsFontGlyphs);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "LoadPicture");
        EXPECT_EQ(calls[0].file, "data\\gfx\\rotw.tga");
        EXPECT_TRUE(calls[0].highColour);
        EXPECT_TRUE(calls[0].alpha);
        EXPECT_NE(font.GetFontPicture(), nullptr);
    }
    EXPECT_TRUE(pictureDestroyed);
}

// The advances of 1, 0 and 8 are 6, 10 and 9, which makes 25. Spacing is added after each glyph
// found, the last included: 25 + 3 x 2 = 31. A character without a glyph adds neither advance nor
// spacing. Text with no glyph at all measures 0, while empty or null text gives -1.
TEST_F(Font, WidthsOfThePartExamples) {
    QorFont font("rotw.tga", DigitsFontGlyphs);
    struct Case {
        const char* text;
        int spacing, width;
    } cases[] = {
        {"108", 0, 25}, {"108", 2, 31}, {"108", -1, 22}, {"4", 0, 12}, {"x", 0, 0},
        {"-5", 0, 10},  {"", 0, -1},    {nullptr, 0, -1}, {"1x0", 3, 6 + 3 + 10 + 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.GetStringWidth(c.text, c.spacing), c.width) << (c.text ? c.text : "(null)") << " " << c.spacing;
    EXPECT_TRUE(Blits().empty()) << "measuring draws nothing";
}

// The spare room is halved and rounded toward zero: (800 - 25) / 2 gives 387, and text wider than
// its span starts left of it, (20 - 25) / 2 giving -2.
TEST_F(Font, CentredBetweenTwoColumns) {
    QorFont font("rotw.tga", DigitsFontGlyphs);
    struct Case {
        int x1, x2, firstX;
    } cases[] = {{0, 800, 387}, {0, 20, -2}, {100, 125, 100}, {10, 0, -7}};
    for (const Case& c : cases) {
        calls.clear();
        font.DrawStringCentered("108", c.x1, c.x2, 33, 0);
        std::vector<PictureCall> blits = Blits();
        ASSERT_EQ(blits.size(), 3u);
        EXPECT_EQ(blits[0].x, c.firstX) << c.x1 << ".." << c.x2;
        EXPECT_EQ(blits[0].y, 33);
        EXPECT_EQ(blits[1].x, c.firstX + 6);
        EXPECT_EQ(blits[2].x, c.firstX + 16);
    }
    // Nothing drawable: nothing at all, not even the tint reset.
    calls.clear();
    font.DrawStringCentered("abc", 0, 800, 0, 0);
    font.DrawStringCentered("", 0, 800, 0, 0);
    font.DrawStringCentered(nullptr, 0, 800, 0, 0);
    EXPECT_TRUE(calls.empty());
}

// Glyph boxes include their last column and row, but the blit takes exclusive right and bottom
// edges: the box 10..13 x 20..29 becomes 10, 20, 14, 30. The pen then moves by advance plus
// spacing, 7 + 4 + 2 = 13, and the skipped ? does not move it.
TEST_F(Font, GlyphsAreCutInclusiveAndThePenMoves) {
    QorFont font("small.tga", kSmall);
    calls.clear();
    font.DrawString("A1?5", 7, -3, 2);
    std::vector<PictureCall> blits = Blits();
    ASSERT_EQ(blits.size(), 2u) << "A and ? have no glyph and are skipped";
    EXPECT_EQ(blits[0].x, 7) << "the 1 at x itself";
    EXPECT_EQ(blits[0].y, -3);
    EXPECT_EQ(blits[0].a, 10.0f);
    EXPECT_EQ(blits[0].b, 20.0f);
    EXPECT_EQ(blits[0].c, 14.0f);
    EXPECT_EQ(blits[0].d, 30.0f);
    EXPECT_EQ(blits[1].x, 7 + 4 + 2);
    EXPECT_EQ(blits[1].c, 58.0f);
    ExpectResetTint(calls.back());
}

// Where char is signed, '\xE9' is negative while the record holds 233, so the comparison has to be
// made on unsigned bytes. The closing record's 0 is an end mark and must not be found as a
// character.
TEST_F(Font, FirstMatchingGlyphWinsAndCharactersCompareAsBytes) {
    QorFont font("small.tga", kSmall);
    EXPECT_EQ(font.FindGlyph('-'), 1);
    EXPECT_EQ(font.FindGlyph('5'), 3);
    EXPECT_EQ(font.FindGlyph('\xE9'), 4);
    EXPECT_EQ(font.FindGlyph('A'), -1);
    EXPECT_EQ(font.FindGlyph('\0'), -1);
    calls.clear();
    font.DrawNumber(-5, 0, 0, 0);
    std::vector<PictureCall> blits = Blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].a, 30.0f) << "the first '-' record";
    // The first '-' record advances by 6; the second would put the 5 at 50.
    EXPECT_EQ(blits[1].x, 6);
    EXPECT_EQ(font.GetStringWidth("-", 0), 6);
}

TEST_F(Font, NumbersInDecimal) {
    QorFont font("rotw.tga", DigitsFontGlyphs);
    calls.clear();
    font.DrawNumber(-5, 0, 0, 0);
    ASSERT_EQ(Blits().size(), 1u) << "no minus sign in the digits font";
    EXPECT_EQ(Blits()[0].a, 64.0f);
    calls.clear();
    // The most negative int cannot be negated within its type, yet all ten digits of 2147483648
    // must appear; the minus sign has no glyph here.
    font.DrawNumber(INT_MIN, 0, 0, 0);
    EXPECT_EQ(Blits().size(), 10u);
    calls.clear();
    font.DrawNumber(0, 0, 0, 0);
    EXPECT_EQ(Blits().size(), 1u);
}

// At alpha exactly 1.0 no tint is set before the glyphs. Any other value is passed on as it is,
// even 1.5, with white as the colour. Either way the last call sets the tint back to opaque white.
TEST_F(Font, TintFollowsAlphaAndIsAlwaysReset) {
    QorFont font("rotw.tga", DigitsFontGlyphs);
    calls.clear();
    font.DrawString("12", 0, 0, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "BlitAlpha") << "alpha 1.0 keeps the caller's tint for the glyphs";
    ExpectResetTint(calls[2]);

    for (float alpha : {0.5f, 0.0f, 1.5f}) {
        font.SetFontAlpha(alpha);
        calls.clear();
        font.DrawString("1", 0, 0, 0);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].name, "SetTint");
        EXPECT_EQ(calls[0].a, 1.0f);
        EXPECT_EQ(calls[0].d, alpha);
        EXPECT_EQ(calls[1].name, "BlitAlpha");
        ExpectResetTint(calls[2]);
    }

    // An empty text, or one with nothing drawable, still resets the tint.
    font.SetFontAlpha(1.0f);
    // Unlike DrawStringCentered, which makes no call for such texts, DrawString still resets the
    // tint.
    for (const char* text : {"", "abc"}) {
        calls.clear();
        font.DrawString(text, 0, 0, 0);
        ASSERT_EQ(calls.size(), 1u) << text;
        ExpectResetTint(calls[0]);
    }
}

// Lacking a picture, even a drawable text measures -1 and lookups fail, and there is nothing to
// reset a tint on.
TEST_F(Font, WithoutAPictureNothingIsDrawnOrMeasured) {
    noPicture = true;
    QorFont font("rotw.tga", DigitsFontGlyphs);
    EXPECT_EQ(font.GetFontPicture(), nullptr);
    EXPECT_EQ(font.GetStringWidth("108", 0), -1);
    EXPECT_EQ(font.FindGlyph('1'), -1);
    font.DrawString("108", 0, 0, 0);
    font.DrawString("", 0, 0, 0);
    font.DrawStringCentered("108", 0, 800, 0, 0);
    font.DrawNumber(5, 0, 0, 0);
    EXPECT_TRUE(calls.empty());
}

// With a picture but no table, measuring and lookup fail in the same way, but DrawString still
// reaches its tint reset.
TEST_F(Font, WithoutATableNothingIsFound) {
    QorFont font("rotw.tga", nullptr);
    EXPECT_EQ(font.GetStringWidth("1", 0), -1);
    EXPECT_EQ(font.FindGlyph('1'), -1);
    calls.clear();
    font.DrawString("1", 0, 0, 0);
    ASSERT_EQ(calls.size(), 1u);
    ExpectResetTint(calls[0]);
}

// ---------------------------------------------------------------- the tables

int Count(const QorGlyph* table) {
    // Counts up to the record whose character is 0, so a table without that end mark would be read
    // past its end.
    int n = 0;
    while (table[n].character != 0) ++n;
    return n;
}

// Checks one table for its length, for boxes that are ordered and stay within maxX and maxY (both
// inclusive), and for positive advances. A repeated character is an error here because FindGlyph
// returns the first match and would never reach the second.
void CheckTable(const QorGlyph* table, int count, int maxX, int maxY, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Count(table), count);
    std::set<int> seen;
    for (int i = 0; i < count; ++i) {
        const QorGlyph& g = table[i];
        EXPECT_TRUE(seen.insert(g.character).second) << "character " << g.character << " twice";
        EXPECT_EQ(g.reserved, 0);
        EXPECT_LE(g.x1, g.x2) << g.character;
        EXPECT_LE(g.y1, g.y2) << g.character;
        EXPECT_LE(g.x2, maxX) << g.character;
        EXPECT_LE(g.y2, maxY) << g.character;
        EXPECT_GT(g.advance, 0) << g.character;
        // The space is exempt, as its height need not match its box.
        if (g.character != ' ') {
            EXPECT_EQ(g.height, g.y2 - g.y1 + 1) << g.character;
        }
    }
}

TEST(FontTables, ShapesOfTheGameTables) {
    CheckTable(DigitsFontGlyphs, 10, 121, 31, "digits");
    CheckTable(EffectsFontGlyphs, 68, 127, 127, "effects");
    CheckTable(TextFontGlyphs, 76, 255, 127, "text");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(DigitsFontGlyphs[i].character, '0' + i);
    const char* order = " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/@.?!";
    for (int i = 0; i < 68; ++i) EXPECT_EQ(EffectsFontGlyphs[i].character, static_cast<uint8_t>(order[i])) << i;
    EXPECT_EQ(EffectsFontGlyphs[0].height, 3);
    // Index 75 is the last of the 76 glyphs.
    const QorGlyph& space = TextFontGlyphs[75];
    EXPECT_EQ(space.character, ' ');
    EXPECT_EQ(space.x2, 10);
    EXPECT_EQ(space.advance, 10);
    EXPECT_EQ(space.height, 1);
}

// A missing glyph is skipped without any error, so the number of blits must equal the text length;
// spaces count too, since the effects table has a glyph for them.
TEST_F(Font, GameTextsDrawWhole) {
    QorFont effects("fonte2.tga", EffectsFontGlyphs);
    for (const char* praise : {"Cool!", "Yeah!", "Awesome!", "WOW!", "WoooO!", "Great!", "Good Job!", "Perfect!",
                               "Brilliant!", "Well done!", "Fantastic!", "Super!", "Terrific!", "Holala!"}) {
        calls.clear();
        effects.DrawString(praise, 0, 0, 0);
        EXPECT_EQ(Blits().size(), std::strlen(praise)) << praise;
    }
    QorFont text("trebuchet.tga", TextFontGlyphs);
    EXPECT_EQ(text.GetStringWidth("Paused", 0), 6 + 6 + 6 + 5 + 7 + 7);
    EXPECT_EQ(text.GetStringWidth("-1250-", 0), 5 + 4 + 7 + 6 + 7 + 5);
    // The two texts differ by four spaces, each 10 wide.
    EXPECT_EQ(text.GetStringWidth("Level 3 - The Nest", 0),
              text.GetStringWidth("Level3-TheNest", 0) + 4 * 10);
    EXPECT_EQ(text.GetStringWidth("Q:", 0), 9) << "':' has no glyph";
}

}  // namespace
