#pragma once
// A built-in module as a table: one row per function (its global name, its member name, its
// function and its parameters), and the module's variables and mixins.
#include <cstdint>
#include <span>
#include <string_view>

#include "value/callable.h"

namespace tovin {

struct BuiltinRow {
  // The name outside any module; empty when the function is a member only.
  std::string_view global;
  // The name in the module; empty for a global-only function.
  std::string_view member;
  BuiltinFn::Plain fn = nullptr;
  // As a declaration writes them: "$list1, $list2, $separator: auto, $bracketed: auto", with
  // "$args..." for a rest parameter.
  std::string_view parameters;
  // Where the global table puts the name, which decides the order in which the global names
  // get their ids and are interned; unused for a member only.
  uint8_t global_rank = 0;
  // See Builtin::updates_first_argument.
  bool updates_first_argument = false;
};

// A variable of a built-in module: all of them are numbers.
struct BuiltinVariableRow {
  std::string_view name;
  double number = 0;
};

struct BuiltinMixinRow {
  std::string_view name;
  BuiltinMixinFn fn = nullptr;
  std::string_view parameters;
};

struct BuiltinModuleTable {
  // "sass:list"; empty for the table of global-only functions that belong to no module.
  std::string_view url;
  // Members in the order a module built from the table inserts them.
  std::span<const BuiltinRow> functions;
  std::span<const BuiltinVariableRow> variables;
  std::span<const BuiltinMixinRow> mixins;
};

}  // namespace tovin
