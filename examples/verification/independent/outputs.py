"""The files a user reads, checked against the same independent values as the JSON results: the
report (.kv8o), the plot data (.kv8p), the t-z file (.kv8z) and the message file (.kv8r).

A printed number agrees when it lies within half a unit of its last printed digit plus 0.05 % of
the independent value. The items of each table (rows, curves, points, columns) are counted
against what the independent analysis expects. When the checks of a file are done, every number
of it that no check compared, and every line its reader could not place, fails.
"""

import math
import re

from .check import TOL
from .members import same, count
from .printing import printed_rows, estimated_marks, NO_LIMIT
from .rules import PI
from .project import SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK, GRAVELLY_SAND, GRAVEL
from .readers import Report, PlotData, TzFile, Messages
from .gec10_outputs import not_used, report_section
from .settlement import SOIL_TIPS, walk_input
from . import walk as W

LINES = ("trend", "upper", "lower")

# The names of the layer types in the report's echo of the input.
REPORT_TYPES = {SAND: "SAND", CLAY: "CLAY", SHALE: "CLAY SHALE", ROCK_EITHER: "STRONG ROCK",
                IGM_SAND: "DECOMPOSED ROCK", WEAK_ROCK: "WEAK ROCK", ROCK: "STRONG ROCK",
                GRAVELLY_SAND: "GRAVELLEY SAND", GRAVEL: "GRAVEL"}

# The echo's lines (their label up to the unit) and the input each one shows.
ECHO_LABELS = [
    ("SKIN FRICTION COEFFICIENT- BETA", "coef"), ("LATERAL EARTH-PRESSURE COEFFICIENT - Ko", "coef"),
    ("PRECONSOLIDATION STRESS EXPONENT - M", "coef"), ("STRENGTH REDUCTION FACTOR-ALPHA", "coef"),
    ("INTERNAL FRICTION ANGLE", "phi"), ("END BEARING COEFFICIENT-Nc", "Nc"),
    ("UNDRAINED SHEAR STRENGTH", "cu"), ("BLOWS PER FOOT FROM STANDARD PENETRATION TEST", "N"),
    ("SOIL UNIT WEIGHT", "gamma"), ("MAXIMUM LOAD TRANSFER FOR SOIL", "MS"), ("DEPTH", "depth"),
    ("DIAMETER OF SOCKET", "Ds"), ("SPACING OF DISCONTINUITIES", "s"),
    ("THICKNESS OF INDIVIDUAL DISCONTINUITIES", "t"), ("UNIAXIAL COMPRESSION STRENGTH OF ROCK", "qu"),
    ("UNIAXIAL COMPRESSION STRENGTH OF CONCRETE", "quc"), ("ELASTIC MODULUS FOR THE INTACT ROCK", "EL"),
    ("ELASTIC MODULUS OF GRAVEL", "EL"), ("POISSION RATIO OF GRAVEL", "nu"),
    ("ROCK QUALITY DESIGNATION (RQD) %", "RQD"), ("SLUMP OF CONCRETE", "slump"),
    ("ANGLE OF INTERFACE FRICTION", "delta_c"), ("LRFD RESISTANCE FACTOR (SIDE FRICTION)", "RS"),
    ("LRFD RESISTANCE FACTOR (TIP RESISTANCE)", "RE"), ("BLOWS PER FOOT IS", "warnN"),
]
ECHO_ITEMS = {SAND: ["coef", "phi", "N", "gamma", "MS", "depth"],
              CLAY: ["coef", "Nc", "cu", "N", "gamma", "MS", "depth"],
              GRAVELLY_SAND: ["coef", "N", "gamma", "MS", "depth"],
              ROCK: ["Ds", "s", "t", "qu", "quc", "EL", "RQD", "depth"],
              IGM_SAND: ["EL", "nu", "N", "gamma", "MS", "depth"],
              WEAK_ROCK: ["Ds", "slump", "delta_c", "qu", "EL", "RQD", "depth"]}
ECHO_ITEMS[SHALE] = ECHO_ITEMS[CLAY]
ECHO_ITEMS[GRAVEL] = ECHO_ITEMS[GRAVELLY_SAND]
ECHO_ITEMS[ROCK_EITHER] = ECHO_ITEMS[ROCK]
PROCEDURE_TEXT = {1: "SIDE FRICTION PROCEDURE: Ko METHOD", 2: "SIDE FRICTION PROCEDURE, BETA METHOD",
                  3: "SIDE FRICTION PROCEDURE, KULHAWY AND CHEN METHOD"}

# Known differences of the printed outputs from the manuals, reported and listed (not failed).
KNOWN_FAULTS = {
    "json-layer-depths": "the JSON results' layer depths of an SI project are those entered, not "
                         "the whole-foot depths analysed that docs/results-json.md states",
    "report-most-efficient": "the report's most efficient shaft: none with a diameter range or "
                             "design charts, one per length of a length variation (the best so far), "
                             "where the user's manual has one at the end of the report",
    "report-most-efficient-in-socket-curve": "the report's most efficient shaft stands between the "
                                             "heading of the last shaft's socket curve and its rows",
}


def printed(C, group, what, num, want, scale=1.0):
    """A printed number against its independent value: within half a unit of its last digit and
    0.05 %."""
    c = C.bulk.setdefault(group, [0, 0.0])
    c[0] += 1
    if num is None:
        C.failures.append(f"{what}: not printed, expected {want!r}")
        return False
    num.used = True
    tol = num.res * 1.000001 + TOL * max(abs(num), abs(want)) + 1e-9 * max(1.0, abs(scale))
    if not abs(num - want) <= tol:
        C.failures.append(f"{what}: printed {num.text} ({num.where}), expected {want!r}")
        return False
    return True


def rows_of(C, group, what, got, want, scales=None):
    """A table of printed rows against expected rows: the rows counted, each row's numbers
    counted and compared."""
    count(C, group, what + " rows", got, len(want))
    for n, row in enumerate(want[:len(got)]):
        count(C, group, f"{what} row {n + 1} numbers", got[n], len(row))
        for k, v in enumerate(row[:len(got[n])]):
            printed(C, group, f"{what} row {n + 1} column {k + 1}", got[n][k], v,
                    scales[k] if scales else 1.0)


def leftovers(C, f):
    """Every number of a file no check compared, and every line its reader could not place."""
    unused = [n for n in f.nums if not n.used]
    if unused:
        C.failures.append(f"{f.name}: {len(unused)} printed numbers not checked, the first "
                          f"{unused[0].text} ({unused[0].where})")
    for line, text in f.unknown[:5]:
        C.failures.append(f"{f.name} line {line}: not understood: {text.strip()!r}")
    if len(f.unknown) > 5:
        C.failures.append(f"{f.name}: {len(f.unknown) - 5} more lines not understood")


def read(path):
    with open(path, encoding="latin-1") as fh:
        return fh.read()


def check_files(C, base):
    """The report, plot data, t-z file and message file of a run beside the project `base`."""
    report = Report(read(base + ".kv8o"), "report")
    plot = PlotData(read(base + ".kv8p"), "plot data")
    tzf = TzFile(read(base + ".kv8z"), "t-z file")
    msgs = Messages(read(base + ".kv8r"), "message file")
    check_report(C, report, base)
    check_plot(C, plot)
    check_tz_file(C, tzf)
    check_messages(C, msgs, report)
    for f in (report, plot, tzf, msgs):
        leftovers(C, f)
    return report


# ---- common values ----------------------------------------------------------------------------

def soil_passes(C):
    return [(i, g) for i, g in enumerate(C.passes) if g.tip_layer.kind in SOIL_TIPS]


def curve_rows(C, i, g):
    """The head load, head movement, tip load and tip movement of the pass's curves, per line."""
    if g.tip_layer.kind in SOIL_TIPS:
        return {line: C.curves[i][1][line]["rows"] for line in LINES}
    method, rows, info = C.curves[i]
    return {"socket": [(r[0], r[1], r[2] if r[2] is not None else 0.0, r[3]) for r in rows]}


def defined_settlements(C, i, g):
    """The rows of RESULT FOR DEFINED SETTLEMENTS: the walk at each design settlement's tip
    movement (head load, head movement, tip load, tip movement)."""
    w = walk_input(C.an, g)
    c = W.Curves(w, 1)
    out = []
    for r in C.chart_values[(g.length_index, g.diameter_index)]:
        Ph, wh, PT, _ = W.walk(w, c, r["tip"], max_rounds=100, chart=True)
        tip = r["tip"] / 39.37 if C.p.si else r["tip"]
        out.append((Ph * C.f.ls_load, wh * C.f.ls_move, PT * C.f.ls_load, tip))
    return out


def tz_curve_values(C, c):
    """The t-z curves of a pass's line (walk.Curves) as printed: depth, points of (t, z)."""
    return [(c.depths[J] / 12, [(c.T[J][k] * C.f.tz, c.Z[J][k] * C.f.ls_move) for k in range(len(c.T[J]))])
            for J in range(len(c.depths))]


def first_of_each_diameter(C):
    """The passes of the first length of each diameter (the Q-w curves' passes)."""
    seen, out = set(), []
    for i, g in enumerate(C.passes):
        if g.diameter_index not in seen:
            seen.add(g.diameter_index)
            out.append((i, g))
    return out


# ---- the report ---------------------------------------------------------------------------------

def check_report(C, r, base):
    p, an = C.p, C.an
    inp = an.inp
    grp = "report"
    same(C, grp, "report: version", r.version, C.res["program_version"])
    same(C, grp, "report: title", r.title, p.title[:72])
    name = base.rsplit("/", 1)[-1]
    same(C, grp, "report: files", r.files, {
        "Path to file locations": base[:len(base) - len(name)], "Name of input data file": name + ".kv8d",
        "Name of output file": name + ".kv8o", "Name of plot output file": name + ".kv8p",
        "Name of runtime file": name + ".kv8r"})
    # the input
    head = [("TOTAL LOAD" if p.method == 1 else "PROPOSED DEPTH", p.load_or_depth)]
    if p.loading == 2:
        head.append(("REDUCTION FACTOR APPLIED FOR UPLIFT FRICTION", p.uplift_factor))
    head += [("NUMBER OF LAYERS", len(p.layers)), ("WATER TABLE DEPTH", p.water_table)]
    if not p.lrfd:
        head += [("FACTOR OF SAFETY APPLIED TO THE ULTIMATE SIDE FRICTION CAPACITY", p.fs_side),
                 ("FACTOR OF SAFETY APPLIED TO THE ULTIMATE BASE CAPACITY", p.fs_base)]
    labelled(C, "report input", r.header, head)
    echo(C, r)
    shaft = [("MINIMUM SHAFT DIAMETER", p.d_min), ("MAXIMUM SHAFT DIAMETER", max(p.d_min, p.d_max)),
             ("RATIO BASE/SHAFT DIAMETER", p.bell_ratio), ("ANGLE OF BELL", p.bell_angle),
             ("IGNORED TOP PORTION", p.top_length), ("IGNORED BOTTOM PORTION", p.bottom_length),
             ("ELASTIC MODULUS, Ec", p.ec)]
    labelled(C, "report input", r.shaft_input, shaft)
    variation = []
    if p.length_variation:
        variation = [("MAXIMUM SHAFT LENGTH", p.load_or_depth), ("MINIMUM SHAFT LENGTH", p.length_variation[0]),
                     ("SHAFT LENGTH INCREMENT", p.length_variation[1])]
    if p.charts:
        variation = [("MAXIMUM SHAFT LENGTH", p.load_or_depth), ("MINIMUM SHAFT LENGTH", p.charts[0]),
                     ("SHAFT LENGTH INCREMENT", p.charts[1]), ("DIAMETER INCREMENT", p.charts[2])]
    labelled(C, "report input", r.variation, variation)
    settlements = list(p.charts[3]) if p.charts else []
    count(C, "report input", "report: design settlements", r.settlements, len(settlements))
    for k, s in enumerate(settlements[:len(r.settlements)]):
        printed(C, "report input", f"report: settlement point {k + 1}", r.settlements[k][0], k + 1)
        printed(C, "report input", f"report: settlement {k + 1}", r.settlements[k][1], s)
    # the shafts
    count(C, grp, "report: cases", r.passes, len(C.passes))
    for i, g in enumerate(C.passes[:len(r.passes)]):
        report_pass(C, i, g, r.passes[i])
    additional(C, r)
    charts(C, r)
    efficient(C, r)
    report_section(C, r)


def labelled(C, group, got, want):
    """Lines `LABEL = value` against the expected labels and values, in order."""
    labels = [g[0] for g in got]
    if labels != [w[0] for w in want]:
        C.failures.append(f"{group}: the lines {labels} where {[w[0] for w in want]} are expected")
    for (label, num, _), (wl, v) in zip(got, want):
        if label == wl:
            printed(C, group, f"report: {label}", num, v)


def echo(C, r):
    """The echo of the soil information: per layer and end, every line against the value entered
    or estimated, the "(*)" marks against the estimated values."""
    p, inp = C.p, C.an.inp
    grp = "report echo"
    count(C, grp, "report: echoed layers", r.layers, len(p.layers))
    top = 0.0
    for k, (lay, il) in enumerate(zip(p.layers, inp.layers)):
        if k >= len(r.layers):
            break
        lr = r.layers[k]
        tag = f"report: layer {k + 1}"
        same(C, grp, tag + " number", lr["n"], k + 1)
        same(C, grp, tag + " type", lr["type"], REPORT_TYPES[lay.kind])
        marks = estimated_marks(lay, il)
        warn = []
        for end in (0, 1):
            got = {}
            for label, num, marked, rest in lr["ends"][end]:
                unused = label.endswith(" (NOT USED)")
                label = label[:-len(" (NOT USED)")] if unused else label
                key = next((key for lab, key in ECHO_LABELS if label.startswith(lab)), None)
                same(C, grp, f"{tag} end {end + 1} {label} (NOT USED)", unused, key in not_used(C, lay))
                if key == "warnN":
                    warn.append((num, rest))
                    continue
                if key is None or key in got:
                    C.failures.append(f"{tag} end {end + 1}: line {label!r} not expected")
                    num.used = True
                    continue
                got[key] = (num, marked, label)
            # the resistance factors follow the bottom values, once per layer
            items = list(ECHO_ITEMS[lay.kind]) + (["RS", "RE"] if p.lrfd and end == 1 else [])
            same(C, grp, f"{tag} end {end + 1} lines", sorted(got), sorted(items))
            for key, (num, marked, label) in got.items():
                want, mark = echo_value(lay, il, key, end, top, marks)
                printed(C, grp, f"{tag} end {end + 1} {label}", num, want)
                same(C, grp, f"{tag} end {end + 1} {label} (*)", marked, mark)
            texts = [t for e, t in lr["text"] if e == end]
            if lay.kind in (SAND, GRAVELLY_SAND, GRAVEL):
                want = PROCEDURE_TEXT[il.iside if lay.kind == SAND else 2] + (
                    " (NOT USED)" if "procedure" in not_used(C, lay) else "")
                same(C, grp, f"{tag} end {end + 1} procedure", want in texts, True)
        # the blow-count warnings of gravelly sand and gravel (N of 25 or less, N over 50)
        ends = [lay.at(0, "N"), lay.at(1, "N")]
        want = []
        if lay.kind in (GRAVELLY_SAND, GRAVEL):
            for bad in (lambda n: n <= 25, lambda n: n > 50):
                if any(bad(n) for n in ends):
                    want += [(ends[0], "AT TOP"), (ends[1], "AT BOTTOM")]
        same(C, grp, f"{tag} blow-count warnings", [r for _, r in warn], [r for _, r in want])
        for (num, _), (n, _) in zip(warn, want):
            printed(C, grp, f"{tag} blow-count warning", num, n)
        top = lay.bottom


def echo_value(lay, il, key, end, top, marks):
    """(value, marked) of an echo line: entered values as entered, estimated ones from the
    independent estimation."""
    if key == "coef":
        return il.coef[end], marks.get("side_coefficient", (False, False))[end]
    if key == "phi":
        return il.v["phi"][end], marks.get("friction_angle", (False, False))[end]
    if key == "Nc":
        return il.v["Nc"][end], marks.get("bearing_capacity_factor", (False, False))[end]
    if key == "MS":
        return (lay.side_limit if lay.side_limit != 0 else NO_LIMIT), False
    if key == "depth":
        return (top if end == 0 else lay.bottom), False
    if key == "RS":
        return lay.phi_side, False
    if key == "RE":
        return lay.phi_base, False
    return lay.at(end, key), False


def report_pass(C, i, g, rp):
    p, inp = C.p, C.an.inp
    tag = f"report: case {i + 1}"
    grp = "report tables"
    printed(C, grp, tag + " number", rp.case, i + 1)
    printed(C, grp, tag + " variation length", rp.length_index, g.length_index)
    printed(C, grp, tag + " variation diameter", rp.diameter_index, g.diameter_index)
    steel = 0.36 * PI * g.D ** 2 * (0.00064516 if p.si else 1.0)     # π as the capacity analysis takes it
    info = [("DIAMETER OF STEM", C.L(g.D)), ("DIAMETER OF BASE", C.L(g.BD)), ("END OF STEM TO BASE", C.L(g.HB)),
            ("ANGLE OF BELL", p.bell_angle), ("IGNORED TOP PORTION", p.top_length),
            ("IGNORED BOTTOM PORTION", p.bottom_length), ("AREA OF ONE PERCENT STEEL", steel),
            ("ELASTIC MODULUS, Ec", p.ec), ("VOLUME OF UNDERREAM", g.VU * C.f.out_volume)]
    if p.method == 2:
        info.append(("SHAFT LENGTH", C.L(g.target)))         # the length aimed at
    labelled(C, grp, rp.info, info)
    cols = ("length", "volume", "qs", "qb", "qu") + (
        ("factored_qs", "factored_qb", "factored_qu") if p.lrfd else
        ("qs_plus_qb_over_fsb", "allowable", "qu_per_volume"))
    same(C, grp, tag + " table columns", rp.columns, cols)
    want = []
    for d, v in printed_rows(C.an, g):
        row = [C.L(d), v["volume"] * C.f.out_volume]
        for c in cols[2:]:
            row.append(v[c] * C.f.out_load / C.f.out_volume if c == "qu_per_volume" else C.load(v[c]))
        want.append(row)
    rows_of(C, grp, tag + " table", rp.rows, want)
    # the load-settlement curves
    curves = curve_rows(C, i, g)
    names = list(curves)
    if inp.charts and g.tip_layer.kind in SOIL_TIPS:
        names = ["trend", "defined", "upper", "lower"]
        curves["defined"] = defined_settlements(C, i, g)
    same(C, "report curves", tag + " curves", list(rp.curves), names)
    for line in names:
        got = rp.curves.get(line, [])
        want = [r[:2] for r in curves[line]] if line == "socket" else curves[line]
        rows_of(C, "report curves", f"{tag} {line}", got, want)


def additional(C, r):
    want = getattr(C, "tz_additional", None)
    if not want:
        same(C, "report curves", "report: additional t-z curves", list(r.additional), [])
        return
    same(C, "report curves", "report: additional t-z lines", list(r.additional), list(LINES))
    for line in LINES:
        printed_tz(C, f"report: additional {line}", r.additional.get(line, []),
                   [(cw["depth"], [(t * C.f.tz, z * C.f.ls_move) for t, z in zip(cw["T"], cw["Z"])])
                    for cw in want[line]])


def printed_tz(C, what, got, want):
    """Printed t-z curves (number, points, depth, then (t, z) rows) against the expected."""
    grp = "report curves"
    count(C, grp, what + " curves", got, len(want))
    for J, (depth, pts) in enumerate(want[:len(got)]):
        num, npts, d, rows = got[J]
        printed(C, grp, f"{what} curve {J + 1} number", num, J + 1)
        printed(C, grp, f"{what} curve {J + 1} points", npts, len(pts))
        printed(C, grp, f"{what} curve {J + 1} depth", d, C.L(depth))
        rows_of(C, grp, f"{what} curve {J + 1}", [list(x) for x in rows], pts, (1e2, 1e-2))


def charts(C, r):
    """DESIGN CHART CURVES: per settlement the load for every length (rows, ascending) and
    diameter (columns, seven per block)."""
    grp = "report charts"
    inp = C.an.inp
    if not inp.charts:
        count(C, grp, "report: design charts", r.charts, 0)
        return
    settlements = inp.p.charts[3]
    count(C, grp, "report: design charts", r.charts, len(settlements))
    diameters = sorted({(g.diameter_index, g.D) for g in C.passes})
    lengths = sorted({(g.design["length"], g.length_index) for g in C.passes})
    for m, s in enumerate(settlements[:len(r.charts)]):
        ch = r.charts[m]
        printed(C, grp, f"report: chart {m + 1} settlement", ch["settlement"], s)
        blocks = [diameters[k:k + 7] for k in range(0, len(diameters), 7)]
        count(C, grp, f"report: chart {m + 1} blocks", ch["blocks"], len(blocks))
        for b, ds in enumerate(blocks[:len(ch["blocks"])]):
            got = ch["blocks"][b]
            rows_of(C, grp, f"report: chart {m + 1} block {b + 1} diameters", [got["diameters"]],
                    [[C.L(D) for _, D in ds]])
            want = []
            for L, li in lengths:
                row = [C.L(L)]
                for di, _ in ds:
                    row.append(C.chart_values[(li, di)][m]["load_out"])
                want.append(row)
            rows_of(C, grp, f"report: chart {m + 1} block {b + 1}",
                    [[L] + list(v) for L, v in got["rows"]], want)


def efficient(C, r):
    """The most efficient shaft: one block at the end of the report (user's manual, The report).
    The program prints it after each pass whose stem exceeds the maximum diameter entered, with
    the best shaft so far (KNOWN_FAULTS)."""
    p = C.p
    best = C.best()
    after_each, running = [], None
    for g in C.passes:
        if g.design is not None and (running is None or g.design["qu_per_volume"] > running[1]["qu_per_volume"]):
            running = (g, g.design)
        if g.D > C.an.inp.dialim + 0.02 and running is not None:
            after_each.append(running)
    documented = [best] if best else []
    blocks = r.efficient
    matches = lambda want: len(blocks) == len(want) and all(
        efficient_block(C, blk["values"], w, dry=True) for blk, w in zip(blocks, want))
    if matches(documented):
        want = documented
    elif matches(after_each):
        want = after_each
        C.known("report-most-efficient", f"{len(blocks)} blocks where the manual has {len(documented)}")
    else:
        want = documented
        count(C, "report", "report: most efficient shaft blocks", blocks, len(documented))
    for blk, w in zip(blocks, want):
        efficient_block(C, blk["values"], w)
        if blk.get("inside_socket_curve"):
            C.known("report-most-efficient-in-socket-curve", "between the socket curve's heading and its rows")


def efficient_block(C, values, best, dry=False):
    g, row = best
    want = [("DIAMETER OF STEM", C.L(g.D)), ("DIAMETER OF BASE", C.L(g.BD)),
            ("ESTIMATED SHAFT LENGTH", C.L(row["length"])), ("VOLUME OF CONCRETE", row["volume"] * C.f.out_volume),
            ("ULTIMATE LOAD CAPACITY", C.load(row["qu"])),
            ("QU/VOLUME OF CONCRETE", row["qu_per_volume"] * C.f.out_load / C.f.out_volume)]
    if dry:
        return [v[0] for v in values] == [w[0] for w in want] and all(
            abs(num - v) <= num.res * 1.000001 + TOL * max(abs(num), abs(v)) for (_, num, _), (_, v) in zip(values, want))
    labelled(C, "report", values, want)
    return True


# ---- the plot data ------------------------------------------------------------------------------

def check_plot(C, f):
    """The plot data (user's manual, The plot data): a block per pass (all passes, or with design
    charts those of the first length), the design-chart block, the additional t-z curves, the
    t-z curves of the first pass and the Q-w curve of the first length of each diameter, all of
    the trend line."""
    p, inp = C.p, C.an.inp
    grp = "plot data"
    passes = [(i, g) for i, g in enumerate(C.passes) if not inp.charts or g.length_index == 1]
    count(C, grp, "plot data: blocks", f.blocks, len(passes))
    nc = 3 if passes and passes[0][1].tip_layer.kind in SOIL_TIPS else 0
    for k, (i, g) in enumerate(passes[:len(f.blocks)]):
        b = f.blocks[k]
        tag = f"plot data: block {k + 1}"
        nb = len(passes) - k if p.length_variation else len(passes)
        rows_of(C, grp, tag + " header", [b["header"]], [[nb, len(g.rows) + 2, nc]])
        want = [[0.0] * 7, [C.L(g.rows[0]["length"]) if g.rows else 0.0] + [0.0] * 6]
        for r in g.rows:
            if p.lrfd:
                v5, v6, v7 = r["factored_qs"], r["factored_qb"], r["factored_qu"]
            else:
                v5, v6, v7 = r["qs"] / inp.fst, r["qb"] / inp.fsb, r["allowable"]
            want.append([C.L(r["length"])] + [C.load(x) for x in (r["qs"], r["qb"], r["qu"], v5, v6, v7)])
        rows_of(C, grp, tag, b["rows"], want)
        curves = curve_rows(C, i, g)
        if "socket" in curves:
            want = curves["socket"] * (3 if nc > 1 else 1)
        else:
            want = [row for line in (LINES if nc > 1 else LINES[:1]) for row in curves[line]]
        rows_of(C, grp, tag + " curves", b["curves"], [list(x) for x in want])
    # design charts
    if inp.charts:
        if f.charts is None:
            C.failures.append("plot data: no design-chart block")
        else:
            plot_charts(C, f.charts)
    elif f.charts is not None:
        C.failures.append("plot data: a design-chart block without design charts")
    # t-z and Q-w curves
    soil_first = C.passes and C.passes[0].tip_layer.kind in SOIL_TIPS
    want_add = getattr(C, "tz_additional", None)
    if want_add:
        plot_tz(C, "plot data: additional t-z", f.additional,
                [(cw["depth"], [(t * C.f.tz, z * C.f.ls_move) for t, z in zip(cw["T"], cw["Z"])])
                 for cw in want_add["trend"]])
    elif f.additional is not None:
        C.failures.append("plot data: additional t-z curves not asked for")
    if soil_first:
        plot_tz(C, "plot data: t-z", f.tz, tz_curve_values(C, C.curves[0][1]["trend"]["curves"]))
        qw = [(i, g) for i, g in first_of_each_diameter(C) if g.tip_layer.kind in SOIL_TIPS]
        if f.qw is None:
            C.failures.append("plot data: no Q-w curves")
            return
        printed(C, grp, "plot data: Q-w curves", f.qw[0], len(qw))
        count(C, grp, "plot data: Q-w curves", f.qw[1], len(qw))
        for k, (i, g) in enumerate(qw[:len(f.qw[1])]):
            head, pts = f.qw[1][k]
            c = C.curves[i][1]["trend"]["curves"]
            rows_of(C, grp, f"plot data: Q-w curve {k + 1} header", [head], [[k + 1, C.L(g.D), len(c.Q)]])
            rows_of(C, grp, f"plot data: Q-w curve {k + 1}", pts,
                    [[q * C.f.ls_load, w * C.f.ls_move] for q, w in zip(c.Q, c.W)], (1e2, 1e-2))
    else:
        for name, v in (("t-z", f.tz), ("Q-w", f.qw)):
            if v is not None:
                C.failures.append(f"plot data: {name} curves for a shaft ending in rock")


def plot_tz(C, what, got, want):
    grp = "plot data"
    if got is None:
        C.failures.append(f"{what}: missing")
        return
    printed(C, grp, what + " count", got[0], len(want))
    count(C, grp, what + " curves", got[1], len(want))
    for J, (depth, pts) in enumerate(want[:len(got[1])]):
        head, rows = got[1][J]
        rows_of(C, grp, f"{what} curve {J + 1} header", [head], [[J + 1, len(pts), C.L(depth)]])
        rows_of(C, grp, f"{what} curve {J + 1}", rows, [list(x) for x in pts], (1e2, 1e-2))


def plot_charts(C, ch):
    """The design-chart block: settlements, diameters and lengths (in and lb; SI m and kN)."""
    grp = "plot data"
    si = C.p.si
    length = (lambda ft: ft / 3.2808) if si else (lambda ft: ft * 12)
    settlements = C.p.charts[3]
    diameters = sorted({(g.diameter_index, g.D) for g in C.passes})
    lengths = sorted({(g.length_index, g.design["length"]) for g in C.passes})
    rows_of(C, grp, "plot data: chart header", [ch["header"]], [[len(settlements), len(diameters), len(lengths)]])
    count(C, grp, "plot data: chart settlements", ch["settlements"], len(settlements))
    for m, s in enumerate(settlements[:len(ch["settlements"])]):
        cs = ch["settlements"][m]
        printed(C, grp, f"plot data: chart settlement {m + 1}", cs["settlement"], s)
        count(C, grp, f"plot data: chart {m + 1} diameters", cs["diameters"], len(diameters))
        for k, (di, D) in enumerate(diameters[:len(cs["diameters"])]):
            cd = cs["diameters"][k]
            printed(C, grp, f"plot data: chart {m + 1} diameter {k + 1}", cd["diameter"], length(D))
            want = [[length(L), C.chart_values[(li, di)][m]["mid_load"] * (4.448 / 1000 if si else 1.0)]
                    for li, L in lengths]
            rows_of(C, grp, f"plot data: chart {m + 1} diameter {k + 1}", cd["rows"], want, (1.0, 1e2))


# ---- the t-z file ---------------------------------------------------------------------------------

def check_tz_file(C, f):
    """The t-z file: the t-z curves of the first pass per line, and per diameter the Q-w curves of
    the first length (technical manual, Output of the t-z and Q-w curves)."""
    grp = "t-z file"
    same(C, grp, "t-z file: version", f.version, C.res["program_version"])
    same(C, grp, "t-z file: title", f.title, C.p.title[:72])
    if not (C.passes and C.passes[0].tip_layer.kind in SOIL_TIPS):
        same(C, grp, "t-z file: curves for a shaft ending in rock", (f.tz_shaft, f.tz, f.qw), ([], {}, []))
        return
    g = C.passes[0]
    labelled(C, grp, f.tz_shaft, [("SHAFT DIAMETER", C.L(g.D)), ("SHAFT LENGTH", C.L(g.design["length"]))])
    same(C, grp, "t-z file: lines", list(f.tz), list(LINES))
    for line in LINES:
        printed_tz(C, f"t-z file: {line}", f.tz.get(line, []),
                   tz_curve_values(C, C.curves[0][1][line]["curves"]))
    qw = [(i, g) for i, g in first_of_each_diameter(C) if g.tip_layer.kind in SOIL_TIPS]
    count(C, grp, "t-z file: Q-w blocks", f.qw, len(qw))
    for k, (i, g) in enumerate(qw[:len(f.qw)]):
        blk = f.qw[k]
        labelled(C, grp, blk["values"], [("VARIATION DIAMETER", g.diameter_index), ("SHAFT DIAMETER", C.L(g.D)),
                                         ("SHAFT LENGTH", C.L(g.design["length"]))])
        same(C, grp, f"t-z file: Q-w {k + 1} lines", list(blk["curves"]), list(LINES))
        for line in LINES:
            c = C.curves[i][1][line]["curves"]
            rows_of(C, grp, f"t-z file: Q-w {k + 1} {line}", [list(x) for x in blk["curves"].get(line, [])],
                    [[q * C.f.ls_load, w * C.f.ls_move] for q, w in zip(c.Q, c.W)], (1e2, 1e-2))


# ---- the message file -----------------------------------------------------------------------------

SEVERITY = (("ERROR", "error"), ("WARNING", "warning"), ("NOTE", "note"))


def check_messages(C, f, report=None):
    """The message file: its messages are the JSON results' (docs/results-json.md: the blocks of
    the message file, in order, with their severity, code and text), and the report's messages
    are among them; no other text; one trace record per load-settlement curve: 15 tip
    movements, the segments (the points of the capacity profile: the pass's rows), the unit
    system, the segments again. The messages' own values are compared among these outputs only."""
    grp = "message file"
    same(C, grp, "message file: text outside its messages", f.text, [])
    texts = ["\n".join(t) for _, _, t in f.messages]
    js = C.res["messages"]
    count(C, grp, "messages of the JSON results", js, len(texts))
    for k, t in enumerate(texts[:len(js)]):
        m = js[k]
        same(C, grp, f"message {k + 1} text", m["text"], t)
        banner = t.split("\n", 1)[0]
        same(C, grp, f"message {k + 1} severity", m["severity"],
             next((sev for word, sev in SEVERITY if word in banner), "message"))
        words = set(re.findall(r"[a-z]+", t.lower()))
        same(C, grp, f"message {k + 1} code", bool(m["code"]) and set(m["code"].split("_")) <= words, True)
    if report is not None:
        for a, _, t in report.messages:
            if any(ch.isdigit() for ch in "".join(t)) and "\n".join(t) not in texts:
                C.failures.append(f"report line {a + 1}: a message that the message file does not hold: {t[1:2]}")
    want = []
    for i, g in soil_passes(C):
        n = len(C.curves[i][0].profile)       # the walk's segments: the capacity profile's points
        want += [[15, n, 2 if C.p.si else 1, n]] * 3
    rows_of(C, "message file", "message file: trace records", f.records, want)
