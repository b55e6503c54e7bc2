// The Direct3D picture: module state, construction, loading, textures and
// settings.

#include "engine/picture/d3d/QorGraphicD3D.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/picture/PictureFile.h"
#include "platform/imaging/imaging.h"

// Keeps the DirectDraw and Direct3D pointers the pictures work with and turns picture files or
// pixel arrays into textures. A load runs from LoadPicture through LoadTexture32 or LoadTexture16:
// BeginTexture decodes the file and picks the texture's side, then FillTexture creates, locks,
// writes and unlocks the surface and hands it to texture_. MakeFromPixels takes a shorter path
// through the same LockNewTexture. SetPictureDevice has to supply a device first, otherwise loads
// and makes return false. The filter, blend, wrap, tint and colour key setters only store values
// in the picture, so they work without a device.
IDirectDrawSurface7* CurrentTexture = nullptr;

namespace {
IDirectDraw7* g_ddraw = nullptr;
IDirect3DDevice7* g_device = nullptr;
IDirectDrawSurface7* g_backBuffer = nullptr;
int g_screenWidth = 0, g_screenHeight = 0;
}  // namespace

IDirect3DDevice7* PictureDevice() { return g_device; }
IDirectDrawSurface7* PictureBackBuffer() { return g_backBuffer; }

namespace d3dpicture {
IDirectDraw7* DirectDraw() { return g_ddraw; }
int ScreenWidth() { return g_screenWidth; }
int ScreenHeight() { return g_screenHeight; }
}  // namespace d3dpicture

void SetPictureDevice(IDirectDraw7* ddraw, IDirect3DDevice7* device, IDirectDrawSurface7* backBuffer, int width,
                      int height) {
    g_ddraw = ddraw;
    g_device = device;
    g_backBuffer = backBuffer;
    // A new device holds no texture yet, so a pointer remembered from the previous one must not
    // make a later draw believe its texture is already set.
    CurrentTexture = nullptr;
    if (device) {
        // With lighting off the device takes the vertex colours as given; no material or light has
        // to be set up.
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
        // Without culling, a quad whose corners run the other way round, as after mirroring, is
        // still drawn.
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, 1);
        // Texture alpha is multiplied by vertex alpha: a texel of alpha 0.5 under a vertex of
        // alpha 0.5 blends with 0.25.
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
        device->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, 0);
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
        device->SetRenderState(D3DRENDERSTATE_DITHERENABLE, 0);
        device->SetRenderState(D3DRENDERSTATE_CLIPPING, 1);
        device->SetRenderState(D3DRENDERSTATE_ANTIALIAS, 0);
        device->SetRenderState(D3DRENDERSTATE_EDGEANTIALIAS, 0);
    }
    g_screenWidth = width;
    g_screenHeight = height;
}

namespace {
// Creates an unlocked texture of exactly the given size; any rounding to a power of two is done by
// the caller. The caller owns the reference it gets.
IDirectDrawSurface7* NewTexture(int width, int height, PixelLayout layout) {
    if (!g_ddraw) return nullptr;
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = kDDSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    // Direct3D moves a managed texture in and out of video memory itself and keeps a system memory
    // copy for that.
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    FormatOfLayout(layout, &desc.ddpfPixelFormat);
    IDirectDrawSurface7* surface = nullptr;
    if (FAILED(g_ddraw->CreateSurface(&desc, &surface, nullptr))) return nullptr;
    return surface;
}

// A new texture, locked for filling: its bits and pitch (as the surface
// description reports it). Null, with no texture left, when it cannot be
// made or locked.
uint8_t* LockNewTexture(int width, int height, PixelLayout layout, IDirectDrawSurface7** texture, LONG* pitch) {
    *texture = NewTexture(width, height, layout);
    if (!*texture) return nullptr;
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    (*texture)->GetSurfaceDesc(&desc);
    *pitch = desc.lPitch;
    // The null rectangle locks the whole surface, and DDLOCK_WAIT keeps trying while it is busy. A
    // caller that gets bits must unlock the texture before it is used.
    if (FAILED((*texture)->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
        (*texture)->Release();
        *texture = nullptr;
        return nullptr;
    }
    return static_cast<uint8_t*>(desc.lpSurface);
}
}  // namespace

namespace d3dpicture {
IDirectDrawSurface7* NewTexture32(int width, int height) { return NewTexture(width, height, PixelLayout::ARGB8888); }
}  // namespace d3dpicture

// The calls only write fields, so a picture can be constructed before the window has made its
// device.
QorGraphicD3D::QorGraphicD3D() {
    SetBlendMode(BlendAlpha);
    SetTextureWrap(false);
    SetTint(1, 1, 1, 1);
}

QorGraphicD3D::~QorGraphicD3D() { FreePicture(); }

void QorGraphicD3D::ReleaseTexture() {
    if (!texture_) return;
    // Must come before the release: a later surface could be given the same address, and a stale
    // CurrentTexture would then pass for it.
    if (CurrentTexture == texture_) CurrentTexture = nullptr;
    texture_->Release();
    texture_ = nullptr;
}

void QorGraphicD3D::FreePicture() { ReleaseTexture(); }
float QorGraphicD3D::GetPictureWidth() { return pictureWidth_; }
float QorGraphicD3D::GetPictureHeight() { return pictureHeight_; }

void QorGraphicD3D::SetLinearFiltering(bool linear) {
    linearOn_ = linear;
    filter_ = linear ? D3DTFG_LINEAR : D3DTFG_POINT;  // the same numbers as D3DTFN_*
}

void QorGraphicD3D::SetBlendMode(int mode) {
    // Source and destination factors of the modes, in the order of QorBlendMode.
    static const int32_t kFactors[BlendErase + 1][2] = {{D3DBLEND_SRCALPHA, D3DBLEND_DESTALPHA},
                                           {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                           {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
                                           {D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA}};
    // Guards the table index: -1 or 4 returns here and the previous pair of factors stays.
    if (mode < BlendAdditive || mode > BlendErase) return;
    blendSource_ = kFactors[mode][0];
    blendDestination_ = kFactors[mode][1];
}

void QorGraphicD3D::SetTransparentColor(bool enable, uint8_t r, uint8_t g, uint8_t b) {
    colourKey_.Set(enable, r, g, b);
}

void QorGraphicD3D::SetTextureWrap(bool repeat) {
    wrapOn_ = repeat;
    addressMode_ = repeat ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
}

void QorGraphicD3D::SetTint(float r, float g, float b, float a) {
    // Exact white switches tinting off and leaves the stored channels as they were, so TintColour
    // describes the tint only while TintOn is true. Values that merely clamp to white take the
    // other path: 1.5 in all four channels gives a tint of 1, 1, 1, 1 that is on.
    if (r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f) {
        tintOn_ = false;
        return;
    }
    auto clamp = [](float v) { return v > 1 ? 1.0f : (v < 0 ? 0.0f : v); };  // NaN passes
    tintRed_ = clamp(r);
    tintGreen_ = clamp(g);
    tintBlue_ = clamp(b);
    tintAlpha_ = clamp(a);
    tintOn_ = true;
}

void QorGraphicD3D::TintColour(float out[4]) const {
    out[0] = tintRed_;
    out[1] = tintGreen_;
    out[2] = tintBlue_;
    out[3] = tintAlpha_;
}

// Does nothing here: MakeFromPixels copies the array into the texture and keeps no pointer to it,
// so later changes to the array show only after another MakeFromPixels.
void QorGraphicD3D::UploadPixels() {}

bool QorGraphicD3D::LoadPicture(const char* file, bool highColour, bool alpha) {
    // The old texture goes first, so a load that fails leaves the picture without a texture rather
    // than with the previous one.
    FreePicture();
    highColour_ = highColour;
    alphaWanted_ = alpha;
    // The alpha argument matters only for 16-bit textures; the 32-bit layout has an alpha channel
    // in any case.
    return highColour ? LoadTexture32(file) : LoadTexture16(file, alpha);
}

void QorGraphicD3D::ReloadPicture() {
    ReleaseTexture();
    char name[sizeof(fileName_)];
    std::memcpy(name, fileName_, sizeof(name));  // the load empties the field first
    LoadPicture(name, highColour_, alphaWanted_);
}

// Common first half of both loads: records the name, decodes the file and sets the picture and
// texture sizes. On true the caller owns *image and *side is at least as large as both picture
// sides; on false *image is null.
bool QorGraphicD3D::BeginTexture(const char* file, CxImage** image, int* side, bool highColour) {
    fileName_[0] = 0;
    *image = nullptr;
    if (!g_ddraw || !g_device || !file) return false;
    const size_t length = std::strlen(file);
    // The terminator needs a place too, so the longest accepted name has sizeof(fileName_) - 1
    // characters.
    if (length >= sizeof(fileName_)) return false;  // a name that does not fit is not loaded
    // Stored before the file is read, so the name is remembered even when reading or decoding
    // fails and ReloadPicture can try it again.
    std::memcpy(fileName_, file, length + 1);
    *image = LoadPictureFile(file, PictureNameCase::AsWritten);
    if (!*image) return false;
    // Only the low 16 bits of each size count: 65535 stays, 65536 becomes 0.
    const uint32_t w = (*image)->GetWidth() & 0xFFFF, h = (*image)->GetHeight() & 0xFFFF;
    const uint32_t m = w > h ? w : h;
    uint32_t s = 1;
    // The two depths round differently. A 256 x 100 picture gets side 512 in 32 bits but 256 in 16
    // bits; 300 x 200 gets 512 in both. An empty 0 x 0 image gets side 1, so it still ends up with
    // a texture.
    if (highColour) {
        while (s <= m) s <<= 1;  // strictly greater
    } else {
        while (s < m) s <<= 1;  // not below
    }
    *side = static_cast<int>(s);
    textureWidth_ = textureHeight_ = static_cast<float>(s);
    pictureWidth_ = static_cast<float>(w);
    pictureHeight_ = static_cast<float>(h);
    return true;
}

namespace {
struct ImageDeleter {
    void operator()(CxImage* image) const { delete image; }
};
}  // namespace

bool QorGraphicD3D::LoadTexture32(const char* file) {
    CxImage* raw = nullptr;
    int side = 0;
    if (!BeginTexture(file, &raw, &side, true)) return false;
    // Takes ownership at once, so the image is deleted whether or not FillTexture succeeds.
    std::unique_ptr<CxImage, ImageDeleter> image(raw);
    return FillTexture(image.get(), side, PixelLayout::ARGB8888);
}

bool QorGraphicD3D::LoadTexture16(const char* file, bool alpha) {
    CxImage* raw = nullptr;
    int side = 0;
    if (!BeginTexture(file, &raw, &side, false)) return false;
    std::unique_ptr<CxImage, ImageDeleter> image(raw);
    const bool hasAlpha = ImageColorType(image.get()) == COLORTYPE_ALPHA;
    // Four alpha bits are spent only when the caller wants alpha and the image has it; otherwise
    // each colour channel gets five bits instead of four.
    return FillTexture(image.get(), side, alpha && hasAlpha ? PixelLayout::ARGB4444 : PixelLayout::RGB555);
}

// Writes the decoded image into a new square texture and makes it the picture's own. It relies on
// BeginTexture having set the picture size, which bounds the loops, and on side being no smaller
// than either dimension. The image stays the caller's.
bool QorGraphicD3D::FillTexture(CxImage* image, int side, PixelLayout layout) {
    IDirectDrawSurface7* texture = nullptr;
    LONG pitch = 0;
    uint8_t* bits = LockNewTexture(side, side, layout, &texture, &pitch);
    if (!bits) return false;
    const bool hasAlpha = ImageColorType(image) == COLORTYPE_ALPHA;
    const int w = static_cast<int>(pictureWidth_), h = static_cast<int>(pictureHeight_);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch in bytes, because a surface row may be longer than its
        // texels.
        uint8_t* row = bits + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            // CxImage counts rows from the bottom and the texture from the top: with h = 100,
            // texture row 0 reads image row 99.
            const RGBQUAD p = ImagePixel(image, x, h - 1 - y, hasAlpha);
            uint32_t a = hasAlpha ? p.rgbReserved : 255;
            // Compared with the full 8-bit channels, before any are shortened, so a neighbouring
            // colour that packs to the same 16 bits is not hidden.
            if (colourKey_.Hides(p.rgbRed, p.rgbGreen, p.rgbBlue)) a = 0;
            const uint32_t r = p.rgbRed, g = p.rgbGreen, b = p.rgbBlue;
            if (layout == PixelLayout::ARGB8888) {
                reinterpret_cast<uint32_t*>(row)[x] = (a << 24) | (r << 16) | (g << 8) | b;
            } else if (layout == PixelLayout::ARGB4444) {
                // Keeps the top four bits of each channel: a = 255, r = 128, g = 64, b = 32 packs
                // to 0xF842.
                reinterpret_cast<uint16_t*>(row)[x] =
                    static_cast<uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
            } else {
                // Keeps the top five bits of each channel and leaves bit 15 at 0: r = 255, g =
                // 128, b = 0 packs to 0x7E00.
                reinterpret_cast<uint16_t*>(row)[x] =
                    static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            }
        }
    }
    texture->Unlock(nullptr);
    // Asks Direct3D to bring the managed texture into video memory now rather than at its first
    // draw. The device is known to exist, since BeginTexture checked it.
    g_device->PreLoad(texture);
    texture_ = texture;
    return true;
}

bool QorGraphicD3D::MakeFromPixels(uint32_t* pixels, int width, int height, bool) {
    // Bad arguments are refused before the release, so they leave the current picture untouched;
    // the failures further down do not.
    if (!pixels || width < 1 || height < 1) return false;
    ReleaseTexture();
    if (!g_device) return false;
    IDirectDrawSurface7* texture = nullptr;
    LONG pitch = 0;
    uint8_t* bits = LockNewTexture(width, height, PixelLayout::ARGB8888, &texture, &pitch);
    if (!bits) return false;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            // Swaps red and blue and keeps green and alpha, since the array has red in the low
            // byte and the texture has blue there: 0x80112233 becomes 0x80332211.
            row[x] = (p & 0xFF00FF00u) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF);
        }
    }
    texture->Unlock(nullptr);
    texture_ = texture;
    // The texture is made at the exact size of the array, so picture and texture sizes are equal
    // here, unlike after a file load.
    textureWidth_ = pictureWidth_ = static_cast<float>(width);
    textureHeight_ = pictureHeight_ = static_cast<float>(height);
    return true;
}
