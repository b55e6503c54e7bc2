// The rasterizer's fast paths against its general path and against the
// blending rule: a rectangle drawn by the row path must leave every byte of
// the target exactly as the two triangles drawn one by one would, on 16- and
// 32-bit targets, for every blend mode, flip, offset and clipping. Every
// test runs once per instruction set of the blend loops (each forced for
// every span, and the default choice by span length); the sets this machine
// lacks are skipped by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ddraw/d3d.h"
#include "platform/ddraw/raster.h"
#include "tests/platform/ddraw/instruction_sets.h"

namespace {

using raster::InstructionSet;

class RasterFastPath : public EveryInstructionSet {};
QOR_EVERY_INSTRUCTION_SET(RasterFastPath);

constexpr int kW = 64, kH = 48;  // the target
constexpr int kTw = 40, kTh = 30;  // the texture

// Deterministic noise for backgrounds and texels.
uint32_t Noise(uint32_t i) {
    i ^= i >> 15;
    i *= 0x2C1B3C6Du;
    i ^= i >> 12;
    i *= 0x297A2D39u;
    return i ^ (i >> 15);
}

// A target with padding at the end of every row and a noisy background;
// `inset` narrows the clip rectangle on every side.
struct Canvas {
    Canvas(PixelLayout layout, int inset, int w = kW, int h = kH) : bytes(static_cast<size_t>(w * 4 + 12) * h) {
        const int bpp = BytesPerPixel(layout);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(Noise(static_cast<uint32_t>(i)));
        t.bits = bytes.data();
        t.pitch = w * bpp + 12;
        t.width = w, t.height = h, t.layout = layout;
        t.clipX0 = t.clipY0 = inset;
        t.clipX1 = w - inset, t.clipY1 = h - inset;
    }
    std::vector<uint8_t> bytes;
    raster::Target t;
};

struct Texture {
    Texture() : texels(kTw * kTh) {
        for (int i = 0; i < kTw * kTh; ++i) {
            const uint32_t n = Noise(0x9000u + i);
            // Alphas 0 and 255 often, the rest in between.
            const uint32_t a = (n >> 24) < 40 ? 0 : ((n >> 24) > 215 ? 255 : (n >> 24));
            texels[i] = (a << 24) | (n & 0xFFFFFF);
        }
        tex = raster::Texture{texels.data(), kTw, kTw, kTh};
    }
    std::vector<uint32_t> texels;
    raster::Texture tex;
};

// A picture drawn the engine's way: corners at (dx - 0.5, dy - 0.5) and
// texture coordinates of the source rectangle as floats, as a strip split
// (0 1 2, 1 2 3) or a list split (0 1 3, 3 2 0) of its four corners.
struct Geometry {
    const char* name;
    double dx, dy, w, h;  // the rectangle on the target
    int sx, sy, sw, sh;   // the source rectangle in texels
    bool flipX, flipY;
    double jitter;        // added to the first corner's x
    bool listSplit;
    bool rowPathTextured, rowPathPlain;  // whether the row path applies
};

const Geometry kGeometries[] = {
    {"inside", 5 - 0.5, 7 - 0.5, 20, 12, 3, 4, 20, 12, false, false, 0, false, true, true},
    {"flip_x", 5 - 0.5, 7 - 0.5, 20, 12, 3, 4, 20, 12, true, false, 0, false, true, true},
    {"flip_y", 5 - 0.5, 7 - 0.5, 20, 12, 3, 4, 20, 12, false, true, 0, false, true, true},
    {"flip_xy", 5 - 0.5, 7 - 0.5, 20, 12, 3, 4, 20, 12, true, true, 0, true, true, true},
    {"whole_texture", 11 - 0.5, 9 - 0.5, 40, 30, 0, 0, 40, 30, false, false, 0, false, true, true},
    {"past_left_top", -9 - 0.5, -6 - 0.5, 30, 20, 2, 1, 30, 20, false, false, 0, false, true, true},
    {"past_right_bottom", 50 - 0.5, 40 - 0.5, 30, 20, 5, 6, 30, 20, true, false, 0, false, true, true},
    {"outside", 70 - 0.5, 7 - 0.5, 10, 10, 0, 0, 10, 10, false, false, 0, false, true, true},
    {"engine_rounding", 5 - 0.5 + 0.004, 7 - 0.5 - 0.004, 20, 12, 3, 4, 20, 12, false, false, 0, false, true, true},
    {"offset_0.4", 5.4, 7.4, 20, 12, 3, 4, 20, 12, false, false, 0, true, true, true},
    {"offset_0.2", 5.2, 7.2, 20, 12, 3, 4, 20, 12, false, false, 0, false, false, true},
    {"whole_numbers", 5, 7, 20, 12, 3, 4, 20, 12, false, false, 0, false, false, true},
    {"scaled", 5 - 0.5, 7 - 0.5, 40, 24, 3, 4, 20, 12, false, false, 0, false, false, true},
    {"source_past_texture", 5 - 0.5, 7 - 0.5, 20, 12, 30, 25, 20, 12, false, false, 0, false, false, true},
    {"not_aligned", 5 - 0.5, 7 - 0.5, 20, 12, 3, 4, 20, 12, false, false, 0.3, false, false, false},
};

struct Blend {
    bool on;
    uint32_t src, dst;
};
// Off, the four picture modes, additive with ONE, and two pairs left to
// the run-time blend loop.
const Blend kBlends[] = {{false, 2, 1}, {true, 5, 7}, {true, 5, 6}, {true, 2, 6}, {true, 1, 6},
                         {true, 5, 2},  {true, 2, 2}, {true, 3, 4}};
const uint32_t kColours[] = {0xFFFFFFFFu, 0x80FF8040u, 0x00FFFFFFu};
const PixelLayout kLayouts[] = {PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::XRGB8888};

void MakePair(const Geometry& g, uint32_t colour, raster::Vertex first[3], raster::Vertex second[3]) {
    const float u0 = static_cast<float>(g.sx) / kTw, u1 = static_cast<float>(g.sx + g.sw) / kTw;
    const float v0 = static_cast<float>(g.sy) / kTh, v1 = static_cast<float>(g.sy + g.sh) / kTh;
    const double ul = g.flipX ? u1 : u0, ur = g.flipX ? u0 : u1, vt = g.flipY ? v1 : v0, vb = g.flipY ? v0 : v1;
    const raster::Vertex c[4] = {{g.dx + g.jitter, g.dy, ul, vt, colour},
                                 {g.dx + g.w, g.dy, ur, vt, colour},
                                 {g.dx, g.dy + g.h, ul, vb, colour},
                                 {g.dx + g.w, g.dy + g.h, ur, vb, colour}};
    const int strip[6] = {0, 1, 2, 1, 2, 3}, list[6] = {0, 1, 3, 3, 2, 0};
    const int* order = g.listSplit ? list : strip;
    for (int i = 0; i < 3; ++i) first[i] = c[order[i]], second[i] = c[order[3 + i]];
}

TEST_P(RasterFastPath, RectanglesMatchTheTrianglesByteForByte) {
    Texture texture;
    int rowPaths = 0;
    for (const Geometry& g : kGeometries)
        for (bool textured : {true, false})
            for (const Blend& b : kBlends)
                for (uint32_t colour : kColours)
                    for (PixelLayout layout : kLayouts)
                        for (int inset : {0, 3}) {
                            SCOPED_TRACE(std::string(g.name) + (textured ? " textured" : " plain") + " blend " +
                                         std::to_string(b.on) + "/" + std::to_string(b.src) + "/" +
                                         std::to_string(b.dst) + " colour " + std::to_string(colour) + " layout " +
                                         std::to_string(int(layout)) + " inset " + std::to_string(inset));
                            raster::Pipeline pipe;
                            pipe.texture = textured ? &texture.tex : nullptr;
                            pipe.blend = b.on, pipe.srcBlend = b.src, pipe.dstBlend = b.dst;
                            raster::Vertex first[3], second[3];
                            MakePair(g, colour, first, second);
                            Canvas fast(layout, inset), general(layout, inset);
                            const bool row = raster::DrawTrianglePair(fast.t, pipe, first, second);
                            pipe.fastPaths = false;
                            EXPECT_FALSE(raster::DrawTrianglePair(general.t, pipe, first, second));
                            EXPECT_EQ(row, textured ? g.rowPathTextured : g.rowPathPlain);
                            rowPaths += row;
                            ASSERT_TRUE(fast.bytes == general.bytes);
                        }
    EXPECT_GT(rowPaths, 1000);
}

TEST_P(RasterFastPath, WrapAndBilinearSettingsFollowTheGeneralPath) {
    Texture texture;
    for (bool wrap : {false, true})
        for (bool linear : {false, true})
            for (const Geometry& g : kGeometries) {
                SCOPED_TRACE(std::string(g.name) + " wrap " + std::to_string(wrap) + " linear " + std::to_string(linear));
                raster::Pipeline pipe;
                pipe.texture = &texture.tex;
                pipe.blend = true, pipe.srcBlend = 5, pipe.dstBlend = 6;
                pipe.wrapU = pipe.wrapV = wrap;
                pipe.linear = linear;
                raster::Vertex first[3], second[3];
                MakePair(g, 0xFFFFFFFFu, first, second);
                Canvas fast(PixelLayout::RGB565, 0), general(PixelLayout::RGB565, 0);
                EXPECT_EQ(raster::DrawTrianglePair(fast.t, pipe, first, second), g.rowPathTextured && !linear);
                pipe.fastPaths = false;
                raster::DrawTrianglePair(general.t, pipe, first, second);
                ASSERT_TRUE(fast.bytes == general.bytes);
            }
}

// The blend loops against the rule itself, pixel by pixel: colour = texel x
// vertex colour (rounded), src x F_src + dst x F_dst rounded and saturated,
// destination alpha 1, written by truncation; without blending the colour
// goes in as it is. With SRCALPHA as the source factor, a source alpha of 0
// leaves the pixel untouched.
uint32_t Rounded(uint32_t x) { return (2 * x + 255) / 510; }

uint32_t RuleFactor(uint32_t f, uint32_t sa) {
    switch (f) {
        case 1: return 0;
        case 2: return 255;
        case 5: return sa;
        case 6: return 255 - sa;
        case 7: return 255;  // destination alpha on a target without alpha
        default: return 0;
    }
}

TEST_P(RasterFastPath, BlendLoopsFollowTheRule) {
    Texture texture;
    const Geometry& g = kGeometries[0];
    for (const Blend& b : {kBlends[0], kBlends[1], kBlends[2], kBlends[3], kBlends[4], kBlends[5]})
        for (uint32_t colour : {0xFFFFFFFFu, 0x80FF8040u})
            for (PixelLayout layout : {PixelLayout::RGB565, PixelLayout::XRGB8888})
                for (bool fastPaths : {true, false}) {
                    SCOPED_TRACE(std::to_string(b.src) + "/" + std::to_string(b.dst) + " colour " +
                                 std::to_string(colour) + " layout " + std::to_string(int(layout)) + " fast " +
                                 std::to_string(fastPaths));
                    raster::Pipeline pipe;
                    pipe.texture = &texture.tex;
                    pipe.blend = b.on, pipe.srcBlend = b.src, pipe.dstBlend = b.dst;
                    pipe.fastPaths = fastPaths;
                    raster::Vertex first[3], second[3];
                    MakePair(g, colour, first, second);
                    Canvas before(layout, 0), after(layout, 0);
                    raster::DrawTrianglePair(after.t, pipe, first, second);
                    int wrong = 0;
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) {
                            const size_t at = static_cast<size_t>(y) * before.t.pitch;
                            uint32_t raw = 0, got = 0;
                            std::memcpy(&raw, before.bytes.data() + at + x * BytesPerPixel(layout), BytesPerPixel(layout));
                            std::memcpy(&got, after.bytes.data() + at + x * BytesPerPixel(layout), BytesPerPixel(layout));
                            const int tx = x - 5 + g.sx, ty = y - 7 + g.sy;
                            uint32_t want = raw;
                            if (x >= 5 && x < 25 && y >= 7 && y < 19) {
                                const uint32_t t = texture.texels[ty * kTw + tx];
                                uint32_t s[4], d[3];
                                for (int k = 0; k < 4; ++k)
                                    s[k] = Rounded(((t >> (8 * k)) & 255) * ((colour >> (8 * k)) & 255));  // b g r a
                                const uint32_t p = raster::UnpackRaw(layout, raw);
                                for (int k = 0; k < 3; ++k) d[k] = (p >> (8 * k)) & 255;
                                uint32_t out = 0;
                                for (int k = 0; k < 3; ++k) {
                                    const uint32_t v = b.on ? s[k] * RuleFactor(b.src, s[3]) + d[k] * RuleFactor(b.dst, s[3])
                                                            : s[k] * 255;
                                    out |= std::min<uint32_t>(255, Rounded(v)) << (8 * k);
                                }
                                // (The formula keeps the colour there too; skipping the write
                                // also keeps a 32-bit target's top byte.)
                                if (!b.on || b.src != 5 || s[3] != 0) want = raster::PackArgb(layout, out);
                            }
                            wrong += got != want;
                        }
                    EXPECT_EQ(wrong, 0);
                }
}

// Random quads drawn as the engine draws a turned sprite (a strip of four
// corners), turned, scaled, flipped, partly off the target, flat or shaded,
// with every blend pair, wrapped or clamped, point or bilinear, and a random
// triangle after each: on a target wider than a span's fetch chunk, this
// set's fast paths, its general path and SSE2 alone give the same bytes.
TEST_P(RasterFastPath, RandomQuadsMatchTheGeneralPathAndSse2) {
    Texture texture;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (next() >> 8) / double(1 << 24); };
    constexpr int kWide = 320, kTall = 64;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const PixelLayout layout = kLayouts[next() % 3];
        const Blend& b = kBlends[next() % 8];
        raster::Pipeline pipe;
        pipe.texture = next() % 8 ? &texture.tex : nullptr;
        pipe.blend = b.on, pipe.srcBlend = b.src, pipe.dstBlend = b.dst;
        pipe.wrapU = pipe.wrapV = next() % 2;
        pipe.linear = next() % 6 == 0;
        const bool shaded = next() % 5 == 0;
        const uint32_t flat = kColours[next() % 3];
        const double cx = uniform(-40, kWide + 40), cy = uniform(-20, kTall + 20);
        const double hw = uniform(0.5, 180), hh = uniform(0.5, 40), turn = uniform(0, 6.3);
        const double c = std::cos(turn), sn = std::sin(turn);
        const double u0 = uniform(-0.2, 1), u1 = uniform(0, 1.5), v0 = uniform(-0.2, 1), v1 = uniform(0, 1.5);
        raster::Vertex q[4];
        for (int i = 0; i < 4; ++i) {
            const double ox = i % 2 ? hw : -hw, oy = i / 2 ? hh : -hh;
            q[i] = raster::Vertex{cx + ox * c - oy * sn, cy + ox * sn + oy * c, i % 2 ? u1 : u0, i / 2 ? v1 : v0,
                                  shaded ? next() : flat};
        }
        const raster::Vertex first[3] = {q[0], q[1], q[2]}, second[3] = {q[1], q[2], q[3]};
        raster::Vertex loose[3];
        for (raster::Vertex& v : loose)
            v = raster::Vertex{uniform(-50, kWide + 50), uniform(-30, kTall + 30), uniform(-1, 2), uniform(-1, 2),
                               shaded ? next() : flat};
        auto draw = [&](bool fastPaths, InstructionSet set) {
            Canvas canvas(layout, 0, kWide, kTall);
            raster::ForceInstructionSet(set);
            pipe.fastPaths = fastPaths;
            raster::DrawTrianglePair(canvas.t, pipe, first, second);
            raster::DrawTriangle(canvas.t, pipe, loose[0], loose[1], loose[2]);
            raster::ForceInstructionSet(GetParam());
            return canvas.bytes;
        };
        const std::vector<uint8_t> fast = draw(true, GetParam());
        ASSERT_TRUE(fast == draw(false, GetParam()));
        ASSERT_TRUE(fast == draw(false, InstructionSet::SSE2));
    }
}

// The game's own sprite: the whole texture (0..1 on both axes) on a turned
// rectangle, so that the samples of the rows' ends lie on the texture's edges,
// where a step's rounding can take one past it (clamped or wrapped): the
// quad's rows give the general path's bytes under this set and SSE2's.
TEST_P(RasterFastPath, TurnedWholeTextureSpritesMatchTheGeneralPath) {
    Texture texture;
    const struct {
        double degrees, zoom;
    } kTurns[] = {{0, 1}, {6, 1}, {30, 1.7}, {45, 1}, {90, 0.6}, {137, 1.3}, {270.5, 1}};
    for (const auto& [degrees, zoom] : kTurns)
        for (bool wrap : {false, true})
            for (PixelLayout layout : {PixelLayout::RGB565, PixelLayout::XRGB8888}) {
                SCOPED_TRACE(std::to_string(degrees) + " zoom " + std::to_string(zoom) + " wrap " + std::to_string(wrap) + " layout " +
                             std::to_string(int(layout)));
                raster::Pipeline pipe;
                pipe.texture = &texture.tex;
                pipe.blend = true, pipe.srcBlend = 5, pipe.dstBlend = 6;
                pipe.wrapU = pipe.wrapV = wrap;
                const double turn = degrees * 3.14159265358979323846 / 180, c = std::cos(turn), sn = std::sin(turn);
                raster::Vertex q[4];
                for (int i = 0; i < 4; ++i) {
                    const double ox = (i % 2 ? kTw : -kTw) * zoom / 2, oy = (i / 2 ? kTh : -kTh) * zoom / 2;
                    q[i] = raster::Vertex{31.5 + ox * c - oy * sn, 23.5 + ox * sn + oy * c, double(i % 2),
                                          double(i / 2), 0xFFFFFFFFu};
                }
                const raster::Vertex first[3] = {q[0], q[1], q[2]}, second[3] = {q[1], q[2], q[3]};
                auto draw = [&](bool fastPaths, InstructionSet set) {
                    Canvas canvas(layout, 0);
                    raster::ForceInstructionSet(set);
                    pipe.fastPaths = fastPaths;
                    raster::DrawTrianglePair(canvas.t, pipe, first, second);
                    raster::ForceInstructionSet(GetParam());
                    return canvas.bytes;
                };
                const std::vector<uint8_t> fast = draw(true, GetParam());
                ASSERT_TRUE(fast == draw(false, GetParam()));
                ASSERT_TRUE(fast == draw(false, InstructionSet::SSE2));
            }
}

// Texture coordinates far beyond any texture (a range of up to 1e30 texels
// across a few hundred pixels) sample the texture's edge or wrap, and never
// step outside the texel array or overflow the span's fixed point: every
// pixel of the target is drawn, each with the colour of one of the texels.
TEST_P(RasterFastPath, HugeTextureCoordinatesStayInsideTheTexture) {
    Texture texture;
    std::vector<uint16_t> texelColours;
    for (uint32_t texel : texture.texels)
        texelColours.push_back(static_cast<uint16_t>(raster::PackArgb(PixelLayout::RGB565, texel)));
    std::sort(texelColours.begin(), texelColours.end());
    uint16_t untouched = 0;
    while (std::binary_search(texelColours.begin(), texelColours.end(), untouched)) ++untouched;
    auto isTexel = [&](uint16_t p) { return std::binary_search(texelColours.begin(), texelColours.end(), p); };

    std::vector<uint16_t> pixels(400 * 8);
    raster::Target t;
    t.bits = reinterpret_cast<uint8_t*>(pixels.data());
    t.pitch = 800, t.width = 400, t.height = 8, t.layout = PixelLayout::RGB565;
    t.clipX1 = 400, t.clipY1 = 8;
    for (bool wrap : {false, true})
        for (double range : {1e6, 1e11, 1e30}) {
            SCOPED_TRACE(std::to_string(wrap) + " " + std::to_string(range));
            raster::Pipeline pipe;
            pipe.texture = &texture.tex;
            pipe.wrapU = pipe.wrapV = wrap;
            const raster::Vertex a{-0.5, -0.5, 0, 0, 0xFFFFFFFFu}, b{399.5, -0.5, range, range, 0xFFFFFFFFu},
                d{-0.5, 7.5, 0, 1, 0xFFFFFFFFu}, e{399.5, 7.5, range, range + 1, 0xFFFFFFFFu};
            raster::Vertex first[3] = {a, b, d}, second[3] = {b, d, e};
            std::fill(pixels.begin(), pixels.end(), untouched);
            raster::DrawTrianglePair(t, pipe, first, second);
            EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), isTexel), 400 * 8) << "the pair";
            std::fill(pixels.begin(), pixels.end(), untouched);
            raster::DrawLine(t, pipe, a, b);
            EXPECT_EQ(std::count_if(pixels.begin(), pixels.begin() + 400, isTexel), 399) << "the line's row";
            EXPECT_EQ(std::count(pixels.begin() + 400, pixels.end(), untouched), 400 * 7) << "below the line";
        }
}

}  // namespace
