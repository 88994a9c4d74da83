/*
 * Decodes PNG, JPEG, BMP and TGA files held in memory into rows of 32-bit ARGB pixels, top row
 * first, along with the Direct3D format the file's pixels came in; DecodeImage picks the decoder
 * from the first bytes. Each decoder checks the picture's size through sizeOk against the side
 * limit and the caller's pixel budget before allocating pixels; a picture over the budget ends as
 * OverLimit with its size. The reason for any failure is kept per thread in Japanese for
 * LastImageProblem, and LastImageProblemIsBound tells a limit from damage. DecodeImageFile reads a
 * file up to kMaxImageFileBytes and passes it on.
 */
#include "platform/d3d/ImageFile.h"
#include "platform/Path.h"

#include <png.h>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// Thread-local, so decodes on different threads each keep their own reason.
thread_local std::string g_problem;
thread_local bool g_bound = false;

// bound is true when the reason is a limit rather than damage or an unknown format.
void setProblem(std::string text, bool bound = false)
{
    g_problem = std::move(text);
    g_bound = bound;
}

// What a decode may take, and the size of a picture refused for its pixels.
struct Bound {
    // The caller's pixel budget; width and height are only set when overLimit is.
    uint64_t maxPixels;
    bool overLimit = false;
    UINT width = 0, height = 0;
};

// A side past the bound is named with the bound; a picture of more pixels than
// the caller has room for is refused as well, both from the header before any
// pixel is allocated; an empty picture is only damaged.
bool sizeOk(uint64_t w, uint64_t h, Bound& bound)
{
    if (w > kMaxImageSide || h > kMaxImageSide) {
        char text[160];
        snprintf(text, sizeof text, "画像の大きさ %llu x %llu が、読める大きさ(%u x %u)を超えています。",
                 static_cast<unsigned long long>(w), static_cast<unsigned long long>(h), kMaxImageSide, kMaxImageSide);
        setProblem(text, true);
        return false;
    }
    if (w * h > bound.maxPixels) {
        char text[160];
        snprintf(text, sizeof text, "画像の大きさ %llu x %llu が、読み込める画素数(%llu)を超えています。",
                 static_cast<unsigned long long>(w), static_cast<unsigned long long>(h),
                 static_cast<unsigned long long>(bound.maxPixels));
        setProblem(text, true);
        // DecodeImage turns this into OverLimit and reports this width and height.
        bound.overLimit = true;
        bound.width = static_cast<UINT>(w);
        bound.height = static_cast<UINT>(h);
        return false;
    }
    // A zero side leaves no text: DecodeImage gives its general message of a damaged or unknown
    // file.
    return w > 0 && h > 0;
}

void tooLarge(uint64_t bytes)
{
    char text[160];
    snprintf(text, sizeof text, "ファイルは %llu バイトあり、画像として読める大きさ(%llu バイト)を超えています。",
             static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(kMaxImageFileBytes));
    setProblem(text, true);
}

uint32_t rd16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
// Little-endian reads; the top byte is shifted as unsigned so a value of 0x80 or more never passes
// through a negative int.
uint32_t rd32(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24; }

// ---------------------------------------------------------------- PNG
//
// Through libpng's regular interface, so every valid file gives its own
// samples: 16-bit samples scaled to 8 bits, palettes and low bit depths
// expanded, interlaced passes combined. No gamma or colour-space conversion:
// textures keep the colours their authors drew.

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void pngRead(png_structp png, png_bytep dst, png_size_t n)
{
    auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids pos + n wrapping; png_error leaves through pngFail's
    // long jump.
    if (n > s->size - s->pos) png_error(png, "truncated");
    memcpy(dst, s->data + s->pos, n);
    s->pos += n;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp)
{
    // Back to the setjmp in decodePng, which frees libpng's structs.
    png_longjmp(png, 1);
}

// Warnings are ignored; only errors end the read.
void pngWarn(png_structp, png_const_charp) {}

// Deflate inflates at most 1032 bytes out of one byte in; a header that asks for
// more pixel data than that cannot be honest.
constexpr uint64_t kMaxInflateRatio = 1032;

// The most a chunk other than the pixel data may hold, packed or unpacked.
// libpng takes a text, profile or unknown chunk into memory whole, as long as
// its header says, and only warns about one past its limit: a few bytes
// claiming 2 GiB would cost 2 GiB. Real ones hold a few kilobytes.
constexpr uint32_t kMaxPngChunk = 8u << 20;
// Ancillary chunks libpng keeps (texts, unknown chunks), as many as real files carry.
constexpr uint32_t kMaxPngChunkCount = 256;

uint32_t be32(const uint8_t* p)
{
    // Big-endian, as PNG stores its numbers.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1] << 16 | p[2] << 8 | p[3]);
}

// Every chunk header is checked before libpng reads any: the pixel data streams
// through zlib in small pieces, everything else is held whole.
bool pngChunksFit(const uint8_t* data, size_t size)
{
    // Chunks start after the 8-byte signature, each 12 bytes (length, type, CRC) plus its data:
    // after a 13-byte IHDR the next starts at 8 + 25 = 33. The walk stops when fewer than 8 bytes
    // are left, and a 64-bit position cannot wrap.
    for (uint64_t at = 8; at + 8 <= size;) {
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        // Only the pixel data may be longer than the chunk bound.
        if (memcmp(type, "IDAT", 4) != 0 && length > kMaxPngChunk) {
            char text[160];
            snprintf(text, sizeof text, "PNG の %.4s チャンクが %u バイトあり、上限の %u バイトを超えています。",
                     reinterpret_cast<const char*>(type), length, kMaxPngChunk);
            setProblem(text, true);
            return false;
        }
        at += 12 + static_cast<uint64_t>(length);
    }
    return true;
}

// Nothing with a destructor lives in this frame: libpng leaves it by longjmp.
ImageStatus decodePng(const uint8_t* data, size_t size, DecodedImage& out, Bound& bound)
{
    // The picture's size from IHDR, the first chunk, before libpng is set up.
    if (size >= 24 && memcmp(data + 12, "IHDR", 4) == 0 && !sizeOk(be32(data + 16), be32(data + 20), bound))
        return ImageStatus::Invalid;
    // Oversized chunks are refused before libpng is made, so nothing needs freeing.
    if (!pngChunksFit(data, size)) return ImageStatus::Invalid;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
    if (!png) return ImageStatus::Invalid;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return ImageStatus::Invalid;
    }
    PngSource src{data, size, 0};
    // Every png_error from here returns here with 1.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return ImageStatus::Invalid;
    }
    png_set_read_fn(png, &src, pngRead);
    // libpng's own limits match ours, so it refuses a size that the IHDR check above did not see.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxPngChunk);
    png_set_chunk_cache_max(png, kMaxPngChunkCount);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    // Bytes of one packed row: 100 pixels of 3 channels at 8 bits give (2400 + 7) / 8 = 300. With
    // a filter byte a row, h rows must fit what the file could inflate to: a 1000-byte file may
    // claim at most 1000 * 1032 + 4096 = 1,036,096 bytes.
    uint64_t fileRow = (static_cast<uint64_t>(w) * png_get_channels(png, info) * static_cast<uint64_t>(depth) + 7) / 8;
    if (!sizeOk(w, h, bound) || static_cast<uint64_t>(h) * (fileRow + 1) > size * kMaxInflateRatio + 4096)
        png_error(png, "size");
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    // The transforms below bring every colour type to 8-bit samples in the order B, G, R, A, which
    // is one ARGB word a pixel on a little-endian machine.
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (trns) png_set_tRNS_to_alpha(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // Pictures without alpha get an opaque fourth byte.
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // 7 passes for an interlaced file, 1 otherwise; each pass reads every row.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be exactly 4 bytes a pixel, or reading rows would overrun
    // out.argb.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "layout");
    out.width = w;
    out.height = h;
    // Zero-filled, since an interlaced pass writes only some pixels of a row.
    out.argb.assign(static_cast<size_t>(w) * h, 0);
    // Each pass writes its own pixels into the rows, leaving the others.
    for (int p = 0; p < passes; ++p)
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(&out.argb[static_cast<size_t>(y) * w]), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.hasAlpha = alpha;
    out.format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    out.fileFormat = D3DXIFF_PNG;
    return ImageStatus::Ok;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr c)
{
    // Back to the setjmp in decodeJpeg, which frees the decompressor.
    longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// A damaged file only draws warnings from the decoder, which would go on and
// fill the rest with grey: the first warning ends the decode.
void jpegMessage(j_common_ptr c, int level)
{
    // libjpeg gives warnings with a negative level; trace messages have positive levels and pass.
    if (level < 0) jpegFail(c);
}

// The decoder's own memory (a progressive file keeps the whole picture's
// coefficients); beyond it libjpeg fails instead of spilling to disk.
constexpr long kJpegWorkMemory = 256L << 20;

// Nothing with a destructor lives in this frame: libjpeg leaves it by longjmp.
ImageStatus decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, Bound& bound)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return ImageStatus::Invalid;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg's memory limit for this decode.
    cinfo.mem->max_memory_to_use = kJpegWorkMemory;
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    // CMYK and YCCK pictures are refused, as are sizes sizeOk rejects.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeOk(cinfo.image_width, cinfo.image_height, bound) ||
        cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        return ImageStatus::Invalid;
    }
    // Greyscale stays one component a pixel, every other space becomes three; the row loop reads
    // only these two layouts.
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    // Rows are added as they decode, the room doubling up to the whole picture:
    // a damaged file that stops early never gets the memory its header asked for.
    const size_t total = static_cast<size_t>(out.width) * out.height;
    out.argb.clear();
    // The decoder's own pool: nothing of ours needs freeing after a long jump.
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    out.width * static_cast<UINT>(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // A scanline not returned ends the loop; the picture then counts as incomplete.
        if (jpeg_read_scanlines(&cinfo, buffer, 1) != 1) break;
        const JSAMPLE* row = buffer[0];
        size_t at = out.argb.size();
        // With rows 1000 pixels wide, room goes 1000, 2000, 4000 and on, never past the whole
        // picture.
        if (out.argb.capacity() < at + out.width)
            out.argb.reserve(std::min(total, std::max(at + out.width, out.argb.capacity() * 2)));
        out.argb.resize(at + out.width);
        uint32_t* dst = &out.argb[at];
        for (UINT x = 0; x < out.width; ++x) {
            uint32_t rr, gg, bb;
            if (cinfo.output_components == 1) rr = gg = bb = row[x];
            else rr = row[x * 3], gg = row[x * 3 + 1], bb = row[x * 3 + 2];
            // JPEG has no alpha: every pixel is opaque.
            dst[x] = 0xFF000000u | rr << 16 | gg << 8 | bb;
        }
    }
    bool whole = cinfo.output_scanline == cinfo.output_height;
    // jpeg_finish_decompress is only called once all rows are read.
    if (whole) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!whole) return ImageStatus::Invalid;
    out.hasAlpha = false;
    out.format = D3DFMT_X8R8G8B8;
    out.fileFormat = D3DXIFF_JPG;
    return ImageStatus::Ok;
}

// ---------------------------------------------------------------- BMP

int maskShift(uint32_t mask)
{
    // The position of the mask's lowest set bit; 0 for an empty mask.
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

uint32_t maskValue(uint32_t pixel, uint32_t mask)
{
    // No mask means the channel is full, as used for alpha in pictures without it.
    if (!mask) return 255;
    uint32_t v = (pixel & mask) >> maskShift(mask);
    uint32_t max = mask >> maskShift(mask);
    // The field is scaled to 0..255 with rounding: mask 0x7C00 has max 31, and a field of 16 gives
    // (4080 + 15) / 31 = 132.
    return max ? (v * 255 + max / 2) / max : 0;
}

ImageStatus decodeBmp(const uint8_t* d, size_t size, DecodedImage& out, Bound& bound)
{
    // 26 bytes hold the 14-byte file header and the smallest, 12-byte, bitmap header.
    if (size < 26) return ImageStatus::Invalid;
    // Pixel data offset at byte 10, header size at 14, which also tells the header kinds apart.
    uint32_t bitsOffset = rd32(d + 10);
    uint32_t hs = rd32(d + 14);
    if (hs < 12 || 14 + static_cast<uint64_t>(hs) > size) return ImageStatus::Invalid;
    const uint8_t* h = d + 14;
    int64_t w, ht;
    uint32_t bpp, comp = 0, used = 0;
    // A 12-byte header has 16-bit width and height; any other needs at least the 40-byte header.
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
    // A negative height marks rows stored top first.
    bool topDown = ht < 0;
    if (topDown) ht = -ht;
    if (w <= 0 || !sizeOk(static_cast<uint64_t>(w), static_cast<uint64_t>(ht), bound)) return ImageStatus::Invalid;
    // Run-length and embedded JPEG or PNG bitmaps are not read.
    if (comp != 0 && comp != 3) return ImageStatus::Invalid;
    uint32_t rm = 0, gm = 0, bm = 0, am = 0;
    size_t paletteAt = 14 + hs;
    // Bit-field masks sit in the header when it has 52 bytes or more, else in the 12 bytes after
    // it, which then come before any palette.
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
        // 16-bit pixels without bit fields are 5-5-5.
        rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
    }
    std::vector<uint32_t> palette;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
        // A used count of 0 means a full palette of 2 to the bpp entries; core headers store 3
        // bytes an entry, others 4.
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
    // Rows are padded to 4 bytes: 3 pixels at 24 bits take (72 + 31) / 32 * 4 = 12 bytes.
    uint64_t stride = ((static_cast<uint64_t>(W) * bpp + 31) / 32) * 4;
    // Every row must lie in the file; subtracting avoids a wrap of bitsOffset plus the pixel
    // bytes.
    if (bitsOffset > size || stride * H > size - bitsOffset) return ImageStatus::Invalid;
    out.width = W;
    out.height = H;
    out.argb.assign(static_cast<size_t>(W) * H, 0);
    // Alpha comes only from a bit-field alpha mask; every other pixel is opaque.
    bool alpha = comp == 3 && am != 0;
    for (UINT y = 0; y < H; ++y) {
        // Rows stored bottom first are read from the last, so the output is top row first.
        const uint8_t* row = d + bitsOffset + stride * (topDown ? y : H - 1 - y);
        uint32_t* dst = &out.argb[static_cast<size_t>(y) * W];
        for (UINT x = 0; x < W; ++x) {
            uint32_t p;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                uint32_t bit = x * bpp;
                // Indices fill each byte from its high bits: at 4 bits, x = 3 is byte 1 shifted by
                // 8 - 4 - 4 = 0, its low half.
                uint32_t idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index past the palette read makes the file damaged.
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
    // A 16-bit green mask of 0x07E0 marks 5-6-5 pixels; otherwise 16-bit is 1-5-5-5, with or
    // without alpha.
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
        // A grey level is copied into all three colours.
        return 0xFF000000u | static_cast<uint32_t>(p[0]) * 0x010101u;
    case 15:
    case 16: {
        uint32_t v = rd16(p);
        // Only 16-bit pixels asked to use alpha take the top bit as all or no alpha; 15-bit pixels
        // are opaque.
        uint32_t a = bits == 16 && useAlpha ? ((v & 0x8000) ? 255u : 0u) : 255u;
        // Five bits widen to eight by repeating their high bits: 31 gives 255, 16 gives 132.
        auto e = [](uint32_t c) { return (c << 3) | (c >> 2); };
        return a << 24 | e((v >> 10) & 31) << 16 | e((v >> 5) & 31) << 8 | e(v & 31);
    }
    case 24:
        return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    // 32-bit pixels are stored B, G, R, A.
    default:
        return (useAlpha ? static_cast<uint32_t>(p[3]) : 255u) << 24 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
}

bool looksLikeTga(const uint8_t* d, size_t size)
{
    if (size < 18) return false;
    // Colour-map type at 1, image type at 2, width at 12, height at 14, bits a pixel at 16.
    uint32_t cmType = d[1], type = d[2], bpp = d[16];
    // TGA has no signature, so the header must be consistent to be taken as one; zero sides are
    // refused here already.
    if (cmType > 1 || rd16(d + 12) == 0 || rd16(d + 14) == 0) return false;
    switch (type) {
    case 1:
    // Types 1 and 9 are colour-mapped, 2 and 10 true-colour, 3 and 11 grey; the types from 9 are
    // run-length coded.
    case 9: return cmType == 1 && bpp == 8;
    case 2:
    case 10: return bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32;
    case 3:
    case 11: return bpp == 8;
    default: return false;
    }
}

ImageStatus decodeTga(const uint8_t* d, size_t size, DecodedImage& out, Bound& bound)
{
    if (!looksLikeTga(d, size)) return ImageStatus::Invalid;
    uint32_t idLen = d[0], cmType = d[1], type = d[2];
    uint32_t cmFirst = rd16(d + 3), cmLen = rd16(d + 5), cmBits = d[7];
    UINT W = rd16(d + 12), H = rd16(d + 14);
    uint32_t bpp = d[16], desc = d[17];
    // Alpha is used when the descriptor's low four bits are set, or the pixels have 32 bits.
    bool useAlpha = (desc & 15) != 0 || bpp == 32;
    // The image ID that follows the header is skipped.
    size_t pos = 18 + idLen;
    std::vector<uint32_t> map;
    if (cmType == 1) {
        if (cmBits != 15 && cmBits != 16 && cmBits != 24 && cmBits != 32) return ImageStatus::Invalid;
        size_t eb = (cmBits + 7) / 8;
        // The map must fit in the file before any entry is read.
        if (pos + cmLen * eb > size) return ImageStatus::Invalid;
        for (uint32_t i = 0; i < cmLen; ++i) map.push_back(tgaPixel(d + pos + i * eb, cmBits, useAlpha));
        pos += cmLen * eb;
    }
    size_t pb = (bpp + 7) / 8;
    size_t total = static_cast<size_t>(W) * H;
    // The pixels must fit the bytes left before anything is allocated for them:
    // raw, one pixel each; run-length, at most 128 pixels a packet.
    if (!sizeOk(W, H, bound) || pos > size) return ImageStatus::Invalid;
    uint64_t left = size - pos;
    // A run-length packet takes at least 1 + pb bytes for at most 128 pixels: 1000 bytes left at
    // 24 bits allow (1000 / 4 + 1) * 128 = 32,128 pixels.
    uint64_t most = type < 9 ? left / pb : (left / (1 + pb) + 1) * 128;
    if (total > most) return ImageStatus::Invalid;
    std::vector<uint32_t> px(total);
    auto decode = [&](const uint8_t* p, uint32_t& outPixel) {
        if (type == 1 || type == 9) {
            uint32_t idx = p[0];
            // Indices count from the map's first entry; one outside the map makes the file
            // damaged.
            if (idx < cmFirst || idx - cmFirst >= map.size()) return false;
            outPixel = map[idx - cmFirst];
        } else {
            outPixel = tgaPixel(p, bpp, useAlpha);
        }
        return true;
    };
    if (type < 9) {
        for (size_t i = 0; i < total; ++i)
            if (!decode(d + pos + i * pb, px[i])) return ImageStatus::Invalid;
    } else {
        size_t i = 0;
        while (i < total) {
            if (pos >= size) return ImageStatus::Invalid;
            uint32_t head = d[pos++];
            // The low 7 bits are the count less one: 0x85 is a run of 6 copies of one pixel.
            size_t n = (head & 0x7F) + 1;
            // A packet running past the picture makes the file damaged.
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
    // Descriptor bit 5 marks rows stored top first, bit 4 pixels stored right to left; otherwise
    // the origin is bottom left and rows are flipped.
    bool topDown = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;
    out.width = W;
    out.height = H;
    out.argb.resize(total);
    for (UINT y = 0; y < H; ++y)
        for (UINT x = 0; x < W; ++x) {
            UINT sy = topDown ? y : H - 1 - y, sx = rightToLeft ? W - 1 - x : x;
            out.argb[static_cast<size_t>(y) * W + x] = px[static_cast<size_t>(sy) * W + sx];
        }
    // Alpha is kept only when the pixels or the map entries have room for it.
    bool alpha = useAlpha && (bpp == 32 || bpp == 16 || (cmType == 1 && (cmBits == 32 || cmBits == 16)));
    out.hasAlpha = alpha;
    out.format = cmType == 1 ? D3DFMT_P8 : bpp == 8 ? D3DFMT_L8 : bpp == 24 ? D3DFMT_R8G8B8
                 : bpp == 32 ? D3DFMT_A8R8G8B8 : alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    out.fileFormat = D3DXIFF_TGA;
    return ImageStatus::Ok;
}

} // namespace

ImageStatus DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, uint64_t maxPixels)
{
    // Each call starts from an empty result and no reason.
    out = DecodedImage{};
    setProblem("");
    ImageStatus s = ImageStatus::Invalid;
    // JPEG and BMP are told apart by their first two bytes, which a shorter input cannot be
    // checked for.
    if (!data || size < 4) {
        setProblem("画像として読めません。(空か、短すぎます)");
        return ImageStatus::Invalid;
    }
    Bound bound{maxPixels};
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && memcmp(data, pngSig, 8) == 0) s = decodePng(data, size, out, bound);
    else if (data[0] == 0xFF && data[1] == 0xD8) s = decodeJpeg(data, size, out, bound);
    else if (data[0] == 'B' && data[1] == 'M') s = decodeBmp(data, size, out, bound);
    else if (looksLikeTga(data, size)) s = decodeTga(data, size, out, bound);
    // Partial pixels are never returned; a picture over the budget returns its size instead.
    if (s != ImageStatus::Ok) {
        out = DecodedImage{};
        if (bound.overLimit) {
            out.width = bound.width;
            out.height = bound.height;
            return ImageStatus::OverLimit;
        }
        // A decoder that set a reason of its own keeps it.
        if (g_problem.empty()) setProblem("画像として読めません。(対応していない形式か、壊れています)");
    }
    return s;
}

ImageStatus DecodeImageFile(const char* file, DecodedImage& out, uint64_t maxPixels)
{
    out = DecodedImage{};
    setProblem("");
    if (!file || !*file) {
        setProblem("ファイル名がありません。");
        return ImageStatus::Unreadable;
    }
    FILE* f = OpenResolved(file, "rb");
    if (!f) {
        setProblem(std::string("開けません。(") + strerror(errno) + ")");
        return ImageStatus::Unreadable;
    }
    struct stat st{};
    // A file known to be too large is refused before it is read; when fstat fails st stays zero
    // and only the read loop's bound applies.
    if (fstat(fileno(f), &st) == 0 && static_cast<uint64_t>(st.st_size) > kMaxImageFileBytes) {
        fclose(f);
        tooLarge(static_cast<uint64_t>(st.st_size));
        return ImageStatus::Invalid;
    }
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    size_t n;
    // A file that grows while it is read stops at the bound all the same.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && data.size() <= kMaxImageFileBytes)
        data.insert(data.end(), buf, buf + n);
    // errno is taken before fclose, which could change it.
    const int why = ferror(f) ? errno : 0;
    fclose(f);
    if (why) {
        setProblem(std::string("読み込めません。(") + strerror(why) + ")");
        return ImageStatus::Unreadable;
    }
    if (data.size() > kMaxImageFileBytes) {
        tooLarge(data.size());
        return ImageStatus::Invalid;
    }
    return DecodeImage(data.data(), data.size(), out, maxPixels);
}

const std::string& LastImageProblem()
{
    // This thread's reason, which the next decode on the thread replaces.
    return g_problem;
}

bool LastImageProblemIsBound()
{
    return g_bound;
}
