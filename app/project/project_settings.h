// The project's settings beyond the project file's fixed layout (the settings section): the
// method set, the scour depth, the comparison of method sets, the per-layer inputs of the
// GEC-10 2018 methods, and the keys of later versions and the text that could not be read,
// both kept unchanged. Also the AASHTO resistance factors that the GEC-10 2018 set offers to
// fill in.
#pragma once

#include <string>
#include <vector>

#include "frame/settings_section.h"
#include "program_data.h"

namespace korva::project {

// The settings of a project as the section holds them: only values that differ from their
// defaults, the per-layer values of the layers whose soil type uses them.
settings::Settings CollectSettings(const Project& project);

// Puts settings read from a file into the project (the model and its layers' tables). Returns
// what it could not put, one text per problem: a layer the project does not have, a value
// for a layer whose soil type does not use it.
std::vector<std::string> ApplySettings(Project& project, const settings::Settings& s);

// The per-layer inputs of a layer row (defaults where its soil type has none).
double LayerSandM(const ProjectTables& t, int row);
settings::StrengthTest LayerStrengthTest(const ProjectTables& t, int row);
double LayerRockC(const ProjectTables& t, int row);

// AASHTO LRFD resistance factors for the GEC-10 2018 methods (no load test): side and base of
// a layer by its soil type and the loading. Compression: sand 0.55 side (beta method) and
// 0.50 base, clay 0.45 side (alpha method) and 0.40 base, strong rock 0.55 side and 0.50
// base; uplift side: sand 0.45, clay 0.35, rock 0.40 (the base factor stays the compression
// one). Types without a row of the table (clay-shale, intermediate geomaterials, weak rock,
// gravelly sand, gravel) have none.
struct ResistanceFactors {
  bool known = false;
  double side = 1, base = 1;
};
ResistanceFactors AashtoFactors(int soilType, bool uplift);

// Fills the LRFD factor columns of every layer whose type has AASHTO factors. Returns the
// layer numbers (from 1) that were left as they were.
std::vector<int> FillAashtoFactors(Project& project);

}  // namespace korva::project
