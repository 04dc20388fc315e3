"""The load-settlement curves of a pass by the program's stated rules: the t-z walk for a tip in
soil, the socket closed forms for a tip in rock or intermediate geomaterial, and the design-chart
loads; converted into the units the program prints."""

from . import walk as W
from . import sockets as S
from .rules import rnd

SOIL_TIPS = (1, 2, 3, 8, 9)


def walk_input(an, g):
    inp = an.inp
    design = g.design
    L = design["length"]
    # The unit side resistance of each step as this shaft sees it (on GEC-10 2018 layer means,
    # each layer's value of this shaft's part of it).
    fs = dict(zip(map(id, g.steps), an.shaft_fs(g, L)))
    layers = []
    for il in inp.layers:
        st = [s for s in g.steps if s.layer is il]
        ft = fs[id(st[0])] * 2000 / 144 if st else 0.0
        fb = fs[id(st[-1])] * 2000 / 144 if st else 0.0
        layers.append((il.top * 12, il.bottom * 12, il.kind, ft, fb))
    profile = []
    for r in g.rows:
        s = r["step"]
        if s is not None:
            profile.append((s.depth * 12, fs[id(s)] * 2000 / 144))
    return W.WalkInput(D=g.D * 12, Db=g.BD * 12, L=L * 12, QB=an.averaged(g, L) * 2000, Hb=g.HB * 12,
                       E=inp.ec_walk_psi, toplen=inp.toplen * 12, bex=g.BEX * 12, layers=layers,
                       profile=profile, tip_type=g.tip_layer.kind)


def soil_curves(an, g):
    """Trend, upper and lower curves in output units; the t-z and q-w curves in lb/in2, in."""
    f = an.inp.f
    w = walk_input(an, g)
    out = {}
    for sel in (1, 2, 3):
        c, rows = W.load_settlement(w, sel)
        conv = [(Ph * f.ls_load, wh * f.ls_move, PT * f.ls_load, wt * f.ls_move)
                for Ph, wh, PT, wt in rows]
        out[W.LINES[sel]] = dict(curves=c, rows=conv, raw=rows)
    return w, out


def charts(an, g, trend_rows):
    inp = an.inp
    f = inp.f
    w = walk_input(an, g)
    res = W.chart_loads(w, trend_rows, inp.charts[3], 39.37 if inp.si else 1.0)
    for r in res:
        r["load_out"] = r["mid_load"] * f.ls_load
    return res


def socket_curve(an, g):
    """The socket curve of a rock or geomaterial tip: 15 rows (head load, head movement, col 3,
    col 4) in output units, and the method's intermediate values."""
    inp = an.inp
    f = inp.f
    L = g.design["length"]
    QS, QB = g.design["qs"], an.averaged(g, L)
    kind = g.tip_layer.kind

    def qs_at(depth):
        s = an.qb_at(g, depth)
        return s.QS if s else 0.0
    if kind in (4, 7):
        cols, info = S.rock_socket(an, g, L, qs_at, QS, QB)
        rows = []
        for c in cols:
            rows.append((c[0] * f.socket_load, c[1] * f.socket_move,
                         c[2] * f.socket_load, c[3] * f.socket_move))
        return "rock", rows, info
    if kind == 5:
        rows, info = S.decomposed_socket(an, g, L, QS)
        return "decomposed_rock", [(r[0] * f.socket_load, r[1] * f.socket_move, None, 0.0) for r in rows], info
    rows, info = S.weak_socket(an, g, L, QS, g.qsw)
    out = []
    for P, w, short in rows:
        if inp.si:
            out.append((P * 8.896, w / 3.2808 + 0.0254 * short, None, 0.0))
        else:
            out.append((P, 12 * w + short, None, 0.0))
    return "weak_rock", out, info


def additional_curves(an, out):
    """The t-z curves at the project's own depths (first pass), per line: depth (ft), soil type,
    f_max (psi), movements (in), load transfer (psi). f_max from the capacity profile, the last
    depth's from the strength curve; the table of the layer holding the depth."""
    inp = an.inp
    res = {}
    for line, o in out.items():
        c = o["curves"]
        sel = {"trend": 1, "upper": 2, "lower": 3}[line]
        curves = []
        for n, d in enumerate(inp.tz_depths):
            x = d * 12
            fm = c.strength_at(x) if n == len(inp.tz_depths) - 1 else c.profile_at(x)
            il = next((l for l in inp.layers if d <= l.bottom), inp.layers[-1])
            kind = "sand" if il.kind == 1 else "clay"
            curves.append(dict(depth=d, soil_type=il.kind, fmax=fm,
                               movement=[z * c.w.D for z in W.SIDE_Z[kind]],
                               load_transfer=[t * fm for t in W.SIDE_T[kind][sel]]))
        res[line] = curves
    return res
