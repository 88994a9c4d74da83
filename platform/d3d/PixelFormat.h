// Conversions between the Direct3D pixel formats the layer supports and
// 32-bit ARGB (bytes B, G, R, A in memory).
#pragma once
#include "platform/d3d/D3D9Types.h"

// Bytes per pixel of a format the device stores; 0 when it stores no such format.
UINT D3DFormatBytes(D3DFORMAT format);
// 1 when the format keeps an alpha channel.
bool D3DFormatHasAlpha(D3DFORMAT format);
// One row of `count` pixels. Formats without alpha read as alpha 255.
void D3DRowToARGB(D3DFORMAT format, const void* src, uint32_t* dst, UINT count);
void D3DRowFromARGB(D3DFORMAT format, const uint32_t* src, void* dst, UINT count);
