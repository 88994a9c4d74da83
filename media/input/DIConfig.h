// Reader of the input blocks of a script: "TrrigerSettings" names triggers (a
// joystick button with a key), "InputSemantics" names assignments of up to 32
// logical buttons, each given by a trigger name.
#pragma once
#include "base/Containers.h"
#include "base/Veltra2.h"
#include "media/input/DIControl.h"

class CGDIConfig : public CVELTRA2 {
public:
    CGDIConfig();
    ~CGDIConfig() override;

    // Triggers are read before assignments, whatever the order of the blocks.
    int Exec() override;
    // An absent name finds an all-zero record: test with Contains.
    CGHash<_DISemantics>& GetSemanticsHash() { return m_Semantics; }
    // Virtual-key code of a key text ("Z", "z", "5", "RETURN", "F24" ...), 0 for none.
    static uint8_t GetKeyCode(const char* text);

    int32_t ExecTrrigerSettings(int32_t index);
    int32_t ExecInputSemantics(int32_t index);
    int32_t OnTrrigerSettingsTrriger(int32_t index);
    int32_t OnInputSemantics(int32_t index);

private:

    CGHash<_DITrrigerInfo> m_Trrigers;
    CGHash<_DISemantics> m_Semantics;
};
