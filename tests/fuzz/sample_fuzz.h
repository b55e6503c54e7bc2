// A sample loader under the fuzzer: any file must load as a sound or leave
// the object empty, and a loaded sound must play and stop. The file name's
// extension picks the loader (".ogg" decodes Ogg Vorbis, else a wave image).
#pragma once

#include "engine/sound/QorSound.h"
#include "tests/fuzz/input_file.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"

inline int FuzzSample(const uint8_t* data, size_t size, const char* extension) {
    virt::Reset();
    const std::string path = qorfuzz::InputFile(data, size, extension);
    QorSound sound;
    if (sound.LoadSoundFile(path.c_str(), 100, false, 2)) {
        sound.PlaySample();
        virt::RenderAudio(64);
        sound.StopSample();
    }
    return 0;
}
