// The base of every scene: owns its components in 17 move categories, queues
// them each frame into the draw layers and draws the layers in order.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "base/Utils.h"
#include "media/map/MapData.h"
#include "media/map/ParaWorld.h"
#include "scene/core/BGMesh.h"
#include "scene/core/Categories.h"

class CGComponent;
class CGCmpSpriteText;
struct _ReqSheetComponent;
struct _ReqSheetEneShot;
struct _ReqSheetEneMapUnit;
class CGProp;
class CGCmpScript;
class CGCmpEnemy;
class CGCmpEneShot;
class CGMover;
class CGDrawer;
class CGMoverDesc;
class CGDrawerDesc;
class CGHitAreaModel;
class CGCoordinate;

// One move category: a doubly linked list through the components' own links.
class CGComponentList : public CUtils {
public:
    CGComponentList() : m_pHead(nullptr), m_pTail(nullptr), m_count(0) {}
    CGComponentList(const CGComponentList& other) : CUtils(), m_pHead(other.m_pHead), m_pTail(other.m_pTail), m_count(other.m_count) {}
    ~CGComponentList() override;

    int Add(CGComponent* component);
    // The component must be in this list.
    int Remove(CGComponent* component);
    CGComponent* GetAt(int32_t i) const;
    CGComponent* GetHead() const { return m_pHead; }
    CGComponent* GetTail() const { return m_pTail; }
    int32_t GetCount() const { return m_count; }
    int IsEmpty() const { return m_pHead ? 0 : 1; }

private:
    CGComponent* m_pHead;
    CGComponent* m_pTail;
    int32_t m_count;
};

class CGStage : public CUtils {
public:
    CGStage();
    ~CGStage() override;

    virtual int Move(uint32_t ms);
    virtual int DrawQueue();
    virtual int Draw(uint32_t ms);
    virtual int DrawDebugInfo();
    virtual CGComponent* GetJiki(int32_t i);
    virtual CGComponent* GetCamera(int32_t i);
    virtual int32_t GetDebugFontIndex();
    virtual int SetDebugInfo(int32_t flag);
    virtual int Initialize();
    virtual int Release();
    virtual int SetMoveStep(float step);
    virtual float GetMoveStep();
    virtual int SetForceDraw(int32_t flag);
    virtual int32_t GetForceDraw();
    virtual int SetSkipPresent(int32_t flag);
    virtual int32_t GetSkipPresent();
    virtual int IsNextStageSet();
    virtual int32_t GetNextStageCode();
    virtual int SetLinkCode(int32_t code);
    virtual int32_t GetLinkCode();
    virtual int AddMoveCategory(int32_t n);
    virtual int AddDrawCategory(int32_t n);
    virtual int Request(int32_t category, CGComponent* component, int32_t fromCategory, uint32_t ms, int32_t force);
    virtual int Request(int32_t category, CGComponent* component);
    // A sprite text at (x, y, 1) requested into category 13; null when the
    // request fails.
    virtual CGCmpSpriteText* RequestText(const int32_t* font, const char* text, int32_t x, int32_t y, int32_t advance,
                                         float scaleX, float scaleY, int32_t layer);
    virtual int RegistDrawQueue(int32_t layer, CGComponent* component);
    virtual int ClearDrawQueues();
    virtual int IsMoveCategoryEmpty(int32_t category);
    virtual int KillMoveCategory(int32_t category);
    virtual int OnAffect(CGComponent* attacker, CGComponent* target);
    virtual int RemoveDeadComponents();
    virtual int SetFrameCount(int32_t n);
    virtual int SetFrameCounting(int32_t flag);
    virtual int CountFrame();
    virtual int32_t GetFrameCount();
    virtual int SetEventStep(int32_t n);
    virtual int NextEventStep();
    virtual int32_t GetEventStep();
    virtual int CountUpEventFrame();
    virtual int32_t GetEventFrame();
    // Ground polygons of the world cell under (x, y), or the one under (x, y, z).
    virtual int DrawParaPolysInCell(float x, float y);
    virtual int DrawParaPolyAt(float x, float y, float z);
    // Building from the property manager's properties (by name when byName
    // is 1, else by the indices name resolution stored). A failed build
    // leaves nothing behind; the caller requests the result itself.
    virtual CGComponent* BuildComponent(CGProp* prop, int32_t byName);
    virtual CGComponent* BuildComponent(_ReqSheetComponent* sheet, int32_t byName);
    virtual CGComponent* BuildEnemy(_ReqSheetComponent* sheet, int32_t byName);
    virtual CGComponent* BuildEneShot(_ReqSheetEneShot* sheet, int32_t byName);
    // An enemy of an enemy map, its property taken by name or by the unit's code.
    virtual CGComponent* BuildEnemy(_ReqSheetEneMapUnit* unit, int32_t byName);
    // Programmed components are the game scenes' own; this base has none.
    virtual CGComponent* BuildEmbeddedComponent(CGProp* prop);
    virtual CGComponent* ConfigureComponent(CGProp* prop, int32_t byName);
    virtual CGComponent* ConfigureEnemy(CGProp* prop, int32_t byName);
    virtual CGComponent* ConfigureEneShot(CGProp* prop, int32_t byName);
    virtual CGCmpScript* CreateScriptComponent();
    virtual CGCmpEnemy* CreateEnemy();
    virtual CGCmpEneShot* CreateEneShot();
    virtual int ConfigureProp(CGCmpScript* component, CGProp* prop, int32_t byName);
    virtual int ConfigureMovers(CGCmpScript* component, CGProp* prop, int32_t byName);
    virtual int ConfigureDrawers(CGCmpScript* component, CGProp* prop, int32_t byName);
    virtual CGMover* ConfigureMover(CGMoverDesc* desc, int32_t byName);
    virtual CGDrawer* ConfigureDrawer(CGDrawerDesc* desc, int32_t byName);
    virtual CGDrawer* ConfigureDrawer3DObject(CGDrawerDesc* desc, int32_t byName);
    virtual CGDrawer* ConfigureDrawerSprite(CGDrawerDesc* desc, int32_t byName);
    int ReadPropData(const char* fileName);

    // Hit checks over the meshes (or over a whole category).
    virtual int GetHittingComponentsInMesh(CGHitAreaModel* model, const CGCoordinate* coord, CGBGMesh* mesh,
                                           CDArray<CGComponent*>& out);
    virtual int GetHittingComponentsInCategory(CGHitAreaModel* model, const CGCoordinate* coord, int32_t category,
                                               CDArray<CGComponent*>& out);
    virtual int GetHittingComponents(CGComponent* component, CGBGMesh* mesh, CDArray<CGComponent*>& out);
    virtual int ExecuteHitCheck(CGComponent* component, CGBGMesh* mesh);
    virtual int ExecuteHitCheck(CGComponent* component, CGHitAreaModel* model, int32_t category);
    virtual int HitCheck(CGComponentList* list, CGBGMesh* mesh);

    int SetPause(int32_t flag) { m_pause = flag; return 1; }
    int32_t GetPause() const { return m_pause; }
    int SetNextStageCode(int32_t code) { m_nextStageCode = code; return 1; }
    int32_t GetMoveCategoryCount() const { return m_categories.GetCount(); }
    int32_t GetDrawLayerCount() const { return static_cast<int32_t>(m_queues.size()); }
    CGComponentList* GetMoveCategory(int32_t category) const;
    // This frame's queue of a layer.
    const std::vector<CGComponent*>* GetDrawQueue(int32_t layer) const;
    CGBGMesh* GetBGMeshOf(int32_t category);
    CGMapData* GetMapData() { return &m_mapData; }
    CGParaWorld* GetParaWorld() { return &m_paraWorld; }

    int ClearBGMeshes();
    int RegistBGMesh(int32_t category);

    // A measuring tool's look at drawing (the overdraw benchmark): called by
    // Draw before its clear with -1, before each layer with its index and
    // after the last with the layer count. Null, the default, calls nothing.
    using LayerProbe = void (*)(int32_t layer);
    static void SetLayerProbe(LayerProbe probe);

protected:
    int MoveAllCategories(uint32_t ms);
    int EvaluateAllMoveResults();
    // Draw order of layer 17: nulls first, then larger depth keys first; equal
    // keys keep their queue order.
    void SortDepthLayer();

    CDObjArray<CGComponentList> m_categories;
    std::vector<std::vector<CGComponent*>> m_queues;
    // The depth sort's entries (draw rank of the key, component) and the radix
    // sort's second buffer; kept from frame to frame.
    struct DepthEntry {
        uint32_t rank;
        CGComponent* component;
    };
    std::vector<DepthEntry> m_depthOrder;
    std::vector<DepthEntry> m_depthScratch;
    int32_t m_pause;
    CGBGMesh m_meshes[3];
    // Scratch lists of the hit checks, kept from frame to frame.
    CDArray<CGComponent*> m_hitCandidates;
    CDArray<CGComponent*> m_hitTargets;
    CGMapData m_mapData;
    CGParaWorld m_paraWorld;
    float m_moveStep;
    int32_t m_forceDraw;
    int32_t m_eventStep;
    int32_t m_eventFrame;
    int32_t m_frameCounting;
    int32_t m_frameCount;
    int32_t m_skipPresent;
    int32_t m_nextStageCode;
    int32_t m_linkCode;
    int32_t m_debugFont;
    int32_t m_debugInfo;
};
