"""Comparison of KORVA's results with the independent values.

Every check compares one value printed by KORVA (read from its JSON results, full precision) with
the value the independent code computes from the problem's inputs by KORVA's stated rule. The
tolerance is 0.01 % of the larger magnitude (the JSON results carry every digit; the largest
difference of a value to its rule is some 0.004 %, from the walk's iterations); a value of zero
must be zero within 1e-9 of the problem's scale. Where the rule departs from the published
method, the published value is printed beside it with the reason; that difference is reported,
not checked (a published value shown without a reason must agree within 0.05 %).
"""

import math

from .rules import RuleAnalysis
from .reasons import as_reason
from .settlement import soil_curves, socket_curve, charts as chart_loads, SOIL_TIPS
from .members import same, count, check_members, tz_curves, coef_left_zero, by_line, points
from .printing import side_method, averaged_below
from .gec10_outputs import step_fields, settings_of

TOL = 0.0001            # KORVA against its rule
PUBLISHED_TOL = 0.0005  # a published value shown without a reason for a difference


def rel(a, b):
    m = max(abs(a), abs(b))
    return 0.0 if m == 0 else abs(a - b) / m


def within(korva, rule, scale=1.0):
    if korva is None:
        return False
    return abs(korva - rule) <= TOL * max(abs(korva), abs(rule)) + 1e-9 * max(1.0, abs(scale))


class Context:
    """One problem: its inputs, its run and its checks."""

    def __init__(self, problem, results, project_path=None):
        self.problem = problem
        self.p = problem.project
        self.res = results
        self.project_path = project_path
        self.settings = settings_of(self.p)     # the project file's settings section
        self.known_faults = {}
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
        method (checked against the bound of the stated reason; without a reason within
        PUBLISHED_TOL)."""
        ok = self.check("key values", quantity, korva, rule) if check else True
        shown = korva if korva is not None else rule
        why = as_reason(reason)
        if published is not None and shown is not None:
            d = abs(shown - published)
            scale = max(abs(shown), abs(published))
            if why is None:
                if d > PUBLISHED_TOL * scale + 1e-9:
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

    def known(self, fault, detail):
        """A difference of the program's output from its manual that is known and reported
        (KNOWN_FAULTS): listed, not failed. A value that matches neither the manual nor the known
        fault still fails."""
        self.known_faults.setdefault(fault, []).append(detail)

    # -- the generic checks: everything KORVA printed for the problem --
    def generic(self):
        res, an = self.res, self.an
        self.check("run", "run status", res["status"]["code"], 0)
        pj_all = res["passes"]
        same(self, "run", "number of passes", len(pj_all), len(self.passes))
        self.estimates()
        for i, g in enumerate(self.passes):
            if i >= len(pj_all):
                break
            pj = pj_all[i]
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
        else:
            same(self, "design charts", "design charts", res["design_charts"], None)
        self.most_efficient()
        check_members(self)

    def estimates(self):
        """The values the estimation pass fills in, as the echo of the input prints them."""
        inp = self.an.inp
        layers = self.res["project"]["layers"]
        count(self, "estimates", "layers", layers, len(inp.layers))
        for il, lj in zip(inp.layers, layers):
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
        count(self, "depth steps", f"{tag} depth steps", steps, len(g.steps))
        deepest = g.steps[-1].depth if g.steps else 0
        for n, s in enumerate(g.steps):
            if n >= len(steps):
                break
            st = steps[n]
            z = s.depth
            il = s.layer
            w = f"{tag} step {z:g} ft"
            self.check("depth steps", w + " depth", st["depth"], self.L(z))
            same(self, "depth steps", w + " layer", st["layer"], il.n)
            self.check("depth steps", w + " effective stress", st["effective_stress"], self.stress(s.sigv), 1e3)
            fields = step_fields(self, s, il) if self.an.inp.gec10 else None
            if fields is None:
                coef = None if il.kind in (5, 6) else s.K if (il.kind == 1 and il.iside == 3) else s.coef
                angle = (s.phi_deg if il.iside == 3 else s.delta_deg) if il.kind == 1 else 0.0
                fields = (side_method(il), coef, angle, coef_left_zero(self.p.layers[il.n - 1]))
            method, coef, angle, estimated = fields
            same(self, "depth steps", w + " side method", st["side_method"], method)
            if coef is None:
                same(self, "depth steps", w + " side coefficient", st["side_coefficient"], None)
            else:
                self.check("depth steps", w + " side coefficient", st["side_coefficient"], coef)
            same(self, "depth steps", w + " side coefficient estimated", st["side_coefficient_estimated"], estimated)
            self.check("depth steps", w + " angle", st["angle"], angle, 90)
            self.check("depth steps", w + " unit side resistance", st["unit_side_resistance"], self.stress(s.fs_unit * 2000), 1e3)
            if il.tranlm >= 1e10:
                same(self, "depth steps", w + " side limit", st["unit_side_resistance_limit"], None)
            else:
                self.check("depth steps", w + " side limit", st["unit_side_resistance_limit"], self.stress(il.tranlm), 1e3)
            self.check("depth steps", w + " side resistance", st["side_resistance"], self.load(s.QS), 1e2)
            self.check("depth steps", w + " base resistance", st["base_resistance"], self.load(s.QB), 1e2)
            self.check("depth steps", w + " unit base resistance", st["unit_base_resistance"],
                       self.stress(s.QB / s.AB * 2000) if s.AB > 0 else 0.0, 1e3)
            avg = averaged_below(self.an, g, z)
            self.check("depth steps", w + " averaged base resistance", st["averaged_base_resistance"],
                       self.load(avg), 1e2)

    ROW_KEYS = ("qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable", "factored_qs", "factored_qb",
                "factored_qu")

    def rows(self, tag, g, pj):
        rows = pj["rows"]
        count(self, "table rows", f"{tag} rows", rows, len(g.rows))
        for n, r in enumerate(g.rows):
            if n >= len(rows):
                break
            rj = rows[n]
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
            same(self, "load-settlement", f"{tag} load-settlement method", ls["method"], "t_z")
            same(self, "load-settlement", f"{tag} members", sorted(ls), ["curves", "method", "q_w_curves", "t_z_curves"])
            for line, cj in by_line(self, "load-settlement", f"{tag} curves", ls["curves"]):
                mine = out[line]["rows"]
                scale = max(abs(m[0]) for m in mine)
                count(self, "load-settlement", f"{tag} {line} rows", cj["rows"], len(mine))
                for n, rm in enumerate(mine[:len(cj["rows"])]):
                    rj = cj["rows"][n]
                    for key, v in zip(("head_load", "head_movement", "tip_load", "tip_movement"), rm):
                        self.check("load-settlement", f"{tag} {line} row {n + 1} {key}", rj[key], v,
                                   scale if "load" in key else 1e-3)
            for line, tzj in by_line(self, "t-z and q-w curves", f"{tag} t-z lines", ls["t_z_curves"]):
                c = out[line]["curves"]
                want = [dict(depth=c.depths[J] / 12, kind=c.types[J], fmax=c.fmax[J], T=c.T[J], Z=c.Z[J])
                        for J in range(len(c.depths))]
                tz_curves(self, f"{tag} t-z {line}", tzj["curves"], want, self.f)
            for line, qw in by_line(self, "t-z and q-w curves", f"{tag} q-w lines", ls["q_w_curves"]):
                c = out[line]["curves"]
                points(self, f"{tag} {line} q-w", qw["load"], qw["movement"], c.Q, c.W, self.f.ls_load, 1e2)
        else:
            method, rows, info = socket_curve(self.an, g)
            self.curves[i] = (method, rows, info)
            same(self, "socket curve", f"{tag} socket method", ls["method"], method)
            same(self, "socket curve", f"{tag} members", sorted(ls), ["curves", "method", "socket_values"])
            curves = ls["curves"]
            count(self, "socket curve", f"{tag} curves", curves, 1)
            if not curves:
                return
            cj = curves[0]
            same(self, "socket curve", f"{tag} line", cj["line"], "socket")
            scale = max(abs(r[0]) for r in rows)
            count(self, "socket curve", f"{tag} rows", cj["rows"], len(rows))
            for n, rm in enumerate(rows):
                if n >= len(cj["rows"]):
                    break
                rj = cj["rows"][n]
                self.check("socket curve", f"{tag} row {n + 1} head load", rj["head_load"], rm[0], scale)
                self.check("socket curve", f"{tag} row {n + 1} head movement", rj["head_movement"], rm[1], 1e-3)
                if method == "rock":
                    self.check("socket curve", f"{tag} row {n + 1} column 3", rj["tip_load"], rm[2], scale)
                    self.check("socket curve", f"{tag} row {n + 1} column 4", rj["tip_movement"], rm[3], 1e-3)
                else:
                    self.check("socket curve", f"{tag} row {n + 1} column 3", rj["tip_load"], 0.0, scale)
                    self.check("socket curve", f"{tag} row {n + 1} column 4", rj["tip_movement"], 0.0, 1e-3)
            sv = ls["socket_values"]
            L = g.design["length"]
            self.check("socket curve", f"{tag} socket length", sv["socket_length"], self.L(L))
            self.check("socket curve", f"{tag} socket side resistance", sv["side_resistance"], self.load(g.design["qs"]), 1e2)
            self.check("socket curve", f"{tag} socket base resistance", sv["base_resistance"], self.load(self.an.averaged(g, L)), 1e2)
            keys = ["base_resistance", "side_resistance", "socket_length"]
            if method == "weak_rock":
                keys += ["side_resistance_above_weak_rock", "weak_rock_mean_modulus", "weak_rock_steps"]
                self.check("socket curve", f"{tag} side above the weak rock", sv["side_resistance_above_weak_rock"],
                           self.load(g.qsw), 1e2)
                # the running mean of Ei over the evaluations of the socket curve, all at the tip
                same(self, "socket curve", f"{tag} weak-rock steps", sv["weak_rock_steps"], len(info["q"]))
                self.check("socket curve", f"{tag} weak-rock mean modulus", sv["weak_rock_mean_modulus"],
                           info["q"][-1]["Ei"] / (self.f.modulus_psi * 144 / 2000))
            same(self, "socket curve", f"{tag} socket values", sorted(sv), sorted(keys))

    def charts(self):
        dc = self.res["design_charts"]
        inp = self.an.inp
        self.chart_values = {}
        lmin, lstep, dstep, settlements = inp.p.charts
        same(self, "design charts", "members", sorted(dc), ["diameters", "lengths", "loads", "settlements"])
        count(self, "design charts", "settlements", dc["settlements"], len(settlements))
        for m, s in enumerate(settlements):
            if m < len(dc["settlements"]):
                self.check("design charts", f"settlement {m + 1}", dc["settlements"][m], s)
        diameters = sorted({(g.diameter_index, g.D) for g in self.passes})
        lengths = sorted({(g.length_index, g.design["length"]) for g in self.passes})
        count(self, "design charts", "diameters", dc["diameters"], len(diameters))
        count(self, "design charts", "lengths", dc["lengths"], len(lengths))
        for k, (_, D) in enumerate(diameters):
            if k < len(dc["diameters"]):
                self.check("design charts", f"diameter {k + 1}", dc["diameters"][k], self.L(D))
        for k, (_, L) in enumerate(lengths):
            if k < len(dc["lengths"]):
                self.check("design charts", f"length {k + 1}", dc["lengths"][k], self.L(L))
        loads = dc["loads"]
        count(self, "design charts", "load tables", loads, len(settlements))
        for m in range(min(len(loads), len(settlements))):
            count(self, "design charts", f"settlement {m + 1} diameters", loads[m], len(diameters))
            for d in range(min(len(loads[m]), len(diameters))):
                count(self, "design charts", f"settlement {m + 1} diameter {d + 1} lengths", loads[m][d], len(lengths))
        for i, g in enumerate(self.passes):
            w, out = self.curves[i]
            res = chart_loads(self.an, g, out["trend"]["rows"])
            self.chart_values[(g.length_index, g.diameter_index)] = res
            for m, r in enumerate(res):
                try:
                    korva = loads[m][g.diameter_index - 1][g.length_index - 1]
                except IndexError:
                    continue
                self.check("design charts", f"chart load S={r['settlement']} D={g.D:g} L={g.design['length']}",
                           korva, r["load_out"], 1e2)

    def best(self):
        """The most efficient shaft: the highest QU per volume at the design length of its pass."""
        best = None
        for g in self.passes:
            r = g.design
            if r is not None and (best is None or r["qu_per_volume"] > best[1]["qu_per_volume"]):
                best = (g, r)
        return best

    def most_efficient(self):
        me = self.res["most_efficient_shaft"]
        best = self.best()
        if best is None:
            same(self, "most efficient shaft", "most efficient shaft", me, None)
            return
        g, r = best
        if me is None:
            self.failures.append("most efficient shaft: missing")
            return
        same(self, "most efficient shaft", "members", sorted(me),
             sorted(["stem_diameter", "base_diameter", "length", "volume", "qu", "qu_per_volume"]))
        self.check("most efficient shaft", "most efficient: stem", me["stem_diameter"], self.L(g.D))
        self.check("most efficient shaft", "most efficient: base", me["base_diameter"], self.L(g.BD))
        self.check("most efficient shaft", "most efficient: length", me["length"], self.L(r["length"]))
        self.check("most efficient shaft", "most efficient: volume", me["volume"], r["volume"] * self.f.out_volume, 10)
        self.check("most efficient shaft", "most efficient: QU", me["qu"], self.load(r["qu"]), 1e2)
        self.check("most efficient shaft", "most efficient: QU/volume", me["qu_per_volume"],
                   r["qu_per_volume"] * self.f.out_load / self.f.out_volume, 10)
