// The one interpreter every conversation runs: it performs the step of a
// TalkScript whose number equals the conversation's frame counter.
#pragma once
#include <cstdint>

#include "scene/kit/CmpEvent.h"
#include "scene/talk/TalkTable.h"

// What a conversation lends the interpreter: the decide input, its resource
// indices and the stage's scenery switch.
class CTalkHost {
public:
    // 1 when the input step completed in this call (the frame counter moved on).
    virtual int WaitInput(int32_t step) = 0;
    // Sprite index of a face key, of a balloon picture, and the balloon font;
    // negative when the resource is missing.
    virtual int32_t GetTalkFaceSprite(int32_t key) = 0;
    virtual int32_t GetTalkBalloonSprite(int32_t which) = 0;
    virtual int32_t GetTalkBalloonFont() = 0;
    virtual int ChangeScenery(int32_t scenery) = 0;

protected:
    ~CTalkHost() = default;
};

// The per-run state: the faces and balloons a conversation made. It never
// owns them; the stage does once they are requested.
struct TalkMembers {
    CGCmpFace* faces[kTalkFaceSlots];
    CGCmpBaloon* balloons[kTalkBalloonSlots];
    void Clear();
};

// A portrait whose sprite is missing is not drawn (the miss was logged when
// the index was read), so it neither fails nor logs every frame.
class CTalkFace : public CGCmpFace {
public:
    int SetSprite(int32_t sprite) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;

private:
    int32_t m_missing = 1;
};

// A balloon without its picture is not drawn; without its font it drops its
// lines and shows the picture alone.
class CTalkBaloon : public CGCmpBaloon {
public:
    int SetSprite(int32_t sprite) override;
    int SetTextWindow(int32_t window) override;
    int AddLine(const char* line) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;

private:
    int32_t m_missingPicture = 1;
    int32_t m_missingFont = 1;
};

// Runs the current step of the script; returns 1 (conversations cannot fail).
int RunTalkStep(CGCmpEvent& event, const TalkScript& script, TalkMembers& members, CTalkHost& host);

// The balloon set-up k (AppearBaloonK), the flash variant when flash is 1:
// 0 when the frame counter is not step or the script has no set-up k, else
// the balloon is built, requested and the counter moved on, 1.
int RunTalkSetup(CGCmpEvent& event, const TalkScript& script, TalkMembers& members, CTalkHost& host, int32_t k,
                 int32_t step, int32_t flash);

// Hitomi's right-hand balloon of index 0..2 with the given text colour.
int RunTalkSetupAt(CGCmpEvent& event, const TalkScript& script, TalkMembers& members, CTalkHost& host, int32_t step,
                   int32_t index, uint32_t colour);

// The row for a step number, null past the end.
const TalkStep* FindTalkStep(const TalkScript& script, int32_t step, const TalkScript** owner);
