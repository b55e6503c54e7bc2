// The multimedia joystick services the engine calls: capture, release and
// the position reads, with their records and result codes.
//
// Positions run from 0 to 65535 on each axis (centre 32768). A device whose
// D-pad reports a hat has the hat folded into x and y (left and up 0, right
// and down 65535), as such pads appear to the joystick driver. Every read
// updates the device state first.
#pragma once

#include "platform/core/windows.h"

typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_INVALPARAM 11
#define JOYERR_BASE 160
#define JOYERR_NOERROR 0
#define JOYERR_PARMS (JOYERR_BASE + 5)
#define JOYERR_NOCANDO (JOYERR_BASE + 6)
#define JOYERR_UNPLUGGED (JOYERR_BASE + 7)

#define JOYSTICKID1 0
#define JOYSTICKID2 1

// JOYINFO.wButtons.
#define JOY_BUTTON1 0x0001
#define JOY_BUTTON2 0x0002
#define JOY_BUTTON3 0x0004
#define JOY_BUTTON4 0x0008

// JOYINFOEX.dwFlags.
#define JOY_RETURNX 0x00000001
#define JOY_RETURNY 0x00000002
#define JOY_RETURNZ 0x00000004
#define JOY_RETURNR 0x00000008
#define JOY_RETURNU 0x00000010
#define JOY_RETURNV 0x00000020
#define JOY_RETURNPOV 0x00000040
#define JOY_RETURNBUTTONS 0x00000080
#define JOY_RETURNRAWDATA 0x00000100
#define JOY_RETURNPOVCTS 0x00000200
#define JOY_RETURNCENTERED 0x00000400
#define JOY_RETURNALL                                                                                 \
    (JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR | JOY_RETURNU | JOY_RETURNV | JOY_RETURNPOV | \
     JOY_RETURNBUTTONS)

// JOYINFOEX.dwPOV, hundredths of a degree clockwise from forward.
#define JOY_POVCENTERED 0xFFFF
#define JOY_POVFORWARD 0
#define JOY_POVRIGHT 9000
#define JOY_POVBACKWARD 18000
#define JOY_POVLEFT 27000

struct JOYINFO {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
};
typedef JOYINFO* LPJOYINFO;

struct JOYINFOEX {
    DWORD dwSize;  // 52
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons;       // bit n = button n + 1
    DWORD dwButtonNumber;  // buttons down
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
typedef JOYINFOEX* LPJOYINFOEX;
static_assert(sizeof(JOYINFOEX) == 52, "JOYINFOEX is 52 bytes");

// The number of joystick ids the driver offers (16).
UINT joyGetNumDevs();
// Captures the joystick for the window: JOYERR_PARMS for a bad window or
// id, JOYERR_UNPLUGGED when no device has that id, JOYERR_NOCANDO when it
// is captured already. The period and changed flag are accepted; the engine
// polls and this layer posts no joystick messages.
MMRESULT joySetCapture(HWND window, UINT id, UINT period, BOOL changed);
MMRESULT joyReleaseCapture(UINT id);
// x, y and z, and buttons 1 to 4 as JOY_BUTTON bits.
MMRESULT joyGetPos(UINT id, LPJOYINFO info);
// What dwFlags asks for; dwSize must be 52.
MMRESULT joyGetPosEx(UINT id, LPJOYINFOEX info);
