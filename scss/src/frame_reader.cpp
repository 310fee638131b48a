#include "frame_reader.h"

#include <algorithm>

#include <tovin/prefault.h>

#include "byte_stream.h"
#include "huge_pages.h"

namespace corvane {

using protocol::WireError;

namespace {

// Room this large that is new to the process is mapped in one call before it is filled.
constexpr size_t kMappedAheadFrom = size_t{256} << 10;

// Gives a body that will hold `size` bytes room for more of them: the whole of them up to the
// cap, past it twice what it holds. A large body is filled from end to end, so its unfilled
// room may take huge pages, and is mapped at once unless the allocator handed out memory that
// is mapped already (its last page tells).
void reserve_body(std::string& body, uint64_t size) {
  const uint64_t room = std::max<uint64_t>(FrameReader::kReservedBodySize, uint64_t{body.capacity()} * 2);
  body.reserve(static_cast<size_t>(std::min(size, room)));
  const size_t filled_up_to = static_cast<size_t>(std::min<uint64_t>(size, body.capacity()));
  char* const unfilled = body.data() + body.size();
  const size_t unfilled_size = filled_up_to - body.size();
  advise_huge_pages(unfilled, unfilled_size);
  if (unfilled_size >= kMappedAheadFrom && !tovin::page_is_mapped(unfilled + unfilled_size - 1)) {
    tovin::prefault_pages(unfilled, unfilled_size);
  }
}

}  // namespace

FrameReader::FrameReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique<char[]>(kBufferSize)) {}

FrameReader::~FrameReader() = default;

bool FrameReader::refill() {
  ByteSource::Chunk chunk = source_.read(buffer_.get(), kBufferSize);
  pos_ = 0;
  end_ = chunk.size;
  error_ = chunk.error;
  return chunk.size > 0;
}

HostStatus FrameReader::read_header_varint(uint64_t& value, uint64_t& encoded_size) {
  uint64_t result = 0;
  for (int i = 0; i < 10; ++i) {
    if (pos_ == end_ && !refill()) {
      return error_ ? HostError::os(error_) : HostError::wire(WireError::UnexpectedEof);
    }
    auto b = static_cast<uint8_t>(buffer_[pos_++]);
    if (i == 9 && b > 1) return HostError::wire(WireError::IncorrectVarint);
    result |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
    if (b < 0x80) {
      value = result;
      encoded_size = static_cast<uint64_t>(i) + 1;
      return {};
    }
  }
  return HostError::wire(WireError::IncorrectVarint);
}

HostStatus FrameReader::read_body(uint64_t size, std::string& body) {
  body.clear();
  reserve_body(body, size);
  // Past the buffer's size the body is read straight into itself, each piece zero-filled only
  // just before the read that fills it. A piece is what one read may give, but no more than
  // twice what the last read gave: a writer that sends small pieces makes small reads, not
  // room prepared again and again for bytes that do not come.
  size_t direct_read = source_.read_size();
  while (body.size() < size) {
    // Only a body past the cap fills what it holds before it is whole.
    if (body.size() == body.capacity()) reserve_body(body, size);
    size_t remaining = static_cast<size_t>(std::min<uint64_t>(size, body.capacity()) - body.size());
    if (pos_ == end_) {
      if (remaining >= kBufferSize && direct_read >= kBufferSize) {
        size_t want = std::min(remaining, direct_read);
        size_t old = body.size();
        body.resize(old + want);
        ByteSource::Chunk chunk = source_.read(body.data() + old, want);
        body.resize(old + chunk.size);
        if (chunk.error) return HostError::os(chunk.error).reading_body();
        if (chunk.size == 0) return HostError::io(IoKind::Other, "failed to read whole buffer");
        direct_read = std::min(source_.read_size(), 2 * chunk.size);
        continue;
      }
      if (!refill()) {
        if (error_) return HostError::os(error_).reading_body();
        return HostError::io(IoKind::Other, "failed to read whole buffer");
      }
      // A full buffer: the pieces are large again.
      if (end_ == kBufferSize) direct_read = std::min(source_.read_size(), 2 * kBufferSize);
    }
    size_t take = std::min(end_ - pos_, remaining);
    body.append(buffer_.get() + pos_, take);
    pos_ += take;
  }
  return {};
}

HostResult<FrameHeader> FrameReader::read_header() {
  uint64_t length = 0, length_size = 0;
  CORVANE_TRY(read_header_varint(length, length_size));
  FrameHeader header;
  uint64_t id_size = 0;
  CORVANE_TRY(read_header_varint(header.compilation_id, id_size));
  // The id's bytes as they were read count, not the id's shortest encoding.
  if (length < id_size) return HostError::wire(WireError::TruncatedMessage);
  header.body_size = length - id_size;
  if (header.body_size > kMaxBodySize) return HostError::wire(WireError::MessageTooLarge);
  return header;
}

HostResult<RawFrame> FrameReader::read_frame() {
  const FrameHeader header = CORVANE_TRY(read_header());
  RawFrame frame;
  frame.compilation_id = header.compilation_id;
  CORVANE_TRY(read_body(header.body_size, frame.body));
  return frame;
}

}  // namespace corvane
