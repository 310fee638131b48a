#pragma once
// The lean reader of plain selector texts, which needs no lexer.
#include <optional>
#include <string_view>

#include "source/source_span.h"
#include "selector/list.h"

namespace tovin {

// Reads the selector texts most rules have, built only of class, id, type, placeholder,
// universal and bare or suffixed "&" selectors with plain ASCII names, combinators, commas and
// blanks, without the lexer. The list is what the full parser builds from the same text (the
// same ids drawn in the same order); nothing when the text holds anything else or is in
// error, and the full parser reads it then.
std::optional<SelectorList> parse_plain_selector_list(std::string_view text, bool allows_parent,
                                                      bool allows_placeholder, SourceSpan span);

}  // namespace tovin
