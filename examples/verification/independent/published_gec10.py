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
and return the published value there. The verification uses them twice: KORVA's per-step rule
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


def beta_chain(n60, sig_pre, sig_post, m=0.6, phi_deg=None):
    """The rational beta method at one depth (sheet 2.1, S1-S9): stresses before and after scour
    in lb/ft2, N60 the field blow count there, phi_deg the layer's own friction angle if it has
    one (else S3). Returns the chain under the names of KORVA's JSON trace; k0 is S7's K0 before
    the passive limit, beta takes the smaller of K0 and Kp."""
    cn = min(2.0, (PA / sig_pre) ** 0.5)                   # S1, S2
    n1 = cn * n60
    est = phi_deg is None
    if est:
        phi_deg = 27.5 + 9.2 * math.log10(n1)             # S3
    phi = math.radians(phi_deg)                            # S4: delta = phi'
    sp = PA * 0.47 * n60 ** m                              # S5
    ocr = max(1.0, sp / sig_pre)                           # S6
    kp = math.tan(math.radians(45 + phi_deg / 2)) ** 2     # S7
    k0 = (1 - math.sin(phi)) * ocr ** math.sin(phi)
    beta = min(k0, kp) * math.tan(phi)                     # S7 (K0 at most Kp), S8
    return dict(effective_stress_before_scour=sig_pre, effective_stress_after_scour=sig_post,
                n60=n60, overburden_factor=cn, n1_60=n1, friction_angle=phi_deg,
                friction_angle_estimated=est, preconsolidation_stress=sp, ocr=ocr, k0=k0, kp=kp,
                k_at_passive_limit=k0 >= kp, beta=beta, unit_side_resistance=beta * sig_post)


def alpha_chain(su, sig_vo, test="UU"):
    """Clay (sheet 2.4 and 3): su of the test converted to CIUC by CK93, then
    alpha = 0.30 + 0.17/(su,CIUC/pa), fs = alpha su,CIUC (lb/ft2)."""
    ratio = 1.0
    if test != "CIUC":
        a, b = CK93[test]
        ratio = a + b * math.log10(su / sig_vo)
    ciuc = su / ratio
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
