#include "media/av/WaveFile.h"
#include "base/LogFile.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr uint16_t kPcm = 1;               // WAVE_FORMAT_PCM
constexpr uint16_t kExtensible = 0xFFFE;   // WAVE_FORMAT_EXTENSIBLE
// KSDATAFORMAT_SUBTYPE_PCM as it lies in the file.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};

uint32_t le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Chunk {
    uint64_t body;  // file offset of the chunk's data
    uint32_t size;
};

// More chunks than any sound file carries (format, data and a few notes): a
// walk past them is not in a sound file, such as a run of zeros read as empty
// chunks eight bytes at a time.
constexpr int kMaxChunks = 1024;

// Walks the chunks between begin and end for the first with this id. Chunks
// are padded to even sizes.
bool findChunk(FILE* f, uint64_t begin, uint64_t end, const char* id, Chunk& out)
{
    uint64_t pos = begin;
    for (int walked = 0; pos + 8 <= end && walked < kMaxChunks; ++walked) {
        uint8_t head[8];
        if (fseeko(f, static_cast<off_t>(pos), SEEK_SET) != 0 || fread(head, 1, 8, f) != 8) return false;
        uint32_t size = le32(head + 4);
        if (memcmp(head, id, 4) == 0) {
            out = Chunk{pos + 8, size};
            return true;
        }
        pos += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}

} // namespace

bool ReadWaveFile(const char* path, PcmFormat& format, std::vector<uint8_t>& data, std::string* refusal)
{
    std::unique_ptr<FILE, FileCloser> f(OpenRegularFile(path, "rb"));
    if (!f || fseeko(f.get(), 0, SEEK_END) != 0) return false;
    const uint64_t fileSize = static_cast<uint64_t>(ftello(f.get()));

    // A sound file is one RIFF chunk of form "WAVE" from its first byte: anything
    // else is refused before a chunk is walked.
    uint8_t head[12];
    if (fileSize < 12 || fseeko(f.get(), 0, SEEK_SET) != 0 || fread(head, 1, 12, f.get()) != 12 ||
        memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    const uint64_t riffBody = 12;
    const uint64_t riffEnd = std::min<uint64_t>(8 + static_cast<uint64_t>(le32(head + 4)), fileSize);

    Chunk fmt{};
    if (!findChunk(f.get(), riffBody, riffEnd, "fmt ", fmt) || fmt.size < 16) return false;
    // Only what the chunk holds: a 16-byte "fmt " may be the last thing in the file.
    uint8_t wf[40] = {};
    const size_t have = std::min<size_t>(fmt.size, sizeof wf);
    if (fseeko(f.get(), static_cast<off_t>(fmt.body), SEEK_SET) != 0 || fread(wf, 1, have, f.get()) != have)
        return false;
    format.channels = le16(wf + 2);
    format.samplesPerSec = le32(wf + 4);
    format.bitsPerSample = le16(wf + 14);
    const uint16_t tag = le16(wf);
    if (tag == kExtensible) {
        // The extension: valid bits, channel mask, sub-format. Integer PCM in
        // a sample size the mixer takes, as many tools write plain sounds.
        if (have < 40 || le16(wf + 16) < 22 || memcmp(wf + 24, kPcmSubFormat, 16) != 0 ||
            le16(wf + 18) > format.bitsPerSample || (format.channels != 1 && format.channels != 2) ||
            (format.bitsPerSample != 8 && format.bitsPerSample != 16))
            return false;
    } else if (tag != kPcm) {
        return false;
    }

    Chunk body{};
    if (!findChunk(f.get(), riffBody, riffEnd, "data", body)) return false;
    if (body.body + body.size > fileSize) return false;
    if (body.size > kMaxWaveDataBytes) {
        char reason[160];
        std::snprintf(reason, sizeof reason,
                      "音声データは %u バイトあり、読める大きさ(%u バイト、44.1 kHz 16 ビットステレオで 5 分)を超えています。",
                      body.size, kMaxWaveDataBytes);
        PrintError("ReadWaveFile : ファイル[%s]の%s\n", path, reason);
        if (refusal) *refusal = reason;
        return false;
    }
    data.resize(body.size);
    if (body.size == 0) return true;
    return fseeko(f.get(), static_cast<off_t>(body.body), SEEK_SET) == 0 &&
           fread(data.data(), 1, body.size, f.get()) == body.size;
}
