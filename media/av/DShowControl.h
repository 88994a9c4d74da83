// Movies and music: one graph per media file (a movie over the window, a movie
// into a texture, or music), owned by CDShowControl and addressed by index.
// Graph events reach the window as WM_APP + 1 (lParam = index); the window
// procedure hands them back, and a short-lived thread drains that graph's
// events and restarts a looping graph at the end of its stream.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"
#include "media/av/MovieTextureRenderer.h"
#include "platform/movie/MovieGraph.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The latest frame of a movie shown over the window, for the graphics layer
// to draw over the client area.
class CMovieWindowFrame : public MovieFrameSink {
public:
    bool SetFormat(int width, int height, int stride) override;
    void RenderFrame(const MovieFrame& frame) override;
    // Rows top-down, 3 bytes a pixel (blue, green, red); 0 before the first frame.
    int Copy(std::vector<uint8_t>& bgr, int32_t& width, int32_t& height) const;

private:
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

class CDShowInterface : public CUtils {
public:
    CDShowInterface() = default;
    ~CDShowInterface() override;

    int Initialize(HWND window);
    int ReadyContents(const char* file);
    int ReadyMovie(const char* file);
    int ReadyAudio(const char* file);
    int ReadyMovieTexture(const char* file, const char* textureName);
    int SetIndex(int32_t index);
    int SetLoop(int32_t loop);
    int SetWindowMessage(UINT message);
    int Play();
    int Stop();
    int Pause();
    int IsStop();
    int IsPause();
    int IsPlay();
    int Clear();
    // Starts the thread that drains this graph's events; null on failure.
    HANDLE DoNotifyWindow();
    int NotifyWindowWorker();

    int32_t GetKind() const { return m_kind; }
    int32_t GetLoop() const { return m_loop; }
    const char* GetFileName() const { return m_fileName; }
    // Earliest and latest position, in 100 ns units.
    int64_t GetAvailableEarliest() const { return m_earliest; }
    int64_t GetAvailableLatest() const { return m_latest; }
    // Where a movie over the window is drawn: the client area when it was made.
    RECT GetVideoWindowRect() const { return m_videoRect; }
    const CMovieWindowFrame* GetVideoWindowFrame() const { return m_windowFrame.get(); }
    MovieGraph* GetGraph() const { return m_graph.get(); }

private:
    int ReadyGraph(const char* file, int32_t kind);
    int PlayKind(const char* who);
    int StateIs(MovieGraphState wanted, const char* who);

    std::recursive_mutex m_lock;  // every control call and state query
    HWND m_window = nullptr;
    UINT m_message = 0;
    std::unique_ptr<MovieGraph> m_graph;
    std::unique_ptr<CMovieTextureRenderer> m_renderer;
    std::unique_ptr<CMovieWindowFrame> m_windowFrame;
    char m_fileName[260] = {};
    int32_t m_kind = 0;
    int32_t m_index = -1;
    int64_t m_earliest = 0;
    int64_t m_latest = 0;
    int32_t m_loop = 0;
    RECT m_videoRect = {0, 0, 0, 0};
};

class CDShowControl : public CUtils {
public:
    CDShowControl() = default;
    ~CDShowControl() override;

    int SetWindow(HWND window, UINT message);
    int32_t AddMovie(const char* file, int32_t loop);
    int32_t AddMovieTexture(const char* file, const char* textureName, int32_t loop);
    int32_t AddAudio(const char* file, int32_t loop);
    int Play(int32_t index);
    int Stop(int32_t index);
    int Pause(int32_t index);
    int IsStop(int32_t index);
    int IsPause(int32_t index);
    int IsPlay(int32_t index);
    int StopAll();
    int RemoveAll();
    int Release();
    HANDLE DoNotifyWindow(int32_t index);
    int CloseThreadHandles();

    int32_t GetCount() const { return m_graphs.GetCount(); }
    CDShowInterface* GetAt(int32_t index) const;
    int32_t GetThreadHandleCount() const { return m_threads.GetCount(); }
    // The newest frame of the last movie over the window, with the rectangle
    // to draw it in; 0 when no such movie has a frame.
    int GetWindowMovieFrame(std::vector<uint8_t>& bgr, int32_t& width, int32_t& height, RECT& dest) const;

private:
    int32_t Add(int32_t kind, const char* file, const char* textureName, int32_t loop);
    CDShowInterface* Checked(int32_t index, const char* op, const char* nullText);
    int Control(int32_t index, const char* op, int (CDShowInterface::*call)(), const char* failure);
    void JoinAllThreads();

    HWND m_window = nullptr;
    UINT m_message = 0;
    CDArray<CDShowInterface*> m_graphs{10};
    CDArray<HANDLE> m_threads{10};
};

CDShowControl* GetDShowControl();
// The window procedure's entry for WM_APP + 1.
void DoNotifyWindow(WPARAM wParam, LPARAM lParam);
