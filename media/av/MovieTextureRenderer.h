// Copies every frame of a movie into a texture of the graphics layer, so that
// sprites and 3D objects can show it. Runs on GStreamer's streaming thread.
#pragma once
#include "base/Utils.h"
#include "platform/d3d/D3D9Types.h"
#include "platform/movie/MovieGraph.h"

#include <cstdint>

// Texture formats a movie can be written into.
constexpr int32_t kMovieFormatX8R8G8B8 = D3DFMT_X8R8G8B8;
constexpr int32_t kMovieFormatA1R5G5B5 = D3DFMT_A1R5G5B5;

// What the renderer needs of the graphics layer. The lookups run on the main
// thread when a movie is bound to its texture. IsDeviceReady, LockTextureRect
// and UnlockTextureRect run on the streaming thread for every frame; the
// layer locks movie textures into a memory copy there and uploads it on the
// main thread, so no OpenGL call happens on the streaming thread.
class CMovieTextureTarget {
public:
    virtual ~CMovieTextureTarget() = default;
    virtual int32_t GetTextureIndex(const char* name) = 0;
    virtual int32_t GetTextureWidth(int32_t index) = 0;
    virtual int32_t GetTextureHeight(int32_t index) = 0;
    virtual int32_t GetTextureFormat(int32_t index) = 0;
    virtual int IsDeviceReady() = 0;
    virtual int LockTextureRect(int32_t index, D3DLOCKED_RECT* locked) = 0;
    virtual int UnlockTextureRect(int32_t index) = 0;
};

// The graphics layer (GetDGControl) unless another target is installed, as
// tests do to see the words written for every format.
void SetMovieTextureTarget(CMovieTextureTarget* target);
CMovieTextureTarget* GetMovieTextureTarget();

class CMovieTextureRenderer : public MovieFrameSink, public CUtils {
public:
    CMovieTextureRenderer() = default;
    ~CMovieTextureRenderer() override;

    // Binds the renderer to a texture by name; 0 when there is none.
    int ApplyTexture(const char* textureName);
    // Takes the frame size; refuses textures of a format it cannot write.
    bool SetMediaType(int32_t width, int32_t height, int32_t pitch);
    // Writes one frame: rows top-down into texture rows from 0, clipped to the
    // texture. A frame is dropped while the device is not ready.
    bool DoRenderSample(const MovieFrame& frame);

    bool SetFormat(int width, int height, int stride) override { return SetMediaType(width, height, stride); }
    void RenderFrame(const MovieFrame& frame) override { DoRenderSample(frame); }

    int32_t GetTextureIndex() const { return m_textureIndex; }

private:
    CMovieTextureTarget* m_target = nullptr;
    int32_t m_textureIndex = -1;
    int32_t m_textureFormat = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    int32_t m_discardLock = 0;
    int32_t m_videoWidth = 0;
    int32_t m_videoHeight = 0;
    int32_t m_sourcePitch = 0;
};
