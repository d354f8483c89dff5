// The advisory lock of a run's files (see lock_file in records.h).

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/records/records.h"

namespace orven::rec {
namespace {

int g_lock_fd = -1;

}  // namespace

LockResult lock_file(std::string_view name) {
  unlock_file();
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  const std::string path(name.substr(0, n));
  if (path.empty()) return LockResult::not_taken;
  // Not created when missing; O_NONBLOCK: a pipe in its place is not waited for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LockResult::not_taken;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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
  g_lock_fd = fd;
  return LockResult::locked;
}

void unlock_file() {
  if (g_lock_fd < 0) return;
  // Closing the descriptor releases the lock.
  ::close(g_lock_fd);
  g_lock_fd = -1;
}

}  // namespace orven::rec
