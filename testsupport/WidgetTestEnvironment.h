#pragma once
// The environment every widget suite assumes: Qt's offscreen platform, United States
// regional settings, a screen of 96 dots per inch and no scaling. Each suite's main sets
// it before the application object exists, so that running a suite by hand gives what
// ctest gives. "-scale-factor N" (taken off the command line) runs it on a screen of N
// times the pixel density.

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QtGlobal>
#include <string_view>

namespace testsupport {

inline void UseWidgetTestEnvironment(int& argc, char** argv)
{
    QByteArray scale = "1";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-scale-factor") {
            scale = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];  // argv[argc] is the terminating null pointer
            argc -= 2;
            break;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
