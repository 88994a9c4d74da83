/*
 * Reads the "AVResource" block of a resource script and turns each entry into a playable resource.
 * Exec finds the block, ExecAVResource hands each keyword to its On… handler, and each handler
 * parses its entry with the shared token readers. The handler then creates the resource through
 * the process-wide DShow control or sound unit and stores the returned index under the script's
 * name in one of three tables. With m_soundsOnly set, Audio, Movie and MovieTexture entries are
 * still parsed but create nothing, while Wav entries are always created.
 */
#include "media/av/AVConfig.h"

#include "base/LogFile.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"

namespace {

// op is only the getter's name for the error line. Contains is asked first so an unknown or null
// name yields -1 rather than whatever Find returns.
int32_t Lookup(CGHash<int32_t>& table, const char* name, const char* op)
{
    if (!table.Contains(name)) {
        PrintError("CGAVConfig::%s : [%s] は定義されていません。\n", op, name ? name : "");
        return -1;
    }
    return table.Find(name);
}

} // namespace

CGAVConfig::CGAVConfig() = default;

// The tables hold only indexes, so emptying them releases no movie, music or sound.
CGAVConfig::~CGAVConfig()
{
    m_audio.RemoveAll();
    m_movie.RemoveAll();
    m_wav.RemoveAll();
}

int CGAVConfig::Exec()
{
    CDObjArray<CGStr> names(10);
    names.Add(CGStr("AVResource"));
    // A script without an AVResource block still succeeds with all three tables empty; only a
    // failed read of the block tops returns 0.
    if (!TakeInBlockTop(names, 0)) return 0;
    if (!HasBlock("AVResource")) return 1;
    if (ExecAVResource(m_blockTable.Find("AVResource")) < 0) {
        PrintError("CGAVConfig::Exec : AVResource ブロックの処理中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

int32_t CGAVConfig::ExecAVResource(int32_t index)
{
    // Maps each keyword that may appear inside the block to its handler, for ReadBlock to dispatch
    // on.
    static const CBlockWord<int32_t (CGAVConfig::*)(int32_t)> kWords[] = {
        {"Audio", &CGAVConfig::OnAVResourceAudio},
        {"Movie", &CGAVConfig::OnAVResourceMovie},
        {"MovieTexture", &CGAVConfig::OnAVResourceMovieTexture},
        {"Wav", &CGAVConfig::OnAVResourceWav},
    };
    CBlockTexts texts{"CGAVConfig::ExecAVResource", BlockOpen::Brace};
    // These two lines have always named the input script's reader; kept so.
    texts.braceWhere = texts.unknownWhere = "CGDIConfig::ExecAVResource";
    return ReadBlock(index, texts, kWords, nullptr);
}

int32_t CGAVConfig::ReadHead(int32_t i, const char* keyword, CGStr& name, CGStr& file)
{
    // Each reader returns the index of the next token or a negative value, and || stops at the
    // first failure. For Movie(intro)=(intro.mpg,1) this consumes everything up to intro.mpg and
    // returns the index of the comma.
    if ((i = JudgeToken(i, keyword)) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetToken(i, name)) < 0 ||
        (i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0 ||
        (i = GetToken(i, file)) < 0)
        return -1;
    return i;
}

// keyword ( name ) = ( file , loop ): a movie or a music graph.
int32_t CGAVConfig::OnFileLoopEntry(int32_t i, const char* keyword, bool audio, const char* failure)
{
    CGStr name, file;
    int32_t loop = 0;
    // Full form is keyword ( name ) = ( file , loop ); GetBool fills loop, which goes unchanged to
    // the control.
    if ((i = ReadHead(i, keyword, name, file)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, loop)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    // The return comes after the parse, so syntax errors are still reported and the caller still
    // gets the index past the entry.
    if (m_soundsOnly) return i;
    CDShowControl* control = GetDShowControl();
    // The control answers -1 on failure; any other value is a real index, 0 included.
    int32_t index = audio ? control->AddAudio(file.GetText(), loop) : control->AddMovie(file.GetText(), loop);
    if (index == -1) {
        PrintError("%s", failure);
        return -1;
    }
    (audio ? m_audio : m_movie).SetAt(name, index);
    return i;
}

int32_t CGAVConfig::OnAVResourceMovie(int32_t i)
{
    return OnFileLoopEntry(i, "Movie", false, "CGAVConfig::OnAVResourceMovie : ムービーの追加に失敗しました。\n");
}

int32_t CGAVConfig::OnAVResourceAudio(int32_t i)
{
    return OnFileLoopEntry(i, "Audio", true, "CGAVConfig::OnAVResourceAudio : Audioの追加に失敗しました。\n");
}

int32_t CGAVConfig::OnAVResourceMovieTexture(int32_t i)
{
    CGStr name, file, texture;
    int32_t loop = 0;
    // MovieTexture ( name ) = ( file , texture , loop ) stores into m_movie, so Movie and
    // MovieTexture names share one table and one GetMovieIndex.
    if ((i = ReadHead(i, "MovieTexture", name, file)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetToken(i, texture)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, loop)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    if (m_soundsOnly) return i;
    int32_t index = GetDShowControl()->AddMovieTexture(file.GetText(), texture.GetText(), loop);
    if (index == -1) {
        PrintError("CGAVConfig::OnAVResourceMovieTexture : ムービーテクスチャの追加に失敗しました。\n");
        return -1;
    }
    m_movie.SetAt(name, index);
    return i;
}

int32_t CGAVConfig::OnAVResourceWav(int32_t i)
{
    CGStr name, file;
    int32_t buffers = 0;
    // The line is read before the parse moves i, so errors point at the entry's first token.
    const int32_t line = GetLine(i);
    if ((i = ReadHead(i, "Wav", name, file)) < 0 || (i = JudgeToken(i, ",")) < 0) return -1;
    // The count's own text is kept before GetLong converts it, so the error can echo it exactly as
    // the script wrote it.
    const char* count = TokenText(i);
    if ((i = GetLong(i, buffers)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    // Only the upper bound is checked; with a limit of 8, "9" is refused and "8" accepted.
    if (buffers > CDSoundBuffer::kMaxBuffers) {
        PrintError("CGAVConfig::OnAVResourceWav : %s(%d):バッファ数[%s]が上限(%d)を超えています。\n", ScriptName(), line,
                   count ? count : "", CDSoundBuffer::kMaxBuffers);
        return -1;
    }
    // Wav entries ignore m_soundsOnly: sound effects are created in every mode.
    int32_t index = GetSoundUnit()->AddWav(file.GetText(), name.GetText(), buffers);
    if (index == -1) {
        // The sound that cannot be read and the line that names it.
        const char* wav = file.GetText() ? file.GetText() : "";
        // The script, line and file go both to NoteScriptFault and to the error line.
        NoteScriptFault(ScriptName(), line, wav);
        PrintError("CGAVConfig::OnAVResourceWav : %s(%d):WAVの追加に失敗しました。[%s]\n", ScriptName(), line, wav);
        return -1;
    }
    m_wav.SetAt(name, index);
    return i;
}

int32_t CGAVConfig::GetAudioIndex(const char* name)
{
    return Lookup(m_audio, name, "GetAudioIndex");
}

int32_t CGAVConfig::GetMovieIndex(const char* name)
{
    return Lookup(m_movie, name, "GetMovieIndex");
}

int32_t CGAVConfig::GetWavIndex(const char* name)
{
    return Lookup(m_wav, name, "GetWavIndex");
}
