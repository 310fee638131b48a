/*
 * Checks the bytes that outbound messages turn into, first as bare message bodies and then as
 * frames with a length and compilation id in front. Each test fills an OutboundMessage, encodes it
 * through compute_size and write_fields or through encode_frame, and compares the result with
 * bytes built by hand, with the wire_test helpers or by a second encoding. Field order matters:
 * the expected strings follow the order the encoder writes, which is not always ascending by field
 * number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_writer.h"
#include "protocol/outbound.h"
#include "protocol/wire_writer.h"
#include "wire_builder.h"

namespace corvane::protocol::outbound_codec_test {
namespace {

using corvane::wire_test::bytes;
using corvane::wire_test::bytes_field;
using corvane::wire_test::varint_field;

// Sizing comes before writing, and the written length has to equal the computed one; a length
// prefix built from a wrong size would make the message unreadable.
std::string encode(const OutboundMessage& m) {
  uint64_t size = compute_size(m);
  std::string out;
  WireWriter w(out);
  write_fields(w, m);
  EXPECT_EQ(out.size(), size);
  return out;
}

Value quoted(std::string text) {
  Value v;
  v.set_string(String{std::move(text), true, {}});
  return v;
}

TEST(OutboundCodec, CompileResponse) {
  OutboundMessage m;
  CompileResponse& r = m.message.emplace<OutboundMessage::kCompileResponse>();
  // Both tags are 0x12, since field 2 with a length-delimited body is 2 << 3 | 2 = 18.
  r.result.emplace<CompileResponse::kSuccess>();
  // An empty success is still written: 12 00 inside the compile_response field.
  EXPECT_EQ(encode(m), bytes({0x12, 0x02, 0x12, 0x00}));

  std::get<CompileResponse::kSuccess>(r.result).css = "a{}";
  r.loaded_urls = {"u", ""};  // loaded_urls first, empty texts included
  EXPECT_EQ(encode(m), bytes_field(2, bytes_field(4, "u") + bytes_field(4, "") + bytes_field(2, bytes_field(1, "a{}"))));

  // Emplacing the failure destroys the success, but loaded_urls sits outside the variant and must
  // be cleared separately or it would still be written.
  CompileFailure& f = r.result.emplace<CompileResponse::kFailure>();
  r.loaded_urls.clear();
  f.message = "Error: x";
  f.formatted = "fmt";
  EXPECT_EQ(encode(m), bytes_field(2, bytes_field(3, bytes_field(1, "Error: x") + bytes_field(4, "fmt"))));

  ProtocolSourceSpan& span = f.span.emplace();
  span.start.emplace().line = 2;
  span.url = "stdin";
  f.stack_trace = "st";
  std::string span_bytes = bytes_field(2, varint_field(2, 2)) + bytes_field(4, "stdin");
  EXPECT_EQ(encode(m), bytes_field(2, bytes_field(3, bytes_field(1, "Error: x") + bytes_field(2, span_bytes) +
                                                        bytes_field(3, "st") + bytes_field(4, "fmt"))));

  r.result.emplace<CompileResponse::kNoResult>();
  EXPECT_EQ(encode(m), bytes({0x12, 0x00}));
}

TEST(OutboundCodec, FunctionCallRequestWritesIdArgumentsThenIdentifier) {
  OutboundMessage m;
  FunctionCallRequest req;
  req.id = 5;
  req.arguments = {quoted("a"), quoted("")};
  req.identifier.emplace<FunctionCallRequest::kName>("image_url");
  m.set_function_call_request(req);
  std::string arg_a = bytes_field(1, bytes_field(1, "a") + varint_field(2, 1));
  // The empty text is dropped while the quoted flag stays, and the argument keeps its place in the
  // list.
  std::string arg_empty = bytes_field(1, varint_field(2, 1));
  EXPECT_EQ(encode(m), bytes_field(7, varint_field(1, 5) + bytes_field(5, arg_a) + bytes_field(5, arg_empty) +
                                          bytes_field(3, "image_url")));

  // A set identifier is written even at its default.
  req.arguments.clear();
  // An id of 0 is dropped, so what remains is tag 0x3A (7 << 3 | 2), length 2, then the function
  // id's tag 0x20 (4 << 3) and its 0.
  req.id = 0;
  req.identifier.emplace<FunctionCallRequest::kFunctionId>(0);
  m.set_function_call_request(req);
  EXPECT_EQ(encode(m), bytes({0x3A, 0x02, 0x20, 0x00}));
  req.identifier.emplace<FunctionCallRequest::kName>("");
  m.set_function_call_request(req);
  EXPECT_EQ(encode(m), bytes({0x3A, 0x02, 0x1A, 0x00}));
}

TEST(OutboundCodec, RequestsToTheHost) {
  OutboundMessage m;
  CanonicalizeRequest& c = m.message.emplace<OutboundMessage::kCanonicalizeRequest>();
  c.id = 1;
  c.importer_id = 2;
  c.url = "file:///a";
  c.from_import = true;
  std::string canonicalize_body = varint_field(1, 1) + varint_field(3, 2) + bytes_field(4, "file:///a") + varint_field(5, 1);
  EXPECT_EQ(encode(m), bytes_field(4, canonicalize_body));

  // The copy is taken first because emplace destroys the CanonicalizeRequest that c refers to.
  FileImportRequest same_layout = c;
  m.message.emplace<OutboundMessage::kFileImportRequest>(same_layout);
  EXPECT_EQ(encode(m), bytes_field(6, canonicalize_body));

  ImportRequest& i = m.message.emplace<OutboundMessage::kImportRequest>();
  i.id = 300;
  i.url = "u";
  EXPECT_EQ(encode(m), bytes_field(5, varint_field(1, 300) + bytes_field(4, "u")));
}

TEST(OutboundCodec, MessagesNeverSent) {
  OutboundMessage m;
  VersionResponse& v = m.message.emplace<OutboundMessage::kVersionResponse>();
  v.id = 3;
  v.protocol_version = "p";
  v.implementation_name = "n";
  // id (field 5) comes first.
  EXPECT_EQ(encode(m), bytes_field(8, varint_field(5, 3) + bytes_field(1, "p") + bytes_field(4, "n")));

  ProtocolError& e = m.message.emplace<OutboundMessage::kError>();
  e.type = 2;
  e.id = 1;
  e.message = "m";
  EXPECT_EQ(encode(m), bytes_field(1, varint_field(1, 2) + varint_field(2, 1) + bytes_field(3, "m")));

  LogEvent& l = m.message.emplace<OutboundMessage::kLogEvent>();
  l.type = -1;  // sign-extended to ten bytes
  l.message = "w";
  // A present but empty span is written as field 4 with length 0.
  l.span.emplace();
  EXPECT_EQ(encode(m), bytes_field(3, varint_field(2, UINT64_MAX) + bytes_field(3, "w") + bytes_field(4, "")));

  m.message.emplace<OutboundMessage::kNone>();
  EXPECT_EQ(encode(m), "");
}

TEST(FrameWriter, HeaderCountsTheIdAndPrecedesTheBody) {
  OutboundMessage m;
  // A compile response whose encoded size is 300: 2 (tag, length) + ... chosen so the total is 300.
  CompileResponse& r = m.message.emplace<OutboundMessage::kCompileResponse>();
  // The css field takes 1 tag byte, 2 length bytes and 291 of text, 294 in all; the success around
  // it makes 297 and the compile response 300.
  r.result.emplace<CompileResponse::kSuccess>().css = std::string(291, 'x');
  ASSERT_EQ(compute_size(m), 300u);
  auto frame = encode_frame(m, 1);
  ASSERT_TRUE(frame.ok());
  // The length counts the one-byte id: 301 is AD 02 as a varint, then comes id 01, so the frame is
  // 2 + 1 + 300 bytes.
  EXPECT_EQ(frame.value().substr(0, 3), bytes({0xAD, 0x02, 0x01}));
  EXPECT_EQ(frame.value().size(), 303u);

  auto big_id = encode_frame(m, uint64_t{1} << 63);
  ASSERT_TRUE(big_id.ok());
  EXPECT_EQ(big_id.value().substr(0, 2), bytes({0xB6, 0x02}));  // 300 + 10
  EXPECT_EQ(big_id.value().size(), 2u + 10u + 300u);
}

// Long texts left in the message and put back at the places listed give the frame written whole:
// none, one, and two of them with fields before, between and after.
TEST(OutboundCodec, SplicedFrameIsTheWholeFrame) {
  const size_t kLong = WireWriter::kSpliceFrom;
  struct Case {
    size_t css, source_map, splices;
    std::vector<std::string> urls;
  };
  // The threshold is inclusive: a text of kLong - 1 bytes is written in place and one of kLong is
  // left out as a splice.
  const Case cases[] = {
      {10, 0, 0, {"a.scss"}},
      {kLong - 1, 0, 0, {}},
      {kLong, 0, 1, {}},
      {kLong + 300, kLong * 2, 2, {"a.scss", "b.scss"}},
  };
  for (const Case& c : cases) {
    OutboundMessage m;
    CompileResponse& r = m.message.emplace<OutboundMessage::kCompileResponse>();
    r.loaded_urls = c.urls;
    CompileSuccess& success = r.result.emplace<CompileResponse::kSuccess>();
    // A running alphabet makes a shifted or missing piece of the css show up, which one repeated
    // letter could hide.
    for (size_t i = 0; i < c.css; ++i) success.css += static_cast<char>('a' + i % 26);
    success.source_map.assign(c.source_map, 'm');
    auto whole = encode_frame(m, 7);
    std::vector<WireSplice> splices;
    auto head = encode_frame(m, 7, splices);
    ASSERT_TRUE(whole.ok() && head.ok());
    ASSERT_EQ(splices.size(), c.splices);
    std::string joined;
    size_t at = 0;
    for (const WireSplice& splice : splices) {
      // splice.at counts bytes of head alone, without the texts already put back, so at also stays
      // a position in head and the splices have to come in rising order.
      joined.append(head.value(), at, splice.at - at);
      joined += splice.bytes;
      at = splice.at;
    }
    joined.append(head.value(), at);
    EXPECT_EQ(joined, whole.value()) << c.css;
  }
}

}  // namespace
}  // namespace corvane::protocol::outbound_codec_test
