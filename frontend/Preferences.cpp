#include "frontend/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

constexpr char kFileName[] = "preferences.raw";

// Writes the image from the file's start and commits it to the disk; true
// when every byte reached it. The file stays open.
bool WriteImage(FILE* file, const uint8_t* image) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    bool ok = std::fwrite(image, 1, kPreferencesSize, file) == static_cast<size_t>(kPreferencesSize);
    ok = std::fflush(file) == 0 && ok;
    return ok && _commit(_fileno(file)) == 0;
}

// The open file holds exactly the image.
bool HoldsImage(FILE* file, const uint8_t* image) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    uint8_t back[kPreferencesSize + 1];
    const size_t n = std::fread(back, 1, sizeof back, file);
    return n == static_cast<size_t>(kPreferencesSize) && std::memcmp(back, image, kPreferencesSize) == 0;
}

// Closes the file; true when the close went well too.
bool CloseFile(FILE* file, bool ok) { return std::fclose(file) == 0 && ok; }

// A new temporary file in the program folder, created exclusively under a
// name no other file, folder or link holds ("preferences.raw." and six
// random letters), open for writing and reading. Null, with no file made,
// when none can be created there.
FILE* CreateTemporaryFile(char* path, size_t size) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Its own generator: the game's rand keeps its sequence.
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        int n = std::snprintf(name, sizeof name, "%s.", kFileName);
        for (int i = 0; i < 6; ++i) name[n++] = kLetters[pick(generator)];
        name[n] = '\0';
        // A path too long for the folder is empty, and no open takes it.
        std::snprintf(path, size, "%s", MakeFullPath(name));
        errno = 0;
        if (FILE* file = PlatformFopen(path, "w+bx")) return file;
        // Only a name already taken is worth another try.
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

void RemoveFile(const char* windowsPath) {
    char path[kMaxPath];
    if (ResolveHostPath(windowsPath, path, sizeof path)) std::remove(path);
}

// Puts the checked temporary file in the place of the old one (or removes
// it when it cannot), so that the old file is either whole or replaced.
bool ReplaceWith(const char* tempPath, const char* finalPath) {
    char from[kMaxPath];
    char to[kMaxPath];
    // An existing file of another letter case is the one replaced.
    if (ResolveHostPath(tempPath, from, sizeof from) && ResolveHostPath(finalPath, to, sizeof to) &&
        std::rename(from, to) == 0)
        return true;
    RemoveFile(tempPath);
    return false;
}

// The last resort, where no temporary file can be made: the file itself is
// written over from its start, never emptied first, so a write that fails
// (a full disk) leaves its old bytes; only a write that went through sets
// its length. A link in the file's place is never followed.
void WriteInPlace(const char* finalPath, const uint8_t* image) {
    FILE* file = PlatformFopen(finalPath, "r+bl");
    // No file yet: a new one, with nothing old to lose.
    if (!file && errno == ENOENT) file = PlatformFopen(finalPath, "w+bx");
    if (!file) return;
    const bool ok = WriteImage(file, image) && _chsize(_fileno(file), kPreferencesSize) == 0;
    CloseFile(file, ok);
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
    FILE* file = PlatformFopen(MakeFullPath(kFileName), "rb");
    if (!file) return;
    // A short file fills the start of the block; the rest keeps its values.
    uint8_t image[kPreferencesSize];
    EncodePreferences(Preferences, image);
    const size_t read = std::fread(image, 1, kPreferencesSize, file);
    std::fclose(file);
    (void)read;
    DecodePreferences(image, &Preferences);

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
    std::snprintf(finalPath, sizeof finalPath, "%s", MakeFullPath(kFileName));
    if (finalPath[0] == '\0') return;

    char tempPath[kMaxPath];
    if (FILE* temp = CreateTemporaryFile(tempPath, sizeof tempPath)) {
        const bool written = WriteImage(temp, image) && HoldsImage(temp, image);
        if (CloseFile(temp, written)) {
            ReplaceWith(tempPath, finalPath);
        } else {
            RemoveFile(tempPath);
        }
        return;
    }
    WriteInPlace(finalPath, image);
}
