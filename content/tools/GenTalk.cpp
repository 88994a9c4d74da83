// Checks the conversation authoring files and turns them into C++ step tables.
//
// Usage: mz_gen_talk <output folder> [--font-script <StageCommon.cfg>] <file.talk>...
//
// Each authoring file (UTF-8, content/talk/README.md describes the format)
// holds conversation scripts: a class or scenario header, its speakers and
// balloon set-ups, then its step rows, each Text row followed by its lines.
// A script is refused, with file and line, when
//   - its steps do not run 0, 1, 2, ... without a gap, from Start to one End;
//   - a Text fills a balloon with no line or more than four, or its written
//     lines are not as many as the row says;
//   - a balloon opens while it is open, a face enters while it is shown, or
//     either is used before it was made or after it was sent away;
//   - a balloon is still open or a face still shown at End;
//   - a line cannot be written in code page 932, or does not fit its balloon
//     at the text offset it is drawn with (measured with the balloon font).
// Outputs, below the output folder:
//   game/talk/TalkScriptsGen.h          one TalkScript per script
//   game/talk/TalkHitomi.cpp            Hitomi's set-ups and shared steps
//   game/talk/stageN/TalkStageN.cpp     the scripts of stage N
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "content/tools/XWriter.h"
#include "platform/Cp932.h"
#include "platform/d3dx/FontFace.h"
#include "scene/talk/TalkTable.h"

namespace {

// Text may run from the balloon's text offset up to this many pixels right of
// the balloon's centre (the balloon pictures leave that much room).
constexpr int kTextRight = 130;

struct Font {
    int width = 0;
    int height = 16;
    int weight = 400;
    bool italic = false;
    std::string face = "ＭＳ ゴシック";  // code page 932 (narrow literals are)
    CFontRaster raster;
};

struct Where {
    std::string file;
    int line = 0;
};

// Prints the message as "file:line: text" and ends the run with status 1. It is used where reading
// or checking cannot go on. Because it is marked noreturn, callers such as Lookup and FaceSlot
// need no return after calling it.
[[noreturn]] void Fail(const Where& at, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", at.file.c_str(), at.line, what.c_str());
    std::exit(1);
}

// A fault that does not stop the reading: every one is listed, then the run fails.
bool g_faults = false;

// Prints in the same form as Fail but lets the run go on. main checks g_faults after every script
// has been walked, so all line-width overflows are listed before the run stops and before any
// output is written.
void Fault(const Where& at, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", at.file.c_str(), at.line, what.c_str());
    g_faults = true;
}

// Keeps empty fields and always returns at least one element. For example, "a;;b" gives {"a", "",
// "b"} and "x;" gives {"x", ""}. A trailing separator in an action list therefore reaches
// ParseAction as an empty action and is refused.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Strips spaces, tabs and carriage returns from both ends. A string made only of these becomes "".
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Breaks a string at runs of whitespace. A blank string gives an empty vector.
std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Base 0 lets strtol take "0x1F" as hex and a leading 0 as octal. So "010" reads as 8, and "08"
// fails because parsing stops at '8' and end is not at the terminator. The empty check is needed
// because strtol on "" leaves end at the terminator and would report success. errno catches values
// outside the range of long.
bool ParseInt(const std::string& s, long& v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtol(s.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

// Both bounds are inclusive. A bad or out-of-range value ends the run, so callers can cast the
// result to narrow types within those bounds.
long Int(const Where& at, const std::string& s, long lo, long hi)
{
    long v = 0;
    if (!ParseInt(s, v) || v < lo || v > hi) Fail(at, "number expected in " + std::to_string(lo) + ".." +
                                                      std::to_string(hi) + ": '" + s + "'");
    return v;
}

// The text must be exactly ten characters starting with "0x", as in "0xFF80C0FF". strtoul with
// base 16 accepts the 0x prefix.
uint32_t Colour(const Where& at, const std::string& s)
{
    if (s.size() != 10 || s.compare(0, 2, "0x") != 0) Fail(at, "colour 0xAARRGGBB expected: '" + s + "'");
    return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
}

// "VW-120" gives {120, 1}, which is 120 counted from the right edge. "-35" gives {-35, 0}. Callers
// pass allowRight only for x coordinates.
TalkCoord Coord(const Where& at, const std::string& s, bool allowRight)
{
    if (s.compare(0, 3, "VW-") == 0) {
        if (!allowRight) Fail(at, "only x can count from the right edge: '" + s + "'");
        return TalkCoord{static_cast<int16_t>(Int(at, s.substr(3), 0, 4000)), 1};
    }
    return TalkCoord{static_cast<int16_t>(Int(at, s, -4000, 4000)), 0};
}

// Linear search over a name table. It returns the first index whose name matches exactly, so the
// index is the enum value the table is laid out for.
int Lookup(const Where& at, const std::string& name, const char* const* names, int count, const char* what)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    Fail(at, std::string("unknown ") + what + " '" + name + "'");
}

// F1..F3 -> 0..2; B1..B3 -> 0..2, A0..A2 -> 3..5.
int FaceSlot(const Where& at, const std::string& m)
{
    if (m.size() == 2 && m[0] == 'F' && m[1] >= '1' && m[1] <= '3') return m[1] - '1';
    Fail(at, "face member F1..F3 expected: '" + m + "'");
}

// Voice balloons share one slot range with the plain balloons and start at kTalkFirstVoiceSlot, so
// one array of BalloonState covers both kinds.
int BalloonSlot(const Where& at, const std::string& m)
{
    if (m.size() == 2 && m[0] == 'B' && m[1] >= '1' && m[1] <= '3') return m[1] - '1';
    if (m.size() == 2 && m[0] == 'A' && m[1] >= '0' && m[1] <= '2') return kTalkFirstVoiceSlot + (m[1] - '0');
    Fail(at, "balloon member B1..B3 or A0..A2 expected: '" + m + "'");
}

// Inverse of BalloonSlot; for example, slot kTalkFirstVoiceSlot + 1 gives "A1". The name is shown
// in messages and is also the key used to look up speakerOf and colourOf.
std::string BalloonName(int slot)
{
    return slot < kTalkFirstVoiceSlot ? "B" + std::to_string(slot + 1) : "A" + std::to_string(slot - kTalkFirstVoiceSlot);
}

// One dialogue line. utf8 goes into the generated comment, cp932 into the string literal, and
// width is the measured pixel width, shadow included. at locates errors.
struct Line {
    std::string utf8;
    std::string cp932;
    int width = 0;
    Where at;
};

// One balloon's share of a Text row. ParseRow sets balloon and count. CheckScript later sets
// firstLine, an index into the script's gathered lines, and speaker, an index into
// Script::speakers.
struct Text {
    int balloon = -1;
    int count = 0;
    int firstLine = 0;
    int speaker = -1;
};

// One step. arg depends on kind: the face key index for face-in, the set-up number for balloon-in,
// and the voice index 0..2 for balloon-at. Coordinates and colour are used only by the kinds that
// set them and stay zero otherwise.
struct Row {
    Where at;
    int number = 0;
    TalkKind kind = TALK_START;
    int member = -1;
    int arg = 0;
    int flags = 0;
    TalkCoord x{0, 0}, y{0, 0};
    uint32_t colour = 0;
    std::vector<Text> texts;
    std::vector<TalkAction> actions;
    std::vector<Line> lines;  // written under a Text row
};

// A script or scenario as read from the file. lines and speakers start empty and are filled by
// CheckScript while it walks the steps, so EmitScript depends on CheckScript having run first.
struct Script {
    Where at;
    std::string name;      // class name, or "Hitomi<N>" for a scenario
    std::string symbol;    // kTalk...
    std::string character;
    std::string sameAs;
    int scenario = -1;
    int stage = 0;
    std::map<std::string, std::string> speakerOf;  // member or colour -> name
    // setups answer balloon-in steps by S number, and atSetups answer balloon-at steps by voice
    // index. Scenarios ignore their own and use those of CGCmpEventHitomi.
    std::vector<TalkSetup> setups, atSetups;
    std::vector<Row> rows;
    std::vector<Line> lines;
    std::vector<std::string> speakers;
};

// stage is the value of the last "stage" line read. main uses it to choose the output file, and 0
// marks the common file.
struct Input {
    std::string path;
    std::string base;  // file name
    int stage = 0;     // 0 for Hitomi's common file
    std::vector<Script> scripts;
};

// main may overwrite the defaults from the font script and opens raster with them before any input
// is read.
Font g_font;
// Set by main only after every input is read, so the pointer into an Input's scripts vector is not
// disturbed by later emplace_back calls.
Script* g_hitomi = nullptr;  // the class, its set-ups and prefix

// Needs g_font.raster already created. main opens it before ReadInput, which measures each
// dialogue line as it is read.
int Measure(const std::string& cp932)
{
    // The shadow reaches one pixel further right.
    return g_font.raster.MeasureWidth(cp932.data(), cp932.size()) + 1;
}

// Turns one piece of the action list into a TalkAction. The counts given to need include the
// keyword, so need(3) means two arguments. For example, "move A1 -20" gives {TALK_ADD_X,
// kTalkFirstVoiceSlot + 1, -20}, and "scene 2" gives {TALK_SCENE, -1, 2}.
TalkAction ParseAction(const Where& at, const std::string& text)
{
    auto w = Words(text);
    if (w.empty()) Fail(at, "empty action");
    auto need = [&](size_t n) {
        if (w.size() != n) Fail(at, "action '" + text + "' needs " + std::to_string(n - 1) + " arguments");
    };
    TalkAction a{0, -1, 0};
    if (w[0] == "close") {
        need(2);
        a = {TALK_CLOSE, static_cast<int8_t>(BalloonSlot(at, w[1])), 0};
    } else if (w[0] == "leave") {
        need(3);
        if (w[2] != "left" && w[2] != "right") Fail(at, "leave left or right");
        a = {static_cast<uint8_t>(w[2] == "left" ? TALK_LEAVE_LEFT : TALK_LEAVE_RIGHT),
             static_cast<int8_t>(FaceSlot(at, w[1])), 0};
    } else if (w[0] == "sprite") {
        need(3);
        a = {TALK_SET_SPRITE, static_cast<int8_t>(BalloonSlot(at, w[1])),
             static_cast<int16_t>(Lookup(at, w[2], kTalkBalloonSpriteNames, TALK_BALLOON_SPRITE_COUNT, "balloon sprite"))};
    } else if (w[0] == "offset") {
        need(3);
        a = {TALK_SET_OFFSET, static_cast<int8_t>(BalloonSlot(at, w[1])), static_cast<int16_t>(Int(at, w[2], -400, 400))};
    } else if (w[0] == "move") {
        need(3);
        a = {TALK_ADD_X, static_cast<int8_t>(BalloonSlot(at, w[1])), static_cast<int16_t>(Int(at, w[2], -800, 800))};
    } else if (w[0] == "unmirror") {
        need(2);
        a = {TALK_UNMIRROR, static_cast<int8_t>(FaceSlot(at, w[1])), 0};
    } else if (w[0] == "scene") {
        need(2);
        a = {TALK_SCENE, -1, static_cast<int16_t>(Int(at, w[1], 0, 3))};
    } else {
        Fail(at, "unknown action '" + w[0] + "'");
    }
    return a;
}

// Only the first " : " separates the step from its actions, and the spaces are part of the
// separator. "4 text B1 2 : close B2; offset B1 10" gives a Text row with two semicolon-separated
// actions. The need counts include both the number and the kind, hence n - 2 arguments.
Row ParseRow(const Where& at, const std::string& text)
{
    Row r;
    r.at = at;
    std::string head = text, tail;
    if (size_t colon = text.find(" : "); colon != std::string::npos) {
        head = text.substr(0, colon);
        tail = text.substr(colon + 3);
    }
    auto w = Words(head);
    // w is never empty here, because ReadInput passes only lines whose first word starts with a
    // digit. The number is checked against the step's position later, in CheckScript.
    r.number = static_cast<int>(Int(at, w[0], 0, 999));
    if (w.size() < 2) Fail(at, "step kind expected");
    const std::string& k = w[1];
    auto need = [&](size_t n) {
        if (w.size() != n) Fail(at, "'" + k + "' takes " + std::to_string(n - 2) + " arguments");
    };
    if (k == "start") {
        need(2);
        r.kind = TALK_START;
    } else if (k == "end") {
        need(2);
        r.kind = TALK_END;
    } else if (k == "face-in") {
        // face-in F1 FaceSayuki left|right [mirrored] x y
        if (w.size() != 7 && w.size() != 8) Fail(at, "face-in F<n> <key> left|right [mirrored] <x> <y>");
        r.kind = TALK_FACE_IN;
        r.member = FaceSlot(at, w[2]);
        r.arg = Lookup(at, w[3], kTalkFaceKeyNames, TALK_FACE_KEY_COUNT, "face key");
        if (w[4] != "left" && w[4] != "right") Fail(at, "face-in from left or right");
        if (w[4] == "right") r.flags |= TALK_FROM_RIGHT;
        // i points at the x coordinate. The optional "mirrored" word shifts x and y one place to
        // the right.
        size_t i = 5;
        if (w.size() == 8) {
            if (w[5] != "mirrored") Fail(at, "'mirrored' expected");
            r.flags |= TALK_MIRRORED;
            i = 6;
        }
        r.x = Coord(at, w[i], true);
        r.y = Coord(at, w[i + 1], false);
    } else if (k == "wait-face") {
        need(3);
        r.kind = TALK_WAIT_FACE;
        r.member = FaceSlot(at, w[2]);
    } else if (k == "balloon-in") {
        if (w.size() != 4 && w.size() != 5) Fail(at, "balloon-in B<n> S<k> [flash]");
        r.kind = TALK_BALLOON_IN;
        r.member = BalloonSlot(at, w[2]);
        if (w[3].size() != 2 || w[3][0] != 'S') Fail(at, "set-up S<k> expected");
        // The size check allows one digit, so set-up numbers run 1..9. These match the numbers
        // that ParseSetup accepts.
        r.arg = static_cast<int>(Int(at, w[3].substr(1), 1, 9));
        if (w.size() == 5) {
            if (w[4] != "flash") Fail(at, "'flash' expected");
            r.flags = TALK_FLASH;
        }
    } else if (k == "balloon-at") {
        need(4);
        r.kind = TALK_BALLOON_AT;
        r.member = BalloonSlot(at, w[2]);
        if (r.member < kTalkFirstVoiceSlot) Fail(at, "balloon-at opens A0..A2");
        // arg becomes the voice index, for example A2 gives 2. CheckScript matches this against
        // the at-set-ups, whose number ParseSetup derives the same way.
        r.arg = r.member - kTalkFirstVoiceSlot;
        r.colour = Colour(at, w[3]);
    } else if (k == "wait-balloon") {
        need(3);
        r.kind = TALK_WAIT_BALLOON;
        r.member = BalloonSlot(at, w[2]);
    } else if (k == "text") {
        if (w.size() != 4 && w.size() != 6) Fail(at, "text B<n> <lines> [B<n> <lines>]");
        r.kind = TALK_TEXT;
        // One or two balloon/count pairs. Each count is 1..kTalkMaxLinesPerBalloon. The dialogue
        // lines themselves are attached later by ReadInput and checked against the counts in
        // CheckScript.
        for (size_t i = 2; i < w.size(); i += 2) {
            Text t;
            t.balloon = BalloonSlot(at, w[i]);
            t.count = static_cast<int>(Int(at, w[i + 1], 1, kTalkMaxLinesPerBalloon));
            r.texts.push_back(t);
        }
        if (r.texts.size() == 2 && r.texts[0].balloon == r.texts[1].balloon) Fail(at, "one balloon filled twice");
    } else if (k == "wait-input") {
        need(2);
        r.kind = TALK_WAIT_INPUT;
    } else if (k == "face-out") {
        need(2);
        r.kind = TALK_FACE_OUT;
    } else {
        Fail(at, "unknown step kind '" + k + "'");
    }
    if (!tail.empty())
        for (const std::string& a : Split(tail, ';')) r.actions.push_back(ParseAction(at, Trim(a)));
    return r;
}

// w holds every word of the line, keyword included, and i walks the fields after the member. A
// "setup" line has 9 words, or 12 with the flash variant; a "setup-at" line has 7. flashSprite
// stays -1 when there is no flash variant, which is what CheckScript tests when a balloon-in asks
// for flash.
TalkSetup ParseSetup(const Where& at, const std::vector<std::string>& w, bool atSetup)
{
    // setup S1 B1 <sprite> <offset> <colour|default> <flip> <x> <y> [flash <sprite> <offset>]
    // setup-at A0 <sprite> <offset> <flip> <x> <y>
    TalkSetup s{};
    s.flashSprite = -1;
    size_t i = 1;
    if (!atSetup) {
        if (w.size() != 9 && w.size() != 12) Fail(at, "setup S<k> B<n> <sprite> <offset> <colour> <flip> <x> <y>");
        if (w[1].size() != 2 || w[1][0] != 'S') Fail(at, "set-up S<k> expected");
        s.number = static_cast<int8_t>(Int(at, w[1].substr(1), 1, 9));
        s.balloon = static_cast<int8_t>(BalloonSlot(at, w[2]));
        i = 3;
    } else {
        if (w.size() != 7) Fail(at, "setup-at A<i> <sprite> <offset> <flip> <x> <y>");
        s.balloon = static_cast<int8_t>(BalloonSlot(at, w[1]));
        if (s.balloon < kTalkFirstVoiceSlot) Fail(at, "setup-at is for A0..A2");
        // The number is the voice index, so "setup-at A1 ..." answers "balloon-at A1 ...", whose
        // arg is also 1.
        s.number = static_cast<int8_t>(s.balloon - kTalkFirstVoiceSlot);
        i = 2;
    }
    s.sprite = static_cast<int8_t>(Lookup(at, w[i], kTalkBalloonSpriteNames, TALK_BALLOON_SPRITE_COUNT, "balloon sprite"));
    s.offset = static_cast<int16_t>(Int(at, w[i + 1], -400, 400));
    i += 2;
    if (!atSetup) {
        if (w[i] != "default") {
            s.hasColour = 1;
            s.colour = Colour(at, w[i]);
        }
        ++i;
    }
    // "-" leaves flip at zero from the value-initialised TalkSetup.
    const std::string& flip = w[i];
    if (flip == "h")
        s.flip = TALK_FLIP_H;
    else if (flip == "v")
        s.flip = TALK_FLIP_V;
    else if (flip == "hv")
        s.flip = TALK_FLIP_H | TALK_FLIP_V;
    else if (flip != "-")
        Fail(at, "flip -, h, v or hv expected: '" + flip + "'");
    s.x = Coord(at, w[i + 1], true);
    s.y = Coord(at, w[i + 2], false);
    // Only the 12-word "setup" form reaches this point, so the flash fields sit at fixed positions
    // 9 to 11.
    if (!atSetup && w.size() == 12) {
        if (w[9] != "flash") Fail(at, "'flash' expected");
        s.flashSprite = static_cast<int8_t>(Lookup(at, w[10], kTalkBalloonSpriteNames, TALK_BALLOON_SPRITE_COUNT, "balloon sprite"));
        s.flashOffset = static_cast<int16_t>(Int(at, w[11], -400, 400));
    }
    return s;
}

// "CGCmpEventFoo" becomes "kTalkEventFoo", and "Hitomi3" becomes "kTalkHitomi3". main also uses
// this on a same-as target to name the script it refers to.
std::string SymbolOf(const std::string& className)
{
    const std::string prefix = "CGCmp";
    return "kTalk" + (className.compare(0, prefix.size(), prefix) == 0 ? className.substr(prefix.size()) : className);
}

// Reads line by line. Indentation alone marks a dialogue line, and every other non-comment line
// starts with a keyword or a step number. cur and lastText are taken again after every
// emplace_back or push_back, so a growing vector never leaves them pointing at moved storage.
void ReadInput(Input& in)
{
    std::ifstream f(in.path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot be read\n", in.path.c_str());
        std::exit(1);
    }
    std::string text;
    Where at{in.base, 0};
    Script* cur = nullptr;
    Row* lastText = nullptr;
    while (std::getline(f, text)) {
        ++at.line;
        // Drops the carriage return of CRLF files, so a line that only had one counts as blank.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        if (text[0] == ' ' || text[0] == '\t') {
            // A dialogue line of the Text row above it.
            std::string s = Trim(text);
            if (s.empty()) continue;
            // lastText is null after any non-Text row, so lines under a wait or face step are
            // refused here.
            if (!cur || !lastText) Fail(at, "a dialogue line outside a text step");
            Line l;
            l.utf8 = s;
            l.at = at;
            if (!Utf8ToCp932(s, l.cp932)) Fail(at, "not writable in code page 932: " + s);
            l.width = Measure(l.cp932);
            lastText->lines.push_back(l);
            continue;
        }
        auto w = Words(text);
        // The line is non-empty and does not start with whitespace, so w has at least one word.
        const std::string& k = w[0];
        if (k == "stage") {
            // A "stage" line without exactly one number passes "" to Int, which refuses it. A
            // later stage line replaces the earlier value.
            in.stage = static_cast<int>(Int(at, w.size() == 2 ? w[1] : "", 1, 6));
            continue;
        }
        if (k == "class" || k == "scenario") {
            in.scripts.emplace_back();
            cur = &in.scripts.back();
            lastText = nullptr;
            cur->at = at;
            cur->stage = in.stage;
            if (k == "class") {
                if (w.size() != 3) Fail(at, "class <name> <character>");
                cur->name = w[1];
                cur->character = w[2];
            } else {
                if (w.size() != 2) Fail(at, "scenario <id>");
                cur->scenario = static_cast<int>(Int(at, w[1], 0, 16));
                cur->name = "Hitomi" + w[1];
                cur->character = "Hitomi";
            }
            cur->symbol = SymbolOf(cur->name);
            continue;
        }
        if (!cur) Fail(at, "'" + k + "' before any class");
        if (k == "same-as") {
            if (w.size() != 2) Fail(at, "same-as <class>");
            cur->sameAs = w[1];
        } else if (k == "speaker") {
            if (w.size() < 3) Fail(at, "speaker <member or colour> <name>");
            // The name is the rest of the line after the key and may contain spaces. For example,
            // "speaker 0xFF00FF00 Old man" maps "0xFF00FF00" to "Old man". A repeated key keeps
            // the last name.
            std::string name = Trim(text.substr(text.find(w[1]) + w[1].size()));
            cur->speakerOf[w[1]] = name;
        } else if (k == "setup") {
            cur->setups.push_back(ParseSetup(at, w, false));
        } else if (k == "setup-at") {
            cur->atSetups.push_back(ParseSetup(at, w, true));
        } else if (!k.empty() && k[0] >= '0' && k[0] <= '9') {
            cur->rows.push_back(ParseRow(at, text));
            lastText = cur->rows.back().kind == TALK_TEXT ? &cur->rows.back() : nullptr;
        } else {
            Fail(at, "unknown line '" + k + "'");
        }
    }
}

// The state of one member while the script is walked.
struct BalloonState {
    bool open = false;
    int offset = 0;
    int widest = 0;  // of the lines it shows
    Where lineAt;
};

// Replays the step list in order while tracking which faces are shown and which balloons are open.
// Structural problems end the run through Fail, and only width overflows are collected through
// Fault. As it goes, it records each Text's firstLine and speaker and builds s.lines and
// s.speakers for output.
void CheckScript(Script& s)
{
    const bool scenario = s.scenario >= 0;
    if (!s.sameAs.empty()) {
        // A same-as script returns before any walk, so its lines and speakers stay empty.
        if (!s.rows.empty() || !s.setups.empty()) Fail(s.at, s.name + " shares another's script and has no rows");
        return;
    }
    if (scenario && !g_hitomi) Fail(s.at, "a scenario needs Hitomi's class (its prefix) read first");
    const std::vector<TalkSetup>& setups = scenario ? g_hitomi->setups : s.setups;
    const std::vector<TalkSetup>& atSetups = scenario ? g_hitomi->atSetups : s.atSetups;
    const std::map<std::string, std::string>& speakerOf = scenario ? g_hitomi->speakerOf : s.speakerOf;

    // The whole step list: the prefix, then the script's own rows.
    std::vector<const Row*> all;
    // The prefix rows come first and numbering runs on through the scenario. If the prefix has
    // steps 0..4, the scenario's first row must be numbered 5.
    if (scenario)
        for (const Row& r : g_hitomi->rows) all.push_back(&r);
    for (const Row& r : s.rows) all.push_back(&r);
    if (all.empty()) Fail(s.at, s.name + " has no steps");

    bool faceShown[kTalkFaceSlots] = {};
    BalloonState balloon[kTalkBalloonSlots];
    auto speakerIndex = [&](const std::string& name) {
        for (size_t i = 0; i < s.speakers.size(); ++i)
            if (s.speakers[i] == name) return static_cast<int>(i);
        s.speakers.push_back(name);
        return static_cast<int>(s.speakers.size() - 1);
    };
    auto needFace = [&](const Where& at, int slot, const char* use) {
        if (!faceShown[slot])
            Fail(at, s.name + ": F" + std::to_string(slot + 1) + " " + use + " before it entered or after it left");
    };
    auto needBalloon = [&](const Where& at, int slot, const char* use) {
        if (!balloon[slot].open)
            Fail(at, s.name + ": " + BalloonName(slot) + " " + use + " before it opened or after it was closed");
    };
    auto open = [&](const Where& at, int slot, int offset) {
        if (balloon[slot].open) Fail(at, s.name + ": " + BalloonName(slot) + " opens again while it is open");
        balloon[slot] = BalloonState{true, offset, 0, at};
    };
    std::map<std::string, uint32_t> colourOf;  // the colour an A balloon was opened with

    for (size_t i = 0; i < all.size(); ++i) {
        // The const_cast lets the walk write firstLine and speaker into the Text entries of the
        // rows it visits, prefix rows included.
        Row& r = const_cast<Row&>(*all[i]);
        const Where& at = r.at;
        if (r.number != static_cast<int>(i))
            Fail(at, s.name + ": step " + std::to_string(i) + " expected, found " + std::to_string(r.number));
        // Each check compares "is this position" with "is this kind". A one-step list fails,
        // because its only row would have to be both Start and End.
        if ((i == 0) != (r.kind == TALK_START)) Fail(at, s.name + ": Start is step 0 and only step 0");
        if ((i + 1 == all.size()) != (r.kind == TALK_END)) Fail(at, s.name + ": End is the last step and only the last");
        switch (r.kind) {
        case TALK_FACE_IN:
            if (faceShown[r.member]) Fail(at, s.name + ": F" + std::to_string(r.member + 1) + " enters again before it left");
            faceShown[r.member] = true;
            break;
        case TALK_WAIT_FACE:
            needFace(at, r.member, "waited for");
            break;
        case TALK_BALLOON_IN: {
            const TalkSetup* found = nullptr;
            for (const TalkSetup& x : setups)
                if (x.number == r.arg) found = &x;
            if (!found) Fail(at, s.name + ": no set-up S" + std::to_string(r.arg));
            if (found->balloon != r.member)
                Fail(at, s.name + ": S" + std::to_string(r.arg) + " opens " + BalloonName(found->balloon) + ", not " +
                             BalloonName(r.member));
            if ((r.flags & TALK_FLASH) && found->flashSprite < 0)
                Fail(at, s.name + ": S" + std::to_string(r.arg) + " has no flash variant");
            // The flash variant opens with its own offset, and that offset is the one the width
            // check uses.
            open(at, r.member, (r.flags & TALK_FLASH) ? found->flashOffset : found->offset);
            break;
        }
        case TALK_BALLOON_AT: {
            const TalkSetup* found = nullptr;
            for (const TalkSetup& x : atSetups)
                if (x.number == r.arg) found = &x;
            if (!found) Fail(at, s.name + ": no at-set-up for " + BalloonName(r.member));
            open(at, r.member, found->offset);
            balloon[r.member].lineAt = at;
            // Remembers the colour by name, such as "A0", so a later Text into this balloon can
            // find its speaker by colour. The entry stays after the balloon closes.
            colourOf[BalloonName(r.member)] = r.colour;
            break;
        }
        case TALK_WAIT_BALLOON:
            needBalloon(at, r.member, "waited for");
            break;
        case TALK_TEXT: {
            size_t used = 0;
            for (Text& t : r.texts) {
                needBalloon(at, t.balloon, "filled");
                t.firstLine = static_cast<int>(s.lines.size());
                int widest = 0;
                for (int n = 0; n < t.count; ++n, ++used) {
                    if (used >= r.lines.size())
                        Fail(at, s.name + ": step " + std::to_string(i) + " needs " + std::to_string(t.count) +
                                     " lines for " + BalloonName(t.balloon));
                    const Line& l = r.lines[used];
                    s.lines.push_back(l);
                    // Strictly greater, so among equally wide lines the first one is the one
                    // reported.
                    if (l.width > widest) {
                        widest = l.width;
                        balloon[t.balloon].lineAt = l.at;
                    }
                }
                // The value is replaced, not raised, so the check below sees only the lines of the
                // latest fill of this balloon.
                balloon[t.balloon].widest = widest;
                // The speaker: by member, or for a right-hand voice by its colour.
                std::string key = BalloonName(t.balloon);
                auto it = speakerOf.find(key);
                // The fallback key is formatted in upper-case hex. A colour read as 0xff00ff00 is
                // looked up as "0xFF00FF00", so a speaker line must spell the key that way to
                // match.
                if (it == speakerOf.end() && colourOf.count(key)) {
                    char c[16];
                    std::snprintf(c, sizeof c, "0x%08X", colourOf[key]);
                    it = speakerOf.find(c);
                }
                if (it == speakerOf.end()) Fail(at, s.name + ": no speaker for " + key);
                // Repeated names share one index, so Speakers holds each name once, in order of
                // first use.
                t.speaker = speakerIndex(it->second);
            }
            // Reported at the first line that no balloon took.
            if (used != r.lines.size())
                Fail(r.lines[used].at, s.name + ": more lines than step " + std::to_string(i) + " shows");
            break;
        }
        default:
            break;
        }
        // Actions take effect after the step's own work, so "text B1 1 : close B1" fills B1 and
        // then closes it. The width check below runs after both.
        for (const TalkAction& a : r.actions) {
            switch (a.kind) {
            case TALK_CLOSE:
                needBalloon(at, a.member, "closed");
                balloon[a.member].open = false;
                break;
            case TALK_LEAVE_LEFT:
            case TALK_LEAVE_RIGHT:
                needFace(at, a.member, "sent away");
                faceShown[a.member] = false;
                break;
            case TALK_SET_SPRITE:
            case TALK_ADD_X:
                needBalloon(at, a.member, "re-skinned");
                break;
            case TALK_SET_OFFSET:
                needBalloon(at, a.member, "re-skinned");
                // A new offset is checked at once against the lines already shown. A line that
                // fits at offset 20 can fail here after "offset B1 60".
                balloon[a.member].offset = a.value;
                break;
            case TALK_UNMIRROR:
                needFace(at, a.member, "turned");
                break;
            default:
                break;
            }
        }
        // Every line shown must fit at the offset it is drawn with now.
        for (int b = 0; b < kTalkBalloonSlots; ++b) {
            const BalloonState& st = balloon[b];
            if (st.open && st.offset + st.widest > kTextRight)
                Fault(st.lineAt, s.name + ": a line of " + BalloonName(b) + " is " + std::to_string(st.widest) +
                                    " px wide; from offset " + std::to_string(st.offset) + " it may be at most " +
                                    std::to_string(kTextRight - st.offset));
        }
    }
    // Checked after the End step, so actions on the End row itself can still send faces away and
    // close balloons.
    for (int f = 0; f < kTalkFaceSlots; ++f)
        if (faceShown[f]) Fail(s.at, s.name + ": F" + std::to_string(f + 1) + " never leaves");
    for (int b = 0; b < kTalkBalloonSlots; ++b)
        if (balloon[b].open) Fail(s.at, s.name + ": " + BalloonName(b) + " is never closed");
}

// ---- output ----

std::string Quote(const std::string& cp932)
{
    // Octal escapes are never longer than three digits, so a following
    // character cannot join them.
    std::string out = "\"";
    for (unsigned char c : cp932) {
        if (c >= 0x80 || c == '\\' || c == '"' || c < 0x20 || c == '?') {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Comment(const std::string& utf8)
{
    std::string s = utf8;
    for (size_t p; (p = s.find("*/")) != std::string::npos;) s.replace(p, 2, "* /");
    return "/* " + s + " */";
}

std::string CoordText(const TalkCoord& c)
{
    // {120, 1} for VW-120 and {-35, 0} for -35.
    return "{" + std::to_string(c.value) + ", " + std::to_string(c.fromRight) + "}";
}

std::string Hex(uint32_t v)
{
    char b[16];
    // The u suffix keeps a value such as 0xFF00FF00u unsigned in the generated C++.
    std::snprintf(b, sizeof b, "0x%08Xu", v);
    return b;
}

std::string SetupText(const TalkSetup& s)
{
    // The int casts make int8_t members print as numbers, not characters. Brace initialisers are
    // positional, so this field order has to follow the member order of TalkSetup.
    std::ostringstream o;
    o << "{" << int(s.number) << ", " << int(s.balloon) << ", " << int(s.sprite) << ", " << int(s.flip) << ", "
      << s.offset << ", " << int(s.hasColour) << ", " << Hex(s.colour) << ", " << CoordText(s.x) << ", "
      << CoordText(s.y) << ", " << int(s.flashSprite) << ", " << s.flashOffset << "}";
    return o.str();
}

// Indexed by TalkKind value, so the order of names has to follow that enumeration.
const char* const kKindNames[TALK_KIND_COUNT] = {"TALK_START",         "TALK_FACE_IN", "TALK_WAIT_FACE",
                                                 "TALK_BALLOON_IN",    "TALK_BALLOON_AT", "TALK_WAIT_BALLOON",
                                                 "TALK_TEXT",          "TALK_WAIT_INPUT", "TALK_FACE_OUT",
                                                 "TALK_END"};
// Indexed by the action kind stored in TalkAction, in the order of that enumeration.
const char* const kActionNames[TALK_ACTION_COUNT] = {"TALK_CLOSE",      "TALK_LEAVE_LEFT", "TALK_LEAVE_RIGHT",
                                                     "TALK_SET_SPRITE", "TALK_SET_OFFSET", "TALK_ADD_X",
                                                     "TALK_UNMIRROR",   "TALK_SCENE"};

// Rows, actions and texts of a step list, as C++ arrays named after `symbol`.
void EmitRows(std::ostream& o, const std::string& symbol, const std::vector<Row>& rows, const std::vector<Line>& lines)
{
    // Each step records where its actions and texts start in the flat arrays, plus how many it
    // has. The start is read before the row's own entries are appended, so rows with 2, 0 and 1
    // actions get starts 0, 2 and 2.
    std::vector<TalkAction> actions;
    std::vector<Text> texts;
    std::ostringstream steps;
    for (const Row& r : rows) {
        steps << "    {" << kKindNames[r.kind] << ", " << r.member << ", " << r.arg << ", " << r.flags << ", "
              << CoordText(r.x) << ", " << CoordText(r.y) << ", " << Hex(r.colour) << ", " << texts.size() << ", "
              << r.texts.size() << ", " << actions.size() << ", " << r.actions.size() << "},  // " << r.number << "\n";
        actions.insert(actions.end(), r.actions.begin(), r.actions.end());
        texts.insert(texts.end(), r.texts.begin(), r.texts.end());
    }
    o << "const TalkStep " << symbol << "Steps[] = {\n" << steps.str() << "};\n";
    // Arrays with no entries are left out, and EmitScript writes nullptr for them using the same
    // emptiness tests.
    if (!actions.empty()) {
        o << "const TalkAction " << symbol << "Actions[] = {\n";
        for (const TalkAction& a : actions)
            o << "    {" << kActionNames[a.kind] << ", " << int(a.member) << ", " << a.value << "},\n";
        o << "};\n";
    }
    if (!texts.empty()) {
        o << "const TalkText " << symbol << "Texts[] = {\n";
        for (const Text& t : texts)
            o << "    {" << t.balloon << ", " << t.speaker << ", " << t.firstLine << ", " << t.count << "},\n";
        o << "};\n";
    }
    if (!lines.empty()) {
        o << "const char* const " << symbol << "Lines[] = {\n";
        for (const Line& l : lines) o << "    " << Quote(l.cp932) << ",  " << Comment(l.utf8) << "\n";
        o << "};\n";
    }
}

void EmitScript(std::ostream& o, const Script& s)
{
    // actionCount and textCount repeat EmitRows's totals so that the TalkScript names an Actions
    // or Texts array only when EmitRows wrote one.
    const bool scenario = s.scenario >= 0;
    int actionCount = 0, textCount = 0;
    for (const Row& r : s.rows) actionCount += static_cast<int>(r.actions.size()), textCount += static_cast<int>(r.texts.size());
    const std::string& sym = s.symbol;
    // Everything but the TalkScript sits in an anonymous namespace, so the array names of one
    // script cannot clash with another's in the same file.
    o << "\n// " << s.name << "\nnamespace {\n";
    EmitRows(o, sym, s.rows, s.lines);
    if (!scenario) {
        if (!s.setups.empty()) {
            o << "const TalkSetup " << sym << "Setups[] = {\n";
            for (const TalkSetup& x : s.setups) o << "    " << SetupText(x) << ",\n";
            o << "};\n";
        }
    }
    o << "const char* const " << sym << "Speakers[] = {";
    for (size_t i = 0; i < s.speakers.size(); ++i) o << (i ? ", " : "") << Quote(s.speakers[i]);
    // An array of unknown bound cannot have an empty initialiser, so one nullptr is written while
    // the count stays 0.
    if (s.speakers.empty()) o << "nullptr";
    o << "};\n}  // namespace\n";
    // A scenario points at the shared prefix script and its own steps hold only its rows. The
    // prefix steps are reached through kTalkHitomiPrefix.
    o << "const TalkScript " << sym << " = {\"" << s.name << "\", " << (scenario ? "&kTalkHitomiPrefix" : "nullptr") << ", "
      << sym << "Steps, " << s.rows.size() << ", ";
    // Scenarios use the shared set-up arrays and counts declared in the generated header, not
    // arrays of their own.
    if (scenario)
        o << "kTalkHitomiSetups, kTalkHitomiSetupCount, kTalkHitomiAtSetups, kTalkHitomiAtSetupCount, ";
    else if (!s.setups.empty())
        o << sym << "Setups, " << s.setups.size() << ", nullptr, 0, ";
    else
        o << "nullptr, 0, nullptr, 0, ";
    o << (actionCount ? sym + "Actions" : std::string("nullptr")) << ", " << (textCount ? sym + "Texts" : std::string("nullptr"))
      << ", " << textCount << ", " << (s.lines.empty() ? std::string("nullptr") : sym + "Lines") << ", " << s.lines.size()
      << ", " << sym << "Speakers, " << s.speakers.size() << "};\n";
}

// Written under a temporary name and renamed, so a failed run leaves nothing
// that looks finished.
void Write(const std::string& path, const std::string& text)
{
    // MakeDirs builds the missing folders, for example game/talk/stage3, before the temporary file
    // is opened.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeDirs(path.substr(0, slash))) {
        std::fprintf(stderr, "%s: folder cannot be made\n", path.c_str());
        std::exit(1);
    }
    std::ofstream out(path + ".part", std::ios::binary);
    out << text;
    out.close();
    // The stream state after close covers both the open and the write, so a failed write stops the
    // run before the rename.
    if (!out || std::rename((path + ".part").c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        std::exit(1);
    }
}

const char* kBanner = "// Made by mz_gen_talk from content/talk/; edit the authoring files, not this.\n";

// Scans every "TextFont" entry. The text in its first parentheses is compared with kTalkFontName,
// and the next parentheses must hold five comma-separated fields. For example, "8, 16, TRUE,
// FALSE, 'Face'" gives width 8, height 16, weight 700 and face Face. A missing file or entry only
// prints a notice and keeps the defaults in g_font.
void ReadFontSetup(const std::string& path)
{
    // TextFont ( BaloonFont ) = ( width , height , bold , italic , face )
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::printf("mz_gen_talk: %s not found; measuring with the default balloon font\n", path.c_str());
        return;
    }
    std::string text((std::istreambuf_iterator<char>(f)), {});
    for (size_t p = text.find("TextFont"); p != std::string::npos; p = text.find("TextFont", p + 1)) {
        // The closing parenthesis is searched from the opening one, so a ')' before it is not
        // taken.
        size_t a = text.find('(', p), b = text.find(')', a == std::string::npos ? p : a);
        if (a == std::string::npos || b == std::string::npos) break;
        // Another font's entry is skipped and the search goes on from just past this "TextFont".
        if (Trim(text.substr(a + 1, b - a - 1)) != kTalkFontName) continue;
        size_t c = text.find('(', b), d = text.find(')', c == std::string::npos ? b : c);
        if (c == std::string::npos || d == std::string::npos) break;
        auto fields = Split(text.substr(c + 1, d - c - 1), ',');
        long w = 0, h = 0;
        // A malformed matching entry stops the scan, and the "no TextFont" notice follows with the
        // defaults kept.
        if (fields.size() != 5 || !ParseInt(Trim(fields[0]), w) || !ParseInt(Trim(fields[1]), h)) break;
        g_font.width = static_cast<int>(w);
        g_font.height = static_cast<int>(h);
        g_font.weight = Trim(fields[2]) == "TRUE" ? 700 : 400;
        g_font.italic = Trim(fields[3]) == "TRUE";
        std::string face = Trim(fields[4]);
        if (face.size() >= 2 && face.front() == '\'' && face.back() == '\'') face = face.substr(1, face.size() - 2);
        g_font.face = face;
        std::printf("mz_gen_talk: lines measured with %s, %d x %d\n", kTalkFontName, g_font.width, g_font.height);
        return;
    }
    std::printf("mz_gen_talk: no TextFont %s in %s; measuring with the default balloon font\n", kTalkFontName,
                path.c_str());
}

}  // namespace

// The order matters. The font is opened before reading, because ReadInput measures lines as it
// reads. Every script is checked before anything is written. The header is written last.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mz_gen_talk <output folder> [--font-script <file>] <file.talk>...\n");
        return 2;
    }
    const std::string outDir = argv[1];
    std::vector<Input> inputs;
    std::string fontScript;
    for (int i = 2; i < argc; ++i) {
        // A "--font-script" with nothing after it is taken as an input file name.
        if (std::strcmp(argv[i], "--font-script") == 0 && i + 1 < argc) {
            fontScript = argv[++i];
            continue;
        }
        Input in;
        in.path = argv[i];
        const size_t slash = in.path.rfind('/');
        // Messages name the file by this base name, not by the full path.
        in.base = slash == std::string::npos ? in.path : in.path.substr(slash + 1);
        inputs.push_back(in);
    }
    if (!fontScript.empty()) ReadFontSetup(fontScript);
    if (!g_font.raster.Create(g_font.height, g_font.width, g_font.weight, g_font.italic, g_font.face.c_str())) {
        std::fprintf(stderr, "mz_gen_talk: the balloon font cannot be opened\n");
        return 1;
    }

    // The CGCmpEventHitomi script is found only after every file is read, because scenarios in any
    // file depend on it.
    for (Input& in : inputs) ReadInput(in);
    // Hitomi's class first: the scenarios run its prefix and use its set-ups.
    for (Input& in : inputs)
        for (Script& s : in.scripts)
            if (s.name == "CGCmpEventHitomi") g_hitomi = &s;
    std::set<std::string> names;
    for (Input& in : inputs)
        for (Script& s : in.scripts) {
            if (!names.insert(s.name).second) Fail(s.at, s.name + " is defined twice");
            // The prefix alone has no End and may leave faces or balloons open, so it is not
            // walked here. Its rows are walked as part of each scenario, after checking that its
            // numbering has no gap.
            if (&s == g_hitomi) {
                // The prefix alone: it ends in the scenarios, not here.
                for (size_t i = 0; i < s.rows.size(); ++i)
                    if (s.rows[i].number != static_cast<int>(i)) Fail(s.rows[i].at, "Hitomi's prefix has a gap");
                continue;
            }
            CheckScript(s);
        }
    // Stops before any output is made if any line overflowed its balloon.
    if (g_faults) return 1;
    // Done after all scripts are known, so a same-as may name a script defined later or in another
    // file.
    for (Input& in : inputs)
        for (Script& s : in.scripts)
            if (!s.sameAs.empty() && !names.count(s.sameAs)) Fail(s.at, s.name + " shares an unknown script " + s.sameAs);

    std::ostringstream header;
    header << kBanner << "#pragma once\n#include \"scene/talk/TalkTable.h\"\n\n";
    for (Input& in : inputs) {
        std::ostringstream body;
        body << kBanner << "#include \"game/talk/TalkScriptsGen.h\"\n";
        // A file with no stage line writes only the shared prefix and set-ups to TalkHitomi.cpp.
        if (in.stage == 0) {
            if (!g_hitomi) Fail(Where{in.base, 0}, "a file without a stage holds Hitomi's class");
            const Script& h = *g_hitomi;
            body << "\nnamespace {\n";
            EmitRows(body, "kTalkHitomiPrefix", h.rows, h.lines);
            body << "}  // namespace\n";
            body << "const TalkSetup kTalkHitomiSetups[] = {\n";
            for (const TalkSetup& x : h.setups) body << "    " << SetupText(x) << ",\n";
            body << "};\nconst TalkSetup kTalkHitomiAtSetups[] = {\n";
            for (const TalkSetup& x : h.atSetups) body << "    " << SetupText(x) << ",\n";
            // The prefix TalkScript is written positionally in the same field order that
            // EmitScript uses, with no set-up counts taken from elsewhere.
            body << "};\nconst TalkScript kTalkHitomiPrefix = {\"CGCmpEventHitomi\", nullptr, kTalkHitomiPrefixSteps, "
                 << h.rows.size() << ", kTalkHitomiSetups, " << h.setups.size() << ", kTalkHitomiAtSetups, "
                 << h.atSetups.size() << ", nullptr, nullptr, 0, nullptr, 0, nullptr, 0};\n";
            // The header declares the shared arrays and their counts, which every scenario's
            // TalkScript in the stage files refers to.
            header << "constexpr int32_t kTalkHitomiSetupCount = " << h.setups.size() << ";\n"
                   << "constexpr int32_t kTalkHitomiAtSetupCount = " << h.atSetups.size() << ";\n"
                   << "extern const TalkSetup kTalkHitomiSetups[];\nextern const TalkSetup kTalkHitomiAtSetups[];\n"
                   << "extern const TalkScript kTalkHitomiPrefix;\n";
            Write(outDir + "/game/talk/TalkHitomi.cpp", body.str());
            continue;
        }
        for (const Script& s : in.scripts) {
            if (!s.sameAs.empty()) {
                // A same-as script is only a reference to the other script's TalkScript, so both
                // play the same steps, lines and speakers.
                header << "extern const TalkScript& " << s.symbol << ";\n";
                body << "\n// " << s.name << " plays " << s.sameAs << "'s steps and lines.\nconst TalkScript& "
                     << s.symbol << " = " << SymbolOf(s.sameAs) << ";\n";
                continue;
            }
            header << "extern const TalkScript " << s.symbol << ";\n";
            EmitScript(body, s);
        }
        // Each stage file gets its own folder and file, named after the stage number, for example
        // stage3/TalkStage3.cpp.
        Write(outDir + "/game/talk/stage" + std::to_string(in.stage) + "/TalkStage" + std::to_string(in.stage) +
                           ".cpp",
                       body.str());
    }
    // Written after every stage file, so the header is produced only when all the outputs before
    // it were written.
    Write(outDir + "/game/talk/TalkScriptsGen.h", header.str());
    return 0;
}
