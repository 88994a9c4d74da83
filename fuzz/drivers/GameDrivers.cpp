// Drivers of the game's own readers: the game rules of "Resource/system.dat"
// with the boss table of "Resource/BossData.cfg", and the ranking files read
// from the player's folders.
#include "fuzz/drivers/DriverKit.h"

#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "game/app/TarvoConfig.h"

#include <cstring>
#include <sys/stat.h>

using namespace fuzzkit;

namespace {

// One file read both ways: as the rules' key/value lines and as the boss
// table's KEY = PROP ( X , Y , Z ) lines.
void RunRules(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("system.dat", data, size);
    {
        CGTarvoConfig rules;
        if (rules.Initialize() && rules.ReadFile(path.c_str())) rules.GetValue("CONVERSATION_EVENT");
        rules.ReadBossData(path.c_str());
        rules.GetBossData(1, "Boss_Appear", 0);
    }
    ResetGameRules();
}

const bool rulesDriver = RegisterFuzzDriver(
    {"gamerules", "system.dat;BossData.cfg", RunRules, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{
             Text("SCREEN_WIDTH 640\r\nSCREEN_HEIGHT 4x\r\nBGM_SWITCH OFF\r\nSTARTING_STAGE STAGE2\r\n"
                  "ZOUNDS_DAMAGE_RATIO 0.5\r\nDEFAULT_CREDIT_LAST -3\r\n# comment\r\nCONVERSATION_EVENT OFF\r\n"),
             Text("ST1_Boss_Appear_Z = BossProp ( -10.5 , 20 , 300 )\r\nST2_Boss_Z = RELATIVE\r\n")};
     },
     {"SCREEN_WIDTH", "DEFAULT_JIKI_LEFT", "ZOUNDS_DAMAGE_RATIO", "STARTING_STAGE", "SELECTED_CHARACTER", "BGM_SWITCH",
      "INFINITE_JIKI_LEFT", "ON", "OFF", "TRUE", "FALSE", "STAGE6", "HITOMI", "RELATIVE", "=", "(", ",", ")", "'", "#",
      "-", "."}});

// A ranking file among the character's folder, read as the scenes read them.
void InitRanking()
{
    QuietLogs();
    mkdir("SaveData", 0755);
    mkdir("SaveData/Sayuki", 0755);
}

void RunRanking(const uint8_t* data, size_t size)
{
    FuzzWriteFile("SaveData/Sayuki/fuzz.rnk", data, size);
    CGRankManager ranks;
    if (ranks.Initialize() && ranks.TakeInRankDataFile()) {
        for (int32_t i = 0; i < RANK_TOTAL; ++i) ranks.GetTotalRankData(i);
        ranks.GetRanking(CHARACTER_SAYUKI, 150000);
    }
}

const bool rankingDriver = RegisterFuzzDriver({"ranking", "*.rnk", RunRanking, InitRanking,
                                               [] {
                                                   RankData d;
                                                   std::memcpy(d.magic, RANK_MAGIC, sizeof d.magic);
                                                   std::memcpy(d.name, "ABC", 4);
                                                   std::memcpy(d.date, "20100807021530", 15);
                                                   d.score = 123456;
                                                   d.character = CHARACTER_SAYUKI;
                                                   d.records = 1;
                                                   uint8_t header[RANK_HEADER_BYTES];
                                                   EncodeRankHeader(d, header);
                                                   FuzzBytes b(header, header + RANK_HEADER_BYTES);
                                                   b.resize(b.size() + 40, 0x11);
                                                   return std::vector<FuzzBytes>{b};
                                               },
                                               {"QVREPLAY1.1"}, 1024});

} // namespace
