// Loaders that read a file (sounds, ini files, levels) see each fuzz input
// through a file of this process's own, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qorfuzz {

// Writes the input to /tmp/qorfuzz-<pid><extension> and returns its path.
inline std::string InputFile(const uint8_t* data, size_t size, const char* extension) {
    const std::string path = "/tmp/qorfuzz-" + std::to_string(getpid()) + extension;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace qorfuzz
