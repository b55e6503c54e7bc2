// The device of the engine's Direct3D back end drawing primitives through
// the rasterizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/engine/d3d/d3d_support.h"
#include "engine/picture/d3d/QorGraphicD3D.h"
#include "platform/ddraw/d3d.h"

namespace {

// The device hands consecutive triangles of lists, strips and fans to the
// rasterizer in pairs: the same pixels as one draw per triangle, with an
// additive blend that shows any pixel drawn twice.
class DevicePairs : public d3dtest::D3DTest {
protected:
    std::vector<uint16_t> Draw(D3DPRIMITIVETYPE type, const std::vector<D3DLVERTEX>& v, bool oneByOne) {
        window->SetClearColor(0, 0, 0, 1);
        window->SetView(0, 0, 0, 1, true);
        IDirect3DDevice7* device = PictureDevice();
        D3DMATRIX identity;
        std::memset(&identity, 0, sizeof(identity));
        for (int i = 0; i < 4; ++i) identity.m[i][i] = 1;
        device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
        device->SetTexture(0, nullptr);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
        if (!oneByOne) {
            device->DrawPrimitive(type, D3DFVF_LVERTEX, v.data(), static_cast<DWORD>(v.size()), 0);
        } else {
            const size_t n = type == D3DPT_TRIANGLELIST ? v.size() / 3 : v.size() - 2;
            for (size_t k = 0; k < n; ++k) {
                D3DLVERTEX t[3];
                if (type == D3DPT_TRIANGLELIST) t[0] = v[3 * k], t[1] = v[3 * k + 1], t[2] = v[3 * k + 2];
                if (type == D3DPT_TRIANGLESTRIP) t[0] = v[k], t[1] = v[k + 1], t[2] = v[k + 2];
                if (type == D3DPT_TRIANGLEFAN) t[0] = v[0], t[1] = v[k + 1], t[2] = v[k + 2];
                device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t, 3, 0);
            }
        }
        IDirectDrawSurface7* back = PictureBackBuffer();
        DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof(desc));
        std::vector<uint16_t> pixels(800 * 600);
        EXPECT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 600; ++y)
            std::memcpy(&pixels[y * 800], static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch, 1600);
        back->Unlock(nullptr);
        return pixels;
    }
};

D3DLVERTEX At(float x, float y) { return D3DLVERTEX{x, -y, 0, 0, 0x80406080u, 0, 0, 0}; }

TEST_F(DevicePairs, ListsStripsAndFansDrawEachTriangleOnce) {
    Open();
    // A ladder of rectangles as a strip, longer than the device's buffer on
    // the stack, with a skewed rung and an odd triangle left over; a list of
    // a rectangle and a lone triangle; and a fan.
    std::vector<D3DLVERTEX> ladder;
    for (int i = 0; i < 19; ++i) ladder.push_back(At(i % 2 ? 60.0f : 10.5f, 10.0f + 15 * (i / 2) + (i == 5 ? 0.25f : 0)));
    const std::vector<D3DLVERTEX> list = {At(100, 10),  At(150, 10),  At(100, 40),  At(150, 10), At(100, 40),
                                          At(150, 40),  At(120, 50),  At(170, 60),  At(110, 90)};
    const std::vector<D3DLVERTEX> fan = {At(300, 300), At(350, 300), At(340, 340), At(300, 350),
                                         At(260, 330), At(250, 290)};
    struct Case {
        const char* name;
        D3DPRIMITIVETYPE type;
        const std::vector<D3DLVERTEX>* v;
    } cases[] = {{"strip", D3DPT_TRIANGLESTRIP, &ladder}, {"list", D3DPT_TRIANGLELIST, &list},
                 {"fan", D3DPT_TRIANGLEFAN, &fan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto together = Draw(c.type, *c.v, false);
        const auto apart = Draw(c.type, *c.v, true);
        EXPECT_TRUE(together == apart);
        EXPECT_NE(std::count(together.begin(), together.end(), 0), 800 * 600);
    }
}

}  // namespace
