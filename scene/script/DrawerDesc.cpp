/*
 * Describes how an object is drawn: a type (3D object, 2D animation or unset), a pattern name that
 * NameResolve turns into an index through the scene's DGControl, four scales, a layer list, frame
 * and pattern counts, a pattern interval and per-axis forced coordinates. Configure3DObject and
 * Configure2DAnim start from Clear, then fill fields through the setters, logging and stopping at
 * the first failure. Clear resets every field except the descriptor's own name, Release also
 * empties that name, and CopyMembers carries every field across. NameResolve needs the type and
 * pattern name set first, and a scene whose DGControl can be obtained.
 */
#include "scene/script/DrawerDesc.h"

#include "base/LogFile.h"
#include "scene/core/SceneGraphics.h"

// The 10 goes to the layer array's constructor. The qualified call binds to this class's
// InitMembers rather than any override.
CGDrawerDesc::CGDrawerDesc() : m_layers(10)
{
    CGDrawerDesc::InitMembers();
}

// Delegating to the default constructor first gives every field its Clear value, so fields stay
// defined if CopyMembers stops early.
CGDrawerDesc::CGDrawerDesc(const CGDrawerDesc& other) : CGDrawerDesc()
{
    CGDrawerDesc::CopyMembers(other);
}

CGDrawerDesc::~CGDrawerDesc()
{
    CGDrawerDesc::Release();
}

int CGDrawerDesc::InitMembers()
{
    m_name.Clear();
    return CGDrawerDesc::Clear();
}

int CGDrawerDesc::CopyMembers(const CGDrawerDesc& other)
{
    // Self-copy returns 1 at once. Fields are copied in order, and the first failed string or
    // layer copy returns 0, leaving the fields before it already copied.
    if (&other == this) return 1;
    if (!m_name.Set(other.m_name.GetText())) return 0;
    m_type = other.m_type;
    m_embeddedCode = other.m_embeddedCode;
    if (!m_patternName.Set(other.m_patternName.GetText())) return 0;
    m_patternIndex = other.m_patternIndex;
    for (int i = 0; i < 4; ++i) m_scale[i] = other.m_scale[i];
    if (!m_layers.Copy(other.m_layers)) return 0;
    m_frames = other.m_frames;
    m_patternCount = other.m_patternCount;
    m_patternInterval = other.m_patternInterval;
    for (int i = 0; i < DRAWER_FORCE_AXES; ++i) {
        m_forceCoord[i] = other.m_forceCoord[i];
        m_forceCoordValue[i] = other.m_forceCoordValue[i];
    }
    return 1;
}

int CGDrawerDesc::Release()
{
    if (!Clear()) {
        PrintError("CGDrawerDesc::Release : 設定構成を破棄できませんでした。\n");
        return 0;
    }
    m_name.Clear();
    return 1;
}

// Resets to defaults: type unset, pattern index -1 (unresolved), scales 1, no layers, 0 frames,
// pattern count and interval 1, and no forced axes. The descriptor name is kept, and InitMembers
// and Release clear it separately.
int CGDrawerDesc::Clear()
{
    m_type = DrawerDesc_Unset;
    m_embeddedCode = 0;
    m_patternName = "";
    m_patternIndex = -1;
    for (int i = 0; i < 4; ++i) m_scale[i] = 1.0f;
    m_layers.RemoveAll();
    m_frames = 0;
    m_patternCount = 1;
    m_patternInterval = 1;
    for (int i = 0; i < DRAWER_FORCE_AXES; ++i) {
        m_forceCoord[i] = 0;
        m_forceCoordValue[i] = 0.0f;
    }
    return 1;
}

int CGDrawerDesc::Initialize()
{
    if (!Release()) {
        PrintError("CGDrawerDesc::Initialize : オブジェクトの内容の解放に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGDrawerDesc::SetType(int32_t type)
{
    m_type = type;
    return 1;
}

int32_t CGDrawerDesc::GetType() const
{
    return m_type;
}

int CGDrawerDesc::SetPatternName(const CGStr& name)
{
    return SetPatternName(name.GetText());
}

int CGDrawerDesc::SetPatternName(const char* name)
{
    // A null name is stored as empty text, which NameResolve later treats as no pattern.
    return m_patternName.Set(name ? name : "");
}

const CGStr& CGDrawerDesc::GetPatternName() const
{
    return m_patternName;
}

int CGDrawerDesc::SetPatternIndex(int32_t index)
{
    m_patternIndex = index;
    return 1;
}

int32_t CGDrawerDesc::GetPatternIndex() const
{
    return m_patternIndex;
}

int CGDrawerDesc::SetScale(float s0, float s1, float s2, float s3)
{
    m_scale[0] = s0;
    m_scale[1] = s1;
    m_scale[2] = s2;
    m_scale[3] = s3;
    return 1;
}

float CGDrawerDesc::GetScale(int32_t i) const
{
    // Out-of-range indices give 0.0f without logging, unlike the forced-coordinate getters.
    return (i >= 0 && i < 4) ? m_scale[i] : 0.0f;
}

int32_t CGDrawerDesc::AddLayer(int32_t layer)
{
    return m_layers.Add(layer);
}

int32_t CGDrawerDesc::GetLayer(int32_t i) const
{
    // Returns -1 for an index outside the list, for example index 1 when one layer was added.
    return (i >= 0 && i < m_layers.GetCount()) ? *m_layers.GetAt(i) : -1;
}

int32_t CGDrawerDesc::GetLayerCount() const
{
    return m_layers.GetCount();
}

int CGDrawerDesc::SetFrames(int32_t frames)
{
    m_frames = frames;
    return 1;
}

int32_t CGDrawerDesc::GetFrames() const
{
    return m_frames;
}

int CGDrawerDesc::SetPatternCount(int32_t count)
{
    m_patternCount = count;
    return 1;
}

int32_t CGDrawerDesc::GetPatternCount() const
{
    return m_patternCount;
}

int CGDrawerDesc::SetPatternInterval(int32_t interval)
{
    m_patternInterval = interval;
    return 1;
}

int32_t CGDrawerDesc::GetPatternInterval() const
{
    return m_patternInterval;
}

int CGDrawerDesc::IsForceCoord() const
{
    for (int i = 0; i < DRAWER_FORCE_AXES; ++i) {
        // Only a flag equal to exactly 1 counts, so a flag of 2 on every axis gives 0.
        if (m_forceCoord[i] == 1) return 1;
    }
    return 0;
}

int CGDrawerDesc::SetForceCoord(int32_t i, int32_t flag)
{
    // Valid indices are 0 to DRAWER_FORCE_AXES-1. Negative and too-large indices are logged
    // separately and leave the array unchanged.
    if (i < 0) {
        PrintError("CGDrawerDesc::SetForceCoord : 負のインデックスが指定されました。\n");
        return 0;
    }
    if (i >= DRAWER_FORCE_AXES) {
        PrintError("CGDrawerDesc::SetForceCoord : 指定されたインデックスが大きすぎます。\n");
        return 0;
    }
    m_forceCoord[i] = flag;
    return 1;
}

int32_t CGDrawerDesc::GetForceCoord(int32_t i) const
{
    if (i < 0) {
        PrintError("CGDrawerDesc::GetForceCoord : 負のインデックスが指定されました。\n");
        return 0;
    }
    if (i >= DRAWER_FORCE_AXES) {
        PrintError("CGDrawerDesc::GetForceCoord : 指定されたインデックスが大きすぎます。\n");
        return 0;
    }
    return m_forceCoord[i];
}

const int32_t* CGDrawerDesc::GetForceCoords() const
{
    // Points at the internal array of DRAWER_FORCE_AXES flags. It stays valid while this object
    // lives and reflects later SetForceCoord calls.
    return m_forceCoord;
}

int CGDrawerDesc::SetForceCoordValue(int32_t i, float value)
{
    if (i < 0) {
        PrintError("CGDrawerDesc::SetForceCoordValue : 負のインデックスが指定されました。\n");
        return 0;
    }
    if (i >= DRAWER_FORCE_AXES) {
        PrintError("CGDrawerDesc::SetForceCoordValue : 指定されたインデックスが大きすぎます。\n");
        return 0;
    }
    m_forceCoordValue[i] = value;
    return 1;
}

float CGDrawerDesc::GetForceCoordValue(int32_t i) const
{
    if (i < 0) {
        PrintError("CGDrawerDesc::GetForceCoordValue : 負のインデックスが指定されました。\n");
        return 0.0f;
    }
    if (i >= DRAWER_FORCE_AXES) {
        PrintError("CGDrawerDesc::GetForceCoordValue : 指定されたインデックスが大きすぎます。\n");
        return 0.0f;
    }
    return m_forceCoordValue[i];
}

const float* CGDrawerDesc::GetForceCoordValues() const
{
    return m_forceCoordValue;
}

int CGDrawerDesc::NameResolve()
{
    // Only 3D objects and 2D animations name a pattern. Any other type gets index -1 and counts as
    // resolved.
    if (m_type != DrawerDesc_3DObject && m_type != DrawerDesc_2DAnim) {
        m_patternIndex = -1;
        return 1;
    }
    CDGControl* layer = GetSceneDGControl();
    if (!layer) {
        PrintError("CGDrawerDesc::NameResolve : DGControl オブジェクトを取得できませんでした。\n");
        return 0;
    }
    const char* pattern = m_patternName.GetText();
    const bool named = pattern && *pattern;
    const bool solid = m_type == DrawerDesc_3DObject;
    int32_t index = -1;
    // A null or empty name skips the lookup and leaves -1, so it fails below with NULL in the
    // message. 3D objects are looked up in the 3D object table and 2D animations in the sprite
    // table.
    if (named) index = solid ? layer->Get3DObjectIndex(pattern) : layer->GetSpriteIndex(pattern);
    if (index == -1) {
        if (solid) {
            PrintError("CGDrawerDesc::NameResolve : ３Ｄオブジェクトのパターンコードの解決に失敗しました。（%s）\n",
                       named ? pattern : "NULL");
        } else {
            PrintError("CGDrawerDesc::NameResolve : スプライトのパターンコードの解決に失敗しました。（%s）\n",
                       named ? pattern : "NULL");
        }
        // On failure m_patternIndex keeps its earlier value, which is -1 after Clear.
        return 0;
    }
    m_patternIndex = index;
    return 1;
}

int CGDrawerDesc::Configure3DObject(const char* patternName, float s0, float s1, float s2, float s3,
                                    int32_t patternCount, int32_t patternInterval, int32_t layer,
                                    const int32_t* forceFlags, const float* forceValues)
{
    const char* failure = nullptr;
    // Clear runs first, so layers from an earlier configuration are removed and AddLayer leaves
    // exactly one.
    if (!Clear()) {
        failure = "内容の破棄に失敗しました。\n";
    } else if (!SetType(DrawerDesc_3DObject)) {
        failure = "タイプ設定に失敗しました。\n";
    } else if (!SetPatternName(patternName)) {
        failure = "パターン値の追加登録に失敗しました。\n";
    } else if (!SetScale(s0, s1, s2, s3)) {
        failure = "スケールの設定に失敗しました。\n";
    } else if (AddLayer(layer) < 0) {
        failure = "描画レイヤーの追加登録に失敗しました。\n";
    } else if (!SetPatternCount(patternCount)) {
        failure = "パターン数の設定に失敗しました。\n";
    } else if (!SetPatternInterval(patternInterval)) {
        failure = "間隔の設定に失敗しました。\n";
    } else {
        // Reads DRAWER_FORCE_AXES entries from each array, and a null array sets every axis to 0
        // or 0.0f. The loop stops at the first failed setter.
        for (int32_t i = 0; i < DRAWER_FORCE_AXES && !failure; ++i) {
            if (!SetForceCoord(i, forceFlags ? forceFlags[i] : 0)) {
                failure = "強制座標値指定のスイッチを設定できませんでした。\n";
            } else if (!SetForceCoordValue(i, forceValues ? forceValues[i] : 0.0f)) {
                failure = "強制座標値を設定できませんでした。\n";
            }
        }
    }
    if (failure) {
        PrintError("CGDrawerDesc::Configure3DObject : %s", failure);
        return 0;
    }
    return 1;
}

int CGDrawerDesc::Configure2DAnim(const char* patternName, float scaleX, float scaleY, int32_t layer, int32_t frames,
                                  int32_t patternCount, int32_t patternInterval)
{
    const char* failure = nullptr;
    if (!Clear()) {
        failure = "内容の破棄に失敗しました。\n";
    } else if (!SetType(DrawerDesc_2DAnim)) {
        failure = "タイプ設定に失敗しました。\n";
    } else if (!SetPatternName(patternName)) {
        failure = "パターン値の追加登録に失敗しました。\n";
    } else if (!SetScale(scaleX, scaleY, 1.0f, 1.0f)) {
        failure = "スケールの設定に失敗しました。\n";
    } else if (AddLayer(layer) < 0) {
        failure = "描画レイヤーの追加登録に失敗しました。\n";
    } else if (!SetFrames(frames)) {
        failure = "フレーム数の設定に失敗しました。\n";
    } else if (!SetPatternCount(patternCount)) {
        failure = "パターン数の設定に失敗しました。\n";
    } else if (!SetPatternInterval(patternInterval)) {
        failure = "間隔の設定に失敗しました。\n";
    }
    if (failure) {
        PrintError("CGDrawerDesc::Configure2DAnim : %s", failure);
        return 0;
    }
    return 1;
}

CGDrawerDesc& CGDrawerDesc::operator=(const CGDrawerDesc& other)
{
    // Always returns *this. When CopyMembers fails, the error is only logged and the object may be
    // partly copied.
    if (!CopyMembers(other)) PrintError("CGDrawerDesc::operator= : オブジェクトの内容複製に失敗しました。\n");
    return *this;
}
