// Printing against a print server that stalls or dies: the private CUPS server of
// scripts/cups-test-server.sh is stopped (SIGSTOP) or killed while Print waits for it.
// The window must keep answering, Print must give up within its bound with a message
// that names the cause, a page that does not reach the queue must say so, and Exit must
// end the program once the page is done. See platform/print/tests/CMakeLists.txt.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>

#include "ApplicationTestMain.h"
#include "PrintTestSupport.h"
#include "PrintTestWindow.h"
#include "platform/print/PrintServer.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Guard.h"

using namespace print_test;

namespace {

// How much later than its bound a wait may end on a loaded machine (a sanitizer build on
// two busy cores); far below what a wait without a bound took (a minute and more).
constexpr int kSlackSeconds = 15;

const QString kNoAnswer =
    QStringLiteral("The print server did not answer within %1 seconds.").arg(print_server::kServerAnswerSeconds);

// Counts the turns of the event loop: proof that the window went on handling events.
class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_beats; });
        m_timer.start();
    }
    int beats() const { return m_beats; }

private:
    QTimer m_timer;
    int m_beats = 0;
};

}  // namespace

class PrintWithStalledServer final : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWindow> m_form;
    QStringList m_boxes;
    QString m_pdfDir;
    pid_t m_server = 0;

    void Signal(int signal) { QVERIFY2(::kill(m_server, signal) == 0, "the test server cannot be signalled"); }

    // Print pressed on the window; how long the press took to return.
    qint64 PressPrint()
    {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(m_form->Print, Qt::LeftButton);
        return clock.elapsed();
    }

    QString PressPrintAndWaitForPdf()
    {
        const qsizetype before = Pdfs(m_pdfDir).size();
        PressPrint();
        if (!WaitForPdfs(m_pdfDir, before + 1))
            return {};
        return Pdfs(m_pdfDir).constLast();
    }

    // Compute pressed while Print waits: the panels fill, as they do at any other time.
    void PressComputeIn(int ms, bool& computed)
    {
        QTimer::singleShot(ms, m_form.get(), [this, &computed] {
            const QStringList before = m_form->Results();
            QTest::mouseClick(m_form->Compute, Qt::LeftButton);
            computed = m_form->Results() != before;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(UnderTestServer(), "run through scripts/cups-test-server.sh");
        m_pdfDir = Env("TALLIMER_TEST_PDF_DIR");
        m_server = static_cast<pid_t>(Env("TALLIMER_TEST_CUPSD_PID").toLongLong());
        QVERIFY2(m_server > 0, "the test server's pid is not known");
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
        m_form = std::make_unique<TestWindow>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void init() { m_boxes.clear(); }

    void cleanup()
    {
        ::kill(m_server, SIGCONT);  // whatever a failed check left behind
    }

    // The first Print asks the stopped server for the default printer.
    void frozenAtTheFirstPrint()
    {
        QVERIFY(!PrinterConnection().exists);
        Signal(SIGSTOP);
        Heartbeat heartbeat;
        bool computed = false;
        PressComputeIn(1000, computed);
        const qint64 took = PressPrint();

        QCOMPARE(m_boxes, QStringList{kNoAnswer});
        QVERIFY2(took >= (print_server::kServerAnswerSeconds - 1) * 1000
                     && took < (print_server::kServerAnswerSeconds + kSlackSeconds) * 1000,
                 qPrintable(QStringLiteral("Print returned after %1 ms").arg(took)));
        QVERIFY2(heartbeat.beats() >= 10 * print_server::kServerAnswerSeconds / 2,
                 qPrintable(QStringLiteral("only %1 turns of the event loop").arg(heartbeat.beats())));
        QVERIFY2(computed, "Compute did not run while Print waited");
        const PrinterConnectionState state = PrinterConnection();
        QVERIFY(state.chosenPrinter.isEmpty());  // nothing was chosen: the next Print asks again
        QVERIFY(!state.printing);

        // Resumed, the server answers the next Print, and its page comes out.
        Signal(SIGCONT);
        m_boxes.clear();
        const QString pdf = PressPrintAndWaitForPdf();
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF arrived; jobs: ") + CompletedJobs()));
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        QCOMPARE(PrinterConnection().chosenPrinter, Env("TALLIMER_TEST_QUEUE"));
    }

    // The printer is chosen; the server stops before the page reaches it.
    void frozenWhileThePageGoesOut()
    {
        QVERIFY(PrinterConnection().hasPrinterSettings);
        const qsizetype before = Pdfs(m_pdfDir).size();
        const qsizetype jobsBefore = JobCount();
        Signal(SIGSTOP);
        Heartbeat heartbeat;
        bool secondRefused = false;
        QTimer::singleShot(1000, m_form.get(), [this, &secondRefused] {
            QTest::mouseClick(m_form->Print, Qt::LeftButton);
            secondRefused = m_boxes == QStringList{QStringLiteral("Printing in progress.")};
        });
        const qint64 took = PressPrint();
        QVERIFY2(secondRefused, qPrintable(m_boxes.join(u'|')));
        QCOMPARE(m_boxes, (QStringList{QStringLiteral("Printing in progress."), kNoAnswer}));
        QVERIFY2(took < (print_server::kServerAnswerSeconds + kSlackSeconds) * 1000,
                 qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY(heartbeat.beats() >= 10 * print_server::kServerAnswerSeconds / 2);
        QVERIFY(!PrinterConnection().printing);
        QCOMPARE(PrinterConnection().chosenPrinter, Env("TALLIMER_TEST_QUEUE"));  // the choice stands

        // Resumed, the server answers again (a round trip). The job that Print asked for
        // while it was stopped, should the server have taken it after all, gets no page:
        // take it back. Then the next Print goes out, once.
        Signal(SIGCONT);
        const qsizetype jobsNow = JobCount();
        QVERIFY2(jobsNow == jobsBefore || jobsNow == jobsBefore + 1,
                 qPrintable(QStringLiteral("%1 jobs, %2 before").arg(jobsNow).arg(jobsBefore)));
        Command(QStringLiteral("cancel"), {QStringLiteral("-a")});
        QTRY_VERIFY_WITH_TIMEOUT(PendingJobs().isEmpty(), 30000);
        QCOMPARE(Pdfs(m_pdfDir).size(), before);
        m_boxes.clear();
        QVERIFY(!PressPrintAndWaitForPdf().isEmpty());
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        QCOMPARE(Pdfs(m_pdfDir).size(), before + 1);
    }

    // The window is sized down to nothing while the first Print waits for the server.
    void shrunkWhileTheFirstPrintWaits()
    {
        print_testing::ResetPrinterConnection();  // so that Print starts by asking the server
        const qsizetype jobsBefore = JobCount();
        const QSize size = m_form->ClientArea()->size();
        Signal(SIGSTOP);
        QTimer::singleShot(1000, m_form.get(), [this, size] { m_form->ClientArea()->resize(size.width(), 0); });
        QTimer::singleShot(2000, m_form.get(), [this] { Signal(SIGCONT); });
        PressPrint();
        m_form->ClientArea()->resize(size);
        QCOMPARE(m_boxes, QStringList{QString::fromUtf8(kNothingToPrint) + u'.'});
        QCOMPARE(PrinterConnection().chosenPrinter, Env("TALLIMER_TEST_QUEUE"));  // the printer was found
        QVERIFY(!PrinterConnection().printing);
        QCOMPARE(JobCount(), jobsBefore);  // and no empty page sent to it
    }

    // A modal box opened while Print waits for the stopped server (a Compute error, Save as
    // CSV…), the window closed meanwhile, the server resumed while the box is up and the box
    // closed late: the page goes out and Print is over while the box is still up, and the
    // window closes once both are done, not under the box.
    void modalBoxWhilePrintWaits()
    {
        print_testing::ResetPrinterConnection();  // so that Print starts by asking the server
        const qsizetype before = Pdfs(m_pdfDir).size();
        TestWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Signal(SIGSTOP);

        // Driven from the event loop's callbacks, which run wherever the loop is nested.
        bool printReturned = false;
        bool upAfterExit = false;
        bool pageWhileBoxUp = false;
        bool overWhileBoxUp = false;
        bool upWhileBoxUp = false;
        bool boxOpened = false;
        QTimer::singleShot(0, &form, [&] {
            QTest::mouseClick(form.Print, Qt::LeftButton);
            printReturned = true;
        });
        QTimer waiting;  // Print under way: Exit, then the box
        connect(&waiting, &QTimer::timeout, &form, [&] {
            if (boxOpened || !PrinterConnection().printing)
                return;
            boxOpened = true;
            QTest::mouseClick(form.Exit, Qt::LeftButton);
            upAfterExit = form.isVisible();
            QTimer::singleShot(0, &form, [&] {
                QMessageBox box(QMessageBox::Warning, QStringLiteral("Tallimer"), QStringLiteral("A box of its own"),
                                QMessageBox::Ok, &form);
                QElapsedTimer sinceResumed;
                QTimer watch;  // the box is up: resume, then wait for the page, then close it
                connect(&watch, &QTimer::timeout, &box, [&] {
                    if (QApplication::activeModalWidget() != &box)
                        return;
                    if (!sinceResumed.isValid()) {
                        Signal(SIGCONT);
                        sinceResumed.start();
                        return;
                    }
                    pageWhileBoxUp = Pdfs(m_pdfDir).size() > before;
                    overWhileBoxUp = !PrinterConnection().printing;
                    if ((pageWhileBoxUp && overWhileBoxUp)
                        || sinceResumed.elapsed() > (print_server::kServerAnswerSeconds + kSlackSeconds) * 1000) {
                        upWhileBoxUp = form.isVisible();
                        box.accept();
                    }
                });
                watch.start(50);
                box.exec();
            });
        });
        waiting.start(50);

        QTRY_VERIFY_WITH_TIMEOUT(printReturned && !form.isVisible(), 120000);
        QVERIFY2(upAfterExit, "the window went while its page was waiting");
        QVERIFY2(pageWhileBoxUp, "the page waited for the box");
        QVERIFY2(overWhileBoxUp, "Print was not over until the box was closed");
        QVERIFY2(upWhileBoxUp, "the window went under the box");
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        QVERIFY(WaitForPdfs(m_pdfDir, before + 1));
        QCOMPARE(Pdfs(m_pdfDir).size(), before + 1);
    }

    // Last of its run: it runs the application's event loop to its end.
    void exitWhileTheServerIsFrozen()
    {
        print_testing::ResetPrinterConnection();  // so that Print starts by asking the server
        const qsizetype before = Pdfs(m_pdfDir).size();
        Signal(SIGSTOP);
        QStringList order;
        bool upAtExit = false;
        bool upWhileStopped = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            QTimer::singleShot(1000, m_form.get(), [&] {
                order << QStringLiteral("exit");
                QTest::mouseClick(m_form->Exit, Qt::LeftButton);
                upAtExit = m_form->isVisible();
            });
            // Resumed well past a short grace, well within the bound.
            QTimer::singleShot(5000, m_form.get(), [&] {
                upWhileStopped = m_form->isVisible();
                Signal(SIGCONT);
            });
            QTest::mouseClick(m_form->Print, Qt::LeftButton);
            order << QStringLiteral("printed");
        });
        const int code = RunEventLoopToItsEnd();
        order << QStringLiteral("ended");
        QCOMPARE(code, 0);
        QCOMPARE(order, (QStringList{QStringLiteral("exit"), QStringLiteral("printed"), QStringLiteral("ended")}));
        QVERIFY2(upAtExit && upWhileStopped, "the window went before the page");
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        QVERIFY(!PrinterConnection().printing);
        // The page was completed first.
        QVERIFY2(WaitForPdfs(m_pdfDir, before + 1),
                 qPrintable(QStringLiteral("no PDF arrived; jobs: ") + CompletedJobs()));
        QCOMPARE(ReadPdfInfo(Pdfs(m_pdfDir).constLast()).pages, 1);
    }

    // The server dies while it holds the page's request; then Print again without it.
    void killedWhileThePageGoesOut()
    {
        QVERIFY(!PressPrintAndWaitForPdf().isEmpty());  // the printer is chosen
        QVERIFY(m_boxes.isEmpty());
        const qsizetype before = Pdfs(m_pdfDir).size();

        Signal(SIGSTOP);  // so that the page is surely on its way when the server dies
        QTimer::singleShot(1500, m_form.get(), [this] { Signal(SIGKILL); });
        const qint64 took = PressPrint();
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.constFirst().startsWith(QString::fromUtf8(kPageNotQueued) + QStringLiteral(": ")),
                 qPrintable(m_boxes.constFirst()));
        QVERIFY2(took < print_server::kServerAnswerSeconds * 1000, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QCOMPARE(Pdfs(m_pdfDir).size(), before);
        // The printer went with its server: the next Print looks for one again.
        QVERIFY(PrinterConnection().chosenPrinter.isEmpty());
        QVERIFY(!PrinterConnection().hasPrinterSettings);

        m_boxes.clear();
        PressPrint();
        QCOMPARE(m_boxes, QStringList{QStringLiteral("There is no default printer currently selected.")});
        QCOMPARE(Pdfs(m_pdfDir).size(), before);
    }

    void cleanupTestCase() { m_form.reset(); }
};

TALLIMER_APPLICATION_TEST_MAIN(PrintWithStalledServer)

#include "it_print_stall.moc"
