// The stage's requests and queues: components entering a category, the draw
// queues, the dead taken out, and the categories themselves.
#include "scene/core/Stage.h"

#include <memory>
#include <new>

#include "base/LogFile.h"
#include "scene/core/Component.h"
// The one kit header of the core: RequestText builds the kit's sprite text for
// the scenes. Both are in the scene library, so no link dependency comes of it.
#include "scene/kit/CmpSpriteText.h"

namespace {

constexpr size_t kQueueRoom = 500;

}  // namespace

int CGStage::Request(int32_t category, CGComponent* component, int32_t fromCategory, uint32_t ms, int32_t force)
{
    // "FromMovCategory" is this line as it has always been logged; kept.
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
    std::unique_ptr<CGCmpSpriteText> sprite(new (std::nothrow) CGCmpSpriteText());
    if (!sprite) return nullptr;
    sprite->Initialize();
    sprite->SetFont(font);
    sprite->SetPos(static_cast<float>(x), static_cast<float>(y), 1.0f);
    sprite->SetText(text);
    sprite->SetAdvance(advance);
    sprite->SetScale(scaleX, scaleY);
    sprite->SetLayer(layer);
    if (!Request(MOVE_EFFECT, sprite.get())) {
        // Named after the name entry, where this line has always come from; kept.
        PrintError("CGNameEntry::RequestText : Requestに失敗しました。\n");
        return nullptr;
    }
    return sprite.release();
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
    // No queue keeps a pointer to what is deleted below; they are rebuilt by
    // the next DrawQueue anyway.
    ClearDrawQueues();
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
    return 1;
}

int CGStage::AddMoveCategory(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (m_categories.Add(CGComponentList()) < 0) {
            // Both category lines name "CGFCont", as they have always been logged; kept.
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
