// Sound effects: numbered slots of PCM sounds, each with N voices used in
// turn, found by name. Without an audio device every operation is a silent
// success, and error.log says once that effects are off.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "media/av/WaveFile.h"
#include "platform/sound/Sound.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

// One slot: the sound's PCM and its voices (the first buffer, then duplicates).
struct CDSoundBuffer {
    // Voices a script may give one sound: an effect overlaps itself a handful
    // of times at most, and each voice is a mixer channel of its own.
    static constexpr int32_t kMaxBuffers = 32;

    SoundDevice* device = nullptr;
    std::vector<uint8_t> data;
    // What the sound holds: its data and the converted copy its voices share.
    uint64_t heldBytes = 0;
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    int32_t next = 0;
    CGStr fileName;

    // Refuses, with a line in error.log, a sound that would hold more than
    // `room` bytes, before its converted copy is made.
    int Load(const char* file, int32_t bufferCount, uint64_t room);
    int Play(int32_t loop);
    int Stop();
    void Free();
};

class CDSound {
public:
    // The most the loaded sounds may hold together, data and converted copies:
    // two sounds at the WAV data bound, each with its copy (16-bit stereo at the
    // mixer's rate holds 2 bytes for each byte of data), sixty times what all the
    // shipped effects hold. A script naming many long sounds would otherwise
    // hold gigabytes.
    static constexpr uint64_t kMaxHeldBytes = 4ull * kMaxWaveDataBytes;

    explicit CDSound(HWND window) : m_window(window) {}
    ~CDSound() { Release(); }

    int Initialize(int32_t slotCount);
    int32_t AddWav(const char* file, int32_t bufferCount);
    int Play(int32_t slot, int32_t loop);
    int Stop(int32_t slot);
    void RemoveFrom(int32_t first);
    void Release();
    // 0 when no audio device opened: every operation then does nothing.
    int HasDevice() const { return m_device ? 1 : 0; }
    // Bytes the loaded sounds hold together.
    uint64_t HeldBytes() const;

private:
    HWND m_window;
    int32_t m_slotCount = 0;
    int32_t m_used = 0;
    std::unique_ptr<SoundDevice> m_device;
    std::unique_ptr<CDSoundBuffer[]> m_slots;
};

class CGSoundUnit {
public:
    CGSoundUnit() = default;
    virtual ~CGSoundUnit() { Release(); }

    void SetWindow(HWND window) { m_window = window; }
    int Initialize(int32_t slotCount);
    int32_t AddWav(const char* file, const char* name, int32_t bufferCount);
    int32_t GetIndex(const char* name) const;
    int Play(int32_t slot, int32_t loop);
    int Stop(int32_t slot);
    int StopAll();
    void RemoveAll();
    int Release();

#ifdef MZ_EDITOR_BUILD
    // Editor build: the names of the loaded sounds, in the name table's order.
    CDObjArray<CGStr> GetSoundNameList() const { return m_names.GetKeyList(); }

#endif
private:
    std::unique_ptr<CDSound> m_device;
    CDArrayHash<int32_t> m_names;
    HWND m_window = nullptr;
};

CGSoundUnit* GetSoundUnit();
