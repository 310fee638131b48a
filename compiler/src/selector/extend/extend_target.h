#pragma once
// The fast reading of a plain one-selector @extend target.
#include <optional>
#include <string_view>

#include "selector/simple.h"

namespace tovin {

// Shortcut beside parse_selector_from_string() of an `@extend` target, taken by
// Visitor::record_extend with shortcuts on (off, every target is parsed); compared by
// tests/selector/extend/extend_shortcuts_test.cpp and extend_target_test.cpp.
// The target of an `@extend` written as most are: one class, placeholder or id selector with a
// plain ASCII name ("." "%" or "#" and the name, nothing around them). It is the simple
// selector the selector parser reads from the same text; nothing for any other text, which the
// parser reads. `likely`, when its text is the name, is taken as it is instead of interning the
// name again.
std::optional<SimpleSelector> plain_extend_target(std::string_view text, InternedString likely = {});

}  // namespace tovin
