/*
 * Writes buffered lines to an owned file, to stdout, or to a file created only at its first line;
 * read_lines reads a whole file and splits it with split_lines. Failed writes, flushes and closes
 * set failed_, which only a successful open clears.
 */
#include "text_file.h"

#include "text_lines.h"

#include <cerrno>
#include <sys/stat.h>

namespace korva {

bool TextFile::open(const std::string& path) {
  close();
  path_ = path;
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  file_ = f;
  owns_ = true;
  failed_ = false;
  return true;
}

void TextFile::open_on_write(const std::string& path) {
  close();
  path_ = path;
  pending_ = !path.empty();
}

void TextFile::attach_stdout() {
  close();
  file_ = stdout;
  owns_ = false;
  path_.clear();
}

void TextFile::close() {
  pending_ = false;
  if (!file_) return;
  if (owns_) {
    if (std::fclose(file_) != 0) failed_ = true;
  } else {
    std::fflush(file_);
  }
  file_ = nullptr;
  owns_ = false;
}

void TextFile::line(std::string_view text) {
  if (pending_) {
    pending_ = false;
    // A pending file is created here; if that fails, failed_ is set and the line is dropped.
    if (!open(path_)) failed_ = true;
  }
  if (!file_) return;
  // An empty text still writes its line end.
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    failed_ = true;
  if (std::fputc('\n', file_) == EOF) failed_ = true;
}

void TextFile::flush() {
  if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
  // The output is emptied even when reading fails.
  lines.clear();
  if (path.empty()) return false;
  struct stat st {};
  // A missing path or a directory is refused before any open.
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[1 << 15];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;

  lines = split_lines(text);
  return true;
}

}  // namespace korva
