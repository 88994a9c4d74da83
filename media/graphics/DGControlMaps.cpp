// Map data and ground worlds in the layer's tables. The layer owns them from
// the moment they are handed in.
#include "media/graphics/DGControlBody.h"
#include "media/map/MapData.h"
#include "media/map/ParaWorld.h"

namespace {

// 1 only when index lies in [0, count) and the slot still holds an object. Each failing case logs
// its own caller-supplied message and returns 0. Removed slots stay in the table as null, so
// removing the same index twice stops at the third check.
template <typename T>
int checkRemove(CDArray<T*>& table, int index, const char* negative, const char* tooLarge, const char* removed)
{
    if (index < 0) {
        PrintError("%s", negative);
        return 0;
    }
    if (index >= table.GetCount()) {
        PrintError("%s", tooLarge);
        return 0;
    }
    if (!*table.GetAt(index)) {
        PrintError("%s", removed);
        return 0;
    }
    return 1;
}

} // namespace

// A null map is refused with -1 before StoreResource is reached; StoreResource receives the same
// failure text for its own errors.
int CDGControlBody::AddMapData(const char* name, CGMapData* map)
{
    const char* failed = "CDGControlBody::AddMapData : マップデータを追加できませんでした。\n";
    if (!map) {
        PrintError("%s", failed);
        return -1;
    }
    return StoreResource(m_maps, m_mapNames, map, name, failed);
}

int CDGControlBody::AddParaWorld(const char* name, CGParaWorld* world)
{
    const char* failed = "CDGControlBody::AddParaWorld : パラレルワールドを追加できませんでした。\n";
    if (!world) {
        PrintError("%s", failed);
        return -1;
    }
    return StoreResource(m_paraWorlds, m_paraWorldNames, world, name, failed);
}

int CDGControlBody::RemoveMapData(int index)
{
    if (!checkRemove(m_maps, index, "CDGControlBody::RemoveMapData : lMapIndexに負のインデックス番号が指定されました。\n",
                     "CDGControlBody::RemoveMapData : lMapIndexに指定されたインデックス番号が大きすぎます。\n",
                     "CDGControlBody::RemoveMapData : マップデータが削除済みです。\n"))
        return 0;
    // A reference into the table, so the null written below lands in the slot itself. The name is
    // unregistered first, while m is still alive to supply it.
    CGMapData*& m = *m_maps.GetAt(index);
    Unregister(m_mapNames, m->GetName(), index);
    delete m;
    m = nullptr;
    return 1;
}

int CDGControlBody::RemoveParaWorld(int index)
{
    if (!checkRemove(m_paraWorlds, index,
                     "CDGControlBody::RemoveParaWorld : lParaIndexに負のインデックス番号が指定されました。\n",
                     "CDGControlBody::RemoveParaWorld : lParaIndexに指定されたインデックス番号が大きすぎます。\n",
                     "CDGControlBody::RemoveParaWorld : パラレルワールドが削除済みです。\n"))
        return 0;
    CGParaWorld*& w = *m_paraWorlds.GetAt(index);
    Unregister(m_paraWorldNames, w->GetName(), index);
    delete w;
    w = nullptr;
    return 1;
}

CGMapData* CDGControlBody::GetMapData(int index)
{
    return index >= 0 && index < m_maps.GetCount() ? *m_maps.GetAt(index) : nullptr;
}

CGParaWorld* CDGControlBody::GetParaWorld(int index)
{
    return index >= 0 && index < m_paraWorlds.GetCount() ? *m_paraWorlds.GetAt(index) : nullptr;
}

// Lookup goes through GetMapData, so a bad index and a removed slot both end in the same
// could-not-get-map line.
int CDGControlBody::DrawMapData(int map, int alpha, const D3DXMATRIX* world)
{
    CGMapData* m = GetMapData(map);
    if (!m) {
        PrintError("CDGControlBody::DrawMapData : マップを取得できませんでした。\n");
        return 0;
    }
    if (!m->Draw(world, alpha)) {
        PrintError("CDGControlBody::DrawMapData : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

// Draws with an identity world matrix and alpha 255 through the full overload.
int CDGControlBody::DrawMapData(int map)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return DrawMapData(map, 255, &identity);
}

// Deletes the object in every slot (null slots are a no-op for delete) and then empties both
// tables. The name hashes are not touched here.
void CDGControlBody::DeleteMapTables()
{
    for (int32_t i = 0; i < m_maps.GetCount(); ++i) delete *m_maps.GetAt(i);
    m_maps.RemoveAll();
    for (int32_t i = 0; i < m_paraWorlds.GetCount(); ++i) delete *m_paraWorlds.GetAt(i);
    m_paraWorlds.RemoveAll();
}
