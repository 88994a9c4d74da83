// What the content check needs around it, set up as the game sets it up: the
// system configuration, a window with the graphics layer, the movie layer and
// the sound unit. Without a screen or a sound card the offscreen video and
// dummy audio drivers serve (chosen unless the environment says otherwise).
// SDL leaves SIGINT and SIGTERM alone, so either ends the process at once.
#pragma once
#include <string>

class CContentCheckHost {
public:
    ~CContentCheckHost() { Stop(); }
    // False with the reason in error when something cannot start.
    bool Start(std::string& error);
    void Stop();

private:
    void* m_window = nullptr;
};
