#pragma once
// Where the details window opens: beside the main window, so that the calculator it
// explains stays in view. Plain geometry over rectangles (frames, in the desktop's
// coordinates), so that the rule is tried on any screen layout without a window system.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace details {

struct PlacementScene {
    std::vector<QRect> Screens;   // each screen's available area (QScreen::availableGeometry)
    QRect Owner;                  // the main window's frame
    std::vector<QRect> Controls;  // its fields, panels and buttons
};

// The top left corner of a window frame of this size: on the screen that holds most of
// the owner; right of the owner where it fits, else left, else below, else above (each
// lined up with the owner as far as the screen allows); where none fits, the position
// that covers the fewest controls, then the least of their area, then the one nearest the
// owner. A window larger than the screen is placed at the screen's top left corner.
QPoint PlaceBeside(const PlacementScene& scene, QSize frame);

// The screen (of scene.Screens) that holds most of the rectangle; the first when none does.
QRect ScreenOf(const std::vector<QRect>& screens, const QRect& rect);

}  // namespace details
