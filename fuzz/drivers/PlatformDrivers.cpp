// Drivers of the platform layer's readers: image files, X meshes, WAV files.
#include "fuzz/drivers/DriverKit.h"

#include "content/tools/XWriter.h"
#include "media/av/WaveFile.h"
#include "platform/d3d/ImageFile.h"
#include "platform/d3dx/XFile.h"
#include "platform/d3dx/XMesh.h"
#include "platform/sound/Sound.h"

#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

using namespace fuzzkit;

namespace {

// ------------------------------------------------------------ images

FuzzBytes Png(uint32_t format, uint32_t w, uint32_t h)
{
    // Uses libpng's simplified write API in two passes. The first write, with a null buffer, only
    // measures the size; the second fills a vector of that size. If the first call fails, the seed
    // is empty.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = format;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr)) return {};
    FuzzBytes out(size);
    png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr);
    return out;
}

FuzzBytes Jpeg(bool progressive, bool grey)
{
    // Uses libjpeg's default error handler. jpeg_mem_dest allocates the output, which is copied
    // into the seed and then released with free.
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 24;
    c.image_height = 16;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // The row is sized for three components; for grey, each scanline reads only the first 24
    // bytes.
    std::vector<uint8_t> row(24 * 3);
    for (int y = 0; y < 16; ++y) {
        for (size_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>(x * 9 + y * 17);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    FuzzBytes out(mem, mem + size);
    free(mem);
    return out;
}

FuzzBytes Bmp(int bits, uint32_t compression, int32_t height)
{
    // A negative height is written unchanged, which BMP reads as rows stored top-down. The pixel
    // count uses its magnitude.
    const uint32_t w = 5, h = static_cast<uint32_t>(height < 0 ? -height : height);
    const uint32_t colours = bits <= 8 ? 1u << bits : 0;
    // Each row is padded to a multiple of 4 bytes. For example, 5 pixels at 24 bits are 120 bits,
    // (120 + 31) / 32 = 4 words, so 16 bytes; at 1 bit the row is 4 bytes.
    const uint32_t stride = ((w * bits + 31) / 32) * 4;
    // Compression 3 adds the three 4-byte masks written below.
    const uint32_t masks = compression == 3 ? 12 : 0;
    // Pixel data comes after the 14-byte file header, the 40-byte info header, the masks and the
    // palette. For Bmp(8, 0, 3) that is 14 + 40 + 256 × 4 = 1078, and the file size is 1078 + 4 ×
    // 3 = 1090.
    const uint32_t offset = 14 + 40 + masks + colours * 4;
    FuzzBytes b{'B', 'M'};
    Put(b, offset + stride * h, 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, w, 4);
    Put(b, static_cast<uint32_t>(height), 4);
    Put(b, 1, 2);
    Put(b, static_cast<uint32_t>(bits), 2);
    Put(b, compression, 4);
    Put(b, stride * h, 4);
    for (int i = 0; i < 4; ++i) Put(b, 0, 4);
    if (masks) Put(b, 0xF800, 4), Put(b, 0x07E0, 4), Put(b, 0x001F, 4);
    for (uint32_t i = 0; i < colours; ++i) Put(b, i * 0x010203u, 4);
    // Each byte is taken modulo the palette size, or 256 when there is no palette, so palette
    // indices stay in range.
    for (uint32_t i = 0; i < stride * h; ++i) b.push_back(static_cast<uint8_t>(i * 13 % (colours ? colours : 256)));
    return b;
}

FuzzBytes Tga(uint8_t type, uint8_t bpp, bool colourMap)
{
    const uint32_t w = 6, h = 3;
    FuzzBytes b(18, 0);
    // Byte 1 marks a colour map, which then has 4 entries (byte 5) of 24 bits (byte 7). That is
    // the 12 bytes pushed after the header.
    b[1] = colourMap;
    b[2] = type;
    if (colourMap) b[5] = 4, b[7] = 24;
    b[12] = w, b[14] = h, b[16] = bpp, b[17] = 0x20 | (bpp == 32 ? 8 : 0);
    if (colourMap)
        for (int i = 0; i < 12; ++i) b.push_back(static_cast<uint8_t>(i * 20));
    // Bytes per pixel round up: 16 bits give 2, 24 give 3.
    const uint32_t pb = (bpp + 7) / 8;
    for (uint32_t i = 0; i < w * h; ++i) {
        if (type >= 9) b.push_back(i % 2 ? 0x80 : 0x00); // a run of 1, then a raw packet of 1
        // Colour-mapped pixels use i % 4, so each one names one of the map's 4 entries.
        for (uint32_t k = 0; k < pb; ++k) b.push_back(static_cast<uint8_t>(colourMap ? i % 4 : i * 7 + k));
    }
    return b;
}

// Eighteen seeds in all: four PNG colour layouts, baseline, progressive and grey JPEG, six BMP
// depths (including a top-down one and a masked one), and five TGA variants.
std::vector<FuzzBytes> ImageSeeds()
{
    return {Png(PNG_FORMAT_GRAY, 7, 5),
            Png(PNG_FORMAT_RGBA, 6, 4),
            Png(PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, 5, 5),
            Png(PNG_FORMAT_LINEAR_RGB_ALPHA, 4, 3),
            Jpeg(false, false),
            Jpeg(true, false),
            Jpeg(false, true),
            Bmp(24, 0, 3),
            Bmp(32, 0, -3),
            Bmp(8, 0, 3),
            Bmp(4, 0, 2),
            Bmp(1, 0, 2),
            Bmp(16, 3, 2),
            Tga(2, 32, false),
            Tga(10, 24, false),
            Tga(2, 16, false),
            Tga(1, 8, true),
            Tga(11, 8, false)};
}

void RunImage(const uint8_t* data, size_t size)
{
    DecodedImage img;
    DecodeImage(data, size, img);
}

const bool imageDriver = RegisterFuzzDriver({"image", "*.png;*.jpg;*.jpeg;*.bmp;*.tga", RunImage, QuietLogs,
                                             ImageSeeds, {"IHDR", "IDAT", "IEND", "PLTE", "tRNS", "gAMA", "iCCP", "BM"},
                                             65536});

// ------------------------------------------------------------ X meshes

const char* kModel = R"(
template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }
Material Red { 1.0;0.0;0.0;0.5;; 8.0; 0.1;0.2;0.3;; 0.0;0.0;0.0;; TextureFilename { "enemy1.bmp"; } }
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,0.0,1.0;; }
  Mesh Body {
    4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;;
    2; 4;0,1,2,3;, 3;0,2,1;;
    MeshNormals { 2; 0.0;0.0;-1.0;, 0.0;0.0;1.0;; 2; 4;0,0,0,0;, 3;1,1,0;; }
    MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;; }
    MeshVertexColors { 2; 0;1.0;0.0;0.0;1.0;, 3;0.0;1.0;0.0;0.5;; }
    MeshMaterialList { 2; 2; 1, 0;; { Red } Material { 1.0;1.0;1.0;1.0;; 5.0; 0.5;0.5;0.5;; 0.0;0.0;0.25;; } }
  }
  Frame Copy { { Body } }
}
)";

std::vector<FuzzBytes> XSeeds()
{
    // Produces one seed per encoding MakeXFile offers for the same model: text, binary, and their
    // zipped forms.
    std::vector<FuzzBytes> s;
    for (XForm form : {XForm::Text, XForm::Binary, XForm::TextZip, XForm::BinaryZip}) s.push_back(MakeXFile(kModel, form));
    return s;
}

void RunX(const uint8_t* data, size_t size)
{
    XFileTree tree;
    XMeshData mesh;
    std::string error;
    // The tree reaches BuildXMesh only after a successful parse, and the error text is never read.
    if (ParseXFile(std::vector<uint8_t>(data, data + size), tree, error)) BuildXMesh(tree, mesh, error);
}

const bool xDriver = RegisterFuzzDriver({"xmesh", "*.x", RunX, QuietLogs, XSeeds,
                                         {"xof 0303txt 0032", "xof 0303bin 0032", "xof 0303tzip0032", "Frame", "Mesh",
                                          "MeshNormals", "MeshTextureCoords", "MeshMaterialList", "Material",
                                          "MeshVertexColors", "FrameTransformMatrix", "TextureFilename", "template"},
                                         32768});

// ------------------------------------------------------------ WAV

std::string Chunk(const std::string& id, const std::string& body)
{
    // A chunk consists of the id, a 4-byte body size, the body, and one zero pad byte when the
    // body is odd. The size excludes the pad, so a 5-byte body gives 4 + 4 + 5 + 1 = 14 bytes.
    std::string c = id;
    Put(c, static_cast<uint32_t>(body.size()), 4);
    return c + body + (body.size() & 1 ? std::string(1, '\0') : std::string());
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int extra)
{
    std::string b;
    // The byte rate and block size are derived from the other fields; for example, 44100 Hz, 2
    // channels and 8 bits give 88200 and 2.
    Put(b, tag, 2), Put(b, channels, 2), Put(b, rate, 4), Put(b, rate * channels * bits / 8, 4);
    Put(b, channels * bits / 8, 2), Put(b, bits, 2);
    // extra 2 writes a zero extension length. extra 24 writes the length 22 followed by 2 + 4 + 16
    // = 22 bytes of extension.
    if (extra == 2) Put(b, 0, 2);
    if (extra == 24) {
        Put(b, 22, 2), Put(b, bits, 2), Put(b, 3, 4);
        b += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    }
    return b;
}

FuzzBytes Wav(const std::string& chunks)
{
    std::string s = "RIFF";
    Put(s, static_cast<uint32_t>(4 + chunks.size()), 4);
    return Text(s + "WAVE" + chunks);
}

std::vector<FuzzBytes> WavSeeds()
{
    std::string pcm;
    // 40 samples of 2 bytes give 80 bytes. The largest, i × 1500, reaches 58500, which still fits
    // in 16 bits.
    for (int i = 0; i < 40; ++i) Put(pcm, static_cast<uint32_t>(i * 1500), 2);
    // The four seeds are: mono 16-bit with an extension length; stereo 8-bit with a LIST chunk
    // before data; data ahead of fmt; and tag 0xFFFE with the 22-byte extension.
    return {Wav(Chunk("fmt ", Fmt(1, 1, 22050, 16, 2)) + Chunk("data", pcm)),
            Wav(Chunk("fmt ", Fmt(1, 2, 44100, 8, 0)) + Chunk("LIST", "INFOab") + Chunk("data", pcm)),
            Wav(Chunk("data", pcm) + Chunk("fmt ", Fmt(1, 1, 11025, 16, 0))),
            Wav(Chunk("fmt ", Fmt(0xFFFE, 2, 48000, 16, 24)) + Chunk("data", pcm))};
}

void RunWav(const uint8_t* data, size_t size)
{
    // ReadWaveFile takes a path, so the input is first written to sound.wav.
    std::string path = FuzzWriteFile("sound.wav", data, size);
    PcmFormat format{};
    std::vector<uint8_t> pcm;
    // What a sound buffer does with the samples: one conversion to the mixer's format.
    if (ReadWaveFile(path.c_str(), format, pcm)) ConvertPcm(format, pcm.data(), pcm.size(), SoundDevice::kRate);
}

const bool wavDriver = RegisterFuzzDriver({"wav", "*.wav", RunWav, QuietLogs, WavSeeds,
                                           {"RIFF", "WAVE", "fmt ", "data", "LIST", "fact"}, 16384});

} // namespace
