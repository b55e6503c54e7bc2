// The game's sound effects, loaded once at start-up into a fixed table of
// slots, and the current music track (slot MusicStream).
#pragma once

#include "engine/system/Paths.h"

class QorSound;

enum SoundSlot : int {
    InsectExploSound = 0,
    SimpleAlienHitSound = 1,
    ExploWolfSound = 2,
    SnakeDeadSound = 3,
    WaveStartSound = 4,
    ShotSound = 5,
    ElectricLoop = 6,
    FireballSound1 = 7,
    FireballSound2 = 8,
    FireballSound3 = 9,
    Tir2Sound = 10,
    FireballHitSound = 11,
    OctopusLoop = 12,
    PumpLoop = 13,
    WeirdXploSound = 14,
    BeamingLoop = 15,
    ManteSound = 16,
    WormSound = 17,
    TchooLoop = 18,
    KillShipSound = 19,
    LaserSound = 20,
    LaserGunTinySound = 21,
    MissileSound = 22,
    FlyShotSound = 23,
    FireWolfSound = 24,
    OeufSound = 25,
    EyeGloupSound = 26,
    BirthSound = 27,
    RazorLaserLoop = 28,
    ExploWeSound = 29,
    TeleportSound = 30,
    TeleportBackSound = 31,
    FireSnakeSound = 32,
    AlertSound = 33,
    ElephantSound = 34,
    LaserElphSound = 35,
    ElephantEvilSound = 36,
    ManteSound2 = 37,
    MusicStream = 38,
    RazorSound = 39,
    GotBonusSound = 40,
    GameOverSound = 41,
    SoundSlotCount = 42
};

// One sound object per slot; all null before LoadSoundBank.
extern QorSound* SoundBank[SoundSlotCount];
// The full path of the track PlayMusic last started; empty at start.
extern char LastMusicName[kMaxPath];

// Fills every slot but MusicStream; the six loops play silently from then on.
void LoadSoundBank();
// Deletes every sound object of the bank and sets its slot to null.
void FreeSoundBank();
// A new sound loaded from file (an absolute path) at volume 100, no loop,
// one copy.
QorSound* LoadSound(const char* file);
// Makes file (an absolute path to an Ogg Vorbis file) the current track,
// looping at volume 100; the same name while the track exists plays on.
void PlayMusic(const char* file);

// The calls on one slot. A slot without a sound (the bank not loaded, a
// file missing) plays nothing, counts as not playing and takes no volume.
void PlaySlot(SoundSlot slot);
bool IsSlotPlaying(SoundSlot slot);
void PlaySlotUnlessPlaying(SoundSlot slot);
void SetSlotVolume(SoundSlot slot, int volume);
