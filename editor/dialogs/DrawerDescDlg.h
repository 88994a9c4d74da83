// A drawer description: a 3D object with its scales, patterns and forced
// coordinates, or a sprite animation with its scales, frames and sprites.
// Built-in drawers cannot be chosen: the game has none and could not read
// the file back.
#pragma once
#include <string>

#include "editor/dialogs/DefinitionDlg.h"

class CGDrawerDesc;

class CDrawerDescDlg : public CDefinitionDlg {
public:
    enum {
        IDC_NAME = 1080, IDC_KIND_3D = 1069, IDC_KIND_SPRITE = 1070, IDC_KIND_BUILTIN = 1065, IDC_ID = 1071,
        IDC_SPIN = 1072, IDC_OBJECT = 1066, IDC_SCALE_X = 1016, IDC_SCALE_Y = 1015, IDC_SCALE_Z = 1014,
        IDC_SCALE_W = 1008, IDC_PATTERN_COUNT = 1010, IDC_PATTERN_INTERVAL = 1011, IDC_SPRITE = 1067,
        IDC_SPRITE_SCALE_X = 1002, IDC_SPRITE_SCALE_Y = 1003, IDC_HAS_FRAMES = 1086, IDC_FRAMES = 1004,
        IDC_SPRITE_COUNT = 1005, IDC_SPRITE_INTERVAL = 1006, IDC_LAYER_3D = 1087, IDC_LAYER_SPRITE = 1085,
    };
    // The forced-coordinate checks and edits, X, Y, Z, Rx, Ry, Rz.
    static const int kForceChecks[6];
    static const int kForceEdits[6];

    explicit CDrawerDescDlg(CWnd* parent = nullptr);
    // The description to show (before the dialog runs); none for a new one.
    void SetDrawerDesc(CGDrawerDesc* desc) { m_desc = desc; }

    int m_kind = -1;     // 0 3D object, 1 sprite, 2 built-in
    std::string m_objectName;  // code page 932
    float m_scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    UINT m_patternCount = 1, m_patternInterval = 1;
    int m_force[6] = {};
    float m_forceValue[6] = {};
    std::string m_spriteName;  // code page 932
    float m_spriteScale[2] = {1.0f, 1.0f};
    int m_hasFrames = 0;
    UINT m_frames = 0;
    UINT m_spriteCount = 1, m_spriteInterval = 1;
    int m_layer = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    // The chosen pattern or sprites must exist; no built-in drawer.
    bool AcceptRest() override;

private:
    void FillLists();
    void TakeOver(const CGDrawerDesc& desc);
    // Selects the entry of a layer combo that shows the layer; a layer
    // outside the fixed choice stays as an extra entry rather than be lost.
    void SelectLayer(int comboId, int32_t layer);
    void EnableByKind();

    CGDrawerDesc* m_desc = nullptr;
};
