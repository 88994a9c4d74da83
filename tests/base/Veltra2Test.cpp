#include "base/Veltra2.h"

#include "tests/support/Logs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class Veltra2Test : public mztest::ErrorLogFixture {
protected:
    // Loads `script` into a freshly initialised reader.
    int Load(CVELTRA2& r, const std::string& script, const char* name = "s.cfg")
    {
        r.Initialize();
        return r.LoadFile(File(name, script).c_str());
    }
};

TEST_F(Veltra2Test, IntegerTable)
{
    struct Case {
        std::string script;
        int32_t value;
        int32_t next;
    };
    const std::vector<Case> cases = {
        {"- 0x10", -16, 2},
        {"12", 12, 1},
        {"abc x", 0, 1},
        {"12.7", 12, 1},
        {"0x", 0, 1},
        {"0xFFFFFFFF", -1, 1},
        {"0x7fffffff", 2147483647, 1},
        {"2147483648", 2147483647, 1},  // clamped to 32 bits
        {"99999999999999999999", 2147483647, 1},
        {"- 2147483648", -2147483647 - 1, 2},
        {"- 99999999999", -2147483647 - 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CVELTRA2 r;
        ASSERT_EQ(Load(r, c.script), 1);
        int32_t v = 77;
        EXPECT_EQ(r.GetLong(0, v), c.next);
        EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(Veltra2Test, FloatAndDwordTable)
{
    struct Case {
        std::string script;
        float f;
        int32_t fnext;
        uint32_t d;
        int32_t dnext;
    };
    const std::vector<Case> cases = {
        {"- 0.5", -0.5f, 2, 0u, 1},
        {"0x10", 0.0f, 1, 16u, 1},
        {"1.5e3", 1.5f, 1, 1u, 1},
        {"4294967295", 4294967296.0f, 1, 0xFFFFFFFFu, 1},
        {"0xFF00FF80", 0.0f, 1, 0xFF00FF80u, 1},
        {"4294967296", 4294967296.0f, 1, 0u, 1},
        {"99999999999999999999999", 1e23f, 1, 0xFFFFFFFFu, 1},
        {"12.9", 12.9f, 1, 12u, 1},
        {"abc", 0.0f, 1, 0u, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CVELTRA2 r;
        ASSERT_EQ(Load(r, c.script), 1);
        float f = 9;
        uint32_t d = 9;
        EXPECT_EQ(r.GetFloat(0, f), c.fnext);
        EXPECT_EQ(f, c.f);
        EXPECT_EQ(r.GetDWORD(0, d), c.dnext);
        EXPECT_EQ(d, c.d);
    }
}

TEST_F(Veltra2Test, BoolsAndRandomValues)
{
    CVELTRA2 r;
    ASSERT_EQ(Load(r, "TRUE FALSE\n\nTrue\n"
                      "rnd ( 10 , 5 , - 2 ) 7\n"
                      "rnd ( 1.5 , - 2 , 0.25 ) - 3.5\n"
                      "rnd ( FALSE , TRUE ) rnd ( TRUE , FALSE ) FALSE\n"
                      "rnd ( 1 , 2 )\n"),
              1);
    int32_t b = 5;
    EXPECT_EQ(r.GetBool(0, b), 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(r.GetBool(1, b), 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r.GetBool(2, b), -1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Errors(), "[error] CVELTRA2::GetBool : " + (dir / "s.cfg").string() +
                            " [3]行目 TRUE/FALSE が予想される所に[True]が記述されています。\n");

    CGRndLong l;
    EXPECT_EQ(r.GetRndLong(3, l), 12);
    EXPECT_EQ(l.GetValue(), 10);
    EXPECT_EQ(l.GetWidth(), 5);
    EXPECT_EQ(l.GetOffset(), -2);
    EXPECT_EQ(r.GetRndLong(12, l), 13);
    EXPECT_STREQ(l.ToString().GetText(), "7");

    CGRndFloat f;
    EXPECT_EQ(r.GetRndFloat(13, f), 22);
    EXPECT_STREQ(f.ToString().GetText(), "rnd( 1.500000 , -2.000000 , 0.250000 )");
    EXPECT_EQ(r.GetRndFloat(22, f), 24);
    EXPECT_EQ(f.GetValue(), -3.5f);
    EXPECT_EQ(f.GetWidth(), 0.0f);

    CGRndBOOL flag;
    EXPECT_EQ(r.GetRndBool(24, flag), 30);
    EXPECT_STREQ(flag.ToString().GetText(), "rnd( FALSE , TRUE )");
    EXPECT_EQ(r.GetRndBool(30, flag), 36);
    EXPECT_EQ(flag.GetWidth(), 0);
    EXPECT_EQ(flag.GetValue(), 1);
    EXPECT_EQ(r.GetRndBool(36, flag), 37);
    EXPECT_STREQ(flag.ToString().GetText(), "FALSE");

    // A broken form fails and leaves the value as it was.
    ResetLog();
    CGRndLong keep(4, 0, 0);
    EXPECT_EQ(r.GetRndLong(37, keep), -1);
    EXPECT_STREQ(keep.ToString().GetText(), "4");
    EXPECT_NE(Errors().find("[,]が予想される所に[)]が記述されています。"), std::string::npos);
}

TEST_F(Veltra2Test, WrittenValuesReadBack)
{
    // What ToString writes, the reader reads to the same value (a random flag
    // used to print "rnd()", which the reader refuses).
    const std::vector<CGRndBOOL> flags = {CGRndBOOL(0, 1, 0), CGRndBOOL(1, 1, 0), CGRndBOOL(1, 0, 0), CGRndBOOL(0, 0, 0)};
    const std::vector<CGRndLong> longs = {CGRndLong(-7, 3, -1), CGRndLong(2147483647, 0, 0)};
    const std::vector<CGRndFloat> floats = {CGRndFloat(-1.25f, 0.5f, 3.0f), CGRndFloat(0.1f, 0, 0)};
    std::string script;
    for (const auto& v : flags) script += std::string(v.ToString().GetText()) + "\n";
    for (const auto& v : longs) script += std::string(v.ToString().GetText()) + "\n";
    for (const auto& v : floats) script += std::string(v.ToString().GetText()) + "\n";
    CVELTRA2 r;
    ASSERT_EQ(Load(r, script), 1);
    int32_t i = 0;
    for (const auto& v : flags) {
        CGRndBOOL got;
        i = r.GetRndBool(i, got);
        ASSERT_GE(i, 0) << v.ToString().GetText();
        EXPECT_EQ(got.GetValue(), v.GetValue() == 1 ? 1 : 0);
        EXPECT_EQ(got.GetWidth() != 0, v.GetWidth() != 0);
    }
    for (const auto& v : longs) {
        CGRndLong got;
        i = r.GetRndLong(i, got);
        ASSERT_GE(i, 0);
        EXPECT_EQ(got.GetValue(), v.GetValue());
        EXPECT_EQ(got.GetWidth(), v.GetWidth());
        EXPECT_EQ(got.GetOffset(), v.GetOffset());
    }
    for (const auto& v : floats) {
        CGRndFloat got;
        i = r.GetRndFloat(i, got);
        ASSERT_GE(i, 0);
        EXPECT_FLOAT_EQ(got.GetValue(), v.GetValue());
        EXPECT_FLOAT_EQ(got.GetWidth(), v.GetWidth());
        EXPECT_FLOAT_EQ(got.GetOffset(), v.GetOffset());
    }
    EXPECT_EQ(i, r.GetTokenCount());
}

TEST_F(Veltra2Test, TokensLinesAndJudging)
{
    CVELTRA2 r;
    ASSERT_EQ(Load(r, "A 'q'\r\n\r\n# c\r\n  B\r\n", "judge.cfg"), 1);
    ASSERT_EQ(r.GetTokenCount(), 3);
    EXPECT_EQ(r.GetLine(0), 1);
    EXPECT_EQ(r.GetTokenType(1), 1);
    EXPECT_EQ(r.GetLine(2), 4);
    EXPECT_EQ(r.GetLine(3), -1);
    EXPECT_EQ(r.GetTokenType(-1), -1);
    CGStr t("x");
    EXPECT_EQ(r.GetToken(2, t), 3);
    EXPECT_STREQ(t.GetText(), "B");
    EXPECT_EQ(r.IsToken(0, "A"), 1);
    EXPECT_EQ(r.IsToken(0, "a"), -1);
    EXPECT_EQ(r.JudgeToken(2, CGStr("B")), 3);
    EXPECT_EQ(Errors(), "");

    EXPECT_EQ(r.JudgeToken(2, "C"), -1);
    std::string file = (dir / "judge.cfg").string();
    EXPECT_EQ(Errors(), "[error] CVELTRA2::JudgeToken : " + file + "(4):[C]が予想される所に[B]が記述されています。\n");
    ResetLog();
    EXPECT_EQ(r.JudgeToken(3, "B"), -1);
    EXPECT_EQ(r.GetToken(-1, t), -1);
    EXPECT_STREQ(t.GetText(), "");
    // Past the end is named with the line the tokens end on.
    EXPECT_EQ(Errors(),
              "[error] CVELTRA2::GetToken : " + file + "(4):指定されたインデックス番号が大きすぎます。\n"
              "[error] CVELTRA2::JudgeToken : " + file + "(4):トークンの取得に失敗しました。\n"
              "[error] CVELTRA2::GetToken : " + file + ":指定されたインデックスが負です。\n");

    // Loading again without Initialize appends.
    ASSERT_EQ(r.LoadFile(File("more.cfg", "C\n").c_str()), 1);
    EXPECT_EQ(r.GetTokenCount(), 4);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.Exec(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "       1 : [A]\n       1 : [q]\n       4 : [B]\n       1 : [C]\n");
}

TEST_F(Veltra2Test, LoadFailures)
{
    CVELTRA2 r;
    // An unclosed quote mid-file fails the load; the lines before it stay.
    EXPECT_EQ(Load(r, "Block {\n  Name ( 'ok' )\n  Bad ( 'open )\n  Later ( 1 )\n}\n", "q.cfg"), 0);
    EXPECT_EQ(r.GetTokenCount(), 6);
    std::string log = Errors();
    EXPECT_NE(log.find("CLineRead::TokenDivide : 文字列が１行内で閉じていません。"), std::string::npos);
    EXPECT_NE(log.find("CVELTRA2::Load : " + (dir / "q.cfg").string() + "(3):"), std::string::npos) << log;

    ResetLog();
    EXPECT_EQ(r.LoadFile((dir / "none.cfg").c_str()), 0);
    EXPECT_EQ(Errors(), "[error] CLineRead::Open : ファイル[" + (dir / "none.cfg").string() + "]を開けませんでした。\n");

    // A read error (a folder opened as a file) is not taken for the end.
    EXPECT_EQ(r.LoadFile(dir.c_str()), 0);

    // A fresh reader without Initialize has no delimiters: the line is one word.
    CVELTRA2 fresh;
    EXPECT_EQ(fresh.LoadFile(File("f.cfg", "a{b}\n").c_str()), 1);
    EXPECT_EQ(fresh.GetTokenCount(), 1);
}

// A file far larger than any script is refused by its size before a line is
// read, with its name and size: a valid script behind which the file runs on
// in zeros (sparse) past the bound, and a gigabyte of NUL bytes, which is read
// in room far smaller than its size.
TEST_F(Veltra2Test, FilesFarLargerThanAnyScriptAreRefusedByTheirSize)
{
    namespace fs = std::filesystem;
    const fs::path past = File("past.cfg", "Block { A = 1 }\n");
    fs::resize_file(past, CLineRead::kMaxScriptBytes + 1);
    const fs::path huge = File("Tarvo.cfg", "");
    fs::resize_file(huge, 1ll << 30);
    for (const fs::path& file : {past, huge}) {
        ResetLog();
        const int result = mztest::RunWithAddressLimit(64u << 20, [&] {
            CVELTRA2 reader;
            reader.Initialize();
            return reader.LoadFile(file.c_str()) == 0 && reader.GetTokenCount() == 0 ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << file;
        EXPECT_EQ(Errors(), "[error] CLineRead::Open : ファイル[" + file.string() + "]は " +
                                std::to_string(fs::file_size(file)) + " バイトあり、スクリプトとして読める大きさ(" +
                                std::to_string(CLineRead::kMaxScriptBytes) + " バイト)を超えています。\n");
        fs::remove(file);
    }
}

// A script at the bound in its costliest form, a token for every byte on one
// line, reads in a few hundred megabytes: about 30 bytes a byte, where the line
// reader and the block reader each hold the tokens.
TEST_F(Veltra2Test, AScriptAtTheBoundReadsInAFewHundredMegabytes)
{
    namespace fs = std::filesystem;
    const fs::path file = File("braces.cfg", std::string(static_cast<size_t>(CLineRead::kMaxScriptBytes), '{'));
    const int result = mztest::RunWithAddressLimit(512u << 20, [&] {
        CVELTRA2 reader;
        reader.Initialize();
        return reader.LoadFile(file.c_str()) == 1 && reader.GetTokenCount() == CLineRead::kMaxScriptBytes ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Errors(), "");
    fs::remove(file);
}

TEST_F(Veltra2Test, BraceMatching)
{
    CVELTRA2 r;
    ASSERT_EQ(Load(r, "{ a { '{' b } '}' } { c"), 1);
    EXPECT_EQ(r.GetCloseBraceIndex(0), 7);
    EXPECT_EQ(r.GetCloseBraceIndex(2), 5);
    EXPECT_EQ(r.GetCloseBraceIndex(1), -1);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(r.GetCloseBraceIndex(8), -1);
    const std::string file = (dir / "s.cfg").string();
    EXPECT_EQ(Errors(),
              "[error] CVELTRA2::GetToken : " + file + "(1):指定されたインデックス番号が大きすぎます。\n"
              "[error] VELTRA2::GetCloseBraceIndex : " + file + "(1):トークン取得に失敗しました。\n");
}

CDObjArray<CGStr> Names(std::initializer_list<const char*> names)
{
    CDObjArray<CGStr> out(10);
    for (const char* n : names) out.Add(CGStr(n));
    return out;
}

// Reads the block table, which derived readers use.
struct ProbeReader : CVELTRA2 {
    int32_t Index(const char* n) { return m_blockTable.Find(n); }
};

TEST_F(Veltra2Test, TopLevelBlocks)
{
    ProbeReader r;
    ASSERT_EQ(Load(r, "Skip { Wanted { x } }\n"
                      "Wanted { 1 }\n"
                      "{ loose }\n"
                      "Wanted { 2 '}' }\n"
                      "Other { }\n"),
              1);
    ASSERT_EQ(r.TakeInBlockTop(Names({"Wanted", "Absent"}), 0), 1);
    EXPECT_EQ(r.HasBlock("Wanted"), 1);
    EXPECT_EQ(r.HasBlock("Absent"), 0);
    EXPECT_EQ(r.HasBlock("Skip"), 0);
    // The second top-level block wins; the one nested in Skip is never seen.
    EXPECT_EQ(r.Index("Wanted"), 15);
    int32_t v = 0;
    EXPECT_EQ(r.GetLong(16, v), 17);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(Errors(), "");

    EXPECT_EQ(r.TakeInBlockTop(Names({"Wanted", "Absent", "Gone"}), 1), 0);
    const std::string file = (dir / "s.cfg").string();
    EXPECT_EQ(Errors(),
              "[error] CVELTRA2::TakeInBlockTop : " + file + ":ブロック[Absent]が存在しません。\n"
              "[error] CVELTRA2::TakeInBlockTop : " + file + ":ブロック[Gone]が存在しません。\n");
}

TEST_F(Veltra2Test, UnclosedBlocks)
{
    struct Case {
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Named with the line of the block that does not close.
        {"A { }\nB { {\n}\n", "s.cfg(2):閉じブレースを検出できませんでした。"},
        {"Other { }\n{ x\n", "s.cfg(2):閉じブレースを検出できませんでした。"},
        {"A = 1\n", "s.cfg(1):[{]が予想される所に[=]が記述されています。"},
        {"x A\n", "s.cfg(1):指定されたインデックス番号が大きすぎます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ResetLog();
        CVELTRA2 r;
        ASSERT_EQ(Load(r, c.script), 1);
        EXPECT_EQ(r.TakeInBlockTop(Names({"A", "B"}), 0), 0);
        EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
        // The place is kept for the program's box.
        EXPECT_EQ(LastScriptFault().Text(), (dir / "s.cfg").string() + c.message.substr(c.message.find("s.cfg") + 5, 3));
    }
}

// Why a file was refused goes with the next fault only when that fault is about
// the file (a file a line names, else the script), and only once: a refusal no
// fault followed is never shown for another file.
TEST(ScriptFault, TakesTheRefusalOfItsOwnFileOnce)
{
    struct Case {
        const char* refused;
        const char* file;
        const char* subject;
        const char* reason;
    } cases[] = {
        {"a.png", "s.cfg", "a.png", "R"},
        {"s.cfg", "s.cfg", nullptr, "R"},
        {"a.png", "s.cfg", "b.png", ""},
        {"a.png", "a.png", "b.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + " " + c.file + " " + (c.subject ? c.subject : ""));
        NoteFileRefusal(c.refused, "R");
        NoteScriptFault(c.file, 2, c.subject);
        EXPECT_EQ(LastScriptFault().reason, c.reason);
        NoteScriptFault(c.file, 3, c.subject);
        EXPECT_EQ(LastScriptFault().reason, "") << "taken once";
    }
    NoteScriptFault(nullptr, 0);
}

}  // namespace

// A reader of entries "A" (one token, counted with the extra argument) and
// "B" (always fails, silently).
struct WordReader : CVELTRA2 {
    int32_t A(int32_t i, int& count)
    {
        ++count;
        return i + 1;
    }
    int32_t B(int32_t) { return -1; }
    int32_t Run(int32_t index, const CBlockTexts& texts, const char** failed, int& count)
    {
        using Read = int32_t (*)(WordReader&, int32_t, int&);
        static const CBlockWord<Read> kWords[] = {
            {"A", [](WordReader& r, int32_t i, int& n) { return r.A(i, n); }},
            {"B", [](WordReader& r, int32_t i, int&) { return r.B(i); }},
        };
        return ReadBlock(index, texts, kWords, failed, count);
    }
};

TEST_F(Veltra2Test, BlockLoopOpensEndsAndReportsAsEachReaderSaysTable)
{
    const std::string file = (dir / "s.cfg").string();
    const std::string at = file + "(1):";
    const std::string noIndex = "[error] CVELTRA2::GetToken : " + at + "指定されたインデックス番号が大きすぎます。\n";
    auto with = [](CBlockTexts t, auto change) {
        change(t);
        return t;
    };
    const CBlockTexts judge{"W::Judge"};
    const CBlockTexts brace{"W::Brace", BlockOpen::Brace};
    struct Case {
        std::string script;
        int32_t start;
        CBlockTexts texts;
        int32_t next;
        int count;
        const char* failed;
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"{ A A } A", 0, judge, 4, 2, nullptr, ""},
        {"{ }", 0, brace, 2, 0, nullptr, ""},
        {"A A }", 0, CBlockTexts{"W::In", BlockOpen::Inside}, 3, 2, nullptr, ""},
        {"A }", 0, judge, -1, 0, nullptr,
         "[error] CVELTRA2::JudgeToken : " + (dir / "s.cfg").string() + "(1):[{]が予想される所に[A]が記述されています。\n"},
        {"A }", 0, brace, -1, 0, nullptr, "[error] W::Brace : " + at + "開始ブレースがありません。\n"},
        {"A }", 0, with(brace, [](CBlockTexts& t) { t.braceWhere = "W::Other"; }), -1, 0, nullptr,
         "[error] W::Other : " + at + "開始ブレースがありません。\n"},
        // Tokens running out: quietly, as an unexpected end, or as a failed fetch.
        {"{ A", 0, judge, -1, 1, nullptr, noIndex},
        {"{ A", 0, with(judge, [](CBlockTexts& t) { t.end = BlockEnd::Eof; }), -1, 1, nullptr,
         noIndex + "[error] W::Judge : " + at + "不正なEOFが検出されました。\n"},
        {"{ A", 0, with(judge, [](CBlockTexts& t) { t.end = BlockEnd::TokenFailure; }), -1, 1, nullptr,
         noIndex + "[error] W::Judge : " + at + "トークンの取得に失敗しました。\n"},
        // An empty quote: an unexpected end, or an unknown word.
        {"{ A '' }", 0, judge, -1, 1, nullptr, "[error] W::Judge : " + at + "不正なEOFが検出されました。\n"},
        {"{ A '' }", 0, with(judge, [](CBlockTexts& t) { t.emptyIsEof = false; }), -1, 1, nullptr,
         "[error] W::Judge : " + file + " 1行目 不正なコマンド [] が指定されています。\n"},
        // Unknown words end the block, or are passed over.
        {"{\nA\nC A }", 0, judge, -1, 1, nullptr, "[error] W::Judge : " + file + " 3行目 不正なコマンド [C] が指定されています。\n"},
        {"{ C A }", 0, with(judge, [](CBlockTexts& t) { t.skipUnknown = true; }), 4, 1, nullptr,
         "[error] W::Judge : " + file + " 1行目 不正なコマンド [C] が指定されています。\n"},
        {"{ C }", 0, with(judge, [](CBlockTexts& t) { t.unknownWhere = "W::Other"; }), -1, 0, nullptr,
         "[error] W::Other : " + file + " 1行目 不正なコマンド [C] が指定されています。\n"},
        // A failing entry leaves its message to the reader.
        {"{ A B A }", 0, judge, -1, 1, "B", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WordReader r;
        ASSERT_EQ(Load(r, c.script), 1);
        ResetLog();
        int count = 0;
        const char* failed = "unset";
        EXPECT_EQ(r.Run(c.start, c.texts, &failed, count), c.next);
        EXPECT_EQ(count, c.count);
        EXPECT_STREQ(failed, c.failed);
        EXPECT_EQ(Errors(), c.errors);
    }
}
