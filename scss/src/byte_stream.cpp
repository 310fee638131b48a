/*
 * Turns the raw read and write calls of a descriptor into calls that hide interruptions and short
 * writes and report a failure as an errno value. The pipe's capacity is asked for once, in the
 * constructor, so a pipe has to be widened before its FdSource is built for larger reads to
 * follow.
 */
#include "byte_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {

namespace {

// The pipe's capacity, or 0 for a descriptor that is no pipe.
size_t pipe_capacity(int fd) {
#ifdef F_GETPIPE_SZ
  const int size = fcntl(fd, F_GETPIPE_SZ);
  return size > 0 ? static_cast<size_t>(size) : 0;
#else
  (void)fd;
  return 0;
#endif
}

}  // namespace

FdSource::FdSource(int fd) : fd_(fd) {
  const size_t capacity = pipe_capacity(fd);
  read_size_ = capacity ? capacity : kWidePipeSize;
}

void widen_pipe(int fd) {
#ifdef F_SETPIPE_SZ
  const size_t capacity = pipe_capacity(fd);
  if (capacity != 0 && capacity < kWidePipeSize) (void)fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kWidePipeSize));
#else
  (void)fd;
#endif
}

ByteSource::Chunk FdSource::read(char* buffer, size_t capacity) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return Chunk{static_cast<size_t>(n), 0};
    if (errno != EINTR) return Chunk{0, errno};
  }
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A short write leaves the unsent tail: of 10 bytes with 4 taken, the next turn offers 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace corvane
