// Reader of RIFF "WAVE" files holding integer PCM.
#pragma once
#include "platform/sound/Sound.h"

#include <cstdint>
#include <string>
#include <vector>

// Takes a file that begins with a RIFF chunk of form "WAVE", then finds its
// "fmt " and "data" chunks in any order among its first 1024 chunks. "fmt " is read as far as it goes (16 bytes are enough); its format
// tag must be 1 (PCM), or WAVE_FORMAT_EXTENSIBLE with the PCM sub-format and 8
// or 16-bit mono or stereo samples. The whole "data" chunk is read. False for
// anything else, including a chunk that claims more bytes than the file holds
// or than kMaxWaveDataBytes (logged with the file's name before it is read;
// then *refusal, when given, says why without the name).
bool ReadWaveFile(const char* path, PcmFormat& format, std::vector<uint8_t>& data, std::string* refusal = nullptr);

// The most sample data a sound may hold: five minutes of 44.1 kHz 16-bit
// stereo (about 50 MB). Sounds are effects held whole in memory, each with a
// converted copy (the shipped ones last under a second, 44 KB at most); music
// streams from its own files. A chunk's header may claim 4 GB.
constexpr uint32_t kMaxWaveDataBytes = 5u * 60u * 44100u * 4u;
