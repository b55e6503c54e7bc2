// DirectSound in software: the device, secondary buffers and their position
// notifications, with the names, records and numbers the engine uses. A
// mixer of the layer's own plays every buffer into the host's audio output
// (SDL2's on the desktop host, a sink driven by the tests on the virtual
// host).
//
// The interfaces are plain classes with reference counts: AddRef adds one,
// Release takes one away and destroys the object at zero. Every call is safe
// from any thread; the mixer runs on the host's audio thread.
//
// Mixing rules:
//   - volume in hundredths of a decibel, gain 10^(mB / 2000), -10000 silent;
//   - pan attenuates one side only: a positive pan the left channel by pan
//     mB, a negative pan the right one; centre plays both at 0 dB;
//   - a mono buffer plays at full level on both channels;
//   - every buffer is resampled (linear) from its frequency to the device's;
//   - the sum saturates at the 16-bit limits;
//   - a notification fires when the play cursor reaches or passes its offset
//     in one mix step (a < offset <= b, offset 0 counting as the buffer's
//     end, so it fires on the wrap and never at Play from position 0);
//   - a buffer at -10000 mB costs no sample work, only its cursor moves.
#pragma once

#include "platform/core/windows.h"
#include "platform/dsound/waveformat.h"

// ---------------------------------------------------------------- identifiers
// Interface identifiers (GUID, REFIID, LPCGUID: the core's windows.h).
extern const GUID IID_IDirectSoundNotify;
extern const GUID IID_IDirectSoundBuffer;

// ---------------------------------------------------------------- results
#define DS_OK static_cast<HRESULT>(0)
#define DSERR_ALLOCATED static_cast<HRESULT>(0x8878000Au)
#define DSERR_CONTROLUNAVAIL static_cast<HRESULT>(0x8878001Eu)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL static_cast<HRESULT>(0x88780032u)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED static_cast<HRESULT>(0x88780046u)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT static_cast<HRESULT>(0x88780064u)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER static_cast<HRESULT>(0x88780078u)
#define DSERR_ALREADYINITIALIZED static_cast<HRESULT>(0x88780082u)
#define DSERR_NOAGGREGATION static_cast<HRESULT>(0x80040110u)
#define DSERR_BUFFERLOST static_cast<HRESULT>(0x88780096u)
#define DSERR_OTHERAPPHASPRIO static_cast<HRESULT>(0x887800A0u)
#define DSERR_UNINITIALIZED static_cast<HRESULT>(0x887800AAu)
#define DSERR_NOINTERFACE E_NOINTERFACE

// ---------------------------------------------------------------- numbers
#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2
#define DSSCL_EXCLUSIVE 3
#define DSSCL_WRITEPRIMARY 4

#define DSSPEAKER_HEADPHONE 1
#define DSSPEAKER_MONO 2
#define DSSPEAKER_QUAD 3
#define DSSPEAKER_STEREO 4
#define DSSPEAKER_SURROUND 5

#define DSCAPS_PRIMARYMONO 0x00000001u
#define DSCAPS_PRIMARYSTEREO 0x00000002u
#define DSCAPS_PRIMARY8BIT 0x00000004u
#define DSCAPS_PRIMARY16BIT 0x00000008u
#define DSCAPS_CONTINUOUSRATE 0x00000010u
#define DSCAPS_EMULDRIVER 0x00000020u
#define DSCAPS_CERTIFIED 0x00000040u
#define DSCAPS_SECONDARYMONO 0x00000100u
#define DSCAPS_SECONDARYSTEREO 0x00000200u
#define DSCAPS_SECONDARY8BIT 0x00000400u
#define DSCAPS_SECONDARY16BIT 0x00000800u

#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_LOCSOFTWARE 0x00000008u
#define DSBCAPS_CTRL3D 0x00000010u
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100u
#define DSBCAPS_CTRLFX 0x00000200u
#define DSBCAPS_STICKYFOCUS 0x00004000u
#define DSBCAPS_GLOBALFOCUS 0x00008000u
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000u
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000u
#define DSBCAPS_LOCDEFER 0x00040000u

#define DSBPLAY_LOOPING 0x00000001u

// Status bits. This layer reports PLAYING and LOOPING only: its buffers are
// never lost and never made with DSBCAPS_LOCDEFER.
#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u
#define DSBSTATUS_LOCHARDWARE 0x00000008u
#define DSBSTATUS_LOCSOFTWARE 0x00000010u
#define DSBSTATUS_TERMINATED 0x00000020u

#define DSBLOCK_FROMWRITECURSOR 0x00000001u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

#define DSBPN_OFFSETSTOP 0xFFFFFFFFu

// ---------------------------------------------------------------- records
struct DSCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
    DWORD dwPrimaryBuffers;
    DWORD dwMaxHwMixingAllBuffers;
    DWORD dwMaxHwMixingStaticBuffers;
    DWORD dwMaxHwMixingStreamingBuffers;
    DWORD dwFreeHwMixingAllBuffers;
    DWORD dwFreeHwMixingStaticBuffers;
    DWORD dwFreeHwMixingStreamingBuffers;
    DWORD dwMaxHw3DAllBuffers;
    DWORD dwMaxHw3DStaticBuffers;
    DWORD dwMaxHw3DStreamingBuffers;
    DWORD dwFreeHw3DAllBuffers;
    DWORD dwFreeHw3DStaticBuffers;
    DWORD dwFreeHw3DStreamingBuffers;
    DWORD dwTotalHwMemBytes;
    DWORD dwFreeHwMemBytes;
    DWORD dwMaxContigFreeHwMemBytes;
    DWORD dwUnlockTransferRateHwBuffers;
    DWORD dwPlayCpuOverheadSwBuffers;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
typedef DSCAPS* LPDSCAPS;

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
typedef DSBCAPS* LPDSBCAPS;

struct DSBUFFERDESC {
    DWORD dwSize;  // sizeof(DSBUFFERDESC), or the older size without the last field
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    DWORD guid3DAlgorithm[4];  // the 3D algorithm's identifier; not used
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset;  // byte offset in the buffer, or DSBPN_OFFSETSTOP
    HANDLE hEventNotify;
};
typedef DSBPOSITIONNOTIFY* LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

// ---------------------------------------------------------------- interfaces
class IUnknownLike {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknownLike() = default;
};

// Made by QueryInterface(IID_IDirectSoundNotify) on a buffer created with
// DSBCAPS_CTRLPOSITIONNOTIFY. The positions belong to the buffer; they are
// forgotten when the last reference to this interface goes, so that no
// event handle is signalled after its owner let go of it.
class IDirectSoundNotify : public IUnknownLike {
public:
    // Replaces the buffer's positions (count 0 clears them). The buffer must
    // be stopped: DSERR_INVALIDCALL otherwise.
    virtual HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;
};
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;

class IDirectSoundBuffer : public IUnknownLike {
public:
    virtual HRESULT GetCaps(LPDSBCAPS caps) = 0;
    // Play cursor, and the write cursor a little ahead of it (bytes).
    virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
    virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    // Hands out a copy of the region (two parts when it wraps); Unlock
    // commits what was written into the buffer at once, also while it plays.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                         LPDWORD bytes2, DWORD flags) = 0;
    // Starts at the current position; on a playing buffer only the looping
    // flag changes.
    virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    // DSBFREQUENCY_ORIGINAL (0) returns to the format's rate.
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    // Stops at once; the position stays.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
    // The layer's buffers are never lost: DS_OK.
    virtual HRESULT Restore() = 0;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

class IDirectSound : public IUnknownLike {
public:
    // Secondary buffers only: PCM, 1 or 2 channels, 8 (unsigned) or 16
    // (signed) bits, DSBFREQUENCY_MIN..DSBFREQUENCY_MAX Hz, a block align
    // matching the channels and bits, DSBSIZE_MIN..DSBSIZE_MAX bytes.
    // Anything else fails with DSERR_INVALIDPARAM or DSERR_BADFORMAT.
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, void* outer) = 0;
    virtual HRESULT GetCaps(LPDSCAPS caps) = 0;
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) = 0;
    // Any live window handle, or the desktop window, is accepted.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT Compact() = 0;
    virtual HRESULT GetSpeakerConfig(LPDWORD config) = 0;
    virtual HRESULT SetSpeakerConfig(DWORD config) = 0;
    virtual HRESULT Initialize(LPCGUID device) = 0;
};
typedef IDirectSound* LPDIRECTSOUND;

// Opens the default output (device must be null) and makes the device.
// DSERR_NODRIVER when the host has no audio output, as on a machine
// without sound.
HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* out, void* outer);

