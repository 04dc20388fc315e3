"""The GEC-10 2018 side resistance chain and sand base, coded from the published equations.

Brown, D. A., Turner, J. P., Castelli, R. J. and Loehr, E. J. (2018). Drilled Shafts: Construction
Procedures and Design Methods. FHWA-NHI-18-024 (GEC-10), Appendix A (the worked example) for the
cohesionless chain and the sand base, with the strength conversions of Chen and Kulhawy (1993):

- (N1)60 = C_N N60, C_N = (pa / sigma'v,pre)^0.5 <= 2
- phi' = 27.5 + 9.2 log10 (N1)60 (degrees); delta = phi'
- sigma'p = 0.47 pa N60^m; OCR = sigma'p / sigma'v,pre >= 1
- K0 = (1 - sin phi') OCR^sin phi' <= Kp = tan^2(45 + phi'/2); beta = K0 tan delta
- fs = beta sigma'v,post
- clay: su(UC)/su(CIUC) = 0.893 + 0.513 log10(su/sigma'v), su(UU)/su(CIUC) = 0.911 + 0.499
  log10(su/sigma'v); alpha = 0.30 + 0.17 / (su,CIUC / pa); fs = alpha su,CIUC
- sand base qBN = 0.60 N60 (tsf) with N60 the mean over 2B below the base, at most 30 tsf

The worked example applies the chain to the means of each layer's part inside the shaft and
below the scour depth ("layer means"). pa = 2116 lb/ft2. Nothing here follows a program rule:
the callers decide over what the means are taken (rules.py: KORVA's one-foot slices; the
published column: the continuous part of the layer).
"""

import math

PA = 2116.0


def overburden_factor(sv_pre):
    return 2.0 if sv_pre <= 0 else min(2.0, math.sqrt(PA / sv_pre))


def friction_angle(n1):
    return max(0.0, 27.5 + 9.2 * math.log10(n1)) if n1 > 0 else 0.0


def sand_chain(N, n1, sv_pre, sv_post, m=0.6, phi_given=0.0, round_phi=False):
    """The chain on the values given (at a depth, or a layer's means): a dict of its quantities,
    fs in lb/ft2."""
    phi = phi_given if phi_given > 0 else friction_angle(n1)
    if round_phi and not phi_given > 0:
        phi = math.floor(phi + 0.5)
    sp = 0.47 * PA * max(N, 0.0) ** m
    ocr = max(1.0, sp / sv_pre) if sv_pre > 0 else 1.0
    s = math.sin(math.radians(phi))
    k0 = (1 - s) * ocr ** s
    kp = math.tan(math.radians(45 + phi / 2)) ** 2
    K = min(k0, kp)
    beta = K * math.tan(math.radians(phi))
    fs = beta * sv_post if sv_post > 0 else 0.0
    return dict(N=N, n1=n1, sv_pre=sv_pre, sv_post=sv_post, phi=phi, sp=sp, ocr=ocr, k0=k0, kp=kp,
                K=K, beta=beta, fs=fs)


def ciuc_strength(su, sv, test):
    """su,CIUC from a strength of the given test ("UU", "UC" or "CIUC") at the stress sv."""
    if test == "CIUC":
        return su
    x = math.log10(su / sv)
    ratio = 0.893 + 0.513 * x if test == "UC" else 0.911 + 0.499 * x
    return su / ratio


def clay_chain(su_ciuc):
    alpha = 0.30 + 0.17 / (su_ciuc / PA)
    return dict(su_ciuc=su_ciuc, alpha=alpha, fs=alpha * su_ciuc)


def sand_base_tsf(N_mean):
    return min(30.0, 0.60 * N_mean) if N_mean > 0 else 0.0


def part_means(a, b, at, n=2000):
    """The means over the continuous depth range [a, b] of the values `at(z)` returns (a dict),
    by Simpson's rule on n intervals."""
    m = Means()
    h = (b - a) / n
    for i in range(n + 1):
        m.add((1 if i in (0, n) else 4 if i % 2 else 2) * h / 3, **at(a + i * h))
    return m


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
        """Coefficient of variation (population) of a quantity from the means of it and of its
        square."""
        m = self[k]
        return math.sqrt(max(0.0, self[k2] - m * m)) / abs(m) if m else 0.0
