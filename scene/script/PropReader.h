// Reader of a scene's property script: properties, mover and drawer
// descriptions and time charts, into the property manager.
#pragma once
#include <cstdint>

#include "scene/script/MTCDataReader.h"

class CGProp;

class CGPropReader : public CGMTCDataReader {
public:
    ~CGPropReader() override = default;

    // Clears the reader and sets the delimiters of property scripts.
    int Initialize();
    // Reads the blocks into the property manager and resolves its names; the
    // charts read move to the manager (GetCharts then holds their names, empty).
    int Exec() override;

    int32_t ExecComponentProperty(int32_t index);
    int32_t ExecMoverDesc(int32_t index);
    int32_t ExecDrawerDesc(int32_t index);

    int32_t OnComponentProperty_ScriptComponent(int32_t index);
    int32_t OnComponentProperty_ScriptComponent_Mover(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_Drawer(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_HitArea(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_HitAreaModel(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_HitAreaModel_BoundaryBox(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_HitAreaModel_ZRotateBox(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_EnableDamaging(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_EnableAttacking(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_Shield(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_Power(int32_t index, int32_t prop);
    int32_t OnComponentProperty_ScriptComponent_Score(int32_t index, int32_t prop);
    int32_t OnComponentProperty_EmbeddedComponent(int32_t index);
    int32_t OnExecMoverDesc_TimeChart(int32_t index);
    int32_t OnExecMoverDesc_Embedded(int32_t index);
    int32_t OnDrawerDesc_Solid(int32_t index);
    int32_t OnDrawerDesc_Sprite(int32_t index);
    int32_t GetLayer(int32_t index, int32_t& layer);

private:
    // "(" x0 "," y0 "," z0 "," x1 "," y1 "," z1 ")" from index; box gets the six values.
    int32_t ReadBox(int32_t index, float* box);
    // "," then the box, from the "," after the model type.
    int32_t ReadModelBox(int32_t index, float* box);
    // Stores a new model of type T as model 0 of the property.
    template <typename T>
    int32_t StoreBox(int32_t line, int32_t next, int32_t prop, const float* box, const char* createFailure, const char* addFailure);
    int32_t ReadIntegerKeyword(int32_t index, int32_t prop, const char* keyword, int (*store)(CGProp&, int32_t),
                               const char* failure);
    int32_t ReadBoolKeyword(int32_t index, int32_t prop, const char* keyword, int (*store)(CGProp&, int32_t),
                            const char* failure);
};
