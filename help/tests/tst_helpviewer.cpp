// The help viewer's window and its channel, in this process.

#include <QDir>
#include <QAbstractTextDocumentLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "HelpFileLocator.h"
#include "HelpViewerServer.h"
#include "HelpViewerWindow.h"
#include "platform/helpchannel/HelpChannel.h"
#include "WidgetTestEnvironment.h"
#include "ShippedHelp.h"

namespace {

// Truncate makes a second write replace the whole file, which eachRequestReadsTheFileAfresh relies
// on. QVERIFY here only returns from this helper on failure; the test that called it carries on.
// The QFile flushes and closes when it goes out of scope.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Asks on another thread, while this one goes on handling the viewer's events.
template <class Result, class Call> Result FromAnotherThread(Call call)
{
    // help_channel::Ask blocks until it gets an answer or times out. The server runs on this
    // thread's event loop, so the call runs on its own thread (std::launch::async) while qWaitFor
    // keeps handling events here; otherwise the ask would wait on a server that never gets to run.
    auto future = std::async(std::launch::async, call);
    [[maybe_unused]] const bool answered = QTest::qWaitFor(
        [&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000);
    // If the future was not ready within the 10 s, get() goes on blocking without handling events.
    return future.get();
}

help_channel::Reply AskFromAnotherThread(const QString& channel, const help_protocol::Request& request)
{
    // The channel and request are captured by value, so the worker thread holds its own copies
    // rather than references into the caller's frame.
    return FromAnotherThread<help_channel::Reply>(
        [channel, request] { return help_channel::Ask(channel, request, 5000); });
}

}  // namespace

// Holds no state: each slot builds its own windows, and most build their own temporary folders, so
// the slots do not depend on one another's order.
class TestHelpViewer final : public QObject {
    Q_OBJECT

private slots:
    void showsTheTopicAndListsEveryTopic()
    {
        HelpViewerWindow window({BuiltFolder()});
        // The topic arrives as text, as it does over the channel; the window parses it and keeps
        // it as a number.
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("310"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tallimer Help"));
        QVERIFY(window.isVisible());
        QCOMPARE(window.CurrentTopic(), 310);
        QCOMPARE(window.CurrentTitle(), QStringLiteral("Federal income tax rate"));
        QVERIFY(window.Problem().isEmpty());
        QCOMPARE(window.FilePath(), QDir(BuiltFolder()).filePath(QStringLiteral("Roth.hlp")));
        // The list holds every topic of the shipped file, and the requested one is selected in it.
        QCOMPARE(window.TopicList()->count(), ShippedTopicCount());
        QCOMPARE(window.TopicList()->currentItem()->text(), QStringLiteral("Federal income tax rate"));
        QVERIFY(window.TextPane()->toPlainText().startsWith(QStringLiteral("Federal income tax rate")));
        QVERIFY(window.TextPane()->toPlainText().contains(QStringLiteral("marginal rate")));
    }

    void linksAndTheListLeadToOtherTopics()
    {
        HelpViewerWindow window({BuiltFolder()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QVERIFY(window.TextPane()->toHtml().contains(QStringLiteral("topic:400")));
        // Emitting the signal stands in for a user's click; a "topic:" URL names the topic number
        // to show.
        emit window.TextPane()->anchorClicked(QUrl(QStringLiteral("topic:400")));
        QCOMPARE(window.CurrentTopic(), 400);
        QCOMPARE(window.TopicList()->currentItem()->text(), QStringLiteral("The result rows"));
        // Row 0 is topic 10 here, so choosing a row in the list leads to its topic as a link does.
        window.TopicList()->setCurrentRow(0);
        QCOMPARE(window.CurrentTopic(), 10);
        // A link that is not to a topic goes nowhere.
        emit window.TextPane()->anchorClicked(QUrl(QStringLiteral("https://example.invalid/")));
        QCOMPARE(window.CurrentTopic(), 10);
    }

    void aBareNameIsLookedForInTheGivenFoldersOnly()
    {
        // The first folder stays empty, the second holds the wanted file, and the working folder
        // holds a decoy with a different title.
        QTemporaryDir first, second, work;
        WriteFile(second.filePath(QStringLiteral("Roth.hlp")), "TALLIMER HELP 1\n== 10 Second\nText.\n");
        WriteFile(work.filePath(QStringLiteral("Roth.hlp")), "TALLIMER HELP 1\n== 10 Working folder\nText.\n");
        const QString previous = QDir::currentPath();
        // The working folder is set back before any check can end the test early, so a failure
        // here never leaves it changed for later slots.
        QDir::setCurrent(work.path());

        // Neither "." nor an empty entry finds the decoy in the working folder, so the bare name
        // is not found and the message names the folders searched.
        HelpViewerWindow missing({first.path(), QStringLiteral("."), QString()});
        missing.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        HelpViewerWindow found({first.path(), second.path()});
        found.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QDir::setCurrent(previous);

        QCOMPARE(missing.CurrentTopic(), 0);
        QVERIFY2(missing.Problem().contains(QStringLiteral("\"Roth.hlp\" was not found")),
                 qPrintable(missing.Problem()));
        QVERIFY(missing.Problem().contains(first.path()));
        QCOMPARE(missing.TopicList()->count(), 0);
        QVERIFY(missing.isVisible());  // the viewer's own window says what is wrong

        QCOMPARE(found.CurrentTitle(), QStringLiteral("Second"));
        // The folders are tried in the given order: second comes first here, so its copy wins, and
        // "." alone finds nothing and yields an empty string.
        QCOMPARE(LocateHelpFile(QStringLiteral("Roth.hlp"), {second.path(), first.path()}),
                 QDir(second.path()).filePath(QStringLiteral("Roth.hlp")));
        QCOMPARE(LocateHelpFile(QStringLiteral("Roth.hlp"), {QStringLiteral(".")}), QString());
        QCOMPARE(LocateHelpFile(QString(), {second.path()}), QString());
    }

    // An absolute path ignores the folder list, which holds no Other.hlp; a missing absolute path
    // gets "does not exist" rather than the "was not found" wording that bare names get.
    void anAbsolutePathIsTakenAsItIs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Other.hlp"));
        WriteFile(path, "TALLIMER HELP 1\n== 5 Five\nText.\n");
        HelpViewerWindow window({BuiltFolder()});
        window.ShowRequest(path, QStringLiteral("5"));
        QCOMPARE(window.CurrentTitle(), QStringLiteral("Five"));
        window.ShowRequest(dir.filePath(QStringLiteral("Gone.hlp")), QStringLiteral("5"));
        QVERIFY2(window.Problem().contains(QStringLiteral("does not exist")), qPrintable(window.Problem()));
    }

    void aDamagedFileIsRefusedWithItsLine()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("Roth.hlp")), "TALLIMER HELP 1\n== 10 A\nText.\n== 10 Again\nMore.\n");
        HelpViewerWindow window({dir.path()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        // One duplicate refuses the whole file: no topic, an empty list, and the reason is shown
        // in the pane too.
        QCOMPARE(window.CurrentTopic(), 0);
        QVERIFY2(window.Problem().contains(QStringLiteral("is damaged and cannot be shown")),
                 qPrintable(window.Problem()));
        QVERIFY(window.Problem().contains(QStringLiteral("line 4: topic 10 is already defined on line 2")));
        QCOMPARE(window.TopicList()->count(), 0);
        QVERIFY(window.TextPane()->toPlainText().contains(QStringLiteral("line 4")));
    }

    // A topic of one word of a million letters is laid out and shown, not left to stall
    // the viewer; it stays one word, wrapped over many lines.
    void aHugeWordIsShown()
    {
        QTemporaryDir dir;
        const QString word(1000000, u'x');
        WriteFile(dir.filePath(QStringLiteral("Roth.hlp")), "TALLIMER HELP 1\n== 10 Huge\n" + word.toLatin1() + '\n');
        HelpViewerWindow window({dir.path()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.Problem().isEmpty(), qPrintable(window.Problem()));
        QCOMPARE(window.CurrentTopic(), 10);
        QCOMPARE(window.CurrentTitle(), QStringLiteral("Huge"));
        QTextDocument* document = window.TextPane()->document();
        // Zero-width spaces are stripped before comparing, so the pane may insert them as break
        // points while the stored text stays one unbroken word.
        QCOMPARE(document->toPlainText().remove(u'\u200B').trimmed(), QStringLiteral("Huge\n") + word);
        // Wrapped to the pane: far taller than wide, and no wider than the pane.
        const QSizeF size = document->documentLayout()->documentSize();
        // 1000 lines of the pane's font is the floor for the height: the word has a million
        // letters, so it must have been broken over far more lines than that.
        QVERIFY2(size.height() > 1000 * window.TextPane()->fontMetrics().height(),
                 qPrintable(QString::number(size.height())));
        QVERIFY(size.width() <= window.TextPane()->viewport()->width());
        QVERIFY(window.TextPane()->verticalScrollBar()->maximum() > 0);
        // Scrolling to the middle and grabbing the viewport makes the huge layout actually paint,
        // not just measure.
        window.TextPane()->verticalScrollBar()->setValue(window.TextPane()->verticalScrollBar()->maximum() / 2);
        QVERIFY(!window.TextPane()->viewport()->grab().isNull());
    }

    // A huge title is shown whole above its text, and cut short in the topic list.
    void aHugeTitleIsCutInTheList()
    {
        QTemporaryDir dir;
        const QString title(1000000, u't');
        WriteFile(dir.filePath(QStringLiteral("Roth.hlp")),
                  "TALLIMER HELP 1\n== 10 " + title.toLatin1() + "\nText.\n== 20 Short\nMore.\n");
        HelpViewerWindow window({dir.path()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.CurrentTitle(), title);
        QVERIFY(window.TextPane()->toPlainText().remove(u'\u200B').startsWith(title + u'\n'));
        QCOMPARE(window.TopicList()->count(), 2);
        // The list entry keeps the first 200 characters followed by an ellipsis, while
        // CurrentTitle and the pane keep the whole title.
        QCOMPARE(window.TopicList()->currentItem()->text(), title.left(200) + u'\u2026');
        window.TopicList()->setCurrentRow(1);
        QCOMPARE(window.CurrentTopic(), 20);
        QCOMPARE(window.TopicList()->currentItem()->text(), QStringLiteral("Short"));
    }

    // A 170 kB line of "[[" is refused at once, and the window quotes only a short excerpt.
    void aHugeBadLineIsRefusedInShort()
    {
        QTemporaryDir dir;
        QByteArray line;
        for (int i = 0; i < 85000; ++i)
            line += "[[";
        WriteFile(dir.filePath(QStringLiteral("Roth.hlp")), "TALLIMER HELP 1\n== 10 Huge\n" + line + "]]\n");
        HelpViewerWindow window({dir.path()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.CurrentTopic(), 0);
        QVERIFY2(window.Problem().contains(QStringLiteral("line 3: \"[[[[[[")), qPrintable(window.Problem().left(300)));
        QVERIFY(window.Problem().contains(QStringLiteral("\u2026]]\" is not a link")));
        // The message also names the file's folder, so the bound allows for the folder path's
        // length on top of the short excerpt.
        QVERIFY2(window.Problem().size() < 300 + dir.path().size(),
                 qPrintable(QString::number(window.Problem().size())));
        QVERIFY(window.TextPane()->toPlainText().contains(QStringLiteral("is not a link")));
        QVERIFY(window.TextPane()->toPlainText().size() < 400 + dir.path().size());
    }

    // What a request names is quoted in short, too.
    void aHugeTopicNumberIsQuotedInShort()
    {
        HelpViewerWindow window({BuiltFolder()});
        // A 200000-letter topic string cannot be read as a number; the message quotes only its
        // start and ends the quote with an ellipsis.
        window.ShowRequest(QStringLiteral("Roth.hlp"), QString(200000, u'z'));
        QCOMPARE(window.CurrentTopic(), 0);
        QVERIFY2(window.Problem().contains(QStringLiteral("(\"zzzz")), qPrintable(window.Problem().left(300)));
        QVERIFY(window.Problem().contains(QStringLiteral("\u2026\")")));
        QVERIFY(window.Problem().size() < 300);
    }

    void aMissingTopicOrAnUnreadableNumberIsSaidSo()
    {
        HelpViewerWindow window({BuiltFolder()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("999"));
        QCOMPARE(window.CurrentTopic(), 0);
        QVERIFY2(window.Problem().contains(QStringLiteral("has no topic 999")), qPrintable(window.Problem()));
        // With no topic shown, no list row is selected, but the list is still filled.
        QCOMPARE(window.TopicList()->count(), ShippedTopicCount());  // the topics it has are still there to choose
        QVERIFY(!window.TopicList()->currentItem());
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("ten"));
        // A topic that is not a number is quoted as given, in quotes and parentheses.
        QVERIFY2(window.Problem().contains(QStringLiteral("(\"ten\")")), qPrintable(window.Problem()));
    }

    void eachRequestReadsTheFileAfresh()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Roth.hlp"));
        WriteFile(path, "TALLIMER HELP 1\n== 10 Before\nText.\n");
        HelpViewerWindow window({dir.path()});
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QCOMPARE(window.CurrentTitle(), QStringLiteral("Before"));
        WriteFile(path, "TALLIMER HELP 1\n== 10 After\nText.\n");
        // The second request reads the rewritten file, so the window does not keep the first read.
        window.ShowRequest(QStringLiteral("Roth.hlp"), QStringLiteral("10"));
        QCOMPARE(window.CurrentTitle(), QStringLiteral("After"));
    }

    void theChannelTakesRequestsOfLaterViewers()
    {
        // The process id in the name keeps concurrent runs of the test from sharing a channel.
        const QString channel = QStringLiteral("tallimer-help-test-viewer-%1").arg(QCoreApplication::applicationPid());
        HelpViewerWindow window({BuiltFolder()});
        HelpViewerServer server(window);
        QVERIFY(server.Listen(channel));

        HelpViewerWindow other({BuiltFolder()});
        HelpViewerServer second(other);
        // The second server is refused because the first one is already listening on the same
        // channel.
        QVERIFY(!second.Listen(channel));  // one viewer per channel

        const help_channel::Reply shown = AskFromAnotherThread(
            channel, help_protocol::ShowRequest{QStringLiteral("380"), QStringLiteral("Roth.hlp")});
        QVERIFY(shown.connected);
        QVERIFY(shown.answer);
        QVERIFY(std::holds_alternative<help_protocol::OkAnswer>(*shown.answer));
        QCOMPARE(window.CurrentTopic(), 380);
        QVERIFY(window.isVisible());

        const help_channel::Reply reply = AskFromAnotherThread(channel, help_protocol::StatusRequest{});
        const auto* status = reply.answer ? std::get_if<help_protocol::StatusAnswer>(&*reply.answer) : nullptr;
        QVERIFY(status);
        QCOMPARE(status->topic, 380);
        QCOMPARE(status->title, QStringLiteral("Dividend return"));
        QVERIFY(status->visible);
        // The server runs in this process, so the pid it reports is this test's own.
        QCOMPARE(status->pid, QCoreApplication::applicationPid());

        // A line that is no request gets an error, and the channel stays open for others.
        const help_channel::Exchange odd = FromAnotherThread<help_channel::Exchange>(
            [channel] { return help_channel::SendLine(channel, "dance\n", 5000); });
        QVERIFY(odd.answer);
        const std::optional<help_protocol::Answer> error = help_protocol::DecodeAnswer(*odd.answer);
        QVERIFY(error && std::holds_alternative<help_protocol::ErrorAnswer>(*error));
        // A later status request is still answered, so the bad line did not close the channel.
        QVERIFY(AskFromAnotherThread(channel, help_protocol::StatusRequest{}).answer);
    }

    void aChannelLeftBehindIsTakenOver()
    {
        // A socket file that nobody listens on, as a viewer that was killed leaves it.
        const QString path =
            QDir::tempPath() + QStringLiteral("/tallimer-help-test-stale-%1").arg(QCoreApplication::applicationPid());
        // This removes any file left at the same path by an earlier run with the same pid.
        QFile::remove(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        // bind creates the socket file, and closing the descriptor without unlinking it leaves the
        // file behind with no listener.
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        HelpViewerWindow window({BuiltFolder()});
        HelpViewerServer server(window);
        // Listen is given a full path here rather than a channel name, and it succeeds even though
        // the file already exists.
        QVERIFY(server.Listen(path));
        const help_channel::Reply shown =
            AskFromAnotherThread(path, help_protocol::ShowRequest{QStringLiteral("10"), QStringLiteral("Roth.hlp")});
        QVERIFY(shown.answer);
        QCOMPARE(window.CurrentTopic(), 10);
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
