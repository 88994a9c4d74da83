#include "platform/movie/MovieGraph.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr GstClockTime kPrerollTimeout = 10 * GST_SECOND;
constexpr GstClockTime kSettleTimeout = 2 * GST_SECOND;
constexpr GstClockTime kQueryTimeout = 200 * GST_MSECOND;
constexpr GstClockTime kPollStep = 10 * GST_MSECOND;
constexpr size_t kMaxQueuedEvents = 64;

// Turns appsink samples into frames for the sink; lives as long as the graph.
struct FrameBridge {
    MovieFrameSink* sink = nullptr;
    MovieGraph* graph = nullptr;
    int width = -1;
    int height = -1;
    int stride = -1;
    bool refused = false;
};

GstFlowReturn deliver(GstAppSink* appsink, FrameBridge* bridge, GstSample* sample)
{
    if (!sample) return GST_FLOW_ERROR;
    GstFlowReturn ret = GST_FLOW_OK;
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) {
        ret = GST_FLOW_ERROR;
    } else {
        int w = GST_VIDEO_INFO_WIDTH(&info);
        int h = GST_VIDEO_INFO_HEIGHT(&info);
        int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        if (w != bridge->width || h != bridge->height || stride != bridge->stride) {
            bridge->width = w;
            bridge->height = h;
            bridge->stride = stride;
            bridge->refused = !bridge->sink->SetFormat(w, h, stride);
        }
        if (bridge->refused) {
            // A flow error alone does not reliably end a preroll; the graph's
            // own error count does.
            bridge->graph->ReportError();
            ret = GST_FLOW_NOT_NEGOTIATED;
        } else if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // Frames shorter than their rows claim are not passed on.
            if (map.size >= static_cast<gsize>(stride) * (h - 1) + static_cast<gsize>(w) * 3)
                bridge->sink->RenderFrame(MovieFrame{map.data, w, h, stride});
            gst_buffer_unmap(buffer, &map);
        }
    }
    gst_sample_unref(sample);
    return ret;
}

GstFlowReturn onPreroll(GstAppSink* sink, gpointer user)
{
    return deliver(sink, static_cast<FrameBridge*>(user), gst_app_sink_pull_preroll(sink));
}

GstFlowReturn onSample(GstAppSink* sink, gpointer user)
{
    return deliver(sink, static_cast<FrameBridge*>(user), gst_app_sink_pull_sample(sink));
}

void deleteBridge(gpointer user)
{
    delete static_cast<FrameBridge*>(user);
}

// A sink that plays nothing and keeps the time, so that music ends and loops
// and movies run at their pace as with a real output.
GstElement* makeClockedFakeSink()
{
    GstElement* fake = gst_element_factory_make("fakesink", nullptr);
    if (fake) g_object_set(fake, "sync", TRUE, nullptr);
    return fake;
}

bool opensToReady(GstElementFactory* factory)
{
    GstElement* element = gst_element_factory_create(factory, nullptr);
    if (!element) return false;
    gst_object_ref_sink(element);
    const bool ok = gst_element_set_state(element, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(element, GST_STATE_NULL);
    gst_object_unref(element);
    return ok;
}

bool isJackOutput(GstElementFactory* factory)
{
    const gchar* plugin = gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(factory));
    return plugin && strcmp(plugin, "jack") == 0;
}

// The JACK server a client reaches, told by the inode of its request socket: a
// server started again binds a new socket, so a stop and a start between two
// looks still show as another server.
struct JackServerId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const JackServerId&) const = default;
};

// The JACK library's request socket: /dev/shm/jack_<server>_<uid>_0, or
// without the user for a server shared between users; the server is
// JACK_DEFAULT_SERVER when set, else "default", slashes made underscores.
std::string jackSocketPath()
{
    const char* named = getenv("JACK_DEFAULT_SERVER");
    std::string server = named ? named : "default";
    for (char& c : server) {
        if (c == '/' || c == '\\') c = '_';
    }
    std::string path = "/dev/shm/jack_";
    path.append(server);
    if (!getenv("JACK_PROMISCUOUS_SERVER")) path.append("_").append(std::to_string(getuid()));
    path.append("_0");
    return path;
}

// The server whose socket is there now; all zero for none.
JackServerId currentJackServer()
{
    struct stat st;
    if (stat(jackSocketPath().c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    return {st.st_dev, st.st_ino};
}

// The JACK clients that open graphs hold, each with the server it reached.
// The JACK client library, asked for a new client (even one that then fails)
// after one of the process's clients has lost its server, closes and deletes
// every client the process holds: the graph holding one then reads freed
// memory, aborts in the library or waits for ever when it closes, and its
// close also tears down the shared state of the new client. A client whose
// server is not the one listening now has lost it, whether or not a server
// has started again since; so while one is held no JACK client is opened at
// all. Its graph closes safely then, before or after the server's new start.
// The lock also keeps the JACK opens of two graphs apart.
std::mutex g_jackLock;
std::map<int, JackServerId> g_jackClients;
int g_lastJackClient = 0;

// Under g_jackLock.
bool holdsOrphanedJackClient(const JackServerId& now)
{
    for (const auto& held : g_jackClients) {
        if (!(held.second == now)) return true;
    }
    return false;
}

// After the client's graph has closed it.
void forgetJackClient(int id)
{
    if (id == 0) return;
    std::lock_guard<std::mutex> guard(g_jackLock);
    g_jackClients.erase(id);
}

// The process's output for one graph, opened (READY) here: the pipeline then
// finds it open, so a graph opens its output once. One that does not open now
// (its sound server gone, its device held by another program) leaves this
// graph silent, as the automatic sink did, instead of failing it. The JACK
// output is not even tried while no JACK server listens (its client library,
// asked without a server, may leave a thread running on a freed object) or
// while a graph holds a client whose server has stopped (see g_jackClients);
// a JACK client opened is recorded in *jackClient.
GstElement* makeAudioSink(MovieAudioLoss* loss, int* jackClient)
{
    const MovieAudioOutput& out = GetMovieAudioOutput();
    *jackClient = 0;
    *loss = MovieAudioLoss::NoOutput;
    if (out.silent) return makeClockedFakeSink();
    std::unique_lock<std::mutex> jackGuard(g_jackLock, std::defer_lock);
    JackServerId server;
    if (out.jack) {
        jackGuard.lock();
        server = currentJackServer();
        *loss = MovieAudioLoss::NoJackServer;
        if (!JackServerListens()) return makeClockedFakeSink();
        *loss = MovieAudioLoss::OrphanedJackClient;
        if (holdsOrphanedJackClient(server)) return makeClockedFakeSink();
    }
    GstElement* sink = gst_element_factory_make(out.sink.c_str(), nullptr);
    if (sink && gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
        *loss = MovieAudioLoss::None;
        if (out.jack) {
            // A server that stopped or started again during the open leaves a
            // client that counts as orphaned from the start.
            if (!(currentJackServer() == server)) server = {};
            *jackClient = ++g_lastJackClient;
            g_jackClients[*jackClient] = server;
        }
        return sink;
    }
    if (sink) {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(gst_object_ref_sink(sink));
    }
    *loss = MovieAudioLoss::NotOpened;
    return makeClockedFakeSink();
}

gboolean isAudioSink(GstPluginFeature* feature, gpointer)
{
    if (!GST_IS_ELEMENT_FACTORY(feature) || gst_plugin_feature_get_rank(feature) < GST_RANK_MARGINAL) return FALSE;
    auto* factory = GST_ELEMENT_FACTORY(feature);
    const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    if (!klass || !strstr(klass, "Sink") || !strstr(klass, "Audio")) return FALSE;
    GstCaps* raw = gst_caps_new_empty_simple("audio/x-raw");
    const bool takesRaw = gst_element_factory_can_sink_any_caps(factory, raw);
    gst_caps_unref(raw);
    return takesRaw;
}

GstElement* makeVideoSink(MovieFrameSink* sink, MovieGraph* graph)
{
    if (!sink) return makeClockedFakeSink();
    GstElement* app = gst_element_factory_make("appsink", nullptr);
    if (!app) return nullptr;
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", nullptr);
    g_object_set(app, "caps", caps, "sync", TRUE, "max-buffers", 2, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks cb{};
    cb.new_preroll = onPreroll;
    cb.new_sample = onSample;
    auto* bridge = new FrameBridge;
    bridge->sink = sink;
    bridge->graph = graph;
    gst_app_sink_set_callbacks(GST_APP_SINK(app), &cb, bridge, deleteBridge);
    return app;
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool InitMoviePlatform()
{
    static const bool ok = [] {
        GError* err = nullptr;
        bool started = gst_init_check(nullptr, nullptr, &err);
        if (err) g_error_free(err);
        return started;
    }();
    return ok;
}

bool JackServerListens()
{
    const std::string path = jackSocketPath();
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // A full backlog still means a server is there.
    const bool listens = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
    close(fd);
    return listens;
}

std::string MovieAudioOutputName(const std::string& factory)
{
    static const struct {
        const char* factory;
        const char* name;
    } known[] = {{"pulsesink", "PulseAudio"},  {"alsasink", "ALSA"}, {"jackaudiosink", "JACK"},
                 {"pipewiresink", "PipeWire"}, {"osssink", "OSS"},   {"oss4sink", "OSS4"}};
    for (const auto& k : known) {
        if (factory == k.factory) return k.name;
    }
    std::string name = factory;
    if (GstElementFactory* f = InitMoviePlatform() ? gst_element_factory_find(factory.c_str()) : nullptr) {
        if (const gchar* longName = gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_LONGNAME)) name = longName;
        gst_object_unref(f);
    }
    return name;
}

MovieAudioOutput ChooseMovieAudioOutput()
{
    MovieAudioOutput out;
    const char* drv = getenv("SDL_AUDIODRIVER");
    if (drv && (strcmp(drv, "dummy") == 0 || strcmp(drv, "disk") == 0)) return out;
    out.probed = true;
    GList* sinks = gst_registry_feature_filter(gst_registry_get(), isAudioSink, FALSE, nullptr);
    sinks = g_list_sort(sinks, reinterpret_cast<GCompareFunc>(gst_plugin_feature_rank_compare_func));
    for (GList* item = sinks; item; item = item->next) {
        auto* factory = GST_ELEMENT_FACTORY(item->data);
        const char* name = GST_OBJECT_NAME(factory);
        const bool jack = isJackOutput(factory);
        std::unique_lock<std::mutex> jackGuard(g_jackLock, std::defer_lock);
        if (jack) {
            jackGuard.lock();
            if (!JackServerListens() || holdsOrphanedJackClient(currentJackServer())) {
                out.jackSkipped = true;
                continue;
            }
        }
        if (opensToReady(factory)) {
            out.sink = name;
            out.silent = false;
            out.jack = jack;
            break;
        }
        out.failed.emplace_back(name);
    }
    gst_plugin_feature_list_free(sinks);
    return out;
}

const MovieAudioOutput& GetMovieAudioOutput()
{
    static const MovieAudioOutput chosen = InitMoviePlatform() ? ChooseMovieAudioOutput() : MovieAudioOutput{};
    return chosen;
}

std::unique_ptr<MovieGraph> MovieGraph::Open(const std::string& path, MovieGraphKind kind, MovieFrameSink* sink,
                                             MovieOpenResult* result)
{
    MovieOpenResult dummy;
    MovieOpenResult& res = result ? *result : dummy;
    res = MovieOpenResult::RenderFailed;
    if (!InitMoviePlatform()) return nullptr;
    if (!fileExists(path)) {
        res = MovieOpenResult::NoFile;
        return nullptr;
    }
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    if (!uri) {
        res = MovieOpenResult::NoFile;
        return nullptr;
    }
    std::unique_ptr<MovieGraph> g(new MovieGraph);
    g->kind_ = kind;
    g->pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!g->pipeline_) {
        g_free(uri);
        return nullptr;
    }
    gst_object_ref_sink(g->pipeline_);
    GstElement* video = makeVideoSink(kind == MovieGraphKind::Audio ? nullptr : sink, g.get());
    MovieAudioLoss loss = MovieAudioLoss::NoOutput;
    GstElement* audio = makeAudioSink(&loss, &g->jackClient_);
    if (!video || !audio) {
        if (video) gst_object_unref(gst_object_ref_sink(video));
        if (audio) {
            gst_element_set_state(audio, GST_STATE_NULL);
            gst_object_unref(gst_object_ref_sink(audio));
        }
        forgetJackClient(g->jackClient_);
        g->jackClient_ = 0;
        g_free(uri);
        return nullptr;
    }
    g_object_set(g->pipeline_, "uri", uri, "video-sink", video, "audio-sink", audio, nullptr);
    g_free(uri);
    GstBus* bus = gst_element_get_bus(g->pipeline_);
    gst_bus_set_sync_handler(bus, reinterpret_cast<GstBusSyncHandler>(&MovieGraph::onBusMessage), g.get(), nullptr);
    gst_object_unref(bus);

    if (!g->changeState(GST_STATE_PAUSED, kPrerollTimeout, true)) return nullptr;
    gint videos = 0, sounds = 0;
    g_object_get(g->pipeline_, "n-video", &videos, "n-audio", &sounds, nullptr);
    g->hasVideo_ = videos > 0;
    if (sounds > 0) g->audioLoss_ = loss;
    gint64 duration = -1;
    if (!gst_element_query_duration(g->pipeline_, GST_FORMAT_TIME, &duration) || duration <= 0) {
        res = MovieOpenResult::NoDuration;
        return nullptr;
    }
    g->duration_ = duration;
    // Errors or the end of preroll may have queued events; a new graph starts clean.
    {
        std::lock_guard<std::mutex> guard(g->eventLock_);
        g->events_.clear();
    }
    res = MovieOpenResult::Ok;
    return g;
}

MovieGraph::~MovieGraph()
{
    if (!pipeline_) return;
    // Going to NULL joins the streaming threads, so no callback runs afterwards;
    // it also closes the graph's JACK client, if any.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    forgetJackClient(jackClient_);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline_);
}

int MovieGraph::onBusMessage(void*, void* message, void* self)
{
    auto* g = static_cast<MovieGraph*>(self);
    auto* msg = static_cast<GstMessage*>(message);
    // Runs on whichever thread posted; never changes the pipeline's state here.
    if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) {
        g->pushEvent(kMovieEventComplete);
    } else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
        g->ReportError();
    }
    // A dropped message is ours to release: each one kept holds its element,
    // and with it the whole pipeline and its bus, after the graph has gone.
    gst_message_unref(msg);
    return GST_BUS_DROP;
}

void MovieGraph::ReportError()
{
    ++errors_;
    pushEvent(kMovieEventErrorAbort);
}

void MovieGraph::pushEvent(int32_t code)
{
    {
        std::lock_guard<std::mutex> guard(eventLock_);
        if (events_.size() >= kMaxQueuedEvents) events_.pop_front();
        events_.push_back(MovieEvent{code, run_.load()});
    }
    eventReady_.notify_all();
    std::lock_guard<std::mutex> guard(notifyLock_);
    if (notifyMessage_ != 0) PostMessageA(notifyWindow_, notifyMessage_, 0, notifyParam_);
}

void MovieGraph::SetNotify(HWND window, UINT message, LPARAM param)
{
    std::lock_guard<std::mutex> guard(notifyLock_);
    notifyWindow_ = window;
    notifyMessage_ = message;
    notifyParam_ = param;
}

bool MovieGraph::WaitEvent(int timeoutMs, MovieEvent* event)
{
    std::unique_lock<std::mutex> guard(eventLock_);
    if (!eventReady_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return !events_.empty(); }))
        return false;
    if (event) *event = events_.front();
    events_.pop_front();
    return true;
}

// An error during an asynchronous change does not always fail the bin's
// state, so the wait also ends at the first error message after the request.
bool MovieGraph::changeState(int state, uint64_t timeout, bool mustSettle)
{
    uint32_t errorsBefore = errors_.load();
    if (gst_element_set_state(pipeline_, static_cast<GstState>(state)) == GST_STATE_CHANGE_FAILURE) return false;
    for (GstClockTime waited = 0;; waited += kPollStep) {
        GstStateChangeReturn r = gst_element_get_state(pipeline_, nullptr, nullptr, kPollStep);
        if (r == GST_STATE_CHANGE_FAILURE || errors_.load() != errorsBefore) return false;
        if (r != GST_STATE_CHANGE_ASYNC) return true;
        if (waited >= timeout) return !mustSettle;
    }
}

bool MovieGraph::Run()
{
    wanted_ = MovieGraphState::Running;
    ++run_;
    return changeState(GST_STATE_PLAYING, kSettleTimeout, false);
}

bool MovieGraph::Pause()
{
    wanted_ = MovieGraphState::Paused;
    ++run_;
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
    for (int i = 0; i < 100; ++i) {
        GstState cur = GST_STATE_VOID_PENDING;
        GstStateChangeReturn r = gst_element_get_state(pipeline_, &cur, nullptr, 4 * GST_MSECOND);
        if (r == GST_STATE_CHANGE_FAILURE) return false;
        if (r == GST_STATE_CHANGE_SUCCESS && cur == GST_STATE_PAUSED) return true;
    }
    return false;
}

bool MovieGraph::Stop()
{
    wanted_ = MovieGraphState::Stopped;
    ++run_;
    return changeState(GST_STATE_PAUSED, kSettleTimeout, false);
}

bool MovieGraph::SeekToStart()
{
    // A flushing seek also clears a reached end of stream.
    return gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                   static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), 0);
}

bool MovieGraph::IsRunning(uint64_t run) const
{
    return wanted_ == MovieGraphState::Running && run_.load() == run;
}

MovieGraphState MovieGraph::GetState()
{
    GstState cur = GST_STATE_VOID_PENDING;
    GstStateChangeReturn r = gst_element_get_state(pipeline_, &cur, nullptr, kQueryTimeout);
    if (r == GST_STATE_CHANGE_FAILURE) return MovieGraphState::Failed;
    if (r == GST_STATE_CHANGE_ASYNC) return MovieGraphState::Pending;
    GstState want = wanted_ == MovieGraphState::Running ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    return cur == want ? wanted_ : MovieGraphState::Pending;
}

int64_t MovieGraph::GetPosition()
{
    gint64 pos = -1;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &pos)) return -1;
    return pos;
}
