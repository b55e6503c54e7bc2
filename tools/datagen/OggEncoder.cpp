/*
 * Encodes interleaved float samples into a complete Ogg Vorbis stream held in memory. Samples go
 * into the Vorbis analysis state in chunks, come back as blocks and then packets, and the Ogg
 * stream state gathers the packets into pages that are appended to the result. The header packets
 * must precede the audio, and the encoder states are cleared in reverse order of their setup
 * because the later ones refer to the earlier.
 */
#include "tools/datagen/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                     int serial) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (channels <= 0 || vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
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
    ogg_stream_init(&os, serial);
    // Pages as they fill, or every page held back when `all`.
    auto flushPages = [&](bool all) {
        ogg_page og;
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.insert(out.end(), og.header, og.header + og.header_len);
            out.insert(out.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Ending the page here makes the audio start on a fresh page, as Ogg Vorbis requires.
    flushPages(true);

    // The division drops an incomplete last frame.
    const long frames = long(interleaved.size() / size_t(channels));
    const long chunk = 4096;
    for (long pos = 0;; pos += chunk) {
        const long n = std::min(chunk, frames - pos);
        if (n <= 0) {
            // Zero frames tells the encoder that the input has ended, so this last pass still
            // drains the remaining blocks. 10000 frames go in as 4096, 4096 and 1808, then zero.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[size_t(pos + i) * channels + c];
            vorbis_analysis_wrote(&vd, int(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
            }
        }
        if (n <= 0) break;
    }
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
