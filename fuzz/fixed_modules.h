#pragma once
// The few stylesheets the whole-compile harnesses can load, by the names a fuzzed input uses.
#include <optional>
#include <string>
#include <string_view>

namespace fuzz_harness {

struct FixedModule {
  std::string_view canonical;  // the name it is loaded and cached under
  std::string_view contents;
};

// The module a URL names by its last path segment, with or without a leading `_` and an
// extension: "vars", "../x/_vars.scss" and "stdin/vars" all name "vars".
std::optional<FixedModule> fixed_module_for_url(std::string_view url);

// The module under its canonical name.
std::optional<FixedModule> fixed_module_by_canonical(std::string_view canonical);

}  // namespace fuzz_harness
