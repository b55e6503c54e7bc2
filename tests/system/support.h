// Helpers of the system tests: a temporary folder and small files in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/virtual/virtual.h"

namespace systest {

// Gives a test a temporary directory of its own, with helpers to write and read small files and to
// build their Windows paths. TempFolder owns the directory: construction creates it and
// destruction removes the whole tree. If creation fails, path() stays empty and nothing is
// removed.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qorsysXXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern then holds the real name.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // on return.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Windows form the engine sees for a Linux path ("/tmp/a" -> "Z:\tmp\a").
inline std::string WindowsForm(const std::string& linuxPath) {
    std::string out = "Z:";
    for (char c : linuxPath) out += (c == '/') ? '\\' : c;
    return out;
}

inline std::string Fixture(const char* name) { return std::string(QOR_TEST_DATA_DIR) + "/system/" + name; }

}  // namespace systest
