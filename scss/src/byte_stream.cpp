#include "byte_stream.h"

#include <unistd.h>

#include <cerrno>

namespace corvane {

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
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace corvane
