#pragma once
// What the details module takes from the program: the program's own functions, so that the
// window speaks to the program's one help viewer, error box and guard rather than to copies
// inside the module. The window keeps a copy; the entry point hands it over.

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace details {

struct DetailsHost {
    // The program's help request (RequestHelp of the help channel).
    bool (*RequestHelp)(std::int32_t context) = nullptr;
    // The program's error box (ShowErrorBox): the message, "." added, over the program.
    void (*ShowError)(const QString& message) = nullptr;
    // The program's guard (RunGuarded): an exception escaping handler reaches the error box
    // of origin's window, and the event loop goes on.
    void (*RunGuarded)(const std::function<void()>& handler, QWidget* origin) = nullptr;
};

}  // namespace details
