// Mesa's software renderer (llvmpipe, wherever no GPU driver is) draws each
// scene on rasterizer threads that signal the scene's fence under the fence's
// mutex; the thread starting a new scene reads the fence as finished without
// that mutex and may free it while the last of them is still unlocking it,
// whose unlock then writes into freed memory (Mesa 22.3, and current Mesa
// alike). With no rasterizer threads (LP_NUM_THREADS=0) each scene is drawn
// on the thread that hands it over, which signals the fence itself, and the
// pixels are the same.
#pragma once
#include <string>

// Sets LP_NUM_THREADS=0 unless the user has set it (their choice is kept).
// Call first in main, before any thread starts and before SDL or the toolkit
// loads the GL library; GPU drivers ignore the variable.
void KeepRendererOnCallingThread();

// What the renderer was given, for debug.log.
std::string RendererThreadsNote();
