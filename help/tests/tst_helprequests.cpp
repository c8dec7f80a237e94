// The program's help requests handed to the real help viewer: the first starts it, later
// ones go to the open viewer, what the viewer makes of a request it says itself, a viewer
// that does not answer is replaced, and one that cannot be started the engine says itself.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "WidgetTestEnvironment.h"
#include "platform/helpchannel/HelpChannel.h"
#include "platform/helpchannel/HelpEngine.h"

namespace {

const QString kViewer = QStringLiteral(TALLIMER_HELP_VIEWER);

QString BuiltHelpFile()
{
    return QFileInfo(kViewer).dir().filePath(QStringLiteral("Roth.hlp"));
}

struct ViewerStatus : help_protocol::StatusAnswer {
    bool answered = false;
};

ViewerStatus Status(const QString& channel)
{
    ViewerStatus status;
    const help_channel::Reply reply = help_channel::Ask(channel, help_protocol::StatusRequest{}, 2000);
    if (const auto* answer = reply.answer ? std::get_if<help_protocol::StatusAnswer>(&*reply.answer) : nullptr) {
        static_cast<help_protocol::StatusAnswer&>(status) = *answer;
        status.answered = true;
    }
    return status;
}

// Listens on a channel and never answers: connecting works, no answer ever comes.
class SilentListener final {
public:
    explicit SilentListener(const QString& channel) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const QByteArray path = QFile::encodeName(help_channel::SocketPath(channel));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(),
                    std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
        m_path = address.sun_path;
        m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                      && ::listen(m_fd, 4) == 0;
    }
    ~SilentListener() { Close(true); }
    bool Listening() const { return m_listening; }
    void Close(bool removeSocket)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            if (removeSocket)
                ::unlink(m_path.constData());
        }
        m_fd = -1;
    }

private:
    int m_fd;
    QByteArray m_path;
    bool m_listening = false;
};

// Waits until the viewer on the channel shows what `done` wants.
template <class Done> ViewerStatus WaitForViewer(const QString& channel, Done done, int timeoutMs = 20000)
{
    ViewerStatus status;
    [[maybe_unused]] const bool met = QTest::qWaitFor(
        [&] {
            status = Status(channel);
            return status.answered && done(status);
        },
        timeoutMs);
    return status;
}

QList<QMessageBox*> BoxesShown()
{
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

bool AnyBoxShown()
{
    return !BoxesShown().isEmpty();
}

// What the engine says when the viewer `program` cannot be started for the system's
// reason `error`.
QString CannotStart(const QString& program, int error)
{
    return QStringLiteral("The help could not be opened: its viewer \"%1\" could not be started (%2).")
        .arg(program, QString::fromLocal8Bit(std::strerror(error)));
}

QString ShellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

}  // namespace

class TestHelpRequests final : public QObject {
    Q_OBJECT

    QString m_channel;
    int m_channelCount = 0;
    QTemporaryDir m_scratch;  // viewers that cannot be started

    // A channel of this test alone, so that no real viewer of the user is met.
    QString FreshChannel()
    {
        return QStringLiteral("tallimer-help-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_channelCount);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(kViewer).isExecutable(), qPrintable(kViewer + QStringLiteral(" is not built")));
        QVERIFY2(QFileInfo(BuiltHelpFile()).isFile(), qPrintable(BuiltHelpFile() + QStringLiteral(" is not built")));
        QVERIFY(m_scratch.isValid());
        QFile notExecutable(m_scratch.filePath(QStringLiteral("tallimer-help")));
        QVERIFY(notExecutable.open(QIODevice::WriteOnly));
        notExecutable.write(QStringLiteral("#!/bin/sh\nexec %1 \"$@\"\n").arg(ShellQuoted(kViewer)).toLocal8Bit());
        notExecutable.close();
        QVERIFY(notExecutable.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QDir(m_scratch.path()).mkdir(QStringLiteral("folder")));
    }

    void init()
    {
        m_channel = FreshChannel();
        SetHelpChannelName(m_channel);
        SetHelpViewerProgram(kViewer);
        SetHelpFile(QStringLiteral("Roth.hlp"));
    }

    void cleanup()
    {
        // Close the viewer this test started, by its channel; by its pid if it will not go.
        const ViewerStatus status = Status(m_channel);
        if (status.answered) {
            help_channel::Ask(m_channel, help_protocol::QuitRequest{}, 2000);
            if (!QTest::qWaitFor(
                    [&] { return !help_channel::Ask(m_channel, help_protocol::StatusRequest{}, 500).connected; }, 5000)
                && status.pid > 0)
                ::kill(static_cast<pid_t>(status.pid), SIGKILL);
        }
        SetHelpChannelName(QString());
        SetHelpViewerProgram(QString());
        // Closed boxes go at the next turn of the event loop: none is left for the end.
        QList<QPointer<QMessageBox>> boxes;
        for (QMessageBox* box : BoxesShown()) {
            boxes << box;
            box->close();
        }
        QTRY_VERIFY(std::all_of(boxes.begin(), boxes.end(), [](const QPointer<QMessageBox>& box) { return !box; }));
    }

    void noHelpFileMeansNoRequest()
    {
        // Every viewer a request starts notes its arguments before it becomes the viewer.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString starts = dir.filePath(QStringLiteral("starts"));
        QFile recorder(dir.filePath(QStringLiteral("tallimer-help")));
        QVERIFY(recorder.open(QIODevice::WriteOnly));
        recorder.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >>%1\nexec %2 \"$@\"\n")
                           .arg(ShellQuoted(starts), ShellQuoted(kViewer))
                           .toLocal8Bit());
        recorder.close();
        QVERIFY(recorder.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        SetHelpViewerProgram(recorder.fileName());

        SetHelpFile(QString());
        QVERIFY(!RequestHelp(10));
        // The barrier: a request with the file starts a viewer, and it answers only once it
        // runs; a viewer the request before had started would have noted itself first.
        SetHelpFile(QStringLiteral("Roth.hlp"));
        QVERIFY(RequestHelp(360));
        QVERIFY2(WaitForViewer(m_channel, [](const ViewerStatus& s) { return s.topic == 360; }).answered,
                 "the viewer did not come up");
        QFile noted(starts);
        QVERIFY(noted.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(noted.readAll()).split(u'\n', Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("--channel %1 -- Roth.hlp 360").arg(m_channel)});
    }

    void theFirstRequestStartsTheViewerAndLaterOnesReuseIt()
    {
        // A file of the same name in the working folder is never the one shown.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QFile decoy(work.filePath(QStringLiteral("Roth.hlp")));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        decoy.write("not a help file\n");
        decoy.close();
        const QString previous = QDir::currentPath();
        QDir::setCurrent(work.path());

        const bool handed = RequestHelp(10);
        QDir::setCurrent(previous);
        QVERIFY(handed);
        const ViewerStatus first = WaitForViewer(m_channel, [](const ViewerStatus& s) { return s.topic == 10; });
        QVERIFY2(first.answered, "the viewer did not come up");
        QCOMPARE(first.topic, 10);
        QVERIFY(first.visible);
        QVERIFY2(first.problem.isEmpty(), qPrintable(first.problem));
        QCOMPARE(QFileInfo(first.file).canonicalFilePath(), QFileInfo(BuiltHelpFile()).canonicalFilePath());
        QVERIFY(first.title.contains(QStringLiteral("Tallimer")));

        // The open viewer takes the next request itself. The status is asked on a
        // connection of its own, which the viewer may serve before the request's: the
        // status that belongs to the request is the one that shows its topic.
        QVERIFY(RequestHelp(360));
        const ViewerStatus second = WaitForViewer(m_channel, [](const ViewerStatus& s) { return s.topic == 360; });
        QCOMPARE(second.topic, 360);
        QCOMPARE(second.title, QStringLiteral("Contribution or transfer amount"));
        QCOMPARE(second.pid, first.pid);  // not a fresh viewer that replaced it
        QVERIFY(!AnyBoxShown());
    }

    void aMissingFileIsReportedByTheViewerAlone()
    {
        SetHelpFile(QStringLiteral("Missing.hlp"));
        QVERIFY(RequestHelp(310));  // handed over: what the viewer finds is its own affair
        const ViewerStatus status =
            WaitForViewer(m_channel, [](const ViewerStatus& s) { return !s.problem.isEmpty(); });
        QVERIFY(status.answered);
        QCOMPARE(status.topic, 0);
        QVERIFY2(status.problem.contains(QStringLiteral("\"Missing.hlp\" was not found")), qPrintable(status.problem));
        QVERIFY2(status.problem.contains(QFileInfo(kViewer).absolutePath()), qPrintable(status.problem));
        QVERIFY(status.visible);
        QVERIFY(!AnyBoxShown());
    }

    void aMissingTopicIsReportedByTheViewer()
    {
        QVERIFY(RequestHelp(10));
        const ViewerStatus first = WaitForViewer(m_channel, [](const ViewerStatus& s) { return s.topic == 10; });
        QVERIFY(first.answered);
        QVERIFY(RequestHelp(999));
        // The status that belongs to the request is the first that reports a problem.
        const ViewerStatus status =
            WaitForViewer(m_channel, [](const ViewerStatus& s) { return !s.problem.isEmpty(); });
        QCOMPARE(status.topic, 0);
        QVERIFY2(status.problem.contains(QStringLiteral("has no topic 999")), qPrintable(status.problem));
        QCOMPARE(status.pid, first.pid);
    }

    // A viewer that cannot be started is said by the engine itself, as a help engine says
    // what it cannot show: one box naming the program tried and the system's reason, which
    // holds up nothing. Requests that fail while it is up bring that box forward rather
    // than stack more; once it is closed, the next failure is said again.
    void aViewerThatCannotStartIsSaidOnce_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/tallimer-help") << ENOENT;
        QTest::newRow("not executable") << m_scratch.filePath(QStringLiteral("tallimer-help")) << EACCES;
        QTest::newRow("a folder") << m_scratch.filePath(QStringLiteral("folder")) << EACCES;
    }

    void aViewerThatCannotStartIsSaidOnce()
    {
        QFETCH(QString, program);
        QFETCH(int, error);
        SetHelpViewerProgram(program);
        for (const int topic : {10, 310, 10})
            QVERIFY(!RequestHelp(topic));
        const QList<QMessageBox*> boxes = BoxesShown();
        QCOMPARE(boxes.size(), 1);
        QMessageBox* box = boxes[0];
        QCOMPARE(box->windowTitle(), QStringLiteral("Tallimer Help"));
        QCOMPARE(box->text(), CannotStart(program, error));
        QCOMPARE(box->windowModality(), Qt::NonModal);

        box->close();
        QVERIFY(!AnyBoxShown());
        QVERIFY(!RequestHelp(360));
        QCOMPARE(BoxesShown().size(), 1);
        QCOMPARE(BoxesShown()[0]->text(), CannotStart(program, error));
    }

    // The same when an open viewer does not answer and the fresh one that is to replace it
    // cannot be started: said once its time is up, and a later failure while the box is up
    // (here of another program, so that it shows) goes to the same box.
    void aViewerThatCannotReplaceASilentOneIsSaidOnce()
    {
        const QString first = QStringLiteral("/nonexistent/first/tallimer-help");
        const QString second = QStringLiteral("/nonexistent/second/tallimer-help");
        SilentListener silent(m_channel);
        QVERIFY(silent.Listening());
        SetHelpViewerProgram(first);
        QVERIFY(RequestHelp(10));  // handed over: nobody has answered yet
        QVERIFY(!AnyBoxShown());
        QTRY_VERIFY_WITH_TIMEOUT(AnyBoxShown(), 4 * help_channel::kAnswerMs);
        QCOMPARE(BoxesShown()[0]->text(), CannotStart(first, ENOENT));

        SetHelpViewerProgram(second);
        QVERIFY(RequestHelp(310));
        QTRY_VERIFY_WITH_TIMEOUT(BoxesShown()[0]->text() == CannotStart(second, ENOENT), 4 * help_channel::kAnswerMs);
        QCOMPARE(BoxesShown().size(), 1);
    }

    void anOpenViewerThatDoesNotAnswerIsReplaced()
    {
        // Something listens on the channel but never answers (a viewer that is stopped or
        // hangs): the request is handed over without waiting for it, and once its time is
        // up a fresh viewer takes the channel over and shows the topic.
        SilentListener silent(m_channel);
        QVERIFY(silent.Listening());
        QVERIFY(RequestHelp(10));  // handed over, not waited for: nobody has answered yet
        const ViewerStatus status = WaitForViewer(m_channel, [](const ViewerStatus& s) { return s.topic == 10; });
        QVERIFY2(status.answered, "no fresh viewer took the channel over");
        QVERIFY(status.visible);
        QVERIFY(!AnyBoxShown());
        silent.Close(false);  // the socket is the fresh viewer's now
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestHelpRequests)
#include "tst_helprequests.moc"
