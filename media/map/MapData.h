// 3D maps read from DoGA L2P scene files: placed parts, each a 3D object of the
// graphics layer with its own transform and display attributes.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "base/Veltra2.h"
#include "platform/d3d/D3DX9.h"

// The display flags of one part, copied into each element placed with that part name.
class CGMapElementAttribute {
public:
    CGMapElementAttribute() { Initialize(); }
    CGMapElementAttribute(const CGMapElementAttribute&) = default;
    CGMapElementAttribute& operator=(const CGMapElementAttribute&) = default;
    virtual ~CGMapElementAttribute() {}

    // Defaults are visible, not billboard and lit, which is also what parts without a table entry
    // get.
    int Initialize()
    {
        m_visible = 1;
        m_billBoard = 0;
        m_noLight = 0;
        return 1;
    }
    int SetVisible(int32_t flag) { m_visible = flag; return 1; }
    int SetBillBoard(int32_t flag) { m_billBoard = flag; return 1; }
    // Sets the flag whatever the argument.
    int SetNoLight(int32_t) { m_noLight = 1; return 1; }
    int32_t IsVisible() const { return m_visible; }
    int32_t IsBillBoard() const { return m_billBoard; }
    int32_t IsNoLight() const { return m_noLight; }

private:
    int32_t m_visible;
    int32_t m_billBoard;
    int32_t m_noLight;
};

// One placed part: its transform, its 3D-object index and its attribute, drawn on its own.
class CGMapElement : public CUtils {
public:
    CGMapElement();
    CGMapElement(const CGMapElement& other);
    CGMapElement& operator=(const CGMapElement& other);
    ~CGMapElement() override;

    // Gives an identity matrix and index 0, so a default element would draw object 0 until
    // SetIndex is called.
    int Initialize();
    // values: position x, y, z, rotation x, y, z (radians), scale x, y, z.
    int Set(const D3DXMATRIX& matrix, const float values[9]);
    // A negative index makes Draw skip the element.
    int SetIndex(int32_t index) { m_index = index; return 1; }
    int SetName(const char* name) { return m_name.Set(name); }
    // Non-zero makes Draw reverse the cull mode while the element draws.
    int SetMirrored(int32_t flag) { m_mirrored = flag; return 1; }
    int SetAttribute(const CGMapElementAttribute& attribute) { m_attribute = attribute; return 1; }
    float GetValue(int32_t k) const;
    float GetScale(int32_t k) const;
    const CGStr& GetName() const { return m_name; }
    int32_t GetIndex() const { return m_index; }
    int32_t IsMirrored() const { return m_mirrored; }
    const D3DXMATRIX& GetMatrix() const { return m_matrix; }
    const CGMapElementAttribute& GetAttribute() const { return m_attribute; }
    int Draw(const D3DXMATRIX* matrix, int alpha);

private:
    // The element's own transform, applied before any parent matrix in Draw.
    D3DXMATRIX m_matrix;
    // Layout as described at Set. Draw reads position and rotation from here for billboards.
    float m_values[9];
    CGStr m_name;
    int32_t m_index;
    int32_t m_mirrored;
    CGMapElementAttribute m_attribute;
};

// A named list of placed parts, drawn in the order they were added.
class CGMapData : public CUtils {
public:
    CGMapData();
    ~CGMapData() override;

    int Initialize();
    int AddMapElement(const CGMapElement& element);
    int32_t GetCount() const { return m_elements.GetCount(); }
    // Null when out of range. The pointer is into the array and becomes stale if the array
    // changes.
    CGMapElement* GetMapElement(int32_t i) const;
    // Always returns 1. Per-element failures are only logged.
    int Draw(const D3DXMATRIX* matrix, int alpha);
    int SetName(const char* name) { return m_name.Set(name); }
    const CGStr& GetName() const { return m_name; }

private:
    CGStr m_name;
    CDObjArray<CGMapElement> m_elements;
};

// The state of one fram block while it is read.
class CGL2PElement : public CUtils {
public:
    // Holds the transform of one fram block while it is read. It is built from Move, Scale and the
    // SetRot calls and then turned into a CGMapElement.
    CGL2PElement() { Reset(); }
    ~CGL2PElement() override;

    int Reset();
    int Move(float x, float y, float z);
    int SetRotX(float radians) { m_rot[0] = radians; return 1; }
    int SetRotY(float radians) { m_rot[1] = radians; return 1; }
    int SetRotZ(float radians) { m_rot[2] = radians; return 1; }
    int Scale(float x, float y, float z);
    int SetName(const char* name) { return m_name.Set(name); }
    // Recomputes the full transform from the stored parts on every call.
    D3DXMATRIX GetMatrix() const;
    int32_t IsMirrored() const;
    // Index -1 for a name the table does not hold.
    CGMapElement GetMapElement(CGHash<int32_t>* objects) const;

private:
    // The product of all Move calls so far, not just the last one.
    D3DXMATRIX m_moveMatrix;
    // The product of all Scale calls so far. Its diagonal signs decide mirroring.
    D3DXMATRIX m_scaleMatrix;
    CGStr m_name;
    // The last Move call's values, stored into the element's value slots 0 to 2.
    float m_move[3];
    // Radians. Each SetRot call overwrites its axis.
    float m_rot[3];
    // The last Scale call's values, stored into the element's value slots 6 to 8.
    float m_scale[3];
};

// Builds CGMapData from L2P tokens. Set the tables, map and scale after Initialize and before
// Exec.
class CGL2PParser : public CVELTRA2 {
public:
    CGL2PParser();
    ~CGL2PParser() override;
    int Exec() override;

    int Initialize();
    int SetAttributeTable(CGHash<CGMapElementAttribute>* table) { m_attributes = table; return 1; }
    int SetMapData(CGMapData* map) { m_map = map; return 1; }
    // Multiplies only mov coordinates, not scal values or angles.
    int SetScale(float scale) { m_scale = scale; return 1; }
    int Set3DObjectTable(CGHash<int32_t>* table) { m_objects = table; return 1; }

    // Index of the first token at or after i outside /* */ comments, or -1.
    int32_t GetNextToken(int32_t i, CGStr& text) const;

private:
    int32_t OnFram(int32_t i);
    int32_t OnFramObj(int32_t i, CGL2PElement& element);
    int32_t OnFramMov(int32_t i, CGL2PElement& element);
    int32_t OnFramRot(int32_t i, CGL2PElement& element, int axis);
    int32_t OnFramScal(int32_t i, CGL2PElement& element);
    int32_t OnFramLight(int32_t i);
    int32_t OnFramEye(int32_t i);
    // "(" values... ")" with count numbers; the index after ")" or -1.
    int32_t ReadGroup(int32_t i, float* values, int count, const char* open, const char* close);

    // Looked up by part name. Null leaves every part with the default attribute.
    CGHash<CGMapElementAttribute>* m_attributes;
    CGMapData* m_map;
    // 1 after Initialize.
    float m_scale;
    CGHash<int32_t>* m_objects;
    // Part names already reported as missing from the object table, used only to avoid repeating
    // the warning.
    CGHash<int32_t> m_reportedUnknown;
};
