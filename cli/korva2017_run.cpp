// korva2017-run: runs the KORVA analysis engine on a project file from the shell.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <chrono>
#include <string>

#include <QGuiApplication>
#include <QHashFunctions>

#include "batch_run.h"
#include "calc_report.h"
#include "engine_run.h"
#include "project_check.h"
#include "project_file.h"
#include "report_reader.h"

namespace fs = std::filesystem;

namespace {

// Exit codes: 0 complete; 2 the runner itself failed (usage, project, library);
// 10 + the engine's status when the engine ended with a status other than 0.
constexpr int kExitUsage = 2;
// The analysis ran, but the calculation report (--pdf) could not be written.
constexpr int kExitReport = 3;
// An engine status is offset by this base so it cannot be confused with 2 or 3: status 17 (need
// another soil layer) exits as 27.
constexpr int kExitStatusBase = 10;

// A reader's message on one line: its line breaks ("\r", as the program's message boxes
// take them) become blanks.
std::string OneLine(std::string text) {
  // Each "\r" or "\n" becomes one blank, so "a\r\nb" turns into "a  b" with two blanks; the length
  // never changes.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

void usage(std::FILE* to) {
  std::fprintf(to,
               "Usage: korva2017-run [--library PATH] [-q] [--json] [--pdf] [--paper a4|letter] PROJECT.kv8d\n"
               "       korva2017-run [-j N] [--library PATH] [--json] [--pdf] [--paper a4|letter]\n"
               "                     PROJECT...\n"
               "       korva2017-run --check FILE\n"
               "       korva2017-run --upgrade OLD.kvd NEW.kv8d [--layout 2012|6.0]\n"
               "\n"
               "Runs the KORVA drilled-shaft analysis on a project file. The engine writes\n"
               "its results beside the project:\n"
               "  .kv8o  report            .kv8p  plot data for the program's graphs\n"
               "  .kv8r  run-time messages  .kv8z  t-z and Q-w curves\n"
               "\n"
               "--check reads a project file (any layout, chosen by extension and content) and\n"
               "prints \"ok\" or the first problem with its line and item; settings it keeps but\n"
               "does not use (keys this version does not know) are warnings on standard error,\n"
               "with their lines. --upgrade reads an older project file and writes it in the\n"
               "current layout. Neither alters its input.\n"
               "\n"
               "Options:\n"
               "  --library PATH  engine library to load (default: %s beside this program,\n"
               "                  else the one installed with it)\n"
               "  --json          also write the results as JSON, PROJECT.json beside the project\n"
               "                  (see docs/results-json.md)\n"
               "  --pdf           after the run, write the calculation report PROJECT.pdf beside\n"
               "                  the project: summary, input, tables, graphs, elevation and the\n"
               "                  whole report; also when the engine ended with a status other\n"
               "                  than 0\n"
               "  --paper SIZE    paper of the PDF: a4 or letter (default: letter for English\n"
               "                  units, a4 for SI)\n"
               "  -q, --quiet     do not echo the report on standard output\n"
               "  -j N, --jobs N  with several projects: at most N runs at a time (default: the\n"
               "                  number of processors)\n"
               "  --help          show this help\n"
               "  --version       show the version\n"
               "\n"
               "The results move beside the project together, once everything asked for is\n"
               "complete: an interrupted run, or a PDF that could not be written, leaves the\n"
               "previous results as they were. A project whose name one of the run's files\n"
               "would take (p.kv8o, p.kv8p, p.kv8r, p.kv8z, p.json with --json, p.pdf with\n"
               "--pdf, names.dat ...) is refused before anything is written.\n"
               "\n"
               "Exit status: 0 when the analysis ran to its end; 2 when the project, the\n"
               "engine library or its entry point is missing, or the project is refused; 3\n"
               "when the run ended but the PDF could not be written (nothing was replaced);\n"
               "otherwise 10 + the engine's run status (12, 14: beyond the strength curve;\n"
               "17: need another soil layer; 18: run files could not be set up; 19: project\n"
               "file could not be analysed); 130 when interrupted.\n"
               "\n"
               "Several projects: each runs in a process of its own, in a private directory, so\n"
               "that projects in one directory do not disturb each other; its results are those\n"
               "of the project run alone. The report is not echoed. CHART.DAT and TZDATA.DAT,\n"
               "one per directory, are those of the run that finished last. One line per\n"
               "project (status, design length, QU and the allowable or factored total) and a\n"
               "total follow. Projects whose files would meet (a.kv8d and a.kvd in one\n"
               "directory, or one project given twice) are refused before any run starts.\n"
               "Exit status: 0 when every run completed, else the largest exit status of a\n"
               "failed run; 130 when interrupted (Ctrl+C), which stops the runs: a project\n"
               "either has all the results of its new run or keeps all its previous ones, and\n"
               "the summary says which.\n",
               korva::kEngineLibraryName);
}

// The file is first vetted by ProjectFileProblem; only a file that passes it is parsed. Warnings
// go to standard error whether or not a problem follows, and they never change the exit status: 0
// only when CheckProject reports no problem, else kExitUsage.
int check(const std::string& file) {
  if (const std::string problem = korva::project::ProjectFileProblem(file); !problem.empty()) {
    std::fprintf(stderr, "korva2017-run: %s\n", problem.c_str());
    return kExitUsage;
  }
  const korva::project::CheckResult r = korva::project::CheckProject(file);
  for (const std::string& w : r.warnings) std::fprintf(stderr, "%s: warning: %s\n", file.c_str(), OneLine(w).c_str());
  if (r.problem.empty()) {
    std::printf("ok\n");
    return 0;
  }
  std::fprintf(stderr, "%s: %s\n", file.c_str(), OneLine(r.problem).c_str());
  return kExitUsage;
}

// Reads `from` with the filter chosen by its content or by `layout`, then writes it with Save to
// `to`; every failure exits with kExitUsage and leaves `from` untouched.
int upgrade(const std::string& from, const std::string& to, const std::string& layout) {
  namespace kp = korva::project;
  std::error_code ec;
  if (const std::string problem = kp::ProjectFileProblem(from); !problem.empty()) {
    std::fprintf(stderr, "korva2017-run: %s\n", problem.c_str());
    return kExitUsage;
  }
  // equivalent is asked only when `to` exists, since it needs both paths to exist; a new file name
  // skips the check.
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) {
    std::fprintf(stderr, "korva2017-run: the new file must not replace the old one: %s\n", to.c_str());
    return kExitUsage;
  }
  // The detected filter is the default; "--layout 2012" or "--layout 6.0" overrides it, and an
  // empty `layout` keeps the detected one.
  int filter = kp::DetectFilter(from);
  if (layout == "2012") filter = kp::kFilter2012;
  else if (layout == "6.0") filter = kp::kFilter60;
  else if (!layout.empty()) {
    std::fprintf(stderr, "korva2017-run: unknown layout %s (2012 or 6.0)\n", layout.c_str());
    return kExitUsage;
  }
  kp::Project project;
  const kp::ReadResult r = kp::CreateFromFile(project, from, filter);
  if (!r.ok()) {
    std::fprintf(stderr, "%s: %s\n", from.c_str(), OneLine(r.error).c_str());
    return kExitUsage;
  }
  try {
    // Save reports failure by throwing; the message is passed on as it stands.
    kp::Save(project, to);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korva2017-run: %s\n", e.what());
    return kExitUsage;
  }
  std::printf("written %s\n", to.c_str());
  return 0;
}

}  // namespace

// Writes the calculation report `pdf` from the project `projectFile` and the files of the run
// that started at `started`, found beside `results` (the project's name in the directory
// where the run wrote them). Returns the number of pages, 0 when nothing was written.
int writePdf(const fs::path& projectFile, const fs::path& results, const fs::path& pdf, int status,
             korva::report::TPaper paper, fs::file_time_type started) {
  namespace kp = korva::project;
  // The project file is read again here because the report draws its input pages from the project,
  // while the results come from the files beside `results`.
  kp::Project project;
  const kp::ReadResult r = kp::CreateFromFile(project, projectFile.string(), kp::DetectFilter(projectFile.string()));
  if (!r.ok()) {
    std::fprintf(stderr, "korva2017-run: no PDF: %s\n", OneLine(r.error).c_str());
    return 0;
  }
  // The PDF is drawn without a display; a fixed hash seed keeps the order in which the
  // fonts are written, so that the same project gives the same bytes.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own diagnostics (such as a missing XDG_RUNTIME_DIR) are not the runner's to report:
  // standard error carries only what the runner has to say.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QHashSeed::setDeterministicGlobalSeed();
  // QGuiApplication keeps references to argc and argv for its whole life, so both are locals that
  // outlive `app`, and argv points at a writable copy of the name rather than at a string literal.
  int argc = 1;
  char name[] = "korva2017-run";
  char* argv[] = {name, nullptr};
  // `app` must stay alive across WriteCalculationReport, which draws with Qt; it is destroyed when
  // the function returns.
  QGuiApplication app(argc, argv);
  korva::report::TReportRequest request;
  request.Status = status;
  request.Paper = paper;
  // The run's start time lets the report tell the files of this run from older ones found at the
  // same names.
  request.NotBefore = started;
  request.ResultsFile = results.string();
  const korva::report::TReportResult w =
      korva::report::WriteCalculationReport(project, projectFile.string(), request, pdf.string());
  if (!w.Ok) {
    std::fprintf(stderr, "korva2017-run: the PDF could not be written: %s\n", OneLine(w.Error).c_str());
    return 0;
  }
  return w.Pages;
}

namespace {

// The private directory of a single run, removed when an interruption ends the run before
// its results were moved beside the project: the previous results stay as they were. The
// handler only makes system calls that are safe in a signal handler.
char gPrivateDir[4096] = {0};

void removePrivateDirectory() {
  // An empty path means this process made no private directory of its own: either none was made
  // yet, or the directory came from --private-dir and belongs to the batch that gave it.
  if (!gPrivateDir[0]) return;
  const int dir = ::open(gPrivateDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char buf[4096];
    for (;;) {
      // Entries are read with the raw getdents64 call into a stack buffer, with no allocation; the
      // loop ends on 0 (end of directory) or on an error.
      const long n = ::syscall(SYS_getdents64, dir, buf, sizeof buf);
      if (n <= 0) break;
      for (long off = 0; off < n;) {
        // Mirrors the kernel's linux_dirent64 record: 8-byte inode, 8-byte offset, 2-byte record
        // length, 1-byte type, then the name ending in NUL. `reclen` covers the name and its
        // padding, so adding it reaches the next record; the buffer is aligned to 8 for the 64-bit
        // fields.
        struct Entry {
          unsigned long long ino;
          long long off;
          unsigned short reclen;
          unsigned char type;
          char name[1];
        };
        const auto* e = reinterpret_cast<const Entry*>(buf + off);
        // "." and ".." are skipped; any other entry is unlinked.
        const bool dot = e->name[0] == '.' && (e->name[1] == 0 || (e->name[1] == '.' && e->name[2] == 0));
        // With flags 0, unlinkat removes non-directories only, and its result is not checked;
        // rmdir below succeeds only once the directory is empty.
        if (!dot) ::unlinkat(dir, e->name, 0);
        off += e->reclen;
      }
    }
    ::close(dir);
  }
  ::rmdir(gPrivateDir);
}

// Installed for SIGINT, SIGTERM and SIGHUP. It removes the private directory, so the previous
// results beside the project stay, then writes the fixed message with write(2) and leaves with
// _exit, which runs no atexit handlers and flushes no stdio buffers. Status 130 is the shell's 128
// + SIGINT.
extern "C" void interrupted(int) {
  removePrivateDirectory();
  static const char text[] = "korva2017-run: interrupted; the project's previous results are kept\n";
  [[maybe_unused]] const auto n = ::write(2, text, sizeof text - 1);
  ::_exit(130);
}

}  // namespace

int main(int argc, char** argv) {
  std::string project;
  std::string library;
  bool pdf = false;
  bool json = false;
  korva::report::TPaper paper = korva::report::TPaper::Automatic;
  // Several projects run as a batch; each run of a batch is this program on one project
  // with --private-dir, its engine working in that directory.
  korva::cli::BatchOptions batch;
  bool quiet = false;
  std::string privateDir;
  // Options are read in order. --help, --version, --check and --upgrade end the loop at once;
  // every other argument either sets an option or is taken as a project.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("korva2017-run %s\n", korva::kProgramVersion);
      return 0;
    }
    if (arg == "--check") {
      // --check must be followed by exactly one argument and nothing after it: "korva2017-run
      // --check a.kv8d" has i = 1 and argc = 3.
      if (i + 2 != argc) {
        std::fprintf(stderr, "korva2017-run: --check takes one file (try --help)\n");
        return kExitUsage;
      }
      return check(argv[i + 1]);
    }
    if (arg == "--upgrade") {
      std::string layout;
      // Either exactly OLD NEW (i + 3 == argc) or OLD NEW --layout X (i + 5 == argc), e.g. i = 1
      // and argc = 6 for "--upgrade a.kvd b.kv8d --layout 6.0".
      if (i + 5 == argc && std::string(argv[i + 3]) == "--layout") layout = argv[i + 4];
      else if (i + 3 != argc) {
        std::fprintf(stderr, "korva2017-run: --upgrade takes OLD NEW [--layout 2012|6.0] (try --help)\n");
        return kExitUsage;
      }
      return upgrade(argv[i + 1], argv[i + 2], layout);
    }
    if (arg == "--library" && i + 1 < argc) {
      library = argv[++i];
      // Children get the library as an absolute path, so it names the same file whatever their
      // current directory is.
      batch.childArgs.insert(batch.childArgs.end(), {"--library", fs::absolute(library).string()});
    } else if (arg == "-j" || arg.rfind("--jobs", 0) == 0 || (arg.size() > 2 && arg.rfind("-j", 0) == 0)) {
      std::string n = arg == "-j" || arg == "--jobs" ? (i + 1 < argc ? argv[++i] : "")
                      : arg.rfind("--jobs=", 0) == 0 ? arg.substr(7) : arg.substr(2);
      char* end = nullptr;
      // An empty value gives 0 without calling strtol; 0 fails the range check first, so `end` is
      // read only after strtol has set it.
      const long v = n.empty() ? 0 : std::strtol(n.c_str(), &end, 10);
      // Only whole numbers from 1 to 1024 pass: "-j4x" leaves `end` on 'x' and is refused, and so
      // is "-j0".
      if (v < 1 || v > 1024 || *end != '\0') {
        std::fprintf(stderr, "korva2017-run: -j takes the number of runs at a time (try --help)\n");
        return kExitUsage;
      }
      batch.jobs = static_cast<unsigned>(v);
    } else if (arg == "-q" || arg == "--quiet") {
      quiet = true;
    } else if (arg == "--private-dir" && i + 1 < argc) {
      // The private directory given by a batch to each child run; it is not passed on to children,
      // since only this process's own options are forwarded.
      privateDir = argv[++i];
    } else if (arg == "--json") {
      json = true;
      batch.childArgs.push_back(arg);
    } else if (arg == "--pdf") {
      pdf = true;
      batch.childArgs.push_back(arg);
    } else if (arg == "--paper") {
      // A missing value or a name PaperFromName does not know both give no paper and end with
      // kExitUsage.
      const auto p = i + 1 < argc ? korva::report::PaperFromName(argv[i + 1]) : std::nullopt;
      if (!p) {
        std::fprintf(stderr, "korva2017-run: --paper takes a4 or letter (try --help)\n");
        return kExitUsage;
      }
      paper = *p;
      batch.childArgs.insert(batch.childArgs.end(), {arg, argv[i + 1]});
      ++i;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "korva2017-run: unknown option %s (try --help)\n", arg.c_str());
      return kExitUsage;
    } else {
      batch.projects.push_back(arg);
    }
  }
  if (batch.projects.empty()) {
    usage(stderr);
    return kExitUsage;
  }
  // With several projects the batch takes over, so only the library given here is checked; without
  // --library each child finds its own default.
  if (batch.projects.size() > 1) {
    if (!privateDir.empty()) {
      std::fprintf(stderr, "korva2017-run: --private-dir takes one project\n");
      return kExitUsage;
    }
    std::error_code ec;
    if (!library.empty() && !fs::is_regular_file(library, ec)) {
      std::fprintf(stderr, "korva2017-run: engine library not found: %s\n", library.c_str());
      return kExitUsage;
    }
    // The batch needs json and pdf itself, for BatchClashes, besides passing them on in childArgs.
    batch.run = korva::RunOptions{json, pdf};
    return korva::cli::RunBatch(batch);
  }
  project = batch.projects.front();

  std::error_code ec;
  if (const std::string problem = korva::project::ProjectFileProblem(project); !problem.empty()) {
    std::fprintf(stderr, "korva2017-run: %s\n", problem.c_str());
    return kExitUsage;
  }
  // Without --library, the default location from EngineLibraryPath is used; a given path is made
  // absolute before the check.
  const fs::path lib = library.empty() ? korva::EngineLibraryPath()
                                       : fs::absolute(library);
  if (!fs::is_regular_file(lib, ec)) {
    std::fprintf(stderr, "korva2017-run: engine library not found: %s\n", lib.c_str());
    return kExitUsage;
  }

  try {
    // ForProject and the steps after it may throw; the catch at the end removes the private
    // directory and exits with kExitUsage.
    const korva::RunFiles files = korva::RunFiles::ForProject(project);
    const korva::RunOptions options{json, pdf};
    // A project that one of the run's own files would replace is refused before anything
    // is written.
    if (const std::string clash = korva::ProjectOutputClash(files, options); !clash.empty()) {
      std::fprintf(stderr, "korva2017-run: %s\n", clash.c_str());
      return kExitUsage;
    }
    // The run works in a private directory beside the project (a batch gives its own); the
    // results move beside the project together when everything asked for is complete, so
    // that an interruption or a failed PDF leaves the previous results as they were.
    fs::path work = privateDir;
    if (work.empty()) {
      std::string tmpl = (files.project.parent_path() / ".korva-run-XXXXXX").string();
      // The length check comes first, so no directory is made whose path could not fit in
      // gPrivateDir with its terminating NUL: a template of 4096 characters or more is refused.
      // mkdtemp replaces the XXXXXX in `tmpl` in place.
      if (tmpl.size() >= sizeof gPrivateDir || !::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "korva2017-run: cannot make a private directory in %s: %s\n",
                     files.project.parent_path().c_str(), std::strerror(errno));
        return kExitUsage;
      }
      work = tmpl;
      // The path is recorded before the handlers are installed, so an interruption arriving at any
      // point afterwards finds the directory to remove. Handlers are installed only for a
      // directory this process made.
      std::memcpy(gPrivateDir, tmpl.c_str(), tmpl.size() + 1);
      struct sigaction sa {};
      sa.sa_handler = interrupted;
      sigemptyset(&sa.sa_mask);
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    }
    // The project's name inside the private directory, e.g. "/data/.korva-run-ab12cd/site.kv8d";
    // the run's outputs sit beside this name with their own extensions.
    const fs::path staged = fs::absolute(work).lexically_normal() / files.project.filename();
    // File times are kept at a coarser step on some file systems: a second of slack.
    const fs::file_time_type started = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    korva::EngineRunResult r;
    {
      // Standard output is silenced only with -q, and only for the engine run; the scope ends
      // before the status line is printed.
      korva::cli::StdoutSilenced silenced(quiet);
      r = korva::cli::RunEngineInPrivateDirectory(lib, files.project, work, options);
    }
    // Signals are held before the removal so that the handler cannot start removing the same
    // directory while this call is part way through it.
    if (r.outcome == korva::EngineRunResult::kLibraryFailed) {
      korva::cli::HoldInterruptions();
      removePrivateDirectory();
      std::fprintf(stderr, "korva2017-run: %s\n", r.error.c_str());
      return kExitUsage;
    }
    // Whatever the run left in stdout's buffer is written before the status line, so the two
    // cannot interleave.
    std::fflush(stdout);
    std::printf("\nKORVA run status %d: %s\n", r.status, korva::DescribeStatus(r.status).c_str());
    const fs::path stagedReport = fs::path(staged).replace_extension(".kv8o");
    for (const std::string& w : korva::report::ReportWarnings(stagedReport))
      std::printf("  warning: %s\n", w.c_str());
    int pages = 0;
    if (pdf) pages = writePdf(files.project, staged, fs::path(staged).replace_extension(".pdf"), r.status, paper, started);
    // From here an interruption no longer discards the run: the results are either all moved or,
    // on a problem below, all dropped.
    korva::cli::HoldInterruptions();
    // Everything asked for is complete, and every result can take its place beside the
    // project; otherwise nothing is replaced (a new report beside the previous run's PDF
    // would mix two runs).
    std::string problem = pdf && pages == 0 ? "the PDF could not be written" : "";
    if (problem.empty()) {
      if (const std::string p = korva::cli::PublishProblem(work, files.project); !p.empty())
        problem = (pdf && p.rfind(files.pdf.string(), 0) == 0 ? "the PDF could not be written: " : "") + p;
    }
    if (!problem.empty()) {
      removePrivateDirectory();
      // When the PDF itself failed, writePdf has already given the reason, so only the closing
      // line is printed.
      if (pages > 0 || !pdf) std::fprintf(stderr, "korva2017-run: %s\n", problem.c_str());
      std::fprintf(stderr, "korva2017-run: nothing was replaced: the project's previous results are kept\n");
      // 3 for any PDF failure, whether in writing or in taking its place beside the project; 2 for
      // any other problem that stops the results from moving.
      return pdf && problem.rfind("the PDF could not be written", 0) == 0 ? kExitReport : kExitUsage;
    }
    korva::cli::PublishResults(work, files.project);
    // After the move the directory holds at most leftovers of the run, and the recorded path makes
    // it removable here.
    removePrivateDirectory();
    const std::pair<const char*, const fs::path*> outputs[] = {
        {"report", &files.report},   {"plot data", &files.plot}, {"messages", &files.messages},
        {"t-z curves", &files.tz},   {"json", &files.json},      {"pdf", &files.pdf}};
    for (const auto& [what, path] : outputs) {
      // JSON and PDF are listed only when asked for, so a file left beside the project by an
      // earlier run is not shown as one of this run's results.
      if ((path == &files.json && !json) || (path == &files.pdf && !pdf)) continue;
      if (!fs::exists(*path, ec)) continue;
      if (path == &files.pdf) std::printf("  %-10s %s (%d pages)\n", what, path->c_str(), pages);
      else std::printf("  %-10s %s\n", what, path->c_str());
    }
    // A run with a nonzero engine status still has its results published; only the exit status
    // reports it, as 10 + the status.
    if (r.status != 0) {
      std::fprintf(stderr, "korva2017-run: the analysis ended with status %d (%s); see %s\n",
                   r.status, korva::DescribeStatus(r.status).c_str(), files.messages.c_str());
      return kExitStatusBase + r.status;
    }
    return 0;
  } catch (const std::exception& e) {
    // Signals are held first, as above, so the handler and this removal never work on the
    // directory at once.
    korva::cli::HoldInterruptions();
    removePrivateDirectory();
    std::fprintf(stderr, "korva2017-run: %s\n", e.what());
    return kExitUsage;
  }
}
