// Print against a print server that takes connections and never answers: a local socket
// that listens and does nothing else, as a stopped server does. Needs no root and no
// CUPS, so it runs everywhere; the real server, stopped and killed, is it_print_stall.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <functional>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "WidgetTestEnvironment.h"
#include "platform/runtime/Guard.h"
#include "platform/print/PrintServer.h"
#include "platform/print/Printer.h"

using namespace std::chrono_literals;

namespace {

// The bound for this suite, and the message that names it (1.5 s is said as 2 seconds).
constexpr auto kBound = 1500ms;
const QString kNoAnswer = QStringLiteral("The print server did not answer within 2 seconds.");

}  // namespace

class TestSilentServer : public QObject {
    Q_OBJECT

    QStringList m_boxes;

    // Runs `then` once Print is under way (asking the silent server), from the event loop
    // that Print's wait runs.
    static void OncePrintWaits(QObject* context, std::function<void()> then)
    {
        auto* poll = new QTimer(context);
        connect(poll, &QTimer::timeout, context, [poll, then = std::move(then)] {
            if (!PrinterConnection().printing)
                return;
            poll->deleteLater();
            poll->stop();
            then();
        });
        poll->start(10);
    }

    // Print through the guard, as the button's handler runs it; how long it took.
    qint64 Print(QWidget& window)
    {
        QElapsedTimer clock;
        clock.start();
        RunGuarded([&window] { PrintWindow(&window); });
        return clock.elapsed();
    }

private slots:
    void initTestCase()
    {
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
        print_server::testing::SetAnswerBound(kBound);
    }

    void init()
    {
        m_boxes.clear();
        print_testing::ResetPrinterConnection();
    }

    void cleanupTestCase() { print_server::testing::SetAnswerBound(0ms); }

    void printGivesUpWithinTheBoundAndTheWindowGoesOn()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        int beats = 0;
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, [&beats] { ++beats; });
        heartbeat.start(50);

        for (int attempt = 0; attempt < 2; ++attempt) {  // and the next Print asks again
            m_boxes.clear();
            beats = 0;
            const qint64 took = Print(window);
            QCOMPARE(m_boxes, QStringList{kNoAnswer});
            QVERIFY2(took >= 1400 && took < 6000, qPrintable(QStringLiteral("Print returned after %1 ms").arg(took)));
            QVERIFY2(beats >= 10,
                     qPrintable(QStringLiteral("only %1 turns of the event loop while Print waited").arg(beats)));
            const PrinterConnectionState state = PrinterConnection();
            QVERIFY(state.chosenPrinter.isEmpty());
            QVERIFY(!state.hasPrinterSettings);
            QVERIFY(!state.printing);
        }
    }

    void closingTheWindowWaitsForThePrint()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool upAfterClose = false;
        OncePrintWaits(&window, [&] {
            window.close();  // what Exit and the close box do
            upAfterClose = window.isVisible();
        });
        Print(window);
        QVERIFY2(upAfterClose, "the window went while its page was waiting");
        QCOMPARE(m_boxes, QStringList{kNoAnswer});
        // Once the handler that printed has returned, the window is closed.
        QVERIFY(window.isVisible());
        QTRY_VERIFY(!window.isVisible());
    }

    void theBoxOfAFailedPrintComesBeforeTheClose()
    {
        SetErrorBoxPresenter(nullptr);  // the real box
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OncePrintWaits(&window, [&window] { window.close(); });
        QString shown;
        bool upWithTheBox = false;
        QTimer dismiss;
        connect(&dismiss, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // What the close left queued runs while the box is up: the window stays.
                QCoreApplication::sendPostedEvents();
                shown = box->text();
                upWithTheBox = window.isVisible();
                box->accept();
            }
        });
        dismiss.start(50);
        Print(window);
        dismiss.stop();
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
        QCOMPARE(shown, kNoAnswer);
        QVERIFY2(upWithTheBox, "the window went while the box was up");
        QTRY_VERIFY(!window.isVisible());
    }

    void theSessionEndingWhilePrintWaitsEndsTheWait()
    {
        print_server::testing::SetAnswerBound(60s);
        QWidget window;
        window.resize(200, 100);
        window.show();
        qint64 took = -1;
        QTimer::singleShot(0, &window, [&] { took = Print(window); });
        // Qt's quit, as at the end of the session; it would first close the window.
        OncePrintWaits(&window, [] { QCoreApplication::quit(); });
        QTimer giveUp;
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        giveUp.start(90000);
        const int code = QCoreApplication::exec();
        print_server::testing::SetAnswerBound(kBound);
        QCOMPARE(code, 0);
        // A short grace, not the minute of the bound.
        QVERIFY2(took >= 0 && took < 15000, qPrintable(QStringLiteral("Print returned after %1 ms").arg(took)));
        QCOMPARE(m_boxes, QStringList{QStringLiteral("The print server did not answer within 60 seconds.")});
    }

    void aPrintWhileTheFirstWaitsIsRefused()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        bool refused = false;
        OncePrintWaits(&window, [&] {
            RunGuarded([&window] { PrintWindow(&window); });
            refused = m_boxes == QStringList{QStringLiteral("Printing in progress.")};
        });
        Print(window);
        QVERIFY2(refused, qPrintable(m_boxes.join(u'|')));
        QCOMPARE(m_boxes, (QStringList{QStringLiteral("Printing in progress."), kNoAnswer}));
    }
};

int main(int argc, char** argv)
{
    testsupport::UseWidgetTestEnvironment(argc, argv);
    // The silent server: a socket that listens and never accepts. Connections wait in its
    // backlog, and nothing ever answers them.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray path = dir.filePath(QStringLiteral("cups.sock")).toLocal8Bit();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listener < 0 || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return 1;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 64) != 0)
        return 1;
    qputenv("CUPS_SERVER", path);
    qputenv("CUPS_SERVERROOT", dir.path().toLocal8Bit());  // no client.conf of the machine's
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    QApplication app(argc, argv);
    TestSilentServer test;
    const int status = QTest::qExec(&test, argc, argv);
    ::close(listener);
    return status;
}

#include "tst_silentserver.moc"
