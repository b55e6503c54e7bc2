// Direct3D 7 in software: the Direct3D object and the device.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ddraw/d3d.h"
#include "platform/ddraw/raster.h"
#include "platform/host/host.h"

namespace ddraw_internal {
void CountObject(int delta);
}

namespace {
void Identity(D3DMATRIX* m) {
    std::memset(m, 0, sizeof(*m));
    for (int i = 0; i < 4; ++i) m->m[i][i] = 1.0f;
}

// Row r of a x b x c (b and c given in double, row by row), summed in the
// order of a plain row-by-column product taken twice: ((a x b) x c)[r],
// every element 0 + x0 y0 + x1 y1 + x2 y2 + x3 y3 in that order (four
// columns at a time: the same sums). Column 2 (depth) comes out as it
// does, unused: nothing is drawn by depth.
void ProductRow(const D3DMATRIX& a, const DeviceRow* b, const DeviceRow* c, int r, DeviceRow* out) {
    DeviceRow ab = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) ab += static_cast<double>(a.m[r][k]) * b[k];
    DeviceRow abc = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) abc += ab[k] * c[k];
    *out = abc;
}

// A row's 16 bytes compared (a zero of the other sign or another NaN
// counts as different).
bool SameRow(const D3DMATRIX& a, const D3DMATRIX& b, int r) {
    uint64_t x[2], y[2];
    std::memcpy(x, a.m[r], sizeof(x));
    std::memcpy(y, b.m[r], sizeof(y));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

void ToRows(const D3DMATRIX& m, DeviceRow* rows) {
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) rows[r][j] = m.m[r][j];
}
}  // namespace

// ---------------------------------------------------------------- Direct3D
IDirect3D7::IDirect3D7(IDirectDraw7* owner) : owner_(owner) {
    owner_->AddRef();
    ddraw_internal::CountObject(1);
}

IDirect3D7::~IDirect3D7() {
    owner_->Release();
    ddraw_internal::CountObject(-1);
}

HRESULT IDirect3D7::CreateDevice(REFIID kind, IDirectDrawSurface7* target, IDirect3DDevice7** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    const char* name = kind.id == IID_IDirect3DTnLHalDevice.id ? "Direct3D.CreateDevice.TnLHal"
                       : kind.id == IID_IDirect3DHALDevice.id  ? "Direct3D.CreateDevice.Hal"
                       : kind.id == IID_IDirect3DRGBDevice.id  ? "Direct3D.CreateDevice.RGB"
                                                               : nullptr;
    if (!name) return E_NOINTERFACE;
    if (host::ForcedFailure(name)) return D3DERR_INVALIDCALL;
    if (!target || !(target->Caps() & DDSCAPS_3DDEVICE) || target->Bits() == nullptr) return D3DERR_INVALIDCALL;
    IDirect3DDevice7* dev = new (std::nothrow) IDirect3DDevice7(target);
    if (!dev) return DDERR_OUTOFMEMORY;
    *out = dev;
    return D3D_OK;
}

// ---------------------------------------------------------------- device
IDirect3DDevice7::IDirect3DDevice7(IDirectDrawSurface7* target) : target_(target) {
    target_->AddRef();
    ddraw_internal::CountObject(1);
    Identity(&world_);
    Identity(&view_);
    Identity(&projection_);
    ToRows(view_, viewRows_);
    ToRows(projection_, projectionRows_);
    viewport_ = {0, 0, static_cast<DWORD>(target->Width()), static_cast<DWORD>(target->Height()), 0.0f, 1.0f};
    // The defaults of a new device that the engine relies on.
    render_[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    render_[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    render_[D3DRENDERSTATE_CULLMODE] = 3;  // counter-clockwise (the layer never culls)
    render_[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = 1;
    render_[D3DRENDERSTATE_DITHERENABLE] = 0;
    render_[D3DRENDERSTATE_CLIPPING] = 1;
    render_[D3DRENDERSTATE_LIGHTING] = 1;
    render_[D3DRENDERSTATE_COLORVERTEX] = 1;
    stage_[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stage_[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage_[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stage_[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stage_[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage_[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    stage_[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
    stage_[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    stage_[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    stage_[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    stage_[D3DTSS_MINFILTER] = D3DTFN_POINT;
    stage_[D3DTSS_MIPFILTER] = 1;
}

IDirect3DDevice7::~IDirect3DDevice7() {
    if (texture_) texture_->Release();
    target_->Release();
    ddraw_internal::CountObject(-1);
}

HRESULT IDirect3DDevice7::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
    *value = render_[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
    if (stage != 0 || state >= kTextureStageStateCount || !value) return D3DERR_INVALIDCALL;
    *value = stage_[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetTexture(DWORD stage, IDirectDrawSurface7* texture) {
    if (stage != 0) return D3DERR_INVALIDCALL;
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetTexture(DWORD stage, IDirectDrawSurface7** texture) {
    if (stage != 0 || !texture) return D3DERR_INVALIDCALL;
    *texture = texture_;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* m) {
    if (!m) return D3DERR_INVALIDCALL;
    // A row counts as changed unless its bits are the same (a zero of the
    // other sign or another NaN is a change).
    switch (type) {
        case D3DTRANSFORMSTATE_WORLD:
            for (int r = 0; r < 4; ++r)
                if (!SameRow(world_, *m, r)) staleRows_ |= 1u << r;
            world_ = *m;
            break;
        case D3DTRANSFORMSTATE_VIEW:
            if (std::memcmp(&view_, m, sizeof(view_)) != 0) {
                staleRows_ = 0xFu;
                view_ = *m;
                ToRows(view_, viewRows_);
            }
            break;
        case D3DTRANSFORMSTATE_PROJECTION:
            if (std::memcmp(&projection_, m, sizeof(projection_)) != 0) {
                staleRows_ = 0xFu;
                projection_ = *m;
                ToRows(projection_, projectionRows_);
            }
            break;
        default: return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* m) {
    if (!m) return D3DERR_INVALIDCALL;
    switch (type) {
        case D3DTRANSFORMSTATE_WORLD: *m = world_; break;
        case D3DTRANSFORMSTATE_VIEW: *m = view_; break;
        case D3DTRANSFORMSTATE_PROJECTION: *m = projection_; break;
        default: return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetViewport(const D3DVIEWPORT7* vp) {
    if (!vp) return D3DERR_INVALIDCALL;
    if (host::ForcedFailure("Direct3DDevice.SetViewport")) return D3DERR_INVALIDCALL;
    if (vp->dwWidth == 0 || vp->dwHeight == 0 || vp->dwX + vp->dwWidth > static_cast<DWORD>(target_->Width()) ||
        vp->dwY + vp->dwHeight > static_cast<DWORD>(target_->Height()))
        return D3DERR_INVALIDCALL;
    viewport_ = *vp;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetRenderTarget(IDirectDrawSurface7* target, DWORD) {
    if (!target || !(target->Caps() & DDSCAPS_3DDEVICE) || target->Bits() == nullptr) return D3DERR_INVALIDCALL;
    target->AddRef();
    target_->Release();
    target_ = target;
    return D3D_OK;
}

namespace {
raster::Target TargetOf(IDirectDrawSurface7* s, const D3DVIEWPORT7& vp) {
    raster::Target t;
    t.bits = s->Bits();
    t.pitch = s->Pitch();
    t.width = s->Width();
    t.height = s->Height();
    t.layout = s->Layout();
    t.clipX0 = std::min<int>(static_cast<int>(vp.dwX), t.width);
    t.clipY0 = std::min<int>(static_cast<int>(vp.dwY), t.height);
    t.clipX1 = std::min<int>(static_cast<int>(vp.dwX + vp.dwWidth), t.width);
    t.clipY1 = std::min<int>(static_cast<int>(vp.dwY + vp.dwHeight), t.height);
    return t;
}
}  // namespace

HRESULT IDirect3DDevice7::Clear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float, DWORD) {
    if (!(flags & D3DCLEAR_TARGET)) return D3D_OK;
    const raster::Target t = TargetOf(target_, viewport_);
    const uint32_t raw = raster::PackArgb(t.layout, color);
    if (count == 0 || !rects) {
        raster::FillRaw(t, t.clipX0, t.clipY0, t.clipX1, t.clipY1, raw);
        return D3D_OK;
    }
    for (DWORD i = 0; i < count; ++i) raster::FillRaw(t, rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2, raw);
    return D3D_OK;
}

HRESULT IDirect3DDevice7::BeginScene() {
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::EndScene() {
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::PreLoad(IDirectDrawSurface7*) { return D3D_OK; }

HRESULT IDirect3DDevice7::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count,
                                        DWORD) {
    if (fvf != D3DFVF_LVERTEX || (!vertices && count)) return D3DERR_INVALIDCALL;
    if (!inScene_) ++drawsOutsideScene_;  // rendered all the same
    const D3DLVERTEX* in = static_cast<const D3DLVERTEX*>(vertices);

    // [x y z 1] x World x View x Projection, then the viewport.
    for (int r = 0; r < 4; ++r)
        if (staleRows_ & (1u << r)) ProductRow(world_, viewRows_, projectionRows_, r, &product_[r]);
    staleRows_ = 0;
    const DeviceRow* m = product_;
    const double vx = viewport_.dwX, vy = viewport_.dwY, vw = viewport_.dwWidth, vh = viewport_.dwHeight;
    auto transform = [&](const D3DLVERTEX& v, raster::Vertex* out) {
        // x m0 + y m1 + z m2 + 1 m3, summed in that order.
        const DeviceRow c = static_cast<double>(v.x) * m[0] + static_cast<double>(v.y) * m[1] +
                            static_cast<double>(v.z) * m[2] + 1.0 * m[3];
        const double w = c[3];
        if (w == 1.0) {
            // An affine transform (every 2D draw): the divide by 1 would give
            // these same values.
            out->x = vx + (c[0] + 1.0) * vw / 2.0;
            out->y = vy + (1.0 - c[1]) * vh / 2.0;
        } else if (w == 0 || !std::isfinite(w)) {
            out->x = out->y = NAN;
        } else {
            out->x = vx + (c[0] / w + 1.0) * vw / 2.0;
            out->y = vy + (1.0 - c[1] / w) * vh / 2.0;
        }
        out->u = std::isfinite(v.tu) ? v.tu : 0.0;
        out->v = std::isfinite(v.tv) ? v.tv : 0.0;
        out->color = v.color;
    };

    const raster::Target target = TargetOf(target_, viewport_);
    raster::Texture texture;
    raster::Pipeline pipe;
    if (texture_ && texture_->Bits() && stage_[D3DTSS_COLOROP] != D3DTOP_DISABLE) {
        texture.texels = texture_->Texels();
        texture.stride = texture_->TexelStride();
        texture.width = texture_->Width();
        texture.height = texture_->Height();
        pipe.texture = &texture;
    }
    pipe.blend = render_[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    pipe.srcBlend = render_[D3DRENDERSTATE_SRCBLEND];
    pipe.dstBlend = render_[D3DRENDERSTATE_DESTBLEND];
    pipe.wrapU = stage_[D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP;
    pipe.wrapV = stage_[D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP;
    pipe.linear = stage_[D3DTSS_MAGFILTER] == D3DTFG_LINEAR;
    // Alpha taken from the texture alone: the vertex alpha does not count.
    const bool textureAlphaOnly = pipe.texture && stage_[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG1;

    // Small draws (every picture draw) transform into a buffer on the stack.
    raster::Vertex local[16];
    std::vector<raster::Vertex> heap;
    raster::Vertex* v = local;
    if (count > 16) {
        heap.resize(count);
        v = heap.data();
    }
    for (DWORD i = 0; i < count; ++i) {
        transform(in[i], &v[i]);
        if (textureAlphaOnly) v[i].color |= 0xFF000000u;
    }
    // Triangle k of a list, strip or fan; consecutive ones go in pairs, so
    // that a rectangle of two triangles can take the rasterizer's row path.
    // The corners of a list's or a strip's triangle lie in order in the
    // buffer; a fan's are gathered into the scratch triangle.
    auto corners = [&](DWORD k, raster::Vertex scratch[3]) -> const raster::Vertex* {
        if (type == D3DPT_TRIANGLELIST) return v + 3 * k;
        if (type == D3DPT_TRIANGLESTRIP) return v + k;
        scratch[0] = v[0], scratch[1] = v[k + 1], scratch[2] = v[k + 2];
        return scratch;
    };
    switch (type) {
        case D3DPT_POINTLIST:
            for (DWORD i = 0; i < count; ++i) raster::DrawPoint(target, pipe, v[i]);
            break;
        case D3DPT_LINELIST:
            for (DWORD i = 0; i + 1 < count; i += 2) raster::DrawLine(target, pipe, v[i], v[i + 1]);
            break;
        case D3DPT_LINESTRIP:
            for (DWORD i = 0; i + 1 < count; ++i) raster::DrawLine(target, pipe, v[i], v[i + 1]);
            break;
        case D3DPT_TRIANGLELIST:
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: {
            const DWORD triangles = type == D3DPT_TRIANGLELIST ? count / 3 : (count >= 3 ? count - 2 : 0);
            raster::Vertex scratchFirst[3], scratchSecond[3];
            DWORD k = 0;
            for (; k + 1 < triangles; k += 2)
                raster::DrawTrianglePair(target, pipe, corners(k, scratchFirst), corners(k + 1, scratchSecond));
            if (k < triangles) {
                const raster::Vertex* t = corners(k, scratchFirst);
                raster::DrawTriangle(target, pipe, t[0], t[1], t[2]);
            }
            break;
        }
        default: return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}
