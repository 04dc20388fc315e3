"""The comparison of the method sets by KORVA's rules (technical manual, The report, the comparison
and the JSON results): the project analysed by the other set, the side resistance per layer of a
shaft, and the unit side resistance by depth of both sets. Used by the checks of the JSON
results' method_comparison and of the report's comparison."""

import copy

from .rules import RuleAnalysis


def other_set(C):
    """KORVA's rule for the project under the other method set: (analysis, passes)."""
    p = copy.deepcopy(C.p)
    p.method_set = "FHWA 1999" if C.p.gec10 else "GEC-10 2018"
    an = RuleAnalysis(p)
    return an, an.run()


def side_by_layer(an, g, L):
    """The side resistance of each layer down to the step of the row of length L (tons), each
    step's unit side resistance as that shaft sees it (on layer means: its layers' means)."""
    stop = an.row_step(g, L)
    out = [0.0] * len(an.inp.layers)
    if stop is None:
        return out
    for s, fs in zip(g.steps, an.shaft_fs(g, L)):
        out[s.layer.n - 1] += s.perim * fs
        if s is stop:
            break
    return out


def sets_of(C, other):
    """{"fhwa_1999": (analysis, passes), "gec10_2018": (...)} of the project and the other set."""
    mine = (C.an, C.passes)
    return {"gec10_2018": mine, "fhwa_1999": other} if C.p.gec10 else {"fhwa_1999": mine, "gec10_2018": other}


def unit_side_by_depth(C, sets):
    """The unit side resistance by depth of the first shaft: [(depth ft, {set: lb/ft²})] for the
    steps down to its design row's, each set's steps as the compared shaft sees them (on layer
    means its layers' means), a step cut by the scour depth with its unit side resistance itself."""
    g0 = C.passes[0]
    L0 = g0.design["length"]
    by = {}
    for name, (an, passes) in sets.items():
        gg = g0 if an is C.an else next(x for x in passes if x.length_index == 1 and x.diameter_index == 1)
        by[name] = {round(s.depth, 6): (fs / s.frac if s.frac > 0 else 0.0) * 2000
                    for s, fs in zip(gg.steps, an.shaft_fs(gg, L0))}
    last = C.an.row_step(g0, L0)
    shown = g0.steps[:g0.steps.index(last) + 1] if last is not None else []
    return [(s.depth, {name: by[name].get(round(s.depth, 6)) for name in by}) for s in shown]
