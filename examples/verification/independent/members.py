"""Every member of the JSON results (docs/results-json.md), checked against the independent values.

The results are read through `track`, which notes each member a check reads; after the checks
`unread` lists every member no check has read, and each of them fails. So a member the program
adds, or one a check forgets, cannot pass unnoticed. The checks here loop over what the
independent analysis expects (layers, passes, steps, rows, curves, points) and fail on a missing
or an extra item.
"""

import math

from .printing import (TYPE_TEXT, UNITS, PARAMETERS, NO_LIMIT, side_method, estimated_marks,
                       printed_rows, additional_tz, head_movement_at)
from .project import SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK, GRAVELLY_SAND, GRAVEL
from .settlement import walk_input, SOIL_TIPS


# ---- reading with a record of what was read -----------------------------------------------------

class Registry:
    def __init__(self):
        self.read = set()


class JDict(dict):
    def __init__(self, d, path, reg):
        super().__init__((k, wrap(v, path + (k,), reg)) for k, v in d.items())
        self.path, self.reg = path, reg

    def __getitem__(self, k):
        self.reg.read.add(self.path + (k,))
        return dict.__getitem__(self, k)

    def get(self, k, default=None):
        return self[k] if k in self else default


class JList(list):
    def __init__(self, seq, path, reg):
        super().__init__(wrap(v, path + (i,), reg) for i, v in enumerate(seq))
        self.path, self.reg = path, reg

    def __getitem__(self, i):
        if isinstance(i, slice):
            return [self[k] for k in range(*i.indices(len(self)))]
        self.reg.read.add(self.path + (i if i >= 0 else len(self) + i,))
        return list.__getitem__(self, i)

    def __iter__(self):
        for i in range(len(self)):
            yield self[i]


def wrap(v, path, reg):
    if isinstance(v, dict):
        return JDict(v, path, reg)
    if isinstance(v, list):
        return JList(v, path, reg)
    return v


def track(results):
    reg = Registry()
    return wrap(results, (), reg), reg


def leaves(v, path=()):
    if isinstance(v, dict) and v:
        for k in v:
            yield from leaves(dict.__getitem__(v, k), path + (k,))
    elif isinstance(v, list) and v:
        for i in range(len(v)):
            yield from leaves(list.__getitem__(v, i), path + (i,))
    else:
        yield path


def unread(res, reg):
    """The members no check has read, with list positions as [*], counted."""
    out = {}
    for path in leaves(res):
        if path not in reg.read:
            key = ".".join("[*]" if isinstance(p, int) else p for p in path)
            out[key] = out.get(key, 0) + 1
    return out


# ---- the checks ------------------------------------------------------------------------------

def plain(v):
    """A member read whole (every member inside it counts as read)."""
    if isinstance(v, dict):
        return {k: plain(v[k]) for k in v}
    if isinstance(v, list):
        return [plain(x) for x in v]
    return v


def coef_left_zero(lay):
    """The side coefficient is left at zero at both ends: the program estimates it (or takes its
    default) at every step."""
    return lay.coef[0] == 0 and lay.coef[1] == 0 and lay.at(0, "coef") == 0 and lay.at(1, "coef") == 0


def same(C, group, what, korva, expected):
    """A member that is not a number (a name, a flag, a count, null) must equal its value."""
    c = C.bulk.setdefault(group, [0, 0.0])
    c[0] += 1
    if korva != expected or type(korva) is bool and type(expected) is not bool:
        C.failures.append(f"{what}: KORVA {korva!r}, expected {expected!r}")
        return False
    return True


def count(C, group, what, items, expected):
    """A list of KORVA's must have the number of items the independent code expects."""
    n = len(items) if items is not None else None
    return same(C, group, f"{what}: number", n, expected)


def by_line(C, group, what, items, lines=("trend", "upper", "lower")):
    """The items of a list of lines (trend, upper, lower), counted, each naming its line."""
    count(C, group, what, items, len(lines))
    for k, line in enumerate(lines):
        if k < len(items):
            same(C, group, f"{what} {k + 1} line", items[k]["line"], line)
            yield line, items[k]


def check_members(C):
    """The members of the JSON results beyond the numbers of the generic checks."""
    res, an, p = C.res, C.an, C.p
    same(C, "run", "format", res["format"], "korva-results")
    same(C, "run", "version", res["version"], 1)
    same(C, "run", "engine version", res["engine_version"], res["program_version"])
    same(C, "run", "program version", bool(res["program_version"]), True)
    same(C, "run", "project file", res["project_file"], C.project_path)
    same(C, "run", "status meaning", res["status"]["meaning"], "the analysis ran to its end")
    same(C, "run", "units", plain(res["units"]), UNITS[p.si])
    project(C)
    for i, g in enumerate(C.passes):
        pass_members(C, i, g, res["passes"][i])
    from .gec10_outputs import chain_checks, comparison_checks
    chain_checks(C)
    comparison_checks(C)


def project(C):
    from .gec10_outputs import project_members, method_settings   # they take same() from here
    p, an, j = C.p, C.an, C.res["project"]
    inp = an.inp
    g = "project echo"
    same(C, g, "title", j["title"], p.title[:72])       # the first 72 characters (user's manual, Title)
    same(C, g, "unit system", j["unit_system"], "si" if p.si else "english")
    same(C, g, "method", j["method"], "design_load" if p.method == 1 else "design_depth")
    C.check(g, "design load or depth", j["design_load" if p.method == 1 else "design_depth"], p.load_or_depth)
    same(C, g, "loading", j["loading"], "uplift" if p.loading == 2 else "compression")
    C.check(g, "uplift reduction", j["uplift_reduction"], p.uplift_factor)
    same(C, g, "design", j["design"], "lrfd" if p.lrfd else "asd")
    C.check(g, "factor of safety side", j["factor_of_safety_side"], inp.fst)
    C.check(g, "factor of safety base", j["factor_of_safety_base"], inp.fsb)
    C.check(g, "print increment", j["print_increment"], p.print_increment)
    s = j["shaft"]
    same(C, g, "shaft members", sorted(s), sorted(["diameter_min", "diameter_max", "base_to_stem_ratio",
                                                    "bell_angle", "exclusion_top", "exclusion_bottom",
                                                    "concrete_modulus"]))
    C.check(g, "diameter min", s["diameter_min"], p.d_min)
    C.check(g, "diameter max", s["diameter_max"], max(p.d_min, p.d_max))
    C.check(g, "base to stem ratio", s["base_to_stem_ratio"], p.bell_ratio if p.bell_ratio > 1 else 0.0)
    C.check(g, "bell angle", s["bell_angle"], p.bell_angle)
    C.check(g, "exclusion top", s["exclusion_top"], p.top_length)
    C.check(g, "exclusion bottom", s["exclusion_bottom"], p.bottom_length)
    C.check(g, "concrete modulus", s["concrete_modulus"], p.ec)
    C.check(g, "water table", j["water_table_depth"], p.water_table)
    document_and_loads(C, j)
    design_length_rule(C, j)
    stress_profile(C, j)
    project_members(C, j)
    marks = [estimated_marks(lay, il) for lay, il in zip(p.layers, inp.layers)]
    same(C, g, "estimated values", j["estimated_values"], any(marks))
    layers = j["layers"]
    count(C, g, "layers", layers, len(inp.layers))
    for k, (lay, il) in enumerate(zip(p.layers, inp.layers)):
        if k >= len(layers):
            break
        lj = layers[k]
        tag = f"layer {k + 1}"
        same(C, g, tag + " number", lj["number"], k + 1)
        same(C, g, tag + " type code", lj["type_code"], lay.kind)
        same(C, g, tag + " type", lj["type"], TYPE_TEXT[lay.kind])
        for end, analysed, entered in (("top", il.top, p.layers[k - 1].bottom if k else 0.0),
                                       ("bottom", il.bottom, lay.bottom)):
            want = C.L(analysed)
            if p.si and abs(lj[end] - entered) <= 1e-9 * max(1, entered) and abs(want - entered) > 1e-9:
                C.known("json-layer-depths", f"{tag} {end} {lj[end]!r} m as entered; as analysed "
                        f"{want:.6g} m ({analysed:g} ft)")
            else:
                C.check(g, f"{tag} {end}", lj[end], want)
        keys = {"number", "type_code", "type", "top", "bottom", "side_coefficient_by_depth",
                "resistance_factor_side", "resistance_factor_base", "parameters"}
        if lay.kind == SAND:
            keys.add("side_procedure")
            same(C, g, tag + " side procedure", lj["side_procedure"], lay.side_procedure)
        if method_settings(C.settings):
            keys.add("gec10_inputs")
        same(C, g, tag + " members", sorted(lj), sorted(keys))
        same(C, g, tag + " side coefficient by depth", lj["side_coefficient_by_depth"], coef_left_zero(lay))
        C.check(g, tag + " resistance factor side", lj["resistance_factor_side"], lay.phi_side)
        C.check(g, tag + " resistance factor base", lj["resistance_factor_base"], lay.phi_base)
        par = lj["parameters"]
        same(C, g, tag + " parameters", sorted(par), sorted(n for n, _ in PARAMETERS))
        for name, key in PARAMETERS:
            if name not in par:
                continue
            pj = par[name]
            for end, e in ((0, "top"), (1, "bottom")):
                want = parameter(C, lay, il, name, key, end)
                C.check(g, f"{tag} {name} {e}", pj[e], want, max(1.0, abs(want)))
                same(C, g, f"{tag} {name} {e} estimated", pj[e + "_estimated"],
                     marks[k].get(name, (False, False))[end])


DOCUMENT = ["project_number", "client", "site", "element", "boring", "revision", "revision_date",
            "prepared_by", "prepared_date", "checked_by", "checked_date", "approved_by", "approved_date"]


def design_length_rule(C, j):
    """How the design length is chosen: a design depth, QDN above the design load (ASD, and LRFD
    under the 1999 set) or LRFD QU reaching it (LRFD under the GEC-10 2018 set)."""
    inp = C.an.inp
    r = j["design_length_rule"]
    if inp.method == 2:
        criterion = "design_depth"
    elif inp.gec10 and inp.nlrfd == 1:
        criterion = "factored_reaches_design_load"
    else:
        criterion = "allowable_exceeds_design_load"
    same(C, "project echo", "design length criterion", r["criterion"], criterion)
    for key, fs in (("factor_of_safety_side", inp.fst), ("factor_of_safety_base", inp.fsb)):
        if criterion == "allowable_exceeds_design_load":
            C.check("project echo", "design length " + key, r[key], fs)
        else:
            same(C, "project echo", "design length " + key, r[key], None)


def stress_profile(C, j):
    """The effective stress of the profile: the ground, then every foot to the bottom of the last
    layer (as analysed); under the GEC-10 2018 set with a scour depth the points at and below it
    with the stress after scour (the scour depth a point of its own)."""
    an = C.an
    inp = an.inp
    bottom = int(inp.layers[-1].bottom)
    depths = [float(d) for d in range(bottom + 1)]
    zs = inp.scour if inp.gec10 else 0.0
    if zs > 0 and zs not in depths:
        depths = sorted(depths + [zs])
    prof = j["effective_stress_profile"]
    g = "effective stress profile"
    count(C, g, "effective stress profile points", prof, len(depths))
    for k, d in enumerate(depths[:len(prof)]):
        pt = prof[k]
        C.check(g, f"profile depth {d:g}", pt["depth"], C.L(d))
        C.check(g, f"profile stress at {d:g}", pt["effective_stress"], C.stress(an.sig(d) if d > 0 else 0.0), 1e3)
        if zs > 0 and d >= zs:
            C.check(g, f"profile stress after scour at {d:g}", pt["effective_stress_after_scour"],
                    C.stress(an.sig(d) - an.sig(zs)), 1e3)


def loads_of(C):
    """The loads of the project's settings section (load.service, load.factored,
    load.tolerable_movement), None where not given."""
    s = C.settings
    return {k: float(s["load." + k]) if "load." + k in s else None
            for k in ("service", "factored", "tolerable_movement")}


def document_and_loads(C, j):
    """project.document and project.loads, only when the settings section sets them."""
    g = "project echo"
    if any(k.startswith("report.") for k in C.settings):
        same(C, g, "document", plain(j["document"]), {k: C.settings.get("report." + k, "") for k in DOCUMENT})
    else:
        same(C, g, "document", "document" in j, False)
    loads = loads_of(C)
    if any(v is not None for v in loads.values()):
        same(C, g, "loads", plain(j["loads"]), loads)
    else:
        same(C, g, "loads", "loads" in j, False)


def checks(C, i, g, pj):
    """The checks against the loads (technical manual, Checks against the loads)."""
    loads = loads_of(C)
    grp = "checks against the loads"
    tag = f"pass {i + 1} checks"
    if all(v is None for v in loads.values()):
        same(C, grp, tag, "checks" in pj, False)
        return
    ch = pj["checks"]
    lrfd = C.p.lrfd
    r = g.design
    capacity = C.load(r["factored_qu"] if lrfd else r["allowable"])
    load = loads["factored"] if lrfd else loads["service"]
    if load is None:
        same(C, grp, tag + " resistance", ch["resistance"], None)
    else:
        res = ch["resistance"]
        C.check(grp, tag + " capacity", res["capacity"], capacity, 1e2)
        C.check(grp, tag + " load", res["load"], load)
        ratio = load / capacity if capacity else None
        if ratio is None:
            same(C, grp, tag + " ratio", res["ratio"], None)
        else:
            C.check(grp, tag + " ratio", res["ratio"], ratio)
        same(C, grp, tag + " resistance ok", res["ok"], ratio is not None and ratio <= 1)
    at = loads["service"]
    factored = at is None and lrfd and loads["factored"] is not None
    if factored:
        at = loads["factored"]
    mv = ch["movement"]
    if at is None:
        same(C, grp, tag + " movement", mv, None)
        return
    if g.tip_layer.kind in SOIL_TIPS:
        rows = C.curves[i][1]["trend"]["rows"]
    else:
        rows = C.curves[i][1]
    move, beyond = head_movement_at(rows, at)
    C.check(grp, tag + " movement load", mv["load"], at)
    same(C, grp, tag + " at factored load", mv["at_factored_load"], factored)
    C.check(grp, tag + " movement", mv["movement"], move, 1e-3)
    same(C, grp, tag + " beyond the curve", mv["beyond_curve"], beyond)
    tol = loads["tolerable_movement"]
    if tol is not None:
        C.check(grp, tag + " tolerable", mv["tolerable"], tol)
        C.check(grp, tag + " movement ratio", mv["ratio"], move / tol)
        same(C, grp, tag + " movement ok", mv["ok"], move / tol <= 1 and not beyond)


def parameter(C, lay, il, name, key, end):
    """A layer parameter as the results echo it: the value entered, or the value estimated."""
    if name == "side_resistance_limit":
        return lay.side_limit if lay.side_limit != 0 else NO_LIMIT
    if name == "base_resistance_limit":
        return lay.base_limit if lay.base_limit != 0 else NO_LIMIT
    if name == "side_coefficient":
        return il.coef[end]
    if name in ("friction_angle", "interface_angle") and lay.kind == SAND:
        return il.v["phi" if name == "friction_angle" else "delta"][end]
    if name == "bearing_capacity_factor" and lay.kind in (CLAY, SHALE):
        return il.v["Nc"][end]
    if name == "undrained_shear_strength" and lay.kind not in (CLAY, SHALE):
        return 0.0
    if key == "gamma" and lay.kind in (ROCK_EITHER, ROCK, WEAK_ROCK):
        return 0.0
    return lay.at(end, key) if key else 0.0


def pass_members(C, i, g, pj):
    inp = C.an.inp
    tag = f"pass {i + 1}"
    grp = "passes"
    same(C, grp, tag + " case", pj["case"], i + 1)
    same(C, grp, tag + " length index", pj["length_index"], g.length_index)
    same(C, grp, tag + " diameter index", pj["diameter_index"], g.diameter_index)
    same(C, grp, tag + " belled", pj["belled"], bool(g.belled))
    C.check(grp, tag + " exclusion top", pj["exclusion_top"], C.L(inp.toplen))
    C.check(grp, tag + " exclusion bottom", pj["exclusion_bottom"], C.L(g.BEX))
    target = g.target if inp.method == 2 else 0.0
    C.check(grp, tag + " target length", pj["target_length"], C.L(target))
    same(C, grp, tag + " design reached", pj["design_reached"], g.design is not None)
    same(C, grp, tag + " status", pj["status"], "complete" if g.design is not None else "need_another_layer")
    same(C, grp, tag + " warnings", plain(pj["warnings"]), [])
    checks(C, i, g, pj)
    report_rows(C, tag, g, pj)
    extra(C, i, tag, g, pj)


def report_rows(C, tag, g, pj):
    want = printed_rows(C.an, g)
    rows = pj["report_rows"]
    count(C, "report rows", tag + " report rows", rows, len(want))
    for n, (d, v) in enumerate(want):
        if n >= len(rows):
            break
        rj = rows[n]
        w = f"{tag} report row {n + 1} ({C.L(d):.4g} {C.u['length']})"
        C.check("report rows", w + " length", rj["length"], C.L(d))
        C.check("report rows", w + " volume", rj["volume"], v["volume"] * C.f.out_volume, 10)
        for k in ("qs", "qb", "qu", "qs_plus_qb_over_fsb", "allowable", "factored_qs", "factored_qb",
                  "factored_qu"):
            C.check("report rows", f"{w} {k}", rj[k], C.load(v[k]), 1e2)
        C.check("report rows", w + " qu/volume", rj["qu_per_volume"],
                v["qu_per_volume"] * C.f.out_load / C.f.out_volume, 10)


def extra(C, i, tag, g, pj):
    """The additional t-z curves (first pass) and the socket values' further members."""
    inp = C.an.inp
    add = pj["additional_t_z_curves"]
    if i == 0 and inp.tz_depths and g.tip_layer.kind in SOIL_TIPS:
        w, _ = C.curves[i]
        want = additional_tz(C.an, g, w, inp.tz_depths)
        C.tz_additional = want
        for line, item in by_line(C, "t-z and q-w curves", tag + " additional t-z lines", add):
            tz_curves(C, f"{tag} additional {line}", item["curves"], want[line], C.f)
    else:
        count(C, "t-z and q-w curves", tag + " additional t-z lines", add, 0)


def tz_curves(C, what, curves, want, f):
    grp = "t-z and q-w curves"
    count(C, grp, what + " curves", curves, len(want))
    for J, cw in enumerate(want):
        if J >= len(curves):
            break
        cc = curves[J]
        w = f"{what} curve {J + 1}"
        C.check(grp, w + " depth", cc["depth"], C.L(cw["depth"]))
        same(C, grp, w + " soil type", cc["soil_type"], cw["kind"])
        C.check(grp, w + " f_max", cc["max_load_transfer"], cw["fmax"] * f.tz, 1e2)
        points(C, w, cc["load_transfer"], cc["movement"], cw["T"], cw["Z"], f.tz, 1e2)


def points(C, what, values, movements, want_values, want_movements, factor, scale):
    """The points of a t-z or q-w curve: values and movements, counted."""
    grp = "t-z and q-w curves"
    count(C, grp, what + " values", values, len(want_values))
    count(C, grp, what + " movements", movements, len(want_movements))
    for k in range(min(len(values), len(want_values))):
        C.check(grp, f"{what} value {k + 1}", values[k], want_values[k] * factor, scale)
    for k in range(min(len(movements), len(want_movements))):
        C.check(grp, f"{what} movement {k + 1}", movements[k], want_movements[k] * C.f.ls_move, 1e-2)
