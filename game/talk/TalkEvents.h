// The conversation classes of Sayuki, Misaki and Zounds: one thin class per
// stage event and character, each running its step table through the one
// interpreter. The tables come from content/talk/ (TalkScriptsGen.h).
#pragma once
#include <cstdint>

#include "game/talk/CmpTarvoEvent.h"
#include "game/talk/TalkScriptsGen.h"

// Each class: the conversation's faces and balloons, Move running its script
// and the balloon set-ups AppearBaloon1 to AppearBaloon5 (a number the script
// has no set-up for answers 0). AppearBaloon1 (step, flash) is the flash form
// the stage-3 event-6 scripts use.
#define TARVO_EVENT(Name, Script)                              \
    class Name final : public CGCmpTarvoEvent {                \
    public:                                                    \
        Name();                                                \
        ~Name() override;                                      \
        int InitMembers() override;                            \
        int ReleaseMembers() override;                         \
        int Initialize() override;                             \
        int Move(uint32_t ms, float step) override;            \
        virtual int AppearBaloon1(int32_t step);               \
        virtual int AppearBaloon2(int32_t step);               \
        virtual int AppearBaloon3(int32_t step);               \
        virtual int AppearBaloon4(int32_t step);               \
        virtual int AppearBaloon5(int32_t step);               \
        virtual int AppearBaloon1(int32_t step, int32_t flash); \
        static const TalkScript& GetScript() { return Script; } \
                                                               \
    private:                                                   \
        TalkMembers m_members;                                 \
    };

// Class name and step table, stage by stage.
#define TARVO_EVENTS(X)                                      \
    X(CGCmpSt1Event1, kTalkSt1Event1)                        \
    X(CGCmpSt1Event1Misaki, kTalkSt1Event1Misaki)            \
    X(CGCmpSt1Event1Zounds, kTalkSt1Event1Zounds)            \
    X(CGCmpSt1Event2, kTalkSt1Event2)                        \
    X(CGCmpSt1Event2Misaki, kTalkSt1Event2Misaki)            \
    X(CGCmpSt1Event2Zounds, kTalkSt1Event2Zounds)            \
    X(CGCmpSt1Event6, kTalkSt1Event6)                        \
    X(CGCmpSt1Event6Misaki, kTalkSt1Event6Misaki)            \
    X(CGCmpSt1Event6Zounds, kTalkSt1Event6Zounds)            \
    X(CGCmpSt2Event1, kTalkSt2Event1)                        \
    X(CGCmpSt2Event1Misaki, kTalkSt2Event1Misaki)            \
    X(CGCmpSt2Event1Zounds, kTalkSt2Event1Zounds)            \
    X(CGCmpSt2Event2, kTalkSt2Event2)                        \
    X(CGCmpSt2Event2Misaki, kTalkSt2Event2Misaki)            \
    X(CGCmpSt2Event2Zounds, kTalkSt2Event2Zounds)            \
    X(CGCmpSt2Event6Misaki, kTalkSt2Event6Misaki)            \
    X(CGCmpSt2Event6Zounds, kTalkSt2Event6Zounds)            \
    X(CGCmpSt3Event1, kTalkSt3Event1)                        \
    X(CGCmpSt3Event1Misaki, kTalkSt3Event1Misaki)            \
    X(CGCmpSt3Event1Zounds, kTalkSt3Event1Zounds)            \
    X(CGCmpSt3Event6, kTalkSt3Event6)                        \
    X(CGCmpSt3Event6Misaki, kTalkSt3Event6Misaki)            \
    X(CGCmpSt3Event6Zounds, kTalkSt3Event6Zounds)            \
    X(CGCmpSt4Event1, kTalkSt4Event1)                        \
    X(CGCmpSt4Event1Misaki, kTalkSt4Event1Misaki)            \
    X(CGCmpSt4Event1Zounds, kTalkSt4Event1Zounds)            \
    X(CGCmpSt4Event2, kTalkSt4Event2)                        \
    X(CGCmpSt4Event6, kTalkSt4Event6)                        \
    X(CGCmpSt4Event6Misaki, kTalkSt4Event6Misaki)            \
    X(CGCmpSt4Event6Zounds, kTalkSt4Event6Zounds)            \
    X(CGCmpSt4Event7, kTalkSt4Event7)                        \
    X(CGCmpSt4Event7Misaki, kTalkSt4Event7Misaki)            \
    X(CGCmpSt5Event1, kTalkSt5Event1)                        \
    X(CGCmpSt5Event1Misaki, kTalkSt5Event1Misaki)            \
    X(CGCmpSt5Event1Zounds, kTalkSt5Event1Zounds)            \
    X(CGCmpSt5Event3, kTalkSt5Event3)                        \
    X(CGCmpSt5Event3Misaki, kTalkSt5Event3Misaki)            \
    X(CGCmpSt5Event3Zounds, kTalkSt5Event3Zounds)            \
    X(CGCmpSt5Event5, kTalkSt5Event5)                        \
    X(CGCmpSt5Event5Misaki, kTalkSt5Event5Misaki)            \
    X(CGCmpSt5Event5Zounds, kTalkSt5Event5Zounds)            \
    X(CGCmpSt5Event6, kTalkSt5Event6)                        \
    X(CGCmpSt5Event6Misaki, kTalkSt5Event6Misaki)            \
    X(CGCmpSt5Event6Zounds, kTalkSt5Event6Zounds)            \
    X(CGCmpSt6Event1, kTalkSt6Event1)                        \
    X(CGCmpSt6Event1Misaki, kTalkSt6Event1Misaki)            \
    X(CGCmpSt6Event1Zounds, kTalkSt6Event1Zounds)            \
    X(CGCmpSt6Event6, kTalkSt6Event6)                        \
    X(CGCmpSt6Event6Misaki, kTalkSt6Event6Misaki)            \
    X(CGCmpSt6Event6Zounds, kTalkSt6Event6Zounds)            \
    X(CGCmpSt6Event7Misaki, kTalkSt6Event7Misaki)

// Declares one final class per TARVO_EVENTS entry, and TalkEvents.cpp defines them from the same
// list. Adding a conversation therefore takes one new X line here and its table in the generated
// scripts. GetScript hands out a reference to the very table that the class's Move and set-ups
// run, so the table can be read without an instance. m_members is the only per-instance state that
// the interpreter advances.
TARVO_EVENTS(TARVO_EVENT)
