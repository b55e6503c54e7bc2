// The desktop host on SDL2: native windows, the event pump, the monotonic
// clock with a 60 Hz retrace, presenting finished frames and the desktop's
// document opener.

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/desktop/desktop.h"
#include "platform/host/desktop/keys.h"
#include "platform/host/desktop/present.h"

// Keeps one record for each native window in a shared list and works between SDL and the platform
// layer through it. Input flows inward: PumpEvents drains SDL's queue, Translate finds the record
// by SDL window id, and the platform layer receives messages or notices addressed to the record's
// hwnd. Frames flow outward: PresentFrame uploads pixels to a streaming texture, or hands them to
// the window's surface where no renderer is used. Creating a window brings video up through
// EnsureVideo first; until SDL's events are up, PumpEvents does nothing and WaitForEvents merely
// sleeps.
extern char** environ;

namespace {

// Integer nanoseconds: at 60 Hz a period is 16,666,666 ns and the blank, one twentieth of it,
// 833,333 ns.
constexpr uint64_t kFramePeriod = 1000000000ull / host::kRefreshRate;
constexpr uint64_t kBlankLength = kFramePeriod / 20;

// The list is allocated once and never freed, so it stays usable while static objects are
// destroyed at exit. Records sit behind unique_ptr, so the raw pointers handed out stay valid when
// the vector grows.
std::vector<std::unique_ptr<host::NativeWindow>>& Windows() {
    static auto* windows = new std::vector<std::unique_ptr<host::NativeWindow>>;
    return *windows;
}

void SleepNanoseconds(uint64_t ns) {
    timespec ts{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
    // nanosleep writes the time left back into ts, so a sleep broken by a signal goes on with the
    // remainder instead of starting over.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

// Derives the flags from the record alone, so a recreated window comes back with the same border,
// visibility and fullscreen state.
Uint32 WindowFlags(const host::NativeWindow* w) {
    Uint32 flags = 0;
    if (w->popup) flags |= SDL_WINDOW_BORDERLESS;
    if (!w->visible) flags |= SDL_WINDOW_HIDDEN;
    if (w->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return flags;
}

// The texture goes first because destroying a renderer also frees its textures, which would leave
// w->texture dangling. The zeroed sizes and null pointers make the next PresentFrame build both
// anew.
void ReleaseRenderer(host::NativeWindow* w) {
    if (w->texture) SDL_DestroyTexture(w->texture);
    if (w->renderer) SDL_DestroyRenderer(w->renderer);
    w->texture = nullptr;
    w->renderer = nullptr;
    w->textureWidth = w->textureHeight = w->textureBits = 0;
}

// lParam of the mouse messages: client coordinates in the two low words.
LPARAM MousePosition(host::NativeWindow* w, int x, int y) {
    if (w && w->fullscreen && w->sdl) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w->sdl, &ww, &wh);
        if (ww > 0 && wh > 0 && w->width > 0 && w->height > 0) {
            // Undoes a uniform, centred scaling. For a 640x480 record in a 1920x1080 window the
            // scale is min(3, 2.25) = 2.25, ox is (1920 - 1440) / 2 = 240 and oy is 0, so x = 960
            // becomes (960 - 240) / 2.25 = 320. Positions in the side bars are not clamped: they
            // come out negative or beyond the width.
            float scale = std::min(static_cast<float>(ww) / w->width, static_cast<float>(wh) / w->height);
            float ox = (ww - w->width * scale) / 2, oy = (wh - w->height * scale) / 2;
            x = static_cast<int>((x - ox) / scale);
            y = static_cast<int>((y - oy) / scale);
        }
    }
    // A negative coordinate survives as the low 16 bits, so the receiver has to read each word as
    // signed.
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// Builds the MK_ flags from the button and modifier state SDL holds at the time of the call; the
// event being translated is not consulted.
WPARAM MouseKeys() {
    Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    WPARAM k = 0;
    if (b & SDL_BUTTON_LMASK) k |= MK_LBUTTON;
    if (b & SDL_BUTTON_RMASK) k |= MK_RBUTTON;
    if (b & SDL_BUTTON_MMASK) k |= MK_MBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) k |= MK_SHIFT;
    if (mod & KMOD_CTRL) k |= MK_CONTROL;
    return k;
}

// Turns one SDL event into a platform call. Events whose window id matches no record are dropped,
// which covers those still queued when their window was destroyed.
void Translate(const SDL_Event& e) {
    switch (e.type) {
        // SDL_QUIT belongs to no particular window, hence the null handle.
        case SDL_QUIT: platform::HostCloseRequested(nullptr); break;
        case SDL_WINDOWEVENT: {
            host::NativeWindow* w = host::WindowFromSdlId(e.window.windowID);
            if (!w) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: platform::HostCloseRequested(w->hwnd); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: platform::HostFocusChanged(w->hwnd, true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: platform::HostFocusChanged(w->hwnd, false); break;
                case SDL_WINDOWEVENT_EXPOSED: InvalidateRect(w->hwnd, nullptr, FALSE); break;
                default: break;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            host::NativeWindow* w = host::WindowFromSdlId(e.key.windowID);
            if (!w) break;
            UINT vk = host::VirtualKeyFromScancode(e.key.keysym.scancode);
            // Keys without a virtual key code produce no message at all.
            if (!vk) break;
            bool down = e.type == SDL_KEYDOWN;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == 0x12;
            UINT scan = host::ScanCodeFromScancode(e.key.keysym.scancode);
            // The scan code starts at bit 16, bit 30 says the key was down before and bit 31 that
            // it is being released. With scan code 0x1E a first press gives 0x001E0001 and the
            // release 0xC01E0001.
            LPARAM lParam = static_cast<LPARAM>((e.key.repeat ? 0 : 1) | (scan << 16) |
                                                (down ? (e.key.repeat ? (1u << 30) : 0u) : (3u << 30)));
            UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
            platform::QueueHostMessage(w->hwnd, msg, vk, lParam);
            break;
        }
        case SDL_MOUSEMOTION: {
            host::NativeWindow* w = host::WindowFromSdlId(e.motion.windowID);
            if (!w) break;
            platform::QueueHostMessage(w->hwnd, WM_MOUSEMOVE, MouseKeys(), MousePosition(w, e.motion.x, e.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            host::NativeWindow* w = host::WindowFromSdlId(e.button.windowID);
            if (!w) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            UINT msg = 0;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
                case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
                case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
                default: break;
            }
            // msg is still 0 for buttons other than left, right and middle, and those are ignored.
            if (msg) platform::QueueHostMessage(w->hwnd, msg, MouseKeys(), MousePosition(w, e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            host::NativeWindow* w = host::WindowFromSdlId(e.wheel.windowID);
            if (!w) break;
            int delta = e.wheel.y * WHEEL_DELTA;
            // A flipped wheel reports its direction reversed; negating it gives the same sign as a
            // normal wheel.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            int mx = 0, my = 0;
            // Wheel messages carry screen coordinates, unlike the other mouse messages, so the
            // global position is used and MousePosition is not.
            SDL_GetGlobalMouseState(&mx, &my);
            // The delta is the signed high word: one notch down is -120, stored as 0xFF88 above
            // the key flags.
            WPARAM wParam = (MouseKeys() & 0xFFFF) | (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
            platform::QueueHostMessage(w->hwnd, WM_MOUSEWHEEL, wParam,
                                       static_cast<LPARAM>(MAKELONG(static_cast<WORD>(mx), static_cast<WORD>(my))));
            break;
        }
        default: break;
    }
}

}  // namespace

namespace host {

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // X11 first: it offers the global pointer position and warping that the
    // game's mouse control needs.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    }
    InstallLostDisplayHandlers();
    SDL_Rect bounds;
    // Display 0 gives the starting desktop size. If its bounds can't be read the platform layer
    // isn't told, yet video still counts as ready.
    if (SDL_GetDisplayBounds(0, &bounds) == 0) platform::SetStartingDesktop(bounds.w, bounds.h);
    return true;
}

namespace {

// Gives the SDL window the record's icon; SDL copies the pixels.
void ApplyIcon(NativeWindow* window) {
    if (!window->sdl || window->icon.empty()) return;
    // The surface borrows the record's pixels instead of copying them, so freeing it leaves
    // window->icon intact for a later recreation.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(window->icon.data(), window->iconWidth,
                                                              window->iconHeight, 32, window->iconWidth * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window->sdl, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

NativeWindow* WindowFromSdlId(Uint32 id) {
    for (auto& w : Windows())
        if (w->sdl && SDL_GetWindowID(w->sdl) == id) return w.get();
    return nullptr;
}

// Replaces the SDL window while the record keeps its address, so pointers to it stay good.
// Position, title and icon are carried over. If creation fails the old window is already gone and
// window->sdl is null, a state the other calls test for.
bool RecreateSdlWindow(NativeWindow* window, Uint32 extraFlags) {
    if (!window || !EnsureVideo()) return false;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    std::string title = "";
    if (window->sdl) {
        SDL_GetWindowPosition(window->sdl, &x, &y);
        // Copied into a string here because SDL's title pointer dies with the old window.
        title = SDL_GetWindowTitle(window->sdl);
        ReleaseRenderer(window);
        SDL_DestroyWindow(window->sdl);
    }
    window->sdl = SDL_CreateWindow(title.c_str(), x, y, std::max(window->width, 1), std::max(window->height, 1),
                                   WindowFlags(window) | extraFlags);
    if (!window->sdl) return false;
    ApplyIcon(window);
    return true;
}

// The monotonic clock doesn't jump when the system time is set, which the retrace arithmetic
// relies on.
uint64_t Nanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

void SleepMilliseconds(uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    SleepNanoseconds(static_cast<uint64_t>(ms) * 1000000u);
}

void WaitForVerticalBlank() {
    uint64_t now = Nanoseconds();
    // Retraces fall on multiples of the period counted from the clock's zero, not from the call.
    // At 40,000,000 ns two periods have passed, so the next edge is 49,999,998 and the sleep
    // 9,999,998 ns. A call exactly on an edge waits a whole period.
    uint64_t next = (now / kFramePeriod + 1) * kFramePeriod;
    SleepNanoseconds(next - now);
}

// The blank is the first twentieth of each period, so it begins at the edge WaitForVerticalBlank
// sleeps to.
bool InVerticalBlank() { return (Nanoseconds() % kFramePeriod) < kBlankLength; }

// The record joins the list only once SDL has made the window, so a failure leaves nothing behind.
// The list owns the record; the returned pointer is valid until DestroyNativeWindow.
NativeWindow* CreateNativeWindow(HWND hwnd, const WindowParams& params) {
    if (!EnsureVideo()) return nullptr;
    auto w = std::make_unique<NativeWindow>();
    w->hwnd = hwnd;
    w->width = std::max(params.width, 1);
    w->height = std::max(params.height, 1);
    w->popup = params.popup;
    w->visible = params.visible;
    w->sdl = SDL_CreateWindow(params.title ? params.title : "", params.x, params.y, w->width, w->height,
                              WindowFlags(w.get()));
    if (!w->sdl) return nullptr;
    NativeWindow* raw = w.get();
    Windows().push_back(std::move(w));
    return raw;
}

void DestroyNativeWindow(NativeWindow* window) {
    if (!window) return;
    // Renderer and GL context are released before the window they were made for. Erasing the list
    // entry comes last, as it deletes the record itself and leaves the caller's pointer invalid.
    ReleaseRenderer(window);
    if (window->gl) SDL_GL_DeleteContext(window->gl);
    if (window->sdl) SDL_DestroyWindow(window->sdl);
    auto& ws = Windows();
    ws.erase(std::remove_if(ws.begin(), ws.end(), [&](const std::unique_ptr<NativeWindow>& w) { return w.get() == window; }),
             ws.end());
}

// The renderer that presents the window's frames, where the process
// presents through renderers (present.h: not where GL is software, where
// the window's surface takes the frames and no renderer is made). An
// accelerated one may need another kind of window, which SDL then makes in
// place of the first (under X a new window): it is made before the window is
// first shown, so that a shown window keeps its identity for the desktop and
// its tools.
namespace {
// True doesn't promise a renderer: when the process presents through surfaces w->renderer stays
// null, and PresentFrame has to check it.
bool EnsureRenderer(NativeWindow* w) {
    if (w->renderer) return true;
    if (ProcessPresenting(w->sdl) == Presenting::Surface) return true;
    w->renderer = SDL_CreateRenderer(w->sdl, -1, 0);
    if (!w->renderer) w->renderer = SDL_CreateRenderer(w->sdl, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer) return false;
    // SDL reads this hint when a texture is created, so it has to be set before PresentFrame makes
    // one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    return true;
}
}  // namespace

void ShowNativeWindow(NativeWindow* window, bool show, bool minimize) {
    if (!window || !window->sdl) return;
    // Windows with a GL context get no renderer. A failure is ignored here because PresentFrame
    // tries again.
    if (show && !window->gl) EnsureRenderer(window);
    window->visible = show;
    if (!show) {
        SDL_HideWindow(window->sdl);
    } else if (minimize) {
        SDL_ShowWindow(window->sdl);
        SDL_MinimizeWindow(window->sdl);
    } else {
        SDL_ShowWindow(window->sdl);
        SDL_RestoreWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
    }
}

void SetNativeWindowTitle(NativeWindow* window, const char* title) {
    if (window && window->sdl) SDL_SetWindowTitle(window->sdl, title ? title : "");
}

void SetNativeWindowIcon(NativeWindow* window, const uint32_t* argb, int width, int height) {
    if (!window || !argb || width <= 0 || height <= 0) return;
    window->iconWidth = width;
    window->iconHeight = height;
    // Keeps a copy, so the caller's pixels need not outlive the call and RecreateSdlWindow can
    // apply the icon again. The size_t cast keeps the product from overflowing int.
    window->icon.assign(argb, argb + size_t(width) * height);
    ApplyIcon(window);
}

void SetNativeWindowGeometry(NativeWindow* window, int x, int y, int width, int height, bool popup) {
    if (!window || !window->sdl) return;
    window->width = std::max(width, 1);
    window->height = std::max(height, 1);
    window->popup = popup;
    SDL_SetWindowBordered(window->sdl, popup ? SDL_FALSE : SDL_TRUE);
    // In fullscreen only the record takes the new size, which MousePosition uses from then on; the
    // SDL window isn't resized or moved.
    if (!window->fullscreen) {
        SDL_SetWindowSize(window->sdl, window->width, window->height);
        SDL_SetWindowPosition(window->sdl, x, y);
    }
}

void SetNativeFullscreen(NativeWindow* window, bool fullscreen) {
    if (!window || !window->sdl || window->fullscreen == fullscreen) return;
    window->fullscreen = fullscreen;
    // Desktop fullscreen keeps the display's mode, so frames are scaled to the screen rather than
    // the screen switched to the frame.
    SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Both out pointers are written unconditionally and must not be null; without a window the origin
// is 0, 0.
void GetNativeClientOrigin(NativeWindow* window, int* x, int* y) {
    *x = *y = 0;
    if (window && window->sdl) SDL_GetWindowPosition(window->sdl, x, y);
}

void PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_PumpEvents();
    SDL_Event events[64];
    int n;
    // Takes up to 64 events at a time until the queue is empty or SDL reports an error with a
    // negative count.
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < n; ++i) Translate(events[i]);
}

void WaitForEvents(uint32_t timeoutMs) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        SleepMilliseconds(timeoutMs);
        return;
    }
    // With a null event SDL leaves what arrived in the queue, so PumpEvents still has to be called
    // to deliver it.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}

void PresentFrame(NativeWindow* w, const void* pixels, int width, int height, int pitch, int bitsPerPixel) {
    if (!w || !w->sdl || !pixels || width <= 0 || height <= 0 || w->gl) return;
    if (!EnsureRenderer(w)) return;
    if (!w->renderer) {
        PresentToSurface(w->sdl, pixels, width, height, pitch, bitsPerPixel);
        return;
    }
    // The texture is reused while size and depth stay the same; a change in any of them replaces
    // it.
    if (!w->texture || w->textureWidth != width || w->textureHeight != height || w->textureBits != bitsPerPixel) {
        if (w->texture) SDL_DestroyTexture(w->texture);
        // Any depth other than 16 is read as four bytes per pixel, which pitch has to match.
        Uint32 format = bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        w->texture = SDL_CreateTexture(w->renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!w->texture) return;
        w->textureWidth = width;
        w->textureHeight = height;
        w->textureBits = bitsPerPixel;
        // Makes SDL scale the frame to the window with its aspect ratio kept; the black clear
        // below paints the bars left over.
        SDL_RenderSetLogicalSize(w->renderer, width, height);
    }
    SDL_UpdateTexture(w->texture, nullptr, pixels, pitch);
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    SDL_RenderCopy(w->renderer, w->texture, nullptr, nullptr);
    SDL_RenderPresent(w->renderer);
}

void OpenDocument(const char* hostPath) {
    if (!hostPath) return;
    // The opener is started with an argument vector, never through a shell;
    // when it is missing nothing happens.
    char program[] = "xdg-open";
    // argv needs writable strings, hence a copy of the path.
    std::string path = hostPath;
    char* argv[] = {program, path.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
    // The detached thread only collects the child's exit status, so no zombie remains and the
    // caller doesn't wait for the opener.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
}

bool ExecutablePath(char* out, size_t size) {
    if (!out || size == 0) return false;
    // readlink adds no terminator, so one byte is held back for it. A size of 1 leaves no room for
    // a path and ends in false.
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n <= 0) return false;
    out[n] = '\0';
    return true;
}

// This host never forces a failure, whatever string is passed.
bool ForcedFailure(const char*) { return false; }

}  // namespace host
