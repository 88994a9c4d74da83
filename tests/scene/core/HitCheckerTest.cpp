// Hit tests: box pairs, rotated boxes and the candidate grids of the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene/core/Categories.h"
#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/HitChecker.h"
#include "scene/core/Stage.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

namespace {

// Type picks the model kind; v is passed unchanged to SetBox as min x, y, z then max x, y, z; x,
// y, z and rz place the owner, with rz a turn about Z in radians.
struct Box {
    int32_t type;
    float v[6];
    float x, y, z, rz;
};

// Any type other than HITAREA_BOUNDARYBOX gets a Z-rotated box, so the table below uses only BB
// and ZR.
std::unique_ptr<CGHitAreaModel> Model(const Box& b)
{
    std::unique_ptr<CGHitAreaModel> m;
    if (b.type == HITAREA_BOUNDARYBOX) m.reset(new CGHitAreaModelBoundaryBox());
    else m.reset(new CGHitAreaModelZRotateBox());
    m->SetBox(b.v[0], b.v[1], b.v[2], b.v[3], b.v[4], b.v[5]);
    return m;
}

// The coordinate is returned by value, so it stays valid after the script component that computed
// it is destroyed at the end of this function.
CGCoordinate Coord(const Box& b)
{
    CGCmpScript c;
    c.Initialize();
    c.SetPos(b.x, b.y, b.z, 0.0f, 0.0f, b.rz);
    c.Move(0, 1.0f);  // global position from local
    return *c.GetCoordinate();
}

constexpr int32_t BB = HITAREA_BOUNDARYBOX;
constexpr int32_t ZR = HITAREA_ZROTATEBOX;
// Pi over four radians, the 45 degrees named in the cases.
const float kQuarter = 0.78539816f;

// For example, "touching on X" has two boxes of half-width 1 at x 0 and 2, whose faces meet at x 1
// and do not hit; moving the second to 1.999 gives an overlap of 0.001, which does. The two "raw
// Z" cases expect a Z-rotated box to hit a box placed at z 50 but miss one whose own Z limits are
// 2 to 3: the Z test is judged on the models' limits, not on the positions.
TEST(HitChecker, TableOfBoxPairs)
{
    struct Case {
        const char* what;
        Box a, b;
        int hit;
    } cases[] = {
        {"touching on X", {BB, {-1, -1, -1, 1, 1, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 2, 0, 0, 0}, 0},
        {"overlap of 0.001", {BB, {-1, -1, -1, 1, 1, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 1.999f, 0, 0, 0}, 1},
        {"apart on Z", {BB, {-1, -1, -1, 1, 1, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 0, 0, 3, 0}, 0},
        {"one inside the other", {BB, {-10, -10, -10, 10, 10, 10}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 3, 3, 0, 0}, 1},
        {"45 degrees, corner inside", {ZR, {-10, -1, -1, 10, 1, 1}, 0, 0, 0, kQuarter},
         {BB, {-0.5f, -0.5f, -1, 0.5f, 0.5f, 1}, 5, 5, 0, 0}, 1},
        {"45 degrees, beside", {ZR, {-10, -1, -1, 10, 1, 1}, 0, 0, 0, kQuarter},
         {BB, {-0.5f, -0.5f, -1, 0.5f, 0.5f, 1}, 5, -5, 0, 0}, 0},
        {"plus shape at Rz 0", {ZR, {-10, -1, -1, 10, 1, 1}, 0, 0, 0, 0}, {ZR, {-1, -10, -1, 1, 10, 1}, 0, 0, 0, 0}, 1},
        {"plus shape, laser over a box", {ZR, {-200, -1, -1, 0, 1, 1}, 100, 0, 0, 0},
         {BB, {-2, -8, -1, 2, 8, 1}, 0, 0, 0, 0}, 1},
        {"rotated, Z on raw limits", {ZR, {-1, -1, -1, 1, 1, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 0, 0, 50, 0}, 1},
        {"rotated, raw Z apart", {ZR, {-1, -1, -1, 1, 1, 1}, 0, 0, 0, 0}, {BB, {-1, -1, 2, 1, 1, 3}, 0, 0, 0, 0}, 0},
        {"zero-size rotated box far away", {ZR, {0, 0, -1, 0, 0, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 50, 80, 0, 0}, 0},
        {"flat laser beside a box", {ZR, {-100, 0, -1, 100, 0, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 0, 30, 0, 0}, 0},
        {"flat laser across a box", {ZR, {-100, 0, -1, 100, 0, 1}, 0, 0, 0, 0}, {BB, {-1, -1, -1, 1, 1, 1}, 0, 0.5f, 0, 0}, 1},
        {"zero-size boxes never hit", {BB, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0}, {BB, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0}, 0},
        {"rotated, far apart", {ZR, {-1, -1, -1, 1, 1, 1}, 0, 0, 0, 1.0f}, {ZR, {-1, -1, -1, 1, 1, 1}, 10, 0, 0, 0}, 0},
    };
    // Every case is checked with the arguments in both orders, so HitCheck must give the same
    // answer either way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ma = Model(c.a), mb = Model(c.b);
        CGCoordinate ca = Coord(c.a), cb = Coord(c.b);
        EXPECT_EQ(CGHitChecker::HitCheck(&ca, ma.get(), &cb, mb.get()), c.hit);
        EXPECT_EQ(CGHitChecker::HitCheck(&cb, mb.get(), &ca, ma.get()), c.hit) << "either order";
    }
}

// Each test gets a freshly initialized stage and releases it afterwards; the tests never delete
// what they pass to Request.
class HitStage : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(stage.Initialize(), 1); }
    void TearDown() override { stage.Release(); }
    // Builds a component with one square box of half-width half and Z from -10 to 10, with both
    // damaging and attacking on. Move runs before Request, so the global coordinate is already set
    // when the component is filed. Only MOVE_ENEMY gets a CGCmpEnemy.
    CGCmpScript* Add(int32_t category, float x, float y, float half, int32_t shield, int32_t power)
    {
        auto* c = category == MOVE_ENEMY ? new CGCmpEnemy() : new CGCmpScript();
        c->Initialize();
        auto* m = new CGHitAreaModelBoundaryBox();
        m->SetBox(-half, -half, -10, half, half, 10);
        c->AddHitAreaModel(m);
        c->SetPos(x, y, 0.0f);
        c->SetShield(shield);
        c->SetPower(power);
        c->SetEnableDamaging(1);
        c->SetEnableAttacking(1);
        c->Move(0, 1.0f);
        EXPECT_EQ(stage.Request(category, c), 1);
        return c;
    }
    mztest::FakeDGScope graphics;
    CGStage stage;
};

TEST_F(HitStage, TargetStraddlingCellsIsHitOnce)
{
    // The grid lines of 8 x 8 cells over the screen cross at the origin.
    CGCmpScript* target = Add(MOVE_ENEMY, 0, 0, 5, 100, 0);
    // Same place as target but dead before the mesh is built, so it must be neither filed nor
    // damaged.
    CGCmpScript* dead = Add(MOVE_ENEMY, 0, 0, 5, 100, 0);
    dead->SetExist(0);
    CGCmpScript* after = Add(MOVE_ENEMY, 2, 2, 5, 100, 0);
    CGCmpScript* bomb = Add(MOVE_BOMB, 0, 0, 50, 1000, 10);
    // The meshes are emptied and then filled for one category, so only enemies are in the grid
    // when the bomb is tested.
    ASSERT_EQ(stage.ClearBGMeshes(), 1);
    ASSERT_EQ(stage.RegistBGMesh(MOVE_ENEMY), 1);
    CGBGMesh* mesh = stage.GetBGMeshOf(MOVE_ENEMY);
    EXPECT_EQ(mesh->GetCellCount(3, 3) + mesh->GetCellCount(4, 3) + mesh->GetCellCount(3, 4) +
                  mesh->GetCellCount(4, 4),
              8) << "four cells each for the two live ones, none for the dead one";

    CDArray<CGComponent*> hits;
    // Although target and after each sit in four cells, each comes back once, in the order they
    // were requested.
    ASSERT_EQ(stage.GetHittingComponents(bomb, mesh, hits), 1);
    ASSERT_EQ(hits.GetCount(), 2);
    EXPECT_EQ(*hits.GetAt(0), target);
    EXPECT_EQ(*hits.GetAt(1), after);

    ASSERT_EQ(stage.HitCheck(stage.GetMoveCategory(MOVE_BOMB), mesh), 1);
    // The bomb's power of 10 takes a shield of 100 to 90.
    EXPECT_EQ(target->GetShield(), 90) << "damage once, however many cells";
    EXPECT_EQ(after->GetShield(), 90);
    EXPECT_EQ(dead->GetShield(), 100);
}

// The ship at x 3 and the item at x 0 both have half-width 5, so their boxes overlap from -2 to 5;
// the item at x 200 is far outside that.
TEST_F(HitStage, CategoryFormConsumesItsTargets)
{
    CGCmpScript* item = Add(MOVE_ITEM, 0, 0, 5, 1, 0);
    CGCmpScript* far = Add(MOVE_ITEM, 200, 0, 5, 1, 0);
    CGCmpScript* ship = Add(MOVE_JIKI, 3, 0, 5, 10, 0);
    ASSERT_EQ(stage.ExecuteHitCheck(ship, ship->GetHitAreaModel(0), MOVE_ITEM), 1);
    EXPECT_EQ(item->GetExist(), 0);
    EXPECT_EQ(far->GetExist(), 1);
    // With no component and no model the call fails and returns 0.
    EXPECT_EQ(stage.ExecuteHitCheck(nullptr, nullptr), 0);
}

TEST_F(HitStage, ListFilingKeepsSlavesFirstModelsInOrderAndEachOwnMesh)
{
    // Cells are 80 x 60 with their corners at the origin: a box of half 5 at
    // (0, 0) lies in columns 3 and 4, rows 3 and 4.
    CGCmpScript* a = Add(MOVE_ENEMY, 0, 0, 5, 1, 0);
    // Dead when filed, so it adds nothing to any cell.
    Add(MOVE_ENEMY, 0, 0, 5, 1, 0)->SetExist(0);
    CGCmpScript* b = Add(MOVE_ENEMY, 100, 100, 5, 1, 0);  // cell (5, 5)
    auto* far = new CGHitAreaModelBoundaryBox();
    far->SetBox(-405, -305, -10, -395, -295, 10);  // cell (0, 0)
    b->AddHitAreaModel(far);
    CGComponent* slaves[2];
    for (int i = 0; i < 2; ++i) {
        auto* s = new CGCmpScript();
        s->Initialize();
        auto* m = new CGHitAreaModelBoundaryBox();
        m->SetBox(-5, -5, -10, 5, 5, 10);
        s->AddHitAreaModel(m);
        s->SetMoveCategory(i == 0 ? MOVE_ENEMY : MOVE_ENESHOT);
        // The slaves are never moved, so their boxes stay at the origin, over cells 3 and 4 on
        // both axes.
        ASSERT_GE(b->AddSlave(s, 0), 0);
        slaves[i] = s;
    }
    CGCmpScript* moved = Add(MOVE_ENEMY, 0, 0, 5, 1, 0);
    moved->SetMoveCategory(MOVE_ENESHOT);  // filed in the mesh of its own category
    CGCmpScript* d = Add(MOVE_ENEMY, 2, 2, 5, 1, 0);
    auto* inner = new CGHitAreaModelBoundaryBox();
    inner->SetBox(-1, -1, -10, 1, 1, 10);  // cell (4, 4) only
    d->AddHitAreaModel(inner);
    Add(MOVE_ENEMY, 1000, 0, 5, 1, 0);  // off the grid
    auto* bare = new CGCmpScript();
    bare->Initialize();
    ASSERT_EQ(stage.Request(MOVE_ENEMY, bare), 1);

    ASSERT_EQ(stage.ClearBGMeshes(), 1);
    ASSERT_EQ(stage.RegistBGMesh(MOVE_ENEMY), 1);
    CGBGMesh* enemies = stage.GetBGMeshOf(MOVE_ENEMY);
    CGBGMesh* shots = stage.GetBGMeshOf(MOVE_ENESHOT);
    // Equal first and last bounds list a single cell.
    auto cell = [](CGBGMesh* mesh, int32_t c, int32_t r) {
        CDArray<CGComponent*> out;
        EXPECT_EQ(mesh->GetComponentList(c, c, r, r, 0, out), 1);
        std::vector<CGComponent*> v;
        for (int32_t i = 0; i < out.GetCount(); ++i) v.push_back(*out.GetAt(i));
        return v;
    };
    using V = std::vector<CGComponent*>;
    EXPECT_EQ(cell(enemies, 3, 3), (V{a, slaves[0], d}));
    EXPECT_EQ(cell(enemies, 4, 4), (V{a, slaves[0], d}));
    // a, slaves[0] and d fill one place each, and d's inner model adds a fourth.
    EXPECT_EQ(enemies->GetCellCount(4, 4), 4) << "both of d's models";
    EXPECT_EQ(cell(enemies, 5, 5), (V{b}));
    EXPECT_EQ(cell(enemies, 0, 0), (V{b}));
    EXPECT_EQ(cell(shots, 3, 3), (V{slaves[1], moved}));
    CDArray<CGComponent*> all;
    ASSERT_EQ(enemies->GetComponentList(0, 7, 0, 7, 0, all), 1);
    // Cell (0, 0) is read first, so b leads, and every later sighting of a component is dropped.
    EXPECT_EQ((V(all.GetAt(0), all.GetAt(0) + all.GetCount())), (V{b, a, slaves[0], d}))
        << "each once, in the place where the rows and columns first meet it";
    int32_t filed = 0;
    for (int32_t r = 0; r < 8; ++r) {
        for (int32_t c = 0; c < 8; ++c) filed += enemies->GetCellCount(c, r);
    }
    // a and slaves[0] fill four cells each, b one per model, and d four for its first model plus
    // one for inner.
    EXPECT_EQ(filed, 4 + 4 + 2 + 4 + 1) << "nothing of the dead, the moved, the far or the bare one";

    ASSERT_EQ(stage.ClearBGMeshes(), 1);
    EXPECT_EQ(enemies->GetCellCount(3, 3), 0);
    EXPECT_EQ(shots->GetCellCount(3, 3), 0);
}

// At (30, 30) a box of half 5 spans x 25 to 35, columns 4.31 to 4.44 after the shift of 320 and
// division by 80, and y 25 to 35, rows 4.42 to 4.58, so it lies in cell (4, 4) alone.
TEST_F(HitStage, ManyCandidatesInSeveralCellsComeOnceInOrder)
{
    std::vector<CGComponent*> filedOrder;
    for (int i = 0; i < 150; ++i) {
        // Every third one lies in cell (4, 4) only, the others in four cells.
        filedOrder.push_back(i % 3 ? Add(MOVE_ENESHOT, 0, 0, 5, 1, 0) : Add(MOVE_ENESHOT, 30, 30, 5, 1, 0));
    }
    ASSERT_EQ(stage.ClearBGMeshes(), 1);
    ASSERT_EQ(stage.RegistBGMesh(MOVE_ENESHOT), 1);
    CGBGMesh* mesh = stage.GetBGMeshOf(MOVE_ENESHOT);
    CDArray<CGComponent*> out;
    ASSERT_EQ(mesh->GetComponentList(3, 4, 3, 4, 0, out), 1);
    std::vector<CGComponent*> got(out.GetAt(0), out.GetAt(0) + out.GetCount());
    std::vector<CGComponent*> want;
    for (int i = 0; i < 150; ++i) {
        // The components at the origin are first met in cell (3, 3), which is read before (4, 4),
        // so all 100 come first, in filing order.
        if (i % 3) want.push_back(filedOrder[static_cast<size_t>(i)]);  // first met in cell (3, 3)
    }
    for (int i = 0; i < 150; i += 3) want.push_back(filedOrder[static_cast<size_t>(i)]);
    EXPECT_EQ(got, want);
}

// The grid is 640 by 480 over 8 by 8 cells, so each cell is 80 by 60. For "corners on grid lines",
// x 0 gives column 320 / 80 = 4 and x 80 gives 400 / 80 = 5: a box that ends on a line also takes
// the cell beyond it. Ranges are clamped to 0 through 7, and a first index above the last means no
// cells, as with x 330 giving column 8.1, which becomes 8 against a last of 7.
TEST(BGMesh, CellsOfBoxesAtTheEdges)
{
    const float inf = INFINITY;
    const float nan = NAN;
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        int32_t c0, c1, r0, r1;
    } cases[] = {
        {"inside one cell", 10, 10, 20, 20, 4, 4, 4, 4},
        {"corners on grid lines", 0, 0, 80, 60, 4, 5, 4, 5},
        {"beyond the right edge", 330, 0, 340, 10, 8, 7, 4, 4},
        {"over the left edge", -330, 0, -300, 10, 0, 0, 4, 4},
        {"just inside the left edge", -330, 0, -321, 10, 0, 0, 4, 4},
        {"a whole cell left of the grid", -405, 0, -401, 10, 0, -1, 4, 4},
        {"starting on the right edge", 320, 0, 330, 10, 8, 7, 4, 4},
        {"ending on the top edge", 0, 200, 10, 240, 4, 4, 7, 7},
        {"NaN on X", nan, 0, nan, 10, 0, -1, 4, 4},
        {"infinite", -inf, -inf, inf, inf, 0, 7, 0, 7},
        {"huge", -1e30f, -1e30f, 1e30f, 1e30f, 0, 7, 0, 7},
    };
    CGBGMesh mesh;
    ASSERT_EQ(mesh.Initialize(-320, -240, 320, 240, 8, 8), 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int32_t c0, c1, r0, r1;
        mesh.GetCellRange(k.x0, k.y0, k.x1, k.y1, c0, c1, r0, r1);
        EXPECT_EQ(c0, k.c0);
        EXPECT_EQ(c1, k.c1);
        EXPECT_EQ(r0, k.r0);
        EXPECT_EQ(r1, k.r1);
    }
    // A grid whose left edge lies right of its right edge is refused.
    EXPECT_EQ(mesh.Initialize(10, 0, 0, 10, 8, 8), 0);

    // A grid of no size divides by zero: infinities reach every cell, NaN none.
    ASSERT_EQ(mesh.Initialize(0, 0, 0, 0, 8, 8), 1);
    int32_t c0, c1, r0, r1;
    // A box of real size around a grid of no size reaches every cell.
    mesh.GetCellRange(-1, -1, 1, 1, c0, c1, r0, r1);
    EXPECT_EQ((std::vector<int32_t>{c0, c1, r0, r1}), (std::vector<int32_t>{0, 7, 0, 7}));
    // A box of no size on a grid of no size gives empty ranges on both axes.
    mesh.GetCellRange(0, 0, 0, 0, c0, c1, r0, r1);
    EXPECT_GT(c0, c1);
    EXPECT_GT(r0, r1);
}

}  // namespace
