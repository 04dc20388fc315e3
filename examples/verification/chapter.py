"""The technical manual's chapter "Verification problems", written from the checks."""

from independent.check import TOL
from independent.reasons import fmt_bound
from independent.project import (TYPE_NAMES, SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK,
                                 ROCK, GRAVELLY_SAND, GRAVEL, number)

SOURCES = [
    ("OR99", "O'Neill, M. W. and Reese, L. C. (1999). Drilled Shafts: Construction Procedures and "
             "Design Methods. FHWA-IF-99-025, Federal Highway Administration. Design for axial "
             "loading: cohesive soil (α, Nc*, the reduction of large bases), cohesionless "
             "soil (β, the base from N60, the reduction of large bases), intermediate geomaterials, "
             "rock, uplift."),
    ("RO88", "Reese, L. C. and O'Neill, M. W. (1988). Drilled Shafts: Construction Procedures and "
             "Design Methods. FHWA-HI-88-042. The normalized load-transfer curves (trend, upper and "
             "lower bound)."),
    ("CK02", "Chen, Y.-J. and Kulhawy, F. H. (2002). Evaluation of drained axial capacity for "
             "drilled shafts. Deep Foundations 2002, ASCE GSP 116."),
    ("KM90", "Kulhawy, F. H. and Mayne, P. W. (1990). Manual on Estimating Soil Properties for "
             "Foundation Design. EPRI EL-6800: φ′ from N60 and σ′v."),
    ("R05", "Rollins, K. M., Clayton, R. J., Mikesell, R. C. and Blaise, B. C. (2005). Drilled "
            "shaft side friction in gravelly soils. J. Geotech. Geoenviron. Eng. 131(8)."),
    ("HK79", "Horvath, R. G. and Kenney, T. C. (1979). Shaft resistance of rock-socketed drilled "
             "piers. Symposium on Deep Foundations, ASCE (as in RO88 and OR99)."),
    ("CFEM", "Canadian Foundation Engineering Manual, 3rd edition (1992), Canadian Geotechnical "
             "Society: bearing of rock with discontinuities, Ksp."),
    ("OTH96", "O'Neill, M. W., Townsend, F. C., Hassan, K. M., Buller, A. and Chan, P. S. (1996). "
              "Load Transfer for Drilled Shafts in Intermediate Geomaterials. FHWA-RD-95-172 "
              "(repeated in OR99)."),
    ("CK93", "Chen, Y.-J. and Kulhawy, F. H. (1993). The relationships among the undrained strengths "
             "of CIUC, UU and UC tests, as Brown et al. (2018) cite them."),
    ("PT79", "Pells, P. J. N. and Turner, R. M. (1979). Elastic solutions for the design and "
             "analysis of rock-socketed piles. Canadian Geotechnical Journal 16(3) (as charted in "
             "RO88)."),
    ("BTCL18", "Brown, D. A., Turner, J. P., Castelli, R. J. and Loehr, E. J. (2018). Drilled "
               "Shafts: Construction Procedures and Design Methods. GEC-10, FHWA-NHI-18-024. "
               "Appendix A (the worked example, which applies its chain to layer means, and with "
               "φ′ in whole degrees) and the equations it cites: Chen and Kulhawy (1993) "
               "for the UU and UC strengths, Kulhawy, Prakoso and Akbas (2005) for rock. The "
               "worked values E1 to E11 are those of the project's method sheet for the 2018 set, "
               "computed from these equations and printed to four significant figures."),
]


def fmt(v, d):
    if v is None:
        return "—"
    if isinstance(v, str):
        return v
    if abs(v) >= 1e5 or (0 < abs(v) < 10 ** -(d + 1) and v != 0):
        return f"{v:.4g}"
    return f"{v:,.{d}f}".replace(",", "\u00a0")


def pct(a, b):
    if a is None or b is None:
        return None
    if b == 0:
        return 0.0 if a == 0 else None
    return (a - b) / abs(b) * 100


def pct_text(x):
    if x is None:
        return "—"
    if abs(x) < 0.00005:
        return "0"
    return f"{x:+.4f} %" if abs(x) < 0.01 else f"{x:+.2f} %"


def key_line(k):
    return (f"{k['q']}: published {fmt(k['pub'], k['d'])}, rule {fmt(k['rule'], k['d'])}, KORVA "
            f"{fmt(k['korva'], k['d'])} {k['unit']}")


def describe_layer(L, p):
    u_len = "m" if p.si else "ft"
    s = "kN/m²" if p.si else "lb/ft²"
    g = "kN/m³" if p.si else "lb/ft³"
    mod = "kN/m²" if p.si else "lb/in²"
    names = {"gamma": ("γ", g), "phi": ("φ′", "°"), "delta": ("δ", "°"), "N": ("N", ""),
             "cu": ("cu", s), "Nc": ("Nc", ""), "qu": ("qu", s), "quc": ("qu,concrete", s),
             "s": ("s", u_len), "t": ("t", u_len), "Ds": ("Ds", u_len), "EL": ("Ei", mod),
             "RQD": ("RQD", "%"), "nu": ("ν", ""), "icond": ("condition", ""),
             "slump": ("slump", "m" if p.si else "in"), "delta_c": ("φc", "°"), "coef": ("β", "")}
    parts = []
    for key, (sym, unit) in names.items():
        t = L.at(0, key)
        b = L.at(1, key)
        if key not in L.top_values and not (L.bottom_values and key in L.bottom_values):
            continue
        if t == 0 and b == 0 and key not in ("t",):
            continue
        val = number(t) if t == b else f"{number(t)} to {number(b)}"
        parts.append(f"{sym} = {val}{(' ' + unit) if unit else ''}")
    if L.kind == SAND and p.gec10:
        parts.append("rational β (2018)" + (f", m = {number(L.sand_m)}" if L.sand_m is not None else ", m = 0.6"))
    elif L.kind == SAND:
        proc = {1: "Ko method", 2: "β method"}.get(L.side_procedure, "Chen and Kulhawy")
        c = L.coef
        if c[0] or c[1]:
            sym = {1: "Ko", 2: "β", 3: "m"}[L.side_procedure]
            proc += f", {sym} = {number(c[0])}" + (f" to {number(c[1])}" if c[1] != c[0] else "")
        else:
            proc += ", coefficient left at zero"
        parts.append(proc)
    if L.kind == CLAY and p.gec10:
        parts.append(f"α of 2018 on {L.strength_test or 'UU'} strengths")
    if L.kind in (ROCK, ROCK_EITHER) and p.gec10:
        parts.append(f"C = {number(L.rock_c if L.rock_c is not None else 1.0)}")
    if L.kind in (CLAY, SHALE) and not (L.kind == CLAY and p.gec10):
        parts.append("α entered" if (L.coef[0] or L.coef[1]) else "α estimated")
        if not (L.at(0, "Nc") or L.at(1, "Nc")):
            parts.append("Nc estimated")
    if L.side_limit:
        parts.append(f"side limit {number(L.side_limit)} {s}")
    if L.base_limit:
        parts.append(f"base limit {number(L.base_limit)} {s}")
    if p.lrfd:
        parts.append(f"φs = {number(L.phi_side)}, φb = {number(L.phi_base)}")
    return ", ".join(parts)


def inputs_table(p):
    u = "m" if p.si else "ft"
    rows = []
    sh = f"D = {number(p.d_min)} {u}"
    if p.d_max > p.d_min:
        sh = f"D = {number(p.d_min)} to {number(p.d_max)} {u}"
    if p.bell_ratio > 1:
        sh += f", bell {number(p.bell_ratio)}·D at {number(p.bell_angle)}°"
    sh += f", top length {number(p.top_length)} {u}, bottom length {number(p.bottom_length)} {u}"
    sh += f", Ec = {number(p.ec)} {'kN/m²' if p.si else 'lb/in²'}"
    rows.append(("Shaft", sh))
    if p.method == 1:
        rows.append(("Design", f"design load {number(p.load_or_depth)} {'kN' if p.si else 'tons'}"))
    else:
        rows.append(("Design", f"design length {number(p.load_or_depth)} {u}"))
    rows.append(("Loading", "compression" if p.loading == 1 else f"uplift, reduction {number(p.uplift_factor)}"))
    rows.append(("Factors", f"LRFD (per layer)" if p.lrfd else f"FS side {number(p.fs_side)}, base {number(p.fs_base)}"))
    rows.append(("Water table", f"{number(p.water_table)} {u}"))
    if p.gec10 or p.compare_sets:
        ms = p.method_set + (f", scour {number(p.scour_depth)} {u}" if p.scour_depth else "")
        rows.append(("Method set", ms + (", compared with the other set" if p.compare_sets else "")))
    if p.tz_depths:
        rows.append(("t-z curves at", ", ".join(number(d) for d in p.tz_depths) + f" {u}"))
    if p.large_base:
        rows.append(("Sand base option", "large-base and shallow-base reductions on"))
    if p.settings:
        rows.append(("Settings section", ", ".join(f"`{k} = {v}`" for k, v in p.settings.items())))
    if p.length_variation:
        rows.append(("Length variation", f"down to {number(p.length_variation[0])} {u} by {number(p.length_variation[1])} {u}"))
    if p.charts:
        lmin, lstep, dstep, s = p.charts
        rows.append(("Design charts", f"lengths down to {number(lmin)} {u} by {number(lstep)}, diameter step "
                     f"{number(dstep)} {u}, settlements {', '.join(number(x) for x in s)} {'m' if p.si else 'in'}"))
    top = 0.0
    for i, L in enumerate(p.layers):
        rows.append((f"Layer {i + 1}: {TYPE_NAMES[L.kind]}, {number(top)}–{number(L.bottom)} {u}",
                     describe_layer(L, p)))
        top = L.bottom
    return rows


def summary(done, total):
    failing = [(C.problem.name.split("-")[0], len(C.failures)) for C in done if C.failures]
    if not failing:
        return f"In all {total} values were checked; all agree within their limits."
    return (f"In all {total} values were checked; {sum(n for _, n in failing)} checks fail, in problems "
            + ", ".join(f"{p} ({n})" for p, n in failing) + ": each problem's section names them.")


def known_faults(done):
    """The differences of the outputs from the manuals that the checks know and list."""
    from independent.outputs import KNOWN_FAULTS
    seen = {}
    for C in done:
        for fault, details in C.known_faults.items():
            seen.setdefault(fault, []).append(f"{C.problem.name}: {details[0]}")
    if not seen:
        return []
    out = ["## Known differences of the outputs from the manuals", "",
           "The checks know these differences of the program's outputs from what the manuals state, "
           "and list them instead of failing; a value that matches neither the manual nor the known "
           "difference still fails. They are reported for a decision (a change would alter the "
           "outputs of existing projects).", ""]
    for fault, where in seen.items():
        out.append(f"- **{fault}**: {KNOWN_FAULTS[fault]} (for example {where[0]}; "
                   f"{len(where)} problem{'s' if len(where) > 1 else ''}).")
    out.append("")
    return out


def mutation_section():
    """The mutation harness: what it does, its mutations and the survivors explained."""
    import json
    import os
    from mutations import MUTATIONS, EQUIVALENT, PENDING
    out = ["## The mutation harness", "",
           "The harness (scripts/mutation-test.sh, examples/verification/mutate.py) measures how many "
           "slips in the engine these checks catch. Each mutation of examples/verification/mutations.py "
           "is a small textual patch of the engine's sources (a file, its exact text, the replacement): "
           "constants changed by 0.2 to 1 %, depths and exclusions a foot off, interpolations from the "
           "wrong end, unit factors, the total unit weight where the buoyant one belongs, outputs "
           "dropped or printed with a wrong factor, and the GEC-10 2018 set's constants. The harness "
           "copies the sources into a scratch directory, builds the batch runner and the engine there, "
           "checks that the unchanged copy passes, then applies each mutation in turn, rebuilds, runs "
           "the verification (to its first failure) and restores the file. A mutation is killed when "
           "the verification fails. A mutation whose text is no longer found in its file stops the "
           "harness, so the list follows the sources.", ""]
    record = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mutation-result.json")
    if os.path.exists(record):
        with open(record, encoding="utf-8") as fh:
            r = json.load(fh)
        n = len(r["killed"]) + len(r["survived"])
        k = len(r["killed"])
        eq = len([m for m in r["survived"] if m in EQUIVALENT])
        pending = [m for m in r["survived"] if m in PENDING]
        later = r.get("killed_later", [])
        since = (f", with {', '.join(later)} killed since by runs of the harness on that mutation alone"
                 if later else "")
        out += [f"The last full run recorded (commit {r['commit']}, `--record`{since}): {k} of {n} mutations "
                f"killed ({100 * k / max(n, 1):.1f} %); {k} of the {n - eq} that change an output "
                f"({100 * k / max(n - eq, 1):.1f} %). "
                + (f"The {len(pending)} pending survivors need a problem of a path no problem runs "
                   f"yet, named in the table." if pending else
                   "No survivor is pending: each one left is equivalent, explained in the table."), ""]
    out += ["| Mutation | Slip | Survives because |", "| --- | --- | --- |"]
    for m in MUTATIONS:
        why = (f"equivalent: {EQUIVALENT[m.id]}" if m.id in EQUIVALENT else
               f"pending: needs a problem with {PENDING[m.id]}" if m.id in PENDING else "")
        out.append(f"| {m.id} | {m.what} ({m.file.split('/')[-1]}) | {why} |")
    out.append("")
    return out


def markdown(done, paths, problems):
    out = ["# Verification problems", ""]
    version = ""
    if done:
        r = done[0].res
        version = f"KORVA {r.get('program_version', '?')} (analysis engine {r.get('engine_version', '?')})"
    total = sum(sum(v[0] for v in C.bulk.values()) for C in done)
    out += [
        f"This chapter was written by running the verification problems with {version}, the build "
        "that this manual accompanies. Each problem is a small project (examples/verification in the "
        "source distribution) run with the batch runner (`korva2017-run -q --json`); the script "
        "examples/verification/verify.py compares the results with values it computes itself from "
        "the problem's inputs. That code imports nothing from the program and reads nothing of its "
        "results but the values under test.",
        "",
        "Two sets of values are computed. The *published* values follow the published methods as "
        "their sources give them (π exact, the side resistance integrated continuously over the "
        "shaft, the base from the mean strength over two base diameters, exact unit factors). The "
        "values of *KORVA's rule* follow the rules this manual states (one-foot steps, π = 3.142, "
        "the weighted base zone, the estimated Nc interpolated between a layer's ends, the factor "
        "0.75 on φ′ of decomposed rock, the rounded unit factors ...). KORVA is checked against its "
        f"rule: every value must agree within {TOL * 100:.2f} % of the larger magnitude (the JSON "
        "results carry every digit, so no rounding of the printed value enters). The difference "
        "to the published value is shown with its reason, and each reason states the largest "
        "difference it explains (\"≤ 1.5 %\"): a difference beyond that bound, or one without a "
        "reason beyond 0.05 %, fails. A bound is computed where the reason allows it (the midpoint "
        "rule's effect on the published unit side resistance, the weight's π constants, a default "
        "against the published value), and otherwise set from the rule's effect in the problem. No "
        "published value is computed by the code of KORVA's rule: the load-settlement curves' "
        "published values come from an independent load-transfer walk on the published capacity, "
        "the GEC-10 2018 values from the published equations and the method sheet's worked "
        "examples.",
        "",
        f"Besides the values shown in the tables, every output a user reads is checked the same "
        f"way, against the same independent values. In the JSON results every member: the project "
        f"as analysed (every layer parameter at both ends with its estimated flag), each depth step "
        f"(effective stress, side method, side coefficient, its estimated flag, angle, unit and "
        f"cumulative side resistance, side limit, base resistance, unit base resistance, averaged "
        f"base resistance), each table row and each row at the print increment (all columns), each "
        f"point of the load-settlement curves, the t-z and q-w curves, the t-z curves at the user's "
        f"depths, the socket curves and their values, the design charts, the most efficient shaft "
        f"and the checks against the loads; a member no check reads fails. In the report (.kv8o) "
        f"the input and its echo with the \"(\\*)\" and \"(NOT USED)\" marks, every case's shaft, "
        f"table and curves, the design charts, the most efficient shaft, the section of the GEC-10 "
        f"2018 set (each layer's chain) and the comparison of the method sets; in the plot data "
        f"(.kv8p), the t-z file (.kv8z) and the message file (.kv8r) every number. The messages (the "
        f"message file's, the JSON results' and the report's) must agree with one another; their "
        f"values are not computed independently. A printed number agrees when it lies "
        f"within half a unit of its last printed digit plus {TOL * 100:.2f} %, and every number of "
        f"these files must be compared by a check: a number no check reads fails, as does a line the "
        f"readers cannot place. The readers follow the layouts of the user's manual and this manual "
        f"(examples/verification/independent/readers.py). The items are counted against what the "
        f"independent calculation expects: passes, rows, curves (trend, upper, lower; t-z per layer "
        f"and at the user's depths; q-w), points per curve; a missing or an extra item fails.",
        "",
        "The bundled calculation-package example (examples/calculation-package.kv8d) is run with "
        "`--json --pdf` and its calculation report read as text (pdftotext -layout): the title block "
        "and every page header and footer, the result per analysed shaft (with the head movement at "
        "QDN on the trend curve), the loads and checks, the soil profile with its marks, the "
        "limits, the resistance tables, the depths of the t-z curves and the appendix, which must be "
        "the report line for line.",
        "",
        f"Under the GEC-10 2018 set the checks take in "
        f"each step's chain (stresses before and after scour, (N1)60, φ′, σ′p, OCR, K0, Kp, β; the "
        f"strength conversion and α; the rock's strength and C; on layer means the part the means "
        f"are taken over, the means, the coefficient of variation of (N1)60 and the rounding of φ′), "
        f"the layers' methods, the warnings of the set, the check of the resistance against a "
        f"factored load and the comparison of method sets. Values KORVA does not print (an "
        f"intermediate of a method) are marked \"not printed\"; where a printed value determines "
        f"them (Nc from the unit base resistance, Em/I from a socket curve's first point, α · "
        f"fa,r/fa of a smooth weak-rock socket) that is compared instead. Each problem of a path "
        f"that depends on its inputs' range states the path it takes, checked on the rule's own "
        f"values. " + summary(done, total),
        "",
        "## Properties of the one-foot grid that the problems show",
        "",
        "A top length TOPLEN that is not a whole number of feet shifts the depth steps of the layer "
        "that holds it off the whole feet: the layer takes int(z~bottom~) − int(TOPLEN) steps at "
        "TOPLEN + 1, TOPLEN + 2, … ft, each standing for the one-foot slice above it, so that the "
        "last step of that layer reaches the top length's fraction of a foot into the next layer "
        "(half a foot for TOPLEN = 10.5 ft: the step at 45.5 ft of a layer ending at 45 ft), whose "
        "first step, on the next whole foot, takes its place in the depth table. The row of length "
        "L reads the step whose depth (plus BEX) rounds to L: with TOPLEN = 10.5 ft the row of 40 "
        "ft credits the side resistance from 10.5 to 39.5 ft, half a foot less than the published "
        "integral to the tip. This is the program's documented grid (chapter \"Layer "
        "depths on the one-foot grid\"), not a fault; problem 28 shows the difference with the size "
        "of that half foot as its bound.",
        "",
    ]
    out += known_faults(done)
    out += [
        "## Computation paths and the problems that check them",
        "",
        "| Computation path | Problems |",
        "| --- | --- |",
    ]
    for pid, text in paths:
        users = [pr.name.split("-")[0] for pr in problems if pid in pr.paths]
        out.append(f"| {text} | {', '.join(users) or '**none**'} |")
    out.append("")
    out += mutation_section()
    out += ["## Sources", ""]
    out += [f"- **{k}**: {v}" for k, v in SOURCES]
    out.append("")
    out += constants_section()
    for C in done:
        pr = C.problem
        num = pr.name.split("-")[0]
        if num.isdigit():
            out += [f"## Problem {num}: {pr.about}", ""]
        else:
            out += [f"## The {pr.name} example: {pr.about}", ""]
        out += [f"Project file {pr.name}.kv8d, *{pr.project.title}*.", ""]
        out += ["| Input | Value |", "| --- | --- |"]
        out += [f"| {a} | {b} |" for a, b in inputs_table(pr.project)]
        out.append("")
        out += C.text
        out.append("")
        reasons = []
        rows = [f"| Quantity | Unit | Published | KORVA's rule | KORVA | KORVA to rule (limit {TOL * 100:.2f} %) | KORVA to published |",
                "| " + "-" * 28 + " | " + "-" * 9 + " | " + "-" * 13 + ": | " + "-" * 13 + ": | " + "-" * 13
                + ": | " + "-" * 10 + ": | " + "-" * 14 + ": |"]
        for k in C.keys:
            tag = ""
            if k["reason"] and k["pub"] is not None:
                if k["reason"] not in reasons:
                    reasons.append(k["reason"])
                bound = f"; ≤ {fmt_bound(k['bound'])} %" if k.get("bound") is not None else ""
                tag = f" ({reasons.index(k['reason']) + 1}{bound})"
            d_rule = pct(k["korva"], k["rule"])
            check = "not printed" if k["korva"] is None else (pct_text(d_rule) + ("" if k["ok"] else " **fails**"))
            rows.append(f"| {k['q']} | {k['unit']} | {fmt(k['pub'], k['d'])} | {fmt(k['rule'], k['d'])} | "
                        f"{fmt(k['korva'], k['d'])} | {check} | {pct_text(pct(k['korva'], k['pub']))}{tag} |")
        out += rows
        out.append("")
        if reasons:
            out.append("Differences to the published method (each value's bound in its row):")
            out.append("")
            out += [f"{i + 1}. {r[:1].upper() + r[1:] if r[:1].isascii() else r}." for i, r in enumerate(reasons)]
            out.append("")
        n = sum(v[0] for v in C.bulk.values())
        worst = max((v[1] for v in C.bulk.values()), default=0.0)
        groups = ", ".join(f"{g} {v[0]}" for g, v in C.bulk.items() if g != "key values")
        status = "all agree" if not C.failures else f"**{len(C.failures)} checks fail**"
        out.append(f"Checked against KORVA's rule: {n} values ({groups}); {status}, the largest "
                   f"difference to the rule {worst * 100:.4f} %.")
        out.append("")
        if C.failures:
            shown = C.failures[:12]
            out += ["Failing checks" + (f" (the first 12 of {len(C.failures)})" if len(C.failures) > 12 else "") + ":", ""]
            out += [f"- {f}" for f in shown]
            out.append("")
    return "\n".join(out) + "\n"


def constants_section():
    """Every constant and table of KORVA's rules with its source (independent/sources.py)."""
    from independent.sources import ENTRIES, PUBLISHED, OWN, DIGITISED
    out = ["## Constants and tables: their sources", "",
           "The rules the problems check KORVA against repeat the constants this manual states, and "
           "this manual describes the program: a check against the rule catches a difference between "
           "the program and its manual, not a wrong value in both. The table says for each constant "
           "what stands behind it. *Published*: the value of a cited source; where the verification's "
           "rule computes with it, its value is recomputed and compared with the published one "
           "(\"checked\"), so a wrong value in both the program and this manual fails. *KORVA's own*: "
           "a rounded constant, a rule, default or option of the program, not in a publication; the "
           "problem named shows its effect against the published method, within the bound stated "
           "there. *Digitised*: a chart of a publication held as a table; no published spot value of "
           "these charts is at hand to the verification, so they are checked only against this "
           "manual's tables and a wrong value in both would not be caught. The constants of the "
           "GEC-10 2018 set are taken by the verification's rule from the published equations "
           "themselves, so that every depth step checks them.", "",
           "| Constant | KORVA | Kind | Source, published value | Check |",
           "| --- | --- | --- | --- | --- |"]
    for c in ENTRIES:
        if c["kind"] == PUBLISHED:
            chk = ("checked: " + ("agrees" if c.get("ok") else "**differs**")) if "ok" in c else \
                ("shown in " + c["where"] if c["where"] else "—")
        elif c["kind"] == OWN:
            chk = ("effect: " + c["where"]) if c["where"] else "—"
            if "rule_value" in c:
                chk = f"differs by {abs(c['rule_value'] / c['published'] - 1) * 100:.2g} %" + \
                    (f"; {c['where']}" if c["where"] else "")
        else:
            chk = "against this manual's table only" + (f"; used in {c['where']}" if c["where"] else "")
        out.append(f"| {c['what']} | {c['value']} | {c['kind']} | {c['source']} | {chk} |")
    out.append("")
    return out
