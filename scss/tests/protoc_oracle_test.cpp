/*
 * Compares encoded messages with the text that protoc --decode_raw prints for them, so the wire
 * format is checked without the project's own byte helpers. Each test builds one message, encodes
 * it, decodes it through temporary files and compares the dump, or skips itself when decode_raw
 * returns nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "protocol/enums.h"
#include "protocol/outbound.h"
#include "protocol/wire_writer.h"

namespace corvane::protocol::protoc_oracle_test {
namespace {

// protoc's raw decoder, as an independent reader of what our encoder writes. Empty when protoc
// is missing. It guesses whether bytes are a message or text, so the texts here are chosen
// not to parse as messages.
std::string decode_raw(const std::string& bytes) {
  if (std::system("command -v protoc >/dev/null 2>&1") != 0) return "";
  std::string dir = ::testing::TempDir();
  // The process id keeps test processes that run at the same time from sharing a file.
  std::string in = dir + "/corvane_oracle_" + std::to_string(getpid()) + ".bin";
  std::string out = in + ".txt";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // protoc opens it.
  std::ofstream(in, std::ios::binary) << bytes;
  std::string command = "protoc --decode_raw < '" + in + "' > '" + out + "' 2>&1";
  int rc = std::system(command.c_str());
  std::ifstream text(out);
  std::stringstream s;
  s << text.rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  // A failed run returns text, never an empty string, so it fails the comparison instead of
  // looking like a missing protoc.
  return rc == 0 ? s.str() : "protoc failed: " + s.str();
}

std::string encode(const OutboundMessage& m) {
  compute_size(m);
  std::string out;
  WireWriter w(out);
  write_fields(w, m);
  return out;
}

TEST(ProtocOracle, FunctionCallRequestWithValues) {
  FunctionCallRequest req;
  req.id = 4000000000u;
  Value s;
  // The letter a is 0x61, which reads as field 12 with a fixed 64-bit value and needs eight more
  // bytes; two follow, so protoc shows text.
  s.set_string(String{"a-b", true, {}});
  Value n;
  n.value.emplace<Value::kNumber>(Number{0.5, {"em"}, {}, {}});
  Value list;
  List& l = list.value.emplace<Value::kList>().emplace();
  l.separator = kSpace;
  l.contents = {s};
  Value singleton;
  // kTrue is 0 on the wire and is still written, because the singleton is the chosen alternative.
  singleton.value.emplace<Value::kSingleton>(kTrue);
  Value negative_enum;
  // Sign-extended to 64 bits, -2 reads back as 2^64 - 2.
  negative_enum.value.emplace<Value::kSingleton>(-2);
  req.arguments = {s, n, list, singleton, negative_enum};
  req.identifier.emplace<FunctionCallRequest::kFunctionId>(0);
  OutboundMessage m;
  m.set_function_call_request(req);

  std::string raw = decode_raw(encode(m));
  if (raw.empty()) GTEST_SKIP() << "protoc is not installed";
  EXPECT_EQ(raw,
            "7 {\n"
            "  1: 4000000000\n"
            "  5 {\n    1 {\n      1: \"a-b\"\n      2: 1\n    }\n  }\n"
            "  5 {\n    2 {\n      1: 0x3fe0000000000000\n      2: \"em\"\n    }\n  }\n"
            "  5 {\n    5 {\n      1: 1\n      3 {\n        1 {\n          1: \"a-b\"\n          2: 1\n"
            "        }\n      }\n    }\n  }\n"
            "  5 {\n    7: 0\n  }\n"
            "  5 {\n    7: 18446744073709551614\n  }\n"
            "  4: 0\n"
            "}\n");
}

TEST(ProtocOracle, CompileFailureWithSpan) {
  OutboundMessage m;
  CompileFailure& f = m.message.emplace<OutboundMessage::kCompileResponse>()
                          .result.emplace<CompileResponse::kFailure>();
  f.message = "a-b";
  ProtocolSourceSpan& span = f.span.emplace();
  span.start.emplace() = ProtocolSourceLocation{1, 2, 3, {}};
  span.end.emplace();
  std::string raw = decode_raw(encode(m));
  if (raw.empty()) GTEST_SKIP() << "protoc is not installed";
  EXPECT_EQ(raw,
            "2 {\n  3 {\n    1: \"a-b\"\n    2 {\n      2 {\n        1: 1\n        2: 2\n        3: 3\n"
            "      }\n      3: \"\"\n    }\n  }\n}\n");  // protoc shows an empty message as empty text
}

}  // namespace
}  // namespace corvane::protocol::protoc_oracle_test
