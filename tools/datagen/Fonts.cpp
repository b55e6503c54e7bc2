#include "tools/datagen/Fonts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/text/FontGlyphs.h"
#include "tools/datagen/Canvas.h"

namespace datagen {

namespace {

const char* const kFaceFiles[kStyleCount] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};

struct FontState {
    FT_Library library = nullptr;
    FT_Face faces[kStyleCount] = {};
    std::unique_ptr<Canvas> pictures[3];
};
FontState state;

// A glyph's coverage: rows top first, with its left bearing and its top
// above the baseline.
struct Coverage {
    int width = 0, rows = 0, left = 0, top = 0;
    std::vector<uint8_t> alpha;
};

Coverage Render(FT_Face face, char c, double pixels, double squeeze) {
    Coverage out;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * 64)), 72, 72);
    // A narrow box squeezes the letter sideways rather than shrinking it,
    // so that every letter keeps the font's height.
    FT_Matrix matrix = {FT_Fixed(std::lround(squeeze * 65536)), 0, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
    if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return out;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.width = int(bm.width);
    out.rows = int(bm.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.alpha.resize(size_t(out.width) * out.rows);
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x) out.alpha[size_t(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return out;
}

// Grows the coverage by one pixel on every side (an outline).
Coverage Dilate(const Coverage& in) {
    Coverage out = in;
    out.width = in.width + 2;
    out.rows = in.rows + 2;
    out.left = in.left - 1;
    out.top = in.top + 1;
    out.alpha.assign(size_t(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x) {
            int best = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x - 1 + dx, sy = y - 1 + dy;
                    if (sx >= 0 && sy >= 0 && sx < in.width && sy < in.rows)
                        best = std::max<int>(best, in.alpha[size_t(sy) * in.width + sx]);
                }
            out.alpha[size_t(y) * out.width + x] = uint8_t(best);
        }
    return out;
}

struct FontStyle {
    DejaVuStyle face;
    double pixels;    // the nominal size
    int baseline;     // row of the baseline from the box top; -1: the bottom row
    bool outline;     // a dark 1-px outline around the letter
    Rgb top, bottom;  // fill gradient from the box top to its bottom
    Rgb edge;         // outline colour
    int rightMargin;  // columns kept empty at the box's right edge
    double minSqueeze = 0.55;  // the narrowest a letter may be squeezed sideways
};

// Draws one glyph into its box: the largest size up to the nominal one
// whose ink fits the box with the baseline in place.
// Draws the glyph at the largest size up to st.pixels that fits its box
// and returns that size (0 when none fits); px null only measures.
double DrawGlyphOnce(std::vector<uint8_t>* px, int pw, const QorGlyph& g, const FontStyle& st) {
    // "0" and "?" of the praise font are wider than their pen step: their
    // last column stays empty so they never touch the next glyph.
    const int margin = (g.character == '0' || g.character == '?') ? st.rightMargin : 0;
    const int bw = g.x2 - g.x1 + 1 - margin, bh = g.y2 - g.y1 + 1;
    if (bw <= 0) return 0;
    FT_Face face = DejaVuFace(st.face);
    if (!face) return 0;
    const int base = st.baseline < 0 ? bh - 1 : std::min(st.baseline, bh - 1);
    Coverage cov, body;
    int ox = 0, oy = 0;
    bool placed = false;
    // The largest size whose letter fits the box's rows; at each size the
    // letter is squeezed sideways just enough to fit the box's columns (down
    // to the style's least squeeze), so that narrow boxes keep the font's
    // height.
    double size = st.pixels;
    for (; size >= 4 && !placed; size -= 0.25) {
        double squeeze = 1.0;
        for (int attempt = 0; attempt < 4 && !placed; ++attempt) {
            body = Render(face, g.character, size, squeeze);
            cov = st.outline ? Dilate(body) : body;
            if (cov.width == 0) break;
            if (cov.width > bw) {
                if (squeeze <= st.minSqueeze) break;
                squeeze = std::max(st.minSqueeze, squeeze * double(bw - (st.outline ? 2 : 0)) /
                                             double(cov.width - (st.outline ? 2 : 0)) - 0.01);
                continue;
            }
            // Baseline at row base: the bitmap's top row sits base - top + 1
            // rows into the box, the row under the baseline being row base + 1.
            oy = base + 1 - cov.top;
            if (st.outline) oy += 1;
            // Tall glyphs (brackets, slash) are pushed down to the box top,
            // low ones up to its bottom.
            if (oy < 0 && cov.rows <= bh) oy = 0;
            if (oy + cov.rows > bh && cov.rows <= bh) oy = bh - cov.rows;
            if (oy < 0 || oy + cov.rows > bh) break;
            ox = (bw - cov.width) / 2;
            placed = true;
        }
        if (placed) break;
    }
    if (!placed) return 0;
    if (!px) return size;
    for (int y = 0; y < cov.rows; ++y)
        for (int x = 0; x < cov.width; ++x) {
            const int a = cov.alpha[size_t(y) * cov.width + x];
            if (a == 0) continue;
            const int bx = ox + x, by = oy + y;
            if (bx < 0 || by < 0 || bx >= bw || by >= bh) continue;  // never outside the box
            double fill = 1.0;
            if (st.outline) {
                const int ix = x - 1, iy = y - 1;
                fill = (ix >= 0 && iy >= 0 && ix < body.width && iy < body.rows)
                           ? body.alpha[size_t(iy) * body.width + ix] / 255.0
                           : 0.0;
            }
            const Rgb grad = Mix(st.top, st.bottom, bh > 1 ? double(by) / (bh - 1) : 0.0);
            const Rgb c = Mix(st.edge, grad, fill);
            uint8_t* p = &(*px)[(size_t(g.y1 + by) * pw + g.x1 + bx) * 4];
            p[0] = uint8_t(std::lround(c.b * 255));
            p[1] = uint8_t(std::lround(c.g * 255));
            p[2] = uint8_t(std::lround(c.r * 255));
            p[3] = uint8_t(a);
        }
    return size;
}

// Draws one glyph; a narrow box that cannot hold the outlined letter gets
// it without its outline.
void DrawGlyph(std::vector<uint8_t>& px, int pw, const QorGlyph& g, const FontStyle& st) {
    if (g.character == ' ') return;
    if (DrawGlyphOnce(&px, pw, g, st) > 0 || !st.outline) return;
    FontStyle plain = st;
    plain.outline = false;
    DrawGlyphOnce(&px, pw, g, plain);
}

// The font's common size: the largest size at which three glyphs in four
// fit their boxes, so that the letters share one height and only the few
// tall ones (brackets, accents of the box) shrink further.
double CommonSize(const QorGlyph* table, const FontStyle& st, int pw) {
    std::vector<double> sizes;
    for (const QorGlyph* g = table; g->character; ++g)
        if (g->character != ' ') sizes.push_back(DrawGlyphOnce(nullptr, pw, *g, st));
    if (sizes.empty()) return st.pixels;
    std::sort(sizes.begin(), sizes.end());
    return std::max(4.0, sizes[sizes.size() / 4]);
}

bool WriteFont(int index, const std::string& path, int w, int h, const QorGlyph* table, const FontStyle& st) {
    auto canvas = std::make_unique<Canvas>(w, h);
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    FontStyle common = st;
    common.pixels = CommonSize(table, st, w);
    for (const QorGlyph* g = table; g->character; ++g) {
        // Only the first record of a character is ever found.
        bool first = true;
        for (const QorGlyph* e = table; e != g; ++e)
            if (e->character == g->character) first = false;
        if (first) DrawGlyph(px, w, *g, common);
    }
    canvas->SetPixels(px);
    const bool ok = SaveTga(*canvas, path);
    state.pictures[index] = std::move(canvas);
    return ok;
}

}  // namespace

FT_Face DejaVuFace(DejaVuStyle style) {
    if (!state.library && FT_Init_FreeType(&state.library) != 0) return nullptr;
    if (!state.faces[style] && FT_New_Face(state.library, kFaceFiles[style], 0, &state.faces[style]) != 0)
        state.faces[style] = nullptr;
    return state.faces[style];
}

bool WriteFonts(const std::string& gfx) {
    const Rgb white{1, 1, 1};
    const FontStyle text{kSansBold, 11.5, 8, false, white, white, white, 0};
    // The digits' "1" has a box of 6 columns for a letter 20 rows high: it
    // may be squeezed further than the others so that it keeps their height.
    const FontStyle digits{kSansBold, 25, -1, true, {1.0, 0.95, 0.55}, {0.95, 0.55, 0.1}, {0.25, 0.08, 0.0}, 0, 0.3};
    const FontStyle effects{kSansBold, 15, 9, true, {1.0, 1.0, 0.6}, {1.0, 0.45, 0.1}, {0.35, 0.05, 0.0}, 1};
    bool ok = WriteFont(0, gfx + "/trebuchet.tga", 256, 128, TextFontGlyphs, text);
    ok = WriteFont(1, gfx + "/rotw.tga", 128, 32, DigitsFontGlyphs, digits) && ok;
    ok = WriteFont(2, gfx + "/fonte2.tga", 128, 128, EffectsFontGlyphs, effects) && ok;
    return ok;
}

const Canvas* FontPicture(int index) { return state.pictures[index].get(); }

void DrawFontSheet(Canvas& sheet, double x, double y, double zoom, const Canvas& font, const QorGlyph* table) {
    cairo_t* cr = sheet.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    cairo_rectangle(cr, 0, 0, font.Width(), font.Height());
    cairo_fill(cr);
    cairo_set_source_surface(cr, font.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.0 / zoom);
    cairo_set_source_rgba(cr, 1, 0.1, 0.3, 0.9);
    for (const QorGlyph* g = table; g->character; ++g) {
        cairo_rectangle(cr, g->x1, g->y1, g->x2 - g->x1 + 1, g->y2 - g->y1 + 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace datagen
