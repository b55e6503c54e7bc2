/*
 * Turns the Preferences block into a fixed byte image and back, and moves that image between
 * memory and disk. Values are placed byte by byte at set offsets, so neither struct padding nor
 * the machine's byte order reaches the file. Loading lays the file over an image of the current
 * values, decodes it and then clamps; saving encodes once and uses the same image both for writing
 * and for the check afterwards.
 */
#include "frontend/Preferences.h"

#include <cstdio>
#include <cstring>

#include "engine/sound/QorSound.h"
#include "engine/system/Paths.h"
#include "platform/core/windows.h"

namespace {

// Going through the unsigned type keeps the sign out of the shift: -2 is stored as the bytes FE
// FF, and GetInt16 turns them back into -2.
void PutInt16(uint8_t* at, int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void PutInt32(uint8_t* at, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

int16_t GetInt16(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }

int32_t GetInt32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

int16_t Clamp(int16_t value, int16_t low, int16_t high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

// Writes the image and closes the file; true when every byte reached it.
bool WriteImage(FILE* file, const uint8_t* image) {
    bool ok = std::fwrite(image, 1, kPreferencesSize, file) == static_cast<size_t>(kPreferencesSize);
    // Each call stands before the && so that it runs even after an earlier failure, which also
    // means the file is closed in every case. The flush and close results count because fwrite may
    // have left bytes in the buffer.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// The file holds exactly the image.
bool HoldsImage(const char* path, const uint8_t* image) {
    FILE* file = PlatformFopen(path, "rb");
    if (!file) return false;
    // The one extra byte exposes a file that is too long: it would read as 85 bytes and fail the
    // size test.
    uint8_t back[kPreferencesSize + 1];
    const size_t n = std::fread(back, 1, sizeof back, file);
    std::fclose(file);
    return n == static_cast<size_t>(kPreferencesSize) && std::memcmp(back, image, kPreferencesSize) == 0;
}

bool HostPath(const char* windowsPath, char* out, size_t size, bool lookUp) {
    return lookUp ? ResolveHostPath(windowsPath, out, size) : WindowsPathToHost(windowsPath, out, size);
}

// Puts the checked temporary file in the place of the old one (or removes
// it when it cannot), so that the old file is either whole or replaced.
bool ReplaceWith(const char* tempPath, const char* finalPath) {
    char from[kMaxPath * 2];
    char to[kMaxPath * 2];
    if (!HostPath(tempPath, from, sizeof from, true)) return false;
    // An existing file of another letter case is the one replaced.
    if (!HostPath(finalPath, to, sizeof to, true)) return false;
    if (std::rename(from, to) == 0) return true;
    // After a failed rename the temporary file would otherwise stay behind in the program folder.
    std::remove(from);
    return false;
}

void RemoveFile(const char* windowsPath) {
    char path[kMaxPath * 2];
    if (HostPath(windowsPath, path, sizeof path, true)) std::remove(path);
}

}  // namespace

void EncodePreferences(const PreferencesBlock& block, uint8_t image[kPreferencesSize]) {
    PutInt16(image + 0, block.Difficulty);
    PutInt16(image + 2, block.MusicVolume);
    PutInt16(image + 4, block.EffectsVolume);
    PutInt16(image + 6, block.ChosenWay);
    // Scores are ordered by set, then way, then difficulty. The last one, [1][2][2], has index 9 +
    // 6 + 2 = 17 and starts at 8 + 68 = 76, so the scores end right before offset 80.
    for (int s = 0; s < 2; ++s)
        for (int w = 0; w < 3; ++w)
            for (int d = 0; d < 3; ++d) PutInt32(image + 8 + 4 * (s * 9 + w * 3 + d), block.BestScores[s][w][d]);
    PutInt16(image + 80, block.SceneSet);
    image[82] = block.Reserved[0];
    image[83] = block.Reserved[1];
}

// Mirrors EncodePreferences: an offset changed in one must change in the other, and files already
// written would then be misread.
void DecodePreferences(const uint8_t image[kPreferencesSize], PreferencesBlock* block) {
    block->Difficulty = GetInt16(image + 0);
    block->MusicVolume = GetInt16(image + 2);
    block->EffectsVolume = GetInt16(image + 4);
    block->ChosenWay = GetInt16(image + 6);
    for (int s = 0; s < 2; ++s)
        for (int w = 0; w < 3; ++w)
            for (int d = 0; d < 3; ++d) block->BestScores[s][w][d] = GetInt32(image + 8 + 4 * (s * 9 + w * 3 + d));
    block->SceneSet = GetInt16(image + 80);
    block->Reserved[0] = image[82];
    block->Reserved[1] = image[83];
}

void LoadPreferences() {
    FILE* file = PlatformFopen(MakeFullPath("preferences.raw"), "rb");
    if (!file) return;
    // A short file fills the start of the block; the rest keeps its values.
    uint8_t image[kPreferencesSize];
    // Filling the image first is what makes a short file work: one of 8 bytes replaces the first
    // four settings, while the scores and the scene set come back unchanged.
    EncodePreferences(Preferences, image);
    const size_t read = std::fread(image, 1, kPreferencesSize, file);
    std::fclose(file);
    (void)read;
    DecodePreferences(image, &Preferences);

    // Stored values are forced into range before use: a volume of 250 becomes 100 and one of -5
    // becomes 0.
    Preferences.Difficulty = Clamp(Preferences.Difficulty, Easy, Hard);
    Preferences.MusicVolume = Clamp(Preferences.MusicVolume, 0, 100);
    Preferences.EffectsVolume = Clamp(Preferences.EffectsVolume, 0, 100);
    Preferences.ChosenWay = Clamp(Preferences.ChosenWay, Eagle, Dragon);
    QorSound::SetMasterVolumes(Preferences.MusicVolume, Preferences.EffectsVolume);
}

void SavePreferences() {
    uint8_t image[kPreferencesSize];
    EncodePreferences(Preferences, image);
    char finalPath[kMaxPath];
    char tempPath[kMaxPath];
    // Each path is copied as soon as it is made, so nothing here depends on one MakeFullPath
    // result outliving the next call.
    std::snprintf(finalPath, sizeof finalPath, "%s", MakeFullPath("preferences.raw"));
    std::snprintf(tempPath, sizeof tempPath, "%s", MakeFullPath("preferences.raw.tmp"));

    if (FILE* temp = PlatformFopen(tempPath, "wb")) {
        // The order matters: the rename is tried only after the write succeeded and the file read
        // back the same.
        if (WriteImage(temp, image) && HoldsImage(tempPath, image) && ReplaceWith(tempPath, finalPath)) return;
        RemoveFile(tempPath);
        // Stops here instead of writing in place, because the old file is still whole.
        return;
    }
    // No temporary file here: the file itself, as a last resort.
    if (FILE* file = PlatformFopen(finalPath, "wb")) WriteImage(file, image);
}
