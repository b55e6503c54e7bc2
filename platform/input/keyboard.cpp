// Keyboard layout and state, the version query and the live key state (the
// scan-code mapping is in platform/core/keys.cpp, which the hosts share).

#include "platform/input/keyboard.h"

#include <cstring>

#include "platform/host/input_host.h"
#include "platform/input/input_state.h"

namespace {

BYTE threadKeyState[256];

}  // namespace

namespace platform {
namespace input_state {
void ResetKeyboard() { std::memset(threadKeyState, 0, sizeof threadKeyState); }
}  // namespace input_state
}  // namespace platform

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    if (host::ForcedFailure("GetVersionExA")) return FALSE;
    DWORD platformId = host::OsPlatformId();
    std::memset(&info->dwMajorVersion, 0, sizeof(OSVERSIONINFOA) - sizeof(DWORD));
    info->dwPlatformId = platformId;
    if (platformId == VER_PLATFORM_WIN32_NT) {
        info->dwMajorVersion = 6;
        info->dwMinorVersion = 1;
        info->dwBuildNumber = 7601;
    } else {
        // Windows 98 Second Edition; the family keeps the version in the
        // high word of the build number.
        info->dwMajorVersion = 4;
        info->dwMinorVersion = 10;
        info->dwBuildNumber = 0x040A08AEu;
        std::strcpy(info->szCSDVersion, " A ");
    }
    return TRUE;
}

HKL GetKeyboardLayout(DWORD) { return kKeyboardLayout; }

BOOL SetKeyboardState(BYTE* keyState) {
    if (!keyState) return FALSE;
    std::memcpy(threadKeyState, keyState, sizeof threadKeyState);
    return TRUE;
}

BOOL GetKeyboardState(BYTE* keyState) {
    if (!keyState) return FALSE;
    std::memcpy(keyState, threadKeyState, sizeof threadKeyState);
    return TRUE;
}

SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return 0;
    host::PumpEvents();
    return host::IsVirtualKeyDown(static_cast<UINT>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}
