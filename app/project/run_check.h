// What the analysis would refuse, found before a run: the engine's table and loop bounds
// applied to the project model, with the engine's own explanation.
#pragma once

#include <string>
#include <vector>

#include "program_data.h"

namespace korva::project {

// The first bound of the analysis that the project goes beyond, in the words the engine
// would write into its report; empty when the engine will analyse the project. Reads the
// model as the project writer stores it (the design method follows the design depth).
std::string AnalysisLimitProblem(const Project& project);

// The text after the fixed layout as the analysis reads it from the file the program writes
// for the project (the file a run reads: the program saves before it runs), each with its line
// in that file. `problem`: what makes the analysis refuse the project (text outside the
// settings section, kept from the file the project was read from); `warnings`: the keys of
// the section this version does not know. Normalises the model as saving does.
struct SettingsCheck {
  std::string problem;
  std::vector<std::string> warnings;
};
SettingsCheck CheckSettingsSection(Project& project);

}  // namespace korva::project
