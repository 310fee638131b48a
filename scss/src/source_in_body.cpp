#include "source_in_body.h"

#include <cstdint>
#include <utility>

#include "protocol/unknown_fields.h"
#include "protocol/wire_reader.h"
#include "protocol/wire_writer.h"
#include "tovin/utf8.h"

namespace corvane {

namespace {

using protocol::WireError;
using protocol::WireReader;
using protocol::WireType;

// The fields on the way to the source, all length-delimited: InboundMessage.compile_request,
// CompileRequest.string and StringInput.source.
constexpr uint32_t kCompileRequestTag = protocol::tag(2, WireType::LengthDelimited);
constexpr uint32_t kStringInputTag = protocol::tag(2, WireType::LengthDelimited);
constexpr uint32_t kSourceTag = protocol::tag(1, WireType::LengthDelimited);

bool skip_value(WireReader& r, uint32_t raw_tag) {
  uint64_t scalar = 0;
  uint32_t scalar32 = 0;
  std::string_view bytes;
  switch (static_cast<WireType>(raw_tag & 7)) {
    case WireType::Varint: return r.read_varint(scalar) == WireError::None;
    case WireType::Fixed64: return r.read_fixed64(scalar) == WireError::None;
    case WireType::Fixed32: return r.read_fixed32(scalar32) == WireError::None;
    case WireType::LengthDelimited: return r.read_bytes(bytes) == WireError::None;
    case WireType::StartGroup: {
      protocol::SpecialFields ignored;  // a group is skipped, nothing of it kept
      return r.read_unknown(raw_tag, ignored) == WireError::None;
    }
    case WireType::EndGroup: return false;
  }
  return false;
}

// The contents of the one field of the message with the tag; null when it has none or more
// than one, or does not read.
std::optional<std::string_view> only_field(std::string_view message, int depth, uint32_t wanted) {
  WireReader r(message, depth);
  std::optional<std::string_view> found;
  while (!r.at_end()) {
    uint32_t raw_tag = 0;
    if (r.read_tag(raw_tag) != WireError::None) return std::nullopt;
    if (raw_tag != wanted) {
      if (!skip_value(r, raw_tag)) return std::nullopt;
      continue;
    }
    std::string_view contents;
    if (found || r.read_bytes(contents) != WireError::None) return std::nullopt;
    found = contents;
  }
  return found;
}

// Where the length before a field's contents begins: the byte before the contents ends that
// varint, the bytes before it with the top bit set continue it, and the tag before them ends
// with a byte that has it clear.
const char* length_start(std::string_view contents) {
  const char* p = contents.data() - 1;
  while (static_cast<uint8_t>(p[-1]) & 0x80) --p;
  return p;
}

// A varint at `at` in the bytes: its value and the bytes it takes, or 0 bytes when it does not
// end within them (or within ten bytes).
size_t read_varint_at(std::string_view bytes, size_t at, uint64_t& value) {
  value = 0;
  for (size_t i = 0; i < 10 && at + i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[at + i]);
    value |= uint64_t{b & 0x7Fu} << (7 * i);
    if (b < 0x80) return i + 1;
  }
  return 0;
}

}  // namespace

std::optional<LeadingSource> find_leading_source(std::string_view head, uint64_t body_size) {
  struct Field {
    size_t tag_at, tag_size, length_size;
    uint64_t length;
  };
  Field fields[3];
  size_t at = 0;
  uint64_t end = body_size;  // where the message that holds the next field ends
  const uint32_t wanted[3] = {kCompileRequestTag, kStringInputTag, kSourceTag};
  for (int i = 0; i < 3; ++i) {
    Field& f = fields[i];
    uint64_t tag = 0;
    f.tag_at = at;
    f.tag_size = read_varint_at(head, at, tag);
    if (f.tag_size == 0 || tag != wanted[i]) return std::nullopt;
    at += f.tag_size;
    f.length_size = read_varint_at(head, at, f.length);
    if (f.length_size == 0) return std::nullopt;
    at += f.length_size;
    if (at > end || f.length > end - at) return std::nullopt;
    end = at + f.length;
  }
  LeadingSource place;
  place.offset = at;
  place.size = fields[2].length;
  // The input loses the source and the bytes of its length but one; the request that and what
  // the input's shorter length saves.
  const uint64_t input_size = fields[1].length - fields[2].length - (fields[2].length_size - 1);
  const uint64_t request_size =
      fields[0].length - (fields[1].length - input_size) - (fields[1].length_size - protocol::varint_size(input_size));
  protocol::WireWriter writer(place.head_without_source);
  for (auto [field, size] : {std::pair{fields[0], request_size}, std::pair{fields[1], input_size}, std::pair{fields[2], uint64_t{0}}}) {
    place.head_without_source.append(head.substr(field.tag_at, field.tag_size));
    writer.write_varint(size);
  }
  return place;
}

std::optional<SourceCutFromBody> cut_source_from_body(std::string_view body) {
  const std::optional<std::string_view> request = only_field(body, 0, kCompileRequestTag);
  if (!request) return std::nullopt;
  const std::optional<std::string_view> input = only_field(*request, 1, kStringInputTag);
  if (!input) return std::nullopt;
  const std::optional<std::string_view> source = only_field(*input, 2, kSourceTag);
  if (!source || tovin::find_invalid_utf8(*source) != std::string_view::npos) return std::nullopt;

  // The source field stays, with the length 0 in one byte. The input shrinks by what that
  // leaves out, and the request by that and by the bytes the input's shorter length saves.
  const size_t source_removed = static_cast<size_t>(source->data() + source->size() - length_start(*source)) - 1;
  const uint64_t input_size = input->size() - source_removed;
  const size_t input_length_size = static_cast<size_t>(input->data() - length_start(*input));
  const uint64_t request_size =
      request->size() - source_removed - (input_length_size - protocol::varint_size(input_size));
  SourceCutFromBody cut;
  cut.rest.reserve(body.size() - source_removed);
  protocol::WireWriter writer(cut.rest);
  const char* from = body.data();
  for (auto [message, size] : {std::pair{*request, request_size}, std::pair{*input, input_size}}) {
    cut.rest.append(from, length_start(message));
    writer.write_varint(size);
    from = message.data();
  }
  cut.rest.append(from, length_start(*source));
  writer.write_varint(0);
  cut.rest.append(source->data() + source->size(), body.data() + body.size());
  cut.source = *source;
  return cut;
}

}  // namespace corvane
