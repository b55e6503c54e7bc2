// The Direct3D picture: drawing, screen grabs, screenshots.

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/picture/d3d/Direct3DShared.h"
#include "engine/picture/d3d/QorGraphicD3D.h"
#include "engine/window/d3d/QorWindowD3D.h"
#include "platform/imaging/imaging.h"

namespace {

// The world transform saved at the start of a draw and set back at its end.
class SavedWorld {
public:
    // Reads the device at once, so it must not be null and has to outlive this object. Objects
    // nest: BlitRotoZoom holds one while DrawPictureRect makes another, and the inner one puts
    // back the turned matrix before the outer one puts back the caller's.
    explicit SavedWorld(IDirect3DDevice7* device) : device_(device) {
        device_->GetTransform(D3DTRANSFORMSTATE_WORLD, &saved_);
    }
    ~SavedWorld() { device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &saved_); }
    QorMatrix Matrix() const {
        QorMatrix m;
        FromD3D(saved_, &m);
        return m;
    }
    // world = chain x saved
    void SetTimesSaved(const QorMatrix& chain) { Set(chain, Matrix()); }
    // With row vectors the left matrix acts on the vertices first. SetTimesSaved therefore turns a
    // quad before the caller's transform, while DrawPictureRect passes the saved matrix first so
    // that its move comes last.
    void Set(const QorMatrix& a, const QorMatrix& b) {
        QorMatrix r;
        MatrixMultiply(&r, a, b);
        D3DMATRIX d;
        ToD3D(r, &d);
        device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &d);
    }

private:
    IDirect3DDevice7* device_;
    D3DMATRIX saved_;
};

// world = current world x T(x, y, 0)
void AppendTranslation(IDirect3DDevice7* device, float x, float y) {
    // Builds on the matrix now on the device and does not restore it. DrawStretchedRect relies on
    // the SavedWorld held by BlitAlphaStretched for that.
    D3DMATRIX d;
    device->GetTransform(D3DTRANSFORMSTATE_WORLD, &d);
    QorMatrix w, t, r;
    FromD3D(d, &w);
    MatrixTranslation(&t, x, y, 0);
    MatrixMultiply(&r, w, t);
    ToD3D(r, &d);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &d);
}

// T(-hw, hh, 0) x R(angle) [x S(zoom)]
QorMatrix CentreTurnZoom(float hw, float hh, float angle, float zoom, bool withZoom) {
    QorMatrix m, a;
    // The quads run from (0, 0) to (w, -h), so this puts their middle on the origin, where turning
    // and scaling leave it. For a 64 x 32 quad hw is 32 and hh is 16, and the corners (0, 0) and
    // (64, -32) become (-32, 16) and (32, -16). The caller still has to move the result into
    // place.
    MatrixTranslation(&m, -hw, hh, 0);
    MatrixRotationZ(&a, angle);
    MatrixMultiply(&m, m, a);
    if (withZoom) {
        // The z scale of 0 changes nothing for these quads, because Vertex gives every corner a z
        // of 0.
        MatrixScaling(&a, zoom, zoom, 0);
        MatrixMultiply(&m, m, a);
    }
    return m;
}

// Truncation toward zero to int16 (values beyond int32 saturate first).
int16_t ToInt16(float v) { return static_cast<int16_t>(TruncateToInt32(v)); }

D3DLVERTEX Vertex(float x, float y, DWORD colour, float u, float v) { return D3DLVERTEX{x, y, 0, 0, colour, 0, u, v}; }
}  // namespace

uint32_t QorGraphicD3D::VertexColour() const {
    if (!tintOn_) return PackChannels(drawAlpha_, 1, 1, 1);
    // The tint alpha scales the alpha of the draw instead of replacing it: a draw at 0.5 with a
    // tint alpha of 0.5 ends at 0.25.
    return PackChannels(drawAlpha_ * tintAlpha_, tintRed_, tintGreen_, tintBlue_);
}

bool QorGraphicD3D::MakeTextureCurrent() {
    IDirect3DDevice7* device = PictureDevice();
    if (!device) return false;
    // A null texture_ does not take this shortcut and is passed on to the device. If SetTexture
    // then fails, the cache keeps its old value, so the next draw tries again.
    if (CurrentTexture == texture_ && texture_) return true;
    if (FAILED(device->SetTexture(0, texture_))) return false;
    CurrentTexture = texture_;  // the cache follows what the device holds
    return true;
}

void QorGraphicD3D::SetTextureStates() {
    IDirect3DDevice7* device = PictureDevice();
    // In Direct3D 7 these settings belong to the device and not to the texture, so those of the
    // last picture drawn are still in force. The device is not checked here, because the blits
    // that lead here have already returned when it is null.
    device->SetTextureStageState(0, D3DTSS_ADDRESS, addressMode_);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, addressMode_);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, addressMode_);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter_);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, filter_);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, blendSource_);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, blendDestination_);
}

bool QorGraphicD3D::ReloadIfLost() {
    // Needs a non-null texture_ on entry. The pointer is tested again afterwards because a failed
    // reload may leave no texture.
    if (texture_->IsLost() == DDERR_SURFACELOST) ReloadPicture();
    return texture_ != nullptr;  // no draw with whatever texture the device holds
}

void QorGraphicD3D::Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                         bool flipY) {
    IDirect3DDevice7* device = PictureDevice();
    if (!texture_ || !device) return;
    // With blending off this is an opaque copy: neither texel alpha nor drawAlpha_ mixes in the
    // background. The source corners are cut to whole pixels, so 10.7 starts at texel 10.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    DrawPictureRect(static_cast<int>(sx1), static_cast<int>(sy1), static_cast<int>(sx2), static_cast<int>(sy2), dx,
                    dy, flipX, flipY);
}

void QorGraphicD3D::BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                              bool flipY) {
    IDirect3DDevice7* device = PictureDevice();
    if (!texture_ || !device) return;
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    DrawPictureRect(static_cast<int>(sx1), static_cast<int>(sy1), static_cast<int>(sx2), static_cast<int>(sy2), dx,
                    dy, flipX, flipY);
}

void QorGraphicD3D::DrawPictureRect(int sx1, int sy1, int sx2, int sy2, float dx, float dy, bool flipX,
                                    bool flipY) {
    IDirect3DDevice7* device = PictureDevice();
    // Comes before the coordinates are worked out, because a reload may change the texture size
    // they are divided by.
    if (!ReloadIfLost()) return;
    SetTextureStates();
    if (!MakeTextureCurrent()) return;
    SavedWorld world(device);
    QorMatrix t;
    // Screen y grows downward and world y upward, so dy is negated. The half pixel lines texel
    // centres up with pixel centres; without it, edges can pick up the neighbouring texel. For dx
    // 100 and dy 50 the move is (99.5, -49.5).
    MatrixTranslation(&t, dx - 0.5f, -dy + 0.5f, 0);
    world.Set(world.Matrix(), t);
    const float w = static_cast<float>(sx2 - sx1), h = static_cast<float>(sy2 - sy1);
    const float left = sx1 / textureWidth_, right = sx2 / textureWidth_;
    const float top = sy1 / textureHeight_, bottom = sy2 / textureHeight_;
    // A flip swaps the texture coordinates and leaves the corners where they are, so the picture
    // stays in its rectangle. Source x from 0 to 64 in a texture 256 wide gives 0 and 0.25, and
    // flipX makes that 0.25 and 0.
    const float u0 = flipX ? right : left, u1 = flipX ? left : right;
    const float v0 = flipY ? bottom : top, v1 = flipY ? top : bottom;
    const DWORD c = VertexColour();
    // A strip needs the corners in zigzag order, upper pair first and then lower pair. Listing
    // them round the edge would not give a rectangle.
    const D3DLVERTEX v[4] = {Vertex(0, 0, c, u0, v0), Vertex(w, 0, c, u1, v0), Vertex(0, -h, c, u0, v1),
                             Vertex(w, -h, c, u1, v1)};
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v, 4, 0);
}

void QorGraphicD3D::BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                                 float zoom, bool flipX, bool flipY) {
    IDirect3DDevice7* device = PictureDevice();
    if (!texture_ || !device || zoom == 0) return;
    const float hw = (sx2 - sx1) / 2, hh = (sy2 - sy1) / 2;
    SavedWorld world(device);
    world.SetTimesSaved(CentreTurnZoom(hw, hh, angle, zoom, true));
    drawAlpha_ = 1;
    // The matrix has put the middle of the quad on the origin, so the position passed on is that
    // of the centre. With dx 100, hw 32 and zoom 2 it is 164, and the scaled half width of 64
    // brings the left edge back to 100 at angle 0.
    Blit(sx1, sy1, sx2, sy2, ToInt16(dx + hw * zoom), ToInt16(dy + hh * zoom), flipX, flipY);
}

void QorGraphicD3D::BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                      float angle, float zoom, float alpha, bool flipX, bool flipY) {
    IDirect3DDevice7* device = PictureDevice();
    if (alpha <= 0) return;  // a NaN alpha passes
    if (!texture_ || !device || zoom == 0) return;
    const float hw = (sx2 - sx1) / 2, hh = (sy2 - sy1) / 2;
    SavedWorld world(device);
    world.SetTimesSaved(CentreTurnZoom(hw, hh, angle, zoom, true));
    drawAlpha_ = alpha;
    BlitAlpha(sx1, sy1, sx2, sy2, ToInt16(dx + hw), ToInt16(dy + hh), flipX, flipY);
    drawAlpha_ = 1;
}

void QorGraphicD3D::BlitAlphaStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                       float dy2, float alpha, float angle) {
    IDirect3DDevice7* device = PictureDevice();
    if (!texture_ || !device) return;
    const float hw = (dx2 - dx1) / 2, hh = (dy2 - dy1) / 2;
    SavedWorld world(device);
    world.SetTimesSaved(CentreTurnZoom(hw, hh, angle, 1, false));
    drawAlpha_ = alpha;
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    // Both destination corners move by half the size, which keeps the width and makes the first
    // corner the centre of the turned quad. For dx1 10 and dx2 50, hw is 20 and the corners become
    // 30 and 70; the centred quad from -20 to 20 then lands on 10 to 50 at angle 0, before the
    // half-pixel shift.
    DrawStretchedRect(sx1, sy1, sx2, sy2, dx1 + hw, dy1 + hh, dx2 + hw, dy2 + hh);
    drawAlpha_ = 1;
}

void QorGraphicD3D::DrawStretchedRect(float sx1, float sy1, float sx2, float sy2, float ex1, float ey1, float ex2,
                                      float ey2) {
    IDirect3DDevice7* device = PictureDevice();
    if (!ReloadIfLost()) return;
    SetTextureStates();
    if (!MakeTextureCurrent()) return;
    AppendTranslation(device, ex1 - 0.5f, -(ey1 + 0.5f));
    const float w = ex2 - ex1, h = ey2 - ey1;
    const float left = sx1 / textureWidth_, right = sx2 / textureWidth_;
    const float top = sy1 / textureHeight_, bottom = sy2 / textureHeight_;
    const DWORD c = VertexColour();
    const D3DLVERTEX v[4] = {Vertex(0, 0, c, left, top), Vertex(w, 0, c, right, top), Vertex(0, -h, c, left, bottom),
                             Vertex(w, -h, c, right, bottom)};
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v, 4, 0);
}

void QorGraphicD3D::BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                             float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    IDirect3DDevice7* device = PictureDevice();
    if (!texture_ || !device) return;
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    SetTextureStates();
    if (!MakeTextureCurrent()) return;
    SavedWorld world(device);
    const DWORD c = VertexColour();
    const D3DLVERTEX p[4] = {
        Vertex(dx1, -dy1, c, sx1 / textureWidth_, sy1 / textureHeight_),
        Vertex(dx2, -dy2, c, sx2 / textureWidth_, sy2 / textureHeight_),
        Vertex(dx3, -dy3, c, sx3 / textureWidth_, sy3 / textureHeight_),
        Vertex(dx4, -dy4, c, sx4 / textureWidth_, sy4 / textureHeight_),
    };
    // The corners come in order round the edge, so the quad is cut along the line from corner 1 to
    // corner 3 and sent as two separate triangles.
    const D3DLVERTEX v[6] = {p[0], p[1], p[2], p[0], p[2], p[3]};
    device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, v, 6, 0);
}

void QorGraphicD3D::DrawTiled(int16_t x, int16_t y, int16_t w, int16_t h, float texMax, float angle) {
    IDirect3DDevice7* device = PictureDevice();
    if (!texture_ || !device) return;
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    // The states are chosen from the two flags here, and SetTextureStates is not called. Blend
    // factors are not sent either, since blending is off for this draw.
    const DWORD address = wrapOn_ ? 1 : 3, filter = linearOn_ ? 2 : 1;
    device->SetTextureStageState(0, D3DTSS_ADDRESS, address);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    // The halves are whole numbers, so a width of 65 gives 32. The same value is taken off before
    // the turn and added back after it, so at angle 0 the left edge still lands on x and just the
    // pivot is rounded.
    const float hw = static_cast<float>(w / 2), hh = static_cast<float>(h / 2);
    SavedWorld world(device);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    if (!MakeTextureCurrent()) return;
    QorMatrix chain = CentreTurnZoom(hw, hh, angle, 1, false), t;
    MatrixTranslation(&t, x + hw, -y - hh, 0);
    MatrixMultiply(&chain, chain, t);
    // The move to the destination is part of the chain, so the saved matrix acts on the position
    // as well. In the blits above, the translation comes after the saved matrix.
    world.SetTimesSaved(chain);
    const DWORD c = PackChannels(drawAlpha_, 1, 1, 1);
    const float fw = w, fh = h;
    // The coordinates run from 0 to texMax across the whole rectangle, so with wrapping on a
    // texMax of 4 shows the texture four times in each direction.
    const D3DLVERTEX v[4] = {Vertex(0, 0, c, 0, 0), Vertex(fw, 0, c, texMax, 0), Vertex(0, -fh, c, 0, texMax),
                             Vertex(fw, -fh, c, texMax, texMax)};
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v, 4, 0);
}

void QorGraphicD3D::DrawShape(D3DPRIMITIVETYPE type, const float* xy, int count, float r, float g, float b,
                              float a) {
    IDirect3DDevice7* device = PictureDevice();
    if (!device) return;
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    // These overwrite the factors of the last picture. Blits that blend send their own again
    // through SetTextureStates.
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const DWORD c = PackChannels(a, r, g, b);
    device->SetTexture(0, nullptr);
    // Room for six vertices, the two triangles of FillRectangle, so count must not exceed 6.
    D3DLVERTEX v[6];
    for (int i = 0; i < count; ++i) v[i] = Vertex(xy[2 * i], xy[2 * i + 1], c, 0, 0);
    device->DrawPrimitive(type, D3DFVF_LVERTEX, v, static_cast<DWORD>(count), 0);
    // The texture was taken off the device without MakeTextureCurrent, so the cache has to follow.
    // Otherwise the next blit of the same picture would find a match, skip SetTexture and draw
    // untextured.
    CurrentTexture = nullptr;
}

void QorGraphicD3D::FillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    const float xy[12] = {x1, -y1, x2, -y1, x2, -y2, x2, -y2, x1, -y2, x1, -y1};
    DrawShape(D3DPT_TRIANGLELIST, xy, 6, r, g, b, a);
}

void QorGraphicD3D::DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    const float xy[4] = {x1, -y1, x2, -y2};
    DrawShape(D3DPT_LINELIST, xy, 2, r, g, b, a);
}

void QorGraphicD3D::PlotPixel(float x, float y, float r, float g, float b, float a) {
    const float xy[2] = {x, -y};
    DrawShape(D3DPT_POINTLIST, xy, 1, r, g, b, a);
}

bool QorGraphicD3D::GrabScreen(GrabCallback callback) {
    IDirect3DDevice7* device = PictureDevice();
    IDirectDrawSurface7* back = PictureBackBuffer();
    // Runs before any check, so a failed grab has already given up the earlier texture.
    ReleaseTexture();
    if (!device || !back) return false;
    device->EndScene();
    const int sw = d3dpicture::ScreenWidth(), sh = d3dpicture::ScreenHeight();
    IDirectDrawSurface7* texture = sw > 0 && sh > 0 ? d3dpicture::NewTexture32(sw, sh) : nullptr;
    if (!texture) return false;  // the scene stays ended until the next Flip
    textureWidth_ = pictureWidth_ = static_cast<float>(sw);
    textureHeight_ = pictureHeight_ = static_cast<float>(sh);
    DDSURFACEDESC2 td, bd;
    std::memset(&td, 0, sizeof(td));
    std::memset(&bd, 0, sizeof(bd));
    texture->GetSurfaceDesc(&td);
    const LONG texturePitch = td.lPitch;
    // The new texture stays in a local until both surfaces are unlocked. Each lock failure
    // releases it and starts the scene again, so texture_ does not point at a half-filled surface.
    if (FAILED(texture->Lock(nullptr, &td, DDLOCK_WAIT, nullptr))) {
        texture->Release();
        device->BeginScene();
        return false;
    }
    back->GetSurfaceDesc(&bd);
    const LONG backPitch = bd.lPitch;
    const DDPIXELFORMAT format = bd.ddpfPixelFormat;
    if (FAILED(back->Lock(nullptr, &bd, DDLOCK_WAIT, nullptr))) {
        texture->Unlock(nullptr);
        texture->Release();
        device->BeginScene();
        return false;
    }
    const uint8_t* src = static_cast<const uint8_t*>(bd.lpSurface);
    uint8_t* dst = static_cast<uint8_t*>(td.lpSurface);
    const bool is565 = format.dwGBitMask == 0x07E0;
    // The copy is limited to the area that the screen size and the back buffer share, so neither
    // surface is read or written past its end.
    const int rows = std::min<int>(sh, static_cast<int>(bd.dwHeight)), cols = std::min<int>(sw, static_cast<int>(bd.dwWidth));
    if (format.dwRGBBitCount == 32 || format.dwRGBBitCount == 16) {
        for (int y = 0; y < rows; ++y) {
            const uint8_t* srow = src + static_cast<size_t>(y) * backPitch;
            uint32_t* drow = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * texturePitch);
            for (int x = 0; x < cols; ++x) {
                int red, green, blue;
                if (format.dwRGBBitCount == 32) {
                    const uint32_t p = reinterpret_cast<const uint32_t*>(srow)[x];
                    red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
                } else {
                    const uint32_t p = reinterpret_cast<const uint16_t*>(srow)[x];
                    red = static_cast<int>(((p & format.dwRBitMask) >> (is565 ? 11 : 10)) * 8);
                    // Scales the channel to eight bits: in 565 green has six bits, so its top
                    // value 63 becomes 252, and in 555 it has five, so 31 becomes 248.
                    green = static_cast<int>(((p & format.dwGBitMask) >> 5) * (is565 ? 4 : 8));
                    blue = static_cast<int>((p & format.dwBBitMask) * 8);
                }
                // The callback gets pointers and may change the colour before it is stored. The
                // results are masked to eight bits and not clamped, so 300 is stored as 44.
                if (callback) callback(static_cast<unsigned>(x), static_cast<unsigned>(y), &red, &green, &blue);
                drow[x] = 0xFF000000u | (static_cast<uint32_t>(red & 255) << 16) |
                          (static_cast<uint32_t>(green & 255) << 8) | static_cast<uint32_t>(blue & 255);
            }
        }
    }
    back->Unlock(nullptr);
    texture->Unlock(nullptr);
    texture_ = texture;
    device->BeginScene();
    return true;
}

bool QorGraphicD3D::GrabFrontBuffer() { return GrabScreen(nullptr); }

bool QorGraphicD3D::SaveScreenshot(const char* file, int format, int width, int height) {
    IDirect3DDevice7* device = PictureDevice();
    IDirectDrawSurface7* back = PictureBackBuffer();
    if (!device || !back) return false;
    device->EndScene();
    {
        std::unique_ptr<QorGraphicD3D> grab(new (std::nothrow) QorGraphicD3D);
        if (!grab) return false;
        grab->GrabScreen(nullptr);
        const int sw = d3dpicture::ScreenWidth(), sh = d3dpicture::ScreenHeight();
        if (width > 0 && height > 0) {
            // The scaled copy is drawn into the back buffer itself, at its top left, and read back
            // from there below. The screenshot therefore changes what the back buffer holds.
            grab->BlitAlphaStretched(0, 0, sw, sh, 0, 0, width, height, 1, 0);
        } else {
            width = sw;
            height = sh;
        }
    }
    if (width <= 0 || height <= 0) return false;
    std::vector<uint32_t> pixels;
    try {
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::exception&) {
        return false;
    }
    HDC dc = nullptr;
    back->GetDC(&dc);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Rows are stored bottom first: with a height of 600, screen row 0 goes to row 599 of
            // the array.
            pixels[static_cast<size_t>(height - 1 - y) * width + x] =
                0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                GetBValue(c);
        }
    back->ReleaseDC(dc);
    static const uint32_t kCodes[4] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_TGA, CXIMAGE_FORMAT_PNG};
    if (format >= 0 && format <= 3) {
        std::unique_ptr<CxImage> image(new (std::nothrow) CxImage);
        if (image && ImageFromPixels(image.get(), reinterpret_cast<const uint8_t*>(pixels.data()),
                                     static_cast<uint32_t>(width), static_cast<uint32_t>(height), 32,
                                     static_cast<uint32_t>(width) * 4, false))
            SaveImage(image.get(), file, kCodes[format]);
    }
    device->BeginScene();
    return true;
}

void QorGraphicD3D::SelectTexture() {
    IDirect3DDevice7* device = PictureDevice();
    if (!device) return;
    if (CurrentTexture != texture_) {
        CurrentTexture = texture_;
        device->SetTexture(0, texture_);
    }
}
