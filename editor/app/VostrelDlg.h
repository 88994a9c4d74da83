// The editor's main window: the definition combos, the command lists of the
// selected time chart on three event pages and the frame list, the attribute
// and view-setting fields, the preview canvas with Play and Stop, and the
// menus. The data as a whole (file name, modified flag, saving, opening) is
// the document's (editor/core/Document.h); this window is its host.
//
// Texts handed to the document and read from the engine are code page 932;
// the window converts at its widgets.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "editor/core/Document.h"
#include "editor/dialogs/EventComSetPage.h"
#include "editor/preview/PlayLoop.h"
#include "platform/ui/Dialog.h"

class CGStageVLX;
class CGProp;
class CGMoverDesc;
class CGDrawerDesc;
class CGMTCData;
class CGPropManager;
class CGComSet;
class CVLXSetting;
class CDrawerDescDlg;

class CVostrelDlg : public CDialog, public CDocumentHost, public CPlayHost, public CEventPageOwner {
public:
    enum {
        IDC_PROP = 1053, IDC_PROP_ADD = 1026, IDC_PROP_DELETE = 1050, IDC_PROP_CHANGE = 1051, IDC_PROP_COPY = 1052,
        IDC_COPY_WHOLE = 1090,
        IDC_MOVER = 1037, IDC_MOVER_ADD = 1020, IDC_MOVER_DELETE = 1033, IDC_MOVER_CHANGE = 1038,
        IDC_MOVER_COPY = 1040,
        IDC_DRAWER = 1045, IDC_DRAWER_ADD = 1022, IDC_DRAWER_DELETE = 1044, IDC_DRAWER_CHANGE = 1046,
        IDC_DRAWER_COPY = 1047,
        IDC_TAB = 1091,
        IDC_FRAME_LIST = 1023, IDC_FRAME_CODE = 1034, IDC_FRAME_ADD = 1024, IDC_FRAME_CHANGE = 1048,
        IDC_FRAME_COPY = 1096, IDC_FRAME_DELETE = 1028, IDC_FRAME_UP = 1035, IDC_FRAME_DOWN = 1036,
        IDC_PREVIEW = 1001,
        IDC_HIT_XFROM = 1056, IDC_HIT_XTO = 1057, IDC_HIT_YFROM = 1058, IDC_HIT_YTO = 1059, IDC_HIT_ZFROM = 1060,
        IDC_HIT_ZTO = 1061, IDC_HIT_ZROTATE = 1104,
        IDC_SHIELD = 1008, IDC_POWER = 1009, IDC_SCORE = 1010,
        IDC_DAMAGE = 1087, IDC_ATTACK = 1088, IDC_SHOW_ALL_HIT = 1102,
        IDC_START_X = 1002, IDC_START_Y = 1003, IDC_START_Z = 1004, IDC_START_RX = 1005, IDC_START_RY = 1006,
        IDC_START_RZ = 1007,
        IDC_JIKI_X = 1014, IDC_JIKI_Y = 1015, IDC_JIKI_Z = 1016, IDC_JIKI_RX = 1017, IDC_JIKI_RY = 1018,
        IDC_JIKI_RZ = 1027,
        IDC_PLAY = 1032, IDC_STOP = 1039, IDC_CODE_VIEW = 1030, IDC_BLAST = 1092,
        IDC_VIEW_CUBE = 1019, IDC_VIEW_CLIP = 1049, IDC_MIN_FRAME = 1031, IDC_MAX_FRAME = 1021,
    };
    // Menu items.
    enum {
        ID_FILE_OPEN = 32001, ID_LOAD_DGCONTROL, ID_FILE_SAVE, ID_FILE_OVERWRITE, ID_FILE_CLOSE,
        ID_REFER_CUBE, ID_CLIP_AREA, ID_ROTATION, ID_ROT_ORDER, ID_HIT_AREA,
    };
    // The About entry of the system menu: string 101 and its command.
    enum { IDM_ABOUTBOX = 16 };
    static constexpr const char* kAboutMenu = "Vostrel のﾊﾞｰｼﾞｮﾝ情報(&A)...";
    static constexpr const char* kSettingsFile = "Vostrel.cfg";
    // Loaded before the chosen resource script, as the game loads it before a stage's.
    static constexpr const char* kCommonScript = "Resource/Common/StageCommon.cfg";

    CVostrelDlg();
    ~CVostrelDlg() override;

    CVostrelDocument& Document() { return m_doc; }
    CGStageVLX* GetStage() { return m_stage.get(); }
    const CPlayRequest& GetPlayRequest() const { return m_play; }
    // Frames the last play showed.
    int32_t GetFramesPlayed() const { return m_framesPlayed; }
    // True once the preview canvas carries the graphics layer and the stage.
    bool IsPreviewReady() const { return m_stage != nullptr; }

    // Selection (code page 932 names; "" for none), VostrelDlgSelection.cpp.
    std::string GetSelectedPropName();
    std::string GetSelectedMoverDescName();
    std::string GetSelectedDrawerDescName();
    CGProp* GetSelectedProp();
    CGMoverDesc* GetSelectedMoverDesc();
    CGDrawerDesc* GetSelectedDrawerDesc();
    CGMTCData* GetSelectedTimeChart();
    CVLXSetting* GetSelectedViewSetting();

    int RefreshLists();
    int RefreshSelection();
    void OnPropSelChange();
    int Redraw();
    int ClearPreview();

    // Menus and buttons.
    int OnFileOpen();
    int OnLoadDGControlData();
    int LoadDGControlData(const std::string& path);
    int OnFileSave();
    int OnFileOverwrite();
    void OnFileClose();
    int CanClose();
    int OnPlay();
    void OnStop();
    void OnCodeView();
    void OnRotationSetting();
    void ShowEventPage(int tab);
    CEventComSetPage* GetEventPage(int tab) { return tab >= 0 && tab < 3 ? m_pages[tab].get() : nullptr; }

    // Command sets of the selected time chart (VostrelDlgComSets.cpp): the
    // frame list, the event pages and the parameter editing of each code.
    int EditComSet(CGComSet* comSet);
    void OnFrameListDblClk();
    void OnFrameListFocus();
    void OnFrameAdd();
    void OnFrameDelete();
    void OnFrameUp();
    void OnFrameDown();
    void OnFrameChange();
    void OnFrameCopy();
    void OnEventListDblClk(CDialog& page);
    void OnEventAdd(CDialog& page);
    void OnEventDelete(CDialog& page);
    void OnEventUp(CDialog& page);
    void OnEventDown(CDialog& page);
    void OnEventCopy(CDialog& page);
    int OnDestroyButton();
    // The menus of the group "設定" that open the area, rotation-order and hit-area dialogs.
    void OnReferCubeSetting();
    void OnClipAreaSetting();
    void OnRotOrderSetting();
    void OnHitAreaSetting();

    // Definition operations of the Prop, MoverDesc and DrawerDesc groups
    // (VostrelDlgDefs.cpp).
    void OnPropAdd();
    void OnPropDelete();
    void OnPropChange();
    void OnPropCopy();
    int CopyProp(const std::string& source, const std::string& dest);
    int CopyPropWithDescs(const std::string& source, const std::string& dest);
    void OnMoverAdd();
    void OnMoverDelete();
    void OnMoverChange();
    void OnMoverCopy();
    void OnDrawerAdd();
    void OnDrawerDelete();
    void OnDrawerChange();
    void OnDrawerCopy();
    static int ApplyDrawerDescDlg(CGDrawerDesc& desc, CDrawerDescDlg& dlg);

    // CDocumentHost (code page 932 texts).
    int ShowMessage(const std::string& text, const std::string& caption, unsigned type) override;
    bool AskSavePath(std::string& path) override;
    void SetTitle(const std::string& title) override;
    bool AskOpenPaths(std::string& resourcePath, std::string& dataPath) override;
    bool LoadGraphics(const std::string& resourcePath) override;
    // The fields of the data back to what a fresh start shows; the refresh
    // that ends every open writes them.
    void DataEmptied() override;

    // CPlayHost
    void PumpMessages() override;
    void Present() override;

    // CEventPageOwner
    void OnEventPageCommand(CDialog& page, int id) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    BOOL PreTranslateKey(int vk, BOOL ctrl, BOOL repeat) override;
    void OnCanvasPaint(int id) override;
    void OnCanvasMouseMove(int id, UINT flags, int x, int y) override;
    void OnCanvasReady(int id) override;
    void OnDestroy() override;
    // The About entry opens the About box (VostrelDlgSystem.cpp).
    void OnSysCommand(UINT id, LPARAM lParam) override;
    const CUiImage* OnQueryDragIcon() override { return &m_icon; }

private:
    // The system menu's About entry and the window's icons (icon 128).
    void SetUpSystemMenuAndIcon();
    int StartPreview();
    void SetUpInput();
    void ReleaseEngine();
    int SetStageClientSize();
    void TidyEdits();
    void CreateEventPages();
    void FillComSetCodeCombo(CDataExchangeHost& host, int id);
    void FillCommandLists(CGMTCData* chart);
    void ShowViewSetting(const std::string& name);
    void ShowAttributes();
    void RelinkProp();
    void SelectExact(int id, const std::string& cp932);
    // Adds a name to a definition combo (in its sorted place) and selects it.
    void AddAndSelect(int id, const std::string& cp932);
    // Removes the entry that is exactly the name; its index or -1.
    int RemoveExact(int id, const std::string& cp932);
    // Moves the references to a renamed definition along (kind: 'p', 'm', 'd').
    void RenameReferences(char kind, const std::string& from, const std::string& to);
    void CopyDescription(int comboId, const char* sameMessage, const char* takenMessage,
                         const std::function<bool(CGPropManager*, const std::string&)>& has,
                         const std::function<bool(CGPropManager*, const std::string&, const std::string&)>& make);
    // The area dialog over a box (minimum x, y, z, then maximum); store takes
    // the box OK closed it with, and the document is marked modified.
    void EditArea(const float* area, const std::function<void(const float*)>& store);
    // The record a new copy of a mover gets: the source's, else the new-mover one.
    CVLXSetting ViewSettingOf(const std::string& mover);
    void EnableMoverDrawerGroups(bool enable);
    void EnableDescriptionButtons();
    void EnableControlsForPlay(bool playing);
    int DrawPreview(CGMTCData* chart, CVLXSetting* setting);
    void OnViewFieldChange();
    void OnAttributeChange(int id);
    std::string ComboText(int id);
    bool OnComSetCommand(int id, int code);
    void MoveFrame(int step);
    void MoveEvent(CDialog& page, int step);
    int CurrentEvent();
    int EditBoolParam(CGComSet& comSet);
    // A dialog that shows one random parameter as value, width and offset
    // (with what the caller set up besides); store runs after OK.
    template <typename Dlg, typename Rnd, typename Store>
    int EditRandomParam(Dlg& dlg, const CGComSet& comSet, const Rnd& current, Store store);
    int EditValueParam(CGComSet& comSet);
    int EditIntParam(CGComSet& comSet);
    int EditAxisValueParam(CGComSet& comSet);
    int EditCoordTypeParam(CGComSet& comSet);
    int EditToTargetParam(CGComSet& comSet);
    int EditToTargetAccParam(CGComSet& comSet);
    int EditHitAreaParam(CGComSet& comSet);
    int EditSoundParam(CGComSet& comSet);
    int EditReplicatorEnemy(CGComSet& comSet);
    int EditReplicatorEneShot(CGComSet& comSet);
    int EditReplicatorComponent(CGComSet& comSet);
    int EditReplicatorParams(CGComSet& comSet, int categoryEditable, int category);
    int Message(const char* cp932, const char* caption = nullptr, UINT type = MB_OK);

    CVostrelDocument m_doc;
    CUiImage m_icon;
    std::unique_ptr<CGStageVLX> m_stage;
    std::unique_ptr<CEventComSetPage> m_pages[3];
    CPlayRequest m_play;
    int32_t m_framesPlayed = 0;
    // Per arrow key (left, up, right, down): set when a play ends, cleared by
    // the key's next press; while set, the key's repeats are dropped.
    bool m_arrowFromPlay[4] = {};
    int m_busy = 0;
    int m_lastX = 0, m_lastY = 0;
    bool m_released = false;
    // The user chose the empty entry of the mover (drawer) combo for the
    // selected property: only then, or for a real entry, does RelinkProp
    // rewrite that list.
    bool m_moverEmptyChosen = false;
    bool m_drawerEmptyChosen = false;

    // The exchanged values.
    int m_viewReferCube = 0;
    int m_maxFrame = 0;
    float m_start[6] = {};  // X, Y, Z, Rx, Ry, Rz
    int m_viewClipArea = 0;
    float m_jiki[6] = {};
    int m_attack = 0;
    int m_damage = 0;
    float m_hit[6] = {};  // X, Y, Z from, X, Y, Z to
    int m_shield = 0, m_score = 0, m_power = 0;
    int m_copyWhole = 1;
    int m_minFrame = 0;
    int m_showAllHitAreas = 0;
    int m_zRotate = 0;
};
