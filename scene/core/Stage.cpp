#include "scene/core/Stage.h"

#include <algorithm>
#include <new>

#include "base/LogFile.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/CmpScript.h"
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/HitChecker.h"
#include "scene/core/Mover.h"
#include "scene/core/ReqSheet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/EneMap.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "scene/script/PropReader.h"
#include "scene/core/SceneGraphics.h"
#include "scene/kit/CmpSpriteText.h"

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
    : m_categories(10), m_pause(0), m_hitCandidates(256), m_hitTargets(256), m_moveStep(1.0f), m_forceDraw(1), m_eventStep(0), m_eventFrame(0),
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

CGCmpSpriteText* CGStage::RequestText(const int32_t* font, const char* text, int32_t x, int32_t y, int32_t advance,
                                      float scaleX, float scaleY, int32_t layer)
{
    auto* sprite = new (std::nothrow) CGCmpSpriteText();
    if (!sprite) return nullptr;
    sprite->Initialize();
    sprite->SetFont(font);
    sprite->SetPos(static_cast<float>(x), static_cast<float>(y), 1.0f);
    sprite->SetText(text);
    sprite->SetAdvance(advance);
    sprite->SetScale(scaleX, scaleY);
    sprite->SetLayer(layer);
    if (!Request(MOVE_EFFECT, sprite)) {
        PrintError("CGNameEntry::RequestText : Requestに失敗しました。\n");
        delete sprite;
        return nullptr;
    }
    return sprite;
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

namespace {

CGProp* LookUpProp(const char* name, int32_t code, int32_t byName)
{
    CGPropManager* manager = CGPropManager::GetInstance();
    if (!manager) return nullptr;
    return byName == 1 ? manager->GetProp(name) : manager->GetPropByIndex(code);
}

}  // namespace

CGComponent* CGStage::BuildComponent(CGProp* prop, int32_t byName)
{
    if (!prop) {
        PrintError("CGStage::BuildComponent : Prop に NULL が指定されました。\n");
        return nullptr;
    }
    if (prop->GetType() == Prop_Programmed) return BuildEmbeddedComponent(prop);
    return ConfigureComponent(prop, byName);
}

CGComponent* CGStage::BuildComponent(_ReqSheetComponent* sheet, int32_t byName)
{
    CGProp* prop = sheet ? LookUpProp(sheet->propName.GetText(), sheet->propCode, byName) : nullptr;
    if (!prop) {
        PrintError("CGStage::BuildComponent : Prop を取得できませんでした。\n");
        return nullptr;
    }
    CGComponent* component = nullptr;
    if (prop->GetType() == Prop_Programmed) {
        component = BuildEmbeddedComponent(prop);
    } else if (sheet->moveCategory == MOVE_ENEMY) {
        component = ConfigureEnemy(prop, byName);
    } else if (sheet->moveCategory == MOVE_ENESHOT || sheet->moveCategory == MOVE_ENELASER) {
        component = ConfigureEneShot(prop, byName);
    } else {
        component = ConfigureComponent(prop, byName);
    }
    if (!component) return nullptr;
    // Only the coordinate, whatever the class.
    if (!component->CGComponent::TakeInSheetInfo(sheet)) {
        PrintError("CGStage::BuildComponent : パラメータの初期化に失敗しました。\n");
        delete component;
        return nullptr;
    }
    return component;
}

CGComponent* CGStage::BuildEnemy(_ReqSheetComponent* sheet, int32_t byName)
{
    CGProp* prop = sheet ? LookUpProp(sheet->propName.GetText(), sheet->propCode, byName) : nullptr;
    if (!prop) {
        PrintError("CGStage::BuildEnemy : Prop を取得できませんでした。\n");
        return nullptr;
    }
    if (prop->GetType() == Prop_Programmed) {
        CGComponent* component = BuildEmbeddedComponent(prop);
        if (component && !component->TakeInSheetInfo(sheet)) {
            PrintError("CGStage::BuildEnemy : パラメータの初期化に失敗しました。\n");
            delete component;
            return nullptr;
        }
        return component;
    }
    auto* enemy = static_cast<CGCmpEnemy*>(ConfigureEnemy(prop, byName));
    if (!enemy) return nullptr;
    if (!enemy->TakeInSheetInfo(sheet, byName)) {
        PrintError("CGStage::BuildEnemy : パラメータの初期化に失敗しました。\n");
        delete enemy;
        return nullptr;
    }
    return enemy;
}

CGComponent* CGStage::BuildEnemy(_ReqSheetEneMapUnit* unit, int32_t byName)
{
    CGProp* prop = unit ? LookUpProp(unit->propName, unit->propCode, byName) : nullptr;
    if (!prop) {
        PrintError("CGStage::BuildEnemy : Prop を取得できませんでした。\n");
        return nullptr;
    }
    CGComponent* component = nullptr;
    CGCmpEnemy* enemy = nullptr;
    if (prop->GetType() == Prop_Programmed) {
        component = BuildEmbeddedComponent(prop);
        enemy = dynamic_cast<CGCmpEnemy*>(component);
    } else {
        component = ConfigureEnemy(prop, byName);
        enemy = static_cast<CGCmpEnemy*>(component);
    }
    if (!component) return nullptr;
    int ok = enemy ? enemy->TakeInSheetInfo(unit) : 0;
    if (!enemy) {
        // A programmed component that is no enemy takes the position only.
        ok = component->SetPos(unit->x, unit->y, unit->z, unit->rx, unit->ry, unit->rz);
    }
    if (!ok) {
        PrintError("CGStage::BuildEnemy : パラメータの初期化に失敗しました。\n");
        delete component;
        return nullptr;
    }
    return component;
}

CGComponent* CGStage::BuildEneShot(_ReqSheetEneShot* sheet, int32_t byName)
{
    CGProp* prop = sheet ? LookUpProp(sheet->propName.GetText(), sheet->propCode, byName) : nullptr;
    if (!prop) {
        PrintError("CGStage::BuildEneShot : Prop を取得できませんでした。\n");
        return nullptr;
    }
    CGComponent* component =
        prop->GetType() == Prop_Programmed ? BuildEmbeddedComponent(prop) : ConfigureEneShot(prop, byName);
    if (!component) return nullptr;
    auto* shot = dynamic_cast<CGCmpEneShot*>(component);
    if (!(shot ? shot->TakeInSheetInfo(sheet) : component->TakeInCoordinate(&sheet->coordinate))) {
        PrintError("CGStage::BuildEneShot : パラメータの初期化に失敗しました。\n");
        delete component;
        return nullptr;
    }
    return component;
}

CGComponent* CGStage::BuildEmbeddedComponent(CGProp* prop)
{
    PrintError("CGStage::BuildEmbeddedComponent : 組み込みコンポーネント[%s]はこのシーンにありません。\n",
               prop ? prop->GetName().GetText() : "");
    return nullptr;
}

CGCmpScript* CGStage::CreateScriptComponent()
{
    auto* c = new (std::nothrow) CGCmpScript();
    if (c) c->Initialize();
    return c;
}

CGCmpEnemy* CGStage::CreateEnemy()
{
    auto* c = new (std::nothrow) CGCmpEnemy();
    if (c) c->Initialize();
    return c;
}

CGCmpEneShot* CGStage::CreateEneShot()
{
    auto* c = new (std::nothrow) CGCmpEneShot();
    if (c) c->Initialize();
    return c;
}

namespace {

template <typename T>
CGComponent* ConfigureWith(CGStage* stage, T* object, CGProp* prop, int32_t byName, const char* op)
{
    if (!object) {
        PrintError("CGStage::%s : コンポーネントオブジェクトの構築に失敗しました。\n", op);
        return nullptr;
    }
    if (!stage->ConfigureProp(object, prop, byName)) {
        delete object;
        return nullptr;
    }
    return object;
}

}  // namespace

CGComponent* CGStage::ConfigureComponent(CGProp* prop, int32_t byName)
{
    return ConfigureWith(this, CreateScriptComponent(), prop, byName, "ConfigureComponent");
}

CGComponent* CGStage::ConfigureEnemy(CGProp* prop, int32_t byName)
{
    return ConfigureWith(this, CreateEnemy(), prop, byName, "ConfigureEnemy");
}

CGComponent* CGStage::ConfigureEneShot(CGProp* prop, int32_t byName)
{
    return ConfigureWith(this, CreateEneShot(), prop, byName, "ConfigureEneShot");
}

int CGStage::ConfigureProp(CGCmpScript* component, CGProp* prop, int32_t byName)
{
    if (!component || !component->SetProp(prop)) {
        PrintError("CGStage::ConfigureProp : コンポーネントに特性を設定できませんでした。\n");
        return 0;
    }
    if (!ConfigureMovers(component, prop, byName)) {
        PrintError("CGStage::ConfigureProp : Moverの構築に失敗しました。\n");
        return 0;
    }
    if (!ConfigureDrawers(component, prop, byName)) {
        PrintError("CGStage::ConfigureProp : Drawerの構築に失敗しました。\n");
        return 0;
    }
    for (int32_t i = 0; i < prop->GetHitAreaModelCount(); ++i) {
        CGHitAreaModel* model = prop->GetHitAreaModel(i);
        if (!model) continue;
        CGHitAreaModel* copy = model->Clone();
        if (!copy || component->AddHitAreaModel(copy) < 0) {
            delete copy;
            PrintError("CGStage::ConfigureProp : %d 番目の当たり判定モデルの登録に失敗しました。\n", i);
            return 0;
        }
    }
    if (!component->SetEnableDamaging(prop->GetEnableDamaging())) {
        PrintError("CGStage::ConfigureProp : ダメージ受け入れ設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetEnableAttacking(prop->GetEnableAttacking())) {
        PrintError("CGStage::ConfigureProp : 攻撃設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetShield(prop->GetShield())) {
        PrintError("CGStage::ConfigureProp : シールド量設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetPower(prop->GetPower())) {
        PrintError("CGStage::ConfigureProp : 攻撃力設定に失敗しました。\n");
        return 0;
    }
    if (!component->SetScore(prop->GetScore())) {
        PrintError("CGStage::ConfigureProp : スコア基底値設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGStage::ConfigureMovers(CGCmpScript* component, CGProp* prop, int32_t byName)
{
    if (!component) {
        PrintError("CGStage::ConfigureMovers : 指定された Component が NULL です。\n");
        return 0;
    }
    if (!prop) {
        PrintError("CGStage::ConfigureMovers : 指定された Prop が NULL です。\n");
        return 0;
    }
    CGPropManager* manager = CGPropManager::GetInstance();
    for (int32_t i = 0; i < prop->GetMoverDescCount(); ++i) {
        CGStr name = prop->GetMoverDesc(i);
        CGMoverDesc* desc = !manager ? nullptr
                            : byName == 1 ? manager->GetMoverDesc(name.GetText())
                                          : manager->GetMoverDescByIndex(prop->GetMoverDescIndex(i));
        if (!desc) {
            PrintError("CGStage::ConfigureMovers : Mover定義[%s]を取得できませんでした。\n", name.GetText());
            return 0;
        }
        CGMover* mover = ConfigureMover(desc, byName);
        if (!mover) {
            PrintError("CGStage::ConfigureMovers : Mover構築に失敗しました。\n");
            return 0;
        }
        if (component->AddMover(mover) < 0) {
            delete mover;
            PrintError("CGStage::ConfigureMovers : Mover追加に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

CGMover* CGStage::ConfigureMover(CGMoverDesc* desc, int32_t byName)
{
    if (!desc) {
        PrintError("CGStage::ConfigureMover : MoverDesc に NULL が指定されました。\n");
        return nullptr;
    }
    if (desc->GetType() != MoverDesc_TimeChart) return nullptr;
    auto* mover = new (std::nothrow) CGMovTimeChart();
    if (!mover) {
        PrintError("CGStage::ConfigureMover : Moverを作成できませんでした。\n");
        return nullptr;
    }
    CGPropManager* manager = CGPropManager::GetInstance();
    CGMTCData* chart = !manager ? nullptr
                       : byName == 1 ? manager->GetMTCData(desc->GetTimeChartName().GetText())
                                     : manager->GetMTCDataByIndex(desc->GetTimeChartIndex());
    // A chart-less mover would only fail on its first frame, far from the typo.
    if (!chart) {
        PrintError("CGStage::ConfigureMover : Mover定義[%s]のタイムチャート[%s]を取得できませんでした。\n",
                   desc->GetName().GetText(), desc->GetTimeChartName().GetText());
        delete mover;
        return nullptr;
    }
    if (!mover->SetTimeChart(chart)) {
        PrintError(" CGStage::ConfigureMover : TimeChartMoverのConfigureに失敗しました。\n");
        delete mover;
        return nullptr;
    }
    return mover;
}

int CGStage::ConfigureDrawers(CGCmpScript* component, CGProp* prop, int32_t byName)
{
    if (!component) {
        PrintError("CGStage::ConfigureDrawers : 指定された Component が NULL です。\n");
        return 0;
    }
    if (!prop) {
        PrintError("CGStage::ConfigureDrawers : 指定された Prop が NULL です。\n");
        return 0;
    }
    CGPropManager* manager = CGPropManager::GetInstance();
    for (int32_t i = 0; i < prop->GetDrawerDescCount(); ++i) {
        CGDrawerDesc* desc = !manager ? nullptr
                             : byName == 1 ? manager->GetDrawerDesc(prop->GetDrawerDesc(i).GetText())
                                           : manager->GetDrawerDescByIndex(prop->GetDrawerDescIndex(i));
        if (!desc) {
            PrintError("CGStage::ConfigureDrawers : Drawer定義を取得できませんでした。\n");
            return 0;
        }
        CGDrawer* drawer = ConfigureDrawer(desc, byName);
        if (!drawer) {
            PrintError("CGStage::ConfigureDrawers : Drawer構築に失敗しました。\n");
            return 0;
        }
        if (component->AddDrawer(drawer) < 0) {
            delete drawer;
            PrintError("CGStage::ConfigureDrawers : Drawer追加に失敗しました。\n");
            return 0;
        }
        for (int32_t j = 0; j < desc->GetLayerCount(); ++j) {
            int32_t layer = desc->GetLayer(j);
            if (layer == -1) {
                PrintError("CGStage::ConfigureDrawers : 描画キューの取得に失敗しました。\n");
                return 0;
            }
            if (component->AddDrawLayer(layer) == -1) {
                PrintError("CGStage::ConfigureEnemy : 描画キューの追加登録に失敗しました。\n");
                return 0;
            }
            if (drawer->AddLayer(layer) < 0) {
                PrintError("CGStage::ConfigureEnemy : DrawLayer設定に失敗しました。\n");
                return 0;
            }
        }
    }
    return 1;
}

CGDrawer* CGStage::ConfigureDrawer(CGDrawerDesc* desc, int32_t byName)
{
    if (!desc) {
        PrintError("CGStage::ConfigureDrawer : DrawerDesc に NULL が指定されました。\n");
        return nullptr;
    }
    if (desc->GetType() == DrawerDesc_3DObject) return ConfigureDrawer3DObject(desc, byName);
    if (desc->GetType() == DrawerDesc_2DAnim) return ConfigureDrawerSprite(desc, byName);
    return nullptr;
}

CGDrawer* CGStage::ConfigureDrawer3DObject(CGDrawerDesc* desc, int32_t byName)
{
    auto* drawer = new (std::nothrow) CGDrw3DObject();
    if (!drawer) {
        PrintError("CGStage::ConfigureDrawer3DObject : Drawerを作成できませんでした。\n");
        return nullptr;
    }
    int32_t index = desc->GetPatternIndex();
    if (byName == 1) {
        CDGControl* dg = GetSceneDGControl();
        index = dg ? dg->Get3DObjectIndex(desc->GetPatternName().GetText()) : -1;
    }
    if (index == -1) {
        PrintError("CGStage::ConfigureDrawer3DObject : パターンのインデックス番号を取得できませんでした。\n");
        delete drawer;
        return nullptr;
    }
    if (!drawer->Configure(index, desc->GetScale(0), desc->GetScale(1), desc->GetScale(2), desc->GetScale(3))) {
        PrintError(" CGStage::ConfigureDrawer3DObject : CGDrw3DObjectのConfigureに失敗しました。\n");
        delete drawer;
        return nullptr;
    }
    if (desc->GetPatternCount() > 1) drawer->SetPattern(desc->GetPatternCount(), desc->GetPatternInterval());
    if (!drawer->SetForceCoord(desc->GetForceCoords(), desc->GetForceCoordValues())) {
        PrintError(" CGStage::ConfigureDrawer3DObject : SetForceCoordに失敗しました。\n");
        delete drawer;
        return nullptr;
    }
    return drawer;
}

CGDrawer* CGStage::ConfigureDrawerSprite(CGDrawerDesc* desc, int32_t byName)
{
    auto* drawer = new (std::nothrow) CGDrw2DAnim();
    if (!drawer) {
        PrintError("CGStage::ConfigureDrawerSprite : Drawerを作成できませんでした。\n");
        return nullptr;
    }
    int32_t index = desc->GetPatternIndex();
    if (byName == 1) {
        CDGControl* dg = GetSceneDGControl();
        index = dg ? dg->GetSpriteIndex(desc->GetPatternName().GetText()) : -1;
    }
    if (index == -1) {
        PrintError("CGStage::ConfigureDrawerSprite : パターンのインデックス番号を取得できませんでした。\n");
        delete drawer;
        return nullptr;
    }
    if (!drawer->Configure(index, desc->GetScale(0), desc->GetScale(1), desc->GetFrames(), desc->GetPatternCount(),
                           desc->GetPatternInterval(), 1)) {
        PrintError(" CGStage::ConfigureDrawerSprite : CGDrw2DAnimのConfigureに失敗しました。\n");
        delete drawer;
        return nullptr;
    }
    return drawer;
}

int CGStage::ReadPropData(const char* fileName)
{
    CGPropManager* manager = CGPropManager::GetInstance();
    if (!manager || !manager->Initialize()) {
        PrintError("CGStage::ReadPropData : PropManager の初期化に失敗しました。\n");
        return 0;
    }
    CGPropReader reader;
    if (!reader.Initialize() || !reader.LoadFile(fileName)) {
        PrintError("CGStage::ReadPropData : ファイルの読み込みに失敗しました。\n");
        return 0;
    }
    if (!reader.Exec()) {
        PrintError("CGStage::ReadPropData : ファイルの解釈に失敗しました。\n");
        return 0;
    }
    return 1;
}

// ---- hit checks ----

int CGStage::GetHittingComponentsInMesh(CGHitAreaModel* model, const CGCoordinate* coord, CGBGMesh* mesh,
                                        CDArray<CGComponent*>& out)
{
    if (!model || !coord || !mesh) return 0;
    const float* b = model->GetBox(*coord);
    float gx = coord->GetGlobalPos(AXIS_X);
    float gy = coord->GetGlobalPos(AXIS_Y);
    int32_t c0, c1, r0, r1;
    mesh->GetCellRange(b[0] + gx, b[1] + gy, b[3] + gx, b[4] + gy, c0, c1, r0, r1);
    if (!mesh->GetComponentList(c0, c1, r0, r1, 1, m_hitCandidates)) return 0;
    for (int32_t i = 0; i < m_hitCandidates.GetCount(); ++i) {
        CGComponent* target = *m_hitCandidates.GetAt(i);
        if (target->GetExist() == 0 || target->GetHitFlag() == 1) continue;
        for (int32_t m = 0; m < target->GetHitAreaModelCount(); ++m) {
            CGHitAreaModel* tm = target->GetHitAreaModel(m);
            if (tm && CGHitChecker::HitCheck(coord, model, target->GetCoordinate(), tm)) {
                if (out.Add(target) < 0) return 0;
                break;
            }
        }
    }
    return 1;
}

int CGStage::GetHittingComponentsInCategory(CGHitAreaModel* model, const CGCoordinate* coord, int32_t category,
                                            CDArray<CGComponent*>& out)
{
    CGComponentList* list = GetMoveCategory(category);
    if (!model || !coord || !list) return 0;
    for (CGComponent* target = list->GetHead(); target; target = target->GetNext()) {
        if (target->GetExist() == 0) continue;
        for (int32_t m = 0; m < target->GetHitAreaModelCount(); ++m) {
            CGHitAreaModel* tm = target->GetHitAreaModel(m);
            if (tm && CGHitChecker::HitCheck(coord, model, target->GetCoordinate(), tm)) {
                if (out.Add(target) < 0) return 0;
                break;
            }
        }
    }
    return 1;
}

int CGStage::GetHittingComponents(CGComponent* component, CGBGMesh* mesh, CDArray<CGComponent*>& out)
{
    out.TruncateKeepBuffer(0);
    if (!component || component->GetExist() == 0) return 1;
    for (int32_t m = 0; m < component->GetHitAreaModelCount(); ++m) {
        CGHitAreaModel* model = component->GetHitAreaModel(m);
        if (model && !GetHittingComponentsInMesh(model, component->GetCoordinate(), mesh, out)) {
            PrintError("CGStage::GetHittingComponents : 当たり判定処理に失敗しました。\n");
        }
    }
    return 1;
}

int CGStage::ExecuteHitCheck(CGComponent* component, CGBGMesh* mesh)
{
    if (!component) {
        PrintError("CGStage::ExecuteHitCheck : pComponentにNULLが指定されました。\n");
        return 0;
    }
    if (!GetHittingComponents(component, mesh, m_hitTargets)) return 0;
    for (int32_t i = 0; i < m_hitTargets.GetCount(); ++i) {
        if (!OnAffect(component, *m_hitTargets.GetAt(i))) {
            PrintError("ExecuteHitCheck::HitCheck : 当たり判定の影響を与えるメソッドの途中でエラーが発生しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGStage::ExecuteHitCheck(CGComponent* component, CGHitAreaModel* model, int32_t category)
{
    if (!component) {
        PrintError("CGStage::ExecuteHitCheck : pComponentにNULLが指定されました。\n");
        return 0;
    }
    m_hitTargets.TruncateKeepBuffer(0);
    if (!GetHittingComponentsInCategory(model, component->GetCoordinate(), category, m_hitTargets)) return 0;
    for (int32_t i = 0; i < m_hitTargets.GetCount(); ++i) {
        CGComponent* target = *m_hitTargets.GetAt(i);
        if (!OnAffect(component, target)) {
            PrintError("ExecuteHitCheck::HitCheck : 当たり判定の影響を与えるメソッドの途中でエラーが発生しました。\n");
            return 0;
        }
        // Items and enemy shots are consumed by the hit.
        target->SetExist(0);
    }
    return 1;
}

int CGStage::HitCheck(CGComponentList* list, CGBGMesh* mesh)
{
    if (!list) return 0;
    for (CGComponent* attacker = list->GetHead(); attacker; attacker = attacker->GetNext()) {
        if (!ExecuteHitCheck(attacker, mesh)) {
            PrintError("CGStage::HitCheck : 当たり判定処理に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}
