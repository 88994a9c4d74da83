#include "editor/core/Document.h"

#include <cstring>

#include "editor/core/DataFile.h"

CVostrelDocument::CVostrelDocument(CDocumentHost& host) : m_host(host)
{
    m_settings.SetBucketCount(10);
}

std::string CVostrelDocument::GetTitle() const
{
    std::string title = kAppName;
    if (m_modified) return title + " [" + m_fileName + "] *";
    if (!m_fileName.empty()) return title + " [" + m_fileName + "]";
    return title;
}

int CVostrelDocument::SetModified(int flag)
{
    m_modified = flag ? 1 : 0;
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
        const bool opened = step && std::strcmp(step, "open") != 0;
        m_host.ShowMessage(opened ? "ファイルを保存できませんでした。" : "ファイルを開けませんでした。", "エラー",
                           vlxmsg::Ok | vlxmsg::IconError);
        return 0;
    }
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
    if (!m_path.empty()) return SaveFile(m_path);
    if (!m_modified) return 0;
    return SaveAs();
}
