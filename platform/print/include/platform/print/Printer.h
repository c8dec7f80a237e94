#pragma once
// Printing the window on the system's default printer, on the system's print service
// (CUPS). No dialog: the first Print makes the printer connection and chooses the default
// printer; the choice stands for later Prints until that printer is gone, and is then
// made again. Every Print sends one page: the window's controls drawn at the printer's
// own resolution, in the FitToPage rectangle at the top-left corner of the printable area.
// Qt's PDF engine makes the page in memory; the print service is asked on a worker thread
// with a bound on every wait (print/PrintServer.h), so a stalled or dead service never
// holds the window, and a page that does not reach the queue says so.

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

// The printing errors. Handlers do not catch them: the guard shows the message.
class EPrinter : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The messages of the printing errors, without the period that the error box adds.
inline constexpr const char* kPrintingInProgress = "Printing in progress";
inline constexpr const char* kNoDefaultPrinter = "There is no default printer currently selected";
inline constexpr const char* kPrinterNotValid = "Printer selected is not valid";
// The print service stayed silent past the bound (the message names the bound).
QString NoAnswerMessage();
// The page did not get into the printer's queue; ": " and the cause follow.
inline constexpr const char* kPageNotQueued = "The page did not reach the print queue";
// A client area of zero width or height (the window shrunk to its frame) shows nothing;
// Print says so instead of sending an empty page.
inline constexpr const char* kNothingToPrint = "The window has no area to print";
// The PDF engine could not make the page; ": " and what failed follow.
inline constexpr const char* kPageNotMade = "The page could not be made";

// Prints one page with what clientArea shows: its background and its visible controls,
// painted at the printer's resolution (texts and lines as texts and lines, pictures as
// pictures), not copied from the screen, so windows that cover it or parts that lie off
// the screen do not change it. Throws EPrinter with one of the messages above, or with
// what else failed; an error while drawing is passed on after the page and the document
// have been ended.
//
// While the print service is asked and while the page is being sent, the program's
// events are processed, so the window stays responsive (and a Print from there is
// refused with "Printing in progress"). Closing the window meanwhile (Exit, its close
// box) waits for the page: the window stays up and the page goes on under the same
// bound, and the window is closed once Print has returned (and the box of a failed Print
// has been dismissed). When the session ends meanwhile, the request gets a short grace
// and Print then returns.
//
// Print's steps are run by the print service's answers from whichever event loop is
// turning, so a modal box opened while Print waits (its loop nested in Print's) holds
// nothing up: the page goes out and the Print is over while the box is still up, and
// PrintWindow returns, with its outcome, once the box has been closed.
void PrintWindow(QWidget* clientArea);

// What the printer connection holds, for tests and diagnostics.
struct PrinterConnectionState {
    bool exists = false;              // made by the first Print
    QString chosenPrinter;            // empty until a default printer has been chosen
    bool hasPrinterSettings = false;  // the chosen printer's settings have been had
    bool printing = false;            // set from the start of a Print to its end
};
PrinterConnectionState PrinterConnection();

namespace print_testing {
// Drops the printer connection, as if the program had just started.
void ResetPrinterConnection();
// Called once the page has begun, before the window is drawn on it; a test may throw
// from it to act as a failure while drawing. Pass nullptr to remove it.
void SetWhileDrawingHook(std::function<void()> hook);
// Called with each document as it is handed to the printer's queue. Pass nullptr to
// remove it.
void SetSentDocumentHook(std::function<void(const QByteArray&)> hook);
// The document that Print would send for clientArea on a printer with these settings
// (in points, at `resolution` dots per inch), made in memory; an error while drawing is
// thrown once the document has been ended.
QByteArray DrawPageDocument(QWidget* clientArea, double paperWidth, double paperHeight, double margin, int resolution);
}  // namespace print_testing
