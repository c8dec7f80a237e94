#pragma once
// The one entry point of the details module, and what crosses it. The program and the
// module are built together (same compiler and C++ library), so the snapshot crosses as
// C++. The module keeps no copy of the program's global state: the regional settings come
// in the snapshot, and help requests go back through the host.

#include <cstdint>

#include "details/loader/DetailsLoader.h"

namespace details {

// What the module takes from the program.
struct DetailsHost {
    // The program's help request (RequestHelp of the help channel), so that F1 in the
    // window speaks to the program's one help viewer.
    bool (*RequestHelp)(std::int32_t context) = nullptr;
};

struct DetailsModule {
    // Opens the window (owned by owner, not modal) or raises it, showing the snapshot.
    void (*Show)(QWidget* owner, const DetailsSnapshot& snapshot);
    // Shows the snapshot in the open window; nothing when none is open.
    void (*Update)(const DetailsSnapshot& snapshot);
};

}  // namespace details

// The entry point's name carries the interface version: a module of another version is
// refused by name rather than called with the wrong shapes.
#define TALLIMER_DETAILS_ENTRY_NAME "tallimer_details_module_v1"
extern "C" const details::DetailsModule* tallimer_details_module_v1(const details::DetailsHost* host);
