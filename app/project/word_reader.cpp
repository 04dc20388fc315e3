// Token reader: whole-file loading, word splitting and number conversion.
#include "word_reader.h"

#include "evaluator.h"
#include "frame/text_lines.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace korva::project {
namespace {

constexpr std::string_view kIncomplete = "This file either invalid or incomplete.";
constexpr std::string_view kOutOfRange =
    "The number is out of range (its magnitude exceeds 1.7E+308).";

// Blanks and control characters are trimmed from the ends of a line.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  return s.substr(i);
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

// A word read as a number: the evaluator's decimal reader.
std::optional<double> ParseNumber(std::string_view word) { return ParseDecimal(word); }

// Keeps the line as read and splits it at blanks and tabs only. After each gap the whole run of
// blanks and control characters is skipped, so "  A\t 1.5  " gives the words "A" and "1.5" and
// never an empty word.
TWordContainer SplitLine(std::string_view line) {
  TWordContainer container;
  container.OrigString = std::string(line);
  std::string_view rest = Trim(line);
  while (!rest.empty()) {
    std::size_t gap = rest.find_first_of(" \t");
    if (gap == std::string_view::npos) {
      container.Words.emplace_back(rest);
      break;
    }
    container.Words.emplace_back(rest.substr(0, gap));
    rest = TrimLeft(rest.substr(gap));
  }
  return container;
}

}  // namespace

TWordReader::TWordReader(const std::string& file_name) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // errno is cleared first so that a stale value from an earlier call is never reported; without
  // an error number the message falls back to ENOENT or EIO.
  errno = 0;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(file_name.c_str(), "rb"));
  if (!file) throw EInOutError(std::strerror(errno != 0 ? errno : ENOENT));
  std::string text;
  char buffer[65536];
  for (;;) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, n);
    // A short read ends the loop, both at the end of the file and on an error; ferror tells the
    // two apart below.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) throw EInOutError(std::strerror(errno != 0 ? errno : EIO));
  Load(text);
}

TWordReader TWordReader::FromText(std::string_view text) {
  TWordReader reader;
  reader.Load(text);
  return reader;
}

void TWordReader::Load(std::string_view text) {
  // Lines end at LF, CR LF or CR (split_lines); an empty file is one empty line.
  lines_.clear();
  for (const std::string& line : split_lines(text)) lines_.push_back(SplitLine(line));
  // Guarantees at least one line, so ReadLine and CountWordsLine can take one line from an empty
  // text before reporting it incomplete.
  if (lines_.empty()) lines_.push_back(SplitLine({}));
  line_ = 0;
  item_ = 0;
}

void TWordReader::SeekWord() {
  while (line_ < static_cast<int>(lines_.size()) &&
         item_ >= static_cast<int>(lines_[line_].Words.size())) {
    ++line_;
    item_ = 0;
  }
  if (line_ >= static_cast<int>(lines_.size())) throw EInOutError(std::string(kIncomplete));
}

std::string TWordReader::ReadWord() {
  SeekWord();
  // item_ moves past the word, so FailAt's Item count is the 1-based position of the word just
  // read.
  return lines_[line_].Words[item_++];
}

void TWordReader::FailAt(std::string_view message) const {
  // The word just read is the `item_`-th (1-based) of line `line_` + 1.
  std::string text = "Error on Line " + std::to_string(line_ + 1) + " Item " +
                     std::to_string(item_) + "\r";
  text += message;
  throw EInOutError(text);
}

std::int64_t TWordReader::WordsLeft() const {
  std::int64_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(line_); i < lines_.size(); ++i)
    n += static_cast<std::int64_t>(lines_[i].Words.size());
  // Lines of 3 and 2 words with one word read give 5 - 1 = 4. Past the last line the sum is 0 and
  // nothing is subtracted.
  return line_ < static_cast<int>(lines_.size()) ? n - item_ : n;
}

double TWordReader::ReadFloat() {
  std::optional<double> value = ParseNumber(ReadWord());
  if (!value) FailAt("A floating point number was expected but not found.");
  // A number beyond the range of a double would be stored as infinity and written back
  // as text no reader takes: it is refused here.
  if (!std::isfinite(*value)) FailAt(kOutOfRange);
  return *value;
}

int TWordReader::ReadInteger() {
  std::optional<double> value = ParseNumber(ReadWord());
  // Fractions and values outside the 32-bit range are refused: "3.0" and "1E1" pass, while "2.5"
  // and "2147483648" fail.
  if (!value || *value != std::trunc(*value) || *value < -2147483648.0 || *value > 2147483647.0) {
    FailAt("An integer was expected but not found.");
  }
  return static_cast<int>(*value);
}

void TWordReader::ReadLine(std::string& s) {
  if (line_ >= static_cast<int>(lines_.size())) throw EInOutError(std::string(kIncomplete));
  // The whole line as read is returned, even when some of its words were already taken.
  s = lines_[line_].OrigString;
  ++line_;
  item_ = 0;
}

void TWordReader::ReadWords(std::string& s) {
  s.clear();
  for (;;) {
    SeekWord();
    const std::string& word = lines_[line_].Words[item_];
    // A word that reads as a number ends the text and stays unread. If no number follows, SeekWord
    // throws once the words run out.
    if (ParseNumber(word)) return;
    if (!s.empty()) s += ' ';
    s += word;
    ++item_;
  }
}

int TWordReader::CountWordsLine() {
  if (line_ >= static_cast<int>(lines_.size())) throw EInOutError(std::string(kIncomplete));
  // The current line is counted and skipped even when it holds no word, where ReadWord would pass
  // over it.
  int count = static_cast<int>(lines_[line_].Words.size());
  ++line_;
  item_ = 0;
  return count;
}

std::vector<std::string> TWordReader::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(lines_.size());
  for (const TWordContainer& c : lines_) lines.push_back(c.OrigString);
  return lines;
}

int TWordReader::GetCurrentLineWordCount() const {
  return GetWordCount(line_);
}

int TWordReader::GetWordCount(int i) const {
  // An index outside the lines counts 0 words instead of throwing.
  if (i < 0 || i >= static_cast<int>(lines_.size())) return 0;
  return static_cast<int>(lines_[i].Words.size());
}

}  // namespace korva::project
