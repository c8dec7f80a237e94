// The end of the session: SIGTERM and SIGHUP end the program at once with exit code 0,
// without a box. Each case runs this same program as a child ("probe"), which shows a
// window, installs the handlers and runs the event loop, and sends it the signal.

#include <QtTest>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/runtime/Guard.h"
#include "platform/runtime/Termination.h"
#include "WidgetTestEnvironment.h"

namespace {

// The child: "ready" on standard output once its event loop runs ("holding" once the box's
// loop runs, in box mode), "ended" after the loop
// returned (the normal end, through the program's own shut-down), "box" if an error box
// was asked for. Its exit code is that of the loop.
int ProbeMain(int argc, char** argv, const char* mode)
{
    QApplication app(argc, argv);
    SetErrorBoxPresenter([](const QString&, const QString& text) {
        std::printf("box %s\n", qPrintable(text));
        std::fflush(stdout);
    });
    QWidget window;
    window.resize(200, 100);
    window.show();
    InstallSessionEndHandlers();
    InstallSessionEndHandlers();  // a second call changes nothing
    QTimer::singleShot(0, [mode] {
        std::printf("ready\n");
        std::fflush(stdout);
        if (std::strcmp(mode, "box") == 0) {
            // A modal box with its own loop is up when the signal comes.
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Tallimer"), QStringLiteral("held."),
                            QMessageBox::Ok);
            QTimer::singleShot(0, [] {  // runs inside the box's own loop
                std::printf("holding\n");
                std::fflush(stdout);
            });
            box.exec();
            std::printf("box closed\n");
            std::fflush(stdout);
        }
    });
    const int code = QApplication::exec();
    std::printf("ended\n");
    std::fflush(stdout);
    return code;
}

}  // namespace

class TestTermination : public QObject {
    Q_OBJECT

    // Starts the probe, waits until its loop runs (in box mode: the box's own loop),
    // sends it `signal`, and returns it ended.
    static void RunProbe(QProcess& probe, const QString& mode, int signal)
    {
        probe.setProgram(QCoreApplication::applicationFilePath());
        probe.setArguments({QStringLiteral("--probe"), mode});
        probe.start();
        QVERIFY(probe.waitForStarted(10000));
        const QByteArray running = mode == QLatin1String("box") ? "holding" : "ready";
        QVERIFY(QTest::qWaitFor([&] { return probe.peek(1 << 16).contains(running); }, 15000)
                || probe.state() != QProcess::Running);
        QCOMPARE(probe.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(probe.processId()), signal);
        QVERIFY2(probe.waitForFinished(10000), "the program did not end");
    }

private slots:
    void signalsEndTheProgramAtOnceWithExitCodeZero_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP, the terminal went away") << SIGHUP;
    }

    void signalsEndTheProgramAtOnceWithExitCodeZero()
    {
        QFETCH(int, signal);
        QProcess probe;
        RunProbe(probe, QStringLiteral("plain"), signal);
        if (QTest::currentTestFailed())
            return;
        const QByteArray out = probe.readAllStandardOutput();
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);  // not killed by the signal
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(out.contains("ended"), out.constData());  // the event loop returned
        QVERIFY2(!out.contains("box"), out.constData());
    }

    void aBoxThatIsUpDoesNotHoldTheEnd()
    {
        QProcess probe;
        RunProbe(probe, QStringLiteral("box"), SIGTERM);
        if (QTest::currentTestFailed())
            return;
        const QByteArray out = probe.readAllStandardOutput();
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(out.contains("box closed") && out.contains("ended"), out.constData());
    }

    void aSignalWhileTheProgramStartsEndsItOnceItRuns()
    {
        QProcess probe;
        probe.setProgram(QCoreApplication::applicationFilePath());
        probe.setArguments({QStringLiteral("--probe"), QStringLiteral("starting")});
        probe.start();
        QVERIFY(probe.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return probe.peek(1 << 16).contains("starting"); }, 15000));
        ::kill(static_cast<pid_t>(probe.processId()), SIGTERM);
        probe.write("go\n");  // the start goes on after the signal
        QVERIFY2(probe.waitForFinished(10000), "the program did not end");
        const QByteArray out = probe.readAllStandardOutput();
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(out.contains("ended"), out.constData());
    }

    void withoutTheHandlersSigtermWouldKill()
    {
        // The control case: what the handlers change.
        QProcess probe;
        RunProbe(probe, QStringLiteral("unhandled"), SIGTERM);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    }

    void endSessionNowEndsNestedLoops()
    {
        int reached = 0;
        QEventLoop outer;
        QTimer::singleShot(0, [&] {
            QEventLoop inner;
            QTimer::singleShot(0, [] { EndSessionNow(); });
            inner.exec();
            reached = 1;  // the inner loop returned first
        });
        QTimer::singleShot(10000, &outer, [&] { outer.exit(7); });
        QCOMPARE(outer.exec(), 0);
        QCOMPARE(reached, 1);
    }
};

int main(int argc, char** argv)
{
    testsupport::UseWidgetTestEnvironment(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--probe") == 0) {
        if (std::strcmp(argv[2], "unhandled") == 0) {
            QApplication app(argc, argv);
            QTimer::singleShot(0, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
            return QApplication::exec();
        }
        if (std::strcmp(argv[2], "starting") == 0) {
            // A slow start: the signal comes before the application object exists.
            InstallEndSignalHandlers();
            std::printf("starting\n");
            std::fflush(stdout);
            char line[8];
            [[maybe_unused]] const char* read = std::fgets(line, sizeof line, stdin);
        }
        return ProbeMain(argc, argv, argv[2]);
    }
    QApplication app(argc, argv);
    TestTermination test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_termination.moc"
