// Reads ini-style text files: the whole file is loaded once, and every query
// searches the text again, plainly and case-sensitively: first "[section]",
// then the first "key=" from that header to the end of the text (a later
// section's key, or a key that ends with the one asked for, is found too).
// A value runs from "=" to the next carriage return or the end of the text;
// nothing is trimmed and there are no comments.
#pragma once

#include <cstdint>

#include "engine/system/Paths.h"

class QorIniFile {
public:
    QorIniFile() = default;
    QorIniFile(const QorIniFile&) = delete;
    QorIniFile& operator=(const QorIniFile&) = delete;
    ~QorIniFile();

    // Loads the whole file (an absolute path, from MakeFullPath). A failed
    // load leaves the object empty.
    bool LoadIniFile(const char* path);
    // The value into out, cut to outSize - 1 characters; false (out all
    // zeros) for no text, no section or no key; false with out untouched
    // for outSize 1 or less.
    bool ReadIniString(const char* section, const char* key, char* out, int outSize);
    // The value as an integer (leading blanks, a sign, digits; saturated to
    // the int range); defaultValue when it is missing; 0 when nothing is
    // loaded.
    int ReadIniInt(const char* section, const char* key, int defaultValue);

    char name[kMaxPath] = {};
    char* text = nullptr;  // the file's bytes, not terminated
    int32_t size = 0;

private:
    void FreeText();
};
