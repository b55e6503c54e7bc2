// The software rasterizer (see raster.h for its rules).

#include "platform/ddraw/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace raster {
namespace {

constexpr int kSubBits = 8;  // vertex snapping: 1/256 pixel
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr double kGuard = 4096.0;  // guard band around the target, pixels
constexpr int kChunk = 256;        // span pieces fetched at a time

// Rounded x / 255 for 0 <= x <= 65535; larger x give 255 or more.
inline uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

inline uint32_t Modulate(uint32_t t, uint32_t c) {
    if (c == 0xFFFFFFFFu) return t;
    uint32_t a = Div255((t >> 24) * (c >> 24));
    uint32_t r = Div255(((t >> 16) & 255) * ((c >> 16) & 255));
    uint32_t g = Div255(((t >> 8) & 255) * ((c >> 8) & 255));
    uint32_t b = Div255((t & 255) * (c & 255));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t Sat(uint32_t x) { return x > 255 ? 255 : x; }

enum class BlendKind { None, Normal, Additive, Generic };

template <PixelLayout L>
inline uint32_t ReadPixel(const uint8_t* row, int x) {
    if constexpr (L == PixelLayout::RGB565) {
        uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
        return 0xFF000000u | ((p >> 11) << 19) | (((p >> 5) & 63) << 10) | ((p & 31) << 3);
    } else if constexpr (L == PixelLayout::RGB555) {
        uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
        return 0xFF000000u | (((p >> 10) & 31) << 19) | (((p >> 5) & 31) << 11) | ((p & 31) << 3);
    } else {
        return 0xFF000000u | reinterpret_cast<const uint32_t*>(row)[x];
    }
}

template <PixelLayout L>
inline void WritePixel(uint8_t* row, int x, uint32_t argb) {
    if constexpr (L == PixelLayout::RGB565) {
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) |
                                                                    ((argb >> 3) & 0x001F));
    } else if constexpr (L == PixelLayout::RGB555) {
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x03E0) |
                                                                    ((argb >> 3) & 0x001F));
    } else {
        reinterpret_cast<uint32_t*>(row)[x] = argb & 0x00FFFFFFu;
    }
}

// One blend factor for one channel: s and d are the source and destination
// colours (channel values and alphas 0..255).
inline uint32_t Factor(uint32_t f, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
    switch (f) {
        case 1: return 0;          // ZERO
        case 2: return 255;        // ONE
        case 3: return sc;         // SRCCOLOR
        case 4: return 255 - sc;   // INVSRCCOLOR
        case 5: return sa;         // SRCALPHA
        case 6: return 255 - sa;   // INVSRCALPHA
        case 7: return da;         // DESTALPHA
        case 8: return 255 - da;   // INVDESTALPHA
        case 9: return dc;         // DESTCOLOR
        case 10: return 255 - dc;  // INVDESTCOLOR
        default: return 255;
    }
}

// Modulates (optionally), blends and writes n pixels starting at column x0.
template <PixelLayout L, BlendKind B, bool Mod>
void Combine(uint8_t* row, int x0, int n, const uint32_t* src, uint32_t color, uint32_t sf, uint32_t df) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i];
        if constexpr (Mod) s = Modulate(s, color);
        const int x = x0 + i;
        if constexpr (B == BlendKind::None) {
            WritePixel<L>(row, x, s);
        } else if constexpr (B == BlendKind::Normal) {
            const uint32_t a = s >> 24;
            if (a == 0) continue;
            if (a == 255) {
                WritePixel<L>(row, x, s);
                continue;
            }
            const uint32_t d = ReadPixel<L>(row, x);
            const uint32_t ia = 255 - a;
            const uint32_t r = Div255(((s >> 16) & 255) * a + ((d >> 16) & 255) * ia);
            const uint32_t g = Div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * ia);
            const uint32_t b = Div255((s & 255) * a + (d & 255) * ia);
            WritePixel<L>(row, x, (r << 16) | (g << 8) | b);
        } else if constexpr (B == BlendKind::Additive) {
            const uint32_t a = s >> 24;
            if (a == 0) continue;
            const uint32_t d = ReadPixel<L>(row, x);
            const uint32_t r = Sat(Div255(((s >> 16) & 255) * a) + ((d >> 16) & 255));
            const uint32_t g = Sat(Div255(((s >> 8) & 255) * a) + ((d >> 8) & 255));
            const uint32_t b = Sat(Div255((s & 255) * a) + (d & 255));
            WritePixel<L>(row, x, (r << 16) | (g << 8) | b);
        } else {
            const uint32_t d = ReadPixel<L>(row, x);
            const uint32_t sa = s >> 24, da = 255;  // no target holds alpha
            uint32_t out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
                const uint32_t v =
                    sc * Factor(sf, sc, sa, dc, da) + dc * Factor(df, sc, sa, dc, da);
                out |= Sat(v > 65535 ? 255 : Div255(v)) << shift;
            }
            WritePixel<L>(row, x, out);
        }
    }
}

typedef void (*CombineFn)(uint8_t*, int, int, const uint32_t*, uint32_t, uint32_t, uint32_t);

template <PixelLayout L>
CombineFn PickForLayout(BlendKind b, bool mod) {
    switch (b) {
        case BlendKind::None: return mod ? Combine<L, BlendKind::None, true> : Combine<L, BlendKind::None, false>;
        case BlendKind::Normal:
            return mod ? Combine<L, BlendKind::Normal, true> : Combine<L, BlendKind::Normal, false>;
        case BlendKind::Additive:
            return mod ? Combine<L, BlendKind::Additive, true> : Combine<L, BlendKind::Additive, false>;
        default: return mod ? Combine<L, BlendKind::Generic, true> : Combine<L, BlendKind::Generic, false>;
    }
}

CombineFn PickCombine(PixelLayout layout, BlendKind b, bool mod) {
    switch (layout) {
        case PixelLayout::RGB565: return PickForLayout<PixelLayout::RGB565>(b, mod);
        case PixelLayout::RGB555: return PickForLayout<PixelLayout::RGB555>(b, mod);
        case PixelLayout::XRGB8888:
        case PixelLayout::ARGB8888: return PickForLayout<PixelLayout::XRGB8888>(b, mod);
        default: return nullptr;
    }
}

BlendKind KindOf(const Pipeline& p) {
    if (!p.blend) return BlendKind::None;
    if (p.srcBlend == 5 && p.dstBlend == 6) return BlendKind::Normal;
    if (p.srcBlend == 5 && (p.dstBlend == 7 || p.dstBlend == 2)) return BlendKind::Additive;
    return BlendKind::Generic;
}

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

inline int WrapIndex(int64_t i, int size, bool wrap) {
    if (wrap) {
        int64_t m = i % size;
        if (m < 0) m += size;
        return static_cast<int>(m);
    }
    return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}

// 16.16 fixed point of a texel coordinate, kept far from int64's limits.
inline int64_t ToFixed(double t) {
    if (!(t == t)) return 0;
    t = std::max(-1e12, std::min(1e12, t));
    return static_cast<int64_t>(std::llround(t * 65536.0));
}

// An attribute plane a(x, y) = a0 + ax (x - x0) + ay (y - y0).
struct Plane {
    double a0 = 0, ax = 0, ay = 0, x0 = 0, y0 = 0;
    double At(double x, double y) const { return a0 + ax * (x - x0) + ay * (y - y0); }
};

bool MakePlane(Plane* p, const double* xs, const double* ys, const double* as) {
    const double dx1 = xs[1] - xs[0], dy1 = ys[1] - ys[0], dx2 = xs[2] - xs[0], dy2 = ys[2] - ys[0];
    const double det = dx1 * dy2 - dx2 * dy1;
    p->x0 = xs[0];
    p->y0 = ys[0];
    p->a0 = as[0];
    if (det == 0 || !std::isfinite(det)) return false;
    const double d1 = as[1] - as[0], d2 = as[2] - as[0];
    p->ax = (d1 * dy2 - d2 * dy1) / det;
    p->ay = (d2 * dx1 - d1 * dx2) / det;
    if (!std::isfinite(p->ax) || !std::isfinite(p->ay) || !std::isfinite(p->a0)) {
        p->ax = p->ay = 0;
        if (!std::isfinite(p->a0)) p->a0 = 0;
    }
    return true;
}

// Everything a span needs, set up once per primitive.
struct Setup {
    const Target* target;
    const Pipeline* pipe;
    CombineFn combine;
    CombineFn combineNoMod;
    bool flat;
    uint32_t color;
    Plane U, V;             // texel units
    Plane C[4];             // gouraud colour channels a, r, g, b (0..255)
};

// Fetches n source colours of the span starting at pixel (x, y).
void FetchSpan(const Setup& s, int x, int y, int n, uint32_t* out) {
    const Texture* tex = s.pipe->texture;
    if (!tex) {
        for (int i = 0; i < n; ++i) out[i] = 0xFFFFFFFFu;
        return;
    }
    const double fx = x, fy = y;
    const int w = tex->width, h = tex->height;
    if (s.pipe->linear) {
        int64_t U = ToFixed(s.U.At(fx, fy) - 0.5), V = ToFixed(s.V.At(fx, fy) - 0.5);
        const int64_t dU = ToFixed(s.U.ax), dV = ToFixed(s.V.ax);
        for (int i = 0; i < n; ++i, U += dU, V += dV) {
            const int64_t ix = U >> 16, iy = V >> 16;
            const uint32_t fu = static_cast<uint32_t>((U >> 8) & 255), fv = static_cast<uint32_t>((V >> 8) & 255);
            const int x0 = WrapIndex(ix, w, s.pipe->wrapU), x1 = WrapIndex(ix + 1, w, s.pipe->wrapU);
            const int y0 = WrapIndex(iy, h, s.pipe->wrapV), y1 = WrapIndex(iy + 1, h, s.pipe->wrapV);
            const uint32_t t00 = tex->texels[y0 * tex->stride + x0], t10 = tex->texels[y0 * tex->stride + x1];
            const uint32_t t01 = tex->texels[y1 * tex->stride + x0], t11 = tex->texels[y1 * tex->stride + x1];
            uint32_t o = 0;
            for (int sh = 0; sh <= 24; sh += 8) {
                const uint32_t a = (t00 >> sh) & 255, b = (t10 >> sh) & 255, c = (t01 >> sh) & 255,
                               d = (t11 >> sh) & 255;
                const uint32_t top = a * (256 - fu) + b * fu, bottom = c * (256 - fu) + d * fu;
                o |= (((top * (256 - fv) + bottom * fv) + 32768) >> 16) << sh;
            }
            out[i] = o;
        }
        return;
    }
    int64_t U = ToFixed(s.U.At(fx, fy)), V = ToFixed(s.V.At(fx, fy));
    const int64_t dU = ToFixed(s.U.ax), dV = ToFixed(s.V.ax);
    const int64_t lastU = U + dU * (n - 1), lastV = V + dV * (n - 1);
    const int64_t tx0 = U >> 16, tx1 = lastU >> 16, ty0 = V >> 16, ty1 = lastV >> 16;
    const bool inside = std::min(tx0, tx1) >= 0 && std::max(tx0, tx1) < w && std::min(ty0, ty1) >= 0 &&
                        std::max(ty0, ty1) < h;
    if (inside) {
        if (dV == 0 && dU == 65536) {  // 1:1 copy of a texel row
            std::memcpy(out, tex->texels + ty0 * tex->stride + tx0, sizeof(uint32_t) * n);
        } else if (dV == 0) {
            const uint32_t* row = tex->texels + ty0 * tex->stride;
            for (int i = 0; i < n; ++i, U += dU) out[i] = row[U >> 16];
        } else {
            for (int i = 0; i < n; ++i, U += dU, V += dV) out[i] = tex->texels[(V >> 16) * tex->stride + (U >> 16)];
        }
        return;
    }
    const bool wu = s.pipe->wrapU, wv = s.pipe->wrapV;
    for (int i = 0; i < n; ++i, U += dU, V += dV)
        out[i] = tex->texels[WrapIndex(V >> 16, h, wv) * tex->stride + WrapIndex(U >> 16, w, wu)];
}

void DrawSpan(const Setup& s, int y, int x0, int x1) {  // inclusive
    const Target& t = *s.target;
    uint8_t* row = t.bits + static_cast<size_t>(y) * t.pitch;
    uint32_t buffer[kChunk];
    for (int x = x0; x <= x1; x += kChunk) {
        const int n = std::min(kChunk, x1 - x + 1);
        FetchSpan(s, x, y, n, buffer);
        if (s.flat) {
            s.combine(row, x, n, buffer, s.color, s.pipe->srcBlend, s.pipe->dstBlend);
        } else {
            for (int i = 0; i < n; ++i) {
                uint32_t c = 0;
                for (int k = 0; k < 4; ++k) {
                    double v = s.C[k].At(x + i, y);
                    v = v < 0 ? 0 : (v > 255 ? 255 : v);
                    c |= static_cast<uint32_t>(v) << (24 - 8 * k);
                }
                buffer[i] = Modulate(buffer[i], c);
            }
            s.combineNoMod(row, x, n, buffer, 0xFFFFFFFFu, s.pipe->srcBlend, s.pipe->dstBlend);
        }
    }
}

bool Finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool PrepareSetup(Setup* s, const Target& target, const Pipeline& pipe, const Vertex* v, int count) {
    s->target = &target;
    s->pipe = &pipe;
    const BlendKind kind = KindOf(pipe);
    s->combine = PickCombine(target.layout, kind, true);
    s->combineNoMod = PickCombine(target.layout, kind, false);
    if (!s->combine || !target.bits) return false;
    if (target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return false;
    s->flat = true;
    s->color = v[0].color;
    for (int i = 1; i < count; ++i)
        if (v[i].color != v[0].color) s->flat = false;
    if (s->flat && s->color == 0xFFFFFFFFu) s->combine = s->combineNoMod;
    return true;
}

struct FixedPoint {
    int64_t x, y;
};

inline int64_t Snap(double v) { return static_cast<int64_t>(std::llround(v * kSub)); }

// Coverage of one triangle (positions inside the guard band), spans drawn
// with the setup's planes.
void CoverTriangle(const Setup& s, double ax, double ay, double bx, double by, double cx, double cy) {
    FixedPoint p[3] = {{Snap(ax), Snap(ay)}, {Snap(bx), Snap(by)}, {Snap(cx), Snap(cy)}};
    int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area == 0) return;
    if (area < 0) std::swap(p[1], p[2]);
    int64_t ea[3], eb[3], ec[3], et[3];
    for (int i = 0; i < 3; ++i) {
        const FixedPoint& a = p[i];
        const FixedPoint& b = p[(i + 1) % 3];
        ea[i] = -(b.y - a.y);
        eb[i] = b.x - a.x;
        ec[i] = (b.y - a.y) * a.x - (b.x - a.x) * a.y;
        const bool topLeft = ea[i] > 0 || (ea[i] == 0 && eb[i] > 0);
        et[i] = topLeft ? 0 : 1;
    }
    const Target& t = *s.target;
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    int64_t y0 = std::max<int64_t>(CeilDiv(minY, kSub), t.clipY0);
    int64_t y1 = std::min<int64_t>(FloorDiv(maxY, kSub), t.clipY1 - 1);
    const int64_t bx0 = std::max<int64_t>(CeilDiv(minX, kSub), t.clipX0);
    const int64_t bx1 = std::min<int64_t>(FloorDiv(maxX, kSub), t.clipX1 - 1);
    if (bx0 > bx1) return;
    for (int64_t y = y0; y <= y1; ++y) {
        int64_t lo = bx0, hi = bx1;
        const int64_t py = y * kSub;
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            const int64_t ey = eb[i] * py + ec[i];
            const int64_t a = ea[i] * kSub;  // per whole pixel
            if (a > 0) {
                lo = std::max(lo, CeilDiv(et[i] - ey, a));
            } else if (a < 0) {
                hi = std::min(hi, FloorDiv(ey - et[i], -a));
            } else if (ey < et[i]) {
                hi = lo - 1;
            }
        }
        if (lo <= hi) DrawSpan(s, static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
    }
}

struct P2 {
    double x, y;
};

// Clips a polygon against one side of the guard band. Returns the count.
int ClipSide(const P2* in, int n, P2* out, int axis, double limit, bool keepBelow) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const P2& a = in[i];
        const P2& b = in[(i + 1) % n];
        const double av = axis ? a.y : a.x, bv = axis ? b.y : b.x;
        const bool ain = keepBelow ? av <= limit : av >= limit;
        const bool bin = keepBelow ? bv <= limit : bv >= limit;
        if (ain) out[m++] = a;
        if (ain != bin) {
            const double tt = (limit - av) / (bv - av);
            P2 q{a.x + (b.x - a.x) * tt, a.y + (b.y - a.y) * tt};
            if (axis) q.y = limit; else q.x = limit;
            out[m++] = q;
        }
    }
    return m;
}

}  // namespace

uint32_t PackArgb(PixelLayout layout, uint32_t argb) {
    switch (layout) {
        case PixelLayout::RGB565: return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
        case PixelLayout::RGB555: return ((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x03E0) | ((argb >> 3) & 0x001F);
        case PixelLayout::ARGB4444:
            return ((argb >> 16) & 0xF000) | ((argb >> 12) & 0x0F00) | ((argb >> 8) & 0x00F0) | ((argb >> 4) & 0x000F);
        case PixelLayout::XRGB8888: return argb & 0x00FFFFFFu;
        case PixelLayout::ARGB8888: return argb;
        default: return 0;
    }
}

uint32_t UnpackRaw(PixelLayout layout, uint32_t p) {
    switch (layout) {
        case PixelLayout::RGB565:
            return 0xFF000000u | ((p >> 11 & 31) << 19) | (((p >> 5) & 63) << 10) | ((p & 31) << 3);
        case PixelLayout::RGB555:
            return 0xFF000000u | (((p >> 10) & 31) << 19) | (((p >> 5) & 31) << 11) | ((p & 31) << 3);
        case PixelLayout::ARGB4444:
            return (((p >> 12) & 15) * 17) << 24 | (((p >> 8) & 15) * 17) << 16 | (((p >> 4) & 15) * 17) << 8 |
                   ((p & 15) * 17);
        case PixelLayout::XRGB8888: return 0xFF000000u | p;
        case PixelLayout::ARGB8888: return p;
        default: return 0;
    }
}

void FillRaw(const Target& t, int x0, int y0, int x1, int y1, uint32_t raw) {
    x0 = std::max(x0, t.clipX0);
    y0 = std::max(y0, t.clipY0);
    x1 = std::min(x1, t.clipX1);
    y1 = std::min(y1, t.clipY1);
    if (x0 >= x1 || y0 >= y1 || !t.bits) return;
    const int bpp = BytesPerPixel(t.layout);
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = t.bits + static_cast<size_t>(y) * t.pitch;
        if (bpp == 2) {
            std::fill(reinterpret_cast<uint16_t*>(row) + x0, reinterpret_cast<uint16_t*>(row) + x1,
                      static_cast<uint16_t>(raw));
        } else if (bpp == 4) {
            std::fill(reinterpret_cast<uint32_t*>(row) + x0, reinterpret_cast<uint32_t*>(row) + x1, raw);
        }
    }
}

void DrawTriangle(const Target& target, const Pipeline& pipe, const Vertex& a, const Vertex& b, const Vertex& c) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    const Vertex v[3] = {a, b, c};
    Setup s;
    if (!PrepareSetup(&s, target, pipe, v, 3)) return;
    // Planes from the whole (unclipped) triangle at snapped positions.
    double xs[3], ys[3];
    for (int i = 0; i < 3; ++i) {
        xs[i] = std::nearbyint(v[i].x * kSub) / kSub;
        ys[i] = std::nearbyint(v[i].y * kSub) / kSub;
    }
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    const double us[3] = {v[0].u * tw, v[1].u * tw, v[2].u * tw};
    const double vs[3] = {v[0].v * th, v[1].v * th, v[2].v * th};
    if (!MakePlane(&s.U, xs, ys, us)) return;
    MakePlane(&s.V, xs, ys, vs);
    if (!s.flat) {
        for (int k = 0; k < 4; ++k) {
            double cs[3];
            for (int i = 0; i < 3; ++i) cs[i] = (v[i].color >> (24 - 8 * k)) & 255;
            MakePlane(&s.C[k], xs, ys, cs);
        }
    }
    const double gx0 = -kGuard, gy0 = -kGuard, gx1 = target.width + kGuard, gy1 = target.height + kGuard;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
        if (xs[i] < gx0 || xs[i] > gx1 || ys[i] < gy0 || ys[i] > gy1) inside = false;
    if (inside) {
        CoverTriangle(s, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
        return;
    }
    // Geometric clipping against the guard band, then a fan.
    P2 poly[16], tmp[16];
    int n = 3;
    for (int i = 0; i < 3; ++i) poly[i] = {xs[i], ys[i]};
    n = ClipSide(poly, n, tmp, 0, gx0, false);
    n = ClipSide(tmp, n, poly, 0, gx1, true);
    n = ClipSide(poly, n, tmp, 1, gy0, false);
    n = ClipSide(tmp, n, poly, 1, gy1, true);
    for (int i = 1; i + 1 < n; ++i)
        CoverTriangle(s, poly[0].x, poly[0].y, poly[i].x, poly[i].y, poly[i + 1].x, poly[i + 1].y);
}

namespace {
void DrawOnePixel(const Setup& s, int x, int y, double u, double v, uint32_t color) {
    const Target& t = *s.target;
    if (x < t.clipX0 || x >= t.clipX1 || y < t.clipY0 || y >= t.clipY1) return;
    Setup one = s;
    one.flat = true;
    one.color = color;
    one.U = Plane{u, 0, 0, double(x), double(y)};
    one.V = Plane{v, 0, 0, double(x), double(y)};
    const BlendKind kind = KindOf(*s.pipe);
    one.combine = PickCombine(t.layout, kind, color != 0xFFFFFFFFu);
    DrawSpan(one, y, x, x);
}

uint32_t LerpColor(uint32_t a, uint32_t b, double f) {
    if (a == b) return a;
    uint32_t out = 0;
    for (int sh = 0; sh <= 24; sh += 8) {
        const double ca = (a >> sh) & 255, cb = (b >> sh) & 255;
        out |= static_cast<uint32_t>(ca + (cb - ca) * f + 0.5) << sh;
    }
    return out;
}
}  // namespace

void DrawPoint(const Target& target, const Pipeline& pipe, const Vertex& p) {
    if (!Finite(p)) return;
    Setup s;
    if (!PrepareSetup(&s, target, pipe, &p, 1)) return;
    const double px = std::floor(p.x + 0.5), py = std::floor(p.y + 0.5);
    if (px < target.clipX0 || px >= target.clipX1 || py < target.clipY0 || py >= target.clipY1) return;
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    DrawOnePixel(s, static_cast<int>(px), static_cast<int>(py), p.u * tw, p.v * th, p.color);
}

void DrawLine(const Target& target, const Pipeline& pipe, const Vertex& a, const Vertex& b) {
    if (!Finite(a) || !Finite(b)) return;
    const Vertex v[2] = {a, b};
    Setup s;
    if (!PrepareSetup(&s, target, pipe, v, 2)) return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
    const double len = major1 - major0;
    if (len == 0) return;
    // Pixels whose centre lies in [start, end) along the major axis.
    double first = std::ceil(std::min(major0, major1) - 0.5), last = std::ceil(std::max(major0, major1) - 0.5) - 1;
    const double limit0 = xMajor ? target.clipX0 : target.clipY0, limit1 = (xMajor ? target.clipX1 : target.clipY1) - 1;
    first = std::max(first, limit0);
    last = std::min(last, limit1);
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    for (double m = first; m <= last; m += 1) {
        const double f = (m - major0) / len;
        const double minor = (xMajor ? a.y + dy * f : a.x + dx * f);
        const double pm = std::floor(minor + 0.5);
        const int px = static_cast<int>(xMajor ? m : std::max(-1.0, std::min(pm, 1e6)));
        const int py = static_cast<int>(xMajor ? std::max(-1.0, std::min(pm, 1e6)) : m);
        DrawOnePixel(s, px, py, (a.u + (b.u - a.u) * f) * tw, (a.v + (b.v - a.v) * f) * th,
                     LerpColor(a.color, b.color, f));
    }
}

}  // namespace raster
