// The install sequence on real files: a sample distribution in a temporary
// folder, a target beside it, a private home whose XDG folders receive the
// desktop entries, and a host that records what the dialog would show.
#include "installer/InstallSequence.h"
#include "installer/ShortcutSet.h"
#include "platform/Cp932.h"
#include "platform/ui/Wnd.h"
#include "tests/installer/RecordingHost.h"
#include "tests/support/Files.h"
#include "tests/support/TestTree.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sys/resource.h>

using namespace testtree;

namespace {

// Turns CP932 bytes into UTF-8, the form in which the host records the dialog texts.
std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

// A distribution folder as the build lays it out, three files by default.
struct Sample {
    // The temporary folder holds dist/, the target and any private home, so each Sample cleans up
    // after itself.
    TempDir t;
    CInstallConfig cfg;
    std::string target;
    // Where the listed files are read from, e.g. <t>/dist/Orbisel/.
    std::string source() const { return cfg.programFolder + cfg.baseFolder; }

    // Lays out three files with different modes: the program read-only and executable (0555), the
    // settings read-only (0444), and a 200000-byte stage file. The target is a sibling of dist,
    // not yet made, and always ends in a slash.
    explicit Sample(const std::string& targetName = "target")
    {
        cfg.programFolder = t.path() + "/dist/";
        cfg.baseFolder = "Orbisel/";
        cfg.files = {"Marzolet", "Tarvo.cfg", "Resource/Stage1/Stage1.cfg"};
        writeFile(source() + "Marzolet", "#!/bin/sh\necho game\n", 0555); // read-only, executable
        writeFile(source() + "Tarvo.cfg", "ScreenSettings\n{\n}\n", 0444);
        writeFile(source() + "Resource/Stage1/Stage1.cfg", std::string(200000, 'x'), 0644);
        target = t.path() + "/" + targetName + "/";
    }
    // The readme is listed last. Whether it is there decides the readme shortcut and the place the
    // final message points to.
    void addReadme()
    {
        writeFile(source() + "readme/index.html", "<html></html>");
        cfg.files.push_back("readme/index.html");
    }
};

// The final message; made lists the entry files written.
std::string finalText(const std::string& place, const std::string& failedLine = "",
                      const std::vector<std::string>& made = {})
{
    // The expected closing text. After the success line come an optional list of the entry files
    // made, each on its own line, then failedLine, a blank line, and the notice pointing to place.
    std::string madeLines;
    if (!made.empty()) madeLines = J("作成したショートカット：\n");
    for (const std::string& m : made) madeLines += J("　") + m + "\n";
    return J("インストールは正常に終了しました。\n") + madeLines + failedLine + "\n" +
           J("このプログラムには、アンインストーラーがありません。\n") +
           J("プログラムを削除する方法については、添付のマニュアル\n") + J("　（") + place + J("）\n") +
           J("を参照してください。");
}

// The last lines of a box that stops the copy: what the target now holds.
std::string held(size_t copied, size_t listed)
{
    // With nothing copied, the box says only that. Otherwise it gives the copied and listed
    // counts, e.g. held(2, 3) says 2 of 3 files stay in the target.
    if (copied == 0) return "\n\n" + J("インストール先には何もコピーしていません。");
    return "\n\n" + J("インストールは完了していません。\n") + J("それまでにコピーした ") + std::to_string(copied) +
           J(" 個のファイル（全 ") + std::to_string(listed) + J(" 個中）は、\n") +
           J("インストール先にそのまま残っています。");
}

} // namespace

TEST(InstallSequence, CopiesEveryFileWithItsBytesAndModeAndShowsProgress)
{
    Sample s;
    // An older copy with mode 0600 is overwritten, and the result ends at 0644, not 0600.
    writeFile(s.target + "Tarvo.cfg", "an older configuration", 0600); // overwritten
    RecordingHost host;
    host.shortcutsOk = false;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 1);

    for (const std::string& f : s.cfg.files) {
        SCOPED_TRACE(f);
        EXPECT_EQ(readFile(s.target + f), readFile(s.source() + f));
    }
    // The 0555 source becomes 0755: the executable bits are kept and the owner gains write. The
    // 0444 source becomes 0644.
    EXPECT_EQ(modeOf(s.target + "Marzolet"), 0755u) << "stays executable, becomes writable";
    EXPECT_EQ(modeOf(s.target + "Tarvo.cfg"), 0644u);
    EXPECT_EQ(modeOf(s.target + "Resource/Stage1/Stage1.cfg"), 0644u);
    // Only the copied file remains; no temporary file is left beside it.
    EXPECT_EQ(filesIn(s.target + "Resource/Stage1"), std::vector<std::string>{"Stage1.cfg"}) << "no temporary left";

    // 0 is shown before the first file, then the integer percent after each of three: 100*1/3 =
    // 33, 100*2/3 = 66, then 100.
    EXPECT_EQ(host.progress, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(host.files, (std::vector<std::string>{s.target + "Marzolet", s.target + "Tarvo.cfg",
                                                    s.target + "Resource/Stage1/Stage1.cfg"}));
    EXPECT_EQ(host.labels, std::vector<std::string>{J("作業中のファイル名")});
    // The work folder is the target without its closing slash. With no readme shortcut made, the
    // message points at readme/index.html in that folder.
    std::string workFolder = s.target.substr(0, s.target.size() - 1);
    EXPECT_EQ(host.messages,
              (std::vector<Shown>{{J("[ ") + s.target + J(" ]\nにインストールします。\nよろしいですか？"), J("確認")},
                                  {finalText(workFolder + "/readme/index.html"), J("終了")}}));
    // Each enable or disable is recorded; after a success there is only the single disable.
    EXPECT_EQ(host.buttons, std::vector<bool>{false}) << "the buttons stay off after the final message";
    EXPECT_EQ(host.quitCode, 0);
}

// Cancelling the confirmation returns 0, never creates the target, turns the buttons back on, and
// shows no progress.
TEST(InstallSequence, CancellingTheConfirmationCopiesNothing)
{
    Sample s;
    RecordingHost host;
    host.confirm = IDCANCEL;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 0);
    EXPECT_FALSE(fs::exists(s.target));
    EXPECT_EQ(host.messages.back(), (Shown{J("インストールを中止します。"), J("中止")}));
    EXPECT_EQ(host.buttons, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.restores, 1);
    EXPECT_TRUE(host.progress.empty());
    EXPECT_EQ(host.quitCode, -1);
}

TEST(InstallSequence, AFailureAtTheThirdFileKeepsTheFirstTwoAndARestartCopiesAllAgain)
{
    Sample s;
    // Without the third source file, the copy stops after two of the three.
    fs::remove(s.source() + "Resource/Stage1/Stage1.cfg");
    RecordingHost host;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 0);
    EXPECT_EQ(readFile(s.target + "Marzolet"), readFile(s.source() + "Marzolet"));
    EXPECT_EQ(readFile(s.target + "Tarvo.cfg"), readFile(s.source() + "Tarvo.cfg"));
    // The box names the listed path, then the source path with the system error, then what the
    // target holds.
    EXPECT_EQ(host.messages.back(),
              (Shown{J("[Resource/Stage1/Stage1.cfg]\nのコピーに失敗しました。\n処理を中断します。\n") + s.source() +
                         "Resource/Stage1/Stage1.cfg: " + strerror(ENOENT) + held(2, 3),
                     "error"}));
    // The bar stays at 66, where the second file left it; it is not reset.
    EXPECT_EQ(host.progress, (std::vector<int>{0, 33, 66})) << "the bar stays where it was";
    EXPECT_EQ(host.buttons, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.restores, 1);
    EXPECT_EQ(host.quitCode, -1);

    // The author mends the distribution; the user starts again.
    writeFile(s.source() + "Resource/Stage1/Stage1.cfg", "mended");
    // A damaged earlier copy in the target: the restart copies every file again instead of passing
    // over those already there.
    writeFile(s.target + "Marzolet", "damaged in between");
    RecordingHost again;
    again.shortcutsOk = false;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, again), 1);
    EXPECT_EQ(readFile(s.target + "Marzolet"), readFile(s.source() + "Marzolet"));
    EXPECT_EQ(readFile(s.target + "Resource/Stage1/Stage1.cfg"), "mended");
    EXPECT_EQ(again.progress, (std::vector<int>{0, 33, 66, 100}));
}

// A stop after many files: the box says how many of the listed files the
// target now holds (the game program among them) and that they stay; what the
// user kept in the folder before stays as it was.
TEST(InstallSequence, AStopAfterManyFilesSaysWhatTheTargetNowHolds)
{
    struct Case {
        const char* name;
        // spoil breaks the run at files[101]; expectText builds the box text that comes before the
        // held() lines.
        std::function<void(Sample&, const std::string& stopping)> spoil; // the file at index 101
        std::function<std::string(Sample&, const std::string& stopping)> expectText;
        std::string expectCaption;
    } cases[] = {
        {"a file it cannot copy",
         [](Sample& s, const std::string& stopping) { fs::remove(s.source() + stopping); },
         [](Sample& s, const std::string& stopping) {
             return "[" + stopping + J("]\nのコピーに失敗しました。\n処理を中断します。\n") + s.source() + stopping +
                    ": " + strerror(ENOENT);
         },
         "error"},
        {"a folder it cannot make",
         [](Sample& s, const std::string&) { fs::create_directory_symlink("/proc", s.target + "data/sys"); },
         [](Sample& s, const std::string&) {
             // data/sys is a link to /proc, so making data/sys/deeper fails, and the box names the
             // folder with its closing slash.
             return J("Directry [") + s.target + J("data/sys/deeper/]\nの作成に失敗しました。\n処理を中断します。");
         },
         J("エラー")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        // Marzolet plus 149 data files makes 150 listed files. Only index 101 lies under
        // data/sys/deeper, so indices 0 to 100 (101 files) are copied before the stop.
        s.cfg.files = {"Marzolet"};
        for (int i = 1; i < 150; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i == 101 ? "data/sys/deeper/f%03d" : "data/f%03d", i);
            s.cfg.files.push_back(name);
            writeFile(s.source() + name, "file " + std::to_string(i));
        }
        const std::string stopping = s.cfg.files[101];
        // What the folder held before: a note of the user's and an older copy of a listed file after the stop.
        writeFile(s.target + "my notes.txt", "mine");
        writeFile(s.target + "data/f120", "the last install's");
        c.spoil(s, stopping);
        RecordingHost host;
        EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 0);
        EXPECT_EQ(host.messages.back(), (Shown{c.expectText(s, stopping) + held(101, 150), c.expectCaption}));

        std::set<std::string> holds, expected = {"my notes.txt", "data/f120"};
        // Links are skipped and, by default, not followed into, so the data/sys link to /proc is
        // not walked.
        for (const auto& e : fs::recursive_directory_iterator(s.target))
            if (e.is_regular_file() && !e.is_symlink()) holds.insert(fs::relative(e.path(), s.target).string());
        for (size_t i = 0; i < 101; ++i) expected.insert(s.cfg.files[i]);
        EXPECT_EQ(holds, expected);
        for (size_t i = 0; i < 101; ++i) EXPECT_EQ(readFile(s.target + s.cfg.files[i]), readFile(s.source() + s.cfg.files[i]));
        EXPECT_EQ(readFile(s.target + "my notes.txt"), "mine");
        EXPECT_EQ(readFile(s.target + "data/f120"), "the last install's");
        EXPECT_EQ(host.buttons.back(), true);
    }
}

TEST(InstallSequence, BadTargetsAreRefusedAndNothingLandsOutsideTheTarget)
{
    struct Case {
        const char* name;
        std::function<void(Sample&)> prepare;
        std::string expectCaption;
        std::function<std::string(Sample&)> expectText;
    } cases[] = {
        {"target is the source folder", [](Sample& s) { s.target = s.source(); }, J("エラー"),
         [](Sample&) { return J("インストール先が元ファイルのフォルダと同じです。\n別のフォルダを指定してください。"); }},
        {"target reaches the source through a link",
         [](Sample& s) {
             // The alias is a different string that leads to the same folder; the sequence must
             // still see it as the source.
             fs::create_directory_symlink(s.source(), s.t / "alias");
             s.target = s.t / "alias/";
         },
         J("エラー"),
         [](Sample&) { return J("インストール先が元ファイルのフォルダと同じです。\n別のフォルダを指定してください。"); }},
        {"target folder cannot be made", [](Sample& s) { s.target = "/proc/mz-installer-test/"; }, J("エラー"),
         [](Sample&) {
             // A folder cannot be made under /proc, so nothing is copied, which gives held(0, 3).
             return J("Directry [/proc/mz-installer-test/]\nの作成に失敗しました。\n処理を中断します。") + held(0, 3);
         }},
        {"a file stands where a folder goes",
         [](Sample& s) { writeFile(s.target + "Resource", "a file, not a folder"); }, "error",
         [](Sample& s) {
             // A plain file named Resource blocks the folder. The first two files copy, then the
             // third fails with ENOTDIR on its target path.
             return J("[Resource/Stage1/Stage1.cfg]\nのコピーに失敗しました。\n処理を中断します。\n") + s.target +
                    "Resource/Stage1/Stage1.cfg: " + strerror(ENOTDIR) + held(2, 3);
         }},
        {"a listed path that climbs out (not read from a file)",
         [](Sample& s) { s.cfg.files = {"../escaped"}; }, "error",
         [](Sample&) { return J("[../escaped]\nのコピーに失敗しました。\n処理を中断します。") + held(0, 1); }},
        {"a listed folder instead of a file", [](Sample& s) { s.cfg.files = {"Resource"}; }, "error",
         [](Sample& s) {
             // A listed name that is a folder is refused by the copy itself, before anything
             // lands.
             return J("[Resource]\nのコピーに失敗しました。\n処理を中断します。\n") + s.source() +
                    "Resource: not a plain file" + held(0, 1);
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        c.prepare(s);
        std::string before = readFile(s.source() + "Marzolet");
        RecordingHost host;
        EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 0);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.back(), (Shown{c.expectText(s), c.expectCaption}));
        EXPECT_EQ(host.buttons.back(), true);
        // No failure may write into the source folder.
        EXPECT_EQ(readFile(s.source() + "Marzolet"), before) << "the source is untouched";
        // The target's parent is t, so a copy of "../escaped" would have landed at t/escaped.
        EXPECT_FALSE(fs::exists(s.t / "escaped"));
        EXPECT_EQ(host.quitCode, -1);
    }
}

TEST(InstallSequence, AListedFileThatIsNoPlainFileStopsWithItsReasonAndHoldsNothingUp)
{
    // Each stands in the distribution where "Tarvo.cfg" should be.
    struct Case {
        const char* name;
        std::function<void(const std::string& path, std::unique_ptr<mztest::FifoTrap>& fifo)> make;
        std::string reason;
    } cases[] = {
        {"a FIFO nobody writes to",
         [](const std::string& path, std::unique_ptr<mztest::FifoTrap>& fifo) {
             // The FIFO is made in the place of the listed file; the later Sprung() check fails
             // the case if the copy waited on it.
             fifo = std::make_unique<mztest::FifoTrap>(path, mztest::kPatienceMs / 1000);
             ASSERT_TRUE(fifo->Made());
         },
         "not a plain file"},
        {"a folder", [](const std::string& path, auto&) { fs::create_directory(path); }, "not a plain file"},
        {"a link to itself", [](const std::string& path, auto&) { fs::create_symlink("Tarvo.cfg", path); },
         strerror(ELOOP)},
        {"a link to a device that never ends",
         [](const std::string& path, auto&) { fs::create_symlink("/dev/zero", path); }, "not a plain file"},
    };
    // Each case stops at the second listed file. A link to itself fails to open with ELOOP; the
    // others are refused as no plain file.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        const std::string listed = s.source() + "Tarvo.cfg";
        fs::remove(listed);
        std::unique_ptr<mztest::FifoTrap> fifo;
        c.make(listed, fifo);
        RecordingHost host;
        EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 0);
        if (fifo) {
            EXPECT_FALSE(fifo->Sprung()) << "the copy waited on the FIFO";
        }
        EXPECT_EQ(host.messages.back(), (Shown{J("[Tarvo.cfg]\nのコピーに失敗しました。\n処理を中断します。\n") +
                                                   listed + ": " + c.reason + held(1, 3),
                                               "error"}));
        // The bar reaches 33 after Marzolet and goes no further.
        EXPECT_EQ(host.progress, (std::vector<int>{0, 33}));
        EXPECT_EQ(host.buttons.back(), true);
        EXPECT_EQ(readFile(s.target + "Marzolet"), readFile(s.source() + "Marzolet"));
        // Only Marzolet is in the target, so no part of the refused file was written.
        EXPECT_EQ(filesIn(s.target), std::vector<std::string>{"Marzolet"}) << "nothing half copied";
        EXPECT_EQ(host.quitCode, -1);
    }
}

TEST(InstallSequence, FinalTextNamesTheMenuOnlyWhenTheReadmeLinkExists)
{
    struct Case {
        const char* name;
        int programs;
        bool readme;
        bool expectMenu;
        const char* failedLine;
    } cases[] = {
        {"Programs box on, all links made", 1, true, true, ""},
        {"Programs box on, README link failed", 1, false, false,
         "作成できなかったショートカット：プログラムメニュー（README）\n"},
        {"Programs box off", 0, true, false, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        if (c.readme) s.addReadme();
        PrivateHome home(s.t / "home");
        RecordingHost host;
        host.programs = c.programs;
        EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 1);
        std::string workFolder = s.target.substr(0, s.target.size() - 1);
        // What was really made, and where: the entry files of the applications folder.
        const std::string apps = home.applications();
        // With the menu entry made, the message names that entry; otherwise it names the readme
        // file in the work folder.
        std::string place = c.expectMenu ? J("［アプリケーションメニュー］→README：orbisel-readme.desktop")
                                         : workFolder + "/readme/index.html";
        std::vector<std::string> made;
        // The game's entry comes with the Programs box; the readme entry needs both the box and a
        // listed readme.
        if (c.programs) made.push_back(apps + "/orbisel.desktop");
        if (c.programs && c.readme) made.push_back(apps + "/orbisel-readme.desktop");
        EXPECT_EQ(host.messages.back(), (Shown{finalText(place, J(c.failedLine), made), J("終了")}));
        for (const std::string& m : made) EXPECT_TRUE(fs::exists(m)) << m;
        // A missing readme link also brings a separate box just before the final one, with caption
        // "installer".
        if (!c.readme && c.programs) {
            EXPECT_EQ(host.messages[host.messages.size() - 2],
                      (Shown{J("ﾌﾟﾛｸﾞﾗﾑにｼｮｰﾄｶｯﾄを登録できませんでした"), "installer"}));
        }
    }
}

TEST(InstallSequence, DesktopEntriesLandInThePrivateHome)
{
    Sample s;
    s.addReadme();
    PrivateHome home(s.t / "home");
    // Registers a desktop folder with a Japanese name in the private home; the entry must land
    // there.
    std::string desktop = home.useDesktop(u8s(u8"デスクトップ"));

    // The desktop box alone makes exactly one entry, on the desktop.
    RecordingHost one;
    one.desktop = 1;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, one), 1);
    EXPECT_EQ(filesIn(desktop), std::vector<std::string>{"orbisel.desktop"});
    // The desktop entry is made executable (0755).
    EXPECT_EQ(modeOf(desktop + "/orbisel.desktop"), 0755u);
    // With the Programs box off, neither the applications nor the autostart folder is created.
    EXPECT_FALSE(fs::exists(home.applications()));
    EXPECT_FALSE(fs::exists(home.autostart()));
    // An empty string from validateDesktopEntry means the entry passed.
    EXPECT_EQ(validateDesktopEntry(desktop + "/orbisel.desktop"), "");

    // The Programs box: the group's entries share the prefix. File 2 is no
    // program here, so there is no settings entry.
    RecordingHost menu;
    menu.programs = 1;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, menu), 1);
    EXPECT_EQ(filesIn(home.applications()), (std::vector<std::string>{"orbisel-readme.desktop", "orbisel.desktop"}));

    // With a settings program there are three, and a rerun overwrites them.
    writeFile(s.source() + "Tarvo.cfg", "#!/bin/sh\n", 0755);
    writeFile(home.applications() + "/orbisel.desktop", "stale");
    RecordingHost rerun;
    rerun.programs = 1;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, rerun), 1);
    EXPECT_EQ(filesIn(home.applications()), (std::vector<std::string>{"orbisel-readme.desktop",
                                                                      "orbisel-settings.desktop", "orbisel.desktop"}));
    std::string workFolder = s.target.substr(0, s.target.size() - 1);
    std::string program = readFile(home.applications() + "/orbisel.desktop");
    EXPECT_NE(program.find("Name=Orbisel\n"), std::string::npos);
    EXPECT_NE(program.find("Exec=" + s.target + "Marzolet\n"), std::string::npos);
    EXPECT_NE(program.find("Path=" + workFolder + "\n"), std::string::npos);
    EXPECT_NE(readFile(home.applications() + "/orbisel-settings.desktop").find(u8s(u8"Name=設定\n")), std::string::npos);
    std::string readme = readFile(home.applications() + "/orbisel-readme.desktop");
    // The readme entry is a Link whose URL is the file URL of the installed page.
    EXPECT_NE(readme.find("Type=Link\n"), std::string::npos);
    EXPECT_NE(readme.find("URL=file://" + workFolder + "/readme/index.html\n"), std::string::npos);
    for (const std::string& f : filesIn(home.applications())) EXPECT_EQ(validateDesktopEntry(home.applications() + "/" + f), "");
}

TEST(InstallSequence, AnInstalledEditorGetsItsEntryBesideTheGames)
{
    Sample s;
    s.addReadme();
    PrivateHome home(s.t / "home");
    std::string desktop = home.useDesktop(u8s(u8"デスクトップ"));
    writeFile(s.source() + "Vostrel", "#!/bin/sh\necho editor\n", 0555);
    // Vostrel is listed third, after Tarvo.cfg.
    s.cfg.files.insert(s.cfg.files.begin() + 2, "Vostrel");
    // The icons the build paints beside the programs.
    for (const char* icon : {"Marzolet.png", "Vostrel.png"}) {
        writeFile(s.source() + icon, "\x89PNG");
        s.cfg.files.push_back(icon);
    }
    RecordingHost host;
    host.programs = 1;
    host.desktop = 1;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 1);
    EXPECT_EQ(filesIn(home.applications()), (std::vector<std::string>{"orbisel-editor.desktop",
                                                                      "orbisel-readme.desktop", "orbisel.desktop"}));
    // The editor gets a menu entry only; the desktop keeps just the game.
    EXPECT_EQ(filesIn(desktop), std::vector<std::string>{"orbisel.desktop"}) << "the desktop keeps the game alone";
    const std::string entry = home.applications() + "/orbisel-editor.desktop";
    EXPECT_EQ(validateDesktopEntry(entry), "");
    const std::string editor = readFile(entry);
    EXPECT_NE(editor.find("Name=Vostrel\n"), std::string::npos);
    EXPECT_NE(editor.find("Exec=" + s.target + "Vostrel\n"), std::string::npos);
    EXPECT_NE(editor.find("Path=" + s.target.substr(0, s.target.size() - 1) + "\n"), std::string::npos)
        << "the editor starts in the game's folder, where its resources are";
    // Each program shows its own icon and sits in its menu category.
    const struct {
        std::string entry, icon, categories;
    } shown[] = {
        {entry, s.target + "Vostrel.png", "Development;"},
        {home.applications() + "/orbisel.desktop", s.target + "Marzolet.png", "Game;ArcadeGame;"},
        {desktop + "/orbisel.desktop", s.target + "Marzolet.png", "Game;ArcadeGame;"},
    };
    for (const auto& e : shown) {
        SCOPED_TRACE(e.entry);
        const std::string text = readFile(e.entry);
        EXPECT_NE(text.find("Icon=" + e.icon + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Categories=" + e.categories + "\n"), std::string::npos) << text;
        EXPECT_EQ(validateDesktopEntry(e.entry), "");
    }
    EXPECT_EQ(readFile(home.applications() + "/orbisel-readme.desktop").find("Icon="), std::string::npos)
        << "the manual has no picture of its own";
    // The manual's uninstall section names exactly the entry files made.
    const std::string manual = readFile(std::string(MZ_SOURCE_DIR) + "/content/readme/index.html");
    // Collects every entry file name the manual mentions and requires it to equal the set made in
    // both folders.
    const std::regex entryName("orbisel[-a-z]*\\.desktop");
    std::set<std::string> named, made;
    for (std::sregex_iterator it(manual.begin(), manual.end(), entryName), end; it != end; ++it) named.insert(it->str());
    for (const std::string& folder : {home.applications(), desktop})
        for (const std::string& f : filesIn(folder)) made.insert(f);
    EXPECT_EQ(named, made);

    // Listed but not a program (a broken copy): no entry that cannot start.
    Sample plain;
    plain.addReadme();
    PrivateHome home2(plain.t / "home");
    // Listed but not executable (0644): no editor entry is made for it.
    writeFile(plain.source() + "Vostrel", "not a program", 0644);
    plain.cfg.files.push_back("Vostrel");
    RecordingHost menu;
    menu.programs = 1;
    EXPECT_EQ(RunInstallSequence(plain.cfg, plain.target, menu), 1);
    EXPECT_EQ(filesIn(home2.applications()), (std::vector<std::string>{"orbisel-readme.desktop", "orbisel.desktop"}));
}

TEST(InstallSequence, TargetsWithBlanksPercentQuotesAndJapaneseGiveValidEntries)
{
    // Blanks, a percent sign, quotes, Japanese and a backslash in the target name must still give
    // valid entries.
    for (const std::string& name : {std::string("my games"), std::string("100% \"fun\" it's"),
                                    u8s(u8"ゲーム フォルダ"), std::string("back\\slash")}) {
        SCOPED_TRACE(name);
        Sample s(name);
        s.addReadme();
        PrivateHome home(s.t / "home");
        RecordingHost host;
        host.programs = 1;
        host.desktop = 1;
        EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 1);
        EXPECT_EQ(readFile(s.target + "Marzolet"), readFile(s.source() + "Marzolet"));
        auto entries = filesIn(home.applications());
        EXPECT_EQ(entries.size(), 2u);
        for (const std::string& f : entries) EXPECT_EQ(validateDesktopEntry(home.applications() + "/" + f), "");
        // Without useDesktop, the desktop entry is expected under home/Desktop.
        EXPECT_EQ(validateDesktopEntry(s.t / "home/Desktop/orbisel.desktop"), "");
    }
}

TEST(InstallSequence, ReadOnlyExecutableSourceStaysRunnableAfterTheInstall)
{
    Sample s;
    RecordingHost host;
    host.shortcutsOk = false;
    ASSERT_EQ(RunInstallSequence(s.cfg, s.target, host), 1);
    std::string out;
    // Quoting the path lets the shell run the installed script; its output shows the program runs
    // from the target.
    if (FILE* p = popen(("'" + s.target + "Marzolet'").c_str(), "r")) {
        char buf[64];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    EXPECT_EQ(out, "game\n");
}

TEST(MakeDirectoryChain, CreatesEachMissingFolderButNotTheName)
{
    TempDir t;
    // Folders are made up to, but not including, the last component; the doubled slash is
    // accepted.
    EXPECT_EQ(MakeDirectoryChain(t / "a/b//c/file.txt"), 1);
    EXPECT_TRUE(fs::is_directory(t / "a/b/c"));
    EXPECT_FALSE(fs::exists(t / "a/b/c/file.txt"));
    EXPECT_EQ(MakeDirectoryChain(t / "a/b/c/again.txt"), 1) << "existing folders are passed over";
    // A name with no folder part needs nothing made and succeeds.
    EXPECT_EQ(MakeDirectoryChain("plainname"), 1);
    // /proc refuses the new folder, so the chain returns 0.
    EXPECT_EQ(MakeDirectoryChain("/proc/mz-no-such/x"), 0);
}

TEST(CopyInstallFile, RefusesToCopyAFileOntoItself)
{
    TempDir t;
    writeFile(t / "same", "precious");
    fs::create_hard_link(t / "same", t / "hard");
    std::string error;
    // Copying onto the same path, or onto a hard link to the same file, is refused and leaves the
    // content as it was.
    EXPECT_FALSE(CopyInstallFile(t / "same", t / "same", error));
    EXPECT_FALSE(CopyInstallFile(t / "same", t / "hard", error));
    EXPECT_EQ(readFile(t / "same"), "precious");
    // A missing source fails without creating the output.
    EXPECT_FALSE(CopyInstallFile(t / "missing", t / "out", error));
    EXPECT_FALSE(fs::exists(t / "out"));
}

TEST(InstallSequence, ListedNamesMayDifferInCaseFromTheDistribution)
{
    Sample s;
    // The listed base and file names differ in case from the folders on disk, yet each is found.
    s.cfg.baseFolder = "orbisel/";
    fs::rename(s.t / "dist/Orbisel", s.t / "dist/ORBISEL");
    s.cfg.files = {"marzolet", "resource/STAGE1/stage1.cfg"};
    RecordingHost host;
    host.shortcutsOk = false;
    EXPECT_EQ(RunInstallSequence(s.cfg, s.target, host), 1);
    // The target uses the listed spelling, and the content comes from the file found on disk.
    EXPECT_EQ(readFile(s.target + "marzolet"), readFile(s.t / "dist/ORBISEL/Marzolet"));
    EXPECT_EQ(modeOf(s.target + "marzolet"), 0755u);
    EXPECT_EQ(readFile(s.target + "resource/STAGE1/stage1.cfg"), readFile(s.t / "dist/ORBISEL/Resource/Stage1/Stage1.cfg"));
}

TEST(CopyInstallFile, AWriteThatFailsHalfWayLeavesTheOldFile)
{
    // A file size limit makes writes fail the way a full disk does.
    TempDir t;
    writeFile(t / "big", std::string(300000, 'n'));
    writeFile(t / "installed/big", "the copy of the last install");
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the
    // process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // With a 100000-byte limit, a copy of the 300000-byte file fails part way through.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool ok = CopyInstallFile(t / "big", t / "installed/big", error);
    // The limit and the handler are restored before any check, so later tests do not run under
    // them.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("installed/big"), std::string::npos);
    // The older installed copy stays as it was, and no temporary is left beside it.
    EXPECT_EQ(readFile(t / "installed/big"), "the copy of the last install");
    EXPECT_EQ(filesIn(t / "installed"), std::vector<std::string>{"big"}) << "no temporary left";
}
