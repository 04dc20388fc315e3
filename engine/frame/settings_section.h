// The settings section of the project file: settings beyond the project file's fixed layout,
// kept in one keyed, versioned block after the file's existing content, where the readers of
// the fixed layout (the program's and the engine's) never look:
//
//     [KORVA SETTINGS]
//     version = 1
//     method_set = GEC-10 2018
//     scour_depth = 8
//     layer.2.strength_test = UC
//     [END KORVA SETTINGS]
//
// One "key = value" per line (blanks around both are ignored; a line starting with "#" is a
// comment). Keys are lower case letters, digits, "_" and "."; per-layer keys read
// "layer.N.name" with N the layer number from 1 at the top. Keys this version does not know
// are kept in their order and written back unchanged, so that a later version's settings
// survive an older program; each is reported as a warning with its line, so that a mistyped
// key is never passed over in silence. The section is written only when a setting differs
// from its default. Numbers are read and written independently of the locale; a written
// number reads back to the same value.
//
// The start and end lines are written exactly as above and read whatever their case and
// blanks ("[korva  settings]"), with a UTF-8 byte order mark before them. After the fixed
// layout nothing but blank lines and the one section may stand: any other text is reported
// by its line (settings that are not read must never pass for settings that are), and kept
// as read so that a writer can put it back.
//
// Plain C++ with no dependency: the engine and the program's project library share it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::settings {

inline constexpr std::string_view kSectionStart = "[KORVA SETTINGS]";
inline constexpr std::string_view kSectionEnd = "[END KORVA SETTINGS]";
// The version this program writes; a file of a later version is read (unknown keys kept).
inline constexpr int kVersion = 1;

// Bounds of what the reader takes in; beyond them it reports a problem and reads no further.
inline constexpr std::size_t kMaxLineLength = 4096;
inline constexpr std::size_t kMaxLines = 10000;
inline constexpr std::size_t kMaxKeyLength = 64;
inline constexpr int kMaxLayerNumber = 999;
// The reader lists at most this many problems (and says that there are more).
inline constexpr std::size_t kMaxProblems = 20;

// The method sets of the capacity analysis.
enum class MethodSet : int {
  kFhwa1999 = 0,   // the 1999 FHWA methods (the default)
  kGec10_2018 = 1, // GEC-10 2018 / AASHTO LRFD
};
// Names as written in the section and shown to the user.
inline constexpr std::string_view kMethodSetNames[] = {"FHWA 1999", "GEC-10 2018"};

// How the GEC-10 2018 set evaluates its side resistance chain in sand and clay: at every
// one-foot depth step (the default), or on the means of each layer's part inside the shaft,
// as the manual's worked example does ("gec10.evaluation").
enum class Evaluation : int { kPerStep = 0, kLayerMean = 1 };
inline constexpr std::string_view kEvaluationNames[] = {"per_step", "layer_mean"};

// The laboratory test that gave a clay's undrained shear strength.
enum class StrengthTest : int { kUU = 1, kUC = 2, kCIUC = 3 };
inline constexpr std::string_view kStrengthTestNames[] = {"UU", "UC", "CIUC"};  // by value - 1

// Limits of the values (in the project's units where a value has one).
inline constexpr double kScourDepthMax = 10000;  // ft or m
inline constexpr double kSandMMin = 0.2, kSandMMax = 1.2;
inline constexpr double kRockCMin = 0.1, kRockCMax = 3.0;

// The loads the shaft must carry, for the report's checks (the project's units: tons or kN,
// head movement in inches or metres); none given: no check.
inline constexpr double kLoadMax = 1e9;
inline constexpr double kMovementMax = 1e6;

// A text value (the report's document fields) holds at most this many bytes; the reader
// refuses a longer one, the writer writes the first kMaxTextLength bytes (whole characters).
inline constexpr std::size_t kMaxTextLength = 1000;

// Defaults of the per-layer values.
inline constexpr double kDefaultSandM = 0.6;
inline constexpr StrengthTest kDefaultStrengthTest = StrengthTest::kUU;
inline constexpr double kDefaultRockC = 1.0;

// The values a layer carries in the section; a value not given takes its default.
struct LayerSettings {
  std::optional<double> sand_m;                 // preconsolidation stress exponent m (sand)
  std::optional<StrengthTest> strength_test;    // test type of the strength (clay)
  std::optional<double> rock_c;                 // side resistance coefficient C (strong rock)
  bool empty() const { return !sand_m && !strength_test && !rock_c; }
};

// The document control of the calculation report: texts as the user entered them (UTF-8,
// any characters; empty: not set). Written as "report.<key> = <escaped text>".
struct DocumentFields {
  std::string project_number, client, site, element, boring, revision, revision_date;
  std::string prepared_by, prepared_date, checked_by, checked_date, approved_by, approved_date;
  bool empty() const;
  bool operator==(const DocumentFields&) const = default;
};

// One document field: its key after "report.", its label as the report and the program show
// it, and where it is held. In the order of the title block.
struct DocumentField {
  std::string_view key, label;
  std::string DocumentFields::*member;
};
inline constexpr DocumentField kDocumentFields[] = {
    {"project_number", "Project number", &DocumentFields::project_number},
    {"client", "Client", &DocumentFields::client},
    {"site", "Site / structure", &DocumentFields::site},
    {"element", "Foundation element", &DocumentFields::element},
    {"boring", "Boring / profile reference", &DocumentFields::boring},
    {"revision", "Revision", &DocumentFields::revision},
    {"revision_date", "Revision date", &DocumentFields::revision_date},
    {"prepared_by", "Prepared by", &DocumentFields::prepared_by},
    {"prepared_date", "Prepared on", &DocumentFields::prepared_date},
    {"checked_by", "Checked by", &DocumentFields::checked_by},
    {"checked_date", "Checked on", &DocumentFields::checked_date},
    {"approved_by", "Approved by", &DocumentFields::approved_by},
    {"approved_date", "Approved on", &DocumentFields::approved_date},
};

// The loads for the report's demand/capacity checks ("load.service", "load.factored",
// "load.tolerable_movement"); each above 0 when given.
struct DesignLoads {
  std::optional<double> service;              // unfactored (ASD, and the movement check)
  std::optional<double> factored;             // LRFD
  std::optional<double> tolerable_movement;   // at the head under the service load
  bool empty() const { return !service && !factored && !tolerable_movement; }
  bool operator==(const DesignLoads&) const = default;
};

// A text as written in the section and back: "\\" for a backslash, "\n", "\r", "\t" and
// "\xHH" for control characters, "\s" for a blank at the start or the end (the reader
// trims blanks around a value). Unescape returns nullopt for a malformed escape.
std::string EscapeText(std::string_view text);
std::optional<std::string> UnescapeText(std::string_view text);

// A key this version does not know, kept as read.
struct Entry {
  std::string key, value;
  bool operator==(const Entry&) const = default;
};

struct Settings {
  int version = kVersion;  // the version read (never below kVersion when written)
  MethodSet method_set = MethodSet::kFhwa1999;
  double scour_depth = 0;  // ft or m: the project's length unit
  bool compare_method_sets = false;
  Evaluation gec10_evaluation = Evaluation::kPerStep;  // "gec10.evaluation"
  bool gec10_round_phi = false;  // "gec10.round_phi": phi' from (N1)60 to a whole degree
  std::map<int, LayerSettings> layers;  // by layer number (from 1); only layers with values
  DocumentFields document;              // the report's document control
  DesignLoads loads;                    // the loads of the report's checks
  std::vector<Entry> other;             // unknown keys, in their order
  // Text after the fixed layout outside the section (each line as read, from the first line
  // that is not blank to the last; the section's own lines left out): written back after it.
  std::vector<std::string> outside;

  // Every setting at its default and nothing unknown kept: the section is not written.
  bool IsDefault() const;
};

// A problem of the section: the 1-based line of the file and what is wrong there.
struct Problem {
  std::size_t line = 0;
  std::string text;
};

struct ReadResult {
  bool found = false;  // a section start line was found
  Settings settings;   // what could be read; a value with a problem keeps its default
  std::vector<Problem> problems;
  std::vector<Problem> warnings;  // keys this version does not know (kept in settings.other)
};

// Reads the lines of a file from index `first` on (the lines after the file's fixed layout;
// line ends and the blanks around a line are ignored): blank lines and at most one section.
// Text outside the section that is not blank is a problem (its first line before the section
// and its first line after it are named) and is kept in settings.outside. Never throws on
// hostile text: every problem is listed.
ReadResult ReadSection(const std::vector<std::string>& lines, std::size_t first);

// The section's lines (without line ends), then the text kept from outside it. No section
// when the settings are all at their defaults, unless the kept text holds a start line: it
// follows a section then, so that it reads back as the same text.
std::vector<std::string> WriteSection(const Settings& s);

// "line 57: ..." for a problem, and all problems in one text, one per line.
std::string Describe(const Problem& p);
std::string Describe(const std::vector<Problem>& problems);

// A number in the shortest text that reads back to the same value ("0.6", "8.5", "1e-06").
std::string FormatNumber(double v);
// A whole text as a finite number (locale-independent); nullopt otherwise.
std::optional<double> ParseNumber(std::string_view text);

std::string_view MethodSetName(MethodSet m);
std::string_view EvaluationName(Evaluation e);
std::string_view StrengthTestName(StrengthTest t);

}  // namespace korva::settings
