#include "CupsLibrary.h"

#include <QLibrary>
#include <cstdio>

namespace print_server {

namespace {

struct Loaded {
    CupsLibrary functions;
    bool complete = false;
    std::string error;
};

Loaded Load()
{
    Loaded loaded;
    // Kept loaded until the process ends: the table points into it.
    static QLibrary library(QStringLiteral("cups"), 2);
    if (!library.load()) {
        loaded.error = library.errorString().toStdString();
        return loaded;
    }
#define TALLIMER_CUPS_RESOLVE(name)                                                                                    \
    loaded.functions.name = reinterpret_cast<decltype(loaded.functions.name)>(library.resolve(#name));                 \
    if (!loaded.functions.name) {                                                                                      \
        loaded.error = library.errorString().toStdString();                                                            \
        return loaded;                                                                                                 \
    }
    TALLIMER_CUPS_FUNCTIONS(TALLIMER_CUPS_RESOLVE)
#undef TALLIMER_CUPS_RESOLVE
    loaded.complete = true;
    return loaded;
}

}  // namespace

const CupsLibrary* LoadCups(std::string* error)
{
    static const Loaded loaded = [] {
        Loaded result = Load();
        if (!result.complete)
            std::fprintf(stderr, "tallimer: cannot reach the print service: %s\n", result.error.c_str());
        return result;
    }();
    if (!loaded.complete) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace print_server
