// Every conversation script: its counts against the content catalogue, and a
// run of each to its end through the frame loop with the skip button held.
#include "tests/game/talk/TalkTestKit.h"

#include <map>
#include <set>

namespace {

using namespace talktest;

// Per script: steps, Text steps, balloon fills, lines, faces, lines per
// balloon and speaker, balloon pictures (NN BaloonNNormal, NF BaloonNFlash,
// BN BaloonBNormal, BF BaloonBFlash), as the content catalogue lists them.
struct Expected {
    // Used both to look the script up with FindScript and as the trace label, so it must match a
    // TalkCase name exactly.
    const char* name;
    // steps is the whole step count, textSteps the TALK_TEXT steps, texts the text entries across
    // those steps, and lines the sum of their line counts.
    int steps, textSteps, texts, lines;
    const char* faces;
    // Entries are "balloon speaker count" joined by ", "; Hitomi rows have no balloon name,
    // matching how Count builds its keys.
    const char* speakers;
    const char* sprites;
};

// One row per script; the first test requires as many rows as AllScripts returns.
const Expected kExpected[] = {
    {"CGCmpSt1Event1Zounds", 15, 4, 4, 11, "FaceOtoko", "B1 Zounds 11", "NN"},
    {"CGCmpSt1Event1", 29, 7, 7, 13, "FaceSayuki", "B1 Sayuki 8, B2 radio voice 5", "BN/NN"},
    {"CGCmpSt1Event1Misaki", 17, 5, 5, 13, "FaceMisaki", "B1 Misaki 13", "NN"},
    {"Hitomi0", 39, 9, 9, 20, "FaceHitomi, FaceIruka", "Hitomi 10, dolphin 10", "NF/NN"},
    {"CGCmpSt1Event2Zounds", 13, 3, 3, 4, "FaceOtoko", "B1 Zounds 4", "NF/NN"},
    {"CGCmpSt1Event2", 39, 11, 11, 22, "FaceMisaki, FaceSayuki", "B1 Sayuki 11, B2 Misaki 8, B3 radio voice 3", "BN/NF/NN"},
    {"CGCmpSt1Event2Misaki", 33, 10, 10, 25, "FaceMisaki, FaceSayuki", "B1 Sayuki 1, B2 Misaki 24", "NF/NN"},
    {"Hitomi1", 29, 6, 6, 16, "FaceHitomi, FaceIruka", "Hitomi 6, dolphin 6, Misaki 3, Sayuki 1", "NF/NN"},
    {"CGCmpSt1Event6Zounds", 13, 3, 3, 5, "FaceOtoko", "B1 Zounds 5", "NN"},
    {"CGCmpSt1Event6", 26, 6, 7, 12, "FaceMisaki, FaceSayuki", "B1 Sayuki 5, B2 Misaki 7", "NF/NN"},
    {"CGCmpSt1Event6Misaki", 26, 6, 7, 12, "FaceMisaki, FaceSayuki", "B1 Sayuki 5, B2 Misaki 7", "NF/NN"},
    {"Hitomi2", 37, 9, 9, 19, "FaceHitomi, FaceIruka", "dolphin 7, Hitomi 6, Misaki 2, Sayuki 2, Zounds 2", "NF/NN"},
    {"CGCmpSt2Event1Zounds", 13, 3, 3, 6, "FaceOtoko", "B1 Zounds 6", "NN"},
    {"CGCmpSt2Event1", 32, 9, 9, 23, "FaceSayuki", "B1 Sayuki 14, B2 radio voice 9", "BN/NN"},
    {"CGCmpSt2Event1Misaki", 15, 4, 4, 11, "FaceMisaki", "B1 Misaki 11", "NF/NN"},
    {"Hitomi3", 49, 12, 13, 23, "FaceHitomi, FaceIruka", "dolphin 7, Hitomi 6, Zounds 6, Misaki 4", "NF/NN"},
    {"CGCmpSt2Event2Zounds", 41, 10, 10, 19, "FaceOtoko, FaceSayuki", "B1 Sayuki 5, B2 Zounds 13, B3 radio voice 1", "BN/NF/NN"},
    {"CGCmpSt2Event2", 53, 13, 13, 27, "FaceOtoko, FaceSayuki", "B1 Sayuki 14, B2 Zounds 7, B3 radio voice 6", "BN/NF/NN"},
    {"CGCmpSt2Event2Misaki", 19, 6, 6, 14, "FaceMisaki", "B1 Misaki 14", "NF/NN"},
    {"Hitomi4", 41, 9, 9, 17, "FaceHitomi, FaceIruka", "Hitomi 5, Zounds 5, dolphin 5, Sayuki 2", "NF/NN"},
    {"CGCmpSt2Event6Zounds", 23, 4, 4, 5, "FaceOtoko, FaceSayuki", "B1 Sayuki 2, B2 Zounds 3", "NF/NN"},
    {"CGCmpSt2Event6Misaki", 21, 7, 7, 15, "FaceMisaki", "B1 Misaki 15", "NF/NN"},
    {"Hitomi5", 39, 9, 9, 19, "FaceHitomi, FaceIruka", "Hitomi 10, dolphin 5, Sayuki 3, Zounds 1", "NF/NN"},
    {"CGCmpSt3Event1Zounds", 11, 2, 2, 5, "FaceZounds", "B1 Zounds 5", "NN"},
    {"CGCmpSt3Event1", 19, 4, 4, 10, "FaceSayuki", "B1 Sayuki 7, B2 radio voice 3", "BN/NN"},
    {"CGCmpSt3Event1Misaki", 21, 7, 7, 14, "FaceMisaki", "B1 Misaki 14", "NF/NN"},
    {"Hitomi6", 35, 7, 8, 19, "FaceHitomi, FaceIruka", "Misaki 11, Hitomi 4, dolphin 4", "NN"},
    {"CGCmpSt3Event6Zounds", 38, 11, 11, 21, "FaceMisaki, FaceZounds", "B1 Misaki 11, B2 Zounds 10", "NF/NN"},
    {"CGCmpSt3Event6", 11, 2, 2, 5, "FaceSayuki", "B1 Sayuki 5", "NN"},
    {"CGCmpSt3Event6Misaki", 32, 8, 8, 15, "FaceMisaki, FaceOtoko", "B1 Misaki 11, B2 Zounds 4", "NF/NN"},
    {"Hitomi7", 47, 12, 12, 20, "FaceHitomi, FaceIruka", "Misaki 10, Zounds 5, Hitomi 3, dolphin 2", "NF/NN"},
    {"CGCmpSt4Event1Zounds", 27, 6, 6, 12, "FaceOtoko, FaceSayuki", "B1 Sayuki 3, B2 Zounds 9", "NF/NN"},
    {"CGCmpSt4Event1", 11, 1, 1, 2, "FaceOtoko, FaceSayuki", "B1 Sayuki 2", "NN"},
    {"CGCmpSt4Event1Misaki", 13, 3, 3, 7, "FaceMisaki", "B1 Misaki 7", "NN"},
    {"Hitomi8", 47, 10, 10, 24, "FaceHitomi, FaceIruka", "Misaki 7, Zounds 7, Hitomi 4, Sayuki 3, dolphin 3", "NF/NN"},
    {"CGCmpSt4Event2", 27, 5, 5, 8, "FaceOtoko, FaceSayuki", "B1 Sayuki 4, B2 Zounds 2, B3 radio voice 2", "BN/NF/NN"},
    {"CGCmpSt4Event6Zounds", 39, 12, 12, 24, "FaceOtoko", "B1 Zounds 9, B2 radio voice 15", "BN/NF/NN"},
    {"CGCmpSt4Event6", 41, 11, 11, 18, "FaceMisaki, FaceSayuki", "B1 Misaki 11, B2 Sayuki 7", "NF/NN"},
    {"CGCmpSt4Event6Misaki", 39, 10, 10, 19, "FaceMisaki, FaceSayuki", "B1 Misaki 15, B2 Sayuki 4", "NF/NN"},
    {"Hitomi9", 54, 14, 14, 29, "FaceHitomi, FaceIruka", "Hitomi 18, dolphin 9, Zounds 2", "BF/BN/NF/NN"},
    {"CGCmpSt4Event7", 19, 4, 4, 5, "FaceMisaki, FaceSayuki", "B1 Misaki 2, B2 Sayuki 3", "NN"},
    {"CGCmpSt4Event7Misaki", 21, 5, 5, 9, "FaceMisaki, FaceSayuki", "B1 Misaki 6, B2 Sayuki 3", "NF/NN"},
    {"CGCmpSt5Event1Zounds", 9, 1, 1, 1, "FaceOtoko", "B1 Zounds 1", "NN"},
    {"CGCmpSt5Event1", 34, 10, 10, 24, "FaceSayuki", "B1 Sayuki 16, B2 voice (no portrait) 8", "BN/NF/NN"},
    {"CGCmpSt5Event1Misaki", 11, 2, 2, 3, "FaceMisaki", "B1 Misaki 3", "NF/NN"},
    {"Hitomi10", 15, 2, 2, 2, "FaceHitomi, FaceIruka", "Hitomi 1, dolphin 1", "NN"},
    {"CGCmpSt5Event3Zounds", 9, 1, 1, 1, "FaceOtoko", "B1 Zounds 1", "NN"},
    {"CGCmpSt5Event3", 15, 3, 3, 6, "FaceSayuki", "B1 Sayuki 3, B2 voice (no portrait) 3", "BN/NN"},
    {"CGCmpSt5Event3Misaki", 9, 1, 1, 1, "FaceMisaki", "B1 Misaki 1", "NF/NN"},
    {"Hitomi11", 30, 6, 6, 8, "FaceHitomi, FaceIruka", "Hitomi 4, dolphin 4", "NF/NN"},
    {"CGCmpSt5Event5Zounds", 9, 1, 1, 2, "FaceOtoko", "B1 Zounds 2", "NN"},
    {"CGCmpSt5Event5", 11, 2, 2, 3, "FaceSayuki", "B1 Sayuki 3", "NN"},
    {"CGCmpSt5Event5Misaki", 9, 1, 1, 1, "FaceMisaki", "B1 Misaki 1", "NF/NN"},
    {"Hitomi12", 14, 2, 2, 2, "FaceHitomi, FaceIruka", "Hitomi 1, dolphin 1", "NN"},
    {"CGCmpSt5Event6Zounds", 21, 7, 7, 11, "FaceOtoko", "B1 Zounds 11", "NF/NN"},
    {"CGCmpSt5Event6", 21, 4, 4, 9, "FaceSayuki", "B1 Sayuki 5, B2 voice (no portrait) 4", "BN/NN"},
    {"CGCmpSt5Event6Misaki", 9, 1, 1, 1, "FaceMisaki", "B1 Misaki 1", "NF/NN"},
    {"Hitomi13", 14, 2, 2, 2, "FaceHitomi, FaceIruka", "Hitomi 1, dolphin 1", "NN"},
    {"CGCmpSt6Event1Zounds", 36, 9, 9, 14, "FaceOtoko, FaceSayuki", "B1 Zounds 4, B2 Sayuki 10", "NF/NN"},
    {"CGCmpSt6Event1", 36, 9, 9, 14, "FaceOtoko, FaceSayuki", "B1 Zounds 4, B2 Sayuki 10", "NF/NN"},
    {"CGCmpSt6Event1Misaki", 15, 4, 4, 7, "FaceMisaki", "B1 Misaki 7", "NF/NN"},
    {"Hitomi14", 37, 8, 8, 14, "FaceHitomi, FaceIruka", "Misaki 5, Hitomi 4, Sayuki 2, dolphin 2, Zounds 1", "NF/NN"},
    {"CGCmpSt6Event6Zounds", 39, 10, 10, 22, "FaceOtoko, FaceSayuki", "B1 Zounds 13, B2 Sayuki 9", "NF/NN"},
    {"CGCmpSt6Event6", 74, 19, 19, 39, "FaceMisaki, FaceOtoko, FaceSayuki", "B1 Sayuki 20, B2 Misaki 6, B3 Zounds 13", "NF/NN"},
    {"CGCmpSt6Event6Misaki", 37, 9, 9, 19, "FaceMisaki, FaceSayuki", "B1 Misaki 8, B2 Sayuki 11", "NF/NN"},
    {"Hitomi15", 39, 9, 9, 25, "FaceHitomi, FaceIruka", "Hitomi 12, dolphin 5, Sayuki 4, Misaki 2, Zounds 2", "NF/NN"},
    {"CGCmpSt6Event7Misaki", 29, 7, 7, 7, "FaceMisaki, FaceSayuki", "B1 Misaki 4, B2 Sayuki 3", "NF/NN"},
    {"Hitomi16", 25, 5, 5, 10, "FaceHitomi, FaceIruka", "Hitomi 6, dolphin 4", "NN"},
};

// Sets and a map, so a face or picture used many times counts once and order plays no part in the
// comparison.
struct Counted {
    int steps = 0, textSteps = 0, texts = 0, lines = 0;
    std::set<std::string> faces, sprites;
    std::map<std::string, int> speakers;
};

// Ordinary slots are one-based B names, voice slots A names counted from kTalkFirstVoiceSlot: slot
// 0 gives "B1", slot 1 "B2", the first voice slot "A0".
std::string BalloonName(int slot)
{
    std::string name = slot < kTalkFirstVoiceSlot ? "B" : "A";
    name += std::to_string(slot < kTalkFirstVoiceSlot ? slot + 1 : slot - kTalkFirstVoiceSlot);
    return name;
}

// Indexed by sprite number; the order must match the short names listed above Expected.
const char* const kSpriteShort[TALK_BALLOON_SPRITE_COUNT] = {"NN", "NF", "BN", "BF"};

// Walks every step index through FindTalkStep, which also reports the table that owns the row;
// texts and actions are read from that owner, while balloon setups are read from s itself.
Counted Count(const TalkScript& s)
{
    Counted c;
    c.steps = TalkStepCount(s);
    // A non-null prefix marks a Hitomi scenario, whose speakers are keyed by name alone.
    const bool hitomi = s.prefix != nullptr;
    for (int32_t i = 0; i < c.steps; ++i) {
        const TalkScript* owner = nullptr;
        const TalkStep* row = FindTalkStep(s, i, &owner);
        // A missing row stops the walk, so the partial counts also fail the later comparisons.
        if (!row) {
            ADD_FAILURE() << s.name << " step " << i;
            break;
        }
        switch (row->kind) {
        case TALK_FACE_IN:
            c.faces.insert(kTalkFaceKeyNames[row->arg]);
            break;
        // arg is a setup number, not an index, so every setup with that number adds its picture.
        // The flash picture is used only when the step has TALK_FLASH and the setup has a flash
        // sprite (not negative).
        case TALK_BALLOON_IN:
            for (int32_t k = 0; k < s.setupCount; ++k)
                if (s.setups[k].number == row->arg)
                    c.sprites.insert(kSpriteShort[(row->flags & TALK_FLASH) && s.setups[k].flashSprite >= 0
                                                      ? s.setups[k].flashSprite
                                                      : s.setups[k].sprite]);
            break;
        // Here arg indexes atSetups directly.
        case TALK_BALLOON_AT:
            c.sprites.insert(kSpriteShort[s.atSetups[row->arg].sprite]);
            break;
        case TALK_TEXT:
            ++c.textSteps;
            for (int32_t t = 0; t < row->textCount; ++t) {
                const TalkText& text = owner->texts[row->firstText + t];
                ++c.texts;
                c.lines += text.lineCount;
                const std::string who = owner->speakers[text.speaker];
                // Lines accumulate per key, so a speaker with several texts in the same balloon
                // sums: "B1 Sayuki" collects every Sayuki line in B1.
                c.speakers[hitomi ? who : BalloonName(text.balloon) + " " + who] += text.lineCount;
            }
            break;
        default:
            break;
        }
        // Actions are checked on every step, whatever its kind, because a sprite change can come
        // from any step.
        for (int32_t a = 0; a < row->actionCount; ++a) {
            const TalkAction& act = owner->actions[row->firstAction + a];
            if (act.kind == TALK_SET_SPRITE) c.sprites.insert(kSpriteShort[act.value]);
        }
    }
    return c;
}

// Splits on every occurrence of sep and keeps the pieces as a set: "BN/NF/NN" with "/" gives {BN,
// NF, NN}; a list without sep gives one piece.
std::set<std::string> Parts(const std::string& list, const std::string& sep)
{
    std::set<std::string> out;
    size_t from = 0;
    for (size_t at; (at = list.find(sep, from)) != std::string::npos; from = at + sep.size())
        out.insert(list.substr(from, at - from));
    out.insert(list.substr(from));
    return out;
}

// Splits each piece at its last space, so names may contain spaces: "B2 radio voice 5" gives key
// "B2 radio voice" with 5, and "B2 voice (no portrait) 8" works the same way.
std::map<std::string, int> Speakers(const std::string& list)
{
    std::map<std::string, int> out;
    for (const std::string& p : Parts(list, ", ")) {
        const size_t space = p.rfind(' ');
        out[p.substr(0, space)] = std::stoi(p.substr(space + 1));
    }
    return out;
}

TEST(TalkScripts, EveryScriptHasTheCountsOfTheContentCatalogue)
{
    const auto all = AllScripts();
    // With each name found below, this catches a script missing from the table; a duplicate row
    // would still pass.
    ASSERT_EQ(all.size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const TalkCase& c = FindScript(e.name);
        ASSERT_NE(c.script, nullptr);
        const Counted n = Count(*c.script);
        EXPECT_EQ(n.steps, e.steps);
        EXPECT_EQ(n.textSteps, e.textSteps);
        EXPECT_EQ(n.texts, e.texts);
        EXPECT_EQ(n.lines, e.lines);
        EXPECT_EQ(n.faces, Parts(e.faces, ", "));
        EXPECT_EQ(n.speakers, Speakers(e.speakers));
        EXPECT_EQ(n.sprites, Parts(e.sprites, "/"));
    }
}

// Two names sharing one table must point at the same object, not at equal copies.
TEST(TalkScripts, SharedScriptsPlayTheSameTable)
{
    EXPECT_EQ(&kTalkSt1Event6Misaki, &kTalkSt1Event6);
    EXPECT_EQ(&kTalkSt6Event1Zounds, &kTalkSt6Event1);
    // 66 tables for 68 scripts, 839 lines of our own.
    std::set<const TalkScript*> tables;
    int lines = 0;
    for (const TalkCase& c : AllScripts())
        if (tables.insert(c.script).second) lines += c.script->lineCount;
    EXPECT_EQ(tables.size(), 66u);
    EXPECT_EQ(lines, 839);
}

// Each script of a stage in a stage object of its own with the skip button
// held: it ends, hands the stage script on exactly once, and 70 frames later
// everything it made is gone. (A case per stage: most of a case's time is the
// start of the graphics layer.)
class EveryScript : public TalkLayerTest, public ::testing::WithParamInterface<int> {};

// All scripts of one stage run in one case, each with a fresh stage object and re-read resources,
// because a released stage takes the graphics resources with it.
TEST_P(EveryScript, RunsToItsEndWithTheSkipButtonHeld)
{
    int played = 0;
    for (const TalkCase& c : AllScripts()) {
        if (c.stage != GetParam()) continue;
        SCOPED_TRACE(c.name);
        ++played;
        CTalkStage stage(c.make);
        ASSERT_EQ(stage.Initialize(), 1);
        ReadResources();
        CTalkGame game(layer, &stage);
        // Drawing every 8th frame keeps the run short while still going through the draw path.
        game.drawEvery = 8;
        const int32_t steps = TalkStepCount(*c.script);
        // Up to 4000 frames; until End is called the frame counter must stay below the step count,
        // so a conversation that runs past its last step without ending fails here.
        for (int f = 0; f < 4000 && stage.endCalls == 0; ++f) {
            Frame(game, {kSkip});
            if (stage.endCalls == 0) {
                ASSERT_LT(stage.talk->GetFrame(), steps);
            }
        }
        ASSERT_EQ(stage.endCalls, 1);
        // Skip stays held for 70 more frames, so a second End call or a leftover face or balloon
        // would show.
        for (int f = 0; f < 70; ++f) Frame(game, {kSkip});
        EXPECT_EQ(stage.endCalls, 1) << "the stage script is handed on once";
        // Script sets resumedAt on the first Move that sees step 2, and it runs before the
        // categories move, so the stage resumes on the frame after End.
        EXPECT_EQ(stage.resumedAt, stage.endFrame + 1);
        EXPECT_EQ(stage.TalkComponents(), 0) << "faces and balloons end themselves";
        // Only CGCmpSt5Event1 changes the scenery, twice; every other script must not call
        // ChangeSchene.
        EXPECT_EQ(stage.sceneryCalls.size(), c.name == "CGCmpSt5Event1" ? 2u : 0u);
        EXPECT_EQ(Errors(), "");
        EXPECT_EQ(stage.Release(), 1);
    }
    // Index 0 is unused because stages run 1 to 6; the counts sum to 68, one per script.
    const int perStage[7] = {0, 12, 11, 8, 11, 16, 10};
    EXPECT_EQ(played, perStage[GetParam()]);
}

// Range's upper bound is exclusive, giving stages 1 through 6.
INSTANTIATE_TEST_SUITE_P(Stages, EveryScript, ::testing::Range(1, 7));

}  // namespace
