#pragma once
// One running corvane that a bench speaks to as its host, one request and answer at a time.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "byte_stream.h"
#include "client_protocol.h"

namespace corvane::bench {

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
