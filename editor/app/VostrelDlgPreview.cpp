// The main window's preview: the still picture of the selected chart, the
// canvas's paint and camera drag, and Play and Stop around the play loop.
#include "editor/app/VostrelDlg.h"

#include "editor/preview/CmpPreviewCamera.h"
#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "scene/script/Prop.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/PropManager.h"

namespace {
// What a play disables and enables again; the frame list's copy button, the
// event pages and the open menus too, since an open or a reload of the
// graphics would free what the play holds.
const int kPlayLocked[] = {
    CVostrelDlg::IDC_PROP, CVostrelDlg::IDC_PROP_ADD, CVostrelDlg::IDC_PROP_DELETE, CVostrelDlg::IDC_PROP_CHANGE,
    CVostrelDlg::IDC_PROP_COPY, CVostrelDlg::IDC_MOVER, CVostrelDlg::IDC_MOVER_ADD, CVostrelDlg::IDC_MOVER_DELETE,
    CVostrelDlg::IDC_MOVER_CHANGE, CVostrelDlg::IDC_MOVER_COPY, CVostrelDlg::IDC_DRAWER,
    CVostrelDlg::IDC_DRAWER_ADD, CVostrelDlg::IDC_DRAWER_DELETE, CVostrelDlg::IDC_DRAWER_CHANGE,
    CVostrelDlg::IDC_DRAWER_COPY, CVostrelDlg::IDC_FRAME_LIST, CVostrelDlg::IDC_TAB, CVostrelDlg::IDC_FRAME_UP,
    CVostrelDlg::IDC_FRAME_DOWN, CVostrelDlg::IDC_FRAME_ADD, CVostrelDlg::IDC_FRAME_DELETE,
    CVostrelDlg::IDC_FRAME_CHANGE, CVostrelDlg::IDC_FRAME_COPY, CVostrelDlg::IDC_FRAME_CODE,
    CVostrelDlg::IDC_MAX_FRAME, CVostrelDlg::IDC_MIN_FRAME, CVostrelDlg::IDC_START_X, CVostrelDlg::IDC_START_Y,
    CVostrelDlg::IDC_START_Z, CVostrelDlg::IDC_START_RX, CVostrelDlg::IDC_START_RY, CVostrelDlg::IDC_START_RZ,
    CVostrelDlg::IDC_VIEW_CUBE, CVostrelDlg::IDC_VIEW_CLIP,
};
// The chart's clip area and rotation order and the property's hit area are
// what the play reads.
const int kPlayLockedMenu[] = {CVostrelDlg::ID_FILE_OPEN, CVostrelDlg::ID_LOAD_DGCONTROL, CVostrelDlg::ID_CLIP_AREA,
                               CVostrelDlg::ID_ROT_ORDER, CVostrelDlg::ID_HIT_AREA};
const int kPlayLockedPage[] = {CEventComSetPage::IDC_LIST, CEventComSetPage::IDC_CODE, CEventComSetPage::IDC_ADD,
                               CEventComSetPage::IDC_DELETE, CEventComSetPage::IDC_UP, CEventComSetPage::IDC_DOWN,
                               CEventComSetPage::IDC_COPY};
}  // namespace

void CVostrelDlg::EnableControlsForPlay(bool playing)
{
    EnableItem(IDC_PLAY, !playing);
    EnableItem(IDC_STOP, playing);
    EnableItem(IDC_BLAST, playing);
    for (int id : kPlayLocked) EnableItem(id, !playing);
    for (int id : kPlayLockedMenu) EnableMenuItem(id, !playing);
    for (auto& page : m_pages)
        if (page)
            for (int id : kPlayLockedPage) page->EnableItem(id, !playing);
    // A property without a script keeps its mover and drawer groups off.
    if (!playing) OnPropSelChange();
}

int CVostrelDlg::OnPlay()
{
    if (m_play.playing || !m_stage) return 0;
    CGPropManager* pm = CGPropManager::GetInstance();
    if (!pm || !pm->NameResolve()) {
        Message("NameResolveに失敗しました。\nデータのどこかに不整合があります。");
        return 0;
    }
    m_play.stop = 0;
    CGProp* prop = GetSelectedProp();
    CGMoverDesc* mover = GetSelectedMoverDesc();
    CGDrawerDesc* drawer = GetSelectedDrawerDesc();
    const char* refusal = nullptr;
    if (!prop)
        refusal = "特性が選択されていません。";
    else if (prop->GetType() != 1)
        refusal = "この特性は再生できません。";
    else if (!mover)
        refusal = "MoverDescが設定されていません。";
    else if (mover->GetType() != MoverDesc_TimeChart)
        refusal = "MoverDescがTimeChartではありません。";
    else if (drawer && drawer->GetType() != 0 && drawer->GetType() != 1)
        refusal = "再生できないDrawerDescです。";
    if (refusal) {
        Message(refusal, "Error", MB_OK | MB_ICONERROR);
        return 0;
    }
    const std::string name = GetSelectedMoverDescName();
    const CVLXSetting setting = m_doc.Settings().Contains(name.c_str()) ? m_doc.Settings().Find(name.c_str())
                                                                         : CVLXSetting();
    EnableControlsForPlay(true);
    m_play.playing = 1;
    // The Play button had the focus and is disabled now: without a control
    // with the focus the arrow keys would reach neither the window nor the ship.
    FocusItemIfNone(IDC_PREVIEW);
    if (CDGControl* dg = GetDGControl()) {
        dg->Clear();
        Present();
    }
    PlayLoop(*m_stage, *prop, setting, m_play, *this, &m_framesPlayed);
    // The flag first: the groups' enabling after the play asks whether one runs.
    m_play.playing = 0;
    EnableControlsForPlay(false);
    // The focus goes back to Play, where the play took it from: left on the
    // preview, the next arrow key would carry it on into the form.
    FocusItem(IDC_PLAY);
    for (bool& fromPlay : m_arrowFromPlay) fromPlay = true;
    Redraw();
    return 1;
}

void CVostrelDlg::OnStop()
{
    m_play.stop = 1;
}

void CVostrelDlg::PumpMessages()
{
    CDialog::PumpMessages();
}

void CVostrelDlg::Present()
{
    if (CDGControl* dg = GetDGControl()) dg->Flip();
}

int CVostrelDlg::Redraw()
{
    CGMTCData* chart = GetSelectedTimeChart();
    if (!chart) return ClearPreview();
    return DrawPreview(chart, GetSelectedViewSetting());
}

int CVostrelDlg::DrawPreview(CGMTCData* chart, CVLXSetting* setting)
{
    if (m_busy || m_play.playing || !m_stage || !setting) return 1;
    CGProp* prop = GetSelectedProp();
    if (!GetSelectedMoverDesc() || !GetSelectedDrawerDesc()) prop = nullptr;
    m_stage->DrawStillPreview(chart, setting, prop);
    Present();
    return 1;
}

int CVostrelDlg::ClearPreview()
{
    if (!m_stage || m_play.playing) return 1;
    if (CDGControl* dg = GetDGControl()) {
        dg->Clear();
        Present();
    }
    return 1;
}

void CVostrelDlg::OnCanvasPaint(int)
{
    if (m_play.playing) {
        Present();
        return;
    }
    Redraw();
}

// Camera drag: three view units a pixel, from the last position seen
// (with or without a button), so a drag starts where the last move was.
void CVostrelDlg::OnCanvasMouseMove(int, UINT flags, int x, int y)
{
    CGCmpPreviewCamera* camera = m_stage ? m_stage->GetPreviewCamera() : nullptr;
    if (!camera) return;
    const int dx = 3 * (x - m_lastX), dy = 3 * (y - m_lastY);
    m_lastX = x;
    m_lastY = y;
    const bool left = flags & MK_LBUTTON, right = flags & MK_RBUTTON, middle = flags & MK_MBUTTON;
    if (!left && !right && !middle) return;
    if (!m_doc.IsModified() && GetItemCount(IDC_MOVER) > 0 && (dx || dy)) m_doc.SetModified(1);
    if (left && !right) {
        camera->DragOrbit(dx, dy);
        camera->Move(0, 1.0f);
        Redraw();
    }
    if (right && !left) {
        camera->DragPan(dx, dy);
        camera->Move(0, 1.0f);
        Redraw();
    }
    if ((left && right) || middle) {
        camera->DragZoom(dy);
        camera->Move(0, 1.0f);
        Redraw();
    }
}
