#include "compile/large_stack.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <exception>

#if !defined(__x86_64__)
#include <ucontext.h>
#endif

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

// One mapping for the thread (the process has one), made on first use and reused by every run.
// The lowest page is a guard: running off the end faults instead of writing into whatever lies
// below.
struct Mapping {
  char* guard = nullptr;  // the whole mapping, guard page first
  char* low = nullptr;    // the usable stack: [low, low + kLargeStackSize)
  bool tried = false;
  ~Mapping() {
    if (guard) munmap(guard, static_cast<size_t>(low - guard) + kLargeStackSize);
  }
};

Mapping& mapping() {
  thread_local Mapping m;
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
  std::exception_ptr thrown;
  // The caller's stack as AddressSanitizer knows it, handed back at the switch back.
  const void* caller_bottom = nullptr;
  size_t caller_size = 0;
};

thread_local Run* current_run = nullptr;
thread_local bool on_large_stack = false;

// The first frame on the large stack. Nothing unwinds past it: an exception is carried over.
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
}

}  // namespace

#if defined(__x86_64__)
// Calls `entry` with the stack pointer at `top` and returns to the caller's stack when it
// returns: a call, not a context switch, so it costs no system call and the frames on the large
// stack unwind into the caller's through the saved frame pointer.
extern "C" void tovin_call_on_stack(void (*entry)(), void* top);
asm(R"(
  .text
  .globl tovin_call_on_stack
  .type tovin_call_on_stack, @function
tovin_call_on_stack:
  .cfi_startproc
  pushq %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  movq %rsp, %rbp
  .cfi_def_cfa_register %rbp
  movq %rsi, %rsp
  callq *%rdi
  movq %rbp, %rsp
  popq %rbp
  .cfi_def_cfa %rsp, 8
  ret
  .cfi_endproc
  .size tovin_call_on_stack, .-tovin_call_on_stack
)");

namespace {
bool call_on_stack(char* low, size_t size) {
  tovin_call_on_stack(enter_run, low + size);
  return true;
}
}  // namespace
#else
namespace {
// Elsewhere a context switch does the same.
bool call_on_stack(char* low, size_t size) {
  ucontext_t caller;
  ucontext_t callee;
  if (getcontext(&callee) != 0) return false;
  callee.uc_stack.ss_sp = low;
  callee.uc_stack.ss_size = size;
  callee.uc_link = &caller;
  makecontext(&callee, enter_run, 0);
  return swapcontext(&caller, &callee) == 0;
}
}  // namespace
#endif

void run_on_large_stack(FunctionRef<void()> body) {
  Mapping& m = mapping();
  if (on_large_stack || !m.low) {
    body();
    return;
  }
  Run run;
  run.body = body;
  current_run = &run;
  on_large_stack = true;
  const uintptr_t caller_floor = StackLimit::install(m.low, kLargeStackSize);
#if TOVIN_ASAN_FIBERS
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, m.low, kLargeStackSize);
#endif
  const bool ran = call_on_stack(m.low, kLargeStackSize);
#if TOVIN_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
  StackLimit::set_floor(caller_floor);
  on_large_stack = false;
  current_run = nullptr;
  if (!ran) {
    body();
    return;
  }

  // A deep run leaves its pages touched: give back all but the top, which the next run reuses.
  madvise(m.low, kLargeStackSize - kKeptTop, MADV_DONTNEED);
  if (run.thrown) std::rethrow_exception(run.thrown);
}

}  // namespace tovin
