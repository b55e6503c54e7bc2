/*
 * Both conversions settle out-of-range values first, so the final cast is always defined.
 */
#include "game/Convert.h"

#include <cfloat>
#include <cmath>
#include <limits>

int32_t TruncToInt(double value) {
    // NaN would slip past both comparisons below.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float NarrowToFloat(double value) {
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    // NaN fails both tests and stays NaN.
    return static_cast<float>(value);
}
