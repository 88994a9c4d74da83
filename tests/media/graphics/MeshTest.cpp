// Meshes in 3D objects: texture binding by file name, axis and scale edits
// kept over a device reset, right-handed exports, simplified meshes, material
// alpha, drawing by transform and as billboards.
#include "tests/support/LayerTest.h"

#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "content/tools/XWriter.h"
#include "media/graphics/3DObject.h"
#include "media/graphics/DGMesh.h"
#include "media/graphics/DGTexture.h"
#include "tests/support/XSphere.h"

using namespace mztest;

namespace {

// Builds the text of one X-file Material template: a white face colour with the given alpha, power
// 0, black specular and emissive colours, and a TextureFilename only when `texture` is not null.
// std::to_string writes six decimals, so an alpha of 0.5 appears as 0.500000.
std::string Material(const char* texture, float alpha = 1.0f)
{
    std::string s = "Material { 1.0;1.0;1.0;" + std::to_string(alpha) + ";; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;";
    if (texture) s += std::string(" TextureFilename { \"") + texture + "\"; }";
    return s + " }\n";
}

// Three unit squares side by side at z = 0, one material each, clockwise as
// seen from -z (the front towards a camera there), or from +z.
std::string ThreeSquares(const char* t0, const char* t1, const char* t2, bool frontToPlusZ = false)
{
    // Each square has its own four vertices, so each can carry a full 0..1 texture square. The
    // left square spans x -1.5..-0.5, the middle one -0.5..0.5 and the right one 0.5..1.5.
    // Reversing the index order (0,3,2,1 instead of 0,1,2,3) flips the winding, and the single
    // normal is flipped with it. The material list gives face i material i.
    return std::string("Mesh {\n 12;\n") +
           " -1.5;-0.5;0.0;, -0.5;-0.5;0.0;, -0.5;0.5;0.0;, -1.5;0.5;0.0;,\n"
           " -0.5;-0.5;0.0;, 0.5;-0.5;0.0;, 0.5;0.5;0.0;, -0.5;0.5;0.0;,\n"
           " 0.5;-0.5;0.0;, 1.5;-0.5;0.0;, 1.5;0.5;0.0;, 0.5;0.5;0.0;;\n" +
           (frontToPlusZ ? " 3; 4;0,1,2,3;, 4;4,5,6,7;, 4;8,9,10,11;;\n" : " 3; 4;0,3,2,1;, 4;4,7,6,5;, 4;8,11,10,9;;\n") +
           (frontToPlusZ ? " MeshNormals { 1; 0.0;0.0;1.0;; 3; 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,0;; }\n"
                         : " MeshNormals { 1; 0.0;0.0;-1.0;; 3; 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,0;; }\n") +
           std::string(" MeshTextureCoords { 12; 0.0;1.0;, 1.0;1.0;, 1.0;0.0;, 0.0;0.0;, 0.0;1.0;, 1.0;1.0;, 1.0;0.0;, 0.0;0.0;,"
           " 0.0;1.0;, 1.0;1.0;, 1.0;0.0;, 0.0;0.0;; }\n"
           " MeshMaterialList { 3; 3; 0, 1, 2;;\n") +
           Material(t0) + Material(t1) + Material(t2) + " }\n}\n";
}

// One triangle with the point (1, 2, 3) and the normal (0.6, 0, 0.8).
const char* kTriangle = R"(Mesh {
 3; 1.0;2.0;3.0;, 0.0;0.0;0.0;, 0.0;1.0;0.0;;
 1; 3;0,1,2;;
 MeshNormals { 1; 0.6;0.0;0.8;; 1; 3;0,0,0;; }
 MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;0.5;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
})";

// Read as the first 24 bytes of a vertex: the position, then the normal.
struct Vertex {
    float p[3], n[3];
};

// Returns an all-zero vertex when there is no mesh or the lock fails. The float comparisons then
// fail with their numbers instead of reading through a null pointer.
Vertex FirstVertex(CDGMesh* m)
{
    Vertex v{};
    void* data = nullptr;
    ID3DXMesh* mesh = m->GetMeshInterface();
    if (!mesh || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) return v;
    std::memcpy(&v, data, sizeof v);
    mesh->UnlockVertexBuffer();
    return v;
}

class Meshes : public LayerTest<160, 120> {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        // The second material's path uses a backslash and capitals. This exercises name matching
        // that ignores the folder separator and letter case.
        ASSERT_TRUE(WriteBinaryFile("squares.x", MakeXFile(ThreeSquares("a.png", "tex\\B.PNG", "c.png"), XForm::Text)));
        // The material names are the bare file names "1.bmp" and "tex\1.bmp", and the third square
        // has no texture. The file is written in binary form, so that loader path is covered as
        // well.
        ASSERT_TRUE(WriteBinaryFile("ones.x", MakeXFile(ThreeSquares("1.bmp", "tex\\1.bmp", nullptr), XForm::Binary)));
        // The triangle is stored in compressed text form, the third X-file encoding these fixtures
        // use.
        ASSERT_TRUE(WriteBinaryFile("triangle.x", MakeXFile(kTriangle, XForm::TextZip)));
        // The folder is made after the files are written. Tests that write images into tex/ depend
        // on it, and the return value is not checked.
        mkdir("tex", 0755);
    }
    // Left-handed camera on -z looking at the origin.
    void Camera(float eyeZ = -5.0f)
    {
        layer->SetCoordMode(1);
        // The eye is at (0, 0, eyeZ), looking at the origin with +y up; 1 means success.
        ASSERT_EQ(layer->SetView(0, 0, eyeZ, 0, 0, 0, 0, 1, 0), 1);
        ASSERT_EQ(layer->SetPers(60, static_cast<float>(kW) / kH, 1, 100), 1);
        // With lighting off, untextured faces draw plain white and textured ones draw their texel
        // colour. This is what allows the exact colour comparisons below.
        layer->DisableLighting();
    }
    // Does not check that the object exists; callers pass indices that were added successfully.
    CDGMesh* Mesh(int object, int mesh) { return layer->Get3DObject(object)->GetMesh(mesh); }
};

TEST_F(Meshes, MaterialsBindTexturesByTheirFileName)
{
    std::vector<uint32_t> red(4, 0xFFFF0000), green(4, 0xFF00FF00), blue(4, 0xFF0000FF);
    ASSERT_TRUE(WritePng("tex/a.png", 2, 2, red, true));
    ASSERT_TRUE(WritePng("tex/b.png", 2, 2, green, true));
    ASSERT_TRUE(WritePng("other.png", 2, 2, blue, true));
    int ta = layer->AddTexture("ta", "tex/a.png", 0, FALSE);
    int tb = layer->AddTexture("tb", "tex/b.png", 0, FALSE);
    // The texture's name, not its image file, equals the third material's "c.png", so the name
    // alone binds it.
    int tc = layer->AddTexture("c.png", "other.png", 0, FALSE); // found under its name
    int o = layer->Add3DObject("squares");
    int m = layer->AddMesh(o, "squares.x", 1.0f);
    ASSERT_EQ(m, 0);
    CDGMesh* mesh = Mesh(o, m);
    EXPECT_EQ(mesh->GetBoundTexture(0), layer->GetTexture(ta));
    EXPECT_EQ(mesh->GetBoundTexture(1), layer->GetTexture(tb)); // '\' and letter case differ
    EXPECT_EQ(mesh->GetBoundTexture(2), layer->GetTexture(tc));
    // The three quads are counted as six triangles.
    EXPECT_EQ(layer->Get3DObject(o)->GetPolygonCount(), 6);

    Camera();
    auto px = Frame([&] { EXPECT_EQ(layer->Draw3DObject(o), 1); });
    const int cy = kH / 2;
    // Thirty pixels either side of the centre fall inside the outer squares. Red shows on the left
    // because this camera shows -x on the left.
    EXPECT_EQ(At(px, kW / 2 - 30, cy), 0xFF0000u);
    EXPECT_EQ(At(px, kW / 2, cy), 0x00FF00u);
    EXPECT_EQ(At(px, kW / 2 + 30, cy), 0x0000FFu);

    // Removing a texture unbinds it: that square draws untextured (white).
    layer->RemoveTexture(tb);
    // The slot is emptied rather than left pointing at the removed texture.
    EXPECT_EQ(mesh->GetBoundTexture(1), nullptr);
    px = Frame([&] { layer->Draw3DObject(o); });
    EXPECT_EQ(At(px, kW / 2, cy), 0xFFFFFFu);
    EXPECT_EQ(At(px, kW / 2 - 30, cy), 0xFF0000u);
}

TEST_F(Meshes, PartOfAFileNameBindsNothing)
{
    std::vector<uint32_t> red(4, 0xFFFF0000);
    ASSERT_TRUE(WritePng("enemy1.bmp", 2, 2, red, true));
    ASSERT_TRUE(WritePng("11.bmp", 2, 2, red, true));
    ASSERT_GE(layer->AddTexture("e", "enemy1.bmp", 0, FALSE), 0);
    ASSERT_GE(layer->AddTexture("e11", "11.bmp", 0, FALSE), 0);
    int o = layer->Add3DObject("ones");
    int m = layer->AddMesh(o, "ones.x", 1.0f);
    ASSERT_GE(m, 0);
    // "enemy1.bmp" and "11.bmp" both end in "1.bmp", yet neither equals a material's name, so no
    // slot binds.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Mesh(o, m)->GetBoundTexture(i), nullptr) << i;
    Camera();
    auto px = Frame([&] { layer->Draw3DObject(o); }); // untextured: white
    EXPECT_EQ(At(px, kW / 2 - 30, kH / 2), 0xFFFFFFu);
    EXPECT_EQ(At(px, kW / 2, kH / 2), 0xFFFFFFu);
}

TEST_F(Meshes, EditsReplayInOrderAfterAReset)
{
    int o = layer->Add3DObject("t");
    // The right-handed loader maps (x, y, z) to (-z, x, y).
    int l2 = layer->AddL2ExportedMeshRH(o, "triangle.x", 1.0f);
    int edited = layer->AddMesh(o, "triangle.x", 1.0f);
    int scaled = layer->AddMesh(o, "triangle.x", 2.0f);
    ASSERT_GE(l2, 0);
    // The edits act in order on the triangle's point (1, 2, 3) and normal (0.6, 0, 0.8). Reversing
    // X gives (-1, 2, 3) and (-0.6, 0, 0.8). Swapping X and Y gives (2, -1, 3) and (0, -0.6, 0.8).
    // Scaling by 2 and then by 3 gives (12, -6, 18), while the normal stays as it is.
    ASSERT_EQ(layer->AxisReverseMesh(o, edited, 0), 1);
    ASSERT_EQ(layer->AxisReplaceMesh(o, edited, 0, 1), 1);
    ASSERT_EQ(layer->ScalingMesh(o, edited, 2.0f), 1);
    ASSERT_EQ(layer->ScalingMesh(o, edited, 3.0f), 1);
    struct Case {
        int mesh;
        float p[3], n[3];
    } cases[] = {
        {l2, {-3, 1, 2}, {-0.8f, 0.6f, 0}},  // (x, y, z) -> (-z, x, y), normals too
        {edited, {12, -6, 18}, {0, -0.6f, 0.8f}}, // reverse X, swap X and Y, x2, x3
        {scaled, {2, 4, 6}, {0.6f, 0, 0.8f}},  // normals keep their length
    };
    auto check = [&](const char* when) {
        for (const Case& c : cases) {
            Vertex v = FirstVertex(Mesh(o, c.mesh));
            for (int k = 0; k < 3; ++k) {
                EXPECT_FLOAT_EQ(v.p[k], c.p[k]) << when << " mesh " << c.mesh << " axis " << k;
                EXPECT_FLOAT_EQ(v.n[k], c.n[k]) << when << " mesh " << c.mesh << " axis " << k;
            }
        }
    };
    check("before");
    // The device is marked lost, so Reset must reload every file and replay each mesh's edits in
    // the same order. The values are then checked again.
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->Reset(), 1);
    check("after");
    EXPECT_EQ(log.Take(), "");
    // An unknown mesh index (9) or object index (7) returns 0.
    EXPECT_EQ(layer->AxisReverseMesh(o, 9, 0), 0);
    EXPECT_EQ(layer->AxisReverseMesh(7, 0, 0), 0);
}

// Ink of `inner` that lies more than a pixel away from any ink of `outer`.
int InkOutside(const std::vector<uint32_t>& inner, const std::vector<uint32_t>& outer, int w, int h)
{
    // A pixel has ink when its RGB is not black; positions outside the frame never do.
    auto ink = [&](const std::vector<uint32_t>& px, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && (px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != 0;
    };
    int outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink(inner, x, y)) continue;
            bool near = false;
            // The 3x3 neighbourhood lets edges that land one pixel apart still count as near.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(outer, x + dx, y + dy);
            outside += !near;
        }
    return outside;
}

int Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    // The length difference is added, so frames of different sizes never compare as equal. For
    // example, sizes 4 and 6 with one unequal pair give 3.
    return n + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

TEST_F(Meshes, SimplifiedMeshesKeepTheirOutlineWithFewerFaces)
{
    ASSERT_TRUE(WriteBinaryFile("sphere.x", MakeXFile(XSphere(1.0f, 16, 8), XForm::Binary)));
    ASSERT_GE(AddPng("upper.png", 2, 2, std::vector<uint32_t>(4, 0xFFFF0000)), 0);
    ASSERT_GE(AddPng("lower.png", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00)), 0);
    const int full = layer->Add3DObject("full"), simple = layer->Add3DObject("simple");
    const int half = layer->Add3DObject("half");
    ASSERT_EQ(layer->AddMesh(full, "sphere.x", 1.0f), 0);
    // The whole-size object and the half-size object are simplified from the same file.
    ASSERT_EQ(layer->AddSPMesh(simple, "sphere.x", 1.0f), 0);
    ASSERT_EQ(layer->AddSPMesh(half, "sphere.x", 0.5f), 0);
    CDGMesh* mesh = Mesh(simple, 0);
    EXPECT_EQ(mesh->IsSimplified(), 1);
    // The loaded mesh keeps all 224 faces; the simplified mesh is a separate interface.
    EXPECT_EQ(mesh->GetMeshInterface()->GetNumFaces(), 224u); // the loaded mesh stays whole
    const int faces = layer->Get3DObject(simple)->GetPolygonCount();
    EXPECT_EQ(layer->Get3DObject(full)->GetPolygonCount(), 224);
    // The simplified mesh has fewer than 112 faces but more than 0. Scale 0.5 gives the same
    // count, so scale does not affect the simplification.
    EXPECT_LT(faces, 224 / 2);
    EXPECT_GT(faces, 0);
    EXPECT_EQ(layer->Get3DObject(half)->GetPolygonCount(), faces);
    EXPECT_EQ(log.Take(), "");

    Camera(-3.0f);
    const auto fullPx = Frame([&] { EXPECT_EQ(layer->Draw3DObject(full), 1); });
    const auto simplePx = Frame([&] { EXPECT_EQ(layer->Draw3DObject(simple), 1); });
    const auto halfPx = Frame([&] { EXPECT_EQ(layer->Draw3DObject(half), 1); });
    // These images are written for inspection only, and their results are not checked.
    WritePng("full.png", kW, kH, fullPx, false);
    WritePng("simple.png", kW, kH, simplePx, false);
    EXPECT_GT(Differ(simplePx, fullPx), 0);
    // The silhouette: inside the whole sphere's, and most of it, with the
    // same top and bottom (the poles stay).
    const Box whole = Ink(fullPx), reduced = Ink(simplePx);
    // Every simplified pixel lies within one pixel of the whole sphere's ink.
    EXPECT_EQ(InkOutside(simplePx, fullPx, kW, kH), 0);
    EXPECT_GT(reduced.count, whole.count * 2 / 3);
    EXPECT_NEAR(reduced.y1, whole.y1, 1);
    EXPECT_NEAR(reduced.y2, whole.y2, 1);
    // Each half keeps its material: red above the equator, green below.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = At(simplePx, x, y);
            // Pixels within 2 rows of the middle row (60) are skipped, because that is where the
            // two materials meet.
            if (c != 0 && std::abs(y - kH / 2) > 2) {
                EXPECT_EQ(c, y < kH / 2 ? 0xFF0000u : 0x00FF00u) << x << "," << y;
            }
        }
    // The scale given to AddSPMesh reaches the simplified mesh that is drawn:
    // as the whole-size one drawn at half the size.
    WritePng("half.png", kW, kH, halfPx, false);
    // Drawing the whole-size simplified object with 0.5 in its three scale arguments must give the
    // half object's frame pixel for pixel.
    EXPECT_EQ(Differ(halfPx, Frame([&] { layer->Draw3DObject(simple, 0, 0, 0, 0, 0, 0, 255, .5f, .5f, .5f, 1); })), 0);

    // A duplicate shares the simplified mesh; the original draws on without it.
    CDGMesh* copy = mesh->Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IsSimplified(), 1);
    EXPECT_EQ(copy->GetSimpleMeshInterface(), mesh->GetSimpleMeshInterface());
    EXPECT_EQ(copy->GetFaceCount(), faces);
    delete copy;
    EXPECT_EQ(Differ(simplePx, Frame([&] { layer->Draw3DObject(simple); })), 0);

    // A device reset simplifies the reloaded file the same way, scale again.
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->Reset(), 1);
    EXPECT_EQ(log.Take(), "");
    // The face count after the reset equals the count before it, so the reloaded file is
    // simplified the same way.
    EXPECT_EQ(layer->Get3DObject(simple)->GetPolygonCount(), faces);
    Camera(-3.0f); // the device's state went with the reset
    EXPECT_EQ(Differ(simplePx, Frame([&] { layer->Draw3DObject(simple); })), 0);
    EXPECT_EQ(Differ(halfPx, Frame([&] { layer->Draw3DObject(half); })), 0);
}

TEST_F(Meshes, AlphaScalesMaterialsForTheDrawOnly)
{
    int o = layer->Add3DObject("t");
    ASSERT_GE(layer->AddMesh(o, "triangle.x", 1.0f), 0);
    Camera();
    D3DMATERIAL9 m{};
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The triangle's material alpha is 0.5, so alpha 128 should give 0.5 × 128 / 255 ≈ 0.251 for
    // this draw.
    Frame([&] { layer->Draw3DObject(o, 128, &identity); });
    dev->GetMaterial(&m);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.5f * 128 / 255);
    // A plain draw shows 0.5 again, so the scaling was applied to a per-draw copy of the material
    // and not stored.
    Frame([&] { layer->Draw3DObject(o); });
    dev->GetMaterial(&m);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.5f); // the material itself is unchanged
}

TEST_F(Meshes, ObjectsDrawWhereTheirTransformsPutThem)
{
    int o = layer->Add3DObject("squares");
    ASSERT_GE(layer->AddMesh(o, "squares.x", 0.25f), 0); // 0.75 x 0.25 units
    Camera();
    Box centre = Ink(Frame([&] { layer->Draw3DObject(o); }));
    // This draw moves the object 1 unit along x with no matrix. The left edge moves right by more
    // than 10 pixels, and the rows stay the same.
    Box right = Ink(Frame([&] { layer->Draw3DObject(o, 1.0f, 0, 0, 255, nullptr); }));
    Box up = Ink(Frame([&] { layer->Draw3DObject(o, 0, 0, 0, 0, 0, 0, 255, 1, 1, 1, 2.0f); }));
    ASSERT_FALSE(centre.Empty());
    EXPECT_NEAR((centre.x1 + centre.x2) / 2.0, kW / 2.0, 1.5);
    EXPECT_NEAR((centre.y1 + centre.y2) / 2.0, kH / 2.0, 1.5);
    EXPECT_GT(right.x1, centre.x1 + 10);
    EXPECT_EQ(right.y1, centre.y1);
    // Scale 2 doubles the size about the object's origin.
    EXPECT_NEAR(up.x2 - up.x1, 2 * (centre.x2 - centre.x1), 2);
    EXPECT_NEAR((up.x1 + up.x2) / 2.0, kW / 2.0, 1.5);
    // Scale 0 shows nothing.
    EXPECT_TRUE(Ink(Frame([&] { EXPECT_EQ(layer->Draw3DObject(o, 0, 0, 0, 0, 0, 0, 255, 1, 1, 1, 0.0f), 1); })).Empty());
}

TEST_F(Meshes, BillboardsTurnTowardsTheCamera)
{
    // Squares whose front faces +z: from a camera on -z only their backs show.
    ASSERT_TRUE(WriteBinaryFile("back.x", MakeXFile(ThreeSquares(nullptr, nullptr, nullptr, true), XForm::Text)));
    int o = layer->Add3DObject("board");
    ASSERT_GE(layer->AddMesh(o, "back.x", 0.5f), 0);
    Camera();
    // Seen from -z these faces are back faces and are culled, so nothing shows.
    EXPECT_TRUE(Ink(Frame([&] { layer->Draw3DObject(o); })).Empty()); // culled
    Box b = Ink(Frame([&] { EXPECT_EQ(layer->DrawBillBoard(o, 0, 0, 0, 255, 1, 1, 1, 1), 1); }));
    EXPECT_FALSE(b.Empty());
    EXPECT_NEAR((b.x1 + b.x2) / 2.0, kW / 2.0, 1.5);

    // Eye straight above: yaw pi, pitch -pi/2.
    layer->SetView(0, 10, 0, 0, 0, 0, 0, 0, 1);
    Frame([&] { layer->DrawBillBoard(o, 0, 0, 0, 255, 1, 1, 1, 1); });
    D3DMATRIX world;
    dev->GetTransform(D3DTS_WORLD, &world);
    D3DXMATRIX ry, rx;
    D3DXMatrixRotationY(&ry, D3DX_PI);
    D3DXMatrixRotationX(&rx, -D3DX_PI / 2);
    D3DXMATRIX expect = ry * rx;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(world.m[i][j], expect.m[i][j], 1e-6) << i << j;

    // The eye on the point and a scale of 0: no NaN, nothing drawn for 0.
    layer->SetView(2, 3, 4, 0, 0, 0, 0, 1, 0);
    Frame([&] { EXPECT_EQ(layer->DrawBillBoard(o, 2, 3, 4, 255, 1, 1, 1, 1), 1); });
    dev->GetTransform(D3DTS_WORLD, &world);
    for (float f : world.m[0]) EXPECT_FALSE(std::isnan(f));
    Camera();
    EXPECT_TRUE(Ink(Frame([&] { EXPECT_EQ(layer->DrawBillBoard(o, 0, 0, 0, 255, 1, 1, 1, 0.0f), 1); })).Empty());

    // About Z only: the object's +x turns towards the eye's place in x-y.
    for (float eyeY : {5.0f, -5.0f}) {
        layer->SetView(0, eyeY, -5, 0, 0, 0, 0, 1, 0);
        Frame([&] { EXPECT_EQ(layer->DrawBillBoardAxisZ(o, 0, 0, 0, 0, 0, 0.25f, 255, 1, 1, 1, 1), 1); });
        dev->GetTransform(D3DTS_WORLD, &world);
        D3DXMATRIX rz;
        D3DXMatrixRotationZ(&rz, (eyeY > 0 ? D3DX_PI / 2 : -D3DX_PI / 2) + 0.25f);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(world.m[i][j], rz.m[i][j], 1e-6) << eyeY << " " << i << j;
    }
}

TEST_F(Meshes, BadFilesFailWithTheirMessages)
{
    int o = layer->Add3DObject("o");
    // A valid text X-file header followed by a Mesh body cut off after its vertex count.
    ASSERT_TRUE(WriteBinaryFile("broken.x", {'x', 'o', 'f', ' ', '0', '3', '0', '2', 't', 'x', 't', ' ', '0', '0', '3', '2',
                                             'M', 'e', 's', 'h', ' ', '{', ' ', '3', ';'}));
    // A missing file and a broken file both return -1. They log the whole chain of messages, from
    // CDGMesh::Load up through C3DObject to CDGControlBody.
    for (const char* file : {"absent.x", "broken.x"}) {
        EXPECT_EQ(layer->AddMesh(o, file, 1.0f), -1) << file;
        std::string errors = log.Take();
        EXPECT_NE(errors.find(std::string("CDGMesh::Load : オブジェクト[") + file + "]の読み込みに失敗しました。"),
                  std::string::npos);
        EXPECT_NE(errors.find("CDGMesh::Load : 原因＞"), std::string::npos);
        EXPECT_NE(errors.find("C3DObject::AddMesh : メッシュの読み込みに失敗しました。"), std::string::npos);
        EXPECT_NE(errors.find("CDGControlBody::AddMesh : メッシュを追加できませんでした。"), std::string::npos);
    }
    EXPECT_EQ(layer->AddSPMesh(o, "absent.x", 1.0f), -1);
    std::string errors = log.Take();
    for (const char* line : {"CDGMesh::LoadSP : メッシュの読み込みに失敗しました。",
                             "C3DObject::AddSPMesh : メッシュの読み込みに失敗しました。",
                             "CDGControlBody::AddSPMesh : メッシュを追加できませんでした。"})
        EXPECT_NE(errors.find(line), std::string::npos) << line;
    // Nothing loaded, nothing to simplify.
    CDGMesh empty;
    EXPECT_EQ(empty.SimplifyFaces(layer->GetDeviceInfo(), 1), 0);
    EXPECT_EQ(empty.GetFaceCount(), 0);
    errors = log.Take();
    for (const char* line : {"DGMesh::SimplifyFaces : 単純化メッシュインターフェイスの生成に失敗しました。",
                             "DGMesh::SimplifyFaces : 原因＞D3DERR_INVALIDCALL"})
        EXPECT_NE(errors.find(line), std::string::npos) << line;
    EXPECT_EQ(layer->AddL2ExportedMeshRH(o, "absent.x", 1.0f), -1);
    // Object 99 does not exist, so -1 is returned. Because every add in this test failed, the
    // object still has no meshes, and removing mesh 5 returns 0.
    EXPECT_EQ(layer->AddMesh(99, "squares.x", 1.0f), -1);
    EXPECT_EQ(layer->Get3DObject(o)->GetMeshCount(), 0);
    EXPECT_EQ(layer->RemoveMesh(o, 5), 0);
}

} // namespace
