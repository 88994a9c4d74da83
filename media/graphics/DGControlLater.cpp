// Operations whose resources (map data and ground worlds) are not part of the
// layer yet. Each one says so in the error log and fails; none pretends to work.
#include "media/graphics/DGControlBody.h"

namespace {

int notAvailable(const char* operation, int result)
{
    PrintError("CDGControlBody::%s : この機能はまだ使用できません。\n", operation);
    return result;
}

} // namespace

int CDGControlBody::AddMapData(const char*, CGMapData*) { return notAvailable("AddMapData", -1); }
int CDGControlBody::AddParaWorld(const char*, CGParaWorld*) { return notAvailable("AddParaWorld", -1); }
int CDGControlBody::DrawMapData(int, int, const D3DXMATRIX*) { return notAvailable("DrawMapData", 0); }
int CDGControlBody::DrawMapData(int) { return notAvailable("DrawMapData", 0); }

// Only range-checks the index against m_maps; an index that passes both checks still ends in the
// already-removed message and 0, so this version never deletes anything.
int CDGControlBody::RemoveMapData(int index)
{
    if (index < 0) {
        PrintError("CDGControlBody::RemoveMapData : lMapIndexに負のインデックス番号が指定されました。\n");
        return 0;
    }
    if (index >= m_maps.GetCount()) {
        PrintError("CDGControlBody::RemoveMapData : lMapIndexに指定されたインデックス番号が大きすぎます。\n");
        return 0;
    }
    PrintError("CDGControlBody::RemoveMapData : マップデータが削除済みです。\n");
    return 0;
}

// Same checks against m_paraWorlds, with the same outcome for an in-range index.
int CDGControlBody::RemoveParaWorld(int index)
{
    if (index < 0) {
        PrintError("CDGControlBody::RemoveParaWorld : lParaIndexに負のインデックス番号が指定されました。\n");
        return 0;
    }
    if (index >= m_paraWorlds.GetCount()) {
        PrintError("CDGControlBody::RemoveParaWorld : lParaIndexに指定されたインデックス番号が大きすぎます。\n");
        return 0;
    }
    PrintError("CDGControlBody::RemoveParaWorld : パラレルワールドが削除済みです。\n");
    return 0;
}

// Null for any index outside [0, count) and also for a slot that holds null.
CGMapData* CDGControlBody::GetMapData(int index)
{
    return index >= 0 && index < m_maps.GetCount() ? *m_maps.GetAt(index) : nullptr;
}

CGParaWorld* CDGControlBody::GetParaWorld(int index)
{
    return index >= 0 && index < m_paraWorlds.GetCount() ? *m_paraWorlds.GetAt(index) : nullptr;
}
