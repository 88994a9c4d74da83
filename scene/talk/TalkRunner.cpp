// The conversation interpreter.
//
// The rule, before the code:
// - Move reads the frame counter once and runs only the row with that number,
//   so at most one step completes per frame. A step completes by moving the
//   counter on by one: every kind does that at once except the waits, which
//   hold the counter until their condition holds (the face shown, the balloon
//   open, the decide input) and are tried again the next frame.
// - A Balloon in step calls the set-up, which builds the balloon and moves the
//   counter on itself (that is why a chain of independent tests per step
//   would run several steps in one frame).
// - The actions of a row run in the frame the row completes and in table
//   order: for a wait only once the wait passes.
// - Faces and balloons are requested into move category 13 after the
//   conversation, so they make their first move in the frame that made them.
// - The conversation never deletes a face or balloon: closed balloons and
//   faces that left end themselves, and the stage deletes them. A member
//   created again points at the new component while the old one fades.
// - End advances the stage's event step and clears the conversation's exist
//   flag; the stage deletes it after the frame.
#include "scene/talk/TalkRunner.h"

#include <new>

#include "media/graphics/ScreenMode.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

namespace {

constexpr int32_t kTalkLayer = 26;

int32_t ScreenX(const TalkCoord& c)
{
    if (!c.fromRight) return c.value;
    CGScreenMode* mode = GetScreenMode();
    return (mode ? mode->GetVirtualWidth() : 0) - c.value;
}

int Request(CGCmpEvent& event, CGComponent* c)
{
    CGStage* stage = event.GetStage();
    return stage ? stage->Request(MOVE_EFFECT, c) : 0;
}

CGCmpFace* FaceAt(TalkMembers& m, int32_t slot)
{
    return slot >= 0 && slot < kTalkFaceSlots ? m.faces[slot] : nullptr;
}

CGCmpBaloon* BalloonAt(TalkMembers& m, int32_t slot)
{
    return slot >= 0 && slot < kTalkBalloonSlots ? m.balloons[slot] : nullptr;
}

void FaceIn(CGCmpEvent& event, const TalkStep& row, TalkMembers& m, CTalkHost& host)
{
    if (row.member < 0 || row.member >= kTalkFaceSlots) return;
    auto* face = new (std::nothrow) CTalkFace();
    m.faces[row.member] = face;
    if (!face) return;
    face->Initialize();
    face->SetSprite(host.GetTalkFaceSprite(row.arg));
    const int32_t x = ScreenX(row.x), y = ScreenX(row.y);
    if (row.flags & TALK_FROM_RIGHT)
        face->EnterFromRight(x, y);
    else
        face->EnterFromLeft(x, y);
    if (row.flags & TALK_MIRRORED) face->SetScaleX(-1.0f);
    if (!Request(event, face)) {
        delete face;
        m.faces[row.member] = nullptr;
    }
}

void Act(CGCmpEvent& event, const TalkAction& a, TalkMembers& m, CTalkHost& host)
{
    switch (a.kind) {
    case TALK_CLOSE:
        if (CGCmpBaloon* b = BalloonAt(m, a.member)) b->Leave();
        break;
    case TALK_LEAVE_LEFT:
        if (CGCmpFace* f = FaceAt(m, a.member)) f->ExitToLeft();
        break;
    case TALK_LEAVE_RIGHT:
        if (CGCmpFace* f = FaceAt(m, a.member)) f->ExitToRight();
        break;
    case TALK_SET_SPRITE:
        if (CGCmpBaloon* b = BalloonAt(m, a.member)) b->SetSprite(host.GetTalkBalloonSprite(a.value));
        break;
    case TALK_SET_OFFSET:
        if (CGCmpBaloon* b = BalloonAt(m, a.member)) b->SetTextOffsetX(a.value);
        break;
    case TALK_ADD_X:
        if (CGCmpBaloon* b = BalloonAt(m, a.member)) b->AddPos(AXIS_X, static_cast<float>(a.value));
        break;
    case TALK_UNMIRROR:
        if (CGCmpFace* f = FaceAt(m, a.member)) f->SetScaleX(1.0f);
        break;
    case TALK_SCENE:
        host.ChangeScenery(a.value);
        break;
    default:
        break;
    }
}

void Fill(const TalkScript& script, const TalkText& t, TalkMembers& m)
{
    CGCmpBaloon* b = BalloonAt(m, t.balloon);
    if (!b) return;
    b->ClearLines();
    for (int32_t i = 0; i < t.lineCount; ++i) {
        const int32_t line = t.firstLine + i;
        if (line >= 0 && line < script.lineCount) b->AddLine(script.lines[line]);
    }
}

// A wait on a member that could not be made lets the script on, so the
// conversation still reaches its end.
int WaitFor(CGCmpEvent& event, int32_t step, CGCmpFace* face)
{
    return face ? event.WaitAtFrameUntil(step, face) : event.WaitAtFrame(step, 0);
}

int WaitFor(CGCmpEvent& event, int32_t step, CGCmpBaloon* balloon)
{
    return balloon ? event.WaitAtFrameUntil(step, balloon) : event.WaitAtFrame(step, 0);
}

int Build(CGCmpEvent& event, const TalkSetup& s, int32_t sprite, int32_t offset, int hasColour, uint32_t colour,
          TalkMembers& m, CTalkHost& host)
{
    if (s.balloon < 0 || s.balloon >= kTalkBalloonSlots) return 0;
    auto* b = new (std::nothrow) CTalkBaloon();
    m.balloons[s.balloon] = b;
    if (b) {
        b->Initialize();
        b->SetSprite(host.GetTalkBalloonSprite(sprite));
        b->SetTextWindow(host.GetTalkBalloonFont());
        b->SetTextOffsetX(offset);
        if (hasColour) b->SetTextColor(colour);
        if (s.flip & TALK_FLIP_H) b->FlipHorizontal();
        if (s.flip & TALK_FLIP_V) b->FlipVertical();
        b->Appear(ScreenX(s.x), ScreenX(s.y));
        if (!Request(event, b)) {
            delete b;
            m.balloons[s.balloon] = nullptr;
        }
    }
    event.CountUpFrame();
    return 1;
}

}  // namespace

void TalkMembers::Clear()
{
    for (CGCmpFace*& f : faces) f = nullptr;
    for (CGCmpBaloon*& b : balloons) b = nullptr;
}

int CTalkFace::SetSprite(int32_t sprite)
{
    m_missing = sprite < 0 ? 1 : 0;
    return CGCmpFace::SetSprite(sprite);
}

int CTalkFace::Draw(uint32_t ms, float step, int32_t layer)
{
    if (layer == kTalkLayer && m_missing) return 1;
    return CGCmpFace::Draw(ms, step, layer);
}

int CTalkBaloon::SetSprite(int32_t sprite)
{
    m_missingPicture = sprite < 0 ? 1 : 0;
    return CGCmpBaloon::SetSprite(sprite);
}

int CTalkBaloon::SetTextWindow(int32_t window)
{
    m_missingFont = window < 0 ? 1 : 0;
    return CGCmpBaloon::SetTextWindow(window);
}

int CTalkBaloon::AddLine(const char* line)
{
    if (m_missingFont) return 1;
    return CGCmpBaloon::AddLine(line);
}

int CTalkBaloon::Draw(uint32_t ms, float step, int32_t layer)
{
    if (layer == kTalkLayer && m_missingPicture) return 1;
    return CGCmpBaloon::Draw(ms, step, layer);
}

const TalkStep* FindTalkStep(const TalkScript& script, int32_t step, const TalkScript** owner)
{
    const int32_t prefixCount = script.prefix ? script.prefix->stepCount : 0;
    if (step < 0) return nullptr;
    if (step < prefixCount) {
        if (owner) *owner = script.prefix;
        return &script.prefix->steps[step];
    }
    if (step - prefixCount >= script.stepCount) return nullptr;
    if (owner) *owner = &script;
    return &script.steps[step - prefixCount];
}

int RunTalkStep(CGCmpEvent& event, const TalkScript& script, TalkMembers& m, CTalkHost& host)
{
    const int32_t step = event.GetFrame();
    const TalkScript* owner = &script;
    const TalkStep* row = FindTalkStep(script, step, &owner);
    if (!row) return 1;

    switch (row->kind) {
    case TALK_START:
        event.CountUpFrame();
        break;
    case TALK_FACE_IN:
        FaceIn(event, *row, m, host);
        event.CountUpFrame();
        break;
    case TALK_WAIT_FACE:
        if (!WaitFor(event, step, FaceAt(m, row->member))) return 1;
        break;
    case TALK_BALLOON_IN:
        // The set-ups are the whole script's, also for a row of the prefix.
        if (!RunTalkSetup(event, script, m, host, row->arg, step, row->flags & TALK_FLASH)) return 1;
        break;
    case TALK_BALLOON_AT:
        if (!RunTalkSetupAt(event, script, m, host, step, row->arg, row->colour)) return 1;
        break;
    case TALK_WAIT_BALLOON:
        if (!WaitFor(event, step, BalloonAt(m, row->member))) return 1;
        break;
    case TALK_TEXT:
        for (int32_t i = 0; i < row->textCount; ++i) {
            const int32_t t = row->firstText + i;
            if (t >= 0 && t < owner->textCount) Fill(*owner, owner->texts[t], m);
        }
        event.CountUpFrame();
        break;
    case TALK_WAIT_INPUT:
        if (!host.WaitInput(step)) return 1;
        break;
    case TALK_FACE_OUT:
        event.CountUpFrame();
        break;
    case TALK_END:
        if (CGStage* stage = event.GetStage()) stage->NextEventStep();
        event.SetExist(0);
        event.CountUpFrame();
        break;
    default:
        return 1;
    }
    for (int32_t i = 0; i < row->actionCount; ++i) Act(event, owner->actions[row->firstAction + i], m, host);
    return 1;
}

int RunTalkSetup(CGCmpEvent& event, const TalkScript& script, TalkMembers& m, CTalkHost& host, int32_t k,
                 int32_t step, int32_t flash)
{
    if (event.GetFrame() != step) return 0;
    for (int32_t i = 0; i < script.setupCount; ++i) {
        const TalkSetup& s = script.setups[i];
        if (s.number != k) continue;
        const bool useFlash = flash == 1 && s.flashSprite >= 0;
        return Build(event, s, useFlash ? s.flashSprite : s.sprite, useFlash ? s.flashOffset : s.offset, s.hasColour,
                     s.colour, m, host);
    }
    return 0;
}

int RunTalkSetupAt(CGCmpEvent& event, const TalkScript& script, TalkMembers& m, CTalkHost& host, int32_t step,
                   int32_t index, uint32_t colour)
{
    if (event.GetFrame() != step) return 0;
    for (int32_t i = 0; i < script.atSetupCount; ++i) {
        const TalkSetup& s = script.atSetups[i];
        if (s.number == index) return Build(event, s, s.sprite, s.offset, 1, colour, m, host);
    }
    return 0;
}
