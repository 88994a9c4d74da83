// Conversation pieces: the driver base that runs a script on its own frame
// counter, a portrait that slides in and out, and a speech balloon with lines.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "scene/core/Component.h"

class CGCmpFace;
class CGCmpBaloon;

class CGCmpEvent : public CGComponent {
public:
    CGCmpEvent();
    ~CGCmpEvent() override;

    int InitMembers() override;

    // 1 (and one frame on) when the counter is at `frame` and hold is not 1.
    virtual int WaitAtFrame(int32_t frame, int32_t hold);
    // 1 (and one frame on) when the counter is at `frame` and the face is
    // shown or the balloon open; a null object never lets the script on.
    virtual int WaitAtFrameUntil(int32_t frame, CGCmpFace* face);
    virtual int WaitAtFrameUntil(int32_t frame, CGCmpBaloon* balloon);

    // The names the conversations use.
    int WaitForFace(int32_t frame, CGCmpFace* face) { return WaitAtFrameUntil(frame, face); }
    int WaitForBaloon(int32_t frame, CGCmpBaloon* balloon) { return WaitAtFrameUntil(frame, balloon); }

private:
    int PassIfShown(int32_t frame, int32_t state);
};

class CGCmpFace : public CGComponent {
public:
    CGCmpFace();
    ~CGCmpFace() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // -1 none, 0 entering, 1 shown, 2 leaving.
    virtual int32_t GetState();
    virtual int SetSprite(int32_t sprite);
    // Negative mirrors the portrait.
    virtual int SetScaleX(float sx);
    virtual int EnterFromLeft(int32_t x, int32_t y);
    virtual int EnterFromRight(int32_t x, int32_t y);
    virtual int ExitToLeft();
    virtual int ExitToRight();

    int AppearFromLeft(int32_t x, int32_t y) { return EnterFromLeft(x, y); }
    int AppearFromRight(int32_t x, int32_t y) { return EnterFromRight(x, y); }
    int LeaveLeft() { return ExitToLeft(); }
    int LeaveRight() { return ExitToRight(); }

private:
    int Enter(float velocityX, int32_t x, int32_t y);
    int Exit(float accelerationX);

    int32_t m_state;
    int32_t m_sprite;
    float m_scaleX;
    float m_scaleY;
};

class CGCmpBaloon : public CGComponent {
public:
    CGCmpBaloon();
    ~CGCmpBaloon() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // -1 none, 0 opening, 1 open, 2 closing.
    virtual int32_t GetState();
    virtual int SetSprite(int32_t sprite);
    virtual int SetTextWindow(int32_t window);
    virtual int SetTextColor(uint32_t argb);
    virtual int SetShadowColor(uint32_t argb);
    virtual int SetTextOffsetX(int32_t offset);
    virtual int FlipVertical();
    virtual int FlipHorizontal();
    // Copied.
    virtual int SetLines(const CDObjArray<CGStr>& lines);
    virtual int ClearLines();
    virtual int AddLine(const char* line);
    virtual int Appear(int32_t x, int32_t y);
    virtual int Leave();

    int SetFont(int32_t window) { return SetTextWindow(window); }
    int ClearText() { return ClearLines(); }
    int Open(int32_t x, int32_t y) { return Appear(x, y); }
    int Close() { return Leave(); }

    int32_t GetLineCount() const { return m_lines.GetCount(); }
    float GetOpening() const { return m_opening; }
    int32_t GetSprite() const { return m_sprite; }
    int32_t GetFlipH() const { return m_flipH; }
    int32_t GetFlipV() const { return m_flipV; }

private:
    int Defaults();

    int32_t m_state;
    int32_t m_flipV;
    int32_t m_flipH;
    int32_t m_sprite;
    float m_scaleX;
    float m_opening;
    int32_t m_window;
    uint32_t m_textColor;
    uint32_t m_shadowColor;
    int32_t m_textOffsetX;
    CDObjArray<CGStr> m_lines;
};
