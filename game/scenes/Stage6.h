// Stage 6 (stage code 10), the last: a mid-boss, a boss and three
// conversations, the last for Misaki and Hitomi only. Its back ball draws no
// sphere but sends drifting planes showing "Movie1" to "Movie5": with
// MOVIE_TEXTURE on the stage starts five movies playing into those planes'
// textures, otherwise it reads a resource script with still pictures.
// STAGE_MOTION_BLUR keeps a full-screen motion blur running.
#pragma once
#include <cstdint>

#include "game/scenes/StageBase.h"

class CGStage6 : public CGStageBase {
public:
    CGStage6();
    ~CGStage6() override;

    int Move(uint32_t ms) override;
    int InitMembers() override;
    int FirstRequest() override;
    int ExecEvent(int32_t step) override;

    int RequestEvent1();
    int RequestEvent6();
    int RequestEvent7();

    // The movie layer's index of "Movie1" to "Movie5"; -1 when not playing.
    int32_t GetMovie(int32_t i) const { return i >= 0 && i < 5 ? m_movies[i] : -1; }

protected:
    const char* ResourceScriptPath() override;
    int LookUpStageResources(CGDGConfig& dg, CGAVConfig& av) override;
    int RequestBackBall() override;
    void CommonCameraPlace(float eye[3], float target[3]) override;
    void ReleaseStage() override;

private:
    int32_t m_movies[5];
};
