/*
 * Drives the game through every screen the gallery covers and hands each picture to a Studio,
 * reporting whatever cannot be reached as a fault under that screen's name. Each sitting builds
 * its rules text with Rules, starts one Sitting, and then alternates waits (UntilScene, Until),
 * key taps and frames with Shoot calls and the checks from Checks.h. Started and Reached put the
 * first failure on one screen and return false, so a sitting stops there instead of acting on a
 * scene it never reached. Sittings() pairs each function with the exact set of screens it must
 * shoot: GalleryTest fails a shot outside that set and a listed screen never shot, and GalleryMain
 * picks sittings by their names.
 */
#include "tests/game/gallery/Shots.h"

#include "tests/game/gallery/Checks.h"

#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpBossGauge.h"
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/scenes/CharacterSelect.h"
#include "game/scenes/Config.h"
#include "game/scenes/Ending.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/StageBase.h"
#include "game/scenes/StageCommonResources.h"
#include "game/scenes/TTCall.h"
#include "game/scenes/Title.h"
#include "game/talk/CmpTarvoEvent.h"
#include "platform/win/Keyboard.h"
#include "scene/kit/CmpEvent.h"
#include "tests/support/Files.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace gallery {

namespace {

// The keys of the shipped "Tarvo.cfg".
constexpr int kShot = 'Z', kWeapon = 'X', kPause = 'P', kTalk = 'V';

// Indexed directly by the CHARACTER_ constants, so its order must follow their values; these words
// become part of screen names such as select-misaki and ending-misaki, which must match the sets
// in Sittings().
const char* const kWho[] = {"zounds", "sayuki", "misaki", "hitomi"};

// Each line ends in CRLF and extra is appended as it stands, so extra must carry its own CRLF
// endings. For example, Rules("STAGE1", CHARACTER_ZOUNDS) yields "STARTING_STAGE
// STAGE1\r\nSELECTED_CHARACTER " plus the character's word and "\r\n".
std::string Rules(const char* start, int32_t character, const std::string& extra = "")
{
    return std::string("STARTING_STAGE ") + start + "\r\nSELECTED_CHARACTER " + mzgame::kCharacterWords[character] + "\r\n" + extra;
}

// A sitting that could not start or lost its way is one fault on the screen it was after.
bool Started(Studio& studio, Sitting& s, const char* screen)
{
    // Callers return at once on false, so a game that fails to start costs one fault rather than
    // one per screen.
    if (s.Ok()) return true;
    studio.Fault(screen, "the game did not start: " + s.Errors());
    return false;
}

// The wait has already run when this is called, and ok is passed straight back so callers can
// write if (!Reached(...)) return; the sitting's collected errors go into the message.
bool Reached(Studio& studio, Sitting& s, bool ok, const std::string& screen, const char* what)
{
    if (!ok) studio.Fault(screen, std::string("never reached: ") + what + "; " + s.Errors());
    return ok;
}

// ---- title and config panel ----

void TitleSitting(Studio& studio)
{
    Sitting s(Rules("TITLE", CHARACTER_SAYUKI));
    if (!Started(studio, s, "title-start")) return;
    // The title's selector and config panel are fetched from this scene, so the scene must be the
    // title before SceneAs is used.
    if (!Reached(studio, s, s.UntilScene(STAGE_TITLE), "title-start", "the title")) return;
    auto* title = s.SceneAs<CGTitle>();
    CGCmpTitleSelector* selector = title->GetSelector();
    const char* const items[4] = {"title-start", "title-config", "title-replay", "title-quit"};
    std::vector<Picture> menus;
    for (int item = 0; item < 4; ++item) {
        if (item > 0) s.Tap(VK_DOWN);
        // Each item is shot only once the bar reports length 300, so the picture never catches the
        // bar mid-growth.
        if (!Reached(studio, s, s.Until([&] { return selector->GetBarLength() == 300; }, 300), items[item],
                     "the bar at its full length"))
            return;
        studio.Shoot(items[item], s.Take());
        // The selector rendered alone for each item is kept so that CheckBar can compare the bar
        // across all four menu positions.
        menus.push_back(s.Alone({selector}));
    }
    CheckTexts(studio, s, items[0]);
    CheckBar(studio, menus, items);
    // Back up to CONFIG and open the panel.
    s.Tap(VK_UP);
    s.Tap(VK_UP);
    s.Tap(kShot);
    CGCmpConfigInput* panel = title->GetConfigPanel();
    const char* const lines[5] = {"config-credit", "config-bgm", "config-movie", "config-blur", "config-exit"};
    if (!Reached(studio, s, s.Until([&] { return panel->GetInputState() == CONFIG_INPUT; }, 300), lines[0],
                 "the open panel"))
        return;
    // Each line is selected with one tap down, and two frames pass before the shot so the
    // highlight has moved.
    for (int line = 0; line < 5; ++line) {
        if (line > 0) s.Tap(VK_DOWN);
        s.Frames(2);
        studio.Shoot(lines[line], s.Take());
        CheckTexts(studio, s, lines[line]);
    }
}

// ---- the attract demo ----

void DemoSitting(Studio& studio)
{
    // No key is pressed in this sitting: the game must leave the title for the demo's select and
    // then for stage 1 by itself.
    Sitting s(Rules("TITLE", CHARACTER_SAYUKI, "DEMO_COUNT 30\r\n"), true);
    if (!Started(studio, s, "demo-select")) return;
    if (!Reached(studio, s, s.UntilScene(STAGE_CHARACTER_SELECT, 30), "demo-select", "the demo's select")) return;
    studio.Shoot("demo-select", s.Take());
    if (!Reached(studio, s, s.UntilScene(STAGE_1, 200), "demo-stage", "the demo's stage")) return;
    studio.Shoot("demo-stage", s.Take());
}

// ---- character select ----

void SelectSitting(Studio& studio)
{
    Sitting s(Rules("TITLE", CHARACTER_SAYUKI));
    if (!Started(studio, s, "select-sayuki")) return;
    if (!Reached(studio, s, s.UntilScene(STAGE_TITLE, 20), "select-sayuki", "the title")) return;
    s.Tap(kShot);
    // The title fades out to black, the select starts black.
    if (!Reached(studio, s, s.UntilScene(STAGE_CHARACTER_SELECT, 0), "select-sayuki", "the select")) return;
    // The first picture after the switch is checked under title-fade, and the one a frame later
    // under select-fade, because both should still be black.
    CheckCovered(studio, "title-fade", s.Take(), 8);
    s.Frame();
    CheckCovered(studio, "select-fade", s.Take(), 8);
    // Forty frames pass before the first character is shot.
    s.Frames(40);
    // Sayuki first, then right through Misaki, Hitomi and Zounds.
    for (int32_t who : {CHARACTER_SAYUKI, CHARACTER_MISAKI, CHARACTER_HITOMI, CHARACTER_ZOUNDS}) {
        const std::string screen = std::string("select-") + kWho[who];
        auto* select = s.SceneAs<CGCharacterSelect>();
        // At most four taps right, one per character, so a selection that never matches cannot
        // loop forever. A null scene skips the taps and the screen is still shot.
        for (int i = 0; i < 4 && select && select->GetSelected() != who; ++i) s.Tap(VK_RIGHT);
        s.Frames(30);
        studio.Shoot(screen, s.Take());
        CheckTexts(studio, s, screen);
    }
}

// ---- a stage ----

// The look of a balloon: its sprite and mirroring.
std::string BalloonKind(CGCmpBaloon* b)
{
    const _StageCommonResources& r = StageCommonResources;
    // Later tests override earlier ones, and the flip suffixes are appended in a fixed order. A
    // flash sprite flipped both ways gives "flash-mirrored-flipped", matching stage4's list; an
    // unknown sprite stays "other", which no plan lists, so the comparison fails it.
    std::string kind = "other";
    if (b->GetSprite() == r.sprBaloonNNormal) kind = "normal";
    if (b->GetSprite() == r.sprBaloonNFlash) kind = "flash";
    if (b->GetSprite() == r.sprBaloonBNormal) kind = "radio";
    if (b->GetSprite() == r.sprBaloonBFlash) kind = "radioflash";
    if (b->GetFlipH()) kind += "-mirrored";
    if (b->GetFlipV()) kind += "-flipped";
    return kind;
}

// A boss gauge that knows its boss's shield.
bool GaugeShown(CGStage* scene)
{
    // A gauge counts as shown only when its maximum is above zero.
    for (CGCmpBossGauge* gauge : ComponentsOf<CGCmpBossGauge>(scene))
        if (gauge->GetMaxValue() > 0) return true;
    return false;
}

// The player's keys in play: firing in bursts, the weapon now and then,
// drifting up and down; the conversation button held throughout.
Keys Player(int frame)
{
    // Traced by frame: fire on frames 0 and 1 of every four, the weapon on frames 170 to 199 of
    // every 200, down for frames 0 to 59 and up for 60 to 119, then repeating; the talk key is
    // always included.
    Keys keys{kTalk};
    if (frame % 4 < 2) keys.push_back(kShot);
    if (frame % 200 >= 170) keys.push_back(kWeapon);
    keys.push_back((frame / 60) % 2 ? VK_UP : VK_DOWN);
    return keys;
}

// A stage from its start to the ship's release: the title card as its
// logo and description arrive and as its summary shows, every look of
// balloon the first conversation opens, then play with the character's HUD.
void PlayStage(Studio& studio, int number, int32_t character)
{
    // "STAGE6" plus its terminator fits in eight bytes.
    char start[8];
    std::snprintf(start, sizeof start, "STAGE%d", number);
    const std::string name = std::string("stage") + std::to_string(number);
    Sitting s(Rules(start, character, mzgame::QuickPlayRules()));
    if (!Started(studio, s, (name + "-card").c_str())) return;
    // Relies on the stage scene codes following STAGE_1 in order, so number 3 maps to STAGE_1 + 2.
    const int32_t code = STAGE_1 + number - 1;
    if (!Reached(studio, s, s.UntilScene(code), name + "-card", "the stage")) return;
    auto* stage = s.SceneAs<CGStageBase>();
    bool card = false, summary = false, talked = false;
    std::set<std::string> balloons;
    // Stays -1 until the first frame on which the ship is free to move.
    int released = -1;
    // At most 3000 frames. The loop ends early on the play shot, a failed frame or a change of
    // scene.
    for (int frame = 0; frame < 3000; ++frame) {
        for (CGCmpTTCall* t : ComponentsOf<CGCmpTTCall>(stage)) {
            // The card's moments are chosen by fixed frames of the card component's own counter,
            // so a change to the card's timing moves or loses these shots.
            if (t->GetFrame() == 71) {
                studio.Shoot(name + "-card", s.Take());
                card = true;
            }
            if (t->GetFrame() == 246) {
                studio.Shoot(name + "-summary", s.Take());
                summary = true;
            }
        }
        for (CGCmpBaloon* b : ComponentsOf<CGCmpBaloon>(stage)) {
            // Only balloons in state 1 that hold at least one line of text are shot.
            if (b->GetState() != 1 || b->GetLineCount() == 0) continue;
            const std::string kind = BalloonKind(b);
            // The set's insert reports a kind already seen, so each look is shot once per stage,
            // on the first frame it appears.
            if (!balloons.insert(kind).second) continue;
            studio.Shoot(name + "-talk-" + kind, s.Take());
            CheckTexts(studio, s, name + "-talk-" + kind);
        }
        const bool talking = !ComponentsOf<CGCmpTarvoEvent>(stage).empty();
        talked = talked || talking;
        // Release means that a conversation has run and ended, the forced position is 0 and the
        // stage's frame count has started. It is recorded only once.
        if (released < 0 && talked && !talking && stage->GetJikiForcedPos() == 0 && stage->GetFrameCount() > 0)
            released = frame;
        // The HUD is shot exactly 100 frames after the release.
        if (released >= 0 && frame - released == 100) {
            studio.Shoot(name + "-play", s.Take());
            CheckTexts(studio, s, name + "-play");
            break;
        }
        // Until release only the talk key is held. After release, Player's pattern keeps the ship
        // moving and firing.
        if (!s.Frame(released >= 0 ? Player(frame) : Keys{kTalk}) || s.Code() != code) break;
    }
    if (!card) studio.Fault(name + "-card", "no title card");
    if (!summary) studio.Fault(name + "-summary", "no story summary");
    // A stage with no balloon at all is reported under its talk-normal screen, which every stage's
    // list contains.
    if (balloons.empty()) studio.Fault(name + "-talk-normal", "no balloon with text");
    if (released < 0) studio.Fault(name + "-play", "the ship was never released");
}

// The character chosen per stage fixes which HUD the play screen shows and so what its reference
// holds.
void Stage1(Studio& studio) { PlayStage(studio, 1, CHARACTER_ZOUNDS); }
void Stage2(Studio& studio) { PlayStage(studio, 2, CHARACTER_SAYUKI); }
void Stage3(Studio& studio) { PlayStage(studio, 3, CHARACTER_MISAKI); }
void Stage4(Studio& studio) { PlayStage(studio, 4, CHARACTER_HITOMI); }
void Stage5(Studio& studio) { PlayStage(studio, 5, CHARACTER_ZOUNDS); }
void Stage6(Studio& studio) { PlayStage(studio, 6, CHARACTER_MISAKI); }

// ---- bosses, pause and stage clear ----

// Stage 3 without conversations (its script waits for no scenery, so the
// quick boss timers suit it): the pause panel on either item, the mid-boss
// and the boss with their gauges, the stage-clear panel.
void BossSitting(Studio& studio)
{
    // Conversations are switched off, so the ship plays from the start and the bosses come without
    // talk.
    Sitting s(Rules("STAGE3", CHARACTER_SAYUKI, mzgame::QuickPlayRules() + "CONVERSATION_EVENT OFF\r\n"));
    if (!Started(studio, s, "stage3-midboss")) return;
    if (!Reached(studio, s, s.UntilScene(STAGE_3), "stage3-midboss", "the stage")) return;
    auto* stage = s.SceneAs<CGStageBase>();
    CGCmpBlackMask* mask = stage->GetBlackMask();
    // The stage starts black under its fading mask.
    CheckCovered(studio, "stage-fade", s.Take(), 8);
    // The pause button works once the scene's fade-in is over.
    if (!Reached(studio, s, s.Until([&] { return mask->GetMaskAlpha() == 0; }, 400, Player(0)), "pause-return",
                 "the end of the fade-in"))
        return;
    // Thirty more frames of play pass before pause is pressed.
    s.Frames(30, Player(1));
    s.Tap(kPause);
    if (Reached(studio, s, s.Until([&] { return mask->IsFadeFinished() && mask->GetMaskAlpha() == 255; }, 200),
                "pause-return", "the pause panel")) {
        studio.Shoot("pause-return", s.Take());
        // A second Take of the same paused state feeds the cover check, so the shot and the check
        // see the same screen.
        CheckCovered(studio, "pause-return", s.Take(), 80);
        // Down shows the give-up item. Up and the shot key then choose return, and the wait lets
        // play resume before the boss loop.
        s.Tap(VK_DOWN);
        studio.Shoot("pause-giveup", s.Take());
        s.Tap(VK_UP);
        s.Tap(kShot);
        s.Until([&] { return !stage->GetPause(); }, 200);
    }
    bool mid = false, boss = false;
    int shown = 0;
    // Ends when the stage-clear mask is fully opaque, or after 4000 frames.
    for (int frame = 0; frame < 4000 && !(mask->GetMode() == MASK_RESULT && mask->GetMaskAlpha() == 255); ++frame) {
        // The boss slot wins once it has a form; until then the mid-boss slot is watched.
        const StageBossSlot& slot = stage->GetBoss().form ? stage->GetBoss() : stage->GetMidBoss();
        // Counts consecutive frames with a boss form and a gauge shown, and resets to 0 on any
        // other frame, so each shot comes on the 20th steady frame.
        shown = slot.form && GaugeShown(stage) ? shown + 1 : 0;
        // The slot is told apart by address, because both branches share one counter.
        if (shown == 20 && &slot == &stage->GetMidBoss() && !mid) {
            studio.Shoot("stage3-midboss", s.Take());
            mid = true;
        }
        if (shown == 20 && &slot == &stage->GetBoss() && !boss) {
            studio.Shoot("stage3-boss", s.Take());
            boss = true;
        }
        // The fire holds while a boss waits for its picture; past the result's
        // fade, a push of decide would leave for the next stage.
        const bool waiting = slot.form && !(&slot == &stage->GetBoss() ? boss : mid);
        Keys keys = Player(frame);
        // While a boss has not yet been shot, only talk is held, so fire cannot end the fight
        // before its picture is taken.
        if (waiting) keys = {kTalk};
        if (mask->GetMode() == MASK_RESULT) keys.clear();
        if (!s.Frame(keys) || s.Code() != STAGE_3) break;
    }
    if (!mid) studio.Fault("stage3-midboss", "no mid-boss with its gauge");
    if (!boss) studio.Fault("stage3-boss", "no boss with its gauge");
    // Judged on the state the loop left, since the loop stops at this same condition.
    if (Reached(studio, s, mask->GetMode() == MASK_RESULT && mask->GetMaskAlpha() == 255, "stage3-clear",
                "the stage-clear panel")) {
        studio.Shoot("stage3-clear", s.Take());
        CheckCovered(studio, "stage3-clear", s.Take(), 8);
    }
}

// ---- continue and game over ----

void ContinueSitting(Studio& studio)
{
    // Zounds has no spare ship: his first loss asks to continue.
    Sitting s(Rules("STAGE1", CHARACTER_ZOUNDS, "CONVERSATION_EVENT OFF\r\nZOUNDS_SHIELD_MAX 1\r\n"));
    if (!Started(studio, s, "continue")) return;
    if (!Reached(studio, s, s.UntilScene(STAGE_1), "continue", "the stage")) return;
    auto* stage = s.SceneAs<CGStageBase>();
    CGCmpBlackMask* mask = stage->GetBlackMask();
    // True only once the continue mask is fully faded in.
    auto asked = [&] { return mask->GetMode() == MASK_CONTINUE && mask->IsFadeFinished() && mask->GetMaskAlpha() == 255; };
    // Flying into the enemies' way, up and down.
    int frame = 0;
    // At most 6000 frames, switching between up and down every 40 frames with right held, which
    // flies the ship into harm.
    while (!asked() && frame < 6000) {
        if (!s.Frame({(frame / 40) % 2 ? VK_UP : VK_DOWN, VK_RIGHT})) break;
        ++frame;
    }
    if (!Reached(studio, s, asked(), "continue", "the continue question")) return;
    studio.Shoot("continue", s.Take());
    CheckCovered(studio, "continue", s.Take(), 80);
    // One tap right on the question, and the game-over screen is shot straight after that tap.
    s.Tap(VK_RIGHT);
    studio.Shoot("gameover", s.Take());
}

// ---- name entry ----

void NameEntrySitting(Studio& studio)
{
    Sitting s(Rules("NAMEENTRY", CHARACTER_MISAKI, "INITIAL_SCORE 987654321\r\n"));
    if (!Started(studio, s, "nameentry-empty")) return;
    if (!Reached(studio, s, s.UntilScene(STAGE_NAME_ENTRY, 40), "nameentry-empty", "the name entry")) return;
    auto* entry = s.SceneAs<CGNameEntry>();
    CGCmpNameInput* input = entry->GetNameInput();
    studio.Shoot("nameentry-empty", s.Take());
    CheckTexts(studio, s, "nameentry-empty");
    // The cursor has settled when its drawn position equals the cell for its current column and
    // row.
    auto rests = [&] {
        return input->GetPos(0) == CGCmpNameInput::CellX(input->GetColumn()) &&
               input->GetPos(1) == CGCmpNameInput::CellY(input->GetRow());
    };
    // "ABC": A under the cursor, then right for each next letter.
    for (int i = 0; i < 3; ++i) {
        // The first letter is taken where the cursor starts; each later one comes after one step
        // right and a wait for the cursor to settle.
        if (i > 0) s.Tap(VK_RIGHT);
        s.Until(rests, 100);
        s.Tap(kShot);
    }
    s.Until(rests, 100);
    s.Frames(20);
    studio.Shoot("nameentry-three", s.Take());
    CheckTexts(studio, s, "nameentry-three");
    // This press ends the entry. The next shot is taken once the fade reaches half its strength,
    // at alpha 128 or more.
    s.Tap(kShot);
    s.Until([&] { return input->GetFadeAlpha() >= 128; }, 200);
    studio.Shoot("nameentry-end", s.Take());
    CheckCovered(studio, "nameentry-end", s.Take(), 135);
    // Faded out, it is black.
    if (Reached(studio, s, s.Until([&] { return input->GetFadeAlpha() == 255; }, 300), "nameentry-fade", "the fade's end"))
        CheckCovered(studio, "nameentry-fade", s.Take(), 8, true);
}

// ---- ranking and replay select ----

// A ranking file of a few records, as a finished run leaves it.
void WriteRun(const char* folder, const char* file, int32_t character, const char* name, int64_t score, int32_t place)
{
    // One record per file, with a fixed date; place is stored as the rank field.
    RankData h;
    std::memcpy(h.magic, RANK_MAGIC, sizeof h.magic);
    h.jikiLeft = 4;
    h.credits = 3;
    std::strncpy(h.name, name, 3);
    h.score = score;
    h.character = character;
    std::memcpy(h.date, "20240101000000", 14);
    h.records = 1;
    h.rank = place;
    std::string bytes(RANK_HEADER_BYTES, '\0');
    EncodeRankHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
    bytes.append(20 * 60, '\0');
    // The path is relative, so the files land in the sitting's own working folder.
    mztest::WriteText(std::string("SaveData/") + folder + "/" + file, bytes);
}

void WriteRuns()
{
    // Sayuki and Misaki get one run each, and the user data gets two, the second at place 1.
    WriteRun("Sayuki", "a.rnk", CHARACTER_SAYUKI, "SYK", 3456789, 0);
    WriteRun("Misaki", "a.rnk", CHARACTER_MISAKI, "MSK", 2345678, 0);
    WriteRun("UserData", "a.rnk", CHARACTER_HITOMI, "HTM", 1234567, 0);
    WriteRun("UserData", "b.rnk", CHARACTER_ZOUNDS, "ZNS", 234567, 1);
}

void RankingSittingWithFiles(Studio& studio, bool replay)
{
    const char* first = replay ? "replay-sayuki" : "ranking-sayuki";
    // The ranking starts straight in its scene, while the replay select is entered from the title
    // menu.
    Sitting s(Rules(replay ? "TITLE" : "RANKING", CHARACTER_SAYUKI), false, WriteRuns);
    if (!Started(studio, s, first)) return;
    if (replay) {
        if (!Reached(studio, s, s.UntilScene(STAGE_TITLE, 20), first, "the title")) return;
        // Two taps down from start reach the replay item (item 2), which the shot key opens.
        s.Tap(VK_DOWN);
        s.Tap(VK_DOWN);
        s.Tap(kShot);
    }
    const int32_t code = replay ? STAGE_SELECT_REPLAY : STAGE_RANKING;
    if (!Reached(studio, s, s.UntilScene(code), first, "the table")) return;
    // The table fades in from black.
    CheckCovered(studio, replay ? "replay-fade" : "ranking-fade", s.Take(), 8, true);
    auto* ranking = s.SceneAs<CGRanking>();
    // The tabs are cycled only after the scene reports step 3.
    if (!Reached(studio, s, s.Until([&] { return ranking->GetStep() == 3; }, 300), first, "the faded-in table"))
        return;
    const char* const kinds[6] = {"zounds", "sayuki", "misaki", "hitomi", "user", "all"};
    // Six tabs are visited with one tap right between them. Each screen is named by the kind the
    // scene reports, so a skipped or repeated tab shows up as a wrong or missing screen.
    for (int n = 0; n < 6; ++n) {
        if (n > 0) s.Tap(VK_RIGHT);
        if (replay && ranking->GetKind() == 4) s.Tap(VK_DOWN);  // the user data's second run
        s.Frames(40);
        const std::string screen = std::string(replay ? "replay-" : "ranking-") + kinds[ranking->GetKind()];
        studio.Shoot(screen, s.Take());
        CheckRows(studio, s, ranking, screen);
        CheckTexts(studio, s, screen);
    }
}

void Ranking(Studio& studio) { RankingSittingWithFiles(studio, false); }
void Replay(Studio& studio) { RankingSittingWithFiles(studio, true); }

// ---- endings ----

void EndingSitting(Studio& studio, int32_t character, bool roll)
{
    const std::string name = std::string("ending-") + kWho[character];
    Sitting s(Rules("ENDING", character));
    if (!Started(studio, s, name.c_str())) return;
    if (!Reached(studio, s, s.UntilScene(STAGE_ENDING), name, "the ending")) return;
    // The scene is kept so that the staff-roll test can search its components later.
    CGStage* ending = s.Scene();
    // The picture is whole from the scene's frame 450 (its property script).
    if (!Reached(studio, s, s.UntilScene(STAGE_ENDING, 500), name, "the ending picture")) return;
    studio.Shoot(name, s.Take());
    if (!roll) return;
    // The roll counts as on screen once any spin chip's frame reaches 80.
    auto page = [&] {
        for (CGCmpSpinChip* c : ComponentsOf<CGCmpSpinChip>(ending))
            if (c->GetFrame() >= 80) return true;
        return false;
    };
    if (!Reached(studio, s, s.Until(page, 4000), "staffroll", "the staff roll")) return;
    studio.Shoot("staffroll", s.Take());
    CheckTexts(studio, s, "staffroll");
}

// Only Sayuki's ending goes on to the staff roll, matching the staffroll entry in its plan.
void EndingZounds(Studio& studio) { EndingSitting(studio, CHARACTER_ZOUNDS, false); }
void EndingSayuki(Studio& studio) { EndingSitting(studio, CHARACTER_SAYUKI, true); }
void EndingMisaki(Studio& studio) { EndingSitting(studio, CHARACTER_MISAKI, false); }
void EndingHitomi(Studio& studio) { EndingSitting(studio, CHARACTER_HITOMI, false); }

// ---- stage viewer ----

void ViewerSitting(Studio& studio)
{
    Sitting s(Rules("STAGEOPERATABLE", CHARACTER_SAYUKI));
    if (!Started(studio, s, "viewer")) return;
    // This scene is given up to 300 in its wait, a longer bound than the other sittings pass to
    // UntilScene.
    if (!Reached(studio, s, s.UntilScene(STAGE_OPERATABLE, 300), "viewer", "the stage viewer")) return;
    studio.Shoot("viewer", s.Take());
}

}  // namespace

const std::vector<SittingPlan>& Sittings()
{
    // Built once on first use and kept, so the test's instantiation, its names and its bodies all
    // index the same vector. Each screens set must list exactly what the sitting shoots.
    static const std::vector<SittingPlan> plans = {
        {"title", TitleSitting,
         {"title-start", "title-config", "title-replay", "title-quit", "config-credit", "config-bgm", "config-movie",
          "config-blur", "config-exit"}},
        {"demo", DemoSitting, {"demo-select", "demo-stage"}},
        {"select", SelectSitting, {"select-sayuki", "select-misaki", "select-hitomi", "select-zounds"}},
        {"stage1", Stage1, {"stage1-card", "stage1-summary", "stage1-talk-normal", "stage1-play"}},
        {"stage2", Stage2, {"stage2-card", "stage2-summary", "stage2-talk-normal", "stage2-talk-radio", "stage2-play"}},
        {"stage3", Stage3, {"stage3-card", "stage3-summary", "stage3-talk-normal", "stage3-talk-flash", "stage3-play"}},
        {"stage4", Stage4,
         {"stage4-card", "stage4-summary", "stage4-talk-normal", "stage4-talk-normal-mirrored",
          "stage4-talk-normal-mirrored-flipped", "stage4-talk-flash-mirrored", "stage4-talk-flash-mirrored-flipped",
          "stage4-play"}},
        {"stage5", Stage5, {"stage5-card", "stage5-summary", "stage5-talk-normal", "stage5-play"}},
        {"stage6", Stage6, {"stage6-card", "stage6-summary", "stage6-talk-flash", "stage6-play"}},
        {"boss", BossSitting, {"pause-return", "pause-giveup", "stage3-midboss", "stage3-boss", "stage3-clear"}},
        {"continue", ContinueSitting, {"continue", "gameover"}},
        {"nameentry", NameEntrySitting, {"nameentry-empty", "nameentry-three", "nameentry-end"}},
        {"ranking", Ranking,
         {"ranking-zounds", "ranking-sayuki", "ranking-misaki", "ranking-hitomi", "ranking-user", "ranking-all"}},
        {"replay", Replay,
         {"replay-zounds", "replay-sayuki", "replay-misaki", "replay-hitomi", "replay-user", "replay-all"}},
        {"ending-zounds", EndingZounds, {"ending-zounds"}},
        {"ending-sayuki", EndingSayuki, {"ending-sayuki", "staffroll"}},
        {"ending-misaki", EndingMisaki, {"ending-misaki"}},
        {"ending-hitomi", EndingHitomi, {"ending-hitomi"}},
        {"viewer", ViewerSitting, {"viewer"}},
    };
    return plans;
}

}  // namespace gallery
