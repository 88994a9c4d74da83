// The distribution folder the build lays out beside the game's working
// folder: its installer.cfg reads, and it lists what the folder holds.
#include "installer/DIBitmap.h"
#include "installer/InstallConfig.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

using namespace testtree;

TEST(Distribution, ConfigReadsAndListsTheGamesFiles)
{
    const std::string dist = std::string(MZ_RUN_DIR) + "/../dist";
    CInstallConfig cfg;
    std::vector<std::string> refusals;
    ASSERT_EQ(ReadInstallConfig(dist, cfg, [&](const std::string& s) { refusals.push_back(s); }), 1)
        << (refusals.empty() ? "no installer.cfg" : refusals[0]);
    EXPECT_EQ(cfg.baseFolder, "Orbisel/");
    ASSERT_GE(cfg.files.size(), 2u);
    EXPECT_EQ(cfg.files[0], "Marzolet");
    EXPECT_EQ(cfg.files[1], "Tarvo.cfg");

    CDIBitmap picture;
    EXPECT_EQ(picture.Load(cfg.picturePath), 1);
    EXPECT_FALSE(cfg.description.empty());

    const std::string source = cfg.programFolder + cfg.baseFolder;
    for (size_t i = 0; i < cfg.files.size(); ++i) {
        const std::string& f = cfg.files[i];
        SCOPED_TRACE(f);
        if (f == "Marzolet" && !fs::exists(source + f)) continue; // the game may not be built in this tree yet
        EXPECT_TRUE(fs::is_regular_file(source + f));
        EXPECT_EQ(f.find(".log"), std::string::npos);
        if (f == "Marzolet" || f == "Vostrel") {
            EXPECT_NE(modeOf(source + f) & 0100, 0u);
        }
    }
    for (const char* kept : {"readme/index.html", "SaveData/Zounds/.keep", "SaveData/UserData/.keep", "Vostrel.cfg",
                             "Marzolet.png", "Vostrel.png"})
        EXPECT_NE(std::find(cfg.files.begin(), cfg.files.end(), kept), cfg.files.end()) << kept;
    // The programs' icons, beside them, where the desktop entries look.
    for (const char* icon : {"Marzolet.png", "Vostrel.png"})
        EXPECT_EQ(readFile(source + icon).substr(0, 8), "\x89PNG\r\n\x1A\n") << icon;
    // The editor's settings as shipped, never those the editor wrote in the working folder.
    EXPECT_EQ(readFile(source + "Vostrel.cfg"), readFile(std::string(MZ_SOURCE_DIR) + "/content/Vostrel.cfg"));
}
