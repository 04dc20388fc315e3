/*
 * Compares the two method sets on one project. run_other_set copies the input with the other set
 * chosen and runs the capacity analysis with the console closed, keeping every pass once its table
 * is built and the state of the first. MethodComparison then listens to the project's own run:
 * profile_ready records the layer names, pass_done pairs each shaft with the other set's pass of
 * the same case number at the same whole-foot length, and run_done writes the report. json() gives
 * the same data as an object; slot 0 always holds FHWA 1999 and slot 1 GEC-10 2018, whichever set
 * is the project's.
 */
#include "comparison.h"

#include "gec10_layer_mean.h"

#include <algorithm>
#include <cmath>

#include "frame/json_writer.h"
#include "report.h"

namespace korva {

namespace {

// Fixed slots of the two sets in every two-element array here, whatever set the project uses.
constexpr std::size_t k1999 = 0, k2018 = 1;

// Any set other than GEC-10 2018 maps to the 1999 slot.
std::size_t index_of(settings::MethodSet m) { return m == settings::MethodSet::kGec10_2018 ? k2018 : k1999; }

// Both strong-rock codes print one name; an unrecognised code prints UNKNOWN.
const char* soil_name(int k) {
  switch (k) {
    case kSand: return "SAND";
    case kClay: return "CLAY";
    case kClayShale: return "CLAY SHALE";
    case kStrongRockSideOrBase:
    case kStrongRock: return "STRONG ROCK";
    case kDecomposedRock: return "DECOMPOSED ROCK";
    case kWeakRock: return "WEAK ROCK";
    case kGravellySand: return "GRAVELLY SAND";
    case kGravel: return "GRAVEL";
    default: return "UNKNOWN";
  }
}

// The values of one set for the shaft of a pass at length L.
SetValues values_at(const CapacityState& st, const PassResult& pass, const TableRow& row, int L) {
  // Side resistance by layer is recomputed at length L from the pass's depth tables; the loads
  // come from the given row, and a design length is kept only when the pass reached design and has
  // rows.
  SetValues v;
  v.available = true;
  v.side = side_by_layer(pass.t, pass.g, L, st.profile.layers.size());
  v.QS = row.QS;
  v.QB = row.QB;
  v.QU = row.QU;
  v.factored = row.LRFD_QU;
  v.allowable = row.QDN;
  v.design_reached = pass.table.design_reached && !pass.table.rows.empty();
  if (v.design_reached) v.design_length = pass.table.rows.back().LENGTH;
  return v;
}

}  // namespace

// The change is taken relative to the magnitude of the 1999 value, so its sign follows the
// direction of change: 1999 at -50 and 2018 at -40 give (-40 + 50) / 50 * 100 = 20. A zero 1999
// value leaves the difference undefined.
Difference difference(double fhwa1999, double gec2018) {
  Difference d;
  if (fhwa1999 != 0) {
    d.defined = true;
    d.percent = (gec2018 - fhwa1999) / std::fabs(fhwa1999) * 100;
  }
  return d;
}

OtherSetRun run_other_set(const ProjectInput& in) {
  OtherSetRun r;
  ProjectInput other = in;
  other.METHOD_SET = in.gec10() ? settings::MethodSet::kFhwa1999 : settings::MethodSet::kGec10_2018;
  other.COMPARE = false;
  r.set = other.METHOD_SET;
  // When the other set refuses the project, only its set and reason are filled; no passes are run.
  r.refused = method_set_problem(other);
  if (!r.refused.empty()) return r;
  // Every pass that built its table, even one that then ends the run for want of a layer.
  struct Keep : CapacityListener {
    OtherSetRun& r;
    explicit Keep(OtherSetRun& to) : r(to) {}
    void table_done(const CapacityState& st, const PassResult& p) override {
      // Only the state seen at the first table is kept; later passes store their own results but
      // are read against that one state.
      if (!r.have_state) {
        r.st = st;
        r.have_state = true;
      }
      r.passes.push_back(p);
    }
  } keep(r);
  Streams quiet;
  quiet[kConsole].close();
  // A need-layer status still leaves the passes recorded, since table_done precedes that return.
  r.status = run_capacity(other, quiet, keep);
  return r;
}

MethodComparison::MethodComparison(Streams& out, const ProjectInput& raw, const OtherSetRun& other)
    : out_(out), raw_(raw), other_(other), primary_(static_cast<int>(index_of(raw.METHOD_SET))) {}

void MethodComparison::profile_ready(const CapacityState& st, const EstimationNotes&) {
  layer_names_.clear();
  for (const ProfileLayer& L : st.profile.layers) layer_names_.emplace_back(soil_name(L.KSOIL));
}

void MethodComparison::pass_done(const CapacityState& st, const PassResult& pass, const MostEfficient&) {
  // Passes without rows are not compared, so there can be fewer compared shafts than passes.
  if (pass.table.rows.empty()) return;
  const TableRow& own = pass.table.rows.back();
  // The length is cut to whole feet for the other set's row: 42.7 ft looks up 42.
  const int L = static_cast<int>(own.LENGTH);
  ComparedShaft c;
  c.ICASE = pass.ICASE;
  c.DSTEM = pass.g.DSTEM;
  c.BD = pass.g.BD;
  c.LENGTH = own.LENGTH;
  const std::size_t mine = static_cast<std::size_t>(primary_), theirs = 1 - mine;
  c.sets[mine] = values_at(st, pass, own, L);

  const PassResult* other = nullptr;
  // Passes are matched by case number, that is by their position in the plan order; the last match
  // wins.
  for (const PassResult& p : other_.passes)
    if (p.ICASE == pass.ICASE) other = &p;
  // The other set is only filled when its table covers L; otherwise its slot stays as
  // default-constructed.
  if (other && other_.have_state && L >= other->table.Lfirst && L <= other->table.Llast) {
    const TableRow row = table_row(other_.st, other->g, other->t, L);
    c.sets[theirs] = values_at(other_.st, *other, row, L);
  }
  // The depth-by-depth unit side resistance is gathered for the first case only.
  if (pass.ICASE == 1 && other) {
    // The unit side resistance of both sets on the common depth grid, as this shaft sees it
    // (under the GEC-10 2018 layer-mean form, each layer's value of this shaft's part of it),
    // not scaled by a slice that the scour depth cuts.
    auto seen = [L](const CapacityState& s, const PassResult& p) {
      std::vector<double> FS = p.t.FS;
      std::vector<LayerSteps> layers = p.t.layers;
      gec10::shaft_side(s.in, p.t, p.g, L, FS, layers);
      return FS;
    };
    const std::vector<double> own_fs = seen(st, pass), other_fs = seen(other_.st, *other);
    auto at = [](const std::vector<double>& v, long i) {
      return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
    };
    // Walks the steps both sets share, stopping at the first depth where they differ or where the
    // step's depth plus BEX, rounded, passes L.
    const std::size_t n = std::min(pass.t.steps.size(), other->t.steps.size());
    for (std::size_t i = 0; i < n; ++i) {
      const DepthStep& a = pass.t.steps[i];
      const DepthStep& b = other->t.steps[i];
      if (a.z != b.z || std::lround(a.z + pass.g.BEX) > L) break;
      // The unit side resistance itself: what a step adds per foot over the length of its
      // slice below the scour depth (none where no soil is left).
      auto unit = [&](const std::vector<double>& fs, const DepthStep& s, const PassGeometry& g) {
        // The step's entry sits at the rounded depth plus BEX; dividing by the slice gives a
        // per-foot value, so 3.0 over a 0.5 ft slice gives 6.0.
        return s.slice > 0 ? at(fs, std::lround(s.z + g.BEX)) / s.slice : 0.0;
      };
      // Column 0 is the depth; columns 1 and 2 are the 1999 and 2018 slots.
      std::array<double, 3> row{a.z, 0, 0};
      row[1 + mine] = unit(own_fs, a, pass.g);
      row[1 + theirs] = unit(other_fs, b, other->g);
      c.unit_side.push_back(row);
    }
  }
  shafts_.push_back(std::move(c));
}

void MethodComparison::run_done(const CapacityState&, const MostEfficient&, const PassResult*) {
  write_report();
}

void MethodComparison::write_report() const {
  const bool si = raw_.si();
  const report::Units U{si};
  const std::string len = si ? "M" : "FT.";
  const char* load = si ? "( KN )" : "(TONS)";
  const char* const names[2] = {"FHWA 1999", "GEC-10 2018"};
  const std::size_t mine = static_cast<std::size_t>(primary_);
  auto put = [&](const std::string& s) { out_.put(kReport, s); };
  auto number = [](double v) { return fmt::F(12, 2, v); };
  // An undefined difference prints as "--" right-aligned in the 12-column field.
  auto percent = [](const Difference& d) { return d.defined ? fmt::F(12, 1, d.percent) : std::string(12 - 2, ' ') + "--"; };

  out_.write(kReport, "(/,/,/,5X,'COMPARISON OF METHOD SETS',/,5X,25('-'))");
  put("     FHWA 1999   = THE 1999 FHWA METHODS;");
  put("     GEC-10 2018 = GEC-10 2018 / AASHTO LRFD (BROWN ET AL. 2018, FHWA-NHI-18-024).");
  put(std::string("     THE PROJECT'S METHOD SET IS ") + names[mine] + "; THE OTHER SET IS RUN ON THE SAME PROJECT");
  put("     AND EACH SHAFT IS COMPARED AT THE DESIGN LENGTH OF THE PROJECT'S SET.");
  put("     DIFFERENCE = (GEC-10 2018 - FHWA 1999) / FHWA 1999, IN PERCENT (-- WHERE FHWA 1999 IS 0).");
  if (raw_.SCOUR > 0)
    out_.write(kReport, "(5X,'THE SCOUR DEPTH OF',F9.3,1X,A,' APPLIES TO THE GEC-10 2018 SET ONLY.')",
               {raw_.SCOUR, len});
  // With the other set refused, the report ends after its reason, with no shaft tables.
  if (!other_.refused.empty()) {
    put("");
    put(std::string("     THE ") + names[1 - mine] + " SET CANNOT ANALYSE THIS PROJECT:");
    put("     " + other_.refused);
    return;
  }
  const bool lrfd = raw_.NLRFD == 1;
  for (const ComparedShaft& c : shafts_) {
    put("");
    out_.write(kReport,
               "(/,5X,'- CASE',I5,':  STEM DIAMETER',F9.3,1X,A,'  BASE DIAMETER',F9.3,1X,A,"
               "'  LENGTH',F9.3,1X,A)",
               {c.ICASE, U.length(c.DSTEM), len, U.length(c.BD), len, U.length(c.LENGTH), len});
    put("");
    put("     " + std::string(34, ' ') + "   FHWA 1999 GEC-10 2018  DIFFERENCE");
    put("     " + std::string(34, ' ') + "      " + load + "      " + load + "         (%)");
    // Labels are padded or cut to 34 columns; a set without a row prints "--", and so does the
    // difference.
    auto line = [&](const std::string& label, double a, double b, bool have_a, bool have_b) {
      std::string l = label;
      l.resize(34, ' ');
      const std::string na = std::string(12 - 2, ' ') + "--";
      put("     " + l + (have_a ? number(U.load(a)) : na) + (have_b ? number(U.load(b)) : na) +
          (have_a && have_b ? percent(difference(a, b)) : na));
    };
    const SetValues& a = c.sets[k1999];
    const SetValues& b = c.sets[k2018];
    for (std::size_t k = 0; k < layer_names_.size(); ++k) {
      // Layers beyond a set's side vector count as zero.
      const double sa = k < a.side.size() ? a.side[k] : 0, sb = k < b.side.size() ? b.side[k] : 0;
      line("SIDE, LAYER " + std::to_string(k + 1) + " " + layer_names_[k], sa, sb, a.available, b.available);
    }
    line("SIDE RESISTANCE QS", a.QS, b.QS, a.available, b.available);
    // With KCYCL 2 the QB column is labelled as shaft weight.
    line(raw_.KCYCL == 2 ? "SHAFT WEIGHT WT" : "BASE RESISTANCE QB", a.QB, b.QB, a.available, b.available);
    line("TOTAL QU", a.QU, b.QU, a.available, b.available);
    if (lrfd) line("FACTORED TOTAL LRFD QU", a.factored, b.factored, a.available, b.available);
    else line("ALLOWABLE TOTAL QDN", a.allowable, b.allowable, a.available, b.available);
    // Each set's own design length is printed with a design load only.
    if (raw_.METHOD == 1) {
      auto own = [&](const SetValues& v) {
        return v.design_reached ? fmt::F(12, 2, U.length(v.design_length)) : std::string(" NOT REACHED");
      };
      std::string l = std::string("OWN DESIGN LENGTH, ") + (si ? "M" : "FT");
      l.resize(34, ' ');
      put("     " + l + own(a) + own(b));
    }
    // Names the set lacking a row: GEC-10 2018 when the 1999 set has one, else FHWA 1999.
    if (!b.available || !a.available)
      put(std::string("     (--: THE ") + names[a.available ? 1 : 0] + " SET HAS NO ROW AT THIS LENGTH)");
  }

  // The unit side resistance of the first shaft, depth by depth.
  if (!shafts_.empty() && !shafts_.front().unit_side.empty()) {
    // One ton per square foot prints as 2000 lb/sq ft, or in SI as 2000 / 20.885, about 95.8 kN/sq
    // m.
    const double stress = si ? 2000 / 20.885 : 2000;  // tons/ft2 to the printed unit
    put("");
    out_.write(kReport, si ? "(/,5X,'UNIT SIDE RESISTANCE BY DEPTH, CASE',I5,', KN/SQ M')"
                           : "(/,5X,'UNIT SIDE RESISTANCE BY DEPTH, CASE',I5,', LB/SQ FT')",
               {shafts_.front().ICASE});
    put("");
    put(std::string("        DEPTH   FHWA 1999 GEC-10 2018"));
    put(std::string("         ") + (si ? "(M) " : "(FT)"));
    for (const auto& r : shafts_.front().unit_side)
      put(fmt::F(13, 2, U.length(r[0])) + fmt::F(12, 1, r[1] * stress) + fmt::F(12, 1, r[2] * stress));
  }
}

// Gives the same comparison as the report, as one JSON object: a set without a row is null, and a
// difference is null unless both sets have values and the 1999 value is not zero.
std::string MethodComparison::json() const {
  const bool si = raw_.si();
  const report::Units U{si};
  const double stress = si ? 2000 / 20.885 : 2000;
  JsonWriter j;
  j.begin_object();
  j.member("method_set", std::string(settings::MethodSetName(raw_.METHOD_SET)));
  j.member("other_method_set", std::string(settings::MethodSetName(other_.set)));
  // other_refused is null when the other set accepted the project.
  if (other_.refused.empty()) j.key("other_refused").null();
  else j.member("other_refused", other_.refused);
  j.key("shafts").begin_array();
  for (const ComparedShaft& c : shafts_) {
    j.begin_object();
    j.member("case", c.ICASE);
    j.member("stem_diameter", U.length(c.DSTEM));
    j.member("base_diameter", U.length(c.BD));
    j.member("length", U.length(c.LENGTH));
    for (std::size_t k = 0; k < 2; ++k) {
      const SetValues& v = c.sets[k];
      j.key(k == k1999 ? "fhwa_1999" : "gec10_2018");
      if (!v.available) {
        j.null();
        continue;
      }
      j.begin_object();
      j.key("side_by_layer").begin_array();
      for (double s : v.side) j.value(U.load(s));
      j.end_array();
      j.member("qs", U.load(v.QS));
      j.member("qb", U.load(v.QB));
      j.member("qu", U.load(v.QU));
      j.member("factored_qu", U.load(v.factored));
      j.member("allowable", U.load(v.allowable));
      // A set's own design length exists with a design load only (a design depth is shared).
      if (raw_.METHOD == 1 && v.design_reached) j.member("own_design_length", U.length(v.design_length));
      else j.key("own_design_length").null();
      j.end_object();
    }
    j.key("difference_percent").begin_object();
    const SetValues& a = c.sets[k1999];
    const SetValues& b = c.sets[k2018];
    auto diff = [&](const char* key, double x, double y) {
      const Difference d = difference(x, y);
      if (a.available && b.available && d.defined) j.member(key, d.percent);
      else j.key(key).null();
    };
    diff("qs", a.QS, b.QS);
    diff("qb", a.QB, b.QB);
    diff("qu", a.QU, b.QU);
    diff("factored_qu", a.factored, b.factored);
    diff("allowable", a.allowable, b.allowable);
    j.end_object();
    // The unit side values use the same stress factor as the report.
    j.key("unit_side_resistance").begin_array();
    for (const auto& r : c.unit_side) {
      j.begin_object();
      j.member("depth", U.length(r[0]));
      j.member("fhwa_1999", r[1] * stress);
      j.member("gec10_2018", r[2] * stress);
      j.end_object();
    }
    j.end_array();
    j.end_object();
  }
  j.end_array();
  j.end_object();
  return j.str();
}

}  // namespace korva
