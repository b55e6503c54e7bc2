/*
 * Writes 16-bit mono and stereo waves, an 8-bit one, and one whose LIST chunk stands between the
 * format and the data. That LIST body has five bytes, an odd length, after which RIFF expects a
 * pad byte.
 */
#include "tests/fuzz/seeds.h"
#include "tests/support/sound_files.h"

int main(int argc, char** argv) {
    using namespace qortest;
    const Bytes mono = Pcm16(Tone(40, 1, 10, 8000));
    const Bytes stereo = Pcm16(Tone(40, 2, 10, 8000));
    // 128 is the silent level of unsigned 8-bit samples.
    Bytes eight(40, 128);
    return qorfuzz::WriteSeeds(argc, argv,
                               {{"mono16.wav", Wave(1, 22050, 16, mono)},
                                {"stereo16.wav", Wave(2, 44100, 16, stereo)},
                                {"mono8.wav", Wave(1, 11025, 8, eight)},
                                {"list-before-data.wav", Riff(Join({Chunk("fmt ", FormatBody(1, 1, 22050, 16)),
                                                                    Chunk("LIST", Text("INFOx")), Chunk("data", mono)}))}});
}
