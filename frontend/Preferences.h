// "preferences.raw" in the program folder: the 84-byte image of Preferences
// (game/SharedState.h), little-endian, read once at start-up and written
// back once at exit.
#pragma once

#include <cstdint>

#include "game/SharedState.h"

// Reads the file into Preferences (a shorter file fills the start of the
// block and leaves the rest as it is), clamps the difficulty, the volumes
// and the way, and hands the two volumes to the engine. A missing file
// leaves the defaults and the engine's master volumes alone.
void LoadPreferences();

// Writes the whole block. It goes to a new temporary file of a unique name
// beside it first ("preferences.raw." and six letters, created exclusively,
// so no name that anything else holds is ever opened), is committed to the
// disk, read back and checked, and only then replaces "preferences.raw", so
// a failed or interrupted save leaves the old file whole. Where no
// temporary file can be made, the file is written over in place (never
// emptied first, never through a link), and its length is set only after
// the write went through. Nothing is reported.
void SavePreferences();

// The block's file image, field by field at its offsets.
void EncodePreferences(const PreferencesBlock& block, uint8_t image[kPreferencesSize]);
void DecodePreferences(const uint8_t image[kPreferencesSize], PreferencesBlock* block);
