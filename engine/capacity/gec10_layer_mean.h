// The layer-mean form of the GEC-10 2018 side resistance (the project option
// "gec10.evaluation = layer_mean"): the manual's worked example (Brown et al. 2018, Appendix A)
// applies its chain to the means of each layer's part inside the shaft and below the scour
// depth. Sand: the means of N60, (N1)60 and of the stresses before and after scour; phi' from
// the mean (N1)60, sigma'p from the mean N60, OCR from the mean stress before scour,
// fs = beta x the mean stress after scour. Clay: alpha from the mean CIUC-equivalent strength.
// Strong rock and the 1999 methods keep their per-step form.
//
// The means are taken over the slices of the one-foot grid that the shaft's side covers (each
// step's slice (z - 1, z], cut at the scour depth), weighted by their lengths, with each
// slice's values at its middle: the per-step form's own values. A layer's part inside a shaft
// whose side resistance ends at depth z is its slices down to z; the running side resistance
// the depth loop stores at z is that of such a shaft, so the table rows, the design length and
// the trace read it as they read the per-step form's.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "gec10_2018.h"
#include "passes.h"

namespace korva::gec10 {

// Length-weighted sums over the slices of a layer's part.
struct SliceSums {
  double length = 0;               // ft
  double top = 0, bottom = 0;      // the part: top of its first slice, bottom of its last
  double N60 = 0, N1_60 = 0, N1_60_squared = 0, CN = 0;
  double sigv_pre = 0, sigv_post = 0;
  double phi_given = 0;            // the layer's given friction angle (0: from (N1)60)
  double su = 0, su_ciuc = 0;
  // Adds the slice from `top` to `top + length` whose per-step chain is `slice` (at its middle).
  void add(const SideAt& slice, double top, double length);
};

// The coefficient of variation of a quantity from its length-weighted sum and sum of squares
// (population: divided by the total weight); 0 where the mean is 0.
double population_cov(double sum, double sum_of_squares, double weight);

// The chain of a sand or clay layer on the means of its part (`kind` kSand or kClay); kind
// kNone for an empty part. `m` is the layer's exponent of sigma'p.
SideAt layer_mean_side(const SliceSums& sums, SideAt::Kind kind, double m, bool round_phi);

// The sums of layer `I`'s slices (the depth loop's steps below the top exclusion and the scour
// depth) down to depth `z_end`: the layer's whole part when z_end lies at or below its bottom.
// `profile` has its layer depths rounded.
SliceSums layer_slices(const ProjectInput& in, const SoilProfile& profile, const std::vector<StressPoint>& points,
                       std::size_t I, double sigv_scour, double z_end);

// Whether a layer of type K takes the layer-mean form in the project.
bool takes_layer_means(const ProjectInput& in, int K);

// The depth loop's side resistance of the layer-mean form, one step at a time.
struct LayerMeanStep {
  double FS = 0;   // the step's unit side resistance (limited; 0 without a slice), tons/ft2
  double QS = 0;   // running side resistance of a shaft whose side ends at this step, tons
  double QSL = 0;  // the same, factored
  SideAt chain;    // the layer-mean chain of the layer's part down to this step
};
class LayerMeanRun {
 public:
  // Step `z` of layer `I` (sand or clay), whose slice below the scour depth has the per-step
  // chain `slice` and the length `slice_length` (0 above the scour depth). QS_above and
  // QSL_above are the running sums before the step; `limit` the layer's maximum unit side
  // resistance at the step (tons/ft2; 0.0001 or less: none), applied to the layer's unit side
  // resistance slice by slice; `perimeter` the shaft's, `PHIS` the layer's side factor.
  LayerMeanStep step(const ProjectInput& in, std::size_t I, double z, const SideAt& slice, double slice_length,
                     double QS_above, double QSL_above, double limit, double perimeter, double PHIS, double m);

 private:
  std::size_t layer_ = static_cast<std::size_t>(-1);
  double QS0_ = 0, QSL0_ = 0;  // running sums at the layer's top
  SliceSums sums_;
  SideAt::Kind kind_ = SideAt::kNone;
  std::vector<std::pair<double, double>> slices_;  // (length, limit) of the layer's slices
};

// The unit side resistance the steps of an analysed shaft of length L see (the load-settlement
// walk's input): under the layer-mean form each sand and clay layer the shaft reaches carries
// the unit side resistance of that shaft's own part of it (its value at the layer's last step
// at or above the shaft's tip) over the whole layer, slice by slice with the layer's limit.
// `FS` (tons/ft2 times the slice, by step index, as DepthTables::FS) and `layers` are replaced
// where this applies; otherwise unchanged.
void shaft_side(const ProjectInput& in, const DepthTables& t, const PassGeometry& g, int L,
                std::vector<double>& FS, std::vector<LayerSteps>& layers);

}  // namespace korva::gec10
