// SDL's disk audio driver as the witness of a mixer: what the audio thread
// mixes goes to a file, so a test can wait for the mix to move on, and can
// hold the audio thread while several calls must land between two mixes.
#pragma once
#include "tests/support/Wait.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mztest {

// Waits until the driver has mixed at least `frames` frames (16-bit stereo)
// into `file` after the call. The driver writes through a stdio buffer, so the
// file may lag the mix by one buffer: the wait counts that much more.
inline bool WaitForMixed(const std::string& file, uint32_t frames)
{
    auto size = [&file](long long* buffer) {
        struct stat st {};
        if (stat(file.c_str(), &st) != 0) return 0LL;
        if (buffer) *buffer = std::max<long long>(st.st_blksize, BUFSIZ);
        return static_cast<long long>(st.st_size);
    };
    long long buffer = BUFSIZ;
    const long long target = size(&buffer) + buffer + 4LL * frames;
    return WaitUntil([&] { return size(nullptr) >= target; });
}

// While it lives, SDL's audio threads wait before their next mix: calls made
// meanwhile all take effect from the same mixed frame.
class AudioHold {
public:
    AudioHold()
    {
        // Device ids are small numbers; an unused one reports stopped.
        for (SDL_AudioDeviceID id = 1; id <= 64; ++id) {
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
                SDL_LockAudioDevice(id);
                held_.push_back(id);
            }
        }
        SDL_ClearError();
    }
    ~AudioHold()
    {
        for (SDL_AudioDeviceID id : held_) SDL_UnlockAudioDevice(id);
    }
    AudioHold(const AudioHold&) = delete;
    AudioHold& operator=(const AudioHold&) = delete;

    bool Holding() const { return !held_.empty(); }

private:
    std::vector<SDL_AudioDeviceID> held_;
};

}  // namespace mztest
