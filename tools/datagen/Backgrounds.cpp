// The four scrolling backgrounds, seamless in both directions: every
// texture is built from value noise on a lattice that wraps with the
// picture, and every drawn shape is repeated across the wrap.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/datagen/Pictures.h"

namespace datagen {

namespace {

// Value noise that wraps every period cells; octaves double the frequency.
class TileNoise {
public:
    TileNoise(uint64_t seed, int w, int h) : width(w), height(h) {
        Random r(seed);
        for (auto& v : table) v = float(r.Unit());
    }
    // Sum of octaves in 0..1 at pixel (x, y); cells is the lattice size of
    // the first octave across the width (the height uses the same cell).
    double Fbm(double x, double y, int cells, int octaves) const {
        double sum = 0, amp = 0.5, norm = 0;
        for (int o = 0; o < octaves; ++o) {
            const int cx = cells << o;
            const int cy = std::max(1, int(std::lround(double(cx) * height / width)));
            sum += amp * Value(x * cx / width, y * cy / height, cx, cy, o);
            norm += amp;
            amp *= 0.5;
        }
        return sum / norm;
    }

private:
    double Lattice(int x, int y, int px, int py, int o) const {
        x = ((x % px) + px) % px;
        y = ((y % py) + py) % py;
        return table[(x * 73856093u ^ y * 19349663u ^ o * 83492791u) & 4095];
    }
    double Value(double x, double y, int px, int py, int o) const {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = x - x0, fy = y - y0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const double a = Lattice(x0, y0, px, py, o), b = Lattice(x0 + 1, y0, px, py, o);
        const double c = Lattice(x0, y0 + 1, px, py, o), d = Lattice(x0 + 1, y0 + 1, px, py, o);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }
    int width, height;
    float table[4096];
};

struct Rgba {
    double r, g, b, a;
};

std::shared_ptr<Canvas> FromFunction(int w, int h, const std::function<Rgba(int x, int y)>& f) {
    auto canvas = std::make_shared<Canvas>(w, h);
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = f(x, y);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            auto byte = [](double v) { return uint8_t(std::lround(std::max(0.0, std::min(1.0, v)) * 255)); };
            p[0] = byte(c.b);
            p[1] = byte(c.g);
            p[2] = byte(c.r);
            p[3] = byte(c.a);
        }
    canvas->SetPixels(px);
    return canvas;
}

// Draws a shape at each of the nine wrapped copies, so that it tiles.
void Wrapped(int w, int h, const std::function<void(double dx, double dy)>& draw) {
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) draw(i * w, j * h);
}

// Shaded round shapes scattered over a 512-pixel tile (tree tops, rocks):
// sizes smin..smax, colours between a and b, lit by light and shaded by
// dark times the colour, flattened by squash.
void ScatterBlobs(cairo_t* cr, Random& r, int count, double smin, double smax, Rgb a, Rgb b, double light,
                  double dark, double alpha, double squash) {
    for (int k = 0; k < count; ++k) {
        const double x = r.Range(0, 512), y = r.Range(0, 512), s = r.Range(smin, smax);
        const Rgb colour = Mix(a, b, r.Unit());
        Wrapped(512, 512, [&](double dx, double dy) {
            cairo_new_path(cr);
            Ellipse(cr, x + dx, y + dy, s, s * squash);
            ShadeFill(cr, x + dx - s * 0.3, y + dy - s * 0.3, s, Scale(colour, light), Scale(colour, dark), alpha);
            cairo_new_path(cr);
        });
    }
}

Rgb Ramp(double t, std::initializer_list<std::pair<double, Rgb>> stops) {
    auto prev = *stops.begin();
    for (const auto& s : stops) {
        if (t <= s.first) {
            const double span = s.first - prev.first;
            return span <= 0 ? s.second : Mix(prev.second, s.second, (t - prev.first) / span);
        }
        prev = s;
    }
    return prev.second;
}

}  // namespace

bool WriteBackgrounds(const std::string& data) {
    bool ok = true;
    // Jungle: a canopy of leaves over dark undergrowth, with a river.
    {
        TileNoise n(101, 512, 512);
        auto c = FromFunction(512, 512, [&](int x, int y) {
            const double v = n.Fbm(x, y, 6, 5);
            // The river's distance wraps with the picture's width, so it
            // leaves the right edge where it enters the left one.
            const double across = std::sin((y / 512.0) * 2 * M_PI + n.Fbm(x, y, 2, 3) * 4) * 0.5 + 0.5 - x / 512.0;
            const double river = std::fabs(across - std::floor(across + 0.5));
            Rgb col = Ramp(v, {{0.0, {0.02, 0.09, 0.03}}, {0.45, {0.07, 0.26, 0.07}}, {0.7, {0.2, 0.45, 0.12}},
                               {1.0, {0.4, 0.6, 0.22}}});
            if (river < 0.04) col = Mix(col, {0.15, 0.35, 0.45}, 1.0 - river / 0.04);
            return Rgba{col.r, col.g, col.b, 1};
        });
        cairo_t* cr = c->Cr();
        Random r(5);
        // Tree tops over the canopy.
        ScatterBlobs(cr, r, 120, 6, 16, {0.08, 0.35, 0.08}, {0.35, 0.6, 0.15}, 1.2, 0.35, 0.85, 0.8);
        ok = SavePicture(data, "gfx\\jungle.tga", c, Format::Tga24) && ok;
    }
    // Marine: the sea floor far below: sand, rocks and weed.
    {
        TileNoise n(202, 512, 512);
        auto c = FromFunction(512, 512, [&](int x, int y) {
            const double v = n.Fbm(x, y, 6, 5), rock = n.Fbm(x + 31, y + 17, 4, 4);
            Rgb col = Ramp(v, {{0.0, {0.0, 0.1, 0.25}}, {0.5, {0.05, 0.25, 0.45}}, {1.0, {0.3, 0.55, 0.6}}});
            if (rock > 0.6) col = Mix(col, {0.1, 0.12, 0.2}, std::min(1.0, (rock - 0.6) * 6));
            return Rgba{col.r, col.g, col.b, 1};
        });
        // Rocks and weed on the floor, repeated across the wrap.
        cairo_t* cr = c->Cr();
        Random r(9);
        ScatterBlobs(cr, r, 26, 8, 22, {0.08, 0.15, 0.25}, {0.2, 0.3, 0.35}, 1.8, 0.5, 0.9, 0.75);
        for (int k = 0; k < 40; ++k) {
            const double x = r.Range(0, 512), y = r.Range(0, 512), len = r.Range(12, 30), bend = r.Range(-8, 8);
            const Rgb weed = Mix({0.05, 0.35, 0.25}, {0.2, 0.55, 0.3}, r.Unit());
            Wrapped(512, 512, [&](double dx, double dy) {
                for (int b = -1; b <= 1; ++b) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, x + dx + b * 3, y + dy);
                    cairo_curve_to(cr, x + dx + b * 4 + bend, y + dy - len * 0.4, x + dx + b * 6 - bend,
                                   y + dy - len * 0.7, x + dx + b * 7 + bend, y + dy - len);
                    SetColour(cr, weed, 0.8);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                }
            });
        }
        ok = SavePicture(data, "gfx\\marine.tga", c, Format::Tga24) && ok;
    }
    // Water: translucent waves over the sea floor (alpha 0.3..0.6), 128 rows.
    // The light lines stay thin and pale blue, never white: the shots are
    // drawn additively over the water and must stay the brightest things on
    // it, and a tile this small repeats four times across the screen.
    {
        TileNoise n(303, 256, 128);
        auto c = FromFunction(256, 128, [&](int x, int y) {
            const double v = n.Fbm(x, y, 4, 4);
            const double caustic = std::pow(1.0 - std::fabs(2 * n.Fbm(x, y, 8, 2) - 1), 12);
            const Rgb col = Mix({0.04, 0.22, 0.45}, {0.35, 0.62, 0.82}, caustic);
            return Rgba{col.r, col.g, col.b, 0.3 + 0.2 * v + 0.1 * caustic};
        });
        ok = SavePicture(data, "gfx\\water.tga", c, Format::Tga32) && ok;
    }
    // Volcano: dark rock with clear holes where the lava shows through, on
    // a 512-pixel tile so that no one hole repeats across the screen.
    {
        TileNoise n(404, 512, 512);
        auto c = FromFunction(512, 512, [&](int x, int y) {
            const double hole = n.Fbm(x, y, 8, 3), v = n.Fbm(x + 50, y + 9, 10, 4);
            const Rgb rock = Ramp(v, {{0.0, {0.08, 0.06, 0.05}}, {0.6, {0.3, 0.22, 0.18}}, {1.0, {0.5, 0.4, 0.3}}});
            if (hole > 0.6) return Rgba{0, 0, 0, 0};
            // Glowing rims around the holes.
            const double rim = std::max(0.0, (hole - 0.53) / 0.07);
            const Rgb col = Mix(rock, {0.9, 0.35, 0.05}, rim * 0.8);
            return Rgba{col.r, col.g, col.b, 1};
        });
        ok = SavePicture(data, "gfx\\volcano.tga", c, Format::Tga32) && ok;
    }
    // Lava: bright molten flow (tinted darker by the game as it glows).
    {
        TileNoise n(505, 256, 256);
        auto c = FromFunction(256, 256, [&](int x, int y) {
            const double v = n.Fbm(x + 20 * std::sin(y * 2 * M_PI / 256), y, 4, 5);
            const Rgb col = Ramp(v, {{0.0, {0.4, 0.02, 0.0}}, {0.45, {0.9, 0.25, 0.0}}, {0.7, {1.0, 0.6, 0.1}},
                                     {1.0, {1.0, 0.95, 0.5}}});
            return Rgba{col.r, col.g, col.b, 1};
        });
        ok = SavePicture(data, "gfx\\lava.tga", c, Format::Tga24) && ok;
    }
    // Planet 1: near cliffs (columns 0..254 and 545..799) with clear gaps,
    // the opaque far surface in 272..526, dark space between them.
    {
        TileNoise n(606, 800, 512);
        auto c = FromFunction(800, 512, [&](int x, int y) {
            if ((x >= 255 && x < 272) || (x >= 527 && x < 545)) {
                // Scattered stars of varied brightness: a hash of the
                // pixel, not the lattice noise, whose cells would line them
                // up in a dotted column.
                uint32_t hsh = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
                hsh = (hsh ^ (hsh >> 13)) * 0x5bd1e995u;
                hsh ^= hsh >> 15;
                const double s = hsh % 97 == 0 ? 0.4 + 0.6 * ((hsh >> 8) % 100) / 100.0 : 0.0;
                return Rgba{0.02 + s, 0.02 + s, 0.06 + s, 1};
            }
            if (x >= 272 && x < 527) {
                const double v = n.Fbm(x, y, 8, 5);
                const Rgb col = Ramp(v, {{0.0, {0.2, 0.1, 0.25}}, {0.5, {0.5, 0.3, 0.45}}, {1.0, {0.85, 0.7, 0.6}}});
                return Rgba{col.r, col.g, col.b, 1};
            }
            // Cliffs: solid toward the outer edge, gaps toward the middle.
            const double edge = x < 255 ? x / 255.0 : (799 - x) / 255.0;  // 0 at the screen edge
            const double v = n.Fbm(x, y, 8, 5);
            // The cliff's rim fades over about a pixel, so that its edge is
            // smooth rather than a staircase.
            // Toward the strip's inner end (the last 25 columns) the rock
            // thins out, so that no cliff is cut off by the strip's straight
            // edge.
            const double inner = std::max(0.0, (edge - 0.9) / 0.1) * 0.4;
            const double solid = (v + 0.55 * (1 - edge) - 0.62 - inner) / 0.012;
            if (solid <= 0) return Rgba{0, 0, 0, 0};
            const Rgb col = Ramp(v, {{0.0, {0.15, 0.1, 0.08}}, {0.5, {0.45, 0.3, 0.2}}, {1.0, {0.8, 0.6, 0.4}}});
            return Rgba{col.r, col.g, col.b, std::min(1.0, solid)};
        });
        ok = SavePicture(data, "gfx\\planet1.tga", c, Format::Tga32) && ok;
    }
    // Planet 2: mid-distance rocks and craft wrecks on transparent, in two
    // strips of 256 columns.
    {
        auto c = std::make_shared<Canvas>(512, 512);
        cairo_t* cr = c->Cr();
        Random r(7);
        for (int strip = 0; strip < 2; ++strip) {
            cairo_save(cr);
            cairo_rectangle(cr, strip * 256, 0, 256, 512);
            cairo_clip(cr);
            for (int k = 0; k < 9; ++k) {
                const double x = strip * 256 + r.Range(30, 226), y = r.Range(0, 512), s = r.Range(10, 28);
                const Rgb col = Mix({0.35, 0.25, 0.3}, {0.6, 0.5, 0.45}, r.Unit());
                const int sides = 5 + r.Int(4);
                double radii[9];
                for (int i = 0; i < sides; ++i) radii[i] = r.Range(0.6, 1.0);
                Wrapped(0, 512, [&](double, double dy) {
                    cairo_new_path(cr);
                    for (int i = 0; i < sides; ++i) {
                        const double a = i * 2 * M_PI / sides;
                        cairo_line_to(cr, x + s * radii[i] * std::cos(a), y + dy + s * radii[i] * std::sin(a));
                    }
                    cairo_close_path(cr);
                    ShadeFill(cr, x - s * 0.3, y + dy - s * 0.3, s * 1.2, Scale(col, 1.6), Scale(col, 0.4));
                    cairo_new_path(cr);
                });
            }
            cairo_restore(cr);
        }
        ok = SavePicture(data, "gfx\\planet2.tga", c, Format::Tga32) && ok;
    }
    return ok;
}

}  // namespace datagen
