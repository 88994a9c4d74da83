/*
 * Supplies the pieces of a talk scene: an event base whose frame counter waits at chosen frames, a
 * face portrait that slides and fades in and out, and a speech balloon that opens, shows lines of
 * text and closes. Face and balloon each keep a state (-1 idle, 0 entering, 1 shown, 2 leaving),
 * which Move steps through one frame at a time. An event can hold at a frame until a face or
 * balloon reaches state 1. Both draw on the same talk layer with culling off, and both queue on
 * that layer and the debug layer.
 */
#include "scene/kit/CmpEvent.h"

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/KitDraw.h"

namespace {

constexpr int32_t kTalkLayer = 26;
constexpr int32_t kEnterFrames = 30;
constexpr int32_t kOpenFrames = 10;

// Shared by face and balloon: registers the component on the talk layer and the debug layer, and
// logs the given message if either registration fails.
int QueueTalk(CGComponent* c, const char* failure)
{
    CGStage* stage = c->GetStage();
    if (!stage || !stage->RegistDrawQueue(kTalkLayer, c) || !stage->RegistDrawQueue(LAYER_DEBUG, c)) {
        PrintError(failure);
        return 0;
    }
    return 1;
}

}  // namespace

// ---- event base ----

CGCmpEvent::CGCmpEvent() = default;
CGCmpEvent::~CGCmpEvent() = default;

int CGCmpEvent::InitMembers()
{
    return 1;
}

int CGCmpEvent::WaitAtFrame(int32_t frame, int32_t hold)
{
    // The event moves past frame only while hold is not 1. Until then the frame stays put, so a
    // caller polling every move waits at that frame.
    if (GetFrame() != frame || hold == 1) return 0;
    CountUpFrame();
    return 1;
}

int CGCmpEvent::PassIfShown(int32_t frame, int32_t state)
{
    // Passes only when the watched state is 1, i.e. fully shown.
    if (GetFrame() != frame || state != 1) return 0;
    CountUpFrame();
    return 1;
}

int CGCmpEvent::WaitAtFrameUntil(int32_t frame, CGCmpFace* face)
{
    // A null face returns 0, so the event stays at its frame.
    return face ? PassIfShown(frame, face->GetState()) : 0;
}

int CGCmpEvent::WaitAtFrameUntil(int32_t frame, CGCmpBaloon* balloon)
{
    return balloon ? PassIfShown(frame, balloon->GetState()) : 0;
}

// ---- face ----

CGCmpFace::CGCmpFace()
{
    m_state = -1;
    m_sprite = -1;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
}

CGCmpFace::~CGCmpFace() = default;

int CGCmpFace::InitMembers()
{
    m_state = -1;
    m_sprite = -1;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    return 1;
}

int CGCmpFace::ReleaseMembers()
{
    // The qualified call runs this class's reset even when a derived class overrides InitMembers;
    // m_state returns to -1.
    CGCmpFace::InitMembers();
    return CGComponent::ReleaseMembers();
}

int CGCmpFace::Initialize()
{
    // Unlike InitMembers, Initialize leaves m_state as it is.
    m_sprite = -1;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    return CGComponent::Initialize();
}

int32_t CGCmpFace::GetState() { return m_state; }
int CGCmpFace::SetSprite(int32_t sprite) { m_sprite = sprite; return 1; }
int CGCmpFace::SetScaleX(float sx) { m_scaleX = sx; return 1; }

int CGCmpFace::Enter(float velocityX, int32_t x, int32_t y)
{
    m_state = 0;
    SetFrame(0);
    const float v0[COORD_AXES] = {velocityX, 0, 0, 0, 0, 0};
    const float target[COORD_AXES] = {static_cast<float>(x), static_cast<float>(y), 0, 0, 0, 0};
    const float v1[COORD_AXES] = {0, 0, 0, 0, 0, 0};
    // Passes the start velocity, the target position and the end velocity for all six axes, along
    // with the 30-frame entry length.
    if (!SetFrameInCondition(kEnterFrames, v0, target, v1)) return 0;
    // The face starts transparent. Move adds 1/60 per move, so after the 31 moves of frames 0 to
    // 30 it is about 0.52 opaque before state 1 sets it to 1.
    return SetAlpha(0.0f);
}

// A positive X velocity brings the face in from the left, a negative one from the right.
int CGCmpFace::EnterFromLeft(int32_t x, int32_t y) { return Enter(80.0f, x, y); }
int CGCmpFace::EnterFromRight(int32_t x, int32_t y) { return Enter(-80.0f, x, y); }

int CGCmpFace::Exit(float accelerationX)
{
    m_state = 2;
    SetFrame(0);
    // Only the acceleration is set. Move then speeds the face off while fading it by 1/60 per
    // move, about 60 moves from full alpha.
    return SetAcc(AXIS_X, accelerationX);
}

int CGCmpFace::ExitToLeft() { return Exit(-0.1f); }
int CGCmpFace::ExitToRight() { return Exit(0.1f); }

int CGCmpFace::Move(uint32_t, float step)
{
    switch (m_state) {
    case 0:
        // At frame 30 motion stops and the state becomes 1, but this move still integrates and
        // fades once more.
        if (GetFrame() == kEnterFrames) {
            StopMove();
            m_state = 1;
        }
        CalculateNextState(step);
        AddAlpha(1.0f / 60.0f);
        break;
    case 1:
        // In state 1 alpha is held at 1 and the position no longer changes.
        SetAlpha(1.0f);
        break;
    case 2:
        CalculateNextState(step);
        AddAlpha(-1.0f / 60.0f);
        if (GetAlpha255() <= 0) SetExist(0);
        break;
    default:
        break;
    }
    CountUpFrame();
    return 1;
}

int CGCmpFace::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    if (layer == kTalkLayer) {
        // Mirrored portraits turn their back faces to the camera.
        int cull = dg->GetCullMode();
        if (!dg->SetCullMode(0)) {
            PrintError("CGCmpFace::Draw : CullingMode取得に失敗しました。\n");
            return 0;
        }
        dg->DrawSprite(m_sprite, KitX(this), KitY(this), GetPos(AXIS_RZ), m_scaleX, m_scaleY,
                       KitColor(this, 0xFFFFFF), 0.0f);
        if (!dg->SetCullMode(cull)) {
            PrintError("CGCmpFace::Draw : CullingMode設定に失敗しました。\n");
            return 0;
        }
    }
    if (layer == LAYER_DEBUG) DrawDebugInfo2D();
    return 1;
}

int CGCmpFace::DrawQueue()
{
    return QueueTalk(this, "CGCmpFace::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
}

// ---- balloon ----

CGCmpBaloon::CGCmpBaloon() : m_lines(10)
{
    Defaults();
}

CGCmpBaloon::~CGCmpBaloon() = default;

int CGCmpBaloon::Defaults()
{
    m_state = -1;
    m_flipV = 0;
    m_flipH = 0;
    m_sprite = -1;
    m_scaleX = 1.0f;
    // m_opening is both the vertical scale and the alpha while the balloon opens or closes.
    m_opening = 1.0f;
    m_window = -1;
    m_textColor = 0xFFD07070;
    m_shadowColor = 0xFF000000;
    m_textOffsetX = -128;
    m_lines.RemoveAll();
    return 1;
}

int CGCmpBaloon::InitMembers()
{
    return Defaults();
}

int CGCmpBaloon::ReleaseMembers()
{
    Defaults();
    return CGComponent::ReleaseMembers();
}

int CGCmpBaloon::Initialize()
{
    Defaults();
    return CGComponent::Initialize();
}

int32_t CGCmpBaloon::GetState() { return m_state; }
int CGCmpBaloon::SetSprite(int32_t sprite) { m_sprite = sprite; return 1; }
int CGCmpBaloon::SetTextWindow(int32_t window) { m_window = window; return 1; }
int CGCmpBaloon::SetTextColor(uint32_t argb) { m_textColor = argb; return 1; }
int CGCmpBaloon::SetShadowColor(uint32_t argb) { m_shadowColor = argb; return 1; }
int CGCmpBaloon::SetTextOffsetX(int32_t offset) { m_textOffsetX = offset; return 1; }
int CGCmpBaloon::FlipVertical() { m_flipV = m_flipV ? 0 : 1; return 1; }
int CGCmpBaloon::FlipHorizontal() { m_flipH = m_flipH ? 0 : 1; return 1; }

int CGCmpBaloon::SetLines(const CDObjArray<CGStr>& lines)
{
    m_lines.RemoveAll();
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
        const CGStr* line = lines.GetAt(i);
        // A null line becomes an empty string. If an add fails, 0 is returned and the lines added
        // so far stay.
        if (m_lines.Add(line ? *line : CGStr("")) < 0) return 0;
    }
    return 1;
}

int CGCmpBaloon::ClearLines()
{
    m_lines.RemoveAll();
    return 1;
}

int CGCmpBaloon::AddLine(const char* line)
{
    return m_lines.Add(CGStr(line ? line : "")) >= 0 ? 1 : 0;
}

int CGCmpBaloon::Appear(int32_t x, int32_t y)
{
    m_state = 0;
    SetFrame(0);
    SetPos(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // The balloon starts closed and transparent.
    m_opening = 0.0f;
    return SetAlpha(0.0f);
}

int CGCmpBaloon::Leave()
{
    m_state = 2;
    SetFrame(0);
    return 1;
}

int CGCmpBaloon::Move(uint32_t, float step)
{
    switch (m_state) {
    case 0:
        if (GetFrame() == 0) m_opening = 0.0f;
        // Example: 0.1 is added at frames 0 to 9. At frame 10 m_opening is set to exactly 1 and
        // the state becomes 1.
        if (GetFrame() < kOpenFrames) m_opening += 0.1f;
        if (GetFrame() == kOpenFrames) {
            m_state = 1;
            m_opening = 1.0f;
        }
        CalculateNextState(step);
        SetAlpha(m_opening);
        break;
    case 1:
        m_opening = 1.0f;
        CalculateNextState(step);
        break;
    case 2:
        m_opening -= 0.1f;
        // The clamp keeps m_opening from going below 0, so the exact-zero alpha test below can be
        // met after about 10 moves.
        if (m_opening < 0.0f) m_opening = 0.0f;
        CalculateNextState(step);
        SetAlpha(m_opening);
        if (GetAlpha() == 0.0f) SetExist(0);
        break;
    default:
        break;
    }
    CountUpFrame();
    return 1;
}

int CGCmpBaloon::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    if (layer == kTalkLayer) {
        const int32_t x = KitX(this), y = KitY(this);
        int cull = dg->GetCullMode();
        dg->SetCullMode(0);
        // A negative scale mirrors the sprite; the vertical scale follows m_opening, so the
        // balloon grows from a line.
        dg->DrawSprite(m_sprite, x, y, GetPos(AXIS_RZ), m_flipH ? -m_scaleX : m_scaleX,
                       m_flipV ? -m_opening : m_opening, KitColor(this, 0xFFFFFF), 0.0f);
        dg->SetCullMode(cull);
        const int32_t n = m_lines.GetCount();
        // Text is drawn only in state 1, once the balloon is fully open.
        if (m_state == 1 && n > 0) {
            const int32_t h = dg->GetCharHeight(m_window);
            // A negative character height skips the text.
            if (h >= 0) {
                // The block of lines is centred on y with 3 pixels between lines. Example: 3 lines
                // of height 16 make 3*19-3 = 54 pixels, so lines start at y-27, y-8 and y+11.
                int32_t top = y - (n * (h + 3) - 3) / 2;
                for (int32_t i = 0; i < n; ++i, top += h + 3) {
                    const CGStr* line = m_lines.GetAt(i);
                    if (line && line->GetText())
                        dg->DrawStringShadow(m_window, line->GetText(), x + m_textOffsetX, top, m_textColor,
                                             m_shadowColor);
                }
            }
        }
    }
    if (layer == LAYER_DEBUG) DrawDebugInfo2D();
    return 1;
}

int CGCmpBaloon::DrawQueue()
{
    return QueueTalk(this, "CGCmpBaloon::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
}
