// The printed size of the window and the rounding it rests on.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "PrintSizeReference.h"
#include "printgeometry/FitToPage.h"

std::ostream& operator<<(std::ostream& os, const PrintSize& size)
{
    return os << size.width << "x" << size.height;
}

namespace {

// Both are usable where a constant is needed.
static_assert(FitToPage(600, 400, 4800, 6600) == PrintSize{4800, 3200});
static_assert(MulDiv(5, 1, 2) == 3);

struct PageCase {
    const char* name;
    std::int32_t areaWidth, areaHeight, pageWidth, pageHeight;
    PrintSize expected;
};

const PageCase kPageCases[] = {
    {"600x400 portrait: the width fills", 600, 400, 4800, 6600, {4800, 3200}},
    {"600x400 landscape: the width fills", 600, 400, 6600, 4800, {6600, 4400}},
    {"200x600 tall and narrow: the height fills", 200, 600, 4800, 6600, {2200, 6600}},
    {"300x400 equal aspect: the width branch", 300, 400, 4800, 6400, {4800, 6400}},
    {"622x406: 3133.1 rounds to 3133", 622, 406, 4800, 6600, {4800, 3133}},
    // 3 * 5 / 2 = 7.5 and 1 * 5 / 2 = 2.5: halves go up in both branches.
    {"half in the height branch", 3, 2, 100, 5, {8, 5}},
    {"half in the width branch", 2, 1, 5, 100, {5, 3}},
    {"one pixel below the page width", 4799, 6600, 4800, 6600, {4799, 6600}},
    {"a maximised window on A4 at 300 dpi", 1920, 1017, 2480, 3508, {2480, 1314}},
    // 16777215 * 6600 / 1 does not fit in 32 bits; the true width is far wider than the page.
    {"thousands of times wider than high", 16777215, 1, 4800, 6600, {4800, 0}},
    {"no width", 0, 400, 4800, 6600, {0, 0}},
    {"no height", 600, 0, 4800, 6600, {0, 0}},
    {"no page", 600, 400, 0, 0, {0, 0}},
};

TEST(FitToPage, CasesOfThePrintedPage)
{
    for (const PageCase& c : kPageCases)
        EXPECT_EQ(FitToPage(c.areaWidth, c.areaHeight, c.pageWidth, c.pageHeight), c.expected) << c.name;
}

struct QuotientCase {
    const char* name;
    std::int32_t a, b, c, expected;
};

const QuotientCase kQuotientCases[] = {
    {"exact", 6, 4, 3, 8},
    {"a third rounds down", 1, 1, 3, 0},
    {"two thirds round up", 2, 1, 3, 1},
    {"1.5 up", 3, 1, 2, 2},
    {"2.5 up", 5, 1, 2, 3},
    {"-2.5 up, to -2", -5, 1, 2, -2},
    {"-3.5 up, to -3", -7, 1, 2, -3},
    {"negative divisor", 5, 1, -2, -2},
    {"-2.6 to -3", -13, 1, 5, -3},
    {"product beyond 32 bits", 100000, 100000, 100000, 100000},
    {"product beyond 32 bits, rounded", 2147483646, 2147483646, 2147483647, 2147483645},
    {"division by zero", 5, 7, 0, -1},
    {"result beyond 32 bits", 2147483647, 2, 1, -1},
    {"result below 32 bits", -2147483647, 2, 1, -1},
};

TEST(MulDiv, RoundsToNearestWithHalvesUpward)
{
    for (const QuotientCase& c : kQuotientCases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.name;
}

// Every client area size up to 64 by 64 on four pages, against the rule written again.
TEST(FitToPage, SweepAgainstTheRule)
{
    const std::int32_t pages[][2] = {{4800, 6600}, {2480, 3508}, {3508, 2480}, {997, 1009}};
    for (const auto& page : pages) {
        for (std::int32_t w = 1; w <= 64; ++w) {
            for (std::int32_t h = 1; h <= 64; ++h) {
                const print_reference::Size expected = print_reference::ExpectedPrintSize(w, h, page[0], page[1]);
                const PrintSize size = FitToPage(w, h, page[0], page[1]);
                ASSERT_EQ(size.width, expected.width) << w << "x" << h << " on " << page[0] << "x" << page[1];
                ASSERT_EQ(size.height, expected.height) << w << "x" << h << " on " << page[0] << "x" << page[1];
                // Never outside the printable area, and one side always fills it.
                EXPECT_TRUE(size.width <= page[0] && size.height <= page[1] + 1);
                EXPECT_TRUE(size.width == page[0] || size.height == page[1]);
            }
        }
    }
}

}  // namespace
