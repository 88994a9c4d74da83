// The open dialog on a model of its controls, no display: what OK refuses,
// a file it cannot find named in the box with why, and the two paths it
// remembers in the settings once both are there.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "base/EZConfig.h"
#include "editor/dialogs/OpenFilesDlg.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/editor/ModelHost.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace fs = std::filesystem;
using editortest::ModelHost;

namespace {

// Vostrel.cfg is named in dir but not created. Only the two referenced files exist, and both are
// empty.
class OpenFilesDialog : public mztest::ErrorLogFixture {
protected:
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        settings.Initialize();
        // The settings file lives in the test directory, so the test can check whether a refusal
        // wrote it.
        settings.SetFilename((dir / "Vostrel.cfg").c_str());
        resource = File("Stage.cfg", "");
        data = File("Prop.cfg", "");
    }
    CGEZConfig settings;
    fs::path resource, data;
};

}  // namespace

TEST_F(OpenFilesDialog, RefusesAFileItCannotFindNamingItAndWhyAndKeepsBothPathsOnOK)
{
    // belowAFile uses a regular file as a directory, which fails with ENOTDIR instead of ENOENT.
    const fs::path gone = dir / "gone.cfg", belowAFile = data / "Prop.cfg";
    const struct {
        const char* what;
        fs::path resource, data;
        // An empty path gets a whole fixed text ending in a newline. A path that cannot be opened
        // gets a first line, then the path and the system's reason for errno.
        const char* box;  // its first line; "" for none
        fs::path named;  // the file the box names, with the system's reason
        int error;
    } cases[] = {
        {"no resource script", "", data, "DGControlリソースが指定されていません。\n", "", 0},
        {"no data file", resource, "", "特性定義ファイルが指定されていません。\n", "", 0},
        {"missing resource script", gone, gone, "DGControlリソースの指定が不正です。", gone, ENOENT},
        {"missing data file", resource, gone, "特性定義ファイルの指定が不正です。", gone, ENOENT},
        {"data file below a file", resource, belowAFile, "特性定義ファイルの指定が不正です。", belowAFile, ENOTDIR},
        {"both there", resource, data, "", "", 0},
    };
    // settings is shared by all cases. The accepting case comes last, so the checks after the loop
    // see its two paths.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelHost host;
        COpenFilesDlg dlg(settings);
        const int result = dlg.RunOn(host, [&](CDialog& d) {
            host.texts[COpenFilesDlg::IDC_RESOURCE] = c.resource.string();
            host.texts[COpenFilesDlg::IDC_DATA] = c.data.string();
            d.Notify(IDOK, BN_CLICKED);
        });
        // Only OK with both files present closes the dialog, and no box appears.
        if (*c.box == '\0') {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(host.boxes.empty()) << host.LastBox();
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << "the dialog stays open";
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].caption, "Vostrel");
        // When both paths are missing, only the resource box appears, because the resource script
        // is checked first.
        if (c.error)
            editortest::ExpectFileMessage(host.boxes[0].text, c.box, c.named, c.error);
        else
            EXPECT_EQ(host.boxes[0].text, c.box);
        EXPECT_FALSE(fs::exists(dir / "Vostrel.cfg")) << "a refusal remembers nothing";
    }
    // OK stores the resource path under RESOURCE_PATH and the data path under PRAV_PATH, and it
    // writes the file at once.
    EXPECT_EQ(std::string(settings.GetValue("RESOURCE_PATH")), resource.string());
    EXPECT_EQ(std::string(settings.GetValue("PRAV_PATH")), data.string());
    const std::string saved = mztest::ReadText(dir / "Vostrel.cfg");
    // The saved file holds each entry as its key, a space and its value.
    EXPECT_NE(saved.find("PRAV_PATH " + data.string()), std::string::npos) << saved;
    EXPECT_NE(saved.find("RESOURCE_PATH " + resource.string()), std::string::npos) << saved;
}
