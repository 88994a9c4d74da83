// The installed face that stands in for a face name the data or a template
// asks for, through fontconfig.
#pragma once
#include <string>

// The installed face a requested face name ends on.
struct FontMatch {
    std::string file;
    int index = 0;            // face index inside the file
    std::string family;       // UTF-8
    bool monospace = false;   // fixed pitch (mono, or half and full width)
    bool japanese = false;    // has kana and kanji
    bool boldFace = false;    // the face itself is bold (known once opened)
    bool italicFace = false;  // the face itself is slanted (known once opened)
};

// Face names are CP932 ("ＭＳ ゴシック", "FixedSys", ...). Windows names map to a
// Japanese face of the same kind (Gothic fixed pitch, Gothic, Mincho); a name
// installed here is used when it can show Japanese; anything else falls back
// to a Japanese Gothic. False only when fontconfig finds no face at all.
bool ResolveFontFace(const char* faceNameCp932, int weight, bool italic, FontMatch& out);
// The same for a dialog template's face, of regular weight: a Windows face of
// proportional pitch ("ＭＳ Ｐゴシック") gets a proportional stand-in where one
// is installed, since its texts are measured for one.
bool ResolveTemplateFace(const char* faceNameCp932, FontMatch& out);
// For a program whose widget toolkit uses fontconfig too (the editor), before
// the first font: fontconfig is then left to the end of the process, since
// finishing it under the toolkit's feet aborts.
void ShareFontconfigWithToolkit();
