// The number conversions the game shares (the level data, the alien and
// effect steps, the sprite positions). TruncToInt is the one
// float-to-integer step: truncation toward zero, as C's cast, for every
// value an int can hold; beyond that range the result saturates, and NaN
// gives 0 (a bare cast would be undefined). NarrowToFloat turns a double
// into a float; beyond the float range it gives an infinity, as the
// hardware's conversion does.
#pragma once

#include <cstdint>

int32_t TruncToInt(double value);
// A sprite position for the picture operations: truncated toward zero, then
// narrowed to their 16 bits.
inline int16_t TruncToPixel(double value) { return static_cast<int16_t>(TruncToInt(value)); }
float NarrowToFloat(double value);
