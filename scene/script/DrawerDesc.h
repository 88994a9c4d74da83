// A drawer description: which drawer a component built from a property gets,
// with its pattern, scale, draw layer and animation.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

// Unset is -1 so it stays apart from the two real kinds, which start at 0. The type is held as a
// plain int32_t in m_type, not as this enum.
enum DrawerDescType : int32_t {
    DrawerDesc_Unset = -1,
    DrawerDesc_3DObject = 0,
    DrawerDesc_2DAnim = 1,
};

// Sizes the two per-axis arrays m_forceCoord and m_forceCoordValue, which hold one flag and one
// value at each index from 0 to 5.
constexpr int32_t DRAWER_FORCE_AXES = 6;

// Holds one drawer description. Each Configure call takes the fields of one kind: the 3D object
// takes four scales, force flags and force values, and the 2D animation takes two scales and a
// frame count.
class CGDrawerDesc : public CUtils {
public:
    CGDrawerDesc();
    CGDrawerDesc(const CGDrawerDesc& other);
    ~CGDrawerDesc() override;

    virtual int InitMembers();
    virtual int CopyMembers(const CGDrawerDesc& other);
    virtual int Release();
    virtual int Clear();
    virtual int Initialize();
    virtual int SetType(int32_t type);
    virtual int32_t GetType() const;
    virtual int SetPatternName(const CGStr& name);
    virtual int SetPatternName(const char* name);
    virtual const CGStr& GetPatternName() const;
    virtual int SetPatternIndex(int32_t index);
    virtual int32_t GetPatternIndex() const;
    virtual int SetScale(float s0, float s1, float s2, float s3);
    // 0.0 outside 0..3.
    virtual float GetScale(int32_t i) const;
    virtual int32_t AddLayer(int32_t layer);
    // -1 outside the list.
    virtual int32_t GetLayer(int32_t i) const;
    virtual int32_t GetLayerCount() const;
    virtual int SetFrames(int32_t frames);
    virtual int32_t GetFrames() const;
    virtual int SetPatternCount(int32_t count);
    virtual int32_t GetPatternCount() const;
    virtual int SetPatternInterval(int32_t interval);
    virtual int32_t GetPatternInterval() const;
    virtual int IsForceCoord() const;
    virtual int SetForceCoord(int32_t i, int32_t flag);
    virtual int32_t GetForceCoord(int32_t i) const;
    virtual const int32_t* GetForceCoords() const;
    virtual int SetForceCoordValue(int32_t i, float value);
    virtual float GetForceCoordValue(int32_t i) const;
    virtual const float* GetForceCoordValues() const;
    // The pattern name -> index in the scene's graphics layer.
    virtual int NameResolve();
    virtual int Configure3DObject(const char* patternName, float s0, float s1, float s2, float s3,
                                  int32_t patternCount, int32_t patternInterval, int32_t layer,
                                  const int32_t* forceFlags, const float* forceValues);
    virtual int Configure2DAnim(const char* patternName, float scaleX, float scaleY, int32_t layer, int32_t frames,
                                int32_t patternCount, int32_t patternInterval);
    virtual CGDrawerDesc& operator=(const CGDrawerDesc& other);

    int SetName(const char* name) { return m_name.Set(name); }
    int SetName(const CGStr& name) { return m_name.Set(name.GetText()); }
    const CGStr& GetName() const { return m_name; }
    int32_t GetEmbeddedCode() const { return m_embeddedCode; }

#ifdef MZ_EDITOR_BUILD
    // Editor build: the entry of the "DrawerDesc" block (editor/engine/).
    CDObjArray<CGStr> GenerateScript() const;
    // The Solid and Sprite variants sit beside GenerateScript and, like it, return their script as
    // an array of strings.
    CDObjArray<CGStr> GenerateScriptSolid() const;
    CDObjArray<CGStr> GenerateScriptSprite() const;

#endif
private:
    CGStr m_name;
    // Stored as int32_t to match SetType's parameter and GetType's result, rather than as
    // DrawerDescType.
    int32_t m_type;
    int32_t m_embeddedCode;
    CGStr m_patternName;
    int32_t m_patternIndex;
    // Four entries match SetScale's four arguments, while Configure2DAnim passes only two scales.
    float m_scale[4];
    // A growable list, unlike the fixed per-axis arrays, so one description can carry any number
    // of draw layers.
    CDArray<int32_t> m_layers;
    int32_t m_frames;
    int32_t m_patternCount;
    int32_t m_patternInterval;
    // Parallel to m_forceCoordValue: index k in each array refers to the same axis.
    int32_t m_forceCoord[DRAWER_FORCE_AXES];
    float m_forceCoordValue[DRAWER_FORCE_AXES];
};
