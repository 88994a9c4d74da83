// The software renderer's fence race on its own, without the game: a few
// triangles into two framebuffer objects in turn, each a scene of its own
// handed to the rasterizer threads without waiting for it, as a game's render
// targets are. Mesa's llvmpipe frees a finished scene's fence when it starts
// a later scene, having read it finished without taking the fence's mutex,
// so a rasterizer thread that has signalled it may still be about to unlock
// that mutex. rasthold.c holds those threads there and freewatch.c reports
// the unlock's write into the freed block:
//
//   cc -O2 -o lprace lprace.c $(pkg-config --cflags --libs sdl2)
//   cc -O2 -shared -fPIC -o rasthold.so rasthold.c -ldl
//   cc -O2 -shared -fPIC -o freewatch.so freewatch.c -lpthread
//   SDL_VIDEODRIVER=offscreen FREEWATCH_KEEP=1 LD_PRELOAD=./rasthold.so:./freewatch.so ./lprace [frames]
//
// Each write is a "FREEWATCH ... changed after free" line for a 120-byte
// block, bytes 8 (the mutex's lock word) and 16 and 17 (its owner's thread
// id) now zero. With LP_NUM_THREADS=0 the scenes are drawn on the calling
// thread and nothing is reported. With rasthold.so alone and tcache and
// fastbins off (GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0)
// the allocator crashes on the block's cleared link; with neither preload
// the race is rarer, not gone.
#include <SDL.h>
#include <SDL_opengl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define GLF(ret, name, args) static ret(APIENTRY* name) args;
GLF(void, pGenFramebuffers, (GLsizei, GLuint*))
GLF(void, pBindFramebuffer, (GLenum, GLuint))
GLF(void, pFramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))
GLF(GLenum, pCheckFramebufferStatus, (GLenum))
GLF(void, pGenTextures, (GLsizei, GLuint*))
GLF(void, pBindTexture, (GLenum, GLuint))
GLF(void, pTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))
GLF(void, pTexParameteri, (GLenum, GLenum, GLint))
GLF(void, pViewport, (GLint, GLint, GLsizei, GLsizei))
GLF(void, pClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))
GLF(void, pClear, (GLbitfield))
GLF(void, pBegin, (GLenum))
GLF(void, pEnd, (void))
GLF(void, pColor3f, (GLfloat, GLfloat, GLfloat))
GLF(void, pVertex2f, (GLfloat, GLfloat))
GLF(const GLubyte*, pGetString, (GLenum))

static int load(void)
{
    int ok = 1;
#define LOAD(p, n) ok &= (*(void**)&p = SDL_GL_GetProcAddress(n)) != NULL;
    LOAD(pGenFramebuffers, "glGenFramebuffers")
    LOAD(pBindFramebuffer, "glBindFramebuffer")
    LOAD(pFramebufferTexture2D, "glFramebufferTexture2D")
    LOAD(pCheckFramebufferStatus, "glCheckFramebufferStatus")
    LOAD(pGenTextures, "glGenTextures")
    LOAD(pBindTexture, "glBindTexture")
    LOAD(pTexImage2D, "glTexImage2D")
    LOAD(pTexParameteri, "glTexParameteri")
    LOAD(pViewport, "glViewport")
    LOAD(pClearColor, "glClearColor")
    LOAD(pClear, "glClear")
    LOAD(pBegin, "glBegin")
    LOAD(pEnd, "glEnd")
    LOAD(pColor3f, "glColor3f")
    LOAD(pVertex2f, "glVertex2f")
    LOAD(pGetString, "glGetString")
    return ok;
}

static void fan(float x, float y, float r, int n)
{
    pBegin(GL_TRIANGLES);
    for (int i = 0; i < n; ++i) {
        float a = (float)i / n * 6.2831853f, b = (float)(i + 1) / n * 6.2831853f;
        pColor3f(0.5f + 0.5f * SDL_cosf(a), 0.5f, 0.5f + 0.5f * SDL_sinf(a));
        pVertex2f(x, y);
        pVertex2f(x + r * SDL_cosf(a), y + r * SDL_sinf(a));
        pVertex2f(x + r * SDL_cosf(b), y + r * SDL_sinf(b));
    }
    pEnd();
}

int main(int argc, char** argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 300;
    const int w = 256, h = 256;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "lprace: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* win = SDL_CreateWindow("lprace", 0, 0, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : NULL;
    if (!ctx || !load()) {
        fprintf(stderr, "lprace: no GL context: %s\n", SDL_GetError());
        return 2;
    }
    fprintf(stderr, "lprace: %s, LP_NUM_THREADS=%s, %d frames\n", (const char*)pGetString(GL_RENDERER),
            getenv("LP_NUM_THREADS") ? getenv("LP_NUM_THREADS") : "(unset)", frames);
    GLuint tex[2], fbo[2];
    pGenTextures(2, tex);
    pGenFramebuffers(2, fbo);
    for (int i = 0; i < 2; ++i) {
        pBindTexture(GL_TEXTURE_2D, tex[i]);
        pTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
        pTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        pBindFramebuffer(GL_FRAMEBUFFER, fbo[i]);
        pFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex[i], 0);
        if (pCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            fprintf(stderr, "lprace: framebuffer object incomplete\n");
            return 2;
        }
    }
    pBindTexture(GL_TEXTURE_2D, 0);
    for (int f = 0; f < frames; ++f) {
        // Two render targets, each its own scene, queued without waiting.
        for (int i = 0; i < 2; ++i) {
            pBindFramebuffer(GL_FRAMEBUFFER, fbo[i]);
            pViewport(0, 0, 256, 256);
            pClearColor(0.1f * i, 0.2f, 0.3f, 1);
            pClear(GL_COLOR_BUFFER_BIT);
            fan(0.3f * SDL_sinf(f * 0.05f + i), 0, 0.6f, 24);
        }
        // A pause of its own length each frame, so that the next scene starts
        // at every moment of the rasterizer's work.
        struct timespec t = {0, (f * 7919L) % 3000 * 1000L};
        nanosleep(&t, NULL);
    }
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    fprintf(stderr, "lprace: done\n");
    return 0;
}
