// The desktop host's input on SDL2: keys by scancode, the global pointer
// (scaled to a full-screen window's logical pixels), warping, the system
// cursor, and SDL's joysticks.

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/core/host_services.h"
#include "platform/core/keys.h"
#include "platform/host/desktop/desktop.h"
#include "platform/host/desktop/keys.h"
#include "platform/host/input_host.h"

namespace {

// The X server's own pointer query. SDL's global mouse state is a cache
// that only pointer events of its input extension refresh, and events
// synthesised by other programs (and some devices) never do; asking the
// server answers at once. Reached through the libX11 that SDL's X11 driver
// has loaded, on a connection of our own.
struct X11Pointer {
    bool tried = false;
    void* display = nullptr;
    unsigned long root = 0;
    int (*query)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned*) = nullptr;
};

bool QueryX11Pointer(int* x, int* y, unsigned* mask) {
    static X11Pointer x11;
    if (!x11.tried) {
        x11.tried = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) return false;
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!lib) lib = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib) return false;
        auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
        auto rootOf = reinterpret_cast<unsigned long (*)(void*)>(dlsym(lib, "XDefaultRootWindow"));
        x11.query = reinterpret_cast<decltype(x11.query)>(dlsym(lib, "XQueryPointer"));
        if (!open || !rootOf || !x11.query) return false;
        x11.display = open(nullptr);
        if (!x11.display) return false;
        x11.root = rootOf(x11.display);
    }
    if (!x11.display) return false;
    unsigned long root = 0, child = 0;
    int wx = 0, wy = 0;
    return x11.query(x11.display, x11.root, &root, &child, x, y, &wx, &wy, mask) != 0;
}

// The pointer on the desktop and its buttons as SDL_BUTTON masks.
Uint32 GlobalPointer(int* x, int* y) {
    int px = 0, py = 0;
    unsigned mask = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) && QueryX11Pointer(&px, &py, &mask)) {
        if (x) *x = px;
        if (y) *y = py;
        // Button1Mask, Button2Mask (middle) and Button3Mask (right).
        return ((mask & (1u << 8)) ? SDL_BUTTON_LMASK : 0) | ((mask & (1u << 9)) ? SDL_BUTTON_MMASK : 0) |
               ((mask & (1u << 10)) ? SDL_BUTTON_RMASK : 0);
    }
    return SDL_GetGlobalMouseState(x, y);
}

bool KeyHeld(const Uint8* state, int count, SDL_Scancode sc) { return sc < count && state[sc] != 0; }

// The full-screen window the pointer maps onto: the foreground window, else
// the one under the pointer; null when that one is not full screen.
host::NativeWindow* FullscreenWindow() {
    host::NativeWindow* w = platform::NativeWindowOf(GetForegroundWindow());
    if (!w) {
        SDL_Window* focus = SDL_GetMouseFocus();
        if (focus) w = host::WindowFromSdlId(SDL_GetWindowID(focus));
    }
    return w && w->fullscreen && w->sdl && w->width > 0 && w->height > 0 ? w : nullptr;
}

// How a full-screen window's logical client is laid onto the desktop: the
// picture scaled by the smaller ratio num / den and centred between
// letterbox bars, as the presenting renderer does it. Worked in integers so
// that a warp and the read after it agree to the pixel.
struct Placement {
    int windowX, windowY;
    int64_t num, den;          // scale
    int64_t offsetX, offsetY;  // bar widths times 2 den
};

bool PlacementOf(host::NativeWindow* w, Placement* p) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->sdl, &ww, &wh);
    if (ww <= 0 || wh <= 0) return false;
    SDL_GetWindowPosition(w->sdl, &p->windowX, &p->windowY);
    if (static_cast<int64_t>(ww) * w->height <= static_cast<int64_t>(wh) * w->width) {
        p->num = ww;
        p->den = w->width;
    } else {
        p->num = wh;
        p->den = w->height;
    }
    p->offsetX = ww * p->den - w->width * p->num;
    p->offsetY = wh * p->den - w->height * p->num;
    return true;
}

int64_t FloorDivide(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Desktop pixel -> logical pixel, and the logical pixel's centre back.
int ToLogical(int local, int64_t offset, const Placement& p) {
    return static_cast<int>(FloorDivide(2 * local * p.den - offset, 2 * p.num));
}
int ToDesktop(int logical, int64_t offset, const Placement& p) {
    return static_cast<int>(FloorDivide(offset + (2 * static_cast<int64_t>(logical) + 1) * p.num, 2 * p.den));
}

SDL_Joystick* openSticks[16];

// The open device of an id, opened or reopened as devices come and go.
SDL_Joystick* Stick(UINT id) {
    if (id >= 16) return nullptr;
    static bool hinted = false;
    if (!hinted) {
        // The multimedia joystick reads the device whichever window is in
        // front; SDL by default drops joystick input while none of its
        // windows has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        hinted = true;
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
    SDL_JoystickUpdate();
    SDL_Joystick*& stick = openSticks[id];
    int index = static_cast<int>(id);
    if (index >= SDL_NumJoysticks()) {
        if (stick) SDL_JoystickClose(stick);
        stick = nullptr;
        return nullptr;
    }
    if (stick && (!SDL_JoystickGetAttached(stick) ||
                  SDL_JoystickInstanceID(stick) != SDL_JoystickGetDeviceInstanceID(index))) {
        SDL_JoystickClose(stick);
        stick = nullptr;
    }
    if (!stick) stick = SDL_JoystickOpen(index);
    return stick;
}

}  // namespace

namespace host {

bool IsVirtualKeyDown(UINT vk) {
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
        Uint32 buttons = GlobalPointer(nullptr, nullptr);
        Uint32 mask = vk == VK_LBUTTON ? SDL_BUTTON_LMASK : vk == VK_RBUTTON ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
        return (buttons & mask) != 0;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return false;
    switch (vk) {
        case VK_LSHIFT: return KeyHeld(state, count, SDL_SCANCODE_LSHIFT);
        case VK_RSHIFT: return KeyHeld(state, count, SDL_SCANCODE_RSHIFT);
        case VK_LCONTROL: return KeyHeld(state, count, SDL_SCANCODE_LCTRL);
        case VK_RCONTROL: return KeyHeld(state, count, SDL_SCANCODE_RCTRL);
        case VK_LMENU: return KeyHeld(state, count, SDL_SCANCODE_LALT);
        case VK_RMENU: return KeyHeld(state, count, SDL_SCANCODE_RALT);
        default: break;
    }
    // Every other key reads the keys whose messages carry this virtual key,
    // so the polled state and the messages agree.
    for (int sc = 0; sc < count; ++sc)
        if (state[sc] && VirtualKeyFromScancode(static_cast<SDL_Scancode>(sc)) == vk) return true;
    return false;
}

DWORD OsPlatformId() { return VER_PLATFORM_WIN32_NT; }

void PointerPosition(int* x, int* y) {
    int gx = 0, gy = 0;
    GlobalPointer(&gx, &gy);
    *x = gx;
    *y = gy;
    NativeWindow* w = FullscreenWindow();
    Placement p;
    if (!w || !PlacementOf(w, &p)) return;
    *x = p.windowX + ToLogical(gx - p.windowX, p.offsetX, p);
    *y = p.windowY + ToLogical(gy - p.windowY, p.offsetY, p);
}

void WarpPointer(int x, int y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    int gx = x, gy = y;
    NativeWindow* w = FullscreenWindow();
    Placement p;
    if (w && PlacementOf(w, &p)) {
        gx = p.windowX + ToDesktop(x - p.windowX, p.offsetX, p);
        gy = p.windowY + ToDesktop(y - p.windowY, p.offsetY, p);
    }
    SDL_WarpMouseGlobal(gx, gy);
}

void SetSystemCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool JoystickAttached(UINT id) { return Stick(id) != nullptr; }

bool ReadJoystick(UINT id, JoystickReading* r) {
    SDL_Joystick* stick = Stick(id);
    if (!stick) return false;
    *r = JoystickReading{};
    r->axisCount = SDL_JoystickNumAxes(stick);
    if (r->axisCount > 6) r->axisCount = 6;
    for (int i = 0; i < r->axisCount; ++i) r->axes[i] = SDL_JoystickGetAxis(stick, i);
    if (SDL_JoystickNumHats(stick) > 0) {
        r->hasHat = true;
        r->hat = SDL_JoystickGetHat(stick, 0);
    }
    r->buttonCount = SDL_JoystickNumButtons(stick);
    for (int i = 0; i < r->buttonCount && i < 32; ++i)
        if (SDL_JoystickGetButton(stick, i)) r->buttons |= 1u << i;
    return true;
}

}  // namespace host
