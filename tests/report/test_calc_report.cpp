// The calculation report: reading the run's report and message file back, and the PDF the
// batch runner writes, checked from the PDF itself (pdfinfo, pdftotext, pdffonts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "calc_report.h"
#include "common/process.h"
#include "report_reader.h"

namespace fs = std::filesystem;

namespace korva::report {
namespace {

using namespace test_process;

const fs::path kGolden = kSource / "tests" / "fixtures" / "golden";

// Runs of blanks reduced to one, ends trimmed.
std::string Collapse(const std::string& s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\f' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : SplitLines(text)) out.push_back(l);
  return out;
}

// ---- Reading the report back -------------------------------------------------------------------

TEST(ReportReader, ReadsPassesTablesLayersAndCurvesOfARun) {
  const TReportFile r = ParseReport(slurp(kGolden / "clay-en-asd.kv8o"));
  EXPECT_FALSE(r.SI);
  EXPECT_FALSE(r.Date.empty());
  EXPECT_FALSE(r.Time.empty());
  ASSERT_FALSE(r.Layers.empty());
  EXPECT_EQ(r.Layers[0].Number, 1);
  EXPECT_EQ(r.Layers[0].Kind, "CLAY");
  ASSERT_FALSE(r.Passes.empty());
  const TReportPass& p = r.Passes.front();
  EXPECT_EQ(p.Case, 1);
  ASSERT_NE(p.Find("DIAMETER OF STEM"), nullptr);
  EXPECT_EQ(p.Find("DIAMETER OF STEM")->Unit, "FT.");
  ASSERT_FALSE(p.Rows.empty());
  EXPECT_NE(p.Heading[0].find("LENGTH  VOLUME"), std::string::npos);
  // Every table row of the report is read, with its printed texts.
  std::size_t printed = 0;
  const std::regex row(R"(^ +\d+\.\d( +-?\d+\.\d+){7}$)");
  for (const auto& l : r.Lines) printed += std::regex_match(l, row) ? 1 : 0;
  std::size_t read = 0;
  for (const auto& pass : r.Passes) read += pass.Rows.size();
  EXPECT_EQ(read, printed);
  for (const auto& cell : p.Rows.front()) EXPECT_TRUE(cell.Value.has_value()) << cell.Text;
  // Three load-settlement curves of 15 rows for a soil tip.
  ASSERT_EQ(p.Curves.size(), 3u);
  EXPECT_EQ(p.Curves[0].Name, "TREND (AVERAGED)");
  EXPECT_EQ(p.Curves[2].Name, "LOWER-BOUND");
  for (const auto& c : p.Curves) EXPECT_EQ(c.Rows.size(), 15u);
}

TEST(ReportReader, MarksEstimatedValuesAndReadsSiAndLrfd) {
  const TReportFile est = ParseReport(slurp(kGolden / "estimated-coefficients.kv8o"));
  EXPECT_TRUE(est.AnyEstimated);
  int marked = 0;
  for (const auto& layer : est.Layers)
    for (const auto& v : layer.Values) marked += v.TopEstimated + v.BottomEstimated;
  EXPECT_GT(marked, 0);

  const TReportFile si = ParseReport(slurp(kGolden / "sand-si-lrfd.kv8o"));
  EXPECT_TRUE(si.SI);
  ASSERT_FALSE(si.Layers.empty());
  bool lrfd = false;
  for (const auto& v : si.Layers[0].Values) lrfd = lrfd || (v.Single && v.Label.rfind("LRFD", 0) == 0);
  EXPECT_TRUE(lrfd);
  for (const auto& v : si.Layers[0].Values) {
    if (v.Single) continue;
    EXPECT_FALSE(v.Top.Text.empty()) << v.Label;
    EXPECT_FALSE(v.Bottom.Text.empty()) << v.Label;
  }
  ASSERT_FALSE(si.Passes.empty());
  EXPECT_NE(si.Passes[0].Find("SHAFT LENGTH"), nullptr);
}

TEST(ReportReader, ReadsTheGec10ChainAndTheComparisonOfMethodSets) {
  const fs::path dir = temp_dir();
  fs::copy_file(kSource / "examples" / "gec10-2018-scour.kv8d", dir / "g.kv8d");
  ASSERT_EQ(sh(q(kRunner) + " -q " + q(dir / "g.kv8d")).code, 0);
  const TReportFile r = ParseReport(slurp(dir / "g.kv8o"));
  // The soil echo keeps its three layers; the set's chain is read apart from it.
  ASSERT_EQ(r.Layers.size(), 3u);
  EXPECT_EQ(r.Layers[1].Kind, "CLAY");
  ASSERT_TRUE(r.Gec10.Present);
  ASSERT_EQ(r.Gec10.Layers.size(), 3u);
  EXPECT_EQ(r.Gec10.Layers[0].Heading.substr(0, 30), "SAND: GEC-10 2018 BETA METHOD,");
  ASSERT_FALSE(r.Gec10.Layers[1].Values.empty());
  EXPECT_EQ(r.Gec10.Layers[1].Values[1].Label, "UNDRAINED SHEAR STRENGTH (UC), LB/SQ FT");
  EXPECT_TRUE(r.Gec10.Layers[1].Values[2].TopEstimated);  // the CIUC strength is converted
  // The friction angle of the chain, with its value.
  const auto& sandChain = r.Gec10.Layers[0].Values;
  const auto phi = std::find_if(sandChain.begin(), sandChain.end(), [](const TLayerValue& v) {
    return v.Label == "INTERNAL FRICTION ANGLE PHI', DEG.";
  });
  ASSERT_NE(phi, sandChain.end());
  EXPECT_EQ(phi->Top.Text, "0.403E+02");
  // The comparison: one shaft, a row per layer and the totals, the unit side resistance.
  ASSERT_TRUE(r.Comparison.Present);
  EXPECT_TRUE(r.Comparison.Refused.empty());
  ASSERT_EQ(r.Comparison.Shafts.size(), 1u);
  const TComparisonShaft& c = r.Comparison.Shafts[0];
  EXPECT_EQ(c.Case, 1);
  ASSERT_EQ(c.Rows.size(), 7u);  // three layers, QS, QB, QU, LRFD QU
  EXPECT_EQ(c.Rows[0].Label, "SIDE, LAYER 1 SAND");
  EXPECT_EQ(c.Rows[3].Label, "SIDE RESISTANCE QS");
  for (const TComparisonRow& row : c.Rows) EXPECT_TRUE(row.Gec2018.Value.has_value()) << row.Label;
  // The difference column is the percent of the two values as printed.
  const TComparisonRow& total = c.Rows[5];
  ASSERT_EQ(total.Label, "TOTAL QU");
  EXPECT_NEAR(*total.Difference.Value, (*total.Gec2018.Value - *total.Fhwa1999.Value) / *total.Fhwa1999.Value * 100, 0.06);
  EXPECT_EQ(r.Comparison.DepthCase, 1);
  EXPECT_EQ(r.Comparison.StressUnit, "LB/SQ FT");
  ASSERT_FALSE(r.Comparison.UnitSide.empty());
  EXPECT_EQ(r.Comparison.UnitSide[0][2], 0.0);  // above the scour depth
  // The comparison is not read as a pass of the analysis.
  EXPECT_EQ(r.Passes.size(), 1u);
  fs::remove_all(dir);
}

TEST(ReportReader, ToleratesTruncatedAndForeignText) {
  const std::string full = slurp(kGolden / "clay-en-asd.kv8o");
  for (std::size_t cut : {std::size_t{0}, full.size() / 7, full.size() / 3, full.size() / 2, full.size() - 5}) {
    const TReportFile r = ParseReport(std::string_view(full).substr(0, cut));
    for (const auto& p : r.Passes)
      for (const auto& c : p.Curves) EXPECT_LE(c.Rows.size(), 15u);
  }
  const TReportFile junk = ParseReport("LAYER NO\n- CASE ANALYZED\nRESULT FROM\n   LENGTH  VOLUME\n**\n");
  EXPECT_TRUE(junk.Layers.empty() || junk.Layers[0].Values.empty());

  // A remark after a value and its mark keeps the value line.
  const TReportFile remark = ParseReport(
      "     SOIL INFORMATION\n\n     LAYER NO 1----SAND\n\n       AT THE TOP\n\n"
      "       SKIN FRICTION COEFFICIENT- BETA                   = 0.120E+01  (*)  NOT USED\n"
      "       BLOWS PER FOOT FROM STANDARD PENETRATION TEST     = 0.120E+02  REMARK\n");
  ASSERT_EQ(remark.Layers.size(), 1u);
  ASSERT_EQ(remark.Layers[0].Values.size(), 2u);
  EXPECT_TRUE(remark.Layers[0].Values[0].TopEstimated);
  EXPECT_EQ(remark.Layers[0].Values[0].Remark, "NOT USED");
  EXPECT_EQ(*remark.Layers[0].Values[1].Top.Value, 12.0);
  EXPECT_FALSE(remark.Layers[0].Values[1].TopEstimated);
}

TEST(ReportReader, MessagesAreBlocksWithoutTraceLinesAndRepeatsCounted) {
  const std::string text =
      " 15 52 1 52\n\n\n     *****WARNING*****\n     PLEASE PROVIDE THE SOIL DEPTH\n\n"
      " 15 52 1 52\n     *****WARNING*****\n     PLEASE PROVIDE THE SOIL DEPTH\n\n"
      "       Diameter (FT) =      0.30\n";
  const std::vector<TMessageBlock> m = ParseMessages(text);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].Count, 2);
  ASSERT_EQ(m[0].Lines.size(), 2u);
  EXPECT_EQ(m[0].Lines[1], "     PLEASE PROVIDE THE SOIL DEPTH");
  EXPECT_EQ(m[1].Count, 1);
  EXPECT_TRUE(ParseMessages(" 15 52 1 52\n 15 52 1 52\n").empty());

  // A heading's rule of dashes belongs to its message, and a heading starts a message even
  // without an empty line before it.
  const std::string weak =
      " NOTE: Please add at least 2-diameter depth to the\n       Target length 90.0 ft not reached: x\n"
      "                     ERROR MESSAGE\n   ---------------\n           Ec/Em =      8.81\n"
      "     Ec/Em SHOULD BE GREATER THAN 10.0 AND LESS THAN 500.0\n\n\n"
      "                     ERROR MESSAGE\n   ---------------\n           Diameter (FT) =      0.30\n"
      "     SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft\n\n NOTE: SOMETHING ELSE ENTIRELY\n";
  const std::vector<TMessageBlock> blocks = ParseMessages(weak);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[1].Lines.size(), 4u);
  const std::vector<TMessageKind> kinds = SummariseMessages(blocks);
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_EQ(kinds[0].Topic, TMessageTopic::TargetNotReached);
  EXPECT_EQ(kinds[1].Topic, TMessageTopic::WeakRockRange);
  EXPECT_EQ(kinds[1].Count, 2);
  EXPECT_EQ(kinds[1].Severity, TSeverity::Error);  // as the file heads it
  EXPECT_EQ(kinds[1].Example, "Ec/Em SHOULD BE GREATER THAN 10.0 AND LESS THAN 500.0");
  EXPECT_EQ(kinds[2].Topic, TMessageTopic::Other);
  EXPECT_EQ(kinds[2].Example, "NOTE: SOMETHING ELSE ENTIRELY");
}

// A kind's severity is the one the message file heads its message with, whatever the topic
// would suggest; a message without a heading takes its topic's. The example of a message set
// between stars is its text, never empty.
TEST(ReportReader, MessageKindsTakeTheFilesHeadingAndAnExampleBetweenStars) {
  const std::string text =
      " NOTE: Please add at least 2-diameter depth to the\n       Target length 90.0 ft not reached: x\n\n"
      "     *********************WARNING**********************\n     THE VALUE OF X = 3 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE\n\n"
      "\n   *********** NEED ANOTHER SOIL LAYER ************\n\n"
      "     *********************ERROR**********************\n     SOMETHING WENT WRONG\n";
  const std::vector<TMessageKind> kinds = SummariseMessages(ParseMessages(text));
  ASSERT_EQ(kinds.size(), 4u);
  const struct {
    TMessageTopic topic;
    TSeverity severity;
    const char* example;
  } expected[] = {
      {TMessageTopic::TargetNotReached, TSeverity::Note, "Target length 90.0 ft not reached: x"},
      {TMessageTopic::StrengthCurve, TSeverity::Warning, "THE VALUE OF X = 3 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE"},
      {TMessageTopic::NeedAnotherLayer, TSeverity::Error, "NEED ANOTHER SOIL LAYER"},
      {TMessageTopic::Other, TSeverity::Error, "SOMETHING WENT WRONG"},
  };
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].Topic, expected[i].topic) << i;
    EXPECT_EQ(SeverityName(kinds[i].Severity), SeverityName(expected[i].severity)) << i;
    EXPECT_EQ(kinds[i].Example, expected[i].example) << i;
  }
}

TEST(CalculationReport, HeadMovementIsInterpolatedOnTheCurveThroughTheOrigin) {
  TReportCurve c;
  c.Rows = {{10, 0.1, 0, 0}, {30, 0.5, 0, 0}, {30, 0.6, 0, 0}, {40, 1.0, 0, 0}};
  const struct {
    double load;
    std::optional<double> movement;
  } cases[] = {{0, 0.0}, {5, 0.05}, {10, 0.1}, {20, 0.3}, {30, 0.5}, {35, 0.8}, {40, 1.0}, {40.5, std::nullopt}};
  for (const auto& k : cases) {
    const auto m = MovementAtLoad(c, k.load);
    ASSERT_EQ(m.has_value(), k.movement.has_value()) << k.load;
    if (m) EXPECT_NEAR(*m, *k.movement, 1e-12) << k.load;
  }
  EXPECT_FALSE(MovementAtLoad(TReportCurve{}, 1.0));
  EXPECT_FALSE(MovementAtLoad(c, std::nan("")));
  EXPECT_EQ(PageLabel(3, 12), "Page 3 of 12");
  EXPECT_EQ(PaperFromName("A4"), TPaper::A4);
  EXPECT_EQ(PaperFromName("letter"), TPaper::Letter);
  EXPECT_FALSE(PaperFromName("legal"));
}

// The input echo's labels as the document prints them: SI units ("KN/SQ M") and English
// units alike, never a unit's "m" taken for the symbol M.
TEST(CalculationReport, LabelsOfTheInputEchoWriteTheirUnitsAsAReaderDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"SOIL UNIT WEIGHT, KN/CU M", "Soil unit weight, kN/m³"},
      {"MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M", "Maximum load transfer for soil, kN/m²"},
      {"UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M", "Uniaxial compression strength of rock, kN/m²"},
      {"ELASTIC MODULUS FOR THE INTACT ROCK, KN/SQ M", "Elastic modulus for the intact rock, kN/m²"},
      {"SLUMP OF CONCRETE, M", "Slump of concrete, m"},
      {"SPACING OF DISCONTINUITIES,M", "Spacing of discontinuities, m"},
      {"UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT", "Uniaxial compression strength of rock, lb/ft²"},
      {"ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.", "Elastic modulus for the intact rock, lb/in²"},
      {"EFFECTIVE STRESS AFTER SCOUR, KN/SQ M", "Effective stress after scour, kN/m²"},
      {"SIDE RESISTANCE COEFFICIENT - C", "Side resistance coefficient - C"},
      {"CORRECTED BLOWS PER FOOT (N1)60", "Corrected blows per foot (N1)60"},
      {"UNDRAINED SHEAR STRENGTH (UC), KN/SQ M", "Undrained shear strength (UC), kN/m²"},
  };
  for (const auto& [label, text] : cases) EXPECT_EQ(LabelText(label).toStdString(), text) << label;
}

// The ratio beside a verdict agrees with it: "OK when it is at most 1.00".
TEST(CalculationReport, ACheckRatioShowsEnoughDecimalsToAgreeWithItsVerdict) {
  const struct {
    double demand, capacity;
    const char* text;
  } cases[] = {{87, 100, "0.87"}, {100, 100, "1.00"}, {99.999, 100, "1.00"}, {100.4, 100, "1.004"},
               {100.0004, 100, "1.000004"}, {1 + 1e-12, 1, "> 1.000000"}, {114, 100, "1.14"}, {5, 0, "-"}};
  for (const auto& k : cases) {
    const checks::Check c = checks::Compare(k.demand, k.capacity);
    EXPECT_EQ(RatioText(c).toStdString(), k.text) << k.demand << " / " << k.capacity;
  }
}

// ---- The runner's PDF ------------------------------------------------------------------------

struct Pdf {
  std::map<std::string, std::string> info;  // pdfinfo's fields
  std::vector<std::string> pages;           // pdftotext -layout, page by page
  std::string fonts;
  std::string errors;                       // what the poppler tools complained about
};

Pdf ReadPdf(const fs::path& file) {
  Pdf pdf;
  const Shell info = sh("pdfinfo " + q(file));
  for (const std::string& l : Lines(info.out)) {
    const std::size_t colon = l.find(':');
    if (colon == std::string::npos) continue;
    pdf.info[l.substr(0, colon)] = Collapse(l.substr(colon + 1));
  }
  if (info.code != 0) pdf.errors += info.out;
  const Shell text = sh("pdftotext -layout " + q(file) + " -");
  if (text.code != 0 || text.out.find("Syntax Error") != std::string::npos) pdf.errors += text.out;
  std::string page;
  for (char c : text.out) {
    if (c == '\f') {
      pdf.pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  if (!page.empty()) pdf.pages.push_back(page);
  pdf.fonts = sh("pdffonts " + q(file)).out;
  return pdf;
}

// The summary's pages (from the first to the one before the contents or the input), each
// line collapsed.
std::string SummaryText(const Pdf& pdf) {
  std::string summary;
  for (std::size_t i = 0; i < pdf.pages.size(); ++i) {
    std::string page;
    bool next = false;
    for (const std::string& l : Lines(pdf.pages[i])) {
      const std::string c = Collapse(l);
      next = next || c == "Contents" || c == "Input";
      page += c + "\n";
    }
    if (i > 0 && next) break;
    summary += page;
  }
  return summary;
}

// The resistance row of the report's table at the design length of each pass.
std::vector<std::vector<std::string>> DesignRows(const std::string& report) {
  std::vector<std::vector<std::string>> out;
  std::string length;
  std::vector<std::string> current;
  const std::regex shaftLength(R"(SHAFT LENGTH += +([0-9.]+))");
  const std::regex row(R"(^ +(\d+\.\d)(( +-?\d+\.\d+){7})$)");
  for (const std::string& l : Lines(report)) {
    std::smatch m;
    if (l.find("- CASE ANALYZED") != std::string::npos) {
      if (!current.empty()) out.push_back(current);
      current.clear();
    }
    if (std::regex_search(l, m, shaftLength)) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", std::stod(m[1]));
      length = buf;
    }
    if (std::regex_match(l, m, row) && m[1] == length) {
      current.clear();
      std::istringstream in(l);
      for (std::string w; in >> w;) current.push_back(w);
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

struct Example {
  const char* file;
  const char* paper;  // pdfinfo's paper name
  std::vector<std::string> texts;  // on the summary or input pages
};

class RunnerPdf : public ::testing::TestWithParam<Example> {};

TEST_P(RunnerPdf, SummaryInputAppendixAndFontsComeFromTheRun) {
  const Example& ex = GetParam();
  const fs::path dir = temp_dir();
  fs::copy_file(kSource / "examples" / ex.file, dir / ex.file);
  const fs::path project = dir / ex.file;
  const Shell run = sh(q(kRunner) + " --pdf " + q(project));
  ASSERT_EQ(run.code, 0) << run.out;
  const fs::path pdfFile = fs::path(project).replace_extension(".pdf");
  ASSERT_TRUE(fs::exists(pdfFile)) << run.out;
  EXPECT_NE(run.out.find(pdfFile.string()), std::string::npos) << run.out;

  Pdf pdf = ReadPdf(pdfFile);
  EXPECT_EQ(pdf.errors, "");
  const std::string report = slurp(fs::path(project).replace_extension(".kv8o"));
  const std::string title = Collapse(Lines(slurp(project)).front());
  EXPECT_NE(pdf.info["Title"].find(title), std::string::npos) << pdf.info["Title"];
  // The author is the project's "prepared by", else the user's full name, never the login name.
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  std::string fullName = pw->pw_gecos ? pw->pw_gecos : "";
  fullName = Collapse(fullName.substr(0, fullName.find(',')));
  if (QString::fromStdString(fullName).compare(QString::fromUtf8(pw->pw_name), Qt::CaseInsensitive) == 0) fullName.clear();
  const bool prepared = slurp(project).find("report.prepared_by = ") != std::string::npos;
  if (!prepared) EXPECT_EQ(pdf.info["Author"], fullName);
  EXPECT_NE(pdf.info["Author"], pw->pw_name);
  EXPECT_NE(pdf.info["Page size"].find(ex.paper), std::string::npos) << pdf.info["Page size"];
  ASSERT_EQ(std::to_string(pdf.pages.size()), pdf.info["Pages"]);

  // Every page: the header with the program and the project, the footer "Page x of y".
  for (std::size_t i = 0; i < pdf.pages.size(); ++i) {
    const std::string page = Collapse(pdf.pages[i]);
    EXPECT_NE(page.find("KORVA 2017.8.1"), std::string::npos) << "page " << i + 1;
    EXPECT_NE(page.find(ex.file), std::string::npos) << "page " << i + 1;
    EXPECT_NE(page.find(PageLabel(static_cast<int>(i) + 1, static_cast<int>(pdf.pages.size()))), std::string::npos)
        << "page " << i + 1;
  }

  // The summary shows, per analysed shaft, the report's values at the design length.
  const std::string summary = SummaryText(pdf);
  const auto rows = DesignRows(report);
  ASSERT_FALSE(rows.empty());
  for (const auto& r : rows) {
    // Length, QS, QB (or WT), QU, then the allowable total QDN (ASD, column 7) or the
    // factored total LRFD QU (LRFD, column 8).
    // The SI report's LRFD QU has two decimals; the summary gives it the one of its row.
    const bool lrfd = report.find("LRFD QU") != std::string::npos;
    const bool si = report.find("( KN )") != std::string::npos;
    char design[32];
    std::snprintf(design, sizeof design, "%.1f", std::stod(r[7]));
    const std::string expected = r[0] + " " + r[2] + " " + r[3] + " " + r[4] + " " + (lrfd && si ? design : r[lrfd ? 7 : 6]);
    EXPECT_NE(summary.find(expected), std::string::npos) << expected << "\n" << summary;
  }
  EXPECT_NE(summary.find("Run status 0"), std::string::npos);

  std::string all;
  for (const auto& p : pdf.pages) all += Collapse(p) + "\n";
  for (const std::string& t : ex.texts) EXPECT_NE(all.find(t), std::string::npos) << t;

  // The appendix holds every line of the report, whole.
  std::set<std::string> shown;
  for (const auto& p : pdf.pages)
    for (const std::string& l : Lines(p)) shown.insert(Collapse(l));
  int missing = 0;
  for (const std::string& l : Lines(report)) {
    const std::string c = Collapse(l);
    if (c.empty() || shown.count(c)) continue;
    if (++missing <= 5) ADD_FAILURE() << "report line not in the PDF: " << l;
  }
  EXPECT_EQ(missing, 0);

  // Embedded fonts only.
  const auto fontLines = Lines(pdf.fonts);
  ASSERT_GT(fontLines.size(), 2u) << pdf.fonts;
  for (std::size_t i = 2; i < fontLines.size(); ++i) {
    if (Collapse(fontLines[i]).empty()) continue;
    EXPECT_NE(fontLines[i].find(" yes "), std::string::npos) << fontLines[i];
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    BundledExamples, RunnerPdf,
    ::testing::Values(
        Example{"clay-over-sand.kv8d", "letter",
                {"Soil profile", "Layer 1: clay (FHWA Spec.), from 0 to 30 ft", "Side resistance factor alpha 0.550 (*)",
                 "Allowable stress design", "Combined Plots vs Depth", "Soil-Pile Profile", "Appendix A"}},
        Example{"every-soil-type-si.kv8d", "A4",
                {"Soil profile", "SI (m, kN, kN/m²)", "Uplift", "Load and resistance factor design",
                 "LRFD resistance factor, side", "gravel (Rollins et al)",
                 "Stem diameters 1 to 1.152 m in steps of 0.1524 m", "Dia=1.152 m",
                 "with the three significant digits the plot data holds"}},
        Example{"design-charts.kv8d", "letter", {"Design Chart (0.25-in movement)", "Design Chart (1-in movement)", "Design charts"}},
        Example{"gec10-2018-scour.kv8d", "letter",
                {"GEC-10 2018 / AASHTO LRFD methods", "Layer 2: CLAY: GEC-10 2018 ALPHA METHOD",
                 "CIUC-equivalent strength, lb/ft²", "Comparison of method sets", "SIDE, LAYER 2 CLAY",
                 "FACTORED TOTAL LRFD QU", "Unit Side Resistance: FHWA 1999 and GEC-10 2018, case 1",
                 "Evaluation: per step"}},
        Example{"calculation-package.kv8d", "letter",
                {"Project number KV-2026-031", "Prepared by A. Engineer 2026-11-30", "Loads and checks",
                 "1 2.500 50.0 140.39 160 1.14 NOT OK", "2 3.000 50.0 176.17 160 0.91 OK", "Design basis", "Contents"}}),
    [](const auto& info) {
      std::string n = fs::path(info.param.file).stem().string();
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

// The summary page of a run: the page's lines with runs of blanks collapsed.
std::string SummaryOf(const fs::path& pdfFile) { return SummaryText(ReadPdf(pdfFile)); }

// The head movement of a rock socket designed by load is the socket curve's at the design
// load, as for a soil tip's trend curve: the curve is printed after the most efficient
// shaft's block and still belongs to the pass.
TEST(RunnerPdfSummary, SocketHeadMovementIsTheSocketCurvesAtTheDesignLoad) {
  const fs::path dir = temp_dir();
  std::ofstream(dir / "rock.kv8d", std::ios::binary)
      << "rock by load\n1\n1 1 1 5 1 2 0 0 0 0 0\n3 0 0 0 5 0 3600000\n2 10 300 2 2.5\n"
         "2 25\n0 120 0.0 1500 0 0 0 1 1\n0 125 0.0 2500 0 0 0 1 1\n0 0\n"
         "7 80\n200000 5000 1 0 3 0 2000000 80 0 1 1\n200000 5000 1 0 3 0 2000000 80 0 1 1\n";
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "rock.kv8d")).code, 0);
  const std::string report = slurp(dir / "rock.kv8o");

  // The socket table read here on its own: rows of head load and head movement.
  std::vector<std::pair<double, double>> rows{{0, 0}};
  const std::regex row(R"(^ {20}(\S+) +(\S+)$)");
  bool table = false;
  for (const std::string& l : Lines(report)) {
    std::smatch m;
    if (l.find("TOP  LOAD     TOP MOVEMENT") != std::string::npos) table = true;
    else if (table && std::regex_match(l, m, row)) rows.push_back({std::stod(m[1]), std::stod(m[2])});
  }
  ASSERT_EQ(rows.size(), 16u) << report;
  double expected = -1;
  for (std::size_t i = 1; i < rows.size() && expected < 0; ++i)
    if (rows[i].first >= 300)
      expected = rows[i - 1].second + (rows[i].second - rows[i - 1].second) * (300 - rows[i - 1].first) /
                                          (rows[i].first - rows[i - 1].first);
  ASSERT_GT(expected, 0);

  const TReportFile parsed = ParseReport(report);
  ASSERT_EQ(parsed.Passes.size(), 1u);
  ASSERT_EQ(parsed.Passes[0].Curves.size(), 1u);
  EXPECT_EQ(parsed.Passes[0].Curves[0].Name, "SOCKET");
  EXPECT_FALSE(parsed.MostEfficient.empty());

  const std::string summary = SummaryOf(dir / "rock.pdf");
  const std::regex caseRow(R"(\n1 3\.000 3\.000 [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ ([0-9.]+)\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(summary, m, caseRow)) << summary;
  // Three significant digits: within half a unit of the third.
  EXPECT_NEAR(std::stod(m[1]), expected, 0.5 * std::pow(10.0, std::floor(std::log10(expected)) - 2)) << summary;
  EXPECT_NE(summary.find("at the design load of 300.0 tons"), std::string::npos) << summary;
  fs::remove_all(dir);
}

// An SI run: the summary writes its units as kN, m³ and kN/m³, and says at which length the
// most efficient shaft's values are (the end of the pass, in whole feet) where the result
// table gives them at the design length. A message file holding only the load-settlement
// trace records has no appendix; one with a message has it, the trace records explained.
TEST(RunnerPdfSummary, SiUnitsTheMostEfficientShaftsLengthAndTheMessageAppendix) {
  const fs::path dir = temp_dir();
  fs::copy_file(kGolden / "sand-si-lrfd.kv8d", dir / "si.kv8d");
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "si.kv8d")).code, 0);
  const std::string summary = SummaryOf(dir / "si.pdf");
  for (const char* text : {"Volume of concrete 11.97 m³", "Ultimate load capacity 3761.40 kN",
                           "QU/volume of concrete 314.18 kN/m³", "the end of case 1, 15.24 m (50 ft)",
                           "gives case 1 at 15.0 m, where QU is 3685.8 kN",
                           "The engine wrote no warnings or errors."})
    EXPECT_NE(summary.find(text), std::string::npos) << text << "\n" << summary;
  for (const char* wrong : {" kn", "cu.m", "kn/"}) EXPECT_EQ(summary.find(wrong), std::string::npos) << wrong;
  const std::string messages = slurp(dir / "si.kv8r");
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(ParseMessages(messages).empty()) << messages;
  std::string all;
  for (const auto& p : ReadPdf(dir / "si.pdf").pages) all += Collapse(p);
  EXPECT_EQ(all.find("Appendix B"), std::string::npos);

  std::string text = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  text.replace(text.find("2 12 60 2 2.5"), 13, "2 12 95 2 2.5");  // below the profile: a warning
  std::ofstream(dir / "warn.kv8d", std::ios::binary) << text;
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "warn.kv8d")).code, 0);
  all.clear();
  for (const auto& p : ReadPdf(dir / "warn.pdf").pages)
    for (const std::string& l : Lines(p)) all += Collapse(l) + " ";
  const std::size_t appendix = all.find("Appendix B: the message file of the run");
  ASSERT_NE(appendix, std::string::npos);
  std::string trace;
  for (const std::string& l : Lines(slurp(dir / "warn.kv8r")))
    if (trace.empty() && IsTraceLine(l)) trace = Collapse(l);
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(all.find("such as \"" + trace + "\", are not messages but the load-settlement computation's trace records",
                     appendix),
            std::string::npos)
      << all.substr(appendix, 600);
  EXPECT_NE(all.find("PLEASE PROVIDE THE SOIL DEPTH", appendix), std::string::npos);
  fs::remove_all(dir);
}

// Every document field, with characters a file and a PDF must carry.
const char* const kDocumentSection =
    "[KORVA SETTINGS]\nversion = 1\n"
    "report.project_number = P-2207/3\nreport.client = Harbour Authority «Süd»\n"
    "report.site = North quay\\nsecond line\nreport.element = Pier 2, shaft 3\n"
    "report.boring = B-4 (2026-03-02)\nreport.revision = B\nreport.revision_date = 2026-12-01\n"
    "report.prepared_by = A. Engineer\nreport.prepared_date = 2026-11-30\n"
    "report.checked_by = B. Checker\nreport.checked_date = 2026-12-03\n"
    "report.approved_by = C. Approver\nreport.approved_date = 2026-12-04\n";

// The whole PDF's text, page after page, each line collapsed.
std::string AllText(const Pdf& pdf) {
  std::string all;
  for (const auto& p : pdf.pages)
    for (const std::string& l : Lines(p)) all += Collapse(l) + "\n";
  return all;
}

// The document's text as one flow: every line collapsed, the lines joined by a blank, so
// that a sentence wrapped over lines reads whole.
std::string Flowing(const Pdf& pdf) {
  std::string all;
  for (const auto& p : pdf.pages)
    for (const std::string& l : Lines(p))
      if (const std::string c = Collapse(l); !c.empty()) all += c + " ";
  return all;
}

// `text` with its line `number` (from 1) replaced.
std::string WithLine(const std::string& text, int number, const std::string& line) {
  std::vector<std::string> lines = Lines(text);
  lines.at(static_cast<std::size_t>(number - 1)) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Writes a project, runs it with --json --pdf and reads the PDF back. `env` goes before the
// command ("NAME=value ").
Pdf RunToPdf(const fs::path& dir, const std::string& name, const std::string& text, int expectedCode = 0,
             const std::string& env = {}) {
  const fs::path project = dir / (name + ".kv8d");
  std::ofstream(project, std::ios::binary) << text;
  const Shell run = sh(env + q(kRunner) + " --json --pdf " + q(project));
  EXPECT_EQ(run.code, expectedCode) << run.out;
  return ReadPdf(dir / (name + ".pdf"));
}

// The design basis and the summary say which exclusion zones there are: none, the top, the
// bottom or both, never "the top 0 ft".
TEST(RunnerPdfDesignBasis, TheExclusionZonesAsEntered) {
  const fs::path dir = temp_dir();
  const std::string clay = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  const struct {
    const char* name;
    std::string project;
    std::vector<std::string> texts;
  } cases[] = {
      {"none", WithLine(clay, 4, "3 0 0 0 0 0 3600000"),
       {"Exclusion zones None: no length is excluded at the top or the bottom of the shaft.", "(no bell). No exclusion zones."}},
      {"top", WithLine(clay, 4, "3 0 0 0 5 0 3600000"),
       {"No side resistance over the top 5 ft of the shaft, as entered; none is excluded at the bottom. O'Neill and Reese (1999) exclude the top because",
        "Side resistance ignored over the top 5 ft."}},
      {"both", clay, {"No side resistance over the top 5 ft and the bottom 3 ft of the shaft, as entered.", "ignored over the top 5 ft and the bottom 3 ft."}},
      {"scour", slurp(kSource / "examples" / "gec10-2018-scour.kv8d"),
       {"None: no length is excluded at the top or the bottom of the shaft. With the GEC-10 2018 set, no side resistance above the scour depth of 6 ft, and no base resistance for a base at or above it; below it the side and base resistance rest on the scoured profile"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Flowing(RunToPdf(dir, c.name, c.project));
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text.substr(0, 6000);
    for (const char* wrong : {" 0 ft and", "bottom 0 ft", "top 0 ft"}) EXPECT_EQ(text.find(wrong), std::string::npos) << wrong;
  }
  fs::remove_all(dir);
}

// The document says what was analysed, in one format: a design length the profile cannot
// carry is not the length of the table's heading; the last stem diameter is the last one
// analysed, not the end of the range entered; no "80." for 80; the SI summary's LRFD QU has
// the one decimal of the other SI resistances.
TEST(RunnerPdfSummary, WhatWasAnalysedInOneFormat) {
  const fs::path dir = temp_dir();
  const std::string target = Flowing(RunToPdf(dir, "target", WithLine(slurp(kSource / "examples" / "clay-over-sand.kv8d"), 5, "2 12 77 2 2.5")));
  for (const char* t : {"Case 1: stem 3.000 ft, base 3.000 ft, length 73.000 ft (target 77 ft)", "Estimated shaft length 73 ft "})
    EXPECT_NE(target.find(t), std::string::npos) << t << "\n" << target.substr(0, 8000);
  // The table's own warning, under it.
  const std::size_t table = target.rfind("Case 1: stem 3.000 ft, base 3.000 ft, length 73.000 ft (target 77 ft)");
  const std::size_t warning = target.find("Warning: Target length 77.0 ft not reached: the soil profile allows 73.0 ft", table);
  ASSERT_NE(warning, std::string::npos);
  EXPECT_EQ(target.substr(table, warning - table).find("Graphs"), std::string::npos);
  for (const char* t : {"length 77.000 ft", "73. ft"}) EXPECT_EQ(target.find(t), std::string::npos) << t;

  const Pdf si = RunToPdf(dir, "si", WithLine(slurp(kGolden / "sand-si-lrfd.kv8d"), 4, "0.9 1.3 0 0 1.5 1 25000000"));
  const std::string text = Flowing(si);
  EXPECT_NE(text.find("Stem diameters 0.9 to 1.205 m in steps of 0.1524 m (the range entered ends at 1.3 m"), std::string::npos) << text;
  EXPECT_EQ(text.find("0.9 to 1.3 m"), std::string::npos);
  // Three analysed shafts, each with one decimal on every resistance.
  const std::regex row(R"(\d (\d\.\d{3}) \d\.\d{3} 15\.0 \d+\.\d \d+\.\d \d+\.\d \d+\.\d \d\.\d+)");
  const std::string summary = SummaryText(si);
  std::vector<std::string> stems;
  for (const std::string& l : Lines(summary))
    if (std::smatch m; std::regex_match(l, m, row)) stems.push_back(m[1]);
  EXPECT_EQ(stems, (std::vector<std::string>{"0.900", "1.052", "1.205"})) << summary;
  fs::remove_all(dir);
}

// The bundled 2018 example with its last sand layer as gravelly sand (a type that keeps the
// 1999 methods under the 2018 set).
std::string Gec10WithGravellySand() {
  std::string out;
  const std::vector<std::string> lines = Lines(slurp(kSource / "examples" / "gec10-2018-scour.kv8d"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "1 100 " && i + 4 < lines.size()) {
      out += "8 100\n130 30 0 0 0 0.55 0.5\n130 45 0 0 0 0.55 0.5\n";
      i += 4;
      continue;
    }
    out += lines[i] + "\n";
  }
  EXPECT_NE(out.find("8 100"), std::string::npos);
  return out;
}

// Under the 2018 set the control options echo the sand base the analysis applies: no ramp
// over the top ten diameters; gravelly sand keeps the 1999 method with the project's option.
TEST(RunnerPdfGec10, TheEndBearingInSandsIsTheOneApplied) {
  const fs::path dir = temp_dir();
  const std::string ramp = "linear from zero at the ground to the maximum values at 10 diameters";
  const std::string sand = "End bearing in sands sand (GEC-10 2018): 0.60 N60 tsf, N60 the mean blow count over two base diameters below the base, at most 30 tsf, at any depth: no shallow-base ramp and no large-diameter reduction";
  const std::string example = Flowing(RunToPdf(dir, "example", slurp(kSource / "examples" / "gec10-2018-scour.kv8d")));
  EXPECT_NE(example.find(sand + ". "), std::string::npos) << example;
  EXPECT_EQ(example.find(ramp), std::string::npos);
  const std::string gravelly = Flowing(RunToPdf(dir, "gravelly", Gec10WithGravellySand()));
  EXPECT_NE(gravelly.find(sand + "; gravelly sand and gravel (1999 methods): " + ramp + "."), std::string::npos) << gravelly;
  // The 1999 set echoes the project's option as before.
  const std::string fhwa = Flowing(RunToPdf(dir, "fhwa", slurp(kSource / "examples" / "clay-over-sand.kv8d")));
  EXPECT_NE(fhwa.find("End bearing in sands " + ramp), std::string::npos);
  fs::remove_all(dir);
}

// Under the 2018 set the input echo marks the values of the 1999 side methods that the set
// replaces (the sand's beta and estimated friction angle, the clay's alpha) as not used, and
// says which method the layer's side takes instead; the chain shows phi' as used. Values the
// analysis still uses (the clay's Nc for its 1999 base, blow counts) carry no mark, and the
// 1999 set marks nothing.
// On layer means the design basis and the chain's table say so (not "at the mid-depth").
TEST(RunnerPdfGec10, LayerMeansAreNamedInTheDesignBasisAndTheChain) {
  const fs::path dir = temp_dir();
  std::string project = slurp(kSource / "examples" / "gec10-2018-scour.kv8d");
  const std::string key = "compare_method_sets = 1";
  project.replace(project.find(key), key.size(), "gec10.evaluation = layer_mean");
  const std::string text = Flowing(RunToPdf(dir, "means", project));
  EXPECT_NE(text.find("Evaluation: layer means"), std::string::npos);
  EXPECT_NE(text.find("Chain on the layer's means"), std::string::npos);
  EXPECT_EQ(text.find("Chain at the mid-depth"), std::string::npos);
  fs::remove_all(dir);
}

TEST(RunnerPdfGec10, TheInputEchoMarksThe1999ValuesTheSetDoesNotUse) {
  const fs::path dir = temp_dir();
  const std::string marked = " (not used by the 2018 set)";
  const std::string example = Flowing(RunToPdf(dir, "example", slurp(kSource / "examples" / "gec10-2018-scour.kv8d")));
  for (const std::string& t : std::vector<std::string>{"Side friction coefficient beta" + marked + " 1.20 (*) 0.761 (*)",
                              "Internal friction angle, deg" + marked + " 39.6 (*) 39.4 (*)",
                              "Side resistance factor alpha" + marked + " 0.550 (*) 0.550 (*)",
                              "End bearing coefficient Nc 9.00 (*) 9.00 (*)", "SPT blow count N, blows/ft 12.0 22.0",
                              "Side friction procedure entered for the 1999 methods: beta method (not used by the 2018 set)",
                              "Side resistance (GEC-10 2018): alpha method on the CIUC-equivalent strength",
                              "Internal friction angle φ′, deg. 40.3 (*)", "Interface angle δ (same as φ′), deg. 40.3 (*)",
                              "Overburden correction C_N (at most 2) 1.37 (*)",
                              "Not used by the 2018 set: a value of the 1999 side method",
                              "The other values as the analysis used them"})
    EXPECT_NE(example.find(t), std::string::npos) << t << "\n" << example.substr(0, 9000);
  EXPECT_EQ(example.find("Nc (not used"), std::string::npos);
  EXPECT_EQ(example.find("blows/ft (not used"), std::string::npos);
  EXPECT_EQ(example.find(" Values as the analysis used them"), std::string::npos);

  const std::string fhwa = Flowing(RunToPdf(dir, "fhwa", slurp(kSource / "examples" / "clay-over-sand.kv8d")));
  EXPECT_EQ(fhwa.find("not used"), std::string::npos);
  EXPECT_NE(fhwa.find("Values as the analysis used them"), std::string::npos);
  fs::remove_all(dir);
}

// Under a design load the summary (beside the length) and the design basis give the rule that
// chose the length and the factors of safety it used: in LRFD under the 1999 methods the
// allowable total QDN chooses it, a rule of this program.
TEST(RunnerPdfDesignBasis, TheRuleOfTheDesignLengthAndItsFactors) {
  const fs::path dir = temp_dir();
  const std::string clay = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  const std::string byLoad = WithLine(clay, 5, "2 12 150 2 2.5");
  const std::string qdn = "the first length whose allowable total QDN = QS/2 + QB/2.5 exceeds the design load";
  const std::string lrfdRule = qdn + ", a rule of this program for LRFD under the 1999 methods, with the factors of safety as entered (side 2, base 2.5); LRFD QU at that length is reported but does not choose it.";
  const struct {
    const char* name;
    std::string project;
    std::vector<std::string> texts, absent;
  } cases[] = {
      {"lrfd-1999", WithLine(byLoad, 3, "1 1 1 5 1 1 0 0 0 0 0"),
       {"Length carrying the load: " + lrfdRule, "Design length Design by load (150 tons): " + lrfdRule}, {}},
      {"asd", WithLine(byLoad, 3, "1 1 1 5 1 2 0 0 0 0 0"), {"Length carrying the load: " + qdn + ". "}, {"a rule of this program"}},
      {"lrfd-2018", WithLine(WithLine(slurp(kSource / "examples" / "gec10-2018-scour.kv8d"), 3, "1 1 1 5 1 1 0 0 0 0 0"), 5, "3 0 300 2.5 3"),
       {"Length carrying the load: the first length whose factored resistance LRFD QU reaches the design load, which is taken as a factored load."},
       {"allowable total QDN"}},
      {"length", clay, {"Design length Design by length: the length entered, 60 ft"}, {"Length carrying the load"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Flowing(RunToPdf(dir, c.name, c.project));
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text.substr(0, 7000);
    for (const std::string& t : c.absent) EXPECT_EQ(text.find(t), std::string::npos) << t;
  }
  fs::remove_all(dir);
}

// LRFD in uplift: the summary, its result table, the design basis and the resistance tables
// say that LRFD QU holds the shaft weight without a resistance factor, as the ASD text says
// that the allowable total takes it without a factor of safety.
TEST(RunnerPdfSummary, LrfdUpliftDisclosesTheUnfactoredShaftWeight) {
  const fs::path dir = temp_dir();
  const std::string clay = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  const std::string weight = "In uplift LRFD QU = LRFD QS + WT: the shaft weight WT counts without a resistance factor.";
  // In the sanitizer build LeakSanitizer's own tracer crashes at the exit of these runs (signal 11
  // while it walks glibc's dynamic thread-local storage: "DTLS ... at 0x...183"), which is no
  // fault of the runs; the leak check is left to the other runs of the calculation report.
  const std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
  const std::string uplift = Flowing(RunToPdf(dir, "uplift", WithLine(clay, 3, "2 2 0.7 5 1 1 0 0 0 0 0"), 0, noLeakCheck));
  std::size_t count = 0;
  for (std::size_t at = uplift.find(weight); at != std::string::npos; at = uplift.find(weight, at + 1)) ++count;
  EXPECT_EQ(count, 4u) << uplift.substr(0, 8000);  // design method, result table, design basis, resistance tables
  EXPECT_NE(uplift.find("layer 2: 1 / 1. " + weight), std::string::npos);
  const std::string compression = Flowing(RunToPdf(dir, "compression", WithLine(clay, 3, "2 1 1 5 1 1 0 0 0 0 0"), 0, noLeakCheck));
  EXPECT_EQ(compression.find("shaft weight"), std::string::npos);
  const std::string asd = Flowing(RunToPdf(dir, "asd", WithLine(clay, 3, "2 2 0.7 5 1 2 0 0 0 0 0"), 0, noLeakCheck));
  EXPECT_NE(asd.find("(in uplift the base carries the shaft weight without a factor)"), std::string::npos);
  fs::remove_all(dir);
}

// A run that stops for another soil layer: its message kind quotes the message's text, and
// the table does not say that the run went on.
TEST(RunnerPdfSummary, TheStatusTableOfARunThatNeedsAnotherLayer) {
  const fs::path dir = temp_dir();
  const std::string clay = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  const Pdf pdf = RunToPdf(dir, "deep", WithLine(WithLine(clay, 3, "1 1 1 5 1 2 0 0 0 0 0"), 5, "2 12 5000 2 2.5"), 17);
  const std::string summary = SummaryText(pdf), text = Flowing(pdf);
  EXPECT_NE(summary.find("Profile too short for the design load error 1"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"NEED ANOTHER SOIL LAYER\""), std::string::npos) << summary;
  EXPECT_EQ(summary.find("\"\""), std::string::npos);
  EXPECT_NE(text.find("the run status above says where the run stopped."), std::string::npos);
  EXPECT_EQ(text.find("the run goes on after each"), std::string::npos);
  fs::remove_all(dir);
}

// The project's document fields are in the title block and every header; the author is the
// "prepared by" name. The loads give one row per shaft of the checks: the resistance (QDN in
// ASD, LRFD QU in LRFD) against the service or factored load, and the head movement at the
// service load against the tolerable movement, each with its ratio and verdict.
TEST(RunnerPdfChecks, DocumentControlAndTheDemandCapacityChecksInAsdAndLrfd) {
  const fs::path dir = temp_dir();
  struct Case {
    const char* name;
    fs::path source;
    std::string loads;
    std::string row;  // the regex of the checks row after "1 <stem> <length> "
    bool resistance_ok, movement_ok;
  };
  const std::string asdRow = R"(\n1 3\.000 60\.0 ([0-9.]+) ([0-9.]+) ([0-9.]+) (OK|NOT OK) ([0-9.]+) ([0-9.]+) ([0-9.]+) (OK|NOT OK)\n)";
  const std::string lrfdRow = R"(\n1 [0-9.]+ 15\.0 ([0-9.]+) ([0-9.]+) ([0-9.]+) (OK|NOT OK) ([0-9.]+) ([0-9.]+) ([0-9.]+) (OK|NOT OK)\n)";
  const Case cases[] = {
      {"asd-ok", kSource / "examples" / "clay-over-sand.kv8d", "load.service = 150\nload.tolerable_movement = 0.5\n", asdRow, true, true},
      {"asd-not", kSource / "examples" / "clay-over-sand.kv8d", "load.service = 300\nload.tolerable_movement = 0.05\n", asdRow, false, false},
      {"lrfd-ok", kGolden / "sand-si-lrfd.kv8d", "load.service = 800\nload.factored = 1000\nload.tolerable_movement = 0.025\n", lrfdRow, true, true},
      {"lrfd-not", kGolden / "sand-si-lrfd.kv8d", "load.service = 1500\nload.factored = 3000\nload.tolerable_movement = 0.002\n", lrfdRow, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path project = dir / (std::string(c.name) + ".kv8d");
    std::ofstream(project, std::ios::binary) << slurp(c.source) << kDocumentSection << c.loads << "[END KORVA SETTINGS]\n";
    const Shell run = sh(q(kRunner) + " --json --pdf " + q(project));
    ASSERT_EQ(run.code, 0) << run.out;
    const Pdf pdf = ReadPdf(fs::path(project).replace_extension(".pdf"));
    EXPECT_EQ(pdf.errors, "");
    EXPECT_EQ(pdf.info.at("Author"), "A. Engineer");
    const std::string all = AllText(pdf);
    for (const char* text : {"Project number P-2207/3", "Client Harbour Authority «Süd»", "North quay", "second line",
                             "Pier 2, shaft 3", "B-4 (2026-03-02)", "Revision B", "2026-12-01", "Prepared by A. Engineer 2026-11-30",
                             "Checked by B. Checker 2026-12-03", "Approved by C. Approver 2026-12-04", "Seal"})
      EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all.substr(0, 3000);
    for (std::size_t i = 0; i < pdf.pages.size(); ++i)
      EXPECT_NE(Collapse(pdf.pages[i]).find("No. P-2207/3 · Rev. B"), std::string::npos) << "page " << i + 1;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(all, m, std::regex(c.row))) << all.substr(0, 5000);
    const double capacity = std::stod(m[1]), load = std::stod(m[2]);
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f", load / capacity);
    EXPECT_EQ(m[3].str(), ratio);
    EXPECT_EQ(m[4].str(), c.resistance_ok ? "OK" : "NOT OK");
    const double movement = std::stod(m[5]), tolerable = std::stod(m[6]);
    // The movement is shown to three significant digits, the ratio from the movement itself.
    const double shown = 0.5 * std::pow(10.0, std::floor(std::log10(movement)) - 2);
    EXPECT_NEAR(std::stod(m[7]), movement / tolerable, 0.005 + shown / tolerable + 1e-9);
    EXPECT_EQ(m[8].str(), c.movement_ok ? "OK" : "NOT OK");
    // LRFD compares the factored load, and reads the movement at the service load.
    const bool lrfd = c.source.filename() == "sand-si-lrfd.kv8d";
    EXPECT_EQ(load, lrfd ? (c.resistance_ok ? 1000 : 3000) : (c.resistance_ok ? 150 : 300));
    EXPECT_NE(all.find(lrfd ? "at the service load of " + std::string(c.resistance_ok ? "800" : "1500") + " kN"
                            : "at the service load of " + std::string(c.resistance_ok ? "150" : "300") + " tons"),
              std::string::npos);

    // The JSON results carry the same: the document fields, the loads and the checks.
    const std::string json = slurp(fs::path(project).replace_extension(".json"));
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    const QJsonObject proj = root.value("project").toObject();
    EXPECT_EQ(proj.value("document").toObject().value("client").toString().toStdString(), "Harbour Authority «Süd»");
    EXPECT_EQ(proj.value("document").toObject().value("site").toString().toStdString(), "North quay\nsecond line");
    EXPECT_EQ(proj.value("loads").toObject().value(lrfd ? "factored" : "service").toDouble(), load);
    const QJsonObject checks = root.value("passes").toArray().at(0).toObject().value("checks").toObject();
    const QJsonObject res = checks.value("resistance").toObject(), mov = checks.value("movement").toObject();
    EXPECT_DOUBLE_EQ(res.value("ratio").toDouble(), load / res.value("capacity").toDouble());
    if (!lrfd) {
      // The same row; an SI design length (15.0 m) is the JSON's last table row in whole feet
      // (15.24 m), while the report prints its row at 15.0 m.
      EXPECT_NEAR(res.value("capacity").toDouble(), capacity, 0.006);
      std::snprintf(ratio, sizeof ratio, "%.2f", res.value("ratio").toDouble());
      EXPECT_EQ(m[3].str(), ratio);
    }
    EXPECT_EQ(res.value("ok").toBool(), c.resistance_ok);
    EXPECT_EQ(mov.value("ok").toBool(), c.movement_ok);
    EXPECT_NEAR(mov.value("movement").toDouble(), movement, shown + 1e-9);
  }
  fs::remove_all(dir);
}

// A word of a document field wider than its cell of the title block (a boring reference that
// is a long network path, a long name) is broken over lines of the cell, all of it inside the cell; it
// is neither cut at the cell's edge nor drawn over the next cell.
TEST(RunnerPdfDocumentControl, AWordWiderThanItsCellIsBrokenInsideTheCell) {
  const std::string path = R"(\\fileserver\geotech\2026\harbour_authority\north_quay\borings\B4_2026_03_02_final_logs_and_lab.pdf)";
  std::string escaped;  // as the settings section writes a backslash
  for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  const std::string name = "Supercalifragilisticexpialidociousberthextensionnumbertwo";
  const fs::path dir = temp_dir();
  const fs::path project = dir / "a.kv8d";
  std::ofstream(project, std::ios::binary) << slurp(kSource / "examples" / "clay-over-sand.kv8d")
                                           << "[KORVA SETTINGS]\nversion = 1\nreport.boring = " << escaped
                                           << "\nreport.site = North quay " << name << "\n[END KORVA SETTINGS]\n";
  ASSERT_EQ(sh(q(kRunner) + " -q --pdf " + q(project)).code, 0);
  // The words of the first page with their boxes.
  struct Word {
    double x0, y0, x1;
    std::string text;
  };
  std::vector<Word> words;
  const std::regex box(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  const std::string bbox = sh("pdftotext -bbox -f 1 -l 1 " + q(fs::path(project).replace_extension(".pdf")) + " -").out;
  for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), box); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
  // The first word that starts with `text`.
  const auto find = [&](const std::string& text) {
    const auto w = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text.rfind(text, 0) == 0; });
    return w == words.end() ? Word{} : *w;
  };
  // The row of the two fields: from its label "Site / structure" to the next row's "Project file".
  const Word site = find("Site"), boring = find("Boring"), file = find("file"), first = find("North");
  ASSERT_TRUE(site.y0 > 0 && file.y0 > site.y0 && boring.x0 > first.x0 && find("\\\\file").x0 > boring.x0) << bbox;
  // The right edge of the title block: that of the widest text of the page but the fields'.
  double right = 0;
  for (const Word& w : words)
    if (path.find(w.text) == std::string::npos && name.find(w.text) == std::string::npos) right = std::max(right, w.x1);
  const struct {
    const char* field;
    double left, edge;  // where the cell's text starts, the cell's right edge
    std::string text;   // its words joined
  } cells[] = {
      {"site", first.x0, boring.x0, "Northquay" + name},
      {"boring", find("\\\\file").x0, right, path},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.field);
    std::vector<Word> in;
    for (const Word& w : words)
      if (w.y0 >= site.y0 - 1 && w.y0 < file.y0 - 1 && w.x0 >= c.left - 0.5 && w.x0 < c.edge) in.push_back(w);
    std::stable_sort(in.begin(), in.end(), [](const Word& a, const Word& b) { return a.y0 < b.y0 - 1; });
    std::string joined;
    for (const Word& w : in) {
      joined += w.text;
      EXPECT_LE(w.x1, c.edge + 0.5) << w.text;
    }
    EXPECT_EQ(joined, c.text);
    EXPECT_GT(in.size(), 2u);  // over several lines
  }
  fs::remove_all(dir);
}

// A design load that no length of the profile carries (run status 7): there is no design length,
// so the resistance is not checked, however small the load of the check, in the PDF and the JSON.
TEST(RunnerPdfChecks, NoDesignLengthIsNotChecked) {
  const fs::path dir = temp_dir();
  std::string text = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  text.replace(text.find("2 1 1 5 1 2"), 11, "1 1 1 5 1 2");   // design by load
  text.replace(text.find("2 12 60 2 2.5"), 13, "2 12 9000 2 2.5");  // never carried
  const fs::path project = dir / "short.kv8d";
  std::ofstream(project, std::ios::binary) << text << "[KORVA SETTINGS]\nversion = 1\nload.service = 10\n[END KORVA SETTINGS]\n";
  sh(q(kRunner) + " --json --pdf " + q(project));
  const std::string all = AllText(ReadPdf(fs::path(project).replace_extension(".pdf")));
  EXPECT_TRUE(std::regex_search(all, std::regex(R"(\n1 3\.000 not reached - 10 - not checked\n)"))) << all.substr(0, 6000);
  EXPECT_NE(all.find("Resistance not checked: the design load is not reached"), std::string::npos);
  const std::string json = slurp(fs::path(project).replace_extension(".json"));
  const QJsonObject pass = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object().value("passes").toArray().at(0).toObject();
  EXPECT_EQ(pass.value("status").toString().toStdString(), "need_another_layer");
  EXPECT_TRUE(pass.value("checks").toObject().value("resistance").isNull()) << json.substr(0, 400);
  fs::remove_all(dir);
}

// GEC-10 2018 set: a 65 ft shaft in uplift with 70 ft of scour does not reach below the scour
// depth. Every output says so, and the resistance check is NOT OK although the shaft's weight
// (its only uplift resistance, 0.28 of it would do) carries the load.
TEST(RunnerPdfChecks, ATipAboveTheScourDepthIsReportedEverywhereAndNotOk) {
  const fs::path dir = temp_dir();
  const fs::path project = dir / "scoured.kv8d";
  std::ofstream(project, std::ios::binary)
      << "scoured\n1\n2 2 0.7 5 1 1 0 0 0 0 0\n4 0 0 0 0 0 3600000\n1 0 65 2.5 3\n"
         "1 80\n0.0 120 0 0 30 0 0 0.45 0.5\n0.0 120 0 0 30 0 0 0.45 0.5\n2\n0 0\n"
         "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 70\nload.factored = 10\n"
         "[END KORVA SETTINGS]\n";
  const Shell run = sh(q(kRunner) + " --json --pdf " + q(project));
  const std::string note = "shaft length 65.00 ft does not reach below the scour depth of 70.00 ft; it has no side or "
                           "base resistance in the scoured profile (GEC-10 2018 set).";
  EXPECT_NE(run.out.find("warning: " + note), std::string::npos) << run.out;
  for (const char* ext : {".kv8o", ".kv8r"}) {
    const std::string text = slurp(fs::path(project).replace_extension(ext));
    EXPECT_NE(text.find("Shaft length 65.00 ft does not reach below the scour depth of 70.00 ft;\n     it has no side"),
              std::string::npos) << ext;
  }
  const std::string json = slurp(fs::path(project).replace_extension(".json"));
  const QJsonObject pass = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object().value("passes").toArray().at(0).toObject();
  EXPECT_EQ(pass.value("warnings").toArray().at(0).toString().toStdString(), note);
  const QJsonObject res = pass.value("checks").toObject().value("resistance").toObject();
  EXPECT_LT(res.value("ratio").toDouble(), 1);
  EXPECT_FALSE(res.value("ok").toBool());
  const std::string all = AllText(ReadPdf(fs::path(project).replace_extension(".pdf")));
  EXPECT_TRUE(std::regex_search(all, std::regex(R"(\n1 4\.000 65\.0 [0-9.]+ 10 0\.[0-9]+ NOT OK\n)"))) << all.substr(0, 6000);
  EXPECT_NE(all.find("Shaft tip above the scour depth"), std::string::npos);
  fs::remove_all(dir);
}

// The every-soil-type example: the messages by kind with their count and what they mean for
// these shafts (through the weak rock: affected; a shaft and its base's averaging zone above
// it: unaffected), never "status 0" beside "no warnings"; the design basis names the methods.
TEST(RunnerPdfSummary, MessagesByKindAndTheDesignBasis) {
  const fs::path dir = temp_dir();
  const std::string text = slurp(kSource / "examples" / "every-soil-type.kv8d");
  std::ofstream(dir / "all.kv8d", std::ios::binary) << text;
  std::string shallow = text;
  shallow.replace(shallow.find("9 12 90 2 2.5"), 13, "9 12 40 2 2.5");
  std::ofstream(dir / "shallow.kv8d", std::ios::binary) << shallow;
  for (const char* name : {"all", "shallow"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / (std::string(name) + ".kv8d"))).code, 0);
    const Pdf pdf = ReadPdf(dir / (std::string(name) + ".pdf"));
    std::string summary;
    for (const std::string& l : Lines(SummaryText(pdf))) summary += l + " ";
    const std::regex counts(R"(the message file holds (\d+) messages \((\d+) errors?, (\d+) warnings?, (\d+) notes?\) of (\d+) kinds?)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(summary, m, counts)) << summary;
    EXPECT_EQ(std::stoi(m[1]), std::stoi(m[2]) + std::stoi(m[3]) + std::stoi(m[4]));
    EXPECT_EQ(summary.find("wrote no warnings"), std::string::npos);
    EXPECT_NE(summary.find("Weak-rock method outside its range"), std::string::npos) << summary;
    if (std::string(name) == "all") {
      EXPECT_NE(summary.find("Design length not reached"), std::string::npos) << summary;
      EXPECT_NE(summary.find("the analysed shafts pass through layer 6, weak rock from 50 to 60 ft"), std::string::npos) << summary;
    } else {
      EXPECT_NE(summary.find("no analysed shaft reaches layer 6, weak rock from 50 to 60 ft"), std::string::npos) << summary;
      EXPECT_NE(summary.find("the results are unaffected"), std::string::npos) << summary;
    }
    const std::string all = AllText(pdf);
    for (const char* t : {"Design basis", "Design standard O'Neill, M. W. and Reese, L. C. (1999)", "FHWA-IF-99-025",
                          "base in rock: Canadian Foundation", "Rollins et al.", "factor of safety 2 on the ultimate side resistance",
                          "KORVA 2017 Technical Manual, version 2017.8.1", "Exclusion zones No side resistance over the top 2 ft"})
      EXPECT_NE(all.find(t), std::string::npos) << t;
  }
  fs::remove_all(dir);
}

// The outline (bookmarks) as qpdf reads it: "title<TAB>page" per entry, children indented.
std::vector<std::string> Bookmarks(const fs::path& pdf) {
  const Shell flat = sh("qpdf --json --json-key=outlines " + q(pdf) +
                        " | python3 -c 'import json,sys\n"
                        "def walk(items, depth):\n"
                        "    for o in items:\n"
                        "        print(\"  \" * depth + o[\"title\"] + \"\\t\" + str(o[\"destpageposfrom1\"]))\n"
                        "        walk(o[\"kids\"], depth + 1)\n"
                        "walk(json.load(sys.stdin)[\"outlines\"], 0)'");
  std::vector<std::string> out;
  for (const std::string& l : Lines(flat.out))
    if (l.find('\t') != std::string::npos) out.push_back(l);
  return out;
}

// Navigation: a valid PDF with bookmarks for every section, shaft and graph, leading to the
// page where each is; the contents after the summary list them with the same pages; a table
// that runs onto the next page repeats its header under "(continued)"; the design charts'
// values are tables in plain numbers.
TEST(RunnerPdfNavigation, ContentsBookmarksContinuedTablesAndValueTables) {
  const fs::path dir = temp_dir();
  for (const char* name : {"every-soil-type.kv8d", "design-charts.kv8d"}) {
    SCOPED_TRACE(name);
    fs::copy_file(kSource / "examples" / name, dir / name);
    ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / name)).code, 0);
    const fs::path file = fs::path(dir / name).replace_extension(".pdf");
    const Shell check = sh("qpdf --check " + q(file));
    EXPECT_EQ(check.code, 0) << check.out;
    const Pdf pdf = ReadPdf(file);
    const std::vector<std::string> marks = Bookmarks(file);
    ASSERT_FALSE(marks.empty());
    std::map<std::string, int> page;
    for (const std::string& m : marks) {
      const std::size_t from = m.find_first_not_of(' ');
      page[m.substr(from, m.find('\t') - from)] = std::stoi(m.substr(m.find('\t') + 1));
    }
    // Shafts and graphs are children of their sections.
    EXPECT_NE(std::find_if(marks.begin(), marks.end(), [](const std::string& m) { return m.rfind("  Case 1:", 0) == 0; }), marks.end());
    for (const char* section : {"Document control", "Calculation summary", "Contents", "Design basis", "Input", "Resistance tables",
                                "Graphs", "Elevation", "Appendix A: the report of the run"})
      EXPECT_TRUE(page.count(section)) << section;
    // Every shaft and every graph, on the page that shows it.
    const TReportFile report = ParseReport(slurp(fs::path(file).replace_extension(".kv8o")));
    for (const TReportPass& p : report.Passes) {
      const std::string prefix = "Case " + std::to_string(p.Case) + ":";
      const auto it = std::find_if(page.begin(), page.end(), [&](const auto& e) { return e.first.rfind(prefix, 0) == 0; });
      ASSERT_NE(it, page.end()) << prefix;
      ASSERT_LE(it->second, static_cast<int>(pdf.pages.size()));
      EXPECT_NE(Collapse(pdf.pages[static_cast<std::size_t>(it->second - 1)]).find(it->first), std::string::npos) << it->first;
    }
    EXPECT_TRUE(page.count("Combined Plots vs Depth (ultimate)"));
    for (const auto& [title, p] : page) {
      ASSERT_GE(p, 1);
      ASSERT_LE(p, static_cast<int>(pdf.pages.size()));
    }
    // The contents page: each section with the page its bookmark leads to.
    const std::string contents = Collapse(pdf.pages[static_cast<std::size_t>(page["Contents"] - 1)]);
    for (const char* section : {"Design basis", "Input", "Resistance tables", "Graphs", "Elevation"}) {
      std::smatch m;
      ASSERT_TRUE(std::regex_search(contents, m, std::regex(std::string(section) + R"([ ._]*(\d+))"))) << section << "\n" << contents;
      EXPECT_EQ(std::stoi(m[1]), page[section]) << section;
      EXPECT_EQ(Lines(Collapse(pdf.pages[static_cast<std::size_t>(page[section] - 1)])).size() > 0, true);
    }
    EXPECT_LT(page["Calculation summary"], page["Contents"]);
    EXPECT_LT(page["Contents"], page["Design basis"]);
  }
  // The every-soil-type profile table runs onto a second page, under its heading.
  const Pdf all = ReadPdf(dir / "every-soil-type.pdf");
  bool continued = false;
  for (const std::string& p : all.pages)
    if (Collapse(p).find("Soil profile (continued)\nParameter At the top At the bottom") != std::string::npos ||
        std::regex_search(p, std::regex(R"(Soil profile \(continued\)\s*\n\s*Parameter\s+At the top\s+At the bottom)")))
      continued = true;
  EXPECT_TRUE(continued);
  // The design charts' values.
  const std::string charts = AllText(ReadPdf(dir / "design-charts.pdf"));
  const std::size_t at = charts.find("Value tables\nDesign Chart (0.25-in movement)");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(charts.find("Length (ft) Dia=3 ft Dia=3.5 ft Dia=4 ft\n60 ", at), std::string::npos) << charts.substr(at, 500);
  const std::size_t end = charts.find("\nElevation\n", at);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(charts.substr(at, end - at).find("E+"), std::string::npos);
  fs::remove_all(dir);
}

// The soil parameter plots: with the run's JSON results the stress and unit side resistance
// panels are drawn; without them the page says where they come from (the strength panels are
// there either way).
TEST(RunnerPdfSoilPlots, StressStrengthAndUnitSideResistanceAgainstDepth) {
  const fs::path dir = temp_dir();
  fs::copy_file(kSource / "examples" / "clay-over-sand.kv8d", dir / "a.kv8d");
  fs::copy_file(kSource / "examples" / "clay-over-sand.kv8d", dir / "b.kv8d");
  ASSERT_EQ(sh(q(kRunner) + " --json --pdf " + q(dir / "a.kv8d")).code, 0);
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "b.kv8d")).code, 0);
  for (const char* name : {"a.pdf", "b.pdf"}) {
    SCOPED_TRACE(name);
    const bool json = std::string(name) == "a.pdf";
    const std::string t = AllText(ReadPdf(dir / name));
    const std::size_t at = t.find("Soil parameters against depth\nBeside the soil column");
    ASSERT_NE(at, std::string::npos);
    const std::string page = t.substr(at, t.find("Page ", at) - at);
    for (const char* caption : {"cu (clay, shale), qu (rock)", "SPT blow count N", "CLAY", "SAND"})
      EXPECT_NE(page.find(caption), std::string::npos) << caption << "\n" << page;
    EXPECT_EQ(page.find("vertical stress (lb/ft²)") != std::string::npos, json) << page;
    EXPECT_EQ(page.find("Unit side resistance (lb/ft²)") != std::string::npos, json) << page;
    EXPECT_EQ(page.find("run the project in the program, or with korva2017-run --json, to show them.") != std::string::npos, !json) << page;
  }
  fs::remove_all(dir);
}

// The effective vertical stress is drawn from the ground (0 at depth 0), not from the first
// depth step below the top exclusion zone; under the GEC-10 2018 set with scour the stress
// of the scoured ground is drawn beside it from the scour depth down, both named.
TEST(RunnerPdfSoilPlots, StressFromTheGroundAndBeforeAndAfterScour) {
  struct Case {
    const char* project;
    double scour;  // ft; 0 for none
  };
  const fs::path dir = temp_dir();
  for (const Case& c : {Case{"clay-over-sand.kv8d", 0}, Case{"gec10-2018-scour.kv8d", 6}}) {
    SCOPED_TRACE(c.project);
    fs::copy_file(kSource / "examples" / c.project, dir / c.project);
    ASSERT_EQ(sh(q(kRunner) + " --json --pdf " + q(dir / c.project)).code, 0);
    const TStressProfile p = ReadStressProfile(fs::path(dir / c.project).replace_extension(".kv8o").string());
    ASSERT_GT(p.Existing.size(), 10u);
    EXPECT_EQ(p.Existing.front().x, 0);
    EXPECT_EQ(p.Existing.front().y, 0);
    EXPECT_GT(p.Existing[1].x, 0);
    EXPECT_EQ(p.Existing[1].y, 1);
    const std::string t = AllText(ReadPdf(fs::path(dir / c.project).replace_extension(".pdf")));
    const std::size_t at = t.find("Soil parameters against depth\nBeside the soil column");
    ASSERT_NE(at, std::string::npos);
    const std::string page = t.substr(at, t.find("Page ", at) - at);
    EXPECT_NE(page.find("the effective vertical stress of the profile from the ground down"), std::string::npos) << page;
    if (c.scour == 0) {
      EXPECT_TRUE(p.Scoured.empty());
      EXPECT_EQ(page.find("after scour"), std::string::npos) << page;
      continue;
    }
    // From 0 at the scour depth, the existing ground's stress less that at the scour depth.
    ASSERT_FALSE(p.Scoured.empty());
    EXPECT_EQ(p.Scoured.front().y, c.scour);
    EXPECT_NEAR(p.Scoured.front().x, 0, 1e-9);
    const auto at_scour = std::find_if(p.Existing.begin(), p.Existing.end(), [&](auto e) { return e.y == c.scour; });
    ASSERT_NE(at_scour, p.Existing.end());
    EXPECT_NEAR(p.Scoured.back().x, p.Existing.back().x - at_scour->x, 1e-6);
    EXPECT_EQ(p.Scoured.back().y, p.Existing.back().y);
    for (const char* name : {"before scour", "after scour"}) EXPECT_NE(page.find(name), std::string::npos) << name << "\n" << page;
  }
  fs::remove_all(dir);
}

// A soil parameter panel with nothing to draw says why: the profile has no blow counts (a
// clay profile), or no clay, shale or rock layer (a sand profile); not that the run did not
// provide it, which is said only of what the run's JSON results were to give.
TEST(RunnerPdfSoilPlots, EmptyPanelsSayWhatTheProfileLacks) {
  struct Case {
    const char* project;
    const char* says;
  };
  const Case cases[] = {
      {"04-clay.kv8d", "the profile has no blow counts"},
      {"10-belled-uplift.kv8d", "the profile has no clay, shale or rock layer"},
  };
  const fs::path dir = temp_dir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    fs::copy_file(kSource / "examples" / "verification" / c.project, dir / c.project);
    ASSERT_EQ(sh(q(kRunner) + " --json --pdf " + q(dir / c.project)).code, 0);
    const std::string t = AllText(ReadPdf(fs::path(dir / c.project).replace_extension(".pdf")));
    const std::size_t at = t.find("Soil parameters against depth\nBeside the soil column");
    ASSERT_NE(at, std::string::npos);
    const std::string page = t.substr(at, t.find("Page ", at) - at);
    EXPECT_NE(page.find(c.says), std::string::npos) << page;
    EXPECT_EQ(page.find("not available"), std::string::npos) << page;
  }
  fs::remove_all(dir);
}

// A shaft in uplift has no base resistance: the graphs leave out the Q-w curves (which
// were a flat line of zeros) and say why, where they would follow the t-z curves.
TEST(RunnerPdfGraphs, UpliftShowsNoQwCurvesAndSaysWhy) {
  const fs::path dir = temp_dir();
  fs::copy_file(kSource / "examples" / "verification" / "10-belled-uplift.kv8d", dir / "a.kv8d");
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "a.kv8d")).code, 0);
  const std::string t = AllText(ReadPdf(dir / "a.pdf"));
  const std::size_t tz = t.find("t-z curves (averaged)\n", t.find("Graphs\nCombined Plots"));
  ASSERT_NE(tz, std::string::npos) << t;
  const std::size_t none = t.find("Q-w curves (averaged)\nNone: a shaft in uplift has no base resistance", tz);
  EXPECT_NE(none, std::string::npos) << t.substr(tz, 1500);
  EXPECT_EQ(t.find("Tip Load, Q"), std::string::npos);
  EXPECT_EQ(t.find("Tip Displacement, w"), std::string::npos);
  fs::remove_all(dir);
}

TEST(RunnerPdfOptions, PaperStatusDeterminismAndAFailedWrite) {
  const fs::path dir = temp_dir();
  fs::copy_file(kSource / "examples" / "clay-over-sand.kv8d", dir / "a.kv8d");
  // The chosen paper wins over the units' default.
  ASSERT_EQ(sh(q(kRunner) + " --pdf --paper a4 " + q(dir / "a.kv8d")).code, 0);
  EXPECT_NE(ReadPdf(dir / "a.pdf").info["Page size"].find("A4"), std::string::npos);
  EXPECT_EQ(sh(q(kRunner) + " --pdf --paper legal " + q(dir / "a.kv8d")).code, 2);

  // The same project gives the same bytes (SOURCE_DATE_EPOCH fixes the dates).
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "a.kv8d")).code, 0);
  const std::string first = slurp(dir / "a.pdf");
  ASSERT_EQ(sh(q(kRunner) + " --pdf " + q(dir / "a.kv8d")).code, 0);
  EXPECT_TRUE(first == slurp(dir / "a.pdf")) << "two runs gave different PDF bytes";
  EXPECT_NE(ReadPdf(dir / "a.pdf").info["CreationDate"].find("2025"), std::string::npos);

  // A design load no length carries: status 7, and the PDF still has the summary with it.
  std::string text = slurp(dir / "a.kv8d");
  text.replace(text.find("2 1 1 5"), 7, "1 1 1 5");    // design by load
  text.replace(text.find("2 12 60 2 2.5"), 13, "2 12 99000 2 2.5");
  std::ofstream(dir / "b.kv8d", std::ios::binary) << text;
  const Shell seven = sh(q(kRunner) + " --pdf " + q(dir / "b.kv8d"));
  EXPECT_EQ(seven.code, 17) << seven.out;
  const Pdf b = ReadPdf(dir / "b.pdf");
  ASSERT_FALSE(b.pages.empty()) << seven.out;
  EXPECT_NE(Collapse(b.pages.front()).find("Run status 7: NEED ANOTHER SOIL LAYER"), std::string::npos);
  EXPECT_NE(Collapse(b.pages.front()).find("not reached"), std::string::npos);

  // A PDF that cannot be written: exit 3, a message, and what was there stays.
  fs::create_directory(dir / "c.pdf");
  std::ofstream(dir / "c.pdf" / "keep.txt") << "kept";
  fs::copy_file(dir / "a.kv8d", dir / "c.kv8d");
  const Shell blocked = sh(q(kRunner) + " --pdf " + q(dir / "c.kv8d"));
  EXPECT_EQ(blocked.code, 3) << blocked.out;
  EXPECT_NE(blocked.out.find("the PDF could not be written"), std::string::npos) << blocked.out;
  EXPECT_EQ(slurp(dir / "c.pdf" / "keep.txt"), "kept");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".c.pdf"), std::string::npos) << e.path();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korva::report
