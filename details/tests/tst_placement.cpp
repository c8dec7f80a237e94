// Where the details window opens beside the main window, on one screen and two: the main
// window as its form defines it, the rule tried on plain rectangles.

#include <QMargins>
#include <QRect>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "MainWindowGeometry.h"
#include "SetupDefinition.h"
#include "details/text/Placement.h"

Q_DECLARE_METATYPE(std::vector<QRect>)

namespace {

using fixtures::Covered;
using fixtures::MainWindow;
using fixtures::MainWindowAt;

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placementBesideTheMainWindow_data()
    {
        QTest::addColumn<std::vector<QRect>>("screens");
        QTest::addColumn<QPoint>("mainWindow");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");  // (-1, -1): where it covers the fewest controls
        const std::vector<QRect> wide{QRect(0, 0, 1920, 1080)};
        // Centred, as the window manager puts it: 645 pixels on either side.
        QTest::newRow("1920 right") << wide << QPoint(645, 323) << QSize(640, 740) << QPoint(1275, 323);
        QTest::newRow("1920 low window lined up with the screen's bottom")
            << wide << QPoint(645, 600) << QSize(640, 740) << QPoint(1275, 340);
        QTest::newRow("1920 left when the right is full")
            << wide << QPoint(1200, 323) << QSize(640, 740) << QPoint(560, 323);
        QTest::newRow("1920 below when neither side has room")
            << wide << QPoint(645, 0) << QSize(1000, 600) << QPoint(645, 433);
        // No room beside: the fewest controls covered.
        QTest::newRow("1366") << std::vector<QRect>{QRect(0, 0, 1366, 768)} << QPoint(368, 155) << QSize(587, 715)
                              << QPoint(-1, -1);
        QTest::newRow("1024") << std::vector<QRect>{QRect(0, 0, 1024, 768)} << QPoint(197, 155) << QSize(587, 715)
                              << QPoint(-1, -1);
        // A second screen to the left: the window stays on the main window's screen.
        const std::vector<QRect> two{QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
        QTest::newRow("second screen, main window on the right one")
            << two << QPoint(0, 323) << QSize(640, 740) << QPoint(630, 323);
        QTest::newRow("second screen, main window at the left one's right edge")
            << two << QPoint(-630, 323) << QSize(640, 740) << QPoint(-1270, 323);
    }

    void placementBesideTheMainWindow()
    {
        QFETCH(std::vector<QRect>, screens);
        QFETCH(QPoint, mainWindow);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        const MainWindow main = MainWindowAt(mainWindow);
        QVERIFY(!main.Compute.isEmpty());
        const details::PlacementScene scene{screens, main.Frame, main.Controls};
        const QPoint placed = details::PlaceBeside(scene, window);
        const QRect frame(placed, window);
        const QRect screen = details::ScreenOf(screens, main.Frame);
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
        if (expected != QPoint(-1, -1)) {
            QCOMPARE(placed, expected);
            QVERIFY(!frame.intersects(main.Frame));
            return;
        }
        // Every position on the screen, one by one: none covers fewer controls.
        int fewest = 1000;
        for (int x = screen.left(); x + window.width() <= screen.right() + 1; ++x)
            for (int y = screen.top(); y + window.height() <= screen.bottom() + 1; ++y)
                fewest = std::min(fewest, Covered(QRect(QPoint(x, y), window), main.Controls));
        QCOMPARE(Covered(frame, main.Controls), fewest);
        if (screen.width() == 1366)
            QVERIFY(!frame.intersects(main.Compute));
    }

    // The room for the window's inside on screens of 1080 and 768 device pixels with a
    // frame of 20 + 5 of them (openbox's), worked out in device pixels: at 1.5 the margins
    // read 13 + 3 pixels, the screen 720 or 512, and 720 - 16 = 704 pixels would be 1056
    // device pixels, a frame of 1081.
    void roomForTheFrameAtEveryScale_data()
    {
        QTest::addColumn<int>("screen");  // in device pixels
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("room");  // in pixels
        QTest::newRow("1080 at 1") << 1080 << 1.0 << 1055;
        QTest::newRow("1080 at 1.5") << 1080 << 1.5 << 703;    // 1055 device pixels: round(1054.5)
        QTest::newRow("768 at 1.5") << 768 << 1.5 << 495;      // 743: round(742.5)
        QTest::newRow("1080 at 2") << 1080 << 2.0 << 527;      // 20 + 5 read 10 + 3, which may be 6
        QTest::newRow("1080 at 1.25") << 1080 << 1.25 << 844;  // 16 + 4 read as such; 1055 / 1.25 = 844 exactly
    }

    void roomForTheFrameAtEveryScale()
    {
        QFETCH(int, screen);
        QFETCH(double, ratio);
        QFETCH(int, room);
        const int area = static_cast<int>(std::lround(screen / ratio));
        const QMargins frame(1, static_cast<int>(std::lround(20 / ratio)), 1, static_cast<int>(std::lround(5 / ratio)));
        const QRect usable = details::UsableArea(QRect(0, 0, 1000, area), ratio);
        QCOMPARE(details::RoomInside(usable.size(), frame, ratio).height(), room);
        // A window of that room has a frame as tall as the screen at most.
        QVERIFY(details::FrameSize(QSize(500, room), frame, ratio).height() <= usable.height());
    }
};

QTEST_APPLESS_MAIN(PlacementTest)
#include "tst_placement.moc"
