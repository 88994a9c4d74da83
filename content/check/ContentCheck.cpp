/*
 * Reads every scene's resource, property, enemy-map, chip-map and boss-data scripts with the
 * game's own readers and turns what they report, and every name the game's code looks up but no
 * script defines, into ContentFault records. Run builds one SceneRun per scene, character and
 * stage variant; its constructor empties the graphics, sound and movie units and the property
 * manager, then scripts are read in a fixed order so that later lookups see what earlier reads
 * defined. One ErrorTap catches the readers' log lines in memory for the whole run. Each read
 * first clears the last noted script fault, and Harvest turns the caught lines into faults placed
 * at a line. Files that are pending go to the waiting list instead of the faults, and both lists
 * end up sorted with duplicates removed.
 */
#include "content/check/ContentCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "base/EditDistance.h"
#include "base/LogFile.h"
#include "content/check/ContentCatalogue.h"
#include "game/app/TarvoConfig.h"
#include "game/scenes/StageCommonResources.h"
#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControl.h"
#include "media/map/ChipMap.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/EneMap.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "scene/script/PropReader.h"
#include "scene/script/SystemConfig.h"

namespace fs = std::filesystem;

// Gives e.g. "Resource/Title/Title.cfg(12): Logo: sprite not defined"; a fault about a whole file
// prints "(0)".
std::string ContentFault::Text() const
{
    return file + "(" + std::to_string(line) + "): " + name + ": " + message;
}

namespace {

// Kind words for fault messages; "?" is returned only for a value outside the enum.
const char* KindName(NameKind k)
{
    switch (k) {
    case NameKind::Sprite: return "sprite";
    case NameKind::Object3D: return "3D object";
    case NameKind::Graphic: return "graphic";
    case NameKind::RenderTarget: return "render target";
    case NameKind::Font: return "text font";
    case NameKind::Wav: return "Wav";
    case NameKind::Audio: return "Audio";
    case NameKind::Movie: return "movie";
    }
    return "?";
}

// The entry keywords that define each kind in a resource script.
bool KeywordDefines(const std::string& keyword, NameKind k)
{
    // Missing and Series use this to consider only entries of the needed kind, so a near name of
    // another kind is never offered as a suggestion.
    switch (k) {
    case NameKind::Sprite: return keyword == "Sprite" || keyword == "SpriteMatrix";
    case NameKind::Object3D: return keyword == "Plate" || keyword == "Mesh" || keyword == "L2Mesh";
    case NameKind::Graphic: return keyword == "Graphic";
    case NameKind::RenderTarget: return keyword == "RTTexture" || keyword == "RTSurface";
    case NameKind::Font: return keyword == "TextFont";
    case NameKind::Wav: return keyword == "Wav";
    case NameKind::Audio: return keyword == "Audio";
    case NameKind::Movie: return keyword == "Movie" || keyword == "MovieTexture";
    }
    return false;
}

// Drops trailing digits: "Shot12" gives "Shot", "Boss" stays "Boss" and "12" gives "". Series
// checks only compare this prefix, so an empty stem matches any name.
std::string Stem(const std::string& name)
{
    size_t n = name.size();
    while (n > 0 && name[n - 1] >= '0' && name[n - 1] <= '9') --n;
    return name.substr(0, n);
}

// Entry names of a script with their lines, read with the game's tokenizer:
// "keyword ( name )" at any depth.
struct ScriptEntry {
    std::string keyword, name;
    // Line of the keyword token, as the tokenizer reports it.
    int line;
    // The name this entry gives its first resource: a sprite matrix names
    // its cells name0, name1, ...
    std::string First() const { return keyword == "SpriteMatrix" ? name + "0" : name; }
};

// Slides a four-token window over the whole file, so any "x ( y )" counts, whatever block it sits
// in. A file that fails to load gives an empty list. A null delimiters keeps the tokenizer's own
// header.
std::vector<ScriptEntry> EntriesOf(const std::string& path, const char* delimiters = nullptr)
{
    std::vector<ScriptEntry> out;
    CVELTRA2 t;
    t.Initialize();
    if (delimiters) t.SetTokenHeader(delimiters);
    if (!t.LoadFile(path.c_str())) return out;
    // i + 3 < count keeps all four indices in range; a file of fewer than four tokens gives no
    // entries.
    for (int32_t i = 0; i + 3 < t.GetTokenCount(); ++i) {
        CGStr k, open, name, close;
        t.GetToken(i, k), t.GetToken(i + 1, open), t.GetToken(i + 2, name), t.GetToken(i + 3, close);
        // Tokens without text are skipped, so a null never reaches the std::string members.
        if (open == "(" && close == ")" && k.GetText() && name.GetText())
            out.push_back({k.GetText(), name.GetText(), t.GetLine(i)});
    }
    return out;
}

// The first line where a token equals name, or 0.
int LineOfToken(const std::string& path, const std::string& name, const char* delimiters = nullptr)
{
    // The delimiters must match the script's syntax so that a name is a token of its own;
    // property, enemy-map and boss-data lookups pass their own sets.
    CVELTRA2 t;
    t.Initialize();
    if (delimiters) t.SetTokenHeader(delimiters);
    if (!t.LoadFile(path.c_str())) return 0;
    for (int32_t i = 0; i < t.GetTokenCount(); ++i) {
        CGStr s;
        t.GetToken(i, s);
        if (s == name.c_str()) return t.GetLine(i);
    }
    return 0;
}

// Splits property-script tokens at brackets, commas and comparison signs, so a name written as
// "name=" or "name)" is still found whole by LineOfToken.
const char kPropDelimiters[] = " \t\n#{}(),=!<>";

std::string TextOf(const CGStr& s)
{
    return s.GetText() ? s.GetText() : "";
}
// Indexed by the character number c, 0 to 3, used throughout; CheckBossData's letters "ZSMH"
// follow the same order.
const char* const kCharacterNames[4] = {"Zounds", "Sayuki", "Misaki", "Hitomi"};

// Error lines the readers write while one script is read, held in memory:
// no file to make in a folder that may refuse it, or to leave behind when a
// signal ends the check.
class ErrorTap {
public:
    // For the tap's lifetime the readers' error log goes to m_log at level 1; the destructor
    // unhooks it again.
    ErrorTap()
    {
        m_log.KeepInMemory();
        m_log.SetLevel(1);
        SetErrorLog(&m_log);
    }
    ~ErrorTap() { SetErrorLog(nullptr); }
    // Empties the log and splits it into lines, dropping a trailing '\r' and empty lines:
    // "a\r\n\nb" gives {"a", "b"}. Calling it and ignoring the result discards lines nobody should
    // report.
    std::vector<std::string> Take()
    {
        const std::string s = m_log.TakeText();
        std::vector<std::string> lines;
        size_t p = 0;
        while (p < s.size()) {
            size_t e = s.find('\n', p);
            if (e == std::string::npos) e = s.size();
            std::string l = s.substr(p, e - p);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (!l.empty()) lines.push_back(l);
            // When the text has no final newline, e is s.size(), so p passes the end and the loop
            // stops.
            p = e + 1;
        }
        return lines;
    }

private:
    CLogFile m_log;
};

// The readers' lines come back as the log holds them, in UTF-8, not in the
// code page of our literals: the words looked for in them are spelt so too.
std::string Utf8(const char8_t* text)
{
    // u8 literals are char8_t arrays in C++20; the cast lets them be searched for in std::string.
    return reinterpret_cast<const char*>(text);
}

// The line a reader's message names: "file(12)" or "12行目".
int LineInMessage(const std::string& m, const std::string& file)
{
    // The "path(" form is tried first, with the full path as given: "Resource/Title/Title.cfg(12):
    // ..." gives 12 through atoi.
    size_t p = m.find(file + "(");
    if (p != std::string::npos) return std::atoi(m.c_str() + p + file.size() + 1);
    // Otherwise the digits just before the line suffix are read by scanning back: "... 34行目" gives
    // 34. Without a digit there, b equals p and the result is 0.
    p = m.find(Utf8(u8"行目"));
    if (p != std::string::npos) {
        size_t b = p;
        while (b > 0 && m[b - 1] >= '0' && m[b - 1] <= '9') --b;
        if (b < p) return std::atoi(m.c_str() + b);
    }
    return 0;
}

// The line where the readers stopped in path, as the game's failure box names
// it; 0 when they noted no place there (the file as a whole). Each read
// starts with NoteScriptFault(nullptr, 0), so no earlier read's place stays.
int StoppedAt(const std::string& path)
{
    // Only a fault noted in this same path counts; a stop noted in another file gives 0.
    const CScriptFault at = LastScriptFault();
    return at.file == path ? at.line : 0;
}

// One resource script as the scene read it: its own name tables and entries.
struct ReadScript {
    std::string path;
    // The layer index is the value the reader's hash holds for the name.
    std::map<NameKind, std::map<std::string, int32_t>> names; // kind -> name -> layer index
    // Inverse of names, used to walk a series by index; if two names share an index, the last one
    // Collect sees wins.
    std::map<NameKind, std::map<int32_t, std::string>> byIndex;
    std::vector<ScriptEntry> entries;
    // Counts "Wav" keyword entries from the token scan rather than the AV reader's table; it is
    // added to SceneRun::m_wavs.
    int wavCount = 0;
};

void Collect(ReadScript& s, NameKind k, CGHash<int32_t>& h)
{
    // Touching both maps creates empty tables, so a later at() on this kind finds one even when
    // the script defines none of it.
    s.names[k];
    s.byIndex[k];
    CDStringArray keys;
    h.GetKeys(keys);
    for (int32_t i = 0; i < keys.GetCount(); ++i) {
        int32_t v = h.Find(keys.GetAt(i));
        s.names[k][keys.GetAt(i)] = v;
        s.byIndex[k][v] = keys.GetAt(i);
    }
}

// One scene as the game would load it. Scripts read in order pile up in m_scripts, so lookups see
// everything read so far. The faults and waiting lists belong to the caller.
class SceneRun {
public:
    SceneRun(std::vector<ContentFault>& faults, std::vector<std::string>& waiting, ErrorTap& tap)
        : m_faults(faults), m_waiting(waiting), m_tap(tap)
    {
        // Clearing every unit and the property manager keeps names loaded for the previous scene's
        // run from resolving here. The Take discards any lines the clearing wrote.
        CDGControl* dg = GetDGControl();
        if (dg) dg->RemoveAllResources();
        if (GetSoundUnit()) GetSoundUnit()->RemoveAll();
        if (GetDShowControl()) GetDShowControl()->RemoveAll();
        CGPropManager::GetInstance()->Initialize();
        m_tap.Take();
    }

    void Fault(const std::string& file, int line, const std::string& name, const std::string& message)
    {
        m_faults.push_back({file, line, name, message});
    }

    // A pending file goes to waiting whatever required says, and an absent file that is not
    // required is passed over silently. Both return false, so the caller skips every check that
    // needs the file.
    bool Exists(const std::string& path, bool required)
    {
        if (fs::exists(path)) return true;
        if (IsPendingContentFile(path)) {
            m_waiting.push_back(path + ": not in the set yet; its checks wait for it");
            return false;
        }
        if (required) Fault(path, 0, path, "file missing");
        return false;
    }

    // Reader errors become faults of the script they came from; one that
    // names no line of its own is placed where reading stopped.
    void Harvest(const std::string& path)
    {
        // Read before Take, so every caught line of this script can fall back to the same place.
        // The faults get the name "-" because reader lines name no entry.
        const int stopped = StoppedAt(path);
        for (const std::string& m : m_tap.Take()) {
            const int line = LineInMessage(m, path);
            Fault(path, line ? line : stopped, "-", "reader: " + m);
        }
    }

    // Reads the same script twice, first as a graphics script and then as an AV script, and copies
    // each reader's name tables into the ReadScript. Collect runs whether or not loading
    // succeeded. The token scan supplies the entry lines that Missing and Series report.
    ReadScript* ReadResource(const std::string& path, bool required = true)
    {
        if (!Exists(path, required)) return nullptr;
        // m_scripts owns the object; the returned pointer stays valid for the SceneRun's life
        // because unique_ptr keeps it in place while the vector grows.
        auto s = std::make_unique<ReadScript>();
        s->path = path;
        // Clears the last noted fault so that StoppedAt reflects only this read.
        NoteScriptFault(nullptr, 0);
        s->entries = EntriesOf(path);
        CGDGConfig dg;
        dg.Initialize();
        CGSystemConfig* sys = CGSystemConfig::GetInstance();
        // The base directory comes from the system config, or "" when it has no path text.
        if (sys) dg.SetBaseDirectory(sys->GetPath().GetText() ? sys->GetPath().GetText() : "");
        if (!dg.LoadFile(path.c_str())) Fault(path, StoppedAt(path), path, "cannot be read as a graphics resource script");
        else if (!dg.Exec()) Fault(path, StoppedAt(path), path, "graphics blocks fail to load");
        Collect(*s, NameKind::Sprite, dg.GetSpriteHash());
        Collect(*s, NameKind::Object3D, dg.Get3DObjectHash());
        Collect(*s, NameKind::Graphic, dg.GetGraphicHash());
        Collect(*s, NameKind::RenderTarget, dg.GetRenderTargetHash());
        Collect(*s, NameKind::Font, dg.GetTextFontHash());
        // The graphics reader's lines are placed where it stopped, before the
        // AV reader reads the same script anew.
        Harvest(path);
        // Cleared again so that a stop noted by the graphics reader is not taken for the AV
        // reader's.
        NoteScriptFault(nullptr, 0);
        CGAVConfig av;
        av.Initialize();
        if (!av.LoadFile(path.c_str())) Fault(path, StoppedAt(path), path, "cannot be read as an AV resource script");
        else if (!av.Exec()) Fault(path, StoppedAt(path), path, "AV block fails to load");
        // What the scene base itself takes from the common and character files.
        if (path == "Resource/Common/StageCommon.cfg") TakeInCommonResources(path.c_str(), dg, av);
        // These paths match CommonOf(c) for c 0 to 3; only they get the character take-in.
        for (int c = 0; c < 4; ++c)
            if (path == std::string("Resource/Common/") + kCharacterNames[c] + "Common.cfg")
                TakeInCharacterResources(path.c_str(), c, dg, av);
        // The AV tables are collected after the take-in calls.
        Collect(*s, NameKind::Wav, av.GetWavHash());
        Collect(*s, NameKind::Audio, av.GetAudioHash());
        Collect(*s, NameKind::Movie, av.GetMovieHash());
        // The bool adds as 0 or 1.
        for (const ScriptEntry& e : s->entries) s->wavCount += e.keyword == "Wav";
        Harvest(path);
        // The total across all scripts of the scene, checked against the sound unit's slots in
        // CheckWavSlots.
        m_wavs += s->wavCount;
        m_scripts.push_back(std::move(s));
        return m_scripts.back().get();
    }

    // A name the script must define itself.
    void NeedOwn(const ReadScript& s, const Need& n)
    {
        // at() finds a table for every kind, because ReadResource collects all eight.
        auto& table = s.names.at(n.kind);
        auto it = table.find(n.name);
        if (it == table.end()) {
            Missing(s, n);
            return;
        }
        // For a series, n.name is the first member and Series checks the rest by layer index.
        if (n.count > 1) Series(s, n, it->second);
    }

    // A name any script read so far may define (the layer or the sound unit).
    void NeedLayer(const std::string& whereFile, const Need& n)
    {
        // Newest script first, so the latest script to define the name is the one whose series
        // gets checked.
        for (auto it = m_scripts.rbegin(); it != m_scripts.rend(); ++it) {
            auto& table = (*it)->names[n.kind];
            auto f = table.find(n.name);
            if (f == table.end()) continue;
            if (n.count > 1) Series(**it, n, f->second);
            return;
        }
        // When no script defines the name, only the last script read is searched for a near name.
        // The fault goes to whereFile unless such a name turns up.
        if (!m_scripts.empty()) Missing(*m_scripts.back(), n, whereFile);
        else Fault(whereFile, 0, n.name, std::string(KindName(n.kind)) + " not defined");
    }

    void Missing(const ReadScript& s, const Need& n, const std::string& file = "")
    {
        std::string where = file.empty() ? s.path : file;
        std::string msg = std::string(KindName(n.kind)) + " not defined";
        int line = 0;
        // A near name of the right kind is most likely a misspelling of it.
        for (const ScriptEntry& e : s.entries)
            if (KeywordDefines(e.keyword, n.kind) && EditDistance(e.First(), n.name) <= 2) {
                msg += "; did you mean " + e.First() + "?";
                line = e.line;
                where = s.path;
                break;
            }
        Fault(where, line, n.name, msg);
    }

    // Members must sit at the next layer indices of this same script, each beginning with the
    // stem. For "Shot0" with a count of 3 at index 10, indices 11 and 12 must hold names starting
    // "Shot". If 12 holds "Smoke", the message ends "breaks at +2 (Smoke is not of the series)".
    // Only the prefix is compared, so "Shot7" at 11 passes.
    void Series(const ReadScript& s, const Need& n, int32_t first)
    {
        const std::string stem = Stem(n.name);
        auto& byIndex = s.byIndex.at(n.kind);
        for (int k = 1; k < n.count; ++k) {
            auto it = byIndex.find(first + k);
            if (it == byIndex.end() || it->second.compare(0, stem.size(), stem) != 0) {
                int line = 0;
                for (const ScriptEntry& e : s.entries)
                    if (e.First() == n.name && KeywordDefines(e.keyword, n.kind)) line = e.line;
                Fault(s.path, line, n.name,
                      "series of " + std::to_string(n.count) + " " + KindName(n.kind) + "s breaks at +" + std::to_string(k) +
                          (it == byIndex.end() ? " (no entry of this script there)" : " (" + it->second + " is not of the series)"));
                // Only the first break of a series is reported.
                return;
            }
        }
    }

    // A property script read into the property manager, then its names
    // resolved against what the scene has loaded so far.
    bool ReadProps(const std::string& path)
    {
        // Returns false only when the file is absent; a failed load is a fault but still returns
        // true, so the caller's later checks run.
        if (!Exists(path, true)) return false;
        CGPropReader r;
        r.Initialize();
        NoteScriptFault(nullptr, 0);
        if (!r.LoadFile(path.c_str()) || !r.Exec()) Fault(path, StoppedAt(path), path, "property script fails to load");
        // Taken before NameResolve, so messages from name resolution fall back to where reading
        // stopped.
        const int stopped = StoppedAt(path);
        CGPropManager* pm = CGPropManager::GetInstance();
        pm->NameResolve();
        // No Take has run since the read began, so this gets both the reading lines and the
        // name-resolution lines.
        for (const std::string& m : m_tap.Take()) {
            // Name resolution does not say where: find the name's line.
            std::string name = "-";
            // The name is the text between the full-width brackets. When the "名称 " marker is
            // present, the word after it overrides that, running to the next space or to the end
            // of the message.
            const std::string open = Utf8(u8"（"), close = Utf8(u8"）"), named = Utf8(u8"名称 ");
            size_t a = m.find(open), b = m.find(close);
            if (a != std::string::npos && b != std::string::npos && b > a)
                name = m.substr(a + open.size(), b - a - open.size());
            size_t w = m.find(named);
            if (w != std::string::npos) {
                const size_t from = w + named.size();
                name = m.substr(from, m.find(' ', from) - from);
            }
            // With a name, the line is the first token equal to it in the script; without one, it
            // is the line the message itself names.
            int line = name != "-" ? LineOfToken(path, name, kPropDelimiters) : LineInMessage(m, path);
            Fault(path, line ? line : stopped, name, "reader: " + m);
        }
        // A drawer with a resolved pattern index draws count patterns from that index on. Each
        // following index must hold a name with the first pattern's stem, looked up among 3D
        // objects for 3D drawers and among sprites otherwise. A count of 0 or less is raised to 1,
        // which checks nothing beyond the first.
        for (int32_t i = 0; i < pm->GetDrawerDescCount(); ++i) {
            CGDrawerDesc* d = pm->GetDrawerDescByIndex(i);
            if (!d || d->GetPatternIndex() < 0) continue;
            const bool solid = d->GetType() == DrawerDesc_3DObject;
            int count = std::max(1, static_cast<int>(d->GetPatternCount()));
            std::string first = d->GetPatternName().GetText() ? d->GetPatternName().GetText() : "";
            const std::string stem = Stem(first);
            for (int k = 1; k < count; ++k) {
                std::string nn = NameAt(solid ? NameKind::Object3D : NameKind::Sprite, d->GetPatternIndex() + k);
                // An empty nn means that no script of the scene named that index.
                if (nn.compare(0, stem.size(), stem) != 0 || nn.empty()) {
                    Fault(path, LineOfToken(path, first, kPropDelimiters), first,
                          "drawer " + std::string(d->GetName().GetText() ? d->GetName().GetText() : "") + " draws " +
                              std::to_string(count) + " patterns but +" + std::to_string(k) + " is " + (nn.empty() ? "nothing" : nn));
                    // One fault per drawer, at its first break.
                    break;
                }
            }
        }
        CheckPropNames(path);
        CGSoundUnit* sound = GetSoundUnit();
        // Gathers each chart's plain command sets and those of its 8 event lists. In replicator
        // commands, string 0 names a property and string 1 names a Wav.
        for (int32_t c = 0; c < pm->GetMTCDataCount(); ++c) {
            CGMTCData* chart = pm->GetMTCDataByIndex(c);
            if (!chart) continue;
            std::vector<CGComSet*> sets;
            for (int32_t i = 0; i < chart->GetComSetCount(); ++i) sets.push_back(chart->GetComSet(i));
            for (int32_t ev = 0; ev < 8; ++ev)
                for (int32_t i = 0; i < chart->GetEventComSetCount(ev); ++i) sets.push_back(chart->GetEventComSet(ev, i));
            for (CGComSet* set : sets) {
                if (!set) continue;
                int32_t code = set->GetCode();
                if (code != ComSet_ReplicatorEnemy && code != ComSet_ReplicatorEneShot && code != ComSet_ReplicatorComponent)
                    continue;
                if (set->GetStringCount() < 2) continue;
                std::string prop = set->GetString(0).GetText() ? set->GetString(0).GetText() : "";
                std::string wav = set->GetString(1).GetText() ? set->GetString(1).GetText() : "";
                if (!prop.empty() && pm->GetPropIndex(prop.c_str()) < 0)
                    Fault(path, LineOfToken(path, prop, kPropDelimiters), prop, "replicated property not defined");
                // The sound check is skipped when there is no sound unit.
                if (!wav.empty() && sound && sound->GetIndex(wav.c_str()) < 0)
                    Fault(path, LineOfToken(path, wav, kPropDelimiters), wav, "replicator sound is no Wav of the scene");
            }
        }
        // Discards lines the lookups above may have written.
        m_tap.Take();
        return true;
    }

    // The mover and drawer descriptions a property names, looked up as the
    // stage does when it first builds the property.
    void CheckPropNames(const std::string& path)
    {
        CGPropManager* pm = CGPropManager::GetInstance();
        std::vector<std::string> movers, drawers;
        for (int32_t i = 0; i < pm->GetMoverDescCount(); ++i)
            if (CGMoverDesc* m = pm->GetMoverDescByIndex(i)) movers.push_back(TextOf(m->GetName()));
        for (int32_t i = 0; i < pm->GetDrawerDescCount(); ++i)
            if (CGDrawerDesc* d = pm->GetDrawerDescByIndex(i)) drawers.push_back(TextOf(d->GetName()));
        // An exact match passes; otherwise the first known name within edit distance 2 is
        // suggested, in description order.
        auto need = [&](const std::string& owner, const std::string& name, const std::vector<std::string>& known,
                        const char* kind) {
            if (std::find(known.begin(), known.end(), name) != known.end()) return;
            std::string message = "property " + owner + " names no " + kind;
            for (const std::string& k : known)
                if (EditDistance(k, name) <= 2) {
                    message += "; did you mean " + k + "?";
                    break;
                }
            Fault(path, LineOfToken(path, name, kPropDelimiters), name, message);
        };
        for (int32_t p = 0; p < pm->GetPropCount(); ++p) {
            CGProp* prop = pm->GetPropByIndex(p);
            // Only script properties name mover and drawer descriptions.
            if (!prop || prop->GetType() != Prop_Script) continue;
            const std::string owner = TextOf(prop->GetName());
            for (int32_t i = 0; i < prop->GetMoverDescCount(); ++i)
                need(owner, TextOf(prop->GetMoverDesc(i)), movers, "MoverDesc");
            for (int32_t i = 0; i < prop->GetDrawerDescCount(); ++i)
                need(owner, TextOf(prop->GetDrawerDesc(i)), drawers, "DrawerDesc");
        }
    }

    void ReadEnemyMap(const std::string& path)
    {
        if (!Exists(path, true)) return;
        CGEneMapReader r;
        r.Initialize();
        NoteScriptFault(nullptr, 0);
        if (!r.LoadFile(path.c_str()) || !r.Exec()) {
            // Where the reader stopped, and the session it could not find there.
            const CScriptFault at = LastScriptFault();
            const bool here = at.file == path;
            // The fault names the session the reader noted, when it noted one in this file, and
            // otherwise the file.
            Fault(path, here ? at.line : 0, here && !at.subject.empty() ? at.subject : path, "enemy map fails to load");
        }
        Harvest(path);
        CGPropManager* pm = CGPropManager::GetInstance();
        // Each name is checked once per map, so a missing property that many units use gives a
        // single fault.
        std::set<std::string> seen;
        for (int32_t b = 0; b < r.GetSessionBlocks().GetCount(); ++b) {
            CGEneMapSession* s = r.GetSessionBlocks().GetAt(b)->GetSession();
            for (int32_t u = 0; u < s->GetCount(); ++u) {
                const _ReqSheetEneMapUnit* unit = s->GetUnit(u);
                for (const char* name : {unit->propName, unit->itemName}) {
                    std::string n = name;
                    // Empty names and "none" stand for no property and are passed over.
                    if (n.empty() || n == "none" || !seen.insert(n).second) continue;
                    if (pm->GetPropIndex(n.c_str()) < 0)
                        Fault(path, LineOfToken(path, n, kPropDelimiters), n, "enemy map names no property of the stage");
                }
            }
        }
    }

    void ReadChipMap(const std::string& path)
    {
        if (!Exists(path, true)) return;
        CGChipMap map;
        CGChipMapReader r;
        r.Initialize();
        r.SetChipMap(&map);
        NoteScriptFault(nullptr, 0);
        if (!r.LoadFile(path.c_str()) || !r.Exec()) Fault(path, StoppedAt(path), path, "chip map fails to load");
        Harvest(path);
        if (map.GetColumnCount() % 2 == 0) Fault(path, 0, "DispSize", "an even number of chips a line leaves a row empty");
        // Every cell names a 3D object of the scene.
        CDGControl* dg = GetDGControl();
        // Walks every token from the first "MapData" on. Depth counts brackets, and any token at
        // depth 1 that is not a comma is a cell. It is checked against the live graphics control,
        // so 3D objects from every resource script this scene read earlier count. Each distinct
        // name is reported once, at its first line.
        bool inData = false;
        int depth = 0;
        std::set<std::string> seen;
        for (int32_t i = 0; i < r.GetTokenCount(); ++i) {
            CGStr t;
            r.GetToken(i, t);
            if (t == "MapData") inData = true;
            if (!inData) continue;
            if (t == "(") ++depth;
            else if (t == ")") --depth;
            else if (depth == 1 && !(t == ",") && t.GetText()) {
                std::string n = t.GetText();
                if (seen.insert(n).second && dg->Get3DObjectIndex(n.c_str()) < 0)
                    Fault(path, r.GetLine(i), n, "chip names no 3D object of the scene");
            }
        }
    }

    void CheckWavSlots(const std::string& scene)
    {
        // Only a total above 128 is a fault: 130 gives "130 Wav entries in one scene". It goes to
        // the last script read, or to the scene label when none was read.
        if (m_wavs > 128)
            Fault(m_scripts.empty() ? scene : m_scripts.back()->path, 0, scene,
                  std::to_string(m_wavs) + " Wav entries in one scene; the sound unit has 128 slots");
    }

    // The name a script of the scene gave to a layer index, or "".
    std::string NameAt(NameKind k, int32_t index)
    {
        // Newest script first, matching NeedLayer's order.
        for (auto it = m_scripts.rbegin(); it != m_scripts.rend(); ++it) {
            auto f = (*it)->byIndex[k].find(index);
            if (f != (*it)->byIndex[k].end()) return f->second;
        }
        return "";
    }

    ReadScript* Find(const std::string& path)
    {
        for (auto& s : m_scripts)
            if (s->path == path) return s.get();
        return nullptr;
    }

private:
    // The caller's lists; they must outlive the SceneRun.
    std::vector<ContentFault>& m_faults;
    std::vector<std::string>& m_waiting;
    ErrorTap& m_tap;
    std::vector<std::unique_ptr<ReadScript>> m_scripts;
    int m_wavs = 0;
};

void CheckOwn(SceneRun& run, ReadScript* s)
{
    // A null from a missing or pending file is skipped.
    if (!s) return;
    for (const Need& n : OwnNeedsOf(s->path)) run.NeedOwn(*s, n);
}

std::string CommonOf(int c)
{
    // c must be 0 to 3.
    return std::string("Resource/Common/") + kCharacterNames[c] + "Common.cfg";
}

// Boss data, read by the game's reader: every key of the stage, naming a
// property of the stage's script. A script that defines none of its stage's
// boss properties is taken as not written yet, and the check waits for it.
void CheckBossData(SceneRun& run, int stage, const std::string& propPath, std::vector<std::string>& waiting)
{
    const std::string file = "Resource/BossData.cfg";
    if (!run.Exists(file, true)) return;
    CGTarvoConfig table;
    NoteScriptFault(nullptr, 0);
    table.ReadBossData(file.c_str());
    run.Harvest(file);
    // Adds '*' and '/' to the property delimiters, so keys written next to those characters are
    // still found whole.
    const char* const boss = " \t\n#{}(),=!*/<>";
    CGPropManager* pm = CGPropManager::GetInstance();
    struct Item {
        std::string key, property;
    };
    std::vector<Item> items;
    // Counts keys whose property the stage's script defines; it decides below whether the script
    // is taken as written yet.
    int known = 0;
    for (const std::string& e : BossDataEntriesOf(stage))
        for (int c = 0; c < 4; ++c) {
            CGBossData d = table.GetBossData(stage, e.c_str(), c);
            // For stage 2, entry "MBoss1_Appear" and c 1, this gives "ST2_MBoss1_Appear_S".
            std::string key = "ST" + std::to_string(stage) + "_" + e + "_" + "ZSMH"[c];
            std::string prop = d.property.GetText() ? d.property.GetText() : "";
            // An empty key from the table means the key is absent; it is a fault whether or not
            // the script is written yet.
            if (d.key.GetLength() == 0) run.Fault(file, 0, key, "boss-data key missing");
            else items.push_back({key, prop});
            known += !prop.empty() && pm->GetPropIndex(prop.c_str()) >= 0;
        }
    // With none known, no key's property is checked, and only missing keys have been reported.
    if (known == 0) {
        waiting.push_back(propPath + ": defines none of stage " + std::to_string(stage) +
                          "'s boss-data properties yet; their check waits for it");
        return;
    }
    // Each present key's property must be defined; the fault lands on the key's first line in the
    // boss-data file.
    for (const Item& i : items)
        if (pm->GetPropIndex(i.property.c_str()) < 0)
            run.Fault(file, LineOfToken(file, i.key, boss), i.key, "names " + i.property + ", no property of " + propPath);
}

void CheckFixedProps(SceneRun& run, const std::string& propPath, const std::vector<std::string>& names)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    for (const std::string& n : names)
        if (pm->GetPropIndex(n.c_str()) < 0) run.Fault(propPath, 0, n, "property the code looks up by name not defined");
}

} // namespace

std::vector<ContentFault> CContentCheck::Run()
{
    std::vector<ContentFault> faults;
    // The waiting list is rebuilt on each run; faults start empty.
    m_waiting.clear();
    // One tap for the whole run; every SceneRun takes from it.
    ErrorTap tap;
    const std::string common = "Resource/Common/StageCommon.cfg";

    // An empty scene list means every scene; chars does the same for characters.
    auto want = [this](const std::string& scene) {
        return m_scenes.empty() || std::find(m_scenes.begin(), m_scenes.end(), scene) != m_scenes.end();
    };
    auto chars = [this](int c) { return m_characters.empty() || std::find(m_characters.begin(), m_characters.end(), c) != m_characters.end(); };
    if (want("title")) {
        // StageCommon is read before the scene's own script in every scene, since layer lookups
        // and chip checks search only what has been read.
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        CheckOwn(run, run.ReadResource("Resource/Title/Title.cfg"));
        run.CheckWavSlots("title");
    }
    if (want("select")) {
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        CheckOwn(run, run.ReadResource("Resource/CharacterSelect/CharacterSelect.cfg"));
        run.CheckWavSlots("character select");
    }
    if (want("ranking")) { // and the replay select
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        CheckOwn(run, run.ReadResource("Resource/Ranking/Ranking.cfg"));
        run.CheckWavSlots("ranking");
    }
    if (want("config") && fs::exists("Resource/Config/Config.cfg")) { // unreachable, optional
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        CheckOwn(run, run.ReadResource("Resource/Config/Config.cfg"));
    }
    // The loop condition tests want each time, so an unwanted scene runs no character.
    for (int c = 0; c < 4 && want("nameentry"); ++c) {
        if (!chars(c)) continue;
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        CheckOwn(run, run.ReadResource(CommonOf(c)));
        ReadScript* ne = run.ReadResource("Resource/NameEntry/NameEntry.cfg");
        CheckOwn(run, ne);
        if (ne)
            for (const Need& n : NameEntryLayerNeeds(c)) run.NeedLayer(ne->path, n);
        run.CheckWavSlots("name entry");
    }
    // Indexed by stage 1 to 6. Boss data is checked once per stage, by the first character whose
    // property script is present, even if that check only waits.
    bool bossDone[7] = {};
    // Stage 6 runs twice, with Stage6.cfg and with Stage6_OffMovieTexture.cfg; every other stage
    // runs once.
    for (int stage = 1; stage <= 6; ++stage)
        for (int variant = 0; variant < (stage == 6 ? 2 : 1) && want("stage" + std::to_string(stage)); ++variant)
            for (int c = 0; c < 4; ++c) {
                if (!chars(c)) continue;
                SceneRun run(faults, m_waiting, tap);
                const std::string dir = "Resource/Stage" + std::to_string(stage) + "/";
                CheckOwn(run, run.ReadResource(common));
                CheckOwn(run, run.ReadResource(CommonOf(c)));
                std::string script = dir + "Stage" + std::to_string(stage) + (variant ? "_OffMovieTexture" : "") + ".cfg";
                if (stage == 6 && variant == 1) script = dir + "Stage6_OffMovieTexture.cfg";
                CheckOwn(run, run.ReadResource(script));
                const std::string props = dir + "Stage" + std::to_string(stage) + "Prop.cfg";
                // Fixed properties, boss data and the enemy map all need the property script.
                if (run.ReadProps(props)) {
                    if (stage == 4) CheckFixedProps(run, props, Stage4FixedProps());
                    if (!bossDone[stage]) CheckBossData(run, stage, props, m_waiting);
                    bossDone[stage] = true;
                    run.ReadEnemyMap(dir + "EneMap.cfg");
                }
                // Chip maps are read whether or not the property script loaded, and before the
                // character's stage script, so their cells resolve only against 3D objects read so
                // far.
                for (const std::string& m : ChipMapsOf(stage)) run.ReadChipMap(dir + m);
                CheckOwn(run, run.ReadResource(dir + "Stage" + std::to_string(stage) + kCharacterNames[c] + ".cfg"));
                run.CheckWavSlots("stage " + std::to_string(stage));
            }
    if (want("viewer")) { // stage 4's files with the default character
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        // c 1 is Sayuki.
        CheckOwn(run, run.ReadResource(CommonOf(1)));
        CheckOwn(run, run.ReadResource("Resource/Stage4/Stage4.cfg"));
        run.ReadProps("Resource/Stage4/Stage4Prop.cfg");
        run.ReadChipMap("Resource/Stage4/ChipMap.cfg");
        run.CheckWavSlots("stage viewer");
    }
    for (int c = 0; c < 4 && want("ending"); ++c) {
        if (!chars(c)) continue;
        SceneRun run(faults, m_waiting, tap);
        CheckOwn(run, run.ReadResource(common));
        // The staff-roll needs are looked up after the character's ending script is read, so
        // either ending script may define them.
        ReadScript* ec = run.ReadResource("Resource/Ending/EndingCommon.cfg");
        CheckOwn(run, ec);
        CheckOwn(run, run.ReadResource(std::string("Resource/Ending/") + kCharacterNames[c] + "/Ending.cfg"));
        if (ec)
            for (const Need& n : EndingLayerNeeds()) run.NeedLayer(ec->path, n);
        const std::string head = "Resource/Ending/EndingHeadProp.cfg";
        if (run.ReadProps(head)) CheckFixedProps(run, head, {"EndingHeadMaster"});
        run.CheckWavSlots("ending");
    }

    // Each fault once, in file and line order.
    std::sort(faults.begin(), faults.end(), [](const ContentFault& a, const ContentFault& b) {
        // Lines compare as numbers, so a file's line-0 faults come first.
        return std::tie(a.file, a.line, a.name, a.message) < std::tie(b.file, b.line, b.name, b.message);
    });
    // Removes exact duplicates, such as the same StageCommon fault found by every scene's run.
    faults.erase(std::unique(faults.begin(), faults.end(),
                             [](const ContentFault& a, const ContentFault& b) {
                                 return a.file == b.file && a.line == b.line && a.name == b.name && a.message == b.message;
                             }),
                 faults.end());
    // Waiting notes are sorted and deduplicated the same way.
    std::sort(m_waiting.begin(), m_waiting.end());
    m_waiting.erase(std::unique(m_waiting.begin(), m_waiting.end()), m_waiting.end());
    return faults;
}
