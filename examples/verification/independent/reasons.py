"""Reasons for a difference between KORVA and a published value, each with its quantified bound.

A reason names why KORVA's value may differ from the published one (a rule of KORVA's, a rounded
constant, the one-foot steps ...) and how far it may take it: the bound, in percent of the
published value. A difference beyond the bound fails, whatever the reason. Reasons add up: the
bound of "steps + pi" is the sum of the two. The bound is stated where the reason is used when it
depends on the problem (the effect of the one-foot steps depends on the profile), and fixed where
it does not (pi = 3.142 is +0.0134 %).
"""


class Reason:
    def __init__(self, text, bound=None):
        """bound: the largest difference the reason explains, in percent (None: the reason needs
        a bound where it is used)."""
        self.text = text
        self.bound = bound

    def __call__(self, bound, text=None):
        """The reason with the bound of one use (and an optional sharper text)."""
        return Reason(text or self.text, bound)

    def __add__(self, other):
        if other is None or other == "":
            return self
        if isinstance(other, str):
            other = Reason(other)
        b = None if self.bound is None or other.bound is None else self.bound + other.bound
        return Reason(self.text + "; " + other.text, b)

    def __radd__(self, other):
        if other is None or other == "":
            return self
        return Reason(other) + self

    def __bool__(self):
        return bool(self.text)

    def label(self):
        return self.text if self.bound is None else f"{self.text}, ≤ {fmt_bound(self.bound)} %"


def fmt_bound(b):
    return f"{b:.2g}" if b < 0.1 else (f"{b:.2f}".rstrip("0").rstrip(".") if b < 10 else f"{b:.0f}")


def printed(value, sig):
    """The bound of a value printed to `sig` significant figures: half a unit of its last digit,
    in percent of the value."""
    import math
    if value == 0:
        return 0.0
    e = math.floor(math.log10(abs(value))) - (sig - 1)
    return 0.5 * 10 ** e / abs(value) * 100


def as_reason(r):
    if r is None or r == "":
        return None
    return r if isinstance(r, Reason) else Reason(r)
