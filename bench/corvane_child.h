#pragma once
// One running corvane that a bench speaks to as its host, one request and answer at a time.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "byte_stream.h"
#include "client_protocol.h"

namespace corvane::bench {

// ---- A process's counters, from /proc ---------------------------------------------------------

inline std::string proc_file(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fields of stat, numbered as in proc(5), counted after the command name's closing parenthesis
// (the name may hold spaces); -1 when unreadable.
inline std::vector<long> stat_fields(pid_t pid, std::initializer_list<int> numbers) {
  const std::string stat = proc_file(pid, "stat");
  std::vector<long> values(numbers.size(), -1);
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return values;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  for (int number = 3; fields >> field; ++number) {
    size_t i = 0;
    for (int wanted : numbers) {
      if (wanted == number) values[i] = std::stol(field);
      ++i;
    }
  }
  return values;
}

// Minor plus major page faults so far.
inline long page_faults(pid_t pid) {
  const std::vector<long> v = stat_fields(pid, {10, 12});
  return v[0] < 0 || v[1] < 0 ? -1 : v[0] + v[1];
}

// The time a process has run on a processor and waited for one, in seconds, from schedstat:
// exact, where the times of stat count whole ticks.
struct ScheduledTime {
  double running = 0;
  double waiting = 0;
};

inline ScheduledTime scheduled_time(pid_t pid) {
  std::istringstream in(proc_file(pid, "schedstat"));
  long long running = -1, waiting = -1;
  in >> running >> waiting;
  return {double(running) * 1e-9, double(waiting) * 1e-9};
}

// What a process has cost so far: page faults, and user and system time in seconds.
struct ProcessCost {
  long faults = 0;
  double user_seconds = 0;
  double system_seconds = 0;

  ProcessCost operator-(const ProcessCost& before) const {
    return {faults - before.faults, user_seconds - before.user_seconds, system_seconds - before.system_seconds};
  }
};

inline ProcessCost process_cost(pid_t pid) {
  const std::vector<long> v = stat_fields(pid, {10, 12, 14, 15});
  const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
  return {v[0] + v[1], double(v[2]) * tick, double(v[3]) * tick};
}

// A "Vm..." line of status, in KiB; -1 when missing.
inline long status_kib(pid_t pid, std::string_view key) {
  std::istringstream lines(proc_file(pid, "status"));
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':') {
      return std::stol(line.substr(key.size() + 1));
    }
  }
  return -1;
}

// One corvane process, kept running across requests; its log goes nowhere.
class CorvaneChild {
 public:
  explicit CorvaneChild(const char* binary) {
    int in[2], out[2];
    if (pipe(in) || pipe(out)) return;
    pid_ = fork();
    if (pid_ == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(null, 2);
      for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
      execl(binary, binary, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_child_ = in[1];
    from_child_ = out[0];
  }
  ~CorvaneChild() {
    if (to_child_ >= 0) close(to_child_);
    if (from_child_ >= 0) close(from_child_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  CorvaneChild(const CorvaneChild&) = delete;
  CorvaneChild& operator=(const CorvaneChild&) = delete;

  pid_t pid() const { return pid_; }

  // Waits until the child has started and blocks reading its first frame from standard input
  // (the system call read on descriptor 0), so that counters read now hold none of its start.
  bool wait_until_reading() const {
    for (int tries = 0; tries < 5000; ++tries) {
      if (proc_file(pid_, "syscall").rfind("0 0x0 ", 0) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Sends one frame and reads the one frame that answers it into `answer`, whole: its length
  // says when it is complete, so the bytes are neither copied out nor decoded here.
  bool round_trip(const std::string& frame, std::string& answer) {
    if (corvane::write_all(to_child_, frame) != 0) return false;
    answer.clear();
    size_t frame_size = 0;  // known once the length's varint has arrived
    while (frame_size == 0 || answer.size() < frame_size) {
      const size_t at = answer.size();
      answer.resize(at + kReadSize);
      const ssize_t n = read(from_child_, answer.data() + at, kReadSize);
      answer.resize(at + static_cast<size_t>(std::max<ssize_t>(n, 0)));
      if (n <= 0) return false;
      if (frame_size == 0) frame_size = complete_size(answer);
    }
    return answer.size() == frame_size;
  }

 private:
  static constexpr size_t kReadSize = 65536;

  // The whole frame's size from its length varint, or 0 while that has not all arrived.
  static size_t complete_size(std::string_view bytes) {
    uint64_t length = 0;
    for (size_t i = 0; i < bytes.size() && i < 10; ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      length |= uint64_t{b & 0x7Fu} << (7 * i);
      if (b < 0x80) return i + 1 + static_cast<size_t>(length);
    }
    return 0;
  }

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
};

}  // namespace corvane::bench
