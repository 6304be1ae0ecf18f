#!/usr/bin/python3
"""The reference values of mantel_haenszel_test.cpp, computed apart from the
code under test: the pooled odds ratio and the Robins-Breslow-Greenland
interval by their published formulas, the Breslow-Day statistic with the
expected cell found by bracketing (scipy's brentq) rather than by the
quadratic, the tails by scipy. Run: /usr/bin/python3 mantel_haenszel_reference.py"""

import math

from scipy.optimize import brentq
from scipy.stats import chi2, norm

CASES = {
    "TwoStrata": [(12, 28, 30, 130), (5, 15, 20, 160)],
    "ThreeUnlikeStrata": [(20, 5, 10, 15), (3, 17, 12, 8), (8, 8, 8, 8)],
    "AZeroCell": [(0, 10, 5, 20), (6, 4, 3, 12)],
    "OneStratum": [(10, 20, 15, 25)],
    "AZeroMarginLeftOut": [(0, 0, 5, 20), (6, 4, 3, 12), (4, 6, 2, 9)],
    "LargeStrata": [(150, 850, 1200, 7800), (90, 410, 800, 3700), (40, 60, 300, 700)],
}


def pooled(strata):
    strata = [t for t in strata if sum(t) > 0]
    R = [a * d / (a + b + c + d) for a, b, c, d in strata]
    S = [b * c / (a + b + c + d) for a, b, c, d in strata]
    P = [(a + d) / (a + b + c + d) for a, b, c, d in strata]
    Q = [(b + c) / (a + b + c + d) for a, b, c, d in strata]
    sr, ss = sum(R), sum(S)
    odds = sr / ss
    var = (sum(p * r for p, r in zip(P, R)) / (2 * sr * sr)
           + sum(p * s + q * r for p, q, r, s in zip(P, Q, R, S)) / (2 * sr * ss)
           + sum(q * s for q, s in zip(Q, S)) / (2 * ss * ss))
    z = norm.ppf(0.975)
    low = math.exp(math.log(odds) - z * math.sqrt(var))
    high = math.exp(math.log(odds) + z * math.sqrt(var))
    stat, counted = 0.0, 0
    for a, b, c, d in strata:
        r, s, n = a + b, a + c, a + b + c + d
        if r == 0 or s == 0 or r == n or s == n:
            continue
        lo, hi = max(0, r + s - n), min(r, s)
        f = lambda x: x * (n - r - s + x) - odds * (r - x) * (s - x)
        e = brentq(f, lo, hi, xtol=1e-14, rtol=1e-15)
        v = 1 / (1 / e + 1 / (r - e) + 1 / (s - e) + 1 / (n - r - s + e))
        stat += (a - e) ** 2 / v
        counted += 1
    p = chi2.sf(stat, counted - 1) if counted >= 2 else float("nan")
    if counted < 2:
        stat = float("nan")
    return odds, low, high, stat, p, counted


for name, strata in CASES.items():
    odds, low, high, stat, p, counted = pooled(strata)
    cells = ", ".join("{%d, %d, %d, %d}" % t for t in strata)
    print('    {"%s", {%s},\n     %.10g, %.10g, %.10g, %.10g, %.10g, %u},'
          % (name, cells, odds, low, high, stat, p, counted))
