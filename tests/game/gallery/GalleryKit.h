// The screen gallery's tools: a sitting is one start of the whole game on the
// offscreen driver with the shipped content and the shipped screen (an 800 x
// 600 back buffer showing the 800 x 480 picture at 0, 60), driven frame by
// frame through the application's loop with scripted keys; a picture is the
// picture part of the back buffer as the frame left it. Pictures are also
// taken of single components drawn alone, so checks can find what one piece
// of a screen covers.
#pragma once
#include "scene/core/Component.h"
#include "scene/core/Stage.h"
#include "tests/support/GameRun.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace gallery {

using mzgame::Keys;

// The virtual screen every scene places things on.
constexpr int kW = 800, kH = 480;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xAARRGGBB, rows top first
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; }
    bool Empty() const { return px.empty(); }
};

bool WritePicture(const std::string& path, const Picture& p);
// False when the file is missing or not an image.
bool ReadPicture(const std::string& path, Picture& out);
// Half the size each way, each pixel the mean of its four, each channel kept
// to its top five bits (the middle of its step): what the committed
// references keep, small, and what a picture is compared with them as.
Picture Halve(const Picture& p);

// Where the gallery's pictures go: the screens at their telling moments and
// what the checks found wrong.
class Studio {
public:
    virtual ~Studio() = default;
    // A screen at its telling moment, under its gallery name.
    virtual void Shoot(const std::string& screen, const Picture& p) = 0;
    // What a check found wrong on a screen.
    virtual void Fault(const std::string& screen, const std::string& what) = 0;
};

// A box of pixels, right and bottom exclusive; empty when right <= left.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool OverlapsRows(const Box& o) const { return !IsEmpty() && !o.IsEmpty() && top < o.bottom && o.top < bottom; }
    bool OverlapsColumns(const Box& o) const
    {
        return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right;
    }
};
// The box of the pixels that are not black.
Box InkBox(const Picture& p);

// One start of the game: the working folder laid out with these rules after
// the shipped screen's (and the shipped demo, when asked), then prepare()
// run in it (to put save files there, say), the game started; a failed start
// leaves Ok() false and the reason in Errors().
class Sitting {
public:
    explicit Sitting(const std::string& rules, bool demo = false, const std::function<void()>& prepare = {});
    ~Sitting();
    Sitting(const Sitting&) = delete;
    Sitting& operator=(const Sitting&) = delete;

    bool Ok() const { return m_ok; }
    std::string Errors() const;

    // One frame with these keys held; false when it failed or the game ended.
    bool Frame(const Keys& keys = {});
    bool Frames(int n, const Keys& keys = {});
    // A key held for one frame, then one frame with nothing held.
    bool Tap(int vk);
    // Frames with keys held until done() holds; false when it does not within
    // max frames (a bound far above what the game needs: frames are counted,
    // not timed).
    bool Until(const std::function<bool()>& done, int max, const Keys& keys = {});
    // Frames until the scene of this code has been built and run n frames.
    bool UntilScene(int32_t code, int n = 1, int max = 5000);

    int32_t Code() const { return m_run.Code(); }
    CGStage* Scene() const { return m_run.Scene(); }
    template <class T>
    T* SceneAs() const
    {
        return dynamic_cast<T*>(m_run.Scene());
    }
    mzgame::GameRun& Run() { return m_run; }

    // The picture the last frame drew, as it went to the screen.
    Picture Take() const;
    // These components drawn alone on each layer they queue on, as the stage
    // draws them, over black; the scene's state is left as it was.
    Picture Alone(std::initializer_list<CGComponent*> components) const;
    Picture Alone(const std::vector<CGComponent*>& components) const;

private:
    mzgame::GameRun m_run;
    bool m_ok = false;
    Picture m_last;
};

// Every live component of the scene's move categories and their slaves that
// is of class T, in the order the scene moves them.
template <class T>
void CollectComponents(CGComponent* c, std::vector<T*>& out)
{
    if (auto* t = dynamic_cast<T*>(c); t && c->GetExist() == 1) out.push_back(t);
    for (int32_t i = 0; i < c->GetSlaveCount(); ++i)
        if (CGComponent* slave = c->GetSlave(i)) CollectComponents(slave, out);
}

template <class T>
std::vector<T*> ComponentsOf(CGStage* scene)
{
    std::vector<T*> out;
    for (int32_t c = 0; scene && c < scene->GetMoveCategoryCount(); ++c) {
        CGComponentList* list = scene->GetMoveCategory(c);
        for (CGComponent* n = list ? list->GetHead() : nullptr; n; n = n->GetNext()) CollectComponents(n, out);
    }
    return out;
}

}  // namespace gallery
