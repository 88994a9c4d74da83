// Special folders from the XDG variables and user-dirs.dirs, and desktop
// entries written for links: escaping checked by decoding the entry back the
// way a desktop reads it, and by desktop-file-validate when it is installed.
#include "platform/shell/Shell.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

using namespace testtree;

namespace {

// The general string unescape of the desktop entry format.
std::string unescapeValue(const std::string& v)
{
    // A backslash followed by s, n, t or r becomes a space, newline, tab or carriage return; any
    // other character after a backslash stands for itself, so a doubled backslash becomes one. For
    // example, "\slead" becomes " lead". A lone backslash at the very end is copied unchanged.
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            char c = v[++i];
            out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Splits an unescaped Exec value into arguments by its quoting rules.
std::vector<std::string> execArgs(const std::string& exec)
{
    // Blanks separate arguments. A quoted argument runs to the next quote, and a backslash inside
    // it takes the following character literally. An unquoted argument runs to the next blank.
    // Each argument then has "%%" collapsed to "%". For example, "/p/100%%/x" gives /p/100%/x, and
    // "\"a b\"" gives a b.
    std::vector<std::string> args;
    size_t i = 0;
    while (i < exec.size()) {
        while (i < exec.size() && exec[i] == ' ') ++i;
        if (i >= exec.size()) break;
        std::string arg;
        if (exec[i] == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
                arg += exec[i];
            }
            // Steps past the closing quote; if there is none, i passes the end and the outer loop
            // stops.
            ++i;
        } else {
            while (i < exec.size() && exec[i] != ' ') arg += exec[i++];
        }
        std::string plain;
        for (size_t k = 0; k < arg.size(); ++k) {
            plain += arg[k];
            // On "%%", one percent sign is kept and the second is skipped.
            if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
        }
        args.push_back(plain);
    }
    return args;
}

std::map<std::string, std::string> entryKeys(const std::string& path)
{
    // Each line is split at its first '=', so a value may itself contain '='. Lines without '=',
    // such as the group header, are dropped, and a later key overwrites an earlier one. Keys keep
    // any blanks around them, so lookups must match exactly.
    std::map<std::string, std::string> keys;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

std::string percentDecode(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only decodes when two characters follow the percent sign; "%20" becomes a space via
        // base-16 stoi, while a "%" too near the end is copied as it is.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

TEST(SpecialFolders, ComeFromTheXdgVariablesAndUserDirs)
{
    TempDir t;
    const std::string home = t.path();
    struct Case {
        const char* name;
        const char* userDirs; // null: no user-dirs.dirs
        const char* dataHome; // null: unset
        std::string programs, desktop, startup;
    } cases[] = {
        {"defaults", nullptr, nullptr, home + "/.local/share/applications", home + "/Desktop", home + "/config/autostart"},
        {"data home", nullptr, "/srv/data/", "/srv/data/applications", home + "/Desktop", home + "/config/autostart"},
        {"relative data home is ignored", nullptr, "rel/data", home + "/.local/share/applications", home + "/Desktop",
         home + "/config/autostart"},
        {"$HOME desktop", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", nullptr, home + "/.local/share/applications",
         home + "/Schreibtisch", home + "/config/autostart"},
        {"absolute desktop, blanks and escapes", "  XDG_DESKTOP_DIR = \"/mnt/My \\\"Desk\\\"/\"\n", nullptr,
         home + "/.local/share/applications", "/mnt/My \"Desk\"", home + "/config/autostart"},
        {"last definition wins", "XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"\n", nullptr,
         home + "/.local/share/applications", home + "/b", home + "/config/autostart"},
        {"relative desktop is ignored", "XDG_DESKTOP_DIR=\"Desk\"\n", nullptr, home + "/.local/share/applications",
         home + "/Desktop", home + "/config/autostart"},
        {"other keys only", "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n#XDG_DESKTOP_DIR=\"$HOME/x\"\n", nullptr,
         home + "/.local/share/applications", home + "/Desktop", home + "/config/autostart"},
        {"desktop is home", "XDG_DESKTOP_DIR=\"$HOME/\"\n", nullptr, home + "/.local/share/applications", home,
         home + "/config/autostart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateHome ph(home);
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Removes the previous case's file, so cases with a null userDirs see no user-dirs.dirs at
        // all.
        fs::remove(home + "/config/user-dirs.dirs");
        if (c.userDirs) writeFile(home + "/config/user-dirs.dirs", c.userDirs);
        std::string programs, desktop, startup;
        ASSERT_TRUE(GetSpecialFolderPath(CSIDL_PROGRAMS, programs));
        ASSERT_TRUE(GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY, desktop));
        ASSERT_TRUE(GetSpecialFolderPath(CSIDL_STARTUP, startup));
        EXPECT_EQ(programs, c.programs);
        EXPECT_EQ(desktop, c.desktop);
        EXPECT_EQ(startup, c.startup);
    }
    std::string unused;
    // An id other than the three above is refused.
    EXPECT_FALSE(GetSpecialFolderPath(0x0005, unused));
}

TEST(DesktopEntryText, EscapesTable)
{
    // Each row gives one path and its three encodings. value is the general string escape:
    // backslashes are doubled and a leading blank, tab or newline becomes \s, \t or \n. execArg is
    // quoted once the path holds a blank or a shell character, and % is doubled even when
    // unquoted. url percent-encodes everything outside the plain path characters.
    struct {
        std::string in, value, execArg, url;
    } cases[] = {
        {"/opt/game/Marzolet", "/opt/game/Marzolet", "/opt/game/Marzolet", "file:///opt/game/Marzolet"},
        {"/home/a b/x", "/home/a b/x", "\"/home/a b/x\"", "file:///home/a%20b/x"},
        {"/p/100%/x", "/p/100%/x", "/p/100%%/x", "file:///p/100%25/x"},
        {"/p/it's \"q\"", "/p/it's \"q\"", "\"/p/it's \\\"q\\\"\"", "file:///p/it%27s%20%22q%22"},
        {"/p/a\\b$c`d", "/p/a\\\\b$c`d", "\"/p/a\\\\b\\$c\\`d\"", "file:///p/a%5Cb%24c%60d"},
        {" lead\tx\ny", "\\slead\\tx\\ny", "\" lead\tx\ny\"", "file://%20lead%09x%0Ay"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DesktopEntryEscape(c.in), c.value);
        EXPECT_EQ(DesktopEntryExecArg(c.in), c.execArg);
        EXPECT_EQ(FileUrl(c.in), c.url);
    }
    // Each UTF-8 byte of the name is encoded separately, giving three %XX per character here.
    EXPECT_EQ(FileUrl(u8s(u8"/ゲーム")), "file:///%E3%82%B2%E3%83%BC%E3%83%A0");
}

TEST(ShellLinkFile, ProgramsAndDocumentsRoundTripThroughTheEntry)
{
    TempDir t;
    // Folder names a desktop would stumble over.
    const std::string names[] = {"plain", "with blank", "100% sure", "it's \"quoted\"", u8s(u8"日本語 フォルダ"),
                                 "back\\slash $HOME"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string folder = t / name;
        std::string program = folder + "/Marzolet";
        std::string doc = folder + "/readme/index.html";
        writeFile(program, "#!/bin/sh\n", 0755);
        writeFile(doc, "<html></html>");

        std::string error;
        std::string appEntry = t / "entries/app.desktop";
        // The link's fields are given in order: name, target, working folder, icon location and
        // categories. The third argument false writes an Application entry.
        ASSERT_TRUE(SaveShellLink({u8s(u8"設定 one"), program, folder, program, ""}, appEntry, false, error)) << error;
        // An empty result means no complaint, either from the validator or because it is not
        // installed.
        EXPECT_EQ(validateDesktopEntry(appEntry), "");
        auto keys = entryKeys(appEntry);
        EXPECT_EQ(keys["Type"], "Application");
        EXPECT_EQ(unescapeValue(keys["Name"]), u8s(u8"設定 one"));
        // The entry is decoded the way a desktop reads it, general unescape first and then
        // argument splitting, and must give back the program path as one argument whatever the
        // folder name holds.
        EXPECT_EQ(execArgs(unescapeValue(keys["Exec"])), std::vector<std::string>{program});
        EXPECT_EQ(unescapeValue(keys["Path"]), folder);
        EXPECT_EQ(keys["Terminal"], "false");
        EXPECT_EQ(keys.count("Icon"), 0u) << "a program file is no icon";
        // Application entries get 0644, while the Link entry below gets 0755.
        EXPECT_EQ(modeOf(appEntry), 0644u);

        std::string linkEntry = t / "entries/doc.desktop";
        ASSERT_TRUE(SaveShellLink({"README", doc, folder, doc, ""}, linkEntry, true, error)) << error;
        EXPECT_EQ(validateDesktopEntry(linkEntry), "");
        keys = entryKeys(linkEntry);
        EXPECT_EQ(keys["Type"], "Link");
        EXPECT_EQ(percentDecode(unescapeValue(keys["URL"])), "file://" + doc);
        EXPECT_EQ(keys.count("Exec"), 0u);
        EXPECT_EQ(modeOf(linkEntry), 0755u);
    }
}

TEST(ShellLinkFile, IconOnlyWhenTheLocationIsAnImage)
{
    TempDir t;
    writeFile(t / "game/Marzolet", "#!/bin/sh\n", 0755);
    writeFile(t / "game/Marzolet.png", "png");
    std::string error;
    ASSERT_TRUE(SaveShellLink({"G", t / "game/Marzolet", t / "game", t / "game/Marzolet.png", ""}, t / "g.desktop", false, error));
    EXPECT_EQ(entryKeys(t / "g.desktop")["Icon"], t / "game/Marzolet.png");
    ASSERT_TRUE(SaveShellLink({"G", t / "game/Marzolet", t / "game", t / "game/missing.png", ""}, t / "h.desktop", false, error));
    EXPECT_EQ(entryKeys(t / "h.desktop").count("Icon"), 0u);
}

// Menus file programs by their categories; a document link has none.
TEST(ShellLinkFile, CategoriesOnlyForPrograms)
{
    TempDir t;
    writeFile(t / "game/Marzolet", "#!/bin/sh\n", 0755);
    writeFile(t / "game/readme.html", "<html></html>");
    std::string error;
    ShellLink game{"G", t / "game/Marzolet", t / "game", "", "Game;ArcadeGame;"};
    ASSERT_TRUE(SaveShellLink(game, t / "g.desktop", false, error)) << error;
    EXPECT_EQ(entryKeys(t / "g.desktop")["Categories"], "Game;ArcadeGame;");
    EXPECT_EQ(validateDesktopEntry(t / "g.desktop"), "");
    ShellLink doc{"R", t / "game/readme.html", t / "game", "", "Game;"};
    ASSERT_TRUE(SaveShellLink(doc, t / "r.desktop", false, error)) << error;
    // The document link drops the categories it was given.
    EXPECT_EQ(entryKeys(t / "r.desktop").count("Categories"), 0u);
    EXPECT_EQ(validateDesktopEntry(t / "r.desktop"), "");
}

TEST(ShellLinkFile, RefusesWhatCannotWorkAndKeepsTheOldEntry)
{
    TempDir t;
    writeFile(t / "game/Marzolet", "#!/bin/sh\n", 0755);
    std::string entry = t / "apps/orbisel.desktop";
    std::string error;
    ASSERT_TRUE(SaveShellLink({"Orbisel", t / "game/Marzolet", t / "game", "", ""}, entry, false, error));
    std::string before = readFile(entry);

    // A missing target is refused, and the error names the path.
    EXPECT_FALSE(SaveShellLink({"Orbisel", t / "game/missing", t / "game", "", ""}, entry, false, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(SaveShellLink({"Orbisel", "relative/Marzolet", t / "game", "", ""}, entry, false, error));
    // Neither refusal touched the entry that already existed.
    EXPECT_EQ(readFile(entry), before);

    // A folder that cannot be made: a file stands where it should be.
    writeFile(t / "blocked", "");
    // A file named blocked stands where the entry's folder would have to be made.
    EXPECT_FALSE(SaveShellLink({"Orbisel", t / "game/Marzolet", t / "game", "", ""}, t / "blocked/x.desktop", false, error));
    EXPECT_FALSE(error.empty());
    // No temporary file is left beside the entry.
    EXPECT_EQ(filesIn(t / "apps"), std::vector<std::string>{"orbisel.desktop"});
}
