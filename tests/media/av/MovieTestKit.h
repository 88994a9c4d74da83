// A graphics-layer stand-in holding movie textures in memory, a hidden game
// window whose procedure hands WM_APP + 1 to the movie layer as the game's
// does, and a message pump that runs like the main loop.
#pragma once
#include "media/av/DShowControl.h"
#include "media/av/MovieTextureRenderer.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "tests/media/av/AVTestKit.h"
#include "tests/support/MediaFiles.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace mztest {

// Textures with padded rows, so a writer that ignores the pitch shows.
class MemoryTextureTarget : public CMovieTextureTarget {
public:
    struct Texture {
        int32_t width, height, format, pitch;
        std::vector<uint8_t> bits;
    };
    static constexpr uint8_t kFill = 0x5A;
    static constexpr int32_t kRowPadding = 32;

    int32_t Add(const char* name, int32_t width, int32_t height, int32_t format)
    {
        std::lock_guard<std::mutex> g(lock);
        int32_t bpp = format == kMovieFormatA1R5G5B5 ? 2 : 4;
        Texture t{width, height, format, width * bpp + kRowPadding, {}};
        t.bits.assign(static_cast<size_t>(t.pitch) * height, kFill);
        textures.push_back(t);
        names[name] = static_cast<int32_t>(textures.size() - 1);
        return static_cast<int32_t>(textures.size() - 1);
    }
    Texture Snapshot(int32_t index)
    {
        std::lock_guard<std::mutex> g(lock);
        return textures[index];
    }

    int32_t GetTextureIndex(const char* name) override
    {
        auto it = names.find(name);
        return it == names.end() ? -1 : it->second;
    }
    int32_t GetTextureWidth(int32_t i) override { return textures[i].width; }
    int32_t GetTextureHeight(int32_t i) override { return textures[i].height; }
    int32_t GetTextureFormat(int32_t i) override { return textures[i].format; }
    int IsDeviceReady() override { return ready; }
    int LockTextureRect(int32_t i, D3DLOCKED_RECT* out) override
    {
        lock.lock();
        ++locks;
        lockThreads.insert(std::this_thread::get_id());
        out->Pitch = textures[i].pitch;
        out->pBits = textures[i].bits.data();
        return 1;
    }
    int UnlockTextureRect(int32_t) override
    {
        ++unlocks;
        lock.unlock();
        return 1;
    }

    std::mutex lock;
    std::vector<Texture> textures;
    std::map<std::string, int32_t> names;
    std::atomic<int> ready{1};
    std::atomic<int> locks{0}, unlocks{0};
    std::set<std::thread::id> lockThreads;
};

inline LRESULT GameLikeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 1) {
        DoNotifyWindow(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline HWND MovieWindow()
{
    static HWND w = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WinWindowDesc d{"Marzolet", "movie", 160, 120, false, false, GameLikeProc};
        return CreateGameWindow(d);
    }();
    return w;
}

// Runs the main loop's movie duties for ms milliseconds: close finished
// threads, dispatch pending messages.
inline void Pump(CDShowControl& control, int ms)
{
    DWORD end = timeGetTime() + static_cast<DWORD>(ms);
    do {
        control.CloseThreadHandles();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(2);
    } while (static_cast<int32_t>(end - timeGetTime()) > 0);
}

// Runs the main loop's movie duties until `done` holds; false when it never
// does within the tests' patience.
inline bool PumpUntil(CDShowControl& control, const std::function<bool()>& done)
{
    return WaitUntil(done, [&control] { Pump(control, 5); });
}

// The process's movie control on the hidden window, with fresh logs per test
// and the media files in the test's folder.
constexpr int kMusicMs = 300;

class DShowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseAudioDriver("dummy");
        ASSERT_TRUE(MovieWindow());
        ASSERT_TRUE(MakeTestMovie("movie.ogv", 64, 48, 10));
        ASSERT_TRUE(MakeTestMusic("music.ogg", kMusicMs));
        ASSERT_TRUE(MakeGarbageFile("garbage.ogg"));
    }
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        logs = std::make_unique<LogCapture>(info->name());
        control.SetWindow(MovieWindow(), WM_APP + 1);
    }
    void TearDown() override
    {
        control.Release();
        SetMovieTextureTarget(nullptr);
        logs.reset();
    }
    size_t Traces(const char* what) { return LogCapture::Count(logs->Messages(), what); }

    // The window procedure hands events to the process's control.
    CDShowControl& control = *GetDShowControl();
    std::unique_ptr<LogCapture> logs;
};

}  // namespace mztest
