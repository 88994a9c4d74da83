// A real PNG of a huge, all-black grey picture that deflate squeezes into a
// file about a thousandth of its pixel data: a 16384 x 16384 8-bit one takes
// 260 KB. Header-only; the test links zlib (through platform_d3d).
#pragma once
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace mztest {

inline void PngBombChunk(std::string& out, const char* type, const std::string& body)
{
    std::string c(type, 4);
    c += body;
    const uint32_t length = static_cast<uint32_t>(body.size());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(c.data()), static_cast<uInt>(c.size())));
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>(length >> s);
    out += c;
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>(crc >> s);
}

// `depth` 1 or 8; false when the file cannot be written.
inline bool WritePngBomb(const std::string& path, uint32_t width, uint32_t height, int depth)
{
    std::string ihdr;
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8) ihdr += static_cast<char>(v >> s);
    ihdr += {static_cast<char>(depth), 0, 0, 0, 0};  // grey, deflate, no filter, no interlace
    std::string idat;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return false;
    // Each row is its filter byte and its samples, all zero.
    const std::vector<uint8_t> row(1 + (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8, 0);
    std::vector<uint8_t> buffer(1 << 16);
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PngBombChunk(png, "IHDR", ihdr);
    PngBombChunk(png, "IDAT", idat);
    PngBombChunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << png;
    return static_cast<bool>(out.flush());
}

}  // namespace mztest
