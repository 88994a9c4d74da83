/*
 * Holds the document's title, modified flag, saving, clearing and opening. A save builds the whole
 * file through vlxfile and, only on success, records the path and clears the flag; a failure is
 * reported through the host together with the system's reason. An open first asks about unsaved
 * changes, then loads graphics through the host and reads the same file twice: once with the
 * property reader into the property manager, and once with the setting reader into the
 * view-setting table. It clears everything if either pass fails. Every message and file dialog
 * goes through m_host.
 */
#include "editor/core/Document.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "base/LineRead.h"
#include "base/Veltra2.h"
#include "editor/core/DataFile.h"
#include "editor/core/VLXSettingReader.h"
#include "platform/Cp932.h"
#include "platform/Path.h"
#include "scene/script/PropManager.h"
#include "scene/script/PropReader.h"

// Prefers the system's Japanese text, taken from strerror_l in a ja_JP.UTF-8 locale and converted
// to code page 932. If that locale is missing or the conversion fails, it uses the C locale's
// text, and if that locale is missing too, the bare number. Both locales are created once, on the
// first call.
std::string FileErrorReason(int error)
{
    static const locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::string reason;
    if (japanese && Utf8ToCp932(strerror_l(error, japanese), reason)) return reason;
    return plain ? strerror_l(error, plain) : std::to_string(error);
}

namespace {

// Why a data file could not be read, told after the reader gave up (its
// error.log lines say it at length): what the system says of the file, the
// reader's own refusals, or the line where the reading stopped.
std::string ReadFailure(const std::string& path)
{
    const std::string onDisk = ResolvePath(path.c_str());
    struct stat st {};
    // The checks run from the file system's view to the reader's: missing or inaccessible,
    // directory, not a regular file, too large, not openable, and last the line where the script
    // stopped.
    if (::stat(onDisk.c_str(), &st) != 0) return FileErrorReason(errno);
    if (S_ISDIR(st.st_mode)) return FileErrorReason(EISDIR);
    if (!S_ISREG(st.st_mode)) return "通常のファイルではありません。";
    if (st.st_size > CLineRead::kMaxScriptBytes)
        return std::to_string(st.st_size) + " バイトあり、スクリプトとして読める大きさ(" +
               std::to_string(CLineRead::kMaxScriptBytes) + " バイト)を超えています。";
    if (FILE* file = OpenRegularFile(onDisk.c_str(), "r"))
        std::fclose(file);
    else
        return FileErrorReason(errno);
    const CScriptFault fault = LastScriptFault();
    // A recorded fault counts only when it belongs to this same path and carries a real line
    // number.
    if (fault.file == path && fault.line > 0) return std::to_string(fault.line) + "行目から先を読み込めませんでした。";
    return "ファイルを最後まで読み込めませんでした。";
}

}  // namespace

CVostrelDocument::CVostrelDocument(CDocumentHost& host) : m_host(host)
{
    m_settings.SetBucketCount(10);
}

std::string CVostrelDocument::GetTitle() const
{
    std::string title = kAppName;
    // For example, modified data named "a.vlx" gives the app name followed by " [a.vlx] *".
    if (m_modified) return title + " [" + m_fileName + "] *";
    if (!m_fileName.empty()) return title + " [" + m_fileName + "]";
    return title;
}

int CVostrelDocument::SetModified(int flag)
{
    m_modified = flag ? 1 : 0;
    // Modified data that has no file yet takes kNewFileName, so the title still shows a name.
    if (m_modified && m_fileName.empty()) m_fileName = kNewFileName;
    m_host.SetTitle(GetTitle());
    return 1;
}

void CVostrelDocument::SetPath(const std::string& path)
{
    m_path = path;
    m_fileName = path;
}

void CVostrelDocument::ClearPath()
{
    m_path.clear();
    m_fileName.clear();
}

int CVostrelDocument::SaveFile(const std::string& path)
{
    if (path.empty()) return 0;
    const char* step = nullptr;
    if (!vlxfile::WriteDataFile(path, vlxfile::GenerateDataFile(m_settings), &step)) {
        // errno is copied at once, before any later call can change it.
        const int error = errno;
        // A null step or "open" means the file could not be created. Any other step means it was
        // opened but writing or replacing it failed, which selects the second message.
        const bool opened = step && std::strcmp(step, "open") != 0;
        // The file and the reason: a full disk and a read-only folder call for different remedies.
        std::string text = opened ? "ファイルを保存できませんでした。" : "ファイルを開けませんでした。";
        m_host.ShowMessage(text + "\n" + path + "\n" + FileErrorReason(error), "エラー", vlxmsg::Ok | vlxmsg::IconError);
        return 0;
    }
    // The path and the clean flag are recorded only after the whole file has been written.
    SetPath(path);
    SetModified(0);
    return 1;
}

int CVostrelDocument::SaveAs()
{
    std::string path;
    if (!m_host.AskSavePath(path) || path.empty()) return 0;
    return SaveFile(path);
}

int CVostrelDocument::Overwrite()
{
    // A known path is saved directly. Untitled data with no changes does nothing and returns 0.
    // Otherwise the user is asked for a path.
    if (!m_path.empty()) return SaveFile(m_path);
    if (!m_modified) return 0;
    return SaveAs();
}

void CVostrelDocument::Clear()
{
    if (CGPropManager* pm = CGPropManager::GetInstance()) pm->Initialize();
    m_settings = CVLXSettingTable();
    ClearPath();
    m_host.DataEmptied();
}

int CVostrelDocument::ReadDataFile(const std::string& dataPath)
{
    CGPropManager* manager = CGPropManager::GetInstance();
    // Initializing the manager drops the definitions it held before anything is read, and
    // DataEmptied then tells the host.
    if (!manager || !manager->Initialize()) {
        m_host.ShowMessage("特性マネージャを初期化できませんでした。", kAppName, vlxmsg::Ok);
        return 0;
    }
    m_host.DataEmptied();
    {
        // The property reader goes out of scope at the closing brace, before the setting reader
        // reads the file.
        CGPropReader reader;
        if (!reader.Initialize() || !reader.LoadFile(dataPath.c_str())) {
            m_host.ShowMessage("設定ファイルの読み込みに失敗しました。\n" + dataPath + "\n" + ReadFailure(dataPath), kAppName,
                               vlxmsg::Ok);
            return 0;
        }
        if (!reader.Exec()) {
            m_host.ShowMessage(std::string("設定ファイルの解釈に失敗しました。\n") + dataPath, kAppName, vlxmsg::Ok);
            return 0;
        }
    }
    CGVLXSettingReader settings;
    if (!settings.Initialize() || !settings.LoadFile(dataPath.c_str())) {
        m_host.ShowMessage("タイムチャートデータの読み込みに失敗しました。\n" + dataPath + "\n" + ReadFailure(dataPath),
                           kAppName, vlxmsg::Ok);
        return 0;
    }
    if (!settings.Exec()) {
        m_host.ShowMessage(std::string("タイムチャートデータの解釈に失敗しました。\n") + dataPath, kAppName, vlxmsg::Ok);
        return 0;
    }
    // The table is replaced only after both passes succeed. On failure Open calls Clear, which
    // empties the manager and the table.
    m_settings = settings.GetSettingTable();
    return 1;
}

int CVostrelDocument::Open()
{
    if (m_modified) {
        const int answer = m_host.ShowMessage("保存されていないデータがあります。\n保存しますか？", "確認",
                                              vlxmsg::YesNoCancel | vlxmsg::IconQuestion);
        if (answer == vlxmsg::IdCancel) return 0;
        // Yes runs Save As and then ends this open in every case, so the user must choose Open
        // again.
        if (answer == vlxmsg::IdYes) {
            SaveAs();
            return 0;
        }
    }
    std::string resourcePath, dataPath;
    if (!m_host.AskOpenPaths(resourcePath, dataPath)) return 0;
    if (!m_host.LoadGraphics(resourcePath)) {
        m_host.ShowMessage("DGControlのリソース読み込みに失敗しました。", kAppName, vlxmsg::Ok);
        return 0;
    }
    if (!ReadDataFile(dataPath)) {
        // Clear drops the manager's data, the table and the path. SetModified(0) then rewrites the
        // title. The graphics loaded above are kept.
        Clear();
        SetModified(0);
        return 0;
    }
    SetPath(dataPath);
    SetModified(0);
    return 1;
}
