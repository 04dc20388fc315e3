// Reading the engine's fixed-format report (.kv8o) and message file (.kv8r) back into the
// values the calculation report presents: the date block, the soil profile as analysed (with
// the estimated values marked), and per analysed shaft its shaft lines, its resistance table
// at the print increment and its load-settlement curves. Numbers keep the text the report
// printed them with, so that what the PDF shows is exactly what the record shows.
//
// Plain C++, no Qt: tested without a display.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::report {

// A printed number: its text as printed (trimmed) and its value. A field of asterisks (a
// number too wide for its field) has no value.
struct TPrinted {
  std::string Text;
  std::optional<double> Value;
};

// "LABEL = value" of the report's input echo (soil blocks) with its estimation mark.
struct TLayerValue {
  std::string Label;  // the report's label, trimmed ("SOIL UNIT WEIGHT, LB/CU FT")
  TPrinted Top;
  TPrinted Bottom;
  bool TopEstimated = false;
  bool BottomEstimated = false;
  bool Single = false;  // a layer-wide value (the LRFD factors): Top only
  std::string Remark;   // text after the value and its mark (of the top, else the bottom), or empty
  bool NotUsed = false;  // the report marks it "(NOT USED)": a 1999 value the method set does not use
};

struct TReportLayer {
  int Number = 0;
  std::string Kind;    // the report's header word: "SAND", "CLAY", "STRONG ROCK", ...
  std::string Method;  // the side friction procedure line of a sand layer, or empty
  std::vector<TLayerValue> Values;  // in the report's order, the depth lines included
  std::vector<std::string> Notes;   // warning lines printed inside the block
};

// A labelled line of a shaft block: "DIAMETER OF STEM          =    3.000  FT.".
struct TLabelledValue {
  std::string Label;
  TPrinted Value;
  std::string Unit;
};

// One load-settlement curve: rows of head load, head movement (and tip load, tip movement
// for the t-z curves; a socket curve has two columns).
struct TReportCurve {
  std::string Name;  // "TREND (AVERAGED)", "UPPER-BOUND", "LOWER-BOUND" or "SOCKET"
  std::vector<std::array<double, 4>> Rows;
  int Columns = 4;
};

// One analysis pass (an analysed shaft).
struct TReportPass {
  int Case = 0;
  int VariationLength = 0;
  int VariationDiameter = 0;
  std::vector<TLabelledValue> Shaft;  // the drilled shaft block, the shaft length included
  std::array<std::string, 2> Heading;  // the two heading lines of the table, as printed
  std::vector<std::array<TPrinted, 8>> Rows;  // the table at the print increment
  std::vector<TReportCurve> Curves;
  bool NeedAnotherLayer = false;  // the design load was not reached
  // A design depth the profile cannot carry: "target length 80.0 ft not reached: the soil
  // profile allows 73.0 ft; the results are for 73.0 ft."; empty otherwise.
  std::string TargetNotReached;
  // GEC-10 2018 set: "shaft length 5.00 ft does not reach below the scour depth of 6.00 ft; it
  // has no side or base resistance in the scoured profile (GEC-10 2018 set)."; empty otherwise.
  std::string AboveScour;

  // The shaft value of `label` ("DIAMETER OF STEM"), or nullptr.
  const TLabelledValue* Find(std::string_view label) const;
};

// The GEC-10 2018 method set's part of the input echo: per layer its method and the chain at
// the mid-depth of its part below the scour depth.
struct TGec10Layer {
  int Number = 0;
  std::string Heading;             // "SAND: GEC-10 2018 BETA METHOD, AT   18.000 FT."
  std::vector<TLayerValue> Values;  // the chain (Top holds the value, TopEstimated its mark)
  std::string Base;                // the line on the base in the layer
};
struct TGec10Section {
  bool Present = false;
  std::vector<std::string> Notes;  // scour depth, design load and evaluation lines
  std::vector<TGec10Layer> Layers;
};

// The comparison of method sets appended to the report.
struct TComparisonRow {
  std::string Label;  // "SIDE, LAYER 1 SAND", "TOTAL QU", "OWN DESIGN LENGTH, FT" ...
  TPrinted Fhwa1999, Gec2018, Difference;  // Difference is "--" where undefined
};
struct TComparisonShaft {
  int Case = 0;
  std::string Heading;  // the case line: diameters and length
  std::vector<TComparisonRow> Rows;
};
struct TComparison {
  bool Present = false;
  std::vector<std::string> Notes;    // the legend lines
  std::vector<std::string> Refused;  // the other set cannot analyse the project: why
  std::string LoadUnit;              // "(TONS)" or "( KN )"
  std::vector<TComparisonShaft> Shafts;
  int DepthCase = 0;                 // the shaft of the unit side resistance by depth
  std::string StressUnit;            // "LB/SQ FT" or "KN/SQ M"
  std::vector<std::array<double, 3>> UnitSide;  // depth, FHWA 1999, GEC-10 2018
};

struct TReportFile {
  std::vector<std::string> Lines;  // the whole report, line ends removed
  std::string Date;                // "December 10, 2026"
  std::string Time;                // "15:45:06"
  bool SI = false;
  std::optional<TPrinted> DesignLoad;     // "TOTAL LOAD =" (design by load)
  std::optional<TPrinted> ProposedDepth;  // "PROPOSED DEPTH =" (design by length)
  std::vector<TReportLayer> Layers;
  bool AnyEstimated = false;
  std::vector<TReportPass> Passes;
  std::vector<TLabelledValue> MostEfficient;
  bool NeedAnotherLayer = false;
  TGec10Section Gec10;      // present with the GEC-10 2018 method set
  TComparison Comparison;   // present when the run compared the method sets
};

// Reads report text. Never throws on unexpected content: what it does not recognise is left
// out of the structured part and stays in Lines.
TReportFile ParseReport(std::string_view text);

// The warnings of a run's report file that its numbers do not show by themselves (a design
// depth the profile cannot carry, a shaft that does not reach below the scour depth), one
// sentence each, without repeats; none when the file cannot be read.
std::vector<std::string> ReportWarnings(const std::filesystem::path& report);

// One message of the message file: its lines as written (trailing blanks removed), without
// the empty lines around it, and how many times the same block was written.
struct TMessageBlock {
  std::vector<std::string> Lines;
  int Count = 1;
};

// A line of the message file that is no message: a line of numbers only (the load-settlement
// computation's trace record, "15 52 1 52": load steps, shaft segments, unit code, shaft
// segments, written once per load-settlement curve).
bool IsTraceLine(std::string_view line);

// The messages of a message file: blocks of lines separated by empty lines; lines without a
// letter (the engine's numeric trace records) are left out; identical blocks are listed once
// with their count, in the order of their first appearance.
std::vector<TMessageBlock> ParseMessages(std::string_view text);

// The messages of a run by kind, for the reviewer: how severe the kind is, its name, what it
// means for the results, and how many messages of the kind the file holds (repeats counted).
enum class TSeverity { Error, Warning, Note };
enum class TMessageTopic {
  WeakRockRange,     // the weak-rock method outside the range it was derived for
  WeakRockValue,     // the weak-rock method met a value it cannot use and took another
  TargetNotReached,  // a design depth beyond what the profile allows
  AboveScour,        // a shaft whose tip does not reach below the scour depth
  ProfileTooShort,   // the base's averaging zone needs more profile below the shaft
  NeedAnotherLayer,  // no length within the profile carries the design load
  SegmentNotSettled, // a load-transfer iteration did not settle
  StrengthCurve,     // a value beyond the strength curve given
  CurvesOnlyInSoil,  // t-z and q-w curves exist for sand and clay only
  Other,
};
struct TMessageKind {
  TMessageTopic Topic = TMessageTopic::Other;
  TSeverity Severity = TSeverity::Note;
  std::string Name;     // "Weak-rock method outside its range"
  std::string Meaning;  // what it means for the results, in general
  std::string Example;  // the first message's main line
  int Count = 0;
};
// Kinds in the order of their first message; errors, warnings and notes as the message's
// own heading calls it (ERROR MESSAGE, WARNING, NOTE), or as its topic is.
std::vector<TMessageKind> SummariseMessages(const std::vector<TMessageBlock>& blocks);
std::string_view SeverityName(TSeverity s);  // "error", "warning", "note"

// The text's lines with line ends (LF or CR LF) removed and trailing blanks kept.
std::vector<std::string> SplitLines(std::string_view text);

// A report number ("0.550E+00", "479.82", "*********") read locale-independently.
TPrinted ReadPrinted(std::string_view field);

}  // namespace korva::report
