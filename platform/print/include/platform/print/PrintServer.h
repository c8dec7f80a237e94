#pragma once
// Talking to the print service (CUPS) without ever blocking the window. Every request
// runs on a worker thread of its own (print/BoundedWork.h) over a connection of its own,
// with libcups' timeout callback bounding each wait; meanwhile the GUI thread keeps
// handling the window's events. A service that says nothing for kServerAnswerSeconds is
// given up.

#include <QByteArray>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace bounded_work {
class Job;
}

namespace print_server {

// How long the print service may stay silent in one step (a query, a part of the page)
// before the print gives up. A local or LAN service answers within milliseconds.
inline constexpr int kServerAnswerSeconds = 15;

// What the printer's driver gives as its default document settings, in points.
struct PageSettings {
    std::string mediaKey;   // the driver's name of the default paper ("A4", "Letter")
    double paperWidth = 0;  // the paper
    double paperHeight = 0;
    double marginLeft = 0;  // the unprintable border on each side
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    int resolution = 0;  // dots per inch
};

enum class Outcome {
    Done,
    NoDefaultPrinter,  // no printer is installed, or the default is not among them
    NotValid,          // the printer's driver settings cannot be had
    NoAnswer,          // the service stayed silent past the bound
    NotQueued,         // the page did not reach the printer's queue
    Failed,            // anything else; the reason says what, as a message
};

struct Result {
    Outcome outcome = Outcome::Done;
    std::string printer;       // the default printer found
    PageSettings settings;     // the chosen printer's settings
    std::string reason;        // for NotQueued: what the service or the connection said;
                               // for Failed: what failed
    bool printerGone = false;  // the printer (or the whole service) was not found
};

// A request under way on its worker. Its answer is given to the Answered callback on the
// GUI thread, from whichever event loop is turning there, so that a loop nested in the
// caller's (a modal box) holds nothing up; NoAnswer when the service stayed silent past
// the bound. Dropping a request that has not answered leaves it behind, unanswered.
using Request = std::unique_ptr<bounded_work::Job>;
using Answered = std::function<void(Result)>;

// Finds the system's default printer (lpoptions, LPDEST/PRINTER, or the service's own).
Request StartFindDefaultPrinter(Answered answered);
// Fetches the printer's driver description and reads its default page from it.
Request StartLoadPageSettings(const std::string& printer, Answered answered);
// Sends the PDF document as one job with an empty name; Done once the queue has it.
Request StartSubmitPdf(const std::string& printer, const std::string& mediaKey, const QByteArray& pdf,
                       Answered answered);

// The bound in force: kServerAnswerSeconds unless a test shortened it.
std::chrono::milliseconds AnswerBound();

namespace testing {
// Shortens the bound of later requests (for tests of a silent service); zero restores it.
void SetAnswerBound(std::chrono::milliseconds bound);
}  // namespace testing

}  // namespace print_server
