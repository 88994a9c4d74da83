/*
 * Plays a scene's movies, movie textures and music, each as one MovieGraph. CDShowControl is a
 * single process-wide object owning a list of CDShowInterface objects, and callers refer to them
 * by the index Add returns. Add runs Initialize, a Ready call for the kind, SetLoop, SetIndex and
 * SetWindowMessage in that order, and deletes the interface on any earlier failure. For looping,
 * the graph posts the window message, the free DoNotifyWindow turns it into a notification thread,
 * and that thread restarts the graph at each end. The control keeps those threads and joins them
 * before it deletes graphs. Window movies draw into a CMovieWindowFrame that GetWindowMovieFrame
 * copies out under its mutex.
 */
#include "media/av/DShowControl.h"

#include "base/LogFile.h"
#include "platform/Path.h"
#include "platform/win/Time.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// ReadyGraph casts these values straight to MovieGraphKind, so each must equal the matching
// enumerator.
constexpr int32_t kKindWindow = 0;
constexpr int32_t kKindTexture = 1;
constexpr int32_t kKindAudio = 2;
// Upper bound, in milliseconds, of each WaitEvent in the worker.
constexpr int kEventWaitMs = 100;

// One notification thread; its address is the handle the control keeps.
struct NotifyThread {
    std::thread thread;
    // Set by the thread itself as its last step, so CloseThreadHandles can join finished threads
    // without blocking.
    std::atomic<bool> finished{false};
    int exitCode = 0;
};

// Used only to number threads in debug.log; the pre-increment makes the first thread 1.
std::atomic<int32_t> g_threadIds{0};

// The pointer is cut to unsigned only so %X can print it.
unsigned HandleText(HANDLE h)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(h));
}

// The outputs as a user knows them, in order; "なし" for none.
std::string OutputNames(const std::vector<std::string>& factories)
{
    std::string names;
    // Two failed outputs A and B give "A、B"; an empty list gives "なし".
    for (const std::string& f : factories) names += (names.empty() ? "" : "、") + MovieAudioOutputName(f);
    return names.empty() ? std::string("なし") : names;
}

// Once per process: debug.log names the output of movies and music, and
// error.log says when they will be silent for want of one.
void ReportAudioOutput()
{
    // A static local's initializer runs once per process even with several callers, covering three
    // cases: output switched off by SDL_AUDIODRIVER, an output in use, or no usable output.
    static const bool reported = [] {
        const MovieAudioOutput& out = GetMovieAudioOutput();
        if (!out.probed) {
            PrintMessage("CDShowInterface::Initialize : SDL_AUDIODRIVER の指定により、ムービーと音楽の音声は出力しません。\n");
            return true;
        }
        std::string passed = "開けなかった出力: " + OutputNames(out.failed);
        if (out.jackSkipped) passed += "、JACK サーバーが動いていないため JACK は試していません";
        if (!out.silent) {
            PrintMessage("CDShowInterface::Initialize : ムービーと音楽の音声出力: %s (%s)\n",
                         MovieAudioOutputName(out.sink).c_str(), passed.c_str());
            return true;
        }
        PrintMessage("CDShowInterface::Initialize : ムービーと音楽の音声出力: なし (%s)\n", passed.c_str());
        PrintError("CDShowInterface::Initialize : 使える音声出力がないため、ムービーと音楽は音なしで再生します。(%s)\n",
                   passed.c_str());
        return true;
    }();
    (void)reported;
}

// A graph that the process's output did not open for plays silent: debug.log
// says so for each, error.log once for the process and reason. Starting the
// JACK server again brings sound back only to graphs opened once no graph
// holds a client of the server that stopped.
void ReportAudioLost(const MovieGraph& graph, const char* file)
{
    // Each kind of loss has its own once_flag: debug.log gets a line per graph, error.log one line
    // per reason naming the first file. Other loss values, apart from NotOpened, report nothing.
    if (graph.AudioLoss() == MovieAudioLoss::NoJackServer) {
        PrintMessage("CDShowInterface::ReadyContents : JACK サーバーが動いていないため、%s は音なしで再生します。\n",
                     file);
        static std::once_flag once;
        std::call_once(once, [&] {
            PrintError(
                "CDShowInterface::ReadyContents : JACK サーバーが動いていないため、音なしで再生するムービーと音楽が"
                "あります。(最初は %s) JACK サーバーを起動すれば、その後に開くムービーと音楽には音が出ます。ただし、"
                "サーバーが止まったときに開いていたムービーと音楽がまだ開いている間は、音なしのままです。\n",
                file);
        });
        return;
    }
    if (graph.AudioLoss() == MovieAudioLoss::OrphanedJackClient) {
        PrintMessage("CDShowInterface::ReadyContents : JACK サーバーが止まったときに開いていたムービーか音楽がまだ開い"
                     "ているため、%s は音なしで再生します。\n",
                     file);
        static std::once_flag once;
        std::call_once(once, [&] {
            PrintError("CDShowInterface::ReadyContents : JACK サーバーが止まったときに開いていたムービーか音楽がまだ"
                       "開いているため、音なしで再生するムービーと音楽があります。(最初は %s) それらがすべて閉じた後に"
                       "開くムービーと音楽には、JACK サーバーが動いていれば音が出ます。\n",
                       file);
        });
        return;
    }
    if (graph.AudioLoss() != MovieAudioLoss::NotOpened) return;
    // Computed before call_once, so the reference-capturing lambda reads a live string.
    const std::string output = MovieAudioOutputName(GetMovieAudioOutput().sink);
    PrintMessage("CDShowInterface::ReadyContents : 音声出力 %s を開けないため、%s は音なしで再生します。\n",
                 output.c_str(), file);
    static std::once_flag once;
    std::call_once(once, [&] {
        PrintError(
            "CDShowInterface::ReadyContents : 音声出力 %s を開けないため、音なしで再生するムービーと音楽があります。"
            "(最初は %s)\n",
            output.c_str(), file);
    });
}

} // namespace

bool CMovieWindowFrame::SetFormat(int width, int height, int stride)
{
    // The stride must cover 3 bytes per pixel: width 640 needs at least 1920.
    return width > 0 && height > 0 && stride >= width * 3;
}

void CMovieWindowFrame::RenderFrame(const MovieFrame& frame)
{
    // Streaming threads write here while the scene thread copies, so both sides take m_lock.
    std::lock_guard<std::mutex> guard(m_lock);
    // Rows are copied one by one to drop the stride's padding: width 2 with stride 8 copies 6 of
    // every 8 bytes, leaving m_pixels packed at width*3.
    m_pixels.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    for (int y = 0; y < frame.height; ++y)
        memcpy(&m_pixels[static_cast<size_t>(y) * frame.width * 3], frame.data + static_cast<size_t>(y) * frame.stride,
               static_cast<size_t>(frame.width) * 3);
    m_width = frame.width;
    m_height = frame.height;
}

int CMovieWindowFrame::Copy(std::vector<uint8_t>& bgr, int32_t& width, int32_t& height) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // 0 until the first frame arrives.
    if (m_pixels.empty()) return 0;
    // A full copy lets the caller use the pixels after the lock is released.
    bgr = m_pixels;
    width = m_width;
    height = m_height;
    return 1;
}

// ---------------------------------------------------------------------------

CDShowInterface::~CDShowInterface()
{
    Clear();
}

int CDShowInterface::Clear()
{
    // Recursive, because ReadyMovieTexture's failure path calls Clear under the lock, and the
    // worker calls Stop and Play while holding it.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The graph goes first: its streaming threads write into the renderer.
    m_graph.reset();
    // The renderer goes only after the graph that writes into it.
    m_renderer.reset();
    m_windowFrame.reset();
    m_window = nullptr;
    m_message = 0;
    m_fileName[0] = '\0';
    m_kind = 0;
    m_index = -1;
    m_earliest = m_latest = 0;
    m_loop = 0;
    m_videoRect = RECT{0, 0, 0, 0};
    return 1;
}

int CDShowInterface::Initialize(HWND window)
{
    // Clear always returns 1, so this only resets a reused interface.
    if (!Clear()) {
        PrintError("CDShowInterface::Initialize : オブジェクトの内容を破棄できませんでした。\n");
        return 0;
    }
    m_window = window;
    if (!InitMoviePlatform()) {
        PrintError("CDShowInterface::Initialize : グラフビルダー作成に失敗しました。\n");
        // Clearing again drops the window stored just above.
        Clear();
        return 0;
    }
    ReportAudioOutput();
    return 1;
}

// Builds and prerolls the graph; names longer than the 260-byte field are refused.
int CDShowInterface::ReadyGraph(const char* file, int32_t kind)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const char* name = file ? file : "";
    // m_kind is set before the length check, so a refused name still changes the kind
    // ReadyContents will reuse.
    m_kind = kind;
    // sizeof includes the terminator, so a name exactly as long as the field is refused.
    if (strlen(name) >= sizeof m_fileName) {
        PrintError("CDShowInterface::ReadyContents : ファイル %s を RenderFile できませんでした。\n", name);
        return 0;
    }
    strcpy(m_fileName, name);
    MovieFrameSink* sink = nullptr;
    if (kind == kKindWindow) {
        // Only window movies get a frame sink; audio graphs open with a null sink.
        m_windowFrame = std::make_unique<CMovieWindowFrame>();
        sink = m_windowFrame.get();
    }
    MovieOpenResult result;
    m_graph = MovieGraph::Open(ResolvePath(name), static_cast<MovieGraphKind>(kind), sink, &result);
    if (!m_graph) {
        if (result == MovieOpenResult::NoDuration) PrintError("CDShowInterface::ReadyContents : 再生時間の取得に失敗しました。\n");
        else PrintError("CDShowInterface::ReadyContents : ファイル %s を RenderFile できませんでした。\n", name);
        return 0;
    }
    ReportAudioLost(*m_graph, name);
    m_earliest = 0;
    // The duration divided by 100: 10,000,000 gives 100,000.
    m_latest = m_graph->GetDuration() / 100;
    return 1;
}

int CDShowInterface::ReadyContents(const char* file)
{
    // Reopens with whatever kind the last Ready call left in m_kind.
    return ReadyGraph(file, m_kind);
}

int CDShowInterface::ReadyMovie(const char* file)
{
    if (!ReadyGraph(file, kKindWindow)) {
        PrintError("CDShowInterface::ReadyMovie : ファイル %s の再生準備に失敗しました。\n", file ? file : "");
        return 0;
    }
    RECT client;
    if (!GetClientRect(m_window, &client)) {
        PrintError("CDShowInterface::Ready : クライアント領域を取得できませんでした。\n");
        return 0;
    }
    // Without a picture there is no video window to own.
    if (!m_graph->HasVideo()) {
        PrintError("CDShowInterface::Ready : オーナー設定に失敗しました。\n");
        return 0;
    }
    // The whole client area at the origin: a client rect (10,20)-(650,500) gives 0,0,640,480.
    m_videoRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return 1;
}

int CDShowInterface::ReadyAudio(const char* file)
{
    if (!ReadyGraph(file, kKindAudio)) {
        PrintError("CDShowInterface::ReadyAudio : ファイル %s の再生準備に失敗しました。\n", file ? file : "");
        return 0;
    }
    return 1;
}

int CDShowInterface::ReadyMovieTexture(const char* file, const char* textureName)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Each failure logs, clears the interface and returns 0, so a failed call leaves no graph or
    // renderer behind.
    auto fail = [this](const char* text) {
        PrintError("CDShowInterface::ReadyMovieTexture : %s\n", text);
        Clear();
        return 0;
    };
    m_kind = kKindTexture;
    // nothrow makes allocation failure a null pointer rather than an exception.
    m_renderer.reset(new (std::nothrow) CMovieTextureRenderer);
    if (!m_renderer) return fail("テクスチャレンダラを作成できませんでした。");
    if (!m_renderer->ApplyTexture(textureName)) return fail("テクスチャレンダラにテクスチャを割り付けられませんでした。");
    const char* name = file ? file : "";
    if (strlen(name) >= sizeof m_fileName) return fail("ソースフィルタを追加できませんでした。");
    strcpy(m_fileName, name);
    MovieOpenResult result;
    m_graph = MovieGraph::Open(ResolvePath(name), MovieGraphKind::Texture, m_renderer.get(), &result);
    if (!m_graph) {
        if (result == MovieOpenResult::NoFile) return fail("ソースフィルタを追加できませんでした。");
        if (result == MovieOpenResult::NoDuration) return fail("再生時間の取得に失敗しました。");
        return fail("Render()に失敗しました。");
    }
    if (!m_graph->HasVideo()) return fail("ソースフィルタの出力ピンを検出できませんでした。");
    ReportAudioLost(*m_graph, name);
    m_earliest = 0;
    m_latest = m_graph->GetDuration() / 100;
    return 1;
}

// Add sets this right after storing the interface, before SetWindowMessage, which refuses while it
// is still -1.
int CDShowInterface::SetIndex(int32_t index)
{
    m_index = index;
    return 1;
}

int CDShowInterface::SetLoop(int32_t loop)
{
    m_loop = loop;
    return 1;
}

int CDShowInterface::SetWindowMessage(UINT message)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Checks run in order: zero message, no window, no index, no graph.
    if (message == 0) {
        PrintError("CDShowInterface::SetWindowMessage : メッセージに NULL が指定されました。\n");
        return 0;
    }
    if (!m_window) {
        PrintError("CDShowInterface::SetWindowMessage : 初期前に呼び出されました。\n");
        return 0;
    }
    if (m_index == -1) {
        PrintError("CDShowInterface::SetWindowMessage : コンテンツインデックス番号が未設定です。\n");
        return 0;
    }
    if (!m_graph) {
        PrintError("CDShowInterface::Ready : イベント設定に失敗しました。\n");
        return 0;
    }
    m_message = message;
    // The index goes with the message; the free DoNotifyWindow at the end of this file reads its
    // index from lParam.
    m_graph->SetNotify(m_window, message, m_index);
    return 1;
}

// who only names the caller in the error line.
int CDShowInterface::PlayKind(const char* who)
{
    if (!m_graph) {
        PrintError("CDShowInterface::%s : 初期化前に呼ばれました。\n", who);
        return 0;
    }
    return m_graph->Run() ? 1 : 0;
}

int CDShowInterface::Play()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return PlayKind(m_kind == kKindAudio ? "PlayAudio" : "PlayMovie");
}

int CDShowInterface::Stop()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_graph || !m_graph->Stop()) return 0;
    // Stopping also seeks to the start, so the next Play begins from the first frame; the looping
    // worker relies on this.
    if (!m_graph->SeekToStart()) {
        PrintError("CDShowInterface::Stop : シークに失敗しました。\n");
        return 0;
    }
    return 1;
}

int CDShowInterface::Pause()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Also 0 when 100 polls of 4 ms never see the paused state.
    return m_graph && m_graph->Pause() ? 1 : 0;
}

int CDShowInterface::StateIs(MovieGraphState wanted, const char* who)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_graph) {
        PrintError("CDShowInterface::%s : 初期化前に呼ばれました。\n", who);
        return 0;
    }
    MovieGraphState s = m_graph->GetState();
    // A failed state query logs and gives 0, the same result as any other state that is not the
    // wanted one.
    if (s == MovieGraphState::Failed) {
        PrintError("CDShowInterface::%s : 関数の実行に失敗しました。\n", who);
        return 0;
    }
    return s == wanted ? 1 : 0;
}

int CDShowInterface::IsStop()
{
    return StateIs(MovieGraphState::Stopped, "IsStop");
}

int CDShowInterface::IsPause()
{
    return StateIs(MovieGraphState::Paused, "IsPause");
}

int CDShowInterface::IsPlay()
{
    return StateIs(MovieGraphState::Running, "IsPlay");
}

HANDLE CDShowInterface::DoNotifyWindow()
{
    // std::thread throws system_error when it cannot start; the catch then frees the record, so
    // null is the only failure result.
    auto* t = new (std::nothrow) NotifyThread;
    if (t) {
        try {
            // The record stays alive after the lambda ends; the control deletes it once it has
            // joined the thread.
            t->thread = std::thread([this, t] {
                t->exitCode = NotifyWindowWorker();
                t->finished = true;
            });
        } catch (const std::system_error&) {
            delete t;
            t = nullptr;
        }
    }
    if (!t) {
        PrintError("CDShowInterface::DoNotifyWindow : スレッドの作成に失敗しました。\n");
        return nullptr;
    }
    // The record's address serves as the handle the control stores.
    PrintMessage("CDShowInterface::DoNotifyWindow : 繰り返し再生スレッド作成 ThreadID=%d Handle=%X\n", ++g_threadIds,
                 HandleText(t));
    return t;
}

int CDShowInterface::NotifyWindowWorker()
{
    // The graph outlives this thread: the control joins its threads before it
    // deletes graphs.
    MovieGraph* graph = m_graph.get();
    MovieEvent ev{};
    // If the first wait brings no event, the worker ends with 0 without entering the loop.
    if (!graph || !graph->WaitEvent(kEventWaitMs, &ev)) return 0;
    for (;;) {
        if (ev.code == kMovieEventComplete) {
            PrintMessage("CDShowInterface::NotifyWindowWorker : 再生終了検出\n");
            // Without looping, end events are logged and the worker just keeps waiting.
            if (m_loop) {
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                // A Stop, Pause or Play since this end belongs to the caller:
                // restarting now would undo it.
                if (graph->IsRunning(ev.run)) {
                    PrintMessage("CDShowInterface::NotifyWindowWorker : 再生停止\n");
                    // Stop and Play lock m_lock again, which the recursive mutex allows.
                    bool ok = Stop() != 0;
                    if (ok) {
                        PrintMessage("CDShowInterface::NotifyWindowWorker : 再生開始\n");
                        ok = Play() != 0;
                    }
                    if (!ok) {
                        PrintError("CDShowInterface::NotifyWindowWorker : 繰り返し再生に失敗しました。\n");
                        // A failed restart ends the thread with exit code 1.
                        return 1;
                    }
                }
            }
        }
        // The loop ends only when WaitEvent returns false.
        if (!graph->WaitEvent(kEventWaitMs, &ev)) break;
    }
    PrintMessage("CDShowInterface::NotifyWindowWorker : スレッド終了\n");
    return 0;
}

// ---------------------------------------------------------------------------

CDShowControl::~CDShowControl()
{
    Release();
}

int CDShowControl::SetWindow(HWND window, UINT message)
{
    // Graphs and threads from an earlier window are stopped, joined and deleted before the new
    // window is stored.
    Release();
    m_window = window;
    m_message = message;
    return 1;
}

CDShowInterface* CDShowControl::GetAt(int32_t index) const
{
    // Out-of-range indexes give null without an error line, unlike Checked.
    return (index >= 0 && index < m_graphs.GetCount()) ? *m_graphs.GetAt(index) : nullptr;
}

int32_t CDShowControl::Add(int32_t kind, const char* file, const char* textureName, int32_t loop)
{
    const char* op = kind == kKindWindow ? "AddMovie" : kind == kKindTexture ? "AddMovieTexture" : "AddAudio";
    // AddAudio reports its loop and message steps under AddMovie's name.
    const char* op46 = kind == kKindAudio ? "AddMovie" : op;
    auto* g = new (std::nothrow) CDShowInterface;
    if (!g) {
        PrintError("CDShowControl::%s : インターフェイス管理のオブジェクトを作成できませんでした。\n", op);
        return -1;
    }
    if (!g->Initialize(m_window)) {
        PrintError("CDShowControl::%s : インターフェイスの初期化に失敗しました。\n", op);
        delete g;
        return -1;
    }
    int ready = kind == kKindWindow    ? g->ReadyMovie(file)
                : kind == kKindTexture ? g->ReadyMovieTexture(file, textureName)
                                       : g->ReadyAudio(file);
    if (!ready) {
        PrintError("CDShowControl::%s : ファイル再生の準備に失敗しました。\n", op);
        delete g;
        return -1;
    }
    // Only loop == 1 requires a message; 0 and other values pass this check.
    if (loop == 1 && m_message == 0) {
        PrintError("CDShowControl::%s : 繰り返しをTRUEにするには、ウィンドウメッセージが指定されている必要があります。\n", op46);
        delete g;
        return -1;
    }
    g->SetLoop(loop);
    // A negative result means the array could not grow.
    int32_t index = m_graphs.Add(g);
    if (index < 0) {
        PrintError("CDShowControl::%s : オブジェクトを追加できませんでした。\n", op);
        delete g;
        return -1;
    }
    g->SetIndex(index);
    // A failed message setup is only logged: the graph stays in the list and its index is
    // returned.
    if (m_message != 0 && !g->SetWindowMessage(m_message))
        PrintError("CDShowControl::%s : ウィンドウメッセージの設定に失敗しました。\n", op46);
    return index;
}

int32_t CDShowControl::AddMovie(const char* file, int32_t loop)
{
    return Add(kKindWindow, file, nullptr, loop);
}

int32_t CDShowControl::AddMovieTexture(const char* file, const char* textureName, int32_t loop)
{
    return Add(kKindTexture, file, textureName, loop);
}

int32_t CDShowControl::AddAudio(const char* file, int32_t loop)
{
    return Add(kKindAudio, file, nullptr, loop);
}

CDShowInterface* CDShowControl::Checked(int32_t index, const char* op, const char* nullText)
{
    // An out-of-range index and a null slot each log their own line and give null.
    if (index < 0 || index >= m_graphs.GetCount()) {
        PrintError("CDShowControl::%s : 指定されたインデックス番号が不正です。\n", op);
        return nullptr;
    }
    CDShowInterface* g = *m_graphs.GetAt(index);
    if (!g) PrintError("CDShowControl::%s : %s\n", op, nullText);
    return g;
}

int CDShowControl::Control(int32_t index, const char* op, int (CDShowInterface::*call)(), const char* failure)
{
    CDShowInterface* g = Checked(index, op, "オブジェクトへのポインタとして NULL が返りました。");
    if (!g) return 0;
    // Calls the chosen member (Play, Stop or Pause) on the interface found.
    if (!(g->*call)()) {
        PrintError("CDShowControl::%s : %s\n", op, failure);
        return 0;
    }
    return 1;
}

int CDShowControl::Play(int32_t index)
{
    return Control(index, "Play", &CDShowInterface::Play, "再生を開始できませんでした。");
}

int CDShowControl::Stop(int32_t index)
{
    return Control(index, "Stop", &CDShowInterface::Stop, "停止できませんでした。");
}

int CDShowControl::Pause(int32_t index)
{
    return Control(index, "Pause", &CDShowInterface::Pause, "一時停止できませんでした。");
}

int CDShowControl::IsStop(int32_t index)
{
    CDShowInterface* g = Checked(index, "IsStop", "取得したポインタが NULL です。");
    return g ? g->IsStop() : 0;
}

int CDShowControl::IsPause(int32_t index)
{
    CDShowInterface* g = Checked(index, "IsPause", "取得したポインタが NULL です。");
    return g ? g->IsPause() : 0;
}

int CDShowControl::IsPlay(int32_t index)
{
    CDShowInterface* g = Checked(index, "IsPlay", "取得したポインタが NULL です。");
    return g ? g->IsPlay() : 0;
}

int CDShowControl::StopAll()
{
    for (int32_t i = 0; i < m_graphs.GetCount(); ++i) {
        if (!Stop(i)) return 0;
        // Waits up to 100 × 4 ms = 400 ms for each stop. The first failing Stop returns 0 and
        // leaves later graphs unstopped.
        for (int poll = 0; poll < 100 && !IsStop(i); ++poll) Sleep(4);
    }
    return 1;
}

void CDShowControl::JoinAllThreads()
{
    for (int32_t i = 0; i < m_threads.GetCount(); ++i) {
        auto* t = static_cast<NotifyThread*>(*m_threads.GetAt(i));
        // Blocks until each worker returns; threads have to end before graphs are deleted because
        // workers read the graph pointer.
        t->thread.join();
        delete t;
    }
    m_threads.RemoveAll();
}

int CDShowControl::RemoveAll()
{
    // Graphs go even when one does not stop: they never outlive their scene.
    int result = StopAll();
    JoinAllThreads();
    for (int32_t i = 0; i < m_graphs.GetCount(); ++i) delete *m_graphs.GetAt(i);
    m_graphs.RemoveAll();
    return result;
}

int CDShowControl::Release()
{
    int result = RemoveAll();
    // Unlike RemoveAll, this also forgets the window and message, so later Adds run without them.
    m_window = nullptr;
    m_message = 0;
    return result;
}

HANDLE CDShowControl::DoNotifyWindow(int32_t index)
{
    CDShowInterface* g = GetAt(index);
    if (!g) return nullptr;
    HANDLE h = g->DoNotifyWindow();
    // A handle the array cannot hold would never be joined later.
    if (h && m_threads.Add(h) < 0) {
        PrintError("CDShowControl::DoNotifyWindow : ハンドルを配列に追加できませんでした。エラーは無視します。\n");
        // Nothing could close it later, so wait for it now.
        auto* t = static_cast<NotifyThread*>(h);
        t->thread.join();
        delete t;
    }
    return h;
}

int CDShowControl::CloseThreadHandles()
{
    // Walks backwards so RemoveAt does not shift entries that are still to be visited.
    for (int32_t i = m_threads.GetCount() - 1; i >= 0; --i) {
        auto* t = static_cast<NotifyThread*>(*m_threads.GetAt(i));
        // Threads still running are left for a later call or for JoinAllThreads.
        if (!t->finished) continue;
        t->thread.join();
        PrintMessage("CDShowControl::CloseThreadHandles : スレッドハンドルクローズ完了 ThreadHandle=%X\n", HandleText(t));
        delete t;
        m_threads.RemoveAt(i);
    }
    return 1;
}

int CDShowControl::GetWindowMovieFrame(std::vector<uint8_t>& bgr, int32_t& width, int32_t& height, RECT& dest) const
{
    // Newest first: the most recently added window movie that has a frame wins.
    for (int32_t i = m_graphs.GetCount() - 1; i >= 0; --i) {
        CDShowInterface* g = *m_graphs.GetAt(i);
        // Like a video window, the picture stays up until the graph goes.
        if (!g || g->GetKind() != kKindWindow || !g->GetVideoWindowFrame()) continue;
        if (!g->GetVideoWindowFrame()->Copy(bgr, width, height)) continue;
        dest = g->GetVideoWindowRect();
        return 1;
    }
    return 0;
}

CDShowControl* GetDShowControl()
{
    // Function-local static: created on first call and shared by every caller in the process.
    static CDShowControl control;
    return &control;
}

void DoNotifyWindow(WPARAM, LPARAM lParam)
{
    // wParam is ignored, and the returned handle is dropped because the control keeps its own
    // copy.
    GetDShowControl()->DoNotifyWindow(static_cast<int32_t>(lParam));
}
