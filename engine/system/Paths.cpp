/*
 * Keeps the program folder in one static buffer and builds absolute paths from it in another.
 * MakeFullPath fetches the folder itself when it is still empty, which also runs InitTimer.
 */
#include "engine/system/Paths.h"

#include <cstdio>
#include <cstring>

#include "engine/system/Timer.h"
#include "platform/core/windows.h"

namespace {
char programFolder[kMaxPath];
char fullPath[kMaxPath];
}  // namespace

void InitProgramFolder() {
    if (GetModuleFileNameA(nullptr, programFolder, kMaxPath) == 0) programFolder[0] = '\0';
    programFolder[kMaxPath - 1] = '\0';
    // Cut at the last backslash, searching from the end down to the second
    // character.
    for (size_t i = strlen(programFolder); i-- > 1;) {
        // "C:\Games\X\game.exe" becomes "C:\Games\X"; a name without a backslash stays whole.
        if (programFolder[i] == '\\') {
            programFolder[i] = '\0';
            break;
        }
    }
    InitTimer();
}

char* MakeFullPath(const char* path) {
    // path must not point into an earlier result, since the buffer is cleared before path is read.
    memset(fullPath, 0, sizeof(fullPath));
    if (programFolder[0] == '\0') InitProgramFolder();
    if (!path) path = "";
    if (path[0] == '\\' || path[0] == ':' || path[0] == '/') ++path;
    // A longer result is cut to kMaxPath - 1 characters and its terminator.
    int length;
    // The first test keeps an empty path from being read past its terminator.
    if (path[0] != '\0' && path[1] == ':')
        length = snprintf(fullPath, sizeof(fullPath), "%s", path);
    else
        length = snprintf(fullPath, sizeof(fullPath), "%s\\%s", programFolder, path);
    if (length < 0) fullPath[0] = '\0';
    for (char* c = fullPath; *c; ++c)
        if (*c == '/') *c = '\\';
    return fullPath;
}

const char* ProgramFolder() { return programFolder; }

void SetProgramFolderForTesting(const char* folder) {
    snprintf(programFolder, sizeof(programFolder), "%s", folder ? folder : "");
}

const char* LastPathComponent(const char* path) {
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') last = p + 1;
    // A path that ends in a separator gives an empty string.
    return last;
}
