// The game window on DirectDraw 7 and Direct3D 7: an off-screen back buffer
// copied into the window after the vertical blank, or, full screen, a
// flipping primary with one attached back buffer; a Direct3D device renders
// into the back buffer and is handed to the Direct3D pictures.
#pragma once

#include <cstdint>

#include "engine/window/QorWindow.h"
#include "platform/ddraw/d3d.h"

class QorWindowD3D : public QorWindow {
public:
    explicit QorWindowD3D(bool depthBuffer);
    ~QorWindowD3D() override;

    void ResetView() override;
    void SetView(float x, float y, float angle, float zoom, bool clear) override;
    void SetClearColor(float r, float g, float b, float a) override;
    bool OpenWindow(short width, short height, short depth, bool windowed, const char* title) override;
    void RequestQuit() override;
    void SetFullScreen(bool fullScreen) override;
    bool HasFocus() override;
    void SetTitle(const char* text) override;
    void Flip(bool waitInBackground, bool resetView) override;
    void ProcessMessage() override;
    bool IsQuitRequested() override;
    HWND GetWindowHandle() override;
    void SetMaxFrameRate(int fps) override;
    bool ApplyTextureRectangle() override;
    bool IsHardwareAccelerated() override;
    void SetTextureRectangle(bool on) override;
    void SetFade(float fade) override;
    short GetWindowWidth() override;
    short GetWindowHeight() override;
    void RestoreWindow() override;
    void MinimizeWindow() override;
    void SetSoftwareCursor(bool on) override;
    void SetMessageHook(QorMessageHook hook) override;
    void SetEventCallback(QorEventCallback callback) override;

    // ---- inside the back end (public for the window procedure and tests)
    bool ChangeDisplayMode(short width, short height, short depth);
    IDirect3DDevice7* Device() const { return device_; }
    IDirectDrawSurface7* BackBuffer() const { return backBuffer_; }
    IDirectDrawSurface7* Primary() const { return primary_; }
    uint32_t ClearColor() const { return clearColor_; }
    float Fade() const { return fade_; }
    bool IsFullScreen() const { return fullScreen_; }
    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The end of the last Flip of this back end (0 at program start).
    static uint32_t lastFlipEnd;

private:
    bool SetUpDirectX();
    bool CreateWindowedSurfaces();
    bool CreateFullScreenSurfaces();
    bool CreateDirectDraw();
    void ClearSurface(IDirectDrawSurface7* surface);
    bool CreateDevice();
    void ReleaseDevice();
    void ReleaseDirectX();
    void ReleaseSurfaces();
    void DrawFade();

    DEVMODEA savedMode_{};
    bool softwareCursor_ = false;
    HWND window_ = nullptr;
    IDirectDraw7* directDraw_ = nullptr;
    IDirectDrawSurface7* primary_ = nullptr;
    IDirectDrawSurface7* backBuffer_ = nullptr;
    bool backBufferOwned_ = false;  // a windowed back buffer (else the primary's)
    IDirect3D7* direct3D_ = nullptr;
    IDirect3DDevice7* device_ = nullptr;
    uint32_t clearColor_ = 0;
    QorMessageHook hook_ = nullptr;
    QorEventCallback callback_ = nullptr;
    int32_t frameSpacing_ = 0;
    float fade_ = 1.0f;
    bool fullScreen_ = false;
    int16_t width_ = 0, height_ = 0, depth_ = 0;
    bool quit_ = false;
};

// The class name the window registers.
extern const char* const kQorWindowClassName;

// A colour channel 0..1 as a byte, truncated toward zero. Values whose
// product is not a number or outside the int range give 0 or the range's
// end, as C++ leaves that conversion undefined; the bits of the result are
// then packed unclamped, as the colour words of this back end are.
int32_t ChannelToInt(float value);
// A float truncated toward zero to int32; not a number gives 0, values
// beyond the range its ends.
int32_t TruncateToInt32(float value);
// The colour word (alpha in bits 24-31, then red, green, blue) of four
// channels 0..1, each ChannelToInt, shifted and ORed without masking.
uint32_t PackChannels(float a, float r, float g, float b);
