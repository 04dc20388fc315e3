"""The verification problems of the GEC-10 2018 set on layer means (`gec10.evaluation =
layer_mean`, and `gec10.round_phi = 1`), the form in which BTCL18's Appendix A applies its chain.

KORVA's values are checked against its rule (independent/rules_gec10.py, LayerMeans: the means
over the one-foot slices of a layer's part, each slice at its middle, weighted by its length; the
running side resistance of a shaft whose side ends at a step). The published column is the
published chain on the means of the layer's part taken as integrals over the part
(independent/capacity.py). The reasons' bounds are computed from the published functions alone:
the same chain on the means of the one-foot slices' middles against the integrals.
"""

import math

from problems import problem, R, jpass, jrow, walk_keys
from problems_gec10 import chain_checks, zone_steps
from independent.capacity import Published
from independent.project import SAND
from independent.reasons import Reason

STRESS = {"effective_stress_before_scour", "effective_stress_after_scour", "preconsolidation_stress",
          "unit_side_resistance", "undrained_shear_strength", "ciuc_strength"}

# (name, JSON member, unit, digits) of the chain shown per layer part
SAND_SHOWN = [("mean σ′v before scour", "effective_stress_before_scour", "lb/ft²", 1),
              ("mean σ′v after scour", "effective_stress_after_scour", "lb/ft²", 1),
              ("mean N60", "n60", "", 3), ("mean (N1)60", "n1_60", "", 3),
              ("φ′ from the mean (N1)60", "friction_angle", "°", 3),
              ("σ′p = 0.47 pa N̄60^0.6^", "preconsolidation_stress", "lb/ft²", 1), ("OCR", "ocr", "", 4),
              ("K0", "k0", "", 4), ("β", "beta", "", 4), ("f~s~ = β σ̄′v,post", "unit_side_resistance", "lb/ft²", 1)]
CLAY_SHOWN = [("mean su (as tested)", "undrained_shear_strength", "lb/ft²", 1),
              ("mean su,CIUC (each slice converted)", "ciuc_strength", "lb/ft²", 1), ("α", "alpha", "", 4),
              ("f~s~ = α s̄u,CIUC", "unit_side_resistance", "lb/ft²", 1)]


def step_at(C, z, i=0):
    """The JSON trace step and the rule's step at the depth z."""
    g = C.passes[i]
    k = next(n for n, s in enumerate(g.steps) if abs(s.depth - z) < 1e-9)
    return jpass(C, i)["trace"][k], g.steps[k]


def printed_member(C, st, m):
    v = st["gec10"][m]
    return v / C.f.out_stress if m in STRESS else v


def slices_reason(integral, slices, m):
    """KORVA's slices against the published integral over the part: the bound is the difference
    of the same published chain on the two kinds of means."""
    a, b = integral[m], slices[m]
    return Reason("the means over the one-foot slices of the part, each at its middle (KORVA's rule); "
                  "the published means are integrals over the part, which differ where the quantity "
                  "is not linear in depth ((N1)60, the CIUC strength)",
                  (abs(b - a) / abs(a) * 100 if a else 0.0) + 0.002)


def part_keys(C, pb, il, a, b, shown=None, published=None, reasons=None):
    """The chain of a layer's part [a, b] (KORVA's step at b) against the rule and the published
    chain on the part's means (or the values given in published, with their reasons)."""
    st, s = step_at(C, b)
    integral = pb.layer_mean_chain(il, a, b)
    slices = pb.layer_mean_chain(il, a, b, slices=True)
    tag = f"layer {il.n} ({a:g}–{b:g} ft)"
    C.check("key values", f"{tag} mean_from", st["gec10"]["mean_from"], C.L(s.gec10["mean_from"]))
    for name, m, unit, digits in shown or (SAND_SHOWN if il.kind == SAND else CLAY_SHOWN):
        pv = (published or {}).get(m, integral[m])
        why = (reasons or {}).get(m) or slices_reason(integral, slices, m)
        C.key(f"{tag}: {name}", unit, printed_member(C, st, m), s.gec10[m], pv, why, digits=digits)
    return st, s, integral, slices


def layer_sides(C, pb, L, D, published=None):
    """The side resistance of each layer's part: the difference of KORVA's running side resistance
    between the parts' ends (on layer means the step at a part's end holds the shaft ending there,
    the layers above whole) against the published π B Δz f~s~ of the part."""
    j0 = r0 = 0.0
    total = factored = 0.0
    for il, a, b in pb.layer_parts(L):
        st, s = step_at(C, b)
        f_int = pb.layer_mean_fs(il, a, b)
        f_sl = pb.layer_mean_fs(il, a, b, slices=True)
        Rp = math.pi * D * (b - a) * f_int / 2000
        why = Reason("the part's f~s~ on the means of its one-foot slices (KORVA's rule) against the "
                     "integrals", abs(f_sl - f_int) / f_int * 100 + 0.002) + R["pi"]
        pv, pwhy = (published or {}).get(il.n, (Rp, why))
        C.key(f"R of layer {il.n} ({a:g}–{b:g} ft) = π B Δz f~s~", C.u["load"], st["side_resistance"] - j0,
              C.load(s.QS - r0), pv, pwhy)
        j0, r0 = st["side_resistance"], s.QS
        total += Rp
        factored += il.phis * Rp
    return total, factored


def fs_of_parts(pb, L):
    """The published unit side resistance by depth (lb/ft2) on the parts' means."""
    parts = [(a, b, pb.layer_mean_fs(il, a, b)) for il, a, b in pb.layer_parts(L)]
    return lambda z: next((f for a, b, f in parts if a < z <= b), 0.0)


# ---- the problems ---------------------------------------------------------------------------

CHAIN = ("BTCL18 App. A applies its chain to layer means: for each layer, its part inside the shaft "
         "and below the scour depth, the means of N60, (N1)60 = C~N~·N60 (C~N~ = (pa/σ′v,pre)^0.5^ ≤ 2) "
         "and of the effective stresses before and after scour; φ′ = 27.5 + 9.2 log (N1)60 from the "
         "mean (N1)60, σ′p = 0.47·pa·N̄60^0.6^, OCR = σ′p/σ̄′v,pre ≥ 1, K0 = (1 − sin φ′)·OCR^sin\\ φ′^ "
         "≤ Kp, β = K0·tan φ′, f~s~ = β·σ̄′v,post, R = π·B·Δz·f~s~. Clay: the strength converted to "
         "CIUC (Chen and Kulhawy 1993), α = 0.30 + 0.17/(s̄u,CIUC/pa), f~s~ = α·s̄u,CIUC.")
RULE = ("KORVA's rule (technical manual, Evaluation on layer means): the means over the one-foot "
        "slices of the part, each at its middle and weighted by its length (a slice cut by the scour "
        "depth by its part below it); the trace's step at z holds the chain of its layer's part down to "
        "z and the side resistance of a shaft whose side ends at z, the layers above whole; π = 3.142.")


@problem("51-gec10-layer-means", "GEC-10 2018 on layer means: sand and clay below a scour depth, sand base, LRFD",
         ["g18-layer-mean", "g18-lm-scour", "g18-sand-base", "g18-alpha", "lrfd", "method2", "tz-sand"])
def p51(C):
    pb = Published(C.p)
    g = C.passes[0]
    L, B = g.design["length"], g.D
    C.say(CHAIN + " Here sand, UC clay and sand below 6 ft of scour, the base in sand: q~b~ = "
          "0.60·N̄60 tsf ≤ 30 with N̄60 over 2B below the base. pa = 2116 lb/ft²; the stress after "
          "scour is σ′v,pre(z) − σ′v,pre(6 ft).")
    C.say(RULE + " The base's N̄60 is the mean of the steps L + 1 to L + 2B. The load-settlement walk "
          "takes each layer's unit side resistance of this shaft over the layer.")
    chain_checks(C)
    for il, a, b in pb.layer_parts(L):
        part_keys(C, pb, il, a, b)
    qs_pub, fqs_pub = layer_sides(C, pb, L, B)
    qb_pub, info = pb.base(L, B, g.BD)
    tip = pb.layer(L + 1e-9)
    C.key("N̄60 below the base (from the printed QB = 0.60 N̄60 · AB)", "", jrow(C)["qb"] / (0.6 * g.AB),
          C.an.averaged(g, L) / (0.6 * g.AB), info["N"], zone_steps(pb, L, g.BD), digits=3)
    r, j = g.design, jrow(C)
    qs_why = Reason("the parts' f~s~ on the means of their one-foot slices (KORVA's rule) against the "
                    "integrals", 100 * abs(pb.side_layer_means(L, B, slices=True) - qs_pub) / qs_pub + 0.002) + R["pi"]
    qb_why = zone_steps(pb, L, g.BD) + R["pi"]
    C.key(f"QS at L = {L:g} ft", C.u["load"], j["qs"], C.load(r["qs"]), qs_pub, qs_why)
    C.key("QB = 0.60 N̄60 · AB", C.u["load"], j["qb"], C.load(r["qb"]), qb_pub, qb_why)
    both = Reason("from the differences of QS and QB", max(qs_why.bound, qb_why.bound))
    C.key("QU = QS + QB", C.u["load"], j["qu"], C.load(r["qu"]), qs_pub + qb_pub, both)
    C.key("LRFD QU = Σ φs R + φb QB", C.u["load"], j["factored_qu"], C.load(r["factored_qu"]),
          fqs_pub + tip.phit * qb_pub, both)
    walk_keys(C, pb, fs_pub=fs_of_parts(pb, L), reason=R["walk"](3.0))
