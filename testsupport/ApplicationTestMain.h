#pragma once
// The main of a suite that runs the program's own application object, titled as the
// program titles it, in the environment of the widget suites.

#include "WidgetTestEnvironment.h"
#include "platform/runtime/Application.h"

#define TALLIMER_APPLICATION_TEST_MAIN(TestObject)                                                                     \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        testsupport::UseWidgetTestEnvironment(argc, argv);                                                             \
        TApplication app(argc, argv);                                                                                  \
        app.SetTitle(QStringLiteral("Tallimer"));                                                                      \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
