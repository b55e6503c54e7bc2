// The rasterizer's output kept byte for byte: scenes of every kind of
// primitive the game draws (pictures 1:1 and flipped, turned and scaled
// sprites, loose shaded triangles reaching past the guard band, lines and
// points) are drawn on 16- and 32-bit targets and their bytes hashed, and
// pictures, sprites and full-screen layers once more tinted as the game
// tints them (red alert, fades, lava glow, see-through). The
// hashes were taken from the rasterizer as it stands; a change of speed
// must leave them alone, and every instruction set must give them. A hash
// changes only with a deliberate change of the drawing rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ddraw/d3d.h"
#include "platform/ddraw/raster.h"
#include "tests/platform/ddraw/instruction_sets.h"

namespace {

using raster::InstructionSet;

constexpr int kW = 240, kH = 160;
constexpr int kTw = 64, kTh = 48;

// A small generator of its own, so that the scenes never change.
struct Draws {
    uint32_t seed;
    uint32_t Next() { return seed = seed * 1664525u + 1013904223u; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 8) / double(1 << 24); }
};

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct Blend {
    bool on;
    uint32_t src, dst;
};
const Blend kBlends[] = {{false, 2, 1}, {true, 5, 6}, {true, 5, 6}, {true, 5, 7}, {true, 5, 2},
                         {true, 2, 6},  {true, 1, 6}, {true, 3, 4}};
const uint32_t kColours[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x80FF8040u, 0xC0FFFFFFu, 0x00FFFFFFu};
// The tinted scenes' colours: a red alert on its way and at its deepest,
// fades, the lava's glow, see-through and faded pictures, black.
const uint32_t kTints[] = {0xFFFFBFBFu, 0xFFFF7F7Fu, 0xFF808080u, 0xFF0C0C0Cu, 0xFFCCCCCCu,
                           0x80FFFFFFu, 0xC0FF7F7Fu, 0x40808080u, 0xFF000000u};

struct Scene {
    Scene(PixelLayout layout, uint32_t seed) : draws{seed}, bytes(static_cast<size_t>(kW * 4 + 8) * kH), texels(kTw * kTh) {
        Draws noise{seed ^ 0x5A5A5A5Au};
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(noise.Next() >> 24);
        for (uint32_t& t : texels) {
            const uint32_t n = noise.Next();
            const uint32_t a = (n >> 24) < 50 ? 0 : ((n >> 24) > 205 ? 255 : (n >> 24));
            t = (a << 24) | ((n >> 4) & 0xFFFFFF);
        }
        target.bits = bytes.data();
        target.pitch = kW * BytesPerPixel(layout) + 8;
        target.width = kW, target.height = kH, target.layout = layout;
        target.clipX0 = 3, target.clipY0 = 2, target.clipX1 = kW - 4, target.clipY1 = kH - 1;
        texture = raster::Texture{texels.data(), kTw, kTw, kTh};
    }
    // The tinted scenes draw flat colours from kTints, and layers a picture
    // of the target's size (its texels from a generator of their own, so
    // the other scenes keep their draws).
    void Tint() {
        tinted = true;
        layerTexels.resize(static_cast<size_t>(kW) * kH);
        Draws noise{0x1A7E85u};
        for (uint32_t& t : layerTexels) {
            const uint32_t n = noise.Next();
            const uint32_t a = (n >> 24) < 60 ? 0 : ((n >> 24) > 190 ? 255 : (n >> 24));
            t = (a << 24) | ((n >> 4) & 0xFFFFFF);
        }
        layer = raster::Texture{layerTexels.data(), kW, kW, kH};
    }
    raster::Pipeline Pipe(bool fastPaths) {
        const Blend& b = kBlends[draws.Next() % 8];
        raster::Pipeline p;
        p.texture = draws.Next() % 10 ? &texture : nullptr;
        p.blend = b.on, p.srcBlend = b.src, p.dstBlend = b.dst;
        p.wrapU = draws.Next() % 2, p.wrapV = draws.Next() % 2;
        p.linear = draws.Next() % 8 == 0;
        p.fastPaths = fastPaths;
        return p;
    }
    uint32_t Colour(bool shaded) {
        if (shaded) return draws.Next();
        return tinted ? kTints[draws.Next() % (sizeof kTints / sizeof kTints[0])] : kColours[draws.Next() % 5];
    }
    Draws draws;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> texels, layerTexels;
    raster::Target target;
    raster::Texture texture, layer;
    bool tinted = false;
};

// Pictures as the engine draws them: corners at whole pixels less a half,
// source rectangles of whole texels, flipped or not, now and then scaled
// or nudged off the pixel grid.
void Pictures(Scene& s, bool fastPaths) {
    for (int i = 0; i < 120; ++i) {
        raster::Pipeline pipe = s.Pipe(fastPaths);
        const int w = 1 + s.draws.Next() % 48, h = 1 + s.draws.Next() % 40;
        const int sx = s.draws.Next() % (kTw - std::min(w, kTw - 1)), sy = s.draws.Next() % (kTh - std::min(h, kTh - 1));
        const double scale = s.draws.Next() % 6 == 0 ? s.draws.Uniform(0.5, 2.5) : 1.0;
        const double nudge = s.draws.Next() % 7 == 0 ? s.draws.Uniform(-0.4, 0.4) : 0.0;
        const double x = int(s.draws.Next() % (kW + 40)) - 20 - 0.5 + nudge, y = int(s.draws.Next() % (kH + 30)) - 15 - 0.5;
        const bool flipX = s.draws.Next() % 3 == 0, flipY = s.draws.Next() % 4 == 0;
        const uint32_t colour = s.Colour(false);
        const float u0 = float(sx) / kTw, u1 = float(sx + w) / kTw, v0 = float(sy) / kTh, v1 = float(sy + h) / kTh;
        const double ul = flipX ? u1 : u0, ur = flipX ? u0 : u1, vt = flipY ? v1 : v0, vb = flipY ? v0 : v1;
        const raster::Vertex c[4] = {{x, y, ul, vt, colour},
                                     {x + w * scale, y, ur, vt, colour},
                                     {x, y + h * scale, ul, vb, colour},
                                     {x + w * scale, y + h * scale, ur, vb, colour}};
        const raster::Vertex strip[2][3] = {{c[0], c[1], c[2]}, {c[1], c[2], c[3]}};
        const raster::Vertex list[2][3] = {{c[0], c[1], c[3]}, {c[3], c[2], c[0]}};
        const auto& pair = s.draws.Next() % 2 ? strip : list;
        raster::DrawTrianglePair(s.target, pipe, pair[0], pair[1]);
    }
}

// Turned and scaled sprites: quads of two triangles around a centre.
void Sprites(Scene& s, bool fastPaths) {
    for (int i = 0; i < 60; ++i) {
        raster::Pipeline pipe = s.Pipe(fastPaths);
        const bool shaded = s.draws.Next() % 6 == 0;
        const double cx = s.draws.Uniform(-30, kW + 30), cy = s.draws.Uniform(-30, kH + 30);
        const double hw = s.draws.Uniform(0.5, 50), hh = s.draws.Uniform(0.5, 50), turn = s.draws.Uniform(0, 6.3);
        const double co = std::cos(turn), sn = std::sin(turn);
        const double u0 = s.draws.Uniform(-0.2, 0.5), u1 = s.draws.Uniform(0.4, 1.3);
        const double v0 = s.draws.Uniform(-0.2, 0.5), v1 = s.draws.Uniform(0.4, 1.3);
        raster::Vertex q[4];
        for (int k = 0; k < 4; ++k) {
            const double ox = k % 2 ? hw : -hw, oy = k / 2 ? hh : -hh;
            q[k] = raster::Vertex{cx + ox * co - oy * sn, cy + ox * sn + oy * co, k % 2 ? u1 : u0, k / 2 ? v1 : v0,
                                  s.Colour(shaded)};
        }
        if (!shaded) q[1].color = q[2].color = q[3].color = q[0].color;
        const raster::Vertex first[3] = {q[0], q[1], q[2]}, second[3] = {q[1], q[2], q[3]};
        raster::DrawTrianglePair(s.target, pipe, first, second);
    }
}

// Loose triangles, shaded or flat, some reaching far past the target (the
// guard band's clipping) and with texture coordinates far outside 0..1.
void Triangles(Scene& s, bool fastPaths) {
    for (int i = 0; i < 200; ++i) {
        raster::Pipeline pipe = s.Pipe(fastPaths);
        const bool shaded = s.draws.Next() % 3 == 0;
        const double reach = s.draws.Next() % 10 == 0 ? 9000 : 60;
        raster::Vertex v[3];
        for (raster::Vertex& p : v)
            p = raster::Vertex{s.draws.Uniform(-reach, kW + reach), s.draws.Uniform(-reach, kH + reach),
                               s.draws.Uniform(-2, 3), s.draws.Uniform(-2, 3), s.Colour(shaded)};
        raster::DrawTriangle(s.target, pipe, v[0], v[1], v[2]);
    }
}

void LinesAndPoints(Scene& s, bool fastPaths) {
    for (int i = 0; i < 80; ++i) {
        raster::Pipeline pipe = s.Pipe(fastPaths);
        const bool shaded = s.draws.Next() % 2 == 0;
        raster::Vertex a{s.draws.Uniform(-20, kW + 20), s.draws.Uniform(-20, kH + 20), s.draws.Uniform(0, 1),
                         s.draws.Uniform(0, 1), s.Colour(shaded)};
        raster::Vertex b{s.draws.Uniform(-20, kW + 20), s.draws.Uniform(-20, kH + 20), s.draws.Uniform(0, 1),
                         s.draws.Uniform(0, 1), s.Colour(shaded)};
        raster::DrawLine(s.target, pipe, a, b);
        raster::DrawPoint(s.target, pipe, a);
    }
}

// Full-screen layers as the game scrolls them: a picture of the target's
// size drawn 1:1 at a scrolled height, now and then flipped, a whole column
// off, scaled a little or nudged off the pixel grid, each with one tint.
void Layers(Scene& s, bool fastPaths) {
    for (int i = 0; i < 16; ++i) {
        raster::Pipeline pipe = s.Pipe(fastPaths);
        if (pipe.texture) pipe.texture = &s.layer;
        const double x = int(s.draws.Next() % 5) - 2 - 0.5, y = int(s.draws.Next() % kH) - kH / 2 - 0.5;
        const double scale = s.draws.Next() % 5 == 0 ? s.draws.Uniform(0.9, 1.1) : 1.0;
        const double nudge = s.draws.Next() % 6 == 0 ? s.draws.Uniform(-0.4, 0.4) : 0.0;
        const bool flipX = s.draws.Next() % 3 == 0;
        const uint32_t colour = s.Colour(false);
        const double ul = flipX ? 1 : 0, ur = flipX ? 0 : 1, w = kW * scale, h = kH * scale;
        const raster::Vertex c[4] = {{x + nudge, y, ul, 0, colour},
                                     {x + nudge + w, y, ur, 0, colour},
                                     {x + nudge, y + h, ul, 1, colour},
                                     {x + nudge + w, y + h, ur, 1, colour}};
        const raster::Vertex first[3] = {c[0], c[1], c[2]}, second[3] = {c[1], c[2], c[3]};
        raster::DrawTrianglePair(s.target, pipe, first, second);
    }
}

template <void (*Draw)(Scene&, bool)>
void Tinted(Scene& s, bool fastPaths) {
    s.Tint();
    Draw(s, fastPaths);
}

struct Case {
    const char* name;
    void (*draw)(Scene&, bool);
    PixelLayout layout;
    uint64_t hash;
};

const Case kCases[] = {
    {"pictures_565", Pictures, PixelLayout::RGB565, 0xD5715B98B6A8B345ull},
    {"pictures_8888", Pictures, PixelLayout::XRGB8888, 0x0788485F47878366ull},
    {"sprites_565", Sprites, PixelLayout::RGB565, 0x40EE61FF93FDD9F4ull},
    {"sprites_8888", Sprites, PixelLayout::XRGB8888, 0xC6FEC44732B716F4ull},
    {"triangles_565", Triangles, PixelLayout::RGB565, 0xFACFA9DDB72DAE41ull},
    {"triangles_8888", Triangles, PixelLayout::XRGB8888, 0x0F7901BB35949A5Eull},
    {"lines_points_565", LinesAndPoints, PixelLayout::RGB565, 0xB1C9995722B1D885ull},
    {"lines_points_8888", LinesAndPoints, PixelLayout::XRGB8888, 0xF5AE22A186A950B6ull},
    {"tinted_pictures_565", Tinted<Pictures>, PixelLayout::RGB565, 0x2EC169ED495317A6ull},
    {"tinted_pictures_8888", Tinted<Pictures>, PixelLayout::XRGB8888, 0xFB415300CEC9D590ull},
    {"tinted_sprites_565", Tinted<Sprites>, PixelLayout::RGB565, 0x0AF0FE527649CE66ull},
    {"tinted_sprites_8888", Tinted<Sprites>, PixelLayout::XRGB8888, 0x597F6E784BDA380Aull},
    {"tinted_layers_565", Tinted<Layers>, PixelLayout::RGB565, 0x9FE3EC0B66D1A2C8ull},
    {"tinted_layers_8888", Tinted<Layers>, PixelLayout::XRGB8888, 0x34D5D13EF225B6A5ull},
};

std::vector<uint8_t> Draw(const Case& c, bool fastPaths) {
    Scene scene(c.layout, 0xC0FFEEu);
    c.draw(scene, fastPaths);
    return scene.bytes;
}

class RasterOutput : public EveryInstructionSet {};
QOR_EVERY_INSTRUCTION_SET(RasterOutput);

TEST_P(RasterOutput, ScenesKeepTheirBytes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> fast = Draw(c, true);
        EXPECT_TRUE(fast == Draw(c, false)) << "the fast paths differ from the general path";
        char hash[32];
        std::snprintf(hash, sizeof hash, "0x%016" PRIX64, Fnv1a(fast));
        EXPECT_EQ(Fnv1a(fast), c.hash) << "hash " << hash;
    }
}

}  // namespace
