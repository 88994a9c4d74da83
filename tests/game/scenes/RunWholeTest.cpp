// The stage run's test program run whole, as by hand, twice in one folder:
// its cases pass, and the built content they take is byte for byte as it was.
// One case links the folder's Resource to the built content and the next one
// lays out the small content set of the scene tests: that link must be no way
// in. The program runs over a copy of the built working folder
// (MZ_TEST_RUN_DIR), so that a fault changes no file of the real one.
#include "tests/support/Files.h"
#include "tests/support/RunWhole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file below `folder`, by its path there, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_directory()) files[fs::relative(e.path(), folder).string()] = mztest::ReadText(e.path());
    }
    return files;
}

TEST(RunWhole, TheStageRunProgramLeavesTheBuiltContentByteForByte)
{
    const fs::path run = MZ_RUN_DIR, copy = fs::absolute("built");
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy(run / "Resource", copy / "Resource", fs::copy_options::recursive);
    fs::copy_file(run / "Tarvo.cfg", copy / "Tarvo.cfg");
    const auto before = Files(copy);
    ASSERT_GT(before.size(), 100u);

    const fs::path folder = fs::absolute("by hand");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int pass = 1; pass <= 2; ++pass) {
        const fs::path log = folder / ("run" + std::to_string(pass) + ".txt");
        const int status = mztest::RunWhole(MZ_STAGE_RUN_TEST, folder, {"MZ_TEST_RUN_DIR=" + copy.string()}, log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "run " << pass << ", status " << status << ":\n" << mztest::ReadText(log);

        const auto after = Files(copy);
        for (const auto& [path, bytes] : after) {
            auto was = before.find(path);
            if (was == before.end()) ADD_FAILURE() << "run " << pass << " added " << path;
            else if (was->second != bytes) ADD_FAILURE() << "run " << pass << " changed " << path;
        }
        for (const auto& [path, bytes] : before) {
            if (!after.count(path)) ADD_FAILURE() << "run " << pass << " removed " << path;
        }
    }
}

}  // namespace
