#include "engine/system/Paths.h"

#include <cstdio>
#include <cstring>

#include "engine/system/Timer.h"
#include "platform/core/windows.h"

namespace {
char programFolder[kMaxPath];
char fullPath[kMaxPath];
// The executable's name did not fit: there is no folder to put a path in.
bool folderTooLong = false;
}  // namespace

void InitProgramFolder() {
    const DWORD length = GetModuleFileNameA(nullptr, programFolder, kMaxPath);
    folderTooLong = length >= static_cast<DWORD>(kMaxPath);
    if (length == 0 || folderTooLong) programFolder[0] = '\0';
    programFolder[kMaxPath - 1] = '\0';
    // Cut at the last backslash, searching from the end down to the second
    // character.
    for (size_t i = strlen(programFolder); i-- > 1;) {
        if (programFolder[i] == '\\') {
            programFolder[i] = '\0';
            break;
        }
    }
    InitTimer();
}

char* MakeFullPath(const char* path) {
    memset(fullPath, 0, sizeof(fullPath));
    if (programFolder[0] == '\0') InitProgramFolder();
    if (!path) path = "";
    if (path[0] == '\\' || path[0] == ':' || path[0] == '/') ++path;
    const bool drivePath = path[0] != '\0' && path[1] == ':';
    if (folderTooLong && !drivePath) return fullPath;
    // A result that does not fit is not cut: it stays empty.
    int length;
    if (drivePath)
        length = snprintf(fullPath, sizeof(fullPath), "%s", path);
    else
        length = snprintf(fullPath, sizeof(fullPath), "%s\\%s", programFolder, path);
    if (length < 0 || length >= static_cast<int>(sizeof(fullPath))) {
        memset(fullPath, 0, sizeof(fullPath));
        return fullPath;
    }
    for (char* c = fullPath; *c; ++c)
        if (*c == '/') *c = '\\';
    return fullPath;
}

const char* ProgramFolder() { return programFolder; }

void SetProgramFolderForTesting(const char* folder) {
    folderTooLong = false;
    snprintf(programFolder, sizeof(programFolder), "%s", folder ? folder : "");
}

const char* LastPathComponent(const char* path) {
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') last = p + 1;
    // A path that ends in a separator gives an empty string.
    return last;
}
