"""Readers of the files a KORVA run writes, for the verification: the report (.kv8o), the plot
data (.kv8p), the t-z file (.kv8z), the message file (.kv8r), the text of the calculation report
(pdftotext -layout of the PDF) and the project file (.kv8d).

They follow the descriptions of these files in the user's manual (chapters Results and Files) and
the technical manual (The run, Design charts, Output of the t-z and Q-w curves), and read what a
user reads: the printed numbers with their printed precision. They import nothing from the
program and read none of its code.

Every number a reader takes from a file is a `Num`: a float that remembers its text, the half
unit of its last printed digit (`res`) and whether a check has compared it (`used`). A file
object lists all its numbers (`nums`) and the lines it could not place (`unknown`): a line with a
digit that no part of the file's layout explains. The checks compare the numbers with the
independent values and then fail on every number left unused and every unknown line, so a value
a file gains without a check fails as surely as a value that is wrong.
"""

import re

NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([EeDd][-+]?\d+)?$")


class Num(float):
    """A printed number: its value, its text, its resolution, where it stands, whether checked."""

    def __new__(cls, text, where=""):
        t = text.strip()
        o = float.__new__(cls, float(t.replace("D", "E").replace("d", "e")))
        o.text = t
        o.where = where
        o.used = False
        o.res = resolution(t)
        return o


def resolution(text):
    """Half a unit of the last printed digit: 0.1237E+01 -> 0.00005; 337.87 -> 0.005; 30 -> 0.5."""
    t = text.strip().lstrip("+-").upper().replace("D", "E")
    exp = 0
    if "E" in t:
        t, e = t.split("E")
        exp = int(e)
    decimals = len(t.split(".")[1]) if "." in t else 0
    return 0.5 * 10.0 ** (exp - decimals)


# Texts of the report with a digit that is part of the text (warnings).
FIXED_TEXTS = ("Blow counts should be greater than 25 for this criterion.",
               "UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50")


BANNER = re.compile(r"^[*.\s]*(WARNING|ERROR MESSAGE|WARNING MESSAGE)[*.\s]*$")


def message_blocks(lines):
    """The messages among a file's lines: a banner ("...WARNING...", "ERROR MESSAGE") and the lines
    after it up to a blank line (a rule of dashes left out): [(first index, last index, [texts])].
    The blow-count warnings of gravelly sand and gravel, which belong to their layer's echo, are
    not messages."""
    out = []
    i = 0
    while i < len(lines):
        if BANNER.match(lines[i]):
            texts = [lines[i].strip()]
            j = i + 1
            while j < len(lines) and lines[j].strip():
                if not set(lines[j].strip()) <= set("-"):
                    texts.append(lines[j].strip())
                j += 1
            if not (len(texts) > 1 and texts[1].startswith("BLOWS PER FOOT IS")):
                out.append((i, j - 1, texts))
            i = j
            continue
        i += 1
    return out


def is_number(tok):
    return bool(NUMBER.match(tok))


class TextFile:
    """A file read line by line; the numbers it yields and the lines left unexplained."""

    def __init__(self, text, name):
        self.name = name
        self.lines = text.replace("\r\n", "\n").split("\n")
        self.nums = []
        self.unknown = []

    def num(self, tok, i):
        n = Num(tok, f"{self.name} line {i + 1}")
        self.nums.append(n)
        return n

    def numbers(self, i, count=None):
        """All tokens of a line as numbers, or None when one of them is not a number (or when
        there are not `count` of them)."""
        toks = self.lines[i].split()
        if not toks or not all(is_number(t) for t in toks) or count is not None and len(toks) != count:
            return None
        return [self.num(t, i) for t in toks]

    def stray(self, i):
        """A line no part of the layout explains: an error when it holds a digit."""
        if self.lines[i].strip() in FIXED_TEXTS:
            return
        if any(c.isdigit() for c in self.lines[i]):
            self.unknown.append((i + 1, self.lines[i].rstrip()))

    def blank(self, i):
        return not self.lines[i].strip()

    def content(self, a, b):
        """(index, stripped text) of the lines from a to b that are neither blank nor a rule."""
        for i in range(a, b):
            s = self.lines[i].strip()
            if s and not set(s) <= set("-="):
                yield i, s


KV = re.compile(r"^\s*(?P<label>.*[A-Za-z)%.].*?)\s*[=:]\s*(?P<value>[-+]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?)"
                r"(?P<rest>\s.*|)$")


def key_value(f, i):
    """`LABEL = value rest` (or `LABEL : value`): (label, Num, rest) or None."""
    m = KV.match(f.lines[i])
    if not m:
        return None
    return m.group("label").strip(), f.num(m.group("value"), i), m.group("rest").strip()


# ---- the report (.kv8o) ----------------------------------------------------------------------

REPORT_SEGMENTS = [
    ("soil", lambda s: s == "SOIL INFORMATION"),
    ("shaft_input", lambda s: s == "INPUT DRILLED SHAFT INFORMATION"),
    ("gec10", lambda s: s.startswith("METHOD SET:")),
    ("results", lambda s: s == "COMPUTATION RESULTS"),
    ("case", lambda s: s.startswith("- CASE ANALYZED")),
    ("additional", lambda s: s == "ADDITIONAL TZ CURVES"),
    ("charts", lambda s: s == "DESIGN CHART CURVES"),
    ("efficient", lambda s: s.startswith("THE MOST EFFICIENT SHAFT")),
    ("comparison", lambda s: s == "COMPARISON OF METHOD SETS"),
]

CURVE_HEADS = {
    "RESULT FROM TREND (AVERAGED) LINE": "trend",
    "RESULT FROM UPPER-BOUND LINE": "upper",
    "RESULT FROM LOWER-BOUND LINE": "lower",
    "RESULT FOR DEFINED SETTLEMENTS": "defined",
    "LOAD SETTLEMENT RELATIONSHIP": "socket",
}

# The columns of the table of results, by the words of its heading line (user's manual, The
# report: ASD, LRFD, and WT in place of QB in uplift).
TABLE_COLUMNS = {
    ("LENGTH", "VOLUME", "QS", "QB", "QU", "QBD", "QDN", "QU/VOLUME"):
        ("length", "volume", "qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable", "qu_per_volume"),
    ("LENGTH", "VOLUME", "QS", "WT", "QU", "QBD", "QDN", "QU/VOLUME"):
        ("length", "volume", "qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable", "qu_per_volume"),
    ("LENGTH", "VOLUME", "QS", "QB", "QU", "LRFD", "QS", "LRFD", "QB", "LRFD", "QU"):
        ("length", "volume", "qs", "qb", "qu", "factored_qs", "factored_qb", "factored_qu"),
    ("LENGTH", "VOLUME", "QS", "WT", "QU", "LRFD", "QS", "LRFD", "WT", "LRFD", "QU"):
        ("length", "volume", "qs", "qb", "qu", "factored_qs", "factored_qb", "factored_qu"),
}


class ReportPass:
    def __init__(self):
        self.case = self.length_index = self.diameter_index = None
        self.info = []          # (label, Num, unit) of DRILLED SHAFT INFORMATION
        self.columns = None     # names of the table's columns
        self.rows = []          # [Num] per printed row
        self.curves = {}        # line -> [[Num]]
        self.notes = []         # text lines (warnings)


class Report(TextFile):
    """The report: echo of the input, one block per analysed shaft, the curves, the additional
    t-z curves, the design charts, the most efficient shaft, the GEC-10 2018 chain and the
    comparison of the method sets."""

    def __init__(self, text, name="report"):
        super().__init__(text, name)
        # the messages, read apart from the layout they stand in
        self.messages = message_blocks(self.lines)
        for a, b, _ in self.messages:
            for k in range(a, b + 1):
                self.lines[k] = ""
        self.version = None
        self.files = {}
        self.title = None
        self.header = []         # (label, Num, unit) before the soil information
        self.layers = []         # dict(n, type, ends=[[(label, Num, marked, rest)], [...]], text)
        self.shaft_input = []    # (label, Num, unit)
        self.variation = []      # (label, Num, unit): lengths of a variation or of the charts
        self.settlements = []    # (point, Num) of the design charts
        self.passes = []
        self.additional = {}     # line -> [(number, points, depth, [(t, z)])]
        self.charts = []         # dict(settlement, unit, diameters, rows=[(L, [loads])])
        self.efficient = []      # per block of the most efficient shaft: values [(label, Num, unit)]
        self.gec10 = None
        self.comparison = None
        self.segments = []
        self._split()

    def _split(self):
        starts = []
        for i, line in enumerate(self.lines):
            s = line.strip()
            if s == "AXIAL LOAD VS SETTLEMENT CURVES" and starts and starts[-1][1] == "additional":
                starts.append((i, "case_more"))     # the first case's curves follow its t-z curves
                continue
            for name, test in REPORT_SEGMENTS:
                if test(s):
                    starts.append((i, name))
                    break
        bounds = [(0, "banner")] + starts
        for k, (i, name) in enumerate(bounds):
            j = bounds[k + 1][0] if k + 1 < len(bounds) else len(self.lines)
            self.segments.append(name)
            getattr(self, "_" + name)(i, j)

    # -- the banner and the input --
    def _banner(self, a, b):
        after_date = False
        for i in range(a, b):
            s = self.lines[i].strip()
            if not s:
                continue
            m = re.match(r"KORVA for Windows, Version (\S+)", s)
            if m:
                self.version = m.group(1)
                continue
            m = re.match(r"Project File Format :\s+(\d+)", s)
            if m:
                self.file_format = int(m.group(1))
                continue
            m = re.match(r"(Path to file locations|Name of [a-z ]+file)\s+: (.*)$", s)
            if m:
                self.files[m.group(1)] = m.group(2)
                continue
            if s.startswith("Date:"):
                self.date = s
                after_date = True
                continue
            if after_date and self.title is None and not set(s) <= set("-="):
                self.title = s
                continue
            kv = key_value(self, i)
            if kv:
                self.header.append(kv)
            elif not set(s) <= set("-="):
                self.stray(i)

    def _soil(self, a, b):
        layer, end = None, None
        for i, s in self.content(a + 1, b):
            m = re.match(r"LAYER NO\s*(\d+)----(.*)$", s)
            if m:
                layer = dict(n=int(m.group(1)), type=m.group(2).strip(), ends=[[], []], text=[])
                self.layers.append(layer)
                end = None
                continue
            if s in ("AT THE TOP", "AT THE BOTTOM"):
                end = 0 if s == "AT THE TOP" else 1
                continue
            kv = key_value(self, i)
            if kv and layer is not None:
                label, v, rest = kv
                marked = rest.startswith("(*)")
                if end is None:
                    self.stray(i)
                else:
                    layer["ends"][end].append((label, v, marked, rest))
                continue
            if layer is not None and end is not None:
                layer["text"].append((end, s))
            if not s.startswith("(*)"):
                self.stray(i)

    def _shaft_input(self, a, b):
        target = self.shaft_input
        point_table = False
        for i, s in self.content(a + 1, b):
            if s in ("VARY SHAFT LENGTH FOR INITIAL DIAMETER", "COMPUTATION OF LRFD CHARTS"):
                target = self.variation
                self.variation_heading = s
                continue
            if s.startswith("POINT") and "SETTLEMENT VALUES" in s:
                point_table = True
                self.settlement_unit = s.split(",")[-1].strip()
                continue
            if point_table:
                v = self.numbers(i, 2)
                if v:
                    self.settlements.append((v[0], v[1]))
                    continue
            kv = key_value(self, i)
            if kv:
                target.append(kv)
            else:
                self.stray(i)

    def _gec10(self, a, b):
        g = dict(heading=self.lines[a].strip(), values=[], layers=[], text=[])
        layer = None
        for i, s in self.content(a + 1, b):
            m = re.match(r"LAYER NO\s*(\d+)----([^:]*): (.*?), (?:AT\s+(\S+)|LAYER MEANS FROM\s+(\S+)\s+TO\s+(\S+))"
                         r"\s+(\S+)$", s)
            if m:
                num = lambda k: self.num(m.group(k), i) if m.group(k) else None
                layer = dict(n=int(m.group(1)), type=m.group(2).strip(), method=m.group(3).strip(),
                             at=num(4), mean_from=num(5), mean_to=num(6), unit=m.group(7), values=[], base=None)
                g["layers"].append(layer)
                continue
            if s.startswith("BASE IN THIS LAYER:"):
                if layer is not None:
                    layer["base"] = s
                continue
            kv = key_value(self, i)
            if kv:
                label, v, rest = kv
                (layer["values"] if layer is not None else g["values"]).append((label, v, rest.startswith("(*)"), rest))
                continue
            g["text"].append(s)        # the explanation of the evaluation (prose)
        self.gec10 = g

    def _results(self, a, b):
        for i, _ in self.content(a + 1, b):
            self.stray(i)

    # -- a case --
    def _case_more(self, a, b):
        self._case(a, b, self.passes[-1] if self.passes else None)

    def _case(self, a, b, p=None):
        if p is None:
            p = ReportPass()
            self.passes.append(p)
        i = a
        part = None
        while i < b:
            s = self.lines[i].strip()
            if not s or set(s) <= set("-"):
                i += 1
                continue
            m = re.match(r"(- CASE ANALYZED|VARIATION LENGTH|VARIATION DIAMETER)\s*:\s*(\d+)$", s)
            if m:
                v = self.num(m.group(2), i)
                setattr(p, {"- CASE ANALYZED": "case", "VARIATION LENGTH": "length_index",
                            "VARIATION DIAMETER": "diameter_index"}[m.group(1)], v)
                i += 1
                continue
            if s == "DRILLED SHAFT INFORMATION":
                part = "info"
                i += 1
                continue
            if s == "PREDICTED RESULTS":
                part = "legend"
                i += 1
                continue
            if s == "AXIAL LOAD VS SETTLEMENT CURVES":
                part = "curves"
                i += 1
                continue
            if part == "info":
                kv = key_value(self, i)
                if kv:
                    p.info.append(kv)
                    i += 1
                    continue
            if part == "legend" and s.split()[:1] == ["LENGTH"]:
                cols = TABLE_COLUMNS.get(tuple(s.split()))
                if cols is None:
                    self.stray(i)
                    self.unknown.append((i + 1, "table heading not known: " + s))
                p.columns = cols
                i += 2          # the heading and its line of units
                while i < b and not self.blank(i):
                    v = self.numbers(i)
                    if v is None:
                        break
                    p.rows.append(v)
                    i += 1
                part = "after table"
                continue
            if part == "curves" and s in CURVE_HEADS:
                line = CURVE_HEADS[s]
                i += 1
                rows = []
                while i < b:
                    v = self.numbers(i)
                    if v is not None:
                        rows.append(v)
                    elif rows or (self.lines[i].strip() and not re.search(r"[A-Z]", self.lines[i])
                                  and not set(self.lines[i].strip()) <= set("-")):
                        break
                    i += 1
                    if rows and (i >= b or self.blank(i)):
                        break
                if line in p.curves:
                    self.unknown.append((i + 1, f"a second {line} curve in case {p.case}"))
                p.curves[line] = rows
                continue
            if part == "legend" or "WARNING" in s or not any(c.isdigit() for c in s):
                p.notes.append(s)
            else:
                self.stray(i)
            i += 1

    def _tz_curves(self, a, b, f_num=None):
        """`RESULT FROM ... LINE` blocks of t-z curves: curve number, points, depth, then the
        points (load transfer, movement)."""
        out = {}
        line = None
        i = a
        while i < b:
            s = self.lines[i].strip()
            if s in CURVE_HEADS:
                line = CURVE_HEADS[s]
                out[line] = []
                i += 1
                continue
            v = self.numbers(i)
            if v is not None and len(v) == 3 and line is not None:
                curve = (v[0], v[1], v[2], [])
                out[line].append(curve)
                i += 1
                while i < b:
                    w = self.numbers(i, 2)
                    if w is None:
                        break
                    curve[3].append((w[0], w[1]))
                    i += 1
                continue
            if v is not None or (s and not re.search(r"[A-Z]", s) and not set(s) <= set("-")):
                self.stray(i)
            i += 1
        return out

    def _additional(self, a, b):
        self.additional = self._tz_curves(a + 1, b)

    def _charts(self, a, b):
        chart = None
        for i, s in self.content(a + 1, b):
            m = re.match(r"- SETTLEMENT,\s+(\S+)\s+(\S+)$", s)
            if m:
                chart = dict(settlement=self.num(m.group(1), i), unit=m.group(2), blocks=[])
                self.charts.append(chart)
            elif chart is not None and s.startswith("LENGTH") and "DIAMETER," in s:
                chart["diameter_unit"] = s.split(",")[-1].strip()
            elif chart is not None and s.startswith("("):
                chart["blocks"].append(dict(diameters=[self.num(t, i) for t in s.split()[1:]], rows=[]))
            elif chart is not None and s.startswith("TOP LOAD,"):
                chart["load_unit"] = s.split(",")[-1].strip()
            else:
                v = self.numbers(i)
                if v is not None and chart is not None and chart["blocks"]:
                    chart["blocks"][-1]["rows"].append((v[0], v[1:]))
                else:
                    self.stray(i)

    def _efficient(self, a, b):
        block = []
        self.efficient.append(dict(values=block, after=self.segments[-2] if len(self.segments) > 1 else None))
        socket = self.passes[-1].curves.get("socket") if self.passes else None
        for i in range(a + 1, b):
            s = self.lines[i].strip()
            if not s:
                continue
            kv = key_value(self, i)
            if kv:
                block.append(kv)
                continue
            v = self.numbers(i)
            if v is not None and len(v) == 2 and socket is not None:
                # the rows of the last shaft's socket curve, whose heading stands before the block
                socket.append(v)
                self.efficient[-1]["inside_socket_curve"] = True
                continue
            if s.startswith("TOP") or s.startswith("TONS") or s.startswith("kN"):
                continue
            self.stray(i)

    def _comparison(self, a, b):
        c = dict(text=[], cases=[], scour=None, by_depth=None)
        case = None
        for i, s in self.content(a + 1, b):
            m = re.match(r"THE SCOUR DEPTH OF\s+(\S+)\s+(\S+) APPLIES", s)
            if m:
                c["scour"] = (self.num(m.group(1), i), m.group(2))
                continue
            m = re.match(r"- CASE\s+(\d+):\s+STEM DIAMETER\s+(\S+)\s+\S+\s+BASE DIAMETER\s+(\S+)\s+\S+\s+"
                         r"LENGTH\s+(\S+)\s+(\S+)$", s)
            if m:
                case = dict(case=self.num(m.group(1), i), stem=self.num(m.group(2), i),
                            base=self.num(m.group(3), i), length=self.num(m.group(4), i), rows=[])
                c["cases"].append(case)
                continue
            m = re.match(r"UNIT SIDE RESISTANCE BY DEPTH, CASE\s+(\d+), (.*)$", s)
            if m:
                c["by_depth"] = dict(case=self.num(m.group(1), i), unit=m.group(2), rows=[])
                case = None
                continue
            m = re.match(r"^(OWN DESIGN LENGTH, \S+)\s+(\S+|NOT REACHED)\s+(\S+|NOT REACHED)$", s)
            if case is not None and m:
                val = lambda t: None if t == "NOT REACHED" else self.num(t, i)
                case["rows"].append((m.group(1), val(m.group(2)), val(m.group(3)), None))
                continue
            m = re.match(r"^(.*?[A-Z].*?)\s+(\S+)\s+(\S+)\s+(\S+)$", s)
            if case is not None and m and is_number(m.group(2)) and is_number(m.group(3)) and \
                    (is_number(m.group(4)) or m.group(4) == "--"):
                d = None if m.group(4) == "--" else self.num(m.group(4), i)
                case["rows"].append((m.group(1), self.num(m.group(2), i), self.num(m.group(3), i), d))
                continue
            v = self.numbers(i, 3) if c["by_depth"] is not None else None
            if v is not None:
                c["by_depth"]["rows"].append(v)
                continue
            if any(ch.isdigit() for ch in s) and not s.startswith(COMPARISON_TEXT) and \
                    not ("(%)" in s or "(TONS)" in s or "(KN)" in s):
                self.stray(i)
            c["text"].append(s)
        self.comparison = c


COMPARISON_TEXT = ("FHWA 1999", "GEC-10 2018 =", "THE PROJECT'S METHOD SET", "AND EACH SHAFT",
                   "DIFFERENCE =", "DEPTH ")


# ---- the t-z file (.kv8z) ----------------------------------------------------------------------

class TzFile(Report):
    """The t-z file: the banner, the title, then TZ CURVE DATA (shaft diameter and length, the
    curves per line) and QW CURVE DATA (per diameter: its number, the shaft, the curve per
    line)."""

    def __init__(self, text, name="t-z file"):
        self.tz_shaft = []
        self.tz = {}
        self.qw = []
        TextFile.__init__(self, text, name)
        self.version, self.files, self.title, self.header = None, {}, None, []
        starts = [i for i, l in enumerate(self.lines) if l.strip() in ("TZ CURVE DATA", "QW CURVE DATA")]
        bounds = [0] + starts + [len(self.lines)]
        self._banner(0, bounds[1])
        for k, a in enumerate(starts):
            b = bounds[k + 2]
            if self.lines[a].strip() == "TZ CURVE DATA":
                first = next((i for i in range(a, b) if self.lines[i].strip() in CURVE_HEADS), b)
                self.tz_shaft = self._values(a + 1, first)
                self.tz = self._tz_curves(first, b)
            else:
                self._qw(a + 1, b)

    def _values(self, a, b):
        out = []
        for i, s in self.content(a, b):
            kv = key_value(self, i)
            if kv:
                out.append(kv)
            else:
                self.stray(i)
        return out

    def _qw(self, a, b):
        block = None
        line = None
        for i, s in self.content(a, b):
            kv = key_value(self, i)
            if kv:
                if kv[0] == "VARIATION DIAMETER":
                    block = dict(values=[], curves={})
                    self.qw.append(block)
                block["values"].append(kv)
                continue
            if s in CURVE_HEADS:
                line = CURVE_HEADS[s]
                block["curves"][line] = []
                continue
            v = self.numbers(i, 2) if line is not None else None
            if v is not None:
                block["curves"][line].append((v[0], v[1]))
                continue
            if any(c.isdigit() for c in s):
                self.stray(i)


# ---- the plot data (.kv8p) ----------------------------------------------------------------------

class PlotData(TextFile):
    """The plot data, as the user's manual describes it (The plot data)."""

    def __init__(self, text, name="plot data"):
        super().__init__(text, name)
        self.blocks = []
        self.charts = None
        self.additional = None
        self.tz = None
        self.qw = None
        self.i = 0
        self._read()

    def _next(self):
        while self.i < len(self.lines) and self.blank(self.i):
            self.i += 1
        if self.i >= len(self.lines):
            return None
        return self.i

    def _row(self, count):
        i = self._next()
        if i is None:
            raise ValueError(f"{self.name}: ends before its end")
        v = self.numbers(i)
        if v is None or (count is not None and len(v) != count):
            raise ValueError(f"{self.name} line {i + 1}: {count} numbers expected: {self.lines[i].strip()!r}")
        self.i += 1
        return v

    def _read(self):
        try:
            self._blocks()
        except ValueError as e:
            self.unknown.append((self.i + 1, str(e)))
        while self._next() is not None:
            self.stray(self.i)
            self.i += 1

    def _blocks(self):
        # pass blocks: 3 integers, then a row of 7 zeros
        while True:
            i = self._next()
            if i is None:
                return
            toks = self.lines[i].split()
            nxt = self.lines[i + 1].split() if i + 1 < len(self.lines) else []
            if len(toks) == 3 and len(nxt) == 7:
                head = self._row(3)
                block = dict(header=head, rows=[], curves=[])
                block["rows"].append(self._row(7))
                block["rows"].append(self._row(7))
                for _ in range(int(head[1]) - 2):
                    a = self._row(5)
                    block["rows"].append(a + self._row(2))
                for _ in range(15 * max(1, int(head[2]))):
                    block["curves"].append(self._row(4))
                self.blocks.append(block)
                continue
            if len(toks) == 3 and len(nxt) == 1:
                head = self._row(3)
                ns, nd, nl = (int(x) for x in head)
                charts = dict(header=head, settlements=[])
                for _ in range(ns):
                    s = dict(settlement=self._row(1)[0], diameters=[])
                    for _ in range(nd):
                        d = dict(diameter=self._row(1)[0], rows=[self._row(2) for _ in range(nl)])
                        s["diameters"].append(d)
                    charts["settlements"].append(s)
                self.charts = charts
                continue
            if len(toks) == 1:
                count = self._row(1)[0]
                j = self._next()
                first = self.lines[j].split() if j is not None else []
                if len(first) == 3 and "." in first[1]:          # Q-w: number, diameter, points
                    self.qw = (count, [self._qw_curve() for _ in range(int(count))])
                elif len(first) == 3 and "E" in first[2].upper():  # additional t-z: depth in E format
                    self.additional = (count, [self._tz_curve() for _ in range(int(count))])
                else:
                    self.tz = (count, [self._tz_curve() for _ in range(int(count))])
                continue
            return

    def _tz_curve(self):
        head = self._row(3)
        return head, [self._row(2) for _ in range(int(head[1]))]

    def _qw_curve(self):
        head = self._row(3)
        return head, [self._row(2) for _ in range(int(head[2]))]


# ---- the message file (.kv8r) ------------------------------------------------------------------

class Messages(TextFile):
    """The message file: messages (blocks of text under a banner) and trace records, lines of
    numbers only (user's manual, The files of a run: one line of four numbers per load-settlement
    curve)."""

    def __init__(self, text, name="message file"):
        super().__init__(text, name)
        self.records = []
        self.text = []
        self.messages = message_blocks(self.lines)
        inside = {k for a, b, _ in self.messages for k in range(a, b + 1)}
        for i, line in enumerate(self.lines):
            if not line.strip() or i in inside:
                continue
            v = self.numbers(i)
            if v is not None:
                self.records.append(v)
            else:
                self.text.append(line.strip())


# ---- the calculation report (text of the PDF) --------------------------------------------------

class PdfText(TextFile):
    """The text of the calculation report as pdftotext -layout gives it. The tables read are those
    the user's manual lists for the calculation package: the result per analysed shaft, the loads
    and checks, the soil profile of the input, the limits, the resistance tables, the value tables
    of the design charts and socket curves, the t-z curves' legend and the appendix with the
    report."""

    def __init__(self, text, name="calculation report"):
        super().__init__(text, name)
        self.pages = text.split("\f")
        self.body = []           # lines without the page headers and footers
        for page in self.pages:
            lines = page.split("\n")
            head = 1 if lines and lines[0].startswith("KORVA ") else 0
            foot = len(lines)
            for k in range(len(lines) - 1, -1, -1):
                if re.search(r"Page \d+ of \d+\s*$", lines[k]):
                    foot = k
                    break
            self.body += lines[head:foot]
        self.lines = self.body
        self.footers = [re.search(r"Page (\d+) of (\d+)", p).groups() for p in self.pages
                        if re.search(r"Page (\d+) of (\d+)", p)]

    def find(self, title, start=0):
        for i in range(start, len(self.lines)):
            if self.lines[i].strip() == title:
                return i
        return None

    def table(self, title, ncols, start=0):
        """The rows of numbers (ncols of them) of the table under a title line: the first such
        row within the next ten lines, and the rows that follow it."""
        i = self.find(title, start)
        if i is None:
            return None, None
        first = next((k for k in range(i + 1, min(i + 11, len(self.lines)))
                      if len(self.lines[k].split()) == ncols and all(is_number(t) for t in self.lines[k].split())),
                     None)
        rows = []
        k = first if first is not None else len(self.lines)
        while k < len(self.lines):
            v = self.numbers(k, ncols)
            if v is None:
                break
            rows.append(v)
            k += 1
        return rows, k

    def appendix(self, title="Appendix A: the report of the run"):
        i = self.find(title)
        if i is None:
            return None
        end = len(self.lines)
        for k in range(i + 1, len(self.lines)):
            if self.lines[k].startswith("Appendix B"):
                end = k
                break
        return self.lines[i + 1:end]


# ---- the project file (.kv8d) ------------------------------------------------------------------

def read_project(text, name):
    """A project file in the layout of the user's manual (Files, The project file), into the
    verification's Project, and its settings section as a dictionary."""
    from .project import Project, Layer, SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK
    lines = text.replace("\r\n", "\n").split("\n")
    settings = {}
    if "[KORVA SETTINGS]" in lines:
        k = lines.index("[KORVA SETTINGS]")
        for line in lines[k + 1:]:
            if line.strip() == "[END KORVA SETTINGS]":
                break
            if "=" in line:
                key, value = line.split("=", 1)
                settings[key.strip()] = value.strip()
        lines = lines[:k]
    it = iter(lines)
    title = next(it).rstrip()
    units = int(next(it).split()[0])
    l3 = next(it).split()
    method, loading = int(l3[0]), int(l3[1])
    uplift, pinc, large, design = float(l3[2]), float(l3[3]), int(l3[4]), int(l3[5])
    multi, charts, tz = int(l3[6]), int(l3[7]), int(l3[10])
    d_min, d_max, ratio, angle, top, bottom, ec = (float(x) for x in next(it).split()[:7])
    l5 = next(it).split()
    nlayers, wtd, lod, fss, fsb = int(l5[0]), float(l5[1]), float(l5[2]), float(l5[3]), float(l5[4])
    own = {"version", "method_set", "scour_depth", "compare_method_sets"}
    p = Project(name, title, units=units, method=method, loading=loading, uplift_factor=uplift,
                print_increment=pinc, large_base=large, lrfd=1 if design == 1 else 0, d_min=d_min,
                d_max=d_max, bell_ratio=ratio, bell_angle=angle, top_length=top, bottom_length=bottom,
                ec=ec, water_table=wtd, load_or_depth=lod, fs_side=fss, fs_base=fsb,
                method_set=settings.get("method_set", "FHWA 1999"),
                scour_depth=float(settings.get("scour_depth", 0)),
                compare_sets=settings.get("compare_method_sets") == "1",
                settings={k: v for k, v in settings.items() if k not in own and not k.startswith("layer.")})
    if multi:
        a, b = (float(x) for x in next(it).split()[:2])
        p.length_variation = (a, b)
    if charts:
        lmin, lstep, dstep, n = next(it).split()[:4]
        s = [float(x) for x in next(it).split()[:int(n)]]
        p.charts = (float(lmin), float(lstep), float(dstep), s)
    keys = {SAND: ("_", "gamma", "phi", "delta", "N", "MS", "ME", "RS", "RE"),
            CLAY: ("Nc", "gamma", "_", "cu", "N", "MS", "ME", "RS", "RE"),
            ROCK_EITHER: ("qu", "quc", "s", "t", "Ds", "MS", "EL", "RQD", "ME", "RS", "RE"),
            IGM_SAND: ("gamma", "N", "nu", "EL", "Ds", "MS", "ME", "RS", "RE"),
            WEAK_ROCK: ("qu", "icond", "slump", "delta_c", "Ds", "MS", "EL", "RQD", "ME", "RS", "RE")}
    keys[SHALE] = keys[CLAY]
    keys[ROCK] = keys[ROCK_EITHER]
    for _ in range(nlayers):
        kind, bottom_depth = next(it).split()[:2]
        kind = int(kind)
        names = keys.get(kind, ("gamma", "N", "coef", "MS", "ME", "RS", "RE"))
        ends = []
        for _end in range(2):
            vals = [float(x) for x in next(it).split()]
            ends.append(dict(zip(names, vals)))
        own = lambda d: {k: v for k, v in d.items() if k not in ("_", "MS", "ME", "RS", "RE")}
        lay = Layer(kind, float(bottom_depth), own(ends[0]), own(ends[1]),
                    side_limit=ends[0]["MS"], base_limit=ends[0]["ME"], phi_side=ends[0]["RS"],
                    phi_base=ends[0]["RE"])
        if kind == SAND:
            lay.side_procedure = int(next(it).split()[0])
            lay.coef = tuple(float(x) for x in next(it).split()[:2])
        elif kind in (CLAY, SHALE):
            lay.coef = tuple(float(x) for x in next(it).split()[:2])
        n = len(p.layers) + 1
        if f"layer.{n}.sand_m" in settings:
            lay.sand_m = float(settings[f"layer.{n}.sand_m"])
        if f"layer.{n}.strength_test" in settings:
            lay.strength_test = settings[f"layer.{n}.strength_test"]
        if f"layer.{n}.rock_c" in settings:
            lay.rock_c = float(settings[f"layer.{n}.rock_c"])
        p.layers.append(lay)
    if tz:
        n = int(next(it).split()[0])
        p.tz_depths = [float(next(it).split()[0]) for _ in range(n)]
    return p, settings
