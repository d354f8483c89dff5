/*
 * Makes uniquely named test folders with mkdtemp, under /dev/shm when memory is asked for and it
 * is a writable directory, otherwise under the system temporary folder, and removes them on
 * destruction. It also gives whole-file binary reads and writes and a stamp-line test.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orven::test {

namespace {

fs::path base_folder(TempDir::Where where) {
  const fs::path shm = "/dev/shm";
  std::error_code ec;
  if (where == TempDir::Where::memory && fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0)
    return shm;
  return fs::temp_directory_path();
}

}  // namespace

TempDir::TempDir(std::string_view tag, Where where) {
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder with mode 0700; for
  // example, tag "run" gives ".../orven-run-" plus six unique characters.
  std::string name = (base_folder(where) / ("orven-" + std::string(tag) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder " + name);
  path_ = name;
}

TempDir::~TempDir() {
  if (std::getenv("ORVEN_KEEP_TEST_FILES") != nullptr) return;
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

void TempDir::clear() const {
  for (const fs::directory_entry& e : fs::directory_iterator(path_)) fs::remove_all(e.path());
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool is_date_stamp_line(std::string_view line) {
  const std::size_t date = line.find("Date:  ");
  return date != std::string_view::npos && line.find("Time:  ", date) != std::string_view::npos;
}

void write_file(const fs::path& p, std::string_view content) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace orven::test
