// Drivers of the installer's readers: "installer.cfg" and its picture.
#include "fuzz/drivers/DriverKit.h"

#include "installer/DIBitmap.h"
#include "installer/InstallConfig.h"

using namespace fuzzkit;

namespace {

void RunConfig(const uint8_t* data, size_t size)
{
    // ReadInstallConfig is given only the folder, not this file's path, and the lambda passed to
    // it discards every message string.
    FuzzWriteFile("installer.cfg", data, size);
    CInstallConfig cfg;
    ReadInstallConfig(FuzzFolder(), cfg, [](const std::string&) {});
}

const bool configDriver = RegisterFuzzDriver(
    {"installcfg", "installer.cfg", RunConfig, nullptr,
     [] {
         return std::vector<FuzzBytes>{
             Text("# comment\r\n%Bitmap installer.bmp\r\n%Explain Orbisel\r\n%Explain \x83\x52\x83\x63 # note\r\n"
                  "%Explain\r\n%Base Orbisel\r\n%File Marzolet\r\n%File Resource\\Stage1\\EneMap.cfg\r\n"),
             Text("%Bitmap ../up.bmp\n%Base /abs\n%File C:\\x\n%File a/../../b\n")};
     },
     {"%Bitmap", "%Explain", "%Base", "%File", "..", "/", "\\", "#", "\t"}});

// A picture of 4 x 2, its rows as the compression and bit count give them.
FuzzBytes Picture(int bits, uint32_t compression, const std::string& pixels, uint32_t header = 40)
{
    // Only bit counts up to 8 carry a palette: 8 bits gives 256 entries, 4 bits gives 16, and 24
    // bits gives none.
    const uint32_t colours = bits <= 8 ? 1u << bits : 0;
    // Pixels start after the 14-byte file header, the info header and 4 bytes per palette entry;
    // for 8 bits with a 40-byte header that is 14 + 40 + 1024 = 1078.
    const uint32_t offset = 14 + header + colours * 4;
    std::string s = "BM";
    Put(s, offset + static_cast<uint32_t>(pixels.size()), 4);
    Put(s, 0, 4), Put(s, offset, 4), Put(s, header, 4), Put(s, 4, 4), Put(s, 2, 4), Put(s, 1, 2);
    Put(s, static_cast<uint32_t>(bits), 2), Put(s, compression, 4), Put(s, static_cast<uint32_t>(pixels.size()), 4);
    Put(s, 2835, 4), Put(s, 2835, 4), Put(s, 0, 4), Put(s, 0, 4);
    // The fields written so far fill exactly 14 + 40 bytes, so this changes nothing for a 40-byte
    // header and zero-pads a 124-byte one to its full length.
    s.resize(14 + header, '\0');
    for (uint32_t i = 0; i < colours; ++i) Put(s, i * 0x00050301u, 4);
    return Text(s + pixels);
}

void RunPicture(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("installer.bmp", data, size);
    CDIBitmap picture;
    if (picture.Load(path)) picture.GetImage().GetPixel(1, 1);
}

const bool pictureDriver = RegisterFuzzDriver(
    {"installpic", "*.bmp", RunPicture, nullptr,
     [] {
         // The run-length seeds are built with explicit lengths because they hold zero bytes,
         // which would otherwise end the C string early.
         std::string rle8 = std::string("\x02\x05\x00\x03\x01\x02\x03\x00\x00\x00\x04\x07\x00\x01", 14);
         std::string rle4 = std::string("\x03\x12\x00\x00\x00\x04\x34\x56\x00\x01", 10);
         return std::vector<FuzzBytes>{Picture(24, 0, std::string(24, '\x40')), Picture(8, 0, std::string(8, '\x03')),
                                       Picture(4, 0, std::string(8, '\x21')), Picture(8, 1, rle8),
                                       Picture(4, 2, rle4), Picture(24, 0, std::string(24, '\x11'), 124)};
     },
     {"BM"}, 8192});

} // namespace
