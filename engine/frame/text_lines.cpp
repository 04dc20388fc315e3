#include "text_lines.h"

namespace korva {

std::vector<std::string> split_lines(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is one line end, and so is a run of CRs before an LF ("\r\r\n", left by a text-mode
    // copy of a CR LF file); a CR that no LF follows ends a line on its own.
    std::size_t next = end;
    while (next < text.size() && text[next] == '\r') ++next;
    start = next < text.size() && text[next] == '\n' ? next + 1 : end + 1;
  }
  return lines;
}

}  // namespace korva
