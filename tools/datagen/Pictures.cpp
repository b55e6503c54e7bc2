#include "tools/datagen/Pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontGlyphs.h"
#include "tools/datagen/Fonts.h"
#include "tools/datagen/Generator.h"

namespace datagen {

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
            DitherFor16Bits(*canvas);
            ok = SaveBmp(*canvas, path);
            break;
    }
    if (!ok) fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    KeptPictures().push_back({name, std::move(canvas)});
    return ok;
}

bool WritePictures(const std::string& data) {
    bool ok = WriteSprites(data);
    ok = WriteShipAndWeapons(data) && ok;
    ok = WriteBackgrounds(data) && ok;
    ok = WriteScreens(data) && ok;
    return ok;
}

bool WriteContactSheet(const std::string& data, const std::string& png) {
    (void)data;
    // Pictures in rows of at most 1600 pixels, each over a checkerboard so
    // that transparency shows, with its name below; then the three fonts,
    // magnified, with their glyph boxes outlined.
    const int maxWidth = 1700, gap = 16, label = 14;
    struct Place {
        const KeptPicture* picture;
        double x, y, zoom;
    };
    std::vector<Place> places;
    double x = gap, y = gap, rowHeight = 0;
    for (const KeptPicture& k : KeptPictures()) {
        const double zoom = k.canvas->Width() <= 64 ? 2.0 : (k.canvas->Width() >= 800 ? 0.5 : 1.0);
        const double w = k.canvas->Width() * zoom, h = k.canvas->Height() * zoom;
        if (x + w > maxWidth && x > gap) {
            x = gap;
            y += rowHeight + label + gap;
            rowHeight = 0;
        }
        places.push_back({&k, x, y, zoom});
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
                cairo_rectangle(cr, p.x + cx * 8, p.y + cy * 8, std::min(8.0, w - cx * 8), std::min(8.0, h - cy * 8));
                cairo_fill(cr);
            }
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, p.zoom, p.zoom);
        cairo_set_source_surface(cr, c.Surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), p.zoom > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        Text(cr, p.picture->name, p.x, p.y + h + 11, 10, false, {0.95, 0.95, 0.95});
    }
    const QorGlyph* tables[3] = {TextFontGlyphs, DigitsFontGlyphs, EffectsFontGlyphs};
    double fx = gap;
    for (int i = 0; i < 3; ++i) {
        const Canvas* font = FontPicture(i);
        if (!font) continue;
        DrawFontSheet(sheet, fx, fontY, fontZoom, *font, tables[i]);
        fx += font->Width() * fontZoom + gap;
    }
    bool ok = SavePng(sheet, png);
    // The fonts alone, larger.
    const double big = 5.0;
    Canvas fonts(int((256 + 128 + 128) * big + 4 * gap), int(128 * big + 2 * gap));
    fonts.Fill({0.22, 0.22, 0.25});
    fx = gap;
    for (int i = 0; i < 3; ++i) {
        const Canvas* font = FontPicture(i);
        if (!font) continue;
        DrawFontSheet(fonts, fx, gap, big, *font, tables[i]);
        fx += font->Width() * big + gap;
    }
    const std::string stem = png.size() > 4 ? png.substr(0, png.size() - 4) : png;
    return SavePng(fonts, stem + "-fonts.png") && ok;
}

}  // namespace datagen
