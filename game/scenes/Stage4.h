// Stage 4 (stage code 8): three mid-bosses run by one eight-step sub-script,
// a boss of several forms, three sceneries (day, twilight, night) and four
// conversations, two of them for some characters only. The clear waits test
// the enemies' property names:
//   mid-bosses  "Boss", "MBossZounds", "Boss2" hold Sayuki's waits of the first
//               two; they and "MBossZoundsDown" survive the clear
//   boss        "Zounds", "Zounds1To2", "Zounds2", "Zounds2To3", "Bo1Zounds3"
//               hold every character; "Bo1Zounds3" clears the enemy shots at
//               its frame 10; it and "MBossZoundsDown" survive the clear
#pragma once
#include <cstdint>

#include "game/scenes/StageBase.h"

class CGStage4 : public CGStageBase {
public:
    CGStage4();
    ~CGStage4() override;

    int ExecEvent(int32_t step) override;
    // Steps base to base + 7 of one mid-boss; base comes back as the first
    // step after them. mode: 1 and -1 skip the conversation, 2 has it.
    virtual int ExecEventMBoss(int32_t step, int32_t& base, int32_t frameKey, const char* appearEntry,
                               int32_t waitFrames, const char* mainEntry, int32_t mode);

    int RequestEvent1();
    int RequestEvent2();
    int RequestEvent6();
    int RequestEvent7();

protected:
    int RequestBackBall() override;
    void CommonCameraPlace(float eye[3], float target[3]) override;

private:
    int MidBossClearWait(int32_t mode);
    int BossClearWait();
};
