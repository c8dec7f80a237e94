#pragma once
// The size at which the window is printed: as large as the printable area
// allows, its aspect ratio kept to within half a printer pixel. Pure integer arithmetic,
// so that the same inputs give the same page on every machine.

#include <cstdint>

struct PrintSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PrintSize&, const PrintSize&) = default;
};

namespace fit_detail {

// a * b / c with the exact 64-bit product, rounded to the nearest integer with halves
// going upward (towards plus infinity). c must not be 0.
constexpr std::int64_t RoundedQuotient(std::int32_t a, std::int32_t b, std::int32_t c)
{
    std::int64_t num = static_cast<std::int64_t>(a) * b;
    std::int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // floor((num + den / 2) / den) computed as floor((2 * num + den) / (2 * den)); the
    // doubled terms stay below 2^63 because |num| < 2^62 and den <= 2^31.
    const std::int64_t n2 = 2 * num + den;
    const std::int64_t d2 = 2 * den;
    std::int64_t q = n2 / d2;
    if (n2 % d2 != 0 && n2 < 0)
        --q;  // C++ division truncates towards zero; this makes it a floor
    return q;
}

}  // namespace fit_detail

// a * b / c with a 64-bit intermediate product, to the nearest integer, halves upward.
// It gives -1 when c is 0 or when the result does not fit in 32 bits, a value no size can
// have, so that FitToPage can tell those cases apart.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t q = fit_detail::RoundedQuotient(a, b, c);
    if (q < INT32_MIN || q > INT32_MAX)
        return -1;
    return static_cast<std::int32_t>(q);
}

// The printed size of a client area of areaWidth by areaHeight pixels on a printable area of
// pageWidth by pageHeight printer pixels:
//   printWidth = MulDiv(W, PageHeight, H);
//   if printWidth < PageWidth the height fills the area (printHeight = PageHeight),
//   otherwise (equality included) the width does: PageWidth by MulDiv(H, PageWidth, W).
// Neither screen nor printer dots per inch play any part.
//
// Two cases the rule does not reach are settled here: when any size is 0 or negative
// there is nothing to draw and the result is 0 by 0; and when W * PageHeight / H would
// not fit in 32 bits (a window thousands of times wider than high), the true quotient is
// certainly wider than the page, so the width branch is taken instead of comparing
// MulDiv's overflow value -1.
constexpr PrintSize FitToPage(std::int32_t areaWidth, std::int32_t areaHeight, std::int32_t pageWidth,
                              std::int32_t pageHeight)
{
    if (areaWidth <= 0 || areaHeight <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return {0, 0};
    const std::int64_t printWidth = fit_detail::RoundedQuotient(areaWidth, pageHeight, areaHeight);
    if (printWidth < pageWidth)
        return {static_cast<std::int32_t>(printWidth), pageHeight};
    return {pageWidth, MulDiv(areaHeight, pageWidth, areaWidth)};
}
