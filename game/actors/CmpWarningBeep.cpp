/*
 * Boss warning that draws nothing itself. Each Move sends a label, carrying the warning's kind, to
 * the screen centre on every frame that is a multiple of 8. The component stops existing once
 * CountUpFrame's result exceeds 119. Draw and DrawQueue do nothing, so only the labels appear.
 */
#include "game/actors/CmpWarningBeep.h"

#include <new>

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpWarningBeepLabel.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

CGCmpWarningBeep::CGCmpWarningBeep() : m_kind(0) {}

CGCmpWarningBeep::~CGCmpWarningBeep() = default;

int CGCmpWarningBeep::InitMembers()
{
    m_kind = 0;
    return 1;
}

int CGCmpWarningBeep::ReleaseMembers()
{
    m_kind = 0;
    return CGCmpScript::ReleaseMembers();
}

int CGCmpWarningBeep::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    m_kind = 0;
    // A failed alpha set makes the whole initialization fail.
    if (!SetAlpha(1.0f)) {
        PrintError("CGCmpWarningBeep::Initialize : αの設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpWarningBeep::SetKind(int32_t kind)
{
    m_kind = kind;
    return 1;
}

int CGCmpWarningBeep::Move(uint32_t ms, float)
{
    if (GetFrame() % 8 == 0) {
        auto* label = new (std::nothrow) CGCmpWarningBeepLabel();
        int ok = 0;
        // A label that fails Initialize is deleted here, and ok stays 0, so the error is logged.
        if (label && label->Initialize()) {
            label->SetPos(static_cast<float>(HalfVW()), static_cast<float>(HalfVH()), 0.0f);
            label->SetKind(m_kind);
            // ok follows whether the stage took the label.
            ok = RequestOrDelete(GetStage(), MOVE_EFFECT, label, GetMoveCategory(), ms, 0);
        } else {
            delete label;
        }
        if (!ok) PrintError("CGCmpWarningBeep::Move : ラベルＥＳＰの出現に失敗しました。\n");
    }
    // Counting happens on every move, not only on label frames, so the 8-frame spacing holds.
    if (CountUpFrame() > 119) SetExist(0);
    return 1;
}

int CGCmpWarningBeep::Draw(uint32_t, float, int32_t)
{
    return 1;
}

int CGCmpWarningBeep::DrawQueue()
{
    return 1;
}
