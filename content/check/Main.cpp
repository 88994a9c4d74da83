// MarzoletContentCheck [folder]: checks the game's content in the working
// folder (or the one given). Prints one line per fault, "file(line): name:
// message", then the checks that wait for files not in the set yet; exits 0
// when there is no fault, 1 when there are faults, 2 when it cannot run.
#include <cstdio>
#include <filesystem>

#include "content/check/ContentCheck.h"
#include "content/check/ContentCheckHost.h"

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [working folder]\n", argv[0]);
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
