// The camera of the characters shown over a scene: the common camera's view
// applies up to layer 8, this one's from there on.
#pragma once
#include <cstdint>

#include "scene/kit/CmpCamera.h"

class CGCmpCharacterCamera : public CGCmpCamera {
public:
    CGCmpCharacterCamera();
    ~CGCmpCharacterCamera() override;

    int DrawQueue() override;
};
