/*
 * Defines the members of every conversation class that TalkEvents.h declares, by expanding
 * TARVO_EVENTS with the definition macro. Construction, destruction and the two resets only clear
 * the class's own m_members. Move and the balloon set-ups pass their work to the shared
 * interpreter, together with the class's step table and that member state. The object itself fills
 * both the first and the fourth argument of RunTalkStep and RunTalkSetup.
 */
#include "game/talk/TalkEvents.h"

// Construction and every reset leave no face or balloon behind: the stage
// owns them once requested, so the pointers are only forgotten.
#define TARVO_EVENT_DEFINE(Name, Script)                                                        \
    Name::Name() { Name::InitMembers(); }                                                       \
    Name::~Name() { Name::ReleaseMembers(); }                                                   \
    int Name::InitMembers()                                                                     \
    {                                                                                           \
        m_members.Clear();                                                                      \
        return 1;                                                                               \
    }                                                                                           \
    int Name::ReleaseMembers()                                                                  \
    {                                                                                           \
        m_members.Clear();                                                                      \
        return CGComponent::ReleaseMembers();                                                   \
    }                                                                                           \
    int Name::Initialize()                                                                      \
    {                                                                                           \
        m_members.Clear();                                                                      \
        return CGComponent::Initialize();                                                       \
    }                                                                                           \
    int Name::Move(uint32_t, float) { return RunTalkStep(*this, Script, m_members, *this); }   \
    int Name::AppearBaloon1(int32_t step) { return RunTalkSetup(*this, Script, m_members, *this, 1, step, 0); } \
    int Name::AppearBaloon2(int32_t step) { return RunTalkSetup(*this, Script, m_members, *this, 2, step, 0); } \
    int Name::AppearBaloon3(int32_t step) { return RunTalkSetup(*this, Script, m_members, *this, 3, step, 0); } \
    int Name::AppearBaloon4(int32_t step) { return RunTalkSetup(*this, Script, m_members, *this, 4, step, 0); } \
    int Name::AppearBaloon5(int32_t step) { return RunTalkSetup(*this, Script, m_members, *this, 5, step, 0); } \
    int Name::AppearBaloon1(int32_t step, int32_t flash)                                        \
    {                                                                                           \
        return RunTalkSetup(*this, Script, m_members, *this, 1, step, flash);                   \
    }

// One expansion per entry of the same list that the header expands, so declarations and
// definitions stay in step. Each one-argument AppearBaloonN passes its fixed balloon number N and
// flash 0. Only the two-argument AppearBaloon1 passes on the caller's flash value. The constructor
// and destructor call InitMembers and ReleaseMembers by qualified name, so the class's own
// versions run and no override is looked up.
TARVO_EVENTS(TARVO_EVENT_DEFINE)
