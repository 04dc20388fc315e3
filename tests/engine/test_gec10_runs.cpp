// Whole capacity runs under the GEC-10 2018 method set, against hand calculations written
// out here from the published equations: per-layer side resistance, base, factored total,
// scour, the LRFD design control and the projects the set refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "capacity/analysis.h"
#include "capacity/comparison.h"
#include "capacity/gec10_layer_mean.h"
#include "capacity/json_results.h"
#include "capacity/resistance.h"
#include "frame/input_reader.h"
#include "frame/run_status.h"

namespace korva {
namespace {

struct Collect : CapacityListener {
  std::vector<PassResult> passes;
  void pass_done(const CapacityState&, const PassResult& p, const MostEfficient&) override { passes.push_back(p); }
};

struct Analysis {
  std::int32_t status = 0;
  Collect c;
  std::string messages;  // the message file
};

Analysis analyse(const std::string& project) {
  std::vector<std::string> lines;
  std::istringstream in(project);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const std::filesystem::path messages =
      std::filesystem::temp_directory_path() / ("korva-gec10-runs-" + std::to_string(::getpid()) + ".kv8r");
  Analysis a;
  {
    Streams out;
    out[kConsole].close();
    out[kMessages].open(messages.string());
    ListReader reader(lines);
    const ProjectInput p = to_internal_units(read_project(reader, out));
    check_limits(p);
    a.status = run_capacity(p, out, a.c);
  }
  std::ifstream file(messages);
  a.messages.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::filesystem::remove(messages);
  return a;
}

// Side resistance of each layer (by index) of a pass down to the row of length L.
std::map<int, double> side_by_layer(const PassResult& p, int L) {
  std::map<int, double> by;
  double before = 0;
  for (const DepthStep& s : p.t.steps) {
    if (std::lround(s.z + p.g.BEX) > L) break;
    by[s.layer] += s.QS - before;
    before = s.QS;
  }
  return by;
}

const TableRow& row_at(const PassResult& p, double L) {
  for (const TableRow& r : p.table.rows)
    if (r.LENGTH == L) return r;
  ADD_FAILURE() << "no row at " << L;
  return p.table.rows.back();
}

// A 5 ft shaft (English units, LRFD, water at the surface) in sand 0-20 ft (120 lb/ft3,
// N60 20), clay 20-35 ft (115 lb/ft3, UU strength 1500 lb/ft2) and sand 35-70 ft (125 lb/ft3,
// N60 30), under the GEC-10 2018 set with a scour depth of 4 ft; `line3` and `load` choose
// the design control.
std::string layered(const std::string& line3, double design, const std::string& extra = "") {
  std::ostringstream s;
  s << "hand calculation\n1\n" << line3 << "\n5 0 0 0 0 0 3600000\n3 0 " << design << " 2.5 3\n"
    << "1 20\n0.0 120 0 0 20 0 0 0.55 0.5\n0.0 120 0 0 20 0 0 0.55 0.5\n2\n0 0\n"
    << "2 35\n0 115 0.0 1500 0 0 0 0.45 0.4\n0 115 0.0 1500 0 0 0 0.45 0.4\n0 0\n"
    << "1 70\n0.0 125 0 0 30 0 0 0.55 0.5\n0.0 125 0 0 30 0 0 0.55 0.5\n2\n0 0\n"
    << "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 4\n" << extra
    << "[END KORVA SETTINGS]\n";
  return s.str();
}

// The hand calculation: every one-foot slice (z - 1, z] of the shaft, cut at the scour
// depth, evaluated at the middle of its part below the scour depth.
struct Hand {
  double side[3] = {0, 0, 0};
  double factored_side = 0;
};

Hand hand_side(double length) {
  const double pa = 2116, zs = 4, D = 5, pi = 3.142;  // pi as the analysis takes it
  const double g1 = 120 - 62.4, g2 = 115 - 62.4, g3 = 125 - 62.4;  // buoyant unit weights
  auto sigv = [&](double z) {
    return g1 * std::min(z, 20.0) + g2 * std::clamp(z - 20, 0.0, 15.0) + g3 * std::max(z - 35, 0.0);
  };
  const double rad = 3.14159265358979 / 180;
  Hand h;
  for (int z = 1; z <= length; ++z) {
    const double top = std::max(z - 1.0, zs);
    if (z <= top) continue;
    const double len = z - top, zm = (top + z) / 2;
    const double pre = sigv(zm), post = pre - sigv(zs);
    double fs;
    int layer;
    if (z <= 20 || z > 35) {
      // Sand: (N1)60, phi', sigma'p, OCR from the stress before scour; fs on the one after.
      layer = z <= 20 ? 0 : 2;
      const double N = z <= 20 ? 20 : 30;
      const double N1 = N * std::min(2.0, std::sqrt(pa / pre));
      const double phi = 27.5 + 9.2 * std::log10(N1);
      const double OCR = std::max(1.0, 0.47 * pa * std::pow(N, 0.6) / pre);
      const double s = std::sin(phi * rad);
      const double K = std::min((1 - s) * std::pow(OCR, s), std::pow(std::tan((45 + phi / 2) * rad), 2));
      fs = K * std::tan(phi * rad) * post;
    } else {
      // Clay: the UU strength converted at the stress of the existing ground, then alpha.
      layer = 1;
      const double su = 1500 / (0.911 + 0.499 * std::log10(1500 / pre));
      fs = (0.30 + 0.17 * pa / su) * su;
    }
    const double R = pi * D * fs / 2000 * len;
    h.side[layer] += R;
    h.factored_side += (layer == 1 ? 0.45 : 0.55) * R;
  }
  return h;
}

TEST(Gec10Run, LayeredShaftAgainstHandCalculation) {
  const Analysis a = analyse(layered("2 1 1 5 1 1 0 0 0 0 0", 50));
  ASSERT_EQ(a.status, kStatusOk);
  const PassResult& p = a.c.passes.at(0);
  const Hand h = hand_side(50);
  const std::map<int, double> side = side_by_layer(p, 50);
  for (int layer = 0; layer < 3; ++layer)
    EXPECT_NEAR(side.at(layer), h.side[layer], 1e-6 * h.side[layer]) << "layer " << layer + 1;
  // Sand base: 0.60 x 30 = 18 tsf on the 5 ft base (no 1999 reduction 50/(12 x 5) for a base
  // above 4.17 ft, no shallow-base ramp).
  const double base = 18 * 3.142 / 4 * 25;
  const TableRow& r = row_at(p, 50);
  EXPECT_NEAR(r.QS, h.side[0] + h.side[1] + h.side[2], 1e-6 * r.QS);
  EXPECT_NEAR(r.QB, base, 1e-9);
  EXPECT_NEAR(r.LRFD_QU, h.factored_side + 0.5 * base, 1e-6 * r.LRFD_QU);
  // Above the scour depth the shaft takes no side resistance.
  EXPECT_EQ(row_at(p, 4).QS, 0.0);
}

TEST(Gec10Run, UpliftKeepsThe1999ReductionOfSideResistance) {
  // Uplift with a reduction factor of 0.7: every layer's side resistance is 0.7 of the
  // compression one (the 1999 uplift rule on the 2018 unit side resistance).
  std::string up = layered("2 2 0.7 5 1 1 0 0 0 0 0", 50);
  const Analysis a = analyse(up);
  ASSERT_EQ(a.status, kStatusOk);
  const Hand h = hand_side(50);
  const std::map<int, double> side = side_by_layer(a.c.passes.at(0), 50);
  for (int layer = 0; layer < 3; ++layer)
    EXPECT_NEAR(side.at(layer), 0.7 * h.side[layer], 1e-6 * h.side[layer]) << "layer " << layer + 1;
}

TEST(Gec10Run, FactoredDesignLoadSetsTheDesignLength) {
  const Hand h50 = hand_side(50), h49 = hand_side(49);
  const double base = 18 * 3.142 / 4 * 25;
  const double at50 = h50.factored_side + 0.5 * base, at49 = h49.factored_side + 0.5 * base;
  ASSERT_LT(at49, at50 - 1);
  // The first length whose factored resistance reaches the factored design load.
  const Analysis a = analyse(layered("1 1 1 5 1 1 0 0 0 0 0", at50 - 0.5));
  ASSERT_EQ(a.status, kStatusOk);
  EXPECT_EQ(a.c.passes.at(0).table.rows.back().LENGTH, 50);
  const std::vector<TableRow>& rows = a.c.passes.at(0).table.rows;
  EXPECT_LT(rows[rows.size() - 2].LRFD_QU, at50 - 0.5);
  // Without LRFD the allowable load decides, as with the 1999 methods: the first row whose
  // QS/2.5 + QB/3 exceeds the load.
  const Analysis asd = analyse(layered("1 1 1 5 1 2 0 0 0 0 0", at50 / 2));
  ASSERT_EQ(asd.status, kStatusOk);
  const std::vector<TableRow>& ra = asd.c.passes.at(0).table.rows;
  EXPECT_GT(ra.back().QDN, at50 / 2);
  EXPECT_LE(ra[ra.size() - 2].QDN, at50 / 2);
  EXPECT_NE(ra.back().LENGTH, 50);
}

TEST(Gec10Run, ProjectsTheSetCannotAnalyseAreRefusedByName) {
  auto refused = [](const std::string& project, const std::string& why) {
    std::vector<std::string> lines;
    std::istringstream in(project);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    Streams out;
    out[kConsole].close();
    ListReader reader(lines);
    const ProjectInput p = to_internal_units(read_project(reader, out));
    EXPECT_EQ(method_set_problem(p), why);
    Collect c;
    EXPECT_EQ(run_capacity(p, out, c), kStatusBadInput);
    EXPECT_TRUE(c.passes.empty());
  };
  std::string p = layered("2 1 1 5 1 1 0 0 0 0 0", 50);
  // The sand of layer 3 without blow counts.
  std::string no_blows = p;
  no_blows.replace(no_blows.find("0.0 125 0 0 30"), 14, "0.0 125 0 0 0 ");
  refused(no_blows, "LAYER 3: THE GEC-10 2018 BETA METHOD NEEDS THE BLOW COUNT N60 AT THE TOP AND AT THE "
                    "BOTTOM OF THE SAND.");
  std::string no_strength = p;
  no_strength.replace(no_strength.find("0 115 0.0 1500"), 14, "0 115 0.0 0   ");
  refused(no_strength, "LAYER 2: THE GEC-10 2018 ALPHA METHOD NEEDS THE UNDRAINED SHEAR STRENGTH AT THE "
                       "TOP AND AT THE BOTTOM OF THE CLAY.");
  // A UC strength of 15 lb/ft2 beside about 1100 lb/ft2 of effective stress.
  std::string weak = layered("2 1 1 5 1 1 0 0 0 0 0", 50, "layer.2.strength_test = UC\n");
  weak.replace(weak.find("0 115 0.0 1500 0"), 16, "0 115 0.0 15 0  ");
  weak.replace(weak.find("0 115 0.0 1500 0"), 16, "0 115 0.0 15 0  ");
  refused(weak, "LAYER 2 AT 20.50 FT: THE UC STRENGTH 15.0 LB/SQ FT CANNOT BE CONVERTED TO A CIUC STRENGTH "
                "AT AN EFFECTIVE STRESS OF 1178.3 LB/SQ FT (THE CONVERSION RATIO IS NOT POSITIVE).");
  std::string deep = p;
  deep.replace(deep.find("scour_depth = 4"), 15, "scour_depth = 70");
  refused(deep, "THE SCOUR DEPTH OF 70.00 FT IS NOT ABOVE THE BOTTOM OF THE SOIL PROFILE.");
  // An SI profile 30 m deep ends at 98 ft = 29.87 m in the analysis: a scour depth of 29.90 m
  // lies below it, and the message says where the bottom is and why.
  std::string si = p;
  si.replace(si.find("hand calculation\n1\n"), 19, "hand calculation\n2\n");
  si.replace(si.find("1 70\n"), 5, "1 30\n");
  si.replace(si.find("2 35\n"), 5, "2 15\n");
  si.replace(si.find("1 20\n"), 5, "1 6\n");
  si.replace(si.find("scour_depth = 4"), 15, "scour_depth = 29.9");
  refused(si, "THE SCOUR DEPTH OF 29.90 M IS NOT ABOVE THE BOTTOM OF THE SOIL PROFILE AT 29.87 M (THE ANALYSIS "
              "ROUNDS THE LAYER DEPTHS TO WHOLE FEET).");
}

TEST(Gec10Run, OtherTypesKeepTheir1999MethodsOnTheStressAfterScour) {
  // Gravel (Rollins et al.) 0-30 ft over the sand of the layered project, water at the surface
  // (57.6 lb/ft3 buoyant): under the 2018 set the gravel keeps its 1999 beta method, takes no
  // side resistance above the scour depth of 3.5 ft, and below it takes the stress after scour
  // at the middle of the slice's part below the scour depth.
  const Analysis gec = analyse(
      "gravel\n1\n2 1 1 5 1 1 0 0 0 0 0\n3 0 0 0 0 0 3600000\n2 0 40 2.5 3\n"
      "9 30\n120 30 0 0 0 1 1\n120 30 0 0 0 1 1\n"
      "1 70\n0.0 125 0 0 30 0 0 1 1\n0.0 125 0 0 30 0 0 1 1\n2\n0 0\n"
      "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 3.5\n[END KORVA SETTINGS]\n");
  ASSERT_EQ(gec.status, kStatusOk);
  const PassResult& pg = gec.c.passes.at(0);
  double QS = 0;
  for (std::size_t i = 0; i < 30; ++i) {
    const DepthStep& g = pg.t.steps[i];
    ASSERT_EQ(g.z, i + 1.0);
    const double below = std::clamp(g.z - 3.5, 0.0, 1.0);  // the slice's part below the scour
    const double mid = (std::max(g.z - 1, 3.5) + g.z) / 2;
    const double beta = std::clamp(3.4 * std::exp(-0.085 * 0.3048 * g.z), 0.25, 3.0);
    const double fs = beta * 57.6 * std::max(mid - 3.5, 0.0) / 2000;  // unit side resistance
    EXPECT_NEAR(g.FS, fs, 1e-12) << g.z;
    QS += 3.142 * 3 * fs * below;
    EXPECT_NEAR(g.QS, QS, 1e-9) << g.z;
    EXPECT_NEAR(g.SIGV, 57.6 * g.z, 1e-9);  // the trace keeps the stress before scour beside it
    EXPECT_NEAR(g.SIGV_after_scour, 57.6 * std::max(g.z - 3.5, 0.0), 1e-9);
    EXPECT_EQ(g.method, DepthStep::kBeta);
  }
  EXPECT_EQ(pg.t.steps[35].method, DepthStep::kBetaGec10);

  // Decomposed rock (Mayne and Harris, IGMSAND) 0-40 ft, 125 lb/ft3 (62.6 buoyant), N 40, a
  // 4 ft shaft 10 ft long, scour 8 ft: within two diameters of the design depth the method
  // takes the step's stress, below them the stress at the middle of the layer's part below
  // the scour depth (24 ft), both after scour; side and base.
  const Analysis igm = analyse(
      "decomposed\n1\n2 1 1 5 1 1 0 0 0 0 0\n4 0 0 0 0 0 3600000\n1 0 10 2.5 3\n"
      "5 40\n125 40 0.3 0 0 0 0 0.55 0.5\n125 40 0.3 0 0 0 0 0.55 0.5\n"
      "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 8\n[END KORVA SETTINGS]\n");
  ASSERT_EQ(igm.status, kStatusOk);
  EXPECT_EQ(igm.messages.find("NO EFFECTIVE STRESS"), std::string::npos) << igm.messages;  // no soil above the scour
  for (const auto& [z, s] : std::vector<std::pair<double, double>>{{12, 62.6 * 4}, {30, 62.6 * 16}}) {
    const DepthStep& d = igm.c.passes.at(0).t.steps.at(static_cast<std::size_t>(z) - 1);
    ASSERT_EQ(d.z, z);
    const IgmSandResult r = IGMSAND(s, 40, 4);
    EXPECT_NEAR(d.FS, r.FBASE / 2000, 1e-9 * r.FBASE) << z;
    EXPECT_NEAR(d.QB, r.QB, 1e-9 * r.QB) << z;
  }
}

TEST(Gec10Run, SideLimitHoldsForTheUnitSideResistanceBeforeTheSlice) {
  // CIUC clay of 1500 lb/ft2 (alpha 0.5398, fs 809.7 lb/ft2) limited to 400 lb/ft2, 4 ft shaft,
  // 20 ft long, scour 5.5 ft: the step at 6 ft stands for half a foot below the scour depth and
  // adds min(fs, 400) x 0.5 ft, not the whole foot that min(fs x 0.5, 400) would give.
  const Analysis a = analyse(
      "limit\n1\n2 1 1 5 1 1 0 0 0 0 0\n4 0 0 0 0 0 3600000\n1 0 20 2.5 3\n"
      "2 40\n0 120 0.0 1500 0 400 0 0.45 0.4\n0 120 0.0 1500 0 400 0 0.45 0.4\n0 0\n"
      "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 5.5\n"
      "layer.1.strength_test = CIUC\n[END KORVA SETTINGS]\n");
  ASSERT_EQ(a.status, kStatusOk);
  const double per_foot = 3.142 * 4 * 400.0 / 2000;  // tons per foot at the limit
  EXPECT_NEAR(row_at(a.c.passes.at(0), 6).QS, 0.5 * per_foot, 1e-9);
  EXPECT_NEAR(row_at(a.c.passes.at(0), 20).QS, 14.5 * per_foot, 1e-9);  // 36.447 tons
}

ProjectInput input_of(const std::string& project, ProjectInput* raw = nullptr) {
  std::vector<std::string> lines;
  std::istringstream in(project);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  Streams out;
  out[kConsole].close();
  ListReader reader(lines);
  const ProjectInput r = read_project(reader, out);
  if (raw) *raw = r;
  return to_internal_units(r);
}

// Sand 0-60 ft (N60 30), 4 ft shaft, LRFD, scour 10 ft; `line3` chooses the design control,
// `design` is the factored design load (tons) or the design depth (ft).
std::string scoured_sand(const std::string& line3, double design) {
  std::ostringstream s;
  s << "scoured sand\n1\n" << line3 << "\n4 0 0 0 0 0 3600000\n1 0 " << design << " 2.5 3\n"
    << "1 60\n0.0 120 0 0 30 0 0 0.55 0.5\n0.0 120 0 0 30 0 0 0.55 0.5\n2\n0 0\n"
    << "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 10\n[END KORVA SETTINGS]\n";
  return s.str();
}

TEST(Gec10Run, NoBaseResistanceAndNoDesignLengthAtOrAboveTheScourDepth) {
  // A factored design load of 60 tons: the 1 ft shaft carried it on a full sand base (QB 226.22,
  // LRFD QU 113.11) inside 10 ft of scour. The first length below the scour depth does now.
  const Analysis a = analyse(scoured_sand("1 1 1 5 1 1 0 0 0 0 0", 60));
  ASSERT_EQ(a.status, kStatusOk);
  const PassResult& p = a.c.passes.at(0);
  for (const TableRow& r : p.table.rows)
    if (r.LENGTH <= 10) EXPECT_EQ(r.QU, 0.0) << r.LENGTH;
  EXPECT_EQ(p.table.rows.back().LENGTH, 11);
  EXPECT_NEAR(p.table.rows.back().QB, 18 * 3.142 / 4 * 16, 1e-9);  // 0.60 x 30 tsf on the base
  // No design length at or above the scour depth even for a load that nothing has to carry.
  const Analysis zero = analyse(scoured_sand("1 1 1 5 1 1 0 0 0 0 0", 0));
  EXPECT_EQ(zero.c.passes.at(0).table.rows.back().LENGTH, 11);

  // Gravel 0-10 ft (N 30, 1999 base with the shallow-base ramp z/10B) over clay 10-40 ft
  // (su 1000 lb/ft2, Nc estimated), scour 8 ft: no base at or above the scour depth, and below
  // it the base's depth is its depth below the scour depth.
  const std::string project =
      "gravel over clay\n1\n2 1 1 5 1 1 0 0 0 0 0\n4 0 0 0 0 0 3600000\n2 0 30 2.5 3\n"
      "9 10\n120 30 0 0 0 0.55 0.5\n120 30 0 0 0 0.55 0.5\n"
      "2 40\n0 120 0.0 1000 0 0 0 0.45 0.4\n0 120 0.0 1000 0 0 0 0.45 0.4\n0 0\n"
      "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 8\n[END KORVA SETTINGS]\n";
  const Analysis g = analyse(project);
  ASSERT_EQ(g.status, kStatusOk);
  const PassResult& pg = g.c.passes.at(0);
  const double AB = 3.142 / 4 * 16;
  auto step = [&](double z) {
    for (const DepthStep& d : pg.t.steps)
      if (d.z == z) return d;
    ADD_FAILURE() << "no step at " << z;
    return DepthStep{};
  };
  EXPECT_EQ(step(5).QB, 0.0);                            // was 18 AB 5/40
  EXPECT_NEAR(step(10).QB, 18 * AB * 2 / 40, 1e-9);     // was 18 AB 10/40
  EXPECT_EQ(row_at(pg, 8).QB, 0.0);                      // the zone below it is no help
  EXPECT_GT(row_at(pg, 9).QB, 0.0);
  // Nc of the clay estimated at its top 2 ft below the scour depth: 6 (1 + 0.2 x 2/4) = 6.6
  // (9 at 10 ft in the unscoured profile); at its bottom 9.
  EXPECT_NEAR(step(11).QB, (6.6 + 2.4 * 1 / 30) * 0.5 * AB, 1e-9);
  EstimationNotes notes;
  const SoilProfile est = estimate_profile(input_of(project), notes);
  EXPECT_NEAR(est.layers[1].v.NC[0], 6.6, 1e-12);
  EXPECT_NEAR(est.layers[1].v.NC[1], 9, 1e-12);
}

// The project's own run with the comparison of method sets listening: its passes, the compared
// shafts, the comparison's JSON and the report it writes.
struct Compared {
  std::int32_t status = 0;
  Collect own;
  std::vector<ComparedShaft> shafts;
  std::string json, report;
};

Compared compare(const std::string& project) {
  ProjectInput raw;
  const ProjectInput p = input_of(project, &raw);
  const OtherSetRun other = run_other_set(p);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("korva-comparison-" + std::to_string(::getpid()) + ".kv8o");
  Compared r;
  {
    Streams out;
    out[kConsole].close();
    EXPECT_TRUE(out[kReport].open(file.string()));
    MethodComparison cmp(out, raw, other);
    ListenerFanOut both({&r.own, &cmp});
    r.status = run_capacity(p, out, both);
    r.shafts = cmp.shafts();
    r.json = cmp.json();
  }
  std::ifstream in(file);
  r.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return r;
}

TEST(Gec10Run, ComparisonOfMethodSetsAtTheDesignLength) {
  const std::string project = layered("2 1 1 5 1 1 0 0 0 0 0", 50, "compare_method_sets = 1\n");
  const ProjectInput p = input_of(project);
  ASSERT_TRUE(p.COMPARE);
  const OtherSetRun other = run_other_set(p);
  ASSERT_EQ(other.refused, "");
  EXPECT_EQ(other.set, settings::MethodSet::kFhwa1999);

  const Compared cmp = compare(project);
  ASSERT_EQ(cmp.status, kStatusOk);
  ASSERT_EQ(cmp.shafts.size(), 1u);
  const ComparedShaft& c = cmp.shafts[0];
  EXPECT_EQ(c.LENGTH, 50);
  // The project's own set: its row at the design length; per layer as the hand calculation.
  const TableRow& row = row_at(cmp.own.passes.at(0), 50);
  const SetValues& g = c.sets[1];
  EXPECT_DOUBLE_EQ(g.QS, row.QS);
  EXPECT_DOUBLE_EQ(g.factored, row.LRFD_QU);
  const Hand h = hand_side(50);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(g.side[k], h.side[k], 1e-6 * h.side[k]);
  // The other set: what the project gives under the 1999 methods alone (which know no scour).
  std::string plain = project;
  plain.erase(plain.find("[KORVA SETTINGS]"));
  const Analysis a1999 = analyse(plain);
  const TableRow& r1999 = row_at(a1999.c.passes.at(0), 50);
  const SetValues& f = c.sets[0];
  EXPECT_DOUBLE_EQ(f.QS, r1999.QS);
  EXPECT_DOUBLE_EQ(f.QB, r1999.QB);
  EXPECT_DOUBLE_EQ(f.factored, r1999.LRFD_QU);
  const std::vector<double> side1999 = side_by_layer(a1999.c.passes[0].t, a1999.c.passes[0].g, 50, 3);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(f.side[k], side1999[k]);
  // Unit side resistance of both sets depth by depth, none above the scour depth in 2018.
  ASSERT_EQ(c.unit_side.size(), 50u);
  EXPECT_EQ(c.unit_side[2][2], 0.0);
  EXPECT_GT(c.unit_side[2][1], 0.0);
  EXPECT_NE(cmp.json.find("\"other_method_set\": \"FHWA 1999\""), std::string::npos) << cmp.json;
  const std::string& text = cmp.report;
  const std::size_t at = text.find("COMPARISON OF METHOD SETS");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find("SIDE RESISTANCE QS", at), std::string::npos);
  EXPECT_NE(text.find("FACTORED TOTAL LRFD QU", at), std::string::npos);
  EXPECT_NE(text.find("UNIT SIDE RESISTANCE BY DEPTH", at), std::string::npos);

  EXPECT_FALSE(difference(0, 5).defined);  // no percent of nothing, "--" as the header says
  EXPECT_FALSE(difference(0, 0).defined);
  EXPECT_DOUBLE_EQ(difference(200, 150).percent, -25);
}

TEST(Gec10Run, ComparisonShowsUnitSideResistanceAndDashesWhereBothSetsHaveNothing) {
  // The layered project with a top length of 20 ft (layer 1 takes no side resistance in either
  // set): the sand layer's row reads "--" as the legend says. With a scour depth of 4.5 ft the
  // step at 5 ft, cut by the scour depth, shows the 2018 unit side resistance itself (the chain
  // at 4.75 ft), which it takes over half a foot.
  std::string top = layered("2 1 1 5 1 1 0 0 0 0 0", 50, "compare_method_sets = 1\n");
  top.replace(top.find("5 0 0 0 0 0 3600000"), 19, "5 0 0 0 20 0 3600000");
  const Compared a = compare(top);
  ASSERT_EQ(a.status, kStatusOk);
  const std::size_t at = a.report.find("SIDE, LAYER 1 SAND");
  ASSERT_NE(at, std::string::npos) << a.report;
  EXPECT_EQ(a.report.substr(at, a.report.find('\n', at) - at),
            "SIDE, LAYER 1 SAND                        0.00        0.00          --");

  std::string cut = layered("2 1 1 5 1 1 0 0 0 0 0", 50, "compare_method_sets = 1\n");
  cut.replace(cut.find("scour_depth = 4"), 15, "scour_depth = 4.5");
  const Compared b = compare(cut);
  ASSERT_EQ(b.status, kStatusOk);
  const PassResult& pass = b.own.passes.at(0);
  const std::vector<std::array<double, 3>>& unit = b.shafts.at(0).unit_side;
  ASSERT_GE(unit.size(), 5u);
  EXPECT_EQ(unit[4][0], 5);
  const DepthStep& step = pass.t.steps.at(4);
  ASSERT_EQ(step.z, 5);
  EXPECT_EQ(step.gec.z, 4.75);
  EXPECT_NEAR(unit[4][2], step.gec.fs / 2000, 1e-12);
  EXPECT_NEAR(0.5 * unit[4][2], pass.t.FS[static_cast<std::size_t>(5 + pass.g.BEX)], 1e-15);  // per foot
}

TEST(Gec10Run, ComparisonNamesWhatTheOtherSetCannotAnalyse) {
  // A 1999 project whose sand has no blow counts: the 2018 set refuses it, the run goes on.
  std::string project = layered("2 1 1 5 1 1 0 0 0 0 0", 50, "");
  project.replace(project.find("0.0 125 0 0 30"), 14, "0.0 125 36 0 0");
  project.replace(project.find("0.0 125 0 0 30"), 14, "0.0 125 36 0 0");
  project.replace(project.find("method_set = GEC-10 2018\n"), 25, "compare_method_sets = 1\n");
  const ProjectInput p = input_of(project);
  EXPECT_FALSE(p.gec10());
  const OtherSetRun other = run_other_set(p);
  EXPECT_EQ(other.set, settings::MethodSet::kGec10_2018);
  EXPECT_NE(other.refused.find("LAYER 3: THE GEC-10 2018 BETA METHOD NEEDS THE BLOW COUNT"), std::string::npos)
      << other.refused;
}


// ---- The layer-mean form: the method sheet's worked examples as projects -----------------

// 4 significant figures of a sheet value computed with pi exact, against KORVA's pi = 3.142
// (+0.013 %).
void expect_sheet(double got, double sheet, const char* what) {
  const double want = sheet * 3.142 / 3.14159265358979;
  EXPECT_NEAR(got, want, std::fabs(want) * 6e-4) << what;
}

std::string settings_block(const std::string& lines) {
  return "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\n" + lines + "[END KORVA SETTINGS]\n";
}

// E2: sand 0-60 ft (125 lb/ft3, water at the surface: 62.6 submerged), N60 22, phi' 36 given,
// MS `limit`; a 4 ft shaft 40 ft long whose top 20 ft take no side resistance (the layer of the
// example is 20-40 ft), scour 8 ft. `line3` chooses the loading.
std::string e2(const std::string& evaluation, const std::string& line3 = "2 1 1 5 1 2 0 0 0 0 0",
               int limit = 0) {
  const std::string sand = "0.0 125 36 0 22 " + std::to_string(limit) + " 0 0.55 0.5\n";
  return "E2\n1\n" + line3 + "\n4 0 0 0 20 0 3600000\n1 0 40 2.5 3\n1 60\n" + sand + sand + "2\n0 0\n" +
         settings_block("scour_depth = 8\ngec10.evaluation = " + evaluation + "\n");
}

TEST(Gec10LayerMeanRun, E2InBothModes) {
  const Analysis lm = analyse(e2("layer_mean")), pd = analyse(e2("per_step"));
  ASSERT_EQ(lm.status, kStatusOk);
  ASSERT_EQ(pd.status, kStatusOk);
  // The sheet: layer means 106.1 tons, per depth 104.7 tons (pi exact).
  expect_sheet(row_at(lm.c.passes.at(0), 40).QS, 106.1, "layer means");
  expect_sheet(row_at(pd.c.passes.at(0), 40).QS, 104.7, "per step");
  // The last step's chain: the means of the part 20-40 ft.
  const DepthStep& last = lm.c.passes[0].t.steps.at(19);  // steps from 21 ft
  ASSERT_EQ(last.z, 40);
  ASSERT_TRUE(last.gec.layer_mean);
  EXPECT_DOUBLE_EQ(last.gec.mean_top, 20);
  EXPECT_DOUBLE_EQ(last.gec.mean_bottom, 40);
  EXPECT_NEAR(last.gec.sand.sigv_pre, 1878, 1e-9);
  EXPECT_NEAR(last.gec.sand.sigv_post, 1377.2, 1e-9);
  EXPECT_NEAR(last.gec.sand.OCR, 3.384, 5e-4);
  EXPECT_NEAR(last.gec.sand.beta, 0.6131, 5e-5);
  EXPECT_NEAR(last.gec.fs, 844.4, 0.05);
  // The running side resistance at a depth z is that of a shaft whose side ends at z: the
  // chain on the means of 20 to z.
  for (int L : {21, 25, 30, 40}) {
    const double mid = (20.0 + L) / 2;
    const double fs = gec10::sand_side(22, 62.6 * mid, 62.6 * (mid - 8), 0.6, 36).fs;
    EXPECT_NEAR(row_at(lm.c.passes[0], L).QS, 3.142 * 4 * (L - 20) * fs / 2000, 1e-9) << L;
  }
  // The first foot is the per-step form's first foot.
  EXPECT_DOUBLE_EQ(row_at(lm.c.passes[0], 21).QS, row_at(pd.c.passes[0], 21).QS);
}

TEST(Gec10LayerMeanRun, LimitUpliftAndFactorsApplyAsInThePerStepForm) {
  // The layer's maximum side friction 200 lb/ft2 (below the mean chain's 844 lb/ft2) limits
  // every slice: 0.1 tsf over 20 ft of a 4 ft shaft.
  const Analysis limited = analyse(e2("layer_mean", "2 1 1 5 1 1 0 0 0 0 0", 200));
  ASSERT_EQ(limited.status, kStatusOk);
  const TableRow& r = row_at(limited.c.passes.at(0), 40);
  EXPECT_NEAR(r.QS, 3.142 * 4 * 0.1 * 20, 1e-9);
  EXPECT_NEAR(r.LRFD_QS, 0.55 * r.QS, 1e-9);
  // Uplift: the reduction factor on the layer's unit side resistance.
  const Analysis up = analyse(e2("layer_mean", "2 2 0.7 5 1 2 0 0 0 0 0"));
  const Analysis down = analyse(e2("layer_mean"));
  ASSERT_EQ(up.status, kStatusOk);
  EXPECT_NEAR(row_at(up.c.passes.at(0), 40).QS, 0.7 * row_at(down.c.passes.at(0), 40).QS, 1e-9);
}

// E11: sand 0-30 ft (N60 20) over clay 30-70 ft (CIUC 2000 lb/ft2), both 125 lb/ft3 with the
// water at the surface, a 4 ft shaft 50 ft long, no scour, LRFD.
std::string e11(const std::string& settings) {
  return "E11\n1\n2 1 1 5 1 1 0 0 0 0 0\n4 0 0 0 0 0 3600000\n2 0 50 2.5 3\n"
         "1 30\n0.0 125 0 0 20 0 0 0.55 0.5\n0.0 125 0 0 20 0 0 0.55 0.5\n2\n0 0\n"
         "2 70\n0 125 0.0 2000 0 0 0 0.45 0.4\n0 125 0.0 2000 0 0 0 0.45 0.4\n0 0\n" +
         settings_block("layer.2.strength_test = CIUC\n" + settings);
}

TEST(Gec10LayerMeanRun, E11SandOverClayAndTheRoundedAngle) {
  const Analysis a = analyse(e11("gec10.evaluation = layer_mean\n"));
  ASSERT_EQ(a.status, kStatusOk);
  const PassResult& p = a.c.passes.at(0);
  const std::map<int, double> side = side_by_layer(p, 50);
  // The sheet's sand means its five samples' (N1)60 (31.21); the slices' mean here is 31.20.
  expect_sheet(side.at(0), 179.6, "sand");
  expect_sheet(side.at(1), 120.6, "clay");
  const TableRow& r = row_at(p, 50);
  EXPECT_NEAR(r.QB, 9 * 3.142 / 4 * 16, 1e-9);  // 1999 clay base, Nc 9: the sheet's 113.1 tons
  expect_sheet(r.QU, 413.3, "nominal");
  expect_sheet(r.LRFD_QU, 198.3, "factored");
  EXPECT_NEAR(p.t.steps.at(29).gec.sand.N1_60, 31.20, 0.005);

  // phi' to a whole degree: 41 in every step's chain, the sand 178.7 tons.
  const Analysis rounded = analyse(e11("gec10.evaluation = layer_mean\ngec10.round_phi = 1\n"));
  ASSERT_EQ(rounded.status, kStatusOk);
  expect_sheet(side_by_layer(rounded.c.passes.at(0), 50).at(0), 178.7, "sand, phi' rounded");
  EXPECT_DOUBLE_EQ(rounded.c.passes[0].t.steps.at(29).gec.sand.phi_deg, 41);
  // The switch applies per step too: every step's phi' is a whole degree.
  const Analysis per_step = analyse(e11("gec10.round_phi = 1\n"));
  ASSERT_EQ(per_step.status, kStatusOk);
  for (int k = 0; k < 30; ++k) {
    const gec10::SandSide& s = per_step.c.passes[0].t.steps.at(static_cast<std::size_t>(k)).gec.sand;
    EXPECT_EQ(s.phi_deg, std::round(s.phi_unrounded)) << k;
  }
}

TEST(Gec10LayerMeanRun, DeepUniformSandPerStepExceedsTheLayerMeansBy7Percent) {
  // Sand 0-200 ft, N60 10, water at the surface, a 4 ft shaft 150 ft long. sigma'p = 3959
  // lb/ft2 is reached at 63 ft: per step the upper part is overconsolidated, while the layer's
  // mean stress (4695 lb/ft2) floors the mean OCR at 1.
  auto sand = [](const std::string& evaluation) {
    return "deep\n1\n2 1 1 5 1 2 0 0 0 0 0\n4 0 0 0 0 0 3600000\n1 0 150 2.5 3\n"
           "1 200\n0.0 125 0 0 10 0 0 1 1\n0.0 125 0 0 10 0 0 1 1\n2\n0 0\n" +
           settings_block("gec10.evaluation = " + evaluation + "\n");
  };
  const Analysis lm = analyse(sand("layer_mean")), pd = analyse(sand("per_step"));
  ASSERT_EQ(lm.status, kStatusOk);
  ASSERT_EQ(pd.status, kStatusOk);
  const gec10::SandSide& mean = lm.c.passes[0].t.steps.at(149).gec.sand;
  EXPECT_DOUBLE_EQ(mean.OCR, 1.0);
  const double ratio = row_at(pd.c.passes[0], 150).QS / row_at(lm.c.passes[0], 150).QS;
  EXPECT_NEAR(ratio, 1.0740, 5e-4);
}

TEST(Gec10LayerMeanRun, TheLoadSettlementWalkSeesTheDesignShaftsLayerValues) {
  // The layered project (sand, clay, sand, scour 4 ft) to 50 ft: the unit side resistances
  // the walk takes, over the shaft's steps, add up to the row's side resistance, and each layer
  // carries one value (its part's) over its whole slices.
  const Analysis a = analyse(layered("2 1 1 5 1 1 0 0 0 0 0", 50, "gec10.evaluation = layer_mean\n"));
  ASSERT_EQ(a.status, kStatusOk);
  const PassResult& p = a.c.passes.at(0);
  const ProjectInput in = input_of(layered("2 1 1 5 1 1 0 0 0 0 0", 50, "gec10.evaluation = layer_mean\n"));
  std::vector<double> FS = p.t.FS;
  std::vector<LayerSteps> layers = p.t.layers;
  gec10::shaft_side(in, p.t, p.g, 50, FS, layers);
  double sum = 0;
  for (const DepthStep& s : p.t.steps)
    if (s.z <= 50) sum += 3.142 * 5 * FS[static_cast<std::size_t>(std::lround(s.z))];
  EXPECT_NEAR(sum, row_at(p, 50).QS, 1e-9);
  // Sand 35-50 ft of the tip layer: the value of its part 35-50 down to the layer's bottom.
  const double tip = FS[50];
  EXPECT_DOUBLE_EQ(FS[36], tip);
  EXPECT_DOUBLE_EQ(layers[2].FS_first, tip);
  EXPECT_DOUBLE_EQ(layers[2].FS_last, tip);
  EXPECT_NE(p.t.FS[36], tip);  // the depth loop's own value: the part 35-36 ft
  // The first sand's slices below the scour: one value, the partial slice 4-5 ft at its share.
  EXPECT_DOUBLE_EQ(FS[6], FS[20]);
  EXPECT_EQ(FS[4], 0.0);
  // Per step, nothing changes.
  std::vector<double> same = p.t.FS;
  std::vector<LayerSteps> same_layers = p.t.layers;
  gec10::shaft_side(input_of(layered("2 1 1 5 1 1 0 0 0 0 0", 50)), p.t, p.g, 50, same, same_layers);
  EXPECT_EQ(same, p.t.FS);
}


TEST(Gec10LayerMeanRun, ScatteredBlowCountsAreReported) {
  // The manual takes a layer's means where (N1)60 scatters by less than 45 % (COV, population).
  // The lower sand with N60 from 2 to 60 over 35-70 ft scatters more; the upper one does not.
  std::string project = layered("2 1 1 5 1 1 0 0 0 0 0", 50, "gec10.evaluation = layer_mean\n");
  project.replace(project.find("0.0 125 0 0 30"), 14, "0.0 125 0 0 2 ");
  project.replace(project.find("0.0 125 0 0 30"), 14, "0.0 125 0 0 60");
  std::vector<std::string> warnings;
  EXPECT_EQ(method_set_problem(input_of(project), &warnings), "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].substr(0, 75),
            "LAYER 3: THE COEFFICIENT OF VARIATION OF (N1)60 OVER THE LAYER'S PART IN TH");
  const double cov = std::stod(warnings[0].substr(warnings[0].rfind('=') + 1));
  EXPECT_GE(cov, 45);
  EXPECT_LT(cov, 100);
  // Per step, no means and no warning.
  warnings.clear();
  project.replace(project.find("gec10.evaluation = layer_mean\n"), 30, "");
  EXPECT_EQ(method_set_problem(input_of(project), &warnings), "");
  EXPECT_TRUE(warnings.empty());
}


TEST(Gec10Run, SheetExamplesE1ToE6PerStepAtTheirDepths) {
  // The E1 profile (120 lb/ft3 to the water table at 10 ft, 62.6 lb/ft3 submerged below), a
  // top exclusion of 10.5 ft so that the slices of the second layer have their middles on whole
  // feet: sand 0-10 ft, 10-60 ft (N60 24), 60-120 ft (phi' 38 given, N60 10).
  const std::string project =
      "E1 to E4\n1\n2 1 1 5 1 2 0 0 0 0 0\n4 0 0 0 10.5 0 3600000\n3 10 100 2.5 3\n"
      "1 10\n0.0 120 0 0 20 0 0 1 1\n0.0 120 0 0 20 0 0 1 1\n2\n0 0\n"
      "1 60\n0.0 125 0 0 24 0 0 1 1\n0.0 125 0 0 24 0 0 1 1\n2\n0 0\n"
      "1 120\n0.0 125 38 0 10 0 0 1 1\n0.0 125 38 0 10 0 0 1 1\n2\n0 0\n" + settings_block("");
  const Analysis a = analyse(project);
  ASSERT_EQ(a.status, kStatusOk);
  auto chain_of = [](const Analysis& run, double z) {
    for (const DepthStep& s : run.c.passes.at(0).t.steps)
      if (s.z == z) return s.gec;
    ADD_FAILURE() << "no step at " << z;
    return gec10::SideAt{};
  };
  auto chain = [&](double z) { return chain_of(a, z); };
  auto near4 = [](double got, double want, const char* what) { EXPECT_NEAR(got, want, std::fabs(want) * 6e-4) << what; };
  // E4: the step at 31 ft.
  const gec10::SideAt e4 = chain(31.5);
  EXPECT_DOUBLE_EQ(e4.z, 31);
  near4(e4.sand.sigv_pre, 2514.6, "sigv");
  near4(e4.sand.N1_60, 22.02, "(N1)60");
  near4(e4.sand.phi_deg, 39.85, "phi'");
  near4(e4.sand.sigma_p, 6695, "sigma'p");
  near4(e4.sand.OCR, 2.662, "OCR");
  near4(e4.sand.K.K, 0.6727, "K0");
  near4(e4.sand.beta, 0.5615, "beta");
  near4(e4.fs, 1412, "fs");
  // E1: the sample at 27 ft (N60 24): C_N 0.9667, (N1)60 23.20.
  near4(chain(27.5).sand.CN, 0.9667, "C_N at 27 ft");
  near4(chain(27.5).sand.N1_60, 23.20, "(N1)60 at 27 ft");
  // E3: below its preconsolidation stress (N60 10: 3959 lb/ft2) OCR is 1 and K0 = 1 - sin 38;
  // near the surface (sand with phi' 30 given, N60 20, 0.5 ft deep: OCR 100) K0 = 5.0 exceeds
  // Kp = 3.000 and takes it.
  const gec10::SideAt deep = chain(90);
  near4(deep.sand.sigma_p, 3959, "sigma'p");
  EXPECT_DOUBLE_EQ(deep.sand.OCR, 1.0);
  near4(deep.sand.K.K, 0.3843, "K0 at OCR 1");
  const Analysis shallow = analyse("E3\n1\n2 1 1 5 1 2 0 0 0 0 0\n4 0 0 0 0 0 3600000\n1 100 20 2.5 3\n"
                                   "1 40\n0.0 120 30 0 20 0 0 1 1\n0.0 120 30 0 20 0 0 1 1\n2\n0 0\n" +
                                   settings_block(""));
  ASSERT_EQ(shallow.status, kStatusOk);
  const gec10::SideAt top = chain_of(shallow, 1);
  near4(top.sand.OCR, 100.0, "OCR at 0.5 ft");
  near4(top.sand.K.K0, 5.0, "K0 before the limit");
  EXPECT_TRUE(top.sand.K.at_passive);
  EXPECT_NEAR(top.sand.K.K, 3.0, 1e-12);

  // E6: clay submerged at 62.5 lb/ft3 (124.9 lb/ft3 with the water at the surface): at 40 ft
  // the stress is 2500 lb/ft2; su 1500 lb/ft2 of each test type.
  const struct {
    const char* test;
    double su_ciuc, alpha, fs;
  } tests[] = {{"UU", 1874, 0.4919, 922.0}, {"UC", 1925, 0.4869, 937.2}, {"CIUC", 1500, 0.5398, 809.7}};
  for (const auto& t : tests) {
    const Analysis c = analyse(
        "E6\n1\n2 1 1 5 1 2 0 0 0 0 0\n4 0 0 0 0.5 0 3600000\n1 0 45 2.5 3\n"
        "2 70\n0 124.9 0.0 1500 0 0 0 1 1\n0 124.9 0.0 1500 0 0 0 1 1\n0 0\n" +
        settings_block(std::string("layer.1.strength_test = ") + t.test + "\n"));
    ASSERT_EQ(c.status, kStatusOk) << t.test;
    const DepthStep& s = c.c.passes.at(0).t.steps.at(39);
    ASSERT_EQ(s.z, 40.5);
    near4(s.gec.clay.sigv, 2500, "sigv");
    near4(s.gec.clay.conversion.su_ciuc, t.su_ciuc, t.test);
    near4(s.gec.clay.alpha, t.alpha, t.test);
    near4(s.gec.fs, t.fs, t.test);
  }
}


TEST(Gec10LayerMeanRun, TheComparisonShowsTheShaftsLayerValuesByDepth) {
  const std::string project =
      layered("2 1 1 5 1 1 0 0 0 0 0", 50, "compare_method_sets = 1\ngec10.evaluation = layer_mean\n");
  ProjectInput raw;
  const ProjectInput p = input_of(project, &raw);
  const OtherSetRun other = run_other_set(p);
  Streams out;
  out[kConsole].close();
  Collect own;
  MethodComparison cmp(out, raw, other);
  ListenerFanOut both({&own, &cmp});
  ASSERT_EQ(run_capacity(p, out, both), kStatusOk);
  ASSERT_EQ(cmp.shafts().size(), 1u);
  const PassResult& pass = own.passes.at(0);
  std::vector<double> FS = pass.t.FS;
  std::vector<LayerSteps> layers = pass.t.layers;
  gec10::shaft_side(p, pass.t, pass.g, 50, FS, layers);
  // The 2018 column (the project's set) in the lower sand: one value, the shaft's own.
  for (const auto& row : cmp.shafts()[0].unit_side)
    if (row[0] > 35) EXPECT_DOUBLE_EQ(row[2], FS[50]) << row[0];
  EXPECT_NE(pass.t.FS[36], FS[50]);
}

}  // namespace
}  // namespace korva
