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

  // What one read is worth asking for when many bytes are expected.
  static constexpr size_t kDefaultReadSize = size_t{1} << 16;

  virtual ~ByteSource() = default;
  // Reads at most `capacity` bytes into `buffer` (capacity > 0).
  virtual Chunk read(char* buffer, size_t capacity) = 0;
  // The most bytes one read can be expected to give: asking for more would only prepare room
  // that the read leaves unfilled.
  virtual size_t read_size() const { return kDefaultReadSize; }
};

// Reads a file descriptor, retrying reads that a signal interrupted.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd);
  Chunk read(char* buffer, size_t capacity) override;
  // A pipe's capacity; for anything else, which a read drains as far as asked, kWidePipeSize.
  size_t read_size() const override { return read_size_; }

 private:
  int fd_;
  size_t read_size_;
};

// The pipe buffer asked for on standard input and output: a frame of a megabyte then crosses in
// one write and one read, not in sixteen turns of writer and reader, each of which wakes the
// other process (which on a virtual machine costs far more than copying the bytes).
inline constexpr size_t kWidePipeSize = size_t{1} << 20;

// Asks for a buffer of kWidePipeSize if the descriptor is a pipe with a smaller one. Refused
// above the system's limit for pipes; the buffer then stays as it is.
void widen_pipe(int fd);

// Writes all bytes to a file descriptor, retrying short and interrupted writes. Returns 0 or
// the errno of the failed write.
int write_all(int fd, std::string_view bytes);

}  // namespace corvane
