/*
 * Keeps the fixed description of each result graph in one table indexed by GraphIndex: a component
 * name, a window caption, the axis captions with their unit codes, and whether the x axis is on
 * top. DefineGraph turns one row into a fresh TGraphPlot, and the catalogue's constructor does so
 * for every index. ResetProjectTexts later puts the texts back without touching curves, unit codes
 * or options. The table has exactly kGraphCount rows, so each function here needs an index from 0
 * to kGraphCount - 1.
 */
#include "graph_catalogue.h"

#include <string>

namespace korva::results {
namespace {

// One row of the table. The unit fields are codes for ExpandUnits (F force, L length), not unit
// text. x_on_top is false only for the Q-w and t-z curves, whose y axis is not depth.
struct GraphDefinition {
  std::string_view name;
  std::string_view caption;
  std::string_view x_caption;
  std::string_view x_units;
  std::string_view y_caption;
  std::string_view y_units;
  bool x_on_top;
};

// Captions keep their trailing blanks: the axis caption adds " (unit)" after them.
constexpr std::array<GraphDefinition, kGraphCount> kDefinitions = {{
    {"pltSkin", "Ultimate Skin Friction vs Depth", "Ultimate Skin Friction ", "F2", "Depth ", "L2",
     true},
    {"pltTip", "Ultimate Tip Resistance vs Depth", "Ultimate Tip Resistance ", "F2", "Depth ", "L2",
     true},
    {"pltTotal", "Ultimate Total Capacity vs Depth", "Ultimate Total Capacity ", "F2", "Depth ",
     "L2", true},
    {"pltAxial", "Axial Load vs Settlement (averaged)", "Axial Load ", "F2", "Settlement ", "L",
     true},
    {"pltLoad", "Load Distribution", "Total Capacity ", "F2", "Depth ", "L2", true},
    {"pltCombine", "Combined Plots vs Depth (ultimate)", "Ultimate Axial Capacity", "F2", "Depth",
     "L2", true},
    {"pltCombineD", "Combined Plots vs Depth (ASD/LRFD)", "Axial Capacity w/F. S.", "F2", "Depth",
     "L2", true},
    {"FSpltSkin", "ASD/LRFD Skin Friction vs Depth ", "Skin Friction w/F.S.", "F2", "Depth", "L2",
     true},
    {"FSpltTip", "ASD/LRFD Tip Resistance vs Depth ", "Tip Resistance w/F.S.", "F2", "Depth", "L2",
     true},
    {"FSpltTotal", "ASD/LRFD Total Capacity vs Depth", "Total Capacity w/F.S.", "F2", "Depth", "L2",
     true},
    {"pltUpper", "Axial Load vs Settlement (upper bound)", "Axial Load (upper bound)", "F2",
     "Settlement", "L", true},
    {"pltLower", "Axial Load vs Settlement (lower bound)", "Axial Load (lower bound)", "F2",
     "Settlement", "L", true},
    {"pltCombinedSettle", "Combined Plots of Load vs Settlement", "Axial Load", "F2", "Settlement",
     "L", true},
    {"PltChart1", "Design Chart 1", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart2", "Design Chart 2", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart3", "Design Chart 3", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart4", "Design Chart 4", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart5", "Design Chart 5", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart6", "Design Chart 6", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart7", "Design Chart 7", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart8", "Design Chart 8", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart9", "Design Chart 9", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"PltChart10", "Design Chart  10", "Axial Load at the Movement", "F2", "Depth", "L2", true},
    {"pltQw", "Q-w curves (averaged)", "Tip Displacement, w", "L", "Tip Load, Q", "F2", false},
    {"pltTz", "t-z curves (averaged)", "Axial Displacement, z", "L", "Unit Load Transfer, t",
     "F/L2^2", false},
    {"pltTzAdd", "Additional t-z curves (averaged)", "Axial Displacement, z", "L",
     "Unit Load Transfer, t", "F/L2^2", false},
}};

}  // namespace

// Indexes the table without a bounds check. The view points into a string literal, so it stays
// valid for the whole run.
std::string_view GraphComponentName(GraphIndex index) {
  return kDefinitions[static_cast<std::size_t>(index)].name;
}

// Replaces everything in `graph`, curves and layer entries included, because a default TGraphPlot
// is assigned first. The unit system is therefore back at its default of 1.
void DefineGraph(TGraphPlot& graph, GraphIndex index) {
  const GraphDefinition& d = kDefinitions[static_cast<std::size_t>(index)];
  graph = TGraphPlot{};  // the settings common to all graphs are the component's defaults
  graph.Caption = std::string(d.caption);
  graph.XCaption = std::string(d.x_caption);
  graph.XUnits = std::string(d.x_units);
  graph.YCaption = std::string(d.y_caption);
  graph.YUnits = std::string(d.y_units);
  graph.XOnTop = d.x_on_top;
}

// Walks the indices in order, so graphs_[i] is always built from kDefinitions[i].
TGraphCatalogue::TGraphCatalogue() {
  for (int i = 0; i < kGraphCount; ++i)
    DefineGraph(graphs_[static_cast<std::size_t>(i)], GraphIndex(i));
}

// Restores only the texts a project may change: the captions come back from the table and the user
// caption is emptied. Each curve's explicit name is cleared, so it falls back to CurveName
// followed by its number. Unit codes, XOnTop, curve data and display options are left as they are.
void TGraphCatalogue::ResetProjectTexts() {
  for (int i = 0; i < kGraphCount; ++i) {
    TGraphPlot& g = graphs_[static_cast<std::size_t>(i)];
    const GraphDefinition& d = kDefinitions[static_cast<std::size_t>(i)];
    g.Caption = std::string(d.caption);
    g.XCaption = std::string(d.x_caption);
    g.YCaption = std::string(d.y_caption);
    g.UserCaption.clear();
    // Only the curve list is walked; layer entries keep their names.
    for (int k = 0; k < g.LineCount(); ++k) g.Lines(k).SetLineName({});
  }
}

}  // namespace korva::results
