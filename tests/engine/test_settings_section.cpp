// The settings section after the project file's fixed layout: round trip, the keys of later
// versions, hostile text, and the engine's reading of it.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/input_reader.h"
#include "frame/settings_section.h"
#include "frame/streams.h"

namespace korva {
namespace {

using settings::ReadSection;
using settings::Settings;
using settings::WriteSection;

std::vector<std::string> section(std::initializer_list<std::string> body) {
  std::vector<std::string> lines = {"last line of the project", std::string(settings::kSectionStart)};
  lines.insert(lines.end(), body);
  lines.emplace_back(settings::kSectionEnd);
  return lines;
}

Settings sample() {
  Settings s;
  s.method_set = settings::MethodSet::kGec10_2018;
  s.scour_depth = 8.3;
  s.compare_method_sets = true;
  s.gec10_evaluation = settings::Evaluation::kLayerMean;
  s.gec10_round_phi = true;
  s.layers[1].sand_m = 0.8;
  s.layers[2].strength_test = settings::StrengthTest::kCIUC;
  s.layers[12].rock_c = 1.9;
  s.other = {{"future.phase", "P-2207 / 3"}, {"future.sign_off", "A. Engineer = checked"}};
  return s;
}

TEST(SettingsSection, WritesOnlyWhatDiffersAndReadsItBackExactly) {
  EXPECT_TRUE(WriteSection(Settings{}).empty());  // every setting at its default: no section

  const std::vector<std::string> written = WriteSection(sample());
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), settings::kSectionStart);
  EXPECT_EQ(written[1], "version = 1");
  EXPECT_EQ(written.back(), settings::kSectionEnd);
  std::vector<std::string> file = {"fixed layout"};
  file.insert(file.end(), written.begin(), written.end());
  const settings::ReadResult r = ReadSection(file, 1);
  ASSERT_TRUE(r.found);
  ASSERT_TRUE(r.problems.empty()) << settings::Describe(r.problems);
  EXPECT_EQ(r.settings.method_set, settings::MethodSet::kGec10_2018);
  EXPECT_EQ(r.settings.scour_depth, 8.3);
  EXPECT_TRUE(r.settings.compare_method_sets);
  EXPECT_EQ(r.settings.gec10_evaluation, settings::Evaluation::kLayerMean);
  EXPECT_TRUE(r.settings.gec10_round_phi);
  EXPECT_EQ(r.settings.layers.at(1).sand_m, 0.8);
  EXPECT_EQ(r.settings.layers.at(2).strength_test, settings::StrengthTest::kCIUC);
  EXPECT_EQ(r.settings.layers.at(12).rock_c, 1.9);
  // Keys of a later version come back in their order, values unchanged ("=" included).
  ASSERT_EQ(r.settings.other.size(), 2u);
  EXPECT_EQ(r.settings.other[1].key, "future.sign_off");
  EXPECT_EQ(r.settings.other[1].value, "A. Engineer = checked");
  EXPECT_EQ(WriteSection(r.settings), written);

  // Numbers come back to the same value, written in their shortest form.
  for (double v : {0.1, 1.0 / 3, 2.5e-7, 1234.5678901234, 9999.999999999998}) {
    EXPECT_EQ(settings::ParseNumber(settings::FormatNumber(v)), v) << v;
  }
  EXPECT_EQ(settings::FormatNumber(8.3), "8.3");
}

TEST(SettingsSection, DocumentFieldsAndLoadsComeBackExactlyWhateverTheText) {
  Settings s;
  const std::string texts[] = {
      "  leading and trailing blanks  ",
      "two\nlines\r\nand a\ttab",
      "back\\slash \\n literal, = sign, # hash",
      "Zürich – Pfeiler 2 «Süd»",
      std::string("control \x01 and \x7f"),
      " ",
      "\\",
  };
  std::size_t i = 0;
  for (const settings::DocumentField& f : settings::kDocumentFields)
    s.document.*f.member = texts[i++ % std::size(texts)] + std::string(f.key);
  s.loads.service = 412.5;
  s.loads.factored = 0.1 + 0.2;
  s.loads.tolerable_movement = 0.025;
  const std::vector<std::string> written = WriteSection(s);
  for (const std::string& line : written) {
    EXPECT_EQ(line.find_first_of("\r\n\t\x01\x7f"), std::string::npos) << line;
    EXPECT_NE(line.back(), ' ') << line;
  }
  std::vector<std::string> file = {"fixed layout"};
  file.insert(file.end(), written.begin(), written.end());
  const settings::ReadResult r = ReadSection(file, 1);
  ASSERT_TRUE(r.problems.empty()) << settings::Describe(r.problems);
  EXPECT_EQ(r.settings.document, s.document);
  EXPECT_EQ(r.settings.loads, s.loads);
  EXPECT_TRUE(r.settings.other.empty());
  EXPECT_EQ(WriteSection(r.settings), written);

  // One field alone is enough to write the section; the loads alone too.
  Settings one;
  one.document.client = "x";
  EXPECT_EQ(WriteSection(one), (std::vector<std::string>{std::string(settings::kSectionStart), "version = 1",
                                                         "report.client = x", std::string(settings::kSectionEnd)}));
  Settings load;
  load.loads.tolerable_movement = 1;
  EXPECT_EQ(WriteSection(load)[2], "load.tolerable_movement = 1");
  // Each GEC-10 evaluation option alone is enough too; at its default it is not written.
  Settings mean;
  mean.gec10_evaluation = settings::Evaluation::kLayerMean;
  EXPECT_EQ(WriteSection(mean), (std::vector<std::string>{std::string(settings::kSectionStart), "version = 1",
                                                          "gec10.evaluation = layer_mean",
                                                          std::string(settings::kSectionEnd)}));
  Settings round;
  round.gec10_round_phi = true;
  EXPECT_EQ(WriteSection(round)[2], "gec10.round_phi = 1");
  const settings::ReadResult defaults =
      ReadSection(section({"version = 1", "gec10.evaluation = per_step", "gec10.round_phi = 0"}), 1);
  ASSERT_TRUE(defaults.problems.empty()) << settings::Describe(defaults.problems);
  EXPECT_TRUE(defaults.settings.IsDefault());

  // A text beyond the limit is written to the limit without cutting a character in two.
  Settings longer;
  longer.document.client = "a" + std::string(600, '\xC3') ;
  for (std::size_t k = 1; k < longer.document.client.size(); k += 2) longer.document.client[k] = '\xA4';  // "ä"
  const settings::ReadResult cut = ReadSection(WriteSection(longer), 0);
  ASSERT_TRUE(cut.problems.empty()) << settings::Describe(cut.problems);
  EXPECT_LE(cut.settings.document.client.size(), settings::kMaxTextLength);
  EXPECT_EQ(cut.settings.document.client.size() % 2, 1u);  // "a" and whole "ä"
  EXPECT_EQ(longer.document.client.rfind(cut.settings.document.client, 0), 0u);
}

TEST(SettingsSection, FoundOnlyAfterTheFixedLayoutAndReadForward) {
  // A title that reads like the start line is part of the fixed layout, not the section.
  std::vector<std::string> lines = {std::string(settings::kSectionStart), "1 "};
  EXPECT_FALSE(ReadSection(lines, 1).found);
  lines = section({"version = 2", "# a comment", "", "  method_set  =  GEC-10 2018  \r", "future.key = x"});
  lines.push_back("text after the section is not read");
  const settings::ReadResult r = ReadSection(lines, 1);
  ASSERT_TRUE(r.problems.empty()) << settings::Describe(r.problems);
  EXPECT_EQ(r.settings.version, 2);  // a later version is read, and written back as such
  EXPECT_EQ(r.settings.method_set, settings::MethodSet::kGec10_2018);
  EXPECT_EQ(WriteSection(r.settings)[1], "version = 2");
}

TEST(SettingsSection, HostileTextIsReportedByLineAndNeverTaken) {
  const std::string long_line = "report.note = " + std::string(5000, 'x');
  const struct {
    std::vector<std::string> lines;
    std::string problem;  // part of the first problem's text
  } cases[] = {
      {section({"version = 1", "scour_depth = nan"}), "line 4: \"scour_depth\": \"nan\" is not a finite number"},
      {section({"version = 1", "scour_depth = inf"}), "is not a finite number"},
      {section({"version = 1", "scour_depth = 1e400"}), "is not a finite number"},
      {section({"version = 1", "scour_depth = -2"}), "-2 is outside 0 to 10000"},
      {section({"version = 1", "scour_depth = 8,5"}), "\"8,5\" is not a finite number"},
      {section({"version = 1", "layer.1.sand_m = 7"}), "7 is outside 0.2 to 1.2"},
      {section({"version = 1", "layer.1.rock_c = 0"}), "0 is outside 0.1 to 3"},
      {section({"version = 1", "layer.0.sand_m = 0.8"}), "there is no layer 0"},
      {section({"version = 1", "layer.123456789012.rock_c = 1"}), "there is no layer 1000"},
      {section({"version = 1", "layer.2.strength_test = vane"}), "none of UU, UC and CIUC"},
      {section({"version = 1", "method_set = GEC-10 2019"}), "neither \"FHWA 1999\" nor \"GEC-10 2018\""},
      {section({"version = 1", "compare_method_sets = yes"}), "neither 0 nor 1"},
      {section({"version = 1", "gec10.evaluation = mean"}), "\"gec10.evaluation\": \"mean\" is neither per_step nor layer_mean"},
      {section({"version = 1", "gec10.evaluation = Layer_Mean"}), "is neither per_step nor layer_mean"},
      {section({"version = 1", "gec10.round_phi = yes"}), "\"gec10.round_phi\": \"yes\" is neither 0 nor 1"},
      {section({"version = 1", "method_set = FHWA 1999", "method_set = GEC-10 2018"}),
       "line 5: \"method_set\" is given twice"},
      {section({"version = 1", "layer.2.sand_m = 0.8", "layer.02.sand_m = 0.7"}), "is given twice"},
      {section({"version = 1", "this is junk"}), "is not of the form key = value"},
      {section({"version = 1", "= 5"}), "a value without a key"},
      {section({"version = 1", "Scour_Depth = 5"}), "holds a character other than"},
      {section({"version = 1", std::string("future.note = a\x01z")}), "control character"},
      {section({"version = 1", long_line}), "longer than 4096 characters"},
      {section({"version = 1.5"}), "not a whole number"},
      {section({"compare_method_sets = 1"}), "no version line"},
      {{"x", std::string(settings::kSectionStart), "version = 1"}, "no end line"},
      {section({"version = 1", "report.client = a\\q"}), "\"report.client\": the text holds a \\"},
      {section({"version = 1", "report.client = a\\"}), "the text holds a \\"},
      {section({"version = 1", "report.client = \\x4"}), "the text holds a \\"},
      {section({"version = 1", "report.client = \\xG0"}), "the text holds a \\"},
      {section({"version = 1", "report.client = " + std::string(1001, 'x')}), "longer than 1000 bytes"},
      {section({"version = 1", "load.service = 0"}), "\"load.service\": the value must be above 0"},
      {section({"version = 1", "load.factored = -5"}), "-5 is outside 0 to"},
      {section({"version = 1", "load.tolerable_movement = 1 in"}), "is not a finite number"},
      {section({"version = 1", "load.service = 1e300"}), "1e+300 is outside 0 to 1e+09"},
  };
  for (const auto& c : cases) {
    const settings::ReadResult r = ReadSection(c.lines, 1);
    ASSERT_FALSE(r.problems.empty()) << c.problem;
    EXPECT_NE(settings::Describe(r.problems).find(c.problem), std::string::npos)
        << settings::Describe(r.problems);
    // A value with a problem keeps its default; the first of two duplicates stands.
    EXPECT_EQ(r.settings.scour_depth, 0.0);
    EXPECT_EQ(r.settings.method_set, settings::MethodSet::kFhwa1999);
    EXPECT_TRUE(r.settings.document.empty());
    EXPECT_TRUE(r.settings.loads.empty());
  }
  // A section without end, long beyond bounds, is cut off with a problem, not read forever.
  std::vector<std::string> flood = {"x", std::string(settings::kSectionStart), "version = 1"};
  for (int i = 0; i < 20000; ++i) flood.push_back("junk");
  const settings::ReadResult r = ReadSection(flood, 1);
  EXPECT_EQ(r.problems.size(), settings::kMaxProblems + 1);  // and "further problems are not listed"
}

std::string read_error(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  Streams out;
  out[kConsole].close();
  ListReader reader(lines);
  try {
    read_project(reader, out);
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

// A sand layer over a clay layer in the current layout; the section follows.
const char* kTwoLayers =
    "Section\n1 \n2 1 1 1 1 1 0 0 0 0 0\n3 0 0 0 0 0 3600000\n2 0 40 2.5 3\n"
    "1 20 \n0.0 120 0 0 20 0 0 1 1 \n0.0 120 0 0 20 0 0 1 1 \n3 \n0.6 0.6 \n"
    "2 60 \n0 120 0.0 1500 0 0 0 1 1 \n0 120 0.0 1500 0 0 0 1 1 \n0 0\n";

TEST(SettingsSection, EngineTakesTheSettingsAndRefusesWhatItCannotUse) {
  std::vector<std::string> lines;
  std::istringstream in(std::string(kTwoLayers) +
                        "[KORVA SETTINGS]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 4.5\n"
                        "layer.1.sand_m = 0.8\nlayer.2.strength_test = UC\nfuture.note = kept\n"
                        "gec10.evaluation = layer_mean\ngec10.round_phi = 1\n"
                        "[END KORVA SETTINGS]\n");
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  Streams out;
  out[kConsole].close();
  ListReader reader(lines);
  const ProjectInput p = read_project(reader, out);
  EXPECT_TRUE(p.gec10());
  EXPECT_DOUBLE_EQ(p.SCOUR, 4.5);
  EXPECT_DOUBLE_EQ(p.layers[0].SAND_M, 0.8);
  EXPECT_EQ(p.layers[1].STRENGTH_TEST, settings::StrengthTest::kUC);
  EXPECT_TRUE(p.gec10_layer_mean());
  EXPECT_TRUE(p.GEC_ROUND_PHI);

  // Without a section the project is the 1999 one.
  EXPECT_EQ(read_error(kTwoLayers), "");
  const auto refusal = [](const std::string& body) {
    return read_error(std::string(kTwoLayers) + "[KORVA SETTINGS]\nversion = 1\n" + body + "[END KORVA SETTINGS]\n");
  };
  EXPECT_EQ(refusal("scour_depth = nan\n"),
            "THE SETTINGS SECTION OF THE PROJECT FILE, LINE 17: \"SCOUR_DEPTH\": \"NAN\" IS NOT A FINITE NUMBER");
  EXPECT_EQ(refusal("layer.3.rock_c = 1.2\n"),
            "THE SETTINGS SECTION GIVES LAYER.3.ROCK_C FOR LAYER 3, BUT THE PROJECT HAS 2 LAYERS.");
  EXPECT_EQ(refusal("layer.2.sand_m = 0.8\n"),
            "THE SETTINGS SECTION GIVES LAYER.2.SAND_M FOR LAYER 2, WHOSE SOIL TYPE DOES NOT USE IT.");
  EXPECT_EQ(refusal("layer.1.strength_test = UU\n"),
            "THE SETTINGS SECTION GIVES LAYER.1.STRENGTH_TEST FOR LAYER 1, WHOSE SOIL TYPE DOES NOT USE IT.");
}

}  // namespace
}  // namespace korva
