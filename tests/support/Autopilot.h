// Players for whole runs. Each looks at the scene after a frame and gives the
// keys to hold in the next one; taps alternate with empty frames so that
// every press is a push.
#pragma once
#include "tests/support/GameRun.h"

#include <string>

namespace mzgame {

// A live run from the title to the ranking: START, the character, then in
// the stages it flies in loops, fires in bursts, uses both weapon buttons
// now and then, holds the conversation button, pushes decide through
// conversations and results and pauses once in stage 3; it types the name
// at the name entry and leaves the ranking.
class Autopilot {
public:
    Autopilot(int32_t character, std::string name) : m_character(character), m_name(std::move(name)) {}
    Keys Next(GameRun& run);

private:
    Keys Tap(int vk);
    Keys Stage(GameRun& run);
    Keys NameEntry(GameRun& run);

    int32_t m_character;
    std::string m_name;
    bool m_pressed = false;
    int m_pausedFrames = 0;
};

// Goes to the replay select, chooses the run of a character and place, and
// then lets go of every key so that the replay plays to its end.
class ReplayChooser {
public:
    ReplayChooser(int32_t kind, int32_t place) : m_kind(kind), m_place(place) {}
    Keys Next(GameRun& run);

private:
    Keys Tap(int vk);

    int32_t m_kind;
    int32_t m_place;
    bool m_pressed = false;
    bool m_chosen = false;
};

// The frames that make up a run, as both the recording and its playback see
// them: from the first frame the character select runs to the last frame
// whose scene is still part of the run, before the name entry hands over.
class RunSums {
public:
    // After each frame, with the code of the scene that ran it.
    void After(GameRun& run, int32_t ranCode);
    bool Done() const { return m_done; }
    std::vector<FrameSum> sums;

private:
    bool m_started = false;
    bool m_done = false;
};

}  // namespace mzgame
