// Stage 5 (stage code 9): two mid-bosses, a boss and four conversations,
// through four sceneries: the opening one, outer space, a road and a castle.
// Each change is covered by a screen-noise overlay and shows one sphere and
// one ground of the back ball (space: none, and the space backdrop instead);
// the script and the first conversation switch them.
#pragma once
#include <cstdint>

#include "game/scenes/StageBase.h"
#include "game/talk/TalkScenery.h"

class CGCmpBackGRP;

class CGStage5 : public CGStageBase, public CTalkScenery {
public:
    CGStage5();
    ~CGStage5() override;

    int ExecEvent(int32_t step) override;
    // Forgets the space backdrop when the scene removes it.
    int RemoveDeadComponents() override;

    // 0 the opening scenery, 1 the road, 2 space, 3 the castle; 1, or 0 for
    // any other code (the space backdrop is removed either way).
    int ChangeSchene(int32_t scenery) override;
    // A noise overlay, and only the given ground and sphere shown (-1: none).
    virtual int RequestNoise(int32_t ground, int32_t sphere);
    virtual int RequestSpace();

    int RequestEvent1();
    int RequestEvent3();
    int RequestEvent5();
    int RequestEvent6();

    int32_t GetGroundIndex(int32_t scenery) const { return m_grounds[scenery]; }
    int32_t GetSphereIndex(int32_t scenery) const { return m_spheres[scenery]; }
    CGCmpBackGRP* GetSpace() const { return m_pSpace; }

protected:
    int LookUpStageResources(CGDGConfig& dg, CGAVConfig& av) override;
    int RequestBackBall() override;
    void CommonCameraPlace(float eye[3], float target[3]) override;
    void ReleaseStage() override;

private:
    // One noise overlay in move category 13; mode 0 stays with a looping sound.
    int RequestNoiseOverlay(int32_t mode);
    // Steps 13 and 21: once every enemy is gone, pulled left into the next scenery.
    int LeaveFor(int32_t scenery);
    // Steps 16 and 24.
    int Resume();

    // Of the opening scenery, the road and the castle, as the back ball numbered them.
    int32_t m_grounds[3];
    int32_t m_spheres[3];
    CGCmpBackGRP* m_pSpace;
};
