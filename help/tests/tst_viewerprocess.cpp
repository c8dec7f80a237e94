// The help viewer as the program that the help requests start: on a topic, on a missing
// file, one viewer for many requests, and its file check.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "help/HelpChannel.h"

namespace {

const QString kViewer = QStringLiteral(TALLIMER_HELP_VIEWER);

QString BuiltHelpFile()
{
    return QFileInfo(kViewer).dir().filePath(QStringLiteral("Roth.hlp"));
}

QStringList Status(const QString& channel)
{
    const help_channel::Reply reply = help_channel::Ask(channel, {QStringLiteral("status")}, 2000);
    return reply.answer ? *reply.answer : QStringList();
}

}  // namespace

class TestViewerProcess final : public QObject {
    Q_OBJECT

    QString m_channel;
    int m_count = 0;

    void StartViewer(QProcess& viewer, const QStringList& arguments, const QString& workingFolder = QString())
    {
        viewer.setProgram(kViewer);
        viewer.setArguments(arguments);
        if (!workingFolder.isEmpty())
            viewer.setWorkingDirectory(workingFolder);
        viewer.start();
        QVERIFY(viewer.waitForStarted(10000));
    }

    void WaitForStatus(const std::function<bool(const QStringList&)>& done)
    {
        QVERIFY2(QTest::qWaitFor([&] {
                     const QStringList s = Status(m_channel);
                     return !s.isEmpty() && done(s);
                 }, 20000),
                 qPrintable(Status(m_channel).join(u'|')));
    }

private slots:
    void init()
    {
        m_channel = QStringLiteral("tallimer-help-test-process-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_count);
    }

    void cleanup()
    {
        const QStringList status = Status(m_channel);
        if (!status.isEmpty()) {
            help_channel::Ask(m_channel, {QStringLiteral("quit")}, 2000);
            QTest::qWait(500);
            if (!Status(m_channel).isEmpty())
                ::kill(static_cast<pid_t>(status.value(4).toLongLong()), SIGKILL);
        }
    }

    void opensOnATopicAndTakesLaterRequests()
    {
        QTemporaryDir work;  // a working folder that holds a help file of the same name
        QFile decoy(work.filePath(QStringLiteral("Roth.hlp")));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        decoy.write("TALLIMER HELP 1\n== 310 Not the real one\nx\n");
        decoy.close();

        QProcess first;
        StartViewer(first, {QStringLiteral("--channel"), m_channel, QStringLiteral("--"), QStringLiteral("Roth.hlp"), QStringLiteral("310")},
                    work.path());
        WaitForStatus([](const QStringList& s) { return s.value(1) == QLatin1String("310"); });
        QStringList status = Status(m_channel);
        QCOMPARE(status.value(2), QStringLiteral("Federal income tax rate"));
        QCOMPARE(status.value(3), QStringLiteral("1"));
        QCOMPARE(status.value(4).toLongLong(), first.processId());
        QCOMPARE(QFileInfo(status.value(5)).canonicalFilePath(), QFileInfo(BuiltHelpFile()).canonicalFilePath());

        // A second viewer started for another topic hands it over and ends at once.
        QProcess second;
        StartViewer(second, {QStringLiteral("--channel"), m_channel, QStringLiteral("Roth.hlp"), QStringLiteral("320")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        status = Status(m_channel);
        QCOMPARE(status.value(1), QStringLiteral("320"));
        QCOMPARE(status.value(4).toLongLong(), first.processId());

        help_channel::Ask(m_channel, {QStringLiteral("quit")}, 2000);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }

    void aMissingFileIsShownInTheViewersWindow()
    {
        QProcess viewer;
        StartViewer(viewer, {QStringLiteral("--channel"), m_channel, QStringLiteral("--"), QStringLiteral("Missing.hlp"), QStringLiteral("10")});
        WaitForStatus([](const QStringList& s) { return !s.value(6).isEmpty(); });
        const QStringList status = Status(m_channel);
        QCOMPARE(status.value(1), QStringLiteral("0"));
        QCOMPARE(status.value(3), QStringLiteral("1"));
        QVERIFY2(status.value(6).contains(QStringLiteral("\"Missing.hlp\" was not found")), qPrintable(status.value(6)));
        QVERIFY(status.value(6).contains(QFileInfo(kViewer).absolutePath()));
        QCOMPARE(viewer.state(), QProcess::Running);  // it stays open, saying so
        help_channel::Ask(m_channel, {QStringLiteral("quit")}, 2000);
        QVERIFY(viewer.waitForFinished(10000));
        QCOMPARE(viewer.exitCode(), 0);
    }

    void theFileCheckSaysWhatIsWrong()
    {
        QTemporaryDir dir;
        QFile damaged(dir.filePath(QStringLiteral("Damaged.hlp")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("TALLIMER HELP 1\n== 10 A\nsee [[20]]\n");
        damaged.close();

        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
        noDisplay.remove(QStringLiteral("DISPLAY"));
        noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const auto check = [&](const QString& file, int expectedCode, const QString& expectedText) {
            QProcess viewer;
            viewer.setProcessEnvironment(noDisplay);  // a check needs no window
            StartViewer(viewer, {QStringLiteral("--check"), file});
            QVERIFY(viewer.waitForFinished(10000));
            const QString output = QString::fromLocal8Bit(viewer.readAllStandardOutput() + viewer.readAllStandardError());
            QCOMPARE(viewer.exitCode(), expectedCode);
            QVERIFY2(output.contains(expectedText), qPrintable(output));
        };
        check(QStringLiteral("Roth.hlp"), 0, QStringLiteral("Roth.hlp: 12 topics"));
        check(damaged.fileName(), 1, QStringLiteral("line 3: the link to topic 20 leads nowhere"));
        check(QStringLiteral("Missing.hlp"), 1, QStringLiteral("Missing.hlp: not found"));
    }

    void withoutADisplayItSaysSoInOneLine()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess viewer;
        viewer.setProcessEnvironment(environment);
        StartViewer(viewer, {QStringLiteral("--channel"), m_channel, QStringLiteral("Roth.hlp"), QStringLiteral("10")});
        QVERIFY(viewer.waitForFinished(10000));
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 1);
        const QByteArray error = viewer.readAllStandardError();
        QCOMPARE(error.count('\n'), 1);
        QVERIFY(error.startsWith("tallimer-help: cannot open a window"));
    }

    void aRequestWithoutTopicIsAUsageError()
    {
        QProcess viewer;
        StartViewer(viewer, {QStringLiteral("--channel"), m_channel, QStringLiteral("Roth.hlp")});
        QVERIFY(viewer.waitForFinished(10000));
        QCOMPARE(viewer.exitCode(), 2);
    }
};

QTEST_MAIN(TestViewerProcess)
#include "tst_viewerprocess.moc"
