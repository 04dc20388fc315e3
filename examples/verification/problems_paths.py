"""The verification problems of further computation paths of the 1999 methods: uplift of a
straight shaft, LRFD over several layers, t-z curves at the project's own depths, fractional and
SI exclusion lengths, the estimated Nc between its ends, the effective stress below the water
table in every soil type, the rock switches at their boundaries, the strong-rock socket over the
whole of its influence table and its side-transfer curves, a tip at the rock's top, the weak-rock
method over its charts, and decomposed rock with its modulus from N.

Each problem also asserts that it takes the path it is there for (the independent rule's own
values reach the range in question), so that a change of its inputs cannot lose the path unseen.
"""

import math

from problems import problem, R, jpass, jrow, jstep, rstep, rrow, walk_keys, mid_bound, socket_em_i
from independent import published as pub
from independent.capacity import Published
from independent.reasons import Reason
from independent.settlement import additional_curves
from independent.sockets import RQD_T, RQD_EM
from independent.rules import table


def covers(C, what, condition):
    """The problem takes the path `what` (a statement about the rule's own values)."""
    if not condition:
        C.failures.append(f"the problem no longer takes its path: {what}")
    else:
        C.say(f"Path taken: {what}.")


@problem("37-uplift-straight", "uplift of a straight shaft in sand over clay, water table at 12 ft",
         ["uplift-straight", "tz-uplift", "stress"])
def p37(C):
    pb = Published(C.p)
    g = C.passes[0]
    L = g.design["length"]
    C.say("Uplift (OR99): the side resistance times the reduction 0.7, no base; the weight of the "
          "straight shaft, γc = 150 lb/ft³, buoyant below the water table at 12 ft: "
          "W = (π/4) D² [150 L − 62.4 (L − 12)].")
    Wp = math.pi / 4 * 9 * (150 * L - 62.4 * (L - 12)) / 2000
    rounded = (3.142 / 4 * 9 * 150 * L - 0.7854 * 9 * 62.4 * (L - 12)) / 2000
    C.key("buoyant weight W", "tons", jrow(C)["qb"], rrow(C)["qb"], Wp,
          Reason("π taken as 3.142 in the volume and as 4 · 0.7854 in the buoyancy (KORVA's constants)",
                 abs(rounded / Wp - 1) * 100 + 0.001))
    qs = pb.side(L, g.D)
    C.key("QS (uplift, 0.7 of compression)", "tons", jrow(C)["qs"], rrow(C)["qs"], qs, R["steps"](1.2) + R["pi"])
    C.key("QS/2 + W", "tons", jrow(C)["allowable"], rrow(C)["allowable"], qs / 2 + Wp,
          Reason("from the differences of QS and W", 1.2))
    walk_keys(C, pb, reason=R["walk"](4.0))


@problem("38-lrfd-layers-tz-depths", "LRFD over three layers (base factor of the tip layer), t-z curves "
         "at the project's own depths, fractional exclusions, a base in sand of N = 55",
         ["lrfd-layers", "tz-user", "sand-base-n50", "excl-fraction"])
def p38(C):
    pb = Published(C.p)
    g = C.passes[0]
    C.say("LRFD QS sums φs of each step's layer, LRFD QB = φb of the layer at the tip times QB "
          "(AASHTO: the base factor follows the geomaterial at the base). Top length 2.5 ft, bottom "
          "length 2.5 ft (rounded to 3 ft, KORVA's rule). Below 25 ft sand with N = 55: q~b~ = 30 "
          "tons/ft² (OR99: 0.6 N60 ≤ 30; KORVA: 30 for N ≥ 50). t-z curves at 4, 10.5, 12 (the boundary of sand and clay: the layer above), 18 and 26 ft.")
    rows, jr = g.rows, jpass(C)["rows"]
    for L, phib in ((10, 0.5), (20, 0.4), (30, 0.45)):
        k = next(n for n, r in enumerate(rows) if r["length"] == L)
        C.key(f"φb at L = {L} ft (LRFD QB/QB)", "", jr[k]["factored_qb"] / jr[k]["qb"], rows[k]["factored_qb"] / rows[k]["qb"],
              phib, digits=3)
    covers(C, "rows with the tip in each of the three layers (φb 0.5, 0.4, 0.45)",
           {C.an.layer_at(r["length"]).n for r in rows} == {1, 2, 3})
    L = g.design["length"]
    C.key("QB at 30 ft (N = 55: 30 tons/ft²)", "tons", jrow(C)["qb"], rrow(C)["qb"], pb.base(L, g.D)[0], R["pi"])
    covers(C, "a sand base step with N ≥ 50", any(s.kind == 1 and s.N >= 50 for s in g.steps))
    ex = jpass(C)
    C.key("bottom exclusion (2.5 ft rounded)", "ft", ex["exclusion_bottom"], round(g.BEX), 2.5,
          Reason("the bottom length rounded to whole feet (KORVA's rule)", 20.0), digits=1)
    C.key("top exclusion", "ft", ex["exclusion_top"], C.an.inp.toplen, 2.5, digits=1)
    w, out = C.curves[0]
    mine = additional_curves(C.an, out)
    got = {c["line"]: c["curves"] for c in ex["additional_t_z_curves"]}
    C.check("t-z at own depths", "lines", len(got), len(mine))
    for line, curves in mine.items():
        gc = got.get(line, [])
        C.check("t-z at own depths", f"{line} number of curves", len(gc), len(curves))
        for cj, cm in zip(gc, curves):
            tag = f"{line} curve at {cm['depth']:g} ft"
            C.check("t-z at own depths", tag + " depth", cj["depth"], C.L(cm["depth"]))
            C.check("t-z at own depths", tag + " soil type", cj["soil_type"], cm["soil_type"])
            C.check("t-z at own depths", tag + " f_max", cj["max_load_transfer"], cm["fmax"] * C.f.tz, 1e2)
            for k in range(10):
                C.check("t-z at own depths", f"{tag} movement {k + 1}", cj["movement"][k], cm["movement"][k] * C.f.ls_move, 1e-2)
                C.check("t-z at own depths", f"{tag} load transfer {k + 1}", cj["load_transfer"][k],
                        cm["load_transfer"][k] * C.f.tz, 1e2)
    covers(C, "a t-z depth at a layer boundary (12 ft, sand above clay)",
           any(any(abs(d - l.bottom) < 1e-9 for l in C.an.inp.layers[:-1]) for d in C.an.inp.tz_depths))
    for d in (10.5, 18):
        cm = next(c for c in mine["trend"] if c["depth"] == d)
        cj = next(c for c in got["trend"] if abs(c["depth"] - d) < 1e-9)
        C.key(f"t-z f~max~ at {d:g} ft (trend)", "lb/in²", cj["max_load_transfer"], cm["fmax"], pb.fs(d) / 144,
              R["walk"](15.0, "the capacity profile: the unit side resistance of the table rows' steps joined "
                              "linearly, from zero at the ground (KORVA's rule)"), digits=3)
    walk_keys(C, pb, reason=R["walk"](6.0) + Reason("the bottom length rounded to 3 ft", 2.0))


@problem("39-si-clay-nc-exclusions", "SI clay: Nc estimated between z = 0 and its limit; top and bottom "
         "lengths in metres", ["clay-nc-slope", "excl-si", "clay-nc-est"])
def p39(C):
    g = C.passes[0]
    inp = C.an.inp
    C.say("Nc = 6 (1 + 0.2 z/DSTART) ≤ 9 at the layer ends (as entered: 0, 1.5 m and 4 m, DSTART = "
          "1.2 m = 3.937 ft), interpolated between them. The first two layers have Nc strictly "
          "between 6 and 9 at an end. Top length 1.5 m = 4.921 ft, bottom length 0.5 m = 1.640 ft, "
          "rounded to 2 ft; SI lengths converted with 3.2808 ft/m.")
    for n, il in enumerate(inp.layers[:2]):
        lj = C.res["project"]["layers"][n]["parameters"]["bearing_capacity_factor"]
        for end, key, z in ((0, "top", il.top_in), (1, "bottom", il.bottom_in)):
            C.key(f"Nc at the {key} of layer {n + 1} ({C.L(z):.2f} m)", "", lj[key], il.v["Nc"][end],
                  pub.nc_or99(z, 1.2 / 0.3048), R["si"], digits=4)
    covers(C, "an estimated Nc strictly between 6 and 9 at a layer end",
           any(6 < v < 9 for il in inp.layers for v in il.v["Nc"]))
    s = rstep(C, 10)
    cu_kpa = 80 + 10 * (10 - 4.921) / (13.123 - 4.921)
    C.key("Nc at 10 ft from the printed q~b~/cu", "", jstep(C, 10)["unit_base_resistance"] / C.stress(s.cu_tsf * 2000),
          s.nc, pub.nc_or99(10, 1.2 / 0.3048), R["nc"](12.0) + R["si"], digits=4)
    ex = jpass(C)
    C.key("top exclusion", "m", ex["exclusion_top"], C.L(inp.toplen), 1.5, R["si"], digits=4)
    C.key("bottom exclusion (whole feet)", "m", ex["exclusion_bottom"], C.L(round(g.BEX)), 0.5,
          Reason("the bottom length rounded to whole feet (KORVA's rule): 1.64 ft to 2 ft", 22.0), digits=4)
    C.key("first depth step", "m", ex["trace"][0]["depth"], C.L(g.steps[0].depth), 1.5 + 0.3048, R["si"], digits=4)


@problem("40-water-in-gravel-shale-igm", "the water table in gravelly sand; buoyant gravel, clay-shale "
         "and decomposed rock; the decomposed-rock socket with its modulus from N",
         ["stress-wt-types", "igm-e-from-n", "sock-igm", "gravelly", "gravel"])
def p40(C):
    pb = Published(C.p)
    C.say("Below the water table at 4 ft every foot adds γ − 62.4 lb/ft³ to the effective stress, "
          "in gravelly sand, clay-shale, gravel and decomposed rock alike. The decomposed rock has no "
          "Young's modulus: E = 22 pa N^0.82^ (OR99) with N at the tip, ρ = N~top~/N~bot~ = 50/70.")
    for z in (10, 18, 26, 34, 50):
        C.key(f"σ′v at {z} ft", "lb/ft²", jstep(C, z)["effective_stress"], rstep(C, z).sigv, pb.sv(z), digits=1)
    for z in (8, 22):
        C.key(f"f~s~ at {z} ft (β σ′v at the step's middle)", "lb/ft²", jstep(C, z)["unit_side_resistance"],
              rstep(C, z).fs * 2000, pb.fs(z), R["mid"](mid_bound(C, z, 125 if z < 10 else 132)), digits=1)
    method, rows, info = C.curves[0]
    covers(C, "a decomposed-rock socket with E from N", method == "decomposed_rock" and
           C.an.inp.get(C.passes[0].tip_layer, "EL")[1] <= 0.001)
    C.key("socket E (tons/ft²)", "", None, info["E"] / 2000, 22 * 2116.2 * info["N"] ** 0.82 / 2000,
          Reason("pa = 2115.7 lb/ft² in KORVA", 0.03), check=False, digits=1)
    cj = jpass(C)["load_settlement"]["curves"][0]["rows"]
    for n in (9, 14):
        C.key(f"socket point {n + 1}: head load", "tons", cj[n]["head_load"], rows[n][0])
        C.key(f"socket point {n + 1}: head movement", "in", cj[n]["head_movement"], rows[n][1], digits=4)


@problem("41-rock-switches", "strong rock at the 280 and 1000 lb/in² switches; concrete weaker than the rock",
         ["rock-switch", "rock-side-lo", "rock-side-hi", "rock-concrete", "rock-type4"])
def p41(C):
    pb = Published(C.p)
    C.say("qu = 40320 lb/ft² is 280 lb/in² exactly: KORVA's 0.15 qu = 6048 lb/ft² (at or below 280), "
          "2.5 √280 = 41.83 lb/in² = 6024 lb/ft² by HK79; just above, 40400 lb/ft² takes 2.5 √qu = "
          "6030 lb/ft², less than at 280 (the two rules cross at 278 lb/in²). Rock of 300000 lb/ft² "
          "with concrete of 144000 lb/ft²: the side takes the concrete's strength, the base the "
          "rock's. Type 4 at 1000 lb/in² exactly takes side resistance only, at 144100 lb/ft² base "
          "resistance only.")
    f = lambda qu: 144 * 2.5 * math.sqrt(qu / 144)
    C.key("f~s~ at 3 ft (qu = 280 lb/in²)", "lb/ft²", jstep(C, 3)["unit_side_resistance"], rstep(C, 3).fs * 2000,
          f(40320), R["rock-lo"](100 * (0.15 * 40320 / f(40320) - 1) + 0.01), digits=1)
    C.key("f~s~ at 9 ft (qu = 280.6 lb/in²)", "lb/ft²", jstep(C, 9)["unit_side_resistance"], rstep(C, 9).fs * 2000,
          f(40400), digits=1)
    C.key("f~s~ at 15 ft (concrete 1000 lb/in²)", "lb/ft²", jstep(C, 15)["unit_side_resistance"],
          rstep(C, 15).fs * 2000, f(144000), digits=1)
    C.key("q~b~ at 15 ft (the rock's qu)", "lb/ft²", jstep(C, 15)["unit_base_resistance"],
          rstep(C, 15).QB / rstep(C, 15).AB * 2000, pub.qb_rock_cfem(300000, 3, 0, 3)[0],
          Reason("2.3562 for 3π/4", 0.001), digits=0)
    C.key("f~s~ at 21 ft (type 4, 1000 lb/in²)", "lb/ft²", jstep(C, 21)["unit_side_resistance"],
          rstep(C, 21).fs * 2000, f(144000), digits=1)
    C.key("QB of a base at 21 ft (type 4, 1000 lb/in²)", "tons", jstep(C, 21)["base_resistance"], rstep(C, 21).QB, None)
    C.key("f~s~ at 30 ft (type 4, 1000.7 lb/in²)", "lb/ft²", jstep(C, 30)["unit_side_resistance"],
          rstep(C, 30).fs * 2000, None)
    C.key("QB (type 4, 1000.7 lb/in²)", "tons", jrow(C)["qb"], rrow(C)["qb"],
          pub.qb_rock_cfem(144100, 3, 0, 3)[0] * math.pi / 4 * 9 / 2000, R["pi"])


@problem("42-socket-soft-rock", "sand and clay over soft rock: the soil above moves beyond the peaks "
         "of its side-transfer curves", ["sock-family-far", "sock-ecem", "sock-rock-soil", "lengths"])
def p42(C):
    C.say("Rock of Ei = 20000 lb/in² (Ec/Em = 180) under 8 ft of sand and 8 ft of clay, three "
          "lengths. The socket's head movements reach w/D above 0.0103, where the clay curve has "
          "passed its peak, and above 0.0137, where the sand curve has; the upward walk reads both "
          "falling branches (families 1 and 2).")
    far = {"clay": 0.0, "sand": 0.0}
    for i, g in enumerate(C.passes):
        method, rows, info = C.curves[i]
        for k, v in info["rho_max"].items():
            far[k] = max(far[k], v)
        cj = jpass(C, i)["load_settlement"]["curves"][0]["rows"]
        C.key(f"L = {g.design['length']} ft: point 15 head load", "tons", cj[14]["head_load"], rows[14][0])
        C.key(f"L = {g.design['length']} ft: point 15 head movement", "in", cj[14]["head_movement"], rows[14][1], digits=4)
        C.key(f"L = {g.design['length']} ft: point 15 column 3 (family 2)", "tons", cj[14]["tip_load"], rows[14][2])
    covers(C, f"clay above the rock at w/D up to {far['clay']:.4f} (beyond 0.0103) and sand up to "
              f"{far['sand']:.4f} (beyond 0.0137)", far["clay"] > 0.0103 and far["sand"] > 0.0137)


@problem("43-socket-long", "strong rock from the surface: Ls/Ds of 15, 20 and 25 with Ec/Em below 10",
         ["sock-long", "sock-rock"])
def p43(C):
    C.say("A 2 ft socket of 50, 40 and 30 ft in rock of Ei = 1000000 lb/in² (Ec/Em = 3.6). KORVA "
          "reads I at Ls/Ds beyond 20 as 0.385 where Ec/Em is below 10 (its rule), the row of "
          "Ec/Em = 10 up to 20.")
    for i, g in enumerate(C.passes):
        method, rows, info = C.curves[i]
        C.key(f"L = {g.design['length']} ft: I (Ls/Ds = {info['Ls'] / info['Ds']:g})", "", None, info["I"],
              None, check=False, digits=4)
        socket_em_i(C, i)
    covers(C, "Ls/Ds above 20 with Ec/Em below 10", any(C.curves[i][2]["Ls"] / C.curves[i][2]["Ds"] > 20
                                                     for i in range(len(C.passes))))


@problem("44-socket-ec-em-rows", "soft jointed rock over stiff rock: the socket's Ec/Em through every "
         "row of the influence table", ["sock-ecem", "sock-rock-rqd", "sock-rock", "lengths"])
def p44(C):
    C.say("Rock of Ei = 5000 lb/in² and RQD 20 (Em/Ei = 0.11) to 20 ft over rock of 1000000 lb/in² "
          "and RQD 100; a 2 ft socket from the surface, lengths 40 to 16 ft by 2 ft. The socket's "
          "means of RQD and Ei, weighted by length, give Ec/Em from 6545 (above the last row, 5000) "
          "through 100 to 5000, 50 to 100 and 10 to 50.")
    rows_hit = set()
    for i, g in enumerate(C.passes):
        method, rows, info = C.curves[i]
        ratio = C.an.inp.ec_tsf / info["Em"]
        rows_hit.add(next(k for k, lim in enumerate((10, 50, 100, 5000, float("inf"))) if ratio < lim))
        C.key(f"L = {g.design['length']} ft: mean RQD", "%", None, info["rqd"], None, check=False, digits=2)
        C.key(f"L = {g.design['length']} ft: Ec/Em", "", None, ratio, None, check=False, digits=1)
        socket_em_i(C, i)
    covers(C, "Ec/Em in every interval of the influence table (10, 50, 100, 5000 and above)",
           rows_hit >= {1, 2, 3, 4})


@problem("45-rock-tip-at-top", "sand over strong rock with the tip at the rock's top (socket length 0)",
         ["sock-tip-top", "sock-rock-soil"])
def p45(C):
    method, rows, info = C.curves[0]
    C.say("The design length of 20 ft ends at the rock's top: the socket length is 0, and KORVA "
          "takes the tip layer's own RQD and Ei (its substitute for the weighted means), Em/Ei = "
          "0.73 at RQD 90 and I = 1.1 at Ls/Ds = 0.")
    covers(C, "a socket of length 0", info["Ls"] == 0)
    C.key("Em/Ei (RQD 90)", "", None, info["Em"] / info["Ei"], table(RQD_T, RQD_EM, 90), check=False, digits=3)
    C.key("I at Ls/Ds = 0", "", None, info["I"], 1.1, check=False, digits=3)
    cj = jpass(C)["load_settlement"]["curves"][0]["rows"]
    for n in (4, 14):
        C.key(f"point {n + 1}: head load", "tons", cj[n]["head_load"], rows[n][0])
        C.key(f"point {n + 1}: head movement", "in", cj[n]["head_movement"], rows[n][1], digits=4)


def weak_keys(C, depths):
    for z in depths:
        s = rstep(C, z)
        C.key(f"f~s~ at {z} ft", "lb/ft²", jstep(C, z)["unit_side_resistance"], s.fs * 2000, None, digits=1)
        C.key(f"QB of a base at {z} ft", "tons", jstep(C, z)["base_resistance"], s.QB, None)


@problem("46-weak-rough-open", "weak rock varying with depth, rough with open joints, slump 6 in",
         ["weak-depth", "weak-open", "weak-slump-low", "weak-rough", "sock-weak"])
def p46(C):
    C.say("qu from 15000 to 30000 lb/ft², Ei from 100000 to 300000 lb/in², RQD from 40 to 80 over "
          "the layer; condition 3 (rough, open joints: the modulus factor from row B); slump 6 in, "
          "between the fluid-concrete chart's rows of 5 and 6.89 in.")
    q = rstep(C, 20).weak
    covers(C, f"open joints (row B: Em/Ei {q['mf']:.3f} at RQD {q['rqd']:.0f}), slump {q['slump']:g} in",
           q["icond"] == 3 and 5 < q["slump"] < 6.89)
    covers(C, "qu, Ei and RQD varying with depth", rstep(C, 10).weak["qu"] != rstep(C, 40).weak["qu"])
    weak_keys(C, (10, 20, 40))
    sv = jpass(C)["load_settlement"]["socket_values"]
    method, rows, info = C.curves[0]
    C.key("socket curve's evaluations (printed)", "", sv["weak_rock_steps"], len(info["q"]), None, digits=0)
    C.key("their mean Ei, each at the tip (printed)", "lb/in²", sv["weak_rock_mean_modulus"],
          sum(q["Ei"] for q in info["q"]) / len(info["q"]) * 2000 / 144, None, digits=0)


@problem("47-weak-smooth-open-high", "smooth weak rock with open joints at the upper ends of its charts",
         ["weak-open", "weak-chart-ends", "weak-smooth", "weak-rqd"])
def p47(C):
    C.say("Condition 4 (smooth, open joints); slump 4 in, below the chart's first row (5 in); qu = "
          "120000 lb/ft², above the α chart's last row (104150) and qu/pa = 56.7 above the n chart's "
          "(48); σn/pa below its first column (1); 2000 Em/σn above its last (3000). Each lookup "
          "holds the chart's end value. The smooth socket's unit side resistance is fa,r = α qu "
          "tan φc/tan 30° · fa,r/fa: α · fa,r/fa follows from the printed f~s~.")
    q = rstep(C, 10).weak
    pa = 2115.7
    covers(C, "the charts' ends: slump < 5 in, qu > 104150 lb/ft², qu/pa > 48, σn/pa < 1, "
              "2000 Em/σn > 3000", q["slump"] < 5 and q["qu"] > 104150 and q["qu"] / pa > 48 and
           q["sn"] / pa < 1 and 2000 * q["Em"] / q["sn"] > 3000 and q["icond"] == 4)
    weak_keys(C, (5, 12))
    fac = q["qu"] * math.tan(math.radians(32)) / 0.57735187
    C.key("α · fa,r/fa from the printed f~s~ at 10 ft", "", jstep(C, 10)["unit_side_resistance"] / fac,
          q["alpha"] * q["red"], None, digits=4)


@problem("48-weak-smooth-low", "smooth weak rock at the lower ends of its charts, zc at its 40 ft limit",
         ["weak-chart-ends", "weak-smooth"])
def p48(C):
    C.say("Condition 2; slump 10 in, above the chart's last row (8.86 in); zc = min(40, L/2) = 40 "
          "ft, beyond the chart's last column (39.37 ft); qu = 8000 lb/ft², below the α chart's "
          "first row (10415) and qu/pa = 3.8 below the n chart's (5); 2000 Em/σn = 267 below its "
          "first column (400).")
    q = rstep(C, 50).weak
    pa = 2115.7
    covers(C, "the charts' other ends: slump > 8.86 in, zc > 39.37 ft, qu < 10415 lb/ft², "
              "qu/pa < 5, 2000 Em/σn < 400", q["slump"] > 8.86 and q["zc"] > 39.37 and
           q["qu"] < 10415 and q["qu"] / pa < 5 and 2000 * q["Em"] / q["sn"] < 400)
    weak_keys(C, (20, 50, 80))
    fac = q["qu"] * math.tan(math.radians(28)) / 0.57735187
    C.key("α · fa,r/fa from the printed f~s~ at 50 ft", "", jstep(C, 50)["unit_side_resistance"] / fac,
          q["alpha"] * q["red"], None, digits=4)


@problem("56-sand-beta-limit", "sand by the β method with β entered as 1.2, the side reaching its "
         "limit of 2.1 tons/ft²", ["beta-cap", "sand-beta"])
def p56(C):
    pb = Published(C.p)
    C.say("Side: β entered as 1.2 over the layer, f~s~ = β·σ′v ≤ 2.1 tons/ft² (OR99); no water. "
          "β σ′v reaches 4200 lb/ft² at σ′v = 3500 lb/ft², 28 ft: above it the limit holds. Base "
          "0.6 N60 = 18 tons/ft² (OR99).")
    for z in (20, 35):
        C.key(f"f~s~ at {z} ft", "lb/ft²", jstep(C, z)["unit_side_resistance"], rstep(C, z).fs * 2000, pb.fs(z),
              R["mid"](mid_bound(C, z, 125), "σ′v at the step's middle against σ′v at its depth"), digits=1)
    covers(C, "side steps at the 2.1 tons/ft² limit (β σ′v above it)",
           any(s.fs == 2.1 and s.coef * s.sigm / 2000 > 2.1 for s in C.passes[0].steps if s.kind == 1))
    walk_keys(C, pb, reason=R["walk"](3.0))



@problem("57-weak-smooth-corner", "clay over smooth weak rock with a slump of 5 in and a concrete head of 40 ft, "
         "the fluid-concrete chart's corner", ["weak-slump-corner", "weak-smooth"])
def p57(C):
    C.say("Clay to 70 ft over weak rock, condition 2 (smooth, closed joints); slump 5 in, the "
          "chart's first row; at the 80 ft tip zc = 40 ft (its limit), beyond the chart's last "
          "column (39.37 ft): M = 0.35, the chart's corner, and σn = 150 zc M = 2100 lb/ft².")
    q = rstep(C, 80).weak
    covers(C, "the fluid-concrete chart's corner: slump ≤ 5 in, zc ≥ 39.37 ft",
           q["slump"] <= 5 and q["zc"] >= 39.37 and q["icond"] == 2)
    weak_keys(C, (75, 80))
