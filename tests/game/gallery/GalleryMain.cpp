// Renders the screen gallery for a person to look at:
//   mz_gallery <folder> [sitting ...]
// writes every screen at full size as <folder>/<screen>.png and the halved
// picture the test compares with as <folder>/refs/<screen>.png; the faults the
// checks found go to standard error. It runs in a folder of its own.
#include "platform/RendererThreads.h"
#include "tests/game/gallery/Shots.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

class FileStudio : public gallery::Studio {
public:
    explicit FileStudio(std::filesystem::path out) : m_out(std::move(out)) {}
    void Shoot(const std::string& screen, const gallery::Picture& p) override
    {
        if (p.Empty()) {
            Fault(screen, "no picture");
            return;
        }
        gallery::WritePicture((m_out / (screen + ".png")).string(), p);
        gallery::WritePicture((m_out / "refs" / (screen + ".png")).string(), gallery::Halve(p));
        std::printf("%s\n", screen.c_str());
        std::fflush(stdout);
    }
    void Fault(const std::string& screen, const std::string& what) override
    {
        std::fprintf(stderr, "%s: %s\n", screen.c_str(), what.c_str());
        ++faults;
    }
    int faults = 0;

private:
    std::filesystem::path m_out;
};

}  // namespace

int main(int argc, char** argv)
{
    KeepRendererOnCallingThread();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [sitting ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out / "refs");
    std::set<std::string> only(argv + 2, argv + argc);
    FileStudio studio(out);
    const std::filesystem::path home = std::filesystem::current_path();
    for (const gallery::SittingPlan& s : gallery::Sittings()) {
        if (!only.empty() && !only.count(s.name)) continue;
        // Each sitting in a fresh working folder.
        const std::filesystem::path dir = home / (std::string("sitting-") + s.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        s.run(studio);
        std::filesystem::current_path(home);
    }
    return studio.faults ? 1 : 0;
}
