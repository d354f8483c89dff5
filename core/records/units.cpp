// The unit table: opening, closing and positioning files by unit number.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/records/unit_core.h"

namespace orven::rec {
namespace core {
namespace {

Unit g_units[MAX_UNIT + 1];

// Every unit whose write, flush or close failed, once per unit and name: a
// unit closed during the run must not take its failure with it.
constexpr std::size_t MAX_WRITE_FAULTS = 64;
std::vector<WriteFault> g_write_faults;

// Writes made on each unit since the library was loaded, and on all of them.
long long g_writes[MAX_UNIT + 1];
long long g_writes_total = 0;

void count_write(const Unit& u) {
  g_writes[&u - g_units] += 1;
  g_writes_total += 1;
}

Unit& stderr_unit() {
  Unit& u = g_units[STDERR_UNIT];
  if (!u.f) {
    u.f = stderr;
    u.is_stderr = true;
    u.access = Access::write;
    u.name = "stderr";
  }
  return u;
}

// Before writing after a read (or reading after a write) on one stream the
// C library needs a seek or flush in between.
void prepare(Unit& u, bool write) {
  if (u.last_was_write != write) {
    if (!u.is_stderr) std::fseek(u.f, 0, SEEK_CUR);
    u.last_was_write = write;
  }
}

}  // namespace

void note_failure(Unit& u) {
  if (u.failed) return;
  u.failed = true;
  if (u.is_stderr) return;
  const int unit = static_cast<int>(&u - g_units);
  for (const WriteFault& f : g_write_faults)
    if (f.unit == unit && f.name == u.name) return;
  if (g_write_faults.size() < MAX_WRITE_FAULTS) g_write_faults.push_back({unit, u.name});
}

namespace {

void raw_write(Unit& u, const void* data, std::size_t n) {
  if (n == 0) return;
  if (u.access == Access::replace) {
    u.content.append(static_cast<const char*>(data), n);
    return;
  }
  prepare(u, true);
  if (std::fwrite(data, 1, n, u.f) != n) note_failure(u);
  u.at_end = false;
  if (u.may_have_tail && !u.is_stderr) {
    // Records after the one just written are gone, as in a Fortran
    // sequential file: a scratch file rewritten from its start holds no
    // stale records of the earlier pass.
    u.may_have_tail = false;
    long pos = std::ftell(u.f);
    if (std::fflush(u.f) != 0 || pos < 0 || ::ftruncate(::fileno(u.f), pos) != 0) note_failure(u);
  }
}

}  // namespace

Unit& raw_slot(int unit) { return g_units[unit]; }

Unit* find(int unit) {
  if (unit < 0 || unit > MAX_UNIT) return nullptr;
  if (unit == STDERR_UNIT) return &stderr_unit();
  Unit& u = g_units[unit];
  return u.f ? &u : nullptr;
}

std::string& record_text(Unit& u) {
  count_write(u);
  u.record_open = true;
  return u.pending;
}

void put(Unit& u, std::string_view text) { record_text(u).append(text); }

void end_record(Unit& u) {
  count_write(u);
  u.pending.push_back('\n');
  raw_write(u, u.pending.data(), u.pending.size());
  u.pending.clear();
  u.record_open = false;
}

void end_open_record(Unit& u) {
  if (u.record_open) end_record(u);
}

bool next_record(Unit& u, std::string& line) {
  line.clear();
  prepare(u, false);
  int c;
  bool any = false;
  u.overlong = false;
  // The engine is single-threaded: the stream needs no lock per byte.
  while ((c = getc_unlocked(u.f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() >= MAX_RECORD_BYTES) {
      u.overlong = true;
      line.clear();
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
  if (!any) {
    u.at_end = true;
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++u.records;
  u.at_end = false;
  return true;
}

bool next_record_head(Unit& u, std::string& head, std::size_t keep, bool& beyond) {
  head.clear();
  beyond = false;
  prepare(u, false);
  int c;
  bool any = false;
  bool rest = false;        // bytes have gone past the head
  bool pending_cr = false;  // the last byte past the head was a CR
  u.overlong = false;
  while ((c = getc_unlocked(u.f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (head.size() < keep) {
      head.push_back(static_cast<char>(c));
      continue;
    }
    rest = true;
    // A CR counts only when more follows it: the one before the LF is dropped.
    if (pending_cr) beyond = true;
    pending_cr = c == '\r';
    if (c != ' ' && c != '\r') beyond = true;
  }
  if (!any) {
    u.at_end = true;
    return false;
  }
  if (!rest && !head.empty() && head.back() == '\r') head.pop_back();
  ++u.records;
  u.at_end = false;
  return true;
}

void write_bytes(Unit& u, const void* data, std::size_t n) {
  count_write(u);
  raw_write(u, data, n);
}

bool read_bytes(Unit& u, void* data, std::size_t n) {
  if (n == 0) return true;
  prepare(u, false);
  return std::fread(data, 1, n, u.f) == n;
}

long tell(Unit& u) { return std::ftell(u.f); }

void seek(Unit& u, long pos) {
  std::fseek(u.f, pos, SEEK_SET);
  u.last_was_write = false;
}

}  // namespace core

using core::Unit;

namespace {

std::string trim_name(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  return std::string(name.substr(0, n));
}

Unit* slot(int unit) {
  if (unit <= STDERR_UNIT || unit > MAX_UNIT) return nullptr;
  return core::find(unit);
}

}  // namespace

namespace {

// The open for reading: a missing file is created (O_CREAT without O_TRUNC,
// so that a file created by another process in between keeps its content),
// and the kind is tested on the open descriptor (O_NONBLOCK: the open of a
// pipe does not wait for a writer), so nothing can be swapped between the
// test and the use.
std::FILE* open_for_reading(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT)
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_CREAT, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// The open to replace: the flags of an open for writing ("w+") without the
// truncation, so that the open of a pipe does not wait either.
std::FILE* open_for_replacing(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "r+b");
  if (!f) ::close(fd);
  return f;
}

// Writes the n bytes, from the start of the file when at_start; written
// counts those that went through, whether or not all did.
bool write_all(int fd, const char* data, std::size_t n, bool at_start, off_t& written) {
  written = 0;
  while (n > 0) {
    const ssize_t done = at_start ? ::pwrite(fd, data, n, written) : ::write(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    n -= static_cast<std::size_t>(done);
    written += done;
  }
  return true;
}

// The content of a unit opened to replace, written over the file's (see
// open() in records.h). A device or a pipe takes it as it comes.
bool write_replacement(Unit& u) {
  const int fd = ::fileno(u.f);
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const std::string& c = u.content;
  off_t written = 0;
  if (!S_ISREG(st.st_mode)) return write_all(fd, c.data(), c.size(), false, written);
  if (static_cast<off_t>(c.size()) < st.st_size && ::ftruncate(fd, 0) != 0) return false;
  if (write_all(fd, c.data(), c.size(), true, written)) return true;
  // Stopped partway over the old content: cut the old tail off, so that
  // the file holds a start of the new content and nothing of the old after
  // it (best effort: the write has already failed). Where nothing went
  // through, the old content is whole and stays.
  if (written > 0 && written < st.st_size && ::ftruncate(fd, written) != 0) {
    // Nothing more to try: the close reports the failed write all the same.
  }
  return false;
}

}  // namespace

bool open(int unit, std::string_view name, Access access, Form form) {
  if (unit <= STDERR_UNIT || unit > MAX_UNIT) return false;
  close(unit);
  std::string path = trim_name(name);
  if (path.empty()) return false;
  std::FILE* f = access == Access::write     ? std::fopen(path.c_str(), "w+be")
                 : access == Access::append  ? std::fopen(path.c_str(), "a+be")
                 : access == Access::replace ? open_for_replacing(path)
                                             : open_for_reading(path);
  if (!f) return false;
  Unit& u = core::raw_slot(unit);
  u = Unit{};
  u.f = f;
  u.name = path;
  u.access = access;
  u.form = form;
  return true;
}

bool close(int unit) {
  Unit* u = slot(unit);
  if (!u) return true;
  core::end_open_record(*u);
  if (u->access == Access::replace && !write_replacement(*u)) core::note_failure(*u);
  if (std::fflush(u->f) != 0) core::note_failure(*u);
  if (std::fclose(u->f) != 0) core::note_failure(*u);
  const bool ok = !u->failed;
  *u = Unit{};
  return ok;
}

bool close_all() {
  bool ok = true;
  for (int n = 1; n <= MAX_UNIT; ++n)
    if (!close(n)) ok = false;
  return ok;
}

bool is_open(int unit) { return core::find(unit) != nullptr; }

std::string unit_name(int unit) {
  Unit* u = core::find(unit);
  return u ? u->name : std::string();
}

bool write_failed(int unit) {
  Unit* u = core::find(unit);
  return u && u->failed;
}

void rewind(int unit) {
  Unit* u = slot(unit);
  if (!u) return;
  core::end_open_record(*u);
  if (std::fflush(u->f) != 0) core::note_failure(*u);
  core::seek(*u, 0);
  u->records = 0;
  u->at_end = false;
  u->may_have_tail = true;
}

void backspace(int unit) {
  Unit* u = slot(unit);
  if (!u) return;
  core::end_open_record(*u);
  if (std::fflush(u->f) != 0) core::note_failure(*u);
  if (u->at_end) {
    // After the end of the file was read, the first backspace steps back
    // over that end only: the next read meets the end again.
    u->at_end = false;
    return;
  }
  long pos = core::tell(*u);
  if (pos <= 0) return;
  u->may_have_tail = true;
  if (u->form == Form::unformatted) {
    // The 4-byte length that ends the record before the position.
    core::seek(*u, pos - 4);
    std::uint32_t len = 0;
    if (!core::read_bytes(*u, &len, 4) || static_cast<long>(len) + 8 > pos) {
      core::seek(*u, pos);
      return;
    }
    core::seek(*u, pos - 8 - static_cast<long>(len));
  } else {
    // Skip the LF that ends the previous record, then find the one before it.
    long p = pos - 1;
    while (p > 0) {
      core::seek(*u, p - 1);
      int c = std::fgetc(u->f);
      if (c == '\n') break;
      --p;
    }
    core::seek(*u, p);
  }
  if (u->records > 0) --u->records;
}

void flush(int unit) {
  Unit* u = core::find(unit);
  if (!u) return;
  if (std::fflush(u->f) != 0) core::note_failure(*u);
}

void flush_to_disk(int unit) {
  Unit* u = core::find(unit);
  if (!u) return;
  if (std::fflush(u->f) != 0) core::note_failure(*u);
  if (u->is_stderr) return;
  // Data that did not reach the disk is lost; a file that cannot be synced
  // (a device, a pipe) has nothing to lose.
  if (::fsync(::fileno(u->f)) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT))
    core::note_failure(*u);
}

long long writes_made(int unit) {
  return unit < 0 || unit > MAX_UNIT ? 0 : core::g_writes[unit];
}

long long writes_made_total() { return core::g_writes_total; }

long records_read(int unit) {
  Unit* u = core::find(unit);
  return u ? u->records : 0;
}

void set_finite_reals_only(int unit, bool on) {
  if (Unit* u = core::find(unit)) u->finite_only = on;
}

ReadStatus read_record(int unit, std::string& line) {
  Unit* u = core::find(unit);
  if (!u || u->is_stderr) return ReadStatus::error;
  core::end_open_record(*u);
  return core::next_record(*u, line) ? ReadStatus::ok : core::end_or_error(*u);
}

ReadStatus read_record_head(int unit, std::string& head, std::size_t keep, bool& beyond) {
  beyond = false;
  Unit* u = core::find(unit);
  if (!u || u->is_stderr) return ReadStatus::error;
  core::end_open_record(*u);
  return core::next_record_head(*u, head, keep, beyond) ? ReadStatus::ok : ReadStatus::end;
}

const std::vector<WriteFault>& write_faults() { return core::g_write_faults; }

void clear_write_faults() { core::g_write_faults.clear(); }

void reset_for_tests() {
  close_all();
  clear_write_faults();
}

}  // namespace orven::rec
