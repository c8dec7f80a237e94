// The yardstick for the program's start-up: a bare Qt window of the same outer size with
// as many child widgets as the program's form (67), of the same kinds and at the same
// places, built with the project's flags, showing what Qt alone costs for such a window.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(630, 433);
    int children = 0;

    QPixmap banner(468, 60);  // a picture drawn in code, like the form's banner
    {
        QPainter p(&banner);
        p.fillRect(banner.rect(), QColor(0, 0, 128));
        p.setPen(Qt::white);
        p.drawText(banner.rect(), Qt::AlignCenter, QStringLiteral("Banner"));
    }
    auto* image = new QLabel(&window);
    image->setPixmap(banner);
    image->setGeometry(84, 12, 468, 60);
    ++children;

    // 13 entry fields (ten in pairs on five rows) with 8 captions, 10 percent signs, 5 headings.
    for (int row = 0; row < 13; ++row) {
        const int left = row < 10 ? (row % 2 ? 192 : 138) : 156;
        const int top = row < 10 ? 114 + (row / 2) * 24 : 246 + (row - 10) * 33;
        auto* edit = new QLineEdit(QStringLiteral("36.00"), &window);
        edit->setInputMask(QStringLiteral("##.99;_"));
        edit->setGeometry(left, top, 37, 21);
        ++children;
        if (row >= 10 || row % 2 == 0) {
            auto* caption = new QLabel(QStringLiteral("Caption %1").arg(row + 1), &window);
            caption->setGeometry(20, top + 6, 110, 13);
            ++children;
        }
    }
    for (int i = 0; i < 10; ++i) {
        auto* percent = new QLabel(QStringLiteral("%"), &window);
        percent->setGeometry(i % 2 ? 234 : 180, 120 + (i / 2) * 24, 8, 13);
        ++children;
    }
    for (int i = 0; i < 5; ++i) {
        auto* heading = new QLabel(QStringLiteral("Heading"), &window);
        heading->setGeometry(138 + i * 100, 96, 60, 13);
        ++children;
    }
    // 8 row captions and two white panels of 8 result labels each.
    for (int row = 0; row < 8; ++row) {
        auto* caption = new QLabel(QStringLiteral("Row %1:").arg(row + 1), &window);
        caption->setGeometry(280, 132 + row * 30, 123, 13);
        ++children;
    }
    for (int side = 0; side < 2; ++side) {
        auto* panel = new QFrame(&window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        panel->setPalette(QPalette(Qt::white));
        panel->setGeometry(414 + side * 102, 114, 91, 253);
        ++children;
        for (int row = 0; row < 8; ++row) {
            auto* value = new QLabel(QStringLiteral("    $0.00"), panel);
            value->setAlignment(Qt::AlignRight);
            value->setGeometry(5, 18 + row * 30, 80, 13);
            ++children;
        }
    }
    const char* names[] = {"Compute", "Print", "Exit", "Help"};
    const int lefts[] = {180, 270, 360, 492};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(names[i]), &window);
        button->setGeometry(lefts[i], 378, 75, 25);
        if (i == 2)
            QObject::connect(button, &QPushButton::clicked, &app, &QApplication::quit);
        ++children;
    }
    if (children != 67)
        qFatal("the bare window has %d widgets, not the form's 67", children);
    window.show();
    return app.exec();
}
