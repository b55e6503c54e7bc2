// The virtual host's input: keys, buttons, pointer, wheel and joysticks as
// a test scripts them (input_control.h), with the messages they post.

#include <set>

#include "platform/core/host_services.h"
#include "platform/core/keys.h"
#include "platform/host/input_host.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

// The reading outlives unplugging and is replaced when the stick is next plugged in.
struct Stick {
    bool plugged = false;
    host::JoystickReading reading;
};

struct InputState {
    // Holds left or right codes for Shift, Control and Alt, never the shared ones, because
    // PressKey and ReleaseKey pass through Physical first.
    std::set<UINT> held;  // physical keys and buttons
    int pointerX = 0, pointerY = 0;
    bool cursorVisible = true;
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    Stick sticks[16];
    // Counts attempts, including reads of sticks that are not attached.
    uint64_t stickReads = 0;
};

// Built on first use, so it does not depend on the order in which statics are initialised.
InputState& ScriptedInput() {
    static InputState* s = new InputState;
    return *s;
}

// The physical key a virtual key presses: the shared keys are the left one.
UINT Physical(UINT vk) {
    switch (vk) {
        case VK_SHIFT: return VK_LSHIFT;
        case VK_CONTROL: return VK_LCONTROL;
        case VK_MENU: return VK_LMENU;
        default: return vk;
    }
}


// Exact lookup: the shared codes such as VK_SHIFT are not found here, so ask IsVirtualKeyDown for
// those.
bool Held(UINT vk) { return ScriptedInput().held.count(vk) != 0; }

HWND Target() {
    HWND hwnd = GetForegroundWindow();
    if (hwnd) return hwnd;
    // Windows are listed oldest first, so walking backwards finds the newest visible one.
    std::vector<virt::WindowState> windows = virt::Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (it->visible) return it->hwnd;
    return nullptr;
}

// Reads the held set as it is now, so callers must update it before posting. Left button with
// Shift gives 1 | 4 = 5.
WPARAM MouseKeys() {
    WPARAM k = 0;
    if (Held(VK_LBUTTON)) k |= MK_LBUTTON;
    if (Held(VK_RBUTTON)) k |= MK_RBUTTON;
    if (Held(VK_MBUTTON)) k |= MK_MBUTTON;
    if (host::IsVirtualKeyDown(VK_SHIFT)) k |= MK_SHIFT;
    if (host::IsVirtualKeyDown(VK_CONTROL)) k |= MK_CONTROL;
    return k;
}

// Each coordinate is cut to 16 bits, so negatives survive as signed words: (-1, 2) packs to
// 0x0002FFFF.
LPARAM Packed(int x, int y) { return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))); }

// The pointer is kept in screen coordinates but these messages carry client ones: pointer (130,
// 70) over a client origin of (100, 50) posts (30, 20). Without a target window nothing is posted.
void PostMouse(UINT message, WPARAM extra = 0) {
    HWND hwnd = Target();
    if (!hwnd) return;
    POINT p{ScriptedInput().pointerX, ScriptedInput().pointerY};
    ScreenToClient(hwnd, &p);
    platform::QueueHostMessage(hwnd, message, MouseKeys() | extra, Packed(p.x, p.y));
}

void PostKey(UINT vk, bool down, bool repeat) {
    HWND hwnd = Target();
    if (!hwnd) return;
    UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    // The key itself is checked too, so Alt's own press and release count as system keys.
    bool alt = host::IsVirtualKeyDown(VK_MENU) || FoldSides(vk) == VK_MENU;
    // Repeat count 1 in the low word, scan code in bits 16 to 23. Scan code 0x1E gives 0x001E0001
    // on a first press and 0xC01E0001 on release.
    DWORD lParam = 1u | ((scan & 0xFFu) << 16);
    // A prefix byte in the scan code marks an extended key.
    if (scan & 0xE000u) lParam |= 1u << 24;
    if (alt) lParam |= 1u << 29;
    // Bit 30 says the key was down before, which holds for repeats and for every release.
    if (repeat || !down) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    platform::QueueHostMessage(hwnd, message, FoldSides(vk), static_cast<LPARAM>(lParam));
}

// Zero means the key is not a mouse button, which is how PressKey and ReleaseKey choose between
// PostMouse and PostKey.
UINT ButtonMessage(UINT vk, bool down) {
    switch (vk) {
        case VK_LBUTTON: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case VK_RBUTTON: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case VK_MBUTTON: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default: return 0;
    }
}

// Clears the held keys directly, so no release messages are posted.
void ResetInput() {
    InputState& s = ScriptedInput();
    s.held.clear();
    s.pointerX = s.pointerY = 0;
    s.platformId = VER_PLATFORM_WIN32_NT;
    for (Stick& stick : s.sticks) stick = Stick{};
    s.stickReads = 0;
    platform::ResetInputState();
}

// Registers the hook during static initialisation; the comma expression only supplies a value for
// the constant.
const bool kRegistered = (virt::AddResetHook(&ResetInput), true);

}  // namespace

// ---------------------------------------------------------------- input_host.h

namespace host {

bool IsVirtualKeyDown(UINT vk) {
    switch (vk) {
        case VK_SHIFT: return Held(VK_LSHIFT) || Held(VK_RSHIFT);
        case VK_CONTROL: return Held(VK_LCONTROL) || Held(VK_RCONTROL);
        case VK_MENU: return Held(VK_LMENU) || Held(VK_RMENU);
        default: return Held(vk);
    }
}

DWORD OsPlatformId() { return ScriptedInput().platformId; }

void PointerPosition(int* x, int* y) {
    *x = ScriptedInput().pointerX;
    *y = ScriptedInput().pointerY;
}

// Moves the pointer without posting WM_MOUSEMOVE, unlike MovePointer.
void WarpPointer(int x, int y) {
    ScriptedInput().pointerX = x;
    ScriptedInput().pointerY = y;
}

void SetSystemCursorVisible(bool visible) { ScriptedInput().cursorVisible = visible; }

// The range check comes first so that the array is never indexed past its 16 sticks.
bool JoystickAttached(UINT id) { return id < 16 && ScriptedInput().sticks[id].plugged; }

// On failure the caller's reading is left untouched.
bool ReadJoystick(UINT id, JoystickReading* reading) {
    ++ScriptedInput().stickReads;
    if (!JoystickAttached(id)) return false;
    *reading = ScriptedInput().sticks[id].reading;
    return true;
}

}  // namespace host

// ---------------------------------------------------------------- input_control.h

namespace virt {

void PressKey(UINT virtualKey) {
    UINT vk = Physical(virtualKey);
    // Must be asked before the insert below, which would make every press look like a repeat.
    bool repeat = Held(vk);
    ScriptedInput().held.insert(vk);
    UINT button = ButtonMessage(vk, true);
    if (button) {
        // A button already down posts nothing, while a held key posts another key-down with the
        // repeat bit.
        if (!repeat) PostMouse(button);
    } else {
        PostKey(vk, true, repeat);
    }
}

void ReleaseKey(UINT virtualKey) {
    UINT vk = Physical(virtualKey);
    if (!Held(vk)) return;
    UINT button = ButtonMessage(vk, false);
    if (button) {
        // The button leaves the set before posting, so the flags in its up message no longer
        // include it.
        ScriptedInput().held.erase(vk);
        PostMouse(button);
    } else {
        // A key is posted while still in the set and removed afterwards.
        PostKey(vk, false, false);
        ScriptedInput().held.erase(vk);
    }
}

void ReleaseAllKeys() {
    // Works on a copy because ReleaseKey erases from the set. Keys go up in code order, so a
    // letter held with Alt is released first, as WM_SYSKEYUP.
    std::set<UINT> held = ScriptedInput().held;
    for (UINT vk : held) ReleaseKey(vk);
}

bool IsKeyHeld(UINT virtualKey) { return host::IsVirtualKeyDown(virtualKey); }

void MovePointer(int x, int y) {
    ScriptedInput().pointerX = x;
    ScriptedInput().pointerY = y;
    PostMouse(WM_MOUSEMOVE);
}

void PointerAt(int* x, int* y) { host::PointerPosition(x, y); }

void TurnWheel(int delta) {
    HWND hwnd = Target();
    if (!hwnd) return;
    // The signed delta fills the high word, so -120 becomes 0xFF88, with the key flags below it.
    WPARAM wParam = (MouseKeys() & 0xFFFF) | (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
    // Wheel messages carry screen coordinates, so there is no ScreenToClient step here.
    platform::QueueHostMessage(hwnd, WM_MOUSEWHEEL, wParam, Packed(ScriptedInput().pointerX, ScriptedInput().pointerY));
}

bool SystemCursorVisible() { return ScriptedInput().cursorVisible; }

void SetOsPlatformId(DWORD platformId) { ScriptedInput().platformId = platformId; }

void PlugJoystick(UINT id, bool plugged) {
    if (id >= 16) return;
    Stick& stick = ScriptedInput().sticks[id];
    // Only a change from unplugged to plugged restores the defaults, so set position, hat and
    // buttons after plugging in.
    if (plugged && !stick.plugged) {
        stick.reading = host::JoystickReading{};
        stick.reading.axisCount = 2;
        stick.reading.buttonCount = 4;
    }
    stick.plugged = plugged;
}

void SetJoystickPosition(UINT id, uint32_t x, uint32_t y) {
    if (id >= 16) return;
    // Clamps, then centres on zero: 0 gives -32768, 32768 gives 0, and 70000 is first cut to 65535
    // and gives 32767.
    auto axis = [](uint32_t v) { return static_cast<int32_t>(v > 65535 ? 65535 : v) - 32768; };
    ScriptedInput().sticks[id].reading.axes[0] = axis(x);
    ScriptedInput().sticks[id].reading.axes[1] = axis(y);
}

void SetJoystickHat(UINT id, uint8_t hat) {
    if (id >= 16) return;
    // The stick keeps its hat, even with hat bits of 0, until it is plugged in afresh or reset.
    ScriptedInput().sticks[id].reading.hasHat = true;
    ScriptedInput().sticks[id].reading.hat = hat;
}

void SetJoystickButtons(UINT id, uint32_t buttons) {
    if (id < 16) ScriptedInput().sticks[id].reading.buttons = buttons;
}

uint64_t JoystickReads() { return ScriptedInput().stickReads; }

}  // namespace virt
