// The menu scenes through the application's real frame loop: the demo
// content of the build's working folder, scripted keys, and an application
// that logs every scene it builds. A stage can be a small test scene whose
// script is a function. The back buffer is 200 x 120, a quarter of the 800 x
// 480 virtual screen each way: the scenes draw as they would on any window,
// at a sixteenth of the fill. MenuPixelTest makes it 800 x 480, so screen and
// virtual screen coincide for pixel checks. The pause before each scene's
// music is left out; the pre-roll still waits on the music's state change.
#pragma once
#include "tests/game/scenes/GameSceneKit.h"

#include "game/app/Tarvo.h"
#include "game/scenes/MenuKit.h"
#include "media/av/DShowControl.h"
#include "tests/support/Offscreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace menutest {

using namespace gamescene;

class MenuTarvo : public CGTarvo {
public:
    std::vector<int32_t> codes;  // every code asked for, in order
    // When set, stage 1 is this test scene's script (the engine frame of the
    // scene base runs around it).
    std::function<int(TestScene&, int32_t)> stage1;

    CGStage* PrepareNextStage(int32_t code) override
    {
        codes.push_back(code);
        return CGTarvo::PrepareNextStage(code);
    }
    CGStageCommon* PrepareStage1() override
    {
        if (!stage1) return CGTarvo::PrepareStage1();
        auto* scene = new TestScene();
        scene->script = stage1;
        return scene;
    }
    CGStage* Scene() const { return m_pStage; }
    int32_t Code() const { return codes.empty() ? -1 : codes.back(); }
};

class MenuTest : public testing::Test {
protected:
    static constexpr int kW = 800, kH = 480;
    int width = kW / 4, height = kH / 4;  // the back buffer

    void SetUp() override
    {
        // Fresh logs: the log empties its file only as its first line comes,
        // and a case that logs nothing would read an earlier case's lines.
        fs::remove("scene.error.log");
        fs::remove("scene.debug.log");
        errors.SetFilename("scene.error.log");
        errors.SetLevel(1);
        messages.SetFilename("scene.debug.log");
        messages.SetLevel(1);
        SetErrorLog(&errors);
        SetMessageLog(&messages);
        ResetGameRules();
        CGTarvoState::ReleaseInstance();
        // An earlier case's layout goes (a link alone, never what it links to).
        for (const char* folder : {"Resource", "SaveData"}) fs::remove_all(folder);
        fs::create_directory_symlink(mztest::RunDir() / "Resource", "Resource");
        for (const char* d : {"SaveData/Zounds", "SaveData/Sayuki", "SaveData/Misaki", "SaveData/Hitomi",
                              "SaveData/UserData"})
            fs::create_directories(d);
        WriteText("Tarvo.cfg", "TrrigerSettings { Trriger( Shot ) = ( 0 , Z ) Trriger( Sub ) = ( 1 , X )\r\n"
                               " Trriger( Weapon ) = ( 2 , C ) Trriger( Pause ) = ( 3 , P ) Trriger( Skip ) = ( 4 , V ) }\r\n"
                               "InputSemantics { Semantics( Player1 ) = ( Shot , Sub , Weapon , Pause , Skip ) }\r\n");
        menu::MusicSettleMs = 0;
        window = mztest::MakeWindow(width, height);
        ASSERT_NE(window, nullptr);
        CGScreenMode* s = GetScreenMode();
        s->SetWidth(width);
        s->SetHeight(height);
        s->SetSurfaceWidth(kW);
        s->SetSurfaceHeight(kH);
        s->SetDestRect(0, 0, width, height);
        GetSoundUnit()->SetWindow(window);
        ASSERT_EQ(GetSoundUnit()->Initialize(128), 1);
        ASSERT_EQ(GetDShowControl()->SetWindow(window, WM_APP + 1), 1);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        ClearForcedKeys();
        GameRules.SELECTED_CHARACTER = CHARACTER_SAYUKI;
    }
    void TearDown() override
    {
        ClearForcedKeys();
        game.Release();
        GetDShowControl()->StopAll();
        GetDShowControl()->Release();
        GetSoundUnit()->Release();
        ReleaseScreenMode();
        if (window) DestroyGameWindow(window);
        CGTarvoState::ReleaseInstance();
        CGTarvoConfig::ReleaseInstance();
        CGPropManager::ReleaseInstance();
        ResetGameRules();
        SetErrorLog(nullptr);
        SetMessageLog(nullptr);
        menu::MusicSettleMs = 300;
    }

    std::string Errors() const { return mztest::ReadLog("scene.error.log"); }
    // The content with one script changed: the folders on the way to it
    // become real ones of links, and the script a copy without the lines that
    // contain `drop`.
    static void EditContent(const fs::path& script, const std::string& drop)
    {
        const fs::path shipped = mztest::RunDir() / "Resource";
        fs::remove("Resource");
        fs::path here = "Resource", there = shipped;
        for (const fs::path& part : script) {
            fs::create_directory(here);
            for (const auto& e : fs::directory_iterator(there)) {
                if (e.path().filename() != part) fs::create_symlink(e.path(), here / e.path().filename());
            }
            here /= part;
            there /= part;
        }
        std::string text = ReadText(there), kept;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.substr(at, end - at).find(drop) == std::string::npos) kept += text.substr(at, end - at);
            at = end;
        }
        WriteText(here, kept);
    }
    CGTarvoState* State() { return CGTarvoState::GetInstance(); }

    // One frame of the application with these keys held.
    int Frame(std::initializer_list<int> held = {})
    {
        ClearForcedKeys();
        for (int vk : held) SetForcedKeyState(vk, true);
        return game.OnOneFrame();
    }
    // Frames with nothing held until the condition holds; false after max.
    bool Until(const std::function<bool()>& done, int max, std::initializer_list<int> held = {})
    {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            if (Frame(held) != 1) return done();
        }
        return done();
    }
    // A key pressed for one frame, then let go for one.
    void Tap(int vk)
    {
        ASSERT_EQ(Frame({vk}), 1) << Errors();
        ASSERT_EQ(Frame(), 1) << Errors();
    }
    template <class T>
    T* SceneAs() const
    {
        return dynamic_cast<T*>(game.Scene());
    }
    // The back buffer; only a MenuPixelTest's is the virtual screen.
    std::vector<uint32_t> Pixels()
    {
        EXPECT_EQ(width, kW) << "pixel checks need a MenuPixelTest";
        return mztest::ReadTarget(static_cast<CDGControlBody*>(GetDGControl())->GetDeviceInfo()->pDevice);
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px.at(static_cast<size_t>(y) * kW + x) & 0xFFFFFF; }

    CLogFile errors, messages;
    HWND window = nullptr;
    MenuTarvo game;
};

class MenuPixelTest : public MenuTest {
protected:
    MenuPixelTest()
    {
        width = kW;
        height = kH;
    }
};

}  // namespace menutest

namespace menutest {

// One frame of a scripted recording: held buttons (bits) and direction bits
// (1 up, 2 down, 4 left, 8 right, 16 Escape).
struct Held {
    uint32_t buttons = 0;
    uint32_t directions = 0;
};

// Records as the controller writes them: pushes and releases follow from the
// held buttons (five logical buttons).
inline std::vector<_SINPUTFORMAT> Records(const std::vector<Held>& frames)
{
    std::vector<_SINPUTFORMAT> out;
    uint32_t released = 0x1F;
    for (const Held& h : frames) {
        _SINPUTFORMAT r{};
        r.dwPos = 127u | 127u << 16;
        r.dwDirection = h.directions;
        r.dwHold = h.buttons;
        r.dwPush = h.buttons & released;
        r.dwRelease = ~h.buttons & 0x1F;
        released = r.dwRelease;
        out.push_back(r);
    }
    return out;
}

// A ranking file with its header and records.
inline void WriteRankFile(const std::string& path, int32_t character, int32_t place,
                          const std::vector<_SINPUTFORMAT>& records, int32_t recordsFlag = 1)
{
    RankData h;
    std::memcpy(h.magic, RANK_MAGIC, sizeof h.magic);
    h.jikiLeft = 4;
    h.credits = 3;
    std::memcpy(h.name, "TST", 4);
    h.score = 1000;
    h.character = character;
    std::memcpy(h.date, "20240101000000", 14);
    h.records = recordsFlag;
    h.rank = place;
    std::string bytes(RANK_HEADER_BYTES, '\0');
    EncodeRankHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
    for (const _SINPUTFORMAT& r : records) {
        uint8_t b[SINPUTFORMAT_BYTES];
        EncodeInputRecord(r, b);
        bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    WriteText(path, bytes);
}

}  // namespace menutest
