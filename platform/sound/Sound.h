// Sound output over SDL2 audio with a mixer of our own: static buffers holding
// one converted copy of their samples, duplicates that share it, and play, loop,
// stop and position per buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Integer PCM as WAV files carry it: 8-bit unsigned or 16-bit signed
// little-endian, interleaved when stereo.
struct PcmFormat {
    uint16_t channels;
    uint32_t samplesPerSec;
    uint16_t bitsPerSample;
};

class SoundBuffer;
struct SoundMixer;
struct SoundVoice;

class SoundDevice {
public:
    // Everything is mixed into 16-bit stereo at this rate.
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Opens the default output device; null when no device opens (no driver,
    // no card, no sound server), with SDL's reason in `why` when given.
    static std::unique_ptr<SoundDevice> Open(std::string* why = nullptr);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Converts the PCM once to the device format. Null for what ConvertPcm
    // refuses: a format other than 8/16-bit mono/stereo at 100 to 200000 Hz,
    // less than one whole frame, or too long a sound.
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, const void* data, size_t bytes);

private:
    SoundDevice() = default;
    uint32_t device_ = 0;
    std::shared_ptr<SoundMixer> mixer_;
};

// One playable voice. Its samples are shared with its duplicates; each keeps
// its own position and play state. A buffer may outlive its device, silently.
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // A new voice over the same samples, stopped at position 0.
    std::unique_ptr<SoundBuffer> Duplicate() const;
    // Plays from the current position; a looping voice wraps at the end, any
    // other stops there and goes back to position 0.
    void Play(bool loop);
    // Stops where it is.
    void Stop();
    // Position and length in frames at the device rate; a position at or past
    // the end is refused.
    bool SetPosition(uint32_t frame);
    uint32_t GetPosition() const;
    uint32_t GetLength() const;
    bool IsPlaying() const;

private:
    friend class SoundDevice;
    SoundBuffer() = default;
    std::shared_ptr<SoundMixer> mixer_;
    SoundVoice* voice_ = nullptr;
};

// Sample rates a sound may have, as DirectSound took them, and the longest
// sound after conversion: a buffer of at most 0x0FFFFFFF bytes.
constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
constexpr uint64_t kMaxFrames = 0x0FFFFFFF / (2 * sizeof(int16_t));

// Frames that ConvertPcm makes of these bytes, known before it allocates them;
// 0 for what it refuses.
uint64_t ConvertedFrames(const PcmFormat& format, size_t bytes, int rate);

// Converts integer PCM to interleaved 16-bit stereo at `rate` (linear
// interpolation between source frames; a partial last frame is dropped).
// Empty for a format it refuses (a rate outside kMinRate to kMaxRate among
// them), less than one frame, or a result longer than kMaxFrames.
std::vector<int16_t> ConvertPcm(const PcmFormat& format, const void* data, size_t bytes, int rate);
