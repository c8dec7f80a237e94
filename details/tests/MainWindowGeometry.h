#pragma once
// The main window's geometry as its form lays it out at scale 1, for the suites that place
// the details window beside it.

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "SetupDefinition.h"

namespace fixtures {

// Its frame, its thirteen fields, two panels and four buttons, and Compute among them.
struct MainWindow {
    QRect Frame;
    std::vector<QRect> Controls;
    QRect Compute;
};

// With its frame's corner here (a frame of a pixel at the sides and 20 above, as a window
// manager draws it).
inline MainWindow MainWindowAt(QPoint frame)
{
    namespace form = setup_definition;
    const QPoint inside = frame + QPoint(1, 20);
    MainWindow window{QRect(frame, form::kWindow.OuterSize), {}, {}};
    const auto add = [&](int left, int top, int width, int height) {
        window.Controls.push_back(QRect(inside + QPoint(left, top), QSize(width, height)));
        return window.Controls.back();
    };
    for (const form::Field& field : form::kFields)
        add(field.Left, field.Top, field.Width, form::kHeights.Field);
    for (const form::Panel& panel : form::kPanels)
        add(panel.Left, panel.Top, panel.Width, panel.Height);
    for (const form::Button& button : form::kButtons) {
        const QRect rect = add(button.Left, button.Top, button.Width, button.Height);
        if (QLatin1String(button.Caption) == QLatin1String("Compute"))
            window.Compute = rect;
    }
    const form::HelpButton& help = form::kHelpButton;
    add(help.Left, help.Top, help.Width, help.Height);
    return window;
}

// How many of the controls a window's frame covers.
inline int Covered(const QRect& window, const std::vector<QRect>& controls)
{
    int covered = 0;
    for (const QRect& c : controls)
        covered += window.intersects(c) ? 1 : 0;
    return covered;
}

}  // namespace fixtures
