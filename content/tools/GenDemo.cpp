// Writes "SaveData/DemoData.rnk", the title's attract demo: a ranking-file
// header and the input records of an unattended run, made from a pattern so
// the demo needs no recorded play. The records, frame by frame:
//   - the character select: nothing held, then one push of button 0 (the
//     character on show, Sayuki), so the run starts;
//   - button 0 (shot) held, let go for one frame in every 30 so that it is
//     pushed again: result screens, conversations and the continue panel all
//     move on with that push;
//   - button 4 held, which hurries the conversations;
//   - the ship weaves up and down around the middle; a short push to the
//     right in every 600 frames turns the continue panel to "no" when no
//     credit is left, so a lost game ends instead of waiting;
//   - Escape with every push, so the name entry goes straight to END;
//   - button 2 (blade) now and then, never during the character select,
//     where buttons 1 and 2 would go back to the title.
// A demo ends at the title whatever happens: when its records run out, after
// the name entry or the ranking.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 90000;  // 25 minutes at 60 frames per second
constexpr int kSelectFrames = 90;
constexpr int kPushAt = 30;      // the select's push of button 0
constexpr uint32_t kUp = 1, kDown = 2, kRight = 8, kEscape = 16;
constexpr int kButtons = 5;

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Held buttons (bits) and direction bits of frame i.
void FrameInput(int i, uint32_t* held, uint32_t* directions)
{
    *held = 0;
    *directions = 0;
    if (i < kSelectFrames) {
        if (i == kPushAt) *held = 1;
        return;
    }
    const int t = i - kSelectFrames;
    if (t % 30 != 28) *held |= 1u;             // shot, let go once in 30 frames
    *held |= 1u << 4;                          // hurry the conversations
    if (t % 400 >= 200 && t % 400 < 203) *held |= 1u << 2;
    const int weave = t % 240;
    if (weave < 40) *directions |= kUp;
    if (weave >= 120 && weave < 160) *directions |= kDown;
    if (t % 600 >= 300 && t % 600 < 306) *directions |= kRight;
    if (t % 30 == 29) *directions |= kEscape;  // with the push that follows the letting go
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <working folder>\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> out;
    // The 72-byte header (little-endian).
    const char magic[12] = "QVREPLAY1.1";
    out.insert(out.end(), magic, magic + 12);
    out.insert(out.end(), 8, 0);
    Put32(out, 4);                 // spare ships setting
    Put32(out, 3);                 // credits setting
    const char name[4] = "DMO";
    out.insert(out.end(), name, name + 4);
    Put32(out, 0);                 // score (64-bit)
    Put32(out, 0);
    Put32(out, 1);                 // Sayuki
    const char date[20] = "20240101000000";
    out.insert(out.end(), date, date + 20);
    Put32(out, 1);                 // records follow
    Put32(out, 0);                 // the place the name entry shows

    uint32_t released = (1u << kButtons) - 1;
    for (int i = 0; i < kRecords; ++i) {
        uint32_t held = 0, directions = 0;
        FrameInput(i, &held, &directions);
        const uint32_t pushed = held & released;
        released = ~held & ((1u << kButtons) - 1);
        const uint32_t x = directions & kRight ? 255 : 127;
        const uint32_t y = directions & kUp ? 0 : (directions & kDown ? 255 : 127);
        Put32(out, y | x << 16);
        Put32(out, directions);
        Put32(out, held);
        Put32(out, pushed);
        Put32(out, released);
    }

    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "SaveData";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / "DemoData.rnk").string();
    const std::string temp = path + ".tmp";
    FILE* fp = std::fopen(temp.c_str(), "wb");
    if (!fp) {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        return 1;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), fp) == out.size();
    if (std::fclose(fp) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
