/*
 * Keeps the runner's file reads and writes to regular files, splits and trims control-file text
 * into 1-based lines, writes whole strings to a descriptor, and stamps files so a run's writes can
 * be detected by comparing stamps taken before and after.
 */
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace orven::runner {

bool regular_or_missing(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  // On a status failure other than a missing name, the type is none, so the name is refused.
  return st.type() == fs::file_type::regular || st.type() == fs::file_type::not_found;
}

std::string read_file(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return {};
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool write_text_file(const fs::path& p, const std::string& text) {
  if (!regular_or_missing(p)) return false;
  // Truncating drops any tail of a longer old file, such as an earlier stop request.
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
  f.flush();
  return static_cast<bool>(f);
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // Turns "a\r\nb" into "a" and "b"; a trailing LF adds no empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = trim_right(std::move(s));
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::string control_line(const std::vector<std::string>& lines, int n) {
  // For example, n = 17 with 12 lines gives "".
  if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return {};
  return trim_right(lines[n - 1]);
}

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Any other error or a zero-byte write gives up, leaving the rest unwritten.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

FileStamp file_stamp(const std::string& name) {
  FileStamp f;
  struct stat st;
  // Returns the default stamp, so two missing names compare equal.
  if (name.empty() || stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return f;
  f.regular = true;
  f.ino = st.st_ino;
  f.size = st.st_size;
  f.sec = st.st_mtim.tv_sec;
  f.nsec = st.st_mtim.tv_nsec;
  return f;
}

}  // namespace orven::runner
