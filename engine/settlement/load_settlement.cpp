/*
 * Computes the load-settlement curve of one curve line of a drilled shaft and writes its tables.
 * LOAD_SETTLEMENT builds the side t-z curves and the base q-w curve, then, for each of 15 assumed
 * tip movements, carries load and movement up from the tip, segment by segment, through
 * walk_segment. It converts the 15 rows into the run's curve slot and, for the trend line,
 * computes design-chart loads. The run's TraceRecorder only stores numbers during the call, and
 * write formats them later. TZ_AT_DEPTHS builds extra side curves at user depths under the same
 * FMAX rules as build_side_curves.
 */
#include "load_settlement.h"

#include <algorithm>
#include <cmath>

#include "frame/text_file.h"

namespace korva {

namespace {

// When walk_segment reaches this many rounds it returns its last estimate unconverged, and
// LOAD_SETTLEMENT reports only the first such segment of a call.
constexpr int kMaxSegmentRounds = 1000;  // repetitions of a segment before it is accepted
constexpr int kMaxChartRounds = 100;     // the same for the design-chart walk
// Bound on the change of the mid-segment movement estimate between rounds.
constexpr double kTolerance = 1e-5;      // in

struct Labels {
  const char* depth;
  const char* movement;
  const char* force;
  const char* stress;
  const char* area;
};

// SET_UNIT_LABELS
Labels unit_labels(bool si) {
  // The English depth label is inches because the trace writes depths unscaled; the report's t-z
  // table overrides it with "FT.".
  return si ? Labels{" M.", " M.", "KN.", "KPA", " SQ M"} : Labels{"IN.", "IN.", "TON", "PSI", "SQ IN"};
}

constexpr const char* kTzHeading =
    "(/,/,8X,'T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD TRANSFER   PILE MOVEMENT')";
constexpr const char* kTzUnits = "(11X,'NO.',6X,'POINTS',8X,A3,14X,A3,13X,A3,/)";
constexpr const char* kQwHeading = "(/,8X,'TIP   LOAD',8X,'TIP MOVEMENT',/,12X,A3,15X,A3,/)";

// Any selector other than the upper or lower bound gets the trend title.
const char* line_title(int selector) {
  switch (selector) {
    case kUpperBound: return "RESULT FROM UPPER-BOUND LINE";
    case kLowerBound: return "RESULT FROM LOWER-BOUND LINE";
    default: return "RESULT FROM TREND (AVERAGED) LINE";
  }
}

// Axial stiffness E*A (lb) at depth d (in): constant down to the top of the bell, then
// linear to E*Ab at the tip.
struct Stiffness {
  double x1, EA, EAb, L;
  // Example: x1 = 480, L = 600, EA = 1e9, EAb = 2e9 gives 1.5e9 at d = 540. With no bell length (L
  // - x1 not positive) EA holds at every depth.
  double at(double d) const {
    if (d <= x1 || !(L - x1 > 0)) return EA;
    return EA + (EAb - EA) * (d - x1) / (L - x1);
  }
};

// One segment of the walk from the tip to the head.
struct SegmentResult {
  double t, side, Ptop, Pmid, shortening, wtop, wmid;
  bool converged;
};

// Fixed-point iteration on the mid-segment movement. The transfer t comes from the estimate, then
// the loads and the lower-half shortening ((Pbot + Pmid) / 2 over seg / 2, written as (Pmid +
// Pbot) * seg / 4) give a new estimate, until two estimates differ by at most kTolerance.
SegmentResult walk_segment(const std::vector<TzCurve>& curves, const CurvePick& pick, double Pbot, double wbot, double perimeter_seg, double seg, double EA,
                           bool no_side, int max_rounds) {
  SegmentResult r{};
  // A stiffness of zero (no concrete modulus) makes the shaft rigid: no shortening.
  const double flex = EA > 0 ? 1.0 / EA : 0.0;
  const double quarter = 0.25 * seg;
  double w_est = wbot;
  for (int round = 1;; ++round) {
    // A no-side segment passes Pbot up unchanged, so only its shortening moves wtop.
    r.t = no_side ? 0.0 : tz_transfer(curves, pick, w_est);
    r.side = r.t * perimeter_seg;
    r.Ptop = Pbot + r.side;
    r.Pmid = Pbot + r.side / 2;
    // The whole segment shortens under its mid load.
    r.shortening = seg * r.Pmid * flex;
    r.wtop = wbot + r.shortening;
    const double w_new = wbot + ((Pbot + r.Ptop) / 2 + Pbot) * quarter * flex;
    // On convergence wmid is the estimate t was read at, so t and wmid agree.
    if (std::fabs(w_new - w_est) <= kTolerance) {
      r.wmid = w_est;
      r.converged = true;
      return r;
    }
    w_est = w_new;
    // The limit is checked after the update, so an unconverged result carries the newest estimate
    // as wmid while t belongs to the one before.
    if (round >= max_rounds) {
      r.wmid = w_est;
      r.converged = false;
      return r;
    }
  }
}

// The length check prints x as E9.2; the depth check prints it as E10.3 and names "CURVE 1".
std::string strength_warning(double x, bool length_check) {
  return fmt::format(length_check
                         ? "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,' IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE')"
                         : "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E10.3,' IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE 1')",
                     {x});
}

// The side curves of a call: FMAX from the strength curve and the capacity profile.
// Returns false (after the warning) when a depth lies beyond the strength curve.
bool build_side_curves(const TransferInput& t, const std::vector<double>& depths,
                       const std::vector<int>& soils, int selector, std::vector<TzCurve>& curves,
                       Streams& out) {
  const StrengthCurve s = strength_curve(t);
  curves.assign(depths.size(), TzCurve{});
  for (std::size_t J = 0; J < depths.size(); ++J) {
    TzCurve& c = curves[J];
    c.depth = depths[J];
    c.soil = soils[J];
    bool beyond = false;
    // Stops at the first depth beyond the strength curve, leaving later curves default.
    c.FMAX = STRENGTH_AT(s, c.depth, &beyond);
    if (beyond) {
      out.put(kReport, strength_warning(c.depth, false));
      return false;
    }
    // Every curve but the last takes the capacity profile; the last, which may lie below
    // the tip, the strength curve.
    if (J + 1 < depths.size()) c.FMAX = PROFILE_AT(t, c.depth);
    // Fills the curve's T and Z points from FMAX, the stem diameter and the curve line.
    side_curve(c, t.D, selector);
  }
  return true;
}

}  // namespace

// Grows Q to `settlements` entries, each to at least j + 1 diameter rows of at least k + 1
// zero-filled lengths, before writing. It never shrinks, so earlier passes' loads remain. Example:
// store(0, 1, 2, q, 3) on an empty Q yields 3 x 2 x 3.
void ChartData::store(std::size_t m, std::size_t j, std::size_t k, double q, std::size_t settlements) {
  if (Q.size() < settlements) Q.resize(settlements);
  for (auto& per_m : Q) {
    if (per_m.size() <= j) per_m.resize(j + 1);
    for (auto& per_j : per_m)
      if (per_j.size() <= k) per_j.resize(k + 1, 0.0);
  }
  Q[m][j][k] = q;
}

// Clears everything recorded so far, so write shows only the latest call.
void TraceRecorder::begin(bool si, bool first_length) {
  active_ = true;
  si_ = si;
  first_length_ = first_length;
  ended_ = false;
  stage_ = 0;
  curves_.clear();
  movements_.clear();
  segments_.clear();
}

// `first` is the current segment count, so later segment() calls, which extend the last movement,
// attach to this one. The returned reference stays valid only until the next movement.
TraceRecorder::Movement& TraceRecorder::movement(double WT, double PT) {
  Movement m;
  m.WT = WT;
  m.PT = PT;
  m.first = segments_.size();
  movements_.push_back(m);
  return movements_.back();
}

// Sections follow how far the call got: side curves only after curves(), the base curve only after
// base(). A call that returned 2 or 4 keeps the note (and the side curves for 4). Movement blocks
// stay in inches and pounds whatever the unit system.
void TraceRecorder::write(const std::string& path) const {
  if (!active_) return;
  TextFile f;
  if (!f.open(path)) return;
  const Labels lab = unit_labels(si_);
  f.line(fmt::format("(5X,'NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND AND CLAY LAYERS ONLY.',/,/)"));
  if (stage_ >= 1) {
    // SI converts inches to metres and psi to kPa; English keeps inches and psi.
    const double depth_factor = si_ ? 0.0254 : 1.0;
    const double t_factor = si_ ? 6.895 : 1.0;
    const double z_factor = si_ ? 0.0254 : 1.0;
    f.line(fmt::format(kTzHeading));
    f.line(fmt::format(kTzUnits, {lab.depth, lab.stress, lab.movement}));
    for (std::size_t J = 0; J < curves_.size(); ++J) {
      const TzCurve& c = curves_[J];
      f.line(fmt::format("(8X,I5,I11,E16.4)", {static_cast<int>(J + 1), 10, c.depth * depth_factor}));
      for (std::size_t k = 0; k < 10; ++k)
        f.line(fmt::format("(40X,E17.4,E16.4)", {c.T[k] * t_factor, c.Z[k] * z_factor}));
    }
  }
  if (stage_ >= 2) {
    // Pounds to kN (SI) or to tons of 2000 lb (English).
    const double q_factor = si_ ? 4.448 / 1000 : 1.0 / 2000;
    const double w_factor = si_ ? 0.0254 : 1.0;
    if (first_length_) f.line(fmt::format(kQwHeading, {lab.force, lab.movement}));
    for (std::size_t k = 0; k < 10; ++k)
      f.line(fmt::format("(E18.4,E19.4)", {qw_.Q[k] * q_factor, qw_.W[k] * w_factor}));
  }
  for (const Movement& m : movements_) {
    f.line("1");
    f.line(fmt::format("(/,/,/,8X,'ASSUMED TIP MOVEMENT',8X,'TIP   LOAD')"));
    f.line(fmt::format("(17X,A3,20X,A3)", {"IN.", "LB."}));
    f.line(fmt::format("(E23.4,E23.4)", {m.WT, m.PT}));
    f.line(fmt::format("(/,/,/,3X,A7,A9,A10,A10,A10,A10,A10,A10)",
                       {"DEPTH", "LOAD", "LOAD", "TOTAL", "AVG", "COMP", "TOTAL", "AVG"}));
    f.line(fmt::format("(3X,A7,A9,A10,A10,A10,A10,A10,A10)",
                       {"", "TRANSFER", "INCR", "LOAD", "LOAD", "OF INCR", "MVMNT", "MVMNT"}));
    f.line(fmt::format("(3X,A7,A9,A10,A10,A10,A10,A10,A10)",
                       {"IN.", "PSI", "LB.", "LB.", "LB.", "IN.", "IN.", "IN."}));
    // Each segment gives a row at its bottom and one at its middle; the head row follows the loop.
    for (std::size_t i = m.first; i < m.first + m.count; ++i) {
      const Segment& s = segments_[i];
      f.line(fmt::format("(3X,F7.2,9X,10X,E10.3,20X,E10.3)", {s.bottom, s.Pbot, s.wbot}));
      f.line(fmt::format("(3X,F7.2,F9.2,E10.3,10X,2E10.3,10X,E10.3)",
                         {s.mid, s.t, s.side, s.Pmid, s.shortening, s.wmid}));
    }
    f.line(fmt::format("(3X,F7.2,9X,10X,E10.3,20X,E10.3)", {m.head, m.Ptop, m.wtop}));
  }
  // The closing line appears only when end() was reached.
  if (ended_) f.line("1");
}

// Twelve fixed movements and three from the diameter, each forced above the one before. D = 100:
// 1, 2.5, 5. D = 30: a = 0.3 becomes 0.625, b = 0.75 stays, c = 1.5. D = 0: 0.625, 0.78125,
// 0.9765625.
std::array<double, 15> tip_movements(double D) {
  double a = 0.01 * D, b = 0.025 * D, c = 0.05 * D;
  if (a < 0.5) a = 0.625;
  if (b < a) b = 1.25 * a;
  if (c < b) c = 1.25 * b;
  return {0.00001, 0.00005, 0.0001, 0.005, 0.0075, 0.01, 0.025, 0.05,
          0.075,   0.1,     0.25,   0.5,   a,      b,    c};
}

// Inverse interpolation of column 1 (head movement) onto column 3 (tip movement), with S in the
// rows' units. Below the first row it gives 0; beyond the last it extrapolates along the last two
// rows. Example: head movements 0.1 and 0.2 with tip movements 0.01 and 0.03 give 0.02 for S =
// 0.15.
double tip_movement_for(const CurveRows& rows, double S) {
  auto wtop = [&](int i) { return rows[static_cast<std::size_t>(i)][1]; };
  auto WT = [&](int i) { return rows[static_cast<std::size_t>(i)][3]; };
  if (S < wtop(0)) return 0;
  if (S > wtop(14)) {
    const double dw = wtop(14) - wtop(13);
    return dw != 0 ? WT(14) + (S - wtop(14)) * (WT(14) - WT(13)) / dw : WT(14);
  }
  int k = 1;
  while (k < 14 && !(S <= wtop(k))) ++k;
  // An exact hit on a flat step returns the mean of the two tip movements.
  if (S == wtop(k)) return (k < 14 && wtop(k) == wtop(k + 1)) ? (WT(k) + WT(k + 1)) / 2 : WT(k);
  const double dw = wtop(k) - wtop(k - 1);
  return dw != 0 ? WT(k - 1) + (S - wtop(k - 1)) * (WT(k) - WT(k - 1)) / dw : WT(k);
}

int LOAD_SETTLEMENT(SettlementRun& run, const SettlementInput& in, int selector, Streams& out) {
  const TransferInput& t = in.t;
  const Labels lab = unit_labels(in.si);
  // Index 1 marks the first length or diameter of the run; the t-z tables reach kTzFile only on
  // the pass that is first in both.
  const bool first_length = in.IVLEN == 1;
  const bool first_diameter = in.IVDIA == 1;
  const bool tz_out = first_length && first_diameter;
  // Inputs are in inches; 1/12 gives feet.
  const double to_user_len = in.si ? 0.0254 : 1.0 / 12;  // in -> m or ft
  TraceRecorder& trace = run.trace;
  run.selector = selector;
  trace.begin(in.si, first_length);
  // "TZDIAM.DAT" is replaced only when written to.
  out[kTzDiam].open_on_write(run.tzdiam_path);

  // Stiffness table, tolerance and tip area.
  const double A = 0.7854 * t.D * t.D;
  const double Ab = 0.7854 * t.Db * t.Db;
  // Hb is in feet; 12 * Hb puts the top of the bell in inches below the head.
  const Stiffness stiff{t.L - 12 * in.Hb, in.E * A, in.E * Ab, t.L};
  // The tip area is the bell's when the bell is wider than the stem.
  const double tip_area = t.D < t.Db ? Ab : A;

  if (first_length) {
    if (selector == kTrend) {
      out.write(kTzScratch, "(/,/,/,8X,'VARIATION DIAMETER       =',I10)", {in.IVDIA});
      // Pre-increment: the number written counts this curve.
      out.list(kTzDiam, {++run.qw_curves});
      const char* u = in.si ? "M" : "FT";
      const std::string lines =
          fmt::format("(8X,'SHAFT DIAMETER           =',F10.4,2X,A,/,8X,'SHAFT LENGTH             =',F10.4,2X,A)",
                      {t.D * to_user_len, u, t.L * to_user_len, u});
      out.put(kTzScratch, lines);
      out.write(kPlotScratch2, "(I5,F10.2,I5)", {in.IVDIA, t.D * to_user_len, 10});
      if (first_diameter) {
        out.put(kTzFile, lines);
        out.write(kTzFile, "(/,/,8X,A)", {line_title(selector)});
      }
      out.write(kTzScratch, "(/,/,8X,A)", {line_title(selector)});
    } else {
      if (first_diameter) out.write(kTzFile, "(/,/,8X,A)", {line_title(selector)});
      out.write(kTzScratch, "(/,/,8X,A)", {line_title(selector)});
    }
  }
  // Side curves.
  const LayerBounds bounds = layer_bounds(t);
  // build_side_curves reads soils[J] for every depth, so the depths may not outnumber five per
  // layer.
  const std::vector<double> depths = tz_depths(bounds);
  std::vector<int> soils;
  for (int k : t.KSOIL)
    for (int i = 0; i < 5; ++i) soils.push_back(k);
  std::vector<TzCurve> curves;
  // Returns before the curves are recorded, leaving the trace with its note only.
  if (!build_side_curves(t, depths, soils, selector, curves, out)) return 2;

  // t-z output.
  trace.curves(curves);
  // The slot is selector - 1, clamped to the three slots.
  run.side_curves[static_cast<std::size_t>(std::clamp(selector, 1, 3) - 1)] = curves;
  if (tz_out) {
    // Depths go to feet (English) or metres (SI).
    const double depth_factor = in.si ? 0.0254 : 1.0 / 12;
    const double t_factor = in.si ? 6.895 : 1.0;
    const double z_factor = in.si ? 0.0254 : 1.0;
    out.write(kTzFile, kTzHeading);
    out.write(kTzFile, kTzUnits, {in.si ? " M." : "FT.", lab.stress, lab.movement});
    for (std::size_t J = 0; J < curves.size(); ++J) {
      const TzCurve& c = curves[J];
      const int number = static_cast<int>(J + 1);
      out.write(kTzFile, "(8X,I5,I11,E16.4)", {number, 10, c.depth * depth_factor});
      if (selector == kTrend) out.write(kPlotScratch1, "(2I5,F10.2)", {number, 10, c.depth * depth_factor});
      for (std::size_t k = 0; k < 10; ++k) {
        out.write(kTzFile, "(40X,E17.4,E16.4)", {c.T[k] * t_factor, c.Z[k] * z_factor});
        if (selector == kTrend) out.list(kPlotScratch1, {c.T[k] * t_factor, c.Z[k] * z_factor});
      }
    }
  }

  // Base curve, by the soil type of the layer the tip stands in.
  const int tip_soil = in.tip_soil;
  QwCurve qw;
  if (tip_soil == 1) {
    qw = BASE_QW_SAND(t.D, t.Db, t.QB, selector);
  } else {
    const StrengthCurve s = strength_curve(t);
    // An empty strength curve skips the length check. Returning 4 leaves the trace with the side
    // curves but no base curve.
    if (!s.X.empty() && t.L > s.X.back()) {
      const std::string w = strength_warning(t.L, true);
      out.put(kReport, w);
      out.put(kMessages, w);
      return 4;
    }
    qw = BASE_QW_CLAY(t.D, t.Db, t.QB, selector);
    // Types 8 and 9 replace the clay curve with the sand one.
    if (tip_soil == 8 || tip_soil == 9) qw = BASE_QW_SAND(t.D, t.Db, t.QB, selector);
  }

  // q-w output.
  const double q_factor = in.si ? 4.448 / 1000 : 1.0 / 2000;
  const double w_factor = in.si ? 0.0254 : 1.0;
  trace.base(qw);
  run.base_curves[static_cast<std::size_t>(std::clamp(selector, 1, 3) - 1)] = qw;
  if (first_length) {
    out.write(kTzScratch, kQwHeading, {lab.force, lab.movement});
    for (std::size_t k = 0; k < 10; ++k) {
      out.write(kTzScratch, "(E18.4,E19.4)", {qw.Q[k] * q_factor, qw.W[k] * w_factor});
      if (selector == kTrend) out.list(kPlotScratch2, {qw.Q[k] * q_factor, qw.W[k] * w_factor});
    }
  }

  // The walk from tip to head for each assumed tip movement.
  const std::size_t NSEG = t.P.size();
  // With no segments the walk does nothing and head values equal tip values.
  const double seg = NSEG > 0 ? t.L / static_cast<double>(NSEG) : 0.0;
  // Perimeter times segment length: a transfer in psi times this gives pounds.
  const double perimeter_seg = t.D * 3.1416 * seg;
  std::vector<CurvePick> picks(NSEG);
  std::vector<double> mid(NSEG);
  // Segments in the top length or in the length excluded above the base (the bottom
  // exclusion and the bell) carry no side load, as the capacity counts none there.
  std::vector<char> no_side(NSEG);
  const double side_top = in.TOPLEN * 12;
  const double side_bottom = t.L - in.BEX * 12;
  for (std::size_t s = 0; s < NSEG; ++s) {
    // Segments count from the tip. Example: L = 600, NSEG = 10 gives seg = 60, mid[0] = 570 and
    // mid[9] = 30.
    mid[s] = t.L - (static_cast<double>(s) + 0.5) * seg;
    picks[s] = pick_curves(curves, mid[s]);
    // TOPLEN and BEX are in feet; both bounds are in inches below the head.
    no_side[s] = mid[s] < side_top || mid[s] > side_bottom;
  }
  const std::array<double, 15> tips = tip_movements(t.D);
  CurveRows table{};
  bool reported_divergence = false;
  for (std::size_t i = 0; i < 15; ++i) {
    const double WT = tips[i];
    // The tip load is read from the q-w curve at the assumed tip movement.
    const double PT = qw_load(qw, WT);
    trace.movement(WT, PT);
    if (i == 0) out.list(kMessages, {15, static_cast<int>(NSEG), in.IUNIT, static_cast<int>(NSEG)});
    // Each segment's top load and movement become the next segment's bottom values.
    double Pbot = PT, wbot = WT;
    for (std::size_t s = 0; s < NSEG; ++s) {
      const double d = mid[s];
      const SegmentResult r = walk_segment(curves, picks[s], Pbot, wbot, perimeter_seg, seg,
                                           stiff.at(d), no_side[s] != 0, kMaxSegmentRounds);
      if (!r.converged && !reported_divergence) {
        reported_divergence = true;
        out.put(kMessages,
                fmt::format("(/,5X,'NOTE: A SHAFT SEGMENT DID NOT CONVERGE IN ',I4,' ROUNDS;',"
                            "' THE LAST ESTIMATE IS USED.',/,5X,'CASE',I4,', ',A,', TIP MOVEMENT',"
                            "E11.4,' IN., SEGMENT DEPTH',F10.2,' IN.')",
                            {kMaxSegmentRounds, in.ICASE, line_title(selector), WT, d}));
      }
      // The segment's bottom depth is its middle plus half a segment.
      trace.segment({d + 0.5 * seg, Pbot, wbot, d, r.t, r.side, r.Pmid, r.shortening, r.wmid});
      Pbot = r.Ptop;
      wbot = r.wtop;
    }
    TraceRecorder::Movement& m = trace.movement_back();
    // This is 0 up to rounding when there are segments, and L when there are none.
    m.head = t.L - static_cast<double>(NSEG) * seg;
    m.Ptop = Pbot;
    m.wtop = wbot;
    // Rows hold head load, head movement, tip load and tip movement, in lb and in.
    table[i] = {Pbot, wbot, PT, WT};
  }
  trace.end();

  // Result table in the user's units; it becomes this line's plot rows.
  const char* head =
      "(/,8X,'TOP  LOAD     TOP MOVEMENT       TIP LOAD  ',4X,'TIP  MOVEMENT',/,11X,A3,13X,A3,14X,A3,12X,A3)";
  out.write(kReport, "(/,/,8X,A)", {line_title(selector)});
  out.write(kReport, head, {lab.force, lab.movement, lab.force, lab.movement});
  CurveRows& rows = run.curves[static_cast<std::size_t>(std::clamp(selector, 1, 3) - 1)];
  for (std::size_t i = 0; i < 15; ++i) {
    const auto& r = table[i];
    // SI: pounds to kN and inches to metres; English: pounds to tons, inches unchanged.
    if (in.si) rows[i] = {r[0] * 4.448 / 1000, r[1] / 39.37, r[2] * 4.448 / 1000, r[3] / 39.37};
    else rows[i] = {r[0] / 2000, r[1], r[2] / 2000, r[3]};
    out.write(kReport, "(E17.4,3E16.4)", {rows[i][0], rows[i][1], rows[i][2], rows[i][3]});
  }

  // Design settlements: the tip movement of each design head movement, then (trend line)
  // the design-chart loads.
  if (in.chart && !in.PDSETT.empty()) {
    std::vector<double> tip_at;
    for (double S : in.PDSETT) tip_at.push_back(tip_movement_for(rows, S));
    if (selector == kTrend) {
      // IVDIA and IVLEN are 1-based; the vectors grow so that each pass has its slot.
      const std::size_t j = static_cast<std::size_t>(in.IVDIA - 1);
      const std::size_t k = static_cast<std::size_t>(in.IVLEN - 1);
      ChartData& ch = run.charts;
      if (ch.diameters_in.size() <= j) ch.diameters_in.resize(j + 1, 0.0);
      if (ch.lengths_in.size() <= k) ch.lengths_in.resize(k + 1, 0.0);
      ch.diameters_in[j] = t.D;
      ch.lengths_in[k] = t.L;
      CurveRows design{};
      for (std::size_t m = 0; m < in.PDSETT.size(); ++m) {
        // Tip movements found in a converted SI table are metres; the walk works in inches.
        const double tip = in.si ? tip_at[m] * 39.37 : tip_at[m];
        // A tip movement of 0 (S below the first head movement) gives no tip load.
        const double PT = tip > 1e-10 ? qw_load(qw, tip) : 0.0;
        if (m == 0)
          out.list(kChart, {static_cast<int>(in.PDSETT.size()), static_cast<int>(NSEG), t.D, t.L,
                            in.IVDIA, in.IVLEN});
        out.list(kChart, {in.IVDIA, t.D, tip, tip_area});
        double Pbot = PT, wbot = tip;
        SegmentResult r{};
        double d = 0;
        // After the loop d, r.Pmid and r.wmid belong to the top segment's middle, not to the head.
        for (std::size_t s = 0; s < NSEG; ++s) {
          d = mid[s];
          r = walk_segment(curves, picks[s], Pbot, wbot, perimeter_seg, seg, stiff.at(d),
                           no_side[s] != 0, kMaxChartRounds);
          Pbot = r.Ptop;
          wbot = r.wtop;
        }
        out.write(kChart, "(3X,E10.3,3X,E10.3,3X,E10.3)", {d, r.Pmid, r.wmid});
        // The chart keeps the top segment's mid load, not the head load Pbot.
        ch.store(m, j, k, r.Pmid, in.PDSETT.size());
        // The design table holds 15 rows; further settlements reach only the chart.
        if (m < 15) design[m] = {Pbot, wbot, PT, tip};
      }
      out.write(kReport, "(/,/,8X,'RESULT FOR DEFINED SETTLEMENTS ')");
      out.write(kReport, head, {lab.force, lab.movement, lab.force, lab.movement});
      for (std::size_t m = 0; m < in.PDSETT.size() && m < 15; ++m) {
        const auto& r = design[m];
        if (in.si)
          out.write(kReport, "(E17.4,3E16.4)", {r[0] * 4.448 / 1000, r[1] / 39.37, r[2] * 4.448 / 1000, r[3] / 39.37});
        else
          out.write(kReport, "(E17.4,3E16.4)", {r[0] / 2000, r[1], r[2] / 2000, r[3]});
      }
    }
  }
  out[kTzDiam].close();
  return 0;
}

int TZ_AT_DEPTHS(const SettlementInput& in, const std::vector<double>& depths_ft, int selector,
                 Streams& out, SettlementRun* run) {
  const TransferInput& t = in.t;
  const Labels lab = unit_labels(in.si);
  if (selector == kTrend) out.list(kPlotScratch1, {static_cast<int>(depths_ft.size())});
  const StrengthCurve s = strength_curve(t);
  const LayerBounds b = layer_bounds(t);
  const std::size_t n = b.XT.size();
  std::vector<TzCurve> curves(depths_ft.size());
  for (std::size_t i = 0; i < depths_ft.size(); ++i) {
    TzCurve& c = curves[i];
    // Depths arrive in feet and are held in inches.
    c.depth = depths_ft[i] * 12;
    // The soil type of the layer holding the depth (the first above, the last below).
    std::size_t j = 0;
    // A depth at or above the first layer top takes layer 0; one below the last bottom takes the
    // last layer. Example: XT[0] = 0 and XB = {120, 240} put 150 in layer 1.
    if (n > 0 && c.depth > b.XT[0]) {
      while (j < n - 1 && !(c.depth <= b.XB[j])) ++j;
    }
    // Without layers the soil type is 0.
    c.soil = n > 0 ? t.KSOIL[j] : 0;
    bool beyond = false;
    c.FMAX = STRENGTH_AT(s, c.depth, &beyond);
    if (beyond) {
      out.put(kReport, strength_warning(c.depth, false));
      return 2;
    }
    // As in build_side_curves, only the last depth keeps its strength-curve FMAX.
    if (i + 1 < depths_ft.size()) c.FMAX = PROFILE_AT(t, c.depth);
    side_curve(c, t.D, selector);
  }

  const double depth_factor = in.si ? 0.0254 : 1.0 / 12;
  const double t_factor = in.si ? 6.895 : 1.0;
  const double z_factor = in.si ? 0.0254 : 1.0;
  out.write(kReport, "(/,/,8X,A)", {line_title(selector)});
  out.write(kReport, "(/,/,8X,'T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD TRANSFER   PILE MOVEMENT')");
  out.write(kReport, "(11X,'NO.',6X,'POINTS',8X,A3,14X,A3,13X,A3,/)",
            {in.si ? " M." : "FT.", lab.stress, lab.movement});
  // Stored only once every curve was built, so a return of 2 leaves the slot unchanged.
  if (run) run->additional_tz[static_cast<std::size_t>(std::clamp(selector, 1, 3) - 1)] = curves;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const TzCurve& c = curves[i];
    const std::string line =
        fmt::format("(8X,I5,I11,E16.4)", {static_cast<int>(i + 1), 10, c.depth * depth_factor});
    out.put(kReport, line);
    // The trend line copies each formatted heading line to plot scratch file 1.
    if (selector == kTrend) out.put(kPlotScratch1, line);
    for (std::size_t k = 0; k < 10; ++k) {
      out.write(kReport, "(40X,E17.4,E16.4)", {c.T[k] * t_factor, c.Z[k] * z_factor});
      if (selector == kTrend) out.list(kPlotScratch1, {c.T[k] * t_factor, c.Z[k] * z_factor});
    }
  }
  return 0;
}

}  // namespace korva
