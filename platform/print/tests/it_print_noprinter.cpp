// Printing with no printer: a private CUPS server without any queue. Print says that
// there is no default printer, and nothing is sent; once a default printer is set up, the
// next Print finds it. Run by scripts/cups-test-server.sh --no-queue.

#include <QPrinterInfo>
#include <QTest>
#include <memory>

#include "ApplicationTestMain.h"
#include "PrintTestSupport.h"
#include "PrintTestWindow.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Guard.h"

using namespace print_test;

// Tests Print against a CUPS server with no queue. initTestCase requires that server and an empty
// printer list, sends error-box texts into m_boxes instead of showing them, and shows the window.
// QTest runs the slots in declaration order. The first presses Print twice and expects only the
// no-default-printer message, with no job pending or completed. The second then adds a queue,
// makes it the default, and expects the next press to choose it and print one page, which relies
// on the first leaving chosenPrinter empty.
class PrintWithoutPrinter final : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWindow> m_form;
    // Texts of the error boxes in the order they were raised; each slot clears it before pressing
    // Print, so that a comparison sees only that press.
    QStringList m_boxes;

private slots:
    void initTestCase()
    {
        QVERIFY2(!Env("CUPS_SERVER").isEmpty(), "run through scripts/cups-test-server.sh --no-queue");
        QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
        m_form = std::make_unique<TestWindow>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void printSaysThereIsNoDefaultPrinterAndSendsNothing()
    {
        // Twice, so that the second press shows a failed lookup is not remembered and is asked
        // again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_boxes.clear();
            QTest::mouseClick(m_form->Print, Qt::LeftButton);
            QCOMPARE(m_boxes, QStringList{QStringLiteral("There is no default printer currently selected.")});
            QVERIFY(!PrinterConnection().printing);
            QVERIFY(PrinterConnection().chosenPrinter.isEmpty());
        }
        QVERIFY(PendingJobs().isEmpty());
        QVERIFY(CompletedJobs().isEmpty());
    }

    void theNextPrintLooksForTheDefaultPrinterAgain()
    {
        const QString queue = Env("TALLIMER_TEST_QUEUE");
        const QString pdfDir = Env("TALLIMER_TEST_PDF_DIR");
        // The -E flag enables the new queue so that it accepts jobs.
        QCOMPARE(Command(QStringLiteral("lpadmin"),
                         {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                          Env("TALLIMER_TEST_DEVICE"), QStringLiteral("-P"), Env("TALLIMER_TEST_PPD")})
                     .exitCode,
                 0);
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}).exitCode, 0);
        // Polled until Qt reports the new default, because lpadmin changes it from another
        // process.
        QTRY_COMPARE(QPrinterInfo::defaultPrinterName(), queue);

        m_boxes.clear();
        QTest::mouseClick(m_form->Print, Qt::LeftButton);
        // On failure, every box text is shown, joined by '|'.
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        QCOMPARE(PrinterConnection().chosenPrinter, queue);
        // Waits until at least one PDF has been written to the test directory, then checks the
        // first one.
        QVERIFY(WaitForPdfs(pdfDir, 1));
        QCOMPARE(ReadPdfInfo(Pdfs(pdfDir).constFirst()).pages, 1);
    }

    void cleanupTestCase() { m_form.reset(); }
};

TALLIMER_APPLICATION_TEST_MAIN(PrintWithoutPrinter)

#include "it_print_noprinter.moc"
