// Ogg Vorbis encoding of a whole sound held in memory, for the data
// generator's music and effects and for the tests' sound fixtures.
#pragma once

#include <cstdint>
#include <vector>

// Encodes interleaved samples (-1 .. 1, `channels` per frame) at `rate` with
// variable-bitrate `quality`. The stream's serial number is fixed by the
// caller, so that the same samples give the same bytes on every run. Empty
// when the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                     int serial);
