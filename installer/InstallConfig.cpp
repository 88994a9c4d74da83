/*
 * Turns installer.cfg in the program folder into a CInstallConfig, using the path helpers it
 * shares with the dialogs. ReadInstallConfig reads every line through CCfgLineReader and keeps the
 * last Bitmap and Base, plus every Explain and File in order. It then checks that the required
 * keys are present and that no path is absolute or climbs with "..". Every refusal goes through
 * the refuse callback with a message, except a missing file, which only returns 0. unreadable
 * separates a file that exists but could not be read from one that is missing or incomplete.
 */
#include "installer/InstallConfig.h"

#include "installer/CfgLineReader.h"
#include "installer/Text.h"
#include "platform/Path.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

std::string WithTrailingSlash(const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    // For example, "/a/b///" becomes "/a/b/", while "", "/" and "//" all become "/".
    if (f.empty() || f == "/") return "/";
    return f + "/";
}

std::string GetProgramFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the working folder takes the program folder's place.
    if (ec || exe.empty()) return GetWorkingFolder();
    return WithTrailingSlash(exe.parent_path().string());
}

std::string GetWorkingFolder()
{
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // A working folder that cannot be read is reported as "/".
    return WithTrailingSlash(ec ? std::string("/") : cwd.string());
}

bool IsContainedPath(const std::string& path)
{
    // A path that begins with '/' is absolute and refused.
    if (!path.empty() && path[0] == '/') return false;
    // A drive-letter form such as "C:x" is refused as well.
    if (path.size() >= 2 && path[1] == ':' && isalpha(static_cast<unsigned char>(path[0]))) return false;
    size_t b = 0;
    while (b <= path.size()) {
        size_t e = path.find('/', b);
        if (e == std::string::npos) e = path.size();
        // Only a whole ".." component is refused: "a/../b" fails, while "a/..b", "b.." and the
        // empty parts of "a//b" pass.
        if (path.compare(b, e - b, "..") == 0 && e - b == 2) return false;
        b = e + 1;
    }
    return true;
}

bool IsUnderFolder(const std::string& folder, const std::string& path)
{
    // Both paths are normalised lexically only, so links are not followed: "/opt/game/x/../y"
    // compares as "/opt/game/y".
    fs::path f = fs::path(folder).lexically_normal();
    fs::path p = fs::path(path).lexically_normal();
    auto fi = f.begin(), pi = p.begin();
    for (; fi != f.end(); ++fi) {
        if (fi->empty()) continue; // the trailing separator of a folder
        // Each folder component must match the path's component at the same place, so the folder
        // itself also counts as under it.
        if (pi == p.end() || *fi != *pi) return false;
        ++pi;
    }
    return true;
}

namespace {

std::string slashes(std::string s)
{
    // The text is UTF-8 here, so no trail byte can be taken for a separator.
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

} // namespace

int ReadInstallConfig(const std::string& programFolder, CInstallConfig& cfg,
                      const std::function<void(const std::string& text)>& refuse, bool* unreadable)
{
    if (unreadable) *unreadable = false;
    // Outputs are reset first, so any refusal leaves a default config with only programFolder set.
    cfg = CInstallConfig();
    cfg.programFolder = WithTrailingSlash(programFolder);
    // As the game opens its files: a FIFO or a device never holds up the start.
    FILE* f = OpenRegularFile((cfg.programFolder + "installer.cfg").c_str(), "rb");
    if (!f) {
        // A missing file is the caller's own message; anything else is named here.
        if (errno == ENOENT) return 0;
        const int why = errno;
        if (unreadable) *unreadable = true;
        // EINVAL and EISDIR get their own wording, and any other errno is shown through strerror.
        refuse(why == EINVAL ? U8("installer.cfg は通常のファイルではありません。(FIFO や装置は読み込めません)")
               : why == EISDIR ? U8("installer.cfg はフォルダです。")
                               : FormatU8("installer.cfg を開けませんでした。(%s)", strerror(why)));
        return 0;
    }

    bool haveBitmap = false, haveBase = false;
    std::string bitmap, base;
    {
        CCfgLineReader reader(f);
        // ReadLine returns 1 for skipped lines too, so the loop runs to the end of the file or to
        // the first failure.
        while (reader.ReadLine()) {
            const char* key = reader.GetKeyword();
            if (!key) continue;
            const char* item = reader.GetItem(0);
            // A keyword without items gives an empty value, so "%Explain" alone adds a blank
            // description line.
            std::string value = item ? item : "";
            // Bitmap and Base keep their last occurrence; unknown keywords are ignored.
            if (strcmp(key, "Bitmap") == 0) {
                bitmap = slashes(value);
                haveBitmap = true;
            } else if (strcmp(key, "Explain") == 0) {
                cfg.description += value + "\n";
            } else if (strcmp(key, "Base") == 0) {
                base = slashes(value);
                haveBase = true;
            } else if (strcmp(key, "File") == 0) {
                cfg.files.push_back(slashes(value));
            }
        }
        // A failure ends reading even when keys were already found; the file is closed here
        // because the return skips the later fclose.
        if (reader.GetFailure() != CCfgLineReader::kNone) {
            fclose(f);
            if (unreadable) *unreadable = true;
            if (reader.GetFailure() == CCfgLineReader::kLineTooLong)
                refuse(FormatU8("installer.cfg の %u 行目が長すぎます。(%zu バイトを超えています)", reader.GetLineNumber(),
                                CCfgLineReader::kMaxLineBytes));
            else
                refuse(FormatU8("installer.cfg の %u 行目を読み込めませんでした。(%s)", reader.GetLineNumber(),
                                strerror(reader.GetReadError())));
            return 0;
        }
    }
    fclose(f);

    // Required keys are checked in the order Bitmap, File, Base, and only the first one missing is
    // reported.
    if (!haveBitmap) {
        refuse(U8("ＢＭＰファイルの指定がありません。"));
        return 0;
    }
    if (cfg.files.empty()) {
        refuse(U8("コピーするファイルの指定がありません。"));
        return 0;
    }
    if (!haveBase) {
        refuse(U8("元ファイルのベースディレクトリ指定がありません。"));
        return 0;
    }
    // A path may not lead out of the folder it is put under.
    auto contained = [&](const char* key, const std::string& value) {
        if (IsContainedPath(value)) return true;
        refuse(FormatU8("%%%s [%s] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。", key,
                        value.c_str()));
        return false;
    };
    // Checking stops at the first path refused, so only one message is shown.
    if (!contained("Bitmap", bitmap) || !contained("Base", base)) return 0;
    for (const std::string& file : cfg.files)
        if (!contained("File", file)) return 0;

    // The picture is looked up in the program folder. The base folder stays as given with one '/'
    // appended, so Base "data" becomes "data/".
    cfg.picturePath = cfg.programFolder + bitmap;
    cfg.baseFolder = base + "/";
    return 1;
}
