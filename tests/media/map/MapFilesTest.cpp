// L2P scene files, SUF polygon files, ground-world queries and chip maps,
// read from real files.
#include "media/graphics/DGControl.h"
#include "media/map/ChipMap.h"
#include "media/map/MapData.h"
#include "media/map/ParaWorld.h"
#include "tests/support/Logs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace mztest;

namespace {

// Radians per degree: parsed angles are compared against degree values scaled by it, as with
// std::cos below.
constexpr float kDeg = 0.0174532924f;

// Parses its text once, in the constructor, into map; result keeps Exec()'s return unchecked so
// tests can also check files that must fail.
struct L2P {
    CGHash<int32_t> objects;
    CGHash<CGMapElementAttribute> attributes;
    CGMapData map;
    int result = -1;

    explicit L2P(const std::string& text, float scale = 1.0f, const char* path = "t.l2p")
    {
        // Only A and B are known names, mapped to 3 and 4, so GetIndex() tells which name an
        // element came from; any other name is unknown.
        objects.SetAt("A", 3);
        objects.SetAt("B", 4);
        WriteText(path, text);
        CGL2PParser p;
        // EXPECT rather than ASSERT, because fatal assertions cannot be used in a constructor.
        EXPECT_EQ(p.Initialize(), 1);
        p.SetAttributeTable(&attributes);
        p.SetMapData(&map);
        p.SetScale(scale);
        p.Set3DObjectTable(&objects);
        EXPECT_EQ(p.LoadFile(path), 1);
        result = p.Exec();
    }
    // Dereferences without a check, so callers confirm GetCount() first.
    const CGMapElement& At(int i) const { return *map.GetMapElement(i); }
};

// Transforming (0,0,0) by the element's matrix gives where the element's origin lands, that is,
// the accumulated move.
D3DXVECTOR3 Origin(const CGMapElement& e)
{
    D3DXVECTOR3 o(0, 0, 0), out;
    D3DXVec3TransformCoord(&out, &o, &e.GetMatrix());
    return out;
}

} // namespace

TEST(L2PParser, TransformsOfFramBlocks)
{
    struct Case {
        const char* text;
        float scale;
        float x, y;
        float moveX;
    } cases[] = {
        {"fram { mov ( 10 0 0 ) obj A }", 2, 20, 0, 20},
        {"fram { obj A mov ( 10 0 0 ) }", 1, 0, 0, 0},
        {"fram { mov ( 10 0 0 ) mov ( 10 0 0 ) obj A }", 1, 20, 0, 10},
        {"fram { mov ( 5 0 0 ) { obj A } }", 1, 0, 0, 0},
        {"fram { mov /* why */ ( -12.5 3 0 ) obj A }", 1, -12.5f, 3, -12.5f},
        {"fram { target light pal ( rgb ( 1 1 1 ) 0 0 1 ) eye deg ( 40 ) mov ( 1 2 3 ) obj A }\r\n/* end */", 1, 1, 2, 1},
    };
    // Worked cases: mov 10 at scale 2 lands at 20; a mov after obj leaves A at 0; two movs of 10
    // put the origin at 20 while GetValue(0) keeps only the last 10; a mov does not reach A inside
    // a nested block; comments, unknown keywords and CRLF are skipped.
    for (const Case& c : cases) {
        L2P f(c.text, c.scale);
        ASSERT_EQ(f.result, 1) << c.text;
        ASSERT_EQ(f.map.GetCount(), 1) << c.text;
        D3DXVECTOR3 o = Origin(f.At(0));
        EXPECT_FLOAT_EQ(o.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(o.y, c.y) << c.text;
        EXPECT_FLOAT_EQ(f.At(0).GetValue(0), c.moveX) << c.text;
        // Every case places A, so each element carries index 3.
        EXPECT_EQ(f.At(0).GetIndex(), 3);
    }
}

TEST(L2PParser, RotationScaleMirrorAndAttributes)
{
    L2P f("fram { rotz ( 90 ) rotz ( 45 ) scal ( -1 1 1 ) obj A }\n"
          "fram { scal ( -1 -1 1 ) obj B obj A }\n");
    ASSERT_EQ(f.result, 1);
    ASSERT_EQ(f.map.GetCount(), 3);
    // GetValue(5) holds only the last rotz, 45 degrees in radians.
    EXPECT_FLOAT_EQ(f.At(0).GetValue(5), 45 * kDeg);
    EXPECT_FLOAT_EQ(f.At(0).GetValue(3), 0.0f);
    // (1,0,0) mirrored to (-1,0,0), then turned 45 degrees about z.
    D3DXVECTOR3 v(1, 0, 0), out;
    // Only the last rotz is in the matrix: (1,0,0) mirrored to (-1,0,0) and turned 135 degrees
    // would give (0.707, -0.707), not the expected (-0.707, -0.707).
    D3DXVec3TransformCoord(&out, &v, &f.At(0).GetMatrix());
    EXPECT_NEAR(out.x, -std::cos(45 * kDeg), 1e-6);
    EXPECT_NEAR(out.y, -std::sin(45 * kDeg), 1e-6);
    // A scale of (-1,1,1) counts as mirrored, while (-1,-1,1), with two negative factors, does
    // not.
    EXPECT_EQ(f.At(0).IsMirrored(), 1);
    EXPECT_EQ(f.At(1).IsMirrored(), 0);
    // The second fram yields B then A, as elements 1 and 2, each under that fram's scale.
    EXPECT_EQ(f.At(1).GetIndex(), 4);
    EXPECT_FLOAT_EQ(f.At(2).GetScale(1), -1.0f);
    EXPECT_FLOAT_EQ(f.At(2).GetScale(3), 0.0f);
}

TEST(L2PParser, UnknownPartIsLeftOutWithOneLine)
{
    ErrorLog log;
    L2P f("fram { obj Ghost obj Ghost obj A }");
    ASSERT_EQ(f.result, 1);
    ASSERT_EQ(f.map.GetCount(), 3);
    // Unknown names still take a slot, with index -1, so A is element 2.
    EXPECT_EQ(f.At(0).GetIndex(), -1);
    EXPECT_EQ(f.At(1).GetIndex(), -1);
    std::string s = log.Take();
    // Ghost appears twice, yet only one line is logged.
    EXPECT_EQ(ErrorLog::Lines(s), 1) << s;
    EXPECT_NE(s.find("[Ghost]"), std::string::npos);
}

TEST(L2PParser, BrokenFilesFail)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"fram { light pal ( rgb ( 1 1 ) 0 0 1 ) obj A }", "OnFramLight"},
        {"fram { color ( 1 ) }", "2 : [color]"},
        {"fram { mov ( 1 2 ) }", "OnFramMov"},
        {"fram { rotx 5 }", "OnFramRotX"},
        {"fram { obj A", "OnFram"},
        {"frame { }", "CGL2PParser::Exec"},
    };
    for (const Case& c : cases) {
        ErrorLog log;
        std::string text = c.text;
        // The color case starts on a second line so its message, which carries the line number,
        // reads "2 : [color]".
        if (std::string(c.message) == "2 : [color]") text = "\n" + text;
        L2P f(text);
        EXPECT_EQ(f.result, 0) << c.text;
        EXPECT_NE(log.Take().find(c.message), std::string::npos) << c.text;
    }
    // A file that ends inside a comment reads.
    L2P open("fram { obj A } /* unfinished");
    EXPECT_EQ(open.result, 1);
}

namespace {

// Writes the text to t.suf, parses it into obj and returns Exec()'s result.
int ReadSuf(const std::string& text, CGParaObj& obj)
{
    WriteText("t.suf", text);
    CGSUFParser p;
    EXPECT_EQ(p.Initialize(), 1);
    p.SetParaObj(&obj);
    EXPECT_EQ(p.LoadFile("t.suf"), 1);
    return p.Exec();
}

void ExpectVertex(const CGParaPoly* p, int i, float x, float y, float z)
{
    const D3DXVECTOR3& v = p->GetVertex(i);
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

} // namespace

// A polygon of n points becomes n - 2 triangles fanned from its first point with the other two
// swapped: four points give two triangles. In uvpoly each point has five numbers, and the last two
// (9 9) leave positions unchanged.
TEST(SUFParser, PolygonsBecomeReversedFans)
{
    const char* forms[] = {
        "obj suf sq { atr a prim poly ( 0 0 0 10 0 0 10 10 0 0 10 0 ) }",
        "obj suf sq {\r\n atr a\r\n prim uvpoly ( 0 0 0 9 9  10 0 0 9 9 /* c */ 10 10 0 9 9  0 10 0 9 9 )\r\n}\r\n",
    };
    for (const char* text : forms) {
        CGParaObj obj;
        ASSERT_EQ(ReadSuf(text, obj), 1) << text;
        ASSERT_EQ(obj.GetCount(), 2);
        // (w0, w2, w1) and (w0, w3, w2)
        ExpectVertex(obj.GetParaPoly(0), 0, 0, 0, 0);
        ExpectVertex(obj.GetParaPoly(0), 1, 10, 10, 0);
        ExpectVertex(obj.GetParaPoly(0), 2, 10, 0, 0);
        // Vertex 0 of the second triangle is the shared first point (0,0,0), already checked in
        // the first.
        ExpectVertex(obj.GetParaPoly(1), 1, 0, 10, 0);
        ExpectVertex(obj.GetParaPoly(1), 2, 10, 10, 0);
    }
    CGParaObj two;
    // Two points make no triangle, yet the file still reads.
    EXPECT_EQ(ReadSuf("obj suf s { prim poly ( 0 0 0 1 1 1 ) }", two), 1);
    EXPECT_EQ(two.GetCount(), 0);
    ErrorLog log;
    CGParaObj quad;
    EXPECT_EQ(ReadSuf("obj suf s { prim quad ( 0 0 0 ) }", quad), 0);
    EXPECT_NE(log.Take().find("[quad]"), std::string::npos);
    CGParaObj cut;
    // Eight numbers do not form whole points, so the file fails.
    EXPECT_EQ(ReadSuf("obj suf s { prim poly ( 0 0 0 1 1 1 2 2 ) }", cut), 0);
}

namespace {

CGParaPoly Tri(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz)
{
    CGParaPoly p;
    p.SetVertex(0, ax, ay, az);
    p.SetVertex(1, bx, by, bz);
    p.SetVertex(2, cx, cy, cz);
    return p;
}

// A fatal failure here returns only from this helper; the calling test goes on.
void Build(CGParaWorld& w, int columns, int rows)
{
    ASSERT_EQ(w.MakeNormals(), 1);
    ASSERT_EQ(w.MakePolyBoundingBox(), 1);
    ASSERT_EQ(w.MakeBGMesh(columns, rows), 1);
}

} // namespace

TEST(ParaWorld, CellsAndZeroExtent)
{
    CGParaWorld w;
    // Clockwise seen from above: x right, y up.
    w.AddParaPoly(Tri(0, 0, 0, 0, 100, 0, 100, 0, 0));
    // The ground spans x 0 to 100 in 10 columns of 10, so 55 falls in column 5. Out-of-range and
    // infinite x clamp to 0 or 9, x = 100 goes to the last column, and NaN gives 0. Its 4 rows are
    // 25 high, so y = 60 is row 2.
    Build(w, 10, 4);
    struct {
        float x;
        int column;
    } cases[] = {{55, 5}, {-3, 0}, {100, 9}, {1e30f, 9}, {-1e30f, 0}, {NAN, 0}};
    for (auto c : cases) EXPECT_EQ(w.GetColumn(c.x), c.column) << c.x;
    EXPECT_EQ(w.GetRow(60), 2);

    CGParaWorld flat;  // every point at x = 5
    flat.AddParaPoly(Tri(5, 0, 0, 5, 10, 0, 5, 20, 0));
    // With zero width in x every x maps to column 0; y 0 to 20 in 10 rows of 2 puts 15 in row 7.
    Build(flat, 10, 10);
    EXPECT_EQ(flat.GetColumn(5), 0);
    EXPECT_EQ(flat.GetColumn(7), 0);
    EXPECT_EQ(flat.GetRow(15), 7);
    CGParaWorld empty;
    // A world with no polygons still builds a 3 x 3 grid, but it has no cells to return and finds
    // nothing.
    Build(empty, 3, 3);
    EXPECT_EQ(empty.GetColumn(1), 0);
    EXPECT_EQ(empty.FindPoly(0, 0, 0), nullptr);
    EXPECT_EQ(empty.MakeBGMesh(0, 3), 0);
    EXPECT_EQ(empty.GetCell(0, 0), nullptr);
}

TEST(ParaWorld, FindPolyGivesTheHighestGroundBelow)
{
    CGParaWorld w;
    w.AddParaPoly(Tri(0, 0, 0, 0, 10, 0, 10, 0, 0));           // z = 0
    w.AddParaPoly(Tri(0, 0, 0, 0, 10, 10, 10, 0, 0));          // z = y, a slope
    w.AddParaPoly(Tri(0, 0, 50, 10, 0, 50, 0, 10, 50));        // faces down
    w.AddParaPoly(Tri(20, 0, 5, 30, 0, 5, 20, 10, 5));         // counter-clockwise
    Build(w, 3, 2);
    float h = -1;
    // FindPoly returns the highest polygon under (x, y) whose height there is not above z: at (2,
    // 4) the flat one is at 0, the slope at 4, and the downward face at 50 is passed over.
    CGParaPoly* p = w.FindPoly(2, 4, 100);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetHeight(h, 2, 4), 1);
    EXPECT_FLOAT_EQ(h, 4.0f);  // the slope, above the flat one
    p = w.FindPoly(2, 4, 3);   // below the slope's plane: the flat one
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetHeight(h, 2, 4), 1);
    EXPECT_FLOAT_EQ(h, 0.0f);
    // Below every ground there is nothing to return.
    EXPECT_EQ(w.FindPoly(2, 4, -1), nullptr);
    // The counter-clockwise triangle does not contain the point, so it is never found.
    EXPECT_EQ(w.FindPoly(22, 2, 100), nullptr);
    EXPECT_EQ(w.GetParaPoly(3)->ContainsXY(22, 2), 0);
}

// A grid past its cell limit, or one so fine that big polygons would be listed
// millions of times, is refused before any cell is built.
TEST(ParaWorld, GridsPastTheirLimitsAreRefused)
{
    ErrorLog log;
    CGParaWorld w;
    // 65 triangles each spanning the whole ground: 65 x 65536 entries in a 256 x 256 grid.
    for (int i = 0; i < 65; ++i) w.AddParaPoly(Tri(0, 0, 0, 0, 1000, 0, 1000, 1000, 0));
    ASSERT_EQ(w.MakeNormals(), 1);
    ASSERT_EQ(w.MakePolyBoundingBox(), 1);
    struct Case {
        int columns, rows;
        const char* message; // empty: built
    } cases[] = {
        {65537, 1, "分割数 (65537 , 1) が上限(65536)を超えています。"},
        {46341, 46341, "分割数 (46341 , 46341) が上限(65536)"},
        {256, 256, "ポリゴンの数(4259840)が上限(4194304)を超えています。"},
        {64, 64, ""},
    };
    for (const Case& c : cases) {
        // An empty message marks a grid that must build; find("") matches at 0, so that check
        // passes trivially.
        const bool builds = *c.message == '\0';
        EXPECT_EQ(w.MakeBGMesh(c.columns, c.rows), builds ? 1 : 0) << c.columns << " x " << c.rows;
        const std::string errors = log.Take();
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // A refused grid leaves no cell to return.
        EXPECT_EQ(w.GetCell(500, 500) != nullptr, builds) << c.columns << " x " << c.rows;
    }
}

TEST(ParaObj, TransformPlacesByRowVectors)
{
    CGParaObj obj;
    auto* p = new CGParaPoly(Tri(1, 0, 0, 0, 1, 0, 0, 0, 1));
    obj.AddParaPoly(p);
    D3DXMATRIX r, s, t, m;
    D3DXMatrixRotationYawPitchRoll(&r, 0, 0, -90 * kDeg);  // element rotation z = 90
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixTranslation(&t, 10, 0, 0);
    // D3DX multiplies row vectors on the left, so r * s * t rotates first, then scales, then
    // translates.
    m = r * s * t;
    CGParaObj copy(obj);
    // Only the copy is transformed; the original still holding (1,0,0) shows the two hold separate
    // polygons.
    ASSERT_EQ(copy.Transform(m), 1);
    const D3DXVECTOR3& v = copy.GetParaPoly(0)->GetVertex(0);
    // (1,0,0) x S x Rz(90) + T = (10, 2, 0)
    EXPECT_NEAR(v.x, 10, 1e-5);
    EXPECT_NEAR(v.y, 2, 1e-5);
    ExpectVertex(obj.GetParaPoly(0), 0, 1, 0, 0);  // the original is untouched
}

namespace {

struct Chips {
    CGChipMap map;
    int result;
    explicit Chips(const std::string& text)
    {
        WriteText("c.cfg", text);
        CGChipMapReader r;
        r.Initialize();
        EXPECT_EQ(r.LoadFile("c.cfg"), 1);
        r.SetChipMap(&map);
        result = r.Exec();
    }
};

// Wraps chip lines as MapData under a display of 3 lines by 5 columns, so tests write only the
// lines.
std::string Lines(const char* body)
{
    return std::string("ChipMapSetting {\n DispSize = ( 3 , 5 )\n ChipSize = ( 256 , 128 )\n MapData = {\n") + body +
           "\n }\n}\n";
}

} // namespace

class ChipMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDGControl* dg = GetDGControl();
        ASSERT_NE(dg, nullptr);
        // Names are added in this order, so A to F take indexes 1 to 6, which the expected chip
        // values rely on.
        for (const char* n : {"Zero", "A", "B", "C", "D", "E", "F"}) dg->Add3DObject(n);
    }
    // Releasing the control after each test lets the next one register its names from the start.
    void TearDown() override { ReleaseDGControl(); }
    ErrorLog log;
};

TEST_F(ChipMapTest, SizesAndLines)
{
    Chips c("ChipMapSetting {\r\n DispSize = ( 8 , 5 )\r\n ChipSize = ( 256 , 128 )\r\n"
            " MapData = { ( A , B ) , FALSE ( ) , TRUE ( Nope , A , A , A , F ) , FALSE }\r\n}\r\n");
    // Each line is "( chips ) , flag". Short lines pad with 0, so (A , B) reads {1, 2, 0, 0, 0},
    // while the unknown Nope reads -1.
    ASSERT_EQ(c.result, 1);
    EXPECT_EQ(c.map.GetDispLineCount(), 8);
    EXPECT_EQ(c.map.GetColumnCount(), 5);
    EXPECT_FLOAT_EQ(c.map.GetChipWidth(), 256);
    ASSERT_EQ(c.map.GetLineCount(), 3);
    std::vector<int> row;
    for (int i = 0; i < 5; ++i) row.push_back(c.map.GetData(0, i));
    EXPECT_EQ(row, (std::vector<int>{1, 2, 0, 0, 0}));
    EXPECT_EQ(c.map.GetData(2, 0), -1);
    EXPECT_EQ(c.map.GetData(2, 4), 6);
    // TRUE\r must still be the stop flag: line 1 stops the scroll.
    c.map.SetCursor(0);
    for (int i = 0; i < 4; ++i) c.map.MoveCursor();
    EXPECT_EQ(c.map.GetCursor(), 1);
}

TEST_F(ChipMapTest, RefusedScripts)
{
    // 4097 lines of 1024 chips: one line more than a map may hold.
    std::string manyLines = "ChipMapSetting {\n DispSize = ( 4 , 1024 )\n MapData = {\n";
    for (int i = 0; i < 4097; ++i) manyLines += "( ) , FALSE\n";
    manyLines += "}\n}\n";
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"ChipMapSetting { ChipSize = ( 1 , 1 ) DispSize = ( 8 , 5 ) }", "OnChipSize"},
        {"ChipMapSetting { DispSize = ( 0 , 5 ) }", "OnDispSize"},
        {"ChipMapSetting { DispSize = ( 4 , 0 ) }", "OnDispSize"},
        {Lines("( A , A , A , A , A , A ) , FALSE"), "ExecChipMapSetting"},
        {Lines("( A ) , FALSE LOOP"), "LOOPSTART"},
        {Lines("( A ) , MAYBE"), "GetBool"},
        {"ChipMapSetting { DispSize = ( 4 , 5 ) Speed = ( 1 ) }", "[Speed]"},
        // Sizes past their limits, a typo away from real ones, name the file and line.
        {"ChipMapSetting {\n DispSize = ( 1025 , 5 ) }", "c.cfg(2):表示ライン数(1025)と列数(5)が上限(1024 , 1024)"},
        {"ChipMapSetting { DispSize = ( 8 , 2147483647 ) }", "c.cfg(1):表示ライン数(8)と列数(2147483647)が上限"},
        {manyLines, "c.cfg(4100):チップの数が上限(4194304)を超えています。"},
    };
    for (const Case& c : cases) {
        Chips m(c.text);
        EXPECT_EQ(m.result, 0) << c.text;
        EXPECT_NE(log.Take().find(c.message), std::string::npos) << c.text;
    }
    // A file without ChipMapSetting reads as an empty map.
    Chips none("Other { }");
    EXPECT_EQ(none.result, 1);
    EXPECT_EQ(none.map.GetLineCount(), 0);
}

TEST_F(ChipMapTest, ScrollLoopsAndStops)
{
    // Lines: 0 A, 1 B, 2 C (loop 1..2), 3 D, 4 E (loop 4..4), 5 F stop, 6 A.
    Chips c(Lines("( A ) , FALSE LOOPSTART ( B ) , FALSE ( C ) , FALSE LOOP ( D ) , FALSE\n"
                  "LOOPSTART ( E ) , FALSE LOOP ( F ) , TRUE ( A ) , TRUE"));
    ASSERT_EQ(c.result, 1);
    CGChipMap& m = c.map;
    ASSERT_EQ(m.SetCursor(0), 1);
    // frame: action before the move (0 none, 1 ExitLoop(1), 2 ExitLoop(0)), cursor after it
    struct Step {
        int action;
        int cursor;
    } steps[] = {{0, 1}, {0, 2}, {0, 1}, {0, 2}, {2, 1}, {1, 3}, {0, 4}, {0, 4}, {0, 4},
                 {1, 5}, {0, 5}, {1, 5}, {0, 5}};
    int frame = 0;
    for (const Step& s : steps) {
        if (s.action == 1) m.ExitLoop(1);
        if (s.action == 2) m.ExitLoop(0);
        ASSERT_EQ(m.MoveCursor(), 1);
        EXPECT_EQ(m.GetCursor(), s.cursor) << "frame " << frame;
        // Slot 2 is the newest and always shows the line under the cursor.
        EXPECT_EQ(m.GetVisibleData(2, 0), m.GetData(s.cursor, 0)) << "frame " << frame;
        ++frame;
    }
    // The window: oldest first, the stop line shown again in the newest slot.
    EXPECT_EQ(m.GetVisibleData(0, 0), 6);
    EXPECT_EQ(m.LineContains(1, 6), 1);
    EXPECT_EQ(m.LineContains(1, 1), 0);
    EXPECT_EQ(m.LineContains(1, 0), 1);
}

TEST_F(ChipMapTest, RunningPastTheEndLogsOnce)
{
    Chips c(Lines("( A ) , FALSE ( B ) , FALSE"));
    ASSERT_EQ(c.result, 1);
    // The window starts empty: nothing to draw, nothing logged.
    EXPECT_EQ(c.map.GetVisibleData(0, 0), -1);
    c.map.SetCursor(0);
    // Five moves run past the last of two lines, which has no stop flag.
    for (int i = 0; i < 5; ++i) c.map.MoveCursor();
    log.Take();
    for (int frame = 0; frame < 10; ++frame)
        for (int v = 0; v < 3; ++v)
            for (int col = 0; col < 5; ++col) EXPECT_EQ(c.map.GetVisibleData(v, col), -1);
    // 150 reads past the end log a single line.
    EXPECT_EQ(ErrorLog::Lines(log.Take()), 1);
}
