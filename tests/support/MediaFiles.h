// Small media files made with GStreamer's own encoders, for tests.
#pragma once
#include <string>

// Ogg Theora, `frames` frames at 25 per second of a moving test pattern.
bool MakeTestMovie(const std::string& path, int width, int height, int frames);
// Ogg Vorbis, `ms` milliseconds of a tone (rounded up to 10 ms).
bool MakeTestMusic(const std::string& path, int ms);
// Writes bytes that no demuxer recognises.
bool MakeGarbageFile(const std::string& path);
