/*
 * Runs the analysis engine on a saved project. It derives every file of a run from the project
 * path by swapping its extension, and refuses a project that is itself one of those outputs. It
 * then writes "names.dat", which lists those paths, into the run directory, loads the engine
 * library, calls its IKORVA export and removes the scratch files. RunEngine derives the files and
 * uses the project's directory, then hands over to RunEngineIn. RunEngineIn changes the process's
 * current directory and leaves it there, so the engine's fixed-name files land in it.
 */
#include "engine_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "dynlib.h"
#include "frame/run_status.h"

namespace fs = std::filesystem;

namespace korva {

RunFiles RunFiles::ForProject(const fs::path& project) {
  RunFiles f;
  // The path is made absolute so that parent_path is a real directory even for a bare "p.kv8d".
  // replace_extension swaps only the last extension, so "a.b.kv8d" gives "a.b.kv8o"; a name
  // without an extension gets one appended.
  f.project = fs::absolute(project).lexically_normal();
  auto with = [&](const char* ext) {
    fs::path p = f.project;
    p.replace_extension(ext);
    return p;
  };
  f.report = with(".kv8o");
  f.plot = with(".kv8p");
  f.messages = with(".kv8r");
  f.tz = with(".kv8z");
  f.tz_scratch = with(".kv8w");
  f.plot_scratch1 = with(".kv8t");
  f.plot_scratch2 = with(".kv8q");
  f.json = with(".json");
  f.pdf = with(".pdf");
  return f;
}

std::vector<RunOutput> RunOutputs(const RunFiles& f, const RunOptions& options, bool directoryFiles) {
  // The seven files every run writes; the three scratch entries share one label.
  std::vector<RunOutput> v = {{"report", f.report},
                              {"plot data", f.plot},
                              {"message file", f.messages},
                              {"t-z curves", f.tz},
                              {"scratch file", f.tz_scratch},
                              {"scratch file", f.plot_scratch1},
                              {"scratch file", f.plot_scratch2}};
  if (options.json) v.push_back({"JSON results", f.json});
  if (options.pdf) v.push_back({"calculation report", f.pdf});
  // These fixed names sit beside the project, so with the default directoryFiles a project named,
  // for example, "CHART.DAT" also counts as an output.
  if (directoryFiles) {
    const fs::path dir = f.project.parent_path();
    for (const char* name : {"names.dat", "CHART.DAT", "TZDATA.DAT", "TZDIAM.DAT"})
      v.push_back({std::string("run file ") + name, dir / name});
  }
  return v;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  // The lexical comparison matches a file that does not exist yet. equivalent() then catches links
  // and other spellings of an existing file. With the error_code overloads, a missing or
  // unreadable file gives false instead of throwing.
  const fs::path x = fs::absolute(a).lexically_normal(), y = fs::absolute(b).lexically_normal();
  if (x == y) return true;
  std::error_code ec;
  return fs::exists(x, ec) && fs::exists(y, ec) && fs::equivalent(x, y, ec);
}

std::string ProjectOutputClash(const RunFiles& files, const RunOptions& options) {
  for (const RunOutput& o : RunOutputs(files, options))
    if (SameFile(files.project, o.path)) {
      fs::path suggested = files.project;
      suggested.replace_extension(".kv8d");
      // A new name is suggested only when the ".kv8d" form names a different file than the project
      // itself.
      const bool rename = !SameFile(suggested, files.project);
      return "the project file " + files.project.string() + " is also the run's " + o.what + " (" +
             o.path.string() + "): the run would replace the project. Nothing was written; " +
             (rename ? "rename the project file, for example to " + suggested.filename().string() + "."
                     : "give the project file another name.");
    }
  return {};
}

void WriteNamesFile(const fs::path& directory, const RunFiles& f, const RunOptions& options) {
  const fs::path path = fs::absolute(directory).lexically_normal() / "names.dat";
  // errno is cleared so that a stale value is not reported; strerror is appended only when the
  // stream failure set it.
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    const int e = errno;
    throw std::runtime_error("cannot write the run file " + path.string() + " in the project's directory " +
                             path.parent_path().string() + (e ? std::string(": ") + std::strerror(e) : std::string()));
  }
  out << kProgramVersion << '\n' << kProjectFileFormat << '\n';
  for (const fs::path* p : {&f.project, &f.report, &f.plot, &f.messages, &f.tz, &f.tz_scratch,
                            &f.plot_scratch1, &f.plot_scratch2})
    out << p->string() << '\n';
  if (options.json) out << f.json.string() << '\n';
  // close() flushes the buffer, so a failed write only shows in the check that follows it.
  out.close();
  if (!out) {
    const int e = errno;
    throw std::runtime_error("cannot write the run file " + path.string() +
                             (e ? std::string(": ") + std::strerror(e) : std::string()));
  }
}

fs::path ProgramDirectory() {
  std::error_code ec;
  // The Linux link to the running executable; if it cannot be read, the current directory stands
  // in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return exe.parent_path();
}

namespace {

// The file `name` beside the executable (a build tree) or, when not there, in the installed
// directory `installed` (relative to the executable's directory; null when not configured);
// empty when neither has it.
fs::path BesideOrInstalled(const fs::path& name, const char* installed) {
  const fs::path dir = ProgramDirectory();
  std::error_code ec;
  if (fs::is_regular_file(dir / name, ec)) return dir / name;
  if (installed) {
    // `installed` is relative to the executable's directory; lexically_normal collapses its "..".
    const fs::path there = (dir / installed / name).lexically_normal();
    if (fs::is_regular_file(there, ec)) return there;
  }
  return {};
}

#ifdef KORVA_PRIVATE_LIBDIR
constexpr const char* kPrivateLibDir = KORVA_PRIVATE_LIBDIR;
#else
constexpr const char* kPrivateLibDir = nullptr;
#endif
#ifdef KORVA_DOCDIR
constexpr const char* kDocDir = KORVA_DOCDIR;
#else
constexpr const char* kDocDir = nullptr;
#endif

}  // namespace

fs::path EngineLibraryPath() {
  const fs::path found = BesideOrInstalled(kEngineLibraryName, kPrivateLibDir);
  // When neither place has the library, the path beside the executable is returned anyway, so that
  // the load error names it.
  return found.empty() ? ProgramDirectory() / kEngineLibraryName : found;
}

fs::path DocumentPath(const std::string& name) { return BesideOrInstalled(name, kDocDir); }

EngineRunResult RunEngine(const fs::path& library, const fs::path& project,
                          const std::function<void(std::int32_t)>& after_call,
                          const RunOptions& options) {
  const RunFiles files = RunFiles::ForProject(project);
  return RunEngineIn(library, files, files.project.parent_path(), after_call, options);
}

EngineRunResult RunEngineIn(const fs::path& library, const RunFiles& files, const fs::path& dir,
                            const std::function<void(std::int32_t)>& after_call,
                            const RunOptions& options) {
  // The clash is checked before the directory changes or anything is written.
  if (const std::string clash = ProjectOutputClash(files, options); !clash.empty())
    throw std::runtime_error(clash);
  // The library path is resolved before current_path changes; otherwise a relative path would
  // resolve against the new directory.
  const fs::path lib_path = fs::absolute(library);
  std::error_code ec;
  fs::current_path(dir, ec);
  if (ec) throw std::runtime_error("cannot enter " + dir.string() + ": " + ec.message());
  // "." is `dir`, which is now current.
  WriteNamesFile(".", files, options);

  EngineRunResult result;
  TDynamicLibrary lib(lib_path.string());
  using EntryPoint = std::int32_t (*)(std::int32_t);
  EntryPoint entry = nullptr;
  try {
    lib.Open();
    entry = reinterpret_cast<EntryPoint>(lib.FindProcedure("IKORVA"));
    if (!entry) result.error = lib_path.string() + " has no export IKORVA";
  } catch (const EInitError& e) {
    result.error = std::string(e.what()) + ": " + e.detail();
  } catch (const EDLLError& e) {
    result.error = std::string(e.what()) + ": " + lib_path.string();
  }
  // The function returns before IKORVA runs; "names.dat" stays in the directory.
  if (!entry) {
    result.outcome = EngineRunResult::kLibraryFailed;
    return result;
  }

  result.status = entry(1);
  // The engine has merged its scratch files into the results, whatever the run's end: they
  // go before anything else happens (the caller's messages, which wait for the user, or a
  // failure of what follows would leave them beside the project).
  for (const fs::path& p : {fs::path("TZDIAM.DAT"), files.tz_scratch, files.plot_scratch1,
                            files.plot_scratch2})
    fs::remove(p, ec);
  lib.Close();
  fs::remove("names.dat", ec);
  // The callback runs only after the cleanup, with the library already unloaded.
  if (after_call) after_call(result.status);
  return result;
}

std::string DescribeStatus(std::int32_t status) { return describe_run_status(status); }

}  // namespace korva
