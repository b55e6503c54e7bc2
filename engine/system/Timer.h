// The engine's millisecond clock: the performance counter when there is one,
// else timeGetTime. Only differences of readings mean anything; they are
// taken modulo 2^32.
#pragma once

#include <cstdint>

// Reads the counter's frequency and remembers whether there is a counter.
void InitTimer();

uint32_t GetMilliseconds();
