// The full-screen fade and mode panel of every game scene. Two independent
// fading layers: the mask (under the panels) and the cover (over everything),
// each with an alpha 0..255 and a step per move that stops at either end.
// Modes: 0 none, 1 message, 2 stage result, 3 continue, 4 pause; the continue
// and pause panels read the player's input while neither layer fades. The
// stage-result values and the credits left outlive the scenes.
#pragma once
#include <cstdint>

#include "scene/core/CmpScript.h"

enum BlackMaskMode : int32_t {
    MASK_NONE = 0,
    MASK_MESSAGE = 1,
    MASK_RESULT = 2,
    MASK_CONTINUE = 3,
    MASK_PAUSE = 4,
};

class CGCmpBlackMask : public CGCmpScript {
public:
    CGCmpBlackMask();
    ~CGCmpBlackMask() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int PrepareResult();
    virtual int SetMode(int32_t mode);
    virtual int32_t GetMode();
    virtual int SetMaskAlpha(int32_t alpha);
    virtual int32_t GetMaskAlpha();
    virtual int SetCoverAlpha(int32_t alpha);
    virtual int32_t GetCoverAlpha();
    virtual int SetMaskStep(int32_t step);
    virtual int FadeOutMask(int32_t n);
    virtual int SetCoverStep(int32_t step);
    virtual int FadeOutCover(int32_t n);
    virtual int IsFadeFinished();
    virtual int IsCoverOpaque();
    virtual int MoveContinue();
    virtual int MovePause();
    virtual int DrawMessage(int32_t layer);
    virtual int DrawResult(int32_t layer);
    virtual int DrawContinue(int32_t layer);
    virtual int DrawPause(int32_t layer);

    // The scenes' other names for the same operations.
    int FadeInMask(int32_t n) { return SetMaskStep(n); }
    int FadeInCover(int32_t n) { return SetCoverStep(n); }
    int IsCoverFull() { return IsCoverOpaque(); }

    int32_t GetMaskStep() const { return m_maskStep; }
    int32_t GetCoverStep() const { return m_coverStep; }
    int32_t GetContinueChoice() const { return m_continueChoice; }
    int32_t GetPauseChoice() const { return m_pauseChoice; }

    // Result values 0, credits DEFAULT_CREDIT_LAST.
    static int ResetCredits();
    static int32_t GetCreditsLeft();
    static int SetCreditsLeft(int32_t credits);
    static int32_t GetResultClearBonus();
    static int32_t GetResultItemBonus();
    static int64_t GetResultScore();

private:
    int32_t m_mode;
    int32_t m_maskAlpha;
    int32_t m_maskStep;
    int32_t m_coverAlpha;
    int32_t m_coverStep;
    int32_t m_continueChoice;
    int32_t m_pauseChoice;
};
