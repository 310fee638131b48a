// Decodes arbitrary bytes as an inbound message and as a value. A value that decodes must
// encode into bytes that decode again and encode the same: one round settles the encoding. The
// message decoded from a body it takes over (its source cut out and moved in), and from a body
// read in three parts around a leading source, must be the one decoded from the bytes, or fail
// with the same error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "inbound_event.h"
#include "protocol/debug_writer.h"
#include "protocol/value.h"
#include "protocol/wire_reader.h"
#include "protocol/wire_writer.h"
#include "source_in_body.h"

namespace {

using namespace corvane::protocol;

std::string encode(const Value& v) {
  uint64_t size = compute_size(v);
  std::string out;
  WireWriter w(out);
  write_fields(w, v);
  if (out.size() != size) std::abort();
  return out;
}

void check_value_round_trip(std::string_view bytes) {
  Value first;
  WireReader r(bytes);
  if (merge_from(r, first) != WireError::None) return;
  std::string text;
  DebugWriter d(text, false);
  write_debug(d, first);

  std::string once = encode(first);
  Value second;
  WireReader again(once);
  if (merge_from(again, second) != WireError::None) std::abort();
  if (encode(second) != once) std::abort();
}

void check_same(corvane::HostResult<corvane::InboundEvent>& taken, corvane::HostResult<corvane::InboundEvent>& expected) {
  if (taken.ok() != expected.ok()) std::abort();
  if (expected.ok()) {
    if (!(taken.value().message == expected.value().message)) std::abort();
    return;
  }
  std::string got_text, expected_text;
  taken.error().write_debug(got_text);
  expected.error().write_debug(expected_text);
  if (got_text != expected_text) std::abort();
}

// The body taken over whole, and read in three parts around a leading source.
void check_body_decode(std::string_view bytes, corvane::HostResult<corvane::InboundEvent>& expected) {
  auto taken = corvane::decode_inbound_body(std::string(bytes));
  check_same(taken, expected);
  const std::optional<corvane::LeadingSource> place = corvane::find_leading_source(bytes, bytes.size());
  if (!place) return;
  auto parts = corvane::decode_inbound_parts(*place, bytes.substr(0, place->offset),
                                             std::string(bytes.substr(place->offset, place->size)),
                                             bytes.substr(place->offset + place->size));
  check_same(parts, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto event = corvane::decode_inbound_event(bytes);
  std::string text;
  if (event.ok()) event.value().write_debug(text, /*pretty=*/false);
  check_body_decode(bytes, event);
  check_value_round_trip(bytes);
  return 0;
}
