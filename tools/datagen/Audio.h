// Sound effects and music: synthesized samples written as 16-bit PCM WAV
// files or encoded to Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

namespace datagen {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;

// The levels of the mix, in dB of full scale. The game plays a file at
// most at its own level (volume 100 at master 100) and sums the effects and
// the music without a limiter, so the files leave the headroom: the music's
// RMS about 20 dB under full scale with its peaks held well down, and each
// effect's peak 4 dB under full scale, so that the shield, the shots, the
// hits and the explosions of the busiest play add up under full scale over
// the music, while their middle and high tones are heard over its bass.
constexpr double kMusicRms = -21.0;        // RMS of each music track
constexpr double kMusicPeak = -10.5;       // peak of a track, before encoding
constexpr double kEffectPeak = -4.0;       // peak of an effect, before encoding
constexpr double kEffectLoudness = -9.5;   // RMS of an effect's loudest 50 ms
// The loops (the electro shield, the beam, the bosses' hums) sound for
// seconds under everything else: 3 dB lower.
constexpr double kLoopOffset = -3.0;

double DbToGain(double db);
// The largest RMS over any `window` frames of interleaved samples (the
// whole sound when it is shorter).
double LoudestRms(const std::vector<float>& samples, int channels, size_t window);

// A canonical RIFF/WAVE file: "fmt " (PCM, 1 channel, 22050 Hz, 16 bits)
// then "data", nothing else.
bool WriteWav(const std::string& path, const std::vector<float>& mono);
// Ogg Vorbis of interleaved samples in -1..1 (fixed stream serial, so the
// same samples give the same bytes).
bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
              float quality);

// One sound effect of the data\audio folder.
struct EffectFile {
    const char* name;  // file name in data\audio\ (lower case)
    double seconds;    // length
    bool loop;         // loaded as a loop: seamless
};
// The 38 distinct effect files.
const std::vector<EffectFile>& EffectFiles();
// Writes every effect file into the folder; false on the first failure.
bool WriteEffects(const std::string& audioFolder);

// One music track.
struct MusicTrack {
    const char* name;
    double seconds;  // whole bars of its tempo, so the loop has no seam
};
const std::vector<MusicTrack>& MusicTracks();
bool WriteMusic(const std::string& audioFolder);

}  // namespace datagen
