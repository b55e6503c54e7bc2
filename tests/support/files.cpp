/*
 * Reads and writes whole files through stdio, with the outcome told by the return value. Both
 * WriteFile forms end in one helper that makes the parent folder first, and ReadText is built on
 * ReadBytes. TempFolder makes a uniquely named folder, writes fixtures through WriteFile, and
 * removes the folder with its contents when destroyed.
 */
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace qortest {

namespace {

bool WriteAll(const std::string& path, const void* data, size_t size) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error can be ignored because fopen fails next if the folder is not there.
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose comes first so that the file is closed even after a short write; it also flushes, so
    // a full disk may show only here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteFile(const std::string& path, const Bytes& bytes) { return WriteAll(path, bytes.data(), bytes.size()); }
bool WriteFile(const std::string& path, const std::string& text) { return WriteAll(path, text.data(), text.size()); }

Bytes ReadBytes(const std::string& path) {
    Bytes out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof(block), f)) > 0) out.insert(out.end(), block, block + n);
    std::fclose(f);
    return out;
}

std::string ReadText(const std::string& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::string WindowsForm(const std::string& linuxPath) {
    std::string out = "Z:";
    for (char c : linuxPath) out += (c == '/') ? '\\' : c;
    return out;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qortest-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure root_ stays empty, which keeps the destructor
    // from removing anything.
    if (mkdtemp(pattern.data())) root_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = Path(name);
    WriteFile(path, bytes);
    return path;
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    WriteFile(path, text);
    return path;
}

}  // namespace qortest
