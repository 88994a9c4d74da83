// The component configured from a property: combat numbers, its own draw
// layers, damage taken and sent in the hit exchange.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"

class CGProp;
struct _ReqSheetEneMapUnit;

enum CustomEvent : int32_t { EVENT_INITIALIZE = 0, EVENT_DESTRUCT = 1, EVENT_DAMAGE = 2 };

class CGCmpScript : public CGComponent {
public:
    CGCmpScript();
    ~CGCmpScript() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int EvaluateMoveResult() override;
    int CreateEffectComSets(ComSetList& list) override;
    int CreateReflectComSets(ComSetList& list) override;
    int ExecComSet(CGComSet* set) override;

    virtual int OnCustomEvent(int32_t id);
    virtual int SetProp(CGProp* prop);
    virtual CGProp* GetProp();
    virtual int32_t AddDrawLayer(int32_t layer);
    virtual int SetTag(int32_t tag);
    virtual int32_t GetTag();
    virtual int SetItemCode(int32_t code);
    virtual int32_t GetItemCode();
    virtual int SetShield(int32_t shield);
    virtual int32_t GetShield();
    virtual int SetPower(int32_t power);
    virtual int32_t GetPower();
    virtual int SetScore(int32_t score);
    virtual int32_t GetScore();
    virtual int ExecComSet_SetShield(CGComSet* set);
    virtual int ExecComSet_SetPower(CGComSet* set);
    virtual int ExecComSet_Damage(CGComSet* set);

    int32_t GetExploded() const { return m_exploded; }
    int32_t GetDamaged() const { return m_damaged; }
    int32_t GetDrawLayerCount() const { return m_drawLayers.GetCount(); }
    int32_t GetDrawLayer(int32_t i) const { return i >= 0 && i < m_drawLayers.GetCount() ? *m_drawLayers.GetAt(i) : -1; }

protected:
    // The damage set carrying the power, or an empty set when not attacking.
    int AppendDamageSet(ComSetList& list, const char* op);

    CGProp* m_pProp;
    int32_t m_tag;
    int32_t m_itemCode;
    int32_t m_shield;
    int32_t m_exploded;
    int32_t m_power;
    int32_t m_score;
    int32_t m_damaged;
    CDArray<int32_t> m_drawLayers;
};

// Enemies (category 9) and enemy shots (10 and 11): the same behaviour, their
// own classes.
class CGCmpEnemy : public CGCmpScript {
public:
    using CGComponent::TakeInSheetInfo;
    // The coordinate and the item: by the item's name when byName is 1.
    int TakeInSheetInfo(const _ReqSheetComponent* sheet, int32_t byName);
    // The six positions and the item code of an enemy-map unit.
    int TakeInSheetInfo(const _ReqSheetEneMapUnit* unit);
};
class CGCmpEneShot : public CGCmpScript {
public:
    using CGComponent::TakeInSheetInfo;
    // The coordinate only.
    int TakeInSheetInfo(const _ReqSheetEneShot* sheet);
};
