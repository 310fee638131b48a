/*
 * Turns fuzzer bytes into compile options and a stylesheet, dropping those whose work may be
 * unbounded. The options carry a file system of fixed modules alone, where canonicalize maps a
 * loose URL to the exact path that is_file and read accept.
 */
#include "compile_input.h"

#include <cerrno>
#include <string_view>

#include "bounded_work.h"
#include "fixed_modules.h"
#include "tovin/fs.h"

namespace fuzz_harness {
namespace {

// The fixed modules as the only files: every URL whose last segment names one canonicalizes
// to it, wherever the including file is.
class FixedModuleFs final : public tovin::Fs {
 public:
  void write_debug(std::string& out) const override { out += "FixedModuleFs"; }
  bool is_dir(const std::string&) override { return false; }
  bool is_file(const std::string& path) override { return fixed_module_by_canonical(path).has_value(); }
  tovin::OsResult<std::string> read(const std::string& path) override {
    auto module = fixed_module_by_canonical(path);
    if (!module) return tovin::OsError::from_errno(ENOENT);
    return std::string(module->contents);
  }
  // Directories, a leading underscore and the extension are ignored, so `a/_vars.css` yields
  // `mods/vars.scss`.
  tovin::OsResult<std::string> canonicalize(const std::string& path) override {
    auto module = fixed_module_for_url(path);
    if (!module) return tovin::OsError::from_errno(ENOENT);
    return std::string(module->canonical);
  }
};

}  // namespace

std::optional<CompileInput> read_compile_input(const uint8_t* data, size_t size) {
  if (size == 0) return std::nullopt;
  const uint8_t mode = data[0];
  CompileInput input;
  // With size 1 the source is empty, which still passes the check below.
  input.source.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!stylesheet_work_is_bounded(input.source)) return std::nullopt;

  tovin::CompileOptions& options = input.options;
  options.fs = tovin::Rc<tovin::Fs>(new FixedModuleFs());
  options.syntax = (mode & 1) ? tovin::InputSyntax::Css : tovin::InputSyntax::Scss;
  options.output_style = (mode & 2) ? tovin::StyleMode::Compressed : tovin::StyleMode::Expanded;
  options.emit_charset = (mode & 4) != 0;
  options.unicode_errors = (mode & 8) != 0;
  // One mode value in eight leaves messages on: 0x75 & 0x70 is 0x70, while 0x35 gives 0x30 and
  // stays quiet.
  options.quiet = (mode & 0x70) != 0x70;
  return input;
}

}  // namespace fuzz_harness
