// Reader of a scene's property script: properties, mover and drawer
// descriptions and time charts, into the property manager.
#pragma once
#include <cstdint>
#include <span>

#include "scene/script/MTCDataReader.h"

class CGDrawerDesc;
class CGMoverDesc;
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
    // One setting of a drawer entry, "name = value": the form of its value and
    // where it goes (a text, a layer or an integer, or `count` floats or booleans).
    struct DrawerSetting {
        enum Form { kText, kLayer, kInteger, kFloats, kBools };
        const char* name;
        Form form;
        void* value;
        int count = 1;
    };

    // keyword "(" name ")": the index after ")".
    int32_t ReadNamed(int32_t index, const char* keyword, const char*& name);
    // "=" "(" n values read by `read`, separated by ",", then ")".
    template <typename T>
    int32_t ReadTuple(int32_t index, T* values, int n, int32_t (CVELTRA2::*read)(int32_t, T&) const);
    // "(" x0 "," y0 "," z0 "," x1 "," y1 "," z1 ")" from index; box gets the six values.
    int32_t ReadBox(int32_t index, float* box);
    // "," then the box, from the "," after the model type.
    int32_t ReadModelBox(int32_t index, float* box);
    // Stores a new model of type T as model 0 of the property.
    template <typename T>
    int32_t StoreBox(int32_t line, int32_t next, int32_t prop, const float* box, const char* createFailure, const char* addFailure);
    // keyword "(" value ")", the value read by `read` and given to the property
    // by `store`; a failed store is only logged.
    int32_t ReadValueKeyword(int32_t index, int32_t prop, const char* keyword,
                             int32_t (CVELTRA2::*read)(int32_t, int32_t&) const, int (CGProp::*store)(int32_t),
                             const char* failure);
    // A new mover description of that name, or null after the add or fetch
    // failure line of `where` naming a `kind` [name].
    CGMoverDesc* NewMoverDesc(int32_t line, const char* name, const char* where, const char* kind);
    // A new drawer description of that name, or null (after the add failure
    // line of `where` when the add failed).
    CGDrawerDesc* NewDrawerDesc(int32_t line, const char* name, const char* where);
    // The settings of a drawer entry up to its "}": the index after it, or -1
    // after a malformed value or a name not among `settings`.
    int32_t ReadDrawerSettings(int32_t index, const char* where, std::span<const DrawerSetting> settings);
};
