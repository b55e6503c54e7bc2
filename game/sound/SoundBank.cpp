// The sound bank: the slots' files and volumes, the order they are loaded
// and freed in, and the music track.

#include "game/sound/SoundBank.h"

#include <cstdio>
#include <cstring>

#include "engine/sound/QorSound.h"
#include "game/RunState.h"

// Each sound lives as a heap object in one table indexed by slot, and the slot holds the owning
// pointer. LoadSoundBank fills the table through LoadOneShot and LoadLoop, which take paths from
// kSlotFiles, while PlayMusic alone fills MusicStream. Every deletion goes through DeleteSlot,
// which leaves null behind, and the per-slot calls test for that null, so they can run before
// loading or after FreeSoundBank.
QorSound* SoundBank[SoundSlotCount];
char LastMusicName[kMaxPath];

namespace {

struct SlotFile {
    const char* file;
    // Read for one-shots only: LoadLoop sets 0 and PlayMusic sets 100 themselves.
    int volume;
};

// By slot; MusicStream has no file of its own.
const SlotFile kSlotFiles[SoundSlotCount] = {
    {"data\\audio\\insectexplo.wav", 70},   {"data\\audio\\simplealienhit.ogg", 70},
    {"data\\audio\\explowolf.wav", 70},     {"data\\audio\\snakedead.ogg", 70},
    {"data\\audio\\wavestart.ogg", 70},     {"data\\audio\\shot.wav", 50},
    {"data\\audio\\electric.wav", 0},       {"data\\audio\\fireball.wav", 40},
    {"data\\audio\\fireball.wav", 40},      {"data\\audio\\fireball.wav", 40},
    {"data\\audio\\tir2.ogg", 45},          {"data\\audio\\fireballhit.wav", 40},
    {"data\\audio\\octopus.wav", 0},        {"data\\audio\\pump.ogg", 0},
    {"data\\audio\\weirdxplo.ogg", 95},     {"data\\audio\\beaming.wav", 0},
    {"data\\audio\\mante.wav", 80},         {"data\\audio\\worm.ogg", 80},
    {"data\\audio\\tchoo.wav", 0},          {"data\\audio\\killship.ogg", 50},
    {"data\\audio\\laser.wav", 70},         {"data\\audio\\laserguntiny2.ogg", 60},
    {"data\\audio\\missile.ogg", 70},       {"data\\audio\\flyshot.ogg", 60},
    {"data\\audio\\firewolf.ogg", 75},      {"data\\audio\\oeuf.wav", 65},
    {"data\\audio\\eyegloup.wav", 85},      {"data\\audio\\birth.ogg", 70},
    {"data\\audio\\razorlaser.ogg", 0},     {"data\\audio\\explowe.ogg", 75},
    {"data\\audio\\teleport.ogg", 80},      {"data\\audio\\teleportback.ogg", 80},
    {"data\\audio\\firesnake.wav", 50},     {"data\\audio\\alert.ogg", 80},
    {"data\\audio\\elephant.ogg", 100},     {"data\\audio\\laserelph.ogg", 90},
    {"data\\audio\\elephantevil.ogg", 100}, {"data\\audio\\mante.wav", 75},
    {nullptr, 100},                         {"data\\audio\\razor2.ogg", 80},
    {"data\\audio\\gotbonus.wav", 50},      {"data\\audio\\gameover.ogg", 100},
};

// The order of loading: one-shots, the first loops, the three fireballs,
// the last loops, then the title screen's sound.
const int kOneShotsFirst[] = {0,  1,  2,  3,  4,  5,  11, 29, 36, 37, 16, 19, 24, 26, 32, 20,
                              21, 22, 10, 14, 25, 33, 17, 23, 27, 30, 40, 31, 34, 35, 41};
const int kLoopsFirst[] = {ElectricLoop, PumpLoop, BeamingLoop, TchooLoop};
// Three objects of the same file, so one fireball can start while another still sounds.
const int kFireballs[] = {FireballSound1, FireballSound2, FireballSound3};
const int kLoopsLast[] = {OctopusLoop, RazorLaserLoop};

void LoadOneShot(int slot) {
    SoundBank[slot] = LoadSound(MakeFullPath(kSlotFiles[slot].file));
    // Replaces the 100 that LoadSound starts with; ShotSound, for example, drops to 50.
    if (SoundBank[slot]) SoundBank[slot]->SetSoundVolume(kSlotFiles[slot].volume);
}

// A loop plays from now on, silent until its effect raises the volume.
void LoadLoop(int slot) {
    QorSound* sound = new QorSound;
    SoundBank[slot] = sound;
    sound->LoadSoundFile(MakeFullPath(kSlotFiles[slot].file), 0, true, 1);
    sound->SetSoundVolume(0);
    sound->PlaySample();
}

void DeleteSlot(int slot) {
    if (!SoundBank[slot]) return;
    delete SoundBank[slot];
    // The null makes a second delete of the slot a no-op and lets the slot calls see it as empty.
    SoundBank[slot] = nullptr;
}

RunStateRegistration soundReset([] {
    FreeSoundBank();
    // FreeSoundBank leaves the name as it was, so it is cleared here.
    LastMusicName[0] = '\0';
});

}  // namespace

QorSound* LoadSound(const char* file) {
    QorSound* sound = new QorSound;
    sound->LoadSoundFile(file, 100, false, 1);
    return sound;
}

// Expects an empty bank, since the loaders overwrite slot pointers without deleting what they
// held.
void LoadSoundBank() {
    for (int slot : kOneShotsFirst) LoadOneShot(slot);
    for (int slot : kLoopsFirst) LoadLoop(slot);
    for (int slot : kFireballs) LoadOneShot(slot);
    for (int slot : kLoopsLast) LoadLoop(slot);
    LoadOneShot(RazorSound);
}

void FreeSoundBank() {
    const int first[] = {GameOverSound, GotBonusSound, MusicStream, 0, 2, 1, 3, 4, 5, 7, 8, 9, 6};
    for (int slot : first) DeleteSlot(slot);
    // With slots 0 to 9, 38, 40 and 41 gone above, this range and RazorSound (39) complete all 42.
    for (int slot = 10; slot <= 37; ++slot) DeleteSlot(slot);
    DeleteSlot(RazorSound);
}

void PlayMusic(const char* file) {
    if (!file) return;
    // A name longer than any path is not cut into another one: it stays
    // empty, and its stream fails to open.
    char name[kMaxPath] = {};
    // Strictly less leaves room for the terminator: a name of kMaxPath - 1 characters still fits.
    if (std::strlen(file) < sizeof name) std::memcpy(name, file, std::strlen(file) + 1);
    // The name alone is not enough: after FreeSoundBank it may still match while the slot is null,
    // and the track must then be started again.
    if (std::strcmp(name, LastMusicName) == 0 && SoundBank[MusicStream]) return;
    std::memcpy(LastMusicName, name, sizeof LastMusicName);
    // Has to come before the slot is reassigned, because the slot holds the pointer through which
    // the old track is deleted.
    DeleteSlot(MusicStream);
    QorSound* music = new QorSound;
    SoundBank[MusicStream] = music;
    music->LoadStream(name);
    music->SetSoundVolume(100);
    music->PlayStream(true);
}

void PlaySlot(SoundSlot slot) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->PlaySample();
}

bool IsSlotPlaying(SoundSlot slot) { return SoundBank[slot] != nullptr && SoundBank[slot]->IsSoundPlaying(); }

// Lets a caller ask on every frame without restarting the sound; on an empty slot both calls do
// nothing.
void PlaySlotUnlessPlaying(SoundSlot slot) {
    if (!IsSlotPlaying(slot)) PlaySlot(slot);
}

// This is how a loop is heard and hushed: volume 0 silences it while it keeps running.
void SetSlotVolume(SoundSlot slot, int volume) {
    if (SoundBank[slot] != nullptr) SoundBank[slot]->SetSoundVolume(volume);
}
