// A compile request through the whole process: framed, piped to a running corvane, answered
// and read back, against the same compile run in this process. The difference is what the
// protocol costs (framing, the codec, two pipe transfers and the driver around the compile).
// The fresh-process cases start a new child for every request and read its page faults and
// peak memory from /proc, so that what one request makes the process touch shows.
#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client_protocol.h"
#include "compile/compile_source.h"
#include "corvane_child.h"
#include "frame_writer.h"
#include "inbound_event.h"
#include "protocol/outbound.h"
#include "importer_registry.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "parse_scss.h"
#include "parse_workloads.h"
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

using corvane::bench::page_faults;
using corvane::bench::status_kib;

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

std::string request_frame(const std::string& source) {
  corvane::client::ClientCompileRequest request;
  request.source = source;
  return corvane::client::encode_client_frame(1, corvane::client::encode_compile_request(request));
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

// What each timed request cost the child, the warm-up requests left out.
void count_per_request(benchmark::State& state, const corvane::bench::ProcessCost& cost, double cpu_seconds) {
  const double n = double(state.iterations());
  state.counters["cpu_ms"] = cpu_seconds * 1e3 / n;
  state.counters["faults"] = double(cost.faults) / n;
  state.counters["user_ms"] = cost.user_seconds * 1e3 / n;
  state.counters["sys_ms"] = cost.system_seconds * 1e3 / n;
}

void through_process(benchmark::State& state, const std::string& source, bool need_success) {
  const std::string frame = request_frame(source);
  signal(SIGPIPE, SIG_IGN);
  CorvaneChild child;
  std::string answer;
  // The first answer gives back what the first request touched; the second fills the pools
  // again. Only then is the process as warm as it stays.
  for (int warm_up = 0; warm_up < 2; ++warm_up) {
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
  const corvane::bench::ProcessCost before = corvane::bench::process_cost(child.pid());
  const double cpu_before = corvane::bench::scheduled_time(child.pid()).running;
  for (auto _ : state) {
    if (!child.round_trip(frame, answer)) {
      state.SkipWithError("the process did not answer");
      return;
    }
  }
  count_per_request(state, corvane::bench::process_cost(child.pid()) - before,
                    corvane::bench::scheduled_time(child.pid()).running - cpu_before);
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

// ---- The first request of a fresh process ---------------------------------------------------

// What the first request of a freshly started child cost it.
struct FirstRequest {
  bool answered = false;
  double seconds = 0;
  long faults = 0;          // page faults taken while answering
  long hwm_growth_kib = 0;  // growth of the peak resident set (VmHWM)
  long rss_growth_kib = 0;  // resident set after the answer less that before the request
  double cpu_seconds = 0;   // the child's time on a processor while answering
};

// `answer` is the harness's own buffer, kept from request to request and touched before the
// first, so that the time is the child's and not the pages of a new buffer in this process.
FirstRequest first_request(const std::string& frame, std::string& answer) {
  FirstRequest result;
  CorvaneChild child;
  if (!child.wait_until_reading()) return result;
  const pid_t pid = child.pid();
  const long faults = page_faults(pid);
  const long hwm = status_kib(pid, "VmHWM");
  const long rss = status_kib(pid, "VmRSS");
  const double cpu = corvane::bench::scheduled_time(pid).running;
  const auto start = std::chrono::steady_clock::now();
  result.answered = child.round_trip(frame, answer);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.faults = page_faults(pid) - faults;
  result.cpu_seconds = corvane::bench::scheduled_time(pid).running - cpu;
  result.hwm_growth_kib = status_kib(pid, "VmHWM") - hwm;
  result.rss_growth_kib = status_kib(pid, "VmRSS") - rss;
  return result;
}

constexpr double kPageSize = 4096;

// Each iteration times the first request of a fresh child. The counters are means over the
// iterations; the `_x_input` figures are what each further byte of input costs: the first
// request of a small text of the same kind (1/64 of the size) is subtracted, and with it the
// code and tables that any first request faults in.
void fresh_process(benchmark::State& state, const std::string& source, const std::string& small_source) {
  signal(SIGPIPE, SIG_IGN);
  const std::string frame = request_frame(source);
  const std::string small_frame = request_frame(small_source);
  double faults = 0, small_faults = 0, hwm = 0, small_hwm = 0, rss = 0, small_rss = 0, cpu = 0;
  std::string answer(size_t{16} << 20, '\0');
  answer.clear();
  for (auto _ : state) {
    const FirstRequest small = first_request(small_frame, answer);
    const FirstRequest big = first_request(frame, answer);
    if (!small.answered || !big.answered) {
      state.SkipWithError("the process did not answer");
      return;
    }
    state.SetIterationTime(big.seconds);
    faults += double(big.faults);
    cpu += big.cpu_seconds;
    small_faults += double(small.faults);
    hwm += double(big.hwm_growth_kib) * 1024;
    small_hwm += double(small.hwm_growth_kib) * 1024;
    rss += double(big.rss_growth_kib) * 1024;
    small_rss += double(small.rss_growth_kib) * 1024;
  }
  const double n = double(state.iterations());
  const double extra_input = double(source.size() - small_source.size()) * n;
  state.counters["faults"] = faults / n;
  // Less disturbed by a busy machine than the time to the answer.
  state.counters["cpu_ms"] = cpu * 1e3 / n;
  state.counters["faults_x_input_pages"] = (faults - small_faults) / (extra_input / kPageSize);
  state.counters["peak_rss_growth_x_input"] = (hwm - small_hwm) / extra_input;
  state.counters["rss_after_x_input"] = (rss - small_rss) / extra_input;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// The 2^17-rule compile as a fresh process's first request.
void BM_FreshProcess_Flat(benchmark::State& state) {
  static const std::string source = tovin::bench::flat_workload();
  static const std::string small = tovin::bench::flat_workload(kRules / 64);
  fresh_process(state, source, small);
}
BENCHMARK(BM_FreshProcess_Flat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same rules after an unmatched "}" that fails the parse at its first byte: what is left
// is reading the frame, decoding it and handing the source to the compile. The rules share
// the second line, so that finding the lines of the error's location costs nothing.
std::string failing_at_start(int rules) {
  std::string text = "}\n";
  text.reserve(2 + 12 * size_t(rules));
  for (int i = 0; i < rules; ++i) text += ".foo {a: b} ";
  return text;
}

void BM_FreshProcess_HandOver(benchmark::State& state) {
  static const std::string source = failing_at_start(kRules);
  static const std::string small = failing_at_start(kRules / 64);
  fresh_process(state, source, small);
}
BENCHMARK(BM_FreshProcess_HandOver)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The parse workloads, each but its prelude wrapped in a mixin that is never included, as a
// fresh process's first request: the process parses the whole text and evaluates next to
// nothing. `tree_x_input` is the memory the parsed tree holds (its arena and kept statement lists), measured in this process, so that the
// peak's growth can be set against the tree and the input.
std::string never_included(std::string_view prelude, std::string_view rules) {
  std::string text(prelude);
  text += "@mixin never-included {\n";
  text += rules;
  text += "}\n";
  return text;
}

void parse_only(benchmark::State& state, const std::string& source, const std::string& small_source) {
  double tree_x_input = 0;
  {
    tovin::SourceMap map;
    tovin::SourceFilePtr file = map.add_file("bench.scss", source);
    auto sheet = tovin::bench::parse_scss(*file);
    if (!sheet.ok()) {
      state.SkipWithError(std::string(sheet.error().message()).c_str());
      return;
    }
    tree_x_input = double(sheet.value()->bytes_reserved()) / double(source.size());
  }
  fresh_process(state, source, small_source);
  state.counters["tree_x_input"] = tree_x_input;
}

void BM_ParseOnlyPeakRss_Framework(benchmark::State& state) {
  const std::string_view prelude = tovin::bench::kFrameworkPrelude;
  auto wrapped = [&](size_t size) {
    const std::string text = tovin::bench::framework_workload(size);
    return never_included(prelude, std::string_view(text).substr(prelude.size()));
  };
  static const std::string source = wrapped(size_t{1} << 20);
  static const std::string small = wrapped(size_t{1} << 14);
  parse_only(state, source, small);
}
BENCHMARK(BM_ParseOnlyPeakRss_Framework)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ParseOnlyPeakRss_Flat(benchmark::State& state) {
  static const std::string source = never_included("", tovin::bench::flat_workload());
  static const std::string small = never_included("", tovin::bench::flat_workload(kRules / 64));
  parse_only(state, source, small);
}
BENCHMARK(BM_ParseOnlyPeakRss_Flat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ParseOnlyPeakRss_Nested(benchmark::State& state) {
  static const std::string source = never_included("", tovin::bench::nested_workload());
  static const std::string small = never_included("", tovin::bench::nested_workload(kRules / 64));
  parse_only(state, source, small);
}
BENCHMARK(BM_ParseOnlyPeakRss_Nested)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ---- Parsing through the process ------------------------------------------------------------

// The parse benchmarks' texts as parse-only requests to a warm process, beside the parse of the
// same text in this process: the difference is what the process adds to a parse (the frame's
// transfer and decoding, the hand-over of the source, the request's set-up and the answer).
const std::string& parse_only_text(int which) {
  static const std::string texts[] = {
      [] {
        const std::string_view prelude = tovin::bench::kFrameworkPrelude;
        const std::string text = tovin::bench::framework_workload();
        return never_included(prelude, std::string_view(text).substr(prelude.size()));
      }(),
      never_included("", tovin::bench::flat_workload()),
      never_included("", tovin::bench::nested_workload()),
  };
  return texts[which];
}

void parse_in_process(benchmark::State& state) {
  const std::string& source = parse_only_text(int(state.range(0)));
  tovin::SourceMap map;
  tovin::SourceFilePtr file = map.add_file("bench.scss", source);
  for (auto _ : state) {
    auto sheet = tovin::bench::parse_scss(*file);
    if (!sheet.ok()) {
      state.SkipWithError(std::string(sheet.error().message()).c_str());
      return;
    }
    benchmark::DoNotOptimize(sheet.value()->body.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_ParseOnly_InProcess(benchmark::State& state) { parse_in_process(state); }
BENCHMARK(BM_ParseOnly_InProcess)->ArgName("framework_flat_nested")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", min_of);

// The whole compile of the same text in this process, as the driver runs it.
void BM_ParseOnly_CompileInProcess(benchmark::State& state) { in_process(state, parse_only_text(int(state.range(0)))); }
BENCHMARK(BM_ParseOnly_CompileInProcess)->ArgName("framework_flat_nested")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", min_of);

void BM_ParseOnly_ThroughProcess(benchmark::State& state) {
  through_process(state, parse_only_text(int(state.range(0))), true);
}
BENCHMARK(BM_ParseOnly_ThroughProcess)->ArgName("framework_flat_nested")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", min_of);

}  // namespace
