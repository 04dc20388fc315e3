/*
 * Reads and writes the settings section that may follow the project file's fixed layout.
 * ReadSection walks the lines from a given index. Before the start line, stray text is reported
 * once and kept. Inside the section, each line that is not blank or a comment goes to
 * SectionReader::entry: it checks the syntax, refuses repeated keys and hands the key to known(),
 * which fills the typed Settings or keeps the key in `other` with a warning. WriteSection rebuilds
 * a section from Settings, writing only values that differ from their defaults, and appends the
 * kept text. EscapeText and UnescapeText, and FormatNumber and ParseNumber, are the matching write
 * and read halves for report texts and numbers.
 */
#include "settings_section.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace korva::settings {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Text shown in a message: at most 40 characters, control characters as "?".
std::string shown(std::string_view s) {
  std::string out;
  // The cut is at 40 bytes; a 50-byte text shows its first 40 bytes followed by "...".
  for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (s.size() > 40) out += "...";
  return out;
}

// A line without the UTF-8 byte order marks at its start (invisible in an editor; a text
// pasted from a file of its own brings one along).
std::string_view without_bom(std::string_view s) {
  // The loop strips every leading mark, so a line that starts with two marks is read the same as
  // one with none.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  while (s.substr(0, bom.size()) == bom) s.remove_prefix(bom.size());
  return s;
}

// A line in upper case without its blanks: the start and end lines are recognised whatever
// their case and blanks ("[korva  settings]", "[ End Korva Settings ]").
std::string compact(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (is_blank(c)) continue;
    // Only ASCII a-z is raised; other bytes, including those of UTF-8 characters, are kept as they
    // are.
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

enum class Marker { kNone, kStart, kEnd };

Marker marker(std::string_view line) {
  // The length and '[' tests come before compact() so that long or ordinary lines are never
  // copied. Both sides are compacted, so the comparison does not depend on how kSectionStart or
  // kSectionEnd are written.
  if (line.size() > kMaxLineLength || line.empty() || line.front() != '[') return Marker::kNone;
  const std::string c = compact(line);
  return c == compact(kSectionStart) ? Marker::kStart : c == compact(kSectionEnd) ? Marker::kEnd : Marker::kNone;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "key = value" with a key of the section's characters: a setting.
bool looks_like_setting(std::string_view text) {
  // Upper-case letters are allowed here, unlike in key_char, so a miscased "Scour_Depth = 2"
  // outside the section is still reported as a misplaced setting.
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = trim(text.substr(0, eq));
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return key_char(c) || (c >= 'A' && c <= 'Z'); });
}

// "layer.N.name" split into N and name; false when the key is not of that form.
bool layer_key(std::string_view key, int& n, std::string_view& name) {
  constexpr std::string_view prefix = "layer.";
  if (key.substr(0, prefix.size()) != prefix) return false;
  std::string_view rest = key.substr(prefix.size());
  const std::size_t dot = rest.find('.');
  // "layer..x" (no number) and "layer.2" (no second dot) are refused; "layer.2." passes with an
  // empty name, which known() does not match, so it ends up in `other`.
  if (dot == std::string_view::npos || dot == 0) return false;
  int v = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9') return false;
    // A number beyond any layer stays beyond (and never overflows).
    v = std::min(v * 10 + (c - '0'), kMaxLayerNumber + 1);
  }
  // Any number above kMaxLayerNumber comes out as kMaxLayerNumber + 1, so two such keys get the
  // same canonical form; "layer.0.x" gives 0.
  n = v;
  name = rest.substr(dot + 1);
  return true;
}

// Gathers everything one section yields into the ReadResult it refers to, which must outlive it.
// seen_ holds the canonical form of each accepted key, and version_seen_ tells finish() whether a
// version line came.
class SectionReader {
 public:
  explicit SectionReader(ReadResult& r) : r_(r) {}

  void problem(std::size_t line, std::string text) { add(r_.problems, line, std::move(text)); }
  void warning(std::size_t line, std::string text) { add(r_.warnings, line, std::move(text)); }

  // One "key = value" line (already trimmed, not blank, not a comment).
  void entry(std::size_t line, std::string_view text) {
    // Only the first '=' splits the line, so a value may itself hold '='.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
      problem(line, "\"" + shown(text) + "\" is not of the form key = value");
      return;
    }
    const std::string_view key = trim(text.substr(0, eq));
    const std::string_view value = trim(text.substr(eq + 1));
    // The checks run in this order: key length, key characters, control characters in the value
    // (tab allowed), repetition, and then the key's own value rules in known().
    if (key.empty() || key.size() > kMaxKeyLength) {
      problem(line, key.empty() ? "a value without a key" : "the key \"" + shown(key) + "\" is too long");
      return;
    }
    for (char c : key) {
      if (!key_char(c)) {
        problem(line, "the key \"" + shown(key) + "\" holds a character other than a-z, 0-9, _ and .");
        return;
      }
    }
    for (char c : value) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
        problem(line, key_text(key) + ": the value holds a control character");
        return;
      }
    }
    // Per-layer keys are compared by layer number, so "layer.02.sand_m" repeats "layer.2.sand_m".
    std::string canonical(key);
    int n = 0;
    std::string_view name;
    if (layer_key(key, n, name)) canonical = "layer." + std::to_string(n) + "." + std::string(name);
    // A key is marked as seen only after its syntax passes, so a malformed line never causes a
    // later good line to be refused as a repeat.
    if (!seen_.insert(canonical).second) {
      problem(line, key_text(key) + " is given twice; the first value is used");
      return;
    }
    known(line, key, value);
  }

  // ReadSection calls this only when a start line was found, and passes the start line's 1-based
  // number.
  void finish(std::size_t start_line) {
    if (!version_seen_) problem(start_line, "the section has no version line");
  }

 private:
  static std::string key_text(std::string_view key) { return "\"" + std::string(key) + "\""; }

  // When a list reaches kMaxProblems entries, the next call appends one closing note, making
  // kMaxProblems + 1 entries; later calls add nothing. The note's wording depends on which list is
  // given, which is told apart by address.
  void add(std::vector<Problem>& list, std::size_t line, std::string text) {
    if (list.size() < kMaxProblems) list.push_back({line, std::move(text)});
    else if (list.size() == kMaxProblems)
      list.push_back({line, &list == &r_.problems ? "further problems are not listed" : "further warnings are not listed"});
  }

  // A number within [lo, hi]; nullopt (with a problem) otherwise.
  std::optional<double> number(std::size_t line, std::string_view key, std::string_view value,
                               double lo, double hi) {
    // ParseNumber already refuses infinities and NaN; the range [lo, hi] is inclusive at both
    // ends.
    const std::optional<double> v = ParseNumber(value);
    if (!v) {
      problem(line, key_text(key) + ": \"" + shown(value) + "\" is not a finite number");
      return std::nullopt;
    }
    if (*v < lo || *v > hi) {
      problem(line, key_text(key) + ": " + FormatNumber(*v) + " is outside " + FormatNumber(lo) +
                        " to " + FormatNumber(hi));
      return std::nullopt;
    }
    return v;
  }

  void known(std::size_t line, std::string_view key, std::string_view value) {
    Settings& s = r_.settings;
    if (key == "version") {
      // The flag is set even when the value is refused, so finish() does not report a missing
      // version as well.
      version_seen_ = true;
      // "2.5" passes the range test and is then refused as not whole; "0" fails the range test.
      const std::optional<double> v = number(line, key, value, 1, 1e6);
      if (v && *v == std::floor(*v)) s.version = static_cast<int>(*v);
      else if (v) problem(line, "\"version\": " + shown(value) + " is not a whole number");
      return;
    }
    if (key == "method_set") {
      // The index m is cast straight to MethodSet, so the enum's order must match kMethodSetNames,
      // as MethodSetName also assumes. The names are compared exactly, including case.
      for (int m = 0; m < 2; ++m) {
        if (value == kMethodSetNames[m]) {
          s.method_set = static_cast<MethodSet>(m);
          return;
        }
      }
      problem(line, "\"method_set\": \"" + shown(value) + "\" is neither \"FHWA 1999\" nor \"GEC-10 2018\"");
      return;
    }
    if (key == "scour_depth") {
      if (const auto v = number(line, key, value, 0, kScourDepthMax)) s.scour_depth = *v;
      return;
    }
    if (key == "compare_method_sets") {
      // Only the exact texts "0" and "1" are accepted; "1.0" or "true" is a problem.
      if (value == "0" || value == "1") s.compare_method_sets = value == "1";
      else problem(line, "\"compare_method_sets\": \"" + shown(value) + "\" is neither 0 nor 1");
      return;
    }
    if (key == "gec10.evaluation") {
      if (value == kEvaluationNames[0] || value == kEvaluationNames[1])
        s.gec10_evaluation = value == kEvaluationNames[1] ? Evaluation::kLayerMean : Evaluation::kPerStep;
      else problem(line, "\"gec10.evaluation\": \"" + shown(value) + "\" is neither per_step nor layer_mean");
      return;
    }
    if (key == "gec10.round_phi") {
      if (value == "0" || value == "1") s.gec10_round_phi = value == "1";
      else problem(line, "\"gec10.round_phi\": \"" + shown(value) + "\" is neither 0 nor 1");
      return;
    }
    // A "report." key whose rest matches no document field leaves the loop and falls through to
    // the end, where it is kept in `other` with a warning.
    if (key.substr(0, 7) == "report.") {
      for (const DocumentField& f : kDocumentFields) {
        if (key.substr(7) != f.key) continue;
        std::optional<std::string> text = UnescapeText(value);
        if (!text) problem(line, key_text(key) + ": the text holds a \\ that is not one of \\\\, \\n, \\r, \\t, \\s, \\xHH");
        else if (text->size() > kMaxTextLength)
          problem(line, key_text(key) + ": the text is longer than " + std::to_string(kMaxTextLength) + " bytes");
        else s.document.*f.member = std::move(*text);
        return;
      }
    }
    // The range starts at 0 so that a value of 0 gets the clearer "must be above 0" message
    // instead of a range message.
    if (key == "load.service" || key == "load.factored" || key == "load.tolerable_movement") {
      const bool movement = key == "load.tolerable_movement";
      const std::optional<double> v = number(line, key, value, 0, movement ? kMovementMax : kLoadMax);
      if (!v) return;
      if (*v <= 0) {
        problem(line, key_text(key) + ": the value must be above 0");
        return;
      }
      (key == "load.service" ? s.loads.service : key == "load.factored" ? s.loads.factored : s.loads.tolerable_movement) = *v;
      return;
    }
    int n = 0;
    std::string_view name;
    // Layer keys with any other name fall through and are kept in `other`.
    if (layer_key(key, n, name) && (name == "sand_m" || name == "strength_test" || name == "rock_c")) {
      if (n < 1 || n > kMaxLayerNumber) {
        problem(line, key_text(key) + ": there is no layer " + std::to_string(n));
        return;
      }
      // Indexing creates the layer's entry. A refused value leaves it empty, and the empty entry
      // is erased below so that it is not written back.
      LayerSettings& L = s.layers[n];
      if (name == "sand_m") {
        if (const auto v = number(line, key, value, kSandMMin, kSandMMax)) L.sand_m = *v;
      } else if (name == "rock_c") {
        if (const auto v = number(line, key, value, kRockCMin, kRockCMax)) L.rock_c = *v;
      } else {
        // Name index t maps to StrengthTest t + 1, and StrengthTestName undoes this with - 1.
        // Repeats are refused earlier, so strength_test is unset here unless a name matched.
        for (int t = 0; t < 3; ++t)
          if (value == kStrengthTestNames[t]) L.strength_test = static_cast<StrengthTest>(t + 1);
        if (!L.strength_test)
          problem(line, key_text(key) + ": \"" + shown(value) + "\" is none of UU, UC and CIUC");
      }
      if (L.empty()) s.layers.erase(n);
      return;
    }
    // Unknown keys are kept with their trimmed value, and WriteSection writes them back as key =
    // value.
    s.other.push_back({std::string(key), std::string(value)});
    warning(line, "the key " + key_text(key) + " is not known to this version; it is kept but not used");
  }

  ReadResult& r_;
  std::set<std::string> seen_;
  bool version_seen_ = false;
};

}  // namespace

bool DocumentFields::empty() const {
  for (const DocumentField& f : kDocumentFields)
    if (!(this->*f.member).empty()) return false;
  return true;
}

bool Settings::IsDefault() const {
  return method_set == MethodSet::kFhwa1999 && scour_depth == 0 && !compare_method_sets &&
         gec10_evaluation == Evaluation::kPerStep && !gec10_round_phi && layers.empty() && document.empty() && loads.empty() && other.empty();
}

// Truncation steps back over UTF-8 continuation bytes (10xxxxxx): if the byte at kMaxTextLength is
// the second byte of a two-byte character, n drops by one and the whole character is left out.
std::string EscapeText(std::string_view text) {
  // The first kMaxTextLength bytes, not cutting a UTF-8 character.
  if (text.size() > kMaxTextLength) {
    std::size_t n = kMaxTextLength;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text = text.substr(0, n);
  }
  // Leading and trailing spaces are written as \s because entry() trims the value when reading; "
  // ab " becomes "\s\sab\s" and reads back unchanged.
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' && (i < first || i >= last)) out += "\\s";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Returns nullopt for a lone backslash at the end, an unknown escape, or \x without two hex
// digits. The digits may be in either case, and \x00 yields a NUL byte.
std::optional<std::string> UnescapeText(std::string_view text) {
  std::string out;
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case 'x': {
        // i points at the 'x', so both digits need i + 2 < size.
        if (i + 2 >= text.size()) return std::nullopt;
        const int h = hex(text[i + 1]), l = hex(text[i + 2]);
        if (h < 0 || l < 0) return std::nullopt;
        out += static_cast<char>(h * 16 + l);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// `first` is an index into `lines`; each problem carries the 1-based number i + 1. A section is
// recognised only once: after its end line, a second start line is treated as stray text.
ReadResult ReadSection(const std::vector<std::string>& lines, std::size_t first) {
  ReadResult r;
  SectionReader reader(r);
  enum { kBefore, kInside, kAfter } where = kBefore;
  std::size_t start = 0;  // index of the start line
  bool reported = false;  // the first stray line before the section, or after it, is reported
  bool too_long = false;
  std::vector<std::string> outside;  // the lines outside the section, from the first stray one
  std::size_t kept = 0;              // of which those up to the last stray one
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::size_t line = i + 1;
    const std::string_view raw = without_bom(lines[i]);
    if (where == kInside) {
      // Counts the lines after the start line; past kMaxLines, reading stops completely and the
      // remaining lines are not kept as outside text either.
      if (i - start > kMaxLines) {
        reader.problem(line, "the section is longer than " + std::to_string(kMaxLines) +
                                 " lines; the rest is not read");
        too_long = true;  // reported as such rather than as unclosed
        break;
      }
      // An overlong line is reported and skipped, but reading continues.
      if (raw.size() > kMaxLineLength) {
        reader.problem(line, "the line is longer than " + std::to_string(kMaxLineLength) + " characters");
        continue;
      }
      const std::string_view text = trim(raw);
      if (marker(text) == Marker::kEnd) {
        where = kAfter;
        // Resetting the flag means the first stray line after the end line is reported once, as
        // well as one before the start.
        reported = false;
      } else if (!text.empty() && text.front() != '#') {
        reader.entry(line, text);
      }
      continue;
    }
    const std::string_view text = trim(raw);
    if (where == kBefore && marker(text) == Marker::kStart) {
      r.found = true;
      start = i;
      where = kInside;
      continue;
    }
    // Leading blank lines are dropped; from the first stray text on, blank lines are kept too.
    // kept marks the size up to the last non-blank line, so for "x", "", "y", "", "" the resize
    // below keeps "x", "", "y". The raw lines are kept, including any byte order marks.
    if (!outside.empty() || !text.empty()) outside.push_back(lines[i]);
    if (text.empty()) continue;
    kept = outside.size();
    if (reported) continue;
    reported = true;
    reader.problem(line, where == kAfter ? "\"" + shown(text) + "\" follows the end line " + quoted(kSectionEnd) +
                                               " of the settings section; only blank lines may follow it"
                         : looks_like_setting(text)
                             ? "\"" + shown(text) + "\" is a setting outside the settings section; settings go "
                                                    "between " + quoted(kSectionStart) + " and " + quoted(kSectionEnd)
                             : "\"" + shown(text) + "\" after the project's data is neither blank nor the start line " +
                                   quoted(kSectionStart) + " of the settings section");
  }
  if (r.found) {
    reader.finish(start + 1);
    // An unclosed section is not reported when it was cut off as too long, since that problem was
    // already given.
    if (where == kInside && !too_long) reader.problem(start + 1, "the section has no end line " + quoted(kSectionEnd));
  }
  outside.resize(kept);
  r.settings.outside = std::move(outside);
  return r;
}

std::vector<std::string> WriteSection(const Settings& s) {
  std::vector<std::string> out;
  // Kept text stands alone when every setting is at its default, unless it holds a start line
  // (of a second section, read as text): a section before it keeps that one from being read.
  const bool holds_start = std::any_of(s.outside.begin(), s.outside.end(), [](const std::string& l) {
    return marker(trim(without_bom(l))) == Marker::kStart;
  });
  if (s.IsDefault() && !holds_start) return s.outside;
  out.emplace_back(kSectionStart);
  // The version written is never lower than this version's kVersion.
  out.push_back("version = " + std::to_string(std::max(s.version, kVersion)));
  if (s.method_set != MethodSet::kFhwa1999)
    out.push_back("method_set = " + std::string(MethodSetName(s.method_set)));
  if (s.scour_depth != 0) out.push_back("scour_depth = " + FormatNumber(s.scour_depth));
  if (s.compare_method_sets) out.push_back("compare_method_sets = 1");
  if (s.gec10_evaluation != Evaluation::kPerStep)
    out.push_back("gec10.evaluation = " + std::string(EvaluationName(s.gec10_evaluation)));
  if (s.gec10_round_phi) out.push_back("gec10.round_phi = 1");
  // Layers come out in the map's ascending order of layer number, whatever the order in which they
  // were read.
  for (const auto& [n, L] : s.layers) {
    const std::string k = "layer." + std::to_string(n) + ".";
    if (L.sand_m) out.push_back(k + "sand_m = " + FormatNumber(*L.sand_m));
    if (L.strength_test) out.push_back(k + "strength_test = " + std::string(StrengthTestName(*L.strength_test)));
    if (L.rock_c) out.push_back(k + "rock_c = " + FormatNumber(*L.rock_c));
  }
  for (const DocumentField& f : kDocumentFields)
    if (const std::string& t = s.document.*f.member; !t.empty())
      out.push_back("report." + std::string(f.key) + " = " + EscapeText(t));
  if (s.loads.service) out.push_back("load.service = " + FormatNumber(*s.loads.service));
  if (s.loads.factored) out.push_back("load.factored = " + FormatNumber(*s.loads.factored));
  if (s.loads.tolerable_movement)
    out.push_back("load.tolerable_movement = " + FormatNumber(*s.loads.tolerable_movement));
  for (const Entry& e : s.other) out.push_back(e.key + " = " + e.value);
  out.emplace_back(kSectionEnd);
  // Kept outside text always follows the end line, so it is never read back as part of the
  // section.
  out.insert(out.end(), s.outside.begin(), s.outside.end());
  return out;
}

std::string Describe(const Problem& p) { return "line " + std::to_string(p.line) + ": " + p.text; }

// Joins the problems one per line; an empty list gives an empty string.
std::string Describe(const std::vector<Problem>& problems) {
  std::string s;
  for (const Problem& p : problems) {
    if (!s.empty()) s += '\n';
    s += Describe(p);
  }
  return s;
}

std::string FormatNumber(double v) {
  // Infinities and NaN are written as "0".
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // to_chars without a format writes the shortest text that from_chars reads back as the same
  // double.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = trim(text);
  // One leading '+' is removed, because from_chars does not accept it.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so "1.5x" is refused; out-of-range values, "inf" and "nan" are
  // refused as well.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string_view MethodSetName(MethodSet m) {
  // Any value other than kGec10_2018 is named as the first entry of kMethodSetNames.
  return kMethodSetNames[m == MethodSet::kGec10_2018 ? 1 : 0];
}

std::string_view EvaluationName(Evaluation e) {
  return kEvaluationNames[e == Evaluation::kLayerMean ? 1 : 0];
}

std::string_view StrengthTestName(StrengthTest t) {
  const int i = static_cast<int>(t) - 1;
  // A code outside 1 to 3 falls back to the first name.
  return kStrengthTestNames[i >= 0 && i < 3 ? i : 0];
}

}  // namespace korva::settings
