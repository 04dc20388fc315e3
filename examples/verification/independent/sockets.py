"""Independent closed forms of the three socket curves (tip in rock or intermediate geomaterial),
as the technical manual states them (chapter Rock sockets and intermediate geomaterials).

Units: ft, tons, lb/ft2, moduli in tons/ft2. The curves are returned in ft and tons; the caller
converts them to the output units (English: in, tons; SI: m, kN) with the program's factors.
"""

import math

from .rules import table, interp_ends, WeakRock

RQD_T = [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100]
RQD_EM = [0.1, 0.105, 0.11, 0.12, 0.13, 0.14, 0.17, 0.2, 0.47, 0.73, 0.85, 1]
LD = [0, 1, 2, 4, 5, 6, 8, 10, 12, 20]
INF = {10: [1.1, 0.5, 0.44, 0.395, 0.385, 0.375, 0.373, 0.37, 0.367, 0.365],
       50: [1.1, 0.45, 0.35, 0.28, 0.26, 0.24, 0.23, 0.215, 0.205, 0.2],
       100: [1.1, 0.43, 0.34, 0.255, 0.235, 0.21, 0.19, 0.18, 0.16, 0.155],
       5000: [1.1, 0.4, 0.33, 0.23, 0.21, 0.19, 0.16, 0.13, 0.11, 0.085]}
RATIO_KEYS = [i / 1000 for i in range(21)]
FAMILY = {
    (1, "sand"): [0, 0.22, 0.4, 0.54, 0.67, 0.74, 0.82, 0.87, 0.9, 0.92, 0.93, 0.93, 0.93, 0.93, 0.92, 0.92, 0.92, 0.91, 0.91, 0.9, 0.9],
    (1, "clay"): [0, 0.29, 0.52, 0.7, 0.78, 0.84, 0.87, 0.89, 0.89, 0.88, 0.87, 0.86, 0.85, 0.84, 0.83, 0.82, 0.8, 0.78, 0.77, 0.76, 0.75],
    (2, "sand"): [0, 0.45, 0.76, 0.9, 0.95, 0.98, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
    (2, "clay"): [0, 0.74, 0.92, 0.97, 1, 1.01, 1.02, 1.02, 1.02, 1.01, 1.01, 1, 1, 0.99, 0.98, 0.97, 0.96, 0.95, 0.94, 0.93, 0.92],
}


def influence(ec_em, ls_ds):
    def row(key):
        if ls_ds > 20:
            return 0.385 if key == "low" else INF[key][-1]
        return table(LD, INF[10 if key == "low" else key], ls_ds)
    if ec_em < 10:
        return row("low")
    if ec_em < 50:
        i10, i50 = row(10), row(50)
        return i10 - (ec_em - 10) * (i10 - i50) / 40
    if ec_em < 100:
        i50, i100 = row(50), row(100)
        return i50 - (ec_em - 50) * (i50 - i100) / 50
    if ec_em < 5000:
        i100, i5000 = row(100), row(5000)
        return i100 - (ec_em - 100) * (i100 - i5000) / 4900
    return row(5000)


def rock_socket(an, g, L, qs_at, QS, QB):
    """Strong rock (types 4 and 7). qs_at(depth) is the side resistance accumulated down to a
    depth (tons). Returns 15 rows (head load, head movement, col 3, col 4) in tons and ft and the
    intermediate values."""
    inp = an.inp
    tipi = next(i for i, il in enumerate(inp.layers) if il.bottom > L) if L < inp.layers[-1].bottom else len(inp.layers) - 1
    tip = inp.layers[tipi]
    nr, rqd_sum, el_sum = 0, 0.0, 0.0
    for il in inp.layers[:tipi + 1]:
        if 4 <= il.kind <= 7:  # rock and intermediate geomaterials; gravel is soil
            nr += 1
            t = (min(L, il.bottom) - il.top)
            rqd_sum += t * sum(inp.get(il, "RQD")) / 2
            el_sum += t * sum(inp.get(il, "EL")) / 2
    zr = inp.layers[tipi - nr].bottom if tipi - nr >= 0 else 0.0
    Ls = L - zr
    if Ls > 0:
        rqd, Ei = rqd_sum / Ls, el_sum / Ls
    else:   # a tip at the rock's top: the tip layer's means (the manual's substitute)
        rqd, Ei = sum(inp.get(tip, "RQD")) / 2, sum(inp.get(tip, "EL")) / 2
    Ds = inp.get(tip, "Ds")[0] * g.dratio
    if Ds <= 0:
        Ds = g.D
    QsA = qs_at(zr) if zr > 0 else 0.0
    Qr = QS - QsA + QB
    Em = Ei if rqd == 100 else Ei * table(RQD_T, RQD_EM, rqd)
    I = influence(inp.ec_tsf / Em, Ls / Ds)
    As = 0.7854 * Ds * Ds
    Ec = inp.ec_tsf
    D = g.D
    rQ = Qr * I / (Em * Ds * Ds)
    ratios = [0.00018 * 1.5 ** i for i in range(12)] + [0.025, 0.05, 0.1]
    cols = [[0.0] * 4 for _ in range(15)]
    above = [il for il in inp.layers[:tipi - nr + 1]] if tipi - nr >= 0 else []
    rho_max = {}
    for k in (1, 2):
        for i in range(15):
            r = min(ratios[i], rQ)
            Ps = Em * Ds * Ds * r / I
            W = cols[i][1] if k == 2 else 0.0
            S = QsA * W / 0.017 if W <= 0.017 else QsA
            c1 = S + Ps
            c2 = Ps * zr / (Ec * As) + Ps * Ls / (Ec * As) + r * Ds
            if k == 1:
                c3, c4 = Ps, cols[i][3]
            else:
                c3, c4 = c1, c2
            if above:
                Pb, rho = Ps, c2 / D
                rho0 = rho
                w0 = c2 * Ds / D
                fb = 0.0
                Pt, rt = Pb, rho
                for il in reversed(above):
                    h = il.bottom - il.top
                    Q = qs_at(il.bottom) - (qs_at(il.top) if il.top > 0 else 0.0)
                    if Q < 1e-20:
                        Q = 0.0
                    kind = "sand" if il.kind == 1 else ("clay" if il.kind in (2, 3) else None)
                    if kind:
                        fb = table(RATIO_KEYS, FAMILY[(k, kind)], rho)
                    Pe = Pb + fb * Q
                    tol = 0.1 * fb * Q
                    for _ in range(1000):
                        rt = rho + Pe * h / (Ec * 0.7854 * D * D * D)
                        ft = table(RATIO_KEYS, FAMILY[(k, kind)], rt) if kind else fb
                        Pt = Pb + (fb + ft) / 2 * Q
                        if abs(Pt - Pe) <= tol or Q <= 1e-20:
                            break
                        Pe = Pt
                    if kind:
                        rho_max[kind] = max(rho_max.get(kind, 0.0), rt)
                    Pb, rho = Pt, rt
                if k == 1:
                    c1, c2 = Pt, w0 + (rt - rho0) * D
                else:
                    c3, c4 = Pt, w0 + (rt - rho0) * D
            cols[i] = [c1, c2, c3, c4]
    info = dict(zr=zr, Ls=Ls, rqd=rqd, Ei=Ei, Em=Em, I=I, Ds=Ds, Qr=Qr, QsA=QsA, rQ=rQ, rho_max=rho_max)
    return cols, info


def decomposed_socket(an, g, L, QS):
    inp = an.inp
    tipi = next(i for i, il in enumerate(inp.layers) if il.bottom > L)
    il = inp.layers[tipi]
    H = il.bottom - il.top
    zrel = L - il.top
    sv = an.sig(L)
    N = interp_ends(*inp.get(il, "N"), zrel, H)
    Ds = interp_ends(*inp.get(il, "Ds"), zrel, H) * g.dratio
    Dp = Ds if Ds >= 0.001 else inp.dstart
    Lp = L - il.top
    if Lp < 0.0001:
        Lp = il.bottom
    eta = Lp / Dp
    elt, elb = inp.get(il, "EL")
    if elb > 0.001:
        E = 2000 * elb
        rho = (elt + elb) / (2 * elb)
    else:
        E = 46545.4 * N ** 0.82
        Nt, Nb = inp.get(il, "N")
        rho = Nt / Nb
    lam = 5200 * inp.ec_tsf / E
    zeta = math.log(2 * eta * (0.25 + 2.5 * (1.5 * rho - 0.25)))
    muL = 2 * eta * math.sqrt(2 / (zeta * lam))
    th = math.tanh(muL)
    K = 5.6 * (1 + 8 * eta * th / (4.7124 * lam * muL)) / (26.666666 + 12.5664 * rho * eta * th / (zeta * muL))
    P1 = 2000 * QS / (1 - K / (2.1 * math.cosh(muL)))
    w1 = K * P1 / (E * Dp)
    rows = []
    for i in range(1, 11):
        rows.append([i * P1 / 10 / 2000, i * w1 / 10])
    Qb = 0.7854 * Dp * Dp * 2.1459 * sv * (423.14 * N / sv) ** 0.8
    dP = 2000 * QS + Qb - P1
    dw = 0.84 * dP / (Dp * 0.4 * E)
    for k in range(1, 5):
        rows.append([(P1 + k * dP / 4) / 2000, w1 + k * dw / 4])
    rows.append([rows[13][0], 1.2 * (w1 + dw)])
    info = dict(sv=sv, N=N, Dp=Dp, Lp=Lp, eta=eta, E=E, rho=rho, lam=lam, zeta=zeta, muL=muL, K=K,
                P1=P1, w1=w1, Qb=Qb, dP=dP, dw=dw)
    return rows, info


def weak_socket(an, g, L, QS, QsW):
    inp = an.inp
    tipi = next(i for i, il in enumerate(inp.layers) if il.bottom > L) if L < inp.layers[-1].bottom else len(inp.layers) - 1
    il = inp.layers[tipi]
    z1 = next((x.top for x in inp.layers if x.kind in (6, 7)), 0.0)
    Ls = L - z1
    H = il.bottom - il.top
    zrel = L - il.top
    Ds = interp_ends(*inp.get(il, "Ds"), zrel, H) * g.dratio
    ratios = [0.00009 * 1.5 ** i for i in range(12)] + [0.0125, 0.025, 0.05]
    Es = inp.ec_tsf * 2000 / 144
    rows, infos = [], []
    for r in ratios:
        w = Ds * r
        wr = WeakRock(inp)
        q = wr.quantities(il, zrel, H, g.D, L, z1, Ls, w)
        side = min(2000 * QS, 2000 * QsW + 3.1416 * Ds * Ls * q["f"])
        P = (side + q["base_lb"]) / 2000
        short_in = 24000 * z1 * P / (Es * 113.097595 * Ds * Ds)
        rows.append([P, w, short_in])
        infos.append(q)
    return rows, dict(z1=z1, Ls=Ls, Ds=Ds, Es=Es, q=infos)
