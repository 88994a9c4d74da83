// Small media files made with GStreamer's own encoders, and the installed
// audio outputs narrowed down, for tests.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GstPluginFeature GstPluginFeature;

// Ogg Theora, `frames` frames at 25 per second of a moving test pattern.
bool MakeTestMovie(const std::string& path, int width, int height, int frames);
// Ogg Vorbis, `ms` milliseconds of a tone (rounded up to 10 ms).
bool MakeTestMusic(const std::string& path, int ms);
// Writes bytes that no demuxer recognises.
bool MakeGarbageFile(const std::string& path);

// True when GStreamer (started here if need be) has an element of this
// factory name: the plugin that brings it is installed.
bool HasElementFactory(const std::string& factory);

// The installed audio outputs (element factories of class Sink/Audio) that
// `keep` refuses lose their rank while the object lives, so no automatic
// choice tries them: the same outputs to choose from on any machine.
class AudioOutputRanks {
public:
    explicit AudioOutputRanks(const std::function<bool(const std::string& factory)>& keep);
    ~AudioOutputRanks();
    AudioOutputRanks(const AudioOutputRanks&) = delete;
    AudioOutputRanks& operator=(const AudioOutputRanks&) = delete;

private:
    std::vector<std::pair<GstPluginFeature*, unsigned>> m_saved;
};
