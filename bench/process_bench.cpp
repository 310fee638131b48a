// A compile request through the whole process: framed, piped to a running corvane, answered
// and read back, against the same compile run in this process. The difference is what the
// protocol costs (framing, the codec, two pipe transfers and the driver around the compile).
#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client_protocol.h"
#include "compile/compile_source.h"
#include "corvane_child.h"
#include "frame_writer.h"
#include "inbound_event.h"
#include "protocol/outbound.h"
#include "importer_registry.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace {

constexpr int kRules = 1 << 17;

// 2^17 small rules; with `failing_end` a parse error after the last, so that the whole source
// is parsed and the answer is a short failure whether or not the evaluator is connected.
std::string flat_source(bool failing_end) {
  std::string text;
  text.reserve(12 * kRules + 4);
  for (int i = 0; i < kRules; ++i) text += ".foo {a: b}\n";
  if (failing_end) text += "a {";
  return text;
}

// Wall-clock time throughout: the work of the child process is what is measured.

// One corvane process, kept running across iterations.
struct CorvaneChild : corvane::bench::CorvaneChild {
  CorvaneChild() : corvane::bench::CorvaneChild(CORVANE_BINARY) {}
};

// The options the driver builds for a request with no importer.
tovin::CompileOptions driver_options() {
  tovin::CompileOptions options;
  options.emit_charset = false;
  options.syntax = tovin::InputSyntax::Scss;
  options.fs = tovin::Rc<tovin::Fs>(new corvane::ImporterFs(corvane::ImporterRegistry(1)));
  return options;
}

// On a shared machine the fastest repetition is the one least disturbed by others.
double min_of(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void in_process(benchmark::State& state, const std::string& source) {
  tovin::CompileOptions options = driver_options();
  for (auto _ : state) {
    tovin::SourceMap map;
    auto css = tovin::compile_source(source, options, map);
    benchmark::DoNotOptimize(css.ok());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void through_process(benchmark::State& state, const std::string& source, bool need_success) {
  corvane::client::ClientCompileRequest request;
  request.source = source;
  const std::string frame = corvane::client::encode_client_frame(1, corvane::client::encode_compile_request(request));
  signal(SIGPIPE, SIG_IGN);
  CorvaneChild child;
  std::string answer;
  for (auto _ : state) {
    if (!child.round_trip(frame, answer)) {
      state.SkipWithError("the process did not answer");
      return;
    }
  }
  std::vector<corvane::client::ClientFrame> frames;
  (void)corvane::client::split_client_frames(answer, frames);
  auto message = frames.empty() ? std::nullopt : corvane::client::decode_outbound(frames[0].body);
  if (need_success && (!message || message->compile_response.result != corvane::client::ClientCompileResponse::kSuccess)) {
    state.SkipWithError("the source does not compile yet");
    return;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_FlatFailingAtEnd_InProcess(benchmark::State& state) {
  static const std::string source = flat_source(true);
  in_process(state, source);
}
BENCHMARK(BM_FlatFailingAtEnd_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->ComputeStatistics("min", min_of);

void BM_FlatFailingAtEnd_ThroughProcess(benchmark::State& state) {
  static const std::string source = flat_source(true);
  through_process(state, source, false);
}
BENCHMARK(BM_FlatFailingAtEnd_ThroughProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->ComputeStatistics("min", min_of);

// The 2^17-rule compile to CSS, once the evaluator produces it.
void BM_Flat_InProcess(benchmark::State& state) {
  static const std::string source = flat_source(false);
  in_process(state, source);
}
BENCHMARK(BM_Flat_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->ComputeStatistics("min", min_of);

void BM_Flat_ThroughProcess(benchmark::State& state) {
  static const std::string source = flat_source(false);
  through_process(state, source, true);
}
BENCHMARK(BM_Flat_ThroughProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->ComputeStatistics("min", min_of);

// The host's own work on the 1.5 MB request, without the compile and the pipes: decoding the
// frame body and encoding the answer's frame.
void BM_FlatFailingAtEnd_HostCodec(benchmark::State& state) {
  static const std::string source = flat_source(true);
  corvane::client::ClientCompileRequest request;
  request.source = source;
  const std::string body = corvane::client::encode_compile_request(request);
  corvane::protocol::OutboundMessage answer;
  answer.message.emplace<corvane::protocol::OutboundMessage::kCompileResponse>()
      .result.emplace<corvane::protocol::CompileResponse::kFailure>()
      .message = "Error: expected \"}\".";
  for (auto _ : state) {
    auto event = corvane::decode_inbound_event(body);
    auto frame = corvane::encode_frame(answer, 1);
    benchmark::DoNotOptimize(event.ok() && frame.ok());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_FlatFailingAtEnd_HostCodec)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", min_of);

// The fixed cost of one request: a source of three bytes that fails at once.
void BM_TinyRequest_InProcess(benchmark::State& state) { in_process(state, "a {"); }
BENCHMARK(BM_TinyRequest_InProcess)->Unit(benchmark::kMicrosecond)->UseRealTime()->ComputeStatistics("min", min_of);

void BM_TinyRequest_ThroughProcess(benchmark::State& state) { through_process(state, "a {", false); }
BENCHMARK(BM_TinyRequest_ThroughProcess)->Unit(benchmark::kMicrosecond)->UseRealTime()->ComputeStatistics("min", min_of);

}  // namespace
