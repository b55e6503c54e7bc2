/*
 * Draws pictures in memory with Cairo and passes them to the imaging library to be saved. A Canvas
 * owns one ARGB32 surface and its context; the free functions draw through such a context under
 * whatever transform the caller has set, and the save functions read the result back through
 * Pixels. Cairo holds premultiplied colour while callers see straight alpha, so Pixels and
 * SetPixels convert between the two. Text uses two font faces that are created on first use and
 * kept until ReleaseFonts.
 */
#include "tools/datagen/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/imaging/imaging.h"
#include "tools/datagen/Fonts.h"

namespace datagen {

Canvas::Canvas(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

std::vector<uint8_t> Canvas::Pixels() const {
    // Cairo may still hold drawing back, so it is flushed before the memory is read directly. Rows
    // are found by the stride, which can be larger than width * 4.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> out(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* o = &out[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x, o += 4) {
            // Cairo keeps premultiplied alpha; the pictures hold straight alpha.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Adding a / 2 rounds to the nearest value: a stored red of 64 under alpha 128
                // gives (64 * 255 + 64) / 128 = 128.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            o[0] = uint8_t(b);
            o[1] = uint8_t(g);
            o[2] = uint8_t(r);
            o[3] = uint8_t(a);
        }
    }
    return out;
}

// The array must hold width * height * 4 bytes. Low alpha loses colour for good: a blue of 100
// under alpha 1 is stored as (100 + 127) / 255 = 0, and Pixels then returns 0.
void Canvas::SetPixels(const std::vector<uint8_t>& pixels) {
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        const uint8_t* p = &pixels[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x, p += 4) {
            const uint32_t a = p[3];
            const uint32_t r = (p[2] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[0] * a + 127) / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // Cairo must be told that its memory was changed from outside before it draws on the surface
    // again.
    cairo_surface_mark_dirty(surface);
}

void Canvas::Fill(Rgb c) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::ClearRect(int x1, int y1, int x2, int y2) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The rectangle is added to the current path, which cairo_save does not set aside, so a path
    // left over from earlier drawing would be cleared with it.
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

bool Save(const Canvas& canvas, const std::string& path, uint32_t format, bool withAlpha) {
    std::vector<uint8_t> pixels = canvas.Pixels();
    // The straight colours stay as they are: a half-transparent red becomes full red, not dark
    // red, and fully transparent pixels become black.
    if (!withAlpha)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    CxImage image;
    if (!ImageFromPixels(&image, pixels.data(), canvas.Width(), canvas.Height(), 32, canvas.Width() * 4, true))
        return false;
    if (!withAlpha) {
        image.hasAlpha = false;
        image.colorType = COLORTYPE_COLOR;
        image.bpp = 24;
    }
    return SaveImage(&image, path.c_str(), format);
}

}  // namespace

bool SaveTga(const Canvas& canvas, const std::string& path, bool withAlpha) {
    return Save(canvas, path, CXIMAGE_FORMAT_TGA, withAlpha);
}
bool SaveBmp(const Canvas& canvas, const std::string& path) { return Save(canvas, path, CXIMAGE_FORMAT_BMP, false); }
bool SavePng(const Canvas& canvas, const std::string& path) { return Save(canvas, path, CXIMAGE_FORMAT_PNG, true); }

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Scale(Rgb c, double k) {
    return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)};
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into an error state that stops all
    // later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The corners may not overlap: a 10 x 4 box asked for radius 3 gets 2.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Replaces the current path and leaves its colour, width and round cap set on the context.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double w) {
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    SetColour(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void ShadeFill(cairo_t* cr, double cx, double cy, double radius, Rgb light, Rgb dark, double alpha) {
    // The light circle sits up and to the left of the centre: radius 20 at (50, 50) puts it at
    // (44, 43) with radius 1.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35, radius * 0.05, cx, cy,
                                                     std::max(1.0, radius));
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double coreAlpha) {
    // Radii are in user units, which may be a sprite's unit square.
    radius = std::max(1e-3, radius);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, coreAlpha);
    cairo_pattern_add_color_stop_rgba(p, 0.25, c.r, c.g, c.b, coreAlpha * 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

struct Faces {
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};
Faces faces;

cairo_font_face_t* Face(bool bold) {
    cairo_font_face_t*& face = bold ? faces.bold : faces.regular;
    // Cairo borrows the FreeType face, which must outlive this one; DejaVuFace keeps it for the
    // run.
    if (!face) face = cairo_ft_font_face_create_for_ft_face(DejaVuFace(bold ? kSansBold : kSans), 0);
    return face;
}

}  // namespace

double Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_set_font_face(cr, Face(bold));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x, y);
    SetColour(cr, c, alpha);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
    // This is the pen's advance, so trailing spaces count, and it can differ from the inked width.
    return ext.x_advance;
}

double TextCentered(cairo_t* cr, const std::string& text, double cx, double y, double size, bool bold, Rgb c,
                    double alpha) {
    cairo_save(cr);
    cairo_set_font_face(cr, Face(bold));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return Text(cr, text, cx - ext.x_advance / 2, y, size, bold, c, alpha);
}

void ReleaseFonts() {
    if (faces.regular) cairo_font_face_destroy(faces.regular);
    if (faces.bold) cairo_font_face_destroy(faces.bold);
    // Nulling the pointers makes a second call harmless and lets Face create them afresh.
    faces = Faces();
}

}  // namespace datagen
