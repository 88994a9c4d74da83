// Shared by the conversation tests: every script by name, a stage that plays
// one conversation the way the stage scripts do (creator, waiting step, on),
// a game object that runs it frame by frame through the real frame loop, the
// five-button input with scripted keys, and a small resource script with the
// balloon pictures, the faces and the balloon font.
#pragma once
#include "game/talk/CmpEventHitomi.h"
#include "game/talk/TalkEvents.h"
#include "game/talk/TalkResources.h"
#include "game/talk/TalkScenery.h"
#include "game/scenes/StageCommonResources.h"
#include "media/graphics/DGConfig.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/Game.h"
#include "scene/core/Stage.h"
#include "tests/support/LayerTest.h"
#include "tests/support/InputKit.h"
#include "tests/support/Logs.h"

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace talktest {

// One of the 68 scripts: its name, its stage, its table and how its creator
// builds it.
struct TalkCase {
    std::string name;
    int stage;
    const TalkScript* script;
    std::function<CGCmpTarvoEvent*()> make;
};

inline std::vector<TalkCase> AllScripts()
{
    std::vector<TalkCase> out;
#define TALKTEST_EVENT(Name, Script) \
    out.push_back({#Name, #Name[7] - '0', &Script, [] { return static_cast<CGCmpTarvoEvent*>(new Name()); }});
    TARVO_EVENTS(TALKTEST_EVENT)
#undef TALKTEST_EVENT
    const int stageOf[CGCmpEventHitomi::kScenarioCount] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 6, 6, 6};
    for (int32_t id = 0; id < CGCmpEventHitomi::kScenarioCount; ++id)
        out.push_back({"Hitomi" + std::to_string(id), stageOf[id], CGCmpEventHitomi::GetScript(id), [id] {
                           auto* h = new CGCmpEventHitomi();
                           h->Initialize();
                           h->SetScenarioID(id);
                           return static_cast<CGCmpTarvoEvent*>(h);
                       }});
    return out;
}

inline const TalkCase& FindScript(const std::string& name)
{
    static const std::vector<TalkCase> all = AllScripts();
    for (const TalkCase& c : all)
        if (c.name == name) return c;
    ADD_FAILURE() << "no script " << name;
    return all.front();
}

// Plays one conversation: at event step 0 the creator builds it (Initialize,
// then the request into category 13) and the script moves to its waiting
// step 1; the conversation's End moves it to step 2. The script runs before
// the categories move, as in the game scenes, and not while paused.
class CTalkStage : public CGStage, public CTalkScenery {
public:
    explicit CTalkStage(std::function<CGCmpTarvoEvent*()> creator) : make(std::move(creator)) {}

    int Move(uint32_t ms) override
    {
        if (GetPause() != 1) Script();
        const int r = CGStage::Move(ms);
        ++frame;
        return r;
    }
    // Counts the calls that are not the script's own.
    int NextEventStep() override
    {
        ++endCalls;
        endFrame = frame;
        return CGStage::NextEventStep();
    }
    int ChangeSchene(int32_t scenery) override
    {
        sceneryCalls.push_back({frame, scenery});
        return scenery >= 0 && scenery <= 3 ? 1 : 0;
    }
    // Components of category 13 still held (the conversation included).
    int32_t TalkComponents() const { return GetMoveCategory(MOVE_EFFECT)->GetCount(); }
    template <typename T>
    std::vector<T*> Held() const
    {
        std::vector<T*> out;
        for (CGComponent* c = GetMoveCategory(MOVE_EFFECT)->GetHead(); c; c = c->GetNext())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    std::function<CGCmpTarvoEvent*()> make;
    CGCmpTarvoEvent* talk = nullptr;  // valid until the frame after its End
    int32_t frame = 0;                // frames moved so far
    int32_t createdAt = -1, endFrame = -1, resumedAt = -1, endCalls = 0;
    std::vector<std::pair<int32_t, int32_t>> sceneryCalls;  // frame, scenery

private:
    void Script()
    {
        switch (GetEventStep()) {
        case 0:
            talk = make();
            talk->Initialize();
            Request(MOVE_EFFECT, talk);
            createdAt = frame;
            CGStage::NextEventStep();
            break;
        case 2:
            if (resumedAt < 0) resumedAt = frame;
            break;
        default:
            break;
        }
    }
};

// The frame loop of the game (input, move, queues, draw, removal) over the
// test's own stage and graphics layer, which it does not own.
class CTalkGame : public CGGame {
public:
    CTalkGame(CDGControl* layer, CGStage* stage)
    {
        m_pDGControl = layer;
        m_pStage = stage;
    }
    ~CTalkGame() override
    {
        m_pStage = nullptr;
        m_pDGControl = nullptr;
    }
    int Initialize(HWND) override { return 1; }
    CGStage* PrepareNextStage(int32_t) override { return nullptr; }
    int UpdateInput() override { return g_DIControl.Poll(); }
    // Software GL is slow: long runs may draw only every n-th frame.
    int Draw(uint32_t ms) override { return m_frames++ % drawEvery ? 1 : CGGame::Draw(ms); }

    int drawEvery = 1;

private:
    int m_frames = 0;
};

// Shot, sub, weapon, pause and skip on Z, X, C, P, V: five logical buttons,
// so button 4 is polled.
inline void AssignFiveButtons()
{
    using namespace mztest;
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    g_DIControl.InitJoystick(NoJoystick());
    const uint8_t none[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
    g_DIControl.SetJoyAssign(Assign({{0, 'Z'}, {1, 'X'}, {2, 'C'}, {3, 'P'}, {4, 'V'}}));
    ClearForcedKeys();
    g_DIControl.ClearState();
}

constexpr int kDecide = 'Z', kSkip = 'V';

// Colours of the test pictures: each face and balloon sprite its own; the
// flash balloon is clear, so its lines can be compared on black.
constexpr uint32_t kBalloonColours[TALK_BALLOON_SPRITE_COUNT] = {0xFF404040, 0x00000000, 0xFF408040, 0xFF804040};
constexpr uint32_t kFaceColours[TALK_FACE_KEY_COUNT] = {0xFF802020, 0xFF202080, 0xFF2020C0, 0xFF208020,
                                                        0xFF20C020, 0xFF808020, 0xFF208080};

// A graphics layer of 640 x 480 on the offscreen driver with the five-button
// input and the conversation resources read from a resource script the way
// the stages read theirs.
class TalkLayerTest : public mztest::LayerTest<640, 480> {
protected:
    void SetUp() override
    {
        mztest::LayerTest<640, 480>::SetUp();
        AssignFiveButtons();
        ReadResources();
        log.Take();
    }
    void TearDown() override
    {
        ClearForcedKeys();
        g_DIControl.ClearState();
        ResetTalkFaceSprites();
        ClearCommonResources();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        mztest::LayerTest<640, 480>::TearDown();
    }
    // The pictures and the font, as a scene reads its resource scripts (a
    // released stage takes the graphics resources with it).
    void ReadResources()
    {
        // Balloons 64 x 32 and faces 32 x 32, one cell each in one picture.
        const int w = 32 * (2 * TALK_BALLOON_SPRITE_COUNT + TALK_FACE_KEY_COUNT), h = 32;
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int x = 0; x < w; ++x) {
            const int cell = x / 32;
            const uint32_t c = cell < 2 * TALK_BALLOON_SPRITE_COUNT ? kBalloonColours[cell / 2]
                                                                    : kFaceColours[cell - 2 * TALK_BALLOON_SPRITE_COUNT];
            for (int y = 0; y < h; ++y) px[static_cast<size_t>(y) * w + x] = c;
        }
        EXPECT_TRUE(mztest::WritePng("talk.png", w, h, px, true));
        std::string script = "DGResource {\n TextureForSP ( TalkSheet ) = ( 'talk.png' )\n";
        for (int b = 0; b < TALK_BALLOON_SPRITE_COUNT; ++b)
            script += std::string(" Sprite ( ") + kTalkBalloonSpriteNames[b] + " ) = ( TalkSheet , " +
                      std::to_string(64 * b) + " , 0 , 64 , 32 , center , center )\n";
        for (int f = 0; f < TALK_FACE_KEY_COUNT; ++f)
            if (f != missingFace)
                script += std::string(" Sprite ( ") + kTalkFaceKeyNames[f] + " ) = ( TalkSheet , " +
                          std::to_string(64 * TALK_BALLOON_SPRITE_COUNT + 32 * f) + " , 0 , 32 , 32 , 0 , 0 )\n";
        script += " TextFont ( BaloonFont ) = ( 8 , 16 , FALSE , FALSE , 'IPAGothic' )\n}\n";
        WriteText("talk.cfg", script);
        CGDGConfig config;
        config.Initialize();
        EXPECT_EQ(config.LoadFile("talk.cfg"), 1);
        EXPECT_EQ(config.Exec(), 1);
        ReadTalkFaceSprites(config.GetSpriteHash());
        // What the scene base takes from the common script.
        auto index = [&](CGHash<int32_t>& table, const char* name) {
            return table.Contains(name) ? table.Find(name) : -1;
        };
        StageCommonResources.sprBaloonNNormal = index(config.GetSpriteHash(), "BaloonNNormal");
        StageCommonResources.sprBaloonNFlash = index(config.GetSpriteHash(), "BaloonNFlash");
        StageCommonResources.sprBaloonBNormal = index(config.GetSpriteHash(), "BaloonBNormal");
        StageCommonResources.sprBaloonBFlash = index(config.GetSpriteHash(), "BaloonBFlash");
        StageCommonResources.fontBaloonFont = index(config.GetTextFontHash(), "BaloonFont");
        log.Take();
    }
    // The first part of what was logged since the last call (a whole log of
    // per-frame errors is too long to read).
    std::string Errors()
    {
        std::string e = log.Take();
        return e.size() > 300 ? e.substr(0, 300) + "..." : e;
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // One frame of the game with the given keys down.
    void Frame(CTalkGame& game, std::initializer_list<int> keys)
    {
        ClearForcedKeys();
        for (int k : keys) SetForcedKeyState(k, true);
        ASSERT_EQ(game.OnOneFrame(), 1);
    }

    int missingFace = -1;  // a face key the script leaves out
};

}  // namespace talktest
