#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "byte_stream.h"
#include "frame_reader.h"
#include "wire_builder.h"

namespace corvane::frame_reader_test {
namespace {

using corvane::wire_test::bytes;
using corvane::wire_test::frame;
using corvane::wire_test::varint;

// Hands out the input in pieces of at most `chunk` bytes, then an error or the end; it may
// claim that a read gives more than it does.
class MemorySource final : public ByteSource {
 public:
  MemorySource(std::string data, size_t chunk, int error_at_end = 0, size_t claimed_read_size = kDefaultReadSize)
      : data_(std::move(data)), chunk_(chunk), error_at_end_(error_at_end), claimed_read_size_(claimed_read_size) {}
  size_t read_size() const override { return claimed_read_size_; }
  Chunk read(char* buffer, size_t capacity) override {
    ++reads;
    if (pos_ == data_.size()) return Chunk{0, error_at_end_};
    size_t n = std::min({capacity, chunk_, data_.size() - pos_});
    data_.copy(buffer, n, pos_);
    pos_ += n;
    return Chunk{n, 0};
  }
  int reads = 0;

 private:
  std::string data_;
  size_t pos_ = 0;
  size_t chunk_;
  int error_at_end_;
  size_t claimed_read_size_;
};

std::string debug_of(const HostError& e) {
  std::string out;
  e.write_debug(out);
  return out;
}

TEST(FrameReader, ConsecutiveFramesFromOneRead) {
  MemorySource source(frame(1, "ab") + frame(2, "") + frame(3, "c"), 1 << 20);
  FrameReader reader(source);
  for (auto [id, body] : {std::pair<uint64_t, std::string>{1, "ab"}, {2, ""}, {3, "c"}}) {
    auto f = reader.read_frame();
    ASSERT_TRUE(f.ok()) << debug_of(f.error());
    EXPECT_EQ(f.value().compilation_id, id);
    EXPECT_EQ(f.value().body, body);
  }
  EXPECT_EQ(source.reads, 1);  // the later frames came from the buffer
  auto end = reader.read_frame();
  ASSERT_FALSE(end.ok());
  EXPECT_EQ(debug_of(end.error()), "WireError(UnexpectedEof)");
}

TEST(FrameReader, BodiesAcrossReadsAndBufferBoundaries) {
  // Bodies around the buffer size and far beyond it, delivered in awkward pieces, also by a
  // source whose reads give less than it claims.
  for (size_t size : {size_t{0}, size_t{8191}, size_t{8192}, size_t{8193}, size_t{200000}}) {
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{10000}, size_t{1} << 20}) {
      for (size_t claimed : {ByteSource::kDefaultReadSize, size_t{1} << 20}) {
        if (chunk == 1 && size > 10000) continue;
        std::string body(size, '\0');
        for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 31);
        MemorySource source(frame(9, body) + frame(10, "tail"), chunk, 0, claimed);
        FrameReader reader(source);
        auto f = reader.read_frame();
        ASSERT_TRUE(f.ok()) << size << "/" << chunk << "/" << claimed;
        EXPECT_EQ(f.value().body, body) << size << "/" << chunk << "/" << claimed;
        auto g = reader.read_frame();
        ASSERT_TRUE(g.ok());
        EXPECT_EQ(g.value().body, "tail");
      }
    }
  }
}

TEST(FrameReader, HeaderEdgeCases) {
  struct Case {
    const char* name;
    std::string input;
    uint64_t id;
    std::string body;
    std::string error;  // empty: the frame is read
  };
  const Case cases[] = {
      {"empty body", bytes({0x01, 0x00}), 0, "", ""},
      {"id of 2^63 takes ten bytes", frame(uint64_t{1} << 63, "xy"), uint64_t{1} << 63, "xy", ""},
      // The id 0 written in two bytes: the body is the length less the bytes as read.
      {"padded id", bytes({0x03, 0x80, 0x00, 'z'}), 0, "z", ""},
      {"length 0", bytes({0x00, 0x00}), 0, "", "WireError(TruncatedMessage)"},
      {"length below the id's size", bytes({0x01, 0x80, 0x01}), 0, "", "WireError(TruncatedMessage)"},
      {"end inside the length", bytes({0x80}), 0, "", "WireError(UnexpectedEof)"},
      {"end inside the id", bytes({0x05, 0x80}), 0, "", "WireError(UnexpectedEof)"},
      {"eleven-byte length", std::string(10, '\x80') + bytes({0x00}), 0, "", "WireError(IncorrectVarint)"},
      {"end inside the body", bytes({0x05, 0x01, 'a'}), 0, "",
       "Custom { kind: Other, error: \"failed to read whole buffer\" }"},
      // Lengths that cannot be allocated are refused, not trusted.
      {"2^31 body", varint((uint64_t{1} << 31) + 1) + bytes({0x01}), 0, "", "WireError(MessageTooLarge)"},
      {"2^64 - 1 length", varint(UINT64_MAX) + bytes({0x01}), 0, "", "WireError(MessageTooLarge)"},
  };
  for (const Case& c : cases) {
    MemorySource source(c.input, 3);
    FrameReader reader(source);
    auto f = reader.read_frame();
    if (c.error.empty()) {
      ASSERT_TRUE(f.ok()) << c.name << ": " << debug_of(f.error());
      EXPECT_EQ(f.value().compilation_id, c.id) << c.name;
      EXPECT_EQ(f.value().body, c.body) << c.name;
    } else {
      ASSERT_FALSE(f.ok()) << c.name;
      EXPECT_EQ(debug_of(f.error()), c.error) << c.name;
      EXPECT_FALSE(f.error().fatal_body_read()) << c.name;
    }
  }
}

// A made-up body: each 4 KiB block holds one byte value, different for neighbouring blocks, so
// a piece out of place shows. Blocks are filled and checked whole: the tests run unoptimised.
constexpr size_t kPatternBlock = 4096;
char pattern_byte(size_t offset) { return static_cast<char>(offset / kPatternBlock * 37 + 1); }

// A frame of `size` made-up body bytes, then the end.
class PatternFrameSource final : public ByteSource {
 public:
  explicit PatternFrameSource(size_t size) : header_(varint(size + 1) + bytes({0x07})), size_(size) {}
  Chunk read(char* buffer, size_t capacity) override {
    size_t n = 0;
    for (; n < capacity && pos_ < header_.size(); ++n) buffer[n] = header_[pos_++];
    while (n < capacity && pos_ < header_.size() + size_) {
      const size_t offset = pos_ - header_.size();
      const size_t run = std::min({capacity - n, kPatternBlock - offset % kPatternBlock, size_ - offset});
      std::memset(buffer + n, pattern_byte(offset), run);
      n += run;
      pos_ += run;
    }
    return Chunk{n, 0};
  }

 private:
  std::string header_;
  size_t size_;
  size_t pos_ = 0;
};

TEST(FrameReader, BodyIsReservedOnceUpToTheCapAndGrowsPastIt) {
  // Up to the cap the body is allocated at its size before its bytes arrive, never copied to a
  // larger one while it fills; past the cap it grows as they come. The bytes arrive whole.
  for (size_t size : {size_t{200000}, FrameReader::kReservedBodySize + 100000}) {
    PatternFrameSource source(size);
    FrameReader reader(source);
    auto f = reader.read_frame();
    ASSERT_TRUE(f.ok()) << size;
    const std::string& body = f.value().body;
    ASSERT_EQ(body.size(), size);
    size_t wrong_blocks = 0;
    char expected[kPatternBlock];
    for (size_t offset = 0; offset < size; offset += kPatternBlock) {
      const size_t run = std::min(kPatternBlock, size - offset);
      std::memset(expected, pattern_byte(offset), run);
      wrong_blocks += std::memcmp(body.data() + offset, expected, run) != 0;
    }
    EXPECT_EQ(wrong_blocks, 0u) << size;
    if (size <= FrameReader::kReservedBodySize) {
      EXPECT_LT(body.capacity(), size + size / 8);
    }
  }
}

TEST(FrameReader, LargeClaimedLengthGrowsOnlyWithTheBytesThatArrive) {
  // A header that claims 2 GiB less one byte and then ends: an error, after reserving no more
  // than the cap and touching little of it.
  MemorySource source(varint(2147483647) + bytes({0x01}) + std::string(100, 'a'), 1 << 20);
  FrameReader reader(source);
  auto f = reader.read_frame();
  ASSERT_FALSE(f.ok());
  EXPECT_EQ(f.error().io_kind(), IoKind::Other);
}

TEST(FrameReader, OperatingSystemErrors) {
  // Inside the header: an ordinary error result.
  MemorySource header(bytes({0x05}), 1, EIO);
  FrameReader header_reader(header);
  auto h = header_reader.read_frame();
  ASSERT_FALSE(h.ok());
  EXPECT_FALSE(h.error().fatal_body_read());
  EXPECT_EQ(h.error().os_code(), EIO);

  // Inside the body: marked so that the process ends.
  for (size_t body_size : {size_t{3}, size_t{20000}}) {
    MemorySource body(varint(body_size + 1) + bytes({0x01, 'a'}), 1 << 20, EIO);
    FrameReader body_reader(body);
    auto b = body_reader.read_frame();
    ASSERT_FALSE(b.ok());
    EXPECT_TRUE(b.error().fatal_body_read());
    std::string text;
    b.error().write_text(text);
    EXPECT_EQ(text, "Input/output error (os error 5)");
  }
}

TEST(FdSource, ReadsAsMuchAsAWidenedPipeHolds) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(FdSource(fds[0]).read_size(), size_t(fcntl(fds[0], F_GETPIPE_SZ)));
  widen_pipe(fds[0]);
  // The frame below fits only a widened pipe: with a narrower one the write would wait forever.
  ASSERT_EQ(FdSource(fds[0]).read_size(), kWidePipeSize);
  // A frame of nearly a megabyte goes in with one write and is read whole.
  const std::string body(kWidePipeSize - 16, 'x');
  const std::string bytes = frame(3, body);
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fds[1]);
  FdSource source(fds[0]);
  FrameReader reader(source);
  auto f = reader.read_frame();
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.value().body, body);
  close(fds[0]);
}

}  // namespace
}  // namespace corvane::frame_reader_test
