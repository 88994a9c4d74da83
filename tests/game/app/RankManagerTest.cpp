// Ranking files on disk: default tables, reading folders with valid and
// damaged files, the entry order, lookups and writing a new entry.
#include "game/app/GameRules.h"
#include "game/app/RankManager.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/Permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a header that passes the loader's checks by default: magic copied in, fixed jikiLeft and
// credits, and name and date copied only up to one byte short of their arrays. That keeps a
// terminating zero, so a longer name or date is cut rather than overrun.
RankData Entry(const char* name, int64_t score, int32_t character, const char* date = "20100807021530",
               int32_t rank = 0)
{
    RankData d;
    std::memcpy(d.magic, RANK_MAGIC, sizeof d.magic);
    d.jikiLeft = 4;
    d.credits = 3;
    std::memcpy(d.name, name, std::min(std::strlen(name), sizeof d.name - 1));  // the rest stays zero
    d.score = score;
    d.character = character;
    std::memcpy(d.date, date, std::min(std::strlen(date), sizeof d.date - 1));
    d.rank = rank;
    return d;
}

// Produces a file's exact bytes: the header encoded by EncodeRankHeader, followed by any raw
// record bytes. Tests can then cut, corrupt or extend it byte by byte.
std::string Bytes(const RankData& d, const std::string& records = "")
{
    uint8_t b[RANK_HEADER_BYTES];
    EncodeRankHeader(d, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b) + records;
}

class RankManagerTest : public mztest::ErrorLogFixture {
protected:
    // Each test starts from reset rules and an initialized manager, and runs inside the fixture's
    // own folder. That way the relative SaveData paths never touch another test's files.
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        ResetGameRules();
        // Relative "SaveData/..." paths resolve in the test's own folder.
        fs::current_path(dir);
        ASSERT_TRUE(manager.Initialize());
    }
    // Creates any missing parent folders first, so one call lays out a character folder and its
    // file.
    void Put(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        mztest::WriteText(path, bytes);
    }
    // Dereferences without a null check, so callers pass only a kind and place that GetRankData
    // accepts.
    int64_t Score(int32_t kind, int32_t place) { return manager.GetRankData(kind, place)->score; }

    CGRankManager manager;
};

TEST_F(RankManagerTest, WithoutSaveDataEveryTableHoldsTheDefaults)
{
    // With no SaveData folder at all, the read still succeeds and logs nothing.
    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    EXPECT_EQ(Errors(), "");
    for (int32_t c = 0; c < 4; ++c) {
        for (int32_t p = 0; p < 10; ++p) {
            RankData* e = manager.GetRankData(c, p);
            EXPECT_STREQ(e->name, "KQD");
            // Worked example: place 3 holds 100000 - 30000 = 70000.
            EXPECT_EQ(e->score, 100000 - 10000 * p);
            EXPECT_EQ(e->character, c);
            EXPECT_EQ(e->loaded, 1);
            EXPECT_EQ(e->jikiLeft, 4);
            EXPECT_EQ(e->credits, 3);
        }
    }
    // Kind 4 exists but is never filled from defaults.
    EXPECT_EQ(manager.GetRankData(4, 0)->loaded, 0);
    for (int32_t i = 0; i < 40; ++i) {
        // The total interleaves the four defaults at each score, so index 5 is 90000 for character
        // 1. Equal scores therefore fall in character order.
        EXPECT_EQ(manager.GetTotalRankData(i)->score, 100000 - 10000 * (i / 4));
        EXPECT_EQ(manager.GetTotalRankData(i)->character, i % 4);  // Zounds, Sayuki, Misaki, Hitomi
    }
}

TEST_F(RankManagerTest, AFolderKeepsItsTenBestValidFilesAndPassesOverDamagedOnes)
{
    // Twelve valid files, written in an order unrelated to their scores.
    for (int i = 0; i < 12; ++i) {
        // Since 7 and 12 share no factor, n takes each value 0 to 11 exactly once: i=1 gives 7,
        // i=2 gives 2, i=3 gives 9.
        int n = (i * 7) % 12;
        Put("SaveData/Sayuki/S" + std::to_string(n) + ".rnk", Bytes(Entry("AAA", 200000 + 1000 * n, 1)));
    }
    // An upper-case extension still counts as a ranking file.
    Put("SaveData/Sayuki/Upper.RNK", Bytes(Entry("UPP", 250000, 1)));
    // Cut to 40 bytes, shorter than any header.
    Put("SaveData/Sayuki/short.rnk", Bytes(Entry("SHO", 900000, 1)).substr(0, 40));
    RankData longName = Entry("ABC", 900000, 1);
    // Writes four letters over the name, a name the reader must reject as the log check below
    // requires.
    std::memcpy(longName.name, "ABCD", 4);
    Put("SaveData/Sayuki/name.rnk", Bytes(longName));
    RankData openDate = Entry("DAT", 900000, 1);
    // Fills every date byte, leaving no terminating zero.
    std::memset(openDate.date, '1', sizeof openDate.date);
    Put("SaveData/Sayuki/date.rnk", Bytes(openDate));
    Put("SaveData/Sayuki/char7.rnk", Bytes(Entry("SEV", 900000, 7)));
    // A valid Zounds entry placed in the Sayuki folder must be refused, not moved to another
    // table.
    Put("SaveData/Sayuki/zounds.rnk", Bytes(Entry("ZOU", 900000, 0)));
    Put("SaveData/Sayuki/place.rnk", Bytes(Entry("PLA", 900000, 1, "20100807021530", -1)));
    RankData flag = Entry("FLG", 900000, 1);
    flag.records = 2;
    Put("SaveData/Sayuki/flag.rnk", Bytes(flag));
    std::string wrongMagic = Bytes(Entry("MAG", 900000, 1));
    wrongMagic[0] = 'X';
    Put("SaveData/Sayuki/magic.rnk", wrongMagic);
    std::string noise(200, '\0');
    // Fills the file with varied bytes that form no valid header.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    Put("SaveData/Sayuki/noise.rnk", noise);
    // The tables draw twelve digits; a score beyond them (or below zero) would run over the name.
    Put("SaveData/Sayuki/digits.rnk", Bytes(Entry("DIG", 1000000000000000000, 1)));
    Put("SaveData/Sayuki/thirteen.rnk", Bytes(Entry("THI", 1000000000000, 1)));
    Put("SaveData/Sayuki/negative.rnk", Bytes(Entry("NEG", -1, 1)));
    // A folder whose name ends in .rnk must be logged, not opened as a file.
    fs::create_directories("SaveData/Sayuki/x.rnk");
    // Only .rnk files are read. This 900000 entry would otherwise top the table, and it must not
    // even be logged.
    Put("SaveData/Sayuki/notes.txt", Bytes(Entry("TXT", 900000, 1)));

    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    // The ten best of thirteen valid files: 250000 then 211000 down to 203000.
    EXPECT_EQ(Score(1, 0), 250000);
    EXPECT_STREQ(manager.GetRankData(1, 0)->name, "UPP");
    // Worked example: place 1 is 211000 and place 9 is 203000. The scores 202000, 201000 and
    // 200000 fall off.
    for (int p = 1; p < 10; ++p) EXPECT_EQ(Score(1, p), 211000 - 1000 * (p - 1)) << p;
    // The entry remembers the file it came from, with the name's case kept.
    EXPECT_EQ(manager.GetRankData(1, 0)->path, "SaveData/Sayuki/Upper.RNK");
    // Other characters keep their defaults; the total holds the Sayuki files first.
    EXPECT_EQ(Score(0, 0), 100000);
    EXPECT_EQ(manager.GetTotalRankData(0)->score, 250000);

    std::string log = Errors();
    // Every damaged or misplaced file is named in the log with its full path.
    for (const char* file : {"short.rnk", "name.rnk", "date.rnk", "char7.rnk", "zounds.rnk", "place.rnk", "flag.rnk",
                             "x.rnk", "magic.rnk", "noise.rnk", "digits.rnk", "thirteen.rnk", "negative.rnk"}) {
        EXPECT_NE(log.find(std::string("SaveData/Sayuki/") + file), std::string::npos) << file << "\n" << log;
    }
    EXPECT_EQ(log.find("notes.txt"), std::string::npos);
}

// The records flag against the length: a replay cut short still ranks, and says so.
TEST_F(RankManagerTest, ARankingFileWhoseRecordsAreCutShortIsReported)
{
    RankData replay = Entry("REP", 400000, 1);
    replay.records = 1;
    const std::string two(40, '\x01');
    // With records set, whole.rnk carries complete records and loads silently. The two shorter
    // variants below still load but are each logged.
    Put("SaveData/Sayuki/whole.rnk", Bytes(replay, two));
    Put("SaveData/Sayuki/halfrecord.rnk", Bytes(replay, two.substr(0, 30)));
    Put("SaveData/Sayuki/norecords.rnk", Bytes(replay));
    Put("SaveData/Sayuki/noreplay.rnk", Bytes(Entry("NON", 300000, 1)));
    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    // All three 400000 files rank despite the short records, and the plain entry comes fourth.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(Score(1, p), p == 3 ? 300000 : 400000) << p;
    const std::string log = Errors();
    EXPECT_NE(log.find("SaveData/Sayuki/halfrecord.rnk]のリプレイの記録が途中で切れています。(ヘッダの後 30 バイト"),
              std::string::npos) << log;
    EXPECT_NE(log.find("SaveData/Sayuki/norecords.rnk]のリプレイの記録が途中で切れています。(ヘッダの後 0 バイト"),
              std::string::npos) << log;
    // Exactly two lines: only the two cut-short files are reported.
    EXPECT_EQ(mztest::LineCount(log), 2) << log;
}

// FIFOs where the player's files are: passed over or left out, never waited on.
TEST_F(RankManagerTest, AFifoInThePlayersFilesIsNeverWaitedOn)
{
    fs::create_directories("SaveData/Zounds");
    mztest::FifoTrap entry("SaveData/Zounds/fifo.rnk");
    mztest::FifoTrap replay("SaveData/Replay.dat");
    ASSERT_TRUE(entry.Made() && replay.Made());
    // The FIFO named as a ranking file is logged rather than read.
    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    EXPECT_NE(Errors().find("fifo.rnk"), std::string::npos);
    RankData header = Entry("ABC", 5000, 0, "", 0);
    // The save goes ahead without records, so the file holds only the 72-byte header.
    ASSERT_EQ(manager.CreateRankDataFile(0, &header), 1);
    EXPECT_EQ(header.records, 0);
    EXPECT_EQ(fs::file_size(header.path), 72u);
    EXPECT_FALSE(entry.Sprung() || replay.Sprung()) << "an open waited on a FIFO";
}

TEST_F(RankManagerTest, AFewFilesJoinTheHighestDefaults)
{
    Put("SaveData/Hitomi/a.rnk", Bytes(Entry("AAA", 55000, 3)));
    Put("SaveData/Hitomi/b.rnk", Bytes(Entry("BBB", 500, 3)));
    Put("SaveData/Hitomi/c.rnk", Bytes(Entry("CCC", 1000000, 3)));
    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    // Three files leave room for the seven highest defaults, 100000 down to 40000. The 500 entry
    // still ranks last because the 30000, 20000 and 10000 defaults are dropped.
    const int64_t expected[] = {1000000, 100000, 90000, 80000, 70000, 60000, 55000, 50000, 40000, 500};
    for (int p = 0; p < 10; ++p) EXPECT_EQ(Score(3, p), expected[p]) << p;
}

TEST_F(RankManagerTest, AnUnreadableFolderIsReportedAndTheOthersAreStillRead)
{
    // A plain file where the Misaki folder should be makes the read fail for that character only.
    Put("SaveData/Misaki", "not a folder");
    Put("SaveData/Hitomi/a.rnk", Bytes(Entry("AAA", 555555, 3)));
    // The overall result reports the failure while Hitomi's file still loads and Misaki keeps its
    // defaults.
    EXPECT_EQ(manager.TakeInRankDataFile(), 0);
    EXPECT_NE(Errors().find("SaveData/Misaki/"), std::string::npos) << Errors();
    EXPECT_EQ(Score(3, 0), 555555);
    EXPECT_EQ(Score(2, 0), 100000);
    EXPECT_EQ(manager.GetTotalRankData(0)->score, 555555);
}

TEST_F(RankManagerTest, EqualScoresOrderByCharacterThenDateThenName)
{
    Put("SaveData/Zounds/a.rnk", Bytes(Entry("BBB", 300000, 0, "20100101000000")));
    Put("SaveData/Zounds/b.rnk", Bytes(Entry("AAA", 300000, 0, "20100101000000")));
    // Same score, character and name as b.rnk, but an earlier date, so it sorts first.
    Put("SaveData/Zounds/c.rnk", Bytes(Entry("AAA", 300000, 0, "20090101000000")));
    Put("SaveData/Misaki/a.rnk", Bytes(Entry("AAA", 300000, 2, "20000101000000")));
    // Character 1 sorts ahead of character 2 even with the latest date, so character outranks
    // date.
    Put("SaveData/Sayuki/a.rnk", Bytes(Entry("\xff\x01", 300000, 1, "20300101000000")));
    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    struct {
        int32_t character;
        const char* date;
        const char* name;
    } expected[] = {{0, "20090101000000", "AAA"},
                    {0, "20100101000000", "AAA"},
                    {0, "20100101000000", "BBB"},
                    {1, "20300101000000", "\xff\x01"},
                    {2, "20000101000000", "AAA"}};
    for (int i = 0; i < 5; ++i) {
        RankData* e = manager.GetTotalRankData(i);
        EXPECT_EQ(e->character, expected[i].character) << i;
        EXPECT_STREQ(e->date, expected[i].date) << i;
        EXPECT_STREQ(e->name, expected[i].name) << i;
    }
}

TEST_F(RankManagerTest, LookupsCheckBothBounds)
{
    // A score equal to the top default ranks after it, at place 1. Only a strictly higher score,
    // 100001, takes place 0.
    EXPECT_EQ(manager.GetRanking(1, 100000), 1);
    EXPECT_EQ(manager.GetRanking(1, 100001), 0);
    // 9999 is below the lowest default of 10000, so it does not rank.
    EXPECT_EQ(manager.GetRanking(1, 9999), -1);
    // 10001 beats only the 10000 default, taking place 9.
    EXPECT_EQ(manager.GetRanking(1, 10001), 9);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(manager.GetRanking(-1, 500000), -1);
    EXPECT_EQ(manager.GetRanking(4, 500000), -1);
    EXPECT_EQ(manager.GetRankData(-1, 0), nullptr);
    EXPECT_EQ(manager.GetRankData(5, 0), nullptr);
    EXPECT_EQ(manager.GetRankData(0, -1), nullptr);
    EXPECT_EQ(manager.GetRankData(0, 10), nullptr);
    EXPECT_EQ(manager.GetTotalRankData(-1), nullptr);
    EXPECT_EQ(manager.GetTotalRankData(40), nullptr);
    // Kind 4 and place 9 are the upper limits accepted by GetRankData, and 39 is the last total
    // index.
    EXPECT_NE(manager.GetRankData(4, 9), nullptr);
    EXPECT_NE(manager.GetTotalRankData(39), nullptr);
    std::string log = Errors();
    size_t lines = 0;
    for (char c : log) lines += c == '\n';
    // Each of the eight rejected lookups above logs one line. The in-range ones log nothing, as
    // checked earlier.
    EXPECT_EQ(lines, 8u) << log;
}

TEST_F(RankManagerTest, ANewEntryIsWrittenWithItsReplayIntoAFolderMadeForIt)
{
    std::string records;
    for (int i = 0; i < 100; ++i) records += std::string(20, static_cast<char>(i));
    Put("SaveData/Replay.dat", records);
    // An empty date is passed in; the save fills it with a 14-character stamp.
    RankData header = Entry("ABC", 1234500, 3, "", 4);
    header.loaded = 1;
    ASSERT_EQ(manager.CreateRankDataFile(3, &header), 1);
    EXPECT_EQ(header.records, 1);
    EXPECT_EQ(std::strlen(header.date), 14u);
    // Worked example: folder per character, upper-case name, and the score padded to twelve
    // digits, so 1234500 becomes 000001234500.
    std::string expectedPath = std::string("SaveData/Hitomi/HITOMI_000001234500_") + header.date + ".rnk";
    EXPECT_EQ(header.path, expectedPath);

    std::string written = mztest::ReadText(expectedPath);
    // The header is 72 bytes and is followed by the replay copied in full.
    ASSERT_EQ(written.size(), 72u + records.size());
    std::string fixture("QVREPLAY1.1\0" "\0\0\0\0\0\0\0\0" "\x04\0\0\0" "\x03\0\0\0" "ABC\0"
                        "\x44\xd6\x12\0\0\0\0\0" "\x03\0\0\0",
                        44);
    EXPECT_EQ(written.substr(0, 44), fixture);
    EXPECT_EQ(written.substr(44, 14), std::string(header.date));  // the time stamp, masked above
    EXPECT_EQ(written.substr(58, 6), std::string(6, '\0'));
    EXPECT_EQ(written.substr(64, 8), std::string("\x01\0\0\0\x04\0\0\0", 8));
    EXPECT_EQ(written.substr(72), records);
    // Only the finished file remains, with nothing temporary left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("SaveData/Hitomi"), fs::directory_iterator{}), 1);

    // Read back as a ranking entry.
    ASSERT_EQ(manager.TakeInRankDataFile(), 1);
    EXPECT_EQ(Score(3, 0), 1234500);
    // Deleting place 0 removes its file from disk, using the path stored at load.
    ASSERT_EQ(manager.DeleteRankDataFile(3, 0), 1);
    EXPECT_FALSE(fs::exists(expectedPath));
}

TEST_F(RankManagerTest, ARunWithoutReplayHasNoRecordsAndABigScoreKeepsTwelveDigits)
{
    // 3000000000 does not fit in 32 bits, yet the name keeps it whole as 003000000000.
    RankData header = Entry("XY", 3000000000LL, 1, "", 0);
    ASSERT_EQ(manager.CreateRankDataFile(1, &header), 1);
    EXPECT_EQ(header.records, 0);
    EXPECT_NE(header.path.find("SAYUKI_003000000000_"), std::string::npos);
    EXPECT_EQ(fs::file_size(header.path), 72u);
}

TEST_F(RankManagerTest, AFailedWriteLeavesNoFileAndReportsIt)
{
    // A plain file named Misaki blocks the folder, so making it fails with ENOTDIR.
    Put("SaveData/Misaki", "a file where the folder should be");
    RankData header = Entry("ABC", 5000, 2);
    EXPECT_EQ(manager.CreateRankDataFile(2, &header), 0);
    EXPECT_NE(Errors().find("CreateRankDataFile"), std::string::npos);
    EXPECT_NE(Errors().find(std::string("(") + std::strerror(ENOTDIR) + ")"), std::string::npos)
        << "the system's reason: " << Errors();
    // The blocking file is left as it was, and no other entry appears in SaveData.
    EXPECT_EQ(mztest::ReadText("SaveData/Misaki"), "a file where the folder should be");
    EXPECT_EQ(std::distance(fs::directory_iterator("SaveData"), fs::directory_iterator{}), 1);
    RankData bad = Entry("ABC", 5000, 9);
    // Character 9 is outside the four characters, so the save is refused.
    EXPECT_EQ(manager.CreateRankDataFile(9, &bad), 0);
}

// Folders and files the system refuses to open (EACCES, for real even when the
// tests run as root): each refusal is logged with the system's reason, the
// ranking reads what it can, a run whose file cannot be written leaves
// nothing, and one whose replay cannot be read is kept without it.
TEST_F(RankManagerTest, RefusedFoldersAndFilesAreLoggedWithTheSystemsReason)
{
    const std::string denied = std::strerror(EACCES);
    RankData header;
    struct Case {
        const char* what;
        std::function<void()> lay;
        const char* locked;
        fs::perms perms;  // the locked one's
        std::function<bool()> run;
        std::vector<std::string> logged;
    } cases[] = {
        {"a ranking file that cannot be read",
         [&] {
             Put("SaveData/Sayuki/locked.rnk", Bytes(Entry("LCK", 700000, 1)));
             Put("SaveData/Sayuki/open.rnk", Bytes(Entry("OPN", 600000, 1)));
         },
         "SaveData/Sayuki/locked.rnk", fs::perms::none,
         [&] { return manager.TakeInRankDataFile() == 1 && Score(1, 0) == 600000; },
         {"ReadSingleRankDataFile : ファイル[SaveData/Sayuki/locked.rnk]を開けませんでした。(" + denied + ")"}},
        {"a character folder that cannot be listed",
         [&] {
             Put("SaveData/Misaki/a.rnk", Bytes(Entry("MSK", 700000, 2)));
             Put("SaveData/Hitomi/a.rnk", Bytes(Entry("HTM", 555555, 3)));
         },
         "SaveData/Misaki", fs::perms::none,
         [&] { return manager.TakeInRankDataFile() == 0 && Score(3, 0) == 555555 && Score(2, 0) == 100000; },
         {"ReadRankDataFile : findfirstに失敗しました。(SaveData/Misaki/*.rnk) " + denied}},
        {"a character folder that cannot be written", [] { fs::create_directories("SaveData/Misaki"); },
         "SaveData/Misaki", fs::perms::owner_read | fs::perms::owner_exec,
         [&] {
             header = Entry("ABC", 5000, 2);
             return manager.CreateRankDataFile(2, &header) == 0 && fs::is_empty("SaveData/Misaki");
         },
         {"CreateRankDataFile : ファイル[SaveData/Misaki/MISAKI_000000005000_", "]を開けませんでした。(" + denied + ")"}},
        {"a save folder where a character's folder cannot be made", [] { fs::create_directories("SaveData"); },
         "SaveData", fs::perms::owner_read | fs::perms::owner_exec,
         [&] {
             header = Entry("ABC", 5000, 2);
             return manager.CreateRankDataFile(2, &header) == 0 && fs::is_empty("SaveData");
         },
         {"CreateRankDataFile : フォルダ[SaveData/Misaki/]を作成できませんでした。(" + denied + ")"}},
        {"a replay that cannot be read", [&] { Put("SaveData/Replay.dat", std::string(40, '\x01')); },
         "SaveData/Replay.dat", fs::perms::none,
         [&] {
             header = Entry("ABC", 5000, 1);
             return manager.CreateRankDataFile(1, &header) == 1 && header.records == 0 &&
                    fs::file_size(header.path) == 72u;
         },
         {"CreateRankDataFile : ファイル[SaveData/Replay.dat]を開けませんでした。リプレイなしで保存します。(" + denied + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty save folder and a fresh log, so one case's files or lines
        // cannot satisfy another's checks.
        fs::remove_all("SaveData");
        ResetLog();
        c.lay();
        // Locks only the one path the case names; everything else stays open.
        fs::permissions(c.locked, c.perms);
        bool ran = false;
        {
            // The run happens only while permissions are enforced for this thread. Otherwise a
            // privileged process would read through the lock and the case would prove nothing.
            mztest::PermissionsObeyed obeyed;
            ASSERT_TRUE(obeyed.Obeyed()) << "this thread passes over permissions";
            ran = c.run();
        }
        // Access is restored before checking, so the next case's remove_all can clear the locked
        // path.
        fs::permissions(c.locked, fs::perms::owner_all);
        EXPECT_TRUE(ran);
        const std::string log = Errors();
        // Each case lists the exact log text it expects; the third splits it around the time stamp
        // in the file name.
        for (const std::string& text : c.logged) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    }
}

// Each run's file has a new name, so a save cut off by the end of its process
// leaves a temporary no later save of that name would meet: the next save
// into the folder removes the ranking temporaries of ended processes, and
// only those.
TEST_F(RankManagerTest, ASaveRemovesTheRankingTemporariesOfEndedProcessesInItsFolder)
{
    // A process ID known to have ended and one of a live child. Temporaries are told apart only by
    // these.
    const pid_t dead = mztest::EndedPid();
    ASSERT_GT(dead, 0);
    mztest::WaitingChild live;
    ASSERT_GT(live.Pid(), 0);
    const std::string d = std::to_string(dead), l = std::to_string(live.Pid());
    const std::string run = "SAYUKI_000000500000_20240101000000.rnk";
    struct Case {
        std::string name;
        bool stays;
    } cases[] = {
        {run + ".tmp" + d + "_0", false},
        {"SAYUKI_000000070000_20230101000000.rnk.tmp" + d + "_3", false},
        {run + ".tmp" + l + "_0", true},        // a save under way
        {run, true},                            // the ranking file itself
        {run + ".tmp" + d, true},               // not the writer's form
        {run + ".tmp" + d + "_0.rnk", true},
        {".rnk.tmp" + d + "_0", true},
        {"Replay.dat.tmp" + d + "_0", true},    // another kind of file's
        {"SAYUKI_x.rnk.tmpx" + d + "_0", true},
    };
    // Every case file gets valid ranking bytes, so only its name decides whether it stays.
    for (const auto& c : cases) Put("SaveData/Sayuki/" + c.name, Bytes(Entry("OLD", 70000, 1)));
    RankData header = Entry("NEW", 600000, 1);
    ASSERT_EQ(manager.CreateRankDataFile(1, &header), 1) << Errors();
    EXPECT_TRUE(fs::exists(header.path));
    // The live process's temporary, the finished file and every name not in the writer's form must
    // all survive the save.
    for (const auto& c : cases) EXPECT_EQ(fs::exists("SaveData/Sayuki/" + c.name), c.stays) << c.name;
}

}  // namespace
