// The editor's script writer: written forms byte for byte, the block layout,
// the data file's line ends and code page, and round trips through the game's
// property reader and the editor's view-setting reader, over a fixture of
// every form and over every property script the content ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "editor/core/DataFile.h"
#include "editor/core/VLXSettingReader.h"
#include "editor/engine/ScriptText.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/editor/EditorTestKit.h"

using editortest::Join;
using editortest::ReadProps;
namespace fs = std::filesystem;

namespace {

// Tests on this fixture write scripts from the property manager. Both readers then load them back
// into the same manager and a table.
class WriterTest : public mztest::PropFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first so the manager exists before the scene DG control is set.
        PropFixture::SetUp();
        SetSceneDGControl(&any);
        // The table starts with ten buckets. SaveAndReload later replaces it with the table the
        // reader built.
        table.SetBucketCount(10);
    }
    // The whole data file as the editor saves it, read back by both readers
    // into the manager and a fresh table; the reader results.
    std::pair<int, int> SaveAndReload(const std::string& name, std::string* written = nullptr)
    {
        fs::path path = dir / name;
        // The current table is passed to the data-file generator, which can add mover records to
        // it, as the second-save test shows.
        std::string text = vlxfile::JoinCrLf(vlxfile::GenerateDataFile(table));
        if (written) *written = text;
        mztest::WriteText(path, text);
        int props = ReadProps(path);
        CGVLXSettingReader settings;
        // The && chain stops at the first failing step, so views is 1 only when initialize, load
        // and exec all succeed.
        int views = settings.Initialize() && settings.LoadFile(path.c_str()) && settings.Exec();
        // Keeping the reader's table means a later save starts from exactly what was read back.
        table = settings.GetSettingTable();
        return {props, views};
    }
    CGMTCData* AddChart(const char* name)
    {
        // AddMTCData returns the new chart's index, which is turned into a pointer here.
        return Manager().GetMTCDataByIndex(Manager().AddMTCData(name));
    }
    std::string Script() { return Join(Manager().GenerateScript()); }

    editortest::AnyNameDG any;
    CVLXSettingTable table;
};

// Takes ownership of c and writes it at a timed single frame 0 by default. A factory that returns
// null yields "null", a mismatch rather than a crash.
std::string Line(CGComSet* c, const CGFrameDesc& f = CGFrameDesc(-1, EndFrame_Single, 0, 0))
{
    std::unique_ptr<CGComSet> owned(c);
    return c ? c->GenerateScript(f).GetText() : "null";
}

CGRndFloat R(float v, float w = 0, float o = 0)
{
    return CGRndFloat(v, w, o);
}

}  // namespace

// ---------------------------------------------------------------------------
// Written forms.

TEST(WrittenForms, CommandsAndFramesAreWrittenAsTheReaderTakesThem)
{
    // Marking the first and last of the 63 values shows the block layout: 21 values per block
    // (6+6+6+3), so 1.5 opens the basic block and -2 closes the frame-increment block.
    float floats[63] = {};
    floats[0] = 1.5f;
    floats[62] = -2.0f;
    // The frame descriptions show the prefixes. A first field of 0, 1 or 2 prints Initialize,
    // Destruct or Damage, and -1 prints the start frame. End type 1 adds "to Infinite" and type 2
    // adds "to" and the end frame. A nonzero width or offset switches a value to rnd( ... ). Axis
    // 5 prints Rz, axis 7 prints "?", and an empty wav name prints undefined.
    const struct {
        CGComSet* set;
        CGFrameDesc frame;
        const char* text;
    } cases[] = {
        {CGComSet::CreateSetExist(CGRndBOOL(1, 0, 0)), CGFrameDesc(0, 0, 0, 0), "\t\tSetExist( Initialize , TRUE )\n"},
        {CGComSet::CreateSetExist(CGRndBOOL(0, 1, 0)), CGFrameDesc(-1, 0, 3, 0),
         "\t\tSetExist( 3 , rnd( FALSE , TRUE ) )\n"},
        {CGComSet::CreateStopMove(), CGFrameDesc(1, 0, 0, 0), "\t\tStopMove( Destruct )\n"},
        {CGComSet::CreateSetPos(5, R(10, 5, -2)), CGFrameDesc(-1, 0, 0, 0),
         "\t\tSetPos( 0 , Rz , rnd( 10.000000 , 5.000000 , -2.000000 ) )\n"},
        {CGComSet::CreateAddVel(1, R(-400)), CGFrameDesc(-1, 2, 10, 20), "\t\tAddVel( 10 to 20 , Y , -400.000000 )\n"},
        {CGComSet::CreateSetAlphaAcc(R(0.25f)), CGFrameDesc(-1, 1, 5, 0),
         "\t\tSetAlphaAcc( 5 to Infinite , 0.250000 )\n"},
        {CGComSet::CreateSetAcc(7, R(1)), CGFrameDesc(2, 0, 0, 0), "\t\tSetAcc( Damage , ? , 1.000000 )\n"},
        {CGComSet::CreateSpecifyNextFrame(12), CGFrameDesc(), "\t\tSpecifyNextFrame( 0 , 12 )\n"},
        {CGComSet::CreateSetCoordType(2), CGFrameDesc(), "\t\tSetCoordType( 0 , XYPOLAR_RZ )\n"},
        {CGComSet::CreatePosTo(5, R(100), R(2)), CGFrameDesc(), "\t\tPosTo( 0 , Rz , 100.000000 , 2.000000 )\n"},
        {CGComSet::CreatePosToByAcc(0, R(1), R(2), CGRndBOOL(1, 0, 0)), CGFrameDesc(),
         "\t\tPosToByAcc( 0 , X , 1.000000 , 2.000000 , TRUE )\n"},
        {CGComSet::CreateSetHitArea(R(1), R(2), R(3), R(4), R(5), R(6)), CGFrameDesc(),
         "\t\tSetHitArea( 0 , 1.000000 , 2.000000 , 3.000000 , 4.000000, 5.000000 , 6.000000 )\n"},
        {CGComSet::CreateSetShield(CGRndLong(30, 10, 5)), CGFrameDesc(), "\t\tSetShield( 0 , rnd( 30 , 10 , 5 ) )\n"},
        {CGComSet::CreatePlayWav("", -1), CGFrameDesc(), "\t\tPlayWav( 0 , undefined )\n"},
        {CGComSet::CreatePlayWav("se a", -1), CGFrameDesc(), "\t\tPlayWav( 0 , 'se a' )\n"},
        {CGComSet::CreateDamage(CGRndLong(1, 0, 0)), CGFrameDesc(),
         "\t\t# 対応していないコマンドコードが指定されています。\n"},
        {CGComSet::CreateReplicatorEnemy(1, 2, 3, 0, -1, -1, "2way", floats, FALSE, FALSE, ""), CGFrameDesc(),
         "\t\tReplicatorEnemy( 0\n\t\t\t, 1 , 2 , 3\n\t\t\t, 0 , -1\n\t\t\t, '2way'\n"
         "\t\t\t# <<< 基本情報 >>>\n"
         "\t\t\t, 1.500000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t# <<< テンプレート増分 >>>\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t# <<< フレーム増分 >>>\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000 , 0.000000\n"
         "\t\t\t, 0.000000 , 0.000000 , -2.000000\n"
         "\t\t\t)\n"},
    };
    // Line takes and frees each command.
    for (const auto& c : cases) EXPECT_EQ(Line(c.set, c.frame), c.text);
}

TEST(WrittenForms, ReplicatorComponentCarriesItsCategoryAndClauses)
{
    // The float array may be null here. Only the head, up to the first comment line, and the tail,
    // from the last closing line, are compared, so the three float blocks are skipped.
    std::unique_ptr<CGComSet> c(
        CGComSet::CreateReplicatorComponent(1, 1, 1, 2, 9, -1, -1, "", nullptr, TRUE, FALSE, "shot"));
    ASSERT_NE(c, nullptr);
    std::string text = c->GenerateScript(CGFrameDesc()).GetText();
    EXPECT_EQ(text.substr(0, text.find("\t\t\t#")),
              "\t\tReplicatorComponent( 0\n\t\t\t, 1 , 1 , 1\n\t\t\t, 2\n\t\t\t, 敵\n\t\t\t, -1 , UnDefined\n");
    // The trailing clause writes the wav name bare, unlike the quoted form of a PlayWav command.
    EXPECT_EQ(text.substr(text.rfind("\t\t\t)")), "\t\t\t) as Slave( FALSE )\n\t\t\t, PlayWav( shot )\n");
}

TEST(WrittenForms, NamesThatAreNoPlainTokenAreQuoted)
{
    // The cases show the rules. A leading digit or dot, a space, parentheses, '#', or a brace
    // forces quotes, and so does the empty name. A leading minus, an apostrophe, and multibyte
    // text stay bare.
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"Zako1", "Zako1"},  {"a b", "'a b'"},   {"2way", "'2way'"},       {"(x)", "'(x)'"},
        {".5", "'.5'"},      {"x#y", "'x#y'"}, {"-5", "-5"},             {"it's", "it's"},
        {"敵機", "敵機"},    {"", "''"},       {"表{", "'表{'"},
        // 0x95 0x5C is one character whose second byte is a backslash.
        {"\x95\x5C", "\x95\x5C"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(vlxtext::Name(CGStr(c.name)).GetText()), c.written) << c.name;
}

// ---------------------------------------------------------------------------
// Blocks and the data file.

TEST_F(WriterTest, AnEmptyManagerGivesFourHeadersAndFourEmptyBlocks)
{
    std::string text = Script();
    // Each of the four blocks is preceded by a header framed by two rule lines, which gives the
    // eight counted at the end.
    EXPECT_NE(text.find("#  コンポーネントの特性定義\n#====="), std::string::npos);
    EXPECT_NE(text.find("ComponentProperty{\n}\n\n#===="), std::string::npos);
    EXPECT_NE(text.find("MoverDesc{\n}\n\n"), std::string::npos);
    EXPECT_NE(text.find("DrawerDesc{\n}\n\n"), std::string::npos);
    // The last 17 characters hold the final, empty chart block.
    EXPECT_EQ(text.substr(text.size() - 17), "\nMovTimeChart{\n}\n");
    EXPECT_EQ(mztest::Count(text, "#=====================================================================\n"), 8);
}

TEST_F(WriterTest, ChartsAreSeparatedAndMoversAreNot)
{
    AddChart("A");
    AddChart("B");
    for (const char* m : {"M1", "M2"}) {
        CGMoverDesc* d = Manager().GetMoverDescByIndex(Manager().AddMoverDesc(m));
        // Both movers point at chart A, so each writes a TimeChart line naming it.
        d->ConfigureTimeChart("A");
    }
    std::string text = Script();
    // Mover entries follow one another with no blank line between them.
    EXPECT_NE(text.find("MoverDesc{\n\tTimeChart( M1 )\t= ( A )\n\tTimeChart( M2 )\t= ( A )\n}\n"), std::string::npos);
    // A fresh chart writes empty headings for its four command lists, then the default clip ranges
    // of 400, 300 and 100 on each side, and the rotation order Y, X, Z.
    const std::string chartA =
        "\tMTCData( A ){\n"
        "\t\t# <<< 初期化 >>>\n\n\t\t# <<< 破壊 >>>\n\n\t\t# <<< ダメージ >>>\n\n"
        "\t\t# <<< タイムチャート >>>\n\n"
        "\t\t# <<< クリッピングエリア >>>\n"
        "\t\tClipAreaX( -400.000000 , 400.000000 )\n"
        "\t\tClipAreaY( -300.000000 , 300.000000 )\n"
        "\t\tClipAreaZ( -100.000000 , 100.000000 )\n\n"
        "\t\t# <<< 回転評価順 >>>\n"
        "\t\tRotSequence( Y , X , Z )\n"
        "\t}\n";
    // A blank line separates one chart from the next.
    EXPECT_NE(text.find("MovTimeChart{\n" + chartA + "\n\tMTCData( B ){"), std::string::npos) << text;
}

TEST_F(WriterTest, EqualClipEndsAndAnUnknownRotationAxisReadBackAsWritten)
{
    CGMTCData* chart = AddChart("A");
    // Both Y ends are set to 50, and the middle rotation axis to -1, which has no name.
    chart->SetClipAreaY(50, 50);
    chart->SetRotSequence(0, -1, 2);
    CGMoverDesc* d = Manager().GetMoverDescByIndex(Manager().AddMoverDesc("M"));
    d->ConfigureTimeChart("A");
    std::string text = Script();
    EXPECT_NE(text.find("\t\tClipAreaY( 50.000000 , 50.000000 )\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tRotSequence( X , ? , Z )\n"), std::string::npos);
    // Both readers must accept the saved file; the pair holds the property and view-setting
    // results.
    ASSERT_EQ(SaveAndReload("clip.cfg"), std::make_pair(1, 1));
    CGMTCData* back = Manager().GetMTCData("A");
    ASSERT_NE(back, nullptr);
    // The Y ends sit at indices 1 and 4 of the clip array, and the unnamed axis comes back as -1.
    EXPECT_EQ(back->GetClipArea()[1], 50.0f);
    EXPECT_EQ(back->GetClipArea()[4], 50.0f);
    EXPECT_EQ(back->GetRotSequence()[1], -1);
}

TEST_F(WriterTest, DrawersWithoutLayersAndPropsWriteTheirFullEntries)
{
    CGDrawerDesc* solid = Manager().GetDrawerDescByIndex(Manager().AddDrawerDesc("S"));
    // A 3D object writes four scale values, pattern count and interval, and six force-coordinate
    // flags and values. A 2D animation writes two scale values, defaulting to 1, and its frame
    // count.
    solid->SetType(DrawerDesc_3DObject);
    solid->SetPatternName("Ship");
    solid->SetScale(1, 2, 3, 4);
    solid->SetPatternCount(2);
    solid->SetPatternInterval(3);
    // Turning on flag 2 shows up as the third TRUE in ForceCoord.
    solid->SetForceCoord(2, 1);
    solid->SetForceCoordValue(2, -1.5f);
    CGDrawerDesc* sprite = Manager().GetDrawerDescByIndex(Manager().AddDrawerDesc("P"));
    sprite->SetType(DrawerDesc_2DAnim);
    sprite->SetPatternName("Spark");
    sprite->SetFrames(16);
    CGDrawerDesc* none = Manager().GetDrawerDescByIndex(Manager().AddDrawerDesc("N"));
    none->SetType(DrawerDesc_3DObject);  // no pattern: not written
    CGProp* p = Manager().GetPropByIndex(Manager().AddProp("P"));
    p->ConfigureEmpty("P");
    // The mover name "a b" is quoted in the written Mover line.
    p->AddMoverDesc("a b");
    p->AddDrawerDesc("S");
    auto* model = new CGHitAreaModelZRotateBox();
    model->SetBox(-1, -2, -3, 1, 2, 3);
    p->SetHitAreaModel(0, model);
    CGProp* e = Manager().GetPropByIndex(Manager().AddProp("E"));
    // A programmed property is written as one EmbeddedComponent line carrying its number, 7. The
    // script property above gets the default damage, attack, shield, power and score entries.
    e->ConfigureProgrammed("E", 7);
    std::string text = Script();
    EXPECT_NE(text.find("DrawerDesc{\n"
                        "\tSolid( S )\t= {\n"
                        "\t\tFirstPattern\t= Ship\n"
                        "\t\tScale\t\t\t= ( 1.000000 , 2.000000 , 3.000000 , 4.000000 )\n"
                        "\t\tLayer\t\t\t= '３Ｄオブジェクト'\n"
                        "\t\tPatternCount\t= 2\n"
                        "\t\tPatternInterval\t= 3\n"
                        "\t\tForceCoord\t\t= ( FALSE , FALSE , TRUE , FALSE , FALSE , FALSE )\n"
                        "\t\tForceCoordValue\t= ( 0.000000 , 0.000000 , -1.500000 , 0.000000 , 0.000000 , 0.000000 )\n"
                        "\t}\n"
                        "\tSprite( P )\t= {\n"
                        "\t\tFirstPattern\t= Spark\n"
                        "\t\tScale\t\t\t= ( 1.000000 , 1.000000 )\n"
                        "\t\tLayer\t\t\t= '平面画像'\n"
                        "\t\tFrames\t\t\t= 16\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ComponentProperty{\n"
                        "\tScriptComponent( P ){\n"
                        "\t\tMover( 'a b' )\n"
                        "\t\tDrawer( S )\n"
                        "\t\tHitAreaModel( ZROTATEBOX , -1.000000 , -2.000000 , -3.000000 , 1.000000 , 2.000000 , 3.000000 )\n"
                        "\t\tEnableDamaging( TRUE )\n"
                        "\t\tEnableAttacking( TRUE )\n"
                        "\t\tShield( 1 )\n\t\tPower( 1 )\n\t\tScore( 0 )\n"
                        "\t}\n\n"
                        "\tEmbeddedComponent( E ) = ( 7 )\n"
                        "}\n"),
              std::string::npos)
        << text;
}

TEST_F(WriterTest, DataFileIsCrLfCodePage932AndTheSameUnderADecimalCommaLocale)
{
    CGMTCData* chart = AddChart("タイム");
    chart->SetClipAreaX(-0.5f, 0.5f);
    Manager().GetMoverDescByIndex(Manager().AddMoverDesc("移動"))->ConfigureTimeChart("タイム");
    std::string text = vlxfile::JoinCrLf(vlxfile::GenerateDataFile(table));
    // The first line feed directly follows a carriage return, and the counts show that every line
    // feed does.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
    EXPECT_EQ(mztest::Count(text, "\n"), mztest::Count(text, "\r\n"));
    // Chart names are written in CP932 encoding.
    EXPECT_NE(text.find("\tMTCData( \x83\x5E\x83\x43\x83\x80 ){\r\n"), std::string::npos) << "CP932 bytes";
    EXPECT_NE(text.find("\r\n\r\n#=====================================================================\r\n# Vostrel設定\r\n"),
              std::string::npos);
    // A new mover record starts with a pixel ratio of 1.
    EXPECT_NE(text.find("\tMover( 移動 ){\r\n\t\tPixelRatio( 1.000000 )\r\n"), std::string::npos);
    // The guard switches the process to a comma-decimal locale for its scope. The file must still
    // come out identical, so numbers are written with a dot whatever the locale.
    editortest::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(vlxfile::JoinCrLf(vlxfile::GenerateDataFile(table)), text);
}

TEST_F(WriterTest, SavingAddsTheNewMoverRecordSoASecondSaveWritesTheSameText)
{
    AddChart("A");
    Manager().GetMoverDescByIndex(Manager().AddMoverDesc("M"))->ConfigureTimeChart("A");
    Manager().GetMoverDescByIndex(Manager().AddMoverDesc("B"))->ConfigureEmbedded(3);
    // The first save adds a record with a maximum frame of 600 for the chart-driven mover. The
    // embedded mover gets none.
    std::string first = vlxfile::JoinCrLf(vlxfile::GenerateDataFile(table));
    ASSERT_TRUE(table.Contains("M"));
    EXPECT_FALSE(table.Contains("B")) << "built-in movers get no record";
    EXPECT_EQ(table.Find("M").GetMaxFrame(), 600);
    // Because the record now exists, the second save writes identical text.
    EXPECT_EQ(vlxfile::JoinCrLf(vlxfile::GenerateDataFile(table)), first);
}

// ---------------------------------------------------------------------------
// Round trips.

// Every form the writer has, random values wherever a dialog allows them, the
// names the reader would split if they went out bare, an unknown rotation axis.
const char kFixture[] = R"(
ComponentProperty{
	ScriptComponent( 'a b' ){
		Mover( '2way' )
		Drawer( '(x)' )
		HitAreaModel( BOUNDARYBOX , -1 , -2 , -3 , 1 , 2 , 3 )
		EnableDamaging( FALSE )
		Shield( 5 )
		Power( -3 )
		Score( 70 )
	}
	ScriptComponent( Plain ){
		Mover( Side )
		Drawer( Spr )
	}
	EmbeddedComponent( Built ) = ( 12 )
}
MoverDesc{
	TimeChart( '2way' ) = ( '(chart)' )
	TimeChart( Side ) = ( Other )
	Embedded( Inside ) = ( 4 )
}
DrawerDesc{
	Solid( '(x)' ) = {
		FirstPattern = 'Ship One'
		Scale = ( 1.5 , 2 , 3 , 4 )
		Layer = '３Ｄオブジェクト（ライティングなし）'
		PatternCount = 3
		PatternInterval = 2
		ForceCoord = ( TRUE , FALSE , FALSE , FALSE , FALSE , TRUE )
		ForceCoordValue = ( 1 , 0 , 0 , 0 , 0 , -3.25 )
	}
	Sprite( Spr ) = {
		FirstPattern = Spark
		Scale = ( 2 , 0.5 )
		Layer = 'αを使った２Ｄ画像'
		Frames = 40
		SPCount = 4
		SPStep = 2
	}
}
MovTimeChart{
	MTCData( '(chart)' ){
		SetExist( Initialize , rnd( TRUE , TRUE ) )
		SetPos( Initialize , Rz , rnd( 10 , 5 , -2 ) )
		StopMove( Destruct )
		SetAlpha( Damage , 0.5 )
		AddPos( 0 , X , 1 )
		AddAlpha( 1 to 3 , -0.125 )
		SetVel( 2 to Infinite , Y , rnd( 1 , 2 , 3 ) )
		AddVel( 3 , Z , 4 )
		AddAlphaVel( 4 , 0.01 )
		SetAcc( 5 , Rx , -0.5 )
		SetAlphaAcc( 6 , 0.2 )
		AddAcc( 7 , Ry , 0.25 )
		AddAlphaAcc( 8 , -0.2 )
		SpecifyNextFrame( 9 , rnd( 3 , 2 , 1 ) )
		SetCoordType( 10 , XYPOLAR )
		ReplicatorEnemy( 11 , 1 , 2 , 3 , 1 , -1 , 'a b' , 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 , 15 , 16 , 17 , 18 , 19 , 20 , 21 , 22 , 23 , 24 , 25 , 26 , 27 , 28 , 29 , 30 , 31 , 32 , 33 , 34 , 35 , 36 , 37 , 38 , 39 , 40 , 41 , 42 , 43 , 44 , 45 , 46 , 47 , 48 , 49 , 50 , 51 , 52 , 53 , 54 , 55 , 56 , 57 , 58 , 59 , 60 , 61 , 62 , 63 )
		ReplicatorComponent( 12 , rnd( 2 , 3 , 0 ) , 5 , 1 , 2 , 爆発 , -1 , Plain , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , rnd( 1 , 0.5 , 0 ) , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ) as Slave( TRUE ) , PlayWav( 'se b' )
		ReplicatorEneShot( 13 , 1 , 1 , 1 , 0 , -1 , Plain , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ) as Slave( FALSE )
		PosTo( 14 , Rz , rnd( 100 , 10 , 0 ) , 2 )
		PosToByAcc( 15 , X , 1 , 2 , rnd( FALSE , TRUE ) )
		VelTo( 16 , Y , -1 , 0.5 )
		SetHitArea( 17 , -1 , -2 , -3 , 1 , 2 , rnd( 3 , 1 , 0 ) )
		EnableDamaging( 18 , TRUE )
		EnableAttacking( 19 , rnd( TRUE , TRUE ) )
		SetShield( 20 , rnd( 100 , 50 , 10 ) )
		SetPower( 21 , 7 )
		PlayWav( 22 , 'se a' )
		ClipAreaX( -50 , 50 )
		ClipAreaY( 10 , 10 )
		RotSequence( X , Q , Z )
	}
	MTCData( Other ){
		SetPos( 0 , X , 0 )
	}
}
VostrelSetting{
	Mover( '2way' ){
		ReferCube( 10 , 20 , 30 , -10 , -20 , -30 )
		MaxFrame( 2000000000 )
		MinFrame( 7 )
		StartPosition( 1 , 2 , 3 , 0.5 , 0 , 0 )
		TransformMatrix( 1 , 0 , 0 , 0 , 0 , 1 , 0 , 0 , 0 , 0 , 1 , 0 , 0 , 0 , 0 , 1 )
	}
}
)";

TEST_F(WriterTest, TheGoldenFixtureRoundTripsByteForByte)
{
    // The fixture is written to disk, and both readers load it. The dump taken afterwards is the
    // reference for every later reload.
    fs::path source = File("fixture.cfg", kFixture);
    ASSERT_EQ(ReadProps(source), 1) << Errors();
    CGVLXSettingReader settings;
    ASSERT_EQ(settings.Initialize() && settings.LoadFile(source.c_str()) && settings.Exec(), 1) << Errors();
    table = settings.GetSettingTable();
    const std::string before = mztest::Dump(Manager());

    std::string first, second;
    // One save and reload must leave the manager as it was, and a second save must write the same
    // bytes as the first, so the writer reaches a fixed point after one pass.
    ASSERT_EQ(SaveAndReload("first.cfg", &first), std::make_pair(1, 1)) << Errors();
    EXPECT_EQ(mztest::Dump(Manager()), before);
    ASSERT_EQ(SaveAndReload("second.cfg", &second), std::make_pair(1, 1)) << Errors();
    EXPECT_EQ(second, first);
    EXPECT_EQ(mztest::Dump(Manager()), before);

    // What the fixture meant to exercise did reach the file.
    for (const char* piece : {"ScriptComponent( 'a b' )", "Mover( '2way' )", "Solid( '(x)' )", "'Ship One'",
                              "rnd( TRUE , TRUE )", "rnd( 3 , 2 , 1 )", "RotSequence( X , ? , Z )",
                              "as Slave( TRUE )", "PlayWav( 'se b' )",
                              "ClipAreaY( 10.000000 , 10.000000 )", "MaxFrame( 10000000 )",
                              "ReferCube( -10.000000,-20.000000,-30.000000 , 10.000000,20.000000,30.000000 )",
                              "TransformMatrix( 1.000000,0.000000,0.000000,0.000000", ",0.000000,0.000000,640.000000,1.000000"})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
}

// Every property script of the content set: read, written, read again into an
// identical manager; the written file loads in the game's reader. New stages'
// scripts are picked up as they arrive.
TEST_F(WriterTest, EveryShippedPropertyScriptRoundTrips)
{
    std::vector<fs::path> scripts;
    // Collects every regular file whose name ends in Prop.cfg; the length test excludes a file
    // named just Prop.cfg.
    for (const auto& e : fs::recursive_directory_iterator(MZ_SOURCE_DIR "/content")) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() > 8 && name.compare(name.size() - 8, 8, "Prop.cfg") == 0)
            scripts.push_back(e.path());
    }
    // Fails if the content tree yields no scripts at all.
    ASSERT_FALSE(scripts.empty());
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.string());
        // The table is reset for each script so that mover records from an earlier script are not
        // written into this one.
        table = CVLXSettingTable();
        ASSERT_EQ(ReadProps(script), 1) << Errors();
        const std::string before = mztest::Dump(Manager());
        std::string first, second;
        ASSERT_EQ(SaveAndReload(script.filename().string(), &first), std::make_pair(1, 1)) << Errors();
        EXPECT_EQ(mztest::Dump(Manager()), before);
        // The second save uses its own file name so the first file stays on disk alongside it.
        ASSERT_EQ(SaveAndReload("again_" + script.filename().string(), &second), std::make_pair(1, 1));
        EXPECT_EQ(second, first);
    }
}
