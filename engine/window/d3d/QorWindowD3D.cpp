// The game window on DirectDraw 7 and Direct3D 7.

#include "engine/window/d3d/QorWindowD3D.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/picture/d3d/Direct3DShared.h"
#include "engine/picture/d3d/QorGraphicD3D.h"
#include "engine/system/Timer.h"
#include "engine/window/QorMatrix.h"

const char* const kQorWindowClassName = "QorEngineWindowD3D";
// Static, so the spacing runs from the last Flip of whichever window of this class made it.
uint32_t QorWindowD3D::lastFlipEnd = 0;

namespace {
constexpr DWORD kWindowedStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;

void Box(const char* text) { MessageBoxA(nullptr, text, nullptr, MB_OK); }
}  // namespace

// Converts toward zero with defined results for every input: NaN gives 0 and values out of range
// go to the nearest limit, where a plain cast would be undefined.
int32_t TruncateToInt32(float v) {
    // NaN is the one value that is not equal to itself.
    if (!(v == v)) return 0;
    // 2147483647 has no exact float, so the test uses the next power of two, 2^31, and includes
    // it.
    if (v >= 2147483648.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// Truncates rather than rounds: 0.5 gives 127, and 1.0 gives 255.
int32_t ChannelToInt(float value) { return TruncateToInt32(value * 255.0f); }

// Alpha goes in the top byte, then red, green and blue: (1, 0.5, 0, 0) gives 0xFF7F0000. Channels
// are not masked, so a green of 2.0 becomes 510 and spills into the red byte.
uint32_t PackChannels(float a, float r, float g, float b) {
    return (static_cast<uint32_t>(ChannelToInt(a)) << 24) | (static_cast<uint32_t>(ChannelToInt(r)) << 16) |
           (static_cast<uint32_t>(ChannelToInt(g)) << 8) | static_cast<uint32_t>(ChannelToInt(b));
}

QorWindowD3D::QorWindowD3D(bool) {}

QorWindowD3D::~QorWindowD3D() {
    // The cursor and the DirectX objects go while the window still exists. Hook and callback are
    // cleared before DestroyWindow, because that call sends WM_DESTROY straight to
    // WindowProcedure, which would otherwise still call into the program.
    FreeSoftwareCursor();
    ReleaseDirectX();
    hook_ = nullptr;
    callback_ = nullptr;
    frameSpacing_ = 0;
    fade_ = 1.0f;
    fullScreen_ = false;
    if (IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

void QorWindowD3D::ResetView() { SetView(0, 0, 0, 1, false); }

// Prepares the device for 2D drawing: target, viewport, render states, then projection and view
// matrices. It does nothing without a device, so callers need not test for one.
void QorWindowD3D::SetView(float x, float y, float angle, float zoom, bool clear) {
    if (!device_) return;
    // Target and viewport are set on each call, so drawing returns to the whole back buffer even
    // if another target was selected meanwhile.
    device_->SetRenderTarget(backBuffer_, 0);
    D3DVIEWPORT7 vp = {0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0.0f, 1.0f};
    device_->SetViewport(&vp);
    device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRENDERSTATE_COLORVERTEX, 1);
    if (clear) {
        D3DRECT r = {0, 0, width_, height_};
        device_->Clear(1, &r, D3DCLEAR_TARGET, clearColor_, 1.0f, 0);
    }
    QorMatrix projection, a, b, view;
    // The depth range -100 to 100 maps to 0 to 1, so a vertex at z = 0 lands at 0.5, well inside
    // the clip range.
    MatrixOrtho(&projection, width_, height_, -100.0f, 100.0f);
    D3DMATRIX d;
    ToD3D(projection, &d);
    device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &d);
    // Moves the origin to the top-left corner with y negative downward. At 640 x 480 the point (0,
    // 0) becomes (-320, 240), which the projection turns into (-1, 1).
    MatrixTranslation(&view, static_cast<float>(-(width_ / 2)), static_cast<float>(height_ / 2), 0);
    MatrixRotationZ(&a, angle);
    // With row vectors the factors apply from left to right, so after the shift above the picture
    // turns and zooms about the centre of the window.
    MatrixMultiply(&view, view, a);
    MatrixScaling(&a, zoom, zoom, 0);
    MatrixMultiply(&view, view, a);
    // Applied last, so x and y shift the finished view in window units, neither rotated nor
    // zoomed.
    MatrixTranslation(&b, x, y, 0);
    MatrixMultiply(&view, view, b);
    ToD3D(view, &d);
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &d);
}

void QorWindowD3D::SetClearColor(float r, float g, float b, float a) {
    // Packed without clamping or masking: the caller keeps each in 0..1.
    clearColor_ = PackChannels(a, r, g, b);
}

bool QorWindowD3D::ChangeDisplayMode(short width, short height, short depth) {
    return QorChangeDisplayMode(&savedMode_, width, height, depth);
}

bool QorWindowD3D::OpenWindow(short width, short height, short depth, bool windowed, const char* title) {
    width_ = width;
    height_ = height;
    depth_ = depth;
    fullScreen_ = !windowed;
    // Sizes of -1 change only the colour depth and keep the resolution. A depth of -1 leaves the
    // display alone, while 0 asks for 16 bits. This comes before the screen is measured for
    // centring.
    if (depth != -1) ChangeDisplayMode(-1, -1, depth);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.style = 0;
    wc.lpfnWndProc = &QorWindowD3D::WindowProcedure;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(160));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(static_cast<void*>(GetStockObject(BLACK_BRUSH)));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kQorWindowClassName;
    RegisterClassA(&wc);
    const DWORD style = fullScreen_ ? kFullScreenStyle : kWindowedStyle;
    RECT rect = {0, 0, width, height};
    // Grows the rectangle by the caption and borders, so that the client area, not the outer
    // window, gets the requested size.
    AdjustWindowRect(&rect, style, FALSE);
    const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
    // Centres the outer rectangle: a 646-pixel-wide window on a 1024-pixel screen starts at x =
    // 189.
    window_ = CreateWindowExA(0, kQorWindowClassName, title, style, (screenW - rw) / 2, (screenH - rh) / 2, rw, rh,
                              nullptr, nullptr, wc.hInstance, nullptr);
    if (!window_) return false;
    // Messages sent during CreateWindowExA arrive before this line; WindowProcedure finds a null
    // pointer for them and passes over the hook and callback.
    SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    InitInput(window_);
    return SetUpDirectX();
}

// Surfaces come first because the device renders into the back buffer they provide. The surface
// functions may already have shown a more specific box before the general one here.
bool QorWindowD3D::SetUpDirectX() {
    if (!fullScreen_) {
        if (!CreateWindowedSurfaces()) {
            Box("can't create directX context, please reinstall direct X");
            return false;
        }
    } else if (!CreateFullScreenSurfaces()) {
        Box("can't create directX context for fullscreen, please reinstall direct X");
        return false;
    }
    return CreateDevice();
}

// Does nothing when the object exists, so switching between window and full screen keeps the same
// DirectDraw and Direct3D objects and replaces only the surfaces and the device.
bool QorWindowD3D::CreateDirectDraw() {
    if (directDraw_) return true;
    void* dd = nullptr;
    if (FAILED(DirectDrawCreateEx(nullptr, &dd, IID_IDirectDraw7, nullptr))) return false;
    directDraw_ = static_cast<IDirectDraw7*>(dd);
    void* d3d = nullptr;
    if (FAILED(directDraw_->QueryInterface(IID_IDirect3D7, &d3d))) {
        // Without Direct3D the DirectDraw object is of no use: release it so
        // that a later attempt starts afresh.
        directDraw_->Release();
        directDraw_ = nullptr;
        return false;
    }
    direct3D_ = static_cast<IDirect3D7*>(d3d);
    return true;
}

// Fills the whole surface with 0, black, waiting until the blitter accepts the job. A null surface
// is ignored.
void QorWindowD3D::ClearSurface(IDirectDrawSurface7* surface) {
    if (!surface) return;
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Sets up a primary surface that stands for the desktop and a separate off-screen back buffer of
// the client size, which Flip copies across.
bool QorWindowD3D::CreateWindowedSurfaces() {
    if (!CreateDirectDraw()) return false;
    // The old surfaces must go first, since the creation calls below overwrite both pointers.
    ReleaseSurfaces();
    if (FAILED(directDraw_->SetCooperativeLevel(window_, DDSCL_NORMAL))) {
        Box("could not change cooperative level");
        return false;
    }
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw checks the size field to recognise the structure, so it is set again after each
    // memset.
    desc.dwSize = kDDSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
    if (FAILED(directDraw_->CreateSurface(&desc, &primary_, nullptr))) {
        primary_ = nullptr;
        Box("can't create primary surface for window mode");
        return false;
    }
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = kDDSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = static_cast<DWORD>(width_);
    desc.dwHeight = static_cast<DWORD>(height_);
    if (FAILED(directDraw_->CreateSurface(&desc, &backBuffer_, nullptr))) {
        backBuffer_ = nullptr;
        Box("can't create backbuffer");
        return false;
    }
    // Tells ReleaseSurfaces that this back buffer needs a Release of its own.
    backBufferOwned_ = true;
    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(directDraw_->CreateClipper(0, &clipper, nullptr))) return false;
    // Ties the clip region to the window, so copies to the primary do not paint over other windows
    // lying in front.
    clipper->SetHWnd(0, window_);
    primary_->SetClipper(clipper);
    // The primary holds its own reference after SetClipper, so the local one is given up here.
    clipper->Release();
    // Must follow SetClipper: without the clip list this fill would blacken the entire desktop.
    ClearSurface(primary_);
    ClearSurface(backBuffer_);
    return true;
}

// Takes the display exclusively, switches its mode, and creates a flipping chain of a primary and
// one back buffer.
bool QorWindowD3D::CreateFullScreenSurfaces() {
    if (!CreateDirectDraw()) return false;
    ReleaseSurfaces();
    if (FAILED(directDraw_->SetCooperativeLevel(
            window_, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_FPUSETUP))) {
        Box("could not change cooperative level");
        return false;
    }
    // An explicit depth is needed for SetDisplayMode, so the -1 that OpenWindow accepts as "leave
    // it" becomes 16 here and stays stored.
    if (depth_ <= 0) depth_ = 16;
    if (FAILED(directDraw_->SetDisplayMode(static_cast<DWORD>(width_), static_cast<DWORD>(height_),
                                           static_cast<DWORD>(depth_), 0, 0))) {
        char text[96];
        std::snprintf(text, sizeof(text), "Could not switch screen to %dx%d %d bits", width_, height_, depth_);
        Box(text);
        return false;
    }
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = kDDSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    if (FAILED(directDraw_->CreateSurface(&desc, &primary_, nullptr))) {
        primary_ = nullptr;
        return false;
    }
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    // The back buffer was created together with the primary as one complex surface, so it is
    // looked up rather than created.
    if (FAILED(primary_->GetAttachedSurface(&caps, &backBuffer_))) {
        backBuffer_ = nullptr;
        return false;
    }
    primary_->SetClipper(nullptr);
    backBuffer_->SetClipper(nullptr);
    ClearSurface(primary_);
    ClearSurface(backBuffer_);
    return true;
}

void QorWindowD3D::ReleaseDevice() {
    // Makes the call harmless when repeated: SetFullScreen releases the device itself, and
    // CreateDevice then does so again.
    if (!device_) return;
    // The pictures must never keep a released device.
    SetPictureDevice(directDraw_, nullptr, nullptr, 0, 0);
    device_->EndScene();
    device_->Release();
    device_ = nullptr;
}

// Needs direct3D_ and a back buffer, and returns false without them, as after failed surface
// creation. On success the pictures share the device and a scene is open.
bool QorWindowD3D::CreateDevice() {
    ReleaseDevice();
    if (!direct3D_ || !backBuffer_) return false;
    // The chain stops at the first success: hardware transform and lighting, then plain hardware
    // rasterising, then the software RGB device.
    if (FAILED(direct3D_->CreateDevice(IID_IDirect3DTnLHalDevice, backBuffer_, &device_)) &&
        FAILED(direct3D_->CreateDevice(IID_IDirect3DHALDevice, backBuffer_, &device_)) &&
        FAILED(direct3D_->CreateDevice(IID_IDirect3DRGBDevice, backBuffer_, &device_))) {
        device_ = nullptr;
        return false;
    }
    D3DVIEWPORT7 vp = {0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0.0f, 1.0f};
    if (FAILED(device_->SetViewport(&vp))) {
        device_->Release();
        device_ = nullptr;
        return false;
    }
    // The pictures learn of the device only once the viewport is accepted, so the failure path
    // above can release it without withdrawing it from them.
    SetPictureDevice(directDraw_, device_, backBuffer_, width_, height_);
    // A new device begins a scene, so the first frame is drawn inside one.
    device_->BeginScene();
    return true;
}

void QorWindowD3D::ReleaseDirectX() {
    // Releases dependants before what they were made from: the device before Direct3D and its
    // render target, the surfaces before DirectDraw.
    ReleaseDevice();
    if (direct3D_) {
        direct3D_->Release();
        direct3D_ = nullptr;
    }
    ReleaseSurfaces();
    if (directDraw_) {
        directDraw_->Release();
        directDraw_ = nullptr;
    }
}

void QorWindowD3D::ReleaseSurfaces() {
    // Full screen the back buffer goes with the primary; in a window it is
    // a surface of its own.
    if (backBuffer_ && backBufferOwned_) backBuffer_->Release();
    backBuffer_ = nullptr;
    backBufferOwned_ = false;
    if (primary_) {
        primary_->Release();
        primary_ = nullptr;
    }
}

void QorWindowD3D::RequestQuit() { quit_ = true; }

// Switches between window and full screen with the same window handle and client size, rebuilding
// surfaces and device. Asking for the current state does nothing.
void QorWindowD3D::SetFullScreen(bool fullScreen) {
    if (fullScreen_ == fullScreen) return;
    fullScreen_ = fullScreen;
    // The device renders into the back buffer that is about to be released, so it goes first.
    ReleaseDevice();
    if (!fullScreen) {
        if (IsWindow(window_) && directDraw_) {
            // Restored before the screen is measured, so the window is centred on the desktop's
            // resolution and not on the full-screen one.
            directDraw_->RestoreDisplayMode();
            RECT rect = {0, 0, width_, height_};
            AdjustWindowRect(&rect, kWindowedStyle, FALSE);
            const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
            const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
            SetWindowLongA(window_, GWL_STYLE, static_cast<LONG_PTR>(kWindowedStyle));
            MoveWindow(window_, (screenW - rw) / 2, (screenH - rh) / 2, rw, rh, TRUE);
            UpdateWindow(window_);
            CreateWindowedSurfaces();
            CreateDevice();
        }
    } else if (IsWindow(window_)) {
        SetWindowLongA(window_, GWL_STYLE, static_cast<LONG_PTR>(kFullScreenStyle));
        MoveWindow(window_, 0, 0, width_, height_, TRUE);
        UpdateWindow(window_);
        CreateFullScreenSurfaces();
        CreateDevice();
    }
}

bool QorWindowD3D::HasFocus() { return GetForegroundWindow() == window_; }

void QorWindowD3D::SetTitle(const char* text) {
    if (window_) SetWindowTextA(window_, text);
}

// Lays a black rectangle over the finished frame, more opaque the lower the fade: 0.25 gives an
// alpha of 0.75, packed as 0xBF000000.
void QorWindowD3D::DrawFade() {
    if (!device_) return;
    // The rectangle is given in window coordinates, so any scrolling, turning or zoom the program
    // set must be undone first.
    ResetView();
    float d = 1.0f - fade_;
    if (d < 0) d = 0;
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    // The fade darkens whatever factors the last draw left.
    device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const DWORD colour = PackChannels(d, 0, 0, 0);
    const float w = width_, h = height_;
    // Two triangles covering the window; y runs from 0 down to -h because the view puts the origin
    // at the top left with y upward.
    const float xy[12] = {0, 0, w, 0, w, -h, w, -h, 0, -h, 0, 0};
    D3DLVERTEX v[6];
    for (int i = 0; i < 6; ++i) v[i] = {xy[2 * i], xy[2 * i + 1], 0, 0, colour, 0, 0, 0};
    device_->SetTexture(0, nullptr);
    // The texture was just unbound on the device, so the shared record is cleared to match;
    // otherwise it would still name a texture that is no longer bound.
    CurrentTexture = nullptr;
    // Flip has already ended the frame's scene, so the fade needs a short scene of its own.
    device_->BeginScene();
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, v, 6, D3DDP_WAIT);
    device_->EndScene();
}

void QorWindowD3D::Flip(bool waitInBackground, bool resetView) {
    // Without a device only the scene, the fade and the present are left
    // out: messages, pacing and the background wait go on, so that a
    // program whose set-up failed can still be closed.
    if (device_) {
        if (softwareCursor_) {
            ResetView();
            DrawSoftwareCursor();
        }
        // Closes the scene opened by CreateDevice or by the previous Flip; drawing by the program
        // happens between the two.
        device_->EndScene();
    }
    // Taken before the present, so the spacing test compares the time the program spent on its
    // frame without the wait for the display.
    const uint32_t frameTime = GetMilliseconds();
    if (device_) {
        // A lost primary, for instance after a mode change, is restored before use. In a window
        // the back buffer is a separate surface and is checked separately. Restoring gives back
        // the memory, not the picture.
        if (primary_ && primary_->IsLost() == DDERR_SURFACELOST) {
            primary_->Restore();
            if (!fullScreen_ && backBuffer_ && backBuffer_->IsLost() == DDERR_SURFACELOST) backBuffer_->Restore();
        }
        if (fade_ < 1.0f) DrawFade();
    }
    if (device_ && primary_) {
        if (!fullScreen_) {
            POINT corner = {0, 0};
            // The primary covers the whole screen, so the client corner is converted to screen
            // coordinates: a corner at (100, 80) and 640 x 480 give a target of (100, 80) to (740,
            // 560).
            ClientToScreen(window_, &corner);
            // Starts the copy at the beginning of the vertical blank to reduce tearing.
            directDraw_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
            RECT source = {0, 0, width_, height_};
            RECT dest = {corner.x, corner.y, corner.x + width_, corner.y + height_};
            primary_->Blt(&dest, backBuffer_, &source, DDBLT_WAIT, nullptr);
        } else {
            primary_->Flip(nullptr, DDFLIP_WAIT);
        }
    } else {
        DwmFlush();  // no present, but the same pace
    }
    if (resetView) ResetView();
    ProcessMessage();
    // Tested again because handling the message may have run program code that changed the device,
    // as SetFullScreen does.
    if (device_) device_->BeginScene();
    QorFlipSpacing(&lastFlipEnd, frameTime, frameSpacing_);
    // Skipped once a quit is requested, since the wait blocks for a message before it looks at the
    // flag.
    if (waitInBackground && GetForegroundWindow() != window_ && IsWindow(window_) && !quit_)
        QorWaitInBackground(window_, &quit_);
}

void QorWindowD3D::ProcessMessage() { QorProcessOneMessage(); }
bool QorWindowD3D::IsQuitRequested() { return quit_; }
HWND QorWindowD3D::GetWindowHandle() { return window_; }
void QorWindowD3D::SetMaxFrameRate(int fps) { frameSpacing_ = QorSpacingFromFrameRate(fps); }
bool QorWindowD3D::ApplyTextureRectangle() { return true; }
bool QorWindowD3D::IsHardwareAccelerated() { return true; }
void QorWindowD3D::SetTextureRectangle(bool) {}
// Negative values become 0, full black, which keeps the alpha in DrawFade at 1 or less. Values
// above 1 are stored, and Flip then draws no fade.
void QorWindowD3D::SetFade(float fade) { fade_ = fade < 0 ? 0 : fade; }
short QorWindowD3D::GetWindowWidth() { return width_; }
short QorWindowD3D::GetWindowHeight() { return height_; }
void QorWindowD3D::RestoreWindow() { ShowWindow(window_, SW_SHOWNORMAL); }
void QorWindowD3D::MinimizeWindow() { ShowWindow(window_, SW_MINIMIZE); }
void QorWindowD3D::SetSoftwareCursor(bool on) { softwareCursor_ = on; }
void QorWindowD3D::SetMessageHook(QorMessageHook hook) { hook_ = hook; }
void QorWindowD3D::SetEventCallback(QorEventCallback callback) { callback_ = callback; }

// Finds the window object through the handle's user data, lets the hook and callback see the
// message first, then handles closing and the wheel. A false from either returns 0 at once, so a
// program can refuse a close before quit_ is set.
LRESULT QorWindowD3D::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QorWindowD3D* self = reinterpret_cast<QorWindowD3D*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (self && !QorPassToHookAndCallback(self->hook_, self->callback_, hwnd, message, wParam, lParam)) return 0;
    switch (message) {
        case WM_CLOSE:
        case WM_DESTROY:
            // WM_CLOSE does not reach the default procedure, which would destroy the window. The
            // window stays until its owner sees IsQuitRequested and deletes the object.
            if (self) self->quit_ = true;
            PostQuitMessage(0);
            return 0;
        // Records the delta when no callback is set; with one, QorPassToHookAndCallback has
        // already stored the same value.
        case WM_MOUSEWHEEL: SetWheelDelta(static_cast<short>(HIWORD(wParam))); return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
