#pragma once
// Where the details window opens: beside the main window, so that the calculator it
// explains stays in view. Plain geometry over rectangles (frames, in the desktop's
// coordinates), so that the rule is tried on any screen layout without a window system.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace details {

struct PlacementScene {
    std::vector<QRect> Screens;   // each screen's available area (QScreen::availableGeometry)
    QRect Owner;                  // the main window's frame
    std::vector<QRect> Controls;  // its fields, panels and buttons, and nothing else
};

// The top left corner of a window frame of this size: on the screen that holds most of
// the owner; right of the owner where it fits, else left, else below, else above (each
// lined up with the owner as far as the screen allows); where none fits, the position
// that covers the fewest controls, then the least of their area, then the one nearest the
// owner. A window larger than the screen is placed at the screen's top left corner.
QPoint PlaceBeside(const PlacementScene& scene, QSize frame);

// Qt gives sizes in pixels, the window system works in device pixels, a ratio of them
// apart: at a ratio such as 1.5 a screen, a frame's margins and a window's inside are each
// rounded, and a frame that fits in pixels may reach a device pixel past the screen. These
// three allow for every rounding. A frame's margins are as Qt gives them.

// The part of an available area (in pixels) that certainly lies on the screen.
QRect UsableArea(const QRect& available, double pixelRatio);
// The largest inside of a window whose frame fits into an area of this size.
QSize RoomInside(QSize area, const QMargins& frame, double pixelRatio);
// The size (in pixels) that the frame of a window of this inside certainly lies within.
QSize FrameSize(QSize inside, const QMargins& frame, double pixelRatio);

// The top left corner nearest to the frame's own at which it lies within the area (the
// area's left or top edge where the frame is wider or taller than the area).
QPoint KeptWithin(const QRect& area, const QRect& frame);

// The screen (of scene.Screens) that holds most of the rectangle; the first when none does.
QRect ScreenOf(const std::vector<QRect>& screens, const QRect& rect);

}  // namespace details
