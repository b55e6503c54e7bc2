// Small helpers shared by the ship's .cpp files (not part of its interface).
#pragma once

#include <cstdint>

#include "engine/sound/QorSound.h"
#include "game/level/Convert.h"
#include "game/sound/SoundBank.h"

// A sprite position: truncated toward zero, then narrowed to the 16 bits of
// the picture operations.
inline int16_t ShipPixel(double value) { return static_cast<int16_t>(TruncToInt(value)); }

// The slots of the sound bank are empty before it is loaded; an empty slot
// plays nothing, keeps no volume and never plays.
inline void PlaySlot(SoundSlot slot) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->PlaySample();
}
inline bool IsSlotPlaying(SoundSlot slot) {
    return SoundBank[slot] != nullptr && SoundBank[slot]->IsSoundPlaying();
}
inline void PlaySlotUnlessPlaying(SoundSlot slot) {
    if (!IsSlotPlaying(slot)) PlaySlot(slot);
}
inline void SetSlotVolume(SoundSlot slot, int volume) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->SetSoundVolume(volume);
}
