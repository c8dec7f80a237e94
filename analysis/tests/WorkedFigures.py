#!/usr/bin/env python3
"""The figures of the analysis tables worked from the rules in exact fractions, apart from the
C++ code: every rate as the exact decimal typed, every step without rounding, and only the
shown figure rounded to the cent (half away from zero). Run it to print them:

    python3 analysis/tests/WorkedFigures.py
"""
from fractions import Fraction as F


def pct(p):
    return F(p) / 100


def cents(x):
    q = abs(x) * 100
    whole = int(q)
    if q - whole >= F(1, 2):
        whole += 1
    return F(whole if x >= 0 else -whole, 100)


def one(h, I):
    """One contribution of the amount grown for h years."""
    total = I['amt'] * (1 + I['cg'] + I['div']) ** h
    s, f = I['sret'], I['fret']
    tax = (total - total * s) * f + total * s
    saving = (I['amt'] - I['amt'] * I['snow']) * I['fnow'] + I['amt'] * I['snow']
    taxed = saving
    for _ in range(h):
        gains, dividends = taxed * I['cg'], taxed * I['div']
        taxed += gains + dividends - (dividends * (I['fnow'] + I['snow']) + gains * (I['fcgnow'] + I['scgnow']))
    balance = basis = saving
    for _ in range(h):
        gains, dividends = balance * I['cg'], balance * I['div']
        dividend_tax = dividends * (I['fnow'] + I['snow'])
        balance += gains + dividends - dividend_tax
        basis += dividends - dividend_tax
    gain = balance - basis
    deferred = balance - (gain * (I['fcgret'] + I['scgret']) if gain > 0 else 0)
    return dict(total=total, tax=tax, cash=total - tax, side=taxed, comparable=total - tax + taxed, roth=total,
                deferred=deferred)


def summed(horizons, I):
    out = {}
    for h in horizons:
        for k, v in one(h, I).items():
            out[k] = out.get(k, 0) + v
    return out


def defaults(**changes):
    I = dict(fnow=pct(36), fret=pct(28), fcgnow=pct(20), snow=pct(4), sret=pct(4), scgnow=pct(4), now=35, ret=65,
             cg=pct(14), div=pct(2), amt=F(2000), fcgret=pct(20), scgret=pct(4))
    I.update(changes)
    return I


def analyse(name, I, every):
    n = I['ret'] - I['now']
    S = summed(range(1, n + 1) if every else [n], I)
    rstar = S['side'] / S['total']
    fstar = (rstar - I['sret']) / (1 - I['sret'])
    treatments = [S['comparable'], S['cash'] + S['deferred'], S['cash']]
    shown = [cents(t) for t in treatments]
    lowest = ['TaxedEveryYear', 'GainsDeferred', 'SavingSpent'][shown.index(min(shown))]
    lead = None
    for age in range(I['ret'], I['now'], -1):
        k = age - I['now']
        R = summed(range(1, k + 1), I) if every else one(k, I)
        if cents(R['roth']) <= cents(R['comparable']):
            break
        lead = age
    m = lambda x: f"{float(cents(x)):.2f}"
    p = lambda x: f"{float(x * 100):.2f}"
    diff = abs(S['roth'] - S['comparable'])
    print(f"{name} ({'every year' if every else 'once'}): Roth {m(S['roth'])}, ordinary {m(S['comparable'])}, "
          f"difference {m(diff)} ({p(diff / min(S['roth'], S['comparable']))} %), r* {p(rstar)} %, f* {p(fstar)} %, "
          f"taxed fund {m(S['side'])}, deferred fund {m(S['deferred'])}, deferred comparable "
          f"{m(S['cash'] + S['deferred'])}, deferred r* {p(S['deferred'] / S['total'])} %, spent {m(S['cash'])}, "
          f"lowest {lowest}, Roth ahead from {lead}")
    for rate in (0, 10, 50):
        T = summed(range(1, n + 1) if every else [n], dict(I, fret=pct(rate)))
        print(f"    at {rate} %: ordinary {m(T['comparable'])}")


if __name__ == '__main__':
    credited = dict(fcgnow=pct('-9.99'), scgnow=pct('-9.99'))
    negative = dict(fnow=pct('-9.99'), snow=pct('-9.99'))
    cases = [
        ("defaults", defaults(), (False, True)),
        ("one year", defaults(now=64), (True,)),
        ("99 years", defaults(now=0, ret=99), (False, True)),
        ("state rate at retirement 30 %", defaults(sret=pct(30)), (True,)),
        ("gains credited", defaults(fnow=pct('99.99'), **credited), (True,)),
        ("the Roth leads early", defaults(now=0, ret=99, fnow=pct(10), **credited), (False, True)),
        ("negative rates now", defaults(**negative), (True,)),
        ("negative rates now, gains credited", defaults(**negative, **credited), (True,)),
        ("negative rates now, no gains", defaults(**negative, cg=0), (True,)),
        ("no tax at all", defaults(fnow=0, fret=0, fcgnow=0, snow=0, sret=0, scgnow=0, fcgret=0, scgret=0), (True,)),
    ]
    for name, I, modes in cases:
        for every in modes:
            analyse(name, I, every)
    for every, ages in ((False, (36, 41, 42, 65)), (True, (36, 44, 45, 65))):
        for age in ages:
            I = defaults()
            R = summed(range(1, age - 35 + 1), I) if every else one(age - 35, I)
            print(f"year {age} ({'every year' if every else 'once'}): IRA {float(cents(R['total'])):.2f}, tax "
                  f"{float(cents(R['tax'])):.2f}, side fund {float(cents(R['side'])):.2f}, ordinary "
                  f"{float(cents(R['comparable'])):.2f}")
