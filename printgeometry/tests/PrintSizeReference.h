#pragma once
// The printed size written again from its rule with floating point, independently of
// FitToPage's integer arithmetic: exact for the sizes that tests use (products far below
// 2^64, so the extended quotient is exact enough to round correctly).

#include <cmath>
#include <cstdint>

namespace print_reference {

struct Size {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// a * b / c to the nearest integer, halves upward.
inline std::int64_t Rounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return static_cast<std::int64_t>(std::floor(static_cast<long double>(a) * b / c + 0.5L));
}

// The height fills the page when the width that goes with it is narrower than the page;
// otherwise (equality included) the width fills it.
inline Size ExpectedPrintSize(std::int64_t areaWidth, std::int64_t areaHeight, std::int64_t pageWidth,
                              std::int64_t pageHeight)
{
    const std::int64_t widthIfHeightFills = Rounded(areaWidth, pageHeight, areaHeight);
    if (widthIfHeightFills < pageWidth)
        return {widthIfHeightFills, pageHeight};
    return {pageWidth, Rounded(areaHeight, pageWidth, areaWidth)};
}

}  // namespace print_reference
