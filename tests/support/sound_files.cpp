/*
 * Builds wave images from the inside out: numbers and text become chunks, chunks are joined into a
 * RIFF body, and the header goes in front. Each helper returns its own bytes and keeps no state,
 * so a test can swap one layer for a malformed one. The Ogg half encodes samples through the data
 * generator's encoder and reads files back with vorbisfile.
 */
#include "tests/support/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <vorbis/vorbisfile.h>

#include "tools/datagen/OggEncoder.h"

namespace qortest {

Bytes Le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

Bytes Le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes ChunkStating(const std::string& id, uint32_t statedLength, const Bytes& body) {
    // An odd body gets one zero byte that the stated length leaves out: 3 bytes of body fill 8 + 3
    // + 1 = 12. The pad follows the real size, so a false length does not shift the next chunk.
    Bytes pad = body.size() % 2 ? Bytes{0} : Bytes{};
    return Join({Text(id), Le32(statedLength), body, pad});
}

Bytes Chunk(const std::string& id, const Bytes& body) {
    return ChunkStating(id, static_cast<uint32_t>(body.size()), body);
}

Bytes FormatBody(int tag, int channels, int rate, int bits) {
    // Bytes per frame: 2 channels of 16 bits give 4, so 22050 Hz needs 88200 bytes a second.
    int align = channels * bits / 8;
    return Join({Le16(static_cast<uint16_t>(tag)), Le16(static_cast<uint16_t>(channels)),
                 Le32(static_cast<uint32_t>(rate)), Le32(static_cast<uint32_t>(rate * align)),
                 Le16(static_cast<uint16_t>(align)), Le16(static_cast<uint16_t>(bits))});
}

Bytes Riff(const Bytes& chunks) {
    // The size counts "WAVE" and the chunks, not the 8 bytes before them.
    return Join({Text("RIFF"), Le32(static_cast<uint32_t>(chunks.size() + 4)), Text("WAVE"), chunks});
}

Bytes Wave(int channels, int rate, int bits, const Bytes& samples) {
    return Riff(Join({Chunk("fmt ", FormatBody(1, channels, rate, bits)), Chunk("data", samples)}));
}

Bytes Pcm16(const std::vector<int16_t>& samples) {
    Bytes out(samples.size() * 2);
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

std::vector<int16_t> Tone(int frames, int channels, int period, int amplitude) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    // Each channel runs a quarter period ahead of the one before: with period 100, channel 1
    // starts at the sine's peak. The period must not be 0.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(f) * channels + c] = static_cast<int16_t>(
                std::lround(amplitude * std::sin(6.283185307179586 * (f + c * period / 4.0) / period)));
    return out;
}

bool CanEncodeOgg() { return true; }

Bytes EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<float> interleaved(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) interleaved[i] = samples[i] / 32768.0f;
    return EncodeOggVorbis(interleaved, channels, rate, 0.5f, 12345);
}

Bytes DecodeOgg(const std::string& path, int* channels, int* rate) {
    Bytes out;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    if (vorbis_info* info = ov_info(&vf, -1)) {
        if (channels) *channels = info->channels;
        if (rate) *rate = static_cast<int>(info->rate);
    }
    char block[4096];
    for (;;) {
        int bitstream = 0;
        // Asks for little-endian, 2-byte, signed samples. A decoding error gives a negative result
        // and ends the loop as the end of the file does.
        long got = ov_read(&vf, block, sizeof(block), 0, 2, 1, &bitstream);
        if (got <= 0) break;
        out.insert(out.end(), block, block + got);
    }
    ov_clear(&vf);
    return out;
}

}  // namespace qortest
