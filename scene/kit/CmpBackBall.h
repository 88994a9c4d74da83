// A stage's backdrop: 3D objects around the component (the sky ball) and a
// ground of tiles from scrolling chip maps, drawn in linear fog. The ground
// has a coordinate of its own; as it scrolls along X the maps advance.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "scene/core/Component.h"
#include "scene/core/Coordinate.h"

class CGChipMap;

class CGCmpBackBall : public CGComponent {
public:
    CGCmpBackBall();
    ~CGCmpBackBall() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetFog(float start, float end, uint32_t colour);
    virtual int32_t AddBall(int32_t object, int32_t layer);
    virtual int SetBallAlpha(int32_t i, int32_t alpha);
    // 1 once alpha i has reached the target; the sign of the step is ignored.
    virtual int FadeBallAlpha(int32_t i, int32_t target, int32_t step);
    virtual int32_t GetBallCount();
    // The scene owns the map.
    virtual int32_t AddGround(CGChipMap* map, int32_t layer);
    virtual int SetGroundAlpha(int32_t i, int32_t alpha);
    virtual int FadeGroundAlpha(int32_t i, int32_t target, int32_t step);
    virtual int ExitGroundLoops();
    virtual int32_t GetGroundCount();
    virtual int SetStagger(int32_t flag);
    virtual int32_t GetStagger();
    virtual int SetShowGround(int32_t flag);
    virtual int32_t GetShowGround();
    virtual int SetShowBalls(int32_t flag);
    virtual int32_t GetShowBalls();
    virtual int SetMode(int32_t mode);
    virtual int32_t GetMode();
    virtual int ClampTilt();
    virtual int DrawBall(int32_t object, int32_t entryLayer, int32_t entryAlpha, int32_t layer);
    virtual int DrawGround(CGChipMap* map, int32_t entryLayer, int32_t entryAlpha, int32_t layer);
    virtual int DrawDebugInfo(uint32_t ms, float step, int32_t layer);
    virtual int TiltTo(float rx, float ry, float rz, float amountX, float amountY, float amountZ, int32_t stop,
                       int32_t* done);

    // The names the actors use.
    int FadeBallTo(int32_t i, int32_t target, int32_t step) { return FadeBallAlpha(i, target, step); }
    int FadeGroundTo(int32_t i, int32_t target, int32_t step) { return FadeGroundAlpha(i, target, step); }
    int SetShiftMode(int32_t flag) { return SetStagger(flag); }
    int SetBallsShown(int32_t flag) { return SetShowBalls(flag); }
    int SetGroundShown(int32_t flag) { return SetShowGround(flag); }
    int LimitTilt() { return ClampTilt(); }
    int TurnTo(float rx, float ry, float rz, float ax, float ay, float az, int32_t stop, int32_t* done)
    {
        return TiltTo(rx, ry, rz, ax, ay, az, stop, done);
    }
    // Reverse scrolling needs nothing of this class (it wraps both ways); the
    // flag is kept in the mode for derived back balls.
    int SetReverseScroll(int32_t flag) { return SetMode(flag); }

    CGCoordinate* GetGround() { return &m_ground; }
    int32_t GetBallAlpha(int32_t i) const;
    int32_t GetGroundAlpha(int32_t i) const;
    // Ground entry i's chip map, null outside the list.
    CGChipMap* GetGroundMap(int32_t i) const;

private:
    int Defaults();
    int ResetGround();
    int32_t ClampedAlpha255() const
    {
        int32_t a = GetAlpha255();
        return a < 0 ? 0 : a > 255 ? 255 : a;
    }

    CDArray<int32_t> m_balls;
    CDArray<CGInt> m_ballAlphas;
    CDArray<int32_t> m_ballLayers;
    CGCoordinate m_ground;
    CDArray<CGChipMap*> m_grounds;
    CDArray<CGInt> m_groundAlphas;
    CDArray<int32_t> m_groundLayers;
    int32_t m_stagger;
    int32_t m_showBalls;
    int32_t m_showGround;
    int32_t m_mode;
    float m_fogStart;
    float m_fogEnd;
    uint32_t m_fogColour;
};
