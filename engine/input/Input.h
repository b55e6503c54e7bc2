// The engine's input: the keyboard read by engine key codes through the
// table of their Windows virtual keys, the mouse position and left button,
// the system cursor's visibility, two joysticks, the last wheel delta and a
// 16 x 16 software arrow cursor that a window's Flip can draw.
//
// Everything polls the devices at the moment of the call; nothing is queued.
// Main thread only.
#pragma once

#include <cstdint>

#include "platform/core/windows.h"

class QorGraphic;

// The engine's key codes 0..93. The enumerators live in their own namespace
// so that single letters and words such as Left or None do not fill the
// global one: write QorKeyCode::Space. A code converts to its number.
namespace QorKeys {
enum QorKeyCode : uint8_t {
    Left = 0,
    Up = 1,
    Down = 2,
    Right = 3,
    Space = 4,
    LeftShift = 5,
    RightShift = 6,
    Return = 7,
    RightControl = 8,
    LeftControl = 9,
    F1 = 10, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Back = 22,
    Tab = 23,
    Escape = 24,
    A = 25, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0 = 51, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Numpad0 = 61, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    Multiply = 71,
    Add = 72,
    Subtract = 73,
    Decimal = 74,
    Divide = 75,
    Clear = 76,
    Menu = 77,
    LeftWindows = 78,
    RightWindows = 79,
    NumLock = 80,
    ScrollLock = 81,
    Oem1 = 82,
    OemPlus = 83,
    OemComma = 84,
    OemMinus = 85,
    OemPeriod = 86,
    Oem2 = 87,
    Oem3 = 88,
    Oem4 = 89,
    Oem5 = 90,
    Oem6 = 91,
    Oem7 = 92,
    None = 93,
};
}  // namespace QorKeys
using QorKeys::QorKeyCode;

// One record of QorKeyTable: record i holds code i.
struct QorKeyRecord {
    uint8_t keyCode;
    uint8_t reserved;     // 0
    uint16_t virtualKey;  // Windows virtual key; 9999 for None
};

constexpr int kQorKeyCount = 94;
// Code -> virtual key, ended by the record of None. Writable: InitInput
// rewrites the Shift and Control records on the Windows 95 family.
extern QorKeyRecord QorKeyTable[kQorKeyCount];

// The built-in arrow picture: 16 x 16 pixels, rows from the top, red in
// bits 0-7 and alpha in bits 24-31 as MakeFromPixels takes them (only
// opaque white, opaque black and 0 occur, which read alike as ARGB).
struct QorCursorImage {
    int32_t width;
    int32_t height;
    uint32_t pixels[256];
};
extern const QorCursorImage SoftwareCursorImage;

// Remembers the window (client area of the mouse functions, owner of the
// joystick captures), clears the keyboard state, remembers the keyboard
// layout and adapts QorKeyTable on the Windows 95 family. Called by both
// window back ends' OpenWindow.
void InitInput(HWND window);

// The key is down now. A code above 93 is never down.
bool IsKeyDown(QorKeyCode code);
// Returns when IsKeyDown(code) is false; it polls again and again without
// sleeping and without handling window messages. It also returns when a
// close or quit waits in the queue (the window's close, SIGINT, SIGTERM),
// which it leaves there for the caller's next message, so that a held key
// never keeps the program from ending.
void WaitKeyRelease(QorKeyCode code);
// The code of the first record whose virtual key is the argument, searching
// up to and including None; None when no record holds it.
QorKeyCode KeyCodeFromVirtualKey(int virtualKey);

// The pointer in the input window's client coordinates, as 16-bit values
// (negative or beyond the client size outside the client area).
short GetMouseX();
short GetMouseY();
// Moves the pointer to the client point (x, y) of the input window.
void SetMousePosition(int x, int y);
// The left button is down now.
bool IsMouseButtonDown();
// Stores the wheel delta of the last WM_MOUSEWHEEL.
void SetWheelDelta(short delta);
// The last value given to SetWheelDelta (0 at program start).
short GetWheelDelta();

// Show or hide the system cursor by the display count: ShowCursor(TRUE)
// until the count is 0 or more, ShowCursor(FALSE) until it is below 0.
// Each calls at least once.
void ShowMouseCursor();
void HideMouseCursor();

// Joysticks 0 and 1; any other id reports false and captures nothing.
bool CaptureJoystick(signed char id);
void ReleaseJoystick(signed char id);
bool IsJoystickLeft(signed char id);   // captured and x <= 10
bool IsJoystickRight(signed char id);  // captured and x >= 65501
bool IsJoystickUp(signed char id);     // captured and y <= 10
bool IsJoystickDown(signed char id);   // captured and y >= 65501
// Captured and a button of the mask is down (bit 0 = button 1).
bool IsJoystickButtonDown(signed char id, uint32_t mask);

// The software cursor: made on the first DrawSoftwareCursor, drawn blended
// at the mouse position, deleted by FreeSoftwareCursor (the windows'
// destructors).
void CreateSoftwareCursor();
void FreeSoftwareCursor();
void DrawSoftwareCursor();
// The software cursor picture, or null before the first draw.
QorGraphic* GetSoftwareCursorPicture();
