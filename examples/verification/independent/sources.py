"""Every constant and table of KORVA's rules (rules.py, rules_gec10.py, walk.py, sockets.py,
units.py) with its source.

The rule side repeats the constants the technical manual states, and the manual describes the
program: a check against the rule catches a slip between the program and its manual, not a wrong
value in both. So each constant is one of:

- published: the value of a cited publication. Where the rule computes with it, the rule's value
  is evaluated here and compared with the published one (a wrong value in both the program and
  its manual fails here).
- KORVA's own (a rounded constant, a rule or default of the program, an option): not in a
  publication; its effect against the published method is shown in the problem named.
- digitised: a chart of a publication held as a table by the program. No published spot value
  of these charts is at hand for the verification, so the table is checked only against the
  manual's tabulation: a wrong value in both the program and its manual would not be caught.
"""

import math

from . import rules as RU
from . import published_gec10 as g18
from . import units as U

PUBLISHED, OWN, DIGITISED = "published", "KORVA's own", "digitised"


def e(what, kind, value, source, published=None, rule=None, tol=1e-9, where=""):
    """One constant: what it is, its kind, KORVA's value (as text), the source (and published
    value), and for a published constant a function giving the rule's value to compare."""
    return dict(what=what, kind=kind, value=value, source=source, published=published, rule=rule,
                tol=tol, where=where)


ENTRIES = [
    # -- general --
    e("π in the capacity analysis", OWN, "3.142", "rounded; exact π", math.pi, None, where="every problem (+0.0134 %)"),
    e("degrees per radian", OWN, "57.29", "rounded; 180/π = 57.2958", None, None, where="problems 02, 16"),
    e("unit weight of water", PUBLISHED, "62.4 lb/ft³", "physical constant (62.43 lb/ft³ at 4 °C)", 62.4,
      lambda: RU.GW, tol=1e-12),
    e("length factor", OWN, "3.2808 ft/m", "rounded; 1/0.3048 = 3.280840", 1 / 0.3048,
      lambda: U.PROGRAM_SI.length, tol=2e-5, where="SI problems (−0.0012 %)"),
    e("stress factor", OWN, "20.885 lb/ft² per kN/m²", "rounded; 20.88543", U.PSF_PER_KPA,
      lambda: U.PROGRAM_SI.stress, tol=3e-5),
    e("unit-weight factor", OWN, "6.3659 lb/ft³ per kN/m³", "rounded; 6.365880", U.PCF_PER_KNM3,
      lambda: U.PROGRAM_SI.unit_weight, tol=5e-6),
    e("load factor", OWN, "0.1124 tons per kN", "rounded; 0.1124045", U.TON_PER_KN,
      lambda: U.PROGRAM_SI.load, tol=5e-5),
    e("load-settlement load factor", OWN, "4.448 N per lb", "rounded; 4.448222", 1 / U.LBF_PER_KN * 1000,
      lambda: U.PROGRAM_SI.ls_load * 1000, tol=6e-5),
    e("socket-curve load factor", OWN, "8.896 kN per ton", "rounded; 8.896443", 1 / U.TON_PER_KN,
      lambda: U.PROGRAM_SI.socket_load, tol=6e-5),
    e("t-z factor", OWN, "6.895 kPa per lb/in²", "rounded; 6.894757", 1 / U.PSI_PER_KPA,
      lambda: U.PROGRAM_SI.tz, tol=4e-5),
    e("volume factor", OWN, "1.3078 yd³ per m³", "rounded; 1.307951", 1 / (27 * 0.3048 ** 3),
      lambda: 1 / U.PROGRAM_SI.out_volume, tol=2e-4),
    e("concrete unit weight (uplift)", PUBLISHED, "150 lb/ft³ (4050 lb/yd³)", "OR99, uplift: normal-weight concrete", 150.0,
      lambda: 4050 / 27, tol=1e-12),
    e("base averaging weights", OWN, "1.2 x, 0.6 (2 − x)/1.5 over 2B", "KORVA's rule; OR99 take the mean over 2B",
      where="problems 04, 08, 16 (zone)"),
    # -- sand, 1999 --
    e("β = 1.5 − 0.135 √z", PUBLISHED, "1.5, 0.135", "OR99, cohesionless soil; β at z = 25 ft, N60 ≥ 15: 0.825",
      0.825, lambda: RU.beta_sand(25, 30)),
    e("β reduction for N60 < 15", PUBLISHED, "N60/15", "OR99; β at 25 ft, N60 = 10: 0.55", 0.55,
      lambda: RU.beta_sand(25, 10)),
    e("β bounds", PUBLISHED, "0.25 to 1.2", "OR99; β at 400 ft: 0.25", 0.25, lambda: RU.beta_sand(400, 30)),
    e("β upper bound", PUBLISHED, "1.2", "OR99; β at 0.1 ft: 1.2", 1.2, lambda: RU.beta_sand(0.1, 30)),
    e("f~s~ limit of the β methods", PUBLISHED, "2.1 tons/ft²", "OR99: 2.1 tsf (200 kPa)", 2.1, None,
      where="problem 19 (user limits below it)"),
    e("sand base 0.6 N60 ≤ 30 tons/ft²", PUBLISHED, "0.6, 30", "OR99", None, None, where="problems 01, 38"),
    e("sand base 30 tons/ft² for N ≥ 50", OWN, "30", "KORVA's rule; OR99's 0.6 N60 reaches 30 at 50", where="problem 38"),
    e("large-base reduction", PUBLISHED, "50/Bb (in) for Bb > 50 in", "OR99", None, None, where="problems 16, 17"),
    e("sand base from φ′ (2.667, 16, 2.8, 30)", OWN, "linear in φ′", "KORVA's rule; OR99 give none", where="problem 17"),
    e("shallow-base factor", OWN, "z/(10 Bb)", "KORVA's option", where="problem 16"),
    e("friction angle from N", DIGITISED, "three curves (0, 20, 40 lb/in²)", "the chart of Gibbs and Holtz (1957)",
      where="problem 01: 35.5° against 36.7° by KM90"),
    e("Ko left at zero", OWN, "0.25", "KORVA's default; Jaky's K0 = 1 − sin φ′", where="problem 22 (−43 %)"),
    e("Chen and Kulhawy m left at zero", OWN, "0.25", "KORVA's default; CK02: 0.6 to 0.8", where="problem 22 (−47 %)"),
    e("σ′p = 0.47 pa N^m^", PUBLISHED, "0.47", "CK02", 0.47, lambda: 994.37897 / 2115.7, tol=1e-7),
    e("pa (Chen and Kulhawy, decomposed rock)", OWN, "2115.7 lb/ft²", "rounded; 1 atm = 2116.2 lb/ft²", 2116.2,
      lambda: 2115.7, tol=3e-4, where="problems 03, 08"),
    # -- clay --
    e("α = 0.55 to cu/pa = 1.5", PUBLISHED, "0.55", "OR99", 0.55, lambda: RU.alpha_clay(1.5 * 2116.8)),
    e("α = 0.55 − 0.1 (cu/pa − 1.5)", PUBLISHED, "0.1", "OR99; α at cu/pa = 2: 0.50", 0.50,
      lambda: RU.alpha_clay(2.0 * 2116.8), tol=1e-12),
    e("α above cu/pa = 2.5", OWN, "0.40", "KORVA's rule; OR99: a cohesive IGM above 2.5", where="problem 18 (−11 %)"),
    e("pa (clay α)", OWN, "2116.8 lb/ft²", "rounded; 2116.2", 2116.2, lambda: 2116.8, tol=3e-4, where="problem 05"),
    e("Nc* = 6 (1 + 0.2 L/B) ≤ 9", PUBLISHED, "6, 0.2, 9", "OR99; at L/B = 2: 8.4", 8.4,
      lambda: RU.nc_estimate(6, 3), tol=1e-12, where="problems 04, 39 (KORVA interpolates between the ends)"),
    e("clay base limit", PUBLISHED, "40 tons/ft²", "OR99: 40 tsf (3.83 MPa)", None, None, where="problem 18"),
    e("large clay base Fr", PUBLISHED, "0.0071, 0.0021, 0.015, 0.45, 0.5 to 1.5, 2.5", "OR99; Fr(7 ft, 40 ft, 10000 lb/ft²) = 0.519",
      0.519, lambda: RU.fr_clay(7, 40, 5.0), tol=1e-3, where="problem 18"),
    e("clay-shale Nc ≤ 7, no base limit", OWN, "7", "KORVA's rule after Aurora and Reese (1977)", where="problem 05 (−24 %)"),
    e("cu from N", OWN, "200 N lb/ft², N/10 tons/ft², 2000 N/53 lb/ft²", "KORVA's correlations", where="problem 22"),
    # -- gravel --
    e("Rollins β, gravelly sand", PUBLISHED, "2.0 − 0.15 z^0.75^, 0.25 to 1.8", "R05; at z = 20 ft (6.096 m): 1.418",
      2.0 - 0.15 * 6.096 ** 0.75, lambda: RU.beta_gravelly(20), tol=1e-9),
    e("Rollins β, gravel", PUBLISHED, "3.4 e^−0.085 z^, 0.25 to 3.0", "R05 (0.085/m = 0.025908/ft); at 9.144 m: 1.5628",
      3.4 * math.exp(-0.085 * 9.144), lambda: RU.beta_gravel(30), tol=1e-9),
    e("f~s~ limit of gravelly sand", OWN, "2.1 tons/ft²", "KORVA's rule; R05 give none", where="problem 06"),
    # -- rock --
    e("rock side 2.5 √qu (lb/in²)", PUBLISHED, "2.5", "HK79 (OR99: 0.65 pa (qu/pa)^0.5^)", None, None,
      where="problems 07, 41"),
    e("rock side at or below 280 lb/in²", OWN, "0.15 qu", "KORVA's rule", where="problems 20, 41"),
    e("type 4 switch", OWN, "1000 lb/in²", "KORVA's rule after FHWA practice", where="problems 21, 41"),
    e("CFEM Ksp", PUBLISHED, "(3 + s/B)/(10 √(1 + 300 t/s)), ×3", "CFEM; 3 Ksp qu (π/4) B² for s = B = 3 ft, "
      "t = 0, qu = 2000 lb/ft²: 3 · 0.4 · π/4 · 9 = 8.482 tons", 3 * 0.4 * math.pi / 4 * 9,
      lambda: RU.qb_rock(2000, 3, 0, 3), tol=2e-5, where="2.3562 for 3π/4"),
    e("Em/Ei against RQD (socket)", DIGITISED, "12 points", "the chart of RO88 (after Bieniawski)",
      where="problems 13, 20, 44"),
    e("influence factor I", DIGITISED, "4 rows of Ec/Em, 10 of Ls/Ds", "PT79 as charted in RO88",
      where="problems 07, 43, 44"),
    e("I beyond Ls/Ds = 20 below Ec/Em = 10", OWN, "0.385", "KORVA's rule", where="problem 43"),
    e("soil above a socket: mobilised to", OWN, "0.017 ft", "KORVA's rule", where="problems 13, 25, 42"),
    e("side-transfer ratios above a socket", DIGITISED, "two families of 21 points", "RO88's normalized side curves",
      where="problems 13, 42"),
    # -- decomposed rock --
    e("φ′ of KM90", PUBLISHED, "12.2, 20.3, 0.34", "KM90", None, None, where="problem 08"),
    e("σ′p = 0.2 N60 pa", PUBLISHED, "0.2 (423.14 lb/ft²)", "OTH96", 0.2 * 2115.7, lambda: 423.14, tol=1e-5),
    e("decomposed-rock side tan(0.75 φ′)", OWN, "0.75", "KORVA's rule; OTH96: tan φ′", where="problem 08 (−36 %)"),
    e("decomposed-rock base 1.6853898", OWN, "0.5922 [N pa/σ′v]^0.8^ σ′v", "KORVA's constant; OR99: 0.59",
      0.59, lambda: 1.6853898 / 0.7854 * 0.2 ** 0.8, tol=0.004, where="problem 08 (+0.37 %)"),
    e("decomposed-rock socket E from N", OWN, "22 pa N^0.82^", "as the manual states (no source at hand)", where="problem 40"),
    e("decomposed-rock socket constants", OWN, "5200, 2.1, 0.84, 0.4, 1.2", "KORVA's closed form", where="problems 08, 27, 40"),
    # -- weak rock --
    e("Ω, Γ constants", PUBLISHED, "1.14, 0.44, 0.05; 0.37, 0.13, 0.15", "OTH96", None, None, where="problem 09"),
    e("weak-rock charts (M, α, n, Em/Ei rows A and B, fa,r/fa)", DIGITISED, "tables of the manual", "OTH96's charts",
      where="problems 09, 26, 46 to 48"),
    e("zc limit", OWN, "40 ft", "KORVA's rule; OTH96: 12 m = 39.37 ft", where="problem 48"),
    e("capacity movement of weak rock", OWN, "w = 0.05 Ds, Lx = max(z − z1, Ds)", "KORVA's reading", where="problem 09"),
    # -- load-settlement --
    e("normalized load-transfer curves", DIGITISED, "side: clay and sand; base: clay and sand; trend, upper, lower",
      "RO88's figures", where="problems 01, 04"),
    e("tip movements, tolerance 10⁻⁵ in, five curves per layer", OWN, "", "KORVA's walk", where="problems 01, 04, 38"),
    # -- GEC-10 2018 --
    e("pa (2018 set)", PUBLISHED, "2116 lb/ft²", "BTCL18 App. A p. A-8", 2116.0, lambda: g18.PA, tol=1e-12),
    e("C~N~ limit", PUBLISHED, "2.0", "BTCL18 App. A (inferred from Table A-3); sheet E1", 2.0,
      lambda: g18.beta_chain(24, 100, 100)["overburden_factor"], tol=1e-12),
    e("φ′ = 27.5 + 9.2 log (N1)60", PUBLISHED, "27.5, 9.2", "BTCL18 App. A p. A-8; sheet E4: 39.85° at (N1)60 = 22.02",
      39.85, lambda: g18.beta_chain(24, 2514.6, 2514.6)["friction_angle"], tol=2e-3),
    e("σ′p = 0.47 pa N60^m^, m = 0.6", PUBLISHED, "0.47, 0.6", "BTCL18 App. A p. A-10; sheet E4: 6695 lb/ft²", 6695,
      lambda: g18.beta_chain(24, 2514.6, 2514.6)["preconsolidation_stress"], tol=1e-4),
    e("K0 and β of the chain", PUBLISHED, "(1 − sin φ′) OCR^sin φ′^ ≤ Kp", "BTCL18 App. A; sheet E4: β = 0.5615", 0.5615,
      lambda: g18.beta_chain(24, 2514.6, 2514.6)["beta"], tol=2e-4),
    e("α = 0.30 + 0.17/(su,CIUC/pa)", PUBLISHED, "0.30, 0.17", "BTCL18 Fig. 10-6; sheet E11: 0.4799", 0.4799,
      lambda: g18.alpha_chain(2000, 1, "CIUC")["alpha"], tol=2e-4),
    e("UU to CIUC", PUBLISHED, "0.911, 0.499", "Chen and Kulhawy (1993), eq. 10-17; sheet E6: 0.8003", 0.8003,
      lambda: g18.alpha_chain(1500, 2500, "UU")["conversion_ratio"], tol=2e-4),
    e("UC to CIUC", PUBLISHED, "0.893, 0.513", "Chen and Kulhawy (1993), BTCL18 p. A-10; sheet E6: 0.7792", 0.7792,
      lambda: g18.alpha_chain(1500, 2500, "UC")["conversion_ratio"], tol=2e-4),
    e("rock side C (pa qu)^0.5^", PUBLISHED, "C = 1.0", "Kulhawy, Prakoso and Akbas (2005), eq. 10-21; sheet E9: 23000 lb/ft²",
      23000, lambda: g18.rock_chain(250000)["unit_side_resistance"], tol=1e-4),
    e("sand base 0.60 N̄60 ≤ 30 tsf", PUBLISHED, "0.60, 30", "BTCL18 App. A p. A-11; sheet E8: 23.55 tsf", 23.55,
      lambda: g18.sand_base_tsf(39.25), tol=1e-9),
    e("φ′ rounded to a whole degree (option gec10.round_phi)", PUBLISHED, "halves away from zero",
      "BTCL18 App. A (inferred: its table holds whole degrees); sheet E11: 41.25° gives 41°", 41,
      lambda: g18.beta_chain(20, 939, 939, n1=31.21, round_phi=True)["friction_angle"], tol=1e-12),
    e("COV of (N1)60 on layer means", PUBLISHED, "population (divided by the length)",
      "BTCL18 App. A p. A-8 (below 45 %; the divisor n inferred); sheet E1: 10.61 %", 0.1061,
      lambda: _cov([18.74, 23.20, 18.12, 22.25]), tol=2e-4),
    e("layer means over one-foot slices at their middles", OWN, "length-weighted",
      "KORVA's rule; BTCL18 App. A takes the layer's samples", where="problems 51 to 54 (the slices' effect computed)"),
]


def _cov(values):
    """The rule's coefficient of variation (Means, as the layer-mean rule takes it) of values of
    equal weight."""
    m = g18.Means()
    for v in values:
        m.add(1.0, x=v, x2=v * v)
    return m.cov("x", "x2")


def check():
    """The published constants against the rule's values: the failures."""
    out = []
    for c in ENTRIES:
        if c["rule"] is None or c["published"] is None:
            continue
        v = c["rule"]()
        c["rule_value"] = v
        if abs(v - c["published"]) > c["tol"] * max(1.0, abs(c["published"])):
            c["ok"] = False
            if c["kind"] == PUBLISHED:
                out.append(f"constant '{c['what']}': the rule takes {v!r}, {c['source']} gives {c['published']!r}")
        else:
            c["ok"] = True
    return out
