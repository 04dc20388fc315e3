"""Unit factors: the exact ones, and the rounded ones KORVA states it uses.

The exact factors are those of the definitions (1 ft = 0.3048 m, 1 lb = 0.45359237 kg,
g = 9.80665 m/s2). The program's factors are the rounded values listed in the technical manual
(Units and conversions); a problem in SI units is computed both ways and the difference shown.
"""

FT_PER_M = 1 / 0.3048                      # 3.280839895
LBF_PER_KN = 1000 / (0.45359237 * 9.80665)  # 224.8089431
TON_PER_KN = LBF_PER_KN / 2000              # 0.1124044716
PSF_PER_KPA = LBF_PER_KN / FT_PER_M ** 2          # 20.88543423
PCF_PER_KNM3 = LBF_PER_KN / FT_PER_M ** 3         # 6.365880354
PSI_PER_KPA = PSF_PER_KPA / 144             # 0.1450377377
IN_PER_M = 12 * FT_PER_M                     # 39.37007874


class Factors:
    """Input and output factors of one unit system (English: all 1)."""

    def __init__(self, length=1.0, load=1.0, unit_weight=1.0, stress=1.0, modulus_psi=1.0,
                 slump_in=1.0, out_length=1.0, out_load=1.0, out_stress=1.0, out_volume=1.0,
                 ls_load=1 / 2000, ls_move=1.0, tz=1.0, socket_load=1.0, socket_move=12.0,
                 ec_psi=1.0, out_settlement=1.0):
        self.length = length              # input length to ft
        self.load = load                  # input load to tons
        self.unit_weight = unit_weight    # to lb/ft3
        self.stress = stress              # strength, limits to lb/ft2
        self.modulus_psi = modulus_psi    # moduli to lb/in2
        self.slump_in = slump_in          # slump to in
        self.out_length = out_length      # ft to output length
        self.out_load = out_load          # tons to output load
        self.out_stress = out_stress      # lb/ft2 to output stress
        self.out_volume = out_volume      # yd3 to output volume
        self.ls_load = ls_load            # lb to load-settlement load
        self.ls_move = ls_move            # in to load-settlement movement
        self.tz = tz                      # lb/in2 to t-z load transfer
        self.socket_load = socket_load    # tons to socket-curve load
        self.socket_move = socket_move    # ft to socket-curve movement
        self.ec_psi = ec_psi              # concrete modulus input to lb/in2 in the t-z walk
        self.out_settlement = out_settlement  # design-chart settlement input to in


ENGLISH = Factors()

# KORVA's rounded factors (technical manual, Units and conversions).
PROGRAM_SI = Factors(length=3.2808, load=0.1124, unit_weight=6.3659, stress=20.885,
                     modulus_psi=20.885 / 144, slump_in=1000 / 25.4,
                     out_length=1 / 3.2808, out_load=1 / 0.1124, out_stress=1 / 20.885,
                     out_volume=1 / 1.3078, ls_load=4.448 / 1000, ls_move=1 / 39.37, tz=6.895,
                     socket_load=8.896, socket_move=1 / 3.2808, ec_psi=1 / 6.894,
                     out_settlement=39.37)

# The same with the exact factors.
EXACT_SI = Factors(length=FT_PER_M, load=TON_PER_KN, unit_weight=PCF_PER_KNM3, stress=PSF_PER_KPA,
                   modulus_psi=PSI_PER_KPA, slump_in=IN_PER_M,
                   out_length=1 / FT_PER_M, out_load=1 / TON_PER_KN, out_stress=1 / PSF_PER_KPA,
                   out_volume=27 * 0.3048 ** 3, ls_load=1 / LBF_PER_KN, ls_move=1 / IN_PER_M,
                   tz=1 / PSI_PER_KPA, socket_load=1 / TON_PER_KN, socket_move=1 / FT_PER_M,
                   ec_psi=PSI_PER_KPA, out_settlement=IN_PER_M)
