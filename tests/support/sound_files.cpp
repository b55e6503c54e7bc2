/*
 * Builds sound test data in memory and turns Ogg Vorbis files back into samples for comparison.
 * The wave side nests byte vectors: number and text helpers feed the chunk builders, whose output
 * is wrapped in a RIFF header, so each length is taken from a finished body. The Ogg side pushes
 * samples through libvorbis and libogg into pages, and reads files back through vorbisfile.
 * Failures show as an empty result, not an error code.
 */
#include "support/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <vorbis/vorbisfile.h>
#if __has_include(<vorbis/vorbisenc.h>)
#include <vorbis/vorbisenc.h>
#define FIXTURES_HAVE_VORBISENC 1
#endif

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

// The stated length is written as given, so a test can make it disagree with the body. An odd body
// gets a zero pad byte that the length passed by Chunk leaves out: 3 bytes state 3 but occupy 12
// with the header.
Bytes ChunkStating(const std::string& id, uint32_t statedLength, const Bytes& body) {
    Bytes pad = body.size() % 2 ? Bytes{0} : Bytes{};
    return Join({Text(id), Le32(statedLength), body, pad});
}

Bytes Chunk(const std::string& id, const Bytes& body) {
    return ChunkStating(id, static_cast<uint32_t>(body.size()), body);
}

Bytes FormatBody(int tag, int channels, int rate, int bits) {
    // Bytes per frame; 2 channels of 16 bits at 22050 Hz give 4, and 88200 bytes per second.
    int align = channels * bits / 8;
    return Join({Le16(static_cast<uint16_t>(tag)), Le16(static_cast<uint16_t>(channels)),
                 Le32(static_cast<uint32_t>(rate)), Le32(static_cast<uint32_t>(rate * align)),
                 Le16(static_cast<uint16_t>(align)), Le16(static_cast<uint16_t>(bits))});
}

Bytes Riff(const Bytes& chunks) {
    // The RIFF length covers the "WAVE" tag as well as the chunks, hence the 4.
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
    // Each channel runs a quarter period ahead of the one before: at frame 0 channel 0 is 0 and
    // channel 1 is at full amplitude. The amplitude must fit 16 bits.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(f) * channels + c] = static_cast<int16_t>(
                std::lround(amplitude * std::sin(6.283185307179586 * (f + c * period / 4.0) / period)));
    return out;
}

#ifdef FIXTURES_HAVE_VORBISENC
bool CanEncodeOgg() { return true; }

Bytes EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only the info structure exists yet, so it alone is cleared on failure.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);
    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    auto put = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page)) put(page);

    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass finds 0 and marks the end of the
        // stream.
        size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t f = 0; f < n; ++f)
                for (int c = 0; c < channels; ++c)
                    in[c][f] = samples[(done + f) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    put(page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Writes what is still buffered if no end page appeared, and guarantees that the loop
        // ends.
        if (n == 0 && !finished) {
            while (ogg_stream_flush(&os, &page)) put(page);
            finished = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // The info goes last because the encoder state refers to it.
    vorbis_info_clear(&vi);
    return out;
}
#else
bool CanEncodeOgg() { return false; }
Bytes EncodeOgg(const std::vector<int16_t>&, int, int) { return {}; }
#endif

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
        // The arguments ask for little-endian, 2-byte, signed samples. A negative result stops the
        // loop like the end of file, keeping what was decoded so far.
        long got = ov_read(&vf, block, sizeof(block), 0, 2, 1, &bitstream);
        if (got <= 0) break;
        out.insert(out.end(), block, block + got);
    }
    ov_clear(&vf);
    return out;
}

}  // namespace qortest
