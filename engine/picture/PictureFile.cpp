/*
 * Turns a picture's file name into a decoded image. The name is first put into the case the back
 * end wants, then the file is read whole into memory, and the decoder is chosen from the name, not
 * from the bytes. The caller owns the returned image.
 */
#include "engine/picture/PictureFile.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/system/Paths.h"
#include "engine/system/Resource.h"
#include "platform/imaging/imaging.h"

namespace {

struct ExtensionTest {
    const char* extension;
    uint32_t format;
};
constexpr ExtensionTest kExtensionTests[] = {
    {".tga", CXIMAGE_FORMAT_TGA},
    {".jpg", CXIMAGE_FORMAT_JPG},
    {".bmp", CXIMAGE_FORMAT_BMP},
    {".png", CXIMAGE_FORMAT_PNG},
};

// Changes only ASCII A to Z, independent of the locale; all other bytes pass through.
std::string InCase(const char* name, PictureNameCase nameCase) {
    std::string out = name;
    if (nameCase == PictureNameCase::LowerCased)
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

uint32_t PictureFormatOfName(const char* name, PictureNameCase nameCase) {
    if (!name) return 0;
    const std::string named = InCase(name, nameCase);
    // Only the last component: a folder named like "pics.png" does not
    // decide the format of its files.
    const char* last = LastPathComponent(named.c_str());
    uint32_t format = 0;
    // There is no early exit, so a later table entry overrides an earlier one: "a.png.jpg" matches
    // ".jpg" and then ".png" and is decoded as PNG.
    for (const ExtensionTest& test : kExtensionTests)
        if (std::strstr(last, test.extension)) format = test.format;
    return format;
}

CxImage* LoadPictureFile(const char* name, PictureNameCase nameCase) {
    if (!name) return nullptr;
    const std::string named = InCase(name, nameCase);
    QorResource file;
    if (file.OpenResource(named.c_str(), kResourceRead) != kResourceOk) return nullptr;
    int32_t size = 0;
    file.SeekInResource(SEEK_END, 0);
    if (file.TellResource(&size) != kResourceOk || size <= 0) return nullptr;
    file.SeekInResource(SEEK_SET, 0);
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(size), 0);  // zeroed: a short read decodes no stale bytes
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    file.ReadResource(buffer.data(), size);
    file.CloseResource();
    // The name already has its final case here, so it is tested as it stands.
    const uint32_t format = PictureFormatOfName(named.c_str(), PictureNameCase::AsWritten);
    if (format == 0) return nullptr;
    return DecodeImage(buffer.data(), static_cast<uint32_t>(size), format);
}
