/*
 * Copies the settings' sizes into a screen mode with a fixed refresh of 60, then centres the view
 * rectangle in the screen.
 */
#include "game/ScreenSetup.h"

#include "media/graphics/ScreenMode.h"

void ApplyScreenRules(CGScreenMode& mode, int fullScreen, const ScreenRules& rules)
{
    mode.SetFullScreen(fullScreen);
    mode.SetRefreshRate(60);
    mode.SetWidth(rules.screenWidth);
    mode.SetHeight(rules.screenHeight);
    mode.SetSurfaceWidth(rules.surfaceWidth);
    mode.SetSurfaceHeight(rules.surfaceHeight);
    // Example: screen 800x600 and view 800x480 give left 0 and top 60. A view wider than the
    // screen keeps its negative left.
    int left = (rules.screenWidth - rules.viewWidth) / 2;
    int top = (rules.screenHeight - rules.viewHeight) / 2;
    if (top < 0) top = 0;
    mode.SetDestRect(left, top, rules.viewWidth, rules.viewHeight);
}
