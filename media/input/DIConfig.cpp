/*
 * Reads an input configuration script into two named tables. Exec first runs the TrrigerSettings
 * block, then the InputSemantics block; a block that is missing is skipped. Each Trriger entry
 * maps a name to a joystick button and a virtual-key code, which GetKeyCode resolves from text.
 * Each Semantics entry maps a name to a list of trigger names, and each name must already be in
 * the trigger table. Because of this, trigger settings are read before semantics. Parsing handlers
 * take a token index and return the index after their entry, or -1 on error.
 */
#include "media/input/DIConfig.h"

#include "base/LogFile.h"
#include "platform/win/Keyboard.h"

#include <cstring>
#include <iterator>

namespace {

// Pairs a key name as written in a script with its virtual-key code.
struct KeyName {
    const char* name;
    uint8_t code;
};

// Tested in this order; the names are the virtual-key constants without "VK_".
const KeyName kKeyNames[] = {
    {"LBUTTON", VK_LBUTTON},   {"RBUTTON", VK_RBUTTON},     {"CANCEL", VK_CANCEL},
    {"MBUTTON", VK_MBUTTON},   {"BACK", VK_BACK},           {"TAB", VK_TAB},
    {"CLEAR", VK_CLEAR},       {"RETURN", VK_RETURN},       {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL},   {"MENU", VK_MENU},           {"PAUSE", VK_PAUSE},
    {"CAPITAL", VK_CAPITAL},   {"KANA", VK_KANA},           {"HANGEUL", VK_HANGEUL},
    {"HANGUL", VK_HANGUL},     {"JUNJA", VK_JUNJA},         {"FINAL", VK_FINAL},
    {"HANJA", VK_HANJA},       {"KANJI", VK_KANJI},         {"ESCAPE", VK_ESCAPE},
    {"CONVERT", VK_CONVERT},   {"NONCONVERT", VK_NONCONVERT}, {"ACCEPT", VK_ACCEPT},
    {"MODECHANGE", VK_MODECHANGE}, {"SPACE", VK_SPACE},     {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},         {"END", VK_END},             {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},         {"UP", VK_UP},               {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},         {"SELECT", VK_SELECT},       {"PRINT", VK_PRINT},
    {"EXECUTE", VK_EXECUTE},   {"SNAPSHOT", VK_SNAPSHOT},   {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},     {"HELP", VK_HELP},           {"LWIN", VK_LWIN},
    {"RWIN", VK_RWIN},         {"APPS", VK_APPS},           {"NUMPAD0", VK_NUMPAD0},
    {"NUMPAD1", VK_NUMPAD1},   {"NUMPAD2", VK_NUMPAD2},     {"NUMPAD3", VK_NUMPAD3},
    {"NUMPAD4", VK_NUMPAD4},   {"NUMPAD5", VK_NUMPAD5},     {"NUMPAD6", VK_NUMPAD6},
    {"NUMPAD7", VK_NUMPAD7},   {"NUMPAD8", VK_NUMPAD8},     {"NUMPAD9", VK_NUMPAD9},
    {"MULTIPLY", VK_MULTIPLY}, {"ADD", VK_ADD},             {"SEPARATOR", VK_SEPARATOR},
    {"SUBTRACT", VK_SUBTRACT}, {"DECIMAL", VK_DECIMAL},     {"DIVIDE", VK_DIVIDE},
    {"F1", VK_F1},             {"F2", VK_F2},               {"F3", VK_F3},
    {"F4", VK_F4},             {"F5", VK_F5},               {"F6", VK_F6},
    {"F7", VK_F7},             {"F8", VK_F8},               {"F9", VK_F9},
    {"F10", VK_F10},           {"F11", VK_F11},             {"F12", VK_F12},
    {"F13", VK_F13},           {"F14", VK_F14},             {"F15", VK_F15},
    {"F16", VK_F16},           {"F17", VK_F17},             {"F18", VK_F18},
    {"F19", VK_F19},           {"F20", VK_F20},             {"F21", VK_F21},
    {"F22", VK_F22},           {"F23", VK_F23},             {"F24", VK_F24},
    {"NUMLOCK", VK_NUMLOCK},   {"SCROLL", VK_SCROLL},       {"LSHIFT", VK_LSHIFT},
    {"RSHIFT", VK_RSHIFT},     {"LCONTROL", VK_LCONTROL},   {"RCONTROL", VK_RCONTROL},
    {"LMENU", VK_LMENU},       {"RMENU", VK_RMENU},         {"ATTN", VK_ATTN},
    {"CRSEL", VK_CRSEL},       {"EXSEL", VK_EXSEL},         {"EREOF", VK_EREOF},
    {"PLAY", VK_PLAY},         {"ZOOM", VK_ZOOM},           {"NONAME", VK_NONAME},
    {"PA1", VK_PA1},           {"OEM_CLEAR", VK_OEM_CLEAR},
};
// The table is searched linearly; this check catches an entry added or lost by mistake.
static_assert(std::size(kKeyNames) == 101);

// Each name is used both to register the block and to look it up, so the two always match.
const char* kTrrigerSettings = "TrrigerSettings";
const char* kInputSemantics = "InputSemantics";

} // namespace

CGDIConfig::CGDIConfig() = default;

// Both tables are emptied explicitly on destruction.
CGDIConfig::~CGDIConfig()
{
    m_Trrigers.RemoveAll();
    m_Semantics.RemoveAll();
}

// Returns 0 for anything unknown, which callers treat as an invalid key.
uint8_t CGDIConfig::GetKeyCode(const char* text)
{
    if (!text) return 0;
    const size_t length = std::strlen(text);
    // A single character names its own key: digits and capital letters give their own codes, and
    // lowercase is folded to capitals, so "a" and "A" both give 'A'. Any other single character
    // gives 0 without the table being searched.
    if (length == 1) {
        const char c = text[0];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<uint8_t>(c);
        if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
        return 0;
    }
    // Matching is exact and case-sensitive: "Space" does not match "SPACE".
    for (const KeyName& k : kKeyNames) {
        if (std::strcmp(text, k.name) == 0) return k.code;
    }
    return 0;
}

int CGDIConfig::Exec()
{
    CDObjArray<CGStr> names(10);
    // A negative result from Add means the name could not be stored.
    if (names.Add(CGStr(kTrrigerSettings)) < 0 || names.Add(CGStr(kInputSemantics)) < 0) return 0;
    // A failure here is reported as unbalanced braces in the file being read.
    if (!TakeInBlockTop(names, 0)) {
        PrintError("CGDIConfig::Exec : %s : ブロックの構造が不正です。ブレースの対応を確認してください。\n",
                   GetFileName().GetText() ? GetFileName().GetText() : "");
        return 0;
    }
    // Triggers must be registered before semantics are read, since OnInputSemantics looks up every
    // name it lists in m_Trrigers.
    if (HasBlock(kTrrigerSettings) && ExecTrrigerSettings(m_blockTable.Find(kTrrigerSettings)) < 0) {
        PrintError("CGDIConfig::Exec : TrrigerSettings ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    if (HasBlock(kInputSemantics) && ExecInputSemantics(m_blockTable.Find(kInputSemantics)) < 0) {
        PrintError("CGDIConfig::Exec : InputSemantics ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

namespace {
// "{", entries of the one keyword, "}"; the index after the block or -1.
CBlockTexts WalkTexts(const char* where)
{
    // The name given is the caller's own, for use in messages.
    return CBlockTexts{where, BlockOpen::Brace};
}
}  // namespace

int32_t CGDIConfig::ExecTrrigerSettings(int32_t index)
{
    // "Trriger" is the keyword of every input script, misspelt as it is.
    static const CBlockWord<int32_t (CGDIConfig::*)(int32_t)> kWords[] = {
        {"Trriger", &CGDIConfig::OnTrrigerSettingsTrriger},
    };
    // The handler table holds one keyword, so entries of any other kind in this block are not
    // accepted by it.
    return ReadBlock(index, WalkTexts("CGDIConfig::ExecTrrigerSettings"), kWords, nullptr);
}

int32_t CGDIConfig::ExecInputSemantics(int32_t index)
{
    static const CBlockWord<int32_t (CGDIConfig::*)(int32_t)> kWords[] = {
        {"Semantics", &CGDIConfig::OnInputSemantics},
    };
    return ReadBlock(index, WalkTexts("CGDIConfig::ExecInputSemantics"), kWords, nullptr);
}

// Trriger ( name ) = ( button , key )
int32_t CGDIConfig::OnTrrigerSettingsTrriger(int32_t index)
{
    const int32_t line = GetLine(index);
    CGStr name, key;
    int32_t button = 0;
    // Each step returns the next token index, or a negative value that turns the remaining steps
    // into no-ops. One check at the end then covers them all.
    int32_t i = JudgeToken(index, "Trriger");
    if (i >= 0) i = JudgeToken(i, "(");
    if (i >= 0) i = GetToken(i, name);
    if (i >= 0) i = JudgeToken(i, ")");
    if (i >= 0) i = JudgeToken(i, "=");
    if (i >= 0) i = JudgeToken(i, "(");
    if (i >= 0) i = GetLong(i, button);
    if (i >= 0) i = JudgeToken(i, ",");
    if (i >= 0) i = GetToken(i, key);
    if (i >= 0) i = JudgeToken(i, ")");
    if (i < 0) return -1;

    // The key is checked before the button, so an entry with both wrong reports only the key.
    const uint8_t code = GetKeyCode(key.GetText());
    if (code == 0) {
        PrintError("CGDIConfig::OnTrrigerSettingsTrriger : [ %d ]行目。指定されたキー指定文字列[ %s ]が不正です。\n", line,
                   key.GetText() ? key.GetText() : "");
        return -1;
    }
    // Clamping would silently move the trigger to another button.
    if (button < -1 || button >= DI_BUTTON_MAX) {
        PrintError("CGDIConfig::OnTrrigerSettingsTrriger : [ %d ]行目。ジョイスティックのボタン番号[ %d ]が不正です。-1 から 31 までを指定してください。\n",
                   line, button);
        return -1;
    }
    // The entry is stored by value under its name, and the name is later looked up by
    // OnInputSemantics.
    if (!m_Trrigers.SetAt(name, _DITrrigerInfo{button, code})) {
        PrintError("CGDIConfig::OnTrrigerSettingsTrriger : [ %d ]行目。トリガ[ %s ]を登録できませんでした。\n", line,
                   name.GetText() ? name.GetText() : "");
        return -1;
    }
    // i is the index just after the closing parenthesis.
    return i;
}

// Semantics ( name ) = ( trigger , trigger , ... )
int32_t CGDIConfig::OnInputSemantics(int32_t index)
{
    const int32_t line = GetLine(index);
    CGStr name;
    int32_t i = JudgeToken(index, "Semantics");
    if (i >= 0) i = JudgeToken(i, "(");
    if (i >= 0) i = GetToken(i, name);
    if (i >= 0) i = JudgeToken(i, ")");
    if (i >= 0) i = JudgeToken(i, "=");
    if (i >= 0) i = JudgeToken(i, "(");
    if (i < 0) return -1;

    CDStringArray triggers(10);
    CGStr token;
    // An empty list "()" is accepted and gives semantics with no triggers.
    if (IsToken(i, ")") >= 0) {
        ++i;
    } else {
        for (;;) {
            // The list alternates a name and then a "," or ")"; each read is preceded by a check
            // for the end of the tokens.
            if (i >= GetTokenCount()) {
                PrintError("CGDIConfig::OnInputSemantics : [%d]行目。予期せぬEOFが検出されました。\n", line);
                return -1;
            }
            GetToken(i++, token);
            // The limit is checked before adding, so at most DI_BUTTON_MAX names are stored and
            // the next one is refused.
            if (triggers.GetCount() >= DI_BUTTON_MAX) {
                PrintError("CGDIConfig::OnInputSemantics : [%d]行目。トリガ名が多すぎます。指定できるのは %d 個までです。\n",
                           line, DI_BUTTON_MAX);
                return -1;
            }
            if (triggers.Add(token.GetText() ? token.GetText() : "") < 0) {
                PrintError("CGDIConfig::OnInputSemantics : [%d]行目。トリガ名を追加できませんでした。メモリ不足の可能性があります。\n",
                           line);
                return -1;
            }
            if (i >= GetTokenCount()) {
                PrintError("CGDIConfig::OnInputSemantics : [%d]行目。予期せぬEOFが検出されました。\n", line);
                return -1;
            }
            GetToken(i++, token);
            if (token == ")") break;
            if (token != ",") {
                PrintError("CGDIConfig::OnInputSemantics : [%d]行目。不正な文字列[ %s ]が指定されています。\n", line,
                           token.GetText() ? token.GetText() : "");
                return -1;
            }
        }
    }

    // Slots after the last listed trigger keep their values from EmptyDISemantics.
    _DISemantics semantics = EmptyDISemantics();
    for (int32_t k = 0; k < triggers.GetCount(); ++k) {
        const char* trigger = triggers.GetAt(k);
        // Only triggers defined earlier in the script are found, so a trigger defined after the
        // semantics that use it is rejected.
        if (!m_Trrigers.Contains(trigger)) {
            PrintError("CGDIConfig::OnInputSemantics : 不正なトリガ名 [%s] が指定されています。\n", trigger);
            return -1;
        }
        // Slot k holds a copy of the trigger's info, taken at this point.
        semantics.Trriger[k] = m_Trrigers.Find(trigger);
    }
    if (!m_Semantics.SetAt(name, semantics)) {
        PrintError("CGDIConfig::OnInputSemantics : [%d]行目。割り当て[%s]を登録できませんでした。\n", line,
                   name.GetText() ? name.GetText() : "");
        return -1;
    }
    // i points just past the closing parenthesis of the list.
    return i;
}
