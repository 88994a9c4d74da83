// The component base: the order of one Move, slaves and their matrices,
// attachments and their lists, fade-kill and the hit-area drawing.
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/Replicator.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mztest;

namespace {

// In radians; kPi / 2 is a quarter turn about Z.
constexpr float kPi = 3.14159265358979323846f;

// A mover that writes its calls into the trace and moves its owner one step.
class StepMover : public CGMover {
public:
    // Each call applies one step of the owner's velocity through CalculateNextState, so with X
    // velocity 1 and step 1, X goes 10, then 11, then 12.
    StepMover(std::string name, std::vector<std::string>* trace) : m_name(std::move(name)), m_trace(trace) {}
    int Mover(uint32_t, float step) override
    {
        m_trace->push_back("mover " + m_name);
        return m_pComponent->CalculateNextState(step);
    }
    int fail = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_trace;
};

// Returns 0 every time, which the owner's Move then returns too.
class FailingMover : public CGMover {
public:
    int Mover(uint32_t, float) override { return 0; }
};

TEST(ComponentMove, SlavesFirstThenMoversThenMatricesAndFrame)
{
    std::vector<std::string> trace;
    Probe master("master", &trace);
    Probe* slave = new Probe("slave", &trace);
    Probe* dead = new Probe("dead", &trace);
    dead->SetExist(0);
    // AddSlave returns the slot index the slave was given.
    ASSERT_EQ(master.AddSlave(slave, 1), 0);
    ASSERT_EQ(master.AddSlave(dead, 1), 1);
    ASSERT_EQ(master.AddMover(new StepMover("one", &trace)), 0);
    ASSERT_EQ(master.AddMover(new StepMover("two", &trace)), 1);
    master.SetPos(10, 0, 0, 0, 0, kPi / 2);
    master.SetVel(AXIS_X, 1.0f);
    slave->SetPos(AXIS_X, 2.0f);

    ASSERT_EQ(master.Move(16, 1.0f), 1);
    // The master's own entry comes first, then its live slave, then the movers in the order they
    // were added. There is no eval entry, so Move does not call EvaluateMoveResult.
    EXPECT_EQ(trace, (std::vector<std::string>{"move master", "move slave", "mover one", "mover two"}));
    // Two movers, each adding velocity 1 to X: 10 + 1 + 1 = 12.
    EXPECT_EQ(master.GetPos(AXIS_X), 12.0f) << "each mover stepped once";
    EXPECT_EQ(master.GetFrame(), 1);
    EXPECT_EQ(dead->GetFrame(), 0) << "a dead slave is not moved";
    EXPECT_EQ(slave->GetFrame(), 1);
    // The slave's local X 2 turned by the master's Rz pi/2 and moved to X 12.
    EXPECT_NEAR(slave->GetGlobalPos(AXIS_X), 12.0f, 1e-5);
    EXPECT_NEAR(slave->GetGlobalPos(AXIS_Y), 2.0f, 1e-5);
    EXPECT_EQ(slave->GetPos(AXIS_X), 2.0f);
    // The previous position is taken after the movers run, so it already reads 12.
    EXPECT_EQ(master.GetCoordinate()->GetPrevPos(AXIS_X), 12.0f);

    master.SetFrameCounting(0);
    ASSERT_EQ(master.Move(16, 1.0f), 1);
    // With counting off, the frame stays 1, but the movers still add 2 to X, giving 14.
    EXPECT_EQ(master.GetFrame(), 1) << "frame counting off keeps the counter";
    EXPECT_EQ(master.GetPos(AXIS_X), 14.0f) << "the movers still run";

    master.AddMover(new FailingMover());
    EXPECT_EQ(master.Move(16, 1.0f), 0);
}

TEST(ComponentMove, GrandSlavesComposeThroughTheirMaster)
{
    Probe top("top", nullptr);
    Probe* mid = new Probe("mid", nullptr);
    Probe* leaf = new Probe("leaf", nullptr);
    top.AddSlave(mid, 1);
    mid->AddSlave(leaf, 1);
    top.SetPos(100, 0, 0);
    mid->SetPos(0, 10, 0);
    leaf->SetPos(0, 0, 1);
    ASSERT_EQ(top.Move(0, 1.0f), 1);
    EXPECT_FLOAT_EQ(leaf->GetGlobalPos(AXIS_X), 100.0f);
    EXPECT_FLOAT_EQ(leaf->GetGlobalPos(AXIS_Y), 10.0f);
    EXPECT_FLOAT_EQ(leaf->GetGlobalPos(AXIS_Z), 1.0f);
    EXPECT_FLOAT_EQ(mid->GetGlobalPos(AXIS_X), 100.0f);
}

TEST(ComponentState, FadeKillAtAlphaZeroAfterTruncation)
{
    struct Case {
        float alpha;
        int32_t fadeKill;
        int32_t exist;
    };
    // Alpha 0.002 counts as zero and kills a fade-kill component, while 0.004 does not. Alpha 0
    // kills only when fade-kill is set.
    const Case table[] = {{0.002f, 1, 0}, {0.004f, 1, 1}, {0.0f, 0, 1}, {0.0f, 1, 0}};
    for (const Case& c : table) {
        Probe p("p", nullptr);
        p.SetAlpha(c.alpha);
        p.SetFadeKill(c.fadeKill);
        ASSERT_EQ(p.EvaluateMoveResult(), 1);
        EXPECT_EQ(p.GetExist(), c.exist) << c.alpha;
    }
}

TEST(ComponentState, DefaultsAndInitialize)
{
    Probe p("p", nullptr);
    EXPECT_EQ(p.GetExist(), 1);
    EXPECT_EQ(p.GetFrameCounting(), 1);
    // A new component has no move category until a stage request gives it one; -1 stands for none.
    EXPECT_EQ(p.GetMoveCategory(), -1);
    EXPECT_EQ(p.GetEnableDamaging(), 1);
    EXPECT_EQ(p.GetEnableAttacking(), 1);
    EXPECT_EQ(p.GetAlpha(), 1.0f);
    EXPECT_EQ(p.GetAlphaMode(), 1);
    EXPECT_EQ(p.GetStage(), nullptr);
    p.SetPos(1, 2, 3);
    p.SetFrame(9);
    p.SetFadeKill(1);
    p.SetDebugInfo(1);
    Probe other("o", nullptr);
    p.SetMaster(&other);
    // Initialize brings position, frame, fade-kill, debug info and master back to their defaults.
    ASSERT_EQ(p.Initialize(), 1);
    EXPECT_EQ(p.GetPos(AXIS_X), 0.0f);
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_EQ(p.GetFadeKill(), 0);
    EXPECT_EQ(p.GetDebugInfo(), 0);
    EXPECT_EQ(p.GetMaster(), nullptr);
}

TEST(ComponentLists, HitAreaModelsSlavesAndReplicatorSlots)
{
    LogCapture logs("lists");
    Probe p("p", nullptr);
    auto* m0 = new CGHitAreaModelBoundaryBox();
    EXPECT_EQ(p.AddHitAreaModel(m0), 0);
    auto* m3 = new CGHitAreaModelBoundaryBox();
    // Setting slot 3 in a list of one grows the list to four, with slots 1 and 2 left null.
    ASSERT_EQ(p.SetHitAreaModel(3, m3), 1);
    EXPECT_EQ(p.GetHitAreaModelCount(), 4);
    EXPECT_EQ(p.GetHitAreaModel(1), nullptr);
    EXPECT_EQ(p.GetHitAreaModel(2), nullptr);
    EXPECT_EQ(p.GetHitAreaModel(3), m3);
    ASSERT_EQ(p.SetHitAreaModel(0, new CGHitAreaModelBoundaryBox()), 1);  // m0 deleted (ASan checks)
    // Setting a slot to the model it already holds keeps that model alive.
    EXPECT_EQ(p.SetHitAreaModel(3, m3), 1) << "the same model again is kept, not deleted";
    EXPECT_EQ(p.GetHitAreaModel(3), m3);
    // A negative index is refused with 0; like the bad reads below, it writes an error that the
    // end of the test checks.
    EXPECT_EQ(p.SetHitAreaModel(-1, nullptr), 0);
    EXPECT_EQ(p.GetHitAreaModel(-1), nullptr);
    EXPECT_EQ(p.GetHitAreaModel(4), nullptr);

    Probe* s = new Probe("s", nullptr);
    EXPECT_EQ(p.AddSlave(s, 0), 0);
    EXPECT_EQ(s->GetMaster(), &p);
    EXPECT_EQ(p.GetSlave(0), s);
    EXPECT_EQ(p.GetSlave(1), nullptr);
    // Removing a slot that does not exist returns 0 and logs the RemoveSlave error checked below.
    EXPECT_EQ(p.RemoveSlave(1), 0);
    EXPECT_EQ(p.RemoveSlave(0), 1);
    EXPECT_EQ(p.GetSlaveCount(), 0);

    // A finished replicator leaves a null slot that the next one takes.
    FakeDGScope graphics;
    ProbeStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    Probe* owner = new Probe("owner", nullptr);
    // The request gives the owner a stage, which its replicators need in order to build
    // components.
    ASSERT_EQ(stage.Request(MOVE_ENEMY, owner), 1);
    auto make = [](int32_t count) {
        auto* r = new CGComponentReplicator();
        r->SetCount(count, 1, 1);
        r->SetPropCode(3);
        r->SetMoveCategory(MOVE_EFFECT);
        return r;
    };
    // The first replicator fires once, the second three times; both fire as the owner moves.
    EXPECT_EQ(owner->AddReplicator(make(1)), 0);
    EXPECT_EQ(owner->AddReplicator(make(3)), 1);
    ASSERT_EQ(owner->Move(0, 1.0f), 1);
    // The count-1 replicator finished on this Move and its slot was set to null; the count-3 one
    // is still there.
    EXPECT_EQ(owner->GetReplicator(0), nullptr) << "one firing, then finished";
    EXPECT_NE(owner->GetReplicator(1), nullptr);
    // The new replicator takes the freed slot 0 rather than a new slot.
    EXPECT_EQ(owner->AddReplicator(make(1)), 0);
    // Each replicator built one probe during the single Move.
    EXPECT_EQ(stage.built.size(), 2u);

    std::string errors = logs.Errors();
    EXPECT_NE(errors.find("CGComponent::RemoveSlave : 指定されたインデックス番号 [1] が不正です。\n"), std::string::npos);
    EXPECT_NE(errors.find("CGHitAreaModel::GetHitAreaModel : 負のインデックス番号が指定されました。\n"), std::string::npos);
    EXPECT_NE(errors.find("CGHitAreaModel::GetHitAreaModel : 指定されたインデックス番号が大きすぎます。\n"),
              std::string::npos);
}

TEST(ComponentDraw, HitAreaBoxesOnTheDebugLayerOnly)
{
    FakeDGScope graphics;
    Probe p("p", nullptr);
    auto* box = new CGHitAreaModelBoundaryBox();
    box->SetBox(1, 1, 1, -1, -1, -1);
    // SetBox sorts each pair, so the minimum X, -1, is stored first.
    EXPECT_EQ(box->GetValue(0), -1.0f) << "pairs put in order";
    p.AddHitAreaModel(box);
    graphics.dg.lighting = 1;
    ASSERT_EQ(p.DrawDrawers(0, 1.0f, LAYER_DEBUG), 1);
    EXPECT_TRUE(graphics.dg.calls.empty()) << "off unless asked";
    p.SetDrawHitArea(1);
    ASSERT_EQ(p.DrawDrawers(0, 1.0f, LAYER_FLAT), 1);
    EXPECT_TRUE(graphics.dg.calls.empty());
    ASSERT_EQ(p.DrawDrawers(0, 1.0f, LAYER_DEBUG), 1);
    // Twelve DrawLine calls, one for each edge of the box.
    EXPECT_EQ(graphics.dg.calls.size(), 12u) << "twelve edges";
    EXPECT_EQ(graphics.dg.lighting, 1) << "lighting restored";
    graphics.dg.calls.clear();
    p.SetDrawHitArea(0);
    // A static switch that acts for every component; it is reset right after, so other tests run
    // without it.
    CGComponent::SetDebugDrawing(1);
    p.DrawDrawers(0, 1.0f, LAYER_DEBUG);
    CGComponent::SetDebugDrawing(0);
    EXPECT_EQ(graphics.dg.calls.size(), 12u) << "the command-line switch acts for every component";
}

TEST(ComponentDraw, DebugInfoLines)
{
    FakeDGScope graphics;
    ProbeStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    Probe* p = new Probe("p", nullptr);
    // Request gives the probe a stage and the enemy category, which the last debug line shows.
    stage.Request(MOVE_ENEMY, p);
    p->SetPos(1.5f, -2.25f, 3);
    graphics.dg.calls.clear();
    ASSERT_EQ(p->DrawDebugInfo(5, 7), 1);
    EXPECT_TRUE(graphics.dg.calls.empty()) << "only with the debug info flag";
    p->SetDebugInfo(1);
    ASSERT_EQ(p->DrawDebugInfo2D(), 1);
    ASSERT_EQ(graphics.dg.calls.size(), 5u);
    EXPECT_EQ(graphics.dg.calls[0], "String 1,-2 Count=0");
    // Positions are printed with two decimals, as "1.50 , -2.25 , 3.00".
    EXPECT_EQ(graphics.dg.calls[1], "String 1,12 GlobalPos = ( 1.50 , -2.25 , 3.00 )");
    EXPECT_EQ(graphics.dg.calls[2], "String 1,26 Pos = ( 1.50 , -2.25 , 3.00 )");
    EXPECT_EQ(graphics.dg.calls[4], "String 1,54 移動カテゴリ：敵");
}

TEST(HitAreaModels, ZRotateBoundsAndScriptLine)
{
    CGHitAreaModelZRotateBox z;
    z.SetBox(-2, -1, -3, 2, 1, 3);
    CGCoordinate c;
    // A quarter turn about Z swaps the X and Y extents: X from -2..2 and Y from -1..1 become X
    // -1..1 and Y -2..2, while Z stays -3..3.
    c.SetPos(AXIS_RZ, kPi / 2);
    // The returned array holds min X, min Y, min Z, then max X, max Y, max Z.
    const float* b = z.GetBox(c);
    EXPECT_NEAR(b[0], -1, 1e-5);
    EXPECT_NEAR(b[3], 1, 1e-5);
    EXPECT_NEAR(b[1], -2, 1e-5);
    EXPECT_NEAR(b[4], 2, 1e-5);
    EXPECT_EQ(b[2], -3.0f);
    EXPECT_EQ(b[5], 3.0f);
    std::unique_ptr<CGHitAreaModel> clone(z.Clone());
    EXPECT_EQ(clone->GetType(), HITAREA_ZROTATEBOX);
    EXPECT_EQ(clone->GetValue(3), 2.0f);
    z.MirrorX();
    // This box is symmetric in X, so mirroring leaves the minimum at -2.
    EXPECT_EQ(z.GetValue(0), -2.0f);
    // Moves the minimum X from -2 to -3, which appears as the second value of the script line.
    z.AddValue(0, -1.0f);
    CGStr text;
    ASSERT_EQ(z.ToScript(text), 1);
    EXPECT_STREQ(text.GetText(),
                 "\t\tHitAreaModel( ZROTATEBOX , -3.000000 , -1.000000 , -3.000000 , 2.000000 , 1.000000 , 3.000000 )\n");
}

}  // namespace
