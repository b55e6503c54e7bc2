// DirectDraw 7 in software: the DirectDraw object, surfaces in memory (the
// windowed primary and back buffer, the full-screen flipping primary with
// its attached back buffer, managed textures), the clipper and the device
// context of a surface for GDI pixel reads.
//
// Plain C++ classes with the method names and results the engine calls.
// Reference counts are kept: Release destroys an object when its count
// reaches 0, and every surface holds a reference to the DirectDraw object
// that made it, so a picture freed after the window is safe. The back buffer
// attached to a full-screen primary is owned by the primary:
// GetAttachedSurface hands out a borrowed pointer (no reference added), and
// the back buffer goes when the primary goes.
//
// Presenting: the windowed primary stands for the window's client area; a
// Blt from the back buffer to it shows the frame (host::PresentFrame). The
// full-screen primary's Flip waits for the retrace and shows the back
// buffer. In both modes the back buffer keeps its contents after presenting.
// Neither primary holds pixels of its own.
//
// Forced failures (host::ForcedFailure names, set by tests through
// virt::FailCall):
//   "DirectDrawCreateEx", "DirectDraw.QueryInterface",
//   "DirectDraw.SetCooperativeLevel", "DirectDraw.SetDisplayMode",
//   "DirectDraw.CreateClipper",
//   "DirectDraw.CreateSurface.primary"     windowed primary
//   "DirectDraw.CreateSurface.backbuffer"  windowed back buffer
//   "DirectDraw.CreateSurface.flipping"    full-screen primary
//   "DirectDraw.CreateSurface.texture"
//   "DirectDrawSurface.GetAttachedSurface",
//   "DirectDrawSurface.Lock"               any surface
//   "Direct3D.CreateDevice.TnLHal", "Direct3D.CreateDevice.Hal",
//   "Direct3D.CreateDevice.RGB", "Direct3DDevice.SetViewport".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/windows.h"
#include "platform/ddraw/pixel_layout.h"

// ---------------------------------------------------------------- results
#define DD_OK S_OK
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_SURFACELOST static_cast<HRESULT>(0x887601C2u)
#define DDERR_NOTLOCKED static_cast<HRESULT>(0x887602E6u)
#define DDERR_SURFACEBUSY static_cast<HRESULT>(0x887601AEu)
#define DDERR_NOTFOUND static_cast<HRESULT>(0x887600FFu)
#define DDERR_INVALIDMODE static_cast<HRESULT>(0x88760078u)
#define DDERR_NOEXCLUSIVEMODE static_cast<HRESULT>(0x887600E1u)
#define DDERR_NOTFLIPPABLE static_cast<HRESULT>(0x887600E6u)
#define DDERR_INVALIDPIXELFORMAT static_cast<HRESULT>(0x88760091u)

// ---------------------------------------------------------------- flags
#define DDSCL_FULLSCREEN 0x00000001u
#define DDSCL_ALLOWREBOOT 0x00000002u
#define DDSCL_NORMAL 0x00000008u
#define DDSCL_EXCLUSIVE 0x00000010u
#define DDSCL_FPUSETUP 0x00000200u

#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
#define DDSD_PITCH 0x00000008u
#define DDSD_BACKBUFFERCOUNT 0x00000020u
#define DDSD_PIXELFORMAT 0x00001000u
#define DDSD_TEXTURESTAGE 0x00100000u

#define DDSCAPS_BACKBUFFER 0x00000004u
#define DDSCAPS_COMPLEX 0x00000008u
#define DDSCAPS_FLIP 0x00000010u
#define DDSCAPS_FRONTBUFFER 0x00000020u
#define DDSCAPS_OFFSCREENPLAIN 0x00000040u
#define DDSCAPS_PRIMARYSURFACE 0x00000200u
#define DDSCAPS_SYSTEMMEMORY 0x00000800u
#define DDSCAPS_TEXTURE 0x00001000u
#define DDSCAPS_3DDEVICE 0x00002000u
#define DDSCAPS_VIDEOMEMORY 0x00004000u
#define DDSCAPS2_TEXTUREMANAGE 0x00000010u

#define DDPF_ALPHAPIXELS 0x00000001u
#define DDPF_RGB 0x00000040u

#define DDLOCK_WAIT 0x00000001u
#define DDBLT_COLORFILL 0x00000400u
#define DDBLT_WAIT 0x01000000u
#define DDFLIP_WAIT 0x00000001u
#define DDWAITVB_BLOCKBEGIN 0x00000001u

// The record sizes the engine writes into dwSize (the layer reads no size).
constexpr DWORD kDDSurfaceDescSize = 124;
constexpr DWORD kDDPixelFormatSize = 32;

// The largest texture or surface side the layer makes; larger requests fail
// with DDERR_OUTOFMEMORY.
constexpr DWORD kMaxSurfaceSide = 8192;

// ---------------------------------------------------------------- records
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwMipMapCount;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;
};

extern const GUID IID_IDirectDraw7;
extern const GUID IID_IDirect3D7;
extern const GUID IID_IDirect3DTnLHalDevice;
extern const GUID IID_IDirect3DHALDevice;
extern const GUID IID_IDirect3DRGBDevice;

// ---------------------------------------------------------------- pixel formats
// The formats the layer makes (surface formats and texture formats).
// The layout a pixel format describes, or None when it is not one of ours.
PixelLayout LayoutOfFormat(const DDPIXELFORMAT& format);
void FormatOfLayout(PixelLayout layout, DDPIXELFORMAT* format);

class IDirectDraw7;
class IDirectDrawClipper;
class IDirect3D7;
class IDirect3DDevice7;

// A reference-counted object of the layer.
class DDObject {
public:
    ULONG AddRef() { return ++refs_; }
    ULONG Release();
    ULONG RefCount() const { return refs_; }

protected:
    DDObject() = default;
    virtual ~DDObject() = default;
    DDObject(const DDObject&) = delete;
    DDObject& operator=(const DDObject&) = delete;

private:
    ULONG refs_ = 1;
};

class IDirectDrawClipper : public DDObject {
public:
    HRESULT SetHWnd(DWORD flags, HWND hwnd);
    HWND Window() const { return hwnd_; }

private:
    friend class IDirectDraw7;
    IDirectDrawClipper() = default;
    HWND hwnd_ = nullptr;
};

enum class SurfaceKind : uint8_t { WindowPrimary, FlipPrimary, BackBuffer, Texture, Plain };

class IDirectDrawSurface7 : public DDObject {
public:
    HRESULT Lock(LPRECT rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event);
    HRESULT Unlock(LPRECT rect);
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    // Colour fill (DDBLT_COLORFILL, the fill colour in the surface's format)
    // of the destination rectangle or the whole surface; or, on a windowed
    // primary, the present of the source surface's rectangle.
    HRESULT Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags, DDBLTFX* fx);
    // Full-screen primary: waits for the retrace and shows the back buffer.
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags);
    // The attached back buffer of a flipping primary, borrowed.
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out);
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    HRESULT IsLost();
    HRESULT Restore();
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);

    // ---- the layer's own access (rasterizer, tests)
    SurfaceKind Kind() const { return kind_; }
    PixelLayout Layout() const { return layout_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    uint8_t* Bits() { return memory_.data(); }
    const uint8_t* Bits() const { return memory_.data(); }
    DWORD Caps() const { return caps_; }
    // Texels as ARGB 8-8-8-8 words, tightly packed, rebuilt at every Unlock
    // of a 16-bit texture (a 32-bit texture's own memory serves directly).
    const uint32_t* Texels() const;
    int TexelStride() const;  // in words
    // Pixel (x, y) as 0x00RRGGBB, 16-bit formats expanded by shifting.
    uint32_t ReadRgb(int x, int y) const;
    IDirectDraw7* Owner() const { return owner_; }
    // Test control: the surface reports DDERR_SURFACELOST until Restore.
    void MarkLost() { lost_ = true; }

private:
    friend class IDirectDraw7;
    IDirectDrawSurface7() = default;
    ~IDirectDrawSurface7() override;
    void RebuildTexels();
    HWND PresentWindow() const;

    class SurfaceDC;
    SurfaceKind kind_ = SurfaceKind::Plain;
    PixelLayout layout_ = PixelLayout::None;
    int width_ = 0, height_ = 0, pitch_ = 0;
    DWORD caps_ = 0, caps2_ = 0;
    std::vector<uint8_t> memory_;
    std::vector<uint32_t> texels_;  // decoded copy of a 16-bit texture
    bool locked_ = false, lost_ = false;
    IDirectDraw7* owner_ = nullptr;  // referenced
    IDirectDrawClipper* clipper_ = nullptr;  // referenced
    IDirectDrawSurface7* attached_ = nullptr;  // owned back buffer of a flipping primary
    SurfaceDC* dc_ = nullptr;
};

class IDirectDraw7 : public DDObject {
public:
    // IID_IDirect3D7 gives the Direct3D object (a new reference).
    HRESULT QueryInterface(REFIID iid, void** out);
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refresh, DWORD flags);
    HRESULT RestoreDisplayMode();
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event);

    HWND CooperativeWindow() const { return hwnd_; }
    bool Exclusive() const { return exclusive_; }
    // The layout of new back buffers: the display mode's in full screen,
    // else the desktop's (16 bits: RGB 5-6-5, or 5-5-5 under the test switch;
    // otherwise XRGB 8-8-8-8).
    PixelLayout ScreenLayout(bool fullScreen) const;

private:
    friend HRESULT DirectDrawCreateEx(GUID* driver, void** out, REFIID iid, void* outer);
    IDirectDraw7() = default;
    ~IDirectDraw7() override;
    HWND hwnd_ = nullptr;
    bool exclusive_ = false;
    DWORD modeBits_ = 0;  // set by SetDisplayMode; 0 = none
    DWORD modeWidth_ = 0, modeHeight_ = 0;
};

HRESULT DirectDrawCreateEx(GUID* driver, void** out, REFIID iid, void* outer);

// ---------------------------------------------------------------- test controls
namespace ddraw_testing {
// Back buffers made from a 16-bit desktop or mode are RGB 5-5-5.
void SetBackBuffer555(bool on);
// Every surface made from now on has rows padded by this many bytes.
void SetPitchPadding(int bytes);
// Back to the defaults (no 5-5-5 switch, no padding, counters 0).
void Reset();
// Live layer objects (DirectDraw objects, surfaces, Direct3D
// objects and devices), for leak checks.
int LiveObjects();
}  // namespace ddraw_testing
