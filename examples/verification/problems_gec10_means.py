"""The verification problems of the GEC-10 2018 set on layer means (`gec10.evaluation =
layer_mean`, and `gec10.round_phi = 1`), the form in which BTCL18's Appendix A applies its chain.

KORVA's values are checked against its rule (independent/rules_gec10.py, LayerMeans: the means
over the one-foot slices of a layer's part, each slice at its middle, weighted by its length; the
running side resistance of a shaft whose side ends at a step). The published column is the
method sheet's worked example where a problem reproduces it (E2, E11), or the published chain on
the means of the layer's part taken as integrals over the part (independent/capacity.py). The
reasons' bounds are computed from the published functions alone: the same chain on the means of
the one-foot slices' middles against the integrals, or of the sheet's samples against the slices.
"""

import math

from problems import problem, R, jpass, jrow, walk_keys
from problems_gec10 import sheet, zone_steps
from independent import published_gec10 as PG
from independent.capacity import Published
from independent.project import SAND
from independent.reasons import Reason, printed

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


def resistance_check(C, load, capacity_pub, reason):
    """The check of the factored resistance against the factored load (JSON passes[].checks):
    its capacity, ratio and verdict against the rule and the published resistance."""
    ck = jpass(C)["checks"]["resistance"]
    g = C.passes[0]
    cap = g.design["factored_qu"]
    C.key("check: LRFD QU at the design length", C.u["load"], ck["capacity"], C.load(cap), capacity_pub, reason)
    C.key(f"check: ratio = {load:g} / LRFD QU", "", ck["ratio"], load / C.load(cap), load / capacity_pub,
          reason, digits=4)
    C.check("key values", "check: load", ck["load"], load)
    if ck["ok"] is not (load <= C.load(cap)):
        C.failures.append(f"check: ok {ck['ok']!r} for the load {load} against LRFD QU {C.load(cap)}")
    if (load <= capacity_pub) is not (load <= C.load(cap)):
        C.failures.append(f"check: KORVA's verdict {ck['ok']!r} differs from the published one "
                          f"({load} against {capacity_pub:.4g})")
    C.say(f"The check of the resistance: factored load {load:g} tons against LRFD QU "
          f"{C.load(cap):.1f} tons: {'OK' if ck['ok'] else 'NOT OK'} (the sheet: "
          f"{'passes' if load <= capacity_pub else 'fails'}).")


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


@problem("52-gec10-lm-scour-e2", "GEC-10 2018 on layer means: scour of 8 ft (E2), φ′ rounded, comparison",
         ["g18-layer-mean", "g18-lm-scour", "g18-round-phi", "g18-compare"])
def p52(C):
    pb = Published(C.p)
    g = C.passes[0]
    L, B = g.design["length"], g.D
    C.say("Problem 29's profile on layer means, with φ′ from (N1)60 rounded to a whole degree. The "
          "layer 20 to 40 ft is the sheet's E2 (submerged, γ′ = 62.6 lb/ft³, N60 = 22, φ′ = 36° given, "
          "scour 8 ft, B = 4 ft): on its means σ̄′v,pre = 1878, σ̄′v,post = 1377.2 lb/ft², σ′p = 6354 "
          "lb/ft², OCR = 3.384, K0 = 0.8439 (Kp = 3.852), β = 0.6131, fSN = 844.4 lb/ft², RSN = 106.1 "
          "tons; per step (problem 29) 104.7 tons. A friction angle the layer gives is used as given, "
          "not rounded; the sand above (8 to 20 ft below the scour, φ′ from (N1)60) takes its angle "
          "rounded to a whole degree (halves away from zero), the worked example's table holding whole "
          "degrees. " + RULE)
    (il1, a1, b1), (il2, a2, b2) = pb.layer_parts(L)[:2]
    st, s, integral, slices = part_keys(C, pb, il1, a1, b1, shown=[
        ("φ′ from (N1)60 before rounding", "friction_angle_before_rounding", "°", 3),
        ("φ′ rounded to a whole degree", "friction_angle", "°", 0), ("β", "beta", "", 4),
        ("f~s~", "unit_side_resistance", "lb/ft²", 1)])
    if not (st["gec10"]["friction_angle_rounded"] and s.gec10["friction_angle"] == round(s.gec10["friction_angle"])):
        C.failures.append(f"layer 1: φ′ {st['gec10']['friction_angle']} not rounded")
    e2 = {"effective_stress_before_scour": 1878, "effective_stress_after_scour": 1377.2,
          "preconsolidation_stress": 6354, "ocr": 3.384, "k0": 0.8439, "kp": 3.852, "beta": 0.6131,
          "unit_side_resistance": 844.4, "friction_angle": 36}
    sig = {"effective_stress_after_scour": 5}
    st2, _, _, _ = part_keys(C, pb, il2, a2, b2, shown=[
        ("σ̄′v,pre (E2)", "effective_stress_before_scour", "lb/ft²", 1),
        ("σ̄′v,post (E2)", "effective_stress_after_scour", "lb/ft²", 1),
        ("φ′ given, not rounded (E2)", "friction_angle", "°", 2),
        ("σ′p (E2)", "preconsolidation_stress", "lb/ft²", 1), ("OCR (E2)", "ocr", "", 4),
        ("K0 (E2)", "k0", "", 4), ("Kp (E2)", "kp", "", 4), ("β (E2)", "beta", "", 4),
        ("fSN (E2)", "unit_side_resistance", "lb/ft²", 1)],
        published=e2, reasons={m: sheet("E2", v, sig.get(m, 4)) for m, v in e2.items()})
    if st2["gec10"]["friction_angle_rounded"]:
        C.failures.append("layer 2: a given φ′ marked as rounded")
    e2_side = (106.1, sheet("E2", 106.1) + R["pi"])
    layer_sides(C, pb, L, B, published={il2.n: e2_side})
    C.say("The per-step form gives 104.7 tons for the same layer (problem 29): the layer means give "
          "1.3 % more.")


def e11_bounds(pb, il, a, b):
    """The sheet's E11 sand takes its means from five samples (5, 10, … 25 ft), KORVA from the
    thirty slices: the difference of the published chain on the two, per member."""
    at = pb.mean_values(il)
    m = PG.Means()
    for z in (5, 10, 15, 20, 25):
        m.add(1.0, **at(z))
    samples = PG.beta_chain(m["N"], m["pre"], m["post"], il.sand_m, n1=m["n1"], cn=m["cn"],
                            round_phi=pb.inp.round_phi)
    samples["n1_60_cov"] = m.cov("n1", "n1sq")
    slices = pb.layer_mean_chain(il, a, b, slices=True)

    def reason(member, value, sig=4):
        d = abs(slices[member] - samples[member]) / abs(samples[member]) * 100
        return Reason("the sheet's means are those of the five samples at 5 to 25 ft; KORVA's of the "
                      "thirty one-foot slices", d + 0.002) + sheet("E11", value, sig)
    return reason, abs(slices["unit_side_resistance"] - samples["unit_side_resistance"]) / \
        samples["unit_side_resistance"] * 100


E11_SAND = {"n1_60": 31.21, "n1_60_cov": 0.2026, "friction_angle": 41.25, "effective_stress_before_scour": 939,
            "preconsolidation_stress": 6001, "ocr": 6.391, "k0": 1.157, "kp": 4.870, "beta": 1.015,
            "unit_side_resistance": 953.0}
E11_SHOWN = [("mean (N1)60 (E11)", "n1_60", "", 3), ("COV of (N1)60 (E11)", "n1_60_cov", "", 4),
             ("φ′ (E11)", "friction_angle", "°", 3), ("σ̄′v (E11)", "effective_stress_before_scour", "lb/ft²", 1),
             ("σ′p (E11)", "preconsolidation_stress", "lb/ft²", 1), ("OCR (E11)", "ocr", "", 4),
             ("K0 (E11)", "k0", "", 4), ("Kp (E11)", "kp", "", 4), ("β (E11)", "beta", "", 4),
             ("f~s~ (E11)", "unit_side_resistance", "lb/ft²", 1)]


def e11(C, rounded):
    """The sheet's E11 on layer means: sand 0 to 30 ft (N60 = 20), clay below (CIUC 2000 lb/ft²),
    submerged, B = 4 ft, tip at 50 ft; the sand's chain, each layer's R, the base, the totals."""
    pb = Published(C.p)
    g = C.passes[0]
    L, B = g.design["length"], g.D
    (sand, a1, b1), (clay, a2, b2) = pb.layer_parts(L)
    reason, fs_bound = e11_bounds(pb, sand, a1, b1)
    pub = dict(E11_SAND)
    shown = list(E11_SHOWN)
    if rounded:
        pub.update(friction_angle=41, friction_angle_before_rounding=41.25)
        shown[2:3] = [("φ′ before rounding (E11)", "friction_angle_before_rounding", "°", 3),
                      ("φ′ rounded (E11)", "friction_angle", "°", 0)]
        shown = [x for x in shown if x[1] in ("n1_60", "friction_angle_before_rounding", "friction_angle")]
    part_keys(C, pb, sand, a1, b1, shown=shown, published=pub,
              reasons={m: reason(m, v) for m, v in pub.items()})
    part_keys(C, pb, clay, a2, b2, shown=[("α (E11)", "alpha", "", 4),
                                          ("f~s~ (E11)", "unit_side_resistance", "lb/ft²", 1)],
              published={"alpha": 0.4799, "unit_side_resistance": 959.7},
              reasons={"alpha": sheet("E11", 0.4799), "unit_side_resistance": sheet("E11", 959.7)})
    rs = (178.7 if rounded else 179.6)
    rc = 96.48 if C.an.inp.bs else 120.6
    sand_why = Reason("the sheet's means are those of the five samples at 5 to 25 ft; KORVA's of the "
                      "thirty one-foot slices", fs_bound + 0.002) + sheet("E11", rs) + R["pi"]
    clay_why = sheet("E11", rc) + R["pi"]
    layer_sides(C, pb, L, B, published={sand.n: (rs, sand_why), clay.n: (rc, clay_why)})
    qb_why = sheet("E11", 113.1) + R["pi"] + R["zone"](0.0)
    r, j = g.design, jrow(C)
    C.key("QB, clay, Nc = 9 (E11)", "tons", j["qb"], r["qb"], 113.1, qb_why)
    both = Reason("from the parts", sand_why.bound + clay_why.bound + qb_why.bound)
    C.key("QU = ΣR + QB" + ("" if rounded or C.an.inp.bs else " (E11: 413.3)"), "tons", j["qu"], r["qu"],
          rs + rc + 113.1, both)
    factored = 0.55 * rs + 0.45 * rc + 0.40 * 113.1
    C.key("LRFD QU = 0.55 R~sand~ + 0.45 R~clay~ + 0.40 QB" + ("" if rounded or C.an.inp.bs else " (E11: 198.3)"),
          "tons", j["factored_qu"], r["factored_qu"], factored, both)
    return pb, factored, both


@problem("53-gec10-lm-e11", "GEC-10 2018 on layer means: the sheet's E11, a factored load of 190 tons passes",
         ["g18-layer-mean", "g18-lm-lrfd", "g18-alpha", "method2", "tz-clay", "g18-compare"])
def p53(C):
    C.say("The sheet's E11 on layer means (exclusions off, no scour, LM): submerged sand 0 to 30 ft "
          "(N60 = 20, γ′ = 62.6 lb/ft³) over clay (su,CIUC = 2000 lb/ft²), B = 4 ft, tip at 50 ft. Sand "
          "mean (N1)60 31.21 from five samples (C~N~ at its cap 2 at 5 ft), COV 20.26 %, φ′ = 41.25°, "
          "σ̄′v = 939 lb/ft², σ′p = 6001 lb/ft², OCR = 6.391, K0 = 1.157 (Kp = 4.870), β = 1.015, "
          "f~s~ = 953.0 lb/ft², RSN = 179.6 tons; clay α = 0.4799, f~s~ = 959.7 lb/ft², RSN = 120.6 "
          "tons; base 9 tsf, 113.1 tons; nominal 413.3 tons, factored (0.55, 0.45, 0.40) 198.3 tons: "
          "a factored load of 190 tons passes. " + RULE)
    pb, factored, why = e11(C, rounded=False)
    resistance_check(C, 190, factored, why)
    g = C.passes[0]
    # KORVA's walk puts the top layer's first t-z curve at the ground, where its capacity profile
    # starts from zero, and the next at a quarter of the layer (7.5 ft): the side load rises from
    # zero between them, where the sand's f~s~ on its means is uniform from the ground.
    fs_pub = fs_of_parts(pb, g.design["length"])
    d1 = pb.inp.layers[0].bottom_in / 4
    ramp = math.pi * g.D * 12 * d1 * 12 / 2 * fs_pub(d1) / 144 * C.f.ls_load
    walk_keys(C, pb, fs_pub=fs_pub, reason=lambda p: R["walk"](3.0) + Reason(
        f"the top layer's t-z curves of KORVA's walk rise from f~max~ = 0 at the ground to the layer's "
        f"f~s~ at {d1:g} ft (the capacity profile from zero at the ground), where the layer-mean f~s~ "
        f"of the published walk is uniform from the ground: half of {d1:g} ft of side load", ramp / p * 100))


@problem("54-gec10-lm-e11-round-phi", "GEC-10 2018 on layer means: E11 with φ′ rounded and the bottom 1B "
         "excluded, a factored load of 200 tons fails", ["g18-layer-mean", "g18-lm-lrfd", "g18-round-phi",
                                                         "g18-lm-exclusion", "exclusions"])
def p54(C):
    C.say("The sheet's E11 with φ′ rounded to a whole degree (41°: RSN = 178.7 tons) and the bottom "
          "1B (4 ft) of the clay excluded (RSN = 96.48 tons, the clay's part 30 to 46 ft), nominal and "
          "factored resistance from these and the base of 113.1 tons. A factored load of 200 tons "
          "fails. " + RULE)
    pb, factored, why = e11(C, rounded=True)
    resistance_check(C, 200, factored, why)
