#pragma once
// The print service's client library, loaded at the first Print rather than with the
// program: start-up then pays neither for libcups nor for what it brings along (TLS,
// Kerberos, service discovery). Its functions are called through this table.

#include <string>

#include <cups/cups.h>
// The driver description (PPD) is what a printer's paper, printable area and resolution
// are read from; libcups marks its interface deprecated but keeps it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace print_server {

#define TALLIMER_CUPS_FUNCTIONS(X)                                                                                     \
    X(ippAddString)                                                                                                    \
    X(ippDelete)                                                                                                       \
    X(ippPort)                                                                                                         \
    X(cupsLastErrorString)                                                                                             \
    X(cupsFinishDocument)                                                                                              \
    X(ippNewRequest)                                                                                                   \
    X(ippGetStatusCode)                                                                                                \
    X(ippGetInteger)                                                                                                   \
    X(ippFindAttribute)                                                                                                \
    X(httpSetTimeout)                                                                                                  \
    X(httpConnect2)                                                                                                    \
    X(httpClose)                                                                                                       \
    X(httpAssembleURIf)                                                                                                \
    X(cupsWriteRequestData)                                                                                            \
    X(cupsUser)                                                                                                        \
    X(cupsStartDocument)                                                                                               \
    X(cupsServer)                                                                                                      \
    X(cupsLastError)                                                                                                   \
    X(cupsGetPPD3)                                                                                                     \
    X(cupsGetDefault2)                                                                                                 \
    X(cupsEncryption)                                                                                                  \
    X(cupsDoRequest)                                                                                                   \
    X(cupsCancelJob2)                                                                                                  \
    X(ppdClose)                                                                                                        \
    X(ppdFindAttr)                                                                                                     \
    X(ppdFindMarkedChoice)                                                                                             \
    X(ppdMarkDefaults)                                                                                                 \
    X(ppdOpenFile)                                                                                                     \
    X(ppdPageSize)

struct CupsLibrary {
#define TALLIMER_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    TALLIMER_CUPS_FUNCTIONS(TALLIMER_CUPS_POINTER)
#undef TALLIMER_CUPS_POINTER
};

// The library, loaded on first use (from any thread, once); nullptr when it cannot be
// loaded, with the reason in `error`.
const CupsLibrary* LoadCups(std::string* error = nullptr);

}  // namespace print_server

#pragma GCC diagnostic pop
