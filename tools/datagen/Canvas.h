// A Cairo drawing surface for the generated pictures, saved through the
// imaging kit, with the small drawing vocabulary the pictures share.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Deterministic generator of the data's variations (never the game's rand).
class Random {
public:
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int n) { return int(Next() % uint64_t(n)); }

private:
    uint64_t state;
};

struct Rgb {
    double r, g, b;
};

// A picture being drawn: an ARGB32 Cairo surface and its context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    cairo_t* Cr() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }

    // Straight-alpha pixels, top row first, bytes blue, green, red, alpha.
    std::vector<uint8_t> Pixels() const;
    // Overwrites the pixels from a straight-alpha array of the same layout.
    void SetPixels(const std::vector<uint8_t>& pixels);
    // Fills the whole picture with one opaque colour.
    void Fill(Rgb colour);
    // Clears the rectangle (x1, y1)-(x2, y2), exclusive corners, to
    // transparent.
    void ClearRect(int x1, int y1, int x2, int y2);

private:
    int width, height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Saves the picture as a 32-bit TGA (alpha kept), a 24-bit TGA (opaque) or
// a 24-bit BMP through the imaging kit; false when it cannot be written.
bool SaveTga(const Canvas& canvas, const std::string& path, bool withAlpha = true);
bool SaveBmp(const Canvas& canvas, const std::string& path);
bool SavePng(const Canvas& canvas, const std::string& path);

// Drawing helpers.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A stroked line with round caps.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb colour, double width);
// A radial gradient light-to-dark fill of the current path (kept).
void ShadeFill(cairo_t* cr, double cx, double cy, double radius, Rgb light, Rgb dark, double alpha = 1.0);
// A soft glowing dot: bright core, fading halo (for additive sprites).
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double coreAlpha = 1.0);
// Text in the DejaVu face of the given style, its baseline starting at
// (x, y); Centered puts its centre at x. Returns the text's width.
double Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, Rgb colour,
            double alpha = 1.0);
double TextCentered(cairo_t* cr, const std::string& text, double cx, double y, double size, bool bold, Rgb colour,
                    double alpha = 1.0);
// Releases the font faces (at the end of the run).
void ReleaseFonts();

}  // namespace datagen
