#pragma once
// The precision rule of the comparison and of everything built on it: each step reads doubles,
// computes its whole expression in 80-bit extended precision, left to right, and rounds once to
// a double when it stores the result. Stated here once, so that a figure computed beside the
// comparison rounds exactly as the comparison's own.

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the comparison needs the 80-bit extended type for long double");

namespace calc {

using Ext = long double;

inline Ext X(double value)
{
    return static_cast<Ext>(value);
}

inline double Store(Ext value)
{
    return static_cast<double>(value);
}

}  // namespace calc
