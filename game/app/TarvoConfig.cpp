#include "game/app/TarvoConfig.h"

#include "base/LineRead.h"
#include "base/LogFile.h"
#include "base/NumText.h"
#include "game/app/GameRules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

CGTarvoConfig* g_tarvoConfig = nullptr;

// The settings file's own separators, as the store reads it.
const char kSettingsDelimiters[] = "=\r\n\t #";

// "+" and "-" are no separators here, so a signed number stays one token.
const char kBossDelimiters[] = " \t\n#{}(),=!*/<>";
const char kCharacterLetters[] = "ZSMH";

bool IsNumber(const char* text)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    std::strtod(text, &end);  // only to see that the whole token is a number
    return end && *end == '\0';
}

bool Is(const CLineRead& r, int32_t i, const char* text)
{
    return std::strcmp(r.GetToken(i), text) == 0 && r.GetTokenType(i) == 0;
}

}  // namespace

CGTarvoConfig* CGTarvoConfig::GetInstance()
{
    if (!g_tarvoConfig) {
        g_tarvoConfig = new (std::nothrow) CGTarvoConfig();
        SetSettingsInstance(g_tarvoConfig);
    }
    return g_tarvoConfig;
}

int CGTarvoConfig::ReleaseInstance()
{
    if (g_tarvoConfig && GetSettingsInstance() == g_tarvoConfig) {
        ReleaseSettings();
    } else {
        delete g_tarvoConfig;
    }
    g_tarvoConfig = nullptr;
    return 1;
}

int CGTarvoConfig::ReadFile(const char* path)
{
    if (!CGEZConfig::ReadFile(path)) {
        PrintError("CGTarvoConfig::ReadFile : ファイルの読み込みに失敗しました。\n");
        return 0;
    }
    WrittenRules written;
    ReadWrittenValues(path, written);
    TakeInGameRules(*this, &written);
    return 1;
}

// The settings store keeps a line's first value token; "4x", "1e30" or
// "5 6" would pass for the number they begin with. For each key whose last
// line has more than one value token, the whole text after the key; for every
// key, the line its value comes from. A line the game does not use (unknown
// key, no value) is named on the way.
void CGTarvoConfig::ReadWrittenValues(const char* path, WrittenRules& written)
{
    CLineRead reader;
    if (!reader.SetTokenHeader(kSettingsDelimiters) || !reader.Open(path)) return;
    written.file = path;
    // A file that is no rules file at all (random bytes) is named by its first
    // lines, not line by line.
    constexpr int kNamedLines = 10;
    int strange = 0;
    while (reader.Read(1)) {
        if (reader.GetTokenCount() == 0) continue;
        const std::string fault = GameRuleLineFault(reader.GetToken(0), reader.GetTokenCount() > 1);
        if (!fault.empty() && ++strange <= kNamedLines)
            PrintError("CGTarvoConfig::ReadFile : %s(%d):%s\n", path, reader.GetLineCount(), fault.c_str());
        if (reader.GetTokenCount() < 2) continue;
        const std::string key = reader.GetToken(0);
        written.line[key] = reader.GetLineCount();
        if (reader.GetTokenCount() == 2) {
            written.whole.erase(key);
            continue;
        }
        // The line from the end of the key, up to a comment, without the blanks round it.
        std::string line = reader.GetLine();
        size_t at = line.find(key);
        at = at == std::string::npos ? 0 : at + key.size();
        const size_t comment = line.find('#', at);
        std::string rest = line.substr(at, comment == std::string::npos ? std::string::npos : comment - at);
        const size_t first = rest.find_first_not_of(" \t");
        const size_t last = rest.find_last_not_of(" \t\r");
        written.whole[key] = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
    }
    if (strange > kNamedLines)
        PrintError("CGTarvoConfig::ReadFile : %s にはほかにも使われない行が %d 行あります。\n", path, strange - kNamedLines);
    reader.Close();
}

int CGTarvoConfig::ReadBossData(const char* path)
{
    CLineRead reader;
    if (!path || !reader.SetTokenHeader(kBossDelimiters) || !reader.Open(path)) {
        PrintError("CGTarvoConfig::ReadBossData : ファイルを開けませんでした。(%s)\n", path ? path : "(null)");
        return 0;
    }
    m_bossData.RemoveAll();
    m_bossData.SetBucketCount(200);
    m_bossCount = 0;
    while (reader.Read(1)) {
        int32_t n = reader.GetTokenCount();
        if (n == 0) continue;  // blank or comment only
        int32_t line = reader.GetLineCount();
        CGBossData data;
        bool relative = n >= 3 && Is(reader, 1, "=") && std::strcmp(reader.GetToken(2), "RELATIVE") == 0;
        bool full = n == 10 && Is(reader, 1, "=") && Is(reader, 3, "(") && Is(reader, 5, ",") && Is(reader, 7, ",") &&
                    Is(reader, 9, ")") && IsNumber(reader.GetToken(4)) && IsNumber(reader.GetToken(6)) &&
                    IsNumber(reader.GetToken(8));
        if (!relative && !full) {
            PrintError("CGTarvoConfig::ReadBossData : %s(%d) : 書式が不正です。KEY = PROP ( X , Y , Z ) の形で記述してください。\n",
                       path, line);
            continue;
        }
        data.key = reader.GetToken(0);
        data.property = reader.GetToken(2);
        if (!relative) {
            data.x = static_cast<float>(ParseDecimalDouble(reader.GetToken(4)));
            data.y = static_cast<float>(ParseDecimalDouble(reader.GetToken(6)));
            data.z = static_cast<float>(ParseDecimalDouble(reader.GetToken(8)));
        }
        int existed = m_bossData.Contains(data.key);
        if (!m_bossData.SetAt(data.key, data)) {
            PrintError("CGTarvoConfig::ReadBossData : %s(%d) : 登録に失敗しました。\n", path, line);
            reader.Close();
            return 0;
        }
        if (!existed) ++m_bossCount;
    }
    if (!reader.IsEnd()) {
        // An unclosed quote: every entry after it would be lost.
        PrintError("CGTarvoConfig::ReadBossData : %s(%d) : 読み込めませんでした。\n", path, reader.GetLineCount() + 1);
        reader.Close();
        return 0;
    }
    reader.Close();
    return 1;
}

CGBossData CGTarvoConfig::GetBossData(int32_t stage, const char* entry, int32_t character)
{
    char key[128];
    const char letter[2] = {character >= 0 && character < CHARACTER_COUNT ? kCharacterLetters[character] : '?', '\0'};
    std::snprintf(key, sizeof key, "ST%d_%s_%s", stage, entry ? entry : "", letter);
    if (!m_bossData.Contains(key)) return CGBossData{};
    return m_bossData.Find(key);
}
