#pragma once
// The environment every widget suite assumes: Qt's offscreen platform, United States
// regional settings, a screen of 96 dots per inch and no scaling. Each suite's main sets
// it before the application object exists, so that running a suite by hand gives what
// ctest gives. "-scale-factor N" (taken off the command line) runs it on a screen of N
// times the pixel density, "-screen WIDTHxHEIGHT" on one screen of that size (in pixels of
// the screen; the offscreen platform's own is 800 by 800).

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace testsupport {

// The value of "-name VALUE", taken off the command line; empty when it is not there.
inline QByteArray TakeOption(int& argc, char** argv, std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            QByteArray value = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];  // argv[argc] is the terminating null pointer
            argc -= 2;
            return value;
        }
    }
    return {};
}

// The offscreen platform's description of one screen of this size ("1366x768"), in a
// folder that lasts as long as the suite.
inline QByteArray OffscreenScreenConfig(const QByteArray& size)
{
    const QList<QByteArray> parts = size.split('x');
    bool wide = false, high = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&wide) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&high) : 0;
    if (!wide || !high || width <= 0 || height <= 0) {
        std::fprintf(stderr, "-screen wants WIDTHxHEIGHT, not %s\n", size.constData());
        std::exit(2);
    }
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(
               QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "screen", "x": 0, "y": 0, )"
                              R"("width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8())
               < 0) {
        std::fprintf(stderr, "cannot write the screen's description\n");
        std::exit(2);
    }
    return QFile::encodeName(path);
}

inline void UseWidgetTestEnvironment(int& argc, char** argv)
{
    QByteArray scale = TakeOption(argc, argv, "-scale-factor");
    if (scale.isEmpty())
        scale = "1";
    const QByteArray screen = TakeOption(argc, argv, "-screen");
    qputenv("QT_QPA_PLATFORM",
            screen.isEmpty() ? QByteArray("offscreen") : "offscreen:configfile=" + OffscreenScreenConfig(screen));
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", scale);
}

}  // namespace testsupport

// QTEST_MAIN in the environment above.
#define TALLIMER_WIDGET_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        testsupport::UseWidgetTestEnvironment(argc, argv);                                                             \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
