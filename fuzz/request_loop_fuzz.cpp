// Runs the process's request loop over a fuzzed conversation, with standard input and output
// replaced by pipes and a host played by a thread of the harness. The harness frames every
// message itself (frame_reader_fuzz covers the framing), so the fuzzer explores what the loop
// does with messages: compile requests with remote importers and host functions, call-backs
// answered by the input, compile requests arriving while a call-back waits, and messages the
// loop drops. Every compile request must get exactly one response, under its compilation id,
// with a result.
//
// The input is records separated by "\n%%\n", each a kind byte and its payload:
//   C<flags><source>  a compile request sent at the start
//   Q<flags><source>  a compile request sent just before the answer to the next call-back
//   A<text>           the next call-back's answer: the canonical URL, the imported stylesheet
//                     or the function's unquoted string
//   E<text>           the next call-back answered with this error
//   N                 the next call-back answered with no result
//   V<text>           a version request sent at the start, its id the text's length
//   R<body>           a message body sent at the start, if it decodes and is no compile request
// Flags: bits 0-1 the importers (none, the input's own, the request's, both), bit 2
// compressed output, bit 3 plain CSS, bit 4 an input URL. Call-backs with no record left are
// answered with the fixed modules and a constant string. Stylesheets whose own logic may run
// without end are skipped (bounded_work.h); records whose message would not decode (text that
// is not UTF-8) are dropped, since a host that sends one has the process ended.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bounded_work.h"
#include "buf_io.h"
#include "byte_stream.h"
#include "client_protocol.h"
#include "compiler.h"
#include "fixed_modules.h"
#include "inbound_event.h"
#include "protocol/inbound.h"
#include "tovin/utf8.h"

namespace {

using namespace corvane;

constexpr std::string_view kSeparator = "\n%%\n";
constexpr std::string_view kCanonicalScheme = "fuzz:";
// No message of the input is sent under this id: it marks the end of a conversation.
constexpr uint64_t kEndMarkId = uint64_t{1} << 62;

struct Answer {
  char kind;  // 'A', 'E' or 'N'
  std::string text;
};

struct Conversation {
  std::string opening;               // frames sent at the start
  std::deque<std::string> queued;    // frames sent before the next answer
  std::deque<Answer> answers;
  std::vector<uint64_t> opening_compilations;
  std::vector<uint64_t> queued_compilations;
};

std::string compile_request_body(uint8_t flags, std::string_view source) {
  client::ClientCompileRequest request;
  request.source = std::string(source);
  if (flags & 1) request.importer = client::ClientImporter::remote(1);
  if (flags & 2) request.importers.push_back(client::ClientImporter::remote(2));
  request.style = (flags & 4) ? 1 : 0;
  request.syntax = (flags & 8) ? 2 : 0;
  if (flags & 16) request.url = "file:///fuzz/main.scss";
  return client::encode_compile_request(request);
}

// Text that string fields may carry.
bool is_utf8(std::string_view text) { return tovin::find_invalid_utf8(text) == std::string_view::npos; }

// False when the input holds a stylesheet that may not end.
bool read_conversation(std::string_view input, Conversation& out) {
  uint64_t next_compilation = 1;
  while (!input.empty()) {
    size_t end = input.find(kSeparator);
    std::string_view record = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + kSeparator.size());
    if (record.empty()) continue;
    const char kind = record[0];
    record.remove_prefix(1);
    switch (kind) {
      case 'C':
      case 'Q': {
        if (record.empty()) break;
        const uint8_t flags = static_cast<uint8_t>(record[0]);
        record.remove_prefix(1);
        if (!fuzz_harness::stylesheet_work_is_bounded(record)) return false;
        std::string body = compile_request_body(flags, record);
        if (!decode_inbound_event(body).ok()) break;
        const uint64_t id = next_compilation++;
        std::string frame = client::encode_client_frame(id, body);
        if (kind == 'C') {
          out.opening += frame;
          out.opening_compilations.push_back(id);
        } else {
          out.queued.push_back(std::move(frame));
          out.queued_compilations.push_back(id);
        }
        break;
      }
      case 'A':
        if (!fuzz_harness::stylesheet_work_is_bounded(record)) return false;
        [[fallthrough]];
      case 'E':
      case 'N':
        if (is_utf8(record)) out.answers.push_back(Answer{kind, std::string(record)});
        break;
      case 'V': {
        const uint32_t version_id = static_cast<uint32_t>(record.size());
        out.opening += client::encode_client_frame(next_compilation++, client::encode_version_request(version_id));
        break;
      }
      case 'R': {
        auto event = decode_inbound_event(record);
        if (event.ok() && event.value().kind() != InboundEvent::kCompileRequest) {
          out.opening += client::encode_client_frame(next_compilation++, record);
        }
        break;
      }
      default: break;
    }
  }
  return true;
}

void write_fully(int fd, std::string_view bytes) {
  if (write_all(fd, bytes) != 0) std::abort();
}

// Standard input and output become pipes once; their far ends stay with the harness. The
// process's reader of standard input lives as long as the process, so every conversation
// ends by reading up to its end mark.
struct Pipes {
  int to_process = -1;    // the process's standard input
  int from_process = -1;  // the process's standard output
};

Pipes& process_pipes() {
  static Pipes pipes = [] {
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    for (int fd : {in[1], out[1]}) (void)fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    if (dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0) std::abort();
    close(in[0]);
    close(out[1]);
    return Pipes{in[1], out[0]};
  }();
  return pipes;
}

// The host's side: answers each call-back the process writes and collects the responses,
// until the end mark comes back.
class PlayedHost {
 public:
  PlayedHost(Conversation& conversation, std::atomic<size_t>& compile_requests_sent)
      : conversation_(conversation), sent_(compile_requests_sent) {}

  void run() {
    const Pipes& pipes = process_pipes();
    write_fully(pipes.to_process, conversation_.opening);
    std::string pending;
    char buffer[65536];
    for (;;) {
      ssize_t n = read(pipes.from_process, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;  // libFuzzer's timer may land on this thread
      if (n <= 0) std::abort();
      pending.append(buffer, static_cast<size_t>(n));
      client::ClientFrame frame;
      while (take_frame(pending, frame)) {
        if (frame.compilation_id == kEndMarkId) return;
        answer(frame);
      }
    }
  }

  const std::map<uint64_t, size_t>& responses() const { return responses_; }

 private:
  static bool read_varint(std::string_view bytes, size_t& pos, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && pos < bytes.size(); shift += 7) {
      const uint8_t b = static_cast<uint8_t>(bytes[pos++]);
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (b < 0x80) return true;
    }
    return false;
  }

  // Moves the first whole frame out of `pending`; false while it is incomplete.
  static bool take_frame(std::string& pending, client::ClientFrame& frame) {
    size_t pos = 0;
    uint64_t length = 0;
    if (!read_varint(pending, pos, length)) return false;
    if (pending.size() - pos < length) return false;
    const size_t id_begin = pos;
    if (!read_varint(pending, pos, frame.compilation_id) || pos - id_begin > length) std::abort();
    frame.body = pending.substr(pos, length - (pos - id_begin));
    pending.erase(0, id_begin + length);
    return true;
  }

  void answer(const client::ClientFrame& frame) {
    auto message = client::decode_outbound(frame.body);
    if (!message) std::abort();  // the process wrote a message no host can read
    const uint32_t kind = message->case_number;
    if (kind == client::ClientOutbound::kCompileResponse) {
      if (message->compile_response.result == client::ClientCompileResponse::kNoResult) std::abort();
      ++responses_[frame.compilation_id];
      return;
    }
    if (kind != client::ClientOutbound::kCanonicalizeRequest && kind != client::ClientOutbound::kImportRequest &&
        kind != client::ClientOutbound::kFunctionCallRequest) {
      return;
    }
    std::string frames;
    for (std::string& queued : conversation_.queued) frames += queued;
    sent_ += conversation_.queued.size();
    conversation_.queued.clear();
    frames += client::encode_client_frame(frame.compilation_id, answer_body(*message));
    write_fully(process_pipes().to_process, frames);
  }

  std::string answer_body(const client::ClientOutbound& message) {
    Answer next{'D', {}};
    if (!conversation_.answers.empty()) {
      next = std::move(conversation_.answers.front());
      conversation_.answers.pop_front();
    }
    switch (message.case_number) {
      case client::ClientOutbound::kCanonicalizeRequest: {
        const uint32_t id = message.import_call.id;
        if (next.kind == 'A') return client::encode_canonicalize_url(id, next.text);
        if (next.kind == 'E') return client::encode_canonicalize_error(id, next.text);
        auto module = fuzz_harness::fixed_module_for_url(message.import_call.url);
        if (next.kind == 'N' || !module) return client::encode_canonicalize_without_result(id);
        return client::encode_canonicalize_url(id, std::string(kCanonicalScheme) + std::string(module->canonical));
      }
      case client::ClientOutbound::kImportRequest: {
        const uint32_t id = message.import_call.id;
        if (next.kind == 'A') return client::encode_import_success(id, next.text);
        if (next.kind == 'E') return client::encode_import_error(id, next.text);
        const std::string_view url = message.import_call.url;
        auto module = fuzz_harness::fixed_module_for_url(url);
        if (next.kind == 'N' || !module) return client::encode_import_without_result(id);
        return client::encode_import_success(id, module->contents, url.ends_with(".css") ? 2 : 0);
      }
      default: {
        const uint32_t id = message.function_call.id;
        if (next.kind == 'E') return client::encode_function_call_error(id, next.text);
        if (next.kind == 'N') return client::encode_function_call_without_result(id);
        return client::encode_function_call_success(
            id, client::encode_string_value(next.kind == 'A' ? std::string_view(next.text) : "fuzz", false));
      }
    }
  }

  Conversation& conversation_;
  std::atomic<size_t>& sent_;
  std::map<uint64_t, size_t> responses_;
};

// The loop's own reads: the end of the input once every compile request sent has been
// handled, so that the loop never waits for a frame that will not come.
std::atomic<size_t> compile_requests_sent{0};
size_t compile_requests_handled = 0;

HostResult<std::pair<InboundEvent, uint64_t>> read_until_all_handled() {
  if (compile_requests_handled == compile_requests_sent.load()) {
    return HostError::io(IoKind::UnexpectedEof, "end of the conversation");
  }
  return read_message();
}

HostStatus handle_counted(protocol::CompileRequest request, uint64_t compilation_id) {
  ++compile_requests_handled;
  return handle_compile_request(std::move(request), compilation_id);
}

// Reads what the loop left unread, up to the end mark, so that the next conversation starts
// on a clean stream.
void drain_to_end_mark() {
  write_fully(process_pipes().to_process, client::encode_client_frame(kEndMarkId, client::encode_version_request(0)));
  for (;;) {
    auto message = read_message();
    if (!message.ok()) std::abort();
    if (message.value().second == kEndMarkId) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Conversation conversation;
  if (!read_conversation(std::string_view(reinterpret_cast<const char*>(data), size), conversation)) return -1;
  (void)process_pipes();

  compile_requests_sent = conversation.opening_compilations.size();
  compile_requests_handled = 0;
  PlayedHost host(conversation, compile_requests_sent);
  std::thread host_thread([&] { host.run(); });

  HostStatus ended = run_request_loop(read_until_all_handled, handle_counted);
  if (ended.ok()) std::abort();
  drain_to_end_mark();
  write_fully(STDOUT_FILENO, client::encode_client_frame(kEndMarkId, client::encode_version_request(0)));
  host_thread.join();

  // Every compile request sent, queued ones included, answered exactly once.
  std::map<uint64_t, size_t> expected;
  for (uint64_t id : conversation.opening_compilations) expected[id] = 1;
  const size_t queued_sent = compile_requests_sent - conversation.opening_compilations.size();
  for (size_t i = 0; i < queued_sent; ++i) expected[conversation.queued_compilations[i]] = 1;
  if (host.responses() != expected) std::abort();
  return 0;
}
