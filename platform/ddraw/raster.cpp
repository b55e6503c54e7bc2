// The software rasterizer (see raster.h for its rules): the walk of
// triangles and quads, row by row by the fill rule, and the draws of
// triangles and pairs of them.

#include "platform/ddraw/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ddraw/raster_fixed.h"
#include "platform/ddraw/raster_loops.h"
#include "platform/ddraw/raster_rect.h"
#include "platform/ddraw/raster_sample.h"

namespace raster {
namespace detail {
namespace {

// The rows of one triangle (positions inside the guard band): the pixel
// centres it covers on each row by the top-left rule, inside the clip
// rectangle.
class TriangleRows {
public:
    // False when no row can hold a pixel (no area, or outside the clip).
    bool Start(const Target& t, double ax, double ay, double bx, double by, double cx, double cy) {
        FixedPoint p[3] = {{Snap(ax), Snap(ay)}, {Snap(bx), Snap(by)}, {Snap(cx), Snap(cy)}};
        const int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (area == 0) return false;
        if (area < 0) std::swap(p[1], p[2]);
        int64_t ec[3], et[3];
        for (int i = 0; i < 3; ++i) {
            const FixedPoint& a = p[i];
            const FixedPoint& b = p[(i + 1) % 3];
            ea_[i] = -(b.y - a.y);
            eb_[i] = b.x - a.x;
            ec[i] = (b.y - a.y) * a.x - (b.x - a.x) * a.y;
            const bool topLeft = ea_[i] > 0 || (ea_[i] == 0 && eb_[i] > 0);
            et[i] = topLeft ? 0 : 1;
            flat_[i] = ec[i] - et[i];
        }
        const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
        const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
        y0 = std::max<int64_t>(CeilDiv(minY, kSub), t.clipY0);
        y1 = std::min<int64_t>(FloorDiv(maxY, kSub), t.clipY1 - 1);
        bx0_ = std::max<int64_t>(CeilDiv(minX, kSub), t.clipX0);
        bx1_ = std::min<int64_t>(FloorDiv(maxX, kSub), t.clipX1 - 1);
        if (bx0_ > bx1_ || y0 > y1) return false;
        // Each sloped edge bounds the span at floor((e(y) - et) / |a|), e(y)
        // its edge function at the row's pixel centres; stepped exactly from
        // row to row, without a division per row.
        for (int i = 0; i < 3; ++i)
            if (ea_[i] != 0) bound_[i].Start(eb_[i] * (y0 * kSub) + flat_[i], std::abs(ea_[i]) * kSub, eb_[i] * kSub);
        return true;
    }
    // The span [lo, hi] of row y, the rows taken in order from y0 on; lo > hi
    // when the row is empty.
    void Next(int64_t y, int64_t* lo, int64_t* hi) {
        int64_t l = bx0_, h = bx1_;
        for (int i = 0; i < 3; ++i) {
            if (ea_[i] > 0) {
                l = std::max(l, -bound_[i].q);  // ceil((et - e(y)) / a)
            } else if (ea_[i] < 0) {
                h = std::min(h, bound_[i].q);
            } else if (eb_[i] * (y * kSub) + flat_[i] < 0) {
                h = l - 1;
            }
            bound_[i].Next();
        }
        *lo = l, *hi = h;
    }
    int64_t y0 = 0, y1 = -1;
    // The columns any row's span lies within.
    int64_t Left() const { return bx0_; }
    int64_t Right() const { return bx1_; }

private:
    int64_t ea_[3], eb_[3], flat_[3];  // flat_: the edge's constant less its fill-rule bias
    int64_t bx0_ = 0, bx1_ = -1;
    FloorStep bound_[3];
};

// Coverage of one triangle (positions inside the guard band), spans drawn
// with the setup's planes.
void CoverTriangle(const Setup& s, double ax, double ay, double bx, double by, double cx, double cy) {
    TriangleRows rows;
    if (!rows.Start(*s.target, ax, ay, bx, by, cx, cy)) return;
    SpanBatch batch(s);
    for (int64_t y = rows.y0; y <= rows.y1; ++y) {
        int64_t lo, hi;
        rows.Next(y, &lo, &hi);
        if (lo <= hi) batch.Add(static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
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

// The setup of one triangle: the planes from the whole (unclipped) triangle
// at its snapped positions xs, ys. False when nothing is to be drawn.
bool SetUpTriangle(Setup* s, const Target& target, const Pipeline& pipe, const Loops& loops, const Vertex* v,
                   double* xs, double* ys) {
    if (!Finite(v[0]) || !Finite(v[1]) || !Finite(v[2])) return false;
    if (!PrepareSetup(s, target, pipe, loops, v, 3)) return false;
    for (int i = 0; i < 3; ++i) {
        xs[i] = NearestEven(v[i].x * kSub) / kSub;
        ys[i] = NearestEven(v[i].y * kSub) / kSub;
    }
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    const double us[3] = {v[0].u * tw, v[1].u * tw, v[2].u * tw};
    const double vs[3] = {v[0].v * th, v[1].v * th, v[2].v * th};
    const Basis basis(xs, ys);
    if (!MakePlane(&s->U, basis, us)) return false;
    MakePlane(&s->V, basis, vs);
    s->stepU = ToFixed(s->U.ax);
    s->stepV = ToFixed(s->V.ax);
    if (!s->flat) {
        for (int k = 0; k < 4; ++k) {
            double cs[3];
            for (int i = 0; i < 3; ++i) cs[i] = (v[i].color >> (24 - 8 * k)) & 255;
            MakePlane(&s->C[k], basis, cs);
        }
    }
    return true;
}

bool InsideGuardBand(const Target& target, const double* xs, const double* ys, int n) {
    const double gx0 = -kGuard, gy0 = -kGuard, gx1 = target.width + kGuard, gy1 = target.height + kGuard;
    for (int i = 0; i < n; ++i)
        if (xs[i] < gx0 || xs[i] > gx1 || ys[i] < gy0 || ys[i] > gy1) return false;
    return true;
}

// A triangle once set up: covered directly inside the guard band, else
// clipped against it geometrically and covered as a fan.
void DrawSetUpTriangle(const Setup& s, const double* xs, const double* ys) {
    const Target& target = *s.target;
    if (InsideGuardBand(target, xs, ys, 3)) {
        CoverTriangle(s, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
        return;
    }
    const double gx0 = -kGuard, gy0 = -kGuard, gx1 = target.width + kGuard, gy1 = target.height + kGuard;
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

// The sign of the cross product (b - a) x (c - a).
int Side(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    const int64_t cross = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    return (cross > 0) - (cross < 0);
}

// The rows y0..y1 of a quad's two triangles, each handed to
// row(y, pieces, count) as its pieces side by side, left to right (two
// pieces apart are handed one by one).
template <typename Row>
void WalkQuad(const Setup* s, TriangleRows* rows, const bool* live, int64_t y0, int64_t y1, Row&& row) {
    for (int64_t y = y0; y <= y1; ++y) {
        SpanBatch::Piece pieces[2];
        int n = 0;
        for (int k = 0; k < 2; ++k) {
            if (!live[k] || y < rows[k].y0 || y > rows[k].y1) continue;
            int64_t lo, hi;
            rows[k].Next(y, &lo, &hi);
            if (lo <= hi) pieces[n++] = SpanBatch::Piece{&s[k], static_cast<int>(lo), static_cast<int>(hi)};
        }
        if (n == 2 && pieces[1].x1 + 1 == pieces[0].x0) std::swap(pieces[0], pieces[1]);
        if (n == 2 && pieces[0].x1 + 1 != pieces[1].x0) {  // apart: each on its own
            row(static_cast<int>(y), &pieces[0], 1);
            row(static_cast<int>(y), &pieces[1], 1);
        } else if (n > 0) {
            row(static_cast<int>(y), pieces, n);
        }
    }
}

// The longest row of a QuadRows: one fetch chunk.
constexpr int kQuadRow = kChunk;

// The rows of a flat, point-sampled quad, each at most kQuadRow pixels in
// one or two pieces side by side, drawn a block at a time: first every
// row's first sample positions (each a chain of dependent multiplies and
// adds, and the chains of different rows overlap), then row by row the
// samples into a row buffer and their blending (see Flush). Each piece's
// colours are the very ones a span of its own gets: when every sample of
// the row lies inside the texture, the row sampler takes the pieces' runs
// in one call, else each piece is sampled as a span.
class QuadRows {
public:
    // s: the two triangles' setups, rows: their rows (those of live ones).
    QuadRows(const Setup* s, const TriangleRows* rows, const bool* live) : s_(s), tex_(*s[0].pipe->texture) {
        for (int k = 0; k < 2; ++k)
            small_[k] = live[k] && SmallInBox(s[k], rows[k].Left(), rows[k].Right(), rows[k].y0, rows[k].y1, kQuadRow);
    }
    ~QuadRows() { Flush(); }
    QuadRows(const QuadRows&) = delete;
    QuadRows& operator=(const QuadRows&) = delete;

    void Add(int y, const SpanBatch::Piece* pieces, int count) {
        Row& r = rows_[count_++];
        r.y = y, r.x = pieces[0].x0, r.n = pieces[count - 1].x1 - r.x + 1, r.count = count;
        r.direct = true;
        for (int k = 0; k < count; ++k) {
            const Setup& piece = *pieces[k].setup;
            const int n = pieces[k].x1 - pieces[k].x0 + 1;
            r.setups[k] = &piece;
            r.at[k] = PointAt(piece, pieces[k].x0, y);
            const bool small = small_[pieces[k].setup - s_] || SmallOf(piece, r.at[k], n);
            r.direct = r.direct & InsideOf(piece, tex_, r.at[k], n) & small;
            r.runs[k] = RunOf(piece, r.at[k], n);
        }
        if (count_ == kRows) Flush();
    }

    // Each row is sampled while the one before is blended, into the other
    // of two buffers: the blend loops read texels stored a row earlier, not
    // the moment before (a wide load of words just stored by narrower
    // stores would wait on them), and the row's target pixels are asked for
    // meanwhile.
    void Flush() {
        for (int i = 0; i <= count_; ++i) {
            if (i < count_) Sample(rows_[i], buffers_[i & 1]);
            if (i > 0) Blend(rows_[i - 1], buffers_[(i - 1) & 1]);
        }
        count_ = 0;
    }

private:
    static constexpr int kRows = 32;
    struct Row {
        int y, x, n, count;
        bool direct;  // every sample inside the texture: the row sampler
        const Setup* setups[2];
        TexelPoint at[2];
        TexelRun runs[2];
    };
    void Sample(const Row& r, uint32_t* out) const {
        const Target& t = *s_[0].target;
        Prefetch(t.bits + static_cast<size_t>(r.y) * t.pitch, r.x, r.n, s_[0].bytesPerPixel);
        if (r.direct) {
            s_[0].sample.Row(tex_.texels, tex_.stride, r.runs, r.count, r.n, out);
        } else {
            for (int k = 0, offset = 0; k < r.count; offset += r.runs[k].n, ++k)
                SampleFrom(*r.setups[k], r.at[k], r.runs[k].n, out + offset);
        }
    }
    void Blend(const Row& r, const uint32_t* in) const {
        const Target& t = *s_[0].target;
        const Setup& s = s_[0];
        s.combine(t.bits + static_cast<size_t>(r.y) * t.pitch, r.x, r.n, in, s.color, s.pipe->srcBlend, s.pipe->dstBlend);
    }
    const Setup* s_;
    const Texture& tex_;
    bool small_[2];  // every span of the triangle small (SmallInBox)
    int count_ = 0;
    Row rows_[kRows];
    alignas(64) uint32_t buffers_[2][kQuadRow + kSampleRowSlack];
};

// A quad of two triangles that share an edge and lie on its two sides (a
// turned or stretched picture), drawn row by row: on each row the spans of
// the two triangles, which touch there, are blended as one. Every pixel
// gets what the triangle drawn alone gives it: each triangle covers its own
// pixels by the top-left rule, its colours fetched from the start of its
// own span with its own planes; the two cover different pixels (they lie on
// opposite sides of the shared edge, whose pixel centres the rule gives to
// one of them), so their order does not matter. Returns false, having drawn
// nothing, when the pair is no such quad.
bool DrawQuad(const Setup* s, const double* xs, const double* ys) {
    if (s[0].flat != s[1].flat || (s[0].flat && s[0].color != s[1].color)) return false;
    if (!InsideGuardBand(*s[0].target, xs, ys, 6)) return false;
    int64_t X[6], Y[6];
    for (int i = 0; i < 6; ++i) X[i] = Snap(xs[i]), Y[i] = Snap(ys[i]);
    int sharedFirst = 0, sharedSecond = 0, count = 0;  // bit masks of the shared corners
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (X[i] == X[j] && Y[i] == Y[j]) sharedFirst |= 1 << i, sharedSecond |= 1 << (j - 3), ++count;
    if (count != 2 || __builtin_popcount(sharedFirst) != 2 || __builtin_popcount(sharedSecond) != 2) return false;
    int b = -1, c = -1, a = 0, d = 3;
    for (int i = 0; i < 3; ++i) {
        if (sharedFirst & (1 << i)) (b < 0 ? b : c) = i;
        else a = i;
        if (!(sharedSecond & (1 << i))) d = 3 + i;
    }
    const int sideA = Side(X[b], Y[b], X[c], Y[c], X[a], Y[a]), sideD = Side(X[b], Y[b], X[c], Y[c], X[d], Y[d]);
    if (sideA == 0 || sideD == 0 || sideA == sideD) return false;

    TriangleRows rows[2];
    bool live[2];
    for (int k = 0; k < 2; ++k)
        live[k] = rows[k].Start(*s[0].target, xs[3 * k], ys[3 * k], xs[3 * k + 1], ys[3 * k + 1], xs[3 * k + 2],
                                ys[3 * k + 2]);
    if (!live[0] && !live[1]) return true;
    const int64_t y0 = live[0] && live[1] ? std::min(rows[0].y0, rows[1].y0) : rows[live[0] ? 0 : 1].y0;
    const int64_t y1 = live[0] && live[1] ? std::max(rows[0].y1, rows[1].y1) : rows[live[0] ? 0 : 1].y1;
    // A flat, point-sampled quad whose rows fit the row buffer (and so each
    // piece one fetch chunk, as a span's) is drawn row by row.
    const Pipeline& pipe = *s[0].pipe;
    const int64_t width = (*std::max_element(X, X + 6) - *std::min_element(X, X + 6)) / kSub + 2;
    if (s[0].flat && pipe.texture && !pipe.linear && width <= kQuadRow) {
        QuadRows quad(s, rows, live);
        WalkQuad(s, rows, live, y0, y1,
                 [&](int y, const SpanBatch::Piece* pieces, int count) { quad.Add(y, pieces, count); });
        return true;
    }
    SpanBatch batch(s[0]);
    WalkQuad(s, rows, live, y0, y1,
             [&](int y, const SpanBatch::Piece* pieces, int count) { batch.AddRow(y, pieces, count); });
    return true;
}

}  // namespace
}  // namespace detail

using namespace detail;

void DrawTriangle(const Target& target, const Pipeline& pipe, const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex v[3] = {a, b, c};
    Setup s;
    double xs[3], ys[3];
    if (SetUpTriangle(&s, target, pipe, PickLoops(target, pipe), v, xs, ys)) DrawSetUpTriangle(s, xs, ys);
}

bool DrawTrianglePair(const Target& target, const Pipeline& pipe, const Vertex* first, const Vertex* second) {
    const Loops& loops = PickLoops(target, pipe);
    if (pipe.fastPaths && DrawAlignedRectangle(target, pipe, loops, first, second)) return true;
    Setup s[2];
    double xs[6], ys[6];
    const bool drawn[2] = {SetUpTriangle(&s[0], target, pipe, loops, first, xs, ys),
                           SetUpTriangle(&s[1], target, pipe, loops, second, xs + 3, ys + 3)};
    if (pipe.fastPaths && drawn[0] && drawn[1] && DrawQuad(s, xs, ys)) return false;
    for (int k = 0; k < 2; ++k)
        if (drawn[k]) DrawSetUpTriangle(s[k], xs + 3 * k, ys + 3 * k);
    return false;
}

}  // namespace raster
