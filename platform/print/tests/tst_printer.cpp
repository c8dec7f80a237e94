// The page drawn from a window, and the printer connection, on a machine whose print
// service has no printer (the real printing runs against a private CUPS server in the
// it_print_* suites beside this one).

#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "PdfTools.h"
#include "WidgetTestEnvironment.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Guard.h"

using namespace print_test;

namespace {

// A window of known colours: a background and three coloured children, one hidden.
class ColourWindow : public QWidget {
public:
    ColourWindow()
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(200, 210, 220));
        setPalette(p);
        resize(300, 200);
        m_red = block(QColor(255, 0, 0), QRect(10, 10, 50, 40));
        m_green = block(QColor(0, 200, 0), QRect(100, 60, 80, 30));
        m_hidden = block(QColor(0, 0, 255), QRect(200, 120, 60, 60));
        m_hidden->hide();
    }

    QWidget* m_red;
    QWidget* m_green;
    QWidget* m_hidden;

private:
    QWidget* block(const QColor& colour, const QRect& where)
    {
        auto* w = new QWidget(this);
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        w->setGeometry(where);
        return w;
    }
};

}  // namespace

// A paper of 672 by 472 points with a border of 36 on each side, at 72 dots per inch: a
// printable area of 600 by 400 printer pixels from (36, 36), where one rendered pixel at
// 72 dpi is one printer pixel.
constexpr double kPaperWidth = 672;
constexpr double kPaperHeight = 472;
constexpr double kBorder = 36;
constexpr int kResolution = 72;
const QSize kPrintable(600, 400);

class TestPrinter : public QObject {
    Q_OBJECT

    QStringList m_boxes;
    QTemporaryDir m_dir;

    // The page Print would send for the window, written out and rendered at 72 dpi.
    QString DrawPage(QWidget& window)
    {
        return WritePdf(m_dir,
                        print_testing::DrawPageDocument(&window, kPaperWidth, kPaperHeight, kBorder, kResolution));
    }

    // Whether the page shows `colour` at (x, y) of the printable area, within the
    // rounding of the PDF's colour values.
    static bool Shows(const QImage& page, int x, int y, const QColor& colour)
    {
        const QColor found = page.pixelColor(int(kBorder) + x, int(kBorder) + y);
        return std::abs(found.red() - colour.red()) <= 2 && std::abs(found.green() - colour.green()) <= 2
               && std::abs(found.blue() - colour.blue()) <= 2;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        SetErrorBoxPresenter([this](const QString&, const QString& text) { m_boxes << text; });
    }

    void init()
    {
        m_boxes.clear();
        print_testing::ResetPrinterConnection();
        print_testing::SetWhileDrawingHook(nullptr);
    }

    void thePageIsPaintedNotCopiedFromTheScreen()
    {
        ColourWindow window;
        window.move(-5000, -5000);  // wholly off the screen
        window.show();
        QWidget cover;  // and covered by another window, for good measure
        cover.setGeometry(window.geometry());
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));

        // 300 by 200 on 600 by 400: twice the size, filling the printable area.
        const QImage page = RenderFirstPage(DrawPage(window), kResolution);
        QCOMPARE(page.size(), QSize(672, 472));
        QVERIFY(Shows(page, 10, 10, QColor(200, 210, 220)));  // the window's background
        QVERIFY(Shows(page, 60, 60, QColor(255, 0, 0)));      // a child, at its place
        QVERIFY(Shows(page, 117, 97, QColor(255, 0, 0)));
        QVERIFY(Shows(page, 122, 102, QColor(200, 210, 220)));  // just outside it
        QVERIFY(Shows(page, 280, 150, QColor(0, 200, 0)));
        QVERIFY(Shows(page, 460, 300, QColor(200, 210, 220)));  // the hidden child is skipped
        QVERIFY(Shows(page, 598, 398, QColor(200, 210, 220)));  // the far corner of the area
        QVERIFY(Shows(page, -10, 10, QColor(Qt::white)));       // nothing in the border
        QVERIFY(Shows(page, 602, 200, QColor(Qt::white)));
        // Drawn, not a picture of the window: the document holds no picture at all.
        const std::optional<QList<QSize>> pictures = PdfPictures(DrawPage(window));
        QVERIFY(pictures);
        QVERIFY2(pictures->isEmpty(), qPrintable(QStringLiteral("%1 pictures").arg(pictures->size())));
    }

    void thePageShowsTheCurrentSizeAndTexts()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, QColor(200, 210, 220));
        window.setPalette(p);
        window.resize(200, 100);
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(10, 10, 150, 30);
        edit->setText(QStringLiteral("first"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString before = DrawPage(window);
        QCOMPARE(PdfText(before), QStringLiteral("first"));
        QCOMPARE(InkBounds(RenderFirstPage(before, kResolution)).size(), ExpectedPrintSize(200, 100, 600, 400));

        edit->setText(QStringLiteral("something else entirely"));
        window.resize(260, 140);
        const QString after = DrawPage(window);
        QCOMPARE(PdfText(after), QStringLiteral("something else entirely"));
        QCOMPARE(InkBounds(RenderFirstPage(after, kResolution)).size(), ExpectedPrintSize(260, 140, 600, 400));
    }

    void aWindowWithoutAreaHasNoPage()
    {
        QWidget window;
        window.resize(0, 50);
        QVERIFY_THROWS_EXCEPTION(
            EPrinter, print_testing::DrawPageDocument(&window, kPaperWidth, kPaperHeight, kBorder, kResolution));
        QVERIFY_THROWS_EXCEPTION(
            EPrinter, print_testing::DrawPageDocument(nullptr, kPaperWidth, kPaperHeight, kBorder, kResolution));
    }

    void aFailureWhileDrawingEndsTheDocumentAndIsPassedOn()
    {
        ColourWindow window;
        print_testing::SetWhileDrawingHook([] { throw EPrinter("The picture could not be made"); });
        try {
            print_testing::DrawPageDocument(&window, kPaperWidth, kPaperHeight, kBorder, kResolution);
            QFAIL("the failure was not passed on");
        } catch (const EPrinter& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("The picture could not be made"));
        }
    }

    void withoutAPrinterPrintSaysThereIsNoDefaultPrinter()
    {
        ColourWindow window;
        window.show();
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Through the guard, as the Print button's handler runs.
            RunGuarded([&window] { PrintWindow(&window); });
            QCOMPARE(m_boxes, QStringList{QStringLiteral("There is no default printer currently selected.")});
            m_boxes.clear();
            const PrinterConnectionState state = PrinterConnection();
            QVERIFY(state.exists);                   // the first Print made the connection
            QVERIFY(state.chosenPrinter.isEmpty());  // nothing chosen: the next Print looks again
            QVERIFY(!state.hasPrinterSettings);
            QVERIFY(!state.printing);
        }
    }

    void aWindowShrunkToNothingIsNotPrinted()
    {
        QWidget window;
        window.resize(300, 0);
        try {
            PrintWindow(&window);
            QFAIL("Print went on without an area to print");
        } catch (const EPrinter& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString::fromUtf8(kNothingToPrint));
        }
        QVERIFY(!PrinterConnection().printing);
        QVERIFY(!PrinterConnection().hasPrinterSettings);  // no document was started
    }
};

int main(int argc, char** argv)
{
    testsupport::UseWidgetTestEnvironment(argc, argv);
    // A print service that does not exist: no printer is installed. Set before Qt's
    // print support first asks for printers.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/tallimer-test/cups.sock"));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    QApplication app(argc, argv);
    TestPrinter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_printer.moc"
