#include "passes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/message_texts.h"
#include "gec10_layer_mean.h"
#include "resistance.h"

namespace korva {

namespace {

constexpr double kWater = 62.4;      // lb/ft3
constexpr double kDegrees = 57.29;   // degrees per radian, as the capacity analysis uses it

// Interpolated rock value; a result below both end values (a step beyond the layer's
// bottom) takes the layer's top value.
double rock_value(const TopBottom& v, double zrel, double h) {
  const double x = interp(v, zrel, h);
  return (x < v[0] && x < v[1]) ? v[0] : x;
}

void message(Streams& out, const std::string& text) { out.put(kMessages, text); }

const std::string kUnitWeightError =
    std::string("\n\n") + msg::kErrorBanner + "\n" + msg::kTotalUnitWeight + "\n\n";

const std::string kSandInputError =
    std::string("\n\n") + msg::kErrorBanner + "\n" + msg::kSandNeedsNOrPhi + "\n\n";

const std::string kClayNWarning =
    std::string("\n\n") + msg::kWarningBanner + "\n" + msg::kClayFromN + "\n\n";

template <class T>
T& grow(std::vector<T>& v, int i) {
  if (i >= static_cast<int>(v.size())) v.resize(static_cast<std::size_t>(i) + 1, T{});
  return v[static_cast<std::size_t>(i)];
}

}  // namespace

CapacityState make_capacity_state(const ProjectInput& in, SoilProfile profile, Streams& out) {
  CapacityState st;
  st.in = in;
  st.profile = std::move(profile);
  st.target_length = in.TARGET_LENGTH;
  st.FST = in.FST;
  st.FSB = in.FSB;
  if (in.KCYCL == 2) st.FSB = 1;  // uplift takes the shaft weight without a factor
  for (double* fs : {&st.FST, &st.FSB}) {
    if (!(*fs > 0)) {
      message(out, std::string("\n     ") + msg::kWarningBanner + "\n     " +
                       msg::kSafetyFactorNotPositive + "\n");
      *fs = 1;
    }
  }
  return st;
}

PassGeometry pass_geometry(const ProjectInput& in, double DSTEM, bool* bad_bell) {
  PassGeometry g;
  g.DSTEM = DSTEM;
  g.DRATIO = in.DSTART > 0 ? DSTEM / in.DSTART : 1.0;
  const limits::ShaftBase base = limits::BaseOf(DSTEM, in.RATIO, in.BELANG);
  if (in.RATIO != 0 && !base.belled && bad_bell) *bad_bell = true;
  g.belled = base.belled;
  g.BD = base.BD;
  g.AB = kPi / 4 * g.BD * g.BD;
  if (g.belled) {
    g.TOE = base.TOE;
    g.HB = base.HB;
    g.VU = (g.AB * g.TOE + kPi * (g.HB - g.TOE) / 3 *
                               ((DSTEM * DSTEM + g.BD * g.BD) / 4 + DSTEM * g.BD / 4)) /
           27;
  }
  g.AS1 = 0.36 * kPi * DSTEM * DSTEM;
  g.BEX = std::floor(in.BS + 0.5) + g.HB;
  g.NZONE = static_cast<int>(2 * g.BD);
  return g;
}

int layer_at(const SoilProfile& p, double z) {
  for (std::size_t i = 0; i < p.layers.size(); ++i)
    if (p.layers[i].XBOT > z) return static_cast<int>(i);
  return static_cast<int>(p.layers.size()) - 1;
}

DepthTables depth_loop(CapacityState& st, const PassGeometry& g, Streams& out) {
  const ProjectInput& in = st.in;
  SoilProfile& prof = st.profile;
  round_layer_depths(prof);
  const std::vector<StressPoint> points = stress_points(prof);

  DepthTables t;
  t.AB = g.AB;
  t.NZONE = g.NZONE;
  t.layers.resize(prof.layers.size());
  t.QBU.assign(prof.layers.size(), 0.0);
  double AB = g.AB;
  double QS = 0, QSL = 0;
  double COEF = 0, NC = 0;  // carried from step to step where a layer gives none

  // Socket top of the weak-rock method: the first layer with a type code above 5.
  double z1 = 0;
  for (const ProfileLayer& L : prof.layers)
    if (L.v.SOIL > 5) {
      z1 = L.XTOP;
      break;
    }

  // The GEC-10 2018 set: the effective stress removed by scour.
  const bool gec10 = in.gec10();
  const bool scoured = gec10 && in.SCOUR > 0;
  const double sigv_scour = scoured ? EFFSTRESS(points, prof, in.SCOUR) : 0.0;
  gec10::LayerMeanRun layer_means;  // the set's layer-mean form, when the project takes it

  bool zero_socket_noted = false;
  std::vector<char> written;  // step indexes a step wrote
  for (std::size_t I = 0; I < prof.layers.size(); ++I) {
    ProfileLayer& layer = prof.layers[I];
    const LayerInput& v = layer.v;
    const int K = layer.KSOIL;
    if (layer.XBOT <= in.TOPLEN) continue;
    const StepRange range = step_range(layer, in.TOPLEN);
    const double start = range.start;
    const int steps = range.count;
    const double H = layer.XBOT - layer.XTOP;
    for (int k = 1; k <= steps; ++k) {
      const double z = start + k;
      const double ZREL = z - layer.XTOP;

      // Working values at z.
      if (layer.COEFEST) {
        if (K == kSand && v.ISIDE == 2) COEF = sand_beta(z, interp(v.BLOWS, ZREL, H));
        else if (K == kGravellySand) COEF = gravelly_sand_beta(z);
        else if (K == kGravel) COEF = gravel_beta(z);
        else COEF = std::clamp(interp(v.COEF, ZREL, H), 0.25, 1.2);
      } else if (v.COEF[0] > 1e-5 && v.COEF[1] > 1e-5) {
        COEF = interp(v.COEF, ZREL, H);
      }
      const double N = interp(v.BLOWS, ZREL, H);
      double phi_deg = interp(v.PHI, ZREL, H);
      const double CU = interp(v.CU, ZREL, H);
      const double GAMMA = interp(v.GAMMA, ZREL, H);
      if (v.NC[0] > 1e-5 && v.NC[1] > 1e-5) NC = interp(v.NC, ZREL, H);
      if (K == kSand) NC = 0;
      const double TRANLM = interp(v.TRANLM, ZREL, H) / 2000;
      const double QMAX = interp(v.QMAX, ZREL, H) / 2000;
      double delta_deg = interp(v.DELTA, ZREL, H);
      if (delta_deg == 0) delta_deg = phi_deg;
      double phi = phi_deg / kDegrees;
      const double delta = K == kSand ? delta_deg / kDegrees : 0.0;
      // The effective stress at z. Under the GEC-10 2018 set the soil above the scour depth is
      // gone: every method takes the stress after scour (the set's own methods also the stress
      // before it, where their chain asks for it); the 1999 set ignores scour.
      const double SIGV_pre = EFFSTRESS(points, prof, z);
      const double SIGV = scoured ? std::max(SIGV_pre - sigv_scour, 0.0) : SIGV_pre;

      if ((K == kSand || K == kClay || K == kClayShale || K == kDecomposedRock) && GAMMA < 50)
        message(out, kUnitWeightError);
      if (K == kSand && N < 0.001 && phi_deg < 0.001) message(out, kSandInputError);

      // Strength term C (lb/ft2) and, in rock, the socket.
      double C = 0;
      double socket_perim = 0;
      double socket_d = 0;
      double qu_min = 0;
      if (K == kClay || K == kClayShale) {
        C = CU;
      } else if (K >= kStrongRockSideOrBase && K <= kStrongRock) {
        qu_min = std::min(rock_value(v.QUR, ZREL, H), rock_value(v.QUCON, ZREL, H));
        if (qu_min <= 40320) {
          COEF = 0.15;
          C = qu_min;
        } else {
          COEF = 2.5;
          C = 144 * std::sqrt(qu_min / 144);
        }
        if (K == kStrongRockSideOrBase && in.KCYCL == 1 && qu_min > 144000) C = 0;
        socket_d = rock_value(v.BDS, ZREL, H) * g.DRATIO;
        socket_perim = kPi * socket_d;
      }

      double FBASE = SIGV * std::tan(delta) + C;
      double QB_step = 0;
      bool QB_set = false;
      if (K == kSand && phi <= 1e-5) {
        phi_deg = PHIFROMN(N, SIGV);
        phi = phi_deg / kDegrees;
        FBASE = SIGV * std::tan(phi) + C;
      } else if (K == kClay && CU < 1e-5) {
        FBASE = 200 * N;
        out.put(kReport, kClayNWarning);
      } else if (K == kClayShale && CU < 1e-5) {
        FBASE = 2000 * N / 53;
      } else if (K == kDecomposedRock || K == kWeakRock) {
        if (in.METHOD == 1) st.target_length = (layer.XTOP + layer.XBOT) / 2 + in.TOPLEN;
        if (K == kDecomposedRock) {
          double B = interp(v.BDS, ZREL, H) * g.DRATIO;
          if (B < 0.001) B = in.DSTART;
          double s;
          if (z < st.target_length + 2 * B) {
            s = SIGV;
          } else {
            // Stress at the middle of the layer from the mean unit weights; after scour, at the
            // middle of the layer's part below the scour depth.
            s = 0;
            for (std::size_t j = 0; j < I; ++j) {
              const ProfileLayer& a = prof.layers[j];
              s += (a.v.GAMMA[0] + a.v.GAMMA[1]) / 2 * (a.XBOT - a.XTOP);
            }
            const double zm = (std::max(layer.XTOP, scoured ? in.SCOUR : 0.0) + layer.XBOT) / 2;
            s += scoured ? (v.GAMMA[0] + v.GAMMA[1]) / 2 * (zm - layer.XTOP)
                         : (v.GAMMA[0] + v.GAMMA[1]) / 4 * H;
            if (zm >= st.profile.WTD) s -= kWater * (zm - st.profile.WTD);
            if (scoured) s = std::max(s - sigv_scour, 0.0);
          }
          const IgmSandResult r = IGMSAND(s, N, B);
          if (r.no_stress && !tip_above_scour(in, z))  // above the scour depth there is no soil
            message(out, std::string("\n     ") + msg::kNoEffectiveStress1 + std::to_string(z) +
                             msg::kNoEffectiveStress2 + "\n");
          FBASE = r.FBASE;
          QB_step = r.QB;
        } else {
          WeakRockInput w;
          w.layer = v;
          w.top = layer.XTOP;
          w.bottom = layer.XBOT;
          w.z = z;
          w.z1 = z1;
          w.D = g.DSTEM;
          w.DSTART = in.DSTART;
          w.Ec = in.Ec;
          w.si = in.si();
          w.L = st.target_length;
          const WeakRockSide r = WEAK_ROCK_SIDE(w, st.weak_rock);
          write_weak_rock_warnings(out, r);
          FBASE = r.FBASE;
          QB_step = r.QB;
        }
        QB_set = true;
      }

      // Side resistance of the step.
      const double QS_above = QS;  // down to the step above
      const double QSL_above = QSL;
      double FS = 0;
      DepthStep step;
      step.z = z;
      step.layer = static_cast<int>(I);
      step.SIGV = SIGV_pre;
      step.SIGV_after_scour = SIGV;
      step.angle_deg = K == kSand ? delta_deg : phi_deg;
      // Adds the step's side resistance over one foot of the shaft's (or socket's) perimeter:
      // the unit side resistance FS times the length of the step's slice that takes it.
      auto add_side = [&] {
        double PERIM = kPi * g.DSTEM;
        if (K >= kStrongRockSideOrBase && K <= kStrongRock && socket_perim >= 0.001)
          PERIM = socket_perim;
        const double per_foot = FS * step.slice;
        QSL += v.PHIS * PERIM * per_foot;
        QS += PERIM * per_foot;
      };
      if (gec10 && gec10::computes_side(K)) {
        // The GEC-10 2018 methods, on the part of the slice below the scour depth.
        const gec10::Slice slice = gec10::slice_below(z, in.SCOUR);
        step.slice = slice.length;
        if (slice.length > 0) {
          step.gec = gec10::side_at(prof, points, in.layers[I], I, slice.middle, sigv_scour, in.GEC_ROUND_PHI);
          FS = step.gec.fs / 2000;
        }
        switch (K) {
          case kSand:
            step.method = DepthStep::kBetaGec10;
            step.COEF = step.gec.sand.beta;
            step.angle_deg = step.gec.sand.phi_deg;
            break;
          case kClay:
            step.method = DepthStep::kAlphaGec10;
            step.COEF = step.gec.clay.alpha;
            break;
          default:
            step.method = DepthStep::kRockGec10;
            step.COEF = step.gec.C;
            // A strong rock taking side or base resistance takes base resistance only.
            if (K == kStrongRockSideOrBase && in.KCYCL == 1 && qu_min > 144000) FS = 0;
            break;
        }
        step.COEF_estimated = K != kStrongRockSideOrBase && K != kStrongRock;
        if (in.KCYCL == 2) {
          FS *= in.RCYCL;
          if (in.RATIO > 1) FS *= in.RATIO;
        }
        if (TRANLM > 0.0001) FS = std::min(FS, TRANLM);
        if (TRANLM > 0.0001) step.FS_limit = TRANLM;
        // The limit holds for the unit side resistance; the slice's length scales what it adds.
        add_side();
      } else if (COEF > 0) {
        if (in.KCYCL == 2) {
          FBASE *= in.RCYCL;
          if (in.RATIO > 1) FBASE *= in.RATIO;
        }
        if ((K == kSand && v.ISIDE == 2) || K == kGravellySand || K == kGravel) {
          // Beta method on the effective stress at the middle of the step; after scour, at the
          // middle of its part below the scour depth (none above it).
          const double half = scoured ? z - gec10::slice_below(z, in.SCOUR).middle : 0.5;
          double sm = z <= st.profile.WTD ? SIGV - half * GAMMA : SIGV - half * (GAMMA - kWater);
          if (scoured) sm = std::max(sm, 0.0);
          if (in.KCYCL == 2) sm *= in.RCYCL;
          FS = COEF * sm / 2000;
          if (K != kGravel) FS = std::min(FS, 2.1);
          step.method = DepthStep::kBeta;
          step.COEF = COEF;
        } else if (K == kSand && v.ISIDE == 1) {
          FS = COEF * FBASE / 2000;  // Ko method
          step.method = DepthStep::kKo;
          step.COEF = COEF;
        } else if (K == kSand) {
          // Chen and Kulhawy (2002): K from the overconsolidation ratio and phi. Sand methods
          // other than 1 and 2 are taken as this one, as the project writer stores them.
          const double m = interp(v.COEF, ZREL, H);
          const double sinp = std::sin(phi);
          const double kp = std::pow(std::tan(kPi / 4 + phi / 2), 2);
          double Kc = kp;  // no stress: OCR unbounded, K at its passive limit
          if (SIGV > 0) {
            const double OCR = std::max(1.0, 994.37897 * std::pow(std::max(N, 0.0), m) / SIGV);
            Kc = std::min((1 - sinp) * std::pow(OCR, sinp), kp);
          }
          FS = Kc * FBASE / 2000;
          step.method = DepthStep::kKChenKulhawy;
          step.COEF = Kc;
          step.angle_deg = phi_deg;
        } else if (K == kDecomposedRock || K == kWeakRock) {
          FS = FBASE / 2000;
          step.method = DepthStep::kGeomaterial;
        } else if (K != 0) {
          FS = COEF * FBASE / 2000;  // alpha method in clay; rock
          step.method = K == kClay || K == kClayShale ? DepthStep::kAlpha : DepthStep::kRock;
          step.COEF = COEF;
        }
        if (TRANLM > 0.0001) FS = std::min(FS, TRANLM);
        if (TRANLM > 0.0001) step.FS_limit = TRANLM;
        step.COEF_estimated = layer.COEFEST || layer.marks.COEF[0] || layer.marks.COEF[1];
        if (gec10) {
          // A 1999 method under the GEC-10 2018 set: no side resistance above the scour depth.
          step.slice = gec10::slice_below(z, in.SCOUR).length;
        }
        add_side();
      }
      if (gec10::takes_layer_means(in, K)) {
        // The layer-mean form replaces the step's side resistance: that of a shaft whose side
        // resistance ends at z, on the means of each layer's part (gec10_layer_mean.h).
        const gec10::LayerMeanStep lm = layer_means.step(in, I, z, step.gec, step.slice, QS_above, QSL_above,
                                                         TRANLM, kPi * g.DSTEM, v.PHIS, v.SAND_M);
        FS = lm.FS;
        QS = lm.QS;
        QSL = lm.QSL;
        step.gec = lm.chain;
        step.COEF = K == kSand ? lm.chain.sand.beta : lm.chain.clay.alpha;
        if (K == kSand) step.angle_deg = lm.chain.sand.phi_deg;
      }
      if (K == kWeakRock && !t.weak_rock_met) {
        // The side resistance above the socket: the socket's own side (pi Ds Ls f over its
        // whole length) counts this first step of weak rock.
        t.weak_rock_met = true;
        t.QsW = QS_above;
      }

      // Base resistance of a base at z. Under the GEC-10 2018 set the base lies in the scoured
      // profile: its depth factors take its depth below the scour depth.
      const double z_base = gec10 ? std::max(z - in.SCOUR, 0.0) : z;
      int rockstep = 1;
      double QB = QB_step;
      if (!QB_set) {
        if (K == kClay || K == kClayShale) {
          const bool has_cu = v.CU[0] > 1e-5 || v.CU[1] > 1e-5;
          const double cu = has_cu ? CU / 2000 : N / 10;
          QB = clay_base(NC, cu, g.BD, AB, z_base, K == kClayShale);
        } else if (K == kStrongRockSideOrBase || K == kStrongRock) {
          double B = socket_d;
          if (B < 0.001) {
            // No socket diameter given: the stem diameter stands in, so the base formula
            // and the averaging zone below it stay defined.
            B = g.DSTEM;
            if (!zero_socket_noted) {
              zero_socket_noted = true;
              message(out, std::string("\n     ") + msg::kNoSocketDiameter1 + std::to_string(I + 1) +
                               msg::kNoSocketDiameter2 + "\n");
            }
          }
          const double s = rock_value(v.CS, ZREL, H);
          const double tj = interp(v.DISCT, ZREL, H);
          const double qu = rock_value(v.QUR, ZREL, H);
          QB = rock_base(qu, B, s, tj);
          AB = 0.7854 * B * B;
          if (K == kStrongRockSideOrBase && qu_min <= 144000) QB = 0;
          rockstep = 0;
          t.NZONE = static_cast<int>(2 * B);
          t.last_rock_qu = qu_min;
        } else if (K == kSand || K == kGravellySand || K == kGravel) {
          const GranBase gb = GRANBASE(N, phi_deg, g.BD, AB, z_base, in.IMOD);
          QB = gb.QB;
          t.QBU[I] = gb.QBU;
          if (gec10 && K == kSand) {
            // The GEC-10 2018 unit base resistance at z (the base's own value averages the
            // blow count below it, base_resistance()).
            t.QBU[I] = gec10::sand_base_unit(N);
            QB = t.QBU[I] * AB;
          }
        }
      }
      QB = limit_base(QB, QMAX, AB);
      if (in.KCYCL == 2 || tip_above_scour(in, z)) QB = 0;

      // Store the step.
      // The unit side resistance of the step (none where no soil is left), and what it adds
      // per foot of shaft: the latter is what the load-settlement analysis takes.
      step.FS = step.slice > 0 ? FS : 0.0;
      FS *= step.slice;
      step.QS = QS;
      step.QB = QB;
      step.AB = AB;
      t.steps.push_back(step);
      const int idx = static_cast<int>(std::lround(z + g.BEX));
      const int d = static_cast<int>(std::lround(z));
      if (idx >= 0) {
        grow(written, idx) = 1;
        grow(t.QS, idx) = QS;
        grow(t.QSL, idx) = QSL;
        grow(t.FS, idx) = FS;
        grow(t.FS_psi, idx) = FS * 2000 / 144;
        grow(t.depth_in, idx) = z * 12;
        t.deepest_index = std::max(t.deepest_index, idx);
      }
      if (d >= 0) {
        grow(t.QB, d) = QB;
        grow(t.ROCKSTEP, d) = rockstep;
        grow(t.N, d) = N;
        grow(t.QMAX, d) = QMAX;
      }
      LayerSteps& ls = t.layers[I];
      const double qba = AB > 0 ? QB / AB : 0;
      if (!ls.any) {
        ls.any = true;
        ls.FS_first = FS;
        ls.QBA_first = qba;
      }
      ls.FS_last = FS;
      ls.QBA_last = qba;
      ls.QS_last = QS;
    }
  }
  t.AB = AB;

  // Indexes that no step reached (a fractional top length can skip one) carry the running
  // sums of the step before them.
  for (std::size_t i = 1; i < t.QS.size(); ++i) {
    if (!grow(written, static_cast<int>(i))) {
      t.QS[i] = t.QS[i - 1];
      t.QSL[i] = t.QSL[i - 1];
    }
  }
  return t;
}

// Volume (ft3) of the bell of a shaft `L` ft long below depth `z`: the part of its cone
// (from the stem's diameter at L - HB to the base diameter at L - TOE) and of its toe (the
// base diameter from L - TOE to L) that lies deeper than z.
static double bell_volume_below(const PassGeometry& g, int L, double z) {
  const double top = L - g.HB, cone_bottom = L - g.TOE;
  double v = g.AB * (L - std::max(z, cone_bottom));
  if (z < cone_bottom && g.HB > g.TOE) {
    const double z1 = std::max(z, top);
    const double d1 = g.DSTEM + (g.BD - g.DSTEM) * (z1 - top) / (g.HB - g.TOE);
    v += kPi / 12 * (cone_bottom - z1) * (d1 * d1 + d1 * g.BD + g.BD * g.BD);
  }
  return v;
}

TableRow table_row(const CapacityState& st, const PassGeometry& g, const DepthTables& t, int L) {
  const ProjectInput& in = st.in;
  auto at = [](const std::vector<double>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0;
  };
  TableRow r;
  r.LENGTH = L;
  r.VOLUME = (L - g.HB) * kPi / 4 * g.DSTEM * g.DSTEM / 27 + g.VU;
  r.QS = at(t.QS, L);
  const ProfileLayer& tip = st.profile.layers[static_cast<std::size_t>(layer_at(st.profile, L))];
  if (in.KCYCL == 2) {
    // Uplift: the shaft's weight (150 lb/ft3 concrete, 4050 lb/yd3), buoyant below the water:
    // less the water (62.4 lb/ft3, 0.02450448 tons per foot of a stem of unit diameter) that
    // the stem and the bell displace below the water table.
    double WT = r.VOLUME * 4050 / 2000;
    const double WTD = st.profile.WTD;
    const double stem_bottom = L - g.HB;
    if (stem_bottom > WTD) WT -= (stem_bottom - WTD) * 0.02450448 * g.DSTEM * g.DSTEM;
    if (g.belled && L > WTD) WT -= bell_volume_below(g, L, WTD) * (0.02450448 / (kPi / 4));
    r.QB = WT;
    r.LRFD_QB = WT;
  } else {
    r.QB = base_resistance(st, g, t, L);
    r.LRFD_QB = r.QB * tip.v.PHIT;
  }
  r.QU = r.QS + r.QB;
  r.QBD = r.QS + r.QB / st.FSB;
  r.QDN = r.QS / st.FST + r.QB / st.FSB;
  r.QU_VOLUME = r.VOLUME != 0 ? r.QU / r.VOLUME : 0;
  r.LRFD_QS = at(t.QSL, L);
  r.LRFD_QU = r.LRFD_QS + r.LRFD_QB;
  return r;
}

double base_resistance(const CapacityState& st, const PassGeometry& g, const DepthTables& t, int L) {
  if (tip_above_scour(st.in, L)) return 0;
  if (st.in.gec10() && st.in.KCYCL != 2 &&
      st.profile.layers[static_cast<std::size_t>(layer_at(st.profile, L))].KSOIL == kSand) {
    // Brown et al. (2018): qBN = 0.60 N60 tsf with N60 the mean over two base diameters
    // below the base, at most 30 tsf; no large-diameter reduction, no shallow-base ramp.
    const double N = gec10::mean_blow_count_below(t.N, t.ROCKSTEP, L, g.NZONE);
    const double QMAX = L >= 0 && L < static_cast<int>(t.QMAX.size()) ? t.QMAX[static_cast<std::size_t>(L)] : 1e10;
    return limit_base(gec10::sand_base_unit(N) * g.AB, QMAX, g.AB);
  }
  return average_base(t.QB, t.ROCKSTEP, L, t.NZONE, g.DSTEM);
}

std::vector<double> side_by_layer(const DepthTables& t, const PassGeometry& g, int L, std::size_t layers) {
  std::vector<double> side(layers, 0.0);
  double before = 0;
  for (const DepthStep& s : t.steps) {
    if (std::lround(s.z + g.BEX) > L) break;
    if (s.layer >= 0 && static_cast<std::size_t>(s.layer) < layers) side[static_cast<std::size_t>(s.layer)] += s.QS - before;
    before = s.QS;
  }
  return side;
}

bool tip_above_scour(const ProjectInput& in, double L) {
  return in.gec10() && in.SCOUR > 0 && !(L > in.SCOUR);
}

bool is_design_row(const CapacityState& st, const TableRow& row, int L) {
  if (st.in.METHOD != 1) return !(L < st.target_length);
  if (tip_above_scour(st.in, L)) return false;
  if (st.in.gec10() && st.in.NLRFD == 1) return row.LRFD_QU >= st.in.P_DGH;
  return row.QDN > st.in.P_DGH;
}

std::vector<PassPlan> plan_passes(const ProjectInput& in, double first_target) {
  std::vector<PassPlan> plan;
  const bool vary_length = in.IPENT > 0 || in.IChart > 0;
  const double dstep = in.IChart > 0 ? in.DIAMINCR : 0.5;
  double target = first_target;
  for (int IVLEN = 1;; ++IVLEN) {
    double DSTEM = in.DSTART;
    for (int IVDIA = 1;; ++IVDIA) {
      // The input check refuses projects beyond these counts; they also bound the loops.
      if (IVLEN > kMaxLengths || IVDIA > (in.IChart > 0 ? kMaxChartDiameters : kMaxDiameters) ||
          plan.size() >= static_cast<std::size_t>(kMaxPasses))
        return plan;
      plan.push_back({target, DSTEM, IVLEN, IVDIA});
      DSTEM += dstep;
      // A step that does not advance would never end the loop.
      if (!(DSTEM < in.DIAEND + 0.02) || !(dstep > 0)) break;
    }
    if (!vary_length) break;
    target -= in.PDINCR;
    if (!(target > in.PDMIN - 0.02) || !(in.PDINCR > 0)) break;
  }
  return plan;
}

int blocks_for_pass(const ProjectInput& in, const std::vector<PassPlan>& plan, std::size_t index) {
  if (in.IPENT > 0) return static_cast<int>(plan.size() - index);
  int n = 0;
  for (const PassPlan& p : plan) n += p.IVLEN == 1;
  return n;
}

}  // namespace korva
