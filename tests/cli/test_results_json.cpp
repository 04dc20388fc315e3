// korva2017-run --json: the results file of every bundled example and test fixture against
// its schema, the report's rows, the plot file's blocks and the calculation trace
// (tests/cli/check_results_json.py), the same bytes in any locale, and no file without --json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"

namespace fs = std::filesystem;

namespace korva {
namespace {

using namespace test_process;

// The checker is given this schema, the JSON, the report (.kv8o) and the plot file (.kv8p), in
// that order.
const fs::path kSchema = kSource / "docs" / "results-json.schema.json";
const fs::path kChecker = kSource / "tests" / "cli" / "check_results_json.py";
// Debian's Python, which has python3-jsonschema (draft 2020-12) from the packages we install.
const std::string kPython = "/usr/bin/python3";

// Sorted because directory_iterator's order is unspecified, so the projects always run in the same
// order.
std::vector<fs::path> projects() {
  std::vector<fs::path> v;
  for (const fs::path dir : {kSource / "examples", kSource / "tests" / "fixtures" / "golden"})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".kv8d") v.push_back(e.path());
  std::sort(v.begin(), v.end());
  return v;
}

// Runs the runner with --json on a copy of `project` in a fresh directory; returns the copy.
fs::path run_copy(const fs::path& project, const std::string& env = "", bool json = true) {
  const fs::path dir = temp_dir();
  const fs::path copy = dir / project.filename();
  fs::copy_file(project, copy);
  const Shell r = sh(env + " " + q(kRunner) + " -q " + (json ? "--json " : "") + q(copy));
  EXPECT_EQ(r.code, 0) << project << "\n" << r.out;
  return copy;
}

// p is taken by value, so the caller's path keeps its extension.
fs::path with(fs::path p, const char* ext) { return p.replace_extension(ext); }

TEST(ResultsJson, EveryExampleAndFixtureAgreesWithSchemaReportPlotAndTrace) {
  // Without the jsonschema module every check below would fail for that reason alone, so the test
  // stops here with a clear message.
  ASSERT_EQ(sh(kPython + " -c 'import jsonschema'").code, 0) << "python3-jsonschema is needed for this check";
  const std::vector<fs::path> all = projects();
  // At least seven projects, so a directory that has lost its files does not pass with a loop that
  // checks almost nothing.
  ASSERT_GE(all.size(), 7u);
  for (const fs::path& p : all) {
    const fs::path copy = run_copy(p);
    ASSERT_TRUE(fs::exists(with(copy, ".json"))) << p;
    const Shell c = sh(kPython + " " + q(kChecker) + " " + q(kSchema) + " " + q(with(copy, ".json")) +
                       " " + q(with(copy, ".kv8o")) + " " + q(with(copy, ".kv8p")));
    EXPECT_EQ(c.code, 0) << p << "\n" << c.out;
    fs::remove_all(copy.parent_path());
  }
}

TEST(ResultsJson, AdditionalTzCurvesAgreeWithTheReport) {
  // The clay fixture with t-z curves asked for at 10 and 20 ft.
  const fs::path dir = temp_dir();
  const fs::path project = dir / "tz.kv8d";
  ASSERT_EQ(sh("sed '3s/.*/1 1 1 5 1 2 0 0 0 0 1/' " +
               q(kSource / "tests" / "fixtures" / "golden" / "clay-en-asd.kv8d") + " > " + q(project) +
               " && printf '2\\n10\\n20\\n' >> " + q(project)).code, 0);
  const fs::path copy = run_copy(project);
  const std::string json = slurp(with(copy, ".json"));
  // An exact match, indentation included, so it depends on how the writer indents nested arrays.
  EXPECT_NE(json.find("\"additional_t_z_curves\": [\n        {\n          \"line\": \"trend\""),
            std::string::npos);
  const Shell c = sh(kPython + " " + q(kChecker) + " " + q(kSchema) + " " + q(with(copy, ".json")) +
                     " " + q(with(copy, ".kv8o")) + " " + q(with(copy, ".kv8p")));
  EXPECT_EQ(c.code, 0) << c.out;
  fs::remove_all(dir);
  fs::remove_all(copy.parent_path());
}

TEST(ResultsJson, ASocketInRockHasItsCurveAndStartingValues) {
  const fs::path dir = temp_dir();
  const fs::path project = dir / "rock.kv8d";
  // The whole project is written inline, so no bundled file is involved.
  std::ofstream(project) << "Socket in strong rock\n1 \n2 1 1 5 1 2 0 0 0 0 0\n3 0 0 0 5 0 3600000\n"
                            "2 10 40 2 2.5\n2 25 \n0 120 0.0 1500 0 0 0 1 1 \n"
                            "0 125 0.0 2500 0 0 0 1 1 \n0 0\n7 80 \n"
                            "200000 5000 1 0 3 0 2000000 80 0 1 1 \n"
                            "200000 5000 1 0 3 0 2000000 80 0 1 1 \n";
  const fs::path copy = run_copy(project);
  const std::string json = slurp(with(copy, ".json"));
  EXPECT_NE(json.find("\"method\": \"rock\",\n        \"socket_values\": {"), std::string::npos);
  EXPECT_NE(json.find("\"line\": \"socket\""), std::string::npos);
  const Shell c = sh(kPython + " " + q(kChecker) + " " + q(kSchema) + " " + q(with(copy, ".json")) +
                     " " + q(with(copy, ".kv8o")) + " " + q(with(copy, ".kv8p")));
  EXPECT_EQ(c.code, 0) << c.out;
  fs::remove_all(dir);
  fs::remove_all(copy.parent_path());
}

// The design length's rule is in the project, and the rows obey it: with a design load the
// first row whose allowable total exceeds the load (ASD, and LRFD under the 1999 methods,
// with the factors of safety used; the base's is 1 in uplift), or whose factored total
// reaches it (LRFD under the 2018 set); otherwise the design depth.
TEST(ResultsJson, TheDesignLengthRuleWithItsFactorsOfSafety) {
  const fs::path dir = temp_dir();
  const std::string clay = slurp(kSource / "examples" / "clay-over-sand.kv8d");
  const std::string gec = slurp(kSource / "examples" / "gec10-2018-scour.kv8d");
  // Replaces line number (counting from 1) without its newline: for number 3, the loop skips past
  // two '\n' characters and the text up to the next '\n' becomes replacement.
  const auto line = [](std::string text, int number, const std::string& replacement) {
    std::size_t at = 0;
    for (int i = 1; i < number; ++i) at = text.find('\n', at) + 1;
    text.replace(at, text.find('\n', at) - at, replacement);
    return text;
  };
  const struct {
    const char* name;
    std::string project;
    const char* expected;  // criterion, factors of safety side and base
  } cases[] = {
      {"depth", clay, "design_depth None None"},
      {"asd-load", line(line(clay, 3, "1 1 1 5 1 2 0 0 0 0 0"), 5, "2 12 150 2 2.5"), "allowable_exceeds_design_load 2 2.5"},
      {"lrfd-1999-load", line(line(clay, 3, "1 1 1 5 1 1 0 0 0 0 0"), 5, "2 12 150 2 2.5"), "allowable_exceeds_design_load 2 2.5"},
      {"lrfd-1999-uplift", line(line(clay, 3, "1 2 0.7 5 1 1 0 0 0 0 0"), 5, "2 12 60 2 2.5"), "allowable_exceeds_design_load 2 1"},
      {"lrfd-2018-load", line(line(gec, 3, "1 1 1 5 1 1 0 0 0 0 0"), 5, "3 0 300 2.5 3"), "factored_reaches_design_load None None"},
  };
  // The script prints the rule. For a load criterion it then prints whether the last row is the
  // first to meet it. For the allowable criterion it also prints whether that row's allowable
  // equals qs/FS side + qb/FS base within 1e-6.
  const std::string script =
      "import json,sys\n"
      "d=json.load(open(sys.argv[1])); p=d['project']; r=p['design_length_rule']; rows=d['passes'][0]['rows']\n"
      "fs=lambda v: 'None' if v is None else '%g' % v\n"
      "print(r['criterion'], fs(r['factor_of_safety_side']), fs(r['factor_of_safety_base']))\n"
      "if r['criterion'] != 'design_depth':\n"
      "  load=p['design_load']; key='allowable' if r['criterion'].startswith('allowable') else 'factored_qu'\n"
      "  ok=lambda row: row[key] > load if key == 'allowable' else row[key] >= load\n"
      "  print('obeyed' if ok(rows[-1]) and not any(ok(x) for x in rows[:-1]) else 'broken')\n"
      "  if key == 'allowable':\n"
      "    q=rows[-1]; print('qdn' if abs(q['allowable'] - (q['qs'] / r['factor_of_safety_side'] + q['qb'] / r['factor_of_safety_base'])) < 1e-6 else 'other')\n";
  std::ofstream(dir / "rule.py") << script;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path project = dir / (std::string(c.name) + ".kv8d");
    std::ofstream(project, std::ios::binary) << c.project;
    const Shell run = sh(q(kRunner) + " -q --json " + q(project));
    ASSERT_EQ(run.code, 0) << run.out;
    // The script reads the .json file that the run next to it wrote.
    const Shell out = sh(kPython + " " + q(dir / "rule.py") + " " + q(with(project, ".json")));
    ASSERT_EQ(out.code, 0) << out.out;
    std::istringstream lines(out.out);
    std::string rule, obeyed, qdn;
    std::getline(lines, rule);
    EXPECT_EQ(rule, c.expected);
    // The design-depth rule prints only its first line, so nothing more is read.
    if (std::string(c.expected) == "design_depth None None") continue;
    std::getline(lines, obeyed);
    EXPECT_EQ(obeyed, "obeyed");
    // The third line exists only for the allowable criterion, so it is checked only when present.
    if (std::getline(lines, qdn)) {
      EXPECT_EQ(qdn, "qdn");
    }
  }
  fs::remove_all(dir);
}

TEST(ResultsJson, TheGec10EvaluationAndTheLayerMeansOfTheTrace) {
  // The bundled 2018 example per step, and with layer means and phi' rounded.
  const fs::path example = kSource / "examples" / "gec10-2018-scour.kv8d";
  const fs::path step = run_copy(example);
  const std::string per_step = slurp(with(step, ".json"));
  // The default evaluation is per step, with phi' not rounded, and the trace has no layer means.
  EXPECT_NE(per_step.find("\"gec10_evaluation\": \"per_step\",\n    \"gec10_round_phi\": false"), std::string::npos);
  EXPECT_NE(per_step.find("\"evaluated_at\": "), std::string::npos);
  EXPECT_NE(per_step.find("\"interface_angle\": "), std::string::npos);
  EXPECT_EQ(per_step.find("\"mean_from\""), std::string::npos);
  fs::remove_all(step.parent_path());

  const fs::path dir = temp_dir();
  const fs::path project = dir / "means.kv8d";
  // sed swaps the line that starts with "compare_method_sets = 1" for two settings joined by \r\n.
  // Whatever ended the matched line stays after the second one.
  ASSERT_EQ(sh("sed 's/^compare_method_sets = 1/gec10.evaluation = layer_mean\\r\\ngec10.round_phi = 1/' " +
               q(example) + " > " + q(project)).code, 0);
  const fs::path copy = run_copy(project);
  const std::string json = slurp(with(copy, ".json"));
  EXPECT_NE(json.find("\"gec10_evaluation\": \"layer_mean\",\n    \"gec10_round_phi\": true"), std::string::npos);
  // The first sand's step at 30 ft: its means from the scour depth (6 ft) down to 30 ft.
  EXPECT_NE(json.find("\"mean_from\": 6,\n            \"mean_to\": 30,"), std::string::npos);
  EXPECT_NE(json.find("\"n1_60_cov\": "), std::string::npos);
  // The rounded angle is checked exactly; the value before rounding is only checked for being
  // present.
  EXPECT_NE(json.find("\"friction_angle\": 40,"), std::string::npos);
  EXPECT_NE(json.find("\"friction_angle_before_rounding\": "), std::string::npos);
  const Shell c = sh(kPython + " " + q(kChecker) + " " + q(kSchema) + " " + q(with(copy, ".json")) +
                     " " + q(with(copy, ".kv8o")) + " " + q(with(copy, ".kv8p")));
  EXPECT_EQ(c.code, 0) << c.out;
  fs::remove_all(dir);
  fs::remove_all(copy.parent_path());
}

TEST(ResultsJson, TheCheckFindsAWrongValue) {
  const fs::path copy = run_copy(kSource / "tests" / "fixtures" / "golden" / "clay-en-asd.kv8d");
  const fs::path json = with(copy, ".json");
  // A changed allowable capacity in a report row and a string status code.
  ASSERT_EQ(sh(kPython + " -c \"import json,sys; d=json.load(open(sys.argv[1])); "
               "d['passes'][0]['report_rows'][1]['allowable'] += 0.01; d['status']['code'] = '0'; "
               "json.dump(d, open(sys.argv[1], 'w'))\" " + q(json)).code, 0);
  const Shell c = sh(kPython + " " + q(kChecker) + " " + q(kSchema) + " " + q(json) + " " +
                     q(with(copy, ".kv8o")) + " " + q(with(copy, ".kv8p")));
  // Exit code 1, with each fault named, shows the checker reports both and not only the first.
  EXPECT_EQ(c.code, 1) << c.out;
  EXPECT_NE(c.out.find("$.status.code"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("report row 15.0"), std::string::npos) << c.out;
  fs::remove_all(copy.parent_path());
}

TEST(ResultsJson, SameBytesUnderGermanAndCLocales) {
  // grep -qi accepts "utf-8" or "utf8" in any case.
  if (sh("locale -a | grep -qi '^de_DE.utf-\\?8$'").code != 0)
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  for (const char* name : {"every-soil-type-si.kv8d", "design-charts.kv8d"}) {
    const fs::path copy = run_copy(kSource / "examples" / name, "LC_ALL=C");
    const std::string c = slurp(with(copy, ".json"));
    ASSERT_EQ(sh("LC_ALL=de_DE.UTF-8 " + q(kRunner) + " -q --json " + q(copy)).code, 0);
    EXPECT_EQ(slurp(with(copy, ".json")), c) << name;
    fs::remove_all(copy.parent_path());
  }
}

TEST(ResultsJson, WithoutTheOptionNoJsonAndTheSameReport) {
  const fs::path p = kSource / "examples" / "clay-over-sand.kv8d";
  const fs::path dir = temp_dir();
  const fs::path copy = dir / p.filename();
  fs::copy_file(p, copy);
  // -q without --json must write no .json file.
  ASSERT_EQ(sh(q(kRunner) + " -q " + q(copy)).code, 0);
  EXPECT_FALSE(fs::exists(with(copy, ".json")));
  const std::string report = slurp(with(copy, ".kv8o"));
  const std::string plot = slurp(with(copy, ".kv8p"));
  // This run is not quiet, so its output lists the .json path. Its report and plot must equal
  // those of the run without --json.
  const Shell r = sh(q(kRunner) + " --json " + q(copy));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("  json       " + with(copy, ".json").string()), std::string::npos) << r.out;
  EXPECT_EQ(slurp(with(copy, ".kv8o")), report);
  EXPECT_EQ(slurp(with(copy, ".kv8p")), plot);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korva
