// The stage's lists and its life: component lists, set-up and release, and the
// plain state (frame and event counters, cameras, ground meshes). The frame,
// the queues, building and hits are in StageFrame, StageQueues, StageBuild and
// StageHits.
#include "scene/core/Stage.h"

#include "base/LogFile.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/Component.h"
#include "scene/core/SceneGraphics.h"

namespace {

constexpr int32_t kFirstMeshCategory = MOVE_ENEMY;  // meshes of 9, 10 and 11

}  // namespace

// ---- CGComponentList ----

CGComponentList::~CGComponentList() = default;

// Appends at the tail through the component's own links and clears its next link.
int CGComponentList::Add(CGComponent* component)
{
    if (!component) return 0;
    component->SetNext(nullptr);
    component->SetPrev(m_pTail);
    if (m_pTail) {
        m_pTail->SetNext(component);
    } else {
        m_pHead = component;
    }
    m_pTail = component;
    ++m_count;
    return 1;
}

// Unlinks using the component's own prev and next links, updating head or tail at either end, then
// clears both links.
int CGComponentList::Remove(CGComponent* component)
{
    if (!component) return 0;
    CGComponent* prev = component->GetPrev();
    CGComponent* next = component->GetNext();
    if (prev) {
        prev->SetNext(next);
    } else {
        m_pHead = next;
    }
    if (next) {
        next->SetPrev(prev);
    } else {
        m_pTail = prev;
    }
    component->SetNext(nullptr);
    component->SetPrev(nullptr);
    --m_count;
    return 1;
}

// Walks from the head, so cost grows with i. An index past the end, or any negative index, gives
// null.
CGComponent* CGComponentList::GetAt(int32_t i) const
{
    if (i < 0) return nullptr;
    CGComponent* c = m_pHead;
    while (c && i-- > 0) c = c->GetNext();
    return c;
}

// ---- CGStage ----

CGStage::CGStage()
    : m_categories(10), m_pause(0), m_hitCandidates(256), m_hitTargets(256), m_moveStep(1.0f), m_forceDraw(1),
      m_eventStep(0), m_eventFrame(0), m_frameCounting(1), m_frameCount(0), m_skipPresent(0), m_nextStageCode(-1),
      m_linkCode(-1), m_debugFont(-1), m_debugInfo(0)
{}

CGStage::~CGStage()
{
    // The qualified call runs this class's Release even when a derived class overrides it.
    CGStage::Release();
}

int CGStage::Initialize()
{
    m_frameCounting = 1;
    SetFrameCount(0);
    SetEventStep(0);
    m_pause = 0;
    // The categories and layers are created here, so lookups return null until Initialize
    // succeeds.
    if (!AddMoveCategory(MOVE_CATEGORY_COUNT)) return 0;
    if (!AddDrawCategory(DRAW_LAYER_COUNT)) return 0;

    CGScreenMode* screen = GetScreenMode();
    // The three meshes span the virtual screen centred on the origin; for example, 640×480 gives
    // -320..320 by -240..240. With no screen mode they have zero size.
    int w = screen ? screen->GetVirtualWidth() / 2 : 0;
    int h = screen ? screen->GetVirtualHeight() / 2 : 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (!m_meshes[i].Initialize(static_cast<float>(-w), static_cast<float>(-h), static_cast<float>(w),
                                    static_cast<float>(h), 8, 8))
            return 0;
        SetBGMesh(kFirstMeshCategory + i, &m_meshes[i]);
    }

    CDGControl* dg = GetSceneDGControl();
    m_debugFont = dg ? dg->AddTW("StageDebugInfo") : -1;
    // Without a graphics layer the font is -1, and Initialize fails.
    if (m_debugFont < 0) {
        PrintError("CGStage::Initialize : デバッグ表示用のテキストウィンドウを作成できませんでした。\n");
        return 0;
    }
    RECT rect{0, 0, 640, 480};
    if (!dg->InitializeTW(m_debugFont, &rect, 10, 0, 12, 0, 0, "ＭＳ ゴシック")) {
        PrintMessage("CGStage::Initialize : ＭＳゴシックでフォントの初期化に失敗。FixedSysでリトライします。\n");
        if (!dg->InitializeTW(m_debugFont, &rect, 10, 0, 12, 0, 0, "FixedSys")) return 0;
    }
    m_debugInfo = 0;
    return 1;
}

int CGStage::Release()
{
    m_frameCounting = 1;
    m_frameCount = 0;
    m_skipPresent = 0;
    m_debugInfo = 0;
    m_eventStep = 0;
    m_eventFrame = 0;
    m_pause = 0;
    m_mapData.Initialize();
    m_paraWorld.Initialize();

    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        // Every component, whether listed or only queued, is marked dead first so that
        // RemoveDeadComponents collects all of them before the lists are dropped.
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) comp->SetExist(0);
    }
    for (auto& queue : m_queues) {
        for (CGComponent* comp : queue) {
            if (comp) comp->SetExist(0);
        }
    }
    RemoveDeadComponents();
    m_categories.RemoveAll();
    m_queues.clear();
    for (int32_t i = 0; i < 3; ++i) {
        // A mesh is detached only if the slot still holds this stage's own mesh.
        if (GetBGMesh(kFirstMeshCategory + i) == &m_meshes[i]) SetBGMesh(kFirstMeshCategory + i, nullptr);
    }
    m_debugFont = -1;

    CDGControl* dg = GetSceneDGControl();
    // Returning here leaves the lists already cleared but movies, sounds and graphics resources
    // untouched.
    if (!dg) {
        PrintMessage("CGStage::Release : DGControl のインスタンスを取得出来ませんでした。\n");
        return 0;
    }
    // Movies and sounds go before the graphics resources: a movie may still
    // be writing into a texture.
    CDShowControl* movies = GetDShowControl();
    CGSoundUnit* sound = GetSoundUnit();
    if (movies) movies->StopAll();
    if (sound) sound->StopAll();
    if (movies) movies->RemoveAll();
    if (sound) sound->RemoveAll();
    dg->RemoveAllResources();
    return 1;
}

// ---- plain state ----

CGComponent* CGStage::GetJiki(int32_t i)
{
    // The i-th component of the player category, or null before Initialize or past the list's end.
    CGComponentList* list = GetMoveCategory(MOVE_JIKI);
    return list ? list->GetAt(i) : nullptr;
}

CGComponent* CGStage::GetCamera(int32_t i)
{
    CGComponentList* list = GetMoveCategory(MOVE_CAMERA);
    return list ? list->GetAt(i) : nullptr;
}

int32_t CGStage::GetDebugFontIndex()
{
    return m_debugFont;
}
int CGStage::SetDebugInfo(int32_t flag)
{
    m_debugInfo = flag;
    return 1;
}
int CGStage::SetMoveStep(float step)
{
    m_moveStep = step;
    return 1;
}
float CGStage::GetMoveStep()
{
    return m_moveStep;
}
int CGStage::SetForceDraw(int32_t flag)
{
    m_forceDraw = flag;
    return 1;
}
int32_t CGStage::GetForceDraw()
{
    return m_forceDraw;
}
int CGStage::SetSkipPresent(int32_t flag)
{
    m_skipPresent = flag;
    return 1;
}
int32_t CGStage::GetSkipPresent()
{
    return m_skipPresent;
}
int CGStage::IsNextStageSet()
{
    return m_nextStageCode != -1 ? 1 : 0;
}
int32_t CGStage::GetNextStageCode()
{
    return m_nextStageCode;
}
int CGStage::SetLinkCode(int32_t code)
{
    m_linkCode = code;
    return 1;
}
int32_t CGStage::GetLinkCode()
{
    return m_linkCode;
}
int CGStage::SetFrameCount(int32_t n)
{
    m_frameCount = n;
    return 1;
}
int CGStage::SetFrameCounting(int32_t flag)
{
    m_frameCounting = flag;
    return 1;
}
int32_t CGStage::GetFrameCount()
{
    return m_frameCount;
}
int32_t CGStage::GetEventStep()
{
    return m_eventStep;
}
int32_t CGStage::GetEventFrame()
{
    return m_eventFrame;
}

int CGStage::CountFrame()
{
    // Counts only while counting is exactly 1.
    if (m_frameCounting == 1) ++m_frameCount;
    return 1;
}

int CGStage::SetEventStep(int32_t n)
{
    m_eventStep = n;
    // A new event step always restarts its frame count at 0.
    m_eventFrame = 0;
    return 1;
}

int CGStage::NextEventStep()
{
    ++m_eventStep;
    m_eventFrame = 0;
    return 1;
}

int CGStage::CountUpEventFrame()
{
    ++m_eventFrame;
    return 1;
}

CGComponentList* CGStage::GetMoveCategory(int32_t category) const
{
    if (category < 0 || category >= m_categories.GetCount()) return nullptr;
    return m_categories.GetAt(category);
}

const std::vector<CGComponent*>* CGStage::GetDrawQueue(int32_t layer) const
{
    if (layer < 0 || layer >= static_cast<int32_t>(m_queues.size())) return nullptr;
    return &m_queues[layer];
}

CGBGMesh* CGStage::GetBGMeshOf(int32_t category)
{
    // Only categories 9 to 11 have meshes. This returns the stage's own mesh whatever GetBGMesh
    // currently has registered.
    if (category < kFirstMeshCategory || category >= kFirstMeshCategory + 3) return nullptr;
    return &m_meshes[category - kFirstMeshCategory];
}

int CGStage::ClearBGMeshes()
{
    // Clears whatever mesh is registered for each category, including meshes that are not the
    // stage's own.
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) {
        CGBGMesh* mesh = GetBGMesh(c);
        if (mesh) mesh->Clear();
    }
    return 1;
}

// Returns -1 for an unknown category or a failed add. Returns 1 when the category has no mesh, so
// nothing is registered.
int CGStage::RegistBGMesh(int32_t category)
{
    CGComponentList* list = GetMoveCategory(category);
    if (!list) return -1;
    CGBGMesh* mesh = GetBGMesh(category);
    if (!mesh) return 1;
    return mesh->AddList(list->GetHead()) ? 1 : -1;
}
