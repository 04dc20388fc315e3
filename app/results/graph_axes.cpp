// The axes of a result graph: the bounds of the data and of a zoomed view, the ticks and
// their labels, and the mapping between axis values and pixels (declared in graph_painter.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "evaluator.h"
#include "graph_painter.h"

namespace korva::results {

namespace {

// Pixel coordinates are kept within this distance of the origin: the rasteriser's fixed
// point range is far larger than any sensible target, and a curve zoomed in 20 times stays
// well inside it.
constexpr double kPixelLimit = 1.0e7;
// Tick index ranges beyond this are not drawn (only hand-made bounds far from the origin
// relative to their own range can reach it).
constexpr double kTickIndexLimit = 1.0e15;

bool Finite(TFloatPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Round half to even, the rounding of the layout and mapping rules, kept in pixel range.
int RoundPixel(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

// A quotient that is an integer but for floating point noise is taken as that integer, so
// that a bound already on a step (0.3 / 0.1) is not pushed out by one more step.
double SnapToInteger(double v) {
  const double r = std::nearbyint(v);
  return std::fabs(v - r) <= 1e-9 * std::max(1.0, std::fabs(r)) ? r : v;
}

// Widens an empty range by 0.01 each way, then rounds both ends outward to `step` of the
// widened range. Returns the step (0: the range has none and stays as it is).
double ScaleAxis(double& lo, double& hi, bool outward) {
  if (hi == lo) {
    hi += 0.01;
    lo -= 0.01;
  }
  const double step = AxisStep(hi - lo);
  if (step == 0.0) return 0.0;
  if (outward) {
    // A range that need not hold the origin: each bound rounds away from the data.
    lo = step * std::floor(SnapToInteger(lo / step));
    hi = step * std::ceil(SnapToInteger(hi / step));
  } else {
    lo = step * RoundOut(SnapToInteger(lo / step));
    hi = step * RoundOut(SnapToInteger(hi / step));
  }
  return step;
}

// Tick positions within this fraction of a spacing of a bound count as on the bound, so
// that 70 x 0.01 (0.7000000000000001) is a tick of a range ending at 0.7.
constexpr double kTickSlack = 1e-9;

// Keeps [lo, hi] (lo <= hi) inside [fullLo, fullHi] by shifting it, its size unchanged.
void ShiftInside(double& lo, double& hi, double fullLo, double fullHi) {
  if (lo < fullLo) {
    hi += fullLo - lo;
    lo = fullLo;
  } else if (hi > fullHi) {
    lo -= hi - fullHi;
    hi = fullHi;
  }
}

// One axis of a rubber-band zoom on ascending ranges.
void ZoomAxis(double a, double b, double fullLo, double fullHi, double& lo, double& hi) {
  lo = std::min(a, b);
  hi = std::max(a, b);
  const double full = fullHi - fullLo;
  if (full > 20.0 * (hi - lo)) {
    const double mid = (lo + hi) / 2.0;
    lo = mid - full / 40.0;
    hi = mid + full / 40.0;
  }
  ShiftInside(lo, hi, fullLo, fullHi);
}

// One axis of a zoom out on ascending ranges.
void ZoomOutAxis(double at, double fullLo, double fullHi, double& lo, double& hi) {
  const double p = std::min(hi - lo, (fullHi - fullLo) / 2.0);
  // Clamped by hand: with p at half the full range the interval is a single point.
  const double centre = std::max(fullLo + p, std::min(at, fullHi - p));
  lo = centre - p;
  hi = centre + p;
}

}  // namespace

// Smallest k <= 0 with k * spacing >= lo (the result of stepping down from 0).
long long FirstTick(double lo, double spacing) {
  if (lo > 0.0) return 0;
  const double limit = lo - kTickSlack * spacing;
  auto k = static_cast<long long>(std::ceil(lo / spacing));
  while (static_cast<double>(k - 1) * spacing >= limit) --k;
  while (k < 0 && static_cast<double>(k) * spacing < limit) ++k;
  return std::min(k, 0LL);
}

// Largest k >= 0 with k * spacing <= hi (the result of stepping up from 0).
long long LastTick(double hi, double spacing) {
  if (hi < 0.0) return 0;
  const double limit = hi + kTickSlack * spacing;
  auto k = static_cast<long long>(std::floor(hi / spacing));
  while (static_cast<double>(k + 1) * spacing <= limit) ++k;
  while (k > 0 && static_cast<double>(k) * spacing > limit) --k;
  return std::max(k, 0LL);
}

// ---- Bounds and zooming ----------------------------------------------------------------------

double RoundOut(double v) {
  return v > 0.0 ? std::ceil(v) : std::floor(v);
}

double AxisStep(double range) {
  if (!(range > 0.0) || !std::isfinite(range)) return 0.0;
  const double decade = std::floor(std::log10(range));
  const double step = std::pow(10.0, decade);
  if (!(step > 0.0) || !std::isfinite(step)) return 0.0;
  // Fractional part of log10(range) below log10(3), i.e. the mantissa below 3; the
  // comparison on the mantissa keeps exact multiples of 3 (0.3, 300) on the upper side.
  return range / step < 3.0 * (1.0 - 1e-12) ? step / 10.0 : step;
}

namespace {

// Whether a piece of a curve runs along the value `bound` of an axis (x with `xAxis`): two
// consecutive points of a curve both on it or within 2 % of the axis's range of it, the piece
// running along the bound rather than across it (less than a quarter as far across it as
// along it, relative to the ranges of the axes). Such a
// line would lie on the frame, or crowd it, and vanish; a curve that ends at a bound (every
// curve against depth ends at the bottom) does not run along it.
bool RunsAlong(const TGraphPlot& graph, bool xAxis, double bound, double range, double otherRange) {
  if (!(range > 0.0) || !(otherRange > 0.0)) return false;
  const double slack = std::max(1e-9 * std::max(1.0, std::fabs(bound)), 0.02 * range);
  const auto across = [&](const TFloatPoint& p) { return xAxis ? p.x : p.y; };
  const auto along = [&](const TFloatPoint& p) { return xAxis ? p.y : p.x; };
  const auto on = [&](const TFloatPoint& p) { return Finite(p) && std::fabs(across(p) - bound) <= slack; };
  for (int i = 0; i < graph.LineCount(); ++i) {
    const std::vector<TFloatPoint>& data = graph.Lines(i).Data;
    for (std::size_t j = 1; j < data.size(); ++j) {
      const TFloatPoint& a = data[j - 1];
      const TFloatPoint& b = data[j];
      if (on(a) && on(b) &&
          4.0 * std::fabs(across(b) - across(a)) / range < std::fabs(along(b) - along(a)) / otherRange)
        return true;
    }
  }
  return false;
}

// Moves a bound other than the origin one step further out when a curve runs along it, so
// that the curve is drawn clear of the frame (a layer's constant strength at the largest
// value of the axis). The origin stays on the frame: a curve along it reads as zero.
void KeepCurvesOffTheFrame(const TGraphPlot& graph, bool xAxis, double& lo, double& hi, double step,
                           double otherRange) {
  if (!(step > 0.0)) return;
  const double range = hi - lo;
  if (hi != 0.0 && RunsAlong(graph, xAxis, hi, range, otherRange)) hi += step;
  if (lo != 0.0 && RunsAlong(graph, xAxis, lo, range, otherRange)) lo -= step;
}

}  // namespace

std::optional<TFloatRect> ComputeBounds(const TGraphPlot& graph) {
  TFloatRect b;
  // Elevations lie far from 0: their range starts at the first point instead of the origin,
  // so that the shaft's depth fills the axis.
  bool first = graph.YSpansData;
  for (int i = 0; i < graph.LineCount(); ++i) {
    for (const TFloatPoint& pt : graph.Lines(i).Data) {
      if (!Finite(pt)) continue;
      if (first) {
        b.Top = b.Bottom = pt.y;
        first = false;
      }
      if (pt.x < b.Left)
        b.Left = pt.x;
      else if (pt.x > b.Right)
        b.Right = pt.x;
      if (pt.y < b.Top)
        b.Top = pt.y;
      else if (pt.y > b.Bottom)
        b.Bottom = pt.y;
    }
  }
  const double yStep = ScaleAxis(b.Top, b.Bottom, graph.YSpansData);
  if (yStep == 0.0) return std::nullopt;
  const double xStep = ScaleAxis(b.Left, b.Right, false);
  const double xRange = b.Right - b.Left, yRange = b.Bottom - b.Top;
  KeepCurvesOffTheFrame(graph, false, b.Top, b.Bottom, yStep, xRange);
  KeepCurvesOffTheFrame(graph, true, b.Left, b.Right, xStep, yRange);
  if (graph.Yreversed) std::swap(b.Top, b.Bottom);
  return b;
}

bool ResetView(TGraphPlot& graph) {
  const std::optional<TFloatRect> b = ComputeBounds(graph);
  if (!b) return false;
  graph.View.LogicBounds = *b;
  graph.View.MaxLogicBounds = *b;
  return true;
}

TFloatRect ZoomToBox(const TFloatRect& full, TFloatPoint a, TFloatPoint b) {
  TFloatRect r;
  ZoomAxis(a.x, b.x, std::min(full.Left, full.Right), std::max(full.Left, full.Right), r.Left,
           r.Right);
  double lo = 0.0, hi = 0.0;
  ZoomAxis(a.y, b.y, std::min(full.Top, full.Bottom), std::max(full.Top, full.Bottom), lo, hi);
  const bool reversed = full.Top > full.Bottom;
  r.Top = reversed ? hi : lo;
  r.Bottom = reversed ? lo : hi;
  return r;
}

TFloatRect ZoomOutAt(const TFloatRect& full, const TFloatRect& current, TFloatPoint at) {
  TFloatRect r;
  r.Left = std::min(current.Left, current.Right);
  r.Right = std::max(current.Left, current.Right);
  ZoomOutAxis(at.x, std::min(full.Left, full.Right), std::max(full.Left, full.Right), r.Left,
              r.Right);
  double lo = std::min(current.Top, current.Bottom), hi = std::max(current.Top, current.Bottom);
  ZoomOutAxis(at.y, std::min(full.Top, full.Bottom), std::max(full.Top, full.Bottom), lo, hi);
  const bool reversed = full.Top > full.Bottom;
  r.Top = reversed ? hi : lo;
  r.Bottom = reversed ? lo : hi;
  return r;
}

// ---- Ticks and mapping -----------------------------------------------------------------------

double MajorSpacing(double raw) {
  if (!(raw > 0.0) || !std::isfinite(raw)) return 0.0;
  const double e = std::pow(10.0, std::floor(std::log10(raw)));
  if (!(e > 0.0) || !std::isfinite(e)) return 0.0;
  // The first digit; a quotient a hair below a whole number (0.09 / 0.01) counts as it.
  const double f = std::trunc(raw / e + 1e-9);
  if (f < 2.0) return e;
  if (f < 5.0) return 2.0 * e;
  if (f < 9.0) return 5.0 * e;
  return 10.0 * e;
}

TMarks ComputeMarks(const TPixelRect& graphArea, int h, const TFloatRect& bounds,
                    [[maybe_unused]] bool yreversed) {
  TMarks m;
  if (h <= 0) return m;
  const long long nx = std::abs(static_cast<long long>(graphArea.Width())) / (6LL * h);
  const long long ny = std::abs(static_cast<long long>(graphArea.Height())) / (6LL * h);
  if (nx == 0 || ny == 0) return m;
  // Bottom - Top, or Top - Bottom on a reversed axis: the span either way, so that a view
  // whose orientation disagrees with the flag still gets ticks.
  const double yrange = std::fabs(bounds.Bottom - bounds.Top);
  const double sx = MajorSpacing((bounds.Right - bounds.Left) / static_cast<double>(nx)) / 5.0;
  const double sy = MajorSpacing(yrange / static_cast<double>(ny)) / 5.0;
  if (!(sx > 0.0) || !(sy > 0.0)) return m;

  const double ylo = std::min(bounds.Top, bounds.Bottom), yhi = std::max(bounds.Top, bounds.Bottom);
  for (double q : {bounds.Left / sx, bounds.Right / sx, ylo / sy, yhi / sy})
    if (!(std::fabs(q) < kTickIndexLimit)) return m;

  m.Any = true;
  m.MarkSpacing = {sx, sy};
  m.Start = {FirstTick(bounds.Left, sx), FirstTick(ylo, sy)};
  m.Finish = {LastTick(bounds.Right, sx), LastTick(yhi, sy)};
  return m;
}

int TickExponent(double largest) {
  const double a = std::fabs(largest);
  if (!std::isfinite(a) || a == 0.0 || (a >= 1e-3 && a < 1e4)) return 0;
  // Small values keep up to three digits after the point: 0.0005 reads 0.5 (x10^-3).
  const double decade = std::floor(std::log10(a) + 1e-9);
  const int exponent = 3 * static_cast<int>(std::floor((a < 1.0 ? decade + 1 : decade) / 3.0));
  return std::clamp(exponent, -300, 300);
}

std::string TickFactorText(int exponent) {
  if (exponent == 0) return {};
  static const char* const kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string s = "\u00d710";
  if (exponent < 0) s += "\u207b";
  for (const char c : std::to_string(std::abs(exponent))) s += kDigits[c - '0'];
  return s;
}

std::string ScaledAxisCaption(std::string_view caption, std::string_view unit_code, int units,
                              int exponent) {
  if (exponent == 0) return AxisCaption(caption, unit_code, units);
  std::string s(caption);
  s += " (" + TickFactorText(exponent);
  if (!unit_code.empty()) s += " " + ExpandUnits(unit_code, units);
  return s + ")";
}

QString TickLabel(double value, double major, int exponent) {
  const double scale = std::pow(10.0, exponent);
  double v = value / scale;
  const double m = std::fabs(major / scale);
  int decimals = 0;
  if (std::isfinite(m) && m > 0.0)
    decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(m) - 1e-9)), 0, 15);
  if (!std::isfinite(v)) return QString::fromStdString(project::FormatGeneral(v, 4));
  // A value that rounds to zero (a hair below it, too) reads "0", not "-0".
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return QString::fromLatin1(buffer);
}

double NextMajorSpacing(double major) {
  if (!(major > 0.0) || !std::isfinite(major)) return 0.0;
  const double e = std::pow(10.0, std::floor(std::log10(major) + 1e-9));
  const double f = major / e;
  if (f < 1.5) return 2.0 * e;
  if (f < 3.5) return 5.0 * e;
  return 10.0 * e;
}

QPoint ToPixel(const TPixelRect& ga, const TFloatRect& b, bool xOnTop, TFloatPoint value) {
  const auto fraction = [](double v, double from, double to) {
    const double span = to - from;
    if (!std::isfinite(v) || !std::isfinite(span) || span == 0.0) return 0.0;
    const double f = (v - from) / span;
    return std::isfinite(f) ? f : 0.0;
  };
  const int px = ga.Left + RoundPixel(fraction(value.x, b.Left, b.Right) * ga.Width());
  const int d = RoundPixel(fraction(value.y, b.Top, b.Bottom) * ga.Height());
  return QPoint(px, xOnTop ? ga.Top + d : ga.Bottom - d);
}

TFloatPoint ToValue(const TPixelRect& ga, const TFloatRect& b, bool xOnTop, QPoint pixel) {
  if (pixel.x() < ga.Left || pixel.x() > ga.Right || ga.Width() == 0) return {};
  TFloatPoint v;
  v.x = b.Left + static_cast<double>(pixel.x() - ga.Left) / ga.Width() * (b.Right - b.Left);
  if (ga.Height() == 0) {
    v.y = b.Top;
  } else {
    const int d = xOnTop ? pixel.y() - ga.Top : ga.Bottom - pixel.y();
    v.y = b.Top + static_cast<double>(d) / ga.Height() * (b.Bottom - b.Top);
  }
  return v;
}

QPoint ToPixel(const TDrawArea& area, const TGraphPlot& graph, TFloatPoint value) {
  return ToPixel(area.GraphArea, graph.View.LogicBounds, graph.XOnTop, value);
}

TFloatPoint ToValue(const TDrawArea& area, const TGraphPlot& graph, QPoint pixel) {
  return ToValue(area.GraphArea, graph.View.LogicBounds, graph.XOnTop, pixel);
}

bool InGraphArea(const TDrawArea& area, QPoint pixel) {
  return area.GraphArea.Contains(pixel);
}

QPoint ClampToGraphArea(const TDrawArea& area, QPoint pixel) {
  const TPixelRect& g = area.GraphArea;
  const int x = std::max(std::min(g.Left, g.Right), std::min(pixel.x(), std::max(g.Left, g.Right)));
  const int y = std::max(std::min(g.Top, g.Bottom), std::min(pixel.y(), std::max(g.Top, g.Bottom)));
  return QPoint(x, y);
}

}  // namespace korva::results
