// The help viewer as the program that the help requests start: on a topic, on a missing
// file, one viewer for many requests, and its file check.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>

#include "platform/helpchannel/HelpChannel.h"
#include "WidgetTestEnvironment.h"
#include "ShippedHelp.h"

namespace {

// The viewer binary's path comes from the build macro TALLIMER_HELP_VIEWER. Every test starts this
// program, and the help file it ships with sits beside it.
const QString kViewer = QStringLiteral(TALLIMER_HELP_VIEWER);

QString BuiltHelpFile()
{
    // This is the Roth.hlp that the build places next to the viewer. The first test compares the
    // viewer's reported file against it, which shows that a same-named file in the working folder
    // was not used.
    return QFileInfo(kViewer).dir().filePath(QStringLiteral("Roth.hlp"));
}

using help_protocol::StatusAnswer;

// Asks the viewer on channel for its status and waits up to 2000 ms. The result is nullopt when no
// answer came or the answer is another kind, so callers read "no status" as "no viewer answering
// on this channel".
std::optional<StatusAnswer> Status(const QString& channel)
{
    const help_channel::Reply reply = help_channel::Ask(channel, help_protocol::StatusRequest{}, 2000);
    // reply.answer is optional, and std::get_if gives null unless the answer variant holds a
    // StatusAnswer.
    if (const auto* status = reply.answer ? std::get_if<StatusAnswer>(&*reply.answer) : nullptr)
        return *status;
    return std::nullopt;
}

// Turns a status, or its absence, into one line. WaitForStatus uses that line as its failure
// message.
QString Describe(const std::optional<StatusAnswer>& s)
{
    if (!s)
        return QStringLiteral("no status");
    return QStringLiteral("topic %1, title %2, visible %3, pid %4, file %5, problem %6")
        .arg(s->topic)
        .arg(s->title)
        .arg(s->visible)
        .arg(s->pid)
        .arg(s->file, s->problem);
}

}  // namespace

class TestViewerProcess final : public QObject {
    Q_OBJECT

    QString m_channel;
    // Counts the test functions run so far, so each one gets a channel name of its own.
    int m_count = 0;

    // Starts the viewer with the given arguments and fails the test if it has not started within
    // 10 s.
    void StartViewer(QProcess& viewer, const QStringList& arguments, const QString& workingFolder = QString())
    {
        viewer.setProgram(kViewer);
        viewer.setArguments(arguments);
        // An empty folder leaves QProcess's default working directory in place, which is the
        // test's own.
        if (!workingFolder.isEmpty())
            viewer.setWorkingDirectory(workingFolder);
        viewer.start();
        QVERIFY(viewer.waitForStarted(10000));
    }

    // Polls the status until done accepts it, for up to 20 s. On timeout, the message shows the
    // last status, so a failure says what the viewer did report.
    void WaitForStatus(const std::function<bool(const StatusAnswer&)>& done)
    {
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const std::optional<StatusAnswer> s = Status(m_channel);
                         return s && done(*s);
                     },
                     20000),
                 qPrintable(Describe(Status(m_channel))));
    }

private slots:
    void init()
    {
        // The name holds this process's pid and a running count. For example, the third test in
        // pid 4711 uses "tallimer-help-test-process-4711-3", so separate runs and successive tests
        // do not reach each other's viewer.
        m_channel =
            QStringLiteral("tallimer-help-test-process-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_count);
    }

    void cleanup()
    {
        // Ends any viewer still answering on this test's channel. It sends a QuitRequest first,
        // then SIGKILL to the pid that viewer reported if it still answers after 5 s.
        const std::optional<StatusAnswer> status = Status(m_channel);
        if (status) {
            help_channel::Ask(m_channel, help_protocol::QuitRequest{}, 2000);
            if (!QTest::qWaitFor([&] { return !Status(m_channel); }, 5000))
                ::kill(static_cast<pid_t>(status->pid), SIGKILL);
        }
    }

    void opensOnATopicAndTakesLaterRequests()
    {
        QTemporaryDir work;  // a working folder that holds a help file of the same name
        // This file holds a topic 310 with another title. The title check below shows the viewer
        // read its own shipped file, not the working folder's copy.
        QFile decoy(work.filePath(QStringLiteral("Roth.hlp")));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        decoy.write("TALLIMER HELP 1\n== 310 Not the real one\nx\n");
        decoy.close();

        QProcess first;
        // "--" ends the options, and the file name and topic number follow it.
        StartViewer(first,
                    {QStringLiteral("--channel"), m_channel, QStringLiteral("--"), QStringLiteral("Roth.hlp"),
                     QStringLiteral("310")},
                    work.path());
        WaitForStatus([](const StatusAnswer& s) { return s.topic == 310; });
        std::optional<StatusAnswer> status = Status(m_channel);
        QVERIFY(status);
        QCOMPARE(status->title, QStringLiteral("Federal income tax rate"));
        QVERIFY(status->visible);
        // The reported pid must be the process this test started, not some other viewer on the
        // channel.
        QCOMPARE(status->pid, first.processId());
        QCOMPARE(QFileInfo(status->file).canonicalFilePath(), QFileInfo(BuiltHelpFile()).canonicalFilePath());

        // A second viewer started for another topic hands it over and ends at once.
        QProcess second;
        StartViewer(second,
                    {QStringLiteral("--channel"), m_channel, QStringLiteral("Roth.hlp"), QStringLiteral("320")});
        // Exit code 0, together with the status below still carrying the first viewer's pid, shows
        // the request went to the running viewer instead of opening a second one.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        status = Status(m_channel);
        QVERIFY(status);
        QCOMPARE(status->topic, 320);
        QCOMPARE(status->pid, first.processId());

        // Ends the first viewer by request; exit code 0 marks an orderly shutdown.
        help_channel::Ask(m_channel, help_protocol::QuitRequest{}, 2000);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }

    void aMissingFileIsShownInTheViewersWindow()
    {
        QProcess viewer;
        StartViewer(viewer, {QStringLiteral("--channel"), m_channel, QStringLiteral("--"),
                             QStringLiteral("Missing.hlp"), QStringLiteral("10")});
        // Waits until the status reports a problem text. The viewer answers on its channel even
        // though no file could be read.
        WaitForStatus([](const StatusAnswer& s) { return !s.problem.isEmpty(); });
        const std::optional<StatusAnswer> status = Status(m_channel);
        QVERIFY(status);
        // Topic 0 here means no topic is shown.
        QCOMPARE(status->topic, 0);
        QVERIFY(status->visible);
        QVERIFY2(status->problem.contains(QStringLiteral("\"Missing.hlp\" was not found")),
                 qPrintable(status->problem));
        // The message names the folder that was searched, which is the viewer's own folder.
        QVERIFY(status->problem.contains(QFileInfo(kViewer).absolutePath()));
        QCOMPARE(viewer.state(), QProcess::Running);  // it stays open, saying so
        help_channel::Ask(m_channel, help_protocol::QuitRequest{}, 2000);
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

        // Without these three variables Qt has no display to connect to, so --check is shown to
        // work with no window at all.
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
        noDisplay.remove(QStringLiteral("DISPLAY"));
        noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Runs one check. It looks for the expected text in stdout and stderr joined, so the test
        // holds whichever stream the viewer writes to.
        const auto check = [&](const QString& file, int expectedCode, const QString& expectedText) {
            QProcess viewer;
            viewer.setProcessEnvironment(noDisplay);  // a check needs no window
            StartViewer(viewer, {QStringLiteral("--check"), file});
            QVERIFY(viewer.waitForFinished(10000));
            const QString output =
                QString::fromLocal8Bit(viewer.readAllStandardOutput() + viewer.readAllStandardError());
            QCOMPARE(viewer.exitCode(), expectedCode);
            QVERIFY2(output.contains(expectedText), qPrintable(output));
        };
        // The shipped file passes and reports its topic count, which ShippedTopicCount gives.
        check(QStringLiteral("Roth.hlp"), 0, QStringLiteral("Roth.hlp: %1 topics").arg(ShippedTopicCount()));
        check(damaged.fileName(), 1, QStringLiteral("line 3: the link to topic 20 leads nowhere"));
        check(QStringLiteral("Missing.hlp"), 1, QStringLiteral("Missing.hlp: not found"));
    }

    // This run uses the same stripped environment but asks for a window. The viewer must exit
    // normally with code 1 and write exactly one line on stderr.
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
        // Exactly one newline means exactly one line of error text.
        QCOMPARE(error.count('\n'), 1);
        QVERIFY(error.startsWith("tallimer-help: cannot open a window"));
    }

    void aRequestWithoutTopicIsAUsageError()
    {
        QProcess viewer;
        StartViewer(viewer, {QStringLiteral("--channel"), m_channel, QStringLiteral("Roth.hlp")});
        QVERIFY(viewer.waitForFinished(10000));
        // A missing topic gives exit code 2, apart from the 1 used for a failed check or a missing
        // display.
        QCOMPARE(viewer.exitCode(), 2);
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestViewerProcess)
#include "tst_viewerprocess.moc"
