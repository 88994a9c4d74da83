/*
 * Loads image files through DecodeImageFile and turns them into single-level textures on a device.
 * D3DXGetImageInfoFromFileA only reports the decoded size and formats.
 * D3DXCreateTextureFromFileExA picks the texture size, applies the color key, chooses a format,
 * resamples the pixels into a buffer of the texture's size and uploads it through
 * D3DTextureUpload. D3DXCreateTextureFromFileA is that call with default arguments. statusCode
 * turns decoder failures into HRESULTs.
 */
#include "platform/d3d/D3DX9.h"
#include "platform/d3d/ImageFile.h"

namespace {

// Smallest power of two not below v: 300 gives 512, 256 stays 256, and 0 or 1 give 1.
UINT nextPow2(UINT v)
{
    UINT p = 1;
    while (p < v) p <<= 1;
    return p;
}

HRESULT statusCode(ImageStatus s)
{
    return s == ImageStatus::Unreadable ? D3DERR_NOTAVAILABLE
           : s == ImageStatus::OverLimit ? D3DERR_OUTOFVIDEOMEMORY
                                         : D3DXERR_INVALIDDATA;
}

} // namespace

HRESULT D3DXGetImageInfoFromFileA(const char* file, D3DXIMAGE_INFO* info)
{
    if (!info) return D3DERR_INVALIDCALL;
    DecodedImage img;
    ImageStatus s = DecodeImageFile(file, img);
    if (s != ImageStatus::Ok) return statusCode(s);
    *info = D3DXIMAGE_INFO{img.width, img.height, 1, 1, img.format, D3DRTYPE_TEXTURE, img.fileFormat};
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                     IDirect3DTexture9** texture, uint64_t maxPixels)
{
    (void)mipLevels;
    (void)mipFilter;
    if (!device || !file || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    DecodedImage img;
    ImageStatus s = DecodeImageFile(file, img, maxPixels);
    if (s == ImageStatus::OverLimit || s == ImageStatus::Ok) {
        // Info is filled for an over-limit image too, so a caller can read the size the decoder
        // reported for an image it refused.
        if (info) *info = D3DXIMAGE_INFO{img.width, img.height, 1, 1, img.format, D3DRTYPE_TEXTURE, img.fileFormat};
    }
    if (s != ImageStatus::Ok) return statusCode(s);

    UINT tw = width, th = height;
    // D3DX_DEFAULT or 0 rounds the image size up to a power of two, so a 300 x 200 image becomes
    // 512 x 256. DEFAULT_NONPOW2 and FROM_FILE keep the image size exactly, and any other value is
    // used as given.
    if (tw == D3DX_DEFAULT || tw == 0) tw = nextPow2(img.width);
    else if (tw == D3DX_DEFAULT_NONPOW2 || tw == D3DX_FROM_FILE) tw = img.width;
    if (th == D3DX_DEFAULT || th == 0) th = nextPow2(img.height);
    else if (th == D3DX_DEFAULT_NONPOW2 || th == D3DX_FROM_FILE) th = img.height;

    // Every pixel equal to the key, alpha included, becomes fully transparent black. A key of 0
    // means no keying.
    if (colorKey != 0) {
        for (uint32_t& p : img.argb)
            if (p == colorKey) p = 0;
    }
    // Without a requested format, alpha is kept when the image has it or when a color key may have
    // cleared pixels.
    if (format == D3DFMT_UNKNOWN || format == static_cast<D3DFORMAT>(D3DX_FROM_FILE))
        format = img.hasAlpha || colorKey != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;

    // Into the texture's size: unscaled at the top left without a filter,
    // otherwise stretched by point sampling.
    std::vector<uint32_t> pixels(static_cast<size_t>(tw) * th, 0);
    // Only the low byte of filter selects the filter, and scaling happens only when the sizes
    // differ. With scaling the source column is x * imageWidth / textureWidth: for 300 -> 512, x =
    // 511 reads column 299. Without scaling, a larger texture keeps zeros outside the image, and a
    // smaller one crops it.
    bool scale = (filter & 0xFF) != D3DX_FILTER_NONE && (tw != img.width || th != img.height);
    for (UINT y = 0; y < th; ++y) {
        for (UINT x = 0; x < tw; ++x) {
            UINT sx = x, sy = y;
            if (scale) {
                sx = static_cast<UINT>(static_cast<uint64_t>(x) * img.width / tw);
                sy = static_cast<UINT>(static_cast<uint64_t>(y) * img.height / th);
            } else if (x >= img.width || y >= img.height) {
                continue;
            }
            pixels[static_cast<size_t>(y) * tw + x] = img.argb[static_cast<size_t>(sy) * img.width + sx];
        }
    }
    IDirect3DTexture9* t = nullptr;
    // One level with the caller's usage, format and pool. A failed upload releases the new
    // texture, and *texture stays null.
    HRESULT hr = device->CreateTexture(tw, th, 1, usage, format, pool, &t, nullptr);
    if (FAILED(hr)) return hr;
    hr = D3DTextureUpload(t, pixels.data(), tw, th);
    if (FAILED(hr)) {
        t->Release();
        return hr;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* file, IDirect3DTexture9** texture)
{
    // Defaults: power-of-two size, format from the image, managed pool, point filter and no color
    // key. maxPixels is left out, so its declared default applies.
    return D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0, nullptr, nullptr,
                                        texture);
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture)
{
    if (!device || !texture) return D3DERR_INVALIDCALL;
    // Zero or D3DX_DEFAULT sizes become 256, and an unknown format becomes A8R8G8B8. mipLevels
    // goes to the device unchanged.
    if (width == D3DX_DEFAULT || width == 0) width = 256;
    if (height == D3DX_DEFAULT || height == 0) height = 256;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture, nullptr);
}
