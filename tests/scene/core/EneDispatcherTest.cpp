// The dispatcher and a stage, frame by frame: enemies appear at exactly the
// frames their map schedules, through pauses, disabled stretches and block
// switches.
#include "scene/core/Component.h"
#include "scene/core/EneDispatcher.h"
#include "scene/core/Stage.h"
#include "scene/script/PropManager.h"
#include "tests/support/Logs.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace mztest;

namespace {

class Enemy : public CGComponent {
public:
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
};

// Builds a plain component for every unit with a known property and notes the
// stage frame and the unit's X.
class RecordingStage : public CGStage {
public:
    std::vector<std::pair<int, float>> built;
    CGComponent* BuildEnemy(_ReqSheetEneMapUnit* unit, int32_t byName) override
    {
        EXPECT_EQ(byName, 0);
        if (unit->propCode < 0) return CGStage::BuildEnemy(unit, byName);
        built.emplace_back(GetFrameCount(), unit->x);
        return new Enemy;
    }
};

std::string Unit(int offset, float x, const char* prop = "A")
{
    return "Appear( " + std::to_string(offset) + " , " + prop + " , none , FALSE , " + std::to_string(x) +
           " , 0 , 0 , 0 , 0 , 0 )\n";
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGPropManager::GetInstance()->Initialize();
        CGPropManager::GetInstance()->AddProp("A");
        ASSERT_EQ(stage.Initialize(), 1);
        ASSERT_EQ(d.Initialize(&stage), 1);
    }
    void TearDown() override
    {
        stage.Release();
        CGPropManager::ReleaseInstance();
    }
    void Load(const std::string& text)
    {
        WriteText("EneMap.cfg", text);
        ASSERT_EQ(d.ReadData("EneMap.cfg", nullptr, nullptr), 1) << logs.Errors();
    }
    // Runs scene frames: before each, control(step) may pause or disable.
    void Run(int steps, const std::function<void(int)>& control = nullptr)
    {
        for (int s = 0; s < steps; ++s) {
            if (control) control(s);
            ASSERT_EQ(d.RequestEnemy(stage.GetFrameCount()), 1);
            if (!stage.GetPause()) stage.CountFrame();
        }
    }
    std::vector<std::pair<int, float>> Built() const { return stage.built; }
    mztest::FakeDGScope graphics;
    mztest::LogCapture logs{"dispatch"};
    RecordingStage stage;
    CGEneDispatcher d;
};

using Table = std::vector<std::pair<int, float>>;

} // namespace

TEST_F(Dispatch, UnitsAppearAtTheirFrames)
{
    Load("EneMapSession { Session ( S ) {\n" + Unit(0, 1) + Unit(5, 3) + Unit(0, 2) + "}\n"
         "Session ( L ) {\n" + Unit(0, 10) + Unit(2, 11) + "} }\n"
         "EneMap { SessionBlock ( 0 , S ) SessionBlock ( 100 , L ) }\n");
    Run(110);
    EXPECT_EQ(Built(), (Table{{0, 1}, {0, 2}, {5, 3}, {100, 10}, {102, 11}}));
}

TEST_F(Dispatch, AFirstBlockThatStartsLater)
{
    Load("EneMapSession { Session ( S ) {\n" + Unit(0, 1) + Unit(1, 2) + "} }\nEneMap { SessionBlock ( 100 , S ) }\n");
    Run(99);
    EXPECT_TRUE(Built().empty());
    Run(3);
    EXPECT_EQ(Built(), (Table{{100, 1}, {101, 2}}));
}

TEST_F(Dispatch, DisabledFramesDelayTheRestOfTheBlock)
{
    Load("EneMapSession { Session ( S ) {\n" + Unit(0, 1) + Unit(20, 2) + Unit(40, 3) + "}\n"
         "Session ( T ) {\n" + Unit(0, 9) + "} }\n"
         "EneMap { SessionBlock ( 0 , S ) SessionBlock ( 65 , T ) }\n");
    Run(80, [&](int s) { d.SetEnable(s >= 10 && s < 20 ? 0 : 1); });
    EXPECT_EQ(Built(), (Table{{0, 1}, {30, 2}, {50, 3}, {65, 9}}));
}

TEST_F(Dispatch, ALaterBlockCutsTheCurrentOneShort)
{
    Load("EneMapSession { Session ( B1 ) {\n" + Unit(0, 1) + Unit(100, 2) + Unit(250, 3) + Unit(300, 4) + "}\n"
         "Session ( B2 ) {\n" + Unit(0, 5) + Unit(60, 6) + "} }\n"
         "EneMap { SessionBlock ( 0 , B1 ) SessionBlock ( 200 , B2 ) }\n");
    Run(400);
    EXPECT_EQ(Built(), (Table{{0, 1}, {100, 2}, {200, 5}, {260, 6}}));
}

TEST_F(Dispatch, PauseHoldsBothCounts)
{
    Load("EneMapSession { Session ( S ) {\n" + Unit(0, 1) + Unit(5, 2) + "} }\nEneMap { SessionBlock ( 0 , S ) }\n");
    Run(12, [&](int s) { stage.SetPause(s >= 2 && s < 6 ? 1 : 0); });
    EXPECT_EQ(Built(), (Table{{0, 1}, {5, 2}}));
    EXPECT_EQ(d.GetBlockFrame(), 8);
}

TEST_F(Dispatch, UnknownPropsAndLateUnitsArePassedOver)
{
    // Following after Wait( -5 ) is -4: below block frame 0 when it comes up, so it is late.
    Load("EneMapSession { Session ( S ) {\n" + Unit(0, 1, "Ghost") + " Wait( -5 )\n"
         " Appear( Following , A , none , FALSE , 7 , 0 , 0 , 0 , 0 , 0 )\n" + Unit(3, 2) + "} }\n"
         "EneMap { SessionBlock ( 0 , S ) }\n");
    Run(10);
    EXPECT_EQ(Built(), (Table{{3, 2}}));
    // The unknown property is named with the map's file and the line of its Appear.
    EXPECT_NE(logs.Errors().find("CGStage::BuildEnemy : Prop を取得できませんでした。(Prop [Ghost] : EneMap.cfg(2))\n"),
              std::string::npos)
        << logs.Errors();
    EXPECT_NE(logs.Messages().find("[-4]"), std::string::npos) << logs.Messages();
}

TEST_F(Dispatch, RefusedRequestAndEmptyMaps)
{
    Load("EneMapSession { } EneMap { }\n");
    EXPECT_EQ(d.GetCurrentBlock(), -1);
    Run(5);
    EXPECT_TRUE(Built().empty());

    // A stage with no move categories refuses every request.
    RecordingStage bare;
    CGEneDispatcher refused;
    refused.Initialize(&bare);
    WriteText("One.cfg", "EneMapSession { Session ( S ) {\n" + Unit(0, 1) + "} } EneMap { SessionBlock ( 0 , S ) }\n");
    ASSERT_EQ(refused.ReadData("One.cfg", nullptr, nullptr), 1);
    EXPECT_EQ(refused.RequestEnemy(0), 0);
    EXPECT_EQ(refused.GetBlockFrame(), 0);
    EXPECT_EQ(refused.RequestEnemy(0), 0);  // the unit stayed at the cursor
    EXPECT_EQ(bare.built.size(), 2u);

    // A broken map leaves the blocks read before.
    WriteText("Broken.cfg", "EneMap { SessionBlock ( 0 , S ) }\n");
    EXPECT_EQ(d.ReadData("Broken.cfg", nullptr, nullptr), 0);
    EXPECT_NE(logs.Errors().find("CGEneDispatcher::ReadData"), std::string::npos);
}
