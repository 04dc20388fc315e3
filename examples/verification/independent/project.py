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
    # The settings section after the fixed layout (key: value, in order): the method set, the
    # scour depth, the GEC-10 2018 options, "layer.N.key" values; none: no section.
    settings: Dict[str, str] = field(default_factory=dict)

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
    if p.settings:
        lines += ["[KORVA SETTINGS]", "version = 1"]
        lines += [f"{k} = {v}" for k, v in p.settings.items()]
        lines.append("[END KORVA SETTINGS]")
    return "\n".join(lines) + "\n"
