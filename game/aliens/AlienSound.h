// The sound-bank calls of the alien code; a slot without a sound (nothing
// loaded) plays nothing, counts as not playing and takes no volume.
#pragma once

#include "engine/sound/QorSound.h"
#include "game/sound/SoundBank.h"

inline void PlayAlienSound(SoundSlot slot) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->PlaySample();
}
inline bool AlienSoundPlaying(SoundSlot slot) {
    return SoundBank[slot] != nullptr && SoundBank[slot]->IsSoundPlaying();
}
// Plays the slot unless it is already playing.
inline void PlayAlienSoundOnce(SoundSlot slot) {
    if (!AlienSoundPlaying(slot)) PlayAlienSound(slot);
}
inline void SetAlienSoundVolume(SoundSlot slot, int volume) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->SetSoundVolume(volume);
}
