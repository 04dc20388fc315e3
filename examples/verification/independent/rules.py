"""KORVA's stated rules of the capacity analysis, coded independently from the technical manual.

This module imports nothing from the program and reads none of its files. It repeats what the
technical manual states the program does: the one-foot depth steps, the estimation of parameters
left at zero, the unit side and base resistance of each soil and rock type with the program's
constants (pi as 3.142, 57.29 degrees per radian, the rounded unit factors), the averaging zone
below the base, the table of results and the design length; under the GEC-10 2018 set (its
equations from published_gec10.py, where and over what KORVA evaluates them in rules_gec10.py:
per depth step, or on layer means) the scour depth and its effect on every method. Where these
rules depart from the published methods, the published value is computed separately
(published.py, published_gec10.py, capacity.py) and the difference is printed with its reason.

Internal units, as the manual states them: ft, tons of 2000 lb, lb/ft3, lb/ft2 in the side
formulas, tons/ft2 for unit resistances, tons/ft2 for moduli.
"""

import math

from .project import (SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK, GRAVELLY_SAND,
                      GRAVEL)
from .units import ENGLISH, PROGRAM_SI
from . import rules_gec10 as G18

PI = 3.142            # the capacity analysis's pi
DEG = 57.29           # degrees per radian
GW = 62.4
SOIL_TYPES = (SAND, CLAY, SHALE, GRAVELLY_SAND, GRAVEL)

CONV = {"gamma": "unit_weight", "cu": "stress", "qu": "stress", "quc": "stress",
        "s": "length", "t": "length", "Ds": "length", "EL": "modulus"}


def rnd(x):
    """Half up, as the program rounds depths."""
    return math.floor(x + 0.5)


def interp_ends(top, bottom, zrel, h):
    return top if h == 0 else top + (bottom - top) * zrel / h


def table_key(z):
    """The whole foot of the depth table that a step at depth z fills: z rounded to whole feet
    (halves up), as the program rounds depths."""
    return rnd(round(z, 6))


def table(xs, ys, x):
    """One-dimensional lookup: linear, held at the ends."""
    if x <= xs[0]:
        return ys[0]
    for i in range(1, len(xs)):
        if x <= xs[i]:
            return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1])
    return ys[-1]


# ---- input ------------------------------------------------------------------------------------

class ILayer:
    pass


class Inputs:
    """A project converted into the internal units with a given set of factors."""

    def __init__(self, p, factors=None):
        f = factors or (PROGRAM_SI if p.si else ENGLISH)
        self.f = f
        self.p = p
        self.si = p.si
        L = f.length
        self.method, self.kcycl, self.rcycl, self.imod = p.method, p.loading, p.uplift_factor, p.large_base
        self.nlrfd = p.lrfd
        self.dstart, self.dialim = p.d_min * L, p.d_max * L
        self.ratio = 0.0 if p.bell_ratio == 1 else p.bell_ratio
        self.belang = p.bell_angle
        self.toplen, self.bs = p.top_length * L, p.bottom_length * L
        self.ec_tsf = p.ec * f.modulus_psi * 144 / 2000
        self.ec_walk_psi = p.ec * f.ec_psi
        self.wtd = p.water_table * L
        if p.method == 1:
            self.P, self.target = p.load_or_depth * f.load, 0.0
        else:
            self.P, self.target = None, p.load_or_depth * L
        self.fst = p.fs_side if p.fs_side > 0 else 1.0
        self.fsb = p.fs_base if p.fs_base > 0 else 1.0
        if p.loading == 2:
            self.fsb = 1.0
        self.lengthvar = None
        if p.length_variation:
            self.lengthvar = (p.length_variation[0] * L, p.length_variation[1] * L)
        self.charts = None
        if p.charts:
            lmin, lstep, dstep, s = p.charts
            self.charts = (lmin * L, lstep * L, dstep * L, list(s))
        self.tz_depths = [d * L for d in p.tz_depths]
        # the method set (settings section): GEC-10 2018 rules in rules_gec10.py, per step or on
        # layer means, phi' from (N1)60 rounded to a whole degree or not
        self.gec10 = p.gec10
        self.scour = p.scour_depth * L if p.gec10 else 0.0
        self.layer_mean = p.settings.get("gec10.evaluation") == "layer_mean"
        self.round_phi = p.settings.get("gec10.round_phi") == "1"
        self.layers = []
        top = 0.0
        for k, lay in enumerate(p.layers):
            il = ILayer()
            il.n = k + 1
            il.kind = lay.kind
            il.top_in, il.bottom_in = top, lay.bottom * L
            top = il.bottom_in
            il.v = {}
            keys = set(lay.top_values) | set(lay.bottom_values or {})
            for key in keys:
                conv = CONV.get(key)
                fac = 1.0
                if conv == "modulus":
                    fac = f.modulus_psi * 144 / 2000
                elif conv:
                    fac = getattr(f, conv)
                il.v[key] = [lay.at(0, key) * fac, lay.at(1, key) * fac]
            il.tranlm = lay.side_limit * f.stress if abs(lay.side_limit) >= 1e-10 else 1e10
            il.qmax = lay.base_limit * f.stress if abs(lay.base_limit) >= 1e-10 else 1e10
            il.phis, il.phit = lay.phi_side, lay.phi_base
            il.iside = lay.side_procedure if lay.side_procedure in (1, 2) else 3
            il.coef = list(lay.coef)
            il.slump_in = f.slump_in
            il.phi_entered = [lay.at(0, "phi"), lay.at(1, "phi")]
            il.sand_m = 0.6 if lay.sand_m is None else lay.sand_m
            il.strength_test = lay.strength_test or "UU"
            il.rock_c = 1.0 if lay.rock_c is None else lay.rock_c
            self.layers.append(il)

    def get(self, il, key):
        return il.v.get(key, [0.0, 0.0])


# ---- effective stress and the friction angle from N ----------------------------------------

def stress_points(bounds, wtd):
    """Stress points per whole foot of every layer: bounds = [(top, bottom, gtop, gbot)]."""
    pts, cum = [], 0.0
    for top, bottom, gt, gb in bounds:
        n = int(bottom - top)
        for k in range(1, n + 1):
            d = top + k
            g = gt + k * (gb - gt) / n
            if g > 0:  # a foot without a unit weight (rock) adds no stress
                cum += g if d <= wtd else g - GW
            pts.append((d, cum))
    return pts


def effstress(z, pts, last_bottom):
    if z > last_bottom or not pts:
        return 0.0
    if len(pts) == 1:
        return pts[0][1] * z / pts[0][0]
    for i in range(1, len(pts)):
        if pts[i][0] > z:
            break
    else:
        i = len(pts) - 1
    (a, sa), (b, sb) = pts[i - 1], pts[i]
    if b == a:
        return (sa + sb) / 2
    return sa + (z - a) * (sb - sa) / (b - a)


C0 = ([0, 2, 4, 6, 10, 15, 20], [0, 32, 34, 36, 38, 42, 45])
C20 = ([6, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55], [30, 32, 34, 36, 37, 39, 40, 41, 42, 44, 45])
C40 = ([10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90],
       [31, 32, 34, 35, 36, 36, 37, 38, 39, 39, 40, 41, 42, 42, 43, 44, 44])


def phi_from_n(N, sigv):
    """The program's friction angle from N and the effective stress (degrees)."""
    p = sigv / 144
    c0, c20, c40 = (table(*C0, N), table(*C20, N), table(*C40, N))
    if p <= 20:
        if N < 6:
            return c0 - p / 20 * (c0 - 30)
        if N <= 20:
            return c0 - p / 20 * (c0 - c20)
        if N <= 55:
            return c20 + (20 - p) / 20 * (45 - c20)
        return 45.0
    if p < 40:
        if N <= 6:
            return 5 * N
        if N < 10:
            return 30 + 0.5 * (N - 6)
        if N <= 55:
            return c20 - (p - 20) / 20 * (c20 - c40)
        if N <= 90:
            return c40 + (40 - p) / 20 * (45 - c40)
        return 45.0
    if N <= 10:
        return 3 * N
    return c40 if N <= 90 else 44.0


def beta_sand(z, N):
    b = 1.5 - 0.135 * math.sqrt(z)
    if 0 < N < 15:
        b *= N / 15
    return min(1.2, max(0.25, b))


def beta_gravelly(z):
    return min(1.8, max(0.25, 2.0 - 0.15 * (0.3048 * z) ** 0.75))


def beta_gravel(z):
    return min(3.0, max(0.25, 3.4 * math.exp(-0.025908 * z)))


def nc_estimate(z, dstart, lim=9.0):
    """The estimated Nc at a layer end z: 6 (1 + 0.2 z/DSTART), at most lim (9, clay-shale 7)."""
    return min(lim, 6 * (1 + 0.2 * z / dstart)) if dstart > 0 else lim


def fr_clay(BD, z, cu_tsf):
    """The reduction of a clay base over 6.25 ft at the step's depth z (cu in tons/ft2)."""
    if BD <= 6.25:
        return 1.0
    a = min(0.015, 0.0071 + 0.0021 * z / BD)
    b = min(1.5, max(0.5, 0.45 * math.sqrt(2 * cu_tsf)))
    return min(1.0, 2.5 / (12 * BD * a + 2.5 * b))


def qb_rock(qu, s, t, B):
    """QB of strong rock (tons): (qu/2000) 2.3562 B² (s/B + 3)/(10 √(1 + 300 t/s))."""
    return (qu / 2000) * 2.3562 * B * B * (s / B + 3) / (10 * math.sqrt(1 + 300 * t / s))


def alpha_clay(cu):
    x = cu / 2116.8
    if x <= 1.5:
        return 0.55
    if x < 2.5:
        return 0.55 - 0.1 * (x - 1.5)
    return 0.4


# ---- weak-rock charts (as the technical manual lists them) ---------------------------------

FLUID_SLUMP = [5, 6.89, 8.86]
FLUID_Z = [0, 13.12, 26.25, 39.37]
FLUID_M = [[1, 0.52, 0.47, 0.35], [1, 0.96, 0.75, 0.65], [1, 1, 1, 0.9]]
ALPHA_QU = [10415, 20830, 41660, 62490, 83320, 104150]
ALPHA_SN = [1, 2, 3, 4, 5, 6, 7]
ALPHA_T = [[0.2, 0.34, 0.45, 0.5, 0.5, 0.5, 0.5], [0.145, 0.235, 0.3, 0.36, 0.4, 0.44, 0.47],
           [0.107, 0.16, 0.208, 0.245, 0.26, 0.275, 0.29], [0.085, 0.14, 0.16, 0.185, 0.21, 0.22, 0.225],
           [0.07, 0.118, 0.14, 0.155, 0.16, 0.168, 0.172], [0.066, 0.1, 0.122, 0.14, 0.15, 0.153, 0.156]]
NF_QU = [5, 14, 24, 28, 36, 48]
NF_EM = [400, 500, 600, 1000, 1500, 2000, 3000]
NF_T = [[0.5, 0.5, 0.5, 0.46, 0.42, 0.405, 0.4], [0.5, 0.48, 0.45, 0.38, 0.35, 0.375, 0.24],
        [0.472, 0.42, 0.375, 0.29, 0.255, 0.145, 0.075], [0.458, 0.4, 0.345, 0.26, 0.22, 0.11, 0],
        [0.43, 0.36, 0.29, 0.18, 0.15, 0.04, 0], [0.4, 0.3, 0.21, 0.08, 0.05, 0.018, 0]]
RQD_KEYS = [20, 50, 70, 100]
RQD_ROW_A = [0.05, 0.15, 0.7, 1]
RQD_ROW_B = [0.05, 0.1, 0.3, 0.6]
RED_KEYS = [0.02, 0.05, 0.1, 0.3, 0.5, 1]
RED_VALS = [0.3, 0.45, 0.55, 0.7, 0.8, 1]


def chart2(rows, cols, values, row_key, col_key):
    """Two-dimensional lookup: along the rows within the two neighbouring columns, then
    between the columns; outside the first or last column only that column."""
    def column(j):
        return table(rows, [values[i][j] for i in range(len(rows))], row_key)
    if col_key <= cols[0]:
        return column(0)
    if col_key >= cols[-1]:
        return column(len(cols) - 1)
    for j in range(1, len(cols)):
        if col_key <= cols[j]:
            a, b = column(j - 1), column(j)
            return a + (b - a) * (col_key - cols[j - 1]) / (cols[j] - cols[j - 1])
    return column(len(cols) - 1)


def fluid_factor(slump, zc):
    return chart2(FLUID_SLUMP, FLUID_Z, FLUID_M, slump, zc)


def side_alpha(sn_pa, qu):
    return chart2(ALPHA_QU, ALPHA_SN, ALPHA_T, qu, sn_pa)


def n_factor(em_sn, qu_pa):
    return chart2(NF_QU, NF_EM, NF_T, qu_pa, em_sn)


class WeakRock:
    """The weak-rock quantities (technical manual, The weak-rock method)."""

    def __init__(self, inputs):
        self.inp = inputs
        self.count = 0
        self.sum = 0.0

    def clear(self):
        self.count, self.sum = 0, 0.0

    def quantities(self, il, zrel, h, D, L, z1, Lx, w, pi=3.1416):
        inp = self.inp
        g = lambda k: interp_ends(*inp.get(il, k), zrel, h)
        slump = g("slump") * (il.slump_in if inp.si else 1.0)
        rqd, qu, el = g("RQD"), g("qu"), g("EL")
        icond = int(inp.get(il, "icond")[0])
        phic = g("delta_c") * 3.1416 / 180
        Ds = g("Ds") * D / inp.dstart
        self.count += 1
        self.sum += el
        Ei = self.sum / self.count
        zc = min(40.0, (L + z1) / 2)
        M = fluid_factor(slump, zc)
        sn = 150 * zc * M
        pa = 2115.7
        alpha = side_alpha(sn / pa, qu)
        fa = qu / 2 if icond in (1, 3) else alpha * qu * math.tan(phic) / 0.57735187
        mf = table(RQD_KEYS, RQD_ROW_A if icond in (1, 2) else RQD_ROW_B, rqd)
        red = table(RED_KEYS, RED_VALS, mf)
        far = fa * red
        Em = Ei * mf
        n = sn / qu if icond in (1, 3) else n_factor(2000 * Em / sn, qu / pa)
        s = math.sqrt(Lx / Ds)
        e = math.log10(inp.ec_tsf / Em)
        Om = 1.14 * s - 0.44 - 0.05 * (s - 1) * e
        Ga = 0.37 * s + 0.13 - 0.15 * (s - 1) * e
        th = 2000 * Em * Om * w / (far * pi * Lx * Ga)
        f = far * th if th <= n else far * (n + (th - n) * (1 - n) / (th - 2 * n + 1))
        K = 0.0
        if Ga > 0:
            r = Lx / Ds
            K = 2 * 0.64159197 * Em * r * (200 * (1 + r) * (s - Om) / (957.5597 * Lx * Ga)) ** 0.67 / (1 + r)
        qb = min(2.5 * qu, 20.88 * K * (304.8 * w) ** 0.67)
        return dict(slump=slump, rqd=rqd, qu=qu, Ei=Ei, zc=zc, M=M, sn=sn, alpha=alpha, fa=fa,
                    mf=mf, red=red, far=far, Em=Em, n=n, s=s, e=e, Om=Om, Ga=Ga, th=th, f=f, K=K,
                    qb=qb, base_lb=0.7854 * Ds * Ds * qb, Ds=Ds, icond=icond, Lx=Lx, w=w)


# ---- the analysis ----------------------------------------------------------------------------

G18_KINDS = (SAND, CLAY, ROCK_EITHER, ROCK)     # the types with a method of the 2018 set

class Step:
    pass


class Pass:
    pass


class RuleAnalysis:
    """The capacity analysis by the program's stated rules."""

    def __init__(self, project, factors=None):
        self.inp = Inputs(project, factors)
        self.estimate()

    # -- the estimation pass (depths as entered) --
    def estimate(self):
        inp = self.inp
        bounds = [(il.top_in, il.bottom_in, *inp.get(il, "gamma")) for il in inp.layers]
        pts = stress_points(bounds, inp.wtd)
        last = inp.layers[-1].bottom_in
        sig = lambda z: effstress(z, pts, last)
        for il in inp.layers:
            il.coefest = False
            if il.kind == SAND:
                N = inp.get(il, "N")
                phi = inp.get(il, "phi")
                if N[0] > 0 or N[1] > 0:
                    phi = [phi_from_n(N[0], sig(il.top_in)), phi_from_n(N[1], sig(il.bottom_in))]
                il.v["phi"] = phi
                d = inp.get(il, "delta")
                if d[0] <= 1e-8 and d[1] <= 1e-8:
                    il.v["delta"] = list(phi)
            if il.kind in (CLAY, SHALE):
                if il.coef[0] <= 1e-8 and il.coef[1] <= 1e-8:
                    cu = inp.get(il, "cu")
                    il.coef = [alpha_clay(cu[0]), alpha_clay(cu[1])]
                nc = inp.get(il, "Nc")
                if nc[0] <= 1e-8 and nc[1] <= 1e-8:
                    # under the 2018 set the base's depth below the scour depth
                    lim = 9.0 if il.kind == CLAY else 7.0
                    il.v["Nc"] = [nc_estimate(max(z - inp.scour, 0.0), inp.dstart, lim)
                                  for z in (il.top_in, il.bottom_in)]
                    il.nc_estimated = True
        for il in inp.layers:
            if il.coef[0] < 1e-5 and il.coef[1] < 1e-5:
                il.coefest = True
                if il.kind in (GRAVELLY_SAND, GRAVEL):
                    g = beta_gravelly if il.kind == GRAVELLY_SAND else beta_gravel
                    il.coef = [g(il.top_in), g(il.bottom_in)]
                elif il.kind == SAND and il.iside == 2:
                    N = inp.get(il, "N")
                    il.coef = [beta_sand(il.top_in, N[0]), beta_sand(il.bottom_in, N[1])]
                else:
                    il.coef = [0.25, 0.25]
            # beta and the Rollins betas are estimated again at every step
            il.by_depth = il.coefest and (il.kind in (GRAVELLY_SAND, GRAVEL) or
                                          (il.kind == SAND and il.iside == 2))

    # -- geometry of a pass --
    def geometry(self, D):
        inp = self.inp
        g = Pass()
        g.D = D
        g.dratio = D / inp.dstart if inp.dstart > 0 else 1.0
        g.belled = inp.ratio > 1
        g.BD = inp.ratio * D if g.belled else D
        g.AB = PI / 4 * g.BD ** 2
        if g.belled:
            g.toe = 0.25 if D <= 3.52 else 0.5
            th = inp.belang / 57.29
            g.HB = (g.BD - D) / (2 * math.tan(th)) + g.toe
            g.VU = (g.AB * g.toe + PI * (g.HB - g.toe) / 3 *
                    ((D * D + g.BD * g.BD) / 4 + D * g.BD / 4)) / 27
        else:
            g.toe, g.HB, g.VU = 0.0, 0.0, 0.0
        g.BEX = rnd(inp.bs) + g.HB
        g.nzone = int(2 * g.BD)
        return g

    # -- one pass --
    def run_pass(self, D, target):
        inp = self.inp
        g = self.geometry(D)
        g.target = target
        # the depth grid: rounded layer depths
        top = 0.0
        for il in inp.layers:
            il.top = top
            il.bottom = float(rnd(il.bottom_in))
            top = il.bottom
        bounds = [(il.top, il.bottom, *inp.get(il, "gamma")) for il in inp.layers]
        pts = stress_points(bounds, inp.wtd)
        last = inp.layers[-1].bottom
        sig = lambda z: effstress(z, pts, last)
        self.sig = sig
        z1 = next((il.top for il in inp.layers if il.kind > 5), 0.0)
        gec = inp.gec10
        zs = inp.scour
        sig_zs = sig(zs) if gec and zs > 0 else 0.0
        lm = G18.LayerMeans(inp) if gec and inp.layer_mean else None
        wr = WeakRock(inp)
        steps = []
        QS = QSL = 0.0
        AB = g.AB
        nzone = g.nzone
        qsw = None
        for il in inp.layers:
            if il.bottom <= inp.toplen:
                continue
            start = max(il.top, inp.toplen)
            n = int(il.bottom) - int(start)
            H = il.bottom - il.top
            for k in range(1, n + 1):
                z = start + k
                zrel = z - il.top
                s = Step()
                s.depth, s.layer, s.kind = z, il, il.kind
                val = lambda key: interp_ends(*inp.get(il, key), zrel, H)

                def guarded(key):
                    t, b = inp.get(il, key)
                    v = interp_ends(t, b, zrel, H)
                    return t if (v < t and v < b) else v
                sigv = sig(z)
                s.sigv = sigv
                # the 2018 set: the part of the step's slice below the scour depth, and the
                # stress after scour, which every stress-based method takes there
                frac, ze = G18.slice_part(z, zs) if gec else (1.0, z - 0.5)
                s.frac, s.ze = frac, ze
                sig_used = sigv - sig_zs if gec else sigv
                z_base = max(z - zs, 0.0) if gec else z    # the depth factors of a base below scour
                N = val("N")
                gamma = val("gamma")
                tranlm = il.tranlm / 2000
                qmax = il.qmax / 2000
                # coefficient at the step
                if il.by_depth:
                    if il.kind == SAND:
                        coef = beta_sand(z, N)
                    elif il.kind == GRAVELLY_SAND:
                        coef = beta_gravelly(z)
                    else:
                        coef = beta_gravel(z)
                else:
                    coef = interp_ends(il.coef[0], il.coef[1], zrel, H)
                    if il.coefest:
                        coef = min(1.2, max(0.25, coef))
                C = 0.0
                delta = 0.0
                perim = PI * D
                fbase = None
                qb = 0.0
                rockstep = 1
                if il.kind in (CLAY, SHALE):
                    C = val("cu")
                elif il.kind in (ROCK_EITHER, ROCK, IGM_SAND, WEAK_ROCK):
                    if il.kind in (ROCK_EITHER, ROCK):
                        qu = min(guarded("qu"), guarded("quc"))
                        s.qu_min = qu
                        if qu <= 40320:
                            coef, C = 0.15, qu
                        else:
                            coef, C = 2.5, 144 * math.sqrt(qu / 144)
                        if il.kind == ROCK_EITHER and inp.kcycl == 1 and qu > 144000:
                            C = 0.0
                    Ds = guarded("Ds") * g.dratio
                    if Ds >= 0.001:
                        perim = PI * Ds
                if il.kind == SAND:
                    phi = val("phi") / DEG
                    delta = val("delta")
                    delta = (val("phi") if delta == 0 else delta) / DEG
                    s.phi_deg = val("phi")
                    s.delta_deg = delta * DEG
                fbase = sigv * math.tan(delta) + C
                if il.kind == SAND and phi <= 1e-5:
                    phi = phi_from_n(N, sigv) / DEG
                    fbase = sigv * math.tan(phi) + C
                if il.kind == CLAY and C < 1e-5:
                    fbase = 200 * N
                if il.kind == SHALE and C < 1e-5:
                    fbase = 2000 * N / 53
                if il.kind in (IGM_SAND, WEAK_ROCK) and inp.method == 1:
                    target = (il.top + il.bottom) / 2 + inp.toplen
                if il.kind == IGM_SAND:
                    B = guarded("Ds") * g.dratio
                    if B < 0.001:
                        B = inp.dstart
                    if z < target + 2 * B:
                        sv = sig_used
                    else:
                        # at the middle of the layer (under the 2018 set of its part below
                        # the scour depth), from the mean unit weights; after scour
                        sv = 0.0
                        zm = (max(il.top, zs if gec else 0.0) + il.bottom) / 2
                        for other in inp.layers:
                            gt, gb = inp.get(other, "gamma")
                            if other is il:
                                sv += (gt + gb) / 2 * (zm - other.top)
                                break
                            sv += (gt + gb) / 2 * (other.bottom - other.top)
                        if zm >= inp.wtd:
                            sv -= GW * (zm - inp.wtd)
                        if gec and zs > 0:
                            sv = max(sv - sig_zs, 0.0)
                    s.igm_stress = sv
                    if sv > 0:
                        ph = math.atan((N / (12.2 + 20.3 * sv / 2115.7)) ** 0.34)
                        K = (1 - math.sin(ph)) * (423.14 * N / sv) ** math.sin(ph)
                        fbase = K * math.tan(0.75 * ph) * sv
                        qb = 1.6853898 * sv * (423.14 * N / sv) ** 0.8 * B * B / 2000
                        s.igm = dict(phi=ph, K=K, B=B)
                    else:
                        fbase, qb = 0.0, 0.0
                if il.kind == WEAK_ROCK:
                    Ds = guarded("Ds") * g.dratio
                    Lx = max(z - z1, inp.get(il, "Ds")[1])
                    q = wr.quantities(il, zrel, H, D, target, z1, Lx, 0.05 * Ds)
                    fbase = q["far"] if q["icond"] in (2, 4) else q["f"]
                    qb = q["base_lb"] / 2000
                    s.weak = q
                # side resistance
                fs = 0.0
                s.fs_unit = 0.0     # the unit side resistance over the step's slice
                if lm is not None and il.kind in (SAND, CLAY):
                    fs, QS, QSL = lm.step(s, il, z, lambda ends, zz: interp_ends(*ends, zz - il.top, H),
                                          sig, sig_zs, perim, tranlm, QS, QSL)
                    s.fs_unit = fs / frac if frac > 0 else 0.0
                elif coef > 0:
                    if inp.kcycl == 2:
                        fbase = inp.rcycl * fbase
                        if inp.ratio > 1:
                            fbase = inp.ratio * fbase
                    beta_branch = (il.kind == SAND and il.iside == 2) or il.kind in (GRAVELLY_SAND, GRAVEL)
                    if il.kind == SAND and il.iside == 1:
                        fs = coef * fbase / 2000
                    elif beta_branch:
                        sm = sigv - 0.5 * gamma if z <= inp.wtd else sigv - 0.5 * (gamma - GW)
                        if gec:     # the stress after scour at the middle of the part below it
                            sm = sm - sig_zs if frac >= 1 else (sig(ze) - sig_zs if ze else 0.0)
                        if inp.kcycl == 2:
                            sm *= inp.rcycl
                        s.sigm = sm
                        fs = coef * sm / 2000
                        if il.kind != GRAVEL:
                            fs = min(fs, 2.1)
                    elif il.kind == SAND:
                        m = coef
                        ocr = max(1.0, 994.37897 * N ** m / sigv) if sigv > 0 else float("inf")
                        sp = math.sin(phi)
                        kp = math.tan(math.pi / 4 + phi / 2) ** 2
                        K = min((1 - sp) * ocr ** sp, kp) if sigv > 0 else kp
                        s.ocr, s.K = ocr, K
                        fs = K * fbase / 2000
                    elif il.kind in (IGM_SAND, WEAK_ROCK):
                        fs = fbase / 2000
                    else:
                        fs = coef * fbase / 2000
                    if gec and il.kind in G18_KINDS:
                        fs, coef = self.gec10_side(s, il, H, sig, sig_zs, s.qu_min if il.kind in
                                                   (ROCK_EITHER, ROCK) else None)
                    if tranlm > 0.0001:
                        fs = min(fs, tranlm)
                    s.fs_unit = fs if frac > 0 else 0.0
                    if gec:     # the limit applies before the scaling by the part below scour
                        fs *= frac
                    if il.kind == WEAK_ROCK and qsw is None:
                        qsw = QS  # the side above the socket, before its first step
                    QSL += il.phis * perim * fs
                    QS += perim * fs
                s.coef, s.fs, s.perim, s.QS, s.QSL = coef, fs, perim, QS, QSL
                # base resistance
                if il.kind in (CLAY, SHALE):
                    nc = interp_ends(*inp.get(il, "Nc"), zrel, H)
                    cut, cub = inp.get(il, "cu")
                    cu = C / 2000 if (cut > 1e-5 or cub > 1e-5) else N / 10
                    Fr = fr_clay(g.BD, z_base, cu)
                    q = nc * cu
                    if il.kind == CLAY:
                        q = min(q, 40.0)
                    qb = Fr * q * AB
                    s.nc, s.cu_tsf, s.Fr = nc, cu, Fr
                elif il.kind in (ROCK_EITHER, ROCK):
                    B = guarded("Ds") * g.dratio
                    sp, t = guarded("s"), guarded("t")
                    qu = guarded("qu")
                    qb = qb_rock(qu, sp, t, B)
                    AB = 0.7854 * B * B
                    if il.kind == ROCK_EITHER and s.qu_min <= 144000:
                        qb = 0.0
                    rockstep = 0
                    nzone = int(2 * B)
                elif gec and il.kind == SAND:
                    qb = G18.sand_base_tsf(N) * AB     # no reduction of large or shallow bases
                elif il.kind in (SAND, GRAVELLY_SAND, GRAVEL):
                    phideg = val("phi") if il.kind == SAND else 0.0
                    if N != 0:
                        qbu = 30.0 if N >= 50 else min(30.0, 0.6 * N)
                        qb = qbu * AB
                        if g.BD > 4.17 and inp.imod == 1:
                            qb *= 50 / (12 * g.BD)
                    elif phideg <= 30:
                        qb = 1e-5
                    else:
                        if phideg <= 36:
                            qbu = 2.667 * (phideg - 30)
                        elif phideg <= 41:
                            qbu = 16 + 2.8 * (phideg - 36)
                        else:
                            qbu = 30.0
                        qb = qbu * AB
                        if g.BD > 4.17 and inp.imod == 1:
                            qb *= 50 / (12 * g.BD)
                    if 10 * g.BD > z_base and inp.imod == 1:
                        qb *= z_base / (10 * g.BD)
                if qmax < -1e-6:
                    qb = abs(qmax) * AB
                if AB > 0 and qmax < qb / AB:
                    qb = AB * abs(qmax)
                if inp.kcycl == 2 or (gec and zs > 0 and z <= zs):
                    qb = 0.0     # no base at or above the scour depth: that soil is gone
                s.N, s.qmax = N, qmax
                s.QB, s.AB, s.rockstep = qb, AB, rockstep
                steps.append(s)
        g.steps = steps
        # the depth tables (technical manual, Layer depths on the one-foot grid): the base of a
        # step at z is the entry round(z), its running side resistance that of the row of length
        # round(z + BEX); a later step takes the place of an earlier one (a fractional top length
        # puts the last step of its layer half a foot into the next layer, whose first step
        # follows on the same whole foot)
        g.by_depth = {table_key(s.depth): s for s in steps}
        g.by_row = {table_key(s.depth + g.BEX): s for s in steps}
        g.nzone = nzone
        g.qsw = qsw
        g.weak = wr
        self.rows(g)
        return g

    def gec10_side(self, s, il, H, sig, sig_zs, qu_step):
        """The unit side resistance (tsf, before the limit and the slice) and the coefficient of a
        step of sand, clay or strong rock under the 2018 set; the chain in s.gec10."""
        inp = self.inp
        s.gec10 = None
        if s.ze is None:
            return 0.0, 0.0
        zr = s.ze - il.top

        def at(key, guarded=False):
            t, b = inp.get(il, key)
            v = interp_ends(t, b, zr, H)
            return t if (guarded and v < t and v < b) else v
        pre = sig(s.ze)
        if il.kind == SAND:
            pt, pb = il.phi_entered
            phi = interp_ends(pt, pb, zr, H) if (pt > 0 and pb > 0) else None
            ch = G18.beta_chain(at("N"), pre, pre - sig_zs, il.sand_m, phi)
            coef = ch["beta"]
        elif il.kind == CLAY:
            ch = G18.alpha_chain(at("cu"), pre, il.strength_test)
            coef = ch["alpha"]
        else:
            qu = min(at("qu", True), at("quc", True))
            ch = G18.rock_chain(qu, il.rock_c)
            coef = il.rock_c
        ch["evaluated_at"] = s.ze
        s.gec10 = ch
        f = ch["unit_side_resistance"]
        if il.kind == ROCK_EITHER and inp.kcycl == 1 and qu_step > 144000:
            f = 0.0     # type 4 keeps its rule: base resistance only (qu at the step's depth)
        if inp.kcycl == 2:
            f *= inp.rcycl
            if inp.ratio > 1:
                f *= inp.ratio
        return f / 2000, coef

    def qb_at(self, g, d):
        return g.by_depth.get(table_key(d))

    def row_step(self, g, L):
        """The step whose running side resistance the row of length L reads."""
        return g.by_row.get(L)

    def shaft_fs(self, g, L):
        """The unit side resistance (tons/ft2 times the slice) of each step as the shaft of length
        L sees it: per step the steps' own; on GEC-10 2018 layer means each sand and clay layer
        the shaft reaches carries that shaft's value of it over all its slices."""
        if not (self.inp.gec10 and self.inp.layer_mean):
            return [s.fs for s in g.steps]
        s = self.row_step(g, L)
        return G18.shaft_fs(g.steps, s.depth if s is not None else -1.0)

    def averaged(self, g, L):
        """Base resistance of a base at depth L, averaged over the zone below it."""
        inp = self.inp
        if inp.gec10 and inp.kcycl == 1 and self.layer_at(L).kind == SAND:
            return self.gec10_sand_base(g, L, max(1, g.nzone))
        if g.D < 1:
            s = self.qb_at(g, L)
            return s.QB if s else 0.0
        n = g.nzone
        if n < 2:
            s = self.qb_at(g, L)
            return s.QB if s else 0.0
        first = self.qb_at(g, L + 1)
        num = den = 0.0
        last_soil = None
        for j in range(n):
            x = j / n
            w = 1.2 * x if x <= 0.5 else 0.6 * (2 - x) / 1.5
            s = self.qb_at(g, L + 1 + j)
            v = s.QB
            if s.rockstep == 1:
                last_soil = v
            elif first.rockstep == 1:
                v = last_soil if last_soil is not None else v
            num += w * v
            den += w
        return num / den

    def gec10_sand_base(self, g, L, n):
        """The 2018 base in sand: 0.60 times the arithmetic mean of the blow count over the zone's
        steps (a strong-rock step with the last blow count of sand, another soil with its own), on
        the base area, within the layer's limit on the unit base resistance at the base."""
        total, last = 0.0, 0.0
        for j in range(n):
            s = self.qb_at(g, L + 1 + j)
            if s.kind in (ROCK_EITHER, ROCK):
                v = last
            else:
                v = s.N
                if s.kind == SAND:
                    last = v
            total += v
        qb = G18.sand_base_tsf(total / n) * g.AB
        at = self.qb_at(g, L)
        qmax = at.qmax if at is not None else 1e10
        if qmax < -1e-6:
            return abs(qmax) * g.AB
        return min(qb, g.AB * qmax) if g.AB > 0 else qb

    def rows(self, g):
        inp = self.inp
        D = g.D
        lfirst = rnd(int(inp.bs) + g.HB + inp.toplen) + 1
        deepest = g.steps[-1].depth
        llast = rnd(deepest + g.BEX) - int(g.BEX) - g.nzone - 1
        g.rows = []
        g.design = None
        for L in range(lfirst, llast + 1):
            r = {"length": L}
            s = self.row_step(g, L)
            qs = s.QS if s else 0.0
            qsl = s.QSL if s else 0.0
            vol = (L - g.HB) * PI / 4 * D * D / 27 + g.VU
            if inp.kcycl == 2:
                qb = vol * 4050 / 2000 - self.buoyancy(g, L) * GW / 2000
                qbl = qb
            else:
                qb = self.averaged(g, L)
                if inp.gec10 and L <= inp.scour:
                    qb = 0.0      # a base at or above the scour depth bears nothing
                qbl = qb * self.layer_at(L).phit
            r.update(volume=vol, qs=qs, qb=qb, qu=qs + qb, qs_plus_qb_over_fsb=qs + qb / inp.fsb,
                     allowable=qs / inp.fst + qb / inp.fsb, qu_per_volume=(qs + qb) / vol if vol else 0.0,
                     factored_qs=qsl, factored_qb=qbl, factored_qu=qsl + qbl, step=s)
            g.rows.append(r)
            scoured = inp.gec10 and L <= inp.scour      # no design length at or above scour
            if inp.method == 1 and not scoured:
                if (r["factored_qu"] >= inp.P) if (inp.gec10 and inp.nlrfd == 1) else r["allowable"] > inp.P:
                    g.design = r
                    break
            if inp.method == 2 and L >= g.target - 1e-9:
                g.design = r
                break
        g.tip_layer = self.layer_at(g.design["length"]) if g.design else None

    def layer_at(self, L):
        for il in self.inp.layers:
            if il.bottom > L:
                return il
        return self.inp.layers[-1]

    def buoyancy(self, g, L):
        """Volume of the shaft below the water table (ft3): stem and bell."""
        wtd = self.inp.wtd
        D, BD = g.D, g.BD
        stem_bottom = L - g.HB
        v = max(0.0, stem_bottom - wtd) * 0.7854 * D * D
        if g.HB > 0:
            # the bell: a frustum from the stem to the base diameter, then the toe
            cone_top, cone_bottom = stem_bottom, L - g.toe
            def frustum(a, b):     # volume of the cone part between depths a and b
                def r(zz):
                    return D / 2 + (BD - D) / 2 * (zz - cone_top) / (cone_bottom - cone_top)
                return PI * (b - a) / 3 * (r(a) ** 2 + r(b) ** 2 + r(a) * r(b))
            a = max(wtd, cone_top)
            if a < cone_bottom:
                v += frustum(a, cone_bottom)
            a = max(wtd, cone_bottom)
            if a < L:
                v += g.AB * (L - a)
        return v

    # -- the passes of a run --
    def run(self):
        inp = self.inp
        passes = []
        dend = max(inp.dstart, inp.dialim)
        dstep = inp.charts[2] if inp.charts else 0.5
        lengths = [inp.target]
        if inp.lengthvar or inp.charts:
            pdmin, pdincr = (inp.charts[0], inp.charts[1]) if inp.charts else inp.lengthvar
            L = inp.target
            lengths = []
            while L > pdmin - 0.02:
                lengths.append(L)
                L -= pdincr
        for li, L in enumerate(lengths):
            D = inp.dstart
            di = 0
            while True:
                di += 1
                g = self.run_pass(D, L)
                g.length_index, g.diameter_index = li + 1, di
                passes.append(g)
                D += dstep
                if not D < dend + 0.02:
                    break
        self.passes = passes
        return passes
