/*
 * Converts rows of pixels between the device's 16- and 32-bit formats and 32-bit ARGB, one pixel
 * at a time through a uint32_t, and reports each format's size and whether it keeps alpha. Narrow
 * channels are widened by repeating their top bits and narrowed by dropping low bits, so widening
 * and then narrowing gives back the narrow value.
 */
#include "platform/d3d/PixelFormat.h"

#include <cstring>

// Any format not listed here gives 0.
UINT D3DFormatBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

bool D3DFormatHasAlpha(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
}

namespace {

// Widen a channel to 8 bits by repeating its high bits in the low ones, so full scale stays full:
// expand5(31) = 248 | 7 = 255, expand5(16) = 128 | 4 = 132, expand6(63) = 252 | 3 = 255,
// expand4(8) = 136.
inline uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }
inline uint32_t expand4(uint32_t v) { return (v << 4) | v; }

} // namespace

void D3DRowToARGB(D3DFORMAT format, const void* src, uint32_t* dst, UINT count)
{
    const auto* s8 = static_cast<const uint8_t*>(src);
    for (UINT i = 0; i < count; ++i) {
        uint32_t p = 0;
        switch (format) {
        case D3DFMT_A8R8G8B8:
            memcpy(&p, s8 + i * 4, 4);
            break;
        case D3DFMT_X8R8G8B8:
            memcpy(&p, s8 + i * 4, 4);
            // The source has no alpha, so the pixel reads as opaque.
            p |= 0xFF000000u;
            break;
        default: {
            uint16_t v;
            memcpy(&v, s8 + i * 2, 2);
            if (format == D3DFMT_R5G6B5) {
                // Example: 0xF800 gives red 31, widened to 255, with green and blue 0, so
                // 0xFFFF0000.
                p = 0xFF000000u | expand5(v >> 11) << 16 | expand6((v >> 5) & 63) << 8 | expand5(v & 31);
            } else if (format == D3DFMT_A4R4G4B4) {
                p = expand4(v >> 12) << 24 | expand4((v >> 8) & 15) << 16 | expand4((v >> 4) & 15) << 8 |
                    expand4(v & 15);
            } else {
                // A1R5G5B5 takes its alpha from the top bit; the other 16-bit layouts that reach
                // here read opaque.
                uint32_t a = format == D3DFMT_A1R5G5B5 ? ((v & 0x8000) ? 255u : 0u) : 255u;
                p = a << 24 | expand5((v >> 10) & 31) << 16 | expand5((v >> 5) & 31) << 8 | expand5(v & 31);
            }
            break;
        }
        }
        dst[i] = p;
    }
}

void D3DRowFromARGB(D3DFORMAT format, const uint32_t* src, void* dst, UINT count)
{
    auto* d8 = static_cast<uint8_t*>(dst);
    for (UINT i = 0; i < count; ++i) {
        uint32_t p = src[i];
        uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        switch (format) {
        case D3DFMT_A8R8G8B8:
        // Copied as is, so an X8R8G8B8 destination keeps whatever alpha the source had.
        case D3DFMT_X8R8G8B8:
            memcpy(d8 + i * 4, &p, 4);
            break;
        default: {
            uint16_t v;
            // Narrowing keeps the high bits: red 255 >> 3 = 31, and a 1-bit alpha is set only at
            // 128 or above.
            if (format == D3DFMT_R5G6B5) v = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            else if (format == D3DFMT_A4R4G4B4)
                v = static_cast<uint16_t>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
            else
                v = static_cast<uint16_t>((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            // The unused top bit is written as 1.
            if (format == D3DFMT_X1R5G5B5) v |= 0x8000;
            memcpy(d8 + i * 2, &v, 2);
            break;
        }
        }
    }
}
