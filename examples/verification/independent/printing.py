"""KORVA's stated rules of what it prints, coded from the manuals: the rows of the report's table
at the print increment, the t-z curves at the user's depths, the estimated values and their
marks, the names and units of the results, the checks against the loads. They take the values of
the independent analysis (rules.py, settlement.py) and give what each output must hold.
"""

import math

from .project import SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK, GRAVELLY_SAND, GRAVEL
from . import walk as W
from .rules import table_key

# docs/results-json.md, project.layers[].type
TYPE_TEXT = {SAND: "sand", CLAY: "clay", SHALE: "clay-shale", ROCK_EITHER: "strong rock (side or base)",
             IGM_SAND: "decomposed rock or gravel", WEAK_ROCK: "weak rock", ROCK: "strong rock",
             GRAVELLY_SAND: "gravelly sand", GRAVEL: "gravel"}

# docs/results-json.md, units
UNITS = {False: dict(length="ft", volume="yd3", load="tons", load_per_volume="tons/yd3", stress="lb/ft2",
                     unit_weight="lb/ft3", modulus="lb/in2", angle="degrees", settlement_load="tons",
                     movement="in", load_transfer="lb/in2"),
         True: dict(length="m", volume="m3", load="kN", load_per_volume="kN/m3", stress="kN/m2",
                    unit_weight="kN/m3", modulus="kN/m2", angle="degrees", settlement_load="kN",
                    movement="m", load_transfer="kN/m2")}

# The layer parameters of the JSON results and the project-file item each one echoes.
PARAMETERS = [("unit_weight", "gamma"), ("friction_angle", "phi"), ("undrained_shear_strength", "cu"),
              ("interface_angle", "delta"), ("blow_count", "N"), ("side_resistance_limit", None),
              ("base_resistance_limit", None), ("side_coefficient", None), ("bearing_capacity_factor", "Nc"),
              ("rock_strength", "qu"), ("concrete_strength", "quc"), ("discontinuity_spacing", "s"),
              ("discontinuity_thickness", "t"), ("socket_diameter", "Ds"), ("rock_modulus", "EL"),
              ("rqd", "RQD"), ("poissons_ratio", "nu"), ("interface_condition", "icond"),
              ("concrete_slump", "slump"), ("weak_rock_interface_angle", "delta_c")]

NO_LIMIT = 1e10


def side_method(il):
    """The name of a layer's side method in the calculation trace (docs/results-json.md)."""
    if il.kind == SAND:
        return {1: "ko", 2: "beta", 3: "k_chen_kulhawy"}[il.iside]
    if il.kind in (CLAY, SHALE):
        return "alpha"
    if il.kind in (ROCK_EITHER, ROCK):
        return "rock"
    if il.kind in (IGM_SAND, WEAK_ROCK):
        return "geomaterial"
    return "beta"


def estimated_marks(lay, il):
    """Which end values the estimation fills in (technical manual, Estimated values and the "(*)"
    mark): {json parameter: (top, bottom)}."""
    zero = lambda key: lay.at(0, key) == 0 and lay.at(1, key) == 0
    marks = {}
    coef_zero = lay.coef[0] == 0 and lay.coef[1] == 0
    if lay.kind == SAND:
        if lay.at(0, "N") > 0 or lay.at(1, "N") > 0:
            marks["friction_angle"] = (True, True)
        if zero("delta"):
            marks["interface_angle"] = (True, True)
        if coef_zero and il.iside in (2, 3):
            marks["side_coefficient"] = (True, True)
    if lay.kind in (CLAY, SHALE):
        if coef_zero:
            marks["side_coefficient"] = (True, True)
        if zero("Nc"):
            marks["bearing_capacity_factor"] = (True, True)
    if lay.kind in (GRAVELLY_SAND, GRAVEL):
        marks["side_coefficient"] = (True, True)
    return marks


def printed_rows(an, g):
    """The report's rows at the print increment (technical manual, Printed rows: the print
    increment): at k PINC up to the design length, only below TOPLEN + BS + HB, interpolated in
    length between the whole-foot rows around the depth; in the top zone, where the line through
    the first two rows gives a negative side resistance, QS = 0 and the totals from QB alone.
    Returns (length ft, {column: value}) in internal units."""
    inp = an.inp
    p = inp.p
    pinc = p.print_increment * inp.f.length
    rows = g.rows
    if not rows or pinc <= 0 or g.design is None:
        return []
    Ld = g.design["length"]
    start = inp.toplen + inp.bs + g.HB
    cols = ("volume", "qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable", "qu_per_volume",
            "factored_qs", "factored_qb", "factored_qu")
    by_length = {r["length"]: r for r in rows}
    out = []
    k = 1
    while k * pinc <= Ld + 1e-6:
        d = k * pinc
        k += 1
        if d <= start + 1e-6:
            continue
        lo = math.floor(d + 1e-9)
        hi = lo if abs(d - lo) < 1e-9 else lo + 1
        if lo in by_length and hi in by_length:
            a, b = by_length[lo], by_length[hi]
            t = 0.0 if hi == lo else (d - lo) / (hi - lo)
            v = {c: a[c] + (b[c] - a[c]) * t for c in cols}
            if inp.kcycl == 1 and an.layer_at(lo) is not an.layer_at(hi):
                # a base is not mixed with another layer's: the row's own layer's (the row above)
                own = a if an.layer_at(d) is an.layer_at(lo) else b
                v["qb"], v["factored_qb"] = own["qb"], own["factored_qb"]
                totals(v, inp)
        else:
            # before the first row: the line through the first two rows
            a, b = rows[0], rows[1] if len(rows) > 1 else rows[0]
            span = b["length"] - a["length"]
            t = (d - a["length"]) / span if span else 0.0
            v = {c: a[c] + (b[c] - a[c]) * t for c in cols}
            if v["qs"] < 0:
                v["qs"] = 0.0
                v["factored_qs"] = 0.0
                totals(v, inp)
        if inp.gec10 and d <= inp.scour + 1e-9:
            # no side or base resistance; in uplift the shaft weight stays
            keep = ("volume", "qb", "factored_qb") if inp.kcycl == 2 else ("volume",)
            v = dict.fromkeys(cols, 0.0) | {k: v[k] for k in keep}
            totals(v, inp)
        out.append((d, v))
    return out


def totals(v, inp):
    """The totals of a printed row from its side and base resistance."""
    v["qu"] = v["qs"] + v["qb"]
    v["qs_plus_qb_over_fsb"] = v["qs"] + v["qb"] / inp.fsb
    v["allowable"] = v["qs"] / inp.fst + v["qb"] / inp.fsb
    v["factored_qu"] = v["factored_qs"] + v["factored_qb"]
    v["qu_per_volume"] = v["qu"] / v["volume"] if v["volume"] else 0.0


def additional_tz(an, g, w, depths_ft):
    """The t-z curves at the user's depths (technical manual, Output of the t-z and Q-w curves):
    per line, for each depth, f_max from the capacity profile (the last depth from the strength
    curve) and the table of the layer that holds the depth. Curves in lb/in2 and in."""
    out = {}
    for sel, line in W.LINES.items():
        c = W.Curves(w, sel)
        curves = []
        n = len(depths_ft)
        for J, d in enumerate(depths_ft):
            x = d * 12
            fm = c.strength_at(x) if J == n - 1 else c.profile_at(x)
            il = layer_holding(an, d)
            kind = "sand" if il.kind == SAND else "clay"
            Z = [z * w.D for z in W.SIDE_Z[kind]]
            T = [t * fm for t in W.SIDE_T[kind][sel]]
            curves.append(dict(depth=d, kind=il.kind, fmax=fm, Z=Z, T=T))
        out[line] = curves
    return out


class _Beyond:
    """A step below the profile: no base resistance."""
    QB = 0.0
    N = 0.0
    kind = 0
    rockstep = 1


def averaged_below(an, g, L):
    """The averaged base resistance of a base at depth L (technical manual, The averaging zone
    below the base), the zone's steps below the profile counting with no resistance."""
    if an.inp.gec10 and L <= an.inp.scour:
        return 0.0          # no base at or above the scour depth (the GEC-10 2018 set)
    deepest = g.steps[-1].depth if g.steps else 0
    added = []
    for j in range(1, g.nzone + 2):
        key = table_key(L + j)
        if L + j > deepest and key not in g.by_depth:
            g.by_depth[key] = _Beyond()
            added.append(key)
    try:
        return an.averaged(g, L)
    finally:
        for key in added:
            del g.by_depth[key]


def layer_holding(an, d):
    """The layer holding a depth: the first whose bottom is not above it (a depth on a boundary
    belongs to the layer above; below the profile, the last layer)."""
    for il in an.inp.layers:
        if d <= il.bottom:
            return il
    return an.inp.layers[-1]


def head_movement_at(rows, load):
    """The head movement at a load on the head load-movement curve through the origin (technical
    manual, Checks against the loads): (movement, beyond the curve)."""
    P = [0.0] + [r[0] for r in rows]
    w = [0.0] + [r[1] for r in rows]
    for k in range(1, len(P)):
        if load <= P[k]:
            if P[k] == P[k - 1]:
                return w[k], False
            return w[k - 1] + (load - P[k - 1]) * (w[k] - w[k - 1]) / (P[k] - P[k - 1]), False
    return w[-1], True
