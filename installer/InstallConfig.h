// What "installer.cfg" says: picture, description, source base folder and the
// files to copy. Paths are UTF-8 with '/' separators.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct CInstallConfig {
    std::string programFolder; // folder of the installer's program file, ending in '/'
    std::string picturePath;   // program folder + Bitmap value; empty without a Bitmap line
    std::string description;   // the Explain values, each followed by a line feed
    std::string baseFolder;    // Base value + '/'; empty without a Base line
    std::vector<std::string> files; // File values: relative to the base and to the target folder
};

// The folder of the running program file (not the working folder), ending in '/'.
std::string GetProgramFolder();
// The working folder, ending in '/' (the root stays "/").
std::string GetWorkingFolder();
// A folder path with exactly one trailing '/' ("/" for the root).
std::string WithTrailingSlash(const std::string& folder);

// True for a relative path that stays inside the folder it is put under: not
// absolute, no drive prefix, no ".." segment. Expects '/' separators.
bool IsContainedPath(const std::string& path);
// True when path, taken lexically, lies inside folder.
bool IsUnderFolder(const std::string& folder, const std::string& path);

// Reads programFolder + "installer.cfg". On a refusal, refuse gets the
// message of the first failing check and the result is 0: no picture, no file
// or no base folder named, or a Bitmap, Base or File value that would leave
// its folder. 1 on success. A file that is there but cannot be read as lines
// (not a plain file, a line too long, a read error) is refused too, and sets
// *unreadable when given: its message then says all there is to say.
int ReadInstallConfig(const std::string& programFolder, CInstallConfig& cfg,
                      const std::function<void(const std::string& text)>& refuse, bool* unreadable = nullptr);
