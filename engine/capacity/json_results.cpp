/*
 * Turns a capacity run into JSON, converting internal feet, tons, lb/ft2 and tons/ft2 into the
 * project's English or SI units. profile_ready writes the project object once and keeps it as
 * text. table_done adds a StoredPass for each pass, and settlement and pass_done then act on the
 * last one stored. run_done keeps the most efficient shaft and the design charts. members splices
 * all of these, plus any members added by add_member, into the body of one object. Each stored
 * text has its last character dropped before splicing, unless it is the literal "null".
 */
#include "json_results.h"

#include "frame/design_checks.h"
#include "frame/json_writer.h"
#include "report.h"
#include "resistance.h"

namespace korva {

namespace {

constexpr double kPsfPerKpa = 20.885;   // kN/m2 to lb/ft2
constexpr double kPcfPerKnm3 = 6.3659;  // kN/m3 to lb/ft3

// Codes outside the listed types are written as "unknown".
const char* type_name(int k) {
  switch (k) {
    case kSand: return "sand";
    case kClay: return "clay";
    case kClayShale: return "clay-shale";
    case kStrongRockSideOrBase: return "strong rock (side or base)";
    case kDecomposedRock: return "decomposed rock or gravel";
    case kWeakRock: return "weak rock";
    case kStrongRock: return "strong rock";
    case kGravellySand: return "gravelly sand";
    case kGravel: return "gravel";
    default: return "unknown";
  }
}

// Decides in settlement whether a tip layer takes the t-z curves (soil) or the socket method
// (anything else).
bool is_soil(int k) {
  return k == kSand || k == kClay || k == kClayShale || k == kGravellySand || k == kGravel;
}

// Gives the trace's side_method name; any coefficient not listed becomes "none".
const char* coefficient_name(DepthStep::Coefficient c) {
  switch (c) {
    case DepthStep::kBeta: return "beta";
    case DepthStep::kKo: return "ko";
    case DepthStep::kKChenKulhawy: return "k_chen_kulhawy";
    case DepthStep::kAlpha: return "alpha";
    case DepthStep::kRock: return "rock";
    case DepthStep::kGeomaterial: return "geomaterial";
    case DepthStep::kBetaGec10: return "beta_gec10_2018";
    case DepthStep::kAlphaGec10: return "alpha_gec10_2018";
    case DepthStep::kRockGec10: return "rock_gec10_2018";
    default: return "none";
  }
}

// Conversions from internal units to the units the project is written in.
struct Conv {
  report::Units U;
  bool si() const { return U.si; }
  double length(double ft) const { return U.length(ft); }
  double load(double tons) const { return U.load(tons); }
  double volume(double yd3) const { return U.volume(yd3); }
  double stress(double psf) const { return si() ? psf / kPsfPerKpa : psf; }
  // Tons/ft2 go to lb/ft2 first. For example, 1.5 tsf is 3000 lb/ft2, or about 143.6 kN/m2 in SI.
  double stress_tsf(double tsf) const { return stress(tsf * 2000); }
  double unit_weight(double pcf) const { return si() ? pcf / kPcfPerKnm3 : pcf; }
  // Moduli are held in tons/ft2.
  double modulus(double tsf) const { return tsf / (si() ? 20.885 / 2000.0 : 144.0 / 2000.0); }
  double load_per_volume(double t_yd3) const { return U.load_per_volume(t_yd3); }
  // The chart's diameters and lengths are held in inches: SI converts them to metres, English to
  // feet.
  double inches(double in) const { return si() ? in * 0.0254 : in / 12; }     // to ft or m
  // Converts pounds to tons in English units and to kN in SI.
  double chart_load(double lb) const { return si() ? lb * 0.004448 : lb / 2000; }
};

// Picks each layer parameter's conversion; kPlain passes angles, counts, ratios and codes through
// unchanged.
enum Kind { kLen, kStress, kWeight, kModulus, kPlain };

double convert(const Conv& c, Kind k, double v) {
  switch (k) {
    case kLen: return c.length(v);
    case kStress: return c.stress(v);
    case kWeight: return c.unit_weight(v);
    case kModulus: return c.modulus(v);
    default: return v;
  }
}

// Writes one row of the capacity table in output units. The qs_plus_qb_over_fsb key carries QBD.
void row_object(JsonWriter& j, const Conv& c, const TableRow& r) {
  j.begin_object();
  j.member("length", c.length(r.LENGTH));
  j.member("volume", c.volume(r.VOLUME));
  j.member("qs", c.load(r.QS));
  j.member("qb", c.load(r.QB));
  j.member("qu", c.load(r.QU));
  j.member("qs_plus_qb_over_fsb", c.load(r.QBD));
  j.member("allowable", c.load(r.QDN));
  j.member("qu_per_volume", c.load_per_volume(r.QU_VOLUME));
  j.member("factored_qs", c.load(r.LRFD_QS));
  j.member("factored_qb", c.load(r.LRFD_QB));
  j.member("factored_qu", c.load(r.LRFD_QU));
  j.end_object();
}

// The index 0..2 matches the three curve arrays of a pass (trend, upper, lower).
const char* const kLines[] = {"trend", "upper", "lower"};

// Side curves by curve line: depth, soil type, ultimate unit side resistance and the points.
void tz_curves(JsonWriter& j, bool si, const std::array<std::vector<TzCurve>, 3>& by_line) {
  // Curve depths are held in inches, giving feet or metres. Load transfer is held in lb/in2,
  // giving kN/m2 in SI. Movement in inches gives metres in SI.
  const double depth = si ? 0.0254 : 1.0 / 12, transfer = si ? 6.895 : 1.0, move = si ? 0.0254 : 1.0;
  j.begin_array();
  for (std::size_t k = 0; k < 3; ++k) {
    // Lines with no curves are left out, so the array can hold fewer than three entries.
    if (by_line[k].empty()) continue;
    j.begin_object();
    j.member("line", kLines[k]);
    j.key("curves").begin_array();
    for (const TzCurve& c : by_line[k]) {
      j.begin_object();
      j.member("depth", c.depth * depth);
      j.member("soil_type", c.soil);
      j.member("max_load_transfer", c.FMAX * transfer);
      j.key("movement").begin_array();
      for (double z : c.Z) j.value(z * move);
      j.end_array();
      j.key("load_transfer").begin_array();
      for (double t : c.T) j.value(t * transfer);
      j.end_array();
      j.end_object();
    }
    j.end_array();
    j.end_object();
  }
  j.end_array();
}

void curve_rows(JsonWriter& j, const CurveRows& rows) {
  j.begin_array();
  for (const auto& r : rows) {
    j.begin_object();
    // Curve rows are written with no unit conversion.
    j.member("head_load", r[0]);
    j.member("head_movement", r[1]);
    j.member("tip_load", r[2]);
    j.member("tip_movement", r[3]);
    j.end_object();
  }
  j.end_array();
}

// The GEC-10 2018 chain of a step: the method, the part of the step's one-foot slice below the
// scour depth and, for the set's own methods, every value of the chain at the slice's middle
// (under the layer-mean form, of sand and clay: on the means of the layer's part from its top
// down to the step).
void gec10_step(JsonWriter& j, const Conv& c, const DepthStep& d) {
  const gec10::SideAt& g = d.gec;
  j.key("gec10").begin_object();
  // Any method outside the three 2018 ones is reported as the 1999 method.
  const char* method = d.method == DepthStep::kBetaGec10    ? "beta"
                       : d.method == DepthStep::kAlphaGec10 ? "alpha"
                       : d.method == DepthStep::kRockGec10  ? "rock"
                                                            : "fhwa_1999";
  j.member("method", method);
  j.member("slice_below_scour", c.length(d.slice));
  // Only a step with no chain takes its after-scour stress from the step itself; sand writes the
  // chain's own value below.
  if (g.kind == gec10::SideAt::kNone)
    j.member("effective_stress_after_scour", c.stress(d.SIGV_after_scour));
  // The layer-mean form shows the span of the part it averaged; the per-step form shows the depth
  // it evaluated at.
  if (g.layer_mean) {
    j.member("mean_from", c.length(g.mean_top));
    j.member("mean_to", c.length(g.mean_bottom));
  } else if (g.kind != gec10::SideAt::kNone) {
    j.member("evaluated_at", c.length(g.z));
  }
  if (g.kind == gec10::SideAt::kSand) {
    const gec10::SandSide& s = g.sand;
    j.member("effective_stress_before_scour", c.stress(s.sigv_pre));
    j.member("effective_stress_after_scour", c.stress(s.sigv_post));
    j.member("n60", s.N60);
    j.member("overburden_factor", s.CN);
    j.member("n1_60", s.N1_60);
    if (g.layer_mean) j.member("n1_60_cov", g.N1_60_cov);
    j.member("friction_angle", s.phi_deg);
    j.member("friction_angle_estimated", !s.phi_given);
    j.member("friction_angle_rounded", s.phi_rounded);
    if (s.phi_rounded) j.member("friction_angle_before_rounding", s.phi_unrounded);
    j.member("interface_angle", s.phi_deg);
    j.member("preconsolidation_stress", c.stress(s.sigma_p));
    j.member("ocr", s.OCR);
    j.member("k0", s.K.K0);
    j.member("kp", s.K.Kp);
    j.member("k_at_passive_limit", s.K.at_passive);
    j.member("beta", s.beta);
    j.member("unit_side_resistance", c.stress(s.fs));
  } else if (g.kind == gec10::SideAt::kClay) {
    const gec10::ClaySide& s = g.clay;
    j.member("effective_stress_before_scour", c.stress(s.sigv));
    j.member("undrained_shear_strength", c.stress(s.su));
    j.member("conversion_ratio", s.conversion.ratio);
    j.member("ciuc_strength", c.stress(s.conversion.su_ciuc));
    j.member("alpha", s.alpha);
    j.member("unit_side_resistance", c.stress(s.fs));
  } else if (g.kind == gec10::SideAt::kRock) {
    j.member("strength", c.stress(g.qu));
    j.member("c", g.C);
    j.member("unit_side_resistance", c.stress(g.fs));
  }
  j.end_object();
}

// The effective vertical stress of the profile from the ground down, as the depth loop
// computes it (layer depths rounded to whole feet, one point per foot): the ground's 0, then
// every stress point. Under the GEC-10 2018 set with scour, at and below the scour depth also
// the stress of the scoured ground (the stress at the scour depth taken away), from 0 at the
// scour depth itself.
void effective_stress_profile(JsonWriter& j, const Conv& c, const ProjectInput& in, SoilProfile profile) {
  // The profile arrives as a copy, so rounding its layer depths leaves the caller's profile
  // untouched.
  round_layer_depths(profile);
  const std::vector<StressPoint> points = stress_points(profile);
  const bool scour = in.gec10() && in.SCOUR > 0;
  const double sigv_scour = scour ? EFFSTRESS(points, profile, in.SCOUR) : 0.0;
  j.key("effective_stress_profile").begin_array();
  const auto point = [&](double depth, double stress) {
    j.begin_object();
    j.member("depth", c.length(depth));
    j.member("effective_stress", c.stress(stress));
    // The after-scour stress is written only at and below the scour depth, where it starts from 0.
    if (scour && depth >= in.SCOUR) j.member("effective_stress_after_scour", c.stress(stress - sigv_scour));
    j.end_object();
  };
  point(0, 0);
  // A point at the scour depth itself is added once, just before the first stress point deeper
  // than the scour. For example, points at 5, 10 and 15 ft with scour at 12 ft write 0, 5, 10, 12,
  // 15. A point exactly at 12 ft adds no extra point.
  bool scour_point = !scour || in.SCOUR <= 0;
  for (const StressPoint& p : points) {
    if (!scour_point && p.depth >= in.SCOUR) {
      if (p.depth > in.SCOUR) point(in.SCOUR, sigv_scour);
      scour_point = true;
    }
    point(p.depth, p.stress);
  }
  j.end_array();
}

}  // namespace

// si_ comes from the raw input, and every writer after this uses it to pick units.
JsonResults::JsonResults(const ProjectInput& raw, const AnalysisOutput& report)
    : raw_(raw), report_(report), si_(raw.si()) {}

void JsonResults::profile_ready(const CapacityState& st, const EstimationNotes&) {
  const Conv c{{si_}};
  const ProjectInput& in = st.in;
  // TOPLEN, METHOD and the set are kept so members and the trace can use them after the state is
  // gone.
  toplen_ = in.TOPLEN;
  method_ = in.METHOD;
  gec10_ = in.gec10();
  JsonWriter j;
  j.begin_object();
  std::string title = raw_.TITLE;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  j.member("title", title);
  j.member("unit_system", si_ ? "si" : "english");
  j.member("method", in.METHOD == 1 ? "design_load" : "design_depth");
  if (in.METHOD == 1) j.member("design_load", c.load(in.P_DGH));
  else j.member("design_depth", c.length(in.TARGET_LENGTH));
  j.member("loading", in.KCYCL == 2 ? "uplift" : "compression");
  j.member("uplift_reduction", in.RCYCL);
  j.member("design", in.NLRFD == 1 ? "lrfd" : "asd");
  j.member("factor_of_safety_side", st.FST);
  j.member("factor_of_safety_base", st.FSB);
  // How the design length is chosen: a design load's first length whose allowable total QDN
  // exceeds it (ASD, and LRFD under the 1999 methods, with these factors of safety), or whose
  // LRFD QU reaches it (LRFD under the 2018 set); or the design depth.
  j.key("design_length_rule").begin_object();
  // The allowable criterion applies to a design load, except under the 2018 set with LRFD. For
  // example, METHOD 1 with the 2018 set and NLRFD 1 gives "factored_reaches_design_load", with
  // both factors of safety null.
  const bool allowable = in.METHOD == 1 && !(in.gec10() && in.NLRFD == 1);
  j.member("criterion", in.METHOD != 1 ? "design_depth" : allowable ? "allowable_exceeds_design_load" : "factored_reaches_design_load");
  if (allowable) {
    j.member("factor_of_safety_side", st.FST);
    j.member("factor_of_safety_base", st.FSB);
  } else {
    j.key("factor_of_safety_side").null();
    j.key("factor_of_safety_base").null();
  }
  j.end_object();
  j.member("print_increment", c.length(in.PINC));
  j.key("shaft").begin_object();
  j.member("diameter_min", c.length(in.DSTART));
  j.member("diameter_max", c.length(in.DIAEND));
  j.member("base_to_stem_ratio", in.RATIO);
  j.member("bell_angle", in.BELANG);
  j.member("exclusion_top", c.length(in.TOPLEN));
  j.member("exclusion_bottom", c.length(in.BS));
  j.member("concrete_modulus", c.modulus(in.Ec));
  j.end_object();
  j.member("water_table_depth", c.length(st.profile.WTD));
  // The settings section is written only under the 2018 set or when method sets are compared.
  if (in.gec10() || in.COMPARE) {
    // The settings section (written only when one differs from its default).
    j.member("method_set", std::string(settings::MethodSetName(in.METHOD_SET)));
    j.member("scour_depth", c.length(in.SCOUR));
    j.member("compare_method_sets", in.COMPARE);
    j.member("gec10_evaluation", std::string(settings::EvaluationName(in.GEC_EVALUATION)));
    j.member("gec10_round_phi", in.GEC_ROUND_PHI);
  }
  // The calculation report's document fields and the loads of its checks, when given.
  if (!raw_.DOCUMENT.empty()) {
    j.key("document").begin_object();
    // Each document field is read through its pointer to member, in kDocumentFields order.
    for (const settings::DocumentField& f : settings::kDocumentFields) j.member(std::string(f.key), raw_.DOCUMENT.*f.member);
    j.end_object();
  }
  if (!raw_.LOADS.empty()) {
    j.key("loads").begin_object();
    for (const auto& [key, v] : {std::pair{"service", raw_.LOADS.service}, std::pair{"factored", raw_.LOADS.factored},
                                 std::pair{"tolerable_movement", raw_.LOADS.tolerable_movement}}) {
      // An absent load is written as null, so all three keys always appear.
      if (v) j.member(key, *v);
      else j.key(key).null();
    }
    j.end_object();
  }
  j.member("estimated_values", st.profile.ANYEST);
  j.key("layers").begin_array();
  // Each row maps an output key to a TopBottom member, its unit conversion and, where one exists,
  // its estimation marks. A null mark writes both estimated flags as false.
  struct Param {
    const char* key;
    TopBottom LayerInput::*value;
    Kind kind;
    const std::array<bool, 2> EstimationMarks::*mark;
  };
  static const Param params[] = {
      {"unit_weight", &LayerInput::GAMMA, kWeight, nullptr},
      {"friction_angle", &LayerInput::PHI, kPlain, &EstimationMarks::PHI},
      {"undrained_shear_strength", &LayerInput::CU, kStress, nullptr},
      {"interface_angle", &LayerInput::DELTA, kPlain, &EstimationMarks::DELTA},
      {"blow_count", &LayerInput::BLOWS, kPlain, nullptr},
      {"side_resistance_limit", &LayerInput::TRANLM, kStress, nullptr},
      {"base_resistance_limit", &LayerInput::QMAX, kStress, nullptr},
      {"side_coefficient", &LayerInput::COEF, kPlain, &EstimationMarks::COEF},
      {"bearing_capacity_factor", &LayerInput::NC, kPlain, &EstimationMarks::NC},
      {"rock_strength", &LayerInput::QUR, kStress, nullptr},
      {"concrete_strength", &LayerInput::QUCON, kStress, nullptr},
      {"discontinuity_spacing", &LayerInput::CS, kLen, nullptr},
      {"discontinuity_thickness", &LayerInput::DISCT, kLen, nullptr},
      {"socket_diameter", &LayerInput::BDS, kLen, nullptr},
      {"rock_modulus", &LayerInput::EL, kModulus, nullptr},
      {"rqd", &LayerInput::RQD, kPlain, nullptr},
      {"poissons_ratio", &LayerInput::NU, kPlain, nullptr},
      {"interface_condition", &LayerInput::ICOND, kPlain, nullptr},
      {"concrete_slump", &LayerInput::SLUMP, kPlain, nullptr},
      {"weak_rock_interface_angle", &LayerInput::WRDELTA, kPlain, nullptr},
  };
  // Layers are numbered from 1 in profile order.
  int n = 0;
  for (const ProfileLayer& L : st.profile.layers) {
    j.begin_object();
    j.member("number", ++n);
    j.member("type_code", L.v.SOIL);
    j.member("type", type_name(L.KSOIL));
    j.member("top", c.length(L.XTOP));
    j.member("bottom", c.length(L.XBOT));
    if (L.KSOIL == kSand) j.member("side_procedure", static_cast<int>(L.v.ISIDE));
    j.member("side_coefficient_by_depth", L.COEFEST);
    j.member("resistance_factor_side", L.v.PHIS);
    j.member("resistance_factor_base", L.v.PHIT);
    if (in.gec10() || in.COMPARE) {
      j.key("gec10_inputs").begin_object();
      if (L.KSOIL == kSand) j.member("sand_m", L.v.SAND_M);
      if (L.KSOIL == kClay) j.member("strength_test", std::string(settings::StrengthTestName(L.v.STRENGTH_TEST)));
      if (L.KSOIL == kStrongRockSideOrBase || L.KSOIL == kStrongRock) j.member("rock_c", L.v.ROCK_C);
      j.member("method", gec10::computes_side(L.KSOIL) ? "gec10_2018" : "fhwa_1999");
      j.end_object();
    }
    j.key("parameters").begin_object();
    for (const Param& p : params) {
      const TopBottom& v = L.v.*(p.value);
      j.key(p.key).begin_object();
      // Index 0 of a TopBottom is the layer's top value, index 1 its bottom.
      j.member("top", convert(c, p.kind, v[0]));
      j.member("bottom", convert(c, p.kind, v[1]));
      j.member("top_estimated", p.mark ? (L.marks.*(p.mark))[0] : false);
      j.member("bottom_estimated", p.mark ? (L.marks.*(p.mark))[1] : false);
      j.end_object();
    }
    j.end_object();
    j.end_object();
  }
  j.end_array();
  effective_stress_profile(j, c, in, st.profile);
  j.end_object();
  // Kept as text; members splices it in without its last character.
  project_ = j.str();
}

void JsonResults::table_done(const CapacityState& st, const PassResult& pass) {
  StoredPass s;
  s.pass = pass;
  s.print_rows = report::print_rows(st, pass);
  for (const DepthStep& d : pass.t.steps)
    s.averaged_base.push_back(base_resistance(st, pass.g, pass.t, static_cast<int>(d.z + 0.5)));
  // Set only when the table has rows, so members may read the last row whenever this is true.
  s.above_scour = !pass.table.rows.empty() && tip_above_scour(st.in, pass.table.rows.back().LENGTH);
  passes_.push_back(std::move(s));
}

std::int32_t JsonResults::settlement(CapacityState& st, PassResult& pass) {
  // Acts on the last stored pass, so it must follow that pass's table_done. The return value is
  // always 0.
  if (passes_.empty()) return 0;
  StoredPass& s = passes_.back();
  const int tip = st.profile.layers[static_cast<std::size_t>(pass.table.tip_layer)].KSOIL;
  s.settled = report_.pass_has_curve();
  // Without a load-settlement curve, nothing more is stored and members writes load_settlement as
  // null.
  if (!s.settled) return 0;
  const SettlementRun& ls = report_.settlement_run();
  s.socket = !is_soil(tip);
  s.socket_type = tip;
  s.curves = ls.curves;
  s.socket_qsw = pass.t.QsW;
  s.weak_rock_calls = st.weak_rock.count;
  s.weak_rock_sum_el = st.weak_rock.sum_el;
  // Only soil tips keep side and base curves. The extra t-z curves are kept only for case 1 when
  // PrintTZCurves is 1.
  if (!s.socket) {
    s.side_curves = ls.side_curves;
    s.base_curves = ls.base_curves;
    if (pass.ICASE == 1 && st.in.PrintTZCurves == 1) s.additional_tz = ls.additional_tz;
  }
  return 0;
}

void JsonResults::pass_done(const CapacityState&, const PassResult&, const MostEfficient&) {
  // A pass never marked done is reported as stopped, and its load-settlement result is null.
  if (!passes_.empty()) passes_.back().done = true;
}

void JsonResults::run_done(const CapacityState& st, const MostEfficient& best, const PassResult*) {
  const Conv c{{si_}};
  // best_ is written only when a most efficient shaft exists.
  if (best.any) {
    JsonWriter j;
    j.begin_object();
    j.member("stem_diameter", c.length(best.DSTEM));
    j.member("base_diameter", c.length(best.BD));
    j.member("length", c.length(best.LENGTH));
    j.member("volume", c.volume(best.VOLUME));
    j.member("qu", c.load(best.QU));
    j.member("qu_per_volume", c.load_per_volume(best.QU_VOLUME));
    j.end_object();
    best_ = j.str();
  }
  if (st.in.IChart > 0) {
    // Diameters and lengths by their index in the loops, as the passes analysed them.
    std::vector<double> d_in, l_in;
    for (const StoredPass& s : passes_) {
      if (!s.done || s.pass.table.rows.empty()) continue;
      // IVDIA and IVLEN count from 1. The vectors grow to fit, unused indexes stay 0, and a later
      // pass at the same index overwrites the earlier one.
      const std::size_t jd = static_cast<std::size_t>(s.pass.plan.IVDIA - 1);
      const std::size_t kl = static_cast<std::size_t>(s.pass.plan.IVLEN - 1);
      if (d_in.size() <= jd) d_in.resize(jd + 1, 0.0);
      if (l_in.size() <= kl) l_in.resize(kl + 1, 0.0);
      // Diameters and lengths are held in inches (feet × 12).
      d_in[jd] = s.pass.g.DSTEM * 12;
      l_in[kl] = s.pass.table.rows.back().LENGTH * 12;
    }
    const ChartData& q = report_.settlement_run().charts;
    JsonWriter j;
    j.begin_object();
    j.key("settlements").array(raw_.PDSETT);
    j.key("diameters").begin_array();
    for (double d : d_in) j.value(c.inches(d));
    j.end_array();
    j.key("lengths").begin_array();
    for (double l : l_in) j.value(c.inches(l));
    j.end_array();
    // loads[settlement][diameter][length]
    j.key("loads").begin_array();
    for (std::size_t m = 0; m < raw_.PDSETT.size(); ++m) {
      j.begin_array();
      for (std::size_t jd = 0; jd < d_in.size(); ++jd) {
        j.begin_array();
        for (std::size_t kl = 0; kl < l_in.size(); ++kl) {
          // A chart value the run did not produce is written as a load of 0.
          const bool have = m < q.Q.size() && jd < q.Q[m].size() && kl < q.Q[m][jd].size();
          j.value(c.chart_load(have ? q.Q[m][jd][kl] : 0.0));
        }
        j.end_array();
      }
      j.end_array();
    }
    j.end_array();
    j.end_object();
    charts_ = j.str();
  }
}

void JsonResults::add_member(std::string key, std::string raw_json) {
  // Added members follow all the others, in the order they were added.
  extra_.emplace_back(std::move(key), std::move(raw_json));
}

std::string JsonResults::members() const {
  const Conv c{{si_}};
  JsonWriter j;
  j.begin_object();
  j.key("units").begin_object();
  j.member("length", si_ ? "m" : "ft");
  j.member("volume", si_ ? "m3" : "yd3");
  j.member("load", si_ ? "kN" : "tons");
  j.member("load_per_volume", si_ ? "kN/m3" : "tons/yd3");
  j.member("stress", si_ ? "kN/m2" : "lb/ft2");
  j.member("unit_weight", si_ ? "kN/m3" : "lb/ft3");
  j.member("modulus", si_ ? "kN/m2" : "lb/in2");
  j.member("angle", "degrees");
  j.member("settlement_load", si_ ? "kN" : "tons");
  j.member("movement", si_ ? "m" : "in");
  j.member("load_transfer", si_ ? "kN/m2" : "lb/in2");
  j.end_object();
  j.key("project");
  if (project_.empty()) j.null();
  else j.raw(std::string_view(project_).substr(0, project_.size() - 1));

  j.key("passes").begin_array();
  for (const StoredPass& s : passes_) {
    const PassResult& p = s.pass;
    j.begin_object();
    j.member("case", p.ICASE);
    j.member("length_index", p.plan.IVLEN);
    j.member("diameter_index", p.plan.IVDIA);
    j.member("stem_diameter", c.length(p.g.DSTEM));
    j.member("base_diameter", c.length(p.g.BD));
    j.member("belled", p.g.belled);
    j.member("bell_height", c.length(p.g.HB));
    j.member("exclusion_top", c.length(toplen_));
    j.member("exclusion_bottom", c.length(p.g.BEX));
    j.member("target_length", c.length(p.target_length));
    const bool any = !p.table.rows.empty();
    if (any) j.member("design_length", c.length(p.table.rows.back().LENGTH));
    else j.key("design_length").null();
    j.member("design_reached", p.table.design_reached);
    if (any) j.member("tip_layer", p.table.tip_layer + 1);
    else j.key("tip_layer").null();
    // A pass that did not end stopped in its load-settlement analysis, or (design load not
    // carried) for want of another layer.
    const bool need_layer = method_ == 1 && !p.table.design_reached;
    j.member("status", s.done ? "complete" : need_layer ? "need_another_layer" : "settlement_stopped");
    // A design length beyond what the profile allows: the pass stopped at its last row.
    j.key("warnings").begin_array();
    // Under the design-depth method, a pass with no rows, or one shorter than its target, gets the
    // target note.
    if (method_ == 2 && (!any || p.table.rows.back().LENGTH < p.target_length))
      j.value(report::target_note(raw_, p.target_length, any ? p.table.rows.back().LENGTH : 0.0, any));
    if (s.above_scour) j.value(report::scour_note(raw_, p.table.rows.back().LENGTH));
    j.end_array();
    j.key("rows").begin_array();
    for (const TableRow& r : p.table.rows) row_object(j, c, r);
    j.end_array();
    j.key("report_rows").begin_array();
    for (const TableRow& r : s.print_rows) row_object(j, c, r);
    j.end_array();

    j.key("load_settlement");
    if (!s.settled || !s.done) {
      j.null();
    } else if (s.socket) {
      j.begin_object();
      // Any non-soil tip other than decomposed or weak rock is reported as "rock".
      const char* method = s.socket_type == kDecomposedRock ? "decomposed_rock"
                           : s.socket_type == kWeakRock     ? "weak_rock"
                                                            : "rock";
      j.member("method", method);
      // What the socket method starts from: the side and base resistance at the design
      // length and, for weak rock, the side resistance above the rock and the mean intact
      // modulus of the rock over the depth steps of the method.
      const TableRow& last = p.table.rows.back();
      j.key("socket_values").begin_object();
      j.member("socket_length", c.length(last.LENGTH));
      j.member("side_resistance", c.load(last.QS));
      j.member("base_resistance", c.load(last.QB));
      if (s.socket_type == kWeakRock) {
        j.member("side_resistance_above_weak_rock", c.load(s.socket_qsw));
        j.member("weak_rock_steps", s.weak_rock_calls);
        // The mean modulus is the summed modulus over the weak-rock steps, and is null when there
        // were none.
        if (s.weak_rock_calls > 0)
          j.member("weak_rock_mean_modulus", c.modulus(s.weak_rock_sum_el / s.weak_rock_calls));
        else j.key("weak_rock_mean_modulus").null();
      }
      j.end_object();
      j.key("curves").begin_array();
      j.begin_object();
      j.member("line", "socket");
      j.key("rows");
      // A socket has a single curve, held as curves[0].
      curve_rows(j, s.curves[0]);
      j.end_object();
      j.end_array();
      j.end_object();
    } else {
      j.begin_object();
      j.member("method", "t_z");
      j.key("curves").begin_array();
      for (int k = 0; k < 3; ++k) {
        j.begin_object();
        j.member("line", kLines[k]);
        j.key("rows");
        curve_rows(j, s.curves[static_cast<std::size_t>(k)]);
        j.end_object();
      }
      j.end_array();
      j.key("t_z_curves");
      tz_curves(j, si_, s.side_curves);
      j.key("q_w_curves").begin_array();
      for (std::size_t k = 0; k < 3; ++k) {
        j.begin_object();
        j.member("line", kLines[k]);
        j.key("movement").begin_array();
        // Base curve movement passes unchanged in English units and becomes metres in SI. Loads go
        // from pounds to tons or kN.
        for (double w : s.base_curves[k].W) j.value(si_ ? w * 0.0254 : w);
        j.end_array();
        j.key("load").begin_array();
        for (double q : s.base_curves[k].Q) j.value(si_ ? q * 0.004448 : q / 2000);
        j.end_array();
        j.end_object();
      }
      j.end_array();
      j.end_object();
    }
    // The checks against the project's loads (see design_checks.h), when it gives loads.
    if (!raw_.LOADS.empty()) {
      const bool lrfd = raw_.NLRFD == 1;
      // LoadsFor picks the loads for LRFD or ASD.
      const checks::CheckLoads l = checks::LoadsFor(raw_.LOADS, lrfd);
      j.key("checks").begin_object();
      j.key("resistance");
      std::optional<checks::Check> resistance;
      if (any) {
        const TableRow& last = p.table.rows.back();
        // The capacity is LRFD_QU under LRFD and QDN under ASD, in output units. With no rows,
        // there is no check and null is written.
        resistance = checks::ResistanceCheck(l.resistance_load, c.load(lrfd ? last.LRFD_QU : last.QDN),
                                             !need_layer, s.above_scour);
      }
      if (resistance) {
        const checks::Check& chk = *resistance;
        j.begin_object();
        j.member("capacity", chk.capacity);
        j.member("load", chk.demand);
        if (chk.ratio) j.member("ratio", *chk.ratio);
        else j.key("ratio").null();
        j.member("ok", chk.ok);
        j.end_object();
      } else {
        j.null();
      }
      j.key("movement");
      if (l.movement_load && s.settled && s.done) {
        std::vector<std::pair<double, double>> curve;
        // The movement check reads the trend line's head load and head movement.
        for (const auto& r : s.curves[0]) curve.emplace_back(r[0], r[1]);
        std::optional<double> w = checks::MovementAtLoad(curve, *l.movement_load);
        const bool beyond = !w;
        // When the load lies beyond the curve, the curve's last movement is reported and ok is
        // forced false.
        if (beyond && !curve.empty()) w = curve.back().second;
        j.begin_object();
        j.member("load", *l.movement_load);
        j.member("at_factored_load", l.movement_at_factored);
        if (w) j.member("movement", *w);
        else j.key("movement").null();
        j.member("beyond_curve", beyond);
        if (l.tolerable_movement && w) {
          const checks::Check chk = checks::Compare(*w, *l.tolerable_movement);
          j.member("tolerable", *l.tolerable_movement);
          if (chk.ratio) j.member("ratio", *chk.ratio);
          else j.key("ratio").null();
          j.member("ok", chk.ok && !beyond);
        }
        j.end_object();
      } else {
        j.null();
      }
      j.end_object();
    }
    j.key("additional_t_z_curves");
    tz_curves(j, si_, s.additional_tz);

    j.key("trace").begin_array();
    // Writes one trace entry per depth step, in step order.
    for (std::size_t step = 0; step < p.t.steps.size(); ++step) {
      const DepthStep& d = p.t.steps[step];
      j.begin_object();
      j.member("depth", c.length(d.z));
      j.member("layer", d.layer + 1);
      j.member("effective_stress", c.stress(d.SIGV));
      j.member("side_method", coefficient_name(d.method));
      // No coefficient is written for steps without a method or under the geomaterial method.
      if (d.method == DepthStep::kNone || d.method == DepthStep::kGeomaterial)
        j.key("side_coefficient").null();
      else j.member("side_coefficient", d.COEF);
      j.member("side_coefficient_estimated", d.COEF_estimated);
      j.member("angle", d.angle_deg);
      j.member("unit_side_resistance", c.stress_tsf(d.FS));
      // A limit of 1e10 lb/ft2 or more stands for none.
      if (d.FS_limit > 0 && d.FS_limit * 2000 < 1e9) j.member("unit_side_resistance_limit", c.stress_tsf(d.FS_limit));
      else j.key("unit_side_resistance_limit").null();
      j.member("side_resistance", c.load(d.QS));
      j.member("base_resistance", c.load(d.QB));
      // The unit base resistance is written as 0 where the base area is not positive.
      j.member("unit_base_resistance", d.AB > 0 ? c.stress_tsf(d.QB / d.AB) : 0.0);
      j.member("averaged_base_resistance", c.load(s.averaged_base[step]));
      // The GEC-10 block is written only when the project uses the 2018 set.
      if (gec10_) gec10_step(j, c, d);
      j.end_object();
    }
    j.end_array();
    j.end_object();
  }
  j.end_array();
  // A stored text of "null" goes in as it stands; otherwise its last character is dropped.
  j.key("design_charts").raw(charts_ == "null" ? charts_ : charts_.substr(0, charts_.size() - 1));
  j.key("most_efficient_shaft").raw(best_ == "null" ? best_ : best_.substr(0, best_.size() - 1));
  for (const auto& [key, raw] : extra_) {
    // One trailing newline is stripped from an added member's raw JSON.
    const bool nl = !raw.empty() && raw.back() == '\n';
    j.key(key).raw(nl ? raw.substr(0, raw.size() - 1) : raw);
  }
  j.end_object();
  std::string s = j.str();
  // Without the enclosing braces and their line ends.
  return s.substr(2, s.size() - 5);
}

}  // namespace korva
