// The one float-to-integer step of the level data: truncation toward zero,
// as C's cast, for every value an int can hold; beyond that range the
// result saturates, and NaN gives 0 (a bare cast would be undefined).
#pragma once

#include <cstdint>

int32_t TruncToInt(double value);
