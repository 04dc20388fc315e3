// The calculation report: one PDF document from the project, the plot data and the report
// of the last run, for a reviewer. A summary page (the run, the design basis, the result per
// analysed shaft, status and messages), the input in tables, the resistance table of every
// analysed shaft, the graphs, the elevation of the shaft in its layers, and the whole
// fixed-format report as an appendix; every page with a header and "Page x of y".
//
// The graphs and the elevation are drawn by the same painting code as the windows and the
// printer. Qt Gui only (QPdfWriter): it needs a QGuiApplication, works under the offscreen
// platform and never opens a window. The program's menu command and the batch runner both
// call WriteCalculationReport, so the same project gives the same document.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/design_checks.h"
#include "graph_data.h"
#include "report_reader.h"

class QByteArray;
class QFontMetricsF;
class QString;

namespace korva::project {
class Project;
}

namespace korva::report {

// What the document holds.
struct TReportParts {
  bool Summary = true;
  bool Input = true;
  bool Tables = true;           // the resistance table of every analysed shaft
  bool CapacityGraphs = true;   // resistance against depth: ultimate, and allowable or LRFD
  bool SettlementGraphs = true; // load against settlement: trend, upper and lower bound
  bool TransferGraphs = true;   // t-z and q-w curves, when the run computed them
  bool DesignCharts = true;     // every design chart, when the project has them
  bool Elevation = true;
  bool Appendix = true;         // the report and the message file, line for line
  bool DocumentControl = true;  // the title block on the first page and in every header
  bool DesignBasis = true;      // standards, methods per layer, factors, references
  bool Checks = true;           // the loads against the resistance and the movement
  bool Contents = true;         // the table of contents (the PDF's bookmarks are always there)
  bool SoilPlots = true;        // stress, strength and unit side resistance against depth
  bool ValueTables = true;      // the design charts' and socket curves' values as tables

  // Something to write: the parts of the document's own content (the others only add to it).
  bool Any() const {
    return Summary || Input || Tables || CapacityGraphs || SettlementGraphs || TransferGraphs ||
           DesignCharts || Elevation || Appendix || DesignBasis || SoilPlots || ValueTables;
  }
};

// Letter for English-unit projects and A4 for SI (Automatic), or the one chosen.
enum class TPaper { Automatic, A4, Letter };

// "a4" and "letter" (any case); nullopt for anything else.
std::optional<TPaper> PaperFromName(std::string_view name);

struct TReportRequest {
  TReportParts Parts;
  TPaper Paper = TPaper::Automatic;
  // The engine's run status when the caller ran it; otherwise the status is judged from the
  // files (a report that stopped for another soil layer is 7, anything else 0).
  std::optional<int> Status;
  // The PDF's author field when the project names nobody as "prepared by"; empty: the
  // user's full name as the account gives it, or none (never the login name). The
  // project's "prepared by" always wins.
  std::string Author;
  // Result files written before this time belong to an earlier run and are left out (the
  // runner sets the start of its run, so that a run that wrote nothing shows no old numbers).
  std::optional<std::filesystem::file_time_type> NotBefore;
  // Where the run's files are: beside this path (the project's name in the directory the run
  // wrote them to); empty: beside the project file.
  std::string ResultsFile;
};

// The files of the last run beside the project file.
struct TRunOutputs {
  std::string Report;    // .kv8o
  std::string Plot;      // .kv8p
  std::string Messages;  // .kv8r
  static TRunOutputs ForProject(const std::string& projectFile);
};

// The PDF file proposed for a project: its name with ".pdf", beside it.
std::string ReportFileFor(const std::string& projectFile);

struct TReportResult {
  bool Ok = false;
  std::string Error;  // why nothing was written
  int Pages = 0;
};

// Renders the document into PDF bytes. `projectFile` names the project (the results are
// beside it); `project` is the project as analysed. Without a report of the run the
// document still has its summary with the status and the messages. Fails (Ok false, no
// bytes) only when nothing is selected or the PDF cannot be made.
TReportResult RenderCalculationReport(const project::Project& project, const std::string& projectFile,
                                      const TReportRequest& request, QByteArray& pdf);

// Renders and writes `pdfFile` through the safe replace: a failure leaves an existing file
// as it was and no partial file.
TReportResult WriteCalculationReport(const project::Project& project, const std::string& projectFile,
                                     const TReportRequest& request, const std::string& pdfFile);

// ---- Pieces that the document is made of (tested on their own) ---------------------------

// The effective vertical stress against depth from a run's JSON results beside its report
// (their effective_stress_profile): the existing ground from the ground down, and under the
// GEC-10 2018 set with scour the scoured ground from the scour depth down, as (stress, depth)
// points in the project's units. Empty when the results are missing or older than the report.
struct TStressProfile {
  std::vector<results::TFloatPoint> Existing, Scoured;
};
TStressProfile ReadStressProfile(const std::string& reportFile);

// The graph of the unit side resistance against depth of both method sets, from the report's
// comparison section (depth downward, x the unit side resistance): the same graph the
// program's comparison window opens and the document draws.
results::TGraphPlot ComparisonGraph(const TComparison& comparison, bool si);

// A label of the report's input echo or chain ("UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M")
// as the document prints it: sentence case, the units written as a reader writes them
// ("Uniaxial compression strength of rock, kN/m²"), symbols in their case.
QString LabelText(std::string_view label);

// A check's ratio as the document prints it ("0.87"): two decimals, more where a ratio above
// 1 would otherwise read "1.00" beside its "NOT OK" ("1.004"); "-" without a ratio.
QString RatioText(const checks::Check& c);

// The summary row of one analysed shaft.
struct TShaftSummary {
  int Case = 0;
  std::string Stem, Base;  // diameters as printed
  std::string Length;      // the design length, or the length that carries the design load
  std::string QS, QB, QU;  // QB is the shaft weight WT in uplift
  std::string Design;      // QDN (allowable) or LRFD QU (factored)
  // Where the values come from: 0 the report's row at the design length; 1 the plot data's
  // point at the design length (three significant digits); 2 the report's last printed row,
  // whose length is below the design length.
  int Source = 0;
  std::string LoadForMovement;  // the load the head movement belongs to, as printed
  std::string Movement;         // head movement at that load, or empty without a curve
  bool MovementBeyondCurve = false;
  bool NeedAnotherLayer = false;
  // A design depth beyond what the profile allows: the warning sentence; empty otherwise.
  std::string TargetNotReached;
  // The checks against the project's loads (when it gives them): the allowable (ASD) or
  // factored (LRFD) resistance against the load, and the head movement at the service load
  // (LRFD without one: the factored load) against the tolerable movement. A movement beyond
  // the curve is checked with the curve's last movement and is never "OK".
  std::optional<checks::Check> Resistance;
  std::optional<double> CheckMovement;  // the head movement at the check's load
  bool CheckMovementBeyondCurve = false;
  std::optional<checks::Check> MovementCheck;
};

// The checks of one analysed shaft against the loads (fills the summary's check fields).
void CheckShaft(TShaftSummary& s, const TReportPass& pass, const settings::DesignLoads& loads, bool lrfd);

// The head movement at `load` on a load-settlement curve through the origin (rows of head
// load and head movement), by linear interpolation; nullopt when the load lies beyond the
// curve's largest load or the curve is empty.
std::optional<double> MovementAtLoad(const TReportCurve& curve, double load);

// `text` with every word (the characters between blanks and line breaks) wider than `width`
// in `fm` broken into pieces that fit, each ending in a line break: after a separator of a
// path or a name ("/", "\\", "-", "_", ".", ",", ";", ":") where one keeps at least half the
// piece, else anywhere. Words that fit, and the text for a width of 0 or less, are unchanged.
QString BreakLongWords(const QString& text, const QFontMetricsF& fm, double width);

// "Page 3 of 12".
std::string PageLabel(int page, int pages);

// An entry of the PDF's outline (bookmarks): its level (0 top), its title, the page (from 0)
// and the height on the page it leads to, in points from the page's bottom edge.
struct TOutlineEntry {
  int Level = 0;
  std::string Title;
  int Page = 0;
  double Top = 0;
};

// Adds the outline to a PDF of QPdfWriter's form as an incremental update (new objects, a new
// catalog naming them and a cross-reference section of its own after the existing bytes,
// which stay as they are). An entry of level n+1 is a child of the entry of level n before
// it. The bytes are returned unchanged when they are not of the expected form or there is no
// entry.
QByteArray AddPdfOutline(const QByteArray& pdf, const std::vector<TOutlineEntry>& entries);

// Sets the Author field of a PDF's information dictionary and, with SOURCE_DATE_EPOCH set,
// its creation date to that time; the cross-reference table is corrected. The bytes are
// returned unchanged when they are not a PDF of the expected form.
QByteArray StampPdfInformation(const QByteArray& pdf, const std::string& author);

}  // namespace korva::report
