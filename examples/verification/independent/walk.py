"""An independent t-z walk: the load-settlement curve of a shaft whose tip is in soil.

The normalized load-transfer curves are those of Reese and O'Neill (1988), FHWA-HI-88-042, as
tabulated in the technical manual (side: trend, upper and lower bound for clay and for sand; base:
the same for clay and sand). The walk is the load-transfer method (Coyle and Reese 1966, as used by
Reese and O'Neill 1988): for an assumed tip movement the base load is read from the Q-w curve and
the shaft is walked from the tip to the head, segment by segment, finding in each segment the
movement at which side load transfer, axial load and elastic shortening agree.

The program's rules for the walk, as the technical manual states them, are coded here: the
segment count equal to the number of points of the capacity profile, the ultimate unit side
resistance of each curve from that profile (the last curve from the strength curve), five curves
per layer, no side load within the top length TOPLEN and within BEX = round(BS) + HB above the
base, the 15 tip movements, the tolerance of 1e-5 in, the stiffness growing over the bell.
"""

SIDE_Z = {
    "clay": [0, 0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.02],
    "sand": [0, 0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.1],
}
SIDE_T = {
    "clay": {1: [0, 0.51, 0.72, 0.9, 0.925, 0.945, 0.955, 0.925, 0.9, 0.835],
             2: [0, 0.74, 0.92, 0.97, 1.01, 1.02, 1.02, 1.0, 0.96, 0.92],
             3: [0, 0.29, 0.52, 0.7, 0.84, 0.87, 0.89, 0.85, 0.8, 0.75]},
    "sand": {1: [0, 0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95],
             2: [0, 0.45, 0.76, 0.9, 0.98, 1.0, 1.0, 1.0, 1.0, 1.0],
             3: [0, 0.22, 0.4, 0.54, 0.74, 0.82, 0.9, 0.93, 0.92, 0.9]},
}
BASE_W = [0, 0.005, 0.01, 0.015, 0.025, 0.03, 0.04, 0.05, 0.07, 0.1]
BASE_Q = {
    "clay": {1: [0, 0.395, 0.56, 0.7, 0.865, 0.9, 0.95, 0.97, 0.98, 0.991],
             2: [0, 0.59, 0.75, 0.86, 0.96, 0.98, 0.995, 0.995, 0.994, 0.992],
             3: [0, 0.2, 0.37, 0.54, 0.77, 0.82, 0.9, 0.94, 0.97, 0.99]},
    "sand": {1: [0, 0.175, 0.345, 0.485, 0.64, 0.73, 0.88, 1.015, 1.195, 1.46],
             2: [0, 0.25, 0.48, 0.67, 0.76, 0.84, 0.96, 1.08, 1.28, 1.61],
             3: [0, 0.1, 0.21, 0.3, 0.52, 0.62, 0.8, 0.95, 1.11, 1.32]},
}
LINES = {1: "trend", 2: "upper", 3: "lower"}


def tip_movements(D):
    a, b, c = 0.01 * D, 0.025 * D, 0.05 * D
    if a < 0.5:
        a = 0.625
    if b < a:
        b = 1.25 * a
    if c < b:
        c = 1.25 * b
    return [0.00001, 0.00005, 0.0001, 0.005, 0.0075, 0.01, 0.025, 0.05, 0.075, 0.1, 0.25, 0.5,
            a, b, c]


def lin(x, a, b, fa, fb):
    if b - a <= 0:
        return (fa + fb) / 2
    return fa + (x - a) * (fb - fa) / (b - a)


class WalkInput:
    """What the walk needs, in inches, pounds and lb/in2."""

    def __init__(self, D, Db, L, QB, Hb, E, toplen, bex, layers, profile, tip_type):
        self.D, self.Db, self.L = D, Db, L          # in
        self.QB = QB                                 # lb
        self.Hb = Hb                                 # in
        self.E = E                                   # lb/in2
        self.toplen, self.bex = toplen, bex          # in
        self.layers = layers     # [(top in, bottom in, soil type, fs top psi, fs bottom psi)]
        self.profile = profile   # [(depth in, fs psi)] from the rows of the table
        self.tip_type = tip_type


class Curves:
    def __init__(self, w, selector):
        self.w = w
        self.sel = selector
        # strength curve (unadjusted depths) and layer bounds
        self.X, self.F = [], []
        for top, bot, _, ft, fb in w.layers:
            self.X += [top, bot]
            self.F += [ft, fb]
        XB = []
        XT = []
        for j, (top, bot, *_r) in enumerate(w.layers):
            xb = bot if bot - top >= 1e-12 else top + 0.1
            XB.append(xb)
            XT.append(top if j == 0 else XB[j - 1])
        self.depths, self.types = [], []
        for j in range(len(w.layers)):
            m = (XT[j] + XB[j]) / 2
            first = XT[j] if j == 0 else XT[j] + 12.01
            for d in (first, (XT[j] + m) / 2, m, (m + XB[j] - 0.01) / 2, XB[j] - 0.01):
                self.depths.append(d)
                self.types.append(w.layers[j][2])
        self.fmax, self.Z, self.T = [], [], []
        n = len(self.depths)
        for J, d in enumerate(self.depths):
            fm = self.strength_at(d)
            if J < n - 1:
                fm = self.profile_at(d)
            kind = "sand" if self.types[J] == 1 else "clay"
            self.fmax.append(fm)
            self.Z.append([z * w.D for z in SIDE_Z[kind]])
            self.T.append([t * fm for t in SIDE_T[kind][selector]])
        bkind = "sand" if w.tip_type in (1, 8, 9) else "clay"
        B = max(w.D, w.Db)
        self.W = [o * B for o in BASE_W]
        self.Q = [k * w.QB for k in BASE_Q[bkind][selector]]

    def strength_at(self, x):
        X, F = self.X, self.F
        for k in range(1, len(X)):
            if x < X[k]:
                break
        else:
            if x - X[-1] >= 0.1:
                raise ValueError(f"depth {x} in beyond the strength curve")
            k = len(X) - 1
        return lin(x, X[k - 1], X[k], F[k - 1], F[k])

    def profile_at(self, x):
        P = [0.0] + [p for p, _ in self.w.profile]
        f = [0.0] + [v for _, v in self.w.profile]
        for i in range(1, len(P)):
            if x < P[i]:
                break
        else:
            if x > P[-1]:
                return f[-1]
            i = len(P) - 1
        return lin(x, P[i - 1], P[i], f[i - 1], f[i])

    def on_curve(self, J, w):
        Z, T = self.Z[J], self.T[J]
        for k in range(len(Z)):
            if Z[k] >= w:
                if Z[k] == w or k == 0:
                    return T[k]
                return T[k - 1] + (w - Z[k - 1]) * (T[k] - T[k - 1]) / (Z[k] - Z[k - 1])
        return T[-1]

    def transfer(self, d, w):
        n = len(self.depths)
        J = next((j for j in range(n) if self.depths[j] >= d), n - 1)
        if self.depths[J] == d or J == n - 1 or J == 0:
            return self.on_curve(J, w)
        t0, t1 = self.on_curve(J - 1, w), self.on_curve(J, w)
        d0, d1 = self.depths[J - 1], self.depths[J]
        return t0 + (d - d0) * (t1 - t0) / (d1 - d0)

    def base(self, wt):
        W, Q = self.W, self.Q
        if wt > W[-1]:
            return Q[-1] * wt / W[-1] if W[-1] > 0 else Q[-1]
        for k in range(1, len(W)):
            if W[k] >= wt:
                return Q[k - 1] + (wt - W[k - 1]) * (Q[k] - Q[k - 1]) / (W[k] - W[k - 1])
        return Q[-1]


def walk(w, curves, wt, max_rounds=1000, chart=False):
    """One tip movement: returns head load, head movement, tip load, and the top segment's
    mid load (lb, in)."""
    L = w.L
    nseg = len(w.profile)
    seg = L / nseg
    perim = w.D * 3.1416 * seg
    quarter = 0.25 * seg
    A, Ab = 0.7854 * w.D ** 2, 0.7854 * w.Db ** 2
    x1 = L - w.Hb

    def EA(d):
        if d <= x1 or not (L - x1 > 0):
            return w.E * A
        return w.E * A + (w.E * Ab - w.E * A) * (d - x1) / (L - x1)
    PT = curves.base(wt) if (not chart or wt > 1e-10) else 0.0
    Pbot, wbot = PT, wt
    Pmid = 0.0
    for s in range(1, nseg + 1):
        d = L - (s - 0.5) * seg
        west = wbot
        ea = EA(d)
        flex = 1 / ea if ea > 0 else 0.0
        no_side = d < w.toplen or d > L - w.bex
        for _ in range(max_rounds):
            t = 0.0 if no_side else curves.transfer(d, west)
            side = t * perim
            Ptop = Pbot + side
            Pmid = Pbot + side / 2
            wtop = wbot + seg * Pmid * flex
            wnew = wbot + ((Pbot + Ptop) / 2 + Pbot) * quarter * flex
            if abs(wnew - west) <= 1e-5:
                break
            west = wnew
        Pbot, wbot = Ptop, wtop
    return Pbot, wbot, PT, Pmid


def load_settlement(w, selector):
    """The 15 rows (head load lb, head movement in, tip load lb, tip movement in)."""
    c = Curves(w, selector)
    rows = []
    for wt in tip_movements(w.D):
        Ph, wh, PT, _ = walk(w, c, wt)
        rows.append((Ph, wh, PT, wt))
    return c, rows


def chart_loads(w, trend_rows_out, settlements, to_in=1.0):
    """Design-chart loads (lb) at head settlements, from the trend rows converted to the output
    units (head movement column 1, tip movement column 3)."""
    c = Curves(w, 1)
    out = []
    wt_ = [r[1] for r in trend_rows_out]
    WT = [r[3] for r in trend_rows_out]
    for S in settlements:
        if S < wt_[0]:
            tip = 0.0
        elif S > wt_[-1]:
            tip = WT[-1] + (S - wt_[-1]) * (WT[-1] - WT[-2]) / (wt_[-1] - wt_[-2])
        else:
            k = next(k for k in range(1, 15) if S <= wt_[k])
            if S == wt_[k]:
                tip = WT[k] if k + 1 >= 15 or wt_[k] != wt_[k + 1] else (WT[k] + WT[k + 1]) / 2
            else:
                tip = WT[k - 1] + (S - wt_[k - 1]) * (WT[k] - WT[k - 1]) / (wt_[k] - wt_[k - 1])
        tip *= to_in
        Ph, wh, PT, Pmid = walk(w, c, tip, max_rounds=100, chart=True)
        out.append(dict(settlement=S, tip=tip, head_load=Ph, head_move=wh, mid_load=Pmid))
    return out
