"""The verification problems: what each one checks and its worked values.

Each explain function states the method with its sources, and shows the key values in three
columns: the published method (independent/capacity.py, published.py), KORVA's stated rule
(independent/rules.py and the curve modules) and KORVA's printed value. KORVA is checked against
its rule (0.01 %); the difference to the published method is shown with its reason. Every other
value KORVA prints for the problem (each depth step, each row, each curve point) is checked by
the generic checks of independent/check.py.
"""

import math

from independent import published as pub
from independent.capacity import Published
from independent.units import FT_PER_M
from independent import walk as W
from independent import published_walk as PW
from independent.reasons import Reason, printed
from projects import P

PATHS = [
    ("stress", "Effective vertical stress, water table"),
    ("phi-n", "Friction angle from the blow count (chart)"),
    ("sand-beta", "Sand, beta method, β estimated (N below and above 15)"),
    ("sand-ko", "Sand, Ko method, Ko entered"),
    ("sand-ko-default", "Sand, Ko left at zero (default 0.25)"),
    ("sand-ck", "Sand, Chen and Kulhawy method, m entered"),
    ("sand-ck-default", "Sand, Chen and Kulhawy method, m left at zero (default 0.25)"),
    ("sand-base-n", "Sand base from N (0.6 N tons/ft², at most 30)"),
    ("sand-base-phi", "Sand base from φ′ without N (the four ranges)"),
    ("sand-base-imod1", "Sand base, large-base and shallow-base option on"),
    ("sand-base-imod0", "Sand base, option off, base over 4.17 ft"),
    ("clay-alpha", "Clay, α estimated, cu/pa up to 1.5"),
    ("clay-alpha-step", "Clay, α between cu/pa 1.5 and 2.5, and the step at 2.5"),
    ("clay-nc-est", "Clay, Nc estimated (interpolated between the layer's ends)"),
    ("clay-nc-in", "Clay, Nc entered"),
    ("clay-cap", "Clay base limit 40 tons/ft²"),
    ("clay-fr", "Clay base reduction for a base over 6.25 ft"),
    ("clay-n", "Clay strength from blow counts"),
    ("shale", "Clay-shale: α, Nc up to 7, no base limit"),
    ("shale-n", "Clay-shale strength from blow counts"),
    ("gravelly", "Gravelly sand (Rollins et al. 2005)"),
    ("gravel", "Gravel (Rollins et al. 2005)"),
    ("rock-side-hi", "Strong rock side, qu above 280 lb/in²"),
    ("rock-side-lo", "Strong rock side, qu at or below 280 lb/in²"),
    ("rock-concrete", "Strong rock stronger than the concrete"),
    ("rock-base", "Strong rock base, closed joints"),
    ("rock-joints", "Strong rock base, joints with a thickness"),
    ("rock-type4", "Strong rock type 4: side only or base only"),
    ("igm", "Decomposed rock: side and base"),
    ("weak-rough", "Weak rock, rough socket"),
    ("weak-smooth", "Weak rock, smooth socket (α and n charts, fluid-concrete factor)"),
    ("weak-rqd", "Weak rock, RQD below 100 (joint reductions)"),
    ("limit-side", "User limit on unit side resistance"),
    ("limit-base", "User limit on unit base resistance, positive and negative"),
    ("exclusions", "Top and bottom lengths without side resistance"),
    ("bell-comp", "Belled shaft in compression"),
    ("uplift-sand", "Uplift, belled shaft in sand, weight below the water table"),
    ("uplift-clay", "Uplift, belled shaft in clay (bell ratio)"),
    ("asd", "Allowable loads with factors of safety"),
    ("lrfd", "LRFD resistance factors per layer"),
    ("method2", "Design length given (method 2)"),
    ("method1", "Design load given: the length search (method 1)"),
    ("diameters", "Range of stem diameters, socket diameter scaled"),
    ("lengths", "Length variation"),
    ("charts", "Design charts"),
    ("tz-sand", "Load-settlement, tip in sand: trend, upper and lower bound"),
    ("tz-clay", "Load-settlement, tip in clay, top and bottom exclusions"),
    ("tz-other", "Load-settlement, tip in clay-shale and gravel; a bell"),
    ("tz-uplift", "Load-settlement curves of a shaft in uplift"),
    ("sock-rock", "Strong-rock socket curve, rock from the surface"),
    ("sock-rock-soil", "Strong-rock socket curve, soil above the rock"),
    ("sock-rock-rqd", "Strong-rock socket curve, RQD below 100"),
    ("sock-igm", "Decomposed-rock socket curve"),
    ("sock-weak", "Weak-rock socket curve"),
    ("most-efficient", "Most efficient shaft"),
    ("si-clay", "SI input: lengths, loads, unit weights, strengths (clay, LRFD)"),
    ("si-sand", "SI input: sand; curves and design-chart settlements in m; Ec in kN/m²"),
    ("si-rock", "SI input: rock strengths, moduli, spacing, socket diameter"),
    ("si-weak", "SI input: weak-rock slump in m"),
    ("si-load", "SI input: design load in kN (method 1)"),
    ("excl-fraction", "Top and bottom lengths of a fraction of a foot"),
    ("g18-beta", "GEC-10 2018: sand, rational beta method per depth step"),
    ("g18-sand-base", "GEC-10 2018: sand base 0.60 N̄60 over two base diameters"),
    ("g18-scour", "GEC-10 2018: scour (stress after scour, no side resistance above it)"),
    ("g18-compare", "GEC-10 2018: the comparison of method sets"),
    ("g18-alpha", "GEC-10 2018: clay, alpha method with UU, UC and CIUC strengths"),
    ("g18-rock", "GEC-10 2018: strong rock side C (pa qu)^0.5"),
    ("g18-lrfd", "GEC-10 2018: LRFD design length on the factored resistance"),
    ("g18-uplift", "GEC-10 2018: uplift (the reduction and the bell ratio on the 2018 side)"),
    ("g18-asd", "GEC-10 2018: ASD design length on the 2018 resistances"),
    ("scour-1999", "FHWA 1999 with a scour depth (ignored, with a message)"),
    ("uplift-straight", "Uplift of a straight shaft"),
    ("lrfd-layers", "LRFD over several layers: the base factor of the tip layer"),
    ("tz-user", "t-z curves at the project's own depths"),
    ("sand-base-n50", "Sand base from N of 50 and more"),
    ("beta-cap", "Sand, β method reaching its limit f_s ≤ 2.1 tons/ft²"),
    ("excl-si", "SI top and bottom lengths"),
    ("clay-nc-slope", "Clay Nc estimated between z = 0 and its limit"),
    ("stress-wt-types", "Effective stress below the water table in gravelly sand, gravel, clay-shale "
                        "and decomposed rock"),
    ("igm-e-from-n", "Decomposed-rock socket with the modulus from N"),
    ("rock-switch", "Strong rock at the 280 and 1000 lb/in² switches, concrete weaker than the rock"),
    ("sock-ecem", "Strong-rock socket, Ec/Em from 10 to 5000 and beyond (each row of I)"),
    ("sock-long", "Strong-rock socket, Ls/Ds above 20"),
    ("sock-family-far", "Strong-rock socket, soil above moving beyond w/D = 0.0103 (clay) and 0.0137 (sand)"),
    ("sock-tip-top", "Strong-rock socket with the tip at the rock's top"),
    ("weak-depth", "Weak rock varying with depth"),
    ("weak-open", "Weak rock, open joints (conditions 3 and 4)"),
    ("weak-slump-low", "Weak rock, slump below 6.89 in"),
    ("weak-chart-ends", "Weak rock, both ends of its charts"),
    ("weak-slump-corner", "Weak rock, smooth, slump of 5 in and a concrete head of 39.37 ft or more "
                          "(the fluid-concrete chart's corner)"),
    ("chart-beyond", "Design settlement beyond the trend curve's last head movement"),
    ("g18-layer-mean", "GEC-10 2018 on layer means: sand (β chain on the means) and clay (α on the mean "
                       "CIUC strength, UC, UU and CIUC tests)"),
    ("g18-lm-scour", "GEC-10 2018 on layer means: the means of a layer's part below a scour depth"),
    ("g18-lm-lrfd", "GEC-10 2018 on layer means: LRFD with each layer's factor, the check against a "
                    "factored load (passing and failing)"),
    ("g18-igm-scour", "GEC-10 2018: decomposed rock cut by the scour depth, its stress at the middle of "
                      "the part below it"),
    ("g18-lm-exclusion", "GEC-10 2018 on layer means: the bottom exclusion ends the tip layer's part"),
    ("g18-round-phi", "GEC-10 2018: φ′ from (N1)60 rounded to a whole degree, a given φ′ kept"),
]

# Reasons for the differences between KORVA and the published method (program rules). A reason
# without a bound takes one where it is used (its effect depends on the problem); a difference
# beyond the bound fails.
R = {
    "steps": Reason("one-foot steps: the unit side resistance of each step times one foot, at the "
                    "step's depth z (β methods: β at z, σ′v at the step's middle z − ½ ft); the "
                    "publication integrates over the length"),
    "steps-bottom": Reason("one-foot steps taking σ′v at the step's bottom depth z (half a foot "
                           "deeper than the step's middle); the publication integrates over the length"),
    "pi": Reason("π taken as 3.142 (+0.0134 %)", 0.014),
    "deg": Reason("57.29° per radian (−0.001 %)", 0.02),
    "zone": Reason("base averaged over 2B below the base with KORVA's weights (0 just below the base, "
                   "0.6 at 1B, 0.4 at 2B); the publication takes the mean strength over 2B"),
    "nc": Reason("Nc estimated at the layer's top and bottom, 6 (1 + 0.2 z/DSTART) ≤ 9, and "
                 "interpolated between them; the publication takes Nc* at the base's depth"),
    "nc7": Reason("clay-shale: Nc ≤ 7 estimated at the layer's ends and interpolated, no limit on "
                  "Nc·cu (KORVA's clay-shale rule after Aurora and Reese 1977); OR99 cohesive soil "
                  "takes Nc* ≤ 9 at the base"),
    "phi": Reason("φ′ of KORVA's chart (Gibbs and Holtz) at the layer's ends, interpolated between "
                  "them; the publication's φ′ here is that of Kulhawy and Mayne (1990) at each depth"),
    "phi-base": Reason("base from φ′ without N: KORVA's linear rule; OR99 gives the base of sand "
                       "from N60 only"),
    "igm": Reason("side of decomposed rock with tan(0.75 φ′) (KORVA's rule) where OTH96/OR99 have "
                  "tan φ′"),
    "igm-base": Reason("base constant 1.6853898 = (π/4)·2.1459·0.2^0.8^: unit base 0.5922 against "
                       "0.59 (+0.37 %); below L + 2B the stress at the middle of the layer"),
    "alpha-step": Reason("α = 0.40 from cu/pa = 2.5 on (KORVA's rule, with pa = 2116.8 lb/ft²); "
                         "OR99's α is 0.45 at 2.5 and the method does not apply above it"),
    "rock-lo": Reason("rock at or below 280 lb/in²: f~s~ = 0.15 qu (KORVA's rule); 2.5 √qu gives more"),
    "ko-default": Reason("Ko left at zero is 0.25 (KORVA's default); the published comparison takes "
                         "Jaky's K0 = 1 − sin φ′"),
    "m-default": Reason("m left at zero is 0.25 (KORVA's default); Chen and Kulhawy give m = 0.6 "
                        "(clean quartzitic sand) to 0.8 (silty sand); 0.6 is taken here"),
    "imod0": Reason("large-base option off: no 50/Bb reduction (KORVA's option); OR99 reduces every "
                    "base over 50 in"),
    "imod1": Reason("shallow-base option: q~b~ · z/(10 Bb) above 10 Bb (KORVA's option, not in OR99)"),
    "lrfd-search": Reason("the design load is searched on the ASD value QDN also under LRFD "
                          "(KORVA's rule); an LRFD search compares the factored resistance with the load"),
    "bell-uplift": Reason("uplift side times the bell ratio in every method but the β methods "
                          "(KORVA's rule) in place of the bell's bearing"),
    "si": Reason("SI input converted with KORVA's rounded factors (3.2808, 20.885, 6.3659, 0.1124 "
                 "...) and layer depths and lengths in whole feet", 0.02),
    "n-clay": Reason("cu from N: 200 N lb/ft² in the side, N/10 tons/ft² in the base (KORVA's rule); "
                     "OR99 gives no strength from N"),
    "n-shale": Reason("clay-shale from N: 2000 N/53 lb/ft² in the side, N/10 tons/ft² in the base "
                      "(KORVA's rule)"),
    "walk": Reason("KORVA's walk: five t-z curves per layer with f~max~ from the capacity profile "
                   "(from zero at the ground), as many segments as the profile has points, the "
                   "base curve on the averaged QB; the published walk takes f~max~ and the base of "
                   "the published capacity in 0.5 in segments"),
    "mid": Reason("σ′v at the step's middle z − ½ ft against σ′v at z"),
}


def mid_bound(C, z, gamma):
    """The bound of R["mid"] at a step z: half a foot of (buoyant) unit weight over σ′v(z), %."""
    g = gamma - 62.4 if z > C.an.inp.wtd else gamma
    return 100 * 0.5 * g / Published(C.p).sv(z) + 1e-3


def pct(a, b):
    return (a - b) / abs(b) * 100 if b else 0.0


class Problem:
    def __init__(self, name, about, paths, explain):
        self.name = name
        self.project = P[name]
        self.about = about
        self.paths = paths
        self.explain = explain


PROBLEMS = []


def problem(name, about, paths):
    def deco(fn):
        PROBLEMS.append(Problem(name, about, paths, fn))
        return fn
    return deco


# ---- helpers ------------------------------------------------------------------------------

def jpass(C, i=0):
    return C.res["passes"][i]


def jrow(C, i=0):
    return jpass(C, i)["rows"][-1]


def jstep(C, z, i=0):
    zz = C.L(z)
    return min(jpass(C, i)["trace"], key=lambda s: abs(s["depth"] - zz))


def rstep(C, z, i=0):
    return C.passes[i].by_depth[z]


def rrow(C, i=0):
    return C.passes[i].design


def capacity_keys(C, pubc, i=0, reasons_qs=None, reasons_qb=None, Bb=None, HB=0.0,
                  show=("qs", "qb", "qu", "allowable"), Lpub=None, why_length=None):
    """QS, QB, QU and the allowable load at the design length, KORVA and its rule against the
    published methods (at the length the problem states, Lpub, when KORVA's whole-foot length
    differs from it). The totals take the larger bound of their parts."""
    g = C.passes[i]
    L = g.design["length"]
    Lp = L if Lpub is None else Lpub
    D = g.D
    qs_p = pubc.side(Lp, D, HB=HB)
    qb_p, info = pubc.base(Lp, D, Bb or g.BD)
    r, j = g.design, jrow(C, i)
    opub = lambda t: t * pubc.f.out_load
    fst, fsb = C.an.inp.fst, C.an.inp.fsb
    rqs = (reasons_qs or None)
    rqb = (reasons_qb or None)
    if why_length:
        rqs = why_length if rqs is None else rqs + why_length
        rqb = why_length if rqb is None else rqb + why_length
    bounds = [x.bound for x in (rqs, rqb) if x is not None]
    derived = Reason("from the differences of QS and QB", max(bounds)) if bounds else None
    vals = dict(qs=(qs_p, rqs), qb=(qb_p, rqb), qu=(qs_p + qb_p, derived),
                allowable=(qs_p / fst + qb_p / fsb, derived))
    names = dict(qs=f"QS at L = {C.L(L):.4g} {C.u['length']}", qb="QB (base)", qu="QU = QS + QB",
                 allowable=f"QS/{fst:g} + QB/{fsb:g}")
    for k in show:
        p, why = vals[k]
        C.key(names[k], C.u["load"], j[k], C.load(r[k]), opub(p), why)
    return qs_p, qb_p, info


def walk_keys(C, pubc=None, i=0, rows=(14,), reason=None, fs_pub=None):
    """Head loads of the three curves at chosen rows; with pubc, the load-transfer method on the
    published capacity (independent/published_walk.py) beside them, its unit side resistance
    pubc.fs or fs_pub (depth in ft, lb/ft2); reason, or a function of the published head load
    giving the reason (a bound sized by that load)."""
    g = C.passes[i]
    w, out = C.curves[i]
    pj = jpass(C, i)["load_settlement"]["curves"]
    inp = C.an.inp
    L = g.design["length"]
    if pubc is not None:
        top, bottom = inp.toplen * 12, (L - inp.bs - g.HB) * 12
        qb_pub = pubc.base(L, g.D, g.BD)[0] * 2000 if inp.kcycl == 1 else 0.0
        fs_pub = fs_pub or pubc.fs
        fmax = lambda z: fs_pub(z / 12) / 144 if top <= z <= bottom else 0.0
        kind = lambda z: "sand" if pubc.layer(z / 12).kind == 1 else "clay"
        bkind = "sand" if g.tip_layer.kind in (1, 8, 9) else "clay"
        E = C.p.ec * (pubc.f.ec_psi if C.p.si else 1.0)
    for line in ("trend", "upper", "lower"):
        cj = next(c for c in pj if c["line"] == line)
        sel = {"trend": 1, "upper": 2, "lower": 3}[line]
        for n in rows:
            mine = out[line]["rows"][n]
            p = None
            if pubc is not None:
                p = PW.head_load(w.D, w.Db, w.L, E, w.Hb, fmax, kind, qb_pub, bkind, sel,
                                 W.tip_movements(w.D)[n]) * C.f.ls_load
            C.key(f"{line}: head load at tip movement {mine[3]:.4g} {C.u['movement']}", C.u["settlement_load"],
                  cj["rows"][n]["head_load"], mine[0], p, reason(p) if callable(reason) else reason)
            C.key(f"{line}: head movement", C.u["movement"], cj["rows"][n]["head_movement"], mine[1], None,
                  "", digits=4)


def layers_of(p):
    return [(il_top, L.bottom) for il_top, L in zip([0.0] + [x.bottom for x in p.layers[:-1]], p.layers)]


# ---- the problems -----------------------------------------------------------------------

@problem("01-sand-beta", "sand by the β method, loose over dense, water table; load-settlement curves",
         ["stress", "phi-n", "sand-beta", "sand-base-n", "asd", "method2", "tz-sand", "most-efficient"])
def p01(C):
    pb = Published(C.p)
    C.say("Side: β method of cohesionless soil, OR99 (design for axial loading): f~s~ = β·σ′v, β = 1.5 − 0.135·√z "
          "(z in ft), times N60/15 where N60 < 15, 0.25 ≤ β ≤ 1.2, f~s~ ≤ 2.1 tons/ft². Base: "
          "q~b~ = 0.6·N60 tons/ft² ≤ 30 with N60 the mean over 2B below the base (OR99). "
          "Load-settlement: the normalized curves of RO88 for sand (side) and the sand base curve.")
    C.say("KORVA's rules: one-foot steps (β at the step's depth, σ′v at its middle), π = 3.142, "
          "the weighted mean over 2B below the base, the friction angle at the layer ends from its "
          "chart (used for the echo only; the β method does not use φ′).")
    for z in (10, 30):
        C.key(f"σ′v at {z} ft", "lb/ft²", jstep(C, z)["effective_stress"], rstep(C, z).sigv, pb.sv(z))
    C.key("β at 5 ft (N = 10)", "", jstep(C, 5)["side_coefficient"], rstep(C, 5).coef, pub.beta_or99(5, 10), digits=4)
    C.key("β at 25 ft (N = 30)", "", jstep(C, 25)["side_coefficient"], rstep(C, 25).coef, pub.beta_or99(25, 30), digits=4)
    C.key("f~s~ at 25 ft", "lb/ft²", jstep(C, 25)["unit_side_resistance"], rstep(C, 25).fs * 2000, pb.fs(25),
          R["mid"](mid_bound(C, 25, 125), "σ′v at 24.5 ft (the step's middle) against σ′v at 25 ft"), digits=1)
    lay = C.res["project"]["layers"][0]["parameters"]["friction_angle"]
    C.key("φ′ at 10 ft from the chart (N = 10, σ′v = 1200)", "°", lay["bottom"], C.an.inp.layers[0].v["phi"][1],
          math.degrees(pub.phi_km90(10, 1200)), R["phi"](3.5), digits=2)
    qs, qb, info = capacity_keys(C, pb, reasons_qs=R["steps"](1.0) + R["pi"], reasons_qb=R["pi"])
    walk_keys(C, pb, reason=R["walk"](3.0))


@problem("02-sand-ko", "sand by the earth-pressure (Ko) method, base from φ′ without N",
         ["stress", "sand-ko", "sand-base-phi", "tz-sand"])
def p02(C):
    pb = Published(C.p)
    C.say("Side: the earth-pressure form f~s~ = K·σ′v·tan δ, δ = φ′ (the form behind the β of RO88 "
          "and OR99, β = K tan δ). Base: the "
          "layer has no N; KORVA reads q~b~ from φ′: 2.667 (φ′ − 30) tons/ft² for 30° < φ′ ≤ 36°.")
    for z in (10, 30):
        C.key(f"σ′v at {z} ft", "lb/ft²", jstep(C, z)["effective_stress"], rstep(C, z).sigv, pb.sv(z))
    C.key("f~s~ at 20 ft", "lb/ft²", jstep(C, 20)["unit_side_resistance"], rstep(C, 20).fs * 2000, pb.fs(20),
          R["deg"], digits=1)
    capacity_keys(C, pb, reasons_qs=R["steps-bottom"](3.0) + R["pi"], show=("qs",))
    j = jrow(C)
    C.key("QB (q~b~ = 2.667·2 = 5.334 tons/ft²)", C.u["load"], j["qb"], rrow(C)["qb"], None, R["phi-base"])
    walk_keys(C)


@problem("03-sand-chen-kulhawy", "sand by the Chen and Kulhawy method, m entered, φ′ from N",
         ["phi-n", "sand-ck", "sand-base-n"])
def p03(C):
    pb = Published(C.p)
    C.say("Side, CK02: σ′p = 0.47·pa·N60^m^, OCR = σ′p/σ′v ≥ 1, K0 = (1 − sin φ′)·OCR^sin\\ φ′^ ≤ Kp = "
          "tan²(45° + φ′/2), f~s~ = K0·σ′v·tan δ with δ = φ′ (cast-in-place concrete). KORVA takes "
          "pa = 2115.7 lb/ft² (0.47·pa = 994.37897) and φ′ from its chart at the layer ends; the "
          "published column takes φ′ by KM90 at each depth (CK02 use that correlation).")
    for z in (5, 20, 30):
        s = rstep(C, z)
        C.key(f"K at {z} ft", "", jstep(C, z)["side_coefficient"], s.K,
              pub.k_ck02(15, 0.6, pb.sv(z), pb.phi(C.an.inp.layers[0], z)), R["phi"](3.0), digits=4)
    C.key("f~s~ at 20 ft", "lb/ft²", jstep(C, 20)["unit_side_resistance"], rstep(C, 20).fs * 2000, pb.fs(20), R["phi"](1.0), digits=1)
    capacity_keys(C, pb, reasons_qs=R["phi"](1.0) + R["steps-bottom"](3.0), reasons_qb=R["pi"])


@problem("04-clay", "clay: α and Nc estimated, top and bottom exclusions, load-settlement curves",
         ["clay-alpha", "clay-nc-est", "exclusions", "tz-clay"])
def p04(C):
    pb = Published(C.p)
    C.say("Side, OR99 (cohesive soil): f~s~ = α·cu, α = 0.55 for cu/pa ≤ 1.5; the top 5 ft "
          "and the bottom 1B (3 ft) take no side resistance, as the problem also states (TOPLEN = 5 ft, "
          "BS = 3 ft). Base: q~b~ = Nc*·cu, Nc* = 6 [1 + 0.2 (L/B)] ≤ 9 at the base's depth, cu the "
          "mean over 2B below it, q~b~ ≤ 40 tons/ft².")
    C.key("α (cu/pa = 0.709)", "", jstep(C, 20)["side_coefficient"], rstep(C, 20).coef, pub.alpha_or99(1500), digits=3)
    C.key("f~s~ at 20 ft", "lb/ft²", jstep(C, 20)["unit_side_resistance"], rstep(C, 20).fs * 2000, pb.fs(20), digits=1)
    s = rstep(C, 33)
    C.key("Nc at 33 ft (a step of the base zone)", "", jstep(C, 33)["unit_base_resistance"] / 1500, s.nc,
          pub.nc_or99(30, 3), R["nc"](9.0), check=False, digits=3)
    capacity_keys(C, pb, reasons_qs=R["pi"], reasons_qb=R["nc"](8.0) + R["zone"](0.0))
    walk_keys(C, pb, reason=R["walk"](5.0) + Reason("the published clay base takes Nc* = 9 (QB +8.6 %)", 3.0))


def capacity_cache(C, pb, i=0):
    g = C.passes[i]
    L = g.design["length"]
    return pb.side(L, g.D), pb.base(L, g.D, g.BD)[0]


@problem("05-clay-shale", "clay-shale: α between cu/pa 1.5 and 2.5, Nc up to 7, no limit",
         ["shale", "clay-alpha-step", "tz-other"])
def p05(C):
    pb = Published(C.p)
    C.say("Side as clay (OR99): α = 0.55 − 0.1 (cu/pa − 1.5) for 1.5 < cu/pa ≤ 2.5. KORVA's clay-"
          "shale rules (after Aurora and Reese 1977): Nc ≤ 7 and no limit on the base.")
    C.key("α (cu = 4000 lb/ft²)", "", jstep(C, 20)["side_coefficient"], rstep(C, 20).coef, pub.alpha_or99(4000),
          Reason("pa = 2116.8 lb/ft² in KORVA, 2116.2 here", 0.02), digits=4)
    C.key("f~s~ at 20 ft", "lb/ft²", jstep(C, 20)["unit_side_resistance"], rstep(C, 20).fs * 2000, pb.fs(20), digits=1)
    capacity_keys(C, pb, reasons_qs=R["pi"] + Reason("pa = 2116.8 lb/ft² in KORVA, 2116.2 here", 0.02),
                  reasons_qb=R["nc7"](24.0) + R["zone"](0.0))
    walk_keys(C)


@problem("06-gravel", "gravelly sand over gravel (Rollins et al. 2005)",
         ["gravelly", "gravel", "sand-base-n", "tz-other"])
def p06(C):
    pb = Published(C.p)
    C.say("Side, R05: f~s~ = β·σ′v with β = 2.0 − 0.15 z^0.75^ (0.25 to 1.8) in gravelly sand and "
          "β = 3.4 e^−0.085\ z^ (0.25 to 3.0) in gravel, z in m. Base as sand (OR99), 0.6 N60.")
    for z in (10, 20, 30):
        C.key(f"β at {z} ft", "", jstep(C, z)["side_coefficient"], rstep(C, z).coef,
              (pub.beta_r05_gravelly if z <= 15 else pub.beta_r05_gravel)(z), digits=4)
        C.key(f"f~s~ at {z} ft", "lb/ft²", jstep(C, z)["unit_side_resistance"], rstep(C, z).fs * 2000, pb.fs(z),
              R["mid"](mid_bound(C, z, 125 if z <= 15 else 130)), digits=1)
    capacity_keys(C, pb, reasons_qs=R["steps"](1.2) + R["pi"], reasons_qb=R["pi"])
    walk_keys(C)


@problem("07-strong-rock", "strong rock (type 7): side and base; socket curve, rock from the surface",
         ["rock-side-hi", "rock-base", "sock-rock"])
def p07(C):
    pb = Published(C.p)
    C.say("Side, HK79 (as OR99): f~s~ = 2.5 √qu lb/in² with qu the lower of the rock's and the "
          "concrete's strength, 1000 lb/in² here. Base, CFEM: 3·Ksp·qu, Ksp = (3 + s/B)/(10 √(1 + "
          "300 t/s)) = 0.4 for s = B = 3 ft, t = 0 (within its range 0.05 < s/B < 2; KORVA does not "
          "check the range). Socket curve: the elastic socket of PT79 with the settlement influence "
          "factor I(Ls/Ds, Ec/Em) and Em/Ei(RQD), as KORVA states it.")
    C.key("f~s~", "lb/ft²", jstep(C, 10)["unit_side_resistance"], rstep(C, 10).fs * 2000, pb.fs(10), digits=1)
    C.key("q~b~ at 20 ft", "lb/ft²", jstep(C, 20)["unit_base_resistance"], rstep(C, 20).QB / rstep(C, 20).AB * 2000,
          pub.qb_rock_cfem(144000, 3, 0, 3)[0], Reason("2.3562 for 3π/4", 0.001), digits=0)
    capacity_keys(C, pb, reasons_qs=R["pi"], reasons_qb=R["pi"])
    socket_keys(C)


def socket_keys(C, i=0, rows=(7, 14)):
    """Points of the socket curve; for a strong-rock socket from the surface the head movement of
    PT79 at the point's load, w = P I/(Em Ds) + P L/(Ec As), beside it."""
    method, rows_rule, info = C.curves[i]
    cj = jpass(C, i)["load_settlement"]["curves"][0]["rows"]
    g = C.passes[i]
    inp = C.an.inp
    for n in rows:
        C.key(f"socket curve point {n + 1}: head load", C.u["settlement_load"], cj[n]["head_load"], rows_rule[n][0])
        pw = None
        if method == "rock" and info["zr"] == 0:
            P = rows_rule[n][0] / C.f.socket_load                      # tons
            Ds, L = info["Ds"], g.design["length"]
            w = P * info["I"] / (info["Em"] * Ds) + P * L / (inp.ec_tsf * math.pi / 4 * Ds * Ds)
            pw = w * C.f.socket_move
        C.key(f"socket curve point {n + 1}: head movement", C.u["movement"], cj[n]["head_movement"],
              rows_rule[n][1], pw, "", digits=4)
    if method == "rock":
        C.key("socket: Em (tons/ft²)", "", None, info["Em"], None, check=False, digits=1)
        C.key("socket: influence factor I", "", None, info["I"], None, check=False, digits=4)
        if info["zr"] == 0:
            socket_em_i(C, i)


def socket_em_i(C, i=0):
    """KORVA prints neither Em nor I of a strong-rock socket, but for a socket from the ground
    surface its first point gives Em/I: w = P L/(Ec As) + r Ds and P = Em Ds² r/I."""
    method, rows, info = C.curves[i]
    cj = jpass(C, i)["load_settlement"]["curves"][0]["rows"][0]
    g = C.passes[i]
    P = cj["head_load"] / C.f.socket_load
    w = cj["head_movement"] / C.f.socket_move
    Ds, L = info["Ds"], g.design["length"]
    r = (w - P * L / (C.an.inp.ec_tsf * 0.7854 * Ds * Ds)) / Ds
    C.key(f"L = {C.L(L):g} {C.u['length']}: Em/I from the printed point 1 (tons/ft²)", "", P / (Ds * Ds * r),
          info["Em"] / info["I"], None, digits=1)


@problem("08-decomposed-rock", "decomposed rock (cohesionless intermediate geomaterial); socket curve",
         ["igm", "sock-igm"])
def p08(C):
    pb = Published(C.p)
    C.say("OTH96 / OR99, cohesionless IGM: φ′ = atan[(N60/(12.2 + 20.3 σ′v/pa))^0.34^] (KM90), "
          "K0 = (1 − sin φ′)(0.2 N60 pa/σ′v)^sin\\ φ′^, f~max~ = σ′v K0 tan φ′; q~max~ = 0.59 "
          "[N60 pa/σ′v]^0.8^ σ′v at the base. KORVA takes tan(0.75 φ′) in the side and the stress at "
          "the middle of the layer below L + 2B.")
    igm_bound = lambda ph: 100 * (1 - math.tan(0.75 * ph) / math.tan(ph)) + 0.5
    for z in (10, 25):
        s = rstep(C, z)
        ph, K0, fsp, _ = pub.igm_sand_or99(60, pb.sv(z))
        C.key(f"φ′ at {z} ft", "°", None, math.degrees(s.igm["phi"]), math.degrees(ph), check=False, digits=3)
        C.key(f"f~s~ at {z} ft", "lb/ft²", jstep(C, z)["unit_side_resistance"], s.fs * 2000, fsp,
              R["igm"](igm_bound(ph)), digits=1)
    C.key("q~b~ at 25 ft", "lb/ft²", jstep(C, 25)["unit_base_resistance"], rstep(C, 25).QB / rstep(C, 25).AB * 2000,
          pub.igm_sand_or99(60, pb.sv(25))[3], R["igm-base"](0.4), digits=0)
    capacity_keys(C, pb, reasons_qs=R["igm"](37.0), reasons_qb=R["igm-base"](0.4) + R["zone"](1.5))
    socket_keys(C, rows=(9, 13, 14))


@problem("09-weak-rock", "weak rock (cohesive intermediate geomaterial), rough socket; socket curve",
         ["weak-rough", "sock-weak"])
def p09(C):
    C.say("OTH96 as in OR99, cohesive IGM, rough socket: σn = M γc zc, n = σn/qu, fa = qu/2, "
          "Ω and Γ from Ls/Ds and Ec/Em, θ = Em Ω w/(π Ls Γ fa), f = fa θ (θ ≤ n) else "
          "fa [n + (θ − n)(1 − n)/(θ − 2n + 1)]; base q~b~ = min(2.5 qu, 20.88 K (304.8 w)^0.67^). KORVA's "
          "capacity takes at each step Lx = max(z − z1, Ds) and w = 0.05 Ds (its reading), with the "
          "running mean of Ei.")
    s = rstep(C, 10)
    q = s.weak
    C.key("σn at 10 ft (zc = 10 ft, M = 1)", "lb/ft²", None, q["sn"], 150 * 10, check=False, digits=0)
    C.key("θ at 10 ft", "", None, q["th"], None, check=False, digits=4)
    C.key("f~s~ at 10 ft", "lb/ft²", jstep(C, 10)["unit_side_resistance"], s.fs * 2000,
          pub.cohesive_igm_rough(qu=20000, Em=200000 * 144 / 2000, Ec=C.an.inp.ec_tsf, L=10, B=3, w=0.15,
                                 sigma_n=1500), Reason("3.1416 for π in the weak-rock method", 0.001), digits=1)
    C.key("QB", C.u["load"], jrow(C)["qb"], rrow(C)["qb"], 2.5 * 20000 / 2000 * math.pi / 4 * 9, R["pi"])
    C.key("QS", C.u["load"], jrow(C)["qs"], rrow(C)["qs"])
    socket_keys(C)
    # The socket reaches the surface: no soil above it, so the socket side is pi Ds Ls f alone.
    from independent.sockets import weak_socket
    g = C.passes[0]
    rows, info = weak_socket(C.an, g, g.design["length"], g.design["qs"], 0.0)
    cj = jpass(C)["load_settlement"]["curves"][0]["rows"]
    C.key("point 8 head load; KORVA's rule with QsW = 0 (no side above the socket)", C.u["settlement_load"],
          cj[7]["head_load"], rows[7][0])


@problem("10-belled-uplift", "belled shaft in uplift, sand, β method, weight below the water table",
         ["uplift-sand", "bell-comp", "tz-uplift"])
def p10(C):
    pb = Published(C.p)
    g = C.passes[0]
    C.say("Uplift in sand: OR99 take the uplift side resistance as a fraction of that in "
          "compression; the problem's reduction is 0.75. The bell height HB = (Bb − B)/(2 tan θ) + "
          "toe takes no side resistance. The weight of the shaft counts with γc = 150 lb/ft³, "
          "buoyant below the water table, the bell included.")
    L = g.design["length"]
    V = (L - g.HB) * math.pi / 4 * 9 + (math.pi / 4 * 36 * 0.25 + math.pi * (g.HB - 0.25) / 3 * (9 / 4 + 36 / 4 + 18 / 4))
    Vw = V - 15 * math.pi / 4 * 9
    Wp = (150 * V - 62.4 * Vw) / 2000
    C.key("bell height HB", "ft", jpass(C)["bell_height"], g.HB, 1.5 + 0.25, digits=3)
    C.key("volume", "yd³", jrow(C)["volume"], rrow(C)["volume"], V / 27, R["pi"], digits=3)
    C.key("buoyant weight W", C.u["load"], jrow(C)["qb"], rrow(C)["qb"], Wp, R["pi"] + R["deg"])
    qs = pb.side(L, g.D, HB=g.HB)
    C.key("QS (uplift)", C.u["load"], jrow(C)["qs"], rrow(C)["qs"], qs, R["steps"](2.5) + R["pi"])
    C.key("QS/2 + W", C.u["load"], jrow(C)["allowable"], rrow(C)["allowable"], qs / 2 + Wp,
          Reason("from the differences of QS and W", 2.5))
    walk_keys(C)


@problem("11-si-lrfd", "SI units, clay, LRFD resistance factors",
         ["si-clay", "lrfd", "clay-nc-in"])
def p11(C):
    g = C.passes[0]
    C.say("As the clay problem, in SI: f~s~ = α·cu = 0.55·75 = 41.25 kN/m², QS = π·B·L·f~s~, "
          "QB = 9·cu·π B²/4, factored φs·QS + φb·QB (AASHTO LRFD). KORVA converts the input with "
          "its rounded factors and works in whole feet: 9.144 m is 29.9996 ft, the design length "
          "the first whole foot not above it, 30 ft = 9.1441 m; the layer bottom 15 m = 49.212 ft "
          "is taken at 49 ft (−0.065 m).")
    L = 9.144
    qs = 0.55 * 75 * math.pi * 1 * L
    qb = 9 * 75 * math.pi / 4
    C.key("design length", "m", jpass(C)["design_length"], C.L(g.design["length"]), L,
          Reason("whole feet: the first whole foot not shorter than the length entered", 0.3048 / L * 100), digits=4)
    C.key("f~s~", "kN/m²", jstep(C, 10)["unit_side_resistance"], C.stress(rstep(C, 10).fs * 2000), 0.55 * 75, R["si"], digits=3)
    for k, p, why in (("qs", qs, R["si"] + R["pi"]), ("qb", qb, R["si"] + R["pi"]),
                      ("factored_qs", 0.45 * qs, ""), ("factored_qb", 0.40 * qb, ""), ("factored_qu", 0.45 * qs + 0.4 * qb, "")):
        C.key(k.replace("_", " "), "kN", jrow(C)[k], C.load(g.design[k]), p, why, digits=1)
    pb = Published(C.p)
    C.key("factored QU; published column: OR99 with exact unit factors", "kN", jrow(C)["factored_qu"],
          C.load(g.design["factored_qu"]),
          (0.45 * pb.side(g.design["length"], g.D) + 0.40 * pb.base(g.design["length"], g.D)[0]) * pb.f.out_load,
          R["si"] + R["pi"], digits=1)


@problem("12-design-load-lrfd", "design load 150 tons, clay, LRFD: the length search",
         ["method1", "lrfd", "clay-nc-est", "exclusions"])
def p12(C):
    g = C.passes[0]
    pb = Published(C.p)
    L_lrfd = next(L for L in range(10, 80) if 0.45 * pb.side(L, g.D) + 0.40 * pb.base(L, g.D)[0] >= 150)
    L_asd = g.design["length"]
    C.say("Method 1: the first whole-foot length whose allowable load QDN = QS/FS + QB/FS exceeds "
          "the design load ends the table. Under LRFD KORVA still searches on QDN (its rule); an "
          "LRFD search (AASHTO) on the published capacity (OR99, Nc* = 9) takes the first whole "
          f"foot whose factored resistance φs·QS + φb·QB reaches the load: {L_lrfd} ft here, against "
          f"KORVA's {L_asd} ft.")
    C.key("design length", "ft", jpass(C)["design_length"], L_asd, L_lrfd,
          R["lrfd-search"](3.5, R["lrfd-search"].text + "; 61 against 63 ft in the technical manual"), digits=0)
    r = g.design
    j = jrow(C)
    C.key("QDN at the design length", "tons", j["allowable"], r["allowable"], None)
    C.key("QDN one foot shorter", "tons", jpass(C)["rows"][-2]["allowable"], g.rows[-2]["allowable"], None)
    C.key("factored QU at the design length", "tons", j["factored_qu"], r["factored_qu"], None)
    capacity_keys(C, pb, reasons_qs=R["pi"] + Reason("the top length of 5 ft and the bottom length of 3 ft at the "
                                                      "depth of the layer's change of strength", 0.6),
                  reasons_qb=R["nc"](5.2) + R["zone"](0.1), show=("qs", "qb"))


@problem("13-diameter-range-rock", "clay and sand over jointed rock; stem diameters 3, 3.5 and 4 ft",
         ["diameters", "rock-joints", "rock-side-hi", "sock-rock-soil", "sock-rock-rqd", "clay-nc-in"])
def p13(C):
    pb = Published(C.p)
    C.say("One pass per stem diameter, 3 to 4 ft in steps of 0.5 ft; the socket diameter entered "
          "(3 ft) is scaled by D/DSTART. Rock base, CFEM with joints 0.01 ft thick at 2 ft spacing: "
          "Ksp = (3 + s/B)/(10 √(1 + 300·0.005)). Socket curve: PT79 with RQD 80 (Em/Ei = 0.47), the "
          "soil above the rock mobilised by the side-transfer curves (KORVA's upward walk).")
    for i, g in enumerate(C.passes):
        L = g.design["length"]
        qs, qb, info = pb.side(L, g.D), *pb.base(L, g.D)
        j = jrow(C, i)
        C.key(f"D = {g.D:g} ft: QS", "tons", j["qs"], g.design["qs"], qs, R["steps"](0.1) + R["pi"])
        C.key(f"D = {g.D:g} ft: QB (Ds = {info['B']:g} ft, Ksp = {info['Ksp']:.4f})", "tons", j["qb"], g.design["qb"], qb, R["pi"])
        method, rows, sinfo = C.curves[i]
        cj = jpass(C, i)["load_settlement"]["curves"][0]["rows"]
        C.key(f"D = {g.D:g} ft: socket curve point 15 head load", "tons", cj[14]["head_load"], rows[14][0])
        C.key(f"D = {g.D:g} ft: point 15 head movement", "in", cj[14]["head_movement"], rows[14][1], digits=4)
        C.key(f"D = {g.D:g} ft: point 15 column 3 (family 2)", "tons", cj[14]["tip_load"], rows[14][2])


@problem("14-length-variation", "sand over clay; shaft lengths 40 to 28 ft by 3 ft",
         ["lengths", "sand-beta", "tz-clay", "stress"])
def p14(C):
    pb = Published(C.p)
    C.say("One pass per length of the variation, from the design depth 40 ft down by 3 ft while "
          "above 28 ft − 0.02 ft. Methods: β (sand) and α (clay), OR99; the tip is in clay; "
          "every pass's load-settlement curves are checked.")
    for i, g in enumerate(C.passes):
        L = g.design["length"]
        j = jrow(C, i)
        qs = pb.side(L, g.D)
        qb = pb.base(L, g.D)[0]
        C.key(f"L = {L} ft: QU", "tons", j["qu"], g.design["qu"], qs + qb, R["steps"](0.2) + R["nc"](0.2))


@problem("15-design-charts", "design charts: clay, diameters 3 and 4 ft, lengths 36, 31 and 26 ft",
         ["charts", "tz-clay", "exclusions", "chart-beyond"])
def p15(C):
    C.say("For each diameter and length, the load at head settlements of 0.25, 0.5, 1 and 6 in: the "
          "tip movement read from the trend curve at that head movement (beyond its last row, 6 in, "
          "continued along its last segment, and the base's q-w curve continued through the origin), "
          "then the walk from that tip movement; the chart load is the axial load at the middle of "
          "the top segment, with the top length and BEX excluded as in the curves (KORVA's rules).")
    dc = C.res["design_charts"]
    if not any(r["tip"] > W.tip_movements(12 * g.D)[-1] for (li, di), res in C.chart_values.items()
               for g in C.passes if (g.length_index, g.diameter_index) == (li, di) for r in res):
        C.failures.append("the problem no longer takes its path: a design settlement beyond the trend "
                          "curve's last head movement")
    for (li, di), res in sorted(C.chart_values.items()):
        g = next(x for x in C.passes if x.length_index == li and x.diameter_index == di)
        for m, r in enumerate(res):
            if m == 1:
                C.key(f"D = {g.D:g} ft, L = {g.design['length']} ft, S = {r['settlement']:g} in",
                      "tons", dc["loads"][m][di - 1][li - 1], r["load_out"])


@problem("16-belled-sand-large-base", "belled shaft in compression in sand, large-base option",
         ["bell-comp", "sand-base-imod1", "tz-other"])
def p16(C):
    pb = Published(C.p)
    g = C.passes[0]
    C.say("Bell 6 ft on a 3 ft stem at 30°: HB = 1.5/tan 30° + 0.25 ft. Base OR99: 0.6 N60 = 24 "
          "tons/ft² times 50/Bb(in) = 50/72 for a base over 50 in. KORVA's option also multiplies "
          "by z/(10 Bb) above 10 Bb (60 ft).")
    C.key("bell height HB", "ft", jpass(C)["bell_height"], g.HB, 1.5 / math.tan(math.radians(30)) + 0.25, R["deg"], digits=4)
    C.key("volume", "yd³", jrow(C)["volume"], rrow(C)["volume"], None, digits=3)
    s = rstep(C, 36)
    C.key("QB of a base at 36 ft", "tons", jstep(C, 36)["base_resistance"], s.QB,
          24 * 50 / 72 * math.pi / 4 * 36 * 2000 / 2000, R["imod1"](100 * (1 - 36 / 60) + 0.01) + R["pi"])
    capacity_keys(C, pb, HB=g.HB, reasons_qs=R["steps"](2.0), reasons_qb=R["imod1"](40.0) + R["zone"](2.0))
    walk_keys(C)


@problem("17-sand-base-from-phi", "sand without N, Ko method, base from φ′; 5 ft shaft, option off",
         ["sand-base-phi", "sand-base-imod0", "sand-ko"])
def p17(C):
    C.say("Four sand layers with φ′ = 29°, 33°, 38° and 42° and no N: KORVA's base rule gives "
          "1e-5 tons (φ′ ≤ 30°), 2.667 (φ′ − 30), 16 + 2.8 (φ′ − 36) and 30 tons/ft². With the option "
          "off the base of 5 ft is not reduced; OR99 would reduce it by 50/60.")
    for z, phi in ((5, 29), (12, 33), (20, 38), (40, 42)):
        s = rstep(C, z)
        q = 0 if phi <= 30 else (2.667 * (phi - 30) if phi <= 36 else (16 + 2.8 * (phi - 36) if phi <= 41 else 30))
        C.key(f"q~b~ at {z} ft (φ′ = {phi}°)", "tons/ft²", jstep(C, z)["unit_base_resistance"] / 2000, s.QB / s.AB, None,
              R["phi-base"], digits=3)
    C.key("QB (OR99: 30 tons/ft² · 50/60)", "tons", jrow(C)["qb"], rrow(C)["qb"], 30 * 50 / 60 * math.pi / 4 * 25,
          R["imod0"](100 * (60 / 50 - 1) + 0.01) + R["pi"])


@problem("18-clay-large-base", "clay, 7 ft shaft: 40 tons/ft² limit, large-base factor, α at cu/pa 2.5",
         ["clay-cap", "clay-fr", "clay-alpha-step", "clay-nc-in", "exclusions"])
def p18(C):
    pb = Published(C.p)
    C.say("Nc = 9 entered. The base layer has cu = 10000 lb/ft²: Nc·cu = 45 tons/ft², limited to 40 "
          "(OR99), then times Fr = 2.5/(a Bb + 2.5 b) for Bb = 84 in > 75 in (OR99). The middle layer "
          "has cu/pa = 2.5 exactly (cu = 5292 lb/ft²).")
    C.key("α at cu/pa = 2.5", "", jstep(C, 20)["side_coefficient"], rstep(C, 20).coef, pub.alpha_or99(5292), R["alpha-step"](100 * (1 - 0.40 / 0.45) + 0.01), digits=3)
    C.key("α at cu = 10000 lb/ft²", "", jstep(C, 30)["side_coefficient"], rstep(C, 30).coef, None, R["alpha-step"], digits=3)
    s = rstep(C, 40)
    C.key("Fr at 40 ft (printed: q~b~/40 tons/ft²)", "", jstep(C, 40)["unit_base_resistance"] / 80000, s.Fr,
          pub.fr_or99(7, 40, 10000), "", check=False, digits=4)
    C.key("QB of a base at 40 ft", "tons", jstep(C, 40)["base_resistance"], s.QB,
          40 * pub.fr_or99(7, 40, 10000) * math.pi / 4 * 49, R["pi"])
    capacity_keys(C, pb, reasons_qs=R["alpha-step"](9.0) + R["pi"],
                  reasons_qb=Reason("Fr at each step's depth", 0.0) + R["zone"](0.0) + R["pi"])


@problem("19-user-limits", "limits on unit side and base resistance (positive and negative)",
         ["limit-side", "limit-base", "clay-nc-in"])
def p19(C):
    C.say("Sand with a side limit of 1000 lb/ft² and a base limit of 8000 lb/ft² (4 tons/ft², below "
          "0.6·30 = 18); clay with a side limit of 800 lb/ft² (α·cu = 1100) and a base limit of −20000 "
          "lb/ft², which fixes the unit base resistance at 10 tons/ft² (Nc·cu = 9 tons/ft²).")
    for z in (5, 19, 30):
        C.key(f"f~s~ at {z} ft", "lb/ft²", jstep(C, z)["unit_side_resistance"], rstep(C, z).fs * 2000,
              min(1000 if z <= 20 else 800, (pub.beta_or99(z, 30) * Published(C.p).sv(z) if z <= 20 else 1100)),
              R["mid"](mid_bound(C, 5, 120)) if z == 5 else "", digits=1)
    C.key("q~b~ at 15 ft (sand)", "tons/ft²", jstep(C, 15)["unit_base_resistance"] / 2000, rstep(C, 15).QB / rstep(C, 15).AB, 4.0, digits=3)
    C.key("q~b~ at 40 ft (clay)", "tons/ft²", jstep(C, 40)["unit_base_resistance"] / 2000, rstep(C, 40).QB / rstep(C, 40).AB, 10.0, digits=3)
    C.key("QB", "tons", jrow(C)["qb"], rrow(C)["qb"], 10 * math.pi / 4 * 9, R["pi"])


@problem("20-rock-weak-and-concrete", "rock below 280 lb/in² over rock stronger than the concrete",
         ["rock-side-lo", "rock-concrete", "rock-base", "sock-rock", "sock-rock-rqd"])
def p20(C):
    pb = Published(C.p)
    C.say("Upper rock qu = 200 lb/in²: KORVA's side 0.15 qu = 30 lb/in² (2.5 √200 = 35.4). Lower "
          "rock qu = 3000 lb/in² with concrete of 2500 lb/in²: the side takes the lower, 2.5 √2500 = "
          "125 lb/in² (HK79); the base the rock's (CFEM).")
    C.key("f~s~ at 5 ft", "lb/in²", jstep(C, 5)["unit_side_resistance"] / 144, rstep(C, 5).fs * 2000 / 144,
          pub.fs_rock_hk79(28800) / 144, R["rock-lo"](100 * (1 - 30 / (2.5 * math.sqrt(200))) + 0.01), digits=3)
    C.key("f~s~ at 20 ft", "lb/in²", jstep(C, 20)["unit_side_resistance"] / 144, rstep(C, 20).fs * 2000 / 144, 125.0, digits=3)
    capacity_keys(C, pb, reasons_qs=R["rock-lo"](2.4) + R["pi"], reasons_qb=R["pi"])
    method, rows, info = C.curves[0]
    C.key("mean RQD of the socket", "%", None, info["rqd"], (10 * 60 + 15 * 90) / 25, check=False, digits=2)
    socket_keys(C)


@problem("21-rock-type-4", "strong rock type 4: side below 1000 lb/in², base above",
         ["rock-type4", "rock-base", "sock-rock"])
def p21(C):
    C.say("Type 4 takes either side or base resistance (KORVA's rule after the FHWA practice of "
          "designing a socket on one of the two): a rock of 600 lb/in² takes side resistance only, "
          "one of 2500 lb/in² base resistance only (in compression).")
    C.key("f~s~ at 5 ft (600 lb/in²)", "lb/in²", jstep(C, 5)["unit_side_resistance"] / 144, rstep(C, 5).fs * 2000 / 144,
          2.5 * math.sqrt(600), digits=3)
    C.key("QB of a base at 5 ft", "tons", jstep(C, 5)["base_resistance"], rstep(C, 5).QB, 0.0)
    C.key("f~s~ at 20 ft (2500 lb/in²)", "lb/in²", jstep(C, 20)["unit_side_resistance"] / 144, rstep(C, 20).fs * 2000 / 144, 0.0)
    C.key("QB", "tons", jrow(C)["qb"], rrow(C)["qb"], pub.qb_rock_cfem(360000, 3, 0, 3)[0] * math.pi / 4 * 9 / 2000, R["pi"])
    socket_keys(C)


@problem("22-defaults-and-blow-counts", "Ko and m left at zero; clay and clay-shale strengths from N",
         ["sand-ko-default", "sand-ck-default", "clay-n", "shale-n", "phi-n", "tz-other"])
def p22(C):
    pb = Published(C.p)
    ko_bound = 100 * (1 - 0.25 / pub.jaky(math.radians(34))) + 0.01
    C.say("Ko and the Chen and Kulhawy exponent m left at zero take KORVA's default 0.25. A clay "
          "layer and a clay-shale layer without cu take their strength from N (KORVA's rules).")
    s = rstep(C, 5)
    C.key("Ko at 5 ft (left at zero)", "", jstep(C, 5)["side_coefficient"], s.coef, pub.jaky(math.radians(34)), R["ko-default"](ko_bound), digits=4)
    C.key("f~s~ at 5 ft", "lb/ft²", jstep(C, 5)["unit_side_resistance"], s.fs * 2000, pb.fs(5),
          R["ko-default"](ko_bound) + R["deg"], digits=1)
    s = rstep(C, 15)
    C.key("K at 15 ft (m left at zero)", "", jstep(C, 15)["side_coefficient"], s.K,
          pub.k_ck02(20, 0.6, pb.sv(15), pb.phi(C.an.inp.layers[1], 15)), R["m-default"](46.0) + R["phi"](1.0), digits=4)
    C.key("f~s~ at 25 ft (clay, N = 12)", "lb/ft²", jstep(C, 25)["unit_side_resistance"], rstep(C, 25).fs * 2000,
          None, R["n-clay"], digits=1)
    C.key("f~s~ at 35 ft (clay-shale, N = 40)", "lb/ft²", jstep(C, 35)["unit_side_resistance"], rstep(C, 35).fs * 2000,
          None, R["n-shale"], digits=1)
    C.key("q~b~ at 41 ft (clay-shale: 7·N/10)", "tons/ft²", jstep(C, 41)["unit_base_resistance"] / 2000,
          rstep(C, 41).QB / rstep(C, 41).AB, None, R["n-shale"], digits=3)
    walk_keys(C)


@problem("23-belled-uplift-clay", "belled shaft in uplift in clay: the bell ratio",
         ["uplift-clay", "tz-uplift"])
def p23(C):
    g = C.passes[0]
    L = g.design["length"]
    C.say("KORVA multiplies the uplift side resistance of a belled shaft by the bell ratio (2.5 "
          "here) in every method but the β methods. OR99 count, in uplift of a belled shaft in clay, "
          "the side of the stem and the bell's bearing (π/4)(Bb² − B²)·Nu·su, the breakout factor "
          "Nu growing with the bell's depth Db to 9, which it has reached for this bell (Db/Bb = "
          "4.0); the published column takes the stem side above the bell with the reduction 0.8 "
          "and that bearing.")
    a = pub.alpha_or99(2000)
    side_pub = 0.8 * a * 2000 * math.pi * 3 * (L - g.HB) / 2000
    bell, Nu = pub.bell_uplift_clay_or99(7.5, 3, L - g.HB, 2000)
    C.key("f~s~ at 10 ft (0.8 · 2.5 · α · cu)", "lb/ft²", jstep(C, 10)["unit_side_resistance"], rstep(C, 10).fs * 2000,
          0.8 * a * 2000, R["bell-uplift"](150.01), digits=1)
    C.key("QS (uplift)", "tons", jrow(C)["qs"], rrow(C)["qs"], side_pub + bell / 2000,
          R["bell-uplift"](33.0, R["bell-uplift"].text + f"; the published value is the stem side plus the "
                                      f"bell's bearing (Nu = {Nu:.2f})"))
    C.key("buoyant weight W", "tons", jrow(C)["qb"], rrow(C)["qb"], None)
    walk_keys(C)


@problem("24-si-sand-charts", "SI units: sand, load-settlement and design charts, two diameters",
         ["si-sand", "charts", "tz-sand", "sand-beta", "diameters", "lengths"])
def p24(C):
    pb = Published(C.p)
    C.say("SI input in m, kN/m³ and kN/m², Ec in kN/m², design settlements in m. KORVA's rules: the "
          "input converted with its factors, the walk in inches; a design settlement in m is "
          "compared with head movements in m and the tip movement found is taken ×39.37 into inches. "
          "The published column is the β method of OR99 (continuous, exact unit factors).")
    dc = C.res["design_charts"]
    for (li, di), res in sorted(C.chart_values.items()):
        g = next(x for x in C.passes if x.length_index == li and x.diameter_index == di)
        for m, r in enumerate(res):
            C.key(f"D = {C.L(g.D):.2f} m, L = {C.L(g.design['length']):.3f} m, S = {r['settlement']:g} m",
                  "kN", dc["loads"][m][di - 1][li - 1], r["load_out"])
    g = C.passes[0]
    L = g.design["length"]
    C.key("QU, first pass", "kN", jrow(C)["qu"], C.load(g.design["qu"]),
          (pb.side(L, g.D) + pb.base(L, g.D)[0]) * pb.f.out_load, R["si"] + R["steps"](0.8) + R["pi"])
    walk_keys(C, pb, reason=R["walk"](5.6) + R["si"])


@problem("25-si-strong-rock", "SI units: sand over strong rock, socket curve with soil above",
         ["si-rock", "rock-side-hi", "rock-base", "sock-rock-soil", "sock-rock-rqd"])
def p25(C):
    pb = Published(C.p)
    C.say("Rock qu = 10 MPa (1450 lb/in²), concrete 30 MPa, s = 1 m, Ds = 1 m, Ei = 8 GPa, RQD 95. "
          "Side 2.5 √qu lb/in² (HK79), base CFEM; published with exact unit factors.")
    g = C.passes[0]
    L = g.design["length"]
    C.key("f~s~ in the rock", "kN/m²", jstep(C, 20)["unit_side_resistance"], C.stress(rstep(C, 20).fs * 2000),
          pub.fs_rock_hk79(10000 * 20.88543) / 20.88543, R["si"], digits=1)
    capacity_keys(C, pb, reasons_qs=R["steps"](0.1) + R["si"], reasons_qb=R["si"] + R["pi"],
                  Lpub=9 * FT_PER_M, why_length=Reason("KORVA's design length is the first whole foot not above "
                  "9 m (29.53 ft): 30 ft = 9.144 m; the published column takes 9 m", 3.4))
    socket_keys(C)


@problem("26-si-weak-rock-smooth", "SI units: smooth weak-rock socket, RQD 60, slump 0.175 m",
         ["si-weak", "weak-smooth", "weak-rqd", "sock-weak"])
def p26(C):
    s = rstep(C, 10)
    q = s.weak
    C.say("Smooth socket (condition 2): fa = α qu tan φc/tan 30° with α from the chart of σn/pa "
          "and qu, n from the chart of Em/σn and qu/pa, the slump 0.175 m = 6.89 in giving the "
          "fluid-concrete factor M, RQD 60 (closed joints) Em/Ei and fa,r/fa from the joint "
          "tables (OTH96, OR99). KORVA's capacity takes fa,r for smooth sockets.")
    C.key("slump (in)", "in", None, q["slump"], 0.175 / 0.0254, check=False, digits=3)
    C.key("M at 10 ft", "", None, q["M"], None, check=False, digits=4)
    C.key("α (chart)", "", None, q["alpha"], None, check=False, digits=4)
    C.key("Em/Ei (RQD 60)", "", None, q["mf"], None, check=False, digits=4)
    C.key("fa,r/fa", "", None, q["red"], None, check=False, digits=4)
    C.key("n (chart)", "", None, q["n"], None, check=False, digits=4)
    C.key("f~s~ at 10 ft", "kN/m²", jstep(C, 10)["unit_side_resistance"], C.stress(s.fs * 2000), None, digits=2)
    fac = C.stress(q["qu"] * math.tan(math.radians(30)) / 0.57735187)
    C.key("α · fa,r/fa from the printed f~s~ at 10 ft (α and fa,r/fa are not printed)", "",
          jstep(C, 10)["unit_side_resistance"] / fac, q["alpha"] * q["red"], None, digits=4)
    C.key("QS", "kN", jrow(C)["qs"], C.load(rrow(C)["qs"]))
    C.key("QB", "kN", jrow(C)["qb"], C.load(rrow(C)["qb"]))
    socket_keys(C)


@problem("27-si-decomposed-design-load", "SI units: decomposed rock, design load 2500 kN",
         ["si-load", "method1", "igm", "sock-igm"])
def p27(C):
    g = C.passes[0]
    C.say("Design load 2500 kN = 281 tons (×0.1124): the first whole-foot length whose "
          "QS/2 + QB/3 exceeds it. With a design load the decomposed-rock stress switch uses the "
          "middle of the layer plus the top length as the target length (KORVA's rule).")
    C.key("design length", "m", jpass(C)["design_length"], C.L(g.design["length"]), None, digits=4)
    C.key("QDN at the design length", "kN", jrow(C)["allowable"], C.load(g.design["allowable"]), None, digits=1)
    C.key("QDN one foot shorter", "kN", jpass(C)["rows"][-2]["allowable"], C.load(g.rows[-2]["allowable"]), None, digits=1)
    socket_keys(C)


# The problems of the GEC-10 2018 set and of further computation paths are in their own modules;
# importing them adds them to PROBLEMS.
import problems_gec10  # noqa: E402,F401
import problems_gec10_means  # noqa: E402,F401
import problems_paths  # noqa: E402,F401

PROBLEMS.sort(key=lambda pr: pr.name)    # in the order of their numbers
