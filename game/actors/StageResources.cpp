/*
 * Six file-scope indices back the StageResources getters and setters. Each reads -1 until its
 * setter stores a value, SetSpace stores the four space indices together, and Reset puts all six
 * back to -1 at once.
 */
#include "game/actors/StageResources.h"

namespace {
int32_t g_fieldSchool = -1;
int32_t g_background = -1;
int32_t g_star2 = -1;
int32_t g_bluePlanet = -1;
int32_t g_air = -1;
int32_t g_movie1 = -1;
}  // namespace

namespace StageResources {

int32_t FieldSchool() { return g_fieldSchool; }
void SetFieldSchool(int32_t object) { g_fieldSchool = object; }
int32_t Background() { return g_background; }
int32_t Star2() { return g_star2; }
int32_t BluePlanet() { return g_bluePlanet; }
int32_t Air() { return g_air; }
void SetSpace(int32_t background, int32_t star2, int32_t bluePlanet, int32_t air)
{
    g_background = background;
    g_star2 = star2;
    g_bluePlanet = bluePlanet;
    g_air = air;
}
int32_t Movie1() { return g_movie1; }
void SetMovie1(int32_t object) { g_movie1 = object; }

void Reset()
{
    g_fieldSchool = g_background = g_star2 = g_bluePlanet = g_air = g_movie1 = -1;
}

}  // namespace StageResources
