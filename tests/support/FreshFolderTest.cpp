// A test program run whole by hand runs its cases in a fresh folder of their
// own (tests/TestEnv.cpp), as each case gets one under CTest: run twice in one
// folder, the second run meets nothing the first one left. This program is
// its own subject, run whole by its one case.
#include "tests/support/Files.h"
#include "tests/support/RunWhole.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(FreshFolder, ARunWholeMeetsNothingAnEarlierRunLeft)
{
    if (std::getenv("MZ_FRESH_FOLDER_RUN")) {
        EXPECT_FALSE(fs::exists("left.txt")) << "an earlier run's file in " << fs::current_path();
        EXPECT_TRUE(mztest::WriteText("left.txt", "left by a run\n"));
        return;
    }
    const fs::path folder = fs::absolute("by hand");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int run = 1; run <= 2; ++run) {
        const fs::path log = folder / ("run" + std::to_string(run) + ".txt");
        const int status = mztest::RunWhole("/proc/self/exe", folder, {"MZ_FRESH_FOLDER_RUN=1"}, log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "run " << run << ", status " << status << ":\n" << mztest::ReadText(log);
    }
}

}  // namespace
