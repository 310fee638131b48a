/*
 * Runs a program with its standard streams on pipes and collects what it writes and how it ends.
 * Both public functions go through run_child_process, which forks, then feeds the input and drains
 * both outputs in one poll loop, and waits for the child after that. A responder sees the output
 * as it grows and extends the input, so the input stays open while it may still answer.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace corvane::client {

namespace {

ProcessResult run_child_process(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& env, std::string input, bool broken_stdout,
                                const ProcessResponder* responder) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return {};
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) {
    // The `=` in the prefix limits the match to the exact name; a variable that merely starts with
    // WAIT is passed on.
    if (std::strncmp(*e, "LOG_LEVEL=", 10) != 0 && std::strncmp(*e, "WAIT=", 5) != 0) envs.emplace_back(*e);
  }
  envs.insert(envs.end(), env.begin(), env.end());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The pointers are taken once `envs` is complete, because growing it could move the strings and
  // leave them dangling.
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    int dead[2];
    if (broken_stdout && pipe(dead) == 0) {
      close(dead[0]);
      dup2(dead[1], 1);
      close(dead[1]);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    // If the child kept in[1], a write end of its own input, it would never see that input end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails; the caller then sees status 127.
    _exit(127);
  }
  close(in[0]);
  // While the parent held these write ends, its reads would never report the end of the outputs.
  close(out[1]);
  close(err[1]);

  // Feed and drain at once so that neither side blocks on a full pipe.
  ProcessResult result;
  size_t written = 0;
  bool responding = responder != nullptr;
  int in_fd = in[1];
  // A write then takes what fits in the pipe instead of blocking, which would stop the draining.
  fcntl(in_fd, F_SETFL, O_NONBLOCK);
  // A child that quits early now shows as a failed write instead of killing this process.
  signal(SIGPIPE, SIG_IGN);
  auto close_input_when_written = [&] {
    if (in_fd >= 0 && !responding && written == input.size()) {
      close(in_fd);
      in_fd = -1;
    }
  };
  // Needed before the loop too: with empty input, a child that reads before it writes would
  // otherwise wait for the end.
  close_input_when_written();
  int open_outputs = 2;
  while (open_outputs > 0) {
    const bool feeding = in_fd >= 0 && written < input.size();
    // poll skips negative descriptors. The input is watched only with bytes pending, since an idle
    // pipe is writable all the time and the loop would spin.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {feeding ? in_fd : -1, POLLOUT, 0}};
    if (poll(fds, 3, 30000) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[65536];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
        if (i == 0 && responding) responding = (*responder)(result.out, input);
      } else {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open_outputs;
        if (i == 0) responding = false;  // nothing more to answer
      }
    }
    if (feeding && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in_fd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // The child no longer reads, so the rest counts as written and the input gets closed.
      if (n < 0 && errno != EAGAIN) {
        written = input.size();
        responding = false;
      }
    }
    close_input_when_written();
  }
  if (in_fd >= 0) close(in_fd);
  for (int fd : {out[0], err[0]}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, std::string_view input, bool broken_stdout) {
  return run_child_process(program, args, env, std::string(input), broken_stdout, nullptr);
}

ProcessResult run_process_with_responder(const std::string& program, const std::vector<std::string>& args,
                                         const std::vector<std::string>& env, std::string input,
                                         const ProcessResponder& responder) {
  return run_child_process(program, args, env, std::move(input), false, &responder);
}

}  // namespace corvane::client
