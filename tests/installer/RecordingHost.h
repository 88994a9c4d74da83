// An install host that records what the installer's dialog would show and
// answers its questions as a test sets.
#pragma once
#include "installer/InstallSequence.h"
#include "platform/ui/Wnd.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Comparison and printing let tests compare whole vectors of messages with EXPECT_EQ and read them
// in failure output.
struct Shown {
    std::string text, caption;
    bool operator==(const Shown& o) const { return text == o.text && caption == o.caption; }
};
inline std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << s.caption << ": " << s.text; }

// Each override appends to a public vector or counter, and the answers come from confirm,
// shortcutsOk and the three shortcut counts that a test sets beforehand.
class RecordingHost : public CInstallHost {
public:
    std::vector<Shown> messages;
    std::vector<int> progress;
    std::vector<std::string> files;
    std::vector<std::string> labels;
    std::vector<bool> buttons; // every EnableButtons call
    int restores = 0;
    int confirm = IDOK;
    bool shortcutsOk = true;
    int programs = 0, desktop = 0, startup = 0;
    int quitCode = -1;
    std::function<void(size_t)> onFile; // called as each file starts

    int Message(const std::string& text, const std::string& caption, UINT type) override
    {
        messages.push_back({text, caption});
        // Only the low four bits of the type pick the box kind: OK/Cancel boxes get confirm, and
        // every other kind answers IDOK.
        return (type & 0x0F) == MB_OKCANCEL ? confirm : IDOK;
    }
    // Notifications have no caption, so they are recorded under "installer".
    void Notify(const std::string& text) override { messages.push_back({text, "installer"}); }
    void EnableButtons(BOOL enable) override { buttons.push_back(enable); }
    void ShowLabel(const std::string& text) override { labels.push_back(text); }
    void ShowFile(const std::string& path) override
    {
        files.push_back(path);
        // onFile gets the zero-based index of the file just recorded, so a test can act when a
        // chosen file starts.
        if (onFile) onFile(files.size() - 1);
    }
    void ShowProgress(int percent) override { progress.push_back(percent); }
    void RestoreControls() override { ++restores; }
    void UpdateNow() override {}
    // Hands back the preset counts through the out parameters and reports shortcutsOk as the
    // answer.
    bool AskShortcuts(int& p, int& d, int& s) override
    {
        p = programs;
        d = desktop;
        s = startup;
        return shortcutsOk;
    }
    // quitCode stays -1 unless Quit is called.
    void Quit(int exitCode) override { quitCode = exitCode; }
};
