// The advisory lock of a run's files (see HeldLock in records.h).

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/records/records.h"

namespace orven::rec {
namespace {

HeldLock g_run_lock;

}  // namespace

LockResult HeldLock::take(std::string_view name, LockOn on) {
  release();
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  const std::string path(name.substr(0, n));
  if (path.empty()) return LockResult::not_taken;
  // Not created when missing; O_NONBLOCK: a pipe in its place is not waited for.
  const int flags = on == LockOn::folder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return LockResult::not_taken;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !(on == LockOn::folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) {
    ::close(fd);
    return LockResult::not_taken;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockResult::busy : LockResult::not_taken;
  }
  fd_ = fd;
  return LockResult::locked;
}

void HeldLock::release() {
  if (fd_ < 0) return;
  // Closing the descriptor releases the lock.
  ::close(fd_);
  fd_ = -1;
}

LockResult lock_file(std::string_view name) { return g_run_lock.take(name); }

void unlock_file() { g_run_lock.release(); }

}  // namespace orven::rec
