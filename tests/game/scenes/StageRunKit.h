// Runs the six stages through the real application object on the shipped
// content: a working folder in the case's own folder links the built
// Resource tree and writes its own "system.dat" (short stage frames, the ship
// never running out, shots strong enough to finish each boss quickly), the
// scripted input fires a burst every 24 frames and holds the hurry button through
// conversations, and every frame's script step is traced.
#pragma once
#include "game/app/GameRules.h"
#include "game/app/Tarvo.h"
#include "game/app/TarvoConfig.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageBase.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/Logs.h"
#include "tests/support/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stagerun {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p)
{
    return mztest::ReadText(p);
}

inline void Spill(const fs::path& p, const std::string& text)
{
    mztest::WriteText(p, text);
}

// The quick rules of the whole-game harness, starting at a stage with a character.
inline std::string QuickRules(int stage, int character, const std::string& extra = "")
{
    return "STARTING_STAGE STAGE" + std::to_string(stage) + "\r\nSELECTED_CHARACTER " +
           mzgame::kCharacterWords[character] + "\r\n" + mzgame::QuickPlayRules() + extra;
}

// The harness's working folder: Tarvo.cfg, the Resource tree of the built
// working folder (linked, but the files a case may change copied) and empty
// save folders.
inline void LayOut(const std::string& rules)
{
    mzgame::LayOut(rules);
}

// A stage's own folder copied instead of linked, so a case can change its scripts.
inline void OwnStageFolder(int stage)
{
    const std::string name = "Stage" + std::to_string(stage);
    const fs::path run = mztest::RunDir();
    fs::remove("Resource/" + name);
    fs::create_directories("Resource/" + name);
    for (const auto& e : fs::directory_iterator(run / "Resource" / name))
        fs::copy_file(e.path(), "Resource/" + name + "/" + e.path().filename().string());
}

// The application, ending the run where the next scene would be built as the
// game's own end does (code 0: no scene, the end flag, nothing logged).
class RunTarvo : public CGTarvo {
public:
    std::vector<int32_t> codes;  // the starting code, then the next one
    CGStage* PrepareNextStage(int32_t code) override
    {
        if (!codes.empty()) return nullptr;  // the run is over: code 0
        codes.push_back(code);
        return CGTarvo::PrepareNextStage(code);
    }
    int ChangeStage() override
    {
        codes.push_back(GetStage()->GetNextStageCode());
        GetStage()->SetNextStageCode(STAGE_NONE);
        return CGTarvo::ChangeStage();
    }
    CGStageBase* Stage() { return dynamic_cast<CGStageBase*>(GetStage()); }
};

// One run's observations.
struct Trace {
    std::vector<std::pair<int, int32_t>> steps;  // (frame, step) at each change of step
    int frames = 0;
    int midForms = 0;                            // mid-boss forms built (entrance and main, per mid-boss)
    int bossForms = 0;
    double slowestMs = 0.0;                      // CPU time of the slowest frame of play
    int32_t next = -1;                           // the code the stage ended with
    bool failed = false;                         // a frame failed before the end

    int FrameOf(int32_t step) const
    {
        for (auto& [f, s] : steps)
            if (s == step) return f;
        return -1;
    }
};

// The process's CPU time (the renderer's threads included), in milliseconds.
using mzgame::CpuMs;

// Keys of frame i: the hurry button held, a shot and a decide push every 24 frames.
inline void PressKeys(int i)
{
    ClearForcedKeys();
    SetForcedKeyState('V', true);
    if (i % 24 == 0) SetForcedKeyState('Z', true);
}

// The process-wide layers of the program entry on a small offscreen window.
class StageRunTest : public testing::Test {
protected:
    static constexpr int kW = 160, kH = 96;

    void SetUp() override
    {
        logs = std::make_unique<mztest::LogCapture>("run");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        ClearForcedKeys();
    }
    void TearDown() override
    {
        ClearForcedKeys();
        if (game) {
            game->Release();
            game.reset();
        }
        if (started) {
            GetSoundUnit()->StopAll();
            GetSoundUnit()->Release();
            GetDShowControl()->StopAll();
            GetDShowControl()->Release();
            started = false;
        }
        ReleaseDGControl();
        ReleaseScreenMode();
        if (window) DestroyGameWindow(window);
        window = nullptr;
        CGTarvoState::ReleaseInstance();
        CGTarvoConfig::ReleaseInstance();
        CGPropManager::ReleaseInstance();
        CGSystemConfig::ReleaseInstance();
        ResetGameRules();
        logs.reset();
    }

    // The rules and boss table as the program entry reads them, then the
    // application on the window; false when any of it fails.
    bool Start()
    {
        ResetGameRules();
        CGSystemConfig* config = CGSystemConfig::GetInstance();
        CGTarvoConfig* rules = CGTarvoConfig::GetInstance();
        if (!config || !config->LoadConfig("Tarvo.cfg") || !rules || !rules->ReadFile("Resource/system.dat") ||
            !rules->ReadBossData("Resource/BossData.cfg"))
            return false;
        window = mztest::MakeWindow(kW, kH);
        if (!window) return false;
        CGScreenMode* s = GetScreenMode();
        s->SetWidth(kW);
        s->SetHeight(kH);
        s->SetSurfaceWidth(800);
        s->SetSurfaceHeight(480);
        s->SetDestRect(0, 0, kW, kH);
        if (!GetDShowControl()->SetWindow(window, WM_APP + 1)) return false;
        GetSoundUnit()->SetWindow(window);
        if (!GetSoundUnit()->Initialize(128)) return false;
        started = true;
        game = std::make_unique<RunTarvo>();
        PressKeys(1);
        return game->Initialize(window) == 1;
    }

    // Frames until the stage sets its next code (or a limit); each frame's
    // step is traced and watch, when given, sees the stage after the frame.
    Trace Run(int limit, const std::function<void(CGStageBase&, int)>& watch = nullptr)
    {
        Trace t;
        int32_t last = -1;
        for (int i = 0; i < limit; ++i) {
            CGStageBase* stage = game->Stage();
            if (!stage) break;
            t.midForms = stage->GetMidBoss().count;
            t.bossForms = stage->GetBoss().count;
            PressKeys(i);
            GetDShowControl()->CloseThreadHandles();
            const double begin = CpuMs();
            const int ok = game->OnOneFrame();
            const double ms = CpuMs() - begin;
            t.frames = i + 1;
            if (game->codes.size() > 1) {
                t.next = game->codes[1];
                return t;
            }
            if (!ok) {
                t.failed = true;
                return t;
            }
            // Frames after the first few: loading and first uploads are no frames of play.
            if (i > 2 && ms > t.slowestMs) t.slowestMs = ms;
            stage = game->Stage();
            if (stage->GetEventStep() != last) {
                last = stage->GetEventStep();
                t.steps.push_back({i, last});
            }
            if (watch) watch(*stage, i);
        }
        return t;
    }

    std::string Errors() const { return mztest::ReadLog("run.error.log"); }

    std::unique_ptr<mztest::LogCapture> logs;
    std::unique_ptr<RunTarvo> game;
    HWND window = nullptr;
    bool started = false;
};

}  // namespace stagerun
