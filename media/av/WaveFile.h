// Reader of RIFF "WAVE" files holding integer PCM.
#pragma once
#include "platform/sound/Sound.h"

#include <cstdint>
#include <vector>

// Takes a file that begins with a RIFF chunk of form "WAVE", then finds its
// "fmt " and "data" chunks in any order among its first 1024 chunks. "fmt " is read as far as it goes (16 bytes are enough); its format
// tag must be 1 (PCM), or WAVE_FORMAT_EXTENSIBLE with the PCM sub-format and 8
// or 16-bit mono or stereo samples. The whole "data" chunk is read. False for
// anything else, including a chunk that claims more bytes than the file holds.
bool ReadWaveFile(const char* path, PcmFormat& format, std::vector<uint8_t>& data);
