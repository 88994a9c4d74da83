// The ranking tables (stage code 13) and, in its second mode, the replay
// select (code 14): the ten places of a table, left and right to change the
// table (the four characters, user data, all), and in replay-select mode a
// cursor to pick a ranked run and play it back from the character select.
//
// Steps: 0 music, 1 start the fade-in, 2 fading in, 3 interactive, 4 fading
// out, 5 choose the next scene, 6 done; the steps run one after another in
// one frame where their conditions hold. Escape leaves in either mode; it is
// read through the input controller like everywhere in the menus. After a
// name entry whose run could not be written, a line in the standard font
// says so for as long as the ranking shows.
#pragma once
#include <cstdint>

#include "game/app/RankManager.h"
#include "game/scenes/StageCommon.h"

class CGCmpSimpleESP;

enum RankingMode : int32_t { RANKING_TABLES = 0, RANKING_SELECT_REPLAY = 1 };
enum RankingKind : int32_t { RANKING_KIND_USERDATA = 4, RANKING_KIND_ALL = 5 };

class CGRanking : public CGStageCommon {
public:
    CGRanking();
    ~CGRanking() override;

    int Move(uint32_t ms) override;
    int Initialize() override;
    int Release() override;
    CGComponent* BuildEmbeddedComponent(CGProp*) override { return nullptr; }
    int InitMembers() override;
    int ExecEvent(int32_t) override { return 1; }
    virtual int Move_SelectReplay();
    virtual int UpdateCursorPos();

    int SetMode(int32_t mode);
    int32_t GetMode() const { return m_mode; }
    int RequestRank(int32_t kind);
    RankData* GetRankEntry(int32_t kind, int32_t place);

    int32_t GetStep() const { return m_step; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetPlace() const { return m_place; }
    int32_t GetMusic() const { return m_music[m_mode == RANKING_SELECT_REPLAY ? 1 : 0]; }
    CGCmpSimpleESP* GetCursor() const { return m_pCursor; }
    // A component of a row of the table on show: 0 place, 1 name, 2 score,
    // 3 character label (null where the row has none).
    CGComponent* GetRowComponent(int32_t place, int32_t column) const
    {
        return place >= 0 && place < 10 && column >= 0 && column < 4 ? m_rows[place][column] : nullptr;
    }
    // Whether the cursor shows "CursorNoData".
    int32_t IsCursorNoData() const;
    static const int32_t* GetFont();

private:
    int ReadResources();
    int FirstRequest();
    int RequestUnsavedNotice();
    // An entry that can be played: loaded, the magic, records behind it.
    static bool Playable(const RankData* entry);

    enum Sprite {
        BACKGROUND, LINE_LEFT, LINE_RIGHT, LINE_CENTER, FIRST, ZOUNDS, SAYUKI, MISAKI, HITOMI, USERDATA, ALL,
        CURSOR_ARROW, CURSOR_NODATA, MASK, SPRITE_COUNT
    };
    int32_t m_mode;
    int32_t m_step;
    int32_t m_music[2];
    int32_t m_wavRefuse;
    int32_t m_sprites[SPRITE_COUNT];
    CGComponent* m_rows[10][4];
    CGComponent* m_pLabel;
    CGCmpSimpleESP* m_pMask;
    int32_t m_kind;
    int32_t m_place;
    CGCmpSimpleESP* m_pCursor;
    bool m_recordUnsaved;  // the run just entered could not be written
};
