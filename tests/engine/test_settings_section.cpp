// The settings section after the project file's fixed layout: round trip, the keys of later
// versions, hostile text, and the engine's reading of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frame/input_reader.h"
#include "frame/settings_section.h"
#include "frame/streams.h"
#include "frame/text_file.h"
#include "frame/text_lines.h"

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

// The text after the fixed layout: the start and end lines in every spelling a user can give
// them are read; anything else that is not blank is refused by its line and kept as read.
TEST(SettingsSection, StartAndEndLinesInAnySpellingAndNoOtherTextAfterTheFixedLayout) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::vector<std::string> tail;  // the lines after the fixed layout (line 1)
    std::string problem;            // empty: read; else part of the first problem
  } cases[] = {
      {{"[KORVA SETTINGS]", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"}, ""},
      {{bom + "[KORVA SETTINGS]", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"}, ""},
      {{"[korva settings]", "version = 1", "scour_depth = 7", "[end korva settings]"}, ""},
      {{"[Korva Settings]", "version = 1", "scour_depth = 7", "[End Korva Settings]"}, ""},
      {{"[KORVA  SETTINGS]", "version = 1", "scour_depth = 7", "[END  KORVA   SETTINGS]"}, ""},
      {{"", " \t", "  [ KORVA\tSETTINGS ]  ", "version = 1", "scour_depth = 7", bom + " [ END KORVA SETTINGS ]", "", "  "}, ""},
      {{"scour_depth = 7"}, "line 2: \"scour_depth = 7\" is a setting outside the settings section; settings go "
                            "between \"[KORVA SETTINGS]\" and \"[END KORVA SETTINGS]\""},
      {{"", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"}, "line 3: \"version = 1\" is a setting outside"},
      {{"KORVA SETTINGS", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"},
       "line 2: \"KORVA SETTINGS\" after the project's data is neither blank nor the start line \"[KORVA SETTINGS]\""},
      {{"[KORVA_SETTINGS]", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"}, "line 2: \"[KORVA_SETTINGS]\" after"},
      {{"[KORVA SETTINGS] 2017", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"}, "line 2: \"[KORVA SETTINGS] 2017\""},
      {{"# settings", "[KORVA SETTINGS]", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]"}, "line 2: \"# settings\""},
      {{"[KORVA SETTINGS]", "version = 1", "scour_depth = 7", "[END KORVA SETTINGS]", "", "notes"},
       "line 7: \"notes\" follows the end line \"[END KORVA SETTINGS]\" of the settings section"},
      {{"[KORVA SETTINGS]", "version = 1", "[END KORVA SETTINGS]", "[KORVA SETTINGS]", "scour_depth = 7",
        "[END KORVA SETTINGS]"},
       "line 5: \"[KORVA SETTINGS]\" follows the end line"},
      {{"[KORVA SETTINGS]", "version = 1", "scour_depth = 7", "[END_KORVA SETTINGS]"}, "line 5: \"[END_KORVA SETTINGS]\" is not of the form"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"last line of the fixed layout"};
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    const settings::ReadResult r = ReadSection(lines, 1);
    const std::string where = c.tail.front() + " ... " + c.tail.back();
    if (c.problem.empty()) {
      EXPECT_TRUE(r.problems.empty()) << where << ": " << settings::Describe(r.problems);
      EXPECT_EQ(r.settings.scour_depth, 7.0) << where;
      EXPECT_TRUE(r.settings.outside.empty()) << where;
      continue;
    }
    ASSERT_FALSE(r.problems.empty()) << where;
    EXPECT_NE(settings::Describe(r.problems.front()).find(c.problem), std::string::npos)
        << where << ": " << settings::Describe(r.problems);
  }

  // What is refused is kept as read (blank lines inside it too) and written back after the
  // section, so that saving never drops it; the section itself is read as usual.
  const std::vector<std::string> lines = {"fixed",  "",     "scour_dpeth 7", "", "[korva settings]", "version = 1",
                                          "method_set = GEC-10 2018", "[END KORVA SETTINGS]", "",  "by A. Engineer",
                                          "  "};
  const settings::ReadResult r = ReadSection(lines, 1);
  ASSERT_EQ(r.problems.size(), 2u) << settings::Describe(r.problems);  // the first line before and after
  EXPECT_EQ(r.problems[0].line, 3u);
  EXPECT_EQ(r.problems[1].line, 10u);
  EXPECT_EQ(r.settings.method_set, settings::MethodSet::kGec10_2018);
  EXPECT_EQ(r.settings.outside, (std::vector<std::string>{"scour_dpeth 7", "", "", "by A. Engineer"}));
  const std::vector<std::string> written = WriteSection(r.settings);
  EXPECT_EQ(written.back(), "by A. Engineer");
  EXPECT_EQ(written[3], settings::kSectionEnd);
  Settings only_text;
  only_text.outside = {"notes"};
  EXPECT_EQ(WriteSection(only_text), only_text.outside);  // no section for default settings
  // A second section kept as text reads back as text: a section goes before it, even when
  // every setting is at its default.
  const std::string start(settings::kSectionStart), end(settings::kSectionEnd);
  const settings::ReadResult second =
      ReadSection({"fixed", start, "version = 1", "scour_depth = x", end, start, "version = 1", "scour_depth = 7", end}, 1);
  ASSERT_EQ(second.settings.outside.size(), 4u);
  std::vector<std::string> again = {"fixed"};
  for (const std::string& l : WriteSection(second.settings)) again.push_back(l);
  const settings::ReadResult reread = ReadSection(again, 1);
  EXPECT_EQ(reread.settings.scour_depth, 0.0);
  EXPECT_EQ(reread.settings.outside, second.settings.outside);
  EXPECT_EQ(WriteSection(reread.settings), WriteSection(second.settings));
}

// A key this version does not know is kept and written back, and named with its line as a
// warning: a mistyped key never loses its setting silently.
TEST(SettingsSection, UnknownKeysAreKeptAndWarnedAboutByLine) {
  const settings::ReadResult r =
      ReadSection(section({"version = 1", "scour_dpeth = 7", "layer.2.sand_mm = 0.8", "future.note = x"}), 1);
  EXPECT_TRUE(r.problems.empty()) << settings::Describe(r.problems);
  EXPECT_EQ(r.settings.scour_depth, 0.0);
  ASSERT_EQ(r.settings.other.size(), 3u);
  EXPECT_EQ(settings::Describe(r.warnings),
            "line 4: the key \"scour_dpeth\" is not known to this version; it is kept but not used\n"
            "line 5: the key \"layer.2.sand_mm\" is not known to this version; it is kept but not used\n"
            "line 6: the key \"future.note\" is not known to this version; it is kept but not used");
  EXPECT_TRUE(ReadSection(section({"version = 1", "scour_depth = 7"}), 1).warnings.empty());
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

// The file as a user's editor may leave it: LF, CR LF, CR or CR CR LF line ends (the fixed layout too),
// a byte order mark at its start, the start line in lower case. Every form reads the same;
// text after the fixed layout that is not the section refuses the project by its line, and an
// unknown key is a warning of the run's message file.
TEST(SettingsSection, EngineReadsEveryLineEndAndRefusesOtherTextAfterTheFixedLayout) {
  const std::string section_text = "[korva  settings]\nversion = 1\nmethod_set = GEC-10 2018\nscour_depth = 4.5\n"
                                   "[END KORVA SETTINGS]\n";
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    for (const std::string end : {"\n", "\r\n", "\r", "\r\r\n"}) {
      std::string text = bom + kTwoLayers + section_text;
      for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += end.size())
        text.replace(at, 1, end);
      Streams out;
      out[kConsole].close();
      ListReader reader(split_lines(text));
      const ProjectInput p = read_project(reader, out);
      const std::string form = (bom.empty() ? "" : "BOM, ") + std::to_string(end.size()) + "-byte ends";
      EXPECT_EQ(p.TITLE.substr(0, 8), "Section ") << form;
      EXPECT_EQ(p.NLAYER, 2) << form;
      EXPECT_DOUBLE_EQ(p.layers[1].DEPTH, 60) << form;
      EXPECT_TRUE(p.gec10()) << form;
      EXPECT_DOUBLE_EQ(p.SCOUR, 4.5) << form;
    }
  }

  EXPECT_EQ(read_error(std::string(kTwoLayers) + "\nscour_depth = 7\n"),
            "THE SETTINGS SECTION OF THE PROJECT FILE, LINE 16: \"SCOUR_DEPTH = 7\" IS A SETTING OUTSIDE THE "
            "SETTINGS SECTION; SETTINGS GO BETWEEN \"[KORVA SETTINGS]\" AND \"[END KORVA SETTINGS]\"");
  EXPECT_EQ(read_error(std::string(kTwoLayers) + "[KORVA SETTINGS]\nversion = 1\n[END KORVA SETTINGS]\nx\n"),
            "THE SETTINGS SECTION OF THE PROJECT FILE, LINE 18: \"X\" FOLLOWS THE END LINE "
            "\"[END KORVA SETTINGS]\" OF THE SETTINGS SECTION; ONLY BLANK LINES MAY FOLLOW IT");

  char path[] = "/tmp/korva-messages-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  Streams out;
  out[kConsole].close();
  ASSERT_TRUE(out[kMessages].open(path));
  ListReader reader(split_lines(std::string(kTwoLayers) +
                                "[KORVA SETTINGS]\nversion = 1\nscour_dpeth = 7\n[END KORVA SETTINGS]\n"));
  EXPECT_EQ(read_project(reader, out).SCOUR, 0.0);
  out[kMessages].close();
  std::ifstream in(path);
  std::stringstream messages;
  messages << in.rdbuf();
  EXPECT_NE(messages.str().find("WARNING"), std::string::npos) << messages.str();
  EXPECT_NE(messages.str().find("THE SETTINGS SECTION OF THE PROJECT FILE, LINE 17: THE KEY \"SCOUR_DPETH\" IS "
                                "NOT KNOWN TO THIS VERSION; IT IS KEPT BUT NOT USED"),
            std::string::npos)
      << messages.str();
  std::remove(path);
}

}  // namespace
}  // namespace korva
