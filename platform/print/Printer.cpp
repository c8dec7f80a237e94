#include "platform/print/Printer.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/print/PrintServer.h"
#include "printgeometry/FitToPage.h"

namespace {

// One per process: made by the first Print, kept until the application object goes.
struct Connection {
    std::string chosen;  // fixed by the first Print that finds a default printer
    // The chosen printer's default document settings, as its driver gives them: what
    // every Print's document is made with.
    std::optional<print_server::PageSettings> settings;
    bool printing = false;
};

std::unique_ptr<Connection>& connectionSlot()
{
    static std::unique_ptr<Connection> slot;
    return slot;
}

std::function<void()>& whileDrawingHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void(const QByteArray&)>& sentDocumentHook()
{
    static std::function<void(const QByteArray&)> hook;
    return hook;
}

Connection& TakeConnection()
{
    auto& slot = connectionSlot();
    if (!slot) {
        slot = std::make_unique<Connection>();
        // Released with the application object.
        static bool registered = false;
        if (!registered && QCoreApplication::instance()) {
            registered = true;
            qAddPostRoutine([] { connectionSlot().reset(); });
        }
    }
    return *slot;
}

[[noreturn]] void ThrowNoAnswer()
{
    throw EPrinter(NoAnswerMessage().toStdString());
}

[[noreturn]] void ThrowPageNotMade(const QString& what)
{
    throw EPrinter(QStringLiteral("%1: %2").arg(QString::fromUtf8(kPageNotMade), what).toStdString());
}

// Whatever failed that is none of the named situations, in its own words.
void ThrowIfFailed(const print_server::Result& result)
{
    if (result.outcome == print_server::Outcome::NoAnswer)
        ThrowNoAnswer();
    if (result.outcome == print_server::Outcome::Failed)
        throw EPrinter(result.reason);
}

bool HasArea(const QWidget* clientArea)
{
    return clientArea && clientArea->width() > 0 && clientArea->height() > 0;
}

// Chooses the system's default printer the first time; the choice then stands for the
// rest of the run, even when its settings cannot be had, until the printer is gone.
void ChoosePrinter(Connection& connection)
{
    if (!connection.chosen.empty())
        return;
    const print_server::Result found = print_server::FindDefaultPrinter();
    ThrowIfFailed(found);
    if (found.outcome != print_server::Outcome::Done || found.printer.empty())
        throw EPrinter(kNoDefaultPrinter);
    connection.chosen = found.printer;
}

// The chosen printer's default document settings, asked for once and kept.
void LoadPrinterSettings(Connection& connection)
{
    if (connection.settings)
        return;
    ChoosePrinter(connection);
    const print_server::Result loaded = print_server::LoadPageSettings(connection.chosen);
    ThrowIfFailed(loaded);
    if (loaded.outcome != print_server::Outcome::Done) {
        if (loaded.printerGone)
            connection.chosen.clear();  // a printer that is gone is looked up again
        throw EPrinter(kPrinterNotValid);
    }
    connection.settings = loaded.settings;
}

// The printable area of the chosen printer's default paper, at its own resolution.
bool SetUpDocument(QPdfWriter& writer, const print_server::PageSettings& settings)
{
    const QMarginsF border(settings.marginLeft, settings.marginTop, settings.marginRight, settings.marginBottom);
    const QPageSize paper(QSizeF(settings.paperWidth, settings.paperHeight), QPageSize::Point,
                          QString::fromStdString(settings.mediaKey));
    const QPageLayout layout(paper, QPageLayout::Portrait, border, QPageLayout::Point, border);
    writer.setResolution(settings.resolution);
    writer.setCreator(QString());
    return layout.isValid() && writer.setPageLayout(layout) && writer.width() > 0 && writer.height() > 0;
}

// The window's client area of W by H pixels drawn onto the FitToPage rectangle at the
// top-left corner of the printable area: its controls paint themselves onto the page at
// the printer's resolution, texts as texts, lines as lines, pictures as pictures.
void DrawWindow(QPainter& painter, QWidget& clientArea, QSize printable)
{
    const QSize area = clientArea.size();
    const PrintSize size = FitToPage(area.width(), area.height(), printable.width(), printable.height());
    painter.scale(static_cast<double>(size.width) / area.width(), static_cast<double>(size.height) / area.height());
    const QRect whole(QPoint(0, 0), area);
    painter.setClipRect(whole);
    painter.fillRect(whole, clientArea.palette().color(clientArea.backgroundRole()));
    // Qt paints the widget and then its visible children, lowest first, each clipped to
    // its own rectangle; hidden children and everything under them are skipped.
    clientArea.render(&painter, QPoint(), QRegion(whole), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

// Makes the one-page document in `document`. Throws EPrinter when no document can be
// started; an error while drawing ends the page and the document all the same and is
// returned.
std::exception_ptr DrawDocument(QWidget& clientArea, const print_server::PageSettings& settings, QByteArray& document)
{
    QBuffer buffer(&document);
    if (!buffer.open(QIODevice::WriteOnly))
        ThrowPageNotMade(buffer.errorString());
    QPdfWriter writer(&buffer);
    if (!SetUpDocument(writer, settings))
        ThrowPageNotMade(QStringLiteral("the printer's paper cannot be laid out"));

    // Starting the painter starts the document and its first page.
    QPainter painter;
    if (!painter.begin(&writer))
        ThrowPageNotMade(QStringLiteral("the PDF engine did not start"));
    std::exception_ptr drawingError;
    try {
        if (whileDrawingHook())
            whileDrawingHook()();
        DrawWindow(painter, clientArea, QSize(writer.width(), writer.height()));
    } catch (...) {
        drawingError = std::current_exception();
    }
    // Ending the painter ends the page and the document, whatever happened while drawing.
    painter.end();
    if (document.isEmpty() && !drawingError)
        ThrowPageNotMade(QStringLiteral("the PDF engine wrote nothing"));
    return drawingError;
}

// Hands the finished document to the printer's queue; throws when it does not get there.
void SendToQueue(Connection& connection, const QByteArray& document)
{
    if (sentDocumentHook())
        sentDocumentHook()(document);
    const print_server::Result sent = print_server::SubmitPdf(
        connection.chosen, connection.settings ? connection.settings->mediaKey : std::string(), document);
    if (sent.outcome == print_server::Outcome::Done)
        return;
    ThrowIfFailed(sent);
    if (sent.printerGone) {
        // The printer, or the whole print service, went away: the next Print looks for
        // the default printer again instead of retrying one that is not there.
        connection.chosen.clear();
        connection.settings.reset();
    }
    throw EPrinter(QStringLiteral("%1: %2")
                       .arg(QString::fromUtf8(kPageNotQueued), QString::fromStdString(sent.reason))
                       .toStdString());
}

// Drawing the page handles no events: what arrived meanwhile (a click, a repaint, a
// close) is answered now, not first once the page is out, which may take the whole bound.
void ProcessEventsWhileSending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Closes the window now, or once the box that is up (a failed Print's) has gone.
void CloseWhenNoBoxIsUp(const QPointer<QWidget>& window)
{
    if (!window)
        return;
    QWidget* box = QApplication::activeModalWidget();
    if (box && box != window) {
        QObject::connect(box, &QObject::destroyed, window, [window] {
            QMetaObject::invokeMethod(
                window, [window] { CloseWhenNoBoxIsUp(window); }, Qt::QueuedConnection);
        });
        return;
    }
    window->close();
}

// While a page is going out, closing the window waits for it: the window stays up, its
// events go on, and it is closed once Print has returned. Closing ends the program, and
// the page is to be completed first.
class CloseAfterPrint final : public QObject {
public:
    explicit CloseAfterPrint(QWidget* window) : m_window(window)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    ~CloseAfterPrint() override
    {
        if (!m_window || !m_asked)
            return;
        // After the handler that printed has returned, with whatever box it shows.
        QMetaObject::invokeMethod(
            m_window, [window = m_window] { CloseWhenNoBoxIsUp(window); }, Qt::QueuedConnection);
    }
    CloseAfterPrint(const CloseAfterPrint&) = delete;
    CloseAfterPrint& operator=(const CloseAfterPrint&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched == m_window) {
            event->ignore();
            m_asked = true;
            return true;
        }
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            // The session ends (Qt's quit, which would first try to close the window, and
            // give up when it stays): every loop ends now, the request gets its grace.
            QCoreApplication::exit(0);
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_asked = false;
};

}  // namespace

QString NoAnswerMessage()
{
    const long long seconds = std::max<long long>(1, (print_server::AnswerBound().count() + 999) / 1000);
    return QStringLiteral("The print server did not answer within %1 seconds").arg(seconds);
}

void PrintWindow(QWidget* clientArea)
{
    Connection& connection = TakeConnection();
    if (connection.printing)
        throw EPrinter(kPrintingInProgress);
    if (!HasArea(clientArea))
        throw EPrinter(kNothingToPrint);

    // From here a Print is under way, also while the print service is being asked: the
    // window keeps handling events meanwhile, a second Print is refused, and closing the
    // window waits for the page.
    CloseAfterPrint closing(clientArea->window());
    connection.printing = true;
    struct EndOfPrint {
        Connection& connection;
        ~EndOfPrint() { connection.printing = false; }
    } endOfPrint{connection};

    const QPointer<QWidget> area(clientArea);
    LoadPrinterSettings(connection);
    // The window may have been sized down to nothing while the print service was asked.
    if (!HasArea(area))
        throw EPrinter(kNothingToPrint);

    QByteArray document;
    const std::exception_ptr drawingError = DrawDocument(*area, *connection.settings, document);

    // While the page is handed to the print service the window keeps handling its events.
    ProcessEventsWhileSending();
    try {
        SendToQueue(connection, document);
    } catch (...) {
        if (!drawingError)
            throw;
    }
    if (drawingError)
        std::rethrow_exception(drawingError);
}

PrinterConnectionState PrinterConnection()
{
    PrinterConnectionState state;
    const auto& slot = connectionSlot();
    if (!slot)
        return state;
    state.exists = true;
    state.chosenPrinter = QString::fromStdString(slot->chosen);
    state.hasPrinterSettings = slot->settings.has_value();
    state.printing = slot->printing;
    return state;
}

namespace print_testing {

void ResetPrinterConnection()
{
    connectionSlot().reset();
}

void SetWhileDrawingHook(std::function<void()> hook)
{
    whileDrawingHook() = std::move(hook);
}

void SetSentDocumentHook(std::function<void(const QByteArray&)> hook)
{
    sentDocumentHook() = std::move(hook);
}

QByteArray DrawPageDocument(QWidget* clientArea, double paperWidth, double paperHeight, double margin, int resolution)
{
    if (!HasArea(clientArea))
        throw EPrinter(kNothingToPrint);
    print_server::PageSettings settings;
    settings.paperWidth = paperWidth;
    settings.paperHeight = paperHeight;
    settings.marginLeft = settings.marginTop = settings.marginRight = settings.marginBottom = margin;
    settings.resolution = resolution;
    QByteArray document;
    if (const std::exception_ptr error = DrawDocument(*clientArea, settings, document))
        std::rethrow_exception(error);
    return document;
}

}  // namespace print_testing
