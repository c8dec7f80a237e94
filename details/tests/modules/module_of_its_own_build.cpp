// A details module that answers as the real one does, by its own stamp, and opens nothing.
// The tests build it from the headers and sources of this build (the loader takes it) and
// from copies of them changed as a later change would change them (the loader refuses it).

#include "details/api/DetailsModule.h"

namespace {

// Takes whatever the calls' signatures are in the headers it is built from.
template <typename... Parameters> void Nothing(Parameters...) {}

constexpr details::DetailsModule kModule{&Nothing, &Nothing};

}  // namespace

extern "C" __attribute__((visibility("default"))) const details::DetailsModule*
tallimer_details_module(const details::DetailsAbiStamp* stamp, const details::DetailsHost* host)
{
    return details::StampFits(stamp) && host ? &kModule : nullptr;
}
