// Ground worlds: triangles in world space read from DoGA SUF files, with a grid
// over the x-y plane for point queries (z is the height).
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "base/Veltra2.h"
#include "platform/d3d/D3DX9.h"

class CGParaPoly : public CUtils {
public:
    CGParaPoly() { Initialize(); }
    CGParaPoly(const CGParaPoly& other);
    CGParaPoly& operator=(const CGParaPoly& other);
    ~CGParaPoly() override;

    int Initialize();
    int SetVertex(int32_t i, float x, float y, float z);
    const D3DXVECTOR3& GetVertex(int32_t i) const { return m_p[i]; }
    int MakeNormal();
    float GetPlaneValue(float x, float y, float z) const;
    int IsAbove(float x, float y, float z) const { return GetPlaneValue(x, y, z) >= 0.0f ? 1 : 0; }
    int ContainsXY(float x, float y) const;
    int GetHeight(float& z, float x, float y) const;
    int MakeBoundingBox();
    float GetMinX() const { return m_min.x; }
    float GetMinY() const { return m_min.y; }
    float GetMinZ() const { return m_min.z; }
    float GetMaxX() const { return m_max.x; }
    float GetMaxY() const { return m_max.y; }
    float GetMaxZ() const { return m_max.z; }
    const D3DXVECTOR3& GetNormal() const { return m_normal; }
    int Scaling(float s);
    int Draw();

private:
    D3DXVECTOR3 m_p[3];
    D3DXVECTOR3 m_min;
    D3DXVECTOR3 m_max;
    D3DXVECTOR3 m_normal;
};

class CGParaObj : public CUtils {
public:
    CGParaObj() : m_polys(10) {}
    CGParaObj(const CGParaObj& other);
    CGParaObj& operator=(const CGParaObj& other);
    ~CGParaObj() override;

    int Initialize();
    // Takes ownership; the index or -1.
    int32_t AddParaPoly(CGParaPoly* poly);
    int32_t GetCount() const { return m_polys.GetCount(); }
    CGParaPoly* GetParaPoly(int32_t i) const;
    int Scaling(float s);
    int Transform(const D3DXMATRIX& matrix);
    int CopyMembers(const CGParaObj& other);

private:
    CDArray<CGParaPoly*> m_polys;
};

class CGParaWorld : public CUtils {
public:
    using Cell = CDArray<CGParaPoly*>;
    // Far above any real ground: cells of the grid, and polygons listed in
    // cells (a polygon is listed in every cell its box touches).
    static constexpr int32_t kMaxGridCells = 65536;
    static constexpr int64_t kMaxGridEntries = int64_t{1} << 22;

    CGParaWorld();
    ~CGParaWorld() override;

    int Initialize();
    int AddParaPoly(const CGParaPoly& poly);
    int32_t GetCount() const { return m_polys.GetCount(); }
    CGParaPoly* GetParaPoly(int32_t i) const { return i >= 0 && i < m_polys.GetCount() ? m_polys.GetAt(i) : nullptr; }
    int MakeNormals();
    int MakePolyBoundingBox();
    int MakeBGMesh(int32_t columns, int32_t rows);
    int32_t GetColumn(float x) const;
    int32_t GetRow(float y) const;
    float GetMinX() const { return m_min.x; }
    float GetMinY() const { return m_min.y; }
    float GetMaxX() const { return m_max.x; }
    float GetMaxY() const { return m_max.y; }
    int32_t GetRowCount() const { return m_grid.GetCount(); }
    int32_t GetColumnCount() const { return m_grid.GetCount() > 0 ? m_grid.GetAt(0)->GetCount() : 0; }
    // Null while the world has no grid.
    Cell* GetCell(float x, float y) const;
    CGParaPoly* FindPoly(float x, float y, float z) const;
    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }

private:
    CGStr m_name;
    CDObjArray<CGParaPoly> m_polys;
    D3DXVECTOR3 m_min;
    D3DXVECTOR3 m_max;
    CDObjArray<CDObjArray<Cell>> m_grid;
};

class CGSUFParser : public CVELTRA2 {
public:
    CGSUFParser();
    ~CGSUFParser() override;
    int Exec() override;

    int Initialize();
    int SetParaObj(CGParaObj* obj) { m_obj = obj; return 1; }
    // As the L2P reader, but a token with empty text ends the tokens too.
    int32_t GetNextToken(int32_t i, CGStr& text) const;

private:
    int32_t OnObjSuf(int32_t i);
    int32_t OnObjSufAtr(int32_t i);
    int32_t OnObjSufPrim(int32_t i);
    int32_t ReadPrim(int32_t i, int perVertex, const char* openMessage, CDArray<D3DXVECTOR3>& vertices);
    int AddParaPolyToParaObj(const CDArray<D3DXVECTOR3>& vertices);

    CGParaObj* m_obj;
    CGStr m_attribute;
};
