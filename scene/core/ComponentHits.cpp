// The component's hit exchange: the command sets two components that hit
// hand each other.
#include "scene/core/Component.h"

#include "base/LogFile.h"
#include "scene/script/ComSet.h"

namespace {

void DeleteSets(ComSetList& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i) delete *list.GetAt(i);
    list.RemoveAll();
}

}  // namespace

// Returns 1 without doing anything when this component or the target has m_exist at 0, and 0 only
// for a null target or a failed step. Effect sets go to the target's DoEffect, which runs them and
// then sends reflect sets back to this component's DoReflect.
int CGComponent::DoAffect(CGComponent* target)
{
    if (m_exist == 0) return 1;
    if (!target) {
        PrintError("CGComponent::DoAffect : ターゲットが NULL です。\n");
        return 0;
    }
    if (target->m_exist == 0) return 1;
    ComSetList list(10);
    if (!CreateEffectComSets(list)) {
        PrintError("CGComponent::DoAffect : 影響内容の作成に失敗しました。\n");
        // Any sets made before the failure are freed here as well.
        DeleteSets(list);
        return 0;
    }
    // The list is freed as soon as this call returns, so the target must not keep any set it was
    // handed.
    int ok = target->DoEffect(this, list);
    DeleteSets(list);
    if (!ok) {
        PrintError("CGComponent::DoAffect : 影響を与える処理に失敗しました。\n");
        return 0;
    }
    return 1;
}

// Runs the received sets on this component first. Only afterwards does it check whether the source
// still exists; if it does, it builds reflect sets and hands them to source->DoReflect.
int CGComponent::DoEffect(CGComponent* source, ComSetList& list)
{
    if (m_exist == 0) return 1;
    if (!source) {
        PrintError("CGComponent::DoEffect : 影響元コンポーネントが NULL です。\n");
        return 0;
    }
    // A failing effect stops the exchange before any reflect sets are made.
    if (!DoEffect(list)) {
        PrintError("CGComponent::DoEffect : 影響を受ける処理でエラーが返りました。\n");
        return 0;
    }
    if (source->m_exist == 0) return 1;
    ComSetList reflect(10);
    if (!CreateReflectComSets(reflect)) {
        PrintError("CGComponent::DoEffect : 影響反映処理のコマンドセット作成に失敗しました。\n");
        DeleteSets(reflect);
        return 0;
    }
    int ok = source->DoReflect(this, reflect);
    DeleteSets(reflect);
    if (!ok) {
        PrintError("CGComponent::DoEffect : 影響反映処理に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGComponent::DoEffect(ComSetList& list)
{
    if (m_exist == 0) return 1;
    // Null entries are skipped, and the first set that fails stops the rest.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        CGComSet* set = *list.GetAt(i);
        if (set && !ExecComSet(set)) {
            PrintError("CGComponent::DoEffect : 影響を受ける処理でエラーが発生しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGComponent::DoReflect(CGComponent* source, ComSetList& list)
{
    if (m_exist == 0) return 1;
    // The source is only checked for null; none of its state is read here.
    if (!source) {
        PrintError("CGComponent::DoReflect : 反映元コンポーネントが NULL です。\n");
        return 0;
    }
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        CGComSet* set = *list.GetAt(i);
        if (set && !ExecComSet(set)) {
            PrintError("CGComponent::DoReflect : 影響反映処理でエラーが発生しました。\n");
            return 0;
        }
    }
    return 1;
}

// Adds no sets and reports success, so these versions make the exchange pass empty lists.
int CGComponent::CreateEffectComSets(ComSetList&)
{
    return 1;
}

int CGComponent::CreateReflectComSets(ComSetList&)
{
    return 1;
}
