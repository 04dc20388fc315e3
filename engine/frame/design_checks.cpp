/*
 * Turns a demand and a capacity into a ratio and a verdict, chooses which project loads feed the
 * resistance and movement checks, and reads head movement off a load-movement curve;
 * ResistanceCheck builds on Compare.
 */
#include "design_checks.h"

#include <cmath>

namespace korva::checks {

Check Compare(double demand, double capacity) {
  Check c;
  c.demand = demand;
  c.capacity = capacity;
  if (std::isfinite(demand) && std::isfinite(capacity) && capacity > 0) {
    c.ratio = demand / capacity;
    c.ok = *c.ratio <= 1.0;
  }
  return c;
}

std::optional<Check> ResistanceCheck(std::optional<double> load, std::optional<double> capacity,
                                     bool design_length, bool above_scour) {
  if (!load || !capacity || !design_length) return std::nullopt;
  Check c = Compare(*load, *capacity);
  if (above_scour) c.ok = false;
  return c;
}

CheckLoads LoadsFor(const settings::DesignLoads& loads, bool lrfd) {
  CheckLoads l;
  l.resistance_load = lrfd ? loads.factored : loads.service;
  l.movement_load = loads.service;
  if (!l.movement_load && lrfd && loads.factored) {
    l.movement_load = loads.factored;
    l.movement_at_factored = true;
  }
  l.tolerable_movement = loads.tolerable_movement;
  return l;
}

std::optional<double> MovementAtLoad(const std::vector<std::pair<double, double>>& curve, double load) {
  if (curve.empty() || !std::isfinite(load)) return std::nullopt;
  double q0 = 0, w0 = 0;
  for (const auto& [q1, w1] : curve) {
    if (load <= q1) {
      // A point whose load does not rise above the previous one would divide by zero, so its own
      // movement is returned.
      if (q1 <= q0) return w1;
      // Example: curve (100, 0.2), (200, 0.5) and load 150 give 0.2 + 0.3 * 50 / 100 = 0.35.
      return w0 + (w1 - w0) * (load - q0) / (q1 - q0);
    }
    q0 = q1;
    w0 = w1;
  }
  return std::nullopt;
}

}  // namespace korva::checks
