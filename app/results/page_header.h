// The header of a page the program prints or a picture it saves: what the page shows (a
// graph's caption, "Soil-Pile Profile") in bold, the project's title, and a line with the
// project file and the date the page was made, each centred. The graph pages and the
// elevation page share it, so every printed page tells which project and day it belongs to.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class QPaintDevice;
class QPainter;

namespace korva::results {

struct TPageHeader {
  QString Heading;  // bold, larger than the other lines
  QString Title;    // the project title (no line when empty)
  QString File;     // the project file's name (with Date on one line; none when both empty)
  QString Date;
  bool Empty() const { return Heading.isEmpty() && Title.isEmpty() && File.isEmpty() && Date.isEmpty(); }
};

// The day a page is made: today, or the day of SOURCE_DATE_EPOCH (UTC) when that is set, in
// the form 2025-12-10 (read alike in every country).
QString PageDate();

// The file line: "File: Example.kv8d   Date: 2025-12-10" (either part alone when the other
// is empty).
QString PageFileLine(const TPageHeader& header);

// One laid-out line of a header.
struct THeaderLine {
  QString Text;
  QRect Rect;
  bool Bold = false;
};

struct THeaderLayout {
  std::vector<THeaderLine> Lines;
  QFont Font;      // the lines after the heading
  QFont BoldFont;  // the heading
  int Bottom = 0;  // first row below the header and the space after it
};

// Lays the header out across `area` from its top, in `font` measured on `device` (the
// heading bold at `headingScale` times its size). Lines too wide for the area are elided at
// the end. An empty header takes no room (Bottom = area.top()).
THeaderLayout LayoutPageHeader(const TPageHeader& header, const QRect& area, const QFont& font,
                               QPaintDevice* device, double headingScale = 1.5);
// LayoutPageHeader in the largest type, from `font`'s pixel size down to 6 pixels, in which
// the header takes at most `maxHeight` rows (a small picture keeps its graph): at each size
// its three lines, else the title and the file line joined on one line when that fits whole;
// no header when even the smallest type takes more. `font` is sized in pixels.
THeaderLayout LayoutPageHeaderWithin(const TPageHeader& header, const QRect& area, const QFont& font,
                                     int maxHeight, QPaintDevice* device, double headingScale = 1.5);

void PaintPageHeader(QPainter& p, const THeaderLayout& layout);

}  // namespace korva::results
