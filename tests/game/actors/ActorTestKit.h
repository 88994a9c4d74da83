// Shared by the actor tests: a graphics layer that records every draw the
// actors ask for as a line of text, scripted input for the game's controller
// (one set of held keys per frame), and a stand-in ship for the backdrops.
#pragma once
#include "media/input/DIControl.h"
#include "platform/win/Keyboard.h"
#include "scene/core/Component.h"
#include "scene/core/Stage.h"
#include "tests/support/InputKit.h"
#include "tests/support/RecordingLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace actortest {

using mztest::Format;
using Lines = std::vector<std::string>;

class ActorDG : public mztest::RecordingDG {
public:
    int DrawGraphic(int graphic, int x, int y, D3DCOLOR colour, float z) override
    {
        draws.push_back(Format("graphic %d @%d,%d c%08X z%g", graphic, x, y, colour, z));
        return graphic >= 0;
    }
    int Draw3DObject(int object, float x, float y, float z, float rx, float ry, float rz, int alpha, float sx, float sy,
                     float sz, float overall) override
    {
        draws.push_back(Format("object %d @%g,%g,%g r%g,%g,%g a%d s%g,%g,%g,%g", object, x, y, z, rx, ry, rz, alpha, sx, sy,
                            sz, overall));
        return object >= 0;
    }
    int DrawSprite(int sprite, int x, int y, int w, int h, float rotation, float sx, float sy, D3DCOLOR colour,
                   float z) override
    {
        draws.push_back(Format("cut %d @%d,%d %dx%d r%g s%gx%g c%08X z%g", sprite, x, y, w, h, rotation, sx, sy, colour, z));
        return sprite >= 0;
    }
    int DrawSpriteNumber(int first, int x, int y, int step, int64_t value, int digits, BOOL zeroFill, D3DCOLOR colour,
                         float z) override
    {
        draws.push_back(Format("number %d @%d,%d step%d %lld digits%d fill%d c%08X z%g", first, x, y, step,
                            static_cast<long long>(value), digits, zeroFill, colour, z));
        return first >= 0;
    }
    int DrawBillBoard(int object, float x, float y, float z, int alpha, float sx, float sy, float sz,
                      float overall) override
    {
        draws.push_back(Format("billboard %d @%g,%g,%g a%d s%g,%g,%g,%g", object, x, y, z, alpha, sx, sy, sz, overall));
        return object >= 0;
    }
    // The draws since the last call that start with `prefix`.
    Lines TakeOnly(const std::string& prefix)
    {
        Lines out;
        for (const std::string& d : Take())
            if (d.compare(0, prefix.size(), prefix) == 0) out.push_back(d);
        return out;
    }
};

class ActorDGScope {
public:
    ActorDGScope() { SetSceneDGControl(&dg); }
    ~ActorDGScope() { SetSceneDGControl(nullptr); }
    ActorDG dg;
};

// One frame of input: the directions and logical buttons 0 to 4 held.
struct Keys {
    bool up = false, down = false, left = false, right = false;
    bool b[5] = {false, false, false, false, false};
};

inline Keys Held(std::initializer_list<int> buttons)
{
    Keys k;
    for (int b : buttons) k.b[b] = true;
    return k;
}

// Logical buttons 0 to 4 answer to the keys Z, X, C, V and B; the directions
// to the arrow keys. Poll reads one frame as the game does before a move.
class ScriptedInput {
public:
    ScriptedInput()
    {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        g_DIControl.InitJoystick(mztest::NoJoystick());
        uint8_t keys[DI_BUTTON_MAX] = {};
        for (int i = 0; i < 5; ++i) keys[i] = kButtonKeys[i];
        g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, keys);
        g_DIControl.SetJoyAssign(mztest::Assign({{0, 'Z'}, {1, 'X'}, {2, 'C'}, {3, 'V'}, {4, 'B'}}));
        Poll(Keys{});
        Poll(Keys{});
    }
    ~ScriptedInput()
    {
        ClearForcedKeys();
        g_DIControl.Poll();
    }
    void Poll(const Keys& k)
    {
        ClearForcedKeys();
        if (k.up) SetForcedKeyState(VK_UP, true);
        if (k.down) SetForcedKeyState(VK_DOWN, true);
        if (k.left) SetForcedKeyState(VK_LEFT, true);
        if (k.right) SetForcedKeyState(VK_RIGHT, true);
        for (int i = 0; i < 5; ++i)
            if (k.b[i]) SetForcedKeyState(kButtonKeys[i], true);
        g_DIControl.Poll();
    }

private:
    static constexpr uint8_t kButtonKeys[5] = {'Z', 'X', 'C', 'V', 'B'};
};

// Something in move category 1 for the actors that look for a ship.
class StandInShip : public CGComponent {
public:
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
};

}  // namespace actortest
