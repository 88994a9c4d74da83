// Every screen of the gallery rendered again through the whole game and
// compared with its reviewed reference in refs/ (kept at half size): a
// screen fails when more than a small share of its pixels differ, and the
// new picture is left beside the test for a person to look at. The checks
// that need no eye run inside the sittings and fail here by screen.
#include "tests/game/gallery/Shots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace gallery {
namespace {

namespace fs = std::filesystem;

// A channel may differ by this much (renderers round differently)...
constexpr int kChannelTolerance = 16;
// ...and this share of a screen's pixels may differ beyond it.
constexpr double kShareTolerance = 0.001;

fs::path References()
{
    return fs::path(MZ_SOURCE_DIR) / "tests/game/gallery/refs";
}

class CompareStudio : public Studio {
public:
    explicit CompareStudio(const SittingPlan& plan) : m_plan(plan) {}

    void Shoot(const std::string& screen, const Picture& p) override
    {
        if (!m_plan.screens.count(screen)) {
            ADD_FAILURE() << screen << ": not a screen of the sitting " << m_plan.name;
            return;
        }
        shot.insert(screen);
        const Picture small = Halve(p);
        Picture want;
        if (!ReadPicture((References() / (screen + ".png")).string(), want)) {
            Keep(screen, small);
            ADD_FAILURE() << screen << ": no reference; the picture is at " << fs::absolute(screen + ".png");
            return;
        }
        if (want.w != small.w || want.h != small.h) {
            Keep(screen, small);
            ADD_FAILURE() << screen << ": the reference is " << want.w << " x " << want.h << ", the picture "
                          << small.w << " x " << small.h;
            return;
        }
        size_t differ = 0;
        for (size_t i = 0; i < small.px.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((small.px[i] >> shift) & 0xFF), b = static_cast<int>((want.px[i] >> shift) & 0xFF);
                if (std::abs(a - b) > kChannelTolerance) {
                    ++differ;
                    break;
                }
            }
        const double share = static_cast<double>(differ) / static_cast<double>(small.px.size());
        if (share > kShareTolerance) {
            Keep(screen, small);
            ADD_FAILURE() << screen << ": " << share * 100.0 << "% of the pixels differ from the reference; the picture is at "
                          << fs::absolute(screen + ".png");
        }
    }
    void Fault(const std::string& screen, const std::string& what) override
    {
        ADD_FAILURE() << screen << ": " << what;
    }

    std::set<std::string> shot;

private:
    static void Keep(const std::string& screen, const Picture& p) { WritePicture(screen + ".png", p); }
    const SittingPlan& m_plan;
};

class GalleryTest : public testing::TestWithParam<size_t> {};

TEST_P(GalleryTest, EveryScreenLooksAsReviewed)
{
    const SittingPlan& plan = Sittings()[GetParam()];
    // Each sitting lays out its working folder: one of its own, also when
    // the program runs every case in one process.
    const fs::path home = fs::current_path(), dir = home / plan.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    CompareStudio studio(plan);
    plan.run(studio);
    fs::current_path(home);
    for (const std::string& screen : plan.screens)
        EXPECT_TRUE(studio.shot.count(screen)) << screen << ": never shown";
}

INSTANTIATE_TEST_SUITE_P(Sittings, GalleryTest, testing::Range<size_t>(0, Sittings().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = Sittings()[info.param].name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace gallery
