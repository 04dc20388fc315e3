// The capacity report and the capacity records of the plot data.
//
// Golden files: tests/fixtures/golden/NAME.kv8d is run and its report and plot data are
// compared with NAME.kv8o and NAME.kv8p beside it. After a deliberate change of the output,
// run the test with KORVA_UPDATE_GOLDEN=1 to rewrite them, and review the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "capacity/plot_records.h"
#include "capacity/report.h"
#include "frame/input_reader.h"
#include "frame/run_driver.h"

namespace fs = std::filesystem;

namespace korva {
namespace {

// The golden files are found under the source tree, so running with KORVA_UPDATE_GOLDEN rewrites
// the stored fixtures themselves and not copies in the build directory.
const fs::path kGolden = fs::path(KORVA_SOURCE_DIR) / "tests" / "fixtures" / "golden";

// Reads the file as raw bytes, so CR characters survive and line-end differences still fail a
// comparison. A file that cannot be opened gives an empty string, so a missing golden file shows
// up as a mismatch.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes after the inserted text, so a replacement that itself holds `from` is not
// scanned again; for example, "/tmp/x" replaced by "<DIR>" in "/tmp/x/p" gives "<DIR>/p".
void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
    s.replace(p, from.size(), to);
}

// Runs a project in a scratch directory; returns the report and plot data with the
// directory replaced by "<DIR>".
std::pair<std::string, std::string> run_project(const fs::path& project) {
  // SOURCE_DATE_EPOCH is the common variable through which tools take a fixed time in place of the
  // clock. It is pinned and overwritten, so a time the run writes cannot differ between runs and
  // break the byte comparison.
  setenv("SOURCE_DATE_EPOCH", "1765324800", 1);
  // mkdtemp rewrites the six X's in place to make a unique directory, so the template must be a
  // writable array and not a string literal.
  char tmpl[] = "/tmp/korva-golden-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  // The run works on a copy, so its outputs are written beside the copy and the fixtures stay
  // untouched.
  fs::copy_file(project, dir / "p.kv8d");
  {
    // The stream lives in its own scope, so it is flushed and closed before the driver reads
    // names.dat. The "8" matches the eight paths that follow, one for each extension, all beside
    // p.kv8d.
    std::ofstream names(dir / "names.dat");
    names << "2017.8.1\n8\n";
    for (const char* ext : {".kv8d", ".kv8o", ".kv8p", ".kv8r", ".kv8z", ".kv8w", ".kv8t", ".kv8q"})
      names << (dir / (std::string("p") + ext)).string() << "\n";
  }
  Run run;
  run.dir = dir.string();
  run.out[kConsole].close();
  // The report and plot data are read back from p.kv8o and p.kv8p, the paths listed in names.dat.
  RUN_DRIVER(run, nullptr, nullptr);
  std::string report = slurp(dir / "p.kv8o");
  std::string plot = slurp(dir / "p.kv8p");
  // Only the report has the scratch path masked. Any path in the plot data would differ on every
  // run, because mkdtemp picks a new name each time.
  replace_all(report, dir.string(), "<DIR>");
  fs::remove_all(dir);
  return {report, plot};
}

// Any value of KORVA_UPDATE_GOLDEN, even an empty one, counts, since only its presence is tested.
// The files are rewritten before the comparisons, which then compare the output with itself.
void check_golden(const std::string& name) {
  const auto [report, plot] = run_project(kGolden / (name + ".kv8d"));
  const fs::path report_file = kGolden / (name + ".kv8o");
  const fs::path plot_file = kGolden / (name + ".kv8p");
  if (std::getenv("KORVA_UPDATE_GOLDEN")) {
    std::ofstream(report_file, std::ios::binary) << report;
    std::ofstream(plot_file, std::ios::binary) << plot;
  }
  // EXPECT and not ASSERT, so a report mismatch still lets the plot comparison run.
  EXPECT_EQ(report, slurp(report_file)) << name << ".kv8o differs";
  EXPECT_EQ(plot, slurp(plot_file)) << name << ".kv8p differs";
}

TEST(Golden, ClayEnglishAsd) { check_golden("clay-en-asd"); }
TEST(Golden, SandSiLrfd) { check_golden("sand-si-lrfd"); }
TEST(Golden, EstimatedCoefficients) { check_golden("estimated-coefficients"); }

// ---------------------------------------------------------------------------------------

// Streams writing into a scratch directory, read back as text.
class Capture {
 public:
  // Each Capture has its own directory. The report and plot streams go to files "r" and "p", and
  // report() and plot() flush first so that all text written so far is read back.
  Capture() {
    char tmpl[] = "/tmp/korva-report-XXXXXX";
    dir_ = mkdtemp(tmpl);
    out[kConsole].close();
    out[kReport].open((dir_ / "r").string());
    out[kPlot].open((dir_ / "p").string());
  }
  ~Capture() { fs::remove_all(dir_); }
  std::string report() {
    out[kReport].flush();
    return slurp(dir_ / "r");
  }
  std::string plot() {
    out[kPlot].flush();
    return slurp(dir_ / "p");
  }
  // Public so that tests can hand the streams straight to the report and plot writers.
  Streams out;

 private:
  fs::path dir_;
};

// Fills only the raw input copy and the soil type taken from it, which is what these layer-block
// tests set up.
ProfileLayer layer_of(const LayerInput& in) {
  ProfileLayer L;
  L.v = in;
  L.KSOIL = in.type();
  return L;
}

// Five identical layers, with the block printed as number 5. The header carries that number, and
// EL's top value 50000 prints as 0.500E+05.
TEST(LayerBlock, DecomposedRockHeaderAndLabels) {
  ProjectInput raw;
  LayerInput L;
  L.SOIL = 5;
  L.DEPTH = 40;
  L.EL = {50000, 60000};
  L.NU = {0.3, 0.3};
  raw.layers = {L, L, L, L, L};
  Capture c;
  report::layer_block(c.out, raw, layer_of(L), 5);
  const std::string r = c.report();
  EXPECT_EQ(r.substr(0, r.find('\n')), "    LAYER NO  5----DECOMPOSED ROCK");
  EXPECT_NE(r.find("       ELASTIC MODULUS OF GRAVEL, LB/SQ IN               = 0.500E+05\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("       POISSION RATIO OF GRAVEL                          = 0.300E+00\n"),
            std::string::npos);
  // LRFD lines appear only once NLRFD is set to 1.
  EXPECT_EQ(r.find("LRFD"), std::string::npos);
  raw.NLRFD = 1;
  Capture lrfd;
  report::layer_block(lrfd.out, raw, layer_of(L), 5);
  EXPECT_NE(lrfd.report().find("       LRFD RESISTANCE FACTOR (TIP RESISTANCE)           ="),
            std::string::npos);
}

// The cases probe both bounds: a top count of 51 or 60 gives the 30 TSF note, and 30 does not. A
// bottom count of 25 or 20 gives the low-count note, and 26 does not. In 60/20 both notes appear,
// with the high one first.
TEST(LayerBlock, GravelWarningsByBlowCount) {
  const struct {
    double top, bottom;
    bool high, low;
  } cases[] = {{60, 20, true, true}, {30, 25, false, true}, {30, 26, false, false}, {51, 30, true, false}};
  for (const auto& c : cases) {
    ProjectInput raw;
    LayerInput L;
    L.SOIL = 9;
    L.BLOWS = {c.top, c.bottom};
    raw.layers = {L};
    Capture cap;
    report::layer_block(cap.out, raw, layer_of(L), 1);
    const std::string r = cap.report();
    const std::size_t high = r.find("UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50");
    const std::size_t low = r.find("Blow counts should be greater than 25 for this criterion.");
    EXPECT_EQ(high != std::string::npos, c.high) << c.top << "/" << c.bottom;
    EXPECT_EQ(low != std::string::npos, c.low) << c.top << "/" << c.bottom;
    if (c.high && c.low) {
      EXPECT_LT(high, low);
    }
  }
}

// Rows run from 7 to 20 ft. With a print interval of 5, the printed depths are 10, 15 and 20. At
// 10 ft, QS = 10·3 + 1 = 31.
TEST(ReportRows, PrintIntervalAndTopZoneSubstitute) {
  CapacityState st;
  st.in.PINC = 5;
  st.in.BS = 2;
  st.in.TOPLEN = 4;
  st.FSB = 2;
  st.FST = 2;
  PassResult pass;
  pass.g.DSTEM = 3;
  for (int L = 7; L <= 20; ++L) {
    TableRow r;
    r.LENGTH = L;
    r.VOLUME = L;
    r.QS = 10 * (L - 7) + 1;  // 1 at 7 ft, growing 10 per foot
    r.QB = 100;
    pass.table.rows.push_back(r);
  }
  std::vector<TableRow> rows = report::print_rows(st, pass);
  ASSERT_EQ(rows.size(), 3u);  // 10, 15, 20 (5 is above BS + HB + TOPLEN = 6)
  EXPECT_EQ(rows[0].LENGTH, 10);
  EXPECT_DOUBLE_EQ(rows[0].QS, 31);

  // A print depth of 6.5 ft is above the first row (7 ft): the straight line through the
  // first two rows gives negative side resistance, so the substitute applies.
  st.in.PINC = 6.5;
  // At 6.5 ft, the line through 7 ft (QS 1) and 8 ft (QS 11) gives 1 − 5 = −4. The expected VOLUME
  // is then 6.5·3.142/4·3²/27 in cubic yards, and QDN is QB 100 halved with QS at 0.
  rows = report::print_rows(st, pass);
  ASSERT_GE(rows.size(), 1u);
  EXPECT_EQ(rows[0].LENGTH, 6.5);
  EXPECT_EQ(rows[0].QS, 0);
  EXPECT_NEAR(rows[0].VOLUME, 6.5 * 3.142 / 4 * 9 / 27, 1e-12);
  EXPECT_EQ(rows[0].QDN, 50);

  // A print interval of 0 yields no rows at all.
  st.in.PINC = 0;
  EXPECT_TRUE(report::print_rows(st, pass).empty());
}

// A row is 73 characters. The QS value 1e12 cannot fit its nine-character field at offset 18, so
// the field becomes asterisks while the fields around it keep their positions.
TEST(ReportRows, TooWideValuesKeepTheColumns) {
  ProjectInput raw;
  TableRow r;
  r.LENGTH = 60;
  r.QS = 1e12;
  const std::string line = report::row_line(raw, r);
  EXPECT_EQ(line.size(), 1u + 8 + 1 + 8 + 9 * 5 + 1 + 9);
  EXPECT_EQ(line.substr(18, 9), "*********");
  EXPECT_EQ(line.substr(0, 9), "     60.0");
}

// Ten diameters, 24 to 78 in (2 to 6.5 ft), and two lengths given longest first. Q is indexed by
// settlement, then diameter, then length. For 600 in the loads are 100 + j tons, and for 480 in
// they are 50 + j tons, counting 2000 lb per ton.
report::DesignCharts ten_diameter_charts() {
  report::DesignCharts c;
  c.settlements = {0.5};
  for (int j = 0; j < 10; ++j) c.diameters_in.push_back(24 + 6 * j);
  c.lengths_in = {600, 480};
  c.Q.assign(1, std::vector<std::vector<double>>(10, std::vector<double>(2)));
  for (int j = 0; j < 10; ++j) {
    c.Q[0][j][0] = 200000 + 2000 * j;
    c.Q[0][j][1] = 100000 + 2000 * j;
  }
  return c;
}

// Seven diameters fit one group, so ten give 2.00 to 5.00 ft and then 5.50 to 6.50 ft. The 40 ft
// row comes before the 50 ft row even though 600 in is listed first.
TEST(DesignCharts, TenDiametersGiveTwoGroups) {
  ProjectInput raw;
  Capture c;
  report::design_chart_section(c.out, raw, ten_diameter_charts());
  const std::string r = c.report();
  EXPECT_NE(r.find("     - SETTLEMENT,     0.500 IN\n"), std::string::npos) << r;
  EXPECT_NE(r.find("    (FT)      2.00     2.50     3.00     3.50     4.00     4.50     5.00\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("    (FT)      5.50     6.00     6.50\n"), std::string::npos) << r;
  // Shortest length first: 480 in = 40 ft, loads in tons.
  EXPECT_NE(r.find("    40.00    50.00    51.00    52.00    53.00    54.00    55.00    56.00\n"),
            std::string::npos)
      << r;
  EXPECT_LT(r.find("    40.00    50.00"), r.find("    50.00   100.00"));
  EXPECT_NE(r.find("    40.00    57.00    58.00    59.00\n"), std::string::npos) << r;
}

// IUNIT 2 prints metres and kilonewtons: 24 in becomes 0.61 m, 480 in becomes 12.19 m, and 100000
// lb · 4.448 / 1000 gives 444.80 kN.
TEST(DesignCharts, SiSectionAndBlockInMetresAndKilonewtons) {
  ProjectInput raw;
  raw.IUNIT = 2;
  report::DesignCharts charts = ten_diameter_charts();
  charts.settlements = {0.0127};
  Capture c;
  report::design_chart_section(c.out, raw, charts);
  const std::string r = c.report();
  EXPECT_NE(r.find("     - SETTLEMENT,    0.0127 M\n"), std::string::npos) << r;
  EXPECT_NE(r.find("LENGTH          DIAMETER, M"), std::string::npos);
  EXPECT_NE(r.find("     0.61     0.76"), std::string::npos) << r;  // 24 in, 30 in
  EXPECT_NE(r.find("    12.19   444.80"), std::string::npos) << r;  // 480 in; 100000 lb

  // The plot block begins with the three counts and then the first settlement, diameter, length
  // and load. The length read first is 600 in, so the plot keeps the order given, unlike the
  // report.
  plot::design_chart_block(c.out, true, charts);
  const std::string p = c.plot();
  std::istringstream in(p);
  int ns = 0, nd = 0, nl = 0;
  double s = 0, d = 0, L = 0, Q = 0;
  in >> ns >> nd >> nl >> s >> d >> L >> Q;
  EXPECT_EQ(ns, 1);
  EXPECT_EQ(nd, 10);
  EXPECT_EQ(nl, 2);
  EXPECT_DOUBLE_EQ(s, 0.0127);
  EXPECT_NEAR(d, 24 * 0.0254, 1e-6);
  EXPECT_NEAR(L, 600 * 0.0254, 1e-5);
  EXPECT_NEAR(Q, 200000 * 4.448 / 1000, 1e-3);
}

// The length-variation block appears for IPENT 1 and not for 2.
TEST(InputEcho, LengthVariationBlockOnlyForIpentOne) {
  for (int ipent : {1, 2}) {
    ProjectInput raw;
    raw.IPENT = ipent;
    CapacityState st;
    Capture c;
    report::input_echo(c.out, raw, st);
    EXPECT_EQ(c.report().find("VARY SHAFT LENGTH FOR INITIAL DIAMETER") != std::string::npos, ipent == 1);
  }
}


// Under the 2018 set, 1999 values that go unused are marked "(NOT USED)", while the 1999 set marks
// nothing. The friction angle is marked in every sand case except ISIDE 3 with an angle given, and
// it is never marked for clay.
TEST(LayerBlock, The2018SetMarksThe1999ValuesItDoesNotUse) {
  // Sand (each 1999 side procedure, with and without a friction angle), clay and clay-shale.
  auto block = [](int soil, int iside, TopBottom phi, bool gec10) {
    ProjectInput raw;
    raw.METHOD_SET = gec10 ? settings::MethodSet::kGec10_2018 : settings::MethodSet::kFhwa1999;
    LayerInput L;
    L.SOIL = soil;
    L.ISIDE = iside;
    L.PHI = phi;
    raw.layers = {L};
    Capture c;
    report::layer_block(c.out, raw, layer_of(L), 1);
    return c.report();
  };
  const struct {
    int soil, iside;
    TopBottom phi;
    const char* unused;  // the first line marked
    bool phi_marked;
  } cases[] = {
      {1, 1, {0, 0}, "SIDE FRICTION PROCEDURE: Ko METHOD (NOT USED)", true},
      {1, 2, {0, 0}, "SKIN FRICTION COEFFICIENT- BETA (NOT USED)        =", true},
      {1, 3, {35, 36}, "PRECONSOLIDATION STRESS EXPONENT - M (NOT USED)   =", false},
      {1, 2, {35, 0}, "SIDE FRICTION PROCEDURE, BETA METHOD (NOT USED)", true},
      {2, 0, {0, 0}, "STRENGTH REDUCTION FACTOR-ALPHA (NOT USED)        =", false},
  };
  for (const auto& c : cases) {
    const std::string r = block(c.soil, c.iside, c.phi, true);
    EXPECT_NE(r.find(c.unused), std::string::npos) << r;
    EXPECT_EQ(r.find("INTERNAL FRICTION ANGLE, DEG. (NOT USED)") != std::string::npos, c.phi_marked) << r;
    EXPECT_EQ(block(c.soil, c.iside, c.phi, false).find("NOT USED"), std::string::npos);
  }
  // What the 2018 set uses stays unmarked: the blow count, the unit weight, the limit, Nc of
  // the clay base; clay-shale keeps its 1999 methods whole.
  const std::string clay = block(2, 0, {0, 0}, true);
  EXPECT_NE(clay.find("END BEARING COEFFICIENT-Nc                        ="), std::string::npos);
  EXPECT_EQ(block(1, 2, {0, 0}, true).find("BLOWS PER FOOT FROM STANDARD PENETRATION TEST (NOT"), std::string::npos);
  EXPECT_EQ(block(3, 0, {0, 0}, true).find("NOT USED"), std::string::npos);
}

// The GEC-10 2018 chain of the report for the layered project of the runs' tests (sand 0-20
// ft, UU clay 20-35 ft, sand 35-70 ft, scour 4 ft) in the given evaluation.
std::string gec10_chain(const std::string& settings) {
  // Settings lines are inserted before the end line, so each must end in a newline.
  const std::string project =
      "chain\n1\n2 1 1 5 1 1 0 0 0 0 0\n5 0 0 0 0 0 3600000\n3 0 50 2.5 3\n"
      "1 20\n0.0 120 0 0 20 0 0 0.55 0.5\n0.0 120 0 0 20 0 0 0.55 0.5\n2\n0 0\n"
      "2 35\n0 115 0.0 1500 0 0 0 0.45 0.4\n0 115 0.0 1500 0 0 0 0.45 0.4\n0 0\n"
      "1 70\n0.0 125 0 0 30 0 0 0.55 0.5\n0.0 125 0 0 30 0 0 0.55 0.5\n2\n0 0\n"
      "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 4\n" + settings +
      "[END KORVA SETTINGS]\n";
  std::vector<std::string> lines;
  std::istringstream in(project);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  Streams none;
  none[kConsole].close();
  ListReader reader(lines);
  // The project is read, converted to internal units and its profile estimated, in that order,
  // before gec10_layers prints from the state. The estimation notes are discarded.
  const ProjectInput raw = read_project(reader, none);
  CapacityState st;
  st.in = to_internal_units(raw);
  EstimationNotes notes;
  st.profile = estimate_profile(st.in, notes);
  Capture c;
  report::gec10_layers(c.out, raw, st);
  return c.report();
}

// In the per-step evaluation, sand layer 1 is taken at 12 ft, the midpoint of its part from 4 to
// 20 ft below the 4 ft scour depth.
TEST(Gec10Chain, PrintsPhiDeltaAndTheOverburdenFactorInEitherEvaluation) {
  const std::string step = gec10_chain("");
  EXPECT_NE(step.find("EVALUATION: PER STEP."), std::string::npos) << step;
  EXPECT_NE(step.find("LAYER NO  1----SAND: GEC-10 2018 BETA METHOD, AT   12.000 FT."), std::string::npos) << step;
  for (const char* label : {"       OVERBURDEN CORRECTION CN (AT MOST 2)              =",
                            "       INTERNAL FRICTION ANGLE PHI', DEG.                =",
                            "       INTERFACE ANGLE DELTA (SAME AS PHI'), DEG.        ="})
    EXPECT_NE(step.find(label), std::string::npos) << label << "\n" << step;
  // The coefficient of variation is printed only in the layer-mean evaluation.
  EXPECT_EQ(step.find("COEFFICIENT OF VARIATION"), std::string::npos);

  const std::string mean = gec10_chain("gec10.evaluation = layer_mean\ngec10.round_phi = 1\n");
  EXPECT_NE(mean.find("EVALUATION: LAYER MEANS"), std::string::npos) << mean;
  EXPECT_NE(mean.find("THE FRICTION ANGLE FROM (N1)60 IS ROUNDED TO A WHOLE DEGREE."), std::string::npos);
  // Sand 1 over its part below the scour depth, 4 to 20 ft; the clay 20-35 ft.
  EXPECT_NE(mean.find("LAYER NO  1----SAND: GEC-10 2018 BETA METHOD, LAYER MEANS FROM    4.000 TO   20.000 FT."),
            std::string::npos) << mean;
  EXPECT_NE(mean.find("LAYER NO  2----CLAY: GEC-10 2018 ALPHA METHOD, LAYER MEANS FROM   20.000 TO   35.000 FT."),
            std::string::npos);
  for (const char* label : {"       MEAN OVERBURDEN CORRECTION CN (AT MOST 2)         =",
                            "       MEAN CORRECTED BLOWS PER FOOT (N1)60              =",
                            "       COEFFICIENT OF VARIATION OF (N1)60, %             =",
                            "       FRICTION ANGLE FROM (N1)60 BEFORE ROUNDING, DEG.  =",
                            "       INTERFACE ANGLE DELTA (SAME AS PHI'), DEG.        =",
                            "       MEAN CIUC-EQUIVALENT STRENGTH, LB/SQ FT           ="})
    EXPECT_NE(mean.find(label), std::string::npos) << label << "\n" << mean;
  // Every value line has its "=" after the 50 columns of its label (where the calculation
  // report's reader looks for it): no label holds one.
  for (const std::string& text : {step, mean}) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
      if (l.rfind("       ", 0) == 0 && l.find('=') != std::string::npos) EXPECT_EQ(l.find('='), 57u) << l;
  }
  // The rounded angle is a whole degree.
  const std::size_t phi = mean.find("INTERNAL FRICTION ANGLE PHI', DEG.");
  ASSERT_NE(phi, std::string::npos);
  // The ten characters after "=" hold the value, and stod skips its leading blanks.
  const double value = std::stod(mean.substr(mean.find('=', phi) + 1, 10));
  EXPECT_EQ(value, std::round(value));
}

}  // namespace
}  // namespace korva
