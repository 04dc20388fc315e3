// The lines of a text file as every reader of the project file sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korva {

// The lines of `text` without their line ends. A line ends with LF, CR LF or CR alone (the
// ends of the three systems, mixed too); CRs right before an LF belong to that line end
// ("\r\r\n", as a text-mode copy of a CR LF file leaves it). A last line without a line end
// counts, and nothing follows a final line end. A UTF-8 byte order mark at the start of the
// text is not part of the first line.
std::vector<std::string> split_lines(std::string_view text);

}  // namespace korva
