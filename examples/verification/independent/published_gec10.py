"""The methods of the GEC-10 2018 / AASHTO LRFD method set, coded from the published sources as the
method sheet of this project collects them (BTCL18 with the sources it cites; section and equation
labels below are the sheet's).

- BTCL18: Brown, D. A., Turner, J. P., Castelli, R. J. and Loehr, E. J. (2018). Drilled Shafts:
  Construction Procedures and Design Methods. GEC-10, FHWA-NHI-18-024. Appendix A (the worked
  example) for the rational beta chain S1-S9, the sand base and the alpha method; eq. 10-21 for
  rock (Kulhawy, Prakoso and Akbas 2005).
- CK93: Chen, Y.-J. and Kulhawy, F. H. (1993), the ratios of UU and UC to CIUC strength, as
  BTCL18 cite them.

Nothing here follows a program rule: the functions take the stresses and strengths at one depth
(or a layer's means, as App. A applies the chain) and return the published value there. The verification uses them twice: KORVA's per-step rule
(rules_gec10.py) evaluates them where the technical manual says the program does, and the
published capacity (capacity.py) integrates them continuously over the shaft with exact stresses
and pi. A wrong constant here would therefore show against KORVA at every step.
"""

import math

PA = 2116.0          # lb/ft2; BTCL18 App. A p. A-8 (sheet 2.0)
TSF = 2000.0         # lb/ft2 per tsf, as App. A uses it

# CK93: su(test)/su(CIUC) = a + b log10(su(test)/sigma'vo); UC as printed in App. A p. A-10,
# UU as eq. 10-17 (sheet 3)
CK93 = {"UU": (0.911, 0.499), "UC": (0.893, 0.513)}


def overburden_factor(sig_pre):
    """S1, S2: C_N = (pa/sigma'v)^0.5, at most 2 (2 at no stress)."""
    return 2.0 if sig_pre <= 0 else min(2.0, (PA / sig_pre) ** 0.5)


def friction_angle(n1):
    """S3: phi' = 27.5 + 9.2 log10 (N1)60 (degrees; 0 without a blow count)."""
    return 27.5 + 9.2 * math.log10(n1) if n1 > 0 else 0.0


def whole_degree(phi_deg):
    """App. A's table holds phi' in whole degrees (sheet 2.0, [P-inf]): halves away from zero."""
    return math.floor(phi_deg + 0.5)


def beta_chain(n60, sig_pre, sig_post, m=0.6, phi_deg=None, n1=None, cn=None, round_phi=False):
    """The rational beta method (sheet 2.1, S1-S9) on the values given: the stresses before and
    after scour in lb/ft2 and N60, at one depth or, as App. A applies the chain, the means of a
    layer's part (then n1 and cn are the means of the per-depth (N1)60 and C_N, which S3 takes:
    "applied to the layer mean of the per-sample (N1)60"). phi_deg the layer's own friction
    angle if it has one (used as given), else S3, rounded to a whole degree with round_phi.
    Returns the chain under the names of KORVA's JSON trace; k0 is S7's K0 before the passive
    limit, beta takes the smaller of K0 and Kp."""
    if cn is None:
        cn = overburden_factor(sig_pre)                        # S1, S2
    if n1 is None:
        n1 = cn * n60
    est = phi_deg is None
    raw = friction_angle(n1) if est else phi_deg               # S3
    rounded = bool(round_phi and est)
    phi_deg = whole_degree(raw) if rounded else raw
    phi = math.radians(phi_deg)                                # S4: delta = phi'
    sp = PA * 0.47 * max(n60, 0.0) ** m                        # S5
    ocr = max(1.0, sp / sig_pre) if sig_pre > 0 else 1.0      # S6
    kp = math.tan(math.radians(45 + phi_deg / 2)) ** 2         # S7
    k0 = (1 - math.sin(phi)) * ocr ** math.sin(phi)
    beta = min(k0, kp) * math.tan(phi)                         # S7 (K0 at most Kp), S8
    out = dict(effective_stress_before_scour=sig_pre, effective_stress_after_scour=sig_post,
               n60=n60, overburden_factor=cn, n1_60=n1, friction_angle=phi_deg,
               friction_angle_estimated=est, friction_angle_rounded=rounded, interface_angle=phi_deg,
               preconsolidation_stress=sp, ocr=ocr, k0=k0, kp=kp, k_at_passive_limit=k0 >= kp,
               beta=beta, unit_side_resistance=beta * max(sig_post, 0.0))
    if rounded:
        out["friction_angle_before_rounding"] = raw
    return out


def ciuc_strength(su, sig_vo, test="UU"):
    """CK93 (sheet 3): the ratio su(test)/su(CIUC) at the stress sig_vo and the CIUC strength."""
    if test == "CIUC":
        return 1.0, su
    a, b = CK93[test]
    ratio = a + b * math.log10(su / sig_vo)
    return ratio, su / ratio


def alpha_chain(su, sig_vo, test="UU", ciuc=None):
    """Clay (sheet 2.4 and 3): su of the test converted to CIUC by CK93, then
    alpha = 0.30 + 0.17/(su,CIUC/pa), fs = alpha su,CIUC (lb/ft2). On a layer's means (App. A)
    ciuc is the mean of the converted strengths, and the ratio that of the two means."""
    if ciuc is None:
        ratio, ciuc = ciuc_strength(su, sig_vo, test)
    else:
        ratio = su / ciuc if ciuc else 1.0
    alpha = 0.30 + 0.17 / (ciuc / PA)
    return dict(effective_stress_before_scour=sig_vo, undrained_shear_strength=su,
                conversion_ratio=ratio, ciuc_strength=ciuc, alpha=alpha,
                unit_side_resistance=alpha * ciuc)


def rock_chain(qu, c=1.0):
    """Strong rock, eq. 10-21 (sheet 2.7): fSN/pa = C (qu/pa)^0.5 (lb/ft2)."""
    return dict(strength=qu, c=c, unit_side_resistance=c * PA * (qu / PA) ** 0.5)


def sand_base_tsf(n_mean):
    """Sand base (sheet 2.3): qBN = 0.60 N̄60 tsf, at most 30 tsf (the mean first)."""
    return min(30.0, 0.60 * n_mean)


# ---- means over a layer's part (App. A applies its chain to layer means) --------------------

class Means:
    """Weighted means of the values a layer's part gives at points (a slice's middle, or a node
    of a numerical integration) with weights (a length)."""

    def __init__(self):
        self.w = 0.0
        self.sums = {}

    def add(self, weight, **values):
        self.w += weight
        for k, v in values.items():
            self.sums[k] = self.sums.get(k, 0.0) + weight * v

    def __getitem__(self, k):
        return self.sums.get(k, 0.0) / self.w if self.w > 0 else 0.0

    def cov(self, k, k2):
        """Coefficient of variation (population, S3a) of a quantity from the means of it and of
        its square."""
        m = self[k]
        return math.sqrt(max(0.0, self[k2] - m * m)) / abs(m) if m else 0.0


def part_means(a, b, at, n=2000):
    """The means over the continuous depth range [a, b] of the values `at(z)` returns (a dict),
    by Simpson's rule on n intervals: the published layer means of a part."""
    m = Means()
    h = (b - a) / n
    for i in range(n + 1):
        m.add((1 if i in (0, n) else 4 if i % 2 else 2) * h / 3, **at(a + i * h))
    return m
