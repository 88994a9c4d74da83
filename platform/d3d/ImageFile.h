// Readers of the image files textures are made from: PNG (libpng), JPEG
// (libjpeg), and BMP and TGA by small readers of our own. Every size and
// offset in a file is checked against the data before it is used.
#pragma once
#include "platform/d3d/D3DX9.h"

#include <cstddef>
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

enum class ImageStatus { Ok, Unreadable, Invalid };

// Images larger than this on either side are refused as damaged.
constexpr UINT kMaxImageSide = 16384;

ImageStatus DecodeImage(const uint8_t* data, size_t size, DecodedImage& out);
ImageStatus DecodeImageFile(const char* file, DecodedImage& out);
// Why this thread's last decode failed, for a log line (code page 932); empty
// after a success.
const std::string& LastImageProblem();
