#pragma once
// The one entry point of the details module, and what crosses it. The program and the
// module are built together (same compiler and C++ library), so the snapshot crosses as
// C++. The module keeps no copy of the program's global state: the regional settings come
// in the snapshot, and help requests, error boxes and the guard go back through the host.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "details/api/BuildIdentity.h"
#include "details/api/DetailsHost.h"
#include "details/api/DetailsSnapshot.h"
#include "details/api/Fingerprint.h"

class QWidget;

namespace details {

struct DetailsModule {
    // Opens the window (owned by owner, not modal) or raises it, showing the snapshot.
    void (*Show)(QWidget* owner, const DetailsSnapshot& snapshot);
    // Shows the snapshot in the open window; nothing when none is open.
    void (*Update)(const DetailsSnapshot& snapshot);
};

// What the program and the module each were built with, so that a module built from other
// headers (a stale install, another compiler's layout) or from other sources of the rooms
// both carry is refused instead of being called with the wrong shapes, or showing figures
// the panels do not. Version stays the first member for every later version, so that any
// module can read it before the rest.
struct DetailsAbiStamp {
    std::uint32_t Version = 0;      // raised when a call changes what it means
    std::uint64_t Fingerprint = 0;  // every shape and signature that crosses, below
    std::uint64_t Build = 0;        // the sources of the rooms both sides carry (BuildIdentity.h)
};

constexpr std::uint32_t kDetailsInterfaceVersion = 3;

}  // namespace details

// The entry point. It reads the program's stamp before anything else and answers null when
// it is not the module's own; otherwise it keeps a copy of host and returns its calls. Its
// name and signature stay as they are for every later version: the stamp says the rest.
#define TALLIMER_DETAILS_ENTRY_NAME "tallimer_details_module"
extern "C" const details::DetailsModule* tallimer_details_module(const details::DetailsAbiStamp* stamp,
                                                                 const details::DetailsHost* host);

// Each struct that crosses, member by member in the order declared. A member added to one
// of them and not here fails to compile.
template <> struct details::abi::Shape<ComparisonInputs> {
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(ComparisonInputs, FedIncomeNow),   TALLIMER_ABI_MEMBER(ComparisonInputs, FedIncomeRet),
        TALLIMER_ABI_MEMBER(ComparisonInputs, FedCapGainsNow), TALLIMER_ABI_MEMBER(ComparisonInputs, StateIncomeNow),
        TALLIMER_ABI_MEMBER(ComparisonInputs, StateIncomeRet), TALLIMER_ABI_MEMBER(ComparisonInputs, StateCapGainsNow),
        TALLIMER_ABI_MEMBER(ComparisonInputs, AgeNow),         TALLIMER_ABI_MEMBER(ComparisonInputs, RetireAge),
        TALLIMER_ABI_MEMBER(ComparisonInputs, CapGainsROI),    TALLIMER_ABI_MEMBER(ComparisonInputs, DividendROI),
        TALLIMER_ABI_MEMBER(ComparisonInputs, Amount),
    };
};
template <> struct details::abi::Shape<analysis::AnalysisInputs> {
    using S = analysis::AnalysisInputs;
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(S, Comparison),
        TALLIMER_ABI_MEMBER(S, FedCapGainsRet),
        TALLIMER_ABI_MEMBER(S, StateCapGainsRet),
    };
};
template <> struct details::abi::Shape<RegionalSettings> {
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(RegionalSettings, CurrencySymbol),    TALLIMER_ABI_MEMBER(RegionalSettings, CurrencyLayout),
        TALLIMER_ABI_MEMBER(RegionalSettings, NegCurrencyLayout), TALLIMER_ABI_MEMBER(RegionalSettings, ThousandsSep),
        TALLIMER_ABI_MEMBER(RegionalSettings, DecimalSep),
    };
};
template <> struct details::abi::Shape<details::DetailsSnapshot> {
    using S = details::DetailsSnapshot;
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(S, Inputs),
        TALLIMER_ABI_MEMBER(S, FieldTexts),
        TALLIMER_ABI_MEMBER(S, Settings),
    };
};
template <> struct details::abi::Shape<details::DetailsHost> {
    using S = details::DetailsHost;
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(S, RequestHelp),
        TALLIMER_ABI_MEMBER(S, ShowError),
        TALLIMER_ABI_MEMBER(S, RunGuarded),
    };
};
template <> struct details::abi::Shape<details::DetailsModule> {
    using S = details::DetailsModule;
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(S, Show),
        TALLIMER_ABI_MEMBER(S, Update),
    };
};
template <> struct details::abi::Shape<details::DetailsAbiStamp> {
    using S = details::DetailsAbiStamp;
    static constexpr std::array Members{
        TALLIMER_ABI_MEMBER(S, Version),
        TALLIMER_ABI_MEMBER(S, Fingerprint),
        TALLIMER_ABI_MEMBER(S, Build),
    };
};

namespace details {

// Every shape that crosses the entry point as this build has it: the entry point's own
// signature, the structs above with the types of their members (the function pointers'
// signatures among them), and the library types their members and parameters take, whose
// insides no table here describes.
constexpr std::uint64_t LayoutFingerprint()
{
    return abi::TypesFingerprint<decltype(&tallimer_details_module), DetailsAbiStamp, DetailsHost, DetailsModule,
                                 DetailsSnapshot, std::u32string, QString, std::function<void()>>();
}

// This build's stamp: the program passes its own, the module compares it with its own.
constexpr DetailsAbiStamp kDetailsAbiStamp{kDetailsInterfaceVersion, LayoutFingerprint(), kDetailsBuildIdentity};

// The module's side of the entry point: whether the program's stamp is this build's own.
// The version first: a stamp of another version may have other members after it.
constexpr bool StampFits(const DetailsAbiStamp* stamp)
{
    return stamp && stamp->Version == kDetailsAbiStamp.Version && stamp->Fingerprint == kDetailsAbiStamp.Fingerprint
           && stamp->Build == kDetailsAbiStamp.Build;
}

}  // namespace details
