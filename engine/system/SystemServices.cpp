/*
 * Shows message boxes, opens documents through the shell and passes little-endian values through
 * unchanged. OpenWithShell allocates a request and a thread running ShellThread uses and frees it,
 * so the text stays valid after the caller returns.
 */
#include "engine/system/SystemServices.h"

#include <cstring>

#include "platform/core/windows.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file images are read in place: little-endian only");

namespace {

constexpr size_t kMaxShellTarget = 2046;

struct ShellRequest {
    char target[kMaxShellTarget + 1];
    bool maximise;
};

void ShellThread(void* argument) {
    ShellRequest* request = static_cast<ShellRequest*>(argument);
    ShellExecuteA(nullptr, "open", request->target, nullptr, nullptr,
                  request->maximise ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    delete request;
}

}  // namespace

int ShowMessage(const char* caption, const char* text) {
    return MessageBoxA(GetForegroundWindow(), text, caption, MB_OK);
}

void OpenWithShell(const char* target, bool maximise) {
    ShellRequest* request = new ShellRequest;
    memset(request->target, 0, sizeof(request->target));
    // The zero fill leaves the last byte as terminator, which strncpy would not write for a target
    // of 2047 characters or more.
    if (target) strncpy(request->target, target, kMaxShellTarget);
    request->maximise = maximise;
    // When no thread starts, nobody else owns the request, so it is freed here.
    if (_beginthread(ShellThread, 0, request) == static_cast<uintptr_t>(-1)) delete request;
    Sleep(100);
}

int32_t LittleEndianLong(int32_t value) { return value; }
int16_t LittleEndianShort(int16_t value) { return value; }
float LittleEndianFloat(float value) { return value; }
