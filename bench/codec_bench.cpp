// The host's protocol codec alone, on messages of many small fields: a function's answer of
// mixed values decoded, the call that sends such values encoded, and a compile request with
// all its options decoded. Each reports the bytes of the encoded message per second.
#include <benchmark/benchmark.h>

#include <string>

#include "protocol/enums.h"
#include "protocol/inbound.h"
#include "protocol/outbound.h"
#include "protocol/wire_reader.h"
#include "protocol/wire_writer.h"

namespace {

using namespace corvane::protocol;

Value text_value(std::string text) {
  Value v;
  v.set_string(String{std::move(text), true, {}});
  return v;
}

// A list of 200 values of the common cases: strings, numbers with units, colours, a map.
Value mixed_list() {
  Value list;
  // The first emplace picks the list alternative and the second fills the holder inside it, so `l`
  // refers into `list` and stays usable until the return.
  List& l = list.value.emplace<Value::kList>().emplace();
  l.separator = kComma;
  // Five values a round, so 40 rounds give the 200.
  for (int i = 0; i < 40; ++i) {
    l.contents.push_back(text_value("item-" + std::to_string(i)));
    Value n;
    // The half keeps every number fractional, from 0.5 to 39.5.
    n.value.emplace<Value::kNumber>(Number{i + 0.5, {"px"}, {"s"}, {}});
    l.contents.push_back(n);
    Value rgb;
    rgb.value.emplace<Value::kRgbColor>(RgbColor{255, uint32_t(i), 7, 0.5, {}});
    l.contents.push_back(rgb);
    Value hsl;
    hsl.value.emplace<Value::kHslColor>(HslColor{120, 50, 25.5, 1, {}});
    l.contents.push_back(hsl);
    Value map;
    Entry& e = map.value.emplace<Value::kMap>().emplace().entries.emplace_back();
    e.key = Box<Value>(text_value("k"));
    e.value.emplace().value.emplace<Value::kSingleton>(kNull);
    l.contents.push_back(map);
  }
  return list;
}

std::string encode(const OutboundMessage& m) {
  std::string out;
  // Sizing comes before writing: the result reserves the whole output, so the string need not
  // regrow while fields are appended.
  out.reserve(compute_size(m));
  WireWriter w(out);
  write_fields(w, m);
  return out;
}

OutboundMessage call_with_values() {
  FunctionCallRequest call;
  call.id = 3;
  call.arguments = {mixed_list(), text_value("a"), mixed_list()};
  call.identifier.emplace<FunctionCallRequest::kName>("f");
  OutboundMessage m;
  m.set_function_call_request(std::move(call));
  return m;
}

// A function-call response whose success is the mixed list, as the envelope's bytes.
std::string response_body() {
  Value v = mixed_list();
  std::string value;
  WireWriter vw(value);
  // The result is dropped here; the call stands for what it does ahead of write_fields, the same
  // order that encode keeps.
  compute_size(v);
  write_fields(vw, v);
  // Built from the inside out, because a bytes field is prefixed with its length: the value must
  // be complete before the response, and the response before the envelope.
  std::string response;
  WireWriter rw(response);
  rw.write_uint32_field(1, 9);
  rw.write_bytes_field(2, value);
  std::string body;
  WireWriter(body).write_bytes_field(6, response);
  return body;
}

std::string compile_request_body() {
  std::string importer;
  WireWriter(importer).write_bytes_field(1, "/include/path");
  std::string input;
  WireWriter iw(input);
  iw.write_bytes_field(1, "a { b: c }");
  iw.write_bytes_field(2, "file:///x/in.scss");
  iw.write_enum_field(3, kScss);
  std::string request;
  WireWriter w(request);
  w.write_bytes_field(2, input);
  w.write_enum_field(4, kCompressed);
  w.write_bool_field(5, true);
  // A repeated field is written as one occurrence per element under the same number: four of field
  // 6, then eight of field 7.
  for (int i = 0; i < 4; ++i) w.write_bytes_field(6, importer);
  for (int i = 0; i < 8; ++i) w.write_bytes_field(7, "fn-" + std::to_string(i) + "($a, $b)");
  for (uint32_t field = 8; field <= 13; ++field) w.write_bool_field(field, true);
  std::string body;
  WireWriter(body).write_bytes_field(2, request);
  return body;
}

void decode(benchmark::State& state, const std::string& body) {
  for (auto _ : state) {
    // A new message and reader each time, since merging adds to what a message already holds and a
    // reader moves through its input. Building and destroying the message are therefore part of
    // the measured time.
    InboundMessage m;
    WireReader r(body);
    benchmark::DoNotOptimize(merge_from(r, m));
    benchmark::DoNotOptimize(m);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

void BM_DecodeFunctionCallResponse(benchmark::State& state) {
  // Static, so the body is built once, outside the timed loop, even though the library may call
  // this function several times to settle the iteration count.
  static const std::string body = response_body();
  decode(state, body);
}
BENCHMARK(BM_DecodeFunctionCallResponse);

void BM_DecodeCompileRequest(benchmark::State& state) {
  static const std::string body = compile_request_body();
  decode(state, body);
}
BENCHMARK(BM_DecodeCompileRequest);

void BM_EncodeFunctionCallRequest(benchmark::State& state) {
  static const OutboundMessage message = call_with_values();
  size_t size = 0;
  for (auto _ : state) {
    std::string out = encode(message);
    // The message is constant, so each pass gives the same size and the last one can stand for all
    // when multiplied by the iterations.
    size = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_EncodeFunctionCallRequest);

}  // namespace
