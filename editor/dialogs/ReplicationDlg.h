// Parameters of the replicator commands: what appears (a property, and for
// ReplicatorComponent the move category), how often and how many, where the
// spawns aim, an optional sound, the slave and matrix flags, and 63 floats in
// three groups of 21 (base values, the step per firing, the step within one
// firing; each position, velocity and acceleration on six axes, then alpha,
// its velocity and its acceleration).
//
// Names are matched exactly: a property that is not registered selects
// nothing (OK then asks for one), a sound that is not loaded stays as an
// entry of its own.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs/ExchangeDialog.h"
#include "scene/script/ComSet.h"

class CReplicationDlg : public CExchangeDialog {
public:
    enum {
        IDC_COUNT = 1002, IDC_INTERVAL = 1003, IDC_SPAWNS = 1004,
        IDC_AIM = 1081, IDC_PROP = 1082, IDC_SOUND = 1099, IDC_CATEGORY = 1105,
        IDC_SLAVE = 1100, IDC_MATRIX = 1101,
    };
    // The edit of float i (0 to 62).
    static int FloatId(int i);

    // categoryEditable 1 lets the user pick the move category. The property
    // and sound lists start as the manager's and the sound unit's.
    explicit CReplicationDlg(int categoryEditable, CWnd* parent = nullptr);
    int GetMoveCategory() const { return m_category; }

    std::vector<std::string> m_propNames;   // code page 932
    std::vector<std::string> m_soundNames;  // code page 932
    int m_category = 9;
    int m_aim = 0;
    std::string m_soundName;  // code page 932; "" for no sound
    std::string m_propName;   // code page 932
    UINT m_count = 0, m_interval = 0, m_spawns = 0;
    float m_floats[REPLICATOR_FLOAT_COUNT] = {};
    int m_slave = 0, m_matrix = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommand(int id, int code) override;
    void OnOK() override;

private:
    int m_categoryEditable;
};
