// A conversation built from the kit on a stage, driven frame by frame with
// scripted key input: it waits for the face, for the balloon, then for the
// decide button, and goes on when each comes.
#include "media/input/DIControl.h"
#include "scene/kit/CmpEvent.h"
#include "tests/support/InputKit.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include <gtest/gtest.h>

DICONTROL g_DIControl(216000);

namespace {

using namespace mztest;

// A conversation of one line, as the story events write them.
class OneLine : public CGCmpEvent {
public:
    CGCmpFace* face = nullptr;
    CGCmpBaloon* balloon = nullptr;

    int Move(uint32_t, float) override
    {
        switch (GetFrame()) {
        case 0:
            face = new CGCmpFace();
            face->Initialize();
            face->EnterFromLeft(100, 300);
            balloon = new CGCmpBaloon();
            balloon->Initialize();
            balloon->SetTextWindow(0);
            balloon->Appear(300, 100);
            GetStage()->Request(MOVE_EFFECT, face);
            GetStage()->Request(MOVE_EFFECT, balloon);
            CountUpFrame();
            break;
        case 1:
            WaitForFace(1, face);
            break;
        case 2:
            WaitForBaloon(2, balloon);
            break;
        case 3:
            balloon->AddLine("よろしく");
            CountUpFrame();
            break;
        case 4:
            // Held until the decide button is pushed.
            WaitAtFrame(4, g_DIControl.GetButtonPush(0) ? 0 : 1);
            break;
        case 5:
            balloon->Leave();
            face->ExitToLeft();
            CountUpFrame();
            break;
        default:
            break;
        }
        return 1;
    }
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
};

// Whether the stage still holds the component (without touching it).
bool Holds(CGStage& stage, const CGComponent* c)
{
    for (CGComponent* p = stage.GetMoveCategory(MOVE_EFFECT)->GetHead(); p; p = p->GetNext())
        if (p == c) return true;
    return false;
}

TEST(Conversation, WaitsForFaceBalloonAndTheDecideButton)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    g_DIControl.InitJoystick(NoJoystick());
    const uint8_t none[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
    g_DIControl.SetJoyAssign(Assign({{0, 'Z'}}));
    ClearForcedKeys();
    g_DIControl.Poll();

    RecordingScope rec;
    CGStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    auto* talk = new OneLine();
    talk->Initialize();
    ASSERT_EQ(stage.Request(MOVE_CAMERA, talk), 1);  // moved before the effects

    // From frame `from` of the stage: the key held and where the script is.
    struct Row {
        int from;
        bool key;
        int script;
        int balloonState;
    } table[] = {
        {1, false, 1, 0},    // face entering: held at 1
        {10, false, 1, 1},   // balloon open after 10 frames, face not yet shown
        {31, false, 2, 1},   // the face was shown in its 30th move: on to the balloon wait
        {32, false, 3, 1},   // balloon open: on
        {33, false, 4, 1},   // the line is up; held until the button
        {60, true, 5, 1},    // pushed: the input is read before the stage moves
        {61, true, 6, 2},    // closing and leaving
        {62, false, 6, 2},
        {70, false, 6, -9},  // the balloon closed in its 10th move and is gone
    };
    int frame = 0;
    for (size_t i = 0; i < std::size(table); ++i) {
        const Row& row = table[i];
        const int until = i + 1 < std::size(table) ? table[i + 1].from : row.from + 1;
        for (; frame < until; ++frame) {
            ClearForcedKeys();
            if (row.key) SetForcedKeyState('Z', true);
            g_DIControl.Poll();
            ASSERT_EQ(stage.Move(16), 1);
            stage.RemoveDeadComponents();
            if (frame >= row.from) {
                EXPECT_EQ(talk->GetFrame(), row.script) << "frame " << frame;
                const bool alive = Holds(stage, talk->balloon);
                if (row.balloonState == -9) {
                    EXPECT_FALSE(alive) << "frame " << frame;
                } else {
                    ASSERT_TRUE(alive) << "frame " << frame;
                    EXPECT_EQ(talk->balloon->GetState(), row.balloonState) << "frame " << frame;
                }
            }
        }
    }
    // The face fades out over 60 frames while it leaves.
    for (; frame < 125; ++frame) {
        stage.Move(16);
        stage.RemoveDeadComponents();
    }
    EXPECT_EQ(stage.GetMoveCategory(MOVE_EFFECT)->GetCount(), 0);
    ClearForcedKeys();
    EXPECT_EQ(stage.Release(), 1);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
