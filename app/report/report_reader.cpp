/*
 * Reads the engine's fixed-format report and message file into structured records for the
 * calculation report. ParseReport walks the report's lines once as a state machine over its parts
 * (head, soil information, the GEC-10 2018 block, shaft input, results, comparison of method
 * sets), which only moves forward. It keeps a pointer to the last layer, pass or comparison shaft
 * it appended and adds the lines that follow to it. ParseMessages cuts the message file into
 * blocks at blank or number-only lines and counts repeats, and SummariseMessages sorts those
 * blocks into kinds with a fixed table of phrases. ReportWarnings reads a report file and collects
 * the distinct notes of its passes.
 */
#include "report_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace korva::report {

namespace {

// Blanks and tabs go from the front; from the back a carriage return goes as well, so a line that
// ends in CRLF trims to its content.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool Blank(std::string_view s) { return Trim(s).empty(); }

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// substr clamps to the length of s, so a shorter s compares unequal instead of throwing.
bool StartsWith(std::string_view s, std::string_view what) {
  return s.substr(0, what.size()) == what;
}

// Splits on blanks and tabs only, and runs of them give no empty words: "  12.5\t KN " gives
// {"12.5", "KN"}. The words are views into s, so callers can turn a word's data() into a column of
// s.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t j = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > j) out.push_back(s.substr(j, i - j));
  }
  return out;
}

// Strict: the whole trimmed field must be one finite number. "1.2E+03" reads, but "12.5KN",
// "****", "inf" and "nan" give nullopt. A leading '+' is taken off here because from_chars does
// not accept it.
std::optional<double> Number(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "LABEL = value [unit]" with the "=" at `eq`.
std::optional<TLabelledValue> Labelled(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  TLabelledValue v;
  v.Label = std::string(Trim(line.substr(0, eq)));
  const auto words = Words(line.substr(eq + 1));
  // A line without a label or without a word after the "=" is no labelled value.
  if (v.Label.empty() || words.empty()) return std::nullopt;
  v.Value = ReadPrinted(words[0]);
  if (!v.Value.Value) return std::nullopt;
  // The words view into `line`, so the difference of pointers is the unit's column. The unit runs
  // from the second word to the end of the line: "DIAMETER = 3.00 FT" gives label "DIAMETER",
  // value 3.00 and unit "FT". Without a second word the unit is empty.
  const std::size_t unitStart = words.size() > 1 ? static_cast<std::size_t>(words[1].data() - line.data()) : line.size();
  v.Unit = std::string(Trim(line.substr(std::min(unitStart, line.size()))));
  return v;
}

// A value line of a layer block: 7 blanks, a label padded to 50 or 51 characters, "=",
// E10.3, the estimation mark and any remark after it. The label may hold a "=" of its own
// ("INTERNAL FRICTION ANGLE = INTERFACE ANGLE, DEG."): the separator is the one in column
// 58 or 59.
struct LayerLine {
  std::string Label;
  TPrinted Value;
  bool Estimated = false;
  std::string Remark;
  // True when the label carried the "(NOT USED)" marker, which TakeNotUsed has already removed
  // from Label.
  bool NotUsed = false;
};

// Takes the report's "(NOT USED)" marker (a 1999 value the method set does not use) off a label
// or a method line; true when it was there.
bool TakeNotUsed(std::string& label) {
  static constexpr std::string_view kMarker = "(NOT USED)";
  const std::size_t at = label.find(kMarker);
  if (at == std::string::npos) return false;
  // Only the first occurrence is erased. Trimming afterwards makes the label equal to the same
  // label printed without the marker.
  label.erase(at, kMarker.size());
  label = std::string(Trim(label));
  return true;
}
std::optional<LayerLine> LayerValueLine(std::string_view line) {
  std::size_t eq = std::string_view::npos;
  // Index 57 is tried before 58, and nothing to the left of them is looked at, so a "=" inside the
  // label never counts as the separator.
  for (const std::size_t at : {std::size_t{57}, std::size_t{58}})
    if (line.size() > at && line[at] == '=' && eq == std::string_view::npos) eq = at;
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(eq + 1);
  const auto words = Words(rest);
  if (words.empty()) return std::nullopt;
  LayerLine l;
  l.Value = ReadPrinted(words[0]);
  // A value that did not parse is still kept when it holds stars (a field too narrow for its
  // number); Text then keeps the stars and Value stays empty.
  if (!l.Value.Value && l.Value.Text.find('*') == std::string::npos) return std::nullopt;
  std::size_t next = 1;
  // The estimation mark counts only as the word straight after the value.
  if (words.size() > 1 && words[1] == "(*)") {
    l.Estimated = true;
    next = 2;
  }
  // The remark runs from its first word to the end of the line, with its inner spacing kept.
  if (words.size() > next) l.Remark = std::string(Trim(line.substr(static_cast<std::size_t>(words[next].data() - line.data()))));
  l.Label = std::string(Trim(line.substr(0, eq)));
  l.NotUsed = TakeNotUsed(l.Label);
  return l;
}

// The row of a resistance table: fields (1X,F8.1,1X,F8.2,F9.2,F9.2,F9.2,2F9.2,1X,F9.2).
std::optional<std::array<TPrinted, 8>> TableRow(std::string_view line) {
  // Each field is (start index from 0, width). The first field starts at index 1, after the
  // leading 1X.
  static constexpr std::array<std::pair<int, int>, 8> kFields = {
      {{1, 8}, {10, 8}, {18, 9}, {27, 9}, {36, 9}, {45, 9}, {54, 9}, {64, 9}}};
  std::array<TPrinted, 8> row;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const auto [at, width] = kFields[i];
    // A line that ends before a field's start is no row. The last field may be shorter than its
    // width, because substr clamps.
    if (line.size() < static_cast<std::size_t>(at)) return std::nullopt;
    row[i] = ReadPrinted(line.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(width)));
    if (row[i].Text.empty()) return std::nullopt;
    // An empty field, or one that is neither a number nor all stars, rejects the row, so a blank
    // line or a heading ends a table. A field of stars alone ("********") is kept, with its text
    // and no value.
    if (!row[i].Value && row[i].Text.find_first_not_of('*') != std::string::npos) return std::nullopt;
  }
  return row;
}

}  // namespace

// Keeps the field as printed beside its number, so an overflowed or odd field still shows its
// text.
TPrinted ReadPrinted(std::string_view field) {
  TPrinted p;
  p.Text = std::string(Trim(field));
  p.Value = Number(p.Text);
  return p;
}

// Each '\n' ends a line, and one trailing '\r' per line is dropped. A final newline adds no empty
// last line: "a\r\n\nb\n" gives {"a", "", "b"}. Empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find('\n', i);
    if (j == std::string_view::npos) j = text.size();
    std::string_view line = text.substr(i, j - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    i = j + 1;
  }
  return lines;
}

// Exact, case-sensitive match on the trimmed label; the first match wins. The pointer stays valid
// only until Shaft changes.
const TLabelledValue* TReportPass::Find(std::string_view label) const {
  for (const TLabelledValue& v : Shaft)
    if (v.Label == label) return &v;
  return nullptr;
}

TReportFile ParseReport(std::string_view text) {
  TReportFile r;
  r.Lines = SplitLines(text);
  const std::vector<std::string>& L = r.Lines;

  // The parts in the order the report prints them. Comparison is entered only from Results, since
  // the earlier parts consume every line they see.
  enum class Part { Head, Soil, Gec10, ShaftInput, Results, Comparison };
  // gecLayer, cmpShaft, layer and pass each point at the back of their vector and are set again
  // right after every push to that vector.
  TGec10Layer* gecLayer = nullptr;
  TComparisonShaft* cmpShaft = nullptr;
  bool cmpDepths = false;
  Part part = Part::Head;
  TReportLayer* layer = nullptr;
  // True once a layer's "AT THE BOTTOM" line is passed; the layer's later values then fill the
  // bottom of pairs instead of adding top values.
  bool layerBottom = false;
  TReportPass* pass = nullptr;
  // True inside a pass's "DRILLED SHAFT INFORMATION" block, up to "PREDICTED RESULTS".
  bool inShaft = false;

  for (std::size_t i = 0; i < L.size(); ++i) {
    const std::string_view line = L[i];
    const std::string_view t = Trim(line);

    if (part == Part::Head) {
      if (StartsWith(t, "Date:")) {
        const std::size_t timeAt = t.find("Time:");
        // The date is the text between "Date:" (5 characters) and "Time:", or the rest of the line
        // when there is no time.
        r.Date = std::string(Trim(t.substr(5, timeAt == std::string_view::npos ? t.npos : timeAt - 5)));
        if (timeAt != std::string_view::npos) r.Time = std::string(Trim(t.substr(timeAt + 5)));
      } else if (StartsWith(t, "TOTAL LOAD =") || StartsWith(t, "PROPOSED DEPTH =")) {
        const auto words = Words(t.substr(t.find('=') + 1));
        if (!words.empty()) {
          (StartsWith(t, "TOTAL") ? r.DesignLoad : r.ProposedDepth) = ReadPrinted(words[0]);
          // The word after the value decides the units: "TOTAL LOAD = 500.0 KN" gives DesignLoad
          // 500.0 and SI true. Any other unit word gives false, and of the two lines the later one
          // decides.
          if (words.size() > 1) r.SI = words[1] == "KN" || words[1] == "M";
        }
      } else if (t == "SOIL INFORMATION") {
        part = Part::Soil;
      }
      continue;
    }

    // The GEC-10 2018 block is recognised only inside the soil information; from there on the soil
    // layers receive no more lines.
    if (part == Part::Soil && StartsWith(t, "METHOD SET: GEC-10 2018")) {
      part = Part::Gec10;
      r.Gec10.Present = true;
      layer = nullptr;
      continue;
    }
    if (part == Part::Gec10) {
      if (t == "INPUT DRILLED SHAFT INFORMATION") {
        part = Part::ShaftInput;
        continue;
      }
      // Blank lines, dash rules and the estimation legend carry nothing in this block.
      if (t.empty() || t.find_first_not_of('-') == std::string_view::npos || StartsWith(t, "(*) ESTIMATED")) continue;
      if (StartsWith(t, "LAYER NO") && Contains(t, "----")) {
        TGec10Layer l;
        const std::size_t dash = t.find("----");
        // The layer number lies between "LAYER NO" (8 characters) and the dashes; unreadable text
        // gives 0.
        l.Number = static_cast<int>(Number(t.substr(8, dash - 8)).value_or(0));
        l.Heading = std::string(Trim(t.substr(dash + 4)));
        r.Gec10.Layers.push_back(std::move(l));
        gecLayer = &r.Gec10.Layers.back();
      } else if (StartsWith(t, "BASE IN THIS LAYER") && gecLayer) {
        gecLayer->Base = std::string(t);
      } else if (const auto v = LayerValueLine(line); v && gecLayer) {
        TLayerValue lv;
        lv.Label = v->Label;
        lv.Top = v->Value;
        lv.TopEstimated = v->Estimated;
        lv.Remark = v->Remark;
        lv.Single = true;
        gecLayer->Values.push_back(std::move(lv));
      } else if (!gecLayer) {
        r.Gec10.Notes.emplace_back(t);
      }
      continue;
    }

    if (part == Part::Soil) {
      if (t == "INPUT DRILLED SHAFT INFORMATION") {
        part = Part::ShaftInput;
        layer = nullptr;
        continue;
      }
      if (StartsWith(t, "LAYER NO") && Contains(t, "----")) {
        TReportLayer l;
        const std::size_t dash = t.find("----");
        l.Number = static_cast<int>(Number(t.substr(8, dash - 8)).value_or(0));
        l.Kind = std::string(Trim(t.substr(dash + 4)));
        r.Layers.push_back(std::move(l));
        layer = &r.Layers.back();
        layerBottom = false;
        continue;
      }
      // The legend closes the current layer: layer becomes null, so lines up to the next "LAYER
      // NO" are skipped.
      if (StartsWith(t, "(*) ESTIMATED BY THE PROGRAM")) {
        r.AnyEstimated = true;
        layer = nullptr;
        continue;
      }
      if (!layer || t.empty()) continue;
      if (t == "AT THE TOP") continue;
      if (t == "AT THE BOTTOM") {
        layerBottom = true;
        continue;
      }
      if (StartsWith(t, "SIDE FRICTION PROCEDURE")) {
        layer->Method = std::string(t);
        TakeNotUsed(layer->Method);  // the method set decides; the calculation report says so itself
        continue;
      }
      if (const auto v = LayerValueLine(line)) {
        // The LRFD resistance factor is a single value, even when it is printed under "AT THE
        // BOTTOM".
        if (StartsWith(v->Label, "LRFD RESISTANCE FACTOR")) {
          TLayerValue lv;
          lv.Label = v->Label;
          lv.Top = v->Value;
          lv.Single = true;
          layer->Values.push_back(std::move(lv));
          continue;
        }
        if (!layerBottom) {
          TLayerValue lv;
          lv.Label = v->Label;
          lv.Top = v->Value;
          lv.TopEstimated = v->Estimated;
          lv.Remark = v->Remark;
          lv.NotUsed = v->NotUsed;
          layer->Values.push_back(std::move(lv));
        } else {
          // A bottom value pairs with the first top value of the same label that has no bottom
          // yet, so a label printed twice pairs in order. A bottom without a matching top becomes
          // a new entry with an empty top.
          auto it = std::find_if(layer->Values.begin(), layer->Values.end(), [&](const TLayerValue& x) {
            return !x.Single && x.Label == v->Label && x.Bottom.Text.empty();
          });
          if (it == layer->Values.end()) {
            TLayerValue lv;
            lv.Label = v->Label;
            layer->Values.push_back(std::move(lv));
            it = layer->Values.end() - 1;
          }
          // A value is not used when either of its lines says so; the top value's remark wins when
          // it has one.
          it->NotUsed = it->NotUsed || v->NotUsed;
          it->Bottom = v->Value;
          it->BottomEstimated = v->Estimated;
          if (it->Remark.empty()) it->Remark = v->Remark;
        }
        continue;
      }
      // Any other nonblank line of a layer is kept as a note of that layer.
      layer->Notes.emplace_back(t);
      continue;
    }

    if (part == Part::ShaftInput) {
      // The shaft input is skipped whole; the results begin at "COMPUTATION RESULTS".
      if (t == "COMPUTATION RESULTS") part = Part::Results;
      continue;
    }

    // The comparison of method sets, after everything else.
    if (t == "COMPARISON OF METHOD SETS") {
      part = Part::Comparison;
      r.Comparison.Present = true;
      continue;
    }
    if (part == Part::Comparison) {
      TComparison& c = r.Comparison;
      if (t.empty() || t.find_first_not_of('-') == std::string_view::npos) continue;
      if (StartsWith(t, "- CASE")) {
        TComparisonShaft sh;
        // "- CASE n: heading": the number lies between "- CASE" (6 characters) and the colon, and
        // the heading follows the colon.
        sh.Case = static_cast<int>(Number(t.substr(6, t.find(':') - 6)).value_or(0));
        sh.Heading = std::string(Trim(t.substr(t.find(':') + 1)));
        c.Shafts.push_back(std::move(sh));
        cmpShaft = &c.Shafts.back();
        cmpDepths = false;
        continue;
      }
      if (StartsWith(t, "UNIT SIDE RESISTANCE BY DEPTH, CASE")) {
        const std::size_t comma = t.rfind(',');
        // The case number lies between the 35-character prefix and the last comma, and the text
        // after that comma is the stress unit: "UNIT SIDE RESISTANCE BY DEPTH, CASE 2, KPA" gives
        // case 2 and unit "KPA". A depth section ends the current shaft's block.
        c.DepthCase = static_cast<int>(Number(t.substr(35, comma - 35)).value_or(0));
        c.StressUnit = std::string(Trim(t.substr(comma + 1)));
        cmpDepths = true;
        cmpShaft = nullptr;
        continue;
      }
      if (cmpDepths) {
        const auto w = Words(t);
        // Only lines of exactly three numbers become rows, stored in printed order; other lines in
        // the depth section are skipped.
        if (w.size() == 3) {
          const auto a = Number(w[0]), b = Number(w[1]), d = Number(w[2]);
          if (a && b && d) c.UnitSide.push_back({*a, *b, *d});
        }
        continue;
      }
      if (Contains(t, "SET CANNOT ANALYSE THIS PROJECT")) {
        c.Refused.emplace_back(t);
        // The line after a refusal is its second line and is taken unread, whatever it holds.
        if (i + 1 < L.size()) c.Refused.emplace_back(Trim(L[++i]));
        continue;
      }
      if (cmpShaft) {
        if (Contains(t, "FHWA 1999 GEC-10 2018") || StartsWith(t, "(--")) continue;
        if (StartsWith(t, "(TONS)") || StartsWith(t, "( KN )")) {
          // The unit applies to the whole comparison; a later unit line replaces it.
          c.LoadUnit = StartsWith(t, "(TONS)") ? "(TONS)" : "( KN )";
          continue;
        }
        // A row is indented by five blanks and longer than 39 characters. The label is in
        // characters 5 to 38, and the three values are 12-wide fields at 39, 51 and 63. A field
        // past the line's end stays empty.
        if (line.size() > 39 && StartsWith(line, "     ")) {
          TComparisonRow row;
          row.Label = std::string(Trim(line.substr(5, 34)));
          auto field = [&](std::size_t at) {
            return at < line.size() ? ReadPrinted(line.substr(at, 12)) : TPrinted{};
          };
          row.Fhwa1999 = field(39);
          row.Gec2018 = field(51);
          row.Difference = field(63);
          cmpShaft->Rows.push_back(std::move(row));
        }
        continue;
      }
      // Only lines before the first case reach here and become the comparison's notes.
      c.Notes.emplace_back(t);
      continue;
    }

    // Results.
    if (StartsWith(t, "- CASE ANALYZED")) {
      TReportPass p;
      // The case number follows the colon; unreadable text gives 0.
      p.Case = static_cast<int>(Number(t.substr(t.find(':') + 1)).value_or(0));
      r.Passes.push_back(std::move(p));
      pass = &r.Passes.back();
      inShaft = false;
      continue;
    }
    // The notes that follow a pass (after the most efficient shaft when that is written): a
    // design depth the profile cannot carry, a tip that does not reach below the scour depth.
    // Each is one sentence, in lower case as the JSON gives it, which goes on in the next line
    // after its ";".
    std::string* note = nullptr;
    if (!r.Passes.empty() && StartsWith(t, "Target length ") && Contains(t, "not reached"))
      note = &r.Passes.back().TargetNotReached;
    else if (!r.Passes.empty() && StartsWith(t, "Shaft length ") && Contains(t, "scour depth"))
      note = &r.Passes.back().AboveScour;
    if (note) {
      *note = std::string(t);
      (*note)[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
      // The next line is joined only when the note ends in ';' and that line is not blank; it is
      // then consumed.
      if (i + 1 < L.size() && !Trim(L[i + 1]).empty() && note->back() == ';') {
        *note += " " + std::string(Trim(L[i + 1]));
        ++i;
      }
      continue;
    }
    if (Contains(t, "NEED ANOTHER SOIL LAYER")) {
      r.NeedAnotherLayer = true;
      // Before any pass only the run's flag is set.
      if (pass) pass->NeedAnotherLayer = true;
      continue;
    }
    // The best shaft so far, written after a pass (after each one when the largest diameter
    // is below the first): the last block is the run's. The pass goes on after it: a
    // socket's load-settlement table follows the block.
    if (StartsWith(t, "THE MOST EFFICIENT SHAFT")) {
      // Each block replaces the one before it, so the last block printed is kept.
      r.MostEfficient.clear();
      // Blank lines are skipped, and reading stops at the first line that is no "label = value". i
      // moves only to the last labelled line, so the stopping line is read again by the main loop.
      for (std::size_t k = i + 1; k < L.size(); ++k) {
        const std::string_view m = Trim(L[k]);
        if (m.empty()) continue;
        const auto v = Labelled(m);
        if (!v) break;
        r.MostEfficient.push_back(*v);
        i = k;
      }
      inShaft = false;
      continue;
    }
    // Result lines before the first pass have no pass to go to.
    if (!pass) continue;
    if (StartsWith(t, "VARIATION LENGTH")) {
      // The number after the colon; a missing or unreadable one gives 0.
      pass->VariationLength = static_cast<int>(Number(t.substr(t.find(':') + 1)).value_or(0));
      continue;
    }
    if (StartsWith(t, "VARIATION DIAMETER")) {
      pass->VariationDiameter = static_cast<int>(Number(t.substr(t.find(':') + 1)).value_or(0));
      continue;
    }
    if (t == "DRILLED SHAFT INFORMATION") {
      inShaft = true;
      continue;
    }
    if (inShaft) {
      if (t == "PREDICTED RESULTS") {
        inShaft = false;
      } else if (const auto v = Labelled(line)) {
        // Labelled lines of the block go into the pass's shaft values; other lines in it are
        // dropped.
        pass->Shaft.push_back(*v);
      }
      continue;
    }
    if (StartsWith(t, "LENGTH  VOLUME") && i + 1 < L.size()) {
      // The two heading lines are kept verbatim, and the rows follow them directly.
      pass->Heading = {L[i], L[i + 1]};
      std::size_t k = i + 2;
      for (; k < L.size(); ++k) {
        const auto row = TableRow(L[k]);
        if (!row) break;
        pass->Rows.push_back(*row);
      }
      // k is the line that ended the rows, so the loop reads it again. With no rows, i only steps
      // past the second heading line.
      i = k - 1;
      continue;
    }
    // "RESULT FROM ..." names a load-settlement curve. "TOP  LOAD" without "TIP" heads the
    // socket's two-column table.
    if (StartsWith(t, "RESULT FROM") || (StartsWith(t, "TOP  LOAD") && !Contains(t, "TIP"))) {
      TReportCurve c;
      std::size_t k = i + 1;
      if (StartsWith(t, "RESULT FROM")) {
        c.Name = std::string(Trim(t.substr(11)));
        // A trailing " LINE" is dropped: "RESULT FROM TREND LINE" gives "TREND".
        if (c.Name.size() > 5 && c.Name.substr(c.Name.size() - 5) == " LINE") c.Name.resize(c.Name.size() - 5);
      } else {
        c.Name = "SOCKET";
        c.Columns = 2;
      }
      // Heading lines, then the rows of numbers.
      while (k < L.size() && (Blank(L[k]) || !Number(Words(L[k]).front()))) {
        if (k > i + 4) break;
        ++k;
      }
      for (; k < L.size(); ++k) {
        const auto words = Words(L[k]);
        // A row needs exactly Columns words, all numbers, and the first line that fails ends the
        // table. At most four values fit in a row.
        if (words.size() != static_cast<std::size_t>(c.Columns)) break;
        std::array<double, 4> row{};
        bool ok = true;
        for (std::size_t w = 0; w < words.size(); ++w) {
          const auto v = Number(words[w]);
          ok = ok && v.has_value();
          if (v) row[w] = *v;
        }
        if (!ok) break;
        c.Rows.push_back(row);
      }
      // A curve without rows is not kept, but its lines are still consumed.
      if (!c.Rows.empty()) pass->Curves.push_back(std::move(c));
      i = k - 1;
      continue;
    }
  }
  return r;
}

bool IsTraceLine(std::string_view line) {
  // Numbers only: a rule of dashes under a message's heading is part of the message.
  return std::any_of(line.begin(), line.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
         std::all_of(line.begin(), line.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '\t' || c == '.' || c == '-' ||
                  c == '+' || c == '\r';
         });
}

namespace {
// A line that starts a message of its own, even without an empty line before it.
bool MessageHeading(std::string_view line) {
  return line.find("ERROR MESSAGE") != std::string_view::npos || line.find("*****WARNING*****") != std::string_view::npos;
}
}  // namespace

std::vector<TMessageBlock> ParseMessages(std::string_view text) {
  std::vector<TMessageBlock> blocks;
  std::vector<std::string> current;
  // Identical blocks anywhere in the file merge into the first one seen, whose Count grows; the
  // blocks keep the order of their first appearance.
  const auto flush = [&] {
    if (current.empty()) return;
    auto it = std::find_if(blocks.begin(), blocks.end(),
                           [&](const TMessageBlock& b) { return b.Lines == current; });
    if (it != blocks.end()) ++it->Count;
    else blocks.push_back({current, 1});
    current.clear();
  };
  for (const std::string& raw : SplitLines(text)) {
    std::string_view line = raw;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (Blank(line)) {
      flush();
      continue;
    }
    // A number-only line ends the block and is itself dropped.
    if (IsTraceLine(line)) {
      flush();
      continue;
    }
    // A heading starts a new block even without a blank line before it.
    if (MessageHeading(line)) flush();
    current.emplace_back(line);
  }
  flush();
  return blocks;
}

std::string_view SeverityName(TSeverity s) {
  return s == TSeverity::Error ? "error" : s == TSeverity::Warning ? "warning" : "note";
}

namespace {

// A line without the stars and blanks around it.
std::string_view Unstarred(std::string_view line) {
  // Stars and blanks are taken off both ends in any mix: "***** WARNING *****" gives "WARNING".
  std::string_view t = Trim(line);
  while (!t.empty() && (t.front() == '*' || t.front() == ' ')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == '*' || t.back() == ' ')) t.remove_suffix(1);
  return t;
}

// The severity the message file heads a message with: its first line "ERROR MESSAGE", a
// banner of stars around ERROR or WARNING, or "NOTE:"; none for a message without a heading.
std::optional<TSeverity> Heading(const TMessageBlock& b) {
  if (b.Lines.empty()) return std::nullopt;
  const std::string_view first = Trim(b.Lines.front());
  const std::string_view core = Unstarred(first);
  // A bare "ERROR" or "WARNING" counts only when stars were around it (core shorter than the
  // trimmed line), so a plain line with the word alone is no heading.
  if (core == "ERROR MESSAGE" || (core == "ERROR" && core.size() < first.size())) return TSeverity::Error;
  if (core == "WARNING" && core.size() < first.size()) return TSeverity::Warning;
  if (StartsWith(first, "NOTE:")) return TSeverity::Note;
  return std::nullopt;
}

}  // namespace

std::vector<TMessageKind> SummariseMessages(const std::vector<TMessageBlock>& blocks) {
  struct Rule {
    TMessageTopic topic;
    std::string_view needle;  // in the block's text (upper case)
    TSeverity severity;
    std::string_view name, meaning;
  };
  // The first rule whose phrase occurs anywhere in a block's upper-cased text decides, so the
  // order matters when a block holds two phrases. Topics listed twice share their name and
  // meaning, so both phrases end in one kind.
  static const Rule kRules[] = {
      {TMessageTopic::WeakRockRange, "SHOULD BE GREATER THAN", TSeverity::Error,
       "Weak-rock method outside its range",
       "The weak-rock (cohesive intermediate geomaterial) method met a socket diameter, a socket "
       "length to diameter ratio or a modulus ratio Ec/Em outside the range it was derived for: "
       "the side resistance of a weak-rock layer, and the socket curve of a base in weak rock, "
       "are an extrapolation."},
      {TMessageTopic::WeakRockValue, "WEAK ROCK AT DEPTH", TSeverity::Note,
       "Weak-rock value replaced",
       "The weak-rock method met a value it cannot use (a zero or negative term) and took the "
       "stated one at that depth."},
      {TMessageTopic::TargetNotReached, "NOT REACHED", TSeverity::Warning, "Design length not reached",
       "The design length lies deeper than the profile allows (the base needs two base "
       "diameters of profile below it): the results are those of the shorter shaft the message names."},
      {TMessageTopic::AboveScour, "DOES NOT REACH BELOW THE SCOUR DEPTH", TSeverity::Warning,
       "Shaft tip above the scour depth",
       "Under the GEC-10 2018 set the soil above the scour depth is gone: a shaft that does not "
       "reach below it has no side or base resistance, and its resistance check is NOT OK."},
      {TMessageTopic::ProfileTooShort, "2-DIAMETER DEPTH", TSeverity::Note, "Profile too short below the base",
       "The soil profile ends less than two base diameters below a shaft length: the base "
       "resistance of the deepest lengths cannot be averaged, and the analysis stops above them."},
      {TMessageTopic::NeedAnotherLayer, "SOIL DEPTH", TSeverity::Error, "Profile too short for the design load",
       "No length within the soil profile carries the design load: the profile must go deeper."},
      {TMessageTopic::NeedAnotherLayer, "ANOTHER SOIL LAYER", TSeverity::Error, "Profile too short for the design load",
       "No length within the soil profile carries the design load: the profile must go deeper."},
      {TMessageTopic::SegmentNotSettled, "DID NOT CONVERGE", TSeverity::Note, "Load-transfer iteration not settled",
       "A shaft segment's load-transfer iteration did not settle: the load-settlement curve "
       "near that movement is less exact; the capacities are unaffected."},
      {TMessageTopic::StrengthCurve, "BEYOND THE EXTENT", TSeverity::Warning, "Beyond the strength curve",
       "A value lies beyond the strength curve given, which is extended: check the curve."},
      {TMessageTopic::CurvesOnlyInSoil, "AVAILABLE ONLY FOR SAND AND CLAY", TSeverity::Note, "No t-z curves in rock",
       "Rock and intermediate-geomaterial layers have no t-z or q-w curves; the results are unaffected."},
      {TMessageTopic::CurvesOnlyInSoil, "SAND AND CLAY LAYERS ONLY", TSeverity::Note, "No t-z curves in rock",
       "Rock and intermediate-geomaterial layers have no t-z or q-w curves; the results are unaffected."},
  };
  std::vector<TMessageKind> kinds;
  for (const TMessageBlock& b : blocks) {
    std::string text;
    for (const std::string& l : b.Lines) {
      for (char c : l) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      text += '\n';
    }
    const Rule* rule = nullptr;
    for (const Rule& r : kRules)
      if (text.find(r.needle) != std::string::npos) {
        rule = &r;
        break;
      }
    TMessageKind k;
    // The main line: the one that names the kind, otherwise the first that is no heading or
    // rule; a line set between stars ("*** NEED ANOTHER SOIL LAYER ***") is its text.
    for (const std::string& l : b.Lines) {
      const std::string_view t = Unstarred(l);
      if (t.empty() || t == "ERROR MESSAGE" || t == "ERROR" || t == "WARNING" || t.find_first_not_of('-') == std::string_view::npos)
        continue;
      std::string upper(t);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool names = rule && upper.find(rule->needle) != std::string::npos;
      if (k.Example.empty() || names) k.Example = std::string(t);
      if (!rule || names) break;
    }
    if (rule) {
      k.Topic = rule->topic;
      // A heading in the block overrides the rule's default severity.
      k.Severity = Heading(b).value_or(rule->severity);
      k.Name = rule->name;
      k.Meaning = rule->meaning;
    } else {
      // Without a rule or heading, the words ERROR, then WARNING, anywhere in the text decide;
      // otherwise the block is a note.
      k.Severity = Heading(b).value_or(text.find("ERROR") != std::string::npos     ? TSeverity::Error
                                       : text.find("WARNING") != std::string::npos ? TSeverity::Warning
                                                                                   : TSeverity::Note);
      k.Name = "Other message";
      k.Meaning = "See the message itself (Appendix B).";
    }
    // Kinds with a known topic merge whatever their example, while "Other" messages merge only
    // with an identical example; counts add up the blocks' repeat counts.
    auto same = std::find_if(kinds.begin(), kinds.end(), [&](const TMessageKind& x) {
      return x.Topic == k.Topic && (k.Topic != TMessageTopic::Other || x.Example == k.Example);
    });
    if (same == kinds.end()) {
      k.Count = b.Count;
      kinds.push_back(k);
    } else {
      same->Count += b.Count;
    }
  }
  return kinds;
}

std::vector<std::string> ReportWarnings(const std::filesystem::path& report) {
  // A file that cannot be opened gives no warnings. The file is read whole and byte for byte, and
  // ParseReport's line splitting drops the CRs.
  std::ifstream in(report, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> warnings;
  // Each pass's two notes, in pass order; empty notes and repeats of an earlier one are skipped.
  for (const TReportPass& p : ParseReport(text.str()).Passes)
    for (const std::string& w : {p.TargetNotReached, p.AboveScour})
      if (!w.empty() && std::find(warnings.begin(), warnings.end(), w) == warnings.end())
        warnings.push_back(w);
  return warnings;
}

}  // namespace korva::report
