/*
 * Implements the GEC-10 2018 side and base equations as small pure functions and chains them at
 * one depth. Sand runs N60 → C_N → (N1)60 → phi' → sigma'p → OCR → K → beta → fs; clay converts
 * the tested strength to a CIUC-equivalent one before alpha; rock takes the smaller of the rock's
 * and the concrete's strength. side_at picks the chain by the layer's soil type, using effective
 * stresses from the stress points. check_project evaluates the clay layers step by step on a
 * depth-rounded copy of the profile, returns the first message that blocks the set, and gathers
 * warnings on the way.
 */
#include "gec10_2018.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/fortran_format.h"
#include "frame/message_texts.h"
#include "gec10_layer_mean.h"

namespace korva::gec10 {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

}  // namespace

double overburden_factor(double sigv_pre) {
  // The negated test also catches NaN. Example: 529 lb/ft2 gives sqrt(2116/529) = 2, so any stress
  // below 529 lb/ft2 is capped at 2; 2116 lb/ft2 gives 1.
  if (!(sigv_pre > 0)) return 2.0;
  return std::min(2.0, std::sqrt(kPa / sigv_pre));
}

double corrected_blow_count(double N60, double sigv_pre) {
  // A negative blow count counts as 0, so (N1)60 is never negative.
  return overburden_factor(sigv_pre) * std::max(N60, 0.0);
}

double friction_angle(double n1_60) {
  // log10 needs a positive argument. Example: (N1)60 = 10 gives 27.5 + 9.2 = 36.7 degrees.
  if (!(n1_60 > 0)) return 0;
  return std::max(0.0, 27.5 + 9.2 * std::log10(n1_60));
}

double preconsolidation_stress(double N60, double m) {
  // Example: N60 = 10, m = 0.6 gives 0.47 × 2116 × 10^0.6 ≈ 3959 lb/ft2.
  return 0.47 * kPa * std::pow(std::max(N60, 0.0), m);
}

double overconsolidation_ratio(double sigma_p, double sigv_pre) {
  // OCR never drops below 1, so K0 is never below 1 - sin phi'.
  if (!(sigv_pre > 0)) return 1.0;
  return std::max(1.0, sigma_p / sigv_pre);
}

double passive_coefficient(double phi_deg) {
  // Example: phi' = 30 gives tan 60° = 1.732, so Kp = 3.0.
  const double t = std::tan((45 + phi_deg / 2) * kRadiansPerDegree);
  return t * t;
}

EarthPressure earth_pressure(double phi_deg, double OCR) {
  EarthPressure e;
  const double s = std::sin(phi_deg * kRadiansPerDegree);
  // Example: phi' = 30, OCR = 4 gives s = 0.5 and K0 = 0.5 × 4^0.5 = 1.0; with Kp = 3.0, K = 1.0
  // and at_passive stays false.
  e.K0 = (1 - s) * std::pow(std::max(OCR, 1.0), s);
  e.Kp = passive_coefficient(phi_deg);
  e.at_passive = e.K0 > e.Kp;
  e.K = std::min(e.K0, e.Kp);
  return e;
}

// std::round sends halves away from zero: 36.5 becomes 37.
double whole_degree(double phi_deg) { return std::round(phi_deg); }

SandSide sand_side(double N60, double sigv_pre, double sigv_post, double m, double phi_given_deg,
                   bool round_phi) {
  // C_N and (N1)60 come from the pre-scour stress here; the layer-mean form calls sand_chain with
  // its own means instead.
  return sand_chain(N60, corrected_blow_count(N60, sigv_pre), overburden_factor(sigv_pre), sigv_pre,
                    sigv_post, m, phi_given_deg, round_phi);
}

SandSide sand_chain(double N60, double N1_60, double CN, double sigv_pre, double sigv_post, double m,
                    double phi_given_deg, bool round_phi) {
  SandSide r;
  r.sigv_pre = sigv_pre;
  r.sigv_post = sigv_post;
  r.N60 = N60;
  r.CN = CN;
  r.N1_60 = N1_60;
  // Only a positive angle counts as given; 0 means derive it from (N1)60.
  r.phi_given = phi_given_deg > 0;
  r.phi_unrounded = r.phi_given ? phi_given_deg : friction_angle(N1_60);
  // Rounding applies only to a derived angle, never to the user's.
  r.phi_rounded = round_phi && !r.phi_given;
  r.phi_deg = r.phi_rounded ? whole_degree(r.phi_unrounded) : r.phi_unrounded;
  r.sigma_p = preconsolidation_stress(N60, m);
  r.OCR = overconsolidation_ratio(r.sigma_p, sigv_pre);
  r.K = earth_pressure(r.phi_deg, r.OCR);
  // delta = phi' for concrete cast against the soil.
  r.beta = r.K.K * std::tan(r.phi_deg * kRadiansPerDegree);
  // A post-scour stress that is not positive gives fs 0 rather than a negative resistance.
  r.fs = sigv_post > 0 ? r.beta * sigv_post : 0.0;
  return r;
}

StrengthConversion ciuc_strength(double su, double sigv, StrengthTest test) {
  StrengthConversion c;
  // A CIUC strength needs no conversion and no stress; it is valid only when positive.
  if (test == StrengthTest::kCIUC) {
    c.ratio = 1;
    c.su_ciuc = su;
    c.valid = su > 0;
    return c;
  }
  // Returns with valid false and ratio 0, because log10 needs both values positive.
  if (!(su > 0) || !(sigv > 0)) return c;
  const double x = std::log10(su / sigv);
  // Example: UC with su = sigv gives x = 0, ratio 0.893, su,CIUC = su / 0.893 (1000 becomes about
  // 1120).
  c.ratio = test == StrengthTest::kUC ? 0.893 + 0.513 * x : 0.911 + 0.499 * x;
  // For UC the ratio falls to 0 or below once log10(su/sigv) ≤ -1.74, that is su/sigv below about
  // 0.018.
  if (!(c.ratio > 0)) return c;
  c.su_ciuc = su / c.ratio;
  c.valid = true;
  return c;
}

double clay_alpha(double su_ciuc) {
  if (!(su_ciuc > 0)) return 0;
  // Example: su,CIUC = pa gives 0.47; half of pa gives 0.64. alpha exceeds 1 when su,CIUC/pa is
  // below about 0.243.
  return 0.30 + 0.17 / (su_ciuc / kPa);
}

ClaySide clay_side(double su, double sigv, StrengthTest test) {
  const StrengthConversion c = ciuc_strength(su, sigv, test);
  // su and sigv are kept with fs 0 so check_project can print the values that failed.
  if (!c.valid) {
    ClaySide r;
    r.su = su;
    r.sigv = sigv;
    r.conversion = c;
    return r;
  }
  ClaySide r = clay_chain(su, sigv, c.su_ciuc);
  // Replaces the conversion that clay_chain rebuilt with the one computed from the test type.
  r.conversion = c;
  return r;
}

ClaySide clay_chain(double su, double sigv, double su_ciuc) {
  ClaySide r;
  r.su = su;
  r.sigv = sigv;
  r.conversion.su_ciuc = su_ciuc;
  r.conversion.valid = su_ciuc > 0;
  r.conversion.ratio = r.conversion.valid ? su / su_ciuc : 0.0;
  if (!r.conversion.valid) return r;
  r.alpha = clay_alpha(su_ciuc);
  r.fs = r.alpha * su_ciuc;
  r.alpha_above_1 = r.alpha > 1;
  // Both flags only mark values for the warnings; neither limits fs.
  r.strength_above_range = su_ciuc / kPa > 2.5;
  return r;
}

double rock_side(double qu, double C) {
  if (!(qu > 0) || !(C > 0)) return 0;
  // Example: qu = 100000 lb/ft2 and C = 1 give sqrt(2116 × 100000) ≈ 14546 lb/ft2.
  return C * std::sqrt(kPa * qu);
}

double sand_base_unit(double N60_mean) {
  if (!(N60_mean > 0)) return 0;
  // At 0.60 tsf per blow the 30 tsf cap is reached at N60 = 50.
  return std::min(kSandBaseLimitTsf, 0.60 * N60_mean);
}

double mean_blow_count_below(const std::vector<double>& N_by_depth, const std::vector<int>& ROCKSTEP,
                             int Lb, int n) {
  // Depths outside the vector count as blow count 0 and as not rock.
  auto N_at = [&](int d) {
    return d >= 0 && d < static_cast<int>(N_by_depth.size()) ? N_by_depth[static_cast<std::size_t>(d)] : 0.0;
  };
  auto rock = [&](int d) {
    return d >= 0 && d < static_cast<int>(ROCKSTEP.size()) && ROCKSTEP[static_cast<std::size_t>(d)] == 0;
  };
  // Keeps the divisor at least 1.
  n = std::max(n, 1);
  const bool soil_below_base = !rock(Lb + 1);
  // Seeding with the first step's N covers a rock step met before any soil.
  double sum = 0, last_soil = N_at(Lb + 1);
  for (int j = 1; j <= n; ++j) {
    double N = N_at(Lb + j);
    if (!rock(Lb + j)) last_soil = N;
    else if (soil_below_base) N = last_soil;
    sum += N;
  }
  return sum / n;
}

Slice slice_below(double z, double zs) {
  Slice s;
  // Example: z = 10, zs = 9.4 gives length 0.6 and middle 9.7; z = 9 gives top 9.4, not above z,
  // so the slice stays empty.
  const double top = std::max(z - 1, zs);
  if (!(z > top)) return s;
  s.length = z - top;
  s.middle = (top + z) / 2;
  return s;
}

bool computes_side(int KSOIL) {
  // Any other soil type gets no side resistance from this set.
  return KSOIL == kSand || KSOIL == kClay || KSOIL == kStrongRockSideOrBase || KSOIL == kStrongRock;
}

SideAt side_at(const SoilProfile& profile, const std::vector<StressPoint>& points,
               const LayerInput& raw, std::size_t I, double z, double sigv_scour, bool round_phi) {
  const ProfileLayer& layer = profile.layers[I];
  const LayerInput& v = layer.v;
  // interp takes the position within the layer, from its top, over thickness H.
  const double zrel = z - layer.XTOP;
  const double H = layer.XBOT - layer.XTOP;
  SideAt r;
  r.z = z;
  switch (layer.KSOIL) {
    case kSand: {
      r.kind = SideAt::kSand;
      // Stresses of the existing ground and of the scoured one (the soil above the scour
      // depth removed, the water table unchanged).
      const double pre = EFFSTRESS(points, profile, z);
      // The stress at the scour depth is taken off at every depth below it.
      const double post = pre - sigv_scour;
      // The user's friction angle when the layer gives one at its top and bottom; otherwise
      // from (N1)60. The estimation pass's angle from the 1999 chart is not used.
      const double phi = raw.PHI[0] > 0 && raw.PHI[1] > 0 ? interp(raw.PHI, zrel, H) : 0.0;
      r.sand = sand_side(interp(v.BLOWS, zrel, H), pre, post, v.SAND_M, phi, round_phi);
      r.fs = r.sand.fs;
      break;
    }
    case kClay: {
      r.kind = SideAt::kClay;
      // The strength is converted at the stress of the existing ground, where it was measured.
      r.clay = clay_side(interp(v.CU, zrel, H), EFFSTRESS(points, profile, z), v.STRENGTH_TEST);
      r.fs = r.clay.fs;
      break;
    }
    case kStrongRockSideOrBase:
    case kStrongRock: {
      r.kind = SideAt::kRock;
      // The smaller of the rock's and the concrete's strength, as the 1999 rock side takes it
      // (a value below both ends of the layer takes the top value).
      auto rock_value = [&](const TopBottom& t) {
        const double x = interp(t, zrel, H);
        return (x < t[0] && x < t[1]) ? t[0] : x;
      };
      r.qu = std::min(rock_value(v.QUR), rock_value(v.QUCON));
      r.C = v.ROCK_C;
      r.fs = rock_side(r.qu, r.C);
      break;
    }
    default:
      break;
  }
  return r;
}

namespace {

// A number with `d` decimals, without leading blanks (the engine's own formatter: "." always).
std::string number(double v, int d) {
  std::string s = fmt::F(24, d, v);
  // If s were all blanks, npos clamps to the size and the result is empty.
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

}  // namespace

std::string check_project(const ProjectInput& in, const SoilProfile& estimated,
                          std::vector<std::string>* warnings) {
  // A copy, so the caller's estimated profile keeps its unrounded depths.
  SoilProfile profile = estimated;
  round_layer_depths(profile);
  const std::vector<StressPoint> points = stress_points(profile);
  const bool si = in.si();
  // These factors only turn internal ft and lb/ft2 into the user's units for messages.
  const double ft = si ? 3.2808 : 1.0;    // ft per output length unit
  const double psf = si ? 20.885 : 1.0;   // lb/ft2 per output stress unit
  const std::string len_unit = si ? " M" : " FT";
  const std::string stress_unit = si ? " KN/SQ M" : " LB/SQ FT";

  if (!estimated.layers.empty()) {
    // The bottom as given: the message says so when the analysis's rounding moves it.
    const std::string scour = limits::ScourProblem(in.SCOUR, estimated.layers.back().XBOT, si);
    if (!scour.empty()) return scour;
  }
  // Without scour nothing is subtracted from the stresses.
  const double sigv_scour = in.SCOUR > 0 ? EFFSTRESS(points, profile, in.SCOUR) : 0.0;

  for (std::size_t I = 0; I < profile.layers.size(); ++I) {
    const ProfileLayer& L = profile.layers[I];
    const std::string layer = msg::kLayerPrefix + std::to_string(I + 1);
    const std::string missing = limits::Gec10LayerProblem(static_cast<int>(I + 1), L.KSOIL, L.v.BLOWS[0],
                                                          L.v.BLOWS[1], L.v.CU[0], L.v.CU[1]);
    if (!missing.empty()) return missing;
    // The scatter check runs only when warnings are collected and the layer-mean form is chosen.
    if (warnings && L.KSOIL == kSand && in.gec10_layer_mean()) {
      // The manual takes a layer's means only where (N1)60 scatters by less than 45 %.
      const SliceSums s = layer_slices(in, profile, points, I, sigv_scour, std::numeric_limits<double>::infinity());
      const double cov = population_cov(s.N1_60, s.N1_60_squared, s.length);
      if (cov >= 0.45) warnings->push_back(layer + msg::kGecCovOf45 + " " + number(100 * cov, 1));
    }
    // Only clay has a per-step check; every other layer is done here.
    if (L.KSOIL != kClay) continue;
    double alpha_max = 0, strength_max = 0;
    const StepRange range = step_range(L, in.TOPLEN);
    for (int k = 1; k <= range.count; ++k) {
      const Slice slice = slice_below(range.start + k, in.SCOUR);
      // Steps lying wholly above the scour depth have no slice and are skipped.
      if (!(slice.length > 0)) continue;
      const double zmid = slice.middle;
      const SideAt s = side_at(profile, points, in.layers[I], I, zmid, sigv_scour);
      // The first step whose strength cannot be converted ends the check, naming depth, strength
      // and stress in the user's units.
      if (!s.clay.conversion.valid) {
        return layer + msg::kGecAt + number(zmid / ft, 2) + len_unit + msg::kGecConversion1 +
               std::string(settings::StrengthTestName(L.v.STRENGTH_TEST)) + msg::kGecConversion2 +
               number(s.clay.su / psf, 1) + stress_unit + msg::kGecConversion3 +
               number(s.clay.sigv / psf, 1) + stress_unit + msg::kGecConversion4;
      }
      alpha_max = std::max(alpha_max, s.clay.alpha);
      strength_max = std::max(strength_max, s.clay.conversion.su_ciuc / kPa);
    }
    // Each warning appears once per layer, with the layer's largest value.
    if (warnings && alpha_max > 1) warnings->push_back(layer + msg::kGecAlphaAbove1 + " " + number(alpha_max, 3));
    if (warnings && strength_max > 2.5)
      warnings->push_back(layer + msg::kGecStrengthAboveRange + " " + number(strength_max, 3));
  }
  return {};
}

}  // namespace korva::gec10
