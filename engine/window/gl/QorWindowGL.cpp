// The OpenGL game window: display modes, the window and its class, the WGL
// context, the view, Flip with the swap interval and the fade, full screen,
// the window procedure and the hardware-acceleration probe.

#include "engine/window/gl/QorWindowGL.h"

#include <cstring>

#include "engine/input/Input.h"
#include "engine/picture/gl/QorGraphicGL.h"
#include "engine/system/Paths.h"
#include "engine/system/SystemServices.h"
#include "engine/system/Timer.h"

#ifndef NULL_BRUSH
#define NULL_BRUSH 5
#endif

namespace {

// There is no sizing border or maximize box here, so the user cannot drag the window away from the
// width and height that the view is built on.
constexpr DWORD kWindowedStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;
constexpr int kIconResource = 160;
constexpr size_t kDriverTextSize = 2048;

// "wglSwapIntervalEXT", null until a window finds the extension.
PFNWGLSWAPINTERVALEXTPROC SwapInterval = nullptr;
// A driver text copied into a bounded buffer and lower-cased; an absent text
// counts as empty.
void LowerDriverText(const char* text, char* out) {
    // Writing the terminator first makes a null text come out as an empty string, in which
    // ClassifyDriver finds neither of its names.
    out[0] = '\0';
    if (!text) return;
    std::strncpy(out, text, kDriverTextSize - 1);
    // strncpy leaves the buffer unterminated when the source fills it, so a longer text is cut to
    // 2047 characters plus this zero.
    out[kDriverTextSize - 1] = '\0';
    for (char* p = out; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

// glGetString gives null when no context is current, so callers must be ready for a null text.
const char* GLText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

// Shared by all windows of this class, so the frame spacing carries on from one window to the
// next.
uint32_t QorWindowGL::lastFlipEnd = 0;

QorWindowGL::QorWindowGL() : QorWindowGL(false) {}

QorWindowGL::QorWindowGL(bool depthBufferWanted) {
    std::memset(&savedMode, 0, sizeof(savedMode));
    depthBuffer = depthBufferWanted;
    // The timer is started here because Flip reads GetMilliseconds, and OpenWindow already flips
    // once.
    InitTimer();
}

QorWindowGL::~QorWindowGL() {
    FreeSoftwareCursor();
    // The hooks are cleared before DestroyWindow, which sends its messages straight into
    // WindowProcedure while this object is still the window's user data; client code is therefore
    // not called during teardown.
    messageHook = nullptr;
    eventCallback = nullptr;
    ShowMouseCursor();
    // The context is made non-current before it is deleted, and the device context is released
    // while its window still exists.
    wglMakeCurrent(nullptr, nullptr);
    if (context) wglDeleteContext(context);
    context = nullptr;
    ReleaseDC(window, deviceContext);
    if (IsWindow(window)) {
        DestroyWindow(window);
        window = nullptr;
    }
    RestoreDisplayMode();
    quitFlag = true;
}

// ---------------------------------------------------------------- display modes

bool QorWindowGL::ChangeDisplayMode(short w, short h, short d) { return QorChangeDisplayMode(&savedMode, w, h, d); }

void QorWindowGL::RestoreDisplayMode() { ChangeDisplaySettingsA(&savedMode, CDS_FULLSCREEN); }

// ---------------------------------------------------------------- opening

bool QorWindowGL::ClassifyDriver(const char* vendor, const char* renderer) {
    char vendorText[kDriverTextSize], rendererText[kDriverTextSize];
    LowerDriverText(vendor, vendorText);
    LowerDriverText(renderer, rendererText);
    // Windows' built-in software renderer reports these names, and a match in either text is
    // enough for false. Both texts were lower-cased, so the searched names must stay lower case
    // too.
    return !(std::strstr(vendorText, "microsoft corporation") || std::strstr(rendererText, "gdi generic"));
}

bool QorWindowGL::OpenWindow(short w, short h, short d, bool windowed, const char* title) {
    // The probe ignores its arguments: 640 by 480 at depth 16 becomes a 256 by 256 window at depth
    // -1, and that depth skips the display mode change below.
    if (probeMode) {
        w = 256;
        h = 256;
        d = -1;
        windowed = true;
    }
    if (!title) title = "";
    width = w;
    height = h;
    depth = d;
    SetScreenSize(width, height, depth);

    DWORD style;
    if (!windowed) {
        fullScreen = true;
        ChangeDisplayMode(width, height, depth);
        style = kFullScreenStyle;
    } else {
        fullScreen = false;
        if (depth != -1) ChangeDisplayMode(-1, -1, depth);
        style = kWindowedStyle;
    }
    // The screen is measured after the mode change, so the centring below uses the new resolution.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.style = 0;
    wc.lpfnWndProc = &QorWindowGL::WindowProcedure;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A null brush paints no background, so the probe's class does not fill its window with black.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(probeMode ? NULL_BRUSH : BLACK_BRUSH));
    wc.lpszMenuName = nullptr;
    // The title doubles as the class name, so CreateWindowExA must be given the same string twice.
    wc.lpszClassName = title;
    RegisterClassA(&wc);

    RECT rect{0, 0, width, height};
    // Grows the rectangle by caption and borders so that the client area keeps the requested size.
    // If 640 becomes 646 on a 1024 wide screen, the left edge lands at (1024 - 646) / 2 = 189.
    AdjustWindowRect(&rect, style, FALSE);
    const int rectWidth = rect.right - rect.left, rectHeight = rect.bottom - rect.top;
    if (probeMode)
        window = CreateWindowExA(0, title, title, WS_POPUP, 30, 30, 256, 256, nullptr, nullptr, instance, nullptr);
    else
        window = CreateWindowExA(0, title, title, style, (screenWidth - rectWidth) / 2, (screenHeight - rectHeight) / 2,
                                 rectWidth, rectHeight, nullptr, nullptr, instance, nullptr);
    if (!window) return false;

    // Messages sent during CreateWindowExA arrive before this pointer is stored, which is why
    // WindowProcedure checks for a null self throughout.
    SetWindowLongA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The probe window was created without WS_VISIBLE and is not shown here, so it stays off the
    // screen.
    if (!probeMode) {
        SetTitle(title);
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    InitInput(window);

    // The extension query, wglGetProcAddress and the driver texts below need a current context, so
    // this must come first. The result is held until the end, and the remaining set-up runs either
    // way.
    const bool result = CreateGLContext(depth);

    if (const char* extensions = GLText(GL_EXTENSIONS)) {
        if (std::strstr(extensions, "GL_EXT_swap_control")) swapControl = true;
        if (std::strstr(extensions, "GL_EXT_texture_rectangle") || std::strstr(extensions, "GL_NV_texture_rectangle"))
            textureRectangle = true;
    }
    ApplyTextureRectangle();
    if (swapControl) SwapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(wglGetProcAddress("wglSwapIntervalEXT"));

    SetScreenSize(width, height, depth);
    InitInput(window);
    InitProgramFolder();

    // Presents one black frame before the game draws anything. Flip also handles a message and can
    // wait for the foreground, which the probe must avoid.
    if (!probeMode) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        Flip(true, true);
    }

    const bool driverAccelerated = ClassifyDriver(GLText(GL_VENDOR), GLText(GL_RENDERER));
    // From here on IsHardwareAccelerated answers from this window instead of opening a probe.
    opened = true;
    // SetUpPixelFormat has set the flag to true, and the driver's name can only lower it.
    if (!driverAccelerated) accelerated = false;

    glViewport(0, 0, width, height);
    ResetView();
    return result;
}

bool QorWindowGL::CreateGLContext(short d) {
    deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor;
    // The device context needs its pixel format before wglCreateContext, and Windows lets a
    // window's format be set only once.
    if (SetUpPixelFormat(deviceContext, &descriptor, d) == 0) {
        ShowMessage("Could not select fixel format", "OpenGl error : video drivers probably missing.");
        return false;
    }
    context = wglCreateContext(deviceContext);
    if (!context) {
        ShowMessage("Could not create openGL Context", "OpenGl error");
        return false;
    }
    if (!wglMakeCurrent(deviceContext, context)) {
        ShowMessage("Could not make  openGL Context", "OpenGl error");
        return false;
    }
    return true;
}

int QorWindowGL::SetUpPixelFormat(HDC dc, PIXELFORMATDESCRIPTOR* descriptor, short d) {
    std::memset(descriptor, 0, sizeof(*descriptor));
    descriptor->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor->nVersion = 1;
    descriptor->dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    descriptor->iPixelType = PFD_TYPE_RGBA;
    // Only the low byte is kept, so the probe's depth of -1 asks for 255 colour bits;
    // ChoosePixelFormat then looks for the closest match.
    descriptor->cColorBits = static_cast<BYTE>(d & 0xFF);
    descriptor->cDepthBits = depthBuffer ? 16 : 0;
    descriptor->iLayerType = PFD_MAIN_PLANE;

    int format = ChoosePixelFormat(dc, descriptor);
    if (format) {
        SetPixelFormat(dc, format, descriptor);
        accelerated = true;
        return format;
    }
    accelerated = true;
    // The second attempt gives up the depth buffer. SetView turns depth testing off, so flat
    // drawing works without one.
    descriptor->cDepthBits = 0;
    format = ChoosePixelFormat(dc, descriptor);
    if (format) {
        SetPixelFormat(dc, format, descriptor);
        return format;
    }
    ShowMessage("Could not initialize openGL", "Please install your video drivers");
    return 0;
}

bool QorWindowGL::IsHardwareAccelerated() {
    bool probed = false, answer = false;
    // Before a window is open there is no driver to ask, so a temporary one goes through the whole
    // of OpenWindow and its flag is copied before it is deleted.
    if (!opened) {
        QorWindowGL* probe = new QorWindowGL();
        probe->probeMode = true;
        probe->OpenWindow(640, 480, 16, true, kProbeTitle);
        answer = probe->accelerated;
        delete probe;
        probed = true;
    }
    // Cleared on both paths, so IsQuitRequested is false after this call.
    quitFlag = false;
    return probed ? answer : accelerated;
}

// ---------------------------------------------------------------- view and frames

void QorWindowGL::ResetView() { SetView(0.0f, 0.0f, 0.0f, 1.0f, false); }

void QorWindowGL::SetView(float x, float y, float angle, float zoom, bool clear) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left and y pointing up.
    glOrtho(0.0, width, 0.0, height, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    if (clear) {
        glClearColor(clearRed, clearGreen, clearBlue, clearAlpha);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glLoadIdentity();
    // OpenGL applies the last call to a vertex first: shift by x and y, move the window centre to
    // the origin, scale, rotate, move back. At width 640 and zoom 2, x = 330 becomes 10, then 20,
    // then 340. Both moves use the same halved integer, so an odd size cancels out exactly.
    glTranslatef(static_cast<float>(width / 2), static_cast<float>(height / 2), 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    // The zero flattens every vertex to one depth, so with depth testing off the drawing order
    // decides what is on top.
    glScalef(zoom, zoom, 0.0f);
    glTranslatef(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)), 0.0f);
    glTranslatef(x, y, 0.0f);
    glDisable(GL_DEPTH_TEST);
}

void QorWindowGL::SetClearColor(float r, float g, float b, float a) {
    // Only stored; the colour takes effect at the next SetView that clears.
    clearRed = r;
    clearGreen = g;
    clearBlue = b;
    clearAlpha = a;
}

void QorWindowGL::DrawFade() {
    // The quad's corners are window pixels, so any game view must be undone first or the black
    // would miss part of the picture.
    ResetView();
    // The black quad's opacity is the missing part of the fade: 0.25 gives 0.75, leaving a quarter
    // of the picture's brightness.
    float d = 1.0f - fade;
    if (d < 0.0f) d = 0.0f;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_EXT);
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, d);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glVertex3i(0, height, 0);
    glVertex3i(width, height, 0);
    glVertex3i(width, 0, 0);
    glVertex3i(0, 0, 0);
    glEnd();
    glDisable(GL_BLEND);
    // White is restored because the current colour would otherwise tint later textured drawing
    // black.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Texturing was switched off above, so the record of the bound texture no longer describes the
    // OpenGL state.
    BoundTexture = -1;
}

void QorWindowGL::Flip(bool waitInBackground, bool resetView) {
    // The cursor goes in after the game's drawing and before the fade, so it lies on top and
    // darkens with the picture.
    if (softwareCursor) {
        ResetView();
        DrawSoftwareCursor();
    }
    // Taken before the swap, so time spent waiting in SwapBuffers counts towards the frame
    // spacing.
    const uint32_t frameTime = GetMilliseconds();
    if (swapControl && SwapInterval) SwapInterval(1);
    if (fade < 1.0f) DrawFade();
    SwapBuffers(deviceContext);
    if (resetView) ResetView();
    // Each Flip handles messages through this one call, so a loop that does not flip must call
    // ProcessMessage itself.
    ProcessMessage();
    QorFlipSpacing(&lastFlipEnd, frameTime, frameSpacing);
    if (waitInBackground && GetForegroundWindow() != window) QorWaitInBackground(window, &quitFlag);
}

void QorWindowGL::SetMaxFrameRate(int fps) {
    frameSpacing = QorSpacingFromFrameRate(fps);
    // Without the function there is nothing to call, whatever the extension
    // text said.
    if (fps < 0 && swapControl && SwapInterval) SwapInterval(0);
}

void QorWindowGL::SetFade(float value) { fade = value; }

// ---------------------------------------------------------------- full screen

void QorWindowGL::CentreAndShow(DWORD style) {
    RECT rect{0, 0, width, height};
    AdjustWindowRect(&rect, style, FALSE);
    const int rectWidth = rect.right - rect.left, rectHeight = rect.bottom - rect.top;
    // SetFullScreen restores the desktop mode before calling this, so the window is centred on the
    // desktop's size.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (int i = 0; i < 2; ++i) {
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
        MoveWindow(window, (screenWidth - rectWidth) / 2, (screenHeight - rectHeight) / 2, rectWidth, rectHeight, TRUE);
        UpdateWindow(window);
    }
}

void QorWindowGL::SetFullScreen(bool wanted) {
    // Repeating the current state returns early and so avoids another mode switch.
    if ((fullScreen) == wanted) return;
    if (!IsWindow(window)) return;
    if (!wanted) {
        RestoreDisplayMode();
        CentreAndShow(kWindowedStyle);
        fullScreen = false;
    } else {
        // The mode changes before the window moves to the corner, so the window covers the new
        // screen. The context, width and height stay as they were, and the view needs no
        // rebuilding.
        ChangeDisplayMode(width, height, depth);
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(kFullScreenStyle));
        MoveWindow(window, 0, 0, width, height, TRUE);
        UpdateWindow(window);
        fullScreen = true;
    }
}

// ---------------------------------------------------------------- small operations

void QorWindowGL::RequestQuit() {
    // The flag serves loops that poll IsQuitRequested, while the posted message ends a standard
    // message loop.
    quitFlag = true;
    PostQuitMessage(0);
}

bool QorWindowGL::HasFocus() { return GetForegroundWindow() == window; }
void QorWindowGL::SetTitle(const char* text) { SetWindowTextA(window, text); }
void QorWindowGL::ProcessMessage() { QorProcessOneMessage(); }
bool QorWindowGL::IsQuitRequested() { return quitFlag; }
HWND QorWindowGL::GetWindowHandle() { return window; }

bool QorWindowGL::ApplyTextureRectangle() {
    // SetTextureRectangle only stores the choice; it reaches the pictures when this is called, as
    // OpenWindow does after reading the extensions.
    AllowTextureRectangle(textureRectangle);
    return textureRectangle;
}

void QorWindowGL::SetTextureRectangle(bool on) { textureRectangle = on ? 1 : 0; }
short QorWindowGL::GetWindowWidth() { return width; }
short QorWindowGL::GetWindowHeight() { return height; }
void QorWindowGL::RestoreWindow() { ShowWindow(window, SW_SHOWNORMAL); }
void QorWindowGL::MinimizeWindow() { ShowWindow(window, SW_MINIMIZE); }
void QorWindowGL::SetSoftwareCursor(bool on) { softwareCursor = on; }
void QorWindowGL::SetMessageHook(QorMessageHook hook) { messageHook = hook; }
void QorWindowGL::SetEventCallback(QorEventCallback callback) { eventCallback = callback; }

// ---------------------------------------------------------------- window procedure

LRESULT QorWindowGL::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<QorWindowGL*>(GetWindowLongA(hwnd, GWL_USERDATA));
    // A false answer means the message was consumed, and none of the handling below takes place.
    if (self && !QorPassToHookAndCallback(self->messageHook, self->eventCallback, hwnd, message, wParam, lParam))
        return 0;
    switch (message) {
        case WM_CLOSE:
        case WM_DESTROY:
            // Closing only raises the flag. WM_CLOSE does not reach DefWindowProcA, so the window
            // survives until the destructor destroys it.
            if (self) self->quitFlag = true;
            return 0;
        case WM_PAINT:
            if (self && !self->HasFocus()) {
                PAINTSTRUCT paint;
                // BeginPaint marks the damaged area as painted, so Windows stops asking for it,
                // and Flip presents a frame in between.
                BeginPaint(hwnd, &paint);
                self->Flip(true, true);
                EndPaint(hwnd, &paint);
            }
            return 0;
        case WM_ACTIVATEAPP:
            // Switching away from a full-screen game gives the desktop its own mode back and
            // minimizes the window; switching back sets the game's mode again.
            if (self && !self->probeMode && self->fullScreen && IsWindow(self->window)) {
                if (wParam) {
                    self->ChangeDisplayMode(self->width, self->height, self->depth);
                } else {
                    self->RestoreDisplayMode();
                    ShowWindow(self->window, SW_MINIMIZE);
                }
            }
            return 0;
        case WM_MOUSEWHEEL:
            // The cast restores the sign: a high word of 0xFF88 is 65416 unsigned but -120 as a
            // short, one notch backwards.
            SetWheelDelta(static_cast<short>(HIWORD(wParam)));
            return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
