// The property script reader and its time-chart block: the demo content, the
// syntax of every entry, the messages broken scripts must give.
#include "tests/support/PropKit.h"

#include <vector>

#include "media/av/SoundUnit.h"
#include "platform/win/Window.h"
#include "scene/script/MTCDataReader.h"
#include "scene/script/PropReader.h"
#include "tests/media/av/AVTestKit.h"

using namespace mztest;

namespace {

// The engine's example script (the first demo of stage 1), kept with the tests.
const char kDemoScript[] = MZ_SOURCE_DIR "/tests/support/data/DemoProp.cfg";

// 63 replicator floats written as text, all 0 unless overridden by position.
std::string Floats(const std::map<int, std::string>& set = {})
{
    // Each of the 63 entries is preceded by " , ", so the text follows the last fixed argument
    // directly. A slot named in the map, for example 21 with "rnd( 1 , 2 , 0 )", replaces its "0"
    // in place.
    std::string s;
    for (int i = 0; i < 63; ++i) {
        auto it = set.find(i);
        s += " , " + (it == set.end() ? std::string("0") : it->second);
    }
    return s;
}

std::string Charts(const std::string& body)
{
    return "MovTimeChart{\n" + body + "}\n";
}

// Every read uses a new CGPropReader but the same manager, which is why tests call
// Manager().Initialize() before reading a second script.
class ReaderTest : public PropFixture {
protected:
    // Loads and runs a property script; -2 when the file does not even load.
    int Read(const std::string& text, const std::string& name = "p.cfg")
    {
        // The path is kept so the broken-script messages can have "{file}" replaced by it.
        path = dir / name;
        WriteText(path, text);
        return ReadFile(path);
    }
    // Returns -3 when the reader does not initialize and -2 when the file does not load; otherwise
    // it returns Exec's result, which these tests expect as 1 for a read that succeeds and 0 for a
    // rejected script.
    int ReadFile(const std::filesystem::path& p)
    {
        CGPropReader reader;
        if (!reader.Initialize()) return -3;
        if (!reader.LoadFile(p.c_str())) return -2;
        return reader.Exec();
    }
    // The one frame entry of the only chart "A".
    const CGComSet* OnlyCommand()
    {
        // Null unless chart A exists and holds exactly one timed entry, so a command that produced
        // two entries or none cannot pass for one.
        CGMTCData* chart = Manager().GetMTCData("A");
        if (!chart || chart->GetComSetCount() != 1) return nullptr;
        return chart->GetComSet(0);
    }
    std::filesystem::path path;
};

// ---------------------------------------------------------------------------
// The demo content's property script.

class DemoScriptTest : public ReaderTest {
protected:
    // Once for the suite, opens a window on the offscreen and dummy drivers and registers one tone
    // under three names: "Other" at 0, "EnemyShotSE" at 1 and "MBossCharge" at 2. The demo's sound
    // names therefore resolve to 1 and 2.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mztest::UseAudioDriver("dummy");
        WinWindowDesc d{"Marzolet", "props", 64, 64, false, false, nullptr};
        HWND w = CreateGameWindow(d);
        ASSERT_NE(w, nullptr);
        mztest::WriteText("tone.wav", mztest::ConstantWav(1000, 200));
        CGSoundUnit* unit = GetSoundUnit();
        unit->SetWindow(w);
        ASSERT_EQ(unit->Initialize(8), 1);
        ASSERT_EQ(unit->AddWav("tone.wav", "Other", 1), 0);
        ASSERT_EQ(unit->AddWav("tone.wav", "EnemyShotSE", 1), 1);
        ASSERT_EQ(unit->AddWav("tone.wav", "MBossCharge", 1), 2);
    }
    static void TearDownTestSuite() { GetSoundUnit()->Release(); }
    // The seven object names take indices 0 to 6 in listed order, so "EnemyLaser1" is 2; the two
    // sprite names get 40 and 56.
    void SetUp() override
    {
        // The fixture's own setup runs first, so these names are added to its tables.
        ReaderTest::SetUp();
        // What StageCommon.cfg and Stage1.cfg give the graphics layer.
        int32_t i = 0;
        for (const char* o : {"Enemy1", "EnemyShot1", "EnemyLaser1", "MBoss1", "MBoss1b", "MBossCore", "Debris1"})
            names.objects[o] = i++;
        names.sprites["ExplodeS00"] = 40;
        names.sprites["Pulse"] = 56;
    }
};

// The demo must load with no error at all and give exactly 9 properties, 8 mover descriptions, 8
// drawer descriptions and 7 charts. Each property, mover and drawer must be found at the index of
// its place in the list, by name and by index alike. Charts are matched only from name to index
// and back, since their order follows the reader's chart table rather than the file.
TEST_F(DemoScriptTest, LoadsWholeAndEveryDefinitionIsFoundByNameAndIndex)
{
    ASSERT_EQ(ReadFile(kDemoScript), 1);
    EXPECT_EQ(Errors(), "");
    CGPropManager& pm = Manager();
    const std::vector<std::string> props = {"Zako1", "Zako1Shot", "Laser1", "MBoss1", "Spark",
                                            "Debris", "GroundMark", "Item3", "Gauge5"};
    const std::vector<std::string> movers = {"Zako1Move", "ShotStraight", "LaserSweep", "MBossMove",
                                             "SparkMove", "DebrisFall", "GroundScroll", "BuiltInMover"};
    const std::vector<std::string> drawers = {"Zako1Body", "ShotBody",   "LaserBody", "MBossBody",
                                              "MBossGlow", "DebrisBody", "SparkAnim", "PulseMark"};
    ASSERT_EQ(pm.GetPropCount(), (int32_t)props.size());
    ASSERT_EQ(pm.GetMoverDescCount(), (int32_t)movers.size());
    ASSERT_EQ(pm.GetDrawerDescCount(), (int32_t)drawers.size());
    ASSERT_EQ(pm.GetMTCDataCount(), 7);
    for (size_t i = 0; i < props.size(); ++i) {
        EXPECT_EQ(pm.GetPropIndex(props[i].c_str()), (int32_t)i);
        EXPECT_EQ(pm.GetProp(props[i].c_str()), pm.GetPropByIndex(i));
    }
    for (size_t i = 0; i < movers.size(); ++i) {
        EXPECT_EQ(pm.GetMoverDescIndex(movers[i].c_str()), (int32_t)i);
        EXPECT_EQ(pm.GetMoverDesc(movers[i].c_str()), pm.GetMoverDescByIndex(i));
    }
    for (size_t i = 0; i < drawers.size(); ++i) {
        EXPECT_EQ(pm.GetDrawerDescIndex(drawers[i].c_str()), (int32_t)i);
        EXPECT_EQ(pm.GetDrawerDesc(drawers[i].c_str()), pm.GetDrawerDescByIndex(i));
    }
    for (const char* chart : {"Zako1Chart", "StraightChart", "LaserChart", "MBossChart", "SparkChart",
                              "DebrisChart", "GroundChart"}) {
        int32_t i = pm.GetMTCDataIndex(chart);
        ASSERT_GE(i, 0) << chart;
        EXPECT_EQ(pm.GetMTCDataByIndex(i)->GetName(), chart);
    }
    // Every property's movers and drawers resolved, every time-chart mover its chart.
    for (int32_t i = 0; i < pm.GetPropCount(); ++i) {
        CGProp* p = pm.GetPropByIndex(i);
        // Every mover and drawer reference of every property resolved to an index of 0 or above.
        for (int32_t k = 0; k < p->GetMoverDescCount(); ++k) EXPECT_GE(p->GetMoverDescIndex(k), 0);
        for (int32_t k = 0; k < p->GetDrawerDescCount(); ++k) EXPECT_GE(p->GetDrawerDescIndex(k), 0);
    }
    // The loop stops before the last mover description, "BuiltInMover", which is embedded and has
    // no chart. For each of the rest, the stored chart index equals a fresh lookup of its chart
    // name.
    for (int32_t i = 0; i + 1 < pm.GetMoverDescCount(); ++i) {
        EXPECT_EQ(pm.GetMoverDescByIndex(i)->GetTimeChartIndex(),
                  pm.GetMTCDataIndex(pm.GetMoverDescByIndex(i)->GetTimeChartName().GetText()));
    }
}

// Reads single fields out of the demo. Zako1 is a script property with code -1, and its one hit
// area is a boundary box stored as minimum corner then maximum corner. It has damage and attack
// enabled, shield 30, power 10 and score 100. Item3 and Gauge5 are programmed properties whose
// codes 3 and 5 come from the script.
TEST_F(DemoScriptTest, PropertiesAndDescriptionsHoldWhatTheScriptSays)
{
    ASSERT_EQ(ReadFile(kDemoScript), 1);
    CGPropManager& pm = Manager();

    CGProp* zako = pm.GetProp("Zako1");
    EXPECT_EQ(zako->GetType(), Prop_Script);
    EXPECT_EQ(zako->GetCode(), -1);
    EXPECT_EQ(zako->GetMoverDescIndex(0), pm.GetMoverDescIndex("Zako1Move"));
    EXPECT_EQ(zako->GetDrawerDescIndex(0), pm.GetDrawerDescIndex("Zako1Body"));
    ASSERT_EQ(zako->GetHitAreaModelCount(), 1);
    EXPECT_EQ(zako->GetHitAreaModel(0)->GetType(), HITAREA_BOUNDARYBOX);
    const float box[6] = {-12, -12, -20, 12, 12, 20};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(zako->GetHitAreaModel(0)->GetValue(i), box[i]);
    EXPECT_EQ(zako->GetEnableDamaging(), 1);
    EXPECT_EQ(zako->GetEnableAttacking(), 1);
    EXPECT_EQ(zako->GetShield(), 30);
    EXPECT_EQ(zako->GetPower(), 10);
    EXPECT_EQ(zako->GetScore(), 100);

    EXPECT_EQ(pm.GetProp("Laser1")->GetHitAreaModel(0)->GetType(), HITAREA_ZROTATEBOX);
    EXPECT_EQ(pm.GetProp("Zako1Shot")->GetEnableDamaging(), 0);
    EXPECT_EQ(pm.GetProp("Zako1Shot")->GetShield(), 1);  // default
    EXPECT_EQ(pm.GetProp("MBoss1")->GetDrawerDescCount(), 2);
    CGProp* item = pm.GetProp("Item3");
    EXPECT_EQ(item->GetType(), Prop_Programmed);
    EXPECT_EQ(item->GetCode(), 3);
    EXPECT_EQ(pm.GetProp("Gauge5")->GetCode(), 5);

    // An embedded mover carries its code, 1, and no chart, hence chart index -1.
    CGMoverDesc* builtIn = pm.GetMoverDesc("BuiltInMover");
    EXPECT_EQ(builtIn->GetType(), MoverDesc_Embedded);
    EXPECT_EQ(builtIn->GetEmbeddedCode(), 1);
    EXPECT_EQ(builtIn->GetTimeChartIndex(), -1);
    EXPECT_EQ(pm.GetMoverDesc("Zako1Move")->GetType(), MoverDesc_TimeChart);
    EXPECT_EQ(pm.GetMoverDesc("Zako1Move")->GetTimeChartName(), "Zako1Chart");

    CGDrawerDesc* laser = pm.GetDrawerDesc("LaserBody");
    EXPECT_EQ(laser->GetType(), DrawerDesc_3DObject);
    // The pattern index is the one SetUp gave "EnemyLaser1", resolved by name.
    EXPECT_EQ(laser->GetPatternIndex(), names.objects["EnemyLaser1"]);
    EXPECT_EQ(laser->GetScale(1), 0.5f);
    EXPECT_EQ(laser->GetLayerCount(), 1);
    EXPECT_EQ(laser->GetLayer(0), 15);
    // The six forced-coordinate flags in the script's order.
    const int32_t flags[6] = {0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(laser->GetForceCoords()[i], flags[i]);
    // A solid drawer with a pattern sequence: 2 patterns switched every 8.
    CGDrawerDesc* body = pm.GetDrawerDesc("MBossBody");
    EXPECT_EQ(body->GetPatternCount(), 2);
    EXPECT_EQ(body->GetPatternInterval(), 8);
    EXPECT_EQ(body->GetScale(3), 1.0f);
    CGDrawerDesc* glow = pm.GetDrawerDesc("MBossGlow");
    EXPECT_EQ(glow->GetLayer(0), 20);  // quoted: its name holds "(" and ")"
    EXPECT_EQ(glow->GetForceCoordValue(2), -5.0f);
    EXPECT_EQ(pm.GetDrawerDesc("DebrisBody")->GetLayer(0), 14);  // unquoted CP932 name
    // A sprite drawer: pattern index 40, layer 18, scale 2 on the first axis and 1 on the third,
    // 64 frames, 16 patterns every 4.
    CGDrawerDesc* spark = pm.GetDrawerDesc("SparkAnim");
    EXPECT_EQ(spark->GetType(), DrawerDesc_2DAnim);
    EXPECT_EQ(spark->GetPatternIndex(), 40);
    EXPECT_EQ(spark->GetLayer(0), 18);
    EXPECT_EQ(spark->GetScale(0), 2.0f);
    EXPECT_EQ(spark->GetScale(2), 1.0f);
    EXPECT_EQ(spark->GetFrames(), 64);
    EXPECT_EQ(spark->GetPatternCount(), 16);
    EXPECT_EQ(spark->GetPatternInterval(), 4);
    EXPECT_EQ(pm.GetDrawerDesc("PulseMark")->GetLayer(0), 16);
}

// Event lists are kept apart from timed entries. Timed entries stay in file order rather than
// being sorted by start frame, so 90 comes after 120. The replicators have every name already
// resolved.
TEST_F(DemoScriptTest, ChartsHoldTheirCommandsInOrder)
{
    ASSERT_EQ(ReadFile(kDemoScript), 1);
    CGPropManager& pm = Manager();

    CGMTCData* zako = pm.GetMTCData("Zako1Chart");
    ASSERT_EQ(zako->GetEventComSetCount(MTCEvent_Initialize), 4);
    const CGComSet* vel = zako->GetEventComSet(MTCEvent_Initialize, 2);
    // DumpComSet writes the code, the attribute, then the L, F, B and S lists, with a random value
    // shown as value~width@offset. This velocity is on axis 1 with value 0, width 1 and offset
    // -0.5.
    EXPECT_EQ(DumpComSet(vel), "code 6 attr 0 L[ 1 ] F[ 0~1@-0.5 ] B[ ] S[ ]");
    EXPECT_EQ(DumpComSet(zako->GetEventComSet(MTCEvent_Initialize, 3)), "code 25 attr 0 L[ 30~10@0 ] F[ ] B[ ] S[ ]");
    ASSERT_EQ(zako->GetComSetCount(), 5);
    const int32_t codes[5] = {7, 9, 11, 20, 17};
    const int32_t ends[5] = {EndFrame_Single, EndFrame_Range, EndFrame_Single, EndFrame_Infinite, EndFrame_Single};
    const int32_t starts[5] = {60, 60, 91, 120, 90};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(zako->GetComSet(i)->GetCode(), codes[i]) << i;
        // End kinds: a single frame, a range whose end frame 90 is checked below, or an open end.
        EXPECT_EQ(zako->GetEndFrameSpec(i), ends[i]) << i;
        EXPECT_EQ(zako->GetStartFrame(i), starts[i]) << i;
    }
    EXPECT_EQ(zako->GetEndFrame(1), 90);
    // The fan of shots: enemy-shot category, property and sound resolved by name.
    const CGComSet* fan = zako->GetComSet(4);
    // The first four longs are compared as one concatenated string.
    EXPECT_EQ(Rnd(*fan->GetLong(0)) + Rnd(*fan->GetLong(1)) + Rnd(*fan->GetLong(2)) + Rnd(*fan->GetLong(3)), "32051");
    EXPECT_EQ(fan->GetLong(4)->GetValue(), 10);
    // The property name is resolved to the manager's index of "Zako1Shot". The sound resolves to
    // 1, where SetUpTestSuite registered "EnemyShotSE".
    EXPECT_EQ(fan->GetLong(5)->GetValue(), pm.GetPropIndex("Zako1Shot"));
    EXPECT_EQ(fan->GetLong(6)->GetValue(), 1);
    EXPECT_EQ(fan->GetString(0), "Zako1Shot");
    EXPECT_EQ(fan->GetString(1), "EnemyShotSE");
    EXPECT_EQ(fan->GetBOOL(0)->GetValue(), 0);
    EXPECT_EQ(fan->GetBOOL(1)->GetValue(), 1);
    // The floats come in three groups of 21, as the editor file below lays them out. So 42 + 7 is
    // slot 7 of the third group, and 18 is the first of the last three in the first group.
    EXPECT_EQ(fan->GetFloat(6)->GetValue(), 4.0f);
    EXPECT_EQ(fan->GetFloat(42 + 7)->GetValue(), 0.2f);
    EXPECT_EQ(fan->GetFloat(18)->GetValue(), 1.0f);
    ASSERT_EQ(zako->GetEventComSetCount(MTCEvent_Destruct), 2);
    const CGComSet* sparks = zako->GetEventComSet(MTCEvent_Destruct, 0);
    EXPECT_EQ(sparks->GetLong(4)->GetValue(), 12);  // 爆発
    // The spread of a random float survives into the chart: value 0, width 2, offset -1.
    EXPECT_EQ(Rnd(*sparks->GetFloat(6)), "0~2@-1");
    EXPECT_EQ(zako->GetEventComSet(MTCEvent_Destruct, 1)->GetLong(4)->GetValue(), 3);  // アイテム
    // Clip areas keep the lower x bound at index 0 and the upper one at index 3.
    EXPECT_EQ(zako->GetClipArea()[0], -460.0f);
    EXPECT_EQ(zako->GetClipArea()[3], 460.0f);

    CGMTCData* boss = pm.GetMTCData("MBossChart");
    // Category 9 with both booleans TRUE; the missing sound clause leaves the sound index at -2.
    const CGComSet* lasers = boss->GetComSet(3);
    EXPECT_EQ(lasers->GetCode(), 17);
    EXPECT_EQ(lasers->GetLong(4)->GetValue(), 9);  // ReplicatorEnemy
    EXPECT_EQ(lasers->GetBOOL(0)->GetValue(), 1);
    EXPECT_EQ(lasers->GetBOOL(1)->GetValue(), 1);
    EXPECT_EQ(lasers->GetLong(6)->GetValue(), -2);  // no sound clause
    // PlayWav's name "MBossCharge" is resolved to 2 at load, and its attribute is 1.
    EXPECT_EQ(boss->GetComSet(2)->GetLong(0)->GetValue(), 2);  // PlayWav MBossCharge resolved
    EXPECT_EQ(boss->GetComSet(2)->GetAttribute(), 1);
    EXPECT_EQ(DumpComSet(boss->GetComSet(6)), "code 13 attr 0 L[ 150 ] F[ ] B[ ] S[ ]");
    EXPECT_EQ(boss->GetEventComSet(MTCEvent_Damage, 0)->GetCode(), 26);
    EXPECT_EQ(boss->GetEventComSet(MTCEvent_Destruct, 0)->GetCode(), 1);
    EXPECT_EQ(boss->GetEventComSet(MTCEvent_Destruct, 1)->GetLong(4)->GetValue(), 8);  // ボム
    EXPECT_EQ(boss->GetComSet(7)->GetLong(4)->GetValue(), 13);
    EXPECT_EQ(boss->GetComSet(7)->GetLong(5)->GetValue(), pm.GetPropIndex("Gauge5"));
    EXPECT_EQ(pm.GetMTCData("GroundChart")->GetComSet(0)->GetLong(4)->GetValue(), 15);  // 地形マップ

    CGMTCData* laser = pm.GetMTCData("LaserChart");
    // RotSequence holds three axis codes, here 2, 0, 1.
    EXPECT_EQ(laser->GetRotSequence()[0], 2);
    EXPECT_EQ(laser->GetRotSequence()[1], 0);
    EXPECT_EQ(laser->GetRotSequence()[2], 1);
    // A random boolean with value 0 and width 1.
    EXPECT_EQ(Rnd(*pm.GetMTCData("DebrisChart")->GetComSet(0)->GetBOOL(0)), "0~1@0");
}

// The first ASSERT makes sure the demo really uses CRLF line ends; otherwise the comparison would
// prove nothing. Every '\r' is then stripped, and the manager is reset so the second read does not
// add to the first. The LF copy must dump exactly as the CRLF file did, again without errors.
TEST_F(DemoScriptTest, LineEndsDoNotMatter)
{
    std::string crlf = ReadText(kDemoScript);
    ASSERT_NE(crlf.find("\r\n"), std::string::npos);
    ASSERT_EQ(ReadFile(kDemoScript), 1);
    const std::string fromCrlf = Dump(Manager());
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    ASSERT_EQ(Manager().Initialize(), 1);
    ASSERT_EQ(Read(lf, "lf.cfg"), 1);
    EXPECT_EQ(Dump(Manager()), fromCrlf);
    EXPECT_EQ(Errors(), "");
}

// ---------------------------------------------------------------------------
// Broken scripts: each gives its lines and a failed read.

struct BrokenCase {
    // The label shown in failure output.
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // "{file}" stands for the script's path
};

class BrokenScriptTest : public ReaderTest, public testing::WithParamInterface<BrokenCase> {};

// Read may return 0, a failed Exec, or -2, a file that does not load, as with the unclosed quote;
// either counts as failing. Each expected line, with "{file}" replaced by the script's path, must
// appear somewhere in the log.
TEST_P(BrokenScriptTest, GivesTheMessagesAndFails)
{
    // "Ship" is a known object, so only the fault each case plants can fail.
    names.objects["Ship"] = 0;
    const BrokenCase& c = GetParam();
    EXPECT_LE(Read(c.text), 0);
    std::string errors = Errors();
    for (std::string line : c.lines) {
        // The search restarts after every replacement, since a line may name the file more than
        // once; 6 is the length of "{file}".
        for (size_t at = line.find("{file}"); at != std::string::npos; at = line.find("{file}"))
            line.replace(at, 6, path.string());
        EXPECT_NE(errors.find(line), std::string::npos) << "missing: " << line << "\nlog:\n" << errors;
    }
}

const std::string kShip = "DrawerDesc{\n\tSolid( D ) = { FirstPattern = Ship }\n}\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScriptTest,
    testing::Values(
        BrokenCase{"unknown entry in ComponentProperty",
                   "ComponentProperty{\n\tComponent( A ){ }\n}\n",
                   {"CGPropReader::ExecComponentProperty : {file} 2行目 不正なコマンド [Component] が指定されています。\n",
                    "CGPropReader::Exec : ComponentProperty ブロックの処理中にエラーが発生しました。\n"}},
        BrokenCase{"unknown entry in MoverDesc",
                   "MoverDesc{\n\tTimechart( A ) = ( B )\n}\n",
                   {"CGPropReader::ExecMoverDesc : {file} 2行目 不正なコマンド [Timechart] が指定されています。\n",
                    "CGPropReader::Exec : MoverDesc ブロックの処理中にエラーが発生しました。\n"}},
        BrokenCase{"unknown entry in DrawerDesc (the editor's Embedded drawer)",
                   "DrawerDesc{\n\tEmbedded( A ) = ( 1 )\n}\n",
                   {"CGPropReader::ExecDrawerDesc : {file} 2行目 不正なコマンド [Embedded] が指定されています。\n",
                    "CGPropReader::Exec : DrawerDesc ブロックの処理中にエラーが発生しました。\n"}},
        BrokenCase{"one argument too many",
                   "MoverDesc{\n\tTimeChart( A ) = ( B , C )\n}\n",
                   {"CVELTRA2::JudgeToken : {file}(2):[)]が予想される所に[,]が記述されています。\n",
                    "CGPropReader::ExecMoverDesc : {file}(1):TimeChart の設定に失敗しました。\n"}},
        BrokenCase{"one argument too few",
                   Charts("\tMover( A ){\n\t\tSetPos( 10 , X )\n\t}\n"),
                   {"CVELTRA2::JudgeToken : {file}(3):[,]が予想される所に[)]が記述されています。\n",
                    "CGMTCDataReader::OnMovTimeChartMover : {file}(2):SetPos の設定に失敗しました。\n",
                    "CGMTCDataReader::ExecMovTimeChart : {file}(1):Mover の設定に失敗しました。\n",
                    "CGPropReader::Exec : MovTimeChart ブロックの処理中にエラーが発生しました。\n"}},
        BrokenCase{"a hit area of five numbers",
                   "ComponentProperty{\n\tScriptComponent( A ){\n\t\tHitArea( 1 , 2 , 3 , 4 , 5 )\n\t}\n}\n",
                   {"CVELTRA2::JudgeToken : {file}(3):[,]が予想される所に[)]が記述されています。\n",
                    "CGPropReader::ExecComponentProperty : {file}(1):ScriptComponent の設定に失敗しました。\n"}},
        BrokenCase{"an embedded component without its code",
                   "ComponentProperty{\n\tEmbeddedComponent( A ) = ( )\n}\n",
                   {"CGPropReader::ExecComponentProperty : {file}(1):EmbeddedComponent の設定に失敗しました。\n"}},
        BrokenCase{"a pattern the graphics layer does not hold",
                   "DrawerDesc{\n\tSolid( D ) = { FirstPattern = Nope }\n}\n",
                   {"CGDrawerDesc::NameResolve : ３Ｄオブジェクトのパターンコードの解決に失敗しました。（Nope）\n",
                    "CGPropReader::Exec : 名前解決に失敗しました。データの整合性を確認してください。\n"}},
        BrokenCase{"a sprite the graphics layer does not hold",
                   "DrawerDesc{\n\tSprite( D ) = { FirstPattern = Nope }\n}\n",
                   {"CGDrawerDesc::NameResolve : スプライトのパターンコードの解決に失敗しました。（Nope）\n",
                    "CGPropReader::Exec : 名前解決に失敗しました。データの整合性を確認してください。\n"}},
        BrokenCase{"an unclosed block",
                   "ComponentProperty{\n\tScriptComponent( A ){\n}\n",
                   {"CVELTRA2::TakeInBlockTop : {file}(1):閉じブレースを検出できませんでした。\n",
                    "CGPropReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n"}},
        BrokenCase{"an unclosed quote",
                   "DrawerDesc{\n\tSolid( D ) = {\n\t\tLayer = '３Ｄオブジェクト\n\t}\n}\n",
                   {"CLineRead::TokenDivide : 文字列が１行内で閉じていません。\n",
                    "CVELTRA2::Load : {file}(3):ファイルを最後まで読み込めませんでした。\n"}},
        BrokenCase{"a number for an axis",
                   Charts("\tMover( A ){\n\t\tSetPos( 0 , 1 , 5 )\n\t}\n"),
                   {"CGMTCDataReader::GetAxis : 3行目 不正な軸コード名 1 が指定されています。\n",
                    "CGMTCDataReader::OnMovTimeChartMover : {file}(2):SetPos の設定に失敗しました。\n"}},
        BrokenCase{"a number for a coordinate type",
                   Charts("\tMover( A ){\n\t\tSetCoordType( 0 , 1 )\n\t}\n"),
                   {"CGMTCDataReader::GetCoordType : 3行目 不正な座標系種別名 1 が指定されています。\n"}},
        BrokenCase{"a number for a move category",
                   Charts("\tMover( A ){\n\t\tReplicatorComponent( 0 , 1 , 1 , 1 , 0 , 9 , -1 , P" + Floats() +
                          " )\n\t}\n"),
                   {"CGMTCDataReader::GetMoveCategory : 3行目 不正なカテゴリ名 9 が指定されています。\n",
                    "CGMTCDataReader::OnMovTimeChartMover : {file}(2):ReplicatorComponent の設定に失敗しました。\n"}},
        BrokenCase{"a number for a draw layer",
                   "DrawerDesc{\n\tSolid( D ) = {\n\t\tLayer = 13\n\t}\n}\n",
                   {"CGPropReader::GetLayer : 3行目 予期せぬトークン [13]  レイヤー名が不正です。\n",
                    "CGPropReader::ExecDrawerDesc : {file}(1):Solid の設定に失敗しました。\n"}},
        BrokenCase{"layer 20 unquoted splits at its parenthesis",
                   "DrawerDesc{\n\tSprite( D ) = {\n\t\tLayer = 画面手前の演出関連(3)\n\t}\n}\n",
                   {"CGPropReader::GetLayer : 3行目 予期せぬトークン [画面手前の演出関連]  レイヤー名が不正です。\n",
                    "CGPropReader::ExecDrawerDesc : {file}(1):Sprite の設定に失敗しました。\n"}},
        BrokenCase{"a boolean in the wrong case",
                   "ComponentProperty{\n\tScriptComponent( A ){\n\t\tEnableDamaging( True )\n\t}\n}\n",
                   {"CVELTRA2::GetBool : {file} [3]行目 TRUE/FALSE が予想される所に[True]が記述されています。\n"}},
        BrokenCase{"an unknown setting of a solid drawer",
                   "DrawerDesc{\n\tSolid( D ) = {\n\t\tFirstPattern = Ship\n\t\tColour = 1\n\t}\n}\n",
                   {"CGPropReader::OnDrawerDesc_Solid : 4行目 予期せぬトークン [Colour] が指定されています。\n"}},
        BrokenCase{"a sprite setting in a solid drawer",
                   "DrawerDesc{\n\tSolid( D ) = {\n\t\tFrames = 1\n\t}\n}\n",
                   {"CGPropReader::OnDrawerDesc_Solid : 3行目 予期せぬトークン [Frames] が指定されています。\n"}},
        BrokenCase{"a solid setting in a sprite drawer",
                   "DrawerDesc{\n\tSprite( D ) = {\n\t\tPatternCount = 1\n\t}\n}\n",
                   {"CGPropReader::OnDrawerDesc_Sprite : 3行目 予期せぬトークン [PatternCount] が指定されています。\n"}},
        BrokenCase{"an unknown hit-area model",
                   "ComponentProperty{\n\tScriptComponent( A ){\n\t\tHitAreaModel( SPHERE , 0 , 0 , 0 , 1 , 1 , 1 )\n\t}\n}\n",
                   {"CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : 不正なモデル(SPHERE)が指定されました。\n"}},
        BrokenCase{"a broken boundary box",
                   "ComponentProperty{\n\tScriptComponent( A ){\n\t\tHitAreaModel( BOUNDARYBOX , 0 , 0 )\n\t}\n}\n",
                   {"CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : BoundaryBoxの当たり判定情報の読み込みに失敗しました。\n"}},
        BrokenCase{"a broken rotated box",
                   "ComponentProperty{\n\tScriptComponent( A ){\n\t\tHitAreaModel( ZROTATEBOX )\n\t}\n}\n",
                   {"CGPropReader::OnComponentProperty_ScriptComponent_HitAreaModel : ZRotateBoxの当たり判定情報の読み込みに失敗しました。\n"}},
        BrokenCase{"an unknown command in a chart",
                   Charts("\tMover( A ){\n\t\tSetPosition( 0 , X , 1 )\n\t}\n"),
                   {"CGMTCDataReader::OnMovTimeChartMover : {file} 3行目 不正なコマンド [SetPosition] が指定されています。\n",
                    "CGMTCDataReader::ExecMovTimeChart : {file}(1):Mover の設定に失敗しました。\n"}},
        BrokenCase{"an unknown entry in the chart block",
                   Charts("\tChart( A ){\n\t}\n"),
                   {"CGMTCDataReader::ExecMovTimeChart : {file} 2行目 不正なコマンド [Chart] が指定されています。\n"}},
        BrokenCase{"a chart without a name",
                   Charts("\tMover( '' ){\n\t}\n"),
                   {"CGMTCDataReader::OnMovTimeChartMover : 2行目 タイムチャート名が指定されていません。\n"}},
        BrokenCase{"an empty token where an entry belongs",
                   "MoverDesc{\n\t''\n}\n",
                   {"CGPropReader::ExecMoverDesc : {file}(2):不正なEOFが検出されました。\n"}},
        BrokenCase{"an empty token where a command belongs",
                   Charts("\tMover( A ){\n\t\t''\n\t}\n"),
                   {"CGMTCDataReader::OnMovTimeChartMover : {file}(3):不正なEOFが検出されました。\n"}},
        BrokenCase{"a negative frame",
                   Charts("\tMover( A ){\n\t\tSetPos( -5 , X , 1 )\n\t}\n"),
                   {"CGMTCData::AddComSet : 開始フレームに負のフレーム番号[-5]が指定されました。\n",
                    "CGMTCDataReader::OnMovTimeChartMover : {file}(2):SetPos の設定に失敗しました。\n"}},
        BrokenCase{"a negative end frame",
                   Charts("\tMover( A ){\n\t\tStopMove( 5 to -5 )\n\t}\n"),
                   {"CGMTCData::AddComSet : 終了フレームに負のフレーム番号[-5]が指定されました。\n"}},
        BrokenCase{"a random value outside the charts",
                   "DrawerDesc{\n\tSolid( D ) = {\n\t\tScale = ( rnd( 1 , 0 , 0 ) , 1 , 1 , 1 )\n\t}\n}\n",
                   {"CVELTRA2::JudgeToken : {file}(3):[,]が予想される所に[(]が記述されています。\n"}},
        BrokenCase{"a random axis",
                   Charts("\tMover( A ){\n\t\tSetPos( 0 , rnd( 0 , 1 , 0 ) , 1 )\n\t}\n"),
                   {"CGMTCDataReader::GetAxis : 3行目 不正な軸コード名 rnd が指定されています。\n"}},
        BrokenCase{"a random property code",
                   Charts("\tMover( A ){\n\t\tReplicatorEnemy( 0 , 1 , 1 , 1 , 0 , rnd( 1 , 1 , 0 ) , P" + Floats() +
                          " )\n\t}\n"),
                   {"CVELTRA2::JudgeToken : {file}(3):[,]が予想される所に[(]が記述されています。\n"}},
        BrokenCase{"a comma after a replicator that is no sound clause",
                   Charts("\tMover( A ){\n\t\tReplicatorEneShot( 0 , 1 , 1 , 1 , 0 , -1 , P" + Floats() +
                          " ) , Foo\n\t}\n"),
                   {"CGMTCDataReader::OnMovTimeChartMover : {file} 3行目 不正なコマンド [,] が指定されています。\n"}},
        BrokenCase{"a slave clause without its boolean",
                   Charts("\tMover( A ){\n\t\tReplicatorEneShot( 0 , 1 , 1 , 1 , 0 , -1 , P" + Floats() +
                          " ) as Slave\n\t}\n"),
                   {"CGMTCDataReader::OnMovTimeChartMover : {file}(2):ReplicatorEneShot の設定に失敗しました。\n"}},
        BrokenCase{"an entry of a later block breaks after the first block read",
                   kShip + Charts("\tMover( A ){\n\t\tSetAlpha( 0 )\n\t}\n"),
                   {"CVELTRA2::JudgeToken : {file}(6):[,]が予想される所に[)]が記述されています。\n",
                    "CGMTCDataReader::OnMovTimeChartMover : {file}(5):SetAlpha の設定に失敗しました。\n"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ReaderTest, NothingHalfReadIsKeptAsWhole)
{
    // A drawer exists only once its whole entry parsed; a chart block that
    // fails delivers no chart at all.
    names.objects["Ship"] = 0;
    // A bad drawer entry fails the read, but "Good" is kept and "Bad" is never registered.
    EXPECT_EQ(Read("DrawerDesc{\n\tSolid( Good ) = { FirstPattern = Ship }\n"
                   "\tSolid( Bad ) = { FirstPattern = Ship Layer = Nowhere }\n}\n"),
              0);
    EXPECT_EQ(Manager().GetDrawerDescCount(), 1);
    EXPECT_EQ(Manager().GetDrawerDescIndex("Bad"), -1);

    ASSERT_EQ(Manager().Initialize(), 1);
    // The chart block fails on Mover B's extra argument, so neither A nor B reaches the manager.
    // Yet the MoverDesc block, written after the charts, still yields its description.
    EXPECT_EQ(Read(Charts("\tMover( A ){\n\t\tStopMove( 1 )\n\t}\n\tMover( B ){\n\t\tStopMove( 1 , 2 )\n\t}\n") +
                   "MoverDesc{\n\tTimeChart( M ) = ( A )\n}\n"),
              0);
    EXPECT_EQ(Manager().GetMTCDataCount(), 0);
    EXPECT_EQ(Manager().GetMoverDescCount(), 1);  // blocks before the chart block stay
}

TEST_F(ReaderTest, ChartBlockAloneNeedsItsBlockAndItsClosingBrace)
{
    path = dir / "charts.cfg";
    WriteText(path, "Other{\n}\n");
    CGMTCDataReader reader;
    reader.Initialize();
    ASSERT_EQ(reader.LoadFile(path.c_str()), 1);
    EXPECT_EQ(reader.Exec(), 0);
    // The whole log is compared, so no other message may appear.
    EXPECT_EQ(Errors(),
              "CVELTRA2::TakeInBlockTop : " + path.string() + ":ブロック[MovTimeChart]が存在しません。\n"
              "CGMTCDataReader::Exec : ブロック先頭インデックスの検出に失敗しました。\n");

    WriteText(path, "MovTimeChart{\n\tMover( A ){\n\t\tSetPos( 0 , X\n");
    CGMTCDataReader open;
    open.Initialize();
    ASSERT_EQ(open.LoadFile(path.c_str()), 1);
    EXPECT_EQ(open.ExecMovTimeChart(1), -1);
    EXPECT_NE(Errors().find("CVELTRA2::GetToken : " + path.string() + "(3):指定されたインデックス番号が大きすぎます。\n"),
              std::string::npos)
        << Errors();

    // Used alone with the default delimiters, "-5" is two tokens and breaks the command.
    WriteText(path, "MovTimeChart{\n\tMover( A ){\n\t\tSetPos( -5 , X , 1 )\n\t\tStopMove( 2 )\n\t}\n}\n");
    CGMTCDataReader alone;
    alone.Initialize();
    ASSERT_EQ(alone.LoadFile(path.c_str()), 1);
    EXPECT_EQ(alone.Exec(), 0);
    EXPECT_NE(Errors().find("[,]が予想される所に[5]が記述されています。"), std::string::npos);

    WriteText(path, "MovTimeChart{\n\tMTCData( A ){\n\t\tStopMove( 2 )\n\t}\n}\n");
    CGMTCDataReader good;
    good.Initialize();
    ASSERT_EQ(good.LoadFile(path.c_str()), 1);
    EXPECT_EQ(good.Exec(), 1);
    ASSERT_TRUE(good.GetCharts().Contains("A"));
    // The standalone reader keeps the chart in its own table with its one entry.
    EXPECT_EQ(good.GetCharts().Find("A").GetComSetCount(), 1);
}

// ---------------------------------------------------------------------------
// Property files.

TEST_F(ReaderTest, BlocksAreHandledInTheirFixedOrderWhereverTheyStand)
{
    names.objects["Ship"] = 3;
    const std::string props = "ComponentProperty{\n\tScriptComponent( P ){ Mover( M ) Drawer( D ) }\n}\n";
    const std::string movers = "MoverDesc{\n\tTimeChart( M ) = ( C )\n}\n";
    const std::string charts = Charts("\tMover( C ){\n\t\tReplicatorEnemy( 0 , 1 , 1 , 1 , 0 , -1 , P" + Floats() +
                                      " )\n\t}\n");
    // The blocks in dependency order read successfully.
    ASSERT_EQ(Read(props + movers + kShip + charts), 1);
    const std::string forward = Dump(Manager());
    ASSERT_EQ(Manager().Initialize(), 1);
    // The same blocks in reverse must give an identical dump, since each block is handled at a
    // fixed point whatever its place in the file.
    ASSERT_EQ(Read(charts + kShip + movers + props), 1);
    EXPECT_EQ(Dump(Manager()), forward);
    EXPECT_EQ(Manager().GetProp("P")->GetMoverDescIndex(0), 0);
    // The replicator's property name P resolves to index 0.
    EXPECT_EQ(Manager().GetMTCData("C")->GetComSet(0)->GetLong(5)->GetValue(), 0);

    // Only a drawer block: drawers and nothing else; other blocks are passed over.
    ASSERT_EQ(Manager().Initialize(), 1);
    // The VostrelSetting block is passed over even with arbitrary entries inside, and the read
    // still succeeds.
    ASSERT_EQ(Read("VostrelSetting{\n\tMover( M ){ Anything( 1 ) }\n}\n" + kShip), 1);
    EXPECT_EQ(Manager().GetDrawerDescCount(), 1);
    EXPECT_EQ(Manager().GetPropCount() + Manager().GetMoverDescCount() + Manager().GetMTCDataCount(), 0);
}

// Drawer patterns resolve through the graphics layer GetDGControl returns. "Other" is added first,
// so Ship's index is the one Add3DObject returned rather than 0. A name missing from that layer
// fails the read.
TEST_F(ReaderTest, DrawersResolveAgainstTheProcessWideGraphicsLayer)
{
    SetSceneDGControl(nullptr);
    CDGControl* layer = GetDGControl();
    ASSERT_NE(layer, nullptr);
    layer->Add3DObject("Other");
    int ship = layer->Add3DObject("Ship");
    EXPECT_EQ(Read(kShip), 1);
    EXPECT_EQ(Manager().GetDrawerDesc("D")->GetPatternIndex(), ship);
    ASSERT_EQ(Manager().Initialize(), 1);
    EXPECT_EQ(Read("DrawerDesc{\n\tSolid( Lost ) = { FirstPattern = Nope }\n}\n"), 0);
    // The layer is released so later tests start without it.
    ReleaseDGControl();
}

// An empty Solid has no FirstPattern, so resolution fails with "（NULL）" and the read returns 0.
// Yet the drawer is kept with its defaults: scales 1, layer 13, one pattern every 1, no forced
// coordinates. A Sprite keeps layer 16 and zero frames, pattern count and interval.
TEST_F(ReaderTest, DrawerDefaults)
{
    names.sprites["Spark"] = 2;
    EXPECT_EQ(Read("DrawerDesc{\n\tSolid( Empty ) = { }\n\tSprite( S ) = { FirstPattern = Spark }\n}\n"), 0);
    EXPECT_NE(Errors().find("（NULL）"), std::string::npos);
    CGDrawerDesc* solid = Manager().GetDrawerDesc("Empty");
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetType(), DrawerDesc_3DObject);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(solid->GetScale(i), 1.0f);
    EXPECT_EQ(solid->GetLayer(0), 13);
    EXPECT_EQ(solid->GetPatternCount(), 1);
    EXPECT_EQ(solid->GetPatternInterval(), 1);
    EXPECT_EQ(solid->IsForceCoord(), 0);
    CGDrawerDesc* sprite = Manager().GetDrawerDesc("S");
    EXPECT_EQ(sprite->GetPatternIndex(), 2);
    EXPECT_EQ(sprite->GetLayer(0), 16);
    EXPECT_EQ(sprite->GetFrames(), 0);
    EXPECT_EQ(sprite->GetPatternCount(), 0);
    EXPECT_EQ(sprite->GetPatternInterval(), 0);
}

// Settings may come in any order. A repeated Layer replaces the earlier one instead of adding to
// it, leaving one layer, 30. The value 0x10 is read as 16, and "abc" reads as 0 without failing
// the read.
TEST_F(ReaderTest, DrawerSettingsInAnyOrderTheLastWinning)
{
    names.objects["Ship"] = 1;
    ASSERT_EQ(Read("DrawerDesc{\n\tSolid( D ) = {\n"
                   "\t\tForceCoordValue = ( 1 , -2 , 3.5 , 0 , 0 , -0.25 )\n"
                   "\t\tLayer = '画面手前の演出関連(3)'\n"
                   "\t\tScale = ( -2 , 1 , 1 , 1 )\n"
                   "\t\tPatternCount = 0x10\n"
                   "\t\tPatternInterval = abc\n"
                   "\t\tLayer = 'デバッグ情報の表示用レイヤー'\n"
                   "\t\tFirstPattern = Ship\n"
                   "\t\tForceCoord = ( TRUE , FALSE , FALSE , FALSE , FALSE , TRUE )\n"
                   "\t}\n}\n"),
              1);
    CGDrawerDesc* d = Manager().GetDrawerDesc("D");
    EXPECT_EQ(d->GetLayerCount(), 1);
    EXPECT_EQ(d->GetLayer(0), 30);
    EXPECT_EQ(d->GetScale(0), -2.0f);
    EXPECT_EQ(d->GetPatternCount(), 16);
    EXPECT_EQ(d->GetPatternInterval(), 0);  // a word where a number belongs reads as 0
    EXPECT_EQ(d->GetForceCoordValue(1), -2.0f);
    EXPECT_EQ(d->GetForceCoordValue(5), -0.25f);
    EXPECT_EQ(d->GetForceCoord(0), 1);
    EXPECT_EQ(d->GetForceCoord(5), 1);
}

// The misspelt "Sheild( 5 )" is reported token by token, with four invalid-command messages for
// Sheild, (, 5 and ). The read still succeeds, and Typo keeps the default shield 1. A hit area is
// stored as the per-axis minimum then maximum, so (5, -6, 7, -5, 6, -7) becomes -5, -6, -7, 5, 6,
// 7, and the second HitArea replaces the first.
TEST_F(ReaderTest, ScriptComponentKeywords)
{
    ASSERT_EQ(Read("ComponentProperty{\n"
                   "\tScriptComponent( Typo ){\n\t\tSheild( 5 )\n\t}\n"
                   "\tScriptComponent( Boxes ){\n"
                   "\t\tHitArea( 1 , 1 , 1 , 2 , 2 , 2 )\n"
                   "\t\tHitArea( 5 , -6 , 7 , -5 , 6 , -7 )\n"
                   "\t\tMover( A ) Mover( B ) Drawer( C )\n"
                   "\t\tScore( -5 ) Power( 0x20 ) EnableAttacking( FALSE )\n"
                   "\t}\n"
                   "\tScriptComponent( Boxes ){\n\t\tShield( 2 )\n\t}\n"
                   "}\n"),
              1);
    std::string e = Errors();
    for (const char* token : {"[Sheild]", "[(]", "[5]", "[)]"}) {
        EXPECT_NE(e.find(std::string("CGPropReader::OnComponentProperty_ScriptComponent : " + path.string() + " 3行目 不正なコマンド ") + token),
                  std::string::npos)
            << token;
    }
    EXPECT_EQ(CountOf(e, "不正なコマンド"), 4);
    EXPECT_EQ(Manager().GetProp("Typo")->GetShield(), 1);

    // Same name twice: two properties, the name finds the later.
    EXPECT_EQ(Manager().GetPropCount(), 3);
    // Two "Boxes" entries make two properties, and the name finds the later one, at index 2.
    EXPECT_EQ(Manager().GetProp("Boxes"), Manager().GetPropByIndex(2));
    CGProp* p = Manager().GetPropByIndex(1);
    ASSERT_EQ(p->GetHitAreaModelCount(), 1);
    const float box[6] = {-5, -6, -7, 5, 6, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p->GetHitAreaModel(0)->GetValue(i), box[i]);
    EXPECT_EQ(p->GetMoverDescCount(), 2);
    EXPECT_EQ(p->GetMoverDesc(1), "B");
    EXPECT_EQ(p->GetMoverDescIndex(1), -1);  // no such description: silent
    EXPECT_EQ(p->GetScore(), -5);
    // 0x20 is read as 32.
    EXPECT_EQ(p->GetPower(), 32);
    EXPECT_EQ(p->GetEnableAttacking(), 0);
    EXPECT_EQ(Manager().GetPropByIndex(2)->GetShield(), 2);
}

// A time-chart mover naming no existing chart logs one error but does not fail the read, and its
// chart index stays -1; a drawer pattern that cannot be resolved, by contrast, fails the read.
TEST_F(ReaderTest, MoverDescriptionsEmbeddedAndUnknownChart)
{
    ASSERT_EQ(Read("MoverDesc{\n\tEmbedded( Built ) = ( 7 )\n\tTimeChart( Lost ) = ( NoSuchChart )\n}\n"), 1);
    EXPECT_EQ(Errors(),
              "CGMoverDesc::NameResolve : MoverDesc [Lost] のタイムチャート [NoSuchChart] は登録されていません。\n");
    EXPECT_EQ(Manager().GetMoverDesc("Built")->GetEmbeddedCode(), 7);
    EXPECT_EQ(Manager().GetMoverDesc("Lost")->GetTimeChartIndex(), -1);
}

// ---------------------------------------------------------------------------
// Time charts.

struct FrameCase {
    // event 0, 1 or 2 puts the entry in the Initialize, Destruct or Damage list; -1 means a timed
    // entry with the end kind and frames given.
    const char* frame;
    int32_t event, endKind, start, end;
};

class FrameFormTest : public ReaderTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(FrameFormTest, ReadsAsWritten)
{
    const FrameCase& c = GetParam();
    // SetAlpha takes only a frame and a value, so the frame text is the only thing that varies.
    ASSERT_EQ(Read(Charts(std::string("\tMover( A ){\n\t\tSetAlpha( ") + c.frame + " , 1 )\n\t}\n")), 1);
    CGMTCData* chart = Manager().GetMTCData("A");
    ASSERT_NE(chart, nullptr);
    if (c.event >= 0) {
        EXPECT_EQ(chart->GetComSetCount(), 0);
        EXPECT_EQ(chart->GetEventComSetCount(c.event), 1);
        return;
    }
    ASSERT_EQ(chart->GetComSetCount(), 1);
    EXPECT_EQ(chart->GetEndFrameSpec(0), c.endKind);
    EXPECT_EQ(chart->GetStartFrame(0), c.start);
    EXPECT_EQ(chart->GetEndFrame(0), c.end);
}

// "5 to 3" keeps its reversed range as written, and "Init" is no event keyword, so it reads as
// frame 0. "10 to end" is a range ending at 0. "99999999999", too large for 32 bits, is clamped to
// 2147483647.
INSTANTIATE_TEST_SUITE_P(Forms, FrameFormTest,
                         testing::Values(FrameCase{"10", -1, EndFrame_Single, 10, 0},
                                         FrameCase{"10 to 20", -1, EndFrame_Range, 10, 20},
                                         FrameCase{"10 to Infinite", -1, EndFrame_Infinite, 10, 0},
                                         FrameCase{"5 to 3", -1, EndFrame_Range, 5, 3},
                                         FrameCase{"Initialize", 0, 0, 0, 0},
                                         FrameCase{"Destruct", 1, 0, 0, 0},
                                         FrameCase{"Damage", 2, 0, 0, 0},
                                         FrameCase{"Init", -1, EndFrame_Single, 0, 0},
                                         FrameCase{"10 to end", -1, EndFrame_Range, 10, 0},
                                         FrameCase{"99999999999", -1, EndFrame_Single, 2147483647, 0}));

struct CommandCase {
    const char* command;
    const char* dump;
};

class CommandTest : public ReaderTest, public testing::WithParamInterface<CommandCase> {};

// Each keyword must produce one timed entry whose dump matches; the frame argument never appears
// in the dump.
TEST_P(CommandTest, BuildsItsCode)
{
    ASSERT_EQ(Read(Charts(std::string("\tMover( A ){\n\t\t") + GetParam().command + "\n\t}\n")), 1)
        << GetParam().command;
    EXPECT_EQ(DumpComSet(OnlyCommand()), GetParam().dump);
}

// Axis names map to X 0, Y 1, Z 2, Rx 3, Ry 4, Rz 5, and XYPOLAR_RZ maps to 2. A random value of
// width 0, such as rnd( TRUE , FALSE ), dumps as a plain 1. A PlayWav sound stays at -1 with
// attribute 1.
INSTANTIATE_TEST_SUITE_P(
    Keywords, CommandTest,
    testing::Values(
        CommandCase{"SetExist( 0 , FALSE )", "code 0 attr 0 L[ ] F[ ] B[ 0 ] S[ ]"},
        CommandCase{"StopMove( 0 )", "code 1 attr 0 L[ ] F[ ] B[ ] S[ ]"},
        CommandCase{"SetPos( 0 , Rz , rnd( 10 , 5 , -2 ) )", "code 2 attr 0 L[ 5 ] F[ 10~5@-2 ] B[ ] S[ ]"},
        CommandCase{"SetAlpha( 0 , 0.5 )", "code 3 attr 0 L[ ] F[ 0.5 ] B[ ] S[ ]"},
        CommandCase{"AddPos( 0 , Y , -1.5 )", "code 4 attr 0 L[ 1 ] F[ -1.5 ] B[ ] S[ ]"},
        CommandCase{"AddAlpha( 0 , -0.1 )", "code 5 attr 0 L[ ] F[ -0.1 ] B[ ] S[ ]"},
        CommandCase{"SetVel( 0 , Z , 3 )", "code 6 attr 0 L[ 2 ] F[ 3 ] B[ ] S[ ]"},
        CommandCase{"AddVel( 0 , Rx , 1 )", "code 7 attr 0 L[ 3 ] F[ 1 ] B[ ] S[ ]"},
        CommandCase{"AddAlphaVel( 0 , 0.25 )", "code 8 attr 0 L[ ] F[ 0.25 ] B[ ] S[ ]"},
        CommandCase{"SetAcc( 0 , Ry , 2 )", "code 9 attr 0 L[ 4 ] F[ 2 ] B[ ] S[ ]"},
        CommandCase{"SetAlphaAcc( 0 , 0.5 )", "code 10 attr 0 L[ ] F[ 0.5 ] B[ ] S[ ]"},
        CommandCase{"AddAcc( 0 , X , 2 )", "code 11 attr 0 L[ 0 ] F[ 2 ] B[ ] S[ ]"},
        CommandCase{"AddAlphaAcc( 0 , 0.5 )", "code 12 attr 0 L[ ] F[ 0.5 ] B[ ] S[ ]"},
        CommandCase{"SpecifyNextFrame( 30 , 12 )", "code 13 attr 0 L[ 12 ] F[ ] B[ ] S[ ]"},
        CommandCase{"SpecifyNextFrame( 30 , rnd( 1 , 2 , 0 ) )", "code 13 attr 0 L[ 1~2@0 ] F[ ] B[ ] S[ ]"},
        CommandCase{"SetCoordType( 0 , XYPOLAR_RZ )", "code 14 attr 0 L[ 2 ] F[ ] B[ ] S[ ]"},
        CommandCase{"PosTo( 0 , X , 100 , 2 )", "code 18 attr 0 L[ 0 ] F[ 100 2 ] B[ ] S[ ]"},
        CommandCase{"PosToByAcc( 0 , Y , 100 , 0.5 , rnd( TRUE , FALSE ) )",
                    "code 19 attr 0 L[ 1 ] F[ 100 0.5 ] B[ 1 ] S[ ]"},
        CommandCase{"VelTo( 0 , X , -4 , 0.1 )", "code 20 attr 0 L[ 0 ] F[ -4 0.1 ] B[ ] S[ ]"},
        CommandCase{"SetHitArea( 0 , -1 , -2 , -3 , 1 , 2 , rnd( 3 , 1 , 0 ) )",
                    "code 21 attr 0 L[ ] F[ -1 -2 -3 1 2 3~1@0 ] B[ ] S[ ]"},
        CommandCase{"EnableDamaging( 0 , rnd( FALSE , TRUE ) )", "code 23 attr 0 L[ ] F[ ] B[ 0~1@0 ] S[ ]"},
        CommandCase{"EnableAttacking( 0 , TRUE )", "code 24 attr 0 L[ ] F[ ] B[ 1 ] S[ ]"},
        CommandCase{"SetShield( 0 , rnd( 10 , 5 , 0 ) )", "code 25 attr 0 L[ 10~5@0 ] F[ ] B[ ] S[ ]"},
        CommandCase{"SetPower( 0 , -3 )", "code 26 attr 0 L[ -3 ] F[ ] B[ ] S[ ]"},
        CommandCase{"PlayWav( 0 , Boom )", "code 27 attr 1 L[ -1 ] F[ ] B[ ] S[ 'Boom' ]"}));

struct ReplicatorCase {
    const char* what;
    std::string command;
    std::string longs;   // L0..L6 as dumped
    std::string tail;    // B[ ... ] S[ ... ]
};

class ReplicatorTest : public ReaderTest, public testing::WithParamInterface<ReplicatorCase> {};

// The dump is cut before " F[" to check code and longs, and taken from "B[" on for booleans and
// strings, skipping the 63 floats.
TEST_P(ReplicatorTest, Clauses)
{
    const ReplicatorCase& c = GetParam();
    ASSERT_EQ(Read(Charts("\tMover( A ){\n\t\t" + c.command + "\n\t}\n")), 1) << c.what;
    std::string dump = DumpComSet(OnlyCommand());
    EXPECT_EQ(dump.substr(0, dump.find(" F[")), "code 17 attr 0 L[ " + c.longs + " ]") << c.what;
    EXPECT_EQ(dump.substr(dump.find(" B[") + 1), c.tail) << c.what;
}

// All three keywords build code 17. The four numbers after the frame become longs 0 to 3. Enemy
// and EneShot write category 9 and 10, while Component takes a named category: 爆発 gives 12 and ボム
// 8. Unregistered names leave property -1 and sound -2. A slave clause sets boolean 0 to 1 and
// boolean 1 to its argument; without one the booleans are 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReplicatorTest,
    testing::Values(
        ReplicatorCase{"no clauses", "ReplicatorEnemy( 0 , 1 , 2 , 3 , 2 , -1 , Zako" + Floats() + " )",
                       "1 2 3 2 9 -1 -2", "B[ 0 1 ] S[ 'Zako' '' ]"},
        ReplicatorCase{"follow FALSE", "ReplicatorEneShot( 0 , 1 , 1 , 1 , 0 , -1 , S" + Floats() +
                                           " ) as Slave( FALSE )",
                       "1 1 1 0 10 -1 -2", "B[ 1 0 ] S[ 'S' '' ]"},
        ReplicatorCase{"sound", "ReplicatorComponent( 0 , 4 , 10 , 2 , 0 , 爆発 , -1 , E" + Floats() +
                                    " ) , PlayWav( se )",
                       "4 10 2 0 12 -1 -2", "B[ 0 1 ] S[ 'E' 'se' ]"},
        ReplicatorCase{"both, random counts", "ReplicatorComponent( 0 , rnd( 2 , 2 , 0 ) , 10 , 1 , 0 , ボム , 3 , B" +
                                                  Floats() + " ) as Slave( TRUE ) , PlayWav( se )",
                       "2~2@0 10 1 0 8 -1 -2", "B[ 1 1 ] S[ 'B' 'se' ]"}));

// Overrides at slots 0, 20, 21 and 62, the first and last included, must land at the same slots,
// and the random one keeps width 2.
TEST_F(ReaderTest, ReplicatorFloatsKeepTheirOrderAndRandomSpread)
{
    ASSERT_EQ(Read(Charts("\tMover( A ){\n\t\tReplicatorEnemy( 0 , 1 , 1 , 1 , 0 , -1 , Z" +
                          Floats({{0, "-5"}, {20, "1.5"}, {21, "rnd( 1 , 2 , 0 )"}, {62, "7"}}) + " )\n\t}\n")),
              1);
    const CGComSet* c = OnlyCommand();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetFloatCount(), 63);
    EXPECT_EQ(Rnd(*c->GetFloat(0)), "-5");
    EXPECT_EQ(Rnd(*c->GetFloat(20)), "1.5");
    EXPECT_EQ(Rnd(*c->GetFloat(21)), "1~2@0");
    EXPECT_EQ(Rnd(*c->GetFloat(62)), "7");
}

// The second entry for A, here MTCData, replaces the first whole, so only its SetExist remains;
// Empty still counts, making 2 charts. ClipAreaX stores the smaller value at 0 and the larger at 3
// whatever the written order, and the later call wins. The untouched y bound keeps its default
// -300, and an unknown axis Q in RotSequence is stored as -1.
TEST_F(ReaderTest, ChartSettingsAndRepeatedEntries)
{
    ASSERT_EQ(Read(Charts("\tMover( A ){\n\t\tStopMove( 1 )\n\t\tStopMove( 2 )\n\t}\n"
                          "\tMover( Empty ){\n\t}\n"
                          "\tMTCData( A ){\n"
                          "\t\tClipAreaX( 100 , -100 )\n\t\tClipAreaX( 50 , -50 )\n"
                          "\t\tClipAreaZ( -1 , 1 )\n\t\tRotSequence( X , Q , Z )\n"
                          "\t\tSetExist( 3 , FALSE )\n"
                          "\t}\n")),
              1);
    EXPECT_EQ(Manager().GetMTCDataCount(), 2);
    CGMTCData* a = Manager().GetMTCData("A");
    ASSERT_EQ(a->GetComSetCount(), 1);  // only the later entry's commands
    EXPECT_EQ(a->GetComSet(0)->GetCode(), 0);
    EXPECT_EQ(a->GetClipArea()[0], -50.0f);
    EXPECT_EQ(a->GetClipArea()[3], 50.0f);
    EXPECT_EQ(a->GetClipArea()[1], -300.0f);
    EXPECT_EQ(a->GetClipArea()[2], -1.0f);
    EXPECT_EQ(a->GetRotSequence()[0], 0);
    EXPECT_EQ(a->GetRotSequence()[1], -1);
    EXPECT_EQ(a->GetRotSequence()[2], 2);
    CGMTCData* empty = Manager().GetMTCData("Empty");
    // A chart with no settings dumps the default clip box and rotation.
    EXPECT_EQ(DumpChart(*empty), "chart Empty\n  clip -400 -300 -100 400 300 100 rot 102\n");
}

TEST_F(ReaderTest, ChartsReachTheManagerInTheChartTablesKeyOrder)
{
    // Buckets by byte sum modulo 10: "B" 6, "K" 5, "A" 5; within a bucket, first written first.
    ASSERT_EQ(Read(Charts("\tMover( B ){ }\n\tMover( K ){ }\n\tMover( A ){ }\n")), 1);
    // K, written before A in bucket 5, comes first, then A, then B from bucket 6.
    EXPECT_EQ(Manager().GetMTCDataIndex("K"), 0);
    EXPECT_EQ(Manager().GetMTCDataIndex("A"), 1);
    EXPECT_EQ(Manager().GetMTCDataIndex("B"), 2);

    // The charts move to the manager: the reader keeps their names, empty.
    path = dir / "moved.cfg";
    // A separate reader is run so its chart table can be inspected after the handover.
    WriteText(path, Charts("\tMover( A ){\n\t\tStopMove( 2 )\n\t\tSetExist( Initialize , FALSE )\n\t}\n"));
    CGPropReader reader;
    ASSERT_EQ(reader.Initialize(), 1);
    ASSERT_EQ(reader.LoadFile(path.c_str()), 1);
    ASSERT_EQ(reader.Exec(), 1);
    CGMTCData* a = Manager().GetMTCData("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Text(a->GetName()), std::string("A"));
    ASSERT_EQ(a->GetComSetCount(), 1);
    EXPECT_EQ(a->GetComSet(0)->GetCode(), ComSet_StopMove);
    ASSERT_EQ(a->GetEventComSetCount(0), 1);
    EXPECT_EQ(a->GetEventComSet(0, 0)->GetCode(), ComSet_SetExist);
    // The reader still knows the name A, but after the move its chart holds no timed or event
    // entries.
    ASSERT_TRUE(reader.GetCharts().Contains("A"));
    EXPECT_EQ(reader.GetCharts().Find("A").GetComSetCount(), 0);
    EXPECT_EQ(reader.GetCharts().Find("A").GetEventComSetCount(0), 0);
}

// ---------------------------------------------------------------------------
// A data file as the editor saves it (headers, tabs, six decimals, its own
// view-setting block) reads back field by field.

TEST_F(ReaderTest, EditorSavedFileLoads)
{
    // A file in the editor's style: CRLF line ends, tabs before "=", and six-decimal numbers. "#"
    // lines appear even inside an argument list, and a replicator is spread over many lines. A
    // sprite scale has two values, and the sprite counts use the names SPCount and SPStep. The
    // view-setting block at the end is skipped.
    names.objects["Ship"] = 4;
    names.sprites["Spark0"] = 9;
    // Twenty-one zeros over four lines. These lines end in "\n" alone, so the file mixes line
    // ends.
    const std::string zeros21 = "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
                                "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
                                "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
                                "\t\t\t, 0.000000 , 0.000000 , 0.000000\n";
    std::string text =
        "#=====================================================================\r\n"
        "#  コンポーネントの特性定義\r\n"
        "#=====================================================================\r\n"
        "ComponentProperty{\r\n"
        "\tScriptComponent( Zako ){\r\n"
        "\t\tMover( ZakoMove )\r\n"
        "\t\tDrawer( ZakoBody )\r\n"
        "\t\tHitAreaModel( NOP , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 )\r\n"
        "\t\tEnableDamaging( TRUE )\r\n"
        "\t\tEnableAttacking( FALSE )\r\n"
        "\t\tShield( 10 )\r\n"
        "\t\tPower( 1 )\r\n"
        "\t\tScore( 0 )\r\n"
        "\t}\r\n"
        "\r\n"
        "\tEmbeddedComponent( Item3 ) = ( 3 )\r\n"
        "}\r\n"
        "\r\n"
        "MoverDesc{\r\n"
        "\tTimeChart( ZakoMove )\t= ( ZakoChart )\r\n"
        "\tEmbedded( Built )\t= ( 2 )\r\n"
        "}\r\n"
        "\r\n"
        "DrawerDesc{\r\n"
        "\tSolid( ZakoBody )\t= {\r\n"
        "\t\tFirstPattern\t= Ship\r\n"
        "\t\tScale\t\t\t= ( 1.000000 , 1.000000 , 1.000000 , 1.000000 )\r\n"
        "\t\tLayer\t\t\t= '３Ｄオブジェクト'\r\n"
        "\t\tPatternCount\t= 1\r\n"
        "\t\tPatternInterval\t= 1\r\n"
        "\t\tForceCoord\t\t= ( FALSE , FALSE , FALSE , FALSE , FALSE , FALSE )\r\n"
        "\t\tForceCoordValue\t= ( 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 )\r\n"
        "\t}\r\n"
        "\tSprite( Sparks )\t= {\r\n"
        "\t\tFirstPattern\t= Spark0\r\n"
        "\t\tScale\t\t\t= ( 2.000000 , 2.000000 )\r\n"
        "\t\tLayer\t\t\t= '平面画像'\r\n"
        "\t\tFrames\t\t\t= 64\r\n"
        "\t\tSPCount\t\t\t= 16\r\n"
        "\t\tSPStep\t\t\t= 4\r\n"
        "\t}\r\n"
        "}\r\n"
        "\r\n"
        "MovTimeChart{\r\n"
        "\tMTCData( ZakoChart ){\r\n"
        "\t\t# <<< 初期化 >>>\r\n"
        "\t\tSetPos( Initialize , Rz , rnd( 10.000000 , 5.000000 , -2.000000 ) )\r\n"
        "\t\tEnableDamaging( Initialize , rnd( FALSE , TRUE ) )\r\n"
        "\r\n"
        "\t\t# <<< 破壊 >>>\r\n"
        "\r\n"
        "\t\t# <<< ダメージ >>>\r\n"
        "\r\n"
        "\t\t# <<< タイムチャート >>>\r\n"
        "\t\tSetHitArea( 5 to Infinite , -1.000000 , -1.000000 , -1.000000 , 1.000000 , 1.000000, 1.000000 )\r\n"
        "\t\tSpecifyNextFrame( 10 to 20 , rnd( 5 , 3 , 0 ) )\r\n"
        "\t\tReplicatorComponent( 30\r\n"
        "\t\t\t, rnd( 3 , 1 , 0 ) , 10 , 1\r\n"
        "\t\t\t, 0\r\n"
        "\t\t\t, 敵弾\r\n"
        "\t\t\t, -1 , Zako\r\n"
        "\t\t\t# <<< 基本情報 >>>\r\n"
        "\t\t\t, 0.000000 , rnd( 1.000000 , 2.000000 , 0.000000 ) , 0.000000 , 0.000000 , 0.000000 , 0.000000\r\n"
        "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\r\n"
        "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\r\n"
        "\t\t\t, 1.000000 , 0.000000 , 0.000000\r\n"
        "\t\t\t# <<< テンプレート増分 >>>\r\n" +
        zeros21 + "\t\t\t# <<< フレーム増分 >>>\r\n" + zeros21 +
        "\t\t\t) as Slave( FALSE )\r\n"
        "\t\t\t, PlayWav( Boom )\r\n"
        "\r\n"
        "\t\t# <<< クリッピングエリア >>>\r\n"
        "\t\tClipAreaX( -400.000000 , 400.000000 )\r\n"
        "\t\tClipAreaY( -300.000000 , 300.000000 )\r\n"
        "\t\tClipAreaZ( -100.000000 , 100.000000 )\r\n"
        "\r\n"
        "\t\t# <<< 回転評価順 >>>\r\n"
        "\t\tRotSequence( Y , X , Z )\r\n"
        "\t}\r\n"
        "}\r\n"
        "\r\n"
        "VostrelSetting{\r\n"
        "\tMover( ZakoMove ){\r\n"
        "\t\tCamera( 0.000000 , 0.000000 , -500.000000 )\r\n"
        "\t}\r\n"
        "}\r\n";
    ASSERT_EQ(Read(text), 1);
    CGPropManager& pm = Manager();
    CGProp* zako = pm.GetProp("Zako");
    ASSERT_EQ(zako->GetHitAreaModelCount(), 1);
    EXPECT_EQ(zako->GetHitAreaModel(0), nullptr);  // NOP: no model
    EXPECT_EQ(zako->GetEnableAttacking(), 0);
    EXPECT_EQ(zako->GetShield(), 10);
    EXPECT_EQ(pm.GetMoverDesc("Built")->GetEmbeddedCode(), 2);
    EXPECT_EQ(pm.GetDrawerDesc("ZakoBody")->GetPatternIndex(), 4);
    // SPStep is read as the sprite's pattern interval.
    EXPECT_EQ(pm.GetDrawerDesc("Sparks")->GetPatternInterval(), 4);
    CGMTCData* chart = pm.GetMTCData("ZakoChart");
    // Event list 0 holds the two Initialize commands in file order.
    EXPECT_EQ(DumpComSet(chart->GetEventComSet(0, 0)), "code 2 attr 0 L[ 5 ] F[ 10~5@-2 ] B[ ] S[ ]");
    EXPECT_EQ(DumpComSet(chart->GetEventComSet(0, 1)), "code 23 attr 0 L[ ] F[ ] B[ 0~1@0 ] S[ ]");
    // The timed entries are SetHitArea, SpecifyNextFrame and the replicator.
    EXPECT_EQ(chart->GetComSetCount(), 3);
    EXPECT_EQ(DumpComSet(chart->GetComSet(1)), "code 13 attr 0 L[ 5~3@0 ] F[ ] B[ ] S[ ]");
    const CGComSet* rep = chart->GetComSet(2);
    EXPECT_EQ(Rnd(*rep->GetLong(0)), "3~1@0");
    EXPECT_EQ(rep->GetLong(4)->GetValue(), 10);
    // The property name Zako resolves to its index, replacing the -1 written before it.
    EXPECT_EQ(rep->GetLong(5)->GetValue(), pm.GetPropIndex("Zako"));
    EXPECT_EQ(Rnd(*rep->GetFloat(1)), "1~2@0");
    // Float 18 is the 1.000000 that opens the fourth line of the first group, after 6 + 6 + 6
    // values.
    EXPECT_EQ(rep->GetFloat(18)->GetValue(), 1.0f);
    // "as Slave( FALSE )" gives booleans 1 and 0.
    EXPECT_EQ(rep->GetBOOL(0)->GetValue(), 1);
    EXPECT_EQ(rep->GetBOOL(1)->GetValue(), 0);
    EXPECT_EQ(rep->GetString(1), "Boom");

    // Reading the same file again gives the same manager.
    const std::string first = Dump(pm);
    ASSERT_EQ(pm.Initialize(), 1);
    ASSERT_EQ(Read(text, "again.cfg"), 1);
    EXPECT_EQ(Dump(pm), first);
}

}  // namespace
