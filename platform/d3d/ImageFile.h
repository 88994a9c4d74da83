// Readers of the image files textures are made from: PNG (libpng), JPEG
// (libjpeg), and BMP and TGA by small readers of our own. Every size and
// offset in a file is checked against the data before it is used.
#pragma once
#include "platform/d3d/D3DX9.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> argb;  // rows top first, 0xAARRGGBB
    D3DFORMAT format = D3DFMT_UNKNOWN;       // the file's own pixel format
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
    bool hasAlpha = false;
};

// OverLimit: the picture has more pixels than the caller has room for; it is
// refused from its header, its size in width and height, nothing decoded.
enum class ImageStatus { Ok, Unreadable, Invalid, OverLimit };

// The largest picture read, on either side: four times the width of the
// largest the game ships (1024 x 512), larger than any screen it runs on, and
// the largest texture the graphics cards of its day took. Every copy of a picture on
// its way to the card costs 4 bytes a pixel: 64 MB at 4096 x 4096, 1 GB at
// 16384 x 16384. Checked from the header, before any pixel is allocated.
constexpr UINT kMaxImageSide = 4096;
// The largest image file read, refused by its size before it is read: the
// largest picture's pixels at 4 bytes each (a 32-bit BMP or TGA, a PNG that
// does not compress) and 8 MB for headers and other chunks.
constexpr uint64_t kMaxImageFileBytes = 4ull * kMaxImageSide * kMaxImageSide + (8ull << 20);

// maxPixels: the most pixels (width x height) the caller has room for; a
// picture of more is refused from its header (OverLimit).
constexpr uint64_t kAnyPixelCount = UINT64_MAX;
ImageStatus DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, uint64_t maxPixels = kAnyPixelCount);
ImageStatus DecodeImageFile(const char* file, DecodedImage& out, uint64_t maxPixels = kAnyPixelCount);
// Why this thread's last decode failed, for a log line (code page 932); empty
// after a success.
const std::string& LastImageProblem();
// Whether that problem is a bound on what a picture may be (a side, the file's
// size, a chunk's, the room given) rather than damage.
bool LastImageProblemIsBound();
