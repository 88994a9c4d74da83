/*
 * Keeps a path and four screen flags in a lazily created singleton and fills them from a settings
 * script. LoadConfig runs a CGConfigReader through Initialize, Load and Exec, in that order. The
 * reader's Exec handles the DoGA_LSeries_Settings and ScreenSettings blocks, and each entry
 * handler writes its value into the GetInstance singleton through a setter. ReleaseInstance
 * deletes that singleton; the next GetInstance makes a new one with every flag 0.
 */
#include "scene/script/SystemConfig.h"

#include "base/LogFile.h"

#include <new>

namespace {
// Null until the first GetInstance, and again after ReleaseInstance.
CGSystemConfig* g_systemConfig = nullptr;
}

CGSystemConfig* CGSystemConfig::GetInstance()
{
    // The nothrow allocation means this can return null, which the reader's handlers treat as a
    // failed setting.
    if (!g_systemConfig) g_systemConfig = new (std::nothrow) CGSystemConfig();
    return g_systemConfig;
}

int CGSystemConfig::ReleaseInstance()
{
    // With no instance this deletes null and still returns 1.
    delete g_systemConfig;
    g_systemConfig = nullptr;
    return 1;
}

CGSystemConfig::CGSystemConfig()
    : m_Force16bit(0), m_GDIText(0), m_FullScreen(0), m_StencilDepth16bit(0)
{
}

CGSystemConfig::~CGSystemConfig()
{
    m_Path.Clear();
    m_Force16bit = m_GDIText = m_FullScreen = m_StencilDepth16bit = 0;
}

int CGSystemConfig::LoadConfig(const char* path)
{
    // Wraps the text and defers to the CGStr overload, adding one more log line on failure.
    CGStr p(path);
    if (!LoadConfig(p)) {
        PrintError("CGSystemConfig::LoadConfig : 読み込みに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGSystemConfig::LoadConfig(const CGStr& path)
{
    // Values are not reset first: a key the file does not name keeps its value.
    CGConfigReader reader;
    if (!reader.Initialize()) {
        PrintError("CGSystemConfig::LoadConfig : 初期化に失敗しました。\n");
        return 0;
    }
    if (!reader.Load(path)) {
        PrintError("CGSystemConfig::LoadConfig : ファイルの読み込みに失敗しました。\n");
        return 0;
    }
    if (!reader.Exec()) {
        PrintError("CGSystemConfig::LoadConfig : スクリプトの処理に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGSystemConfig::SetPath(const CGStr& path)
{
    // Returns Assign's result, which the Path handler treats as success or failure.
    return m_Path.Assign(path);
}

int CGSystemConfig::SetForce16bit(int value)
{
    // Each flag setter always returns 1, so a flag entry fails only on its syntax or a missing
    // instance.
    m_Force16bit = value;
    return 1;
}

int CGSystemConfig::SetGDIText(int value)
{
    m_GDIText = value;
    return 1;
}

int CGSystemConfig::SetFullScreen(int value)
{
    m_FullScreen = value;
    return 1;
}

int CGSystemConfig::SetStencilDepth16bit(int value)
{
    m_StencilDepth16bit = value;
    return 1;
}

CGStr CGSystemConfig::GetPath() const
{
    // Returns a CGStr by value.
    return m_Path;
}

int CGConfigReader::Exec()
{
    CDObjArray<CGStr> names(10);
    names.Add(CGStr("DoGA_LSeries_Settings"));
    names.Add(CGStr("ScreenSettings"));
    // Block order is fixed: DoGA_LSeries_Settings, then ScreenSettings, and an absent block is
    // skipped.
    if (!TakeInBlockTop(names, 0)) return 0;

    if (HasBlock("DoGA_LSeries_Settings")) {
        if (ExecDoGA_LSeries_Settings(m_blockTable.Find("DoGA_LSeries_Settings")) < 0) {
            PrintError("CGConfigReader::Exec : DoGA_LSeries_Settings ブロックの処理中にエラーが発生しました。\n");
            return 0;
        }
    }
    if (HasBlock("ScreenSettings")) {
        if (ExecScreenSettings(m_blockTable.Find("ScreenSettings")) < 0) {
            PrintError("CGConfigReader::Exec : ScreenSettings ブロックの処理中にエラーが発生しました。\n");
            return 0;
        }
    }
    return 1;
}

namespace {
// The settings blocks: a missing "{" has its own line, and running out of
// tokens is an unexpected end of the file.
CBlockTexts SettingsTexts(const char* where)
{
    CBlockTexts texts{where, BlockOpen::Brace, BlockEnd::Eof};
    return texts;
}
}  // namespace

int CGConfigReader::ExecDoGA_LSeries_Settings(int index)
{
    static const CBlockWord<int (CGConfigReader::*)(int)> kWords[] = {
        {"Path", &CGConfigReader::OnDoGA_LSeries_SettingsPath},
    };
    CBlockTexts texts = SettingsTexts("CGConfigReader::ExecDoGA_LSeries_Settings");
    // Kept as it has always been written, "Doga" and all.
    texts.braceWhere = "CGConfigReader::ExecDoga_LSeries_Settings";
    const char* failed = nullptr;
    int next = ReadBlock(index, texts, kWords, &failed);
    // Path is the only entry of this block, so the message always names it.
    if (failed) PrintError("CGConfigReader::ExecDoGA_LSeries_Settings : Path 設定に失敗しました。\n");
    return next;
}

int CGConfigReader::ExecScreenSettings(int index)
{
    static const CBlockWord<int (CGConfigReader::*)(int)> kWords[] = {
        {"Force16bit", &CGConfigReader::OnScreenSettingsForce16bit},
        {"GDIText", &CGConfigReader::OnScreenSettingsGDIText},
        {"FullScreen", &CGConfigReader::OnScreenSettingsFullScreen},
        {"StencilDepth16bit", &CGConfigReader::OnScreenSettingsStencilDepth16bit},
    };
    const char* failed = nullptr;
    // failed names the entry that failed, for the message below.
    int next = ReadBlock(index, SettingsTexts("CGConfigReader::ExecScreenSettings"), kWords, &failed);
    if (failed) PrintError("CGConfigReader::ExecScreenSettings : %s 設定に失敗しました。\n", failed);
    return next;
}

int CGConfigReader::OnDoGA_LSeries_SettingsPath(int index)
{
    // index is the keyword token; "=" must come right after it and the value right after that.
    // Example: "Path = data" sets the path to "data" and returns the index after it.
    if (IsToken(index + 1, "=") < 0) {
        PrintError("CGConfigReader::OnDoGA_LSeries_SettingsPath : %d行目 '=' がありません。\n", GetLine(index + 1));
        return -1;
    }
    CGStr path;
    int next = GetToken(index + 2, path);
    if (next < 0) return -1;
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!config || !config->SetPath(path)) {
        PrintError("CGConfigReader::OnDoGA_LSeries_SettingsPath : パスを設定できませんでした。\n");
        return -1;
    }
    return next;
}

int CGConfigReader::OnScreenSettingsKey(int index, const char* key, int (CGSystemConfig::*setter)(int))
{
    if (IsToken(index + 1, "=") < 0) {
        // key completes the handler's name in the message, such as OnScreenSettingsGDIText.
        PrintError("CGConfigReader::OnScreenSettings%s : %d行目 '=' がありません。\n", key, GetLine(index + 1));
        return -1;
    }
    int value = 0;
    // The value is read by GetBool; a missing instance or a setter returning 0 fails the whole
    // block.
    int next = GetBool(index + 2, value);
    if (next < 0) return -1;
    CGSystemConfig* config = CGSystemConfig::GetInstance();
    if (!config || !(config->*setter)(value)) {
        PrintError("CGConfigReader::OnScreenSettings%s : %sを設定できませんでした。\n", key, key);
        return -1;
    }
    return next;
}

int CGConfigReader::OnScreenSettingsForce16bit(int index)
{
    return OnScreenSettingsKey(index, "Force16bit", &CGSystemConfig::SetForce16bit);
}

int CGConfigReader::OnScreenSettingsGDIText(int index)
{
    return OnScreenSettingsKey(index, "GDIText", &CGSystemConfig::SetGDIText);
}

int CGConfigReader::OnScreenSettingsFullScreen(int index)
{
    return OnScreenSettingsKey(index, "FullScreen", &CGSystemConfig::SetFullScreen);
}

int CGConfigReader::OnScreenSettingsStencilDepth16bit(int index)
{
    return OnScreenSettingsKey(index, "StencilDepth16bit", &CGSystemConfig::SetStencilDepth16bit);
}
