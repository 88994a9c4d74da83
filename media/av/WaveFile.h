// Reader of RIFF "WAVE" files holding integer PCM.
#pragma once
#include "platform/sound/Sound.h"

#include <cstdint>
#include <vector>

// Finds the RIFF chunk of form "WAVE", then its "fmt " and "data" chunks in any
// order. 18 bytes are read at the start of "fmt " (a 16-byte chunk is enough;
// the extra-size field is not used); its format tag must be 1 (PCM). The whole
// "data" chunk is read. False for anything else, including a chunk that claims
// more bytes than the file holds.
bool ReadWaveFile(const char* path, PcmFormat& format, std::vector<uint8_t>& data);
