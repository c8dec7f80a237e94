// Renders the window to PNG files as it shows in the current settings (locale, scale
// factor, font resolution): as it opens, and after Compute with the inputs it opens with.
// Two renderings compared pixel for pixel tell whether a change altered what is drawn.
//
//   tallimer_render_window PREFIX                 writes PREFIX-open.png and PREFIX-computed.png
//   tallimer_render_window --compare A.png B.png  prints how many pixels differ; exit 1 if any

#include <QDeadlineTimer>
#include <QImage>
#include <QWindow>
#include <cstdio>

#include "Setup.h"
#include "platform/runtime/Application.h"

namespace {

int compare(const QString& a, const QString& b)
{
    const QImage left = QImage(a).convertToFormat(QImage::Format_ARGB32);
    const QImage right = QImage(b).convertToFormat(QImage::Format_ARGB32);
    if (left.isNull() || right.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(left.isNull() ? a : b));
        return 2;
    }
    if (left.size() != right.size()) {
        std::printf("sizes differ: %dx%d against %dx%d\n", left.width(), left.height(), right.width(), right.height());
        return 1;
    }
    long differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            differing += left.pixel(x, y) != right.pixel(x, y);
    std::printf("%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

bool save(const QString& file)
{
    if (Setup->grab().toImage().save(file))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--compare") == 0)
        return compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PREFIX | --compare A.png B.png\n", argv[0]);
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    TApplication application(argc, argv);
    if (!application.CreateForm(Setup))
        return 1;
    Setup->show();
    const QDeadlineTimer deadline(20000);
    while (!(Setup->windowHandle() && Setup->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!Setup->windowHandle()->isExposed()) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    if (!save(prefix + QStringLiteral("-open.png")))
        return 1;
    Setup->Button1->click();
    QCoreApplication::processEvents();
    return save(prefix + QStringLiteral("-computed.png")) ? 0 : 1;
}
