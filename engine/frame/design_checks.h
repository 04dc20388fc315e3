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
// finite) has no ratio and is "NOT OK": nothing divides by zero.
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
