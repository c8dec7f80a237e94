#include "platform/print/Printer.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/print/BoundedWork.h"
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

// What the queue said to the finished document; throws when it did not get there.
void ThrowIfNotQueued(Connection& connection, const print_server::Result& sent)
{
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

// One Print under way. Its steps (asking the print service, drawing the page, handing it
// to the queue) are run by the answers of the service's workers, from whichever event loop
// is turning: one that a modal box opened meanwhile runs nested in Print's wait holds
// nothing up, the page goes out on time and Print is over. PrintWindow waits only for
// `over`, which is called once, with printing no longer under way.
class PrintRun {
public:
    PrintRun(Connection& connection, QWidget* clientArea, std::function<void()> over)
        : m_connection(connection), m_area(clientArea), m_over(std::move(over))
    {
        m_connection.printing = true;
    }
    ~PrintRun()
    {
        if (!m_done)
            m_connection.printing = false;
    }
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    void Start()
    {
        Step([this] { Continue(); });
    }
    bool Over() const { return m_done; }
    // What Print ends with: the first error that stopped it, or none.
    std::exception_ptr Error() const { return m_error; }

    // The program is asked to end: the request under way, and every later one, has only
    // the short grace.
    void ProgramEnding()
    {
        m_ending = true;
        if (m_current)
            m_current->ProgramEnding();
    }
    // For a wait that turns the event loop by hand: looks whether the request under way
    // has answered, and sleeps a moment if not.
    void Poll()
    {
        if (m_current && !m_done)
            m_current->Poll();
        if (m_current && !m_done)
            m_current->WaitForReturn(bounded_work::kGraceTurn);
    }

private:
    // Runs a step; what it throws ends the Print, unless the drawing failed first (whose
    // error is the one told).
    template <class F> void Step(F&& step)
    {
        if (m_done)
            return;
        try {
            step();
        } catch (...) {
            Finish(m_drawingError ? m_drawingError : std::current_exception());
        }
    }

    // The printer is chosen the first time; the choice then stands for the rest of the
    // run, even when its settings cannot be had, until the printer is gone. Its settings
    // are asked for once and kept.
    void Continue()
    {
        if (m_connection.settings)
            DrawAndSend();
        else if (m_connection.chosen.empty())
            Ask(m_find, print_server::StartFindDefaultPrinter(Answer(&PrintRun::PrinterFound)));
        else
            Ask(m_load, print_server::StartLoadPageSettings(m_connection.chosen, Answer(&PrintRun::SettingsLoaded)));
    }

    void PrinterFound(const print_server::Result& found)
    {
        ThrowIfFailed(found);
        if (found.outcome != print_server::Outcome::Done || found.printer.empty())
            throw EPrinter(kNoDefaultPrinter);
        m_connection.chosen = found.printer;
        Continue();
    }

    void SettingsLoaded(const print_server::Result& loaded)
    {
        ThrowIfFailed(loaded);
        if (loaded.outcome != print_server::Outcome::Done) {
            if (loaded.printerGone)
                m_connection.chosen.clear();  // a printer that is gone is looked up again
            throw EPrinter(kPrinterNotValid);
        }
        m_connection.settings = loaded.settings;
        Continue();
    }

    void DrawAndSend()
    {
        // The window may have been sized down to nothing while the print service was asked.
        if (!HasArea(m_area))
            throw EPrinter(kNothingToPrint);
        QByteArray document;
        m_drawingError = DrawDocument(*m_area, *m_connection.settings, document);
        if (sentDocumentHook())
            sentDocumentHook()(document);
        // Back in the event loop while the page goes out: what arrived while it was drawn
        // (a click, a repaint, a close) is answered now.
        Ask(m_send, print_server::StartSubmitPdf(m_connection.chosen, m_connection.settings->mediaKey, document,
                                                 Answer(&PrintRun::Sent)));
    }

    void Sent(const print_server::Result& sent)
    {
        ThrowIfNotQueued(m_connection, sent);
        Finish(m_drawingError);
    }

    // The callback of a request: the next step, run as a step.
    print_server::Answered Answer(void (PrintRun::*next)(const print_server::Result&))
    {
        return [this, next](const print_server::Result& result) { Step([&] { (this->*next)(result); }); };
    }

    // Each step has a slot of its own: a request's answer is told from inside it, which
    // must not go while it tells.
    void Ask(print_server::Request& slot, print_server::Request request)
    {
        slot = std::move(request);
        m_current = slot.get();
        if (m_ending)
            m_current->ProgramEnding();
    }

    void Finish(std::exception_ptr error)
    {
        m_done = true;
        m_error = std::move(error);
        m_current = nullptr;
        m_connection.printing = false;
        m_over();
    }

    Connection& m_connection;
    const QPointer<QWidget> m_area;
    const std::function<void()> m_over;
    print_server::Request m_find;
    print_server::Request m_load;
    print_server::Request m_send;
    bounded_work::Job* m_current = nullptr;
    std::exception_ptr m_drawingError;
    std::exception_ptr m_error;
    bool m_ending = false;
    bool m_done = false;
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
    QEventLoop waiting;  // goes after the run, whose requests may still wake it
    PrintRun run(connection, clientArea, [&waiting] { waiting.quit(); });
    run.Start();
    bounded_work::WaitHandlingEvents(
        waiting, [&run] { return run.Over(); }, [&run] { run.ProgramEnding(); }, [&run] { run.Poll(); });
    if (run.Error())
        std::rethrow_exception(run.Error());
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
