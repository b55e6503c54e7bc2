// Direct3D 7 in software: the Direct3D object, one software device that
// answers the three device kinds (transform-and-lighting HAL, HAL, RGB), its
// render and texture-stage states, transforms, viewport, clear, scenes and
// DrawPrimitive of pre-lit vertices (D3DFVF_LVERTEX) as point lists, line
// lists, triangle lists and triangle strips, drawn by the rasterizer
// (platform/ddraw/raster.h).
//
// Scenes: draws outside a scene are rendered all the same (and counted);
// the window begins a scene on every new device.
#pragma once

#include <cstdint>

#include "platform/ddraw/d3d_blend.h"
#include "platform/ddraw/ddraw.h"

#define D3D_OK DD_OK
#define D3DERR_INVALIDCALL E_INVALIDARG
#define D3DERR_SCENE_NOT_IN_SCENE static_cast<HRESULT>(0x88760B3Fu)
#define D3DERR_SCENE_IN_SCENE static_cast<HRESULT>(0x88760B3Eu)

// Render states (numbers as the engine uses them).
enum D3DRENDERSTATETYPE : uint32_t {
    D3DRENDERSTATE_ANTIALIAS = 2,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_EDGEANTIALIAS = 40,
    D3DRENDERSTATE_CLIPPING = 136,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_COLORVERTEX = 141,
};
constexpr uint32_t kRenderStateCount = 256;

#define D3DCULL_NONE 1u

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};
constexpr uint32_t kTextureStageStateCount = 32;
#define D3DTOP_DISABLE 1u
#define D3DTOP_SELECTARG1 2u
#define D3DTOP_SELECTARG2 3u
#define D3DTOP_MODULATE 4u
#define D3DTA_DIFFUSE 0u
#define D3DTA_CURRENT 1u
#define D3DTA_TEXTURE 2u
#define D3DTADDRESS_WRAP 1u
#define D3DTADDRESS_CLAMP 3u
#define D3DTFG_POINT 1u
#define D3DTFG_LINEAR 2u
#define D3DTFN_POINT 1u
#define D3DTFN_LINEAR 2u

enum D3DTRANSFORMSTATETYPE : uint32_t {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
};

enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

#define D3DFVF_XYZ 0x002u
#define D3DFVF_RESERVED1 0x020u
#define D3DFVF_DIFFUSE 0x040u
#define D3DFVF_SPECULAR 0x080u
#define D3DFVF_TEX1 0x100u
#define D3DFVF_LVERTEX (D3DFVF_XYZ | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1)
#define D3DDP_WAIT 0x00000001u
#define D3DCLEAR_TARGET 0x00000001u

// Row-major 4 x 4, used with row vectors (element r, c at 4r + c).
struct D3DMATRIX {
    float m[4][4];
};

struct D3DVIEWPORT7 {
    DWORD dwX, dwY, dwWidth, dwHeight;
    float dvMinZ, dvMaxZ;
};

struct D3DRECT {
    LONG x1, y1, x2, y2;
};

// The pre-lit vertex: 32 bytes.
struct D3DLVERTEX {
    float x, y, z;
    DWORD dwReserved;
    DWORD color;     // ARGB, alpha in bits 24-31
    DWORD specular;  // unused
    float tu, tv;
};
static_assert(sizeof(D3DLVERTEX) == 32, "D3DLVERTEX is 32 bytes");

class IDirect3D7 : public DDObject {
public:
    // The target must have DDSCAPS_3DDEVICE. One software device answers
    // all three kinds.
    HRESULT CreateDevice(REFIID kind, IDirectDrawSurface7* target, IDirect3DDevice7** out);
    IDirectDraw7* Owner() const { return owner_; }

private:
    friend class IDirectDraw7;
    explicit IDirect3D7(IDirectDraw7* owner);
    ~IDirect3D7() override;
    IDirectDraw7* owner_;  // referenced
};

// A row of a transform in double, four columns side by side.
typedef double DeviceRow __attribute__((vector_size(32)));

class IDirect3DDevice7 : public DDObject {
public:
    // The state setters are defined here, so that the calls every draw
    // makes cost no more than the stores.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
        if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
        render_[state] = value;
        return D3D_OK;
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
        if (stage != 0) return D3D_OK;  // one stage is drawn; later stages stay disabled
        if (state >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
        stage_[state] = value;
        if (state == D3DTSS_ADDRESS) stage_[D3DTSS_ADDRESSU] = stage_[D3DTSS_ADDRESSV] = value;
        return D3D_OK;
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value);
    // Adds a reference to the new texture and releases the previous one.
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture);
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture);  // borrowed
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix);
    HRESULT SetViewport(const D3DVIEWPORT7* viewport);
    HRESULT SetRenderTarget(IDirectDrawSurface7* target, DWORD flags);
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count, DWORD flags);
    HRESULT PreLoad(IDirectDrawSurface7* texture);

    // ---- test access
    bool InScene() const { return inScene_; }
    uint64_t DrawsOutsideScene() const { return drawsOutsideScene_; }
    IDirectDrawSurface7* RenderTarget() const { return target_; }

private:
    friend class IDirect3D7;
    explicit IDirect3DDevice7(IDirectDrawSurface7* target);
    ~IDirect3DDevice7() override;

    IDirectDrawSurface7* target_;   // referenced
    IDirectDrawSurface7* texture_ = nullptr;  // referenced
    DWORD render_[kRenderStateCount] = {};
    DWORD stage_[kTextureStageStateCount] = {};
    D3DMATRIX world_, view_, projection_;
    // World x View x Projection in double, kept between draws: row r of the
    // product depends only on row r of World (and on all of View and
    // Projection), so a draw recomputes just the rows marked stale (bit r),
    // each exactly as a full product would give it. A picture's draw moves
    // the world's translation row alone.
    DeviceRow product_[4] = {};
    // View and Projection in double, converted when they change.
    DeviceRow viewRows_[4], projectionRows_[4];
    unsigned staleRows_ = 0xFu;
    D3DVIEWPORT7 viewport_;
    bool inScene_ = false;
    uint64_t drawsOutsideScene_ = 0;
};
