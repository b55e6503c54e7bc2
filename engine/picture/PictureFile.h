// What both picture back ends share: reading a picture file by its name and
// the colour key of SetTransparentColor.
#pragma once

#include <cstdint>

class CxImage;

// The two back ends differ in one rule of the file name: the OpenGL back
// end lower-cases the whole name before it opens the file and tests the
// extensions ("X.TGA" loads), the Direct3D back end tests the name as
// written ("X.TGA" does not).
enum class PictureNameCase { AsWritten, LowerCased };

// The decoder of a picture file name: ".tga" (7), ".jpg" (3), ".bmp" (1),
// ".png" (4) tested in this order as substrings of the name's last
// component; the last match decides. 0 when none matches.
uint32_t PictureFormatOfName(const char* name, PictureNameCase nameCase);

// Reads the whole file (a full path) and decodes it with the format of its
// name; null when it cannot be read, is empty or has no known extension.
// A picture that does not decode is an empty image (0 x 0), not null.
CxImage* LoadPictureFile(const char* name, PictureNameCase nameCase);

// The colour key: while on, texels of exactly this colour become fully
// transparent when a picture is loaded, made or grabbed.
struct QorColourKey {
    bool on = false;
    uint8_t red = 0, green = 0, blue = 0;

    void Set(bool enable, uint8_t r, uint8_t g, uint8_t b) {
        on = enable;
        red = r;
        green = g;
        blue = b;
    }
    bool Hides(uint8_t r, uint8_t g, uint8_t b) const { return on && r == red && g == green && b == blue; }
};
