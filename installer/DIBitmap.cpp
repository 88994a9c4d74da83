#include "installer/DIBitmap.h"

#include "platform/Path.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

CDIBitmap::CDIBitmap() = default;
CDIBitmap::~CDIBitmap() { Free(); }

uint64_t CDIBitmap::GetRowBytes(int bitCount, int32_t width)
{
    uint64_t bytes = (uint64_t(bitCount) * uint64_t(width) + 7) / 8;
    return (bytes + 3) & ~uint64_t(3);
}

bool CDIBitmap::ReadInfo(const std::string& path, BmpInfo& info)
{
    FILE* f = OpenRegularFile(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    unsigned char h[14 + 40] = {};
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && fread(h, 1, 18, f) == 18;
    if (ok) {
        info.headerSize = le32(h + 14);
        ok = h[0] == 'B' && h[1] == 'M';
    }
    if (ok && info.headerSize == 12) {
        // The old core header: 16-bit sizes, rows bottom-up.
        ok = fread(h + 18, 1, 8, f) == 8;
        info.width = le16(h + 18);
        info.height = le16(h + 20);
        info.bitCount = le16(h + 24);
    } else if (ok && info.headerSize >= 40 && info.headerSize <= 124) {
        ok = fread(h + 18, 1, 36, f) == 36;
        info.width = static_cast<int32_t>(le32(h + 18));
        int64_t height = static_cast<int32_t>(le32(h + 22));
        info.topDown = height < 0;
        info.height = static_cast<int32_t>(std::llabs(height) > INT32_MAX ? INT32_MAX : std::llabs(height));
        info.bitCount = le16(h + 28);
        info.compression = le32(h + 30);
    } else {
        ok = false;
    }
    fclose(f);
    if (!ok) return false;
    info.pixelOffset = le32(h + 10);

    if (info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide) return false;
    if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 16 &&
        info.bitCount != 24 && info.bitCount != 32)
        return false;
    if (info.pixelOffset < 14 + info.headerSize || info.pixelOffset > uint64_t(st.st_size)) return false;
    switch (info.compression) {
    case kPlain:
    case kBitFields: {
        uint64_t need = uint64_t(info.pixelOffset) + GetRowBytes(info.bitCount, info.width) * uint64_t(info.height);
        return need <= uint64_t(st.st_size);
    }
    case kRle8:
    case kRle4:
        // Run-length pictures are bottom-up by definition, in their own depth.
        return !info.topDown && info.bitCount == (info.compression == kRle8 ? 8 : 4);
    default:
        return false; // embedded JPEG or PNG, or unknown
    }
}

namespace {

// Colour i of the table after the information header: 0xRRGGBB.
bool readPalette(const std::string& file, const BmpInfo& info, std::vector<uint32_t>& palette)
{
    const unsigned char* d = reinterpret_cast<const unsigned char*>(file.data());
    uint32_t used = le32(d + 46);
    uint32_t count = used ? used : 1u << info.bitCount;
    if (count > (1u << info.bitCount)) return false;
    uint64_t at = 14 + uint64_t(info.headerSize);
    if (at + 4ull * count > info.pixelOffset) return false;
    for (uint32_t i = 0; i < count; ++i, at += 4)
        palette.push_back((uint32_t(d[at + 2]) << 16) | (uint32_t(d[at + 1]) << 8) | d[at]);
    return true;
}

} // namespace

// Run-length data, every write bounded by the row and the picture: a run past
// the row's end is cut there, and any pixel below the last row (after end of
// line or a move) refuses the picture, as do colour indexes outside the table
// and data that ends inside a run. Pixels no run reaches keep colour 0. The
// end of the data ends the picture as an end-of-picture code would.
bool CDIBitmap::DecodeRle(const std::string& path, const BmpInfo& info, std::vector<uint32_t>& rgb)
{
    // Four bytes a pixel and a row end a row are more than any encoder writes
    // (a pixel takes two); the file is read no further than that.
    const uint64_t most = uint64_t(info.pixelOffset) + 4ull * (uint64_t(info.width) + 2) * uint64_t(info.height) + 4096;
    FILE* f = OpenRegularFile(path.c_str(), "rb");
    if (!f) return false;
    std::string file;
    char buf[65536];
    size_t n;
    while (file.size() < most && (n = fread(buf, 1, sizeof buf, f)) > 0) file.append(buf, n);
    fclose(f);
    if (file.size() > most) file.resize(most);
    std::vector<uint32_t> palette;
    if (file.size() < info.pixelOffset || !readPalette(file, info, palette)) return false;

    const unsigned char* p = reinterpret_cast<const unsigned char*>(file.data()) + info.pixelOffset;
    const unsigned char* end = reinterpret_cast<const unsigned char*>(file.data()) + file.size();
    const bool four = info.compression == kRle4;
    const int64_t w = info.width, h = info.height;
    std::vector<uint8_t> index(size_t(w) * size_t(h), 0);
    int64_t x = 0, y = 0; // y counts from the bottom row
    auto put = [&](unsigned v) {
        if (v >= palette.size() || y >= h) return false;
        if (x < w) index[size_t(h - 1 - y) * size_t(w) + size_t(x)] = static_cast<uint8_t>(v);
        ++x;
        return true;
    };
    while (end - p >= 2) {
        unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count && x < w; ++k)
                if (!put(four ? (k & 1 ? value & 15 : value >> 4) : value)) return false;
            continue;
        }
        if (value == 0) { // end of line
            x = 0, ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (end - p < 2) return false;
            x += p[0], y += p[1];
            p += 2;
        } else { // absolute run of `value` pixels, padded to an even byte count
            size_t bytes = four ? (value + 1) / 2 : value;
            bytes += bytes & 1;
            if (size_t(end - p) < bytes) return false;
            for (unsigned k = 0; k < value && x < w; ++k)
                if (!put(four ? (k & 1 ? p[k / 2] & 15 : p[k / 2] >> 4) : p[k])) return false;
            p += bytes;
        }
    }
    rgb.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) rgb[i] = palette[index[i]];
    return true;
}

int CDIBitmap::Load(const std::string& path)
{
    Free();
    BmpInfo info;
    if (!ReadInfo(path, info)) return 0;
    // The toolkit's decoder is trusted with plain rows only.
    if (info.compression == kRle8 || info.compression == kRle4) {
        std::vector<uint32_t> rgb;
        return DecodeRle(path, info, rgb) && m_image.SetPixels(info.width, info.height, rgb) ? 1 : 0;
    }
    if (!m_image.LoadBmp(path)) return 0;
    if (m_image.GetWidth() != info.width || m_image.GetHeight() != info.height) {
        m_image.Free();
        return 0;
    }
    return 1;
}

void CDIBitmap::Draw(int x, int y, CDC& dc)
{
    if (m_image.IsLoaded()) dc.DrawImage(m_image, x, y);
}

void CDIBitmap::Free() { m_image.Free(); }
