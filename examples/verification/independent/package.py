"""The bundled calculation-package example (examples/calculation-package.kv8d): its project file
read as the user's manual describes it, run with `--json --pdf`, and the calculation report's
tables (the text of the PDF, pdftotext -layout) checked against the independent values, besides
the JSON results, the report, the plot data, the t-z file and the message file that every
problem's run is checked by.

The tables read (user's manual, The calculation report (PDF)): the title block and every page
header (the document fields), the result per analysed shaft (design length, QS, QB, QU, QDN and
the head movement at QDN on the trend curve), the loads and checks, the soil profile of the input
with its "(*)" marks, the limits, the resistance table of every shaft, the legend of the t-z
curves (their depths) and the appendix, which must be the report line for line.
"""

import os
import re
import shutil
import subprocess

from .members import same, count
from .outputs import printed, rows_of, echo_value, LINES
from .printing import printed_rows, estimated_marks, head_movement_at
from .readers import PdfText, read_project, is_number

NAME = "calculation-package"

DOCUMENT = ["project_number", "client", "site", "element", "boring", "revision", "revision_date",
            "prepared_by", "prepared_date", "checked_by", "checked_date", "approved_by", "approved_date"]
TITLE_BLOCK = [("Project number", "project_number"), ("Client", "client"), ("Site / structure", "site"),
               ("Revision", "revision"), ("Revision date", "revision_date"), ("Boring / profile", "boring")]
SIGN_OFF = [("Prepared by", "prepared"), ("Checked by", "checked"), ("Approved by", "approved")]
# The input's soil profile: its parameter lines and the echo's items (outputs.ECHO_LABELS).
PROFILE_LINES = [("Side resistance factor alpha", "coef"), ("Side friction coefficient beta", "coef"),
                 ("Lateral earth-pressure coefficient Ko", "coef"), ("End bearing coefficient Nc", "Nc"),
                 ("Undrained shear strength", "cu"), ("SPT blow count N", "N"),
                 ("Internal friction angle", "phi"), ("Soil unit weight", "gamma"),
                 ("Maximum load transfer for soil", "MS")]


class PackageProblem:
    """The example as a problem of the verification: its project read from its file."""

    def __init__(self, path):
        with open(path, encoding="utf-8", newline="") as fh:
            text = fh.read()
        self.project, _ = read_project(text, NAME)
        self.name = NAME
        self.path = path
        self.about = "the calculation report (PDF) and every output"
        self.paths = []

    def explain(self, C):
        C.say("The example of the user's manual for the calculation report (examples/calculation-package.kv8d), "
              "run with `korva2017-run --json --pdf`. Besides every output checked for every problem, the "
              "text of the PDF (pdftotext -layout) is read: the title block and the page headers, the "
              "result per analysed shaft, the loads and checks, the soil profile with its estimated "
              "values, the limits, the resistance tables, the depths of the t-z curves and the appendix, "
              "which must be the report line for line.")


def run(runner, problem, scratch, timeout=600):
    """Runs the example with --json --pdf in the scratch directory; the JSON results and the PDF's
    text."""
    path = os.path.join(scratch, NAME + ".kv8d")
    shutil.copyfile(problem.path, path)
    subprocess.run([runner, "-q", "--json", "--pdf", path], cwd=scratch, stdout=subprocess.PIPE,
                   stderr=subprocess.PIPE, timeout=timeout)
    if not os.path.exists(os.path.join(scratch, NAME + ".pdf")):
        raise RuntimeError("the runner wrote no calculation report")
    txt = subprocess.run(["pdftotext", "-layout", os.path.join(scratch, NAME + ".pdf"), "-"],
                         stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
    return path, txt


def check_pdf(C, text, report):
    """The calculation report's tables against the independent values."""
    f = PdfText(text, "calculation report")
    doc = C.settings
    grp = "calculation report"
    heads = [p.split("\n", 1)[0] for p in f.pages if p.strip()]
    for h in heads:
        for key in ("project_number", "revision", "element"):
            if doc.get("report." + key, "") not in h:
                C.failures.append(f"calculation report: page header {h!r} without {key}")
    count(C, grp, "calculation report: page footers", f.footers, len(heads))
    for k, (page, pages) in enumerate(f.footers):
        same(C, grp, f"calculation report: footer {k + 1}", (int(page), int(pages)), (k + 1, len(heads)))
    title_block(C, f, doc)
    results(C, f)
    checks(C, f)
    soil_profile(C, f)
    limits(C, f)
    resistance_tables(C, f)
    tz_legend(C, f)
    appendix(C, f, report)
    unused = [n for n in f.nums if not n.used]
    if unused:
        C.failures.append(f"calculation report: {len(unused)} numbers of its tables not checked, the first "
                          f"{unused[0].text} ({unused[0].where})")


def cell(f, label):
    """The text beside a label of the title block (`label`, two or more blanks, the text)."""
    pattern = re.compile(r"(?:^|\s{2,})" + re.escape(label) + r"\s{2,}(.+?)(?:\s{2,}|$)")
    for line in f.lines:
        m = pattern.search(line.strip())
        if m:
            return m.group(1)
    return None


def title_block(C, f, doc):
    grp = "calculation report"
    for label, key in TITLE_BLOCK:
        same(C, grp, f"calculation report: {label}", cell(f, label), doc.get("report." + key, ""))
    for label, key in SIGN_OFF:
        want = f"{doc.get('report.' + key + '_by', '')}  {doc.get('report.' + key + '_date', '')}"
        got = next((l.strip()[len(label):].split() for l in f.lines if l.strip().startswith(label + " ")), None)
        same(C, grp, f"calculation report: {label}", got, want.split())


def results(C, f):
    """Result per analysed shaft: case, stem, base, design length, QS, QB, QU, QDN, head movement
    at QDN on the trend curve."""
    rows, _ = f.table("Result per analysed shaft", 9)
    want = []
    for i, g in enumerate(C.passes):
        r = g.design
        curve = C.curves[i][1]["trend"]["rows"]
        move, _ = head_movement_at(curve, C.load(r["allowable"]))
        want.append([i + 1, C.L(g.D), C.L(g.BD), C.L(r["length"]), C.load(r["qs"]), C.load(r["qb"]),
                     C.load(r["qu"]), C.load(r["allowable"]), move])
    rows_of(C, "calculation report", "calculation report: result per shaft", rows or [], want)


LOADS_ROW = re.compile(r"^\s*(\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(NOT OK|OK)\s+(\S+)\s+(\S+)\s+(\S+)\s+(NOT OK|OK)\s*$")


def checks(C, f):
    """Loads and checks: per shaft QDN, the service load, ratio, check; the head movement at the
    service load on the trend curve, the tolerable movement, ratio, check."""
    grp = "calculation report"
    doc = C.settings
    service = float(doc["load.service"])
    tolerable = float(doc["load.tolerable_movement"])
    i = f.find("Loads and checks")
    got = []
    for k in range(i + 1, len(f.lines)) if i is not None else []:
        m = LOADS_ROW.match(f.lines[k])
        if m:
            got.append(m)
        elif got:
            break
    count(C, grp, "calculation report: loads and checks rows", got, len(C.passes))
    for n, (g, m) in enumerate(zip(C.passes, got)):
        r = g.design
        qdn = C.load(r["allowable"])
        move, beyond = head_movement_at(C.curves[n][1]["trend"]["rows"], service)
        nums = [f.num(m.group(k), 0) for k in (1, 2, 3, 4, 5, 6, 8, 9, 10)]
        for num, want, what in zip(nums, [n + 1, C.L(g.D), C.L(r["length"]), qdn, service, service / qdn, move,
                                          tolerable, move / tolerable],
                                   ["case", "stem", "length", "QDN", "service load", "ratio", "movement",
                                    "tolerable", "movement ratio"]):
            printed(C, grp, f"calculation report: check {n + 1} {what}", num, want)
        same(C, grp, f"calculation report: check {n + 1} resistance", m.group(7), "OK" if service / qdn <= 1 else "NOT OK")
        same(C, grp, f"calculation report: check {n + 1} movement", m.group(11),
             "OK" if move / tolerable <= 1 and not beyond else "NOT OK")


def soil_profile(C, f):
    """The input's soil profile: per layer its heading and every parameter at the top and the
    bottom with its "(*)" mark."""
    grp = "calculation report"
    p, inp = C.p, C.an.inp
    i = f.find("Soil profile")
    layers = []
    for k in range(i + 1, len(f.lines)) if i is not None else []:
        s = f.lines[k].strip()
        if s.startswith("(*) estimated") or s == "Limits":
            break
        m = re.match(r"Layer (\d+): (.*), from (\S+) to (\S+) (ft|m)$", s)
        if m:
            layers.append(dict(n=f.num(m.group(1), k), bounds=(f.num(m.group(3), k), f.num(m.group(4), k)),
                               lines=[]))
            continue
        m = re.match(r"^(.*?)\s{2,}(\S+)( \(\*\))?\s+(\S+)( \(\*\))?$", s)
        if m and layers and is_number(m.group(2)) and is_number(m.group(4)):
            layers[-1]["lines"].append((m.group(1), (f.num(m.group(2), k), bool(m.group(3))),
                                        (f.num(m.group(4), k), bool(m.group(5)))))
    count(C, grp, "calculation report: profile layers", layers, len(p.layers))
    top = 0.0
    for k, (lay, il, lp) in enumerate(zip(p.layers, inp.layers, layers)):
        printed(C, grp, f"calculation report: layer {k + 1} number", lp["n"], k + 1)
        printed(C, grp, f"calculation report: layer {k + 1} top", lp["bounds"][0], top)
        printed(C, grp, f"calculation report: layer {k + 1} bottom", lp["bounds"][1], lay.bottom)
        marks = estimated_marks(lay, il)
        for label, a, b in lp["lines"]:
            key = next((key for lab, key in PROFILE_LINES if label.startswith(lab)), None)
            if key is None:
                C.failures.append(f"calculation report: layer {k + 1} line {label!r} not expected")
                continue
            for end, (num, marked) in enumerate((a, b)):
                want, mark = echo_value(lay, il, key, end, top, marks)
                # the profile prints the echo's three significant digits
                num.res = max(num.res, 0.5 * 10 ** (len(str(int(abs(want)))) - 3)) if abs(want) >= 1 else num.res
                printed(C, grp, f"calculation report: layer {k + 1} {label} {end + 1}", num, want)
                same(C, grp, f"calculation report: layer {k + 1} {label} {end + 1} (*)", marked, mark)
        top = lay.bottom


def limits(C, f):
    grp = "calculation report"
    i = f.find("Limits")
    got = []
    for k in range(i + 2, len(f.lines)) if i is not None else []:
        m = re.match(r"^\s*(\d+)\s+(no limit|\S+)\s+(no limit|\S+)\s*$", f.lines[k])
        if not m:
            break
        got.append((f.num(m.group(1), k), m.group(2), m.group(3)))
    count(C, grp, "calculation report: limits", got, len(C.p.layers))
    for k, (lay, (n, side, base)) in enumerate(zip(C.p.layers, got)):
        printed(C, grp, f"calculation report: limits layer {k + 1}", n, k + 1)
        same(C, grp, f"calculation report: side limit {k + 1}", side,
             "no limit" if lay.side_limit == 0 else side)
        same(C, grp, f"calculation report: base limit {k + 1}", base,
             "no limit" if lay.base_limit == 0 else base)


def resistance_tables(C, f):
    """Per shaft its heading (stem, base, length) and the rows at the output increment."""
    grp = "calculation report"
    start = f.find("Resistance tables")
    for i, g in enumerate(C.passes):
        title = f"Case {i + 1}: stem {C.L(g.D):.3f} ft, base {C.L(g.BD):.3f} ft, length {C.L(g.target):.3f} ft"
        rows, _ = f.table(title, 8, start or 0)
        if rows is None:
            C.failures.append(f"calculation report: no table {title!r}")
            continue
        want = []
        for d, v in printed_rows(C.an, g):
            want.append([C.L(d), v["volume"] * C.f.out_volume] + [C.load(v[c]) for c in (
                "qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable")] +
                [v["qu_per_volume"] * C.f.out_load / C.f.out_volume])
        rows_of(C, grp, f"calculation report: case {i + 1} table", rows, want)


def tz_legend(C, f):
    """The legend of the t-z curves: the depth of every curve of the first shaft."""
    i = f.find("t-z curves (averaged)")
    got = []
    for k in range(i + 1, min(len(f.lines), (i or 0) + 80)) if i is not None else []:
        got += [f.num(x, k) for x in re.findall(r"H=(\S+) ft", f.lines[k])]
    c = C.curves[0][1]["trend"]["curves"]
    want = [d / 12 for d in c.depths]
    count(C, "calculation report", "calculation report: t-z legend", got, len(want))
    for k, (num, d) in enumerate(zip(got, want)):
        num.res = min(num.res, 0.05)        # the legend shows one decimal, none for a whole number
        printed(C, "calculation report", f"calculation report: t-z curve {k + 1} depth", num, C.L(d))


def appendix(C, f, report):
    """Appendix A is the report, line for line."""
    lines = f.appendix()
    if lines is None:
        C.failures.append("calculation report: no appendix with the report")
        return
    got = [l.split() for l in lines if l.strip()]
    want = [l.split() for l in report.lines if l.strip()]
    if got and got[0][:3] == ["The", "engine's", "report"]:
        got = got[1:]
    same(C, "calculation report", "calculation report: appendix lines", len(got), len(want))
    for k, (a, b) in enumerate(zip(got, want)):
        if a != b:
            C.failures.append(f"calculation report: appendix line {k + 1} {' '.join(a)!r} where the "
                              f"report has {' '.join(b)!r}")
            break
