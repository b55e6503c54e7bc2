// The file boundary of the layer: engine and game keep Windows-form paths
// ("Z:\home\u\tarvok\data\gfx\mouse.tga", "data\levels\levels.ini") and
// every stdio open goes through PlatformFopen, which turns them into Linux
// paths and behaves as Windows does where Linux differs: names match
// whatever their case, and only a regular file opens (a folder, a named
// pipe or a device is refused, never waited for).

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/core/windows.h"
#include "platform/host/host.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name whatever the case; the
// alphabetically first one when several do, so the choice never depends on
// the order of the folder's listing. Empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

// Applies the case-insensitive lookup to a Linux path, one component at a
// time from the left. Components that exist as written are kept; the first
// one found in no case ends the lookup and the rest is kept as written.
std::string MatchIgnoringCase(const std::string& path) {
    if (path.empty() || Exists(path)) return path;
    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(pos, end - pos);
        // The folder the component is looked up in: "" is the current one.
        std::string folder = resolved;
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (!name.empty() && name != "." && name != "..") {
            std::string candidate = resolved + name;
            if (!Exists(candidate)) {
                std::string match = FindIgnoringCase(folder, name);
                if (match.empty()) return resolved + path.substr(pos);
                name = match;
            }
        }
        resolved += name;
        if (end == path.size()) break;
        resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

bool CopyOut(const std::string& text, char* out, size_t outSize) {
    if (!out || text.size() + 1 > outSize) return false;
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

std::string ToHost(const char* windowsPath) {
    const char* rest = windowsPath;
    std::string host;
    // A drive ("Z:", "c:", any letter) stands for the Linux root.
    if (isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        rest += 2;
        if (*rest != '\\' && *rest != '/') host = "/";
    }
    for (; *rest; ++rest) host += (*rest == '\\') ? '/' : *rest;
    return host;
}

}  // namespace

bool WindowsPathToHost(const char* windowsPath, char* out, size_t outSize) {
    if (!windowsPath) return false;
    return CopyOut(ToHost(windowsPath), out, outSize);
}

bool ResolveHostPath(const char* windowsPath, char* out, size_t outSize) {
    if (!windowsPath) return false;
    return CopyOut(MatchIgnoringCase(ToHost(windowsPath)), out, outSize);
}

FILE* PlatformFopen(const char* windowsPath, const char* mode) {
    if (!windowsPath || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    char path[PATH_MAX];
    if (!ResolveHostPath(windowsPath, path, sizeof(path))) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    // Text and binary modes are one on Linux; "l" is this layer's own.
    char hostMode[16];
    size_t n = 0;
    for (const char* m = mode; *m && n + 1 < sizeof(hostMode); ++m)
        if (*m != 't' && *m != 'l') hostMode[n++] = *m;
    hostMode[n] = '\0';
    const bool exclusive = std::strchr(hostMode, 'x') != nullptr;

    // The file is opened without blocking and looked at before anything is
    // read or truncated: a named pipe would block the open (or the first
    // read) for ever, and Linux opens a folder for reading where Windows
    // refuses it. Anything but a regular file is refused.
    const bool update = std::strchr(hostMode, '+') != nullptr;
    int flags = update ? O_RDWR : (hostMode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (hostMode[0] == 'w' || hostMode[0] == 'a') flags |= O_CREAT;
    if (hostMode[0] == 'a') flags |= O_APPEND;
    // An exclusive create never follows a link, even a dangling one.
    if (exclusive) flags |= O_EXCL | O_NOFOLLOW;
    if (std::strchr(mode, 'l')) flags |= O_NOFOLLOW;
    if (hostMode[0] != 'r' && hostMode[0] != 'w' && hostMode[0] != 'a') {
        errno = EINVAL;
        return nullptr;
    }
    if (exclusive && host::ForcedFailure("PlatformFopen.Exclusive")) {
        errno = EACCES;
        return nullptr;
    }
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EACCES;
        return nullptr;
    }
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (hostMode[0] == 'w' && ftruncate(fd, 0) != 0)) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    FILE* file = fdopen(fd, hostMode);
    if (!file) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    return file;
}

int _fileno(FILE* file) { return file ? fileno(file) : -1; }

int _commit(int handle) { return fsync(handle) == 0 ? 0 : -1; }

int _chsize(int handle, long size) {
    if (size < 0) {
        errno = EINVAL;
        return -1;
    }
    return ftruncate(handle, static_cast<off_t>(size)) == 0 ? 0 : -1;
}
