#include "utils/large_stack.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <exception>

#include "utils/stack_limit.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define TOVIN_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define TOVIN_ASAN_FIBERS 1
#endif
#endif

namespace tovin {

namespace {

// Touched pages above this depth stay mapped between runs: what an ordinary compile uses.
constexpr size_t kKeptTop = size_t{1} << 20;

// One mapping for the process, made on first use and reused by every run. The lowest page is
// a guard: running off the end faults instead of writing into whatever lies below.
struct Mapping {
  char* guard = nullptr;  // the whole mapping, guard page first
  char* low = nullptr;    // the usable stack: [low, low + kLargeStackSize)
  bool tried = false;
};

Mapping& mapping() {
  static Mapping m;
  if (m.tried) return m;
  m.tried = true;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* region = mmap(nullptr, kLargeStackSize + page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (region == MAP_FAILED) return m;
  if (mprotect(region, page, PROT_NONE) != 0) {
    munmap(region, kLargeStackSize + page);
    return m;
  }
  m.guard = static_cast<char*>(region);
  m.low = m.guard + page;
  return m;
}

// The state of one run, shared by the two sides of the switch.
struct Run {
  FunctionRef<void()> body;
  ucontext_t caller;
  ucontext_t callee;
  std::exception_ptr thrown;
  // The caller's stack as AddressSanitizer knows it, handed over at the switch back.
  const void* caller_bottom = nullptr;
  size_t caller_size = 0;
};

Run* current_run = nullptr;
bool on_large_stack = false;

void enter_run() {
  Run& run = *current_run;
#if TOVIN_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(nullptr, &run.caller_bottom, &run.caller_size);
#endif
  try {
    run.body();
  } catch (...) {
    run.thrown = std::current_exception();
  }
#if TOVIN_ASAN_FIBERS
  // This fiber ends here: nothing of its fake stack is kept.
  __sanitizer_start_switch_fiber(nullptr, run.caller_bottom, run.caller_size);
#endif
  swapcontext(&run.callee, &run.caller);
}

}  // namespace

void run_on_large_stack(FunctionRef<void()> body) {
  Mapping& m = mapping();
  if (on_large_stack || !m.low) {
    body();
    return;
  }
  Run run;
  run.body = body;
  if (getcontext(&run.callee) != 0) {
    body();
    return;
  }
  run.callee.uc_stack.ss_sp = m.low;
  run.callee.uc_stack.ss_size = kLargeStackSize;
  run.callee.uc_link = nullptr;
  makecontext(&run.callee, enter_run, 0);

  current_run = &run;
  on_large_stack = true;
  const uintptr_t caller_floor = StackLimit::install(m.low, kLargeStackSize);
#if TOVIN_ASAN_FIBERS
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, m.low, kLargeStackSize);
#endif
  swapcontext(&run.caller, &run.callee);
#if TOVIN_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
  StackLimit::set_floor(caller_floor);
  on_large_stack = false;
  current_run = nullptr;

  // A deep run leaves its pages touched: give back all but the top, which the next run reuses.
  madvise(m.low, kLargeStackSize - kKeptTop, MADV_DONTNEED);
  if (run.thrown) std::rethrow_exception(run.thrown);
}

}  // namespace tovin
