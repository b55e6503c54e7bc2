// Small helpers shared by the effects' .cpp files (not part of the
// manager's interface).
#pragma once

#include <cstdint>

#include "engine/sound/QorSound.h"
#include "game/level/Convert.h"
#include "game/sound/SoundBank.h"

// A sprite position: truncated toward zero, then narrowed to the 16 bits of
// the picture operations.
inline int16_t EffectPixel(double value) { return static_cast<int16_t>(TruncToInt(value)); }

// Plays a slot of the sound bank when it holds a sound.
inline void PlayEffectSound(SoundSlot slot) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->PlaySample();
}
