// Renders the application's icon to PNG files for the desktop's icon theme, from the
// same drawing the window uses.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "Pictures.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int size = QString::fromLocal8Bit(argv[1]).toInt();
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "%s: size must be 1 to 1024\n", argv[0]);
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintApplicationIcon(painter, image.rect(), QIcon::Normal);
    }
    return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
