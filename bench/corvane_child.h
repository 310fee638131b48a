#pragma once
// One running corvane that a bench speaks to as its host, one request and answer at a time.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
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

// Minor plus major page faults so far: fields 10 and 12 of stat, counted after the command
// name's closing parenthesis (the name may hold spaces).
inline long page_faults(pid_t pid) {
  const std::string stat = proc_file(pid, "stat");
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  long minor = 0, major = 0;
  for (int number = 3; number <= 12 && fields >> field; ++number) {
    if (number == 10) minor = std::stol(field);
    if (number == 12) major = std::stol(field);
  }
  return minor + major;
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

  // Sends one frame and reads the one frame that answers it.
  bool round_trip(const std::string& frame, std::string& answer) {
    if (corvane::write_all(to_child_, frame) != 0) return false;
    answer.clear();
    std::vector<corvane::client::ClientFrame> frames;
    char buf[65536];
    for (;;) {
      frames.clear();
      if (corvane::client::split_client_frames(answer, frames) && !frames.empty()) return true;
      ssize_t n = read(from_child_, buf, sizeof buf);
      if (n <= 0) return false;
      answer.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
};

}  // namespace corvane::bench
