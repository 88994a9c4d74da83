// Command sets: defaults by code, where each factory puts its parameters, deep
// copies, and name resolution against a real sound unit and a property table.
#include "scene/script/ComSet.h"

#include "media/av/SoundUnit.h"
#include "platform/win/Window.h"
#include "tests/media/av/AVTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mztest;

namespace {

using Set = std::unique_ptr<CGComSet>;

// Reads only GetValue of each long parameter, in index order, dropping width and offset, so a
// whole set compares against one vector literal; the spread is checked separately where it
// matters.
std::vector<int32_t> Longs(const CGComSet& s)
{
    std::vector<int32_t> v;
    for (int32_t i = 0; i < s.GetLongCount(); ++i) v.push_back(s.GetLong(i)->GetValue());
    return v;
}

// Same walk over the float parameters; the tables compare them exactly, so every expected value
// (1.5, -4, i * 0.5) is one a float holds without rounding.
std::vector<float> Floats(const CGComSet& s)
{
    std::vector<float> v;
    for (int32_t i = 0; i < s.GetFloatCount(); ++i) v.push_back(s.GetFloat(i)->GetValue());
    return v;
}

// Collected as int so TRUE and FALSE compare as 1 and 0 against brace lists.
std::vector<int> Bools(const CGComSet& s)
{
    std::vector<int> v;
    for (int32_t i = 0; i < s.GetBOOLCount(); ++i) v.push_back(s.GetBOOL(i)->GetValue());
    return v;
}

std::vector<std::string> Strings(const CGComSet& s)
{
    std::vector<std::string> v;
    for (int32_t i = 0; i < s.GetStringCount(); ++i) {
        CGStr t = s.GetString(i);
        v.push_back(t.GetText() ? t.GetText() : "<none>");
    }
    return v;
}

// One row per code: exists false means CreateByCode returns null, and floats is only a count
// because every default float is checked to be 0 instead of being listed.
struct DefaultCase {
    int32_t code;
    bool exists;
    std::vector<int32_t> longs;
    int32_t floats;
    std::vector<int> bools;
    std::vector<std::string> strings;
};

// Walks codes -2 to 30 in order. Codes -2, 22, 29 and 30 give no set, and -1 gives an empty one.
// The three replicator codes 15, 16 and 17 carry 63 floats, two FALSE booleans and the texts
// "UnDefined" and "". Code 17 has seven longs where 15 and 16 have six, its extra 13 sitting at
// index 4.
TEST(ComSetDefaults, CreateByCodeFollowsTheTable)
{
    const std::vector<DefaultCase> table = {
        {-2, false, {}, 0, {}, {}},
        {-1, true, {}, 0, {}, {}},
        {0, true, {}, 0, {0}, {}},
        {1, true, {}, 0, {}, {}},
        {2, true, {0}, 1, {}, {}},
        {3, true, {}, 1, {}, {}},
        {4, true, {0}, 1, {}, {}},
        {5, true, {}, 1, {}, {}},
        {6, true, {0}, 1, {}, {}},
        {7, true, {0}, 1, {}, {}},
        {8, true, {}, 1, {}, {}},
        {9, true, {0}, 1, {}, {}},
        {10, true, {}, 1, {}, {}},
        {11, true, {0}, 1, {}, {}},
        {12, true, {}, 1, {}, {}},
        {13, true, {0}, 0, {}, {}},
        {14, true, {0}, 0, {}, {}},
        {15, true, {1, 1, 1, 0, -1, -1}, 63, {0, 0}, {"UnDefined", ""}},
        {16, true, {1, 1, 1, 0, -1, -1}, 63, {0, 0}, {"UnDefined", ""}},
        {17, true, {1, 1, 1, 0, 13, -1, -1}, 63, {0, 0}, {"UnDefined", ""}},
        {18, true, {0}, 2, {}, {}},
        {19, true, {0}, 2, {0}, {}},
        {20, true, {0}, 2, {}, {}},
        {21, true, {}, 6, {}, {}},
        {22, false, {}, 0, {}, {}},
        {23, true, {}, 0, {0}, {}},
        {24, true, {}, 0, {0}, {}},
        {25, true, {0}, 0, {}, {}},
        {26, true, {0}, 0, {}, {}},
        {27, true, {-1}, 0, {}, {""}},
        {28, true, {0}, 0, {}, {}},
        {29, false, {}, 0, {}, {}},
        {30, false, {}, 0, {}, {}},
    };
    for (const DefaultCase& c : table) {
        // Tags every failure below with its code so the failing row can be found.
        SCOPED_TRACE("code " + std::to_string(c.code));
        // The unique_ptr owns each set for one iteration only, so rows never share state.
        Set s(CGComSet::CreateByCode(c.code));
        // ASSERT stops the whole test at the first code whose existence differs, since the checks
        // after it would dereference a null set.
        ASSERT_EQ(s != nullptr, c.exists);
        if (!s) continue;
        EXPECT_EQ(s->GetCode(), c.code);
        // Attribute 1 belongs to code 27 alone, the code CreatePlayWav builds; every other default
        // set has 0.
        EXPECT_EQ(s->GetAttribute(), c.code == 27 ? 1 : 0);
        EXPECT_EQ(Longs(*s), c.longs);
        ASSERT_EQ(s->GetFloatCount(), c.floats);
        for (float f : Floats(*s)) EXPECT_EQ(f, 0.0f);
        EXPECT_EQ(Bools(*s), c.bools);
        EXPECT_EQ(Strings(*s), c.strings);
        EXPECT_EQ(s->HasLayout(), 1) << "a default set carries what its code reads";
    }
}

// The factories run while the table is built, so each row holds a freshly made set that the loop
// then hands to a unique_ptr.
struct FactoryCase {
    const char* name;
    CGComSet* set;
    int32_t code;
    std::vector<int32_t> longs;
    std::vector<float> floats;
    std::vector<int> bools;
    std::vector<std::string> strings;
};

// Besides placement, the table shows that ImaginationFlow and RequestSendEValueA both build code
// 29, which CreateByCode refuses to build. PosToByAcc stores its target g before f, and PlayWav
// turns a null name into an empty text.
TEST(ComSetFactories, EachParameterLandsWhereTheTableSaysAndKeepsItsSpread)
{
    // Value 1.5, width 2, offset -1, as the checks on pos below read back.
    const CGRndFloat f(1.5f, 2.0f, -1.0f);
    // A spread-free value, -4, so the order of f and g in two-float commands cannot be confused.
    const CGRndFloat g(-4.0f, 0.0f, 0.0f);
    // Value 7, width 3, offset 1, read back from the Damage set below.
    const CGRndLong l(7, 3, 1);
    // Value 1 with width 1, read back from the SetExist set.
    const CGRndBOOL b(1, 1, 0);
    std::vector<FactoryCase> table = {
        {"SetExist", CGComSet::CreateSetExist(b), 0, {}, {}, {1}, {}},
        {"StopMove", CGComSet::CreateStopMove(), 1, {}, {}, {}, {}},
        {"SetPos", CGComSet::CreateSetPos(4, f), 2, {4}, {1.5f}, {}, {}},
        {"SetAlpha", CGComSet::CreateSetAlpha(f), 3, {}, {1.5f}, {}, {}},
        {"AddPos", CGComSet::CreateAddPos(1, g), 4, {1}, {-4.0f}, {}, {}},
        {"AddAlpha", CGComSet::CreateAddAlpha(g), 5, {}, {-4.0f}, {}, {}},
        {"SetVel", CGComSet::CreateSetVel(2, f), 6, {2}, {1.5f}, {}, {}},
        {"AddVel", CGComSet::CreateAddVel(3, f), 7, {3}, {1.5f}, {}, {}},
        {"AddAlphaVel", CGComSet::CreateAddAlphaVel(f), 8, {}, {1.5f}, {}, {}},
        {"SetAcc", CGComSet::CreateSetAcc(5, f), 9, {5}, {1.5f}, {}, {}},
        {"SetAlphaAcc", CGComSet::CreateSetAlphaAcc(f), 10, {}, {1.5f}, {}, {}},
        {"AddAcc", CGComSet::CreateAddAcc(0, f), 11, {0}, {1.5f}, {}, {}},
        {"AddAlphaAcc", CGComSet::CreateAddAlphaAcc(f), 12, {}, {1.5f}, {}, {}},
        {"SpecifyNextFrame", CGComSet::CreateSpecifyNextFrame(40), 13, {40}, {}, {}, {}},
        {"SetCoordType", CGComSet::CreateSetCoordType(2), 14, {2}, {}, {}, {}},
        {"PosTo", CGComSet::CreatePosTo(1, f, g), 18, {1}, {1.5f, -4.0f}, {}, {}},
        {"PosToByAcc", CGComSet::CreatePosToByAcc(2, g, f, b), 19, {2}, {-4.0f, 1.5f}, {1}, {}},
        {"VelTo", CGComSet::CreateVelTo(0, f, g), 20, {0}, {1.5f, -4.0f}, {}, {}},
        {"SetHitArea",
         CGComSet::CreateSetHitArea(CGRndFloat(1, 0, 0), CGRndFloat(2, 0, 0), CGRndFloat(3, 0, 0), CGRndFloat(4, 0, 0),
                                    CGRndFloat(5, 0, 0), CGRndFloat(6, 0, 0)),
         21, {}, {1, 2, 3, 4, 5, 6}, {}, {}},
        {"EnableDamaging", CGComSet::CreateEnableDamaging(b), 23, {}, {}, {1}, {}},
        {"EnableAttacking", CGComSet::CreateEnableAttacking(CGRndBOOL(0, 0, 0)), 24, {}, {}, {0}, {}},
        {"SetShield", CGComSet::CreateSetShield(l), 25, {7}, {}, {}, {}},
        {"SetPower", CGComSet::CreateSetPower(l), 26, {7}, {}, {}, {}},
        {"PlayWav", CGComSet::CreatePlayWav("Shot", 3), 27, {3}, {}, {}, {"Shot"}},
        {"PlayWav null name", CGComSet::CreatePlayWav(nullptr, -1), 27, {-1}, {}, {}, {""}},
        {"Damage", CGComSet::CreateDamage(l), 28, {7}, {}, {}, {}},
        {"RequestSendEValueA", CGComSet::CreateRequestSendEValueA(l), 29, {7}, {}, {}, {}},
        {"ImaginationFlow", CGComSet::CreateImaginationFlow(l), 29, {7}, {}, {}, {}},
    };
    // Rows are visited by reference because their set pointer is handed off inside the loop.
    for (FactoryCase& c : table) {
        SCOPED_TRACE(c.name);
        // Ownership is taken before the first ASSERT, so a row that fails still frees its own set.
        Set s(c.set);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetCode(), c.code);
        EXPECT_EQ(s->GetAttribute(), c.code == 27 ? 1 : 0);
        EXPECT_EQ(Longs(*s), c.longs);
        // Only values are compared here; that the spread of f survives is checked after the loop.
        EXPECT_EQ(Floats(*s), c.floats);
        EXPECT_EQ(Bools(*s), c.bools);
        EXPECT_EQ(Strings(*s), c.strings);
        EXPECT_EQ(s->HasLayout(), 1);
    }
    // Random-capable parameters keep width and offset; axes are plain.
    Set pos(CGComSet::CreateSetPos(4, f));
    // Width and offset of a random-capable float go into the set unchanged.
    EXPECT_EQ(pos->GetFloat(0)->GetWidth(), 2.0f);
    EXPECT_EQ(pos->GetFloat(0)->GetOffset(), -1.0f);
    // The axis 4 is stored as a plain long with no spread.
    EXPECT_EQ(pos->GetLong(0)->GetWidth(), 0);
    Set dmg(CGComSet::CreateDamage(l));
    // The whole CGRndLong(7, 3, 1) is kept, not just its value 7.
    EXPECT_EQ(dmg->GetLong(0)->GetWidth(), 3);
    EXPECT_EQ(dmg->GetLong(0)->GetOffset(), 1);
    Set ex(CGComSet::CreateSetExist(b));
    EXPECT_EQ(ex->GetBOOL(0)->GetWidth(), 1);
}

// Each float slot gets a distinct value i * 0.5 (slot 3 holds 1.5), so the comparison proves order
// as well as count.
TEST(ComSetFactories, ReplicatorLayouts)
{
    float floats[REPLICATOR_FLOAT_COUNT];
    for (int i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) floats[i] = static_cast<float>(i) * 0.5f;
    std::vector<float> expected(floats, floats + REPLICATOR_FLOAT_COUNT);

    // Enemy: the six longs in argument order, the floats copied, TRUE and FALSE as 1 and 0, then
    // the property name and the sound name as the two strings.
    Set a(CGComSet::CreateReplicatorEnemy(3, 10, 2, 1, 5, 6, "Zako", floats, TRUE, FALSE, "Fire"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCode(), 15);
    EXPECT_EQ(Longs(*a), (std::vector<int32_t>{3, 10, 2, 1, 5, 6}));
    EXPECT_EQ(Floats(*a), expected);
    EXPECT_EQ(Bools(*a), (std::vector<int>{1, 0}));
    EXPECT_EQ(Strings(*a), (std::vector<std::string>{"Zako", "Fire"}));

    // A null name and a null float array give the same texts and zeros as the default set for code
    // 16, while the two booleans still land as 0 and 1.
    Set s(CGComSet::CreateReplicatorEneShot(1, 1, 1, 2, -1, -1, nullptr, nullptr, FALSE, TRUE, nullptr));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCode(), 16);
    EXPECT_EQ(Strings(*s), (std::vector<std::string>{"UnDefined", ""}));
    EXPECT_EQ(Floats(*s), std::vector<float>(REPLICATOR_FLOAT_COUNT, 0.0f));
    EXPECT_EQ(Bools(*s), (std::vector<int>{0, 1}));

    // The component takes one more long, giving seven in argument order, and it accepts an empty
    // sound name.
    Set b(CGComSet::CreateReplicatorComponent(4, 8, 3, 0, 12, 7, -2, "Bomb", floats, FALSE, FALSE, ""));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCode(), 17);
    EXPECT_EQ(Longs(*b), (std::vector<int32_t>{4, 8, 3, 0, 12, 7, -2}));
    EXPECT_EQ(Floats(*b), expected);
    EXPECT_EQ(b->HasLayout(), 1);
}

// A default-constructed set has code -1. Each parameter kind keeps its own list, so AddLong
// answers 0 and then 1, while the first AddString answers 0 again. The attribute follows SetCode
// rather than the factory: setting 27 by hand raises it to 1. Clear restores code -1 with
// attribute 0 and empties all four lists.
TEST(ComSetMembers, EmptySetAndClear)
{
    CGComSet s;
    EXPECT_EQ(s.GetCode(), -1);
    EXPECT_EQ(s.GetAttribute(), 0);
    EXPECT_EQ(s.AddLong(5), 0);
    EXPECT_EQ(s.AddLong(CGRndLong(1, 2, 3)), 1);
    EXPECT_EQ(s.AddString("x"), 0);
    s.SetCode(27);
    EXPECT_EQ(s.GetAttribute(), 1);
    s.Clear();
    EXPECT_EQ(s.GetCode(), -1);
    EXPECT_EQ(s.GetAttribute(), 0);
    EXPECT_EQ(s.GetLongCount() + s.GetFloatCount() + s.GetBOOLCount() + s.GetStringCount(), 0);
}

TEST(ComSetMembers, SetLongRangeAndCopyIndependence)
{
    Set src(CGComSet::CreateDamage(CGRndLong(10, 4, 0)));
    // SetLong refuses an index equal to the count (1 here) and a negative one by returning 0. The
    // list keeps its single value 10 with width 4.
    EXPECT_EQ(src->SetLong(1, 99), 0) << "index equal to the count";
    EXPECT_EQ(src->SetLong(-1, 99), 0);
    EXPECT_EQ(Longs(*src), std::vector<int32_t>{10});
    EXPECT_EQ(src->GetLong(0)->GetWidth(), 4);

    CGComSet copy;
    // CopyMembers returns 1 and carries the code, 28 for Damage, along with every parameter.
    ASSERT_EQ(copy.CopyMembers(*src), 1);
    EXPECT_EQ(copy.GetCode(), 28);
    ASSERT_NE(copy.GetLong(0), src->GetLong(0)) << "every parameter becomes a new object";
    // Widening the copy's parameter to 100 leaves the source at 4, and replacing the copy's long
    // leaves the source value 10, so copy and source share no parameter object.
    copy.GetLong(0)->SetWidth(100);
    EXPECT_EQ(src->GetLong(0)->GetWidth(), 4);
    EXPECT_EQ(copy.SetLong(0, CGRndLong(1, 1, 1)), 1);
    EXPECT_EQ(src->GetLong(0)->GetValue(), 10);

    // The code-27 attribute and the sound name travel with CopyMembers as well.
    Set wav(CGComSet::CreatePlayWav("Hit", -1));
    CGComSet wcopy;
    wcopy.CopyMembers(*wav);
    EXPECT_EQ(wcopy.GetAttribute(), 1);
    EXPECT_EQ(Strings(wcopy), std::vector<std::string>{"Hit"});
}

// Builds sets by hand with chosen counts and asks HasLayout whether they hold what their code
// reads. Being one entry short in any kind fails. Code 2 needs a long and a float, and code 19 a
// bool as well. Code 17 needs seven longs, 63 floats, two bools and two strings, so 6 longs or 62
// floats fail. Code 15 needs two strings and code 27 its string. Codes -1, 22 and 40 report 1 with
// the counts given.
TEST(ComSetMembers, LayoutRefusesShortSets)
{
    struct Case {
        int32_t code;
        int longs, floats, bools, strings;
        int complete;
    };
    const Case table[] = {
        {2, 1, 0, 0, 0, 0},   {2, 1, 1, 0, 0, 1},    {19, 1, 2, 0, 0, 0},  {19, 1, 2, 1, 0, 1},
        {17, 6, 63, 2, 2, 0}, {17, 7, 62, 2, 2, 0},  {17, 7, 63, 2, 2, 1}, {15, 6, 63, 2, 1, 0},
        {27, 1, 0, 0, 0, 0},  {22, 2, 6, 0, 0, 1},   {-1, 0, 0, 0, 0, 1},  {40, 0, 0, 0, 0, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        CGComSet s;
        s.SetCode(c.code);
        // Only counts matter to HasLayout, so every value added is zero, FALSE or empty.
        for (int i = 0; i < c.longs; ++i) s.AddLong(0);
        for (int i = 0; i < c.floats; ++i) s.AddFloat(0.0f);
        for (int i = 0; i < c.bools; ++i) s.AddBOOL(FALSE);
        for (int i = 0; i < c.strings; ++i) s.AddString("");
        EXPECT_EQ(s.HasLayout(), c.complete);
    }
}

// A name starts null. SetName sets it, and given null clears it, returning 1 both times.
// AddLinkName returns 1 yet leaves GetLinkCount at 0, so a link name is not a link. GetLink past
// the end returns null and logs the registered count and the requested index. CopyFrom returns its
// destination and carries the name, and Check answers 1 for a set with an unlinked name.
TEST(ComSetCell, LinksAndNames)
{
    LogCapture logs("cell");
    CGComSet a;
    CGComSet b;
    EXPECT_EQ(a.GetName(), nullptr);
    EXPECT_EQ(a.SetName("first"), 1);
    EXPECT_STREQ(a.GetName(), "first");
    EXPECT_EQ(a.AddLinkName("next"), 1);
    EXPECT_EQ(a.GetLinkCount(), 0);
    EXPECT_EQ(a.GetLink(0), nullptr);
    // The error text is searched by substring, so other log output around it does not matter.
    std::string errors = logs.Errors();
    EXPECT_NE(errors.find("CGCell::GetLink : "), std::string::npos);
    EXPECT_NE(errors.find("登録数:0  指定インデックス:0\n"), std::string::npos);
    EXPECT_EQ(b.CopyFrom(a), &b);
    EXPECT_STREQ(b.GetName(), "first");
    EXPECT_EQ(a.Check(), 1);
    EXPECT_EQ(b.SetName(nullptr), 1);
    EXPECT_EQ(b.GetName(), nullptr);
}

// Name resolution against a sound unit with a device (SDL's dummy driver) and
// a property-name table.
class ComSetResolve : public ::testing::Test {
protected:
    // Runs once for the suite. The offscreen video and dummy audio drivers let a window and a
    // sound device open without a screen or speakers, and setenv's last argument 0 keeps a driver
    // already chosen in the environment. The sound unit gets the window before Initialize. AddWav
    // returns the registration index, so "Silence" is 0 and "Fire" is 1, the value every
    // resolution of Fire below expects.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        UseAudioDriver("dummy");
        WinWindowDesc d{"Marzolet", "comset", 64, 64, false, false, nullptr};
        HWND w = CreateGameWindow(d);
        ASSERT_NE(w, nullptr);
        WriteText("tone.wav", ConstantWav(1000, 200));
        CGSoundUnit* unit = GetSoundUnit();
        unit->SetWindow(w);
        ASSERT_EQ(unit->Initialize(8), 1);
        ASSERT_EQ(unit->AddWav("tone.wav", "Silence", 1), 0);
        ASSERT_EQ(unit->AddWav("tone.wav", "Fire", 1), 1);
    }
    // Releases the process-wide sound unit once every test in the suite has run.
    static void TearDownTestSuite() { GetSoundUnit()->Release(); }
    // The property table is refilled before each test: "Zako" resolves to 4 and "Bomb" to 9, and
    // every other name is absent.
    void SetUp() override
    {
        props.SetAt("Zako", 4);
        props.SetAt("Bomb", 9);
    }
    CGHash<int32_t> props;
};

// Each row builds a replicator with placeholder longs 77 and 33 where the property and sound
// indices go, then resolves names. A known property becomes its table value, and an unknown or
// empty one becomes -1. A known sound becomes its unit index, and an unknown or empty one -2. When
// the property name is empty the sound is not looked up at all, so 33 survives, as the two
// empty-property rows show.
TEST_F(ComSetResolve, Replicators)
{
    struct Case {
        const char* what;
        int32_t code;
        const char* prop;
        const char* sound;
        int32_t propIndex;   // after resolution
        int32_t soundIndex;  // after resolution
    };
    const Case table[] = {
        {"enemy, both known", 15, "Zako", "Fire", 4, 1},
        {"eneshot, unknown property", 16, "Nobody", "Fire", -1, 1},
        {"enemy, unknown sound", 15, "Bomb", "Missing", 9, -2},
        {"enemy, no sound", 15, "Bomb", "", 9, -2},
        {"enemy, empty property keeps the sound", 15, "", "Fire", -1, 33},
        {"component, both known", 17, "Bomb", "Fire", 9, 1},
        {"component, empty property", 17, "", "Fire", -1, 33},
        {"component, unknown both", 17, "X", "Y", -1, -2},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // For code 17 the longs are 1, 1, 1, 0, 10, 77, 33, so the property index sits at 5 and
        // the sound at 6, behind the category 10. For 15 and 16 they are 1, 1, 1, 0, 77, 33, which
        // puts them at 4 and 5.
        Set s(c.code == 17
                  ? CGComSet::CreateReplicatorComponent(1, 1, 1, 0, 10, 77, 33, c.prop, nullptr, FALSE, FALSE, c.sound)
                  : c.code == 15 ? CGComSet::CreateReplicatorEnemy(1, 1, 1, 0, 77, 33, c.prop, nullptr, FALSE, FALSE,
                                                                   c.sound)
                                 : CGComSet::CreateReplicatorEneShot(1, 1, 1, 0, 77, 33, c.prop, nullptr, FALSE, FALSE,
                                                                     c.sound));
        // Resolution answers 1 even when names are unknown; only the stored indices show the
        // outcome.
        ASSERT_EQ(s->NameResolve(props), 1);
        int32_t base = c.code == 17 ? 5 : 4;
        EXPECT_EQ(s->GetLong(base)->GetValue(), c.propIndex);
        EXPECT_EQ(s->GetLong(base + 1)->GetValue(), c.soundIndex);
        if (c.code == 17) {
            EXPECT_EQ(s->GetLong(4)->GetValue(), 10) << "the category stays";
        }
    }
}

// Only NameResolve_PlayWav reports failure. "Fire" resolves to 1 with result 1, while "Missing"
// and an empty name return 0, each logs its own message, and the long stays -1. NameResolve on the
// same set still returns 1.
TEST_F(ComSetResolve, PlayWav)
{
    LogCapture logs("playwav");
    Set known(CGComSet::CreatePlayWav("Fire", -1));
    EXPECT_EQ(known->NameResolve_PlayWav(), 1);
    EXPECT_EQ(known->GetLong(0)->GetValue(), 1);

    Set unknown(CGComSet::CreatePlayWav("Missing", -1));
    EXPECT_EQ(unknown->NameResolve(props), 1) << "a missing sound never fails a script";
    EXPECT_EQ(unknown->NameResolve_PlayWav(), 0);
    EXPECT_EQ(unknown->GetLong(0)->GetValue(), -1) << "looked up again when it runs";

    Set empty(CGComSet::CreatePlayWav("", -1));
    EXPECT_EQ(empty->NameResolve_PlayWav(), 0);

    std::string errors = logs.Errors();
    EXPECT_NE(errors.find("指定された名称 Missing は、SoundUnitに登録されていませんでした。"), std::string::npos);
    EXPECT_NE(errors.find("CGComSet::NameResolve_PlayWav : 名称が設定されていません。\n"), std::string::npos);
}

TEST_F(ComSetResolve, OtherCodesAreUntouched)
{
    // Each code from -1 to 28 that CreateByCode builds, apart from the replicators and PlayWav,
    // goes through NameResolve with result 1 and identical longs before and after.
    for (int32_t code = -1; code <= 28; ++code) {
        if (code == 15 || code == 16 || code == 17 || code == 27) continue;
        Set s(CGComSet::CreateByCode(code));
        if (!s) continue;
        std::vector<int32_t> before = Longs(*s);
        EXPECT_EQ(s->NameResolve(props), 1);
        EXPECT_EQ(Longs(*s), before);
    }
}

}  // namespace
