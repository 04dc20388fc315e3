"""KORVA's stated rules of the GEC-10 2018 / AASHTO LRFD method set, coded independently from the
technical manual (chapter The GEC-10 2018 / AASHTO LRFD method set).

Like rules.py, this module imports nothing from the program. The equations of the set are taken
from the published sources (published_gec10.py, with the constants as published: pa = 2116
lb/ft2, 27.5 + 9.2 log10, 0.47, 0.30 + 0.17, 0.911/0.499, 0.893/0.513, 0.60), so that a wrong
constant in both the program and its manual shows. What is KORVA's own, and coded here and in
rules.py from the manual: where the equations are evaluated (each one-foot step at the middle of
the part of its slice below the scour depth, on the interpolated stress of the one-foot grid),
the unit side resistance times the length of that part, the stress after scour as the stress
before scour less that at the scour depth, the blow count interpolated in the layer, the mean
over the base zone's one-foot steps, and the LRFD design length.
"""

from .published_gec10 import beta_chain, alpha_chain, rock_chain, sand_base_tsf  # noqa: F401


def slice_part(z, zs):
    """The part of the slice (z - 1, z] below the scour depth zs: (its length, its middle)."""
    top = z - 1.0
    if zs <= top:
        return 1.0, z - 0.5
    if zs >= z:
        return 0.0, None
    return z - zs, (zs + z) / 2
