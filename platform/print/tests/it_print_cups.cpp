// Printing for real: a window presses Print, the page goes to a private CUPS server whose
// default printer is a cups-pdf queue, and the PDF that arrives is read back. Run by
// scripts/cups-test-server.sh (see platform/print/tests/CMakeLists.txt).

#include <QFile>
#include <QTemporaryFile>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ApplicationTestMain.h"
#include "PrintTestSupport.h"
#include "PrintTestWindow.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Guard.h"

using namespace print_test;

class PrintToPdf final : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWindow> m_form;
    QStringList m_boxes;
    QString m_queue;
    QString m_pdfDir;
    QByteArray m_sent;  // the last document handed to the queue

    void ShowForm()
    {
        m_form = std::make_unique<TestWindow>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The queue's printable area in printer pixels and where it lies on the paper, read
    // from the driver description the queue was set up with (independently of the code
    // under test): its default paper, that paper's imageable area, its default resolution.
    struct Device {
        int resolution = 0;
        QRect printable;  // in page pixels
        QSize paper;      // in page pixels
    };

    Device QueueDevice(const QString&)
    {
        QFile file(Env("TALLIMER_TEST_PPD"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString ppd = QString::fromLatin1(file.readAll());
        const auto value = [&ppd](const QString& pattern) {
            return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(ppd);
        };
        const QString paper = value(QStringLiteral("^\\*DefaultPageSize:\\s*(\\S+)")).captured(1);
        const auto dimension =
            value(QStringLiteral("^\\*PaperDimension %1/[^:]*:\\s*\"([\\d.]+) ([\\d.]+)\"").arg(paper));
        const auto area = value(
            QStringLiteral("^\\*ImageableArea %1/[^:]*:\\s*\"([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\"").arg(paper));
        Device device;
        device.resolution = value(QStringLiteral("^\\*DefaultResolution:\\s*(\\d+)")).captured(1).toInt();
        if (!dimension.hasMatch() || !area.hasMatch() || device.resolution <= 0)
            return {};
        const auto px = [&device](const QString& points) {
            return qRound(points.toDouble() * device.resolution / 72.0);
        };
        device.paper = QSize(px(dimension.captured(1)), px(dimension.captured(2)));
        device.printable = QRect(QPoint(px(area.captured(1)), device.paper.height() - px(area.captured(4))),
                                 QPoint(px(area.captured(3)) - 1, device.paper.height() - px(area.captured(2)) - 1));
        return device;
    }

    // Checks a printed page: one page; on it what the window shows, scaled by the rule to
    // the printable area, from its top-left corner; nothing else.
    void CheckPage(const QString& pdf, const QImage& window)
    {
        const PdfInfo info = ReadPdfInfo(pdf);
        QCOMPARE(info.pages, 1);
        const Device device = QueueDevice(m_queue);
        QVERIFY(device.resolution > 0);
        // The paper of the PDF is the printer's paper.
        QVERIFY2(std::abs(info.widthPt * device.resolution / 72.0 - device.paper.width()) < 3, qPrintable(info.text));
        QVERIFY2(std::abs(info.heightPt * device.resolution / 72.0 - device.paper.height()) < 3, qPrintable(info.text));

        const QSize size =
            ExpectedPrintSize(window.width(), window.height(), device.printable.width(), device.printable.height());
        const QRect expected(device.printable.topLeft(), size);
        const QString what =
            QStringLiteral("expected at %1,%2 %3x%4 printer pixels (window %5x%6, printable %7x%8 at %9 dpi)")
                .arg(expected.x())
                .arg(expected.y())
                .arg(expected.width())
                .arg(expected.height())
                .arg(window.width())
                .arg(window.height())
                .arg(device.printable.width())
                .arg(device.printable.height())
                .arg(device.resolution);

        // The corners, rendered at the printer's own resolution, where one rendered pixel
        // is one printer pixel: the image begins at the printable area's corner and ends
        // where the rule puts its far corner, within two printer pixels of the PDF's rounding.
        const int r = 60;
        const QRect sheet(QPoint(0, 0), device.paper);
        const QRect nearCorner = QRect(expected.topLeft() - QPoint(r, r), QSize(2 * r, 2 * r)).intersected(sheet);
        const QRect farCorner = QRect(expected.bottomRight() - QPoint(r, r), QSize(2 * r, 2 * r)).intersected(sheet);
        const QRect nearInk =
            InkBounds(RenderFirstPage(pdf, device.resolution, nearCorner)).translated(nearCorner.topLeft());
        const QRect farInk =
            InkBounds(RenderFirstPage(pdf, device.resolution, farCorner)).translated(farCorner.topLeft());
        QVERIFY2(!nearInk.isNull() && !farInk.isNull(), qPrintable(QStringLiteral("no ink at a corner; ") + what));
        const QString found = QStringLiteral("printed from %1,%2 to %3,%4; ")
                                  .arg(nearInk.left())
                                  .arg(nearInk.top())
                                  .arg(farInk.right())
                                  .arg(farInk.bottom())
                              + what;
        QVERIFY2(std::abs(nearInk.left() - expected.left()) <= 2 && std::abs(nearInk.top() - expected.top()) <= 2,
                 qPrintable(found));
        QVERIFY2(std::abs(farInk.right() - expected.right()) <= 2 && std::abs(farInk.bottom() - expected.bottom()) <= 2,
                 qPrintable(found));

        // The whole page at a quarter of that: nothing but the image is on it, and the
        // image is the window's.
        const int scale = device.resolution >= 600 ? 4 : 1;
        const int dpi = device.resolution / scale;
        const QImage page = RenderFirstPage(pdf, dpi);
        QVERIFY(!page.isNull());
        const QRect scaled(QPoint(expected.left() / scale, expected.top() / scale),
                           QPoint(expected.right() / scale, expected.bottom() / scale));
        const QRect ink = InkBounds(page);
        QVERIFY2(std::abs(ink.left() - scaled.left()) <= 2 && std::abs(ink.top() - scaled.top()) <= 2
                     && std::abs(ink.right() - scaled.right()) <= 2 && std::abs(ink.bottom() - scaled.bottom()) <= 2,
                 qPrintable(QStringLiteral("ink at %1,%2 to %3,%4 at %5 dpi; ")
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(ink.right())
                                .arg(ink.bottom())
                                .arg(dpi)
                            + what));
        const double share = ShareMatching(page, scaled, window, 2, 48);
        QVERIFY2(share >= 0.95,
                 qPrintable(QStringLiteral("only %1 of the window's image is on the page; ").arg(share) + what));
        // The document has no name.
        QVERIFY2(info.title.isEmpty() || info.title == QLatin1String("()"), qPrintable(info.title));

        // No picture of the window is stretched over the page.
        const std::optional<QList<QSize>> printed = PdfPictures(pdf);
        QVERIFY2(printed, "pdfimages cannot read the page");
        for (const QSize& picture : *printed)
            QVERIFY2(picture != window.size(), "a picture of the window is on the page");

        // The page that went to the queue is drawn from the controls: their texts are text
        // on it, and its pictures are those of the controls (a button's face, an icon).
        // (A queue that turns pages into PostScript, as this one does, renders a page with
        // shades of transparency at the printer's resolution on the way.)
        QVERIFY2(!m_sent.isEmpty(), "no document went to the queue");
        QTemporaryDir dir;
        const QString sent = WritePdf(dir, m_sent);
        const QString text = PdfText(sent);
        const QStringList texts = m_form->Captions() + m_form->FieldTexts() + m_form->Results();
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected),
                     qPrintable(QStringLiteral("\"%1\" is not on the page: %2").arg(expected, text)));
        const std::optional<QList<QSize>> pictures = PdfPictures(sent);
        QVERIFY2(pictures, "pdfimages cannot read the page that was sent");
        for (const QSize& picture : *pictures)
            QVERIFY2(picture.width() < window.width() / 2 && picture.height() < window.height() / 2,
                     qPrintable(QStringLiteral("a picture of %1x%2 pixels on the page of a window of %3x%4")
                                    .arg(picture.width())
                                    .arg(picture.height())
                                    .arg(window.width())
                                    .arg(window.height())));
    }

    QImage WindowImage()
    {
        // Qt's own grab of the client area: what the window shows, taken apart from the
        // printing code's capture.
        return m_form->ClientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QString PressPrintAndWaitForPdf()
    {
        const qsizetype before = Pdfs(m_pdfDir).size();
        QTest::mouseClick(m_form->Print, Qt::LeftButton);
        if (!WaitForPdfs(m_pdfDir, before + 1))
            return {};
        return Pdfs(m_pdfDir).constLast();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(UnderTestServer(), "run through scripts/cups-test-server.sh");
        m_queue = Env("TALLIMER_TEST_QUEUE");
        m_pdfDir = Env("TALLIMER_TEST_PDF_DIR");
        QCOMPARE(QPrinterInfo::defaultPrinterName(), m_queue);
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
    }

    void init()
    {
        m_boxes.clear();
        print_testing::SetWhileDrawingHook(nullptr);
        print_testing::SetSentDocumentHook([this](const QByteArray& document) { m_sent = document; });
        ShowForm();
    }

    void cleanup() { m_form.reset(); }

    void printSendsOnePageWithTheWindowAtTheFitToPageSize()
    {
        QVERIFY(!PrinterConnection().exists);
        // Results on the panels, so that the page shows the current state of the window.
        const QStringList zero = m_form->Results();
        QTest::mouseClick(m_form->Compute, Qt::LeftButton);
        QVERIFY(m_form->Results() != zero);
        const QImage window = WindowImage();

        const QString pdf = PressPrintAndWaitForPdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF arrived; jobs: ") + CompletedJobs()));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        CheckPage(pdf, window);

        const PrinterConnectionState state = PrinterConnection();
        QCOMPARE(state.chosenPrinter, m_queue);
        QVERIFY(state.hasPrinterSettings);
        QVERIFY(!state.printing);
    }

    void aLargerWindowPrintsItsWholeClientArea()
    {
        m_form->resize(900, 700);
        QTRY_COMPARE(m_form->ClientArea()->size(), QSize(900, 700));
        const QImage window = WindowImage();
        const QString pdf = PressPrintAndWaitForPdf();
        QVERIFY(!pdf.isEmpty());
        CheckPage(pdf, window);
    }

    void printWhileThePageIsSentIsRefused()
    {
        const qsizetype before = Pdfs(m_pdfDir).size();
        const qsizetype jobsBefore = JobCount();
        // Pending when Print starts, so it runs while the page is being sent.
        bool secondRan = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            secondRan = true;
            QTest::mouseClick(m_form->Print, Qt::LeftButton);
        });
        QTest::mouseClick(m_form->Print, Qt::LeftButton);
        QVERIFY(secondRan);
        QCOMPARE(m_boxes, QStringList{QStringLiteral("Printing in progress.")});
        QVERIFY(!PrinterConnection().printing);
        // The first page still goes out, once: the server, which has answered every request
        // of the program's by the time it answers this one, holds one job more.
        QCOMPARE(JobCount(), jobsBefore + 1);
        QVERIFY(WaitForPdfs(m_pdfDir, before + 1));
        QCOMPARE(Pdfs(m_pdfDir).size(), before + 1);
        QCOMPARE(ReadPdfInfo(Pdfs(m_pdfDir).constLast()).pages, 1);
    }

    void aFailureWhileDrawingStillEndsThePageAndTheDocument()
    {
        const qsizetype before = Pdfs(m_pdfDir).size();
        print_testing::SetWhileDrawingHook([] { throw EPrinter("The picture could not be made"); });
        QTest::mouseClick(m_form->Print, Qt::LeftButton);
        print_testing::SetWhileDrawingHook(nullptr);
        QCOMPARE(m_boxes, QStringList{QStringLiteral("The picture could not be made.")});
        const PrinterConnectionState state = PrinterConnection();
        QVERIFY(!state.printing);
        // The document was ended normally: its one page arrives, empty.
        QVERIFY(WaitForPdfs(m_pdfDir, before + 1));
        const QString pdf = Pdfs(m_pdfDir).constLast();
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
        QVERIFY(InkBounds(RenderFirstPage(pdf, 72)).isNull());
        // And the next Print works.
        m_boxes.clear();
        QVERIFY(!PressPrintAndWaitForPdf().isEmpty());
        QVERIFY(m_boxes.isEmpty());
    }

    void thePageIsMadeInMemory()
    {
        // No folder for temporary files: the page needs none (the printer and its settings
        // are known from the Prints before).
        QVERIFY(PrinterConnection().hasPrinterSettings);
        // A file where the folder should be: no file can be made in it, not even by root.
        QTemporaryFile notAFolder;
        QVERIFY(notAFolder.open());
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", notAFolder.fileName().toLocal8Bit());
        const QString pdf = PressPrintAndWaitForPdf();
        if (tmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'|')));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(ReadPdfInfo(pdf).pages, 1);
    }

    void aPrinterWithoutDriverSettingsIsNotValidAndStaysChosen()
    {
        // A raw queue: the printer is there, but its driver gives no document settings.
        print_testing::ResetPrinterConnection();
        const QString raw = QStringLiteral("TallimerRaw");
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-p"), raw, QStringLiteral("-E"),
                                                     QStringLiteral("-v"), Env("TALLIMER_TEST_DEVICE")})
                     .exitCode,
                 0);
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), raw}).exitCode, 0);
        const qsizetype jobsBefore = JobCount();
        for (int attempt = 0; attempt < 2; ++attempt) {  // the next Print tries the same printer
            m_boxes.clear();
            QTest::mouseClick(m_form->Print, Qt::LeftButton);
            QCOMPARE(m_boxes, QStringList{QStringLiteral("Printer selected is not valid.")});
            const PrinterConnectionState state = PrinterConnection();
            QCOMPARE(state.chosenPrinter, raw);  // the choice stands
            QVERIFY(!state.hasPrinterSettings);
            QVERIFY(!state.printing);
        }
        QCOMPARE(JobCount(), jobsBefore);  // no document was started
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}).exitCode, 0);
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), raw}).exitCode, 0);
        print_testing::ResetPrinterConnection();
    }

    void theFirstChoiceOfPrinterStandsWhenTheDefaultChanges()
    {
        QVERIFY(!PressPrintAndWaitForPdf().isEmpty());  // the connection has chosen m_queue
        const QString other = Env("TALLIMER_TEST_QUEUE2");
        const QString otherDir = Env("TALLIMER_TEST_PDF_DIR2");
        const qsizetype otherBefore = Pdfs(otherDir).size();
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), other}).exitCode, 0);
        QTRY_COMPARE(QPrinterInfo::defaultPrinterName(), other);

        const QString pdf = PressPrintAndWaitForPdf();
        QCOMPARE(Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}).exitCode, 0);
        QVERIFY2(!pdf.isEmpty(), "the page did not come out of the first printer");
        QCOMPARE(Pdfs(otherDir).size(), otherBefore);
        QCOMPARE(PrinterConnection().chosenPrinter, m_queue);
    }

    // Last: it runs the application's event loop to its end.
    void exitWhileThePageIsSentEndsAfterThePage()
    {
        const qsizetype before = Pdfs(m_pdfDir).size();
        QStringList order;
        bool stayedUp = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            // Pending when Print starts: Exit is pressed while the page is being sent.
            QTimer::singleShot(0, m_form.get(), [&] {
                order << QStringLiteral("exit");
                QTest::mouseClick(m_form->Exit, Qt::LeftButton);
                stayedUp = m_form->isVisible();
            });
            QTest::mouseClick(m_form->Print, Qt::LeftButton);
            order << QStringLiteral("printed");
        });
        const int code = RunEventLoopToItsEnd();
        order << QStringLiteral("ended");
        QCOMPARE(code, 0);
        QCOMPARE(order, (QStringList{QStringLiteral("exit"), QStringLiteral("printed"), QStringLiteral("ended")}));
        QVERIFY2(stayedUp, "the window went at Exit, before the page");
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(WaitForPdfs(m_pdfDir, before + 1));
        QCOMPARE(ReadPdfInfo(Pdfs(m_pdfDir).constLast()).pages, 1);
    }
};

TALLIMER_APPLICATION_TEST_MAIN(PrintToPdf)

#include "it_print_cups.moc"
