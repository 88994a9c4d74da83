// The device-side D3DX objects on the offscreen driver: meshes loaded from X
// files draw by subset and simplify within their materials; fonts draw CP932
// text where the rectangle says.
#include "tests/support/Offscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "content/tools/XWriter.h"
#include "platform/d3dx/D3DXFont.h"
#include "platform/d3dx/D3DXMesh.h"
#include "tests/support/XSphere.h"

using namespace mztest;

namespace {

constexpr UINT kW = 128, kH = 96;

// Each test gets a fresh offscreen device with lighting and culling off, so unlit geometry draws
// white whatever its winding, on a black target.
class D3DX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(offscreen.Open(kW, kH));
        dev = offscreen.device;
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Depth is cleared to 1.0 so that geometry at z 0.5 passes the depth test whenever it is
        // enabled.
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    // Every mesh and font gave its reference back.
    void TearDown() override { EXPECT_EQ(offscreen.Close(), 0u); }
    // Pixel (x, y) of a read-back target with alpha masked off; px is row-major, kW wide.
    uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px.at(static_cast<size_t>(y) * kW + x) & 0xFFFFFF; }

    OffscreenDevice offscreen;
    // Borrowed from offscreen, which releases it in Close.
    IDirect3DDevice9* dev = nullptr;
};

// Two squares in clip space: B (top right on screen) uses material 0, A
// (bottom left) material 1; the file lists A first.
const char* kTwoSquares = R"(
Mesh {
  8;
  -1.0;-1.0;0.5;, 0.0;-1.0;0.5;, 0.0;0.0;0.5;, -1.0;0.0;0.5;,
  0.0;0.0;0.5;, 1.0;0.0;0.5;, 1.0;1.0;0.5;, 0.0;1.0;0.5;;
  2;
  4;0,3,2,1;,
  4;4,7,6,5;;
  MeshMaterialList {
    2; 2; 1, 0;;
    Material { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "b.png"; } }
    Material { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
  }
}
)";

// The file is written as squares.x but loaded as SQUARES.X, so the load has to match the name
// without regard to case.
TEST_F(D3DX, MeshLoadsAndDrawsBySubset)
{
    ASSERT_TRUE(WriteBinaryFile("squares.x", MakeXFile(kTwoSquares, XForm::BinaryZip)));
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    // Seeded non-null so the test proves the loader writes nullptr when the file has no effects.
    ID3DXBuffer* effects = reinterpret_cast<ID3DXBuffer*>(1);
    DWORD count = 0;
    ASSERT_EQ(D3DXLoadMeshFromXA("SQUARES.X", D3DXMESH_MANAGED, dev, &adjacency, &materials, &effects, &count, &mesh),
              D3D_OK)
        << D3DXGetLastLoadError();
    EXPECT_EQ(effects, nullptr);
    ASSERT_EQ(count, 2u);
    // Each square's two triangles meet on its diagonal; the squares only touch
    // at a corner.
    ASSERT_EQ(adjacency->GetBufferSize(), 4u * 3 * sizeof(DWORD));
    const DWORD* adj = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    const DWORD none = 0xFFFFFFFFu;
    EXPECT_EQ(std::vector<DWORD>(adj, adj + 12),
              (std::vector<DWORD>{none, none, 1, 0, none, none, none, none, 3, 2, none, none}));
    adjacency->Release();
    auto* mat = static_cast<D3DXMATERIAL*>(materials->GetBufferPointer());
    ASSERT_NE(mat[0].pTextureFilename, nullptr);
    EXPECT_STREQ(mat[0].pTextureFilename, "b.png");
    EXPECT_EQ(mat[1].pTextureFilename, nullptr);
    EXPECT_FLOAT_EQ(mat[1].MatD3D.Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(mat[1].MatD3D.Ambient.a, 1.0f);
    EXPECT_EQ(mesh->GetNumFaces(), 4u);
    EXPECT_EQ(mesh->GetNumVertices(), 8u);
    // With no normals or texture coordinates in the file, the vertex format is position only.
    EXPECT_EQ(mesh->GetFVF(), static_cast<DWORD>(D3DFVF_XYZ));
    DWORD* attr = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attr), D3D_OK);
    EXPECT_EQ(attr[0], 0u);
    EXPECT_EQ(attr[3], 1u);
    mesh->UnlockAttributeBuffer();

    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(0), D3D_OK);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    auto px = ReadTarget(dev);
    // Clip x 0..1 and y 0..1 map to pixels 64..127 across and 0..47 down, so (96, 24) lies inside
    // B.
    EXPECT_EQ(At(px, 96, 24), 0xFFFFFFu); // B: unlit, no vertex colour, so white
    EXPECT_EQ(At(px, 32, 72), 0u);        // A is material 1
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(1), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(7), D3D_OK); // no such subset: nothing
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    px = ReadTarget(dev);
    EXPECT_EQ(At(px, 32, 72), 0xFFFFFFu);
    // (32, 24) is top left, where neither square lies, so it must stay at the black clear colour.
    EXPECT_EQ(At(px, 32, 24), 0u);

    materials->Release();
    // A count of zero means the load kept no extra references to the mesh.
    EXPECT_EQ(mesh->Release(), 0u);
}

// Faces meet where their corners lie at the same places, even when the
// vertices are apart for their normals; on an edge that more than two faces
// share, each face pairs with the next one running it the other way.
TEST_F(D3DX, AdjacencyJoinsFacesByPosition)
{
    const DWORD none = 0xFFFFFFFFu;
    struct {
        const char* name;
        const char* body;
        DWORD vertices;
        std::vector<DWORD> adjacency;
    } cases[] = {
        {"fold", R"(Mesh {
 4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 0.0;0.0;1.0;;
 2; 3;0,1,2;, 3;0,3,1;;
 MeshNormals { 2; 0.0;0.0;-1.0;, 0.0;-1.0;0.0;; 2; 3;0,0,0;, 3;1,1,1;; }
})",
         6, {1, none, none, none, none, 0}},
        {"fan", R"(Mesh {
 6; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 0.0;-1.0;0.0;, 0.0;0.0;1.0;, 0.0;0.0;-1.0;;
 4; 3;0,1,2;, 3;1,0,3;, 3;0,1,4;, 3;1,0,5;;
})",
         6, {1, none, none, 0, none, none, 3, none, none, 2, none, none}},
    };
    for (const auto& c : cases) {
        const std::string file = std::string(c.name) + ".x";
        ASSERT_TRUE(WriteBinaryFile(file, MakeXFile(c.body, XForm::Text)));
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer* adjacency = nullptr;
        ASSERT_EQ(D3DXLoadMeshFromXA(file.c_str(), D3DXMESH_MANAGED, dev, &adjacency, nullptr, nullptr, nullptr, &mesh),
                  D3D_OK)
            << c.name;
        EXPECT_EQ(mesh->GetNumVertices(), c.vertices) << c.name;
        ASSERT_EQ(adjacency->GetBufferSize(), c.adjacency.size() * sizeof(DWORD)) << c.name;
        const DWORD* adj = static_cast<const DWORD*>(adjacency->GetBufferPointer());
        EXPECT_EQ(std::vector<DWORD>(adj, adj + c.adjacency.size()), c.adjacency) << c.name;
        adjacency->Release();
        EXPECT_EQ(mesh->Release(), 0u);
    }
}

// Vertex positions of a mesh, and what each face's corners are.
struct MeshCopy {
    std::vector<float> v; // every vertex as floats
    std::vector<uint32_t> i;
    std::vector<DWORD> attr;
    DWORD floats = 0;
    const float* Vertex(uint32_t n) const { return &v[static_cast<size_t>(n) * floats]; }
};

// Copies a mesh's buffers into a MeshCopy. The index buffer is read as 16-bit, and the stride is
// bytes per vertex divided by 4, so every vertex component must be a float.
MeshCopy Read(ID3DXMesh* m)
{
    MeshCopy c;
    c.floats = m->GetNumBytesPerVertex() / 4;
    void* p = nullptr;
    m->LockVertexBuffer(D3DLOCK_READONLY, &p);
    c.v.assign(static_cast<float*>(p), static_cast<float*>(p) + static_cast<size_t>(m->GetNumVertices()) * c.floats);
    m->UnlockVertexBuffer();
    m->LockIndexBuffer(D3DLOCK_READONLY, &p);
    c.i.assign(static_cast<uint16_t*>(p), static_cast<uint16_t*>(p) + m->GetNumFaces() * 3);
    m->UnlockIndexBuffer();
    DWORD* a = nullptr;
    m->LockAttributeBuffer(D3DLOCK_READONLY, &a);
    c.attr.assign(a, a + m->GetNumFaces());
    m->UnlockAttributeBuffer();
    return c;
}

TEST_F(D3DX, SimplificationKeepsEveryFaceInItsMaterial)
{
    ASSERT_TRUE(WriteBinaryFile("sphere.x", MakeXFile(XSphere(1.0f, 16, 8), XForm::Text)));
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA("sphere.x", D3DXMESH_MANAGED, dev, &adjacency, nullptr, nullptr, nullptr, &mesh),
              D3D_OK);
    ASSERT_EQ(mesh->GetNumFaces(), 224u);
    const DWORD* adj = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    ID3DXSPMesh* sp = nullptr;
    ASSERT_EQ(D3DXCreateSPMesh(mesh, adj, nullptr, nullptr, &sp), D3D_OK);
    EXPECT_EQ(sp->GetNumFaces(), 224u);
    EXPECT_EQ(sp->GetOptions(), static_cast<DWORD>(D3DXMESH_MANAGED));
    // The equator's vertices, shared by both halves, are split per half.
    EXPECT_EQ(sp->GetNumVertices(), mesh->GetNumVertices() - 2 + 17);
    // A target of one face asks for as much reduction as the mesh allows; the result must be below
    // half and still at least four faces.
    ASSERT_EQ(sp->ReduceFaces(1), D3D_OK);
    const DWORD faces = sp->GetNumFaces();
    EXPECT_LT(faces, 224u / 2);
    EXPECT_GE(faces, 4u); // still a closed body
    // A target above the current count returns D3D_OK and leaves the count alone.
    EXPECT_EQ(sp->ReduceFaces(faces + 10), D3D_OK); // never grows back
    EXPECT_EQ(sp->GetNumFaces(), faces);

    ID3DXMesh* clone = nullptr;
    ASSERT_EQ(sp->CloneMesh(sp->GetOptions(), nullptr, dev, &clone), D3D_OK);
    EXPECT_EQ(clone->GetNumFaces(), faces);
    EXPECT_EQ(clone->GetNumVertices(), sp->GetNumVertices());
    EXPECT_EQ(clone->GetFVF(), mesh->GetFVF());
    const MeshCopy before = Read(mesh), after = Read(clone);
    // Every vertex left is one of the mesh's own, normal and texture
    // coordinates with it, and every face lies in its material's half, its
    // faces after those of material 0.
    for (uint32_t n = 0; n < clone->GetNumVertices(); ++n) {
        bool found = false;
        for (uint32_t m = 0; m < mesh->GetNumVertices() && !found; ++m)
            found = std::equal(after.Vertex(n), after.Vertex(n) + after.floats, before.Vertex(m));
        EXPECT_TRUE(found) << "vertex " << n;
    }
    EXPECT_TRUE(std::is_sorted(after.attr.begin(), after.attr.end()));
    for (DWORD f = 0; f < faces; ++f)
        for (int c = 0; c < 3; ++c) {
            const float y = after.Vertex(after.i[3 * f + c])[1];
            // Material 0 faces must lie in the upper half (y at or above 0) and material 1 faces
            // in the lower half, within 1e-6.
            EXPECT_TRUE(after.attr[f] == 0 ? y >= -1e-6f : y <= 1e-6f) << "face " << f << " material " << after.attr[f];
        }
    EXPECT_EQ(clone->Release(), 0u);

    // What D3DX refuses.
    ID3DXSPMesh* none = reinterpret_cast<ID3DXSPMesh*>(1);
    const float weights[1] = {1.0f};
    std::vector<DWORD> wrong(adj, adj + 224 * 3);
    // Faces are numbered 0 to 223, so 224 is an adjacency entry that points past the last face.
    wrong[5] = 224;
    struct {
        ID3DXMesh* mesh;
        const DWORD* adjacency;
        const FLOAT* weights;
    } refused[] = {
        {nullptr, adj, nullptr}, {mesh, nullptr, nullptr}, {mesh, adj, weights}, {mesh, wrong.data(), nullptr}};
    for (const auto& r : refused) {
        EXPECT_EQ(D3DXCreateSPMesh(r.mesh, r.adjacency, nullptr, r.weights, &none), D3DERR_INVALIDCALL);
        EXPECT_EQ(none, nullptr);
    }
    // Cloning without a device is refused, and the clone pointer is set to nullptr.
    EXPECT_EQ(sp->CloneMesh(0, nullptr, nullptr, &clone), D3DERR_INVALIDCALL);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(sp->Release(), 0u);
    adjacency->Release();
    EXPECT_EQ(mesh->Release(), 0u);
}

// The two triangles share all three edges, so collapsing any edge would remove both; a target of 1
// and then of 0 must still leave at least one face.
TEST_F(D3DX, SimplificationLeavesAFaceAtLeast)
{
    // Two triangles back to back: any collapse would leave nothing.
    ASSERT_TRUE(WriteBinaryFile("leaf.x", MakeXFile(R"(Mesh {
 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;
 2; 3;0,1,2;, 3;0,2,1;;
})", XForm::Text)));
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA("leaf.x", D3DXMESH_MANAGED, dev, &adjacency, nullptr, nullptr, nullptr, &mesh),
              D3D_OK);
    ID3DXSPMesh* sp = nullptr;
    const DWORD* adj = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    ASSERT_EQ(D3DXCreateSPMesh(mesh, adj, nullptr, nullptr, &sp), D3D_OK);
    for (DWORD target : {1u, 0u}) {
        ASSERT_EQ(sp->ReduceFaces(target), D3D_OK);
        EXPECT_GE(sp->GetNumFaces(), 1u) << target;
    }
    ID3DXMesh* clone = nullptr;
    ASSERT_EQ(sp->CloneMesh(D3DXMESH_MANAGED, nullptr, dev, &clone), D3D_OK);
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(sp->Release(), 0u);
    adjacency->Release();
    EXPECT_EQ(mesh->Release(), 0u);
}

// A missing file and an empty file are both reported as invalid data, and the mesh pointer is set
// to nullptr; a null name is an invalid call.
TEST_F(D3DX, MeshLoadFailuresReportAReason)
{
    ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
    EXPECT_EQ(D3DXLoadMeshFromXA("absent.x", D3DXMESH_MANAGED, dev, nullptr, nullptr, nullptr, nullptr, &mesh),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_STRNE(D3DXGetLastLoadError(), "");
    ASSERT_TRUE(WriteBinaryFile("empty.x", {}));
    EXPECT_EQ(D3DXLoadMeshFromXA("empty.x", D3DXMESH_MANAGED, dev, nullptr, nullptr, nullptr, nullptr, &mesh),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXLoadMeshFromXA(nullptr, D3DXMESH_MANAGED, dev, nullptr, nullptr, nullptr, nullptr, &mesh),
              D3DERR_INVALIDCALL);
}

// Starts inverted so the first inked pixel sets all four edges; a count of zero means nothing was
// drawn.
struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1, count = 0;
};

// Bounding box and count of pixels whose colour, alpha masked off, differs from background.
Box Ink(const std::vector<uint32_t>& px, uint32_t background)
{
    Box b;
    for (int y = 0; y < static_cast<int>(kH); ++y)
        for (int x = 0; x < static_cast<int>(kW); ++x)
            if ((px[static_cast<size_t>(y) * kW + x] & 0xFFFFFF) != background) {
                b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
                ++b.count;
            }
    return b;
}

TEST_F(D3DX, FontDrawsJapaneseInsideItsRectangle)
{
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(dev, 16, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS, 0, 0,
                              "ＭＳ ゴシック", &font),
              D3D_OK);
    const char* text = "日本語ソ表示";
    RECT calc{10, 20, 11, 21};
    // DT_CALCRECT draws nothing; it returns the text height of 16 and widens calc to fit the line,
    // so width is the full line's width, more than 60 pixels.
    EXPECT_EQ(font->DrawTextA(nullptr, text, -1, &calc, DT_CALCRECT, 0xFFFFFFFF), 16);
    const int width = calc.right - calc.left;
    EXPECT_GT(width, 5 * 12);

    // Clipped to a rectangle narrower than the text.
    dev->SetFVF(D3DFVF_XYZ);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Half as wide as the text, so clipping must keep every inked pixel left of r.right.
    RECT r{10, 20, 10 + width / 2, 36};
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    EXPECT_EQ(font->DrawTextA(nullptr, text, -1, &r, DT_LEFT | DT_TOP, 0xFFFFFF00), 16);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    Box ink = Ink(ReadTarget(dev), 0);
    EXPECT_GT(ink.count, 40);
    EXPECT_GE(ink.x1, 10);
    EXPECT_LT(ink.x2, r.right);
    EXPECT_GE(ink.y1, 20);
    EXPECT_LT(ink.y2, 36);
    // The caller's state is back.
    DWORD fvf = 0, z = 0;
    dev->GetFVF(&fvf);
    dev->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(fvf, static_cast<DWORD>(D3DFVF_XYZ));
    EXPECT_EQ(z, static_cast<DWORD>(D3DZB_TRUE));

    // Without clipping the whole line shows, in the colour asked for.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    RECT point{10, 50, 11, 51};
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    EXPECT_EQ(font->DrawTextA(nullptr, text, -1, &point, DT_NOCLIP, 0xFF00FF00), 16);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    auto px = ReadTarget(dev);
    ink = Ink(px, 0);
    // With DT_NOCLIP the one-pixel rectangle only places the text, so the ink runs past the half
    // width but not past the measured width.
    EXPECT_GT(ink.x2, 10 + width / 2);
    EXPECT_LE(ink.x2, 10 + width);
    EXPECT_GE(ink.y1, 50);
    EXPECT_LT(ink.y2, 66);
    bool green = false;
    // Edge pixels may be partial, but only the green channel may ever carry colour.
    for (uint32_t p : px) {
        EXPECT_EQ(p & 0xFF00FF, 0u); // no red or blue anywhere
        green |= (p & 0x00FF00) == 0x00FF00;
    }
    EXPECT_TRUE(green);
    EXPECT_EQ(font->Release(), 0u);
}

TEST_F(D3DX, FontLinesAndAlignment)
{
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(dev, 16, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS, 0, 0, "FixedSys", &font),
              D3D_OK);
    D3DXFONT_DESCA desc;
    font->GetDescA(&desc);
    EXPECT_STREQ(desc.FaceName, "FixedSys");
    RECT calc{0, 0, 0, 0};
    // Three lines of 16 give a height of 48; calc.left is 0, so calc.right is the width of the
    // widest line, CDEF.
    EXPECT_EQ(font->DrawTextA(nullptr, "AB\nCDEF\nG", -1, &calc, DT_CALCRECT, 0xFFFFFFFF), 48);
    const int four = calc.right;
    RECT r{0, 0, static_cast<LONG>(kW), static_cast<LONG>(kH)};
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    EXPECT_EQ(font->DrawTextA(nullptr, "CDEF", -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 0xFFFFFFFF), 16);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    Box ink = Ink(ReadTarget(dev), 0);
    // Right and bottom alignment put CDEF in the bottom-right corner, so its ink starts no further
    // left than its width and no higher than one line from the bottom.
    EXPECT_GE(ink.x1, static_cast<int>(kW) - four);
    EXPECT_GE(ink.y1, static_cast<int>(kH) - 16);
    EXPECT_EQ(font->Release(), 0u);
}

} // namespace
