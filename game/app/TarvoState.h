// The run state: what one run of the game carries from scene to scene (the
// character, score, spare ships, continues, what is being replayed, and the
// values a ship hands to the next stage). One process-wide instance, created
// after the game rules are read and released explicitly at shut-down.
#pragma once
#include <cstdint>

#include "base/Utils.h"

class CGTarvoState : public CUtils {
public:
    static CGTarvoState* GetInstance();
    static int ReleaseInstance();

    CGTarvoState();
    ~CGTarvoState() override;

    virtual int SetCharacter(int32_t c);
    virtual int32_t GetCharacter();
    virtual int SetShotLevel(int32_t n);
    // Not below 0.
    virtual int AddShotLevel(int32_t n);
    virtual int32_t GetShotLevel();
    virtual int SetScore(int64_t score);
    virtual int AddScore(int64_t n);
    virtual int64_t GetScore();
    virtual int SetJikiLeft(int32_t n);
    // Not below 0.
    virtual int AddJikiLeft(int32_t n);
    virtual int32_t GetJikiLeft();
    virtual int SetContinued(int32_t flag);
    virtual int32_t GetContinued();
    // Replay type, file played back (null: none), the run's spare-ships and
    // credits settings and the ranking place of the file.
    virtual int SetReplay(int32_t type, const char* file, int32_t jikiLeft, int32_t credits, int32_t rank);
    virtual int32_t GetReplayType();
    // "" for live play, never null.
    virtual const char* GetReplayFile();
    virtual int32_t GetReplayRank();
    virtual int SetShield(int32_t n);
    virtual int SetOptionCount(int32_t n);
    virtual int32_t GetShield();
    virtual int32_t GetOptionCount();

    // A live run of character c: everything to its start, replay type 0.
    int Initialize(int32_t c);
    // The start of a run of character c, also of a replayed one, so that it
    // begins exactly as the recorded run did.
    int InitializeToReplay(int32_t c);
    int32_t GetFlow() const { return m_flow; }
    int SetFlow(int32_t n);
    int32_t GetFlowStock() const { return m_flowStock; }
    int SetFlowStock(int32_t n);
    // CLEAR_BONUS plus item count x ITEM_BONUS_RATIO; the no-miss flag adds nothing.
    int AddClearBonus(int32_t noMiss, int32_t itemCount);

    // The run's spare-ships setting: DEFAULT_JIKI_LEFT in live play, the
    // recorded file's value in a demo or replay. A run starts with it and a
    // continue restores it, so a replay recorded under another setting plays
    // as it was recorded.
    int32_t GetJikiLeftSetting() const { return m_jikiLeftSetting; }
    // The credits setting last handed to SetReplay.
    int32_t GetCreditsSetting() const { return m_creditsSetting; }

    // Set by the name entry when the run's ranking file could not be
    // written; the ranking that follows takes it, which clears it.
    void SetRecordUnsaved(bool unsaved) { m_recordUnsaved = unsaved; }
    bool TakeRecordUnsaved()
    {
        const bool unsaved = m_recordUnsaved;
        m_recordUnsaved = false;
        return unsaved;
    }

private:
    int64_t m_score;
    int32_t m_jikiLeft;
    int32_t m_continued;
    int32_t m_replayType;
    CGStr m_replayFile;
    int32_t m_replayRank;
    int32_t m_flow;
    int32_t m_flowStock;
    int32_t m_character;
    int32_t m_shotLevel;
    int32_t m_shield;
    int32_t m_optionCount;
    int32_t m_jikiLeftSetting;
    int32_t m_creditsSetting;
    bool m_recordUnsaved = false;
};
