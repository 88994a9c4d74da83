// Ranking and replay files: one file per ranked run, both the ranking entry and
// the replay of the run, in one folder per character below "SaveData".
//
// A file is a 72-byte header (little-endian, field by field) and the run's
// input records behind it, an exact copy of "SaveData/Replay.dat":
//   0 magic "QVREPLAY1.1" and a zero byte; 12 eight zero bytes; 20 spare-ships
//   setting; 24 credits setting; 28 name (up to 3 characters and a zero byte);
//   32 score (64-bit); 40 character 0-3; 44 time stamp (14 digits, zero-padded
//   to 20 bytes); 64 records flag (1 when records follow); 68 ranking place.
//
// Reading a folder: every regular file whose name ends in ".rnk" (any letter
// case) is read, in name order. A damaged file (short, unreadable, another
// magic, a name or date without its zero byte, a score of more than the 12
// digits the tables show or below zero, a character outside 0-3 or not the
// folder's, a place outside 0-9, a records flag other than 0 or 1) is passed
// over with one log line. With ten
// valid files or fewer they replace the default entries from the last place
// upwards; with more, the ten best of them make the table. Either way the
// table is then sorted.
//
// Entry order: the higher score first; for equal scores the lower character,
// then the smaller time stamp, then the smaller name (byte-wise).
#pragma once
#include <cstdint>
#include <string>

#include "base/Utils.h"

constexpr int32_t RANK_HEADER_BYTES = 72;
constexpr int32_t RANK_PLACES = 10;
constexpr int32_t RANK_KINDS = 5;  // the four characters and "UserData"
constexpr int32_t RANK_TOTAL = 40;

extern const char RANK_MAGIC[12];

// One ranking entry: the header of a file and what the manager knows of it.
struct RankData {
    char magic[12] = {};
    uint8_t reserved[8] = {};
    int32_t jikiLeft = 0;    // spare-ships setting of the run
    int32_t credits = 0;     // credits setting of the run
    char name[4] = {};
    int64_t score = 0;
    int32_t character = 0;
    char date[20] = {};
    int32_t records = 0;     // 1 when records follow the header
    int32_t rank = 0;        // place the run took when written
    int32_t loaded = 0;      // 1 for a default entry or one read from a file
    std::string path;        // the file's path, empty for defaults
};

void EncodeRankHeader(const RankData& data, uint8_t bytes[RANK_HEADER_BYTES]);
void DecodeRankHeader(const uint8_t bytes[RANK_HEADER_BYTES], RankData& data);
// 1 when a precedes b in the entry order.
bool RankPrecedes(const RankData& a, const RankData& b);

class CGRankManager : public CUtils {
public:
    CGRankManager();
    ~CGRankManager() override;

    // Default tables ("KQD", 100000 down to 10000 for each character).
    int Initialize();
    // All five folders, then the overall table. A folder that cannot be read is
    // reported and left at its defaults; the others are still read (0 then).
    int TakeInRankDataFile();
    // character: the code every file of the folder must carry, -1 for any.
    int ReadRankDataFile(const char* folder, const char* pattern, RankData* table, int32_t count,
                         int32_t character = -1);
    // The header of one file: 1 when 72 bytes were read (the magic is the
    // caller's to check), 0 with a log line otherwise.
    int ReadSingleRankDataFile(const char* path, RankData* entry);
    int GenerateTotalRank();
    // The place (0-9) a score would take for the character, or -1.
    int32_t GetRanking(int32_t character, int64_t score);
    RankData* GetRankData(int32_t kind, int32_t place);
    RankData* GetTotalRankData(int32_t index);
    int DeleteRankDataFile(int32_t kind, int32_t place);
    // Writes a new file from a filled header (date, path and records flag are
    // set here) and "SaveData/Replay.dat". The file appears whole or not at all;
    // a failure is logged with the system's reason. Temporaries of ranking
    // files that ended processes left in the folder are removed first.
    int CreateRankDataFile(int32_t character, RankData* header);

    static const char* GetFolder(int32_t kind);

private:
    RankData m_tables[RANK_KINDS][RANK_PLACES];
    RankData m_total[RANK_TOTAL];
};
