// The main window: its template and menus, start-up and shut-down, and the
// dispatch of its commands. The document's host and the file menu are in
// VostrelDlgDocument.cpp, the exchange and the fields in VostrelDlgFields.cpp,
// the combos and lists of the selection in VostrelDlgSelection.cpp, the
// preview in VostrelDlgPreview.cpp, the definition operations in
// VostrelDlgDefs.cpp and the command sets in VostrelDlgComSets.cpp.
#include "editor/app/VostrelDlg.h"

#include "base/EZConfig.h"
#include "editor/preview/StageVLX.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIConfig.h"
#include "media/input/DIControl.h"
#include "platform/d3dx/FontFace.h"
#include "platform/ui/App.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Component.h"
#include "scene/core/Mover.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"

using D = CVostrelDlg;

namespace {

// Template 102 (dialog units). The frame list, its combo and buttons come
// before the tab control: the pages carry controls of the same ids, and a
// lookup by id finds the window's own first.
const DlgTemplate kTemplate = {"Vostrel", 637, 469, {
    {-1, DLG_GROUPBOX, 7, 3, 290, 46, "Prop", 0},
    {D::IDC_PROP, DLG_COMBO, 14, 15, 120, 120, "", DLG_SORT},
    {D::IDC_PROP_ADD, DLG_BUTTON, 140, 14, 36, 14, "追加", 0},
    {D::IDC_PROP_DELETE, DLG_BUTTON, 178, 14, 36, 14, "削除", 0},
    {D::IDC_PROP_CHANGE, DLG_BUTTON, 216, 14, 36, 14, "変更", 0},
    {D::IDC_PROP_COPY, DLG_BUTTON, 254, 14, 36, 14, "複製", 0},
    {D::IDC_COPY_WHOLE, DLG_CHECKBOX, 14, 33, 200, 10, "\"複製\"は全体を対象とする", 0},
    {-1, DLG_GROUPBOX, 7, 51, 290, 30, "MoverDesc", 0},
    {D::IDC_MOVER, DLG_COMBO, 14, 63, 120, 120, "", DLG_SORT},
    {D::IDC_MOVER_ADD, DLG_BUTTON, 140, 62, 36, 14, "追加", 0},
    {D::IDC_MOVER_DELETE, DLG_BUTTON, 178, 62, 36, 14, "削除", 0},
    {D::IDC_MOVER_CHANGE, DLG_BUTTON, 216, 62, 36, 14, "変更", 0},
    {D::IDC_MOVER_COPY, DLG_BUTTON, 254, 62, 36, 14, "複製", 0},
    {-1, DLG_GROUPBOX, 7, 83, 290, 30, "DrawerDesc", 0},
    {D::IDC_DRAWER, DLG_COMBO, 14, 95, 120, 120, "", DLG_SORT},
    {D::IDC_DRAWER_ADD, DLG_BUTTON, 140, 94, 36, 14, "追加", 0},
    {D::IDC_DRAWER_DELETE, DLG_BUTTON, 178, 94, 36, 14, "削除", 0},
    {D::IDC_DRAWER_CHANGE, DLG_BUTTON, 216, 94, 36, 14, "変更", 0},
    {D::IDC_DRAWER_COPY, DLG_BUTTON, 254, 94, 36, 14, "複製", 0},
    {-1, DLG_GROUPBOX, 7, 270, 290, 192, "タイムチャート", 0},
    {D::IDC_FRAME_LIST, DLG_LIST, 14, 282, 276, 140, "", DLG_MONO},
    {D::IDC_FRAME_CODE, DLG_COMBO, 14, 427, 120, 120, "", 0},
    {D::IDC_FRAME_ADD, DLG_BUTTON, 140, 426, 36, 14, "追加", 0},
    {D::IDC_FRAME_CHANGE, DLG_BUTTON, 178, 426, 74, 14, "実行Frame変更", 0},
    {D::IDC_FRAME_COPY, DLG_BUTTON, 254, 426, 36, 14, "複製", 0},
    {D::IDC_FRAME_DELETE, DLG_BUTTON, 14, 444, 36, 14, "削除", 0},
    {D::IDC_FRAME_UP, DLG_BUTTON, 52, 444, 36, 14, "↑", 0},
    {D::IDC_FRAME_DOWN, DLG_BUTTON, 90, 444, 36, 14, "↓", 0},
    {D::IDC_TAB, DLG_TAB, 7, 116, 290, 150, "", 0},
    {D::IDC_PREVIEW, DLG_GLCANVAS, 304, 7, 326, 245, "", 0},
    {-1, DLG_GROUPBOX, 304, 256, 160, 150, "属性", 0},
    {-1, DLG_STATIC, 310, 269, 34, 10, "幅", 0},
    {D::IDC_HIT_XFROM, DLG_EDIT, 346, 267, 48, 12, "", 0},
    {-1, DLG_STATIC, 397, 269, 8, 10, "～", 0},
    {D::IDC_HIT_XTO, DLG_EDIT, 407, 267, 48, 12, "", 0},
    {-1, DLG_STATIC, 310, 284, 34, 10, "高さ", 0},
    {D::IDC_HIT_YFROM, DLG_EDIT, 346, 282, 48, 12, "", 0},
    {-1, DLG_STATIC, 397, 284, 8, 10, "～", 0},
    {D::IDC_HIT_YTO, DLG_EDIT, 407, 282, 48, 12, "", 0},
    {-1, DLG_STATIC, 310, 299, 34, 10, "奥行き", 0},
    {D::IDC_HIT_ZFROM, DLG_EDIT, 346, 297, 48, 12, "", 0},
    {-1, DLG_STATIC, 397, 299, 8, 10, "～", 0},
    {D::IDC_HIT_ZTO, DLG_EDIT, 407, 297, 48, 12, "", 0},
    {D::IDC_HIT_ZROTATE, DLG_CHECKBOX, 346, 312, 80, 10, "Z軸回転", 0},
    {-1, DLG_STATIC, 310, 327, 60, 10, "シールド量", 0},
    {D::IDC_SHIELD, DLG_EDIT, 380, 325, 75, 12, "", 0},
    {-1, DLG_STATIC, 310, 342, 60, 10, "攻撃力", 0},
    {D::IDC_POWER, DLG_EDIT, 380, 340, 75, 12, "", 0},
    {-1, DLG_STATIC, 310, 357, 60, 10, "スコア基底値", 0},
    {D::IDC_SCORE, DLG_EDIT, 380, 355, 75, 12, "", 0},
    {D::IDC_DAMAGE, DLG_CHECKBOX, 310, 371, 140, 10, "ダメージ受け入れ判定", 0},
    {D::IDC_ATTACK, DLG_CHECKBOX, 310, 382, 140, 10, "攻撃判定", 0},
    {D::IDC_SHOW_ALL_HIT, DLG_CHECKBOX, 310, 393, 150, 10, "問答無用で当たり判定領域を表示", 0},
    {-1, DLG_GROUPBOX, 468, 256, 162, 46, "実行", 0},
    {D::IDC_PLAY, DLG_BUTTON, 474, 267, 36, 14, "再生", 0},
    {D::IDC_STOP, DLG_BUTTON, 513, 267, 36, 14, "停止", DLG_DISABLED},
    {D::IDC_CODE_VIEW, DLG_BUTTON, 552, 267, 72, 14, "コード参照", 0},
    {D::IDC_BLAST, DLG_BUTTON, 474, 284, 36, 14, "爆破", DLG_DISABLED},
    {-1, DLG_GROUPBOX, 468, 304, 162, 102, "ビュー設定", 0},
    {D::IDC_VIEW_CUBE, DLG_CHECKBOX, 474, 316, 100, 10, "参照CUBE表示", 0},
    {D::IDC_VIEW_CLIP, DLG_CHECKBOX, 474, 328, 100, 10, "CLIP領域表示", 0},
    {-1, DLG_STATIC, 474, 342, 120, 10, "アニメーションFrame数", 0},
    {-1, DLG_STATIC, 474, 356, 30, 10, "最小", 0},
    {D::IDC_MIN_FRAME, DLG_EDIT, 506, 354, 60, 12, "", 0},
    {-1, DLG_STATIC, 474, 371, 30, 10, "最大", 0},
    {D::IDC_MAX_FRAME, DLG_EDIT, 506, 369, 60, 12, "", 0},
    {-1, DLG_GROUPBOX, 304, 408, 326, 54, "初期状態", 0},
    {-1, DLG_STATIC, 360, 418, 40, 9, "X", 0},
    {-1, DLG_STATIC, 405, 418, 40, 9, "Y", 0},
    {-1, DLG_STATIC, 450, 418, 40, 9, "Z", 0},
    {-1, DLG_STATIC, 495, 418, 40, 9, "Rx", 0},
    {-1, DLG_STATIC, 540, 418, 40, 9, "Ry", 0},
    {-1, DLG_STATIC, 585, 418, 40, 9, "Rz", 0},
    {-1, DLG_STATIC, 308, 430, 50, 10, "敵出現位置", 0},
    {D::IDC_START_X, DLG_EDIT, 360, 428, 42, 12, "", 0},
    {D::IDC_START_Y, DLG_EDIT, 405, 428, 42, 12, "", 0},
    {D::IDC_START_Z, DLG_EDIT, 450, 428, 42, 12, "", 0},
    {D::IDC_START_RX, DLG_EDIT, 495, 428, 42, 12, "", 0},
    {D::IDC_START_RY, DLG_EDIT, 540, 428, 42, 12, "", 0},
    {D::IDC_START_RZ, DLG_EDIT, 585, 428, 42, 12, "", 0},
    {-1, DLG_STATIC, 308, 446, 50, 10, "自機出現位置", 0},
    {D::IDC_JIKI_X, DLG_EDIT, 360, 444, 42, 12, "", 0},
    {D::IDC_JIKI_Y, DLG_EDIT, 405, 444, 42, 12, "", 0},
    {D::IDC_JIKI_Z, DLG_EDIT, 450, 444, 42, 12, "", 0},
    {D::IDC_JIKI_RX, DLG_EDIT, 495, 444, 42, 12, "", 0},
    {D::IDC_JIKI_RY, DLG_EDIT, 540, 444, 42, 12, "", 0},
    {D::IDC_JIKI_RZ, DLG_EDIT, 585, 444, 42, 12, "", 0},
}, "ＭＳ ゴシック", 9};

const MenuTemplate kMenu = {
    {"ファイル", {
        {D::ID_FILE_OPEN, "開く(&O)"},
        {D::ID_LOAD_DGCONTROL, "DGControlデータ読み込み"},
        {D::ID_FILE_SAVE, "保存(&S)"},
        {D::ID_FILE_OVERWRITE, "上書き保存"},
        {0, ""},
        {D::ID_FILE_CLOSE, "閉じる(&C)"},
    }},
    {"設定", {
        {D::ID_REFER_CUBE, "参照キューブ設定(&R)"},
        {D::ID_CLIP_AREA, "クリッピングエリア設定(&C)"},
        {D::ID_ROTATION, "回転設定(&T)"},
        {D::ID_ROT_ORDER, "回転評価順設定"},
        {D::ID_HIT_AREA, "あたり判定設定"},
    }},
};

}  // namespace

CVostrelDlg::CVostrelDlg() : CDialog(kTemplate), m_doc(*this)
{
    ShareFontconfigWithToolkit();
    SetMenu(&kMenu);
}

CVostrelDlg::~CVostrelDlg()
{
    ReleaseEngine();
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

BOOL CVostrelDlg::OnInitDialog()
{
    m_play = CPlayRequest();
    CDialog::OnInitDialog();
    SetUpSystemMenuAndIcon();
    CreateEventPages();
    FillComSetCodeCombo(*this, IDC_FRAME_CODE);

    CGEZConfig* settings = GetSettingsInstance();
    if (settings) {
        settings->SetFilename(kSettingsFile);
        if (!settings->ReadFile()) {
            Message("設定ファイルの読み込みに失敗しました。\nデフォルトを設定します。");
            settings->AddData("RESOURCE_PATH", "");
            settings->AddData("PRAV_PATH", "");
            settings->SetKeywordCondition("RESOURCE_PATH", "Save");
            settings->SetKeywordCondition("PRAV_PATH", "Save");
            settings->SaveFile();
        }
    }
    m_doc.ClearPath();
    m_doc.SetModified(0);

    if (CGSystemConfig* config = CGSystemConfig::GetInstance()) config->LoadConfig(CGStageVLX::kResourceScript);
    UpdateData(FALSE);
    RefreshLists();
    return TRUE;
}

void CVostrelDlg::OnCanvasReady(int id)
{
    if (id == IDC_PREVIEW && !m_stage && !m_released) StartPreview();
}

// The graphics layer on the preview canvas, then the preview stage: these
// need the canvas on the display, so they run once it is.
int CVostrelDlg::StartPreview()
{
    WinWindow* window = GetCanvasWindow(IDC_PREVIEW);
    CGSoundUnit* sound = GetSoundUnit();
    if (sound) sound->SetWindow(window);
    if (!sound || !sound->Initialize(128)) {
        Message("CVostrelDlg::OnInitDialog : SoundUnitの初期化に失敗しました。\n");
        AfxPostQuitMessage(1);
        return 0;
    }
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (window && config) {
        RECT rc{};
        GetClientRect(window, &rc);
        // The device draws on the whole pane: the screen mode's destination
        // (the game's screen, 640 x 480 unless set) would not fit a smaller one,
        // and texts and the axes are projected onto its surface, so both are
        // the pane.
        if (CGScreenMode* mode = GetScreenMode()) {
            mode->SetSurfaceWidth(rc.right);
            mode->SetSurfaceHeight(rc.bottom);
            mode->SetDestRect(0, 0, rc.right, rc.bottom);
        }
        GetDGControl()->Initialize(window, FALSE, rc.right, rc.bottom, 0, 0, config->GetForce16bit(),
                                   config->GetGDIText(), config->GetStencilDepth16bit(), nullptr);
    }
    CGComSetMover::SetPreviewMode(1);
    std::unique_ptr<CGStageVLX> stage(new (std::nothrow) CGStageVLX());
    if (!stage) {
        Message("CVostrelDlg::OnInitDialog : ステージの構築に失敗しました。\n");
        AfxPostQuitMessage(1);
        return 0;
    }
    if (!stage->Initialize()) {
        Message("CVostrelDlg::OnInitDialog : ステージの初期化に失敗しました。\n");
        AfxPostQuitMessage(1);
        return 0;
    }
    m_stage = std::move(stage);
    SetUpInput();
    SetStageClientSize();
    RefreshSelection();
    return 1;
}

// The dummy ship of a play follows the arrow keys or joystick 0; the buttons
// take the "Player1" assignment of the preview stage's script, if it has one.
void CVostrelDlg::SetUpInput()
{
    _DISemantics player{};
    CGDIConfig input;
    if (input.Initialize() && input.LoadFile(CGStageVLX::kResourceScript)) input.Exec();
    if (input.GetSemanticsHash().Contains("Player1")) player = input.GetSemanticsHash().Find("Player1");
    g_DIControl.InitJoystick(0);
    const uint8_t noKeys[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, noKeys);
    g_DIControl.SetJoyAssign(player);
}

int CVostrelDlg::SetStageClientSize()
{
    if (!m_stage) return 1;
    RECT rc{};
    if (WinWindow* window = GetCanvasWindow(IDC_PREVIEW)) GetClientRect(window, &rc);
    m_stage->SetViewSize(rc.right, rc.bottom);
    return 1;
}

void CVostrelDlg::ReleaseEngine()
{
    if (m_released) return;
    m_released = true;
    m_stage.reset();
    CGPropManager::ReleaseInstance();
    CGSystemConfig::ReleaseInstance();
    ReleaseDGControl();
}

void CVostrelDlg::OnDestroy()
{
    // The graphics device draws through the canvas: it goes before the canvas does.
    ReleaseEngine();
}

int CVostrelDlg::CanClose()
{
    if (m_play.playing) {
        Message("アニメーション再生中は終了できません。");
        return 0;
    }
    if (!m_doc.IsModified()) return 1;
    return ShowMessage("保存されていないデータがあります。\r\n終了しますか？", "確認", MB_YESNO | MB_ICONQUESTION) ==
                   IDYES
               ? 1
               : 0;
}

void CVostrelDlg::OnClose()
{
    if (!CanClose()) return;
    EndDialog(IDCANCEL);
}

void CVostrelDlg::OnFileClose()
{
    if (!CanClose()) return;
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

BOOL CVostrelDlg::PreTranslateKey(int vk, BOOL ctrl, BOOL repeat)
{
    if (vk == 0x0D || vk == 0x1B) return TRUE;
    if (vk >= VK_LEFT && vk <= VK_DOWN) {
        // During a play the arrow keys steer the dummy ship (the input controller
        // reads them as key state) and nothing else: no control moves the focus
        // or scrolls the window on them.
        if (m_play.playing) return TRUE;
        // A key still held from the play steers no control either: its repeats
        // would move the focus on through the form and step a combo's choice.
        bool& fromPlay = m_arrowFromPlay[vk - VK_LEFT];
        if (!repeat) fromPlay = false;
        if (fromPlay) return TRUE;
    }
    if (vk == 'S' && ctrl) {
        m_doc.Overwrite();
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Commands

void CVostrelDlg::OnCommand(int id, int code)
{
    if (OnComSetCommand(id, code)) return;
    if (code == LBN_SELCHANGE) {
        if (id == IDC_PROP) OnPropSelChange();
        // The empty entry chosen by hand unlinks; shown by a selection it does not.
        if (id == IDC_MOVER) m_moverEmptyChosen = GetItemSel(IDC_MOVER) == 0;
        if (id == IDC_DRAWER) m_drawerEmptyChosen = GetItemSel(IDC_DRAWER) == 0;
        if ((id == IDC_MOVER || id == IDC_DRAWER) && GetSelectedProp()) {
            RelinkProp();
            RefreshSelection();
        }
        if (id == IDC_MOVER || id == IDC_DRAWER) EnableDescriptionButtons();
        return;
    }
    if (code == EN_CHANGE) {
        if (id == IDC_MAX_FRAME || id == IDC_MIN_FRAME || (id >= IDC_START_X && id <= IDC_START_RZ) ||
            (id >= IDC_JIKI_X && id <= IDC_JIKI_RY) || id == IDC_JIKI_RZ)
            OnViewFieldChange();
        else if ((id >= IDC_HIT_XFROM && id <= IDC_HIT_ZTO) || id == IDC_SHIELD || id == IDC_POWER ||
                 id == IDC_SCORE)
            OnAttributeChange(id);
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
    case ID_FILE_OPEN: OnFileOpen(); break;
    case ID_LOAD_DGCONTROL: OnLoadDGControlData(); break;
    case ID_FILE_SAVE: OnFileSave(); break;
    case ID_FILE_OVERWRITE: OnFileOverwrite(); break;
    case ID_FILE_CLOSE: OnFileClose(); break;
    case ID_ROTATION: OnRotationSetting(); break;
    case IDC_PROP_ADD: OnPropAdd(); break;
    case IDC_PROP_DELETE: OnPropDelete(); break;
    case IDC_PROP_CHANGE: OnPropChange(); break;
    case IDC_PROP_COPY: OnPropCopy(); break;
    case IDC_MOVER_ADD: OnMoverAdd(); break;
    case IDC_MOVER_DELETE: OnMoverDelete(); break;
    case IDC_MOVER_CHANGE: OnMoverChange(); break;
    case IDC_MOVER_COPY: OnMoverCopy(); break;
    case IDC_DRAWER_ADD: OnDrawerAdd(); break;
    case IDC_DRAWER_DELETE: OnDrawerDelete(); break;
    case IDC_DRAWER_CHANGE: OnDrawerChange(); break;
    case IDC_DRAWER_COPY: OnDrawerCopy(); break;
    case IDC_PLAY: OnPlay(); break;
    case IDC_STOP: OnStop(); break;
    case IDC_CODE_VIEW: OnCodeView(); break;
    case IDC_VIEW_CUBE:
    case IDC_VIEW_CLIP: OnViewFieldChange(); break;
    case IDC_SHOW_ALL_HIT:
        // Every component draws its hit areas, whatever its own flag.
        UpdateData(TRUE);
        CGComponent::SetDebugDrawing(m_showAllHitAreas);
        break;
    case IDC_HIT_ZROTATE:
    case IDC_DAMAGE:
    case IDC_ATTACK: OnAttributeChange(id); break;
    default: break;
    }
}
