// The stage frame by frame: move categories in order and the pause rule,
// requests during the walk, removal of dead components, and the draw layers
// with their render settings on a recording graphics layer.
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include "platform/d3d/D3D9.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace mztest;

namespace {

// "c3" and the like, appended: GCC 12 at -O3 warns falsely (-Wrestrict) about
// a literal plus a temporary string.
std::string Numbered(const char* prefix, int32_t n)
{
    // Builds the prefix as a std::string and appends the decimal number, so Numbered("c", 12)
    // gives "c12", the name the "move c12" entries expect.
    return std::string(prefix).append(std::to_string(n));
}

// Each test gets a fresh fixture: SetUp initializes the stage, Add gives it probes that log their
// calls into trace, and Only filters that log. Tests never delete added probes; their "delete"
// entries come from the stage.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(stage.Initialize(), 1); }
    // Creates a probe that writes to trace, files it under the category through Request with its
    // defaulted arguments, and returns the raw pointer so the test can set layers, callbacks or
    // state afterwards; the probe is returned even when Request does not give 1.
    Probe* Add(const std::string& name, int32_t category)
    {
        Probe* p = new Probe(name, &trace);
        EXPECT_EQ(stage.Request(category, p), 1);
        return p;
    }
    // Keeps the trace entries, in order, that start with prefix: rfind from position 0 only tests
    // the start, so Only("move") keeps "move c4" and drops "eval c4".
    std::vector<std::string> Only(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    FakeDGScope graphics;
    LogCapture logs{"stage"};
    std::vector<std::string> trace;
    // Members are destroyed in reverse order, so the stage goes first and can still write its
    // "delete" entries into trace while logs and graphics are alive.
    ProbeStage stage;
};

// The draw layers on a recording layer with a real device for the viewport.
class StageDrawTest : public StageTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the stage is initialized; the device must exist before the
        // recording layer gets it, and the 64 by 48 viewport is read back at the end of the layer
        // test.
        StageTest::SetUp();
        ASSERT_NE(SharedTestDevice(), nullptr);
        graphics.dg.SetDevice(SharedTestDevice());
        graphics.dg.SetViewport(64, 48);
    }
};

// Names are looked up by index and compared byte for byte with STREQ; an index out of range on
// either side gives nullptr.
TEST(StageNames, CategoryAndLayerNamesAreCodePage932Bytes)
{
    EXPECT_STREQ(GetMoveCategoryName(MOVE_ENEMY), "\x93\x47");                        // 敵
    EXPECT_STREQ(GetMoveCategoryName(MOVE_CAMERA), "\x83\x4A\x83\x81\x83\x89");        // カメラ
    EXPECT_STREQ(GetDrawLayerName(LAYER_CAMERA), "\x83\x4A\x83\x81\x83\x89\x90\xDD\x92\xE8");  // カメラ設定
    EXPECT_EQ(GetMoveCategoryName(17), nullptr);
    EXPECT_EQ(GetMoveCategoryName(-1), nullptr);
    EXPECT_EQ(GetDrawLayerName(DRAW_LAYER_COUNT), nullptr);
    // Layers run from 0 to 30, the debug layer last.
    EXPECT_EQ(DRAW_LAYER_COUNT, 31);
    EXPECT_EQ(LAYER_DEBUG, 30);
    // Of the 17 categories only 4 and 16 move while paused, the two the pause test expects to
    // move.
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) EXPECT_EQ(MovesWhilePaused(c), c == 4 || c == 16 ? 1 : 0);
}

TEST_F(StageTest, CategoriesMoveInOrderAndEvaluateAfter)
{
    // Added from category 16 down to 0, so the order seen in Move comes from the category index,
    // not from the order of the requests.
    for (int32_t c = MOVE_CATEGORY_COUNT - 1; c >= 0; --c) Add(Numbered("c", c), c);
    // Leaves only the entries written by the single Move call.
    trace.clear();
    ASSERT_EQ(stage.Move(16), 1);
    std::vector<std::string> expected;
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) expected.push_back("move c" + std::to_string(c));
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) expected.push_back("eval c" + std::to_string(c));
    // One frame moves all 17 categories from 0 to 16, then evaluates them in the same order; no
    // evaluation falls between moves.
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(stage.GetFrameCount(), 1);
    EXPECT_EQ(stage.GetEventFrame(), 1);
    // Category 3 holds only c3, so its head is that probe, moved once.
    EXPECT_EQ(stage.GetMoveCategory(3)->GetHead()->GetMoveCount(), 1);
}

TEST_F(StageTest, PauseMovesOnlyCameraAndFrameControlButQueuesAll)
{
    // One probe per category, each to be queued on LAYER_FLAT.
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) Add(Numbered("c", c), c)->layers = {LAYER_FLAT};
    stage.SetEventStep(3);
    stage.SetPause(1);
    trace.clear();
    // In each paused frame categories 4 and 16 move, in that order, giving six moves, and only
    // those probes are evaluated; frame count and event frame stay 0 and the event step stays 3.
    for (int f = 0; f < 3; ++f) ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(Only("move"), (std::vector<std::string>{"move c4", "move c16", "move c4", "move c16", "move c4", "move c16"}));
    EXPECT_EQ(Only("eval").size(), 6u);
    EXPECT_EQ(stage.GetFrameCount(), 0);
    EXPECT_EQ(stage.GetEventFrame(), 0);
    EXPECT_EQ(stage.GetEventStep(), 3);
    // Building the draw queue ignores the pause: all 17 probes are queued, moved or not.
    ASSERT_EQ(stage.DrawQueue(), 1);
    EXPECT_EQ(stage.GetDrawQueue(LAYER_FLAT)->size(), 17u);

    stage.SetPause(0);
    // With frame counting off, a Move leaves the frame count at 0 while the event frame still goes
    // to 1, so the two counters are kept apart.
    stage.SetFrameCounting(0);
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(stage.GetFrameCount(), 0) << "frame counting off";
    EXPECT_EQ(stage.GetEventFrame(), 1);
    // NextEventStep adds one to the step, 3 to 4, and resets the event frame from 1 to 0.
    stage.NextEventStep();
    EXPECT_EQ(stage.GetEventStep(), 4);
    EXPECT_EQ(stage.GetEventFrame(), 0);
}

// One row: category is where the spawn goes, from the requester's category (or -1), force the flag
// passed to Request, and result its expected return, 1 linked or 0 refused.
struct RequestCase {
    const char* what;
    int32_t category;
    int32_t from;
    int32_t force;
    int result;
    // The trace of one frame: the spawner in category 9 requests during its move.
    std::vector<std::string> moves;
};

// Per row, the spawner in category 9 requests during its own move, with tail12 in category 12
// walked last. A spawn into the passed category 3 moves at once when from is given; one into 12 is
// moved when the walk reaches it after tail12; force 1 into 12 moves it at once and again in the
// walk.
TEST_F(StageTest, RequestsDuringTheWalk)
{
    const std::vector<RequestCase> table = {
        {"9 to 3: moved now", 3, 9, 0, 1, {"move spawner", "move spawn", "move tail12"}},
        {"9 to 12: moved later in the walk", 12, 9, 0, 1, {"move spawner", "move tail12", "move spawn"}},
        {"9 to 9: appended and reached in the walk", 9, 9, 0, 1, {"move spawner", "move spawn", "move tail12"}},
        {"force 1 into 3: moved now", 3, 9, 1, 1, {"move spawner", "move spawn", "move tail12"}},
        {"force 1 into 12: moved now and by the walk", 12, 9, 1, 1,
         {"move spawner", "move spawn", "move tail12", "move spawn"}},
        {"from -1: not moved now", 3, -1, 0, 1, {"move spawner", "move tail12"}},
        {"category 17: refused, not linked", 17, 9, 0, 0, {"move spawner", "move tail12"}},
        {"category -2: refused", -2, 9, 1, 0, {"move spawner", "move tail12"}},
    };
    for (const RequestCase& c : table) {
        SCOPED_TRACE(c.what);
        // KillMoveCategory(-1) empties every category, so each row starts with just the two probes
        // added next and none of the earlier rows' spawns.
        stage.KillMoveCategory(-1);
        trace.clear();
        Probe* spawner = Add("spawner", MOVE_ENEMY);
        Add("tail12", MOVE_EXPLOSION);
        int result = -1;
        Probe* spawn = nullptr;
        // spawn is declared per row, so this guard lets the spawner make at most one spawn per
        // row.
        spawner->onMove = [&](Probe& self) {
            if (spawn) return;
            spawn = new Probe("spawn", &trace);
            result = self.GetStage()->Request(c.category, spawn, c.from, 16, c.force);
        };
        // The total is taken after both probes are added, so after the frame it rises by 1 exactly
        // when the spawn was linked.
        int32_t before = 0;
        for (int32_t k = 0; k < stage.GetMoveCategoryCount(); ++k) before += stage.GetMoveCategory(k)->GetCount();
        trace.clear();
        ASSERT_EQ(stage.Move(16), 1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Only("move"), c.moves);
        int32_t after = 0;
        for (int32_t k = 0; k < stage.GetMoveCategoryCount(); ++k) after += stage.GetMoveCategory(k)->GetCount();
        // Refused requests, into 17 and -2, link nothing.
        EXPECT_EQ(after - before, c.result ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(spawn->GetStage(), &stage);
            EXPECT_EQ(spawn->GetMoveCategory(), c.category);
        } else {
            // A refused spawn is not held by the stage, so the test deletes it.
            delete spawn;
        }
    }
    // The refusal of category 17 is logged, naming 17 categories and the index 17.
    EXPECT_NE(logs.Messages().find("Moveカテゴリ数 17 に対し、Moveカテゴリインデックス 17 が指定されました。"),
              std::string::npos);
}

// The spawn's first move fails, so Request returns 0, the stage unlinks it, and the spawner's
// callback deletes it.
TEST_F(StageTest, SpawnWhoseFirstMoveFailsIsUnlinkedAndCanBeDeleted)
{
    Probe* spawner = Add("spawner", MOVE_ENEMY);
    Add("item", MOVE_ITEM);
    bool deleted = false;
    spawner->onMove = [&](Probe& self) {
        // Once the first spawn is deleted the flag stays true, so only one spawn is made in the
        // whole test.
        if (deleted) return;
        Probe* spawn = new Probe("broken", &trace);
        spawn->failMove = 1;
        // WatchDelete sets the flag when the probe is destroyed, so the assert proves the delete
        // happened inside the first Move.
        spawn->WatchDelete(&deleted);
        if (!self.GetStage()->Request(MOVE_ITEM, spawn, MOVE_ENEMY, 16, 0)) delete spawn;
    };
    ASSERT_EQ(stage.Move(16), 1);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(stage.GetMoveCategory(MOVE_ITEM)->GetCount(), 1);
    // The list is intact: later frames walk it without touching the freed spawn.
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(stage.Move(16), 1);
        ASSERT_EQ(stage.DrawQueue(), 1);
        ASSERT_EQ(stage.RemoveDeadComponents(), 1);
    }
    // The item moved in the first frame and in each of the three loop frames: 1 + 3 = 4.
    EXPECT_EQ(stage.GetMoveCategory(MOVE_ITEM)->GetHead()->GetMoveCount(), 4);
}

// The order a, victim, b is the request order in MOVE_ENEMY; a's move sets victim's exist to 0
// before victim's turn.
TEST_F(StageDrawTest, DeadComponentIsEvaluatedThenRemovedAndReferencedNowhere)
{
    Probe* a = Add("a", MOVE_ENEMY);
    Probe* victim = Add("victim", MOVE_ENEMY);
    Probe* b = Add("b", MOVE_ENEMY);
    for (Probe* p : {a, victim, b}) p->layers = {LAYER_3DOBJECT, LAYER_ALPHAEFFECT};
    a->onMove = [&](Probe&) { victim->SetExist(0); };
    trace.clear();
    ASSERT_EQ(stage.Move(16), 1);
    // A dead component is skipped by the move walk yet still evaluated, as the eval entries show.
    EXPECT_EQ(Only("move"), (std::vector<std::string>{"move a", "move b"}));
    EXPECT_EQ(Only("eval"), (std::vector<std::string>{"eval a", "eval victim", "eval b"}));
    ASSERT_EQ(stage.DrawQueue(), 1);
    // Only a and b are queued; the dead victim is left out and so never drawn.
    EXPECT_EQ(stage.GetDrawQueue(LAYER_3DOBJECT)->size(), 2u);
    ASSERT_EQ(stage.Draw(16), 1);
    EXPECT_TRUE(Only("draw victim").empty());
    // Deletes victim alone, links a and b around the gap, and afterwards no draw queue holds any
    // entry.
    ASSERT_EQ(stage.RemoveDeadComponents(), 1);
    EXPECT_EQ(Only("delete"), std::vector<std::string>{"delete victim"});
    EXPECT_EQ(stage.GetMoveCategory(MOVE_ENEMY)->GetCount(), 2);
    EXPECT_EQ(stage.GetMoveCategory(MOVE_ENEMY)->GetHead(), a);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetPrev(), a);
    for (int32_t l = 0; l < stage.GetDrawLayerCount(); ++l) EXPECT_TRUE(stage.GetDrawQueue(l)->empty());
}

TEST_F(StageTest, DeadMasterTakesItsQueuedSlaveWithoutLeavingItInAQueue)
{
    Probe* master = Add("master", MOVE_ENEMY);
    Probe* slave = new Probe("slave", &trace);
    slave->layers = {LAYER_FLAT};
    // The slave is attached to the master, not requested, so it is in no category; AddSlave
    // returns 0 here.
    ASSERT_EQ(master->AddSlave(slave, 1), 0);
    ASSERT_EQ(stage.Move(16), 1);
    ASSERT_EQ(stage.DrawQueue(), 1);
    // The master has no layers set, so the one LAYER_FLAT entry is the slave, queued through its
    // master.
    ASSERT_EQ(stage.GetDrawQueue(LAYER_FLAT)->size(), 1u);
    master->SetExist(0);
    // Removing the dead master deletes it and then its slave, and takes the slave out of the
    // queue.
    ASSERT_EQ(stage.RemoveDeadComponents(), 1);
    EXPECT_EQ(Only("delete"), (std::vector<std::string>{"delete master", "delete slave"}));
    EXPECT_TRUE(stage.GetDrawQueue(LAYER_FLAT)->empty());
    // Killing a category and releasing the stage touch no freed slave.
    EXPECT_EQ(stage.KillMoveCategory(MOVE_ENEMY), 1);
    EXPECT_EQ(stage.Release(), 1);
}

TEST_F(StageTest, KillMoveCategory)
{
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) Add(Numbered("c", c), c);
    // Killing 5 empties it and leaves 6 alone; 17 is out of range and gives 0; -1 kills every
    // category, deleting one probe in each of the 17.
    EXPECT_EQ(stage.KillMoveCategory(5), 1);
    EXPECT_EQ(stage.IsMoveCategoryEmpty(5), 1);
    EXPECT_EQ(stage.IsMoveCategoryEmpty(6), 0);
    EXPECT_EQ(stage.KillMoveCategory(17), 0);
    EXPECT_EQ(stage.KillMoveCategory(-1), 1);
    for (int32_t c = 0; c < MOVE_CATEGORY_COUNT; ++c) EXPECT_EQ(stage.IsMoveCategoryEmpty(c), 1);
    EXPECT_EQ(Only("delete").size(), 17u);
}

TEST_F(StageTest, DefaultsAndCounters)
{
    // An uninitialized stage shows the defaults: move step 1, forced drawing on, next stage and
    // link codes -1, presents not skipped, and no categories until Initialize.
    ProbeStage fresh;
    EXPECT_EQ(fresh.GetMoveStep(), 1.0f);
    EXPECT_EQ(fresh.GetForceDraw(), 1);
    EXPECT_EQ(fresh.GetNextStageCode(), -1);
    EXPECT_EQ(fresh.IsNextStageSet(), 0);
    EXPECT_EQ(fresh.GetLinkCode(), -1);
    EXPECT_EQ(fresh.GetSkipPresent(), 0);
    EXPECT_EQ(fresh.GetMoveCategoryCount(), 0);
    EXPECT_EQ(stage.GetMoveCategoryCount(), 17);
    EXPECT_EQ(stage.GetDrawLayerCount(), 31);
    EXPECT_GE(stage.GetDebugFontIndex(), 0);
    // Initialize's first graphics call sets up a text window with the font named in the string.
    EXPECT_EQ(graphics.dg.calls[0], "InitializeTW ＭＳ ゴシック");
    // GetBGMesh gives the mesh the stage holds for a category; MOVE_ITEM has none.
    EXPECT_EQ(GetBGMesh(MOVE_ENEMY), stage.GetBGMeshOf(MOVE_ENEMY));
    EXPECT_EQ(GetBGMesh(MOVE_ENELASER), stage.GetBGMeshOf(MOVE_ENELASER));
    EXPECT_EQ(GetBGMesh(MOVE_ITEM), nullptr);

    Probe* cam = Add("camera", MOVE_CAMERA);
    Probe* jiki = Add("jiki", MOVE_JIKI);
    // Cameras and jiki are found by index within their categories; index 1 with one jiki gives
    // nullptr.
    EXPECT_EQ(stage.GetCamera(0), cam);
    EXPECT_EQ(stage.GetJiki(0), jiki);
    EXPECT_EQ(stage.GetJiki(1), nullptr);

    // Debug info set on the stage reaches only probes added afterwards: later gets 1, jiki keeps
    // 0.
    stage.SetDebugInfo(1);
    Probe* later = Add("later", MOVE_EFFECT);
    EXPECT_EQ(later->GetDebugInfo(), 1);
    EXPECT_EQ(jiki->GetDebugInfo(), 0);
    ASSERT_EQ(stage.DrawDebugInfo(), 1);
    // No Move has run, so the debug text at 10,60 shows frame count 0.
    EXPECT_EQ(graphics.dg.calls.back(), "String 10,60 FrameCount = 0");

    stage.SetMoveStep(0.5f);
    cam->SetVel(AXIS_X, 2.0f);
    // Release drops the background meshes, so the global lookup gives nullptr, and ends by
    // removing every graphics resource.
    EXPECT_EQ(stage.Release(), 1);
    EXPECT_EQ(GetBGMesh(MOVE_ENEMY), nullptr) << "no dangling mesh after the stage is released";
    EXPECT_EQ(graphics.dg.calls.back(), "RemoveAllResources");
}

// One probe on all 31 layers records, per layer, the depth clears so far and the lighting, depth
// and cull state it was drawn with; the frame runs once with font text and once with GDI text.
TEST_F(StageDrawTest, EveryLayerDrawsInOrderWithItsState)
{
    struct Expect {
        int clear, light, depth, cull;
    };
    // Clear, light, depth, cull of layers 0 to 30 (30: clear only with GDI text).
    const Expect table[31] = {
        {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
        {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1},
        {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1},
        {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
        {0, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1},
    };
    std::vector<DrawRecord> records;
    Probe* p = Add("all", MOVE_EFFECT);
    // Queued from 30 down to 0, yet the records must come in 0 to 30 order, so Draw walks layers
    // by index.
    for (int32_t l = 30; l >= 0; --l) p->layers.push_back(l);
    p->records = &records;
    // Set once; every record must still show 2, so no layer changes the alpha mode.
    p->SetAlphaMode(2);
    for (int gdi = 0; gdi < 2; ++gdi) {
        SCOPED_TRACE(gdi ? "GDI text" : "font text");
        graphics.dg.SetGdiText(gdi);
        graphics.dg.lighting = 1;  // the state before the frame, restored after unlit layers
        records.clear();
        ASSERT_EQ(stage.DrawQueue(), 1);
        ASSERT_EQ(stage.Draw(16), 1);
        ASSERT_EQ(records.size(), 31u);
        int clears = 0;
        for (int32_t l = 0; l < 31; ++l) {
            SCOPED_TRACE("layer " + std::to_string(l));
            const DrawRecord& r = records[l];
            EXPECT_EQ(r.layer, l);
            // A running count: layers 0 and 3 clear, so layer 2 records 1 and layer 3 records 2;
            // layer 30 adds one only with GDI text.
            clears += table[l].clear || (l == 30 && gdi);
            EXPECT_EQ(r.depthClears, clears);
            EXPECT_EQ(r.lighting, table[l].light);
            EXPECT_EQ(r.zbuffer, table[l].depth);
            EXPECT_EQ(r.cull, table[l].cull);
            EXPECT_EQ(r.alphaMode, 2);
        }
        EXPECT_EQ(graphics.dg.lighting, 1) << "lighting restored after the last unlit layer";
    }
    // The 64 by 48 viewport from SetUp is still on the device after both frames.
    D3DVIEWPORT9 vp{};
    ASSERT_EQ(SharedTestDevice()->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.Width, 64u);
    EXPECT_EQ(vp.Height, 48u);
}

// Keys 5, 9, 1, 2, 2, 2 are queued by hand with a null after k9; the depth layer draws from the
// largest key down and sorts its queue in place.
TEST_F(StageDrawTest, DepthLayerSortsByKeyWithNullsFirstAndKeepsEqualKeysInOrder)
{
    std::vector<DrawRecord> records;
    auto add = [&](const std::string& name, float key) {
        Probe* p = Add(name, MOVE_EFFECT);
        p->SetDepthKey(key);
        p->records = &records;
        return p;
    };
    Probe* k5 = add("k5", 5);
    Probe* k9 = add("k9", 9);
    Probe* k1 = add("k1", 1);
    Probe* e1 = add("e1", 2);
    Probe* e2 = add("e2", 2);
    Probe* e3 = add("e3", 2);
    // The probes have no layers, so DrawQueue puts none in LAYER_ALPHAEFFECT; its 7 entries are
    // the ones registered below.
    ASSERT_EQ(stage.DrawQueue(), 1);
    for (Probe* p : {k5, k9}) stage.RegistDrawQueue(LAYER_ALPHAEFFECT, p);
    stage.RegistDrawQueue(LAYER_ALPHAEFFECT, nullptr);
    for (Probe* p : {k1, e1, e2, e3}) stage.RegistDrawQueue(LAYER_ALPHAEFFECT, p);
    ASSERT_EQ(stage.Draw(16), 1);
    std::vector<std::string> order;
    for (const auto& r : records) order.push_back(r.who);
    // Descending keys 9, 5, 2, 2, 2, 1; the equal keys keep their queue order e1, e2, e3.
    EXPECT_EQ(order, (std::vector<std::string>{"k9", "k5", "e1", "e2", "e3", "k1"}));
    const auto& q = *stage.GetDrawQueue(LAYER_ALPHAEFFECT);
    // The null is kept and moved to the front, so 7 entries remain with k9 after it and k1 last.
    ASSERT_EQ(q.size(), 7u);
    EXPECT_EQ(q[0], nullptr);
    EXPECT_EQ(q[1], k9);
    EXPECT_EQ(q[6], k1);
}

// Many equal keys among nulls and keys that are not numbers: the draw order is
// the stable order of the keys, the non-numbers last in queue order.
TEST_F(StageDrawTest, DepthLayerOrderOfManyEqualKeysIsTheStableOne)
{
    // Slots with i % 37 == 5 are nulls, i = 5, 42, ..., 375, eleven in all; the other 389 get
    // probes.
    std::vector<DrawRecord> records;
    std::vector<Probe*> queued;
    ASSERT_EQ(stage.DrawQueue(), 1);
    for (int i = 0; i < 400; ++i) {
        if (i % 37 == 5) {
            stage.RegistDrawQueue(LAYER_ALPHAEFFECT, nullptr);
            continue;
        }
        Probe* p = Add(Numbered("p", i), MOVE_EFFECT);
        // Keys that differ only in their lowest bits, in their middle bits
        // and in their sign and exponent.
        const float keys[] = {3.0f,     -1.0f,      0.0f,       -0.0f,     3.0f,      7.5f,      std::nanf(""),
                              -1.0f,    2.0f,       1.0000001f, 1.0000002f, -INFINITY, INFINITY, 1e-30f,
                              -123456.78f, 1.5f,    -1.0000001f};
        constexpr int kKeys = sizeof keys / sizeof keys[0];
        // Index (i * 7 + i / 17) % 17 spreads the keys: i = 0 takes 3.0, i = 1 index 7 takes -1.0,
        // i = 17 index 120 % 17 = 1 takes -1.0.
        p->SetDepthKey(keys[(i * 7 + i / kKeys) % kKeys]);
        p->records = &records;
        queued.push_back(p);
        stage.RegistDrawQueue(LAYER_ALPHAEFFECT, p);
    }
    std::vector<Probe*> expected = queued;
    // stable_partition puts number keys first and NaN keys last, both in queue order; find_if
    // gives the first NaN, ending the range stable_sort orders by descending key. As 0.0f > -0.0f
    // is false, those two count as equal and keep queue order.
    std::stable_partition(expected.begin(), expected.end(),
                          [](const Probe* p) { return !std::isnan(p->GetDepthKey()); });
    auto numbers = std::find_if(expected.begin(), expected.end(),
                                [](const Probe* p) { return std::isnan(p->GetDepthKey()); });
    std::stable_sort(expected.begin(), numbers,
                     [](const Probe* a, const Probe* b) { return a->GetDepthKey() > b->GetDepthKey(); });
    ASSERT_EQ(stage.Draw(16), 1);
    std::vector<std::string> order, want;
    for (const auto& r : records) order.push_back(r.who);
    for (const Probe* p : expected) want.push_back(p->Name());
    EXPECT_EQ(order, want);
    const auto& q = *stage.GetDrawQueue(LAYER_ALPHAEFFECT);
    ASSERT_EQ(q.size(), 400u);
    // After the draw the queue still holds all 400 entries, the 11 nulls at its front.
    EXPECT_EQ(std::count(q.begin(), q.begin() + 11, nullptr), 11);
}

// odd, set to exist 2, is not drawn; live is, and its entry carries the 16 passed to Draw.
TEST_F(StageDrawTest, OnlyExistOneIsDrawn)
{
    Probe* live = Add("live", MOVE_EFFECT);
    Probe* odd = Add("odd", MOVE_EFFECT);
    live->layers = odd->layers = {LAYER_FLAT};
    ASSERT_EQ(stage.DrawQueue(), 1);
    odd->SetExist(2);
    trace.clear();
    ASSERT_EQ(stage.Draw(16), 1);
    EXPECT_EQ(Only("draw"), std::vector<std::string>{"draw live 16"});
}

// The plain fixture gives the layer no device, so setting the viewport fails, Draw returns 0 and
// logs that error.
TEST_F(StageTest, DrawWithoutDeviceFailsWithItsMessage)
{
    Add("p", MOVE_EFFECT)->layers = {LAYER_FLAT};
    ASSERT_EQ(stage.DrawQueue(), 1);
    EXPECT_EQ(stage.Draw(16), 0);
    EXPECT_NE(logs.Errors().find("CGStage::Draw : ビューポート設定に失敗しました。"), std::string::npos);
}

}  // namespace
