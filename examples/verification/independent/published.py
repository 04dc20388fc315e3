"""The published methods, coded from the publications as KORVA's technical manual cites them.

Nothing here follows a program rule: pi is exact, angles are converted exactly, the side
resistance is integrated over the shaft length as a continuous function of depth (not summed in
one-foot steps), the effective stress is the exact integral of the unit weights, and each method
takes its quantities where its publication takes them (the base strength over 2B below the base,
Nc at the base's depth ...). The sources:

- OR99: O'Neill, M. W. and Reese, L. C. (1999). Drilled Shafts: Construction Procedures and
  Design Methods. Publication FHWA-IF-99-025, Federal Highway Administration, Washington, D.C.
  Design for axial loading: cohesive soil (alpha method, Nc*, the reduction for large
  bases), cohesionless soil (beta method, base from N60, the reduction for large bases),
  cohesionless and cohesive intermediate geomaterials, rock.
- RO88: Reese, L. C. and O'Neill, M. W. (1988). Drilled Shafts: Construction Procedures and Design
  Methods. FHWA-HI-88-042. Normalized load-transfer curves (trend, upper and lower bound); rock
  side resistance.
- CK02: Chen, Y.-J. and Kulhawy, F. H. (2002). Evaluation of drained axial capacity for drilled
  shafts. Deep Foundations 2002, ASCE GSP 116, 1200-1214: sigma'p/pa = 0.47 N60^m (m = 0.6 clean
  quartzitic sand, 0.8 silty sand), K0 = (1 - sin phi') OCR^sin phi' <= Kp.
- KM90: Kulhawy, F. H. and Mayne, P. W. (1990). Manual on Estimating Soil Properties for
  Foundation Design. EPRI EL-6800: phi' = atan[(N60 / (12.2 + 20.3 sigma'v/pa))^0.34].
- R05: Rollins, K. M., Clayton, R. J., Mikesell, R. C. and Blaise, B. C. (2005). Drilled shaft side
  friction in gravelly soils. J. Geotech. Geoenviron. Eng. 131(8), 987-1003: beta for gravelly
  sand and gravel (z in m).
- HK79: Horvath, R. G. and Kenney, T. C. (1979). Shaft resistance of rock-socketed drilled piers.
  Symposium on Deep Foundations, ASCE: fmax = 2.5 sqrt(qu) (lb/in2), written in OR99 as
  0.65 pa (qu/pa)^0.5 with qu the lower of the rock's and the concrete's strength.
- CFEM: Canadian Foundation Engineering Manual, 3rd ed. (1992), Canadian Geotechnical Society:
  allowable bearing of sound rock with discontinuities qa = Ksp qu, Ksp = (3 + s/B) / (10
  sqrt(1 + 300 t/s)), for 0.05 < s/B < 2 and 0 < t/s < 0.02; it includes a factor of safety of
  3, so the ultimate base resistance is 3 Ksp qu.
- OTH96: O'Neill, M. W., Townsend, F. C., Hassan, K. M., Buller, A. and Chan, P. S. (1996). Load
  Transfer for Drilled Shafts in Intermediate Geomaterials. FHWA-RD-95-172: the cohesive IGM
  method (Omega, Gamma, theta, n, the fluid-concrete factor M, alpha, the joint reductions) and the
  cohesionless IGM method (after Mayne and Harris 1993), both repeated in OR99.
- PT79: Pells, P. J. N. and Turner, R. M. (1979). Elastic solutions for the design and analysis of
  rock-socketed piles. Canadian Geotechnical Journal 16(3): settlement influence factor I of a
  socket against Ls/Ds and Ec/Em, and the ratio Em/Ei against RQD (as charted in RO88).
"""

import math

PA = 2116.2          # one atmosphere, lb/ft2
GW = 62.4
GC = 150.0


# ---- effective stress ---------------------------------------------------------------------

def sigma_v(z, layers, wtd):
    """Exact effective vertical stress (lb/ft2): the integral of the unit weight, linear inside
    each layer, less the water pressure below the water table. layers: [(top, bottom, gt, gb)]."""
    s = 0.0
    for top, bot, gt, gb in layers:
        if z <= top:
            break
        b = min(z, bot)
        gz = gt + (gb - gt) * (b - top) / (bot - top)
        s += (gt + gz) / 2 * (b - top)
    return s - GW * max(0.0, z - wtd)


def integrate(f, a, b, n=2000):
    """Simpson's rule over [a, b] (n even); kinks are resolved by the fine grid."""
    if b <= a:
        return 0.0
    h = (b - a) / n
    s = f(a) + f(b)
    for i in range(1, n):
        s += (4 if i % 2 else 2) * f(a + i * h)
    return s * h / 3


def integrate_pieces(f, breaks, n=400):
    """Integral over consecutive intervals, so that layer boundaries fall on nodes; each interval
    takes its end values from inside it (at a boundary the function belongs to either side)."""
    eps = 1e-9

    def inside(a, b):
        return lambda z: f(min(max(z, a + eps), b - eps))
    return sum(integrate(inside(a, b), a, b, n) for a, b in zip(breaks, breaks[1:]) if b - a > 2 * eps)


# ---- sand -----------------------------------------------------------------------------------

def beta_or99(z, N):
    """OR99 beta method of cohesionless soil: beta = 1.5 - 0.135 sqrt(z) (z in ft), times
    N60/15 where N60 < 15, within 0.25 and 1.2."""
    b = 1.5 - 0.135 * math.sqrt(z)
    if 0 < N < 15:
        b *= N / 15
    return min(1.2, max(0.25, b))


FS_MAX_SAND = 4200.0       # OR99: fmax <= 2.1 tsf


def qb_sand_or99(N):
    """OR99 base of cohesionless soil: qmax = 0.6 N60 tsf <= 30 tsf (lb/ft2)."""
    return min(30.0, 0.6 * N) * 2000


def large_base_sand_or99(Bb_ft):
    """OR99: for Bb > 50 in, qmax,r = 50 qmax / Bb (Bb in inches)."""
    Bin = 12 * Bb_ft
    return 50 / Bin if Bin > 50 else 1.0


def phi_km90(N, sv):
    return math.atan((N / (12.2 + 20.3 * sv / PA)) ** 0.34)


def k_ck02(N, m, sv, phi):
    """CK02: sigma'p = 0.47 pa N^m, OCR = sigma'p / sigma'v >= 1, K0 = (1 - sin phi) OCR^sin phi
    <= Kp = tan^2(45 + phi/2); phi in radians."""
    kp = math.tan(math.pi / 4 + phi / 2) ** 2
    if sv <= 0:
        return kp
    ocr = max(1.0, 0.47 * PA * N ** m / sv)
    return min((1 - math.sin(phi)) * ocr ** math.sin(phi), kp)


def jaky(phi):
    """At-rest coefficient of a normally consolidated sand, K0 = 1 - sin phi' (Jaky 1944)."""
    return 1 - math.sin(phi)


# ---- gravel ---------------------------------------------------------------------------------

def beta_r05_gravelly(z_ft):
    zm = 0.3048 * z_ft
    return min(1.8, max(0.25, 2.0 - 0.15 * zm ** 0.75))


def beta_r05_gravel(z_ft):
    zm = 0.3048 * z_ft
    return min(3.0, max(0.25, 3.4 * math.exp(-0.085 * zm)))


# ---- clay -----------------------------------------------------------------------------------

def alpha_or99(cu):
    """OR99 alpha: 0.55 for cu/pa <= 1.5, 0.55 - 0.1 (cu/pa - 1.5) for 1.5 <= cu/pa <= 2.5; above
    2.5 the method does not apply (the material is a cohesive intermediate geomaterial); the value
    at 2.5 (0.45) is returned there for comparison."""
    x = min(cu / PA, 2.5)
    return 0.55 if x <= 1.5 else 0.55 - 0.1 * (x - 1.5)


def nc_or99(L, Bb, limit=9.0):
    """OR99: Nc* = 6 [1 + 0.2 (L/Bb)] <= 9, L the depth of the base."""
    return min(limit, 6 * (1 + 0.2 * L / Bb))


def fr_or99(Bb_ft, L, cu_psf):
    """OR99 reduction of the clay base for Bb > 75 in: Fr = 2.5 / (a Bb + 2.5 b) <= 1, with
    a = 0.0071 + 0.0021 (L/Bb) <= 0.015, b = 0.45 cu^0.5 (cu in kips/ft2), 0.5 <= b <= 1.5,
    Bb in inches."""
    Bin = 12 * Bb_ft
    if Bin <= 75:
        return 1.0
    a = min(0.015, 0.0071 + 0.0021 * L / Bb_ft)
    b = min(1.5, max(0.5, 0.45 * math.sqrt(cu_psf / 1000)))
    return min(1.0, 2.5 / (a * Bin + 2.5 * b))


QB_MAX_CLAY = 80000.0      # OR99: qmax <= 40 tsf (3.83 MPa), lb/ft2


# ---- rock -----------------------------------------------------------------------------------

def fs_rock_hk79(qu_psf):
    """HK79 / OR99: fmax = 0.65 pa (qu/pa)^0.5, here with pa = 14.7 lb/in2 written as the
    original 2.5 sqrt(qu) lb/in2; returns lb/ft2."""
    return 144 * 2.5 * math.sqrt(qu_psf / 144)


def qb_rock_cfem(qu_psf, s, t, B):
    ksp = (3 + s / B) / (10 * math.sqrt(1 + 300 * t / s))
    return 3 * ksp * qu_psf, ksp


# ---- cohesionless intermediate geomaterial ----------------------------------------------------

def igm_sand_or99(N, sv):
    """OTH96 / OR99 cohesionless IGM: phi' (KM90), sigma'p = 0.2 N60 pa, K0 = (1 - sin phi')
    (sigma'p/sigma'v)^sin phi', fmax = sigma'v K0 tan phi'; qmax = 0.59 [N60 pa/sigma'v]^0.8
    sigma'v."""
    phi = phi_km90(N, sv)
    if sv <= 0:
        return phi, 0.0, 0.0, 0.0
    K0 = (1 - math.sin(phi)) * (0.2 * N * PA / sv) ** math.sin(phi)
    fs = sv * K0 * math.tan(phi)
    qb = 0.59 * (N * PA / sv) ** 0.8 * sv
    return phi, K0, fs, qb


# ---- uplift ---------------------------------------------------------------------------------

def bell_uplift_clay_or99(Bb, B, Db, su):
    """OR99 uplift of a belled shaft in clay: the bell bears on the clay above it,
    Qbell = (pi/4)(Bb^2 - B^2) Nu su, the breakout factor Nu growing with the bell's depth Db to
    its limit 9; for a bell deeper than 3.6 Bb every form of Nu in use (2.5 or 3.5 Db/Bb) has
    reached 9, and only such bells are computed here. Returns lb and Nu."""
    if Db / Bb < 3.6:
        raise ValueError("the bell is too shallow for Nu = 9")
    Nu = 9.0
    return math.pi / 4 * (Bb * Bb - B * B) * Nu * su, Nu


# ---- cohesive intermediate geomaterial --------------------------------------------------------

def cohesive_igm_rough(qu, Em, Ec, L, B, w, sigma_n):
    """OTH96 / OR99 cohesive IGM, a rough socket of length L and diameter B (ft) at a movement w
    (ft), Em and Ec in tons/ft2, qu and sigma_n in lb/ft2: fa = qu/2, n = sigma_n/qu,
    Omega = 1.14 (L/B)^0.5 - 0.05 [(L/B)^0.5 - 1] log10(Ec/Em) - 0.44,
    Gamma = 0.37 (L/B)^0.5 - 0.15 [(L/B)^0.5 - 1] log10(Ec/Em) + 0.13,
    theta = Em Omega w / (pi L Gamma fa), f = theta fa (theta <= n), else
    fa [n + (theta - n)(1 - n)/(theta - 2n + 1)]. Returns f (lb/ft2)."""
    fa = qu / 2
    n = sigma_n / qu
    r = (L / B) ** 0.5
    e = math.log10(Ec / Em)
    om = 1.14 * r - 0.05 * (r - 1) * e - 0.44
    ga = 0.37 * r - 0.15 * (r - 1) * e + 0.13
    th = 2000 * Em * om * w / (math.pi * L * ga * fa)
    return fa * th if th <= n else fa * (n + (th - n) * (1 - n) / (th - 2 * n + 1))
