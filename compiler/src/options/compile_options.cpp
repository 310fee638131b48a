#include "options/compile_options.h"

#include "options/std_fs.h"

namespace tovin {

CompileOptions::CompileOptions() : fs(StdFs::shared()) {}

CompileOptions CompileOptions::add_custom_function(std::string_view name, BuiltinFn fn, uint64_t id) && {
  set_custom_function(name, std::move(fn), id);
  return std::move(*this);
}

void CompileOptions::set_custom_function(std::string_view name, BuiltinFn fn, uint64_t id) {
  auto it = custom_functions.find(name);
  if (it != custom_functions.end()) {
    it->second = Builtin(std::move(fn), id);
  } else {
    custom_functions.emplace(std::string(name), Builtin(std::move(fn), id));
  }
}

const Builtin* CompileOptions::find_custom_function(std::string_view name) const {
  auto it = custom_functions.find(name);
  return it == custom_functions.end() ? nullptr : &it->second;
}

}  // namespace tovin
