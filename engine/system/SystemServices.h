// Message box, opening a document with the desktop's opener, and the byte
// order of the game's little-endian file images.
#pragma once

#include <cstdint>

// A modal box with an OK button over the foreground window; returns when the
// user closes it, with the box's result.
int ShowMessage(const char* caption, const char* text);

// Hands target (a document or an address; at most 2046 characters, a longer
// one is cut) to the shell's "open" in a short-lived thread of its own,
// maximised when asked, waits 100 ms and returns. Nothing reports whether
// the shell could open it.
void OpenWithShell(const char* target, bool maximise);

// The game's file images are little-endian, as this platform is: each value
// comes back unchanged.
int32_t LittleEndianLong(int32_t value);
int16_t LittleEndianShort(int16_t value);
float LittleEndianFloat(float value);
