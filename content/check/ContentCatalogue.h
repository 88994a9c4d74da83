// What the game's code looks up in each file of the working folder: the
// names, their kinds and the length of each numbered series.
#pragma once
#include <string>
#include <vector>

enum class NameKind { Sprite, Object3D, Graphic, RenderTarget, Font, Wav, Audio, Movie };

struct Need {
    NameKind kind;
    std::string name;
    int count = 1; // a series: name + 0 ... count - 1
};

// Names a resource script must define itself (scope "own"), by its path
// ("Resource/Title/Title.cfg"); none for a script nothing looks into.
std::vector<Need> OwnNeedsOf(const std::string& path);
// Names the name entry looks up in the layer after its script, for the
// character c (0 Zounds, 1 Sayuki, 2 Misaki, 3 Hitomi).
std::vector<Need> NameEntryLayerNeeds(int c);
// The ending's staff-roll sprites, looked up in the layer.
std::vector<Need> EndingLayerNeeds();
// The boss-data entries of a stage ("MBoss1_Appear", ...); each has a key
// "ST<stage>_<entry>_<letter>" for the letters Z, S, M, H.
std::vector<std::string> BossDataEntriesOf(int stage);
// Property names stage 4's script tests in move category 9.
std::vector<std::string> Stage4FixedProps();
// The chip maps a stage reads, in order.
std::vector<std::string> ChipMapsOf(int stage);
