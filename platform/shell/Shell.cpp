/*
 * Resolves the per-user freedesktop folders for GetSpecialFolderPath and writes desktop entry
 * files for SaveShellLink. Folder lookup takes HOME, else the password database, plus the XDG
 * variables; for the desktop it also reads user-dirs.dirs as text. A link is built as one string:
 * the target decides between an Application and a Link entry. Every value goes through
 * DesktopEntryEscape, after DesktopEntryExecArg or FileUrl where the key needs them.
 * writeReplacing then puts the text in place through a temporary file and a rename.
 */
#include "platform/shell/Shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// XDG variables count only when they hold an absolute path.
bool absoluteEnv(const char* name, std::string& value)
{
    // An empty or relative value is refused just like an unset one, so the caller falls back to
    // its default. For example, XDG_DATA_HOME=share gives false.
    const char* v = getenv(name);
    if (!v || v[0] != '/') return false;
    value = v;
    return true;
}

bool homeFolder(std::string& home)
{
    // HOME takes precedence over the password database entry, and either one must be absolute.
    if (absoluteEnv("HOME", home)) return true;
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/') return false;
    home = pw->pw_dir;
    return true;
}

// Only trailing slashes are removed, and a lone root is kept: "/a//" becomes "/a", while "/" stays
// "/".
std::string stripSlash(std::string p)
{
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// One line of user-dirs.dirs as xdg-user-dirs writes it:
// XDG_DESKTOP_DIR="$HOME/Desktop" or XDG_DESKTOP_DIR="/abs/path", '\' escaping
// the next character. The file is meant for a shell, but it is parsed here,
// never run.
bool parseUserDir(const std::string& line, const std::string& key, const std::string& home,
                  std::string& out)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (line.compare(i, key.size(), key) != 0) return false;
    i += key.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != '=') return false;
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != '"') return false;
    ++i;
    std::string value;
    // $HOME is substituted only when '/' or the closing quote follows it, so "$HOMEX" is refused.
    // Everything after it, the '/' included, is appended to home.
    if (line.compare(i, 5, "$HOME") == 0 && (i + 5 < line.size()) &&
        (line[i + 5] == '/' || line[i + 5] == '"')) {
        value = home;
        i += 5;
    } else if (i >= line.size() || line[i] != '/') {
        return false;
    }
    while (i < line.size() && line[i] != '"') {
        // A backslash makes the next character literal, so a quote can be part of the value.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i++];
    }
    if (i >= line.size()) return false; // no closing quote
    out = stripSlash(value);
    return !out.empty();
}

bool desktopFolder(const std::string& home, const std::string& configHome, std::string& out)
{
    // The file is read in 4096-byte chunks that are joined until a newline arrives. A final line
    // without a newline is still parsed at end of file. A missing file falls through to the
    // variable and then to $HOME/Desktop, so this function returns true in every case.
    if (FILE* f = fopen((configHome + "/user-dirs.dirs").c_str(), "r")) {
        char buf[4096];
        std::string line;
        bool found = false;
        while (fgets(buf, sizeof buf, f)) {
            line += buf;
            if (line.empty() || line.back() != '\n') {
                if (!feof(f)) continue; // a longer line: keep reading it
            } else {
                line.pop_back();
            }
            std::string value;
            if (parseUserDir(line, "XDG_DESKTOP_DIR", home, value)) {
                out = value; // the last definition wins, as in a shell
                found = true;
            }
            line.clear();
        }
        fclose(f);
        if (found) return true;
    }
    std::string env;
    // The environment variable is used only when the file gave no valid definition.
    if (absoluteEnv("XDG_DESKTOP_DIR", env)) {
        out = stripSlash(env);
        return true;
    }
    // The folder may not exist; SaveShellLink creates it.
    out = home + "/Desktop";
    return true;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st;
    // stat follows symlinks. Directories have execute permission too, so requiring S_ISREG keeps
    // them out of Application entries.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool isImageFile(const std::string& path)
{
    // The extension is taken after the last dot and folded to lower case. "/i/Logo.PNG" passes;
    // "/i.d/logo" yields "d/logo" and fails.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (ext != "png" && ext != "svg" && ext != "xpm") return false;
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes the whole text to a temporary file beside path and renames it over
// path, so a reader never sees half an entry and a failure leaves the old one.
bool writeReplacing(const std::string& path, const std::string& text, mode_t mode,
                    std::string& error)
{
    // mkstemp fills in the X's and creates the file mode 0600. Because it is in the same folder,
    // the rename stays on one filesystem, and fchmod sets the final mode before the entry appears.
    std::string tmp = path + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        error = path + ": " + strerror(errno);
        return false;
    }
    bool ok = true;
    size_t done = 0;
    // write may store fewer bytes than asked, so the loop continues from done; EINTR retries the
    // call.
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (ok && fchmod(fd, mode) != 0) ok = false;
    // Keeps the errno of a failed write or fchmod, because close may change errno.
    int savedErrno = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        // On any failure the temporary file is removed, so no stray copy stays beside path.
        unlink(tmp.c_str());
        error = path + ": " + strerror(savedErrno);
    }
    return ok;
}

} // namespace

// Trace: HOME=/home/u/ with XDG_CONFIG_HOME unset gives configHome "/home/u/.config", and
// CSIDL_STARTUP gives "/home/u/.config/autostart".
bool GetSpecialFolderPath(int csidl, std::string& path)
{
    std::string home;
    if (!homeFolder(home)) return false;
    home = stripSlash(home);
    std::string dataHome, configHome;
    if (!absoluteEnv("XDG_DATA_HOME", dataHome)) dataHome = home + "/.local/share";
    if (!absoluteEnv("XDG_CONFIG_HOME", configHome)) configHome = home + "/.config";
    dataHome = stripSlash(dataHome);
    configHome = stripSlash(configHome);
    switch (csidl) {
    case CSIDL_PROGRAMS:
        path = dataHome + "/applications";
        return true;
    case CSIDL_STARTUP:
        path = configHome + "/autostart";
        return true;
    case CSIDL_DESKTOPDIRECTORY:
        return desktopFolder(home, configHome, path);
    default:
        return false;
    }
}

// Example: " a\tb" becomes "\sa\tb". Only the first character's blank is escaped; inner blanks
// stay as they are.
std::string DesktopEntryEscape(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ':
            // Blanks after '=' are dropped by readers, so a leading one is escaped.
            out += (i == 0) ? "\\s" : " ";
            break;
        default: out += c;
        }
    }
    return out;
}

std::string DesktopEntryExecArg(const std::string& arg)
{
    // sizeof - 1 leaves the terminating NUL out of the search set. An empty argument is quoted so
    // it stays an argument.
    static const char reserved[] = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = arg.empty() || arg.find_first_of(reserved, 0, sizeof reserved - 1) != std::string::npos;
    std::string out;
    if (quote) out += '"';
    for (char c : arg) {
        if (c == '%') {
            out += "%%"; // a single '%' would start a field code
        } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    if (quote) out += '"';
    return out;
}

std::string FileUrl(const std::string& absolutePath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool SaveShellLink(const ShellLink& link, const std::string& path, bool executable,
                   std::string& error)
{
    // The target must be absolute and must exist. A failed stat reports errno's text.
    if (link.target.empty() || link.target[0] != '/') {
        error = "link target is not an absolute path: " + link.target;
        return false;
    }
    struct stat st;
    if (stat(link.target.c_str(), &st) != 0) {
        error = link.target + ": " + strerror(errno);
        return false;
    }
    std::string text = "[Desktop Entry]\nVersion=1.0\n";
    // Only a regular executable file becomes an Application; a directory or a document becomes a
    // Link to its file URL.
    if (isExecutableFile(link.target)) {
        text += "Type=Application\n";
        text += "Name=" + DesktopEntryEscape(link.name) + "\n";
        text += "Exec=" + DesktopEntryEscape(DesktopEntryExecArg(link.target)) + "\n";
        if (!link.workFolder.empty()) text += "Path=" + DesktopEntryEscape(link.workFolder) + "\n";
        text += "Terminal=false\n";
        if (!link.categories.empty()) text += "Categories=" + DesktopEntryEscape(link.categories) + "\n";
    } else {
        text += "Type=Link\n";
        text += "Name=" + DesktopEntryEscape(link.name) + "\n";
        text += "URL=" + DesktopEntryEscape(FileUrl(link.target)) + "\n";
    }
    // An icon is written only when it is absolute and an existing png, svg or xpm file; otherwise
    // it is left out without an error.
    if (!link.icon.empty() && link.icon[0] == '/' && isImageFile(link.icon))
        text += "Icon=" + DesktopEntryEscape(link.icon) + "\n";

    std::error_code ec;
    // A bare file name has an empty parent, so nothing is created for it.
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = folder.string() + ": " + ec.message();
            return false;
        }
    }
    // 0755 when the entry itself must be executable, otherwise 0644.
    return writeReplacing(path, text, executable ? 0755 : 0644, error);
}
