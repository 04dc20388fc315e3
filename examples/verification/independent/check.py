"""Comparison of KORVA's results with the independent values.

Every check compares one value printed by KORVA (read from its JSON results, full precision) with
the value the independent code computes from the problem's inputs by KORVA's stated rule. The
tolerance is 0.05 % of the larger magnitude; a value of zero must be zero within 1e-9 of the
problem's scale. Where the rule departs from the published method, the published value is
printed beside it with the reason; that difference is reported, not checked.
"""

import math

from .rules import RuleAnalysis
from .reasons import as_reason
from .settlement import soil_curves, socket_curve, charts as chart_loads, SOIL_TIPS

TOL = 0.0005


def rel(a, b):
    m = max(abs(a), abs(b))
    return 0.0 if m == 0 else abs(a - b) / m


def within(korva, rule, scale=1.0):
    if korva is None:
        return False
    return abs(korva - rule) <= TOL * max(abs(korva), abs(rule)) + 1e-9 * max(1.0, abs(scale))


class Context:
    """One problem: its inputs, its run and its checks."""

    def __init__(self, problem, results):
        self.problem = problem
        self.p = problem.project
        self.res = results
        self.an = RuleAnalysis(self.p)
        self.passes = self.an.run()
        self.f = self.an.inp.f
        self.u = results["units"]
        self.keys = []        # shown rows: dict
        self.text = []        # narrative lines (Markdown)
        self.failures = []
        self.bulk = {}        # group -> [count, worst relative difference]
        self.curves = {}      # pass index -> computed curves

    # -- recording --
    def say(self, line):
        self.text.append(line)

    def check(self, group, what, korva, rule, scale=1.0):
        ok = within(korva, rule, scale)
        c = self.bulk.setdefault(group, [0, 0.0])
        c[0] += 1
        if korva is not None:
            c[1] = max(c[1], rel(korva, rule) if abs(korva - rule) > 1e-9 * max(1.0, abs(scale)) else 0.0)
        if not ok:
            self.failures.append(f"{what}: KORVA {korva!r}, rule {rule!r}")
        return ok

    def key(self, quantity, unit, korva, rule, published=None, reason="", digits=2, check=True):
        """A value shown in the chapter: KORVA against its rule (checked) and the published
        method (checked against the bound of the stated reason; without a reason within TOL)."""
        ok = self.check("key values", quantity, korva, rule) if check else True
        shown = korva if korva is not None else rule
        why = as_reason(reason)
        if published is not None and shown is not None:
            d = abs(shown - published)
            scale = max(abs(shown), abs(published))
            if why is None:
                if d > TOL * scale + 1e-9:
                    self.failures.append(f"{quantity}: differs from the published method "
                                         f"({shown!r} against {published!r}) without a stated reason")
            elif why.bound is None:
                self.failures.append(f"{quantity}: the reason '{why.text}' states no bound")
            elif d > why.bound / 100 * abs(published) + 1e-9 * max(1.0, scale):
                self.failures.append(f"{quantity}: {shown!r} differs from the published {published!r} by "
                                     f"{d / abs(published) * 100 if published else float('inf'):.3g} %, beyond "
                                     f"the {why.bound:g} % of its reason ({why.text})")
        self.keys.append(dict(q=quantity, unit=unit, korva=korva, rule=rule, pub=published,
                              reason=why.text if why else "", bound=why.bound if why else None, d=digits,
                              ok=ok))
        return ok

    # -- conversions of the rule's internal values into the printed units --
    def L(self, ft):
        return ft * self.f.out_length

    def load(self, tons):
        return tons * self.f.out_load

    def stress(self, psf):
        return psf * self.f.out_stress

    # -- the generic checks: everything KORVA printed for the problem --
    def generic(self):
        res, an = self.res, self.an
        self.check("run", "run status", res["status"]["code"], 0)
        pj_all = res["passes"]
        self.check("run", "number of passes", len(pj_all), len(self.passes))
        self.estimates()
        for i, (g, pj) in enumerate(zip(self.passes, pj_all)):
            tag = f"pass {i + 1}"
            self.check("passes", f"{tag} stem diameter", pj["stem_diameter"], self.L(g.D))
            self.check("passes", f"{tag} base diameter", pj["base_diameter"], self.L(g.BD))
            self.check("passes", f"{tag} bell height", pj["bell_height"], self.L(g.HB))
            self.check("design", f"{tag} design length", pj["design_length"], self.L(g.design["length"]))
            self.check("design", f"{tag} tip layer", pj["tip_layer"], g.tip_layer.n)
            self.trace(tag, g, pj)
            self.rows(tag, g, pj)
            self.settlement(i, tag, g, pj)
        if self.an.inp.charts:
            self.charts()
        self.most_efficient()

    def estimates(self):
        """The values the estimation pass fills in, as the echo of the input prints them."""
        inp = self.an.inp
        for il, lj in zip(inp.layers, self.res["project"]["layers"]):
            par = lj["parameters"]
            tag = f"layer {il.n}"
            if il.kind == 1:
                for end, key in ((0, "top"), (1, "bottom")):
                    self.check("estimates", f"{tag} friction angle {key}", par["friction_angle"][key], il.v["phi"][end])
                    self.check("estimates", f"{tag} interface angle {key}", par["interface_angle"][key], il.v["delta"][end])
            if il.kind in (1, 2, 3, 8, 9):
                for end, key in ((0, "top"), (1, "bottom")):
                    self.check("estimates", f"{tag} side coefficient {key}", par["side_coefficient"][key], il.coef[end])
            if il.kind in (2, 3):
                for end, key in ((0, "top"), (1, "bottom")):
                    self.check("estimates", f"{tag} Nc {key}", par["bearing_capacity_factor"][key], il.v["Nc"][end])

    def trace(self, tag, g, pj):
        steps = pj["trace"]
        self.check("depth steps", f"{tag} number of depth steps", len(steps), len(g.steps))
        llast = g.rows[-1]["length"] if g.rows else 0
        full_last = max(r["length"] for r in g.rows) if g.rows else 0
        for st, s in zip(steps, g.steps):
            z = s.depth
            w = f"{tag} step {z:g} ft"
            self.check("depth steps", w + " depth", st["depth"], self.L(z))
            self.check("depth steps", w + " effective stress", st["effective_stress"], self.stress(s.sigv), 1e3)
            self.check("depth steps", w + " unit side resistance", st["unit_side_resistance"], self.stress(s.fs_unit * 2000), 1e3)
            self.check("depth steps", w + " side resistance", st["side_resistance"], self.load(s.QS), 1e2)
            self.check("depth steps", w + " base resistance", st["base_resistance"], self.load(s.QB), 1e2)
            if s.AB > 0 and s.QB > 1e-4:
                self.check("depth steps", w + " unit base resistance", st["unit_base_resistance"],
                           self.stress(s.QB / s.AB * 2000), 1e3)
        # the base resistance averaged below a base at each row's depth
        for r in g.rows:
            st = next((x for x in steps if abs(x["depth"] - self.L(r["length"])) < 1e-6), None)
            if st is not None and self.an.inp.kcycl == 1:
                self.check("depth steps", f"{tag} averaged base at {r['length']} ft",
                           st["averaged_base_resistance"], self.load(r["qb"]), 1e2)

    ROW_KEYS = ("qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable", "factored_qs", "factored_qb",
                "factored_qu")

    def rows(self, tag, g, pj):
        rows = pj["rows"]
        self.check("table rows", f"{tag} number of rows", len(rows), len(g.rows))
        for rj, r in zip(rows, g.rows):
            w = f"{tag} row {r['length']} ft"
            self.check("table rows", w + " length", rj["length"], self.L(r["length"]))
            self.check("table rows", w + " volume", rj["volume"], r["volume"] * self.f.out_volume, 10)
            for k in self.ROW_KEYS:
                self.check("table rows", f"{w} {k}", rj[k], self.load(r[k]), 1e2)
            self.check("table rows", w + " qu/volume", rj["qu_per_volume"],
                       r["qu_per_volume"] * self.f.out_load / self.f.out_volume, 10)

    def settlement(self, i, tag, g, pj):
        ls = pj["load_settlement"]
        kind = g.tip_layer.kind
        if kind in SOIL_TIPS:
            w, out = soil_curves(self.an, g)
            self.curves[i] = (w, out)
            if ls["method"] != "t_z":
                self.failures.append(f"{tag}: load-settlement method {ls['method']}, rule t_z")
            for cj in ls["curves"]:
                mine = out[cj["line"]]["rows"]
                scale = max(abs(m[0]) for m in mine)
                for n, (rj, rm) in enumerate(zip(cj["rows"], mine)):
                    for k, v in zip(("head_load", "head_movement", "tip_load", "tip_movement"), rm):
                        self.check("load-settlement", f"{tag} {cj['line']} row {n + 1} {k}", rj[k], v,
                                   scale if "load" in k else 1e-3)
            for tzj in ls["t_z_curves"]:
                c = out[tzj["line"]]["curves"]
                self.check("t-z and q-w curves", f"{tag} {tzj['line']} number of t-z curves",
                           len(tzj["curves"]), len(c.depths))
                for J, cc in enumerate(tzj["curves"]):
                    self.check("t-z and q-w curves", f"{tag} {tzj['line']} curve {J + 1} depth", cc["depth"], c.depths[J] / 12 * self.f.out_length)
                    self.check("t-z and q-w curves", f"{tag} {tzj['line']} curve {J + 1} f_max",
                               cc["max_load_transfer"], c.fmax[J] * self.f.tz, 1e2)
                    for k in range(10):
                        self.check("t-z and q-w curves", f"{tag} curve {J + 1} point {k + 1}",
                                   cc["load_transfer"][k], c.T[J][k] * self.f.tz, 1e2)
                        self.check("t-z and q-w curves", f"{tag} curve {J + 1} movement {k + 1}",
                                   cc["movement"][k], c.Z[J][k] * self.f.ls_move, 1e-2)
            for qw in ls["q_w_curves"]:
                c = out[qw["line"]]["curves"]
                for k in range(10):
                    self.check("t-z and q-w curves", f"{tag} {qw['line']} q-w load {k + 1}", qw["load"][k],
                               c.Q[k] * self.f.ls_load, 1e2)
                    self.check("t-z and q-w curves", f"{tag} {qw['line']} q-w movement {k + 1}", qw["movement"][k],
                               c.W[k] * self.f.ls_move, 1e-2)
        else:
            method, rows, info = socket_curve(self.an, g)
            self.curves[i] = (method, rows, info)
            if ls["method"] != method:
                self.failures.append(f"{tag}: socket method {ls['method']}, rule {method}")
            cj = ls["curves"][0]
            scale = max(abs(r[0]) for r in rows)
            for n, (rj, rm) in enumerate(zip(cj["rows"], rows)):
                self.check("socket curve", f"{tag} row {n + 1} head load", rj["head_load"], rm[0], scale)
                self.check("socket curve", f"{tag} row {n + 1} head movement", rj["head_movement"], rm[1], 1e-3)
                if method == "rock":
                    self.check("socket curve", f"{tag} row {n + 1} column 3", rj["tip_load"], rm[2], scale)
                    self.check("socket curve", f"{tag} row {n + 1} column 4", rj["tip_movement"], rm[3], 1e-3)
            sv = ls["socket_values"]
            self.check("socket curve", f"{tag} socket side resistance", sv["side_resistance"], self.load(g.design["qs"]), 1e2)
            self.check("socket curve", f"{tag} socket base resistance", sv["base_resistance"], self.load(self.an.averaged(g, g.design["length"])), 1e2)
            if method == "weak_rock":
                self.check("socket curve", f"{tag} side above the weak rock", sv["side_resistance_above_weak_rock"],
                           self.load(g.qsw), 1e2)

    def charts(self):
        dc = self.res["design_charts"]
        inp = self.an.inp
        self.chart_values = {}
        for i, g in enumerate(self.passes):
            w, out = self.curves[i]
            res = chart_loads(self.an, g, out["trend"]["rows"])
            self.chart_values[(g.length_index, g.diameter_index)] = res
            for m, r in enumerate(res):
                korva = dc["loads"][m][g.diameter_index - 1][g.length_index - 1]
                self.check("design charts", f"chart load S={r['settlement']} D={g.D:g} L={g.design['length']}",
                           korva, r["load_out"], 1e2)

    def most_efficient(self):
        me = self.res.get("most_efficient_shaft")
        if not me:
            return
        best = None
        for g in self.passes:
            r = g.design
            if best is None or r["qu_per_volume"] > best[1]["qu_per_volume"]:
                best = (g, r)
        g, r = best
        self.check("most efficient shaft", "most efficient: stem", me["stem_diameter"], self.L(g.D))
        self.check("most efficient shaft", "most efficient: length", me["length"], self.L(r["length"]))
        self.check("most efficient shaft", "most efficient: QU", me["qu"], self.load(r["qu"]), 1e2)
