"""The inputs of the verification problems. verify.py writes each one as a project file and runs
it; the committed .kv8d files beside this script are the same projects, for use in the program."""

from independent.project import (Project, Layer, SAND, CLAY, SHALE, ROCK_EITHER, IGM_SAND,
                                 WEAK_ROCK, ROCK, GRAVELLY_SAND, GRAVEL)

P = {}


def add(p):
    assert len(p.title) <= 72, p.title
    P[p.name] = p
    return p


add(Project("01-sand-beta", "Verification 1: sand, beta method, loose over dense, 3 ft shaft, 30 ft",
            water_table=20, load_or_depth=30,
            layers=[Layer(SAND, 10, dict(gamma=120, N=10), side_procedure=2),
                    Layer(SAND, 40, dict(gamma=125, N=30), side_procedure=2)]))

add(Project("02-sand-ko", "Verification 2: sand, earth pressure (Ko) method, 3 ft shaft, 30 ft",
            water_table=10, load_or_depth=30,
            layers=[Layer(SAND, 40, dict(gamma=115, phi=32), side_procedure=1, coef=(0.8, 0.8))]))

add(Project("03-sand-chen-kulhawy", "Verification 3: sand, Chen and Kulhawy method, 3 ft shaft, 30 ft",
            water_table=100, load_or_depth=30,
            layers=[Layer(SAND, 40, dict(gamma=120, N=15), side_procedure=3, coef=(0.6, 0.6))]))

add(Project("04-clay", "Verification 4: clay, alpha method and Nc, 3 ft shaft, 30 ft",
            water_table=100, load_or_depth=30, top_length=5, bottom_length=3,
            layers=[Layer(CLAY, 45, dict(gamma=120, cu=1500))]))

add(Project("05-clay-shale", "Verification 5: clay-shale, alpha method and Nc, 3 ft shaft, 30 ft",
            water_table=100, load_or_depth=30,
            layers=[Layer(SHALE, 40, dict(gamma=125, cu=4000))]))

add(Project("06-gravel", "Verification 6: gravelly sand over gravel, 3 ft shaft, 30 ft",
            water_table=100, load_or_depth=30,
            layers=[Layer(GRAVELLY_SAND, 15, dict(gamma=125, N=25)),
                    Layer(GRAVEL, 40, dict(gamma=130, N=40))]))

add(Project("07-strong-rock", "Verification 7: strong rock socket, 3 ft shaft, 20 ft",
            water_table=100, load_or_depth=20,
            layers=[Layer(ROCK, 30, dict(qu=144000, quc=576000, s=3, t=0, Ds=3, EL=1000000, RQD=100))]))

add(Project("08-decomposed-rock", "Verification 8: decomposed rock, 3 ft shaft, 25 ft",
            water_table=100, load_or_depth=25,
            layers=[Layer(IGM_SAND, 40, dict(gamma=125, N=60, nu=0.3, EL=50000, Ds=3))]))

add(Project("09-weak-rock", "Verification 9: weak rock, rough socket, 3 ft shaft, 20 ft",
            water_table=100, load_or_depth=20,
            layers=[Layer(WEAK_ROCK, 30, dict(qu=20000, icond=1, slump=9, delta_c=30, Ds=3,
                                              EL=200000, RQD=100))]))

add(Project("10-belled-uplift", "Verification 10: belled shaft in uplift, sand, 3 ft stem, 6 ft bell",
            loading=2, uplift_factor=0.75, bell_ratio=2, bell_angle=45, water_table=15,
            load_or_depth=25,
            layers=[Layer(SAND, 40, dict(gamma=120, N=20), side_procedure=2)]))

add(Project("11-si-lrfd", "Verification 11: SI units, clay, LRFD, 1 m shaft, 9.144 m", units=2,
            print_increment=1.5, lrfd=1, d_min=1, ec=25000000, water_table=20, load_or_depth=9.144,
            fs_side=1, fs_base=1,
            layers=[Layer(CLAY, 15, dict(Nc=9, gamma=18, cu=75), phi_side=0.45, phi_base=0.4)]))

add(Project("12-design-load-lrfd", "Verification 12: design load 150 tons, clay, LRFD, 3 ft shaft",
            method=1, lrfd=1, water_table=100, load_or_depth=150, top_length=5, bottom_length=3,
            layers=[Layer(CLAY, 80, dict(gamma=120, cu=1200), dict(gamma=125, cu=2800),
                          phi_side=0.45, phi_base=0.4)]))

add(Project("13-diameter-range-rock", "Verification 13: clay over jointed rock, diameters 3 to 4 ft",
            d_min=3, d_max=4, water_table=8, load_or_depth=22,
            layers=[Layer(CLAY, 10, dict(Nc=9, gamma=118, cu=1800)),
                    Layer(SAND, 14, dict(gamma=122, N=25), side_procedure=2),
                    Layer(ROCK, 50, dict(qu=288000, quc=576000, s=2, t=0.01, Ds=3, EL=1200000,
                                         RQD=80))]))

add(Project("14-length-variation", "Verification 14: sand over clay, lengths 40 to 28 ft, 3 ft shaft",
            water_table=12, load_or_depth=40, length_variation=(28, 3),
            layers=[Layer(SAND, 18, dict(gamma=118, N=18), dict(gamma=122, N=24), side_procedure=2),
                    Layer(CLAY, 60, dict(gamma=120, cu=1600), dict(gamma=124, cu=2600))]))

add(Project("15-design-charts", "Verification 15: design charts, clay, 2 diameters, 3 lengths",
            d_min=3, d_max=4, water_table=100, load_or_depth=36, top_length=5, bottom_length=3,
            charts=(26, 5, 1, [0.25, 0.5, 1.0, 6.0]),
            layers=[Layer(CLAY, 60, dict(gamma=120, cu=1400), dict(gamma=122, cu=2400))]))

add(Project("16-belled-sand-large-base", "Verification 16: belled shaft in compression, sand, large base",
            large_base=1, bell_ratio=2, bell_angle=30, bottom_length=2, water_table=100,
            load_or_depth=30,
            layers=[Layer(SAND, 60, dict(gamma=120, N=40), side_procedure=2)]))

add(Project("17-sand-base-from-phi", "Verification 17: sand without N, base from phi, 5 ft shaft",
            d_min=5, water_table=100, load_or_depth=30,
            layers=[Layer(SAND, 8, dict(gamma=110, phi=29), side_procedure=1, coef=(1.0, 1.0)),
                    Layer(SAND, 16, dict(gamma=115, phi=33), side_procedure=1, coef=(1.0, 1.0)),
                    Layer(SAND, 26, dict(gamma=118, phi=38), side_procedure=1, coef=(0.9, 0.9)),
                    Layer(SAND, 60, dict(gamma=122, phi=42), side_procedure=1, coef=(0.8, 0.8))]))

add(Project("18-clay-large-base", "Verification 18: clay, 7 ft base, 40 tsf cap, alpha at cu/pa 2.5",
            d_min=7, water_table=100, load_or_depth=35, top_length=5,
            layers=[Layer(CLAY, 15, dict(Nc=9, gamma=118, cu=3000)),
                    Layer(CLAY, 25, dict(Nc=9, gamma=120, cu=5292)),
                    Layer(CLAY, 70, dict(Nc=9, gamma=125, cu=10000))]))

add(Project("19-user-limits", "Verification 19: limits on side and base resistance, sand over clay",
            water_table=100, load_or_depth=35,
            layers=[Layer(SAND, 20, dict(gamma=120, N=30), side_procedure=2, side_limit=1000,
                          base_limit=8000),
                    Layer(CLAY, 50, dict(Nc=9, gamma=120, cu=2000), side_limit=800,
                          base_limit=-20000)]))

add(Project("20-rock-weak-and-concrete", "Verification 20: rock below 280 psi over rock stronger than concrete",
            water_table=100, load_or_depth=25,
            layers=[Layer(ROCK, 10, dict(qu=28800, quc=576000, s=4, t=0, Ds=3, EL=300000, RQD=60)),
                    Layer(ROCK, 40, dict(qu=432000, quc=360000, s=4, t=0, Ds=3, EL=1500000, RQD=90))]))

add(Project("21-rock-type-4", "Verification 21: strong rock, side or base (type 4), 3 ft shaft",
            water_table=100, load_or_depth=20,
            layers=[Layer(ROCK_EITHER, 12, dict(qu=86400, quc=576000, s=3, t=0, Ds=3, EL=600000, RQD=100)),
                    Layer(ROCK_EITHER, 40, dict(qu=360000, quc=576000, s=3, t=0, Ds=3, EL=1500000, RQD=100))]))

add(Project("22-defaults-and-blow-counts", "Verification 22: default Ko and m, clay and shale from N",
            water_table=100, load_or_depth=40,
            layers=[Layer(SAND, 10, dict(gamma=115, phi=34), side_procedure=1),
                    Layer(SAND, 20, dict(gamma=120, N=20), side_procedure=3),
                    Layer(CLAY, 30, dict(gamma=120, N=12)),
                    Layer(SHALE, 60, dict(gamma=130, N=40))]))

add(Project("23-belled-uplift-clay", "Verification 23: belled shaft in uplift, clay, 3 ft stem, 7.5 ft bell",
            loading=2, uplift_factor=0.8, bell_ratio=2.5, bell_angle=30, water_table=10,
            load_or_depth=34,
            layers=[Layer(CLAY, 60, dict(gamma=120, cu=2000))]))

add(Project("24-si-sand-charts", "Verification 24: SI units, sand, load-settlement and design charts",
            units=2, print_increment=1, d_min=0.9, d_max=1.2, ec=25000000, water_table=4,
            load_or_depth=12, charts=(9, 3, 0.3, [0.005, 0.015]),
            layers=[Layer(SAND, 20, dict(gamma=19, N=22), side_procedure=2)]))

add(Project("25-si-strong-rock", "Verification 25: SI units, sand over strong rock socket, 1 m shaft",
            units=2, print_increment=1, d_min=1, ec=27000000, water_table=2, load_or_depth=9,
            layers=[Layer(SAND, 4, dict(gamma=19, N=20), side_procedure=2),
                    Layer(ROCK, 20, dict(qu=10000, quc=30000, s=1, t=0, Ds=1, EL=8000000, RQD=95))]))

add(Project("26-si-weak-rock-smooth", "Verification 26: SI units, smooth weak-rock socket, RQD 60",
            units=2, print_increment=1, d_min=1, ec=27000000, water_table=50, load_or_depth=8,
            layers=[Layer(WEAK_ROCK, 15, dict(qu=2000, icond=2, slump=0.175, delta_c=30, Ds=1,
                                              EL=1500000, RQD=60))]))

add(Project("27-si-decomposed-design-load", "Verification 27: SI units, decomposed rock, design load 2500 kN",
            units=2, method=1, print_increment=1, d_min=1, ec=27000000, water_table=50,
            load_or_depth=2500, fs_side=2, fs_base=3,
            layers=[Layer(IGM_SAND, 25, dict(gamma=20, N=55, nu=0.3, EL=150000, Ds=1))]))

# ---- the GEC-10 2018 / AASHTO LRFD method set ----------------------------------------------
G18 = "GEC-10 2018"

add(Project("28-gec10-beta-e4", "Verification 28: GEC-10 2018, rational beta per step (E1, E4), 4 ft",
            method_set=G18, d_min=4, water_table=10, load_or_depth=40, top_length=10.5,
            layers=[Layer(SAND, 10, dict(gamma=120, N=24)),
                    Layer(SAND, 45, dict(gamma=125, N=24)),
                    Layer(SAND, 60, dict(gamma=125, N=24), dict(gamma=125, N=36))]))

add(Project("29-gec10-scour-e2", "Verification 29: GEC-10 2018, 8 ft scour (E2), comparison of method sets",
            method_set=G18, scour_depth=8, compare_sets=True, d_min=4, water_table=0,
            load_or_depth=40,
            layers=[Layer(SAND, 20, dict(gamma=125, N=15), dict(gamma=125, N=25)),
                    Layer(SAND, 40, dict(gamma=125, phi=36, N=22)),
                    Layer(CLAY, 60, dict(gamma=120, cu=1800))]))

add(Project("30-gec10-clay-e6", "Verification 30: GEC-10 2018, clay: UU, CIUC, alpha warnings (E6, E11)",
            method_set=G18, d_min=4, water_table=100, load_or_depth=50, top_length=0.5,
            layers=[Layer(CLAY, 40, dict(gamma=125, cu=1500)),
                    Layer(CLAY, 60, dict(gamma=125, cu=2000), strength_test="CIUC"),
                    Layer(CLAY, 70, dict(gamma=125, cu=250), dict(gamma=125, cu=1250), strength_test="CIUC"),
                    Layer(CLAY, 80, dict(gamma=125, cu=3900), dict(gamma=125, cu=5900), strength_test="CIUC")]))

add(Project("31-gec10-uc-rock-e9", "Verification 31: GEC-10 2018, scour in a slice, UC clay, rock C (E9)",
            method_set=G18, scour_depth=6.3, d_min=4, water_table=0, load_or_depth=40,
            layers=[Layer(SAND, 10, dict(gamma=125, N=30), side_limit=40),
                    Layer(CLAY, 30, dict(gamma=120, cu=1500), dict(gamma=120, cu=2500), strength_test="UC"),
                    Layer(ROCK, 40, dict(qu=250000, quc=576000, s=4, t=0, Ds=4, EL=1000000, RQD=100)),
                    Layer(ROCK_EITHER, 60, dict(qu=100000, quc=576000, s=4, t=0, Ds=4, EL=1000000, RQD=100),
                          dict(qu=200000, quc=150000, s=4, t=0, Ds=4, EL=1000000, RQD=100), rock_c=1.9)]))

add(Project("32-gec10-sand-base-e8", "Verification 32: GEC-10 2018, sand base from the mean N (E8), 4 ft",
            method_set=G18, compare_sets=True, d_min=4, large_base=1, water_table=100,
            load_or_depth=38, length_variation=(30, 8),
            layers=[Layer(SAND, 30, dict(gamma=120, N=20), side_procedure=2),
                    Layer(SAND, 32, dict(gamma=120, N=28)), Layer(SAND, 34, dict(gamma=120, N=34)),
                    Layer(SAND, 36, dict(gamma=120, N=40)), Layer(SAND, 38, dict(gamma=120, N=55)),
                    Layer(SAND, 40, dict(gamma=120, N=48)), Layer(SAND, 42, dict(gamma=120, N=56)),
                    Layer(SAND, 44, dict(gamma=120, N=62)), Layer(SAND, 46, dict(gamma=120, N=70)),
                    Layer(SAND, 60, dict(gamma=120, N=20))]))

add(Project("33-gec10-lrfd-design-load", "Verification 33: GEC-10 2018, LRFD design load 190 tons (E11)",
            method_set=G18, compare_sets=True, method=1, lrfd=1, d_min=4, bottom_length=4,
            water_table=0, load_or_depth=190, fs_side=2.5, fs_base=3,
            layers=[Layer(SAND, 30, dict(gamma=125, N=20), phi_side=0.55, phi_base=0.5),
                    Layer(CLAY, 70, dict(gamma=125, cu=2000), strength_test="CIUC", phi_side=0.45,
                          phi_base=0.4)]))

add(Project("34-gec10-sand-edges", "Verification 34: GEC-10 2018, sand: Kp and OCR limits, m = 0.8 (E3, E5)",
            method_set=G18, d_min=3, water_table=100, load_or_depth=70,
            layers=[Layer(SAND, 20, dict(gamma=120, phi=30, N=10)),
                    Layer(SAND, 60, dict(gamma=120, phi=38, N=10)),
                    Layer(SAND, 90, dict(gamma=120, N=32), sand_m=0.8)]))

add(Project("35-gec10-si-uplift-bell", "Verification 35: GEC-10 2018, SI, uplift of a belled shaft, scour 1.5 m",
            method_set=G18, units=2, scour_depth=1.5, loading=2, uplift_factor=0.8, bell_ratio=2,
            bell_angle=45, d_min=1, ec=25000000, print_increment=1, water_table=3, load_or_depth=12,
            layers=[Layer(SAND, 6, dict(gamma=19, N=18), dict(gamma=19.5, N=26)),
                    Layer(CLAY, 25, dict(gamma=18.5, cu=80), dict(gamma=19, cu=140), strength_test="UC"),
                    Layer(GRAVEL, 30, dict(gamma=20, N=40))]))

add(Project("36-gec10-scour-1999-types", "Verification 36: GEC-10 2018, scour through gravel and decomposed rock",
            method_set=G18, scour_depth=6.6, compare_sets=True, d_min=3, water_table=2,
            load_or_depth=30,
            layers=[Layer(GRAVELLY_SAND, 12, dict(gamma=125, N=30)),
                    Layer(GRAVEL, 20, dict(gamma=130, N=40)),
                    Layer(SHALE, 26, dict(gamma=125, cu=4000)),
                    Layer(IGM_SAND, 60, dict(gamma=125, N=60, nu=0.3, EL=50000, Ds=3))]))

# ---- further computation paths of the 1999 methods -----------------------------------------

add(Project("37-uplift-straight", "Verification 37: straight shaft in uplift, sand over clay",
            loading=2, uplift_factor=0.7, water_table=12, load_or_depth=30,
            layers=[Layer(SAND, 14, dict(gamma=118, N=22), side_procedure=2),
                    Layer(CLAY, 60, dict(gamma=122, cu=1700), dict(gamma=124, cu=2300))]))

add(Project("38-lrfd-layers-tz-depths", "Verification 38: LRFD over three layers, t-z at own depths",
            lrfd=1, top_length=2.5, bottom_length=2.5, water_table=8, load_or_depth=30,
            tz_depths=[4, 10.5, 12, 18, 26],
            layers=[Layer(SAND, 12, dict(gamma=118, N=20), side_procedure=2, phi_side=0.55, phi_base=0.5),
                    Layer(CLAY, 25, dict(gamma=120, cu=1500), phi_side=0.45, phi_base=0.4),
                    Layer(SAND, 45, dict(gamma=125, N=55), side_procedure=2, phi_side=0.6, phi_base=0.45)]))

add(Project("39-si-clay-nc-exclusions", "Verification 39: SI clay, Nc between its ends, SI exclusions",
            units=2, d_min=1.2, top_length=1.5, bottom_length=0.5, ec=25000000, print_increment=0.5,
            water_table=20, load_or_depth=3.5,
            layers=[Layer(CLAY, 1.5, dict(gamma=18, cu=60)),
                    Layer(CLAY, 4, dict(gamma=18.5, cu=80), dict(gamma=18.5, cu=90)),
                    Layer(CLAY, 12, dict(gamma=19, cu=100))]))

add(Project("40-water-in-gravel-shale-igm", "Verification 40: water in gravel and shale, decomposed rock E from N",
            water_table=4, load_or_depth=34,
            layers=[Layer(GRAVELLY_SAND, 10, dict(gamma=125, N=30)),
                    Layer(SHALE, 18, dict(gamma=126, cu=3500)),
                    Layer(GRAVEL, 26, dict(gamma=132, N=45)),
                    Layer(IGM_SAND, 60, dict(gamma=128, N=50, nu=0.3, Ds=3), dict(gamma=130, N=70, nu=0.3, Ds=3))]))

add(Project("41-rock-switches", "Verification 41: rock at 280 and 1000 psi, concrete weaker than rock",
            water_table=100, load_or_depth=30,
            layers=[Layer(ROCK, 6, dict(qu=40320, quc=576000, s=3, t=0, Ds=3, EL=500000, RQD=100)),
                    Layer(ROCK, 12, dict(qu=40400, quc=576000, s=3, t=0, Ds=3, EL=500000, RQD=100)),
                    Layer(ROCK, 18, dict(qu=300000, quc=144000, s=3, t=0, Ds=3, EL=800000, RQD=100)),
                    Layer(ROCK_EITHER, 24, dict(qu=144000, quc=576000, s=3, t=0, Ds=3, EL=800000, RQD=100)),
                    Layer(ROCK_EITHER, 60, dict(qu=144100, quc=576000, s=3, t=0, Ds=3, EL=800000, RQD=100))]))

add(Project("42-socket-soft-rock", "Verification 42: sand and clay over soft rock, large socket movements",
            water_table=100, load_or_depth=30, length_variation=(22, 4),
            layers=[Layer(SAND, 8, dict(gamma=118, N=15), side_procedure=2),
                    Layer(CLAY, 16, dict(gamma=120, cu=1200)),
                    Layer(ROCK, 60, dict(qu=200000, quc=576000, s=3, t=0, Ds=3, EL=20000, RQD=100))]))

add(Project("43-socket-long", "Verification 43: rock from the surface, Ls/Ds up to 25, Ec/Em below 10",
            d_min=2, water_table=100, load_or_depth=50, length_variation=(30, 10),
            layers=[Layer(ROCK, 70, dict(qu=200000, quc=576000, s=2, t=0, Ds=2, EL=1000000, RQD=100))]))

add(Project("44-socket-ec-em-rows", "Verification 44: soft jointed rock over stiff rock, Ec/Em 42 to 6545",
            d_min=2, water_table=100, load_or_depth=40, length_variation=(16, 2),
            layers=[Layer(ROCK, 20, dict(qu=100000, quc=576000, s=2, t=0, Ds=2, EL=5000, RQD=20)),
                    Layer(ROCK, 80, dict(qu=300000, quc=576000, s=2, t=0, Ds=2, EL=1000000, RQD=100))]))

add(Project("45-rock-tip-at-top", "Verification 45: sand over strong rock, the tip at the rock's top",
            water_table=100, load_or_depth=20,
            layers=[Layer(SAND, 20, dict(gamma=120, N=25), side_procedure=2),
                    Layer(ROCK, 50, dict(qu=144000, quc=576000, s=3, t=0, Ds=3, EL=1000000, RQD=90))]))

add(Project("46-weak-rough-open", "Verification 46: weak rock, rough, open joints, varying, slump 6 in",
            water_table=100, load_or_depth=30,
            layers=[Layer(WEAK_ROCK, 50, dict(qu=15000, icond=3, slump=6, delta_c=30, Ds=3, EL=100000, RQD=40),
                          dict(qu=30000, icond=3, slump=6, delta_c=30, Ds=3, EL=300000, RQD=80))]))

add(Project("47-weak-smooth-open-high", "Verification 47: weak rock, smooth, open joints, charts' upper ends",
            water_table=100, load_or_depth=16,
            layers=[Layer(WEAK_ROCK, 40, dict(qu=120000, icond=4, slump=4, delta_c=32, Ds=3, EL=1000000, RQD=90))]))

add(Project("48-weak-smooth-low", "Verification 48: weak rock, smooth, charts' lower ends, zc at 40 ft",
            water_table=100, load_or_depth=80,
            layers=[Layer(WEAK_ROCK, 100, dict(qu=8000, icond=2, slump=10, delta_c=28, Ds=3, EL=10000, RQD=100))]))

add(Project("49-gec10-asd-design-load", "Verification 49: GEC-10 2018, ASD design load of 150 tons",
            method_set=G18, compare_sets=True, method=1, d_min=3, water_table=15, load_or_depth=150,
            fs_side=2.5, fs_base=3,
            layers=[Layer(SAND, 25, dict(gamma=120, N=16), dict(gamma=125, N=28)),
                    Layer(CLAY, 80, dict(gamma=122, cu=1400), dict(gamma=126, cu=3000), strength_test="UC")]))

add(Project("50-fhwa1999-with-scour", "Verification 50: FHWA 1999 with a scour depth, compared with 2018",
            scour_depth=5, compare_sets=True, d_min=3, water_table=6, load_or_depth=35,
            layers=[Layer(SAND, 15, dict(gamma=118, N=14), side_procedure=2),
                    Layer(CLAY, 60, dict(gamma=121, cu=1600))]))

# ---- the GEC-10 2018 set on layer means (settings key gec10.evaluation = layer_mean) ---------
LM = {"gec10.evaluation": "layer_mean"}

add(Project("51-gec10-layer-means", "Verification 51: GEC-10 2018 layer means, sand/clay/sand, 6 ft scour",
            method_set=G18, scour_depth=6, lrfd=1, d_min=4, water_table=0, load_or_depth=45,
            layers=[Layer(SAND, 20, dict(gamma=125, N=12), dict(gamma=125, N=22), side_procedure=2,
                          phi_side=0.55, phi_base=0.5),
                    Layer(CLAY, 35, dict(gamma=120, cu=1500), dict(gamma=120, cu=2500), strength_test="UC",
                          phi_side=0.45, phi_base=0.4),
                    Layer(SAND, 70, dict(gamma=130, N=30), dict(gamma=130, N=40), side_procedure=2,
                          phi_side=0.55, phi_base=0.5)],
            settings=LM))

add(Project("52-gec10-lm-scour-e2", "Verification 52: GEC-10 2018 layer means, 8 ft scour (E2), phi' rounded",
            method_set=G18, scour_depth=8, compare_sets=True, d_min=4, water_table=0,
            load_or_depth=40,
            layers=[Layer(SAND, 20, dict(gamma=125, N=15), dict(gamma=125, N=25)),
                    Layer(SAND, 40, dict(gamma=125, phi=36, N=22)),
                    Layer(CLAY, 60, dict(gamma=120, cu=1800))],
            settings={**LM, "gec10.round_phi": "1"}))

add(Project("53-gec10-lm-e11", "Verification 53: GEC-10 2018 layer means, E11, factored load 190 tons",
            method_set=G18, compare_sets=True, lrfd=1, d_min=4, water_table=0, load_or_depth=50,
            layers=[Layer(SAND, 30, dict(gamma=125, N=20), phi_side=0.55, phi_base=0.5),
                    Layer(CLAY, 70, dict(gamma=125, cu=2000), strength_test="CIUC", phi_side=0.45,
                          phi_base=0.4)],
            settings={**LM, "load.factored": "190"}))

add(Project("54-gec10-lm-e11-round-phi", "Verification 54: GEC-10 2018 layer means, E11, phi' rounded, 1B excluded",
            method_set=G18, lrfd=1, d_min=4, bottom_length=4, water_table=0, load_or_depth=50,
            layers=[Layer(SAND, 30, dict(gamma=125, N=20), phi_side=0.55, phi_base=0.5),
                    Layer(CLAY, 70, dict(gamma=125, cu=2000), strength_test="CIUC", phi_side=0.45,
                          phi_base=0.4)],
            settings={**LM, "gec10.round_phi": "1", "load.factored": "200"}))

add(Project("55-gec10-scour-in-decomposed-rock", "Verification 55: GEC-10 2018, decomposed rock cut by a 4.5 ft scour",
            method_set=G18, scour_depth=4.5, d_min=3, water_table=10, load_or_depth=20,
            layers=[Layer(IGM_SAND, 50, dict(gamma=125, N=50, nu=0.3, EL=50000, Ds=3))]))

add(Project("56-sand-beta-limit", "Verification 56: sand, beta entered as 1.2, side at its 2.1 tsf limit",
            water_table=100, load_or_depth=40,
            layers=[Layer(SAND, 60, dict(gamma=125, N=30), side_procedure=2, coef=(1.2, 1.2))]))

add(Project("57-weak-smooth-corner", "Verification 57: clay over smooth weak rock, slump 5 in, zc 40 ft",
            water_table=100, load_or_depth=80,
            layers=[Layer(CLAY, 70, dict(gamma=120, cu=2000)),
                    Layer(WEAK_ROCK, 100, dict(qu=40000, icond=2, slump=5, delta_c=30, Ds=3, EL=200000, RQD=100))]))
