#pragma once
// The one entry point of the details module, and what crosses it. The program and the
// module are built together (same compiler and C++ library), so the snapshot crosses as
// C++. The module keeps no copy of the program's global state: the regional settings come
// in the snapshot, and help requests, error boxes and the guard go back through the host.

#include <QString>
#include <cstdint>
#include <functional>

#include "details/api/DetailsSnapshot.h"

class QWidget;

namespace details {

// What the module takes from the program: its own functions, so that the window speaks to
// the program's one help viewer and error box rather than to copies inside the module.
struct DetailsHost {
    // The program's help request (RequestHelp of the help channel).
    bool (*RequestHelp)(std::int32_t context) = nullptr;
    // The program's error box (ShowErrorBox): the message, "." added, over the program.
    void (*ShowError)(const QString& message) = nullptr;
    // The program's guard (RunGuarded): an exception escaping handler reaches the error box
    // of origin's window, and the event loop goes on.
    void (*RunGuarded)(const std::function<void()>& handler, QWidget* origin) = nullptr;
};

struct DetailsModule {
    // Opens the window (owned by owner, not modal) or raises it, showing the snapshot.
    void (*Show)(QWidget* owner, const DetailsSnapshot& snapshot);
    // Shows the snapshot in the open window; nothing when none is open.
    void (*Update)(const DetailsSnapshot& snapshot);
};

}  // namespace details

// The entry point's name carries the interface version: a module of another version is
// refused by name rather than called with the wrong shapes. The module keeps a copy of
// host.
#define TALLIMER_DETAILS_ENTRY_NAME "tallimer_details_module_v1"
extern "C" const details::DetailsModule* tallimer_details_module_v1(const details::DetailsHost* host);
