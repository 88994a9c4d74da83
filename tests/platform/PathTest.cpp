// Names written in data are code page 932; files on disk are named in UTF-8.
// One rule in the path resolver finds them for every reader: images, meshes and
// scripts alike, with either separator and any letter case.
#include "base/LineRead.h"
#include "platform/Path.h"
#include "platform/d3d/ImageFile.h"
#include "platform/d3dx/XMesh.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A UTF-8 name as the file system holds it.
fs::path U8(const char8_t* name) { return fs::path(name); }

std::string Str(const char8_t* s) { return reinterpret_cast<const char*>(s); }

void Write(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

} // namespace

TEST(PathNames, Cp932NamesFindTheirUtf8FilesWithEitherSeparatorAndAnyCase)
{
    Write(U8(u8"Resource/ボス/画像.png"), "x");
    Write(U8(u8"Resource/あA.txt"), "x");
    // A file named in code page 932 itself: "ア" is 0x83 0x41, its trail byte an 'A'.
    Write(fs::path("Resource/x\x83\x41.txt"), "x");
    struct Case {
        std::string written; // CP932 literals: the narrow strings are compiled to code page 932
        std::string found;
    } cases[] = {
        {"Resource\\ボス\\画像.png", Str(u8"Resource/ボス/画像.png")},
        {"resource/ボス/画像.PNG", Str(u8"Resource/ボス/画像.png")},
        {"RESOURCE/あa.TXT", Str(u8"Resource/あA.txt")},
        {"Resource/x\x83\x41.txt", "Resource/x\x83\x41.txt"},
        {"Resource/X\x83\x41.TXT", "Resource/x\x83\x41.txt"},
        // 0x83 0x61 is "ャ", another character: no match whatever the case rule.
        {"Resource/x\x83\x61.txt", "Resource/x\x83\x61.txt"},
        {"Resource\\ない.png", "Resource/ない.png"}, // absent: normalised only
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.written.c_str()), c.found) << c.written;
}

TEST(PathNames, ImagesMeshesAndScriptsAllOpenJapaneseNames)
{
    // A 1 x 1 grey TGA, a one-triangle X file and a one-line script.
    std::string tga(18, '\0');
    tga[2] = 3, tga[12] = 1, tga[14] = 1, tga[16] = 8;
    Write(U8(u8"Resource/絵/雲.tga"), tga + "\x80");
    Write(U8(u8"Resource/形/翼.x"),
          "xof 0302txt 0032\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n");
    Write(U8(u8"Resource/台本.txt"), "Stage { }\n");

    DecodedImage img;
    EXPECT_EQ(DecodeImageFile("resource\\絵\\雲.tga", img), ImageStatus::Ok);
    EXPECT_EQ(img.argb, std::vector<uint32_t>{0xFF808080u});

    XMeshData mesh;
    std::string error;
    EXPECT_TRUE(LoadXMeshFile("Resource\\形\\翼.X", mesh, error)) << error;
    EXPECT_EQ(mesh.FaceCount(), 1u);

    CLineRead lines;
    ASSERT_EQ(lines.Open("Resource/台本.TXT"), 1);
    EXPECT_EQ(lines.Read(1), 1);
    EXPECT_EQ(lines.GetTokenCount(), 3);
    lines.Close();
}

// A FIFO, a device or a folder where a file is expected: the open fails at
// once in every mode instead of waiting for a writer or a reader.
TEST(RegularFiles, OnlyRegularFilesOpenAndNoOpenWaits)
{
    fs::create_directories("SaveData/Folder.rnk");
    Write("SaveData/plain.dat", "bytes");
    mztest::FifoTrap fifo("SaveData/DemoData.rnk");
    ASSERT_TRUE(fifo.Made());
    struct Case {
        const char* path;
        const char* mode;
        int error;  // 0: opens
    } cases[] = {
        {"SaveData/DemoData.rnk", "rb", EINVAL}, {"SaveData/DemoData.rnk", "r+", EINVAL},
        {"SaveData/DemoData.rnk", "wb", ENXIO},  {"SaveData/DemoData.rnk", "a", ENXIO},
        {"SaveData/Folder.rnk", "rb", EISDIR},   {"/dev/null", "rb", EINVAL},
        {"/dev/null", "wb", EINVAL},             {"SaveData/absent.dat", "rb", ENOENT},
        {"SaveData/plain.dat", "rb", 0},
    };
    for (const Case& c : cases) {
        errno = 0;
        FILE* f = OpenRegularFile(c.path, c.mode);
        EXPECT_EQ(f != nullptr, c.error == 0) << c.path << " " << c.mode;
        if (f) std::fclose(f);
        else EXPECT_EQ(errno, c.error) << c.path << " " << c.mode;
    }
    // The readers of scripts and settings, through the name resolver.
    EXPECT_EQ(OpenResolved("savedata\\demodata.RNK", "rb"), nullptr);
    CLineRead lines;
    EXPECT_EQ(lines.Open("SaveData/DemoData.rnk"), 0);
    EXPECT_FALSE(fifo.Sprung()) << "an open waited on the FIFO";
}

TEST(RegularFiles, WriteModesCreateTruncateAndAppend)
{
    Write("SaveData/log.txt", "old text");
    for (const char* mode : {"w", "a", "a+"}) {
        FILE* f = OpenRegularFile("SaveData/log.txt", mode);
        ASSERT_NE(f, nullptr) << mode;
        std::fputs(mode, f);
        std::fclose(f);
    }
    EXPECT_EQ(mztest::ReadText("SaveData/log.txt"), "waa+");
    FILE* fresh = OpenRegularFile("SaveData/new.txt", "wb");
    ASSERT_NE(fresh, nullptr);
    std::fclose(fresh);
    EXPECT_TRUE(fs::is_regular_file("SaveData/new.txt"));
}
