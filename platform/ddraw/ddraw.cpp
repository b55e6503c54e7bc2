// DirectDraw 7 in software: the DirectDraw object, surfaces, clipper and
// the surface device context.

#include "platform/ddraw/ddraw.h"

#include <cstring>
#include <new>

#include "platform/ddraw/d3d.h"
#include "platform/ddraw/raster.h"
#include "platform/host/host.h"

// An interface is recognised by this number alone: DirectDrawCreateEx and QueryInterface compare
// ids, so a copy of an identifier works as well as the constant itself, and two interfaces must
// not share a value.
const GUID IID_IDirectDraw7 = {1};
const GUID IID_IDirect3D7 = {2};
const GUID IID_IDirect3DTnLHalDevice = {3};
const GUID IID_IDirect3DHALDevice = {4};
const GUID IID_IDirect3DRGBDevice = {5};

namespace {
// CreateSurface reads this flag (through ScreenLayout) and the padding below, so a change shows
// only in surfaces created afterwards.
bool g_backBuffer555 = false;
int g_pitchPadding = 0;
int g_liveObjects = 0;
}  // namespace

namespace ddraw_testing {
void SetBackBuffer555(bool on) { g_backBuffer555 = on; }
// A negative padding becomes 0, because a pitch shorter than a row of pixels would make
// neighbouring rows overlap.
void SetPitchPadding(int bytes) { g_pitchPadding = bytes < 0 ? 0 : bytes; }
// Puts the two format switches back but leaves the live object count alone, as that count follows
// objects which may still exist.
void Reset() {
    g_backBuffer555 = false;
    g_pitchPadding = 0;
}
int LiveObjects() { return g_liveObjects; }
}  // namespace ddraw_testing

// Objects of the layer count themselves for the leak checks of the tests.
namespace ddraw_internal {
// The delta is +1 at creation and -1 in a destructor; the two must stay paired or LiveObjects
// drifts.
void CountObject(int delta) { g_liveObjects += delta; }
}  // namespace ddraw_internal

// The count left is held in a local because the object, and refs_ with it, is gone after the
// delete. The caller must not touch the object once 0 comes back.
ULONG DDObject::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// ---------------------------------------------------------------- pixel formats
PixelLayout LayoutOfFormat(const DDPIXELFORMAT& f) {
    // Maps a pixel format to a layout by exact comparison of bit count and masks. A result of None
    // means unsupported, and CreateSurface turns it into DDERR_INVALIDPIXELFORMAT.
    if (!(f.dwFlags & DDPF_RGB)) return PixelLayout::None;
    const bool alpha = (f.dwFlags & DDPF_ALPHAPIXELS) != 0;
    // With 32 bits the colour masks decide first. A format that claims alpha but has another alpha
    // mask than the top byte is still accepted, as XRGB8888.
    if (f.dwRGBBitCount == 32 && f.dwRBitMask == 0x00FF0000u && f.dwGBitMask == 0x0000FF00u &&
        f.dwBBitMask == 0x000000FFu)
        return alpha && f.dwRGBAlphaBitMask == 0xFF000000u ? PixelLayout::ARGB8888 : PixelLayout::XRGB8888;
    // With 16 bits the alpha flag has to agree with the layout: 4-4-4-4 needs it, while 5-5-5 and
    // 5-6-5 are refused when it is set.
    if (f.dwRGBBitCount == 16) {
        if (alpha && f.dwRBitMask == 0x0F00u && f.dwGBitMask == 0x00F0u && f.dwBBitMask == 0x000Fu &&
            f.dwRGBAlphaBitMask == 0xF000u)
            return PixelLayout::ARGB4444;
        if (!alpha && f.dwRBitMask == 0x7C00u && f.dwGBitMask == 0x03E0u && f.dwBBitMask == 0x001Fu)
            return PixelLayout::RGB555;
        if (!alpha && f.dwRBitMask == 0xF800u && f.dwGBitMask == 0x07E0u && f.dwBBitMask == 0x001Fu)
            return PixelLayout::RGB565;
    }
    return PixelLayout::None;
}

// The inverse of LayoutOfFormat for the five real layouts. For None, which a primary surface has,
// the result is flagged RGB with a bit count and masks of zero.
void FormatOfLayout(PixelLayout layout, DDPIXELFORMAT* f) {
    std::memset(f, 0, sizeof(*f));
    f->dwSize = kDDPixelFormatSize;
    f->dwFlags = DDPF_RGB;
    switch (layout) {
        case PixelLayout::RGB565:
            f->dwRGBBitCount = 16, f->dwRBitMask = 0xF800, f->dwGBitMask = 0x07E0, f->dwBBitMask = 0x001F;
            break;
        case PixelLayout::RGB555:
            f->dwRGBBitCount = 16, f->dwRBitMask = 0x7C00, f->dwGBitMask = 0x03E0, f->dwBBitMask = 0x001F;
            break;
        case PixelLayout::XRGB8888:
            f->dwRGBBitCount = 32, f->dwRBitMask = 0xFF0000, f->dwGBitMask = 0xFF00, f->dwBBitMask = 0xFF;
            break;
        case PixelLayout::ARGB8888:
            f->dwFlags |= DDPF_ALPHAPIXELS;
            f->dwRGBBitCount = 32, f->dwRBitMask = 0xFF0000, f->dwGBitMask = 0xFF00, f->dwBBitMask = 0xFF;
            f->dwRGBAlphaBitMask = 0xFF000000u;
            break;
        case PixelLayout::ARGB4444:
            f->dwFlags |= DDPF_ALPHAPIXELS;
            f->dwRGBBitCount = 16, f->dwRBitMask = 0x0F00, f->dwGBitMask = 0x00F0, f->dwBBitMask = 0x000F;
            f->dwRGBAlphaBitMask = 0xF000;
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- clipper
HRESULT IDirectDrawClipper::SetHWnd(DWORD, HWND hwnd) {
    // The window is only remembered here. PresentWindow asks for it at each present, so a new
    // window takes effect from the next Blt or Flip.
    hwnd_ = hwnd;
    return DD_OK;
}

// ---------------------------------------------------------------- surface DC
// The device context of a surface: GDI GetPixel reads the surface.
class IDirectDrawSurface7::SurfaceDC : public HDC__ {
public:
    explicit SurfaceDC(const IDirectDrawSurface7* s) : surface(s) {}
    // Coordinates outside the surface and surfaces without pixels give CLR_INVALID, which no real
    // colour equals because the top byte of a COLORREF is 0.
    COLORREF ReadPixel(int x, int y) override {
        if (x < 0 || y < 0 || x >= surface->Width() || y >= surface->Height() || surface->Bits() == nullptr)
            return CLR_INVALID;
        const uint32_t rgb = surface->ReadRgb(x, y);
        // ReadRgb has red in the high byte and a COLORREF has it in the low one, so the channels
        // change places: 0x00FF8000 comes out as 0x000080FF.
        return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    }
    const IDirectDrawSurface7* surface;
};

// ---------------------------------------------------------------- surface
IDirectDrawSurface7::~IDirectDrawSurface7() {
    // The surface owns its device context, so an HDC obtained from GetDC must not be used after
    // the surface is gone.
    delete dc_;
    if (attached_) attached_->Release();
    if (clipper_) clipper_->Release();
    // The owner goes last among the references, since this release may be the one that destroys
    // the DirectDraw object.
    if (owner_) owner_->Release();
    ddraw_internal::CountObject(-1);
}

// Gives direct access to the pixel memory. The rectangle is not used: lpSurface is the first byte
// of the top row whatever is passed, and callers step between rows by lPitch, which can exceed the
// width in bytes.
HRESULT IDirectDrawSurface7::Lock(LPRECT, DDSURFACEDESC2* desc, DWORD, HANDLE) {
    if (!desc) return DDERR_INVALIDPARAMS;
    if (memory_.empty()) return DDERR_GENERIC;  // a primary holds no pixels
    if (locked_) return DDERR_SURFACEBUSY;
    if (host::ForcedFailure("DirectDrawSurface.Lock")) return DDERR_GENERIC;
    // GetSurfaceDesc clears the whole structure first, so lpSurface has to be stored after it.
    GetSurfaceDesc(desc);
    desc->lpSurface = memory_.data();
    locked_ = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(LPRECT) {
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    // A texture is drawn from its converted texels, so what was written under the lock reaches
    // them here. Without this step a 16-bit texture would keep showing its old picture.
    if (kind_ == SurfaceKind::Texture) RebuildTexels();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = kDDSurfaceDescSize;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(width_);
    desc->dwHeight = static_cast<DWORD>(height_);
    desc->lPitch = pitch_;
    desc->ddsCaps.dwCaps = caps_;
    desc->ddsCaps.dwCaps2 = caps2_;
    FormatOfLayout(layout_, &desc->ddpfPixelFormat);
    return DD_OK;
}

// The clipper's window takes precedence. Without a clipper, or with one that has no window, the
// window given to SetCooperativeLevel is used; the result may be null.
HWND IDirectDrawSurface7::PresentWindow() const {
    if (clipper_ && clipper_->Window()) return clipper_->Window();
    return owner_ ? owner_->CooperativeWindow() : nullptr;
}

// Serves two jobs: a colour fill of a surface with pixels, and the present of a source surface
// through a windowed primary. Other copies between surfaces are refused with DDERR_GENERIC.
HRESULT IDirectDrawSurface7::Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags,
                                 DDBLTFX* fx) {
    if (lost_) return DDERR_SURFACELOST;
    if (flags & DDBLT_COLORFILL) {
        if (!fx) return DDERR_INVALIDPARAMS;
        if (memory_.empty()) return DD_OK;  // a primary: nothing held to fill
        raster::Target t;
        t.bits = memory_.data();
        t.pitch = pitch_;
        t.width = width_;
        t.height = height_;
        t.layout = layout_;
        // The clip rectangle spans the whole surface, which bounds the fill when destRect reaches
        // past the edges.
        t.clipX1 = width_;
        t.clipY1 = height_;
        if (destRect)
            raster::FillRaw(t, destRect->left, destRect->top, destRect->right, destRect->bottom, fx->dwFillColor);
        else
            raster::FillRaw(t, 0, 0, width_, height_, fx->dwFillColor);
        return DD_OK;
    }
    // A primary as the source is refused as well, because it has no pixel memory to read.
    if (!source || source->memory_.empty()) return DDERR_INVALIDPARAMS;
    if (kind_ != SurfaceKind::WindowPrimary) return DDERR_GENERIC;  // only the present is offered
    // The windowed present: the source rectangle of the back buffer into the
    // window's client area.
    RECT r = {0, 0, source->width_, source->height_};
    if (sourceRect) r = *sourceRect;
    // The source rectangle is cut to the source surface, as the pointer arithmetic below relies on
    // it. With a source 640 wide, left -10 and right 700 become 0 and 640. An empty remainder
    // counts as success and shows nothing.
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > source->width_) r.right = source->width_;
    if (r.bottom > source->height_) r.bottom = source->height_;
    if (r.right <= r.left || r.bottom <= r.top) return DD_OK;
    host::NativeWindow* native = platform::NativeWindowOf(PresentWindow());
    // Having no native window is not an error: the present is skipped and the caller still sees
    // success.
    if (!native) return DD_OK;
    const int bpp = BytesPerPixel(source->layout_);
    // Address of the first visible pixel. For 16-bit pixels with a pitch of 1600, top 2 and left
    // 10 give 2 * 1600 + 10 * 2 = 3220 bytes.
    const uint8_t* start = source->memory_.data() + static_cast<size_t>(r.top) * source->pitch_ + r.left * bpp;
    if (source->layout_ == PixelLayout::RGB555) {
        // The host shows 5-6-5 or 8-8-8-8: widen a 5-5-5 buffer first.
        const int w = r.right - r.left, h = r.bottom - r.top;
        // The copy is packed, w * 2 bytes per row without padding, so its pitch differs from the
        // source's.
        std::vector<uint16_t> copy(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t p = reinterpret_cast<const uint16_t*>(start + static_cast<size_t>(y) * source->pitch_)[x];
                // Red and green move up one bit and blue stays in place. Green's new lowest bit is
                // left 0, so white 0x7FFF becomes 0xFFDF.
                copy[static_cast<size_t>(y) * w + x] =
                    static_cast<uint16_t>(((p & 0x7C00) << 1) | ((p & 0x03E0) << 1) | (p & 0x1F));
            }
        host::PresentFrame(native, copy.data(), w, h, w * 2, 16);
    } else {
        host::PresentFrame(native, start, r.right - r.left, r.bottom - r.top, source->pitch_, bpp * 8);
    }
    (void)destRect;
    return DD_OK;
}

// Shows the attached back buffer in the window. No memory changes hands: the back buffer keeps its
// pixels and its address, so drawing goes on in the same surface after every flip.
HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, DWORD flags) {
    if (kind_ != SurfaceKind::FlipPrimary || !attached_) return DDERR_NOTFLIPPABLE;
    if (lost_) return DDERR_SURFACELOST;
    // The wait comes before the present, so that the picture is handed over just after the blank.
    if (flags & DDFLIP_WAIT) host::WaitForVerticalBlank();
    host::NativeWindow* native = platform::NativeWindowOf(PresentWindow());
    if (native) {
        IDirectDrawSurface7* back = attached_;
        if (back->layout_ == PixelLayout::RGB555) {
            RECT all = {0, 0, back->width_, back->height_};
            // Reuse the windowed conversion through a temporary primary role.
            SurfaceKind saved = kind_;
            // Blt presents only for a WindowPrimary, hence the change of kind around the call. It
            // has to be put back afterwards, or the next Flip would answer DDERR_NOTFLIPPABLE.
            kind_ = SurfaceKind::WindowPrimary;
            Blt(&all, back, &all, DDBLT_WAIT, nullptr);
            kind_ = saved;
        } else {
            host::PresentFrame(native, back->memory_.data(), back->width_, back->height_, back->pitch_,
                               BytesPerPixel(back->layout_) * 8);
        }
    }
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (host::ForcedFailure("DirectDrawSurface.GetAttachedSurface")) return DDERR_NOTFOUND;
    // Only a primary made with a back buffer has an attached surface, and the caller must ask for
    // it with DDSCAPS_BACKBUFFER.
    if (!attached_ || !caps || !(caps->dwCaps & DDSCAPS_BACKBUFFER)) return DDERR_NOTFOUND;
    *out = attached_;  // borrowed: the back buffer goes with the primary
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper) {
    // The new clipper is referenced before the old one is released, so setting the same clipper
    // again cannot destroy it in between. Null detaches the current clipper.
    if (clipper) clipper->AddRef();
    if (clipper_) clipper_->Release();
    clipper_ = clipper;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::Restore() {
    lost_ = false;
    // The back buffer is restored together with its primary. Pixel memory is not touched by this.
    if (attached_) attached_->lost_ = false;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetDC(HDC* dc) {
    if (!dc) return DDERR_INVALIDPARAMS;
    // The context is created on first use and kept until the surface is destroyed, so repeated
    // calls return the same HDC and ReleaseDC has nothing to free.
    if (!dc_) dc_ = new (std::nothrow) SurfaceDC(this);
    if (!dc_) return DDERR_OUTOFMEMORY;
    *dc = dc_;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::ReleaseDC(HDC) { return DD_OK; }

// Converts the locked pixels to 32-bit ARGB texels, packed at width_ per row without the pitch
// padding. It runs when a texture is created and at each Unlock.
void IDirectDrawSurface7::RebuildTexels() {
    // ARGB8888 memory already is in texel form, and Texels hands it out directly.
    if (layout_ == PixelLayout::ARGB8888) return;
    texels_.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const uint16_t* row = reinterpret_cast<const uint16_t*>(memory_.data() + static_cast<size_t>(y) * pitch_);
        uint32_t* out = texels_.data() + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            if (layout_ == PixelLayout::RGB555) {
                // Texels widen by bit replication; RGB 5-5-5 texels are opaque.
                const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                // The top bits of each 5-bit channel are repeated in the low ones, so that the
                // range is filled: 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
                out[x] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
            } else {
                out[x] = raster::UnpackRaw(layout_, p);
            }
        }
    }
}

const uint32_t* IDirectDrawSurface7::Texels() const {
    if (layout_ == PixelLayout::ARGB8888) return reinterpret_cast<const uint32_t*>(memory_.data());
    return texels_.data();
}

// The stride counts texels, not bytes, and must match what Texels returns. An ARGB8888 surface 64
// wide with 16 bytes of padding has a pitch of 272 and a stride of 68; converted texels have a
// stride of 64.
int IDirectDrawSurface7::TexelStride() const { return layout_ == PixelLayout::ARGB8888 ? pitch_ / 4 : width_; }

uint32_t IDirectDrawSurface7::ReadRgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || memory_.empty()) return 0;
    const uint8_t* row = memory_.data() + static_cast<size_t>(y) * pitch_;
    const uint32_t raw = BytesPerPixel(layout_) == 2 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                     : reinterpret_cast<const uint32_t*>(row)[x];
    // The mask drops the alpha that UnpackRaw may put in the top byte, leaving 0x00RRGGBB.
    return raster::UnpackRaw(layout_, raw) & 0x00FFFFFFu;
}

// ---------------------------------------------------------------- DirectDraw
HRESULT DirectDrawCreateEx(GUID*, void** out, REFIID iid, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (&iid != &IID_IDirectDraw7 && iid.id != IID_IDirectDraw7.id) return E_NOINTERFACE;
    if (host::ForcedFailure("DirectDrawCreateEx")) return DDERR_GENERIC;
    IDirectDraw7* dd = new (std::nothrow) IDirectDraw7;
    if (!dd) return DDERR_OUTOFMEMORY;
    ddraw_internal::CountObject(1);
    *out = dd;
    return DD_OK;
}

IDirectDraw7::~IDirectDraw7() {
    // Only an exclusive object with a mode set has made its window fullscreen, so only then is the
    // window put back.
    if (exclusive_ && modeBits_) {
        if (host::NativeWindow* native = platform::NativeWindowOf(hwnd_)) host::SetNativeFullscreen(native, false);
    }
    ddraw_internal::CountObject(-1);
}

HRESULT IDirectDraw7::QueryInterface(REFIID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Asking for the same interface returns this object with one more reference, which the caller
    // has to release. The Direct3D interface is a new object on each request.
    if (iid.id == IID_IDirectDraw7.id) {
        AddRef();
        *out = this;
        return DD_OK;
    }
    if (iid.id != IID_IDirect3D7.id) return E_NOINTERFACE;
    if (host::ForcedFailure("DirectDraw.QueryInterface")) return E_NOINTERFACE;
    IDirect3D7* d3d = new (std::nothrow) IDirect3D7(this);
    if (!d3d) return DDERR_OUTOFMEMORY;
    *out = d3d;
    return DD_OK;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    if (host::ForcedFailure("DirectDraw.SetCooperativeLevel")) return DDERR_GENERIC;
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) && (flags & DDSCL_FULLSCREEN);
    // Leaving exclusive mode ends fullscreen on the window stored so far, so this must happen
    // before hwnd_ is replaced below.
    if (!exclusive && exclusive_ && modeBits_) {
        if (host::NativeWindow* native = platform::NativeWindowOf(hwnd_)) host::SetNativeFullscreen(native, false);
        modeBits_ = 0;
    }
    hwnd_ = hwnd;
    exclusive_ = exclusive;
    return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD, DWORD) {
    // SetCooperativeLevel with both the exclusive and the fullscreen flag has to come first.
    if (!exclusive_) return DDERR_NOEXCLUSIVEMODE;
    if (host::ForcedFailure("DirectDraw.SetDisplayMode")) return DDERR_INVALIDMODE;
    if ((bpp != 16 && bpp != 32) || width == 0 || height == 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide)
        return DDERR_INVALIDMODE;
    // A nonzero modeBits_ is the mark that a mode is set. Flipping surfaces, ScreenLayout and the
    // return from fullscreen all depend on it, so it is stored only after the checks have passed.
    modeBits_ = bpp;
    modeWidth_ = width;
    modeHeight_ = height;
    // The real display never changes: the window covers the desktop and the
    // picture is scaled into it.
    if (host::NativeWindow* native = platform::NativeWindowOf(hwnd_)) host::SetNativeFullscreen(native, true);
    return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
    if (modeBits_) {
        if (host::NativeWindow* native = platform::NativeWindowOf(hwnd_)) host::SetNativeFullscreen(native, false);
    }
    // The cooperative level stays exclusive, so SetDisplayMode may be called again directly; until
    // then a flipping primary is refused.
    modeBits_ = 0;
    return DD_OK;
}

PixelLayout IDirectDraw7::ScreenLayout(bool fullScreen) const {
    // The mode's depth counts only for a fullscreen request with a mode set; otherwise the
    // desktop's depth decides. Any depth other than 16 gives XRGB8888.
    const DWORD bits = (fullScreen && modeBits_) ? modeBits_ : platform::DesktopBitsPerPixel();
    if (bits == 16) return g_backBuffer555 ? PixelLayout::RGB555 : PixelLayout::RGB565;
    return PixelLayout::XRGB8888;
}

HRESULT IDirectDraw7::CreateClipper(DWORD, IDirectDrawClipper** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (host::ForcedFailure("DirectDraw.CreateClipper")) return DDERR_GENERIC;
    IDirectDrawClipper* c = new (std::nothrow) IDirectDrawClipper;
    if (!c) return DDERR_OUTOFMEMORY;
    *out = c;
    return DD_OK;
}

HRESULT IDirectDraw7::WaitForVerticalBlank(DWORD, HANDLE) {
    host::WaitForVerticalBlank();
    return DD_OK;
}

namespace {
// Pixel memory of a surface; false when it cannot be had.
bool Allocate(std::vector<uint8_t>* memory, int height, int pitch) {
    // The vector reports a lack of memory by an exception, which is turned into a result here so
    // that CreateSurface can answer with an error code. The pixels start as zero.
    try {
        memory->assign(static_cast<size_t>(height) * pitch, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
}  // namespace

// Creates a surface in three steps: the caps choose the kind, the kind decides where size and
// layout come from, and then the memory is allocated. A flipping primary also gets its back
// buffer. On failure the out pointer stays null.
HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void*) {
    if (!desc || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    SurfaceKind kind;
    const char* failName;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        const bool flipping = (caps & DDSCAPS_FLIP) && (desc->dwFlags & DDSD_BACKBUFFERCOUNT) &&
                              desc->dwBackBufferCount >= 1;
        kind = flipping ? SurfaceKind::FlipPrimary : SurfaceKind::WindowPrimary;
        failName = flipping ? "DirectDraw.CreateSurface.flipping" : "DirectDraw.CreateSurface.primary";
        // The back buffer takes its size and depth from the display mode, so a mode must be set
        // before a flipping primary can be made.
        if (flipping && !(exclusive_ && modeBits_)) return DDERR_NOEXCLUSIVEMODE;
    } else if (caps & DDSCAPS_TEXTURE) {
        kind = SurfaceKind::Texture;
        failName = "DirectDraw.CreateSurface.texture";
    } else {
        kind = (caps & DDSCAPS_3DDEVICE) ? SurfaceKind::BackBuffer : SurfaceKind::Plain;
        failName = "DirectDraw.CreateSurface.backbuffer";
    }
    if (host::ForcedFailure(failName)) return DDERR_GENERIC;

    int width = 0, height = 0;
    // A primary keeps the layout None and thereby gets no pixel memory. Lock, Blt and ReadRgb
    // recognise it by that empty memory.
    PixelLayout layout = PixelLayout::None;
    if (kind == SurfaceKind::WindowPrimary || kind == SurfaceKind::FlipPrimary) {
        int dw = 0, dh = 0;
        platform::DesktopSize(&dw, &dh);
        width = dw;
        height = dh;
    } else {
        if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
        if (desc->dwWidth == 0 || desc->dwHeight == 0) return DDERR_INVALIDPARAMS;
        // The limits are tested on the unsigned values, ahead of the casts to int.
        if (desc->dwWidth > kMaxSurfaceSide || desc->dwHeight > kMaxSurfaceSide) return DDERR_OUTOFMEMORY;
        width = static_cast<int>(desc->dwWidth);
        height = static_cast<int>(desc->dwHeight);
        if (desc->dwFlags & DDSD_PIXELFORMAT) {
            layout = LayoutOfFormat(desc->ddpfPixelFormat);
            if (layout == PixelLayout::None) return DDERR_INVALIDPIXELFORMAT;
        } else {
            // Without a pixel format the surface follows the desktop's depth, even while a display
            // mode is set.
            layout = ScreenLayout(false);
        }
    }

    IDirectDrawSurface7* s = new (std::nothrow) IDirectDrawSurface7;
    if (!s) return DDERR_OUTOFMEMORY;
    // The count and the owner's reference are taken before the first step that can fail, because
    // the destructor gives both back when an error path releases the surface.
    ddraw_internal::CountObject(1);
    s->kind_ = kind;
    s->caps_ = caps;
    s->caps2_ = desc->ddsCaps.dwCaps2;
    s->owner_ = this;
    AddRef();
    s->width_ = width;
    s->height_ = height;
    s->layout_ = layout;
    if (layout != PixelLayout::None) {
        // DDSD_PITCH without client memory asks for nothing: the layer picks
        // the pitch.
        s->pitch_ = width * BytesPerPixel(layout) + g_pitchPadding;
        if (!Allocate(&s->memory_, height, s->pitch_)) {
            s->Release();
            return DDERR_OUTOFMEMORY;
        }
        // The texels are built at once, so that a texture which is drawn before its first Lock has
        // valid, zero-filled content.
        if (kind == SurfaceKind::Texture) s->RebuildTexels();
    }
    if (kind == SurfaceKind::FlipPrimary) {
        // The attached back buffer, in the display mode's format.
        IDirectDrawSurface7* back = new (std::nothrow) IDirectDrawSurface7;
        if (!back) {
            s->Release();
            return DDERR_OUTOFMEMORY;
        }
        ddraw_internal::CountObject(1);
        back->kind_ = SurfaceKind::BackBuffer;
        back->caps_ = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        back->owner_ = this;
        AddRef();
        back->layout_ = ScreenLayout(true);
        // The display mode's size.
        const int cw = static_cast<int>(modeWidth_), ch = static_cast<int>(modeHeight_);
        back->width_ = cw;
        back->height_ = ch;
        back->pitch_ = cw * BytesPerPixel(back->layout_) + g_pitchPadding;
        if (!Allocate(&back->memory_, ch, back->pitch_)) {
            // The back buffer is not attached yet at this point, so it needs its own release; the
            // primary's destructor would not reach it.
            back->Release();
            s->Release();
            return DDERR_OUTOFMEMORY;
        }
        // From here the primary owns the back buffer and releases it in its destructor. The
        // primary also gives up the desktop's size for that of the display mode.
        s->attached_ = back;
        s->width_ = cw;
        s->height_ = ch;
    }
    *out = s;
    return DD_OK;
}
