"""The load-transfer (t-z) method as published, for the published column of the load-settlement
curves of a shaft in soil.

Coyle and Reese (1966), as RO88 use it with their normalized curves: for an assumed tip movement
the base load is read from the base curve, and the shaft is walked from the tip to the head; in
each short segment the side load is the ultimate unit side resistance at the segment's depth times
the normalized side curve at the segment's movement, and the movement grows by the elastic
shortening under the mean axial load. Here the segments are 0.5 in long, the ultimate unit side
resistance f~max~(z) is the published one at every depth (no curves at chosen depths, no capacity
profile), pi is exact and each segment is solved to 1e-9 in. The normalized curves are RO88's
figures as the technical manual tabulates them (the program's digitisation, named as such in the
chapter's table of constants).
"""

import math

from .walk import SIDE_Z, SIDE_T, BASE_W, BASE_Q


def ratio(xs, ys, x):
    """A normalized curve: linear between its points, constant beyond the last."""
    for k in range(1, len(xs)):
        if x <= xs[k]:
            return ys[k - 1] + (x - xs[k - 1]) * (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1])
    return ys[-1]


def head_load(D, Db, L, E, HB, fmax, side_kind, QB, base_kind, line, wt, seg=0.5):
    """Head load (lb) at a tip movement wt (in). D, Db, L, HB in in; E in lb/in2; fmax(z) and
    side_kind(z) ('sand' or 'clay') of the depth z in in (fmax 0 where no side resistance is
    taken); QB the ultimate base load (lb) on the base curve of base_kind; line 1 trend, 2 upper,
    3 lower."""
    B = max(D, Db)
    bw = [o * B for o in BASE_W]
    bq = [k * QB for k in BASE_Q[base_kind][line]]
    P = ratio(bw, bq, wt) if wt <= bw[-1] else bq[-1] * wt / bw[-1]
    w = wt
    n = max(1, int(round(L / seg)))
    h = L / n
    x1 = L - HB

    def EA(z):
        a = math.pi / 4 * D * D
        if HB <= 0 or z <= x1:
            return E * a
        return E * (a + (math.pi / 4 * Db * Db - a) * (z - x1) / HB)
    for s in range(n):
        z = L - (s + 0.5) * h
        f, kind = fmax(z), side_kind(z)
        wm = w
        for _ in range(200):
            t = f * ratio([r * D for r in SIDE_Z[kind]], SIDE_T[kind][line], wm)
            dP = t * math.pi * D * h
            new = w + (P + dP / 4) * (h / 2) / EA(z)
            if abs(new - wm) < 1e-9:
                break
            wm = new
        w += (P + dP / 2) * h / EA(z)
        P += dP
    return P
