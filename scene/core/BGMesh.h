// Hit-candidate grid: components filed into the cells their hit-area models
// cover, so that an attacker tests only the candidates under its own boxes.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "base/Utils.h"

class CGComponent;
class CGHitAreaModel;

class CGBGMesh : public CUtils {
public:
    CGBGMesh();
    ~CGBGMesh() override;

    int Initialize(float x0, float y0, float x1, float y1, int32_t columns, int32_t rows);
    // Empties every cell; the storage stays.
    int Clear();
    int AddComponent(CGComponent* component);
    // AddComponent for every live member of a category list, from its head.
    int AddList(CGComponent* head);
    int GetComponentList(int32_t colFrom, int32_t colTo, int32_t rowFrom, int32_t rowTo, int32_t reset,
                         CDArray<CGComponent*>& out);
    // Cells under a box (x0, y0)-(x1, y1); an empty range has from > to.
    void GetCellRange(float x0, float y0, float x1, float y1, int32_t& colFrom, int32_t& colTo, int32_t& rowFrom,
                      int32_t& rowTo) const;
    // Cells under one model of a component at its global position.
    void GetCellRange(const CGComponent* component, CGHitAreaModel* model, int32_t& colFrom, int32_t& colTo,
                      int32_t& rowFrom, int32_t& rowTo) const;

    int32_t GetColumnCount() const { return m_columns; }
    int32_t GetRowCount() const { return m_rows; }
    int32_t GetCellCount(int32_t column, int32_t row) const;

private:
    struct Span {
        int32_t v[4];  // column from, row from, column to, row to
    };
    Span Cells(float x0, float y0, float x1, float y1) const;
    // Files component in this mesh under a model's box at (gx, gy).
    void FileBox(CGComponent* component, const float* box, float gx, float gy);
    void RemoveRepeats(CDArray<CGComponent*>& list);

    std::vector<std::vector<CGComponent*>> m_cells;  // row * columns + column
    // RemoveRepeats' table, kept between calls.
    std::vector<CGComponent*> m_seen;
    float m_x0, m_y0, m_x1, m_y1;
    float m_width, m_height;
    float m_cellWidth, m_cellHeight;
    int32_t m_columns;
    int32_t m_rows;
};

// The process-wide table of one mesh per move category; the current stage
// fills 9, 10 and 11.
CGBGMesh* GetBGMesh(int32_t category);
void SetBGMesh(int32_t category, CGBGMesh* mesh);
