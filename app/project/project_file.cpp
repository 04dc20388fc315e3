/*
 * Writes the project's model and tables as a file of blank-separated words and reads them back, in
 * the current layout or one of two older ones. ProjectFileText normalises the model, then emits
 * the header lines, one block per soil layer from write_layer, and the settings section; Save
 * hands that text to WriteFileReplacing. Reading runs through read_file or read_text:
 * start_reading empties the tables and zeroes the model, Reader::read takes the fixed layout word
 * by word with read_layer for each layer, read_settings parses what follows, and finish_reading
 * always pads the tables and clears the changed flag. The reader mirrors the writer item for item,
 * so a layout change needs the matching change on both sides.
 */
#include "project_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "evaluator.h"
#include "project_settings.h"
#include "safe_write.h"
#include "word_reader.h"

namespace fs = std::filesystem;

namespace korva::project {

namespace {

// Full item counts of a parameter line by soil type (RS and RE are read only from a line
// that holds all of them).
int full_item_count(int type) {
  // Traced from the writer: a sand line is the placeholder, unit weight, friction angle, interface
  // angle, blow counts, MS and ME, which makes 7, and RS and RE make 9. The rock lines have 9
  // before RS and RE, making 11, and the Rollins lines have 5, making 7.
  switch (type) {
    case kSoilStrongRock:
    case kSoilWeakRock:
    case kSoilNewStrongRock:
      return 11;
    case kSoilGravellySand:
    case kSoilRollinsGravel:
      return 7;
    default:
      return 9;
  }
}

// Builds the lines of the file; every line ends with CR LF.
class Writer {
 public:
  // Items separated by one blank; `trailing` adds the blank after the last item.
  void item(const std::string& s) {
    // The check keeps items one blank apart even after a line that already ends in a blank; an
    // empty first item adds nothing, so an empty title gives an empty line.
    if (!line_.empty() && line_.back() != ' ') line_ += ' ';
    line_ += s;
  }
  // Eight significant digits, so the file keeps values only to that precision across a save and
  // read.
  void real(double v) { item(FormatGeneral(v, 8)); }
  void integer(int v) { item(std::to_string(v)); }
  void end(bool trailing = false) {
    if (trailing) line_ += ' ';
    text_ += line_;
    text_ += "\r\n";
    line_.clear();
  }
  // Moves the text out; a second call returns an empty string.
  std::string text() { return std::move(text_); }

 private:
  std::string line_, text_;
};

// Writes one layer: its type and bottom depth, two parameter lines, then the sand method lines or
// the clay alpha line. read_layer reads the same items in the same order.
void write_layer(Writer& w, ProjectTables& t, int row, TProgramData& d) {
  TGridTable& D = t.D;
  const int type = D.GetIntValue(kColSoilType, row);
  w.integer(type);
  w.real(D.GetFloatValue(kColDepthBottom, row));
  w.end(true);
  TGridTable* p = D.GetDataValue(kColLayerData, row);
  // An unknown type or a row without a parameter table gets only its first line; read_layer stops
  // at the same point, so the two stay in step.
  if (type < 1 || type > kSoilTypeCount || !p) return;
  // Writing a rock layer sets the model's ID2 to 0 as a side effect of building the text; nothing
  // here sets it back to 1.
  if (type >= kSoilStrongRock && type <= kSoilNewStrongRock) d.ID2 = 0;
  const double MS = D.GetFloatValue(kColMaxSideFriction, row);
  const double ME = D.GetFloatValue(kColMaxEndBearing, row);
  const double RS = D.GetFloatValue(kColLrfdSideFriction, row);
  const double RE = D.GetFloatValue(kColLrfdEndBearing, row);
  auto f = [p](int col, int r) { return p->GetFloatValue(col, r); };
  auto i = [p](int col, int r) { return p->GetIntValue(col, r); };
  // The layer's MS, ME, RS and RE are single values, so the same ones are repeated on each
  // parameter row's line.
  for (int r = kParamRowTop; r <= kParamRowBottom; ++r) {
    switch (type) {
      case kSoilSand:
        w.item("0.0");
        w.real(f(kSandUnitWeight, r));
        w.real(f(kSandFrictionAngle, r));
        w.real(f(kSandInterfaceAngle, r));
        w.integer(i(kSandBlowCounts, r));
        w.real(MS);
        w.real(ME);
        break;
      case kSoilClay:
      case kSoilShale:
        w.real(f(kClayNc, r));
        w.real(f(kClayUnitWeight, r));
        w.item("0.0");
        w.real(f(kClayCohesion, r));
        w.integer(i(kClayBlowCounts, r));
        w.real(MS);
        w.real(ME);
        break;
      case kSoilStrongRock:
      case kSoilNewStrongRock:
        w.real(f(kRockCompressiveStrength, r));
        w.real(f(kRockConcreteStrength, r));
        w.real(f(kRockDiscontinuitySpacing, r));
        w.real(f(kRockDiscontinuityThickness, r));
        w.real(f(kRockSocketDiameter, r));
        w.real(MS);
        w.real(f(kRockElasticModulus, r));
        w.real(f(kRockRQD, r));
        w.real(ME);
        break;
      case kSoilGravel:
        w.real(f(kGravelUnitWeight, r));
        w.integer(i(kGravelBlowCounts, r));
        w.real(f(kGravelPoisson, r));
        w.real(f(kGravelYoungsModulus, r));
        w.real(f(kGravelSocketDiameter, r));
        w.real(MS);
        w.real(ME);
        break;
      case kSoilWeakRock:
        w.real(f(kWeakRockCompressiveStrength, r));
        w.integer(i(kWeakRockInterfaceCondition, r));
        w.real(f(kWeakRockConcreteSlump, r));
        w.real(f(kWeakRockInterfaceFriction, r));
        w.real(f(kWeakRockSocketDiameter, r));
        w.real(MS);
        w.real(f(kWeakRockElasticModulus, r));
        w.real(f(kWeakRockRQD, r));
        w.real(ME);
        break;
      default:  // gravelly sand, gravel
        w.real(f(kRollinsUnitWeight, r));
        w.integer(i(kRollinsBlowCounts, r));
        w.real(f(kRollinsBeta, r));
        w.real(MS);
        w.real(ME);
        break;
    }
    w.real(RS);
    w.real(RE);
    w.end(true);
  }
  // Any sand method other than 1 or 2 is written as 3 and takes its two values from the OCR
  // column; for example, a method of 0 is saved as 3.
  if (type == kSoilSand) {
    const int method = i(kSandMethod, kParamRowBottom);
    const int written = method == 1 || method == 2 ? method : 3;
    w.integer(written);
    w.end(true);
    const int col = written == 1 ? kSandKo : written == 2 ? kSandBeta : kSandOCR;
    w.real(f(col, kParamRowTop));
    w.real(f(col, kParamRowBottom));
    w.end(true);
  } else if (type == kSoilClay || type == kSoilShale) {
    w.real(f(kClayAlpha, kParamRowTop));
    w.real(f(kClayAlpha, kParamRowBottom));
    // The alpha line alone ends without a trailing blank.
    w.end(false);
  }
}

// Reading state shared by the two readers.
struct Reader {
  Project& project;
  TWordReader& in;
  // Selects the fields and item counts of the current layout.
  bool current;  // current layout (else an older one)
  // Only consulted when `current` is false.
  bool is_new;   // the 2012 layout among the older ones

  TProgramData& d() { return project.data; }
  ProjectTables& t() { return project.tables; }

  // A row count read from the file, checked before a table is sized by it: never negative,
  // and no larger than the rest of the file can hold with `words_each` words per row (so a
  // damaged count cannot make the reader allocate without bound).
  int read_count(int words_each, std::string_view what) {
    const int n = in.ReadInteger();
    // The product is widened to 64 bits so that a huge count cannot overflow before it is compared
    // with the words left.
    if (n < 0 || static_cast<std::int64_t>(n) * words_each > in.WordsLeft())
      in.FailAt(std::string(what) + " is out of range.");
    return n;
  }

  void read() {
    TProgramData& m = d();
    std::string title;
    in.ReadLine(title);
    while (!title.empty() && (title.back() == '\r' || title.back() == '\n')) title.pop_back();
    m.Title = title;
    // Set before any value is read, while every scalar is zero and every table empty, so the unit
    // switch converts nothing the file then supplies.
    m.SetUnits(in.ReadInteger(), t());
    m.METHOD = in.ReadInteger();
    m.KCYCL = in.ReadInteger();
    m.RCYCL = in.ReadFloat();
    m.PINC = in.ReadFloat();
    // The older layouts without the IMOD item keep 1.
    m.IMOD = 1;
    if (current) {
      m.Yesnewversion = 1;
      m.IMOD = in.ReadInteger();
      m.NLRFD = in.ReadInteger();
      m.IPENT = in.ReadInteger();
      m.IChart = in.ReadInteger();
      m.UseElevation = in.ReadInteger();
      m.ValElevation = in.ReadFloat();
      // The writer puts METHOD, KCYCL, RCYCL, PINC, IMOD, NLRFD, IPENT, IChart, UseElevation,
      // ValElevation and PrintTZCurves on one line; a line with ten words has no PrintTZCurves,
      // which then stays 0.
      if (in.GetCurrentLineWordCount() == 11) m.PrintTZCurves = in.ReadInteger();
    } else if (is_new) {
      m.Yesnewversion = 1;
      m.IMOD = in.ReadInteger();
      m.NLRFD = in.ReadInteger();
    } else {
      m.Yesnewversion = 0;
      // In this layout IMOD is read only when the line holds a fifth word after METHOD, KCYCL,
      // RCYCL and PINC.
      if (in.GetCurrentLineWordCount() == 5) m.IMOD = in.ReadInteger();
    }
    m.DSTART = in.ReadFloat();
    m.DIALIM = in.ReadFloat();
    m.RATIO = in.ReadFloat();
    m.BELANGL = in.ReadFloat();
    m.TOPLENG = in.ReadFloat();
    m.BS = in.ReadFloat();
    m.EPILE = in.ReadFloat();
    // Each layer has at least its soil type and its bottom depth.
    const int layers = read_count(2, "The number of soil layers");
    t().D.SetRowCount(layers);
    m.WTD = in.ReadFloat();
    // One word serves both: a design load for METHOD 1, otherwise a settlement, and the other
    // field is zeroed, as the writer writes only the one that applies.
    if (m.METHOD == 1) {
      m.LPD = in.ReadFloat();
      m.PD = 0;
    } else {
      m.PD = in.ReadFloat();
      m.LPD = 0;
    }
    m.FST = in.ReadFloat();
    m.FSB = in.ReadFloat();
    if (current) {
      if (m.IPENT > 0) {
        m.PDMIN = in.ReadFloat();
        m.PDINCR = in.ReadFloat();
      }
      // Called after the units are known, so the defaults are in the file's units; a chart list
      // read next overwrites only its first entries.
      m.InitPDSET();
      if (m.IChart > 0) {
        m.PDMIN = in.ReadFloat();
        m.PDINCR = in.ReadFloat();
        m.DIAMINCR = in.ReadFloat();
        // The settlement list holds ten entries; further values are read and dropped. The
        // model takes the count it can hold at once, so that it stays valid when the list
        // turns out to be cut short.
        const int count = in.ReadInteger();
        m.NPOINTPD = std::clamp(count, 0, static_cast<int>(m.PDSETT.size()));
        for (int k = 0; k < count; ++k) {
          const double s = in.ReadFloat();
          if (k < static_cast<int>(m.PDSETT.size())) m.PDSETT[static_cast<std::size_t>(k)] = s;
        }
      }
    }
    // D was sized by `layers`, so this reads exactly that many layer blocks.
    for (int row = 0; row < t().D.RowCount(); ++row) read_layer(row);
    if (current && m.PrintTZCurves == 1) {
      TGridTable& z = t().TblTZDepth;
      // Each depth is one word on its own line.
      z.SetRowCount(read_count(1, "The number of t-z curve depths"));
      for (int r = 0; r < z.RowCount(); ++r) z.SetFloatValue(kColTZDepth, r, in.ReadFloat());
    }
  }

  void read_layer(int row) {
    TGridTable& D = t().D;
    const int type = in.ReadInteger();
    D.SetIntValue(kColSoilType, row, type);
    D.SetFloatValue(kColDepthBottom, row, in.ReadFloat());
    TGridTable* p = D.GetDataValue(kColLayerData, row);
    if (type < 1 || type > kSoilTypeCount || !p) return;
    const int full = full_item_count(type);
    auto setf = [p](int col, int r, double v) { p->SetFloatValue(col, r, v); };
    auto seti = [p](int col, int r, int v) { p->SetIntValue(col, r, v); };
    for (int r = kParamRowTop; r <= kParamRowBottom; ++r) {
      double MS = 0, ME = 0;
      switch (type) {
        case kSoilSand:
          // The "0.0" the writer puts first on a sand line.
          in.ReadWord();  // placeholder
          setf(kSandUnitWeight, r, in.ReadFloat());
          setf(kSandFrictionAngle, r, in.ReadFloat());
          if (current) setf(kSandInterfaceAngle, r, in.ReadFloat());
          else in.ReadWord();  // the older layouts do not keep the interface angle
          seti(kSandBlowCounts, r, in.ReadInteger());
          MS = in.ReadFloat();
          ME = in.ReadFloat();
          break;
        case kSoilClay:
        case kSoilShale:
          setf(kClayNc, r, in.ReadFloat());
          setf(kClayUnitWeight, r, in.ReadFloat());
          in.ReadWord();  // placeholder
          setf(kClayCohesion, r, in.ReadFloat());
          seti(kClayBlowCounts, r, in.ReadInteger());
          MS = in.ReadFloat();
          ME = in.ReadFloat();
          break;
        case kSoilStrongRock:
        case kSoilNewStrongRock:
          setf(kRockCompressiveStrength, r, in.ReadFloat());
          setf(kRockConcreteStrength, r, in.ReadFloat());
          setf(kRockDiscontinuitySpacing, r, in.ReadFloat());
          setf(kRockDiscontinuityThickness, r, in.ReadFloat());
          setf(kRockSocketDiameter, r, in.ReadFloat());
          MS = in.ReadFloat();
          setf(kRockElasticModulus, r, in.ReadFloat());
          setf(kRockRQD, r, in.ReadFloat());
          ME = in.ReadFloat();
          break;
        case kSoilGravel:
          setf(kGravelUnitWeight, r, in.ReadFloat());
          seti(kGravelBlowCounts, r, in.ReadInteger());
          setf(kGravelPoisson, r, in.ReadFloat());
          setf(kGravelYoungsModulus, r, in.ReadFloat());
          setf(kGravelSocketDiameter, r, in.ReadFloat());
          MS = in.ReadFloat();
          ME = in.ReadFloat();
          break;
        case kSoilWeakRock:
          setf(kWeakRockCompressiveStrength, r, in.ReadFloat());
          seti(kWeakRockInterfaceCondition, r, in.ReadInteger());
          setf(kWeakRockConcreteSlump, r, in.ReadFloat());
          setf(kWeakRockInterfaceFriction, r, in.ReadFloat());
          setf(kWeakRockSocketDiameter, r, in.ReadFloat());
          MS = in.ReadFloat();
          setf(kWeakRockElasticModulus, r, in.ReadFloat());
          setf(kWeakRockRQD, r, in.ReadFloat());
          ME = in.ReadFloat();
          break;
        default:  // gravelly sand, gravel
          setf(kRollinsUnitWeight, r, in.ReadFloat());
          seti(kRollinsBlowCounts, r, in.ReadInteger());
          setf(kRollinsBeta, r, in.ReadFloat());
          MS = in.ReadFloat();
          ME = in.ReadFloat();
          break;
      }
      // The layer table holds one MS and ME, so the values from the bottom parameter row are the
      // ones kept.
      D.SetFloatValue(kColMaxSideFriction, row, MS);
      D.SetFloatValue(kColMaxEndBearing, row, ME);
      // RS and RE are read only when the line has every item for its type; otherwise the layer
      // keeps the values it had.
      if (in.GetCurrentLineWordCount() == full) {
        D.SetFloatValue(kColLrfdSideFriction, row, in.ReadFloat());
        D.SetFloatValue(kColLrfdEndBearing, row, in.ReadFloat());
      }
    }
    if (type == kSoilSand) {
      const int method = in.ReadInteger();
      seti(kSandMethod, kParamRowTop, method);
      seti(kSandMethod, kParamRowBottom, method);
      // Method 3 is read into OCR only in the current layout; an older file's value for it lands
      // in Beta.
      const int col = method == 1   ? kSandKo
                      : method == 2 ? kSandBeta
                      : current     ? kSandOCR
                                    : kSandBeta;  // older layouts: Ko or Beta
      for (int r = kParamRowTop; r <= kParamRowBottom; ++r) setf(col, r, in.ReadFloat());
    } else if (type == kSoilClay || type == kSoilShale) {
      for (int r = kParamRowTop; r <= kParamRowBottom; ++r) setf(kClayAlpha, r, in.ReadFloat());
    }
  }
};

// The settings section after the fixed layout. Whatever it holds that cannot be used is
// reported (the rest of the section is read); the project keeps its defaults for those values.
// Text outside the section is kept and written back on saving; keys this version does not
// know are kept and warned about.
std::string read_settings(Project& project, const TWordReader& in, std::vector<std::string>& warnings) {
  // The section starts at the first line the fixed-layout reader did not consume.
  const settings::ReadResult r = settings::ReadSection(in.Lines(), static_cast<std::size_t>(in.NextUnreadLine()));
  for (const settings::Problem& w : r.warnings) warnings.push_back(settings::Describe(w));
  std::vector<std::string> problems;
  for (const settings::Problem& p : r.problems) problems.push_back(settings::Describe(p));
  // Problems from applying the parsed values to the project join those from parsing.
  for (const std::string& p : ApplySettings(project, r.settings)) problems.push_back(p);
  // Warnings alone leave the error empty, so the read still counts as successful.
  if (problems.empty()) return {};
  std::string text = "The settings section of the project file has problems; the values affected keep "
                     "their defaults:";
  // Problems are separated by CR alone.
  for (const std::string& p : problems) text += "\r" + p;
  if (!r.settings.outside.empty())
    text += "\rThe text that is not part of the settings section is kept as it is and written back when "
            "the project is saved; the analysis refuses the project until that text is corrected or "
            "removed in a text editor.";
  return text;
}

// Prepares a project for a reader: model zeroed (as a fresh object), English units, every
// table emptied.
void start_reading(Project& project, const std::string& path) {
  // Emptied before the units are set so no old rows are converted.
  for (TGridTable* t : project.tables.AllTables()) t->SetRowCount(0);
  project.tables.SetUnits(1);
  TProgramData& m = project.data;
  // A fresh object first, so fields added later also start from their initialisers.
  m = TProgramData();
  // A model filled by a reader starts from zeros, not from the new-project defaults.
  m.Title.clear();
  m.PINC = 0;
  m.METHOD = 0;
  m.KCYCL = 0;
  m.RCYCL = 0;
  m.NPOINTPD = 0;
  m.PDSETT.fill(0);
  m.FST = 0;
  m.FSB = 0;
  m.ID2 = 0;
  m.IMOD = 0;
  m.Yesnewversion = 0;
  m.NLRFD = 0;
  m.fUnits = 1;
  m.FileName = path;
}

// Whatever happened: tables at least at their minimum rows, the project unchanged.
void finish_reading(Project& project) {
  // Runs after both a full and a failed read, so every table has at least its minimum rows.
  for (TGridTable* t : project.tables.AllTables())
    if (t->RowCount() < t->MinRows()) t->SetRowCount(t->MinRows());
  project.SetDataChanged(false);
}

ReadResult read_text(Project& project, const std::string& text, const std::string& path,
                     bool current, bool is_new) {
  ReadResult result;
  start_reading(project, path);
  // Anything derived from std::exception ends the read at that point; the values read so far stay
  // in the model, and the message becomes the error.
  try {
    TWordReader in = TWordReader::FromText(text);
    Reader r{project, in, current, is_new};
    r.read();
    // Only the current layout has a settings section.
    if (current) result.error = read_settings(project, in, result.warnings);
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  finish_reading(project);
  return result;
}

// Reads a whole file; an unreadable file gives its system message.
bool load(const std::string& path, std::string& text, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  // Reads in 32768-byte blocks until fread returns 0.
  char buf[1 << 15];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  // ferror separates a failed read from the end of the file.
  if (!ok) error = "read error";
  return ok;
}

ReadResult read_file(Project& project, const std::string& path, bool current, bool is_new) {
  std::string text, error;
  // An unreadable file still leaves the project reset, with `path` as its file name and its tables
  // at their minimum rows.
  if (!load(path, text, error)) {
    start_reading(project, path);
    finish_reading(project);
    return {path + ": " + error, {}};
  }
  return read_text(project, text, path, current, is_new);
}

}  // namespace

std::string ProjectFileText(Project& project) {
  TProgramData& m = project.data;
  ProjectTables& t = project.tables;
  Writer w;
  w.item(m.Title);
  w.end();
  w.integer(m.fUnits);
  w.end(true);

  // PD decides the method: PD 0.5 gives METHOD 2 and clears LPD; PD 0 gives METHOD 1, which clears
  // the settlement and the two chart options.
  m.METHOD = m.PD > 0 ? 2 : 1;
  if (m.METHOD == 1) {
    m.PD = 0;
    m.IPENT = 0;
    m.IChart = 0;
  } else {
    m.LPD = 0;
  }
  // The units are on their own line; this line holds the eleven items the reader counts for
  // PrintTZCurves.
  for (int v : {m.METHOD, m.KCYCL}) w.integer(v);
  w.real(m.RCYCL);
  w.real(m.PINC);
  for (int v : {m.IMOD, m.NLRFD, m.IPENT, m.IChart, m.UseElevation}) w.integer(v);
  w.real(m.ValElevation);
  w.integer(m.PrintTZCurves);
  w.end();
  m.Yesnewversion = 1;
  if (m.IPENT == 1) m.DIALIM = m.DSTART;  // one diameter for multiple shaft lengths
  for (double v : {m.DSTART, m.DIALIM, m.RATIO, m.BELANGL, m.TOPLENG, m.BS, m.EPILE}) w.real(v);
  w.end();
  // The layer count comes from D's rows, not from a stored field.
  w.integer(t.D.RowCount());
  w.real(m.WTD);
  w.real(m.METHOD == 1 ? m.LPD : m.PD);
  w.real(m.FST);
  w.real(m.FSB);
  w.end();
  if (m.IPENT > 0) {
    w.real(m.PDMIN);
    w.real(m.PDINCR);
    w.end();
  }
  if (m.IChart > 0) {
    w.real(m.PDMIN);
    w.real(m.PDINCR);
    w.real(m.DIAMINCR);
    // The count written is the count of values that follow it.
    const int n = std::clamp(m.NPOINTPD, 0, static_cast<int>(m.PDSETT.size()));
    w.integer(n);
    w.end();
    for (int k = 0; k < n; ++k) w.real(m.PDSETT[static_cast<std::size_t>(k)]);
    // Only a non-empty settlement line gets the trailing blank.
    w.end(n > 0);
  }
  for (int row = 0; row < t.D.RowCount(); ++row) write_layer(w, t, row, m);
  if (m.PrintTZCurves == 1) {
    w.integer(t.TblTZDepth.RowCount());
    w.end();
    for (int r = 0; r < t.TblTZDepth.RowCount(); ++r) {
      w.real(t.TblTZDepth.GetFloatValue(kColTZDepth, r));
      w.end();
    }
  }
  // Settings beyond the fixed layout, after it, only when one differs from its default.
  for (const std::string& line : settings::WriteSection(CollectSettings(project))) {
    w.item(line);
    w.end();
  }
  return w.text();
}

void Save(Project& project, const std::string& path_in) {
  // An empty path saves to the model's own file name.
  const std::string path = path_in.empty() ? project.data.FileName : path_in;
  const std::string text = ProjectFileText(project);
  // FileName and the changed flag are updated only after this returns, so a save that throws
  // leaves both as they were.
  WriteFileReplacing(path, text);
  project.data.FileName = path;
  project.SetDataChanged(false);
}

ReadResult ReadVersion8Text(Project& project, const std::string& text, const std::string& path) {
  // The current layout is also passed as new, though Reader uses is_new only for older layouts.
  return read_text(project, text, path, true, true);
}

ReadResult ReadPrevVersionsText(Project& project, const std::string& text, const std::string& path,
                                bool IsNewVer) {
  ReadResult r = read_text(project, text, path, false, IsNewVer);
  return r;
}

ReadResult ReadVersion8(Project& project, const std::string& path) {
  return read_file(project, path, true, true);
}

ReadResult ReadPrevVersions(Project& project, const std::string& path, bool IsNewVer) {
  return read_file(project, path, false, IsNewVer);
}

ReadResult CreateFromFile(Project& project, const std::string& path, int filter) {
  if (filter == kFilterCurrent) return ReadVersion8(project, path);
  // Every filter other than kFilter60 is read as the 2012 layout.
  ReadResult r = ReadPrevVersions(project, path, filter != kFilter60);
  // Older layouts always get the default settlements, in the units the file set, whatever the read
  // left in PDSETT.
  project.data.InitPDSET();
  return r;
}

}  // namespace korva::project
