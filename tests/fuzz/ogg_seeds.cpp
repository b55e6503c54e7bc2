/*
 * Writes one mono and one stereo Ogg seed; without an encoder the list stays empty, and a run with
 * a folder still succeeds.
 */
#include "tests/fuzz/seeds.h"
#include "tests/support/sound_files.h"

int main(int argc, char** argv) {
    using namespace qortest;
    std::vector<qorfuzz::Seed> seeds;
    if (CanEncodeOgg()) {
        seeds.push_back({"mono.ogg", EncodeOgg(Tone(2000, 1, 50, 8000), 1, 22050)});
        seeds.push_back({"stereo.ogg", EncodeOgg(Tone(3000, 2, 80, 8000), 2, 44100)});
    }
    return qorfuzz::WriteSeeds(argc, argv, seeds);
}
