#include "platform/print/PrintServer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <functional>
#include <new>
#include <optional>
#include <unistd.h>

#include "CupsLibrary.h"
#include "platform/print/BoundedWork.h"

namespace print_server {
namespace {

// The loaded library: the public requests load it on the GUI thread before any worker
// runs, so here it is always there.
const CupsLibrary& Cups()
{
    return *LoadCups();
}

std::atomic<long long> g_boundMs{kServerAnswerSeconds * 1000LL};

// When the program is ending (the session ends) while a request waits, the request gets
// this much longer.
constexpr auto kGraceWhenEnding = std::chrono::seconds(2);
// How long past its deadline a request that did not return is waited for: libcups gives
// a wait up within one tick of the deadline, so one that is later than this is stuck where
// no tick reaches it (a name lookup).
constexpr auto kLeeway = std::chrono::seconds(2);
// How often libcups asks whether to go on waiting.
constexpr double kWaitTickSeconds = 0.25;
// The resolution when the driver names none (the PDF engine's own high resolution).
constexpr int kFallbackResolution = 1200;

using bounded_work::Watch;

extern "C" int KeepWaitingCallback(http_t*, void* data)
{
    return static_cast<Watch*>(data)->KeepWaiting() ? 1 : 0;
}

// A connection of the worker's own (libcups' shared one has no bound on its waits).
class ServerConnection {
public:
    explicit ServerConnection(Watch& watch)
    {
        m_http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(),
                                     1, watch.RemainingMs(), nullptr);
        if (m_http)
            Cups().httpSetTimeout(m_http, kWaitTickSeconds, KeepWaitingCallback, &watch);
    }
    ~ServerConnection()
    {
        if (m_http)
            Cups().httpClose(m_http);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    http_t* get() const { return m_http; }

private:
    http_t* m_http = nullptr;
};

// The service's own words for the last failure, without a closing period (the error
// box adds one).
std::string LastErrorText()
{
    std::string text = Cups().cupsLastErrorString() ? Cups().cupsLastErrorString() : "";
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? std::string("the print server refused it") : text;
}

// Whether the last failure means the printer is not there: not found, or the service
// itself gone (a broken connection shows as a server error).
bool LastErrorMeansGone()
{
    const ipp_status_t status = Cups().cupsLastError();
    return status == IPP_STATUS_ERROR_NOT_FOUND || status >= IPP_STATUS_ERROR_INTERNAL;
}

// libcups' conveniences that look a destination up (cupsGetNamedDest, cupsCreateJob)
// fall back to its shared connection, whose waits have no bound; the requests below go
// over the bounded connection only.

std::string PrinterUri(const std::string& printer)
{
    char uri[HTTP_MAX_URI];
    Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", Cups().ippPort(),
                            "/printers/%s", printer.c_str());
    return uri;
}

// A request to the printer: its target and user come first, as IPP wants them.
ipp_t* NewPrinterRequest(ipp_op_t operation, const std::string& printer)
{
    ipp_t* request = Cups().ippNewRequest(operation);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer).c_str());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
    return request;
}

// Sends the request (and frees it); the response, or null (cupsLastError tells why).
ipp_t* AskPrinter(http_t* http, ipp_t* request, const std::string& printer)
{
    ipp_t* response = Cups().cupsDoRequest(http, request, ("/printers/" + printer).c_str());
    if (response && Cups().ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        Cups().ippDelete(response);
        return nullptr;
    }
    return response;
}

// Whether the service has this printer (a queue or a class).
bool PrinterInstalled(http_t* http, const std::string& printer)
{
    ipp_t* request = NewPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printer);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = AskPrinter(http, request, printer);
    const bool installed = response != nullptr;
    Cups().ippDelete(response);
    return installed;
}

Result Failed(Outcome outcome, const Watch& watch)
{
    Result result;
    result.outcome = watch.Expired() ? Outcome::NoAnswer : outcome;
    return result;
}

// Starts the request on a worker thread; its answer goes to `answered` on the GUI thread
// within the bound (plus a tick) of its last progress, and within a short grace once the
// program is asked to end.
Request StartBounded(std::function<Result(Watch&)> work, Answered answered)
{
    // Without the print service's library there is no printer to be had. It is loaded
    // here, on the GUI thread, before any worker uses it.
    if (std::string error; !LoadCups(&error)) {
        work = [reason = "The print service's library could not be loaded: " + error](Watch&) {
            Result result;
            result.outcome = Outcome::Failed;
            result.reason = reason;
            return result;
        };
    }
    // The slot is shared with the work, which may outlive the request.
    auto slot = std::make_shared<std::optional<Result>>();
    const bounded_work::Bounds bounds{AnswerBound(), kGraceWhenEnding, kLeeway};
    return std::make_unique<bounded_work::Job>(
        [slot, work = std::move(work)](Watch& watch) { slot->emplace(work(watch)); }, bounds,
        [slot, answered = std::move(answered)](bool returned, const std::exception_ptr& error) {
            Result result;
            if (!returned) {
                result.outcome = Outcome::NoAnswer;
            } else if (error) {
                result.outcome = Outcome::Failed;
                try {
                    std::rethrow_exception(error);
                } catch (const std::bad_alloc&) {  // nothing was sent, or not all of it
                    result.reason = "Out of memory";
                } catch (const std::exception& e) {
                    result.reason = e.what();
                } catch (...) {
                    result.reason = "The request failed";
                }
            } else {
                result = std::move(**slot);
            }
            answered(std::move(result));
        });
}

Result FindDefaultPrinterNow(Watch& watch)
{
    ServerConnection connection(watch);
    if (!connection.get())
        return Failed(Outcome::NoDefaultPrinter, watch);  // no print service: no printer
    // The user's choice (LPDEST, PRINTER, lpoptions), else the service's default.
    const char* name = Cups().cupsGetDefault2(connection.get());
    if (!name || !*name)
        return Failed(Outcome::NoDefaultPrinter, watch);
    const std::string printer = name;
    watch.Renew();
    if (!PrinterInstalled(connection.get(), printer))
        return Failed(Outcome::NoDefaultPrinter, watch);  // not among the installed printers
    Result result;
    result.printer = printer;
    return result;
}

int ResolutionOf(ppd_file_t* ppd)
{
    if (const ppd_choice_t* choice = Cups().ppdFindMarkedChoice(ppd, "Resolution"))
        if (const int dpi = std::atoi(choice->choice); dpi > 0)
            return dpi;
    if (const ppd_attr_t* attr = Cups().ppdFindAttr(ppd, "DefaultResolution", nullptr); attr && attr->value)
        if (const int dpi = std::atoi(attr->value); dpi > 0)
            return dpi;
    return kFallbackResolution;
}

Result LoadPageSettingsNow(const std::string& printer, Watch& watch)
{
    ServerConnection connection(watch);
    if (!connection.get()) {
        Result result = Failed(Outcome::NotValid, watch);
        result.printerGone = true;
        return result;
    }
    if (!PrinterInstalled(connection.get(), printer)) {
        Result result = Failed(Outcome::NotValid, watch);
        result.printerGone = LastErrorMeansGone();
        return result;
    }
    watch.Renew();
    char path[1024] = "";
    time_t modified = 0;
    const http_status_t status = Cups().cupsGetPPD3(connection.get(), printer.c_str(), &modified, path, sizeof path);
    if (status != HTTP_STATUS_OK) {
        if (status == HTTP_STATUS_NOT_MODIFIED && *path)
            ::unlink(path);
        return Failed(Outcome::NotValid, watch);
    }
    ppd_file_t* ppd = Cups().ppdOpenFile(path);
    ::unlink(path);
    if (!ppd)
        return Failed(Outcome::NotValid, watch);
    Cups().ppdMarkDefaults(ppd);

    Result result;
    const ppd_size_t* size = Cups().ppdPageSize(ppd, nullptr);  // the marked, that is default, paper
    if (!size || size->width <= 0 || size->length <= 0 || size->right <= size->left || size->top <= size->bottom) {
        Cups().ppdClose(ppd);
        result.outcome = Outcome::NotValid;
        return result;
    }
    PageSettings& settings = result.settings;
    settings.mediaKey = size->name;
    settings.paperWidth = size->width;
    settings.paperHeight = size->length;
    settings.marginLeft = std::max(0.0f, size->left);
    settings.marginBottom = std::max(0.0f, size->bottom);
    settings.marginRight = std::max(0.0f, size->width - size->right);
    settings.marginTop = std::max(0.0f, size->length - size->top);
    settings.resolution = ResolutionOf(ppd);
    Cups().ppdClose(ppd);
    result.printer = printer;
    return result;
}

Result NotQueued(const Watch& watch)
{
    Result result;
    if (watch.Expired()) {
        result.outcome = Outcome::NoAnswer;
        return result;
    }
    result.outcome = Outcome::NotQueued;
    result.reason = LastErrorText();
    result.printerGone = LastErrorMeansGone();
    return result;
}

Result SubmitPdfNow(const std::string& printer, const std::string& mediaKey, const QByteArray& pdf, Watch& watch)
{
    ServerConnection connection(watch);
    if (!connection.get()) {
        Result result;
        result.outcome = watch.Expired() ? Outcome::NoAnswer : Outcome::NotQueued;
        result.reason = "the print server cannot be reached";
        result.printerGone = true;
        return result;
    }
    http_t* http = connection.get();

    // Create-Job with an empty job name; the paper is the one the page was laid out for,
    // and the page is not to be scaled again on the way.
    ipp_t* request = NewPrinterRequest(IPP_OP_CREATE_JOB, printer);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
    if (!mediaKey.empty())
        Cups().ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, mediaKey.c_str());
    Cups().ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "none");
    ipp_t* response = AskPrinter(http, request, printer);
    ipp_attribute_t* jobId = response ? Cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = jobId ? Cups().ippGetInteger(jobId, 0) : 0;
    Cups().ippDelete(response);
    if (job <= 0)
        return NotQueued(watch);

    const auto abandonJob = [&] {
        Result result = NotQueued(watch);
        if (result.outcome == Outcome::NotQueued && !result.printerGone) {
            // The server is there: take back the job it holds without its page.
            watch.Renew();
            Cups().cupsCancelJob2(http, printer.c_str(), job, 0);
        }
        return result;
    };

    watch.Renew();
    if (Cups().cupsStartDocument(http, printer.c_str(), job, "", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return abandonJob();
    constexpr qsizetype kPart = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += kPart) {
        watch.Renew();
        const auto count = static_cast<std::size_t>(std::min(kPart, pdf.size() - at));
        if (Cups().cupsWriteRequestData(http, pdf.constData() + at, count) != HTTP_STATUS_CONTINUE)
            return abandonJob();
    }
    watch.Renew();
    if (Cups().cupsFinishDocument(http, printer.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return NotQueued(watch);
    return Result{};
}

}  // namespace

Request StartFindDefaultPrinter(Answered answered)
{
    return StartBounded([](Watch& watch) { return FindDefaultPrinterNow(watch); }, std::move(answered));
}

Request StartLoadPageSettings(const std::string& printer, Answered answered)
{
    return StartBounded([printer](Watch& watch) { return LoadPageSettingsNow(printer, watch); }, std::move(answered));
}

Request StartSubmitPdf(const std::string& printer, const std::string& mediaKey, const QByteArray& pdf,
                       Answered answered)
{
    return StartBounded([printer, mediaKey, pdf](Watch& watch) { return SubmitPdfNow(printer, mediaKey, pdf, watch); },
                        std::move(answered));
}

std::chrono::milliseconds AnswerBound()
{
    return std::chrono::milliseconds(g_boundMs.load());
}

namespace testing {

void SetAnswerBound(std::chrono::milliseconds bound)
{
    g_boundMs.store(bound.count() > 0 ? bound.count() : kServerAnswerSeconds * 1000LL);
}

}  // namespace testing

}  // namespace print_server
