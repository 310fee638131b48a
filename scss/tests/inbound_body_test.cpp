/*
 * Compares two ways of decoding an inbound body that reuse the source's buffer with
 * decode_inbound_event, which serves as the reference. Each table body is decoded whole by
 * decode_inbound_body and, where find_leading_source finds the source at its start, again in three
 * parts by decode_inbound_parts. The results must match the reference in value or in error text,
 * and for marked cases the source's address shows that it still uses the buffer it came in. The
 * builders at the top nest protobuf fields by hand.
 */
#include <gtest/gtest.h>

#include "inbound_event.h"
#include "protocol/inbound.h"
#include "source_in_body.h"
#include "wire_builder.h"

namespace corvane::inbound_body_test {
namespace {

using corvane::wire_test::bytes;
using corvane::wire_test::bytes_field;
using corvane::wire_test::varint;
using corvane::wire_test::varint_field;

// A length-delimited field whose length is padded to `length_bytes` bytes, as a writer that
// reserves room for the length before it knows it does.
std::string padded_field(uint32_t number, std::string_view contents, size_t length_bytes) {
  // Each byte but the last carries seven bits, lowest first, with the continuation bit set, even
  // when only zeros remain. A size of 19 in five bytes becomes 93 80 80 80 00. length_bytes must
  // be enough for the size: 200 in one byte would come out as C8, whose set top bit makes a reader
  // go on into the contents.
  std::string length;
  uint64_t v = contents.size();
  for (size_t i = 0; i + 1 < length_bytes; ++i, v >>= 7) length += static_cast<char>(0x80 | (v & 0x7F));
  length += static_cast<char>(v);
  return varint(protocol::tag(number, protocol::WireType::LengthDelimited)) + length + std::string(contents);
}

// These three nest from the outside in: the request is field 2 of the envelope, the string input
// field 2 of the request, the source field 1 of the input. The source abc becomes 12 07 12 05 0A
// 03 followed by its three letters.
std::string compile_request(std::string_view request_fields) { return bytes_field(2, request_fields); }
std::string string_input(std::string_view input_fields) { return bytes_field(2, input_fields); }
std::string source_field(std::string_view text) { return bytes_field(1, text); }

std::string error_text(const HostError& e) {
  std::string out;
  e.write_debug(out);
  return out;
}

std::string event_text(const InboundEvent& e) {
  std::string out;
  e.write_debug(out);
  return out;
}

TEST(InboundBody, DecodesAsTheBodyDecodes) {
  const std::string text = ".a {b: c} .d {e: f}";  // longer than a string holds in place
  const std::string long_text(20000, 'x');         // a three-byte length, two more than the cut leaves
  // The raw bytes add a fixed32, a fixed64 and a group, which the two field builders cannot make,
  // so unknown fields of each wire type are tried.
  const std::string unknowns = varint_field(90, 7) + bytes_field(91, "kept") + bytes({0xAD, 0x05, 1, 2, 3, 4}) +
                               bytes({0xA1, 0x05, 1, 2, 3, 4, 5, 6, 7, 8}) + bytes({0xB3, 0x05, 0x08, 0x01, 0xB4, 0x05});
  // With in_place false the buffer is simply not checked, and the result must still match the
  // reference.
  struct Case {
    const char* name;
    std::string body;
    bool in_place;  // the source is the body's own buffer
  };
  const Case cases[] = {
      {"source, url and importer", compile_request(string_input(source_field(text) + bytes_field(2, "in.scss") +
                                                                bytes_field(4, varint_field(2, 5)))),
       true},
      {"long source before and after other fields",
       compile_request(varint_field(4, 1) + string_input(varint_field(3, 2) + source_field(long_text) +
                                                         bytes_field(2, "u")) + bytes_field(7, "f($a)")) +
           varint_field(99, 1),
       true},
      {"padded lengths", compile_request(string_input(padded_field(1, text, 5)) + padded_field(7, "", 3)), true},
      {"padded lengths around the source",
       padded_field(2, padded_field(2, padded_field(1, long_text, 4), 6), 7), true},
      {"unknown fields at every level",
       unknowns + compile_request(unknowns + string_input(unknowns + source_field(text) + unknowns)), true},
      {"a varint field numbered as the source", compile_request(string_input(varint_field(1, 3) + source_field(text))),
       true},
      {"empty source", compile_request(string_input(source_field(""))), false},
      // Bodies that are decoded as they are.
      {"two sources", compile_request(string_input(source_field("a") + source_field("b"))), false},
      {"two string inputs", compile_request(string_input(source_field("a")) + string_input(bytes_field(2, "u"))), false},
      {"path after the string input", compile_request(string_input(source_field("a")) + bytes_field(3, "/p")), false},
      {"string input after a path", compile_request(bytes_field(3, "/p") + string_input(source_field(text))), true},
      {"two compile requests", compile_request(string_input(source_field("a"))) + compile_request(""), false},
      {"another message after the request",
       compile_request(string_input(source_field("a"))) + bytes_field(7, varint_field(1, 3)), false},
      {"no source", compile_request(string_input(bytes_field(2, "u"))), false},
      {"version request", bytes_field(7, varint_field(1, 3)), false},
      // Bodies that do not decode: the same error.
      {"invalid UTF-8 source", compile_request(string_input(source_field("\xC3("))), false},
      {"invalid UTF-8 after the source", compile_request(string_input(source_field("a") + bytes_field(2, "\xFF"))),
       false},
      {"truncated input", compile_request(string_input(source_field("abc")).substr(0, 5)), false},
      {"truncated body", compile_request(string_input(source_field("abc"))).substr(0, 6), false},
      {"end group at the top", bytes({0x0C}), false},
      {"no message", "", false},
  };
  auto expect_same = [](HostResult<InboundEvent>& got, HostResult<InboundEvent>& expected,
                        const std::string& name) {
    // A failed ASSERT here leaves only the lambda, so the loop tests ok() again before it takes a
    // value.
    ASSERT_EQ(got.ok(), expected.ok()) << name;
    if (!expected.ok()) {
      EXPECT_EQ(error_text(got.error()), error_text(expected.error())) << name;
      return;
    }
    EXPECT_TRUE(got.value().message == expected.value().message)
        << name << "\n" << event_text(got.value()) << "\n" << event_text(expected.value());
  };
  size_t leading = 0;
  for (const Case& c : cases) {
    HostResult<InboundEvent> expected = decode_inbound_event(c.body);
    std::string body = c.body;
    // The address is taken before the move. The source's data() must later equal the start of this
    // buffer, not a place inside it, so the text has to be shifted to the front over the headers.
    const char* buffer = body.data();
    HostResult<InboundEvent> got = decode_inbound_body(std::move(body));
    expect_same(got, expected, c.name);
    if (got.ok() && c.in_place) {
      const auto& request = std::get<InboundEvent::kCompileRequest>(got.value().message);
      EXPECT_EQ(std::get<protocol::CompileRequest::kString>(request.input).source.data(), buffer) << c.name;
    }

    // Read in three parts where the body begins with its source, the source apart.
    const std::optional<LeadingSource> place = find_leading_source(c.body, c.body.size());
    if (!place) continue;
    ++leading;
    const std::string_view whole = c.body;
    std::string source(whole.substr(place->offset, place->size));
    const char* source_buffer = source.data();
    HostResult<InboundEvent> parts = decode_inbound_parts(*place, whole.substr(0, place->offset), std::move(source),
                                                          whole.substr(place->offset + place->size));
    expect_same(parts, expected, std::string(c.name) + " (in parts)");
    if (parts.ok() && c.in_place) {
      const auto& request = std::get<InboundEvent::kCompileRequest>(parts.value().message);
      EXPECT_EQ(std::get<protocol::CompileRequest::kString>(request.input).source.data(), source_buffer) << c.name;
    }
  }
  // Guards the branch above: if find_leading_source came to refuse everything, the loop would
  // otherwise pass without trying the parts.
  EXPECT_GE(leading, 8u);
}

TEST(InboundBody, LeadingSourceOnlyWhereItsFieldsNest) {
  // The body is 12 bytes long: three headers of two bytes each, abc, and three bytes for the url.
  // The source therefore starts at offset 6 with size 3.
  const std::string body = compile_request(string_input(source_field("abc") + bytes_field(2, "u")));
  const std::optional<LeadingSource> place = find_leading_source(body, body.size());
  ASSERT_TRUE(place);
  EXPECT_EQ(body.substr(place->offset, place->size), "abc");
  // The head may be only the start of the body, but must hold the three headers.
  EXPECT_TRUE(find_leading_source(std::string_view(body).substr(0, place->offset), body.size()));
  // Five bytes lack the source's length byte, so its size is unknown.
  EXPECT_FALSE(find_leading_source(std::string_view(body).substr(0, place->offset - 1), body.size()));
  // A body shorter than its fields claim, a field after the source first, a path input.
  EXPECT_FALSE(find_leading_source(body, body.size() - 1));
  // The claimed size of 64 is more than either body needs, so the refusal must come from the
  // fields and not from a short body.
  EXPECT_FALSE(find_leading_source(compile_request(string_input(bytes_field(2, "u") + source_field("abc"))), 64));
  EXPECT_FALSE(find_leading_source(compile_request(bytes_field(3, "/p")), 64));
}

}  // namespace
}  // namespace corvane::inbound_body_test
