// X-file loading: the four forms give the same mesh; frames, normal splitting,
// materials and texture names come out as D3DX delivers them; broken files fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/tools/XWriter.h"
#include "platform/d3dx/XFile.h"
#include "platform/d3dx/XMesh.h"

namespace {

// A frame hierarchy (translation 10 on X, inside it a scale of 2) around a mesh
// whose normals force vertex copies, then a plain top-level mesh.
const char* kModel = R"(
Material RedMat {
  1.000000;0.000000;0.000000;0.500000;;
  8.000000;
  0.100000;0.200000;0.300000;;
  0.000000;0.000000;0.000000;;
  TextureFilename { "enemy1.bmp"; }
}
Frame Root {
  FrameTransformMatrix {
    1.000000,0.000000,0.000000,0.000000,
    0.000000,1.000000,0.000000,0.000000,
    0.000000,0.000000,1.000000,0.000000,
    10.000000,0.000000,0.000000,1.000000;;
  }
  Frame Inner {
    FrameTransformMatrix {
      2.000000,0.000000,0.000000,0.000000,
      0.000000,2.000000,0.000000,0.000000,
      0.000000,0.000000,2.000000,0.000000,
      0.000000,0.000000,0.000000,1.000000;;
    }
    Mesh Body {
      4;
      0.000000;0.000000;0.000000;,
      1.000000;0.000000;0.000000;,
      1.000000;1.000000;0.000000;,
      0.000000;1.000000;0.000000;;
      3;
      4;0,1,2,3;,
      3;0,2,1;,
      3;0,3,2;;
      MeshNormals {
        2;
        0.000000;0.000000;-1.000000;,
        0.000000;0.000000;2.000000;;
        3;
        4;0,0,0,0;,
        3;1,1,1;,
        3;1,0,0;;
      }
      MeshTextureCoords {
        4;
        0.000000;0.000000;,
        1.000000;0.000000;,
        1.000000;1.000000;,
        0.000000;1.000000;;
      }
      MeshMaterialList {
        2;
        3;
        1,
        0,
        1;;
        Material {
          1.000000;1.000000;1.000000;1.000000;;
          5.000000;
          0.500000;0.500000;0.500000;;
          0.000000;0.000000;0.250000;;
          TextureFilename { "tex\1.bmp"; }
        }
        { RedMat }
      }
    }
  }
}
Mesh Extra {
  3;
  0.000000;0.000000;5.000000;,
  1.000000;0.000000;5.000000;,
  0.000000;1.000000;5.000000;;
  1;
  3;0,1,2;;
  MeshMaterialList {
    1;
    1;
    0;;
    Material {
      0.000000;1.000000;0.000000;1.000000;;
      0.000000;
      0.000000;0.000000;0.000000;;
      0.000000;0.000000;0.000000;;
    }
  }
}
)";

// Holds one vertex unpacked into floats: position, then normal, then texture coordinates.
struct V {
    float p[3], n[3], t[2];
};

// Copies vertex i out of the interleaved byte buffer, which starts at i * vertexSize (vertex 2 of
// a 32-byte layout starts at byte 64). The position is always the first 12 bytes. Normal and
// texture coordinates are copied only when their offset is non-negative; otherwise they stay zero
// from the value-initialised V.
V VertexAt(const XMeshData& m, uint32_t i)
{
    V v{};
    const uint8_t* src = m.vertices.data() + static_cast<size_t>(i) * m.vertexSize;
    std::memcpy(v.p, src, 12);
    if (m.NormalOffset() >= 0) std::memcpy(v.n, src + m.NormalOffset(), 12);
    if (m.TexOffset() >= 0) std::memcpy(v.t, src + m.TexOffset(), 8);
    return v;
}

// The && means BuildXMesh runs only on a tree that parsed, and error holds the message of
// whichever step failed.
bool Load(const std::vector<uint8_t>& file, XMeshData& mesh, std::string& error)
{
    XFileTree tree;
    return ParseXFile(file, tree, error) && BuildXMesh(tree, mesh, error);
}

// These are all four encodings MakeXFile can write; every loop over them expects the same mesh
// from each.
const XForm kForms[] = {XForm::Text, XForm::Binary, XForm::TextZip, XForm::BinaryZip};

TEST(XMesh, TextFormBuildsFramesSplitsAndMaterials)
{
    XMeshData m;
    std::string error;
    ASSERT_TRUE(Load(MakeXFile(kModel, XForm::Text), m, error)) << error;
    EXPECT_EQ(m.fvf, xmesh::kPosition | xmesh::kNormal | xmesh::kTex1);
    // Position, normal and one texture pair take 3 + 3 + 2 floats, which is 32 bytes.
    EXPECT_EQ(m.vertexSize, 32u);

    // Body: 4 file vertices, then copies of v0, v2, v1 with the second normal
    // (made by the second face); the third face reuses the copy of v0.
    // Then Extra's three vertices (no normal, no texture coordinates: zero).
    ASSERT_EQ(m.vertexCount, 10u);
    // Positions come out after both frame transforms, scale 2 and then translate 10 on X, so file
    // vertex (1,1,0) becomes (12,2,0). Extra sits outside any frame and keeps its coordinates as
    // written.
    struct {
        float x, y, z, nz, u, v;
    } expect[] = {
        {10, 0, 0, -2, 0, 0}, {12, 0, 0, -2, 1, 0}, {12, 2, 0, -2, 1, 1}, {10, 2, 0, -2, 0, 1},
        {10, 0, 0, 2, 0, 0},  {12, 2, 0, 2, 1, 1},  {12, 0, 0, 2, 1, 0},  {0, 0, 5, 0, 0, 0},
        {1, 0, 5, 0, 0, 0},   {0, 1, 5, 0, 0, 0},
    };
    for (uint32_t i = 0; i < m.vertexCount; ++i) {
        V v = VertexAt(m, i);
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v.p[0], expect[i].x);
        EXPECT_FLOAT_EQ(v.p[1], expect[i].y);
        EXPECT_FLOAT_EQ(v.p[2], expect[i].z);
        // Both file normals lie on Z, so the X component is zero for every vertex.
        EXPECT_FLOAT_EQ(v.n[0], 0.0f);
        EXPECT_FLOAT_EQ(v.n[2], expect[i].nz); // normalised, then scaled by the frame
        EXPECT_FLOAT_EQ(v.t[0], expect[i].u);
        EXPECT_FLOAT_EQ(v.t[1], expect[i].v);
    }

    // Triangles sorted by material, file order kept inside each material.
    std::vector<uint32_t> indices = {4, 5, 6, 0, 1, 2, 0, 2, 3, 4, 3, 2, 7, 8, 9};
    // The quad (material 1) fans into 0,1,2 and 0,2,3. Face two (material 0) uses normal 1 at
    // every corner, making copies 4,5,6. Face three uses normal 1 only at corner 0, so that corner
    // reuses copy 4 while 3 and 2 stay originals. Material 0 sorts first; Extra's triangle, offset
    // past Body's seven vertices, comes last.
    EXPECT_EQ(m.indices, indices);
    // There is one entry per triangle. Extra's material is appended after Body's two, so its
    // triangle gets 2.
    std::vector<uint32_t> attributes = {0, 1, 1, 1, 2};
    EXPECT_EQ(m.attributes, attributes);

    ASSERT_EQ(m.materials.size(), 3u);
    // The inline material comes first because the list names it first. The file gives only three
    // emissive numbers and no ambient at all, so the loader fills alpha with 1 and ambient with
    // black.
    const XMaterial& white = m.materials[0];
    EXPECT_FLOAT_EQ(white.diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(white.power, 5.0f);
    EXPECT_FLOAT_EQ(white.emissive.b, 0.25f);
    EXPECT_FLOAT_EQ(white.emissive.a, 1.0f);
    EXPECT_FLOAT_EQ(white.ambient.r, 0.0f);
    EXPECT_FLOAT_EQ(white.ambient.a, 1.0f);
    EXPECT_TRUE(white.hasTexture);
    // The raw string holds a single backslash, which is kept as written rather than read as an
    // escape.
    EXPECT_EQ(white.textureFilename, "tex\\1.bmp");
    const XMaterial& red = m.materials[1]; // by reference to the top-level material
    EXPECT_FLOAT_EQ(red.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(red.diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(red.specular.g, 0.2f);
    EXPECT_EQ(red.textureFilename, "enemy1.bmp");
    EXPECT_FALSE(m.materials[2].hasTexture);
    EXPECT_FLOAT_EQ(m.materials[2].diffuse.g, 1.0f);
}

TEST(XMesh, AllFormsLoadToIdenticalMeshes)
{
    XMeshData base;
    std::string error;
    ASSERT_TRUE(Load(MakeXFile(kModel, XForm::Text), base, error)) << error;
    for (XForm form : kForms) {
        SCOPED_TRACE(XFormName(form));
        XMeshData m;
        ASSERT_TRUE(Load(MakeXFile(kModel, form), m, error)) << error;
        EXPECT_EQ(m.fvf, base.fvf);
        EXPECT_EQ(m.vertexCount, base.vertexCount);
        EXPECT_EQ(m.vertices, base.vertices); // bit for bit
        EXPECT_EQ(m.indices, base.indices);
        EXPECT_EQ(m.attributes, base.attributes);
        ASSERT_EQ(m.materials.size(), base.materials.size());
        for (size_t i = 0; i < m.materials.size(); ++i) {
            // The comparison covers four XColor's worth of bytes from diffuse, so it relies on the
            // four colours being stored one after another in XMaterial.
            EXPECT_EQ(0, std::memcmp(&m.materials[i].diffuse, &base.materials[i].diffuse, sizeof(XColor) * 4));
            EXPECT_EQ(m.materials[i].power, base.materials[i].power);
            EXPECT_EQ(m.materials[i].textureFilename, base.materials[i].textureFilename);
        }
    }
}

// A body larger than one compressed chunk: later chunks refer back into the
// earlier ones, so the reader must carry the dictionary over.
TEST(XMesh, CompressedFormsSpanSeveralChunks)
{
    // Vertex i sits at (i % 50 + 0.5, i / 50 + 0.25, 0), so i = 120 gives 20.5;2.25. The last
    // vertex ends with ';' so that the list closes with ";;".
    std::string body = "Mesh Grid {\n" + std::to_string(3000) + ";\n";
    for (int i = 0; i < 3000; ++i)
        body += std::to_string(i % 50) + ".500000;" + std::to_string(i / 50) + ".250000;0.000000;" +
                (i + 1 < 3000 ? ",\n" : ";\n");
    body += "1000;\n";
    // Face f uses vertices 3f, 3f+1 and 3f+2, so the 1000 faces together use exactly the 3000
    // vertices.
    for (int f = 0; f < 1000; ++f)
        body += "3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," + std::to_string(3 * f + 2) +
                (f + 1 < 1000 ? ";,\n" : ";;\n");
    body += "}\n";
    // This guard keeps the body above three times 32768 bytes. If the generator ever shrinks, the
    // test fails here instead of quietly stopping covering several chunks.
    ASSERT_GT(body.size(), 3u * 32768u);
    XMeshData text;
    std::string error;
    ASSERT_TRUE(Load(MakeXFile(body, XForm::Text), text, error)) << error;
    for (XForm form : {XForm::TextZip, XForm::BinaryZip}) {
        XMeshData m;
        ASSERT_TRUE(Load(MakeXFile(body, form), m, error)) << error;
        EXPECT_EQ(m.vertices, text.vertices);
        EXPECT_EQ(m.indices, text.indices);
    }
    EXPECT_EQ(text.vertexCount, 3000u);
    EXPECT_EQ(text.FaceCount(), 1000u);
    ASSERT_EQ(text.materials.size(), 1u); // the default one
    // With no MeshMaterialList, the mesh gets one default material whose diffuse is 0.5 grey with
    // alpha 0.
    EXPECT_FLOAT_EQ(text.materials[0].diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(text.materials[0].diffuse.a, 0.0f);
}

TEST(XMesh, TemplatesCommentsAndDoublesAreAccepted)
{
    // Template declarations, with their GUIDs, and both '#' and '//' comments must be skipped by
    // the text parser.
    std::string body = R"(template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x; FLOAT y; FLOAT z;
}
# comment
// another comment
Mesh {
 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;
 1; 3;0,1,2;;
})";
    XMeshData m;
    std::string error;
    ASSERT_TRUE(Load(MakeXFile(body, XForm::Text), m, error)) << error;
    EXPECT_EQ(m.vertexCount, 3u);

    // A binary file with 64-bit floats.
    std::vector<uint8_t> file;
    // These helpers write little-endian words, the byte order of the binary form.
    auto put16 = [&](uint32_t v) { file.push_back(uint8_t(v)), file.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    // "bin" selects the binary token stream, and "0064" makes every float in it 8 bytes.
    for (char c : std::string("xof 0302bin 0064")) file.push_back(uint8_t(c));
    // Token 1 is a name: a 32-bit length and then the bytes, here "Mesh".
    put16(1), put32(4);
    for (char c : std::string("Mesh")) file.push_back(uint8_t(c));
    // Token 10 opens the data object.
    put16(10);
    // Token 6 is an integer list with a 32-bit count; this list holds one entry, the vertex count
    // 3.
    put16(6), put32(1), put32(3);
    // Token 7 is a float list of nine entries, each written below as two 32-bit halves, low half
    // first.
    put16(7), put32(9);
    const double coords[9] = {0, 0, 0, 1.5, 0, 0, 0, 2.5, 0};
    for (double d : coords) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        put32(uint32_t(bits)), put32(uint32_t(bits >> 32));
    }
    // This integer list has five entries: one face, three corners, then indices 0, 1 and 2. Token
    // 11 then closes the object.
    put16(6), put32(5), put32(1), put32(3), put32(0), put32(1), put32(2);
    put16(11);
    XMeshData d;
    ASSERT_TRUE(Load(file, d, error)) << error;
    // The double 2.5 is narrowed to float at the y of vertex 2.
    EXPECT_FLOAT_EQ(VertexAt(d, 2).p[1], 2.5f);
}

// Only the first occurrence is replaced. If the pattern is missing, the model comes back
// unchanged, and that case would then load and fail its EXPECT_FALSE.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(XMesh, MalformedFilesFailCleanly)
{
    const std::string model = kModel;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    auto text = [](const std::string& body) { return MakeXFile(body, XForm::Text); };
    std::vector<uint8_t> zipped = MakeXFile(kModel, XForm::TextZip);
    std::vector<uint8_t> noCk = zipped, shortTotal = zipped, badDeflate = zipped;
    // Offset 24 is the 16-byte header plus 4 and 4 more bytes, where the case name puts the
    // chunk's CK mark.
    noCk[16 + 4 + 4] = 'X';
    // Flipping the low bit of byte 16 changes the announced total size by one.
    shortTotal[16] ^= 1;
    // This starts ten bytes past offset 26 and scrambles every seventh byte of the deflate data
    // from there.
    for (size_t i = 16 + 4 + 6 + 10; i < badDeflate.size(); i += 7) badDeflate[i] ^= 0x5A;
    std::vector<uint8_t> bin = MakeXFile(kModel, XForm::Binary);
    std::vector<uint8_t> badToken = bin, longList = bin;
    // The first token after the 16-byte header gets 99, a value no token has.
    badToken[16] = 99;
    // The first list's count made larger than the file.
    for (size_t i = 16; i + 6 < longList.size(); ++i)
        if (longList[i] == 7 && longList[i + 1] == 0) {
            // The first 7,0 byte pair is read as a float-list token. Byte i+5 is the top byte of
            // the 32-bit count that follows it, so setting it to 0x7F makes the count at least
            // 0x7F000000.
            longList[i + 5] = 0x7F;
            break;
        }
    Case cases[] = {
        {"empty file", {}},
        {"header only", text("")},
        {"bad magic", {'x', 'o', 'f', 'X', '0', '3', '0', '2', 't', 'x', 't', ' ', '0', '0', '3', '2'}},
        {"unknown format", {'x', 'o', 'f', ' ', '0', '3', '0', '2', 'z', 'z', 'z', ' ', '0', '0', '3', '2'}},
        {"bad float size", {'x', 'o', 'f', ' ', '0', '3', '0', '2', 't', 'x', 't', ' ', '0', '0', '1', '6'}},
        {"unterminated string", text(Replace(model, "\"enemy1.bmp\"", "\"enemy1.bmp"))},
        {"missing closing brace", text(model.substr(0, model.rfind('}')))},
        {"stray token", text(Replace(model, "Frame Root {", "Frame Root { ) "))},
        {"vertex index out of range", text(Replace(model, "3;0,3,2;;", "3;0,3,9;;"))},
        {"face with two corners", text(Replace(model, "3;0,3,2;;", "2;0,3;;"))},
        {"vertex count beyond the data", text(Replace(model, "  4;\n      0.000000", "  400;\n      0.000000"))},
        {"normal faces differ", text(Replace(model, "3;1,0,0;;", "4;1,0,0,0;;"))},
        {"normal index out of range", text(Replace(model, "3;1,0,0;;", "3;1,0,7;;"))},
        {"texture coordinates for too few vertices", text(Replace(model, "MeshTextureCoords {\n        4;", "MeshTextureCoords {\n        3;"))},
        {"material index out of range", text(Replace(model, "0,\n        1;;", "0,\n        5;;"))},
        {"material list for too few faces", text(Replace(model, "2;\n        3;\n        1,\n        0,\n        1;;", "2;\n        2;\n        1,\n        0;;"))},
        {"material with too few numbers", text(Replace(model, "8.000000;\n", ""))},
        {"reference to an unknown material", text(Replace(model, "{ RedMat }", "{ BlueMat }"))},
        {"frame matrix with 15 numbers", text(Replace(model, "10.000000,0.000000,0.000000,1.000000;;", "10.000000,0.000000,0.000000;;"))},
        // A name where a number belongs, last in its list, where no count check sees it.
        {"name in a frame matrix", text(Replace(model, "10.000000,0.000000,0.000000,1.000000;;", "10.000000,0.000000,0.000000,\"w\";;"))},
        {"name in a material", text(Replace(model, "0.000000;0.000000;0.250000;;", "0.000000;0.000000;\"b\";;"))},
        {"name in the texture coordinates", text(Replace(model, "0.000000;1.000000;;\n      }", "0.000000;\"v\";;\n      }"))},
        {"name in a vertex colour", text(Replace(model, "  1;\n  3;0,1,2;;\n", "  1;\n  3;0,1,2;;\n  MeshVertexColors { 1; 0;1.0;0.5;0.25;\"a\";; }\n"))},
        {"no mesh at all", text("Material M { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }")},
        {"mesh without faces", text("Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 0;; }")},
        {"compressed chunk without CK", noCk},
        {"compressed size announced wrong", shortTotal},
        {"corrupt deflate data", badDeflate},
        {"unknown binary token", badToken},
        {"binary list longer than the file", longList},
    };
    // Each case must both fail and leave a message, so a refusal without a reason counts as a
    // failure.
    for (const Case& c : cases) {
        XMeshData m;
        std::string error;
        EXPECT_FALSE(Load(c.file, m, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Every prefix of every form either fails with a reason or loads; nothing
// reads past the data (the sanitizer build checks that part).
TEST(XMesh, TruncatedFilesNeverCrash)
{
    for (XForm form : kForms) {
        std::vector<uint8_t> file = MakeXFile(kModel, form);
        int loaded = 0;
        // Prefixes run from empty to one byte short. An uncompressed cut may still load when it
        // ends just after a complete mesh, so only the compressed forms are held to zero loads.
        for (size_t n = 0; n < file.size(); ++n) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + n);
            XMeshData m;
            std::string error;
            if (Load(cut, m, error))
                ++loaded;
            else
                EXPECT_FALSE(error.empty());
        }
        // A compressed file announces its size: no cut of it loads.
        if (form == XForm::TextZip || form == XForm::BinaryZip) {
            EXPECT_EQ(loaded, 0) << XFormName(form);
        }
    }
}

TEST(XMesh, MissingFileFails)
{
    XMeshData m;
    std::string error;
    EXPECT_FALSE(LoadXMeshFile("no/such/model.x", m, error));
    // A null path must be refused like a path that does not exist.
    EXPECT_FALSE(LoadXMeshFile(nullptr, m, error));
}

} // namespace

// The demo set's generated meshes load, in whichever form each was written.
TEST(XMeshContent, GeneratedMeshesLoad)
{
    struct Case {
        const char* file;
        uint32_t faces;
        size_t materials;
        const char* texture; // of material 0
    } cases[] = {
        {"Sphere.x", 16 * 12 * 2, 1, "Sphere.png"}, {"Ship.x", 6, 2, "ShipSkin.png"},
        {"L2Ship.x", 6, 2, "ShipSkin.png"},         {"Tile.x", 2, 1, "Tile.png"},
        {"Box.x", 12, 1, "BoxSkin.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        XMeshData m;
        std::string error;
        // MZ_RUN_DIR is the run directory prefixed to each mesh path.
        ASSERT_TRUE(LoadXMeshFile((std::string(MZ_RUN_DIR) + "/Resource/Media/Mesh/" + c.file).c_str(), m, error))
            << error;
        EXPECT_EQ(m.FaceCount(), c.faces);
        EXPECT_EQ(m.fvf, xmesh::kPosition | xmesh::kNormal | xmesh::kTex1);
        ASSERT_EQ(m.materials.size(), c.materials);
        EXPECT_EQ(m.materials[0].textureFilename, c.texture);
    }
}
