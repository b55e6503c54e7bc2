// The multimedia joystick over the host's devices.

#include "platform/input/joystick.h"

#include "platform/host/input_host.h"
#include "platform/input/input_state.h"

namespace {

// Answers joystick polls with host readings rescaled to the ranges of the Windows multimedia
// calls. Both position calls go through Read, which pumps host events, takes one reading and
// merges the hat, and then copy out the fields they report. Captures are separate state, one
// window per id, which the position calls do not consult.
constexpr UINT kJoystickIds = 16;

// The window that holds each id's capture, or null.
HWND captureOwner[kJoystickIds];

// -32768..32767 -> 0..65535.
DWORD Position(int32_t axis) {
    // Clamped before the shift, since a value below -32768 would go negative and wrap to a huge
    // DWORD.
    if (axis < -32768) axis = -32768;
    if (axis > 32767) axis = 32767;
    return static_cast<DWORD>(axis + 32768);
}

struct Reading {
    DWORD axes[6];
    DWORD pov;
    DWORD buttons;
    DWORD buttonCount;
};

// Reads a device, with hat 0 folded into x and y.
MMRESULT Read(UINT id, Reading* out) {
    // Checked before the host is asked; on any failure the record is left unfilled.
    if (id >= kJoystickIds) return JOYERR_PARMS;
    host::PumpEvents();
    host::JoystickReading r;
    if (!host::ReadJoystick(id, &r)) return JOYERR_UNPLUGGED;
    // An axis the device lacks reads as centred, not as pushed to its low end.
    for (int i = 0; i < 6; ++i) out->axes[i] = i < r.axisCount ? Position(r.axes[i]) : 32768u;
    out->pov = JOY_POVCENTERED;
    if (r.hasHat) {
        // A pressed hat direction overrides the stick on its axis. Hat value 3 is up and right: x
        // becomes 65535, y 0 and the angle 4500. If opposite bits are both set, right and down win
        // on the axes, while the angle prefers up and right.
        bool up = r.hat & 1, right = r.hat & 2, down = r.hat & 4, left = r.hat & 8;
        if (left) out->axes[0] = 0;
        if (right) out->axes[0] = 65535;
        if (up) out->axes[1] = 0;
        if (down) out->axes[1] = 65535;
        if (up) out->pov = right ? 4500 : left ? 31500 : JOY_POVFORWARD;
        else if (down) out->pov = right ? 13500 : left ? 22500 : JOY_POVBACKWARD;
        else if (right) out->pov = JOY_POVRIGHT;
        else if (left) out->pov = JOY_POVLEFT;
    }
    out->buttons = r.buttons;
    out->buttonCount = 0;
    // Each round clears the lowest set bit, so 1011 goes to 1010, 1000 and 0: three buttons.
    for (DWORD b = r.buttons; b; b &= b - 1) ++out->buttonCount;
    return JOYERR_NOERROR;
}

}  // namespace

namespace platform {
namespace input_state {
void ResetJoysticks() {
    for (HWND& owner : captureOwner) owner = nullptr;
}
}  // namespace input_state
}  // namespace platform

UINT joyGetNumDevs() { return kJoystickIds; }

MMRESULT joySetCapture(HWND window, UINT id, UINT, BOOL) {
    if (!IsWindow(window) || id >= kJoystickIds) return JOYERR_PARMS;
    // A capture whose window no longer exists does not block a new one. A live owner does, even
    // when the same window asks again.
    if (captureOwner[id] && IsWindow(captureOwner[id])) return JOYERR_NOCANDO;
    host::PumpEvents();
    if (!host::JoystickAttached(id)) return JOYERR_UNPLUGGED;
    captureOwner[id] = window;
    return JOYERR_NOERROR;
}

MMRESULT joyReleaseCapture(UINT id) {
    if (id >= kJoystickIds) return JOYERR_PARMS;
    // Succeeds for an id that was not captured, and does not check which window held it.
    captureOwner[id] = nullptr;
    return JOYERR_NOERROR;
}

MMRESULT joyGetPos(UINT id, LPJOYINFO info) {
    if (!info) return MMSYSERR_INVALPARAM;
    Reading r;
    MMRESULT result = Read(id, &r);
    if (result != JOYERR_NOERROR) return result;
    info->wXpos = r.axes[0];
    info->wYpos = r.axes[1];
    info->wZpos = r.axes[2];
    // Keeps buttons 1 to 4 only: 0x35 becomes 0x05.
    info->wButtons = r.buttons & 0x0F;
    return JOYERR_NOERROR;
}

MMRESULT joyGetPosEx(UINT id, LPJOYINFOEX info) {
    if (!info) return MMSYSERR_INVALPARAM;
    if (info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
    Reading r;
    MMRESULT result = Read(id, &r);
    if (result != JOYERR_NOERROR) return result;
    DWORD flags = info->dwFlags;
    DWORD* axisFields[6] = {&info->dwXpos, &info->dwYpos, &info->dwZpos,
                            &info->dwRpos, &info->dwUpos, &info->dwVpos};
    // The six axis flags are consecutive bits in the order of axisFields, so i = 3 tests 8,
    // JOY_RETURNR. Fields not asked for keep the caller's values.
    for (int i = 0; i < 6; ++i)
        if (flags & (JOY_RETURNX << i)) *axisFields[i] = r.axes[i];
    // Either flag gives the same value, in hundredths of a degree or JOY_POVCENTERED.
    if (flags & (JOY_RETURNPOV | JOY_RETURNPOVCTS)) info->dwPOV = r.pov;
    if (flags & JOY_RETURNBUTTONS) {
        info->dwButtons = r.buttons;
        info->dwButtonNumber = r.buttonCount;
    }
    return JOYERR_NOERROR;
}
