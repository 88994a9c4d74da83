/*
 * Checks rendered frames without an eye and reports each problem to the studio under the screen's
 * name. Most checks draw one component alone through Sitting::Alone, take the InkBox of that
 * picture and test the box against the edges of the 800 x 480 virtual screen or against other
 * boxes. CheckBar works across four pictures of one menu: pixels lit in all four are the words,
 * and what each picture lights beyond them is its bar. CheckCovered reads a single picture pixel
 * by pixel.
 */
#include "tests/game/gallery/Checks.h"

#include "game/actors/CmpHudFrame.h"
#include "game/scenes/Ending.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Title.h"
#include "scene/kit/CmpEvent.h"
#include "scene/kit/CmpSpriteEffect.h"
#include "scene/kit/CmpSpriteText.h"

#include <algorithm>
#include <cstdio>

namespace gallery {

namespace {

std::string Where(const Box& b)
{
    char t[96];
    std::snprintf(t, sizeof t, "from (%d, %d) to (%d, %d)", b.left, b.top, b.right, b.bottom);
    return t;
}

// A component drawn alone lies inside the picture, clear of its edges.
void CheckInside(Studio& studio, Sitting& s, const std::string& screen, CGComponent* c, const std::string& what)
{
    // An empty box means the component drew nothing, so it is not faulted. A box touching column 0
    // or row 0, or reaching kW or kH, counts as at the edge, so at least one black pixel must lie
    // round the ink on every side.
    const Box b = InkBox(s.Alone({c}));
    if (!b.IsEmpty() && (b.left <= 0 || b.top <= 0 || b.right >= kW || b.bottom >= kH))
        studio.Fault(screen, what + " reaches the edge of the picture: it is drawn " + Where(b));
}

// Rows of ink: runs of picture rows that hold a lit pixel.
std::vector<Box> InkRows(const std::vector<bool>& lit, int w, int h)
{
    // Each box spans the full width. A lit row just below the last box grows it by one, and a gap
    // starts a new box, so lit rows 3, 4, 5 and 9 give boxes from 3 to 6 and from 9 to 10.
    std::vector<Box> rows;
    for (int y = 0; y < h; ++y) {
        bool any = false;
        for (int x = 0; x < w && !any; ++x) any = lit[static_cast<size_t>(y) * w + x];
        if (!any) continue;
        if (!rows.empty() && rows.back().bottom == y) ++rows.back().bottom;
        else rows.push_back(Box{0, y, w, y + 1});
    }
    return rows;
}

}  // namespace

void CheckCovered(Studio& studio, const std::string& screen, const Picture& p, int most, bool whole)
{
    int bad = 0;
    Box first;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Without whole, only the two-pixel ring is tested: on an 800 x 480 picture, pixels
            // with x from 2 to 797 and y from 2 to 477 are skipped.
            if (!whole && x >= 2 && y >= 2 && x < p.w - 2 && y < p.h - 2) continue;
            const uint32_t c = p.At(x, y);
            // A pixel passes when its brightest channel is at most `most`; with most 8, 0x000A0303
            // fails on its red of 10.
            if (std::max({(c >> 16) & 255u, (c >> 8) & 255u, c & 255u}) <= static_cast<uint32_t>(most)) continue;
            if (!bad++) first = Box{x, y, x + 1, y + 1};
        }
    if (bad)
        studio.Fault(screen, std::to_string(bad) + (whole ? " pixels of the picture" : " pixels of the picture's edges") +
                                 " (the first at " + std::to_string(first.left) + ", " + std::to_string(first.top) +
                                 ") are brighter than " + std::to_string(most) + ": the mask does not cover them");
}

void CheckTexts(Studio& studio, Sitting& s, const std::string& screen)
{
    CGStage* scene = s.Scene();
    for (CGCmpSpriteText* t : ComponentsOf<CGCmpSpriteText>(scene))
        CheckInside(studio, s, screen, t, std::string("the text \"") + t->GetText() + "\"");
    for (CGCmpSimpleESP* e : ComponentsOf<CGCmpSimpleESP>(scene)) {
        // Backdrops, bars across the screen and whole pictures are no labels.
        const Box b = InkBox(s.Alone({e}));
        // The 300-row and 720-column limits are what set those apart here; smaller sprites must
        // keep the same one-pixel margin as in CheckInside.
        if (b.IsEmpty() || b.bottom - b.top >= 300 || b.right - b.left >= 720) continue;
        if (b.left <= 0 || b.top <= 0 || b.right >= kW || b.bottom >= kH)
            studio.Fault(screen, "a label reaches the edge of the picture: it is drawn " + Where(b));
    }
    for (CGCmpFace* f : ComponentsOf<CGCmpFace>(scene))
        if (f->GetState() == 1) CheckInside(studio, s, screen, f, "a face");
    for (CGCmpBaloon* b : ComponentsOf<CGCmpBaloon>(scene))
        if (b->GetState() == 1) CheckInside(studio, s, screen, b, "a balloon");
    for (CGCmpNameInput* n : ComponentsOf<CGCmpNameInput>(scene)) CheckInside(studio, s, screen, n, "the name");
    for (CGCmpSpriteRect* r : ComponentsOf<CGCmpSpriteRect>(scene)) CheckInside(studio, s, screen, r, "a frame");
    for (CGCmpSpriteLine* l : ComponentsOf<CGCmpSpriteLine>(scene)) CheckInside(studio, s, screen, l, "a line");
    for (CGCmpTitleLogo* l : ComponentsOf<CGCmpTitleLogo>(scene)) CheckInside(studio, s, screen, l, "the logo");
    for (CGCmpHudFrame* h : ComponentsOf<CGCmpHudFrame>(scene)) CheckInside(studio, s, screen, h, "the HUD");
    for (CGCmpSpinChip* c : ComponentsOf<CGCmpSpinChip>(scene))
        if (c->GetFrame() >= 60) CheckInside(studio, s, screen, c, "a line of the staff roll");
}

void CheckBar(Studio& studio, const std::vector<Picture>& menus, const char* const screens[4])
{
    // Every picture is indexed with menus[0]'s size, so all must match it. A pixel counts as a
    // word when it is lit, alpha ignored, in every menu picture: the bar moves between them and
    // the words stay.
    const int w = menus[0].w, h = menus[0].h;
    std::vector<bool> words(static_cast<size_t>(w) * h, true);
    for (const Picture& p : menus)
        for (size_t i = 0; i < words.size(); ++i) words[i] = words[i] && (p.px[i] & 0xFFFFFFu) != 0;
    const std::vector<Box> rows = InkRows(words, w, h);
    // Exactly four rows are needed, because rows is indexed by item below.
    if (rows.size() != 4) {
        studio.Fault(screens[0], "the menu's words stand in " + std::to_string(rows.size()) + " rows, not 4");
        return;
    }
    Picture shared = menus[0];
    // The word mask is painted white on black so that InkBox, which counts any non-black pixel,
    // gives the words' bounds.
    for (size_t i = 0; i < words.size(); ++i) shared.px[i] = words[i] ? 0xFFFFFFFFu : 0xFF000000u;
    const Box all = InkBox(shared);
    if (all.left <= 0 || all.top <= 0 || all.right >= w || all.bottom >= h)
        studio.Fault(screens[0], "the menu's words reach the edge of the picture: they are drawn " + Where(all));
    for (int item = 0; item < 4; ++item) {
        std::vector<bool> bar(words.size());
        // A bar pixel is lit in this item's picture but is not a word pixel; the band runs from
        // the first such row to the last, across the whole width.
        for (size_t i = 0; i < bar.size(); ++i) bar[i] = (menus[item].px[i] & 0xFFFFFFu) != 0 && !words[i];
        const std::vector<Box> band = InkRows(bar, w, h);
        if (band.empty()) {
            studio.Fault(screens[item], "no bar");
            continue;
        }
        const Box across{0, band.front().top, w, band.back().bottom};
        // With word rows at 100 to 120 and 140 to 160, a band from 95 to 125 fits item 0, while
        // one from 95 to 145 also covers item 1 and is faulted.
        for (int other = 0; other < 4; ++other)
            if (across.OverlapsRows(rows[other]) != (other == item))
                studio.Fault(screens[item], "the bar, " + Where(across) + (other == item ? ", misses" : ", covers") +
                                                " the row of item " + std::to_string(other) + " " + Where(rows[other]));
    }
}

void CheckRows(Studio& studio, Sitting& s, CGRanking* ranking, const std::string& screen)
{
    static const char* const kColumns[4] = {"place", "name", "score", "character label"};
    // What is wrong with each row that is wrong; the first is told in full.
    std::vector<std::string> wrong;
    for (int32_t place = 0; place < 10; ++place) {
        Box ink[4];
        for (int32_t k = 0; k < 4; ++k)
            if (CGComponent* c = ranking->GetRowComponent(place, k)) ink[k] = InkBox(s.Alone({c}));
        const Box& label = ink[0];
        std::string fault;
        if (label.IsEmpty() || ink[1].IsEmpty()) fault = "no place or no name to be seen";
        // Each row keeps only its first fault. An empty column is skipped, and the column after it
        // then has no left-hand neighbour to test against.
        for (int32_t k = 1; k < 4 && fault.empty(); ++k) {
            const Box& column = ink[k];
            if (column.IsEmpty()) continue;
            // Two boxes stand in one row when each one's vertical middle lies inside the other: a
            // place from 10 to 20 (middle 15) and a name from 12 to 22 (middle 17) do.
            const int mid = (column.top + column.bottom) / 2, labelMid = (label.top + label.bottom) / 2;
            if (mid < label.top || mid >= label.bottom || labelMid < column.top || labelMid >= column.bottom)
                fault = std::string("the place ") + Where(label) + " and the " + kColumns[k] + " " + Where(column) +
                        " stand in different rows";
            else if (!ink[k - 1].IsEmpty() && ink[k - 1].right > column.left)
                fault = std::string("the ") + kColumns[k - 1] + " " + Where(ink[k - 1]) + " runs into the " +
                        kColumns[k] + " " + Where(column);
        }
        if (!fault.empty()) wrong.push_back("row " + std::to_string(place + 1) + ": " + fault);
    }
    // All faulty rows go out as one fault: the first in full, then a count of the rest.
    if (!wrong.empty())
        studio.Fault(screen, wrong.front() + (wrong.size() > 1 ? " (and " + std::to_string(wrong.size() - 1) +
                                                                      " more rows)" : ""));
}

}  // namespace gallery
