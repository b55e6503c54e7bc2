// Small steps the front-end screens share: sounds of the bank that may be
// missing, pictures that may fail, the quit flag of the game window.
#pragma once

#include "game/sound/SoundBank.h"

class QorGraphic;

// PlaySample / SetSoundVolume on a slot of the sound bank; nothing for an
// empty slot.
void PlaySlot(SoundSlot slot);
void SetSlotVolume(SoundSlot slot, int volume);

// A new picture loaded from a file relative to the program folder, with
// high colour and alpha on; with wrapOff the texture wrap is switched off
// before loading. Null only when no picture could be made.
QorGraphic* LoadScreenPicture(const char* file, bool wrapOff = false);

// With the gamepad in use, button 1 or 2 of joystick 0 is down.
bool IsGamepadFireDown();

// The game window's quit flag.
bool QuitRequested();
