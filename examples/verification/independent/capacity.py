"""Capacity of a shaft by the published methods (published.py), for a problem's inputs.

Side resistance QS = pi B times the integral of the unit side resistance f_s(z) over the shaft
length that takes side resistance (from the top length to the bottom exclusion and the bell, the
lengths the problem states); the unit side resistance is continuous in depth, with the layer
values varying linearly between their ends as the problem states them. Base resistance QB =
(pi/4) Bb^2 q_b with q_b from the strength over 2 Bb below the base (arithmetic mean), as the
publications take it. An SI problem is converted with the exact factors.
"""

import math

from . import published as pub
from . import published_gec10 as g18
from .project import (SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK, GRAVELLY_SAND,
                      GRAVEL)
from .rules import Inputs, WeakRock, interp_ends
from .units import ENGLISH, EXACT_SI


class Published:
    def __init__(self, project):
        self.p = project
        self.inp = Inputs(project, EXACT_SI if project.si else ENGLISH)
        self.f = self.inp.f
        self.bounds = [(il.top_in, il.bottom_in, *self.inp.get(il, "gamma")) for il in self.inp.layers]
        self.notes = set()

    # -- profile --
    def layer(self, z):
        for il in self.inp.layers:
            if z <= il.bottom_in:
                return il
        return self.inp.layers[-1]

    def val(self, il, key, z):
        t, b = self.inp.get(il, key)
        return interp_ends(t, b, z - il.top_in, il.bottom_in - il.top_in)

    def sv(self, z):
        return pub.sigma_v(z, self.bounds, self.inp.wtd)

    def phi(self, il, z):
        """Friction angle (rad): entered, else from N by Kulhawy and Mayne (1990)."""
        ph = self.val(il, "phi", z)
        N = self.val(il, "N", z)
        if N > 0:
            return pub.phi_km90(N, max(self.sv(z), 1e-6))
        return math.radians(ph)

    def fs_gec10(self, il, z):
        """The 2018 set's unit side resistance at z (lb/ft2) of sand, clay or strong rock."""
        pre = self.sv(z)
        if il.kind == SAND:
            pt, pb = il.phi_entered
            phi = self.val_raw(il, il.phi_entered, z) if (pt > 0 and pb > 0) else None
            return g18.beta_chain(self.val(il, "N", z), pre, pre - self.sv(self.inp.scour),
                                  il.sand_m, phi)["unit_side_resistance"]
        if il.kind == CLAY:
            return g18.alpha_chain(self.val(il, "cu", z), pre, il.strength_test)["unit_side_resistance"]
        qu = min(self.val(il, "qu", z), self.val(il, "quc", z))
        if il.kind == ROCK_EITHER and self.inp.kcycl == 1 and qu > 144000:
            return 0.0       # KORVA's type 4 (side or base), kept under the 2018 set
        return g18.rock_chain(qu, il.rock_c)["unit_side_resistance"]

    def val_raw(self, il, ends, z):
        return interp_ends(ends[0], ends[1], z - il.top_in, il.bottom_in - il.top_in)

    # -- unit side resistance, lb/ft2 --
    def fs(self, z, uplift=True):
        inp = self.inp
        il = self.layer(z)
        sv = self.sv(z)
        k = il.kind
        f = 0.0
        gec = inp.gec10
        if gec:
            if z <= inp.scour:
                return 0.0
            sv -= self.sv(inp.scour)       # every stress-based method takes the stress after scour
        if gec and k in (SAND, CLAY, ROCK, ROCK_EITHER):
            f = self.fs_gec10(il, z)
        elif k == SAND:
            N = self.val(il, "N", z)
            if il.iside == 2:
                b = il.coef
                beta = interp_ends(b[0], b[1], z - il.top_in, il.bottom_in - il.top_in) \
                    if (b[0] > 1e-5 and b[1] > 1e-5) else pub.beta_or99(z, N)
                f = min(pub.FS_MAX_SAND, beta * sv)
            else:
                phi = self.phi(il, z)
                d = self.val(il, "delta", z)
                delta = math.radians(d) if d > 0 else phi
                c = self.p.layers[il.n - 1].coef
                if il.iside == 1:
                    K = interp_ends(c[0], c[1], z - il.top_in, il.bottom_in - il.top_in) if (c[0] > 0 or c[1] > 0) else pub.jaky(phi)
                    f = K * sv * math.tan(delta)
                else:
                    m = interp_ends(c[0], c[1], z - il.top_in, il.bottom_in - il.top_in) if (c[0] > 0 or c[1] > 0) else 0.6
                    f = pub.k_ck02(N, m, sv, phi) * sv * math.tan(delta)
        elif k in (CLAY, SHALE):
            cu = self.val(il, "cu", z)
            c = self.p.layers[il.n - 1].coef
            if cu <= 0:
                self.notes.add("cu from N")
                cu = 200 * self.val(il, "N", z) if k == CLAY else 2000 * self.val(il, "N", z) / 53
            alpha = interp_ends(c[0], c[1], z - il.top_in, il.bottom_in - il.top_in) if (c[0] > 0 or c[1] > 0) else pub.alpha_or99(cu)
            f = alpha * cu
        elif k == GRAVELLY_SAND:
            f = pub.beta_r05_gravelly(z) * sv
        elif k == GRAVEL:
            f = pub.beta_r05_gravel(z) * sv
        elif k in (ROCK, ROCK_EITHER):
            qu = min(self.val(il, "qu", z), self.val(il, "quc", z))
            f = pub.fs_rock_hk79(qu)
        elif k == IGM_SAND:
            N = self.val(il, "N", z)
            f = pub.igm_sand_or99(N, sv)[2]
        lim = self.p.layers[il.n - 1].side_limit * self.f.stress
        if lim > 0:
            f = min(f, lim)
        if inp.kcycl == 2 and uplift:
            f *= inp.rcycl
        return f

    def side(self, L, D, Bb=None, HB=0.0):
        """QS (tons) of a shaft of length L, stem D (ft)."""
        inp = self.inp
        a, b = max(inp.toplen, inp.scour), L - inp.bs - HB
        breaks = sorted({a, b, *[il.bottom_in for il in inp.layers if a < il.bottom_in < b],
                         *([inp.wtd] if a < inp.wtd < b else [])})
        return math.pi * D * pub.integrate_pieces(self.fs, breaks) / 2000

    def mean(self, fn, a, b):
        return pub.integrate_pieces(fn, [a, *[il.bottom_in for il in self.inp.layers if a < il.bottom_in < b], b]) / (b - a)

    # -- the 2018 set on layer means (BTCL18 App. A) --
    def layer_parts(self, L, HB=0.0):
        """The parts of the layers that the side of a shaft of length L covers, below the scour
        depth and the top length, above the bottom length and the bell: (layer, top, bottom)."""
        inp = self.inp
        a, b = max(inp.toplen, inp.scour), L - inp.bs - HB
        return [(il, max(a, il.top_in), min(b, il.bottom_in)) for il in inp.layers
                if min(b, il.bottom_in) > max(a, il.top_in)]

    def mean_values(self, il):
        """The values of a sand or clay layer at a depth whose means App. A's chain takes."""
        inp = self.inp

        def at(z):
            pre = self.sv(z)
            if il.kind == SAND:
                N = self.val(il, "N", z)
                cn = g18.overburden_factor(pre)
                pt, pb = il.phi_entered
                phi = self.val_raw(il, il.phi_entered, z) if (pt > 0 and pb > 0) else 0.0
                return dict(N=N, n1=cn * N, n1sq=(cn * N) ** 2, cn=cn, pre=pre,
                             post=pre - self.sv(inp.scour), phi=phi)
            su = self.val(il, "cu", z)
            return dict(su=su, ciuc=g18.ciuc_strength(su, pre, il.strength_test)[1], pre=pre)
        return at

    def layer_mean_chain(self, il, a, b, slices=False):
        """App. A's chain on the means of the part [a, b] of a sand or clay layer: the means as
        integrals over the part (Simpson's rule), or with slices=True at the middles of its
        one-foot slices (k - 1, k] cut at a and b, weighted by length (to size the effect of
        KORVA's slices on the published value). The chain's dict, fs in lb/ft2."""
        at = self.mean_values(il)
        if slices:
            m = g18.Means()
            edges = sorted({a, b, *range(math.ceil(a), math.floor(b) + 1)})
            for lo, hi in zip(edges, edges[1:]):
                if a <= lo < hi <= b:
                    m.add(hi - lo, **at((lo + hi) / 2))
        else:
            m = g18.part_means(a, b, at)
        if il.kind == SAND:
            ch = g18.beta_chain(m["N"], m["pre"], m["post"], il.sand_m, m["phi"] if m["phi"] > 0 else None,
                                n1=m["n1"], cn=m["cn"], round_phi=self.inp.round_phi)
            ch["n1_60_cov"] = m.cov("n1", "n1sq")
            return ch
        return g18.alpha_chain(m["su"], m["pre"], il.strength_test, ciuc=m["ciuc"])

    def layer_mean_fs(self, il, a, b, slices=False):
        """The layer's unit side resistance on its means (lb/ft2), with the layer's own limit
        and, in uplift, the reduction factor."""
        f = self.layer_mean_chain(il, a, b, slices)["unit_side_resistance"]
        lim = self.p.layers[il.n - 1].side_limit * self.f.stress
        if lim > 0:
            f = min(f, lim)
        return f * (self.inp.rcycl if self.inp.kcycl == 2 else 1.0)

    def side_layer_means(self, L, D, HB=0.0, slices=False):
        """QS (tons) on layer means: the sum over the parts of sand and clay of pi B (b - a) fs
        of the part; the other layers' parts integrated depth by depth."""
        q = 0.0
        for il, a, b in self.layer_parts(L, HB):
            if il.kind in (SAND, CLAY):
                q += math.pi * D * (b - a) * self.layer_mean_fs(il, a, b, slices) / 2000
            else:
                q += math.pi * D * pub.integrate_pieces(self.fs, [a, b]) / 2000
        return q

    # -- base resistance, tons --
    def base(self, L, D, Bb=None):
        inp = self.inp
        Bb = Bb or D
        il = self.layer(L + 1e-9)
        k = il.kind
        area = math.pi / 4 * Bb * Bb
        z2 = L + 2 * Bb
        info = {}
        if inp.gec10 and L <= inp.scour:
            q = 0.0          # a base at or above the scour depth bears nothing
        elif inp.gec10 and k == SAND:
            N = self.mean(lambda z: self.val(self.layer(z), "N", z), L, z2)
            q = g18.sand_base_tsf(N) * 2000
            info = dict(N=N, q=q, Fr=1.0)
        elif k in (SAND, GRAVELLY_SAND, GRAVEL):
            N = self.mean(lambda z: self.val(self.layer(z), "N", z), L, z2)
            q = pub.qb_sand_or99(N)
            info = dict(N=N, q=q, Fr=pub.large_base_sand_or99(Bb))
            q *= info["Fr"]
        elif k in (CLAY, SHALE):
            cu = self.mean(lambda z: self.val(self.layer(z), "cu", z), L, z2)
            nc_in = self.val(il, "Nc", L)
            nc = nc_in if nc_in > 0 else pub.nc_or99(L, Bb)
            q = min(nc * cu, pub.QB_MAX_CLAY)
            Fr = pub.fr_or99(Bb, L, cu)
            info = dict(cu=cu, Nc=nc, q=q, Fr=Fr)
            q *= Fr
        elif k in (ROCK, ROCK_EITHER):
            B = self.val(il, "Ds", L) * D / inp.dstart or D
            area = math.pi / 4 * B * B
            q, ksp = pub.qb_rock_cfem(self.val(il, "qu", L), self.val(il, "s", L), self.val(il, "t", L), B)
            info = dict(q=q, Ksp=ksp, B=B)
        elif k == IGM_SAND:
            B = self.val(il, "Ds", L) * D / inp.dstart or D
            area = math.pi / 4 * B * B
            q = pub.igm_sand_or99(self.val(il, "N", L), self.sv(L))[3]
            info = dict(q=q, B=B)
        else:
            q = 0.0
        lim = self.p.layers[il.n - 1].base_limit * self.f.stress
        if lim < 0:
            q = -lim
        elif lim > 0:
            q = min(q, lim)
        info["q_final"] = q
        return area * q / 2000, info

    def midpoint_bound(self, L, D, HB=0.0):
        """The effect of evaluating the published unit side resistance at the middles of one-foot
        slices (cut at the top length and the scour depth) instead of integrating it: the
        difference of the two sums (tons), computed from the published f~s~ alone."""
        inp = self.inp
        a, b = max(inp.toplen, inp.scour), L - inp.bs - HB
        edges = sorted({a, b, *[k for k in range(math.ceil(a), math.floor(b) + 1)]})
        mid = sum((hi - lo) * self.fs((lo + hi) / 2) for lo, hi in zip(edges, edges[1:]) if hi > lo)
        return abs(math.pi * D * mid / 2000 - self.side(L, D, HB=HB))

    def zone_sampling_bound(self, L, Bb):
        """The effect of taking the base zone's mean blow count from one-foot steps at the depths
        L + 1 ... L + 2Bb (each step's value at its bottom) instead of over the zone: percent."""
        n = int(2 * Bb)
        N = lambda z: self.val(self.layer(z), "N", z)
        steps = sum(N(L + 1 + j) for j in range(n)) / n
        mean = self.mean(N, L, L + 2 * Bb)
        return abs(steps - mean) / mean * 100 if mean else 0.0
