// The real graphics layer on a hidden window of the offscreen driver, with the
// screen mode set to the window's size, as tests and benchmarks set it up.
#pragma once
#include "media/graphics/DGControlBody.h"
#include "tests/support/Offscreen.h"

#include <cstdint>
#include <vector>

namespace mztest {

class OffscreenLayer {
public:
    OffscreenLayer() = default;
    ~OffscreenLayer() { Close(); }
    OffscreenLayer(const OffscreenLayer&) = delete;
    OffscreenLayer& operator=(const OffscreenLayer&) = delete;

    // The process's layer initialised on a new w x h window; gdiText draws
    // text windows through the GDI path. False when any step failed.
    bool Open(int w, int h, bool gdiText = false, WNDPROC proc = nullptr);
    // Releases the layer and the screen mode and destroys the window.
    void Close();

    IDirect3DDevice9* Device() const { return layer ? layer->GetDeviceInfo()->pDevice : nullptr; }
    // The current render target's pixels.
    std::vector<uint32_t> Pixels() const { return ReadTarget(Device()); }

    HWND window = nullptr;
    CDGControlBody* layer = nullptr;
};

}  // namespace mztest
