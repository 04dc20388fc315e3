// The engine library as its clients use it (dlopen) and the batch runner.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/process.h"
#include "dynlib.h"
#include "engine_run.h"

namespace fs = std::filesystem;

namespace korva {
namespace {

using namespace test_process;

// Every EngineLibrary and RunEngine test below loads this one built engine library from kBin.
const fs::path kLibrary = kBin / kEngineLibraryName;
const fs::path kExample = kSource / "examples" / "clay-over-sand.kv8d";

// Makes the given directory the process's working directory for the object's lifetime and switches
// back in the destructor, so a test that moves into a temp directory does not leave later tests
// there. The old path is read before the switch. If fs::current_path(d) throws, the constructor
// does not complete and no switch-back runs.
class CurrentDir {
 public:
  explicit CurrentDir(const fs::path& d) : old_(fs::current_path()) { fs::current_path(d); }
  ~CurrentDir() { fs::current_path(old_); }

 private:
  // The working directory at construction, restored by the destructor.
  fs::path old_;
};

TEST(EngineLibrary, ExportsIkorvaAlone) {
  // nm -D --defined-only prints address, type letter and name. The awk filter keeps only type T,
  // D, B or W and prints the name, so the output must be exactly the single line "IKORVA\n".
  const Shell nm = sh("nm -D --defined-only " + q(kLibrary) + " | awk '$2 ~ /^[TDBW]$/ {print $3}'");
  ASSERT_EQ(nm.code, 0) << nm.out;
  EXPECT_EQ(nm.out, "IKORVA\n");
}

TEST(EngineLibrary, WrongModesReturnOneAndCreateNoFile) {
  const fs::path dir = temp_dir();
  // The empty temp directory is made current so that any file a refused call creates would land in
  // it and make fs::is_empty fail.
  CurrentDir cd(dir);
  TDynamicLibrary lib(kLibrary.string());
  lib.Open();
  // The symbol is cast to a function taking and returning int32_t. ASSERT_NE ends the test before
  // any call if the lookup gave null.
  auto ikorva = reinterpret_cast<std::int32_t (*)(std::int32_t)>(lib.FindProcedure("IKORVA"));
  ASSERT_NE(ikorva, nullptr);
  EXPECT_EQ(ikorva(0), 1);
  EXPECT_EQ(ikorva(2), 1);
  EXPECT_EQ(ikorva(-1), 1);
  EXPECT_TRUE(fs::is_empty(dir));
  lib.Close();
  fs::remove_all(dir);
}

TEST(EngineLibrary, WrapperReportsItsErrors) {
  // Each failure maps to its own exception type. A path that does not exist gives
  // EFileNotFoundError from Open. A lookup on a library that never opened gives EDLLNotOpenError.
  // A file that exists but is not a library gives EInitError.
  TDynamicLibrary missing("/nonexistent/libKorva2017_DLL.so");
  EXPECT_THROW(missing.Open(), EFileNotFoundError);
  EXPECT_THROW(missing.FindProcedure("IKORVA"), EDLLNotOpenError);
  const fs::path dir = temp_dir();
  std::ofstream(dir / "bad.so") << "not a library";
  TDynamicLibrary bad((dir / "bad.so").string());
  EXPECT_THROW(bad.Open(), EInitError);
  fs::remove_all(dir);
}

TEST(RunEngine, RunsTheExampleAndCleansUp) {
  const fs::path dir = temp_dir();
  fs::copy_file(kExample, dir / "example.kv8d");
  // The test restores the working directory itself after RunEngine, in case the run left it
  // changed.
  const fs::path old = fs::current_path();
  std::int32_t seen = -1;
  const EngineRunResult r =
      RunEngine(kLibrary, dir / "example.kv8d", [&](std::int32_t s) { seen = s; });
  fs::current_path(old);
  EXPECT_EQ(r.outcome, EngineRunResult::kRan);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(seen, 0);
  // After a run the project and its four result files remain, names.dat and the .kv8w, .kv8t and
  // .kv8q files are gone, and the project file is byte-for-byte unchanged.
  for (const char* kept : {"example.kv8d", "example.kv8o", "example.kv8p", "example.kv8r", "example.kv8z"})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  for (const char* gone : {"names.dat", "TZDIAM.DAT", "example.kv8w", "example.kv8t", "example.kv8q"})
    EXPECT_FALSE(fs::exists(dir / gone)) << gone;
  EXPECT_EQ(slurp(dir / "example.kv8d"), slurp(kExample));
  fs::remove_all(dir);
}

TEST(RunEngine, NamesFileHasTheTenLines) {
  const fs::path dir = temp_dir();
  const RunFiles f = RunFiles::ForProject(dir / "my project.kv8d");
  WriteNamesFile(dir, f);
  const std::string p = (dir / "my project").string();
  // Ten lines: the version, the count 8, then the eight paths in the order d, o, p, r, z, w, t, q.
  // Each path is the project path with its extension swapped. The space in "my project" appears as
  // is, with no quoting.
  EXPECT_EQ(slurp(dir / "names.dat"), "2017.8.1\n8\n" + p + ".kv8d\n" + p + ".kv8o\n" + p +
                                          ".kv8p\n" + p + ".kv8r\n" + p + ".kv8z\n" + p +
                                          ".kv8w\n" + p + ".kv8t\n" + p + ".kv8q\n");
  fs::remove_all(dir);
}

TEST(RunEngine, MissingExportLeavesNamesFileAndCallsNothing) {
  const fs::path dir = temp_dir();
  fs::copy_file(kExample, dir / "example.kv8d");
  const fs::path old = fs::current_path();
  // libm loads but has no IKORVA export, so the outcome is kLibraryFailed with the symbol named in
  // the error. names.dat already exists at that point, which shows it is written before the
  // lookup. No .kv8o appears because the engine was never called.
  const EngineRunResult r = RunEngine("/lib/x86_64-linux-gnu/libm.so.6", dir / "example.kv8d");
  fs::current_path(old);
  EXPECT_EQ(r.outcome, EngineRunResult::kLibraryFailed);
  EXPECT_NE(r.error.find("IKORVA"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "names.dat"));
  EXPECT_FALSE(fs::exists(dir / "example.kv8o"));
  fs::remove_all(dir);
}

TEST(BatchRunner, RunsAProjectAndPrintsItsFiles) {
  const fs::path dir = temp_dir();
  fs::copy_file(kExample, dir / "ex.kv8d");
  // The run starts from / with an absolute project path, so the results must appear beside the
  // project, and names.dat must not be left there.
  const Shell r = sh("cd / && " + q(kRunner) + " " + q(dir / "ex.kv8d"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("KORVA run status 0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find((dir / "ex.kv8o").string()), std::string::npos) << r.out;
  const std::string report = slurp(dir / "ex.kv8o");
  EXPECT_NE(report.find("KORVA for Windows, Version 2017.8.1"), std::string::npos);
  EXPECT_NE(report.find("Name of input data file     : ex.kv8d"), std::string::npos);
  EXPECT_NE(report.find("Time and Date of Analysis"), std::string::npos);
  EXPECT_NE(report.find("Example 1: 3 ft drilled shaft"), std::string::npos);
  for (const char* ext : {".kv8p", ".kv8r", ".kv8z"}) EXPECT_TRUE(fs::exists(dir / ("ex" + std::string(ext))));
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
  fs::remove_all(dir);
}

TEST(BatchRunner, EveryBundledExampleRunsCleanly) {
  for (const auto& entry : fs::directory_iterator(kSource / "examples")) {
    if (entry.path().extension() != ".kv8d") continue;
    const fs::path dir = temp_dir();
    fs::copy_file(entry.path(), dir / "p.kv8d");
    const Shell r = sh(q(kRunner) + " " + q(dir / "p.kv8d"));
    EXPECT_EQ(r.code, 0) << entry.path() << "\n" << r.out;
    for (const char* ext : {".kv8o", ".kv8p", ".kv8r", ".kv8z"}) {
      const std::string text = slurp(dir / ("p" + std::string(ext)));
      // The trailing space in "inf " keeps ordinary words such as "information" from counting as
      // an infinity.
      for (const char* bad : {"nan", "NaN", "Infinity", "inf "})
        EXPECT_EQ(text.find(bad), std::string::npos) << entry.path() << ext << " holds " << bad;
    }
    fs::remove_all(dir);
  }
}

TEST(BatchRunner, ReportsBadUseWithExitCodeTwo) {
  const fs::path dir = temp_dir();
  fs::copy_file(kExample, dir / "ex.kv8d");
  const struct {
    std::string args;
    int code;
    const char* text;
  } cases[] = {
      {"--help", 0, "Usage: korva2017-run"},
      {"--version", 0, "korva2017-run 2017.8.1"},
      {"", 2, "Usage"},
      {"--frobnicate x.kv8d", 2, "unknown option"},
      {q(dir / "missing.kv8d"), 2, "project file not found"},
      {"--library /nonexistent.so " + q(dir / "ex.kv8d"), 2, "engine library not found"},
      {"--library /lib/x86_64-linux-gnu/libm.so.6 " + q(dir / "ex.kv8d"), 2, "no export IKORVA"},
  };
  for (const auto& c : cases) {
    const Shell r = sh(q(kRunner) + " " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << c.args << "\n" << r.out;
    // One line of error for the failures.
    if (c.code == 2 && c.args != "") {
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
  }
  fs::remove_all(dir);
}

TEST(BatchRunner, EngineStatusBecomesTheExitCode) {
  const fs::path dir = temp_dir();
  // The word "five" where a number belongs makes the engine report status 9, and the runner exits
  // with 19. The project file must be left exactly as written.
  std::ofstream(dir / "bad.kv8d") << "Broken\n1\n2 1 1 five\n";
  const Shell r = sh(q(kRunner) + " " + q(dir / "bad.kv8d"));
  EXPECT_EQ(r.code, 19) << r.out;
  EXPECT_NE(r.out.find("status 9"), std::string::npos) << r.out;
  EXPECT_NE(slurp(dir / "bad.kv8r").find("\"five\" IS NOT A NUMBER"), std::string::npos);
  EXPECT_EQ(slurp(dir / "bad.kv8d"), "Broken\n1\n2 1 1 five\n");
  fs::remove_all(dir);
}

TEST(BatchRunner, CheckAndUpgradeProjectFiles) {
  const fs::path fixtures = kSource / "tests" / "fixtures" / "project";
  const fs::path dir = temp_dir();
  for (const char* f : {"old-2012.kvd", "old-60.kvd"}) fs::copy_file(fixtures / f, dir / f);
  fs::copy_file(kExample, dir / "ex.kv8d");
  std::ofstream(dir / "broken.kv8d") << "t\r\n1 \r\n2 1 1 1 1 2 0 0 0 0 0\r\n3 0 x 0 0 0 0\r\n";
  std::string too_many = "t\r\n1 \r\n2 1 1 1 1 2 0 0 0 0 0\r\n3 0 0 0 0 0 0\r\n31 10 60 2 3\r\n";
  for (int k = 1; k <= 31; ++k) too_many += std::to_string(2) + " " + std::to_string(k) + " \r\n0 120 0.0 1000 0 0 0 1 1 \r\n0 120 0.0 1000 0 0 0 1 1 \r\n0 0\r\n";
  std::ofstream(dir / "layers.kv8d") << too_many;
  // These are the two files that failing commands read or name as a target: broken.kv8d as an
  // upgrade source, and old-60.kvd as a target that would replace itself. Both must be unchanged
  // at the end.
  const std::string before = slurp(dir / "broken.kv8d") + slurp(dir / "old-60.kvd");

  const struct {
    std::string args;
    int code;
    const char* text;
  } cases[] = {
      {"--check " + q(dir / "ex.kv8d"), 0, "ok"},
      {"--check " + q(dir / "old-2012.kvd"), 0, "ok"},
      {"--check " + q(dir / "old-60.kvd"), 0, "ok"},
      {"--check " + q(dir / "broken.kv8d"), 2, "Error on Line 4 Item 3 A floating point number was expected"},
      {"--check " + q(dir / "layers.kv8d"), 2, "31 SOIL LAYERS"},
      {"--check " + q(dir / "missing.kv8d"), 2, "not found"},
      {"--upgrade " + q(dir / "old-60.kvd") + " " + q(dir / "new60.kv8d"), 0, "written"},
      {"--upgrade " + q(dir / "old-2012.kvd") + " " + q(dir / "new2012.kv8d") + " --layout 2012", 0, "written"},
      {"--check " + q(dir / "new60.kv8d"), 0, "ok"},
      {"--upgrade " + q(dir / "broken.kv8d") + " " + q(dir / "never.kv8d") + " --layout 6.0", 2, "expected"},
      {"--upgrade " + q(dir / "old-60.kvd") + " " + q(dir / "old-60.kvd"), 2, "must not replace"},
      {"--upgrade " + q(dir / "old-60.kvd") + " " + q(dir / "x.kv8d") + " --layout 7", 2, "unknown layout"},
  };
  for (const auto& c : cases) {
    const Shell r = sh(q(kRunner) + " " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << c.args << "\n" << r.out;
  }
  // A refused upgrade must leave no partial output file behind.
  EXPECT_FALSE(fs::exists(dir / "never.kv8d"));
  EXPECT_EQ(slurp(dir / "broken.kv8d") + slurp(dir / "old-60.kvd"), before);
  // The upgraded file is in the current layout and runs.
  EXPECT_EQ(slurp(dir / "new60.kv8d").substr(0, 30), "Old 6.0 project: one clay laye");
  const Shell run = sh(q(kRunner) + " " + q(dir / "new60.kv8d"));
  EXPECT_EQ(run.code, 0) << run.out;
  fs::remove_all(dir);
}

// The text after the fixed layout (the example's 14 lines): --check reads the section in any
// spelling and with any line ends, refuses other text by its line, and names a key this
// version does not know as a warning; the run writes that warning into its message file.
TEST(BatchRunner, CheckReadsTheSettingsSectionAndNamesWhatItDoesNotUse) {
  const fs::path dir = temp_dir();
  const std::string example = slurp(kExample);
  // The section header uses a doubled space and mixed case, the end line is in title case, and
  // every \n becomes \r. The check must still accept the file and report "ok".
  std::string cr_only = example + "\n[korva  settings]\nversion = 1\nreport.client = Harbour\n[End Korva Settings]\n";
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  std::ofstream(dir / "cr.kv8d") << "\xEF\xBB\xBF" + cr_only;
  std::ofstream(dir / "loose.kv8d") << example + "\nscour_depth = 7\n";
  std::ofstream(dir / "after.kv8d") << example + "[KORVA SETTINGS]\nversion = 1\n[END KORVA SETTINGS]\nchecked\n";
  std::ofstream(dir / "typo.kv8d") << example + "[KORVA SETTINGS]\nversion = 1\nscour_dpeth = 7\n[END KORVA SETTINGS]\n";
  const struct {
    const char* file;
    int code;
    const char* text;
  } cases[] = {
      {"cr.kv8d", 0, "ok\n"},
      {"loose.kv8d", 2, "line 16: \"scour_depth = 7\" is a setting outside the settings section"},
      {"after.kv8d", 2, "line 18: \"checked\" follows the end line \"[END KORVA SETTINGS]\""},
      {"typo.kv8d", 0, "typo.kv8d: warning: line 17: the key \"scour_dpeth\" is not known to this version; it is "
                       "kept but not used\nok\n"},
  };
  for (const auto& c : cases) {
    const std::string before = slurp(dir / c.file);
    const Shell r = sh(q(kRunner) + " --check " + q(dir / c.file));
    EXPECT_EQ(r.code, c.code) << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << c.file << "\n" << r.out;
    // --check must never rewrite the file it reads, whether it passes or fails.
    EXPECT_EQ(slurp(dir / c.file), before) << c.file;
  }
  // A file with only an unknown key runs with exit code 0, and the warning is written in upper
  // case into the .kv8r message file. The misplaced setting is refused by the run with exit code
  // 19, and its reason also goes into .kv8r.
  const Shell run = sh(q(kRunner) + " -q " + q(dir / "typo.kv8d"));
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(slurp(dir / "typo.kv8r").find("LINE 17: THE KEY \"SCOUR_DPETH\" IS NOT KNOWN TO THIS VERSION"),
            std::string::npos);
  const Shell refused = sh(q(kRunner) + " -q " + q(dir / "loose.kv8d"));
  EXPECT_EQ(refused.code, 19) << refused.out;
  EXPECT_NE(slurp(dir / "loose.kv8r").find("LINE 16: \"SCOUR_DEPTH = 7\" IS A SETTING OUTSIDE"), std::string::npos);
  fs::remove_all(dir);
}

TEST(BatchRunner, OutputIsTheSameUnderAnyLocale) {
  const fs::path dir = temp_dir();
  fs::copy_file(kExample, dir / "ex.kv8d");
  std::string outputs[2];
  const char* locales[] = {"C", "de_DE.UTF-8"};
  for (int i = 0; i < 2; ++i) {
    // Both runs get the same SOURCE_DATE_EPOCH, so the report's time stamp cannot differ between
    // them. The German locale uses a decimal comma in C library number formatting, so equal output
    // shows that the results do not follow LC_ALL.
    const Shell r = sh("SOURCE_DATE_EPOCH=1765324800 LC_ALL=" + std::string(locales[i]) + " " +
                       q(kRunner) + " " + q(dir / "ex.kv8d"));
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* ext : {".kv8o", ".kv8p", ".kv8r", ".kv8z"}) outputs[i] += slurp(dir / ("ex" + std::string(ext)));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korva
