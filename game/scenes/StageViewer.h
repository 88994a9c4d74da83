// The stage viewer (stage code 1, reached only through STARTING_STAGE): stage
// 4's scenery on a back ball the keyboard steers, the player ship and the
// stage music, and nothing else: no enemy map, no bosses, no conversations,
// no stage end. After its two script steps it stays in step 2 until a lost
// ship without lives or the end of a replay ends it.
#pragma once
#include <cstdint>

#include "game/scenes/StageCommon.h"
#include "media/map/ChipMap.h"

class CGCmpCamera;
class CGCmpStOpBackBall;

class CGStageOperatable : public CGStageCommon {
public:
    CGStageOperatable();
    ~CGStageOperatable() override;

    int Initialize() override;
    int Release() override;
    // Builds nothing: the viewer has no boss gauge.
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t step) override;

    virtual CGCmpCamera* GetCommonCamera();
    virtual CGCmpCamera* GetStageCamera();
    virtual CGCmpStOpBackBall* GetBackBall();

    int ReadResouce(const char* resourcePath, const char* propPath);
    int FirstRequest();
    int OnStartStage();

    int32_t GetMusic() const { return m_bgm; }
    CGChipMap* GetChipMap() { return &m_chipMap; }

private:
    int32_t m_bgm;
    CGChipMap m_chipMap;
    CGCmpStOpBackBall* m_pBackBall;
};
