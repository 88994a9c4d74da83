// The build's layouts of the game's working folder (content/LayOut.cmake) and
// of the distribution (installer/dist.cmake), run as the build runs them but
// into copies of the test's own: a file changed after the build laid it is
// laid again at the next build, whatever its time, the changed one kept
// aside (an author's edit is no loss), and what the programs write there
// stays.
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using mztest::ReadText;

// A path in single quotes for the shell, built piece by piece (GCC 12 at -O3
// takes a literal plus a temporary string for an overlapping copy).
std::string Quote(const fs::path& p)
{
    std::string q = "'";
    q += p.string();
    q += "'";
    return q;
}

// The layout script run with these definitions; its output into `log`.
int RunScript(const std::string& script, const std::string& definitions, const fs::path& log)
{
    std::string command = Quote(MZ_CMAKE);
    command += " " + definitions;
    command += " -P " + Quote(script);
    command += " >" + Quote(log) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether two files hold the same bytes (a failure names them).
testing::AssertionResult SameBytes(const fs::path& a, const fs::path& b)
{
    if (ReadText(a) == ReadText(b)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " differs from " << b;
}

// A later time than the source's, as a file changed after the build has.
void Newer(const fs::path& p)
{
    const auto t = fs::last_write_time(p);
    fs::last_write_time(p, t + std::chrono::hours(1));
}

// The working folder's layout as the build runs it.
int LayOut(const fs::path& source, const fs::path& made, const fs::path& run, const fs::path& kept,
           const fs::path& laid, const fs::path& log)
{
    return RunScript(MZ_SOURCE_DIR "/content/LayOut.cmake",
                     "-DSOURCE=" + Quote(source) + " -DMADE=" + Quote(made) + " -DRUN=" + Quote(run) +
                         " -DKEPT=" + Quote(kept) + " -DLAID=" + Quote(laid),
                     log);
}

// Laid before the record of what was laid was kept: every differing file
// counts as changed.
TEST(BuildLayout, TheWorkingFolderGetsBackWhatTheBuildMakes)
{
    const fs::path source = MZ_SOURCE_DIR "/content", made = MZ_MADE_DIR, built = MZ_RUN_DIR;
    const fs::path run = fs::absolute("run");
    fs::remove_all(run);
    fs::create_directories(run);
    for (const char* entry : {"Resource", "SaveData", "Tarvo.cfg", "Marzolet.png"})
        fs::copy(built / entry, run / entry, fs::copy_options::recursive);

    // A hand-written script changed in one byte (same size), a generated sound
    // grown, a generated picture gone, each newer than its source; the settings
    // file a link to a file elsewhere.
    const fs::path script = "Resource/Common/StageCommon.cfg", sound = "Resource/Sound/shot.wav";
    std::string text = ReadText(run / script);
    ASSERT_FALSE(text.empty());
    text[text.size() / 2] ^= 1;
    ASSERT_TRUE(mztest::WriteText(run / script, text));
    Newer(run / script);
    ASSERT_TRUE(mztest::WriteText(run / sound, ReadText(run / sound) + "more"));
    Newer(run / sound);
    ASSERT_TRUE(fs::remove(run / "Marzolet.png"));
    ASSERT_TRUE(mztest::WriteText("elsewhere.txt", "not the game's\n"));
    fs::remove(run / "Tarvo.cfg");
    fs::create_symlink(fs::absolute("elsewhere.txt"), run / "Tarvo.cfg");
    // What the programs wrote, and a file of the user's own.
    const struct {
        const char* path;
        const char* text;
    } players[] = {{"error.log", "a log\n"},
                   {"Vostrel.cfg", "the editor's settings\n"},
                   {"SaveData/Sayuki/1.rnk", "a ranking\n"},
                   {"Resource/Common/mine.txt", "the user's\n"}};
    for (const auto& p : players) ASSERT_TRUE(mztest::WriteText(run / p.path, p.text));
    const fs::path untouched = run / "Resource/Stage1/Stage1.cfg";
    const auto untouchedTime = fs::last_write_time(untouched);

    const fs::path log = fs::absolute("layout.txt"), kept = fs::absolute("kept"), laid = fs::absolute("laid.txt");
    fs::remove_all(kept);
    fs::remove(laid);
    auto layOut = [&] { return LayOut(source, made, run, kept, laid, log); };
    ASSERT_EQ(layOut(), 0) << ReadText(log);

    EXPECT_TRUE(SameBytes(run / script, source / script));
    EXPECT_TRUE(SameBytes(run / sound, made / sound));
    EXPECT_TRUE(SameBytes(run / "Marzolet.png", made / "Marzolet.png"));
    EXPECT_FALSE(fs::is_symlink(run / "Tarvo.cfg"));
    EXPECT_TRUE(SameBytes(run / "Tarvo.cfg", source / "Tarvo.cfg"));
    EXPECT_EQ(ReadText("elsewhere.txt"), "not the game's\n") << "written through the link";
    for (const auto& p : players) EXPECT_EQ(ReadText(run / p.path), p.text) << p.path;
    EXPECT_TRUE(fs::last_write_time(untouched) == untouchedTime) << "a file that matched was written again";
    const std::string said = ReadText(log);
    EXPECT_NE(said.find(script.string() + " differed from what the build makes"), std::string::npos) << said;
    EXPECT_NE(said.find(sound.string() + " differed from what the build makes"), std::string::npos) << said;

    // The changed files are kept as they were, a second change beside the first.
    EXPECT_EQ(ReadText(kept / script), text);
    EXPECT_TRUE(fs::exists(kept / sound));
    EXPECT_FALSE(fs::exists(kept / "Tarvo.cfg")) << "a link is no file of an author's";
    ASSERT_TRUE(mztest::WriteText(run / script, "edited again\n"));
    ASSERT_EQ(layOut(), 0) << ReadText(log);
    EXPECT_TRUE(SameBytes(run / script, source / script));
    EXPECT_EQ(ReadText(kept / script), text);
    EXPECT_EQ(ReadText(kept / (script.string() + ".1")), "edited again\n");
}

// A file that still holds what the build laid is only out of date when its
// source changes (a script edited under content/, a picture made again): it
// is replaced and nothing is kept or named; one changed in the working folder
// since is kept, its source changed or not.
TEST(BuildLayout, AFileWhoseSourceChangedIsReplacedAndOnlyAChangedOneKept)
{
    const fs::path source = fs::absolute("source"), made = fs::absolute("made"), run = fs::absolute("run");
    const fs::path kept = fs::absolute("kept"), laid = fs::absolute("laid.txt"), log = fs::absolute("layout.txt");
    for (const fs::path& p : {source, made, run, kept, laid}) fs::remove_all(p);
    const fs::path script = "Resource/Common/StageCommon.cfg", sound = "Resource/Sound/shot.wav";
    fs::create_directories((source / script).parent_path());
    fs::create_directories((made / sound).parent_path());
    fs::create_directories(run);
    ASSERT_TRUE(mztest::WriteText(source / "Tarvo.cfg", "settings\n"));
    ASSERT_TRUE(mztest::WriteText(source / script, "first\n"));
    ASSERT_TRUE(mztest::WriteText(made / sound, "one"));
    ASSERT_EQ(LayOut(source, made, run, kept, laid, log), 0) << ReadText(log);
    EXPECT_EQ(ReadText(run / script), "first\n");
    EXPECT_EQ(ReadText(run / sound), "one");

    // Both sources change, one in size, one only in its bytes.
    ASSERT_TRUE(mztest::WriteText(source / script, "second one\n"));
    ASSERT_TRUE(mztest::WriteText(made / sound, "two"));
    ASSERT_EQ(LayOut(source, made, run, kept, laid, log), 0) << ReadText(log);
    EXPECT_EQ(ReadText(run / script), "second one\n");
    EXPECT_EQ(ReadText(run / sound), "two");
    EXPECT_FALSE(fs::exists(kept)) << "a file only out of date was kept as an author's";
    EXPECT_EQ(ReadText(log).find("differed"), std::string::npos) << ReadText(log);

    // Changed in the working folder, then its source changed as well.
    ASSERT_TRUE(mztest::WriteText(run / script, "the author's\n"));
    ASSERT_TRUE(mztest::WriteText(source / script, "third\n"));
    ASSERT_EQ(LayOut(source, made, run, kept, laid, log), 0) << ReadText(log);
    EXPECT_EQ(ReadText(run / script), "third\n");
    EXPECT_EQ(ReadText(kept / script), "the author's\n");
    EXPECT_NE(ReadText(log).find(script.string() + " differed from what the build makes"), std::string::npos)
        << ReadText(log);
    EXPECT_EQ(ReadText(run / sound), "two");
    EXPECT_FALSE(fs::exists(kept / sound));
}

TEST(BuildLayout, TheDistributionGetsBackWhatTheBuildMakes)
{
    const fs::path dist = fs::absolute("dist"), log = fs::absolute("dist.txt");
    fs::remove_all(dist);
    const std::string definitions = "-DRUN_DIR=" + Quote(MZ_RUN_DIR) + " -DDIST_DIR=" + Quote(dist) +
                                    " -DHEAD=" + Quote(MZ_SOURCE_DIR "/content/installer.cfg") +
                                    " -DREADME=" + Quote(MZ_SOURCE_DIR "/content/readme/index.html") +
                                    " -DEDITOR_SETTINGS=" + Quote(MZ_SOURCE_DIR "/content/Vostrel.cfg") +
                                    " -DPICTURE=" + Quote(MZ_INSTALLER_PICTURE);
    const std::string script = MZ_SOURCE_DIR "/installer/dist.cmake";
    ASSERT_EQ(RunScript(script, definitions, log), 0) << ReadText(log);
    const fs::path common = "Orbisel/Resource/Common/StageCommon.cfg";
    const std::string cfg = ReadText(dist / "installer.cfg");
    ASSERT_TRUE(SameBytes(dist / common, fs::path(MZ_RUN_DIR) / "Resource/Common/StageCommon.cfg"));

    ASSERT_TRUE(mztest::WriteText(dist / common, "a stub\n"));
    ASSERT_TRUE(mztest::WriteText(dist / "installer.bmp", "not a picture"));
    ASSERT_TRUE(mztest::WriteText(dist / "installer.cfg", cfg + "%File Resource\\Common\\t.png\n"));
    ASSERT_TRUE(mztest::WriteText(dist / "Orbisel/SaveData/Sayuki/.keep", "x"));
    ASSERT_EQ(RunScript(script, definitions, log), 0) << ReadText(log);

    EXPECT_TRUE(SameBytes(dist / common, fs::path(MZ_RUN_DIR) / "Resource/Common/StageCommon.cfg"));
    EXPECT_TRUE(SameBytes(dist / "installer.bmp", MZ_INSTALLER_PICTURE));
    EXPECT_TRUE(ReadText(dist / "installer.cfg") == cfg) << "installer.cfg is not the one the build writes";
    EXPECT_EQ(ReadText(dist / "Orbisel/SaveData/Sayuki/.keep"), "");
}

}  // namespace
