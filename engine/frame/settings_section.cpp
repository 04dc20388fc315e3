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
  for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (s.size() > 40) out += "...";
  return out;
}

// "layer.N.name" split into N and name; false when the key is not of that form.
bool layer_key(std::string_view key, int& n, std::string_view& name) {
  constexpr std::string_view prefix = "layer.";
  if (key.substr(0, prefix.size()) != prefix) return false;
  std::string_view rest = key.substr(prefix.size());
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  int v = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9') return false;
    // A number beyond any layer stays beyond (and never overflows).
    v = std::min(v * 10 + (c - '0'), kMaxLayerNumber + 1);
  }
  n = v;
  name = rest.substr(dot + 1);
  return true;
}

class SectionReader {
 public:
  explicit SectionReader(ReadResult& r) : r_(r) {}

  void problem(std::size_t line, std::string text) {
    if (r_.problems.size() < kMaxProblems) {
      r_.problems.push_back({line, std::move(text)});
    } else if (r_.problems.size() == kMaxProblems) {
      r_.problems.push_back({line, "further problems are not listed"});
    }
  }

  // One "key = value" line (already trimmed, not blank, not a comment).
  void entry(std::size_t line, std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
      problem(line, "\"" + shown(text) + "\" is not of the form key = value");
      return;
    }
    const std::string_view key = trim(text.substr(0, eq));
    const std::string_view value = trim(text.substr(eq + 1));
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
    if (!seen_.insert(canonical).second) {
      problem(line, key_text(key) + " is given twice; the first value is used");
      return;
    }
    known(line, key, value);
  }

  void finish(std::size_t start_line) {
    if (!version_seen_) problem(start_line, "the section has no version line");
  }

 private:
  static std::string key_text(std::string_view key) { return "\"" + std::string(key) + "\""; }

  // A number within [lo, hi]; nullopt (with a problem) otherwise.
  std::optional<double> number(std::size_t line, std::string_view key, std::string_view value,
                               double lo, double hi) {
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
      version_seen_ = true;
      const std::optional<double> v = number(line, key, value, 1, 1e6);
      if (v && *v == std::floor(*v)) s.version = static_cast<int>(*v);
      else if (v) problem(line, "\"version\": " + shown(value) + " is not a whole number");
      return;
    }
    if (key == "method_set") {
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
    if (layer_key(key, n, name) && (name == "sand_m" || name == "strength_test" || name == "rock_c")) {
      if (n < 1 || n > kMaxLayerNumber) {
        problem(line, key_text(key) + ": there is no layer " + std::to_string(n));
        return;
      }
      LayerSettings& L = s.layers[n];
      if (name == "sand_m") {
        if (const auto v = number(line, key, value, kSandMMin, kSandMMax)) L.sand_m = *v;
      } else if (name == "rock_c") {
        if (const auto v = number(line, key, value, kRockCMin, kRockCMax)) L.rock_c = *v;
      } else {
        for (int t = 0; t < 3; ++t)
          if (value == kStrengthTestNames[t]) L.strength_test = static_cast<StrengthTest>(t + 1);
        if (!L.strength_test)
          problem(line, key_text(key) + ": \"" + shown(value) + "\" is none of UU, UC and CIUC");
      }
      if (L.empty()) s.layers.erase(n);
      return;
    }
    s.other.push_back({std::string(key), std::string(value)});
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

std::string EscapeText(std::string_view text) {
  // The first kMaxTextLength bytes, not cutting a UTF-8 character.
  if (text.size() > kMaxTextLength) {
    std::size_t n = kMaxTextLength;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text = text.substr(0, n);
  }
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

ReadResult ReadSection(const std::vector<std::string>& lines, std::size_t first) {
  ReadResult r;
  std::size_t i = first;
  for (; i < lines.size(); ++i)
    if (lines[i].size() <= kMaxLineLength && trim(lines[i]) == kSectionStart) break;
  if (i >= lines.size()) return r;
  r.found = true;
  const std::size_t start = i;
  SectionReader reader(r);
  bool closed = false;
  for (++i; i < lines.size(); ++i) {
    const std::size_t line = i + 1;
    if (i - start > kMaxLines) {
      reader.problem(line, "the section is longer than " + std::to_string(kMaxLines) +
                               " lines; the rest is not read");
      closed = true;  // reported as too long instead
      break;
    }
    if (lines[i].size() > kMaxLineLength) {
      reader.problem(line, "the line is longer than " + std::to_string(kMaxLineLength) + " characters");
      continue;
    }
    const std::string_view text = trim(lines[i]);
    if (text == kSectionEnd) {
      closed = true;
      break;
    }
    if (text.empty() || text.front() == '#') continue;
    reader.entry(line, text);
  }
  reader.finish(start + 1);
  if (!closed) reader.problem(start + 1, "the section has no end line \"" + std::string(kSectionEnd) + "\"");
  return r;
}

std::vector<std::string> WriteSection(const Settings& s) {
  std::vector<std::string> out;
  if (s.IsDefault()) return out;
  out.emplace_back(kSectionStart);
  out.push_back("version = " + std::to_string(std::max(s.version, kVersion)));
  if (s.method_set != MethodSet::kFhwa1999)
    out.push_back("method_set = " + std::string(MethodSetName(s.method_set)));
  if (s.scour_depth != 0) out.push_back("scour_depth = " + FormatNumber(s.scour_depth));
  if (s.compare_method_sets) out.push_back("compare_method_sets = 1");
  if (s.gec10_evaluation != Evaluation::kPerStep)
    out.push_back("gec10.evaluation = " + std::string(EvaluationName(s.gec10_evaluation)));
  if (s.gec10_round_phi) out.push_back("gec10.round_phi = 1");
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
  return out;
}

std::string Describe(const Problem& p) { return "line " + std::to_string(p.line) + ": " + p.text; }

std::string Describe(const std::vector<Problem>& problems) {
  std::string s;
  for (const Problem& p : problems) {
    if (!s.empty()) s += '\n';
    s += Describe(p);
  }
  return s;
}

std::string FormatNumber(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string_view MethodSetName(MethodSet m) {
  return kMethodSetNames[m == MethodSet::kGec10_2018 ? 1 : 0];
}

std::string_view EvaluationName(Evaluation e) {
  return kEvaluationNames[e == Evaluation::kLayerMean ? 1 : 0];
}

std::string_view StrengthTestName(StrengthTest t) {
  const int i = static_cast<int>(t) - 1;
  return kStrengthTestNames[i >= 0 && i < 3 ? i : 0];
}

}  // namespace korva::settings
