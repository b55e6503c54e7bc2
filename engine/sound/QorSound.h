// QorSound: one sound of the game. Either a sample, loaded whole from a
// ".wav" or ".ogg" file into 1 to 9 DirectSound buffers played in turn (so
// that a sound can overlap itself), or a streamed Ogg Vorbis track played
// through one looping buffer whose halves a thread of its own refills.
//
// Volumes run 0..100 and are scaled by the music or the effects master
// volume, then turned into attenuations through a table; pans run
// -100..100. The first QorSound sets up the sound device and the last one
// destroyed releases it. Everything runs on the main thread except a
// stream's own thread.
#pragma once

// Only the decoder's calls are used, not its ready-made file callbacks.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/core/windows.h"
#include "platform/dsound/waveformat.h"

class IDirectSound;
class IDirectSoundBuffer;
class IDirectSoundNotify;

constexpr int kMaxSoundCopies = 9;
// The stream buffer and its two halves.
constexpr int kStreamBufferBytes = 32768;
constexpr int kStreamHalfBytes = 16384;

class QorSound {
public:
    QorSound();
    ~QorSound();
    QorSound(const QorSound&) = delete;
    QorSound& operator=(const QorSound&) = delete;

    // Loads a sample (file: a full path). ".ogg" in the file name (its last
    // component, case-sensitive) decodes it with vorbisfile; anything else
    // is read as a wave image. copies is limited to 1..9. False leaves the
    // object empty.
    bool LoadSoundFile(const char* file, int volume, bool loop, int copies);
    // Plays the next copy from its start.
    void PlaySample();
    // Stops every copy.
    void StopSample();
    bool IsSoundPlaying();
    // Stores the volume (limited to 0..100) and applies it to every copy.
    void SetSoundVolume(int volume);
    // Applies a pan (limited to -100..100) to every copy.
    void SetSoundPan(int pan);
    // A negative value leaves that master as it is. Samples take a new
    // master at their next PlaySample or SetSoundVolume, the music track at
    // its thread's next pass.
    static void SetMasterVolumes(int music, int effects);

    // Prepares the object to stream an Ogg Vorbis file (a full path). A file
    // that holds no Ogg Vorbis stream shows a message box.
    bool LoadStream(const char* file);
    // Starts the stream from its beginning; with loop the track starts
    // again at its end.
    void PlayStream(bool loop);
    // Stops the stream buffer and ends the streaming thread (waits for it).
    void StopStreamThread();

    // The decoder's callbacks over the file image in memory; source is the
    // QorSound.
    static size_t MemoryRead(void* destination, size_t size, size_t count, void* source);
    static int MemorySeek(void* source, ogg_int64_t offset, int origin);
    static int MemoryClose(void* source);
    static long MemoryTell(void* source);

private:
    static bool InitSoundDevice();
    static void BuildVolumeTables();
    int ReadSoundFile(const char* file);
    int FindWaveChunks(const uint8_t* image, int size);
    bool DecodeOggSample(const char* file);
    IDirectSoundBuffer* CreateCopyBuffer(int copy, int bytes, bool stream);
    // Makes and fills every copy's buffer from the sample data; on failure
    // the object is emptied.
    bool MakeSampleBuffers();
    static void ClearSoundBuffer(IDirectSoundBuffer* buffer);
    // 16-bit PCM of the decoder's channels and rate.
    static WAVEFORMATEX DecodedFormat(int channels, long rate);
    void ReleaseBuffers();
    void RestoreSampleBuffers();
    void FreeSoundData();
    // Applies the stored volume (with the master) to every copy; the stream
    // thread calls it without storing anything.
    void ApplyVolume();
    bool StartStreamThread();
    static DWORD StreamThread(LPVOID object);
    void FillStreamHalf(int half);
    void EndStreamPlayback();

    static IDirectSound* SoundDevice;
    static int SoundObjectCount;  // objects that hold a reference to the device
    static std::atomic<int> MusicMasterVolume;
    static std::atomic<int> EffectsMasterVolume;
    static int32_t VolumeTable[101];
    static int32_t PanTable[201];

    int16_t copies_ = 1;
    std::atomic<int32_t> volume_{80};
    std::atomic<int32_t> loop_{0};
    uint8_t music_ = 0;
    int32_t nextCopy_ = 0;
    const WAVEFORMATEX* format_ = nullptr;
    uint8_t* sampleData_ = nullptr;
    int32_t sampleSize_ = 0;
    WAVEFORMATEX streamFormat_{};
    OggVorbis_File decoder_{};
    uint8_t decoderOpen_ = 0;
    IDirectSoundBuffer* buffers_[kMaxSoundCopies] = {};
    IDirectSoundNotify* notify_ = nullptr;
    HANDLE events_[2] = {nullptr, nullptr};
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::atomic<bool> stopRequest_{false};
    std::atomic<bool> active_{false};
    std::atomic<bool> endOfStream_{false};
    uint32_t imagePosition_ = 0;
    int32_t imageSize_ = 0;
    uint8_t* image_ = nullptr;

    // The sample's format, read field by field from the wave image or made
    // for a decoded Ogg sample.
    WAVEFORMATEX sampleFormat_{};
    // True when this object counted itself as a holder of the device.
    bool holdsDevice_ = false;
    // Serialises applying the volume between the main and stream threads,
    // so the last change applied is the last one stored.
    std::mutex volumeLock_;
};
