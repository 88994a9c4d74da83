/*
 * Turns back-buffer contents into pictures and drives one game start per Sitting. The constructor
 * lays out the working folder, copies Resource/Common from MZ_RUN_DIR over it and starts the run.
 * It then hooks beforePresent so that each frame's view is captured into m_last, which Take
 * returns. Frames, Tap and Until all step through Frame, so a failed start stops each of them at
 * once. Alone redraws only chosen components between two clears of the draw queues and reads the
 * same view, and InkBox and Halve work on such pictures.
 */
#include "tests/game/gallery/GalleryKit.h"

#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "platform/d3d/ImageFile.h"
#include "scene/core/Component.h"
#include "scene/core/Stage.h"
#include "tests/support/Files.h"
#include "tests/support/Offscreen.h"

#include <cstdio>
#include <filesystem>

namespace gallery {

namespace fs = std::filesystem;

namespace {

// The shipped screen: what a player gets with the default rules.
const char kShippedScreen[] =
    "SCREEN_WIDTH 800\r\nSCREEN_HEIGHT 600\r\nVIEW_WIDTH 800\r\nVIEW_HEIGHT 480\r\n"
    "SURFACE_WIDTH 800\r\nSURFACE_HEIGHT 480\r\n";

}  // namespace

bool WritePicture(const std::string& path, const Picture& p)
{
    return mztest::WritePng(path, static_cast<UINT>(p.w), static_cast<UINT>(p.h), p.px, false);
}

bool ReadPicture(const std::string& path, Picture& out)
{
    DecodedImage img;
    // When decoding fails, out is left untouched.
    if (DecodeImageFile(path.c_str(), img) != ImageStatus::Ok) return false;
    out.w = static_cast<int>(img.width);
    out.h = static_cast<int>(img.height);
    out.px = std::move(img.argb);
    return true;
}

Picture Halve(const Picture& p)
{
    Picture out;
    // Integer halving drops the last column or row of an odd size.
    out.w = p.w / 2;
    out.h = p.h / 2;
    out.px.resize(static_cast<size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            uint32_t c = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += (p.At(2 * x + dx, 2 * y + dy) >> shift) & 0xFF;
                // The mean is rounded, cut to five bits and set to the middle of its step: 10, 11,
                // 12 and 13 sum to 46, (46 + 2) / 4 is 12, 12 & 0xF8 is 8, and 8 | 4 is 12. Alpha
                // is always 0xFF.
                c |= ((((sum + 2) / 4) & 0xF8u) | 0x04u) << shift;
            }
            out.px[static_cast<size_t>(y) * out.w + x] = c;
        }
    return out;
}

Box InkBox(const Picture& p)
{
    // The box starts inverted, so a picture with no ink keeps left at w and right at 0, which
    // IsEmpty; At masks off alpha.
    Box b{p.w, p.h, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (p.At(x, y) == 0) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x + 1);
            b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
}

namespace {

Picture ReadView()
{
    auto* dg = static_cast<CDGControlBody*>(GetDGControl());
    Picture p;
    if (!dg || !dg->GetDeviceInfo() || !dg->GetDeviceInfo()->pDevice) return p;
    const std::vector<uint32_t> all = mztest::ReadTarget(dg->GetDeviceInfo()->pDevice);
    const RECT* view = GetScreenMode()->GetDestRect();
    const int bw = dg->GetBackBufferWidth();
    p.w = static_cast<int>(view->right - view->left);
    p.h = static_cast<int>(view->bottom - view->top);
    // The back buffer's width is the row stride. A target holding fewer pixels than the rows down
    // to the view's bottom gives an empty picture rather than a read past its end.
    if (all.size() < static_cast<size_t>(bw) * static_cast<size_t>(view->bottom)) return Picture{};
    p.px.reserve(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
        const size_t row = static_cast<size_t>(view->top + y) * bw + view->left;
        p.px.insert(p.px.end(), all.begin() + static_cast<ptrdiff_t>(row),
                    all.begin() + static_cast<ptrdiff_t>(row + p.w));
    }
    // Alpha is forced opaque so that pictures differ only by colour.
    for (uint32_t& c : p.px) c |= 0xFF000000u;
    return p;
}

}  // namespace

Sitting::Sitting(const std::string& rules, bool demo, const std::function<void()>& prepare)
{
    mzgame::LayOut(mzgame::ScreenOnlyRules(kShippedScreen + rules), demo);
    // The blur buffers back at the virtual screen's size, as shipped.
    for (const auto& e : fs::directory_iterator(fs::path(MZ_RUN_DIR) / "Resource/Common"))
        fs::copy_file(e.path(), "Resource/Common" / e.path().filename(), fs::copy_options::overwrite_existing);
    // prepare runs after the layout and before the start, so any files it writes are in place when
    // the game starts.
    if (prepare) prepare();
    m_ok = m_run.Start();
    m_run.beforePresent = [this] { m_last = ReadView(); };
}

Sitting::~Sitting()
{
    m_run.Stop();
}

std::string Sitting::Errors() const
{
    return mztest::ReadText("error.log");
}

bool Sitting::Frame(const Keys& keys)
{
    return m_ok && m_run.Frame(keys);
}

bool Sitting::Frames(int n, const Keys& keys)
{
    for (int i = 0; i < n; ++i)
        if (!Frame(keys)) return false;
    return true;
}

bool Sitting::Tap(int vk)
{
    // The release frame runs only when the pressed frame succeeded.
    return Frame({vk}) && Frame();
}

bool Sitting::Until(const std::function<bool()>& done, int max, const Keys& keys)
{
    // done is asked before each frame, so this may run no frame at all, and it is asked once more
    // after a failed frame.
    for (int i = 0; i < max; ++i) {
        if (done()) return true;
        if (!Frame(keys)) return done();
    }
    return done();
}

bool Sitting::UntilScene(int32_t code, int n, int max)
{
    return Until([&] { return Code() == code && m_run.SceneFrames() >= n; }, max);
}

Picture Sitting::Take() const
{
    return m_last;
}

Picture Sitting::Alone(std::initializer_list<CGComponent*> components) const
{
    return Alone(std::vector<CGComponent*>(components));
}

Picture Sitting::Alone(const std::vector<CGComponent*>& components) const
{
    CGStage* scene = Scene();
    CDGControl* dg = GetDGControl();
    if (!scene || !dg) return Picture{};
    scene->ClearDrawQueues();
    for (CGComponent* c : components)
        if (c) c->DrawQueue();
    dg->SetRenderTargetAsBackBuffer();
    if (!dg->StartToDraw()) return Picture{};
    scene->Draw(0);
    dg->EndToDraw();
    Picture p = ReadView();
    // The next frame queues every component again.
    scene->ClearDrawQueues();
    return p;
}

}  // namespace gallery
