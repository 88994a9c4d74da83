// The choice of the output that movies and music play through, on the real
// registry: a case takes the ranks of the outputs it does not want tried away
// (and puts them back), so the choice is the same on any machine. Each case
// runs in a process of its own: the JACK library, once loaded, stays.
#include "platform/movie/MovieGraph.h"
#include "tests/support/JackServer.h"
#include "tests/support/MediaFiles.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/Wait.h"

#include <gst/base/gstbasesink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The request socket of a JACK server of this name as a client reaches it.
std::string JackSocketPath(const std::string& server)
{
    return "/dev/shm/jack_" + server + "_" + std::to_string(getuid()) + "_0";
}

int BoundSocket(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    unlink(path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        fd = -1;
    }
    return fd;
}

// A JACK server as far as a client's first step sees one: it accepts each
// connection, counts it and hangs up.
class FakeJackServer {
public:
    explicit FakeJackServer(const std::string& server) : m_path(JackSocketPath(server))
    {
        m_fd = BoundSocket(m_path);
        if (m_fd < 0 || listen(m_fd, 8) != 0) return;
        m_thread = std::thread([this] {
            for (;;) {
                int c = accept(m_fd, nullptr, nullptr);
                if (c < 0) {
                    if (errno == EINTR || errno == ECONNABORTED) continue;
                    return;  // shut down
                }
                ++m_accepted;
                close(c);
            }
        });
    }
    ~FakeJackServer()
    {
        if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) close(m_fd);
        unlink(m_path.c_str());
    }
    FakeJackServer(const FakeJackServer&) = delete;
    FakeJackServer& operator=(const FakeJackServer&) = delete;
    bool Listening() const { return m_thread.joinable(); }
    int Accepted() const { return m_accepted; }

private:
    std::string m_path;
    int m_fd = -1;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

bool JackLibraryLoaded()
{
    void* lib = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (lib) dlclose(lib);
    return lib != nullptr;
}

// The JACK client library frees memory under its own thread when that thread
// starts late, so its output is tried only when a server is there to take it.
// Every other output loses its rank here; the server's name is the case's own.
TEST(MovieAudioOutput, TheJackOutputIsTriedOnlyWhenAJackServerListens)
{
    if (!mztest::InProcessOfItsOwn()) return;
    ASSERT_TRUE(InitMoviePlatform());
    GstElementFactory* jack = gst_element_factory_find("jackaudiosink");
    ASSERT_TRUE(jack) << "the JACK output comes with the good plugins";
    gst_object_unref(jack);
    ASSERT_FALSE(JackLibraryLoaded());
    AudioOutputRanks onlyJack([](const std::string& name) { return name == "jackaudiosink"; });
    const std::string server = "mztest-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    unsetenv("JACK_PROMISCUOUS_SERVER");
    unsetenv("SDL_AUDIODRIVER");

    // No server, and what a server that died leaves: its socket, nobody listening.
    for (bool stale : {false, true}) {
        const int left = stale ? BoundSocket(JackSocketPath(server)) : -1;
        if (stale) {
            ASSERT_GE(left, 0);
            close(left);
        }
        EXPECT_FALSE(JackServerListens()) << "stale socket: " << stale;
        MovieAudioOutput out = ChooseMovieAudioOutput();
        EXPECT_TRUE(out.probed);
        EXPECT_TRUE(out.jackSkipped) << "stale socket: " << stale;
        EXPECT_TRUE(out.failed.empty()) << "stale socket: " << stale;
        EXPECT_TRUE(out.silent);
        EXPECT_EQ(out.sink, "fakesink");
        unlink(JackSocketPath(server).c_str());
    }
    EXPECT_FALSE(JackLibraryLoaded()) << "a JACK client was opened without a server";

    FakeJackServer fake(server);
    ASSERT_TRUE(fake.Listening());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MovieAudioOutput quiet = ChooseMovieAudioOutput();
    EXPECT_FALSE(quiet.probed) << "SDL's dummy driver chooses silence without trying an output";
    EXPECT_TRUE(quiet.silent);
    EXPECT_EQ(fake.Accepted(), 0);
    unsetenv("SDL_AUDIODRIVER");

    EXPECT_TRUE(JackServerListens());
    ASSERT_TRUE(mztest::WaitUntil([&] { return fake.Accepted() == 1; }));
    // The server hangs up on the JACK library's request, so the output fails to open.
    MovieAudioOutput out = ChooseMovieAudioOutput();
    EXPECT_FALSE(out.jackSkipped);
    EXPECT_EQ(out.failed, std::vector<std::string>{"jackaudiosink"});
    EXPECT_TRUE(out.silent);
    EXPECT_TRUE(JackLibraryLoaded());
    EXPECT_TRUE(mztest::WaitUntil([&] { return fake.Accepted() >= 3; }))
        << "our test of the server and the JACK library's own connection reach the same socket: " << fake.Accepted();
}

// An output that counts the times it is opened (set to READY from NULL) and
// closed, and refuses to open while told to, as a device another program holds.
struct CountingSink {
    GstBaseSink parent;
};
struct CountingSinkClass {
    GstBaseSinkClass parent;
};
std::atomic<int> g_opens{0};
std::atomic<int> g_closes{0};
std::atomic<bool> g_refuse{false};
GstElementClass* g_countingParent = nullptr;

GstStateChangeReturn CountingChange(GstElement* element, GstStateChange change)
{
    if (change == GST_STATE_CHANGE_NULL_TO_READY) {
        ++g_opens;
        if (g_refuse) return GST_STATE_CHANGE_FAILURE;
    }
    if (change == GST_STATE_CHANGE_READY_TO_NULL) ++g_closes;
    return g_countingParent->change_state(element, change);
}

void CountingClassInit(gpointer klass, gpointer)
{
    auto* element = GST_ELEMENT_CLASS(klass);
    g_countingParent = GST_ELEMENT_CLASS(g_type_class_peek_parent(klass));
    element->change_state = CountingChange;
    gst_element_class_set_static_metadata(element, "Counting audio sink", "Sink/Audio", "Counts its opens", "tests");
    static GstStaticPadTemplate pad =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));
    gst_element_class_add_static_pad_template(element, &pad);
}

bool RegisterCountingSink()
{
    GTypeInfo info{};
    info.class_size = sizeof(CountingSinkClass);
    info.class_init = CountingClassInit;
    info.instance_size = sizeof(CountingSink);
    const GType type = g_type_register_static(GST_TYPE_BASE_SINK, "MzCountingSink", &info, GTypeFlags(0));
    return gst_element_register(nullptr, "mzcountingsink", GST_RANK_PRIMARY, type);
}

// Runs a graph to its end: false when it does not end, or ends before its
// duration has passed (a silent graph keeps its time as one with sound).
bool PlaysThrough(MovieGraph& g)
{
    const long start = mztest::MonotonicMs();
    if (!g.Run()) return false;
    MovieEvent e{};
    if (!g.WaitEvent(static_cast<int>(mztest::kPatienceMs), &e) || e.code != kMovieEventComplete) return false;
    return (mztest::MonotonicMs() - start) * 1000000 >= g.GetDuration() * 9 / 10;
}

// A graph playing through JACK while its server stops and starts again keeps
// a client of a server that is gone. The JACK client library, asked for a new
// client then, closes and deletes that client under its graph, whose close
// afterwards reads freed memory, aborts or waits for ever. So a graph opened
// while such a graph is open plays silent and on time without trying JACK,
// and once the last of them has closed the next one plays through the server
// again. Each order of the closes runs in turn, with a stop and a start of
// the case's own server between the old graph's open and the new one's and no
// look at the server between them; the whole is bounded, so a close that
// hangs fails the case.
TEST(MovieAudioOutput, AGraphWhoseJackServerStartedAgainClosesInAnyOrder)
{
    if (!mztest::InProcessOfItsOwn(3 * mztest::kPatienceMs)) return;
    ASSERT_TRUE(HasElementFactory("jackaudiosink")) << "the JACK output comes with the good plugins";
    ASSERT_TRUE(InitMoviePlatform());
    AudioOutputRanks onlyJack([](const std::string& name) { return name == "jackaudiosink"; });
    const std::string server = "mztest-again-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    unsetenv("JACK_PROMISCUOUS_SERVER");
    unsetenv("SDL_AUDIODRIVER");
    mztest::JackServer jackd(server, "jackd-again.txt");
    ASSERT_TRUE(jackd.Started()) << "no jackd: scripts/setup.sh installs jackd2";
    ASSERT_TRUE(jackd.WaitListening());
    ASSERT_TRUE(MakeTestMusic("music.ogg", 400));
    ASSERT_EQ(GetMovieAudioOutput().sink, "jackaudiosink");

    struct Order {
        const char* name;
        bool newGraph;    // a graph opened after the start, while the old one is open
        bool oldClosesFirst;
    } orders[] = {
        {"the old graph closed while the new one is open", true, true},
        {"the old graph closed after the new one", true, false},
        {"the old graph closed before any new one", false, true},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        auto old = MovieGraph::Open("music.ogg", MovieGraphKind::Audio, nullptr, nullptr);
        ASSERT_TRUE(old);
        ASSERT_EQ(old->AudioLoss(), MovieAudioLoss::None);
        ASSERT_TRUE(old->Run());
        jackd.Stop();
        ASSERT_TRUE(jackd.Start());
        ASSERT_TRUE(jackd.WaitListening());
        std::unique_ptr<MovieGraph> young;
        if (o.newGraph) {
            young = MovieGraph::Open("music.ogg", MovieGraphKind::Audio, nullptr, nullptr);
            ASSERT_TRUE(young);
            EXPECT_EQ(young->AudioLoss(), MovieAudioLoss::OrphanedJackClient);
            EXPECT_TRUE(PlaysThrough(*young));
        }
        if (o.oldClosesFirst) old.reset();
        young.reset();
        old.reset();
        auto next = MovieGraph::Open("music.ogg", MovieGraphKind::Audio, nullptr, nullptr);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->AudioLoss(), MovieAudioLoss::None) << "sound comes back once the old graph has closed";
        EXPECT_TRUE(PlaysThrough(*next));
    }
}

struct NoFrames : MovieFrameSink {
    bool SetFormat(int, int, int) override { return true; }
    void RenderFrame(const MovieFrame&) override {}
};

// Each graph opens the process's output once, the pipeline taking the element
// as it was opened; a graph without sound closes it once prerolled; one that
// the output refuses tries it once and plays silent, on time.
TEST(MovieAudioOutput, EachGraphOpensTheOutputOnce)
{
    if (!mztest::InProcessOfItsOwn()) return;
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(InitMoviePlatform());
    ASSERT_TRUE(RegisterCountingSink());
    AudioOutputRanks onlyCounting([](const std::string& name) { return name == "mzcountingsink"; });
    ASSERT_TRUE(MakeTestMusic("music.ogg", 400));
    ASSERT_TRUE(MakeTestMovie("movie.ogv", 64, 48, 10));
    ASSERT_EQ(GetMovieAudioOutput().sink, "mzcountingsink");
    ASSERT_FALSE(GetMovieAudioOutput().silent);
    ASSERT_EQ(g_opens, 1) << "the choice";
    ASSERT_EQ(g_closes, 1);

    struct Case {
        const char* file;
        MovieGraphKind kind;
        bool refuse;
        MovieAudioLoss loss;
    } cases[] = {
        {"music.ogg", MovieGraphKind::Audio, false, MovieAudioLoss::None},
        {"music.ogg", MovieGraphKind::Audio, false, MovieAudioLoss::None},
        {"movie.ogv", MovieGraphKind::Texture, false, MovieAudioLoss::None},
        {"music.ogg", MovieGraphKind::Audio, true, MovieAudioLoss::NotOpened},
    };
    NoFrames frames;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.refuse ? ", refused" : ""));
        g_refuse = c.refuse;
        const int opens = g_opens, closes = g_closes;
        auto g = MovieGraph::Open(c.file, c.kind, c.kind == MovieGraphKind::Audio ? nullptr : &frames, nullptr);
        ASSERT_TRUE(g);
        EXPECT_EQ(g_opens - opens, 1);
        EXPECT_EQ(g->AudioLoss(), c.loss);
        EXPECT_EQ(g_closes - closes, c.kind == MovieGraphKind::Audio ? 0 : 1)
            << "a graph without sound holds no output";
        ASSERT_TRUE(g->Run());
        MovieEvent e{};
        ASSERT_TRUE(g->WaitEvent(static_cast<int>(mztest::kPatienceMs), &e));
        EXPECT_EQ(e.code, kMovieEventComplete);
        EXPECT_EQ(g_opens - opens, 1) << "nothing opens it again while it plays";
        g.reset();
        EXPECT_EQ(g_closes - closes, c.refuse ? 0 : 1);
    }
    g_refuse = false;
}

}  // namespace
