// Device context handle of GDI text on the back buffer.
#pragma once

struct HDC__;
typedef HDC__* HDC;
