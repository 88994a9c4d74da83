// Reading "installer.cfg": the line tokenizer on raw bytes, and the reader's
// acceptance and refusals, paths that would leave their folder among them.
#include "installer/CfgLineReader.h"
#include "installer/InstallConfig.h"
#include "platform/Cp932.h"
#include "tests/support/Files.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testtree;

namespace {

// One keyword line as the reader hands it back: the keyword and its items in order. Equality
// covers both, so EXPECT_EQ can compare whole vectors of lines.
struct Line {
    std::string keyword;
    std::vector<std::string> items;
    bool operator==(const Line& o) const { return keyword == o.keyword && items == o.items; }
};

// Prints a line as keyword[<item><item>], so a failing comparison shows where items split. For
// example, {"File", {"a", "b"}} prints File[<a><b>].
std::ostream& operator<<(std::ostream& os, const Line& l)
{
    os << l.keyword << "[";
    for (auto& i : l.items) os << "<" << i << ">";
    return os << "]";
}

// The keyword lines the reader finds in bytes.
std::vector<Line> keywordLines(const std::string& bytes)
{
    // fmemopen lets the reader see the test bytes as a FILE without touching the disk. The cast is
    // only there because fmemopen takes a non-const buffer; the "rb" mode keeps it unwritten.
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    // With no bytes, the reader is handed /dev/null instead, a stream that is already at its end.
    if (bytes.empty()) f = fopen("/dev/null", "rb");
    std::vector<Line> lines;
    CCfgLineReader reader(f);
    // ReadLine is nonzero while lines remain. A line without a keyword (a comment, a blank line,
    // or text with no leading %) must carry no items at all.
    while (reader.ReadLine()) {
        if (!reader.GetKeyword()) {
            EXPECT_EQ(reader.GetItemCount(), 0u);
            continue;
        }
        Line l{reader.GetKeyword(), {}};
        for (unsigned i = 0; i < reader.GetItemCount(); ++i) l.items.push_back(reader.GetItem(i));
        // The item list is closed: asking for the index just past the last item gives nullptr.
        EXPECT_EQ(reader.GetItem(reader.GetItemCount()), nullptr);
        lines.push_back(l);
    }
    // A ReadLine after the end must keep returning 0 rather than read past it.
    EXPECT_EQ(reader.ReadLine(), 0) << "the end stays the end";
    fclose(f);
    return lines;
}

// Turns CP932 bytes into UTF-8, so an expected refusal can be compared with the text the reader
// reports.
std::string J(const char* cp932) { return Cp932ToUtf8(cp932); }

} // namespace

// Each case feeds raw bytes and lists the keyword lines expected. 0x95 is a CP932 lead byte: a CR
// right after it still ends the line, and the lone byte comes back as "?". A 0x5C that trails a
// lead byte belongs to that character and is not taken as a backslash.
TEST(CfgLineReader, BytesTable)
{
    // A single 10000-byte item that must come back whole, with the next line still read after it.
    const std::string tenK(10000, 'a');
    // The one outcome shared by the LF, CRLF, lone CR and no-final-line-end cases.
    const std::vector<Line> two = {{"Bitmap", {"a.bmp"}}, {"File", {"x"}}};
    struct {
        const char* name;
        std::string bytes;
        std::vector<Line> lines;
    } cases[] = {
        {"LF", "%Bitmap a.bmp\n%File x\n", two},
        {"CRLF", "%Bitmap a.bmp\r\n%File x\r\n", two},
        {"lone CR", "%Bitmap a.bmp\r%File x\r", two},
        {"no final line end", "%Bitmap a.bmp\n%File x", two},
        {"empty file", "", {}},
        {"lead byte then CR ends the line", "%File \x95\r%Base b\n", {{"File", {"?"}}, {"Base", {"b"}}}},
        {"trail byte 0x5C stays in its character", "%File \x95\x5C\\x.txt\n", {{"File", {u8s(u8"表\\x.txt")}}}},
        {"half-width kana and a CP932 line", "%Explain \xB6\xC0\xB6\xC5 \x83\x5C\x83\x74\x83\x67\n",
         {{"Explain", {u8s(u8"ｶﾀｶﾅ"), u8s(u8"ソフト")}}}},
        {"comment item ends the line", "%File a #b c\n%File a#b\n%File #x\n",
         {{"File", {"a"}}, {"File", {"a#b"}}, {"File", {}}}},
        {"blanks and tabs", "%\t File \t a\t\tb  \n", {{"File", {"a", "b"}}}},
        {"percent alone", "%\n%  \n%File y\n", {{"File", {"y"}}}},
        {"skipped lines", " %File no\n#%File no\nFile no\n\n%File yes\n", {{"File", {"yes"}}}},
        {"keyword case is kept", "%file a\n%FILE b\n", {{"file", {"a"}}, {"FILE", {"b"}}}},
        {"a 10 KB line", "%File " + tenK + "\n%Base b\n", {{"File", {tenK}}, {"Base", {"b"}}}},
    };
    // SCOPED_TRACE puts the case name on any failure inside the loop.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keywordLines(c.bytes), c.lines);
    }
}

TEST(CfgLineReader, LastLineWithoutLineEndReadsLikeTheSameLineWithOne)
{
    // The last line has no line end; adding "\n" or "\r\n" must not change what is read.
    std::string base = "%Bitmap p.bmp\n%Explain one\n%Base src\n%File a";
    EXPECT_EQ(keywordLines(base), keywordLines(base + "\n"));
    EXPECT_EQ(keywordLines(base), keywordLines(base + "\r\n"));
}

TEST(ReadInstallConfig, GoodFileGivesPictureDescriptionBaseAndFiles)
{
    TempDir t;
    // The last %Bitmap wins and its backslashes become slashes. Each %Explain adds its first item
    // and a newline, so the bare %Explain adds an empty line. A # item ends the line, and %Unknown
    // is passed over.
    writeFile(t / "installer.cfg",
              "# comment\n"
              "%Bitmap first.bmp\n"
              "%Explain 一行目 ignored\n"
              "%Explain\n"
              "%Explain 操作表\n"
              "%Bitmap pics\\second.bmp\n"
              "%Base Orbisel\\Data\n"
              "%File Marzolet\n"
              "%File Resource\\Stage1\\Stage1.cfg  # the first stage\n"
              "%File sub/表示.txt\n"
              "%Unknown whatever\n");
    CInstallConfig cfg;
    std::vector<std::string> refusals;
    // 1 means the file was accepted; the callback must not have been called even once.
    ASSERT_EQ(ReadInstallConfig(t.path(), cfg, [&](const std::string& s) { refusals.push_back(s); }), 1);
    EXPECT_TRUE(refusals.empty());
    // programFolder is the folder given, with a slash added; picturePath is resolved against it.
    EXPECT_EQ(cfg.programFolder, t.path() + "/");
    EXPECT_EQ(cfg.picturePath, t.path() + "/pics/second.bmp");
    EXPECT_EQ(cfg.description, u8s(u8"一行目\n\n操作表\n"));
    // baseFolder stays relative, with slashes and a closing slash, e.g. Orbisel\Data becomes
    // Orbisel/Data/.
    EXPECT_EQ(cfg.baseFolder, "Orbisel/Data/");
    EXPECT_EQ(cfg.files, (std::vector<std::string>{"Marzolet", "Resource/Stage1/Stage1.cfg", u8s(u8"sub/表示.txt")}));
}

// Each case must return 0 and report exactly the refusals listed; a missing file returns 0 without
// any message.
TEST(ReadInstallConfig, RefusalsTable)
{
    // okHead supplies Bitmap and Base, so the File cases fail only on their path. A refusal quotes
    // the path after backslashes become slashes: C:\x shows as C:/x. In the backslash case only
    // the second File is refused.
    const std::string okHead = "%Bitmap p.bmp\n%Base src\n";
    struct {
        const char* name;
        std::string bytes; // null-like "<none>" means no file at all
        std::vector<std::string> refusals;
    } cases[] = {
        {"missing file", "<none>", {}},
        {"empty file", "", {J("ＢＭＰファイルの指定がありません。")}},
        {"no Bitmap", "%Base src\n%File a\n", {J("ＢＭＰファイルの指定がありません。")}},
        {"no File", "%Bitmap p.bmp\n%Base src\n", {J("コピーするファイルの指定がありません。")}},
        {"no Base", "%Bitmap p.bmp\n%File a\n", {J("元ファイルのベースディレクトリ指定がありません。")}},
        {"keywords in other case count as absent", "%bitmap p.bmp\n%BASE src\n%File a\n",
         {J("ＢＭＰファイルの指定がありません。")}},
        {"File climbing with backslashes", okHead + "%File ok\n%File ..\\x\n",
         {J("%File [../x] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
        {"File climbing with slashes", okHead + "%File ../x\n",
         {J("%File [../x] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
        {"File absolute", okHead + "%File /etc/x\n",
         {J("%File [/etc/x] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
        {"File with a drive", okHead + "%File C:\\x\n",
         {J("%File [C:/x] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
        {"File climbing in the middle", okHead + "%File a/../../b\n",
         {J("%File [a/../../b] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
        {"Base climbing", "%Bitmap p.bmp\n%Base ..\n%File a\n",
         {J("%Base [..] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
        {"Bitmap absolute", "%Bitmap /etc/passwd\n%Base src\n%File a\n",
         {J("%Bitmap [/etc/passwd] の指定が不正です。\n絶対パスや「..」でフォルダの外を指すことはできません。")}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        if (c.bytes != "<none>") writeFile(t / "installer.cfg", c.bytes);
        CInstallConfig cfg;
        std::vector<std::string> refusals;
        EXPECT_EQ(ReadInstallConfig(t.path(), cfg, [&](const std::string& s) { refusals.push_back(s); }), 0);
        EXPECT_EQ(refusals, c.refusals);
    }
}

// What is no text file is refused at once, never waited on or read without
// end, and the box says what is wrong with installer.cfg itself.
TEST(ReadInstallConfig, WhatIsNoTextFileIsNamedAtOnce)
{
    // A complete, acceptable set of three lines, used as the head of the over-long-line cases.
    const std::string good = "%Bitmap p.bmp\n%Base src\n%File a\n";
    struct {
        const char* name;
        // Turns the path into the thing under test: a link, a folder or a file.
        std::function<void(const std::string& cfg)> make;
        std::string refusal;
    } cases[] = {
        {"a link to /dev/zero", [](const std::string& cfg) { fs::create_symlink("/dev/zero", cfg); },
         J("installer.cfg は通常のファイルではありません。(FIFO や装置は読み込めません)")},
        {"a folder", [](const std::string& cfg) { fs::create_directory(cfg); }, J("installer.cfg はフォルダです。")},
        {"a gigabyte of zeros",
         [](const std::string& cfg) {
             writeFile(cfg, "");
             fs::resize_file(cfg, 1ull << 30);
         },
         J("installer.cfg の 1 行目が長すぎます。(65536 バイトを超えています)")},
        {"a line past the bound", [&](const std::string& cfg) { writeFile(cfg, good + "%Explain " + std::string(65536, 'x') + "\n"); },
         J("installer.cfg の 4 行目が長すぎます。(65536 バイトを超えています)")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        c.make(t / "installer.cfg");
        // Room for the lines a real file has, not for a line that grows without end.
        const int result = mztest::RunWithAddressLimit(64u << 20, [&] {
            CInstallConfig cfg;
            std::vector<std::string> refusals;
            const int read = ReadInstallConfig(t.path(), cfg, [&](const std::string& s) { refusals.push_back(s); });
            // 0 only when the read failed and the refusals are exactly the one expected.
            return read == 0 && refusals == std::vector<std::string>{c.refusal} ? 0 : 1;
        });
        EXPECT_EQ(result, 0);
    }
    // A FIFO, with nobody at the other end: refused, not waited on.
    TempDir t;
    // The test fails if Sprung() reports that the reader waited on the FIFO instead of refusing
    // it.
    mztest::FifoTrap fifo(t / "installer.cfg");
    ASSERT_TRUE(fifo.Made());
    CInstallConfig cfg;
    std::vector<std::string> refusals;
    EXPECT_EQ(ReadInstallConfig(t.path(), cfg, [&](const std::string& s) { refusals.push_back(s); }), 0);
    EXPECT_FALSE(fifo.Sprung()) << "the reader waited on the FIFO";
    EXPECT_EQ(refusals, std::vector<std::string>{J("installer.cfg は通常のファイルではありません。(FIFO や装置は読み込めません)")});
    // A line just at the bound still reads.
    TempDir u;
    // "%Explain " is 9 bytes, so 65536 - 9 y's make a line of exactly 65536 bytes before its
    // newline; that size is accepted.
    writeFile(u / "installer.cfg", good + "%Explain " + std::string(65536 - 9, 'y') + "\n");
    // cfg and refusals are reused from the FIFO case, so only the return value and the description
    // are checked here.
    EXPECT_EQ(ReadInstallConfig(u.path(), cfg, [&](const std::string& s) { refusals.push_back(s); }), 1);
    // The description is the one item plus its newline: 65536 - 9 + 1 = 65528 bytes.
    EXPECT_EQ(cfg.description.size(), 65536u - 9 + 1);
}

// IsContainedPath accepts relative paths that stay inside the folder. "a..b" and "..a" are plain
// names, and the empty path counts as inside. It refuses a leading "..", absolute paths, drive
// letters even without a slash (c:x), "//server" paths, and any ".." inside the path as the table
// shows, "a/.." included.
TEST(InstallPaths, ContainmentTable)
{
    struct {
        const char* path;
        bool contained;
    } cases[] = {
        {"Marzolet", true}, {"sub/dir/f", true}, {"./a", true}, {"a..b/c", true}, {"..a", true}, {"", true},
        {"../x", false},    {"..", false},       {"/etc/x", false}, {"C:/x", false}, {"c:x", false},
        {"a/../../b", false}, {"a/..", false},   {"//server/share", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsContainedPath(c.path), c.contained);
    }
    // The match works on whole components: /t/targetx/f is not under /t/target/. A path that
    // climbs out through .. is not under it either.
    EXPECT_TRUE(IsUnderFolder("/t/target/", "/t/target/sub/f"));
    EXPECT_TRUE(IsUnderFolder("/", "/anything"));
    EXPECT_FALSE(IsUnderFolder("/t/target/", "/t/target/../x"));
    EXPECT_FALSE(IsUnderFolder("/t/target/", "/t/targetx/f"));
    // A run of closing slashes collapses to one; the root stays "/".
    EXPECT_EQ(WithTrailingSlash("/"), "/");
    EXPECT_EQ(WithTrailingSlash("//"), "/");
    EXPECT_EQ(WithTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash("/a/b//"), "/a/b/");
}
