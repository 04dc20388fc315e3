"""KORVA's stated rules of the GEC-10 2018 / AASHTO LRFD method set, coded independently from the
technical manual (chapter The GEC-10 2018 / AASHTO LRFD method set).

Like rules.py, this module imports nothing from the program. It states what the manual says the
program does under the 2018 set: the evaluation of each one-foot step at the middle of the part
of its slice below the scour depth, the unit side resistance times the length of that part, the
stress after scour as the stress before scour less that at the scour depth, the rational beta
chain of sand, the alpha chain of clay with its strength conversion, C (pa qu)^0.5 in strong rock,
0.60 N̄60 at the base in sand, and the LRFD design length. The names of the chain's values are
those of the JSON results' trace (member `gec10`), so that every one of them can be compared.
"""

import math

PA = 2116.0               # lb/ft2, the manual's pa of the 2018 set
DEG = 180 / math.pi       # the chain works in exact degrees (the report prints them)

# Chen and Kulhawy (1993), su(test)/su(CIUC) = a + b log10(su/sigma'v), as the manual lists them
CONVERSION = {"UU": (0.911, 0.499), "UC": (0.893, 0.513)}


def slice_part(z, zs):
    """The part of the slice (z - 1, z] below the scour depth zs: (length, its middle)."""
    top = z - 1.0
    if zs <= top:
        return 1.0, z - 0.5
    if zs >= z:
        return 0.0, None
    return z - zs, (zs + z) / 2


def beta_chain(n60, sig_pre, sig_post, m, phi_entered=None):
    """The rational beta method at one evaluation depth (stresses in lb/ft2). phi_entered: the
    layer's own friction angle there (degrees) when it gives one at its top and bottom."""
    cn = min(2.0, math.sqrt(PA / sig_pre)) if sig_pre > 0 else 2.0
    n1 = cn * n60
    if phi_entered is not None:
        phi, est = phi_entered, False
    else:
        phi, est = 27.5 + 9.2 * math.log10(n1), True
    ph = phi / DEG
    sp = 0.47 * PA * n60 ** m
    ocr = max(1.0, sp / sig_pre) if sig_pre > 0 else float("inf")
    kp = math.tan(math.pi / 4 + ph / 2) ** 2
    k0raw = (1 - math.sin(ph)) * ocr ** math.sin(ph) if ocr != float("inf") else float("inf")
    k0 = min(k0raw, kp)
    beta = k0 * math.tan(ph)
    return dict(effective_stress_before_scour=sig_pre, effective_stress_after_scour=sig_post,
                n60=n60, overburden_factor=cn, n1_60=n1, friction_angle=phi,
                friction_angle_estimated=est, preconsolidation_stress=sp, ocr=ocr, k0=k0, kp=kp,
                k_at_passive_limit=k0raw >= kp, beta=beta, unit_side_resistance=beta * sig_post)


def alpha_chain(su, sig_pre, test):
    """The alpha method of clay at one evaluation depth: the strength of the layer's test
    converted to an equivalent CIUC strength, alpha = 0.30 + 0.17 pa/su,CIUC."""
    if test == "CIUC":
        ratio = 1.0
    else:
        a, b = CONVERSION[test]
        ratio = a + b * math.log10(su / sig_pre)
    ciuc = su / ratio
    alpha = 0.30 + 0.17 / (ciuc / PA)
    return dict(effective_stress_before_scour=sig_pre, undrained_shear_strength=su,
                conversion_ratio=ratio, ciuc_strength=ciuc, alpha=alpha,
                unit_side_resistance=alpha * ciuc)


def rock_chain(qu, c):
    """Strong rock: fs = C (pa qu)^0.5, qu the smaller of rock and concrete (lb/ft2)."""
    return dict(strength=qu, c=c, unit_side_resistance=c * math.sqrt(PA * qu))


def sand_base_tsf(n_mean):
    """qBN = 0.60 N̄60 tsf, at most 30 tsf."""
    return min(30.0, 0.6 * n_mean)
