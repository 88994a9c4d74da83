/*
 * Writes the desktop entries chosen by the three flags, each through CreateLink, which records
 * every entry file it saves in m_made. Create clears the previous results first, so the getters
 * describe only the latest call. A link that fails is told through notify and added to m_failed,
 * and the remaining links are still tried. Programs-menu entries share one prefix made from the
 * group name, with a suffix per entry.
 */
#include "installer/ShortcutSet.h"

#include "installer/Text.h"
#include "platform/shell/Shell.h"

#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entry files get plain ASCII names; the shown name is inside the entry.
std::string entryStem(const std::string& name)
{
    std::string out;
    // Keeps ASCII letters and digits, lowercased, plus '-' and '_': "My Game!" becomes "mygame"; a
    // name with none of these becomes "link".
    for (unsigned char c : name) {
        if (isalnum(c) && c < 0x80)
            out += static_cast<char>(tolower(c));
        else if (c == '-' || c == '_')
            out += static_cast<char>(c);
    }
    return out.empty() ? std::string("link") : out;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st;
    // An empty path, as for no settings program or no editor, is false without a stat call.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

CShortcutSet::CShortcutSet() = default;
CShortcutSet::~CShortcutSet() = default;

int CShortcutSet::CreateLink(const std::string& linkName, const std::string& target,
                             const std::string& workFolder, const std::string& linkFile, bool onDesktop)
{
    ShellLink link;
    link.name = linkName;
    link.target = target;
    link.workFolder = workFolder;
    // A program's icon is the picture of its name beside it (the build paints one
    // for the game and the editor); the entry names it only when it is there.
    link.icon = target + ".png";
    // Only the game's and the editor's entries get categories; the non-empty check keeps an empty
    // target from taking the editor's.
    if (target == m_programPath)
        link.categories = "Game;ArcadeGame;";
    else if (!m_editorPath.empty() && target == m_editorPath)
        link.categories = "Development;";
    std::string error;
    // The error text is not passed on; the caller reports the failure through fail.
    if (!SaveShellLink(link, linkFile, onDesktop, error)) return 0;
    m_made.push_back(linkFile);
    return 1;
}

int CShortcutSet::Create(const std::function<void(const std::string& text)>& notify)
{
    m_readmeEntry.clear();
    m_made.clear();
    m_failed.clear();
    std::string folder;
    // Records the place with the name in full-width parentheses, as "スタートアップ（Orbisel）".
    auto fail = [&](const char* message, const char* place, const std::string& name) {
        notify(U8(message));
        m_failed.push_back(U8(place) + U8("（") + name + U8("）"));
    };

    // Only a flag of exactly 1 makes its link.
    if (m_startup == 1) {
        if (!GetSpecialFolderPath(CSIDL_STARTUP, folder) ||
            !CreateLink(m_linkName, m_programPath, m_workFolder, folder + "/" + entryStem(m_linkName) + ".desktop", false))
            fail("ｽﾀｰﾄｱｯﾌﾟにｼｮｰﾄｶｯﾄを登録できませんでした", "スタートアップ", m_linkName);
    }
    if (m_desktop == 1) {
        if (!GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY, folder) ||
            !CreateLink(m_linkName, m_programPath, m_workFolder, folder + "/" + entryStem(m_linkName) + ".desktop", true))
            fail("ﾃﾞｽｸﾄｯﾌﾟにｼｮｰﾄｶｯﾄを登録できませんでした", "デスクトップ", m_linkName);
    }
    if (m_programs == 1) {
        // Without the applications folder nothing is written there, and every menu link is
        // reported as failed by its own name.
        bool haveFolder = GetSpecialFolderPath(CSIDL_PROGRAMS, folder);
        // For the group "Orbisel" the entries become orbisel.desktop, orbisel-settings.desktop,
        // orbisel-editor.desktop and orbisel-readme.desktop.
        std::string prefix = folder + "/" + entryStem(m_groupName);
        auto programLink = [&](const std::string& name, const std::string& target, const std::string& file) {
            if (haveFolder && CreateLink(name, target, m_workFolder, file, false)) return true;
            fail("ﾌﾟﾛｸﾞﾗﾑにｼｮｰﾄｶｯﾄを登録できませんでした", "プログラムメニュー", name);
            return false;
        };
        programLink(m_linkName, m_programPath, prefix + ".desktop");
        // A menu item that cannot start would be worse than none.
        if (isExecutableFile(m_settingsPath)) programLink(U8("設定"), m_settingsPath, prefix + "-settings.desktop");
        if (isExecutableFile(m_editorPath)) programLink("Vostrel", m_editorPath, prefix + "-editor.desktop");
        // The root work folder gives "/readme/index.html" rather than a doubled slash; the file's
        // presence is not checked.
        std::string readme = (m_workFolder == "/" ? std::string() : m_workFolder) + "/readme/index.html";
        if (programLink("README", readme, prefix + "-readme.desktop")) m_readmeEntry = prefix + "-readme.desktop";
    }
    // Always 1; what happened is read from the getters.
    return 1;
}
