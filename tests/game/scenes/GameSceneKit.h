// Shared by the game-scene tests: a small content set written into the test's
// folder (the common file and the four character files, every name the scene
// base looks up), the real graphics layer and sound unit on the headless
// drivers, and a scene whose script is a function.
#pragma once
#include "base/LogFile.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoConfig.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/win/Keyboard.h"
#include "scene/script/PropManager.h"
#include "tests/support/Files.h"
#include "tests/support/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace gamescene {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of the case's own: never written through a link that an earlier case
// left on its way (to the built content, say).
inline void WriteText(const fs::path& p, const std::string& text)
{
    mztest::OwnPath(p);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

inline size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// A short 16-bit mono WAV.
inline std::string Wav()
{
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string fmt = u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    std::string data(200, '\0');
    std::string chunks = "fmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                         u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// One resource script defining the given names: sprites and plates on one
// texture, render targets, fonts and sounds.
struct ScriptNames {
    std::vector<std::string> wavs, rts, sprites, objects, fonts;
};

inline std::string Script(const ScriptNames& n)
{
    std::string s = "DGResource {\r\n TextureForSP ( T ) = ( 'Resource/Common/t.png' )\r\n";
    for (auto& x : n.rts) s += " RTTexture ( " + x + " ) = ( 256 , 256 )\r\n";
    for (auto& x : n.sprites) s += " Sprite ( " + x + " ) = ( T , 0 , 0 , 8 , 8 , 0 , 0 )\r\n";
    for (auto& x : n.objects) s += " Plate ( " + x + " ) = ( T , -1 , 1 , 1 , -1 , 0 , 0 , 8 , 8 )\r\n";
    for (auto& x : n.fonts) s += " TextFont ( " + x + " ) = ( 8 , 16 , FALSE , TRUE , 'IPAGothic' )\r\n";
    s += "}\r\nAVResource {\r\n";
    for (auto& x : n.wavs) s += " Wav ( " + x + " ) = ( 'Resource/Common/s.wav' , 1 )\r\n";
    return s + "}\r\n";
}

inline ScriptNames CommonNames()
{
    ScriptNames n;
#define MZ_NAME(list, x) n.list.push_back(#x);
#define MZ_W(x) MZ_NAME(wavs, x)
#define MZ_R(x) MZ_NAME(rts, x)
#define MZ_S(x) MZ_NAME(sprites, x)
#define MZ_O(x) MZ_NAME(objects, x)
#define MZ_F(x) MZ_NAME(fonts, x)
    MZ_COMMON_WAVS(MZ_W) MZ_COMMON_RTS(MZ_R) MZ_COMMON_SPRITES(MZ_S) MZ_COMMON_OBJECTS(MZ_O) MZ_COMMON_FONTS(MZ_F)
#undef MZ_W
#undef MZ_R
#undef MZ_S
#undef MZ_O
#undef MZ_F
    return n;
}

inline ScriptNames CharacterNames(int character)
{
    ScriptNames n;
    const int bit = 1 << character;
#define MZ_CW(x, m) if ((m) & bit) n.wavs.push_back(#x);
#define MZ_CS(x, m) if ((m) & bit) n.sprites.push_back(#x);
#define MZ_CO(x, m) if ((m) & bit) n.objects.push_back(#x);
    MZ_CHARACTER_WAVS(MZ_CW) MZ_CHARACTER_SPRITES(MZ_CS) MZ_CHARACTER_OBJECTS(MZ_CO)
#undef MZ_CW
#undef MZ_CS
#undef MZ_CO
#undef MZ_NAME
    return n;
}

inline const char* CharacterFile(int c)
{
    static const char* const files[] = {"Resource/Common/ZoundsCommon.cfg", "Resource/Common/SayukiCommon.cfg",
                                        "Resource/Common/MisakiCommon.cfg", "Resource/Common/HitomiCommon.cfg"};
    return files[c];
}

// The common file (optionally without one name) and the four character files.
inline void WriteContent(const std::string& leaveOut = "")
{
    std::vector<uint32_t> white(64 * 64, 0xFFFFFFFF);
    mztest::OwnPath("Resource/Common/t.png");
    fs::create_directories("Resource/Common");
    mztest::WritePng("Resource/Common/t.png", 64, 64, white, true);
    WriteText("Resource/Common/s.wav", Wav());
    ScriptNames common = CommonNames();
    for (auto* list : {&common.wavs, &common.rts, &common.sprites, &common.objects, &common.fonts}) {
        std::erase(*list, leaveOut);
    }
    WriteText("Resource/Common/StageCommon.cfg", Script(common));
    for (int c = 0; c < 4; ++c) WriteText(CharacterFile(c), Script(CharacterNames(c)));
    WriteText("Tarvo.cfg", "ScreenSettings { FullScreen = FALSE }\r\n");
}

// Logical buttons on keys, no joystick: 0 'Z', 1 'X', 2 'C', 3 'P', 4 'V'.
inline void SetUpInput()
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    g_DIControl.EndReplay();
    g_DIControl.InitJoystick(static_cast<UINT>(SDL_NumJoysticks()));
    const uint8_t none[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
    _DISemantics s = EmptyDISemantics();
    const char keys[] = "ZXCPV";
    for (int i = 0; i < 5; ++i) s.Trriger[i] = _DITrrigerInfo{i, static_cast<uint8_t>(keys[i])};
    g_DIControl.SetJoyAssign(s);
    ClearForcedKeys();
    g_DIControl.Poll();
}

// The keys held in one frame, as virtual-key codes.
inline void PollKeys(std::initializer_list<int> held = {})
{
    ClearForcedKeys();
    for (int vk : held) SetForcedKeyState(vk, true);
    g_DIControl.Poll();
}

// A scene whose script is a function of the step; by default it does nothing.
class TestScene : public CGStageCommon {
public:
    std::function<int(TestScene&, int32_t)> script;
    std::vector<int32_t> steps;  // every step the script was called with
    // As the title and the ranking run: the script, then the plain engine frame
    // (no hit checks, no replay end, no panel).
    bool engineFrame = false;
    int Move(uint32_t ms) override
    {
        if (!engineFrame) return CGStageCommon::Move(ms);
        return ExecEvent(GetEventStep()) && CGStage::Move(ms);
    }
    int ExecEvent(int32_t step) override
    {
        steps.push_back(step);
        return script ? script(*this, step) : 1;
    }
    using CGStage::GetMoveCategory;
    using CGStageCommon::StrikeArea;
    // One frame as the application runs it, without drawing: input, move,
    // dead components removed.
    int Frame(std::initializer_list<int> held = {})
    {
        PollKeys(held);
        if (!Move(16)) return 0;
        return RemoveDeadComponents();
    }
};

// The real graphics layer (160 x 96 back buffer, 800 x 480 virtual screen),
// the sound unit, the rules at their defaults, logs in the case's folder.
class GameSceneTest : public testing::Test {
protected:
    static constexpr int kW = 160, kH = 96;

    void SetUp() override
    {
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
        WriteContent();
        window = mztest::MakeWindow(kW, kH);
        ASSERT_NE(window, nullptr);
        CGScreenMode* s = GetScreenMode();
        s->SetWidth(kW);
        s->SetHeight(kH);
        s->SetSurfaceWidth(800);
        s->SetSurfaceHeight(480);
        s->SetDestRect(0, 0, kW, kH);
        layer = static_cast<CDGControlBody*>(GetDGControl());
        ASSERT_EQ(layer->Initialize(window, FALSE, kW, kH, 60, 0, FALSE, FALSE, FALSE, s->GetDestRect()), 1);
        CGSoundUnit* sound = GetSoundUnit();
        sound->SetWindow(window);
        ASSERT_EQ(sound->Initialize(128), 1);
        SetUpInput();
    }
    void TearDown() override
    {
        ClearForcedKeys();
        GetSoundUnit()->Release();
        ReleaseDGControl();
        ReleaseScreenMode();
        if (window) DestroyGameWindow(window);
        CGTarvoState::ReleaseInstance();
        CGTarvoConfig::ReleaseInstance();
        CGPropManager::ReleaseInstance();
        ResetGameRules();
        SetErrorLog(nullptr);
        SetMessageLog(nullptr);
    }
    std::string Errors() const { return mztest::ReadLog("scene.error.log"); }
    CGTarvoState* State() { return CGTarvoState::GetInstance(); }

    CLogFile errors, messages;
    HWND window = nullptr;
    CDGControlBody* layer = nullptr;
};

}  // namespace gamescene
