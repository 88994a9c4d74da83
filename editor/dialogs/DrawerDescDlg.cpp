/*
 * Edits a drawer description as either a 3D object or a sprite animation, plus a built-in kind
 * that is shown but always refused. OnInitDialog fills the pattern and layer combos, takes over
 * the description set by SetDrawerDesc if there is one, exchanges the data and enables the
 * controls of the chosen kind. Radio clicks change m_kind and re-enable the controls. On OK the
 * base checks the name and then calls AcceptRest. AcceptRest checks the kind's fields against the
 * scene graphics and settles m_layer and m_frames.
 */
#include "editor/dialogs/DrawerDescDlg.h"

#include <memory>

#include "editor/dialogs/NameRules.h"
#include "platform/Cp932.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/PropManager.h"

namespace {
using D = CDrawerDescDlg;
const DlgTemplate kTemplate = {"DrawerDesc", 330, 250, {
    {-1, DLG_STATIC, 7, 9, 40, 10, "Drawer名", 0},
    {D::IDC_NAME, DLG_EDIT, 50, 7, 150, 12, "", 0},
    {D::IDC_KIND_3D, DLG_RADIO, 7, 26, 80, 10, "3DObject", DLG_GROUP},
    {D::IDC_OBJECT, DLG_COMBO, 20, 40, 140, 100, "", DLG_SORT},
    {-1, DLG_STATIC, 20, 58, 30, 10, "スケール", 0},
    {D::IDC_SCALE_X, DLG_EDIT, 52, 56, 26, 12, "", 0},
    {D::IDC_SCALE_Y, DLG_EDIT, 80, 56, 26, 12, "", 0},
    {D::IDC_SCALE_Z, DLG_EDIT, 108, 56, 26, 12, "", 0},
    {D::IDC_SCALE_W, DLG_EDIT, 136, 56, 26, 12, "", 0},
    {-1, DLG_STATIC, 20, 74, 40, 10, "パターン数", 0},
    {D::IDC_PATTERN_COUNT, DLG_EDIT, 62, 72, 30, 12, "", 0},
    {-1, DLG_STATIC, 96, 74, 24, 10, "間隔", 0},
    {D::IDC_PATTERN_INTERVAL, DLG_EDIT, 122, 72, 30, 12, "", 0},
    {-1, DLG_STATIC, 20, 90, 40, 10, "レイヤー", 0},
    {D::IDC_LAYER_3D, DLG_COMBO, 62, 88, 100, 100, "", 0},
    {-1, DLG_GROUPBOX, 170, 22, 153, 100, "座標値を強制する", 0},
    {1103, DLG_CHECKBOX, 176, 34, 24, 10, "X", 0},
    {1007, DLG_EDIT, 202, 33, 40, 12, "", 0},
    {1104, DLG_CHECKBOX, 176, 48, 24, 10, "Y", 0},
    {1009, DLG_EDIT, 202, 47, 40, 12, "", 0},
    {1105, DLG_CHECKBOX, 176, 62, 24, 10, "Z", 0},
    {1012, DLG_EDIT, 202, 61, 40, 12, "", 0},
    {1106, DLG_CHECKBOX, 250, 34, 24, 10, "Rx", 0},
    {1013, DLG_EDIT, 276, 33, 40, 12, "", 0},
    {1107, DLG_CHECKBOX, 250, 48, 24, 10, "Ry", 0},
    {1017, DLG_EDIT, 276, 47, 40, 12, "", 0},
    {1108, DLG_CHECKBOX, 250, 62, 24, 10, "Rz", 0},
    {1018, DLG_EDIT, 276, 61, 40, 12, "", 0},
    {D::IDC_KIND_SPRITE, DLG_RADIO, 7, 126, 80, 10, "Sprite", 0},
    {D::IDC_SPRITE, DLG_COMBO, 20, 140, 140, 100, "", 0},
    {-1, DLG_STATIC, 20, 158, 30, 10, "スケール", 0},
    {D::IDC_SPRITE_SCALE_X, DLG_EDIT, 52, 156, 40, 12, "", 0},
    {D::IDC_SPRITE_SCALE_Y, DLG_EDIT, 96, 156, 40, 12, "", 0},
    {D::IDC_HAS_FRAMES, DLG_CHECKBOX, 20, 174, 70, 10, "総フレーム数", 0},
    {D::IDC_FRAMES, DLG_EDIT, 96, 172, 40, 12, "", 0},
    {-1, DLG_STATIC, 20, 190, 40, 10, "SP画像数", 0},
    {D::IDC_SPRITE_COUNT, DLG_EDIT, 62, 188, 30, 12, "", 0},
    {-1, DLG_STATIC, 96, 190, 24, 10, "間隔", 0},
    {D::IDC_SPRITE_INTERVAL, DLG_EDIT, 122, 188, 30, 12, "", 0},
    {-1, DLG_STATIC, 20, 206, 40, 10, "レイヤー", 0},
    {D::IDC_LAYER_SPRITE, DLG_COMBO, 62, 204, 100, 100, "", 0},
    {D::IDC_KIND_BUILTIN, DLG_RADIO, 170, 126, 100, 10, "組み込みDrawer", DLG_DISABLED},
    {-1, DLG_STATIC, 182, 142, 40, 10, "識別番号", 0},
    {D::IDC_ID, DLG_EDIT, 224, 140, 50, 12, "", 0},
    {D::IDC_SPIN, DLG_SPIN, 274, 140, 10, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 216, 230, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 273, 230, 50, 14, "キャンセル", 0},
}};

// Each layer combo offers only these layers, in this order; each entry's data carries the layer
// value that m_layer later takes.
const int32_t kLayers3D[] = {LAYER_3DOBJECT, LAYER_3DOBJECT_NOLIGHT, LAYER_ALPHAEFFECT};
const int32_t kLayersSprite[] = {LAYER_FLAT, LAYER_ALPHA2D, 19};  // 19: "平面画像 - 優先１"

// A null text becomes "", because a std::string cannot be built from a null pointer.
std::string text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

template <size_t N>
void fillLayers(CDataExchangeHost& host, int id, const int32_t (&layers)[N])
{
    // Entry i gets layers[i] as its item data, so a selection maps back to its layer; the first
    // entry is selected by default.
    std::vector<std::string> names;
    for (int32_t layer : layers) names.push_back(Cp932ToUtf8(GetDrawLayerName(layer)));
    host.SetItemStrings(id, names);
    for (size_t i = 0; i < N; ++i) host.SetItemData(id, static_cast<int>(i), layers[i]);
    host.SetItemSel(id, 0);
}
}  // namespace

// The two arrays run in parallel: index i pairs the check and the edit of one axis, just as
// m_force[i] pairs with m_forceValue[i].
const int CDrawerDescDlg::kForceChecks[6] = {1103, 1104, 1105, 1106, 1107, 1108};
const int CDrawerDescDlg::kForceEdits[6] = {1007, 1009, 1012, 1013, 1017, 1018};

CDrawerDescDlg::CDrawerDescDlg(CWnd* parent)
    : CDefinitionDlg(kTemplate, parent, IDC_ID, IDC_SPIN, "DrawerDesc名が指定されていません。",
                     &CGPropManager::HasDrawerDesc)
{
}

void CDrawerDescDlg::FillLists()
{
    CDGControl* dg = GetSceneDGControl();
    std::vector<std::string> objects, sprites;
    if (dg) {
        // The unique_ptr owns the returned array and frees it; a null array simply yields no
        // objects.
        std::unique_ptr<CDObjArray<CGStr>> names(dg->Get3DObjectNames());
        for (int32_t i = 0; names && i < names->GetCount(); ++i)
            if (const CGStr* n = names->GetAt(i); n && n->GetLength() > 0) objects.push_back(Cp932ToUtf8(n->GetText()));
        const int count = dg->GetSpriteCount(-1);
        for (int i = 0; i < count; ++i)
            if (CGStr n = dg->GetSpriteName(i); n.GetLength() > 0) sprites.push_back(Cp932ToUtf8(n.GetText()));
    }
    // Only the objects are sorted. The sprites keep the scene's order, because a sprite drawer
    // uses the chosen sprite and the ones that follow it.
    SortDialogStrings(objects);
    SetItemStrings(IDC_OBJECT, objects);
    // An empty list leaves nothing selected, and AcceptRest reports that later.
    SetItemSel(IDC_OBJECT, objects.empty() ? -1 : 0);
    fillLayers(*this, IDC_LAYER_3D, kLayers3D);
    SetItemStrings(IDC_SPRITE, sprites);
    SetItemSel(IDC_SPRITE, sprites.empty() ? -1 : 0);
    fillLayers(*this, IDC_LAYER_SPRITE, kLayersSprite);
}

void CDrawerDescDlg::SelectLayer(int comboId, int32_t layer)
{
    // Looks for the entry whose data equals the layer; e.g. LAYER_ALPHA2D in the sprite combo
    // selects entry 1.
    const int n = GetItemCount(comboId);
    for (int i = 0; i < n; ++i) {
        if (GetItemData(comboId, i) == layer) {
            SetItemSel(comboId, i);
            return;
        }
    }
    // A negative layer (TakeOver passes -1 when the description has no layers), or a layer without
    // a name, falls back to the first entry.
    const char* name = layer >= 0 ? GetDrawLayerName(layer) : nullptr;
    if (!name || !*name) {
        SetItemSel(comboId, 0);
        return;
    }
    // A named layer that is not in the list is appended with the layer as its data, so m_layer
    // keeps it; if adding fails, the first entry is chosen.
    const int at = AddItemString(comboId, Cp932ToUtf8(name));
    if (at < 0) {
        SetItemSel(comboId, 0);
        return;
    }
    SetItemData(comboId, at, layer);
    SetItemSel(comboId, at);
}

// Copies a description into the members before the first exchange. It must run after FillLists,
// because it selects layer entries and reads them back.
void CDrawerDescDlg::TakeOver(const CGDrawerDesc& desc)
{
    m_name = m_prevName = text(desc.GetName());
    // The id and the frame count are unsigned, so negative values clamp to 0; m_hasFrames is set
    // for any nonzero count, even a negative one.
    m_id = static_cast<UINT>(desc.GetEmbeddedCode() < 0 ? 0 : desc.GetEmbeddedCode());
    m_hasFrames = desc.GetFrames() != 0;
    m_frames = static_cast<UINT>(desc.GetFrames() < 0 ? 0 : desc.GetFrames());
    const int32_t layer = desc.GetLayerCount() > 0 ? desc.GetLayer(0) : -1;
    // The counts and scales of both kinds are reset to 1 first, so the kind not in use shows 1s if
    // the user switches to it.
    m_patternCount = m_patternInterval = m_spriteCount = m_spriteInterval = 1;
    for (float& s : m_scale) s = 1.0f;
    m_spriteScale[0] = m_spriteScale[1] = 1.0f;
    // Clamps negatives to 0; e.g. -3 becomes 0 and 5 stays 5.
    auto positive = [](int32_t v) { return static_cast<UINT>(v < 0 ? 0 : v); };
    if (desc.GetType() == DrawerDesc_3DObject) {
        m_kind = 0;
        m_objectName = text(desc.GetPatternName());
        for (int i = 0; i < 4; ++i) m_scale[i] = desc.GetScale(i);
        SelectLayer(IDC_LAYER_3D, layer);
        // m_layer is read back from the entry SelectLayer just selected, so it equals the layer
        // the combo shows.
        m_layer = static_cast<int>(GetItemData(IDC_LAYER_3D, GetItemSel(IDC_LAYER_3D)));
        m_patternCount = positive(desc.GetPatternCount());
        m_patternInterval = positive(desc.GetPatternInterval());
        for (int i = 0; i < 6; ++i) {
            m_force[i] = desc.GetForceCoord(i);
            m_forceValue[i] = desc.GetForceCoordValue(i);
        }
    } else if (desc.GetType() == DrawerDesc_2DAnim) {
        m_kind = 1;
        m_spriteName = text(desc.GetPatternName());
        m_spriteScale[0] = desc.GetScale(0);
        m_spriteScale[1] = desc.GetScale(1);
        SelectLayer(IDC_LAYER_SPRITE, layer);
        m_layer = static_cast<int>(GetItemData(IDC_LAYER_SPRITE, GetItemSel(IDC_LAYER_SPRITE)));
        m_spriteCount = positive(desc.GetPatternCount());
        m_spriteInterval = positive(desc.GetPatternInterval());
    } else {
        // Any other type counts as built-in, and m_layer takes the data of the sprite combo's
        // first entry.
        m_kind = 2;
        m_layer = static_cast<int>(GetItemData(IDC_LAYER_SPRITE, 0));
    }
}

BOOL CDrawerDescDlg::OnInitDialog()
{
    // FillLists must come first: the names below read its selections, and TakeOver needs the layer
    // entries.
    FillLists();
    m_kind = 0;
    // A new description starts on the first pattern of each list.
    Utf8ToCp932(GetItemString(IDC_OBJECT, GetItemSel(IDC_OBJECT)), m_objectName);
    Utf8ToCp932(GetItemString(IDC_SPRITE, GetItemSel(IDC_SPRITE)), m_spriteName);
    // When a description is being edited, TakeOver replaces the kind, the names, the layer and the
    // rest of these defaults.
    if (m_desc) TakeOver(*m_desc);
    UpdateData(FALSE);
    // This runs after the exchange, because the frames edit follows the check's state in the
    // control.
    EnableByKind();
    return TRUE;
}

void CDrawerDescDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Name(pDX, IDC_NAME, m_name);
    DDX_Radio(pDX, IDC_KIND_3D, m_kind);
    DDX_Text(pDX, IDC_ID, m_id);
    // The combos hold UTF-8 while the members stay in code page 932, so these locals carry the
    // text in both directions.
    std::string object = Cp932ToUtf8(m_objectName), sprite = Cp932ToUtf8(m_spriteName);
    DDX_CBString(pDX, IDC_OBJECT, object);
    const int scaleIds[4] = {IDC_SCALE_X, IDC_SCALE_Y, IDC_SCALE_Z, IDC_SCALE_W};
    for (int i = 0; i < 4; ++i) DDX_Text(pDX, scaleIds[i], m_scale[i]);
    DDX_Text(pDX, IDC_PATTERN_COUNT, m_patternCount);
    DDX_Text(pDX, IDC_PATTERN_INTERVAL, m_patternInterval);
    for (int i = 0; i < 6; ++i) {
        DDX_Check(pDX, kForceChecks[i], m_force[i]);
        DDX_Text(pDX, kForceEdits[i], m_forceValue[i]);
    }
    DDX_CBString(pDX, IDC_SPRITE, sprite);
    DDX_Text(pDX, IDC_SPRITE_SCALE_X, m_spriteScale[0]);
    DDX_Text(pDX, IDC_SPRITE_SCALE_Y, m_spriteScale[1]);
    DDX_Check(pDX, IDC_HAS_FRAMES, m_hasFrames);
    DDX_Text(pDX, IDC_FRAMES, m_frames);
    DDX_Text(pDX, IDC_SPRITE_COUNT, m_spriteCount);
    DDX_Text(pDX, IDC_SPRITE_INTERVAL, m_spriteInterval);
    // The members are converted back only when saving; an exchange that just fills the controls
    // leaves them unchanged.
    if (pDX->m_bSaveAndValidate) {
        Utf8ToCp932(object, m_objectName);
        Utf8ToCp932(sprite, m_spriteName);
    }
}

void CDrawerDescDlg::EnableByKind()
{
    // Controls of the kinds not chosen are disabled. The frames edit follows its check as the
    // control shows it, not m_hasFrames.
    const bool solid = m_kind == 0, anim = m_kind == 1;
    for (int id : {(int)IDC_OBJECT, (int)IDC_SCALE_X, (int)IDC_SCALE_Y, (int)IDC_SCALE_Z, (int)IDC_SCALE_W,
                   (int)IDC_LAYER_3D, (int)IDC_PATTERN_COUNT, (int)IDC_PATTERN_INTERVAL})
        EnableItem(id, solid);
    for (int i = 0; i < 6; ++i) {
        EnableItem(kForceChecks[i], solid);
        EnableItem(kForceEdits[i], solid);
    }
    for (int id : {(int)IDC_SPRITE, (int)IDC_SPRITE_SCALE_X, (int)IDC_SPRITE_SCALE_Y, (int)IDC_LAYER_SPRITE,
                   (int)IDC_HAS_FRAMES, (int)IDC_SPRITE_COUNT, (int)IDC_SPRITE_INTERVAL})
        EnableItem(id, anim);
    EnableItem(IDC_FRAMES, GetItemCheck(IDC_HAS_FRAMES) == BST_CHECKED);
    // The id and its spin are enabled only for the built-in kind, while that kind's radio is
    // always disabled.
    EnableItem(IDC_ID, m_kind == 2);
    EnableItem(IDC_SPIN, m_kind == 2);
    EnableItem(IDC_KIND_BUILTIN, false);
}

void CDrawerDescDlg::OnCommand(int id, int code)
{
    if (code == BN_CLICKED && (id == IDC_KIND_3D || id == IDC_KIND_SPRITE || id == IDC_KIND_BUILTIN)) {
        // m_kind is set straight from the clicked radio, without an exchange, so text typed in
        // other fields stays in the controls.
        m_kind = id == IDC_KIND_3D ? 0 : id == IDC_KIND_SPRITE ? 1 : 2;
        EnableByKind();
        return;
    }
    if (code == BN_CLICKED && id == IDC_HAS_FRAMES) {
        EnableByKind();
        return;
    }
    // All other commands go to the base class, which owns OK and the spin handling.
    CDefinitionDlg::OnCommand(id, code);
}

bool CDrawerDescDlg::AcceptRest()
{
    // This runs after OnOK's UpdateData(TRUE), so the members hold what was typed.
    CDGControl* dg = GetSceneDGControl();
    if (m_kind == 1) {
        const int first = dg ? dg->GetSpriteIndex(m_spriteName.c_str()) : -1;
        if (first < 0) {
            vlxname::Say(*this, "スプライトの選択が不正です。");
            return false;
        }
        // Widened to 64 bits so a huge count cannot wrap; e.g. first 5 with count 4 needs sprites
        // 5 to 8, so at least 9 sprites must exist. dg is non-null here, because first is negative
        // without it.
        if (int64_t{first} + m_spriteCount - 1 >= dg->GetSpriteCount(-1)) {
            vlxname::Say(*this, "先頭スプライトのインデックス＋SP画像数がSP登録数をオーバーしています。");
            return false;
        }
        if (m_spriteInterval == 0) {
            vlxname::Say(*this, "間隔には、1 以上の値を指定してください。");
            return false;
        }
    } else if (m_kind == 0) {
        // The object must exist by name in the scene; an empty selection fails here too.
        if (!dg || dg->Get3DObjectIndex(m_objectName.c_str()) < 0) {
            vlxname::Say(*this, "パターンの選択が不正です。");
            return false;
        }
        if (m_patternInterval == 0) {
            vlxname::Say(*this, "間隔には、1 以上の値を指定してください。");
            return false;
        }
    } else {
        // The game has no built-in drawers: a file naming one could not be read back.
        vlxname::Say(*this, "組み込みDrawerは指定できません。");
        return false;
    }
    // The layer is taken from the kind's combo only once the checks pass; with no selection,
    // m_layer keeps its previous value.
    const int combo = m_kind == 1 ? IDC_LAYER_SPRITE : IDC_LAYER_3D;
    if (const int sel = GetItemSel(combo); sel >= 0) m_layer = static_cast<int>(GetItemData(combo, sel));
    // When the frames check is off, the count is cleared, so a number left in the edit is not
    // kept.
    if (!m_hasFrames) m_frames = 0;
    return true;
}
