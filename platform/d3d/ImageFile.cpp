#include "platform/d3d/ImageFile.h"
#include "platform/Path.h"

#include <png.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

bool sizeOk(uint64_t w, uint64_t h)
{
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

uint32_t rd16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t rd32(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24; }

// ---------------------------------------------------------------- PNG

ImageStatus decodePng(const uint8_t* data, size_t size, DecodedImage& out)
{
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return ImageStatus::Invalid;
    if (!sizeOk(img.width, img.height)) {
        png_image_free(&img);
        return ImageStatus::Invalid;
    }
    bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_BGRA;
    out.width = img.width;
    out.height = img.height;
    out.argb.assign(static_cast<size_t>(img.width) * img.height, 0);
    if (!png_image_finish_read(&img, nullptr, out.argb.data(), 0, nullptr)) {
        png_image_free(&img);
        return ImageStatus::Invalid;
    }
    out.hasAlpha = alpha;
    out.format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    out.fileFormat = D3DXIFF_PNG;
    return ImageStatus::Ok;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool warned;
};

void jpegFail(j_common_ptr c)
{
    longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// A truncated or damaged file only draws warnings from the decoder (it fills
// the rest with grey); we refuse such an image.
void jpegMessage(j_common_ptr c, int level)
{
    if (level < 0) reinterpret_cast<JpegError*>(c->err)->warned = true;
}

ImageStatus decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    err.warned = false;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return ImageStatus::Invalid;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeOk(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return ImageStatus::Invalid;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        return ImageStatus::Invalid;
    }
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.argb.assign(static_cast<size_t>(out.width) * out.height, 0);
    // The decoder's own pool: nothing of ours needs freeing after a long jump.
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    out.width * static_cast<UINT>(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        UINT y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, buffer, 1) != 1) break;
        const JSAMPLE* row = buffer[0];
        uint32_t* dst = &out.argb[static_cast<size_t>(y) * out.width];
        for (UINT x = 0; x < out.width; ++x) {
            uint32_t rr, gg, bb;
            if (cinfo.output_components == 1) rr = gg = bb = row[x];
            else rr = row[x * 3], gg = row[x * 3 + 1], bb = row[x * 3 + 2];
            dst[x] = 0xFF000000u | rr << 16 | gg << 8 | bb;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (err.warned) return ImageStatus::Invalid;
    out.hasAlpha = false;
    out.format = D3DFMT_X8R8G8B8;
    out.fileFormat = D3DXIFF_JPG;
    return ImageStatus::Ok;
}

// ---------------------------------------------------------------- BMP

int maskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

uint32_t maskValue(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 255;
    uint32_t v = (pixel & mask) >> maskShift(mask);
    uint32_t max = mask >> maskShift(mask);
    return max ? (v * 255 + max / 2) / max : 0;
}

ImageStatus decodeBmp(const uint8_t* d, size_t size, DecodedImage& out)
{
    if (size < 26) return ImageStatus::Invalid;
    uint32_t bitsOffset = rd32(d + 10);
    uint32_t hs = rd32(d + 14);
    if (hs < 12 || 14 + static_cast<uint64_t>(hs) > size) return ImageStatus::Invalid;
    const uint8_t* h = d + 14;
    int64_t w, ht;
    uint32_t bpp, comp = 0, used = 0;
    bool core = hs == 12;
    if (core) {
        w = rd16(h + 4);
        ht = static_cast<int16_t>(rd16(h + 6));
        bpp = rd16(h + 10);
    } else {
        if (hs < 40) return ImageStatus::Invalid;
        w = static_cast<int32_t>(rd32(h + 4));
        ht = static_cast<int32_t>(rd32(h + 8));
        bpp = rd16(h + 14);
        comp = rd32(h + 16);
        used = rd32(h + 32);
    }
    bool topDown = ht < 0;
    if (topDown) ht = -ht;
    if (w <= 0 || !sizeOk(static_cast<uint64_t>(w), static_cast<uint64_t>(ht))) return ImageStatus::Invalid;
    // Run-length and embedded JPEG or PNG bitmaps are not read.
    if (comp != 0 && comp != 3) return ImageStatus::Invalid;
    uint32_t rm = 0, gm = 0, bm = 0, am = 0;
    size_t paletteAt = 14 + hs;
    if (comp == 3) {
        if (bpp != 16 && bpp != 32) return ImageStatus::Invalid;
        if (hs >= 52) {
            rm = rd32(h + 40), gm = rd32(h + 44), bm = rd32(h + 48);
            if (hs >= 56) am = rd32(h + 52);
        } else {
            if (paletteAt + 12 > size) return ImageStatus::Invalid;
            rm = rd32(d + paletteAt), gm = rd32(d + paletteAt + 4), bm = rd32(d + paletteAt + 8);
            paletteAt += 12;
        }
    } else if (bpp == 16) {
        rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
    }
    std::vector<uint32_t> palette;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
        uint32_t n = used ? used : (1u << bpp);
        if (n > 256) return ImageStatus::Invalid;
        size_t entry = core ? 3 : 4;
        if (paletteAt + n * entry > size) return ImageStatus::Invalid;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* p = d + paletteAt + i * entry;
            palette.push_back(0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]);
        }
    } else if (bpp != 16 && bpp != 24 && bpp != 32) {
        return ImageStatus::Invalid;
    }
    UINT W = static_cast<UINT>(w), H = static_cast<UINT>(ht);
    uint64_t stride = ((static_cast<uint64_t>(W) * bpp + 31) / 32) * 4;
    if (bitsOffset > size || stride * H > size - bitsOffset) return ImageStatus::Invalid;
    out.width = W;
    out.height = H;
    out.argb.assign(static_cast<size_t>(W) * H, 0);
    bool alpha = comp == 3 && am != 0;
    for (UINT y = 0; y < H; ++y) {
        const uint8_t* row = d + bitsOffset + stride * (topDown ? y : H - 1 - y);
        uint32_t* dst = &out.argb[static_cast<size_t>(y) * W];
        for (UINT x = 0; x < W; ++x) {
            uint32_t p;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                uint32_t bit = x * bpp;
                uint32_t idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (idx >= palette.size()) return ImageStatus::Invalid;
                p = palette[idx];
                break;
            }
            case 24:
                p = 0xFF000000u | static_cast<uint32_t>(row[x * 3 + 2]) << 16 | static_cast<uint32_t>(row[x * 3 + 1]) << 8 |
                    row[x * 3];
                break;
            case 16: {
                uint32_t v = rd16(row + x * 2);
                p = (alpha ? maskValue(v, am) : 255u) << 24 | maskValue(v, rm) << 16 | maskValue(v, gm) << 8 |
                    maskValue(v, bm);
                break;
            }
            default: {
                uint32_t v = rd32(row + x * 4);
                if (comp == 3)
                    p = (alpha ? maskValue(v, am) : 255u) << 24 | maskValue(v, rm) << 16 | maskValue(v, gm) << 8 |
                        maskValue(v, bm);
                else
                    p = 0xFF000000u | (v & 0xFFFFFF);
                break;
            }
            }
            dst[x] = p;
        }
    }
    out.hasAlpha = alpha;
    out.format = bpp <= 8 ? D3DFMT_P8
                 : bpp == 16 ? (gm == 0x07E0 ? D3DFMT_R5G6B5 : alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5)
                 : bpp == 24 ? D3DFMT_R8G8B8
                 : alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    out.fileFormat = D3DXIFF_BMP;
    return ImageStatus::Ok;
}

// ---------------------------------------------------------------- TGA

uint32_t tgaPixel(const uint8_t* p, uint32_t bits, bool useAlpha)
{
    switch (bits) {
    case 8:
        return 0xFF000000u | static_cast<uint32_t>(p[0]) * 0x010101u;
    case 15:
    case 16: {
        uint32_t v = rd16(p);
        uint32_t a = bits == 16 && useAlpha ? ((v & 0x8000) ? 255u : 0u) : 255u;
        auto e = [](uint32_t c) { return (c << 3) | (c >> 2); };
        return a << 24 | e((v >> 10) & 31) << 16 | e((v >> 5) & 31) << 8 | e(v & 31);
    }
    case 24:
        return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    default:
        return (useAlpha ? static_cast<uint32_t>(p[3]) : 255u) << 24 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
}

bool looksLikeTga(const uint8_t* d, size_t size)
{
    if (size < 18) return false;
    uint32_t cmType = d[1], type = d[2], bpp = d[16];
    if (cmType > 1 || rd16(d + 12) == 0 || rd16(d + 14) == 0) return false;
    switch (type) {
    case 1:
    case 9: return cmType == 1 && bpp == 8;
    case 2:
    case 10: return bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32;
    case 3:
    case 11: return bpp == 8;
    default: return false;
    }
}

ImageStatus decodeTga(const uint8_t* d, size_t size, DecodedImage& out)
{
    if (!looksLikeTga(d, size)) return ImageStatus::Invalid;
    uint32_t idLen = d[0], cmType = d[1], type = d[2];
    uint32_t cmFirst = rd16(d + 3), cmLen = rd16(d + 5), cmBits = d[7];
    UINT W = rd16(d + 12), H = rd16(d + 14);
    uint32_t bpp = d[16], desc = d[17];
    bool useAlpha = (desc & 15) != 0 || bpp == 32;
    size_t pos = 18 + idLen;
    std::vector<uint32_t> map;
    if (cmType == 1) {
        if (cmBits != 15 && cmBits != 16 && cmBits != 24 && cmBits != 32) return ImageStatus::Invalid;
        size_t eb = (cmBits + 7) / 8;
        if (pos + cmLen * eb > size) return ImageStatus::Invalid;
        for (uint32_t i = 0; i < cmLen; ++i) map.push_back(tgaPixel(d + pos + i * eb, cmBits, useAlpha));
        pos += cmLen * eb;
    }
    size_t pb = (bpp + 7) / 8;
    size_t total = static_cast<size_t>(W) * H;
    std::vector<uint32_t> px(total);
    auto decode = [&](const uint8_t* p, uint32_t& outPixel) {
        if (type == 1 || type == 9) {
            uint32_t idx = p[0];
            if (idx < cmFirst || idx - cmFirst >= map.size()) return false;
            outPixel = map[idx - cmFirst];
        } else {
            outPixel = tgaPixel(p, bpp, useAlpha);
        }
        return true;
    };
    if (type < 9) {
        if (pos > size || total * pb > size - pos) return ImageStatus::Invalid;
        for (size_t i = 0; i < total; ++i)
            if (!decode(d + pos + i * pb, px[i])) return ImageStatus::Invalid;
    } else {
        size_t i = 0;
        while (i < total) {
            if (pos >= size) return ImageStatus::Invalid;
            uint32_t head = d[pos++];
            size_t n = (head & 0x7F) + 1;
            if (n > total - i) return ImageStatus::Invalid;
            if (head & 0x80) {
                if (pb > size - pos) return ImageStatus::Invalid;
                uint32_t v;
                if (!decode(d + pos, v)) return ImageStatus::Invalid;
                pos += pb;
                for (size_t k = 0; k < n; ++k) px[i++] = v;
            } else {
                if (n * pb > size - pos) return ImageStatus::Invalid;
                for (size_t k = 0; k < n; ++k, pos += pb)
                    if (!decode(d + pos, px[i++])) return ImageStatus::Invalid;
            }
        }
    }
    bool topDown = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;
    out.width = W;
    out.height = H;
    out.argb.resize(total);
    for (UINT y = 0; y < H; ++y)
        for (UINT x = 0; x < W; ++x) {
            UINT sy = topDown ? y : H - 1 - y, sx = rightToLeft ? W - 1 - x : x;
            out.argb[static_cast<size_t>(y) * W + x] = px[static_cast<size_t>(sy) * W + sx];
        }
    bool alpha = useAlpha && (bpp == 32 || bpp == 16 || (cmType == 1 && (cmBits == 32 || cmBits == 16)));
    out.hasAlpha = alpha;
    out.format = cmType == 1 ? D3DFMT_P8 : bpp == 8 ? D3DFMT_L8 : bpp == 24 ? D3DFMT_R8G8B8
                 : bpp == 32 ? D3DFMT_A8R8G8B8 : alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    out.fileFormat = D3DXIFF_TGA;
    return ImageStatus::Ok;
}

} // namespace

ImageStatus DecodeImage(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    ImageStatus s = ImageStatus::Invalid;
    if (!data || size < 4) return ImageStatus::Invalid;
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && memcmp(data, pngSig, 8) == 0) s = decodePng(data, size, out);
    else if (data[0] == 0xFF && data[1] == 0xD8) s = decodeJpeg(data, size, out);
    else if (data[0] == 'B' && data[1] == 'M') s = decodeBmp(data, size, out);
    else if (looksLikeTga(data, size)) s = decodeTga(data, size, out);
    if (s != ImageStatus::Ok) out = DecodedImage{};
    return s;
}

ImageStatus DecodeImageFile(const char* file, DecodedImage& out)
{
    out = DecodedImage{};
    if (!file || !*file) return ImageStatus::Unreadable;
    FILE* f = OpenResolved(file, "rb");
    if (!f) return ImageStatus::Unreadable;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool err = ferror(f) != 0;
    fclose(f);
    if (err) return ImageStatus::Unreadable;
    return DecodeImage(data.data(), data.size(), out);
}
