// MarzoletContentCheck [folder] | --help: checks the game's content in the working
// folder (or the one given). Prints one line per fault, "file(line): name:
// message", then the checks that wait for files not in the set yet; exits 0
// when there is no fault, 1 when there are faults, 2 when it cannot run.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "content/check/ContentCheck.h"
#include "content/check/ContentCheckHost.h"
#include "platform/RendererThreads.h"

namespace {

void PrintUsage(FILE* to, const char* program)
{
    std::fprintf(to,
                 "usage: %s [working folder]\n"
                 "Checks the game's content in the working folder (or the one given): one line\n"
                 "per fault, \"file(line): name: message\". Exit status: 0 no fault, 1 faults,\n"
                 "2 the check cannot run.\n",
                 program);
}

}  // namespace

int main(int argc, char** argv)
{
    KeepRendererOnCallingThread();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout, argv[0]);
        return 0;
    }
    // Any other option is a mistake, not a folder; "./-name" reaches such a folder.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        if (argc == 2) std::fprintf(stderr, "%s: unknown option\n", argv[1]);
        PrintUsage(stderr, argv[0]);
        return 2;
    }
    std::error_code ec;
    if (argc == 2) std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
        return 2;
    }
    CContentCheckHost host;
    std::string error;
    if (!host.Start(error)) {
        std::fprintf(stderr, "content check cannot start: %s\n", error.c_str());
        return 2;
    }
    CContentCheck check;
    std::vector<ContentFault> faults = check.Run();
    for (const ContentFault& f : faults) std::printf("%s\n", f.Text().c_str());
    for (const std::string& w : check.Waiting()) std::printf("waiting: %s\n", w.c_str());
    std::printf("%zu fault(s)\n", faults.size());
    host.Stop();
    return faults.empty() ? 0 : 1;
}
