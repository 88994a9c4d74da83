// The gallery's sittings: each starts the game once and drives it to the
// screens it shows, handing every telling moment to a studio as a picture,
// and running the checks that need no eye on the way (Checks.h).
#pragma once
#include "tests/game/gallery/GalleryKit.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace gallery {

struct SittingPlan {
    const char* name;
    std::function<void(Studio&)> run;
    std::set<std::string> screens;  // every screen it shows
};

const std::vector<SittingPlan>& Sittings();

}  // namespace gallery
