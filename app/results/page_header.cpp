/*
 * Builds, fits and paints the centred page header. LayoutPageHeader measures the heading, title
 * and file line with the device's font metrics and stacks them downward from the area's top,
 * skipping blank lines. LayoutPageHeaderWithin calls it again and again with smaller pixel sizes
 * until the result fits a height limit. PaintPageHeader only draws a finished layout, so spacing
 * changes belong in the layout step.
 */
#include "page_header.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korva::results {

QString PageDate() {
  // A non-empty SOURCE_DATE_EPOCH that parses as an integer fixes the date; an unparsable value
  // falls back to today.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    bool ok = false;
    const qint64 secs = QByteArray(epoch).toLongLong(&ok);
    if (ok) return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()).date().toString(Qt::ISODate);
  }
  return QDate::currentDate().toString(Qt::ISODate);
}

QString PageFileLine(const TPageHeader& header) {
  QString line;
  if (!header.File.isEmpty()) line = QStringLiteral("File: ") + header.File;
  if (!header.Date.isEmpty()) {
    if (!line.isEmpty()) line += QStringLiteral("    ");
    line += QStringLiteral("Date: ") + header.Date;
  }
  return line;
}

THeaderLayout LayoutPageHeader(const TPageHeader& header, const QRect& area, const QFont& font,
                               QPaintDevice* device, double headingScale) {
  THeaderLayout out;
  out.Font = font;
  out.BoldFont = font;
  out.BoldFont.setBold(true);
  // The heading size follows whichever unit the font was given in: a 14-pixel font at scale 1.5
  // gives lround(21.0) = 21 pixels.
  if (font.pixelSize() > 0)
    out.BoldFont.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * headingScale)));
  else
    out.BoldFont.setPointSizeF(font.pointSizeF() * headingScale);
  out.Bottom = area.top();
  if (header.Empty()) return out;

  const QFontMetrics fm(out.Font, device);
  const QFontMetrics bfm(out.BoldFont, device);
  int top = area.top();
  auto add = [&](const QString& text, bool bold) {
    // Lines that are only whitespace take no room, so a missing title leaves no gap.
    if (text.trimmed().isEmpty()) return;
    const QFontMetrics& m = bold ? bfm : fm;
    out.Lines.push_back({m.elidedText(text.trimmed(), Qt::ElideRight, area.width()),
                         QRect(area.left(), top, area.width(), m.height()), bold});
    top += m.height();
  };
  add(header.Heading, true);
  add(header.Title, false);
  add(PageFileLine(header), false);
  out.Bottom = top + fm.height() / 2;  // half a line before what follows
  return out;
}

THeaderLayout LayoutPageHeaderWithin(const TPageHeader& header, const QRect& area, const QFont& font,
                                     int maxHeight, QPaintDevice* device, double headingScale) {
  constexpr int kSmallest = 6;
  // The title and the file line on one line take a line less.
  TPageHeader joined = header;
  if (!header.Title.trimmed().isEmpty() && !PageFileLine(header).isEmpty()) {
    joined.Title = header.Title.trimmed() + QStringLiteral("    ") + PageFileLine(header);
    joined.File.clear();
    joined.Date.clear();
  }
  const auto whole = [](const THeaderLayout& l) {
    return std::none_of(l.Lines.begin(), l.Lines.end(),
                        [](const THeaderLine& line) { return line.Text.contains(QChar(0x2026)); });
  };
  QFont f = font;
  // Starts at the font's pixel size, or at 6 when the font is sized in points (pixelSize() is then
  // -1), and tries each size down to 6.
  for (int pixels = std::max(font.pixelSize(), kSmallest); pixels >= kSmallest; --pixels) {
    f.setPixelSize(pixels);
    for (const TPageHeader* h : {&header, static_cast<const TPageHeader*>(&joined)}) {
      THeaderLayout out = LayoutPageHeader(*h, area, f, device, headingScale);
      // At each size the unjoined header wins if it fits; the joined one counts only when no line
      // was elided, so joining never trades height for a cut-off line.
      if (out.Bottom - area.top() <= maxHeight && (h == &header || whole(out))) return out;
    }
  }
  return LayoutPageHeader({}, area, font, device, headingScale);
}

void PaintPageHeader(QPainter& p, const THeaderLayout& layout) {
  p.save();
  p.setPen(Qt::black);
  for (const THeaderLine& line : layout.Lines) {
    p.setFont(line.Bold ? layout.BoldFont : layout.Font);
    p.drawText(line.Rect, Qt::AlignHCenter | Qt::AlignTop, line.Text);
  }
  p.restore();
}

}  // namespace korva::results
