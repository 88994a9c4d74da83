// The machine-level settings of the game, read once from "Tarvo.cfg".
#pragma once
#include "base/Utils.h"
#include "base/Veltra2.h"

class CGSystemConfig : public CUtils {
public:
    static CGSystemConfig* GetInstance();
    static int ReleaseInstance();

    CGSystemConfig();
    ~CGSystemConfig() override;

    int LoadConfig(const char* path);
    int LoadConfig(const CGStr& path);

    int SetPath(const CGStr& path);
    int SetForce16bit(int value);
    int SetGDIText(int value);
    int SetFullScreen(int value);
    int SetStencilDepth16bit(int value);

    CGStr GetPath() const;
    int GetForce16bit() const { return m_Force16bit; }
    int GetGDIText() const { return m_GDIText; }
    int GetFullScreen() const { return m_FullScreen; }
    int GetStencilDepth16bit() const { return m_StencilDepth16bit; }

private:
    CGStr m_Path;
    int32_t m_Force16bit;
    int32_t m_GDIText;
    int32_t m_FullScreen;
    int32_t m_StencilDepth16bit;
};

// Reads the blocks "DoGA_LSeries_Settings" and "ScreenSettings"; other blocks
// of the file (the input key table among them) are passed over.
class CGConfigReader : public CVELTRA2 {
public:
    ~CGConfigReader() override = default;
    int Exec() override;

    int ExecDoGA_LSeries_Settings(int index);
    int ExecScreenSettings(int index);
    int OnDoGA_LSeries_SettingsPath(int index);
    int OnScreenSettingsForce16bit(int index);
    int OnScreenSettingsGDIText(int index);
    int OnScreenSettingsFullScreen(int index);
    int OnScreenSettingsStencilDepth16bit(int index);

private:
    // The four screen keys share one shape: key "=" TRUE/FALSE.
    int OnScreenSettingsKey(int index, const char* key, int (CGSystemConfig::*setter)(int));
};
