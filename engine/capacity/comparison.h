// The two method sets side by side: the project is also analysed, without any output, with the
// method set it does not use, and every analysed shaft is compared at its design length (side
// resistance per layer, base, total, factored or allowable total, for each set, with the
// difference in percent). The comparison hooks into the analysis as a listener, after the
// report writer, and appends its section to the report after the existing content; the JSON
// results carry the same values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis.h"
#include "frame/streams.h"

namespace korva {

// The analysis of the project with the other method set, kept for the comparison.
struct OtherSetRun {
  settings::MethodSet set = settings::MethodSet::kFhwa1999;
  std::string refused;             // why the set cannot analyse the project; empty when it ran
  std::int32_t status = 0;
  bool have_state = false;
  CapacityState st;                // its run state after its first depth loop
  std::vector<PassResult> passes;  // every pass that built its table
};

// Analyses `in` with the method set it does not use, writing nothing.
OtherSetRun run_other_set(const ProjectInput& in);

// One method set's values for a compared shaft (internal units: tons).
struct SetValues {
  bool available = false;           // the set analysed this shaft
  std::vector<double> side;         // side resistance per layer
  double QS = 0, QB = 0, QU = 0;
  double factored = 0;              // LRFD QU
  double allowable = 0;             // QDN
  bool design_reached = false;      // with a design load: the set's own design length
  double design_length = 0;
};

// One analysed shaft, compared at the design length of the project's method set.
struct ComparedShaft {
  int ICASE = 0;
  double DSTEM = 0, BD = 0, LENGTH = 0;
  std::array<SetValues, 2> sets;    // [0] FHWA 1999, [1] GEC-10 2018
  // Unit side resistance (tons/ft2) by depth step down to the compared length, both sets
  // (at a step cut by the scour depth, that of its part below it).
  std::vector<std::array<double, 3>> unit_side;  // depth ft, FHWA 1999, GEC-10 2018
};

// Difference in percent of the GEC-10 2018 value over the FHWA 1999 one; `defined` is false
// when the 1999 value is 0, whatever the 2018 one (the report prints "--").
struct Difference {
  bool defined = false;
  double percent = 0;
};
Difference difference(double fhwa1999, double gec2018);

class MethodComparison : public CapacityListener {
 public:
  // `raw` is the project as read (the user's units); `other` the run of the other method set.
  MethodComparison(Streams& out, const ProjectInput& raw, const OtherSetRun& other);

  void profile_ready(const CapacityState& st, const EstimationNotes&) override;
  void pass_done(const CapacityState& st, const PassResult& pass, const MostEfficient&) override;
  void run_done(const CapacityState& st, const MostEfficient&, const PassResult*) override;

  const std::vector<ComparedShaft>& shafts() const { return shafts_; }
  // The "method_comparison" member of the JSON results (an object, user's units).
  std::string json() const;

 private:
  void write_report() const;

  Streams& out_;
  const ProjectInput& raw_;
  const OtherSetRun& other_;
  int primary_ = 0;  // index into ComparedShaft::sets of the project's own method set
  std::vector<std::string> layer_names_;
  std::vector<ComparedShaft> shafts_;
};

}  // namespace korva
