/*
 * Runs the engine for a list of projects at once, each in a child process of this program that
 * works in a private directory beside its project and then moves its results next to the project.
 * RunBatch first rejects the whole batch when two projects would write the same file
 * (BatchClashes). It then starts up to a limit of children with posix_spawn and waits for their
 * ends, or for Ctrl+C, through sigwaitinfo with those signals blocked. Finally it prints one line
 * per project with its outcome, key report values and warnings. PublishResults brackets its moves
 * with a marker file, so that CompletePublishing can finish the moves of a child killed halfway.
 */
#include "batch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "dynlib.h"
#include "project_check.h"
#include "report_reader.h"

// The parent's environment, handed unchanged to every child by posix_spawn.
extern char** environ;

namespace fs = std::filesystem;

namespace korva::cli {

namespace {

// The project's results are named after it; these are the engine's per-directory files.
constexpr const char* kDirectoryFiles[] = {"CHART.DAT", "TZDATA.DAT"};

// Moves `from` over `to`; across file systems by a copy beside `to` and a rename.
void moveInto(const fs::path& from, const fs::path& to) {
  // A plain rename is tried first. When it fails (for instance across file systems), the file is
  // copied to a hidden ".name.part" beside the target and then renamed, so `to` is replaced in one
  // step and is never seen half-written. For example, to = /p/pile.OUT uses /p/.pile.OUT.part. The
  // copy and that rename throw on failure; an error removing the source is ignored.
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return;
  const fs::path part = to.parent_path() / ("." + to.filename().string() + ".part");
  fs::copy_file(from, part, fs::copy_options::overwrite_existing);
  fs::rename(part, to);
  fs::remove(from, ec);
}

}  // namespace

EngineRunResult RunEngineInPrivateDirectory(const fs::path& library, const fs::path& project,
                                            const fs::path& privateDir, const RunOptions& options) {
  const RunFiles real = RunFiles::ForProject(project);
  // Made absolute and normalised the same way as in PublishResults, so both name the same files
  // for a relative or "a/../b" path.
  const fs::path dir = fs::absolute(privateDir).lexically_normal();
  // The engine reads the project where it is and writes its files under their own names in
  // the private directory; the report's file block shows the project's directory and the
  // files' names, as for a run in the project's directory.
  RunFiles files = RunFiles::ForProject(dir / real.project.filename());
  files.project = real.project;
  return RunEngineIn(library, files, dir, {}, options);
}

namespace {

// The results a run left in `dir` for `project`: their names.
std::vector<std::string> StagedResults(const fs::path& dir, const fs::path& project) {
  // The trailing dot makes a project "pile" match "pile.OUT" but not "pile2.OUT".
  const std::string stem = project.stem().string() + ".";
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing or unreadable directory gives an empty list instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const bool result_file = name.compare(0, stem.size(), stem) == 0;
    const bool directory_file =
        std::find(std::begin(kDirectoryFiles), std::end(kDirectoryFiles), name) != std::end(kDirectoryFiles);
    if (result_file || directory_file) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Returns an empty string when every staged result can take its place beside the project.
// Otherwise it names the first one whose target exists as something other than a regular file, for
// example a directory called "pile.OUT".
std::string PublishProblem(const fs::path& privateDir, const fs::path& project) {
  const RunFiles real = RunFiles::ForProject(project);
  const fs::path home = real.project.parent_path();
  for (const std::string& name : StagedResults(fs::absolute(privateDir), real.project)) {
    std::error_code ec;
    const fs::file_status st = fs::status(home / name, ec);
    if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular)
      return (home / name).string() + " cannot be replaced: it is " +
             (st.type() == fs::file_type::directory ? "a directory" : "not a regular file");
  }
  return {};
}

// The marker exists exactly while the moves are under way. A child killed in that window leaves it
// behind for CompletePublishing; one killed before or after does not.
std::vector<fs::path> PublishResults(const fs::path& privateDir, const fs::path& project) {
  const RunFiles real = RunFiles::ForProject(project);
  const fs::path dir = fs::absolute(privateDir).lexically_normal();
  std::error_code ec;
  { std::ofstream(dir / kPublishingMarker); }
  const fs::path home = real.project.parent_path();
  std::vector<fs::path> moved;
  for (const std::string& name : StagedResults(dir, real.project)) {
    moveInto(dir / name, home / name);
    moved.push_back(home / name);
  }
  fs::remove(dir / kPublishingMarker, ec);
  std::sort(moved.begin(), moved.end());
  return moved;
}

// The three signals stay pending instead of being delivered. Nothing in this file unblocks them.
void HoldInterruptions() {
  sigset_t hold;
  sigemptyset(&hold);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&hold, sig);
  sigprocmask(SIG_BLOCK, &hold, nullptr);
}

StdoutSilenced::StdoutSilenced(bool active) {
  if (!active) return;
  // Flushed first, so output buffered before the redirect still reaches the real standard output.
  std::fflush(stdout);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  // The original descriptor 1 is kept as a close-on-exec copy numbered 3 or above, so children do
  // not inherit it. If either open or the copy fails, standard output is left as it was.
  saved_ = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0) ::dup2(null, 1);
  ::close(null);
}

StdoutSilenced::~StdoutSilenced() {
  if (saved_ < 0) return;
  // Flushed again, so anything written while silenced goes to /dev/null and not to the restored
  // output.
  std::fflush(stdout);
  ::dup2(saved_, 1);
  ::close(saved_);
}

// Returns an empty string when the report cannot be read or its last pass has no rows.
std::string SummariseReport(const fs::path& report) {
  std::ifstream in(report, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  const report::TReportFile file = report::ParseReport(text.str());
  if (file.Passes.empty() || file.Passes.back().Rows.empty()) return {};
  const report::TReportPass& pass = file.Passes.back();
  const std::array<report::TPrinted, 8>* row = &pass.Rows.back();
  // The row whose first column lies within 0.05 of SHAFT LENGTH is chosen, and a later match wins.
  // With a length of 12.0 and rows at 11.98 and 12.03, row 12.03 is used.
  if (const auto* length = pass.Find("SHAFT LENGTH"); length && length->Value.Value) {
    for (const auto& r : pass.Rows)
      if (r[0].Value && std::abs(*r[0].Value - *length->Value.Value) < 0.05) row = &r;
  }
  // Column names and units from the table's heading lines.
  auto words = [](const std::string& line) {
    std::vector<std::string> w;
    std::istringstream s(line);
    for (std::string x; s >> x;) w.push_back(x);
    return w;
  };
  const std::vector<std::string> names = words(pass.Heading[0]);
  // One unit per column in parentheses, blanks inside them in SI ("( M )", "( KN /CU.M)").
  std::vector<std::string> units;
  // Each "( ... )" gives one unit with its blanks dropped: "( KN /CU.M)" becomes "KN/CU.M". An
  // unmatched '(' ends the scan.
  for (std::size_t open = 0; (open = pass.Heading[1].find('(', open)) != std::string::npos;) {
    const std::size_t close = pass.Heading[1].find(')', open);
    if (close == std::string::npos) break;
    std::string u;
    for (const std::string& w : words(pass.Heading[1].substr(open + 1, close - open - 1))) u += w;
    units.push_back(u);
    open = close + 1;
  }
  // A column without a unit in the heading gets none, rather than an out-of-range read.
  auto unit = [&](std::size_t i) { return i < units.size() ? " " + units[i] : std::string(); };
  // The allowable total (QDN) of a design by factors of safety, the factored total of LRFD.
  const bool lrfd = pass.Heading[0].find("LRFD QU") != std::string::npos;
  // LRFD reads column 7, otherwise column 6. The label is the heading's seventh word, or "QDN"
  // when the heading has fewer words.
  const std::size_t design = lrfd ? 7 : 6;
  const std::string name = lrfd ? "LRFD QU" : names.size() > 6 ? names[6] : "QDN";
  return "length " + (*row)[0].Text + unit(0) + "  QU " + (*row)[4].Text + unit(4) + "  " + name +
         " " + (*row)[design].Text + unit(design);
}

namespace {

// Its state moves from kWaiting to kRunning in Start, then to kDone or kInterrupted when reaped; a
// job that fails its check or its start goes straight to kDone.
struct Job {
  std::string name;      // as given
  fs::path project;      // absolute
  fs::path scratch;      // private directory of the run (holds "run/" and "stderr")
  pid_t pid = -1;
  enum State { kWaiting, kRunning, kDone, kInterrupted } state = kWaiting;
  int exit = 0;          // exit status of the run; -signal when killed
  std::string error;     // why the run could not start
};

fs::path SelfExecutable() {
  std::error_code ec;
  // Falls back to korva2017-run in the program's directory when /proc is unavailable.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? ProgramDirectory() / "korva2017-run" : exe;
}

// Starts the run of `job` with standard output discarded and standard error kept in the
// scratch directory. Returns false with `job.error` set when it cannot.
bool Start(Job& job, const fs::path& exe, const std::vector<std::string>& childArgs) {
  std::error_code ec;
  const fs::path home = job.project.parent_path();
  // The private directory is made inside the project's own directory, so it shares the project's
  // file system and moveInto's rename normally succeeds.
  std::string tmpl = (home / ".korva-run-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    job.error = "cannot make a private directory in " + home.string() + ": " + std::strerror(errno);
    return false;
  }
  job.scratch = tmpl;
  // The child writes only under "run"; the stderr file sits beside it, so it is never among the
  // staged results.
  fs::create_directory(job.scratch / "run", ec);
  if (ec) {
    job.error = "cannot make a private directory: " + ec.message();
    return false;
  }
  std::vector<std::string> args = {exe.string(), "--private-dir", (job.scratch / "run").string()};
  args.insert(args.end(), childArgs.begin(), childArgs.end());
  args.push_back(job.project.string());
  std::vector<char*> argv;
  // argv points into the strings of `args`, which must outlive the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = (job.scratch / "stderr").string();
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The parent blocks SIGINT, SIGTERM and SIGCHLD, and a spawned child inherits that mask.
  // Resetting the mask and restoring default handling lets a forwarded SIGINT or SIGTERM actually
  // stop the child.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGTERM, SIGCHLD}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int rc = posix_spawn(&job.pid, exe.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns its error number rather than setting errno. The caller's Finish removes
  // the scratch directory that was already made.
  if (rc != 0) {
    job.error = "cannot start " + exe.string() + ": " + std::strerror(rc);
    return false;
  }
  job.state = Job::kRunning;
  return true;
}

// Passes on what the run wrote to standard error and removes its private directory.
void Finish(Job& job, bool forward) {
  std::error_code ec;
  // Clearing `scratch` at the end makes a second call do nothing.
  if (job.scratch.empty()) return;
  if (forward) {
    std::ifstream in(job.scratch / "stderr", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (!s.empty()) {
      std::fwrite(s.data(), 1, s.size(), stderr);
      if (s.back() != '\n') std::fputc('\n', stderr);
    }
  }
  fs::remove_all(job.scratch, ec);
  job.scratch.clear();
}

// An exit above 10 is shown without its offset (13 gives "status 3"). A job with an error never
// ran, so its exit value is not read.
std::string Outcome(const Job& job) {
  if (job.state == Job::kWaiting) return "not started; previous results kept";
  if (job.state == Job::kInterrupted) return "interrupted; previous results kept";
  if (!job.error.empty()) return "not run";
  if (job.exit < 0) return "killed by signal " + std::to_string(-job.exit) + "; previous results kept";
  if (job.exit == 0) return "complete";
  if (job.exit > 10) return "status " + std::to_string(job.exit - 10);
  if (job.exit == 3) return "no PDF; previous results kept";
  return "failed (exit " + std::to_string(job.exit) + ")";
}

// A run killed while it moved its results beside the project: the move is completed, so
// that the project has all the new results rather than some of each run.
bool CompletePublishing(const Job& job) {
  std::error_code ec;
  // Only a run killed between the marker's creation and its removal qualifies; PublishResults then
  // moves the files it had not moved yet.
  if (job.scratch.empty() || !fs::exists(job.scratch / "run" / kPublishingMarker, ec)) return false;
  PublishResults(job.scratch / "run", job.project);
  return true;
}

}  // namespace

// Each project's list starts with the project file itself, which the pair loop below reads as
// element 0.
std::vector<std::string> BatchClashes(const std::vector<fs::path>& projects, const RunOptions& options) {
  std::vector<std::string> problems;
  // Each run works in a private directory: the fixed-name files of the project's directory
  // do not count between projects (CHART.DAT and TZDATA.DAT are those of the last run).
  std::vector<std::vector<RunOutput>> files;
  for (const fs::path& p : projects) {
    const RunFiles f = RunFiles::ForProject(p);
    if (const std::string clash = ProjectOutputClash(f, options); !clash.empty()) problems.push_back(clash);
    std::vector<RunOutput> own = RunOutputs(f, options, false);
    own.insert(own.begin(), RunOutput{"project file", f.project});
    files.push_back(std::move(own));
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      // The same project given twice yields one problem for that pair, and its outputs are not
      // compared further.
      if (SameFile(files[i][0].path, files[j][0].path)) {
        problems.push_back("the project " + files[i][0].path.string() + " is given twice (or by two names)");
        continue;
      }
      // Only the first shared file of a pair is reported, so three projects give at most three
      // problems.
      bool met = false;
      for (const RunOutput& a : files[i]) {
        for (const RunOutput& b : files[j])
          if (SameFile(a.path, b.path)) {
            problems.push_back("the projects " + files[i][0].path.string() + " and " + files[j][0].path.string() +
                               " would write the same file " + a.path.string() + " (the " + a.what + " of the first, the " +
                               b.what + " of the second)");
            met = true;
            break;
          }
        if (met) break;
      }
    }
  return problems;
}

int RunBatch(const BatchOptions& options) {
  std::vector<Job> jobs(options.projects.size());
  std::vector<fs::path> paths;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    jobs[i].name = options.projects[i];
    jobs[i].project = fs::absolute(options.projects[i]).lexically_normal();
    paths.push_back(jobs[i].project);
  }
  // Any clash stops the batch before anything is written, with exit status 2.
  if (const std::vector<std::string> clashes = BatchClashes(paths, options.run); !clashes.empty()) {
    for (const std::string& c : clashes) std::fprintf(stderr, "korva2017-run: %s\n", c.c_str());
    std::fprintf(stderr, "korva2017-run: no project was run; nothing was written\n");
    return 2;
  }
  unsigned limit = options.jobs ? options.jobs : std::thread::hardware_concurrency();
  // hardware_concurrency may return 0; at least one run is allowed.
  if (limit == 0) limit = 1;
  const fs::path exe = SelfExecutable();

  // Signals are taken one at a time from the pending set: a child's end or Ctrl+C.
  sigset_t wanted, old;
  sigemptyset(&wanted);
  for (int s : {SIGINT, SIGTERM, SIGCHLD}) sigaddset(&wanted, s);
  // Blocking before the first spawn keeps the SIGCHLD of a child that ends at once pending for
  // sigwaitinfo, instead of letting it be lost.
  sigprocmask(SIG_BLOCK, &wanted, &old);

  std::size_t next = 0;
  unsigned running = 0;
  int stop = 0;
  for (;;) {
    // After an interruption no further jobs start; they stay kWaiting and are reported as "not
    // started".
    while (!stop && running < limit && next < jobs.size()) {
      Job& job = jobs[next++];
      // A job that fails its check or its start is kDone with exit 2 and prints its error. A
      // started job skips the print through `continue`.
      if (const std::string problem = project::ProjectFileProblem(job.name); !problem.empty()) {
        job.state = Job::kDone;
        job.exit = 2;
        job.error = problem;
      } else if (Start(job, exe, options.childArgs)) {
        ++running;
        continue;
      } else {
        job.state = Job::kDone;
        job.exit = 2;
        Finish(job, false);
      }
      std::fprintf(stderr, "korva2017-run: %s\n", job.error.c_str());
    }
    // With nothing running, the loop ends, also when jobs are still waiting after a stop.
    if (running == 0) break;
    siginfo_t info;
    const int sig = sigwaitinfo(&wanted, &info);
    if (sig == SIGINT || sig == SIGTERM) {
      // A second interruption no longer waits for the runs to stop by themselves.
      const int forward = stop ? SIGKILL : sig;
      stop = sig;
      for (const Job& job : jobs)
        if (job.state == Job::kRunning) ::kill(job.pid, forward);
    }
    int st = 0;
    // Every ended child is reaped without blocking, because several ends can merge into one
    // pending SIGCHLD.
    for (pid_t pid; (pid = ::waitpid(-1, &st, WNOHANG)) > 0;) {
      for (Job& job : jobs) {
        if (job.state != Job::kRunning || job.pid != pid) continue;
        --running;
        job.exit = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
        // Only a child killed by a signal after a stop counts as interrupted; one that exits
        // normally after a stop is kDone.
        job.state = stop && !WIFEXITED(st) ? Job::kInterrupted : Job::kDone;
        // A killed child whose publishing was completed counts as complete, with exit 0.
        if (!WIFEXITED(st) && CompletePublishing(job)) {
          job.state = Job::kDone;
          job.exit = 0;
        }
        Finish(job, job.state == Job::kDone);
      }
    }
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);

  std::size_t width = 0;
  for (const Job& job : jobs) width = std::max(width, job.name.size());
  int complete = 0, failed = 0, interrupted = 0, worst = 0;
  std::string failures;
  for (const Job& job : jobs) {
    std::string values;
    // Reports are read only for the exits that leave one: 0, 3 and above 10.
    const bool ran = job.state == Job::kDone && job.error.empty() && (job.exit == 0 || job.exit == 3 || job.exit > 10);
    if (ran) values = SummariseReport(RunFiles::ForProject(job.project).report);
    std::string line = Outcome(job);
    if (!values.empty()) line += "  " + values;
    if (ran)
      for (const std::string& w : report::ReportWarnings(RunFiles::ForProject(job.project).report)) line += "  warning: " + w;
    // Names are padded to the longest one, so the outcomes line up.
    std::printf("%-*s  %s\n", static_cast<int>(width), job.name.c_str(), line.c_str());
    if (job.state != Job::kDone) {
      ++interrupted;
    } else if (job.exit == 0) {
      ++complete;
    } else {
      ++failed;
      // The batch returns the highest positive exit, and a run killed by a signal counts as 1.
      // Exits 2 and 13 give 13.
      worst = std::max(worst, job.exit > 0 ? job.exit : 1);
      failures += (failures.empty() ? "" : ", ") + job.name;
    }
  }
  std::printf("%zu project%s: %d complete, %d failed", jobs.size(), jobs.size() == 1 ? "" : "s",
              complete, failed);
  if (interrupted) std::printf(", %d interrupted", interrupted);
  std::printf("\n");
  std::fflush(stdout);
  if (failed) std::fprintf(stderr, "korva2017-run: failed: %s\n", failures.c_str());
  if (stop) {
    std::fprintf(stderr,
                 "korva2017-run: interrupted; the completed projects have their new results, the others "
                 "kept their previous ones\n");
    // Any interruption returns 130, whatever failed.
    return 130;
  }
  return failed ? worst : 0;
}

}  // namespace korva::cli
