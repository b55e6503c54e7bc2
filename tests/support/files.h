// Whole-file reads and writes for test fixtures, and the forms a path takes
// on its way into the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qortest {

using Bytes = std::vector<uint8_t>;

// Writes the file whole, making its folder first; false on failure.
bool WriteFile(const std::string& path, const Bytes& bytes);
bool WriteFile(const std::string& path, const std::string& text);
// The file's bytes (empty when it cannot be read).
Bytes ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
bool FileExists(const std::string& path);

// The Windows form the engine sees for a Linux path ("/tmp/a" -> "Z:\tmp\a").
std::string WindowsForm(const std::string& linuxPath);

#ifdef QOR_TEST_DATA_DIR
// A checked-in fixture under tests/data ("system/levels.ini").
inline std::string DataFile(const std::string& name) { return std::string(QOR_TEST_DATA_DIR) + "/" + name; }
#endif

}  // namespace qortest
