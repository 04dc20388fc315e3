// Loading the engine's plot data file (.kv8p) into the result graphs: capacity versus
// depth per analysed diameter or length, load versus settlement, design charts, t-z and
// q-w curves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "graph_catalogue.h"
#include "grid_table.h"
#include "program_data.h"
#include "word_reader.h"

namespace korva::results {

// The message shown after a failed load when errors are to be reported.
inline constexpr std::string_view kPlotReadErrorMessage =
    "An error occured in running the main program.";

struct PlotReadResult {
  // The whole file was read: the results may be shown (the main window's ShowOutput).
  bool ok = false;
  // The t-z and q-w curves were loaded (showtzcurves).
  bool showtzcurves = false;
  // NC of the file (the project's SettleCurveCount), once it has been read.
  std::optional<int> SettleCurveCount;
  // What to show the user: kPlotReadErrorMessage after a failure when errors are reported,
  // empty otherwise.
  std::string message;
  // The reader's own message after a failure (for logs; never shown).
  std::string reader_error;
};

// Loads plot file `PlotFile` into `graphs`, using the project's settings (units, elevation
// axis, ASD/LRFD, uplift, design charts, length variation, additional t-z curves, the file
// layout) and its soil layer table. A file that cannot be opened, ends early, holds a word
// where a number belongs, an empty line inside the capacity or chart part, or a count out
// of range ends the loading with ok false; the graphs keep what was loaded up to there.
PlotReadResult ReadPlotData(const std::string& PlotFile, const project::Project& project,
                            TGraphCatalogue& graphs, bool ReportErrors);

// The same on file text held in memory.
PlotReadResult ReadPlotDataText(std::string_view text, const project::Project& project,
                                TGraphCatalogue& graphs, bool ReportErrors);

// Loads design chart n (0..9) into `pltChart` when n < ntry; otherwise reads nothing.
// `ntop` curves (diameters) of `ndata` points (lengths); `fUnits` 1 English (file in inches
// and pounds, shown in ft and tons), 2 SI (m and kN as written). Throws EInOutError on a
// reading error or counts the file cannot hold.
void ReadPltChart(TGraphPlot& pltChart, int ntop, project::TWordReader& Reader, int n, int ntry,
                  int ndata, int fUnits);

// The stem diameter analysed by pass `pass` (0 for the first) of a target length, in the
// project's units: the engine starts at DSTART and steps by the design charts' diameter
// increment (0 taken as the engine's default of 0.5 ft or 0.15 m), otherwise by 0.5 ft
// (0.5/3.2808 m for SI).
double PassStemDiameter(const project::TProgramData& m, int pass);
// The diameter step between passes, in the project's units (see PassStemDiameter).
double PassDiameterStep(const project::TProgramData& m);

// A curve named by its diameter: "Dia=" and the diameter as the engine's report prints it
// (to three decimals of a foot or metre, trailing zeros dropped) with " ft" or " m":
// "Dia=3.5 ft", "Dia=1.205 m". Every graph, the calculation report and the spreadsheet
// export take their diameter names from here.
std::string DiameterName(double diameter, bool si);
// The name of a curve of the shaft base (the q-w curves): a belled shaft's stem and base,
// "Dia=3 ft, base 6 ft"; a straight shaft's DiameterName. The bell follows the engine's
// rule: a ratio other than 0 and 1 and a bell angle above 0.
std::string BaseDiameterName(const project::TProgramData& m, double stem);

// Gives a graph that has at least one curve and one point the soil layer column: one
// entry per row of the layer table `D` with the layer's name and fill pattern by soil type
// code, at the depth of the layer's bottom.
void AddLayersGraphPlot(TGraphPlot& plt, const project::TGridTable& D);

}  // namespace korva::results
