// The lost device with every kind of resource of the layer at once: sprites,
// graphics, text windows, 3D objects of primitives and meshes come back under
// their indices and names and draw the same frame. Also: the demo set's
// right-handed ship converts to the ship.
#include "tests/support/LayerTest.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "media/graphics/3DObject.h"
#include "media/graphics/DGMesh.h"

using namespace mztest;

namespace {

// Frames are 256 x 160.
class Reset : public LayerTest<256, 160> {
protected:
    // Builds a path under the run folder's Resource/Media.
    std::string Media(const char* path) { return std::string(MZ_RUN_DIR) + "/Resource/Media/" + path; }
};

TEST_F(Reset, EveryResourceComesBackAndDrawsTheSameFrame)
{
    int tex = AddPng("coded", 32, 32, CodedImage(32, 32));
    int skin = layer->AddTexture("skin", Media("Texture/ShipSkin.png").c_str(), 0, FALSE);
    ASSERT_GE(skin, 0);
    int sprite = layer->AddSprite("sprite", tex, nullptr);
    layer->SetSpriteRect(sprite, 0, 0, 31, 31);
    layer->SetSpriteCenter(sprite, 16, 16);
    int graphic = layer->AddGraphic("graphic", tex, nullptr);
    RECT window{0, 100, 79, 131};
    layer->SetGraphicRect(graphic, &window);
    int tw = layer->AddTW("text");
    RECT r{100, 100, 250, 148};
    ASSERT_EQ(layer->InitializeTW(tw, &r, 32, 0, 16, TRUE, FALSE, "ＭＳ ゴシック"), 1);
    layer->AddTWString(tw, "日本語の行");
    layer->AddTWString(tw, "score %d", 42);
    int ship = layer->Add3DObject("ship");
    int mesh = layer->AddMesh(ship, Media("Mesh/Ship.x").c_str(), 0.5f);
    int l2 = layer->AddL2ExportedMeshRH(ship, Media("Mesh/L2Ship.x").c_str(), 0.25f);
    int plate = layer->AddBPrimitive(ship, 6);
    ASSERT_GE(mesh, 0);
    ASSERT_GE(l2, 0);
    ASSERT_EQ(layer->AddNLImageVertex(ship, plate, -3, -0.5f, -2, 0.5f, 0, 0, 1, 1), 1);
    layer->SetTexture(ship, plate, tex);
    // Ship.x's first material has a texture bound, so the reset must restore bindings as well as
    // meshes.
    EXPECT_NE(layer->Get3DObject(ship)->GetMesh(mesh)->GetBoundTexture(0), nullptr);

    // The camera, projection and lighting are set inside every frame, because a reset discards the
    // device's state.
    auto frame = [&] {
        return Frame([&] {
            layer->SetCoordMode(1);
            layer->SetView(0, 3, -6, 0, 0, 0, 0, 1, 0);
            layer->SetPers(60, static_cast<float>(kW) / kH, 1, 100);
            layer->DisableLighting();
            layer->Draw3DObject(ship, 0, 0, 0, 0.3f, 0.5f, 0, 255, 1, 1, 1, 1);
            layer->DrawSprite(sprite, 40, 40, 0xFFFFFFFF, 0.0f);
            layer->DrawGraphic(graphic, 7, 3, 0xFFFFFFFF, 0.0f);
            layer->DrawTW(tw);
            layer->DrawString(tw, "テキスト", 150, 10, 0xFFFFFF00);
        });
    };
    auto before = frame();
    // More than 2000 ink pixels keeps a blank frame from passing the comparison after the reset.
    EXPECT_GT(Ink(before).count, 2000);
    EXPECT_EQ(log.Take(), "");

    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    // The device is marked lost as not yet reset, which CanDeviceReset must report as resettable.
    ASSERT_EQ(layer->CanDeviceReset(), 1);
    ASSERT_EQ(layer->Reset(), 1);
    EXPECT_EQ(log.Take(), "");
    // Each resource is found again under its name with the index it had before.
    EXPECT_EQ(layer->GetSpriteIndex("sprite"), sprite);
    EXPECT_EQ(layer->GetGraphicIndex("graphic"), graphic);
    EXPECT_EQ(layer->GetTWIndex("text"), tw);
    EXPECT_EQ(layer->Get3DObjectIndex("ship"), ship);
    EXPECT_EQ(frame(), before);
}

// Both ships as sets of (position, normal): the right-handed export converted
// by the loader gives the ship, only the order of the split vertices differs.
TEST_F(Reset, RightHandedShipConvertsToTheShip)
{
    int o = layer->Add3DObject("ships");
    int ship = layer->AddMesh(o, Media("Mesh/Ship.x").c_str(), 1.0f);
    int l2 = layer->AddL2ExportedMeshRH(o, Media("Mesh/L2Ship.x").c_str(), 1.0f);
    ASSERT_GE(ship, 0);
    ASSERT_GE(l2, 0);
    // Copies the first 24 bytes of each vertex (six floats: position and normal), stepping by the
    // mesh's own vertex size. Sorting removes any dependence on vertex order.
    auto vertices = [&](int m) {
        ID3DXMesh* mesh = layer->Get3DObject(o)->GetMesh(m)->GetMeshInterface();
        std::vector<std::array<float, 6>> out(mesh->GetNumVertices());
        void* data = nullptr;
        mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
        for (size_t i = 0; i < out.size(); ++i)
            std::memcpy(out[i].data(), static_cast<uint8_t*>(data) + i * mesh->GetNumBytesPerVertex(), 24);
        mesh->UnlockVertexBuffer();
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(vertices(l2), vertices(ship));
    // Equal face counts complete the match after the sorted vertex sets compare equal.
    EXPECT_EQ(layer->Get3DObject(o)->GetMesh(l2)->GetFaceCount(), layer->Get3DObject(o)->GetMesh(ship)->GetFaceCount());
}

} // namespace
