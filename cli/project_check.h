// Checks and conversions of project files for the batch runner.
#pragma once

#include <string>
#include <vector>

#include "project_file.h"

namespace korva::project {

// Why `path` cannot be a project to run or check: it does not exist, or it is a directory,
// a named pipe, a device or a socket rather than a file ("project file not found: x.kv8d",
// "x is a directory, not a project file"). Empty for a regular file (or a link to one).
std::string ProjectFileProblem(const std::string& path);

// The layout a file is in: by extension (.kv8d current, .kvd older) and, for an older file,
// by its content (six items on the third line: the 2012 layout, else the 6.0 layout).
int DetectFilter(const std::string& path);

// Reads a project in the layout of `filter` (0: detected) and reports the first problem:
// the reader's message with its line and item, or the reason the analysis engine would
// refuse the project (empty when the project is fine), and the warnings of the reader (keys
// of the settings section this version does not know, with their lines).
struct CheckResult {
  std::string problem;
  std::vector<std::string> warnings;
};
CheckResult CheckProject(const std::string& path, int filter = 0);

}  // namespace korva::project
