// Movies and music over GStreamer: one playbin per media file. Video frames go
// to a frame sink on GStreamer's streaming thread; bus messages become graph
// events, queued per graph and announced to a window with PostMessageA.
#pragma once
#include "platform/win/Window.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _GstElement GstElement;

// One decoded frame: rows top-down, 3 bytes a pixel (blue, green, red).
struct MovieFrame {
    const uint8_t* data;
    int width;
    int height;
    int stride;  // bytes from one row to the next
};

// Receives the frames of a movie on the streaming thread. SetFormat comes
// before the first frame and again whenever the size changes; false refuses
// the stream, which then fails to build or stops with an error event.
class MovieFrameSink {
public:
    virtual ~MovieFrameSink() = default;
    virtual bool SetFormat(int width, int height, int stride) = 0;
    virtual void RenderFrame(const MovieFrame& frame) = 0;
};

enum class MovieGraphKind { Window = 0, Texture = 1, Audio = 2 };

// Event codes as the movie layer's event handling numbers them.
constexpr int32_t kMovieEventComplete = 1;    // end of stream
constexpr int32_t kMovieEventErrorAbort = 3;  // stopped by a stream error

struct MovieEvent {
    int32_t code;
    uint64_t run;  // the run (see MovieGraph::CurrentRun) the event happened in
};

enum class MovieOpenResult { Ok, NoFile, RenderFailed, NoDuration };

enum class MovieGraphState { Stopped, Paused, Running, Pending, Failed };

// Why a graph's sound plays silent (a fakesink keeping its time).
enum class MovieAudioLoss {
    None,
    NoOutput,      // the process has no output
    NoJackServer,  // the output is JACK's and no JACK server listened
    // The output is JACK's and an open graph's JACK client outlived its
    // server: no new client is opened until every such graph has closed.
    OrphanedJackClient,
    NotOpened,  // the output did not open for this graph
};

// Not safe for concurrent control calls: the owner serialises Run, Pause,
// Stop, SeekToStart and the queries. Events and frames arrive on other threads.
class MovieGraph {
public:
    // Builds the graph for a file (a path on disk) and prerolls it, so it is
    // stopped at its start. Kinds Window and Texture hand the frames of a video
    // stream to sink (not owned; it must outlive the graph).
    static std::unique_ptr<MovieGraph> Open(const std::string& path, MovieGraphKind kind, MovieFrameSink* sink,
                                            MovieOpenResult* result);
    ~MovieGraph();
    MovieGraph(const MovieGraph&) = delete;
    MovieGraph& operator=(const MovieGraph&) = delete;

    // Each starts a new run. False when the pipeline refuses the state change;
    // Pause also when it does not settle within 100 polls of 4 ms.
    bool Run();
    bool Pause();
    // Halts in place (paused, prerolled); SeekToStart then rewinds to 0.
    bool Stop();
    bool SeekToStart();

    // The state, after waiting a short while for a pending change.
    MovieGraphState GetState();
    uint64_t CurrentRun() const { return run_.load(); }
    // True while the graph is still running the given run.
    bool IsRunning(uint64_t run) const;
    bool HasVideo() const { return hasVideo_; }
    // Why the file's sound goes into a fakesink; None when it has no sound or
    // its sound plays.
    MovieAudioLoss AudioLoss() const { return audioLoss_; }
    bool AudioSilent() const { return audioLoss_ != MovieAudioLoss::None; }
    // Nanoseconds; -1 when unknown.
    int64_t GetPosition();
    int64_t GetDuration() const { return duration_; }

    // Every later event is also announced as PostMessageA(window, message, 0,
    // param); message 0 turns that off.
    void SetNotify(HWND window, UINT message, LPARAM param);
    // Takes the oldest event, waiting up to timeoutMs for one. False on time-out.
    bool WaitEvent(int timeoutMs, MovieEvent* event);
    // Queues an error event, as a stream error does; for the frame path.
    void ReportError();

private:
    MovieGraph() = default;
    void pushEvent(int32_t code);
    bool changeState(int state, uint64_t timeout, bool mustSettle);
    static int onBusMessage(void* bus, void* message, void* self);

    GstElement* pipeline_ = nullptr;
    MovieGraphKind kind_ = MovieGraphKind::Audio;
    MovieGraphState wanted_ = MovieGraphState::Stopped;
    std::atomic<uint64_t> run_{0};
    std::atomic<uint32_t> errors_{0};
    int64_t duration_ = -1;
    bool hasVideo_ = false;
    MovieAudioLoss audioLoss_ = MovieAudioLoss::None;
    int jackClient_ = 0;  // the process's record of this graph's JACK client; 0 for none

    std::mutex notifyLock_;
    HWND notifyWindow_ = nullptr;
    UINT notifyMessage_ = 0;
    LPARAM notifyParam_ = 0;

    std::mutex eventLock_;
    std::condition_variable eventReady_;
    std::deque<MovieEvent> events_;
};

// Starts GStreamer once per process; false when it cannot start.
bool InitMoviePlatform();

// Where the sound of movies and music goes. A playbin's automatic sink would
// test every installed output again for each new graph, the JACK one among
// them, and the JACK client library frees an object under its own thread when
// that thread starts late (a loaded machine); so the output is chosen once per
// process, and JACK is opened, at the choice and at each graph, only while a
// server listens and no open graph holds a client of a server that stopped.
struct MovieAudioOutput {
    std::string sink = "fakesink";    // the element's factory name
    bool silent = true;               // no output: a fakesink keeps the time instead
    bool probed = false;              // false when SDL_AUDIODRIVER asked for silence
    std::vector<std::string> failed;  // the outputs tried that did not open, by rank
    bool jackSkipped = false;         // JACK passed over: no server, or a graph's client lost its server
    bool jack = false;                // the output chosen is JACK's
};

// Chooses anew (GStreamer started). With SDL_AUDIODRIVER "dummy" or "disk",
// silence without trying anything; else the installed elements of class
// Sink/Audio of at least marginal rank that take raw audio, highest rank first
// (name breaks ties), each set to READY until one takes it: the order of
// GStreamer's automatic audio sink.
MovieAudioOutput ChooseMovieAudioOutput();
// This process's choice, made at the first call; every graph opens it anew.
const MovieAudioOutput& GetMovieAudioOutput();
// True when a JACK server accepts a connection on the socket through which
// the JACK client library would reach it (the library's own test of a server).
bool JackServerListens();
// An output as a user knows it: the sound system's name (PulseAudio, ALSA,
// JACK, ...) for a factory name, else the element's own long name.
std::string MovieAudioOutputName(const std::string& factory);
