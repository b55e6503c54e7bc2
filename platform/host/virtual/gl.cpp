// OpenGL on the virtual host: each window that asks for OpenGL gets an
// off-screen SDL window of its client size (SDL's offscreen video driver,
// EGL, no display needed) and its contexts. Every swap hands the back buffer
// to the virtual display, so tests read what was presented and scripts count
// frames; the swap interval is recorded and paced by the virtual retrace.

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/host/gl_host.h"
#include "platform/host/shared/gl_sdl.h"
#include "platform/host/host.h"
#include "platform/host/virtual/gl_control.h"
#include "platform/host/virtual/virtual.h"

#ifndef GL_BGRA
// Gives each window that asks for OpenGL a hidden off-screen SDL window and passes its swapped
// frames to the virtual display. StartVideo decides once whether OpenGL works here;
// GLPrepareWindow then makes the drawable, which GLCreateContext needs. One shared state maps
// window handles to drawables, counts their contexts and remembers the current context, which
// GLSwapWindow requires. A drawable goes away with its last context, or once its window is gone
// and no context holds it.
#define GL_BGRA 0x80E1
#endif

// Remembers the window it was made for, because GLMakeCurrent refuses any other window and
// GLDeleteContext must find the drawable whose count it lowers.
struct host::GLContext {
    HWND window = nullptr;
    SDL_GLContext sdl = nullptr;
};

namespace {

struct Drawable {
    SDL_Window* sdl = nullptr;
    int width = 0, height = 0;
    // Contexts alive on this drawable. While it is above 0 the SDL window must stay, as those
    // contexts were made on it.
    int contexts = 0;
};

struct GLState {
    // 0 means OpenGL cannot be had and 1 that it can; either answer is kept for the rest of the
    // process.
    int available = -1;  // -1 not yet known
    std::map<HWND, Drawable> drawables;
    host::GLContext* current = nullptr;
    std::vector<int> intervals;
    // Kept between swaps so that frames of the same size reuse the memory.
    std::vector<uint8_t> readBack, frame;
};

GLState& VirtualGL() {
    static GLState* state = new GLState;
    return *state;
}

// Does nothing for an unknown window. The iterator is used for both the destroy and the erase, so
// the SDL window must go first.
void ForgetDrawable(HWND hwnd) {
    auto it = VirtualGL().drawables.find(hwnd);
    if (it == VirtualGL().drawables.end()) return;
    if (it->second.sdl) SDL_DestroyWindow(it->second.sdl);
    VirtualGL().drawables.erase(it);
}

// Drawables whose window is gone and that hold no context.
void ForgetDeadDrawables() {
    // Handles are collected first, because erasing from the map inside the range loop would
    // invalidate its iterator.
    std::vector<HWND> dead;
    for (auto& d : VirtualGL().drawables)
        if (d.second.contexts == 0 && !platform::NativeWindowOf(d.first)) dead.push_back(d.first);
    for (HWND h : dead) ForgetDrawable(h);
}

// Drawables with live contexts survive a reset, so a program that still holds a context can go on
// using it.
void OnReset() {
    VirtualGL().intervals.clear();
    ForgetDeadDrawables();
}

bool StartVideo() {
    GLState& g = VirtualGL();
    // The early return also ensures that the reset hook is registered only once.
    if (g.available >= 0) return g.available == 1;
    virt::AddResetHook(&OnReset);
    // llvmpipe threads: test programs run side by side.
    setenv("LP_NUM_THREADS", "2", 0);
    // The offscreen driver is asked for only if video is not yet running; a driver that is already
    // up is kept.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            g.available = 0;
            return false;
        }
    }
    g.available = SDL_GL_LoadLibrary(nullptr) == 0 ? 1 : 0;
    if (g.available == 1) {
        // Make sure a context can be had at all.
        SDL_GL_ResetAttributes();
        // Loading the library does not prove that a context can be made, so a 4 x 4 hidden window
        // tries it.
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 4, 4, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = probe ? SDL_GL_CreateContext(probe) : nullptr;
        if (!context) g.available = 0;
        if (context) {
            // The context is released before it is deleted, and the window goes last because the
            // context was made on it.
            SDL_GL_MakeCurrent(probe, nullptr);
            SDL_GL_DeleteContext(context);
        }
        if (probe) SDL_DestroyWindow(probe);
    }
    return g.available == 1;
}

}  // namespace

namespace host {

bool GLAvailable() { return StartVideo(); }

bool GLPrepareWindow(HWND hwnd, const GLVisual& visual) {
    if (!StartVideo()) return false;
    int width = 0, height = 0;
    if (!platform::ClientSizeOf(hwnd, &width, &height)) return false;
    ForgetDeadDrawables();
    auto it = VirtualGL().drawables.find(hwnd);
    // A drawable without contexts is rebuilt, so the new visual and the present client size take
    // effect. One with contexts is kept as it is by the next line.
    if (it != VirtualGL().drawables.end() && it->second.contexts == 0) ForgetDrawable(hwnd);
    if (VirtualGL().drawables.count(hwnd)) return true;  // Win32 keeps the first format too
    // SDL reads the attributes when it creates the window, so they must be set before that call.
    SetGLAttributes(visual);
    Drawable d;
    // A client area may be 0 wide or high; the SDL window gets at least 1 x 1.
    d.width = std::max(width, 1);
    d.height = std::max(height, 1);
    d.sdl = SDL_CreateWindow("", 0, 0, d.width, d.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!d.sdl) return false;
    VirtualGL().drawables[hwnd] = d;
    return true;
}

bool GLDescribeWindow(HWND hwnd, int* red, int* green, int* blue, int* alpha, int* depth) {
    auto it = VirtualGL().drawables.find(hwnd);
    if (it == VirtualGL().drawables.end()) return false;
    // SDL reports attributes of the current context, so for another window the outputs keep the
    // caller's values.
    if (SDL_GL_GetCurrentWindow() == it->second.sdl) {
        ReadGLAttributes(red, green, blue, alpha, depth);
    }
    return true;
}

GLContext* GLCreateContext(HWND hwnd) {
    auto it = VirtualGL().drawables.find(hwnd);
    if (it == VirtualGL().drawables.end()) return nullptr;
    SDL_GLContext sdl = SDL_GL_CreateContext(it->second.sdl);
    if (!sdl) return nullptr;
    ++it->second.contexts;
    auto* context = new GLContext;
    context->window = hwnd;
    context->sdl = sdl;
    // SDL makes a new context current as it creates it, so the record of the current context must
    // follow.
    VirtualGL().current = context;
    // The virtual retrace paces the swaps; the driver never waits.
    SDL_GL_SetSwapInterval(0);
    return context;
}

// A null context releases whatever is current, and hwnd is then ignored. On failure the recorded
// context stays the same.
bool GLMakeCurrent(HWND hwnd, GLContext* context) {
    GLState& g = VirtualGL();
    if (!context) {
        if (g.current) {
            auto it = g.drawables.find(g.current->window);
            SDL_GL_MakeCurrent(it != g.drawables.end() ? it->second.sdl : nullptr, nullptr);
        }
        g.current = nullptr;
        return true;
    }
    auto it = g.drawables.find(hwnd);
    if (it == g.drawables.end() || context->window != hwnd) return false;
    if (SDL_GL_MakeCurrent(it->second.sdl, context->sdl) != 0) return false;
    g.current = context;
    return true;
}

void GLDeleteContext(GLContext* context) {
    if (!context) return;
    GLState& g = VirtualGL();
    // Releases the context while its drawable still exists, since GLMakeCurrent looks up the SDL
    // window there.
    if (g.current == context) GLMakeCurrent(context->window, nullptr);
    SDL_GL_DeleteContext(context->sdl);
    auto it = g.drawables.find(context->window);
    // The last context takes the SDL window with it, so the window needs GLPrepareWindow again
    // before its next context.
    if (it != g.drawables.end() && --it->second.contexts <= 0) ForgetDrawable(context->window);
    delete context;
}

void GLSwapWindow(HWND hwnd) {
    GLState& g = VirtualGL();
    // Pixels are read from the current context, so a swap of any other window is ignored.
    if (!g.current || g.current->window != hwnd) return;
    auto it = g.drawables.find(hwnd);
    if (it == g.drawables.end()) return;
    const int w = it->second.width, h = it->second.height;
    // The back buffer, bottom row first, becomes a top-down XRGB frame.
    const size_t pitch = static_cast<size_t>(w) * 4;
    g.readBack.resize(pitch * static_cast<size_t>(h));
    g.frame.resize(g.readBack.size());
    // The program's read buffer and pack alignment are saved here and put back after the read, so
    // the swap leaves its GL state unchanged.
    GLint readBuffer = GL_BACK, packAlignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Must come before the swap, after which the back buffer's contents are undefined.
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, g.readBack.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    // Flips the rows: with h = 3, frame row 0 comes from read row 2 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(g.readBack.data() + static_cast<size_t>(h - 1 - y) * pitch, pitch,
                    g.frame.data() + static_cast<size_t>(y) * pitch);
    SDL_GL_SwapWindow(it->second.sdl);
    host::PresentFrame(platform::NativeWindowOf(hwnd), g.frame.data(), w, h, static_cast<int>(pitch), 32);
}

// Only records the value; SDL's own interval stays at the 0 set in GLCreateContext.
void GLSetSwapInterval(int interval) { VirtualGL().intervals.push_back(interval); }

bool GLSwapWaitsForRetrace() { return false; }

}  // namespace host

namespace virt {

bool GLAvailable() { return StartVideo(); }
const std::vector<int>& SwapIntervals() { return VirtualGL().intervals; }

}  // namespace virt
