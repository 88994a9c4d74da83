// The AVResource block read from real script files into the real sound unit
// and movie layer.
#include "media/av/AVConfig.h"
#include "media/av/SoundUnit.h"
#include "tests/media/av/MovieTestKit.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

// SetUp writes two WAVs into sound/, binds the sound unit to the movie window, initialises it, and
// registers a 64 × 64 texture named "movtex" as the movie texture target. TearDown releases the
// sound unit before the base fixture tears down.
class AVConfigTest : public DShowTest {
protected:
    void SetUp() override
    {
        DShowTest::SetUp();
        fs::create_directories("sound");
        WriteText("sound/shot.wav", ConstantWav(300, 100));
        WriteText("sound/bomb.wav", ConstantWav(600, 100));
        GetSoundUnit()->SetWindow(MovieWindow());
        ASSERT_EQ(GetSoundUnit()->Initialize(128), 1);
        // MovieTexture entries name this texture; the "unknown texture" case names one that is not
        // registered.
        target.Add("movtex", 64, 64, kMovieFormatX8R8G8B8);
        SetMovieTextureTarget(&target);
    }
    void TearDown() override
    {
        // Undoes SetUp's Initialize before the base fixture's own teardown.
        GetSoundUnit()->Release();
        DShowTest::TearDown();
    }
    // Writes the script and reads it with a fresh reader, as a scene does.
    int Read(const std::string& text)
    {
        WriteText("script.cfg", text);
        // A fresh reader for each script, so names from an earlier script are not carried over.
        reader = std::make_unique<CGAVConfig>();
        reader->Initialize();
        // -100 tells a file that failed to load apart from Exec's results of 0 and 1.
        if (!reader->LoadFile("script.cfg")) return -100;
        return reader->Exec();
    }

    MemoryTextureTarget target;
    std::unique_ptr<CGAVConfig> reader;
};

// The DGResource block is skipped. Wavs are numbered in the sound unit (Shot 0, Bomb 1). Audio,
// Movie and MovieTexture share one list in control, so BGM is 0, OP 1, Movie1 2 and the second BGM
// 3, four entries in all.
TEST_F(AVConfigTest, EntriesCreateResourcesByName)
{
    ASSERT_EQ(Read("DGResource\n{\n  Texture( x ) = ( 'x.png' )\n}\n"
                   "AVResource\n"
                   "{\n"
                   "  Wav( Shot ) = ( 'sound/shot.wav' , 4 )\n"
                   "  Wav( Bomb ) = ( 'SOUND\\Bomb.WAV' , 2 )   # either separator, any case\n"
                   "  Audio( BGM ) = ( 'music.ogg' , TRUE )\n"
                   "  Movie( OP ) = ( 'movie.ogv' , FALSE )\n"
                   "  MovieTexture( Movie1 ) = ( 'movie.ogv' , 'movtex' , TRUE )\n"
                   "  Audio( BGM ) = ( 'music.ogg' , FALSE )\n"
                   "}\n"),
              1);
    EXPECT_EQ(logs->Errors(), "");
    EXPECT_EQ(reader->GetWavIndex("Shot"), 0);
    EXPECT_EQ(reader->GetWavIndex("Bomb"), 1);
    EXPECT_EQ(GetSoundUnit()->GetIndex("Bomb"), 1);
    EXPECT_EQ(reader->GetMovieIndex("OP"), 1);
    EXPECT_EQ(reader->GetMovieIndex("Movie1"), 2);
    EXPECT_EQ(reader->GetAudioIndex("BGM"), 3) << "a name given twice maps to the later resource";
    EXPECT_EQ(control.GetCount(), 4);
    // Entry 0 is the first BGM, given TRUE; entry 3 is the second, given FALSE. OP has kind 0 and
    // Movie1 kind 1.
    EXPECT_EQ(control.GetAt(0)->GetLoop(), 1);
    EXPECT_EQ(control.GetAt(1)->GetKind(), 0);
    EXPECT_EQ(control.GetAt(2)->GetKind(), 1);
    EXPECT_EQ(control.GetAt(3)->GetLoop(), 0);
    EXPECT_EQ(reader->GetWavHash().Find("Shot"), 0);
    EXPECT_EQ(GetSoundUnit()->Play(reader->GetWavIndex("Shot"), 0), 1);
    // The reader goes; what it created stays.
    reader.reset();
    // The resources belong to control and the sound unit, not the reader, so they outlive it.
    EXPECT_EQ(control.GetCount(), 4);
    EXPECT_EQ(GetSoundUnit()->GetIndex("Shot"), 0);
}

TEST_F(AVConfigTest, ThirtyTwoVoicesAreTheMost)
{
    ASSERT_EQ(Read("AVResource { Wav( Shot ) = ( 'sound/shot.wav' , 32 ) }"), 1);
    const int32_t slot = reader->GetWavIndex("Shot");
    // A slot of 32 voices takes 32 plays at once, each one succeeding.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(GetSoundUnit()->Play(slot, 0), 1);
}

TEST_F(AVConfigTest, AScriptWithoutTheBlock)
{
    EXPECT_EQ(Read("DGResource\n{\n}\n"), 1);
    // Contains returns 0 for a name never given.
    EXPECT_EQ(reader->GetWavHash().Contains("x"), 0);
    EXPECT_EQ(control.GetCount(), 0);
    EXPECT_EQ(logs->Errors(), "");
}

TEST_F(AVConfigTest, AMissingNameIsMinusOneAndLogged)
{
    ASSERT_EQ(Read("AVResource { Wav( Shot ) = ( 'sound/shot.wav' , 1 ) }"), 1);
    EXPECT_EQ(reader->GetWavIndex("Shot"), 0);
    EXPECT_EQ(logs->Errors(), "");
    EXPECT_EQ(reader->GetWavIndex("Shoot"), -1);
    EXPECT_EQ(reader->GetAudioIndex("BGM"), -1);
    EXPECT_EQ(reader->GetMovieIndex("Movie1"), -1);
    EXPECT_EQ(logs->Errors(), "[error] CGAVConfig::GetWavIndex : [Shoot] は定義されていません。\n"
                              "[error] CGAVConfig::GetAudioIndex : [BGM] は定義されていません。\n"
                              "[error] CGAVConfig::GetMovieIndex : [Movie1] は定義されていません。\n");
    // The -1 of an unknown name makes Play return 0.
    EXPECT_EQ(GetSoundUnit()->Play(reader->GetWavIndex("Shoot"), 0), 0) << "and plays nothing";
}

// Each case gives Exec's result, the exact error lines and whether wav A survives; A stays only
// where it was added before the failing line.
TEST_F(AVConfigTest, BrokenScripts)
{
    const std::string execFailed = "[error] CGAVConfig::Exec : AVResource ブロックの処理中にエラーが発生しました。\n";
    struct Case {
        const char* what;
        std::string script;
        int result;
        std::string errors;
        int wavsKept;
    } cases[] = {
        {"misspelt keyword", "AVResource\n{\n  Wav( A ) = ( 'sound/shot.wav' , 1 )\n  Wave( B ) = ( 'sound/bomb.wav' , 1 )\n}\n", 0,
         "[error] CGDIConfig::ExecAVResource : script.cfg 4行目 不正なコマンド [Wave] が指定されています。\n" + execFailed, 1},
        {"unknown texture",
         "AVResource {\n MovieTexture( M ) = ( 'movie.ogv' , 'nope' , TRUE )\n}", 0,
         "[error] CMovieTextureRenderer::ApplyTexture : テクスチャ[nope]が見つかりませんでした"
         "[error] CDShowInterface::ReadyMovieTexture : テクスチャレンダラにテクスチャを割り付けられませんでした。\n"
         "[error] CDShowControl::AddMovieTexture : ファイル再生の準備に失敗しました。\n"
         "[error] CGAVConfig::OnAVResourceMovieTexture : ムービーテクスチャの追加に失敗しました。\n" + execFailed, 0},
        {"missing wav", "AVResource { Wav( A ) = ( 'sound/none.wav' , 1 ) }", 0,
         "[error] CGAVConfig::OnAVResourceWav : script.cfg(1):WAVの追加に失敗しました。[sound/none.wav]\n" + execFailed, 0},
        {"missing music", "AVResource { Audio( BGM ) = ( 'none.ogg' , TRUE ) }", 0,
         "[error] CDShowInterface::ReadyContents : ファイル none.ogg を RenderFile できませんでした。\n"
         "[error] CDShowInterface::ReadyAudio : ファイル none.ogg の再生準備に失敗しました。\n"
         "[error] CDShowControl::AddAudio : ファイル再生の準備に失敗しました。\n"
         "[error] CGAVConfig::OnAVResourceAudio : Audioの追加に失敗しました。\n" + execFailed, 0},
        {"flag in the wrong case", "AVResource\n{\n Movie( OP ) = ( 'movie.ogv' , True )\n}", 0,
         "[error] CVELTRA2::GetBool : script.cfg [3]行目 TRUE/FALSE が予想される所に[True]が記述されています。\n" + execFailed, 0},
        {"missing parenthesis", "AVResource\n{\n Wav( A ) = ( 'sound/shot.wav' , 1 \n}", 0,
         "[error] CVELTRA2::JudgeToken : script.cfg(4):[)]が予想される所に[}]が記述されています。\n" + execFailed, 0},
        {"empty keyword", "AVResource { Wav( A ) = ( 'sound/shot.wav' , 1 ) '' }", 0,
         "[error] CGAVConfig::ExecAVResource : script.cfg(1):不正なEOFが検出されました。\n" + execFailed, 1},
        // Each voice is a mixer channel: a count past the bound is a fault of the script.
        {"buffers past 32", "AVResource\n{\n  Wav( A ) = ( 'sound/shot.wav' , 33 )\n}\n", 0,
         "[error] CGAVConfig::OnAVResourceWav : script.cfg(3):バッファ数[33]が上限(32)を超えています。\n" + execFailed, 0},
        {"buffers past 32 bits", "AVResource { Wav( B ) = ( 'sound/shot.wav' , 4 )\n Wav( A ) = ( 'sound/shot.wav' , 4294967295 ) }", 0,
         "[error] CGAVConfig::OnAVResourceWav : script.cfg(2):バッファ数[4294967295]が上限(32)を超えています。\n" + execFailed, 0},
    };
    for (const auto& c : cases) {
        // Named from the case's index, so each capture holds only that case's errors.
        LogCapture one(std::string("script-") + std::to_string(&c - cases));
        EXPECT_EQ(Read(c.script), c.result) << c.what;
        EXPECT_EQ(one.Errors(), c.errors) << c.what;
        EXPECT_EQ(reader->GetWavHash().Contains("A"), c.wavsKept) << c.what << ": entries before the failure stay";
        // Empties control and the sound unit, so indexes start from zero again in the next case.
        control.RemoveAll();
        GetSoundUnit()->RemoveAll();
    }
}

TEST_F(AVConfigTest, LoopingWithoutAWindowMessageFailsTheEntry)
{
    // Message 0 gives control no window message, which a looping movie needs.
    control.SetWindow(MovieWindow(), 0);
    EXPECT_EQ(Read("AVResource { Movie( OP ) = ( 'movie.ogv' , TRUE ) }"), 0);
    EXPECT_EQ(logs->Errors(),
              "[error] CDShowControl::AddMovie : 繰り返しをTRUEにするには、ウィンドウメッセージが指定されている必要があります。\n"
              "[error] CGAVConfig::OnAVResourceMovie : ムービーの追加に失敗しました。\n"
              "[error] CGAVConfig::Exec : AVResource ブロックの処理中にエラーが発生しました。\n");
    EXPECT_EQ(reader->GetMovieIndex("OP"), -1);
}

TEST_F(AVConfigTest, SoundsOnlyReadsMusicAndMoviesWithoutCreatingThem)
{
    // Looping entries would fail with no window message, so an empty log shows they were never
    // created.
    control.SetWindow(MovieWindow(), 0);  // looping music could not be made
    WriteText("script.cfg", "AVResource\n{\n"
                            "  Audio( BGM ) = ( 'music.ogg' , TRUE )\n"
                            "  Movie( OP ) = ( 'movie.ogv' , TRUE )\n"
                            "  MovieTexture( M ) = ( 'movie.ogv' , 'movtex' , TRUE )\n"
                            "  Wav( Shot ) = ( 'sound/shot.wav' , 4 )\n"
                            "}\n");
    reader = std::make_unique<CGAVConfig>();
    reader->Initialize();
    // Must be set before Exec for the Audio and Movie entries to be skipped.
    reader->SetSoundsOnly(true);
    ASSERT_TRUE(reader->LoadFile("script.cfg"));
    EXPECT_EQ(reader->Exec(), 1);
    EXPECT_EQ(logs->Errors(), "");
    EXPECT_EQ(control.GetCount(), 0);
    EXPECT_EQ(GetSoundUnit()->GetIndex("Shot"), 0);
    // The entries are still checked.
    WriteText("script.cfg", "AVResource { Audio( BGM ) = ( 'music.ogg' , MAYBE ) Wav( Shot ) = ( 'sound/shot.wav' , 4 ) }");
    reader = std::make_unique<CGAVConfig>();
    reader->Initialize();
    reader->SetSoundsOnly(true);
    ASSERT_TRUE(reader->LoadFile("script.cfg"));
    // MAYBE is not a flag, so Exec fails even though the entry is not created.
    EXPECT_EQ(reader->Exec(), 0);
}

TEST_F(AVConfigTest, WithoutASoundDeviceEveryWavIsSlotZero)
{
    // Initialize still returns 1 with an unknown driver; the dummy driver is then selected again
    // for what follows.
    UseAudioDriver("no-such-driver");
    ASSERT_EQ(GetSoundUnit()->Initialize(128), 1);
    UseAudioDriver("dummy");
    // Remembers the log length so the later check sees only lines added by the script.
    const size_t said = logs->Errors().size();  // the sound unit's own line
    ASSERT_EQ(Read("AVResource { Wav( A ) = ( 'sound/shot.wav' , 1 ) Wav( B ) = ( 'sound/none.wav' , 1 ) }"), 1);
    EXPECT_EQ(reader->GetWavIndex("A"), 0);
    // B's file does not exist, yet it gets slot 0 too and logs nothing.
    EXPECT_EQ(reader->GetWavIndex("B"), 0);
    EXPECT_EQ(logs->Errors().substr(said), "") << "the sounds are not even read";
}

} // namespace
