// The graphics layer on the offscreen driver: tables and names, textures,
// primitives, lights, fog, culling, render targets and the lost device.
#include "media/graphics/2DObject.h"
#include "media/graphics/3DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/Primitive.h"
#include "media/graphics/ScreenMode.h"
#include "tests/support/LayerTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

using namespace mztest;

namespace {

// Drives the graphics layer against the offscreen device and checks it by reading pixels back:
// each test builds resources through `layer`, draws between StartToDraw and EndToDraw into a kW by
// kH back buffer, then compares colours, return codes and logged error text. The fixture's `dev`
// gives direct device access and can force lost-device states, and `log.Take` hands back the
// messages gathered since the previous Take, which is why exact-match checks see only the messages
// of their own step. With a 64 by 48 surface, (kW / 2, kH / 2) = (32, 24) names the centre pixel
// that several tests sample.
constexpr int kW = 64, kH = 48;

// Fields in the order kNFVF declares them: position, normal, then the diffuse colour, so the layer
// can read the struct as that vertex format.
struct NVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR c;
};
constexpr DWORD kNFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

// Fixture adding two helpers: one draws a whole texture at a pixel position and one sets a camera
// looking along +z at the origin.
class Layer : public LayerTest<kW, kH> {
protected:
    // A sprite-like quad over the whole texture, centre (0, 0).
    void DrawImage(int texture, int x, int y)
    {
        CDGTexture* t = layer->GetTexture(texture);
        ASSERT_NE(t, nullptr);
        C2DObject quad;
        ASSERT_EQ(quad.Create(layer->GetDeviceInfo(), t), 1);
        // The rectangle runs from texel 0 to width - 1 and height - 1, so for the 100 x 60 texture
        // below it is {0, 0, 99, 59}.
        RECT src{0, 0, static_cast<LONG>(t->GetWidth()) - 1, static_cast<LONG>(t->GetHeight()) - 1};
        // A white vertex colour leaves texels unmodulated, which is why the tests expect exact
        // texel colours on screen.
        EXPECT_EQ(quad.Draw(layer->GetDeviceInfo(), &src, x, y, 0xFFFFFFFF, 0.0f), 1);
    }
    void Camera(int coordMode)
    {
        layer->SetCoordMode(coordMode);
        // From -z in both modes: the side AddNLImageVertex makes the front.
        ASSERT_EQ(layer->SetView(0, 0, -5.0f, 0, 0, 0, 0, 1, 0), 1);
        // Field of view 90, aspect 64 / 48 ≈ 1.333, near plane 1 and far plane 100, so a quad at z
        // = 0 lies 5 units in front of the eye and well inside the depth range.
        ASSERT_EQ(layer->SetPers(90, static_cast<float>(kW) / kH, 1, 100), 1);
    }
};

} // namespace

TEST(ScreenMode, DefaultsDestinationAndAspect)
{
    CGScreenMode* s = GetScreenMode();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetFullScreen(), 0);
    EXPECT_EQ(s->GetWidth(), 640);
    EXPECT_EQ(s->GetHeight(), 480);
    EXPECT_EQ(s->GetRefreshRate(), 60);
    // The pointer is read again after SetDestRect, so the later checks see the updated rectangle
    // through it.
    const RECT* r = s->GetDestRect();
    EXPECT_EQ(r->right, 640);
    EXPECT_EQ(r->bottom, 480);
    // The last two arguments act as width and height: right = 80 + 640 = 720 and bottom = 60 + 480
    // = 540.
    s->SetDestRect(80, 60, 640, 480);
    EXPECT_EQ(r->right, 720);
    EXPECT_EQ(r->bottom, 540);
    // The ratio follows the destination rectangle's size, 640 / 480, not its position.
    EXPECT_FLOAT_EQ(s->GetAspectRatio(), 640.0f / 480.0f);
    // A view without height falls back to the back buffer's shape, never infinity.
    s->SetWidth(800);
    s->SetHeight(600);
    s->SetDestRect(0, 0, 800, 0);
    EXPECT_FLOAT_EQ(s->GetAspectRatio(), 800.0f / 600.0f);
    ReleaseScreenMode();
}

TEST_F(Layer, TablesReuseTheFirstFreeSlotAndNamesFollowTheNewestResource)
{
    std::vector<uint32_t> px(4, 0xFFFFFFFF);
    int a = AddPng("t0", 2, 2, px), b = AddPng("t1", 2, 2, px), c = AddPng("t2", 2, 2, px);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    // Removing slot 1 leaves a hole that the next add fills ahead of slot 3.
    EXPECT_EQ(layer->RemoveTexture(1), 1);
    EXPECT_EQ(AddPng("t3", 2, 2, px), 1);
    EXPECT_EQ(layer->GetTextureIndex("t2"), 2);
    // The removed texture's name no longer resolves, and "t3" now owns index 1.
    EXPECT_EQ(layer->GetTextureIndex("t1"), -1);

    // "A" twice, then the older one removed: "A" still finds the newer.
    struct Case {
        const char* what;
        int (CDGControlBody::*add)(const char*);
        int (CDGControlBody::*get)(const char*);
        int (CDGControlBody::*remove)(int);
    } cases[] = {{"light", &CDGControlBody::AddLight, &CDGControlBody::GetLightIndex, &CDGControlBody::RemoveLight},
                 {"3D object", &CDGControlBody::Add3DObject, &CDGControlBody::Get3DObjectIndex,
                  &CDGControlBody::Remove3DObject}};
    for (const Case& k : cases) {
        int first = (layer->*k.add)("A");
        int second = (layer->*k.add)("A");
        EXPECT_EQ(second, first + 1) << k.what;
        EXPECT_EQ((layer->*k.get)("A"), second) << k.what;
        // Removing the older of two same-named entries leaves the name pointing at the surviving
        // one.
        EXPECT_EQ((layer->*k.remove)(first), 1) << k.what;
        EXPECT_EQ((layer->*k.get)("A"), second) << k.what;
        // A slot that is already empty still reports success; only out-of-range indices fail.
        EXPECT_EQ((layer->*k.remove)(first), 1) << k.what;  // an empty slot
        EXPECT_EQ((layer->*k.remove)(-1), 0) << k.what;
        EXPECT_EQ((layer->*k.remove)(99), 0) << k.what;
        // A nameless add takes the first free slot, which is the one freed above, yet registers no
        // name to look up.
        EXPECT_EQ((layer->*k.add)(nullptr), first) << k.what;  // no name: nothing registered
        EXPECT_EQ((layer->*k.get)(nullptr), -1) << k.what;
    }
    // Both loop passes log into one buffer; only one representative message per table is checked.
    std::string errors = log.Take();
    EXPECT_NE(errors.find("CDGControlBody::RemoveLight : 負のインデックス番号が指定されました。"), std::string::npos);
    EXPECT_NE(errors.find("CDGControlBody::Remove3DObject : 指定されたインデックス番号が大きすぎます。"), std::string::npos);

    // Map data: an index beyond the table, and a name never registered.
    EXPECT_EQ(layer->GetMapData(5), nullptr);
    EXPECT_EQ(layer->GetMapDataIndex("none"), -1);
    // An empty map table has no slot 0 to remove, so this returns 0.
    EXPECT_EQ(layer->RemoveMapData(0), 0);

    // Render targets keep their table length through RemoveAllResources.
    EXPECT_EQ(layer->AddRenderTargetTexture("rt0", 8, 8), 0);
    EXPECT_EQ(layer->AddRenderTargetTexture("rt1", 8, 8), 1);
    ASSERT_EQ(layer->SetRenderTarget(1), 1);
    EXPECT_EQ(layer->RemoveAllResources(), 1);
    // RemoveAllResources puts drawing back on the back buffer instead of leaving the removed slot
    // 1 selected.
    EXPECT_EQ(layer->GetRenderTarget(), -1);  // the back buffer, not a dead slot
    EXPECT_EQ(layer->GetTextureCount(), 0);
    EXPECT_EQ(layer->GetTextureIndex("t2"), -1);
    // The first slot of the emptied table is handed out again.
    EXPECT_EQ(layer->AddRenderTargetTexture("rt", 8, 8), 0);
}

TEST_F(Layer, ImageTexturesKeepTheirSizeAndTexelsLandOnPixels)
{
    // 100 x 60 with a marked corner and a keyed pixel.
    std::vector<uint32_t> px(100 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) px[y * 100 + x] = 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x40;
    // Texel (0, 0) carries the colour key passed to AddPng next.
    px[0] = 0xFFFF00FF;
    int t = AddPng("big", 100, 60, px, 0xFFFF00FF);
    ASSERT_GE(t, 0);
    EXPECT_EQ(layer->GetTextureWidth(t), 100);
    EXPECT_EQ(layer->GetTextureHeight(t), 60);
    layer->Clear();
    ASSERT_EQ(layer->StartToDraw(), 1);
    // Drawing at (-10, -5) shifts the picture so pixel (x, y) shows texel (x + 10, y + 5).
    DrawImage(t, -10, -5);
    ASSERT_EQ(layer->EndToDraw(), 1);
    auto out = Pixels();
    // The four samples include the screen corners; (63, 47) reads texel (73, 52), still inside the
    // 100 x 60 picture, and the mask drops alpha because At returns RGB only.
    for (auto [x, y] : {std::pair{1, 1}, {20, 30}, {63, 47}, {0, 47}})
        EXPECT_EQ(At(out, x, y), px[(y + 5) * 100 + x + 10] & 0xFFFFFF) << x << "," << y;
    // Normal blending over the cleared black: the keyed texel is transparent.
    layer->Clear();
    layer->StartToDraw();
    DrawImage(t, 0, 0);
    layer->EndToDraw();
    out = Pixels();
    // The keyed corner stays the cleared black, while its neighbour shows its texel.
    EXPECT_EQ(At(out, 0, 0), 0u);
    EXPECT_EQ(At(out, 1, 0), px[1] & 0xFFFFFF);

    // JPEG too.
    auto blocks = BlockPattern(32, 32, 0xFFE02010, 0xFF1030D0);
    ASSERT_TRUE(WriteJpeg(TempPath("blocks.jpg"), 32, 32, blocks));
    int j = layer->AddTextureForSprite("jpeg", TempPath("blocks.jpg").c_str(), 0, TRUE);
    ASSERT_GE(j, 0);
    layer->Clear();
    layer->StartToDraw();
    DrawImage(j, 0, 0);
    layer->EndToDraw();
    out = Pixels();
    // JPEG is lossy, so the two block colours are compared with a tolerance of 6 rather than
    // exactly.
    EXPECT_TRUE(Near(At(out, 5, 5), 0xE02010, 6));
    EXPECT_TRUE(Near(At(out, 20, 5), 0x1030D0, 6));

    // Damaged files: index -1 and the load messages, nothing else.
    auto png = ReadBytes(TempPath("big.png"));
    auto jpg = ReadBytes(TempPath("blocks.jpg"));
    // Only the first third of each file is kept, so the decoder runs out of data partway.
    WriteBytes(TempPath("cut.png"), std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 3)));
    WriteBytes(TempPath("cut.jpg"), std::vector<uint8_t>(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() / 3)));
    WriteBytes(TempPath("zero.png"), {});
    // A text chunk whose header claims 1 GiB, after the picture's header.
    std::vector<uint8_t> claims(png.begin(), png.begin() + 33);
    // The big-endian length 0x40000000 is 1073741824 bytes, that is 1 GiB, for a chunk of type
    // tEXt.
    for (int b : {0x40, 0x00, 0x00, 0x00, int{'t'}, int{'E'}, int{'X'}, int{'t'}}) claims.push_back(static_cast<uint8_t>(b));
    // Just 200 bytes follow, far fewer than the length claims.
    claims.resize(claims.size() + 200, 'a');
    WriteBytes(TempPath("claims.png"), claims);
    // "absent.png" is never written, so it exercises a missing file.
    for (const char* f : {"cut.png", "cut.jpg", "zero.png", "absent.png", "claims.png"}) {
        int before = layer->GetTextureCount();
        EXPECT_EQ(layer->AddTexture(f, TempPath(f).c_str(), 0, FALSE), -1) << f;
        // A failed load takes no slot and registers no name.
        EXPECT_EQ(layer->GetTextureCount(), before) << f;
        EXPECT_EQ(layer->GetTextureIndex(f), -1) << f;
        std::string errors = log.Take();
        EXPECT_NE(errors.find("CDGControlBody::AddTexture : 画像を読み込めませんでした。"), std::string::npos) << f;
        EXPECT_NE(errors.find("CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。"), std::string::npos) << f;
        // The file by name, and for the claim, the chunk that was refused.
        EXPECT_NE(errors.find("ファイル[" + TempPath(f) + "] : "), std::string::npos) << f << errors;
        if (std::string(f) == "claims.png") {
            EXPECT_NE(errors.find("tEXt"), std::string::npos) << errors;
        }
    }
}

TEST_F(Layer, MovieTexturesLockFromAnotherThreadImageTexturesRefuse)
{
    std::vector<uint32_t> px(4, 0xFFFFFFFF);
    int image = AddPng("img", 2, 2, px);
    D3DLOCKED_RECT lr{};
    // An image texture refuses the lock: the call returns 0 and logs a message.
    EXPECT_EQ(layer->LockTextureRect(image, &lr, nullptr, 0), 0);
    EXPECT_NE(log.Take().find("CDGTexture::LockRect : このテクスチャの種類はロックできません。"), std::string::npos);
    int movie = layer->AddTextureForMovie("movie", 16, 8);
    ASSERT_GE(movie, 0);
    // A 32-bit format, which is why the writer below stores one uint32_t per pixel.
    EXPECT_EQ(layer->GetTextureFormat(movie), D3DFMT_X8R8G8B8);
    // The lock, the writes and the unlock all happen on a second thread.
    std::thread streaming([&] {
        D3DLOCKED_RECT l{};
        ASSERT_EQ(layer->LockTextureRect(movie, &l, nullptr, 0), 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.pBits) + y * l.Pitch)[x] = 0xFF336699;
        EXPECT_EQ(layer->UnlockTextureRect(movie), 1);
    });
    // Joining first guarantees the texels are written and the texture unlocked before it is drawn.
    streaming.join();
    layer->Clear();
    layer->StartToDraw();
    DrawImage(movie, 4, 4);
    layer->EndToDraw();
    // Drawn at (4, 4), the 16 x 8 texture covers x 4..19 and y 4..11, so (10, 6) falls inside it.
    EXPECT_EQ(At(Pixels(), 10, 6), 0x336699u);
    // A second unlock with no lock held returns 0.
    EXPECT_EQ(layer->UnlockTextureRect(movie), 0);  // not locked
}

TEST_F(Layer, PrimitivesRefuseWhatTheyCannotHold)
{
    int o = layer->Add3DObject("obj");
    int a = layer->AddAPrimitive(o);
    // 4 + 1 + 2 four-byte fields give 28 bytes, the size checked against kTLFVF below.
    struct V28 {
        float x, y, z, rhw;
        D3DCOLOR c;
        float u, v;
    } v28{0, 0, 0, 1, 0x80FFFFFF, 0, 0};
    struct V12 {
        float x, y, z;
    } v12{0, 0, 0};
    // The first vertex fixes the primitive's vertex size and format.
    EXPECT_EQ(layer->AddVertex(o, a, sizeof v28, kTLFVF, &v28), 0);
    // A vertex of a different size and format is refused with -1.
    EXPECT_EQ(layer->AddVertex(o, a, sizeof v12, D3DFVF_XYZ, &v12), -1);
    // The size matches but the format does not, which is also refused, so both must agree.
    EXPECT_EQ(layer->AddVertex(o, a, sizeof v28, D3DFVF_XYZRHW | D3DFVF_TEX1, &v28), -1);
    // Refused vertices take no slot: the next accepted one gets index 1.
    EXPECT_EQ(layer->AddVertex(o, a, sizeof v28, kTLFVF, &v28), 1);

    // Capacity 4: four vertices and 32 indices, then -1.
    int b = layer->AddBPrimitive(o, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layer->AddVertex(o, b, sizeof v28, kTLFVF, &v28), i);
    EXPECT_EQ(layer->AddVertex(o, b, sizeof v28, kTLFVF, &v28), -1);
    // Index capacity is 8 times the vertex capacity: 4 × 8 = 32 indices.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(layer->AddIndex(o, b, i % 4), i);
    EXPECT_EQ(layer->AddIndex(o, b, 0), -1);
    EXPECT_EQ(layer->UnLockPrimitive(o, b), 1);
    // Primitive 9 does not exist in this object, so -1.
    EXPECT_EQ(layer->UnLockPrimitive(o, 9), -1);

    // An alpha draw leaves every vertex at alpha 255, also one that had 0x80.
    CPrimitive* p = layer->GetPrimitive(o, a);
    p->SetType(CPrimitive::kPointList);
    layer->StartToDraw();
    dev->SetFVF(kTLFVF);
    EXPECT_EQ(p->Draw(layer->GetDeviceInfo(), 128), 1);
    // Only the alpha byte changes: 0x80FFFFFF becomes 0xFFFFFFFF with RGB kept.
    EXPECT_EQ(static_cast<V28*>(p->GetVertex(0))->c, 0xFFFFFFFFu);
    // A format without a diffuse colour: nothing is written (and nothing overrun).
    int c = layer->AddAPrimitive(o);
    EXPECT_EQ(layer->AddVertex(o, c, sizeof v12, D3DFVF_XYZ, &v12), 0);
    CPrimitive* q = layer->GetPrimitive(o, c);
    dev->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(q->Draw(layer->GetDeviceInfo(), 128), 1);
    V12 after = *static_cast<V12*>(q->GetVertex(0));
    // The position after the draw is unchanged, which shows the alpha pass left this vertex's data
    // alone.
    EXPECT_EQ(after.x, 0.0f);
    // A vertex shorter than its format claims is refused an alpha.
    int d = layer->AddAPrimitive(o);
    // The 12-byte vertex is accepted as the first of its primitive even though the format also
    // claims a colour.
    EXPECT_EQ(layer->AddVertex(o, d, sizeof v12, D3DFVF_XYZ | D3DFVF_DIFFUSE, &v12), 0);
    // The draw detects the short vertex and returns 0 without writing an alpha.
    EXPECT_EQ(layer->GetPrimitive(o, d)->Draw(layer->GetDeviceInfo(), 100), 0);
    layer->EndToDraw();

    // AddNLImageVertex in right-handed mode: corners A, C, B, C, D, B.
    int e = layer->AddAPrimitive(o);
    ASSERT_EQ(layer->AddNLImageVertex(o, e, 1, 2, 3, 4, 0, 0, 1, 1), 1);
    // With left 1, top 2, right 3 and bottom 4 the corners are A (1,2), B (1,4), C (3,2) and D
    // (3,4), giving the two triangles A C B and C D B.
    const float xs[6] = {1, 3, 1, 3, 3, 1}, ys[6] = {2, 2, 4, 2, 4, 4};
    for (int i = 0; i < 6; ++i) {
        // The first two floats of each vertex are x and y.
        auto* vv = static_cast<float*>(layer->GetPrimitive(o, e)->GetVertex(i));
        EXPECT_EQ(vv[0], xs[i]) << i;
        EXPECT_EQ(vv[1], ys[i]) << i;
    }
}

// A buffer primitive on its own: what its buffer operations say before it has
// buffers or when they exist already, vertices and indices read back through
// the locks, the vertex an index value leads to, and a duplicate that keeps
// the same content on buffers of its own, also over a reset.
TEST_F(Layer, BufferPrimitiveReadsBackLocksAndDuplicates)
{
    CBPrimitive p(layer->GetDeviceInfo(), 4);
    // With no buffers built yet, each of these four calls returns 0 and logs its own message, in
    // call order.
    EXPECT_EQ(p.ReadLockVertex(), 0);
    EXPECT_EQ(p.WriteLockIndex(), 0);
    EXPECT_EQ(p.UnLockVertex(), 0);
    EXPECT_EQ(p.UnLockIndex(), 0);
    EXPECT_EQ(log.Take(), "[error] CBPrimitive::ReadLockVertex : 頂点バッファ構築前に呼ばれました。\n"
                          "[error] CBPrimitive::WriteLockIndex : インデックスバッファ構築前に呼ばれました。\n"
                          "[error] CBPrimitive::UnLockVertex : 頂点バッファが存在しません。\n"
                          "[error] CBPrimitive::UnLockIndex : インデックスバッファが存在しません。\n");

    TLVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = TLVertex{static_cast<float>(i), 0, 0, 1, 0xFF000000u, 0, 0};
        _DGVertexData data{sizeof v[i], kTLFVF, &v[i]};
        EXPECT_EQ(p.AddVertex(&data), i);
    }
    const int32_t indices[] = {3, 1, 2, 1};
    // Index value 1 appears twice, at positions 1 and 3.
    for (int32_t value : indices) p.AddIndex(value);
    // State 2 holds while data is being added; UnLock brings it to 0 and a read brings it to 1.
    EXPECT_EQ(p.GetVertexLockState(), 2);
    EXPECT_EQ(p.GetIndexLockState(), 2);
    // The adds above already built both buffers, so creating them again fails and logs.
    EXPECT_EQ(p.CreateVertexBuffer(0), 0);
    EXPECT_EQ(p.CreateIndexBuffer(0), 0);
    EXPECT_EQ(p.UnLock(), 1);
    EXPECT_EQ(p.GetVertexLockState(), 0);
    EXPECT_EQ(p.GetIndexLockState(), 0);
    EXPECT_EQ(p.GetIndex(0), 3);
    EXPECT_EQ(p.GetIndexLockState(), 1);  // read-locked by the read
    // The first position holding the value gives the vertex of that number.
    EXPECT_EQ(static_cast<TLVertex*>(p.GetIndexedVertex(3))->x, 0.0f);
    // Value 2 first appears at position 2, so vertex 2, whose x is 2, is returned.
    EXPECT_EQ(static_cast<TLVertex*>(p.GetIndexedVertex(2))->x, 2.0f);
    // Value 7 is not among the indices: null plus a logged message.
    EXPECT_EQ(p.GetIndexedVertex(7), nullptr);
    EXPECT_EQ(log.Take(), "[error] CBPrimitive::CreateVertexBuffer : 頂点バッファはすでに構築されています。\n"
                          "[error] CBPrimitive::CreateIndexBuffer : インデックスバッファは既に存在します。\n"
                          "[error] CBPrimitive::GetIndexedVertex : インデックスが見つかりませんでした。\n");

    // The copy is owned by the unique_ptr and outlives the original's buffers.
    std::unique_ptr<CPrimitive> copy(p.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(p.ReleaseVertexBuffer(), 1);  // read-locked: unlocked first
    EXPECT_EQ(p.ReleaseIndexBuffer(), 1);
    // The original is emptied while the copy keeps its four vertices, so the two do not share
    // buffers.
    EXPECT_EQ(p.GetVertexCount(), 0);
    // PrepareReset must come before Reset; the copy's vertices and indices survive the pair.
    EXPECT_EQ(copy->PrepareReset(), 1);
    EXPECT_EQ(copy->Reset(), 1);
    ASSERT_EQ(copy->GetVertexCount(), 4);
    ASSERT_EQ(copy->GetIndexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<TLVertex*>(copy->GetVertex(i))->x, static_cast<float>(i));
        EXPECT_EQ(copy->GetIndex(i), indices[i]);
    }
    EXPECT_EQ(log.Take(), "");
}

TEST_F(Layer, UntexturedDrawsAfterTexturedOnesAreUntextured)
{
    std::vector<uint32_t> red(16, 0xFFFF0000);
    int t = AddPng("red", 4, 4, red);
    layer->Clear();
    layer->StartToDraw();
    // Binds the red texture immediately before the untextured draws that follow.
    DrawImage(t, 0, 0);
    // A white untextured primitive right after: it must stay white.
    int o = layer->Add3DObject("white");
    int p = layer->AddAPrimitive(o);
    TLVertex q[6];
    // Quad fills six vertices for the rectangle from (30, 2) to (40, 12).
    Quad(q, 30, 2, 40, 12, 0xFFFFFFFF);
    for (const TLVertex& v : q) layer->AddVertex(o, p, sizeof v, kTLFVF, &v);
    EXPECT_EQ(layer->Draw3DObject(o), 1);
    float tri[9] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f};
    // Culling off so the triangle shows whatever its winding.
    layer->SetCullMode(0);
    EXPECT_EQ(layer->DrawTriangle(tri, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00), 1);
    // A 2D line between two draws of one texture leaves the second textured.
    DrawImage(t, 40, 0);
    EXPECT_EQ(layer->DrawLine2D(0, 30, 63, 30, 0xFF0000FF), 1);
    DrawImage(t, 50, 0);
    layer->EndToDraw();
    auto px = Pixels();
    // White at (35, 7) shows the quad was not tinted by the red texture bound just before it.
    EXPECT_EQ(At(px, 35, 7), 0xFFFFFFu);
    EXPECT_EQ(At(px, 8, 40), 0x00FF00u);
    // The image drawn after the line is still red, so the line did not leave it untextured.
    EXPECT_EQ(At(px, 51, 1), 0xFF0000u);
    EXPECT_EQ(At(px, 5, 30), 0x0000FFu);
}

TEST_F(Layer, CullModesInBothCoordinateModes)
{
    for (int mode : {0, 1}) {
        Camera(mode);
        int o = layer->Add3DObject(nullptr);
        int p = layer->AddAPrimitive(o);
        // A 4 x 4 quad centred on the origin, covering the centre pixel from either camera.
        ASSERT_EQ(layer->AddNLImageVertex(o, p, -2, -2, 2, 2, 0, 0, 1, 1), 1);
        struct Case {
            int (CDGControlBody::*set)(int);
            int arg;
            bool drawn;
        } cases[] = {{&CDGControlBody::SetCullMode, 1, true},
                     {&CDGControlBody::SetReverseCullMode, 1, false},
                     {&CDGControlBody::SetCullMode, 0, true}};
        for (const Case& c : cases) {
            (layer->*c.set)(c.arg);
            layer->Clear();
            layer->StartToDraw();
            EXPECT_EQ(layer->Draw3DObject(o), 1);
            layer->EndToDraw();
            EXPECT_EQ(At(Pixels(), kW / 2, kH / 2) == 0xFFFFFF, c.drawn) << "mode " << mode << " arg " << c.arg;
        }
        // The last case leaves culling off, so the next coordinate mode starts unculled.
        EXPECT_EQ(layer->GetCullMode(), 0);
        // Removed so each mode's object starts from a fresh slot.
        layer->Remove3DObject(o);
    }
}

TEST_F(Layer, LightsFogAndProjection)
{
    Camera(0);
    int o = layer->Add3DObject("lit");
    int p = layer->AddAPrimitive(o);
    NVertex v[6];
    float xs[6] = {-3, -3, 3, -3, 3, 3}, ys[6] = {3, -3, 3, -3, -3, 3};
    // The quad lies at z = 0 with every normal along +z.
    for (int i = 0; i < 6; ++i) v[i] = NVertex{xs[i], ys[i], 0, 0, 0, 1, 0xFFFFFFFF};
    for (const NVertex& n : v) layer->AddVertex(o, p, sizeof n, kNFVF, &n);
    layer->SetCullMode(0);
    int l = layer->AddLight("sun");
    EXPECT_EQ(layer->GetLightingState(), 1);  // the first light switches lighting on
    // With diffuse 0.8 per channel and black ambient, a surface facing the light full on gets 0.8
    // × 255 = 204 = 0xCC per channel, the value the centre checks below expect.
    ASSERT_EQ(layer->SetDirectionalLight(l, 0.8f, 0.8f, 0.8f, 0, 0, 0, 0, 0, 0, 0, 0, -1), 1);
    ASSERT_EQ(layer->ApplyLight(l), 1);
    layer->SetAmbient(0xFF000000);
    auto centre = [&] {
        layer->Clear();
        layer->StartToDraw();
        layer->Draw3DObject(o);
        layer->EndToDraw();
        return At(Pixels(), kW / 2, kH / 2);
    };
    EXPECT_TRUE(Near(centre(), 0xCCCCCC, 1)) << std::hex << centre();
    layer->EnableLight(l, FALSE);
    // EnableLight alone does not reach the device, so the quad is still lit.
    EXPECT_TRUE(Near(centre(), 0xCCCCCC, 1));  // not before ApplyLight
    layer->EnableLight(l, TRUE);
    EXPECT_EQ(layer->RemoveLight(l), 1);
    // Black, because the ambient set above is black.
    EXPECT_EQ(centre(), 0u);  // a removed light no longer lights

    // Linear fog, lighting off: the quad 5 units away, fog from 0 to 10.
    layer->DisableLighting();
    ASSERT_EQ(layer->StartFogLiner(0, 10, 0xFF0000FF), 1);
    // At distance 5 of a 0 to 10 range the fog factor is (10 - 5) / 10 = 0.5, so white mixed half
    // with blue gives about 0x80 red, 0x80 green and 0xFF blue.
    EXPECT_TRUE(Near(centre(), 0x8080FF, 3)) << std::hex << centre();
    ASSERT_EQ(layer->StopFog(), 1);
    EXPECT_EQ(centre(), 0xFFFFFFu);

    // The look-at point lands on the surface centre; eye-plane and behind give the sentinel.
    ASSERT_EQ(layer->SetView(0, 0, 5, 0, 0, 0, 0, 1, 0), 1);
    int x = 0, y = 0;
    EXPECT_EQ(layer->ProjectToScreen(0, 0, 0, &x, &y), 1);
    EXPECT_EQ(x, kW / 2);
    EXPECT_EQ(y, kH / 2);
    EXPECT_EQ(layer->ProjectToScreen(1, 0, 0, &x, &y), 1);
    EXPECT_GT(x, kW / 2);
    EXPECT_EQ(layer->ProjectToScreen(0, 1, 0, &x, &y), 1);
    // A point above the origin gets a smaller screen y, since screen y grows downward.
    EXPECT_LT(y, kH / 2);
    // z = 5 lies on the eye plane and z = 9 behind the eye, both unprojectable.
    for (float z : {5.0f, 9.0f}) {
        EXPECT_EQ(layer->ProjectToScreen(1, 1, z, &x, &y), 0) << z;
        EXPECT_EQ(x, -100000);
        EXPECT_EQ(y, -100000);
    }
    // Only modes 0 and 1 are accepted; the mode stays 0.
    EXPECT_EQ(layer->SetCoordMode(2), 0);
    EXPECT_EQ(layer->GetCoordMode(), 0);
}

TEST_F(Layer, RenderTargetDrawnBackDoubledUprightAtHalfOpacity)
{
    int rt = layer->AddRenderTargetTexture("blur", 32, 24);
    ASSERT_EQ(rt, 0);
    std::vector<uint32_t> red(4 * 4, 0xFFFF0000);
    int t = AddPng("mark", 4, 4, red);
    ASSERT_EQ(layer->SetRenderTarget(rt), 1);
    EXPECT_EQ(layer->GetRenderTarget(), rt);
    // Clearing the device directly fills the selected target, not the back buffer.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    layer->StartToDraw();
    DrawImage(t, 0, 0);  // top-left corner only: upside down would show it at the bottom
    layer->EndToDraw();
    ASSERT_EQ(layer->SetRenderTargetAsBackBuffer(), 1);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    layer->StartToDraw();
    // The 32 x 24 target is stretched to 64 x 48, doubling it, at alpha 128.
    ASSERT_EQ(layer->DrawRenderTargetTexture(rt, 64, 48, 128), 1);
    layer->EndToDraw();
    auto px = Pixels();
    // Blends a colour over the blue background at 128 / 255; half(0xFF0000) gives 0x80 red and
    // 0x7F blue, that is 0x80007F.
    auto half = [](uint32_t over) {
        float a = 128 / 255.0f;
        auto ch = [&](int s) { return static_cast<uint32_t>(std::lround(((over >> s) & 255) * a + ((0x0000FFu >> s) & 255) * (1 - a))); };
        return ch(16) << 16 | ch(8) << 8 | ch(0);
    };
    EXPECT_TRUE(Near(At(px, 2, 2), half(0xFF0000), 2)) << std::hex << At(px, 2, 2);
    // The 4 x 4 mark doubles to 8 x 8, so (2, 2) and (6, 6) are red and (10, 10) is not.
    EXPECT_TRUE(Near(At(px, 6, 6), half(0xFF0000), 2));
    EXPECT_TRUE(Near(At(px, 10, 10), half(0x00FF00), 2));
    // Green near the bottom-left corner shows the picture is upright.
    EXPECT_TRUE(Near(At(px, 3, 44), half(0x00FF00), 2));
    EXPECT_TRUE(Near(At(px, 60, 4), half(0x00FF00), 2));
    // A surface target cannot be drawn back; removing the current one selects the back buffer.
    int s = layer->AddRenderTargetSurface("plain", 16, 16);
    // A surface target cannot be drawn back: 0 and a logged message.
    EXPECT_EQ(layer->DrawRenderTargetTexture(s, 64, 48, 255), 0);
    EXPECT_NE(log.Take().find("CDGControlBody::DrawRenderTargetTexture : 描画に失敗しました。"), std::string::npos);
    ASSERT_EQ(layer->SetRenderTarget(s), 1);
    EXPECT_EQ(layer->RemoveRenderTarget(s), 1);
    EXPECT_EQ(layer->GetRenderTarget(), -1);
}

TEST_F(Layer, LostDeviceResetKeepsIndicesNamesLightsAndPixels)
{
    std::vector<uint32_t> px(8 * 8);
    // Red rises with i (4i, at most 252) over fixed green 0x20 and blue 0x80.
    for (int i = 0; i < 64; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 4) << 16 | 0x2080;
    AddPng("gone", 2, 2, px);
    int t = AddPng("tex", 8, 8, px);
    layer->RemoveTexture(0);  // an empty slot the reset must skip
    int rt = layer->AddRenderTargetTexture("target", 16, 16);
    int o = layer->Add3DObject("quad");
    // Capacity 6, just the six quad vertices.
    int p = layer->AddBPrimitive(o, 6);
    TLVertex q[6];
    Quad(q, 30, 30, 40, 40, 0xFF00FFFF);
    for (const TLVertex& v : q) layer->AddVertex(o, p, sizeof v, kTLFVF, &v);
    // Unlocked so the primitive's buffers hold the vertices before the device is lost.
    layer->UnLockPrimitive(o, p);
    int l = layer->AddLight("sun");
    layer->SetDirectionalLight(l, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    layer->ApplyLight(l);
    auto frame = [&] {
        layer->Clear();
        layer->StartToDraw();
        DrawImage(t, 0, 0);
        // Lighting goes off before the quad in every frame, so the cyan vertex colour shows on
        // both sides of the reset.
        layer->DisableLighting();
        layer->Draw3DObject(o);
        layer->EndToDraw();
        return Pixels();
    };
    auto before = frame();

    dev->SetLostStateForTest(D3DERR_DEVICELOST);
    // While the device is lost it is neither ready nor resettable.
    EXPECT_EQ(layer->IsDeviceReady(), 0);
    EXPECT_EQ(layer->CanDeviceReset(), 0);
    EXPECT_EQ(layer->Flip(), 1);  // the frame is skipped
    // The device can now be reset.
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(layer->CanDeviceReset(), 1);
    // The next reset fails, to check that a later Reset can still succeed.
    dev->FailNextResetForTest();
    EXPECT_EQ(layer->Reset(), 0);
    EXPECT_NE(log.Take().find("CDGControlBody::Reset : デバイスロストの状態からの復帰に失敗しました。"), std::string::npos);
    EXPECT_EQ(layer->Reset(), 1);  // the retry, after PrepareReset ran twice
    EXPECT_EQ(log.Take(), "");
    EXPECT_EQ(layer->IsDeviceReady(), 1);

    EXPECT_EQ(layer->GetTextureIndex("tex"), t);
    // The removed slot stays empty after the reset.
    EXPECT_EQ(layer->GetTextureIndex("gone"), -1);
    EXPECT_EQ(layer->GetRenderTargetIndex("target"), rt);
    EXPECT_EQ(layer->Get3DObjectIndex("quad"), o);
    EXPECT_EQ(layer->GetLightIndex("sun"), l);
    EXPECT_EQ(layer->GetTextureWidth(t), 8);
    BOOL on = FALSE;
    // The light's table index is also its device light index, and it is enabled again after the
    // reset.
    EXPECT_EQ(dev->GetLightEnable(static_cast<DWORD>(l), &on), D3D_OK);
    EXPECT_EQ(on, TRUE);
    EXPECT_EQ(layer->SetRenderTarget(rt), 1);
    layer->SetRenderTargetAsBackBuffer();
    // The whole frame matches the one drawn before the loss, pixel for pixel.
    EXPECT_EQ(frame(), before);

    // A driver failure cannot be waited out: the caller ends its loop.
    dev->SetLostStateForTest(D3DERR_DRIVERINTERNALERROR);
    // -1 rather than 0: not a state to wait on.
    EXPECT_EQ(layer->CanDeviceReset(), -1);
    EXPECT_NE(log.Take().find("CDGControlBody::CanDeviceReset"), std::string::npos);
    // Restores the normal device state before the fixture ends.
    dev->SetLostStateForTest(D3D_OK);
}

TEST_F(Layer, FullScreenWithoutSuchModeFallsBackToAWindow)
{
    // Drops the fixture's control so the next one is set up full screen.
    ReleaseDGControl();
    CDGControl* g = GetDGControl();
    // A 64 x 48 full-screen mode at 60 Hz is not on offer, so initialisation logs and continues in
    // a window.
    ASSERT_EQ(g->Initialize(hwnd, TRUE, kW, kH, 60, 0, FALSE, FALSE, FALSE, nullptr), 1);
    EXPECT_NE(log.Take().find("ウィンドウモードで試行します"), std::string::npos);
    EXPECT_EQ(g->GetDeviceInfo()->presentParameters.Windowed, TRUE);
    EXPECT_EQ(g->GetBackBufferWidth(), kW);
    EXPECT_EQ(g->ReSizeWindow(32, 32), 0);  // not created resizable
}

