// Feeds arbitrary bytes to the frame reader, in pieces whose sizes the input chooses, and
// decodes every frame it yields as the process would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "byte_stream.h"
#include "frame_reader.h"
#include "inbound_event.h"

namespace {

class FuzzSource final : public corvane::ByteSource {
 public:
  FuzzSource(const uint8_t* data, size_t size, size_t piece) : data_(data), size_(size), piece_(piece) {}
  Chunk read(char* buffer, size_t capacity) override {
    size_t n = std::min({capacity, piece_, size_ - pos_});
    std::copy(data_ + pos_, data_ + pos_ + n, buffer);
    pos_ += n;
    return Chunk{n, 0};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t piece_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = static_cast<size_t>(data[0]) * 64 + 1;
  FuzzSource source(data + 1, size - 1, piece);
  corvane::FrameReader reader(source);
  for (;;) {
    auto frame = reader.read_frame();
    if (!frame.ok()) {
      std::string text;
      frame.error().write_debug(text);
      break;
    }
    auto event = corvane::decode_inbound_event(frame.value().body);
    std::string text;
    if (event.ok()) {
      event.value().write_debug(text, /*pretty=*/true);
    } else {
      event.error().write_debug(text);
    }
  }
  return 0;
}
