// The runner never loses a file and says what it computed: a project that its own results
// would replace is refused, projects of a batch whose files would meet are refused before any
// run, an interrupted run leaves each project with all its new results or all its previous
// ones, a design depth the profile cannot carry is a warning everywhere the results go, and
// a damaged file is reported with the line where its data end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "common/process.h"

extern char** environ;

namespace fs = std::filesystem;

namespace korva {
namespace {

using namespace test_process;

const fs::path kExample = kSource / "examples" / "clay-over-sand.kv8d";

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(RunSafety, AProjectNamedLikeOneOfItsOwnResultsIsRefusedAndKept) {
  const struct {
    const char* name;
    const char* options;
  } cases[] = {{"p.kv8o", ""},          {"p.kv8p", ""},          {"p.kv8r", ""},
               {"p.kv8z", ""},          {"p.kv8w", ""},          {"p.json", "--json"},
               {"p.pdf", "--pdf"},      {"names.dat", ""},       {"CHART.DAT", ""},
               {"TZDATA.DAT", ""}};
  for (const auto& c : cases) {
    const fs::path dir = temp_dir();
    fs::copy_file(kExample, dir / c.name);
    const std::string before = slurp(dir / c.name);
    const Shell r = sh(q(kRunner) + " -q " + c.options + " " + q(dir / c.name));
    EXPECT_EQ(r.code, 2) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find("the project file " + (dir / c.name).string() + " is also the run's"), std::string::npos)
        << r.out;
    EXPECT_EQ(slurp(dir / c.name), before) << c.name;
    EXPECT_EQ(Names(dir), std::set<std::string>{c.name}) << c.name << ": something was written";
    fs::remove_all(dir);
  }
  // The same names in a batch, and two projects whose results would meet.
  const fs::path dir = temp_dir();
  fs::copy_file(kExample, dir / "a.kv8d");
  fs::copy_file(kExample, dir / "a.kvd");
  fs::copy_file(kExample, dir / "b.kv8o");
  const Shell pair = sh(q(kRunner) + " " + q(dir / "a.kv8d") + " " + q(dir / "a.kvd"));
  EXPECT_EQ(pair.code, 2) << pair.out;
  EXPECT_NE(pair.out.find("the projects " + (dir / "a.kv8d").string() + " and " + (dir / "a.kvd").string()),
            std::string::npos)
      << pair.out;
  const Shell own = sh(q(kRunner) + " " + q(dir / "a.kv8d") + " " + q(dir / "b.kv8o"));
  EXPECT_EQ(own.code, 2) << own.out;
  EXPECT_EQ(Names(dir), (std::set<std::string>{"a.kv8d", "a.kvd", "b.kv8o"})) << "a refused batch ran";
  fs::remove_all(dir);
}

// Interrupted while a project's PDF is being written: every project has either all the files
// of its new run or all those of the previous one.
TEST(RunSafety, AnInterruptedBatchLeavesEachProjectWithOneRunsResults) {
  const fs::path dir = temp_dir();
  const fs::path logs = temp_dir();
  const char* const kFiles[] = {".kv8o", ".kv8p", ".kv8r", ".kv8z", ".pdf"};
  constexpr int kProjects = 3;
  std::vector<std::string> args = {kRunner.string(), "--pdf", "-j", "1"};
  for (int i = 1; i <= kProjects; ++i) {
    const std::string stem = "p" + std::to_string(i);
    fs::copy_file(kSource / "bench" / "design-charts-20x20.kv8d", dir / (stem + ".kv8d"));
    for (const char* ext : kFiles) std::ofstream(dir / (stem + ext)) << "previous run\n";
    args.push_back((dir / (stem + ".kv8d")).string());
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (logs / "out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (logs / "err").c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, kRunner.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // The second project's engine has finished and its PDF is being drawn: its report is in
  // its private directory. Then Ctrl+C.
  auto drawing = [&] {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
      if (e.path().filename() == "p2.kv8o" && e.path().parent_path() != dir) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!drawing() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(drawing());
  ::kill(pid, SIGINT);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 130) << slurp(logs / "out") << slurp(logs / "err");
  const std::string out = slurp(logs / "out");

  for (int i = 1; i <= kProjects; ++i) {
    const std::string stem = "p" + std::to_string(i);
    int previous = 0;
    for (const char* ext : kFiles) previous += slurp(dir / (stem + ext)) == "previous run\n";
    EXPECT_TRUE(previous == 0 || previous == 5) << stem << ": " << previous << " of 5 files from the previous run";
    const std::string line = out.substr(out.find(stem + ".kv8d"), out.find('\n', out.find(stem + ".kv8d")) - out.find(stem + ".kv8d"));
    if (previous == 5) EXPECT_NE(line.find("previous results kept"), std::string::npos) << line;
    else EXPECT_NE(line.find("complete"), std::string::npos) << line;
  }
  EXPECT_EQ(slurp(dir / "p1.kv8o").find("previous run"), std::string::npos);  // finished before
  EXPECT_EQ(slurp(dir / "p2.pdf"), "previous run\n");                         // interrupted
  for (const std::string& name : Names(dir)) EXPECT_EQ(name.rfind(".korva-run", 0), std::string::npos) << name;
  fs::remove_all(dir);
  fs::remove_all(logs);
}

// With a design depth below what the profile allows, the results are those of the last
// length it allows, and every output says so.
TEST(RunSafety, ATargetLengthTheProfileCannotCarryIsAWarningEverywhere) {
  const fs::path dir = temp_dir();
  std::string text = slurp(kExample);
  text.replace(text.find("2 12 60 2 2.5"), 13, "2 12 80 2 2.5");
  std::ofstream(dir / "p.kv8d", std::ios::binary) << text;
  const Shell r = sh(q(kRunner) + " -q --json --pdf " + q(dir / "p.kv8d"));
  ASSERT_EQ(r.code, 0) << r.out;  // the run itself is complete
  const std::string warning =
      "target length 80.0 ft not reached: the soil profile allows 73.0 ft; the results are for 73.0 ft.";
  EXPECT_NE(r.out.find("warning: " + warning), std::string::npos) << r.out;
  EXPECT_NE(slurp(dir / "p.json").find("\"warnings\": [\"" + warning + "\"]"), std::string::npos);
  for (const char* ext : {".kv8o", ".kv8r"}) {
    const std::string s = slurp(dir / (std::string("p") + ext));
    EXPECT_NE(s.find("Target length 80.0 ft not reached: the soil profile allows 73.0 ft;\n"
                     "       the results are for 73.0 ft."),
              std::string::npos)
        << ext;
    EXPECT_NE(s.find("NOTE: Please add at least 2-diameter depth"), std::string::npos) << ext;
  }
  const Shell pdf = sh("pdftotext -layout " + q(dir / "p.pdf") + " -");
  ASSERT_EQ(pdf.code, 0);
  EXPECT_NE(pdf.out.find("73.0"), std::string::npos);
  // Beside the summary table and in the status section.
  std::size_t count = 0;
  for (std::size_t at = 0; (at = pdf.out.find("Warning: Target length 80.0 ft not reached", at)) != std::string::npos; ++at)
    ++count;
  EXPECT_GE(count, 2u) << pdf.out.substr(0, 6000);
  EXPECT_EQ(pdf.out.find("no warnings or errors"), std::string::npos);
  fs::remove_all(dir);
}

TEST(RunSafety, ADamagedOrOddProjectFileIsNamedForWhatItIs) {
  const fs::path dir = temp_dir();
  // Cut inside each of the first six lines: the line after which the data end and the value
  // expected there.
  std::vector<std::string> lines;
  {
    std::ifstream in(kExample);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const char* expected[] = {"THE UNIT SYSTEM", "METHOD", "RCYCL", "RATIO", "THE DESIGN LOAD OR DEPTH",
                            "NC AT THE TOP OF LAYER 1"};
  for (int n = 1; n <= 6; ++n) {
    std::ofstream f(dir / "cut.kv8d", std::ios::binary | std::ios::trunc);
    for (int k = 0; k + 1 < n; ++k) f << lines[static_cast<std::size_t>(k)] << "\n";
    f << lines[static_cast<std::size_t>(n - 1)].substr(0, 3);
    f.close();
    const Shell c = sh(q(kRunner) + " --check " + q(dir / "cut.kv8d"));
    EXPECT_EQ(c.code, 2) << c.out;
    EXPECT_NE(c.out.find("THE PROJECT FILE ENDS AFTER LINE " + std::to_string(n) + "; EXPECTED " + expected[n - 1]),
              std::string::npos)
        << "cut in line " << n << ": " << c.out;
  }
  // Not a file at all.
  fs::create_directory(dir / "d.kv8d");
  ASSERT_EQ(::mkfifo((dir / "f.kv8d").c_str(), 0600), 0);
  for (const char* option : {"", "--check"}) {
    const Shell d = sh(q(kRunner) + " " + option + " " + q(dir / "d.kv8d"));
    EXPECT_EQ(d.code, 2);
    EXPECT_NE(d.out.find("is a directory, not a project file"), std::string::npos) << d.out;
    const Shell f = sh(q(kRunner) + " " + option + " " + q(dir / "f.kv8d"));
    EXPECT_EQ(f.code, 2);
    EXPECT_NE(f.out.find("is a named pipe (FIFO), not a project file"), std::string::npos) << f.out;
  }
  // A directory the run cannot write in: the reason and the directory, and the project kept.
  // (Root writes in a read-only directory anyway; an immutable one stops it too.)
  fs::create_directory(dir / "ro");
  fs::copy_file(kExample, dir / "ro" / "p.kv8d");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const bool immutable = ::access((dir / "ro").c_str(), W_OK) == 0 &&
                         sh("chattr +i " + q(dir / "ro")).code == 0;
  if (::access((dir / "ro").c_str(), W_OK) != 0 || immutable) {
    const Shell ro = sh(q(kRunner) + " -q " + q(dir / "ro" / "p.kv8d"));
    EXPECT_EQ(ro.code, 2);
    EXPECT_NE(ro.out.find("cannot make a private directory in " + (dir / "ro").string() + ": " +
                          (immutable ? "Operation not permitted" : "Permission denied")),
              std::string::npos)
        << ro.out;
    EXPECT_EQ(slurp(dir / "ro" / "p.kv8d"), slurp(kExample));
  } else {
    // (A file system without immutable directories, run as root: nothing to try here.)
    std::printf("note: no directory the runner cannot write in could be made; not checked\n");
  }
  if (immutable) sh("chattr -i " + q(dir / "ro"));
  fs::permissions(dir / "ro", fs::perms::owner_all);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korva
