/*
 * Loads and saves keyword/value settings through CLineRead. ReadFile stores token 0 of each line
 * as the keyword and token 1 as its value, and marks every keyword read with the "Save" condition.
 * SaveFile builds the whole output from the keys in sorted order. BareForm checks that each
 * keyword and value reads back through the same tokenizer, and only then is the file replaced in
 * one step. Release and the destructor leave both tables without buckets, so Initialize must run
 * before a reader that was released is used again. A file-level pointer holds the one settings
 * object that the global functions below hand out and delete.
 */
#include "base/EZConfig.h"

#include "base/LineRead.h"
#include "base/LogFile.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// These delimiters are shared by reading and by BareForm's check, so a saved line is tested with
// the same splitting that will read it back.
const char kSettingsDelimiters[] = "=\r\n\t #";
const char kSaveCondition[] = "Save";
CGEZConfig* g_settings = nullptr;

// How a text comes back when written bare on a settings line: 1 when it reads back
// as exactly itself, 0 when it must be quoted, -1 when no form keeps it.
int BareForm(const char* text)
{
    // The reader closes a quoted token at the next quote and ends a line at a line break, so text
    // holding either has no form that reads back as itself.
    if (std::strchr(text, '\'') || std::strchr(text, '\n')) return -1;
    size_t len = std::strlen(text);
    // Written bare, an empty value would leave a line with one token, which ReadFile skips. Quoted
    // as '' it reads back as an empty token.
    if (len == 0) return 0;
    // This runs the real tokenizer over an in-memory stream of the text. If the stream cannot be
    // made, quoting is chosen.
    FILE* fp = fmemopen(const_cast<char*>(text), len, "r");
    if (!fp) return 0;
    CLineRead reader;
    reader.SetTokenHeader(kSettingsDelimiters);
    reader.Attach(fp);
    // The text counts as bare only when it comes back as one unquoted token equal to itself. For
    // example, "a b" yields two tokens and "#x" yields none, so both are written quoted.
    int bare = reader.Read(1) && reader.GetTokenCount() == 1 && reader.GetTokenType(0) == 0 &&
               std::strcmp(reader.GetToken(0), text) == 0;
    // The reader did not open this stream, so it must be detached; Close would refuse it. The
    // stream is then closed here.
    reader.Detach();
    std::fclose(fp);
    return bare ? 1 : 0;
}
}  // namespace

CGEZConfig::CGEZConfig() : m_fileName("") {}

CGEZConfig::~CGEZConfig()
{
    Release();
}

int CGEZConfig::Initialize()
{
    if (!Release()) {
        PrintError("CGEZConfig::Initialize : オブジェクトの解放に失敗しました。\n");
        return 0;
    }
    // A table without buckets stores nothing, because SetAt returns 0, so the buckets that Release
    // dropped are made again.
    if (!m_values.SetBucketCount(10) || !m_conditions.SetBucketCount(10)) return 0;
    return 1;
}

int CGEZConfig::Release()
{
    int result = 1;
    if (!m_values.RemoveAll()) {
        PrintError("CGEZConfig::Release : データの解放に失敗しました。\n");
        result = 0;
    }
    if (!m_conditions.RemoveAll()) {
        PrintError("CGEZConfig::Release : 取り扱い指定情報の解放に失敗しました。\n");
        result = 0;
    }
    m_fileName = "";
    return result;
}

int CGEZConfig::SetFilename(const char* name)
{
    if (!name) {
        PrintError("CGEZConfig::SetFilename : ファイル名に NULL が指定されました。\n");
        return 0;
    }
    return m_fileName.Set(name);
}

const char* CGEZConfig::GetValue(const char* keyword)
{
    // Find on an absent key returns a fresh default value rather than failing, so presence is
    // tested first. A value with null text is also mapped to "".
    if (!keyword || !m_values.Contains(keyword)) return "";
    const char* text = m_values.Find(keyword).GetText();
    return text ? text : "";
}

int CGEZConfig::SetKeywordCondition(const char* keyword, const char* condition)
{
    if (!keyword) {
        PrintError("CGEZConfig::SetKeywordCondition : 名称に NULL が指定されました。\n");
        return 0;
    }
    if (!condition) {
        PrintError("CGEZConfig::SetKeywordCondition : 状態文字列に NULL が指定されました。\n");
        return 0;
    }
    // A condition may only be set on a keyword that already has a value. ReadFile therefore stores
    // the value before it sets the condition.
    if (!m_values.Contains(keyword)) {
        PrintError("CGEZConfig::SetKeywordCondition : 指定された名称が不正です。\n");
        return 0;
    }
    return m_conditions.SetAt(keyword, CGStr(condition));
}

int CGEZConfig::ReadFile(const char* path)
{
    if (!path) {
        PrintError("CGEZConfig::ReadFile : ファイル名に NULL が指定されました。\n");
        return 0;
    }
    CLineRead reader;
    if (!reader.SetTokenHeader(kSettingsDelimiters)) {
        PrintError("CGEZConfig::ReadFile : 区切り文字の設定に失敗しました。\n");
        return 0;
    }
    if (!reader.Open(path)) {
        PrintError("CGEZConfig::ReadFile : ファイルを開けませんでした。\n");
        return 0;
    }
    // Lines with fewer than two tokens are skipped: blank lines, comment-only lines, or a keyword
    // with no value. Tokens after the second are ignored, and a repeated keyword replaces the
    // earlier value.
    while (reader.Read(1)) {
        if (reader.GetTokenCount() < 2) continue;
        const char* keyword = reader.GetToken(0);
        m_values.SetAt(keyword, CGStr(reader.GetToken(1)));
        if (!SetKeywordCondition(keyword, kSaveCondition)) {
            PrintError("CGEZConfig::ReadFile : キーワードの条件設定に失敗しました。\n");
            reader.Close();
            return 0;
        }
    }
    if (!reader.IsEnd()) {
        // An unclosed quote or a read error: the keywords after it would be lost.
        PrintError("CGEZConfig::ReadFile : %s(%d)行目を読み込めませんでした。\n", path, reader.GetLineCount() + 1);
        reader.Close();
        return 0;
    }
    if (!reader.Close()) {
        PrintError("CGEZConfig::Read : ファイルを閉じられませんでした。\n");
        return 0;
    }
    return 1;
}

int CGEZConfig::ReadFile()
{
    if (m_fileName.GetLength() == 0) {
        PrintError("CGEZConfig::ReadFile : ファイル名が指定されていません。\n");
        return 0;
    }
    CGStr name(m_fileName);  // the derived reader may change the stored name
    if (!ReadFile(name.GetText())) {
        PrintError("CGEZConfig::ReadFile : ファイルの読み込みに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGEZConfig::SaveFile(const char* path, int all)
{
    if (!path) {
        PrintError("CGEZConfig::SaveFile : ファイル名に NULL が指定されました。\n");
        return 0;
    }
    CDStringArray keys(10);
    if (!m_values.GetKeys(keys)) {
        PrintError("CGEZConfig::SaveFile : キーの取得に失敗しました。\n");
        return 0;
    }
    // Sorting by strcmp makes the output order independent of how the hash table arranges its
    // buckets.
    if (!keys.Sort()) {
        PrintError("CGEZConfig::SaveFile : キーのソートに失敗しました。\n");
        return 0;
    }

    // The whole text first: a keyword or value that cannot be written so that it
    // reads back unchanged refuses the save before the old file is touched.
    std::string text;
    for (int32_t i = 0; i < keys.GetCount(); ++i) {
        const char* keyword = keys.GetAt(i);
        // When all is 0, only keywords whose condition is exactly "Save" are written. Any nonzero
        // all writes every keyword.
        if (!all && !(m_conditions.Contains(keyword) && m_conditions.Find(keyword) == kSaveCondition)) continue;
        // Keywords are never quoted on output. One that does not read back bare stops the whole
        // save before anything is written.
        if (BareForm(keyword) != 1) {
            PrintError("CGEZConfig::SaveFile : キーワード[%s]は保存できません。\n", keyword);
            return 0;
        }
        const char* value = GetValue(keyword);
        int form = BareForm(value);
        if (form < 0) {
            PrintError("CGEZConfig::SaveFile : キーワード[%s]の値は保存できません。\n", keyword);
            return 0;
        }
        text += keyword;
        text += ' ';
        // A value that needs quotes is wrapped in single quotes; for example, value "a b" under
        // keyword k becomes the line k 'a b'.
        if (form == 0) text += '\'';
        text += value;
        if (form == 0) text += '\'';
        text += "\r\n";
    }

    // Written beside the old file and renamed over it only when complete, so a
    // full disk cannot lose the settings.
    std::string target = ResolvePath(path);
    const char* step = nullptr;
    // step names the stage that failed, and it picks the message logged below.
    if (!ReplaceFileWhole(target, text, &step)) {
        if (std::strcmp(step, "open") == 0) {
            PrintError("CGEZConfig::SaveFile : ファイルを開けませんでした。\n");
        } else if (std::strcmp(step, "write") == 0) {
            PrintError("CGEZConfig::SaveFile : ファイルに書き込めませんでした。(%s)\n", std::strerror(errno));
        } else if (std::strcmp(step, "close") == 0) {
            PrintError("CGEZConfig::SaveFile : ファイルを閉じられませんでした。(%s)\n", std::strerror(errno));
        } else {
            PrintError("CGEZConfig::SaveFile : ファイルを置き換えられませんでした。(%s)\n", std::strerror(errno));
        }
        return 0;
    }
    return 1;
}

int CGEZConfig::SaveFile(int all)
{
    if (m_fileName.GetLength() == 0) {
        PrintError("CGEZConfig::SaveFile : ファイル名が指定されていません。\n");
        return 0;
    }
    // This uses the name stored by SetFilename. SetFilename accepts an empty name, but it is
    // refused here.
    if (!SaveFile(m_fileName.GetText(), all)) {
        PrintError("CGEZConfig::SaveFile : ファイルを保存できませんでした。\n");
        return 0;
    }
    return 1;
}

int CGEZConfig::SaveFile()
{
    // With all at 0, only keywords marked "Save" are written.
    if (!SaveFile(0)) {
        PrintError("CGEZConfig::SaveFile : ファイルの保存に失敗しました。\n");
        return 0;
    }
    return 1;
}

CGEZConfig* GetSettingsInstance()
{
    return g_settings;
}

void SetSettingsInstance(CGEZConfig* settings)
{
    g_settings = settings;
}

int ReleaseSettings()
{
    // This deletes through the virtual destructor, which empties both tables, and then clears the
    // pointer so a later call deletes nothing.
    delete g_settings;
    g_settings = nullptr;
    return 1;
}
