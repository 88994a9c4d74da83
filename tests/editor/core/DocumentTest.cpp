// The document's save: a real full disk and a read-only folder (size-limited
// and read-only tmpfs mounts) leave the old file whole and the data modified
// under its old name; the title and the rules for unnamed data.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <thread>
#include <vector>

#include "base/LineRead.h"
#include "editor/core/Document.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/PropManager.h"
#include "tests/support/Logs.h"
#include "tests/support/Wait.h"
#include "tests/editor/EditorTestKit.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the document's host: it records every message box and the last title set, and
// answers the save dialog from a queue of paths.
struct RecordingHost : CDocumentHost {
    struct Message {
        std::string text, caption;
    };
    std::vector<Message> messages;
    std::string title;
    std::vector<std::string> answers;  // save paths, in order; none = cancel
    int asked = 0;
    // Records each box and answers OK, whatever buttons the type asks for.
    int ShowMessage(const std::string& text, const std::string& caption, unsigned) override
    {
        messages.push_back({text, caption});
        return vlxmsg::IdOk;
    }
    // Each call counts as one ask, whether or not it gives a path. A path is taken from the front
    // of answers. An empty queue returns false, which the document sees as a cancelled dialog.
    bool AskSavePath(std::string& path) override
    {
        ++asked;
        if (answers.empty()) return false;
        path = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    void SetTitle(const std::string& t) override { title = t; }
};

// A small tmpfs over a folder for the test's lifetime.
class Mount {
public:
    // Makes the folder, then mounts a tmpfs limited to size on it (for example "64k"). Without the
    // privilege to mount, m_mounted stays false and the tests skip.
    Mount(const fs::path& at, const char* size) : m_at(at)
    {
        fs::create_directories(at);
        std::string options = std::string("size=") + size;
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Mount()
    {
        // MNT_DETACH lets the unmount go through even while something still holds a file there.
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    bool MakeReadOnly()
    {
        // Remounts the same tmpfs read-only. Files written before stay readable, but nothing new
        // can be created in it.
        return ::mount("tmpfs", m_at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_at;
    bool m_mounted = false;
};

// Each case starts with 40 mover definitions in the prop manager and a document bound to a
// recording host.
class DocumentTest : public mztest::ErrorLogFixture {
protected:
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        CGPropManager* pm = CGPropManager::GetInstance();
        pm->Initialize();
        // Enough definitions that the file is larger than what a full disk takes.
        for (int i = 0; i < 40; ++i) {
            const std::string number = std::to_string(i);
            const std::string name = std::string("Chart").append(number);
            pm->AddMTCData(name.c_str());
            // AddMoverDesc returns the new entry's index, and that index fetches the entry so it
            // can be tied to the chart of the same number. For example, i = 39 gives M39 using
            // Chart39, a line the save test looks for.
            pm->GetMoverDescByIndex(pm->AddMoverDesc(std::string("M").append(number).c_str()))
                ->ConfigureTimeChart(name.c_str());
        }
    }
    void TearDown() override
    {
        CGPropManager::ReleaseInstance();
        ErrorLogFixture::TearDown();
    }
    // Checks the aftermath of a failed save. The file on disk still reads "old", the data is still
    // modified and keeps oldName, and exactly one error box was shown.
    void ExpectUnsaved(const fs::path& file, const std::string& oldName)
    {
        EXPECT_EQ(mztest::ReadText(file), "old") << "the old file is whole";
        EXPECT_EQ(doc.IsModified(), 1);
        EXPECT_EQ(doc.GetPath(), oldName);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, "エラー");
        size_t files = 0;
        // Every entry except the filler counts, so a leftover temporary file would make the count
        // 2.
        for (const auto& e : fs::directory_iterator(file.parent_path())) files += e.path().filename() != "filler";
        EXPECT_EQ(files, 1u) << "no temporary file is left";
    }

    // host is declared before doc because members are built in declaration order. doc takes host
    // when it is constructed.
    RecordingHost host;
    CVostrelDocument doc{host};
};

}  // namespace

TEST_F(DocumentTest, AFullDiskLeavesTheOldFileAndTheDataUnsaved)
{
    Mount disk(dir / "disk", "64k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    fs::path file = dir / "disk" / "data.cfg";
    mztest::WriteText(file, "old");
    {
        // Fill what is left.
        std::ofstream filler(dir / "disk" / "filler", std::ios::binary);
        std::string block(4096, 'x');
        // Writes 4096-byte blocks until a write or flush fails. The flush makes a full disk fail
        // here rather than later, when the buffered file is closed.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    doc.SetPath(file.string());
    doc.SetModified(1);
    // SaveFile returns 0 on failure.
    EXPECT_EQ(doc.SaveFile(file.string()), 0);
    ExpectUnsaved(file, file.string());
    editortest::ExpectFileMessage(host.messages[0].text, "ファイルを保存できませんでした。", file, ENOSPC);
    // The title keeps the old name and the " *" mark that shows unsaved changes.
    EXPECT_EQ(host.title, "Vostrel [" + file.string() + "] *");
}

TEST_F(DocumentTest, AReadOnlyFolderLeavesTheOldFileAndSaveAsKeepsTheOldName)
{
    Mount disk(dir / "ro", "1m");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    fs::path file = dir / "ro" / "data.cfg";
    mztest::WriteText(file, "old");
    ASSERT_TRUE(disk.MakeReadOnly());
    fs::path named = dir / "named.cfg";
    // A first save outside the mount gives the data a name, so the failed Save As can be shown to
    // keep it.
    ASSERT_EQ(doc.SaveFile(named.string()), 1);
    doc.SetModified(1);
    // The save dialog answers with a path inside the read-only mount.
    host.answers = {file.string()};
    EXPECT_EQ(doc.SaveAs(), 0);
    ExpectUnsaved(file, named.string());
    // The failure is reported as an open failure with EROFS, because the file cannot be created in
    // a read-only folder.
    editortest::ExpectFileMessage(host.messages[0].text, "ファイルを開けませんでした。", file, EROFS);
}

TEST_F(DocumentTest, SavingNamesTheDataAndUnnamedDataAsksForAPath)
{
    // No title is set until something changes the modified state.
    EXPECT_EQ(host.title, "");
    doc.SetModified(0);
    EXPECT_EQ(host.title, "Vostrel");
    // Overwrite on unmodified, unnamed data returns 0 without opening the save dialog.
    EXPECT_EQ(doc.Overwrite(), 0);
    EXPECT_EQ(host.asked, 0) << "unmodified unnamed data writes nothing";
    doc.SetModified(1);
    EXPECT_EQ(host.title, "Vostrel [新規ファイル] *");
    // The answers queue is empty, so the dialog cancels and Overwrite returns 0.
    EXPECT_EQ(doc.Overwrite(), 0);
    EXPECT_EQ(host.asked, 1) << "no file named 新規ファイル is written; the save dialog asks";
    EXPECT_FALSE(fs::exists("新規ファイル"));
    fs::path path = dir / "saved.cfg";
    host.answers = {path.string()};
    ASSERT_EQ(doc.Overwrite(), 1);
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(host.title, "Vostrel [" + path.string() + "]");
    const std::string text = mztest::ReadText(path);
    // Saved lines are tab-indented and end in CR LF.
    EXPECT_NE(text.find("\tTimeChart( M39 )\t= ( Chart39 )\r\n"), std::string::npos);
    EXPECT_NE(text.find("VostrelSetting{\r\n\tMover( M0 ){\r\n"), std::string::npos);
    // Saved again over its own file: the same bytes.
    doc.SetModified(1);
    // Data that already has a name is written without asking, so asked stays at 2.
    ASSERT_EQ(doc.Overwrite(), 1);
    EXPECT_EQ(mztest::ReadText(path), text);
    EXPECT_EQ(host.asked, 2);
}

// ---------------------------------------------------------------------------
// Opening.

namespace {
// Adds to the recording host: queued replies to questions, the two paths the open dialog gives,
// and the outcome of loading graphics.
struct OpenHost : RecordingHost {
    std::vector<int> replies;  // answers to the questions, in order
    std::string resource = "res.cfg", data;
    bool graphics = true;
    bool chooses = true;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned type) override
    {
        RecordingHost::ShowMessage(text, caption, type);
        // A box whose low four type bits equal vlxmsg::Ok gets IdOk and uses up no reply, as does
        // any box when no replies are left. Only question boxes take from the replies queue.
        if (replies.empty() || (type & 0x0F) == vlxmsg::Ok) return vlxmsg::IdOk;
        int r = replies.front();
        replies.erase(replies.begin());
        return r;
    }
    bool AskOpenPaths(std::string& res, std::string& path) override
    {
        res = resource;
        path = data;
        // chooses false acts as a cancelled open dialog.
        return chooses;
    }
    // Ignores the path and reports success or failure from graphics.
    bool LoadGraphics(const std::string&) override { return graphics; }
};

class OpenTest : public mztest::ErrorLogFixture {
protected:
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        // any is installed as the scene's DG control for the case and removed in TearDown before
        // the fixture goes.
        SetSceneDGControl(&any);
        CGPropManager::GetInstance()->Initialize();
        // good.cfg defines mover M using chart C, with a view setting of MaxFrame 42.
        good = File("good.cfg",
                    "MoverDesc{ TimeChart( M ) = ( C ) }\nMovTimeChart{ MTCData( C ){ } }\n"
                    "VostrelSetting{ Mover( M ){ MaxFrame( 42 ) } }\n");
    }
    void TearDown() override
    {
        SetSceneDGControl(nullptr);
        CGPropManager::ReleaseInstance();
        ErrorLogFixture::TearDown();
    }
    // A document opened from good.cfg and then edited.
    void OpenGoodAndEdit()
    {
        host.data = good.string();
        ASSERT_EQ(doc.Open(), 1);
        doc.SetModified(1);
        // Clearing the messages here means the tests count only boxes shown after the edit.
        host.messages.clear();
    }
    editortest::AnyNameDG any;
    OpenHost host;
    CVostrelDocument doc{host};
    fs::path good;
};
}  // namespace

TEST_F(OpenTest, AnOpenReadsDefinitionsAndSettingsAndNamesTheData)
{
    host.data = good.string();
    ASSERT_EQ(doc.Open(), 1);
    EXPECT_EQ(doc.GetPath(), good.string());
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_NE(CGPropManager::GetInstance()->GetMoverDesc("M"), nullptr);
    EXPECT_EQ(doc.Settings().Find("M").GetMaxFrame(), 42);
    EXPECT_EQ(host.title, "Vostrel [" + good.string() + "]");
}

TEST_F(OpenTest, ModifiedDataAsksFirstAndYesSavesWithoutOpening)
{
    OpenGoodAndEdit();
    const std::string before = mztest::ReadText(good);
    // Cancel on the "save first?" question makes Open return 0 with the edit still pending.
    host.replies = {vlxmsg::IdCancel};
    EXPECT_EQ(doc.Open(), 0);
    EXPECT_EQ(doc.IsModified(), 1);
    fs::path other = File("other.cfg", "VostrelSetting{ }\n");
    host.data = other.string();
    fs::path saved = dir / "saved.cfg";
    host.answers = {saved.string()};
    host.replies = {vlxmsg::IdYes};
    // Yes saves through the save dialog to saved.cfg, which becomes the name, and then stops
    // without opening other.cfg.
    EXPECT_EQ(doc.Open(), 0) << "Yes saves and opens nothing";
    EXPECT_EQ(doc.GetPath(), saved.string());
    EXPECT_TRUE(fs::exists(saved));
    // Marked modified again, so the next Open asks again.
    doc.SetModified(1);
    host.replies = {vlxmsg::IdNo};
    EXPECT_EQ(doc.Open(), 1) << "No opens without saving";
    EXPECT_EQ(doc.GetPath(), other.string());
    // good.cfg was never written over.
    EXPECT_EQ(mztest::ReadText(good), before);
}

TEST_F(OpenTest, AFailedOpenNeverLeavesHalfADocumentToSaveOverTheOldFile)
{
    // named means the message ends with the data path; emptied means the failure leaves a blank
    // document.
    const struct {
        const char* what;
        std::string data;
        bool graphics;
        const char* message;  // followed by the file's path where it names the file
        bool named;
        bool emptied;
    } cases[] = {
        {"graphics", "", false, "DGControlのリソース読み込みに失敗しました。", false, false},
        {"no file", "missing.cfg", true, "設定ファイルの読み込みに失敗しました。\n", true, true},
        {"broken script", "MovTimeChart{ MTCData( C ){ Nonsense( 1 ) } }\nVostrelSetting{ }\n", true,
         "設定ファイルの解釈に失敗しました。\n", true, true},
        {"no settings block", "MoverDesc{ TimeChart( N ) = ( C ) }\nMovTimeChart{ MTCData( C ){ } }\n", true,
         "タイムチャートデータの解釈に失敗しました。\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenGoodAndEdit();
        const std::string before = mztest::ReadText(good);
        host.graphics = c.graphics;
        // For the graphics case the data path is just the folder; missing.cfg is never created;
        // every other body is written to bad.cfg.
        host.data = c.data.empty() || c.data == "missing.cfg" ? (dir / c.data).string() : File("bad.cfg", c.data).string();
        // Each case answers No to the "save first?" question, so that question is box 0 and the
        // failure is box 1.
        host.replies = {vlxmsg::IdNo};
        EXPECT_EQ(doc.Open(), 0);
        ASSERT_EQ(host.messages.size(), 2u);
        const std::string expected = c.named ? c.message + host.data : std::string(c.message);
        // A file that cannot be read is followed by the reason (CannotReadBoxes).
        const bool reasoned = c.data == "missing.cfg";
        // For the missing file only the prefix is compared, since the reason follows the path;
        // other messages must match whole.
        EXPECT_EQ(host.messages[1].text.substr(0, reasoned ? expected.size() : std::string::npos), expected);
        // A failed read leaves no path, no pending changes, no mover definitions and a plain
        // title.
        if (c.emptied) {
            EXPECT_EQ(doc.GetPath(), "");
            EXPECT_EQ(doc.IsModified(), 0);
            EXPECT_EQ(CGPropManager::GetInstance()->GetMoverDescCount(), 0);
            EXPECT_EQ(host.title, "Vostrel");
        } else {
            EXPECT_EQ(doc.GetPath(), good.string()) << "nothing was touched";
            // A graphics failure happens before anything is read, so the edited good.cfg document
            // stays as it was.
            EXPECT_EQ(doc.IsModified(), 1);
        }
        // Ctrl+S now: a half-read file is never written over the old one.
        host.answers.clear();
        // With no answers queued, the emptied document is unnamed and unmodified, so it writes
        // nothing; good.cfg is checked only in those cases.
        doc.Overwrite();
        if (c.emptied) {
            EXPECT_EQ(mztest::ReadText(good), before);
        }
        // Resets the graphics outcome and the boxes so the next case starts from the same state.
        host.graphics = true;
        host.messages.clear();
    }
}

// Files that cannot be read at all: the box names the file and says why, as
// the system words it or as the reader refused it; a FIFO is refused at once.
TEST_F(OpenTest, CannotReadBoxesNameTheFileAndTheReason)
{
    const fs::path fifo = dir / "pipe.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
    const fs::path folder = dir / "folder.cfg";
    fs::create_directory(folder);
    // Sparse: one byte over the bound takes no room on the disk.
    const fs::path big = dir / "big.cfg";
    File("big.cfg", "VostrelSetting{ }\n");
    // resize_file extends the file with a hole, one byte past CLineRead::kMaxScriptBytes.
    fs::resize_file(big, static_cast<uintmax_t>(CLineRead::kMaxScriptBytes) + 1);
    const fs::path quote = File("quote.cfg", "MoverDesc{\n TimeChart( 'M ) = ( C )\n}\nVostrelSetting{ }\n");
    // The expected refusal is built from the limit: the file's size first, then the limit itself.
    const std::string tooBig = std::to_string(CLineRead::kMaxScriptBytes + 1) +
                               " バイトあり、スクリプトとして読める大きさ(" +
                               std::to_string(CLineRead::kMaxScriptBytes) + " バイト)を超えています。";
    const struct {
        const char* what;
        fs::path file;
        int error;            // the system's reason, or 0
        std::string refusal;  // else the reader's
    } cases[] = {
        {"missing", dir / "missing.cfg", ENOENT, ""},
        {"folder", folder, EISDIR, ""},
        {"FIFO", fifo, 0, "通常のファイルではありません。"},
        {"too big", big, 0, tooBig},
        {"unclosed quote", quote, 0, "2行目から先を読み込めませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        host.data = c.file.string();
        // The open on a thread of its own: were the FIFO waited on, a writer
        // would free it and the case fail instead of hanging.
        std::atomic<bool> done{false};
        int opened = -1;
        std::thread opener([&] {
            opened = doc.Open();
            done = true;
        });
        // WaitUntil polls for the open to finish. If it never does, the open is blocked on the
        // FIFO.
        const bool quick = mztest::WaitUntil([&] { return done.load(); });
        if (!quick) {
            // A non-blocking open of the write end succeeds only while a reader waits. That
            // releases the blocked open, so join below cannot hang.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        opener.join();
        EXPECT_TRUE(quick) << "the open waited on the file";
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(host.messages.size(), 1u);
        // Read failures carry the caption "Vostrel", where save failures carry "エラー".
        EXPECT_EQ(host.messages[0].caption, "Vostrel");
        const std::string first = "設定ファイルの読み込みに失敗しました。";
        // System errors are checked with their errno; a reader refusal is compared as the first
        // line, the path and the refusal, one per line.
        if (c.error)
            editortest::ExpectFileMessage(host.messages[0].text, first, c.file, c.error);
        else
            EXPECT_EQ(host.messages[0].text, first + "\n" + c.file.string() + "\n" + c.refusal);
        // No document was open before, so the path stays empty.
        EXPECT_EQ(doc.GetPath(), "");
    }
}
