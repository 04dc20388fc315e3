/*
 * Builds the PDF calculation package of a drilled-shaft project from the project model and the
 * files a run wrote beside it. RenderCalculationReport reads the report, message and plot files,
 * gathers them in Inputs and lets each chosen section record drawing operations into a Builder.
 * The Builder lays text, tables and pictures out from top to bottom and starts a page whenever one
 * fills. These operations are replayed page by page through a QPainter on a QPdfWriter, under a
 * header and above a footer. The contents are built last and inserted after the summary.
 * StampPdfInformation then edits the information dictionary, and AddPdfOutline appends the
 * bookmarks as an incremental update. Summarise turns each analysed pass into the TShaftSummary
 * that the summary, the checks and the message sections share.
 */
#include "calc_report.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTimeZone>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <tuple>

#include "engine_run.h"
#include "evaluator.h"
#include "frame/design_checks.h"
#include "frame/analysis_limits.h"
#include "graph_catalogue.h"
#include "graph_painter.h"
#include "plot_reader.h"
#include "program_data.h"
#include "project_tables.h"
#include "safe_write.h"
#include "side_picture.h"

namespace korva::report {

namespace fs = std::filesystem;
using results::GraphIndex;
using results::TGraphCatalogue;
using results::TGraphPlot;

// ---- Small helpers -------------------------------------------------------------------------

std::optional<TPaper> PaperFromName(std::string_view name) {
  // PaperFromName lower-cases the name first, so "A4", "a4" and "LETTER" are all recognised; any
  // other name, the empty one included, gives nullopt.
  std::string n(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "a4") return TPaper::A4;
  if (n == "letter") return TPaper::Letter;
  return std::nullopt;
}

// The three output files share the project file's directory and stem and differ only in extension.
// For "pier.kv8" they are "pier.kv8o" (report), "pier.kv8p" (plot data) and "pier.kv8r"
// (messages).
TRunOutputs TRunOutputs::ForProject(const std::string& projectFile) {
  fs::path p(projectFile);
  TRunOutputs o;
  // Each output starts from its own copy of the path, because replace_extension changes the path
  // it is called on.
  o.Report = fs::path(p).replace_extension(".kv8o").string();
  o.Plot = fs::path(p).replace_extension(".kv8p").string();
  o.Messages = fs::path(p).replace_extension(".kv8r").string();
  return o;
}

std::string ReportFileFor(const std::string& projectFile) {
  return fs::path(projectFile).replace_extension(".pdf").string();
}

// Page and count are 1-based, as in "Page 3 of 12"; the footer of every page uses this label.
std::string PageLabel(int page, int pages) {
  return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

std::optional<double> MovementAtLoad(const TReportCurve& curve, double load) {
  std::vector<std::pair<double, double>> points;
  points.reserve(curve.Rows.size());
  // A report curve row holds the head load in column 0 and the head movement in column 1. The
  // pairs go to checks::MovementAtLoad, whose empty result the callers read as a load beyond the
  // curve.
  for (const auto& row : curve.Rows) points.emplace_back(row[0], row[1]);
  return checks::MovementAtLoad(points, load);
}

namespace {
// The head load-movement curve of a pass: its trend curve or its socket curve.
const TReportCurve* HeadCurve(const TReportPass& p) {
  // The first curve in the pass's order that is a trend curve (its name begins with "TREND") or
  // the socket curve wins. A pass with other curves only falls back to its first curve, and a pass
  // without curves gives null.
  for (const auto& c : p.Curves)
    if (c.Name.rfind("TREND", 0) == 0 || c.Name == "SOCKET") return &c;
  return p.Curves.empty() ? nullptr : &p.Curves.front();
}
}  // namespace

void CheckShaft(TShaftSummary& s, const TReportPass& pass, const settings::DesignLoads& loads, bool lrfd) {
  // LoadsFor picks, from the project's loads and the design method, the load the resistance is
  // checked against and the load and tolerance the movement is checked against.
  const checks::CheckLoads l = checks::LoadsFor(loads, lrfd);
  std::optional<double> capacity;
  // The design capacity counts only when the whole text is one number. "842.5" counts, while
  // "842.5 *", a dash or an empty field leave the capacity unknown for ResistanceCheck.
  if (!s.Design.empty()) {
    char* end = nullptr;
    const double v = std::strtod(s.Design.c_str(), &end);
    if (end && *end == '\0') capacity = v;
  }
  // ResistanceCheck also learns whether the pass reached its design length and whether the report
  // lists values above the scour depth.
  s.Resistance = checks::ResistanceCheck(l.resistance_load, capacity, !pass.NeedAnotherLayer,
                                         !pass.AboveScour.empty());
  const TReportCurve* curve = HeadCurve(pass);
  // The movement is read only when there is a movement load, a head curve with rows, and a design
  // length the pass reached.
  if (l.movement_load && curve && !curve->Rows.empty() && !pass.NeedAnotherLayer) {
    if (const auto m = MovementAtLoad(*curve, *l.movement_load)) {
      s.CheckMovement = *m;
    } else {
      // A load beyond the curve keeps the curve's last movement as a lower bound and marks it, so
      // the table can put "> " before it.
      s.CheckMovementBeyondCurve = true;
      s.CheckMovement = curve->Rows.back()[1];
    }
    if (l.tolerable_movement) {
      s.MovementCheck = checks::Compare(*s.CheckMovement, *l.tolerable_movement);
      // A load beyond the curve fails the check even when the curve's last movement is within the
      // tolerable one, since the movement exceeds that last point.
      if (s.CheckMovementBeyondCurve) s.MovementCheck->ok = false;
    }
  }
}

namespace {

// Decodes the text as UTF-8. When that produces replacement characters that the bytes did not
// already hold in their UTF-8 form, the bytes are read as Latin-1 instead, so a lone Latin-1 "é"
// in a report keeps its letter.
QString Q(std::string_view s) {
  const QString u = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  if (u.contains(QChar::ReplacementCharacter) && s.find("\xEF\xBF\xBD") == std::string_view::npos)
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  return u;
}

std::string ReadText(const std::string& path, bool& ok,
                     const std::optional<fs::file_time_type>& notBefore = std::nullopt) {
  std::error_code ec;
  // With a notBefore time, a file written earlier counts as not read. last_write_time with an
  // error code returns the minimum time on failure, so a missing file counts as not read too.
  if (notBefore && fs::last_write_time(path, ec) < *notBefore) {
    ok = false;
    return {};
  }
  // Read in binary, so line ends reach the parsers unchanged.
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A number as the project holds it (shortest general form, "." always).
QString Num(double v) {
  if (!std::isfinite(v)) return QStringLiteral("-");
  // Eight significant digits, the precision the project file keeps, so numbers read as they were
  // entered; non-finite values print as a dash.
  return Q(project::FormatGeneral(v, 8));
}

// `v` with `digits` significant digits in fixed notation (exponent form beyond 1e6 or below
// 1e-4), locale-independent.
QString Significant(double v, int digits) {
  if (!std::isfinite(v)) return QStringLiteral("-");
  if (v == 0) return QStringLiteral("0");
  const double a = std::fabs(v);
  char buf[64];
  // Magnitudes of 1e6 and above, or below 1e-4, use exponent form with digits - 1 decimals:
  // 2500000 with 3 digits prints "2.50E+06".
  if (a >= 1e6 || a < 1e-4) {
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, v);
  } else {
    // The decimals follow the magnitude. 123.456 with 3 digits has magnitude 2 and 0 decimals
    // ("123"), and 0.01234 has magnitude -2 and 4 decimals ("0.0123"). Decimals never go below 0,
    // so 98765 prints "98765".
    const int mag = static_cast<int>(std::floor(std::log10(a)));
    const int decimals = std::max(0, digits - 1 - mag);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  }
  return QString::fromLatin1(buf);
}

// A value of the report's soil echo (E10.3) written for reading: three significant digits.
QString Readable(const TPrinted& p) {
  // A value the report printed without a number is shown as printed.
  if (!p.Value) return Q(p.Text);
  return Significant(*p.Value, 3);
}

// A number as the report printed it, without the bare decimal point of a Fortran F field
// with no decimals ("80." reads "80").
QString PrintedNumber(const TPrinted& p) {
  QString t = Q(p.Text);
  // Only numbers lose the trailing point, and the size test keeps a lone "." as it is.
  if (p.Value && t.size() > 1 && t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

QString Fixed(double v, int decimals) {
  // A fixed count of decimals, e.g. Fixed(12.345, 1) gives "12.3"; non-finite values print as a
  // dash.
  if (!std::isfinite(v)) return QStringLiteral("-");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return QString::fromLatin1(buf);
}

}  // namespace

// The report's upper-case label in sentence case, units and abbreviations kept readable.
QString LabelText(std::string_view label) {
  // Labels that the general rules below would render badly are translated whole; a match returns
  // at once without any further replacement.
  static const std::pair<std::string_view, std::string_view> kLabels[] = {
      {"LATERAL EARTH-PRESSURE COEFFICIENT - Ko", "Lateral earth-pressure coefficient Ko"},
      {"SKIN FRICTION COEFFICIENT- BETA", "Side friction coefficient beta"},
      {"PRECONSOLIDATION STRESS EXPONENT - M", "Preconsolidation stress exponent m"},
      {"INTERNAL FRICTION ANGLE, DEG.", "Internal friction angle, deg"},
      {"BLOWS PER FOOT FROM STANDARD PENETRATION TEST", "SPT blow count N, blows/ft"},
      {"STRENGTH REDUCTION FACTOR-ALPHA", "Side resistance factor alpha"},
      {"END BEARING COEFFICIENT-Nc", "End bearing coefficient Nc"},
      {"POISSION RATIO OF GRAVEL", "Poisson's ratio"},
      {"ROCK QUALITY DESIGNATION (RQD) %", "Rock quality designation RQD, %"},
      {"LRFD RESISTANCE FACTOR (SIDE FRICTION)", "LRFD resistance factor, side"},
      {"LRFD RESISTANCE FACTOR (TIP RESISTANCE)", "LRFD resistance factor, base"},
      {"QU/VOLUME OF CONCRETE", "QU/volume of concrete"},
  };
  for (const auto& [from, to] : kLabels)
    if (label == from) return Q(to);
  // Everything after the table works on the lower-cased label, so each pattern below is written in
  // lower case.
  QString s = Q(label).toLower();
  // The units first: an SI unit ends in " m" ("kn/sq m"), which is no symbol.
  s.replace(QStringLiteral("lb/sq ft"), QStringLiteral("lb/ft²"));
  s.replace(QStringLiteral("lb/cu ft"), QStringLiteral("lb/ft³"));
  // "lb/sq in." is replaced before "lb/sq in", so its dot goes with it instead of being left after
  // the new unit.
  s.replace(QStringLiteral("lb/sq in."), QStringLiteral("lb/in²"));
  s.replace(QStringLiteral("lb/sq in"), QStringLiteral("lb/in²"));
  s.replace(QStringLiteral("kn/sq m"), QStringLiteral("kN/m²"));
  s.replace(QStringLiteral("kn/cu m"), QStringLiteral("kN/m³"));
  // Symbols of the GEC-10 2018 chain keep their case.
  // A symbol after a dash at the end ("side resistance coefficient - c") is a symbol too;
  // a unit after a comma (", m") is not.
  for (const char* symbol : {"(n1)60", "n60", "k0", "kp", "(uu)", "(uc)", "(ciuc)", "ciuc", "- m", "- c"}) {
    // Each symbol is looked for in lower case. "(ciuc)" comes before "ciuc", so the bracketed form
    // is raised whole, and the bare form then no longer matches inside it.
    const QString lower = QString::fromLatin1(symbol);
    QString upper = lower.toUpper();
    if (lower == QStringLiteral("- m") || lower == QStringLiteral("- c")) {
      // A dash symbol is raised only at the end of the label, by upper-casing its last character:
      // "... coefficient - c" becomes "... coefficient - C".
      if (s.endsWith(lower)) s.replace(s.size() - 1, 1, upper.right(1));
      continue;
    }
    // K0 and Kp have only their first letter raised; the other symbols are fully upper-cased, e.g.
    // "n60" to "N60" and "(uu)" to "(UU)".
    if (lower == QStringLiteral("k0") || lower == QStringLiteral("kp")) upper = lower.left(1).toUpper() + lower.mid(1);
    if (lower == QStringLiteral("(n1)60")) upper = QStringLiteral("(N1)60");
    s.replace(lower, upper);
  }
  s.replace(QStringLiteral("correction cn"), QStringLiteral("correction C_N"));
  s.replace(QStringLiteral("phi'"), QStringLiteral("φ′"));
  s.replace(QStringLiteral("angle delta"), QStringLiteral("angle δ"));
  // A comma glued to a unit gets a blank after it, so ",ft" reads ", ft".
  s.replace(QStringLiteral(",ft"), QStringLiteral(", ft"));
  s.replace(QStringLiteral(",m"), QStringLiteral(", m"));
  s.replace(QStringLiteral(",lb"), QStringLiteral(", lb"));
  s.replace(QStringLiteral(",kN"), QStringLiteral(", kN"));
  // Only the first character is raised, which gives sentence case; an empty label stays empty.
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

namespace {

// A unit as the engine's report prints it ("KN", "CU.M", "KN /CU.M", "FT.") as a reader
// writes it ("kN", "m³", "kN/m³", "ft").
QString UnitText(std::string_view unit) {
  std::string u;
  // Blanks are dropped and letters raised before the lookup, so "KN /CU.M" and "kn/cu.m" both
  // match "KN/CU.M" and read "kN/m³". A unit not in the table is shown lower-cased as given, with
  // its blanks kept.
  for (const char c : unit)
    if (c != ' ') u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::pair<std::string_view, std::string_view> kUnits[] = {
      {"FT.", "ft"},          {"FT", "ft"},         {"M", "m"},           {"M.", "m"},
      {"IN.", "in"},          {"IN", "in"},         {"KN", "kN"},         {"KN.", "kN"},
      {"TONS", "tons"},       {"CU.YDS.", "yd³"},   {"CU.YD.", "yd³"},    {"CU.M", "m³"},
      {"TONS/CU.YD.", "tons/yd³"}, {"KN/CU.M", "kN/m³"}, {"KN/CUM", "kN/m³"}, {"KN/SQM", "kN/m²"},
      {"LB/SQIN", "lb/in²"},  {"LB/SQFT", "lb/ft²"}, {"SQ.M", "m²"},      {"SQ.IN.", "in²"},
      {"DEG.", "°"},
  };
  for (const auto& [from, to] : kUnits)
    if (u == from) return Q(to);
  return Q(unit).toLower();
}

// The user's full name as the account gives it (the first field of GECOS); empty without
// one. Never the login name: a GECOS that only repeats it ("root") is no full name.
std::string UserName() {
  // Looks up the account of the running process. Without an entry or a GECOS field the name is
  // empty.
  const passwd* pw = getpwuid(getuid());
  if (!pw || !pw->pw_gecos) return {};
  std::string gecos = pw->pw_gecos;
  // Only the part before the first comma is the full name; the other GECOS fields follow after
  // commas. Blanks are then trimmed from both ends.
  gecos = gecos.substr(0, gecos.find(','));
  while (!gecos.empty() && gecos.back() == ' ') gecos.pop_back();
  while (!gecos.empty() && gecos.front() == ' ') gecos.erase(0, 1);
  // A name equal to the login name, ignoring case, is dropped, so "Root" on the account "root"
  // gives an empty name.
  if (pw->pw_name && QString::fromUtf8(pw->pw_name).compare(Q(gecos), Qt::CaseInsensitive) == 0) return {};
  return gecos;
}

// ---- Units ---------------------------------------------------------------------------------

struct Units {
  // SI when the project's fUnits is 2, English otherwise; RenderCalculationReport sets it once,
  // and every caption's unit comes from here.
  bool SI = false;
  QString Length() const { return SI ? QStringLiteral("m") : QStringLiteral("ft"); }
  QString Force() const { return SI ? QStringLiteral("kN") : QStringLiteral("tons"); }
  // In English units forces are tons and head movements inches while lengths are feet; stresses
  // are lb/ft² and moduli lb/in².
  QString Movement() const { return SI ? QStringLiteral("m") : QStringLiteral("in"); }
  QString Stress() const { return SI ? QStringLiteral("kN/m²") : QStringLiteral("lb/ft²"); }
  QString Modulus() const { return SI ? QStringLiteral("kN/m²") : QStringLiteral("lb/in²"); }
  QString Settlement() const { return SI ? QStringLiteral("m") : QStringLiteral("in"); }
};

// ---- The page builder ----------------------------------------------------------------------

QString BreakLongWords(const QString& text, const QFontMetricsF& fm, double width) {
  // A width that is not positive, NaN included, leaves the text unchanged.
  if (!(width > 0)) return text;
  QString out;
  out.reserve(text.size());
  // A word: the characters between blanks and line breaks.
  for (qsizetype i = 0; i < text.size();) {
    // Blanks and line breaks are copied as they are; only the words between them may be broken.
    if (text[i] == ' ' || text[i] == '\n') {
      out += text[i++];
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    QString word = text.mid(i, end - i);
    i = end;
    // A word wider than the cell is cut into heads of whole characters, each followed by a line
    // break, until the rest fits.
    while (fm.horizontalAdvance(word) > width) {
      // The longest head that fits, whole characters (never half a surrogate pair), at least one.
      qsizetype cut = 0;
      for (qsizetype k = 1; k <= word.size(); ++k) {
        if (k < word.size() && word[k].isLowSurrogate()) continue;
        if (fm.horizontalAdvance(word.left(k)) > width) break;
        cut = k;
      }
      // When not even the first character fits, one character (two for a surrogate pair) is taken
      // anyway, so the word still gets shorter.
      if (cut == 0) cut = word.size() > 1 && word[1].isLowSurrogate() ? 2 : 1;
      // After a separator of a path or a name, when that keeps at least half the head.
      for (qsizetype k = cut; k > cut / 2 && k > 0; --k)
        if (QStringLiteral("/\\-_.,;:").contains(word[k - 1])) {
          // The head is shortened to end just after a path or name separator when that keeps more
          // than half of it. For a head of 20 characters, a "/" at character 14 gives a head of
          // 14, while one at character 8 is ignored.
          cut = k;
          break;
        }
      // A head as long as the word means it cannot get shorter (a single character wider than the
      // cell); the loop stops and the word is written whole.
      if (cut >= word.size()) break;
      out += word.left(cut) + QLatin1Char('\n');
      word.remove(0, cut);
    }
    out += word;
  }
  return out;
}

using Op = std::function<void(QPainter&)>;

// Holds drawing operations recorded while the layout runs. They are replayed on a QPainter only
// when the PDF is painted, after that page's header and footer, so each operation captures by
// value what it draws.
struct Page {
  std::vector<Op> Ops;
};

enum class Align { Left, Right, Center };

struct Column {
  QString Head;
  // Widths are relative: a column of 2 beside two columns of 1 takes half of the table.
  double Width = 1;  // share of the table width
  Align Alignment = Align::Left;
};

struct Row {
  QStringList Cells;
  // A group row draws only its first cell, across all columns, in bold on a light grey ground, as
  // a sub-heading inside a table.
  bool Group = false;  // one cell over the whole width, shaded
};

// Lays the document out from top to bottom. y_ is the cursor in the writer's device units, 600
// dots per inch as RenderCalculationReport sets them. Each method measures its text with the
// writer's font metrics, moves to a new page through Need when the rest does not fit, records an
// operation at the cursor and moves the cursor down. Nothing is drawn until the pages are
// replayed.
class Builder {
 public:
  Builder(QPdfWriter& writer, const QRect& content)
      : w_(writer), res_(writer.resolution()), area_(content) {
    sans_ = QFont(QStringLiteral("DejaVu Sans"));
    sans_.setStyleHint(QFont::SansSerif);
    // No ligatures: a reviewer's search for "profile" finds it, and copied text is plain.
    sans_.setStyleStrategy(QFont::PreferNoShaping);
    sans_.setPointSizeF(9.0);
    mono_ = QFont(QStringLiteral("DejaVu Sans Mono"));
    mono_.setStyleHint(QFont::Monospace);
    mono_.setStyleStrategy(QFont::PreferNoShaping);
    mono_.setPointSizeF(8.0);
    // The first page exists from the start, so pages_.back() in Add and Mark always has a page.
    NewPage();
  }

  // Converts points to device units: at 600 dpi one point is 600/72 ≈ 8.33 units, so Pt(12) is
  // 100.
  double Pt(double points) const { return points * res_ / 72.0; }
  const QRect& Area() const { return area_; }
  QPdfWriter& Writer() { return w_; }
  QFont Sans(double pt, bool bold = false) const {
    QFont f = sans_;
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
  }
  QFont Mono(double pt) const {
    QFont f = mono_;
    f.setPointSizeF(pt);
    return f;
  }
  std::vector<Page>& Pages() { return pages_; }
  std::vector<TOutlineEntry>& Outline() { return outline_; }

  // An outline entry (bookmark) at the current position; Top holds the position in device
  // units until the document is written.
  void Mark(int level, const QString& title) {
    // Records the current page's index from 0 and the cursor. RenderCalculationReport later turns
    // the cursor into points from the page's bottom, and InsertContents shifts the page index by
    // the contents' length.
    outline_.push_back({level, title.simplified().toStdString(), static_cast<int>(pages_.size()) - 1, y_});
  }

  void NewPage() {
    pages_.emplace_back();
    y_ = area_.top();
  }
  // Starts a new page unless the current one is still empty.
  void FreshPage() {
    // A section that starts with FreshPage never leaves an empty page before it when the previous
    // section ended exactly at a page break.
    if (y_ > area_.top()) NewPage();
  }
  double Remaining() const { return area_.bottom() - y_; }
  void Need(double h) {
    // A new page starts only when the current one already holds something. Content taller than a
    // whole page is therefore placed at the top of a page and runs past its bottom, instead of
    // asking for page after page.
    if (y_ + h > area_.bottom() && y_ > area_.top()) NewPage();
  }
  void Space(double pt) {
    y_ += Pt(pt);
    // Space that crosses the bottom starts a new page and is not carried over, so no page begins
    // with a gap.
    if (y_ > area_.bottom()) NewPage();
  }
  void Add(Op op) { pages_.back().Ops.push_back(std::move(op)); }

  double TextHeight(const QString& text, const QFont& f, double width) const {
    const QFontMetricsF fm(f, &w_);
    // The 1e9 height leaves the box unbounded, so the result is the full height of the text
    // wrapped at that width.
    return fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap | Qt::AlignLeft, text).height();
  }

  void Title(const QString& text, bool mark = true) {
    const QFont f = Sans(15, true);
    const double h = TextHeight(text, f, area_.width());
    // A title needs its own height plus 40 pt more on the page, so it does not stand alone at a
    // page's foot.
    Need(h + Pt(40));
    // The bookmark is taken before the cursor moves, so it points at the title's top. The document
    // control passes false and marks its own entry instead.
    if (mark) Mark(0, text);
    // heading_ names the section that a table broken over pages repeats with "(continued)".
    heading_ = text;
    const QRectF r(area_.left(), y_, area_.width(), h);
    Add([r, f, text](QPainter& p) {
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignLeft | Qt::TextWordWrap, text);
    });
    y_ += h + Pt(8);
  }

  void Heading(const QString& text, double size = 11.5, bool mark = true) {
    const QFont f = Sans(size, true);
    const double h = TextHeight(text, f, area_.width());
    Need(h + Pt(60));  // keep a heading with what follows it
    // The 6 pt above the heading is added after the page check, so a heading at the top of a new
    // page gets it too.
    y_ += Pt(6);
    if (mark) Mark(1, text);
    heading_ = text;
    const QRectF r(area_.left(), y_, area_.width(), h);
    const double line = Pt(0.6);
    Add([r, f, text, line](QPainter& p) {
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignLeft | Qt::TextWordWrap, text);
      p.setPen(QPen(QColor(0x80, 0x80, 0x80), line));
      // The grey rule runs under the heading text, two line widths below its box.
      p.drawLine(QPointF(r.left(), r.bottom() + line * 2), QPointF(r.right(), r.bottom() + line * 2));
    });
    y_ += h + Pt(6);
  }

  void Paragraph(const QString& text, double size = 9.0, bool bold = false) {
    const QFont f = Sans(size, bold);
    const double h = TextHeight(text, f, area_.width());
    Need(h);
    const QRectF r(area_.left(), y_, area_.width(), h);
    Add([r, f, text](QPainter& p) {
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignLeft | Qt::TextWordWrap, text);
    });
    // Each paragraph is followed by 4 pt of space.
    y_ += h + Pt(4);
  }

  // Lines of fixed-width text, never wrapped; a line too wide is drawn smaller.
  void Monospace(const std::vector<QString>& lines, double size) {
    // Lines are placed one at a time, each with its own page check, so a long block such as an
    // appendix can break between any two lines.
    const QFont f = Mono(size);
    const QFontMetricsF fm(f, &w_);
    const double lh = fm.lineSpacing();
    for (const QString& line : lines) {
      Need(lh);
      // drawText at a point takes the baseline, so the line is set one ascent below the cursor.
      const QPointF at(area_.left(), y_ + fm.ascent());
      Add([f, at, line](QPainter& p) {
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(at, line);
      });
      y_ += lh;
    }
  }

  // Lays out a header row and the rows over the full width, repeats the header on each page the
  // table breaks to, and ends with the notes.
  void Table(const std::vector<Column>& cols, const std::vector<Row>& rows, double size = 8.5,
             const std::vector<QString>& notes = {}) {
    const QFont f = Sans(size);
    const QFont fb = Sans(size, true);
    const double pad = Pt(2.5);
    double total = 0;
    // Column shares are normalised by their sum: shares 1, 2 and 1 over a width of 1000 put the
    // edges at 0, 250, 750 and 1000 from the left margin.
    for (const Column& c : cols) total += c.Width;
    std::vector<double> x{static_cast<double>(area_.left())};
    for (const Column& c : cols) x.push_back(x.back() + area_.width() * c.Width / total);

    const auto rowHeight = [&](const QStringList& cells, const QFont& font, bool group) {
      double h = 0;
      // A group row wraps its single cell over the whole width. Other rows take the height of
      // their tallest cell, each wrapped within its own column less the padding on both sides.
      if (group) return TextHeight(cells.value(0), font, area_.width() - 2 * pad) + 2 * pad;
      for (std::size_t i = 0; i < cols.size(); ++i)
        h = std::max(h, TextHeight(cells.value(static_cast<int>(i)), font, x[i + 1] - x[i] - 2 * pad));
      return h + 2 * pad;
    };
    QStringList head;
    for (const Column& c : cols) head << c.Head;
    const double hh = rowHeight(head, fb, false);
    const double line = Pt(0.5);

    // drawRow copies the edges and the alignments. The recorded operation captures them, the cells
    // and the font by value, because it runs after Table has returned.
    const auto drawRow = [=, this](const QStringList& cells, const QFont& font, bool group, bool header,
                                   double top, double h) {
      std::vector<double> xs = x;
      std::vector<Align> al;
      for (const Column& c : cols) al.push_back(c.Alignment);
      Add([=](QPainter& p) {
        p.setFont(font);
        if (header || group) {
          // Header rows get a blue-grey ground and group rows a light grey one; ordinary rows have
          // none.
          p.fillRect(QRectF(xs.front(), top, xs.back() - xs.front(), h),
                     header ? QColor(0xe4, 0xe8, 0xee) : QColor(0xf3, 0xf3, 0xf3));
        }
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), line));
        p.drawLine(QPointF(xs.front(), top + h), QPointF(xs.back(), top + h));
        // Every row gets a rule along its bottom; only the header gets one along its top as well.
        if (header) p.drawLine(QPointF(xs.front(), top), QPointF(xs.back(), top));
        p.setPen(Qt::black);
        if (group) {
          p.drawText(QRectF(xs.front() + pad, top + pad, xs.back() - xs.front() - 2 * pad, h - 2 * pad),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cells.value(0));
          return;
        }
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
          // Header text sits at the bottom of its cells, so heads of different lengths line up on
          // their last line; body text sits at the top.
          const int flags = (al[i] == Align::Right    ? Qt::AlignRight
                             : al[i] == Align::Center ? Qt::AlignHCenter
                                                      : Qt::AlignLeft) |
                            (header ? Qt::AlignBottom : Qt::AlignTop) | Qt::TextWordWrap;
          p.drawText(QRectF(xs[i] + pad, top + pad, xs[i + 1] - xs[i] - 2 * pad, h - 2 * pad), flags,
                     cells.value(static_cast<int>(i)));
        }
      });
    };

    // The page check covers the header together with the first row, so a table never starts with
    // its header alone at a page's foot.
    Need(hh + rowHeight(rows.empty() ? QStringList{} : rows.front().Cells, f, !rows.empty() && rows.front().Group));
    drawRow(head, fb, false, true, y_, hh);
    y_ += hh;
    for (const Row& r : rows) {
      const double h = rowHeight(r.Cells, r.Group ? fb : f, r.Group);
      // A row that would cross the bottom starts a new page. There the last title or heading is
      // repeated with "(continued)" and the header row is drawn again before the row.
      if (y_ + h > area_.bottom()) {
        // On the next page the table goes on under its heading and "(continued)".
        NewPage();
        // Before any title or heading the line reads "(continued)" alone.
        const QString again = (heading_.isEmpty() ? QString() : heading_ + QStringLiteral(" ")) + QStringLiteral("(continued)");
        const QFont fc = Sans(size + 0.5, true);
        const double ch = TextHeight(again, fc, area_.width());
        const QRectF cr(area_.left(), y_, area_.width(), ch);
        Add([cr, fc, again](QPainter& p) {
          p.setFont(fc);
          p.setPen(Qt::black);
          p.drawText(cr, Qt::AlignLeft | Qt::TextWordWrap, again);
        });
        y_ += ch + Pt(3);
        drawRow(head, fb, false, true, y_, hh);
        y_ += hh;
      }
      drawRow(r.Cells, r.Group ? fb : f, r.Group, false, y_, h);
      y_ += h;
    }
    y_ += Pt(3);
    // Notes follow as paragraphs half a point smaller than the table's text.
    for (const QString& n : notes) Paragraph(n, size - 0.5);
    y_ += Pt(4);
  }

  // A key-value list as a two-column table without header.
  void KeyValues(const std::vector<std::pair<QString, QString>>& items, double size = 9.0) {
    const QFont f = Sans(size), fb = Sans(size, true);
    const double pad = Pt(2);
    // Keys take 27% of the width in bold, and the values take the rest.
    const double keyW = area_.width() * 0.27;
    const double valW = area_.width() - keyW;
    for (const auto& [k, v] : items) {
      // A row is as tall as the longer of its wrapped key and value, plus padding.
      const double h = std::max(TextHeight(k, fb, keyW - 2 * pad), TextHeight(v, f, valW - 2 * pad)) + 2 * pad;
      Need(h);
      const QRectF kr(area_.left() + pad, y_ + pad, keyW - 2 * pad, h - 2 * pad);
      const QRectF vr(area_.left() + keyW + pad, y_ + pad, valW - 2 * pad, h - 2 * pad);
      Add([=](QPainter& p) {
        p.setPen(Qt::black);
        p.setFont(fb);
        p.drawText(kr, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, k);
        p.setFont(f);
        p.drawText(vr, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, v);
      });
      y_ += h;
    }
    y_ += Pt(6);
  }

  // Framed rows of cells over `share` of the width from the left margin (columns by their
  // share of it); a label cell (second of the pair true) is bold on a shaded ground. Each row
  // is at least `minRowPt` high; a word wider than its cell (a long path) is broken to fit.
  // With `sideBox`, a framed box fills the rest of the width beside the grid, its text small
  // in its top left corner (a seal).
  void FramedGrid(const std::vector<double>& columns, std::vector<std::vector<std::pair<QString, bool>>> rows,
                  double share, double minRowPt, double size, const QString& sideBox = {}) {
    const QFont f = Sans(size), fb = Sans(size, true);
    const double pad = Pt(3);
    const double width = area_.width() * share;
    double total = 0;
    for (double c : columns) total += c;
    std::vector<double> x{static_cast<double>(area_.left())};
    for (double c : columns) x.push_back(x.back() + width * c / total);
    std::vector<double> heights;
    double sum = 0;
    // rows arrives by value, so each cell's text can be rewritten with its long words broken
    // before the drawing operation copies the rows.
    for (auto& row : rows) {
      // Every row is at least minRowPt high, so empty sign-off rows keep room for a signature.
      double h = Pt(minRowPt);
      // Cells beyond the number of columns are neither measured nor drawn.
      for (std::size_t i = 0; i < row.size() && i < columns.size(); ++i) {
        const QFont& font = row[i].second ? fb : f;
        const double inner = x[i + 1] - x[i] - 2 * pad;
        row[i].first = BreakLongWords(row[i].first, QFontMetricsF(font, &w_), inner);
        h = std::max(h, TextHeight(row[i].first, font, inner) + 2 * pad);
      }
      heights.push_back(h);
      sum += h;
    }
    // The page check covers the sum of all rows, so the whole grid stays on one page.
    Need(sum);
    const double top = y_, line = Pt(0.6);
    // The side box starts 8 pt right of the grid and reaches the right margin. With a share of 1.0
    // its width is not positive, and it is not drawn.
    const QRectF side(x.back() + Pt(8), top, area_.right() - x.back() - Pt(8), sum);
    Add([=](QPainter& p) {
      double y = top;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].size() && i < columns.size(); ++i) {
          const QRectF cell(x[i], y, x[i + 1] - x[i], heights[r]);
          // A label cell gets its shaded ground before the frame and the text are drawn over it.
          if (rows[r][i].second) p.fillRect(cell, QColor(0xee, 0xf0, 0xf4));
          p.setPen(QPen(QColor(0x60, 0x60, 0x60), line));
          p.drawRect(cell);
          p.setPen(Qt::black);
          p.setFont(rows[r][i].second ? fb : f);
          p.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, rows[r][i].first);
        }
        y += heights[r];
      }
      if (!sideBox.isEmpty() && side.width() > 0) {
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), line));
        p.drawRect(side);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.setFont(Sans(size - 1));
        p.drawText(side.adjusted(pad, pad, -pad, -pad), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, sideBox);
      }
    });
    y_ += sum + Pt(6);
  }

  // A drawing of fixed height over the whole width.
  void Picture(double height, std::function<void(QPainter&, const QRect&)> draw) {
    // A picture taller than the remaining space starts on a new page, unless the current page is
    // still empty.
    Need(height);
    // The rectangle is rounded to whole device units, since drawing callbacks take a QRect.
    const QRect r(area_.left(), static_cast<int>(std::lround(y_)), area_.width(),
                  static_cast<int>(std::lround(height)));
    Add([r, draw](QPainter& p) { draw(p, r); });
    y_ += height;
  }

 private:
  QPdfWriter& w_;
  int res_;
  QRect area_;
  QFont sans_, mono_;
  std::vector<Page> pages_;
  std::vector<TOutlineEntry> outline_;
  QString heading_;  // the last title or heading, for a table's "(continued)"
  double y_ = 0;
};

// ---- What the document is made from --------------------------------------------------------

struct Inputs {
  // Section functions reach the project through Data(), which dereferences this pointer, so it is
  // set before any section runs.
  const project::Project* Project = nullptr;
  std::string ProjectFile;
  TReportFile Report;
  std::vector<TMessageBlock> Messages;
  std::vector<std::string> MessageLines;
  bool ReportRead = false;
  bool ProjectNewer = false;  // the project was saved after the run's report
  bool MessagesRead = false;
  std::unique_ptr<TGraphCatalogue> Graphs;
  // Plot.ok tells whether the graph catalogue holds the run's plot data; PlotBlocks and
  // ChosenGraphs check it before reading graphs.
  results::PlotReadResult Plot;
  // The run status shown in the summary: the request's status when one is given, otherwise derived
  // from the report in RenderCalculationReport.
  int Status = 0;
  Units U;
  TReportParts Parts;
};

const project::TProgramData& Data(const Inputs& in) { return in.Project->data; }

// LRFD when NLRFD is 1, ASD otherwise; uplift when KCYCL is above 1, compression otherwise.
bool Lrfd(const Inputs& in) { return Data(in).NLRFD == 1; }
bool Uplift(const Inputs& in) { return Data(in).KCYCL > 1; }

int PlotBlocks(const Inputs& in) {
  // The number of passes with plot data, that is the lines of the skin-capacity graph (one per
  // pass); 0 without plot data.
  if (!in.Graphs || !in.Plot.ok) return 0;
  return (*in.Graphs)[results::kPltSkin].LineCount();
}

// The depth of a graph point's y (the plot holds elevations with the elevation axis).
double DepthOf(const Inputs& in, double y) {
  // With the elevation axis, depth = ValElevation - y: a top of shaft at elevation 100 and a point
  // at 85 give a depth of 15. Otherwise y already is the depth.
  return Data(in).UseElevation == 1 ? Data(in).ValElevation - y : y;
}

// Gathers one pass's row of the result table. Length and resistances come from the report's table
// row at the design length (Source 0), from the plot data's last points when no row lies there
// (Source 1), or from the table's last row (Source 2). The head movement at the design load and
// the checks follow.
TShaftSummary Summarise(const Inputs& in, std::size_t index) {
  const TReportPass& p = in.Report.Passes[index];
  TShaftSummary s;
  s.Case = p.Case;
  if (const auto* v = p.Find("DIAMETER OF STEM")) s.Stem = v->Value.Text;
  if (const auto* v = p.Find("DIAMETER OF BASE")) s.Base = v->Value.Text;
  s.NeedAnotherLayer = p.NeedAnotherLayer;
  // One decimal in both unit systems.
  const int decimals = in.U.SI ? 1 : 1;

  std::optional<double> length;
  // The plot data can stand in only for a pass that has a block in it and that reached its design
  // length.
  const bool block = static_cast<int>(index) < PlotBlocks(in) && !p.NeedAnotherLayer;
  s.TargetNotReached = p.TargetNotReached;
  // Under design by length, with no "target not reached" warning, the report's printed SHAFT
  // LENGTH is the length. Otherwise the last point of the pass's skin-capacity line gives it.
  if (Data(in).METHOD == 2 && p.TargetNotReached.empty()) {
    if (const auto* v = p.Find("SHAFT LENGTH")) length = v->Value.Value;
  } else if (block) {
    // The length the pass reached: the last point of its capacity curve (the design depth
    // itself when the profile is too short for it).
    const TGraphPlot& g = (*in.Graphs)[results::kPltSkin];
    const auto& line = g.Lines(static_cast<int>(index));
    if (line.Count() > 0) length = DepthOf(in, line.Data.back().y);
  }

  const std::array<TPrinted, 8>* row = nullptr;
  // The table row at the length is the last one within 0.05 of it: for a length of 40, rows at
  // 39.97 and 40.03 both match, and the later one is kept.
  if (length) {
    for (const auto& r : p.Rows)
      if (r[0].Value && std::fabs(*r[0].Value - *length) < 0.05) row = &r;
  }
  if (row) {
    s.Source = 0;
  } else if (length && block) {
    s.Source = 1;
    const auto last = [&](GraphIndex g) {
      const auto& line = (*in.Graphs)[g].Lines(static_cast<int>(index));
      // The x of the last point of the pass's line in graph g, or 0 for a pass without points
      // there.
      return line.Count() > 0 ? line.Data.back().x : 0.0;
    };
    s.Length = Fixed(*length, decimals).toStdString();
    // The plot data holds three significant digits (E10.3).
    s.QS = Significant(last(results::kPltSkin), 3).toStdString();
    s.QB = Significant(last(results::kPltTip), 3).toStdString();
    s.QU = Significant(last(results::kPltTotal), 3).toStdString();
    s.Design = Significant(last(results::kFSpltTotal), 3).toStdString();
  } else if (!p.Rows.empty()) {
    s.Source = 2;
    // Source 2 falls back to the table's last row when there is neither a row at the length nor
    // usable plot data.
    row = &p.Rows.back();
  }
  if (row) {
    s.Length = (*row)[0].Text;
    s.QS = (*row)[2].Text;
    s.QB = (*row)[3].Text;
    s.QU = (*row)[4].Text;
    // The allowable total QDN (ASD) or the factored total LRFD QU, the table's last column.
    // The SI report prints LRFD QU with two decimals and the other resistances with one: the
    // summary gives it the one decimal of its row.
    const TPrinted& design = (*row)[Lrfd(in) ? 7 : 6];
    // A printed LRFD QU of 1234.56 shows as 1234.6; a value the report printed without a number
    // keeps its text.
    s.Design = in.U.SI && Lrfd(in) && design.Value ? Fixed(*design.Value, 1).toStdString() : design.Text;
    if (s.Source == 2 && !length && !p.NeedAnotherLayer) s.Source = 0;  // nothing better known
  }

  // Head movement at the design load (design by load) or at the allowable or factored
  // total of the shaft (design by length), on the trend curve or the socket curve.
  std::optional<double> load;
  // Under design by load, the report's design load is used when it holds a number. Otherwise the
  // summary's design resistance is parsed, so a dash or an empty value leaves no load and no
  // movement.
  if (Data(in).METHOD == 1 && in.Report.DesignLoad && in.Report.DesignLoad->Value) {
    load = *in.Report.DesignLoad->Value;
    s.LoadForMovement = in.Report.DesignLoad->Text;
  } else if (!s.Design.empty()) {
    bool ok = false;
    const double v = Q(s.Design).toDouble(&ok);
    if (ok) {
      load = v;
      s.LoadForMovement = s.Design;
    }
  }
  const TReportCurve* curve = HeadCurve(p);
  // A pass that did not reach a design length gets no movement.
  if (curve && load && !p.NeedAnotherLayer) {
    if (const auto m = MovementAtLoad(*curve, *load)) {
      s.Movement = Significant(*m, 3).toStdString();
    } else {
      s.MovementBeyondCurve = true;
      // A load beyond the curve shows the curve's last movement after "> ", e.g. "> 1.25".
      s.Movement = "> " + Significant(curve->Rows.back()[1], 3).toStdString();
    }
  }
  // The checks against the project's own loads are filled into the same summary.
  CheckShaft(s, p, Data(in).Loads, Lrfd(in));
  return s;
}

// The analysed shaft whose end the most efficient shaft's block describes, and the length of
// its values: the block holds the values at the end of the pass, its deepest analysed length,
// which the analysis takes in whole feet (and the block prints to whole feet or metres).
struct TEfficientEnd {
  // Pass indexes Report.Passes, and with them the summaries built in pass order.
  std::size_t Pass = 0;
  double Feet = 0;    // the length in whole feet
  double Length = 0;  // the same in the project's units
};

std::optional<TEfficientEnd> MostEfficientEnd(const Inputs& in) {
  const auto find = [&](std::string_view label) -> std::optional<double> {
    for (const auto& v : in.Report.MostEfficient)
      if (v.Label.rfind(label, 0) == 0) return v.Value.Value;
    return std::nullopt;
  };
  // The most efficient block is read by label prefix; its QU and stem diameter identify the pass
  // it belongs to.
  const std::optional<double> qu = find("ULTIMATE LOAD CAPACITY");
  const std::optional<double> stem = find("DIAMETER OF STEM");
  // Without both values, or with a QU of 0 or less, no pass is matched. A positive QU also keeps
  // the division below defined.
  if (!qu || !stem || *qu <= 0) return std::nullopt;
  // Only passes that have both a report block and plot data are compared.
  const int blocks = std::min(PlotBlocks(in), static_cast<int>(in.Report.Passes.size()));
  std::optional<TEfficientEnd> best;
  double closest = 0;
  for (int i = 0; i < blocks; ++i) {
    const TReportPass& p = in.Report.Passes[static_cast<std::size_t>(i)];
    const auto* d = p.Find("DIAMETER OF STEM");
    const auto& total = (*in.Graphs)[results::kPltTotal].Lines(i);
    const auto& skin = (*in.Graphs)[results::kPltSkin].Lines(i);
    if (!d || !d->Value.Value || total.Count() == 0 || skin.Count() == 0) continue;
    // The block prints the stem to 0.01 ft or 0.1 m, the plot data three significant digits.
    if (std::fabs(*d->Value.Value - *stem) > 0.06) continue;
    const double off = std::fabs(total.Data.back().x - *qu) / *qu;
    // A pass matches when its plot total lies within 0.6% of the block's QU. Against 500, a total
    // of 502 (0.4%) matches and 504 (0.8%) does not. Of several matches the closest is kept, and
    // on a tie the earlier pass.
    if (off > 0.006 || (best && off >= closest)) continue;
    const double depth = DepthOf(in, skin.Data.back().y);
    // The length in whole feet: an English depth of 39.6 ft gives 40. An SI depth is converted to
    // feet and rounded, then converted back for Length.
    const double feet = std::nearbyint(depth * (in.U.SI ? limits::kFtPerMetre : 1.0));
    best = TEfficientEnd{static_cast<std::size_t>(i), feet, in.U.SI ? feet / limits::kFtPerMetre : feet};
    closest = off;
  }
  return best;
}

// Says which length the most efficient shaft's values belong to, and where the result
// table's values of the same shaft are taken.
QString MostEfficientLengthText(const Inputs& in, const std::vector<TShaftSummary>& summaries) {
  const std::optional<TEfficientEnd> end = MostEfficientEnd(in);
  // Without a matching pass, general wording stands in for the case and its length.
  if (!end)
    return QStringLiteral("the end of its analysed shaft: the deepest analysed length, in whole feet (the result per analysed shaft gives each shaft at its design length).");
  // summaries holds one entry per pass in pass order, as SummarySection builds them, so the pass
  // index selects its summary.
  const TShaftSummary& s = summaries[end->Pass];
  const QString length = in.U.SI ? QStringLiteral("%1 m (%2 ft)").arg(Fixed(end->Length, 2), Fixed(end->Feet, 0))
                                 : QStringLiteral("%1 ft").arg(Fixed(end->Feet, 0));
  QString text = QStringLiteral("the end of case %1, %2").arg(s.Case).arg(length);
  bool ok = false;
  const double tableLength = Q(s.Length).toDouble(&ok);
  // When the block's length equals the table's within 0.01, the text points to the table row.
  // Otherwise it explains the whole-feet lengths and, for a shaft that was reached, quotes the
  // table's length and QU for the same case.
  if (ok && std::fabs(tableLength - end->Length) < 0.01)
    return text + QStringLiteral(", the length of the result per analysed shaft above.");
  text += in.U.SI ? QStringLiteral(": the analysis takes lengths in whole feet, and the line above prints the length to whole metres.")
                  : QStringLiteral(": the analysis takes lengths in whole feet.");
  if (!s.NeedAnotherLayer && !s.Length.empty() && !s.QU.empty())
    text += QStringLiteral(" The result per analysed shaft above gives case %1 at %2 %3, where QU is %4 %5.")
                .arg(s.Case)
                .arg(Q(s.Length), in.U.Length(), Q(s.QU), in.U.Force());
  return text;
}

// ---- Sections ------------------------------------------------------------------------------

QString StatusText(int status) {
  // The status number, then DescribeStatus's text for it, e.g. "0: " followed by that text.
  return QString::number(status) + QStringLiteral(": ") + Q(DescribeStatus(status));
}

QString RunText(const Inputs& in) {
  // The date and time come from the report; a report without a date says so.
  if (in.Report.Date.empty()) return QStringLiteral("not recorded in the report");
  return Q(in.Report.Date) + QStringLiteral(" at ") + Q(in.Report.Time);
}

QString ShaftText(const Inputs& in) {
  const auto& d = Data(in);
  const Units& u = in.U;
  QString s;
  const double last = std::max(d.DSTART, d.DIALIM);
  // A range of diameters is described only when the largest diameter entered exceeds the start by
  // more than rounding.
  if (last > d.DSTART + 1e-9) {
    // The engine steps the diameter by the design charts' increment, otherwise by 0.5 ft, as
    // long as it stays below the largest diameter entered (and 0.02 ft above it): the last
    // diameter analysed, to the report's three decimals.
    const double step = results::PassDiameterStep(d);
    // The slack of 0.02 ft is converted to metres in SI.
    const double slack = u.SI ? 0.02 / limits::kFtPerMetre : 0.02;
    int steps = 0;
    while (step > 0 && steps < 1000 && d.DSTART + (steps + 1) * step < last + slack) ++steps;
    const double analysed = std::nearbyint((d.DSTART + steps * step) * 1000) / 1000;
    // The step is shown rounded to four decimals.
    s = QStringLiteral("Stem diameters %1 to %2 %3 in steps of %4 %3").arg(Num(d.DSTART), Num(analysed), u.Length(), Num(std::nearbyint(step * 1e4) / 1e4));
    // The note appears only when the last diameter analysed differs from the end entered by more
    // than 0.0005, half of the report's last decimal.
    if (std::fabs(analysed - last) > 0.0005)
      s += QStringLiteral(" (the range entered ends at %1 %2, which the next step would pass)").arg(Num(last), u.Length());
  } else {
    s = QStringLiteral("Stem diameter %1 %2").arg(Num(d.DSTART), u.Length());
  }
  // A ratio above 0 reads as a belled shaft; 0 or less as a straight one.
  if (d.RATIO > 0)
    s += QStringLiteral("; belled: base to stem diameter ratio %1, bell angle %2°").arg(Num(d.RATIO), Num(d.BELANGL));
  else
    s += QStringLiteral("; straight (no bell)");
  // The exclusion zones are listed only when entered with positive lengths.
  if (d.TOPLENG > 0 || d.BS > 0) {
    QStringList zones;
    if (d.TOPLENG > 0) zones << QStringLiteral("the top %1 %2").arg(Num(d.TOPLENG), u.Length());
    if (d.BS > 0) zones << QStringLiteral("the bottom %1 %2").arg(Num(d.BS), u.Length());
    s += QStringLiteral(". Side resistance ignored over ") + zones.join(QStringLiteral(" and "));
  } else {
    s += QStringLiteral(". No exclusion zones");
  }
  s += QStringLiteral(". Concrete modulus Ec = %1 %2.").arg(Num(d.EPILE), u.Modulus());
  return s;
}

// The resistance factors side / base per layer: "layer 1: 0.55 / 0.5; layer 2: ...".
QString LrfdFactors(const Inputs& in) {
  QStringList factors;
  const auto& D = in.Project->tables.D;
  // One entry per layer, in layer order, giving the side factor and then the base factor from the
  // layer's columns.
  for (int r = 0; r < D.RowCount(); ++r)
    factors << QStringLiteral("layer %1: %2 / %3")
                   .arg(r + 1)
                   .arg(Num(D.GetFloatValue(project::kColLrfdSideFriction, r)),
                        Num(D.GetFloatValue(project::kColLrfdEndBearing, r)));
  return factors.join(QStringLiteral("; "));
}

// LRFD in uplift: what LRFD QU holds besides the factored side resistance; empty otherwise.
QString UpliftWeightText(const Inputs& in) {
  // Only LRFD in uplift gets this sentence; every other case gets an empty string, which the
  // callers append as it is.
  if (!Lrfd(in) || !Uplift(in)) return {};
  return QStringLiteral(" In uplift LRFD QU = LRFD QS + WT: the shaft weight WT counts without a resistance factor.");
}

QString MethodText(const Inputs& in) {
  const auto& d = Data(in);
  // ASD prints the side factor FST and the base factor FSB as entered; LRFD lists the per-layer
  // resistance factors instead.
  if (!Lrfd(in)) {
    QString s = QStringLiteral("Allowable stress design (ASD): factor of safety %1 on the ultimate side resistance, %2 on the ultimate base resistance")
                    .arg(Num(d.FST), Num(d.FSB));
    if (Uplift(in)) s += QStringLiteral(" (in uplift the base carries the shaft weight without a factor)");
    return s + QStringLiteral(".");
  }
  return QStringLiteral("Load and resistance factor design (LRFD), resistance factors side / base per layer: ") +
         LrfdFactors(in) + QStringLiteral(".") + UpliftWeightText(in);
}

QString LoadingText(const Inputs& in) {
  const auto& d = Data(in);
  // Uplift names RCYCL as the factor on the side resistance; compression has no factor.
  if (!Uplift(in)) return QStringLiteral("Compression");
  return QStringLiteral("Uplift; side resistance reduced by the factor %1").arg(Num(d.RCYCL));
}

// How the program chooses the length under a design load: the first length whose allowable
// total QDN exceeds the load (ASD, and LRFD under the 1999 methods, a rule of the program),
// or whose factored resistance reaches it (LRFD under the 2018 set); empty for a design
// length. The factors of safety are those the analysis used (1 for one that is not
// positive, and the shaft weight in uplift without one).
QString DesignLengthRule(const Inputs& in) {
  const auto& d = Data(in);
  if (d.METHOD != 1) return {};
  // LRFD under the 2018 set compares the factored resistance with the load. ASD, and LRFD under
  // the 1999 methods, use the allowable total below.
  if (Lrfd(in) && d.MethodSet == settings::MethodSet::kGec10_2018)
    return QStringLiteral("the first length whose factored resistance LRFD QU reaches the design load, which is taken as a factored load");
  // Factors of safety of 0 or less are shown as 1: FST 2.5 and FSB 0 give "QDN = QS/2.5 + QB/1".
  // In uplift the base term is the shaft weight WT.
  const double fst = d.FST > 0 ? d.FST : 1.0, fsb = d.FSB > 0 ? d.FSB : 1.0;
  const QString qdn = Uplift(in) ? QStringLiteral("QDN = QS/%1 + WT").arg(Num(fst))
                                 : QStringLiteral("QDN = QS/%1 + QB/%2").arg(Num(fst), Num(fsb));
  QString s = QStringLiteral("the first length whose allowable total %1 exceeds the design load").arg(qdn);
  if (Lrfd(in))
    s += QStringLiteral(", a rule of this program for LRFD under the 1999 methods, with the factors of safety as entered (side %1, base %2); LRFD QU at that length is reported but does not choose it")
             .arg(Num(fst), Uplift(in) ? QStringLiteral("none on the shaft weight") : Num(fsb));
  return s;
}

QString ControlText(const Inputs& in) {
  const auto& d = Data(in);
  const Units& u = in.U;
  QString s;
  // METHOD 1 designs by the load LPD; any other value designs by the length PD.
  if (d.METHOD == 1)
    s = QStringLiteral("Design load %1 %2: the program finds the shaft length that carries it").arg(Num(d.LPD), u.Force());
  else
    s = QStringLiteral("Design length %1 %2: the capacity at that length").arg(Num(d.PD), u.Length());
  // Length variation and design charts each add their range, from PD down to PDMIN in steps of
  // PDINCR.
  if (d.IPENT > 0)
    s += QStringLiteral("; shaft lengths varied from %1 down to %2 %3 in steps of %4 %3")
             .arg(Num(d.PD), Num(d.PDMIN), u.Length(), Num(d.PDINCR));
  if (d.IChart > 0)
    s += QStringLiteral("; design charts for lengths %1 down to %2 %3 in steps of %4 %3")
             .arg(Num(d.PD), Num(d.PDMIN), u.Length(), Num(d.PDINCR));
  return s + QStringLiteral(".");
}

}  // namespace

QString RatioText(const checks::Check& c) {
  // A missing or non-finite ratio prints as a dash.
  if (!c.ratio || !std::isfinite(*c.ratio)) return QStringLiteral("-");
  const double r = *c.ratio;
  // A ratio above 1 never reads "1.00": more decimals until it shows above 1.
  for (int decimals = 2; decimals <= 6; ++decimals) {
    const QString text = Fixed(r, decimals);
    if (!(r > 1) || text.toDouble() > 1) return text;
  }
  return QStringLiteral("> 1.000000");
}

namespace {

// The loads the project gives and, per analysed shaft, the resistance and the head movement
// against them. Nothing without loads.
void ChecksTable(Builder& b, const Inputs& in, const std::vector<TShaftSummary>& summaries) {
  const settings::DesignLoads& loads = Data(in).Loads;
  const checks::CheckLoads l = checks::LoadsFor(loads, Lrfd(in));
  // A project without any load gets no heading and no table.
  if (loads.empty()) return;
  const Units& u = in.U;
  const bool lrfd = Lrfd(in);
  b.Heading(QStringLiteral("Loads and checks"));
  QStringList given;
  if (loads.service) given << QStringLiteral("service (unfactored) load %1 %2").arg(Num(*loads.service), u.Force());
  if (loads.factored) given << QStringLiteral("factored load %1 %2").arg(Num(*loads.factored), u.Force());
  if (loads.tolerable_movement)
    given << QStringLiteral("tolerable head movement %1 %2 at the service load").arg(Num(*loads.tolerable_movement), u.Movement());
  b.Paragraph(QStringLiteral("Loads given: ") + given.join(QStringLiteral("; ")) + QStringLiteral("."));
  // Resistance columns appear only when LoadsFor gives a resistance load, and movement columns
  // only with both a movement load and a tolerable movement.
  const bool resistance = l.resistance_load.has_value();
  const bool movement = l.movement_load && l.tolerable_movement;
  const QString capacity = lrfd ? QStringLiteral("LRFD QU") : QStringLiteral("QDN");
  const QString loadName = lrfd ? QStringLiteral("Factored load") : QStringLiteral("Service load");
  // The movement is read at the factored load when LoadsFor says so; a note below explains it.
  const QString atLoad = l.movement_at_factored ? QStringLiteral("factored") : QStringLiteral("service");
  std::vector<Column> cols = {{QStringLiteral("Case"), 0.55, Align::Right},
                              {QStringLiteral("Stem (%1)").arg(u.Length()), 0.8, Align::Right},
                              {QStringLiteral("Length (%1)").arg(u.Length()), 0.9, Align::Right}};
  if (resistance) {
    cols.push_back({capacity + QStringLiteral(" (%1)").arg(u.Force()), 1.0, Align::Right});
    cols.push_back({loadName + QStringLiteral(" (%1)").arg(u.Force()), 1.0, Align::Right});
    cols.push_back({QStringLiteral("Ratio"), 0.7, Align::Right});
    cols.push_back({QStringLiteral("Check"), 0.8, Align::Center});
  }
  if (movement) {
    cols.push_back({QStringLiteral("Movement at the %1 load (%2)").arg(atLoad, u.Movement()), 1.2, Align::Right});
    cols.push_back({QStringLiteral("Tolerable (%1)").arg(u.Movement()), 0.9, Align::Right});
    cols.push_back({QStringLiteral("Ratio"), 0.7, Align::Right});
    cols.push_back({QStringLiteral("Check"), 0.8, Align::Center});
  }
  std::vector<Row> rows;
  bool beyond = false, noCurve = false, noDesign = false;
  for (const TShaftSummary& s : summaries) {
    Row r;
    r.Cells << QString::number(s.Case) << Q(s.Stem)
            << (s.NeedAnotherLayer ? QStringLiteral("not reached") : Q(s.Length));
    if (resistance) {
      if (s.Resistance)
        r.Cells << Q(s.Design) << Num(s.Resistance->demand) << RatioText(*s.Resistance) << Q(checks::Verdict(*s.Resistance));
      else
        r.Cells << QStringLiteral("-") << Num(*l.resistance_load) << QStringLiteral("-") << QStringLiteral("not checked");
      // noDesign records a pass that went unchecked because it found no design length, for the
      // note below.
      noDesign = noDesign || (!s.Resistance && s.NeedAnotherLayer);
    }
    if (movement) {
      if (s.MovementCheck) {
        beyond = beyond || s.CheckMovementBeyondCurve;
        // For a load beyond the curve both the movement and the ratio carry "> ", since both are
        // lower bounds.
        r.Cells << (s.CheckMovementBeyondCurve ? QStringLiteral("> ") : QString()) + Significant(*s.CheckMovement, 3)
                << Num(*l.tolerable_movement) << (s.CheckMovementBeyondCurve ? QStringLiteral("> ") : QString()) + RatioText(*s.MovementCheck)
                << Q(checks::Verdict(*s.MovementCheck));
      } else {
        noCurve = true;
        r.Cells << QStringLiteral("-") << Num(*l.tolerable_movement) << QStringLiteral("-") << QStringLiteral("not checked");
      }
    }
    rows.push_back(r);
  }
  std::vector<QString> notes;
  // The note explains the check that was made. Without a resistance load, a note says why whenever
  // the project gives only the other kind of load: a service load under LRFD, or a factored load
  // under ASD.
  if (resistance)
    notes.push_back(QStringLiteral("Resistance: the %1 %2 at the length of the result per analysed shaft against the %3; ratio = load / resistance, \"OK\" when it is at most 1.00.")
                        .arg(lrfd ? QStringLiteral("factored resistance") : QStringLiteral("allowable resistance"), capacity,
                             lrfd ? QStringLiteral("factored load") : QStringLiteral("service load")));
  else if (lrfd ? loads.service.has_value() : loads.factored.has_value())
    notes.push_back(lrfd ? QStringLiteral("The resistance is not checked: LRFD compares the factored resistance with a factored load, and none is given.")
                         : QStringLiteral("The resistance is not checked: ASD compares the allowable resistance with the service load, and none is given."));
  if (movement) {
    notes.push_back(QStringLiteral("Head movement: on the trend (averaged) load-settlement curve, or the socket curve, at the %1 load of %2 %3; ratio = movement / tolerable movement, \"OK\" when it is at most 1.00.")
                        .arg(atLoad, Num(*l.movement_load), u.Force()));
    if (l.movement_at_factored)
      notes.push_back(QStringLiteral("No service load is given: the movement is read at the factored load, which is larger, so the check is on the safe side."));
  } else if (loads.tolerable_movement) {
    notes.push_back(QStringLiteral("The head movement is not checked: no service load is given."));
  }
  if (beyond) notes.push_back(QStringLiteral("> The load lies beyond the computed curve: the movement exceeds the curve's last point, and the check is NOT OK."));
  if (noDesign)
    notes.push_back(QStringLiteral("Resistance not checked: the design load is not reached within the soil profile, so there is no design length."));
  if (noCurve) notes.push_back(QStringLiteral("not checked: the run computed no head load-movement curve for the shaft."));
  // The table is set at 8 pt and its notes at 7.5 pt.
  b.Table(cols, rows, 8.0, notes);
}

// A document field as shown: the text as entered (lines kept, blanks at the ends dropped).
QString Field(const std::string& text) { return Q(text).trimmed(); }

// The document control on the first page: the project's identification, its revision, and
// the sign-off with room for signatures and a seal. Fields not set stay blank to be filled in.
void TitleBlock(Builder& b, const Inputs& in) {
  const settings::DocumentFields& doc = Data(in).Document;
  // The bookmark is named "Document control", and the long title below gets none (mark is false).
  b.Mark(0, QStringLiteral("Document control"));
  b.Title(QStringLiteral("Calculation package: axial capacity and load-settlement of drilled shafts"), false);
  // L builds a label cell (bold on a shaded ground) and V a value cell.
  const auto L = [](const char* t) { return std::pair<QString, bool>(QString::fromUtf8(t), true); };
  const auto V = [](const QString& t) { return std::pair<QString, bool>(t, false); };
  // Five rows of two label/value pairs over the full width, each row at least 14 pt high.
  b.FramedGrid({1.0, 1.9, 1.0, 1.9},
               {{L("Project number"), V(Field(doc.project_number)), L("Revision"), V(Field(doc.revision))},
                {L("Project"), V(Q(Data(in).Title).trimmed()), L("Revision date"), V(Field(doc.revision_date))},
                {L("Client"), V(Field(doc.client)), L("Foundation element"), V(Field(doc.element))},
                {L("Site / structure"), V(Field(doc.site)), L("Boring / profile reference"), V(Field(doc.boring))},
                {L("Project file"), V(Q(fs::path(in.ProjectFile).filename().string())), L("Analysis run"), V(RunText(in))}},
               1.0, 14, 8.5);
  // The sign-off grid takes 74% of the width and leaves the rest to the seal box. Rows of at least
  // 24 pt leave room to sign, and the signature cells stay empty.
  b.FramedGrid({1.1, 2.0, 1.0, 1.6},
               {{L(""), L("Name"), L("Date"), L("Signature")},
                {L("Prepared by"), V(Field(doc.prepared_by)), V(Field(doc.prepared_date)), V(QString())},
                {L("Checked by"), V(Field(doc.checked_by)), V(Field(doc.checked_date)), V(QString())},
                {L("Approved by"), V(Field(doc.approved_by)), V(Field(doc.approved_date)), V(QString())}},
               0.74, 24, 8.5, QStringLiteral("Seal"));
}

// The layers of one soil type code: (number from 1, top, bottom) in the project's units.
std::vector<std::tuple<int, double, double>> LayersOfType(const Inputs& in, int code) {
  std::vector<std::tuple<int, double, double>> out;
  const auto& D = in.Project->tables.D;
  // Each layer's top is the previous layer's bottom, starting at 0: bottoms of 10 and 25 make
  // layer 2 span 10 to 25.
  double top = 0;
  for (int r = 0; r < D.RowCount(); ++r) {
    const double bottom = D.GetFloatValue(project::kColDepthBottom, r);
    if (D.GetIntValue(project::kColSoilType, r) == code) out.emplace_back(r + 1, top, bottom);
    top = bottom;
  }
  return out;
}

// What a kind of message means for these results, beyond its general meaning.
QString MessageEffect(const Inputs& in, const TMessageKind& k, const std::vector<TShaftSummary>& summaries) {
  // Only the two weak-rock topics get a text, and only when the profile holds a weak-rock layer;
  // the first such layer is the one described.
  if (k.Topic != TMessageTopic::WeakRockRange && k.Topic != TMessageTopic::WeakRockValue) return {};
  const auto weak = LayersOfType(in, project::kSoilWeakRock);
  if (weak.empty()) return {};
  // The deepest base, and the deepest point of a base's averaging zone (two base diameters).
  double deepest = -1, zone = -1;
  for (const TShaftSummary& s : summaries) {
    bool ok = false, okBase = false;
    // Lengths that are not numbers, such as the empty length of an unreached pass, are left out. A
    // base that is not a number counts as 0 in the zone.
    const double l = Q(s.Length).toDouble(&ok);
    const double base = Q(s.Base).toDouble(&okBase);
    if (!ok) continue;
    deepest = std::max(deepest, l);
    // A shaft's averaging zone ends two base diameters below its length.
    zone = std::max(zone, l + 2 * (okBase ? base : 0.0));
  }
  const auto& [n, top, bottom] = weak.front();
  const QString layer = QStringLiteral("layer %1, weak rock from %2 to %3 %4").arg(n).arg(Num(top), Num(bottom), in.U.Length());
  // With no length known, the text only points the reader at the layer.
  if (deepest < 0) return QStringLiteral("The shafts' lengths are not known here; see whether they reach %1.").arg(layer);
  // Take weak rock from 30 to 40. A deepest length of 28 with a base of 1.5 has its zone end at
  // 31, inside the layer (this case). With a base of 0.5 the zone ends at 29 (next case). A length
  // of 35 ends in the layer, and 45 passes through it.
  if (deepest <= top + 1e-9 && zone > top + 1e-9)
    return QStringLiteral("For these results: no analysed shaft ends in %1, but the base resistance is averaged over two base diameters below the base, down to %2 %3, which reaches the layer: check the base resistance of the deepest shafts.")
        .arg(layer, Num(zone), in.U.Length());
  if (deepest <= top + 1e-9)
    return QStringLiteral("For these results: no analysed shaft reaches %1 (the deepest ends at %2 %3, and its base's averaging zone of two base diameters ends above the layer), so the method's values are never used; the results are unaffected.")
        .arg(layer, Num(deepest), in.U.Length());
  if (deepest < bottom)
    return QStringLiteral("For these results: analysed shafts end in %1; its side resistance and its socket curve are part of the results. Check them.").arg(layer);
  return QStringLiteral("For these results: the analysed shafts pass through %1; its side resistance is part of QS and QU (their bases lie deeper, so the socket curve is not used). Check the layer's share in the resistance tables.")
      .arg(layer);
}

// The run's status and the messages by kind, with what each kind means for the results.
void MessagesSummary(Builder& b, const Inputs& in, const std::vector<TShaftSummary>& summaries,
                     const std::vector<QString>& targetNotes) {
  // Each distinct "target not reached" warning comes first, in bold, with its first letter raised.
  for (const QString& t : targetNotes)
    b.Paragraph(QStringLiteral("Warning: %1 The values above are those of the shorter shaft.").arg(t.left(1).toUpper() + t.mid(1)),
                9.0, true);
  if (!in.MessagesRead) {
    b.Paragraph(QStringLiteral("Run status %1. The message file of the run could not be read.").arg(StatusText(in.Status)));
    return;
  }
  // A message file that was read but holds no message gives the status and a line saying so.
  if (in.Messages.empty()) {
    b.Paragraph(QStringLiteral("Run status %1.").arg(StatusText(in.Status)));
    b.Paragraph(QStringLiteral("The engine wrote no warnings or errors."));
    return;
  }
  // SummariseMessages groups the messages by kind. The counts add each kind's count by severity:
  // errors at index 0, warnings at 1 and notes at 2.
  const std::vector<TMessageKind> kinds = SummariseMessages(in.Messages);
  int counts[3] = {0, 0, 0};
  int total = 0;
  for (const TMessageKind& k : kinds) {
    counts[static_cast<int>(k.Severity)] += k.Count;
    total += k.Count;
  }
  // Gives "1 message" but "3 messages" and "0 errors".
  const auto plural = [](int n, const char* one) {
    return QStringLiteral("%1 %2%3").arg(n).arg(QString::fromLatin1(one), n == 1 ? QString() : QStringLiteral("s"));
  };
  b.Paragraph(QStringLiteral("Run status %1. The status says that the run went to its end; it does not grade the messages: the message file holds %2 (%3, %4, %5) of %6, summarised below.")
                  .arg(StatusText(in.Status), plural(total, "message"), plural(counts[0], "error"), plural(counts[1], "warning"),
                       plural(counts[2], "note"), plural(static_cast<int>(kinds.size()), "kind")));
  std::vector<Row> rows;
  for (const TMessageKind& k : kinds) {
    QString meaning = Q(k.Meaning);
    // The weak-rock kinds get their effect on these results appended to their general meaning.
    if (const QString effect = MessageEffect(in, k, summaries); !effect.isEmpty()) meaning += QStringLiteral(" ") + effect;
    // The first cell names the kind and quotes an example message on a second line.
    rows.push_back({{Q(k.Name) + QStringLiteral("\n\"") + Q(k.Example) + QStringLiteral("\""), Q(SeverityName(k.Severity)),
                     QString::number(k.Count), meaning}});
  }
  b.Table({{QStringLiteral("Kind of message"), 2.2, Align::Left},
           {QStringLiteral("Severity"), 0.75, Align::Left},
           {QStringLiteral("Count"), 0.55, Align::Right},
           {QStringLiteral("What it means for the results"), 4.0, Align::Left}},
          rows, 8.0,
          {QStringLiteral("Severity as the message file heads the message (ERROR MESSAGE, WARNING, NOTE), or as its kind is for a message without a heading; ") +
           (in.Status == 0 ? QStringLiteral("the run goes on after each.") : QStringLiteral("the run status above says where the run stopped.")) +
           (in.Parts.Appendix ? QStringLiteral(" Every message is in Appendix B.") : QString())});
  // Without Appendix B, the first eight message blocks are shown verbatim here, with a line for
  // each repeat count above 1.
  if (!in.Parts.Appendix) {
    constexpr std::size_t kShown = 8;
    for (std::size_t i = 0; i < in.Messages.size() && i < kShown; ++i) {
      const TMessageBlock& m = in.Messages[i];
      std::vector<QString> lines;
      for (const auto& l : m.Lines) lines.push_back(Q(l));
      if (m.Count > 1) lines.push_back(QStringLiteral("     (written %1 times)").arg(m.Count));
      b.Monospace(lines, 7.5);
      b.Space(4);
    }
    // Then a count of the blocks not shown.
    if (in.Messages.size() > kShown) b.Paragraph(QStringLiteral("%1 further messages.").arg(in.Messages.size() - kShown));
  }
}

void SummarySection(Builder& b, const Inputs& in) {
  const auto& d = Data(in);
  const Units& u = in.U;
  b.Title(QStringLiteral("Calculation summary"));
  std::vector<std::pair<QString, QString>> kv;
  // When the document control block is on the first page, its project, file and run are not
  // repeated here.
  if (!in.Parts.DocumentControl)  // otherwise the title block above has them
    kv = {{QStringLiteral("Project"), Q(d.Title)},
          {QStringLiteral("Project file"), Q(fs::path(in.ProjectFile).filename().string())},
          {QStringLiteral("Analysis run"), RunText(in)}};
  kv.insert(kv.end(), {
      {QStringLiteral("Units"), u.SI ? QStringLiteral("SI (m, kN, kN/m²)") : QStringLiteral("English (ft, in, lb, tons)")},
      {QStringLiteral("Design method"), MethodText(in)},
      {QStringLiteral("Loading"), LoadingText(in)},
      {QStringLiteral("Design control"), ControlText(in)},
      {QStringLiteral("Shaft"), ShaftText(in)},
      {QStringLiteral("Water table"), QStringLiteral("%1 %2 below the ground surface").arg(Num(d.WTD), u.Length())},
  });
  b.KeyValues(kv);

  if (in.ProjectNewer)
    b.Paragraph(QStringLiteral("Note: the project file was saved after this run. The input pages show the project as saved; the results are those of the run."),
                9.0, true);

  b.Heading(QStringLiteral("Result per analysed shaft"));
  // In uplift the base column shows the shaft weight WT; LRFD shows LRFD QU in place of QDN.
  const QString qb = Uplift(in) ? QStringLiteral("WT") : QStringLiteral("QB");
  const QString design = Lrfd(in) ? QStringLiteral("LRFD QU") : QStringLiteral("QDN");
  const QString lengthHead = d.METHOD == 1 ? QStringLiteral("Length carrying the load") : QStringLiteral("Design length");
  std::vector<Column> cols = {
      {QStringLiteral("Case"), 0.6, Align::Right},
      {QStringLiteral("Stem (%1)").arg(u.Length()), 0.9, Align::Right},
      {QStringLiteral("Base (%1)").arg(u.Length()), 0.9, Align::Right},
      {lengthHead + QStringLiteral(" (%1)").arg(u.Length()), 1.3, Align::Right},
      {QStringLiteral("QS (%1)").arg(u.Force()), 1.0, Align::Right},
      {qb + QStringLiteral(" (%1)").arg(u.Force()), 1.0, Align::Right},
      {QStringLiteral("QU (%1)").arg(u.Force()), 1.0, Align::Right},
      {design + QStringLiteral(" (%1)").arg(u.Force()), 1.1, Align::Right},
      {QStringLiteral("Head movement (%1)").arg(u.Movement()), 1.2, Align::Right},
  };
  std::vector<Row> rows;
  bool fromPlot = false, lastRow = false, beyond = false, notReached = false;
  std::vector<TShaftSummary> summaries;
  std::vector<QString> targetNotes;
  for (std::size_t i = 0; i < in.Report.Passes.size(); ++i) {
    // Summaries are built once per pass, in pass order, and shared with the checks table, the most
    // efficient shaft's text and the messages.
    const TShaftSummary& s = summaries.emplace_back(Summarise(in, i));
    QString length = Q(s.Length);
    // "not reached" replaces the length; † marks values from the plot data and ‡ those of the
    // table's last row. § is added on top of these for a pass with a "target not reached" warning,
    // and each distinct warning text is kept once however many passes carry it.
    if (s.NeedAnotherLayer) {
      length = QStringLiteral("not reached");
      notReached = true;
    } else if (s.Source == 1) {
      length += QStringLiteral(" †");
      fromPlot = true;
    } else if (s.Source == 2) {
      length += QStringLiteral(" ‡");
      lastRow = true;
    }
    if (!s.TargetNotReached.empty()) {
      length += QStringLiteral(" §");
      const QString note = Q(s.TargetNotReached);
      if (std::find(targetNotes.begin(), targetNotes.end(), note) == targetNotes.end()) targetNotes.push_back(note);
    }
    beyond = beyond || s.MovementBeyondCurve;
    rows.push_back({{QString::number(s.Case), Q(s.Stem), Q(s.Base), length, Q(s.QS), Q(s.QB), Q(s.QU), Q(s.Design),
                     s.Movement.empty() ? QStringLiteral("-") : Q(s.Movement)}});
  }
  std::vector<QString> notes;
  // The notes cover only what the table shows: the length rule under design by load, the load the
  // movement is read at, and each mark that occurs.
  if (d.METHOD == 1)
    notes.push_back(QStringLiteral("Length carrying the load: ") + DesignLengthRule(in) + QStringLiteral("."));
  // Under design by load, the movement note names the report's printed design load when there is
  // one, otherwise the project's LPD.
  if (d.METHOD == 1)
    notes.push_back(QStringLiteral("Head movement: on the trend (averaged) load-settlement curve, or the socket curve, at the design load of %1 %2.")
                        .arg(in.Report.DesignLoad ? Q(in.Report.DesignLoad->Text) : Num(d.LPD), u.Force()));
  else
    notes.push_back(QStringLiteral("Head movement: on the trend (averaged) load-settlement curve, or the socket curve, at the %1 total %2 of the shaft.")
                        .arg(Lrfd(in) ? QStringLiteral("factored") : QStringLiteral("allowable"), design));
  if (const QString weight = UpliftWeightText(in); !weight.isEmpty()) notes.push_back(weight.trimmed());
  if (fromPlot)
    notes.push_back(QStringLiteral("† The design length is not a row of the report's table at the print increment; the values are the plot data's at the design length, with the three significant digits the plot data holds."));
  if (lastRow)
    notes.push_back(QStringLiteral("‡ The report's table ends below the design length; the values are those of its last row."));
  for (const QString& t : targetNotes)
    notes.push_back(QStringLiteral("§ Warning: %1").arg(t.left(1).toUpper() + t.mid(1)));
  if (beyond) notes.push_back(QStringLiteral("> The load lies beyond the computed curve; the movement exceeds its last point."));
  if (notReached)
    notes.push_back(QStringLiteral("not reached: no length within the soil profile carries the design load (NEED ANOTHER SOIL LAYER); the values are those of the deepest printed row."));
  // An empty table gets one group row saying whether the report was missing or held no shaft.
  if (rows.empty())
    rows.push_back({{in.ReportRead ? QStringLiteral("The report holds no analysed shaft.")
                                   : QStringLiteral("The run wrote no report.")},
                    true});
  b.Table(cols, rows, 8.5, notes);
  // The checks table reuses the summaries just built.
  if (in.Parts.Checks) ChecksTable(b, in, summaries);

  // The most efficient shaft's values are shown as the report printed them, with readable labels
  // and units, plus a line saying which length they belong to.
  if (!in.Report.MostEfficient.empty()) {
    std::vector<std::pair<QString, QString>> kv;
    for (const auto& v : in.Report.MostEfficient)
      kv.push_back({LabelText(v.Label), PrintedNumber(v.Value) + QStringLiteral(" ") + UnitText(v.Unit)});
    kv.push_back({QStringLiteral("Length of these values"), MostEfficientLengthText(in, summaries)});
    b.Heading(QStringLiteral("Most efficient shaft (largest QU per volume of concrete)"), 10.5);
    b.KeyValues(kv);
  }

  b.Heading(QStringLiteral("Status and messages"));
  MessagesSummary(b, in, summaries, targetNotes);
}

// ---- Design basis ----------------------------------------------------------------------------

constexpr const char* kOr99 = "O'Neill and Reese (1999), FHWA-IF-99-025";
constexpr const char* kGec10 = "Brown et al. (2018), GEC 10, FHWA-NHI-18-024, with AASHTO LRFD";

// Side and base methods of a layer in the words an engineer cites, and their sources.
struct TLayerBasis {
  QString Side, Base;
};

// Returns the side and base methods of a layer's soil type code with their citations; the GEC-10
// 2018 set changes only sand, clay and strong rock.
TLayerBasis LayerBasis(const Inputs& in, int row) {
  const auto& D = in.Project->tables.D;
  const int code = D.GetIntValue(project::kColSoilType, row);
  const bool gec10 = Data(in).MethodSet == settings::MethodSet::kGec10_2018;
  const QString or99 = QString::fromLatin1(kOr99), gec = QString::fromLatin1(kGec10);
  switch (code) {
    case project::kSoilSand: {
      if (gec10) return {QStringLiteral("sand: beta method from (N1)60 and the preconsolidation stress, ") + gec,
                         QStringLiteral("sand: from the blow count, ") + gec};
      // The sand's 1999 side method comes from the layer's parameter table. 2 (beta) stands when
      // the table is missing or lacks the column; 1 is the Ko method and 3 Chen and Kulhawy.
      int method = 2;
      if (const project::TGridTable* t = D.GetDataValue(project::kColLayerData, row); t && t->ColCount() > project::kSandMethod)
        method = t->GetIntValue(project::kSandMethod, project::kParamRowTop);
      const QString side = method == 1   ? QStringLiteral("sand: Ko method (beta from Ko and the interface friction angle), ") + or99
                           : method == 3 ? QStringLiteral("sand: Chen and Kulhawy (2002), Deep Foundations 2002, ASCE GSP 116")
                                         : QStringLiteral("sand: beta method, ") + or99;
      return {side, QStringLiteral("sand: from the blow count N, ") + or99};
    }
    case project::kSoilClay:
      // Under the 2018 set the clay's side follows it; its base keeps the 1999 method.
      if (gec10) return {QStringLiteral("clay: alpha method on the CIUC-equivalent strength, ") + gec,
                         QStringLiteral("clay: Nc su (Nc up to 9), ") + or99};
      return {QStringLiteral("clay: alpha method, ") + or99, QStringLiteral("clay: Nc su (Nc up to 9), ") + or99};
    case project::kSoilShale:
      return {QStringLiteral("clay-shale: alpha method after Aurora and Reese (1977)"),
              QStringLiteral("clay-shale: Nc su after Aurora and Reese (1977)")};
    case project::kSoilStrongRock:
    case project::kSoilNewStrongRock: {
      // The two strong-rock codes differ only in this wording: side resistance or end bearing,
      // against side resistance and end bearing.
      const QString mode = code == project::kSoilStrongRock ? QStringLiteral(" (side resistance or end bearing)")
                                                            : QStringLiteral(" (side resistance and end bearing)");
      if (gec10) return {QStringLiteral("strong rock: C √(pa qu), Kulhawy, Prakoso and Akbas (2005), as in ") + gec + mode,
                         QStringLiteral("strong rock: Canadian Foundation Engineering Manual (1992)")};
      return {QStringLiteral("strong rock: Horvath and Kenney (1979), as in ") + or99 + mode,
              QStringLiteral("base in rock: Canadian Foundation Engineering Manual (1992), 3rd edition")};
    }
    case project::kSoilGravel:
      return {QStringLiteral("decomposed rock or gravel: Mayne and Harris, in O'Neill et al. (1996), FHWA-RD-95-172"),
              QStringLiteral("decomposed rock or gravel: O'Neill et al. (1996), FHWA-RD-95-172")};
    case project::kSoilWeakRock:
      return {QStringLiteral("weak rock (cohesive intermediate geomaterial): O'Neill et al. (1996), FHWA-RD-95-172, as in ") + or99,
              QStringLiteral("weak rock: O'Neill et al. (1996), FHWA-RD-95-172")};
    case project::kSoilGravellySand:
    case project::kSoilRollinsGravel:
      return {QStringLiteral("gravelly sand or gravel: beta method of Rollins et al. (2005), J. Geotech. Geoenviron. Eng. 131(8)"),
              QStringLiteral("from the blow count, ") + or99};
    default:
      // An unknown code is named by its number and has no base method.
      return {QStringLiteral("type %1").arg(code), QString()};
  }
}

// The exclusion zones as entered, and why O'Neill and Reese (1999) use them; "none" when
// neither is entered.
QString ExclusionText(const Inputs& in) {
  const auto& d = Data(in);
  const QString unit = in.U.Length();
  const bool top = d.TOPLENG > 0, bottom = d.BS > 0;
  // The bell clause goes only into the cases where a bottom zone is entered.
  const QString bell = d.RATIO > 0 ? QStringLiteral(" (above the bell for a belled shaft; a bell carries no side resistance)") : QString();
  const QString whyTop = QStringLiteral("the top because of seasonal moisture changes, disturbance by construction and the low confinement near the surface");
  const QString whyBottom = QStringLiteral("the bottom because the base's movement draws the soil next to it down, so that it carries little side shear");
  // Four cases: no zone, both zones, the top only, the bottom only; each gives the reason for
  // every zone entered.
  if (!top && !bottom)
    return QStringLiteral("None: no length is excluded at the top or the bottom of the shaft%1.")
        .arg(d.RATIO > 0 ? QStringLiteral(" (a bell carries no side resistance)") : QString());
  if (top && bottom)
    return QStringLiteral("No side resistance over the top %1 %2 and the bottom %3 %2 of the shaft%4, as entered. O'Neill and Reese (1999) exclude %5, and %6.")
        .arg(Num(d.TOPLENG), unit, Num(d.BS), bell, whyTop, whyBottom);
  if (top)
    return QStringLiteral("No side resistance over the top %1 %2 of the shaft, as entered; none is excluded at the bottom. O'Neill and Reese (1999) exclude %3.")
        .arg(Num(d.TOPLENG), unit, whyTop);
  return QStringLiteral("No side resistance over the bottom %1 %2 of the shaft%3, as entered; none is excluded at the top. O'Neill and Reese (1999) exclude %4.")
      .arg(Num(d.BS), unit, bell, whyBottom);
}

// The standards and methods the results rest on, the factors and where they come from, the
// exclusion zones and why, the units, the program and the manual every formula refers to.
void DesignBasisSection(Builder& b, const Inputs& in) {
  const auto& d = Data(in);
  const Units& u = in.U;
  const bool gec10 = d.MethodSet == settings::MethodSet::kGec10_2018;
  // Starts on a new page unless the current one is still empty.
  b.FreshPage();
  b.Title(QStringLiteral("Design basis"));
  QString standard = gec10 ? QStringLiteral("Brown, D. A., Turner, J. P., Castelli, R. J. and Loehr, E. J. (2018). Drilled Shafts: Construction Procedures and Design Methods. FHWA-NHI-18-024 (GEC 10), with the AASHTO LRFD Bridge Design Specifications; layers of types without a 2018 method keep the 1999 methods below.")
                           : QStringLiteral("O'Neill, M. W. and Reese, L. C. (1999). Drilled Shafts: Construction Procedures and Design Methods. FHWA-IF-99-025, Federal Highway Administration.");
  // Under the 2018 set the standard line adds the evaluation mode, and the friction-angle rounding
  // when Gec10RoundPhi is 1.
  if (gec10) {
    // The set's evaluation of sand and clay, and its rounding of the friction angle.
    standard += d.Gec10Evaluation == settings::Evaluation::kLayerMean
                    ? QStringLiteral(" Evaluation: layer means, as the manual's worked example (Appendix A): the side resistance of sand and clay from the means of each layer's part inside the shaft and below the scour depth.")
                    : QStringLiteral(" Evaluation: per step: the side resistance of sand and clay at the middle of every one-foot depth step.");
    if (d.Gec10RoundPhi == 1) standard += QStringLiteral(" The friction angle from (N1)60 is rounded to a whole degree.");
  }
  QString factors;
  if (Lrfd(in)) {
    factors = QStringLiteral("Load and resistance factor design: resistance factors per layer for side and base as entered by the user (%1); they are the user's choice, not the program's, and should be cited from the governing code (for example the AASHTO LRFD Bridge Design Specifications, Table 10.5.5.2.4-1).")
                  .arg(LrfdFactors(in)) +
              UpliftWeightText(in);
  } else {
    factors = QStringLiteral("Allowable stress design: factor of safety %1 on the ultimate side resistance and %2 on the ultimate base resistance, as entered by the user; the program applies them and does not choose them.")
                  .arg(Num(d.FST), Num(d.FSB));
  }
  // An empty rule means design by length, which is described from PD.
  const QString rule = DesignLengthRule(in);
  // The scour sentence appears only under the 2018 set with a positive scour depth, with "either"
  // when exclusion zones are entered too.
  b.KeyValues({
      {QStringLiteral("Design standard"), standard},
      {QStringLiteral("Factors"), factors},
      {QStringLiteral("Design length"),
       rule.isEmpty() ? QStringLiteral("Design by length: the length entered, %1 %2 (or the deepest length the profile allows, when it cannot carry that one).").arg(Num(d.PD), u.Length())
                      : QStringLiteral("Design by load (%1 %2): ").arg(Num(d.LPD), u.Force()) + rule + QStringLiteral(".")},
      {QStringLiteral("Exclusion zones"),
       ExclusionText(in) +
           (gec10 && d.ScourDepth > 0
                ? QStringLiteral(" With the GEC-10 2018 set, no side resistance above the scour depth of %1 %2%3, and no base resistance for a base at or above it; below it the side and base resistance rest on the scoured profile (the effective stress after scour).")
                      .arg(Num(d.ScourDepth), u.Length(), d.TOPLENG > 0 || d.BS > 0 ? QStringLiteral(" either") : QString())
                : QString())},
      {QStringLiteral("Units"), u.SI ? QStringLiteral("SI: lengths in m, forces in kN, stresses in kN/m², head movement in m. The engine computes in English units; the input is converted on reading and the results on writing.")
                                     : QStringLiteral("English: lengths in ft, forces in tons (2000 lb), stresses in lb/ft², moduli in lb/in², head movement in in.")},
      {QStringLiteral("Program"), QStringLiteral("KORVA %1: the engine Korva2017_DLL with the desktop program korva2017 and the batch runner korva2017-run.").arg(QString::fromLatin1(kProgramVersion))},
      {QStringLiteral("Reference for every formula"),
       QStringLiteral("KORVA 2017 Technical Manual, version %1: the method, formula, unit and limit of every number printed, with the published sources and the verification problems.").arg(QString::fromLatin1(kProgramVersion))},
  });
  b.Heading(QStringLiteral("Methods per layer"));
  std::vector<Row> rows;
  const auto& D = in.Project->tables.D;
  double top = 0;
  // One row per layer, its depth range running from the previous layer's bottom.
  for (int r = 0; r < D.RowCount(); ++r) {
    const double bottom = D.GetFloatValue(project::kColDepthBottom, r);
    const TLayerBasis basis = LayerBasis(in, r);
    rows.push_back({{QString::number(r + 1), QStringLiteral("%1 to %2").arg(Num(top), Num(bottom)), basis.Side, basis.Base}});
    top = bottom;
  }
  b.Table({{QStringLiteral("Layer"), 0.5, Align::Right},
           {QStringLiteral("Depth (%1)").arg(u.Length()), 0.9, Align::Left},
           {QStringLiteral("Side resistance"), 3.2, Align::Left},
           {QStringLiteral("Base resistance"), 2.6, Align::Left}},
          rows, 8.0,
          {QStringLiteral("The base resistance is that of the layer at the base, averaged over two base diameters below it; the load-settlement curves follow the normalized load-transfer curves of Reese and O'Neill (1988), and a rock socket's curve Pells and Turner (1979) as in the FHWA procedures.")});
}

// A layer's limit as entered; 0 (or less) sets none.
QString Limit(double v) { return v > 0 ? Num(v) : QStringLiteral("no limit"); }

// The GEC-10 2018 method set: per layer its method and the chain at the mid-depth of its part
// below the scour depth (on layer means: on the means of that part), as the report lists them.
void Gec10Section(Builder& b, const Inputs& in) {
  const TGec10Section& g = in.Report.Gec10;
  // Only when the run's report holds the GEC-10 section.
  if (!g.Present) return;
  b.Heading(QStringLiteral("GEC-10 2018 / AASHTO LRFD methods"));
  for (const std::string& n : g.Notes) b.Paragraph(Q(n), 8.5);
  std::vector<Row> rows;
  for (const TGec10Layer& l : g.Layers) {
    // Each layer opens with a group row. Its values follow, with "(*)" for estimated ones, and
    // then its base text in a row of its own.
    rows.push_back({{QStringLiteral("Layer %1: %2").arg(l.Number).arg(Q(l.Heading))}, true});
    for (const TLayerValue& v : l.Values)
      rows.push_back({{LabelText(v.Label), Readable(v.Top) + (v.TopEstimated ? QStringLiteral(" (*)") : QString())}});
    if (!l.Base.empty()) rows.push_back({{Q(l.Base), QString()}});
  }
  // The column head follows the evaluation mode.
  const bool means = Data(in).Gec10Evaluation == settings::Evaluation::kLayerMean;
  b.Table({{means ? QStringLiteral("Chain on the layer's means") : QStringLiteral("Chain at the mid-depth"), 3.0, Align::Left},
           {QStringLiteral("Value"), 1.0, Align::Right}},
          rows, 8.5, {QStringLiteral("(*) estimated by the program based on other parameters.")});
}

// Under the GEC-10 2018 set, the side method of a layer whose type the set computes (sand,
// clay and strong rock) in place of the 1999 one; empty otherwise.
QString Gec10SideText(const Inputs& in, int code) {
  // Empty under the 1999 set and for types the 2018 set does not change; callers choose their
  // wording by whether the text is empty.
  if (Data(in).MethodSet != settings::MethodSet::kGec10_2018) return {};
  switch (code) {
    case project::kSoilSand:
      return QStringLiteral("Side resistance (GEC-10 2018): beta method, K0 from φ′ and the overconsolidation ratio, in the chain below; base 0.60 N60 tsf");
    case project::kSoilClay:
      return QStringLiteral("Side resistance (GEC-10 2018): alpha method on the CIUC-equivalent strength, in the chain below; the base keeps the 1999 method with Nc");
    case project::kSoilStrongRock:
    case project::kSoilNewStrongRock:
      return QStringLiteral("Side resistance (GEC-10 2018): C √(pa qu) on the smaller of the rock's and the concrete's strength, in the chain below; the base keeps the 1999 method");
    default:
      return {};
  }
}

// Whether a value of the report's input echo belongs to a 1999 side method that the GEC-10
// 2018 set replaces for the layer: the sand's side coefficient (beta, Ko or the exponent m)
// and its friction angle unless the user gave it at both ends (the chain takes phi' from
// (N1)60 otherwise), the clay's alpha.
bool NotUsedByGec10(const Inputs& in, int code, const TLayerValue& v) {
  if (Data(in).MethodSet != settings::MethodSet::kGec10_2018) return false;
  if (v.NotUsed) return true;  // marked so by the run's report
  if (code == project::kSoilSand) {
    // Labels are compared with the report's exact upper-case text.
    if (v.Label == "INTERNAL FRICTION ANGLE, DEG.") return v.TopEstimated || v.BottomEstimated;
    return v.Label == "SKIN FRICTION COEFFICIENT- BETA" || v.Label == "LATERAL EARTH-PRESSURE COEFFICIENT - Ko" ||
           v.Label == "PRECONSOLIDATION STRESS EXPONENT - M";
  }
  return code == project::kSoilClay && v.Label == "STRENGTH REDUCTION FACTOR-ALPHA";
}

// The end bearing in sands as the analysis applies it. The 1999 methods follow the project's
// option (a linear ramp over the top 10 diameters or none); the GEC-10 2018 set's sand base
// has neither the ramp nor the large-diameter reduction, and gravelly sand and gravel keep
// the 1999 method with the option.
QString SandBaseText(const Inputs& in) {
  const auto& d = Data(in);
  // IMOD 1 is the linear ramp over 10 diameters; any other value uses the maximum values at every
  // depth.
  const QString option = d.IMOD == 1 ? QStringLiteral("linear from zero at the ground to the maximum values at 10 diameters")
                                     : QStringLiteral("maximum values at any depth");
  if (d.MethodSet != settings::MethodSet::kGec10_2018) return option;
  // The SI figures are printed only in SI.
  QString s = QStringLiteral("sand (GEC-10 2018): 0.60 N60 tsf%1, N60 the mean blow count over two base diameters below the base, at most 30 tsf%2, at any depth: no shallow-base ramp and no large-diameter reduction")
                  .arg(in.U.SI ? QStringLiteral(" (57.5 N60 kN/m²)") : QString(), in.U.SI ? QStringLiteral(" (2873 kN/m²)") : QString());
  // Gravelly sand and gravel keep the 1999 rule, which is named only when the profile has such a
  // layer.
  if (!LayersOfType(in, project::kSoilGravellySand).empty() || !LayersOfType(in, project::kSoilRollinsGravel).empty())
    s += QStringLiteral("; gravelly sand and gravel (1999 methods): ") + option;
  if (Uplift(in)) s += QStringLiteral("; in uplift the base carries the shaft weight only");
  return s + QStringLiteral(".");
}

void InputSection(Builder& b, const Inputs& in) {
  const auto& d = Data(in);
  const Units& u = in.U;
  const auto& D = in.Project->tables.D;
  b.FreshPage();
  b.Title(QStringLiteral("Input"));
  b.KeyValues({
      {QStringLiteral("Water table"), QStringLiteral("%1 %2 below the ground surface").arg(Num(d.WTD), u.Length())},
      {QStringLiteral("Number of layers"), QString::number(D.RowCount())},
  });

  b.Heading(QStringLiteral("Soil profile"));
  std::vector<Column> cols = {{QStringLiteral("Parameter"), 3.0, Align::Left},
                              {QStringLiteral("At the top"), 1.0, Align::Right},
                              {QStringLiteral("At the bottom"), 1.0, Align::Right}};
  std::vector<Row> rows;
  double top = 0;
  bool notUsed = false;
  for (int r = 0; r < D.RowCount(); ++r) {
    const int code = D.GetIntValue(project::kColSoilType, r);
    const double bottom = D.GetFloatValue(project::kColDepthBottom, r);
    // Codes 1 to kSoilTypeCount index the name table from 0; other codes print as "type N".
    const QString type = code >= 1 && code <= project::kSoilTypeCount
                             ? Q(project::kSoilTypeNames[static_cast<std::size_t>(code - 1)])
                             : QStringLiteral("type %1").arg(code);
    rows.push_back({{QStringLiteral("Layer %1: %2, from %3 to %4 %5")
                         .arg(r + 1)
                         .arg(type, Num(top), Num(bottom), u.Length())},
                    true});
    top = bottom;
    // Report layers are matched to project rows by index; a project row without a report layer
    // gets one line saying so.
    const TReportLayer* layer = r < static_cast<int>(in.Report.Layers.size()) ? &in.Report.Layers[static_cast<std::size_t>(r)] : nullptr;
    if (!layer) {
      rows.push_back({{QStringLiteral("(not in the report)"), QString(), QString()}});
      continue;
    }
    const QString gecSide = Gec10SideText(in, code);
    if (!layer->Method.empty()) {
      // The method text loses its "SIDE FRICTION PROCEDURE" label and any leading commas, colons
      // and blanks. It is then lower-cased with two names capitalised again: "SIDE FRICTION
      // PROCEDURE: BETA METHOD" gives "beta method".
      QString m = Q(layer->Method);
      m.remove(QStringLiteral("SIDE FRICTION PROCEDURE"));
      while (!m.isEmpty() && (m[0] == ',' || m[0] == ':' || m[0] == ' ')) m.remove(0, 1);
      m = m.toLower();
      m.replace(QStringLiteral("kulhawy and chen"), QStringLiteral("Kulhawy and Chen"));
      m.replace(QStringLiteral("ko method"), QStringLiteral("Ko method"));
      // For a type the 2018 set changes, the 1999 procedure is labelled as not used, and the 2018
      // side method follows in its own row.
      rows.push_back({{gecSide.isEmpty() ? QStringLiteral("Side friction procedure: ") + m
                                         : QStringLiteral("Side friction procedure entered for the 1999 methods: %1 (not used by the 2018 set)").arg(m),
                       QString(), QString()}});
    }
    if (!gecSide.isEmpty()) rows.push_back({{gecSide, QString(), QString()}});
    for (const TLayerValue& v : layer->Values) {
      // Depth values are skipped, since the layer's group row already gives its range.
      if (v.Label.rfind("DEPTH", 0) == 0) continue;
      const auto cell = [](const TPrinted& p, bool est) {
        // An empty printed text gives an empty cell, without "(*)".
        if (p.Text.empty()) return QString();
        return Readable(p) + (est ? QStringLiteral(" (*)") : QString());
      };
      const bool unused = NotUsedByGec10(in, code, v);
      notUsed = notUsed || unused;
      rows.push_back({{LabelText(v.Label) + (unused ? QStringLiteral(" (not used by the 2018 set)") : QString()),
                       cell(v.Top, v.TopEstimated), v.Single ? QString() : cell(v.Bottom, v.BottomEstimated)}});
    }
    for (const std::string& note : layer->Notes) rows.push_back({{Q(note), QString(), QString()}});
  }
  std::vector<QString> notes;
  // The estimate note appears only when the report marks some value as estimated.
  if (in.Report.AnyEstimated) notes.push_back(QStringLiteral("(*) estimated by the program based on other parameters."));
  if (notUsed) {
    notes.push_back(QStringLiteral("Not used by the 2018 set: a value of the 1999 side method, which the GEC-10 2018 set replaces for the layer; the values its side resistance used are in the chain below%1.")
                        .arg(in.Report.Comparison.Present ? QStringLiteral(" (the comparison of method sets uses the 1999 values for its FHWA 1999 column)") : QString()));
    notes.push_back(QStringLiteral("The other values as the analysis used them, with the three significant digits of the report's input echo."));
  } else {
    notes.push_back(QStringLiteral("Values as the analysis used them, with the three significant digits of the report's input echo."));
  }
  b.Table(cols, rows, 8.5, notes);
  Gec10Section(b, in);

  b.Heading(QStringLiteral("Limits"));
  std::vector<Row> limits;
  // A limit of 0 or less reads "no limit".
  for (int r = 0; r < D.RowCount(); ++r)
    limits.push_back({{QString::number(r + 1), Limit(D.GetFloatValue(project::kColMaxSideFriction, r)),
                       Limit(D.GetFloatValue(project::kColMaxEndBearing, r))}});
  b.Table({{QStringLiteral("Layer"), 0.6, Align::Right},
           {QStringLiteral("Maximum unit side resistance (%1)").arg(u.Stress()), 2.0, Align::Right},
           {QStringLiteral("Maximum unit end bearing (%1)").arg(u.Stress()), 2.0, Align::Right}},
          limits);

  b.Heading(QStringLiteral("Control options"));
  std::vector<std::pair<QString, QString>> kv = {
      {QStringLiteral("Design control"), ControlText(in)},
      {QStringLiteral("Output increment"), QStringLiteral("%1 %2").arg(Num(d.PINC), u.Length())},
      {QStringLiteral("End bearing in sands"), SandBaseText(in)},
      {QStringLiteral("Vertical axis of the graphs"),
       d.UseElevation == 1 ? QStringLiteral("elevation, top of shaft at %1 %2").arg(Num(d.ValElevation), u.Length())
                           : QStringLiteral("depth")},
  };
  if (d.IChart > 0) {
    QStringList s;
    // Head movements are listed up to NPOINTPD, and never past the end of the array.
    for (int i = 0; i < d.NPOINTPD && i < static_cast<int>(d.PDSETT.size()); ++i) s << Num(d.PDSETT[static_cast<std::size_t>(i)]);
    kv.push_back({QStringLiteral("Design charts"),
                  QStringLiteral("diameter increment %1 %2; head movements %3 %4")
                      .arg(Num(results::PassDiameterStep(d)), u.Length(), s.join(QStringLiteral(", ")), u.Settlement())});
  }
  if (d.PrintTZCurves == 1) {
    QStringList s;
    const auto& T = in.Project->tables.TblTZDepth;
    // The extra t-z depths as entered, in table order.
    for (int r = 0; r < T.RowCount(); ++r) s << Num(T.GetFloatValue(project::kColTZDepth, r));
    kv.push_back({QStringLiteral("Additional t-z curves"), QStringLiteral("at the depths %1 %2").arg(s.join(QStringLiteral(", ")), u.Length())});
  }
  b.KeyValues(kv);
}

// The comparison of method sets appended to the report: a table per shaft and the graph of
// the unit side resistance of both sets.
// The layout of a graph drawn into `r` of a page at `res` dots per inch.
results::TDrawArea GraphArea(TGraphPlot& g, const QRect& r, int res, int fontHeight, bool legend) {
  results::TDrawArea area;
  area.Bounds = {r.left(), r.top(), r.right(), r.bottom()};
  area.PixelsPerInch = QPoint(res, res);
  area.FontHeight = fontHeight;
  area.PrintLegend = legend;
  // LayoutPage computes the graph's layout from the bounds, resolution, font height and legend
  // setting given here.
  results::LayoutPage(area, g);
  return area;
}

// Draws a graph in its layout by the graphs' painting code.
void DrawGraph(QPainter& p, TGraphPlot& g, const results::TDrawArea& area) {
  // The painter's state is saved and restored around the plot code, so pens, fonts and transforms
  // set there do not reach the page's later operations.
  p.save();
  results::DrawPlot(p, g, area);
  p.restore();
}

void ComparisonSection(Builder& b, const Inputs& in) {
  const TComparison& c = in.Report.Comparison;
  // Only when the report holds a comparison.
  if (!c.Present) return;
  const Units& u = in.U;
  b.FreshPage();
  b.Title(QStringLiteral("Comparison of method sets"));
  for (const std::string& n : c.Notes) b.Paragraph(Q(n), 8.5);
  // Refusals are joined into one bold paragraph.
  if (!c.Refused.empty()) {
    QStringList t;
    for (const std::string& r : c.Refused) t << Q(r);
    b.Paragraph(t.join(QStringLiteral(" ")), 9, true);
  }
  for (const TComparisonShaft& sh : c.Shafts) {
    b.Heading(QStringLiteral("Case %1: %2").arg(sh.Case).arg(Q(sh.Heading).simplified()), 10);
    std::vector<Row> rows;
    for (const TComparisonRow& r : sh.Rows)
      rows.push_back({{Q(r.Label), Q(r.Fhwa1999.Text), Q(r.Gec2018.Text), Q(r.Difference.Text)}});
    // One table per shaft: the 1999 value, the 2018 value and their difference, as printed.
    b.Table({{QString(), 2.6, Align::Left},
             {QStringLiteral("FHWA 1999 (%1)").arg(u.Force()), 1.0, Align::Right},
             {QStringLiteral("GEC-10 2018 (%1)").arg(u.Force()), 1.0, Align::Right},
             {QStringLiteral("Difference (%)"), 1.0, Align::Right}},
            rows, 8.5);
  }
  if (c.UnitSide.empty()) return;
  // The plot lives in a shared pointer that the picture's operation copies, so it outlasts this
  // function until the page is painted.
  auto g = std::make_shared<TGraphPlot>(ComparisonGraph(c, u.SI));
  results::ActivateCurves(*g);
  g->ShowLegend = true;
  // A graph whose view cannot be set up is left out.
  if (!results::ResetView(*g)) return;
  // Half the content height, less 40 pt for a title and 16 pt for each of two captions.
  const double height = (b.Area().height() - b.Pt(40) - 2 * b.Pt(16)) / 2.0;
  const int fontHeight = static_cast<int>(std::lround(QFontMetricsF(b.Sans(9), &b.Writer()).height()));
  const int res = b.Writer().resolution();
  // The page check covers the caption together with the graph, so the two stay together.
  b.Need(height + b.Pt(16));
  b.Paragraph(QStringLiteral("%1, case %2").arg(Q(g->Caption)).arg(c.DepthCase), 9.5, true);
  b.Picture(height, [g, fontHeight, res](QPainter& p, const QRect& r) {
    DrawGraph(p, *g, GraphArea(*g, r, res, fontHeight, true));
  });
  b.Space(10);
}

void TablesSection(Builder& b, const Inputs& in) {
  const Units& u = in.U;
  b.FreshPage();
  b.Title(QStringLiteral("Resistance tables"));
  b.Paragraph(QStringLiteral("Per analysed shaft, the resistances at the output increment as in the report (lengths in %1, volumes in %2, resistances in %3).")
                  .arg(u.Length(), u.SI ? QStringLiteral("m³") : QStringLiteral("cubic yards"), u.Force()) +
              UpliftWeightText(in));
  const bool uplift = Uplift(in), lrfd = Lrfd(in);
  const QString qb = uplift ? QStringLiteral("WT") : QStringLiteral("QB");
  std::vector<Column> cols = {
      {QStringLiteral("Length"), 1, Align::Right}, {QStringLiteral("Volume"), 1, Align::Right},
      {QStringLiteral("QS"), 1, Align::Right},     {qb, 1, Align::Right},
      {QStringLiteral("QU"), 1, Align::Right},
      {lrfd ? QStringLiteral("LRFD QS") : QStringLiteral("QBD"), 1, Align::Right},
      {lrfd ? (uplift ? QStringLiteral("WT") : QStringLiteral("LRFD QB")) : QStringLiteral("QDN"), 1, Align::Right},
      {lrfd ? QStringLiteral("LRFD QU") : QStringLiteral("QU/volume"), 1, Align::Right},
  };
  for (std::size_t i = 0; i < in.Report.Passes.size(); ++i) {
    const TReportPass& p = in.Report.Passes[i];
    // The heading reads "Case N: stem ..., base ..., length ..." from the pass's printed values.
    QString head = QStringLiteral("Case %1").arg(p.Case);
    if (const auto* v = p.Find("DIAMETER OF STEM")) head += QStringLiteral(": stem %1 %2").arg(Q(v->Value.Text), u.Length());
    if (const auto* v = p.Find("DIAMETER OF BASE")) head += QStringLiteral(", base %1 %2").arg(Q(v->Value.Text), u.Length());
    if (const auto* v = p.Find("SHAFT LENGTH")) {
      // The report prints the design depth; a pass that could not reach it was analysed to
      // the shorter length its warning names, in whole feet.
      bool ok = false;
      // Only a pass with a "target not reached" warning shows its analysed length, taken from
      // Summarise again, with the target after it. For the others ok stays false, and the report's
      // length is printed.
      const double shown = p.TargetNotReached.empty() ? 0.0 : Q(Summarise(in, i).Length).toDouble(&ok);
      // The analysed length is rounded to whole feet, with SI lengths converted to feet first, and
      // shown back in the project's units with three decimals.
      const double feet = std::nearbyint(shown * (u.SI ? limits::kFtPerMetre : 1.0));
      if (ok)
        head += QStringLiteral(", length %1 %2 (target %3 %2)")
                    .arg(Fixed(u.SI ? feet / limits::kFtPerMetre : feet, 3), u.Length(), v->Value.Value ? Num(*v->Value.Value) : Q(v->Value.Text));
      else
        head += QStringLiteral(", length %1 %2").arg(Q(v->Value.Text), u.Length());
    }
    b.Heading(head, 10);
    std::vector<Row> rows;
    for (const auto& r : p.Rows) {
      Row row;
      // All eight columns as printed.
      for (const auto& c : r) row.Cells << Q(c.Text);
      rows.push_back(row);
    }
    std::vector<QString> notes;
    if (!p.TargetNotReached.empty())
      notes.push_back(QStringLiteral("Warning: ") + Q(p.TargetNotReached).left(1).toUpper() + Q(p.TargetNotReached).mid(1));
    if (p.NeedAnotherLayer)
      notes.push_back(QStringLiteral("NEED ANOTHER SOIL LAYER: no length within the profile carries the design load."));
    // A pass without table rows gets a note saying so.
    if (rows.empty()) notes.push_back(QStringLiteral("No row at the output increment."));
    b.Table(cols, rows, 8.0, notes);
  }
}

// The graphs the document shows, in order.
std::vector<GraphIndex> ChosenGraphs(const Inputs& in, const TReportParts& parts) {
  std::vector<GraphIndex> out;
  // No graphs without plot data that was read.
  if (!in.Graphs || !in.Plot.ok) return out;
  const int blocks = PlotBlocks(in);
  // three: the plot data reports more than two settlement curves.
  const bool three = in.Plot.SettleCurveCount.value_or(0) > 2;
  if (parts.CapacityGraphs) {
    out.push_back(results::kPltCombine);
    out.push_back(results::kPltCombineD);
    // Graphs that compare passes are shown only when there is more than one pass.
    if (blocks > 1) {
      out.push_back(results::kPltTotal);
      out.push_back(results::kFSpltTotal);
    }
  }
  if (parts.SettlementGraphs) {
    if (three) out.push_back(results::kPltCombinedSettle);
    // The axial graph is shown when the combined settlement graph is not, or when there are
    // several passes.
    if (!three || blocks > 1) out.push_back(results::kPltAxial);
  }
  // The load-transfer graphs appear only when the plot data asks for t-z curves, and the extra
  // depths' graph only when the project prints them.
  if (parts.TransferGraphs && in.Plot.showtzcurves) {
    if (Data(in).PrintTZCurves == 1) out.push_back(results::kPltTzAdd);
    out.push_back(results::kPltTz);
    out.push_back(results::kPltQw);
  }
  // The design charts are ten fixed slots; empty ones drop out below.
  if (parts.DesignCharts && Data(in).IChart > 0)
    for (int n = 0; n < 10; ++n) out.push_back(static_cast<GraphIndex>(results::kPltChart1 + n));
  std::vector<GraphIndex> drawable;
  for (GraphIndex g : out) {
    const TGraphPlot& plot = (*in.Graphs)[g];
    // Only graphs with data, points and computable bounds are kept, in the order chosen.
    if (plot.HasSomethingToDraw() && plot.Count() > 0 && results::ComputeBounds(plot)) drawable.push_back(g);
  }
  return drawable;
}

bool DepthGraph(GraphIndex g) {
  // The capacity graphs are those plotted against depth, and they get the soil layers beside them.
  return g == results::kPltCombine || g == results::kPltCombineD || g == results::kPltTotal ||
         g == results::kFSpltTotal;
}

void GraphsSection(Builder& b, const Inputs& in, const std::vector<GraphIndex>& graphs) {
  if (graphs.empty()) return;
  b.FreshPage();
  b.Title(QStringLiteral("Graphs"));
  const double gap = b.Pt(10);
  // Two graphs per page: the content height less 40 pt for the title, 16 pt for each caption and
  // the gap between the graphs, halved.
  const double height = (b.Area().height() - b.Pt(40) - 2 * b.Pt(16) - gap) / 2.0;
  const int fontHeight = static_cast<int>(std::lround(QFontMetricsF(b.Sans(9), &b.Writer()).height()));
  const int res = b.Writer().resolution();
  for (GraphIndex index : graphs) {
    // Each graph is a copy of the catalogue's, so the view and legend settings made here leave the
    // catalogue unchanged.
    auto g = std::make_shared<TGraphPlot>((*in.Graphs)[index]);
    results::ActivateCurves(*g);
    g->ShowLegend = true;
    if (DepthGraph(index) && g->LayerLineCount() > 0) g->ShowLayers = true;
    if (!results::ResetView(*g)) continue;
    const auto layout = [g, fontHeight, res](const QRect& r) { return GraphArea(*g, r, res, fontHeight, true); };
    // A legend taller than the graph of half a page (the t-z curves of many layers) would
    // cover the tick labels: such a graph gets the height of a page.
    double graphHeight = height;
    {
      // A 1×1 image at the writer's resolution serves as the paint device for measuring the
      // legend. Dots per metre are dots per inch over 0.0254, which is 23622 at 600 dpi.
      QImage probe(1, 1, QImage::Format_RGB32);
      probe.setDotsPerMeterX(static_cast<int>(std::lround(res / 0.0254)));
      probe.setDotsPerMeterY(static_cast<int>(std::lround(res / 0.0254)));
      QPainter p(&probe);
      const results::TDrawArea area = layout(QRect(0, 0, b.Area().width(), static_cast<int>(height)));
      // A legend taller than the half-page plot area gives the graph the content height less the
      // title's 40 pt.
      if (results::PrintedLegendRect(p, *g, area).height() > area.GraphArea.Height())
        graphHeight = b.Area().height() - b.Pt(40);
    }
    // The page check covers the caption together with the graph.
    b.Need(graphHeight + b.Pt(16));
    b.Mark(1, Q(g->UserCaption.empty() ? g->Caption : g->UserCaption));
    // A graph with a caption of its own (the design charts) shows it in the picture.
    if (g->UserCaption.empty()) b.Paragraph(Q(g->Caption), 9.5, true);
    b.Picture(graphHeight, [g, layout](QPainter& p, const QRect& r) { DrawGraph(p, *g, layout(r)); });
    b.Space(10);
    // In place of the Q-w curves, which a shaft in uplift does not have.
    if (index == results::kPltTz && Uplift(in)) {
      b.Paragraph(QStringLiteral("Q-w curves (averaged)"), 9.5, true);
      b.Paragraph(QStringLiteral("None: a shaft in uplift has no base resistance, so there is no tip load against tip displacement to show."), 9.0);
      b.Space(10);
    }
  }
}

// A number in plain decimals with about `digits` significant digits (never an exponent).
QString Plain(double v, int digits = 4) {
  if (!std::isfinite(v)) return QStringLiteral("-");
  if (v == 0) return QStringLiteral("0");
  // The decimals are digits - 1 less the magnitude, held between 0 and 6: 12.3456 with 4 digits
  // has magnitude 1 and 2 decimals ("12.35"), and 54321 prints "54321".
  const int mag = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  return Fixed(v, std::clamp(digits - 1 - mag, 0, 6));
}

// The values behind the design charts (load per diameter and length) and the socket curves
// (head load and movement) as tables, for a reviewer who checks numbers rather than lines.
void ValueTablesSection(Builder& b, const Inputs& in) {
  const Units& u = in.U;
  std::vector<const TGraphPlot*> charts;
  // Only design charts that have lines and points.
  if (in.Graphs && in.Plot.ok && Data(in).IChart > 0)
    for (int n = 0; n < 10; ++n) {
      const TGraphPlot& g = (*in.Graphs)[static_cast<GraphIndex>(results::kPltChart1 + n)];
      if (g.LineCount() > 0 && g.Count() > 0) charts.push_back(&g);
    }
  bool sockets = false;
  // sockets is true when some pass has a socket curve with rows.
  for (const TReportPass& p : in.Report.Passes)
    for (const TReportCurve& c : p.Curves) sockets = sockets || (c.Name == "SOCKET" && !c.Rows.empty());
  // The section appears only when there is something to show.
  if (charts.empty() && !sockets) return;
  b.FreshPage();
  b.Title(QStringLiteral("Value tables"));
  constexpr int kPerTable = 7;  // diameters side by side
  for (const TGraphPlot* g : charts) {
    b.Heading(Q(g->UserCaption.empty() ? g->Caption : g->UserCaption), 10);
    b.Paragraph(QStringLiteral("The load (%1) that gives the chart's head movement, per shaft length (rows) and stem diameter (columns).").arg(u.Force()));
    // The diameters are split into tables of seven columns, so ten diameters give tables of 7 and
    // 3.
    for (int from = 0; from < g->LineCount(); from += kPerTable) {
      const int to = std::min(g->LineCount(), from + kPerTable);
      std::vector<Column> cols = {{QStringLiteral("Length (%1)").arg(u.Length()), 1, Align::Right}};
      for (int i = from; i < to; ++i) cols.push_back({Q(g->LineName(i)), 1, Align::Right});
      std::vector<Row> rows;
      for (int k = 0; k < g->Count(); ++k) {
        Row r;
        // The length column comes from the first line of the slice. Row k takes the k-th point of
        // every line, with a dash for a line that has fewer points.
        r.Cells << Num(g->Lines(from).Data[static_cast<std::size_t>(k)].y);
        for (int i = from; i < to; ++i) {
          const auto& data = g->Lines(i).Data;
          r.Cells << (static_cast<std::size_t>(k) < data.size() ? Plain(data[static_cast<std::size_t>(k)].x, 4) : QStringLiteral("-"));
        }
        rows.push_back(r);
      }
      b.Table(cols, rows, 8.0);
    }
  }
  for (const TReportPass& p : in.Report.Passes)
    for (const TReportCurve& c : p.Curves) {
      if (c.Name != "SOCKET" || c.Rows.empty()) continue;
      QString head = QStringLiteral("Socket curve, case %1").arg(p.Case);
      if (const auto* v = p.Find("DIAMETER OF STEM")) head += QStringLiteral(": stem %1 %2").arg(Q(v->Value.Text), u.Length());
      b.Heading(head, 10);
      std::vector<Row> rows;
      // The load is shown with about five significant digits and the movement with four.
      for (const auto& r : c.Rows) rows.push_back({{Plain(r[0], 5), Plain(r[1], 4)}});
      b.Table({{QStringLiteral("Head load (%1)").arg(u.Force()), 1, Align::Right},
               {QStringLiteral("Head movement (%1)").arg(u.Movement()), 1, Align::Right}},
              rows, 8.0);
    }
}

// ---- Soil parameter plots ------------------------------------------------------------------

// Depth profiles of the run's first analysed shaft from its JSON results (the depth loop's
// trace): the unit side resistance, in the project's units. Empty when the run wrote no JSON
// results (or they are older than the report).
struct TDepthTrace {
  std::vector<results::TFloatPoint> UnitSide;  // (value, depth)
};

// The run's JSON results beside the report; empty when missing or older than the report.
QByteArray ReadResultsJson(const std::string& reportFile) {
  // The JSON sits beside the report, with the extension .json.
  const fs::path json = fs::path(reportFile).replace_extension(".json");
  std::error_code e1, e2;
  const auto jt = fs::last_write_time(json, e1);
  const auto rt = fs::last_write_time(reportFile, e2);
  // A time that cannot be read, or a JSON more than 2 seconds older than the report, means no
  // results, so a file left from an earlier run is not used.
  if (e1 || e2 || jt + std::chrono::seconds(2) < rt) return {};
  QFile f(QString::fromStdString(json.string()));
  // Files over 2 GiB are not read.
  if (!f.open(QIODevice::ReadOnly) || f.size() > 2048LL * 1024 * 1024) return {};
  return f.readAll();
}

// The array after the first `key` at or after `from` in JSON text, cut out at its closing
// bracket and parsed alone (the results of a large run are tens of MB).
QJsonArray JsonArrayAfter(const QByteArray& bytes, const char* key, qsizetype from) {
  // A negative `from`, which marks a key not found earlier, gives an empty array.
  const qsizetype at = from < 0 ? -1 : bytes.indexOf(key, from);
  const qsizetype open = at < 0 ? -1 : bytes.indexOf('[', at);
  if (open < 0) return {};
  qsizetype close = -1;
  int depth = 0;
  bool text = false;
  // Brackets are counted from the first "[" after the key until the count returns to zero.
  // Brackets inside strings are skipped, and so is the character after a backslash there: in
  // [[1,2],"a]"] the array ends at the last bracket.
  for (qsizetype i = open; i < bytes.size() && close < 0; ++i) {
    const char ch = bytes[i];
    if (text) {
      if (ch == '\\') ++i;
      else if (ch == '"') text = false;
    } else if (ch == '"') {
      text = true;
    } else if (ch == '[') {
      ++depth;
    } else if (ch == ']' && --depth == 0) {
      close = i;
    }
  }
  // An array that is never closed gives an empty result.
  if (close < 0) return {};
  // Only the cut-out array is parsed, as a top-level JSON array.
  return QJsonDocument::fromJson(bytes.mid(open, close - open + 1)).array();
}

TDepthTrace ReadDepthTrace(const QByteArray& bytes) {
  TDepthTrace t;
  // Only the first pass's trace is parsed.
  for (const QJsonValue& v : JsonArrayAfter(bytes, "\"trace\"", bytes.indexOf("\"passes\""))) {
    const QJsonObject o = v.toObject();
    const double z = o.value(QStringLiteral("depth")).toDouble(NAN);
    const double fs = o.value(QStringLiteral("unit_side_resistance")).toDouble(NAN);
    // Points without a finite depth or value are dropped; each point is (value, depth) for a
    // vertical depth axis.
    if (std::isfinite(z) && std::isfinite(fs)) t.UnitSide.push_back({fs, z});
  }
  return t;
}

TStressProfile ReadStressProfile(const QByteArray& bytes) {
  TStressProfile p;
  const qsizetype passes = bytes.indexOf("\"passes\"");
  // Only the text before "passes" is searched, so the project's profile is found and not a key
  // inside a pass; without "passes" the whole text is searched.
  const QByteArray project = passes < 0 ? bytes : bytes.left(passes);
  for (const QJsonValue& v : JsonArrayAfter(project, "\"effective_stress_profile\"", 0)) {
    const QJsonObject o = v.toObject();
    const double z = o.value(QStringLiteral("depth")).toDouble(NAN);
    const double before = o.value(QStringLiteral("effective_stress")).toDouble(NAN);
    const double after = o.value(QStringLiteral("effective_stress_after_scour")).toDouble(NAN);
    // A point without a depth is dropped. The existing and the scoured stresses are kept apart,
    // each only where it is finite.
    if (!std::isfinite(z)) continue;
    if (std::isfinite(before)) p.Existing.push_back({before, z});
    if (std::isfinite(after)) p.Scoured.push_back({after, z});
  }
  return p;
}

}  // namespace

TStressProfile ReadStressProfile(const std::string& reportFile) {
  // Reads the JSON beside the given report file; the profile is empty when there is none.
  return ReadStressProfile(ReadResultsJson(reportFile));
}

namespace {

// The strength parameters of the layers as the analysis used them (the report's input echo):
// cu of clay and shale, qu of rock (both stresses) and the blow count N, linear in a layer.
void AddStrengthLines(const Inputs& in, TGraphPlot& stress, TGraphPlot& blows) {
  const auto& D = in.Project->tables.D;
  double top = 0;
  for (int r = 0; r < D.RowCount(); ++r) {
    const double bottom = D.GetFloatValue(project::kColDepthBottom, r);
    if (r < static_cast<int>(in.Report.Layers.size())) {
      for (const TLayerValue& v : in.Report.Layers[static_cast<std::size_t>(r)].Values) {
        // Values are recognised by the label's prefix as cu, qu or the blow count N.
        const bool cu = v.Label.rfind("UNDRAINED SHEAR STRENGTH", 0) == 0;
        const bool qu = v.Label.rfind("UNIAXIAL COMPRESSION STRENGTH OF ROCK", 0) == 0;
        const bool n = v.Label.rfind("BLOWS PER FOOT", 0) == 0;
        if ((!cu && !qu && !n) || !v.Top.Value) continue;
        // A single value, or one without a bottom value, draws as a constant over the layer.
        const double a = *v.Top.Value, c = v.Single || !v.Bottom.Value ? a : *v.Bottom.Value;
        // A value of 0 at both ends is not drawn.
        if (a == 0 && c == 0) continue;
        // Blow counts go to their own panel; cu and qu share the stress panel.
        TGraphPlot& g = n ? blows : stress;
        g.AddLine(QStringLiteral("%1, layer %2").arg(n ? QStringLiteral("N") : cu ? QStringLiteral("cu") : QStringLiteral("qu")).arg(r + 1).toStdString(),
                  {{a, top}, {c, bottom}});
      }
    }
    top = bottom;
  }
}

void SoilPlotsSection(Builder& b, const Inputs& in, const TRunOutputs& files) {
  // Nothing without a report or without layers; the last layer's bottom is read below.
  if (!in.ReportRead || in.Project->tables.D.RowCount() == 0) return;
  const Units& u = in.U;
  const QByteArray json = ReadResultsJson(files.Report);
  const TDepthTrace trace = ReadDepthTrace(json);
  const TStressProfile stresses = ReadStressProfile(json);
  const auto panel = [&](const char* caption, const QString& x, const QString& unit) {
    auto g = std::make_shared<TGraphPlot>();
    g->SetUnits(3);
    g->Caption = caption;
    g->XCaption = x.toStdString();
    g->XUnits = unit.toStdString();
    g->YCaption = "Depth";
    g->YUnits = u.Length().toStdString();
    g->XOnTop = true;
    g->ShowLegend = false;
    g->Markers = 0;
    return g;
  };
  auto stress = panel("Effective vertical stress", QStringLiteral("Effective vertical stress"), u.Stress());
  auto strength = panel("Strength: cu and qu", QStringLiteral("cu (clay, shale), qu (rock)"), u.Stress());
  auto blows = panel("Blow count N", QStringLiteral("SPT blow count N"), QStringLiteral("blows/ft"));
  auto side = panel("Unit side resistance", QStringLiteral("Unit side resistance"), u.Stress());

  // From the ground down; under the GEC-10 2018 set with scour the scoured ground's stress
  // beside the existing ground's, each named in a legend.
  const bool scour = !stresses.Scoured.empty();
  if (!stresses.Existing.empty())
    stress->AddLine(scour ? "before scour" : "effective vertical stress", stresses.Existing);
  if (scour) stress->AddLine("after scour", stresses.Scoured);
  // The legend is shown only when there are two stress lines to tell apart.
  stress->ShowLegend = scour;
  if (!trace.UnitSide.empty()) side->AddLine("unit side resistance", trace.UnitSide);
  AddStrengthLines(in, *strength, *blows);
  // The depth axis of every panel spans the profile.
  const double bottom = in.Project->tables.D.GetFloatValue(project::kColDepthBottom, in.Project->tables.D.RowCount() - 1);
  for (auto* g : {stress.get(), strength.get(), blows.get(), side.get()}) {
    if (!g->HasSomethingToDraw()) continue;
    // An invisible line from depth 0 to the profile's bottom makes every panel's depth axis span
    // the whole profile.
    g->AddLine("profile", {{0, 0}, {0, bottom}}).Visible = false;
    // The soil column beside the values.
    results::AddLayersGraphPlot(*g, in.Project->tables.D);
    // Layers are drawn when AddLayersGraphPlot added any.
    g->ShowLayers = g->LayerLineCount() > 0;
  }

  b.FreshPage();
  b.Title(QStringLiteral("Soil parameters against depth"));
  b.Paragraph(QStringLiteral("Beside the soil column: the effective vertical stress of the profile from the ground down%1, the unit side resistance the analysis used for the first analysed shaft (case 1, the depth loop's values), and the strength parameters of each layer as the analysis used them (the input echo: cu of clay and shale and qu of rock in %2, the blow count N), linear in each layer.")
                  .arg(scour ? QStringLiteral(", before scour and after scour (the soil above the scour depth removed, from the scour depth down)") : QString(), u.Stress()));
  // When neither the stress nor the side resistance is available, a bold note says where they come
  // from.
  if (stresses.Existing.empty() && trace.UnitSide.empty())
    b.Paragraph(QStringLiteral("The effective vertical stress and the unit side resistance are taken from the run's JSON results, which this run did not write: run the project in the program, or with korva2017-run --json, to show them."),
                9.0, true);
  const int fontHeight = static_cast<int>(std::lround(QFontMetricsF(b.Sans(8), &b.Writer()).height()));
  const int res = b.Writer().resolution();
  // The panel height is at most half of the rest of the page less 12 pt, and at most 42% of the
  // content height.
  const double height = std::min(b.Remaining() / 2 - b.Pt(12), b.Area().height() * 0.42);
  // A panel with what it says when empty: the profile has nothing to draw, or the run did
  // not write it.
  struct Panel {
    std::shared_ptr<TGraphPlot> g;
    QString empty;
  };
  const QString notWritten = QStringLiteral("not available from this run");
  const std::vector<Panel> all{{stress, notWritten},
                               {strength, QStringLiteral("the profile has no clay, shale or rock layer")},
                               {blows, QStringLiteral("the profile has no blow counts")},
                               {side, notWritten}};
  // Two rows of two panels: stress beside strength, then blow count beside side resistance. Each
  // row gets one bookmark naming both.
  for (std::size_t row = 0; row < 2; ++row) {
    b.Need(height);
    b.Mark(1, Q(all[row * 2].g->Caption) + QStringLiteral("; ") + Q(all[row * 2 + 1].g->Caption));
    // The operation captures both panels by value, and their shared pointers keep the plots alive
    // until the page is painted.
    b.Picture(height, [p1 = all[row * 2], p2 = all[row * 2 + 1], fontHeight, res](QPainter& p, const QRect& r) {
      const int half = r.width() / 2;
      for (int k = 0; k < 2; ++k) {
        const Panel& panel = k == 0 ? p1 : p2;
        const auto& g = panel.g;
        // Each panel takes half the width, less 10 device units between the two.
        const QRect box(r.left() + k * half, r.top(), half - 10, r.height());
        // A panel with nothing to draw, or whose view cannot be set up, shows a framed box with
        // its caption and the reason.
        if (!g->HasSomethingToDraw() || !results::ResetView(*g)) {
          p.save();
          p.setPen(QColor(0x70, 0x70, 0x70));
          p.drawRect(box);
          p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, Q(g->Caption) + QStringLiteral(":\n") + panel.empty);
          p.restore();
          continue;
        }
        DrawGraph(p, *g, GraphArea(*g, box, res, fontHeight, g->ShowLegend));
      }
    });
    b.Space(10);
  }
}

void ElevationSection(Builder& b, project::Project& project) {
  const double pd = project.data.PD;
  // BuildSideGeometry may change the project's PD while it builds, so the value is saved before
  // and written back after.
  const results::TSideGeometry geometry = results::BuildSideGeometry(project);
  project.data.PD = pd;  // the picture's stand-in for a missing length is not kept
  // No section without a geometry.
  if (geometry.Empty()) return;
  b.FreshPage();
  b.Title(QStringLiteral("Elevation"));
  const results::TSideOptions options = results::SideOptions(project, true);
  QFont font = b.Sans(9);
  QPdfWriter* writer = &b.Writer();
  // The picture takes the rest of the page, and its layout is computed at paint time for the
  // rectangle it is given.
  b.Picture(b.Remaining(), [geometry, options, font, writer](QPainter& p, const QRect& r) {
    const results::TSidePicture pic = results::LayoutSidePicture(geometry, options, r, font, writer);
    p.save();
    results::PaintSidePicture(p, pic);
    p.restore();
  });
}

void AppendixSection(Builder& b, const Inputs& in) {
  std::size_t widest = 80;
  // widest is the longest report line, never less than 80 characters.
  for (const auto& l : in.Report.Lines) widest = std::max(widest, l.size());
  // The font size at which the widest line fills the width.
  const QFont probe = b.Mono(10);
  // advance is the width of one character of the 10 pt monospaced font, averaged over 80 "M"s.
  const double advance = QFontMetricsF(probe, &b.Writer()).horizontalAdvance(QString(80, QLatin1Char('M'))) / 80.0;
  // The size at which the widest line fills the width, 1% smaller and at most 9 pt. If 80
  // characters at 10 pt fill the width, 80 characters give 9.9, capped at 9, and 160 characters
  // give 4.95.
  const double size = std::min(9.0, 10.0 * b.Area().width() / (advance * static_cast<double>(widest)) * 0.99);

  b.FreshPage();
  // Appendix A appears only when the report was read; Appendix B can stand alone.
  if (in.ReportRead) {
  b.Title(QStringLiteral("Appendix A: the report of the run"));
  b.Paragraph(QStringLiteral("The engine's report %1, line for line.")
                  .arg(Q(fs::path(TRunOutputs::ForProject(in.ProjectFile).Report).filename().string())));
  std::vector<QString> lines;
  lines.reserve(in.Report.Lines.size());
  for (const auto& l : in.Report.Lines) lines.push_back(Q(l));
  while (!lines.empty() && lines.back().trimmed().isEmpty()) lines.pop_back();
  b.Monospace(lines, size);
  }

  // A message file of trace records alone holds no message: the summary says so, and there
  // is nothing to show.
  if (in.MessagesRead && !in.Messages.empty()) {
    std::size_t w = 80;
    for (const auto& l : in.MessageLines) w = std::max(w, l.size());
    // The message file gets its own size, from its own widest line.
    const double msize = std::min(9.0, 10.0 * b.Area().width() / (advance * static_cast<double>(w)) * 0.99);
    b.FreshPage();
    b.Title(QStringLiteral("Appendix B: the message file of the run"));
    b.Paragraph(QStringLiteral("The engine's message file %1, line for line.")
                    .arg(Q(fs::path(TRunOutputs::ForProject(in.ProjectFile).Messages).filename().string())));
    // The first trace line, if there is one, is quoted as an example.
    const auto trace = std::find_if(in.MessageLines.begin(), in.MessageLines.end(),
                                    [](const std::string& l) { return IsTraceLine(l); });
    if (trace != in.MessageLines.end())
      b.Paragraph(QStringLiteral("Lines of numbers only, such as \"%1\", are not messages but the load-settlement computation's trace records, one per load-settlement curve (load steps, shaft segments, unit code, shaft segments); the summary's messages leave them out.")
                      .arg(Q(*trace).simplified()));
    std::vector<QString> mlines;
    for (const auto& l : in.MessageLines) mlines.push_back(Q(l));
    while (!mlines.empty() && mlines.back().trimmed().isEmpty()) mlines.pop_back();
    b.Monospace(mlines, msize);
  }
}

// ---- Table of contents ---------------------------------------------------------------------

// Pages of the contents: one line per outline entry (sections, and indented below them the
// shafts, the graphs and the headings), with its page number, linked by the bookmarks too.
std::vector<Page> ContentsPages(QPdfWriter& writer, const QRect& content, const std::vector<TOutlineEntry>& outline,
                                int at, int shift) {
  // A Builder of its own, on the same writer, lays the contents out on separate pages.
  Builder c(writer, content);
  c.Title(QStringLiteral("Contents"), false);
  const QFont f0 = c.Sans(9.5, true), f1 = c.Sans(8.5);
  for (const TOutlineEntry& e : outline) {
    const QFont f = e.Level == 0 ? f0 : f1;
    const QFontMetricsF fm(f, &writer);
    // Section entries get 1.35 times the line spacing; the others get 1.1 and a 16 pt indent.
    const double h = fm.lineSpacing() * (e.Level == 0 ? 1.35 : 1.1);
    // Page numbers are 1-based, and entries at or after the contents' position move by `shift`.
    // With the contents at index 1 and two pages long, an entry on index 3 prints 3 + 1 + 2 = 6.
    const QString page = QString::number(e.Page + 1 + (e.Page >= at ? shift : 0));
    const double indent = e.Level == 0 ? 0 : c.Pt(16);
    // The title is shortened with an ellipsis to leave 60 pt for the page number.
    const QString title = fm.elidedText(Q(e.Title), Qt::ElideRight, content.width() - indent - c.Pt(60));
    c.Picture(h, [=](QPainter& p, const QRect& r) {
      p.setFont(f);
      p.setPen(Qt::black);
      const double base = r.bottom() - fm.descent();
      const double left = r.left() + indent;
      p.drawText(QPointF(left, base), title);
      const double right = r.right() - fm.horizontalAdvance(page);
      p.drawText(QPointF(right, base), page);
      // A dotted leader between the title and the number.
      const double from = left + fm.horizontalAdvance(title) + fm.horizontalAdvance(QStringLiteral(" "));
      const double to = right - fm.horizontalAdvance(QStringLiteral(" "));
      // The dotted leader is drawn only when there is room between the title and the number.
      if (to > from) {
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
        p.drawLine(QPointF(from, base), QPointF(to, base));
      }
    });
  }
  std::vector<Page> pages = std::move(c.Pages());
  while (pages.size() > 1 && pages.back().Ops.empty()) pages.pop_back();
  return pages;
}

// Puts the contents before page `at`; the outline's pages from there on move by its length,
// and the contents get a bookmark of their own.
void InsertContents(QPdfWriter& writer, const QRect& content, std::vector<Page>& pages, std::vector<TOutlineEntry>& outline,
                    std::size_t at) {
  // Made twice: the first time to learn its length, which the page numbers depend on.
  const int first = static_cast<int>(at);
  // The first build only measures the contents' length, with no shift; the second builds them with
  // every later page number shifted by that length.
  const int length = static_cast<int>(ContentsPages(writer, content, outline, first, 0).size());
  std::vector<Page> contents = ContentsPages(writer, content, outline, first, length);
  // Entries from the insertion point on move by the contents' length.
  for (TOutlineEntry& e : outline)
    if (e.Page >= static_cast<int>(at)) e.Page += static_cast<int>(contents.size());
  // The Contents bookmark goes before the first entry on or after the insertion point, at the top
  // of the content area.
  const auto pos = std::find_if(outline.begin(), outline.end(), [at](const TOutlineEntry& e) { return e.Page >= static_cast<int>(at); });
  outline.insert(pos, TOutlineEntry{0, "Contents", static_cast<int>(at), static_cast<double>(content.top())});
  pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(contents.begin()),
               std::make_move_iterator(contents.end()));
}

// ---- PDF information -----------------------------------------------------------------------

QByteArray PdfTextString(const QString& s) {
  // A PDF text string in UTF-16BE hex after the byte order mark FEFF. Each UTF-16 unit is four
  // upper-case hex digits, so "Aé" gives <FEFF004100E9>.
  QByteArray out = "<FEFF";
  for (const QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out + ">";
}

}  // namespace

QByteArray StampPdfInformation(const QByteArray& pdf, const std::string& author) {
  // The information dictionary is object 1, written first; later offsets shift by what is
  // inserted into it.
  const qsizetype objStart = pdf.indexOf("1 0 obj");
  const qsizetype dictEnd = objStart < 0 ? -1 : pdf.indexOf(">>", objStart);
  const qsizetype xref = pdf.lastIndexOf("\nxref\n");
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  // The PDF is returned unchanged when any part cannot be found, or when the dictionary does not
  // end before the cross-reference table.
  if (objStart < 0 || dictEnd < 0 || xref < 0 || startxref < 0 || dictEnd > xref) return pdf;
  QByteArray info = pdf.mid(objStart, dictEnd - objStart);
  // Only an information dictionary holding /Producer is edited.
  if (!info.contains("/Producer")) return pdf;

  // With SOURCE_DATE_EPOCH set, the creation date becomes that time in UTC, so equal inputs give
  // equal bytes. A value that is not a number leaves the date as it was.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    bool ok = false;
    const qint64 secs = QByteArray(epoch).toLongLong(&ok);
    const qsizetype at = info.indexOf("/CreationDate (D:");
    if (ok && at >= 0) {
      const qsizetype end = info.indexOf(')', at);
      const QByteArray stamp =
          "/CreationDate (D:" +
          QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z";
      if (end > at) info.replace(at, end - at, stamp);
    }
  }
  // /Author is appended to the dictionary, before its closing ">>".
  info += "/Author " + PdfTextString(Q(author)) + "\n";

  // The PDF up to the "xref" line, with the edited dictionary. shift is how far everything after
  // the dictionary moved.
  QByteArray out = pdf.left(objStart) + info + pdf.mid(dictEnd, xref + 1 - dictEnd);
  const qsizetype shift = static_cast<qsizetype>(out.size()) - (xref + 1);
  // The cross-reference table: "xref\n0 N\n" then N entries of 20 bytes.
  QByteArray tail = pdf.mid(xref + 1);
  // firstEntry lies past the "xref" line and the "0 N" line.
  const qsizetype firstEntry = tail.indexOf('\n', tail.indexOf('\n') + 1) + 1;
  const qsizetype trailer = tail.indexOf("trailer");
  if (firstEntry <= 0 || trailer < firstEntry) return pdf;
  for (qsizetype e = firstEntry; e + 20 <= trailer; e += 20) {
    // Each entry is 20 bytes, and its byte 17 is 'n' for an object in use; free entries are left
    // as they are.
    if (tail.at(e + 17) != 'n') continue;
    const qint64 offset = tail.mid(e, 10).toLongLong();
    // Offsets after object 1 move by the shift: 0000001500 with a shift of 40 becomes 0000001540.
    if (offset > objStart) tail.replace(e, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
  }
  const qsizetype sx = tail.lastIndexOf("startxref\n");
  const qsizetype sxEnd = tail.indexOf('\n', sx + 10);
  if (sx < 0 || sxEnd < 0) return pdf;
  // startxref gets the new offset of "xref", which is the length of the rebuilt head.
  tail.replace(sx + 10, sxEnd - (sx + 10), QByteArray::number(static_cast<qint64>(out.size())));
  return out + tail;
}

QByteArray AddPdfOutline(const QByteArray& pdf, const std::vector<TOutlineEntry>& entries) {
  if (entries.empty()) return pdf;
  // The last trailer: the size, the catalog and the information dictionary.
  const qsizetype trailer = pdf.lastIndexOf("\ntrailer");
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  if (trailer < 0 || startxref < trailer) return pdf;
  const QByteArray tail = pdf.mid(trailer, startxref - trailer);
  // number reads the integer after a key, skipping blanks; it gives -1 when the key is missing or
  // no digits follow.
  const auto number = [](const QByteArray& text, const QByteArray& key) -> qint64 {
    const qsizetype at = text.indexOf(key);
    if (at < 0) return -1;
    qsizetype i = at + key.size();
    while (i < text.size() && text[i] == ' ') ++i;
    qsizetype j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    bool ok = false;
    const qint64 v = text.mid(i, j - i).toLongLong(&ok);
    return ok ? v : -1;
  };
  const qint64 size = number(tail, "/Size"), root = number(tail, "/Root"), info = number(tail, "/Info");
  // prev is the offset of the existing cross-reference section, which the new trailer links back
  // to.
  const qint64 prev = number(pdf.mid(startxref), "startxref\n");
  if (size <= 0 || root <= 0 || prev <= 0) return pdf;
  // The catalog and the pages in their order.
  const QByteArray rootHead = "\n" + QByteArray::number(root) + " 0 obj";
  const qsizetype catalogAt = pdf.indexOf(rootHead);
  const qsizetype catalogEnd = catalogAt < 0 ? -1 : pdf.indexOf("endobj", catalogAt);
  if (catalogEnd < 0) return pdf;
  QByteArray catalog = pdf.mid(catalogAt + rootHead.size(), catalogEnd - catalogAt - rootHead.size()).trimmed();
  // A catalog that is not a single dictionary, or that already has an outline, leaves the PDF
  // unchanged.
  if (!catalog.startsWith("<<") || !catalog.endsWith(">>") || catalog.contains("/Outlines")) return pdf;
  const qint64 pagesObj = number(catalog, "/Pages");
  const QByteArray pagesHead = "\n" + QByteArray::number(pagesObj) + " 0 obj";
  const qsizetype pagesAt = pdf.indexOf(pagesHead);
  const qsizetype kidsAt = pagesAt < 0 ? -1 : pdf.indexOf("/Kids", pagesAt);
  const qsizetype open = kidsAt < 0 ? -1 : pdf.indexOf('[', kidsAt);
  const qsizetype close = open < 0 ? -1 : pdf.indexOf(']', open);
  if (close < 0) return pdf;
  std::vector<qint64> pages;
  // The page tree's /Kids holds references of the form "N 0 R"; keeping the numbers gives the page
  // objects in order.
  for (const QByteArray& w : pdf.mid(open + 1, close - open - 1).simplified().split(' '))
    if (w != "0" && w != "R" && !w.isEmpty()) pages.push_back(w.toLongLong());

  // Objects: the outline's root, then one per entry.
  const qint64 first = size;
  const std::size_t n = entries.size();
  std::vector<int> parent(n, -1);
  std::vector<std::vector<int>> kids(n + 1);  // kids[n]: the root's
  std::vector<int> stack;
  // Each entry's parent is the nearest earlier entry of a lower level, kept on a stack: levels 0,
  // 1, 1, 0 give the parents none, 0, 0, none. Negative levels count as 0.
  for (std::size_t i = 0; i < n; ++i) {
    const int level = std::max(0, entries[i].Level);
    while (!stack.empty() && std::max(0, entries[static_cast<std::size_t>(stack.back())].Level) >= level) stack.pop_back();
    parent[i] = stack.empty() ? -1 : stack.back();
    kids[parent[i] < 0 ? n : static_cast<std::size_t>(parent[i])].push_back(static_cast<int>(i));
    stack.push_back(static_cast<int>(i));
  }
  const auto obj = [first](int i) { return QByteArray::number(first + 1 + i) + " 0 R"; };
  const QByteArray rootRef = QByteArray::number(first) + " 0 R";
  // An entry with few kids shows them open; a long list (the shafts of a large run) stays closed.
  std::vector<int> visible(n + 1, 0);
  // Kids always come after their parent, so walking backwards finds each kid's visible count
  // already computed.
  for (std::size_t i = n; i-- > 0;) {
    int v = 0;
    for (int k : kids[i]) v += 1 + visible[static_cast<std::size_t>(k)];
    // An entry with at most 12 kids opens and counts its kids plus their visible descendants. One
    // with more stays closed and counts 0 here.
    visible[i] = kids[i].size() <= 12 ? v : 0;
  }
  int rootCount = 0;
  for (int k : kids[n]) rootCount += 1 + visible[static_cast<std::size_t>(k)];

  QByteArray out = pdf;
  if (!out.endsWith('\n')) out += '\n';
  std::vector<std::pair<qint64, qint64>> offsets;  // object, offset
  // add records each object's number and offset before appending the object.
  const auto add = [&](qint64 number, const QByteArray& body) {
    offsets.emplace_back(number, out.size());
    out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
  };
  {
    QByteArray body = "<<\n/Type /Outlines\n";
    if (!kids[n].empty()) body += "/First " + obj(kids[n].front()) + "\n/Last " + obj(kids[n].back()) + "\n";
    body += "/Count " + QByteArray::number(rootCount) + "\n>>";
    add(first, body);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const TOutlineEntry& e = entries[i];
    const std::vector<int>& siblings = kids[parent[i] < 0 ? n : static_cast<std::size_t>(parent[i])];
    const auto at = std::find(siblings.begin(), siblings.end(), static_cast<int>(i));
    QByteArray body = "<<\n/Title " + PdfTextString(Q(e.Title)) + "\n/Parent " + (parent[i] < 0 ? rootRef : obj(parent[i])) + "\n";
    if (at != siblings.begin()) body += "/Prev " + obj(*(at - 1)) + "\n";
    if (at + 1 != siblings.end()) body += "/Next " + obj(*(at + 1)) + "\n";
    if (!kids[i].empty()) {
      int all = 0;
      for (int k : kids[i]) all += 1;
      body += "/First " + obj(kids[i].front()) + "\n/Last " + obj(kids[i].back()) + "\n/Count " +
              QByteArray::number(visible[i] > 0 ? visible[i] : -all) + "\n";
    }
    // The page index is clamped into the document's pages.
    const std::size_t page = static_cast<std::size_t>(std::clamp(e.Page, 0, static_cast<int>(pages.size()) - 1));
    if (!pages.empty()) {
      char top[32];
      std::snprintf(top, sizeof top, "%.2f", std::isfinite(e.Top) ? e.Top : 0.0);
      // /XYZ with left 0, the entry's top in points and zoom 0, which keeps the viewer's zoom.
      body += "/Dest [" + QByteArray::number(pages[page]) + " 0 R /XYZ 0 " + QByteArray(top) + " 0]\n";
    }
    add(first + 1 + static_cast<qint64>(i), body + ">>");
  }
  // The catalog's closing ">>" is removed, and the catalog is written again under its own number
  // with /Outlines and /PageMode /UseOutlines.
  catalog.chop(2);
  add(root, catalog.trimmed() + "\n/Outlines " + rootRef + "\n/PageMode /UseOutlines\n>>");

  // The update's cross-reference section: the catalog, then the new objects in a row.
  const qsizetype xref = out.size();
  const auto entry = [](qint64 offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; };
  // The update's cross-reference holds entry 0 as free, then a subsection of one for the catalog,
  // whose object was added last, then one subsection for the outline's objects in number order.
  out += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(root) + " 1\n" + entry(offsets.back().second);
  out += QByteArray::number(first) + " " + QByteArray::number(static_cast<qint64>(n + 1)) + "\n";
  for (std::size_t i = 0; i + 1 < offsets.size(); ++i) out += entry(offsets[i].second);
  // /Size grows by the outline's n + 1 objects, /Prev links the earlier section, and the /Info
  // reference is carried over.
  out += "trailer\n<<\n/Size " + QByteArray::number(first + static_cast<qint64>(n) + 1) + "\n";
  if (info > 0) out += "/Info " + QByteArray::number(info) + " 0 R\n";
  out += "/Root " + QByteArray::number(root) + " 0 R\n/Prev " + QByteArray::number(prev) + "\n>>\nstartxref\n" +
         QByteArray::number(static_cast<qint64>(xref)) + "\n%%EOF\n";
  return out;
}

TReportResult RenderCalculationReport(const project::Project& projectIn, const std::string& projectFile,
                                      const TReportRequest& request, QByteArray& pdf) {
  TReportResult result;
  // An empty choice is an error, reported before any file is read.
  if (!request.Parts.Any()) {
    result.Error = "Nothing was chosen for the report.";
    return result;
  }
  // The elevation picture sets a missing shaft length while it is built, and restores it.
  project::Project& project = const_cast<project::Project&>(projectIn);
  // The run's files are looked for beside ResultsFile when one is given, otherwise beside the
  // project file.
  const TRunOutputs files = TRunOutputs::ForProject(request.ResultsFile.empty() ? projectFile : request.ResultsFile);

  Inputs in;
  in.Project = &project;
  in.ProjectFile = projectFile;
  // NotBefore makes an older report or message file count as not read.
  const std::string reportText = ReadText(files.Report, in.ReportRead, request.NotBefore);
  in.Report = ParseReport(reportText);
  {
    std::error_code e1, e2;
    const auto projectTime = fs::last_write_time(projectFile, e1);
    const auto reportTime = fs::last_write_time(files.Report, e2);
    // The project counts as newer only when it is more than a second newer than a report that was
    // read.
    in.ProjectNewer = in.ReportRead && !e1 && !e2 && projectTime > reportTime + std::chrono::seconds(1);
  }
  const std::string messages = ReadText(files.Messages, in.MessagesRead, request.NotBefore);
  if (in.MessagesRead) {
    in.Messages = ParseMessages(messages);
    // MessageLines keeps the raw lines for Appendix B.
    in.MessageLines = SplitLines(messages);
  }
  in.U.SI = project.data.fUnits == 2;
  in.Graphs = std::make_unique<TGraphCatalogue>();
  std::error_code ec;
  // The plot data is read only when it is not older than NotBefore. A missing file gives the
  // minimum time and is skipped in that case.
  if (!request.NotBefore || fs::last_write_time(files.Plot, ec) >= *request.NotBefore)
    in.Plot = results::ReadPlotData(files.Plot, project, *in.Graphs, false);
  // Without a status in the request, a report saying NEED ANOTHER SOIL LAYER gives 7, and any
  // other report 0.
  in.Status = request.Status.value_or(in.Report.NeedAnotherLayer ? 7 : 0);
  in.Parts = request.Parts;

  // Automatic paper is A4 for SI and Letter for English units.
  const TPaper paper = request.Paper == TPaper::Automatic ? (in.U.SI ? TPaper::A4 : TPaper::Letter) : request.Paper;

  std::vector<TOutlineEntry> outlinePoints;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // At 600 dots per inch, each device unit of the Builder is 1/600 inch.
    writer.setResolution(600);
    writer.setPageSize(QPageSize(paper == TPaper::A4 ? QPageSize::A4 : QPageSize::Letter));
    // With no margins the page rectangle is the whole sheet. The content area leaves 18 mm left,
    // 22 mm top, 15 mm right and 20 mm bottom for the header and the footer.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QString title = QStringLiteral("%1: calculation report").arg(Q(project.data.Title).trimmed());
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KORVA %1").arg(QString::fromLatin1(kProgramVersion)));

    const int res = writer.resolution();
    // mm converts millimetres to device units: 18 mm at 600 dpi is 425.
    const auto mm = [res](double v) { return static_cast<int>(std::lround(v / 25.4 * res)); };
    const QRect page(0, 0, writer.width(), writer.height());
    const QRect content(mm(18), mm(22), page.width() - mm(18) - mm(15), page.height() - mm(22) - mm(20));

    Builder b(writer, content);
    if (request.Parts.DocumentControl) TitleBlock(b, in);
    if (request.Parts.Summary) SummarySection(b, in);
    // The table of contents follows the summary; it is made last and put in its place.
    const std::size_t contentsAt = b.Pages().size() - (b.Pages().back().Ops.empty() ? 1 : 0);
    if (request.Parts.DesignBasis) DesignBasisSection(b, in);
    if (request.Parts.Input) InputSection(b, in);
    if (request.Parts.SoilPlots) SoilPlotsSection(b, in, files);
    if (request.Parts.Tables && in.ReportRead) TablesSection(b, in);
    // Called always; an empty list draws nothing.
    GraphsSection(b, in, ChosenGraphs(in, request.Parts));
    if (request.Parts.ValueTables) ValueTablesSection(b, in);
    if (request.Parts.Tables && in.ReportRead) ComparisonSection(b, in);
    if (request.Parts.Elevation) ElevationSection(b, project);
    if (request.Parts.Appendix && (in.ReportRead || in.MessagesRead)) AppendixSection(b, in);

    std::vector<Page>& pages = b.Pages();
    while (pages.size() > 1 && pages.back().Ops.empty()) pages.pop_back();
    std::vector<TOutlineEntry>& outline = b.Outline();
    // Contents are built only when requested, when their position lies within the pages and when
    // there is at least one bookmark.
    if (request.Parts.Contents && contentsAt < pages.size() && !outline.empty())
      InsertContents(writer, content, pages, outline, contentsAt);
    // The count includes the contents, so "Page i of N" is final.
    const int count = static_cast<int>(pages.size());
    // The header: the program, and the project with the document control's short form
    // ("No. P-2207 · Rev. B · Pier 2, shaft 3").
    const settings::DocumentFields& doc = project.data.Document;
    QString left = QStringLiteral("KORVA %1").arg(QString::fromLatin1(kProgramVersion));
    QString headerRight = Q(project.data.Title).trimmed();
    if (request.Parts.DocumentControl) {
      const auto oneLine = [](const std::string& t) { return Field(t).simplified(); };
      // The number and the revision follow the program name, each flattened to one line.
      if (!doc.project_number.empty()) left += QStringLiteral("  ·  No. ") + oneLine(doc.project_number);
      if (!doc.revision.empty()) left += QStringLiteral("  ·  Rev. ") + oneLine(doc.revision);
      // The element first: a long title is shortened, the element never.
      if (!doc.element.empty()) headerRight = oneLine(doc.element) + QStringLiteral("  ·  ") + headerRight;
    }
    const QString file = Q(fs::path(projectFile).filename().string());
    const QString run = RunText(in);
    const QFont hf = b.Sans(8);
    QPainter p;
    // A painter that cannot start leaves Ok false and sets an error.
    if (!p.begin(&writer)) {
      result.Error = "The PDF document could not be started.";
      return result;
    }
    for (int i = 0; i < count; ++i) {
      // The painter's begin opened the first page; each later page is started explicitly.
      if (i > 0) writer.newPage();
      p.setFont(hf);
      p.setPen(QColor(0x30, 0x30, 0x30));
      const QFontMetricsF fm(hf, &writer);
      const double headerBase = mm(14);
      const double footerBase = page.height() - mm(12);
        p.drawText(QPointF(content.left(), headerBase), left);
      // The right header is shortened to fit beside the left one, with 6 mm between them.
      const QString right = fm.elidedText(headerRight, Qt::ElideRight, content.width() - fm.horizontalAdvance(left) - mm(6));
      p.drawText(QPointF(content.right() - fm.horizontalAdvance(right), headerBase), right);
      p.setPen(QPen(QColor(0x90, 0x90, 0x90), b.Pt(0.5)));
      p.drawLine(QPointF(content.left(), headerBase + mm(2)), QPointF(content.right(), headerBase + mm(2)));
      p.drawLine(QPointF(content.left(), footerBase - fm.ascent() - mm(2)), QPointF(content.right(), footerBase - fm.ascent() - mm(2)));
      p.setPen(QColor(0x30, 0x30, 0x30));
      p.drawText(QPointF(content.left(), footerBase), file + QStringLiteral("  ·  run ") + run);
      const QString label = Q(PageLabel(i + 1, count));
      p.drawText(QPointF(content.right() - fm.horizontalAdvance(label), footerBase), label);
      // The page's operations run after its header and footer, in the order they were recorded.
      for (const Op& op : pages[static_cast<std::size_t>(i)].Ops) op(p);
    }
    p.end();
    result.Pages = count;
    // The outline's positions in points from the page's bottom.
    const double pageHeight = writer.pageLayout().fullRect(QPageLayout::Point).height();
    for (TOutlineEntry e : outline) {
      // Bookmark tops become points from the page's bottom, 14 pt above the mark and not below 0.
      // At 600 dpi, a cursor of 3000 on an A4 page of 842 pt gives 842 - (3000 - 116.7) × 72 / 600
      // ≈ 496. Entries outside the pages are dropped.
      e.Top = std::max(0.0, pageHeight - (e.Top - b.Pt(14)) * 72.0 / res);
      if (e.Page >= 0 && e.Page < count) outlinePoints.push_back(e);
    }
  }
  // The writer's scope has ended, so the PDF is complete in the buffer before its bytes are
  // edited.
  buffer.close();
  // The author: whoever the project names as "prepared by"; otherwise the caller's choice or
  // the user's full name, or none.
  const std::string prepared = Field(project.data.Document.prepared_by).simplified().toStdString();
  // The author is the project's "prepared by", else the request's author, else the account's full
  // name.
  pdf = StampPdfInformation(pdf, !prepared.empty() ? prepared : request.Author.empty() ? UserName() : request.Author);
  // The outline comes last, as an update after the stamped file, whose last trailer it reads.
  pdf = AddPdfOutline(pdf, outlinePoints);
  result.Ok = true;
  return result;
}

TReportResult WriteCalculationReport(const project::Project& project, const std::string& projectFile,
                                     const TReportRequest& request, const std::string& pdfFile) {
  QByteArray pdf;
  // The report is rendered in memory first, so a failed render writes no file.
  TReportResult r = RenderCalculationReport(project, projectFile, request, pdf);
  if (!r.Ok) return r;
  try {
    // A write failure becomes the result's error, with Ok set to false.
    project::WriteFileReplacing(pdfFile, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  } catch (const std::exception& e) {
    r.Ok = false;
    r.Error = e.what();
  }
  return r;
}

TGraphPlot ComparisonGraph(const TComparison& c, bool si) {
  TGraphPlot g;
  g.Caption = "Unit Side Resistance: FHWA 1999 and GEC-10 2018";
  g.CurveName = "Set #";
  g.XCaption = "Unit Side Resistance";
  // Coded unit strings as units.h describes them: "F/L2^2" reads lbs/ft² or kN/m², and "L2" reads
  // ft or m.
  g.XUnits = "F/L2^2";
  g.YCaption = "Depth";
  g.YUnits = "L2";
  g.XOnTop = true;
  // 2 selects SI and 1 English units.
  g.SetUnits(si ? 2 : 1);
  std::vector<results::TFloatPoint> a, b2;
  // Each row holds the depth, the 1999 value and the 2018 value; both lines plot the value against
  // the depth.
  for (const auto& r : c.UnitSide) {
    a.push_back({r[1], r[0]});
    b2.push_back({r[2], r[0]});
  }
  g.AddLine("FHWA 1999", a);
  g.AddLine("GEC-10 2018", b2);
  g.Markers = 5;
  return g;
}

}  // namespace korva::report
