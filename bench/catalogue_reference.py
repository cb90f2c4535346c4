#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SciPy's side of bench/catalogue_compare.sh: the 24 model x shift fits of `compare` with
# least_squares (trf, xtol = ftol = gtol = 1e-12, 3 random starts each: the fewest our driver
# runs) on the example's rows tiled to n as bench/datasets.h tiles them. Prints JSON
# {n: seconds per compare, best of 3 runs}.
import json
import math
import os
import sys
import time

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'engine', 'fixtures'))
import catalogue_scipy as cs  # noqa: E402

EXAMPLE = [(14, 25, 2322.6), (14, 10, 2252.4), (14, 5, 2194.0), (14, 1, 1992.3), (14, 0.5, 1911.0),
           (14, 0.1, 1707.2), (40, 25, 1880.4), (40, 10, 1753.8), (40, 5, 1671.9), (40, 1, 1385.3),
           (40, 0.5, 1277.7), (40, 0.1, 1034.9), (70, 25, 1013.0), (70, 10, 919.2), (70, 5, 809.0),
           (70, 1, 527.5), (70, 0.5, 440.4), (70, 0.1, 273.5), (100, 25, 369.5), (100, 10, 296.5),
           (100, 5, 200.2), (100, 1, 97.9), (100, 0.5, 70.2), (100, 0.1, 33.5), (130, 25, 110.8),
           (130, 10, 79.3), (130, 5, 61.0), (130, 1, 44.4), (130, 0.5, 39.4), (130, 0.1, 32.2)]


def tiled(n):
    rows = [EXAMPLE[i % 30] for i in range(n)]
    jitter = [1.0 if i < 30 else 1.0 + 0.02 * math.sin(i) for i in range(n)]
    T = np.array([r[0] for r in rows], float)
    f = np.array([r[1] for r in rows], float)
    E = np.array([r[2] * j for r, j in zip(rows, jitter)])
    return T, f, E, np.full(n, np.nan)


out = {}
for n in (30, 999):
    d = cs.Data(None, 70.0, tiled(n))
    best = math.inf
    for _ in range(3):
        rng = np.random.default_rng(1)
        t0 = time.process_time()
        for m in cs.MODELS:
            for s in cs.SHIFTS:
                cs.fit(d, m, s, rng, starts=3, tol=1e-12)
        best = min(best, time.process_time() - t0)
    out[n] = best
print(json.dumps(out))
