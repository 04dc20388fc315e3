// MAIN_ANALYSIS: reads the project and runs the analysis passes.
#include "analysis_output.h"
#include "comparison.h"
#include "json_results.h"
#include "frame/input_reader.h"
#include "frame/message_texts.h"
#include "frame/run_driver.h"

namespace korva {

namespace {

void report_input_error(Run& run, const std::string& text) {
  write_refusal(run.out, text);
  run.status = kStatusBadInput;
}

}  // namespace

void MAIN_ANALYSIS(Run& run) {
  if (!run.input_readable) {
    report_input_error(run, msg::kProjectFileUnreadable1 + run.names.input + msg::kProjectFileUnreadable2);
    return;
  }
  try {
    ListReader in(run.input_lines);
    run.input_as_read = read_project(in, run.out);
    run.input = to_internal_units(run.input_as_read);
    check_limits(run.input);
  } catch (const InputError& e) {
    report_input_error(run, e.what());
    return;
  }
  AnalysisOutput output(run.out, run.input_as_read, run.local("TZDATA.DAT"),
                        run.local("TZDIAM.DAT"));
  // The comparison of method sets: the other set first, silently; the comparison listens to
  // the project's own run after the report writer and appends its section.
  OtherSetRun other;
  if (run.input.COMPARE) other = run_other_set(run.input);
  MethodComparison comparison(run.out, run.input_as_read, other);
  std::vector<CapacityListener*> listeners = {&output};
  if (run.names.json.empty()) {
    if (run.input.COMPARE) listeners.push_back(&comparison);
    ListenerFanOut all(listeners);
    run.status = run_capacity(run.input, run.out, all);
  } else {
    // One computation, two writers: the JSON writer reads what the report writer's
    // load-settlement run leaves.
    JsonResults json(run.input_as_read, output);
    listeners.push_back(&json);
    if (run.input.COMPARE) listeners.push_back(&comparison);
    ListenerFanOut all(listeners);
    try {
      run.status = run_capacity(run.input, run.out, all);
    } catch (...) {
      run.json_members = json.members();
      throw;
    }
    if (run.input.COMPARE) json.add_member("method_comparison", comparison.json());
    run.json_members = json.members();
  }
  output.finish();
}

}  // namespace korva
