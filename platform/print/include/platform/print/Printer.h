#pragma once
// Printing an image of the window on the system's default printer, on the system's print
// service (CUPS). No dialog: the first Print makes the printer connection and chooses the
// default printer once for the whole run; every Print sends one page with the window's
// image in the top-left corner of the printable area, scaled by FitToPage at the
// printer's own resolution. Qt's PDF engine makes the page; the print service is asked on
// a worker thread with a bound on every wait (print/PrintServer.h), so a stalled or dead
// service never holds the window, and a page that does not reach the queue says so.

#include <QImage>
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
// A client area of zero width or height (the window shrunk to its frame) has no image;
// Print says so instead of sending an empty page.
inline constexpr const char* kNothingToPrint = "The window has no area to print";

// Paints clientArea, its background and its visible children, into a new image of its
// current size. The image is painted, not copied from the screen, so windows that cover
// it or parts that lie off the screen do not change it. A null image when the area has
// no width or height.
QImage CaptureClientImage(QWidget* clientArea);

// Prints one page with the image of clientArea. Throws EPrinter with one of the
// messages above; an error while capturing or drawing is passed on after the page and
// the document have been ended. While the print service is asked and while the page is
// being sent, the program's events are processed, so the window stays responsive (and a
// Print from there is refused with "Printing in progress"). When the program is asked to
// end meanwhile, the request gets a short grace and Print then returns.
void PrintFormImage(QWidget* clientArea);

// What the printer connection holds, for tests and diagnostics.
struct PrinterConnectionState {
    bool exists = false;          // made by the first Print
    QString chosenPrinter;        // empty until a default printer has been chosen
    bool hasDeviceContext = false;
    bool printing = false;        // set from the start of a document to its end
    int pageNumber = 0;           // 1 while a page is open, else 0
    QString title;                // the document name; nothing sets it
};
PrinterConnectionState PrinterConnection();

namespace print_testing {
// Drops the printer connection, as if the program had just started.
void ResetPrinterConnection();
// Called with the captured image before it is drawn; a test may throw from it to act
// as a failure while capturing or drawing. Pass nullptr to remove it.
void SetAfterCaptureHook(std::function<void(const QImage&)> hook);
}  // namespace print_testing
