// The Win32 keyboard services the engine calls: the keyboard layout and
// state, the version query, virtual key <-> scan code mapping and the live
// key state, with the Windows virtual-key numbers.
//
// The live state is the host's (platform/host/input_host.h); every read
// pumps the host's events first, so a loop that handles no message still
// sees a key go up.
#pragma once

#include "platform/core/keys.h"
#include "platform/core/windows.h"

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;  // 148
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA is 148 bytes");

// Fills the record when its size field is 148. This layer reports the NT
// family; the virtual host can report the Windows 95 family instead.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// ---------------------------------------------------------------- keyboard
// The calling thread's keyboard layout (threadId 0) or another thread's;
// the layer has one layout for every thread.
HKL GetKeyboardLayout(DWORD threadId);
// Sets the thread's 256-byte keyboard state (the state GetKeyState would
// read; the live state of GetAsyncKeyState is the devices').
BOOL SetKeyboardState(BYTE* keyState);
// The thread's keyboard state as last set.
BOOL GetKeyboardState(BYTE* keyState);

// Bit 0x8000 set while the key (or mouse button VK_LBUTTON, VK_RBUTTON,
// VK_MBUTTON) is down at the moment of the call. VK_SHIFT, VK_CONTROL and
// VK_MENU read either key of their pair.
SHORT GetAsyncKeyState(int virtualKey);
