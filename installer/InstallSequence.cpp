#include "installer/InstallSequence.h"

#include <algorithm>

#include "installer/ShortcutSet.h"
#include "installer/Text.h"
#include "platform/Path.h"
#include "platform/ui/Wnd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

int MakeDirectoryChain(const std::string& path)
{
    size_t end = path.rfind('/');
    if (end == std::string::npos || end == 0) return 1;
    std::string folder = path.substr(0, end);
    size_t i = 0;
    while (i < folder.size()) {
        while (i < folder.size() && folder[i] == '/') ++i;
        size_t e = folder.find('/', i);
        if (e == std::string::npos) e = folder.size();
        if (e > i) {
            std::string sofar = folder.substr(0, e);
            struct stat st;
            // Only what is not there is made; anything else is left to the copy.
            if (stat(sofar.c_str(), &st) != 0 && errno == ENOENT) {
                if (mkdir(sofar.c_str(), 0777) != 0 && errno != EEXIST) return 0;
            }
        }
        i = e;
    }
    return 1;
}

bool CopyInstallFile(const std::string& src, const std::string& dst, std::string& error)
{
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) {
        // A FIFO would hold the copy up, a device never ends; a link loop or a
        // missing file says so itself.
        error = src + ": " + (ec ? ec.message() : std::string("not a plain file"));
        return false;
    }
    if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)) {
        error = dst + ": is the source itself";
        return false;
    }
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = src + ": " + strerror(errno);
        return false;
    }
    std::string tmp = dst + ".XXXXXX";
    int out = mkostemp(tmp.data(), O_CLOEXEC);
    if (out < 0) {
        error = dst + ": " + strerror(errno);
        close(in);
        return false;
    }
    bool ok = true;
    int failure = 0;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            failure = errno;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                failure = errno;
            } else {
                done += w;
            }
        }
        if (!ok) break;
    }
    close(in);
    if (close(out) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && rename(tmp.c_str(), dst.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        error = dst + ": " + strerror(failure);
    }
    return ok;
}

bool SetInstalledMode(const std::string& src, const std::string& dst)
{
    struct stat st;
    if (stat(src.c_str(), &st) != 0) return false;
    return chmod(dst.c_str(), (st.st_mode & 0777) | S_IRUSR | S_IWUSR) == 0;
}

std::string ComposeFinalText(const std::string& manualPlace, const std::vector<std::string>& madeLinks,
                             const std::vector<std::string>& failedLinks)
{
    std::string text = U8("インストールは正常に終了しました。\n");
    if (!madeLinks.empty()) {
        text += U8("作成したショートカット：\n");
        for (const std::string& link : madeLinks) text += U8("　") + link + "\n";
    }
    if (!failedLinks.empty())
        text += U8("作成できなかったショートカット：") + JoinU8(failedLinks, U8("、")) + "\n";
    text += "\n";
    text += U8("このプログラムには、アンインストーラーがありません。\n");
    text += U8("プログラムを削除する方法については、添付のマニュアル\n");
    text += U8("　（") + manualPlace + U8("）\n");
    text += U8("を参照してください。");
    return text;
}

namespace {

// What the target holds after a stop: the first `copied` of the `listed` files.
std::string StoppedCopyText(size_t copied, size_t listed)
{
    if (copied == 0) return U8("インストール先には何もコピーしていません。");
    return U8("インストールは完了していません。\n") +
           FormatU8("それまでにコピーした %zu 個のファイル（全 %zu 個中）は、\n", copied, listed) +
           U8("インストール先にそのまま残っています。");
}

}  // namespace

int RunInstallSequence(const CInstallConfig& cfg, const std::string& targetFolder, CInstallHost& host)
{
    auto stop = [&host]() {
        host.RestoreControls();
        host.EnableButtons(TRUE);
        return 0;
    };
    host.EnableButtons(FALSE);

    // Installing over the distribution would copy every file onto itself.
    // Names in the list may differ in case from the files of the distribution.
    const std::string source = cfg.programFolder + cfg.baseFolder;
    std::error_code ec;
    if (fs::exists(targetFolder, ec) && fs::equivalent(targetFolder, ResolvePath(source.c_str()), ec)) {
        host.Message(U8("インストール先が元ファイルのフォルダと同じです。\n別のフォルダを指定してください。"),
                     U8("エラー"), MB_OK);
        return stop();
    }

    if (host.Message(FormatU8("[ %s ]\nにインストールします。\nよろしいですか？", targetFolder.c_str()), U8("確認"),
                     MB_OKCANCEL) != IDOK) {
        host.Message(U8("インストールを中止します。"), U8("中止"), MB_OK);
        return stop();
    }

    host.ShowLabel(U8("作業中のファイル名"));
    const size_t n = cfg.files.size();
    // A stop mid-way leaves the files copied before it where they are (the
    // folder may hold the user's own files beside them): the box says so,
    // a blank line below what went wrong.
    auto stopCopying = [&](const std::string& text, const std::string& caption, size_t copied) {
        host.Message(text + "\n\n" + StoppedCopyText(copied, n), caption, MB_OK);
        return stop();
    };
    for (size_t i = 0; i < n; ++i) {
        const std::string& file = cfg.files[i];
        host.ShowProgress(static_cast<int>(i * 100 / n));
        const std::string dst = targetFolder + file;
        host.ShowFile(dst);
        host.UpdateNow();
        std::string error;
        if (!IsUnderFolder(targetFolder, dst))
            return stopCopying(FormatU8("[%s]\nのコピーに失敗しました。\n処理を中断します。", file.c_str()), "error", i);
        if (!MakeDirectoryChain(dst)) {
            std::string folder = dst.substr(0, dst.rfind('/') + 1);
            return stopCopying(FormatU8("Directry [%s%s]\nの作成に失敗しました。\n処理を中断します。", "", folder.c_str()),
                               U8("エラー"), i);
        }
        const std::string src = ResolvePath((source + file).c_str());
        if (!CopyInstallFile(src, dst, error)) {
            // The reason below the box's own words, so the author can mend the distribution.
            return stopCopying(
                FormatU8("[%s]\nのコピーに失敗しました。\n処理を中断します。", file.c_str()) + "\n" + error, "error", i);
        }
        if (!SetInstalledMode(src, dst))
            host.Message(FormatU8("[%s]\nファイルの属性変更に失敗しました。\n無視して続行します。", dst.c_str()), "note",
                         MB_OK);
    }
    host.ShowProgress(100);
    host.UpdateNow();

    const std::string workFolder =
        targetFolder.size() > 1 ? targetFolder.substr(0, targetFolder.size() - 1) : targetFolder;
    int programs = 0, desktop = 0, startup = 0;
    std::string readmeEntry;
    std::vector<std::string> made, failed;
    if (host.AskShortcuts(programs, desktop, startup)) {
        CShortcutSet links;
        links.SetLinkName("Orbisel");
        links.SetGroupName("Orbisel");
        links.SetProgramPath(targetFolder + cfg.files[0]);
        links.SetSettingsPath(cfg.files.size() > 1 ? targetFolder + cfg.files[1] : std::string());
        // The editor, when the distribution carries it (the build lists it after the head's files).
        if (std::find(cfg.files.begin(), cfg.files.end(), "Vostrel") != cfg.files.end())
            links.SetEditorPath(targetFolder + "Vostrel");
        links.SetWorkFolder(workFolder);
        links.SetStartup(startup);
        links.SetDesktop(desktop);
        links.SetPrograms(programs);
        links.Create([&host](const std::string& text) { host.Notify(text); });
        readmeEntry = links.GetReadmeEntry();
        made = links.GetMadeLinks();
        failed = links.GetFailedLinks();
    }

    // The README entry of the applications menu when it was made, named with
    // its file (listed in full above, since menus differ), else the manual itself.
    std::string place = !readmeEntry.empty()
                            ? U8("［アプリケーションメニュー］→README：") + fs::path(readmeEntry).filename().string()
                            : (workFolder == "/" ? std::string() : workFolder) + "/readme/index.html";
    host.Message(ComposeFinalText(place, made, failed), U8("終了"), MB_OK);
    host.Quit(0);
    return 1;
}
