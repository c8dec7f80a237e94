// IntegralPower: binary exponentiation in extended precision, checked against exact values.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "calc/Comparison.h"

namespace {

long double TwoTo(int n)
{
    return std::ldexp(1.0L, n);
}

TEST(IntegralPower, ZeroExponentGivesOne)
{
    for (long double base : {0.0L, 1.16L, -3.0L, 1e300L})
        EXPECT_EQ(IntegralPower(base, 0), 1.0L);
}

TEST(IntegralPower, PowersOfTwoAreExact)
{
    for (int n : {1, 2, 3, 10, 30, 63, 64, 65, 100, 1000, 16383})
        EXPECT_EQ(IntegralPower(2.0L, n), TwoTo(n)) << n;
    for (int n : {-1, -2, -30, -64, -1000, -16382})
        EXPECT_EQ(IntegralPower(2.0L, n), TwoTo(n)) << n;
    EXPECT_EQ(IntegralPower(0.5L, 99), TwoTo(-99));
    EXPECT_EQ(IntegralPower(-2.0L, 63), -TwoTo(63));
    EXPECT_EQ(IntegralPower(-2.0L, -3), -0.125L);
}

// 1.5^n = 3^n / 2^n is exact in a 64-bit significand while 3^n < 2^64, that is up to n = 40;
// then every product on the way is exact too, and 1/R for negative n is one rounded division.
TEST(IntegralPower, PowersOfOneAndAHalfAreExact)
{
    std::uint64_t threeToN = 1;
    for (int n = 0; n <= 40; ++n) {
        const long double exact = std::ldexp(static_cast<long double>(threeToN), -n);
        EXPECT_EQ(IntegralPower(1.5L, n), exact) << n;
        EXPECT_EQ(IntegralPower(1.5L, -n), 1.0L / exact) << n;
        EXPECT_EQ(IntegralPower(-1.5L, n), n % 2 ? -exact : exact) << n;
        threeToN *= 3;
    }
}

TEST(IntegralPower, ExtremeExponents)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(IntegralPower(1.0L, kMax), 1.0L);
    EXPECT_EQ(IntegralPower(1.0L, kMin), 1.0L);
    EXPECT_EQ(IntegralPower(-1.0L, kMax), -1.0L);  // odd
    EXPECT_EQ(IntegralPower(-1.0L, kMin), 1.0L);   // even, and its magnitude is 2^31
    EXPECT_EQ(IntegralPower(2.0L, kMin), 0.0L);    // 1 / infinity
    EXPECT_TRUE(std::isinf(IntegralPower(2.0L, kMax)));
}

// For n = 30 the products are, in order: X = b^2, R = b^2, X = b^4, R = b^6, X = b^8, R = b^14,
// X = b^16, R = b^30, each rounded to extended. Written out here step by step.
TEST(IntegralPower, ThirtyFollowsTheBinaryOrderOfProducts)
{
    for (long double b : {1.16L, 1.0001L, 2.9998L, 0.8002L, static_cast<long double>(1.16)}) {
        const long double x2 = b * b;
        const long double r2 = x2;
        const long double x4 = x2 * x2;
        const long double r6 = r2 * x4;
        const long double x8 = x4 * x4;
        const long double r14 = r6 * x8;
        const long double x16 = x8 * x8;
        const long double r30 = r14 * x16;
        EXPECT_EQ(IntegralPower(b, 30), r30) << static_cast<double>(b);
        EXPECT_EQ(IntegralPower(b, -30), 1.0L / r30) << static_cast<double>(b);
    }
}

// 85.849876908763... to twelve decimals, from 1.16^30.
TEST(IntegralPower, WorkedExampleGrowth)
{
    EXPECT_NEAR(static_cast<double>(IntegralPower(1.16L, 30)), 85.849876908763, 5e-13);
    EXPECT_NEAR(static_cast<double>(IntegralPower(1.16L, -30)), 0.0116482403, 5e-11);
}

}  // namespace
