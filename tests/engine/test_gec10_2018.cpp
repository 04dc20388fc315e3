// The GEC-10 2018 method set, equation by equation: worked examples computed by hand from
// the published equations (pa = 2116 lb/ft2, pi exact, 4 significant figures), in the
// per-depth form and in the layer-mean form (the chain on a layer's means).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "capacity/gec10_2018.h"
#include "capacity/gec10_layer_mean.h"

namespace korva::gec10 {
namespace {

constexpr double kPiExact = 3.14159265358979323846;

// Relative closeness to a value printed with 4 significant figures.
void expect_4sf(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, std::fabs(want) * 6e-4 + 1e-9) << what;
}

// A sand profile with a total unit weight of 120 lb/ft3 to the water table at 10 ft and
// 62.6 lb/ft3 submerged below it.
double e1_stress(double z) { return z <= 10 ? 120 * z : 1200 + 62.6 * (z - 10); }

TEST(Gec10Sand, E1CorrectedBlowCountsAndFrictionAngle) {
  const struct {
    double z, N, sigv, CN, N1;
  } samples[] = {
      {22, 18, 1951.2, 1.041, 18.74},
      {27, 24, 2264.2, 0.9667, 23.20},
      {32, 20, 2577.2, 0.9061, 18.12},
      {37, 26, 2890.2, 0.8556, 22.25},
  };
  double sum = 0;
  for (const auto& s : samples) {
    EXPECT_NEAR(e1_stress(s.z), s.sigv, 1e-9);
    expect_4sf(overburden_factor(s.sigv), s.CN, "C_N");
    expect_4sf(corrected_blow_count(s.N, s.sigv), s.N1, "(N1)60");
    sum += corrected_blow_count(s.N, s.sigv);
  }
  expect_4sf(sum / 4, 20.58, "mean (N1)60");
  expect_4sf(friction_angle(sum / 4), 39.58, "phi'");
  // The correction is limited to 2 at shallow depth: sqrt(2116/480) = 2.100.
  EXPECT_DOUBLE_EQ(overburden_factor(480), 2.0);
  EXPECT_DOUBLE_EQ(overburden_factor(0), 2.0);  // no stress: the limit, no division
  EXPECT_DOUBLE_EQ(friction_angle(0), 0.0);      // no blow count: no angle, no logarithm of 0
}

TEST(Gec10Sand, E2PreAndPostScourStressesPerDepth) {
  // B = 4 ft; sand 20 to 40 ft, submerged (62.6 lb/ft3) from the surface; scour 8 ft;
  // N60 = 22, m = 0.6, phi' = 36 given.
  const double zs = 8;
  // At the layer's mean stresses (the layer-mean reading of the same chain).
  const SandSide mean = sand_side(22, 62.6 * 30, 62.6 * 22, 0.6, 36);
  expect_4sf(mean.sigv_pre, 1878, "sigv pre");
  expect_4sf(mean.sigv_post, 1377, "sigv post");
  expect_4sf(mean.sigma_p, 6354, "sigma'p");
  expect_4sf(mean.OCR, 3.384, "OCR");
  expect_4sf(mean.K.K0, 0.8439, "K0");
  expect_4sf(mean.K.Kp, 3.852, "Kp");
  expect_4sf(mean.beta, 0.6131, "beta");
  expect_4sf(mean.fs, 844.4, "fs");
  expect_4sf(kPiExact * 4 * 20 * mean.fs / 2000, 106.1, "RSN layer mean");

  // Per depth: twenty one-foot slices evaluated at their middles.
  double R = 0;
  for (int k = 0; k < 20; ++k) {
    const double z = 20.5 + k;
    R += kPiExact * 4 * sand_side(22, 62.6 * z, 62.6 * (z - zs), 0.6, 36).fs / 2000;
  }
  expect_4sf(R, 104.7, "RSN per depth");

  // The overconsolidation ratio belongs to the ground before scour: taken from the
  // post-scour stress it would be 4.614 and fs 1013 lb/ft2.
  const SandSide wrong = sand_side(22, 62.6 * 22, 62.6 * 22, 0.6, 36);
  expect_4sf(wrong.OCR, 4.614, "OCR from the post-scour stress");
  EXPECT_GT(wrong.fs, 1000);
  EXPECT_LT(mean.fs, 850);
}

TEST(Gec10Sand, E3FloorOfOcrAndPassiveLimit) {
  // A preconsolidation stress below the overburden: OCR floored at 1.
  const SandSide s = sand_side(10, 6000, 6000, 0.6, 38);
  expect_4sf(s.sigma_p, 3959, "sigma'p");
  EXPECT_DOUBLE_EQ(s.OCR, 1.0);
  expect_4sf(s.K.K, 0.3843, "K0 at OCR 1");
  // K0 above the passive coefficient is limited to it.
  const EarthPressure e = earth_pressure(30, 60);
  expect_4sf(e.K0, 3.873, "K0 before the limit");
  EXPECT_NEAR(e.K, 3.0, 1e-12);
  EXPECT_TRUE(e.at_passive);
  EXPECT_FALSE(earth_pressure(30, 2).at_passive);
}

TEST(Gec10Sand, E4SingleStepAndFrictionAngleFromBlowCount) {
  const double sigv = e1_stress(31);
  expect_4sf(sigv, 2514.6, "sigv");
  const SandSide s = sand_side(24, sigv, sigv, 0.6, 0);
  EXPECT_FALSE(s.phi_given);
  expect_4sf(s.N1_60, 22.02, "(N1)60");
  expect_4sf(s.phi_deg, 39.85, "phi'");
  expect_4sf(s.sigma_p, 6695, "sigma'p");
  expect_4sf(s.OCR, 2.662, "OCR");
  expect_4sf(s.K.K, 0.6727, "K0");
  expect_4sf(s.beta, 0.5615, "beta");
  expect_4sf(s.fs, 1412, "fs");
  // Silty sand, m = 0.8, raises the preconsolidation stress: 0.47 pa 24^0.8.
  expect_4sf(preconsolidation_stress(24, 0.8), 0.47 * 2116 * std::pow(24, 0.8), "m 0.8");
  // A stress removed entirely by scour leaves no side resistance.
  EXPECT_EQ(sand_side(24, sigv, -10, 0.6, 0).fs, 0.0);
}

TEST(Gec10Clay, E6ConversionPairsAndAlpha) {
  const struct {
    StrengthTest test;
    double ratio, su_ciuc, alpha, fs, R;
  } cases[] = {
      {StrengthTest::kUU, 0.8003, 1874, 0.4919, 922.0, 86.90},
      {StrengthTest::kUC, 0.7792, 1925, 0.4869, 937.2, 88.33},
      {StrengthTest::kCIUC, 1.0, 1500, 0.5398, 809.7, 0},
  };
  for (const auto& c : cases) {
    const ClaySide s = clay_side(1500, 2500, c.test);
    ASSERT_TRUE(s.conversion.valid);
    expect_4sf(s.conversion.ratio, c.ratio, "ratio");
    expect_4sf(s.conversion.su_ciuc, c.su_ciuc, "su,CIUC");
    expect_4sf(s.alpha, c.alpha, "alpha");
    expect_4sf(s.fs, c.fs, "fs");
    if (c.R > 0) expect_4sf(kPiExact * 4 * 15 * s.fs / 2000, c.R, "R, B 4 ft over 15 ft");
    EXPECT_FALSE(s.alpha_above_1);
  }
  // Low strength: alpha beyond 1 is reported, not clipped; high strength: beyond 2.5 pa.
  expect_4sf(clay_alpha(300), 1.499, "alpha at 300");
  EXPECT_TRUE(clay_side(300, 100, StrengthTest::kCIUC).alpha_above_1);
  const ClaySide stiff = clay_side(4000, 2500, StrengthTest::kCIUC);
  expect_4sf(stiff.alpha, 0.3899, "alpha at 4000");
  expect_4sf(stiff.fs, 1560, "fs at 4000");
  EXPECT_FALSE(stiff.strength_above_range);
  EXPECT_TRUE(clay_side(6000, 2500, StrengthTest::kCIUC).strength_above_range);
}

TEST(Gec10Clay, ConversionWithoutAPositiveRatioIsRefused) {
  // UU: the ratio reaches 0 at su/sigv = 10^(-0.911/0.499) = 0.01494; UC at 0.01817.
  EXPECT_FALSE(ciuc_strength(14, 1000, StrengthTest::kUU).valid);
  EXPECT_TRUE(ciuc_strength(16, 1000, StrengthTest::kUU).valid);
  EXPECT_FALSE(ciuc_strength(18, 1000, StrengthTest::kUC).valid);
  EXPECT_TRUE(ciuc_strength(19, 1000, StrengthTest::kUC).valid);
  // No strength, or no stress to relate it to.
  EXPECT_FALSE(ciuc_strength(0, 1000, StrengthTest::kUU).valid);
  EXPECT_FALSE(ciuc_strength(1500, 0, StrengthTest::kUC).valid);
  EXPECT_FALSE(ciuc_strength(0, 1000, StrengthTest::kCIUC).valid);
  const ClaySide none = clay_side(0, 1000, StrengthTest::kUU);
  EXPECT_EQ(none.fs, 0.0);
  EXPECT_EQ(none.alpha, 0.0);
  // A strength above 1.5 sigv gives a ratio above 1: the CIUC strength is the smaller.
  const StrengthConversion high = ciuc_strength(2000, 1000, StrengthTest::kUU);
  EXPECT_GT(high.ratio, 1);
  EXPECT_LT(high.su_ciuc, 2000);
}

TEST(Gec10Base, E8MeanBlowCountLimitAndNoDiameterReduction) {
  const double A = kPiExact / 4 * 16;
  std::vector<double> N(60, 0.0);
  const std::vector<int> soil(60, 1);
  N[21] = 28, N[22] = 34, N[23] = 40, N[24] = 55;
  const double mean = mean_blow_count_below(N, soil, 20, 4);
  EXPECT_DOUBLE_EQ(mean, 39.25);
  expect_4sf(sand_base_unit(mean), 23.55, "qBN");
  expect_4sf(A * sand_base_unit(mean), 295.9, "RBN");
  expect_4sf(0.5 * A * sand_base_unit(mean), 148.0, "phi RBN");
  // Averaged first, then limited: 0.6 x 59 = 35.4 tsf is limited to 30.
  N[21] = 48, N[22] = 56, N[23] = 62, N[24] = 70;
  EXPECT_DOUBLE_EQ(sand_base_unit(mean_blow_count_below(N, soil, 20, 4)), 30.0);
  expect_4sf(A * 30, 377.0, "RBN at the limit");
  // Strong rock below a soil base counts with the last blow count of soil.
  std::vector<int> rock = soil;
  rock[23] = rock[24] = 0;
  EXPECT_DOUBLE_EQ(mean_blow_count_below(N, rock, 20, 4), (48 + 56 + 56 + 56) / 4.0);
  EXPECT_EQ(sand_base_unit(0), 0.0);
  EXPECT_DOUBLE_EQ(mean_blow_count_below(N, soil, 20, 0), 48);  // a zone of at least one step
  EXPECT_DOUBLE_EQ(mean_blow_count_below(N, soil, 100, 4), 0);  // below the table: nothing
}

TEST(Gec10Rock, E9SideResistanceOfANormalSocket) {
  const double qu = 250000;
  expect_4sf(rock_side(qu, 1.0), 23000, "fs");
  expect_4sf(rock_side(qu, 1.0) / 2000, 11.50, "fs tsf");
  expect_4sf(kPiExact * 4 * 10 * rock_side(qu, 1.0) / 2000, 1445, "R, B 4 ft over 10 ft");
  expect_4sf(rock_side(qu, 1.9), 1.9 * 23000, "roughened socket");
  EXPECT_EQ(rock_side(0, 1.0), 0.0);
  EXPECT_EQ(rock_side(-5, 1.0), 0.0);
}

TEST(Gec10Layers, E11SandOverClayChain) {
  // B = 4 ft, tip at 50 ft, submerged 62.6 lb/ft3. Sand 0-30 ft (N60 = 20, mean (N1)60
  // 31.21), clay 30-50 ft (su,CIUC = 2000 lb/ft2); the chain at the layers' mean values.
  const SandSide sand = sand_side(20, 939, 939, 0.6, friction_angle(31.21));
  expect_4sf(sand.phi_deg, 41.25, "phi'");
  expect_4sf(sand.sigma_p, 6001, "sigma'p");
  expect_4sf(sand.OCR, 6.391, "OCR");
  expect_4sf(sand.K.K0, 1.157, "K0");
  expect_4sf(sand.K.Kp, 4.870, "Kp");
  expect_4sf(sand.beta, 1.015, "beta");
  expect_4sf(sand.fs, 953.0, "fs sand");
  const double R_sand = kPiExact * 4 * 30 * sand.fs / 2000;
  expect_4sf(R_sand, 179.6, "RSN sand");

  const ClaySide clay = clay_side(2000, 62.6 * 40, StrengthTest::kCIUC);
  expect_4sf(clay.alpha, 0.4799, "alpha");
  expect_4sf(clay.fs, 959.7, "fs clay");
  const double R_clay = kPiExact * 4 * 20 * clay.fs / 2000;
  expect_4sf(R_clay, 120.6, "RSN clay");

  // The clay base keeps the 1999 method: Nc = 9 at 50 ft under a 4 ft base, 9 tsf.
  const double R_base = kPiExact / 4 * 16 * 9;
  expect_4sf(R_base, 113.1, "RBN");
  expect_4sf(R_sand + R_clay + R_base, 413.3, "nominal");
  const double factored = 0.55 * R_sand + 0.45 * R_clay + 0.40 * R_base;
  expect_4sf(factored, 198.3, "factored");
  EXPECT_GE(factored, 190);
  EXPECT_LT(factored, 200);
}


// ---- The layer-mean form -------------------------------------------------------------

// A sand sample (or slice middle) of the given blow count and stresses, as the per-depth chain
// sees it.
SideAt sand_slice(double N, double pre, double post) {
  SideAt s;
  s.kind = SideAt::kSand;
  s.sand = sand_side(N, pre, post, 0.6, 0);
  s.fs = s.sand.fs;
  return s;
}

TEST(Gec10LayerMean, E1MeanOfTheCorrectedBlowCountsAndItsScatter) {
  // Four samples of equal weight: phi' from the mean of the products C_N N60 (not from the
  // product of the means), the coefficient of variation with the population divisor n.
  SliceSums sums;
  const double z[] = {22, 27, 32, 37}, N[] = {18, 24, 20, 26};
  for (int i = 0; i < 4; ++i) sums.add(sand_slice(N[i], e1_stress(z[i]), e1_stress(z[i])), z[i] - 0.5, 1);
  const SideAt m = layer_mean_side(sums, SideAt::kSand, 0.6, false);
  ASSERT_TRUE(m.layer_mean);
  expect_4sf(m.sand.N1_60, 20.58, "mean (N1)60");
  expect_4sf(m.N1_60_cov, 0.1061, "COV of (N1)60");
  expect_4sf(m.sand.phi_deg, 39.58, "phi' from the mean");
  EXPECT_DOUBLE_EQ(m.sand.N60, 22);
  EXPECT_DOUBLE_EQ(m.sand.sigv_pre, (1951.2 + 2264.2 + 2577.2 + 2890.2) / 4);
  EXPECT_NE(m.sand.N1_60, m.sand.N60 * m.sand.CN);  // the mean of products
  // The means' chain, not the mean of the per-depth results.
  double fs_mean = 0;
  for (int i = 0; i < 4; ++i) fs_mean += sand_side(N[i], e1_stress(z[i]), e1_stress(z[i]), 0.6, 0).fs / 4;
  EXPECT_GT(std::fabs(m.fs - fs_mean), 1.0);
  EXPECT_EQ(population_cov(0, 0, 4), 0.0);   // no mean: no division
  EXPECT_EQ(population_cov(5, 25, 0), 0.0);  // no weight
}

TEST(Gec10LayerMean, E11SandFromItsSamplesAndTheRoundedAngle) {
  // E11: sand 0-30 ft, submerged 62.6 lb/ft3, N60 = 20 sampled at 5, 10, 15, 20 and 25 ft;
  // (N1)60 40.00 (C_N limited to 2), 36.77, 30.02, 26.00, 23.26: mean 31.21, COV 20.26 %.
  SliceSums sums;
  for (double z : {5.0, 10.0, 15.0, 20.0, 25.0}) sums.add(sand_slice(20, 62.6 * z, 62.6 * z), z - 0.5, 1);
  const SideAt samples = layer_mean_side(sums, SideAt::kSand, 0.6, false);
  expect_4sf(samples.sand.N1_60, 31.21, "mean (N1)60");
  expect_4sf(samples.N1_60_cov, 0.2026, "COV");
  expect_4sf(samples.sand.phi_deg, 41.25, "phi'");
  // The layer's mean stress is that of the whole 30 ft (939 lb/ft2), not of the samples.
  const double sigv = 62.6 * 15;
  const SandSide s = sand_chain(20, samples.sand.N1_60, samples.sand.CN, sigv, sigv, 0.6, 0, false);
  expect_4sf(s.sigma_p, 6001, "sigma'p");
  expect_4sf(s.OCR, 6.391, "OCR");
  expect_4sf(s.K.K0, 1.157, "K0");
  expect_4sf(s.beta, 1.015, "beta");
  expect_4sf(s.fs, 953.0, "fs");
  expect_4sf(kPiExact * 4 * 30 * s.fs / 2000, 179.6, "RSN");
  // The manual's switch: phi' to a whole degree, 41, gives 178.7 tons; a given angle stays.
  const SandSide r = sand_chain(20, samples.sand.N1_60, samples.sand.CN, sigv, sigv, 0.6, 0, true);
  EXPECT_DOUBLE_EQ(r.phi_deg, 41);
  EXPECT_TRUE(r.phi_rounded);
  expect_4sf(r.phi_unrounded, 41.25, "phi' before rounding");
  expect_4sf(kPiExact * 4 * 30 * r.fs / 2000, 178.7, "RSN, phi' rounded");
  EXPECT_DOUBLE_EQ(sand_chain(20, 31.21, 1, sigv, sigv, 0.6, 36.6, true).phi_deg, 36.6);
  EXPECT_DOUBLE_EQ(whole_degree(39.5), 40);
  EXPECT_DOUBLE_EQ(whole_degree(39.49), 39);
}

TEST(Gec10LayerMean, ClayAlphaFromTheMeanCiucStrength) {
  // Two slices, su,CIUC 1000 and 3000 lb/ft2: alpha of the mean 2000 (E11's 0.4799, fs 959.7),
  // not the mean of the two alphas.
  SliceSums sums;
  for (double su : {1000.0, 3000.0}) {
    SideAt c;
    c.kind = SideAt::kClay;
    c.clay = clay_side(su, 2500, StrengthTest::kCIUC);
    sums.add(c, su / 1000, 1);
  }
  const SideAt m = layer_mean_side(sums, SideAt::kClay, 0.6, false);
  expect_4sf(m.clay.alpha, 0.4799, "alpha");
  expect_4sf(m.clay.fs, 959.7, "fs");
  EXPECT_NEAR((clay_alpha(1000) + clay_alpha(3000)) / 2, 0.5398, 1e-4);
  EXPECT_DOUBLE_EQ(m.mean_top, 1);
  EXPECT_DOUBLE_EQ(m.mean_bottom, 4);  // the last slice's bottom (the slices need not touch)
  // A converted strength: the mean of the slices' CIUC strengths, each converted at its own
  // stress (E6: UU 1500 at 2500 lb/ft2 is 1874 lb/ft2).
  SliceSums uu;
  SideAt c;
  c.kind = SideAt::kClay;
  c.clay = clay_side(1500, 2500, StrengthTest::kUU);
  uu.add(c, 0, 0.5);
  uu.add(c, 0.5, 0.5);
  const SideAt mu = layer_mean_side(uu, SideAt::kClay, 0.6, false);
  expect_4sf(mu.clay.conversion.su_ciuc, 1874, "su,CIUC");
  expect_4sf(mu.clay.fs, 922.0, "fs");
  // Nothing below the scour depth yet: no chain.
  EXPECT_EQ(layer_mean_side(SliceSums{}, SideAt::kSand, 0.6, false).kind, SideAt::kNone);
}

}  // namespace
}  // namespace korva::gec10
