/*
 * Turns screen metrics and the run's saver rectangle into window positions in twips, which the
 * dialogs and the preview apply before they are shown.
 */
#include "dialogs/window_placement.h"

namespace kaleidra {

TwipsRect CentredOnScreen(const ScreenMetrics& screen, double width, double height) {
  // Only the origin is scaled, the sizes being twips already: primaryLeft 100 at 15 twips per
  // pixel, widthTwips 15360 and width 5904 give 1500 + 4728 = 6228.
  return TwipsRect{screen.primaryLeft * screen.twipsPerPixelX + (screen.widthTwips - width) / 2,
                   screen.primaryTop * screen.twipsPerPixelY + (screen.heightTwips - height) / 2,
                   width, height};
}

TwipsRect SaverRectangleInTwips(const RunState& run, const ScreenMetrics& screen) {
  return TwipsRect{static_cast<double>(run.SaverLeft) * screen.twipsPerPixelX,
                   static_cast<double>(run.SaverTop) * screen.twipsPerPixelY,
                   static_cast<double>(run.SaverWidth) * screen.twipsPerPixelX,
                   static_cast<double>(run.SaverHeight) * screen.twipsPerPixelY};
}

void CentreOnScreen(Window& window, const ScreenMetrics& screen) {
  const TwipsRect outer = window.Geometry();
  window.SetGeometry(CentredOnScreen(screen, outer.width, outer.height));
}

}  // namespace kaleidra
