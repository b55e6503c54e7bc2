// OpenGL on the desktop host: a window that asks for OpenGL gets its SDL
// window made again with SDL_WINDOW_OPENGL (on X11 the visual is chosen when
// the window is made), with the layer's attributes: double buffer, at least
// 5-6-5 colour, no alpha channel, a 16-bit depth buffer when asked, a
// compatibility context.
//
// Full screen: a GL window is SDL full screen, with a real mode of its size,
// exactly while it is a popup placed at (0,0) whose size is the display mode
// the layer set; the GL back end draws into a drawable of exactly its size,
// so it is never scaled.

#include <SDL.h>
#include <GL/gl.h>

#include <cstring>

#include "platform/host/desktop/desktop.h"
#include "platform/host/gl_host.h"
#include "platform/host/shared/gl_sdl.h"

struct host::GLContext {
    HWND window = nullptr;
    SDL_GLContext sdl = nullptr;
};

namespace {

int available = -1;
host::GLContext* current = nullptr;
int askedInterval = -1;    // the interval handed to SDL last
bool driverPaces = false;  // SDL accepted it and the driver really waits

bool RealDisplayDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void SetInterval(int interval) {
    if (interval == askedInterval) return;
    askedInterval = interval;
    driverPaces = SDL_GL_SetSwapInterval(interval) == 0 && interval >= 1 && RealDisplayDriver();
}

// The full-screen rule (see the head of this file), evaluated at each swap.
void ApplyFullscreenRule(host::NativeWindow* w, HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    bool want = (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_POPUP) != 0 && r.left == 0 &&
                r.top == 0 && width == GetSystemMetrics(SM_CXSCREEN) && height == GetSystemMetrics(SM_CYSCREEN);
    if (want == w->fullscreen) return;
    if (want) {
        SDL_DisplayMode asked{}, mode{};
        asked.w = width;
        asked.h = height;
        asked.refresh_rate = 75;
        int display = SDL_GetWindowDisplayIndex(w->sdl);
        if (!SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &asked, &mode)) {
            asked.refresh_rate = 0;
            if (!SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &asked, &mode)) return;
        }
        // A display without this size keeps the borderless window.
        if (mode.w != width || mode.h != height) return;
        SDL_SetWindowDisplayMode(w->sdl, &mode);
        if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN) != 0) return;
        w->fullscreen = true;
    } else {
        SDL_SetWindowFullscreen(w->sdl, 0);
        w->fullscreen = false;
        SDL_SetWindowSize(w->sdl, w->width, w->height);
        SDL_SetWindowPosition(w->sdl, r.left, r.top);
    }
}

}  // namespace

namespace host {

bool GLAvailable() {
    if (available < 0) available = EnsureVideo() && SDL_GL_LoadLibrary(nullptr) == 0 ? 1 : 0;
    return available == 1;
}

bool GLPrepareWindow(HWND hwnd, const GLVisual& visual) {
    NativeWindow* w = platform::NativeWindowOf(hwnd);
    if (!w || !GLAvailable()) return false;
    if (w->gl) return true;  // the format of a window is set once
    // The engine minimises a full-screen window itself on focus loss.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SetGLAttributes(visual);
    return RecreateSdlWindow(w, SDL_WINDOW_OPENGL);
}

bool GLDescribeWindow(HWND hwnd, int* red, int* green, int* blue, int* alpha, int* depth) {
    NativeWindow* w = platform::NativeWindowOf(hwnd);
    if (!w || !w->sdl) return false;
    if (w->gl && SDL_GL_GetCurrentContext() == w->gl) {
        ReadGLAttributes(red, green, blue, alpha, depth);
    }
    return true;
}

GLContext* GLCreateContext(HWND hwnd) {
    NativeWindow* w = platform::NativeWindowOf(hwnd);
    if (!w || !w->sdl || !(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_OPENGL)) return nullptr;
    SDL_GLContext sdl = SDL_GL_CreateContext(w->sdl);
    if (!sdl) return nullptr;
    auto* context = new GLContext;
    context->window = hwnd;
    context->sdl = sdl;
    // The window record owns one context, which it deletes with the window.
    if (!w->gl) w->gl = sdl;
    current = context;
    askedInterval = -1;
    SetInterval(1);
    return context;
}

bool GLMakeCurrent(HWND hwnd, GLContext* context) {
    if (!context) {
        NativeWindow* w = current ? platform::NativeWindowOf(current->window) : nullptr;
        SDL_GL_MakeCurrent(w ? w->sdl : nullptr, nullptr);
        current = nullptr;
        return true;
    }
    NativeWindow* w = platform::NativeWindowOf(hwnd);
    if (!w || !w->sdl || context->window != hwnd) return false;
    if (SDL_GL_MakeCurrent(w->sdl, context->sdl) != 0) return false;
    current = context;
    return true;
}

void GLDeleteContext(GLContext* context) {
    if (!context) return;
    if (current == context) GLMakeCurrent(context->window, nullptr);
    NativeWindow* w = platform::NativeWindowOf(context->window);
    if (w && w->gl == context->sdl) w->gl = nullptr;
    SDL_GL_DeleteContext(context->sdl);
    delete context;
}

void GLSwapWindow(HWND hwnd) {
    if (!current || current->window != hwnd) return;
    NativeWindow* w = platform::NativeWindowOf(hwnd);
    if (!w || !w->sdl) return;
    ApplyFullscreenRule(w, hwnd);
    SDL_GL_SwapWindow(w->sdl);
}

void GLSetSwapInterval(int interval) { SetInterval(interval); }

bool GLSwapWaitsForRetrace() { return driverPaces; }

}  // namespace host
