// The "GEC-10 2018 / AASHTO LRFD" method set: side and base resistance of the FHWA drilled-
// shaft manual of 2018 (Brown, Turner, Castelli and Loehr 2018, "Drilled Shafts: Construction
// Procedures and Design Methods", FHWA-NHI-18-024, GEC-10), one plain function per equation,
// evaluated at one depth (the per-depth form on the analysis's one-foot grid).
//
// Glossary (internal units): pa atmospheric pressure, sigv_pre / sigv_post effective
// vertical stress before / after scour, sigma_p preconsolidation stress, su undrained shear
// strength, qu uniaxial compressive strength: all lb/ft2. N60 SPT blow count, (N1)60 blow
// count corrected for overburden. Angles in degrees. fs unit side resistance, lb/ft2. Unit
// base resistance of sand in tons/ft2 (tsf, 2000 lb/ft2), as the manual states it.
//
// Components and geomaterials not listed here (clay base, clay-shale, gravelly sand and
// gravel, intermediate geomaterials, weak rock, rock base, uplift, load-settlement) keep the
// 1999 methods under this set.
#pragma once

#include <string>
#include <vector>

#include "frame/settings_section.h"
#include "profile.h"

namespace korva::gec10 {

using settings::StrengthTest;

// Atmospheric pressure, lb/ft2 (2116 psf = 1.058 tsf).
inline constexpr double kPa = 2116.0;
// Upper limit of the unit base resistance of sand, tons/ft2.
inline constexpr double kSandBaseLimitTsf = 30.0;
// Defaults of the per-layer inputs.
inline constexpr double kDefaultSandM = 0.6;   // clean quartzitic sand (0.8: silty sand)
inline constexpr double kDefaultRockC = 1.0;   // normal rock socket

// ---- Cohesionless soil, side: the rational beta method ---------------------------------

// Overburden correction C_N = (pa/sigv_pre)^0.5 (exponent 0.5 for sandy soils), at most 2.
// A stress that is not positive takes the limit 2.
double overburden_factor(double sigv_pre);
// (N1)60 = C_N N60, with the stress in the existing (unscoured) ground.
double corrected_blow_count(double N60, double sigv_pre);
// phi' = 27.5 + 9.2 log10 (N1)60 (degrees). Not below 0: only blow counts below 0.001 would
// reach it.
double friction_angle(double n1_60);
// sigma'p = 0.47 pa N60^m, m 0.6 for clean quartzitic sand, 0.8 for silty sand to sandy silt.
double preconsolidation_stress(double N60, double m);
// OCR = sigma'p / sigv_pre, at least 1; 1 where the stress is not positive.
double overconsolidation_ratio(double sigma_p, double sigv_pre);
// Passive earth pressure coefficient Kp = tan^2(45 + phi'/2).
double passive_coefficient(double phi_deg);
// K0 = (1 - sin phi') OCR^sin phi', at most Kp.
struct EarthPressure {
  double K0 = 0;        // before the limit
  double Kp = 0;
  double K = 0;         // the coefficient used: min(K0, Kp)
  bool at_passive = false;
};
EarthPressure earth_pressure(double phi_deg, double OCR);

// phi' rounded to a whole degree (halves away from zero), the manual's worked example's
// convention, offered as a project option.
double whole_degree(double phi_deg);

// The whole chain at one depth. `phi_given_deg` is the layer's friction angle, or 0 when it
// is to come from (N1)60 (then rounded to a whole degree when `round_phi`; a given angle is
// taken as given). delta = phi'; beta = K tan delta; fs = beta sigv_post (no limit of the
// method itself; a negative post-scour stress gives no resistance).
struct SandSide {
  double sigv_pre = 0, sigv_post = 0;
  double N60 = 0, CN = 0, N1_60 = 0;
  double phi_deg = 0;         // the friction angle used, = the interface angle delta
  double phi_unrounded = 0;   // from (N1)60 before rounding (= phi_deg when not rounded)
  bool phi_given = false;
  bool phi_rounded = false;
  double sigma_p = 0, OCR = 0;
  EarthPressure K;
  double beta = 0;
  double fs = 0;  // lb/ft2
};
SandSide sand_side(double N60, double sigv_pre, double sigv_post, double m, double phi_given_deg,
                   bool round_phi = false);
// The same chain on values given separately: the blow count N60 (for sigma'p), the corrected
// blow count (N1)60 and its factor C_N (for phi'), the stresses before and after scour (for OCR
// and fs). The layer-mean form passes the means of a layer's part here.
SandSide sand_chain(double N60, double N1_60, double CN, double sigv_pre, double sigv_post, double m,
                    double phi_given_deg, bool round_phi);

// ---- Cohesive soil, side: the alpha method on a CIUC-equivalent strength ----------------

// su(test)/su(CIUC) by the strength's test type (Chen and Kulhawy 1993):
// UC 0.893 + 0.513 log10(su/sigv), UU 0.911 + 0.499 log10(su/sigv), CIUC 1.
// `valid` is false where the ratio is not positive (or su or sigv is not positive for UC
// and UU): no CIUC-equivalent strength exists there.
struct StrengthConversion {
  double ratio = 0;
  double su_ciuc = 0;
  bool valid = false;
};
StrengthConversion ciuc_strength(double su, double sigv, StrengthTest test);
// alpha = 0.30 + 0.17/(su,CIUC/pa) (GEC-10 2018, Fig. 10-6; attributed to Chen et al. 2011);
// 0 for a strength that is not positive.
double clay_alpha(double su_ciuc);

struct ClaySide {
  double su = 0, sigv = 0;
  StrengthConversion conversion;
  double alpha = 0;
  double fs = 0;  // lb/ft2: alpha su,CIUC
  bool alpha_above_1 = false;       // the correlation is extrapolated: to be reported
  bool strength_above_range = false;  // su,CIUC/pa above 2.5: to be reported
};
ClaySide clay_side(double su, double sigv, StrengthTest test);
// alpha and fs on a CIUC strength already converted (the layer-mean form passes the mean of
// the converted strengths of a layer's part; `su` and `sigv` are the means of the strength as
// tested and of the stress, kept for the report, and the ratio is su/su,CIUC).
ClaySide clay_chain(double su, double sigv, double su_ciuc);

// ---- Rock, side ------------------------------------------------------------------------

// fs = C (pa qu)^0.5 (Kulhawy, Prakoso and Akbas 2005), C 1.0 for a normal socket. 0 where
// qu is not positive.
double rock_side(double qu, double C);

// ---- Cohesionless soil, base ------------------------------------------------------------

// qBN = 0.60 N60 (tsf), at most 30 tsf, from the mean blow count below the base; no
// reduction for large bases and none for shallow ones.
double sand_base_unit(double N60_mean);

// Arithmetic mean of the blow count over the `n` one-foot steps below a base at depth `Lb`
// (steps Lb + 1 .. Lb + n, `n` at least 1). N_by_depth and ROCKSTEP are indexed by depth
// (ft). A step in strong rock (ROCKSTEP 0) below a base in soil counts with the last blow
// count of soil met, as the 1999 averaging treats rock below a soil base.
double mean_blow_count_below(const std::vector<double>& N_by_depth, const std::vector<int>& ROCKSTEP,
                             int Lb, int n);

// ---- The methods at a depth of the profile ----------------------------------------------

// The part below the scour depth zs of the one-foot slice (z - 1, z] that a depth step at z
// stands for: its length (0 to 1 ft) and its middle, where the set evaluates its methods.
struct Slice {
  double length = 0;
  double middle = 0;
};
Slice slice_below(double z, double zs);

// Soil types whose side resistance the set computes: sand, clay and strong rock.
bool computes_side(int KSOIL);

// The side resistance of layer `I` evaluated at depth `z` (ft): the chain of its method and
// the unit side resistance fs (lb/ft2) before the uplift factors and the user's limit.
// `raw` is the layer as read (its friction angle before the estimation pass), `sigv_scour`
// the effective stress at the scour depth (0 without scour), `DRATIO` the multiplier of the
// rock socket diameter. Side resistance above the scour depth is the caller's business.
struct SideAt {
  enum Kind { kNone, kSand, kClay, kRock } kind = kNone;
  double z = 0;
  SandSide sand;
  ClaySide clay;
  double qu = 0, C = 0;  // rock: strength used (lb/ft2) and coefficient
  double fs = 0;         // lb/ft2
  // The layer-mean form (gec10_layer_mean.h): the chain on the means of the layer's part
  // from mean_top to mean_bottom (ft); `z` is then the part's middle. Sand: the coefficient of
  // variation of (N1)60 over the part (population, length-weighted).
  bool layer_mean = false;
  double mean_top = 0, mean_bottom = 0;
  double N1_60_cov = 0;
};
SideAt side_at(const SoilProfile& profile, const std::vector<StressPoint>& points,
               const LayerInput& raw, std::size_t I, double z, double sigv_scour,
               bool round_phi = false);

// What keeps a project from the set's methods, in the engine's message words; empty when
// nothing does: the scour depth below the profile, a sand without blow counts, a clay without
// undrained strength, a strength that cannot be converted to a CIUC strength at a depth step.
// `warnings` receives the once-per-layer warnings of the alpha correlation and, under the
// layer-mean form, of a sand whose (N1)60 varies by 45 % or more over its part. The profile is the
// estimated one (its layer depths are rounded on a copy as the depth loop rounds them).
std::string check_project(const ProjectInput& in, const SoilProfile& profile,
                          std::vector<std::string>* warnings);

}  // namespace korva::gec10
