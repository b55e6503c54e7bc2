// Sound samples: the device, the volume and pan tables, wave and Ogg
// loading, and playing copies in turn.

#include "engine/sound/QorSound.h"
#include "engine/system/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/system/SystemServices.h"
#include "platform/dsound/dsound.h"

#ifdef QOR_HAVE_DUMB
#include <dumb.h>
#endif

// Loads a sample whole into memory, copies it into one or more DirectSound buffers and plays those
// in turn, so that a sound can overlap itself. LoadSoundFile drops the previous sample, then reads
// a wave file or decodes an Ogg one; both paths end in MakeSampleBuffers, and the memory image is
// kept so that lost buffers can be refilled. All objects share one device, opened by the first and
// released when the last holder is destroyed. Volumes and pans are percentages, turned into
// DirectSound's hundredths of a decibel by tables that InitSoundDevice builds.
IDirectSound* QorSound::SoundDevice = nullptr;
// Counts the objects that hold the device, not all objects: one whose set-up failed is left out
// until CreateCopyBuffer finds a device for it.
int QorSound::SoundObjectCount = 0;
std::atomic<int> QorSound::MusicMasterVolume{100};
std::atomic<int> QorSound::EffectsMasterVolume{100};
// Indexed by a percentage from 0 to 100, while PanTable is indexed by pan + 100 for pans from -100
// to 100.
int32_t QorSound::VolumeTable[101];
int32_t QorSound::PanTable[201];

namespace {

// DirectSound refuses SetVolume and SetPan on a buffer created without the matching control flag.
// Global focus keeps the sound audible when another window is in front.
constexpr DWORD kBufferFlags =
    DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;

// Output rate of the module renderer; kept for the renderer's set-up only,
// since no module is ever loaded.
int ModuleRendererRate = 44100;

// Added to the allocation behind a file image or decoded block, and not counted in imageSize_.
constexpr int kSpareImageBytes = 1024;

// True when the last component of the path holds ".ogg" (case-sensitive,
// so a folder named "x.ogg" or a name in ".OGG" is not taken for Ogg).
bool IsOggName(const char* file) { return std::strstr(LastPathComponent(file), ".ogg") != nullptr; }

// Puts the value together from bytes, low byte first, so neither alignment nor the machine's byte
// order matters.
uint16_t ReadWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadDword(const uint8_t* p) {
    // The casts come before the shifts so that a top byte of 128 or more cannot run into the sign
    // bit of an int. The bytes 44 AC 00 00 (hex) give 44100.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Copies bytes into a whole buffer; false when it cannot be locked.
bool FillBuffer(IDirectSoundBuffer* buffer, const uint8_t* data, int size) {
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) return false;
    // Locking the entire buffer from offset 0 gives one piece, so copying to p1 is enough; the
    // smaller of the two sizes bounds the copy.
    if (data) std::memcpy(p1, data, std::min<size_t>(n1, static_cast<size_t>(size)));
    buffer->Unlock(p1, n1, p2, n2);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- buffers

void QorSound::ClearSoundBuffer(IDirectSoundBuffer* buffer) {
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // A new buffer's contents are not defined, so CreateCopyBuffer clears it here before handing
    // it out. Failure to lock is silently accepted.
    if (FAILED(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) return;
    std::memset(p1, 0, n1);
    if (p2) std::memset(p2, 0, n2);
    buffer->Unlock(p1, n1, p2, n2);
}

WAVEFORMATEX QorSound::DecodedFormat(int channels, long rate) {
    // Fixed at 16 bits to match the two-byte samples that DecodeOggSample asks ov_read for.
    return MakePcmFormat(channels, static_cast<int>(rate), 16);
}

bool QorSound::MakeSampleBuffers() {
    // It is all copies or none: one failure frees the whole sample, including buffers already made
    // and the memory image.
    for (int c = 0; c < copies_; ++c) {
        IDirectSoundBuffer* buffer = CreateCopyBuffer(c, sampleSize_, false);
        if (!buffer) {
            FreeSoundData();
            return false;
        }
        if (!FillBuffer(buffer, sampleData_, sampleSize_)) {
            // The slot must be emptied along with the release, or FreeSoundData would release the
            // same buffer a second time.
            buffer->Release();
            buffers_[c] = nullptr;
            FreeSoundData();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- device

void QorSound::BuildVolumeTables() {
    // The logarithm of 0 has no finite value, so silence is set by hand to DirectSound's minimum.
    VolumeTable[0] = -10000;
    for (int i = 1; i <= 100; ++i) {
        // Attenuation follows the logarithm of the percentage: 100 gives 0, 50 gives -831 (8.31 dB
        // quieter) and 1 gives -5523.
        double v = -100.0 * std::log(i / 100.0) / std::log(0.92);
        VolumeTable[i] = std::max(static_cast<int32_t>(v), -10000);
    }
    PanTable[0] = -10000;
    PanTable[200] = 10000;
    for (int i = 1; i <= 100; ++i) {
        // Same curve with a steeper base: entry 50, a pan of -50, gives -1505, and entry 100, the
        // centre, gives 0. Entry 1 works out at -10001, just past the range, which is why the
        // result is clamped.
        double v = -100.0 * std::log(i / 100.0) / std::log(0.954999);
        int32_t p = std::clamp(static_cast<int32_t>(std::max(v, -20000.0)), -10000, 10000);
        PanTable[i] = p;
        // The right half mirrors the left with the sign turned: entry 150 is 1505.
        PanTable[200 - i] = -p;
    }
}

bool QorSound::InitSoundDevice() {
    BuildVolumeTables();
    // SetCooperativeLevel needs a window handle, so the desktop stands in when no window is in
    // front.
    HWND window = GetForegroundWindow();
    if (!window) window = GetDesktopWindow();
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &device, nullptr)) || !device) return false;
    DSCAPS caps{};
    caps.dwSize = sizeof(caps);
    ModuleRendererRate = 44100;
    // An emulated driver gets half the rate.
    if (SUCCEEDED(device->GetCaps(&caps)) && (caps.dwFlags & DSCAPS_EMULDRIVER)) ModuleRendererRate = 22050;
    if (FAILED(device->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        device->Release();
        return false;
    }
    device->SetSpeakerConfig(DSSPEAKER_STEREO);
#ifdef QOR_HAVE_DUMB
    dumb_register_stdfiles();
    dumb_it_max_to_mix = 64;
#endif
    // Stored after the steps that can fail, so a failed set-up leaves SoundDevice null.
    SoundDevice = device;
    return true;
}

QorSound::QorSound() {
    if (SoundObjectCount == 0) {
        if (!InitSoundDevice()) return;  // not a holder: the next object tries again
    }
    holdsDevice_ = true;
    ++SoundObjectCount;
}

QorSound::~QorSound() {
    StopStreamThread();
    ReleaseBuffers();
    // Buffers and data go before the holder check, because they must be released while the device
    // still exists.
    FreeSoundData();
    if (!holdsDevice_) return;
    holdsDevice_ = false;
    // The last holder closes the device; with the count back at 0, the next object made opens it
    // again.
    if (--SoundObjectCount <= 0) {
        SoundObjectCount = 0;
#ifdef QOR_HAVE_DUMB
        dumb_exit();
#endif
        if (SoundDevice) SoundDevice->Release();
        SoundDevice = nullptr;
    }
}

// ---------------------------------------------------------------- loading

bool QorSound::LoadSoundFile(const char* file, int volume, bool loop, int copies) {
    music_ = 0;
    nextCopy_ = 0;
    // The thread is stopped before anything it might use is freed. From here on the old sample is
    // gone, even if the new file turns out to be unusable.
    StopStreamThread();
    FreeSoundData();
    loop_ = loop ? 1 : 0;
    volume_ = volume;
    // At least one copy, and no more than buffers_ has room for.
    copies_ = static_cast<int16_t>(std::clamp(copies, 1, kMaxSoundCopies));
    ReleaseBuffers();
    active_ = true;
    if (!file) return false;
    if (IsOggName(file)) return DecodeOggSample(file);

    if (ReadSoundFile(file) <= 0) return false;
    int size = FindWaveChunks(image_, imageSize_);
    if (size <= 0) {
        FreeSoundData();
        return false;
    }
    // Set before MakeSampleBuffers, which uses it both as the buffer size and as the number of
    // bytes to copy.
    sampleSize_ = size;
    if (!MakeSampleBuffers()) return false;
    active_ = true;
    SetSoundPan(0);
    return true;
}

int QorSound::ReadSoundFile(const char* file) {
    FILE* f = PlatformFopen(file, "rb");
    if (!f) return 0;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // Refuses empty files and those whose size plus the spare bytes would not fit a signed 32-bit
    // number.
    if (size <= 0 || size > 0x7FFFFFFFL - kSpareImageBytes) {
        std::fclose(f);
        return 0;
    }
    std::free(image_);
    image_ = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size) + kSpareImageBytes, 1));
    imagePosition_ = 0;
    imageSize_ = 0;
    if (!image_) {
        std::fclose(f);
        return 0;
    }
    size_t got = 0;
    if (std::fseek(f, 0, SEEK_SET) == 0) got = std::fread(image_, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    if (got == 0) {
        std::free(image_);
        image_ = nullptr;
        return 0;
    }
    // A short read keeps only the bytes that were read.
    imageSize_ = static_cast<int32_t>(got);
    return imageSize_;
}

int QorSound::FindWaveChunks(const uint8_t* image, int size) {
    format_ = nullptr;
    sampleData_ = nullptr;
    // Searches byte by byte instead of walking from chunk to chunk, so unknown chunks and padding
    // need no handling. The first "data" ends the search, so a "fmt " is noticed only when it
    // comes earlier.
    for (int i = 0; i < size - 5; ++i) {
        // Needs the 8 byte header and the 16 bytes that all format chunks have; the extra size
        // field is read further down only if 2 more bytes exist.
        if (!format_ && std::memcmp(image + i, "fmt ", 4) == 0 && i + 8 + 16 <= size) {
            // The chunk body may sit at any offset: read it field by field.
            const uint8_t* p = image + i + 8;
            sampleFormat_.wFormatTag = ReadWord(p);
            sampleFormat_.nChannels = ReadWord(p + 2);
            sampleFormat_.nSamplesPerSec = ReadDword(p + 4);
            sampleFormat_.nAvgBytesPerSec = ReadDword(p + 8);
            sampleFormat_.nBlockAlign = ReadWord(p + 12);
            sampleFormat_.wBitsPerSample = ReadWord(p + 14);
            sampleFormat_.cbSize = i + 8 + 18 <= size ? ReadWord(p + 16) : 0;
            format_ = &sampleFormat_;
        }
        if (std::memcmp(image + i, "data", 4) == 0 && i + 8 <= size) {
            // Points into the image, so it must not be freed separately and is valid just as long
            // as image_ is.
            sampleData_ = const_cast<uint8_t*>(image) + i + 8;
            uint32_t stated = static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(ReadDword(image + i + 4))));
            // Never more than the bytes that follow the header in the file.
            uint32_t left = static_cast<uint32_t>(size - (i + 8));
            // In a file of 1044 bytes with "data" at 36, 1000 bytes follow the header, so a stated
            // 2000 is cut to 1000. The comparison is unsigned, so a huge stated size is cut as
            // well.
            return static_cast<int>(std::min(stated, left));
        }
    }
    return -1;
}

bool QorSound::DecodeOggSample(const char* file) {
    FreeSoundData();
    FILE* f = PlatformFopen(file, "rb");
    if (!f) return false;
    OggVorbis_File vf;
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        std::fclose(f);  // vorbisfile owns the file only after a successful open
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info) {
        ov_clear(&vf);
        return false;
    }
    // Copied out because info belongs to vf and is gone after ov_clear, which also closes the
    // file.
    int channels = info->channels;
    long rate = info->rate;

    // Decoded once, whole, then copied into every buffer.
    size_t capacity = 65536, total = 0;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(capacity + kSpareImageBytes));
    if (!block) {
        ov_clear(&vf);
        return false;
    }
    bool tooBig = false;
    for (;;) {
        // Keeps at least 4096 bytes free for the next read, doubling from 65536 as needed. The new
        // pointer is held apart in grown, because a failed realloc leaves the old block allocated
        // and it still has to be freed.
        if (capacity - total < 4096) {
            uint8_t* grown = capacity < DSBSIZE_MAX
                                 ? static_cast<uint8_t*>(std::realloc(block, capacity * 2 + kSpareImageBytes))
                                 : nullptr;
            if (!grown) {
                tooBig = true;  // past what a buffer can hold, or out of memory
                break;
            }
            block = grown;
            capacity *= 2;
        }
        int bitstream = 0;
        // Asks for signed 16-bit samples, low byte first. The result is a byte count, often less
        // than the room offered, hence the loop; 0 marks the end and a negative value an error,
        // and both stop it.
        long got = ov_read(&vf, reinterpret_cast<char*>(block + total), static_cast<int>(capacity - total), 0, 2,
                           1, &bitstream);
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    ov_clear(&vf);
    if (tooBig || total == 0 || total > DSBSIZE_MAX) {
        std::free(block);
        return false;
    }
    // The object owns the block from here through image_; sampleData_ is a second pointer to the
    // same memory.
    image_ = block;
    imageSize_ = static_cast<int32_t>(total);
    sampleData_ = block;
    sampleSize_ = static_cast<int32_t>(total);

    sampleFormat_ = DecodedFormat(channels, rate);
    format_ = &sampleFormat_;
    if (!MakeSampleBuffers()) return false;
    SetSoundPan(0);
    return true;
}

IDirectSoundBuffer* QorSound::CreateCopyBuffer(int copy, int bytes, bool stream) {
    if (!SoundDevice) return nullptr;
    // An object made while there was no device, loading once a later object
    // has set one up, holds it from now on: the device is never released
    // under its buffers.
    if (!holdsDevice_) {
        holdsDevice_ = true;
        ++SoundObjectCount;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kBufferFlags | (stream ? DSBCAPS_CTRLPOSITIONNOTIFY : 0u);
    desc.dwBufferBytes = static_cast<DWORD>(bytes);
    WAVEFORMATEX format{};
    // The description points to this local copy, which has to live until CreateSoundBuffer
    // returns.
    if (format_) format = *format_;
    desc.lpwfxFormat = format_ ? &format : nullptr;
    // A buffer already in the slot is stopped and released first, or its reference would be lost
    // when the slot is overwritten.
    if (buffers_[copy]) {
        buffers_[copy]->Stop();
        buffers_[copy]->Release();
        buffers_[copy] = nullptr;
    }
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(SoundDevice->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer) return nullptr;
    ClearSoundBuffer(buffer);
    buffers_[copy] = buffer;
    return buffer;
}

void QorSound::ReleaseBuffers() {
    for (auto*& buffer : buffers_) {
        if (!buffer) continue;
        buffer->Stop();
        buffer->Release();
        buffer = nullptr;
    }
}

void QorSound::FreeSoundData() {
    // A stream's thread must be gone before its buffer is.
    if (thread_) StopStreamThread();
    if (notify_) {
        notify_->Release();
        notify_ = nullptr;
    }
    ReleaseBuffers();
    // The decoder may be cleared just once after it was opened, which decoderOpen_ keeps track of;
    // this also makes a repeated call harmless.
    if (decoderOpen_) ov_clear(&decoder_);
    decoderOpen_ = 0;
    std::free(image_);
    image_ = nullptr;
    sampleData_ = nullptr;
    sampleSize_ = 0;
    format_ = nullptr;
    imagePosition_ = 0;
    imageSize_ = 0;
}

// ---------------------------------------------------------------- playing

void QorSound::PlaySample() {
    if (!buffers_[0]) return;
    // Steps on before playing: with three copies the order after loading is 1, 2, 0, 1. The oldest
    // copy is the one restarted, so recent ones can ring out.
    if (++nextCopy_ >= copies_) nextCopy_ = 0;
    IDirectSoundBuffer* buffer = buffers_[nextCopy_];
    if (!buffer) return;
    buffer->SetCurrentPosition(0);
    // Set again at each play, so changes to the master volume since the last one take effect.
    SetSoundVolume(volume_);
    if (buffer->Play(0, 0, loop_ ? DSBPLAY_LOOPING : 0u) == DSERR_BUFFERLOST) RestoreSampleBuffers();
}

void QorSound::RestoreSampleBuffers() {
    // Restore brings back the memory but not the sound in it, so the second loop copies the sample
    // in again.
    for (int c = 0; c < copies_; ++c)
        if (!buffers_[c] || FAILED(buffers_[c]->Restore())) break;
    for (int c = 0; c < copies_; ++c) {
        if (!buffers_[c]) continue;
        if (!FillBuffer(buffers_[c], sampleData_, sampleSize_)) {
            // Releases this buffer with the others (after a stream's thread
            // has ended); there is nothing left to copy from.
            FreeSoundData();
            return;
        }
    }
}

void QorSound::StopSample() {
    if (!buffers_[0]) return;
    for (int c = 0; c < copies_; ++c)
        if (buffers_[c]) buffers_[c]->Stop();
}

bool QorSound::IsSoundPlaying() {
    if (!active_ || !buffers_[0]) return false;
    for (int c = 0; c < copies_; ++c) {
        DWORD status = 0;
        if (buffers_[c] && SUCCEEDED(buffers_[c]->GetStatus(&status)) &&
            (status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING | DSBSTATUS_LOCHARDWARE | DSBSTATUS_LOCSOFTWARE)))
            return true;
    }
    return false;
}

void QorSound::SetSoundVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    ApplyVolume();
}

void QorSound::ApplyVolume() {
    std::lock_guard<std::mutex> guard(volumeLock_);
    int master = music_ ? MusicMasterVolume.load() : EffectsMasterVolume.load();
    // Master 80 with volume 50 gives entry 40, which is -1098. The product is taken in 64 bits
    // because the master volumes are stored without an upper limit. The index stops at 99, so full
    // volume uses entry 99, which is -12.
    int e = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(master) * volume_.load() / 100, 0, 99));
    for (IDirectSoundBuffer* buffer : buffers_) {
        // Buffers are filled from slot 0 without gaps, so the first empty slot ends the list.
        if (!buffer) break;
        buffer->SetVolume(VolumeTable[e]);
    }
}

void QorSound::SetSoundPan(int pan) {
    pan = std::clamp(pan, -100, 100);
    for (IDirectSoundBuffer* buffer : buffers_) {
        if (!buffer) break;
        // Adding 100 moves the range to 0 to 200: a pan of -100 uses entry 0, which silences the
        // right side.
        buffer->SetPan(PanTable[pan + 100]);
    }
}

void QorSound::SetMasterVolumes(int music, int effects) {
    // A negative value leaves that master volume as it is, so one can be changed without the
    // other. Buffers are not touched here; the new value counts at the next ApplyVolume.
    if (music >= 0) MusicMasterVolume = music;
    if (effects >= 0) EffectsMasterVolume = effects;
}
