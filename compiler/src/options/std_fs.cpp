/*
 * Answers path questions with stat() and reads or resolves files through POSIX calls, returning
 * errno as an OsError. The two type tests have no error channel: a failed stat(), whatever its
 * cause, gives false.
 */
#include "options/std_fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tovin {
namespace {

bool stat_mode(const std::string& path, mode_t& mode) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  mode = st.st_mode;
  return true;
}

}  // namespace

bool StdFs::is_dir(const std::string& path) {
  mode_t mode;
  return stat_mode(path, mode) && S_ISDIR(mode);
}

bool StdFs::is_file(const std::string& path) {
  mode_t mode;
  return stat_mode(path, mode) && S_ISREG(mode);
}

OsResult<std::string> StdFs::read(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return OsError::from_errno(errno);

  std::string contents;
  struct stat st;
  // The size only saves reallocations; the loop below reads until read() returns 0, so a file that
  // has grown or a pipe is still read to its end.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    contents.reserve(static_cast<size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      contents.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first because close() may overwrite errno.
      int err = errno;
      ::close(fd);
      return OsError::from_errno(err);
    }
  }
  ::close(fd);
  return contents;
}

OsResult<std::string> StdFs::canonicalize(const std::string& path) {
  // Given a null buffer, realpath() allocates the result with malloc(), hence the free() after
  // copying.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return OsError::from_errno(errno);
  std::string out(resolved);
  std::free(resolved);
  return out;
}

Rc<Fs> StdFs::shared() {
  // Never destroyed, so options living in static storage can still reach it at exit.
  static auto* instance = new Rc<Fs>(new StdFs());
  return *instance;
}

}  // namespace tovin
