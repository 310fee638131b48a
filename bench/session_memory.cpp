// A long session with one corvane process, as a bundler's watch mode has: many varied requests,
// each bringing names of its own, and large inputs now and then. Prints the process's resident
// memory along the way and fails when it grows after warm-up or stays high after a large input.
//
//   session_memory [requests [corvane]]   (10000 requests and the corvane built beside it by default)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client_protocol.h"
#include "corvane_child.h"

namespace {

namespace client = corvane::client;

// The process's resident set in KiB, from /proc; 0 when it cannot be read.
long resident_kib(pid_t pid) { return std::max(0L, corvane::bench::status_kib(pid, "VmRSS")); }

// The resident set once the process is idle: it gives memory back after it has answered, so
// wait until two readings 20 ms apart agree (at most a second).
long idle_resident_kib(pid_t pid) {
  long last = resident_kib(pid);
  for (int i = 0; i < 50; ++i) {
    usleep(20000);
    const long now = resident_kib(pid);
    if (now == last) break;
    last = now;
  }
  return last;
}

// Request `n`: every kind of name fresh to it, a module of a URL no other request loads, and
// every tenth an error.
std::string session_source(int n) {
  const std::string i = std::to_string(n);
  std::string text = "@use \"sass:map\";\n@use \"sass:string\";\n@use \"module-" + i + ".scss\" as m;\n";
  text += "$var-" + i + ": " + i + ";\n";
  text += "$map-" + i + ": (key-" + i + ": " + i + ", other-" + i + ": 1);\n";
  text += "@function fn-" + i + "($a) { @return $a * 2; }\n";
  text += "@mixin mx-" + i + "($p) { prop-" + i + ": $p; }\n";
  text += "%ph-" + i + " { color: red; }\n";
  text += ".sel-#{" + i + "}-#{string.unique-id()} {\n  @extend %ph-" + i + ";\n  --custom-" + i + ": #{$var-" + i +
          "};\n  name-#{" + i + "}: fn-" + i + "(map.get($map-" + i + ", key-" + i + "));\n  &-child-" + i +
          " { @include mx-" + i + "(m.$v-" + i + "); }\n}\n";
  if (n % 10 == 0) text += ".broken { a: $undefined-" + i + "; }\n";
  return text;
}

// Sends the request and reads whether it compiled; false when no answer came. A failure's
// message goes to `message`.
bool compile(corvane::bench::CorvaneChild& child, const client::ClientCompileRequest& request, uint64_t id,
             bool& succeeded, std::string* message_text = nullptr) {
  std::string answer;
  if (!child.round_trip(client::encode_client_frame(id, client::encode_compile_request(request)), answer)) return false;
  std::vector<client::ClientFrame> frames;
  (void)client::split_client_frames(answer, frames);
  auto message = frames.empty() ? std::nullopt : client::decode_outbound(frames[0].body);
  if (!message) return false;
  succeeded = message->compile_response.result == client::ClientCompileResponse::kSuccess;
  if (message_text) *message_text = message->compile_response.message;
  return true;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 10000;
  signal(SIGPIPE, SIG_IGN);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("session-memory-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  corvane::bench::CorvaneChild child(argc > 2 ? argv[2] : CORVANE_BINARY);
  bool ok = true;

  long at_first = 0, at_thousand = 0;
  for (int n = 1; n <= requests && ok; ++n) {
    const std::filesystem::path module = dir / ("module-" + std::to_string(n) + ".scss");
    std::ofstream(module) << "$v-" << n << ": " << n << "px;\n@function g-" << n << "() { @return 1; }\n";
    client::ClientCompileRequest request;
    request.source = session_source(n);
    request.importers.push_back(client::ClientImporter::at_path(dir.string()));
    bool succeeded = false;
    std::string message;
    ok = compile(child, request, static_cast<uint64_t>(n), succeeded, &message);
    if (ok && succeeded == (n % 10 == 0)) {
      std::fprintf(stderr, "request %d: %s\n", n, succeeded ? "compiled though it holds an error" : message.c_str());
      ok = false;
    }
    std::filesystem::remove(module);
    const long rss = resident_kib(child.pid());
    if (n == 1) at_first = rss;
    if (n == 1000) at_thousand = rss;
    if (n == 1 || n % 1000 == 0) std::printf("request %5d: RSS %7.1f MB\n", n, rss / 1024.0);
  }
  std::filesystem::remove_all(dir);
  if (!ok) return 1;
  const long grown = resident_kib(child.pid()) - at_thousand;
  std::printf("growth after request 1000: %.1f MB\n", grown / 1024.0);

  // A 10 MB input of varied rules, then what the idle process keeps.
  client::ClientCompileRequest large;
  for (int i = 0; large.source.size() < (size_t{10} << 20); ++i) {
    large.source += ".rule-" + std::to_string(i) + " { a: b; c-" + std::to_string(i % 977) + ": d " + std::to_string(i) + "; }\n";
  }
  const long before_large = resident_kib(child.pid());
  bool succeeded = false;
  auto start = std::chrono::steady_clock::now();
  ok = compile(child, large, 1, succeeded) && succeeded;
  const long after_large = idle_resident_kib(child.pid());
  std::printf("10 MB input: %.2f s, idle RSS after it %.1f MB (before %.1f MB)\n", seconds_since(start),
              after_large / 1024.0, before_large / 1024.0);

  // 2^17 small rules (about 52 MB touched), compiled a few times: the first after the large
  // input warms the pools, which the others reuse; 2^18 passes the cap, so each pays afresh.
  for (int bits : {17, 18}) {
    client::ClientCompileRequest flat;
    for (int i = 0; i < (1 << bits); ++i) flat.source += ".foo {a: b}\n";
    for (int round = 1; round <= 3 && ok; ++round) {
      const long faults = corvane::bench::page_faults(child.pid());
      start = std::chrono::steady_clock::now();
      ok = compile(child, flat, 2, succeeded) && succeeded;
      const double ms = seconds_since(start) * 1000;
      std::printf("2^%d rules, compile %d: %.1f ms, %ld page faults, idle RSS after it %.1f MB\n", bits, round, ms,
                  corvane::bench::page_faults(child.pid()) - faults, idle_resident_kib(child.pid()) / 1024.0);
    }
  }
  if (!ok) {
    std::fprintf(stderr, "a large input did not compile\n");
    return 1;
  }
  const bool flat_after_warm_up = requests < 1000 || grown <= 2 * 1024;
  const bool small_when_idle = after_large <= at_first + 64 * 1024;
  return flat_after_warm_up && small_when_idle ? 0 : 1;
}
