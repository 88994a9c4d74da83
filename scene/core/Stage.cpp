#include "scene/core/Stage.h"

#include <algorithm>
#include <new>

#include "base/LogFile.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/Component.h"
#include "scene/core/SceneGraphics.h"

namespace {

constexpr size_t kQueueRoom = 500;
constexpr int32_t kFirstMeshCategory = MOVE_ENEMY;  // meshes of 9, 10 and 11

}  // namespace

// ---- CGComponentList ----

CGComponentList::~CGComponentList() = default;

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

CGComponent* CGComponentList::GetAt(int32_t i) const
{
    if (i < 0) return nullptr;
    CGComponent* c = m_pHead;
    while (c && i-- > 0) c = c->GetNext();
    return c;
}

// ---- CGStage ----

CGStage::CGStage()
    : m_categories(10), m_pause(0), m_moveStep(1.0f), m_forceDraw(1), m_eventStep(0), m_eventFrame(0),
      m_frameCounting(1), m_frameCount(0), m_skipPresent(0), m_nextStageCode(-1), m_linkCode(-1), m_debugFont(-1),
      m_debugInfo(0)
{
}

CGStage::~CGStage()
{
    CGStage::Release();
}

int CGStage::Initialize()
{
    m_frameCounting = 1;
    SetFrameCount(0);
    SetEventStep(0);
    m_pause = 0;
    if (!AddMoveCategory(MOVE_CATEGORY_COUNT)) return 0;
    if (!AddDrawCategory(DRAW_LAYER_COUNT)) return 0;

    CGScreenMode* screen = GetScreenMode();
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
        if (GetBGMesh(kFirstMeshCategory + i) == &m_meshes[i]) SetBGMesh(kFirstMeshCategory + i, nullptr);
    }
    m_debugFont = -1;

    CDGControl* dg = GetSceneDGControl();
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

// ---- frame ----

int CGStage::Move(uint32_t ms)
{
    if (!MoveAllCategories(ms)) return 0;
    if (!EvaluateAllMoveResults()) return 0;
    if (m_pause == 1) return 1;
    CountFrame();
    CountUpEventFrame();
    return 1;
}

int CGStage::MoveAllCategories(uint32_t ms)
{
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        if (m_pause == 1 && !MovesWhilePaused(c)) continue;
        // Components requested during the walk are appended and reached too.
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) {
            if (comp->GetExist() == 0) continue;
            if (!comp->Move(ms, m_moveStep)) return 0;
            comp->CountMove();
        }
    }
    return 1;
}

int CGStage::EvaluateAllMoveResults()
{
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        if (m_pause == 1 && !MovesWhilePaused(c)) continue;
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) {
            if (!comp->EvaluateMoveResult()) return 0;
        }
    }
    return 1;
}

int CGStage::DrawQueue()
{
    ClearDrawQueues();
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) {
            if (comp->GetExist() == 0) continue;
            if (!comp->DrawQueueSlaves()) return 0;
            if (!comp->DrawQueue()) return 0;
        }
    }
    return 1;
}

void CGStage::SortDepthLayer()
{
    if (static_cast<int32_t>(m_queues.size()) <= LAYER_ALPHAEFFECT) return;
    std::vector<CGComponent*>& q = m_queues[LAYER_ALPHAEFFECT];
    // Stable, so equal keys draw the same way on every build.
    std::stable_sort(q.begin(), q.end(), [](const CGComponent* a, const CGComponent* b) {
        if (!a || !b) return !a && b;
        return a->GetDepthKey() > b->GetDepthKey();
    });
}

int CGStage::Draw(uint32_t ms)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGStage::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    SortDepthLayer();
    if (!dg->Clear()) {
        PrintError("CGStage::Draw : 描画前クリアに失敗しました。\n");
        return 0;
    }
    int lighting = dg->GetLightingState();
    _DGDeviceInfo* info = dg->GetDeviceInfo();
    for (int32_t layer = 0; layer < static_cast<int32_t>(m_queues.size()); ++layer) {
        const DrawLayerState* state = GetDrawLayerState(layer);
        if (!state) break;
        if (!info || !info->pDevice || FAILED(info->pDevice->SetViewport(&info->viewport))) {
            PrintError("CGStage::Draw : ビューポート設定に失敗しました。");
            return 0;
        }
        if (state->clear == CLEAR_YES || (state->clear == CLEAR_GDITEXT && info->gdiText == 1)) dg->ClearZBuffer();
        if (state->light) {
            dg->EnableLighting();
        } else {
            dg->DisableLighting();
        }
        dg->SetZBufferMode(state->depth);
        dg->SetCullMode(state->cull);
        // By index: a component's Draw may register more entries.
        for (size_t i = 0; i < m_queues[layer].size(); ++i) {
            CGComponent* comp = m_queues[layer][i];
            if (!comp || comp->GetExist() != 1) continue;
            dg->SetAlphaMode(comp->GetAlphaMode());
            comp->Draw(ms, m_moveStep, layer);
        }
        if (!state->light) dg->SetLightingState(lighting);
    }
    return 1;
}

int CGStage::DrawDebugInfo()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || m_debugFont < 0) return 0;
    char text[64];
    snprintf(text, sizeof text, "FrameCount = %d", m_frameCount);
    dg->DrawStringShadow(m_debugFont, text, 10, 60, 0xff0000ff, 0xffffffff);
    return 1;
}

int CGStage::DrawParaPolysInCell(float x, float y)
{
    CGParaWorld::Cell* cell = m_paraWorld.GetCell(x, y);
    if (!cell) return 1;
    for (int32_t i = 0; i < cell->GetCount(); ++i) {
        CGParaPoly* poly = *cell->GetAt(i);
        if (poly) poly->Draw();
    }
    return 1;
}

int CGStage::DrawParaPolyAt(float x, float y, float z)
{
    CGParaPoly* poly = m_paraWorld.FindPoly(x, y, z);
    if (poly) poly->Draw();
    return 1;
}

// ---- requests and queues ----

int CGStage::Request(int32_t category, CGComponent* component, int32_t fromCategory, uint32_t ms, int32_t force)
{
    PrintDebug("CGStage::Request : MoveCategory=%d , FromMovCategory=%d\n", category, fromCategory);
    if (category < 0 || category >= m_categories.GetCount()) {
        PrintMessage("CGStage::Request : Moveカテゴリ数 %d に対し、Moveカテゴリインデックス %d が指定されました。",
                     m_categories.GetCount(), category);
        return 0;
    }
    if (!component) return 0;
    component->SetMoveCategory(category);
    component->SetStage(this);
    CGComponentList* list = m_categories.GetAt(category);
    list->Add(component);
    if ((fromCategory != -1 || force == 1) && (category < fromCategory || force == 1)) {
        if (!component->Move(ms, m_moveStep)) {
            // Unlinked, so the caller may delete it without leaving a dangling link.
            list->Remove(component);
            return 0;
        }
    }
    component->SetDebugInfo(m_debugInfo);
    return 1;
}

int CGStage::Request(int32_t category, CGComponent* component)
{
    return Request(category, component, -1, 0, 0);
}

int CGStage::RegistDrawQueue(int32_t layer, CGComponent* component)
{
    if (layer < 0 || layer >= static_cast<int32_t>(m_queues.size())) {
        PrintError("CGStage::RegistDrawQueue : 描画カテゴリにコンポーネントへのポインタを登録できませんでした。\n");
        return 0;
    }
    try {
        m_queues[layer].push_back(component);
    } catch (const std::bad_alloc&) {
        PrintError("CGStage::RegistDrawQueue : 描画カテゴリにコンポーネントへのポインタを登録できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGStage::ClearDrawQueues()
{
    for (auto& queue : m_queues) queue.clear();
    return 1;
}

int CGStage::IsMoveCategoryEmpty(int32_t category)
{
    CGComponentList* list = GetMoveCategory(category);
    return !list || list->IsEmpty() ? 1 : 0;
}

int CGStage::KillMoveCategory(int32_t category)
{
    if (category != -1 && (category < 0 || category >= m_categories.GetCount())) {
        PrintError("CGStage::KillMoveCategory : Moveカテゴリインデックス %d が不正です。\n", category);
        return 0;
    }
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        if (category != -1 && c != category) continue;
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) comp->SetExist(0);
    }
    return RemoveDeadComponents();
}

int CGStage::OnAffect(CGComponent* attacker, CGComponent* target)
{
    if (!attacker || !attacker->DoAffect(target)) {
        PrintError("CGStage::OnAffect : 当たり判定処理でエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

int CGStage::RemoveDeadComponents()
{
    for (auto& queue : m_queues) {
        for (CGComponent*& comp : queue) {
            if (comp && comp->GetExist() != 1) comp = nullptr;
        }
    }
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        CGComponentList* list = m_categories.GetAt(c);
        CGComponent* comp = list->GetHead();
        while (comp) {
            CGComponent* next = comp->GetNext();
            if (comp->GetExist() == 0) {
                list->Remove(comp);
                delete comp;
            }
            comp = next;
        }
    }
    // Deleting a master deletes its slaves, which may still sit in a queue:
    // the queues are rebuilt by the next DrawQueue anyway.
    ClearDrawQueues();
    return 1;
}

int CGStage::AddMoveCategory(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (m_categories.Add(CGComponentList()) < 0) {
            PrintMessage("CGFCont::AddMoveCategory : 配列オブジェクトの追加に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGStage::AddDrawCategory(int32_t n)
{
    try {
        for (int32_t i = 0; i < n; ++i) {
            m_queues.emplace_back();
            m_queues.back().reserve(kQueueRoom);
        }
    } catch (const std::bad_alloc&) {
        PrintMessage("CGFCont::AddDrawCategory : 配列オブジェクトの追加に失敗しました。\n");
        return 0;
    }
    return 1;
}

// ---- plain state ----

CGComponent* CGStage::GetJiki(int32_t i)
{
    CGComponentList* list = GetMoveCategory(MOVE_JIKI);
    return list ? list->GetAt(i) : nullptr;
}

CGComponent* CGStage::GetCamera(int32_t i)
{
    CGComponentList* list = GetMoveCategory(MOVE_CAMERA);
    return list ? list->GetAt(i) : nullptr;
}

int32_t CGStage::GetDebugFontIndex() { return m_debugFont; }
int CGStage::SetDebugInfo(int32_t flag) { m_debugInfo = flag; return 1; }
int CGStage::SetMoveStep(float step) { m_moveStep = step; return 1; }
float CGStage::GetMoveStep() { return m_moveStep; }
int CGStage::SetForceDraw(int32_t flag) { m_forceDraw = flag; return 1; }
int32_t CGStage::GetForceDraw() { return m_forceDraw; }
int CGStage::SetSkipPresent(int32_t flag) { m_skipPresent = flag; return 1; }
int32_t CGStage::GetSkipPresent() { return m_skipPresent; }
int CGStage::IsNextStageSet() { return m_nextStageCode != -1 ? 1 : 0; }
int32_t CGStage::GetNextStageCode() { return m_nextStageCode; }
int CGStage::SetLinkCode(int32_t code) { m_linkCode = code; return 1; }
int32_t CGStage::GetLinkCode() { return m_linkCode; }
int CGStage::SetFrameCount(int32_t n) { m_frameCount = n; return 1; }
int CGStage::SetFrameCounting(int32_t flag) { m_frameCounting = flag; return 1; }
int32_t CGStage::GetFrameCount() { return m_frameCount; }
int32_t CGStage::GetEventStep() { return m_eventStep; }
int32_t CGStage::GetEventFrame() { return m_eventFrame; }

int CGStage::CountFrame()
{
    if (m_frameCounting == 1) ++m_frameCount;
    return 1;
}

int CGStage::SetEventStep(int32_t n)
{
    m_eventStep = n;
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
    if (category < kFirstMeshCategory || category >= kFirstMeshCategory + 3) return nullptr;
    return &m_meshes[category - kFirstMeshCategory];
}

int CGStage::ClearBGMeshes()
{
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) {
        CGBGMesh* mesh = GetBGMesh(c);
        if (mesh) mesh->Clear();
    }
    return 1;
}

int CGStage::RegistBGMesh(int32_t category)
{
    CGComponentList* list = GetMoveCategory(category);
    if (!list) return -1;
    CGBGMesh* mesh = GetBGMesh(category);
    if (!mesh) return 1;
    for (CGComponent* comp = list->GetHead(); comp; comp = comp->GetNext()) {
        if (comp->GetExist() != 0 && !mesh->AddComponent(comp)) return -1;
    }
    return 1;
}

// ---- building ----

CGComponent* CGStage::BuildComponent(_ReqSheetComponent*, int32_t)
{
    PrintError("CGStage::BuildComponent : Prop を取得できませんでした。\n");
    return nullptr;
}

CGComponent* CGStage::BuildEnemy(_ReqSheetComponent*, int32_t)
{
    PrintError("CGStage::BuildEnemy : Prop を取得できませんでした。\n");
    return nullptr;
}

CGComponent* CGStage::BuildEnemy(_ReqSheetEneMapUnit*, int32_t)
{
    PrintError("CGStage::BuildEnemy : Prop を取得できませんでした。\n");
    return nullptr;
}

CGComponent* CGStage::BuildEneShot(_ReqSheetEneShot*, int32_t)
{
    PrintError("CGStage::BuildEneShot : Prop を取得できませんでした。\n");
    return nullptr;
}
