// Properties, the property manager, mover and drawer descriptions and time charts.
#include "tests/support/PropKit.h"

using namespace mztest;

namespace {

// A model that counts its deletions, to see who deletes what.
class CountedBox : public CGHitAreaModelBoundaryBox {
public:
    // Stores the counter pointer. The int must outlive every box, because the destructor writes
    // through it.
    explicit CountedBox(int* deaths) : m_deaths(deaths) {}
    // Each destruction adds one to the shared counter, so a test can compare it with the number of
    // deletions it expects the property to have made.
    ~CountedBox() override { ++*m_deaths; }

private:
    int* m_deaths;
};

// The expectations below treat each Errors() call as returning only the messages logged since the
// previous call.
class RegistryTest : public PropFixture {
protected:
    // Registers exactly one entry in each of the manager's four lists, leaving index 0 as the only
    // valid index in each.
    void AddOneOfEach()
    {
        Manager().AddProp("p");
        Manager().AddMoverDesc("m");
        Manager().AddDrawerDesc("d");
        Manager().AddMTCData("c");
    }
};

TEST_F(RegistryTest, SecondPropertyOfANameGetsANewSlotAndTheNameMovesToIt)
{
    CGPropManager& pm = Manager();
    int32_t first = pm.AddProp("Zako");
    int32_t second = pm.AddProp("Zako");
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    // The name lookup now returns the later slot, while slot 0 keeps the same name text.
    EXPECT_EQ(pm.GetPropIndex("Zako"), 1);
    ASSERT_NE(pm.GetPropByIndex(0), nullptr);
    EXPECT_EQ(pm.GetPropByIndex(0)->GetName(), "Zako");
    EXPECT_EQ(pm.GetProp("Zako"), pm.GetPropByIndex(1));

    // A null name is accepted and gets the next slot; that property's name text is null.
    int32_t unnamed = pm.AddProp(nullptr);
    EXPECT_EQ(unnamed, 2);
    EXPECT_EQ(pm.GetPropByIndex(2)->GetName().GetText(), nullptr);
    // Neither the duplicate name nor the null name writes to the log.
    EXPECT_EQ(Errors(), "");
}

TEST_F(RegistryTest, ByIndexGettersGiveNullOutsideTheListSilently)
{
    CGPropManager& pm = Manager();
    AddOneOfEach();
    // With one entry per list, -1, 1 and 1000 are all out of range. The by-index getters return
    // null for them without logging, unlike the by-name lookups.
    for (int32_t i : {-1, 1, 1000}) {
        EXPECT_EQ(pm.GetPropByIndex(i), nullptr) << i;
        EXPECT_EQ(pm.GetMoverDescByIndex(i), nullptr) << i;
        EXPECT_EQ(pm.GetDrawerDescByIndex(i), nullptr) << i;
        EXPECT_EQ(pm.GetMTCDataByIndex(i), nullptr) << i;
    }
    // Index 0 still answers, which shows the misses above were bounds checks and not empty lists.
    EXPECT_NE(pm.GetMTCDataByIndex(0), nullptr);
    EXPECT_EQ(Errors(), "");
}

TEST_F(RegistryTest, LookupsByNameLogEveryMissAndInitializeEmptiesEverything)
{
    CGPropManager& pm = Manager();
    AddOneOfEach();
    // Initialize returns 1 and clears all four lists together with the name lookup, so every
    // by-name lookup below misses.
    ASSERT_EQ(pm.Initialize(), 1);
    EXPECT_EQ(pm.GetPropCount() + pm.GetMoverDescCount() + pm.GetDrawerDescCount() + pm.GetMTCDataCount(), 0);
    EXPECT_EQ(pm.GetPropIndex("p"), -1);

    EXPECT_EQ(pm.GetProp("p"), nullptr);
    EXPECT_EQ(pm.GetProp(CGStr("p")), nullptr);
    EXPECT_EQ(pm.GetMoverDesc("m"), nullptr);
    EXPECT_EQ(pm.GetDrawerDesc("d"), nullptr);
    EXPECT_EQ(pm.GetMTCData("c"), nullptr);
    // A null name is also a logged miss. That makes six "not registered" lines: two for GetProp,
    // by char and by string, and one each for the other four lookups.
    EXPECT_EQ(pm.GetMTCData(nullptr), nullptr);
    std::string e = Errors();
    EXPECT_EQ(CountOf(e, "CGPropManager::GetProp : 特性 p は登録されていません。\n"), 2);
    EXPECT_NE(e.find("CGPropManager::GetProp : 特性を取得できませんでした。(p)\n"), std::string::npos);
    EXPECT_NE(e.find("CGPropManager::GetMoverDesc : MoverDesc m は登録されていません。\n"), std::string::npos);
    EXPECT_NE(e.find("CGPropManager::GetDrawerDesc : DrawerDesc d は登録されていません。\n"), std::string::npos);
    EXPECT_NE(e.find("CGPropManager::GetMTCData : MTCData c は登録されていません。\n"), std::string::npos);
    EXPECT_EQ(CountOf(e, "は登録されていません"), 6);
}

TEST_F(RegistryTest, DescriptionNamesGoToTheRightPropertyOrAreRefused)
{
    CGPropManager& pm = Manager();
    int32_t p = pm.AddProp("p");
    // Adding through a valid property index returns the new length of that property's list, 1
    // here. An index outside the property list returns -1 and logs.
    EXPECT_EQ(pm.AddMoverDesc(p, "m1"), 1);
    EXPECT_EQ(pm.AddDrawerDesc(p, "d1"), 1);
    EXPECT_EQ(pm.AddMoverDesc(5, "m2"), -1);
    EXPECT_EQ(pm.AddDrawerDesc(-1, "d2"), -1);
    CGProp* prop = pm.GetPropByIndex(p);
    EXPECT_EQ(prop->GetMoverDescCount(), 1);
    // Adding a name does not resolve it; the stored index stays -1 until NameResolve runs.
    EXPECT_EQ(prop->GetMoverDescIndex(0), -1);
    std::string e = Errors();
    EXPECT_NE(e.find("CGPropManager::AddMoverDesc : 指定されたえ Prop のインデックス値が不正です。\n"), std::string::npos);
    EXPECT_NE(e.find("CGPropManager::AddDrawerDesc : 指定されたえ Prop のインデックス値が不正です。\n"), std::string::npos);
}

TEST_F(RegistryTest, PropertyKeepsNamesAndIndicesInStepAndResolvesSilently)
{
    CGProp prop;
    // ConfigureEmpty returns 1 and gives the property the script type.
    ASSERT_EQ(prop.ConfigureEmpty("p"), 1);
    EXPECT_EQ(prop.GetType(), Prop_Script);
    // The property's own add methods return the new name's position in its list, 0 and then 1,
    // independent of the manager's lists.
    EXPECT_EQ(prop.AddMoverDesc("a"), 0);
    EXPECT_EQ(prop.AddMoverDesc("missing"), 1);
    EXPECT_EQ(prop.AddDrawerDesc("d"), 0);
    CGHash<int32_t> movers, drawers;
    movers.SetAt("a", 7);
    drawers.SetAt("d", 3);
    // Each stored name is looked up in the given hash: a becomes 7 and d becomes 3. An unknown
    // name stays at -1, and the call still returns 1 without logging.
    EXPECT_EQ(prop.NameResolve(movers, drawers), 1);
    EXPECT_EQ(prop.GetMoverDescIndex(0), 7);
    EXPECT_EQ(prop.GetMoverDescIndex(1), -1);
    EXPECT_EQ(prop.GetDrawerDescIndex(0), 3);
    // Reading the index list out of range, past the end or below zero, returns -1 silently.
    EXPECT_EQ(prop.GetMoverDescIndex(2), -1);
    EXPECT_EQ(prop.GetMoverDescIndex(-1), -1);

    // Removing entry 0 drops its name and its index together, so "missing" moves to position 0
    // with its -1 index and the two lists stay aligned.
    EXPECT_EQ(prop.RemoveMoverDesc(0), 1);
    EXPECT_EQ(prop.GetMoverDescCount(), 1);
    EXPECT_EQ(prop.GetMoverDesc(0), "missing");
    EXPECT_EQ(prop.GetMoverDescIndex(0), -1);
    EXPECT_EQ(Errors(), "");

    // Reading a name out of range returns an empty string and logs, with separate messages for
    // negative and too-large indices.
    EXPECT_EQ(prop.GetMoverDesc(-1), "");
    EXPECT_EQ(prop.GetDrawerDesc(1), "");
    std::string e = Errors();
    EXPECT_NE(e.find("CGProp::GetMoverDesc : 負のインデックス番号が指定されました。\n"), std::string::npos);
    EXPECT_NE(e.find("CGProp::GetDrawerDesc : 不正なインデックス番号が指定されました。\n"), std::string::npos);
}

TEST_F(RegistryTest, PropertyOwnsItsHitAreaModels)
{
    int deaths = 0;
    {
        CGProp prop;
        auto* m = new CountedBox(&deaths);
        // Setting slot 3 on an empty list grows it to four entries and fills slots 0 to 2 with
        // null.
        ASSERT_EQ(prop.SetHitAreaModel(3, m), 1);
        ASSERT_EQ(prop.GetHitAreaModelCount(), 4);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(prop.GetHitAreaModel(i), nullptr);
        EXPECT_EQ(prop.GetHitAreaModel(3), m);

        ASSERT_EQ(prop.SetHitAreaModel(3, m), 1);  // the same model again stays alive
        EXPECT_EQ(deaths, 0);
        // Replacing slot 3 with a different model deletes the one it held.
        ASSERT_EQ(prop.SetHitAreaModel(3, new CountedBox(&deaths)), 1);
        EXPECT_EQ(deaths, 1);

        // Reads past the end and below zero both return null and log their separate messages.
        EXPECT_EQ(prop.GetHitAreaModel(4), nullptr);
        EXPECT_EQ(prop.GetHitAreaModel(-1), nullptr);
    }
    // Destroying the property deletes the model still in slot 3; the null slots add nothing, so
    // the total is two.
    EXPECT_EQ(deaths, 2);
    std::string e = Errors();
    EXPECT_NE(e.find("CGProp::GetHitAreaModel : 指定されたインデックス番号が大きすぎます。\n"), std::string::npos);
    EXPECT_NE(e.find("CGProp::GetHitAreaModel : 負のインデックス番号が指定されました。\n"), std::string::npos);
}

TEST_F(RegistryTest, CopiedPropertyHasItsOwnModels)
{
    auto source = std::make_unique<CGProp>();
    source->ConfigureProgrammed("Item3", 3);
    source->AddMoverDesc("m");
    source->SetShield(50000);
    auto* box = new CGHitAreaModelZRotateBox();
    box->SetBox(4, 3, 2, -4, -3, -2);
    source->SetHitAreaModel(1, box);

    CGProp copy;
    // The source is destroyed right after the assignment, so reading the box values below shows
    // the copy holds a model of its own.
    copy = *source;
    source.reset();
    EXPECT_EQ(copy.GetName(), "Item3");
    EXPECT_EQ(copy.GetType(), Prop_Programmed);
    EXPECT_EQ(copy.GetCode(), 3);
    EXPECT_EQ(copy.GetMoverDesc(0), "m");
    EXPECT_EQ(copy.GetShield(), 50000);
    // The model list's length carries over as well: slot 0 stays null and slot 1 holds the box.
    ASSERT_EQ(copy.GetHitAreaModelCount(), 2);
    EXPECT_EQ(copy.GetHitAreaModel(0), nullptr);
    CGHitAreaModel* model = copy.GetHitAreaModel(1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetType(), HITAREA_ZROTATEBOX);
    const float expected[6] = {-4, -3, -2, 4, 3, 2};  // each pair ordered minimum first
    for (int i = 0; i < 6; ++i) EXPECT_EQ(model->GetValue(i), expected[i]);
}

TEST_F(RegistryTest, MoverDescriptionResolution)
{
    CGHash<int32_t> charts;
    charts.SetAt("Known", 4);
    CGMoverDesc embedded;
    embedded.SetName("E");
    // An embedded mover has no chart name, so its index stays at the initial -1.
    embedded.ConfigureEmbedded(1);
    EXPECT_EQ(embedded.NameResolve(charts), 1);  // nothing to resolve
    EXPECT_EQ(embedded.GetTimeChartIndex(), -1);

    CGMoverDesc known;
    known.ConfigureTimeChart("Known");
    EXPECT_EQ(known.NameResolve(charts), 1);
    EXPECT_EQ(known.GetTimeChartIndex(), 4);
    EXPECT_EQ(Errors(), "");

    CGMoverDesc unknown;
    unknown.SetName("U");
    unknown.ConfigureTimeChart("Nowhere");
    // A stale index of 9 is set first to show that a failed lookup overwrites it with -1 rather
    // than keeping it.
    unknown.SetTimeChartIndex(9);
    EXPECT_EQ(unknown.NameResolve(charts), 1);  // logged, not a failure
    EXPECT_EQ(unknown.GetTimeChartIndex(), -1);
    EXPECT_EQ(Errors(), "CGMoverDesc::NameResolve : MoverDesc [U] のタイムチャート [Nowhere] は登録されていません。\n");

    CGMoverDesc empty;
    // An empty chart name makes NameResolve return 0, unlike an unknown name, which returns 1.
    empty.ConfigureTimeChart("");
    EXPECT_EQ(empty.NameResolve(charts), 0);
}

TEST_F(RegistryTest, DrawerDescriptionResolvesAgainstTheGraphicsLayer)
{
    // The fixture's names tables supply the pattern indices NameResolve looks up: 3D objects come
    // from objects, sprites from sprites.
    names.objects["Ship"] = 5;
    names.sprites["Spark0"] = 12;
    CGDrawerDesc solid;
    const int32_t flags[6] = {0, 0, 1, 0, 0, 0};
    const float values[6] = {0, 0, -5, 0, 0, 0};
    // Flag 1 on axis 2, with value -5, forces one coordinate, so IsForceCoord reports 1; Ship
    // resolves to 5.
    ASSERT_EQ(solid.Configure3DObject("Ship", 2, 2, 2, 1, 2, 8, 13, flags, values), 1);
    EXPECT_EQ(solid.NameResolve(), 1);
    EXPECT_EQ(solid.GetPatternIndex(), 5);
    EXPECT_EQ(solid.IsForceCoord(), 1);

    CGDrawerDesc sprite;
    // A 2D animation gets scales 2 and 3 set to 1.0 without being passed them.
    ASSERT_EQ(sprite.Configure2DAnim("Spark0", 2, 3, 18, 64, 16, 4), 1);
    EXPECT_EQ(sprite.GetScale(2), 1.0f);
    EXPECT_EQ(sprite.GetScale(3), 1.0f);
    EXPECT_EQ(sprite.NameResolve(), 1);
    EXPECT_EQ(sprite.GetPatternIndex(), 12);
    EXPECT_EQ(Errors(), "");

    // A name the layer does not hold fails and keeps the previous index.
    names.sprites.clear();
    names.objects.clear();
    EXPECT_EQ(sprite.NameResolve(), 0);
    EXPECT_EQ(sprite.GetPatternIndex(), 12);
    CGDrawerDesc unnamed;
    // A null pattern name cannot resolve: it logs NULL in place of the name and returns 0. Null
    // flag and value arrays are accepted.
    unnamed.Configure3DObject(nullptr, 1, 1, 1, 1, 1, 1, 13, nullptr, nullptr);
    EXPECT_EQ(unnamed.NameResolve(), 0);
    EXPECT_EQ(Errors(),
              "CGDrawerDesc::NameResolve : スプライトのパターンコードの解決に失敗しました。（Spark0）\n"
              "CGDrawerDesc::NameResolve : ３Ｄオブジェクトのパターンコードの解決に失敗しました。（NULL）\n");

}

TEST_F(RegistryTest, ForceCoordinateAccessRefusesBadAxes)
{
    CGDrawerDesc d;
    // Axes run from 0 to 5. Setters and getters alike refuse -1 and 6, return 0 and log whether
    // the index was negative or too large. A refused set leaves IsForceCoord at 0.
    EXPECT_EQ(d.SetForceCoord(-1, 1), 0);
    EXPECT_EQ(d.SetForceCoordValue(6, 1.0f), 0);
    EXPECT_EQ(d.GetForceCoord(6), 0);
    EXPECT_EQ(d.GetForceCoordValue(-1), 0.0f);
    EXPECT_EQ(d.IsForceCoord(), 0);
    EXPECT_EQ(Errors(),
              "CGDrawerDesc::SetForceCoord : 負のインデックスが指定されました。\n"
              "CGDrawerDesc::SetForceCoordValue : 指定されたインデックスが大きすぎます。\n"
              "CGDrawerDesc::GetForceCoord : 指定されたインデックスが大きすぎます。\n"
              "CGDrawerDesc::GetForceCoordValue : 負のインデックスが指定されました。\n");
}

TEST_F(RegistryTest, ChartDefaultsClipAreaAndRotationOrder)
{
    CGMTCData chart;
    const float defaults[6] = {-400, -300, -100, 400, 300, 100};
    // A fresh chart stores its clip area as three minima and then three maxima, -400, -300, -100
    // and 400, 300, 100, and its rotation order is 1, 0, 2.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(chart.GetClipArea()[i], defaults[i]);
    EXPECT_EQ(chart.GetRotSequence()[0], 1);
    EXPECT_EQ(chart.GetRotSequence()[1], 0);
    EXPECT_EQ(chart.GetRotSequence()[2], 2);
    // SetClipAreaX(300, -300) stores -300 in slot 0 and 300 in slot 3, so the setter orders the
    // pair itself; Z, given in order, lands in slots 2 and 5.
    chart.SetClipAreaX(300, -300);
    chart.SetClipAreaZ(-5, 7);
    EXPECT_EQ(chart.GetClipArea()[0], -300);
    EXPECT_EQ(chart.GetClipArea()[3], 300);
    EXPECT_EQ(chart.GetClipArea()[2], -5);
    EXPECT_EQ(chart.GetClipArea()[5], 7);
    EXPECT_EQ(CGMTCData::GetEventType("Initialize"), 0);
    EXPECT_EQ(CGMTCData::GetEventType("Damage"), 2);
    // Event names match exactly and with case, so the lowercase "initialize" gives -1.
    EXPECT_EQ(CGMTCData::GetEventType("initialize"), -1);
}

TEST_F(RegistryTest, ChartRefusesOnlyNegativeFrames)
{
    CGMTCData chart;
    // AddComSet returns the new command's position, or -1 on refusal. A range that starts at 5 and
    // ends at 3 is accepted, and both frames are read back unchanged below.
    EXPECT_EQ(chart.AddComSet(CGFrameDesc(-1, EndFrame_Range, 5, 3), CGComSet::CreateStopMove()), 0);
    EXPECT_EQ(chart.AddComSet(CGFrameDesc(-1, EndFrame_Single, -1, 0), CGComSet::CreateStopMove()), -1);
    // Under a range spec, a negative end frame is refused with -1 and a log line naming the frame.
    EXPECT_EQ(chart.AddComSet(CGFrameDesc(-1, EndFrame_Range, 2, -4), CGComSet::CreateStopMove()), -1);
    // An end frame only matters for a range.
    EXPECT_EQ(chart.AddComSet(CGFrameDesc(-1, EndFrame_Infinite, 2, -4), CGComSet::CreateStopMove()), 1);
    // Only the two accepted sets are kept, so the infinite one sits at position 1.
    EXPECT_EQ(chart.GetComSetCount(), 2);
    EXPECT_EQ(chart.GetStartFrame(0), 5);
    EXPECT_EQ(chart.GetEndFrame(0), 3);
    EXPECT_EQ(chart.GetEndFrameSpec(1), EndFrame_Infinite);
    EXPECT_EQ(Errors(),
              "CGMTCData::AddComSet : 開始フレームに負のフレーム番号[-1]が指定されました。\n"
              "CGMTCData::AddComSet : 終了フレームに負のフレーム番号[-4]が指定されました。\n");
}

TEST_F(RegistryTest, ChartEventListsAndTheirChecks)
{
    CGMTCData chart;
    // Event 0 accepts the set and returns its position in that event's list. Event 3 is refused
    // with -1, and the set is deleted.
    EXPECT_EQ(chart.AddEventComSet(0, CGComSet::CreateStopMove()), 0);
    EXPECT_EQ(chart.AddEventComSet(3, CGComSet::CreateStopMove()), -1);  // deleted, not leaked
    EXPECT_EQ(chart.GetEventComSetCount(0), 1);
    // Event-list getters given a bad event number return -1 or null without logging, as the empty
    // log below shows.
    EXPECT_EQ(chart.GetEventComSetCount(3), -1);
    EXPECT_EQ(chart.GetEventComSets(-1), nullptr);
    EXPECT_EQ(chart.GetEventComSet(3, 0), nullptr);
    EXPECT_EQ(Errors(), "");

    // Index getters log instead: one past event 0's single entry, a negative command index, a
    // start frame read from an empty command list, and a negative end-spec index.
    EXPECT_EQ(chart.GetEventComSet(0, 1), nullptr);
    EXPECT_EQ(chart.GetComSet(-1), nullptr);
    EXPECT_EQ(chart.GetStartFrame(0), -1);
    EXPECT_EQ(chart.GetEndFrameSpec(-2), -1);
    EXPECT_EQ(Errors(),
              "CGMTCData::GetEventComSet : 不正なインデックス番号が指定されました。\n"
              "CGMTCData::GetComSet : インデックス番号に負の値が指定されました。\n"
              "CGMTCData::GetStartFrame : 不正なインデックス番号が指定されました。\n"
              "CGMTCData::GetEndFrameSpec : インデックス番号に負の値が指定されました。\n");
}

TEST_F(RegistryTest, ChartCopiesAreDeep)
{
    auto source = std::make_unique<CGMTCData>();
    source->SetName("c");
    source->AddEventComSet(1, CGComSet::CreateSetShield(CGRndLong(10, 5, 0)));
    source->AddComSet(CGFrameDesc(-1, EndFrame_Range, 10, 20), CGComSet::CreatePlayWav("se", -1));
    source->SetClipAreaY(-50, 50);
    source->SetRotSequence(2, 1, 0);
    const std::string before = DumpChart(*source);

    CGMTCData copy(*source);
    CGMTCData assigned;
    // The target already holds one command before the assignment, so a matching dump shows that
    // assignment replaces its contents rather than appending.
    assigned.AddComSet(CGFrameDesc(), CGComSet::CreateStopMove());
    assigned = *source;
    // The source's first command is changed and then the source is destroyed. Both dumps still
    // equal the earlier one, so neither copy shares command sets with the source.
    source->GetComSet(0)->SetLong(0, 99);
    source.reset();
    EXPECT_EQ(DumpChart(copy), before);
    EXPECT_EQ(DumpChart(assigned), before);
    // The two copies also hold distinct command objects from each other.
    EXPECT_NE(copy.GetComSet(0), assigned.GetComSet(0));
}

TEST_F(RegistryTest, ChartHandedOverKeepsItsCommandsAndLeavesTheSourceEmpty)
{
    CGMTCData source;
    source.SetName("c");
    source.AddEventComSet(2, CGComSet::CreateSetShield(CGRndLong(10, 5, 0)));
    source.AddComSet(CGFrameDesc(-1, EndFrame_Range, 10, 20), CGComSet::CreatePlayWav("se", -1));
    source.SetClipAreaX(-5, 5);
    source.SetRotSequence(2, 1, 0);
    const std::string before = DumpChart(source);
    const CGComSet* moved = source.GetComSet(0);
    // The dump of a default chart, which the drained source must match.
    const std::string empty = DumpChart(CGMTCData());

    CGMTCData target;
    target.SetName("old");
    target.AddComSet(CGFrameDesc(), CGComSet::CreateStopMove());
    target.SetClipAreaZ(-1, 1);
    // TakeMembers replaces the target's old name, command and clip area, returns 1, and leaves the
    // source equal to a default chart.
    ASSERT_EQ(target.TakeMembers(source), 1);
    EXPECT_EQ(DumpChart(target), before);
    EXPECT_EQ(target.GetComSet(0), moved);  // the same command set, not a copy
    EXPECT_EQ(DumpChart(source), empty);
    // Event 2's list is empty but still valid, so the count is 0 rather than -1.
    EXPECT_EQ(source.GetEventComSetCount(2), 0);
    // Taking from itself returns 1 and leaves the chart unchanged.
    EXPECT_EQ(target.TakeMembers(target), 1);
    EXPECT_EQ(DumpChart(target), before);
}

TEST_F(RegistryTest, ManagerResolutionAsksEveryDefinitionAndAndsTheResults)
{
    CGPropManager& pm = Manager();
    // Only Ship is known to the graphics layer, so drawers Bad1 and Bad2 fail while Ship, at
    // drawer index 1, resolves to 0.
    names.objects["Ship"] = 0;
    int32_t p = pm.AddProp("P");
    pm.GetPropByIndex(p)->ConfigureEmpty("P");
    pm.AddMoverDesc(p, "M");
    // Ghost is never registered as a drawer, so the property's drawer index stays -1.
    pm.AddDrawerDesc(p, "Ghost");
    int32_t m = pm.AddMoverDesc("M");
    pm.GetMoverDescByIndex(m)->ConfigureTimeChart("C");
    for (const char* pattern : {"Bad1", "Ship", "Bad2"}) {
        int32_t d = pm.AddDrawerDesc(pattern);
        pm.GetDrawerDescByIndex(d)->Configure3DObject(pattern, 1, 1, 1, 1, 1, 1, 13, nullptr, nullptr);
    }
    int32_t c = pm.AddMTCData("C");
    // The replicator command names property P, so resolving the chart turns that name into P's
    // index.
    pm.GetMTCDataByIndex(c)->AddComSet(
        CGFrameDesc(),
        CGComSet::CreateReplicatorComponent(1, 1, 1, 0, 13, -1, -1, "P", std::vector<float>(63).data(), 0, 1, ""));

    // One failure makes the whole result 0, but resolution does not stop at it: both bad drawers
    // log, and the property, mover and chart links are still resolved.
    EXPECT_EQ(pm.NameResolve(), 0);
    std::string e = Errors();
    EXPECT_EQ(CountOf(e, "パターンコードの解決に失敗しました"), 2);  // both bad drawers asked
    EXPECT_EQ(pm.GetPropByIndex(p)->GetMoverDescIndex(0), m);
    EXPECT_EQ(pm.GetPropByIndex(p)->GetDrawerDescIndex(0), -1);
    EXPECT_EQ(pm.GetMoverDescByIndex(m)->GetTimeChartIndex(), c);
    EXPECT_EQ(pm.GetDrawerDescByIndex(1)->GetPatternIndex(), 0);
    EXPECT_EQ(pm.GetMTCDataByIndex(c)->GetComSet(0)->GetLong(5)->GetValue(), p);  // charts resolve last
}

}  // namespace
