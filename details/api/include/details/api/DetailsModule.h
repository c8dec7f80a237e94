#pragma once
// The one entry point of the details module, and what crosses it. The program and the
// module are built together (same compiler and C++ library), so the snapshot crosses as
// C++. The module keeps no copy of the program's global state: the regional settings come
// in the snapshot, and help requests, error boxes and the guard go back through the host.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

#include "details/api/DetailsHost.h"
#include "details/api/DetailsSnapshot.h"

class QWidget;

namespace details {

struct DetailsModule {
    // Opens the window (owned by owner, not modal) or raises it, showing the snapshot.
    void (*Show)(QWidget* owner, const DetailsSnapshot& snapshot);
    // Shows the snapshot in the open window; nothing when none is open.
    void (*Update)(const DetailsSnapshot& snapshot);
};

// What the program and the module each were built with: the interface's version and a
// fingerprint of every shape that crosses the entry point, so that a module built from
// other headers (a stale install, another compiler's layout) is refused instead of being
// called with the wrong shapes. The stamp's own two members never change.
struct DetailsAbiStamp {
    std::uint32_t Version = 0;      // raised when a call changes what it means
    std::uint64_t Fingerprint = 0;  // sizes, alignments and member offsets, below
};

constexpr std::uint32_t kDetailsInterfaceVersion = 2;

// FNV-1a over the numbers, byte by byte.
constexpr std::uint64_t Fingerprint(std::initializer_list<std::uint64_t> numbers)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint64_t number : numbers)
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (number >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3u;
        }
    return hash;
}

// Each struct that crosses, with what it contains, as this build lays it out. A member
// added, moved or retyped changes a size or an offset here.
constexpr std::uint64_t LayoutFingerprint()
{
    using analysis::AnalysisInputs;
    // One line for each struct: its size, its alignment, then where each member starts.
    // clang-format off
    return Fingerprint({
        sizeof(std::u32string), alignof(std::u32string), sizeof(QString), alignof(QString),
        sizeof(std::function<void()>),
        sizeof(RegionalSettings), alignof(RegionalSettings), offsetof(RegionalSettings, CurrencySymbol),
            offsetof(RegionalSettings, CurrencyLayout), offsetof(RegionalSettings, NegCurrencyLayout),
            offsetof(RegionalSettings, ThousandsSep), offsetof(RegionalSettings, DecimalSep),
        sizeof(ComparisonInputs), alignof(ComparisonInputs), offsetof(ComparisonInputs, FedIncomeNow),
            offsetof(ComparisonInputs, FedIncomeRet), offsetof(ComparisonInputs, FedCapGainsNow),
            offsetof(ComparisonInputs, StateIncomeNow), offsetof(ComparisonInputs, StateIncomeRet),
            offsetof(ComparisonInputs, StateCapGainsNow), offsetof(ComparisonInputs, AgeNow),
            offsetof(ComparisonInputs, RetireAge), offsetof(ComparisonInputs, CapGainsROI),
            offsetof(ComparisonInputs, DividendROI), offsetof(ComparisonInputs, Amount),
        sizeof(AnalysisInputs), alignof(AnalysisInputs), offsetof(AnalysisInputs, Comparison),
            offsetof(AnalysisInputs, FedCapGainsRet), offsetof(AnalysisInputs, StateCapGainsRet),
        sizeof(DetailsSnapshot), alignof(DetailsSnapshot), offsetof(DetailsSnapshot, Inputs),
            offsetof(DetailsSnapshot, FieldTexts), std::tuple_size_v<decltype(DetailsSnapshot::FieldTexts)>,
            offsetof(DetailsSnapshot, Settings),
        sizeof(DetailsHost), alignof(DetailsHost), offsetof(DetailsHost, RequestHelp),
            offsetof(DetailsHost, ShowError), offsetof(DetailsHost, RunGuarded),
        sizeof(DetailsModule), alignof(DetailsModule), offsetof(DetailsModule, Show),
            offsetof(DetailsModule, Update),
    });
    // clang-format on
}

// This build's stamp: the program passes its own, the module compares it with its own.
constexpr DetailsAbiStamp kDetailsAbiStamp{kDetailsInterfaceVersion, LayoutFingerprint()};

// The module's side of the entry point: whether the program's stamp is this build's own.
constexpr bool StampFits(const DetailsAbiStamp* stamp)
{
    return stamp && stamp->Version == kDetailsAbiStamp.Version && stamp->Fingerprint == kDetailsAbiStamp.Fingerprint;
}

}  // namespace details

// The entry point. It reads the program's stamp before anything else and answers null when
// it is not the module's own; otherwise it keeps a copy of host and returns its calls. Its
// name and signature stay as they are for every later version: the stamp says the rest.
#define TALLIMER_DETAILS_ENTRY_NAME "tallimer_details_module"
extern "C" const details::DetailsModule* tallimer_details_module(const details::DetailsAbiStamp* stamp,
                                                                 const details::DetailsHost* host);
