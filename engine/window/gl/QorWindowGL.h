// The game window on OpenGL 1.1 with WGL: a double-buffered context on the
// window, presented with SwapBuffers (swap interval 1 where
// "wglSwapIntervalEXT" is offered), its own display-mode changes, and a
// hidden probe window that tells whether the driver is hardware
// accelerated. All drawing goes through the OpenGL pictures.
#pragma once

#include <cstdint>

#include "engine/window/QorWindow.h"
#include "platform/wgl/wgl.h"

class QorWindowGL : public QorWindow {
public:
    // The probe window's constructor: no depth buffer.
    QorWindowGL();
    explicit QorWindowGL(bool depthBuffer);

    void ResetView() override;
    void SetView(float x, float y, float angle, float zoom, bool clear) override;
    void SetClearColor(float r, float g, float b, float a) override;
    ~QorWindowGL() override;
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

    // The driver classification of OpenWindow: false for the system's
    // software renderer (its vendor or renderer text, in lower case, holds
    // "microsoft corporation" or "gdi generic"), true for any other driver.
    static bool ClassifyDriver(const char* vendor, const char* renderer);

    // What the window holds (for tests).
    bool HasSwapControl() const { return swapControl; }
    bool HasTextureRectangle() const { return textureRectangle; }
    bool IsFullScreen() const { return fullScreen; }
    HGLRC Context() const { return context; }
    const DEVMODEA& SavedDisplayMode() const { return savedMode; }

    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The end of the last Flip of this back end (0 at program start).
    static uint32_t lastFlipEnd;

    // The title and class name of the probe window.
    static constexpr const char* kProbeTitle = "Qor OpenGL probe";

private:
    bool ChangeDisplayMode(short width, short height, short depth);
    void RestoreDisplayMode();
    bool CreateGLContext(short depth);
    int SetUpPixelFormat(HDC dc, PIXELFORMATDESCRIPTOR* descriptor, short depth);
    void DrawFade();
    void CentreAndShow(DWORD style);

    // Fields in the order of the window's record.
    float clearRed = 0.0f, clearGreen = 0.0f, clearBlue = 0.0f, clearAlpha = 0.0f;
    DEVMODEA savedMode;
    HGLRC context = nullptr;
    HDC deviceContext = nullptr;
    HWND window = nullptr;
    QorMessageHook messageHook = nullptr;
    QorEventCallback eventCallback = nullptr;
    bool probeMode = false;
    bool opened = false;
    bool swapControl = false;
    bool fullScreen = false;
    int16_t width = 0, height = 0, depth = 0;
    int32_t frameSpacing = 0;
    bool textureRectangle = false;
    bool accelerated = false;
    bool depthBuffer = false;
    float fade = 1.0f;
    bool quitFlag = false;
    bool softwareCursor = false;
};

