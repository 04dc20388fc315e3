// The soil layer fills of the graphs' layer column: the hatches and the patterns A..F, drawn
// black on white into tiles that repeat seamlessly (declared in graph_painter.h).
#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cstdint>

#include "graph_painter.h"

namespace korva::results {

namespace {

QImage BlankTile(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// Sand: scattered dots from a fixed pseudo-random sequence, wrapped at the tile edges.
QImage SandTile(int w, int h, int dot) {
  QImage img = BlankTile(w, h);
  std::uint32_t seed = 12345u;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  const int dots = w * h / 90;
  for (int i = 0; i < dots; ++i) {
    const int x = next(w), y = next(h);
    for (int dy = 0; dy < dot; ++dy)
      for (int dx = 0; dx < dot; ++dx) img.setPixel((x + dx) % w, (y + dy) % h, qRgb(0, 0, 0));
  }
  return img;
}

// Draws a horizontal dash from x0 to x1 (exclusive) on row y, wrapping around the tile.
void HDash(QImage& img, int x0, int x1, int y, int thick) {
  const int w = img.width(), h = img.height();
  for (int t = 0; t < thick; ++t)
    for (int x = x0; x < x1; ++x) img.setPixel(((x % w) + w) % w, (y + t) % h, qRgb(0, 0, 0));
}

void VDash(QImage& img, int x, int y0, int y1, int thick) {
  const int w = img.width(), h = img.height();
  for (int t = 0; t < thick; ++t)
    for (int y = y0; y < y1; ++y) img.setPixel((x + t) % w, ((y % h) + h) % h, qRgb(0, 0, 0));
}

// Clay: rows of long dashes, every other row offset by half a dash.
QImage ClayTile(int w, int h, int thick) {
  QImage img = BlankTile(w, h);
  const int rows = 3;
  for (int r = 0; r < rows; ++r) {
    const int y = h * r / rows + h / (2 * rows);
    const int shift = (r % 2) * w / 4;
    HDash(img, shift, shift + w * 2 / 5, y, thick);
    HDash(img, shift + w / 2, shift + w / 2 + w * 2 / 5, y, thick);
  }
  return img;
}

// Silt: a row of short dashes and a row of dots in turn.
QImage SiltTile(int w, int h, int thick) {
  QImage img = BlankTile(w, h);
  const int rows = 4;
  for (int r = 0; r < rows; ++r) {
    const int y = h * r / rows + h / (2 * rows);
    if (r % 2 == 0) {
      HDash(img, w / 10, w * 4 / 10, y, thick);
      HDash(img, w * 6 / 10, w * 9 / 10, y, thick);
    } else {
      HDash(img, w / 4, w / 4 + thick, y, thick);
      HDash(img, w * 3 / 4, w * 3 / 4 + thick, y, thick);
    }
  }
  return img;
}

// Gravel: small rings in two offset rows.
QImage GravelTile(int w, int h, int thick) {
  QImage img = BlankTile(w, h);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, thick));
  const int rx = std::max(2, w / 6), ry = std::max(2, h / 8);
  p.drawEllipse(QPoint(w / 4, h / 4), rx, ry);
  p.drawEllipse(QPoint(w * 3 / 4, h * 3 / 4), rx, ry);
  return img;
}

// Rock: blocks, horizontal joints with staggered vertical joints.
QImage RockTile(int w, int h, int thick) {
  QImage img = BlankTile(w, h);
  const int rows = std::max(2, h / (w / 2));
  for (int r = 0; r < rows; ++r) {
    const int y0 = h * r / rows, y1 = h * (r + 1) / rows;
    HDash(img, 0, w, y0, thick);
    const int x = (r % 2 == 0) ? w / 4 : w * 3 / 4;
    VDash(img, x, y0, y1, thick);
  }
  return img;
}

// Shale: thin laminae with short gaps at staggered places.
QImage ShaleTile(int w, int h, int thick) {
  QImage img = BlankTile(w, h);
  const int rows = std::max(4, h / std::max(1, w / 8));
  for (int r = 0; r < rows; ++r) {
    const int y = h * r / rows;
    const int gap = (r * 37) % w;
    HDash(img, gap + w / 8, gap + w, y, thick);
  }
  return img;
}

QImage MakePattern(int code, bool printer) {
  const int thick = printer ? 2 : 1;
  switch (code) {
    case 7: return printer ? SandTile(96, 96, 2) : SandTile(80, 80, 1);
    case 8: return printer ? ClayTile(96, 69, thick) : ClayTile(30, 42, thick);
    case 9: return printer ? SiltTile(96, 69, thick) : SiltTile(30, 42, thick);
    case 10: return printer ? GravelTile(96, 69, thick) : GravelTile(30, 42, thick);
    case 11: return printer ? RockTile(96, 192, thick) : RockTile(80, 80, thick);
    case 12: return printer ? ShaleTile(96, 192, thick) : ShaleTile(80, 80, thick);
    default: return {};
  }
}

}  // namespace

QImage SoilPattern(int code, bool printer) {
  if (code < 7 || code > 12) return {};
  // Drawn once per kind; QImage copies share the pixels.
  static const std::array<QImage, 6> screen = [] {
    std::array<QImage, 6> a;
    for (int c = 7; c <= 12; ++c) a[static_cast<std::size_t>(c - 7)] = MakePattern(c, false);
    return a;
  }();
  static const std::array<QImage, 6> print = [] {
    std::array<QImage, 6> a;
    for (int c = 7; c <= 12; ++c) a[static_cast<std::size_t>(c - 7)] = MakePattern(c, true);
    return a;
  }();
  return (printer ? print : screen)[static_cast<std::size_t>(code - 7)];
}

QBrush LayerBrush(int code, bool printer) {
  switch (code) {
    case 1: return QBrush(Qt::black, Qt::BDiagPattern);
    case 2: return QBrush(Qt::black, Qt::FDiagPattern);
    case 3: return QBrush(Qt::black, Qt::CrossPattern);
    case 4: return QBrush(Qt::black, Qt::DiagCrossPattern);
    case 5: return QBrush(Qt::black, Qt::HorPattern);
    case 6: return QBrush(Qt::black, Qt::VerPattern);
    default: break;
  }
  if (code >= 7 && code <= 12) return QBrush(SoilPattern(code, printer));
  return QBrush(Qt::NoBrush);
}

}  // namespace korva::results
