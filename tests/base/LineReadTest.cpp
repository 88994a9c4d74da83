/*
 * Tests CLineRead, which reads a file one line per Read call and, when asked, splits that line
 * into tokens that are marked plain or quoted. Each test opens a stream with Open (owned) or
 * Attach (borrowed), then calls Read(1) to split or Read(0) to keep the raw line, and inspects the
 * result through GetTokenCount, GetToken, GetTokenType, GetLine and GetLineCount. Owned streams
 * end with Close and borrowed ones with Detach. Error text goes to the fixture's log, which Errors
 * returns and ResetLog clears.
 */
#include "base/LineRead.h"

#include "tests/support/Logs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One token as compared in the tables: its text and its type, where the cases show 0 for a plain
// token, 1 for a quoted one, and -1 only as the failure marker made by TokensOf.
struct Tok {
    std::string text;
    int type;
    bool operator==(const Tok& o) const { return text == o.text && type == o.type; }
};
// Lets gtest print tokens in failure messages; any nonzero type, the failure marker included, gets
// a "q" suffix.
std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "[" << t.text << "]" << (t.type ? "q" : "");
}

class LineReadTest : public mztest::ErrorLogFixture {
protected:
    // Tokens of the first line of `bytes`, read through a real file.
    std::vector<Tok> TokensOf(const std::string& bytes, const char* delimiters = nullptr)
    {
        // A fresh reader per call, so no tokens or line count carry over between table cases.
        CLineRead r;
        // A null set keeps the reader's default delimiters.
        if (delimiters) r.SetTokenHeader(delimiters);
        EXPECT_EQ(r.Open(File("line.txt", bytes).c_str()), 1);
        std::vector<Tok> out;
        // A failed Read yields a lone "<failed>" token of type -1, so the comparison fails visibly
        // instead of reading stale tokens.
        if (r.Read(1) != 1) {
            out.push_back({"<failed>", -1});
            return out;
        }
        for (int i = 0; i < r.GetTokenCount(); ++i) out.push_back({r.GetToken(i), r.GetTokenType(i)});
        return out;
    }
};

TEST_F(LineReadTest, TokenTable)
{
    struct Case {
        std::string line;
        std::vector<Tok> tokens;
    };
    // With the default set, a sign always splits off a number, an exponent splits off after the
    // digits, only lowercase "0x" keeps a hex word whole, "#" ends the line outside quotes, and a
    // quote inside a word or a double quote starts no quoted token, while '' gives an empty quoted
    // token.
    const std::vector<Case> cases = {
        {"Movie( Intro ) = ( 'movie/op.mpg' , TRUE ) # opening",
         {{"Movie", 0}, {"(", 0}, {"Intro", 0}, {")", 0}, {"=", 0}, {"(", 0}, {"movie/op.mpg", 1}, {",", 0},
          {"TRUE", 0}, {")", 0}}},
        {"rnd( -1.5 , 3 , 0 )",
         {{"rnd", 0}, {"(", 0}, {"-", 0}, {"1.5", 0}, {",", 0}, {"3", 0}, {",", 0}, {"0", 0}, {")", 0}}},
        {"0x1Fa0 0x .5", {{"0x1Fa0", 0}, {"0x", 0}, {".5", 0}}},
        {"TRUE\r\n", {{"TRUE", 0}}},
        {"1.5e3", {{"1.5", 0}, {"e3", 0}}},
        {"2.0.1 0X1F", {{"2.0.1", 0}, {"0", 0}, {"X1F", 0}}},
        {"2147483648", {{"2147483648", 0}}},
        {"-5 abc{ x=1", {{"-", 0}, {"5", 0}, {"abc", 0}, {"{", 0}, {"x", 0}, {"=", 0}, {"1", 0}}},
        {"ab#cd efg", {{"ab", 0}}},
        {"a'b \"q\" '' 'x # y'", {{"a'b", 0}, {"\"q\"", 0}, {"", 1}, {"x # y", 1}}},
        // ボ is 0x83 0x7B: its second byte is "{", yet the word stays whole.
        {"\x83\x7Bx{y", {{"\x83\x7Bx", 0}, {"{", 0}, {"y", 0}}},
        {"\x83\x5C\x83\x7D}", {{"\x83\x5C\x83\x7D", 0}, {"}", 0}}},
        // A carriage return inside a line separates like a blank.
        {"TRUE\rFALSE\r", {{"TRUE", 0}, {"FALSE", 0}}},
        {"\t  \t", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TokensOf(c.line), c.tokens);
    }
    // No case may log an error, not even the empty or blank-only line.
    EXPECT_EQ(Errors(), "");
}

TEST_F(LineReadTest, OtherDelimiterSets)
{
    // With this set the sign characters are no delimiters, so "-5" and "a-b" stay whole while "{"
    // still splits.
    const std::vector<Tok> l2p = {{"-5", 0}, {"+3", 0}, {"a-b", 0}, {"{", 0}};
    EXPECT_EQ(TokensOf("-5 +3 a-b{", " \t\n#{}(),=!<>"), l2p);
    // Even with this set "3D" splits where digits meet a letter, and a quoted token still strips
    // its quotes and gets type 1.
    const std::vector<Tok> settings = {{"KEY", 0}, {"=", 0}, {"3", 0}, {"D", 0}, {"two words", 1}};
    EXPECT_EQ(TokensOf("KEY = 3D 'two words' # c", "=\r\n\t #"), settings);
}

TEST_F(LineReadTest, LinesOfAnyLengthAreReadWhole)
{
    // A long token, a quote and a double-byte character sit where a 2048-byte
    // buffer would have cut the line; a long comment's tail stays a comment.
    std::string word(2045, 'w');
    // The token length check below expects 3000, so the surrounding quotes are not counted in the
    // token.
    std::string quoted = "'" + std::string(3000, 'q') + "'";
    std::string kanji;
    for (int i = 0; i < 1500; ++i) kanji += "\x83\x7B";
    std::string comment = "# " + std::string(2040, 'c') + " LIVE ( tokens ) here";
    // The final "last" has no newline, so the fourth Read must end that line at the end of the
    // file.
    std::string bytes = word + "xyz " + quoted + "\n" + kanji + "\n" + comment + "\nlast";
    CLineRead r;
    ASSERT_EQ(r.Open(File("long.txt", bytes).c_str()), 1);
    ASSERT_EQ(r.Read(1), 1);
    ASSERT_EQ(r.GetTokenCount(), 2);
    EXPECT_EQ(std::string(r.GetToken(0)), word + "xyz");
    EXPECT_EQ(std::string(r.GetToken(1)).size(), 3000u);
    ASSERT_EQ(r.Read(1), 1);
    ASSERT_EQ(r.GetTokenCount(), 1);
    EXPECT_EQ(std::string(r.GetToken(0)), kanji);
    ASSERT_EQ(r.Read(1), 1);
    // The comment line gives no tokens, even for the "LIVE ( tokens )" words that lie past the
    // 2048th byte.
    EXPECT_EQ(r.GetTokenCount(), 0);
    ASSERT_EQ(r.Read(1), 1);
    EXPECT_STREQ(r.GetToken(0), "last");
    EXPECT_EQ(r.GetLineCount(), 4);
    // After the last line Read returns 0 and IsEnd is 1, unlike the failure cases below where
    // IsEnd stays 0.
    EXPECT_EQ(r.Read(1), 0);
    EXPECT_EQ(r.IsEnd(), 1);
}

TEST_F(LineReadTest, EmptyAndCommentLinesAreCountedCrlfLikeLf)
{
    CLineRead r;
    // Lines are an empty CRLF line, a comment-only line and "A B"; the first two still count
    // toward GetLineCount.
    ASSERT_EQ(r.Open(File("c.txt", "\r\n# only a comment\r\nA B\r\n").c_str()), 1);
    EXPECT_EQ(r.Read(1), 1);
    EXPECT_EQ(r.GetTokenCount(), 0);
    EXPECT_EQ(r.Read(1), 1);
    EXPECT_EQ(r.GetTokenCount(), 0);
    EXPECT_EQ(r.Read(1), 1);
    EXPECT_EQ(r.GetLineCount(), 3);
    ASSERT_EQ(r.GetTokenCount(), 2);
    EXPECT_STREQ(r.GetToken(1), "B");
    EXPECT_EQ(r.Read(1), 0);
    EXPECT_EQ(r.IsEnd(), 1);
    EXPECT_EQ(r.Close(), 1);
    // A second Close returns 0 because nothing is open any more.
    EXPECT_EQ(r.Close(), 0);
}

TEST_F(LineReadTest, NulBytesStrayCarriageReturnsAndAVeryLongLine)
{
    // A NUL splits like a blank, a CR before CR LF is a blank, a line far past any
    // kept buffer is whole, and the last line ends at the file's end after its CR.
    const std::string longWord(70000, 'x');
    // The explicit length 9 keeps the embedded NUL, which a C-string literal would cut off.
    const std::string bytes = std::string("A\0B\r\r\nC\r\n", 9) + longWord + "\nlast\r";
    const std::vector<std::vector<std::string>> lines = {{"A", "B"}, {"C"}, {longWord}, {"last"}};
    CLineRead r;
    ASSERT_EQ(r.Open(File("nul.txt", bytes).c_str()), 1);
    for (const std::vector<std::string>& tokens : lines) {
        ASSERT_EQ(r.Read(1), 1);
        ASSERT_EQ(r.GetTokenCount(), static_cast<int>(tokens.size()));
        for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(r.GetToken(static_cast<int32_t>(i)), tokens[i]);
    }
    EXPECT_EQ(r.Read(1), 0);
    EXPECT_EQ(r.IsEnd(), 1);
    EXPECT_EQ(r.GetLineCount(), 4);
}

TEST_F(LineReadTest, UnclosedQuoteFailsTheLine)
{
    CLineRead r;
    ASSERT_EQ(r.Open(File("q.txt", "ok\n'abc\nnext\n").c_str()), 1);
    EXPECT_EQ(r.Read(1), 1);
    // The failed line makes Read return 0 while IsEnd stays 0, so callers can tell a bad line from
    // the end.
    EXPECT_EQ(r.Read(1), 0);
    EXPECT_EQ(r.IsEnd(), 0);
    EXPECT_EQ(Errors(),
              "[error] CLineRead::TokenDivide : 文字列が１行内で閉じていません。\n"
              "[error] CLineRead::Read : トークン分割に失敗しました。\n"
              "[error] CLineRead::Read :  → 'abc\n");
    // Without splitting the same line reads.
    CLineRead raw;
    ASSERT_EQ(raw.Open(File("q2.txt", "'abc\n").c_str()), 1);
    // Read(0) skips splitting, so the unclosed quote is no error and GetLine returns the line
    // without its newline.
    EXPECT_EQ(raw.Read(0), 1);
    EXPECT_STREQ(raw.GetLine(), "'abc");
}

TEST_F(LineReadTest, StreamsErrorsAndAccessors)
{
    CLineRead r;
    // Read before any Open fails and logs the first expected error.
    EXPECT_EQ(r.Read(1), 0);
    EXPECT_EQ(r.Open((dir / "absent.txt").c_str()), 0);
    // With no tokens, index 0 counts as too large; GetTokenDouble(3) logs GetToken's message and
    // then its own.
    EXPECT_EQ(r.GetToken(0), nullptr);
    EXPECT_EQ(r.GetToken(-1), nullptr);
    EXPECT_EQ(r.GetTokenDouble(3), 0.0);
    std::string expected = "[error] CLineRead::Read : ファイルストリームが関連づけられていません。\n"
                           "[error] CLineRead::Open : ファイル[" +
                           (dir / "absent.txt").string() +
                           "]を開けませんでした。\n"
                           "[error] CLineRead::GetToken : インデックスの値が大きすぎます。\n"
                           "[error] CLineRead::GetToken : インデックスに負の値が設定されました。\n"
                           "[error] CLineRead::GetToken : インデックスの値が大きすぎます。\n"
                           "[error] CLineRead::GetTokenDouble : トークンを取得できませんでした。\n";
    EXPECT_EQ(Errors(), expected);

    // A stream we did not open: Close refuses, Detach forgets it.
    FILE* fp = std::fopen(File("d.txt", "1.25 abc 0x10\n").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(r.Attach(fp), 1);
    EXPECT_EQ(r.Read(1), 1);
    EXPECT_EQ(r.GetTokenDouble(0), 1.25);
    // A non-numeric token and a hex token both give 0.0.
    EXPECT_EQ(r.GetTokenDouble(1), 0.0);
    EXPECT_EQ(r.GetTokenDouble(2), 0.0);
    // Clears the log so that only Close's refusal is checked below.
    ResetLog();
    EXPECT_EQ(r.Close(), 0);
    EXPECT_EQ(r.Detach(), 1);
    EXPECT_EQ(r.Detach(), 0);
    // The reader never owned fp, so the test closes it after Detach.
    std::fclose(fp);
    EXPECT_EQ(Errors(), "[error] CLineRead::Close : このファイルは、このオブジェクトが開いたものではありません。\n");

    // Our own stream cannot be detached; opening twice is refused.
    ASSERT_EQ(r.Open(File("e.txt", "x\n").c_str()), 1);
    ResetLog();
    // A stream the reader opened cannot be detached, and a second Open is refused while it stays
    // open.
    EXPECT_EQ(r.Detach(), 0);
    EXPECT_EQ(r.Open(File("e.txt", "x\n").c_str()), 0);
    EXPECT_EQ(Errors(),
              "[error] CLineRead::Detach : このファイルはこのオブジェクトが開いたものです。Closeする必要があります。\n"
              "[error] CLineRead::Open : すでにファイルが開かれています。\n");
    // After Release the reader accepts a new Open.
    r.Release();
    EXPECT_EQ(r.Open(File("e.txt", "x\n").c_str()), 1);
}

TEST_F(LineReadTest, ReadErrorIsNotTheEnd)
{
    // A folder is no file to read: the open refuses it.
    CLineRead folder;
    EXPECT_EQ(folder.Open(dir.c_str()), 0);
    // Reading a stream that cannot be read fails with an error rather than an end of file.
    FILE* writeOnly = std::fopen((dir / "out.cfg").c_str(), "w");
    ASSERT_NE(writeOnly, nullptr);
    CLineRead r;
    ASSERT_EQ(r.Attach(writeOnly), 1);
    EXPECT_EQ(r.Read(1), 0);
    EXPECT_EQ(r.IsEnd(), 0);
    // The message names the line number (1) that failed to read.
    EXPECT_NE(Errors().find("CLineRead::Read : 1行目の読み込みに失敗しました。"), std::string::npos);
    // Detach comes before fclose so the reader holds no closed stream.
    r.Detach();
    std::fclose(writeOnly);
}

TEST_F(LineReadTest, CaseInsensitivePathFallback)
{
    File("MixedCase.cfg", "A\n");
    CLineRead r;
    // The file was written as "MixedCase.cfg", so this Open succeeds only through a
    // case-insensitive lookup.
    EXPECT_EQ(r.Open((dir / "mixedcase.CFG").c_str()), 1);
    EXPECT_EQ(r.Read(1), 1);
    EXPECT_STREQ(r.GetToken(0), "A");
}

}  // namespace
