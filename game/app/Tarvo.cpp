/*
 * Builds and runs the game's scenes. Initialize brings up the graphics device, gives the keyboard
 * only the arrows and the buttons to the "Player1" assignment from Tarvo.cfg, resets the run state
 * and builds the starting stage. PrepareNextStage hands each stage code to BuildScene, which
 * refuses unknown codes, takes a new scene from CreateScene's factory switch, then initialises it
 * and sets its conversation flag. Replay state follows the code: the title and the replay select
 * end any replay and return to live play, while the character select starts recording or playback.
 * When a build fails the replay is ended, and during the demo the title is built instead.
 */
#include "game/app/Tarvo.h"

#include "base/LogFile.h"
#include "base/Veltra2.h"
#include "game/actors/CmpBlackMask.h"
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/app/TarvoConfig.h"
#include "game/app/TarvoState.h"
#include "game/scenes/CharacterSelect.h"
#include "game/scenes/Config.h"
#include "game/scenes/Ending.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Stage1.h"
#include "game/scenes/Stage2.h"
#include "game/scenes/Stage3.h"
#include "game/scenes/Stage4.h"
#include "game/scenes/Stage5.h"
#include "game/scenes/Stage6.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageViewer.h"
#include "game/scenes/Title.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIConfig.h"
#include "media/input/DIControl.h"
#include "platform/Path.h"
#include "platform/win/Keyboard.h"
#include "scene/script/SystemConfig.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char kReplayFile[] = "SaveData/Replay.dat";

// A Replay.dat left by an earlier run (or a recording that failed) would be
// copied into the next ranking entry as if it were this run's.
void RemoveOldReplay()
{
    // std::remove's result is ignored, because after a clean start there is usually no file to
    // remove.
    std::remove(ResolvePath(kReplayFile).c_str());
}

// Logs the factory's name and yields null, so each factory can end in one return expression.
CGStageCommon* NotBuilt(const char* factory)
{
    PrintMessage("CGTarvo::%s : ステージを作成できませんでした。\n", factory);
    return nullptr;
}

CGStageCommon* Built(CGStageCommon* scene, const char* factory)
{
    // A null here comes from a failed nothrow new.
    return scene ? scene : NotBuilt(factory);
}

}  // namespace

CGTarvo::CGTarvo() = default;

CGTarvo::~CGTarvo()
{
    // Qualified so this class's Release runs, which ends and writes out a recording in progress
    // before the base release.
    CGTarvo::Release();
}

const char* CGTarvo::GetReplayFileName()
{
    return kReplayFile;
}

int CGTarvo::Initialize(HWND window)
{
    // Creates the config singleton; without it nothing else is tried.
    if (!CGTarvoConfig::GetInstance()) return 0;
    if (!CGGame::Release()) return 0;
    m_pDGControl = GetDGControl();
    if (!m_pDGControl) {
        PrintMessage("CGTarvo::Initialize : DGControlオブジェクトを構築できませんでした。\n");
        return 0;
    }
    CGScreenMode* mode = GetScreenMode();
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!mode || !config) {
        PrintMessage("CGTarvo::Initialize : CGFScreenModeオブジェクトの取得に失敗しました。\n");
        return 0;
    }
    auto* body = static_cast<CDGControlBody*>(m_pDGControl);
    if (!body->Initialize(window, mode->GetFullScreen(), mode->GetWidth(), mode->GetHeight(), mode->GetRefreshRate(),
                          0, config->GetForce16bit(), config->GetGDIText(), config->GetStencilDepth16bit(),
                          mode->GetDestRect())) {
        PrintError("CGTarvo::Initialize : 画面の初期化に失敗しました。\n");
        return 0;
    }
    body->SetCullMode(1);
    // Two clear-and-flip passes so that the first frames presented are blank.
    for (int i = 0; i < 2; ++i) {
        body->Clear();
        body->Flip();
    }

    // Arrows for directions, the "Player1" triggers for the buttons.
    _DISemantics player{};
    {
        // The input config lives only in this block; only the copied Player1 semantics outlive it.
        CGDIConfig input;
        input.Initialize();
        input.LoadFile("Tarvo.cfg");
        input.Exec();
        if (input.GetSemanticsHash().Contains("Player1")) {
            player = input.GetSemanticsHash().Find("Player1");
        } else {
            // A file cut short before its input blocks leaves a game no button can start.
            PrintError("CGTarvo::Initialize : Tarvo.cfg に Player1 の入力割り当てがありません。ボタンは割り当てられません。\n");
        }
    }
    g_DIControl.InitJoystick(0);
    // A zeroed array leaves every keyboard button unassigned, so buttons come only from the
    // joystick assignment.
    uint8_t noKeys[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, noKeys);
    g_DIControl.SetJoyAssign(player);
    m_end = 0;

    CGTarvoState* state = CGTarvoState::GetInstance();
    if (!state || !state->Initialize(GameRules.SELECTED_CHARACTER)) return 0;
    CGCmpBlackMask::ResetCredits();
    CGTitle::SetDemoRefused(0);
    // A run that starts past stage 1 begins at shot level 3.
    if (GameRules.STARTING_STAGE != STAGE_1) state->SetShotLevel(3);
    // Removed before the first stage so that no stale records reach a ranking file.
    RemoveOldReplay();

    m_pStage = PrepareNextStage(GameRules.STARTING_STAGE);
    if (!m_pStage) {
        PrintError("CGTarvo::Initialize : ステージの構築に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGTarvo::Release()
{
    g_DIControl.EndReplay();
    return CGGame::Release();
}

CGStageCommon* CGTarvo::CreateScene(int32_t code)
{
    switch (code) {
    case STAGE_OPERATABLE: return PrepareStageOperatable();
    case STAGE_TITLE: return PrepareTitle();
    case STAGE_CHARACTER_SELECT: return PrepareCharacterSelect();
    case STAGE_1: return PrepareStage1();
    case STAGE_2: return PrepareStage2();
    case STAGE_3: return PrepareStage3();
    case STAGE_4: return PrepareStage4();
    case STAGE_5: return PrepareStage5();
    case STAGE_6: return PrepareStage6();
    case STAGE_ENDING: return PrepareEnding();
    case STAGE_NAME_ENTRY: return PrepareNameEntry();
    case STAGE_RANKING: return PrepareRanking();
    case STAGE_SELECT_REPLAY: return PrepareSelectReplay();
    default: return nullptr;
    }
}

int CGTarvo::StartReplayAtSelect()
{
    // Any replay still running is ended before a new one starts.
    g_DIControl.EndReplay();
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (state->GetReplayType() == REPLAY_NONE) {
        RemoveOldReplay();
        // A recording that cannot start is only logged and 1 is still returned, so live play goes
        // on unrecorded.
        if (!g_DIControl.StartRecord(kReplayFile)) {
            PrintError("CGTarvo::PrepareNextStage : 入力の記録を開始できませんでした。\n");
        }
        return 1;
    }
    // Playback skips the 72-byte ranking header and reads the input records behind it.
    if (!g_DIControl.StartPlayback(state->GetReplayFile(), RANK_HEADER_BYTES)) {
        PrintError("CGTarvo::PrepareNextStage : リプレイファイル[%s]を再生できませんでした。\n", state->GetReplayFile());
        return 0;
    }
    return 1;
}

CGStage* CGTarvo::PrepareNextStage(int32_t code)
{
    // No scene is built for this code and no replay is ended.
    if (code == STAGE_NONE) return nullptr;
    // The failure's box names what stopped this build, not a fault met and passed over before.
    NoteScriptFault(nullptr, 0);
    if (CGStage* scene = BuildScene(code)) return scene;

    // The run cannot go on: what it recorded is written now, before anything is shown.
    CGTarvoState* state = CGTarvoState::GetInstance();
    // The replay type is read before EndReplay, which is what decides the demo fallback.
    const bool demo = state && state->GetReplayType() == REPLAY_DEMO;
    g_DIControl.EndReplay();
    // The code check bounds the recursion. If the title itself fails during the demo, null is
    // returned.
    if (demo && code != STAGE_TITLE) {
        // Nobody asked for the demo: back to the title, which plays it no more.
        PrintError("CGTarvo::PrepareNextStage : デモのシーン(ステージコード %d)を構築できませんでした。"
                   "タイトルに戻ります。このあとデモは再生しません。\n",
                   code);
        CGTitle::SetDemoRefused(1);
        // At most one recursive call, since the title is never retried from here.
        return PrepareNextStage(STAGE_TITLE);
    }
    return nullptr;
}

CGStage* CGTarvo::BuildScene(int32_t code)
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // STAGE_CONFIG is refused here even though PrepareConfig exists, and so is any code outside 0
    // to STAGE_SELECT_REPLAY.
    if (code == STAGE_CONFIG || code < 0 || code > STAGE_SELECT_REPLAY) {
        PrintError("CGTarvo::PrepareNextStage : 認識できないステージコード %d が指定されました。\n", code);
        PrintError("CGTarvo::PrepareNextStage : ステージコード %d に対応するステージオブジェクトの構築に失敗しました。\n",
                   code);
        return nullptr;
    }
    // The scene is created before the replay steps, so a failed playback can delete it. The title
    // and the select reset the replay even when creation returned null.
    CGStageCommon* scene = CreateScene(code);
    if (code == STAGE_TITLE || code == STAGE_SELECT_REPLAY) {
        g_DIControl.EndReplay();
        // Back to live play with the default spare ships and credits.
        state->SetReplay(REPLAY_NONE, nullptr, GameRules.DEFAULT_JIKI_LEFT, GameRules.DEFAULT_CREDIT_LAST, 1);
    } else if (code == STAGE_CHARACTER_SELECT && !StartReplayAtSelect()) {
        // Without its records the select would wait for a player who is not
        // there: a demo goes back to the title, a replay to the replay select.
        delete scene;
        // The replay type is still demo or chosen replay here, because StartReplayAtSelect does
        // not reset it. A demo goes to the title; a chosen replay goes to the replay select, which
        // resets it.
        return PrepareNextStage(state->GetReplayType() == REPLAY_DEMO ? STAGE_TITLE : STAGE_SELECT_REPLAY);
    }
    if (!scene) {
        PrintError("CGTarvo::PrepareNextStage : ステージコード %d に対応するステージオブジェクトの構築に失敗しました。\n",
                   code);
        return nullptr;
    }
    // A scene whose own Initialize fails is deleted and null is returned.
    if (!scene->Initialize()) {
        delete scene;
        return nullptr;
    }
    CGTarvoConfig* config = CGTarvoConfig::GetInstance();
    // Conversations stay on unless CONVERSATION_EVENT is exactly "OFF" (case-sensitive). Without a
    // config the empty string is compared, so they stay on.
    int32_t conversations = std::strcmp(config ? config->GetValue("CONVERSATION_EVENT") : "", "OFF") == 0 ? 0 : 1;
    if (!scene->SetEventFlag(conversations)) {
        delete scene;
        return nullptr;
    }
    return scene;
}

int CGTarvo::UpdateInput()
{
    g_DIControl.Poll();
    auto* scene = dynamic_cast<CGStageCommon*>(m_pStage);
    // dynamic_cast passes over a stage that is no CGStageCommon. Directions are cleared after
    // Poll, so the scene sees the cleared input.
    if (scene && scene->GetBlackMaskMode() == 0 && scene->GetJikiForcedPos() != 0) g_DIControl.ClearDirection();
    return 1;
}

CGStageCommon* CGTarvo::PrepareStageOperatable()
{
    return Built(new (std::nothrow) CGStageOperatable(), "PrepareStageOperatable");
}
CGStageCommon* CGTarvo::PrepareTitle() { return Built(new (std::nothrow) CGTitle(), "PrepareTitle"); }
CGStageCommon* CGTarvo::PrepareConfig() { return Built(new (std::nothrow) CGConfig(), "PrepareConfig"); }
CGStageCommon* CGTarvo::PrepareCharacterSelect()
{
    return Built(new (std::nothrow) CGCharacterSelect(), "PrepareCharacterSelect");
}
CGStageCommon* CGTarvo::PrepareStage1() { return Built(new (std::nothrow) CGStage1(), "PrepareStage1"); }
CGStageCommon* CGTarvo::PrepareStage2() { return Built(new (std::nothrow) CGStage2(), "PrepareStage2"); }
CGStageCommon* CGTarvo::PrepareStage3() { return Built(new (std::nothrow) CGStage3(), "PrepareStage3"); }
CGStageCommon* CGTarvo::PrepareStage4() { return Built(new (std::nothrow) CGStage4(), "PrepareStage4"); }
CGStageCommon* CGTarvo::PrepareStage5() { return Built(new (std::nothrow) CGStage5(), "PrepareStage5"); }
CGStageCommon* CGTarvo::PrepareStage6() { return Built(new (std::nothrow) CGStage6(), "PrepareStage6"); }
CGStageCommon* CGTarvo::PrepareEnding() { return Built(new (std::nothrow) CGEnding(), "PrepareEnding"); }
CGStageCommon* CGTarvo::PrepareNameEntry() { return Built(new (std::nothrow) CGNameEntry(), "PrepareNameEntry"); }
CGStageCommon* CGTarvo::PrepareRanking() { return Built(new (std::nothrow) CGRanking(), "PrepareRanking"); }

CGStageCommon* CGTarvo::PrepareSelectReplay()
{
    // The replay select is the ranking scene switched into its select-replay mode.
    auto* scene = new (std::nothrow) CGRanking();
    if (!scene) return NotBuilt("PrepareSelectReplay");
    // If the mode cannot be set, the scene is deleted and null is returned.
    if (!scene->SetMode(RANKING_SELECT_REPLAY)) {
        PrintError("CGTarvo::PrepareSelectReplay : リプレイモードの設定に失敗しました。\n");
        delete scene;
        return nullptr;
    }
    return scene;
}
