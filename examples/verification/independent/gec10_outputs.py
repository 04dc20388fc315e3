"""The outputs of the GEC-10 2018 method set (technical manual, The GEC-10 2018 / AASHTO LRFD
method set; docs/results-json.md): the project's set and options, each layer's inputs, the
trace's `gec10` member with the chain of every step, and the report's chain per layer, against
the independent chain of rules.py and gec10.py.
"""

from . import gec10 as G
from .members import same, count
from .project import SAND, CLAY, ROCK_EITHER, ROCK

OWN = {SAND: ("beta", "beta_gec10_2018"), CLAY: ("alpha", "alpha_gec10_2018"),
       ROCK_EITHER: ("rock", "rock_gec10_2018"), ROCK: ("rock", "rock_gec10_2018")}


def method_settings(settings):
    """The settings of the analysis (not the calculation report's document fields and loads, nor
    the section's version)."""
    return {k: v for k, v in settings.items() if not k.startswith(("report.", "load.")) and k != "version"}


def not_used(C, lay):
    """The echo's 1999 values that the 2018 set does not use (marked "(NOT USED)"): sand's side
    procedure, coefficient and friction angle from N (not one the user gives at both ends), clay's
    alpha."""
    if not C.an.inp.gec10:
        return set()
    if lay.kind == SAND:
        given = lay.at(0, "phi") > 0 and lay.at(1, "phi") > 0
        return {"procedure", "coef"} | (set() if given else {"phi"})
    if lay.kind == CLAY:
        return {"coef"}
    return set()


# The report's chain per layer: its lines (without "MEAN ") and the chain's value of each, with
# its "(*)" mark.
SAND_LINES = [("EFFECTIVE STRESS BEFORE SCOUR", "sv_pre", "stress", False),
              ("EFFECTIVE STRESS AFTER SCOUR", "sv_post", "stress", False),
              ("BLOWS PER FOOT N60", "N", "", False), ("OVERBURDEN CORRECTION CN", "cn", "", True),
              ("CORRECTED BLOWS PER FOOT (N1)60", "n1", "", True),
              ("COEFFICIENT OF VARIATION OF (N1)60", "cov%", "", True),
              ("INTERNAL FRICTION ANGLE PHI'", "phi", "", "phi"),
              ("INTERFACE ANGLE DELTA", "phi", "", "phi"),
              ("PRECONSOLIDATION STRESS EXPONENT - M", "m", "", False),
              ("PRECONSOLIDATION STRESS", "sp", "stress", True), ("OVERCONSOLIDATION RATIO", "ocr", "", True),
              ("EARTH PRESSURE COEFFICIENT K0", "k0", "", True), ("SKIN FRICTION COEFFICIENT- BETA", "beta", "", True),
              ("UNIT SIDE RESISTANCE", "fs", "stress", False)]
CLAY_LINES = [("EFFECTIVE STRESS BEFORE SCOUR", "pre", "stress", False),
              ("UNDRAINED SHEAR STRENGTH", "su", "stress", False),
              ("CIUC-EQUIVALENT STRENGTH", "su_ciuc", "stress", True),
              ("STRENGTH REDUCTION FACTOR-ALPHA", "alpha", "", True), ("UNIT SIDE RESISTANCE", "fs", "stress", False)]
BASE_TEXT = {SAND: "BASE IN THIS LAYER: 0.60 N60 TSF, N60 THE MEAN OVER 2 BASE DIAMETERS, AT MOST 30 TSF",
             CLAY: "BASE IN THIS LAYER: FHWA 1999 METHOD"}


def report_section(C, r):
    """The report's section of the set: the scour depth and, per layer of the set's own methods,
    its chain: on layer means that of the layer's whole part below the scour depth (the means of
    the depth loop's last step in the layer); per step the chain at the middle of that part, from
    the rules' gec10_chain_at(layer, z) (the chain's dict as a step holds it)."""
    from .outputs import printed, labelled
    inp = C.an.inp
    grp = "report GEC-10 2018"
    if not inp.gec10:
        same(C, grp, "report: GEC-10 2018 section", r.gec10, None)
        report_comparison(C, r, getattr(C, "comparison", None))
        return
    g = r.gec10
    if g is None:
        C.failures.append("report: no GEC-10 2018 section")
        return
    labelled(C, grp, [(l, v, rest) for l, v, _, rest in g["values"]],
             [("SCOUR DEPTH", float(C.settings.get("scour_depth", 0)))])
    g0 = C.passes[0]
    want = []
    for il in inp.layers:
        steps = [s for s in g0.steps if s.layer is il and getattr(s, "chain", None)]
        if il.kind not in (SAND, CLAY) or not steps:
            continue
        if inp.layer_mean:
            want.append((il, steps[-1].chain))
        else:
            # per step: the chain at the middle of the layer's part below the scour depth
            chain_at = getattr(C.an, "gec10_chain_at", None)
            if chain_at is None:
                C.failures.append(f"report: the GEC-10 2018 chain of layer {il.n} per step: the "
                                  "independent rules give no chain at a depth (gec10_chain_at)")
                continue
            zm = (max(il.top, inp.scour, inp.toplen) + il.bottom) / 2
            want.append((il, dict(chain_at(il, zm), at=zm)))
    same(C, grp, "report: GEC-10 2018 layers", [x["n"] for x in g["layers"]], [il.n for il, _ in want])
    for lr, (il, chain) in zip(g["layers"], want):
        tag = f"report: GEC-10 2018 layer {il.n}"
        ch = dict(chain)
        same(C, grp, tag + " method", lr["method"], "GEC-10 2018 " + ("BETA" if il.kind == SAND else "ALPHA") + " METHOD")
        if inp.layer_mean:
            printed(C, grp, tag + " from", lr["mean_from"], C.L(ch["mean_from"]))
            printed(C, grp, tag + " to", lr["mean_to"], C.L(ch["mean_to"]))
        else:
            printed(C, grp, tag + " at", lr["at"], C.L(ch["at"]))
        given = il.phi_raw[0] > 0 and il.phi_raw[1] > 0 if il.kind == SAND else False
        ch.update(m=il.sand_m if il.kind == SAND else 0.0, **{"cov%": 100 * ch.get("cov", 0.0)})
        lines = SAND_LINES if il.kind == SAND else CLAY_LINES
        if not inp.layer_mean:
            lines = [x for x in lines if x[1] != "cov%"]
        got = {label.replace("MEAN ", "", 1).split(",")[0]: (num, marked) for label, num, marked, _ in lr["values"]}
        keys = [x[0] for x in lines]
        fits = lambda k, label: k == label or k.startswith(label + " (")   # "... (AT MOST 2)"
        same(C, grp, tag + " lines", [k for k in got if not any(fits(k, x) for x in keys)], [])
        for label, key, kind, mark in lines:
            entry = next((v for k, v in got.items() if fits(k, label)), None)
            if entry is None:
                C.failures.append(f"{tag}: no line {label}")
                continue
            num, marked = entry
            printed(C, grp, f"{tag} {label}", num, C.stress(ch[key]) if kind == "stress" else ch[key])
            same(C, grp, f"{tag} {label} (*)", marked, (not given) if mark == "phi" else mark)
        same(C, grp, tag + " base", lr["base"], BASE_TEXT[il.kind])
    report_comparison(C, r, getattr(C, "comparison", None))


def project_members(C, j):
    """The set and its options, and per layer `gec10_inputs`, only when the settings section
    differs from its defaults."""
    g = "project echo"
    st = method_settings(C.settings)
    if not st:
        for key in ("method_set", "scour_depth", "compare_method_sets", "gec10_evaluation", "gec10_round_phi"):
            same(C, g, key, key in j, False)
        for k, lj in enumerate(j["layers"]):
            same(C, g, f"layer {k + 1} gec10 inputs", "gec10_inputs" in lj, False)
        return
    same(C, g, "method set", j["method_set"], st.get("method_set", "FHWA 1999"))
    C.check(g, "scour depth", j["scour_depth"], float(st.get("scour_depth", 0)))
    same(C, g, "compare method sets", j["compare_method_sets"], st.get("compare_method_sets") == "1")
    same(C, g, "evaluation", j["gec10_evaluation"],
         "layer_mean" if st.get("gec10.evaluation") == "layer_mean" else "per_step")
    same(C, g, "round phi", j["gec10_round_phi"], st.get("gec10.round_phi") == "1")
    for k, (lay, lj) in enumerate(zip(C.p.layers, j["layers"])):
        gi = lj["gec10_inputs"]
        n = k + 1
        want = {"method": "gec10_2018" if lay.kind in OWN else "fhwa_1999"}
        if lay.kind == SAND:
            want["sand_m"] = float(st.get(f"layer.{n}.sand_m", 0.6))
        if lay.kind == CLAY:
            want["strength_test"] = st.get(f"layer.{n}.strength_test", "UU")
        if lay.kind in (ROCK_EITHER, ROCK):
            want["rock_c"] = float(st.get(f"layer.{n}.rock_c", 1.0))
        same(C, g, f"layer {n} gec10 inputs", {key: gi[key] for key in gi}, want)


def slice_below(z, zs):
    """The length of the step's slice (z − 1, z] below the scour depth, and its middle."""
    top = max(z - 1, zs)
    return (z - top, (top + z) / 2) if z > top else (0.0, None)


def step_fields(C, s, il):
    """(side method, side coefficient, angle, estimated) of a step under the 2018 set; None for a
    layer type that keeps its 1999 method."""
    if il.kind not in OWN:
        return None
    chain = getattr(s, "chain", None)
    if il.kind == SAND:
        return OWN[SAND][1], chain["beta"] if chain else 0.0, chain["phi"] if chain else 0.0, True
    if il.kind == CLAY:
        return OWN[CLAY][1], chain["alpha"] if chain else 0.0, 0.0, True
    return OWN[il.kind][1], getattr(s, "rock_c", 0.0), 0.0, False


def unit_side(an, s):
    """A step's unit side resistance (tons/ft²) as the trace gives it: on GEC-10 2018 layer means
    the layer's value over the step's slice (within the layer's limit), not scaled by the slice's
    length below the scour depth."""
    if an.inp.gec10 and an.inp.layer_mean and getattr(s, "chain", None) is not None:
        T = s.layer.tranlm / 2000
        return min(s.f_layer, T) if T > 0.0001 else s.f_layer
    return s.fs


def step_member(C, w, st, s, il):
    """The trace step's `gec10` member."""
    inp = C.an.inp
    grp = "GEC-10 2018 chain"
    gj = st["gec10"]
    zs = inp.scour
    length, middle = slice_below(s.depth, zs)
    method = OWN[il.kind][0] if il.kind in OWN else "fhwa_1999"
    same(C, grp, w + " gec10 method", gj["method"], method)
    C.check(grp, w + " slice below the scour depth", gj["slice_below_scour"], length)
    after = lambda z: max(0.0, C.an.sig(z) - (C.an.sig(zs) if zs > 0 else 0.0))
    chain = getattr(s, "chain", None)
    if method == "fhwa_1999" or not chain:
        C.check(grp, w + " stress after scour", gj["effective_stress_after_scour"],
                C.stress(after(s.depth) if s.depth > zs else 0.0), 1e3)
        return
    if inp.layer_mean:
        C.check(grp, w + " mean from", gj["mean_from"], C.L(chain["mean_from"]))
        C.check(grp, w + " mean to", gj["mean_to"], C.L(chain["mean_to"]))
    else:
        C.check(grp, w + " evaluated at", gj["evaluated_at"], C.L(middle))
    stress = lambda key, v: C.check(grp, f"{w} {key}", gj[key], C.stress(v), 1e3)
    plain = lambda key, v: C.check(grp, f"{w} {key}", gj[key], v, 1.0)
    if il.kind == SAND:
        given = il.phi_raw[0] > 0 and il.phi_raw[1] > 0
        rounded = inp.round_phi and not given
        stress("effective_stress_before_scour", chain["sv_pre"])
        stress("effective_stress_after_scour", chain["sv_post"])
        plain("n60", chain["N"])
        plain("overburden_factor", chain["cn"])
        plain("n1_60", chain["n1"])
        if inp.layer_mean:
            plain("n1_60_cov", chain["cov"])
        plain("friction_angle", chain["phi"])
        same(C, grp, w + " friction angle estimated", gj["friction_angle_estimated"], not given)
        same(C, grp, w + " friction angle rounded", gj["friction_angle_rounded"], rounded)
        if rounded:
            plain("friction_angle_before_rounding", G.friction_angle(chain["n1"]))
        plain("interface_angle", chain["phi"])
        stress("preconsolidation_stress", chain["sp"])
        plain("ocr", chain["ocr"])
        plain("k0", chain["k0"])
        plain("kp", chain["kp"])
        same(C, grp, w + " K at the passive limit", gj["k_at_passive_limit"], chain["k0"] > chain["kp"])
        plain("beta", chain["beta"])
    elif il.kind == CLAY:
        stress("effective_stress_before_scour", chain["pre"])
        stress("undrained_shear_strength", chain["su"])
        plain("conversion_ratio", chain["su"] / chain["su_ciuc"])
        stress("ciuc_strength", chain["su_ciuc"])
        plain("alpha", chain["alpha"])
    stress("unit_side_resistance", chain["fs"])


# ---- the comparison of the method sets ----------------------------------------------------------

def other_set(C):
    """The analysis of the project by the other method set (the 1999 set for a 2018 project and
    the other way round), from the same inputs: passes by their index."""
    import copy
    from .rules import RuleAnalysis
    p = copy.deepcopy(C.p)
    if C.an.inp.gec10:
        p.settings = {k: v for k, v in p.settings.items() if k != "method_set"}
    else:
        p.settings = dict(p.settings, method_set="GEC-10 2018")
    an = RuleAnalysis(p, C.an.inp.f)
    return an, an.run()


def set_values(C, an, g, L):
    """The values of one set for a shaft compared at length L: side per layer, QS, QB, QU,
    factored QU, QDN, the set's own design length (with a design load); None without a row at L."""
    row = next((r for r in g.rows if r["length"] == L), None)
    if row is None:
        return None
    zL = L - round(g.BEX)
    fs = an.shaft_fs(g, L)
    side = [0.0] * len(an.inp.layers)
    for s, f in zip(g.steps, fs):
        if s.depth <= zL + 1e-9:
            side[s.layer.n - 1] += s.perim * f
    own = g.design["length"] if (an.inp.method == 1 and g.design is not None) else None
    return dict(side_by_layer=side, qs=row["qs"], qb=row["qb"], qu=row["qu"], factored_qu=row["factored_qu"],
                allowable=row["allowable"], own_design_length=own)


def comparison(C):
    """method_comparison of the JSON results and the report's comparison: every shaft at the
    design length of the project's set, both sets' values and their difference, and the unit
    side resistance of both by depth for the first shaft."""
    st = method_settings(C.settings)
    mc = C.res.get("method_comparison")
    grp = "comparison of the method sets"
    if st.get("compare_method_sets") != "1":
        same(C, grp, "method comparison", mc, None)
        return None
    inp = C.an.inp
    names = ("GEC-10 2018", "FHWA 1999") if inp.gec10 else ("FHWA 1999", "GEC-10 2018")
    same(C, grp, "method set", mc["method_set"], names[0])
    same(C, grp, "other method set", mc["other_method_set"], names[1])
    same(C, grp, "other refused", mc["other_refused"], None)
    an2, passes2 = other_set(C)
    shafts = mc["shafts"]
    want = []
    count_ok = same(C, grp, "compared shafts", len(shafts), len(C.passes))
    for i, (g, g2) in enumerate(zip(C.passes, passes2)):
        L = g.design["length"]
        mine, other = set_values(C, C.an, g, L), set_values(C, an2, g2, L)
        v18, v99 = (mine, other) if inp.gec10 else (other, mine)
        want.append((g, L, v99, v18, g2))
        if not count_ok or i >= len(shafts):
            continue
        sj = shafts[i]
        tag = f"comparison shaft {i + 1}"
        same(C, grp, tag + " case", sj["case"], i + 1)
        C.check(grp, tag + " stem", sj["stem_diameter"], C.L(g.D))
        C.check(grp, tag + " base", sj["base_diameter"], C.L(g.BD))
        C.check(grp, tag + " length", sj["length"], C.L(L))
        for key, v in (("fhwa_1999", v99), ("gec10_2018", v18)):
            vj = sj[key]
            if v is None:
                same(C, grp, f"{tag} {key}", vj, None)
                continue
            count(C, grp, f"{tag} {key} layers", vj["side_by_layer"], len(v["side_by_layer"]))
            for k, x in enumerate(v["side_by_layer"][:len(vj["side_by_layer"])]):
                C.check(grp, f"{tag} {key} side of layer {k + 1}", vj["side_by_layer"][k], C.load(x), 1e2)
            for q in ("qs", "qb", "qu", "factored_qu", "allowable"):
                C.check(grp, f"{tag} {key} {q}", vj[q], C.load(v[q]), 1e2)
            own = v["own_design_length"]
            if own is None:
                same(C, grp, f"{tag} {key} own design length", vj["own_design_length"], None)
            else:
                C.check(grp, f"{tag} {key} own design length", vj["own_design_length"], C.L(own))
        for q in ("qs", "qb", "qu", "factored_qu", "allowable"):
            d = sj["difference_percent"][q]
            if v99 is None or v18 is None or v99[q] == 0:
                same(C, grp, f"{tag} difference {q}", d, None)
            else:
                C.check(grp, f"{tag} difference {q}", d, (v18[q] - v99[q]) / v99[q] * 100, 1.0)
        if i == 0:
            by_depth = unit_side_by_depth(C, g, g2, an2, L)
            rows = sj["unit_side_resistance"]
            count(C, grp, tag + " unit side resistance by depth", rows, len(by_depth))
            for n, (z, f99, f18) in enumerate(by_depth[:len(rows)]):
                C.check(grp, f"{tag} depth {z:g}", rows[n]["depth"], C.L(z))
                C.check(grp, f"{tag} 1999 fs at {z:g}", rows[n]["fhwa_1999"], C.stress(f99), 1e3)
                C.check(grp, f"{tag} 2018 fs at {z:g}", rows[n]["gec10_2018"], C.stress(f18), 1e3)
        else:
            count(C, grp, tag + " unit side resistance by depth", sj["unit_side_resistance"], 0)
    return want


def unit_side_by_depth(C, g, g2, an2, L):
    """(depth, 1999 fs, 2018 fs) of every depth step of the first shaft down to its length L,
    lb/ft²: the 2018 value
    is that of the trace step not scaled by its slice below the scour depth (on layer means the
    compared shaft's own value of each layer)."""
    g18, an18, g99 = (g, C.an, g2) if C.an.inp.gec10 else (g2, an2, g)
    fs18 = an18.shaft_fs(g18, L)
    out = []
    for s99, s18, f in zip(g99.steps, g18.steps, fs18):
        if s99.depth > L + 1e-9:
            break
        ln = getattr(s18, "slice", 1.0) or 0.0
        out.append((s99.depth, s99.fs * 2000, f / ln * 2000 if ln > 0 else 0.0))
    return out


def report_comparison(C, r, want):
    """The report's comparison: per shaft the side of every layer, QS, QB (the shaft weight in
    uplift), QU and the factored (LRFD) or allowable (ASD) total of both sets and their difference
    in percent ("--" where the 1999 value is 0); with a design load each set's own design length;
    the unit side resistance by depth of the first shaft."""
    from .outputs import printed
    grp = "report comparison"
    c = r.comparison
    if want is None:
        same(C, grp, "report: comparison", c, None)
        return
    if c is None:
        C.failures.append("report: no comparison of the method sets")
        return
    inp = C.an.inp
    zs = float(C.settings.get("scour_depth", 0))
    if zs > 0:
        printed(C, grp, "report: comparison scour depth", c["scour"][0] if c["scour"] else None, zs)
    same(C, grp, "report: compared shafts", len(c["cases"]), len(want))
    total = "FACTORED TOTAL LRFD QU" if inp.nlrfd == 1 else "ALLOWABLE TOTAL QDN"
    base = "SHAFT WEIGHT WT" if inp.kcycl == 2 else "BASE RESISTANCE QB"
    for k, (case, (g, L, v99, v18, g2)) in enumerate(zip(c["cases"], want)):
        tag = f"report: comparison case {k + 1}"
        for key, v in (("case", k + 1), ("stem", C.L(g.D)), ("base", C.L(g.BD)), ("length", C.L(L))):
            printed(C, grp, f"{tag} {key}", case[key], v)
        rows = [(f"SIDE, LAYER {il.n}", lambda v, n=il.n - 1: v["side_by_layer"][n]) for il in inp.layers]
        rows += [("SIDE RESISTANCE QS", lambda v: v["qs"]), (base, lambda v: v["qb"]), ("TOTAL QU", lambda v: v["qu"]),
                 (total, lambda v: v["factored_qu" if inp.nlrfd == 1 else "allowable"])]
        same(C, grp, tag + " rows", [lab for lab, *_ in case["rows"] if not lab.startswith(tuple(x for x, _ in rows))], [])
        same(C, grp, tag + " rows", len(case["rows"]), len(rows))
        for (label, a, b, d), (want_label, value) in zip(case["rows"], rows):
            if not label.startswith(want_label):
                C.failures.append(f"{tag}: line {label!r} where {want_label!r} is expected")
                continue
            x99, x18 = C.load(value(v99)), C.load(value(v18))
            printed(C, grp, f"{tag} {label} 1999", a, x99)
            printed(C, grp, f"{tag} {label} 2018", b, x18)
            if x99 == 0:
                same(C, grp, f"{tag} {label} difference", d, None)
            else:
                printed(C, grp, f"{tag} {label} difference", d, (x18 - x99) / x99 * 100)
    rows = c["by_depth"]["rows"] if c["by_depth"] else []
    g, L, v99, v18, g2 = want[0]
    by_depth = unit_side_by_depth(C, g, g2, other_set(C)[0], L)
    printed(C, grp, "report: comparison unit side resistance case", c["by_depth"]["case"] if c["by_depth"] else None, 1)
    count(C, grp, "report: comparison unit side resistance by depth", rows, len(by_depth))
    for n, (z, f99, f18) in enumerate(by_depth[:len(rows)]):
        for num, v, what in zip(rows[n], (C.L(z), C.stress(f99), C.stress(f18)), ("depth", "1999", "2018")):
            printed(C, grp, f"report: comparison fs {what} at {z:g}", num, v)
