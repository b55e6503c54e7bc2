// The software DirectSound: device, secondary buffers, notifications and the
// mixer that the host's audio thread pulls from.
//
// Locking: every device has one mutex (its core's), taken by the mixer for a
// whole pull and by every buffer call; the callback is short (<= 1024
// frames), so the engine's threads wait at most one pull. Events are
// signalled under that mutex, so once Stop or the last release of a notify
// interface has returned, no event of that buffer is signalled any more.
// Lock hands out a staging copy that Unlock commits under the mutex, so the
// mixer never reads half-written bytes.

#include "platform/dsound/mixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/host/audio_host.h"
#include "platform/host/host.h"

// Turns DirectSound-style calls into one stereo 16-bit stream. DirectSoundCreate claims the single
// device slot, makes a Core and gives it to the host together with Pull; the Device then creates
// Buffers that share this Core. Each Pull has the Core's buffers add their frames into one float
// accumulator through Mix, which also moves the play cursors and signals the notification events.
// A process-wide Registry lists the same buffers for the test views. Where both locks are held
// together, the registry's is taken before the core's, and new code must keep that order.
const GUID IID_IDirectSoundNotify = {0xB0210783u};
const GUID IID_IDirectSoundBuffer = {0x279AFA85u};

namespace {

constexpr int kWantedRate = 44100;
constexpr int kMaxPull = 1024;
constexpr DWORD kWriteAheadMs = 15;

// ---------------------------------------------------------------- shared state

class Buffer;

// Shared by the Device and its Buffers, so a buffer released after its device still has a mutex to
// lock. The host holds only a raw pointer to it.
struct Core {
    std::mutex lock;
    std::vector<Buffer*> buffers;  // live buffers of this device
    int rate = kWantedRate;
    bool open = false;
    // Interleaved left and right sums for one chunk of a pull; its size is why Pull never mixes
    // more than kMaxPull frames at a time.
    float mix[2 * kMaxPull];
};

struct Registry {
    std::mutex lock;
    std::vector<Buffer*> buffers;  // every live buffer, oldest first
    bool recording = false;
    bool deviceExists = false;
};
Registry& DeviceRegistry() {
    // Allocated once and never deleted, so buffers released during static destruction still find a
    // valid registry.
    static Registry* r = new Registry;
    return *r;
}

struct UnlockCounter {
    std::mutex lock;
    std::condition_variable changed;
    uint64_t count = 0;
};
UnlockCounter& Unlocks() {
    static UnlockCounter* u = new UnlockCounter;
    return *u;
}

void CountUnlock() {
    UnlockCounter& u = Unlocks();
    {
        std::lock_guard<std::mutex> guard(u.lock);
        ++u.count;
    }
    // Notified after the mutex is released, so a woken waiter does not at once block on it.
    u.changed.notify_all();
}

float GainOf(LONG millibels) {
    if (millibels <= DSBVOLUME_MIN) return 0.0f;
    if (millibels >= 0) return 1.0f;
    // Hundredths of a decibel become an amplitude factor: -2000 gives 10^-1 = 0.1, and -600 gives
    // about 0.5. The minimum returns exactly 0 above, which Mix tests for to skip silent buffers.
    return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}

bool SameGuid(REFIID a, const GUID& b) { return a.id == b.id; }

// ---------------------------------------------------------------- sample reads

template <bool Eight>
inline float SampleAt(const uint8_t* p) {
    // 8-bit PCM is unsigned around 128, so it is centred and scaled to the 16-bit range: 0 becomes
    // -32768, 128 becomes 0 and 255 becomes 32512.
    if (Eight) return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    int16_t v;
    // memcpy reads the sample without assuming that p is aligned for int16_t.
    std::memcpy(&v, p, 2);
    return static_cast<float>(v);
}

// Adds `count` output frames of one buffer into acc, starting at the 32.32
// frame position pos. A looping buffer wraps; a one-shot buffer is only
// asked for frames before its end.
template <bool Eight, bool Stereo>
void MixFrames(const uint8_t* data, uint32_t frames, bool looping, uint64_t pos, uint64_t step, int count,
               float gainLeft, float gainRight, float* acc) {
    constexpr int kBytes = Eight ? 1 : 2;
    // The frame size comes from the template arguments, not from the buffer's nBlockAlign;
    // FormatAccepted makes sure that the two agree.
    constexpr int kAlign = kBytes * (Stereo ? 2 : 1);
    const uint64_t span = static_cast<uint64_t>(frames) << 32;
    const float kFraction = 1.0f / 4294967296.0f;
    for (int k = 0; k < count; ++k) {
        uint32_t i = static_cast<uint32_t>(pos >> 32);
        uint32_t j = i + 1;
        // The frame after the last one is frame 0 in a loop, which keeps the seam interpolated. A
        // one-shot buffer repeats its last frame instead of reading past the data.
        if (j >= frames) j = looping ? 0 : i;
        // The low 32 bits of pos are the fraction between frames i and j: 0x80000000 gives 0.5,
        // halfway between the two samples.
        float f = static_cast<float>(static_cast<uint32_t>(pos)) * kFraction;
        const uint8_t* a = data + static_cast<size_t>(i) * kAlign;
        const uint8_t* b = data + static_cast<size_t>(j) * kAlign;
        float l0 = SampleAt<Eight>(a), l1 = SampleAt<Eight>(b);
        float left = l0 + (l1 - l0) * f;
        float right = left;
        if (Stereo) {
            float r0 = SampleAt<Eight>(a + kBytes), r1 = SampleAt<Eight>(b + kBytes);
            right = r0 + (r1 - r0) * f;
        }
        acc[2 * k] += left * gainLeft;
        acc[2 * k + 1] += right * gainRight;
        pos += step;
        // A remainder rather than one subtraction, because a step can be longer than a tiny
        // buffer: with one frame and a step of 2.25, pos goes from 0 to 2.25 and wraps to 0.25.
        if (pos >= span) pos %= span;
    }
}

// ---------------------------------------------------------------- buffer

class Notify;

class Buffer final : public IDirectSoundBuffer {
public:
    // The caller must have checked the format and size: a block align of 0 would divide by zero
    // here. The reference count starts at 1, which belongs to whoever asked for the buffer.
    Buffer(std::shared_ptr<Core> core, DWORD flags, DWORD bytes, const WAVEFORMATEX& format)
        : core_(std::move(core)), flags_(flags), bytes_(bytes), format_(format) {
        format_.cbSize = 0;
        align_ = format_.nBlockAlign;
        // Rounds down, so trailing bytes that do not fill a frame are never played: 1001 bytes of
        // 4-byte frames give 250 frames.
        frames_ = bytes_ / align_;
        data_.assign(bytes_, 0);
        frequency_ = format_.nSamplesPerSec;
        UpdateStep();
        UpdateGains();
    }

    // Called once the object is in both lists.
    void Register() {
        {
            // The flag is read under the same lock as the insertion, so a concurrent RecordPlayed
            // either finds this buffer in the list or has already set the flag read here. The core
            // lock is not needed for recording_ yet, as the mixer cannot see the buffer before the
            // push_back below.
            std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
            DeviceRegistry().buffers.push_back(this);
            recording_ = DeviceRegistry().recording;
        }
        std::lock_guard<std::mutex> guard(core_->lock);
        core_->buffers.push_back(this);
    }

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++refs_; }
    // The last release runs the destructor, which takes the registry lock and then the core lock.
    // Neither mutex is recursive, so this must not be called with either held.
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetCaps(LPDSBCAPS caps) override {
        if (!caps || caps->dwSize < sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
        // Reports a software buffer whatever location the creator asked for.
        caps->dwFlags = (flags_ & ~DSBCAPS_LOCHARDWARE) | DSBCAPS_LOCSOFTWARE;
        caps->dwBufferBytes = bytes_;
        caps->dwUnlockTransferRate = 0;
        caps->dwPlayCpuOverhead = 0;
        return DS_OK;
    }

    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
        std::lock_guard<std::mutex> guard(core_->lock);
        DWORD p = PlayBytes();
        if (play) *play = p;
        if (write) {
            // The write cursor is computed, not tracked: 15 ms of whole frames ahead of the play
            // cursor. At 44100 Hz with 4-byte frames that is 661 frames, or 2644 bytes. A stopped
            // buffer reports the play cursor for both.
            DWORD ahead = static_cast<DWORD>(static_cast<uint64_t>(frequency_) * kWriteAheadMs / 1000) * align_;
            *write = playing_ ? static_cast<DWORD>((static_cast<uint64_t>(p) + ahead) % bytes_) : p;
        }
        return DS_OK;
    }

    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
        if (!format && !written) return DSERR_INVALIDPARAM;
        DWORD n = std::min<DWORD>(size, sizeof(WAVEFORMATEX));
        if (format) std::memcpy(format, &format_, n);
        // With no format pointer the caller is asking how large the structure is; otherwise this
        // is the number of bytes copied, cut to the caller's size.
        if (written) *written = format ? n : static_cast<DWORD>(sizeof(WAVEFORMATEX));
        return DS_OK;
    }

    HRESULT GetVolume(LONG* volume) override {
        if (!volume) return DSERR_INVALIDPARAM;
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        std::lock_guard<std::mutex> guard(core_->lock);
        *volume = volume_;
        return DS_OK;
    }

    HRESULT GetPan(LONG* pan) override {
        if (!pan) return DSERR_INVALIDPARAM;
        if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        std::lock_guard<std::mutex> guard(core_->lock);
        *pan = pan_;
        return DS_OK;
    }

    HRESULT GetFrequency(LPDWORD frequency) override {
        if (!frequency) return DSERR_INVALIDPARAM;
        if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        std::lock_guard<std::mutex> guard(core_->lock);
        *frequency = frequency_;
        return DS_OK;
    }

    HRESULT GetStatus(LPDWORD status) override {
        if (!status) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(core_->lock);
        *status = StatusLocked();
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                 DWORD flags) override {
        if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(core_->lock);
        if (host::ForcedFailure("DirectSound.Lock")) return DSERR_BUFFERLOST;
        if (flags & DSBLOCK_FROMWRITECURSOR) {
            // The write cursor is worked out here as in GetCurrentPosition, which cannot be called
            // because it takes the core lock already held. The caller's offset is discarded.
            DWORD p = PlayBytes();
            DWORD ahead = static_cast<DWORD>(static_cast<uint64_t>(frequency_) * kWriteAheadMs / 1000) * align_;
            offset = playing_ ? static_cast<DWORD>((static_cast<uint64_t>(p) + ahead) % bytes_) : p;
        }
        if (flags & DSBLOCK_ENTIREBUFFER) bytes = bytes_;
        // Checked only after the flags have replaced offset and bytes, so the values tested are
        // the ones used.
        if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return DSERR_INVALIDPARAM;
        // One lock at a time: a second one would resize staging_ and could leave the first
        // caller's pointers dangling.
        if (locked_) return DSERR_INVALIDCALL;
        // A range that passes the end continues at byte 0. With a 1000-byte buffer, offset 800 and
        // 300 bytes, the first part is 200 bytes and the second 100.
        DWORD first = std::min(bytes, bytes_ - offset);
        DWORD second = bytes - first;
        // Without a second pointer the caller cannot receive the wrapped part, so the lock shrinks
        // to the first part, and bytes1 tells the caller so.
        if (!part2) second = 0;
        staging_.resize(static_cast<size_t>(first) + second);
        // The staging copy starts with the current contents, so bytes the caller leaves alone are
        // written back as they were when locked.
        std::memcpy(staging_.data(), data_.data() + offset, first);
        if (second) std::memcpy(staging_.data() + first, data_.data(), second);
        locked_ = true;
        lockOffset_ = offset;
        lockFirst_ = first;
        lockSecond_ = second;
        *part1 = staging_.data();
        *bytes1 = first;
        if (part2) *part2 = second ? staging_.data() + first : nullptr;
        if (bytes2) *bytes2 = second;
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        std::lock_guard<std::mutex> guard(core_->lock);
        if (host::ForcedFailure("DirectSound.Play")) return DSERR_BUFFERLOST;
        // The cursor is not moved: a stopped buffer resumes where it was, while a one-shot buffer
        // that ran out was already rewound by Mix. On a playing buffer this only updates the
        // looping flag and the count.
        playing_ = true;
        looping_ = (flags & DSBPLAY_LOOPING) != 0;
        ++plays_;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override {
        if (position >= bytes_) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(core_->lock);
        pos_ = static_cast<uint64_t>(position / align_) << 32;
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(core_->lock);
        volume_ = volume;
        UpdateGains();
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(core_->lock);
        pan_ = pan;
        UpdateGains();
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD frequency) override {
        if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        // Resolved before the range check, since the special value is a request and not a rate
        // within the limits.
        if (frequency == DSBFREQUENCY_ORIGINAL) frequency = format_.nSamplesPerSec;
        if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(core_->lock);
        frequency_ = frequency;
        UpdateStep();
        return DS_OK;
    }

    HRESULT Stop() override {
        std::lock_guard<std::mutex> guard(core_->lock);
        // Only a real change from playing to stopped signals the stop events, so a repeated Stop
        // is silent. The cursor stays where it is.
        if (playing_) {
            playing_ = false;
            SignalStop();
        }
        return DS_OK;
    }

    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override {
        {
            std::lock_guard<std::mutex> guard(core_->lock);
            // The pointers must be the ones Lock handed out, and a byte count may be smaller than
            // the locked one but not larger. Both parts are checked before anything is copied, so
            // a refused Unlock changes nothing and the buffer stays locked.
            if (!locked_ || part1 != staging_.data() || bytes1 > lockFirst_) return DSERR_INVALIDPARAM;
            if (bytes2 && (part2 != staging_.data() + lockFirst_ || bytes2 > lockSecond_))
                return DSERR_INVALIDPARAM;
            // Only the first bytes1 bytes are committed, at the locked offset. The second part
            // always belongs at byte 0, as it exists only when the range wrapped.
            std::memcpy(data_.data() + lockOffset_, staging_.data(), bytes1);
            if (bytes2) std::memcpy(data_.data(), staging_.data() + lockFirst_, bytes2);
            locked_ = false;
            // A whole sample's copy is not kept; the stream's halves reuse theirs.
            if (staging_.capacity() > 65536) std::vector<uint8_t>().swap(staging_);
        }
        // Counted after the commit and outside the core lock, so a thread woken by
        // WaitForUnlockCount finds the new bytes in place. Refused calls are not counted.
        CountUnlock();
        return DS_OK;
    }

    HRESULT Restore() override { return DS_OK; }

    // ---- for the notify interface
    HRESULT SetPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) {
        if (count > 0 && !positions) return DSERR_INVALIDPARAM;
        // The whole array is validated before the lock is taken, so one bad entry leaves the
        // previous list untouched.
        for (DWORD i = 0; i < count; ++i) {
            if (!positions[i].hEventNotify) return DSERR_INVALIDPARAM;
            if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= bytes_)
                return DSERR_INVALIDPARAM;
        }
        std::lock_guard<std::mutex> guard(core_->lock);
        if (playing_) return DSERR_INVALIDCALL;
        // Replaces the list rather than adding to it; a count of 0 clears it.
        notes_.assign(positions, positions + count);
        return DS_OK;
    }
    void NotifyOpened() {
        std::lock_guard<std::mutex> guard(core_->lock);
        ++notifiers_;
    }
    void NotifyClosed() {
        std::lock_guard<std::mutex> guard(core_->lock);
        // Each query for the notify interface makes a separate Notify, so the positions are
        // dropped only when the last of them closes. Mix and Stop then have no event handles left
        // to signal.
        if (--notifiers_ == 0) notes_.clear();
    }

    // ---- mixer side, called with the core lock held
    void Mix(float* acc, int count);
    dsound::BufferView View();
    void SetRecording(bool on) {
        recording_ = on;
        // Swapping with an empty vector gives the memory back, which clear() would not.
        if (!on) std::vector<uint8_t>().swap(played_);
    }
    Core* CoreOf() const { return core_.get(); }

private:
    ~Buffer() override {
        {
            // Leaving the registry comes first: while Buffers or RecordPlayed holds this lock, the
            // destructor waits here with all members still intact.
            std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
            auto& list = DeviceRegistry().buffers;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        // Once this block has removed the buffer, the mixer can no longer reach it. The guard is
        // destroyed before the members, so the mutex is unlocked before core_ drops what may be
        // the last reference to it.
        std::lock_guard<std::mutex> guard(core_->lock);
        auto& list = core_->buffers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    DWORD PlayBytes() const { return static_cast<DWORD>(pos_ >> 32) * align_; }
    DWORD StatusLocked() const {
        if (!playing_) return 0;
        return DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0u);
    }
    // Pan only ever lowers the opposite side: with volume 0 and pan 600, left becomes about 0.5
    // and right stays 1. Must be called after each change of volume_ or pan_.
    void UpdateGains() {
        float v = GainOf(volume_);
        gainLeft_ = v * (pan_ > 0 ? GainOf(-pan_) : 1.0f);
        gainRight_ = v * (pan_ < 0 ? GainOf(pan_) : 1.0f);
    }
    void UpdateStep() {
        int rate = core_->rate > 0 ? core_->rate : kWantedRate;
        // Source frames per output frame in 32.32 form: 22050 Hz on a 44100 Hz output gives
        // 0x80000000, half a frame. Mix divides by step_, so it is kept above zero.
        step_ = (static_cast<uint64_t>(frequency_) << 32) / static_cast<uint64_t>(rate);
        if (step_ == 0) step_ = 1;
    }
    void SignalStop() {
        for (const auto& n : notes_)
            if (n.dwOffset == DSBPN_OFFSETSTOP) SetEvent(n.hEventNotify);
    }
    // Signals the offsets the cursor reached or passed going from frame a to
    // frame b (b unwrapped, b >= a).
    void SignalPassed(uint64_t a, uint64_t b) {
        // A slow buffer can mix a short pull without reaching a new whole frame, and then nothing
        // was passed.
        if (b == a) return;
        for (const auto& n : notes_) {
            if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
            // Rounds up to the first frame that starts at or after the offset: byte 6 with 4-byte
            // frames is frame 2.
            uint64_t o = (static_cast<uint64_t>(n.dwOffset) + align_ - 1) / align_;
            // Offset 0 counts as the end of the buffer, so it fires when the cursor wraps or runs
            // out, not when playback starts at 0. An offset among the trailing bytes of a partial
            // frame is treated the same way.
            if (o == 0 || o > frames_) o = frames_;
            // The range excludes a and includes b, so consecutive pulls do not report a position
            // twice. The last test catches positions after a wrap: with 100 frames, a = 90 and b =
            // 110, frame 5 matches as 105. A full lap passes every position, but sets each event
            // just once.
            if (b - a >= frames_ || (a < o && o <= b) || (a < o + frames_ && o + frames_ <= b))
                SetEvent(n.hEventNotify);
        }
    }
    void RecordPassed(uint64_t a, uint64_t b) {
        // At most four laps are recorded per call, which bounds the growth when a very short
        // buffer loops many times in one pull.
        uint64_t n = std::min<uint64_t>(b - a, static_cast<uint64_t>(frames_) * 4);
        uint32_t f = static_cast<uint32_t>(a % frames_);
        // Copies frames a up to but not including b, so the records of successive pulls join
        // without gaps or repeats.
        for (uint64_t k = 0; k < n; ++k) {
            const uint8_t* p = data_.data() + static_cast<size_t>(f) * align_;
            played_.insert(played_.end(), p, p + align_);
            if (++f == frames_) f = 0;
        }
    }

    std::shared_ptr<Core> core_;
    std::atomic<ULONG> refs_{1};
    const DWORD flags_;
    const DWORD bytes_;
    WAVEFORMATEX format_;
    DWORD align_ = 1;
    uint32_t frames_ = 0;
    // The size is fixed at construction, but the contents need the core lock: Unlock writes them
    // while the mixer and View read them.
    std::vector<uint8_t> data_;
    // Everything below is guarded by the core lock.
    LONG volume_ = 0, pan_ = 0;
    DWORD frequency_ = 0;
    float gainLeft_ = 1.0f, gainRight_ = 1.0f;
    uint64_t step_ = 0;
    uint64_t pos_ = 0;  // 32.32 frames
    bool playing_ = false, looping_ = false;
    uint64_t plays_ = 0;
    std::vector<DSBPOSITIONNOTIFY> notes_;
    // Number of live Notify objects; notes_ is emptied when it falls to 0.
    int notifiers_ = 0;
    std::vector<uint8_t> staging_;
    bool locked_ = false;
    DWORD lockOffset_ = 0, lockFirst_ = 0, lockSecond_ = 0;
    bool recording_ = false;
    std::vector<uint8_t> played_;
};

void Buffer::Mix(float* acc, int count) {
    if (!playing_ || frames_ == 0) return;
    const uint64_t span = static_cast<uint64_t>(frames_) << 32;
    const uint64_t start = pos_;
    // Left unwrapped, so that the crossing of the buffer's end can still be seen by the checks and
    // by SignalPassed.
    uint64_t end = start + step_ * static_cast<uint64_t>(count);
    int produced = count;
    bool ends = false;
    if (!looping_ && end >= span) {
        // Rounds up to count the output frames that start before the end: with one source frame
        // left and a step of 0.5, two frames are produced. The rest of the pull gets nothing from
        // this buffer.
        produced = static_cast<int>((span - start + step_ - 1) / step_);
        // Moving end to exactly the buffer's length makes the recording include the last frame and
        // lets positions at the end fire.
        end = span;
        ends = true;
    }
    // A silent buffer skips only the arithmetic; its cursor, recording and events below advance as
    // usual.
    if (gainLeft_ != 0.0f || gainRight_ != 0.0f) {
        const bool eight = format_.wBitsPerSample == 8, stereo = format_.nChannels == 2;
        const uint8_t* d = data_.data();
        if (eight && stereo) MixFrames<true, true>(d, frames_, looping_, start, step_, produced, gainLeft_, gainRight_, acc);
        else if (eight) MixFrames<true, false>(d, frames_, looping_, start, step_, produced, gainLeft_, gainRight_, acc);
        else if (stereo) MixFrames<false, true>(d, frames_, looping_, start, step_, produced, gainLeft_, gainRight_, acc);
        else MixFrames<false, false>(d, frames_, looping_, start, step_, produced, gainLeft_, gainRight_, acc);
    }
    uint64_t a = start >> 32, b = end >> 32;
    if (recording_) RecordPassed(a, b);
    // Runs before the stop handling, so position events are set ahead of the stop event when a
    // one-shot buffer ends in this pull.
    SignalPassed(a, b);
    if (ends) {
        playing_ = false;
        // Rewound on running out, so the next Play starts from the beginning, unlike after Stop.
        pos_ = 0;
        SignalStop();
    } else {
        pos_ = end % span;
    }
}

// The caller must hold the core lock. The vectors are copied, so the view stays usable after the
// buffer has changed or gone.
dsound::BufferView Buffer::View() {
    dsound::BufferView v;
    // Cast to the interface type so the address can be compared with the pointer the buffer's
    // creator received.
    v.id = static_cast<const IDirectSoundBuffer*>(this);
    v.flags = flags_;
    v.bytes = bytes_;
    v.format = format_;
    v.volume = volume_;
    v.pan = pan_;
    v.frequency = frequency_;
    v.status = StatusLocked();
    v.position = PlayBytes();
    v.plays = plays_;
    v.contents = data_;
    v.played = played_;
    return v;
}

// ---------------------------------------------------------------- notify

class Notify final : public IDirectSoundNotify {
public:
    explicit Notify(Buffer* buffer) : buffer_(buffer) {
        // This reference keeps the buffer alive as long as the notify object, even if the
        // application releases the buffer first.
        buffer_->AddRef();
        buffer_->NotifyOpened();
    }
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return DSERR_INVALIDPARAM;
        if (SameGuid(iid, IID_IDirectSoundNotify)) {
            AddRef();
            *out = static_cast<IDirectSoundNotify*>(this);
            return DS_OK;
        }
        // Other interfaces are the buffer's to answer, so a caller can get back from here to the
        // buffer itself.
        return buffer_->QueryInterface(iid, out);
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override {
        return buffer_->SetPositions(count, positions);
    }

private:
    ~Notify() override {
        // Must come before Release, which may delete the buffer.
        buffer_->NotifyClosed();
        buffer_->Release();
    }
    Buffer* buffer_;
    std::atomic<ULONG> refs_{1};
};

HRESULT Buffer::QueryInterface(REFIID iid, void** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (SameGuid(iid, IID_IDirectSoundBuffer)) {
        AddRef();
        *out = static_cast<IDirectSoundBuffer*>(this);
        return DS_OK;
    }
    // Offered only to buffers created with the position-notify flag. The new object's initial
    // reference goes to the caller, so no AddRef follows.
    if (SameGuid(iid, IID_IDirectSoundNotify) && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) {
        *out = static_cast<IDirectSoundNotify*>(new Notify(this));
        return DS_OK;
    }
    return DSERR_NOINTERFACE;
}

// ---------------------------------------------------------------- device

bool FormatAccepted(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels != 1 && f.nChannels != 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
    // Two channels of 16 bits must give 4 bytes. This also rules out a block align of 0 and keeps
    // MixFrames' own frame size in step with the buffer's.
    return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

class Device final : public IDirectSound {
public:
    explicit Device(std::shared_ptr<Core> core) : core_(std::move(core)) {}

    HRESULT QueryInterface(REFIID, void** out) override {
        if (out) *out = nullptr;
        return DSERR_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, void* outer) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DSERR_NOAGGREGATION;
        if (!desc) return DSERR_INVALIDPARAM;
        // Besides the full structure, shorter descriptions are accepted; guid3DAlgorithm is not
        // read here, whichever size is given.
        if (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != offsetof(DSBUFFERDESC, guid3DAlgorithm) &&
            desc->dwSize != 20 && desc->dwSize != 36)
            return DSERR_INVALIDPARAM;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
        if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
        WAVEFORMATEX format;
        std::memcpy(&format, desc->lpwfxFormat, sizeof(format));
        if (!FormatAccepted(format)) return DSERR_BADFORMAT;
        // Guarantees at least one whole frame, so the divisions and remainders by frames_ and its
        // span have a nonzero divisor.
        if (desc->dwBufferBytes < format.nBlockAlign) return DSERR_INVALIDPARAM;
        if (host::ForcedFailure("DirectSound.CreateSoundBuffer")) return DSERR_OUTOFMEMORY;
        Buffer* buffer;
        try {
            // Allocating the object or its sample data can throw; the exception is turned into an
            // error code here rather than reaching the caller.
            buffer = new Buffer(core_, desc->dwFlags, desc->dwBufferBytes, format);
        } catch (...) {
            return DSERR_OUTOFMEMORY;
        }
        // Registered only when fully built, because the audio thread may call Mix as soon as the
        // buffer is in the core's list.
        buffer->Register();
        *out = buffer;
        return DS_OK;
    }

    HRESULT GetCaps(LPDSCAPS caps) override {
        if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
        DWORD size = caps->dwSize;
        // Every field not set below reads as 0, including those for hardware buffers; dwSize is
        // saved and put back around the clearing.
        std::memset(caps, 0, sizeof(DSCAPS));
        caps->dwSize = size;
        caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                        DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO |
                        DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
        caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
        caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
        caps->dwPrimaryBuffers = 1;
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER* duplicate) override {
        if (duplicate) *duplicate = nullptr;
        return DSERR_UNSUPPORTED;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        if (host::ForcedFailure("DirectSound.SetCooperativeLevel")) return DSERR_INVALIDPARAM;
        level_ = level;
        return DS_OK;
    }

    HRESULT Compact() override { return DS_OK; }

    HRESULT GetSpeakerConfig(LPDWORD config) override {
        if (!config) return DSERR_INVALIDPARAM;
        *config = speakers_;
        return DS_OK;
    }
    // The output is always stereo; the setting is only remembered.
    HRESULT SetSpeakerConfig(DWORD config) override {
        speakers_ = config;
        return DS_OK;
    }
    HRESULT Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

private:
    ~Device() override {
        // Closed while core_ is still held, since the host was given a raw pointer to it. The
        // device slot is freed last, so a new DirectSoundCreate is refused until this is finished.
        host::CloseAudio();
        {
            std::lock_guard<std::mutex> guard(core_->lock);
            core_->open = false;
        }
        std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
        DeviceRegistry().deviceExists = false;
    }

    std::shared_ptr<Core> core_;
    std::atomic<ULONG> refs_{1};
    DWORD level_ = 0;
    DWORD speakers_ = DSSPEAKER_STEREO;
};

}  // namespace

// ---------------------------------------------------------------- entry points

HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* out, void* outer) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (device) return DSERR_NODRIVER;  // only the default output exists
    if (host::ForcedFailure("DirectSound.Create")) return DSERR_NODRIVER;
    {
        // Testing and claiming the slot under one lock keeps two simultaneous calls from both
        // going on. From here a failure has to give the slot back, as the OpenAudio branch does.
        std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
        if (DeviceRegistry().deviceExists) return DSERR_ALLOCATED;
        DeviceRegistry().deviceExists = true;
    }
    auto core = std::make_shared<Core>();
    host::AudioFormat format;
    if (!host::OpenAudio(kWantedRate, &dsound::Pull, core.get(), &format)) {
        std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
        DeviceRegistry().deviceExists = false;
        return DSERR_NODRIVER;
    }
    {
        std::lock_guard<std::mutex> guard(core->lock);
        // Uses the rate the host reported, which may differ from the one requested. It is set
        // before the Device exists, so every buffer computes its step from the final rate.
        core->rate = format.rate > 0 ? format.rate : kWantedRate;
        core->open = true;
    }
    *out = new Device(std::move(core));
    return DS_OK;
}

namespace dsound {

void Pull(void* user, int16_t* out, int frames) {
    Core* core = static_cast<Core*>(user);
    while (frames > 0) {
        // A larger request is served in chunks that fit Core::mix: 2500 frames become 1024, 1024
        // and 452. The lock is released between chunks, which lets waiting buffer calls in.
        int n = std::min(frames, kMaxPull);
        {
            std::lock_guard<std::mutex> guard(core->lock);
            float* acc = core->mix;
            // Mix only adds, so the sums must start at 0; with no buffer playing, the output is
            // silence.
            std::fill(acc, acc + 2 * n, 0.0f);
            for (Buffer* b : core->buffers) b->Mix(acc, n);
            for (int i = 0; i < 2 * n; ++i) {
                float v = std::nearbyint(acc[i]);
                // The sums are already on the 16-bit scale but can exceed it: two buffers at 30000
                // give 60000, which becomes 32767. Limiting comes before the conversion, so the
                // cast never sees a value out of range.
                out[i] = static_cast<int16_t>(v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : static_cast<int>(v));
            }
        }
        out += 2 * n;
        frames -= n;
    }
}

std::vector<BufferView> Buffers() {
    std::vector<BufferView> views;
    std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
    for (Buffer* b : DeviceRegistry().buffers) {
        // The registry lock stays held through the loop, so no buffer in the list can finish its
        // destructor meanwhile; the core lock keeps each view consistent with the mixer.
        std::lock_guard<std::mutex> inner(b->CoreOf()->lock);
        views.push_back(b->View());
    }
    return views;
}

void RecordPlayed(bool on) {
    std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
    // Stored for buffers registered later; the loop below applies it to those that already exist.
    DeviceRegistry().recording = on;
    for (Buffer* b : DeviceRegistry().buffers) {
        std::lock_guard<std::mutex> inner(b->CoreOf()->lock);
        b->SetRecording(on);
    }
}

uint64_t UnlockCount() {
    std::lock_guard<std::mutex> guard(Unlocks().lock);
    return Unlocks().count;
}

bool WaitForUnlockCount(uint64_t count, uint32_t timeoutMs) {
    UnlockCounter& u = Unlocks();
    std::unique_lock<std::mutex> guard(u.lock);
    // The condition is tested before waiting, so a count already reached returns at once. The
    // counter is never reset, so to await the next commit, read UnlockCount first and wait for
    // that value plus one.
    return u.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return u.count >= count; });
}

bool DeviceExists() {
    std::lock_guard<std::mutex> guard(DeviceRegistry().lock);
    // True from the moment DirectSoundCreate claims the slot, so also while the audio is still
    // being opened, until the Device's destructor frees it.
    return DeviceRegistry().deviceExists;
}

}  // namespace dsound
