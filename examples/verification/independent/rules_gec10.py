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
over the base zone's one-foot steps, and the LRFD design length; with the option
`gec10.evaluation = layer_mean` (LayerMeans below) the means of sand and clay over the one-foot
slices of a layer's part and the running side resistance of a shaft whose side ends at a step.
"""

from .published_gec10 import (beta_chain, alpha_chain, rock_chain, sand_base_tsf,  # noqa: F401
                              overburden_factor, ciuc_strength, Means)


def slice_part(z, zs):
    """The part of the slice (z - 1, z] below the scour depth zs: (its length, its middle)."""
    top = z - 1.0
    if zs <= top:
        return 1.0, z - 0.5
    if zs >= z:
        return 0.0, None
    return z - zs, (zs + z) / 2


def limited(f, T):
    """The layer's maximum side friction T (tons/ft2; 0: none) on a unit side resistance."""
    return min(f, T) if T > 0.0001 else f


class LayerMeans:
    """The 2018 set on layer means (technical manual, Evaluation on layer means): sand and clay
    take the chain on the length-weighted means of the one-foot slices their part covers, each
    slice (z - 1, z] cut at the scour depth and taken at its middle. The step at z carries the
    chain of its layer's part from its first slice down to z, and the running side resistance
    of a shaft whose side ends at z: the layers above whole, this one down to z, the limit
    applied slice by slice, each layer with its own resistance factor."""

    def __init__(self, inp):
        self.inp = inp
        self.layer = None

    def step(self, s, il, z, at, sig, sig_zs, perim, tranlm, QS, QSL):
        """One step of a sand or clay layer. at(ends, depth): a value of the layer given at its
        top and bottom, interpolated at a depth; sig(depth): the stress before scour. Returns the step's unit side resistance times
        its slice (tons/ft2) and the running QS and factored QS (tons)."""
        inp = self.inp
        if self.layer is not il:
            self.layer, self.QS0, self.QSL0 = il, QS, QSL
            self.means, self.slices, self.top = Means(), [], None
        ln, zm = slice_part(z, inp.scour)
        s.slice = ln
        m = self.means
        if ln > 0:
            pre = sig(zm)
            if il.kind == 1:
                N = at(inp.get(il, "N"), zm)
                cn = overburden_factor(pre)
                pt, pb = il.phi_entered
                phi = at(il.phi_entered, zm) if (pt > 0 and pb > 0) else 0.0
                m.add(ln, N=N, n1=cn * N, n1sq=(cn * N) ** 2, cn=cn, pre=pre, post=pre - sig_zs, phi=phi)
            else:
                su = at(inp.get(il, "cu"), zm)
                m.add(ln, su=su, ciuc=ciuc_strength(su, pre, il.strength_test)[1], pre=pre)
            self.slices.append((ln, tranlm))
            if self.top is None:
                self.top = z - ln        # the part's top: its first slice's
        s.gec10 = None
        f = 0.0
        if m.w > 0:
            if il.kind == 1:
                ch = beta_chain(m["N"], m["pre"], m["post"], il.sand_m,
                                m["phi"] if m["phi"] > 0 else None, n1=m["n1"], cn=m["cn"],
                                round_phi=inp.round_phi)
                ch["n1_60_cov"] = m.cov("n1", "n1sq")
            else:
                ch = alpha_chain(m["su"], m["pre"], il.strength_test, ciuc=m["ciuc"])
            ch.update(mean_from=self.top, mean_to=z)
            s.gec10 = ch
            u = (inp.rcycl * (inp.ratio if inp.ratio > 1 else 1.0)) if inp.kcycl == 2 else 1.0
            f = ch["unit_side_resistance"] * u / 2000
        R = sum(length * limited(f, T) for length, T in self.slices)
        s.f_layer = f
        return limited(f, tranlm) * ln, self.QS0 + perim * R, self.QSL0 + il.phis * perim * R


def shaft_fs(steps, zL):
    """The unit side resistance (tons/ft2 times the slice) of each step as a shaft whose side
    ends at the step zL sees it: on layer means, each layer it reaches carries that shaft's value
    of it (the layer's value at its last step above the tip) over all its slices."""
    fs = [s.fs for s in steps]
    design = {}
    for s in steps:
        if getattr(s, "f_layer", None) is not None and s.gec10 is not None and s.depth <= zL + 1e-9:
            design[id(s.layer)] = s.f_layer
    for i, s in enumerate(steps):
        if id(s.layer) in design and getattr(s, "slice", None) is not None:
            fs[i] = limited(design[id(s.layer)], s.layer.tranlm / 2000) * s.slice
    return fs
