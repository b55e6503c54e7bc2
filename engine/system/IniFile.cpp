#include "engine/system/IniFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/system/Resource.h"

namespace {

// The section and key patterns are built in buffers of this size.
constexpr int kPatternSize = 256;

// First occurrence of needle in text[0, size); the text has no terminator.
const char* Find(const char* text, size_t size, const char* needle) {
    return static_cast<const char*>(memmem(text, size, needle, strlen(needle)));
}

}  // namespace

QorIniFile::~QorIniFile() { FreeText(); }

void QorIniFile::FreeText() {
    delete[] text;
    text = nullptr;
    size = 0;
}

bool QorIniFile::LoadIniFile(const char* path) {
    if (!path) path = "";
    snprintf(name, sizeof(name), "%s", path);
    FreeText();

    QorResource resource;
    if (resource.OpenResource(path, kResourceRead) != kResourceOk) return false;
    resource.SeekInResource(SEEK_END, 0);
    int32_t length = 0;
    if (resource.TellResource(&length) != kResourceOk || length <= 0) return false;
    size = length;
    resource.SeekInResource(SEEK_SET, 0);
    text = new (std::nothrow) char[static_cast<size_t>(length)];
    if (!text) return false;

    if (resource.ReadResource(text, size) != kResourceOk) {
        // A short read: keep the bytes that were read (the position tells
        // how many), fail when there are none.
        int32_t got = 0;
        if (resource.TellResource(&got) != kResourceOk || got <= 0) {
            FreeText();
            return false;
        }
        if (got < size) size = got;
    }
    return true;
}

bool QorIniFile::ReadIniString(const char* section, const char* key, char* out, int outSize) {
    if (outSize <= 1) return false;
    memset(out, 0, static_cast<size_t>(outSize));
    if (!text) return false;

    const char* end = text + size;
    char pattern[kPatternSize];
    snprintf(pattern, sizeof(pattern), "[%s]", section);
    const char* header = Find(text, static_cast<size_t>(size), pattern);
    if (!header) return false;

    snprintf(pattern, sizeof(pattern), "%s=", key);
    const char* entry = Find(header, static_cast<size_t>(end - header), pattern);
    if (!entry) return false;

    const char* value = entry + strlen(pattern);
    const char* valueEnd = static_cast<const char*>(memchr(value, '\r', static_cast<size_t>(end - value)));
    if (!valueEnd) valueEnd = end;
    size_t length = static_cast<size_t>(valueEnd - value);
    if (length > static_cast<size_t>(outSize - 1)) length = static_cast<size_t>(outSize - 1);
    memcpy(out, value, length);
    return true;
}

int QorIniFile::ReadIniInt(const char* section, const char* key, int defaultValue) {
    if (!text) return 0;
    char value[kPatternSize];
    if (!ReadIniString(section, key, value, sizeof(value))) return defaultValue;
    // As atoi, but a number beyond the int range saturates.
    const long number = strtol(value, nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}
