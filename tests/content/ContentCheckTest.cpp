// The content check on copies of the working folder with one fault each: it
// must name the file, the line and the name. Scripts are copied, media files
// linked, so a case costs only the scenes it runs.
#include "content/check/ContentCheck.h"
#include "content/check/ContentCheckHost.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using mztest::ReadText;

void Write(const fs::path& p, const std::string& s)
{
    ASSERT_TRUE(mztest::WriteText(p, s)) << p;
}

// Replaces the first occurrence of from; fails the test when it is absent.
void Edit(const fs::path& p, const std::string& from, const std::string& to)
{
    std::string s = ReadText(p);
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    Write(p, s.replace(at, from.size(), to));
}

int LineOf(const fs::path& p, const std::string& text)
{
    std::string s = ReadText(p);
    size_t at = s.find(text);
    return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(s.begin(), s.begin() + at, '\n'));
}

// Boss data for stage 1 naming properties of the shipped Stage1Prop.cfg.
std::string StageOneBossData(const std::string& bossProperty, bool dropLastKey)
{
    std::string s;
    for (const char* e : {"MBoss_Appear", "MBoss", "Boss_Appear", "Boss"})
        for (const char* l : {"Z", "S", "M", "H"}) {
            std::string key = std::string("ST1_") + e + "_" + l;
            if (dropLastKey && key == "ST1_Boss_H") continue;
            std::string prop = std::string(e) == "Boss" && std::string(l) == "H" ? bossProperty : "St1_MBoss";
            s += key + " = " + prop + " ( 400 , 0 , 0 )\r\n";
        }
    return s;
}

// The check's graphics layer, movie layer and sound unit, set up once for the
// program as the game sets them up; each case then works in its own copy.
class CheckHost : public ::testing::Environment {
public:
    void SetUp() override
    {
        const fs::path home = fs::current_path();
        fs::current_path(MZ_RUN_DIR);
        ready = host.Start(error);
        fs::current_path(home);
    }
    void TearDown() override { host.Stop(); }

    static inline bool ready = false;
    static inline std::string error;

private:
    CContentCheckHost host;
};

[[maybe_unused]] ::testing::Environment* const g_checkHost = ::testing::AddGlobalTestEnvironment(new CheckHost);

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CheckHost::ready) << CheckHost::error;
        m_home = fs::current_path();
        m_copy = m_home / "set";
        fs::remove_all(m_copy);
        fs::create_directories(m_copy);
        const fs::path run = MZ_RUN_DIR;
        fs::copy_file(run / "Tarvo.cfg", m_copy / "Tarvo.cfg");
        for (const auto& e : fs::recursive_directory_iterator(run / "Resource")) {
            fs::path to = m_copy / fs::relative(e.path(), run);
            if (e.is_directory()) fs::create_directories(to);
            else if (e.path().extension() == ".cfg") fs::copy_file(e.path(), to);
            else fs::create_symlink(e.path(), to);
        }
        fs::current_path(m_copy);
    }
    void TearDown() override
    {
        if (!m_home.empty()) fs::current_path(m_home);
    }

    std::vector<ContentFault> Check(std::vector<std::string> scenes, std::vector<int> characters = {0})
    {
        CContentCheck check;
        check.SetScenes(std::move(scenes));
        check.SetCharacters(std::move(characters));
        return check.Run();
    }

    static std::string All(const std::vector<ContentFault>& faults)
    {
        std::string s;
        for (const ContentFault& f : faults) s += f.Text() + "\n";
        return s;
    }

    fs::path m_home, m_copy;
};

// A case's description as a test name: letters and digits, the rest '_'.
std::string CaseName(const char* what)
{
    std::string name = what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

TEST_F(ContentCheckTest, TheShippedTitleAndFirstStagePassWithTheirBossData)
{
    Write("Resource/BossData.cfg", StageOneBossData("St1_MBoss", false));
    std::vector<ContentFault> faults = Check({"title", "stage1"});
    EXPECT_TRUE(faults.empty()) << All(faults);
}

struct FaultCase {
    const char* what;
    std::vector<std::string> scenes;
    std::function<void()> spoil;
    std::string file, name, message;
    std::function<int()> line; // the line the fault must name; 0 for none
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.what;
}

const char kCommon[] = "Resource/Common/StageCommon.cfg";
const char kStageOneProps[] = "Resource/Stage1/Stage1Prop.cfg";
const char kStageOneMap[] = "Resource/Stage1/EneMap.cfg";
const char kTitle[] = "Resource/Title/Title.cfg";

const FaultCase kFaults[] = {
    {"a misspelt sprite", {"title"}, [] { Edit(kCommon, "Sprite( Pulse )", "Sprite( Pulze )"); }, kCommon, "Pulse",
     "did you mean Pulze?", [] { return LineOf(kCommon, "Sprite( Pulze )"); }},
    {"a series with a gap", {"title"},
     [] {
         std::string s = ReadText(kCommon);
         size_t at = s.find("SpriteMatrix( SCORE_ )");
         size_t end = s.find("10 , 1 , 0 )", at);
         Write(kCommon, s.replace(end, 2, "9 "));
     },
     kCommon, "SCORE_0", "breaks at +9", [] { return LineOf(kCommon, "SpriteMatrix( SCORE_ )"); }},
    {"a boss-data key naming no property", {"stage1"},
     [] { Write("Resource/BossData.cfg", StageOneBossData("MBossGhost", false)); }, "Resource/BossData.cfg", "ST1_Boss_H",
     "names MBossGhost", [] { return LineOf("Resource/BossData.cfg", "ST1_Boss_H"); }},
    {"a boss-data key left out", {"stage1"}, [] { Write("Resource/BossData.cfg", StageOneBossData("St1_MBoss", true)); },
     "Resource/BossData.cfg", "ST1_Boss_H", "key missing", [] { return 0; }},
    {"a property's misspelt mover", {"stage1"},
     [] { Edit(kStageOneProps, "Mover( NeedleMove )", "Mover( NeedleMvoe )"); }, kStageOneProps, "NeedleMvoe",
     "names no MoverDesc; did you mean NeedleMove?", [] { return LineOf(kStageOneProps, "Mover( NeedleMvoe )"); }},
    {"a property's drawer that is not there", {"stage1"},
     [] { Edit(kStageOneProps, "Drawer( ShotBBody )", "Drawer( Nowhere )"); }, kStageOneProps, "Nowhere",
     "names no DrawerDesc", [] { return LineOf(kStageOneProps, "Drawer( Nowhere )"); }},
    // The map stops at the session it cannot find: named with its line.
    {"an enemy map naming a session it does not define", {"stage1"},
     [] { Edit(kStageOneMap, "SessionBlock( 150 , Swoops )", "SessionBlock( 150 , Swoosp )"); }, kStageOneMap, "Swoosp",
     "enemy map fails to load", [] { return LineOf(kStageOneMap, "Swoosp"); }},
    {"the reader's own line of that map", {"stage1"},
     [] { Edit(kStageOneMap, "SessionBlock( 150 , Swoops )", "SessionBlock( 150 , Swoosp )"); }, kStageOneMap, "-",
     "CGEneMapReader::OnEneMapSessionBlock : Resource/Stage1/EneMap.cfg(", [] { return LineOf(kStageOneMap, "Swoosp"); }},
    // Names and lines the readers' own words give (UTF-8 in their log).
    {"a drawer's first pattern that is no 3D object", {"stage1"},
     [] { Edit(kStageOneProps, "FirstPattern\t= Boss1", "FirstPattern\t= Bos1"); }, kStageOneProps, "Bos1",
     "CGDrawerDesc::NameResolve", [] { return LineOf(kStageOneProps, "= Bos1"); }},
    {"a drawer setting misspelt", {"stage1"},
     [] { Edit(kStageOneProps, "FirstPattern\t= Boss1", "FirstPatern\t= Boss1"); }, kStageOneProps, "-", "[FirstPatern]",
     [] { return LineOf(kStageOneProps, "FirstPatern"); }},
    // A name only a command's resolution reports, in its own words.
    {"a time chart's sound that is no Wav of the scene", {"stage1"},
     [] { Edit(kStageOneProps, "\t\tAddAlpha( 32 , -0.5 )", "\t\tPlayWav( 10 , Nowhere )\r\n\t\tAddAlpha( 32 , -0.5 )"); },
     kStageOneProps, "Nowhere", "CGComSet::NameResolve_PlayWav", [] { return LineOf(kStageOneProps, "PlayWav( 10 , Nowhere )"); }},
    // The picture's reader stops before the sounds' reader does: its lines
    // that name no place of their own are placed where it stopped.
    {"a picture and a sound of one script that are not there", {"title"},
     [] {
         Edit(kTitle, "'Resource/Art/Title/Title.png'", "'Resource/Art/Title/Nowhere.png'");
         Edit(kTitle, "'Resource/Sound/decide.wav'", "'Resource/Sound/nowhere.wav'");
     },
     kTitle, "-", "CDGTexture::LoadTextureFile", [] { return LineOf(kTitle, "Nowhere.png"); }},
    {"one Wav too many for a scene", {"title"},
     [] {
         // StageCommon has 8 and the title 1: 120 more make 129.
         std::string more;
         for (int i = 0; i < 120; ++i) more += "\tWav( Extra" + std::to_string(i) + " ) = ( 'Resource/Sound/cursor.wav' , 1 )\r\n";
         Edit(kTitle, "\tWav( Decide )", more + "\tWav( Decide )");
     },
     kTitle, "title", "129 Wav entries", [] { return 0; }},
};

class EachFault : public ContentCheckTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EachFault, IsNamedWithFileLineAndName)
{
    const FaultCase& c = GetParam();
    c.spoil();
    if (c.name != "ST1_Boss_H" && !fs::exists("Resource/BossData.cfg"))
        Write("Resource/BossData.cfg", StageOneBossData("St1_MBoss", false));
    std::vector<ContentFault> faults = Check(c.scenes);
    auto f = std::find_if(faults.begin(), faults.end(), [&](const ContentFault& x) {
        return x.file == c.file && x.name == c.name && x.message.find(c.message) != std::string::npos;
    });
    ASSERT_NE(f, faults.end()) << All(faults);
    EXPECT_EQ(f->line, c.line()) << f->Text();
    // Each of the readers' lines is a fault of its own.
    for (const ContentFault& x : faults)
        EXPECT_EQ(mztest::Count(x.message, "[error]"), x.message.rfind("reader: ", 0) == 0 ? 1u : 0u) << x.Text();
}

INSTANTIATE_TEST_SUITE_P(ContentCheck, EachFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return CaseName(info.param.what); });

// A script cut short, as a broken copy leaves it: each line the readers wrote
// about it names a line, and those that name no place of their own (the
// reader's summary, the check's "fails to load") name the line where reading
// stopped, the opening of the block that never closes, where the game's
// failure box points.
struct CutCase {
    const char* what;
    std::string file;
    std::function<void()> cut;
    std::function<int()> stopped;
    std::vector<std::string> placeless; // messages that name no line of their own
};

void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.what;
}

void CutAt(const std::string& file, const std::string& text)
{
    std::string s = ReadText(file);
    const size_t at = s.find(text);
    ASSERT_NE(at, std::string::npos) << text;
    Write(file, s.substr(0, at));
}

const char kStageOneChips[] = "Resource/Stage1/ChipMap.cfg";

const CutCase kCuts[] = {
    {"an enemy map cut after its fifth line", kStageOneMap, [] { CutAt(kStageOneMap, "\t# Five darts"); },
     [] { return LineOf(kStageOneMap, "EneMapSession") + 1; },
     {"reader: [error] CGEneMapReader::Exec :", "enemy map fails to load"}},
    {"an enemy map cut inside its map block", kStageOneMap, [] { CutAt(kStageOneMap, "Pincer )\r\n\tSessionBlock( 1050"); },
     [] { return LineOf(kStageOneMap, "EneMap\r\n{") + 1; },
     {"reader: [error] CGEneMapReader::Exec :", "enemy map fails to load"}},
    {"a chip map cut in half", kStageOneChips,
     [] {
         const std::string s = ReadText(kStageOneChips);
         CutAt(kStageOneChips, s.substr(s.size() / 2));
     },
     [] { return LineOf(kStageOneChips, "ChipMapSetting") + 1; }, {"chip map fails to load"}},
};

class AScriptCutShort : public ContentCheckTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(AScriptCutShort, IsNamedWhereReadingStopped)
{
    const CutCase& c = GetParam();
    c.cut();
    Write("Resource/BossData.cfg", StageOneBossData("St1_MBoss", false));
    const std::vector<ContentFault> faults = Check({"stage1"});
    const int stopped = c.stopped();
    ASSERT_GT(stopped, 1);
    for (const std::string& m : c.placeless) {
        auto f = std::find_if(faults.begin(), faults.end(),
                              [&](const ContentFault& x) { return x.file == c.file && x.message.find(m) != std::string::npos; });
        ASSERT_NE(f, faults.end()) << m << "\n" << All(faults);
        EXPECT_EQ(f->line, stopped) << f->Text();
    }
    for (const ContentFault& f : faults) {
        if (f.file == c.file && f.message.rfind("reader: ", 0) == 0) {
            EXPECT_GT(f.line, 0) << f.Text();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ContentCheck, AScriptCutShort, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return CaseName(info.param.what); });

TEST_F(ContentCheckTest, AScriptTheReadersCannotParseIsAFaultNotACrash)
{
    Write("Resource/Title/Title.cfg", "DGResource\r\n{\r\n\tSprite( Broken ) = ( Title , 0 , 0\r\n");
    std::vector<ContentFault> faults = Check({"title"});
    ASSERT_FALSE(faults.empty());
    bool named = false;
    for (const ContentFault& f : faults) named |= f.file == "Resource/Title/Title.cfg";
    EXPECT_TRUE(named) << All(faults);
}

} // namespace
