// Operations whose resources (sprites and graphics, text windows, meshes and
// billboards, map data and ground worlds, GDI text) are not part of the layer
// yet. Each one says so in the error log and fails; none pretends to work.
#include "media/graphics/DGControlBody.h"

namespace {

int notAvailable(const char* operation, int result)
{
    PrintError("CDGControlBody::%s : この機能はまだ使用できません。\n", operation);
    return result;
}

} // namespace

// Nothing can be stored in these tables yet, so there is nothing to delete,
// prepare or rebuild.
void CDGControlBody::DeleteLaterTables()
{
    m_sprites.RemoveAll();
    m_graphics.RemoveAll();
    m_textWindows.RemoveAll();
}

int CDGControlBody::PrepareResetTextWindows() { return 1; }
int CDGControlBody::ResetTextWindows() { return 1; }

int CDGControlBody::AddMesh(int, const char*, float) { return notAvailable("AddMesh", -1); }
int CDGControlBody::AddSPMesh(int, const char*, float) { return notAvailable("AddSPMesh", -1); }
int CDGControlBody::AddL2ExportedMeshRH(int, const char*, float) { return notAvailable("AddL2ExportedMeshRH", -1); }
int CDGControlBody::RemoveMesh(int, int) { return notAvailable("RemoveMesh", 0); }
int CDGControlBody::AxisReverseMesh(int, int, int) { return notAvailable("AxisReverseMesh", 0); }
int CDGControlBody::AxisReplaceMesh(int, int, int, int) { return notAvailable("AxisReplaceMesh", 0); }
int CDGControlBody::ScalingMesh(int, int, float) { return notAvailable("ScalingMesh", 0); }
int CDGControlBody::DrawBillBoard(int, float, float, float, int, float, float, float, float)
{
    return notAvailable("DrawBillBoard", 0);
}
int CDGControlBody::DrawBillBoardAxisZ(int, float, float, float, float, float, float, int, float, float, float, float)
{
    return notAvailable("DrawBillBoardAxisZ", 0);
}

int CDGControlBody::AddSprite(const char*, int, int*) { return notAvailable("AddSprite", -1); }
int CDGControlBody::RemoveSprite(int, int) { return notAvailable("RemoveSprite", 0); }
int CDGControlBody::RemoveSprite(int) { return notAvailable("RemoveSprite", 0); }
int CDGControlBody::SetSpriteRect(int, int, int, int, int) { return notAvailable("SetSpriteRect", 0); }
int CDGControlBody::SetSpriteRect(int, const RECT*) { return notAvailable("SetSpriteRect", 0); }
int CDGControlBody::SetSpriteCenter(int, int, int) { return notAvailable("SetSpriteCenter", 0); }
int CDGControlBody::GetSpriteCount(int) { return notAvailable("GetSpriteCount", -1); }
CDObjArray<CGStr>* CDGControlBody::GetSpriteNames()
{
    notAvailable("GetSpriteNames", 0);
    return nullptr;
}
CGStr CDGControlBody::GetSpriteName(int)
{
    notAvailable("GetSpriteName", 0);
    return CGStr();
}
int CDGControlBody::AddGraphic(const char*, int, int*) { return notAvailable("AddGraphic", -1); }
int CDGControlBody::RemoveGraphic(int, int) { return notAvailable("RemoveGraphic", 0); }
int CDGControlBody::RemoveGraphic(int) { return notAvailable("RemoveGraphic", 0); }
int CDGControlBody::SetGraphicRect(int, const RECT*) { return notAvailable("SetGraphicRect", 0); }
int CDGControlBody::SetGraphicView(int, BOOL, BOOL) { return notAvailable("SetGraphicView", 0); }
int CDGControlBody::GetGraphicCount(int) { return notAvailable("GetGraphicCount", -1); }
int CDGControlBody::DrawSprite(int, int, int, int, float, float, float, D3DCOLOR, float)
{
    return notAvailable("DrawSprite", 0);
}
int CDGControlBody::DrawSprite(int, int, int, float, float, float, D3DCOLOR, float) { return notAvailable("DrawSprite", 0); }
int CDGControlBody::DrawSprite(int, int, int, int, D3DCOLOR, float) { return notAvailable("DrawSprite", 0); }
int CDGControlBody::DrawSprite(int, int, int, D3DCOLOR, float) { return notAvailable("DrawSprite", 0); }
int CDGControlBody::DrawSprite(int, int, int, int, int, float, float, float, D3DCOLOR, float)
{
    return notAvailable("DrawSprite", 0);
}
int CDGControlBody::DrawSpriteNumber(int, int, int, int, int64_t, int, BOOL, D3DCOLOR, float)
{
    return notAvailable("DrawSpriteNumber", 0);
}
int CDGControlBody::DrawSpriteText(const int32_t*, int, int, float, float, int, const char*, D3DCOLOR, float)
{
    return notAvailable("DrawSpriteText", 0);
}
int CDGControlBody::DrawStretchSprite(int, int, int, int, int, int, float, D3DCOLOR, float)
{
    return notAvailable("DrawStretchSprite", 0);
}
int CDGControlBody::DrawStretchSprite(int, int, int, int, int, float, D3DCOLOR, float)
{
    return notAvailable("DrawStretchSprite", 0);
}
int CDGControlBody::DrawGraphic(int, int, int, int, D3DCOLOR, float) { return notAvailable("DrawGraphic", 0); }
int CDGControlBody::DrawGraphic(int, int, int, D3DCOLOR, float) { return notAvailable("DrawGraphic", 0); }
int CDGControlBody::DrawGraphicStretch(int, int, int, float, float, D3DCOLOR, float)
{
    return notAvailable("DrawGraphicStretch", 0);
}

int CDGControlBody::AddTW(const char*) { return notAvailable("AddTW", -1); }
int CDGControlBody::RemoveTW(int) { return notAvailable("RemoveTW", 0); }
int CDGControlBody::InitializeTW(int, const RECT*, int, int, int, BOOL, BOOL, const char*)
{
    return notAvailable("InitializeTW", 0);
}
int CDGControlBody::InitializeTW(int, const RECT*, int, const D3DXFONT_DESCA*) { return notAvailable("InitializeTW", 0); }
int CDGControlBody::AddTWString(int, const char*, ...) { return notAvailable("AddTWString", 0); }
int CDGControlBody::CatTWString(int, const char*, ...) { return notAvailable("CatTWString", 0); }
int CDGControlBody::GetCharHeight(int) { return notAvailable("GetCharHeight", -1); }
int CDGControlBody::DrawTW(int) { return notAvailable("DrawTW", 0); }
int CDGControlBody::DrawString(int, const char*, int, int, D3DCOLOR) { return notAvailable("DrawString", 0); }
int CDGControlBody::DrawStringShadow(int, const char*, int, int, D3DCOLOR, D3DCOLOR)
{
    return notAvailable("DrawStringShadow", 0);
}
CTextWindow* CDGControlBody::GetTW(int)
{
    return nullptr;
}

int CDGControlBody::AddMapData(const char*, CGMapData*) { return notAvailable("AddMapData", -1); }
int CDGControlBody::AddParaWorld(const char*, CGParaWorld*) { return notAvailable("AddParaWorld", -1); }
int CDGControlBody::DrawMapData(int, int, const D3DXMATRIX*) { return notAvailable("DrawMapData", 0); }
int CDGControlBody::DrawMapData(int) { return notAvailable("DrawMapData", 0); }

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

CGMapData* CDGControlBody::GetMapData(int index)
{
    return index >= 0 && index < m_maps.GetCount() ? *m_maps.GetAt(index) : nullptr;
}

CGParaWorld* CDGControlBody::GetParaWorld(int index)
{
    return index >= 0 && index < m_paraWorlds.GetCount() ? *m_paraWorlds.GetAt(index) : nullptr;
}

HDC CDGControl::GetDC(_DGDeviceInfo*)
{
    notAvailable("GetDC", 0);
    return nullptr;
}

int CDGControl::ReleaseDC(_DGDeviceInfo*, HDC dc)
{
    return dc ? notAvailable("ReleaseDC", 0) : 1;
}

HDC CDGControlBody::GetDC()
{
    return CDGControl::GetDC(&m_info);
}

int CDGControlBody::ReleaseDC(HDC dc)
{
    return CDGControl::ReleaseDC(&m_info, dc);
}
