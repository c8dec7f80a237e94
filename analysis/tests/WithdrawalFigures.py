#!/usr/bin/env python3
"""The figures of the withdrawal rules and of converting a balance, worked from their
definitions in exact fractions, apart from the C++ code (the comparison itself from
WorkedFigures.py beside this file). Run it to print them:

    python3 analysis/tests/WithdrawalFigures.py

The rules: taken out at a retirement age of 59 or less (before 59 1/2), the ordinary IRA pays
10 % of its total on top of the income tax. The Roth IRA's paid-in amount is free; its earnings
are free only when qualified (retirement age 60 or more and five years since the first
contribution), else they pay the combined income rate at retirement, plus 10 % before 59 1/2.
A conversion taken out before 59 1/2 within five years of it pays 10 % of the converted amount.
"""
from fractions import Fraction as F

from WorkedFigures import cents, defaults, one, pct, summed

EXTRA = pct(10)


def combined(s, f):
    return s + f * (1 - s)


def context(I, age, counted=True, five_years=False):
    early = counted and age <= 59
    qualified = (not counted) or (age >= 60 and (age - I['now'] >= 5 or five_years))
    conversion_early = counted and age <= 59 and age - I['now'] < 5
    return early, qualified, conversion_early


def taken_out(total, paid_in, ordinary_comparable, roth_total, I, age, counted=True, five_years=False,
              conversion=False, fret=None):
    """Both values taken out at retirement, and the break-even line's terms."""
    early, qualified, conversion_early = context(I, age, counted, five_years)
    r = combined(I['sret'], I['fret'] if fret is None else fret)
    ordinary = ordinary_comparable - (EXTRA * total if early else 0)
    earnings = roth_total - paid_in
    roth = roth_total
    if not qualified and earnings > 0:
        roth -= earnings * r + (EXTRA * earnings if early else 0)
    if conversion and conversion_early:
        roth -= EXTRA * paid_in
    return ordinary, roth


def break_even(keep_at_zero_minus_convert, slope, s):
    rstar = keep_at_zero_minus_convert / slope
    return rstar, (rstar - s) / (1 - s)


def rules(I, every, counted=True, five_years=False):
    n = I['ret'] - I['now']
    S = summed(range(1, n + 1) if every else [n], I)
    paid_in = I['amt'] * (n if every else 1)
    ordinary, roth = taken_out(S['total'], paid_in, S['comparable'], S['roth'], I, I['ret'], counted, five_years)
    early, qualified, _ = context(I, I['ret'], counted, five_years)
    earnings = S['roth'] - paid_in
    num = S['side'] - (EXTRA * S['total'] if early else 0)
    den = S['total']
    if not qualified and earnings > 0:
        num += EXTRA * earnings if early else 0
        den -= earnings
    rstar, fstar = break_even(num, den, I['sret'])
    lead = None
    first_lead = None
    for age in range(I['now'] + 1, I['ret'] + 1):
        k = age - I['now']
        R = summed(range(1, k + 1), I) if every else one(k, I)
        o, r = taken_out(R['total'], I['amt'] * (k if every else 1), R['comparable'], R['roth'], dict(I, ret=age),
                         age, counted, five_years)
        if cents(r) > cents(o):
            first_lead = first_lead or age
            lead = lead or age
        else:
            lead = None
    return dict(ordinary=ordinary, roth=roth, rstar=rstar, fstar=fstar, lead=lead, first_lead=first_lead,
                panels_ordinary=S['comparable'], panels_roth=S['roth'])


def conversion(I, g, counted=True, five_years=False):
    """The three ways of paying the tax on converting the amount now."""
    n = I['ret'] - I['now']
    s = I['sret']
    c = combined(I['snow'], I['fnow'])
    growth = (1 + I['cg'] + I['div']) ** n
    B = I['amt']
    total = B * growth
    cash = total - total * combined(s, I['fret'])
    early, qualified, conversion_early = context(I, I['ret'], counted, five_years)
    pO = EXTRA * total if early else 0

    def fund(start):
        taxed = start
        for _ in range(n):
            gains, dividends = taxed * I['cg'], taxed * I['div']
            taxed += gains + dividends - (dividends * (I['fnow'] + I['snow']) + gains * (I['fcgnow'] + I['scgnow']))
        return taxed

    def convert_line(paid_in):
        roth_total = paid_in * growth
        earnings = roth_total - paid_in
        value = roth_total
        num, den = -roth_total, 0
        if not qualified and earnings > 0:
            value -= earnings * combined(s, I['fret']) + (EXTRA * earnings if early else 0)
            num += EXTRA * earnings if early else 0
            den -= earnings
        if conversion_early:
            value -= EXTRA * paid_in
            num += EXTRA * paid_in
        return value, num, den

    ways = []
    # From savings: the panels' comparison.
    V = fund(B * c)
    keep = cash + V - pO
    convert, num, den = convert_line(B)
    ways.append(dict(name='savings', keep=keep, convert=convert, be=break_even(total + V - pO + num, total + den, s)))
    # From the balance: the withheld part pays the additional tax too, withheld as well.
    W = B * c / (1 - EXTRA) if counted and I['now'] <= 59 else B * c
    keep = cash - pO
    convert, num, den = convert_line(B - W)
    ways.append(dict(name='balance', W=W, keep=keep, convert=convert, be=break_even(total - pO + num, total + den, s)))
    # By selling investments with a gain share g.
    d = 1 - g * (I['fcgnow'] + I['scgnow'])
    if d <= 0:
        ways.append(dict(name='selling', possible=False))
    else:
        S = B * c / d
        gain = g * S
        V = fund(S) - (gain * (I['fcgret'] + I['scgret']) if gain > 0 else 0)
        keep = cash + V - pO
        convert, num, den = convert_line(B)
        ways.append(dict(name='selling', S=S, keep=keep, convert=convert,
                         be=break_even(total + V - pO + num, total + den, s)))
    return ways


def m(x):
    return f"{float(cents(x)):.2f}"


def p(x):
    return f"{float(cents(x * 100)):.2f}"


if __name__ == '__main__':
    cases = [
        ("retirement 50", defaults(ret=50), False, {}),
        ("age now 62, retirement 65", defaults(now=62), False, {}),
        ("age now 62, retirement 65, five years met", defaults(now=62), False, dict(five_years=True)),
        ("every year, retirement 50", defaults(ret=50), True, {}),
        ("defaults", defaults(), False, {}),
        ("every year, defaults", defaults(), True, {}),
        ("retirement 59", defaults(ret=59), False, {}),
        ("retirement 60", defaults(ret=60), False, {}),
        ("age now 55, retirement 60 (five years)", defaults(now=55, ret=60), False, {}),
        ("age now 56, retirement 60 (four years)", defaults(now=56, ret=60), False, {}),
        ("a loss, retirement 50", defaults(ret=50, cg=pct(-5), div=0), False, {}),
        ("a loss, age now 62", defaults(now=62, cg=pct(-5), div=0), False, {}),
        ("every year, age now 57, retirement 61 (four years)", defaults(now=57, ret=61), True, {}),
        ("every year, age now 57, retirement 62 (five years)", defaults(now=57, ret=62), True, {}),
        ("lead, behind, lead: age now 56, federal 37.5 %", defaults(now=56, fret=pct('37.5')), False, {}),
        ("rules not counted, retirement 50", defaults(ret=50), False, dict(counted=False)),
    ]
    for name, I, every, kw in cases:
        R = rules(I, every, **kw)
        print(f"{name}: ordinary {m(R['ordinary'])}, Roth {m(R['roth'])} (panels {m(R['panels_ordinary'])}, "
              f"{m(R['panels_roth'])}), difference {m(abs(R['roth'] - R['ordinary']))}, r* {p(R['rstar'])} %, f* {p(R['fstar'])} %, Roth ahead from {R['lead']} "
              f"(first lead {R['first_lead']})")
    conversions = [
        ("defaults, g = 50 %", defaults(), pct(50), {}),
        ("defaults, g = 0", defaults(), 0, {}),
        ("age now 60, g = 50 %", defaults(now=60, ret=70), pct(50), {}),
        ("retirement 50, g = 50 %", defaults(ret=50), pct(50), {}),
        ("age now 56, retirement 59, g = 50 %", defaults(now=56, ret=59), pct(50), {}),
        ("g = 100 %, capital gains rates 60 % + 40 % now", defaults(fcgnow=pct(60), scgnow=pct(40)), 1, {}),
        ("rules not counted, retirement 50", defaults(ret=50), pct(50), dict(counted=False)),
    ]
    for name, I, g, kw in conversions:
        print(name + ":")
        for w in conversion(I, g, **kw):
            if not w.get('possible', True):
                print("    selling: no sale can pay the tax")
                continue
            extra = f", W {m(w['W'])}" if 'W' in w else f", S {m(w['S'])}" if 'S' in w else ""
            print(f"    {w['name']}{extra}: keep {m(w['keep'])}, convert {m(w['convert'])}, difference "
                  f"{m(w['convert'] - w['keep'])}, r* {p(w['be'][0])} %, f* {p(w['be'][1])} %")
