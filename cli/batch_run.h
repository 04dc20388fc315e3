// Several projects at once: each project runs in a child process of its own, in a private
// directory, so that the engine's fixed-name files of projects in one directory never meet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine_run.h"

namespace korva::cli {

// Runs the engine on `project` as RunEngine does, but with `privateDir` as the current
// directory: "names.dat", "TZDIAM.DAT", "CHART.DAT", "TZDATA.DAT" and the run's scratch files
// live there, and the results are written there under their own names. The report names the
// project's own directory and files, so the results are those of the project run in its own
// directory. Nothing is written beside the project: PublishResults moves the results there
// once everything asked for is complete.
EngineRunResult RunEngineInPrivateDirectory(const std::filesystem::path& library,
                                            const std::filesystem::path& project,
                                            const std::filesystem::path& privateDir,
                                            const RunOptions& options = {});

// Moves the results of `project` that a run left in `privateDir` (the project's name with any
// extension, "CHART.DAT" and "TZDATA.DAT") beside the project, replacing the previous ones.
// Call it with interruptions held (HoldInterruptions) so that the files move all together.
// While it works, the marker kPublishingMarker in `privateDir` tells that the move has begun,
// so that a move cut short (the process killed) can be completed by calling this again.
// Returns the paths now beside the project.
// Why the results in `privateDir` cannot all replace those beside `project` (one of their
// names is taken by a directory, say); empty when they can.
std::string PublishProblem(const std::filesystem::path& privateDir, const std::filesystem::path& project);

std::vector<std::filesystem::path> PublishResults(const std::filesystem::path& privateDir,
                                                  const std::filesystem::path& project);
inline constexpr const char* kPublishingMarker = ".publishing";

// Holds SIGINT, SIGTERM and SIGHUP for the rest of the process: from here on the run only
// completes (moving its results, reporting) and ends by itself.
void HoldInterruptions();

// Redirects standard output to /dev/null while it lives (the engine's console echo).
class StdoutSilenced {
 public:
  explicit StdoutSilenced(bool active);
  ~StdoutSilenced();
  StdoutSilenced(const StdoutSilenced&) = delete;
  StdoutSilenced& operator=(const StdoutSilenced&) = delete;

 private:
  int saved_ = -1;
};

struct BatchOptions {
  std::vector<std::string> projects;
  unsigned jobs = 0;                   // 0: the number of processors
  std::vector<std::string> childArgs;  // options passed to each run (--library, --pdf, ...)
  RunOptions run;                      // what each run writes (JSON, PDF), for the clash check
};

// Why the projects of a batch cannot run together: a project that one of its own run's files
// would replace, or two projects whose files would meet (a.kv8d and a.kvd in one directory,
// one project given twice). One message per problem, naming both files; empty when none.
std::vector<std::string> BatchClashes(const std::vector<std::filesystem::path>& projects,
                                      const RunOptions& options);

// Runs every project in a child process of this program, at most `jobs` at a time, prints
// one summary line per project and a total, and returns the exit status: 0 when every run
// completed, else the largest exit status of a failed run (or 1); 130 when interrupted; 2,
// with nothing run, when BatchClashes finds a problem.
int RunBatch(const BatchOptions& options);

// The summary of one run's report: design length, QU and the allowable or factored total with
// their units, read from the last analysed shaft (at its shaft length when the table has that
// row, else the table's last row). Empty when the report has no table.
std::string SummariseReport(const std::filesystem::path& report);

}  // namespace korva::cli
