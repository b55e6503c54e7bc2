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
HKL keyboardLayout = nullptr;
uint8_t keyboardState[256];
bool joystickCaptured[2] = {false, false};
int16_t wheelDelta = 0;
QorGraphic* softwareCursor = nullptr;

constexpr uint16_t kNoKey = 9999;

constexpr QorKeyRecord Key(int code, int virtualKey) {
    return QorKeyRecord{static_cast<uint8_t>(code), 0, static_cast<uint16_t>(virtualKey)};
}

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

QorKeyRecord QorKeyTable[kQorKeyCount] = {
    Key(0, 0x25),   Key(1, 0x26),   Key(2, 0x28),   Key(3, 0x27),   Key(4, 0x20),   Key(5, 0xA0),
    Key(6, 0xA1),   Key(7, 0x0D),   Key(8, 0xA3),   Key(9, 0xA2),   Key(10, 0x70),  Key(11, 0x71),
    Key(12, 0x72),  Key(13, 0x73),  Key(14, 0x74),  Key(15, 0x75),  Key(16, 0x76),  Key(17, 0x77),
    Key(18, 0x78),  Key(19, 0x79),  Key(20, 0x7A),  Key(21, 0x7B),  Key(22, 0x08),  Key(23, 0x09),
    Key(24, 0x1B),  Key(25, 0x41),  Key(26, 0x42),  Key(27, 0x43),  Key(28, 0x44),  Key(29, 0x45),
    Key(30, 0x46),  Key(31, 0x47),  Key(32, 0x48),  Key(33, 0x49),  Key(34, 0x4A),  Key(35, 0x4B),
    Key(36, 0x4C),  Key(37, 0x4D),  Key(38, 0x4E),  Key(39, 0x4F),  Key(40, 0x50),  Key(41, 0x51),
    Key(42, 0x52),  Key(43, 0x53),  Key(44, 0x54),  Key(45, 0x55),  Key(46, 0x56),  Key(47, 0x57),
    Key(48, 0x58),  Key(49, 0x59),  Key(50, 0x5A),  Key(51, 0x30),  Key(52, 0x31),  Key(53, 0x32),
    Key(54, 0x33),  Key(55, 0x34),  Key(56, 0x35),  Key(57, 0x36),  Key(58, 0x37),  Key(59, 0x38),
    Key(60, 0x39),  Key(61, 0x60),  Key(62, 0x61),  Key(63, 0x62),  Key(64, 0x63),  Key(65, 0x64),
    Key(66, 0x65),  Key(67, 0x66),  Key(68, 0x67),  Key(69, 0x68),  Key(70, 0x69),  Key(71, 0x6A),
    Key(72, 0x6B),  Key(73, 0x6D),  Key(74, 0x6E),  Key(75, 0x6F),  Key(76, 0x0C),  Key(77, 0x12),
    Key(78, 0x5B),  Key(79, 0x5C),  Key(80, 0x90),  Key(81, 0x91),  Key(82, 0xBA),  Key(83, 0xBB),
    Key(84, 0xBC),  Key(85, 0xBD),  Key(86, 0xBE),  Key(87, 0xBF),  Key(88, 0xC0),  Key(89, 0xDB),
    Key(90, 0xDC),  Key(91, 0xDD),  Key(92, 0xDE),  Key(93, kNoKey),
};

const QorCursorImage SoftwareCursorImage = MakeCursorImage();

void InitInput(HWND window) {
    inputWindow = window;
    std::memset(keyboardState, 0, sizeof keyboardState);
    SetKeyboardState(keyboardState);
    keyboardLayout = GetKeyboardLayout(0);
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        // The Windows 95 family has no one-sided Shift and Control keys in
        // its messages: they carry VK_SHIFT and VK_CONTROL.
        for (int i = 0; i < 20; ++i) {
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
    UINT scanCode = MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, keyboardLayout);
    UINT sharedKey = MapVirtualKeyExA(scanCode, MAPVK_VSC_TO_VK, keyboardLayout);
    return (GetAsyncKeyState(static_cast<int>(sharedKey)) & 0x8000) != 0;
}

void WaitKeyRelease(QorKeyCode code) {
    MSG pending;
    while (IsKeyDown(code)) {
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
    while (ShowCursor(TRUE) < 0) {
    }
}

void HideMouseCursor() {
    while (ShowCursor(FALSE) >= 0) {
    }
}

bool CaptureJoystick(signed char id) {
    if (!ValidStick(id)) return false;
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
    return StickPosition(id, false, &x) && x <= 10;
}

bool IsJoystickRight(signed char id) {
    UINT x;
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
    return (info.dwButtons & mask) != 0;
}

void CreateSoftwareCursor() {
    softwareCursor = CreatePicture();
    if (!softwareCursor) return;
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
    softwareCursor->BlitAlpha(0, 0, 16, 16, GetMouseX(), GetMouseY(), false, false);
}

QorGraphic* GetSoftwareCursorPicture() { return softwareCursor; }
