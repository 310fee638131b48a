#pragma once
// WireWriter: appends protobuf wire format to a byte string, messages sized beforehand.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/wire_format.h"

namespace corvane::protocol {

// A long text of a message left out of the bytes written: it belongs after the first `at` bytes.
struct WireSplice {
  size_t at;
  std::string_view bytes;
};

// Appends protobuf wire format to a byte string. The caller sizes the message first (the
// size pass records every nested message's size), so `out` is reserved once and the length
// prefixes are known when they are written.
class WireWriter {
 public:
  explicit WireWriter(std::string& out) : out_(out) {}
  // Texts of kSpliceFrom bytes or more are not copied into `out` but listed in `splices`, in
  // order, so that a large answer can be written from where it already is.
  WireWriter(std::string& out, std::vector<WireSplice>& splices) : out_(out), splices_(&splices) {}

  static constexpr size_t kSpliceFrom = size_t{64} << 10;

  // Most varints of a message, its tags among them, take one byte.
  void write_varint(uint64_t v) {
    if (v < 0x80) {
      out_ += static_cast<char>(v);
    } else {
      write_long_varint(v);
    }
  }
  void write_tag(uint32_t number, WireType type) { write_varint(tag(number, type)); }
  void write_fixed32(uint32_t v);
  void write_fixed64(uint64_t v);
  void write_raw(std::string_view bytes) {
    if (splices_ && bytes.size() >= kSpliceFrom) {
      splices_->push_back({out_.size(), bytes});
    } else {
      out_.append(bytes);
    }
  }

  // Whole fields.
  void write_uint32_field(uint32_t number, uint32_t v) {
    write_tag(number, WireType::Varint);
    write_varint(v);
  }
  // An enumeration or int32: negative numbers take ten bytes, as protobuf sign-extends them.
  void write_enum_field(uint32_t number, int32_t v) {
    write_tag(number, WireType::Varint);
    write_varint(static_cast<uint64_t>(static_cast<int64_t>(v)));
  }
  void write_bool_field(uint32_t number, bool v) {
    write_tag(number, WireType::Varint);
    write_varint(v ? 1 : 0);
  }
  void write_double_field(uint32_t number, double v);
  void write_bytes_field(uint32_t number, std::string_view bytes) {
    write_tag(number, WireType::LengthDelimited);
    write_varint(bytes.size());
    write_raw(bytes);
  }
  // Tag and length of a nested message whose fields follow.
  void begin_message_field(uint32_t number, uint64_t size) {
    write_tag(number, WireType::LengthDelimited);
    write_varint(size);
  }

 private:
  void write_long_varint(uint64_t v);

  std::string& out_;
  std::vector<WireSplice>* splices_ = nullptr;
};

// Sizes for the size pass.
constexpr uint64_t tag_size(uint32_t number) { return varint_size(tag(number, WireType::Varint)); }
constexpr uint64_t bytes_field_size(uint32_t number, uint64_t length) {
  return tag_size(number) + varint_size(length) + length;
}

}  // namespace corvane::protocol
