/*
 * Saves the generated pictures and keeps each canvas in memory, so that overview sheets can be
 * drawn from them later. SavePicture writes a canvas and adds it to one shared list.
 * WriteContactSheet and its ground sheet read that list, so they show only what was saved earlier
 * in the same run, while the alien frames are drawn afresh and the fonts come from FontPicture.
 */
#include "tools/datagen/Pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontGlyphs.h"
#include "tools/datagen/Fonts.h"
#include "tools/datagen/Generator.h"

namespace datagen {

// The list is built on the first call and shared by all callers through the reference. Adding an
// entry may move the others, so a pointer to an entry holds only until the next SavePicture.
std::vector<KeptPicture>& KeptPictures() {
    static std::vector<KeptPicture> kept;
    return kept;
}

namespace {

// The screens are shown on a 16-bit back buffer, which keeps the top 5 bits
// of red and blue and 5 or 6 of green: a smooth dark gradient turns into
// broad bands there. An ordered (4 x 4 Bayer) threshold added before the
// cut spreads each step over neighbouring pixels; at 24 bits it is a
// variation of at most 7 levels, which nobody sees.
const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Changes the canvas in place and leaves the alpha byte alone. With 5 bits a step is 8 levels, so
// a red of 12 passes 16 where t / 2 is at least 4, which is half of the 16 cells: on average the
// middle between 8 and 16. Green gets t / 4, at most 3, to suit its finer 6-bit step of 4.
void DitherFor16Bits(Canvas& canvas) {
    std::vector<uint8_t> px = canvas.Pixels();
    const int w = canvas.Width(), h = canvas.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            const int t = kBayer[y & 3][x & 3];
            p[0] = uint8_t(std::min(255, p[0] + t / 2));
            p[1] = uint8_t(std::min(255, p[1] + t / 4));
            p[2] = uint8_t(std::min(255, p[2] + t / 2));
        }
    canvas.SetPixels(px);
}

}  // namespace

bool SavePicture(const std::string& data, const std::string& name, std::shared_ptr<Canvas> canvas, Format format) {
    const std::string path = data + "/" + name;
    bool ok = false;
    switch (format) {
        case Format::Tga32: ok = SaveTga(*canvas, path, true); break;
        case Format::Tga24: ok = SaveTga(*canvas, path, false); break;
        case Format::Bmp:
            // The canvas itself is dithered before it is written, so the kept picture shows the
            // dither too.
            DitherFor16Bits(*canvas);
            ok = SaveBmp(*canvas, path);
            break;
    }
    if (!ok) fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    // A picture is kept even when its file could not be written; the caller learns of the failure
    // from the result. The move comes last because the saving above still uses the canvas.
    KeptPictures().push_back({name, std::move(canvas)});
    return ok;
}

bool WritePictures(const std::string& data) {
    bool ok = WriteSprites(data);
    // The call stands left of && so that a failed group does not stop the later ones from being
    // written.
    ok = WriteShipAndWeapons(data) && ok;
    ok = WriteBackgrounds(data) && ok;
    ok = WriteScreens(data) && ok;
    return ok;
}

namespace {

// Matches the exact name given to SavePicture, backslash included, and the first entry wins among
// equal names. The list still owns the canvas. Null means that no such picture was saved, which
// the callers below accept by drawing nothing.
const Canvas* Kept(const std::string& name) {
    for (const KeptPicture& k : KeptPictures())
        if (k.name == name) return k.canvas.get();
    return nullptr;
}

// Fills the rectangle with a picture tiled from its top-left corner; alpha
// scales it, opaque draws it without its alpha (as the game's Blit does).
void Tile(cairo_t* cr, const Canvas* c, double x, double y, double w, double h, double ox, double alpha, bool opaque) {
    // A missing picture leaves the rectangle as it was.
    if (!c) return;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_surface_t* source = c->Surface();
    cairo_surface_t* flat = nullptr;
    // The copy has no alpha channel and starts out black, so after painting each pixel is opaque
    // and covers whatever lies below it.
    if (opaque) {
        flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, c->Width(), c->Height());
        cairo_t* f = cairo_create(flat);
        cairo_set_source_surface(f, source, 0, 0);
        cairo_paint(f);
        cairo_destroy(f);
        source = flat;
    }
    // The tiling starts ox pixels into the picture: with ox at 200, its column 200 lands on the
    // left edge. The repeat mode belongs to the pattern made by this call, so it has to be set
    // afterwards.
    cairo_set_source_surface(cr, source, x - ox, y);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    if (flat) cairo_surface_destroy(flat);
}

// One ground as the game layers it, over the rectangle.
void Ground(cairo_t* cr, int kind, double x, double y, double w, double h) {
    // Black goes down first, so a layer at alpha 0.8 shows at 80% of its brightness, and a ground
    // whose pictures are missing stays black. Later layers cover earlier ones according to their
    // own alpha.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, {0, 0, 0});
    cairo_fill(cr);
    switch (kind) {
        case 0: Tile(cr, Kept("gfx\\jungle.tga"), x, y, w, h, 0, 1, true); break;
        case 1:
            Tile(cr, Kept("gfx\\marine.tga"), x, y, w, h, 0, 1, true);
            Tile(cr, Kept("gfx\\water.tga"), x, y, w, h, 0, 1, false);
            break;
        case 2:
            Tile(cr, Kept("gfx\\lava.tga"), x, y, w, h, 0, 0.8, true);
            Tile(cr, Kept("gfx\\volcano.tga"), x, y, w, h, 0, 1, false);
            break;
        default:
            // The far surface between two cliff edges, a strip of rocks.
            Tile(cr, Kept("gfx\\planet1.tga"), x, y, w, h, 200, 1, true);
            Tile(cr, Kept("gfx\\planet2.tga"), x + w * 0.55, y, w * 0.2, h, 0, 1, false);
            break;
    }
    cairo_restore(cr);
}

// Every alien frame and every shot (drawn additively, as the game draws the
// weapons picture) on each of the four grounds, the small ones at twice
// their size.
bool WriteGroundSheet(const std::string& png) {
    const Canvas* atlas = Kept("gfx\\weapons.tga");
    // A rectangle in the weapons picture, with x2 and y2 exclusive: 5, 33, 11, 43 is 6 wide and 10
    // high. Shots that are not additive are blended by their alpha.
    struct Cut {
        int x1, y1, x2, y2;
        bool additive;
    };
    const Cut shots[] = {{5, 33, 11, 43, true},      {23, 31, 31, 50, true},    {88, 7, 119, 77, true},
                         {60, 156, 76, 187, true},   {189, 17, 196, 76, true},  {166, 4, 176, 175, true},
                         {72, 376, 78, 383, true},   {162, 283, 177, 297, true}, {134, 418, 148, 434, true},
                         {158, 382, 167, 410, true}, {163, 362, 169, 369, true}, {119, 211, 134, 235, false},
                         {59, 313, 72, 326, true},   {42, 97, 57, 112, true},   {118, 76, 157, 117, true},
                         {63, 259, 80, 276, false},  {394, 440, 421, 467, false}, {450, 450, 461, 461, false}};
    const double width = 1800, gap = 10, panel = 880;
    Canvas sheet(int(width), int(panel * 4));
    cairo_t* cr = sheet.Cr();
    for (int kind = 0; kind < 4; ++kind) {
        const double top = kind * panel;
        Ground(cr, kind, 0, top, width, panel);
        double x = gap, y = top + gap, row = 0;
        // Hands out top-left corners from left to right and starts a new row, below the tallest
        // item of the current one, when the next item would cross the right margin. With cells 128
        // wide, twelve fit: the twelfth starts at 1528, and a thirteenth at 1666 would end at
        // 1794, past the limit of 1790.
        auto place = [&](double w, double h) {
            if (x + w > width - gap) x = gap, y += row + gap, row = 0;
            const double px = x, py = y;
            x += w + gap;
            row = std::max(row, h);
            return std::make_pair(px, py);
        };
        for (int frame = 1; frame <= 39; ++frame) {
            auto sprite = DrawSpriteFrame(frame);
            const double zoom = sprite->Width() >= 100 ? 1 : 2;
            const double w = sprite->Width() * zoom, h = sprite->Height() * zoom;
            const auto at = place(w, h);
            cairo_save(cr);
            cairo_translate(cr, at.first, at.second);
            cairo_scale(cr, zoom, zoom);
            cairo_set_source_surface(cr, sprite->Surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // Shots start on a row of their own. The lambda holds x, y and row by reference, so
        // resetting them here moves its next placement.
        x = gap, y += row + 3 * gap, row = 0;
        for (const Cut& c : shots) {
            // Without the weapons picture the sheet is still saved, with the aliens alone.
            if (!atlas) break;
            const double zoom = 2, w = (c.x2 - c.x1) * zoom, h = (c.y2 - c.y1) * zoom;
            // Narrow shots get a cell at least 24 wide: one 6 pixels wide is drawn 12 wide.
            const auto at = place(std::max(w, 24.0), h);
            cairo_save(cr);
            cairo_translate(cr, at.first, at.second);
            cairo_scale(cr, zoom, zoom);
            // The clip is in picture pixels because the scale is already set. Shifting the atlas
            // by -x1, -y1 brings the cut to the origin, and the clip hides its neighbours.
            cairo_rectangle(cr, 0, 0, c.x2 - c.x1, c.y2 - c.y1);
            cairo_clip(cr);
            if (c.additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            cairo_set_source_surface(cr, atlas->Surface(), -c.x1, -c.y1);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    return SavePng(sheet, png);
}

}  // namespace

bool WriteContactSheet(const std::string& data, const std::string& png) {
    (void)data;
    // Pictures in rows of at most 1600 pixels, each over a checkerboard so
    // that transparency shows, with its name below; then the three fonts,
    // magnified, with their glyph boxes outlined.
    const int maxWidth = 1700, gap = 16, label = 14;
    // Positions are worked out before anything is drawn, because the sheet's height depends on the
    // number of rows. The pointers refer into the kept list, which must not grow until the drawing
    // below is done.
    struct Place {
        const KeptPicture* picture;
        double x, y, zoom;
    };
    std::vector<Place> places;
    double x = gap, y = gap, rowHeight = 0;
    for (const KeptPicture& k : KeptPictures()) {
        const double zoom = k.canvas->Width() <= 64 ? 2.0 : (k.canvas->Width() >= 800 ? 0.5 : 1.0);
        const double w = k.canvas->Width() * zoom, h = k.canvas->Height() * zoom;
        // The second test keeps a picture wider than the sheet from leaving an empty row above it.
        if (x + w > maxWidth && x > gap) {
            x = gap;
            y += rowHeight + label + gap;
            rowHeight = 0;
        }
        places.push_back({&k, x, y, zoom});
        // At least 90 pixels are reserved to leave room for the name: a picture 32 wide is drawn
        // 64 wide but advances x by 106.
        x += std::max(w, 90.0) + gap;
        rowHeight = std::max(rowHeight, h);
    }
    y += rowHeight + label + gap;
    const double fontY = y, fontZoom = 3.0;
    const double height = fontY + 128 * fontZoom + gap;
    Canvas sheet(maxWidth + gap, int(height));
    sheet.Fill({0.22, 0.22, 0.25});
    cairo_t* cr = sheet.Cr();
    for (const Place& p : places) {
        const Canvas& c = *p.picture->canvas;
        const double w = c.Width() * p.zoom, h = c.Height() * p.zoom;
        for (int cy = 0; cy * 8 < h; ++cy)
            for (int cx = 0; cx * 8 < w; ++cx) {
                cairo_set_source_rgb(cr, (cx + cy) % 2 ? 0.55 : 0.4, (cx + cy) % 2 ? 0.55 : 0.4,
                                     (cx + cy) % 2 ? 0.6 : 0.45);
                // Squares stay 8 sheet pixels wide at any zoom, and the last ones are cut at the
                // picture's edge: a width of 20 gives 8, 8 and 4.
                cairo_rectangle(cr, p.x + cx * 8, p.y + cy * 8, std::min(8.0, w - cx * 8), std::min(8.0, h - cy * 8));
                cairo_fill(cr);
            }
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, p.zoom, p.zoom);
        cairo_set_source_surface(cr, c.Surface(), 0, 0);
        // Enlarged pictures keep hard pixel edges, while the others are smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr), p.zoom > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        Text(cr, p.picture->name, p.x, p.y + h + 11, 10, false, {0.95, 0.95, 0.95});
    }
    const QorGlyph* tables[3] = {TextFontGlyphs, DigitsFontGlyphs, EffectsFontGlyphs};
    double fx = gap;
    for (int i = 0; i < 3; ++i) {
        const Canvas* font = FontPicture(i);
        // A font that is not available is skipped without leaving a gap; i still pairs each
        // picture with its own glyph table.
        if (!font) continue;
        DrawFontSheet(sheet, fx, fontY, fontZoom, *font, tables[i]);
        fx += font->Width() * fontZoom + gap;
    }
    bool ok = SavePng(sheet, png);
    // The fonts alone, larger.
    const double big = 5.0;
    // Room for fonts 256, 128 and 128 wide and 128 high, with a gap before, between and after
    // them: 2624 by 672.
    Canvas fonts(int((256 + 128 + 128) * big + 4 * gap), int(128 * big + 2 * gap));
    fonts.Fill({0.22, 0.22, 0.25});
    fx = gap;
    for (int i = 0; i < 3; ++i) {
        const Canvas* font = FontPicture(i);
        if (!font) continue;
        DrawFontSheet(fonts, fx, gap, big, *font, tables[i]);
        fx += font->Width() * big + gap;
    }
    // The last four characters are taken as the extension, so sheet.png leads to sheet-grounds.png
    // and sheet-fonts.png. Both are attempted even if an earlier sheet failed.
    const std::string stem = png.size() > 4 ? png.substr(0, png.size() - 4) : png;
    ok = WriteGroundSheet(stem + "-grounds.png") && ok;
    return SavePng(fonts, stem + "-fonts.png") && ok;
}

}  // namespace datagen
