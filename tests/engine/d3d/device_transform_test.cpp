// The device's transform: every draw lands where [x y z 1] x World x View x
// Projection (in double, divided by w) and the viewport put it, whatever
// changed between draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tests/engine/d3d/d3d_support.h"
#include "platform/ddraw/d3d.h"
#include "platform/ddraw/raster.h"

namespace {

struct Mat {
    double m[4][4];
};

Mat Times(const Mat& a, const Mat& b) {
    Mat r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Mat Widen(const D3DMATRIX& d) {
    Mat r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = d.m[i][j];
    return r;
}

D3DMATRIX Identity() {
    D3DMATRIX d;
    std::memset(&d, 0, sizeof(d));
    for (int i = 0; i < 4; ++i) d.m[i][i] = 1;
    return d;
}

// The full product and divide of every draw, as the reference.
raster::Vertex Reference(const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                         const D3DLVERTEX& v) {
    const Mat m = Times(Times(Widen(world), Widen(view)), Widen(projection));
    const double p[4] = {v.x, v.y, v.z, 1.0};
    double c[4];
    for (int j = 0; j < 4; ++j) c[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + p[3] * m.m[3][j];
    raster::Vertex out{NAN, NAN, v.tu, v.tv, v.color};
    if (c[3] != 0 && std::isfinite(c[3])) {
        out.x = (c[0] / c[3] + 1.0) * 800 / 2.0;
        out.y = (1.0 - c[1] / c[3]) * 600 / 2.0;
    }
    return out;
}

// A random run of draws, each after a change of one row of the world, of
// the whole view or projection, or of nothing, some with w exactly 1 and
// some not: after every draw the back buffer equals the rasterizer fed
// with the reference's vertices. A product kept past a change shows as a
// quad in the wrong place.
class DeviceTransform : public d3dtest::D3DTest {};

TEST_F(DeviceTransform, EveryDrawUsesTheTransformsSetBeforeIt) {
    Open();
    IDirect3DDevice7* device = PictureDevice();
    const D3DVIEWPORT7 full = {0, 0, 800, 600, 0, 1};
    ASSERT_EQ(device->SetViewport(&full), D3D_OK);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    // The game's view of screen pixels to start with.
    D3DMATRIX world = Identity(), view = Identity(), projection = Identity();
    view.m[3][0] = -400, view.m[3][1] = 300;
    projection.m[0][0] = 2.0f / 800, projection.m[1][1] = 2.0f / 600, projection.m[2][2] = 1.0f / 200;
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);

    IDirectDrawSurface7* back = PictureBackBuffer();
    std::vector<uint8_t> expected(back->Bits(), back->Bits() + static_cast<size_t>(back->Pitch()) * 600);
    raster::Target target;
    target.bits = expected.data(), target.pitch = back->Pitch(), target.width = 800, target.height = 600;
    target.layout = back->Layout(), target.clipX1 = 800, target.clipY1 = 600;
    const raster::Pipeline pipe;

    std::mt19937 random(7);
    auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int drawn = 0;
    for (int draw = 0; draw < 300; ++draw) {
        SCOPED_TRACE(draw);
        const int change = draw < 4 ? draw : static_cast<int>(random() % 8);
        if (change <= 3) {
            // A row of the world: its translation (the pictures' moves),
            // a turn or scale of row 0 or 1, or the w column.
            const int r = change;
            if (r == 3) {
                world.m[3][0] = std::round(pick(0, 700)) - 0.5f, world.m[3][1] = -std::round(pick(0, 500)) + 0.5f;
                world.m[3][3] = random() % 3 ? 1.0f : pick(0.5f, 2);
            } else {
                world.m[r][0] = pick(-1.5f, 1.5f), world.m[r][1] = pick(-1.5f, 1.5f);
                world.m[r][3] = random() % 3 ? 0.0f : pick(-0.01f, 0.01f);
            }
            device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
        } else if (change == 4) {
            view.m[3][0] = -400 + pick(-50, 50), view.m[3][1] = 300 + pick(-50, 50);
            device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
        } else if (change == 5) {
            projection.m[0][0] = 2.0f / pick(600, 1000), projection.m[1][1] = 2.0f / pick(450, 750);
            device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        } else if (change == 6) {
            device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);  // the same again
        }
        const DWORD colour = 0xFF000000u | (random() & 0xFFFFFFu);
        const float s = pick(4, 40);
        const D3DLVERTEX v[4] = {{0, 0, 0, 0, colour, 0, 0, 0},
                                 {s, 0, 0, 0, colour, 0, 1, 0},
                                 {0, -s, 0, 0, colour, 0, 0, 1},
                                 {s, -s, 0, 0, colour, 0, 1, 1}};
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v, 4, 0), D3D_OK);
        raster::Vertex r[4];
        for (int i = 0; i < 4; ++i) r[i] = Reference(world, view, projection, v[i]);
        const raster::Vertex first[3] = {r[0], r[1], r[2]}, second[3] = {r[1], r[2], r[3]};
        const std::vector<uint8_t> before = expected;
        raster::DrawTrianglePair(target, pipe, first, second);
        drawn += before != expected;
        ASSERT_EQ(std::memcmp(back->Bits(), expected.data(), expected.size()), 0);
    }
    EXPECT_GT(drawn, 200);  // most quads land on the screen
}

}  // namespace
