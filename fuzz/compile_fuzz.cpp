// Compiles an arbitrary stylesheet end to end, with a few fixed modules to @use, @forward and
// @import. The first byte picks the syntax, output style and messages; inputs whose own logic
// may run without end (see bounded_work.h) are skipped, so that a timeout is a finding.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bounded_work.h"
#include "fixed_modules.h"
#include "tovin/compile.h"
#include "tovin/errors.h"
#include "tovin/fs.h"
#include "tovin/options.h"

namespace {

// The fixed modules as the only files: every URL whose last segment names one canonicalizes
// to it, wherever the including file is.
class FixedModuleFs final : public tovin::Fs {
 public:
  void write_debug(std::string& out) const override { out += "FixedModuleFs"; }
  bool is_dir(const std::string&) override { return false; }
  bool is_file(const std::string& path) override { return fuzz_harness::fixed_module_by_canonical(path).has_value(); }
  tovin::OsResult<std::string> read(const std::string& path) override {
    auto module = fuzz_harness::fixed_module_by_canonical(path);
    if (!module) return tovin::OsError::from_errno(ENOENT);
    return std::string(module->contents);
  }
  tovin::OsResult<std::string> canonicalize(const std::string& path) override {
    auto module = fuzz_harness::fixed_module_for_url(path);
    if (!module) return tovin::OsError::from_errno(ENOENT);
    return std::string(module->canonical);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!fuzz_harness::stylesheet_work_is_bounded(source)) return -1;

  tovin::CompileOptions options;
  options.fs = tovin::Rc<tovin::Fs>(new FixedModuleFs());
  options.syntax = (mode & 1) ? tovin::InputSyntax::Css : tovin::InputSyntax::Scss;
  options.output_style = (mode & 2) ? tovin::StyleMode::Compressed : tovin::StyleMode::Expanded;
  options.emit_charset = (mode & 4) != 0;
  options.unicode_errors = (mode & 8) != 0;
  // @debug and @warn write to standard error: mostly silenced, so that runs stay fast.
  options.quiet = (mode & 0x70) != 0x70;

  tovin::SourceMap source_map;
  tovin::Result<std::string> css = tovin::compile_source(std::move(source), options, source_map);
  if (!css.ok() && css.error().text().empty()) __builtin_trap();
  return 0;
}
