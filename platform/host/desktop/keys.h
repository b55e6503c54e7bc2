// Windows virtual keys and PC scan codes of SDL's scancodes. Left and right
// Shift come as VK_SHIFT and both Control keys as VK_CONTROL in messages,
// as Windows reports them.
#pragma once

#include <SDL.h>

#include "platform/core/keys.h"

namespace host {

// The virtual key of a physical key, letters by the keyboard layout's label
// (the key labelled Z gives 'Z' on every layout); 0 when there is none.
UINT VirtualKeyFromScancode(SDL_Scancode scancode);
// The PC set-1 scan code of a physical key (0x2C for the Z position); 0
// when unknown.
UINT ScanCodeFromScancode(SDL_Scancode scancode);

}  // namespace host
