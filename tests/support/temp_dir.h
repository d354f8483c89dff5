#pragma once
// A folder of its own for a test under the system's temporary folder (or in
// memory, where the machine has a file system there), removed with all it
// holds when the object goes (kept, to look at, when the environment
// variable ORVEN_KEEP_TEST_FILES is set), and whole-file reads and writes.

#include <filesystem>
#include <string>
#include <string_view>

namespace orven::test {

namespace fs = std::filesystem;

class TempDir {
 public:
  // In memory: for runs whose many flushes of the run log to disk would
  // cost most of their time on a disk.
  enum class Where { temporary, memory };

  // A fresh, empty folder named for the tag (a unique name: two objects
  // never share one, in one process or across processes).
  explicit TempDir(std::string_view tag = "test", Where where = Where::temporary);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  // Removes all the folder holds, leaving it empty.
  void clear() const;
  fs::path operator/(const fs::path& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The bytes of a file; "" when it is missing.
std::string read_file(const fs::path& p);

// Whether a line of an output file is the stamp's date and time line, which
// differs from run to run.
bool is_date_stamp_line(std::string_view line);

// Writes the bytes, replacing the file.
void write_file(const fs::path& p, std::string_view content);

}  // namespace orven::test
