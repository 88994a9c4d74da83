// The mean colour of a rectangle of the X screen ($DISPLAY): "r g b".
// xprobe x y w h
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 3;
    int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img) return 4;
    double r = 0, g = 0, b = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            unsigned long p = XGetPixel(img, i, j);
            r += (p >> 16) & 255;
            g += (p >> 8) & 255;
            b += p & 255;
        }
    printf("%.1f %.1f %.1f\n", r / (w * h), g / (w * h), b / (w * h));
    XDestroyImage(img);
    XCloseDisplay(d);
    return 0;
}
