// The program folder and the absolute paths of the data files. Paths are in
// Windows form ("C:\Games\X\data\gfx\mouse.tga"); the layer's PlatformFopen
// opens them on Linux.
#pragma once

#include <climits>

// The bound of every path: the program folder, MakeFullPath's result and
// every buffer a caller copies that result into. It is the system's own
// limit, so that no path the system can open is ever cut.
#ifdef PATH_MAX
constexpr int kMaxPath = PATH_MAX;
#else
constexpr int kMaxPath = 4096;
#endif

// Reads the executable's name, cuts it at its last backslash into the
// program folder, then starts the millisecond clock (InitTimer). Every call
// does the whole work again. A name longer than kMaxPath - 1 characters
// gives no folder: every MakeFullPath then fails.
void InitProgramFolder();

// The absolute path of a file given relative to the program folder: one
// leading "\", ":" or "/" is skipped, a drive path ("c:...") is kept as it
// is, any other path is put after the folder and a backslash; every "/"
// becomes "\". A result longer than kMaxPath - 1 characters is never cut:
// it is the empty path, which no file open accepts, so the caller takes its
// failure path and never opens another file. The result lives in one
// shared buffer that the next call overwrites: use or copy it at once.
char* MakeFullPath(const char* path);

// The last component of a path: what follows its last "\" or "/" (the
// whole path when it has neither).
const char* LastPathComponent(const char* path);

// The program folder as it stands (empty before InitProgramFolder).
const char* ProgramFolder();

// Test seam: sets the program folder as if the executable lived there.
void SetProgramFolderForTesting(const char* folder);
