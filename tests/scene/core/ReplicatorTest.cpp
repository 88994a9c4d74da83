// Replicator schedules, spawn offsets and aiming, on a stage that builds probes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/core/Categories.h"
#include "scene/core/Replicator.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

using namespace mztest;

namespace {

// Fixture for the replicator tests. Each test gets a fresh probe stage, initialised in SetUp and
// released in TearDown. `owner` points at the owner most recently built by Owner, and
// `stage.built` collects every component the stage builds.
class Replicators : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(stage.Initialize(), 1); }
    void TearDown() override { stage.Release(); }
    // An owner at (100, 50) with one enemy-shot replicator.
    CGEneShotReplicator* Owner(int32_t count, int32_t interval, int32_t spawns)
    {
        // A new owner replaces the previous pointer on each call. The fixture never deletes it; it
        // is handed to the stage by Request below.
        owner = new Probe("owner", nullptr);
        owner->SetPos(100.0f, 50.0f, 0.0f);
        auto* r = new CGEneShotReplicator();
        // The arguments are firings, frames between firings, and spawns per firing. For example,
        // (3, 10, 2) gives two spawns at each of frames 0, 10 and 20, as the test below expects.
        r->SetCount(count, interval, spawns);
        r->SetPropName("S");
        r->SetMoveCategory(MOVE_ENESHOT);
        owner->AddReplicator(r);
        EXPECT_EQ(stage.Request(MOVE_ENEMY, owner), 1);
        return r;
    }
    // Frames on which spawns appeared, one entry per spawn.
    std::vector<int> Run(int frames)
    {
        // Records one entry per component built during each 16 ms move, holding that move's index.
        // For example, two spawns on the first move push 0 twice.
        std::vector<int> at;
        for (int f = 0; f < frames; ++f) {
            size_t before = stage.built.size();
            EXPECT_EQ(stage.Move(16), 1);
            for (size_t i = before; i < stage.built.size(); ++i) at.push_back(f);
        }
        return at;
    }
    FakeDGScope graphics;
    ProbeStage stage;
    Probe* owner = nullptr;
};

TEST_F(Replicators, Schedules)
{
    // The expected frames show that a count of 0 still fires once on the first move, and an
    // interval of 0 with a count of 3 fires only once.
    struct Case {
        int32_t count, interval;
        std::vector<int> frames;
    } cases[] = {
        {0, 10, {0}},
        {1, 10, {0}},
        {3, 10, {0, 10, 20}},
        {3, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << "x" << c.interval);
        // The built list is shared across cases, so it is cleared before each case to count only
        // that case's spawns.
        stage.built.clear();
        Owner(c.count, c.interval, 1);
        EXPECT_EQ(Run(40), c.frames);
        EXPECT_EQ(owner->GetReplicator(0), nullptr) << "finished and removed";
        // Killing the owner and moving once lets it leave the stage before the next case builds a
        // new owner.
        owner->SetExist(0);
        stage.Move(16);
    }
}

TEST_F(Replicators, PerSpawnOffsetsAndAiming)
{
    CGEneShotReplicator* r = Owner(3, 10, 2);
    // Only the first of the six values is set. The loop below shows it lands on X for the second
    // spawn of each pair.
    const float eight[6] = {8, 0, 0, 0, 0, 0};
    r->SetSpawnPos(eight);
    EXPECT_EQ(Run(25), (std::vector<int>{0, 0, 10, 10, 20, 20}));
    ASSERT_EQ(stage.built.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The owner's global position, plus 8 for the second of each pair.
        EXPECT_FLOAT_EQ(stage.built[i]->GetPos(AXIS_X), 100.0f + (i % 2 ? 8.0f : 0.0f)) << i;
    }

    // Aim: mode 0 never, 1 the first firing's direction, 2 each firing's.
    for (int32_t mode : {0, 1, 2}) {
        for (bool ship : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " ship " << ship);
            // Clear the ship and enemy categories and move once so they are gone. Then empty the
            // built list, so each mode and ship combination starts from nothing.
            stage.KillMoveCategory(MOVE_JIKI);
            stage.KillMoveCategory(MOVE_ENEMY);
            stage.Move(16);
            stage.built.clear();
            Probe* jiki = nullptr;
            if (ship) {
                jiki = new Probe("ship", nullptr);
                jiki->SetPos(100.0f, 150.0f, 0.0f);  // straight above: pi/2
                stage.Request(MOVE_JIKI, jiki);
            }
            // Two firings five frames apart. The first fires during Run(1), with the ship above.
            // The second fires during Run(6), after the ship has moved to the right.
            Owner(2, 5, 1)->SetAimMode(mode);
            Run(1);
            if (jiki) jiki->SetPos(200.0f, 50.0f, 0.0f);  // then to the right: 0
            Run(6);
            ASSERT_EQ(stage.built.size(), 2u);
            // Worked case: with a ship, modes 1 and 2 aim the first shot at pi/2, and mode 0 stays
            // at 0. The second shot keeps pi/2 only in mode 1, while mode 2 re-aims to 0.
            float first = ship && mode != 0 ? 1.5707964f : 0.0f;
            float second = ship && mode == 1 ? 1.5707964f : 0.0f;
            // The aimed angle is read back from the spawn's Y velocity.
            EXPECT_NEAR(stage.built[0]->GetVel(AXIS_Y), first, 1e-4);
            EXPECT_NEAR(stage.built[1]->GetVel(AXIS_Y), second, 1e-4);
        }
    }
}

}  // namespace

namespace {

// Spawns that fail their first move.
class FailingSpawnStage : public ProbeStage {
public:
    // Every enemy shot this stage builds is marked with failMove = 1, so its first move fails.
    CGComponent* BuildEneShot(_ReqSheetEneShot* sheet, int32_t byName) override
    {
        CGComponent* c = ProbeStage::BuildEneShot(sheet, byName);
        if (c) static_cast<Probe*>(c)->failMove = 1;
        return c;
    }
};

TEST(ReplicatorSpawn, FailedForcedMoveDeletesTheSpawnAndTheListStaysIntact)
{
    FakeDGScope graphics;
    // `keep` is queued first, so it is the only member the enemy-shot list should hold once the
    // failing spawn has been deleted.
    FailingSpawnStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    auto* keep = new Probe("keep", nullptr);
    ASSERT_EQ(stage.Request(MOVE_ENESHOT, keep), 1);
    // An explosion spawning into the enemy shots: moved at once, as its
    // category comes later.
    auto* owner = new Probe("owner", nullptr);
    auto* r = new CGEneShotReplicator();
    r->SetCount(2, 1, 1);
    r->SetPropName("S");
    r->SetMoveCategory(MOVE_ENESHOT);
    owner->AddReplicator(r);
    // The owner is in the explosion category. Its spawns go into the enemy-shot category and are
    // moved at once, and that forced move fails.
    ASSERT_EQ(stage.Request(MOVE_EXPLOSION, owner), 1);
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(owner->GetReplicator(0), nullptr) << "the failed firing removes the replicator";
    CGComponentList* shots = stage.GetMoveCategory(MOVE_ENESHOT);
    // Count, head and tail all showing `keep` proves the failed spawn was unlinked without
    // breaking the list.
    ASSERT_EQ(shots->GetCount(), 1);
    EXPECT_EQ(shots->GetHead(), keep);
    EXPECT_EQ(shots->GetTail(), keep);
    // A further move walks the same list, checking that it still holds together after the
    // deletion.
    ASSERT_EQ(stage.Move(16), 1);
    stage.Release();
}

}  // namespace
