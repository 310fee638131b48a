#pragma once
// The settings of one compilation, which the embedder fills in and the compiler only reads.
#include <optional>
#include <string_view>

#include "source/input_syntax.h"
#include "options/custom_functions.h"
#include "options/fs.h"
#include "options/style_mode.h"
#include "utils/rc.h"

namespace tovin {

struct Builtin;

// The settings of one compilation.
struct CompileOptions {
  // The only way to files; the process-wide StdFs unless the embedder installs its own.
  Rc<Fs> fs;
  // Functions added by the embedding program, by name exactly as registered.
  CustomFunctions custom_functions;
  StyleMode output_style = StyleMode::Expanded;
  // Prefix non-ASCII output with @charset (expanded) or a byte-order mark (compressed).
  bool emit_charset = true;
  // Draw error gutters with box-drawing characters.
  bool unicode_errors = true;
  // Silence @warn and @debug.
  bool quiet = false;
  // Syntax of the main input; unset lets the host decide by the input's name.
  std::optional<InputSyntax> syntax;

  CompileOptions();
  static CompileOptions defaults() { return CompileOptions(); }

  // Sets `name` to the function and its id, replacing an entry of the same name.
  CompileOptions add_custom_function(std::string_view name, Builtin function) &&;
  void set_custom_function(std::string_view name, Builtin function);
  // The custom function registered under `name`, or null.
  const Builtin* find_custom_function(std::string_view name) const { return custom_functions.find(name); }
};

}  // namespace tovin
