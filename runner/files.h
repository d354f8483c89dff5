#pragma once
// The runner's small file helpers and the control-file lines it reads back.
// Only regular files are read or written here: a name in Names.dat may
// stand for a pipe (whose open waits for the other end) or a device such as
// /dev/zero (which never ends), and the runner must not hang on either.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orven::runner {

namespace fs = std::filesystem;

// Control-file lines the runner reads back.
constexpr int FIRST_NAME_LINE = 5;
constexpr int LAST_NAME_LINE = 25;
constexpr int LINE_REPORT = 6;
constexpr int LINE_RUN_LOG = 9;
constexpr int LINE_STATUS = 10;
constexpr int LINE_PROGRESS = 12;
constexpr int LINE_STOP_REQUEST = 17;

bool regular_or_missing(const fs::path& p);
// The content of a regular file; "" for anything else.
std::string read_file(const fs::path& p);
bool write_text_file(const fs::path& p, const std::string& text);

std::vector<std::string> split_lines(const std::string& text);
std::string trim_right(std::string s);
std::string trim(std::string s);

// Control-file line n (1-based), without trailing blanks; "" when absent.
std::string control_line(const std::vector<std::string>& lines, int n);

// Writes the whole text to a file descriptor in one write where it can, so
// that a line never mixes with another writer's.
void write_all(int fd, const std::string& text);

// What tells whether a run wrote a file: its inode, size and time of the
// last change (none for a missing name or anything but a regular file).
struct FileStamp {
  bool regular = false;
  ino_t ino = 0;
  off_t size = 0;
  long long sec = 0, nsec = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp file_stamp(const std::string& name);

}  // namespace orven::runner
