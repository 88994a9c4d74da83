/*
 * Mixes the voices of SDL's audio callback into one 16-bit stereo stream and converts WAV-style
 * PCM to that format. SoundDevice::Open starts SDL audio with audioCallback pointed at a shared
 * SoundMixer. CreateBuffer converts samples once with ConvertPcm and registers a heap SoundVoice
 * in the mixer's list; Duplicate adds another voice over the same sample vector. The voice list
 * and every field the audio thread changes are touched under the mixer's lock, and ~SoundBuffer
 * unregisters its voice under that lock before deleting it.
 */
#include "platform/sound/Sound.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

// position counts frames in [0, frames); frames is the sample count divided by the channel count.
struct SoundVoice {
    std::shared_ptr<const std::vector<int16_t>> samples;  // interleaved stereo
    uint32_t frames = 0;
    uint32_t position = 0;
    bool playing = false;
    bool loop = false;
};

// Voices and the lock the audio thread mixes them under. Buffers keep it alive,
// so a buffer released after its device still finds a valid (idle) mixer.
struct SoundMixer {
    std::mutex lock;
    std::vector<SoundVoice*> voices;
    // A 32-bit accumulator, so voices can add past the 16-bit range before the final clamp. It is
    // reused across callbacks and only ever grows.
    std::vector<int32_t> sum;

    // Example: a looping voice of 300 frames at position 200 in a 512-frame call takes 100, wraps,
    // takes 300, wraps, then takes 112 and ends at position 112. Without loop it stops after 100,
    // and the rest of the block has nothing from it.
    void mix(int16_t* out, int frames)
    {
        std::lock_guard<std::mutex> guard(lock);
        size_t n = static_cast<size_t>(frames) * SoundDevice::kChannels;
        if (sum.size() < n) sum.resize(n);
        std::fill(sum.begin(), sum.begin() + n, 0);
        for (SoundVoice* v : voices) {
            int done = 0;
            while (v->playing && done < frames) {
                uint32_t left = v->frames - v->position;
                int take = static_cast<int>(std::min<uint32_t>(left, static_cast<uint32_t>(frames - done)));
                const int16_t* src = v->samples->data() + static_cast<size_t>(v->position) * SoundDevice::kChannels;
                int32_t* dst = sum.data() + static_cast<size_t>(done) * SoundDevice::kChannels;
                for (int i = 0; i < take * SoundDevice::kChannels; ++i) dst[i] += src[i];
                done += take;
                v->position += take;
                if (v->position >= v->frames) {
                    v->position = 0;
                    if (!v->loop) v->playing = false;
                }
            }
        }
        // Two voices at 30000 sum to 60000, which the clamp turns into 32767.
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
    }
};

namespace {

void SDLCALL audioCallback(void* user, Uint8* stream, int len)
{
    // len is in bytes; four bytes make one stereo 16-bit frame.
    static_cast<SoundMixer*>(user)->mix(reinterpret_cast<int16_t*>(stream),
                                        len / static_cast<int>(sizeof(int16_t) * SoundDevice::kChannels));
}

int sampleAt(const uint8_t* p, int bits, size_t frame, int channels, int channel)
{
    size_t i = frame * channels + channel;
    // 8-bit samples are unsigned around 128 and scaled by 256: 255 gives 32512 and 0 gives -32768.
    if (bits == 8) return (static_cast<int>(p[i]) - 128) * 256;
    // 16-bit samples are assembled little-endian, then reinterpreted as signed.
    return static_cast<int16_t>(static_cast<uint16_t>(p[i * 2] | (p[i * 2 + 1] << 8)));
}

} // namespace

// Trace: mono 16-bit at 22050 Hz, 1001 bytes gives 500 frames, since the odd byte is dropped. At
// 44100 that is (22050000 + 11025) / 22050 = 1000 frames, rounded to nearest.
uint64_t ConvertedFrames(const PcmFormat& format, size_t bytes, int rate)
{
    if ((format.channels != 1 && format.channels != 2) || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
        format.samplesPerSec < kMinRate || format.samplesPerSec > kMaxRate || rate <= 0)
        return 0;
    const uint64_t inFrames = bytes / (static_cast<size_t>(format.channels) * format.bitsPerSample / 8);
    if (inFrames == 0) return 0;
    if (format.samplesPerSec == static_cast<uint32_t>(rate)) return inFrames <= kMaxFrames ? inFrames : 0;
    const uint64_t src = format.samplesPerSec;
    // The max keeps a tiny downsample from reaching 0: 1 frame at 200000 Hz to 44100 gives 1.
    const uint64_t out = std::max<uint64_t>(1, (inFrames * static_cast<uint64_t>(rate) + src / 2) / src);
    return out <= kMaxFrames ? out : 0;
}

std::vector<int16_t> ConvertPcm(const PcmFormat& format, const void* data, size_t bytes, int rate)
{
    std::vector<int16_t> out;
    // The converted length is known before anything is allocated for it.
    const uint64_t outFrames = data ? ConvertedFrames(format, bytes, rate) : 0;
    if (outFrames == 0) return out;
    const size_t inFrames = bytes / (static_cast<size_t>(format.channels) * format.bitsPerSample / 8);
    const auto* p = static_cast<const uint8_t*>(data);
    const int ch = format.channels;
    const int bits = format.bitsPerSample;
    if (format.samplesPerSec == static_cast<uint32_t>(rate)) {
        out.resize(inFrames * 2);
        for (size_t f = 0; f < inFrames; ++f) {
            out[f * 2] = static_cast<int16_t>(sampleAt(p, bits, f, ch, 0));
            // For mono, ch - 1 is 0, so both output channels take the one source sample.
            out[f * 2 + 1] = static_cast<int16_t>(sampleAt(p, bits, f, ch, ch - 1));
        }
        return out;
    }
    // Output frame k sits at source position k * src / rate.
    const uint64_t src = format.samplesPerSec;
    out.resize(outFrames * 2);
    for (uint64_t k = 0; k < outFrames; ++k) {
        uint64_t num = k * src;
        // Example: k = 3, src 22050, rate 44100 gives num 66150, i = 1 and frac 22050, halfway
        // between frames 1 and 2.
        size_t i = static_cast<size_t>(num / rate);
        if (i >= inFrames) i = inFrames - 1;
        // At the end, j is clamped to the last frame, so the tail holds the last sample instead of
        // reading past it.
        size_t j = std::min(i + 1, inFrames - 1);
        int64_t frac = static_cast<int64_t>(num % rate);  // in units of 1/rate
        for (int c = 0; c < 2; ++c) {
            int cc = c < ch ? c : ch - 1;
            int64_t a = sampleAt(p, bits, i, ch, cc);
            int64_t b = sampleAt(p, bits, j, ch, cc);
            out[k * 2 + c] = static_cast<int16_t>(a + (b - a) * frac / rate);
        }
    }
    return out;
}

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string* why)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SoundDevice> dev(new SoundDevice);
    dev->mixer_ = std::make_shared<SoundMixer>();
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    // 512 frames per callback.
    want.samples = 512;
    want.callback = audioCallback;
    want.userdata = dev->mixer_.get();
    // No allowed changes: SDL converts to whatever the hardware takes.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->device_ == 0) {
        if (why) *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Unpausing starts the callbacks; until then mix never runs.
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SoundDevice::~SoundDevice()
{
    // Closing waits for the audio thread, so the mixer is idle afterwards.
    SDL_CloseAudioDevice(device_);
    // Buffers still hold the mixer through shared_ptr, so they remain usable after this point and
    // stay silent.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(const PcmFormat& format, const void* data, size_t bytes)
{
    auto samples = std::make_shared<std::vector<int16_t>>(ConvertPcm(format, data, bytes, kRate));
    if (samples->empty()) return nullptr;
    std::unique_ptr<SoundBuffer> b(new SoundBuffer);
    b->mixer_ = mixer_;
    b->voice_ = new SoundVoice;
    b->voice_->frames = static_cast<uint32_t>(samples->size() / kChannels);
    b->voice_->samples = std::move(samples);
    // Locked because the audio thread iterates voices inside mix.
    std::lock_guard<std::mutex> guard(mixer_->lock);
    mixer_->voices.push_back(b->voice_);
    return b;
}

SoundBuffer::~SoundBuffer()
{
    {
        std::lock_guard<std::mutex> guard(mixer_->lock);
        auto& v = mixer_->voices;
        // The voice leaves the list under the lock before it is deleted, so mix cannot reach freed
        // memory.
        v.erase(std::remove(v.begin(), v.end(), voice_), v.end());
    }
    delete voice_;
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const
{
    std::unique_ptr<SoundBuffer> b(new SoundBuffer);
    b->mixer_ = mixer_;
    b->voice_ = new SoundVoice;
    // The new voice keeps its defaults, stopped at position 0, and shares the sample vector rather
    // than copying it.
    std::lock_guard<std::mutex> guard(mixer_->lock);
    b->voice_->samples = voice_->samples;
    b->voice_->frames = voice_->frames;
    mixer_->voices.push_back(b->voice_);
    return b;
}

void SoundBuffer::Play(bool loop)
{
    std::lock_guard<std::mutex> guard(mixer_->lock);
    voice_->loop = loop;
    voice_->playing = true;
}

void SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> guard(mixer_->lock);
    voice_->playing = false;
}

bool SoundBuffer::SetPosition(uint32_t frame)
{
    std::lock_guard<std::mutex> guard(mixer_->lock);
    // Positions run 0 to frames - 1; anything else leaves the position as it was.
    if (frame >= voice_->frames) return false;
    voice_->position = frame;
    return true;
}

uint32_t SoundBuffer::GetPosition() const
{
    std::lock_guard<std::mutex> guard(mixer_->lock);
    return voice_->position;
}

uint32_t SoundBuffer::GetLength() const
{
    // Read without the lock: frames is set before the voice is registered and is never changed
    // after that.
    return voice_->frames;
}

bool SoundBuffer::IsPlaying() const
{
    std::lock_guard<std::mutex> guard(mixer_->lock);
    return voice_->playing;
}
