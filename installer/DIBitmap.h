// The picture of the main dialog: a BMP file drawn at its own size.
#pragma once
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>
#include <vector>

// What the headers of a BMP file say, after the checks that keep a hostile
// file from asking for more than a dialog picture needs.
struct BmpInfo {
    int32_t width = 0;
    int32_t height = 0; // always positive; topDown tells the row order
    bool topDown = false;
    int bitCount = 0;
    uint32_t headerSize = 0;
    uint32_t compression = 0;
    uint32_t pixelOffset = 0;
};

class CDIBitmap {
public:
    enum { kMaxSide = 4096 };
    // Compression values of the information header.
    enum : uint32_t { kPlain = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

    CDIBitmap();
    virtual ~CDIBitmap();

    // Reads the picture: 1, or 0 (nothing stays loaded) for a file that is
    // missing, no BMP, larger than kMaxSide a side, or shorter than its pixels.
    // Run-length pictures (4 and 8 bits) are decoded here, never by the toolkit;
    // other compressed forms are refused.
    int Load(const std::string& path);
    // Draws the picture with its top left at (x, y); nothing when not loaded.
    void Draw(int x, int y, CDC& dc);
    void Free();
    bool IsLoaded() const { return m_image.IsLoaded(); }
    const CUiImage& GetImage() const { return m_image; }

    // Bytes of one pixel row in the file: a partly used last byte counts as a
    // whole one, and rows are padded to a multiple of four.
    static uint64_t GetRowBytes(int bitCount, int32_t width);
    static bool ReadInfo(const std::string& path, BmpInfo& info);

private:
    static bool DecodeRle(const std::string& path, const BmpInfo& info, std::vector<uint32_t>& rgb);

    CUiImage m_image;
};
