// The input controller over forced keys and SDL's virtual joystick: directions,
// held/pushed/released edges, assignment shapes, replay files written and read.
#include "tests/support/InputKit.h"
#include "tests/support/Logs.h"

#include <algorithm>
#include <array>

using namespace mztest;

namespace {

// One poll's live input: keys forced down, pad buttons held, and the stick's two axes. Apply
// releases anything not listed here.
struct Frame {
    std::vector<int> keys{};
    std::vector<int> padButtons{};
    Sint16 x = 0;
    Sint16 y = 0;
};

// Everything a poll exposes, compared whole by the defaulted ==, so a replayed frame matches only
// if every direction and every hold and push flag equals the recorded one.
struct Snapshot {
    int up, down, left, right;
    std::array<int, DI_BUTTON_MAX> hold, push;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const DICONTROL& c)
{
    Snapshot s{c.IsUp(), c.IsDown(), c.IsLeft(), c.IsRight(), {}, {}};
    for (int i = 0; i < DI_BUTTON_MAX; ++i) {
        s.hold[i] = c.GetButtonHold(i);
        s.push[i] = c.GetButtonPush(i);
    }
    return s;
}

// Lets gtest print a failing Snapshot as rows of digits.
std::ostream& operator<<(std::ostream& os, const Snapshot& s)
{
    os << "dir " << s.up << s.down << s.left << s.right << " hold ";
    for (int v : s.hold) os << v;
    os << " push ";
    for (int v : s.push) os << v;
    return os;
}

// The demo content's five triggers.
const _DISemantics kPlayer1 = Assign({{0, 'Z'}, {1, 'X'}, {2, 'C'}, {3, 'P'}, {4, 'V'}});

class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The joystick subsystem is started for each case and shut down in TearDown. Forced keys
        // are cleared at both ends, so a key left down by one case never reaches the next.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        ClearForcedKeys();
        dir = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        ClearForcedKeys();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // As the game starts it: joystick, arrow keys and no button keys, then the assignment.
    static void Prepare(DICONTROL& c, UINT joystick, const _DISemantics& s)
    {
        // The order matters. An all-zero key table passed to SetKeyAssign leaves no buttons to
        // poll (see the SetButtonKey case), so it must come before SetJoyAssign, whose keys it
        // would otherwise erase.
        c.InitJoystick(joystick);
        const uint8_t none[DI_BUTTON_MAX] = {};
        c.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
        c.SetJoyAssign(s);
    }
    static void Apply(const Frame& f, VirtualPad* pad)
    {
        // Forced keys are cleared first, so each frame states the whole keyboard rather than
        // adding to the last one.
        ClearForcedKeys();
        for (int vk : f.keys) SetForcedKeyState(vk, true);
        // A null pad means keyboard-only input.
        if (!pad) return;
        pad->Axes(f.x, f.y);
        // Every pad button is set, up or down, so a button held in the previous frame is released
        // unless it is listed again.
        for (int b = 0; b < DI_BUTTON_MAX; ++b) {
            bool down = false;
            for (int p : f.padButtons) down = down || p == b;
            pad->Button(b, down);
        }
    }
    std::string PathOf(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST(InputRecord, TwentyLittleEndianBytes)
{
    // Five 32-bit fields, each written little-endian in the order dwPos, dwDirection, dwHold,
    // dwPush, dwRelease. For example, 0x00FF007F becomes 7F 00 FF 00, and the five fields make 20
    // bytes.
    const _SINPUTFORMAT r{0x00FF007Fu, 0x9u, 0x80000011u, 0x10u, 0x7FFFFFEEu};
    uint8_t bytes[SINPUTFORMAT_BYTES];
    EncodeInputRecord(r, bytes);
    const std::vector<uint8_t> want = {0x7F, 0x00, 0xFF, 0x00, 0x09, 0x00, 0x00, 0x00, 0x11, 0x00,
                                       0x00, 0x80, 0x10, 0x00, 0x00, 0x00, 0xEE, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 20), want);
    const _SINPUTFORMAT back = DecodeInputRecord(want.data());
    EXPECT_EQ(back.dwPos, r.dwPos);
    EXPECT_EQ(back.dwDirection, r.dwDirection);
    EXPECT_EQ(back.dwHold, r.dwHold);
    EXPECT_EQ(back.dwPush, r.dwPush);
    EXPECT_EQ(back.dwRelease, r.dwRelease);
}

TEST(InputRecord, ArrayGrowsAndShrinksByWholeSteps)
{
    // The argument 4 is the step the array grows by. Nine Adds grow it past two steps and return
    // indexes 0 to 8.
    SVALARRAY<_SINPUTFORMAT> a(4);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(a.Add(_SINPUTFORMAT{i, 0, 0, 0, 0}), static_cast<int32_t>(i));
    EXPECT_EQ(a.GetCount(), 9);
    EXPECT_EQ(a.GetAt(8).dwPos, 8u);
    // SetCount shrinks the array (to 5, returning 1) but refuses to grow it (to 7, returning 0).
    // The next Add then takes index 5.
    EXPECT_EQ(a.SetCount(5), 1);
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_EQ(a.GetAt(4).dwPos, 4u);
    EXPECT_EQ(a.SetCount(7), 0);
    EXPECT_EQ(a.Add(_SINPUTFORMAT{42, 0, 0, 0, 0}), 5);
    EXPECT_EQ(a.GetAt(5).dwPos, 42u);
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.Add(_SINPUTFORMAT{}), 0);
}

// The recorded file of two polls against bytes written out by hand.
TEST_F(Controller, RecordedFileMatchesHandMadeBytes)
{
    const std::string path = PathOf("Replay.dat");
    {
        DICONTROL c(216000);
        Prepare(c, NoJoystick(), Assign({{0, 'Z'}, {1, 'X'}}));
        c.Poll(); // a fresh controller has seen no button released yet
        ASSERT_EQ(c.StartRecord(path.c_str()), 1);
        Apply({{VK_RIGHT, VK_UP, 'Z'}}, nullptr);
        // Only the two polls after StartRecord make records, and nothing reaches the file before
        // EndReplay.
        c.Poll();
        Apply({}, nullptr);
        c.Poll();
        EXPECT_EQ(c.EndReplay(), 1);
    }
    const std::vector<uint8_t> want = {
        0x00, 0x00, 0xFF, 0x00, 0x09, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, // Y 0, X 255; up and right; Z held and pushed; X released
        0x7F, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x00, 0x00, // centred at 127; both released
    };
    EXPECT_EQ(ReadBytes(path), want);
}

TEST_F(Controller, DirectionKeysWithoutJoystick)
{
    struct Case {
        std::vector<int> keys;
        int up, down, left, right;
        uint16_t x, y;
    };
    // With opposite keys held, down wins over up and right over left. Each axis records 0, 127 or
    // 255.
    const Case cases[] = {
        {{}, 0, 0, 0, 0, 127, 127},
        {{VK_UP}, 1, 0, 0, 0, 127, 0},
        {{VK_DOWN}, 0, 1, 0, 0, 127, 255},
        {{VK_LEFT}, 0, 0, 1, 0, 0, 127},
        {{VK_RIGHT}, 0, 0, 0, 1, 255, 127},
        {{VK_UP, VK_DOWN}, 0, 1, 0, 0, 127, 255},
        {{VK_LEFT, VK_RIGHT}, 0, 0, 0, 1, 255, 127},
        {{VK_UP, VK_LEFT}, 1, 0, 1, 0, 0, 0},
    };
    const std::string path = PathOf("Replay.dat");
    DICONTROL c(8);
    Prepare(c, NoJoystick(), kPlayer1);
    c.StartRecord(path.c_str());
    for (const Case& k : cases) {
        Apply({k.keys}, nullptr);
        c.Poll();
        EXPECT_EQ(std::vector<int>({c.IsUp(), c.IsDown(), c.IsLeft(), c.IsRight()}),
                  std::vector<int>({k.up, k.down, k.left, k.right}))
            << "case " << (&k - cases);
    }
    ASSERT_EQ(c.EndReplay(), 1);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // Every poll while recording adds exactly one record.
    ASSERT_EQ(bytes.size(), std::size(cases) * SINPUTFORMAT_BYTES);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const _SINPUTFORMAT r = DecodeInputRecord(&bytes[i * SINPUTFORMAT_BYTES]);
        // Y sits in the low 16 bits of dwPos and X in the high 16.
        EXPECT_EQ(r.dwPos & 0xFFFF, cases[i].y) << "case " << i;
        EXPECT_EQ(r.dwPos >> 16, cases[i].x) << "case " << i;
    }
}

// Centre 32767 and dead zone 16384: the stick must pass half its travel.
TEST_F(Controller, JoystickAxesAgainstTheDeadZone)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    DICONTROL c(8);
    ASSERT_EQ(c.InitJoystick(pad.Id()), 1);
    struct Case {
        Sint16 x, y;
        int up, down, left, right;
    };
    // Axis values are offset by 32768 before the test: 16383 becomes 49151 and -16386 becomes
    // 16382. Only values strictly beyond centre plus or minus the dead zone count, so both exact
    // bounds read as centred. Negative y is up.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {16383, 16383, 0, 0, 0, 0},   // 49151: exactly centre + dead zone
        {16384, 16384, 0, 1, 0, 1},   // 49152
        {-16385, -16385, 0, 0, 0, 0}, // 16383: exactly centre - dead zone
        {-16386, -16386, 1, 0, 1, 0}, // 16382
        {32767, -32768, 1, 0, 0, 1},
        {-32768, 32767, 0, 1, 1, 0},
    };
    for (const Case& k : cases) {
        pad.Axes(k.x, k.y);
        c.Poll();
        EXPECT_EQ(std::vector<int>({c.IsUp(), c.IsDown(), c.IsLeft(), c.IsRight()}),
                  std::vector<int>({k.up, k.down, k.left, k.right}))
            << k.x << "," << k.y;
    }
    // An arrow key overrides the stick.
    pad.Axes(32767, 0);
    SetForcedKeyState(VK_LEFT, true);
    c.Poll();
    EXPECT_EQ(c.IsLeft(), 1);
    EXPECT_EQ(c.IsRight(), 0);
}

TEST_F(Controller, HeldPushedReleasedFollowTheFrames)
{
    struct Case {
        const char* name;
        std::vector<int> down;
        std::vector<int> hold;
        std::vector<int> push;
    };
    // Push is 1 only on the poll where a button goes from up to down. Hold follows the input frame
    // by frame.
    const Case cases[] = {
        {"tap", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
        {"held across polls", {1, 1, 1, 0, 1}, {1, 1, 1, 0, 1}, {1, 0, 0, 0, 1}},
        {"press twice", {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}},
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    // Key X and pad button 1 both drive logical button 1 under kPlayer1, and both must give the
    // same edges.
    for (bool byPad : {false, true}) {
        for (const Case& k : cases) {
            DICONTROL c(8);
            Prepare(c, pad.Id(), kPlayer1);
            Apply({}, &pad);
            // A baseline poll with nothing down, so the first frame's press counts as a new push.
            c.Poll();
            for (size_t f = 0; f < k.down.size(); ++f) {
                Frame fr;
                if (k.down[f]) (byPad ? fr.padButtons : fr.keys).push_back(byPad ? 1 : 'X');
                Apply(fr, &pad);
                c.Poll();
                EXPECT_EQ(c.GetButtonHold(1), k.hold[f]) << k.name << (byPad ? " pad" : " key") << " frame " << f;
                EXPECT_EQ(c.GetButtonPush(1), k.push[f]) << k.name << (byPad ? " pad" : " key") << " frame " << f;
                // Only logical button 1 is driven, so logical 0 never shows as held.
                EXPECT_EQ(c.GetButtonHold(0), 0);
            }
        }
    }
}

TEST_F(Controller, ClearReleasedHoldsBackAButtonStillDown)
{
    DICONTROL c(8);
    Prepare(c, NoJoystick(), kPlayer1);
    c.Poll();
    // With nothing pressed, the first poll gives no push.
    EXPECT_EQ(c.GetButtonPush(0), 0);
    SetForcedKeyState('Z', true);
    c.Poll();
    EXPECT_EQ(c.GetButtonPush(0), 1);
    c.ClearState();
    c.ClearReleased();
    // ClearState drops the hold at once, without a poll.
    EXPECT_EQ(c.GetButtonHold(0), 0);
    c.Poll();
    EXPECT_EQ(c.GetButtonHold(0), 1);
    // After ClearReleased, a key still down shows as held but not as pushed. A real release and a
    // new press are needed before push reads 1 again, as the last three polls show.
    EXPECT_EQ(c.GetButtonPush(0), 0);
    SetForcedKeyState('Z', false);
    c.Poll();
    SetForcedKeyState('Z', true);
    c.Poll();
    EXPECT_EQ(c.GetButtonPush(0), 1);
}

// A key pressed and let go between two polls still counts in the next poll.
TEST_F(Controller, TapShorterThanAFrameCounts)
{
    DICONTROL c(8);
    Prepare(c, NoJoystick(), kPlayer1);
    c.Poll();
    // Queues an SDL key-down and key-up pair for the scancode before the poll. By the time Poll
    // runs, the key is already up again in SDL's current state.
    auto push = [](SDL_Scancode sc) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = sc;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    };
    push(SDL_SCANCODE_Z);
    c.Poll();
    EXPECT_EQ(c.GetButtonHold(0), 1);
    EXPECT_EQ(c.GetButtonPush(0), 1);
    // The next poll has no new events, so Z reads released.
    c.Poll();
    EXPECT_EQ(c.GetButtonHold(0), 0);

    // Two logical buttons on one key both see the tap.
    c.SetJoyAssign(Assign({{0, 'Z'}, {0, 'Z'}}));
    push(SDL_SCANCODE_Z);
    c.Poll();
    EXPECT_EQ(c.GetButtonHold(0), 1);
    EXPECT_EQ(c.GetButtonHold(1), 1);
}

TEST_F(Controller, AssignmentShapes)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    std::vector<int> allPad;
    for (int b = 0; b < DI_BUTTON_MAX; ++b) allPad.push_back(b);
    struct Case {
        const char* name;
        _DISemantics assign;
        uint32_t count;
        Frame input;
        std::vector<int> held; // logical buttons expected held, all others not
    };
    // Button -1 is keyboard only, so the pad never drives that logical button. Button 40 is still
    // counted, and its key works, but no pad button reaches it. A shared pad button drives each
    // logical button on it, while each key drives only its own. An all-zero assignment gives a
    // count of 0 and nothing held.
    const Case cases[] = {
        {"one trigger twice, key", Assign({{0, 'Z'}, {0, 'Z'}}), 2, {{'Z'}}, {0, 1}},
        {"one trigger twice, pad", Assign({{0, 'Z'}, {0, 'Z'}}), 2, {{}, {0}}, {0, 1}},
        {"keyboard-only skip", Assign({{0, 'Z'}, {1, 'X'}, {2, 'C'}, {3, 'P'}, {-1, VK_SPACE}}), 5, {{VK_SPACE}}, {4}},
        {"keyboard-only skip ignores the pad", Assign({{0, 'Z'}, {1, 'X'}, {2, 'C'}, {3, 'P'}, {-1, VK_SPACE}}), 5,
         {{}, {4, 31}}, {}},
        {"keyboard-only first", Assign({{-1, 'Z'}, {1, 'X'}}), 2, {{}, allPad}, {1}},
        {"keyboard-only first, key", Assign({{-1, 'Z'}, {1, 'X'}}), 2, {{'Z'}}, {0}},
        {"shared pad button, own keys: Z", Assign({{0, 'Z'}, {0, 'X'}}), 2, {{'Z'}}, {0}},
        {"shared pad button, own keys: X", Assign({{0, 'Z'}, {0, 'X'}}), 2, {{'X'}}, {1}},
        {"shared pad button, own keys: pad", Assign({{0, 'Z'}, {0, 'X'}}), 2, {{}, {0}}, {0, 1}},
        {"button number out of range", Assign({{40, 'Z'}}), 1, {{}, allPad}, {}},
        {"button number out of range, key", Assign({{40, 'Z'}}), 1, {{'Z'}}, {0}},
        {"absent assignment (all zero)", _DISemantics{}, 0, {{'Z'}, allPad}, {}},
    };
    for (const Case& k : cases) {
        DICONTROL c(8);
        Prepare(c, pad.Id(), k.assign);
        EXPECT_EQ(c.GetButtonCount(), k.count) << k.name;
        Apply(k.input, &pad);
        c.Poll();
        for (int i = 0; i < DI_BUTTON_MAX; ++i) {
            bool want = false;
            for (int h : k.held) want = want || h == i;
            EXPECT_EQ(c.GetButtonHold(i), want ? 1 : 0) << k.name << ": logical " << i;
        }
    }
}

TEST_F(Controller, ButtonKeyGoesToEveryLogicalButtonOnThatJoystickButton)
{
    DICONTROL c(8);
    Prepare(c, NoJoystick(), kPlayer1);
    // The argument is a joystick button from 0 to 31, and -1 and 32 are refused. The key goes to
    // each logical button on that joystick button.
    EXPECT_EQ(c.SetButtonKey(1, 'Q'), 1);
    EXPECT_EQ(c.SetButtonKey(-1, 'W'), 0);
    EXPECT_EQ(c.SetButtonKey(32, 'W'), 0);
    SetForcedKeyState('Q', true);
    c.Poll();
    EXPECT_EQ(c.GetButtonHold(1), 1);
    SetForcedKeyState('Q', false);
    SetForcedKeyState('X', true);
    c.Poll();
    // Q replaced X as the key of logical button 1, so X no longer holds it.
    EXPECT_EQ(c.GetButtonHold(1), 0);
    // Clearing every button key leaves no button to poll.
    const uint8_t none[DI_BUTTON_MAX] = {};
    c.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
    EXPECT_EQ(c.GetButtonCount(), 0u);
}

// Key and joystick states recorded, written, read back and replayed frame by frame.
TEST_F(Controller, RecordingPlaysBackFrameByFrame)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    // The frames mix keys, pad buttons and stick positions, including both extremes of an axis and
    // opposite arrow keys held together.
    const std::vector<Frame> script = {
        {},
        {{'Z'}},
        {{'Z', VK_UP}},
        {{}, {0}, 20000, 0},
        {{}, {1, 2}, -20000, 20000},
        {{'C'}, {2}, 0, -32768},
        {{VK_LEFT, VK_RIGHT, 'P'}},
        {{}, {4}},
        {{'V', 'X'}, {}, 32767, 32767},
        {},
        {{}, {3}},
        {{'Z'}, {0}},
    };
    const std::string path = PathOf("Replay.dat");
    std::vector<Snapshot> recorded;
    {
        DICONTROL c(5);
        Prepare(c, pad.Id(), kPlayer1);
        ASSERT_EQ(c.StartRecord(path.c_str()), 1);
        for (const Frame& f : script) {
            Apply(f, &pad);
            c.Poll();
            recorded.push_back(Take(c));
        }
        ASSERT_EQ(c.EndReplay(), 1);
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), script.size() * SINPUTFORMAT_BYTES);

    // A 72-byte header of 0xA5 goes in front. Playback passes 72 as the header size, which must
    // skip it so the same records replay.
    std::vector<uint8_t> withHeader(72 + bytes.size(), 0xA5);
    std::copy(bytes.begin(), bytes.end(), withHeader.begin() + 72);
    const std::string ranked = PathOf("Ranked.rnk");
    WriteBytes(ranked, withHeader);

    for (const auto& [file, header] : {std::pair{path, 0}, std::pair{ranked, 72}}) {
        DICONTROL c(5);
        Prepare(c, pad.Id(), kPlayer1);
        // Live input is cleared, so every value seen during playback comes from the file.
        Apply({}, &pad);
        ASSERT_EQ(c.StartPlayback(file.c_str(), header), 1);
        for (size_t f = 0; f < script.size(); ++f) {
            // IsPlaying stays 1 up to and including the poll that applies the last record.
            EXPECT_EQ(c.IsPlaying(), 1) << file << " frame " << f;
            c.Poll();
            EXPECT_EQ(Take(c), recorded[f]) << file << " frame " << f;
        }
        // The poll that applied the last record ended the playback; the next one is live.
        EXPECT_EQ(c.IsPlaying(), 0);
        SetForcedKeyState(VK_DOWN, true);
        c.Poll();
        EXPECT_EQ(c.IsDown(), 1);
        // Z is held in the last recorded frame, but live input now has only the down key.
        EXPECT_EQ(c.GetButtonHold(0), 0);
        ClearForcedKeys();
    }
}

TEST_F(Controller, BrokenReplayFiles)
{
    // Each good record says "left, logical button 0 held"; live input says "up".
    uint8_t rec[SINPUTFORMAT_BYTES];
    EncodeInputRecord(_SINPUTFORMAT{0x0000007F, 4, 1, 1, 2}, rec);
    // Builds n whole records plus the first extra bytes of one more.
    auto records = [&](int n, size_t extra) {
        std::vector<uint8_t> b;
        for (int i = 0; i < n; ++i) b.insert(b.end(), rec, rec + SINPUTFORMAT_BYTES);
        b.insert(b.end(), rec, rec + extra);
        return b;
    };
    std::vector<uint8_t> headerOnly(72, 0);
    std::vector<uint8_t> headerAndTwo = headerOnly;
    const std::vector<uint8_t> two = records(2, 0);
    headerAndTwo.insert(headerAndTwo.end(), two.begin(), two.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int header;
        int frames;
    };
    // Only whole records after the header play, and a partial tail is dropped. A file shorter than
    // its header, or an empty one, plays zero frames, yet StartPlayback still succeeds.
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"header only", headerOnly, 72, 0},
        {"shorter than its header", records(1, 10), 72, 0},
        {"part of one record", records(0, 13), 0, 0},
        {"two records and 7 bytes", records(2, 7), 0, 2},
        {"header and two records", headerAndTwo, 72, 2},
    };
    for (const Case& k : cases) {
        const std::string file = PathOf("broken.dat");
        WriteBytes(file, k.bytes);
        LogCapture logs(std::string("broken-") + std::to_string(&k - cases));
        DICONTROL c(8);
        Prepare(c, NoJoystick(), kPlayer1);
        ASSERT_EQ(c.StartPlayback(file.c_str(), k.header), 1) << k.name;
        // Up is held live, so a recorded frame (left) is easy to tell from a live one.
        SetForcedKeyState(VK_UP, true);
        for (int f = 0; f < k.frames; ++f) {
            c.Poll();
            EXPECT_EQ(c.IsLeft(), 1) << k.name << " frame " << f;
            EXPECT_EQ(c.IsUp(), 0) << k.name << " frame " << f;
            EXPECT_EQ(c.GetButtonHold(0), 1) << k.name << " frame " << f;
        }
        // This extra poll finds no record, ends the playback, and reads the live keys.
        c.Poll();
        EXPECT_EQ(c.IsPlaying(), 0) << k.name;
        EXPECT_EQ(c.IsUp(), 1) << k.name;
        EXPECT_EQ(c.IsLeft(), 0) << k.name;
        // Running out of records is the one end of a playback the log tells.
        EXPECT_EQ(logs.Messages(), "DICONTROL::PlaybackStep : リプレイファイル[" + file + "]の入力記録(" +
                                       std::to_string(k.frames) + " フレーム)が尽きたため、再生を終了します。\n")
            << k.name;
        ClearForcedKeys();
    }
    DICONTROL c(8);
    // A missing file is refused, and the controller stays out of playback.
    EXPECT_EQ(c.StartPlayback(PathOf("absent.dat").c_str(), 0), 0);
    EXPECT_EQ(c.IsPlaying(), 0);
    FifoTrap fifo(PathOf("fifo.dat"));
    ASSERT_TRUE(fifo.Made());
    // A FIFO at the path must be refused, and StartPlayback must return without waiting on it.
    EXPECT_EQ(c.StartPlayback(PathOf("fifo.dat").c_str(), 72), 0);
    EXPECT_FALSE(fifo.Sprung()) << "the playback waited on a FIFO";
}

// A replay holds what a run can: a longer file is refused by its size, naming
// it, before a record is read; a recording ends at the same bound, written, so
// whatever was recorded plays back.
TEST_F(Controller, ReplaysPastTheBoundAreRefusedAndRecordingsStopThere)
{
    const std::string recorded = PathOf("bounded.dat");
    {
        LogCapture logs("bounded-record");
        // The second argument is the replay bound, here 10 frames.
        DICONTROL c(4, 10);
        Prepare(c, NoJoystick(), kPlayer1);
        ASSERT_EQ(c.StartRecord(recorded.c_str()), 1);
        SetForcedKeyState(VK_LEFT, true);
        for (int f = 0; f < 10; ++f) c.Poll();
        EXPECT_EQ(c.IsRecording(), 1);
        // Ten polls fill the bound. The eleventh stops the recording and writes the ten records at
        // once.
        c.Poll();
        EXPECT_EQ(c.IsRecording(), 0) << "the eleventh frame ends the recording";
        ClearForcedKeys();
        EXPECT_EQ(ReadBytes(recorded).size(), 10 * SINPUTFORMAT_BYTES);
        EXPECT_EQ(logs.Errors(), "[error] DICONTROL::RecordStep : 入力の記録が上限(10 フレーム)に達したため、記録を終了します。\n");
    }
    std::vector<uint8_t> eleven = ReadBytes(recorded);
    // Prepends a 72-byte header and repeats the last record, giving 11 records, one past the
    // bound.
    eleven.insert(eleven.begin(), 72, 0);
    const std::vector<uint8_t> last(eleven.end() - SINPUTFORMAT_BYTES, eleven.end());
    eleven.insert(eleven.end(), last.begin(), last.end());
    const std::string longer = PathOf("longer.rnk");
    WriteBytes(longer, eleven);
    LogCapture logs("bounded-play");
    DICONTROL c(4, 10);
    Prepare(c, NoJoystick(), kPlayer1);
    // A file of exactly ten records plays.
    EXPECT_EQ(c.StartPlayback(recorded.c_str(), 0), 1);
    EXPECT_EQ(c.StartPlayback(longer.c_str(), 72), 0);
    EXPECT_EQ(c.IsPlaying(), 0);
    EXPECT_EQ(logs.Errors(), "[error] DICONTROL::StartPlayback : リプレイファイル[" + longer +
                                 "]は 11 フレーム分の大きさがあり、リプレイの上限(10 フレーム)を超えています。再生しません。\n");

    // The game's bound: a replay at it plays; the shipped header and then zeros
    // up to 3 GB (sparse) is refused without the room its records would take.
    const std::string atBound = PathOf("atbound.rnk"), huge = PathOf("huge.rnk");
    // Sparse files. atBound holds a header plus DI_REPLAY_MAX_RECORDS records of 20 bytes. huge is
    // 3,000,000,000 bytes, and (3,000,000,000 - 72) / 20 = 149,999,996 whole records, the figure
    // the log must name.
    WriteBytes(atBound, std::vector<uint8_t>(72, 0));
    fs::resize_file(atBound, 72 + uint64_t{DI_REPLAY_MAX_RECORDS} * SINPUTFORMAT_BYTES);
    WriteBytes(huge, std::vector<uint8_t>(72, 0));
    fs::resize_file(huge, 3'000'000'000ull);
    for (const auto& [file, plays] : {std::pair{atBound, 1}, std::pair{huge, 0}}) {
        // The check runs with the address space limited to 256 << 20 bytes (256 MiB), so it passes
        // only if huge is refused by its size. The lambda returns 0 only when both StartPlayback
        // and IsPlaying equal plays.
        const int result = RunWithAddressLimit(256u << 20, [&, file = file, plays = plays] {
            DICONTROL game(216000);
            return game.StartPlayback(file.c_str(), 72) == plays && game.IsPlaying() == plays ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << file;
    }
    EXPECT_NE(logs.Errors().find("リプレイファイル[" + huge + "]は 149999996 フレーム分"), std::string::npos) << logs.Errors();
}

TEST_F(Controller, LiveButtonEndsPlaybackAfterThatFrame)
{
    uint8_t rec[SINPUTFORMAT_BYTES];
    // Each record says left, with nothing held and buttons 0 to 4 released.
    EncodeInputRecord(_SINPUTFORMAT{0x007F007F, 4, 0, 0, 0x1F}, rec);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 3; ++i) bytes.insert(bytes.end(), rec, rec + SINPUTFORMAT_BYTES);
    const std::string file = PathOf("three.dat");
    WriteBytes(file, bytes);

    DICONTROL c(8);
    Prepare(c, NoJoystick(), kPlayer1);
    ASSERT_EQ(c.StartPlayback(file.c_str(), 0), 1);
    c.Poll();
    EXPECT_EQ(c.IsPlaying(), 1);
    SetForcedKeyState('Z', true);
    // A live Z press ends the playback, but this poll still applies the record: left, and button 0
    // not held.
    c.Poll();
    EXPECT_EQ(c.IsPlaying(), 0);
    EXPECT_EQ(c.IsLeft(), 1);
    EXPECT_EQ(c.GetButtonHold(0), 0);
    // The next poll is fully live: Z held and no direction.
    c.Poll();
    EXPECT_EQ(c.IsLeft(), 0);
    EXPECT_EQ(c.GetButtonHold(0), 1);
}

TEST_F(Controller, ButtonsFromTheCountUpAreNeverTouched)
{
    uint8_t rec[SINPUTFORMAT_BYTES];
    // A record with every hold, push and release bit set.
    EncodeInputRecord(_SINPUTFORMAT{0x007F007F, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, rec);
    const std::string file = PathOf("ones.dat");
    WriteBytes(file, std::vector<uint8_t>(rec, rec + SINPUTFORMAT_BYTES));
    DICONTROL c(8);
    Prepare(c, NoJoystick(), Assign({{0, 'Z'}, {1, 'X'}}));
    ASSERT_EQ(c.StartPlayback(file.c_str(), 0), 1);
    c.Poll();
    for (int i = 0; i < DI_BUTTON_MAX; ++i) {
        // Only the two assigned logical buttons take bits from the record, and the other 30 stay
        // clear.
        EXPECT_EQ(c.GetButtonHold(i), i < 2 ? 1 : 0) << i;
        EXPECT_EQ(c.GetButtonPush(i), i < 2 ? 1 : 0) << i;
    }
    // Indexes outside 0 to 31 read 0.
    EXPECT_EQ(c.GetButtonHold(-1), 0);
    EXPECT_EQ(c.GetButtonHold(32), 0);
}

TEST_F(Controller, NewRecordingWritesTheRunningOne)
{
    const std::string first = PathOf("first.dat"), second = PathOf("second.dat");
    DICONTROL c(8);
    Prepare(c, NoJoystick(), kPlayer1);
    c.StartRecord(first.c_str());
    c.Poll();
    c.Poll();
    // A new StartRecord first writes the running recording (two polls, 40 bytes) and then starts
    // the next. That one reaches the file only at EndReplay.
    c.StartRecord(second.c_str());
    EXPECT_EQ(fs::file_size(first), 2 * SINPUTFORMAT_BYTES);
    c.Poll();
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(c.EndReplay(), 1);
    EXPECT_EQ(fs::file_size(second), SINPUTFORMAT_BYTES);
    EXPECT_EQ(c.IsRecording(), 0);
}

TEST_F(Controller, ReplayThatCannotBeWrittenIsReportedAndLeavesNoCutFile)
{
    ErrorLog errors;
    {
        DICONTROL c(8);
        Prepare(c, NoJoystick(), kPlayer1);
        // The SaveData folder does not exist, so the file cannot be opened at EndReplay.
        c.StartRecord(PathOf("SaveData/Replay.dat").c_str());
        for (int i = 0; i < 3; ++i) c.Poll();
        EXPECT_EQ(c.EndReplay(), 0) << "missing folder";
        EXPECT_EQ(c.IsRecording(), 0);
        // The log names the path and how many frames were lost.
        EXPECT_NE(errors.Take().find(PathOf("SaveData/Replay.dat") + "]を開けませんでした。3 フレーム分"),
                  std::string::npos);
    }
    // A file size limit fails the write as a full disk would: the file
    // already there stays whole and no half-written one is left beside it.
    fs::create_directories(PathOf("full"));
    const std::string path = PathOf("full/Replay.dat");
    WriteText(path, "the replay before");
    {
        DICONTROL c(8);
        Prepare(c, NoJoystick(), kPlayer1);
        c.StartRecord(path.c_str());
        for (int i = 0; i < 100; ++i) c.Poll();
        // The limit is set after the 100 polls, just before EndReplay, so only the write hits it.
        // The 100 records need 2000 bytes, over the 1000 allowed.
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.Set());
        EXPECT_EQ(c.EndReplay(), 0) << "full disk";
    }
    EXPECT_NE(errors.Take().find(path + "]への書き込みに失敗しました。100 フレーム分"), std::string::npos);
    EXPECT_EQ(ReadText(path), "the replay before");
    // The folder still holds one entry, the earlier replay, so no other file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("full")), fs::directory_iterator{}), 1);
    // The recording still running when the controller goes away is written or reported too.
    {
        DICONTROL c(8);
        // The controller goes out of scope while still recording into a missing folder, so its
        // destruction must report the path.
        c.StartRecord(PathOf("gone/Replay.dat").c_str());
        c.Poll();
    }
    EXPECT_NE(errors.Text().find("gone/Replay.dat"), std::string::npos);
}

TEST_F(Controller, PadPulledOutReadsAsCentredAndReleased)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    DICONTROL c(8);
    Prepare(c, pad.Id(), kPlayer1);
    const std::string path = PathOf("Replay.dat");
    c.StartRecord(path.c_str());
    Apply({{}, {0}, 32767, 0}, &pad);
    c.Poll();
    EXPECT_EQ(c.IsRight(), 1);
    EXPECT_EQ(c.GetButtonHold(0), 1);
    pad.Remove();
    // The pad is gone before this poll, so the stick reads centred and button 0 released.
    c.Poll();
    EXPECT_EQ(c.IsRight(), 0);
    EXPECT_EQ(c.GetButtonHold(0), 0);
    ASSERT_EQ(c.EndReplay(), 1);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 2 * SINPUTFORMAT_BYTES);
    // The second record stores the centre as 32767 on both axes (0x7FFF7FFF), not the 127 recorded
    // when there is no joystick.
    EXPECT_EQ(DecodeInputRecord(&bytes[SINPUTFORMAT_BYTES]).dwPos, 32767u | 32767u << 16);
}

} // namespace
