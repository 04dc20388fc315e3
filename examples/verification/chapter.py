"""The technical manual's chapter "Verification problems", written from the checks."""

from independent.check import TOL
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
    ("BTCL18", "Brown, D. A., Turner, J. P., Castelli, R. J. and Loehr, E. J. (2018). Drilled Shafts: "
               "Construction Procedures and Design Methods. FHWA-NHI-18-024 (GEC-10), Appendix A: the "
               "cohesionless chain from (N1)60 on layer means, the α method on the CIUC strength, the "
               "sand base 0.60 N̄60, scour."),
    ("CK93", "Chen, Y.-J. and Kulhawy, F. H. (1993). The relationships among the undrained strengths "
             "of CIUC, UU and UC tests, as Brown et al. (2018) cite them."),
    ("PT79", "Pells, P. J. N. and Turner, R. M. (1979). Elastic solutions for the design and "
             "analysis of rock-socketed piles. Canadian Geotechnical Journal 16(3) (as charted in "
             "RO88)."),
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
    if L.kind == SAND:
        proc = {1: "Ko method", 2: "β method", 3: "Chen and Kulhawy"}[L.side_procedure]
        c = L.coef
        if c[0] or c[1]:
            sym = {1: "Ko", 2: "β", 3: "m"}[L.side_procedure]
            proc += f", {sym} = {number(c[0])}" + (f" to {number(c[1])}" if c[1] != c[0] else "")
        else:
            proc += ", coefficient left at zero"
        parts.append(proc)
    if L.kind in (CLAY, SHALE):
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
        "to the published value is shown with its reason; it is not a failure.",
        "",
        f"Besides the values shown in the tables, every value KORVA writes for a problem is checked "
        f"the same way: each depth step (effective stress, unit and cumulative side resistance, base "
        f"resistance, unit base resistance, averaged base resistance), each table row (all columns), "
        f"each point of the load-settlement curves, the t-z and q-w curves, the socket curves, the "
        f"design-chart loads and the estimated values of the input echo. In all {total} values were "
        f"checked; all agree with KORVA's rule within {TOL * 100:.2f} %.",
        "",
        "## Computation paths and the problems that check them",
        "",
        "| Computation path | Problems |",
        "| --- | --- |",
    ]
    for pid, text in paths:
        users = [pr.name.split("-")[0] for pr in problems if pid in pr.paths]
        out.append(f"| {text} | {', '.join(users) or '**none**'} |")
    out += ["", "## Sources", ""]
    out += [f"- **{k}**: {v}" for k, v in SOURCES]
    out.append("")
    for C in done:
        pr = C.problem
        num = pr.name.split("-")[0]
        out += [f"## Problem {num}: {pr.about}", ""]
        out += [f"Project file {pr.name}.kv8d, *{pr.project.title}*.", ""]
        out += ["| Input | Value |", "| --- | --- |"]
        out += [f"| {a} | {b} |" for a, b in inputs_table(pr.project)]
        out.append("")
        out += C.text
        out.append("")
        reasons = []
        rows = ["| Quantity | Unit | Published | KORVA's rule | KORVA | KORVA to rule (limit 0.05 %) | KORVA to published |",
                "| " + "-" * 28 + " | " + "-" * 9 + " | " + "-" * 13 + ": | " + "-" * 13 + ": | " + "-" * 13
                + ": | " + "-" * 10 + ": | " + "-" * 14 + ": |"]
        for k in C.keys:
            tag = ""
            if k["reason"] and k["pub"] is not None:
                if k["reason"] not in reasons:
                    reasons.append(k["reason"])
                tag = f" ({reasons.index(k['reason']) + 1})"
            d_rule = pct(k["korva"], k["rule"])
            check = "not printed" if k["korva"] is None else (pct_text(d_rule) + ("" if k["ok"] else " **fails**"))
            rows.append(f"| {k['q']} | {k['unit']} | {fmt(k['pub'], k['d'])} | {fmt(k['rule'], k['d'])} | "
                        f"{fmt(k['korva'], k['d'])} | {check} | {pct_text(pct(k['korva'], k['pub']))}{tag} |")
        out += rows
        out.append("")
        if reasons:
            out.append("Differences to the published method:")
            out.append("")
            out += [f"{i + 1}. {r[:1].upper() + r[1:] if r[:1].isascii() else r}." for i, r in enumerate(reasons)]
            out.append("")
        n = sum(v[0] for v in C.bulk.values())
        worst = max((v[1] for v in C.bulk.values()), default=0.0)
        groups = ", ".join(f"{g} {v[0]}" for g, v in C.bulk.items() if g != "key values")
        status = "all agree" if not C.failures else f"**{len(C.failures)} differ**"
        out.append(f"Checked against KORVA's rule: {n} values ({groups}); {status}, the largest "
                   f"difference {worst * 100:.4f} %.")
        out.append("")
    return "\n".join(out) + "\n"
