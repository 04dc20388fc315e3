"""The outputs of the GEC-10 2018 method set (technical manual, The GEC-10 2018 / AASHTO LRFD
method set; docs/results-json.md) that the problems' own checks of the chain and of the comparison
(problems_gec10.py: every step's chain, method_comparison) leave: the project's set and options,
each layer's inputs, the side method, coefficient and angle of the trace's steps, the stress after
scour of the steps without a chain, the report's section of the set (each layer's chain) and the
report's comparison of the method sets, against the independent rules (rules.py, rules_gec10.py).
"""

from .members import same, count
from .method_sets import other_set, side_by_layer, sets_of, unit_side_by_depth
from .project import SAND, CLAY, ROCK_EITHER, ROCK, settings_section
from .rules import Step

OWN = {SAND: ("beta", "beta_gec10_2018"), CLAY: ("alpha", "alpha_gec10_2018"),
       ROCK_EITHER: ("rock", "rock_gec10_2018"), ROCK: ("rock", "rock_gec10_2018")}


def settings_of(p):
    """The project's settings section as a dictionary (what its file holds)."""
    lines = settings_section(p)[2:-1]
    return dict(line.split(" = ", 1) for line in lines)


def method_settings(settings):
    """The settings of the analysis (not the calculation report's document fields and loads, nor
    the section's version)."""
    return {k: v for k, v in settings.items() if not k.startswith(("report.", "load.")) and k != "version"}


def not_used(C, lay):
    """The echo's 1999 values that the 2018 set does not use (marked "(NOT USED)"): sand's side
    procedure, coefficient and friction angle from N (not one the user gives at both ends), clay's
    alpha."""
    if not C.p.gec10:
        return set()
    if lay.kind == SAND:
        given = lay.at(0, "phi") > 0 and lay.at(1, "phi") > 0
        return {"procedure", "coef"} | (set() if given else {"phi"})
    if lay.kind == CLAY:
        return {"coef"}
    return set()


def project_members(C, j):
    """The set and its options, and per layer `gec10_inputs`, only when the settings section
    differs from its defaults."""
    g = "project echo"
    p = C.p
    if not method_settings(C.settings):
        for key in ("method_set", "scour_depth", "compare_method_sets", "gec10_evaluation", "gec10_round_phi"):
            same(C, g, key, key in j, False)
        for k, lj in enumerate(j["layers"]):
            same(C, g, f"layer {k + 1} gec10 inputs", "gec10_inputs" in lj, False)
        return
    same(C, g, "method set", j["method_set"], p.method_set)
    C.check(g, "scour depth", j["scour_depth"], p.scour_depth)
    same(C, g, "compare method sets", j["compare_method_sets"], bool(p.compare_sets))
    same(C, g, "evaluation", j["gec10_evaluation"],
         "layer_mean" if p.settings.get("gec10.evaluation") == "layer_mean" else "per_step")
    same(C, g, "round phi", j["gec10_round_phi"], p.settings.get("gec10.round_phi") == "1")
    for k, (lay, lj) in enumerate(zip(p.layers, j["layers"])):
        gi = lj["gec10_inputs"]
        want = {"method": "gec10_2018" if lay.kind in OWN else "fhwa_1999"}
        if lay.kind == SAND:
            want["sand_m"] = 0.6 if lay.sand_m is None else lay.sand_m
        if lay.kind == CLAY:
            want["strength_test"] = lay.strength_test or "UU"
        if lay.kind in (ROCK_EITHER, ROCK):
            want["rock_c"] = 1.0 if lay.rock_c is None else lay.rock_c
        same(C, g, f"layer {k + 1} gec10 inputs", {key: gi[key] for key in gi}, want)


def step_fields(C, s, il):
    """(side method, side coefficient, angle, estimated) of a step of the set's own methods; None
    for a layer type that keeps its 1999 method."""
    if il.kind not in OWN:
        return None
    ch = getattr(s, "gec10", None)
    if il.kind == SAND:
        return OWN[SAND][1], ch["beta"] if ch else 0.0, ch["friction_angle"] if ch else 0.0, True
    if il.kind == CLAY:
        return OWN[CLAY][1], ch["alpha"] if ch else 0.0, 0.0, True
    return OWN[il.kind][1], ch["c"] if ch else 0.0, 0.0, False


G18_METHOD = {SAND: "beta", CLAY: "alpha", ROCK_EITHER: "rock", ROCK: "rock"}
STRESS_MEMBERS = {"effective_stress_before_scour", "effective_stress_after_scour",
                  "preconsolidation_stress", "unit_side_resistance", "undrained_shear_strength",
                  "ciuc_strength", "strength"}


def chain_checks(C):
    """Every step of every pass under the 2018 set: the member gec10 of the JSON trace against
    the rule: its method, the slice below the scour depth, the chain where the step has one (at
    its evaluation depth, or over the part of its layer the means are taken over), and otherwise
    the stress after scour at the step's depth (what a 1999 method takes)."""
    if not C.p.gec10:
        return
    grp = "GEC-10 2018 chain"
    zs = C.an.inp.scour
    for i, g in enumerate(C.passes):
        trace = C.res["passes"][i]["trace"]
        for n, s in enumerate(g.steps[:len(trace)]):
            st = trace[n]
            tag = f"pass {i + 1} step {s.depth:g}"
            gj = st["gec10"]
            own = s.kind in G18_METHOD
            same(C, grp, tag + " method", gj["method"], G18_METHOD[s.kind] if own else "fhwa_1999")
            C.check(grp, f"{tag} slice below scour", gj["slice_below_scour"], C.L(s.frac))
            ch = getattr(s, "gec10", None) if own else None
            if ch is None:
                after = C.an.sig(s.depth) - C.an.sig(zs) if zs > 0 else C.an.sig(s.depth)
                C.check(grp, tag + " stress after scour", gj["effective_stress_after_scour"],
                        C.stress(after if s.depth > zs else 0.0), 1e3)
                same(C, grp, tag + " members", sorted(gj), ["effective_stress_after_scour", "method",
                                                           "slice_below_scour"])
                continue
            where = ("mean_from", "mean_to") if "mean_from" in ch else ("evaluated_at",)
            same(C, grp, tag + " members", sorted(gj), sorted(set(ch) | {"method", "slice_below_scour"}))
            for k in where:
                C.check(grp, f"{tag} {k}", gj[k], C.L(ch[k]))
            for k, v in ch.items():
                if k in where:
                    continue
                if isinstance(v, bool):
                    same(C, grp, f"{tag} {k}", gj[k], v)
                else:
                    conv = C.stress if k in STRESS_MEMBERS else (lambda x: x)
                    C.check(grp, f"{tag} {k}", gj[k], conv(v), 1e3)


# ---- the report ---------------------------------------------------------------------------------

# The report's chain per layer: its lines (without "MEAN ") and the chain's member each shows, the
# kind of value and its "(*)" mark ("phi": marked when φ′ is estimated).
SAND_LINES = [("EFFECTIVE STRESS BEFORE SCOUR", "effective_stress_before_scour", "stress", False),
              ("EFFECTIVE STRESS AFTER SCOUR", "effective_stress_after_scour", "stress", False),
              ("BLOWS PER FOOT N60", "n60", "", False), ("OVERBURDEN CORRECTION CN", "overburden_factor", "", True),
              ("CORRECTED BLOWS PER FOOT (N1)60", "n1_60", "", True),
              ("COEFFICIENT OF VARIATION OF (N1)60", "cov%", "", True),
              ("FRICTION ANGLE FROM (N1)60 BEFORE ROUNDING", "friction_angle_before_rounding", "", True),
              ("INTERNAL FRICTION ANGLE PHI'", "friction_angle", "", "phi"),
              ("INTERFACE ANGLE DELTA", "interface_angle", "", "phi"),
              ("PRECONSOLIDATION STRESS EXPONENT - M", "m", "", False),
              ("PRECONSOLIDATION STRESS", "preconsolidation_stress", "stress", True),
              ("OVERCONSOLIDATION RATIO", "ocr", "", True), ("EARTH PRESSURE COEFFICIENT K0", "k0", "", True),
              ("SKIN FRICTION COEFFICIENT- BETA", "beta", "", True),
              ("UNIT SIDE RESISTANCE", "unit_side_resistance", "stress", False)]
CLAY_LINES = [("EFFECTIVE STRESS BEFORE SCOUR", "effective_stress_before_scour", "stress", False),
              ("UNDRAINED SHEAR STRENGTH", "undrained_shear_strength", "stress", False),
              ("CIUC-EQUIVALENT STRENGTH", "ciuc_strength", "stress", "converted"),
              ("STRENGTH REDUCTION FACTOR-ALPHA", "alpha", "", True),
              ("UNIT SIDE RESISTANCE", "unit_side_resistance", "stress", False)]
ROCK_LINES = [("ROCK OR CONCRETE STRENGTH", "strength", "stress", False),
              ("SIDE RESISTANCE COEFFICIENT - C", "c", "", False),
              ("UNIT SIDE RESISTANCE", "unit_side_resistance", "stress", False)]
BASE_TEXT = {SAND: "BASE IN THIS LAYER: 0.60 N60 TSF, N60 THE MEAN OVER 2 BASE DIAMETERS, AT MOST 30 TSF",
             CLAY: "BASE IN THIS LAYER: FHWA 1999 METHOD", ROCK_EITHER: "BASE IN THIS LAYER: FHWA 1999 METHOD",
             ROCK: "BASE IN THIS LAYER: FHWA 1999 METHOD"}
METHOD_TEXT = {SAND: "GEC-10 2018 BETA METHOD", CLAY: "GEC-10 2018 ALPHA METHOD",
               ROCK_EITHER: "GEC-10 2018 ROCK SOCKET", ROCK: "GEC-10 2018 ROCK SOCKET"}


def chain_at(C, il, z):
    """The rules' chain of a layer at a depth z (the middle of its part below the scour depth)."""
    an = C.an
    s = Step()
    s.ze = z
    zs = an.inp.scour
    an.gec10_side(s, il, il.bottom - il.top, an.sig, an.sig(zs) if zs > 0 else 0.0, 0.0)
    return s.gec10


def report_section(C, r):
    """The report's section of the set: the scour depth and, per sand and clay layer, its chain:
    on layer means that of the layer's whole part below the scour depth (the means of the depth
    loop's last step in the layer), per step the chain at the middle of that part."""
    from .outputs import printed, labelled
    inp = C.an.inp
    grp = "report GEC-10 2018"
    if not inp.gec10:
        same(C, grp, "report: GEC-10 2018 section", r.gec10, None)
        report_comparison(C, r)
        return
    g = r.gec10
    if g is None:
        C.failures.append("report: no GEC-10 2018 section")
        return
    labelled(C, grp, [(l, v, rest) for l, v, _, rest in g["values"]], [("SCOUR DEPTH", C.p.scour_depth)])
    g0 = C.passes[0]
    want = []
    for il in inp.layers:
        if il.kind not in OWN:
            continue
        steps = [s for s in g0.steps if s.layer is il and getattr(s, "gec10", None)]
        if inp.layer_mean and il.kind in (SAND, CLAY):
            if steps:
                want.append((il, dict(steps[-1].gec10)))
        else:
            zm = (max(il.top, inp.scour) + il.bottom) / 2
            want.append((il, dict(chain_at(C, il, zm), at=zm)))
    same(C, grp, "report: GEC-10 2018 layers", [x["n"] for x in g["layers"]], [il.n for il, _ in want])
    for lr, (il, ch) in zip(g["layers"], want):
        tag = f"report: GEC-10 2018 layer {il.n}"
        same(C, grp, tag + " method", lr["method"], METHOD_TEXT[il.kind])
        if "mean_from" in ch:
            printed(C, grp, tag + " from", lr["mean_from"], C.L(ch["mean_from"]))
            printed(C, grp, tag + " to", lr["mean_to"], C.L(ch["mean_to"]))
        else:
            printed(C, grp, tag + " at", lr["at"], C.L(ch["at"]))
        ch.update(m=il.sand_m if il.kind == SAND else 0.0, **{"cov%": 100 * ch.get("n1_60_cov", 0.0)})
        lines = SAND_LINES if il.kind == SAND else CLAY_LINES if il.kind == CLAY else ROCK_LINES
        if "mean_from" not in ch:
            lines = [x for x in lines if x[1] != "cov%"]
        if not ch.get("friction_angle_rounded"):
            lines = [x for x in lines if x[1] != "friction_angle_before_rounding"]
        got = {label.replace("MEAN ", "", 1).split(",")[0]: (num, marked) for label, num, marked, _ in lr["values"]}
        fits = lambda k, label: k == label or k.startswith(label + " (")   # "... (AT MOST 2)"
        same(C, grp, tag + " lines", [k for k in got if not any(fits(k, x[0]) for x in lines)], [])
        if il.kind == CLAY:
            label = next((k for k in got if k.startswith("UNDRAINED SHEAR STRENGTH")), "")
            same(C, grp, tag + " strength test", label, f"UNDRAINED SHEAR STRENGTH ({il.strength_test})")
        for label, key, kind, mark in lines:
            entry = next((v for k, v in got.items() if fits(k, label)), None)
            if entry is None:
                C.failures.append(f"{tag}: no line {label}")
                continue
            num, marked = entry
            printed(C, grp, f"{tag} {label}", num, C.stress(ch[key]) if kind == "stress" else ch[key])
            want_mark = (ch.get("friction_angle_estimated", True) if mark == "phi" else
                         il.strength_test != "CIUC" if mark == "converted" else mark)
            same(C, grp, f"{tag} {label} (*)", marked, want_mark)
        same(C, grp, tag + " base", lr["base"], BASE_TEXT[il.kind])
    report_comparison(C, r)


def comparison_checks(C):
    """The comparison of method sets (JSON method_comparison) against both sets' rules."""
    comparison_members(C)
    if not C.p.compare_sets:
        return
    mc = C.res["method_comparison"]
    sets = sets_of(C, other_set(C))
    count(C, "method comparison", "compared shafts", mc["shafts"], len(C.passes))
    for sj, g in zip(mc["shafts"], C.passes):   # counted above
        L = g.design["length"]
        tag = f"comparison, shaft {sj['case']}"
        C.check("method comparison", tag + " length", sj["length"], C.L(L))
        vals = {}
        for name, (an, passes) in sets.items():
            og = next(x for x in passes if x.length_index == g.length_index and x.diameter_index == g.diameter_index)
            row = next((r for r in og.rows if r["length"] == L), None)
            j = sj[name]
            if row is None:
                if j is not None:
                    C.failures.append(f"{tag} {name}: a row at {L} ft where the rule has none")
                continue
            vals[name] = row
            for k in ("qs", "qb", "qu", "factored_qu", "allowable"):
                C.check("method comparison", f"{tag} {name} {k}", j[k], C.load(row[k]), 1e2)
            want = side_by_layer(an, og, L)
            count(C, "method comparison", f"{tag} {name} layers", j["side_by_layer"], len(want))
            for n, (a, b) in enumerate(zip(j["side_by_layer"], want)):   # counted above
                C.check("method comparison", f"{tag} {name} side of layer {n + 1}", a, C.load(b), 1e2)
            own = og.design["length"] if (an.inp.method == 1 and og.design is not None) else None
            if an.inp.method == 1 and og.design is None:
                own = None
            got = j["own_design_length"]
            if (got is None) != (own is None) or (own is not None and abs(got - C.L(own)) > 1e-6):
                C.failures.append(f"{tag} {name} own design length {got!r}, rule {own!r}")
        for k in ("qs", "qb", "qu", "factored_qu", "allowable"):
            f, g18 = vals.get("fhwa_1999"), vals.get("gec10_2018")
            want = None if f is None or g18 is None or f[k] == 0 else (g18[k] - f[k]) / f[k] * 100
            got = sj["difference_percent"][k]
            if want is None:
                if got is not None:
                    C.failures.append(f"{tag} difference {k}: {got!r} where the rule has none")
            else:
                C.check("method comparison", f"{tag} difference {k}", got, want, 1)
    # The unit side resistance by depth of the first shaft: each set's steps as the compared
    # shaft sees them (on layer means, its layers' means), a step cut by the scour depth with
    # its unit side resistance itself (what it adds over the part of its slice below the scour).
    first = mc["shafts"][0]["unit_side_resistance"]
    by_depth = dict((round(z, 6), v) for z, v in unit_side_by_depth(C, sets))
    C.check("method comparison", "unit side resistance rows (the steps down to the design row's)",
            len(first), len(by_depth))
    for row in first:
        fs = by_depth.get(round(row["depth"] / C.f.out_length, 6), {})
        for name in ("fhwa_1999", "gec10_2018"):
            f = fs.get(name)
            if f is None:
                C.failures.append(f"comparison unit side resistance at {row['depth']}: no {name} step")
                continue
            C.check("method comparison", f"unit side resistance {name} at {row['depth']:g}", row[name],
                    C.stress(f), 1e3)


def comparison_members(C):
    """The members of method_comparison besides the values the problems' comparison checks read:
    the sets' names, whether the other set refused the project, each shaft's diameters, and the
    unit side resistance by depth of the shafts after the first (none)."""
    mc = C.res.get("method_comparison")
    grp = "comparison of the method sets"
    if not C.p.compare_sets:
        same(C, grp, "method comparison", mc, None)
        return
    names = ("GEC-10 2018", "FHWA 1999") if C.p.gec10 else ("FHWA 1999", "GEC-10 2018")
    same(C, grp, "method set", mc["method_set"], names[0])
    same(C, grp, "other method set", mc["other_method_set"], names[1])
    same(C, grp, "other refused", mc["other_refused"], None)
    shafts = mc["shafts"]
    for i, g in enumerate(C.passes[:len(shafts)]):
        sj = shafts[i]
        C.check(grp, f"comparison shaft {i + 1} stem", sj["stem_diameter"], C.L(g.D))
        C.check(grp, f"comparison shaft {i + 1} base", sj["base_diameter"], C.L(g.BD))
        if i > 0:
            count(C, grp, f"comparison shaft {i + 1} unit side resistance by depth", sj["unit_side_resistance"], 0)


def report_comparison(C, r):
    """The report's comparison: per shaft the side of every layer, QS, QB (the shaft weight in
    uplift), QU and the factored (LRFD) or allowable (ASD) total of both sets at the design length
    of the project's set and their difference in percent ("--" where the 1999 value is 0); the
    unit side resistance by depth of the first shaft."""
    from .outputs import printed
    grp = "report comparison"
    c = r.comparison
    if not C.p.compare_sets:
        same(C, grp, "report: comparison", c, None)
        return
    if c is None:
        C.failures.append("report: no comparison of the method sets")
        return
    inp = C.an.inp
    sets = sets_of(C, other_set(C))
    if C.p.scour_depth > 0:
        printed(C, grp, "report: comparison scour depth", c["scour"][0] if c["scour"] else None, C.p.scour_depth)
    same(C, grp, "report: compared shafts", len(c["cases"]), len(C.passes))
    total = "FACTORED TOTAL LRFD QU" if inp.nlrfd == 1 else "ALLOWABLE TOTAL QDN"
    base = "SHAFT WEIGHT WT" if inp.kcycl == 2 else "BASE RESISTANCE QB"
    for k, (case, g) in enumerate(zip(c["cases"], C.passes)):
        L = g.design["length"]
        tag = f"report: comparison case {k + 1}"
        for key, v in (("case", k + 1), ("stem", C.L(g.D)), ("base", C.L(g.BD)), ("length", C.L(L))):
            printed(C, grp, f"{tag} {key}", case[key], v)
        vals = {}
        for name, (an, passes) in sets.items():
            og = next(x for x in passes if x.length_index == g.length_index and x.diameter_index == g.diameter_index)
            row = next((x for x in og.rows if x["length"] == L), None)
            vals[name] = None if row is None else dict(row, side=side_by_layer(an, og, L))
        rows = [(f"SIDE, LAYER {il.n}", lambda v, n=il.n - 1: v["side"][n]) for il in inp.layers]
        rows += [("SIDE RESISTANCE QS", lambda v: v["qs"]), (base, lambda v: v["qb"]), ("TOTAL QU", lambda v: v["qu"]),
                 (total, lambda v: v["factored_qu" if inp.nlrfd == 1 else "allowable"])]
        got = [x for x in case["rows"] if not x[0].startswith("OWN DESIGN LENGTH")]
        own = [x for x in case["rows"] if x[0].startswith("OWN DESIGN LENGTH")]
        same(C, grp, tag + " own design lengths", len(own), 1 if C.p.method == 1 else 0)
        for _, a, b, _ in own:
            for num, name in ((a, "fhwa_1999"), (b, "gec10_2018")):
                an, passes = sets[name]
                og = next(x for x in passes if x.length_index == g.length_index and x.diameter_index == g.diameter_index)
                if og.design is None:
                    same(C, grp, f"{tag} own design length {name}", num, None)
                else:
                    printed(C, grp, f"{tag} own design length {name}", num, C.L(og.design["length"]))
        same(C, grp, tag + " lines", len(got), len(rows))
        for (label, a, b, d), (want_label, value) in zip(got, rows):
            if not label.startswith(want_label):
                C.failures.append(f"{tag}: line {label!r} where {want_label!r} is expected")
                continue
            v99, v18 = vals["fhwa_1999"], vals["gec10_2018"]
            x99 = C.load(value(v99)) if v99 else None
            x18 = C.load(value(v18)) if v18 else None
            if x99 is not None:
                printed(C, grp, f"{tag} {label} 1999", a, x99)
            if x18 is not None:
                printed(C, grp, f"{tag} {label} 2018", b, x18)
            if x99 is None or x18 is None or x99 == 0:
                same(C, grp, f"{tag} {label} difference", d, None)
            else:
                printed(C, grp, f"{tag} {label} difference", d, (x18 - x99) / x99 * 100)
    by = c["by_depth"]
    want = unit_side_by_depth(C, sets)
    printed(C, grp, "report: comparison unit side resistance case", by["case"] if by else None, 1)
    rows = by["rows"] if by else []
    count(C, grp, "report: comparison unit side resistance by depth", rows, len(want))
    for n, (z, fs) in enumerate(want[:len(rows)]):
        for num, v, what in zip(rows[n], (C.L(z), C.stress(fs["fhwa_1999"]), C.stress(fs["gec10_2018"])),
                                ("depth", "1999", "2018")):
            printed(C, grp, f"report: comparison fs {what} at {z:g}", num, v)
