// Streamed music: the whole Ogg Vorbis file in memory, decoded through four
// memory callbacks into one looping 32768-byte buffer whose halves the
// stream's own thread refills when the play cursor passes their ends.
//
// Shared with the thread: the stop request, active, end of stream, loop and
// volume (atomics), the master volumes (atomics) and buffer 0, which only
// changes while no thread runs. The thread alone touches the decoder and the
// image position while it runs; the main thread joins it before it touches
// them again.

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/sound/QorSound.h"
#include "platform/dsound/dsound.h"

namespace {

constexpr DWORD kEventWaitMs = 50;

}  // namespace

bool QorSound::LoadStream(const char* file) {
    music_ = 1;
    StopStreamThread();
    FreeSoundData();
    if (!file || ReadSoundFile(file) <= 0) return false;

    ov_callbacks callbacks;
    callbacks.read_func = &QorSound::MemoryRead;
    callbacks.seek_func = &QorSound::MemorySeek;
    callbacks.close_func = &QorSound::MemoryClose;
    callbacks.tell_func = &QorSound::MemoryTell;
    int opened = ov_open_callbacks(this, &decoder_, nullptr, 0, callbacks);
    vorbis_info* info = ov_info(&decoder_, -1);
    if (!info) {
        if (opened == 0) ov_clear(&decoder_);
        MessageBoxA(nullptr, "error could not detect ogg file", "error", MB_OK);
        return false;
    }
    streamFormat_ = DecodedFormat(info->channels, info->rate);
    decoderOpen_ = 1;
    format_ = &streamFormat_;
    if (!CreateCopyBuffer(0, kStreamBufferBytes, true)) return false;
    endOfStream_ = false;
    ov_time_seek(&decoder_, 0.0);
    SetSoundPan(0);
    return true;
}

void QorSound::PlayStream(bool loop) {
    StopStreamThread();
    if (!buffers_[0]) return;
    if (decoderOpen_) ov_time_seek(&decoder_, 0.0);
    buffers_[0]->Stop();
    buffers_[0]->SetCurrentPosition(0);
    loop_ = loop ? 1 : 0;
    endOfStream_ = false;
    StartStreamThread();
    if (buffers_[0]->Play(0, 0, DSBPLAY_LOOPING) == DSERR_BUFFERLOST) RestoreSampleBuffers();
    SetSoundVolume(volume_);
}

bool QorSound::StartStreamThread() {
    active_ = false;
    if (!buffers_[0]) return false;
    buffers_[0]->Stop();
    thread_ = CreateThread(nullptr, 0, &QorSound::StreamThread, this, 0, &threadId_);
    if (!thread_) return false;
    while (!active_) Sleep(0);
    SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

DWORD QorSound::StreamThread(LPVOID object) {
    QorSound* s = static_cast<QorSound*>(object);
    // Events of this stream only: two streams, or two copies of the
    // program, never wake each other.
    IDirectSoundNotify* notify = nullptr;
    if (FAILED(s->buffers_[0]->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))) ||
        !notify) {
        s->active_ = true;
        return 0;
    }
    s->notify_ = notify;
    s->events_[0] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    s->events_[1] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!s->events_[0] || !s->events_[1]) {
        s->active_ = true;
        return 0;
    }
    DSBPOSITIONNOTIFY positions[2] = {{0, s->events_[0]}, {kStreamHalfBytes, s->events_[1]}};
    if (FAILED(notify->SetNotificationPositions(2, positions))) {
        s->active_ = true;
        return 0;
    }
    s->stopRequest_ = false;
    s->active_ = true;

    int appliedMaster = INT_MIN;  // applies on the first pass
    for (;;) {
        int master = MusicMasterVolume.load();
        if (master != appliedMaster) {
            s->ApplyVolume();
            appliedMaster = master;
        }
        // Event 1: the cursor wrapped to the start, half 1 has just played.
        if (WaitForSingleObject(s->events_[0], kEventWaitMs) == WAIT_OBJECT_0) {
            s->FillStreamHalf(1);
            Sleep(0);
        }
        // Event 2: the cursor reached the middle, half 0 has just played.
        if (WaitForSingleObject(s->events_[1], kEventWaitMs) == WAIT_OBJECT_0) {
            s->FillStreamHalf(0);
            Sleep(0);
        }
        if (!s->buffers_[0] || s->stopRequest_) break;
        Sleep(0);
    }
    return 0;
}

void QorSound::FillStreamHalf(int half) {
    IDirectSoundBuffer* buffer = buffers_[0];
    if (!buffer) return;
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(static_cast<DWORD>(half * kStreamHalfBytes), kStreamHalfBytes, &p1, &n1, &p2, &n2,
                            0))) {
        buffer->Restore();
        return;
    }
    char* out = static_cast<char*>(p1);
    std::memset(out, 0, n1);
    long last = 1;
    if (!endOfStream_) {
        DWORD filled = 0;
        while (!stopRequest_ && filled < n1) {
            int bitstream = 0;
            last = ov_read(&decoder_, out + filled, static_cast<int>(n1 - filled), 0, 2, 1, &bitstream);
            if (last > 0) {
                filled += static_cast<DWORD>(last);
                continue;
            }
            // The end of the track, or a decoding error: the rest of this
            // half stays silent.
            if (loop_) {
                ov_time_seek(&decoder_, 0.0);
                endOfStream_ = false;
            } else {
                endOfStream_ = true;
            }
            break;
        }
    }
    if (last < 0) std::memset(out, 0, n1);
    buffer->Unlock(p1, n1, p2, n2);
    if (endOfStream_) EndStreamPlayback();
}

void QorSound::EndStreamPlayback() {
    IDirectSoundBuffer* buffer = buffers_[0];
    if (!buffer) return;
    buffer->Stop();
    ClearSoundBuffer(buffer);
    ov_time_seek(&decoder_, 0.0);
}

void QorSound::StopStreamThread() {
    active_ = false;
    stopRequest_ = true;
    if (buffers_[0]) buffers_[0]->Stop();
    if (thread_) {
        // The thread looks at the request after every pass (about 100 ms
        // and one refill at most); it is never cut off.
        WaitForSingleObject(thread_, INFINITE);
        if (notify_) {
            notify_->Release();
            notify_ = nullptr;
        }
        for (HANDLE& event : events_) {
            if (event) CloseHandle(event);
            event = nullptr;
        }
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    Sleep(0);
}

// ---------------------------------------------------------------- memory callbacks

size_t QorSound::MemoryRead(void* destination, size_t size, size_t count, void* source) {
    QorSound* s = static_cast<QorSound*>(source);
    if (!s || size == 0 || !destination) return 0;
    size_t left = static_cast<size_t>(s->imageSize_) - std::min<size_t>(s->imagePosition_, s->imageSize_);
    size_t n = std::min(left, count <= left / size ? size * count : left);
    n -= n % size;
    if (n) std::memcpy(destination, s->image_ + s->imagePosition_, n);
    s->imagePosition_ += static_cast<uint32_t>(n);
    return n / size;
}

int QorSound::MemorySeek(void* source, ogg_int64_t offset, int origin) {
    QorSound* s = static_cast<QorSound*>(source);
    if (!s) return -1;
    int64_t size = s->imageSize_;
    int64_t position;
    switch (origin) {
        case SEEK_SET: position = offset; break;
        case SEEK_CUR: position = static_cast<int64_t>(s->imagePosition_) + offset; break;
        case SEEK_END: position = size + offset; break;
        default: position = size; break;
    }
    if (position < 0 || position > size) position = size;
    s->imagePosition_ = static_cast<uint32_t>(position);
    return 0;
}

int QorSound::MemoryClose(void*) { return 0; }

long QorSound::MemoryTell(void* source) {
    QorSound* s = static_cast<QorSound*>(source);
    if (!s) return -1;
    return static_cast<long>(s->imagePosition_);
}
