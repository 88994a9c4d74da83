// Makes the demo set's pictures and meshes from the resource scripts:
//   mz_gen_art <Resource folder of the sources> <working folder>
// Every texture a script loads from Resource/Art/ is made here. A file with a
// picture of its own (ArtPictures.cpp) is painted whole; any other is an
// atlas whose cells are the Sprite, SpriteMatrix, Plate and Graphic entries
// that name it, each painted by its entry name (ArtPaint.cpp), so the scripts
// alone lay the atlases out. Two entries of one atlas must not overlap. The
// meshes go to Resource/Model/.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/tools/ArtModels.h"
#include "content/tools/ArtPaint.h"

namespace fs = std::filesystem;

namespace {

const std::string kArtPrefix = "Resource/Art/";

struct Entry {
    std::string kind, name, script;
    int index = -1;
    int x = 0, y = 0, w = 0, h = 0;
    int line = 0;
};

// Tokens of one script line: words and quoted strings; ( ) , = are separators.
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
        if (quoted) {
            if (ch == '\'') {
                out.push_back(cur);
                cur.clear();
                quoted = false;
            } else {
                cur += ch;
            }
            continue;
        }
        if (ch == '#') break;
        if (ch == '\'') {
            quoted = true;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '(' || ch == ')' || ch == ',' || ch == '=') {
            if (!cur.empty()) out.push_back(cur), cur.clear();
            continue;
        }
        cur += ch;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

int Num(const std::string& s, int size)
{
    if (s == "center") return size / 2;
    return static_cast<int>(std::strtod(s.c_str(), nullptr));
}

// Reads one script: its textures below Resource/Art/ and the entries on them.
void Scan(const fs::path& file, const std::string& rel, std::map<std::string, std::vector<Entry>>& byArt)
{
    std::ifstream in(file);
    std::map<std::string, std::string> textures; // script-local name -> art path
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> t = Tokens(line);
        if (t.size() < 3) continue;
        const std::string& k = t[0];
        if ((k == "Texture" || k == "TextureForSP" || k == "TextureForGRP") && t[2].rfind(kArtPrefix, 0) == 0) {
            textures[t[1]] = t[2].substr(kArtPrefix.size());
            byArt[textures[t[1]]]; // a texture with no entries still gets its file
            continue;
        }
        if (t.size() < 4 || !textures.count(t[2])) continue;
        const std::string art = textures[t[2]];
        Entry e;
        e.kind = k, e.name = t[1], e.script = rel, e.line = lineNo;
        if (k == "Sprite" && t.size() >= 7) {
            e.x = Num(t[3], 0), e.y = Num(t[4], 0), e.w = Num(t[5], 0), e.h = Num(t[6], 0);
            byArt[art].push_back(e);
        } else if (k == "SpriteMatrix" && t.size() >= 12) {
            int x0 = Num(t[3], 0), y0 = Num(t[4], 0), w = Num(t[5], 0), h = Num(t[6], 0);
            int cols = Num(t[9], 0), rows = Num(t[10], 0), omit = Num(t[11], 0);
            for (int i = 0; i < cols * rows - omit; ++i) {
                Entry c = e;
                c.index = i, c.x = x0 + (i % cols) * w, c.y = y0 + (i / cols) * h, c.w = w, c.h = h;
                byArt[art].push_back(c);
            }
        } else if (k == "Plate" && t.size() >= 11) {
            e.x = Num(t[7], 0), e.y = Num(t[8], 0), e.w = Num(t[9], 0), e.h = Num(t[10], 0);
            byArt[art].push_back(e);
        } else if (k == "Graphic" && t.size() >= 7) {
            e.x = Num(t[3], 0), e.y = Num(t[4], 0), e.w = Num(t[5], 0) - e.x + 1, e.h = Num(t[6], 0) - e.y + 1;
            byArt[art].push_back(e);
        }
    }
}

int Pow2(int v)
{
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Stage number and character of a stage's own file ("Stage3/Stage3Misaki.cfg").
void StageContext(const std::string& art, const std::string& script, int& stage, char& who)
{
    stage = 0, who = 0;
    for (const std::string& s : {art, script}) {
        size_t p = s.find("Stage");
        if (p != std::string::npos && p + 5 < s.size() && s[p + 5] >= '1' && s[p + 5] <= '6') stage = s[p + 5] - '0';
    }
    for (const char* c : {"Zounds", "Sayuki", "Misaki", "Hitomi"})
        if (script.find(std::string(c) + ".cfg") != std::string::npos) who = c[0];
}

void Placeholder(Canvas& c, const Box& b, const std::string& name)
{
    c.Fill(b, WithAlpha(Hex(0x404050), 0.8f));
    c.Frame(b, 1, Hex(0xFFFFFF));
    if (b.h >= 8) c.TextFit(name, b.Inset(1), 20, Hex(0xFFFFFF));
}

bool MakeArt(const std::string& art, std::vector<Entry> entries, const std::string& outRoot)
{
    const std::string out = outRoot + "/" + kArtPrefix + art;
    if (!MakeDirs(out.substr(0, out.rfind('/')))) return false;
    WholePicture whole;
    if (FindWholePicture(art, whole)) {
        Canvas c(whole.w, whole.h);
        whole.paint(c);
        return c.WritePng(out);
    }
    if (entries.empty()) {
        // A texture only a mesh uses, say: a plain checker until it gets a picture.
        std::fprintf(stderr, "%s: warning: no entries and no picture; a checker is drawn\n", art.c_str());
        Canvas c(64, 64);
        for (int y = 0; y < 64; y += 8)
            for (int x = 0; x < 64; x += 8) c.Fill({float(x), float(y), 8, 8}, ((x + y) / 8) % 2 ? Hex(0x808890) : Hex(0xC0C8D0));
        return c.WritePng(out);
    }
    // The same cell named by several scripts is painted once.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.y, a.x, a.name, a.index, a.w, a.h) < std::tie(b.y, b.x, b.name, b.index, b.w, b.h);
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) {
                                  return a.name == b.name && a.index == b.index && a.x == b.x && a.y == b.y &&
                                         a.w == b.w && a.h == b.h;
                              }),
                  entries.end());
    int w = 1, h = 1;
    for (const Entry& e : entries) w = std::max(w, e.x + e.w), h = std::max(h, e.y + e.h);
    bool ok = true;
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const Entry &a = entries[i], &b = entries[j];
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
                std::fprintf(stderr, "%s(%d): %s overlaps %s of %s(%d) in %s\n", a.script.c_str(), a.line, a.name.c_str(),
                             b.name.c_str(), b.script.c_str(), b.line, art.c_str());
                ok = false;
            }
        }
    // A sprite drawn stretched shows, over its last half texel, the column
    // right of it and the row below it (the texture coordinates run from
    // left + 0.5 to right + 1.5 texels): those must repeat its edge, so they
    // must belong to no other entry.
    for (const Entry& a : entries) {
        if (a.kind != "Sprite") continue;
        const Entry right{"", "", "", -1, a.x + a.w, a.y, 1, a.h + 1}, below{"", "", "", -1, a.x, a.y + a.h, a.w + 1, 1};
        for (const Entry& b : entries)
            for (const Entry* strip : {&right, &below})
                if (&b != &a && strip->x < b.x + b.w && b.x < strip->x + strip->w && strip->y < b.y + b.h &&
                    b.y < strip->y + strip->h) {
                    std::fprintf(stderr, "%s(%d): %s has no free texel %s it: %s of %s(%d) is there in %s\n",
                                 a.script.c_str(), a.line, a.name.c_str(), strip == &right ? "right of" : "below",
                                 b.name.c_str(), b.script.c_str(), b.line, art.c_str());
                    ok = false;
                }
    }
    if (!ok) return false;
    Canvas c(Pow2(w), Pow2(h));
    for (const Entry& e : entries) {
        Box b{float(e.x), float(e.y), float(e.w), float(e.h)};
        c.SetBounds(b);
        int stage;
        char who;
        StageContext(art, e.script, stage, who);
        bool painted = (stage && PaintStageEntry(c, b, e.name, e.index, stage, who)) || PaintEntry(c, b, e.kind, e.name, e.index);
        if (!painted) {
            std::fprintf(stderr, "%s(%d): warning: nothing paints %s; a placeholder is drawn\n", e.script.c_str(), e.line,
                         e.name.c_str());
            Placeholder(c, b, e.name);
        }
        c.SetBounds({0, 0, float(c.Width()), float(c.Height())});
    }
    for (const Entry& e : entries)
        if (e.kind == "Sprite") c.Bleed({float(e.x), float(e.y), float(e.w), float(e.h)});
    return c.WritePng(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Resource folder of the sources> <working folder>\n", argv[0]);
        return 2;
    }
    const fs::path src = argv[1];
    std::vector<fs::path> scripts;
    for (const auto& f : fs::recursive_directory_iterator(src))
        if (f.is_regular_file() && f.path().extension() == ".cfg") scripts.push_back(f.path());
    std::sort(scripts.begin(), scripts.end());
    std::map<std::string, std::vector<Entry>> byArt;
    for (const fs::path& s : scripts) Scan(s, fs::relative(s, src).generic_string(), byArt);
    bool ok = true;
    for (auto& [art, entries] : byArt)
        if (!MakeArt(art, entries, argv[2])) {
            std::fprintf(stderr, "failed to make %s%s\n", kArtPrefix.c_str(), art.c_str());
            ok = false;
        }
    const std::string models = std::string(argv[2]) + "/Resource/Model";
    if (!MakeDirs(models) || !WriteModels(models)) ok = false;
    return ok ? 0 : 1;
}
