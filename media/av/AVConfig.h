// Reader of the "AVResource" block of a resource script: creates the scene's
// movies, movie textures, music and sound effects and keeps name -> index
// tables for the scene to read.
#pragma once
#include "base/Containers.h"
#include "base/Veltra2.h"

#include <cstdint>

class CGAVConfig : public CVELTRA2 {
public:
    CGAVConfig();
    ~CGAVConfig() override;

    int Exec() override;
    // Sound effects only: music and movie entries are read and checked but
    // create nothing. The editor reads a stage's resource script so, having
    // neither music nor movies to play (nor a window message that looping
    // music needs).
    void SetSoundsOnly(bool on) { m_soundsOnly = on; }

    CGHash<int32_t>& GetAudioHash() { return m_audio; }
    CGHash<int32_t>& GetMovieHash() { return m_movie; }
    CGHash<int32_t>& GetWavHash() { return m_wav; }
    // Index of a name in a table; -1 with an error line when the script did
    // not define it (a plain Find would give 0, a real index).
    int32_t GetAudioIndex(const char* name);
    int32_t GetMovieIndex(const char* name);
    int32_t GetWavIndex(const char* name);

private:
    int32_t ExecAVResource(int32_t index);
    int32_t OnAVResourceMovie(int32_t index);
    int32_t OnAVResourceMovieTexture(int32_t index);
    int32_t OnAVResourceAudio(int32_t index);
    int32_t OnAVResourceWav(int32_t index);
    int32_t OnFileLoopEntry(int32_t index, const char* keyword, bool audio, const char* failure);
    // keyword ( name ) = ( file ; the index of the token after the file.
    int32_t ReadHead(int32_t index, const char* keyword, CGStr& name, CGStr& file);

    CGHash<int32_t> m_audio;
    CGHash<int32_t> m_movie;
    CGHash<int32_t> m_wav;
    bool m_soundsOnly = false;
};
