// Icons of the Win32 layer: LoadIconA decodes the program's RT_ICON
// resource (an .ico file image) into the picture a window class keeps and
// the host shows as the window's icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/windows.h"

// A loaded icon: its picture as 0xAARRGGBB, top row first.
struct HICON__ {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

namespace platform {

// The largest side an .ico entry may have (the format's own limit).
constexpr int kIconMaxSide = 256;

// Decodes the best entry of an .ico file image (the largest, then the
// deepest; the next when one does not decode): a BMP DIB (the height counts
// the colour rows and the AND mask's rows) or a PNG. 32-bit entries take
// their alpha channel, unless it is all zero; other entries take the AND mask
// (a set bit is transparent). False, icon untouched, when no entry decodes.
bool DecodeIconFile(const uint8_t* data, size_t size, HICON__* icon);

// The icon behind a handle LoadIconA gave, or null (a cursor, a stale
// handle after a reset, a null handle).
const HICON__* LiveIcon(HICON icon);

// Forgets every loaded icon (virtual host reset).
void ResetIcons();

}  // namespace platform
