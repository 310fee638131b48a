#pragma once
// The byte source that frames are read from, and whole writes to a file descriptor.
#include <cstddef>
#include <string_view>

namespace corvane {

// Where frames come from: standard input in the process, memory in tests and fuzzing.
class ByteSource {
 public:
  struct Chunk {
    size_t size = 0;  // 0 with error 0: the input has ended
    int error = 0;    // errno of a failed read
  };

  virtual ~ByteSource() = default;
  // Reads at most `capacity` bytes into `buffer` (capacity > 0).
  virtual Chunk read(char* buffer, size_t capacity) = 0;
};

// Reads a file descriptor, retrying reads that a signal interrupted.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  Chunk read(char* buffer, size_t capacity) override;

 private:
  int fd_;
};

// Writes all bytes to a file descriptor, retrying short and interrupted writes. Returns 0 or
// the errno of the failed write.
int write_all(int fd, std::string_view bytes);

}  // namespace corvane
