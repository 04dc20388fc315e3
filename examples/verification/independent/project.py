"""The inputs of a verification problem and the project file that states them.

A problem is defined here, in Python, as plain data; `write_project` writes it in the layout of
KORVA's project file (`.kv8d`) so that the program reads exactly these values. The independent
calculations read the same data: nothing flows from the program's results into an expected value.
"""

from dataclasses import dataclass, field
from typing import Dict, List, Optional

SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND, WEAK_ROCK, ROCK, GRAVELLY_SAND, GRAVEL = range(1, 10)
TYPE_NAMES = {
    SAND: "sand", CLAY: "clay", SHALE: "clay-shale", ROCK_EITHER: "strong rock (side or base)",
    IGM_SAND: "decomposed rock", WEAK_ROCK: "weak rock", ROCK: "strong rock",
    GRAVELLY_SAND: "gravelly sand", GRAVEL: "gravel",
}

# The parameters of each layer type, in the order of their project-file line (before the
# layer's own limits and resistance factors, which every type carries).
SAND_KEYS = ("gamma", "phi", "delta", "N")
CLAY_KEYS = ("Nc", "gamma", "cu", "N")
ROCK_KEYS = ("qu", "quc", "s", "t", "Ds", "EL", "RQD")
IGM_KEYS = ("gamma", "N", "nu", "EL", "Ds")
WEAK_KEYS = ("qu", "icond", "slump", "delta_c", "Ds", "EL", "RQD")
GRAVEL_KEYS = ("gamma", "N", "coef")


@dataclass
class Layer:
    kind: int
    bottom: float
    top_values: Dict[str, float]
    bottom_values: Optional[Dict[str, float]] = None   # None: the same as at the top
    side_limit: float = 0.0      # maximum unit side resistance (0: none), lb/ft2 or kN/m2
    base_limit: float = 0.0      # maximum unit base resistance (0: none; negative: fixed)
    phi_side: float = 1.0        # LRFD resistance factors
    phi_base: float = 1.0
    side_procedure: int = 0      # sand: 1 Ko, 2 beta, 3 Chen and Kulhawy
    coef: tuple = (0.0, 0.0)     # sand Ko/beta/m, clay alpha (top, bottom); 0: estimate
    # The GEC-10 2018 method set's values of the layer (settings section; None: the default)
    sand_m: Optional[float] = None         # preconsolidation stress exponent m (0.6)
    strength_test: Optional[str] = None    # clay: UU (default), UC or CIUC
    rock_c: Optional[float] = None         # strong rock: side resistance coefficient C (1.0)

    def at(self, end, key):
        values = self.top_values if end == 0 or self.bottom_values is None else self.bottom_values
        return float(values.get(key, 0.0))


@dataclass
class Project:
    name: str
    title: str
    units: int = 1                   # 1 English, 2 SI
    method: int = 2                  # 1 design load, 2 design depth
    loading: int = 1                 # 1 compression, 2 uplift
    uplift_factor: float = 1.0
    print_increment: float = 5.0
    large_base: int = 0              # 1: the sand base options (large base, shallow base)
    lrfd: int = 0
    d_min: float = 3.0
    d_max: float = 0.0
    bell_ratio: float = 0.0
    bell_angle: float = 0.0
    top_length: float = 0.0
    bottom_length: float = 0.0
    ec: float = 3600000.0
    water_table: float = 100.0
    load_or_depth: float = 30.0
    fs_side: float = 2.0
    fs_base: float = 3.0
    length_variation: Optional[tuple] = None     # (minimum length, increment)
    charts: Optional[tuple] = None               # (min length, length step, diameter step, [settlements])
    tz_depths: List[float] = field(default_factory=list)
    layers: List[Layer] = field(default_factory=list)
    # the settings section (written only when one differs from its default)
    method_set: str = "FHWA 1999"               # or "GEC-10 2018"
    scour_depth: float = 0.0
    compare_sets: bool = False
    settings: Dict[str, str] = field(default_factory=dict)   # further keys, written as given

    @property
    def gec10(self):
        return self.method_set == "GEC-10 2018"

    @property
    def si(self):
        return self.units == 2


def number(v):
    """A real as the program writes it: general format, 8 significant digits."""
    if isinstance(v, int):
        return str(v)
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    s = f"{v:.8G}"
    if "E" in s:
        mant, exp = s.split("E")
        if "." in mant:
            mant = mant.rstrip("0").rstrip(".")
        return f"{mant}E{int(exp)}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return s


def _line(items):
    return " ".join(number(v) if not isinstance(v, str) else v for v in items) + " "


def write_project(p: Project) -> str:
    lines = [p.title, f"{p.units} "]
    lines.append(" ".join(str(v) for v in (
        p.method, p.loading, number(p.uplift_factor), number(p.print_increment), p.large_base,
        p.lrfd, 1 if p.length_variation else 0, 1 if p.charts else 0, 0, 0,
        1 if p.tz_depths else 0)))
    lines.append(" ".join(number(v) for v in (p.d_min, p.d_max, p.bell_ratio, p.bell_angle,
                                              p.top_length, p.bottom_length, p.ec)))
    lines.append(" ".join(number(v) for v in (len(p.layers), p.water_table, p.load_or_depth,
                                              p.fs_side, p.fs_base)))
    if p.length_variation:
        lines.append(" ".join(number(v) for v in p.length_variation))
    if p.charts:
        lmin, lstep, dstep, settlements = p.charts
        lines.append(" ".join(number(v) for v in (lmin, lstep, dstep, len(settlements))))
        lines.append(_line(settlements))
    for L in p.layers:
        lines.append(f"{L.kind} {number(L.bottom)} ")
        own_tail = (L.phi_side, L.phi_base)
        for end in (0, 1):
            v = lambda k: L.at(end, k)
            if L.kind == SAND:
                lines.append(_line(["0.0", v("gamma"), v("phi"), v("delta"), int(v("N")),
                                    L.side_limit, L.base_limit, *own_tail]))
            elif L.kind in (CLAY, SHALE):
                lines.append(_line([v("Nc"), v("gamma"), "0.0", v("cu"), int(v("N")),
                                    L.side_limit, L.base_limit, *own_tail]))
            elif L.kind in (ROCK_EITHER, ROCK):
                lines.append(_line([v("qu"), v("quc"), v("s"), v("t"), v("Ds"), L.side_limit,
                                    v("EL"), v("RQD"), L.base_limit, *own_tail]))
            elif L.kind == IGM_SAND:
                lines.append(_line([v("gamma"), int(v("N")), v("nu"), v("EL"), v("Ds"),
                                    L.side_limit, L.base_limit, *own_tail]))
            elif L.kind == WEAK_ROCK:
                lines.append(_line([v("qu"), int(v("icond")), v("slump"), v("delta_c"), v("Ds"),
                                    L.side_limit, v("EL"), v("RQD"), L.base_limit, *own_tail]))
            else:
                lines.append(_line([v("gamma"), int(v("N")), v("coef"), L.side_limit,
                                    L.base_limit, *own_tail]))
        if L.kind == SAND:
            lines.append(f"{L.side_procedure} ")
            lines.append(_line(L.coef))
        elif L.kind in (CLAY, SHALE):
            lines.append(f"{number(L.coef[0])} {number(L.coef[1])}")
    if p.tz_depths:
        lines.append(str(len(p.tz_depths)))
        lines += [number(d) for d in p.tz_depths]
    lines += settings_section(p)
    return "\n".join(lines) + "\n"


def settings_section(p: Project):
    """The settings section after the fixed layout: `key = value` lines, only the settings that
    differ from their defaults (none: no section)."""
    items = []
    if p.method_set != "FHWA 1999":
        items.append(("method_set", p.method_set))
    if p.scour_depth:
        items.append(("scour_depth", number(p.scour_depth)))
    if p.compare_sets:
        items.append(("compare_method_sets", "1"))
    for n, L in enumerate(p.layers, 1):
        if L.sand_m is not None:
            items.append((f"layer.{n}.sand_m", number(L.sand_m)))
        if L.strength_test is not None:
            items.append((f"layer.{n}.strength_test", L.strength_test))
        if L.rock_c is not None:
            items.append((f"layer.{n}.rock_c", number(L.rock_c)))
    items += sorted(p.settings.items())
    if not items:
        return []
    return ["[KORVA SETTINGS]", "version = 1"] + [f"{k} = {v}" for k, v in items] + \
        ["[END KORVA SETTINGS]"]
