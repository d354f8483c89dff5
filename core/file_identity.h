#pragma once
// Whether two file names stand for one file: the same path once the working
// directory, ".", ".." and symbolic links are resolved (a link whose target
// does not exist yet included), or the same device and inode where both
// exist (a hard link). Header-only, so that the runner, which loads the
// engine but does not link with it, asks the same question of the same
// names.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace orven {

struct FileIdentity {
  std::string path;  // absolute, resolved as far as the file system allows
  bool exists = false;
  bool char_device = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

inline FileIdentity file_identity(const std::string& name) {
  namespace fs = std::filesystem;
  FileIdentity id;
  std::error_code ec;
  fs::path p = fs::absolute(name, ec);
  // weakly_canonical resolves every link that leads somewhere; a last link
  // whose target is missing is followed by hand (an open for writing would
  // create its target).
  for (int hop = 0; hop < 40; ++hop) {
    fs::path q = fs::weakly_canonical(p, ec);
    if (ec) {
      q = p.lexically_normal();
      ec.clear();
    }
    p = q;
    if (!fs::is_symlink(p, ec)) break;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  ec.clear();
  id.path = p.string();
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    id.exists = true;
    id.char_device = S_ISCHR(st.st_mode);
    id.dev = st.st_dev;
    id.ino = st.st_ino;
  }
  return id;
}

inline bool same_file(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
  return a.path == b.path;
}

}  // namespace orven
