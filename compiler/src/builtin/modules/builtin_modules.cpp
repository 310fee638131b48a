/*
 * Makes a new module object for a built-in `sass:` URL. The URL picks a builder, which starts from
 * an empty built-in module and inserts the functions that the module's own member list supplies.
 * Math then adds its constants and meta its mixin, since a member list can hold only functions.
 * Nothing is cached, so asking twice for one URL gives two separate modules.
 */
#include "builtin/modules/builtin_modules.h"

#include <cmath>
#include <limits>
#include <span>

#include "builtin/meta/meta_functions.h"
#include "builtin/module_functions.h"
#include "value/argument_result.h"
#include "evaluate/module/module.h"

namespace tovin {
namespace {

Rc<Module> builtin_module_with(std::span<const BuiltinMember> members) {
  Rc<Module> module = Module::new_builtin();
  // Insertion follows the list, so the order of a member list is also the order in which its
  // module receives the functions.
  for (const BuiltinMember& member : members) module->insert_builtin_fn(member.name, member.fn);
  return module;
}

}  // namespace

Rc<Module> build_color_module() { return builtin_module_with(color_module_members()); }
Rc<Module> build_list_module() { return builtin_module_with(list_module_members()); }
Rc<Module> build_map_module() { return builtin_module_with(map_module_members()); }
Rc<Module> build_selector_module() { return builtin_module_with(selector_module_members()); }
Rc<Module> build_string_module() { return builtin_module_with(string_module_members()); }

Rc<Module> build_math_module() {
  Rc<Module> module = builtin_module_with(math_module_members());
  module->insert_builtin_var("e", SassValue::number(2.718281828459045));
  module->insert_builtin_var("pi", SassValue::number(3.141592653589793));
  // 2^-52, about 2.22e-16: the gap between 1 and the next larger double.
  module->insert_builtin_var("epsilon", SassValue::number(std::ldexp(1.0, -52)));
  // 2^53 - 1. Above 2^53 doubles skip integers: 2^53 + 1 rounds to 2^53.
  module->insert_builtin_var("max-safe-integer", SassValue::number(9007199254740991.0));
  module->insert_builtin_var("min-safe-integer", SassValue::number(-9007199254740991.0));
  module->insert_builtin_var("max-number", SassValue::number(std::numeric_limits<double>::max()));
  module->insert_builtin_var("min-number", SassValue::number(std::numeric_limits<double>::min()));
  return module;
}

Rc<Module> build_meta_module() {
  Rc<Module> module = builtin_module_with(meta_module_members());
  module->insert_builtin_mixin("load-css", meta_load_css);
  return module;
}

Rc<Module> build_builtin_module(std::string_view url) {
  // Whole URLs are compared, so neither "color" nor "sass:Color" matches.
  if (url == "sass:color") return build_color_module();
  if (url == "sass:list") return build_list_module();
  if (url == "sass:map") return build_map_module();
  if (url == "sass:math") return build_math_module();
  if (url == "sass:meta") return build_meta_module();
  if (url == "sass:selector") return build_selector_module();
  if (url == "sass:string") return build_string_module();
  return nullptr;
}

}  // namespace tovin
