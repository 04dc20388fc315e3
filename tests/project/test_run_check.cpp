// The program's check before a run refuses exactly what the engine refuses, in the
// engine's words: both read the same project files, one into the model, one into the
// engine's input.
#include <gtest/gtest.h>

#include <sstream>

#include "capacity/analysis.h"
#include "frame/input_reader.h"
#include "frame/streams.h"
#include "project_file.h"
#include "run_check.h"

namespace {

std::string EngineProblem(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  korva::Streams out;
  out[korva::kConsole].close();
  try {
    korva::ListReader reader(lines);
    korva::check_limits(korva::to_internal_units(korva::read_project(reader, out)));
  } catch (const korva::InputError& e) {
    return e.what();
  }
  return {};
}

std::string With(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string Layers(int n, int thickness) {
  std::string s;
  for (int k = 1; k <= n; ++k)
    s += "2 " + std::to_string(k * thickness) + " \n0 115 0.0 1000 0 0 0 1 1 \n0 120 0.0 2000 0 0 0 1 1 \n0 0\n";
  return s;
}

const std::string kBase =
    "Check before the run\n1 \n2 1 1 5 1 2 0 0 0 0 0\n3 0 0 0 5 3 3600000\n1 12 40 2 2.5\n" + Layers(1, 60);

TEST(AnalysisLimitProblem, AgreesWithTheEngine) {
  const std::string variation = With(kBase, "0 0 0 0 0\n", "1 0 0 0 0\n");
  const std::string charts = With(kBase, "0 0 0 0 0\n", "0 1 0 0 0\n");
  const struct {
    const char* name;
    std::string text;
    const char* problem;  // part of the engine's message; empty: the project runs
  } cases[] = {
      {"within every bound", kBase, ""},
      {"SI within every bound", With(kBase, "\n1 \n", "\n2 \n"), ""},
      {"31 layers", With(kBase, "\n1 12 40", "\n31 12 40").substr(0, kBase.find("2 60") + 1) + Layers(31, 5),
       "31 SOIL LAYERS"},
      {"profile of 501 ft", With(kBase, "2 60 ", "2 501 "), "REACHES 501 FT"},
      {"SI profile of 153 m", With(With(kBase, "\n1 \n", "\n2 \n"), "2 60 ", "2 153 "), "REACHES 502 FT"},
      {"151 t-z depths", "", "151 T-Z CURVE DEPTHS"},
      {"length step 1e-30", With(variation, "2.5\n", "2.5\n20 1e-30\n"), "MORE THAN 100 SHAFT LENGTHS"},
      {"100 lengths", With(With(variation, "1 12 40 2 2.5\n", "1 12 400 2 2.5\n103 3\n"), "2 60 ", "2 450 "), ""},
      {"101 lengths", With(With(variation, "1 12 40 2 2.5\n", "1 12 400 2 2.5\n100 3\n"), "2 60 ", "2 450 "),
       "MORE THAN 100 SHAFT LENGTHS"},
      {"length step defaulted", With(variation, "2.5\n", "2.5\n0 0\n"), ""},
      {"chart length step 1e-30", With(charts, "2.5\n", "2.5\n20 1e-30 0.5 1\n0.5\n"),
       "MORE THAN 100 SHAFT LENGTHS"},
      {"21 chart diameters", With(With(charts, "3 0 0 0 5 3", "3 5 0 0 5 3"), "2.5\n", "2.5\n0 0 0.1 1\n0.5\n"),
       "MORE THAN 20 DIAMETERS"},
      {"520 shafts of design charts",
       With(With(With(charts, "3 0 0 0 5 3", "2 11.5 0 0 5 3"), "1 12 40 2 2.5\n", "1 12 480 2 2.5\n405 3 0.5 1\n0.5\n"),
            "2 60 ", "2 490 "),
       "THE ANALYSIS WOULD RUN 520 SHAFTS"},
      {"diameter range of a million feet", With(kBase, "3 0 0 0 5 3", "3 1000000 0 0 5 3"),
       "MORE THAN 100 DIAMETERS"},
      // The base of the shaft beyond the depth tables (fuzzer findings: the tables grew
      // towards the bottom length or the bell for minutes).
      {"bottom length of 16000030 ft", With(kBase, "3 0 0 0 5 3", "3 0 0 0 5 16000030"), "BOTTOM LENGTH AND THE BELL"},
      {"bell ratio 5e6", With(kBase, "3 0 0 0 5 3", "3 0 5000000 30 5 3"), "BOTTOM LENGTH AND THE BELL"},
      {"bell angle 1e-9 degrees", With(kBase, "3 0 0 0 5 3", "3 0 3 1e-9 5 3"), "BOTTOM LENGTH AND THE BELL"},
      {"bell ratio 0.4", With(kBase, "3 0 0 0 5 3", "3 0 0.4 30 5 3"), "AT LEAST 1"},
      {"bell of 2.5 ratio at 30 degrees", With(kBase, "3 0 0 0 5 3", "3 0 2.5 30 5 3"), ""},
      {"top length of 1e9 ft", With(kBase, "3 0 0 0 5 3", "3 0 0 0 1e9 3"), "TOP LENGTH"},
      {"stem of 300 ft", With(kBase, "3 0 0 0 5 3", "300 0 0 0 5 3"), "BASE DIAMETER ABOVE 250 FT"},
      {"print step 1e-30", With(kBase, "2 1 1 5 1", "2 1 1 1e-30 1"), "PRINT INCREMENT"},
      {"print step 0.5 ft over 500 ft", With(With(kBase, "2 1 1 5 1", "2 1 1 0.5 1"), "2 60 ", "2 500 "), ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    if (std::string(c.name) == "151 t-z depths") {
      text = With(kBase, "0 0 0 0 0\n", "0 0 0 0 1\n") + "151\n";
      for (int i = 1; i <= 151; ++i) text += std::to_string(0.2 * i) + "\n";
    }
    const std::string engine = EngineProblem(text);
    if (*c.problem) EXPECT_NE(engine.find(c.problem), std::string::npos) << c.name << ": " << engine;
    else EXPECT_EQ(engine, "") << c.name;

    korva::project::Project p;
    const auto read = korva::project::ReadVersion8Text(p, text, "check.kv8d");
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error;
    EXPECT_EQ(korva::project::AnalysisLimitProblem(p), engine) << c.name;
    // The file the program writes for the run is refused by the engine in the same words.
    EXPECT_EQ(EngineProblem(korva::project::ProjectFileText(p)), engine) << c.name;
  }
}

// The GEC-10 2018 set: what its methods need of the layers, and a scour depth within the
// profile, checked by the program before the run as the engine checks it.
TEST(AnalysisLimitProblem, Gec10InputsAgreeWithTheEngine) {
  const std::string sand_over_clay =
      "GEC-10 check\n1 \n2 1 1 5 1 1 0 0 0 0 0\n3 0 0 0 0 0 3600000\n2 0 40 2.5 3\n"
      "1 20 \n0.0 120 0 0 15 0 0 1 1 \n0.0 120 0 0 25 0 0 1 1 \n2 \n0 0 \n"
      "2 60 \n0 115 0.0 1000 0 0 0 1 1 \n0 120 0.0 2000 0 0 0 1 1 \n0 0\n"
      "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 5\n[END KORVA SETTINGS]\n";
  const struct {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"sand and clay with their inputs", sand_over_clay, ""},
      {"sand without a blow count at its bottom", With(sand_over_clay, "0 0 25 0", "0 0 0 0"),
       "LAYER 1: THE GEC-10 2018 BETA METHOD NEEDS THE BLOW COUNT N60"},
      {"clay without cohesion at its top", With(sand_over_clay, "0.0 1000 0", "0.0 0 0"),
       "LAYER 2: THE GEC-10 2018 ALPHA METHOD NEEDS THE UNDRAINED SHEAR STRENGTH"},
      {"scour below the profile", With(sand_over_clay, "scour_depth = 5", "scour_depth = 60"),
       "THE SCOUR DEPTH OF 60.00 FT IS NOT ABOVE THE BOTTOM OF THE SOIL PROFILE."},
      {"SI scour below the profile", With(With(sand_over_clay, "\n1 \n", "\n2 \n"), "scour_depth = 5", "scour_depth = 61"),
       "THE SCOUR DEPTH OF 61.00 M IS NOT ABOVE THE BOTTOM OF THE SOIL PROFILE AT 60.05 M (THE ANALYSIS ROUNDS "
       "THE LAYER DEPTHS TO WHOLE FEET)."},
      {"the 1999 set needs no blow count", With(With(sand_over_clay, "0 0 25 0", "0 0 0 0"), "method_set = GEC-10 2018\n", ""), ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    std::istringstream in(c.text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    korva::Streams out;
    out[korva::kConsole].close();
    korva::ListReader reader(lines);
    const std::string engine = korva::method_set_problem(korva::to_internal_units(korva::read_project(reader, out)));
    if (*c.problem) EXPECT_NE(engine.find(c.problem), std::string::npos) << c.name << ": " << engine;
    else EXPECT_EQ(engine, "") << c.name;
    korva::project::Project p;
    ASSERT_TRUE(korva::project::ReadVersion8Text(p, c.text, "check.kv8d").ok()) << c.name;
    EXPECT_EQ(korva::project::AnalysisLimitProblem(p), engine) << c.name;
  }
}

}  // namespace

namespace korva::project {
namespace {

// Before a run, the file the program writes is read as the engine reads it: text kept from
// outside the settings section refuses the run, a key this version does not know is named
// with its line in that file.
TEST(CheckSettingsSection, RefusesKeptTextAndNamesUnknownKeysByTheirLine) {
  Project p;
  ASSERT_TRUE(ReadVersion8Text(p, kBase, "x.kv8d").ok());
  EXPECT_EQ(CheckSettingsSection(p).problem, "");
  EXPECT_TRUE(CheckSettingsSection(p).warnings.empty());

  p.data.ScourDepth = 4;
  p.data.SettingsOther = {{"scour_dpeth", "7"}};
  SettingsCheck c = CheckSettingsSection(p);
  EXPECT_EQ(c.problem, "");
  // The fixed layout takes 9 lines; the section starts on line 10, the unknown key is last.
  EXPECT_EQ(c.warnings, std::vector<std::string>{
                            "line 13: the key \"scour_dpeth\" is not known to this version; it is kept but not used"});

  p.data.SettingsOutside = {"by A. Engineer"};
  c = CheckSettingsSection(p);
  EXPECT_NE(c.problem.find("line 15: \"by A. Engineer\" follows the end line"), std::string::npos) << c.problem;
}

}  // namespace
}  // namespace korva::project

