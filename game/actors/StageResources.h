// Indices the stage scenes look up in their own resource scripts and keep
// process-wide for the backdrops (-1 until a scene has looked them up, or
// when its script lacks the name).
#pragma once
#include <cstdint>

namespace StageResources {

// Stage 1: the ground marker from which the back ball counts distance.
int32_t FieldSchool();
void SetFieldSchool(int32_t object);

// Stage 5: the space backdrop's graphics and 3D objects.
int32_t Background();
int32_t Star2();
int32_t BluePlanet();
int32_t Air();
void SetSpace(int32_t background, int32_t star2, int32_t bluePlanet, int32_t air);

// Stage 6: the 3D object "Movie1" (the other four follow it).
int32_t Movie1();
void SetMovie1(int32_t object);

// Every index back to -1 (a scene's release removes the resources).
void Reset();

}  // namespace StageResources
