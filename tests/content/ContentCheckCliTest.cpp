// The content check's command line as a person or a script uses it: the usage
// on request, on standard output with success; mistakes on standard error with
// the status for "cannot run".
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program from the test's own folder (which holds no content); the
// arguments are plain words, quoted for the shell.
Ran RunCheck(const std::string& args)
{
    const std::string errFile = (fs::current_path() / "stderr.txt").string();
    const std::string command = "'" MZ_RUN_DIR "/MarzoletContentCheck' " + args + " 2>'" + errFile + "'";
    Ran r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = mztest::ReadText(errFile);
    return r;
}

}  // namespace

TEST(ContentCheckCommandLine, HelpIsAnAnswerAndMistakesCannotRun)
{
    const std::string usage = "usage: " MZ_RUN_DIR "/MarzoletContentCheck [working folder]\n"
                              "Checks the game's content in the working folder (or the one given): one line\n"
                              "per fault, \"file(line): name: message\". Exit status: 0 no fault, 1 faults,\n"
                              "2 the check cannot run.\n";
    const struct {
        const char* args;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {"--help", 0, usage, ""},
        {"-h", 0, usage, ""},
        {"one two", 2, "", usage},
        {"-h extra", 2, "", usage},
        {"--verbose", 2, "", "--verbose: unknown option\n" + usage},
        {"no-such-folder", 2, "", "no-such-folder: No such file or directory\n"},
        {"", 2, "", "content check cannot start: Tarvo.cfg cannot be read\n"},  // this folder holds no content
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran r = RunCheck(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}
