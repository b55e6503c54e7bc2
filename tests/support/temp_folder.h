// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the object goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qortest {

using Bytes = std::vector<uint8_t>;

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's Linux path (empty when it could not be made).
    const std::string& path() const { return root_; }
    // The Linux path of a file in it ("a/b.txt" may name a sub-folder).
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    // Writes a file (making its sub-folders) and returns its full path.
    std::string Write(const std::string& name, const Bytes& bytes) const;
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string root_;
};

}  // namespace qortest
