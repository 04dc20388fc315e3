// The checks of a shaft against the loads the project gives (the settings section's
// "load.service", "load.factored" and "load.tolerable_movement"): the resistance against
// the load and the head movement against the tolerable movement. Plain functions shared by
// the calculation report and the JSON results.
//
//   ASD:  allowable resistance QDN against the service load.
//   LRFD: factored resistance LRFD QU against the factored load.
//   Both: head movement at the service load against the tolerable movement; in LRFD
//         without a service load, at the factored load (larger, so on the safe side).
//
// Ratio = demand / capacity; "OK" when it is at most 1. A capacity of 0 or less (or not
// finite) has no ratio and is "NOT OK": nothing divides by zero. A run without a design length
// (a design load that no length of the profile carries) is not checked.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "settings_section.h"

namespace korva::checks {

struct Check {
  double demand = 0, capacity = 0;
  std::optional<double> ratio;  // demand / capacity
  bool ok = false;
};

Check Compare(double demand, double capacity);

inline std::string_view Verdict(const Check& c) { return c.ok ? "OK" : "NOT OK"; }

// The resistance check of an analysed shaft: `capacity` (QDN in ASD, LRFD QU in LRFD, at the
// design length) against `load`. nullopt, "not checked", without the load or the capacity, or
// where the pass has no design length (`design_length` false: the design load is not reached,
// and the shaft the results show is only the deepest the profile allows). A shaft whose tip
// does not reach below the scour depth (`above_scour`, GEC-10 2018 set) has no resistance in
// the scoured profile: "NOT OK" whatever the numbers.
std::optional<Check> ResistanceCheck(std::optional<double> load, std::optional<double> capacity,
                                     bool design_length, bool above_scour = false);

// Which loads the checks of a project use.
struct CheckLoads {
  std::optional<double> resistance_load;  // against the allowable or factored resistance
  std::optional<double> movement_load;    // where the head movement is read
  bool movement_at_factored = false;      // LRFD without a service load
  std::optional<double> tolerable_movement;
  bool any() const { return resistance_load || (movement_load && tolerable_movement); }
};
CheckLoads LoadsFor(const settings::DesignLoads& loads, bool lrfd);

// The head movement at `load` on a load-movement curve through the origin (points of load
// and movement, loads increasing), by linear interpolation; nullopt beyond the curve's last
// load, for an empty curve or a load that is not finite.
std::optional<double> MovementAtLoad(const std::vector<std::pair<double, double>>& curve, double load);

}  // namespace korva::checks
