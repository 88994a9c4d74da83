// The edited data as a whole: the definitions in the property manager, the
// view-setting table, the modified flag and the file name with the title they
// make, and saving. No toolkit inside: questions, messages and the save dialog
// go through the host. Texts are code page 932.
#pragma once
#include <string>

#include "editor/core/VLXSetting.h"

// Message box styles and answers the host understands (the platform's values).
namespace vlxmsg {
enum : unsigned { Ok = 0x0, YesNoCancel = 0x3, YesNo = 0x4, IconError = 0x10, IconQuestion = 0x20 };
enum { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
}  // namespace vlxmsg

// Why a file call failed (an errno value), as the system words it: in
// Japanese where the system carries that translation, else as the "C" locale
// does; in code page 932 like every message.
std::string FileErrorReason(int error);

class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;
    // A message box; the answer as the platform gives it (IDOK, IDYES ...).
    virtual int ShowMessage(const std::string& text, const std::string& caption, unsigned type) = 0;
    // The save dialog; false when cancelled.
    virtual bool AskSavePath(std::string& path) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // The open dialog: a graphics resource script and a data file; false when cancelled.
    virtual bool AskOpenPaths(std::string& resourcePath, std::string& dataPath) { return false; }
    // Replaces the graphics resources by the script's (the preview stage's own
    // ones included); false on failure.
    virtual bool LoadGraphics(const std::string& resourcePath) { return false; }
    // The definitions and view settings were emptied, for an open to read a
    // file into them or by an open that failed: nothing shown of the old data
    // may stay.
    virtual void DataEmptied() {}
};

class CVostrelDocument {
public:
    static constexpr const char* kAppName = "Vostrel";
    static constexpr const char* kNewFileName = "新規ファイル";

    explicit CVostrelDocument(CDocumentHost& host);

    CVLXSettingTable& Settings() { return m_settings; }
    int IsModified() const { return m_modified; }
    // Marks or clears; the title is "Vostrel [name] *", "Vostrel [name]" or
    // "Vostrel". Unnamed data that is marked is called "新規ファイル".
    int SetModified(int flag);
    std::string GetTitle() const;
    // The shown name ("" or "新規ファイル" until the data has a path).
    const std::string& GetFileName() const { return m_fileName; }
    // The path the data was opened from or saved to; "" until then.
    const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path);
    // Forgets path and name (an open that failed half-way).
    void ClearPath();

    // Writes the data file to path; on success the data is unmodified and
    // named by path. A failed write leaves the old file, the flag and the name
    // as they were, with a message. 1 when written.
    int SaveFile(const std::string& path);
    // Asks for a path, then SaveFile. 1 when written.
    int SaveAs();
    // Ctrl+S and "上書き保存": over the data's own file; data without a path
    // goes through SaveAs, unmodified data without a path writes nothing.
    int Overwrite();

    // "開く": asks to save modified data first (Yes saves and opens nothing),
    // then reads the two files. A failure before the definitions are touched
    // changes nothing; a later one leaves an empty, unnamed, unmodified
    // document, so no half-read file can be saved over the old one. 1 when a
    // file was read.
    int Open();
    // Reads the data file's definitions and view settings; used by Open.
    int ReadDataFile(const std::string& dataPath);
    // An empty document: no definitions, no view settings, no name.
    void Clear();

private:
    CDocumentHost& m_host;
    CVLXSettingTable m_settings;
    int m_modified = 0;
    std::string m_fileName;
    std::string m_path;
};
