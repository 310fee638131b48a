/*
 * Starts options off with the shared StdFs; both ways of registering a function end in
 * CustomFunctions::set(), so a repeated name replaces the earlier function.
 */
#include "options/compile_options.h"

#include "value/callable.h"
#include "options/std_fs.h"

namespace tovin {

CompileOptions::CompileOptions() : fs(StdFs::shared()) {}

CompileOptions CompileOptions::add_custom_function(std::string_view name, Builtin function) && {
  set_custom_function(name, std::move(function));
  return std::move(*this);
}

void CompileOptions::set_custom_function(std::string_view name, Builtin function) {
  custom_functions.set(name, std::move(function));
}

}  // namespace tovin
