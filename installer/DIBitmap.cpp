#include "installer/DIBitmap.h"

#include <cstdio>
#include <cstdlib>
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
    FILE* f = fopen(path.c_str(), "rb");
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
    bool plain = info.compression == 0 || info.compression == 3; // BI_RGB, BI_BITFIELDS
    if (plain) {
        uint64_t need = uint64_t(info.pixelOffset) + GetRowBytes(info.bitCount, info.width) * uint64_t(info.height);
        if (need > uint64_t(st.st_size)) return false;
    } else if (info.topDown) {
        return false; // run-length pictures are bottom-up by definition
    }
    return true;
}

int CDIBitmap::Load(const std::string& path)
{
    Free();
    BmpInfo info;
    if (!ReadInfo(path, info)) return 0;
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
