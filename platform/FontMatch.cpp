/*
 * Picks an installed font file for a requested face name through fontconfig. ResolveFontFace trims
 * trailing spaces and looks the name up in a table of Windows faces to choose a generic family.
 * Otherwise it asks fontconfig for the name and keeps the match only if it really lists that
 * family and covers Japanese, falling back to a generic match when it does not.
 * ResolveTemplateFace adds a search for a proportional Japanese face when a proportional Windows
 * face resolved to a fixed-pitch one. All queries share one lazily made FcConfig, and whether it
 * is finished at exit depends on ShareFontconfigWithToolkit having been called before the first
 * query.
 */
#include "platform/FontMatch.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>

#include "platform/Cp932.h"

namespace {

// Windows face names the data may ask for, and the kind of face that stands in.
struct KnownFace {
    const char* name; // CP932, like the names the data gives
    const char* generic;
};

const KnownFace kKnownFaces[] = {
    {"ＭＳ ゴシック", "monospace"},   {"MS Gothic", "monospace"},   {"ＭＳ Ｐゴシック", "sans-serif"},
    {"MS PGothic", "sans-serif"},     {"MS UI Gothic", "sans-serif"}, {"ＭＳ 明朝", "serif"},
    {"MS Mincho", "serif"},           {"ＭＳ Ｐ明朝", "serif"},     {"MS PMincho", "serif"},
    {"FixedSys", "monospace"},        {"Terminal", "monospace"},    {"Courier New", "monospace"},
    {"Courier", "monospace"},         {"System", "sans-serif"},     {"MS Sans Serif", "sans-serif"},
    {"Arial", "sans-serif"},          {"Times New Roman", "serif"},
};

bool SameNameNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    bool trail = false; // the byte after a lead byte is compared exactly
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Case is folded only when both bytes are ASCII and neither is a trail byte, so a trail
        // byte that looks like a letter must match exactly.
        if (!trail && x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
        // After a lead byte, trail is true for exactly one byte; on that byte !trail is false, so
        // the next byte starts fresh.
        trail = !trail && IsCp932LeadByte(x);
    }
    return true;
}

bool g_sharedFontconfig = false;

FcConfig* Fontconfig()
{
    static FcConfig* config = [] {
        FcInit();
        // The flag is read only here, once, so ShareFontconfigWithToolkit has effect only if it is
        // called before the first query.
        if (!g_sharedFontconfig) std::atexit(FcFini); // its caches go with the process, not leaked past it
        return FcConfigGetCurrent();
    }();
    return config;
}

// Matches one family name (or generic alias) with Japanese preferred; the
// returned pattern belongs to the caller.
FcPattern* MatchFamily(const char* family, int weight, bool italic)
{
    FcPattern* p = FcPatternCreate();
    if (family && *family) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Weight collapses to two values: 600 and above is bold, below is regular, so 400 is regular
    // and 700 is bold.
    FcPatternAddInteger(p, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(Fontconfig(), p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(Fontconfig(), p, &r);
    FcPatternDestroy(p);
    return m;
}

bool Describe(FcPattern* m, FontMatch& out)
{
    FcChar8* s = nullptr;
    if (!m || FcPatternGetString(m, FC_FILE, 0, &s) != FcResultMatch) return false;
    // The pattern owns these strings; assigning them to std::string copies them before the caller
    // destroys m.
    out.file = reinterpret_cast<const char*>(s);
    int v = 0;
    out.index = FcPatternGetInteger(m, FC_INDEX, 0, &v) == FcResultMatch ? v : 0;
    out.family = FcPatternGetString(m, FC_FAMILY, 0, &s) == FcResultMatch ? reinterpret_cast<const char*>(s) : "";
    // Spacing at FC_DUAL or above (dual, mono, charcell) counts as fixed pitch; FC_PROPORTIONAL is
    // below it.
    out.monospace = FcPatternGetInteger(m, FC_SPACING, 0, &v) == FcResultMatch && v >= FC_DUAL;
    FcCharSet* cs = nullptr;
    out.japanese = FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, 0x3042) &&
                   FcCharSetHasChar(cs, 0x6F22) && FcCharSetHasChar(cs, 0xFF71);
    return true;
}

bool HasFamily(FcPattern* m, const std::string& name)
{
    FcChar8* s = nullptr;
    // Every family value of the match is checked, so the requested name counts in any position.
    for (int i = 0; m && FcPatternGetString(m, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (SameNameNoCase(name, reinterpret_cast<const char*>(s))) return true;
    return false;
}

// The Windows faces of proportional pitch.
const char* const kProportionalFaces[] = {"ＭＳ Ｐゴシック", "MS PGothic", "MS UI Gothic", "ＭＳ Ｐ明朝", "MS PMincho"};

bool IsProportionalFace(const std::string& name)
{
    for (const char* face : kProportionalFaces)
        if (SameNameNoCase(name, face)) return true;
    return false;
}

// The first Japanese face of proportional pitch among those fontconfig ranks
// for like's family.
bool FindProportionalSibling(const FontMatch& like, FontMatch& out)
{
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(like.family.c_str()));
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(Fontconfig(), p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    // With trim false, FcFontSort returns every font ranked against the pattern, not only the best
    // one.
    FcFontSet* set = FcFontSort(Fontconfig(), p, FcFalse, nullptr, &r);
    FcPatternDestroy(p);
    bool found = false;
    for (int i = 0; set && i < set->nfont && !found; ++i) {
        FontMatch candidate;
        // A face with no spacing value keeps this default and so counts as proportional.
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
        if (spacing == FC_PROPORTIONAL && Describe(set->fonts[i], candidate) && candidate.japanese) {
            out = candidate;
            found = true;
        }
    }
    if (set) FcFontSetDestroy(set);
    return found;
}

} // namespace

bool ResolveFontFace(const char* faceNameCp932, int weight, bool italic, FontMatch& out)
{
    std::string raw = faceNameCp932 ? faceNameCp932 : "";
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    const char* generic = nullptr;
    for (const KnownFace& k : kKnownFaces)
        if (SameNameNoCase(raw, k.name)) generic = k.generic;
    std::string name = Cp932ToUtf8(raw); // fontconfig speaks UTF-8

    if (!generic && !name.empty()) {
        FcPattern* m = MatchFamily(name.c_str(), weight, italic);
        FontMatch found;
        // HasFamily rejects a face fontconfig substituted for a name that is not installed.
        bool ok = Describe(m, found) && HasFamily(m, name);
        FcPatternDestroy(m);
        if (ok && found.japanese) {
            out = found;
            return true;
        }
        // An installed but non-Japanese face sets the generic family by its pitch; a name that
        // matched nothing goes to sans-serif.
        generic = ok && found.monospace ? "monospace" : "sans-serif";
    }
    // Reached with no generic family only when the trimmed name is empty.
    if (!generic) generic = "sans-serif";
    FcPattern* m = MatchFamily(generic, weight, italic);
    // Describe fails only on a null match or one without a file, which is the sole way this
    // returns false.
    bool ok = Describe(m, out);
    if (m) FcPatternDestroy(m);
    return ok;
}

bool ResolveTemplateFace(const char* faceNameCp932, FontMatch& out)
{
    if (!ResolveFontFace(faceNameCp932, 400, false, out)) return false;
    std::string raw = faceNameCp932 ? faceNameCp932 : "";
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    // When no proportional Japanese face is found, out keeps the fixed-pitch match and the call
    // still succeeds.
    if (IsProportionalFace(raw) && out.monospace) FindProportionalSibling(out, out);
    return true;
}

void ShareFontconfigWithToolkit()
{
    // This only sets the flag; it must come before the first font query to change anything.
    g_sharedFontconfig = true;
}
