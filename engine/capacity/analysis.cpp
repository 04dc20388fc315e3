/*
 * Runs the capacity analysis: it estimates the soil profile, refuses the project if the GEC-10
 * 2018 set's checks fail, then works through the pass plans one at a time, building each pass's
 * depth tables and row table. Every stage is handed to a CapacityListener in a fixed order:
 * profile_ready once, then per pass pass_start, table_start, row, table_done, settlement and
 * pass_done, and finally run_done. The loop tracks the most efficient shaft across passes by the
 * QU_VOLUME of each pass's last row.
 */
#include "analysis.h"

#include "frame/message_texts.h"
#include "frame/run_status.h"

namespace korva {

// One block with the banner, the reason and the stop notice goes to the message file, the report
// and the console alike.
void write_refusal(Streams& out, const std::string& why) {
  const std::string block = std::string("\n\n     ") + msg::kErrorBanner + "\n     " +
                            msg::kProjectCannotBeAnalysed + "\n     " + why + "\n     " +
                            msg::kAnalysisStopped + "\n";
  out.put(kMessages, block);
  out.put(kReport, block);
  out.put(kConsole, block);
}

// Only the GEC-10 2018 set has checks here; for any other set the answer is empty. The profile is
// estimated afresh for the check, and its estimation notes are dropped.
std::string method_set_problem(const ProjectInput& in, std::vector<std::string>* warnings) {
  if (!in.gec10()) return {};
  EstimationNotes notes;
  return gec10::check_project(in, estimate_profile(in, notes), warnings);
}

std::int32_t run_capacity(const ProjectInput& in, Streams& out, CapacityListener& listener) {
  EstimationNotes notes;
  SoilProfile profile = estimate_profile(in, notes);
  // The estimation notes reach the report before any refusal, so a refused project still shows
  // them.
  for (const std::string& n : notes.report) out.put(kReport, n);
  if (in.gec10()) {
    std::vector<std::string> warnings;
    const std::string problem = gec10::check_project(in, profile, &warnings);
    // A refusal returns before any listener call, so no listener ever sees a refused project.
    if (!problem.empty()) {
      write_refusal(out, problem);
      return kStatusBadInput;
    }
    for (const std::string& w : warnings) {
      const std::string block = std::string("\n     ") + msg::kWarningBanner + "\n     " + w + "\n";
      out.put(kMessages, block);
      out.put(kReport, block);
    }
  } else if (in.SCOUR > 0) {
    out.put(kMessages, std::string("\n     ") + msg::kWarningBanner + "\n     " + msg::kScourIgnored + "\n");
  }
  // Written as a negated comparison so that a NaN minimum diameter also draws the warning.
  if (!(in.DSTART > 0)) {
    out.put(kMessages, std::string("\n     ") + msg::kWarningBanner + "\n     " +
                           msg::kZeroMinimumDiameter + "\n");
  }
  CapacityState st = make_capacity_state(in, std::move(profile), out);
  listener.profile_ready(st, notes);

  MostEfficient best;
  PassResult last;
  bool any_pass = false;
  // Cases are numbered from 1 in plan order, counting passes that later build no rows.
  int ICASE = 0;
  // The bell warning is written at most once per run, at the first pass whose geometry reports it.
  bool bad_bell_noted = false;
  const std::vector<PassPlan> plans = plan_passes(in, st.target_length);
  for (std::size_t index = 0; index < plans.size(); ++index) {
    const PassPlan& plan = plans[index];
    PassResult pass;
    pass.plan = plan;
    pass.ICASE = ++ICASE;
    // With a design load the target length only serves the geomaterial methods and keeps
    // the value they left; a length variation runs its lengths by design depth alone.
    if (in.METHOD == 2) st.target_length = plan.target_length;
    pass.target_length = st.target_length;
    pass.NB = blocks_for_pass(in, plans, index);
    bool bad_bell = false;
    pass.g = pass_geometry(in, plan.DSTEM, &bad_bell);
    if (bad_bell && !bad_bell_noted) {
      bad_bell_noted = true;
      out.put(kMessages, std::string("\n     ") + msg::kWarningBanner + "\n     " +
                             msg::kBellWithoutAngle + "\n");
    }
    listener.pass_start(st, pass);

    pass.t = depth_loop(st, pass.g, out);
    listener.table_start(st, pass);
    pass.table = build_table(st, pass.g, pass.t,
                             [&](const TableRow& r) { listener.row(st, pass, r); });
    // A negative Llast is taken to mean the profile was too shallow for this pass, and the note to
    // increase soil depth follows.
    if (pass.table.Llast < 0) {
      out.put(kMessages, std::string("\n       ") + msg::kIncreaseSoilDepth);
    }
    listener.table_done(st, pass);

    // With a design load (METHOD 1) a pass that never reaches it ends the whole run after
    // table_done; settlement, pass_done and run_done are not called.
    if (in.METHOD == 1 && !pass.table.design_reached) {
      const std::string line = std::string("\n   *********** ") + msg::kNeedAnotherLayer + " ************";
      out.put(kConsole, line);
      out.put(kMessages, line);
      out.put(kReport, line);
      return kStatusNeedLayer;
    }

    if (!pass.table.rows.empty()) {
      const std::int32_t status = listener.settlement(st, pass);
      // A positive load-settlement status also ends the run at once, skipping pass_done and
      // run_done.
      if (status > 0) return status;
    }
    // The weak-rock state the settlement stage may have filled is cleared so the next pass starts
    // without it.
    st.weak_rock = {};

    if (!pass.table.rows.empty()) {
      const TableRow& r = pass.table.rows.back();
      // The first pass with rows always becomes the best; later passes replace it only with a
      // strictly greater QU_VOLUME, so a tie keeps the earlier shaft.
      if (!best.any || r.QU_VOLUME > best.QU_VOLUME) {
        best = {true, pass.g.DSTEM, pass.g.BD, r.LENGTH, r.VOLUME, r.QU, r.QU_VOLUME};
      }
    }
    listener.pass_done(st, pass, best);
    last = std::move(pass);
    any_pass = true;
  }
  // The last pass is passed only when at least one pass completed; otherwise run_done gets a null
  // pointer.
  listener.run_done(st, best, any_pass ? &last : nullptr);
  return kStatusOk;
}

}  // namespace korva
