// Temporary folders, files and a private home for the installer's tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testtree {

namespace fs = std::filesystem;

// UTF-8 text from a u8 literal (plain literals are code page 932 here).
inline std::string u8s(const char8_t* s)
{
    return reinterpret_cast<const char*>(s);
}

inline void writeFile(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    fs::create_directories(fs::path(path).parent_path());
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    chmod(path.c_str(), mode);
}

inline std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline mode_t modeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A fresh folder below the test's working folder, removed at the end.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::current_path() / "tmp-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

// HOME and the XDG folders pointed into a temporary tree for one test.
class PrivateHome {
public:
    explicit PrivateHome(const std::string& home) : home_(home)
    {
        save("HOME");
        save("XDG_DATA_HOME");
        save("XDG_CONFIG_HOME");
        save("XDG_DESKTOP_DIR");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        unsetenv("XDG_DESKTOP_DIR");
    }
    ~PrivateHome()
    {
        for (auto& [name, value] : saved_) {
            if (value.first) setenv(name.c_str(), value.second.c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    std::string applications() const { return home_ + "/data/applications"; }
    std::string autostart() const { return home_ + "/config/autostart"; }
    // Declares the desktop folder as xdg-user-dirs writes it.
    std::string useDesktop(const std::string& name)
    {
        writeFile(home_ + "/config/user-dirs.dirs", "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/" + name + "\"\n");
        return home_ + "/" + name;
    }

private:
    void save(const char* name)
    {
        const char* v = getenv(name);
        saved_.push_back({name, {v != nullptr, v ? v : ""}});
    }
    std::string home_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// Names of the regular files in a folder, sorted.
inline std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs desktop-file-validate when it is installed; "" when it passes or is absent.
inline std::string validateDesktopEntry(const std::string& path)
{
    if (system("command -v desktop-file-validate >/dev/null 2>&1") != 0) return "";
    std::string cmd = "desktop-file-validate '" + path + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        int rc = pclose(p);
        if (rc == 0) return "";
    }
    return out.empty() ? "desktop-file-validate failed" : out;
}

}  // namespace testtree
