#include "project_check.h"

#include <filesystem>
#include <vector>

#include "capacity/analysis.h"
#include "frame/input_reader.h"
#include "frame/message_texts.h"
#include "frame/streams.h"
#include "frame/text_file.h"
#include "frame/text_lines.h"
#include "word_reader.h"

namespace korva::project {

std::string ProjectFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    return "cannot read the project file " + path + ": " + ec.message();
  switch (st.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::not_found: return "project file not found: " + path;
    case fs::file_type::directory: return path + " is a directory, not a project file";
    case fs::file_type::fifo: return path + " is a named pipe (FIFO), not a project file";
    case fs::file_type::socket: return path + " is a socket, not a project file";
    case fs::file_type::block:
    case fs::file_type::character: return path + " is a device, not a project file";
    default: return path + " is not a regular file, not a project file";
  }
}

int DetectFilter(const std::string& path) {
  const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  if (ext != ".kvd" && ext != ".KVD") return kFilterCurrent;
  try {
    TWordReader in(path);
    return in.GetLineCount() >= 3 && in.GetWordCount(2) == 6 ? kFilter2012 : kFilter60;
  } catch (const std::exception&) {
    return kFilter2012;
  }
}

namespace {

// A project file of the current layout that ends before its data does: the line after
// which it ends and the value the engine expected there, as the run reports it. Empty when
// the engine finds all its data (or the file cannot be read: the reader says why).
std::string TruncatedAt(const std::string& path) {
  std::vector<std::string> lines;
  if (!korva::read_lines(path, lines)) return {};
  try {
    korva::Streams out;
    out[korva::kConsole].close();
    korva::ListReader reader(std::move(lines));
    korva::read_project(reader, out);
  } catch (const korva::InputError& e) {
    const std::string text = e.what();
    if (text.rfind(korva::msg::kFileEndsAfterLine, 0) == 0) return text;
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace

CheckResult CheckProject(const std::string& path, int filter) {
  if (filter == 0) filter = DetectFilter(path);
  // A file cut short is reported as such, with the line and the value where its data end,
  // rather than as whatever the first value read past the cut makes of it.
  if (filter == kFilterCurrent)
    if (std::string truncated = TruncatedAt(path); !truncated.empty()) return {truncated, {}};
  Project project;
  const ReadResult r = CreateFromFile(project, path, filter);
  if (!r.ok()) return {r.error, r.warnings};
  // What the engine would make of the project as the program writes it.
  const std::string text = ProjectFileText(project);
  try {
    korva::Streams out;
    out[korva::kConsole].close();
    korva::ListReader reader(korva::split_lines(text));
    const korva::ProjectInput input = korva::to_internal_units(korva::read_project(reader, out));
    korva::check_limits(input);
    // The inputs the project's method set needs.
    if (const std::string why = korva::method_set_problem(input); !why.empty())
      return {std::string("The analysis would refuse this project: ") + why, r.warnings};
  } catch (const korva::InputError& e) {
    return {std::string("The analysis would refuse this project: ") + e.what(), r.warnings};
  }
  return {{}, r.warnings};
}

}  // namespace korva::project
