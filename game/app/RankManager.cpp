/*
 * Keeps a table of ranked runs for each kind, one per character plus a user-data table, and a
 * combined table over the character tables, filled from .rnk files whose fixed little-endian
 * header is encoded and decoded here. Initialize fills the character tables with defaults;
 * TakeInRankDataFile then reads each folder over them, sending each file through
 * ReadSingleRankDataFile and Defect and merging the survivors into the lowest places.
 * GenerateTotalRank rebuilds the combined table after either. CreateRankDataFile saves a finished
 * run as its header followed by the bytes of Replay.dat.
 */
#include "game/app/RankManager.h"

#include "base/LogFile.h"
#include "game/app/GameRules.h"
#include "media/input/DIControl.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Twelve bytes with the closing zero, and the header check compares all twelve, so a magic whose
// twelfth byte is not zero is refused.
const char RANK_MAGIC[12] = "QVREPLAY1.1";

namespace {

// Indexed by kind: the first CHARACTER_COUNT follow CharacterCode order and are read with their
// code, the last with -1, so any character passes Defect there.
const char* const kFolders[RANK_KINDS] = {"SaveData/Zounds/", "SaveData/Sayuki/", "SaveData/Misaki/",
                                          "SaveData/Hitomi/", "SaveData/UserData/"};
const char* const kFilePrefixes[CHARACTER_COUNT] = {"ZOUNDS", "SAYUKI", "MISAKI", "HITOMI"};
const char kReplayFile[] = "SaveData/Replay.dat";

// Least significant byte first whatever the host order; Put32(p, 0x01020304) writes 04 03 02 01.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Get64(const uint8_t* p)
{
    return static_cast<uint64_t>(Get32(p)) | static_cast<uint64_t>(Get32(p + 4)) << 32;
}

// Twelve nines, the largest score that fits the twelve digits the tables draw.
constexpr int64_t kLargestScore = 999999999999;

// True when the field has a zero within its size, so it can be read as a C string without running
// past it.
bool HasZero(const char* field, size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}

// Why a header read from a folder cannot be an entry, or null when it can.
const char* Defect(const RankData& d, int32_t character)
{
    if (!HasZero(d.name, sizeof d.name)) return "名前が終端されていません";
    // The tables draw twelve digits: a longer score would run over the name.
    if (d.score < 0 || d.score > kLargestScore) return "スコアが表示できる範囲(12桁)を超えています";
    if (!HasZero(d.date, sizeof d.date)) return "日付が終端されていません";
    if (d.character < 0 || d.character >= CHARACTER_COUNT) return "キャラクタコードが不正です";
    if (character >= 0 && d.character != character) return "フォルダのキャラクタと一致しません";
    if (d.rank < 0 || d.rank >= RANK_PLACES) return "順位が不正です";
    if (d.records != 0 && d.records != 1) return "リプレイ有無の値が不正です";
    return nullptr;
}

// "*<suffix>" patterns only, the suffix compared without regard to letter case.
bool MatchesPattern(const char* name, const char* pattern)
{
    // Example: "*.rnk" matches "A.RNK" but not ".rnk" itself, since the name must be longer than
    // the suffix; a pattern without a star is used whole as the suffix.
    const char* suffix = pattern[0] == '*' ? pattern + 1 : pattern;
    size_t n = std::strlen(name), s = std::strlen(suffix);
    return n > s && strcasecmp(name + n - s, suffix) == 0;
}

bool MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
    return false;
}

}  // namespace

void EncodeRankHeader(const RankData& d, uint8_t b[RANK_HEADER_BYTES])
{
    // Zeroed first so any header bytes past the fields are written as zero rather than left from
    // the caller's buffer.
    std::memset(b, 0, RANK_HEADER_BYTES);
    // Offsets: magic 0, reserved 12, lives 20, credits 24, name 28, score 32 (eight bytes),
    // character 40, date 44, replay flag 64, rank 68.
    std::memcpy(b + 0, d.magic, 12);
    std::memcpy(b + 12, d.reserved, 8);
    Put32(b + 20, static_cast<uint32_t>(d.jikiLeft));
    Put32(b + 24, static_cast<uint32_t>(d.credits));
    std::memcpy(b + 28, d.name, 4);
    Put64(b + 32, static_cast<uint64_t>(d.score));
    Put32(b + 40, static_cast<uint32_t>(d.character));
    std::memcpy(b + 44, d.date, 20);
    Put32(b + 64, static_cast<uint32_t>(d.records));
    Put32(b + 68, static_cast<uint32_t>(d.rank));
}

void DecodeRankHeader(const uint8_t b[RANK_HEADER_BYTES], RankData& d)
{
    // path and loaded are not in the header and keep what the caller's entry held.
    std::memcpy(d.magic, b + 0, 12);
    std::memcpy(d.reserved, b + 12, 8);
    d.jikiLeft = static_cast<int32_t>(Get32(b + 20));
    d.credits = static_cast<int32_t>(Get32(b + 24));
    std::memcpy(d.name, b + 28, 4);
    d.score = static_cast<int64_t>(Get64(b + 32));
    d.character = static_cast<int32_t>(Get32(b + 40));
    std::memcpy(d.date, b + 44, 20);
    d.records = static_cast<int32_t>(Get32(b + 64));
    d.rank = static_cast<int32_t>(Get32(b + 68));
}

bool RankPrecedes(const RankData& a, const RankData& b)
{
    // Higher score first, then lower character code, then the date by byte order, then the name;
    // two equal entries give false both ways, as the sorts need.
    if (a.score != b.score) return a.score > b.score;
    if (a.character != b.character) return a.character < b.character;
    // Bounded, so an unterminated field read from a file stays inside its bytes.
    int c = std::strncmp(a.date, b.date, sizeof a.date);
    if (c != 0) return c < 0;
    return std::strncmp(a.name, b.name, sizeof a.name) < 0;
}

CGRankManager::CGRankManager() = default;
CGRankManager::~CGRankManager() = default;

const char* CGRankManager::GetFolder(int32_t kind)
{
    return kind >= 0 && kind < RANK_KINDS ? kFolders[kind] : nullptr;
}

int CGRankManager::Initialize()
{
    for (auto& table : m_tables) {
        // Every table is reset, the user-data one included, and that one stays empty because the
        // loop below fills only the character tables.
        for (auto& entry : table) entry = RankData{};
    }
    for (int32_t c = 0; c < CHARACTER_COUNT; ++c) {
        for (int32_t place = 0; place < RANK_PLACES; ++place) {
            RankData& e = m_tables[c][place];
            std::memcpy(e.magic, RANK_MAGIC, sizeof e.magic);
            e.jikiLeft = GameRules.DEFAULT_JIKI_LEFT;
            e.credits = GameRules.DEFAULT_CREDIT_LAST;
            std::memcpy(e.name, "KQD", 4);
            // Place 0 gets 100000, place 1 gets 90000, place 3 gets 70000; loaded is 1 so
            // GetRanking compares against these defaults.
            e.score = 100000 - 10000 * place;
            e.character = c;
            e.records = 0;
            e.loaded = 1;
        }
    }
    if (!GenerateTotalRank()) {
        PrintError("CGRankManager::Initialize : 全体ランキングのデータの構築に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGRankManager::TakeInRankDataFile()
{
    int result = 1;
    // A folder that fails is logged and the others still load; the combined table is built either
    // way, and the result reports the failure.
    for (int32_t kind = 0; kind < RANK_KINDS; ++kind) {
        if (!ReadRankDataFile(kFolders[kind], "*.rnk", m_tables[kind], RANK_PLACES, kind < CHARACTER_COUNT ? kind : -1)) {
            PrintError("CGRankManager::TakeInRankDataFile : ランクデータの読み込み（%d）に失敗しました。\n", kind);
            PrintError("CGRankManager::TakeInRankDataFile : Path=[%s]\n", kFolders[kind]);
            result = 0;
        }
    }
    if (!GenerateTotalRank()) {
        PrintError("CGRankManager::TakeInRankDataFile : 全体ランキングのデータの構築に失敗しました。\n");
        return 0;
    }
    return result;
}

int CGRankManager::ReadRankDataFile(const char* folder, const char* pattern, RankData* table, int32_t count,
                                    int32_t character)
{
    if (!folder || !pattern || !table || count < 1) return 0;
    std::string dirPath = ResolvePath(folder);
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) {
        // A missing folder reads as an empty one and succeeds; any other open failure returns 0
        // with the table untouched.
        if (errno == ENOENT) return 1;  // no folder: no files
        PrintError("CGRankManager::ReadRankDataFile : findfirstに失敗しました。(%s%s) %s\n", folder, pattern,
                   std::strerror(errno));
        return 0;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        if (MatchesPattern(e->d_name, pattern)) names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    // The listing order is the file system's: name order keeps the result the same everywhere.
    std::sort(names.begin(), names.end());

    // A slash is added only when missing, so a resolved path with or without one joins the same
    // way.
    if (!dirPath.empty() && dirPath.back() != '/') dirPath += '/';
    std::vector<RankData> found;
    for (const std::string& name : names) {
        RankData entry;
        std::string path = dirPath + name;
        if (!ReadSingleRankDataFile(path.c_str(), &entry)) continue;
        // The magic is checked first, so a file of another format is named by that reason rather
        // than by a field defect.
        const char* defect = std::memcmp(entry.magic, RANK_MAGIC, sizeof RANK_MAGIC) != 0
                                 ? "ランキングファイルの識別子 QVREPLAY1.1 がありません"
                                 : Defect(entry, character);
        if (defect) {
            PrintError("CGRankManager::ReadRankDataFile : %s を読み飛ばしました。(%s)\n", path.c_str(), defect);
            continue;
        }
        found.push_back(std::move(entry));
    }
    // With more valid files than places, the best `count` by RankPrecedes are kept and the rest
    // are dropped.
    if (static_cast<int32_t>(found.size()) > count) {
        std::stable_sort(found.begin(), found.end(), RankPrecedes);
        found.resize(static_cast<size_t>(count));
    }
    // Found entries overwrite from the last place upward, then the sort moves them among the rest.
    // Example: with count 10, three files fill places 9, 8 and 7 before sorting, while more than
    // 10 files replace the whole table.
    for (size_t i = 0; i < found.size(); ++i) table[count - 1 - static_cast<int32_t>(i)] = std::move(found[i]);
    std::stable_sort(table, table + count, RankPrecedes);
    return 1;
}

int CGRankManager::ReadSingleRankDataFile(const char* path, RankData* entry)
{
    if (!path || !entry) return 0;
    struct stat st {};
    // Anything that is not a regular file, such as a folder named like a .rnk, is refused before
    // opening.
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        PrintError("CGRankManager::ReadSingleRankDataFile : ファイル[%s]は読み込めるファイルではありません。\n", path);
        return 0;
    }
    FILE* fp = OpenRegularFile(path, "rb");
    if (!fp) {
        PrintError("CGRankManager::ReadSingleRankDataFile : ファイル[%s]を開けませんでした。(%s)\n", path,
                   std::strerror(errno));
        return 0;
    }
    uint8_t bytes[RANK_HEADER_BYTES];
    size_t n = std::fread(bytes, 1, sizeof bytes, fp);
    // The size comes from the open file itself; if fstat fails, the replay-length check below is
    // skipped.
    const bool sized = ::fstat(::fileno(fp), &st) == 0;
    std::fclose(fp);
    if (n != sizeof bytes) {
        PrintError("CGRankManager::ReadSingleRankDataFile : ファイル[%s]のヘッダが不完全です。(%zuバイト)\n", path, n);
        return 0;
    }
    DecodeRankHeader(bytes, *entry);
    // A run with a replay has one or more whole records behind its header: a
    // copy cut short (a full disk, a broken transfer) still ranks, but its
    // replay would end before the run does.
    const long long recordBytes = sized ? static_cast<long long>(st.st_size) - RANK_HEADER_BYTES : 0;
    // Example: a flag of 1 with nothing after the header gives 0 bytes and is reported; in every
    // case the entry is still accepted.
    if (sized && entry->records == 1 && (recordBytes <= 0 || recordBytes % static_cast<long long>(SINPUTFORMAT_BYTES) != 0)) {
        PrintError("CGRankManager::ReadSingleRankDataFile : ファイル[%s]のリプレイの記録が途中で切れています。"
                   "(ヘッダの後 %lld バイト、記録は 1 件 %d バイト)\n",
                   path, recordBytes, static_cast<int>(SINPUTFORMAT_BYTES));
    }
    entry->path = path;
    entry->loaded = 1;
    return 1;
}

int CGRankManager::GenerateTotalRank()
{
    for (int32_t c = 0; c < CHARACTER_COUNT; ++c) {
        for (int32_t place = 0; place < RANK_PLACES; ++place) {
            RankData* e = GetRankData(c, place);
            if (!e) {
                PrintError("CGRankManager::GenerateTotalRank : ランキング情報を取得できませんでした。\n");
                return 0;
            }
            // Character c's place p goes to slot c*RANK_PLACES+p before sorting; the user-data
            // table is left out, and entries are copies, so later table changes need this rerun.
            m_total[c * RANK_PLACES + place] = *e;
        }
    }
    std::stable_sort(m_total, m_total + RANK_TOTAL, RankPrecedes);
    return 1;
}

int32_t CGRankManager::GetRanking(int32_t character, int64_t score)
{
    if (character < 0 || character >= CHARACTER_COUNT) {
        PrintError("CGRankManager::GetRanking : 指定されたキャラクタコード(%d)が不正です。%d未満の値が想定されます。\n",
                   character, CHARACTER_COUNT);
        return -1;
    }
    for (int32_t place = 0; place < RANK_PLACES; ++place) {
        const RankData& e = m_tables[character][place];
        // The first loaded place scoring strictly less is the new place, so a tie stays below.
        // With the defaults, 95000 gives 1 and 90000 gives 2; -1 means no place is beaten.
        if (e.loaded && e.score < score) return place;
    }
    return -1;
}

RankData* CGRankManager::GetRankData(int32_t kind, int32_t place)
{
    if (kind < 0 || kind >= RANK_KINDS) {
        PrintError("CGRankManager::GetRankData : 指定されたlCharacterKind(%d)が不正です。\n", kind);
        return nullptr;
    }
    if (place < 0 || place >= RANK_PLACES) {
        PrintError("CGRankManager::GetRankData : 指定されたlRankが不正です。\n");
        return nullptr;
    }
    return &m_tables[kind][place];
}

RankData* CGRankManager::GetTotalRankData(int32_t index)
{
    if (index < 0 || index >= RANK_TOTAL) {
        PrintError("CGRankManager::GetTotalRankData : 指定された lRank(%d) が不正です。\n", index);
        return nullptr;
    }
    return &m_total[index];
}

int CGRankManager::DeleteRankDataFile(int32_t kind, int32_t place)
{
    RankData* e = (kind >= 0 && kind < RANK_KINDS && place >= 0 && place < RANK_PLACES) ? &m_tables[kind][place] : nullptr;
    if (!e) {
        PrintError("CGRankManager::DeleteRankDataFile : ランキングデータを取得できませんでした。Character=%d, Rank=%d\n",
                   kind, place);
        return 0;
    }
    // An entry with no path, such as a default, or whose file is already gone counts as deleted;
    // the table entry itself is not changed.
    if (!e->path.empty() && ::access(e->path.c_str(), F_OK) == 0 && std::remove(e->path.c_str()) != 0) {
        PrintError("CGRankManager::DeleteRankDataFile : ファイル[%s]を削除できませんでした。(%s)\n", e->path.c_str(),
                   std::strerror(errno));
        return 0;
    }
    return 1;
}

int CGRankManager::CreateRankDataFile(int32_t character, RankData* header)
{
    if (!header || character < 0 || character >= CHARACTER_COUNT || header->character < 0 ||
        header->character >= CHARACTER_COUNT) {
        PrintError("CGRankManager::CreateRankDataFile : 指定されたキャラクタコード(%d)が不正です。\n", character);
        return 0;
    }
    CGStr stamp = GetTimeStamp();
    std::memset(header->date, 0, sizeof header->date);
    // The time stamp becomes the date field, cut to fit with its closing zero, and also goes into
    // the file name.
    std::snprintf(header->date, sizeof header->date, "%s", stamp.GetText() ? stamp.GetText() : "");

    // Missing folders are made: a damaged SaveData must not lose the run.
    std::string saveData = ResolvePath("SaveData");
    std::string folder = ResolvePath(kFolders[header->character]);
    if (!MakeFolder(saveData) || !MakeFolder(folder)) {
        PrintError("CGRankManager::CreateRankDataFile : フォルダ[%s]を作成できませんでした。(%s)\n", folder.c_str(),
                   std::strerror(errno));
        return 0;
    }
    // Each run's file has a new name, so the temporary of a save cut off by
    // the end of its process is found only by looking at the whole folder.
    RemoveStaleTemporariesOfKind(folder, ".rnk");
    if (folder.back() != '/') folder += '/';
    char name[96];
    // Score zero-padded to twelve digits: SAYUKI with 1234 gives SAYUKI_000000001234_<date>.rnk,
    // and a name longer than 95 bytes is cut by snprintf.
    std::snprintf(name, sizeof name, "%s_%012" PRId64 "_%s.rnk", kFilePrefixes[header->character], header->score,
                  header->date);
    std::string path = folder + name;
    header->path = path;

    FILE* replay = OpenResolved(kReplayFile, "rb");
    // The replay flag is set from whether Replay.dat opened, before the header is encoded.
    header->records = replay ? 1 : 0;
    // No Replay.dat is a run without one; one that is there but cannot be
    // opened is named, and the run is kept without it.
    if (!replay && errno != ENOENT)
        PrintError("CGRankManager::CreateRankDataFile : ファイル[%s]を開けませんでした。リプレイなしで保存します。(%s)\n",
                   kReplayFile, std::strerror(errno));

    // The header and the replay go into the file in one whole replacement.
    uint8_t bytes[RANK_HEADER_BYTES];
    EncodeRankHeader(*header, bytes);
    // The whole file is built in memory: the header, then every byte of Replay.dat.
    std::string content(reinterpret_cast<const char*>(bytes), sizeof bytes);
    if (replay) {
        char block[4096];
        size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, replay)) > 0) content.append(block, n);
        const bool failed = std::ferror(replay) != 0;
        // errno is kept before fclose can change it.
        const int why = errno;
        std::fclose(replay);
        if (failed) {
            PrintError("CGRankManager::CreateRankDataFile : ファイル[%s]を読み込めませんでした。(%s)\n", kReplayFile,
                       std::strerror(why));
            // On failure the path is cleared so the header does not name a file that was never
            // written.
            header->path.clear();
            return 0;
        }
    }
    const char* step = nullptr;
    if (!ReplaceFileWhole(path, content, &step)) {
        // step names the stage that failed; only "open" is told apart from writing.
        const char* what = std::strcmp(step, "open") == 0 ? "開けませんでした" : "書き込めませんでした";
        PrintError("CGRankManager::CreateRankDataFile : ファイル[%s]を%s。(%s)\n", path.c_str(), what,
                   std::strerror(errno));
        header->path.clear();
        return 0;
    }
    return 1;
}
