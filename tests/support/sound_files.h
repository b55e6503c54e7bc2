// Sound fixtures made by the tests themselves: RIFF wave images built chunk
// by chunk, Ogg Vorbis files encoded with libvorbisenc and their reference
// decodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qortest {

using Bytes = std::vector<uint8_t>;

// Little-endian numbers, concatenation and text as bytes.
Bytes Le16(uint16_t v);
Bytes Le32(uint32_t v);
Bytes Join(std::initializer_list<Bytes> parts);
Bytes Text(const std::string& s);
// An 8-byte chunk header (id, stated length) and its body.
Bytes Chunk(const std::string& id, const Bytes& body);
Bytes ChunkStating(const std::string& id, uint32_t statedLength, const Bytes& body);
// The 16-byte body of a "fmt " chunk.
Bytes FormatBody(int tag, int channels, int rate, int bits);
// A whole RIFF WAVE image around the chunks.
Bytes Riff(const Bytes& chunks);
// A plain wave: "fmt " then "data".
Bytes Wave(int channels, int rate, int bits, const Bytes& samples);

// 16-bit samples as little-endian bytes.
Bytes Pcm16(const std::vector<int16_t>& samples);
// Interleaved tone: a sine of the period in frames on every channel, with a
// different phase per channel.
std::vector<int16_t> Tone(int frames, int channels, int period, int amplitude);

// True when the tests can encode Ogg Vorbis (libvorbisenc was linked in).
bool CanEncodeOgg();
// Encodes interleaved 16-bit samples as an Ogg Vorbis file image.
Bytes EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate);
// Decodes an Ogg Vorbis file as the engine's decoder calls produce it:
// 16-bit signed little-endian, interleaved, until the first result <= 0.
Bytes DecodeOgg(const std::string& path, int* channels = nullptr, int* rate = nullptr);

}  // namespace qortest
