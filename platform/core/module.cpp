// The program's module (its handle and file name) and the shell's "open".

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/core/windows.h"
#include "platform/host/host.h"

namespace {

// Windows error numbers these calls report.
constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorInsufficientBuffer = 122;
constexpr DWORD kErrorModNotFound = 126;
// ShellExecuteA's results: above 32 is success.
constexpr uintptr_t kShellSuccess = 42;
constexpr uintptr_t kShellFileNotFound = 2;
constexpr uintptr_t kShellNoAssociation = 31;

// The one module: any distinct non-null value serves as its handle.
char moduleAnchor;

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName) {
        SetLastError(kErrorModNotFound);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&moduleAnchor);
}

DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
    if (!fileName || size == 0) {
        SetLastError(kErrorInsufficientBuffer);
        return 0;
    }
    fileName[0] = '\0';
    char linuxPath[PATH_MAX];
    if (!host::ExecutablePath(linuxPath, sizeof(linuxPath))) {
        SetLastError(kErrorFileNotFound);
        return 0;
    }
    // "Z:" for the root, backslashes for slashes: the engine's own path rules
    // (cut at the last backslash, "%s\%s") then work unchanged.
    std::string windowsPath = "Z:";
    for (const char* c = linuxPath; *c; ++c) windowsPath += (*c == '/') ? '\\' : *c;

    // As Windows does: a name that does not fit is cut to size - 1
    // characters and its terminator, the result is size, and the error is
    // set. Here the result is always terminated.
    if (windowsPath.size() + 1 > size) {
        memcpy(fileName, windowsPath.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(kErrorInsufficientBuffer);
        return size;
    }
    memcpy(fileName, windowsPath.c_str(), windowsPath.size() + 1);
    return static_cast<DWORD>(windowsPath.size());
}

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, int) {
    auto result = [](uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); };
    if (!operation || strcmp(operation, "open") != 0 || !file || !*file) return result(kShellNoAssociation);

    std::string target;
    if (strstr(file, "://")) {
        // An address goes to the opener as it is.
        target = file;
    } else {
        char path[PATH_MAX];
        struct stat info;
        if (!ResolveHostPath(file, path, sizeof(path)) || stat(path, &info) != 0)
            return result(kShellFileNotFound);
        target = path;
        // The opener must never take a document's name for one of its options.
        if (target[0] == '-') target = "./" + target;
    }
    host::OpenDocument(target.c_str());
    return result(kShellSuccess);
}
