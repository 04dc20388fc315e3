"""The verification problems of the GEC-10 2018 / AASHTO LRFD method set.

KORVA's per-step values are checked against its rule (independent/rules.py with
rules_gec10.py), whose equations are the published ones (independent/published_gec10.py): the
check of every step's chain is therefore also the check against the published equations at the
depth and stresses KORVA evaluates them at. The published column of the tables is the method
sheet's worked example where a problem reproduces it (E1 to E11 of the sheet, printed to four
significant figures), or the published equations integrated continuously over the shaft with
exact stresses and π (independent/capacity.py).
"""

import copy
import math

from problems import problem, R, jpass, jrow, jstep, capacity_keys
from independent.capacity import Published
from independent.reasons import Reason, printed
from independent import published as pub
from independent.rules import RuleAnalysis, G18_KINDS

def sheet(example, value, sig=4):
    """A value of the method sheet's worked example, printed to sig significant figures."""
    return Reason(f"the sheet's {example} prints {sig} significant figures", printed(value, sig))


def at_eval(C, ze, i=0):
    """The JSON trace step and the rule's step evaluated at the depth ze."""
    g = C.passes[i]
    k = next(n for n, s in enumerate(g.steps) if s.ze is not None and abs(s.ze - ze) < 1e-9)
    return jpass(C, i)["trace"][k], g.steps[k]


def chain_key(C, ze, name, member, published, reason=None, digits=4, i=0):
    st, s = at_eval(C, ze, i)
    C.key(f"{name} (evaluated at {ze:g} ft)", "", st["gec10"][member], s.gec10[member], published,
          reason, digits=digits)


def side_key(C, label, L, D, top, bottom, pub_value, reason, i=0):
    """The side resistance between two depths of the row of length L: KORVA's trace against the
    rule, beside a published value."""
    g = C.passes[i]
    tr = jpass(C, i)["trace"]

    def at(z):
        if z <= 0:
            return 0.0, 0.0
        k = C.an.qb_at(g, z)
        st = next(x for x, s in zip(tr, g.steps) if s is k)
        return st["side_resistance"], k.QS
    (kt, rt), (kb, rb) = at(top), at(bottom)
    C.key(label, C.u["load"], kb - kt, C.load(rb - rt), pub_value, reason)


def g18_capacity(C, pb, qb_reason):
    """QS and QB at the design length against the published equations integrated."""
    g = C.passes[0]
    capacity_keys(C, pb, reasons_qs=midpoint(C, pb, g.design["length"], g.D), reasons_qb=qb_reason,
                  show=("qs", "qb"))


def midpoint(C, pb, L, D, extra=None, HB=0.0):
    """The reason for QS against the published integral: the midpoint rule's bound, computed."""
    b = pb.midpoint_bound(L, D, HB) / max(pb.side(L, D, HB=HB), 1e-9) * 100
    r = Reason("one-foot steps evaluated at the middle of each slice (the midpoint rule; its effect "
               "on the published f~s~)", b + 0.002)
    return r + R["pi"] if extra is None else r + R["pi"] + extra


# ---- the problems ---------------------------------------------------------------------------

@problem("28-gec10-beta-e4", "GEC-10 2018: the rational beta method per depth step (E1, E4)",
         ["g18-beta", "g18-sand-base", "excl-fraction"])
def p28(C):
    pb = Published(C.p)
    C.say("The profile of the sheet's E1 and E4: γ = 120 lb/ft³ to the water table at 10 ft, 125 "
          "(γ′ = 62.6) below, N60 = 24, no scour. The top length of 10.5 ft puts the steps at 11.5, "
          "12.5, … ft, so that the slices' middles, where the 2018 chain is evaluated, fall on whole "
          "feet: the step at 31.5 ft is evaluated at 31 ft, the depth of E4. Chain (BTCL18 App. A): "
          "C~N~ = (pa/σ′v)^0.5^ ≤ 2, (N1)60 = C~N~ N60, φ′ = 27.5 + 9.2 log (N1)60, σ′p = 0.47 pa "
          "N60^0.6^, OCR = σ′p/σ′v ≥ 1, K0 = (1 − sin φ′) OCR^sin φ′^ ≤ Kp, β = K0 tan φ′, f~s~ = β σ′v.")
    e4 = [("σ′v", "effective_stress_before_scour", 2514.6, 5), ("(N1)60", "n1_60", 22.02, 4),
          ("φ′", "friction_angle", 39.85, 4), ("σ′p", "preconsolidation_stress", 6695, 4),
          ("OCR", "ocr", 2.662, 4), ("K0", "k0", 0.6727, 4), ("β", "beta", 0.5615, 4),
          ("f~s~", "unit_side_resistance", 1412, 4)]
    for name, m, v, sig in e4:
        chain_key(C, 31, name, m, v, sheet("E4", v, sig))
    for z, sv, cn in ((22, 1951.2, 1.041), (27, 2264.2, 0.9667), (32, 2577.2, 0.9061), (37, 2890.2, 0.8556)):
        chain_key(C, z, "σ′v (E1)", "effective_stress_before_scour", sv, sheet("E1", sv, 5))
        chain_key(C, z, "C~N~ (E1)", "overburden_factor", cn, sheet("E1", cn, 4))
    chain_key(C, 27, "(N1)60 with N60 = 24 (E1)", "n1_60", 23.20, sheet("E1", 23.20, 4))
    g = C.passes[0]
    L = g.design["length"]
    C.say("KORVA's one-foot grid (technical manual, Layer depths on the one-foot grid): the layer "
          "holding the top length of 10.5 ft takes int(45) − int(10.5) = 35 steps at 11.5, 12.5, … "
          "45.5 ft, each for the slice from z − 1 to z, and the row of length L reads the step whose "
          "depth rounds to L: the row of 40 ft reads the step at 39.5 ft and credits the side "
          "resistance from 10.5 to 39.5 ft. The last step of the layer, at 45.5 ft, reaches half a "
          "foot into the layer below, whose first step (46 ft, the slice 45 to 46 ft) takes its "
          "place in the table. The published column integrates from the top length to the tip; "
          "the half foot the grid leaves out is the reason of the difference, with its size as "
          "the bound.")
    capacity_keys(C, pb, reasons_qs=midpoint(C, pb, L, g.D) + grid_reason(C, pb, L, g.D),
                  reasons_qb=R["pi"] + zone_steps(pb, L, g.BD), show=("qs", "qb"))


def grid_reason(C, pb, L, D, i=0):
    """The documented grid of a fractional top length: the row of length L reads the step whose
    depth rounds to L, so its side resistance ends there and not at the tip. The bound is the
    published side resistance between the two depths, in percent of the published QS."""
    z = C.an.row_step(C.passes[i], L).depth
    a, b = sorted((z, L - C.an.inp.bs))
    part = math.pi * D * pub.integrate_pieces(pb.fs, [a, b]) / 2000
    return Reason(f"KORVA's one-foot grid of a fractional top length: the row of length {L:g} ft reads the "
                  f"step at {z:g} ft, whose slice ends {abs(b - a):g} ft from the published side's end",
                  part / pb.side(L, D) * 100 + 0.002)


def zone_steps(pb, L, Bb):
    return Reason("the zone's mean blow count from its one-foot steps, each at the step's depth "
                  "(KORVA's rule); the publication averages over 2B", pb.zone_sampling_bound(L, Bb) + 0.002)


@problem("29-gec10-scour-e2", "GEC-10 2018: scour of 8 ft (E2) and the comparison of method sets",
         ["g18-beta", "g18-scour", "g18-compare"])
def p29(C):
    pb = Published(C.p)
    C.say("The layer of the sheet's E2: sand 20 to 40 ft, submerged (γ′ = 62.6 lb/ft³), N60 = 22, "
          "φ′ = 36° given, scour 8 ft, B = 4 ft. OCR takes the stress before scour, f~s~ the stress "
          "after it (σ′v,post = σ′v,pre − σ′v,pre(8 ft)). E2's per-depth value: twenty one-foot "
          "slices at their middles, RSN = 104.7 tons. Above it sand with N60 from 15 to 25, the "
          "scour inside it; below clay for the base.")
    side_key(C, "RSN of the layer 20 to 40 ft (E2, per depth)", 40, 4, 20, 40, 104.7,
             sheet("E2", 104.7) + R["pi"])
    chain_key(C, 29.5, "σ′v after scour", "effective_stress_after_scour", 29.5 * 62.6 - 8 * 62.6)
    g18_capacity(C, pb, R["pi"] + R["zone"](0.0))


@problem("30-gec10-clay-e6", "GEC-10 2018: clay by the alpha method, UU and CIUC strengths (E6, E11)",
         ["g18-alpha"])
def p30(C):
    C.say("Clay, α = 0.30 + 0.17/(su,CIUC/pa), f~s~ = α su,CIUC (BTCL18 Fig. 10-6); a UU strength "
          "converted by su(UU)/su(CIUC) = 0.911 + 0.499 log(su/σ′v) (Chen and Kulhawy 1993). The top "
          "length of 0.5 ft puts the first layer's evaluations on whole feet: at 20 ft σ′v = 2500 "
          "lb/ft², the sheet's E6 (su = 1500 lb/ft², UU). Layer 2 is E11's clay (CIUC 2000 lb/ft²), "
          "layers 3 and 4 reach E6's further values, su,CIUC = 300 lb/ft² (α = 1.499, a warning) "
          "and 4000 lb/ft², and su,CIUC/pa up to 2.74 (a warning).")
    for name, m, v in (("σ′v", "effective_stress_before_scour", 2500), ("UU ratio", "conversion_ratio", 0.8003),
                       ("su,CIUC", "ciuc_strength", 1874), ("α", "alpha", 0.4919),
                       ("f~s~", "unit_side_resistance", 922.0)):
        chain_key(C, 20, name + " (E6, UU)", m, v, sheet("E6", v))
    chain_key(C, 45.5, "α (E11, CIUC 2000)", "alpha", 0.4799, sheet("E11", 0.4799))
    chain_key(C, 45.5, "f~s~ (E11)", "unit_side_resistance", 959.7, sheet("E11", 959.7))
    chain_key(C, 60.5, "α at su,CIUC = 300 (E6)", "alpha", 1.499, sheet("E6", 1.499))
    chain_key(C, 70.5, "α at su,CIUC = 4000 (E6)", "alpha", 0.3899, sheet("E6", 0.3899))
    chain_key(C, 70.5, "f~s~ at su,CIUC = 4000 (E6)", "unit_side_resistance", 1560, sheet("E6", 1560))
    codes = {m["code"]: m["text"] for m in C.res["messages"]}
    for code, layer, value in (("layer_alpha_of_the_gec_correlation_exceeds_at", 3, "1.499"),
                               ("layer_su_ciuc_pa_exceeds_beyond_the_range", 4, "2.741")):
        text = codes.get(code, "")
        if f"LAYER {layer}" not in text or value not in text:
            C.failures.append(f"the warning {code} for layer {layer} with {value}: {text!r}")
    C.say("KORVA warns for layer 3 (largest α 1.499) and layer 4 (largest su,CIUC/pa = 5800/2116 = "
          "2.741); both warnings are checked in the message file.")


@problem("31-gec10-uc-rock-e9", "GEC-10 2018: scour inside a slice, UC clay, rock side C (pa qu)^0.5 (E9)",
         ["g18-alpha", "g18-rock", "g18-scour"])
def p31(C):
    pb = Published(C.p)
    C.say("Scour at 6.3 ft cuts the slice 6 to 7 ft: its 0.7 ft below the scour are evaluated at "
          "6.65 ft. The sand's side limit (40 lb/ft²) applies to the unit side resistance before the "
          "slice's scaling. UC clay: su(UC)/su(CIUC) = 0.893 + 0.513 log(su/σ′v). Rock 30 to 40 ft, "
          "qu = 250000 lb/ft² (E9): f~s~ = (pa qu)^0.5^ = 23000 lb/ft², a 10 ft socket of 4 ft "
          "carries 1445 tons. Below, strong rock of type 4 with C = 1.9, qu 100000 to 200000 lb/ft² "
          "and concrete 576000 to 150000 lb/ft²: side resistance only where qu ≤ 1000 lb/in².")
    st, s = at_eval(C, 6.65)
    C.key("f~s~ of the slice 6 to 7 ft: min(f~s~, 40) over its 0.7 ft", "lb/ft²", st["unit_side_resistance"],
          s.fs_unit * 2000, min(40.0, s.gec10["unit_side_resistance"]), None, digits=3)
    C.key("side resistance down to 7 ft: the slice's π · 4 · 0.7 · 40 lb/ft²", "tons", st["side_resistance"],
          s.QS, math.pi * 4 * 0.7 * 40 / 2000, R["pi"], digits=4)
    chain_key(C, 30.5, "f~s~ in rock (E9)", "unit_side_resistance", 23000, sheet("E9", 23000, 3))
    side_key(C, "R of the socket 30 to 40 ft (E9)", 40, 4, 30, 40, 1445, sheet("E9", 1445) + R["pi"])
    g = C.passes[0]
    L = g.design["length"]
    capacity_keys(C, pb, reasons_qs=midpoint(C, pb, L, g.D),
                  reasons_qb=R["pi"] + Reason("type 4 takes no base resistance where qu ≤ 1000 lb/in² "
                                              "(KORVA's rule); CFEM gives it", 100.0), show=("qs", "qb"))


@problem("32-gec10-sand-base-e8", "GEC-10 2018: the sand base from the mean blow count (E8)",
         ["g18-sand-base", "g18-compare"])
def p32(C):
    C.say("qBN = 0.60 N̄60 tsf ≤ 30 with N̄60 the arithmetic mean over the eight one-foot steps "
          "of 2B below a 4 ft base (BTCL18 App. A p. A-11). Below 30 ft the blow counts are 28, 34, "
          "40 and 55 in 2 ft layers (E8: N̄ = 39.25, 23.55 tsf, RBN = 295.9 tons), below 38 ft 48, "
          "56, 62 and 70 (N̄ = 59, 35.4 tsf limited to 30, 377.0 tons). The option for large and "
          "shallow bases is on: the 2018 base takes neither reduction; the 1999 set of the "
          "comparison does.")
    for i, (L, v) in enumerate(((38, 377.0), (30, 295.9))):
        g = C.passes[i]
        C.key(f"RBN at L = {L} ft (E8)", "tons", jrow(C, i)["qb"], g.design["qb"], v, sheet("E8", v) + R["pi"])


@problem("33-gec10-lrfd-design-load", "GEC-10 2018: LRFD design length on the factored resistance (E11)",
         ["g18-lrfd", "g18-alpha", "g18-compare"])
def p33(C):
    pb = Published(C.p)
    g = C.passes[0]
    L = g.design["length"]
    rows = g.rows
    C.say("The profile of the sheet's E11 evaluated per step: submerged sand 0 to 30 ft (N60 = 20) "
          "over clay (CIUC 2000 lb/ft²), B = 4 ft, the bottom 1B excluded (Lle = 4 ft), φs = 0.55 "
          "and 0.45, φb = 0.50 (sand) and 0.40 (clay). Under the 2018 set with LRFD the design "
          "length is the first whose factored resistance reaches the factored load, 190 tons: "
          f"{L} ft; the 1999 set searches QDN > 190 tons and does not reach it in the profile.")
    C.key("design length", "ft", jpass(C)["design_length"], L, None)
    C.key("LRFD QU at the design length", "tons", jrow(C)["factored_qu"], g.design["factored_qu"], None)
    C.key("LRFD QU one foot shorter", "tons", jpass(C)["rows"][-2]["factored_qu"], rows[-2]["factored_qu"], None)
    side_key(C, f"RSN of the clay 30 to 50 ft at L = {L} ft (E11)", L, 4, 30, 50, 120.6, sheet("E11", 120.6) + R["pi"])
    k50 = next(n for n, r in enumerate(rows) if r["length"] == 50)
    k34 = next(n for n, r in enumerate(rows) if r["length"] == 34)
    C.key("QB at L = 50 ft, Nc = 9 (E11)", "tons", jpass(C)["rows"][k50]["qb"], rows[k50]["qb"], 113.1,
          sheet("E11", 113.1) + R["pi"])
    C.key("QS(50 ft) − QS(34 ft): the clay, the bottom 4 ft excluded (E11)", "tons",
          jpass(C)["rows"][k50]["qs"] - jpass(C)["rows"][k34]["qs"], rows[k50]["qs"] - rows[k34]["qs"], 96.48,
          sheet("E11", 96.48) + R["pi"])
    g18_capacity(C, pb, R["pi"] + R["zone"](0.0))


@problem("34-gec10-sand-edges", "GEC-10 2018: sand at the passive limit, the OCR floor and m = 0.8 (E3, E5)",
         ["g18-beta"])
def p34(C):
    C.say("φ′ given at the layer's ends (30° and 38°) replaces 27.5 + 9.2 log (N1)60. Near the "
          "surface σ′p/σ′v is large: at 0.5 ft OCR = 66 and K0 = 0.5 · 66^0.5^ = 4.06 is limited "
          "to Kp = tan² 60° = 3.000 (E3); C~N~ is limited to 2 down to σ′v = pa/4 = 529 lb/ft² "
          "(E1's cap). Deeper, σ′v exceeds σ′p = 3959 lb/ft² (N60 = 10, E3): OCR is 1 and "
          "K0 = 1 − sin 38° = 0.3843 (E3). Layer 3 takes m = 0.8: σ′p = 0.47 pa 32^0.8^ = 15910 "
          "lb/ft² (E5).")
    chain_key(C, 0.5, "Kp, φ′ = 30° (E3)", "kp", 3.000, sheet("E3", 3.000))
    chain_key(C, 0.5, "β = Kp tan 30° (K0 = 4.06 above Kp)", "beta", 3 * math.tan(math.radians(30)))
    chain_key(C, 3.5, "C~N~ at its limit (E1)", "overburden_factor", 2.000, sheet("E1", 2.000))
    chain_key(C, 49.5, "σ′p, N60 = 10 (E3)", "preconsolidation_stress", 3959, sheet("E3", 3959))
    chain_key(C, 49.5, "OCR (floor)", "ocr", 1.0)
    chain_key(C, 49.5, "K0 at OCR = 1 (E3)", "k0", 0.3843, sheet("E3", 0.3843))
    chain_key(C, 70.5, "σ′p with m = 0.8, N60 = 32 (E5)", "preconsolidation_stress", 15910, sheet("E5", 15910))


@problem("35-gec10-si-uplift-bell", "GEC-10 2018: SI units, uplift of a belled shaft, scour",
         ["g18-uplift", "g18-scour", "g18-alpha"])
def p35(C):
    pb = Published(C.p)
    C.say("SI input (scour 1.5 m = 4.92 ft, water table 3 m). In uplift the 2018 unit side "
          "resistance is multiplied by the reduction factor (0.8) and, the shaft being belled, by "
          "Bb/B = 2, as the technical manual states; OR99 take the uplift side as a fraction of the "
          "compression side and give the bell its own bearing, so the published column has the "
          "factor 0.8 only. The gravel below keeps the 1999 method of Rollins et al. (2005) on the "
          "stress after scour.")
    st, s = at_eval(C, 10.5)
    C.key("f~s~ at 10.5 ft: 0.8 · 2 · f~s~(chain)", "kN/m²", st["unit_side_resistance"], C.stress(s.fs_unit * 2000),
          C.stress(0.8 * pb.fs_gec10(pb.layer(10.5), 10.5)), R["bell-uplift"](100.01) + R["si"] +
          Reason("the stress grid of whole feet takes the buoyant weight for the whole foot 9 to 10 ft, "
                 "the water table lying at 9.84 ft (KORVA's rule): σ′v −4.2 %", 6.0))
    g = C.passes[0]
    C.key("buoyant weight W (the QB column)", "kN", jrow(C)["qb"], C.load(g.design["qb"]), None)


@problem("36-gec10-scour-1999-types", "GEC-10 2018: scour through layers that keep a 1999 method",
         ["g18-scour", "g18-compare"])
def p36(C):
    pb = Published(C.p)
    C.say("Gravelly sand, gravel, clay-shale and decomposed rock keep their 1999 methods under the "
          "2018 set, but lose their side resistance above the scour depth (6.6 ft, inside the "
          "slice 6 to 7 ft) and take the effective stress after scour below it. The β methods take "
          "it at the middle of the part of the slice below the scour; decomposed rock at the step. "
          "The 1999 set of the comparison ignores the scour.")
    s7 = C.an.qb_at(C.passes[0], 7)
    j7 = next(x for x, y in zip(jpass(C)["trace"], C.passes[0].steps) if y is s7)
    C.key("f~s~ of the slice 6 to 7 ft (gravelly sand), over its 0.4 ft", "lb/ft²", j7["unit_side_resistance"],
          s7.fs_unit * 2000, pb.fs(6.8), Reason("β at the step's depth 7 ft against β at 6.8 ft", 1.5), digits=2)
    C.key("its side resistance: π · 3 · 0.4 · f~s~", "tons", j7["side_resistance"], s7.QS,
          math.pi * 3 * 0.4 * pb.fs(6.8) / 2000, Reason("β at the step's depth 7 ft against β at 6.8 ft", 1.5)
          + R["pi"], digits=4)


@problem("49-gec10-asd-design-load", "GEC-10 2018: a design load with ASD, QDN on the 2018 resistances",
         ["g18-asd", "g18-compare", "g18-alpha", "g18-beta"])
def p49(C):
    g = C.passes[0]
    C.say("With ASD the design length under the 2018 set is the first whose QDN = QS/2.5 + QB/3 "
          "exceeds the design load, as under 1999 (the manual: ASD on GEC-10 nominal resistances); "
          "each set of the comparison has its own design length.")
    C.key("design length", "ft", jpass(C)["design_length"], g.design["length"], None, digits=0)
    C.key("QDN at the design length", "tons", jrow(C)["allowable"], g.design["allowable"], None)
    C.key("QDN one foot shorter", "tons", jpass(C)["rows"][-2]["allowable"], g.rows[-2]["allowable"], None)


@problem("50-fhwa1999-with-scour", "FHWA 1999 with a scour depth: ignored, and used by the 2018 set it is "
         "compared with", ["g18-scour", "g18-compare", "scour-1999"])
def p50(C):
    C.say("The 1999 methods ignore the scour depth and the message file says so; the comparison's "
          "2018 set takes it (no side resistance above 5 ft, the stress after scour below).")
    codes = [m["code"] for m in C.res["messages"]]
    if not any(c.startswith("the_scour_depth_applies_to_the_gec") for c in codes):
        C.failures.append(f"no message that the 1999 methods ignore the scour depth: {codes}")
    g = C.passes[0]
    plain = copy.deepcopy(C.p)
    plain.scour_depth, plain.compare_sets = 0.0, False
    ref = RuleAnalysis(plain).run()[0]
    C.key("QS at the design length, with and without the scour depth", "tons", jrow(C)["qs"],
          ref.design["qs"], None)


@problem("55-gec10-scour-in-decomposed-rock", "GEC-10 2018: decomposed rock cut by the scour depth, the stress "
         "below two diameters under the design depth", ["g18-scour", "g18-igm-scour"])
def p55(C):
    pb = Published(C.p)
    g = C.passes[0]
    il = C.an.inp.layers[0]
    zs = C.an.inp.scour
    zm = (zs + il.bottom) / 2
    C.say("Decomposed rock keeps its 1999 method (OTH96 with KORVA's rules) under the 2018 set and "
          "takes the stress after scour. Down to two diameters below the design depth (20 + 2·3 = 26 "
          "ft) that is the stress at the step; deeper, KORVA's rule takes the stress at the middle of "
          f"the layer, here of its part below the scour depth of 4.5 ft: at {zm:g} ft, from the mean "
          "unit weight, less the stress at the scour depth.")
    for z in (12, 40):
        s = C.an.qb_at(g, z)
        at_mid = z >= 26
        C.key(f"stress the method takes at {z} ft (after scour, at {zm if at_mid else z:g} ft)", "lb/ft²", None,
              s.igm_stress, pb.sv(zm if at_mid else z) - pb.sv(zs), check=False, digits=1)
        C.key(f"f~s~ at {z} ft", "lb/ft²", jstep(C, z)["unit_side_resistance"], s.fs_unit * 2000, None, digits=1)
