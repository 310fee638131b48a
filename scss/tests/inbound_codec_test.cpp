/*
 * Feeds hand-built protobuf bytes to the inbound decoder and checks the messages, the errors and
 * the debug text that result. Many tests go through decode_case, which wraps a body in one field
 * of the InboundMessage envelope and hands back the chosen variant case; tests for errors or
 * repeated merges call decode directly. The last test works one level up, on decode_inbound_event,
 * which turns an envelope into an event or refuses one that has no message.
 */
#include <gtest/gtest.h>

#include "debug_expect.h"
#include "inbound_event.h"
#include "protocol/debug_writer.h"
#include "protocol/enums.h"
#include "protocol/inbound.h"
#include "protocol/wire_reader.h"
#include "wire_builder.h"

namespace corvane::protocol::inbound_codec_test {
namespace {

using corvane::wire_test::bytes;
using corvane::wire_test::bytes_field;
using corvane::wire_test::varint;
using corvane::wire_test::varint_field;
using corvane::wire_test::with_special_fields;

// Nothing here clears m before the merge, so a test that wants a clean result must pass a new
// message.
WireError decode(std::string_view body, InboundMessage& m) {
  WireReader r(body);
  return merge_from(r, m);
}

template <class M>
std::string debug(const M& m) {
  std::string out;
  DebugWriter d(out, false);
  write_debug(d, m);
  return out;
}

// The message of one inbound case, decoded from `body` placed in the envelope's field `field`.
template <size_t Case>
auto decode_case(uint32_t field, std::string_view body) {
  InboundMessage m;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that has to return one.
  EXPECT_EQ(decode(bytes_field(field, body), m), WireError::None);
  EXPECT_EQ(m.message.index(), Case);
  // A wrong case gives back a default-made message, since std::get would throw on it. The mismatch
  // is already recorded above, and the caller's checks still run.
  return Case == m.message.index() ? std::get<Case>(m.message) : std::variant_alternative_t<Case, decltype(m.message)>();
}

TEST(InboundCodec, CompileRequestFields) {
  // The fields are set to values other than their defaults, so that one the decoder skips shows up
  // as a false, a zero or an empty string.
  std::string importer_path = bytes_field(1, "/inc");
  std::string importer_id = varint_field(2, 5);
  std::string string_input = bytes_field(1, "a { b: c }") + bytes_field(2, "file:///x/in.scss") + varint_field(3, 1) +
                             bytes_field(4, importer_id);
  // Field 6 appears twice, once with a path and once with a file importer id, and both must be
  // kept in the order sent.
  std::string body = bytes_field(2, string_input) + varint_field(4, 1) + varint_field(5, 1) +
                     bytes_field(6, importer_path) + bytes_field(6, varint_field(3, 4)) + bytes_field(7, "f($a)") +
                     varint_field(8, 1) + varint_field(9, 1) + varint_field(10, 1) + varint_field(11, 1) +
                     varint_field(12, 1) + varint_field(13, 1);
  CompileRequest r = decode_case<InboundMessage::kCompileRequest>(2, body);
  EXPECT_EQ(r.style, kCompressed);
  EXPECT_TRUE(r.source_map && r.alert_color && r.alert_ascii && r.verbose && r.quiet_deps &&
              r.source_map_include_sources && r.charset);
  ASSERT_EQ(r.importers.size(), 2u);
  EXPECT_EQ(std::get<Importer::kPath>(r.importers[0].importer), "/inc");
  EXPECT_EQ(std::get<Importer::kFileImporterId>(r.importers[1].importer), 4u);
  EXPECT_EQ(r.global_functions, std::vector<std::string>{"f($a)"});
  const StringInput& in = std::get<CompileRequest::kString>(r.input);
  EXPECT_EQ(in.source, "a { b: c }");
  EXPECT_EQ(in.url, "file:///x/in.scss");
  EXPECT_EQ(in.syntax, kIndented);
  ASSERT_TRUE(in.importer);
  EXPECT_EQ(std::get<Importer::kImporterId>(in.importer->importer), 5u);
}

TEST(InboundCodec, ResponsesAndRequests) {
  CanonicalizeResponse c = decode_case<InboundMessage::kCanonicalizeResponse>(3, varint_field(1, 7) + bytes_field(2, "u"));
  EXPECT_EQ(c.id, 7u);
  EXPECT_EQ(std::get<CanonicalizeResponse::kUrl>(c.result), "u");
  c = decode_case<InboundMessage::kCanonicalizeResponse>(3, bytes_field(3, "bad"));
  EXPECT_EQ(std::get<CanonicalizeResponse::kError>(c.result), "bad");

  // The empty field 3 is there to tell a present but empty source map url from a missing one; the
  // next body leaves the field out.
  ImportResponse i = decode_case<InboundMessage::kImportResponse>(
      4, varint_field(1, 2) + bytes_field(2, bytes_field(1, "x {}") + varint_field(2, 2) + bytes_field(3, "")));
  const ImportSuccess& s = std::get<ImportResponse::kSuccess>(i.result);
  EXPECT_EQ(s.contents, "x {}");
  EXPECT_EQ(s.syntax, kCss);
  EXPECT_EQ(s.source_map_url, std::optional<std::string>(""));  // present though empty
  i = decode_case<InboundMessage::kImportResponse>(4, bytes_field(2, ""));
  EXPECT_EQ(std::get<ImportResponse::kSuccess>(i.result).source_map_url, std::nullopt);

  FileImportResponse f = decode_case<InboundMessage::kFileImportResponse>(5, bytes_field(2, "file:///a"));
  EXPECT_EQ(std::get<FileImportResponse::kUrl>(f.result), "file:///a");

  // Field 2 holds a complete success value and field 3 an error. Both belong to the same result,
  // so reading field 3 discards the value.
  FunctionCallResponse fc = decode_case<InboundMessage::kFunctionCallResponse>(
      6, bytes_field(2, bytes_field(1, bytes_field(1, "v"))) + bytes_field(3, "oops"));
  EXPECT_EQ(std::get<FunctionCallResponse::kError>(fc.result), "oops");  // the last case wins

  VersionRequest v = decode_case<InboundMessage::kVersionRequest>(7, varint_field(1, 99));
  EXPECT_EQ(v.id, 99u);
}

TEST(InboundCodec, AccessedArgumentListsPackedOrNot) {
  // Field 4 comes first as one length-delimited run of varints, then as three separate varint
  // fields. The whole messages must compare equal, so neither form may leave a trace, such as an
  // entry among the unknown fields.
  FunctionCallResponse packed =
      decode_case<InboundMessage::kFunctionCallResponse>(6, bytes_field(4, bytes({1, 2, 3})));
  FunctionCallResponse unpacked = decode_case<InboundMessage::kFunctionCallResponse>(
      6, varint_field(4, 1) + varint_field(4, 2) + varint_field(4, 3));
  EXPECT_EQ(packed.accessed_argument_lists, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(packed, unpacked);
  InboundMessage m;
  // The five bytes encode 2 to the power of 32: the last, hex 10, adds its bit 4 at shift 28. That
  // is one more than a uint32 holds, and the element must fail instead of being cut to 0.
  EXPECT_EQ(decode(bytes_field(6, bytes_field(4, bytes({0x80, 0x80, 0x80, 0x80, 0x10}))), m), WireError::Uint32Overflow);
}

TEST(InboundCodec, LaterMessagesReplaceEarlierOnes) {
  // String input, then path input: the path wins; and the other way round.
  std::string string_input = bytes_field(2, bytes_field(1, "a"));
  std::string path_input = bytes_field(3, "/p.scss");
  CompileRequest r = decode_case<InboundMessage::kCompileRequest>(2, string_input + path_input);
  EXPECT_EQ(std::get<CompileRequest::kPath>(r.input), "/p.scss");
  r = decode_case<InboundMessage::kCompileRequest>(2, path_input + string_input);
  EXPECT_EQ(std::get<CompileRequest::kString>(r.input).source, "a");

  // Two importers in one StringInput: only the second, not a merge of both.
  std::string input = bytes_field(4, bytes_field(1, "/first") + bytes_field(99, "x")) + bytes_field(4, varint_field(2, 3));
  r = decode_case<InboundMessage::kCompileRequest>(2, bytes_field(2, input));
  const Importer& importer = *std::get<CompileRequest::kString>(r.input).importer;
  EXPECT_EQ(std::get<Importer::kImporterId>(importer.importer), 3u);
  // The first importer carried unknown field 99. Were the two merged, as protobuf usually does
  // when a single message field occurs twice, it would still be here.
  EXPECT_TRUE(importer.special_fields.unknown_fields.empty());

  // Two StringInputs: the second replaces the first field by field.
  r = decode_case<InboundMessage::kCompileRequest>(
      2, bytes_field(2, bytes_field(1, "a") + bytes_field(2, "u")) + bytes_field(2, bytes_field(1, "b")));
  // The second input has no url, so an empty one proves that u was dropped along with the rest of
  // the first input.
  EXPECT_EQ(std::get<CompileRequest::kString>(r.input).url, "");

  // The envelope: a second message of another kind replaces the first.
  InboundMessage m;
  ASSERT_EQ(decode(bytes_field(2, "") + bytes_field(7, varint_field(1, 1)), m), WireError::None);
  EXPECT_EQ(m.message.index(), InboundMessage::kVersionRequest);
}

TEST(InboundCodec, UnknownFieldsAreKept) {
  InboundMessage m;
  ASSERT_EQ(decode(varint_field(1, 3), m), WireError::None);  // InboundMessage has no field 1
  EXPECT_EQ(m.message.index(), InboundMessage::kNone);
  EXPECT_EQ(m.special_fields.unknown_fields.size(), 1u);
  ASSERT_EQ(decode(bytes_field(9, "zz"), m), WireError::None);
  EXPECT_EQ(m.message.index(), InboundMessage::kNone);

  // A known number with another wire type: `id` as text.
  VersionRequest v = decode_case<InboundMessage::kVersionRequest>(7, bytes_field(1, "7"));
  // id keeps its default because the text is not converted; the bytes go to the unknown fields
  // with their number.
  EXPECT_EQ(v.id, 0u);
  ASSERT_EQ(v.special_fields.unknown_fields.size(), 1u);
  EXPECT_NE(debug(v).find("UnknownField { number: 1, value: LengthDelimited(b\"7\") }"), std::string::npos) << debug(v);
}

TEST(InboundCodec, MalformedInputFailsTheWholeMessage) {
  struct Case {
    std::string body;
    WireError error;
  };
  // In order: C0 80 is an overlong form of NUL, which UTF-8 forbids; a varint whose sixth byte
  // sets bit 35, too large for a uint32; a field that claims five bytes with one left; a tag with
  // no length after it; and an end group that no start group opened, after an empty compile
  // request. A length that overruns the data is TruncatedMessage, while data that stops before the
  // length is UnexpectedEof.
  const Case cases[] = {
      {bytes_field(2, bytes_field(2, bytes_field(1, "\xC0\x80"))), WireError::InvalidUtf8},
      {bytes_field(7, bytes({0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01})), WireError::Uint32Overflow},
      {bytes({0x12, 0x05, 0x08}), WireError::TruncatedMessage},
      {bytes({0x12}), WireError::UnexpectedEof},
      {bytes({0x12, 0x00, 0x14}), WireError::UnmatchedEndGroup},
  };
  for (const Case& c : cases) {
    InboundMessage m;
    EXPECT_EQ(decode(c.body, m), c.error) << ::testing::PrintToString(c.body);
  }
}

TEST(InboundCodec, DepthCountsFromTheEnvelope) {
  // InboundMessage (0) > FunctionCallResponse (1) > Value (2) > List (3) > Value (4) ...
  auto frame_with_lists = [](int lists) {
    // Built from the inside out: each round wraps the value in a list (field 3) and that list in a
    // new value (field 5), which adds two levels. The innermost value therefore sits at depth 2 +
    // 2 * lists.
    std::string value;
    for (int i = 0; i < lists; ++i) value = bytes_field(5, bytes_field(3, value));
    return bytes_field(6, bytes_field(2, value));
  };
  InboundMessage m;
  // 49 lists put the innermost value at depth 100; one list more inside it sits at 101.
  EXPECT_EQ(decode(frame_with_lists(49), m), WireError::None);
  // Starts from a value that holds an empty list instead of from an empty value. After 49 rounds
  // that value is at 100, so the list inside it is at 101 and fails even though it has no content.
  std::string at_101 = bytes_field(6, bytes_field(2, [&] {
                                     std::string value = bytes_field(5, "");
                                     for (int i = 0; i < 49; ++i) value = bytes_field(5, bytes_field(3, value));
                                     return value;
                                   }()));
  EXPECT_EQ(decode(at_101, m), WireError::RecursionLimit);
}

TEST(InboundCodec, DebugTexts) {
  // Fields that were not sent are printed too, with their defaults, and an unset input prints as
  // None.
  CompileRequest r = decode_case<InboundMessage::kCompileRequest>(2, varint_field(4, 1));
  EXPECT_EQ(debug(r),
            "CompileRequest { style: COMPRESSED, source_map: false, importers: [], global_functions: [], "
            "alert_color: false, alert_ascii: false, verbose: false, quiet_deps: false, "
            "source_map_include_sources: false, charset: false, input: None, special_fields: SpecialFields { "
            "unknown_fields: [], cached_size: 0 } }");
  // 7 names no style, so the number is kept and printed as it is instead of being refused.
  r = decode_case<InboundMessage::kCompileRequest>(2, varint_field(4, 7) + bytes_field(3, "p"));
  EXPECT_NE(debug(r).find("style: 7,"), std::string::npos);
  EXPECT_NE(debug(r).find("input: Some(Path(\"p\"))"), std::string::npos);

  r = decode_case<InboundMessage::kCompileRequest>(2, bytes_field(2, bytes_field(4, varint_field(3, 2))));
  EXPECT_NE(debug(r).find("input: Some(String(StringInput { source: \"\", url: \"\", syntax: SCSS, importer: "
                          "MessageField(Some(Importer { importer: Some(FileImporterId(2)),"),
            std::string::npos)
      << debug(r);

  InboundMessage m;
  ASSERT_EQ(decode(bytes_field(4, bytes_field(2, "")), m), WireError::None);
  EXPECT_NE(debug(m).find("source_map_url: None"), std::string::npos) << debug(m);
}

// The whole debug text of every message the host sends, in its envelope, as the tables print it.
TEST(InboundCodec, DebugTextOfEveryMessage) {
  std::string string_input = bytes_field(1, "a { b: c }") + bytes_field(2, "file:///x/in.scss") + varint_field(3, 1) +
                             bytes_field(4, varint_field(2, 5));
  struct Case {
    std::string body;
    const char* expected;
  };
  // $sf marks the place of the special fields text, which with_special_fields fills in before
  // comparing. The first case shows that an empty entry in global_functions is still an element,
  // and the one for field 6 mixes a packed 1 and 2 with a single 3 and expects one list, [1, 2,
  // 3].
  const Case cases[] = {
      {bytes_field(2, bytes_field(2, string_input) + varint_field(4, 1) + varint_field(5, 1) +
                          bytes_field(6, bytes_field(1, "/inc")) + bytes_field(6, varint_field(3, 4)) +
                          bytes_field(7, "f($a)") + bytes_field(7, "") + varint_field(8, 1) + varint_field(13, 1)),
       "InboundMessage { message: Some(CompileRequest(CompileRequest { style: COMPRESSED, source_map: true, importers: "
       "[Importer { importer: Some(Path(\"/inc\")), $sf }, Importer { importer: Some(FileImporterId(4)), $sf }], "
       "global_functions: [\"f($a)\", \"\"], alert_color: true, alert_ascii: false, verbose: false, quiet_deps: false, "
       "source_map_include_sources: false, charset: true, input: Some(String(StringInput { source: \"a { b: c }\", "
       "url: \"file:///x/in.scss\", syntax: INDENTED, importer: MessageField(Some(Importer { importer: "
       "Some(ImporterId(5)), $sf })), $sf })), $sf })), $sf }"},
      {bytes_field(2, bytes_field(2, "")),
       "InboundMessage { message: Some(CompileRequest(CompileRequest { style: EXPANDED, source_map: false, importers: "
       "[], global_functions: [], alert_color: false, alert_ascii: false, verbose: false, quiet_deps: false, "
       "source_map_include_sources: false, charset: false, input: Some(String(StringInput { source: \"\", url: \"\", "
       "syntax: SCSS, importer: MessageField(None), $sf })), $sf })), $sf }"},
      {bytes_field(3, varint_field(1, 7) + bytes_field(2, "u")),
       "InboundMessage { message: Some(CanonicalizeResponse(CanonicalizeResponse { id: 7, result: Some(Url(\"u\")), "
       "$sf })), $sf }"},
      {bytes_field(3, ""),
       "InboundMessage { message: Some(CanonicalizeResponse(CanonicalizeResponse { id: 0, result: None, $sf })), $sf }"},
      {bytes_field(4, varint_field(1, 2) + bytes_field(2, bytes_field(1, "x {}") + varint_field(2, 2) + bytes_field(3, "m"))),
       "InboundMessage { message: Some(ImportResponse(ImportResponse { id: 2, result: Some(Success(ImportSuccess { "
       "contents: \"x {}\", syntax: CSS, source_map_url: Some(\"m\"), $sf })), $sf })), $sf }"},
      {bytes_field(4, bytes_field(3, "err")),
       "InboundMessage { message: Some(ImportResponse(ImportResponse { id: 0, result: Some(Error(\"err\")), $sf })), "
       "$sf }"},
      {bytes_field(5, varint_field(1, 1) + bytes_field(2, "file:///a")),
       "InboundMessage { message: Some(FileImportResponse(FileImportResponse { id: 1, result: "
       "Some(FileUrl(\"file:///a\")), $sf })), $sf }"},
      {bytes_field(6, varint_field(1, 4) + bytes_field(4, bytes({1, 2})) + varint_field(4, 3) +
                          bytes_field(2, bytes_field(1, bytes_field(1, "v")))),
       "InboundMessage { message: Some(FunctionCallResponse(FunctionCallResponse { id: 4, accessed_argument_lists: "
       "[1, 2, 3], result: Some(Success(Value { value: Some(String(String { text: \"v\", quoted: false, $sf })), "
       "$sf })), $sf })), $sf }"},
      {bytes_field(7, varint_field(1, 99)),
       "InboundMessage { message: Some(VersionRequest(VersionRequest { id: 99, $sf })), $sf }"},
  };
  for (const Case& c : cases) {
    InboundMessage m;
    ASSERT_EQ(decode(c.body, m), WireError::None) << c.expected;
    // The whole text is compared, so a field added, dropped or moved in the printout fails here.
    EXPECT_EQ(debug(m), with_special_fields(c.expected));
  }
}

TEST(InboundEvent, KindsAndDebugText) {
  struct Case {
    uint32_t field;
    InboundEvent::Kind kind;
    const char* name;
  };
  const Case cases[] = {
      {2, InboundEvent::kCompileRequest, "CompileRequest(CompileRequest {"},
      {3, InboundEvent::kCanonicalizeResponse, "CanonicalizeResponse(CanonicalizeResponse {"},
      {4, InboundEvent::kImportResponse, "ImportResponse(ImportResponse {"},
      {5, InboundEvent::kFileImportResponse, "FileImportResponse(FileImportResponse {"},
      {6, InboundEvent::kFunctionCallResponse, "FunctionCallResponse(FunctionCallResponse {"},
      {7, InboundEvent::kVersionRequest, "VersionRequest(VersionRequest {"},
  };
  for (const Case& c : cases) {
    auto event = decode_inbound_event(bytes_field(c.field, ""));
    ASSERT_TRUE(event.ok()) << c.name;
    EXPECT_EQ(event.value().kind(), c.kind);
    std::string text;
    event.value().write_debug(text);
    // rfind with position 0 can match only at the start, so the text must begin with the variant's
    // name and not with the envelope's.
    EXPECT_EQ(text.rfind(c.name, 0), 0u) << text;
  }

  auto version = decode_inbound_event(bytes_field(7, varint_field(1, 3)));
  ASSERT_TRUE(version.ok());
  std::string pretty;
  version.value().write_debug(pretty, true);
  EXPECT_EQ(pretty,
            "VersionRequest(\n"
            "    VersionRequest {\n"
            "        id: 3,\n"
            "        special_fields: SpecialFields {\n"
            "            unknown_fields: [],\n"
            "            cached_size: 0,\n"
            "        },\n"
            "    },\n"
            ")");

  // Nothing at all, and only a field the envelope does not know: both decode without a wire error
  // yet leave no message, and must give the same refusal. The quotes belong to the debug text.
  for (std::string body : {std::string(), varint_field(9, 1)}) {
    auto none = decode_inbound_event(body);
    ASSERT_FALSE(none.ok());
    std::string text;
    none.error().write_debug(text);
    EXPECT_EQ(text, "\"Unknown message type\"");
  }
  // FF has its continuation bit set with no byte after it, so even the tag cannot be read. Such
  // bytes must be reported as a wire error and not as an unknown message.
  auto bad = decode_inbound_event(bytes({0xFF}));
  ASSERT_FALSE(bad.ok());
  EXPECT_TRUE(bad.error().is_wire());
}

}  // namespace
}  // namespace corvane::protocol::inbound_codec_test
