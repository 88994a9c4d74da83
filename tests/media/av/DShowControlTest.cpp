// The movie layer on real pipelines: graphs by index, their messages, events
// through WM_APP + 1 and the notification threads, looping at the end of the
// stream, movie textures filled from the streaming thread.
#include "media/av/DShowControl.h"
#include "tests/media/av/AVTestKit.h"
#include "tests/media/av/MovieTestKit.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

// Each of the six operations is called with -1 and 1 while only index 0 exists, so the indices
// just below and just above the graph list are both tried. Every refusal returns 0 and logs one
// line naming the operation, which gives twelve lines in call order.
TEST_F(DShowTest, IndicesOutsideTheGraphsAreRefusedWithTheOperationsMessage)
{
    ASSERT_EQ(control.AddAudio("music.ogg", 0), 0);
    struct Case {
        const char* op;
        // A pointer to member lets one loop drive all six operations. It is called through ctl
        // with ->* below.
        int (CDShowControl::*call)(int32_t);
    } cases[] = {{"Play", &CDShowControl::Play},       {"Stop", &CDShowControl::Stop},
                 {"Pause", &CDShowControl::Pause},     {"IsStop", &CDShowControl::IsStop},
                 {"IsPause", &CDShowControl::IsPause}, {"IsPlay", &CDShowControl::IsPlay}};
    std::string expected;
    CDShowControl* ctl = &control;
    for (const auto& c : cases) {
        for (int32_t index : {-1, 1}) {
            int result = (ctl->*c.call)(index);
            EXPECT_EQ(result, 0) << c.op << " " << index;
            // The expected log is built in the same order as the calls. A missing, extra or
            // reordered line therefore fails the single comparison after the loop.
            expected += std::string("[error] CDShowControl::") + c.op + " : 指定されたインデックス番号が不正です。\n";
        }
    }
    EXPECT_EQ(logs->Errors(), expected);
    // A notification request for an index with no graph starts nothing, so the thread handle count
    // stays 0.
    EXPECT_EQ(control.DoNotifyWindow(1), nullptr) << "no thread for a graph that does not exist";
    EXPECT_EQ(control.DoNotifyWindow(-1), nullptr);
    EXPECT_EQ(control.GetThreadHandleCount(), 0);
}

// Each case's add is a captureless lambda that converts to the function pointer and picks AddAudio
// or AddMovie with looping off. A failed add returns -1 and logs its chain of errors from the
// innermost layer outward.
TEST_F(DShowTest, FilesThatCannotBePlayed)
{
    // 300 'a's plus ".ogg" make 304 bytes, above the 259 the case names. The expected chain is the
    // same as for a missing file.
    std::string longName(300, 'a');
    longName += ".ogg";
    struct Case {
        const char* what;
        int32_t (*add)(CDShowControl&, const char*);
        std::string file;
        std::string errors;
    } cases[] = {
        {"missing music", [](CDShowControl& c, const char* f) { return c.AddAudio(f, 0); }, "no-such.ogg",
         "[error] CDShowInterface::ReadyContents : ファイル no-such.ogg を RenderFile できませんでした。\n"
         "[error] CDShowInterface::ReadyAudio : ファイル no-such.ogg の再生準備に失敗しました。\n"
         "[error] CDShowControl::AddAudio : ファイル再生の準備に失敗しました。\n"},
        {"undecodable movie", [](CDShowControl& c, const char* f) { return c.AddMovie(f, 0); }, "garbage.ogg",
         "[error] CDShowInterface::ReadyContents : ファイル garbage.ogg を RenderFile できませんでした。\n"
         "[error] CDShowInterface::ReadyMovie : ファイル garbage.ogg の再生準備に失敗しました。\n"
         "[error] CDShowControl::AddMovie : ファイル再生の準備に失敗しました。\n"},
        {"movie without a picture", [](CDShowControl& c, const char* f) { return c.AddMovie(f, 0); }, "music.ogg",
         "[error] CDShowInterface::Ready : オーナー設定に失敗しました。\n"
         "[error] CDShowControl::AddMovie : ファイル再生の準備に失敗しました。\n"},
        {"name longer than 259 bytes", [](CDShowControl& c, const char* f) { return c.AddAudio(f, 0); }, longName,
         "[error] CDShowInterface::ReadyContents : ファイル " + longName + " を RenderFile できませんでした。\n"
         "[error] CDShowInterface::ReadyAudio : ファイル " + longName + " の再生準備に失敗しました。\n"
         "[error] CDShowControl::AddAudio : ファイル再生の準備に失敗しました。\n"},
    };
    for (const auto& c : cases) {
        // A capture per case, named from the case's position (case-0 to case-3), so one.Errors()
        // holds only that case's lines.
        LogCapture one(std::string("case-") + std::to_string(&c - cases));
        EXPECT_EQ(c.add(control, c.file.c_str()), -1) << c.what;
        EXPECT_EQ(one.Errors(), c.errors) << c.what;
    }
    // No failed add leaves a graph behind.
    EXPECT_EQ(control.GetCount(), 0);
}

// A looping graph is restarted through the window message, so with message 0 both looping adds are
// refused. The expected log holds the same AddMovie line twice, once per refused call.
TEST_F(DShowTest, LoopingNeedsAWindowMessage)
{
    // This control is separate from the process's own, so the shared control's window and message
    // are left as SetUp set them.
    CDShowControl quiet;
    quiet.SetWindow(MovieWindow(), 0);
    EXPECT_EQ(quiet.AddAudio("music.ogg", 1), -1);
    EXPECT_EQ(quiet.AddMovie("movie.ogv", 1), -1);
    EXPECT_EQ(logs->Errors(),
              "[error] CDShowControl::AddMovie : 繰り返しをTRUEにするには、ウィンドウメッセージが指定されている必要があります。\n"
              "[error] CDShowControl::AddMovie : 繰り返しをTRUEにするには、ウィンドウメッセージが指定されている必要があります。\n");
    // A non-looping add still succeeds and gets index 0, so the refusals took no slot.
    EXPECT_EQ(quiet.AddAudio("music.ogg", 0), 0);
    EXPECT_EQ(quiet.GetCount(), 1);
}

TEST_F(DShowTest, ANewGraphIsStoppedAndFollowsTheCalls)
{
    int32_t i = control.AddAudio("music.ogg", 0);
    ASSERT_EQ(i, 0);
    // The length is in 100 ns units: 300 ms × 10000 = 3,000,000.
    EXPECT_EQ(control.GetAt(i)->GetAvailableLatest(), kMusicMs * 10000LL) << "100 ns units";
    EXPECT_EQ(control.IsStop(i), 1);
    EXPECT_EQ(control.IsPlay(i), 0);
    ASSERT_EQ(control.Play(i), 1);
    EXPECT_EQ(control.IsPlay(i), 1);
    ASSERT_EQ(control.Pause(i), 1);
    EXPECT_EQ(control.IsPause(i), 1);
    EXPECT_EQ(control.IsStop(i), 0);
    // StopAll stops and rewinds: the position reads 0 afterwards.
    ASSERT_EQ(control.StopAll(), 1);
    EXPECT_EQ(control.IsStop(i), 1);
    EXPECT_EQ(control.GetAt(i)->GetGraph()->GetPosition(), 0);
    EXPECT_EQ(logs->Errors(), "");
}

TEST_F(DShowTest, ALoopingGraphRestartsOnceAtEachEnd)
{
    int32_t i = control.AddAudio("music.ogg", 1);
    ASSERT_EQ(i, 0);
    ASSERT_EQ(control.Play(i), 1);
    // The first restart is seen as a "再生開始" line.
    ASSERT_TRUE(PumpUntil(control, [&] { return Traces("再生開始") >= 1; }));
    // A graph left at its end would stay there.
    EXPECT_TRUE(PumpUntil(control, [&] {
        int64_t pos = control.GetAt(i)->GetGraph()->GetPosition();
        // Positions are in nanoseconds. Below 150,000,000 means within the first 150 ms of the 300
        // ms track, not held near its end.
        return pos >= 0 && pos < 150LL * 1000000;
    })) << "restarted from the beginning";
    // Counted in one reading of the log, once no restart is half-way.
    EXPECT_TRUE(PumpUntil(control, [&] {
        std::string log = logs->Messages();
        size_t ends = LogCapture::Count(log, "再生終了検出");
        // When the end, stop and start counts are equal, each detected end got exactly one stop
        // and one start. At least two ends are required, so more than one loop is seen.
        return ends >= 2 && LogCapture::Count(log, "再生停止") == ends && LogCapture::Count(log, "再生開始") == ends;
    })) << "one stop and one play per end:\n"
        << logs->Messages();
    EXPECT_TRUE(PumpUntil(control, [&] { return control.IsPlay(i) == 1; }));
    // A thread per end's message, though an earlier thread may have taken the end itself.
    EXPECT_TRUE(PumpUntil(control, [&] { return Traces("繰り返し再生スレッド作成") >= 2; }));
    EXPECT_EQ(logs->Errors(), "");
    // Threads end 100 ms after their last event; the main loop closes them.
    ASSERT_EQ(control.Stop(i), 1);
    // Pumping calls CloseThreadHandles until none remain. Every created thread's handle must be
    // closed exactly once.
    ASSERT_TRUE(PumpUntil(control, [&] { return control.GetThreadHandleCount() == 0; }));
    EXPECT_EQ(Traces("スレッドハンドルクローズ完了"), Traces("繰り返し再生スレッド作成"));
    // A thread whose event an earlier one already took ends at once, without the line.
    EXPECT_GE(Traces("スレッド終了"), 1u);
    EXPECT_LE(Traces("スレッド終了"), Traces("繰り返し再生スレッド作成"));
}

// Without looping, the end is detected once and nothing is stopped. The graph stays playing at a
// position of at least 250 ms (250,000,000 ns).
TEST_F(DShowTest, ANonLoopingGraphStaysRunningAtItsEnd)
{
    int32_t i = control.AddAudio("music.ogg", 0);
    ASSERT_EQ(control.Play(i), 1);
    ASSERT_TRUE(PumpUntil(control, [&] { return Traces("再生終了検出") >= 1; }));
    // The thread that took the end has done all it will do.
    ASSERT_TRUE(PumpUntil(control, [&] { return control.GetThreadHandleCount() == 0; }));
    EXPECT_EQ(Traces("再生終了検出"), 1u);
    EXPECT_EQ(Traces("再生停止"), 0u);
    EXPECT_EQ(control.IsPlay(i), 1);
    EXPECT_GE(control.GetAt(i)->GetGraph()->GetPosition(), (kMusicMs - 50) * 1000000LL);
}

TEST_F(DShowTest, RemoveAllWhileAThreadDrains)
{
    ASSERT_EQ(control.AddAudio("music.ogg", 1), 0);
    ASSERT_EQ(control.AddAudio("music.ogg", 1), 1);
    ASSERT_EQ(control.Play(0), 1);
    ASSERT_EQ(control.Play(1), 1);
    // Messages only: the threads stay in the control until RemoveAll.
    ASSERT_TRUE(WaitUntil([&] { return control.GetThreadHandleCount() >= 2; }, [] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(1);
    }));
    EXPECT_EQ(control.RemoveAll(), 1);
    EXPECT_EQ(control.GetCount(), 0);
    EXPECT_EQ(control.GetThreadHandleCount(), 0);
    EXPECT_EQ(control.AddAudio("music.ogg", 0), 0) << "indices start again";
}

TEST_F(DShowTest, AMovieTextureIsFilledFromTheStreamingThread)
{
    MemoryTextureTarget target;
    int32_t tex = target.Add("movtex", 64, 64, kMovieFormatX8R8G8B8);
    SetMovieTextureTarget(&target);
    int32_t i = control.AddMovieTexture("movie.ogv", "movtex", 1);
    ASSERT_EQ(i, 0);
    auto first = target.Snapshot(tex).bits;
    // The texture starts as kFill throughout. A changed byte before Play means AddMovieTexture
    // wrote the first frame while prerolling.
    EXPECT_NE(first, std::vector<uint8_t>(first.size(), MemoryTextureTarget::kFill)) << "the first frame on preroll";
    ASSERT_EQ(control.Play(i), 1);
    EXPECT_TRUE(PumpUntil(control, [&] { return target.Snapshot(tex).bits != first; })) << "the picture moves";
    EXPECT_TRUE(PumpUntil(control, [&] { return Traces("再生開始") >= 1; })) << "the movie looped";
    EXPECT_TRUE(PumpUntil(control, [&] { return target.locks > 10; }));
    {
        // lockThreads is changed inside LockTextureRect while target.lock is held. Taking the same
        // mutex keeps the streaming thread from inserting while the set is read.
        std::lock_guard<std::mutex> g(target.lock);  // the streaming thread goes on writing
        EXPECT_EQ(target.lockThreads.count(std::this_thread::get_id()), 0u) << "only the streaming thread writes";
    }
    // Rows 48..63 are below the 64 x 48 picture and keep their contents.
    auto t = target.Snapshot(tex);
    // Pitch is 64 × 4 + 32 = 288, so the rows below the 48-row picture start at byte 13824. The
    // remaining 16 × 288 = 4608 bytes must all still be kFill.
    EXPECT_EQ(std::vector<uint8_t>(t.bits.begin() + 48 * t.pitch, t.bits.end()),
              std::vector<uint8_t>(16 * t.pitch, MemoryTextureTarget::kFill));
    EXPECT_EQ(logs->Errors(), "");
    // The streaming thread writes into target, so the graph must go before target leaves scope.
    control.RemoveAll();  // before the texture goes
}

// Every case returns -1 and ends with the control's own failure line, which is appended in the
// loop. Format 23 is neither of the formats the kit's textures size for.
TEST_F(DShowTest, MovieTextureFailures)
{
    MemoryTextureTarget target;
    target.Add("movtex", 64, 64, kMovieFormatX8R8G8B8);
    target.Add("odd", 64, 64, 23);
    SetMovieTextureTarget(&target);
    struct Case {
        const char* what;
        const char* file;
        const char* texture;
        std::string errors;
    } cases[] = {
        {"unknown texture", "movie.ogv", "nope",
         "[error] CMovieTextureRenderer::ApplyTexture : テクスチャ[nope]が見つかりませんでした"
         "[error] CDShowInterface::ReadyMovieTexture : テクスチャレンダラにテクスチャを割り付けられませんでした。\n"},
        {"missing file", "no-such.ogv", "movtex",
         "[error] CDShowInterface::ReadyMovieTexture : ソースフィルタを追加できませんでした。\n"},
        {"no picture", "music.ogg", "movtex",
         "[error] CDShowInterface::ReadyMovieTexture : ソースフィルタの出力ピンを検出できませんでした。\n"},
        {"texture format refused", "movie.ogv", "odd",
         "[error] Texture is format we can't handle!"
         "[error] CDShowInterface::ReadyMovieTexture : Render()に失敗しました。\n"},
        {"undecodable", "garbage.ogg", "movtex",
         "[error] CDShowInterface::ReadyMovieTexture : Render()に失敗しました。\n"},
    };
    for (const auto& c : cases) {
        LogCapture one(std::string("tex-") + std::to_string(&c - cases));
        EXPECT_EQ(control.AddMovieTexture(c.file, c.texture, 0), -1) << c.what;
        EXPECT_EQ(one.Errors(), c.errors + "[error] CDShowControl::AddMovieTexture : ファイル再生の準備に失敗しました。\n")
            << c.what;
    }
    control.RemoveAll();
}

TEST_F(DShowTest, AMovieOverTheWindowKeepsItsLatestFrameForTheGraphicsLayer)
{
    std::vector<uint8_t> bgr;
    int32_t w = 0, h = 0;
    RECT dest{};
    // With no movie yet there is no frame to hand over, and the call returns 0.
    EXPECT_EQ(control.GetWindowMovieFrame(bgr, w, h, dest), 0);
    int32_t i = control.AddMovie("movie.ogv", 0);
    ASSERT_EQ(i, 0);
    ASSERT_EQ(control.Play(i), 1);
    // Once a frame exists, the call returns 1 with the 64×48 picture at 3 bytes per pixel (9216
    // bytes). dest spans the 160×120 window that MovieWindow creates.
    ASSERT_TRUE(PumpUntil(control, [&] { return control.GetWindowMovieFrame(bgr, w, h, dest) == 1; }));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(bgr.size(), 64u * 48 * 3);
    EXPECT_EQ(dest.right, 160);
    EXPECT_EQ(dest.bottom, 120);
}

TEST(DShowSingleton, OneControlForTheProcess)
{
    // GetDShowControl returns the same pointer on every call.
    EXPECT_EQ(GetDShowControl(), GetDShowControl());
    // This is the free function the window procedure calls for WM_APP + 1. With these arguments no
    // notification thread is started.
    DoNotifyWindow(0, 12345);  // no such graph: nothing starts
    EXPECT_EQ(GetDShowControl()->GetThreadHandleCount(), 0);
}

} // namespace
