#include "graph_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace korva::results {

namespace {

// Only the first 20 curves are active in a new window when the graph limits them.
constexpr int kActiveLimit = 20;

bool Finite(TFloatPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
// Font height of `font` in pixels on `device` (its pixel size, or its point size there).
int FontPixelHeight(const QFont& font, const QPaintDevice& device) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return static_cast<int>(std::lround(font.pointSizeF() * device.logicalDpiY() / 72.0));
}

// ---- Drawing steps --------------------------------------------------------------------------

// Line widths that look the same on every target: one pixel on the screen, the same
// fraction of an inch on a printer page (a 1200 dpi page would otherwise get lines of a
// 1/1200 inch that viewers draw as heavy black ones).
// The frame and the tick marks: 1/96 inch.
int FrameWidth(int ppi) { return std::max(1, (ppi + 48) / 96); }
// The dotted grid: 1/200 inch, in a light grey (a 1 pixel dotted black line on the
// screen is seen as a light grey line; a printed one must look the same).
int GridWidth(int ppi) { return std::max(1, (ppi + 100) / 200); }
const QColor kGridColour(150, 150, 150);

// The start of a span of `length` pixels moved, when needed, so that the span lies within
// lo..hi (hi exclusive); a span longer than lo..hi starts at lo.
int KeepWithin(int start, int length, int lo, int hi) {
  if (start + length > hi) start = hi - length;
  return std::max(start, lo);
}

struct Target {
  QPainter& p;
  TGraphPlot& graph;
  const TDrawArea& area;
  int ppx = 0, ppy = 0;
  int H = 0;  // base font height
  int h = 0;  // scaled text height
  int curveWidth = 1;
  int xExponent = 0, yExponent = 0;  // powers of ten the tick labels are divided by
  QRect legend = {};                 // the printed legend box (PrintLegend)
};

QRect InclusiveRect(const TPixelRect& r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized();
}

// Text with its top-left corner at (x, top).
void TextAt(QPainter& p, int x, int top, const QString& s) {
  p.drawText(x, top + p.fontMetrics().ascent(), s);
}

// Text reading upward whose upper side (before the rotation) starts at (x, y).
void TextUp(QPainter& p, int x, int y, const QString& s) {
  p.save();
  p.translate(x, y);
  p.rotate(-90.0);
  p.drawText(0, p.fontMetrics().ascent(), s);
  p.restore();
}

// A line from a towards b that leaves out b, as a move-to/line-to pair draws it.
void OpenLine(QPainter& p, int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return;
  const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
  p.drawLine(x0, y0, x1 - sx, y1 - sy);
}

// GDI-style rectangle outline (and fill) from (l, t) to (r, b), the right and bottom
// edges excluded.
void RectangleTo(QPainter& p, int l, int t, int r, int b) {
  QRect rect = QRect(QPoint(std::min(l, r), std::min(t, b)),
                     QPoint(std::max(l, r) - 1, std::max(t, b) - 1));
  if (rect.width() <= 0 || rect.height() <= 0) return;
  p.drawRect(rect.adjusted(0, 0, -1, -1));
}

void DrawCaptions(Target& t) {
  if (t.h <= 0) return;
  QPainter& p = t.p;
  const TGraphPlot& g = t.graph;
  const TPixelRect& b = t.area.Bounds;
  p.setFont(PlotFont(t.h, true));
  p.setPen(Qt::black);
  const QFontMetrics fm = p.fontMetrics();
  const bool user = !g.UserCaption.empty();
  const int centre = std::abs(b.Left + b.Right);

  // A caption longer than the target is drawn in a font small enough to fit it.
  const QFont font = p.font();
  const auto fit = [&](const QString& s, int room) {
    const int w = fm.horizontalAdvance(s);
    QFont f = font;
    if (w > room && room > 0)
      f.setPixelSize(std::max(1, static_cast<int>(static_cast<long long>(t.h) * room / w)));
    p.setFont(f);
    return p.fontMetrics().horizontalAdvance(s);
  };
  // Centred on the target, and kept on it when wider than the room either side.
  const auto left = [&](const QString& s) {
    const int w = fit(s, b.Width());
    return KeepWithin((centre - w) / 2, w, b.Left, b.Right);
  };
  const QString x = QString::fromStdString(ScaledAxisCaption(g.XCaption, g.XUnits, g.Units(), t.xExponent));
  const TPixelRect& ga = t.area.GraphArea;
  int top = 0;
  if (g.XOnTop) {
    top = b.Top + (user && g.UserCaptionOnTop ? t.h / 8 + t.h : 0);
  } else {
    // Below the tick labels, where the layout leaves room for it.
    top = std::min(ga.Bottom + 2 * t.h + t.ppy / 8 + t.h / 8, b.Bottom) - fm.height();
  }
  TextAt(p, left(x), top, x);

  if (user) {
    // A caption below the graph goes right under it (under the x caption when that is at
    // the bottom), so that it reads as this graph's and not as the title of what follows.
    const QString u = QString::fromStdString(g.UserCaption);
    const int under = g.XOnTop ? ga.Bottom + t.ppy / 8 : top + fm.height() + t.h / 8;
    TextAt(p, left(u), g.UserCaptionOnTop ? b.Top : std::min(under, b.Bottom - fm.height()), u);
  }

  // Reading upward from its origin: the text covers origin - width .. origin.
  const QString y = QString::fromStdString(ScaledAxisCaption(g.YCaption, g.YUnits, g.Units(), t.yExponent));
  const int w = fit(y, b.Height());
  TextUp(p, b.Left, KeepWithin((b.Bottom + b.Top + w) / 2 - w, w, b.Top, b.Bottom) + w, y);
  p.setFont(font);
}

// A major tick's label: its value, where it is drawn along its axis and how wide it is.
struct TickLabelPlace {
  double value = 0.0;
  int pixel = 0;  // the tick
  int start = 0;  // the label's first pixel along the axis (left, or top for the y axis)
  int width = 0;  // its extent along the axis
  QString text;
};

// The labels of the major ticks of one axis that fall inside the graph area. An x label is
// centred on its tick and kept on the target; a y label (reading upward) is centred on its
// tick, kept on the target and never reaches beyond the graph area's edge at the x axis,
// where the x labels are.
std::vector<TickLabelPlace> MajorTickLabels(const Target& t, const TMarks& marks, bool xAxis,
                                            const QFontMetrics& fm) {
  std::vector<TickLabelPlace> places;
  const TGraphPlot& g = t.graph;
  const TPixelRect& ga = t.area.GraphArea;
  const TPixelRect& b = t.area.Bounds;
  const TFloatRect& v = g.View.LogicBounds;
  const double sp = xAxis ? marks.MarkSpacing.x : marks.MarkSpacing.y;
  const long long start = xAxis ? marks.Start.x : marks.Start.y;
  const long long finish = xAxis ? marks.Finish.x : marks.Finish.y;
  if (!marks.Any || finish <= start) return places;
  const double lo = xAxis ? std::min(v.Left, v.Right) : std::min(v.Top, v.Bottom);
  const double hi = xAxis ? std::max(v.Left, v.Right) : std::max(v.Top, v.Bottom);
  const long long from = std::max(start, FirstTick(lo, sp) - 1);
  const long long to = std::min(finish, LastTick(hi, sp) + 1);
  const int exponent = xAxis ? t.xExponent : t.yExponent;
  for (long long k = from; k <= to; ++k) {
    if (k % 5 != 0) continue;
    TickLabelPlace place;
    place.value = static_cast<double>(k) * sp;
    if (xAxis) {
      place.pixel = ToPixel(ga, v, g.XOnTop, {place.value, v.Top}).x();
      if (place.pixel < ga.Left || place.pixel > ga.Right) continue;
    } else {
      place.pixel = ToPixel(ga, v, g.XOnTop, {v.Left, place.value}).y();
      if (place.pixel < ga.Top || place.pixel > ga.Bottom) continue;
    }
    place.text = TickLabel(place.value, 5.0 * sp, exponent);
    place.width = fm.horizontalAdvance(place.text);
    if (xAxis) {
      place.start = KeepWithin(place.pixel - place.width / 2, place.width, b.Left, b.Right);
    } else {
      const int top = g.XOnTop ? std::max(b.Top, ga.Top) : b.Top;
      const int bottom = g.XOnTop ? b.Bottom : std::min(b.Bottom, ga.Bottom + 1);
      place.start = KeepWithin(place.pixel - place.width / 2, place.width, top, bottom);
    }
    places.push_back(place);
  }
  std::sort(places.begin(), places.end(),
            [](const TickLabelPlace& a, const TickLabelPlace& b) { return a.start < b.start; });
  return places;
}

// Whether two labels come closer than `gap` pixels.
bool LabelsTouch(const std::vector<TickLabelPlace>& places, int gap) {
  for (std::size_t i = 1; i < places.size(); ++i)
    if (places[i].start < places[i - 1].start + places[i - 1].width + gap) return true;
  return false;
}

// The powers of ten of the axes' labels, from the view's bounds.
void ChooseExponents(Target& t) {
  const TFloatRect& v = t.graph.View.LogicBounds;
  t.xExponent = TickExponent(std::max(std::fabs(v.Left), std::fabs(v.Right)));
  t.yExponent = TickExponent(std::max(std::fabs(v.Top), std::fabs(v.Bottom)));
}

// Widens an axis's major spacing along the 1, 2, 5 series until its labels no longer touch.
void FitTickLabels(Target& t, TMarks& marks) {
  if (!marks.Any || t.h <= 0) return;
  t.p.setFont(PlotFont(t.h, false));
  const QFontMetrics fm = t.p.fontMetrics();
  const int gap = std::max(2, fm.horizontalAdvance(QLatin1Char(' ')));
  const TFloatRect& v = t.graph.View.LogicBounds;
  for (const bool xAxis : {true, false}) {
    // Each step at least doubles the spacing: a few steps reach one label per axis.
    for (int step = 0; step < 64; ++step) {
      if (!LabelsTouch(MajorTickLabels(t, marks, xAxis, fm), gap)) break;
      double& sp = xAxis ? marks.MarkSpacing.x : marks.MarkSpacing.y;
      const double wider = NextMajorSpacing(5.0 * sp) / 5.0;
      if (!(wider > sp) || !std::isfinite(wider)) break;
      sp = wider;
      const double lo = xAxis ? v.Left : std::min(v.Top, v.Bottom);
      const double hi = xAxis ? v.Right : std::max(v.Top, v.Bottom);
      (xAxis ? marks.Start.x : marks.Start.y) = FirstTick(lo, sp);
      (xAxis ? marks.Finish.x : marks.Finish.y) = LastTick(hi, sp);
    }
  }
}

void DrawMarks(Target& t, const TMarks& marks) {
  if (!marks.Any) return;
  QPainter& p = t.p;
  const TGraphPlot& g = t.graph;
  const TPixelRect& ga = t.area.GraphArea;
  const TFloatRect& v = g.View.LogicBounds;
  const QPen solid(Qt::black, FrameWidth(t.ppx), Qt::SolidLine);
  // Wide dots get flat ends: square ones would lengthen every dot into its gap.
  const int gridWidth = GridWidth(t.ppx);
  const QPen dotted(kGridColour, gridWidth, Qt::DotLine,
                    gridWidth > 1 ? Qt::FlatCap : Qt::SquareCap);
  p.setBrush(Qt::NoBrush);
  if (t.h > 0) p.setFont(PlotFont(t.h, false));
  const QFontMetrics fm = p.fontMetrics();
  const int tick = t.ppy / 16, tickX = t.ppx / 16;

  // Only the indices whose ticks can fall inside the area are visited.
  if (marks.Finish.x > marks.Start.x) {
    const double sp = marks.MarkSpacing.x;
    const long long from = std::max(marks.Start.x, FirstTick(std::min(v.Left, v.Right), sp) - 1);
    const long long to = std::min(marks.Finish.x, LastTick(std::max(v.Left, v.Right), sp) + 1);
    for (long long k = from; k <= to; ++k) {
      const double value = static_cast<double>(k) * sp;
      const int px = ToPixel(ga, v, g.XOnTop, {value, v.Top}).x();
      if (px < ga.Left || px > ga.Right) continue;
      if (k % 5 == 0) {
        p.setPen(dotted);
        p.drawLine(px, ga.Top, px, ga.Bottom);
      }
      p.setPen(solid);
      if (g.XOnTop)
        OpenLine(p, px, ga.Top, px, ga.Top + tick);
      else
        OpenLine(p, px, ga.Bottom, px, ga.Bottom - tick);
    }
  }

  if (marks.Finish.y > marks.Start.y) {
    const double sp = marks.MarkSpacing.y;
    const long long from = std::max(marks.Start.y, FirstTick(std::min(v.Top, v.Bottom), sp) - 1);
    const long long to = std::min(marks.Finish.y, LastTick(std::max(v.Top, v.Bottom), sp) + 1);
    for (long long k = from; k <= to; ++k) {
      const double value = static_cast<double>(k) * sp;
      const int py = ToPixel(ga, v, g.XOnTop, {v.Left, value}).y();
      if (py < ga.Top || py > ga.Bottom) continue;
      if (k % 5 == 0) {
        p.setPen(dotted);
        p.drawLine(ga.Left, py, ga.Right, py);
      }
      p.setPen(solid);
      OpenLine(p, ga.Left, py, ga.Left + tickX, py);
    }
  }

  if (t.h <= 0) return;
  p.setPen(Qt::black);
  const int top = g.XOnTop ? ga.Top - fm.height() - t.ppy / 32 : ga.Bottom + t.ppy / 16;
  for (const TickLabelPlace& l : MajorTickLabels(t, marks, true, fm)) TextAt(p, l.start, top, l.text);
  for (const TickLabelPlace& l : MajorTickLabels(t, marks, false, fm))
    TextUp(p, ga.Left - fm.height() - t.ppx / 32, l.start + l.width, l.text);
}

// Adds the outline of marker `index` centred at c to `lines`.
void AddMarker(QVector<QLine>& lines, const QVector<QPoint>& outline, QPoint c) {
  for (qsizetype i = 1; i < outline.size(); ++i) lines.append(QLine(c + outline[i - 1], c + outline[i]));
}

// On pixel targets (window, bitmap) markers are drawn as one pre-rendered stamp per curve:
// copying a few pixels is several times cheaper than the rasteriser's setup for each short
// outline line, and gives the same pixels since the stamp is drawn with the same pen at an
// integer offset. Vector targets (printer, PDF) get the outlines as lines.
bool CanStamp(const QPainter& p) {
  const QPaintEngine* engine = p.paintEngine();
  return engine != nullptr && engine->type() == QPaintEngine::Raster &&
         p.worldTransform().type() <= QTransform::TxTranslate &&
         !p.testRenderHint(QPainter::Antialiasing);
}

struct MarkerStamp {
  QImage image;
  QPoint centre;  // the marker centre inside the image
};

MarkerStamp MakeStamp(const QVector<QPoint>& outline, const QPen& pen) {
  int extent = 0;
  for (QPoint v : outline) extent = std::max({extent, std::abs(v.x()), std::abs(v.y())});
  extent += pen.width() + 1;
  MarkerStamp stamp;
  stamp.centre = QPoint(extent, extent);
  stamp.image = QImage(2 * extent + 1, 2 * extent + 1, QImage::Format_ARGB32_Premultiplied);
  stamp.image.fill(Qt::transparent);
  QPainter sp(&stamp.image);
  sp.setPen(pen);
  QVector<QLine> lines;
  AddMarker(lines, outline, stamp.centre);
  sp.drawLines(lines);
  return stamp;
}

// The dashes of a curve line in the pen's width units: lengths fixed in inches (a dash of
// 1/10 inch, gaps of 1/20, dots of 1/50), so that they read alike on the screen and on a
// printer page of many more pixels per inch.
QVector<qreal> DashPattern(Qt::PenStyle style, int pixelsPerInch, int penWidth) {
  const qreal unit = std::max(1, penWidth);
  const qreal dash = std::max<qreal>(3, pixelsPerInch / 10.0) / unit;
  const qreal gap = std::max<qreal>(2, pixelsPerInch / 20.0) / unit;
  const qreal dot = std::max<qreal>(1, pixelsPerInch / 50.0) / unit;
  switch (style) {
    case Qt::DotLine: return {dot, gap};
    case Qt::DashDotLine: return {dash, gap, dot, gap};
    default: return {dash, gap};
  }
}

void DrawLines(Target& t) {
  QPainter& p = t.p;
  const TGraphPlot& g = t.graph;
  const TPixelRect& ga = t.area.GraphArea;
  if (g.LineCount() == 0 || g.Lines(0).Count() < 2) return;
  if (ga.Width() <= 0 || ga.Height() <= 0) return;
  p.setClipRect(InclusiveRect(ga));
  const TFloatRect& v = g.View.LogicBounds;
  const int every = g.Markers;

  QVector<QPoint> run;
  QVector<QLine> markers;
  QVector<QPoint> centres;
  std::array<QVector<QPoint>, 10> outlines;
  for (int s = 0; s < 10; ++s) outlines[static_cast<std::size_t>(s)] = MarkerOutline(s, t.area.PixelsPerInch);
  const bool stamp = every > 0 && CanStamp(p);

  int ordinal = 0;
  for (int i = 0; i < g.LineCount(); ++i) {
    const TLine& line = g.Lines(i);
    if (!line.Active) continue;
    if (line.Visible && !line.Data.empty()) {
      const QColor colour = LineColor(ordinal);
      // Mitred joins: round ones look the same on data curves but make wide pens twice
      // as slow to stroke (an arc at every point). Markers are outlined solid.
      const QPen pen(colour, t.curveWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
      QPen linePen = pen;
      linePen.setStyle(LineStyle(ordinal));
      if (linePen.style() != Qt::SolidLine) linePen.setDashPattern(DashPattern(linePen.style(), t.ppx, t.curveWidth));
      p.setPen(linePen);
      p.setBrush(colour);
      const QVector<QPoint>& outline = outlines[static_cast<std::size_t>(i % 10)];
      run.clear();
      markers.clear();
      centres.clear();
      QPoint lastMarker(std::numeric_limits<int>::min(), 0);
      auto flush = [&] {
        if (run.size() >= 2) p.drawPolyline(run.constData(), static_cast<int>(run.size()));
        run.clear();
      };
      for (std::size_t j = 0; j < line.Data.size(); ++j) {
        const TFloatPoint pt = line.Data[j];
        if (!Finite(pt)) {
          // A point that cannot be placed breaks the curve.
          flush();
          continue;
        }
        const QPoint px = ToPixel(ga, v, g.XOnTop, pt);
        if (run.isEmpty() || run.back() != px) run.append(px);
        if (every > 0 && j % static_cast<std::size_t>(every) == 0 && px != lastMarker) {
          if (stamp)
            centres.append(px);
          else
            AddMarker(markers, outline, px);
          lastMarker = px;
        }
      }
      flush();
      p.setPen(pen);
      if (!markers.isEmpty()) p.drawLines(markers.constData(), static_cast<int>(markers.size()));
      if (!centres.isEmpty()) {
        const MarkerStamp m = MakeStamp(outline, pen);
        for (QPoint c : centres) p.drawImage(c - m.centre, m.image);
      }
    }
    ++ordinal;
  }
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.setClipRect(t.area.Bounds.ToQRect());
}

// The names of the printed legend box: the visible active curves, with their legend index
// (the position among the active curves, which gives colour and marker).
struct LegendEntry {
  int index;
  QString name;
};

std::vector<LegendEntry> PrintedLegendEntries(const TGraphPlot& g) {
  std::vector<LegendEntry> entries;
  int entry = 0;
  for (int i = 0; i < g.LineCount(); ++i) {
    const TLine& line = g.Lines(i);
    if (!line.Active) continue;
    if (line.Visible) entries.push_back({entry, QString::fromStdString(g.LineName(i))});
    ++entry;
  }
  return entries;
}

// The box around the entries: the widest name plus 3/16 inch, one line and 1/32 inch per
// entry plus 1/32 inch.
QSize LegendBoxSize(const std::vector<LegendEntry>& entries, const QFontMetrics& fm, QPoint ppi) {
  int widest = 0;
  for (const LegendEntry& e : entries)
    widest = std::max({widest, fm.horizontalAdvance(e.name), fm.boundingRect(e.name).right() + 1});
  const int n = static_cast<int>(entries.size());
  return QSize(widest + 3 * ppi.x() / 16, n * (ppi.y() / 32 + fm.height()) + ppi.y() / 32);
}

// The box at the user's place (or where it hides no curve), kept inside the target.
QRect PlaceLegendBox(const TDrawArea& a, const TGraphPlot& g, QSize size) {
  const QPointF place = FreeLegendPlace(a, g, size, a.LegendPlace);
  const QPoint c = LegendCorner(a, size, place);
  const TPixelRect& b = a.Bounds;
  return QRect(QPoint(KeepWithin(c.x(), size.width(), b.Left, b.Right),
                      KeepWithin(c.y(), size.height(), b.Top, b.Bottom)),
               size);
}

int BaseFontHeight(const QPainter& p, const TDrawArea& area) {
  if (area.FontHeight > 0) return area.FontHeight;
  return p.device() ? FontPixelHeight(p.font(), *p.device()) : 0;
}

void DrawLegend(Target& t) {
  QPainter& p = t.p;
  const TGraphPlot& g = t.graph;
  const TDrawArea& a = t.area;
  if (t.h > 0) p.setFont(PlotFont(t.h, false));
  const QFontMetrics fm = p.fontMetrics();
  const std::vector<LegendEntry> entries = PrintedLegendEntries(g);
  if (entries.empty()) return;  // nothing to explain
  const int ht = fm.height();
  const QRect& box = t.legend;
  const int x0 = box.left(), y0 = box.top();

  p.setPen(QPen(Qt::black, FrameWidth(t.ppx)));
  p.setBrush(Qt::white);
  RectangleTo(p, x0, y0, x0 + box.width(), y0 + box.height());

  const int x = x0 + t.ppx / 16;
  int y = y0 + t.ppy / 32;
  const QPen markerPen(Qt::black, t.curveWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
  for (const LegendEntry& e : entries) {
    p.setBrush(Qt::NoBrush);
    if (g.Markers > 0) {
      p.setPen(markerPen);
      const QVector<QPoint> outline = MarkerOutline(e.index, a.PixelsPerInch);
      QVector<QLine> lines;
      AddMarker(lines, outline, QPoint(x, y + ht / 2));
      p.drawLines(lines);
    } else {
      // Curves without markers: a piece of the curve's line instead.
      p.setPen(QPen(LineColor(e.index), t.curveWidth));
      const int r = std::max(1, t.ppx / 32);
      p.drawLine(x - r, y + ht / 2, x + r, y + ht / 2);
    }
    if (t.h > 0) {
      p.setPen(LineColor(e.index));
      TextAt(p, x + t.ppx / 16, y, e.name);
    }
    y += t.ppy / 32 + ht;
  }
  p.setPen(Qt::black);
}

void DrawLayers(Target& t) {
  QPainter& p = t.p;
  const TGraphPlot& g = t.graph;
  const TPixelRect& la = t.area.LayersArea;
  const int n = g.LayerLineCount();
  if (n == 0) return;
  for (int i = 0; i < n; ++i)
    if (g.LayerLines(i).Count() < 1) return;
  if (la.Width() <= 0 || la.Height() <= 0) return;

  p.setClipRect(la.ToQRect());
  const TFloatRect& v = g.View.LogicBounds;
  const TPixelRect& ga = t.area.GraphArea;
  const bool printer = t.area.PrintLegend && !t.area.MessedUp;
  if (t.H > 0) p.setFont(PlotFont(t.H, false));
  const QFontMetrics fm = p.fontMetrics();

  // The layers' depths on the axis: on an elevation axis, at their elevations.
  const auto row = [&](double depth) {
    return ToPixel(ga, v, g.XOnTop, {v.Left, g.Yreversed ? g.ReferenceElevation - depth : depth}).y();
  };
  int top = row(g.LayersTop);
  for (int i = 0; i < n; ++i) {
    const TFloatPoint pt = g.LayerData(i, 0);
    const int yb = row(pt.y);
    const int code = std::isfinite(pt.x) && std::fabs(pt.x) < 1e6 ? static_cast<int>(std::lround(pt.x)) : 0;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(LayerBrush(code, printer));
    // Hatches and patterns on white, as on the rest of the page.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    RectangleTo(p, la.Left, top, la.Right - 1, i + 1 < n ? yb + 1 : yb);

    // The name is centred on the part of the layer the column shows, so that a thick
    // layer below the end of the depth axis (or above a zoomed view) still shows it.
    const QString name = QString::fromStdString(g.LayerLines(i).LineName(g.CurveName));
    const int shownTop = std::max(std::min(top, yb), la.Top);
    const int shownBottom = std::min(std::max(top, yb), la.Bottom);
    if (t.H > 0 && !name.isEmpty() && shownBottom > shownTop) {
      p.setPen(Qt::black);
      TextAt(p, (la.Left + la.Right - fm.horizontalAdvance(name)) / 2,
             (shownTop + shownBottom - fm.height()) / 2, name);
    }
    p.setBackgroundMode(Qt::TransparentMode);
    top = yb;
  }
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.setClipRect(t.area.Bounds.ToQRect());
}

bool UsableBounds(const TFloatRect& b) {
  return std::isfinite(b.Left) && std::isfinite(b.Right) && std::isfinite(b.Top) &&
         std::isfinite(b.Bottom) && b.Left != b.Right && b.Top != b.Bottom;
}

}  // namespace

// ---- Colours, fonts, markers and patterns ------------------------------------------------

QColor LineColor(int ordinal) { return QColor::fromRgb(static_cast<QRgb>(CurveColor(ordinal))); }

Qt::PenStyle LineStyle(int ordinal) {
  switch (CurveDashOf(ordinal)) {
    case CurveDash::Dash: return Qt::DashLine;
    case CurveDash::Dot: return Qt::DotLine;
    case CurveDash::DashDot: return Qt::DashDotLine;
    case CurveDash::Solid: break;
  }
  return Qt::SolidLine;
}

int ColorOrdinal(const TGraphPlot& graph, int curve) {
  if (curve < 0 || curve >= graph.LineCount() || !graph.Lines(curve).Active) return -1;
  int ordinal = 0;
  for (int i = 0; i < curve; ++i)
    if (graph.Lines(i).Active) ++ordinal;
  return ordinal;
}

void ActivateCurves(TGraphPlot& graph) {
  for (int i = 0; i < graph.LineCount(); ++i)
    graph.Lines(i).Active = !graph.LimitActive || i < kActiveLimit;
}

QString PlotFontFamily() {
  // The font database needs the application object; without one the generic name is
  // left to the platform.
  if (QGuiApplication::instance() == nullptr) return QStringLiteral("serif");
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")})
      if (installed.contains(name, Qt::CaseInsensitive)) return name;
    QFont probe(QStringLiteral("serif"));
    probe.setStyleHint(QFont::Serif);
    return QFontInfo(probe).family();
  }();
  return family;
}

QFont PlotFont(int pixelHeight, bool bold) {
  QFont font(PlotFontFamily());
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(std::max(1, pixelHeight));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

int DeviceFontHeight(const QPaintDevice& device) {
  return FontPixelHeight(QGuiApplication::font(), device);
}

int ScaledTextHeight(int baseHeight, int sizeFont) {
  return std::abs(static_cast<int>(static_cast<long long>(baseHeight) * sizeFont / 10));
}

int MarkerShape(int index) {
  return ((index % 10) + 10) % 10 + 1;
}

QVector<QPoint> MarkerOutline(int index, QPoint pixelsPerInch) {
  const int s = MarkerShape(index);
  QVector<double> angles;
  if (s == 1) {
    angles = {180.0, 300.0, 60.0, 180.0};  // triangle pointing down
  } else if (s == 2) {
    angles = {45.0, 135.0, 225.0, 315.0, 45.0};  // upright square
  } else {
    for (int k = 0; k <= s; ++k) angles.append(360.0 * (k % s) / s);
  }
  const double rx = pixelsPerInch.x() / 32.0, ry = pixelsPerInch.y() / 32.0;
  QVector<QPoint> outline;
  outline.reserve(angles.size());
  for (double deg : angles) {
    const double theta = deg * std::numbers::pi / 180.0;
    outline.append(QPoint(static_cast<int>(std::nearbyint(std::sin(theta) * rx)),
                          -static_cast<int>(std::nearbyint(std::cos(theta) * ry))));
  }
  return outline;
}

// ---- Layout --------------------------------------------------------------------------------

namespace {

void LayoutLayers(TDrawArea& a, const TGraphPlot& graph) {
  if (!graph.ShowLayers) {
    a.LayersArea = {};
    return;
  }
  const int ppx = a.PixelsPerInch.x();
  const int r = a.GraphArea.Right;
  a.GraphArea.Right = r - ppx;
  a.LayersArea = {r - ppx + ppx / 5, a.GraphArea.Top, r, a.GraphArea.Bottom};
}

}  // namespace

TDrawArea LayoutWindow(int width, int height, QPoint pixelsPerInch, int baseFontHeight,
                       const TGraphPlot& graph) {
  TDrawArea a;
  a.PixelsPerInch = pixelsPerInch;
  a.FontHeight = baseFontHeight;
  const int h = ScaledTextHeight(baseFontHeight, graph.SizeFont);
  const int ppx = pixelsPerInch.x(), ppy = pixelsPerInch.y();
  a.Bounds = {0, 0, width, height};
  TPixelRect& g = a.GraphArea;
  g.Left = 2 * h + ppx / 8 + h / 8;
  g.Right = width - ppx / 4 - h / 2;
  if (graph.XOnTop) {
    g.Top = 2 * h + ppy / 8 + h / 8;
    g.Bottom = height - ppy / 4 - h / 2;
  } else {
    g.Top = h / 2 + ppy / 4;
    g.Bottom = height - 2 * h - ppy / 8 - h / 8;
  }
  if (!graph.UserCaption.empty()) {
    if (graph.UserCaptionOnTop)
      g.Top += h / 8 + h;
    else
      g.Bottom -= h;
  }
  LayoutLayers(a, graph);
  return a;
}

void LayoutPage(TDrawArea& a, const TGraphPlot& graph) {
  const int h = ScaledTextHeight(a.FontHeight, graph.SizeFont);
  const int ppx = a.PixelsPerInch.x(), ppy = a.PixelsPerInch.y();
  const TPixelRect& b = a.Bounds;
  TPixelRect& g = a.GraphArea;
  const int room = 2 * h + ppx / 8 + h / 8;
  g.Left = b.Left + room;
  // Half a tick label beyond the last tick, as in the window.
  g.Right = b.Right - ppx / 4 - h / 2;
  if (graph.XOnTop) {
    g.Top = b.Top + room;
    g.Bottom = b.Bottom - ppy / 4 - h / 2;
  } else {
    g.Top = b.Top + h / 2 + ppy / 4;
    g.Bottom = b.Bottom - room;
  }
  if (!graph.UserCaption.empty()) {
    if (graph.UserCaptionOnTop)
      g.Top += ppy / 4;
    else
      g.Bottom -= ppy / 2;
  }
  LayoutLayers(a, graph);
}

TDrawArea PageArea(const QPaintDevice& page, const TGraphPlot& graph) {
  TDrawArea a;
  a.Bounds = {0, 0, page.width(), page.height()};
  a.PixelsPerInch = QPoint(page.logicalDpiX(), page.logicalDpiY());
  a.FontHeight = DeviceFontHeight(page);
  LayoutPage(a, graph);
  a.MessedUp = false;
  a.PrintLegend = true;
  return a;
}

// ---- Legend placement --------------------------------------------------------------------------

namespace {

// The graph area less the legend inset: where a legend inside the graph goes.
QRect LegendRoom(const TDrawArea& a) {
  const TPixelRect& g = a.GraphArea;
  const int inset = LegendInset(a.PixelsPerInch);
  return QRect(QPoint(g.Left + inset, g.Top + inset), QPoint(g.Right - inset, g.Bottom - inset));
}

// Whether the segment p-q passes through `r` (inclusive edges): Liang-Barsky clipping.
bool SegmentMeetsRect(QPointF p, QPointF q, const QRectF& r) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = q.x() - p.x(), dy = q.y() - p.y();
  const double edges[4][2] = {{-dx, p.x() - r.left()},
                              {dx, r.right() - p.x()},
                              {-dy, p.y() - r.top()},
                              {dy, r.bottom() - p.y()}};
  for (const auto& e : edges) {
    const double num = e[1], den = e[0];
    if (den == 0.0) {
      if (num < 0.0) return false;
      continue;
    }
    const double t = num / den;
    if (den < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  return t0 <= t1;
}

}  // namespace

int LegendInset(QPoint pixelsPerInch) {
  return pixelsPerInch.y() / 16 + FrameWidth(pixelsPerInch.x()) + 1;
}

QPoint LegendCorner(const TDrawArea& area, QSize size, QPointF place) {
  const QRect room = LegendRoom(area);
  const auto at = [](int from, int free, double f) {
    if (!std::isfinite(f)) f = 0.0;
    return from + static_cast<int>(std::lround(std::clamp(f, -1e3, 1e3) * std::max(0, free)));
  };
  return QPoint(at(room.left(), room.width() - size.width(), place.x()),
                at(room.top(), room.height() - size.height(), place.y()));
}

QPointF LegendPlaceOf(const TDrawArea& area, QSize size, QPoint corner) {
  const QRect room = LegendRoom(area);
  const auto fraction = [](int from, int free, int pos) {
    return free > 0 ? static_cast<double>(pos - from) / free : 0.0;
  };
  return QPointF(fraction(room.left(), room.width() - size.width(), corner.x()),
                 fraction(room.top(), room.height() - size.height(), corner.y()));
}

int HiddenCurvePieces(const TDrawArea& area, const TGraphPlot& g, const QRect& rect) {
  const TPixelRect& ga = area.GraphArea;
  const TFloatRect& v = g.View.LogicBounds;
  // Markers reach 1/32 inch around their point, and lines are as wide as their pen.
  const double reach = area.PixelsPerInch.x() / 32.0 + 2.0;
  const QRectF r = QRectF(rect).adjusted(-reach, -reach, reach, reach);
  const QRectF graph(QPointF(ga.Left, ga.Top), QPointF(ga.Right, ga.Bottom));
  int hidden = 0;
  for (int i = 0; i < g.LineCount(); ++i) {
    const TLine& line = g.Lines(i);
    if (!line.Active || !line.Visible) continue;
    std::optional<QPointF> last;
    for (const TFloatPoint& pt : line.Data) {
      if (!Finite(pt)) {
        last.reset();
        continue;
      }
      const QPointF px = ToPixel(ga, v, g.XOnTop, pt);
      // Only what the graph area shows counts (curves are clipped to it).
      if (last ? SegmentMeetsRect(*last, px, r) && SegmentMeetsRect(*last, px, graph)
               : r.contains(px) && graph.contains(px))
        ++hidden;
      last = px;
    }
  }
  return hidden;
}

QPointF FreeLegendPlace(const TDrawArea& area, const TGraphPlot& graph, QSize size,
                        std::optional<QPointF> near) {
  const auto hidden = [&](QPointF place) {
    return HiddenCurvePieces(area, graph, QRect(LegendCorner(area, size, place), size));
  };
  if (near) {
    if (hidden(*near) == 0) return *near;
    // The free place whose corner lies closest to the user's.
    constexpr int kSteps = 12;
    const QPoint from = LegendCorner(area, size, *near);
    std::optional<QPointF> best;
    double bestDistance = 0.0;
    for (int j = 0; j <= kSteps; ++j) {
      for (int i = 0; i <= kSteps; ++i) {
        const QPointF place(double(i) / kSteps, double(j) / kSteps);
        const QPoint d = LegendCorner(area, size, place) - from;
        const double distance = std::hypot(double(d.x()), double(d.y()));
        if (best && distance >= bestDistance) continue;
        if (hidden(place) == 0) {
          best = place;
          bestDistance = distance;
        }
      }
    }
    return best ? *best : *near;
  }
  std::vector<QPointF> places = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  constexpr int kSteps = 6;
  for (int j = 0; j <= kSteps; ++j)
    for (int i = kSteps; i >= 0; --i) places.emplace_back(double(i) / kSteps, double(j) / kSteps);
  QPointF best = places.front();
  int fewest = std::numeric_limits<int>::max();
  for (QPointF place : places) {
    const int n = hidden(place);
    if (n < fewest) {
      fewest = n;
      best = place;
      if (n == 0) break;
    }
  }
  return best;
}

TDrawArea PrintedLayout(QPainter& painter, TGraphPlot& graph, const TDrawArea& area, QRect* legend) {
  const int h = ScaledTextHeight(BaseFontHeight(painter, area), graph.SizeFont);
  const QFont font = h > 0 ? PlotFont(h, false) : painter.font();
  const QFontMetrics fm(font, painter.device());
  if (!UsableBounds(graph.View.LogicBounds)) ResetView(graph);
  const QSize size = LegendBoxSize(PrintedLegendEntries(graph), fm, area.PixelsPerInch);
  QRect box = PlaceLegendBox(area, graph, size);
  TDrawArea drawn = area;
  if (area.PrintLegend && HiddenCurvePieces(area, graph, box) > 0) {
    // No place inside hides no curve: the box goes right of the graph (and of its layer
    // column), which narrows to make room, as long as it keeps most of its width.
    const int ppx = area.PixelsPerInch.x();
    const int shift = size.width() + ppx / 16;
    const bool layers = graph.ShowLayers && area.LayersArea.Width() > 0;
    const int rightmost = layers ? area.LayersArea.Right : area.GraphArea.Right;
    if (area.GraphArea.Width() - shift >= area.GraphArea.Width() * 3 / 5) {
      drawn.GraphArea.Right -= shift;
      if (layers) {
        drawn.LayersArea.Left -= shift;
        drawn.LayersArea.Right -= shift;
      }
      const TPixelRect& b = area.Bounds;
      box = QRect(QPoint(rightmost - shift + (b.Right - rightmost),
                         KeepWithin(area.GraphArea.Top, size.height(), b.Top, b.Bottom)),
                  size);
    }
  }
  if (legend) *legend = box;
  return drawn;
}

QRect PrintedLegendRect(QPainter& painter, TGraphPlot& graph, const TDrawArea& area) {
  QRect box;
  PrintedLayout(painter, graph, area, &box);
  return box;
}

// ---- Drawing -----------------------------------------------------------------------------

void DrawPlot(QPainter& painter, TGraphPlot& graph, const TDrawArea& given) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setClipping(false);

  // A printed legend that finds no free place in the graph area gets room beside it.
  QRect legend;
  const TDrawArea area = given.PrintLegend ? PrintedLayout(painter, graph, given, &legend) : given;
  Target t{painter, graph, area};
  t.legend = legend;
  t.ppx = area.PixelsPerInch.x();
  t.ppy = area.PixelsPerInch.y();
  t.H = BaseFontHeight(painter, area);
  t.h = ScaledTextHeight(t.H, graph.SizeFont);

  // Background.
  const QRect bounds = area.Bounds.ToQRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  if (bounds.isValid()) painter.fillRect(bounds, Qt::white);
  const long long width = (static_cast<long long>(std::nearbyint(t.ppx / 300.0)) + 1) * graph.WidthLine;
  t.curveWidth = static_cast<int>(std::clamp(width, 1LL, 1000LL));

  if (area.Bounds.Width() < t.ppx || area.Bounds.Height() < t.ppy || !bounds.isValid()) {
    painter.restore();
    return;
  }
  painter.setClipRect(bounds);

  if (!UsableBounds(graph.View.LogicBounds)) ResetView(graph);

  ChooseExponents(t);
  TMarks marks = ComputeMarks(area.GraphArea, t.h, graph.View.LogicBounds, graph.Yreversed);
  FitTickLabels(t, marks);
  graph.View.Marks = marks;
  DrawCaptions(t);
  DrawMarks(t, graph.View.Marks);
  DrawLines(t);
  if (area.PrintLegend) DrawLegend(t);
  if (graph.ShowLayers) DrawLayers(t);

  painter.setClipRect(bounds);
  painter.setPen(QPen(Qt::black, FrameWidth(t.ppx), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const TPixelRect& ga = area.GraphArea;
  if (ga.Width() >= 0 && ga.Height() >= 0)
    painter.drawRect(QRect(ga.Left, ga.Top, ga.Width(), ga.Height()));
  painter.restore();
}

}  // namespace korva::results
