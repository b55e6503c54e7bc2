// The engine's input functions over the Win32 keyboard, mouse and
// multimedia joystick calls.

#include "engine/input/Input.h"

#include <cstring>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "platform/input/joystick.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace {

HWND inputWindow = nullptr;
// Fetched once in InitInput, so IsKeyDown keeps translating with that layout even if the thread's
// layout changes later.
HKL keyboardLayout = nullptr;
uint8_t keyboardState[256];
// Indexed by stick id. True only after joySetCapture succeeded; StickPosition and
// IsJoystickButtonDown refuse to read a stick whose flag is false.
bool joystickCaptured[2] = {false, false};
int16_t wheelDelta = 0;
// Owned here: made by CreateSoftwareCursor, deleted by FreeSoftwareCursor, null in between.
QorGraphic* softwareCursor = nullptr;

// Lies above the one-byte range of Windows virtual keys, so no real key matches the record of None
// in KeyCodeFromVirtualKey.
constexpr uint16_t kNoKey = 9999;

constexpr QorKeyRecord Key(int code, int virtualKey) {
    return QorKeyRecord{static_cast<uint8_t>(code), 0, static_cast<uint16_t>(virtualKey)};
}

// Guards the two-element flag array: the ids are signed, and -1 must not become an index.
bool ValidStick(signed char id) { return id == 0 || id == 1; }

// Reads x (or y) of a captured stick; false when it cannot be read.
bool StickPosition(signed char id, bool vertical, UINT* position) {
    if (!ValidStick(id) || !joystickCaptured[static_cast<int>(id)]) return false;
    JOYINFO info;
    if (joyGetPos(static_cast<UINT>(id), &info) != JOYERR_NOERROR) return false;
    *position = vertical ? info.wYpos : info.wXpos;
    return true;
}

// The cursor picture's rows: 'W' white, 'B' black, anything else clear.
constexpr const char* kCursorRows[16] = {
    "WW",         "WBW",        "WBBW",       "WBBBW",     "WBBBBW",  "WBBBBBW", "WBBBBBBW", "WBBBBBBBW",
    "WBBBBBBBBW", "WBBBBBBBW",  "WBBBBBWW",   "WBBBBBW",   "WBBWBW",  "WBW.W",   "WW",       "",
};

// A row string stops at its last drawn pixel and the zero-initialised rest stays clear. Row 1,
// "WBW", sets pixels 16 to 18 to white, black, white and leaves 19 to 31 at 0. No row may exceed
// 16 characters, or it would spill into the next one.
constexpr QorCursorImage MakeCursorImage() {
    QorCursorImage image{16, 16, {}};
    for (int y = 0; y < 16; ++y) {
        const char* row = kCursorRows[y];
        for (int x = 0; row[x] != '\0'; ++x)
            image.pixels[y * 16 + x] = row[x] == 'W' ? 0xFFFFFFFFu : row[x] == 'B' ? 0xFF000000u : 0u;
    }
    return image;
}

}  // namespace

// Engine key code -> virtual key, in key-code order (the look-ups stop at
// None, the last entry).
using namespace QorKeys;
// IsKeyDown indexes this table by code without looking at keyCode, so an entry out of place would
// poll the wrong key. Letters and digits have their ASCII codes as virtual keys.
QorKeyRecord QorKeyTable[kQorKeyCount] = {
    Key(Left, VK_LEFT),          Key(Up, VK_UP),            Key(Down, VK_DOWN),
    Key(Right, VK_RIGHT),        Key(Space, VK_SPACE),      Key(LeftShift, VK_LSHIFT),
    Key(RightShift, VK_RSHIFT),  Key(Return, VK_RETURN),    Key(RightControl, VK_RCONTROL),
    Key(LeftControl, VK_LCONTROL), Key(F1, VK_F1),          Key(F2, VK_F2),
    Key(F3, VK_F3),              Key(F4, VK_F4),            Key(F5, VK_F5),
    Key(F6, VK_F6),              Key(F7, VK_F7),            Key(F8, VK_F8),
    Key(F9, VK_F9),              Key(F10, VK_F10),          Key(F11, VK_F11),
    Key(F12, VK_F12),            Key(Back, VK_BACK),        Key(Tab, VK_TAB),
    Key(Escape, VK_ESCAPE),      Key(A, 'A'),  Key(B, 'B'),  Key(C, 'C'),  Key(D, 'D'),  Key(E, 'E'),
    Key(F, 'F'),  Key(G, 'G'),  Key(H, 'H'),  Key(I, 'I'),  Key(J, 'J'),  Key(K, 'K'),  Key(L, 'L'),
    Key(M, 'M'),  Key(N, 'N'),  Key(O, 'O'),  Key(P, 'P'),  Key(Q, 'Q'),  Key(R, 'R'),  Key(S, 'S'),
    Key(T, 'T'),  Key(U, 'U'),  Key(V, 'V'),  Key(W, 'W'),  Key(X, 'X'),  Key(Y, 'Y'),  Key(Z, 'Z'),
    Key(Digit0, '0'), Key(Digit1, '1'), Key(Digit2, '2'), Key(Digit3, '3'), Key(Digit4, '4'),
    Key(Digit5, '5'), Key(Digit6, '6'), Key(Digit7, '7'), Key(Digit8, '8'), Key(Digit9, '9'),
    Key(Numpad0, VK_NUMPAD0),    Key(Numpad1, VK_NUMPAD1),  Key(Numpad2, VK_NUMPAD2),
    Key(Numpad3, VK_NUMPAD3),    Key(Numpad4, VK_NUMPAD4),  Key(Numpad5, VK_NUMPAD5),
    Key(Numpad6, VK_NUMPAD6),    Key(Numpad7, VK_NUMPAD7),  Key(Numpad8, VK_NUMPAD8),
    Key(Numpad9, VK_NUMPAD9),    Key(Multiply, VK_MULTIPLY), Key(Add, VK_ADD),
    Key(Subtract, VK_SUBTRACT),  Key(Decimal, VK_DECIMAL),  Key(Divide, VK_DIVIDE),
    Key(Clear, VK_CLEAR),        Key(Menu, VK_MENU),        Key(LeftWindows, VK_LWIN),
    Key(RightWindows, VK_RWIN),  Key(NumLock, VK_NUMLOCK),  Key(ScrollLock, VK_SCROLL),
    Key(Oem1, VK_OEM_1),         Key(OemPlus, VK_OEM_PLUS), Key(OemComma, VK_OEM_COMMA),
    Key(OemMinus, VK_OEM_MINUS), Key(OemPeriod, VK_OEM_PERIOD), Key(Oem2, VK_OEM_2),
    Key(Oem3, VK_OEM_3),         Key(Oem4, VK_OEM_4),       Key(Oem5, VK_OEM_5),
    Key(Oem6, VK_OEM_6),         Key(Oem7, VK_OEM_7),       Key(None, kNoKey),
};

const QorCursorImage SoftwareCursorImage = MakeCursorImage();

void InitInput(HWND window) {
    inputWindow = window;
    std::memset(keyboardState, 0, sizeof keyboardState);
    // Clears the calling thread's key table only. GetAsyncKeyState, which IsKeyDown uses, does not
    // read that table.
    SetKeyboardState(keyboardState);
    keyboardLayout = GetKeyboardLayout(0);
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        // The Windows 95 family has no one-sided Shift and Control keys in
        // its messages: they carry VK_SHIFT and VK_CONTROL.
        for (int i = 0; i < 20; ++i) {
            // Twenty records reach past both Shifts (5 and 6) and both Controls (8 and 9). After
            // the rewrite two records share each key and the first wins in KeyCodeFromVirtualKey:
            // VK_SHIFT gives LeftShift, VK_CONTROL gives RightControl.
            uint8_t code = QorKeyTable[i].keyCode;
            if (code == QorKeyCode::LeftShift || code == QorKeyCode::RightShift) QorKeyTable[i].virtualKey = VK_SHIFT;
            if (code == QorKeyCode::RightControl || code == QorKeyCode::LeftControl)
                QorKeyTable[i].virtualKey = VK_CONTROL;
        }
    }
}

bool IsKeyDown(QorKeyCode code) {
    if (code > QorKeyCode::None) return false;
    UINT virtualKey = QorKeyTable[code].virtualKey;
    // Going to the scan code and back drops the side of the key, since MAPVK_VSC_TO_VK does not
    // tell left from right. VK_LSHIFT and VK_RSHIFT both come back as VK_SHIFT, so either Shift
    // key satisfies either code.
    UINT scanCode = MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, keyboardLayout);
    UINT sharedKey = MapVirtualKeyExA(scanCode, MAPVK_VSC_TO_VK, keyboardLayout);
    return (GetAsyncKeyState(static_cast<int>(sharedKey)) & 0x8000) != 0;
}

void WaitKeyRelease(QorKeyCode code) {
    MSG pending;
    while (IsKeyDown(code)) {
        // The filter spans WM_CLOSE (0x10) to WM_QUIT (0x12), so WM_QUERYENDSESSION (0x11) ends
        // the wait too.
        if (PeekMessageA(&pending, nullptr, WM_CLOSE, WM_QUIT, PM_NOREMOVE)) return;
    }
}

QorKeyCode KeyCodeFromVirtualKey(int virtualKey) {
    for (int i = 0; i < kQorKeyCount; ++i) {
        if (QorKeyTable[i].virtualKey == virtualKey) return static_cast<QorKeyCode>(QorKeyTable[i].keyCode);
        if (QorKeyTable[i].keyCode == QorKeyCode::None) break;
    }
    return QorKeyCode::None;
}

// Each call polls the pointer afresh, so an x and a y taken one after the other may belong to
// different moments.
short GetMouseX() {
    POINT p{0, 0};
    GetCursorPos(&p);
    ScreenToClient(inputWindow, &p);
    return static_cast<short>(p.x);
}

short GetMouseY() {
    POINT p{0, 0};
    GetCursorPos(&p);
    ScreenToClient(inputWindow, &p);
    return static_cast<short>(p.y);
}

void SetMousePosition(int x, int y) {
    POINT p{x, y};
    ClientToScreen(inputWindow, &p);
    SetCursorPos(p.x, p.y);
}

bool IsMouseButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

void SetWheelDelta(short delta) { wheelDelta = delta; }

short GetWheelDelta() { return wheelDelta; }

void ShowMouseCursor() {
    // ShowCursor returns the new count: from -2 it takes two calls to reach 0, and from 0 the
    // single call raises it to 1.
    while (ShowCursor(TRUE) < 0) {
    }
}

void HideMouseCursor() {
    while (ShowCursor(FALSE) >= 0) {
    }
}

bool CaptureJoystick(signed char id) {
    if (!ValidStick(id)) return false;
    // joySetCapture fails on a stick that is already captured, so an earlier capture is given up
    // first.
    ReleaseJoystick(id);
    joystickCaptured[static_cast<int>(id)] =
        joySetCapture(inputWindow, static_cast<UINT>(id), 0, FALSE) == JOYERR_NOERROR;
    return joystickCaptured[static_cast<int>(id)];
}

void ReleaseJoystick(signed char id) {
    if (!ValidStick(id)) return;
    if (joystickCaptured[static_cast<int>(id)]) joyReleaseCapture(static_cast<UINT>(id));
    joystickCaptured[static_cast<int>(id)] = false;
}

bool IsJoystickLeft(signed char id) {
    UINT x;
    // x is set only when StickPosition returns true; the && keeps it from being read otherwise.
    return StickPosition(id, false, &x) && x <= 10;
}

bool IsJoystickRight(signed char id) {
    UINT x;
    // Positions run from 0 to 65535, so the right end counts from 34 below the maximum.
    return StickPosition(id, false, &x) && x >= 65501;
}

bool IsJoystickUp(signed char id) {
    UINT y;
    return StickPosition(id, true, &y) && y <= 10;
}

bool IsJoystickDown(signed char id) {
    UINT y;
    return StickPosition(id, true, &y) && y >= 65501;
}

bool IsJoystickButtonDown(signed char id, uint32_t mask) {
    if (!ValidStick(id) || !joystickCaptured[static_cast<int>(id)]) return false;
    JOYINFOEX info;
    std::memset(&info, 0, sizeof info);
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNBUTTONS;
    if (joyGetPosEx(static_cast<UINT>(id), &info) != JOYERR_NOERROR) return false;
    // One matching button is enough: mask 3 reports button 1 or button 2, and mask 0 is never
    // down.
    return (info.dwButtons & mask) != 0;
}

void CreateSoftwareCursor() {
    softwareCursor = CreatePicture();
    if (!softwareCursor) return;
    // MakeFromPixels takes a writable pointer, so it gets a copy and the constant picture stays
    // unchanged.
    uint32_t pixels[256];
    std::memcpy(pixels, SoftwareCursorImage.pixels, sizeof pixels);
    softwareCursor->MakeFromPixels(pixels, SoftwareCursorImage.width, SoftwareCursorImage.height, false);
}

void FreeSoftwareCursor() {
    if (softwareCursor) delete softwareCursor;
    softwareCursor = nullptr;
}

void DrawSoftwareCursor() {
    if (!softwareCursor) CreateSoftwareCursor();
    if (!softwareCursor) return;
    // The picture's top-left pixel, the arrow's tip, lands on the mouse position.
    softwareCursor->BlitAlpha(0, 0, 16, 16, GetMouseX(), GetMouseY(), false, false);
}

QorGraphic* GetSoftwareCursorPicture() { return softwareCursor; }
