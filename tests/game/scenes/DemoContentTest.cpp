// The demo content set as the build lays it out: every name the scene base
// looks up in "StageCommon.cfg" and the four character files resolves, and a
// scene of each character initialises with the real pictures, sounds and fonts.
#include "tests/game/scenes/GameSceneKit.h"

#include <gtest/gtest.h>

using namespace gamescene;

namespace {

class DemoContentTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        fs::remove_all("Resource");
        fs::create_directory_symlink(mztest::RunDir() / "Resource", "Resource");
    }
};

TEST_F(DemoContentTest, EveryNameTheSceneBaseLooksUpResolvesForEveryCharacter)
{
    for (int c = 0; c < 4; ++c) {
        State()->Initialize(c);
        TestScene scene;
        ASSERT_EQ(scene.Initialize(), 1) << c << "\n" << Errors();
        EXPECT_EQ(Count(Errors(), "が定義されていません"), 0u) << c << "\n" << Errors();
        EXPECT_GE(StageCommonResources.sprchara_desc, 0);
        EXPECT_GE(StageCommonResources.objShot, 0);
    }
}

}  // namespace
