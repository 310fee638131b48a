// Compiles each input of compile_fuzz (read_compile_input's format) with every shortcut on and
// with every shortcut off, and traps unless the two give the same CSS, or the same error text,
// and the same warnings and @debug lines, byte for byte. The shortcut switch is left as found.
// The @extend budget counts work done, and the general steps do more of it: where they alone
// meet it, the shortcuts may go on to CSS or a later error, and that is no disagreement.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "captured_stderr.h"
#include "compile_input.h"
#include "tovin/compile.h"
#include "tovin/errors.h"
#include "utils/shortcuts.h"

namespace {

struct Outcome {
  bool ok = false;
  std::string text;      // the CSS, or the error as the user sees it
  std::string messages;  // what the compile wrote to standard error

  bool operator==(const Outcome&) const = default;
};

Outcome compile_with_shortcuts(const fuzz_harness::CompileInput& input, bool on) {
  tovin::set_shortcuts(on);
  fuzz_harness::CapturedStderr captured;
  tovin::SourceMap source_map;
  tovin::Result<std::string> css = tovin::compile_source(input.source, input.options, source_map);
  Outcome out;
  out.messages = captured.take();
  out.ok = css.ok();
  out.text = css.ok() ? std::move(css).take_value() : css.error().text();
  return out;
}

void print(const char* name, const Outcome& outcome) {
  std::fprintf(stderr, "== %s: %s\n%s\n-- standard error:\n%s\n", name, outcome.ok ? "CSS" : "error",
               outcome.text.c_str(), outcome.messages.c_str());
}

bool met_extend_budget(const Outcome& outcome) {
  return !outcome.ok && outcome.text.starts_with("Error: @extend generates too many selectors");
}

class RestoreShortcuts {
 public:
  RestoreShortcuts() : was_on_(tovin::shortcuts_on()) {}
  ~RestoreShortcuts() { tovin::set_shortcuts(was_on_); }

 private:
  bool was_on_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<fuzz_harness::CompileInput> input = fuzz_harness::read_compile_input(data, size);
  if (!input) return -1;
  RestoreShortcuts restore;
  const Outcome with = compile_with_shortcuts(*input, true);
  const Outcome without = compile_with_shortcuts(*input, false);
  if (with != without && !(met_extend_budget(without) && !met_extend_budget(with))) {
    print("shortcuts on", with);
    print("shortcuts off", without);
    __builtin_trap();
  }
  return 0;
}
