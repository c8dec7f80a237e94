// A details module built with another layout of the shared structs: the C++ library's
// older string type (the build sets _GLIBCXX_USE_CXX11_ABI=0), as a module built by another
// toolchain would have it. Its entry point answers as the real one does, by its own stamp;
// were the stamps to agree, its window would open nothing and the loader would say yes.

#include "details/api/DetailsModule.h"

namespace {

void Show(QWidget*, const details::DetailsSnapshot&) {}
void Update(const details::DetailsSnapshot&) {}

constexpr details::DetailsModule kModule{&Show, &Update};

static_assert(sizeof(std::u32string) != 32, "built with the older string type");

}  // namespace

extern "C" __attribute__((visibility("default"))) const details::DetailsModule*
tallimer_details_module(const details::DetailsAbiStamp* stamp, const details::DetailsHost* host)
{
    return details::StampFits(stamp) && host ? &kModule : nullptr;
}
