/*
 * Binds a movie to a named texture and writes each decoded frame into it through a
 * CMovieTextureTarget, which is the graphics layer unless SetMovieTextureTarget installed another.
 * ApplyTexture runs first, on the main thread, and caches the texture's index, format and size.
 * SetMediaType then takes the frame size and accepts only X8R8G8B8 and A1R5G5B5 textures.
 * DoRenderSample converts each frame's 3-byte pixels into the texture's format between one lock
 * and one unlock.
 */
#include "media/av/MovieTextureRenderer.h"

#include "base/LogFile.h"
#include "media/graphics/DGControl.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// The movie textures of the graphics layer.
class CDGMovieTextureTarget : public CMovieTextureTarget {
public:
    int32_t GetTextureIndex(const char* name) override { return GetDGControl()->GetTextureIndex(name); }
    int32_t GetTextureWidth(int32_t index) override { return GetDGControl()->GetTextureWidth(index); }
    int32_t GetTextureHeight(int32_t index) override { return GetDGControl()->GetTextureHeight(index); }
    int32_t GetTextureFormat(int32_t index) override { return GetDGControl()->GetTextureFormat(index); }
    int IsDeviceReady() override { return GetDGControl()->IsDeviceReady(); }
    int LockTextureRect(int32_t index, D3DLOCKED_RECT* locked) override
    {
        return GetDGControl()->LockTextureRect(index, locked, nullptr, 0);
    }
    int UnlockTextureRect(int32_t index) override { return GetDGControl()->UnlockTextureRect(index); }
};

// The target used whenever none is installed.
CDGMovieTextureTarget g_layer;
// Atomic, so a target installed on one thread is read whole on another; null selects g_layer.
std::atomic<CMovieTextureTarget*> g_target{nullptr};

} // namespace

void SetMovieTextureTarget(CMovieTextureTarget* target)
{
    g_target = target;
}

CMovieTextureTarget* GetMovieTextureTarget()
{
    CMovieTextureTarget* t = g_target;
    // Null falls back to the graphics layer, so SetMovieTextureTarget(nullptr) restores it.
    return t ? t : &g_layer;
}

CMovieTextureRenderer::~CMovieTextureRenderer()
{
    m_target = nullptr;
    m_textureIndex = -1;
    m_textureFormat = m_textureWidth = m_textureHeight = 0;
    m_videoWidth = m_videoHeight = m_sourcePitch = 0;
}

int CMovieTextureRenderer::ApplyTexture(const char* textureName)
{
    CMovieTextureTarget* target = GetMovieTextureTarget();
    // A null name never reaches the target; on failure the previous binding is left as it was,
    // since nothing is assigned before the return.
    int32_t index = textureName ? target->GetTextureIndex(textureName) : -1;
    if (index == -1) {
        PrintError("CMovieTextureRenderer::ApplyTexture : テクスチャ[%s]が見つかりませんでした", textureName ? textureName : "");
        return 0;
    }
    m_target = target;
    m_textureIndex = index;
    // Read here on the main thread, so the streaming thread never asks.
    m_textureFormat = target->GetTextureFormat(index);
    m_textureWidth = target->GetTextureWidth(index);
    m_textureHeight = target->GetTextureHeight(index);
    return 1;
}

bool CMovieTextureRenderer::SetMediaType(int32_t width, int32_t height, int32_t pitch)
{
    m_videoWidth = width;
    // Only the magnitude of a negative height is kept, as a row count.
    m_videoHeight = std::abs(height);
    m_sourcePitch = pitch;
    // The format tested is the one cached by ApplyTexture, so a call before any binding sees 0 and
    // refuses.
    if (m_textureFormat != kMovieFormatX8R8G8B8 && m_textureFormat != kMovieFormatA1R5G5B5) {
        PrintError("Texture is format we can't handle!");
        return false;
    }
    return true;
}

bool CMovieTextureRenderer::DoRenderSample(const MovieFrame& frame)
{
    // Returning true drops the frame without reporting failure; before ApplyTexture m_target is
    // null, so every frame is dropped.
    if (!m_target || !m_target->IsDeviceReady()) return true;  // dropped, not an error
    if (!frame.data) return false;
    D3DLOCKED_RECT locked{};
    if (!m_target->LockTextureRect(m_textureIndex, &locked) || !locked.pBits) return false;
    // Clipped to the smallest of frame, media type and texture: a 640x480 frame into a 512x512
    // texture writes 480 rows of 512 pixels.
    const int rows = std::min(std::min(frame.height, m_videoHeight), m_textureHeight);
    const int cols = std::min(std::min(frame.width, m_videoWidth), m_textureWidth);
    auto* dstRow = static_cast<uint8_t*>(locked.pBits);
    const uint8_t* srcRow = frame.data;
    for (int y = 0; y < rows; ++y, dstRow += locked.Pitch, srcRow += frame.stride) {
        const uint8_t* s = srcRow;
        if (m_textureFormat == kMovieFormatX8R8G8B8) {
            for (int x = 0; x < cols; ++x, s += 3) {
                // Source bytes are blue, green, red; the top byte is forced to 0xFF, and memcpy
                // stores the word without an aligned access.
                uint32_t px = 0xFF000000u | (uint32_t{s[2]} << 16) | (uint32_t{s[1]} << 8) | s[0];
                memcpy(dstRow + 4 * x, &px, 4);
            }
        } else {
            for (int x = 0; x < cols; ++x, s += 3) {
                // The top five bits of each channel with bit 15 set: blue 0xFF, green 0x80, red
                // 0x00 gives 0x8000 | 0x200 | 0x1F = 0x821F.
                uint16_t px = static_cast<uint16_t>(0x8000 | ((s[2] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[0] >> 3));
                memcpy(dstRow + 2 * x, &px, 2);
            }
        }
    }
    // The frame is already written; only a failed unlock makes this false.
    return m_target->UnlockTextureRect(m_textureIndex) != 0;
}
