// Editor build: the smaller additions to the base library, the coordinate and
// the component.
#include "base/EZConfig.h"
#include "base/LogFile.h"
#include "scene/core/Component.h"
#include "scene/core/Coordinate.h"

// A null key is logged and refused with 0; a null value is stored as an empty string, not skipped.
int CGEZConfig::AddData(const char* key, const char* value)
{
    if (!key) {
        PrintError("CGEZConfig::AddData : 名称に NULL が指定されました。\n");
        return 0;
    }
    m_values.SetAt(key, CGStr(value ? value : ""));
    return 1;
}

// Returns 0 and leaves m_matrix unchanged when the pointer is null.
int CGCoordinate::SetTransformMatrix(const D3DXMATRIX* matrix)
{
    if (!matrix) return 0;
    m_matrix = *matrix;
    return 1;
}

// Logs an error and returns 0 when the coordinate refuses the matrix, for example a null one.
int CGComponent::SetTransformMatrix(const D3DXMATRIX* matrix)
{
    if (!m_coord.SetTransformMatrix(matrix)) {
        PrintError("CGComponent::SetTransformMatrix : 処理に失敗しました。\n");
        return 0;
    }
    return 1;
}
