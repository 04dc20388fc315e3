/*
 * Builds the layer-mean form of the GEC-10 2018 side resistance. SliceSums gathers length-weighted
 * sums of each slice's per-step sand or clay values. layer_mean_side divides those sums by the
 * total length and reruns the sand or clay chain on the means. LayerMeanRun keeps the sums across
 * the depth loop's steps of one layer, and layer_slices builds them straight from the profile down
 * to a given depth. shaft_side then takes, for one analysed shaft length, each layer's layer-mean
 * unit side resistance and spreads it over every layer-mean step of that layer.
 */
#include "gec10_layer_mean.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva::gec10 {

namespace {

// The factor of the side resistance in uplift (the 1999 rule the set keeps): the reduction
// factor, and the bell ratio of a belled shaft.
double uplift_factor(const ProjectInput& in) {
  // Only uplift (KCYCL 2) changes the factor. For example RCYCL 0.7 with RATIO 1.5 gives 1.05,
  // while a RATIO of 1 or less leaves RCYCL alone.
  if (in.KCYCL != 2) return 1.0;
  return in.RCYCL * (in.RATIO > 1 ? in.RATIO : 1.0);
}

// A unit side resistance (tons/ft2) under a limit (0.0001 or less: none).
double limited(double f, double limit) { return limit > 0.0001 ? std::min(f, limit) : f; }

}  // namespace

void SliceSums::add(const SideAt& slice, double slice_top, double slice_length) {
  // A slice with no positive length (for example a step wholly above the scour depth) adds
  // nothing, so the sums stay as they were.
  if (!(slice_length > 0)) return;
  // Only the first slice with length sets the top; later slices move only the bottom. The part is
  // therefore taken as running from the first slice added to the last.
  if (!(length > 0)) top = slice_top;
  bottom = slice_top + slice_length;
  length += slice_length;
  // Each value is weighted by its slice's length, so dividing by the total length gives the mean.
  // For example, slices of 1 ft at N60 10 and 0.4 ft at N60 20 give (10 + 8) / 1.4 ≈ 12.9.
  const double w = slice_length;
  if (slice.kind == SideAt::kSand) {
    const SandSide& s = slice.sand;
    N60 += w * s.N60;
    N1_60 += w * s.N1_60;
    // The squared (N1)60 sum is kept only for population_cov.
    N1_60_squared += w * s.N1_60 * s.N1_60;
    CN += w * s.CN;
    sigv_pre += w * s.sigv_pre;
    sigv_post += w * s.sigv_post;
    // Slices without a given angle add nothing, so a layer with no given angle keeps 0 here.
    if (s.phi_given) phi_given += w * s.phi_unrounded;
  } else if (slice.kind == SideAt::kClay) {
    const ClaySide& c = slice.clay;
    su += w * c.su;
    su_ciuc += w * c.conversion.su_ciuc;
    // Clay's single stress goes into sigv_pre, which the clay chain reads back as its stress.
    sigv_pre += w * c.sigv;
  }
}

double population_cov(double sum, double sum_of_squares, double weight) {
  // No weight, or a zero mean, gives 0 rather than a division by zero.
  if (!(weight > 0)) return 0;
  const double mean = sum / weight;
  if (!(std::fabs(mean) > 0)) return 0;
  // The variance is clamped at 0 because rounding can make it slightly negative. For example,
  // values 10 and 20 at weight 1 each give sum 30, squares 500, mean 15 and variance 250 − 225 =
  // 25, so the result is 5 / 15 ≈ 0.33.
  const double variance = std::max(0.0, sum_of_squares / weight - mean * mean);
  return std::sqrt(variance) / std::fabs(mean);
}

SideAt layer_mean_side(const SliceSums& s, SideAt::Kind kind, double m, bool round_phi) {
  SideAt r;
  // An empty part, or any kind other than sand or clay, returns the default-constructed SideAt.
  if (!(s.length > 0) || (kind != SideAt::kSand && kind != SideAt::kClay)) return r;
  const double w = s.length;
  r.kind = kind;
  r.layer_mean = true;
  r.mean_top = s.top;
  r.mean_bottom = s.bottom;
  // The chain is reported at the middle of the part.
  r.z = (s.top + s.bottom) / 2;
  if (kind == SideAt::kSand) {
    r.sand = sand_chain(s.N60 / w, s.N1_60 / w, s.CN / w, s.sigv_pre / w, s.sigv_post / w, m, s.phi_given / w,
                        round_phi);
    r.N1_60_cov = population_cov(s.N1_60, s.N1_60_squared, w);
    r.fs = r.sand.fs;
  } else {
    r.clay = clay_chain(s.su / w, s.sigv_pre / w, s.su_ciuc / w);
    r.fs = r.clay.fs;
  }
  return r;
}

SliceSums layer_slices(const ProjectInput& in, const SoilProfile& profile, const std::vector<StressPoint>& points,
                       std::size_t I, double sigv_scour, double z_end) {
  SliceSums sums;
  // Steps run from range.start + 1 through range.count feet. Stopping once z passes z_end lets a
  // z_end inside the layer give only the upper part.
  const StepRange range = step_range(profile.layers[I], in.TOPLEN);
  for (int k = 1; k <= range.count; ++k) {
    const double z = range.start + k;
    if (z > z_end) break;
    const Slice slice = slice_below(z, in.SCOUR);
    if (!(slice.length > 0)) continue;
    // The slice ends at z, so its top is z − slice.length. The per-step chain is evaluated at the
    // slice's middle.
    sums.add(side_at(profile, points, in.layers[I], I, slice.middle, sigv_scour, in.GEC_ROUND_PHI),
             z - slice.length, slice.length);
  }
  return sums;
}

bool takes_layer_means(const ProjectInput& in, int K) {
  return in.gec10() && in.gec10_layer_mean() && (K == kSand || K == kClay);
}

LayerMeanStep LayerMeanRun::step(const ProjectInput& in, std::size_t I, double z, const SideAt& slice,
                                 double slice_length, double QS_above, double QSL_above, double limit,
                                 double perimeter, double PHIS, double m) {
  // A new layer index snapshots the running sums before the layer and clears its slices. The
  // layer's steps must therefore arrive consecutively, or the sums restart partway.
  if (I != layer_) {
    layer_ = I;
    QS0_ = QS_above;
    QSL0_ = QSL_above;
    sums_ = {};
    slices_.clear();
    kind_ = SideAt::kNone;
  }
  // A zero-length slice adds nothing, but a result is still built from the slices already held.
  if (slice_length > 0) {
    sums_.add(slice, z - slice_length, slice_length);
    slices_.emplace_back(slice_length, limit);
    kind_ = slice.kind;
  }
  LayerMeanStep r;
  r.chain = layer_mean_side(sums_, kind_, m, in.GEC_ROUND_PHI);
  // The chain's fs is in lb/ft2. It is scaled by the uplift factor and divided by 2000 to give
  // tons/ft2.
  const double f = r.chain.fs * uplift_factor(in) / 2000;
  double R = 0;  // the layer's side resistance per unit perimeter, tons/ft
  // The mean changes with each added slice, so the whole layer is recomputed every step, each
  // slice under its own stored limit. For example, f 0.6 with a 1 ft slice limited to 0.5 and a 1
  // ft slice with no limit gives R = 1.1.
  for (const auto& [length, lim] : slices_) R += length * limited(f, lim);
  r.FS = slice_length > 0 ? limited(f, limit) : 0.0;
  // The layer's share replaces, rather than adds to, the previous step's. QS therefore stays that
  // of a shaft ending here.
  r.QS = QS0_ + perimeter * R;
  r.QSL = QSL0_ + PHIS * perimeter * R;
  return r;
}

void shaft_side(const ProjectInput& in, const DepthTables& t, const PassGeometry& g, int L,
                std::vector<double>& FS_by_index, std::vector<LayerSteps>& layers) {
  // Outside the layer-mean form, FS and layers are left unchanged.
  if (!in.gec10() || !in.gec10_layer_mean()) return;
  auto layer_mean_step = [](const DepthStep& s) {
    return s.gec.layer_mean && (s.method == DepthStep::kBetaGec10 || s.method == DepthStep::kAlphaGec10);
  };
  // Each layer's unit side resistance (lb/ft2) for the shaft: at its last step the shaft reaches.
  std::vector<double> fs(layers.size(), -1.0);
  for (const DepthStep& s : t.steps) {
    // Later steps overwrite earlier ones, so each layer keeps its last step in table order whose
    // rounded index z + BEX is at most L.
    if (!layer_mean_step(s) || std::lround(s.z + g.BEX) > L) continue;
    if (s.layer >= 0 && static_cast<std::size_t>(s.layer) < fs.size()) fs[static_cast<std::size_t>(s.layer)] = s.gec.fs;
  }
  const double factor = uplift_factor(in);
  std::vector<bool> first(layers.size(), true);
  for (const DepthStep& s : t.steps) {
    const std::size_t j = static_cast<std::size_t>(std::max(s.layer, 0));
    if (!layer_mean_step(s) || j >= fs.size() || fs[j] < 0) continue;
    // Each step gets the layer's one value, limited by the step's own limit and multiplied by its
    // slice length.
    const double FS = limited(fs[j] * factor / 2000, s.FS_limit) * s.slice;
    const long idx = std::lround(s.z + g.BEX);
    // Indexes outside FS_by_index are skipped, but the layer's first and last values are still
    // recorded.
    if (idx >= 0 && static_cast<std::size_t>(idx) < FS_by_index.size()) FS_by_index[static_cast<std::size_t>(idx)] = FS;
    if (first[j]) layers[j].FS_first = FS;
    first[j] = false;
    layers[j].FS_last = FS;
  }
}

}  // namespace korva::gec10
