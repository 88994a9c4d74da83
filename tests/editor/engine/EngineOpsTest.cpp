// The editor build's engine operations: the property manager by index and by
// name, edits of a chart's entries, command parameters and descriptions, and
// the smaller additions (settings keys, sound names, the preview flag).
#include <gtest/gtest.h>

#include <memory>

#include "base/EZConfig.h"
#include "media/av/SoundUnit.h"
#include "scene/core/Mover.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/support/PropKit.h"

namespace {

// The fixture supplies Manager() and Errors(); the exact comparisons below rely on each Errors()
// call returning only the messages logged since the previous call, so a bare Errors() call
// discards earlier output.
class EngineOpsTest : public mztest::PropFixture {};

// A CGStr whose text pointer is null becomes "", so empty names, empty slots and empty
// descriptions all compare equal to "".
std::string Text(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}

// Appends a SpecifyNextFrame command as a timed entry, where -1 selects a start-frame description,
// starting and ending at frame. It returns the command pointer so tests can check by identity
// where an entry sits after swaps and removals.
CGComSet* StopAt(CGMTCData& chart, int32_t frame)
{
    CGComSet* c = CGComSet::CreateSpecifyNextFrame(frame);
    chart.AddComSet(CGFrameDesc(-1, EndFrame_Single, frame, 0), c);
    return c;
}

}  // namespace

// Five names fill slots 0 to 4. Removing index 3 empties that slot without shrinking the table,
// and the next addition reuses it.
TEST_F(EngineOpsTest, RemovalAtAnIndexLeavesAReusedSlotAndKeepsTheOtherNames)
{
    CGPropManager& pm = Manager();
    for (const char* name : {"a", "b", "c", "d", "e"}) pm.AddProp(name);
    // RemovePropAt reports 1 on success and 0 on any failure.
    ASSERT_EQ(pm.RemovePropAt(3), 1);
    // The count is of slots, including the emptied one, not of live properties.
    EXPECT_EQ(pm.GetPropCount(), 5);
    EXPECT_EQ(Text(pm.GetPropName(3)), "");
    EXPECT_EQ(pm.HasProp("d"), 0);
    EXPECT_EQ(pm.HasProp("e"), 1);
    EXPECT_EQ(pm.AddProp("f"), 3) << "the next addition takes the freed slot";
    EXPECT_EQ(Text(pm.GetPropName(3)), "f");
    // Bad indices and empty slots give "" or 0 and touch nothing.
    EXPECT_EQ(Text(pm.GetPropName(-1)), "");
    EXPECT_EQ(Text(pm.GetPropName(99)), "");
    EXPECT_EQ(pm.RemovePropAt(99), 0);
    // Slot 0 is emptied once, so the second removal finds nothing there and fails. "b" stays at
    // index 1, which shows that removal never shifts the later entries down.
    ASSERT_EQ(pm.RemovePropAt(0), 1);
    EXPECT_EQ(pm.RemovePropAt(0), 0);
    EXPECT_EQ(pm.GetPropIndex("b"), 1);
}

// Each of the four registries refuses an unknown name with 0 and logs its own message.
TEST_F(EngineOpsTest, RemovalByNameOfEachRegistryReportsAnUnknownName)
{
    CGPropManager& pm = Manager();
    // "ab" and "ba" share a bucket: removing one keeps the other findable.
    pm.AddMoverDesc("ab");
    pm.AddMoverDesc("ba");
    EXPECT_EQ(pm.RemoveMoverDesc("ab"), 1);
    EXPECT_EQ(pm.HasMoverDesc("ba"), 1);
    // After "ab" at index 0 is removed, "ba" is still found at index 1: the name lookup and the
    // index lookup agree without renumbering.
    EXPECT_EQ(pm.GetMoverDesc("ba"), pm.GetMoverDescByIndex(1));
    pm.AddDrawerDesc("d");
    pm.AddMTCData("t");
    EXPECT_EQ(pm.RemoveDrawerDesc("d"), 1);
    EXPECT_EQ(pm.RemoveMTCData("t"), 1);
    // A null name is answered with 0 rather than a lookup.
    EXPECT_EQ(pm.HasDrawerDesc(nullptr), 0);
    // Discards the output of the setup above, so the search below sees only the four failures.
    Errors();
    EXPECT_EQ(pm.RemoveProp("none"), 0);
    EXPECT_EQ(pm.RemoveMoverDesc("none"), 0);
    EXPECT_EQ(pm.RemoveDrawerDesc("none"), 0);
    EXPECT_EQ(pm.RemoveMTCData("none"), 0);
    // Two of the messages end without a line feed, so the next one follows on their line.
    const std::string errors = Errors();
    // Each message is searched anywhere in the collected text, so their order is not checked. The
    // "[error] " tail belongs to the message that follows it on the same line.
    for (const char* message : {"CGPropManager::RemoveProp : 指定された特性 none は登録されていません。[error] ",
                                "CGPropManager::RemoveMoverDesc : 指定されたMoverDesc none は登録されていません。\n",
                                "CGPropManager::RemoveDrawerDesc : 指定されたDrawerDesc none は存在しません。[error] ",
                                "CGPropManager::RemoveMTCData : 指定されたMTCData none は登録されていません。\n"})
        EXPECT_NE(errors.find(message), std::string::npos) << message;
}

// With only one entry, index 1 and index -1 are out of range. Swapping an entry with itself counts
// as success.
TEST_F(EngineOpsTest, ChartEntriesSwapAndDeleteWithinTheirBounds)
{
    CGMTCData chart;
    CGComSet* first = StopAt(chart, 10);
    Errors();
    // Fails and logs, because index 1 does not exist yet.
    EXPECT_EQ(chart.ReplaceComSet(0, 1), 0);
    EXPECT_EQ(chart.ReplaceComSet(0, 0), 1);
    EXPECT_EQ(chart.RemoveComSet(1), 0);
    EXPECT_EQ(chart.RemoveComSet(-1), 0);
    EXPECT_EQ(chart.GetComSetCount(), 1);
    // The exact text shows one replace failure and two remove failures; the self-swap at index 0
    // logged nothing.
    EXPECT_EQ(Errors(),
              "CGMTCData::ReplaceComSet : ComSet の入れ替えに失敗しました。\n"
              "CGMTCData::RemoveComSet : ComSet の削除に失敗しました。\n"
              "CGMTCData::RemoveComSet : ComSet の削除に失敗しました。\n");
    CGComSet* second = StopAt(chart, 20);
    // With two entries (frames 10 and 20), swapping 1 and 0 puts the frame-20 command first.
    ASSERT_EQ(chart.ReplaceComSet(1, 0), 1);
    EXPECT_EQ(chart.GetComSet(0), second);
    EXPECT_EQ(chart.GetStartFrame(0), 20) << "the frame description moves with its command";
    EXPECT_EQ(chart.GetComSet(1), first);
    // Turns entry 1 into a range from 5 to 9. Index 2 lies past the two entries, so the next call
    // fails.
    EXPECT_EQ(chart.SetFrameDesc(1, CGFrameDesc(-1, EndFrame_Range, 5, 9)), 1);
    EXPECT_EQ(chart.GetEndFrame(1), 9);
    EXPECT_EQ(chart.SetFrameDesc(2, CGFrameDesc()), 0);
    // Removing index 0 shifts the remaining entry down, so first now sits at index 0.
    ASSERT_EQ(chart.RemoveComSet(0), 1);
    EXPECT_EQ(chart.GetComSet(0), first);

    // The damage event gets two commands: StopMove at 0 and SetPos at 1.
    chart.AddEventComSet(MTCEvent_Damage, CGComSet::CreateStopMove());
    chart.AddEventComSet(MTCEvent_Damage, CGComSet::CreateSetPos(0, CGRndFloat(1, 0, 0)));
    // An event id outside the known ones returns -1, which tells it apart from the 0 that a bad
    // index within a known event gives.
    EXPECT_EQ(chart.RemoveEventComSet(3, 0), -1);
    EXPECT_EQ(chart.ReplaceEventComSet(-1, 0, 1), -1);
    EXPECT_EQ(Errors(), "") << "an unknown event is no failure of the list";
    // Index 2 is past the end of the two-entry damage list, so both calls return 0.
    EXPECT_EQ(chart.ReplaceEventComSet(MTCEvent_Damage, 0, 2), 0);
    EXPECT_EQ(chart.RemoveEventComSet(MTCEvent_Damage, 2), 0);
    // The swap moves SetPos to the front, and removing the front then leaves one command.
    ASSERT_EQ(chart.ReplaceEventComSet(MTCEvent_Damage, 0, 1), 1);
    EXPECT_EQ(chart.GetEventComSet(MTCEvent_Damage, 0)->GetCode(), ComSet_SetPos);
    ASSERT_EQ(chart.RemoveEventComSet(MTCEvent_Damage, 0), 1);
    EXPECT_EQ(chart.GetEventComSetCount(MTCEvent_Damage), 1);
}

TEST(CommandDescriptions, ShowStoredValuesAndQuestionMarksOutsideTheirTables)
{
    // A zero-filled block of the 63 float values that the replicator factories take.
    float floats[63] = {};
    // The cases cover the fallbacks. Code -1 gives "Empty", axis 9, coordinate type 5 and
    // component category 40 give "?", and 0.0005 rounds to 0.001 at three decimals. The last case
    // is a valid command that the description table does not cover.
    const struct {
        CGComSet* set;
        const char* text;
    } cases[] = {
        {CGComSet::CreateByCode(-1), "Empty"},
        {CGComSet::CreateSetExist(CGRndBOOL(1, 0, 0)), "存在フラグ設定→存在あり"},
        {CGComSet::CreateSetExist(CGRndBOOL(0, 1, 0)), "存在フラグ設定→存在なし"},
        {CGComSet::CreateStopMove(), "移動停止"},
        {CGComSet::CreateSetPos(2, CGRndFloat(10, 5, 0)), "座標値設定→軸:Z 値:10.000"},
        {CGComSet::CreateAddAcc(9, CGRndFloat(-1.5f, 0, 0)), "加速度加算→軸:? 値:-1.500"},
        {CGComSet::CreateAddAlphaAcc(CGRndFloat(0.0005f, 0, 0)), "α値加速度加算→0.001"},
        {CGComSet::CreateSpecifyNextFrame(30), "フレームカウント指定→30"},
        {CGComSet::CreateSetCoordType(1), "座標系設定→R,θ,Z"},
        {CGComSet::CreateSetCoordType(5), "座標系設定→?"},
        {CGComSet::CreateReplicatorEnemy(1, 1, 1, 0, -1, -1, "Zako", floats, 0, 0, ""), "敵出現→Zako"},
        {CGComSet::CreateReplicatorEneShot(1, 1, 1, 0, -1, -1, "Shot", floats, 0, 0, ""), "敵弾出現→Shot"},
        {CGComSet::CreateReplicatorComponent(1, 1, 1, 0, 12, -1, -1, "Boom", floats, 0, 0, ""), "出現→[爆発]Boom"},
        {CGComSet::CreateReplicatorComponent(1, 1, 1, 0, 40, -1, -1, "Boom", floats, 0, 0, ""), "出現→[?]Boom"},
        {CGComSet::CreatePosTo(5, CGRndFloat(100, 0, 0), CGRndFloat(2, 0, 0)), "目標座標値へ→目標:100.000, 速度:2.000"},
        {CGComSet::CreatePosToByAcc(0, CGRndFloat(1, 0, 0), CGRndFloat(2, 0, 0), CGRndBOOL(0, 0, 0)),
         "目標値へ(Acc)→目標:1.000, 増分:2.000"},
        {CGComSet::CreateVelTo(0, CGRndFloat(1, 0, 0), CGRndFloat(2, 0, 0)), "目標速度値へ→目標:1.000, 加速度:2.000"},
        {CGComSet::CreateByCode(ComSet_SetHitArea), "あたり判定変更→値:(0.000,0.000,0.000,0.000,0.000,0.000)"},
        {CGComSet::CreateEnableDamaging(CGRndBOOL(1, 0, 0)), "ダメージ受け入れ→有効"},
        {CGComSet::CreateEnableAttacking(CGRndBOOL(0, 0, 0)), "攻撃→無効"},
        {CGComSet::CreateSetShield(CGRndLong(-5, 0, 0)), "シールド値変更→値:-5"},
        {CGComSet::CreateSetPower(CGRndLong(8, 0, 0)), "威力値変更→値:8"},
        {CGComSet::CreatePlayWav("boom", -1), "WAV再生→値:boom"},
        {CGComSet::CreateDamage(CGRndLong(40, 0, 0)), "ダメージ送信→値:40"},
        {CGComSet::CreateRequestSendEValueA(CGRndLong(1, 0, 0)), "未対応のコマンドコード"},
    };
    for (const auto& c : cases) {
        // Ownership is taken before the null check, so every created command is freed even when an
        // assertion stops the loop.
        std::unique_ptr<CGComSet> owned(c.set);
        ASSERT_NE(c.set, nullptr) << c.text;
        EXPECT_EQ(Text(c.set->GetDescription()), c.text);
    }
}

TEST(CommandParameters, SettersKeepWidthAndOffsetAndRefuseBadIndices)
{
    // A PosToByAcc command built from its code alone starts with zeroed parameters, as its
    // description shows.
    std::unique_ptr<CGComSet> c(CGComSet::CreateByCode(ComSet_PosToByAcc));
    // SetParamValue changes only the value of float 0; float 1 still shows 0.000.
    ASSERT_EQ(c->SetParamValue(0, 2.5f), 1);
    EXPECT_EQ(Text(c->GetDescription()), "目標値へ(Acc)→目標:2.500, 増分:0.000");
    // SetParam replaces the whole random float, so width 2 and offset 1 are kept as given.
    ASSERT_EQ(c->SetParam(1, CGRndFloat(3, 2, 1)), 1);
    EXPECT_EQ(c->GetFloat(1)->GetWidth(), 2.0f);
    EXPECT_EQ(c->GetFloat(1)->GetOffset(), 1.0f);
    // Only floats 0 and 1 exist on this command, so index 2 is refused with 0.
    EXPECT_EQ(c->SetParam(2, CGRndFloat(1, 0, 0)), 0);
    // The BOOL setter works the same way: index 0 exists, index 1 does not, and this command has
    // no string parameter at 0.
    EXPECT_EQ(c->SetParamBOOL(0, CGRndBOOL(1, 1, 0)), 1);
    EXPECT_EQ(c->GetBOOL(0)->GetWidth(), 1);
    EXPECT_EQ(c->SetParamBOOLValue(1, TRUE), 0);
    EXPECT_EQ(c->SetParamString(0, CGStr("x")), 0);
    std::unique_ptr<CGComSet> wav(CGComSet::CreatePlayWav("a", -1));
    EXPECT_EQ(wav->SetParamString(0, CGStr("b")), 1);
    std::unique_ptr<CGComSet> copy(new CGComSet());
    // Assign carries over both the string parameter set after creation and the source's attribute.
    copy->Assign(*wav);
    EXPECT_EQ(Text(copy->GetString(0)), "b");
    EXPECT_EQ(copy->GetAttribute(), 1);
}

TEST(EditorSupport, SettingsKeysAndSoundNamesInBucketOrder)
{
    CGEZConfig settings;
    settings.Initialize();
    // Adding an existing key again still reports 1 and leaves the value "x".
    EXPECT_EQ(settings.AddData("RESOURCE_PATH", "x"), 1);
    EXPECT_EQ(settings.AddData("RESOURCE_PATH", "x"), 1);
    EXPECT_STREQ(settings.GetValue("RESOURCE_PATH"), "x");
    // A null value is accepted and stored as an empty string, while a null key is refused.
    EXPECT_EQ(settings.AddData("PRAV_PATH", nullptr), 1);
    EXPECT_STREQ(settings.GetValue("PRAV_PATH"), "");
    EXPECT_EQ(settings.AddData(nullptr, "x"), 0);

    CGSoundUnit unit;
    EXPECT_EQ(unit.GetSoundNameList().GetCount(), 0);

    CDArrayHash<int32_t> names;
    // Bucket order: sums of unsigned bytes modulo 10 ("b" 98 -> 8, "a" 97 -> 7,
    // "\x82\xa0" 290 -> 0).
    names.Add("b", 1);
    names.Add("a", 2);
    names.Add("\x82\xa0", 3);
    // GetKeyList walks the buckets in order, so keys come out as 0, 7, 8 and not in insertion
    // order.
    CDObjArray<CGStr> keys = names.GetKeyList();
    ASSERT_EQ(keys.GetCount(), 3);
    EXPECT_EQ(Text(*keys.GetAt(0)), "\x82\xa0");
    EXPECT_EQ(Text(*keys.GetAt(1)), "a");
    EXPECT_EQ(Text(*keys.GetAt(2)), "b");

    CGStr empty;
    // Appending to a default CGStr, whose text may be null, yields just the appended text.
    EXPECT_EQ(Text(empty + "abc"), "abc");
}
