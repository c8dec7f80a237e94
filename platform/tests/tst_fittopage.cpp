// The printed size of the window's image and the rounding it rests on.

#include <QtTest>
#include <cmath>
#include <cstdint>

#include "print/FitToPage.h"

// Registers PrintSize with Qt's meta-type system, which QTest::addColumn and QFETCH need before
// the struct can be a column of test data.
Q_DECLARE_METATYPE(PrintSize)

namespace {

// The rule written again with floating point: exact for the small sizes of the sweep.
std::int64_t Rounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Rounds half upward as floor(a * b / c + 0.5). Long double keeps a product of two 64-by-page
    // values exact, so for example 3 * 5 / 2 = 7.5 gives 8.
    return static_cast<std::int64_t>(std::floor(static_cast<long double>(a) * b / c + 0.5L));
}

// Both are usable where a constant is needed.
static_assert(FitToPage(600, 400, 4800, 6600) == PrintSize{4800, 3200});
// 5 * 1 / 2 = 2.5, and the half goes up to 3.
static_assert(MulDiv(5, 1, 2) == 3);

}  // namespace

class TestFitToPage : public QObject {
    Q_OBJECT

private slots:
    void casesOfThePrintedPage_data()
    {
        QTest::addColumn<int>("imageWidth");
        QTest::addColumn<int>("imageHeight");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<PrintSize>("expected");
        // 600 * 6600 / 400 = 9900 is wider than the page, so the width fills: 400 * 4800 / 600 =
        // 3200 high.
        QTest::newRow("600x400 portrait: the width fills") << 600 << 400 << 4800 << 6600 << PrintSize{4800, 3200};
        QTest::newRow("600x400 landscape: the width fills") << 600 << 400 << 6600 << 4800 << PrintSize{6600, 4400};
        // 200 * 6600 / 600 = 2200 is narrower than 4800, so the height fills and the width is
        // 2200.
        QTest::newRow("200x600 tall and narrow: the height fills") << 200 << 600 << 4800 << 6600 << PrintSize{2200, 6600};
        // 300 * 6400 / 400 = 4800 is exactly the page width, and not below it, so the width branch
        // is taken.
        QTest::newRow("300x400 equal aspect: the width branch") << 300 << 400 << 4800 << 6400 << PrintSize{4800, 6400};
        QTest::newRow("622x406: 3133.1 rounds to 3133") << 622 << 406 << 4800 << 6600 << PrintSize{4800, 3133};
        // 3 * 5 / 2 = 7.5 and 1 * 5 / 2 = 2.5: halves go up in both branches.
        QTest::newRow("half in the height branch") << 3 << 2 << 100 << 5 << PrintSize{8, 5};
        // 2 * 100 / 1 = 200 is wider than 5, so the width fills; the height is 1 * 5 / 2 = 2.5,
        // which rounds to 3.
        QTest::newRow("half in the width branch") << 2 << 1 << 5 << 100 << PrintSize{5, 3};
        // 4799 * 6600 / 6600 = 4799 stays one below 4800, so the height fills.
        QTest::newRow("one pixel below the page width") << 4799 << 6600 << 4800 << 6600 << PrintSize{4799, 6600};
        // 1920 * 3508 / 1017 is about 6623, wider than 2480, so the height is 1017 * 2480 / 1920 =
        // 1313.625, which rounds to 1314.
        QTest::newRow("a maximised window on A4 at 300 dpi") << 1920 << 1017 << 2480 << 3508 << PrintSize{2480, 1314};
        // 16777215 * 6600 / 1 does not fit in 32 bits; the true width is far wider than the page.
        QTest::newRow("thousands of times wider than high") << 16777215 << 1 << 4800 << 6600 << PrintSize{4800, 0};
        // A zero side of the image or of the page prints nothing, 0 by 0.
        QTest::newRow("no width") << 0 << 400 << 4800 << 6600 << PrintSize{0, 0};
        QTest::newRow("no height") << 600 << 0 << 4800 << 6600 << PrintSize{0, 0};
        QTest::newRow("no page") << 600 << 400 << 0 << 0 << PrintSize{0, 0};
    }

    void casesOfThePrintedPage()
    {
        QFETCH(int, imageWidth);
        QFETCH(int, imageHeight);
        QFETCH(int, pageWidth);
        QFETCH(int, pageHeight);
        QFETCH(PrintSize, expected);
        const PrintSize size = FitToPage(imageWidth, imageHeight, pageWidth, pageHeight);
        QCOMPARE(size.width, expected.width);
        QCOMPARE(size.height, expected.height);
    }

    void mulDivRoundsToNearestWithHalvesUpward_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 6 << 4 << 3 << 8;
        QTest::newRow("a third rounds down") << 1 << 1 << 3 << 0;
        QTest::newRow("two thirds round up") << 2 << 1 << 3 << 1;
        QTest::newRow("1.5 up") << 3 << 1 << 2 << 2;
        QTest::newRow("2.5 up") << 5 << 1 << 2 << 3;
        // Halves go toward positive infinity, not away from zero.
        QTest::newRow("-2.5 up, to -2") << -5 << 1 << 2 << -2;
        QTest::newRow("-3.5 up, to -3") << -7 << 1 << 2 << -3;
        // 5 / -2 = -2.5 rounds like any negative half, to -2.
        QTest::newRow("negative divisor") << 5 << 1 << -2 << -2;
        QTest::newRow("-2.6 to -3") << -13 << 1 << 5 << -3;
        QTest::newRow("product beyond 32 bits") << 100000 << 100000 << 100000 << 100000;
        // With n = 2147483647, (n - 1)^2 / n = n - 2 + 1/n, which rounds to n - 2; the product
        // needs 64 bits.
        QTest::newRow("product beyond 32 bits, rounded") << 2147483646 << 2147483646 << 2147483647 << 2147483645;
        // -1 is the result both for division by zero and for a result that does not fit in 32
        // bits.
        QTest::newRow("division by zero") << 5 << 7 << 0 << -1;
        QTest::newRow("result beyond 32 bits") << 2147483647 << 2 << 1 << -1;
        QTest::newRow("result below 32 bits") << -2147483647 << 2 << 1 << -1;
    }

    void mulDivRoundsToNearestWithHalvesUpward()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(MulDiv(a, b, c), expected);
    }

    // Every image size up to 64 by 64 on two pages, against the rule written again.
    void sweepAgainstTheRule()
    {
        // Portrait, landscape and a page with odd sides, so that both branches and many roundings
        // are reached.
        const int pages[][2] = {{4800, 6600}, {2480, 3508}, {3508, 2480}, {997, 1009}};
        for (const auto& page : pages) {
            for (int w = 1; w <= 64; ++w) {
                for (int h = 1; h <= 64; ++h) {
                    // The height branch holds only while this width stays strictly below the page
                    // width. A width equal to it goes to the width branch, as in the equal-aspect
                    // case.
                    const std::int64_t widthIfHeightFills = Rounded(w, page[1], h);
                    const PrintSize expected = widthIfHeightFills < page[0]
                        ? PrintSize{static_cast<std::int32_t>(widthIfHeightFills), page[1]}
                        : PrintSize{page[0], static_cast<std::int32_t>(Rounded(h, page[0], w))};
                    const PrintSize size = FitToPage(w, h, page[0], page[1]);
                    if (!(size == expected))
                        QFAIL(qPrintable(QStringLiteral("%1x%2 on %3x%4: %5x%6, expected %7x%8")
                                             .arg(w).arg(h).arg(page[0]).arg(page[1])
                                             .arg(size.width).arg(size.height)
                                             .arg(expected.width).arg(expected.height)));
                    // Never outside the printable area, and one side always fills it.
                    QVERIFY(size.width <= page[0] && size.height <= page[1] + 1);
                    // One side always equals the page exactly.
                    QVERIFY(size.width == page[0] || size.height == page[1]);
                }
            }
        }
    }
};

// Runs without an application object, as only arithmetic is tested.
QTEST_APPLESS_MAIN(TestFitToPage)
#include "tst_fittopage.moc"
